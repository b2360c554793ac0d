#pragma once
// Where the heifer raiser creates, views, prints and deletes invoices. Selecting one invoice works
// it out from the herd's records and shows its page; "New..." makes invoices for chosen customers,
// "Setup..." edits the HTML at the top of every invoice. Each page is a temporary file of the
// program's private folder; only the page shown exists, and none once the dialog has closed.
#include "platform/core/TempFiles.h"
#include "windowkit/ui/BaseDialog.h"

#include <functional>
#include <string>

class CHelpButton;
class CVTListCtrl;
class CVTStatic;
class CVantoraDoc;
class QPushButton;
class QWebEngineView;

class CInvoicesDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 271 };
    CInvoicesDlg(CVantoraDoc* document, QWidget* parent = nullptr);
    ~CInvoicesDlg() override;

    // Reads the list again from the herd file, newest first.
    void FillList();
    // Works the invoice out and shows its page; false when it could not be computed or written.
    bool ShowInvoice(int invoiceID);
    // Shows a page that holds only the text.
    void ShowMessagePage(const std::string& text);
    // The heading "Invoice" above the farm's name and address from the herd information.
    std::string GetDefaultHeaderHTML();
    // The header the invoices use: the one set up, or the default one.
    std::string GetHeaderHTML();

    void OnNew();
    void OnDelete();
    void OnPrint();
    void OnSetup();
    // Prints the page shown to a PDF file; the callback gets whether it worked.
    void PrintToPdf(const std::string& path, std::function<void(bool)> done);

    CVTListCtrl* GetInvoiceList() const { return m_list; }
    QWebEngineView* GetBrowser() const { return m_web; }
    // The file of the page shown; empty before the first page.
    const std::string& GetPagePath() const { return m_page.Path(); }

    void reject() override;

protected:
    bool OnInitDialog() override;

private:
    void OnSelectionChanged();
    // Makes `page` the page shown; the previous page's file goes.
    void Navigate(platform::TemporaryFile page);

    CVantoraDoc* m_document;
    platform::TemporaryFile m_page;
    CVTListCtrl* m_list = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_setup = nullptr;
    QWebEngineView* m_web = nullptr;
    CVTStatic* m_status = nullptr;
    CHelpButton* m_help = nullptr;
};
