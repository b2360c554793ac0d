/*
 * Keeps a customer's name, address and contact fields in step with one database row and offers the
 * name as the object's property. A customer with identifier -1 is new: its first Save picks the
 * identifier and adds the row, while later saves edit that row. After storing, Save makes the
 * animals that carry the customer's identifier drop their remembered customer name.
 */
#include "billing/Customer.h"

#include "database/CustomerRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "platform/core/Text.h"

CCustomer::CCustomer(int id, CHerdDocument* document) : CVantoraObject(id, document) {
    CustomerName = Translate("New Customer");
}

bool CCustomer::Load() {
    try {
        CCustomerRS rs(m_document->GetDatabase());
        // The identifier alone selects the row, so it must be set before Load; when no row is
        // found the fields keep what they held.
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

bool CCustomer::Save() {
    const int oldID = m_id;
    try {
        CCustomerRS rs(m_document->GetDatabase());
        if (m_id == -1) {
            rs.m_strSort = "CustomerID DESC";
            rs.Open();
            // One above the highest stored identifier, so 9000014 leads to 9000015; an empty table
            // starts at 9000001.
            m_id = rs.IsEOF() ? 9000001 : rs.m_CustomerID + 1;
            rs.AddNew();
            rs.m_CustomerID = m_id;
        } else {
            rs.m_strFilter = FormatText("CustomerID = %d", m_id);
            rs.Open();
            // A stored customer whose row has gone is not added again.
            if (rs.IsEOF())
                return false;
            rs.Edit();
        }
        using platform::TruncateChars;
        // Each text is cut to a fixed length for its column, State to 2 characters for example.
        // The object keeps the full text until it is loaded again.
        rs.m_AcctNumber = TruncateChars(AcctNumber, 50);
        rs.m_CustomerName = TruncateChars(CustomerName, 100);
        rs.m_Address1 = TruncateChars(Address1, 100);
        rs.m_Address2 = TruncateChars(Address2, 100);
        rs.m_City = TruncateChars(City, 30);
        rs.m_State = TruncateChars(State, 2);
        rs.m_Zip = TruncateChars(Zip, 10);
        rs.m_Phone = TruncateChars(Phone, 20);
        rs.m_FAX = TruncateChars(FAX, 20);
        rs.m_EMail = TruncateChars(EMail, 50);
        rs.Update();
    } catch (CVTDBException& e) {
        // A new customer that was not stored stays new.
        m_id = oldID;
        ReportDBException("Unable to save customer to DB", e);
        return false;
    }
    // The heifers' "Customer" shows the new name in every list.
    int cursor = 0;
    // Animals refer to their customer by identifier, so the search compares its text form and a
    // changed name does not affect which animals are found.
    const std::string id = std::to_string(m_id);
    const platform::DateTime today = GetToday();
    CVantoraObjectList& objects = m_document->GetObjectList();
    for (CAnimal* a = objects.FindFirstByProperty<CAnimal>(cursor, "Customer ID", id, today); a;
         a = objects.FindNextByProperty<CAnimal>(cursor, "Customer ID", id, today))
        a->InvalidatePropertyValue("Customer");
    return true;
}

// The property name and date are ignored: any request returns the current name.
std::string CCustomer::GetPropertyValue(std::string_view, const platform::DateTime&) {
    return CustomerName;
}
std::string CCustomer::GetPropertyName(int) const {
    return "Name";
}
int CCustomer::GetPropertyType(int) const {
    return kPropText;
}
