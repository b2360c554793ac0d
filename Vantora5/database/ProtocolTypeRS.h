#pragma once
// The rows of the ProtocolType table of the herd file.

#include "database/VTRecordSet.h"

class CProtocolTypeRS : public CVTRecordSet {
public:
    explicit CProtocolTypeRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_ProtocolTypeID = 0;
    std::string m_Description;

protected:
    std::string GetDefaultSQL() const override { return "[ProtocolType]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
