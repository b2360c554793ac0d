/*
 * Ties one argument of an event to members, beside the event's own id, date and type. The value is
 * bound as text for whatever type of argument, so readers must interpret it.
 */
#include "database/EventArgQueryRS.h"

void CEventArgQueryRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[EventID]", &m_EventID);
    CVTDBFieldExchange::BindLong(fields, "[AnID]", &m_AnID);
    CVTDBFieldExchange::BindDate(fields, "[EventDate]", &m_EventDate);
    CVTDBFieldExchange::BindBool(fields, "[IsFutureEvent]", &m_IsFutureEvent);
    CVTDBFieldExchange::BindLong(fields, "[EventTypeID]", &m_EventTypeID);
    CVTDBFieldExchange::BindLong(fields, "[EventTypeArgID]", &m_EventTypeArgID);
    CVTDBFieldExchange::BindText(fields, "[ArgValue]", &m_ArgValue);
}
