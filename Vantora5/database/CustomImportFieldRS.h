#pragma once
// The rows of the CustomImportField table of the herd file.

#include "database/VTRecordSet.h"

class CCustomImportFieldRS : public CVTRecordSet {
public:
    explicit CCustomImportFieldRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_CustomImportID = 0;
    int m_FieldType = 0;
    int m_BeginColumn = 0;
    int m_EndColumn = 0;
    int m_Flags = 0;

protected:
    std::string GetDefaultSQL() const override { return "[CustomImportField]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
