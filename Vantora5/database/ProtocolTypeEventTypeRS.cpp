/*
 * Binds the three whole-number columns that link a protocol type to an event type and a day.
 */
#include "database/ProtocolTypeEventTypeRS.h"

void CProtocolTypeEventTypeRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[ProtocolTypeID]", &m_ProtocolTypeID);
    CVTDBFieldExchange::BindLong(fields, "[EventTypeID]", &m_EventTypeID);
    CVTDBFieldExchange::BindLong(fields, "[AtDay]", &m_AtDay);
}
