#pragma once
// The rows of the Invoice table of the herd file.

#include "database/VTRecordSet.h"

class CInvoiceRS : public CVTRecordSet {
public:
    explicit CInvoiceRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_InvoiceID = 0;
    platform::DateTime m_InvoiceDate;
    int m_CustomerID = 0;
    platform::Currency m_Total;

protected:
    std::string GetDefaultSQL() const override { return "[Invoice]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
