#pragma once
// The rows of the EventArgQuery view of the herd file.
// A view is read, never written.

#include "database/VTRecordSet.h"

class CEventArgQueryRS : public CVTRecordSet {
public:
    explicit CEventArgQueryRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_EventID = 0;
    int m_AnID = 0;
    platform::DateTime m_EventDate;
    int m_IsFutureEvent = 0; // 0, 1, or kNullBool
    int m_EventTypeID = 0;
    int m_EventTypeArgID = 0;
    std::string m_ArgValue;

protected:
    std::string GetDefaultSQL() const override { return "[EventArgQuery]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
