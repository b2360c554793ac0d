// "Update Vantora" as the user meets it: reached through the Tools menu of the main frame, checking
// against a local HTTPS web site, offering the download only when the site names a newer version.
#include "online/ui/CheckForUpdatesDlg.h"

#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "application/ui/WelcomeView.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandRouter.h"
#include "support/ApplicationWindows.h"
#include "support/LocalHttpsServer.h"
#include "support/MessageRecorder.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using vttest::HttpRequest;
using vttest::HttpResponse;
using vttest::LocalHttpsServer;

namespace {

QString Message(const CCheckForUpdatesDlg& dialog) {
    // Reads the label on every call, so a polling check sees the text change as the dialog moves
    // from checking to its answer.
    return dialog.MessageArea()->text();
}

} // namespace

// Stands for the user's browser: the desktop hands it the https addresses the program opens.
class Browser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by its name, given as "openUrl" to setUrlHandler, so a
    // rename here must be repeated there. Each call is kept, so a page opened twice shows up as
    // two entries.
    void openUrl(const QUrl& url) { opened.append(url); }
};

// The tests steer the web site through m_version and m_status, which the server's handler reads
// afresh at each request. A test therefore sets them before it shows the dialog or triggers the
// command. In these tests 5.007C counts as the current version and 5.008A as a newer one.
class CheckForUpdatesDlgTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Ends in a line break, which must not reach the dialog's text: the message expected is
    // "(5.008A)".
    std::string m_version = "5.008A\r\n";
    int m_status = 200;
    std::unique_ptr<LocalHttpsServer> m_site;

private slots:
    // Qt Test runs this before each test function. Emptying the settings comes before the site
    // address is written to them, and the new server starts with no requests, which the counts of
    // zero rely on.
    void init() {
        vttest::StartFromEmptySettings(m_settings.path());
        m_version = "5.008A\r\n";
        m_status = 200;
        m_site = std::make_unique<LocalHttpsServer>([this](const HttpRequest&) {
            HttpResponse r{m_status, m_version};
            r.contentType = "text/plain";
            return r;
        });
        m_site->TrustCertificate();
        platform::Profile::WriteString("Settings", "WebSite", m_site->Url(""));
    }

    void newerVersionOffersTheDownload() {
        CCheckForUpdatesDlg dialog;
        std::vector<std::string> opened;
        bool browserStarts = false;
        // The opener holds browserStarts by reference, so setting it to true later lets the same
        // dialog succeed on a second click.
        dialog.SetBrowserOpener([&](const std::string& address) {
            opened.push_back(address);
            return browserStarts;
        });
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Update Vantora"));
        QTRY_VERIFY(
            Message(dialog).startsWith("A new version of Vantora (5.008A) is available for download."));
        QCOMPARE(Message(dialog),
                 QString("A new version of Vantora (5.008A) is available for download.\nClick "
                         "'Download Now' to download the new version."));
        QCOMPARE(dialog.Button()->text(), QString("Download Now"));
        QCOMPARE(m_site->LastRequest().path, std::string("/VT/VTVersion.txt"));

        // No browser: the dialog stays with the reason, and the program does not close.
        dialog.Button()->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(Message(dialog), QString("Vantora is unable to open a browser window."));
        QVERIFY(!dialog.m_bDownloadStarted);

        browserStarts = true;
        dialog.Button()->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.m_bDownloadStarted);
        QCOMPARE(opened.back(), m_site->Url("/VT/LatestVersion.asp"));
        // The failed attempt counts too, because the address is recorded before the opener returns
        // false.
        QCOMPARE(opened.size(), size_t(2));
    }

    void upToDateOnlyCloses() {
        m_version = "5.007C";
        CCheckForUpdatesDlg dialog;
        int opened = 0;
        // Counts the call and returns true, so a browser opened by mistake would not be hidden
        // behind a failure message.
        dialog.SetBrowserOpener([&](const std::string&) { return ++opened > 0; });
        dialog.show();
        QTRY_COMPARE(Message(dialog), QString("Your current version (5.007C) is up to date."));
        QCOMPARE(dialog.Button()->text(), QString("Close"));
        dialog.Button()->click();
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.m_bDownloadStarted);
        QCOMPARE(opened, 0);
    }

    void serverFailureIsExplained() {
        // The body still names 5.008A, so the status has to win over a version that would
        // otherwise be offered.
        m_status = 503;
        CCheckForUpdatesDlg dialog;
        dialog.show();
        QTRY_COMPARE(Message(dialog), QString("An error occurred on the server:\nHTTP status code = 503"));
        QCOMPARE(dialog.Button()->text(), QString("Close"));
    }

    void plainHttpSiteIsNotAsked() {
        // Were this site asked, 9.999Z would pass for a newer version and change the message.
        LocalHttpsServer plain([](const HttpRequest&) { return HttpResponse{200, "9.999Z"}; }, false);
        platform::Profile::WriteString("Settings", "WebSite", plain.Url(""));
        CCheckForUpdatesDlg dialog;
        int opened = 0;
        dialog.SetBrowserOpener([&](const std::string&) { return ++opened > 0; });
        dialog.show();
        // Compares only the beginning, since the port that follows the last colon belongs to the
        // running server.
        QTRY_VERIFY(
            Message(dialog).startsWith("Unable to determine the latest version of Vantora:\nThe update "
                                       "address must begin with https: http://127.0.0.1:"));
        QCOMPARE(plain.RequestCount(), 0);
        dialog.Button()->click();
        QCOMPARE(opened, 0);
    }

    void toolsMenuRunsTheCheckOnceEveryWindowMayClose() {
        CVantoraApp app({"vantora"}, vttest::QuietStart());
        auto document = std::make_unique<platform::Document>();
        // Kept because the opener moves the document out. The opener can deliver it only once.
        platform::Document* herd = document.get();
        vttest::EditingView view;
        herd->AddView(&view);
        app.SetHerdOpener([&](const std::string&) { return std::move(document); });
        QVERIFY(app.InitInstance());
        QVERIFY(app.OpenDocumentFile("/farm.hrdx"));
        CMainFrame* frame = app.GetMainFrame();
        QAction* update = nullptr;
        for (QAction* a : frame->GetMenu("Tools")->actions())
            if (a->text() == "&Update Vantora...")
                update = a;
        QVERIFY(update);
        frame->GetRouter().UpdateCommands();
        QVERIFY(update->isEnabled());

        {
            vttest::MessageRecorder messages;
            view.unsaved = true;
            update->trigger();
            QCOMPARE(messages.Texts(),
                     std::vector<std::string>{
                         "One or more windows are open and have not been saved. You must save "
                         "your work before running the Vantora Update Wizard."});
            // The refusal comes before any contact with the site.
            QCOMPARE(m_site->RequestCount(), 0);
        }

        // Every window may close: the dialog checks, and closing it leaves the program running.
        view.unsaved = false;
        m_version = "5.007C";
        QString seen;
        QTimer poll;
        // trigger() does not return while the modal dialog is open, so the click has to come from
        // a timer running inside the dialog's own event loop. The button is left alone until the
        // "Checking" text is gone, and the text is read before the click closes the dialog.
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CCheckForUpdatesDlg*>(QApplication::activeModalWidget());
            if (dialog && dialog->Button()->isEnabled() && !Message(*dialog).startsWith("Checking")) {
                seen = Message(*dialog);
                dialog->Button()->click();
            }
        });
        poll.start(20);
        update->trigger();
        poll.stop();
        QCOMPARE(seen, QString("Your current version (5.007C) is up to date."));
        QVERIFY(frame->isVisible());

        // The welcome page's update link runs the same command.
        app.OnWelcome();
        auto* welcome = frame->findChild<CWelcomeView*>();
        QVERIFY(welcome);
        // The next answer has the same text, so an old value would make the comparison pass
        // without a dialog.
        seen.clear();
        poll.start(20);
        welcome->RunLink("vt:update");
        poll.stop();
        QCOMPARE(seen, QString("Your current version (5.007C) is up to date."));

        // A newer version: "Download Now" opens the download page in the browser and closes the program.
        m_version = "5.008A";
        Browser browser;
        QDesktopServices::setUrlHandler("https", &browser, "openUrl");
        poll.start(20);
        update->trigger();
        poll.stop();
        // Must happen before browser goes out of scope, as the handler refers to it.
        QDesktopServices::unsetUrlHandler("https");
        // 26 characters of "A new version of Vantora (" and 5 of "5.008" make 31, so the
        // comparison stops before the letter.
        QCOMPARE(seen.left(31), QString("A new version of Vantora (5.008"));
        QCOMPARE(browser.opened,
                 QList<QUrl>{QUrl(QString::fromStdString(m_site->Url("/VT/LatestVersion.asp")))});
        QVERIFY(!frame->isVisible());
        // The view is a local declared after app and is destroyed first, so it is detached from
        // the document beforehand.
        herd->RemoveView(&view);
        app.ExitInstance();
    }
};

// Creates the QApplication that the widgets need, then runs the private slots in the order they
// are declared.
QTEST_MAIN(CheckForUpdatesDlgTest)
#include "CheckForUpdatesDlgTest.moc"
