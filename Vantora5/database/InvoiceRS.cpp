/*
 * Ties the four Invoice columns to the members of CInvoiceRS, with the total held as currency, not
 * double.
 */
#include "database/InvoiceRS.h"

void CInvoiceRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[InvoiceID]", &m_InvoiceID);
    CVTDBFieldExchange::BindDate(fields, "[InvoiceDate]", &m_InvoiceDate);
    CVTDBFieldExchange::BindLong(fields, "[CustomerID]", &m_CustomerID);
    CVTDBFieldExchange::BindCurrency(fields, "[Total]", &m_Total);
}
