/*
 * Holds one import definition at a time in public members, which DoFieldExchange ties to the
 * table's columns; CustomImportID also appears in the CustomImportField rows.
 */
#pragma once
// The rows of the CustomImport table of the herd file.

#include "database/VTRecordSet.h"

class CCustomImportRS : public CVTRecordSet {
public:
    explicit CCustomImportRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_CustomImportID = 0;
    std::string m_Name;
    std::string m_FileNamePattern;
    int m_NumSkipLines = 0;
    int m_NumPasses = 0;
    int m_DateFormat = 0;

protected:
    std::string GetDefaultSQL() const override { return "[CustomImport]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
