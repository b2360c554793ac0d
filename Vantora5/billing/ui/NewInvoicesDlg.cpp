#include "billing/ui/NewInvoicesDlg.h"

#include "billing/Customer.h"
#include "billing/Invoice.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTDateCtrl.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

CNewInvoicesDlg::CNewInvoicesDlg(CVantoraDoc* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_invoiceDate(GetToday()), m_document(document) {
    setWindowTitle("New Invoices");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Create invoices for these customers:", this));
    m_customers = new CMyCheckListBox(this);
    m_customers->setObjectName("1775");
    layout->addWidget(m_customers, 1);
    auto* form = new QFormLayout;
    m_date = new CVTDateCtrl(this);
    m_date->setObjectName("2077");
    form->addRow(new QLabel("Invoice Date:", this), m_date);
    layout->addLayout(form);
    layout->addLayout(MakeButtonRow(m_help, "3"));
}

bool CNewInvoicesDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("NewInvoicesDlg");
    CVantoraObjectList& objects = m_document->GetObjectList();
    int cursor = -1;
    for (CCustomer* customer = objects.FindFirstOfKind<CCustomer>(cursor); customer;
         customer = objects.FindNextOfKind<CCustomer>(cursor)) {
        const int row = m_customers->AddString(customer->CustomerName);
        m_customers->SetItemUserData(row, static_cast<uint64_t>(customer->GetID()));
        m_customers->SetCheck(row, 1);
    }
    m_date->SetDate(m_invoiceDate);
    return true;
}

void CNewInvoicesDlg::accept() {
    m_invoiceDate = m_date->GetDate().DateOnly();
    // Every chosen customer is checked before any invoice is made.
    for (int row = 0; row < m_customers->count(); ++row) {
        std::string reason;
        if (m_customers->GetCheck(row) &&
            !CInvoice::MayCreate(m_document, m_invoiceDate, static_cast<int>(m_customers->GetItemUserData(row)),
                                 reason)) {
            if (!reason.empty())
                ShowMessageText(reason, platform::MsgButtons::Ok, platform::MsgIcon::Error);
            return;
        }
    }
    for (int row = 0; row < m_customers->count(); ++row) {
        if (!m_customers->GetCheck(row))
            continue;
        const int customerID = static_cast<int>(m_customers->GetItemUserData(row));
        CInvoice invoice(m_document);
        if (invoice.LoadForCustomer(m_invoiceDate, customerID)) {
            // Made again: its lines and total are worked out anew when it is next shown.
            invoice.SetHasTotal(false);
            invoice.SaveTotal();
        } else if (!invoice.Create(m_invoiceDate, customerID)) {
            TranslatedMessageBox("Unable to create new invoice.");
            return;
        }
    }
    CBaseDialog::accept();
}
