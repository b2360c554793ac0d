/*
 * Declares a record over the EventTypeArg table: GetDefaultSQL names the table, and
 * DoFieldExchange links its columns to the public members, which carry the values of one row at a
 * time.
 */
#pragma once
// The rows of the EventTypeArg table of the herd file.

#include "database/VTRecordSet.h"

class CEventTypeArgRS : public CVTRecordSet {
public:
    explicit CEventTypeArgRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_EventTypeArgID = 0;
    int m_EventTypeID = 0;
    std::string m_ArgPrompt;
    int m_ArgType = 0;
    std::string m_ArgChoices;
    int m_Required = 0; // 0, 1, or kNullBool
    int m_SeqNbr = 0;
    // Separate columns from the two Float limits below; setting one pair leaves the other
    // unchanged.
    int m_MaxVal = 0;
    int m_MinVal = 0;
    double m_MaxValFloat = 0.0;
    double m_MinValFloat = 0.0;
    int m_CanDelete = 0; // 0, 1, or kNullBool
    std::string m_AbbreviatedArgPrompt;

protected:
    std::string GetDefaultSQL() const override { return "[EventTypeArg]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
