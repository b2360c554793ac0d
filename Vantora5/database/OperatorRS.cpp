/*
 * Binds an operator's ID, name and notes columns to the members of one row.
 */
#include "database/OperatorRS.h"

void COperatorRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[OperatorID]", &m_OperatorID);
    CVTDBFieldExchange::BindText(fields, "[OperatorName]", &m_OperatorName);
    CVTDBFieldExchange::BindText(fields, "[OperatorNotes]", &m_OperatorNotes);
}
