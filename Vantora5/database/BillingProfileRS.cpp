/*
 * Ties a billing profile's columns to members; the weight gain charge is bound as currency, not as
 * a plain number, to match its member's type.
 */
#include "database/BillingProfileRS.h"

void CBillingProfileRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[BillingProfileID]", &m_BillingProfileID);
    CVTDBFieldExchange::BindText(fields, "[ProfileName]", &m_ProfileName);
    CVTDBFieldExchange::BindCurrency(fields, "[WeightGainCharge]", &m_WeightGainCharge);
    CVTDBFieldExchange::BindBool(fields, "[ChargeForEventCosts]", &m_ChargeForEventCosts);
}
