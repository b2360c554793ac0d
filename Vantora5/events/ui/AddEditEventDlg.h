#pragma once
// The dialog that records events and reminders for one or many animals, edits one event or
// reminder, or turns reminders of one type into events. It fills a request from its controls and
// leaves the checks and the writing to the event recorder; its questions (an animal refused, the
// breedings a pregnancy check needs, the newborns of a calving) are asked with the windows below.
#include "events/EventRecorder.h"
#include "windowkit/ui/BaseDialog.h"

#include <QTimer>
#include <memory>
#include <string>
#include <vector>

class CHelpButton;
class CMyCheckListBox;
class CTWSGrid;
class CTWSProperty;
class CVantoraDoc;
class CVTDateCtrl;
class CVTStatic;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks the questions of a save with the program's windows: message boxes, the breeding question
// of a pregnancy check and the newborn dialog.
class CWindowEventAnswerer : public IEventAnswerer {
public:
    CWindowEventAnswerer(CVantoraDoc* document, QWidget* parent) : m_document(document), m_parent(parent) {}
    bool AskMissingBreedings(const std::vector<int>& animalIDs,
                             std::vector<CBreedingFollowUp>& answers) override;
    void EnterNewborns(CEventRecorder& recorder, const CNewbornParentage& parentage,
                       int numberOfYoung) override;
    // Whether the newborn dialog was shown: animals may have joined the herd.
    bool AskedForNewborns() const { return m_askedForNewborns; }

private:
    CVantoraDoc* m_document;
    QWidget* m_parent;
    bool m_askedForNewborns = false;
};

class CAddEditEventDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 191 };
    // New events (or reminders) for the animals, with a type and a protocol preselected (-1 none).
    CAddEditEventDlg(bool reminder, int eventTypeID, const std::vector<int>& animalIDs, CVantoraDoc* document,
                     int defaultEventTypeID = -1, int startProtocolTypeID = -1,
                     int continueProtocolTypeID = -1, QWidget* parent = nullptr);
    // One existing event or reminder.
    CAddEditEventDlg(int eventID, CVantoraDoc* document, QWidget* parent = nullptr);
    // Reminders of one event type that become events.
    CAddEditEventDlg(int eventTypeID, const std::vector<int>& reminderIDs, CVantoraDoc* document,
                     QWidget* parent = nullptr);
    ~CAddEditEventDlg() override;

    // False when the grid or the property-list control could not be made; the dialog then must not
    // be shown (the reason was reported).
    bool IsUsable() const { return m_usable; }
    // After the dialog: the animals whose records its saves changed. False when the herd changed
    // beyond them (newborns may have joined it).
    bool GetChangedAnimals(std::vector<int>& animalIDs) const;

protected:
    bool OnInitDialog() override;
    void accept() override;
    void reject() override;

private:
    void Build();
    void OnSelchangeEventType();
    void OnDateChanged();
    void OnAddReminderRow();
    void OnRemoveReminderRow();
    void OnAddNew();
    void OnStartProtocol();
    void OnContinueProtocol();
    void OnTimer();
    void ProtocolChanged();
    void LoadArgumentRows();
    void LoadArgumentValues(int eventID);
    void ShowStoredChoice(long row, const std::string& value);
    void FillReminderGrid(bool allowFollowUp);
    bool SaveEvent();
    CEventRecordRequest MakeRequest() const;
    // Only Cancel stays usable: the row the dialog was opened for is gone.
    void LeaveOnlyCancel();
    void ShowFocus(const CEventRecordResult& result);
    int SelectedEventType() const;
    // Selects a type without running the type's handling.
    void SelectEventType(int eventTypeID);
    bool ReadEditedRow();
    bool ReadConvertedRows();

    EventRecordMode m_mode;
    bool m_reminder;
    int m_editedEventID = -1;
    std::vector<int> m_animalIDs;
    std::vector<int> m_reminderIDs;
    int m_defaultEventTypeID = -1;
    int m_startProtocolTypeID = -1;
    int m_continueProtocolTypeID = -1;
    int m_currentEventTypeID = -1;
    std::string m_eventNames; // the listed event types' names joined by TAB
    bool m_saved = false;
    std::vector<int> m_changedAnimals; // by every save so far
    int m_blinkCount = 0;
    bool m_dateGuard = false;
    bool m_selectingType = false;
    bool m_followUpAsked = false;
    bool m_usable = true;
    bool m_editedFound = true;
    // What the grid was last built for: whether the save works out the calving and dry-off reminders.
    bool m_calvingDryOffAtSave = false;
    // The breedings a pregnancy check asked for, written by the save.
    std::vector<CBreedingFollowUp> m_followUps;
    CVantoraDoc* m_document;
    CWindowEventAnswerer m_answerer;
    CEventRecorder m_recorder;

    CMyCheckListBox* m_animals = nullptr;
    QGroupBox* m_animalsGroup = nullptr;
    QGroupBox* m_basicGroup = nullptr;
    QGroupBox* m_argumentsGroup = nullptr;
    QGroupBox* m_remindersGroup = nullptr;
    CVTDateCtrl* m_date = nullptr;
    QLabel* m_dateLabel = nullptr;
    QComboBox* m_eventTypes = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLineEdit* m_cost = nullptr;
    QLabel* m_costLabel = nullptr;
    QComboBox* m_technicians = nullptr;
    QLabel* m_technicianLabel = nullptr;
    QLineEdit* m_notes = nullptr;
    std::unique_ptr<CTWSProperty> m_arguments;
    // The choices each argument row offers, a stored value that is no longer among them included.
    std::vector<std::vector<std::string>> m_argumentChoices;
    std::unique_ptr<CTWSGrid> m_grid;
    QPushButton* m_addRow = nullptr;
    QPushButton* m_removeRow = nullptr;
    QLabel* m_notShown = nullptr;
    QCheckBox* m_startProtocol = nullptr;
    QCheckBox* m_continueProtocol = nullptr;
    QComboBox* m_protocols = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_addNew = nullptr;
    QPushButton* m_cancel = nullptr;
    CHelpButton* m_help = nullptr;
    CVTStatic* m_added = nullptr;
    QTimer m_timer;
};

// The entry points the herd's windows use. Each shows the dialog modally and, when something was
// recorded, updates all the herd's views (for the animals recorded for, or hint 0 when newborns may
// have joined the herd); true then.
// New events (reminder false) or reminders for the animals, in the order given.
bool AddEventsForAnimals(CVantoraDoc* document, const std::vector<int>& animalIDs, bool reminder,
                         QWidget* parent = nullptr, int defaultEventTypeID = -1, int startProtocolTypeID = -1,
                         int continueProtocolTypeID = -1);
// One event or reminder by its EventID.
bool EditEvent(CVantoraDoc* document, int eventID, QWidget* parent = nullptr);
// Reminders (of one event type) that become events.
bool ConvertRemindersToEvents(CVantoraDoc* document, const std::vector<int>& reminderIDs,
                              QWidget* parent = nullptr);
