#pragma once
// The rows of the StandardChartLine table of the herd file.

#include "database/VTRecordSet.h"

class CStandardChartLineRS : public CVTRecordSet {
public:
    explicit CStandardChartLineRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_ChartID = 0;
    int m_LineIndex = 0;
    std::string m_LineLabel;
    int m_LineColor = 0;

protected:
    std::string GetDefaultSQL() const override { return "[StandardChartLine]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
