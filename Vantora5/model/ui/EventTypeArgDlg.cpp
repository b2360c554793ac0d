/*
 * Lets the user edit one information item of an event type, working only on the dialog's public
 * members. The constructor creates the controls, OnInitDialog fills them from the members, and
 * accept checks them and writes them back before the dialog closes. m_ArgType is the state they
 * share: a click on a type button changes it, SetTypeState makes the buttons and fields follow it,
 * and accept reads only the fields that belong to it. The caller therefore has to look at
 * m_ArgType first to know which limits or choices apply.
 */
#include "model/ui/EventTypeArgDlg.h"

#include "database/Messages.h"
#include "model/EventType.h"
#include "platform/core/Text.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Nothing restricts what is typed here; the text is first read as a number in accept.
QLineEdit* NumberEdit(QWidget* parent, const char* id) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(id);
    edit->setMaximumWidth(90);
    return edit;
}

// A limit as the edit reads it back, exactly, with the interface language's mark.
QString DecimalText(double value) {
    return NumberText(value, -1);
}

} // namespace

// Creates the controls without values, because the caller sets the members only after
// construction; OnInitDialog fills them. Each control has the dialog as its parent, so Qt deletes
// it with the dialog.
CEventTypeArgDlg::CEventTypeArgDlg(CHerdDocument* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document) {
    setWindowTitle("Additional Event Information");
    auto* layout = new QGridLayout(this);
    // The row advances in the call that places the last widget of a line. The helpers below read
    // it by reference, so moving a call changes the layout.
    int row = 0;
    layout->addWidget(new QLabel("Prompt:", this), row, 0);
    m_promptEdit = new QLineEdit(this);
    m_promptEdit->setObjectName("1524");
    layout->addWidget(m_promptEdit, row++, 1, 1, 4);
    layout->addWidget(new QLabel("Short prompt:", this), row, 0);
    m_shortPromptEdit = new QLineEdit(this);
    m_shortPromptEdit->setObjectName("1841");
    m_shortPromptEdit->setMaxLength(5);
    m_shortPromptEdit->setMaximumWidth(90);
    layout->addWidget(m_shortPromptEdit, row, 1);
    layout->addWidget(new QLabel("(5 characters maximum)", this), row++, 2, 1, 3);

    // Puts a type button in the first column of the current row and records it with its type code,
    // so that SetTypeState can find the one to check. It leaves the row alone because the fields
    // of the type follow on the same line.
    auto addType = [&](int argType, const char* id, const char* text) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(id);
        button->setAutoExclusive(false); // the dialog keeps exactly one checked itself
        // The type code is captured by value since the connection outlives this constructor. The
        // clicked signal comes from the user and not from setChecked, so SetTypeState can set the
        // buttons without calling itself again.
        connect(button, &QRadioButton::clicked, this, [this, argType] { OnTypeClicked(argType); });
        m_typeButtons.push_back({argType, button});
        layout->addWidget(button, row, 0);
        return button;
    };
    // Each caption also goes into the group of its type, so that it is enabled and disabled
    // together with the edits beside it.
    auto label = [&](const char* text, std::vector<QLabel*>& group) {
        auto* l = new QLabel(text, this);
        group.push_back(l);
        return l;
    };
    addType(kArgText, "1483", "Text");
    layout->addWidget(label("From", m_textLabels), row, 1);
    m_minLengthEdit = NumberEdit(this, "1532");
    layout->addWidget(m_minLengthEdit, row, 2);
    layout->addWidget(label("To", m_textLabels), row, 3);
    m_maxLengthEdit = NumberEdit(this, "1533");
    layout->addWidget(m_maxLengthEdit, row, 4);
    layout->addWidget(label("chars", m_textLabels), row++, 5);
    addType(kArgWhole, "1494", "Whole Number");
    layout->addWidget(label("From", m_wholeLabels), row, 1);
    m_minValueEdit = NumberEdit(this, "1216");
    layout->addWidget(m_minValueEdit, row, 2);
    layout->addWidget(label("To", m_wholeLabels), row, 3);
    m_maxValueEdit = NumberEdit(this, "1217");
    layout->addWidget(m_maxValueEdit, row++, 4);
    addType(kArgDecimal, "1525", "Decimal Number");
    layout->addWidget(label("From", m_decimalLabels), row, 1);
    m_minFloatEdit = NumberEdit(this, "1535");
    layout->addWidget(m_minFloatEdit, row, 2);
    layout->addWidget(label("To", m_decimalLabels), row, 3);
    m_maxFloatEdit = NumberEdit(this, "1219");
    layout->addWidget(m_maxFloatEdit, row++, 4);
    addType(kArgChoice, "1527", "Choice From:");
    m_choicesEdit = new QPlainTextEdit(this);
    m_choicesEdit->setObjectName("1220");
    // Tab moves on to the next control instead of putting a tab character into a choice.
    m_choicesEdit->setTabChangesFocus(true);
    layout->addWidget(m_choicesEdit, row++, 1, 1, 5);
    // Sire and dam have no limits to enter, so the row is advanced on its own after each button.
    addType(kArgSire, "1017", "Sire Name/Number");
    row++;
    addType(kArgDam, "1020", "Dam Name/Number");
    row++;
    m_requiredCheck = new QCheckBox("This additional information is required.", this);
    m_requiredCheck->setObjectName("1456");
    layout->addWidget(m_requiredCheck, row++, 0, 1, 6);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("1");
    ok->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("2");
    m_help = new CHelpButton(this);
    m_help->setObjectName("3");
    layout->addWidget(m_help, row, 0);
    layout->addWidget(buttons, row, 1, 1, 5);
    // OK runs the checks in accept first; the dialog closes only when they reach the base class
    // call at its end.
    connect(buttons, &QDialogButtonBox::accepted, this, &CEventTypeArgDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CEventTypeArgDlg::reject);
}

bool CEventTypeArgDlg::OnInitDialog() {
    m_promptEdit->setText(QString::fromStdString(m_prompt));
    m_shortPromptEdit->setText(QString::fromStdString(m_shortPrompt));
    m_minLengthEdit->setText(QString::number(m_minLength));
    m_maxLengthEdit->setText(QString::number(m_maxLength));
    m_minValueEdit->setText(QString::number(m_minValue));
    m_maxValueEdit->setText(QString::number(m_maxValue));
    m_minFloatEdit->setText(DecimalText(m_minValFloat));
    m_maxFloatEdit->setText(DecimalText(m_maxValFloat));
    QString choices = QString::fromStdString(m_choices);
    // The stored form "Red|Blue" is shown as two lines; ReadChoices joins them again.
    choices.replace('|', '\n');
    m_choicesEdit->setPlainText(choices);
    m_requiredCheck->setChecked(m_required != 0);
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("EventTypeArgDlg");
    // Needed at the end to check the button of the type the caller has set and to disable the
    // fields of the others.
    SetTypeState();
    return true;
}

// Derives every button and field state from m_ArgType. Fields of the other types are disabled but
// keep their text, so going back to a type brings back what was typed. For sire and dam all limit
// and choice fields are disabled.
void CEventTypeArgDlg::SetTypeState() {
    for (auto& t : m_typeButtons)
        t.button->setChecked(t.argType == m_ArgType);
    const bool text = m_ArgType == kArgText, whole = m_ArgType == kArgWhole,
               decimal = m_ArgType == kArgDecimal;
    for (QLabel* l : m_textLabels)
        l->setEnabled(text);
    m_minLengthEdit->setEnabled(text);
    m_maxLengthEdit->setEnabled(text);
    for (QLabel* l : m_wholeLabels)
        l->setEnabled(whole);
    m_minValueEdit->setEnabled(whole);
    m_maxValueEdit->setEnabled(whole);
    for (QLabel* l : m_decimalLabels)
        l->setEnabled(decimal);
    m_minFloatEdit->setEnabled(decimal);
    m_maxFloatEdit->setEnabled(decimal);
    m_choicesEdit->setEnabled(m_ArgType == kArgChoice);
}

// The buttons are not exclusive, so a click on the checked one would uncheck it; SetTypeState
// checks it again.
void CEventTypeArgDlg::OnTypeClicked(int argType) {
    m_ArgType = argType;
    SetTypeState();
}

// Turns the lines of the edit into the joined form and stores it in m_choices only if it passes
// both checks. The lines " Red ", a blank one and "Blue" become "Red|Blue". On false the user has
// seen a message and the focus is back in the edit.
bool CEventTypeArgDlg::ReadChoices() {
    // One choice per line, trimmed; lines left blank are no choices.
    std::string choices;
    const QStringList lines = m_choicesEdit->toPlainText().split('\n');
    for (const QString& line : lines) {
        const std::string choice = platform::Trim(line.toStdString());
        if (choice.empty())
            continue;
        // The mark goes before every choice but the first, so the result neither starts nor ends
        // with one.
        if (!choices.empty())
            choices += '|';
        choices += choice;
    }
    if (choices.empty()) {
        TranslatedMessageBox("You have not entered any choices. Put one choice on each line.");
        m_choicesEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The herd file keeps this much of an item's choices; a longer list is refused rather than cut
    // through a choice.
    if (platform::CharCount(choices) > static_cast<size_t>(kMaxChoicesChars)) {
        // The marks between the choices count too: "Red|Blue" takes 8 characters. A text of
        // exactly 2048 is still accepted.
        TranslatedMessageBox(
            FormatTranslated("The choices together cannot be longer than %d characters.", kMaxChoicesChars));
        m_choicesEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_choices = choices;
    return true;
}

// Each return before the end leaves the dialog open for a correction.
void CEventTypeArgDlg::accept() {
    const std::string prompt = m_promptEdit->text().toStdString();
    std::string shortPrompt;
    if (!ReadText(m_shortPromptEdit, shortPrompt, 5))
        return;
    const int required = m_requiredCheck->isChecked() ? 1 : 0;
    // Only the fields of the chosen type are read, so an unreadable number left in a disabled
    // field does not block OK. The members of the other types keep their earlier values.
    switch (m_ArgType) {
    case kArgText: {
        unsigned from = 0, to = 0;
        if (!ReadUnsignedNumber(m_minLengthEdit, from) || !ReadUnsignedNumber(m_maxLengthEdit, to))
            return;
        // Equal limits are allowed: 5 to 5 asks for a text of exactly 5 characters.
        if (to < from) {
            TranslatedMessageBox("The 'From' field cannot be greater than the 'To' field.");
            FocusControl(m_minLengthEdit);
            return;
        }
        // From is no larger than To by now, so this one test bounds both: 20 to 100 passes, 20 to
        // 101 does not.
        if (to > 100) {
            TranslatedMessageBox("The 'To' field cannot be more than 100 characters.");
            FocusControl(m_maxLengthEdit);
            return;
        }
        m_minLength = from;
        m_maxLength = to;
        break;
    }
    // These limits are signed and, unlike the text lengths, have no ceiling here beyond the range
    // of an int.
    case kArgWhole: {
        int from = 0, to = 0;
        if (!ReadWholeNumber(m_minValueEdit, from) || !ReadWholeNumber(m_maxValueEdit, to))
            return;
        if (to < from) {
            TranslatedMessageBox("The 'From' field cannot be greater than the 'To' field.");
            FocusControl(m_minValueEdit);
            return;
        }
        m_minValue = from;
        m_maxValue = to;
        break;
    }
    case kArgDecimal: {
        double from = 0, to = 0;
        if (!ReadDecimalNumber(m_minFloatEdit, from) || !ReadDecimalNumber(m_maxFloatEdit, to))
            return;
        // Compared without any tolerance; equal limits pass.
        if (from > to) {
            TranslatedMessageBox("The 'From' field cannot be greater than the 'To' field.");
            FocusControl(m_minFloatEdit);
            return;
        }
        m_minValFloat = from;
        m_maxValFloat = to;
        break;
    }
    // ReadChoices stores m_choices itself and has already told the user what is wrong when it
    // fails.
    case kArgChoice:
        if (!ReadChoices())
            return;
        break;
    // Sire and dam carry no limits, so only the prompts and the required mark are left to handle.
    default:
        break;
    }
    // Counted in characters, not bytes: the string is UTF-8, where an accented letter takes more
    // than one byte. Both 1 and 50 are accepted.
    const size_t promptChars = platform::CharCount(prompt);
    if (promptChars < 1 || promptChars > 50) {
        TranslatedMessageBox("The Prompt must be from 1 to 50 characters long.");
        FocusControl(m_promptEdit);
        return;
    }
    m_prompt = prompt;
    // A short prompt left empty is taken from the start of the prompt: "Weight" gives "Weigh".
    m_shortPrompt = shortPrompt.empty() ? platform::TruncateChars(prompt, 5) : shortPrompt;
    m_required = required;
    CBaseDialog::accept();
}
