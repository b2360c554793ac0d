// Recording events: the checks and the one-transaction save.
#include "events/EventRecorder.h"

#include "database/EventArgRS.h"
#include "database/EventRS.h"
#include "database/Globals.h"
#include "database/GroupMembershipRS.h"
#include "database/Messages.h"
#include "database/SemenRS.h"
#include "database/VTTransactionGuard.h"
#include "events/ProtocolType.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/HerdDocument.h"
#include "model/Semen.h"
#include "platform/core/Currency.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

using platform::DateTime;

namespace {

// Built-in arguments the save reads or checks.
enum BuiltInArgument {
    // These numbers are stored as EventTypeArgID, so changing one would cut the link to arguments
    // already in the database.
    kSireBarnNameArg = 1,
    kLiveYoungArg = 2,
    kSireRegistrationArg = 3,
    kETSireBarnNameArg = 6,
    kETSireRegistrationArg = 7,
    kDonorBarnNameArg = 8,
    kDonorRegistrationArg = 9,
};

// A failure whose message was shown where it happened: the save only rolls back.
struct AlreadyReported {};

// Values of an animal that can change when it moves to another group. WriteAutoMoveToGroup and
// Reread both drop them from this list, so a further value that depends on the group has to be
// added here.
const char* const kGroupValues[] = {"Group",
                                    "Group Number",
                                    "Group ID",
                                    "Premise ID",
                                    "Culled",
                                    "Date Left Herd",
                                    "In Herd",
                                    "Reason Left Herd",
                                    "Cull Notes",
                                    "Reason Culled ID",
                                    "Date Culled Internal"};

// An argument that is absent and one given as empty text look the same to the callers.
std::string ArgumentValue(const CEventRecordRequest& request, int argumentID) {
    const auto it = request.Arguments.find(argumentID);
    return it == request.Arguments.end() ? std::string() : it->second;
}

// A whole number as typed, read as every number a user types is; nothing for empty text or text
// that is no whole number.
std::optional<int> WholeNumber(std::string_view text, platform::NumberMarks marks) {
    return platform::ParseTypedInt(text, marks);
}

// True for a Confirmed Pregnant unless it is new and for exactly one animal. It has to be asked
// before Check removes animals: of three animals with two left out, one would remain and the
// answer would turn to false.
bool NeedsCalvingDryOffAtSave(const CEventRecordRequest& request) {
    if (request.EventTypeID != kConfirmedPregnant)
        return false;
    return request.Mode != EventRecordMode::New || request.AnimalIDs.size() != 1;
}

// False for a new reminder and for a conversion; the places that also want conversions add that
// case themselves.
bool IsNewEvent(const CEventRecordRequest& request) {
    return request.Mode == EventRecordMode::New && !request.Reminder;
}

// MAX gives null on an empty table, hence the 1. The number is read once per save, inside its
// transaction, and WriteEventRow counts on from it: with 41 the largest, the first row gets 42 and
// a reminder written after it 43.
int NextEventID(CVTDatabase* db) {
    CVTRecordSet rs(db);
    rs.Open("SELECT MAX(EventID) AS Largest FROM [Event]");
    const int next = rs.IsEOF() || rs.IsColumnNull("Largest") ? 1 : rs.GetLongValue("Largest") + 1;
    rs.Close();
    return next;
}

} // namespace

CEventRecorder::CEventRecorder(CHerdDocument& document, IEventAnswerer& answerer)
    : m_document(document), m_answerer(answerer), m_typesByName(&document) {}

std::string CEventRecorder::BarnName(int animalID) {
    CAnimal* animal = m_document.GetObjectList().FindByID<CAnimal>(animalID);
    return animal ? animal->GetPropertyValue("Barn Name", GetToday()) : std::string();
}

// Returns false so that a check can report and leave in one statement. The row is the index of the
// reminder or argument at fault, where the caller gives one.
bool CEventRecorder::Refuse(CEventRecordResult& result, const std::string& message, EventField focus,
                            int row) {
    m_answerer.ShowMessage(message);
    result.Focus = focus;
    result.Row = row;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Checks

bool CEventRecorder::Check(CEventRecordRequest& request, CEventRecordResult& result) {
    // The order of the checks decides which message the user sees first. The request changes on
    // the way: animals are removed and the date loses its time of day, and the writing relies on
    // both.
    CVantoraObjectList& objects = m_document.GetObjectList();
    const bool convert = request.Mode == EventRecordMode::Convert;
    // A conversion is checked like a reminder: the messages speak of a reminder, and required
    // arguments may stay empty.
    const bool reminder = convert || request.Reminder;

    if (!platform::Trim(request.Cost).empty() && !platform::Currency::ParseTyped(request.Cost, request.Marks))
        return Refuse(result, Translate("Please enter a valid cost."), EventField::Cost);
    // CheckArguments and WriteArguments use the type without a null test, so they depend on this
    // check.
    if (!objects.FindByID<CEventType>(request.EventTypeID))
        return Refuse(result, Translate("Please select an event type."), EventField::EventType);

    // True only when both ways of naming the same sire or donor are filled in; leaving both empty
    // passes.
    auto both = [&](int a, int b) {
        return !ArgumentValue(request, a).empty() && !ArgumentValue(request, b).empty();
    };
    const char* const kSireBoth =
        "Please specify either the Sire Registration ID OR the Sire Barn Name but not both.";
    if (request.EventTypeID == kBreeding && both(kSireBarnNameArg, kSireRegistrationArg))
        return Refuse(result, Translate(kSireBoth), EventField::Argument);
    if (request.EventTypeID == kEmbryoTransfer) {
        if (both(kETSireBarnNameArg, kETSireRegistrationArg))
            return Refuse(result, Translate(kSireBoth), EventField::Argument);
        if (both(kDonorBarnNameArg, kDonorRegistrationArg))
            return Refuse(
                result,
                Translate("Please specify either the Donor Dam Registration ID OR the Donor Dam Barn "
                          "Name but not both."),
                EventField::Argument);
    }

    if (request.Mode == EventRecordMode::New) {
        // Only animals of the herd can be recorded for.
        std::erase_if(request.AnimalIDs, [&](int id) { return !objects.FindByID<CAnimal>(id); });
        // Tested after the removal, so a list holding nothing but unknown identifiers is refused
        // like an empty one.
        if (request.AnimalIDs.empty())
            return Refuse(result,
                          Translate(reminder ? "No animals are selected for this reminder."
                                             : "No animals are selected for this event."),
                          EventField::Animals);
    }
    if (!request.Date.IsValid() || request.Date.Days() == 0)
        return Refuse(result,
                      Translate(reminder ? "Please enter a date for this reminder."
                                         : "Please enter a date for this event."),
                      EventField::Date);
    // The eligibility checks, the stored event and the breedings counted back from it all use this
    // day without a time.
    request.Date = request.Date.DateOnly();

    if (!CheckArguments(request, reminder, result))
        return false;

    // WriteReminders looks the names up again and ignores whether that worked, so a name not
    // refused here would be written with type -1. Edits and new reminders write no reminder rows
    // and are not checked.
    if (convert || IsNewEvent(request))
        for (size_t i = 0; i < request.Reminders.size(); ++i) {
            int id = -1;
            if (request.Reminders[i].EventTypeName.empty() ||
                !m_typesByName.Find(request.Reminders[i].EventTypeName, id))
                return Refuse(result, Translate("Please select a reminder type."), EventField::Reminder,
                              static_cast<int>(i));
        }

    // Edits, conversions and new reminders end here, with neither eligibility nor protocol
    // checked.
    if (!IsNewEvent(request))
        return true;

    // Eligibility, asked from the last animal to the first; nothing to ask when every animal is
    // recorded whatever the answer (an import records what the other system recorded).
    const bool several = request.AnimalIDs.size() > 1;
    const size_t asked = m_answerer.RecordsEveryAnimal() ? 0 : request.AnimalIDs.size();
    // Going backwards keeps the indexes right while animals are erased: taking out index 2 of 0 to
    // 3 shifts only index 3, which has been dealt with. With asked at 0 the body does not run at
    // all.
    for (size_t i = asked; i-- > 0;) {
        const int id = request.AnimalIDs[i];
        // Cannot be null: identifiers that name no animal were removed above.
        CAnimal* animal = objects.FindByID<CAnimal>(id);
        std::string reason;
        if (animal->CheckEventEligibility(request.EventTypeID, request.Date, reason))
            continue;
        // A breeding the save adds first makes the animal bred.
        const bool breedingPending =
            request.EventTypeID == kConfirmedPregnant &&
            reason == Translate("This animal has not been bred.") &&
            std::any_of(request.FollowUps.begin(), request.FollowUps.end(),
                        [&](const CBreedingFollowUp& f) { return f.AnimalID == id && f.DaysAgo >= 0; });
        // The reason is compared as translated text, so this holds only while
        // CheckEventEligibility gives that very sentence. A follow-up of 0 days counts as a
        // breeding; -1 does not, since WriteFollowUps adds nothing for it.
        if (breedingPending)
            continue;
        const std::string text = FormatText("%s:\n%s\n%s", BarnName(id).c_str(), reason.c_str(),
                                            Translate("Do you want to add this event anyway?").c_str());
        const int answer = m_answerer.AskRecordAnyway(text, several);
        if (answer == platform::IDYES)
            continue;
        // For a single animal a No falls through and ends the save, as Cancel does. With several,
        // only this animal goes. A list emptied this way is not refused here; Save ends early on
        // it.
        if (answer == platform::IDNO && several) {
            request.AnimalIDs.erase(request.AnimalIDs.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // No message is shown, since the user has just answered the question.
        result.Focus = EventField::Animals;
        return false;
    }

    if (request.Protocol == ProtocolChoice::None)
        return true;
    auto* protocol = objects.FindByID<CProtocolType>(request.ProtocolTypeID);
    if (!protocol)
        return Refuse(result, Translate("Select a protocol or remove the checkbox."), EventField::Protocol);
    // Start needs a protocol that this event can open for the animal; otherwise the animal must
    // already be enrolled in one that contains the event. One animal that does not fit refuses the
    // whole save, whereas an ineligible animal can be left out.
    for (int id : request.AnimalIDs) {
        CAnimal* animal = objects.FindByID<CAnimal>(id);
        std::vector<CProtocolType*> eligible;
        if (request.Protocol == ProtocolChoice::Start)
            animal->GetProtocolsStartingWithEvent(request.EventTypeID, eligible);
        else
            animal->GetEnrolledProtocolsWithEvent(request.EventTypeID, eligible);
        if (std::find(eligible.begin(), eligible.end(), protocol) == eligible.end())
            return Refuse(
                result,
                FormatTranslated("'%s' is not eligible for the selected protocol.", BarnName(id).c_str()),
                EventField::Protocol);
    }
    return true;
}

bool CEventRecorder::CheckArguments(const CEventRecordRequest& request, bool reminder,
                                    CEventRecordResult& result) {
    auto* type = m_document.GetObjectList().FindByID<CEventType>(request.EventTypeID);
    // Goes by the arguments the type defines, so a value under any other number is neither checked
    // nor written. The index i is what a refusal gives as its row.
    for (int i = 0; i < type->GetArgCount(); ++i) {
        const CEventTypeArg* arg = type->GetArg(i);
        const std::string value = ArgumentValue(request, arg->EventTypeArgID);
        // Reminders, conversions and requests from outside may leave required arguments empty. The
        // limits on length and range still hold for a value that is given.
        const bool enforced = arg->Required != 0 && !reminder && !request.FromOutside;
        const char* prompt = arg->ArgPrompt.c_str();
        switch (arg->ArgType) {
        case kArgText: {
            // Characters are counted, not bytes. With limits 3 to 10, an optional text may be
            // empty, but one of 2 characters is refused.
            const int length = static_cast<int>(platform::CharCount(value));
            if ((length > 0 || enforced) && (length < arg->MinLength || length > arg->MaxLength))
                return Refuse(result,
                              FormatTranslated("Please enter a string from %d to %d characters for '%s'.",
                                               arg->MinLength, arg->MaxLength, prompt),
                              EventField::Argument, i);
            break;
        }
        case kArgWhole: {
            // A typed text that is no whole number is refused, never taken for an empty one.
            const auto number = WholeNumber(value, request.Marks);
            // From outside, a text that is no whole number passes when it is given for any
            // argument, and WriteArguments then stores an empty value for it.
            if (!number && (enforced || (!request.FromOutside && !platform::Trim(value).empty())))
                return Refuse(result, FormatTranslated("Please enter an integer value for '%s'.", prompt),
                              EventField::Argument, i);
            if (number && (*number < arg->MinValue || *number > arg->MaxValue))
                return Refuse(result,
                              FormatTranslated("Please enter a value from %d to %d for '%s'.", arg->MinValue,
                                               arg->MaxValue, prompt),
                              EventField::Argument, i);
            break;
        }
        case kArgDecimal: {
            if (platform::Trim(value).empty()) {
                if (enforced)
                    return Refuse(result,
                                  FormatTranslated("Please enter a floating point value for '%s'.", prompt),
                                  EventField::Argument, i);
                break;
            }
            // Unlike a whole number, a decimal that cannot be read is refused from outside too.
            const auto number = platform::ParseTypedNumber(value, request.Marks);
            if (!number)
                return Refuse(result,
                              FormatTranslated("Please enter a floating point value for '%s'.", prompt),
                              EventField::Argument, i);
            if (const double v = *number; v < arg->MinValFloat || v > arg->MaxValFloat)
                return Refuse(result,
                              FormatTranslated("Please enter a value from %.2f to %.2f for '%s'.",
                                               arg->MinValFloat, arg->MaxValFloat, prompt),
                              EventField::Argument, i);
            break;
        }
        case kArgChoice:
        case kArgSire:
        case kArgDam:
            // Only the presence of a value is tested; whether it names a known choice or animal is
            // not looked at here.
            if (value.empty() && enforced)
                return Refuse(result, FormatTranslated("Please select a value for '%s'.", prompt),
                              EventField::Argument, i);
            break;
        default:
            break;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The save

CEventRecordResult CEventRecorder::Save(CEventRecordRequest request) {
    // The steps are: check, write everything in one transaction, drop outdated values, and only
    // then turn to the user again. Check alters this copy of the request, so the caller's animals
    // and date stay as they were. Saved is set to true after the commit, and for a list that the
    // answers have emptied.
    CEventRecordResult result;
    SaveState state;
    // As the grid decided for the animals it was shown for, before any is left out.
    state.calvingDryOffAtSave = request.CalvingDryOffAtSave.value_or(NeedsCalvingDryOffAtSave(request));
    if (!Check(request, result))
        return result;
    if (request.Mode == EventRecordMode::New && request.AnimalIDs.empty()) {
        // Every animal was left out: nothing to write, and nothing refused.
        result.Saved = true;
        return result;
    }

    // Read once for all rows. Check has refused unreadable text, so the fallback serves an empty
    // cost.
    state.cost =
        platform::Currency::ParseTyped(request.Cost, request.Marks).value_or(platform::Currency()).ToDouble();
    CVTDatabase* db = m_document.GetDatabase();
    try {
        CVTTransactionGuard guard(*db);
        WriteAll(request, state);
        // Named before the commit, so that a failure there is not reported under the last writing
        // step.
        state.phase = "Unable to begin/end transaction";
        guard.Commit();
    } catch (CVTDBException& e) {
        // Needed after a failure too: an animal may have loaded events or worked out its group
        // while the transaction was open. The guard has left its scope by now, so the next read
        // finds the state after the rollback.
        Reread(state);
        ReportDBException(state.phase, e);
        return result;
    } catch (const AlreadyReported&) {
        Reread(state);
        return result;
    }
    Reread(state);
    result.Saved = true;
    result.AnimalIDs = state.animals;
    result.EventIDs = state.eventIDs;

    // Held back until the transaction is over, so that no message box keeps it open.
    for (const std::string& message : state.messages)
        m_answerer.ShowMessage(message);
    const bool calvingRecorded =
        request.EventTypeID == kCalving && (IsNewEvent(request) || request.Mode == EventRecordMode::Convert);
    // The calving is committed by now, so trouble with a newborn cannot undo it. The arguments are
    // shared by the whole request, so each dam is asked for the same number of young; a count of 0
    // asks for none.
    if (calvingRecorded && state.liveYoung >= 1)
        for (int dam : state.animals)
            m_answerer.EnterNewborns(*this, GetNewbornParentage(dam, request.Date), state.liveYoung);
    return result;
}

void CEventRecorder::WriteAll(const CEventRecordRequest& request, SaveState& state) {
    CVTDatabase* db = m_document.GetDatabase();
    // Each step names itself before it runs, and Save reports that text when a CVTDBException
    // arrives.
    state.phase = "Unable to delete existing event information from database";
    // WriteArguments only adds rows, so the old ones have to go first; otherwise an edited event
    // or a converted reminder would hold its arguments twice.
    if (request.Mode == EventRecordMode::Edit)
        db->ExecuteSQL(FormatText("DELETE FROM EventArg WHERE EventID = %d", request.EditedEventID));
    if (request.Mode == EventRecordMode::Convert)
        for (int id : request.ReminderIDs)
            db->ExecuteSQL(FormatText("DELETE FROM EventArg WHERE EventID = %d", id));

    switch (request.Mode) {
    case EventRecordMode::New:
        state.phase = "Unable to create new event information in database";
        state.nextEventID = NextEventID(db);
        WriteNew(request, state);
        break;
    case EventRecordMode::Convert:
        state.phase = "Unable to convert reminder to event in database";
        state.nextEventID = NextEventID(db);
        WriteConverted(request, state);
        break;
    // An edit rewrites the stored row and adds no event, so no new number is fetched. It also
    // leaves reminders and straw counts alone.
    case EventRecordMode::Edit:
        state.phase = "Unable to add event information to database";
        WriteEdited(request, state);
        break;
    }

    const bool breedingRecorded =
        request.EventTypeID == kBreeding && (IsNewEvent(request) || request.Mode == EventRecordMode::Convert);
    // This has to follow the writing, which is what fills sireBarnName and the list of animals. A
    // sire given by registration alone takes no straws.
    if (breedingRecorded && !state.sireBarnName.empty()) {
        state.phase = "Unable to update straw count in database";
        TakeStraws(state);
    }
}

// Adds one event or reminder and returns its number; nextEventID must have been set before. An
// operator or parent of -1, or a protocol of 0 or less, leaves that field unset. A NaN cost is
// stored as null, which differs from a cost of 0.
int CEventRecorder::WriteEventRow(SaveState& state, int animalID, int eventTypeID, const DateTime& date,
                                  bool reminder, const std::string& notes, double cost, int operatorID,
                                  int parentEventID, int protocolID) {
    CEventRS rs(m_document.GetDatabase());
    // A condition no row meets: the record set is opened only to add to it.
    rs.m_strFilter = "1 = 0";
    rs.Open();
    rs.AddNew();
    const int id = state.nextEventID++;
    rs.m_EventID = id;
    rs.m_AnimalID = animalID;
    rs.m_EventDate = date;
    rs.m_IsFutureEvent = reminder ? 1 : 0;
    rs.m_EventTypeID = eventTypeID;
    rs.m_EventNotes = notes;
    if (operatorID != -1)
        rs.m_OperatorID = operatorID;
    rs.m_EventCost = std::isnan(cost) ? platform::Currency::Null() : platform::Currency::FromDouble(cost);
    if (parentEventID != -1)
        rs.m_ParentEventID = parentEventID;
    if (protocolID > 0)
        rs.m_ProtocolID = protocolID;
    rs.Update();
    rs.Close();
    // Lets Reread reset this animal whether the save succeeds or fails.
    state.touched.insert(animalID);
    return id;
}

// Writes a row for each argument of the type, even when its value is empty. On the way it picks
// out two values for later: the number of live young for the newborns, and the sire's barn name
// for the straws.
void CEventRecorder::WriteArguments(const CEventRecordRequest& request, SaveState& state, int eventID) {
    auto* type = m_document.GetObjectList().FindByID<CEventType>(request.EventTypeID);
    CEventArgRS rs(m_document.GetDatabase());
    rs.m_strFilter = "1 = 0";
    rs.Open();
    for (int i = 0; i < type->GetArgCount(); ++i) {
        const CEventTypeArg* arg = type->GetArg(i);
        std::string value = ArgumentValue(request, arg->EventTypeArgID);
        // Numbers are stored in their stored form ("." as decimal point), whatever they were typed
        // with.
        if (arg->ArgType == kArgWhole) {
            const auto number = WholeNumber(value, request.Marks);
            value = number ? std::to_string(*number) : std::string();
            // An empty count gives 0, and Save then asks for no newborns.
            if (request.EventTypeID == kCalving && arg->EventTypeArgID == kLiveYoungArg)
                state.liveYoung = number.value_or(0);
        } else if (arg->ArgType == kArgDecimal) {
            value = platform::NormalizeTypedNumber(value, request.Marks).value_or(std::string());
        }
        if (request.EventTypeID == kBreeding && arg->EventTypeArgID == kSireBarnNameArg)
            state.sireBarnName = value;
        rs.AddNew();
        rs.m_EventID = eventID;
        rs.m_EventTypeArgID = arg->EventTypeArgID;
        rs.m_ArgValue = value;
        rs.m_ArgPromptDuplicate = arg->ArgPrompt;
        rs.Update();
    }
    rs.Close();
}

void CEventRecorder::WriteReminders(const CEventRecordRequest& request, SaveState& state, int animalID,
                                    int parentEventID) {
    for (const CReminderRow& row : request.Reminders) {
        int typeID = -1;
        m_typesByName.Find(row.EventTypeName, typeID);
        // A reminder gets a cost of 0 rather than null, no operator and no protocol. With a parent
        // of -1 it stands alone, and DeleteEventsWithReminders will not remove it along with the
        // event.
        WriteEventRow(state, animalID, typeID, row.Date.DateOnly(), true,
                      row.FromProtocol ? Translate("Generated from protocol") : std::string(), 0, -1,
                      parentEventID, -1);
    }
}

// Adds the breedings that a Confirmed Pregnant found missing. WriteNew calls it before its own
// rows, so each breeding gets a lower number than the pregnancy that follows it.
void CEventRecorder::WriteFollowUps(const CEventRecordRequest& request, SaveState& state) {
    if (request.EventTypeID != kConfirmedPregnant || !IsNewEvent(request))
        return;
    CVTDatabase* db = m_document.GetDatabase();
    for (const CBreedingFollowUp& followUp : request.FollowUps) {
        // An answer can be for an animal that was left out since; no breeding is written for her.
        if (followUp.DaysAgo < 0 || std::find(request.AnimalIDs.begin(), request.AnimalIDs.end(),
                                              followUp.AnimalID) == request.AnimalIDs.end())
            continue;
        // A pregnancy confirmed on 10 May with DaysAgo 40 gives a breeding on 31 March. The NaN
        // stores the cost as unknown, not as 0.
        const int id =
            WriteEventRow(state, followUp.AnimalID, kBreeding, request.Date.AddDays(-followUp.DaysAgo), false,
                          std::string(), std::nan(""), -1, -1, -1);
        // The breeding's group comes first; if the Confirmed Pregnant has a group of its own,
        // WriteNew moves the animal on afterwards and that one remains.
        MoveToAutoGroup(state, followUp.AnimalID, kBreeding);
        CEventArgRS rs(db);
        rs.m_strFilter = "1 = 0";
        rs.Open();
        auto add = [&](int argumentID, const std::string& value, const char* prompt) {
            // A sire not given leaves no row, whereas WriteArguments stores empty values.
            if (value.empty())
                return;
            rs.AddNew();
            rs.m_EventID = id;
            rs.m_EventTypeArgID = argumentID;
            rs.m_ArgValue = value;
            rs.m_ArgPromptDuplicate = Translate(prompt);
            rs.Update();
        };
        add(kSireRegistrationArg, followUp.SireRegistrationID, "Sire Registration ID");
        add(kSireBarnNameArg, followUp.SireBarnName, "Sire Barn Name");
        rs.Close();
        // Dropped at once, so that a later step of this save that asks the animal for its events
        // finds the breeding.
        if (auto* animal = m_document.GetObjectList().FindByID<CAnimal>(followUp.AnimalID))
            animal->ResetEvents();
    }
}

void CEventRecorder::WriteNew(const CEventRecordRequest& request, SaveState& state) {
    CVantoraObjectList& objects = m_document.GetObjectList();
    // A new reminder gets just its row and its arguments: no protocol, operator, group move,
    // settling or further reminders.
    const bool event = !request.Reminder;
    const bool calvingDryOffAtSave = event && state.calvingDryOffAtSave;
    auto* protocol = event && request.Protocol != ProtocolChoice::None
                         ? objects.FindByID<CProtocolType>(request.ProtocolTypeID)
                         : nullptr;
    const std::string notes = platform::TruncateChars(request.Notes, 50);
    const int operatorID = event ? request.OperatorID : -1;

    WriteFollowUps(request, state);
    for (int animalID : request.AnimalIDs) {
        CAnimal* animal = objects.FindByID<CAnimal>(animalID);
        int protocolID = -1;
        if (protocol) {
            // This comes before the event row because the row stores the enrolment's number. If it
            // fails for the fifth animal, the exception undoes the four before it as well.
            protocolID = request.Protocol == ProtocolChoice::Start
                             ? animal->EnrollInProtocol(protocol, request.Date)
                             : animal->GetOpenProtocolID(protocol);
            // 0: the enrolment could not be read or written, and was reported.
            if (protocolID == 0)
                throw AlreadyReported();
        }
        const int eventID = WriteEventRow(state, animalID, request.EventTypeID, request.Date,
                                          request.Reminder, notes, state.cost, operatorID, -1, protocolID);
        state.animals.push_back(animalID);
        state.eventIDs.push_back(eventID);
        if (event)
            MoveToAutoGroup(state, animalID, request.EventTypeID);
        WriteArguments(request, state, eventID);
        // Settling has to come before the new reminders are written, or they would be pending too
        // and could be settled at once. Without a list of types, the event's own type and date
        // decide what is settled; a list replaces that choice.
        if (event) {
            if (request.NoPendingReminders) {
                // Nothing to settle.
            } else if (request.SettledReminderTypes.empty()) {
                SettleReminders(animalID, request.EventTypeID, request.Date);
            } else {
                SettleRemindersOfTypes(animalID, request.SettledReminderTypes);
            }
            WriteReminders(request, state, animalID, request.RemindersWithoutParent ? -1 : eventID);
            if (calvingDryOffAtSave)
                AddCalvingDryOffReminders(state, animalID, eventID, request.Date);
        }
        animal->ResetEvents();
    }
}

// Serves both edits and conversions. It returns -1 when the row is gone, and the callers then
// write nothing for it. eventTypeID receives the type the row ends up with: the stored one for a
// conversion, the requested one for an edit.
int CEventRecorder::RewriteEventRow(const CEventRecordRequest& request, SaveState& state, int eventID,
                                    bool convert, int& eventTypeID) {
    CEventRS rs(m_document.GetDatabase());
    rs.m_strFilter = FormatText("EventID = %d", eventID);
    rs.Open();
    if (rs.IsEOF())
        return -1;
    const int animalID = rs.m_AnimalID;
    rs.Edit();
    if (convert)
        rs.m_IsFutureEvent = 0;
    else
        rs.m_EventTypeID = request.EventTypeID;
    eventTypeID = rs.m_EventTypeID;
    // The fields are written afresh, and the operator is set to null when none applies, since the
    // row may still hold an earlier one.
    rs.m_EventDate = request.Date;
    rs.m_EventNotes = platform::TruncateChars(request.Notes, 50);
    rs.m_EventCost = platform::Currency::FromDouble(state.cost);
    // A converted reminder has become an event and keeps its technician; a reminder has none.
    if (request.OperatorID != -1 && (convert || !request.Reminder))
        rs.m_OperatorID = request.OperatorID;
    else
        rs.SetFieldNull(&rs.m_OperatorID);
    rs.Update();
    rs.Close();
    state.touched.insert(animalID);
    // Noted only for rows that were found, so the straws and newborns follow what was written and
    // not the list of reminders requested.
    state.animals.push_back(animalID);
    state.eventIDs.push_back(eventID);
    return animalID;
}

// The reminder's row becomes the event and keeps its number, which the reminders written here then
// name as their parent. Unlike WriteNew, this settles no other pending reminders.
void CEventRecorder::WriteConverted(const CEventRecordRequest& request, SaveState& state) {
    for (int reminderID : request.ReminderIDs) {
        int typeID = -1;
        const int animalID = RewriteEventRow(request, state, reminderID, true, typeID);
        if (animalID == -1)
            continue;
        // Uses the type stored in the row, not the one in the request.
        MoveToAutoGroup(state, animalID, typeID);
        WriteArguments(request, state, reminderID);
        WriteReminders(request, state, animalID, reminderID);
        if (request.EventTypeID == kConfirmedPregnant)
            AddCalvingDryOffReminders(state, animalID, reminderID, request.Date);
        if (auto* animal = m_document.GetObjectList().FindByID<CAnimal>(animalID))
            animal->ResetEvents();
    }
}

void CEventRecorder::WriteEdited(const CEventRecordRequest& request, SaveState& state) {
    int typeID = -1;
    const int animalID = RewriteEventRow(request, state, request.EditedEventID, false, typeID);
    if (animalID == -1)
        return;
    // A reminder has not happened yet, so editing one moves no animal.
    if (!request.Reminder)
        MoveToAutoGroup(state, animalID, typeID);
    WriteArguments(request, state, request.EditedEventID);
    if (auto* animal = m_document.GetObjectList().FindByID<CAnimal>(animalID))
        animal->ResetEvents();
}

void CEventRecorder::TakeStraws(SaveState& state) {
    CSemenRS rs(m_document.GetDatabase());
    // Only the first matching item is changed. A barn name that belongs to no semen item takes no
    // straws and is no failure.
    rs.m_strFilter = "BarnName = " + QuoteForSQL(state.sireBarnName, true);
    rs.Open();
    if (rs.IsEOF())
        return;
    // An item without a recorded count is treated as having 0.
    const int straws = rs.m_StrawsAvailable == kNullLong ? 0 : rs.m_StrawsAvailable;
    // One straw for each event written: 10 on record and 4 animals leave 6, while 3 on record and
    // 5 animals leave 0.
    const int taken = static_cast<int>(state.animals.size());
    rs.Edit();
    // A count cannot go below nothing: straws used beyond it were not on record.
    rs.m_StrawsAvailable = std::max(0, straws - taken);
    rs.Update();
    state.semen.insert(rs.m_SemenID);
    rs.Close();
}

void CEventRecorder::MoveToAutoGroup(SaveState& state, int animalID, int eventTypeID) {
    auto* type = m_document.GetObjectList().FindByID<CEventType>(eventTypeID);
    // WriteAutoMoveToGroup returns true for a type without a group, so this case is sorted out
    // first; otherwise the animal would be noted as moved although it stayed where it was.
    if (!type || type->AutoMoveToGroup == -1)
        return;
    if (WriteAutoMoveToGroup(m_document, animalID, eventTypeID))
        state.moved.insert(animalID);
}

// Reads nothing itself: it drops loaded events and worked-out values, so that the next use fetches
// them from the database. It serves after a commit and after a rollback alike.
void CEventRecorder::Reread(const SaveState& state) {
    CVantoraObjectList& objects = m_document.GetObjectList();
    for (int id : state.touched)
        if (auto* animal = objects.FindByID<CAnimal>(id))
            animal->ResetEvents();
    for (int id : state.moved)
        if (auto* animal = objects.FindByID<CAnimal>(id))
            for (const char* name : kGroupValues)
                animal->InvalidatePropertyValue(name);
    for (int id : state.semen)
        if (auto* semen = objects.FindByID<CSemen>(id))
            semen->InvalidatePropertyValue("Straws Available");
    // A sire's statistics count the breedings that name it and the pregnancy checks after them.
    int cursor = -1;
    // Goes through all semen items and not only the one used: an edit can take a breeding away
    // from a sire that this save no longer knows, and a pregnancy check counts for the sire of an
    // earlier breeding.
    for (auto* semen = objects.FindFirstOfKind<CSemen>(cursor); semen;
         semen = objects.FindNextOfKind<CSemen>(cursor))
        for (const char* name : {"Num Inseminations Last 12 Months", "Num Pregnancies Last 12 Months",
                                 "Total Inseminations", "Total Pregnancies"})
            semen->InvalidatePropertyValue(name);
}

bool WriteAutoMoveToGroup(CHerdDocument& document, int animalID, int eventTypeID) {
    CVantoraObjectList& objects = document.GetObjectList();
    auto* type = objects.FindByID<CEventType>(eventTypeID);
    if (!type)
        return false;
    // No group to move to counts as success with nothing to do. False means that the type, the
    // animal or the group is unknown, and nothing was written.
    if (type->AutoMoveToGroup == -1)
        return true;
    auto* animal = objects.FindByID<CAnimal>(animalID);
    if (!animal || !document.FindGroupInfo(type->AutoMoveToGroup))
        return false;
    CGroupMembershipRS rs(document.GetDatabase());
    rs.m_strFilter = "ObjectID = ?";
    rs.m_filterValues = {animalID};
    rs.Open();
    // An existing membership is overwritten instead of a second one being added, so the new group
    // replaces the old.
    if (rs.IsEOF())
        rs.AddNew();
    else
        rs.Edit();
    rs.m_ObjectID = animalID;
    rs.m_GroupID = type->AutoMoveToGroup;
    rs.Update();
    rs.Close();
    // Dropped right away, so that a caller without a recorder, or a later step of the same save,
    // does not see the old group. A save drops them once more in Reread, because a rollback would
    // bring the old group back.
    for (const char* name : kGroupValues)
        animal->InvalidatePropertyValue(name);
    return true;
}
