#pragma once
// The rows of the QueryField table of the herd file.

#include "database/VTRecordSet.h"

class CQueryFieldRS : public CVTRecordSet {
public:
    explicit CQueryFieldRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_QueryID = 0;
    int m_SeqNbr = 0;
    std::string m_FieldName;
    int m_OperatorCode = 0;
    std::string m_Value;
    int m_Show = 0; // 0, 1, or kNullBool
    int m_ORInd = 0; // 0, 1, or kNullBool
    int m_IncludeInHotSynch = 0; // 0, 1, or kNullBool
    int m_SortCode = 0;

protected:
    std::string GetDefaultSQL() const override { return "[QueryField]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
