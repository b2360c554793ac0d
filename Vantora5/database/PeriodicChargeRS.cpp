/*
 * Binds the columns of a periodic charge to the members of one row. The amount takes the currency
 * binding, not the double one, to suit its platform::Currency member.
 */
#include "database/PeriodicChargeRS.h"

void CPeriodicChargeRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[BillingProfileID]", &m_BillingProfileID);
    CVTDBFieldExchange::BindLong(fields, "[SeqNbr]", &m_SeqNbr);
    CVTDBFieldExchange::BindText(fields, "[Description]", &m_Description);
    CVTDBFieldExchange::BindLong(fields, "[Period]", &m_Period);
    CVTDBFieldExchange::BindCurrency(fields, "[Charge]", &m_Charge);
    CVTDBFieldExchange::BindLong(fields, "[FromAge]", &m_FromAge);
    CVTDBFieldExchange::BindLong(fields, "[ToAge]", &m_ToAge);
}
