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
};

QTEST_MAIN(ProgramStartTest)
#include "ProgramStartTest.moc"
