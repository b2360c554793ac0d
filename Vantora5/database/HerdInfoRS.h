/*
 * Declares a record over the HerdInfo table: GetDefaultSQL supplies the table name and
 * DoFieldExchange links the columns to the public members, so callers read and set the farm's
 * details as plain fields.
 */
#pragma once
// The rows of the HerdInfo table of the herd file.

#include "database/VTRecordSet.h"

class CHerdInfoRS : public CVTRecordSet {
public:
    explicit CHerdInfoRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_SpeciesID = 0;
    std::string m_FarmName;
    std::string m_FarmAddress1;
    std::string m_FarmAddress2;
    std::string m_FarmCity;
    std::string m_FarmState;
    std::string m_FarmZip;
    std::string m_FarmPhone;
    std::string m_FarmFAX;
    int m_DHIProviderID = 0;
    // A string, although m_SpeciesID and m_DHIProviderID are ints.
    std::string m_HerdID;
    std::string m_AbbreviatedHerdName;
    std::string m_ReportingSystemSubscriptionNumber;

protected:
    std::string GetDefaultSQL() const override { return "[HerdInfo]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
