#pragma once
// The rows of the Operator table of the herd file.

#include "database/VTRecordSet.h"

class COperatorRS : public CVTRecordSet {
public:
    explicit COperatorRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_OperatorID = 0;
    std::string m_OperatorName;
    std::string m_OperatorNotes;

protected:
    std::string GetDefaultSQL() const override { return "[Operator]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
