#pragma once
// The rows of the LastTestDataQuery view of the herd file.
// A view is read, never written.

#include "database/VTRecordSet.h"

class CLastTestDataQueryRS : public CVTRecordSet {
public:
    explicit CLastTestDataQueryRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_AnimalID = 0;
    int m_TestID = 0;
    int m_DIM = 0;
    double m_MilkQuantity = 0.0;
    double m_FatQuantity = 0.0;
    double m_ProteinQuantity = 0.0;
    int m_SCC = 0;
    platform::DateTime m_TestDate;
    int m_Lactation = 0;

protected:
    std::string GetDefaultSQL() const override { return "[LastTestDataQuery]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
