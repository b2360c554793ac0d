#pragma once
// The rows of the Version table of the herd file.

#include "database/VTRecordSet.h"

class CVersionRS : public CVTRecordSet {
public:
    explicit CVersionRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_MajorVersionNumber = 0;
    int m_MinorVersionNumber = 0;
    platform::DateTime m_VersionDate;
    int m_EditionNumber = 0;

protected:
    std::string GetDefaultSQL() const override { return "[Version]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
