/*
 * Binds each point's chart, line and sequence numbers as whole numbers and its two coordinates as
 * doubles, so fractions in them survive.
 */
#include "database/StandardChartDataRS.h"

void CStandardChartDataRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[ChartID]", &m_ChartID);
    CVTDBFieldExchange::BindLong(fields, "[LineIndex]", &m_LineIndex);
    CVTDBFieldExchange::BindLong(fields, "[SeqNbr]", &m_SeqNbr);
    CVTDBFieldExchange::BindDouble(fields, "[XValue]", &m_XValue);
    CVTDBFieldExchange::BindDouble(fields, "[YValue]", &m_YValue);
}
