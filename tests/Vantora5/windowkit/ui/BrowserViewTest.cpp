/*
 * Drives CBrowserView with real pages on a running web engine: files written for the purpose,
 * pages from CVTWebPage and an address nobody answers. Navigation, printing and scripts finish
 * later through the event loop, so a test starts something and then waits, mostly in WaitLoaded(),
 * before it checks the view, its history or the files left on disk. Temporary pages pass from the
 * writer to the view by move, and the view removes them when it goes. main() sets up the engine
 * before the application object is made, an order the tests depend on.
 */
#include "reports/VTWebPage.h"
#include "support/MessageRecorder.h"
#include "windowkit/ui/BrowserView.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QtTest>
#include <filesystem>
#include <fstream>

namespace {

// A page of the program: a table of animals written by the page writer into a temporary file.
platform::TemporaryFile WriteListPage(const std::string& cell) {
    // Begin and End calls nest and must pair up. The page is closed before its temporary file is
    // taken, so a reader finds it complete; the file then belongs to the caller.
    CVTWebPage page;
    if (!page.OpenTemporary("List"))
        return {};
    page.BeginDocument("Open Cows", 0xFFFFFF, 0x000000);
    page.BeginTable(1, 2, 0, 100);
    page.BeginRow();
    page.BeginCell(0, 1, -1, 1, 1);
    page.WriteCellText(cell);
    page.EndCell();
    page.EndRow();
    page.EndTable();
    page.EndDocument();
    page.Close();
    return page.TakeTemporaryFile();
}

std::string WriteFile(const QTemporaryDir& dir, const char* name, const std::string& html) {
    const std::string path = dir.filePath(name).toStdString();
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before its path is returned.
    std::ofstream(path) << html;
    return path;
}

// Waits for a page to finish loading. A navigation the view refused may report its end as a failed
// load, and on a busy machine that report can come after the next navigation has started: the wait
// is for a successful load.
bool WaitLoaded(CBrowserView& view) {
    // The spy sees just the signals sent after this line, so call this straight after starting a
    // navigation, before events are processed.
    QSignalSpy spy(&view, &CBrowserView::loadFinished);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        // The signals so far are looked at again in each round: a failed load is passed over and
        // the wait goes on until 20 seconds are up.
        for (const QList<QVariant>& arguments : spy)
            if (arguments.first().toBool())
                return true;
        spy.wait(100);
    }
    return false;
}

} // namespace

class BrowserViewTest : public QObject {
    Q_OBJECT
private slots:
    void pageOfTheWriterPrintsToPdfWithItsTable() {
        CBrowserView view;
        view.resize(800, 600);
        view.show();
        platform::TemporaryFile page = WriteListPage("Daisy 4711");
        QVERIFY(page.IsValid());
        view.ShowFile(std::move(page));
        QVERIFY(WaitLoaded(view));
        QTemporaryDir dir;
        const std::string pdf = dir.filePath("list.pdf").toStdString();
        // Two flags, so that a failed print (done, not ok) is told from a callback that never
        // came. Both are written by the callback, which runs while the wait below processes
        // events.
        bool done = false, ok = false;
        view.PrintToPdf(pdf, [&](bool result) {
            done = true;
            ok = result;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QVERIFY(ok);
        QProcess text;
        // pdftotext has to be on the path; '-' sends the text to standard output.
        text.start("pdftotext", {QString::fromStdString(pdf), "-"});
        QVERIFY(text.waitForFinished(20000));
        QVERIFY2(text.readAllStandardOutput().contains("Daisy 4711"), "the table's text is in the PDF");
    }

    void backAndForwardOverTwoPages() {
        QTemporaryDir dir;
        const std::string second = WriteFile(dir, "b.html", "<html><body><p id=b>Second</p></body></html>");
        const std::string first = WriteFile(dir, "a.html", "<html><body><a href=\"b.html\">next</a></body></html>");
        CBrowserView view;
        view.show();
        QVERIFY(!view.CanGoBack());
        QVERIFY(!view.CanGoForward());
        view.ShowFile(first);
        QVERIFY(WaitLoaded(view));
        QVERIFY(!view.CanGoBack());
        view.ShowFile(second);
        QVERIFY(WaitLoaded(view));
        QVERIFY(view.CanGoBack());
        QVERIFY(!view.CanGoForward());
        view.ExecuteCommand(ID_BROWSER_BACK);
        QVERIFY(WaitLoaded(view));
        QVERIFY(view.GetWebView()->url().toLocalFile().endsWith("a.html"));
        QVERIFY(view.CanGoForward());
        view.ExecuteCommand(ID_BROWSER_FORWARD);
        QVERIFY(WaitLoaded(view));
        QVERIFY(view.GetWebView()->url().toLocalFile().endsWith("b.html"));
    }

    void caughtLinksDoNotNavigate() {
        QTemporaryDir dir;
        const std::string page = WriteFile(dir, "links.html",
                                           "<html><body><a id=cmd href=\"vt:new\">New herd</a>"
                                           "<a id=other href=\"other.html\">Other</a></body></html>");
        WriteFile(dir, "other.html", "<html><body>Other</body></html>");
        CBrowserView view;
        view.show();
        QList<QUrl> caught;
        // Returning true keeps the link from being followed; false lets the view go there as
        // usual.
        view.SetLinkHandler([&](const QUrl& url) {
            if (url.scheme() != kVantoraScheme)
                return false;
            caught.append(url);
            return true;
        });
        view.ShowFile(page);
        QVERIFY(WaitLoaded(view));
        view.GetWebView()->page()->runJavaScript("document.getElementById('cmd').click();",
                                                 QWebEngineScript::ApplicationWorld);
        // A caught link loads nothing, so the wait is for the handler's list and not for a page.
        QTRY_COMPARE_WITH_TIMEOUT(caught.size(), 1, 10000);
        QCOMPARE(caught.first().toString(), QString("vt:new"));
        QVERIFY(view.GetWebView()->url().toLocalFile().endsWith("links.html"));
        // An ordinary link is followed.
        view.GetWebView()->page()->runJavaScript("document.getElementById('other').click();",
                                                 QWebEngineScript::ApplicationWorld);
        QVERIFY(WaitLoaded(view));
        QVERIFY(view.GetWebView()->url().toLocalFile().endsWith("other.html"));
        QCOMPARE(caught.size(), 1);
    }

    void temporaryPageGoesWithItsView() {
        std::string path;
        {
            CBrowserView view;
            platform::TemporaryFile page = WriteListPage("Rosa");
            // The path is noted first, as the handle is given away on the next line.
            path = page.Path();
            view.ShowFile(std::move(page));
            QVERIFY(WaitLoaded(view));
            QVERIFY(std::filesystem::exists(path));
        }
        QVERIFY(!std::filesystem::exists(path));
        // A page shown without the flag stays; with it, only the last one shown goes.
        QTemporaryDir dir;
        const std::string kept = WriteFile(dir, "kept.html", "<p>kept</p>");
        const std::string first = WriteFile(dir, "first.html", "<p>1</p>");
        const std::string second = WriteFile(dir, "second.html", "<p>2</p>");
        {
            CBrowserView view;
            view.ShowFile(kept);
            QVERIFY(WaitLoaded(view));
        }
        QVERIFY(std::filesystem::exists(kept));
        {
            CBrowserView view;
            view.m_bDeleteOnClose = true;
            view.ShowFile(first);
            QVERIFY(WaitLoaded(view));
            view.ShowFile(second);
            QVERIFY(WaitLoaded(view));
        }
        QVERIFY(std::filesystem::exists(first));
        QVERIFY(!std::filesystem::exists(second));
    }

    void saveAsHtmlCopiesTheShownFile() {
        QTemporaryDir dir;
        const std::string shown = WriteFile(dir, "shown.html", "<html><body><a id=l href=\"away.html\">x</a></body></html>");
        WriteFile(dir, "away.html", "<p>away</p>");
        const std::string saved = dir.filePath("saved.html").toStdString();
        vttest::MessageRecorder messages;
        CBrowserView view;
        // Takes the place of asking the user for a path, so the command runs unattended.
        view.SetSavePathChooser([&] { return saved; });
        view.ExecuteCommand(ID_BROWSER_SAVE_HTML); // nothing shown yet
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Unable to copy HTML file."});
        view.ShowFile(shown);
        QVERIFY(WaitLoaded(view));
        view.GetWebView()->page()->runJavaScript("document.getElementById('l').click();",
                                                 QWebEngineScript::ApplicationWorld);
        QVERIFY(WaitLoaded(view));
        view.ExecuteCommand(ID_BROWSER_SAVE_HTML);
        std::ifstream in(saved);
        const std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The name 'away.html' occurs in the link of shown.html but not in the text of away.html
        // itself, so finding it proves that the copy is of the file given to ShowFile(), not of
        // the page reached through the link.
        QVERIFY(copy.find("away.html") != std::string::npos);
        QCOMPARE(messages.messages.size(), size_t(1));
    }

    // A web page that cannot be reached (the maker's support page off line) says so.
    void aWebPageThatCannotBeReachedSaysSo() {
        // The system picks a free port for the server; once it is closed, nothing listens there
        // and the connection fails without leaving the machine.
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost));
        const QUrl url(QString("http://127.0.0.1:%1/VT").arg(gone.serverPort()));
        gone.close();
        CBrowserView view;
        view.resize(600, 400);
        view.show();
        view.GetWebView()->setUrl(url);
        // The page's text comes back later, also after this test: it is kept where it can land.
        auto text = std::make_shared<QString>();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // Each try asks for the text again and checks what earlier answers have left,
                // since toPlainText() answers later.
                view.GetWebView()->page()->toPlainText([text](const QString& shown) { *text = shown; });
                return text->contains("could not be loaded");
            }(),
            30000);
        // The reason in brackets can vary, so just the words before and after it are compared.
        QVERIFY2(text->startsWith("The page " + url.toString() + " could not be loaded ("), qPrintable(*text));
        QVERIFY(text->endsWith("Check the connection to the internet and try again."));
    }

    void printoutFrameIsTitledPrintPreview() {
        QMdiArea area;
        platform::Document document;
        // No frame factory is given here, and the title 'Print Preview' is expected although the
        // document was given none.
        platform::DocTemplate browserPages("browser", [](platform::Document&) {
            return std::unique_ptr<QWidget>(new CBrowserView);
        });
        platform::View* view = browserPages.OpenView(document, area);
        QVERIFY(view);
        QCOMPARE(view->GetParentFrame()->windowTitle(), QString("Print Preview"));
        auto* browser = dynamic_cast<CBrowserView*>(view);
        QVERIFY(browser);
        // The count takes in any separators as well as the buttons.
        QCOMPARE(browser->GetToolBar()->actions().size(), 7);
        QVERIFY(!browser->GetToolBar()->actions().at(0)->isEnabled()); // Back
    }
};

int main(int argc, char** argv) {
    // Root in CI: the web engine's sandbox cannot start there.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    // The scheme must be registered before the application object exists, and the variables above
    // set before the engine starts and reads them. QTEST_MAIN would make the application first, so
    // main() is written out here.
    RegisterVantoraUrlScheme();
    QApplication app(argc, argv);
    BrowserViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "BrowserViewTest.moc"
