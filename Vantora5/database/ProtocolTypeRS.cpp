/*
 * Binds a protocol type's ID and description to the members of one row.
 */
#include "database/ProtocolTypeRS.h"

void CProtocolTypeRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[ProtocolTypeID]", &m_ProtocolTypeID);
    CVTDBFieldExchange::BindText(fields, "[Description]", &m_Description);
}
