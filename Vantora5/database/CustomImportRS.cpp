/*
 * Ties the columns of an import definition to members: its name and file name pattern as text, and
 * the skipped lines, passes and date format as numbers.
 */
#include "database/CustomImportRS.h"

void CCustomImportRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[CustomImportID]", &m_CustomImportID);
    CVTDBFieldExchange::BindText(fields, "[Name]", &m_Name);
    CVTDBFieldExchange::BindText(fields, "[FileNamePattern]", &m_FileNamePattern);
    CVTDBFieldExchange::BindLong(fields, "[NumSkipLines]", &m_NumSkipLines);
    CVTDBFieldExchange::BindLong(fields, "[NumPasses]", &m_NumPasses);
    CVTDBFieldExchange::BindLong(fields, "[DateFormat]", &m_DateFormat);
}
