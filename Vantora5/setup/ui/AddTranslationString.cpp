/*
 * Asks a translator for the wording of one key in four languages and hands the result back to the
 * caller. Ask creates the dialog, puts the key in m_strKey and runs it modally; the first
 * showEvent copies the string members into the edit fields, and accept copies the fields back into
 * the members before the dialog closes. The members therefore carry the data both ways, and the
 * key must be set before DoModal, because later changes to it are not shown.
 */
#include "setup/ui/AddTranslationString.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Texts of this dialog are never translated.
QString English(const char* text) {
    return QString::fromLatin1(text);
}

QPlainTextEdit* TextEdit(const char* id, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(id);
    // Tab moves on to the next language instead of typing a tab character into the translation.
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 3 + 12);
    return edit;
}

} // namespace

CAddTranslationString::CAddTranslationString(QWidget* parent) : QDialog(parent) {
    setWindowTitle(English("Add String to Translation Database"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_key = new QLineEdit(this);
    m_key->setObjectName("1673");
    m_key->setReadOnly(true);
    m_english = TextEdit("1558", this);
    m_spanish = TextEdit("1675", this);
    m_portuguese = TextEdit("1677", this);
    m_turkish = TextEdit("1676", this);
    form->addRow(English("Key:"), m_key);
    form->addRow(English("English:"), m_english);
    form->addRow(English("Spanish:"), m_spanish);
    form->addRow(English("Portuguese:"), m_portuguese);
    form->addRow(English("Turkish:"), m_turkish);
    layout->addLayout(form);
    // OK and Cancel in English: this dialog is not a translated one.
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(English("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("1");
    ok->setDefault(true);
    buttons->addButton(English("Cancel"), QDialogButtonBox::RejectRole)->setObjectName("2");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddTranslationString::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAddTranslationString::reject);
    resize(480, 0);
}

// The texts are copied before the base class ends the modal loop, so Ask finds them in the members
// as soon as DoModal returns. Cancel goes through reject and leaves the members as they were.
void CAddTranslationString::accept() {
    m_strEnglish = m_english->toPlainText().toStdString();
    m_strSpanish = m_spanish->toPlainText().toStdString();
    m_strPortuguese = m_portuguese->toPlainText().toStdString();
    m_strTurkish = m_turkish->toPlainText().toStdString();
    QDialog::accept();
}

void CAddTranslationString::showEvent(QShowEvent* event) {
    // A dialog can be shown more than once, for instance after being hidden. The flag limits the
    // filling to the first time, so that a later show does not overwrite what has been typed.
    if (!m_initialized) {
        m_initialized = true;
        m_key->setText(QString::fromStdString(m_strKey));
        m_spanish->setPlainText(QString::fromStdString(m_strSpanish));
        m_portuguese->setPlainText(QString::fromStdString(m_strPortuguese));
        m_turkish->setPlainText(QString::fromStdString(m_strTurkish));
        // The key is offered as the English text: accepted as it is, or typed over.
        m_english->setPlainText(QString::fromStdString(m_strKey));
        m_english->selectAll();
        m_english->ensureCursorVisible();
        m_english->setFocus();
    }
    QDialog::showEvent(event);
}

int CAddTranslationString::DoModal() {
    return exec();
}

bool CAddTranslationPrompt::Ask(const std::string& key, TranslationAnswers& answers) {
    CAddTranslationString dialog;
    dialog.m_strKey = key;
    // On Cancel the answers stay untouched and false tells the caller not to use them.
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    answers.english = dialog.m_strEnglish;
    answers.spanish = dialog.m_strSpanish;
    answers.turkish = dialog.m_strTurkish;
    answers.portuguese = dialog.m_strPortuguese;
    return true;
}
