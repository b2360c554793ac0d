#pragma once
// The rows of the Protocol table of the herd file.

#include "database/VTRecordSet.h"

class CProtocolRS : public CVTRecordSet {
public:
    explicit CProtocolRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_ProtocolID = 0;
    int m_ProtocolTypeID = 0;
    int m_AnimalID = 0;
    platform::DateTime m_StartDate;
    platform::DateTime m_EndDate;
    std::string m_Notes;

protected:
    std::string GetDefaultSQL() const override { return "[Protocol]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
