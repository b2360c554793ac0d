#include "application/ui/VantoraApp.h"
#include "platform/core/Profile.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "platform/core/Version.h"
#include "support/HerdFixture.h"
#include "support/ProgramRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

// Starts the real program on a herd in a private home and checks that it keeps running with the
// herd open.
class ProgramStartTest : public QObject {
    Q_OBJECT

    // Starts the program on the herd with a private home, waits until it has opened the herd and
    // checks that it keeps running without a message.
    static void StartAndCheck(const std::string& herd) {
        vttest::ProgramRun run;
        run.Start({QString::fromStdString(herd)});
        QVERIFY(run.process.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(run.Settings().contains("StartupLastFileOK=1"), 20000);
        QTest::qWait(2000);
        QCOMPARE(run.process.state(), QProcess::Running);
        QCOMPARE(run.Messages(), QString());
    }

private slots:
    void opensTheHerdGivenOnItsCommandLine() {
        if (!QFileInfo::exists(vttest::ProgramRun::Program()))
            QSKIP("the program is not built");
        vttest::TempFolder folder;
        const std::string herd = vttest::MakeHerdFile(
            folder, "Dairy.hrdx",
            "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (1, 'Bella', 4, 'F', "
            "0), "
            "(2, 'Daisy', 5, 'F', 0);\nINSERT INTO GroupMembership VALUES (1, 58), (2, 92);\n");
        StartAndCheck(herd);
    }

    // What scripts/run does on a fresh clone: the sample herd is made once, kept, and opened.
    void opensTheSampleHerdThatScriptsRunMakes() {
        const QString maker = QCoreApplication::applicationDirPath() + "/MakeSampleHerd";
        if (!QFileInfo::exists(vttest::ProgramRun::Program()) || !QFileInfo::exists(maker))
            QSKIP("the program is not built");
        vttest::TempFolder folder;
        const std::string sample = folder.Path("Sample Herd.hrdx");
        // A bare template copy left by earlier versions of the script is made again.
        vttest::WriteResourceFile(388, "HRDX", sample);
        QCOMPARE(QProcess::execute(maker, {QString::fromStdString(sample)}), 0);
        QCOMPARE(vttest::ReadValue(sample, "SELECT COUNT(*) FROM Animal"), std::string("200"));
        vttest::MakeDatabaseFile(sample, "UPDATE Animal SET Notes = 'mine' WHERE AnimalID = 1");
        QCOMPARE(QProcess::execute(maker, {QString::fromStdString(sample)}), 0);
        QCOMPARE(vttest::ReadValue(sample, "SELECT Notes FROM Animal WHERE AnimalID = 1"),
                 std::string("mine"));
        // Made at the program's schema, the herd opens without an upgrade: another user's write under
        // way does not hold the open up.
        QCOMPARE(vttest::ReadValue(sample, "SELECT MajorVersionNumber || '.' || MinorVersionNumber FROM Version "
                                           "ORDER BY MajorVersionNumber DESC, MinorVersionNumber DESC LIMIT 1"),
                 std::to_string(platform::kVersionMajor) + "." + std::to_string(platform::kVersionMinor));
        sqlite3* handle = nullptr;
        QCOMPARE(sqlite3_open(sample.c_str(), &handle), SQLITE_OK);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> other(handle, sqlite3_close);
        QCOMPARE(sqlite3_exec(handle, "BEGIN IMMEDIATE; DELETE FROM ErrorLog", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        StartAndCheck(sample);
    }

    // On a fresh account (an empty home), scripts/run asks for the program's herd folder, which is
    // made, and makes the sample herd there: the folder the program's Open dialog starts in.
    void theSampleHerdLiesWhereTheOpenDialogStarts() {
        const QString maker = QCoreApplication::applicationDirPath() + "/MakeSampleHerd";
        if (!QFileInfo::exists(maker))
            QSKIP("the sample herd maker is not built");
        vttest::ProgramRun run;
        QProcess folderOf;
        folderOf.setProcessEnvironment(run.process.processEnvironment());
        folderOf.start(maker, {"--herd-folder"});
        QVERIFY(folderOf.waitForFinished(30000));
        QCOMPARE(folderOf.exitCode(), 0);
        const QString folder = QString::fromUtf8(folderOf.readAllStandardOutput()).trimmed();
        QCOMPARE(folder, run.home.path() + "/Documents/Herds");
        QVERIFY(QFileInfo(folder).isDir());
        QProcess make;
        make.setProcessEnvironment(run.process.processEnvironment());
        make.start(maker, {folder + "/Sample Herd.hrdx"});
        QVERIFY(make.waitForFinished(60000));
        QCOMPARE(make.exitCode(), 0);

        // The program in that home: its herd folder, where Open starts, holds the sample herd.
        const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", run.home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (run.home.path() + "/config").toUtf8());
        platform::Profile::SetFolderForTesting((run.home.path() + "/config").toStdString());
        {
            CVantoraApp app({"vantora"}, vttest::QuietStart());
            QVERIFY(app.InitInstance());
            QCOMPARE(QString::fromStdString(app.GetHerdFolder()), folder);
            QVERIFY(QFileInfo::exists(QString::fromStdString(app.GetHerdFolder()) + "/Sample Herd.hrdx"));
            app.ExitInstance();
        }
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", config);
    }

    void aHerdOnTheCommandLineThatCannotBeOpenedEndsTheProgram_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a named pipe") << "pipe";
        QTest::newRow("a missing herd in a folder named Spanish farm") << "missing";
    }
    void aHerdOnTheCommandLineThatCannotBeOpenedEndsTheProgram() {
        QFETCH(QString, kind);
        if (!QFileInfo::exists(vttest::ProgramRun::Program()))
            QSKIP("the program is not built");
        vttest::TempFolder folder;
        vttest::ProgramRun run;
        // A last herd that the program would open when nothing else is asked for.
        const std::string last = vttest::MakeHerdFile(folder, "Last.hrdx");
        run.SetProfile("Settings/Startup", 1);
        run.SetProfile("Settings/StartupLastFileOK", 1);
        run.SetProfile("Startup/FirstTime", 0);
        run.SetProfile("Startup/LastHerdFile", QString::fromStdString(last));
        std::string path;
        QString message;
        if (kind == "pipe") {
            path = folder.Path("pipe.hrdx");
            QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
            message = "Vantora cannot open the file " + QString::fromStdString(path) +
                      ": This is not a regular file.";
        } else {
            std::filesystem::create_directories(folder.Path("Spanish farm"));
            path = folder.Path("Spanish farm/Gone.hrdx");
            message = "Vantora cannot open the file " + QString::fromStdString(path) +
                      ": No such file or directory";
        }
        run.Start({QString::fromStdString(path)});
        QVERIFY(run.process.waitForFinished(60000));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QVERIFY(run.process.exitCode() != 0);
        // Only the document's own message, in English; the last herd was not opened instead.
        QCOMPARE(run.Messages(), message + "\n");
        QVERIFY(!run.Settings().contains("StartupLastFileOK=1"));
    }

    void relativeAndNonUtf8NamesOpenTheFileInTheStartFolder() {
        if (!QFileInfo::exists(vttest::ProgramRun::Program()))
            QSKIP("the program is not built");
        vttest::TempFolder folder;
        vttest::ProgramRun run;
        // The same name in the herd folder holds no herd: opening it there would be refused.
        const std::string name = "Granja\xe9.hrdx"; // é in Latin-1: not UTF-8
        std::filesystem::create_directories(folder.Path("start"));
        std::filesystem::create_directories(folder.Path("herds"));
        std::filesystem::copy_file(vttest::MakeHerdFile(folder, "source.hrdx"), folder.Path("start/" + name));
        std::ofstream(folder.Path("herds/" + name)) << "not a herd\n";
        run.SetProfile("Settings/Default Herd Folder", QString::fromStdString(folder.Path("herds")));
        // The name goes to the program as its bytes, through a shell.
        run.process.setWorkingDirectory(QString::fromStdString(folder.Path("start")));
        run.process.setProgram("/bin/sh");
        run.process.setArguments(
            {"-c", R"sh(exec "$0" "$(printf 'Granja\351.hrdx')")sh", vttest::ProgramRun::Program()});
        run.process.start();
        QTRY_VERIFY_WITH_TIMEOUT(run.Settings().contains("StartupLastFileOK=1"), 30000);
        QCOMPARE(run.process.state(), QProcess::Running);
        QCOMPARE(run.Messages(), QString());
        run.Stop();
        // Names that are not UTF-8 are removed by their bytes.
        std::filesystem::remove_all(folder.Path("start"));
        std::filesystem::remove_all(folder.Path("herds"));
    }

    void aRunningCopyHandedAPipeKeepsWorking() {
        if (!QFileInfo::exists(vttest::ProgramRun::Program()))
            QSKIP("the program is not built");
        vttest::TempFolder folder;
        vttest::ProgramRun run;
        const std::string herd = vttest::MakeHerdFile(folder, "Dairy.hrdx");
        const std::string other = vttest::MakeHerdFile(folder, "Other.hrdx");
        run.Start({QString::fromStdString(herd)});
        QTRY_VERIFY_WITH_TIMEOUT(run.Settings().contains("StartupLastFileOK=1"), 30000);
        // The running copy listens in the user's private runtime folder.
        const QString socket = run.home.path() + "/runtime/Vantora5";
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(socket).constData(), &status), 0);
        QVERIFY(S_ISSOCK(status.st_mode));

        const std::string pipe = folder.Path("pipe.hrdx");
        QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
        QCOMPARE(run.StartAnother({QString::fromStdString(pipe)}), 0); // handed over
        QTRY_COMPARE_WITH_TIMEOUT(run.Messages(),
                                  "Vantora cannot open the file " + QString::fromStdString(pipe) +
                                      ": This is not a regular file.\n",
                                  20000);
        // Still answering: the next herd handed over opens.
        QCOMPARE(run.StartAnother({QString::fromStdString(other)}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(run.Settings().contains("Other.hrdx"), 30000);
        QCOMPARE(run.process.state(), QProcess::Running);
    }
};

QTEST_MAIN(ProgramStartTest)
#include "ProgramStartTest.moc"
