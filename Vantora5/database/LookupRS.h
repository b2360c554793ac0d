/*
 * Declares a record set that reads the Lookup table by default; one row carries a text, its form
 * in each of four languages, an ID and flags.
 */
#pragma once
// The rows of the Lookup table of the translation database.

#include "database/VTRecordSet.h"

class CLookupRS : public CVTRecordSet {
public:
    explicit CLookupRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_LookupID = 0;
    std::string m_LookupText;
    std::string m_English;
    std::string m_Spanish;
    std::string m_Turkish;
    std::string m_Portuguese;
    int m_Flags = 0;

protected:
    std::string GetDefaultSQL() const override { return "[Lookup]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
