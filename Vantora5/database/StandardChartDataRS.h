#pragma once
// The rows of the StandardChartData table of the herd file.

#include "database/VTRecordSet.h"

class CStandardChartDataRS : public CVTRecordSet {
public:
    explicit CStandardChartDataRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_ChartID = 0;
    int m_LineIndex = 0;
    int m_SeqNbr = 0;
    double m_XValue = 0.0;
    double m_YValue = 0.0;

protected:
    std::string GetDefaultSQL() const override { return "[StandardChartData]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
