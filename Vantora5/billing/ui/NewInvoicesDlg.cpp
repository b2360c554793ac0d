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
    // A customer whose later invoice already bills these days is refused alone and named; the
    // other chosen customers still get their invoices.
    std::vector<int> allowed;
    std::string refused;
    for (int row = 0; row < m_customers->count(); ++row) {
        if (!m_customers->GetCheck(row))
            continue;
        const int customerID = static_cast<int>(m_customers->GetItemUserData(row));
        std::string reason;
        if (CInvoice::MayCreate(m_document, m_invoiceDate, customerID, reason)) {
            allowed.push_back(customerID);
            continue;
        }
        if (reason.empty())
            return; // the herd could not be read; that has been reported
        m_customers->SetCheck(row, 0);
        refused += (refused.empty() ? "" : "\n\n") + reason;
    }
    bool made = false;
    for (int customerID : allowed) {
        CInvoice invoice(m_document);
        // Made again for the same day, an invoice stays as it is: it keeps its days and, once
        // worked out, keeps guarding them; its lines are worked out anew whenever it is shown.
        if (invoice.LoadForCustomer(m_invoiceDate, customerID)) {
            made = true;
            continue;
        }
        if (!invoice.Create(m_invoiceDate, customerID)) {
            TranslatedMessageBox("Unable to create new invoice.");
            return;
        }
        made = true;
    }
    if (!refused.empty())
        ShowMessageText(refused, platform::MsgButtons::Ok, platform::MsgIcon::Error);
    if (made)
        CBaseDialog::accept();
}
