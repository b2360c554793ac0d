#pragma once
// The rows of the Query table of the herd file.

#include "database/VTRecordSet.h"

class CQueryRS : public CVTRecordSet {
public:
    explicit CQueryRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_QueryID = 0;
    std::string m_Description;
    int m_AutoRefresh = 0; // 0, 1, or kNullBool
    std::string m_AbbreviatedQueryName;
    std::string m_RFIDNote;
    int m_IncludeInHotSynch = 0; // 0, 1, or kNullBool
    int m_AdditionalData = 0;
    int m_SummaryData = 0;
    int m_AdditionalDataMonths = 0;
    int m_DefaultEventTypeID = 0;

protected:
    std::string GetDefaultSQL() const override { return "[Query]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
