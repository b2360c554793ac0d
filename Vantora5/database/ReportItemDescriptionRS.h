/*
 * Declares a record set that reads ReportItemDescription by default; a row carries its report's ID
 * and a sequence number, with the item's type, property name, formula and label.
 */
#pragma once
// The rows of the ReportItemDescription table of the herd file.

#include "database/VTRecordSet.h"

class CReportItemDescriptionRS : public CVTRecordSet {
public:
    explicit CReportItemDescriptionRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_ReportID = 0;
    int m_SequenceNumber = 0;
    int m_QueryID = 0;
    int m_ItemType = 0;
    int m_EventTypeID = 0;
    std::string m_PropertyName;
    std::string m_Formula;
    std::string m_Label;

protected:
    std::string GetDefaultSQL() const override { return "[ReportItemDescription]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
