/*
 * Ties the eight EventType columns to the members of CEventTypeRS, each by its column name.
 */
#include "database/EventTypeRS.h"

void CEventTypeRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[EventTypeID]", &m_EventTypeID);
    CVTDBFieldExchange::BindText(fields, "[EventName]", &m_EventName);
    CVTDBFieldExchange::BindBool(fields, "[CanDelete]", &m_CanDelete);
    CVTDBFieldExchange::BindLong(fields, "[DeleteRemindersWithin]", &m_DeleteRemindersWithin);
    CVTDBFieldExchange::BindLong(fields, "[AutoMoveToGroup]", &m_AutoMoveToGroup);
    // Bound as currency, like the column of the same name in the Event table, so the member is a
    // platform::Currency and not a double.
    CVTDBFieldExchange::BindCurrency(fields, "[EventCost]", &m_EventCost);
    CVTDBFieldExchange::BindText(fields, "[AbbreviatedEventName]", &m_AbbreviatedEventName);
    CVTDBFieldExchange::BindLong(fields, "[CutoffEventTypeID]", &m_CutoffEventTypeID);
}
