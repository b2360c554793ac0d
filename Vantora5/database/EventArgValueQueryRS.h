#pragma once
// The rows of the EventArgValueQuery view of the herd file.
// A view is read, never written.

#include "database/VTRecordSet.h"

class CEventArgValueQueryRS : public CVTRecordSet {
public:
    explicit CEventArgValueQueryRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_EventID = 0;
    std::string m_ArgPrompt;
    std::string m_ArgValue;
    int m_SeqNbr = 0;

protected:
    std::string GetDefaultSQL() const override { return "[EventArgValueQuery]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
