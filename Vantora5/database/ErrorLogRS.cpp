/*
 * Ties a log entry's columns to members; the severity is a number, the source and message are
 * text, and the entry date is bound as a date.
 */
#include "database/ErrorLogRS.h"

void CErrorLogRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[EntryID]", &m_EntryID);
    CVTDBFieldExchange::BindText(fields, "[Source]", &m_Source);
    CVTDBFieldExchange::BindLong(fields, "[Severity]", &m_Severity);
    CVTDBFieldExchange::BindDate(fields, "[EntryDate]", &m_EntryDate);
    CVTDBFieldExchange::BindText(fields, "[Message]", &m_Message);
}
