/*
 * Writes animals and events received from the companion into the herd database and into the
 * objects held in memory, one record per call. An animal is checked first, then written with its
 * group membership in one transaction, and joins the objects in memory after the commit. An event
 * is turned into a request for the event recorder, which does the saving; the end date of a
 * completed protocol is written here afterwards. Results go out two ways: through the message sink
 * to the caller, and through WriteLogEntry into the ErrorLog table.
 */
#include "online/SynchDownloads.h"

#include "database/AnimalRS.h"
#include "database/ErrorLogRS.h"
#include "database/EventRS.h"
#include "database/Globals.h"
#include "database/GroupMembershipRS.h"
#include "database/Messages.h"
#include "database/ProtocolRS.h"
#include "database/VTDBException.h"
#include "database/VTTransactionGuard.h"
#include "document/VantoraDoc.h"
#include "events/EventAnswerer.h"
#include "events/EventRecorder.h"
#include "events/ProtocolType.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/VantoraObject.h"
#include "platform/core/Text.h"
#include "reports/Query.h"

#include <cmath>

using platform::DateTime;

namespace {

constexpr int kHowAcquiredBorn = 2;

// Downloaded events are recorded as the companion user entered them: an animal the herd's rules
// find not eligible is recorded all the same (the warning is shown by the caller), no breeding is
// asked for, and newborns come as downloaded animals of their own.
class CDownloadAnswers : public CDecidedEventAnswers {
public:
    CDownloadAnswers() { recordAnyway = platform::IDYES; }
};

std::string EventTypeName(CEventType* type) {
    return type->GetPropertyValue("Event Name", GetToday());
}

} // namespace

// The document is held by reference and has to outlive this object. The sink is called without a
// test, so an empty std::function would throw at the first message.
CSynchDownloads::CSynchDownloads(CVantoraDoc& document, MessageSink addMessage)
    : m_document(document), m_addMessage(std::move(addMessage)) {}

// The catch block takes database errors, so callers can log in the middle of their own work
// without handling a failure. Exceptions of other types still pass through.
void CSynchDownloads::WriteLogEntry(int animalID, int severity, const std::string& text) {
    try {
        CVTDatabase* db = m_document.GetDatabase();
        CVTTransactionGuard guard(*db);
        // MAX over an empty table still yields one row, holding a null, so the null test is needed
        // besides the end test. With a largest EntryID of 41 the new row gets 42; with no rows it
        // gets 1.
        int next = 1;
        {
            CVTRecordSet largest(db);
            largest.Open("SELECT MAX(EntryID) AS Largest FROM ErrorLog");
            if (!largest.IsEOF() && !largest.IsColumnNull("Largest"))
                next = largest.GetLongValue("Largest") + 1;
        }
        CErrorLogRS rs(db);
        rs.m_strFilter = "1 = 0";
        rs.Open();
        rs.AddNew();
        rs.m_EntryID = next;
        rs.m_Source = "VTASynch";
        rs.m_Severity = severity;
        const DateTime now = DateTime::Now();
        rs.m_EntryDate.SetDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(),
                                   now.GetMinute(), now.GetSecond());
        // The animal's ID leads the text: animal 17 with "Animal 'Bella' added" gives "17:Animal
        // 'Bella' added". The cut comes last, so the prefix counts towards the 255 characters and
        // a long text loses its end.
        rs.m_Message = platform::TruncateChars(FormatText("%d:%s", animalID, text.c_str()), 255);
        rs.Update();
        rs.Close();
        guard.Commit();
    } catch (CVTDBException&) {
        // The log is a record of the run, not part of it: an entry that cannot be written is lost.
    }
}

// Animals with an exit date do not count, so a name is free again once its holder has left the
// herd. Database errors are left to the caller.
bool CSynchDownloads::BarnNameInUse(const std::string& name) {
    CAnimalRS rs(m_document.GetDatabase());
    rs.m_strFilter = "BarnName = " + QuoteForSQL(name) + " AND ExitDate IS NULL";
    rs.Open();
    return !rs.IsEOF();
}

// With Bella taken, the loop tries Bella_X, Bella_X2, Bella_X3 and so on, and ends at the first
// free name. The test reads the database, so a second Bella in the same download meets the first
// one already written and becomes Bella_X.
std::string CSynchDownloads::UnusedBarnName(const std::string& name) {
    if (!BarnNameInUse(name))
        return name;
    // Checked again each time, so two clashes never give the herd one name twice.
    for (int n = 1;; ++n) {
        const std::string candidate = name + "_X" + (n == 1 ? std::string() : std::to_string(n));
        if (!BarnNameInUse(candidate))
            return candidate;
    }
}

// A missing gender, a failed dam lookup, an empty breed list or a missing group turns the animal
// down with -1 before anything is written. An unknown dam does not: the animal is added with a
// warning.
int CSynchDownloads::AddDownloadedAnimal(const CVTUbiqoSynch::CDownloadedAnimal& received) {
    CVantoraObjectList& objects = m_document.GetObjectList();
    const DateTime today = GetToday();

    // The sex is the gender's first letter; without one the animal would be stored with no sex.
    const std::string sex = platform::TruncateChars(platform::Trim(received.Gender), 1);
    if (sex.empty()) {
        m_addMessage(Error, FormatTranslated("New born animal %s was not added: its gender is missing.",
                                             received.BarnName.c_str()));
        return -1;
    }

    // -1 means no dam was found and is then stored as DamID. Animals with an exit date are left
    // out, so a dam that has left the herd counts as not found.
    int damID = -1;
    try {
        CAnimalRS rs(m_document.GetDatabase());
        rs.m_strFilter = "BarnName = " + QuoteForSQL(received.DamBarnName) + " AND ExitDate IS NULL";
        rs.Open();
        if (!rs.IsEOF())
            damID = rs.m_AnimalID;
    } catch (CVTDBException& e) {
        m_addMessage(Error, FormatTranslated("Unable to lookup dam for new animal to DB: %s", e.what()));
        return -1;
    }

    int sireID = -1, breedID = -1;
    std::string otherSireID, otherDamID;
    CAnimal* dam = damID == -1 ? nullptr : objects.FindByID<CAnimal>(damID);
    if (dam) {
        // The sire is asked for as of the birthday and not as of today, since the dam may have
        // been bred again after the birth. When the answer is kNoWhole, SireID stays -1 and the
        // sire's name is kept as text.
        const std::string sire = dam->GetPropertyValue("Last Bred To ID", received.Birthday);
        if (sire != kNoWhole)
            sireID = ReadLeadingInteger(sire);
        else
            otherSireID = dam->GetPropertyValue("Last Bred To", received.Birthday);
        breedID = ReadLeadingInteger(dam->GetPropertyValue("Breed ID", today));
    } else {
        // Without a dam object there is no breed to take over: the received name is kept as text
        // and the first breed in the document's list is used. front() needs a list that is not
        // empty, hence the test.
        otherDamID = received.DamBarnName;
        if (m_document.GetBreeds().empty()) {
            m_addMessage(Error, Translate("No breeds found in database!"));
            return -1;
        }
        breedID = m_document.GetBreeds().front()->BreedID;
    }

    // An animal that cannot join the animals group would not be seen until the herd is opened
    // again: it is not written at all.
    const CGroupInfo* group = nullptr;
    for (const auto& g : m_document.GetGroups())
        if (g->ParentGroupID == -1 && g->GroupTypeID == 1) {
            group = g.get();
            break;
        }
    if (!group) {
        m_addMessage(Error, "Unable to find top-level Animal group.");
        return -1;
    }
    if (!dam)
        m_addMessage(Warning, FormatTranslated("Dam %s not found", received.DamBarnName.c_str()));

    CVTDatabase* db = m_document.GetDatabase();
    int animalID = -1;
    std::string name;
    try {
        // The free name, the next AnimalID and both rows share one guard, so a failure on the
        // membership row also undoes the animal row.
        CVTTransactionGuard guard(*db);
        name = UnusedBarnName(received.BarnName);
        if (name != received.BarnName)
            m_addMessage(Warning,
                         FormatTranslated("New born animal %s: Name is already in use. Renamed to %s",
                                          received.BarnName.c_str(), name.c_str()));
        {
            CVTRecordSet largest(db);
            largest.Open("SELECT MAX(AnimalID) AS Largest FROM Animal");
            animalID =
                largest.IsEOF() || largest.IsColumnNull("Largest") ? 1 : largest.GetLongValue("Largest") + 1;
        }
        CAnimalRS rs(db);
        rs.m_strFilter = "1 = 0";
        rs.Open();
        rs.AddNew();
        rs.m_AnimalID = animalID;
        rs.m_BarnName = name;
        rs.m_Tag = std::string();
        rs.m_Birthday = received.Birthday;
        rs.m_BreedID = breedID;
        rs.m_SireID = sireID;
        rs.m_DamID = damID;
        rs.m_DateAcquired = received.Birthday;
        rs.m_HowAcquired = kHowAcquiredBorn;
        rs.m_Sex = sex;
        rs.m_OtherDamID = otherDamID;
        rs.m_OtherSireID = otherSireID;
        rs.m_PurposeCode = received.Purpose;
        rs.Update();
        rs.Close();

        CGroupMembershipRS membership(db);
        membership.m_strFilter = "1 = 0";
        membership.Open();
        membership.AddNew();
        membership.m_GroupID = group->GroupID;
        membership.m_ObjectID = animalID;
        membership.Update();
        membership.Close();
        WriteLogEntry(animalID, 1, FormatTranslated("Animal '%s' added", name.c_str()));
        guard.Commit();
    } catch (CVTDBException& e) {
        m_addMessage(Error, FormatTranslated("Unable to add new animal to DB: %s", e.what()));
        return -1;
    }
    // Memory follows the file: the object is added after the commit, so a failed write leaves no
    // animal in the list that the database lacks. Later events find the new animal through this
    // object.
    objects.AddObject(std::make_unique<CAnimal>(animalID, &m_document));
    m_document.AddObjectToGroup(animalID, group->GroupID);
    m_addMessage(Information, FormatTranslated("New animal '%s' has been added to the herd database and is a "
                                               "member of the top-level Animals group.",
                                               name.c_str()));
    return animalID;
}

// An unknown animal or event type ends the call with -1, while failed eligibility gives a warning
// and the work goes on. Once the event is saved its ID is returned, even if the protocol's end
// date then cannot be written.
int CSynchDownloads::AddDownloadedEvent(const CVTUbiqoSynch::CDownloadedEvent& received) {
    CVantoraObjectList& objects = m_document.GetObjectList();
    CAnimal* animal = objects.FindByID<CAnimal>(received.AnimalID);
    if (!animal) {
        m_addMessage(Error,
                     FormatTranslated("Animal with ID %ld not found.", static_cast<long>(received.AnimalID)));
        return -1;
    }
    auto* type = objects.FindByID<CEventType>(received.EventTypeID);
    if (!type) {
        m_addMessage(Error, FormatTranslated("The event type with ID %ld was not found.",
                                             static_cast<long>(received.EventTypeID)));
        return -1;
    }
    const DateTime date = received.EventDate.DateOnly();
    const std::string barnName = animal->GetPropertyValue("Barn Name", GetToday());
    const int animalID = received.AnimalID;

    std::string reason;
    if (!animal->CheckEventEligibility(received.EventTypeID, date, reason))
        m_addMessage(Warning, barnName + ": " + reason);

    CEventRecordRequest request;
    request.Mode = EventRecordMode::New;
    request.AnimalIDs = {animalID};
    request.FromOutside = true;
    request.EventTypeID = received.EventTypeID;
    request.Date = date;
    request.Cost = type->EventCost.IsNull() ? std::string() : type->EventCost.ToString();
    request.Notes = received.EventNotes;
    // Items the event type does not have are dropped.
    std::string items;
    // Received items are matched to the type's own by EventTypeArgID. A match goes into the
    // request and also, as prompt and value, into the text used for the log entry.
    for (const auto& arg : received.Args)
        for (int i = 0; i < type->GetArgCount(); ++i) {
            const CEventTypeArg* typeArg = type->GetArg(i);
            if (!typeArg || typeArg->EventTypeArgID != arg->EventTypeArgID)
                continue;
            request.Arguments[arg->EventTypeArgID] = arg->ArgValue;
            if (!items.empty())
                items += ", ";
            items += typeArg->ArgPrompt + " = " + arg->ArgValue;
            break;
        }

    // A protocol that begins with the event is started; else one the animal follows is continued.
    CProtocolType* protocol = nullptr;
    {
        // Continuing is considered just when no protocol starts with the event. The front entry of
        // the list is taken, provided the object list knows its ID. The pointer and
        // request.Protocol are set together; the code after the save relies on that when it reads
        // the protocol's name.
        std::vector<CProtocolType*> starting;
        animal->GetProtocolsStartingWithEvent(received.EventTypeID, starting);
        if (!starting.empty()) {
            if (objects.FindByID<CProtocolType>(starting.front()->GetID())) {
                protocol = starting.front();
                request.Protocol = ProtocolChoice::Start;
            }
        } else {
            std::vector<CProtocolType*> enrolled;
            animal->GetEnrolledProtocolsWithEvent(received.EventTypeID, enrolled);
            if (!enrolled.empty() && objects.FindByID<CProtocolType>(enrolled.front()->GetID())) {
                protocol = enrolled.front();
                request.Protocol = ProtocolChoice::Continue;
            }
        }
        if (protocol)
            request.ProtocolTypeID = protocol->GetID();
    }

    CDownloadAnswers answers;
    CEventRecorder recorder(m_document, answers);
    // The proposal is made from the request alone, so the date, items and protocol have to be in
    // it by now. Its rows are then saved unchanged.
    const CReminderProposal proposal = recorder.ProposeReminders(request);
    request.Reminders = proposal.Rows;
    // Worked out before the save but reported after it, so an event that could not be recorded
    // brings no warning about missing calving dates.
    bool noBreeding = false;
    if (received.EventTypeID == kConfirmedPregnant)
        noBreeding = !recorder.ComputeCalvingDryOffDates(animalID, date).has_value();

    const CEventRecordResult result = recorder.Save(request);
    // A save without an event ID counts as failed too, since front() below needs one. The reason
    // shown is the text of the messages gathered in answers, joined by spaces.
    if (!result.Saved || result.EventIDs.empty()) {
        std::string why;
        for (const std::string& message : answers.messages)
            why += (why.empty() ? "" : " ") + message;
        m_addMessage(Error, FormatTranslated("Unable to create new event information in database: %s",
                                             (barnName + ": " + why).c_str()));
        return -1;
    }
    const int eventID = result.EventIDs.front();

    if (request.Protocol != ProtocolChoice::None) {
        const std::string text = FormatTranslated(request.Protocol == ProtocolChoice::Start
                                                      ? "Protocol '%s' has been started for animal '%s'."
                                                      : "Protocol '%s' has been continued for animal '%s'.",
                                                  protocol->GetName().c_str(), barnName.c_str());
        m_addMessage(Information, text);
        WriteLogEntry(animalID, 1, text);
    }

    const std::string added =
        FormatTranslated("Event '%s' added for animal '%s'.", EventTypeName(type).c_str(), barnName.c_str());
    m_addMessage(Information, added);
    // The items go into the log and not into the message: two of them add an ending such as
    // "(Weight = 80, Ease = 1)".
    WriteLogEntry(animalID, 1, items.empty() ? added : added + " (" + items + ")");

    if (noBreeding) {
        const std::string text =
            FormatTranslated("No appropriate breeding event was found for %s, so no calving "
                             "or dry-off reminders will be generated.",
                             barnName.c_str());
        m_addMessage(Warning, text);
        WriteLogEntry(animalID, 2, text);
    }

    // The reminders the recording added, as they stand in the file.
    try {
        // Reminders are the future events whose parent is the new event. One whose type is neither
        // calving nor dry-off, nor known to the object list, is passed over without a message.
        CEventRS rs(m_document.GetDatabase());
        rs.m_strFilter = FormatText("ParentEventID = %d AND IsFutureEvent = 1", eventID);
        rs.m_strSort = "EventID";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            std::string text;
            if (rs.m_EventTypeID == kCalving)
                text = FormatTranslated("Calving reminder added for animal '%s'.", barnName.c_str());
            else if (rs.m_EventTypeID == kDryOff)
                text = FormatTranslated("Dry-off reminder added for animal '%s'.", barnName.c_str());
            else if (auto* reminderType = objects.FindByID<CEventType>(rs.m_EventTypeID))
                text = FormatTranslated("Reminder '%s' added for animal '%s'.",
                                        EventTypeName(reminderType).c_str(), barnName.c_str());
            else
                continue;
            m_addMessage(Information, text);
            WriteLogEntry(animalID, 1, text);
        }
    } catch (CVTDBException&) {
        // Only the report of the reminders is missing; they are in the file.
    }

    // A protocol that was just started is not tested here. For a continued one that is now
    // complete, the event's date becomes the end date. ResetEvents is called even when that write
    // fails.
    if (request.Protocol == ProtocolChoice::Continue && animal->IsProtocolComplete(protocol)) {
        try {
            CVTTransactionGuard guard(*m_document.GetDatabase());
            CProtocolRS rs(m_document.GetDatabase());
            rs.m_strFilter = FormatText("ProtocolID = %d", animal->GetOpenProtocolID(protocol));
            rs.Open();
            if (!rs.IsEOF()) {
                rs.Edit();
                rs.m_EndDate = date;
                rs.Update();
            }
            rs.Close();
            guard.Commit();
            const std::string text = FormatTranslated("Protocol '%s' is complete for animal '%s'.",
                                                      protocol->GetName().c_str(), barnName.c_str());
            m_addMessage(Information, text);
            WriteLogEntry(animalID, 1, text);
        } catch (CVTDBException& e) {
            m_addMessage(
                Error, FormatTranslated("Unable to create new event information in database: %s", e.what()));
        }
        animal->ResetEvents();
    }
    return eventID;
}
