/*
 * Ties a customer's columns to members. Apart from the numeric id they are all text, account
 * number, zip and phone included, so leading zeros and punctuation in them survive. A new column
 * needs a member in the header and a line here.
 */
#include "database/CustomerRS.h"

void CCustomerRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[CustomerID]", &m_CustomerID);
    CVTDBFieldExchange::BindText(fields, "[AcctNumber]", &m_AcctNumber);
    CVTDBFieldExchange::BindText(fields, "[CustomerName]", &m_CustomerName);
    CVTDBFieldExchange::BindText(fields, "[Address1]", &m_Address1);
    CVTDBFieldExchange::BindText(fields, "[Address2]", &m_Address2);
    CVTDBFieldExchange::BindText(fields, "[City]", &m_City);
    CVTDBFieldExchange::BindText(fields, "[State]", &m_State);
    CVTDBFieldExchange::BindText(fields, "[Zip]", &m_Zip);
    CVTDBFieldExchange::BindText(fields, "[Phone]", &m_Phone);
    CVTDBFieldExchange::BindText(fields, "[FAX]", &m_FAX);
    CVTDBFieldExchange::BindText(fields, "[EMail]", &m_EMail);
}
