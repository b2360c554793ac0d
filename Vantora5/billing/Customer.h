#pragma once
// The owner of heifers the herd raises: the address that invoices go to.
#include "model/VantoraObject.h"

#include <string>

class CCustomer : public CVantoraObject {
public:
    // A stored customer about to be loaded, or (identifier -1) a new one named "New Customer".
    CCustomer(int id, CHerdDocument* document);
    explicit CCustomer(CHerdDocument* document) : CCustomer(-1, document) {}

    std::string AcctNumber;
    std::string CustomerName;
    std::string Address1;
    std::string Address2;
    std::string City;
    std::string State;
    std::string Zip;
    std::string Phone;
    std::string FAX;
    std::string EMail;

    // Reads the row with this identifier; false when there is none or on a reported failure.
    bool Load();
    // Stores the customer's row; a new customer receives its identifier. False when a stored
    // customer's row is missing, or on a reported failure ("Unable to save customer to DB"), which
    // stores nothing.
    bool Save();

    std::string GetPropertyValue(std::string_view name, const platform::DateTime& asOf) override;
    int GetPropertyCount() const override { return 1; }
    std::string GetPropertyName(int index) const override;
    int GetPropertyType(int index) const override;
};
