/*
 * Ties ten Event columns to the members of CEventRS; a member added to the class takes no part in
 * the exchange until it has a Bind line here.
 */
#include "database/EventRS.h"

void CEventRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[EventID]", &m_EventID);
    CVTDBFieldExchange::BindLong(fields, "[AnimalID]", &m_AnimalID);
    CVTDBFieldExchange::BindDate(fields, "[EventDate]", &m_EventDate);
    // Goes into an int because null is a third state; a plain truth test would fold three states
    // into two.
    CVTDBFieldExchange::BindBool(fields, "[IsFutureEvent]", &m_IsFutureEvent);
    CVTDBFieldExchange::BindLong(fields, "[EventTypeID]", &m_EventTypeID);
    CVTDBFieldExchange::BindText(fields, "[EventNotes]", &m_EventNotes);
    CVTDBFieldExchange::BindLong(fields, "[OperatorID]", &m_OperatorID);
    CVTDBFieldExchange::BindCurrency(fields, "[EventCost]", &m_EventCost);
    CVTDBFieldExchange::BindLong(fields, "[ParentEventID]", &m_ParentEventID);
    CVTDBFieldExchange::BindLong(fields, "[ProtocolID]", &m_ProtocolID);
}
