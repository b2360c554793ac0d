#pragma once
// The rows of the EventArg table of the herd file.

#include "database/VTRecordSet.h"

class CEventArgRS : public CVTRecordSet {
public:
    explicit CEventArgRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_EventID = 0;
    int m_EventTypeArgID = 0;
    std::string m_ArgValue;
    std::string m_ArgPromptDuplicate;

protected:
    std::string GetDefaultSQL() const override { return "[EventArg]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
