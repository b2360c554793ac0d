/*
 * Ties a code's columns to members; CategoryID is stored beside the code's own id, and CanDelete
 * is bound as a yes/no value.
 */
#include "database/CodeRS.h"

void CCodeRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[CodeID]", &m_CodeID);
    CVTDBFieldExchange::BindLong(fields, "[CategoryID]", &m_CategoryID);
    CVTDBFieldExchange::BindText(fields, "[Name]", &m_Name);
    CVTDBFieldExchange::BindText(fields, "[Description]", &m_Description);
    CVTDBFieldExchange::BindBool(fields, "[CanDelete]", &m_CanDelete);
}
