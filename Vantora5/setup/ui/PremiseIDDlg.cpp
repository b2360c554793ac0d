/*
 * Edits an animal group's premise identifier and its optional group number. OnInitDialog fills the
 * controls from the document's group record and, for a group without an identifier of its own,
 * names the group it inherits one from. accept() checks the number, asks about other groups that
 * use it, and passes both values to SaveGroupProperties. A group number of -1 stands for none,
 * both in the record and when saving.
 */
#include "setup/ui/PremiseIDDlg.h"

#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "platform/core/Text.h"
#include "setup/HerdSetup.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/WaitCursor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CPremiseIDDlg::CPremiseIDDlg(CVantoraDoc* document, int groupID, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_groupID(groupID) {
    setWindowTitle("Group Properties");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_premiseID = new QLineEdit(this);
    m_premiseID->setObjectName("premiseID");
    m_premiseID->setMaxLength(50);
    // Premise identifiers are written in capitals.
    connect(m_premiseID, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText() moves the cursor to the end, so its place is kept and restored. Typing "b"
        // between the letters of "AC" leaves the cursor at 2; without this it would jump to 3
        // after the text became "ABC". setText() does not emit textEdited, so the handler does not
        // call itself.
        const int cursor = m_premiseID->cursorPosition();
        m_premiseID->setText(text.toUpper());
        m_premiseID->setCursorPosition(cursor);
    });
    form->addRow(new QLabel("Premise ID:", this), m_premiseID);
    layout->addLayout(form);
    m_info = new QLabel(this);
    m_info->setObjectName("info");
    m_info->setWordWrap(true);
    m_info->setTextFormat(Qt::PlainText);
    layout->addWidget(m_info);
    m_assignNumber = new QCheckBox("Assign Group Number", this);
    m_assignNumber->setObjectName("assignNumber");
    layout->addWidget(m_assignNumber);
    auto* numberRow = new QHBoxLayout;
    m_numberLabel = new QLabel("Group Number:", this);
    m_number = new QLineEdit(this);
    m_number->setObjectName("number");
    // Nine digits at most keep the number within an int: 999999999 is below 2147483647. An empty
    // text and zero also pass here, so accept() tests for both.
    m_number->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), m_number));
    numberRow->addWidget(m_numberLabel);
    numberRow->addWidget(m_number);
    layout->addLayout(numberRow);

    layout->addLayout(MakeButtonRow(m_help, "3"));
    connect(m_assignNumber, &QCheckBox::clicked, this, &CPremiseIDDlg::OnAssignNumber);
}

bool CPremiseIDDlg::OnInitDialog() {
    // For a group that is not found, the controls stay empty and the box unchecked.
    if (const CGroupInfo* group = m_document->FindGroupInfo(m_groupID)) {
        m_premiseID->setText(QString::fromStdString(group->PremiseID));
        if (group->PremiseID.empty()) {
            std::string holder;
            // The call also fills in the name of the group that holds the identifier, which is
            // needed for the message when one is inherited.
            const std::string inherited = m_document->GetGroupPremiseID(m_groupID, &holder);
            m_info->setText(QString::fromStdString(
                inherited.empty()
                    ? Translate("This group has not been assigned a premise ID.")
                    : FormatTranslated("This group has not been assigned a premise ID.  The parent "
                                       "group, %s, has a premise ID of %s.",
                                       holder.c_str(), inherited.c_str())));
        }
        if (group->GroupNumber != -1) {
            m_assignNumber->setChecked(true);
            m_number->setText(QString::number(group->GroupNumber));
        }
    }
    CBaseDialog::OnInitDialog();
    // Checking the box from code does not emit clicked, so the number's controls are brought into
    // line with it by hand.
    OnAssignNumber();
    m_help->SetHelpTopic("PremiseIDDlg");
    return true;
}

void CPremiseIDDlg::OnAssignNumber() {
    m_number->setEnabled(m_assignNumber->isChecked());
    m_numberLabel->setEnabled(m_assignNumber->isChecked());
}

void CPremiseIDDlg::accept() {
    const std::string premiseID = m_premiseID->text().toStdString();
    // Stays -1 when the box is unchecked, so unchecking it removes a number the group had,
    // whatever text is left in the disabled edit.
    int number = -1;
    if (m_assignNumber->isChecked()) {
        if (m_number->text().isEmpty()) {
            TranslatedMessageBox("Please provide a group number or remove the checkmark.");
            m_number->setFocus();
            return;
        }
        // Text that cannot be read as a number becomes 0 and falls under the same message as a
        // typed 0 or "000".
        number = platform::ParseTypedInt(m_number->text().toStdString(), platform::InterfaceNumberMarks())
                     .value_or(0);
        if (number < 1) {
            TranslatedMessageBox("The group number must be greater than 0.");
            m_number->setFocus();
            return;
        }
        // A number may be shared, but the user must agree for each group that already has it. One
        // answer other than Yes goes back to the dialog with nothing saved.
        for (int other : GroupsWithNumber(*m_document, m_groupID, number)) {
            const CGroupInfo* group = m_document->FindGroupInfo(other);
            if (ShowMessageText(
                    FormatTranslated("The group number %d is in use by group '%s'.  Do you want to "
                                     "use this group number anyway?",
                                     number, group ? group->GroupName.c_str() : ""),
                    platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
                return;
        }
    }
    // The wait cursor starts after the last question, so it covers just the saving.
    CWaitCursor wait;
    try {
        SaveGroupProperties(*m_document, m_groupID, premiseID, number);
    } catch (CVTDBException& e) {
        // The group keeps what the file holds; the user must learn that nothing was stored.
        ReportDBException("Unable to save group properties", e);
    }
    CBaseDialog::accept();
}
