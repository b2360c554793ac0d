// The derived properties of event types, and growth writes.
#include "model/Animal.h"

#include "database/EventArgQueryRS.h"
#include "database/Globals.h"
#include "database/GrowthRS.h"
#include "database/Messages.h"
#include "database/VTTransactionGuard.h"
#include "model/DerivedAnimalProperty.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdReadPass.h"

namespace {

// How far back an overdue reminder still counts as the next one.
constexpr double kOverdueReminderDays = 365;

// The text that stands for no value differs by type. A type other than the three listed gets empty
// text.
std::string NoValueOfType(int valueType) {
    switch (valueType) {
    case kPropWhole:
        return kNoWhole;
    case kPropDecimal:
        return kNoDecimal;
    case kPropDate:
        return kNoDate;
    default:
        return {};
    }
}

// Invalid dates match nothing, not even each other, so an undated event is not taken for one on
// the start day.
bool SameDay(const platform::DateTime& a, const platform::DateTime& b) {
    return a.IsValid() && b.IsValid() && a.DateOnly() == b.DateOnly();
}

} // namespace

// Returns false for an unknown property or a failed read; the value is then empty and nothing is
// cached. Cases that end in a break, including those that found nothing, reach the caching at the
// end.
bool CAnimal::EvaluateDerivedProperty(std::string_view name, std::string& value,
                                      const platform::DateTime& asOf) {
    value.clear();
    const CDerivedAnimalProperty* derived = m_document->GetDerivedProperties().FindByName(name);
    if (!derived)
        return false;

    // The latest recorded (not reminder) event of the type on or before the as-of date; -1 when none.
    auto lastEventOfType = [&]() {
        // Needs the events loaded, so each case calls LoadEvents before using it.
        for (int i = FindLastEventOnOrBefore(asOf); i >= 0; --i) {
            const CVTEvent& e = *m_events[static_cast<size_t>(i)];
            if (!e.IsFutureEvent && e.EventTypeID == derived->EventTypeID)
                return i;
        }
        return -1;
    };

    switch (derived->Kind) {
    case kCountInLactation:
    case kCountInLifetime: {
        const std::string startText =
            derived->Kind == kCountInLactation ? Value("Fresh Date", asOf) : Value("Birthday", GetToday());
        // Without a start date there is no period to count in, so the result is no value and not
        // zero.
        if (startText == kNoDate) {
            value = kNoWhole;
            break;
        }
        platform::DateTime start;
        if (!ParseDisplayDate(startText, start) || !LoadEvents())
            return false;
        int count = 0;
        const int first = FindFirstEventAfter(start, false);
        for (int i = first; i >= 0 && i < static_cast<int>(m_events.size()); ++i) {
            const CVTEvent& e = *m_events[static_cast<size_t>(i)];
            // Events on the start day are left out whatever their time. Fresh on 1 February, with
            // events of the type on 1 February, 10 February and 3 March, the count as of 1 March
            // is 1.
            if (SameDay(e.EventDate, start))
                continue;
            // An event without a valid date does not end the walk, as it says nothing about the
            // dates that follow.
            if (e.EventDate.IsValid() && e.EventDate > asOf)
                break;
            if (!e.IsFutureEvent && e.EventTypeID == derived->EventTypeID)
                ++count;
        }
        value = std::to_string(count);
        break;
    }
    case kLastEventDate: {
        if (!LoadEvents())
            return false;
        value = kNoDate;
        // When the cut-off applies, the search is skipped and the no-date text stands.
        if (!IsCutOffAfterLastEvent(derived, asOf))
            if (const int i = lastEventOfType(); i >= 0)
                value = FormatDisplayDate(m_events[static_cast<size_t>(i)]->EventDate);
        break;
    }
    case kNextReminderDate: {
        if (!LoadEvents())
            return false;
        value = kNoDate;
        // The search starts before the as-of date, and the earliest reminder found wins. As of 10
        // June, reminders on 3 May and 20 June give 3 May, the overdue one.
        const int first = FindFirstEventAfter(asOf.AddDays(-kOverdueReminderDays), false);
        for (int i = first; i >= 0 && i < static_cast<int>(m_events.size()); ++i) {
            const CVTEvent& e = *m_events[static_cast<size_t>(i)];
            if (e.IsFutureEvent && e.EventTypeID == derived->EventTypeID) {
                value = FormatDisplayDate(e.EventDate);
                break;
            }
        }
        break;
    }
    case kLastArgumentValue:
    case kNextArgumentValue: {
        // The two kinds share this code: the last value comes from recorded events up to the as-of
        // date, the next one from reminders on or after it.
        const bool last = derived->Kind == kLastArgumentValue;
        value = NoValueOfType(derived->ValueType);
        if (last && IsCutOffAfterLastEvent(derived, asOf))
            break;
        // A read pass gives the events with their arguments: the value is found among them, as the
        // herd file would give it.
        if (!m_eventsLoaded)
            CHerdReadPass::Provide(m_document, CHerdReadPass::kEvents, m_id);
        bool inMemory = m_eventsLoaded;
        // One event of the type without its arguments is enough to send the search to the herd
        // file, as its value could be the one wanted.
        for (const auto& e : m_events)
            if (e->EventTypeID == derived->EventTypeID && !e->AreArgsLoaded())
                inMemory = false;
        if (inMemory) {
            auto argumentOf = [&](CVTEvent& e) -> const CEventArg* {
                // The same conditions as in the query below, so both ways must be changed
                // together.
                if (e.EventTypeID != derived->EventTypeID || e.IsFutureEvent != !last ||
                    (last ? !(e.EventDate <= asOf) : !(e.EventDate >= asOf)))
                    return nullptr;
                // An event of the right type that lacks the argument does not end the search. The
                // next one in order is tried, just as the query finds only rows that have the
                // argument.
                for (const auto& arg : e.GetArgList())
                    if (arg->EventTypeArgID == derived->EventTypeArgID)
                        return arg.get();
                return nullptr;
            };
            const int count = static_cast<int>(m_events.size());
            for (int k = 0; k < count; ++k) {
                // With five events, the last value is searched from index 4 down to 0 and the next
                // value from 0 up to 4.
                CVTEvent& e = *m_events[static_cast<size_t>(last ? count - 1 - k : k)];
                if (const CEventArg* arg = argumentOf(e)) {
                    value = arg->ArgValue;
                    break;
                }
            }
            break;
        }
        try {
            CEventArgQueryRS rs(m_document->GetDatabase());
            rs.m_strFilter = "AnID = " + std::to_string(m_id) +
                             " AND EventTypeID = " + std::to_string(derived->EventTypeID) +
                             " AND EventTypeArgID = " + std::to_string(derived->EventTypeArgID) +
                             (last ? " AND EventDate <= '" : " AND EventDate >= '") + asOf.ToDBString() +
                             (last ? "' AND IsFutureEvent = 0" : "' AND IsFutureEvent = 1");
            rs.m_strSort = last ? "EventDate DESC, EventID DESC" : "EventDate, EventID"; // as the event list
            rs.Open();
            // The sort puts the wanted row first, so only that one is read. With no row, the
            // no-value text set earlier stands.
            if (!rs.IsEOF())
                value = rs.m_ArgValue;
            rs.Close();
        } catch (CVTDBException& e) {
            // Not cached: the next request reads again.
            ReportDBException("Error computing derived property", e);
            value.clear();
            return false;
        }
        break;
    }
    case kLastTechnician:
    case kLastNotes: {
        if (!LoadEvents())
            return false;
        value.clear();
        if (IsCutOffAfterLastEvent(derived, asOf))
            break;
        // Only the latest event is consulted. If it has no notes, or no operator (-1), the result
        // is empty and older events are not searched.
        if (const int i = lastEventOfType(); i >= 0) {
            const CVTEvent& e = *m_events[static_cast<size_t>(i)];
            if (derived->Kind == kLastNotes)
                value = e.EventNotes;
            else if (e.OperatorID != -1)
                value = m_document->GetOperatorName(e.OperatorID);
        }
        break;
    }
    default:
        return false;
    }
    // Stored under the name in the definition, not the text the caller passed in.
    CachePropertyValue(derived->Name, value);
    return true;
}

// Replaces the day's growth row with this measurement. The caller's pointer is emptied only on
// success; after a failure the caller still owns the measurement.
bool CAnimal::AddMeasurement(std::unique_ptr<CMeasurement>&& measurement, const char* failureContext) {
    if (!measurement)
        return false;
    CVTDatabase* db = m_document->GetDatabase();
    // The day's row is replaced as a whole: a failure leaves the old row in place.
    const platform::DateTime dayStart = measurement->Date.DateOnly();
    // The range covers the day to its last second, so rows with any time of that day are matched
    // by the delete.
    const platform::DateTime dayEnd(dayStart.GetYear(), dayStart.GetMonth(), dayStart.GetDay(), 23, 59, 59);
    try {
        // The delete and the insert share one transaction, so the old row is not lost if adding
        // the new one fails.
        CVTTransactionGuard guard(*db);
        // One row per animal and day: rows an import may have added beside it go too.
        db->ExecuteSQL("DELETE FROM Growth WHERE AnimalID = " + std::to_string(m_id) + " AND Date >= '" +
                       dayStart.ToDBString() + "' AND Date <= '" + dayEnd.ToDBString() + "'");
        CGrowthRS rs(db);
        // A condition that no row meets opens the recordset empty, since it is only used to add a
        // row.
        rs.m_strFilter = "1 = 0";
        rs.Open();
        rs.AddNew();
        rs.m_AnimalID = m_id;
        rs.m_Date = measurement->Date;
        auto store = [&](double measured, double& member) {
            // A negative number means not measured and is written as null; zero is kept as a real
            // value.
            if (measured >= 0)
                member = measured;
            else
                rs.SetFieldNull(&member);
        };
        store(measurement->BCS, rs.m_BCS);
        store(measurement->Height, rs.m_Height);
        store(measurement->Weight, rs.m_Weight);
        rs.Update();
        rs.Close();
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException(failureContext, e);
        return false;
    }
    // Reached only after the commit. Clearing the flag marks the measurements as not loaded, and
    // dropping the date-dependent values keeps results worked out from the old row from being
    // served.
    m_measurementsLoaded = false;
    measurement.reset();
    InvalidateDateDependentValues();
    return true;
}
