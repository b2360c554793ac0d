/*
 * Declares a record set that reads the Report2 table by default and carries one report's settings
 * in typed members. The query is held by its ID alone, so its own columns have to be read through
 * another record set, such as CQueryRS.
 */
#pragma once
// The rows of the Report2 table of the herd file.

#include "database/VTRecordSet.h"

class CReport2RS : public CVTRecordSet {
public:
    explicit CReport2RS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_ReportID = 0;
    std::string m_ReportDescription;
    int m_ReportOrganization = 0;
    int m_ReportStyle = 0;
    int m_ReportDateRange = 0;
    platform::DateTime m_BeginDate;
    platform::DateTime m_EndDate;
    int m_AutoRefresh = 0; // 0, 1, or kNullBool
    int m_GroupBy = 0;
    int m_ScatterGraphDateType = 0;
    int m_QueryID = 0;
    std::string m_XAxisPropertyName;
    std::string m_YAxisPropertyName;

protected:
    std::string GetDefaultSQL() const override { return "[Report2]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
