#pragma once
// The rows of the EventType table of the herd file.

#include "database/VTRecordSet.h"

class CEventTypeRS : public CVTRecordSet {
public:
    explicit CEventTypeRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_EventTypeID = 0;
    std::string m_EventName;
    int m_CanDelete = 0; // 0, 1, or kNullBool
    int m_DeleteRemindersWithin = 0;
    int m_AutoMoveToGroup = 0;
    platform::Currency m_EventCost;
    std::string m_AbbreviatedEventName;
    int m_CutoffEventTypeID = 0;

protected:
    std::string GetDefaultSQL() const override { return "[EventType]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
