#pragma once
// Makes one invoice per chosen customer for one date. A customer who already has an invoice on
// that date keeps it, without its total, so it is worked out anew when next shown.
#include "platform/core/DateTime.h"
#include "windowkit/ui/BaseDialog.h"

class CHelpButton;
class CMyCheckListBox;
class CVTDateCtrl;
class CVantoraDoc;

class CNewInvoicesDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 273 };
    CNewInvoicesDlg(CVantoraDoc* document, QWidget* parent = nullptr);

    CMyCheckListBox* GetCustomerList() const { return m_customers; }
    CVTDateCtrl* GetDateCtrl() const { return m_date; }

    platform::DateTime m_invoiceDate;

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    CVantoraDoc* m_document;
    CMyCheckListBox* m_customers = nullptr;
    CVTDateCtrl* m_date = nullptr;
    CHelpButton* m_help = nullptr;
};
