/*
 * Binds the columns of a query row to its members by name: IDs and data options as whole numbers,
 * the description, short name and note as text.
 */
#include "database/QueryRS.h"

void CQueryRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[QueryID]", &m_QueryID);
    CVTDBFieldExchange::BindText(fields, "[Description]", &m_Description);
    // AutoRefresh and IncludeInHotSynch go through the bool binding into ints, which can also hold
    // kNullBool.
    CVTDBFieldExchange::BindBool(fields, "[AutoRefresh]", &m_AutoRefresh);
    CVTDBFieldExchange::BindText(fields, "[AbbreviatedQueryName]", &m_AbbreviatedQueryName);
    CVTDBFieldExchange::BindText(fields, "[RFIDNote]", &m_RFIDNote);
    CVTDBFieldExchange::BindBool(fields, "[IncludeInHotSynch]", &m_IncludeInHotSynch);
    CVTDBFieldExchange::BindLong(fields, "[AdditionalData]", &m_AdditionalData);
    CVTDBFieldExchange::BindLong(fields, "[SummaryData]", &m_SummaryData);
    CVTDBFieldExchange::BindLong(fields, "[AdditionalDataMonths]", &m_AdditionalDataMonths);
    CVTDBFieldExchange::BindLong(fields, "[DefaultEventTypeID]", &m_DefaultEventTypeID);
}
