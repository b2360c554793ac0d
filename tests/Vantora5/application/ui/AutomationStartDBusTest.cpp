// The real program and an outside client on the test's own session bus: a program started for
// automation opens the herd the handheld conduit's setting names and answers for it, refuses the
// client clearly without one, and ends with its last client; a program the user runs asks to be
// left first.
#include "support/HerdFixture.h"
#include "support/ProgramRun.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QtTest>

namespace {

const char* const kService = "Vantora.Document";
const char* const kPath = "/Vantora/Document";
const char* const kInterface = "Vantora.Document";

// A property as a client reads it; the error's text when the call fails.
QVariant Get(const QDBusConnection& bus, const char* property, QString* error = nullptr) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
    call << QString(kInterface) << QString(property);
    const QDBusMessage answer = bus.call(call, QDBus::Block, 60000);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        if (error)
            *error = answer.errorMessage();
        return {};
    }
    if (error)
        error->clear();
    return answer.arguments().value(0).value<QDBusVariant>().variant();
}

bool ServiceUp() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kService);
}

} // namespace

class AutomationStartDBusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "runs under dbus-run-session");
        if (!QFileInfo::exists(vttest::ProgramRun::Program()))
            QSKIP("the program is not built");
    }

    // PalmHerdDB names a goat herd: the client's first call opens it; the answers are that herd's.
    // When the client leaves the bus, the program ends.
    void theConfiguredGoatHerdIsOpenedForTheClient() {
        vttest::TempFolder folder;
        const std::string herd = vttest::MakeHerdFile(folder, "Goats.hrdx", {}, 389);
        vttest::ProgramRun run;
        run.SetProfile("Settings/PalmHerdDB", QString::fromStdString(herd));
        run.Start({"--automation"});
        QTRY_VERIFY_WITH_TIMEOUT(ServiceUp(), 30000);
        {
            QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "conduit");
            QString error;
            QCOMPARE(Get(client, "PalmDBConfigured", &error).toBool(), true);
            QCOMPARE(error, QString());
            QCOMPARE(Get(client, "SpeciesCode").toInt(), 2);
            QCOMPARE(Get(client, "NumAnimals").toInt(), 0);
        }
        QDBusConnection::disconnectFromBus("conduit");
        QVERIFY(run.process.waitForFinished(30000));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.Messages(), QString());
        // The herd was the client's, not the user's: it is not the herd the next start reopens.
        QVERIFY(!run.Settings().contains("LastHerdFile"));
    }

    // Without the setting nothing is created, and the client is told why.
    void anEmptySettingRefusesTheClient() {
        vttest::ProgramRun run;
        run.Start({"--automation"});
        QTRY_VERIFY_WITH_TIMEOUT(ServiceUp(), 30000);
        QString error;
        Get(QDBusConnection::sessionBus(), "PalmDBConfigured", &error);
        QCOMPARE(error,
                 QString("No herd file is set for the handheld conduit (the setting PalmHerdDB is empty)."));
        Get(QDBusConnection::sessionBus(), "SpeciesCode", &error);
        QVERIFY(!error.isEmpty());
        run.Stop();
    }

    // While the user works in the program, a client is refused and the user asked to leave first.
    void aProgramTheUserRunsAsksToBeLeftFirst() {
        vttest::TempFolder folder;
        const std::string herd = vttest::MakeHerdFile(folder, "Goats.hrdx", {}, 389);
        vttest::ProgramRun run;
        run.SetProfile("Settings/PalmHerdDB", QString::fromStdString(herd));
        run.Start({QString::fromStdString(herd)});
        QTRY_VERIFY_WITH_TIMEOUT(run.Settings().contains("StartupLastFileOK=1"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(ServiceUp(), 30000);
        const QString refusal = "Please exit Vantora before performing a HotSync operation.";
        QString error;
        Get(QDBusConnection::sessionBus(), "PalmDBConfigured", &error);
        QCOMPARE(error, refusal);
        QCOMPARE(run.Messages(), refusal + "\n");
        QCOMPARE(run.process.state(), QProcess::Running);
        run.Stop();
    }
};

QTEST_GUILESS_MAIN(AutomationStartDBusTest)
#include "AutomationStartDBusTest.moc"
