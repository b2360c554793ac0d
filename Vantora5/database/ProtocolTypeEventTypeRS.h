#pragma once
// The rows of the ProtocolTypeEventType table of the herd file.

#include "database/VTRecordSet.h"

class CProtocolTypeEventTypeRS : public CVTRecordSet {
public:
    explicit CProtocolTypeEventTypeRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_ProtocolTypeID = 0;
    int m_EventTypeID = 0;
    int m_AtDay = 0;

protected:
    std::string GetDefaultSQL() const override { return "[ProtocolTypeEventType]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
