#pragma once
// The rows of the Growth table of the herd file.

#include "database/VTRecordSet.h"

class CGrowthRS : public CVTRecordSet {
public:
    explicit CGrowthRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_AnimalID = 0;
    platform::DateTime m_Date;
    double m_Weight = 0.0;
    double m_Height = 0.0;
    double m_BCS = 0.0;
    std::string m_Notes;

protected:
    std::string GetDefaultSQL() const override { return "[Growth]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
