#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Starts the real program on a herd in a private home and checks that it keeps running with the
// herd open.
class ProgramStartTest : public QObject {
    Q_OBJECT

    static QString SettingsText(const QString& folder) {
        QString all;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }

    // Starts the program on the herd with a private home, waits until it has opened the herd and
    // checks that it keeps running.
    static void StartAndCheck(const QString& program, const std::string& herd) {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
        environment.insert("XDG_DATA_HOME", home.path() + "/data");
        environment.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
        QDir().mkpath(home.path() + "/runtime");
        QFile::setPermissions(home.path() + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A user name of its own, so the program does not hand the herd to another running copy.
        environment.insert("USER",
                           "vantora-start-test-" + QString::number(QCoreApplication::applicationPid()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProgram(program);
        process.setArguments({QString::fromStdString(herd)});
        process.start();
        QVERIFY(process.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(SettingsText(home.path() + "/config").contains("StartupLastFileOK=1"),
                                 20000);
        QTest::qWait(2000);
        QCOMPARE(process.state(), QProcess::Running);
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

private slots:
    void opensTheHerdGivenOnItsCommandLine() {
        const QString program = QCoreApplication::applicationDirPath() + "/Vantora5";
        if (!QFileInfo::exists(program))
            QSKIP("the program is not built");
        vttest::TempFolder folder;
        const std::string herd = vttest::MakeHerdFile(
            folder, "Dairy.hrdx",
            "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (1, 'Bella', 4, 'F', "
            "0), "
            "(2, 'Daisy', 5, 'F', 0);\nINSERT INTO GroupMembership VALUES (1, 58), (2, 92);\n");
        StartAndCheck(program, herd);
    }

    // What scripts/run does on a fresh clone: the sample herd is made once, kept, and opened.
    void opensTheSampleHerdThatScriptsRunMakes() {
        const QString program = QCoreApplication::applicationDirPath() + "/Vantora5";
        const QString maker = QCoreApplication::applicationDirPath() + "/MakeSampleHerd";
        if (!QFileInfo::exists(program) || !QFileInfo::exists(maker))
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
        StartAndCheck(program, sample);
    }
};

QTEST_MAIN(ProgramStartTest)
#include "ProgramStartTest.moc"
