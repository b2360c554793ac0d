#pragma once
// Recording events and reminders for one or many animals, without windows: the checks of what the
// user entered, the reminders an event proposes, and the save that writes the Event and EventArg
// rows, the reminders, the settlement of pending reminders, protocol enrolments, the automatic group
// move, the breedings a confirmed pregnancy needs and the semen straw count, all in one transaction.
// The newborns of a calving are entered after that transaction, each in one of its own.
//
// The add and edit event dialog fills a CEventRecordRequest from its controls; imports, enrolments
// and downloads fill it with values already decided and answer through CDecidedEventAnswers.
#include "events/EventAnswerer.h"
#include "model/EventType.h"
#include "platform/core/DateTime.h"
#include "platform/core/Text.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CAnimal;
class CHerdDocument;
class CVTDBException;

enum class EventRecordMode { New, Edit, Convert };
enum class ProtocolChoice { None, Start, Continue };

// One reminder row as the dialog's grid holds it: a reminder type by its name, and a date.
struct CReminderRow {
    std::string EventTypeName;
    platform::DateTime Date;
    bool FromProtocol = false; // a later step of the protocol started with the event
};

struct CEventRecordRequest {
    EventRecordMode Mode = EventRecordMode::New;
    // A reminder (planned event) rather than an event: set by the caller for a new entry, from the
    // edited row in edit mode; convert mode always works on reminders.
    bool Reminder = false;
    std::vector<int> AnimalIDs; // new mode: the animals to record for, in order
    // Events another system recorded (imports): arguments the source does not carry may stay empty
    // even where the type requires them; values given are still checked.
    bool FromOutside = false;
    int EditedEventID = -1;       // edit mode
    std::vector<int> ReminderIDs; // convert mode: the reminders that become events
    int EventTypeID = -1;
    platform::DateTime Date; // the time of day is dropped
    std::string Cost;        // as typed; empty for 0
    // The marks Cost and the number arguments are written with: the interface language's for what
    // the user typed, the stored form's otherwise.
    platform::NumberMarks Marks = platform::kPointDecimal;
    int OperatorID = -1;     // -1 none
    std::string Notes;       // the first 50 characters are kept
    // Argument values by EventTypeArgID, as typed; an argument not given is empty.
    std::map<int, std::string> Arguments;
    std::vector<CReminderRow> Reminders;
    ProtocolChoice Protocol = ProtocolChoice::None;
    int ProtocolTypeID = -1;
    // The breedings to add before a Confirmed Pregnant, one per animal asked about; written by the
    // save, inside its transaction.
    std::vector<CBreedingFollowUp> FollowUps;
    // Enrolments: the reminders are written without a parent event, and the pending reminders the
    // event settles are those of these types (empty: the event type's own rule).
    bool RemindersWithoutParent = false;
    // The caller knows that the animals hold no reminders yet (an import's animal made by the record
    // being imported): there are no pending reminders to settle, so none are looked for.
    bool NoPendingReminders = false;
    // Set by a caller that showed the proposed reminders: whether the save works out the calving and
    // dry-off reminders, as the proposal it showed said (unset: by the animals recorded for).
    std::optional<bool> CalvingDryOffAtSave;
    std::vector<int> SettledReminderTypes;
};

// Where a refused entry wants the user's attention.
enum class EventField { None, Cost, EventType, Animals, Date, Argument, Reminder, Protocol };

struct CEventRecordResult {
    bool Saved = false;
    EventField Focus = EventField::None;
    int Row = -1;               // the argument (in the type's order) or the reminder row refused
    std::vector<int> AnimalIDs; // the animals recorded for
    std::vector<int> EventIDs;  // the event (or reminder) written, edited or converted per animal
};

// The reminders the grid proposes for an entry.
struct CReminderProposal {
    std::vector<CReminderRow> Rows;
    // The calving and dry-off reminders of a confirmed pregnancy are worked out per animal by the
    // save instead of being shown ("(Calving/dry-off reminders not shown)").
    bool CalvingDryOffAtSave = false;
};

struct CCalvingDryOffDates {
    platform::DateTime Calving;
    platform::DateTime DryOff;
};

class CEventRecorder {
public:
    CEventRecorder(CHerdDocument& document, IEventAnswerer& answerer);

    // Checks and writes the entry; on a refused check or a failed write the file and the herd in
    // memory stay as they were, so the same request may be saved again. Messages and the newborn
    // questions come after the commit.
    CEventRecordResult Save(CEventRecordRequest request);

    // The reminder rows for the entry's type, date and protocol (the grid of the dialog). Pending
    // follow-up breedings of the request count as breedings.
    CReminderProposal ProposeReminders(const CEventRecordRequest& request);
    // For a new Confirmed Pregnant: asks about the animals that are neither bred nor embryo
    // recipients on the event date and have no pending breeding, and keeps the answers in the
    // request. False when nobody was asked or the user cancelled (the request keeps its answers).
    bool AskBreedingFollowUp(CEventRecordRequest& request);
    // The animals AskBreedingFollowUp would ask about.
    std::vector<int> AnimalsNeedingBreeding(const CEventRecordRequest& request);

    // Calving and dry-off dates from the animal's latest breeding or embryo transfer on or before the
    // date (an embryo transfer counts as a breeding 7 days earlier), or from a pending breeding when
    // that is later. Nothing when there is none; a read failure is reported.
    std::optional<CCalvingDryOffDates> ComputeCalvingDryOffDates(int animalID, const platform::DateTime& date,
                                                                 const CBreedingFollowUp* pending = nullptr);

    // The parentage of the newborns of a dam that calved on the date.
    CNewbornParentage GetNewbornParentage(int damID, const platform::DateTime& calvingDate);
    // Checks and writes one newborn (Animal, GroupMembership and Growth rows, and the animal in
    // memory) in one transaction. The new AnimalID, or -1 after the message (focus names the entry
    // to correct: 1 barn name, 2 sex, 3 group, 4 purpose, 5 weight, 6 BCS; 0 for a failed write).
    int WriteNewborn(const CNewbornParentage& parentage, const CNewbornEntry& entry, int* focus = nullptr);

private:
    // What one save has done so far: the next identifier, what memory must drop, and the messages
    // that wait for the commit.
    struct SaveState {
        int nextEventID = 1;
        const char* phase = "Unable to begin/end transaction";
        std::vector<int> animals; // recorded for, in order
        std::vector<int> eventIDs;
        std::set<int> touched; // animals whose rows changed
        std::set<int> moved;   // animals whose group changed
        std::set<int> semen;   // semen items whose straw count changed
        int liveYoung = 0;
        std::string sireBarnName;
        double cost = 0;
        bool calvingDryOffAtSave = false;
        std::vector<std::string> messages;
    };
    bool Check(CEventRecordRequest& request, CEventRecordResult& result);
    bool CheckArguments(const CEventRecordRequest& request, bool reminder, CEventRecordResult& result);
    bool Refuse(CEventRecordResult& result, const std::string& message, EventField focus, int row = -1);
    void WriteAll(const CEventRecordRequest& request, SaveState& state);
    void WriteNew(const CEventRecordRequest& request, SaveState& state);
    void WriteConverted(const CEventRecordRequest& request, SaveState& state);
    void WriteEdited(const CEventRecordRequest& request, SaveState& state);
    // Rewrites an existing row with the entry's date, notes, cost and technician: a converted
    // reminder becomes an event, an edited row takes the entry's type. The row's animal (and its
    // type now), or -1 when the row is gone.
    int RewriteEventRow(const CEventRecordRequest& request, SaveState& state, int eventID, bool convert,
                        int& eventTypeID);
    void WriteFollowUps(const CEventRecordRequest& request, SaveState& state);
    int WriteEventRow(SaveState& state, int animalID, int eventTypeID, const platform::DateTime& date,
                      bool reminder, const std::string& notes, double cost, int operatorID, int parentEventID,
                      int protocolID);
    void WriteArguments(const CEventRecordRequest& request, SaveState& state, int eventID);
    void WriteReminders(const CEventRecordRequest& request, SaveState& state, int animalID,
                        int parentEventID);
    void SettleReminders(int animalID, int eventTypeID, const platform::DateTime& date);
    void SettleRemindersOfTypes(int animalID, const std::vector<int>& eventTypeIDs);
    void AddCalvingDryOffReminders(SaveState& state, int animalID, int parentEventID,
                                   const platform::DateTime& date);
    void TakeStraws(SaveState& state);
    void MoveToAutoGroup(SaveState& state, int animalID, int eventTypeID);
    void Reread(const SaveState& state);
    std::string BarnName(int animalID);

    CHerdDocument& m_document;
    IEventAnswerer& m_answerer;
    CEventTypesByName m_typesByName; // the reminders' types
};

// The event type's automatic group move: the animal's membership row is set to the type's group
// and its group and herd-status values are dropped. False when the type, the animal or the group is
// unknown; true with nothing done when the type has no group. Throws CVTDBException.
bool WriteAutoMoveToGroup(CHerdDocument& document, int animalID, int eventTypeID);
