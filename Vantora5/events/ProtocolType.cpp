/*
 * Keeps protocol designs in step with the database and works out how far each enrolled animal has
 * come. LoadAll creates the designs and has each one Load its steps; Save replaces the stored
 * steps with those in memory. LoadEnrolments lays the recorded events over the steps in memory, so
 * the design must be loaded first. GetProtocolStepStatus then judges each resulting item against a
 * given day.
 */
#include "events/ProtocolType.h"

#include "database/EventRS.h"
#include "database/Messages.h"
#include "database/ProtocolRS.h"
#include "database/ProtocolTypeEventTypeRS.h"
#include "database/ProtocolTypeRS.h"
#include "database/VTTransactionGuard.h"
#include "model/HerdDocument.h"

// The design owns the step. The pointer stays good when more steps are added, because only the
// owning pointers move, but it dies with the step.
CProtocolEventDef* CProtocolType::AddStep(int eventTypeID, int atDay) {
    auto step = std::make_unique<CProtocolEventDef>();
    step->EventTypeID = eventTypeID;
    step->AtDay = atDay;
    Steps.push_back(std::move(step));
    return Steps.back().get();
}

void CProtocolType::RemoveStepsOfType(int eventTypeID) {
    std::erase_if(Steps, [eventTypeID](const auto& step) { return step->EventTypeID == eventTypeID; });
}

bool CProtocolType::Load() {
    // Set only after a complete load. A failed attempt can leave some steps behind, so the next
    // call clears them and reads everything again.
    if (m_loaded)
        return true;
    RemoveAllSteps();
    CVTDatabase* db = m_document->GetDatabase();
    const std::string filter = "ProtocolTypeID = " + std::to_string(m_id);
    try {
        {
            CProtocolTypeRS rs(db);
            rs.m_strFilter = filter;
            rs.Open();
            // Without a stored row the name already in memory is kept.
            if (!rs.IsEOF())
                Name = rs.m_Description;
        }
        CProtocolTypeEventTypeRS rs(db);
        rs.m_strFilter = filter;
        // Steps of the same day keep the order they were written in.
        rs.m_strSort = "AtDay, ROWID";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
            AddStep(rs.m_EventTypeID, rs.m_AtDay);
    } catch (CVTDBException& e) {
        ReportDBException("Unable to load protocol design from database", e);
        return false;
    }
    m_loaded = true;
    return true;
}

bool CProtocolType::Save() {
    CVTDatabase* db = m_document->GetDatabase();
    const std::string filter = "ProtocolTypeID = " + std::to_string(m_id);
    try {
        CVTTransactionGuard guard(*db);
        // The stored steps are not compared but deleted and written anew. The guard makes this
        // safe to interrupt: after a failure the old steps are still in the table.
        db->ExecuteSQL("DELETE FROM ProtocolTypeEventType WHERE " + filter);
        {
            CProtocolTypeRS rs(db);
            rs.m_strFilter = filter;
            rs.Open();
            // The design row is added on the first save and edited on later ones.
            if (rs.IsEOF()) {
                rs.AddNew();
                rs.m_ProtocolTypeID = m_id;
            } else {
                rs.Edit();
            }
            rs.m_Description = Name;
            rs.Update();
        }
        CProtocolTypeEventTypeRS rs(db);
        rs.m_strFilter = "1 = 0";
        rs.Open();
        // Written in list order, which Load relies on to keep steps of the same day in sequence.
        for (const auto& step : Steps) {
            rs.AddNew();
            rs.m_ProtocolTypeID = m_id;
            rs.m_EventTypeID = step->EventTypeID;
            rs.m_AtDay = step->AtDay;
            rs.Update();
        }
        rs.Close();
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException("Unable to save protocol design to database", e);
        return false;
    }
    return true;
}

// Returns null after a reported failure, and an empty list when no enrolment matches. The items
// point into Steps without owning them, so the list must not be used after the steps are removed
// or replaced or the design is gone.
std::unique_ptr<CProtocolItemList> CProtocolType::LoadEnrolments(const platform::DateTime& since,
                                                                 bool activeOnly) const {
    auto items = std::make_unique<CProtocolItemList>();
    CVTDatabase* db = m_document->GetDatabase();
    try {
        CProtocolRS rs(db);
        rs.m_strFilter =
            "ProtocolTypeID = " + std::to_string(m_id) + " AND StartDate >= '" + since.ToDBString() + "'";
        if (activeOnly)
            rs.m_strFilter += " AND EndDate IS NULL";
        rs.m_strSort = "AnimalID, ProtocolID";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            auto item = std::make_unique<CProtocolItem>();
            item->AnimalID = rs.m_AnimalID;
            item->ProtocolID = rs.m_ProtocolID;
            item->StartDate = rs.m_StartDate;
            item->EndDate = rs.m_EndDate;
            for (const auto& step : Steps)
                item->subItems.push_back({step.get(), false, platform::DateTime()});

            // Each recorded event of the enrolment fills the first open step of its type.
            CEventRS events(db);
            events.m_strFilter = "AnimalID = " + std::to_string(rs.m_AnimalID) +
                                 " AND ProtocolID = " + std::to_string(rs.m_ProtocolID);
            events.m_strSort = "EventDate, EventID";
            // Oldest first, so repeated types fill in order: with steps of one type at day 0 and
            // day 7, events on 1 May and 9 May fill the first and the second. A third such event
            // finds no open step and is ignored.
            for (events.Open(); !events.IsEOF(); events.MoveNext()) {
                // A planned event does not make its step count as done.
                if (events.m_IsFutureEvent != 0)
                    continue;
                for (auto& sub : item->subItems)
                    if (!sub.occurred && sub.step->EventTypeID == events.m_EventTypeID) {
                        sub.occurred = true;
                        sub.date = events.m_EventDate;
                        break;
                    }
            }
            // Due dates count from the day the initial event happened.
            if (!item->subItems.empty()) {
                // With the initial event on 1 May, an open step at day 7 is due on 8 May. While
                // the initial event has not happened, no due dates are set, even if the enrolment
                // has a start date.
                const CProtocolSubItem& initial = item->subItems.front();
                if (initial.occurred && initial.date.IsValid() && initial.date.Days() > 0)
                    for (auto& sub : item->subItems)
                        if (!sub.occurred)
                            sub.date = initial.date.AddDays(sub.step->AtDay);
            }
            items->push_back(std::move(item));
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to load protocols from database", e);
        return nullptr;
    }
    return items;
}

// The order of the tests matters: in a step that occurred the date is when it happened, not when
// it was due, so it must not reach the comparisons. For a step due on 8 May, 7 May gives Future, 8
// May DueNow and 9 May Overdue.
ProtocolStepStatus GetProtocolStepStatus(const CProtocolSubItem& subItem, const platform::DateTime& today) {
    if (subItem.occurred)
        return ProtocolStepStatus::Occurred;
    if (!subItem.date.IsValid() || subItem.date.Days() <= 0)
        return ProtocolStepStatus::NoDueDate;
    if (today > subItem.date)
        return ProtocolStepStatus::Overdue;
    if (today < subItem.date)
        return ProtocolStepStatus::Future;
    return ProtocolStepStatus::DueNow;
}

// The name is the one property of a design, so the requested property and date are ignored; the
// two methods below ignore their index likewise.
std::string CProtocolType::GetPropertyValue(std::string_view, const platform::DateTime&) {
    return Name;
}

std::string CProtocolType::GetPropertyName(int) const {
    return "Protocol Name";
}

int CProtocolType::GetPropertyType(int) const {
    return kPropText;
}

void CProtocolType::LoadAll(CHerdDocument* document, CVantoraObjectList& objects) {
    // The steps are loaded in a second pass, once the record set of the designs is closed. The
    // object list owns the designs and these pointers only borrow them. A database error while
    // listing designs goes to the caller, whereas Load reports its own and the loop carries on
    // with the next design.
    std::vector<CProtocolType*> loaded;
    {
        CProtocolTypeRS rs(document->GetDatabase());
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            auto type = std::make_unique<CProtocolType>(rs.m_ProtocolTypeID, document);
            type->Name = rs.m_Description;
            loaded.push_back(static_cast<CProtocolType*>(objects.AddObject(std::move(type))));
        }
    }
    for (CProtocolType* type : loaded)
        type->Load();
}
