#pragma once
// The rows of the Misc table of the herd file.

#include "database/VTRecordSet.h"

class CMiscRS : public CVTRecordSet {
public:
    explicit CMiscRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_ID = 0;
    platform::DateTime m_LastBackupDate;
    std::string m_BackupSecurityCode;

protected:
    std::string GetDefaultSQL() const override { return "[Misc]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
