/*
 * Lists the stored invoices beside a web view that shows the selected one. A selection change
 * drives the view: one selected row loads the invoice, computes its charges and writes them to a
 * temporary HTML file, while none or several give a short message page. Both kinds of page reach
 * the view through Navigate(), and m_page owns the file on display until the next page or reject()
 * removes it. Rows carry the invoice ID as item data, which showing and deleting rely on.
 */
#include "billing/ui/InvoicesDlg.h"

#include "billing/Customer.h"
#include "billing/Invoice.h"
#include "billing/ui/InvoiceSetupDlg.h"
#include "billing/ui/NewInvoicesDlg.h"
#include "database/Globals.h"
#include "database/HerdInfoRS.h"
#include "database/InvoiceRS.h"
#include "database/Messages.h"
#include "database/VTTransactionGuard.h"
#include "document/VantoraDoc.h"
#include "model/Formatting.h"
#include "platform/core/FileException.h"
#include "platform/core/Profile.h"
#include "reports/HtmlText.h"
#include "reports/VTWebPage.h"
#include "windowkit/ui/BrowserView.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/WaitCursor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// Returns the rows in ascending order, which OnDelete() relies on when it removes them from the
// back.
std::vector<int> SelectedRows(const CVTListCtrl* list) {
    std::vector<int> rows;
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->topLevelItem(row)->isSelected())
            rows.push_back(row);
    return rows;
}

} // namespace

CInvoicesDlg::CInvoicesDlg(CVantoraDoc* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document) {
    setWindowTitle("Invoices");
    setSizeGripEnabled(true);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_list = new CVTListCtrl(this);
    m_list->setObjectName("1771");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    left->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    m_new = new QPushButton("New...", this);
    m_new->setObjectName("1348");
    m_delete = new QPushButton("Delete", this);
    m_delete->setObjectName("1173");
    m_print = new QPushButton("Print...", this);
    m_print->setObjectName("1557");
    m_setup = new QPushButton("Setup...", this);
    m_setup->setObjectName("1835");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("2");
    m_help = new CHelpButton(this);
    m_help->setObjectName("3");
    // Enter closes nothing: the dialog ends only through Close, Escape or its close box.
    for (QPushButton* b : {m_new, m_delete, m_print, m_setup, close, static_cast<QPushButton*>(m_help)}) {
        // A push button in a dialog is auto-default unless told otherwise, and Enter would then
        // press one of them.
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    left->addLayout(buttons);
    m_status = new CVTStatic(this);
    m_status->setObjectName("1564");
    left->addWidget(m_status);
    layout->addLayout(left, 2);
    // The invoice pages are the program's own: no link leaves them.
    m_web = CreatePageWebView(this, [](const QUrl&) { return true; });
    m_web->setObjectName("1773");
    layout->addWidget(m_web, 3);
    resize(1000, 600);

    connect(m_new, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_print, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(m_setup, &QPushButton::clicked, this, [this] { OnSetup(); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
}

CInvoicesDlg::~CInvoicesDlg() = default;

bool CInvoicesDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("InvoicesDlg");
    m_list->InsertColumn(0, Translate("Date"), CVTListCtrl::kDate);
    m_list->InsertColumn(1, Translate("Customer"), CVTListCtrl::kNumberThenText);
    m_list->InsertColumn(2, Translate("Amount"), CVTListCtrl::kDecimal);
    FillList();
    ShowMessagePage(Translate("No invoice selected."));
    m_status->hide();
    m_delete->setEnabled(false);
    m_print->setEnabled(false);
    return true;
}

// Close, Escape and the close box all end here, so this is where the last page's file is removed.
void CInvoicesDlg::reject() {
    m_page.Remove();
    CBaseDialog::reject();
}

void CInvoicesDlg::FillList() {
    CWaitCursor wait;
    // Clearing the list could change the selection and start OnSelectionChanged() in the middle of
    // the refill, so the list's signals are held until the method ends.
    const QSignalBlocker quiet(m_list);
    m_list->DeleteAllItems();
    const std::string symbol = m_document->GetCurrencySymbol();
    try {
        CInvoiceRS rs(m_document->GetDatabase());
        // Newest invoices come first.
        rs.m_strSort = "InvoiceDate DESC";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            auto* customer = m_document->GetObjectList().FindByID<CCustomer>(rs.m_CustomerID);
            // An invoice whose customer is no longer in the herd's objects gets no row, so the
            // list can be shorter than the table.
            if (!customer)
                continue;
            const int row = m_list->InsertItem(m_list->GetItemCount(), FormatDisplayDate(rs.m_InvoiceDate));
            m_list->SetItemText(row, 1, customer->CustomerName);
            // A total not yet stored shows as "-" until the invoice is selected; ShowInvoice()
            // then puts the computed total in its place.
            m_list->SetItemText(
                row, 2, rs.m_Total.IsNull() ? "-" : FormatCurrency(rs.m_Total, symbol.c_str(), false));
            m_list->SetItemData(row, static_cast<quintptr>(rs.m_InvoiceID));
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to read Invoices from database", e);
    }
    for (int c = 0; c < m_list->GetColumnCount(); ++c)
        m_list->resizeColumnToContents(c);
}

void CInvoicesDlg::OnSelectionChanged() {
    CWaitCursor wait;
    const std::vector<int> rows = SelectedRows(m_list);
    m_delete->setEnabled(!rows.empty());
    // Printing takes the page on display, which is an invoice only when a single row is selected;
    // deletion works on any number of rows.
    m_print->setEnabled(rows.size() == 1);
    if (rows.empty()) {
        ShowMessagePage(Translate("No invoice selected."));
        return;
    }
    if (rows.size() > 1) {
        ShowMessagePage(Translate("Multiple invoices selected."));
        return;
    }
    m_status->setText(QString::fromStdString(Translate("Generating invoice...")));
    m_status->show();
    // Painted at once, because the work below keeps the event loop from running and the text would
    // otherwise appear too late.
    m_status->repaint();
    if (!ShowInvoice(static_cast<int>(m_list->GetItemData(rows.front()))))
        ShowMessagePage(Translate("Unable to show invoice."));
    m_status->hide();
}

// The path is read before the file object is moved away. The view loads the page after setUrl()
// returns, so the file has to outlive this call; m_page keeps it.
void CInvoicesDlg::Navigate(platform::TemporaryFile page) {
    m_web->setUrl(QUrl::fromLocalFile(QString::fromStdString(page.Path())));
    m_page = std::move(page); // the previous page's file goes with its owner
}

// An empty stored header counts as none, so clearing the text in the setup dialog brings the
// default heading back.
std::string CInvoicesDlg::GetHeaderHTML() {
    std::string header = platform::Profile::GetString("Invoices", "HeaderHTML", "");
    return header.empty() ? GetDefaultHeaderHTML() : header;
}

// Each step that can fail comes before the list or the view is touched, so on false the caller can
// put a message page up instead. The temporary file belongs to the local variable until Navigate()
// takes it over.
bool CInvoicesDlg::ShowInvoice(int invoiceID) {
    CInvoice invoice(m_document);
    if (!invoice.Load(invoiceID) || !invoice.ComputeCharges() ||
        !m_document->GetObjectList().FindByID<CCustomer>(invoice.GetCustomerID()))
        return false;
    std::string error;
    platform::TemporaryFile page = platform::TemporaryFile::Create("VTInvoice", "htm", &error);
    if (!page.IsValid()) {
        ShowMessageText(FormatTranslated("Unable to create HTML file %s: %s",
                                         platform::TemporaryFolder().c_str(), error.c_str()));
        return false;
    }
    if (!invoice.WriteHTML(page.Path(), GetHeaderHTML(), false))
        return false;
    const std::string symbol = m_document->GetCurrencySymbol();
    // The fresh total replaces the amount in the row. Rows are matched by invoice ID, so other
    // selected rows keep their amounts.
    for (int row : SelectedRows(m_list))
        if (static_cast<int>(m_list->GetItemData(row)) == invoiceID)
            m_list->SetItemText(row, 2, FormatCurrency(invoice.GetTotal(), symbol.c_str(), true));
    Navigate(std::move(page));
    return true;
}

// Used for plain notices in place of an invoice. If the page can't be written, the reason appears
// in a message box and the view keeps its current page.
void CInvoicesDlg::ShowMessagePage(const std::string& text) {
    CVTWebPage page;
    std::string error;
    if (!page.OpenTemporary("VTInvoice", &error)) {
        ShowMessageText(FormatTranslated("Unable to create temporary HTML file %s: %s",
                                         platform::TemporaryFolder().c_str(), error.c_str()));
        return;
    }
    try {
        page.BeginDocument("Orvelle", 0xFFFFFF, 0x000000);
        page.BeginParagraph(2);
        // The text is escaped so that characters such as an ampersand or angle bracket show as
        // typed.
        page.WriteCellText(EscapeHTML(text));
        page.EndParagraph();
        page.EndDocument();
        page.Close();
    } catch (const platform::FileException& e) {
        ShowMessageText(FormatTranslated("Unable to create temporary HTML file %s: %s",
                                         page.GetFilePath().c_str(), e.GetErrorMessage().c_str()));
        return;
    }
    // The file is handed on after the page has been closed, so the view reads finished contents,
    // and it outlives the local page object.
    Navigate(page.TakeTemporaryFile());
}

// Builds a centred heading followed by the farm's name, address and phone. Empty fields add no
// line, so the block has no gaps, and with no lines at all the paragraph is left out.
std::string CInvoicesDlg::GetDefaultHeaderHTML() {
    std::string html = "<h1 align='center'>" + EscapeHTML(Translate("Invoice")) + "</h1>\r\n";
    std::vector<std::string> lines;
    try {
        CHerdInfoRS rs(m_document->GetDatabase());
        rs.Open();
        if (!rs.IsEOF()) {
            for (const std::string* text : {&rs.m_FarmName, &rs.m_FarmAddress1, &rs.m_FarmAddress2})
                if (!text->empty())
                    lines.push_back(*text);
            if (!rs.m_FarmCity.empty())
                lines.push_back(rs.m_FarmCity + ", " + rs.m_FarmState + " " + rs.m_FarmZip);
            if (!rs.m_FarmPhone.empty())
                lines.push_back(rs.m_FarmPhone);
        }
    } catch (CVTDBException&) {
        // Without the farm's information the heading stands alone.
    }
    if (!lines.empty()) {
        html += "<p align='center'>\r\n";
        for (const std::string& line : lines)
            html += EscapeHTML(line) + "<br>\r\n";
        html += "</p>\r\n";
    }
    return html;
}

void CInvoicesDlg::OnNew() {
    CNewInvoicesDlg dialog(m_document, this);
    if (dialog.DoModal() == platform::IDOK)
        FillList();
}

void CInvoicesDlg::OnDelete() {
    const std::vector<int> rows = SelectedRows(m_list);
    if (rows.empty() ||
        TranslatedMessageBox("Are you sure you want to delete the selected invoice(s)?",
                             platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    // The IDs are gathered first because the check, the database and the list need different
    // things: the first two work by ID, the list by row.
    std::vector<int> ids;
    for (int row : rows)
        ids.push_back(static_cast<int>(m_list->GetItemData(row)));
    std::string reason;
    // A refusal may come without a reason, in which case nothing is shown and nothing is deleted.
    if (!CInvoice::MayDelete(m_document, ids, reason)) {
        if (!reason.empty())
            ShowMessageText(reason, platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return;
    }
    // The selected invoices go together or not at all.
    try {
        CVTDatabase* db = m_document->GetDatabase();
        CVTTransactionGuard guard(*db);
        for (int id : ids)
            db->ExecuteSQL(FormatText("DELETE FROM Invoice WHERE InvoiceID = %d", id));
        // An exception before this point skips the commit and the removal of the rows, so the list
        // still shows the selected invoices.
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException("Unable to delete invoice", e);
        return;
    }
    const QSignalBlocker quiet(m_list);
    // Removed from the last row up so that the remaining numbers stay valid: of rows 1 and 3,
    // taking 1 first would move the other to 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_list->DeleteItem(*row);
    // With the list's signals held, OnSelectionChanged() does not run, so the buttons are switched
    // off by hand.
    m_delete->setEnabled(false);
    m_print->setEnabled(false);
}

void CInvoicesDlg::OnPrint() {
    PrintWebView(m_web, this);
}

// Prints whatever page the view holds, without looking at the selection; the callback is passed on
// to receive the outcome.
void CInvoicesDlg::PrintToPdf(const std::string& path, std::function<void(bool)> done) {
    PrintWebViewToPdf(m_web, path, std::move(done));
}

void CInvoicesDlg::OnSetup() {
    CInvoiceSetupDlg dialog(this);
    // The editor starts with the header in force. If that is the default, OK stores it as fixed
    // text, and later changes to the farm's details no longer reach it. The new header appears the
    // next time an invoice is shown.
    dialog.m_html = GetHeaderHTML();
    if (dialog.DoModal() == platform::IDOK)
        platform::Profile::WriteString("Invoices", "HeaderHTML", dialog.m_html);
}
