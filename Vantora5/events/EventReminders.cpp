// Reminders: the ones an entry proposes, the calving and dry-off dates of a confirmed pregnancy, the
// breedings it asks for, and the pending reminders an event settles.
#include "database/EventArgRS.h"
#include "database/EventRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "events/EventRecorder.h"
#include "events/ProtocolType.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"

#include <algorithm>
#include <cmath>

using platform::DateTime;

namespace {

// The result is an empty string when the type is not in the object list, so callers that build
// grid rows check the type first. The name is read as of today, not as of the entry's date.
std::string EventName(CHerdDocument& document, int eventTypeID) {
    auto* type = document.GetObjectList().FindByID<CEventType>(eventTypeID);
    return type ? type->GetPropertyValue("Event Name", GetToday()) : std::string();
}

const CBreedingFollowUp* PendingBreeding(const CEventRecordRequest& request, int animalID) {
    // The first matching entry wins. A negative DaysAgo does not count as a breeding, so such an
    // animal is treated as having none pending.
    for (const CBreedingFollowUp& f : request.FollowUps)
        if (f.AnimalID == animalID && f.DaysAgo >= 0)
            return &f;
    return nullptr;
}

// The dates from the latest breeding or embryo transfer on or before the date, or from a pending
// breeding when that is later. A breeding on the event date itself counts, so that the same data
// gives the same reminders however many animals are recorded together. Throws CVTDBException.
std::optional<CCalvingDryOffDates> ReadCalvingDryOffDates(CHerdDocument& document, int animalID,
                                                          const DateTime& date,
                                                          const CBreedingFollowUp* pending) {
    // The base date stays invalid until a breeding or transfer is found, and that invalid state is
    // what later produces the empty result.
    DateTime base;
    bool transfer = false;
    {
        CEventRS rs(document.GetDatabase());
        rs.m_strFilter =
            FormatText("(EventTypeID = %d OR EventTypeID = %d) AND AnimalID = %d AND IsFutureEvent = 0 "
                       "AND EventDate <= '%s'",
                       kBreeding, kEmbryoTransfer, animalID, date.ToDBString().c_str());
        // Newest first, with the higher EventID deciding between rows of the same date, so reading
        // only the first row is enough.
        rs.m_strSort = "EventDate DESC, EventID DESC";
        rs.Open();
        if (!rs.IsEOF()) {
            base = rs.m_EventDate.DateOnly();
            transfer = rs.m_EventTypeID == kEmbryoTransfer;
        }
    }
    if (pending && pending->DaysAgo >= 0) {
        // DaysAgo counts back from the event date: 40 days before 30 June is 21 May.
        const DateTime bred = date.DateOnly().AddDays(-pending->DaysAgo);
        // The comparison uses the transfer's actual date, before its 7 days are taken off. A
        // transfer on 10 March therefore beats a pending breeding on 8 March, although its base
        // then becomes 3 March. On equal dates the recorded row is kept.
        if (!base.IsValid() || base < bred) {
            base = bred;
            transfer = false;
        }
    }
    if (!base.IsValid())
        return std::nullopt;
    if (transfer)
        base = base.AddDays(-7);
    const CHerdSettings& settings = document.GetHerdSettings();
    CCalvingDryOffDates dates;
    dates.Calving = base.AddDays(settings.GestationDuration);
    // Dry-off is counted back from calving, not forward from the breeding. With a gestation of 280
    // days and a dry time of 60, a base 100 days before the event gives calving 180 days after it
    // and dry-off 120 days after it.
    dates.DryOff = dates.Calving.AddDays(-settings.PreferredDryTime);
    return dates;
}

} // namespace

CReminderProposal CEventRecorder::ProposeReminders(const CEventRecordRequest& request) {
    CReminderProposal proposal;
    CVantoraObjectList& objects = m_document.GetObjectList();
    auto* type = objects.FindByID<CEventType>(request.EventTypeID);
    if (!type)
        return proposal;
    // Without a valid date the expected events and protocol steps are still proposed, but their
    // rows carry an invalid date.
    const DateTime date = request.Date.IsValid() ? request.Date.DateOnly() : DateTime();
    auto later = [&](int days) { return date.IsValid() ? date.AddDays(days) : DateTime(); };

    for (int i = 0; i < type->GetExpectedEventCount(); ++i) {
        const CExpectedEventType* expected = type->GetExpectedEvent(i);
        if (objects.FindByID<CEventType>(expected->EventTypeID))
            proposal.Rows.push_back(
                {EventName(m_document, expected->EventTypeID), later(expected->Days), false});
    }

    if (request.EventTypeID == kConfirmedPregnant) {
        // Dates can be shown only when they belong to one animal. Several animals, or the edit and
        // convert modes, take the other branch and leave the work to the save. A single animal
        // without a usable breeding gets no rows, and the flag stays false.
        if (request.Mode == EventRecordMode::New && request.AnimalIDs.size() == 1) {
            const int animalID = request.AnimalIDs.front();
            auto* animal = objects.FindByID<CAnimal>(animalID);
            if (animal && date.IsValid())
                if (const auto dates =
                        ComputeCalvingDryOffDates(animalID, date, PendingBreeding(request, animalID))) {
                    if (objects.FindByID<CEventType>(kCalving))
                        proposal.Rows.push_back({EventName(m_document, kCalving), dates->Calving, false});
                    // Dry-off is proposed only for an animal whose lactation status on the event
                    // date is Fresh; the save applies the same condition.
                    if (objects.FindByID<CEventType>(kDryOff) &&
                        animal->GetPropertyValue("Lactation Status", date) == Translate("Fresh"))
                        proposal.Rows.push_back({EventName(m_document, kDryOff), dates->DryOff, false});
                }
        } else {
            proposal.CalvingDryOffAtSave = true;
        }
    }

    if (request.Protocol == ProtocolChoice::Start)
        if (auto* protocol = objects.FindByID<CProtocolType>(request.ProtocolTypeID))
            for (int i = 1; i < protocol->GetStepCount(); ++i) {
                // Counting starts at 1 because the first step is not a later one. AtDay is added
                // to the entry's date: a step at day 7 of an entry dated 1 May falls on 8 May.
                const CProtocolEventDef* step = protocol->GetStep(i);
                if (objects.FindByID<CEventType>(step->EventTypeID))
                    proposal.Rows.push_back(
                        {EventName(m_document, step->EventTypeID), later(step->AtDay), true});
            }
    return proposal;
}

std::vector<int> CEventRecorder::AnimalsNeedingBreeding(const CEventRecordRequest& request) {
    std::vector<int> ids;
    if (request.EventTypeID != kConfirmedPregnant || request.Mode != EventRecordMode::New ||
        request.Reminder || !request.Date.IsValid())
        return ids;
    for (int id : request.AnimalIDs) {
        auto* animal = m_document.GetObjectList().FindByID<CAnimal>(id);
        if (!animal || PendingBreeding(request, id))
            continue;
        const unsigned status = animal->GetStatus(request.Date.DateOnly());
        // Either status bit is enough to leave the animal out of the question.
        if (!(status & (kStatusBred | kStatusETRecip)))
            ids.push_back(id);
    }
    return ids;
}

bool CEventRecorder::AskBreedingFollowUp(CEventRecordRequest& request) {
    const std::vector<int> ids = AnimalsNeedingBreeding(request);
    if (ids.empty())
        return false;
    std::vector<CBreedingFollowUp> answers;
    if (!m_answerer.AskMissingBreedings(ids, answers))
        return false;
    // Answers are matched to animals by position, and the AnimalID is set here from the list that
    // was asked about. If fewer answers come back, the remaining animals keep what the request
    // already held.
    for (size_t i = 0; i < answers.size() && i < ids.size(); ++i) {
        CBreedingFollowUp answer = answers[i];
        answer.AnimalID = ids[i];
        // Replacing the earlier entry, such as one with a negative DaysAgo, keeps a single
        // follow-up per animal when the question is asked again.
        std::erase_if(request.FollowUps,
                      [&](const CBreedingFollowUp& f) { return f.AnimalID == answer.AnimalID; });
        request.FollowUps.push_back(answer);
    }
    return true;
}

std::optional<CCalvingDryOffDates>
CEventRecorder::ComputeCalvingDryOffDates(int animalID, const DateTime& date,
                                          const CBreedingFollowUp* pending) {
    try {
        // The exception is handled here for callers outside a save. AddCalvingDryOffReminders
        // calls the reading function directly instead, so that a failure reaches the save.
        return ReadCalvingDryOffDates(m_document, animalID, date, pending);
    } catch (CVTDBException& e) {
        ReportDBException("Unable to compute calving and/or dry-off reminders", e);
        return std::nullopt;
    }
}

void CEventRecorder::AddCalvingDryOffReminders(SaveState& state, int animalID, int parentEventID,
                                               const DateTime& date) {
    // A failure here ends the save, reported as these reminders' own: they belong to it.
    const char* phase = state.phase;
    state.phase = "Unable to add calving and/or dry-off reminders";
    // No pending breeding is passed, so only rows already in the Event table count. Follow-up
    // breedings must be written before this call.
    const auto dates = ReadCalvingDryOffDates(m_document, animalID, date, nullptr);
    if (!dates) {
        // A missing breeding does not fail the save; the message is queued until after the commit.
        state.messages.push_back(
            Translate("No appropriate breeding event was found for this animal, so no calving "
                      "or dry-off reminders will be generated."));
    } else {
        WriteEventRow(state, animalID, kCalving, dates->Calving, true, std::string(), std::nan(""), -1,
                      parentEventID, -1);
        auto* animal = m_document.GetObjectList().FindByID<CAnimal>(animalID);
        if (animal && animal->GetPropertyValue("Lactation Status", date) == Translate("Fresh"))
            WriteEventRow(state, animalID, kDryOff, dates->DryOff, true, std::string(), std::nan(""), -1,
                          parentEventID, -1);
    }
    // This is reached only on success. After an exception the phase still names these reminders,
    // which is what the error report needs.
    state.phase = phase;
}

void CEventRecorder::SettleReminders(int animalID, int eventTypeID, const DateTime& date) {
    CVTDatabase* db = m_document.GetDatabase();
    // The range test relies on the numeric order of the event type constants, so renumbering them
    // changes which events clear calving and dry-off reminders.
    const bool reproductive =
        (eventTypeID >= kHeat && eventTypeID <= kNegativePregnancy) || eventTypeID == kAbortionNewLactation;
    if (reproductive)
        db->ExecuteSQL(FormatText("DELETE FROM Event WHERE AnimalID = ? AND EventTypeID IN (%d,%d) AND "
                                  "IsFutureEvent = 1",
                                  kCalving, kDryOff),
                       {animalID});

    auto* type = m_document.GetObjectList().FindByID<CEventType>(eventTypeID);
    // Zero, an unknown type or a value below -1 settles nothing more; -1 settles matching
    // reminders of whatever date; a positive value limits them to that many days either side of
    // the event.
    const int within = type ? type->DeleteRemindersWithin : 0;
    if (within == 0 || within < -1)
        return;
    std::string filter;
    // A heat or breeding also clears the later reminders of the cycle, while other types clear
    // only reminders of their own type.
    if (eventTypeID == kHeat || eventTypeID == kBreeding)
        filter =
            FormatText("(EventTypeID = %d OR EventTypeID = %d OR EventTypeID = %d OR EventTypeID = %d OR "
                       "EventTypeID = %d)",
                       kBreeding, kHeat, kConfirmedPregnant, kCalving, kDryOff);
    else
        filter = FormatText("EventTypeID = %d", eventTypeID);
    filter += " AND IsFutureEvent = 1";
    VTSqlValues values;
    if (within > 0) {
        // Both ends are included: with 3 days and an event on 10 May, reminders from 7 to 13 May
        // match.
        filter += " AND EventDate >= ? AND EventDate <= ?";
        values.emplace_back(date.AddDays(-within).ToDBString());
        values.emplace_back(date.AddDays(within).ToDBString());
    }
    filter += " AND AnimalID = ?";
    // Values are bound by position, so the animal must come after the two window dates, as its
    // mark does in the filter.
    values.push_back(animalID);

    std::vector<int> settled;
    {
        // The identifiers are collected first, so the recordset is closed before its rows are
        // deleted.
        CEventRS rs(db);
        rs.m_strFilter = filter;
        rs.m_filterValues = values;
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
            settled.push_back(rs.m_EventID);
    }
    for (int id : settled) {
        db->ExecuteSQL("DELETE FROM EventArg WHERE EventID = ?", {id});
        db->ExecuteSQL("DELETE FROM Event WHERE EventID = ?", {id});
    }
}

// Unlike SettleReminders, this ignores dates and the type's DeleteRemindersWithin: every pending
// reminder of the listed types goes. An empty list does nothing.
void CEventRecorder::SettleRemindersOfTypes(int animalID, const std::vector<int>& eventTypeIDs) {
    CVTDatabase* db = m_document.GetDatabase();
    for (int type : eventTypeIDs) {
        const std::string filter =
            FormatText("AnimalID = %d AND EventTypeID = %d AND IsFutureEvent = 1", animalID, type);
        // The arguments must go first, because the subquery finds them through the Event rows that
        // the next statement deletes.
        db->ExecuteSQL("DELETE FROM EventArg WHERE EventID IN (SELECT EventID FROM Event WHERE " + filter +
                       ")");
        db->ExecuteSQL("DELETE FROM Event WHERE " + filter);
    }
}
