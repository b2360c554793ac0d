/*
 * Binds the columns of a report row to its members by name. Choices such as style and grouping are
 * plain numbers, and the two axes are kept as property names in text.
 */
#include "database/Report2RS.h"

void CReport2RS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[ReportID]", &m_ReportID);
    CVTDBFieldExchange::BindText(fields, "[ReportDescription]", &m_ReportDescription);
    CVTDBFieldExchange::BindLong(fields, "[ReportOrganization]", &m_ReportOrganization);
    CVTDBFieldExchange::BindLong(fields, "[ReportStyle]", &m_ReportStyle);
    CVTDBFieldExchange::BindLong(fields, "[ReportDateRange]", &m_ReportDateRange);
    // Begin and end take the date binding, while ReportDateRange above them is only a number.
    CVTDBFieldExchange::BindDate(fields, "[BeginDate]", &m_BeginDate);
    CVTDBFieldExchange::BindDate(fields, "[EndDate]", &m_EndDate);
    // An int takes this flag, so a null stays distinct from 0 and 1.
    CVTDBFieldExchange::BindBool(fields, "[AutoRefresh]", &m_AutoRefresh);
    CVTDBFieldExchange::BindLong(fields, "[GroupBy]", &m_GroupBy);
    CVTDBFieldExchange::BindLong(fields, "[ScatterGraphDateType]", &m_ScatterGraphDateType);
    CVTDBFieldExchange::BindLong(fields, "[QueryID]", &m_QueryID);
    CVTDBFieldExchange::BindText(fields, "[XAxisPropertyName]", &m_XAxisPropertyName);
    CVTDBFieldExchange::BindText(fields, "[YAxisPropertyName]", &m_YAxisPropertyName);
}
