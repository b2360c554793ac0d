/*
 * Declares the recordset for chart definitions, whose ChartID column also appears in the
 * recordsets for chart lines and chart points.
 */
#pragma once
// The rows of the StandardChart table of the herd file.

#include "database/VTRecordSet.h"

class CStandardChartRS : public CVTRecordSet {
public:
    explicit CStandardChartRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_ChartID = 0;
    std::string m_ChartName;
    std::string m_XAxisProperty;
    std::string m_XAxisLabel;
    // Both ends start at 0.0, so until a row is loaded the range runs from 0 to 0 and has no width
    // to scale by.
    double m_XAxisMinValue = 0.0;
    double m_XAxisMaxValue = 0.0;
    std::string m_YAxisProperty;
    std::string m_YAxisLabel;
    double m_YAxisMinValue = 0.0;
    double m_YAxisMaxValue = 0.0;
    int m_AutoRefresh = 0; // 0, 1, or kNullBool
    int m_QueryID = 0;

protected:
    std::string GetDefaultSQL() const override { return "[StandardChart]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
