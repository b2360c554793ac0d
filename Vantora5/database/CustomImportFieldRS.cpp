/*
 * Ties one import field's columns to members; each row carries a CustomImportID, a field type, its
 * begin and end columns, and flags.
 */
#include "database/CustomImportFieldRS.h"

void CCustomImportFieldRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[CustomImportID]", &m_CustomImportID);
    CVTDBFieldExchange::BindLong(fields, "[FieldType]", &m_FieldType);
    CVTDBFieldExchange::BindLong(fields, "[BeginColumn]", &m_BeginColumn);
    CVTDBFieldExchange::BindLong(fields, "[EndColumn]", &m_EndColumn);
    CVTDBFieldExchange::BindLong(fields, "[Flags]", &m_Flags);
}
