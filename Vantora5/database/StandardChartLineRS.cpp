/*
 * Binds a chart line's label and colour together with ChartID and LineIndex, the two columns that
 * chart points also carry.
 */
#include "database/StandardChartLineRS.h"

void CStandardChartLineRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[ChartID]", &m_ChartID);
    CVTDBFieldExchange::BindLong(fields, "[LineIndex]", &m_LineIndex);
    CVTDBFieldExchange::BindText(fields, "[LineLabel]", &m_LineLabel);
    CVTDBFieldExchange::BindLong(fields, "[LineColor]", &m_LineColor);
}
