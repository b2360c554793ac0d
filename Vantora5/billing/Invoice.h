#pragma once
// An invoice of a heifer raiser to one customer. Only its head is stored (identifier, date,
// customer, total); its lines are worked out from the herd's records whenever it is shown: the
// periodic charges, one-time charges, event costs and weight gain of the customer's heifers since
// the customer's previous invoice.
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

#include <memory>
#include <string>
#include <vector>

class CHerdDocument;
struct CPeriodicCharge;

// One line of an invoice.
struct CCharge {
    platform::DateTime Date{0.0};
    std::string Animal; // barn name and, in brackets, birth date
    std::string Description;
    platform::Currency UnitPrice;
    double Quantity = 0;
    platform::Currency Amount;
};
using CChargeList = std::vector<std::unique_ptr<CCharge>>;

class CInvoice {
public:
    explicit CInvoice(CHerdDocument* document) : m_document(document) {}
    virtual ~CInvoice() = default;

    // A new Invoice row for the customer and date, with no total yet.
    bool Create(const platform::DateTime& date, int customerID);
    bool Load(int invoiceID);
    bool LoadForCustomer(const platform::DateTime& date, int customerID);
    // Writes the total (NULL while there is none) into this invoice's row.
    bool SaveTotal();
    // Works the lines out from the herd's records and stores their sum as the total.
    bool ComputeCharges();
    void AddPeriodicCharges(const std::string& animal, const platform::DateTime& from,
                            const platform::DateTime& to, const platform::DateTime& birth,
                            const CPeriodicCharge& charge);
    // An invoice bills the days from the one after the customer's previous invoice. So that no day
    // is billed twice or left out of the stored totals, a new invoice is refused when it would be
    // dated before an invoice of the same customer whose total has been worked out (one dated the
    // same day is that invoice, made again), and deleting invoices is refused while a later invoice
    // of the same customer that stays has a total. False with the reason, in the user's language;
    // a database failure is reported and refuses too.
    static bool MayCreate(CHerdDocument* document, const platform::DateTime& date, int customerID,
                          std::string& reason);
    static bool MayDelete(CHerdDocument* document, const std::vector<int>& invoiceIDs, std::string& reason);
    // The invoice as an HTML page; computes it first when asked.
    bool WriteHTML(const std::string& path, const std::string& headerHTML, bool compute);

    int GetInvoiceID() const { return m_invoiceID; }
    int GetCustomerID() const { return m_customerID; }
    const platform::DateTime& GetInvoiceDate() const { return m_invoiceDate; }
    const platform::Currency& GetTotal() const { return m_total; }
    bool HasTotal() const { return m_hasTotal; }
    // Without a total the next computation stores a new one.
    const CChargeList& GetCharges() const { return m_charges; }

private:
    bool ReadRow(const std::string& filter, const char* failure);
    void InsertByDate(std::unique_ptr<CCharge> line);

    CHerdDocument* m_document;
    int m_customerID = -1;
    int m_invoiceID = -1;
    platform::Currency m_total;
    bool m_hasTotal = false;
    platform::Currency m_linesTotal; // the sum of the lines while they are worked out
    platform::DateTime m_invoiceDate;
    CChargeList m_charges;
};
