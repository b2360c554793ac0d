/*
 * Binds the columns of a protocol row to its members: the IDs as whole numbers, the start and end
 * through the date binding, the notes as text.
 */
#include "database/ProtocolRS.h"

void CProtocolRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[ProtocolID]", &m_ProtocolID);
    CVTDBFieldExchange::BindLong(fields, "[ProtocolTypeID]", &m_ProtocolTypeID);
    CVTDBFieldExchange::BindLong(fields, "[AnimalID]", &m_AnimalID);
    CVTDBFieldExchange::BindDate(fields, "[StartDate]", &m_StartDate);
    CVTDBFieldExchange::BindDate(fields, "[EndDate]", &m_EndDate);
    CVTDBFieldExchange::BindText(fields, "[Notes]", &m_Notes);
}
