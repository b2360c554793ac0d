/*
 * Runs one dialog for three jobs: adding events or reminders, changing a stored one, and turning
 * reminders into events. Build makes the controls and OnInitDialog fills them from the document
 * and the database, after which the handlers keep the argument rows, the protocol boxes and the
 * reminder grid in step with the chosen type. MakeRequest turns the controls into one request,
 * which the recorder uses both to propose reminders and to save. m_currentEventTypeID names the
 * type whose rows are loaded, and must be set before rows or grid are filled. The functions at the
 * end run the dialog and refresh the document's views.
 */
#include "events/ui/AddEditEventDlg.h"

#include "TWSGrid/GridAutomation.h"
#include "database/EventArgRS.h"
#include "database/EventRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/ProtocolRS.h"
#include "database/TranslationMap.h"
#include "document/VantoraDoc.h"
#include "events/ProtocolType.h"
#include "events/ui/AddBreedingEvent.h"
#include "events/ui/NewBornAnimalDlg.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "platform/core/Text.h"
#include "windowkit/ui/ControlId.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/TWSGrid.h"
#include "windowkit/ui/TWSProperty.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using platform::DateTime;

namespace {

constexpr int kNeverOffered = 3000013; // a reserved type that is never recorded by hand
constexpr int64_t kProtocolRow = 1;    // a reminder row taken from a protocol step

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string Joined(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += separator;
        out += items[i];
    }
    return out;
}

// A choice row's list: every item, the last too, ends at a tab, so that a "|" inside a name stays in
// it (the row splits at "|" only where no tab follows).
std::string ChoiceListText(const std::vector<std::string>& choices) {
    // For example "Rex" and "A|B" become "Rex\tA|B\t". An empty list gives an empty text rather
    // than a lone tab.
    return choices.empty() ? std::string() : Joined(choices, "\t") + "\t";
}

// Shows the text as it is: the messages of rows that cannot be found are not translated.
void ShowPlain(const std::string& text) {
    ShowMessageText(text);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The questions of a save

bool CWindowEventAnswerer::AskMissingBreedings(const std::vector<int>& animalIDs,
                                               std::vector<CBreedingFollowUp>& answers) {
    CAddBreedingEvent dialog(m_document, m_parent);
    dialog.m_animalIDs = animalIDs;
    // Answers given before a cancel are dropped here: the caller's list is not touched and false
    // is returned.
    if (dialog.DoModal() == platform::IDCANCEL)
        return false;
    // The answers are matched to the animals by position, and the second bound stops the loop when
    // the dialog holds more answers than animals. A DaysAgo of -1 is passed on as it is and means
    // no breeding for that animal.
    for (size_t i = 0; i < dialog.m_daysAgo.size() && i < animalIDs.size(); ++i) {
        CBreedingFollowUp answer;
        answer.AnimalID = animalIDs[i];
        answer.DaysAgo = dialog.m_daysAgo[i];
        answer.SireRegistrationID = dialog.m_sireRegistrationIDs[i];
        answer.SireBarnName = dialog.m_sireBarnNames[i];
        answers.push_back(answer);
    }
    return true;
}

void CWindowEventAnswerer::EnterNewborns(CEventRecorder& recorder, const CNewbornParentage& parentage,
                                         int numberOfYoung) {
    // Set before the dialog opens and kept whatever its outcome. GetChangedAnimals then returns
    // false, and the caller refreshes all views instead of those of the listed animals.
    m_askedForNewborns = true;
    CNewBornAnimalDlg dialog(m_document, recorder, m_parent);
    dialog.m_parentage = parentage;
    dialog.m_numberOfYoung = numberOfYoung;
    dialog.DoModal();
}

// ---------------------------------------------------------------------------------------------
// The dialog

CAddEditEventDlg::CAddEditEventDlg(bool reminder, int, const std::vector<int>& animalIDs,
                                   CVantoraDoc* document, int defaultEventTypeID, int startProtocolTypeID,
                                   int continueProtocolTypeID, QWidget* parent)
    : CBaseDialog(IDD, parent), m_mode(EventRecordMode::New), m_reminder(reminder), m_animalIDs(animalIDs),
      m_defaultEventTypeID(defaultEventTypeID), m_startProtocolTypeID(startProtocolTypeID),
      m_continueProtocolTypeID(continueProtocolTypeID), m_document(document), m_answerer(document, this),
      m_recorder(*document, m_answerer) {
    Build();
}

// m_reminder is provisional here: whether the row is an event or a reminder is known once
// ReadEditedRow has read it, so nothing in Build may depend on it.
CAddEditEventDlg::CAddEditEventDlg(int eventID, CVantoraDoc* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_mode(EventRecordMode::Edit), m_reminder(false), m_editedEventID(eventID),
      m_document(document), m_answerer(document, this), m_recorder(*document, m_answerer) {
    Build();
}

// The mode stays Convert while m_reminder is taken from the first row in ReadConvertedRows, so
// code that means conversion has to test m_mode and not m_reminder.
CAddEditEventDlg::CAddEditEventDlg(int, const std::vector<int>& reminderIDs, CVantoraDoc* document,
                                   QWidget* parent)
    : CBaseDialog(IDD, parent), m_mode(EventRecordMode::Convert), m_reminder(true),
      m_reminderIDs(reminderIDs), m_document(document), m_answerer(document, this),
      m_recorder(*document, m_answerer) {
    Build();
}

CAddEditEventDlg::~CAddEditEventDlg() = default;

// Makes the controls once for all modes; OnInitDialog later hides or renames what a mode does not
// need. If the argument list or the grid cannot be created, the error is shown and m_usable turns
// false, and RunAndUpdate then gives up without opening the dialog.
void CAddEditEventDlg::Build() {
    setWindowTitle("Add (Edit) Event");
    auto* layout = new QGridLayout(this);

    m_animalsGroup = WithId(new QGroupBox("Apply Event To", this), 1239);
    m_animals = WithId(new CMyCheckListBox(m_animalsGroup), 1099);
    (new QVBoxLayout(m_animalsGroup))->addWidget(m_animals);
    layout->addWidget(m_animalsGroup, 0, 0, 3, 1);

    m_basicGroup = new QGroupBox("Basic Event Information", this);
    m_basicGroup->setObjectName("BasicInformation");
    auto* basic = new QGridLayout(m_basicGroup);
    m_dateLabel = WithId(new QLabel("Event Date:", m_basicGroup), 1235);
    m_date = WithId(new CVTDateCtrl(m_basicGroup), 1095);
    m_typeLabel = WithId(new QLabel("Event Type:", m_basicGroup), 1236);
    m_eventTypes = WithId(new QComboBox(m_basicGroup), 1097);
    m_costLabel = WithId(new QLabel("Cost:        $", m_basicGroup), 1717);
    m_cost = WithId(new QLineEdit(m_basicGroup), 1718);
    m_technicianLabel = WithId(new QLabel("Technician:", m_basicGroup), 1237);
    m_technicians = WithId(new QComboBox(m_basicGroup), 1096);
    m_notes = WithId(new QLineEdit(m_basicGroup), 1012);
    m_notes->setMaxLength(50);
    basic->addWidget(m_dateLabel, 0, 0);
    basic->addWidget(m_date, 0, 1);
    basic->addWidget(m_typeLabel, 1, 0);
    basic->addWidget(m_eventTypes, 1, 1);
    basic->addWidget(m_costLabel, 2, 0);
    basic->addWidget(m_cost, 2, 1);
    basic->addWidget(m_technicianLabel, 3, 0);
    basic->addWidget(m_technicians, 3, 1);
    basic->addWidget(new QLabel("Notes:", m_basicGroup), 4, 0);
    basic->addWidget(m_notes, 4, 1);
    layout->addWidget(m_basicGroup, 0, 1);

    auto* protocolGroup = new QGroupBox("Protocol", this);
    protocolGroup->setObjectName("ProtocolGroup");
    auto* protocol = new QGridLayout(protocolGroup);
    m_startProtocol = WithId(new QCheckBox("Start Protocol", protocolGroup), 2030);
    m_continueProtocol = WithId(new QCheckBox("Continue Protocol:", protocolGroup), 2031);
    m_protocols = WithId(new QComboBox(protocolGroup), 1984);
    protocol->addWidget(m_startProtocol, 0, 0);
    protocol->addWidget(m_continueProtocol, 1, 0);
    protocol->addWidget(m_protocols, 1, 1);
    layout->addWidget(protocolGroup, 1, 1);

    m_argumentsGroup = WithId(new QGroupBox("Additional Event Information", this), 1240);
    auto* argumentsLayout = new QVBoxLayout(m_argumentsGroup);
    m_arguments = std::make_unique<CTWSProperty>();
    std::string error;
    if (m_arguments->Create(m_argumentsGroup, QRect(0, 0, 340, 166), 1231, &error)) {
        m_arguments->GetControl()->setMinimumSize(340, 140);
        argumentsLayout->addWidget(m_arguments->GetControl());
    } else {
        m_usable = false;
        ShowMessageText(error);
    }
    layout->addWidget(m_argumentsGroup, 2, 1);

    m_remindersGroup = WithId(new QGroupBox("Create These Reminders", this), 1234);
    auto* reminders = new QGridLayout(m_remindersGroup);
    m_grid = std::make_unique<CTWSGrid>();
    QString gridError;
    if (m_grid->Create(m_remindersGroup, 1100, QRect(), &gridError)) {
        m_grid->GetControl()->setMinimumSize(340, 110);
        // Rows come from the proposal or from the "+" button, not from typing below the last one.
        m_grid->SetEnableNewRow(false);
        reminders->addWidget(m_grid->GetControl(), 0, 0, 1, 3);
    } else {
        m_usable = false;
        ShowMessageText(gridError.toStdString());
    }
    m_addRow = WithId(new QPushButton("+", m_remindersGroup), 1211);
    m_removeRow = WithId(new QPushButton("-", m_remindersGroup), 1528);
    m_notShown = WithId(new QLabel("(Calving/dry-off reminders not shown)", m_remindersGroup), 1393);
    for (QPushButton* b : {m_addRow, m_removeRow})
        b->setMaximumWidth(40);
    reminders->setColumnStretch(2, 1);
    reminders->addWidget(m_addRow, 1, 0);
    reminders->addWidget(m_removeRow, 1, 1);
    reminders->addWidget(m_notShown, 1, 2);
    layout->addWidget(m_remindersGroup, 3, 0, 1, 2);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 3);

    QHBoxLayout* row = MakeButtonRow(m_help, "1368", "OK");
    m_added = WithId(new CVTStatic("Event Added", this), 2008);
    m_added->hide();
    row->insertWidget(1, m_added, 1);
    auto* box = findChild<QDialogButtonBox*>();
    m_ok = findChild<QPushButton*>("1");
    m_cancel = findChild<QPushButton*>("2");
    m_addNew = box->addButton("Add/New", QDialogButtonBox::ActionRole);
    WithId(m_addNew, 1985);
    // Push buttons in a Qt dialog are auto-default unless told otherwise; this keeps Enter from
    // choosing Add/New.
    m_addNew->setAutoDefault(false);
    layout->addLayout(row, 4, 0, 1, 2);

    // Without the argument list and the grid no signal is connected, because the handlers use both
    // without checking them.
    if (!m_usable)
        return;
    // The signal also comes when code moves the selection. m_selectingType mutes it then, so that
    // filling or restoring the list does not load rows or ask questions.
    connect(m_eventTypes, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_selectingType)
            OnSelchangeEventType();
    });
    connect(m_date, &CVTDateCtrl::dateChanged, this, &CAddEditEventDlg::OnDateChanged);
    connect(m_addRow, &QPushButton::clicked, this, &CAddEditEventDlg::OnAddReminderRow);
    connect(m_removeRow, &QPushButton::clicked, this, &CAddEditEventDlg::OnRemoveReminderRow);
    connect(m_addNew, &QPushButton::clicked, this, &CAddEditEventDlg::OnAddNew);
    // clicked comes from the user and not from setChecked, so code that sets one of these two
    // boxes has to call the matching handler itself to bring the combo box and the grid up to
    // date.
    connect(m_startProtocol, &QCheckBox::clicked, this, &CAddEditEventDlg::OnStartProtocol);
    connect(m_continueProtocol, &QCheckBox::clicked, this, &CAddEditEventDlg::OnContinueProtocol);
    // Another protocol brings its own later steps into the grid.
    connect(m_protocols, &QComboBox::activated, this, [this] {
        // false because choosing another protocol changes the later steps and not the breeding, so
        // the user is not asked about it here.
        if (m_startProtocol->isChecked())
            FillReminderGrid(false);
    });
    connect(&m_timer, &QTimer::timeout, this, &CAddEditEventDlg::OnTimer);
}

int CAddEditEventDlg::SelectedEventType() const {
    return m_eventTypes->currentIndex() < 0 ? -1 : m_eventTypes->currentData().toInt();
}

// An ID that is not in the list, -1 included, makes findData return -1 and so clears the
// selection. The change handler does not run; callers that need new argument rows or reminders
// must trigger them.
void CAddEditEventDlg::SelectEventType(int eventTypeID) {
    m_selectingType = true;
    m_eventTypes->setCurrentIndex(m_eventTypes->findData(eventTypeID));
    m_selectingType = false;
}

// The order matters. The stored row is read first, because it sets m_reminder, the current type
// and the protocol that the later steps depend on. The grid gets its columns before it is filled,
// and argument rows are made before stored values are put into them.
bool CAddEditEventDlg::OnInitDialog() {
    ExcludeFromTranslation(1393);
    CBaseDialog::OnInitDialog();
    if (!m_usable)
        return true;
    const DateTime today = GetToday();
    CVantoraObjectList& objects = m_document->GetObjectList();
    const bool cows = m_document->GetSpeciesID() == 1;

    m_added->SetTextColor(QColor(0x00, 0x7F, 0x00));
    m_added->SetBold(true);
    m_cost->setText("0.00");
    m_notShown->hide();
    m_notShown->setText(Q(
        Translate(cows ? "(Calving/dry-off reminders not shown)" : "(Kidding/dry-off reminders not shown)")));
    const bool newMode = m_mode == EventRecordMode::New;
    // Conversion and new reminders are finished in one go, so they keep a plain OK and lose
    // Add/New. The other cases rename OK, since both buttons save there.
    if (m_mode == EventRecordMode::Convert || (newMode && m_reminder)) {
        m_addNew->hide();
    } else {
        m_ok->setText(Q(Translate(newMode ? "Add/Close" : "Update")));
    }

    for (const auto& op : m_document->GetOperators())
        m_technicians->addItem(Q(op->OperatorName), op->OperatorID);
    // Adding the first item selected it; clearing that keeps an event from being credited to a
    // technician nobody chose.
    m_technicians->setCurrentIndex(-1);

    std::vector<std::string> names;
    // The first addItem would otherwise announce a new selection while the dialog is still half
    // filled.
    m_selectingType = true;
    int cursor = -1;
    for (auto* type = objects.FindFirstOfKind<CEventType>(cursor); type;
         type = objects.FindNextOfKind<CEventType>(cursor)) {
        // Skipped before both lists are extended, so the type appears neither in the combo box nor
        // among the reminder types of the grid.
        if (type->GetID() == kNeverOffered)
            continue;
        names.push_back(type->GetPropertyValue("Event Name", today));
        m_eventTypes->addItem(Q(names.back()), type->GetID());
    }
    m_eventTypes->setCurrentIndex(-1);
    m_selectingType = false;
    m_eventNames = Joined(names, "\t");

    if (newMode) {
        // IDs without an animal in the document are passed over. The ID is kept with the list
        // item, because MakeRequest reads it from there and not from the name, which need not be
        // unique.
        for (int id : m_animalIDs)
            if (auto* animal = objects.FindByID<CAnimal>(id)) {
                const int index = m_animals->AddString(animal->GetPropertyValue("Barn Name", today));
                m_animals->SetCheck(index, 1);
                m_animals->SetItemUserData(index, static_cast<uint64_t>(id));
            }
        m_date->SetDate(today);
    }
    // This runs before the help topic and the cost fields are settled, since both depend on
    // whether the stored row is a reminder.
    if (m_mode == EventRecordMode::Edit && !ReadEditedRow()) {
        LeaveOnlyCancel();
        return true;
    }

    // Help topic, and no cost for reminders.
    const char* topic = "AddEditEventDlgConvertEvent";
    if (newMode)
        topic = m_reminder ? "AddReminderDlg" : "AddEditEventDlgNewEvent";
    else if (m_mode == EventRecordMode::Edit)
        topic = m_reminder ? "EditReminderDlg" : "AddEditEventDlgExistingEvent";
    m_help->SetHelpTopic(topic);
    if (m_reminder && m_mode != EventRecordMode::Convert) {
        m_cost->hide();
        m_costLabel->hide();
    }

    if (m_mode == EventRecordMode::Convert && !ReadConvertedRows()) {
        LeaveOnlyCancel();
        return true;
    }

    if (newMode && m_defaultEventTypeID != -1) {
        // This moves only the selection. m_currentEventTypeID, the argument rows and the cost
        // follow when the queued call below runs OnSelchangeEventType.
        SelectEventType(m_defaultEventTypeID);
        // The type's own handling runs once the dialog is on the screen.
        QMetaObject::invokeMethod(
            this, [this] { OnSelchangeEventType(); }, Qt::QueuedConnection);
    }

    int protocolCursor = -1;
    for (auto* p = objects.FindFirstOfKind<CProtocolType>(protocolCursor); p;
         p = objects.FindNextOfKind<CProtocolType>(protocolCursor))
        m_protocols->addItem(Q(p->GetName()), p->GetID());
    m_protocols->setCurrentIndex(-1);
    m_protocols->setEnabled(false);
    // A protocol to start wins over one to continue when both are given. When an event is edited,
    // the second may have been set by ReadEditedRow, so this has to come after the read.
    const int given = m_startProtocolTypeID != -1 ? m_startProtocolTypeID : m_continueProtocolTypeID;
    if (given != -1) {
        (m_startProtocolTypeID != -1 ? m_startProtocol : m_continueProtocol)->setChecked(true);
        m_protocols->setCurrentIndex(m_protocols->findData(given));
        m_protocols->setEnabled(true);
    }
    // Here the protocol is shown for information. The closing OnStartProtocol works out the state
    // of the combo box once more and enables it again for a new reminder that continues a
    // protocol.
    if (m_mode == EventRecordMode::Edit || m_reminder) {
        m_startProtocol->setEnabled(false);
        m_protocols->setEnabled(false);
        m_continueProtocol->setEnabled(false);
    }

    m_arguments->SetShowRelationshipColumn(false);
    m_grid->InsertColumn(0, Q(Translate("Reminder Type")), tws::kColChoice, 66);
    m_grid->InsertColumn(1, Q(Translate("Date")), tws::kColDate, 34);
    m_grid->SetChoices(0, Q(m_eventNames));

    LoadArgumentRows();
    // Stored values are shown for one row only; several reminders converted together may each have
    // their own, so their fields start empty.
    if (m_mode == EventRecordMode::Edit)
        LoadArgumentValues(m_editedEventID);
    else if (m_mode == EventRecordMode::Convert && m_reminderIDs.size() == 1)
        LoadArgumentValues(m_reminderIDs.front());

    // Hiding the group is more than looks: FillReminderGrid and MakeRequest test it to decide
    // whether the grid counts, so an edited event or a new reminder sends no further reminders.
    const bool showGrid = (newMode && !m_reminder) || m_mode == EventRecordMode::Convert;
    if (showGrid)
        FillReminderGrid(true);
    else
        m_remindersGroup->hide();

    if (m_reminder && m_mode != EventRecordMode::Convert) {
        m_technicianLabel->hide();
        m_technicians->hide();
        m_typeLabel->setText(Q(Translate("Reminder Type:")));
        m_basicGroup->setTitle(Q(Translate("Basic Reminder Information")));
        m_dateLabel->setText(Q(Translate("Reminder Date:")));
        m_animalsGroup->setTitle(Q(Translate("Apply Reminder To")));
        m_argumentsGroup->setTitle(Q(Translate("Additional Reminder Information")));
        setWindowTitle(Q(Translate(newMode ? "Add Reminder" : "Edit Reminder")));
    } else if (m_mode == EventRecordMode::Convert) {
        m_dateLabel->setText(Q(Translate("Actual Date:")));
        m_argumentsGroup->setTitle(Q(Translate("Additional Event Information")));
        setWindowTitle(Q(Translate("Convert Reminder(s) to Event(s)")));
    } else {
        setWindowTitle(Q(Translate(newMode ? "Add Event" : "Edit Event")));
    }

    m_saved = false;
    // The "$" is replaced after the label has been translated, so that the translation is looked
    // up under the original text.
    m_costLabel->setText(m_costLabel->text().replace("$", Q(m_document->GetCurrencySymbol())));
    // Settles the controls through the same path as a click: Start clears Continue, the combo box
    // is enabled or disabled, and the grid is filled again with the protocol now taken into
    // account.
    OnStartProtocol();
    return true;
}

// Fills the controls from the stored event and sets the fields that OnInitDialog goes on with. It
// returns false when the row is gone, and the dialog then offers nothing but Cancel.
bool CAddEditEventDlg::ReadEditedRow() {
    const DateTime today = GetToday();
    try {
        CEventRS rs(m_document->GetDatabase());
        rs.m_strFilter = FormatText("EventID = %d", m_editedEventID);
        rs.Open();
        if (rs.IsEOF()) {
            ShowPlain("Event not found.");
            m_editedFound = false;
            return false;
        }
        m_animalIDs = {rs.m_AnimalID};
        if (auto* animal = m_document->GetObjectList().FindByID<CAnimal>(rs.m_AnimalID)) {
            const int index = m_animals->AddString(animal->GetPropertyValue("Barn Name", today));
            m_animals->SetCheck(index, 1);
            m_animals->SetItemUserData(index, static_cast<uint64_t>(rs.m_AnimalID));
        }
        // The animal of a stored event cannot be changed. Its list entry stays checked, though,
        // and Add/New uses it for the next entry.
        m_animals->setEnabled(false);
        m_currentEventTypeID = rs.m_EventTypeID;
        m_reminder = rs.m_IsFutureEvent == 1;
        SelectEventType(rs.m_EventTypeID);
        // Reminders have no technician, and an event may have been stored without one; the box
        // then stays empty.
        if (!m_reminder && !rs.IsFieldNull(&rs.m_OperatorID))
            m_technicians->setCurrentIndex(m_technicians->findData(rs.m_OperatorID));
        m_date->SetDate(rs.m_EventDate);
        m_notes->setText(Q(rs.m_EventNotes));
        m_cost->setText(Q(FormatCurrency(
            rs.IsFieldNull(&rs.m_EventCost) ? platform::Currency() : rs.m_EventCost, "", false)));
        // The event refers to an enrolment, while the combo box lists designs. The enrolment row
        // is read to get from one to the other, and a null or "no reference" value means that the
        // event belongs to no protocol.
        if (!rs.IsFieldNull(&rs.m_ProtocolID) && !IsNoReference(rs.m_ProtocolID)) {
            CProtocolRS protocol(m_document->GetDatabase());
            protocol.m_strFilter = FormatText("ProtocolID = %d", rs.m_ProtocolID);
            protocol.Open();
            if (!protocol.IsEOF())
                m_continueProtocolTypeID = protocol.m_ProtocolTypeID;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Error getting event information from database", e);
    }
    return true;
}

// Prepares the conversion from the first reminder, whose type stands for all of them. With a
// single reminder its notes and due date are taken over too; with several the date starts as today
// and the notes stay empty. False means that a row was not found or its notes could not be read.
bool CAddEditEventDlg::ReadConvertedRows() {
    m_date->SetDate(GetToday());
    CVTDatabase* db = m_document->GetDatabase();
    if (m_reminderIDs.size() == 1) {
        try {
            CEventRS rs(db);
            rs.m_strFilter = FormatText("EventID = %d", m_reminderIDs.front());
            rs.Open();
            if (rs.IsEOF()) {
                ShowPlain("Event not found.");
                return false;
            }
            m_notes->setText(Q(rs.m_EventNotes));
            m_date->SetDate(rs.m_EventDate);
        } catch (CVTDBException& e) {
            ReportDBException("Error getting reminder notes from database", e);
            return false;
        }
    }
    m_animalsGroup->hide();
    try {
        CEventRS rs(db);
        // With no reminders given the filter asks for -1, so the query stays valid and the "not
        // found" path handles the empty list.
        rs.m_strFilter = FormatText("EventID = %d", m_reminderIDs.empty() ? -1 : m_reminderIDs.front());
        rs.Open();
        if (rs.IsEOF()) {
            ShowPlain("Event not found.");
            return false;
        }
        m_currentEventTypeID = rs.m_EventTypeID;
        m_reminder = rs.m_IsFutureEvent == 1;
        SelectEventType(rs.m_EventTypeID);
        // The cost starts from the type's usual one, because reminders are entered without a cost.
        if (auto* type = m_document->GetObjectList().FindByID<CEventType>(rs.m_EventTypeID))
            m_cost->setText(Q(FormatCurrency(type->EventCost, "", false)));
        m_eventTypes->setEnabled(false);
    } catch (CVTDBException& e) {
        ReportDBException("Error getting event information from database", e);
    }
    return true;
}

// Rebuilds the rows for m_currentEventTypeID; without such a type the list stays empty. Row i
// stands for argument i of the type and m_argumentChoices[i] for its choices, which other methods
// rely on, so each argument must add one entry to both, an empty one where there are no choices.
void CAddEditEventDlg::LoadArgumentRows() {
    m_arguments->Clear();
    m_argumentChoices.clear();
    auto* type = m_document->GetObjectList().FindByID<CEventType>(m_currentEventTypeID);
    if (!type)
        return;
    m_arguments->BeginUpdate();
    for (int i = 0; i < type->GetArgCount(); ++i) {
        const CEventTypeArg* arg = type->GetArg(i);
        long rowType = 255;
        std::vector<std::string> choices;
        switch (arg->ArgType) {
        case kArgText:
        // A decimal number is edited as text, so what the user typed, decimal mark included,
        // reaches the request unchanged and is read there by its Marks.
        case kArgDecimal:
            rowType = 1;
            break;
        case kArgWhole:
            rowType = 3;
            break;
        case kArgChoice:
            rowType = 2;
            choices = arg->Choices;
            break;
        case kArgSire:
            rowType = 2;
            m_document->GetSireNames(choices);
            break;
        case kArgDam:
            rowType = 2;
            m_document->GetDamNames(choices);
            break;
        default:
            break;
        }
        m_arguments->InsertRow(i, arg->ArgPrompt + ":", rowType, ChoiceListText(choices));
        // The argument's ID travels with the row; MakeRequest files the value under it, not under
        // the row number.
        m_arguments->SetItemData64(i, arg->EventTypeArgID);
        m_argumentChoices.push_back(std::move(choices));
    }
    m_arguments->EndUpdate();
}

// A stored value that is not among today's choices (semen used up, a bull gone, a sire that came
// with an import, a renamed choice) is offered as it stands, so that the event keeps it unless
// the user picks another.
void CAddEditEventDlg::ShowStoredChoice(long row, const std::string& value) {
    std::vector<std::string>& choices = m_argumentChoices[static_cast<size_t>(row)];
    if (value.empty() || std::find(choices.begin(), choices.end(), value) != choices.end())
        return;
    // With the choices "Rex" and "Bob" and a stored "Max", the row now offers "Rex\tBob\tMax\t".
    // The vector is extended as well, so a second call with the same value adds nothing.
    choices.push_back(value);
    m_arguments->SetChoiceList(row, ChoiceListText(choices));
}

// Puts the stored values of an event into rows that LoadArgumentRows must already have made for
// the same type, since values and choices are addressed by the argument's position.
void CAddEditEventDlg::LoadArgumentValues(int eventID) {
    auto* type = m_document->GetObjectList().FindByID<CEventType>(m_currentEventTypeID);
    if (!type)
        return;
    try {
        for (int i = 0; i < type->GetArgCount(); ++i) {
            const CEventTypeArg* arg = type->GetArg(i);
            CEventArgRS rs(m_document->GetDatabase());
            rs.m_strFilter = FormatText("EventID = %d AND EventTypeArgID = %d", eventID, arg->EventTypeArgID);
            rs.Open();
            // An argument without a stored row, such as one left empty, keeps its blank field.
            if (rs.IsEOF())
                continue;
            switch (arg->ArgType) {
            case kArgDecimal:
                // Stored with "." as decimal point, shown as the user types it.
                m_arguments->SetValue(
                    i, Q(platform::StoredToTypedNumber(rs.m_ArgValue, platform::InterfaceNumberMarks())));
                break;
            case kArgChoice:
            case kArgSire:
            case kArgDam:
                // The value has to be among the choices before it is set, so this call comes
                // first.
                ShowStoredChoice(i, rs.m_ArgValue);
                m_arguments->SetValue(i, Q(rs.m_ArgValue));
                break;
            case kArgText:
                m_arguments->SetValue(i, Q(rs.m_ArgValue));
                break;
            case kArgWhole:
                // A stored text that is not a whole number leaves the row blank instead of showing
                // a made-up 0.
                if (const auto number = platform::ParseInt(rs.m_ArgValue))
                    m_arguments->SetValue(i, static_cast<int>(*number));
                break;
            default:
                break;
            }
        }
    } catch (CVTDBException& e) {
        ReportDBException("Error getting existing additional from database", e);
    }
    if (m_arguments->GetNumRows() > 0)
        m_arguments->SetActiveRow(0);
}

// Used when the rows to work on cannot be read. Disabling the groups disables the controls inside
// them, and m_editedFound makes the handlers and SaveEvent return early should a signal still
// arrive. The focus goes to Cancel, the one button left.
void CAddEditEventDlg::LeaveOnlyCancel() {
    m_editedFound = false;
    for (QGroupBox* group : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        group->setEnabled(false);
    m_ok->setEnabled(false);
    m_addNew->setEnabled(false);
    m_cancel->setFocus(Qt::OtherFocusReason);
}

// Takes a snapshot of the controls without checking it; refusing wrong input is the recorder's
// task in Save. FillReminderGrid starts from the same snapshot, so the proposal and the save see
// the fields in the same way.
CEventRecordRequest CAddEditEventDlg::MakeRequest() const {
    CEventRecordRequest request;
    request.Mode = m_mode;
    request.Reminder = m_reminder;
    // Only a new entry names its animals, and only the checked ones. The other modes are
    // identified by EditedEventID or ReminderIDs, and AnimalIDs stays empty.
    if (m_mode == EventRecordMode::New)
        for (int i = 0; i < m_animals->count(); ++i)
            if (m_animals->GetCheck(i))
                request.AnimalIDs.push_back(static_cast<int>(m_animals->GetItemUserData(i)));
    request.EditedEventID = m_editedEventID;
    request.ReminderIDs = m_reminderIDs;
    request.EventTypeID = SelectedEventType();
    request.Date = m_date->GetDate();
    // The cost goes as typed, together with the number marks needed to read it: "12,50" and
    // "12.50" can mean the same amount under different settings.
    request.Cost = m_cost->text().toStdString();
    request.Marks = platform::InterfaceNumberMarks();
    request.OperatorID = m_technicians->currentIndex() < 0 ? -1 : m_technicians->currentData().toInt();
    request.Notes = m_notes->text().toStdString();
    // A whole number typed wrong goes as typed, for the check to refuse it.
    for (long row = 0; row < m_arguments->GetNumRows(); ++row) {
        const QString typed = m_arguments->GetTypedText(row);
        request.Arguments[static_cast<int>(m_arguments->GetItemData64(row))] =
            typed.isEmpty() ? CTWSProperty::ValueText(m_arguments->GetValue(row)) : typed.toStdString();
    }
    // isHidden reports that the group itself was hidden, not that the dialog is still off the
    // screen, so the test also works while OnInitDialog is running.
    if (!m_remindersGroup->isHidden())
        for (int row = 0; row < m_grid->GetNumRows(); ++row) {
            CReminderRow reminder;
            reminder.EventTypeName = m_grid->GetValue(row, 0).toString().toStdString();
            reminder.Date = m_grid->GetValue(row, 1).value<DateTime>();
            reminder.FromProtocol = m_grid->GetItemData64(row) == kProtocolRow;
            request.Reminders.push_back(reminder);
        }
    // The handlers keep the two boxes from being checked together. With neither checked, Protocol
    // keeps the request's default.
    if (m_startProtocol->isChecked())
        request.Protocol = ProtocolChoice::Start;
    else if (m_continueProtocol->isChecked())
        request.Protocol = ProtocolChoice::Continue;
    request.ProtocolTypeID = m_protocols->currentIndex() < 0 ? -1 : m_protocols->currentData().toInt();
    request.FollowUps = m_followUps;
    if (!m_remindersGroup->isHidden())
        request.CalvingDryOffAtSave = m_calvingDryOffAtSave;
    return request;
}

// Takes over a newly chosen type: it confirms the loss of entered data, loads the argument rows,
// rebuilds the reminders and, for a new event, suggests a protocol. m_currentEventTypeID still
// holds the previous type until the user has agreed.
void CAddEditEventDlg::OnSelchangeEventType() {
    if (m_eventTypes->currentIndex() < 0 || !m_editedFound)
        return;
    const int chosen = SelectedEventType();
    // The question comes only when an existing row really changes its type and there are arguments
    // or reminders to lose. On No the old type is selected again without a signal, so the handler
    // is not entered a second time.
    if (m_mode == EventRecordMode::Edit && m_currentEventTypeID != -1 && chosen != m_currentEventTypeID &&
        (m_grid->GetNumRows() > 0 || m_arguments->GetNumRows() > 0)) {
        const int answer = TranslatedMessageBox(
            "You have changed the event type for an existing event.  This will remove the additional event "
            "information and reminders.  Are you sure you want to continue?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question);
        if (answer == platform::IDNO) {
            SelectEventType(m_currentEventTypeID);
            return;
        }
    }
    {
        CWaitCursor wait;
        m_currentEventTypeID = chosen;
        LoadArgumentRows();
    }
    const bool newEvent = m_mode == EventRecordMode::New && !m_reminder;
    // One choice of type asks the breeding question once, however often the grid is rebuilt for it.
    struct Once {
        bool& flag;
        ~Once() { flag = false; }
    } once{m_followUpAsked};
    if (m_mode == EventRecordMode::New) {
        FillReminderGrid(true);
        // The call above may have asked the breeding question. OnStartProtocol and
        // OnContinueProtocol below fill the grid again with true, and this flag keeps them from
        // repeating it. The Once object clears it on each way out, so the next choice of type can
        // ask again.
        m_followUpAsked = true;
        if (auto* type = m_document->GetObjectList().FindByID<CEventType>(m_currentEventTypeID))
            m_cost->setText(Q(FormatCurrency(type->EventCost, "", false)));
    }
    if (m_startProtocolTypeID != -1 || m_continueProtocolTypeID != -1) {
        if (m_mode == EventRecordMode::Edit)
            return;
        if (newEvent) {
            m_startProtocol->setChecked(false);
            OnStartProtocol();
        }
        return;
    }
    if (!newEvent)
        return;

    // Suggest the protocol these animals could start, or else continue, with this type.
    CVantoraObjectList& objects = m_document->GetObjectList();
    // Gathers the protocols of the dialog's animals, checked or not, without duplicates and in the
    // order found. If animal 1 has protocols P and Q and animal 2 has Q and R, the result is P, Q,
    // R, and P is the one suggested.
    auto collect = [&](bool starting) {
        std::vector<CProtocolType*> all;
        for (int id : m_animalIDs)
            if (auto* animal = objects.FindByID<CAnimal>(id)) {
                std::vector<CProtocolType*> found;
                if (starting)
                    animal->GetProtocolsStartingWithEvent(m_currentEventTypeID, found);
                else
                    animal->GetEnrolledProtocolsWithEvent(m_currentEventTypeID, found);
                for (CProtocolType* p : found)
                    if (std::find(all.begin(), all.end(), p) == all.end())
                        all.push_back(p);
            }
        return all;
    };
    const std::vector<CProtocolType*> starting = collect(true);
    // Continuing is considered only when no animal could start a protocol with this type.
    if (!starting.empty()) {
        const int index = m_protocols->findData(starting.front()->GetID());
        if (index >= 0) {
            m_protocols->setCurrentIndex(index);
            m_startProtocol->setChecked(true);
            OnStartProtocol();
            return;
        }
    } else {
        const std::vector<CProtocolType*> enrolled = collect(false);
        if (!enrolled.empty()) {
            const int index = m_protocols->findData(enrolled.front()->GetID());
            if (index >= 0) {
                m_protocols->setCurrentIndex(index);
                // The click handler does not run for a box set by code, so it is called next; it
                // clears Start and refills the grid.
                m_continueProtocol->setChecked(true);
                OnContinueProtocol();
                return;
            }
        }
    }
    m_protocols->setCurrentIndex(-1);
    m_startProtocol->setChecked(false);
    OnStartProtocol();
}

// Both protocol boxes end here. The design can be chosen when starting a protocol, or when a new
// reminder continues one. A new event that continues a protocol shows the suggested design in a
// disabled box.
void CAddEditEventDlg::ProtocolChanged() {
    const bool newReminder = m_mode == EventRecordMode::New && m_reminder;
    m_protocols->setEnabled(m_startProtocol->isChecked() || (m_continueProtocol->isChecked() && newReminder));
    FillReminderGrid(true);
}

// Checking one box clears the other, but both may be off, which radio buttons would not allow.
// Unchecking this one leaves Continue as it was.
void CAddEditEventDlg::OnStartProtocol() {
    if (m_startProtocol->isChecked())
        m_continueProtocol->setChecked(false);
    ProtocolChanged();
}

void CAddEditEventDlg::OnContinueProtocol() {
    if (m_continueProtocol->isChecked())
        m_startProtocol->setChecked(false);
    ProtocolChanged();
}

void CAddEditEventDlg::OnDateChanged() {
    // The guard stops a second round if filling the grid causes another date change.
    if (m_dateGuard || !m_editedFound)
        return;
    m_dateGuard = true;
    // The due dates in the grid count from the event's date, so it is rebuilt. false keeps the
    // breeding question from coming up at each change of the date.
    if ((m_mode == EventRecordMode::New && !m_reminder) || m_mode == EventRecordMode::Convert)
        FillReminderGrid(false);
    m_dateGuard = false;
}

// Replaces the grid with the recorder's proposal for the current entry. allowFollowUp lets it
// first ask about missing breedings, whose answers can affect the proposal and are kept for the
// save.
void CAddEditEventDlg::FillReminderGrid(bool allowFollowUp) {
    m_notShown->hide();
    // Cleared before the early return, so that a hidden grid or a missing type cannot leave the
    // previous answer in force for a save.
    m_calvingDryOffAtSave = false;
    if (m_currentEventTypeID == -1 || m_remindersGroup->isHidden())
        return;
    CEventRecordRequest request = MakeRequest();
    // The loaded type counts and not the selection, which is empty when a reminder's type is left
    // out of the list.
    request.EventTypeID = m_currentEventTypeID;
    // The proposal and the breeding question are for the dialog's animals, whatever their checks:
    // the save then writes each checked animal's own calving and dry-off reminders by what the grid
    // showed, however often the checks change.
    if (m_mode == EventRecordMode::New) {
        request.AnimalIDs.clear();
        for (int i = 0; i < m_animals->count(); ++i)
            request.AnimalIDs.push_back(static_cast<int>(m_animals->GetItemUserData(i)));
    }
    // If the question is not allowed, was already asked or brings no answers, the earlier
    // m_followUps stay. They are already in the request through MakeRequest, so the proposal takes
    // them into account either way.
    if (allowFollowUp && !m_followUpAsked && m_recorder.AskBreedingFollowUp(request))
        m_followUps = request.FollowUps;
    const CReminderProposal proposal = m_recorder.ProposeReminders(request);
    m_grid->BeginUpdate();
    // Rows that the user added or changed by hand go too: after a new date, type or protocol the
    // grid holds the new proposal alone.
    m_grid->DeleteAllRows();
    for (const CReminderRow& reminder : proposal.Rows) {
        const int row = m_grid->GetNumRows();
        m_grid->InsertRow(row);
        m_grid->SetValue(row, 0, Q(reminder.EventTypeName));
        m_grid->SetValue(row, 1, QVariant::fromValue(reminder.Date));
        // The mark tells MakeRequest later which rows came from a protocol step; without it they
        // would be saved as ordinary reminders.
        m_grid->SetItemData64(row, reminder.FromProtocol ? kProtocolRow : 0);
    }
    m_grid->EndUpdate();
    // Kept for the save, which then writes the calving and dry-off reminders that the grid leaves
    // out. The label tells the user about them.
    m_calvingDryOffAtSave = proposal.CalvingDryOffAtSave;
    if (proposal.CalvingDryOffAtSave)
        m_notShown->show();
    if (m_grid->GetNumRows() > 0)
        m_grid->SetActiveCell(0, 0);
}

void CAddEditEventDlg::OnAddReminderRow() {
    if (!m_editedFound)
        return;
    const int row = m_grid->GetNumRows();
    m_grid->InsertRow(row);
    m_grid->SetActiveCell(row, 0);
    // The date starts as today, while the type is left for the user to pick in the cell made
    // active above.
    m_grid->SetValue(row, 1, QVariant::fromValue(GetToday()));
}

void CAddEditEventDlg::OnRemoveReminderRow() {
    const int row = m_grid->GetCurSel();
    // With no current row, or an index beyond the last one, the button does nothing.
    if (row >= 0 && row < m_grid->GetNumRows())
        m_grid->DeleteRow(row);
}

// Leads the user to the field that made the save fail. For arguments and reminders Row says which
// line is meant, and an index outside the list is ignored.
void CAddEditEventDlg::ShowFocus(const CEventRecordResult& result) {
    switch (result.Focus) {
    case EventField::Cost:
        m_cost->setFocus(Qt::OtherFocusReason);
        m_cost->selectAll();
        break;
    case EventField::EventType:
        m_eventTypes->setFocus(Qt::OtherFocusReason);
        break;
    case EventField::Animals:
        m_animals->setFocus(Qt::OtherFocusReason);
        break;
    case EventField::Date:
        m_date->setFocus(Qt::OtherFocusReason);
        break;
    case EventField::Argument:
        if (result.Row >= 0 && result.Row < m_arguments->GetNumRows())
            m_arguments->SetActiveRow(result.Row);
        break;
    case EventField::Reminder:
        if (result.Row >= 0 && result.Row < m_grid->GetNumRows())
            m_grid->SetActiveCell(result.Row, 0);
        break;
    case EventField::Protocol:
        m_protocols->setFocus(Qt::OtherFocusReason);
        break;
    case EventField::None:
        break;
    }
}

// Saves the controls as one entry. On failure nothing in the dialog is reset, follow-up answers
// included, so the user can correct the field in focus and try again.
bool CAddEditEventDlg::SaveEvent() {
    if (!m_editedFound)
        return false;
    const CEventRecordResult result = m_recorder.Save(MakeRequest());
    if (!result.Saved) {
        ShowFocus(result);
        return false;
    }
    // The answers belong to the entry just saved; left in place, they would go out with the next
    // one entered through Add/New.
    m_followUps.clear();
    m_saved = true;
    // Added to and not replaced, because one run of the dialog can save several entries; repeats
    // are removed in GetChangedAnimals.
    m_changedAnimals.insert(m_changedAnimals.end(), result.AnimalIDs.begin(), result.AnimalIDs.end());
    return true;
}

// Gives the animals touched by all saves of this run, sorted and without repeats: 7, 3, 7 becomes
// 3, 7. Sorting must come first, since unique drops only neighbouring repeats. False means that
// the list does not suffice, because newborns were asked for and may have added animals.
bool CAddEditEventDlg::GetChangedAnimals(std::vector<int>& animalIDs) const {
    animalIDs = m_changedAnimals;
    std::sort(animalIDs.begin(), animalIDs.end());
    animalIDs.erase(std::unique(animalIDs.begin(), animalIDs.end()), animalIDs.end());
    return !m_answerer.AskedForNewborns();
}

// A failed save leaves the dialog open with its contents.
void CAddEditEventDlg::accept() {
    if (SaveEvent())
        QDialog::accept();
}

// Closing after an Add/New ends like OK, which is what makes RunAndUpdate refresh the views; with
// nothing saved it is a plain cancel.
void CAddEditEventDlg::reject() {
    // Entries already added must reach the other windows.
    if (m_saved)
        QDialog::accept();
    else
        QDialog::reject();
}

void CAddEditEventDlg::OnAddNew() {
    if (!SaveEvent())
        return;
    if (m_mode == EventRecordMode::Edit) {
        // The next entry is a new one for the same animal, never a second change of the row just saved.
        m_mode = EventRecordMode::New;
        m_editedEventID = -1;
        // The reminder grid was hidden for editing; a new event needs it again, a new reminder
        // does not. The visibility also decides whether MakeRequest reads the grid.
        m_remindersGroup->setVisible(!m_reminder);
        m_ok->setText(Q(Translate("Add/Close")));
    }
    m_notShown->hide();
    m_notes->clear();
    // Selection and current type are cleared together, so the next choice starts afresh and no
    // reminders are proposed until then. Date, animals and technician stay for the next entry.
    SelectEventType(-1);
    m_currentEventTypeID = -1;
    m_arguments->Clear();
    m_arguments->GetControl()->update();
    m_grid->DeleteAllRows();
    m_startProtocol->setChecked(false);
    m_continueProtocol->setChecked(false);
    m_protocols->setCurrentIndex(-1);
    m_eventTypes->setFocus(Qt::OtherFocusReason);
    // Closing no longer undoes anything, as the entry is already stored.
    m_cancel->setText(Q(Translate("Close")));
    // Starting the count at 0 also restarts a blink still running from the previous entry.
    m_blinkCount = 0;
    m_timer.start(500);
}

// Blinks the confirmation, one step per half second. Counts 0, 2 and 4 show it and 1, 3 and 5 hide
// it. At 6 the count becomes 7, the timer stops and the text is hidden for good, about 3.5 seconds
// after the save.
void CAddEditEventDlg::OnTimer() {
    m_added->setVisible(m_blinkCount % 2 == 0);
    ++m_blinkCount;
    if (m_blinkCount > 6) {
        m_timer.stop();
        m_added->hide();
    }
}

// ---------------------------------------------------------------------------------------------
// Entry points

namespace {
// Returns true when the run saved at least one entry, since the dialog ends with OK only then. A
// dialog that could not be built is not opened, and after a plain cancel no view is refreshed.
bool RunAndUpdate(CAddEditEventDlg& dialog, CVantoraDoc* document) {
    if (!dialog.IsUsable() || dialog.DoModal() != platform::IDOK)
        return false;
    std::vector<int> changed;
    if (dialog.GetChangedAnimals(changed))
        document->UpdateAnimalViews(changed);
    else
        document->UpdateAllViews(0);
    return true;
}
} // namespace

// Serves events and reminders alike, told apart by the reminder flag. An ID of -1 means that no
// type or protocol is preset.
bool AddEventsForAnimals(CVantoraDoc* document, const std::vector<int>& animalIDs, bool reminder,
                         QWidget* parent, int defaultEventTypeID, int startProtocolTypeID,
                         int continueProtocolTypeID) {
    CAddEditEventDlg dialog(reminder, -1, animalIDs, document, defaultEventTypeID, startProtocolTypeID,
                            continueProtocolTypeID, parent);
    return RunAndUpdate(dialog, document);
}

bool EditEvent(CVantoraDoc* document, int eventID, QWidget* parent) {
    CAddEditEventDlg dialog(eventID, document, parent);
    return RunAndUpdate(dialog, document);
}

bool ConvertRemindersToEvents(CVantoraDoc* document, const std::vector<int>& reminderIDs, QWidget* parent) {
    CAddEditEventDlg dialog(-1, reminderIDs, document, parent);
    return RunAndUpdate(dialog, document);
}
