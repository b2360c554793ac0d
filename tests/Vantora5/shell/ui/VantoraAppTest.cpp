/*
 * Checks the application object from its first decisions to its exit. The choices of language,
 * start-up action and herd folder are static functions, tested with plain values and tables. The
 * other tests build a CVantoraApp, set an opener where herds are needed, and start it with
 * InitInstance. They then send command numbers through the main frame's router and finish with
 * ExitInstance. What has to outlive a run goes through platform::Profile, which is emptied before
 * each test, so a test that needs a stored value writes it before the start.
 */
#include "database/Messages.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandRouter.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/VantoraApp.h"
#include "support/MessageRecorder.h"
#include "support/ShellWindows.h"

#include <QLocalSocket>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

class VantoraAppTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    // Qt Test runs this before each test function, so a language or window position stored by one
    // test can't change the start of the next.
    void init() {
        // Each test starts from empty settings.
        vttest::StartFromEmptySettings(m_settings.path());
    }

    // The rows fix the order of precedence: a command-line switch beats the stored language, and
    // the stored one beats the system's. The numbers are 1 English, 2 Spanish, 3 Turkish and 4
    // Portuguese.
    void languageResolution_data() {
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("stored"); // 0: none stored
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("language");
        QTest::newRow("system Turkish") << 3 << 0 << QStringList{"vantora"} << 3;
        QTest::newRow("stored wins over system") << 3 << 1 << QStringList{"vantora"} << 1;
        // The switch is found behind a file name and in any letter case, and it beats both other
        // sources: system 1 and stored 1 still give 2.
        QTest::newRow("switch in lower case") << 1 << 1 << QStringList{"vantora", "herd.hrdx", "/spanish"} << 2;
        // The order on the command line doesn't count. /ENGLISH comes first here, yet the result
        // is 2.
        QTest::newRow("Spanish is searched first") << 1 << 4 << QStringList{"vantora", "/ENGLISH", "/SPANISH"} << 2;
        QTest::newRow("Portuguese before Turkish") << 1 << 1 << QStringList{"vantora", "/Turkish", "/Portuguese"} << 4;
        QTest::newRow("English switch") << 2 << 2 << QStringList{"vantora", "/English"} << 1;
    }
    void languageResolution() {
        QFETCH(int, system);
        QFETCH(int, stored);
        QFETCH(QStringList, arguments);
        QFETCH(int, language);
        std::optional<int> s;
        // A 0 in the table becomes an empty optional, so the first row passes no stored language
        // and falls back to system language 3.
        if (stored)
            s = stored;
        QCOMPARE(CVantoraApp::ResolveLanguage(system, s, arguments), language);
    }

    // The rows differ from the "last herd" row in as few values as the case needs, so each shows
    // which condition overrides the others. The last herd is opened only with startup 1,
    // lastFileOK 1, firstTime 0 and an existing file.
    void startupChoice_data() {
        QTest::addColumn<int>("startup");
        QTest::addColumn<int>("lastFileOK");
        QTest::addColumn<int>("firstTime");
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("lastHerd");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("action");
        using A = CVantoraApp::StartupAction;
        // The file wins even though startup 2 alone would do nothing and firstTime 1 alone would
        // show the welcome.
        QTest::newRow("command line file") << 2 << 0 << 1 << true << "" << false << int(A::OpenCommandLineFile);
        QTest::newRow("first start") << 1 << 1 << 1 << false << "/h.hrdx" << true << int(A::ShowWelcome);
        QTest::newRow("last herd") << 1 << 1 << 0 << false << "/h.hrdx" << true << int(A::OpenLastHerd);
        // A last-file flag of 0 means the previous start did not get as far as a successfully
        // opened herd, so the same file is not opened again automatically.
        QTest::newRow("crash guard") << 1 << 0 << 0 << false << "/h.hrdx" << true << int(A::ShowWelcome);
        QTest::newRow("welcome setting") << 0 << 1 << 0 << false << "/h.hrdx" << true << int(A::ShowWelcome);
        // Startup 2 opens nothing, although the last herd is there and could be opened.
        QTest::newRow("nothing") << 2 << 1 << 0 << false << "/h.hrdx" << true << int(A::Nothing);
        QTest::newRow("no last herd") << 1 << 1 << 0 << false << "" << false << int(A::ShowWelcome);
        // A remembered name is not enough: the file must still exist, or the welcome is shown.
        QTest::newRow("last herd gone") << 1 << 1 << 0 << false << "/gone.hrdx" << false << int(A::ShowWelcome);
    }
    void startupChoice() {
        QFETCH(int, startup);
        QFETCH(int, lastFileOK);
        QFETCH(int, firstTime);
        QFETCH(bool, file);
        QFETCH(QString, lastHerd);
        QFETCH(bool, exists);
        QFETCH(int, action);
        // The action is compared as an int because the table column holds ints.
        QCOMPARE(int(CVantoraApp::ChooseStartup(startup, lastFileOK, firstTime, file, lastHerd.toStdString(), exists)),
                 action);
    }

    void herdFolderAndSettingsOfStartUp() {
        // The folder name follows the language: 3 gives the Turkish name, 1 the English one. The
        // result is UTF-8, so this source file must stay UTF-8 too.
        QCOMPARE(CVantoraApp::DefaultHerdFolder(3, "/home/a/Documents"), std::string("/home/a/Documents/Sürüler"));
        QCOMPARE(CVantoraApp::DefaultHerdFolder(1, "/d"), std::string("/d/Herds"));
        // The program name and the switch are skipped, and the first plain argument is the file.
        QCOMPARE(CVantoraApp::CommandLineFile({"vantora", "/SPANISH", "farm.hrdx"}), std::string("farm.hrdx"));
        // -Embedding is the argument COM passes when it starts a program as an automation server.
        QVERIFY(CVantoraApp::IsAutomationStart({"vantora", "-Embedding"}));

        // Stored Spanish and an English switch are set against each other: this run must use 1,
        // while the profile keeps 2.
        platform::Profile::WriteInt("Settings", "Language", 2);
        CVantoraApp app({"vantora", "/english"}, vttest::QuietStart());
        QVERIFY(app.InitInstance());
        QCOMPARE(app.GetLanguage(), 1);
        QCOMPARE(platform::Profile::GetInt("Settings", "Language", 0), 2); // the switch is not stored
        QVERIFY(QFileInfo(QString::fromStdString(app.GetTranslationDatabasePath())).exists());
        QCOMPARE(Translate("&File"), std::string("&File"));
        // A change of language takes effect on the running program, so the next Translate already
        // answers in Spanish.
        app.SetLanguage(2);
        QCOMPARE(Translate("&File"), std::string("&Archivo"));
        // The fallbacks 1 and 5 differ from the expected 0, so these checks pass only if the start
        // really wrote both values.
        QCOMPARE(platform::Profile::GetInt("Startup", "FirstTime", 1), 0);
        QCOMPARE(platform::Profile::GetInt("Settings", "StartupLastFileOK", 5), 0);
        app.ExitInstance();
    }

    void herdFromTheCommandLineAndFromASecondStart() {
        QTemporaryDir dir;
        const QString herd = dir.filePath("farm.hrdx");
        // The opener below never reads the file, so one byte of content is enough.
        std::ofstream(herd.toStdString()) << "x";
        std::vector<std::string> opened;
        CVantoraApp::Options options = vttest::QuietStart();
        // The hand-over needs single-instance mode, which this test switches on for both app
        // objects.
        options.singleInstance = true;
        CVantoraApp app({"vantora", herd}, options);
        // The opener must be set before InitInstance, because that call already opens the file
        // from the command line.
        app.SetHerdOpener([&](const std::string& path) {
            opened.push_back(path);
            return std::make_unique<platform::Document>();
        });
        QVERIFY(app.InitInstance());
        QCOMPARE(opened, std::vector<std::string>{herd.toStdString()});
        QCOMPARE(app.GetDocuments().size(), size_t(1));

        // A second start of the program hands its file over and ends.
        const QString other = dir.filePath("other.hrdx");
        std::ofstream(other.toStdString()) << "x";
        // The spy is connected before the second start, so the signal can't be missed.
        QSignalSpy handed(&app, &CVantoraApp::filesHandedOver);
        CVantoraApp second({"vantora", other}, options);
        // False tells the caller to end: the second copy has passed on its file and must not run.
        QVERIFY(!second.InitInstance());
        // Both copies live in this process. Waiting runs the event loop, which lets the first one
        // receive the file.
        QVERIFY(handed.wait(5000));
        QCOMPARE(opened.back(), other.toStdString());
        QCOMPARE(app.GetDocuments().size(), size_t(2));
        app.ExitInstance();
    }

    void exitAsksEveryView() {
        CVantoraApp app({"vantora"}, vttest::QuietStart());
        auto document = std::make_unique<platform::Document>();
        // The opener moves the document into the app, so this pointer is kept for removing the
        // views later.
        platform::Document* herd = document.get();
        vttest::EditingView first, second;
        herd->AddView(&first);
        herd->AddView(&second);
        // The document can be handed out once only; a second call would return null. The path is
        // ignored, so the file needn't exist.
        app.SetHerdOpener([&](const std::string&) { return std::move(document); });
        QVERIFY(app.InitInstance());
        QVERIFY(app.OpenDocumentFile("/farm.hrdx"));
        // The unsaved view is the second one, so the exit is stopped only if the app goes on
        // asking after the first has agreed.
        second.unsaved = true;
        app.GetMainFrame()->GetRouter().Execute(57665);
        QVERIFY(app.GetMainFrame()->isVisible());
        second.unsaved = false;
        app.GetMainFrame()->GetRouter().Execute(57665);
        QVERIFY(!app.GetMainFrame()->isVisible());
        // The views are locals and are destroyed before the app, so they are taken out of the
        // document while they still exist.
        herd->RemoveView(&first);
        herd->RemoveView(&second);
        app.ExitInstance();
    }

    void windowPlacementRoundTrip() {
        {
            CVantoraApp app({"vantora"}, vttest::QuietStart());
            QVERIFY(app.InitInstance());
            CMainFrame* frame = app.GetMainFrame();
            frame->showNormal();
            frame->setGeometry(40, 50, 700, 500);
            // The placement is stored by the time the window has closed and the app has exited;
            // the next block reads it back.
            frame->close();
            app.ExitInstance();
        }
        const std::string stored = platform::Profile::GetString("Settings", "WindowPos", "");
        // The second number is the show state, and 1 means normal. The stored text is printed if
        // the check fails.
        QVERIFY2(stored.rfind("0,1,", 0) == 0, stored.c_str());
        {
            CVantoraApp app({"vantora"}, vttest::QuietStart());
            QVERIFY(app.InitInstance());
            // A new app object must restore 700 by 500 from the profile alone. The position is not
            // compared.
            QCOMPARE(app.GetMainFrame()->geometry().size(), QSize(700, 500));
            app.ExitInstance();
        }
        // A minimised or hidden placement comes back in normal size; a broken one is ignored.
        for (const char* text : {"0,2,-1,-1,-1,-1,10,10,610,410", "0,0,-1,-1,-1,-1,10,10,610,410", "garbage"}) {
            // The text is written before the app is made, so the start finds it. Show states 2 and
            // 0 must not leave the window minimised, and "garbage" must not make the start fail.
            platform::Profile::WriteString("Settings", "WindowPos", text);
            CVantoraApp app({"vantora"}, vttest::QuietStart());
            QVERIFY(app.InitInstance());
            QVERIFY(!app.GetMainFrame()->isMinimized());
            QVERIFY(!app.GetMainFrame()->isMaximized());
            app.ExitInstance();
        }
    }

    void menuSeparatorsAreTidied() {
        QMenu menu;
        menu.addSeparator();
        menu.addAction("A");
        menu.addSeparator();
        menu.addSeparator();
        menu.addAction("B");
        menu.addSeparator();
        // Leading and trailing separators go and neighbours are merged: | A | | B | becomes A | B.
        // They have to be removed from the menu, not just hidden, since the loop below lists all
        // its actions.
        CMainFrame::TidySeparators(&menu);
        QStringList items;
        for (QAction* a : menu.actions())
            items << (a->isSeparator() ? "|" : a->text());
        QCOMPARE(items, (QStringList{"A", "|", "B"}));
        // With -1 the second argument decides, and the change to large images lies above 144 and
        // no higher than 168. With 0 the size stays 32 even at 168.
        QCOMPARE(CMainFrame::ToolbarImageSize(-1, 144), 32);
        QCOMPARE(CMainFrame::ToolbarImageSize(-1, 168), 64);
        QCOMPARE(CMainFrame::ToolbarImageSize(0, 168), 32);
    }

    void multiUserSwitchSaysSoOnlyWhenSwitchedOn() {
        vttest::MessageRecorder messages;
        CVantoraApp app({"vantora"}, vttest::QuietStart());
        QVERIFY(app.InitInstance());
        app.GetMainFrame()->GetRouter().Execute(33024);
        QVERIFY(app.IsMultiUserMode());
        QCOMPARE(platform::Profile::GetInt("Settings", "IsMultiuserMode", 0), 1);
        app.GetMainFrame()->GetRouter().Execute(33024);
        QVERIFY(!app.IsMultiUserMode());
        // Counted after both switches: the one message belongs to switching on, and switching off
        // adds none.
        QCOMPARE(messages.messages.size(), size_t(1));
        app.ExitInstance();
    }

    void converterMissingOrFailing() {
        vttest::MessageRecorder messages;
        CVantoraApp app({"vantora"}, vttest::QuietStart());
        QTemporaryDir dir;
        // The path points into an empty folder, so the converter is missing even on a machine that
        // has it. RunConverter is called without InitInstance.
        app.SetConverterPathForTesting(dir.filePath("ConvertVTDB").toStdString());
        QVERIFY(!app.RunConverter(dir.filePath("old.hrd").toStdString(), dir.filePath("new.hrdx").toStdString()));
        QCOMPARE(messages.Texts(), std::vector<std::string>{"The Vantora herd database conversion program was not found."});
        int exitCode = -1;
        // True means that the program ran, not that it succeeded. Its result comes back in
        // exitCode, here 3 in place of the initial -1.
        QVERIFY(app.RunProgramAndWait("/bin/sh", {"-c", "exit 3"}, true, exitCode));
        QCOMPARE(exitCode, 3);
        // A program that can't be started gives false, which sets it apart from one that ran and
        // failed.
        QVERIFY(!app.RunProgramAndWait(dir.filePath("no-such-program").toStdString(), {}, true, exitCode));
    }
};

// The macro creates the one QApplication of the process, which the app objects of all tests share.
QTEST_MAIN(VantoraAppTest)
#include "VantoraAppTest.moc"
