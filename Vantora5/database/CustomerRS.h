/*
 * Holds one customer's account, address and contact details at a time; DoFieldExchange ties the
 * public members to the columns of the table that GetDefaultSQL names, with CustomerID as the
 * numeric id.
 */
#pragma once
// The rows of the Customer table of the herd file.

#include "database/VTRecordSet.h"

class CCustomerRS : public CVTRecordSet {
public:
    explicit CCustomerRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_CustomerID = 0;
    std::string m_AcctNumber;
    std::string m_CustomerName;
    std::string m_Address1;
    std::string m_Address2;
    std::string m_City;
    std::string m_State;
    std::string m_Zip;
    std::string m_Phone;
    std::string m_FAX;
    std::string m_EMail;

protected:
    std::string GetDefaultSQL() const override { return "[Customer]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
