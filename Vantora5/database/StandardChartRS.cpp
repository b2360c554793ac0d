/*
 * Binds the columns that describe a chart: its name, the property, label and range of each axis,
 * its refresh flag and its query number.
 */
#include "database/StandardChartRS.h"

// The X and Y groups are bound alike, and each member must stay beside its own column: swapping
// two members of the same type would still compile and would exchange the axes.
void CStandardChartRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[ChartID]", &m_ChartID);
    CVTDBFieldExchange::BindText(fields, "[ChartName]", &m_ChartName);
    CVTDBFieldExchange::BindText(fields, "[XAxisProperty]", &m_XAxisProperty);
    CVTDBFieldExchange::BindText(fields, "[XAxisLabel]", &m_XAxisLabel);
    CVTDBFieldExchange::BindDouble(fields, "[XAxisMinValue]", &m_XAxisMinValue);
    CVTDBFieldExchange::BindDouble(fields, "[XAxisMaxValue]", &m_XAxisMaxValue);
    CVTDBFieldExchange::BindText(fields, "[YAxisProperty]", &m_YAxisProperty);
    CVTDBFieldExchange::BindText(fields, "[YAxisLabel]", &m_YAxisLabel);
    CVTDBFieldExchange::BindDouble(fields, "[YAxisMinValue]", &m_YAxisMinValue);
    CVTDBFieldExchange::BindDouble(fields, "[YAxisMaxValue]", &m_YAxisMaxValue);
    CVTDBFieldExchange::BindBool(fields, "[AutoRefresh]", &m_AutoRefresh);
    CVTDBFieldExchange::BindLong(fields, "[QueryID]", &m_QueryID);
}
