// The invoices dialog: invoices made for chosen customers, shown as pages, printed to PDF and
// deleted; the invoice header set up; the menu commands that open it and the cost profile.
#include "billing/ui/InvoicesDlg.h"
#include "application/ui/HerdWindowDocument.h"
#include "billing/ui/CostProfileSetupDlg.h"
#include "billing/ui/InvoiceSetupDlg.h"
#include "billing/ui/NewInvoicesDlg.h"
#include "platform/core/Profile.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/WizardDriver.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Hazel, born on 1 January 2024, is raised for Anders on a daily charge of 2.50; Brook Farm has no
// heifers. The farm's name and town make the default header.
const char* const kHerd = R"sql(
    INSERT INTO Customer (CustomerID, CustomerName, City, State, Zip) VALUES
        (9000001, 'Anders & Sons', 'Lodi', 'CA', '95240'), (9000002, 'Brook Farm', '', '', '');
    INSERT INTO BillingProfile VALUES (8000001, 'Heifers', 0, 0);
    INSERT INTO PeriodicCharge VALUES (8000001, 0, 'Board', 0, 2.5, 0, 690);
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday, CustomerID, BillingProfileID)
        VALUES (1, 'Hazel', 4, 'F', 0, 20240101000000, 9000001, 8000001);
    INSERT INTO GroupMembership VALUES (1, 91);
    UPDATE HerdInfo SET FarmName = 'Valley <Dairy>', FarmCity = 'Galt', FarmState = 'CA', FarmZip = '95632';
)sql";

std::string ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

bool WaitLoaded(QWebEngineView* web, const std::string& path) {
    QElapsedTimer timer;
    timer.start();
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
    QSignalSpy spy(web, &QWebEngineView::loadFinished);
    while (timer.elapsed() < 20000) {
        if (web->url() == url && !spy.isEmpty() && spy.last().first().toBool())
            return true;
        spy.wait(100);
    }
    return false;
}

void Click(QWidget& dialog, const char* id) {
    QTest::mouseClick(vttest::Child<QPushButton>(dialog, id), Qt::LeftButton);
}

} // namespace

class InvoicesDlgTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;

private slots:
    void init() {
        m_doc = vttest::OpenFixtureHerd(m_settings.path(), m_folder, m_path, kHerd);
        QVERIFY(m_doc);
    }
    void cleanup() { m_doc.reset(); }

    void invoicesAreMadeShownPrintedAndDeleted() {
        vttest::MessageRecorder messages;
        CInvoicesDlg dialog(&m_doc->GetHerd());
        dialog.show();
        CVTListCtrl* list = dialog.GetInvoiceList();
        QCOMPARE(list->GetItemCount(), 0);
        const std::string firstPage = dialog.GetPagePath();
        QVERIFY(ReadAll(firstPage).find("No invoice selected.") != std::string::npos);

        // New invoices for Anders only, dated 10 January 2024; made twice, they stay one invoice.
        for (int pass = 0; pass < 2; ++pass) {
            vttest::WhenModal<CNewInvoicesDlg>([](CNewInvoicesDlg& invoices) {
                CMyCheckListBox* customers = invoices.GetCustomerList();
                QCOMPARE(customers->count(), 2);
                QCOMPARE(customers->item(1)->text(), QString("Brook Farm"));
                QVERIFY(customers->GetCheck(1));
                customers->SetCheck(1, 0);
                invoices.GetDateCtrl()->SetDate(platform::DateTime(2024, 1, 10, 0, 0, 0));
                Click(invoices, "1");
            });
            Click(dialog, "1348");
            QCOMPARE(list->GetItemCount(), 1);
            QCOMPARE(list->GetItemText(0, 1), std::string("Anders & Sons"));
            QCOMPARE(list->GetItemText(0, 2), std::string("-"));
        }
        QCOMPARE(vttest::ReadRows(m_path, "SELECT InvoiceDate, CustomerID, Total FROM Invoice"),
                 (std::vector<std::vector<std::string>>{{"20240110000000", "9000001", "NULL"}}));

        // Selecting it works it out: ten days of board.
        list->topLevelItem(0)->setSelected(true);
        QCOMPARE(list->GetItemText(0, 2), std::string("$25.00"));
        QCOMPARE(vttest::ReadRows(m_path, "SELECT Total FROM Invoice"),
                 (std::vector<std::vector<std::string>>{{"25"}}));
        const std::string page = dialog.GetPagePath();
        QVERIFY(page != firstPage);
        QVERIFY(!QFileInfo::exists(QString::fromStdString(firstPage)));
        const std::string html = ReadAll(page);
        QVERIFY(html.find("Anders &amp; Sons") != std::string::npos);
        // The default header: the farm's name, written as text.
        QVERIFY(html.find("Valley &lt;Dairy&gt;<br>") != std::string::npos);
        QVERIFY(html.find("Galt, CA 95632<br>") != std::string::npos);
        QVERIFY(vttest::Child<QPushButton>(dialog, "1557")->isEnabled());

        QVERIFY(WaitLoaded(dialog.GetBrowser(), page));
        QTemporaryDir pdfFolder;
        const std::string pdf = pdfFolder.filePath("invoice.pdf").toStdString();
        bool done = false;
        bool ok = false;
        dialog.PrintToPdf(pdf, [&](bool result) {
            done = true;
            ok = result;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QVERIFY(ok);
        QProcess text;
        text.start("pdftotext", {QString::fromStdString(pdf), "-"});
        QVERIFY(text.waitForFinished(20000));
        const QByteArray printed = text.readAllStandardOutput();
        QVERIFY2(printed.contains("Anders & Sons"), printed.constData());
        QVERIFY2(printed.contains("Hazel"), printed.constData());

        // Deleted after Yes; the dialog's last page goes when it closes.
        messages.answers = {platform::IDYES};
        Click(dialog, "1173");
        QCOMPARE(list->GetItemCount(), 0);
        QCOMPARE(vttest::ReadRows(m_path, "SELECT COUNT(*) FROM Invoice"),
                 (std::vector<std::vector<std::string>>{{"0"}}));
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"Are you sure you want to delete the selected invoice(s)?"}));
        Click(dialog, "2");
        QVERIFY(!dialog.isVisible());
        QVERIFY(!QFileInfo::exists(QString::fromStdString(page)));
    }

    // An invoice dated before one already worked out is refused, and so is deleting the invoice before
    // a worked-out one on its own: either would bill days twice. Nothing is written.
    void daysAlreadyBilledAreNeverBilledAgain() {
        // Worked out as shown: 31 and 60 days of board at 2.50.
        vttest::MakeDatabaseFile(m_path, "INSERT INTO Invoice VALUES (0, 20240131000000, 9000001, 77.5);"
                                         "INSERT INTO Invoice VALUES (1, 20240331000000, 9000001, 150);");
        vttest::MessageRecorder messages;
        CInvoicesDlg dialog(&m_doc->GetHerd());
        dialog.show();
        CVTListCtrl* list = dialog.GetInvoiceList();
        QCOMPARE(list->GetItemCount(), 2);
        const auto before = vttest::ReadRows(m_path, "SELECT * FROM Invoice ORDER BY InvoiceID");

        vttest::WhenModal<CNewInvoicesDlg>([](CNewInvoicesDlg& invoices) {
            invoices.GetCustomerList()->SetCheck(1, 0);
            invoices.GetDateCtrl()->SetDate(platform::DateTime(2024, 2, 29, 0, 0, 0));
            Click(invoices, "1");
            QVERIFY(invoices.isVisible()); // stays open for another date
            invoices.reject();
        });
        Click(dialog, "1348");
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{
                     "The invoice of Anders & Sons dated Mar 31, 2024 already bills the days before "
                     "it.  A new invoice for this customer must be dated after it."}));
        QCOMPARE(vttest::ReadRows(m_path, "SELECT * FROM Invoice ORDER BY InvoiceID"), before);

        // The list is newest first: row 1 is 31 January.
        messages.messages.clear();
        messages.answers = {platform::IDYES};
        list->topLevelItem(1)->setSelected(true);
        Click(dialog, "1173");
        QCOMPARE(messages.Texts().back(),
                 std::string(
                     "The invoice of Anders & Sons dated Jan 31, 2024 cannot be deleted: the invoice dated "
                     "Mar 31, 2024, which has been worked out, would then bill its days again.  Delete that "
                     "invoice with it, or first."));
        QCOMPARE(list->GetItemCount(), 2);
        // Shown on selection, 31 January worked out again to the same 31 days of board.
        QCOMPARE(vttest::ReadRows(m_path, "SELECT * FROM Invoice ORDER BY InvoiceID"), before);
    }

    // One customer's worked-out invoice refuses only that customer: the others chosen get theirs.
    // Made again on its own day (stored here with a time of day), that invoice keeps its total and
    // so goes on guarding its days.
    void aCustomerIsRefusedAloneAndAnInvoiceMadeAgainKeepsItsDays() {
        vttest::MakeDatabaseFile(m_path, "INSERT INTO Invoice VALUES (0, 20240331103000, 9000001, 227.5);");
        vttest::MessageRecorder messages;
        CInvoicesDlg dialog(&m_doc->GetHerd());
        dialog.show();
        auto makeOn = [&](const platform::DateTime& date, bool brookToo, bool staysOpen) {
            vttest::WhenModal<CNewInvoicesDlg>([&](CNewInvoicesDlg& invoices) {
                CMyCheckListBox* customers = invoices.GetCustomerList();
                QVERIFY(customers->GetCheck(0) && customers->GetCheck(1));
                customers->SetCheck(1, brookToo ? 1 : 0);
                invoices.GetDateCtrl()->SetDate(date);
                Click(invoices, "1");
                QCOMPARE(invoices.isVisible(), staysOpen);
                if (staysOpen) {
                    QVERIFY(!customers->GetCheck(0)); // the refused customer is no longer chosen
                    invoices.reject();
                }
            });
            Click(dialog, "1348");
        };
        const std::string refused = "The invoice of Anders & Sons dated Mar 31, 2024 already bills the days "
                                    "before it.  A new invoice for this customer must be dated after it.";

        makeOn(platform::DateTime(2024, 2, 29, 0, 0, 0), true, false);
        QCOMPARE(messages.Texts(), std::vector<std::string>{refused});
        QCOMPARE(vttest::ReadRows(m_path, "SELECT InvoiceID, InvoiceDate, CustomerID, Total FROM Invoice "
                                          "ORDER BY InvoiceID"),
                 (std::vector<std::vector<std::string>>{{"0", "20240331103000", "9000001", "227.5"},
                                                        {"1", "20240229000000", "9000002", "NULL"}}));
        QCOMPARE(dialog.GetInvoiceList()->GetItemCount(), 2);

        // The same day as the stored one: made again, not refused as dated after it.
        messages.messages.clear();
        makeOn(platform::DateTime(2024, 3, 31, 0, 0, 0), false, false);
        QVERIFY(messages.Texts().empty());
        QCOMPARE(
            vttest::ReadRows(m_path, "SELECT InvoiceDate, Total FROM Invoice WHERE CustomerID = 9000001"),
            (std::vector<std::vector<std::string>>{{"20240331103000", "227.5"}}));
        // ... and still guarding February.
        makeOn(platform::DateTime(2024, 2, 29, 0, 0, 0), false, true);
        QCOMPARE(messages.Texts(), std::vector<std::string>{refused});
        QCOMPARE(vttest::ReadValue(m_path, "SELECT COUNT(*) FROM Invoice"), std::string("2"));

        // Shown, the invoice of 31 March bills its whole last day: 91 days of board.
        dialog.GetInvoiceList()->topLevelItem(0)->setSelected(true);
        QCOMPARE(vttest::ReadValue(m_path, "SELECT Total FROM Invoice WHERE InvoiceID = 0"),
                 std::string("227.5"));
    }

    void setupHeaderIsUsedUntilEmptied() {
        vttest::MessageRecorder messages;
        CInvoicesDlg dialog(&m_doc->GetHerd());
        dialog.show();
        vttest::WhenModal<CInvoiceSetupDlg>([](CInvoiceSetupDlg& setup) {
            QVERIFY(setup.GetEdit()->toPlainText().startsWith("<h1 align='center'>Invoice</h1>"));
            setup.GetEdit()->setPlainText("<h2>Valley Heifer Raising</h2>");
            Click(setup, "1");
        });
        Click(dialog, "1835");
        QCOMPARE(platform::Profile::GetString("Invoices", "HeaderHTML", ""),
                 std::string("<h2>Valley Heifer Raising</h2>"));
        QCOMPARE(dialog.GetHeaderHTML(), std::string("<h2>Valley Heifer Raising</h2>"));
        vttest::WhenModal<CInvoiceSetupDlg>([](CInvoiceSetupDlg& setup) {
            setup.GetEdit()->clear();
            Click(setup, "1");
        });
        Click(dialog, "1835");
        QCOMPARE(dialog.GetHeaderHTML(), dialog.GetDefaultHeaderHTML());
        QVERIFY(messages.Texts().empty());
    }

    // The Tools menu of an open herd carries Do Invoices and Setup Cost Profile.
    void toolsMenuOpensInvoicesAndCostProfile() {
        vttest::MessageRecorder messages;
        vttest::StartWithoutWelcome(m_settings.path() + "/app");
        auto app = vttest::StartProgram();
        QVERIFY(app->OpenDocumentFile(m_path));
        QMenu* tools = app->GetMainFrame()->GetMenu("Tools");
        QAction* invoices = vttest::FindIn(tools, 32922);
        QAction* costs = vttest::FindIn(tools, 32933);
        QVERIFY(invoices && invoices->isEnabled());
        QVERIFY(costs && costs->isEnabled());
        bool invoicesShown = false;
        vttest::WhenModal<CInvoicesDlg>([&invoicesShown](CInvoicesDlg& dialog) {
            invoicesShown = true;
            Click(dialog, "2");
        });
        invoices->trigger();
        QVERIFY(invoicesShown);
        bool costsShown = false;
        vttest::WhenModal<CCostProfileSetupDlg>([&costsShown](CCostProfileSetupDlg& dialog) {
            costsShown = true;
            dialog.reject();
        });
        costs->trigger();
        QVERIFY(costsShown);
        QVERIFY(messages.Texts().empty());
        app->ExitInstance();
    }
};

QTEST_MAIN(InvoicesDlgTest)
#include "InvoicesDlgTest.moc"
