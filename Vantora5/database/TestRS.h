#pragma once
// The rows of the Test table of the herd file.

#include "database/VTRecordSet.h"

class CTestRS : public CVTRecordSet {
public:
    explicit CTestRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_TestID = 0;
    platform::DateTime m_TestDate;
    std::string m_TestNotes;
    int m_TestType = 0;
    int m_UseIndividualMilkings = 0; // 0, 1, or kNullBool

protected:
    std::string GetDefaultSQL() const override { return "[Test]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
