#pragma once
// The rows of the LactationQuery view of the herd file.
// A view is read, never written.

#include "database/VTRecordSet.h"

class CLactationQueryRS : public CVTRecordSet {
public:
    explicit CLactationQueryRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_AnimalID = 0;
    int m_TestID = 0;
    double m_MilkQuantity = 0.0;
    double m_FatQuantity = 0.0;
    double m_ProteinQuantity = 0.0;
    int m_SCC = 0;
    platform::DateTime m_TestDate;
    int m_Lactation = 0;
    double m_MUN = 0.0;
    int m_TestType = 0;

protected:
    std::string GetDefaultSQL() const override { return "[LactationQuery]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
