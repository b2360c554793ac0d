#pragma once
// The rows of the ErrorLog table of the herd file.

#include "database/VTRecordSet.h"

class CErrorLogRS : public CVTRecordSet {
public:
    explicit CErrorLogRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_EntryID = 0;
    std::string m_Source;
    int m_Severity = 0;
    platform::DateTime m_EntryDate;
    std::string m_Message;

protected:
    std::string GetDefaultSQL() const override { return "[ErrorLog]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
