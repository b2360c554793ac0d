/*
 * Checks how the application object starts, opens herds, converts old ones and closes. Pure
 * decisions such as language and startup action are static functions fed from tables, while the
 * tests of a running program build a CVantoraApp, call InitInstance, act through OpenDocumentFile,
 * RunConverter or the main frame's commands, and finish with ExitInstance. What opens a herd is
 * chosen before InitInstance: a lambda given to SetHerdOpener, or the real herd documents. The
 * stored settings are state shared by all of them, so they are emptied before each test.
 * Conversions run a small shell script, and messages, file bytes and folder listings show what
 * happened.
 */
#include "application/ui/VantoraApp.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/WelcomeView.h"
#include "database/Messages.h"
#include "database/ui/ConvertDatabaseDlg.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandRouter.h"
#include "setup/HerdFolder.h"
#include "support/ApplicationWindows.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/OtherCopies.h"

#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Herds opened as the program opens them.
void UseRealHerds(CVantoraApp& app) {
    // Has to run before InitInstance, as the tests here do. Tests that only care about which path
    // is opened set a lambda with SetHerdOpener instead.
    InstallHerdDocuments(app);
}

// Reads in binary mode so that nothing is translated. A missing file gives an empty string, so
// comparing with bytes taken earlier also notices a herd that was deleted.
std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A herd file of the old Access format, with a word the stand-in converter reads.
void WriteOldHerd(const std::string& path, const std::string& word) {
    std::string bytes(64, 'x');
    // The 16 bytes at offset 4 are the 15 letters and spaces of the signature plus its closing
    // zero. The explicit length keeps that zero, at which a plain string constructor would stop.
    bytes.replace(4, 16, std::string("Standard Jet DB\0", 16));
    // The word starts at offset 64, behind the filler. The temporary stream is closed at the end
    // of the statement, so the file is complete when the function returns.
    std::ofstream(path, std::ios::binary) << bytes << word;
}

// Sorted because a directory is listed in no fixed order. Capitals sort before small letters, so
// "Farm.hrdx" comes before "converted.src" in the expected lists. Leftover journals or temporary
// files would appear here too.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

class VantoraAppTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    void init() {
        // Each test starts from empty settings.
        vttest::StartFromEmptySettings(m_settings.path());
    }

    // The column names and types must match the QFETCH lines of the test. As the switch rows show,
    // 1 is English, 2 Spanish, 3 Turkish and 4 Portuguese.
    void languageResolution_data() {
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("stored"); // 0: none stored
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("language");
        QTest::newRow("system Turkish") << 3 << 0 << QStringList{"vantora"} << 3;
        QTest::newRow("stored wins over system") << 3 << 1 << QStringList{"vantora"} << 1;
        QTest::newRow("switch in lower case") << 1 << 1 << QStringList{"vantora", "herd.hrdx", "/spanish"} << 2;
        // The English switch stands first on the command line and 4 is stored, yet the result is
        // 2: the fixed order of the search decides, not the order of the arguments.
        QTest::newRow("Spanish is searched first") << 1 << 4 << QStringList{"vantora", "/ENGLISH", "/SPANISH"} << 2;
        QTest::newRow("Portuguese before Turkish") << 1 << 1 << QStringList{"vantora", "/Turkish", "/Portuguese"} << 4;
        QTest::newRow("English switch") << 2 << 2 << QStringList{"vantora", "/English"} << 1;
        // The path contains "/SPANISH", so a search for the text anywhere in an argument would
        // wrongly give 2.
        QTest::newRow("a folder named Spanish farm is no switch")
            << 1 << 1 << QStringList{"vantora", "/home/ana/SPANISH farm/herd.hrdx"} << 1;
        // Extra text after the switch or before it is enough to make it no switch, so the stored 1
        // stays.
        QTest::newRow("a switch inside another argument is none")
            << 1 << 1 << QStringList{"vantora", "/TURKISHX", "x/PORTUGUESE"} << 1;
    }
    void languageResolution() {
        QFETCH(int, system);
        QFETCH(int, stored);
        QFETCH(QStringList, arguments);
        QFETCH(int, language);
        // Stays empty when the row says 0, which lets the system language count: the first row has
        // system 3 and nothing stored, and gives 3.
        std::optional<int> s;
        if (stored)
            s = stored;
        QCOMPARE(CVantoraApp::ResolveLanguage(system, s, arguments), language);
    }

    void startupChoice_data() {
        QTest::addColumn<int>("startup");
        QTest::addColumn<int>("lastFileOK");
        QTest::addColumn<int>("firstTime");
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("lastHerd");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("action");
        using A = CVantoraApp::StartupAction;
        // The file wins over all the other inputs: without it, firstTime 1 would lead to the
        // welcome page and startup 2 to nothing.
        QTest::newRow("command line file") << 2 << 0 << 1 << true << "" << false << int(A::OpenCommandLineFile);
        // Differs from the next row only in firstTime, which outranks a last herd that exists and
        // may be opened.
        QTest::newRow("first start") << 1 << 1 << 1 << false << "/h.hrdx" << true << int(A::ShowWelcome);
        QTest::newRow("last herd") << 1 << 1 << 0 << false << "/h.hrdx" << true << int(A::OpenLastHerd);
        // Only lastFileOK differs from the row above; at 0 the last herd is not opened again,
        // although it exists.
        QTest::newRow("crash guard") << 1 << 0 << 0 << false << "/h.hrdx" << true << int(A::ShowWelcome);
        QTest::newRow("welcome setting") << 0 << 1 << 0 << false << "/h.hrdx" << true << int(A::ShowWelcome);
        // Startup 2 opens nothing, even with a usable last herd; 0 asks for the welcome page and 1
        // for the last herd.
        QTest::newRow("nothing") << 2 << 1 << 0 << false << "/h.hrdx" << true << int(A::Nothing);
        // This row and the next are the two ways a last herd can be missing: no path stored, or a
        // path whose file is gone. Both fall back to the welcome page.
        QTest::newRow("no last herd") << 1 << 1 << 0 << false << "" << false << int(A::ShowWelcome);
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
        // Whether the file exists is passed in as a value, so the table needs no files on disk.
        // The action is compared as int because the column holds an int.
        QCOMPARE(int(CVantoraApp::ChooseStartup(startup, lastFileOK, firstTime, file, lastHerd.toStdString(), exists)),
                 action);
    }

    void herdFolderAndSettingsOfStartUp() {
        // The folder name follows the language number: 3 gives the Turkish name, 1 the English
        // one.
        QCOMPARE(DefaultHerdFolder(3, "/home/a/Documents"), std::string("/home/a/Documents/Sürüler"));
        QCOMPARE(DefaultHerdFolder(1, "/d"), std::string("/d/Herds"));
        QCOMPARE(CVantoraApp::CommandLineFile({"vantora", "/SPANISH", "farm.hrdx"}), std::string("farm.hrdx"));
        // A path that does not exist is still the file asked for, never taken for a switch.
        QCOMPARE(CVantoraApp::CommandLineFile({"vantora", "/english", "-style", "/gone/farm.hrdx"}),
                 std::string("/gone/farm.hrdx"));
        QVERIFY(CVantoraApp::IsAutomationStart({"vantora", "-Embedding"}));

        // Spanish is stored while the command line says English, so the checks below can tell the
        // language in use from the one kept in the settings.
        platform::Profile::WriteInt("Settings", "Language", 2);
        CVantoraApp app({"vantora", "/english"}, vttest::QuietStart());
        QVERIFY(app.InitInstance());
        QCOMPARE(app.GetLanguage(), 1);
        QCOMPARE(platform::Profile::GetInt("Settings", "Language", 0), 2); // the switch is not stored
        QVERIFY(QFileInfo(QString::fromStdString(app.GetTranslationDatabasePath())).exists());
        // In English the text comes back unchanged; after SetLanguage(2) the same key gives the
        // Spanish menu text, without a restart.
        QCOMPARE(Translate("&File"), std::string("&File"));
        app.SetLanguage(2);
        QCOMPARE(Translate("&File"), std::string("&Archivo"));
        // The defaults 1 and 5 differ from the expected 0, so a value that start-up never wrote
        // would fail the check instead of passing by default.
        QCOMPARE(platform::Profile::GetInt("Startup", "FirstTime", 1), 0);
        QCOMPARE(platform::Profile::GetInt("Settings", "StartupLastFileOK", 5), 0);
        app.ExitInstance();
    }

    void herdFromTheCommandLineAndFromASecondStart() {
        QTemporaryDir dir;
        const QString herd = dir.filePath("farm.hrdx");
        // One byte is enough, since the opener below never reads the file; it only notes the path
        // and returns an empty document.
        std::ofstream(herd.toStdString()) << "x";
        std::vector<std::string> opened;
        CVantoraApp::Options options = vttest::QuietStart();
        options.singleInstance = true;
        CVantoraApp app({"vantora", herd}, options);
        // Set before InitInstance, because that call already opens the file of the command line.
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
        // The spy must exist before the second start, or a signal sent early would be missed.
        QSignalSpy handed(&app, &CVantoraApp::filesHandedOver);
        CVantoraApp second({"vantora", other}, options);
        // False means that this start is not to go on: the first one holds the single instance and
        // takes over the file.
        QVERIFY(!second.InitInstance());
        // Both objects live in this process, so the first one can receive the path only while
        // events are processed; the wait does that for up to five seconds.
        QVERIFY(handed.wait(5000));
        QCOMPARE(opened.back(), other.toStdString());
        QCOMPARE(app.GetDocuments().size(), size_t(2));
        app.ExitInstance();
    }

    void exitAsksEveryView() {
        CVantoraApp app({"vantora"}, vttest::QuietStart());
        auto document = std::make_unique<platform::Document>();
        platform::Document* herd = document.get();
        vttest::EditingView first, second;
        herd->AddView(&first);
        herd->AddView(&second);
        // Moves the only document out, so this opener serves a single call; a second one would
        // return null.
        app.SetHerdOpener([&](const std::string&) { return std::move(document); });
        QVERIFY(app.InitInstance());
        QVERIFY(app.OpenDocumentFile("/farm.hrdx"));
        // Only the second view has unsaved work, so asking just the first view would let the
        // program close.
        second.unsaved = true;
        // This command closes the main frame unless a view objects. It is sent twice: refused
        // while the second view is unsaved, carried out once it is not.
        app.GetMainFrame()->GetRouter().Execute(57665);
        QVERIFY(app.GetMainFrame()->isVisible());
        second.unsaved = false;
        app.GetMainFrame()->GetRouter().Execute(57665);
        QVERIFY(!app.GetMainFrame()->isVisible());
        // The views live on the stack and are destroyed before the application that owns the
        // document, so they are taken out first; the document would otherwise keep pointers to
        // dead views.
        herd->RemoveView(&first);
        herd->RemoveView(&second);
        app.ExitInstance();
    }

    void windowPlacementRoundTrip() {
        {
            CVantoraApp app({"vantora"}, vttest::QuietStart());
            QVERIFY(app.InitInstance());
            CMainFrame* frame = app.GetMainFrame();
            // Restored to normal state first, so that the geometry set next is the one of a normal
            // window.
            frame->showNormal();
            frame->setGeometry(40, 50, 700, 500);
            frame->close();
            app.ExitInstance();
        }
        // Read after the first program has ended, so the text is what the next start will find.
        const std::string stored = platform::Profile::GetString("Settings", "WindowPos", "");
        // The second number is the window's state: 1 here for a normal window, while the texts
        // below use 2 for minimised and 0 for hidden. The stored text is printed if the check
        // fails.
        QVERIFY2(stored.rfind("0,1,", 0) == 0, stored.c_str());
        {
            CVantoraApp app({"vantora"}, vttest::QuietStart());
            QVERIFY(app.InitInstance());
            // Only the size is compared, not the position.
            QCOMPARE(app.GetMainFrame()->geometry().size(), QSize(700, 500));
            app.ExitInstance();
        }
        // A minimised or hidden placement comes back in normal size; a broken one is ignored.
        for (const char* text : {"0,2,-1,-1,-1,-1,10,10,610,410", "0,0,-1,-1,-1,-1,10,10,610,410", "garbage"}) {
            // Written before the application is built, since the placement is applied at start-up;
            // each text therefore needs a start of its own.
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
        // Separators at either end go and neighbouring ones become one, so the six entries shrink
        // to three. The action list is inspected because it holds separators even where a menu
        // would not draw them.
        CMainFrame::TidySeparators(&menu);
        QStringList items;
        for (QAction* a : menu.actions())
            items << (a->isSeparator() ? "|" : a->text());
        QCOMPARE(items, (QStringList{"A", "|", "B"}));
        // With -1 the second argument decides, 144 giving 32 and 168 giving 64. With 0 the size
        // stays 32 even at 168.
        QCOMPARE(CMainFrame::ToolbarImageSize(-1, 144), 32);
        QCOMPARE(CMainFrame::ToolbarImageSize(-1, 168), 64);
        QCOMPARE(CMainFrame::ToolbarImageSize(0, 168), 32);
    }

    void multiUserSwitchSaysSoOnlyWhenSwitchedOn() {
        vttest::MessageRecorder messages;
        CVantoraApp app({"vantora"}, vttest::QuietStart());
        QVERIFY(app.InitInstance());
        // The same command switches the mode on and, sent again below, off.
        app.GetMainFrame()->GetRouter().Execute(33024);
        QVERIFY(app.IsMultiUserMode());
        // The default is 0, so a 1 can only come from the command having stored it.
        QCOMPARE(platform::Profile::GetInt("Settings", "IsMultiuserMode", 0), 1);
        app.GetMainFrame()->GetRouter().Execute(33024);
        QVERIFY(!app.IsMultiUserMode());
        // Two switches but one message: the one that turned the mode on.
        QCOMPARE(messages.messages.size(), size_t(1));
        app.ExitInstance();
    }

    void converterMissingOrFailing() {
        vttest::MessageRecorder messages;
        CVantoraApp app({"vantora"}, vttest::QuietStart());
        QTemporaryDir dir;
        // Points into an empty folder, so there is no program to run. Neither herd file exists
        // either, yet the one message is about the missing program.
        app.SetConverterPathForTesting(dir.filePath("ConvertVTDB").toStdString());
        QVERIFY(!app.RunConverter(dir.filePath("old.hrd").toStdString(), dir.filePath("new.hrdx").toStdString()));
        QCOMPARE(messages.Texts(), std::vector<std::string>{"The Vantora herd database conversion program was not found."});
        // Starts at a value the shell command does not return, so the 3 below must have come from
        // the program.
        int exitCode = -1;
        // The result says whether the program could be run, not whether it succeeded: exit code 3
        // still gives true. Only a program that cannot be started, as in the last check, gives
        // false.
        QVERIFY(app.RunProgramAndWait("/bin/sh", {"-c", "exit 3"}, true, exitCode));
        QCOMPARE(exitCode, 3);
        QVERIFY(!app.RunProgramAndWait(dir.filePath("no-such-program").toStdString(), {}, true, exitCode));
    }

    void oldHerdBesideANewOneIsLeftAloneWithoutTheConverter() {
        vttest::TempFolder folder;
        const std::string herd = vttest::MakeHerdFile(folder, "Farm.hrdx");
        const std::string old = folder.Path("Farm.hrd");
        const std::string oldWithoutExtension = folder.Path("Farm");
        WriteOldHerd(old, "ok");
        WriteOldHerd(oldWithoutExtension, "ok");
        const std::string herdBytes = Bytes(herd), oldBytes = Bytes(old);
        // Names and bytes are noted before the application exists, so any file created, changed or
        // removed by the attempts shows up in the comparisons at the end.
        const std::vector<std::string> files = FilesIn(folder.Path(""));

        CVantoraApp app({"vantora"}, vttest::QuietStart());
        UseRealHerds(app);
        // No file of this name is created in this test, so the converter is missing.
        app.SetConverterPathForTesting(folder.Path("ConvertVTDB"));
        QVERIFY(app.InitInstance());
        vttest::MessageRecorder messages;
        const std::string missing = "The Vantora herd database conversion program was not found.";
        // Opening the old herd: the missing program is found before anything is asked or touched.
        QVERIFY(!app.OpenDocumentFile(old));
        QCOMPARE(messages.Texts(), std::vector<std::string>{missing});
        // An old herd without extension, recognised by the document: Yes to the conversion.
        messages.messages.clear();
        messages.answers = {platform::IDYES};
        QVERIFY(!app.OpenDocumentFile(oldWithoutExtension));
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{
                     "The herd database file " + oldWithoutExtension +
                         " needs to be converted to a new format.  Would you like to convert "
                         "it now?",
                     missing}));
        // A refused conversion must not leave a document behind that has no herd.
        QVERIFY(app.GetDocuments().empty());
        QCOMPARE(Bytes(herd), herdBytes);
        QCOMPARE(Bytes(old), oldBytes);
        QCOMPARE(FilesIn(folder.Path("")), files);
        app.ExitInstance();
    }

    void aConversionReplacesTheNewHerdOnlyAfterSuccessAndWhenAgreed() {
        vttest::TempFolder folder;
        const std::string herd = vttest::MakeHerdFile(folder, "Farm.hrdx");
        const std::string converted = vttest::MakeHerdFile(folder, "converted.src");
        const std::string old = folder.Path("Farm.hrd");
        const std::string runs = folder.Path("runs");
        // A stand-in converter: a file holding "fail" fails half-way, others convert to the source.
        const std::string converter = folder.Path("ConvertVTDB");
        // The script gets the old herd as its first argument and the file to write as its second.
        // Each run adds a line to the runs file, so that file counts the runs and does not exist
        // until the first one.
        std::ofstream(converter) << "#!/bin/sh\necho run >> '" << runs << "'\n"
                                 << "case \"$(cat \"$1\")\" in *fail*) echo half > \"$2\"; exit 1;; esac\n"
                                 << "cp '" << converted << "' \"$2\"\n";
        // Without the execute permission the script could not be started as a program.
        std::filesystem::permissions(converter, std::filesystem::perms::owner_all);
        const std::string herdBytes = Bytes(herd);

        CVantoraApp app({"vantora"}, vttest::QuietStart());
        UseRealHerds(app);
        app.SetConverterPathForTesting(converter);
        QVERIFY(app.InitInstance());
        vttest::MessageRecorder messages;
        const std::string convertQuestion =
            "The herd database Farm.hrd must be converted to a new format.  Do you want to continue?";
        // This question gives the full path of the new herd, whereas the first one names the old
        // file without its folder.
        const std::string replaceQuestion = "The new herd database will be saved as " + herd +
                                            " but a file by this name already exists.  If you continue, the "
                                            "existing file will be overwritten.  Do you want to continue?";

        // No to replacing the existing herd: nothing runs.
        WriteOldHerd(old, "ok");
        messages.answers = {platform::IDYES, platform::IDNO};
        QVERIFY(!app.OpenDocumentFile(old));
        QCOMPARE(messages.Texts(), (std::vector<std::string>{convertQuestion, replaceQuestion}));
        // Both questions come before the program is started, so a No to the second leaves no trace
        // of a run.
        QVERIFY(!std::filesystem::exists(runs));
        QCOMPARE(Bytes(herd), herdBytes);

        // A conversion that fails after writing part of its file: the existing herd stays as it was.
        WriteOldHerd(old, "fail");
        messages.messages.clear();
        messages.answers = {platform::IDYES, platform::IDYES};
        QVERIFY(!app.OpenDocumentFile(old));
        QCOMPARE(messages.Texts().back(), std::string("The herd database conversion was not successful."));
        // This time the program did run and wrote "half" to its target before failing, and still
        // the herd below has its old bytes.
        QCOMPARE(Bytes(runs), std::string("run\n"));
        QCOMPARE(Bytes(herd), herdBytes);

        // A successful one replaces it, and the converted herd opens.
        WriteOldHerd(old, "ok");
        messages.messages.clear();
        messages.answers = {platform::IDYES, platform::IDYES};
        platform::Document* opened = app.OpenDocumentFile(old);
        QVERIFY(opened);
        QCOMPARE(messages.Texts(), (std::vector<std::string>{convertQuestion, replaceQuestion}));
        // The document is known under the name of the new herd, although the old file was the one
        // asked for.
        QCOMPARE(app.FindOpenDocument(herd), opened);
        // No temporary or backup file of the conversion may remain; the runs file comes from the
        // script itself.
        QCOMPARE(FilesIn(folder.Path("")),
                 (std::vector<std::string>{"ConvertVTDB", "Farm.hrd", "Farm.hrdx", "converted.src", "runs"}));

        // Converting into the herd that is open now would take the file from under its windows.
        messages.messages.clear();
        // Called directly, with the herd still open from the step before.
        QVERIFY(!app.RunConverter(old, herd));
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"The herd database " + herd +
                                          " is open.  Please close it before converting a herd "
                                          "into this file."});
        // Two lines for the failed and the successful conversion; the refused one added none.
        QCOMPARE(Bytes(runs), std::string("run\nrun\n"));

        // The convert dialog refuses to convert a file onto itself, however the name is written.
        messages.messages.clear();
        CConvertDatabaseDlg dialog;
        dialog.SetFileChooser([](bool, const std::string&) { return std::string(); });
        int conversions = 0;
        // Counts its calls and reports success, so a conversion that slipped through would be
        // noticed by the counter.
        dialog.SetConverter([&](const std::string&, const std::string&) { return ++conversions > 0; });
        dialog.show();
        dialog.OldFileBox()->setText(QString::fromStdString(old));
        // The extra "./" makes the two texts differ while both name the same file, so comparing
        // the typed texts would not be enough.
        dialog.NewFileBox()->setText(QString::fromStdString(folder.Path("./Farm.hrd")));
        dialog.findChild<QPushButton*>("1")->click();
        QCOMPARE(conversions, 0);
        // The dialog stays open, so the user can enter another name.
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"The converted herd database must be saved under another "
                                          "name than the herd database that is converted."});
        dialog.reject();
        app.ExitInstance();
    }

    // The new herd file of a conversion is another copy's open herd: refused before anything runs,
    // and the herd stays byte for byte. A herd left there by a crash is replaced without its
    // journal ever reaching the converted file, which opens whole with only the converted rows.
    void aConversionNeverMeetsAHerdInUseOrItsCrashJournal() {
        vttest::TempFolder folder;
        const std::string herd = vttest::MakeHerdFile(folder, "Farm.hrdx");
        // Holds a single animal with a telling name, so the query at the end can tell converted
        // rows from those of the replaced herd.
        const std::string converted =
            vttest::MakeHerdFile(folder, "converted.src",
                                 "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES "
                                 "(1, 'Converted', 4, 'F', 0);");
        const std::string old = folder.Path("Farm.hrd");
        const std::string converter = folder.Path("ConvertVTDB");
        std::ofstream(converter) << "#!/bin/sh\ncp '" << converted << "' \"$2\"\n";
        std::filesystem::permissions(converter, std::filesystem::perms::owner_all);
        WriteOldHerd(old, "ok");
        CVantoraApp app({"vantora"}, vttest::QuietStart());
        UseRealHerds(app);
        app.SetConverterPathForTesting(converter);
        QVERIFY(app.InitInstance());
        vttest::MessageRecorder messages;
        {
            const std::string herdBytes = Bytes(herd);
            // The inner block limits the hold: the herd is released at its end, before the second
            // half replaces the file.
            vttest::HerdHeldByAnotherCopy other(herd);
            // Makes sure the hold took effect; the script would succeed, so without it the refusal
            // below would not be tested.
            QVERIFY(other.IsHolding());
            QVERIFY(!app.RunConverter(old, herd));
            QCOMPARE(messages.Texts(),
                     std::vector<std::string>{"The herd database " + herd +
                                              " is open.  Please close it before converting a herd "
                                              "into this file."});
            QCOMPARE(Bytes(herd), herdBytes);
        }

        // SQLite applies a journal it finds beside a database to the file of that name. One left
        // over from the old herd would thus be played into the converted file.
        vttest::LeaveCrashedWrite(herd);
        messages.messages.clear();
        messages.answers = {platform::IDYES, platform::IDYES};
        QVERIFY(app.OpenDocumentFile(old));
        // The list holds no journal any more, neither the crashed herd's nor one from the
        // conversion.
        QCOMPARE(FilesIn(folder.Path("")),
                 (std::vector<std::string>{"ConvertVTDB", "Farm.hrd", "Farm.hrdx", "converted.src"}));
        QCOMPARE(vttest::ReadValue(herd, "PRAGMA integrity_check"), std::string("ok"));
        // Joins the names of all animals, so a row surviving from the old herd would appear as a
        // second name behind a comma.
        QCOMPARE(vttest::ReadValue(herd, "SELECT group_concat(BarnName) FROM Animal"),
                 std::string("Converted"));
        app.ExitInstance();
    }

    // An old herd the document converts as it opens it: the recent list names the converted herd,
    // never the old file.
    void theRecentListNamesTheConvertedHerd() {
        vttest::TempFolder folder;
        const std::string converted = vttest::MakeHerdFile(folder, "converted.src");
        // No extension, so it is the content that marks it as an old herd. No Barn.hrdx exists
        // yet, hence a single Yes is enough and no question about replacing comes.
        const std::string old = folder.Path("Barn");
        WriteOldHerd(old, "ok");
        const std::string converter = folder.Path("ConvertVTDB");
        std::ofstream(converter) << "#!/bin/sh\ncp '" << converted << "' \"$2\"\n";
        std::filesystem::permissions(converter, std::filesystem::perms::owner_all);
        CVantoraApp app({"vantora"}, vttest::QuietStart());
        UseRealHerds(app);
        app.SetConverterPathForTesting(converter);
        QVERIFY(app.InitInstance());
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        QVERIFY(app.OpenDocumentFile(old));
        QCOMPARE(messages.Texts().back(),
                 std::string("Vantora has successfully converted your herd database!"));
        // The whole list is compared, so an additional entry for the old path would fail too. The
        // settings were emptied before the test, so no other file can be in it.
        QCOMPARE(CVantoraApp::GetRecentFiles(), std::vector<std::string>{folder.Path("Barn.hrdx")});
        app.ExitInstance();
    }

    void aHerdAlreadyOpenComesToTheFrontFromEveryPlaceThatOpensHerds() {
        vttest::TempFolder folder;
        const std::string first = vttest::MakeHerdFile(folder, "First.hrdx");
        const std::string second = vttest::MakeHerdFile(folder, "Second.hrdx");
        CVantoraApp::Options options = vttest::QuietStart();
        // Needed for the last way tested, where a second start hands its file to this one.
        options.singleInstance = true;
        CVantoraApp app({"vantora"}, options);
        UseRealHerds(app);
        QVERIFY(app.InitInstance());
        vttest::MessageRecorder messages;
        platform::Document* herd = app.OpenDocumentFile(first);
        platform::Document* other = app.OpenDocumentFile(second);
        QVERIFY(herd && other);
        QMdiArea* area = app.GetMainFrame()->GetMdiArea();
        // The herd is in front when the active window is the frame of one of its views.
        auto herdInFront = [&] {
            QMdiSubWindow* active = area->activeSubWindow();
            for (platform::View* view : herd->GetViews())
                if (view->GetParentFrame() == active)
                    return true;
            return false;
        };
        // Run before each way, so that the herd has to be brought forward anew. QVERIFY leaves
        // only the lambda when it fails; the failure is recorded, but the test goes on.
        auto otherToFront = [&] {
            platform::Document::ActivateView(other->GetViews().front());
            QVERIFY(!herdInFront());
        };
        // Still two documents and still one view: neither a second copy of the herd nor a second
        // window was opened. The text given as way tells in a failure message which way was tried.
        auto checkOneDocumentInFront = [&](const char* way) {
            QVERIFY2(app.GetDocuments().size() == 2, way);
            QVERIFY2(herd->GetViews().size() == 1, way);
            QVERIFY2(herdInFront(), way);
        };

        // File Open hands the chosen file to the same open as the others.
        otherToFront();
        QVERIFY(app.OpenDocumentFile(first));
        checkOneDocumentInFront("File Open");

        otherToFront();
        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(first))});
        // A drop arrives after the drag entered the window.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the window has dealt with the drag before the drop is
        // built and sent.
        QCoreApplication::sendEvent(app.GetMainFrame(), &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(app.GetMainFrame(), &drop);
        checkOneDocumentInFront("a drop");

        otherToFront();
        auto* welcome = app.GetMainFrame()->findChild<CWelcomeView*>();
        QVERIFY(welcome);
        // The path travels inside the link's text after the command word, so it is encoded first.
        QVERIFY(welcome->RunLink("vt:open " + QString::fromStdString(CWelcomeView::EncodePath(first))));
        checkOneDocumentInFront("the recent list");

        otherToFront();
        QSignalSpy handed(&app, &CVantoraApp::filesHandedOver);
        {
            // Another spelling of the same file, from a second start of the program.
            CVantoraApp secondStart({"vantora", QString::fromStdString(folder.Path("./First.hrdx"))},
                                    options);
            // The second start is destroyed at the end of the block, before the wait; the
            // hand-over must not depend on it staying alive.
            QVERIFY(!secondStart.InitInstance());
        }
        QVERIFY(handed.wait(5000));
        checkOneDocumentInFront("a second start");
        // A herd that is already open is no error: none of the four ways showed a message.
        QVERIFY(messages.Texts().empty());
        app.ExitInstance();
    }
};

QTEST_MAIN(VantoraAppTest)
#include "VantoraAppTest.moc"
