/*
 * Asks for an event type and a number of days, the two halves of one reminder. OnInitDialog fills
 * the list from the herd's event types and puts the caller's preset values into the controls;
 * accept checks the input and writes it to the same public members, where the caller reads it. The
 * dialog changes nothing in the herd document, so storing the reminder is left to the caller.
 */
#include "events/ui/ReminderDlg.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "model/EventType.h"
#include "model/HerdDocument.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CReminderDlg::CReminderDlg(CHerdDocument* document, int eventTypeID, const std::string& eventName,
                           QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_eventTypeID(eventTypeID), m_eventName(eventName) {
    setWindowTitle("Event Reminder");
    auto* layout = new QGridLayout(this);
    m_prompt = new QLabel(this);
    m_prompt->setObjectName("1230");
    m_prompt->setTextFormat(Qt::PlainText); // it carries the event type's name
    m_prompt->setWordWrap(true);
    layout->addWidget(m_prompt, 0, 0, 1, 3);
    m_eventTypes = new QComboBox(this);
    m_eventTypes->setObjectName("1228");
    layout->addWidget(m_eventTypes, 1, 0, 1, 3);
    m_daysEdit = new QLineEdit(this);
    m_daysEdit->setObjectName("1229");
    m_daysEdit->setMaximumWidth(80);
    layout->addWidget(m_daysEdit, 2, 0);
    layout->addWidget(new QLabel("days later.", this), 2, 1);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("1");
    ok->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("2");
    m_help = new CHelpButton(this);
    m_help->setObjectName("1368");
    layout->addWidget(m_help, 3, 0);
    layout->addWidget(buttons, 3, 1, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CReminderDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CReminderDlg::reject);
}

bool CReminderDlg::OnInitDialog() {
    // The prompt carries the event's name; it is translated as a whole below.
    ExcludeFromTranslation(1230);
    CBaseDialog::OnInitDialog();
    const platform::DateTime today = GetToday();
    const CVantoraObjectList& objects = m_document->GetObjectList();
    // The cursor carries the search position from one call to the next, so both calls must share
    // it; the loop ends when no further event type is found.
    int cursor = -1;
    for (auto* type = objects.FindFirstOfKind<CEventType>(cursor); type;
         type = objects.FindNextOfKind<CEventType>(cursor))
        m_eventTypes->addItem(QString::fromStdString(type->GetPropertyValue("Event Name", today)),
                              type->GetID());
    // The ID stored with each entry is the key here, not its position or name. findData gives -1
    // for an ID that is not in the list, as with the preset -1, and the box then shows no
    // selection.
    m_eventTypes->setCurrentIndex(m_eventTypes->findData(m_resultingEventTypeID));
    // Zero means no delay has been chosen yet, so the field starts empty instead of showing a
    // number that lies below the accepted minimum of 1.
    m_daysEdit->setText(m_days == 0 ? QString() : QString::number(m_days));
    m_prompt->setText(QString::fromStdString(
        FormatTranslated("When event '%s' occurs, remind me of this event type:", m_eventName.c_str())));
    m_help->SetHelpTopic("ReminderDlg");
    return true;
}

void CReminderDlg::accept() {
    if (m_eventTypes->currentIndex() < 0) {
        TranslatedMessageBox("Please select an event type.");
        m_eventTypes->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_resultingEventTypeID = m_eventTypes->currentData().toInt();
    int days = 0;
    // The number goes through a local variable, so m_days keeps its old value and the dialog stays
    // open when the text is refused.
    if (!ReadWholeNumber(m_daysEdit, days, 1, 1000))
        return;
    m_days = days;
    CBaseDialog::accept();
}
