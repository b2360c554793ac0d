/*
 * Checks the generated welcome and help pages, the vt: links in them and the stored list of recent
 * herds. Tests that need only markup ask PageText for a string and search it, while the browser
 * test writes the page into a shown view and clicks links with script. What a link may do depends
 * on the callbacks passed to SetCommands, so tests fill in just the ones they need. The recent
 * lists are read from stored settings, which are put in place before the page text is made.
 */
#include "application/ui/VantoraApp.h"
#include "application/ui/WelcomeView.h"
#include "database/PXRegistry.h"
#include "database/TranslationMap.h"
#include "platform/core/Profile.h"
#include "support/MessageRecorder.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QtTest>
#include <fstream>

namespace {
// The temporary stream closes at the end of its statement, so the file is complete on disk before
// its path is handed out.
std::string Touch(const QTemporaryDir& dir, const QString& name) {
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path) << "herd";
    return path;
}
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}
} // namespace

// The settings folder is a member, so its path outlives each test while init empties it.
class WelcomeViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    // Qt Test runs this before every test and every data row. Without the wipe, File1 to File8
    // from the "eight and three" row would still be listed in "earlier only", which expects 2
    // rows.
    void init() {
        QDir(m_settings.path()).removeRecursively();
        QDir().mkpath(m_settings.path());
        platform::Profile::SetFolderForTesting(m_settings.path().toStdString());
    }

    void pathsInLinks() {
        // Each byte becomes two hex digits: C is 43, the colon 3A, the backslash 5C. The link then
        // holds no spaces, quotes or backslashes.
        QCOMPARE(CWelcomeView::EncodePath("C:\\Farm"), std::string("433A5C4661726D"));
        QCOMPARE(CWelcomeView::DecodePath("433A5C4661726D"), std::string("C:\\Farm"));
        // Three digits do not divide into pairs, so the result is empty rather than a partial
        // path.
        QCOMPARE(CWelcomeView::DecodePath("433"), std::string());
        QCOMPARE(CWelcomeView::DecodePath(CWelcomeView::EncodePath("/granja/Peña.hrdx")), std::string("/granja/Peña.hrdx"));
    }

    void recentHerdsOfBothListsAlternateRows_data() {
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("earlier");
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0 << 0 << 0;
        QTest::newRow("eight and three") << 8 << 3 << 11;
        QTest::newRow("earlier only") << 0 << 2 << 2;
    }
    void recentHerdsOfBothListsAlternateRows() {
        QFETCH(int, own);
        QFETCH(int, earlier);
        QFETCH(int, rows);
        QTemporaryDir dir;
        for (int i = 1; i <= own; ++i)
            platform::Profile::WriteString("Recent File List", "File" + std::to_string(i),
                                           Touch(dir, QString("own%1.hrdx").arg(i)));
        // This file is never created, so its entry must be left out of the page. Slot 9 is free
        // because a row fills at most eight.
        platform::Profile::WriteString("Recent File List", "File9", dir.filePath("gone.hrdx").toStdString());
        CPXRegistry older("Tarnwell Software", "Vantora", RegistryRoot::CurrentUser);
        for (int i = 1; i <= earlier; ++i)
            older.SetString("Recent File List", "File" + std::to_string(i), Touch(dir, QString("old%1.hrd").arg(i)));
        CWelcomeView view;
        CWelcomeView::Commands commands;
        // An empty callback is enough to make the open command available; the commands left unset
        // must appear without links.
        commands.openHerd = [] {};
        view.SetCommands(commands);
        const std::string page = view.PageText(CWelcomeView::kWelcomePage);
        // The trailing space matches links that carry a path and passes over the plain vt:open
        // command.
        QCOMPARE(Count(page, "href=\"vt:open "), rows);
        // Rows alternate starting with listItem1, so 11 herds give 6 of the first style and 5 of
        // the second.
        QCOMPARE(Count(page, "<tr><td class=\"listItem1\">"), (rows + 1) / 2);
        QCOMPARE(Count(page, "<tr><td class=\"listItem2\">"), rows / 2);
        QVERIFY(page.find("gone.hrdx") == std::string::npos);
        QVERIFY(page.rfind("<!DOCTYPE html>\n<html>\n<head>\n <meta charset=\"utf-8\">\n <title>Welcome To Vantora</title>", 0) == 0);
        QVERIFY(page.find("<td class=\"activeTab\"><a class=\"tabText\" href=\"vt:welcome\">Welcome</a>") != std::string::npos);
        // Commands not in this version are shown without a link.
        QVERIFY(page.find("<span class=\"tabText\">Update</span>") != std::string::npos);
        QVERIFY(page.find("href=\"vt:new\"") == std::string::npos);
        QVERIFY(page.find("href=\"vt:open\"><img") != std::string::npos);
    }

    void pagesInSpanish() {
        SetInterfaceLanguage(kSpanish);
        CWelcomeView view;
        const std::string help = view.PageText(CWelcomeView::kHelpPage);
        QVERIFY(help.find("<td class=\"activeTab\"><a class=\"tabText\" href=\"vt:gethelp\">") != std::string::npos);
        QVERIFY(help.find("Tutorial.htm") != std::string::npos);
        QVERIFY(view.PageText(CWelcomeView::kWelcomePage).find("RecentHerdsS.svg") != std::string::npos);
        // Later tests compare English text, such as the message for a herd that is not found.
        SetInterfaceLanguage(kEnglish);
    }

    void linksRunTheirCommands() {
        QTemporaryDir dir;
        const std::string herd = Touch(dir, "farm.hrdx");
        vttest::MessageRecorder messages;
        CWelcomeView view;
        std::vector<std::string> opened;
        int convert = 0, openDialog = 0;
        CWelcomeView::Commands commands;
        commands.openFile = [&](const std::string& p) { opened.push_back(p); };
        commands.openHerd = [&] { ++openDialog; };
        commands.convertHerd = [&] { ++convert; };
        view.SetCommands(commands);
        QVERIFY(view.RunLink(QString::fromStdString("vt:open " + CWelcomeView::EncodePath(herd))));
        // The space may arrive percent-encoded, and both forms must open the same file.
        QVERIFY(view.RunLink("vt:open%20" + QString::fromStdString(CWelcomeView::EncodePath(herd))));
        QCOMPARE(opened, (std::vector<std::string>{herd, herd}));
        // 433 decodes to an empty path, so the message ends right after its space.
        view.RunLink("vt:open 433");
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Could not find herd database "});
        view.RunLink("vt:open");
        view.RunLink("vt:convert");
        view.RunLink("vt:Convert"); // commands are case-sensitive
        view.RunLink("vt:new");     // no new-herd wizard yet: nothing
        QCOMPARE(openDialog, 1);
        QCOMPARE(convert, 1);
        QVERIFY(!view.RunLink("https://example.invalid/"));
    }

    void commandLinksWorkOnlyOnTheGeneratedPage() {
        QTemporaryDir dir;
        CWelcomeView view;
        int convert = 0;
        CWelcomeView::Commands commands;
        commands.convertHerd = [&] { ++convert; };
        view.SetCommands(commands);
        view.show();
        // The spy is attached before the page is written so that the load signal cannot be missed.
        QSignalSpy loaded(&view, &CBrowserView::loadFinished);
        QVERIFY(view.WritePage(CWelcomeView::kWelcomePage));
        QVERIFY(loaded.wait(20000));
        // The script runs asynchronously, hence the polling comparison that follows.
        view.GetWebView()->page()->runJavaScript("document.querySelector('a[href=\"vt:convert\"]').click();",
                                                 QWebEngineScript::ApplicationWorld);
        QTRY_COMPARE_WITH_TIMEOUT(convert, 1, 10000);
        // A page from elsewhere shown in the same view cannot run commands.
        const std::string other = dir.filePath("other.html").toStdString();
        std::ofstream(other) << "<html><body><a id=x href=\"vt:convert\">x</a></body></html>";
        view.ShowFile(other);
        QVERIFY(loaded.wait(20000));
        view.GetWebView()->page()->runJavaScript("document.getElementById('x').click();",
                                                 QWebEngineScript::ApplicationWorld);
        // A blocked command gives no signal to wait for, so a fixed pause leaves time for a
        // wrongly run one to be counted.
        QTest::qWait(1500);
        QCOMPARE(convert, 1);
    }

    void recentFileListKeepsNineNewestFirst() {
        QTemporaryDir dir;
        for (int i = 1; i <= 11; ++i)
            CVantoraApp::AddToRecentFiles(dir.filePath(QString("h%1.hrdx").arg(i)).toStdString());
        // Adding h5 again moves it to the front: h5, h11 to h6, h4, h3. Had its old entry stayed,
        // File9 would be h4.
        CVantoraApp::AddToRecentFiles(dir.filePath("h5.hrdx").toStdString());
        QCOMPARE(platform::Profile::GetString("Recent File List", "File1", ""), dir.filePath("h5.hrdx").toStdString());
        QCOMPARE(platform::Profile::GetString("Recent File List", "File2", ""), dir.filePath("h11.hrdx").toStdString());
        QCOMPARE(platform::Profile::GetString("Recent File List", "File9", ""), dir.filePath("h3.hrdx").toStdString());
    }
};

// Qt WebEngine needs custom schemes registered before the application object exists, so the order
// here matters.
int main(int argc, char** argv) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    RegisterVantoraUrlScheme();
    QApplication app(argc, argv);
    WelcomeViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WelcomeViewTest.moc"
