#pragma once
// The rows of the Event table of the herd file.

#include "database/VTRecordSet.h"

class CEventRS : public CVTRecordSet {
public:
    explicit CEventRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_EventID = 0;
    int m_AnimalID = 0;
    platform::DateTime m_EventDate;
    int m_IsFutureEvent = 0; // 0, 1, or kNullBool
    int m_EventTypeID = 0;
    std::string m_EventNotes;
    int m_OperatorID = 0;
    platform::Currency m_EventCost;
    int m_ParentEventID = 0;
    int m_ProtocolID = 0;

protected:
    std::string GetDefaultSQL() const override { return "[Event]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
