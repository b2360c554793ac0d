#pragma once
// The rows of the BillingProfile table of the herd file.

#include "database/VTRecordSet.h"

class CBillingProfileRS : public CVTRecordSet {
public:
    explicit CBillingProfileRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_BillingProfileID = 0;
    std::string m_ProfileName;
    platform::Currency m_WeightGainCharge;
    int m_ChargeForEventCosts = 0; // 0, 1, or kNullBool

protected:
    std::string GetDefaultSQL() const override { return "[BillingProfile]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
