/*
 * Ties the four columns of the EventArgValueQuery view to the record's members by column name and
 * type.
 */
#include "database/EventArgValueQueryRS.h"

void CEventArgValueQueryRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[EventID]", &m_EventID);
    CVTDBFieldExchange::BindText(fields, "[ArgPrompt]", &m_ArgPrompt);
    CVTDBFieldExchange::BindText(fields, "[ArgValue]", &m_ArgValue);
    CVTDBFieldExchange::BindLong(fields, "[SeqNbr]", &m_SeqNbr);
}
