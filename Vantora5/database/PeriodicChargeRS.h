/*
 * Declares a record set that reads PeriodicCharge by default; a row joins a billing profile's ID
 * and a sequence number to a charge, its period and an age range.
 */
#pragma once
// The rows of the PeriodicCharge table of the herd file.

#include "database/VTRecordSet.h"

class CPeriodicChargeRS : public CVTRecordSet {
public:
    explicit CPeriodicChargeRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_BillingProfileID = 0;
    int m_SeqNbr = 0;
    std::string m_Description;
    int m_Period = 0;
    platform::Currency m_Charge;
    int m_FromAge = 0;
    int m_ToAge = 0;

protected:
    std::string GetDefaultSQL() const override { return "[PeriodicCharge]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
