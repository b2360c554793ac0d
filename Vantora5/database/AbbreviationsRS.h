/*
 * Gives typed access to translation rows: GetDefaultSQL names the source, DoFieldExchange ties its
 * columns to the public members, and these hold one row's values at a time.
 */
#pragma once
// The rows of the Abbreviations table of the translation database.

#include "database/VTRecordSet.h"

class CAbbreviationsRS : public CVTRecordSet {
public:
    explicit CAbbreviationsRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_AbbreviationID = 0;
    std::string m_LookupKey;
    std::string m_English;
    std::string m_Spanish;
    std::string m_Turkish;
    int m_Flags = 0;
    std::string m_Portuguese;

protected:
    std::string GetDefaultSQL() const override { return "[Abbreviations]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
