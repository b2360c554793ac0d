#include "billing/Customer.h"

#include "database/CustomerRS.h"
#include "database/Messages.h"
#include "model/HerdDocument.h"

CCustomer::CCustomer(int id, CHerdDocument* document) : CVantoraObject(id, document) {
    CustomerName = Translate("New Customer");
}

bool CCustomer::Load() {
    try {
        CCustomerRS rs(m_document->GetDatabase());
        rs.m_strFilter = FormatText("CustomerID = %d", m_id);
        rs.Open();
        if (rs.IsEOF())
            return false;
        AcctNumber = rs.m_AcctNumber;
        CustomerName = rs.m_CustomerName;
        Address1 = rs.m_Address1;
        Address2 = rs.m_Address2;
        City = rs.m_City;
        State = rs.m_State;
        Zip = rs.m_Zip;
        Phone = rs.m_Phone;
        FAX = rs.m_FAX;
        EMail = rs.m_EMail;
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Unable to load customer from DB", e);
        return false;
    }
}

std::string CCustomer::GetPropertyValue(std::string_view, const platform::DateTime&) {
    return CustomerName;
}
std::string CCustomer::GetPropertyName(int) const {
    return "Name";
}
int CCustomer::GetPropertyType(int) const {
    return kPropText;
}
