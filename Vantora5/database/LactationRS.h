/*
 * Declares a record over the Lactation table, with milk, fat and protein as separate quantities;
 * the date of a test is not among its fields, only the TestID.
 */
#pragma once
// The rows of the Lactation table of the herd file.

#include "database/VTRecordSet.h"

class CLactationRS : public CVTRecordSet {
public:
    explicit CLactationRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_AnimalID = 0;
    double m_MilkQuantity = 0.0;
    double m_FatQuantity = 0.0;
    double m_ProteinQuantity = 0.0;
    int m_SCC = 0;
    int m_TestID = 0;
    int m_Lactation = 0;
    double m_MUN = 0.0;

protected:
    std::string GetDefaultSQL() const override { return "[Lactation]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
