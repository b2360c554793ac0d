/*
 * Puts a window's fixed texts into the interface language and gives dialogs a one-time set-up,
 * result codes and a button row. The first show event runs OnInitDialog, which translates the
 * caption, walks the control tree and then switches labels to plain text. The walk reads the text
 * each control holds at that moment and writes the translation back, so controls must exist by
 * then and texts set afterwards stay as given. Exclusions are looked up by objectName during the
 * same walk.
 */
#include "windowkit/ui/BaseDialog.h"

#include "database/Messages.h"
#include "platform/core/MessageSink.h"
#include "windowkit/ui/HelpButton.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>

bool CTranslationExclusions::Contains(const QString& objectName) const {
    // A control without a name can't be excluded, even if an empty name was added to the list.
    if (objectName.isEmpty())
        return false;
    const std::string name = objectName.toStdString();
    // Exact comparison: Add(2) stores "2", which matches the Cancel button that MakeButtonRow
    // names "2".
    for (const auto& n : m_names)
        if (n == name)
            return true;
    return false;
}

namespace {

QString Tr(const QString& text) {
    if (text.isEmpty())
        return text;
    return QString::fromStdString(Translate(text.toStdString()));
}

// Containers whose controls belong to the window that holds them.
bool IsPlainContainer(const QWidget* w) {
    // The exact class is compared, not the inheritance. A derived class with Q_OBJECT, such as a
    // CBasePropertyPage, therefore fails the test and is left to translate itself.
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject ||
           m == &QGroupBox::staticMetaObject || m == &QSplitter::staticMetaObject ||
           m == &QStackedWidget::staticMetaObject || m == &QScrollArea::staticMetaObject ||
           m == &QTabWidget::staticMetaObject || m == &QDialogButtonBox::staticMetaObject;
}

} // namespace

void ShowLabelsAsPlainText(QWidget* window) {
    if (!window)
        return;
    // The search goes down through all levels, unlike the translation walk. A label whose format
    // was set explicitly keeps it.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
}

void TranslateChildControls(QWidget* window, const CTranslationExclusions& excluded) {
    if (!window)
        return;
    QList<QWidget*> children;
    // The content widget hangs under the area's viewport, so it is fetched through widget(); an
    // area without content leaves the list empty.
    if (auto* scroll = qobject_cast<QScrollArea*>(window)) {
        if (scroll->widget())
            children.push_back(scroll->widget());
    } else {
        children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }
    for (QWidget* child : children) {
        if (child->isWindow())
            continue;
        if (!excluded.Contains(child->objectName())) {
            if (auto* label = qobject_cast<QLabel*>(child)) {
                // A label that shows a picture keeps its (empty) text.
                if (label->pixmap().isNull() && !label->movie())
                    label->setText(Tr(label->text()));
            } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
                button->setText(Tr(button->text()));
            } else if (auto* group = qobject_cast<QGroupBox*>(child)) {
                group->setTitle(Tr(group->title()));
            }
        }
        // An excluded group box keeps its title; the controls inside it are still translated.
        if (IsPlainContainer(child))
            TranslateChildControls(child, excluded);
    }
}

CBaseDialog::CBaseDialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {}

int CBaseDialog::DoModal() {
    // Every result other than Accepted, such as leaving with Escape, becomes IDCANCEL.
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

bool CBaseDialog::OnInitDialog() {
    setWindowTitle(Tr(windowTitle()));
    TranslateChildControls(this, m_excluded);
    ShowLabelsAsPlainText(this);
    return true;
}

void CBaseDialog::showEvent(QShowEvent* event) {
    if (!m_initialized) {
        // Set before the call, so a show event that arrives during OnInitDialog can't start it
        // again. Later shows skip it too; otherwise texts already translated would be looked up a
        // second time.
        m_initialized = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

// The widgets belong to the dialog, but the returned row has no parent until the caller adds it to
// a layout. The button texts go in untranslated: OnInitDialog reaches them because a button box
// counts as a plain container.
QHBoxLayout* CBaseDialog::MakeButtonRow(CHelpButton*& help, const char* helpId, const char* okText,
                                        const char* cancelText) {
    auto* row = new QHBoxLayout;
    help = new CHelpButton(this);
    help->setObjectName(helpId);
    row->addWidget(help);
    auto* buttons = new QDialogButtonBox(this);
    if (okText) {
        auto* ok = buttons->addButton(okText, QDialogButtonBox::AcceptRole);
        ok->setObjectName("1");
        ok->setDefault(true);
    }
    buttons->addButton(cancelText, QDialogButtonBox::RejectRole)->setObjectName("2");
    row->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return row;
}
