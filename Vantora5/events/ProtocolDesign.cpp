/*
 * Turns the rows of the design grid into protocol steps and back, and changes enrolments in the
 * database. The grid counts days from the row before, while a step counts from the start of the
 * protocol, so ApplyProtocolDesign sums and ProtocolDesignRows subtracts. Applying a design
 * changes the object in memory only; saving it is a separate call. The enrolment functions work on
 * the database directly, each in its own transaction.
 */
#include "events/ProtocolDesign.h"

#include "database/VTDatabase.h"
#include "database/VTTransactionGuard.h"
#include "events/EventListing.h"
#include "events/ProtocolType.h"
#include "model/EventType.h"
#include "platform/core/Text.h"

namespace {

// The match is exact, including case, and the first type in list order wins. The cursor carries
// the position of the walk from one call to the next.
const CEventType* FindEventTypeByName(const CVantoraObjectList& objects, const std::string& name) {
    int cursor = -1;
    for (auto* type = objects.FindFirstOfKind<CEventType>(cursor); type;
         type = objects.FindNextOfKind<CEventType>(cursor))
        if (type->EventName == name)
            return type;
    return nullptr;
}

CProtocolDesignCheck Refuse(const char* message, CProtocolDesignCheck::Focus where, int row = -1) {
    return {message, where, row};
}

// {3, 7} gives "3, 7". An empty list would leave "IN ()" in the SQL, so the callers return before
// using it.
std::string IDList(const std::vector<int>& ids) {
    std::string list;
    for (int id : ids)
        list += (list.empty() ? "" : ", ") + std::to_string(id);
    return list;
}

} // namespace

CProtocolDesignCheck ApplyProtocolDesign(CProtocolType& design, const CVantoraObjectList& objects,
                                         const std::string& name,
                                         const std::vector<CProtocolDesignRow>& rows) {
    using Check = CProtocolDesignCheck;
    if (platform::CharCount(name) > 100)
        return Refuse("The name cannot be more than 100 characters long.", Check::Name);
    int cursor = -1;
    // The design itself is skipped by its ID, so it can be applied again under its own name. Names
    // that differ only in case count as the same.
    for (auto* other = objects.FindFirstOfKind<CProtocolType>(cursor); other;
         other = objects.FindNextOfKind<CProtocolType>(cursor))
        if (other->GetID() != design.GetID() && platform::EqualsNoCase(other->GetName(), name))
            return Refuse("A protocol by this name already exists.", Check::Name);
    if (rows.empty())
        return Refuse("Enter one or more items.", Check::None);
    // An empty first cell passes this test and is refused in the loop below, with the message for
    // a missing value.
    if (rows.front().Due && *rows.front().Due != 0)
        return Refuse("The 'days' value for the initial event must be 0.", Check::Row, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        if (rows[i].EventTypeName.empty())
            return Refuse("Select an event or delete the item.", Check::Row, row);
        if (!rows[i].Due)
            return Refuse("Enter a 'days' value for the item.", Check::Row, row);
        if (*rows[i].Due < 0)
            return Refuse("The 'days later' value for the item must be at least 0.", Check::Row, row);
    }
    // Built apart: a row whose type cannot be found leaves the design as it was.
    CProtocolEventDefList steps;
    // Days of 0, 7 and 3 in the grid become steps at day 0, 7 and 10.
    int atDay = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CEventType* type = FindEventTypeByName(objects, rows[i].EventTypeName);
        if (!type)
            return Refuse("Event type not found.", Check::Row, static_cast<int>(i));
        atDay += *rows[i].Due;
        auto step = std::make_unique<CProtocolEventDef>();
        step->EventTypeID = type->GetID();
        step->AtDay = atDay;
        steps.push_back(std::move(step));
    }
    design.Name = name;
    design.Steps = std::move(steps);
    return {};
}

std::vector<CProtocolDesignRow> ProtocolDesignRows(const CProtocolType& design,
                                                   const CVantoraObjectList& objects) {
    std::vector<CProtocolDesignRow> rows;
    // Steps at day 0, 7 and 10 give 0, 7 and 3. If the step at day 7 is left out, the last row
    // shows 10, so applying the rows again still puts it at day 10.
    int previous = 0;
    for (int i = 0; i < design.GetStepCount(); ++i) {
        const CProtocolEventDef* step = design.GetStep(i);
        auto* type = objects.FindByID<CEventType>(step->EventTypeID);
        if (!type)
            continue;
        rows.push_back({type->EventName, step->AtDay - previous});
        previous = step->AtDay;
    }
    return rows;
}

std::vector<std::string> ProtocolEventTypeNames(const CVantoraObjectList& objects) {
    std::vector<std::string> names;
    int cursor = -1;
    for (auto* type = objects.FindFirstOfKind<CEventType>(cursor); type;
         type = objects.FindNextOfKind<CEventType>(cursor))
        if (type->GetID() != kReservedEventTypeID)
            names.push_back(type->EventName);
    return names;
}

void StopProtocolEnrolments(CVTDatabase& db, const std::vector<int>& protocolIDs,
                            const platform::DateTime& endDate) {
    if (protocolIDs.empty())
        return;
    CVTTransactionGuard guard(db);
    // Every listed enrolment gets the date, including one that already had an end date.
    db.ExecuteSQL("UPDATE Protocol SET EndDate = '" + endDate.ToDBString() + "' WHERE ProtocolID IN (" +
                  IDList(protocolIDs) + ")");
    guard.Commit();
}

void DeleteProtocolEnrolments(CVTDatabase& db, const std::vector<int>& protocolIDs) {
    if (protocolIDs.empty())
        return;
    const std::string ids = IDList(protocolIDs);
    CVTTransactionGuard guard(db);
    // The events let go of the protocol before its row is deleted, so none points at a missing
    // enrolment. The transaction keeps a failure of the second statement from leaving events
    // detached from a protocol that still exists.
    db.ExecuteSQL("UPDATE Event SET ProtocolID = NULL WHERE ProtocolID IN (" + ids + ")");
    db.ExecuteSQL("DELETE FROM Protocol WHERE ProtocolID IN (" + ids + ")");
    guard.Commit();
}
