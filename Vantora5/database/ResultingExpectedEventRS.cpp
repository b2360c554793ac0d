/*
 * Binds four whole-number columns, so a swapped pair would still compile: each name must be
 * checked against its member when a line is changed.
 */
#include "database/ResultingExpectedEventRS.h"

void CResultingExpectedEventRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[EventTypeID]", &m_EventTypeID);
    CVTDBFieldExchange::BindLong(fields, "[ResultingExpectedEventTypeID]", &m_ResultingExpectedEventTypeID);
    CVTDBFieldExchange::BindLong(fields, "[ResultingExpectedEventDays]", &m_ResultingExpectedEventDays);
    CVTDBFieldExchange::BindLong(fields, "[ComputeFromLastEventID]", &m_ComputeFromLastEventID);
}
