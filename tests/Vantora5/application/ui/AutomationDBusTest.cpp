// Calls the automation object on a session bus of the test's own, as an outside client would.
#include "application/ui/Automation.h"
#include "platform/core/Profile.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTemporaryDir>
#include <QtTest>

// One registered object serves all the tests, and Qt Test runs them in the order they are
// declared, so what one test leaves in the object or the profile is there for the next.
class AutomationDBusTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // The path the object is told is open. palmHerdConfigured stores the same path in other letter
    // case.
    std::string m_path = "/farm/Goats.hrdx";
    std::unique_ptr<CVantoraAutomation> m_object;

    // Reads a property through the standard D-Bus Properties interface and unwraps the variant it
    // comes in. A failed call gives an invalid QVariant, which reads as "", 0 or false, so pass
    // error where a failure must be told from an empty value.
    QVariant Get(const char* property, QString* error = nullptr) {
        QDBusMessage call = QDBusMessage::createMethodCall(CVantoraAutomation::kService, CVantoraAutomation::kPath,
                                                           "org.freedesktop.DBus.Properties", "Get");
        call << QString(CVantoraAutomation::kInterface) << QString(property);
        const QDBusMessage answer = QDBusConnection::sessionBus().call(call);
        if (answer.type() == QDBusMessage::ErrorMessage) {
            if (error)
                *error = answer.errorMessage();
            return {};
        }
        return answer.arguments().value(0).value<QDBusVariant>().variant();
    }
    // Returns the error text, or an empty string on success. The value is wrapped in a
    // QDBusVariant because the standard Set takes a variant as its third argument, not a plain int
    // or string.
    QString Set(const char* property, const QVariant& value) {
        QDBusMessage call = QDBusMessage::createMethodCall(CVantoraAutomation::kService, CVantoraAutomation::kPath,
                                                           "org.freedesktop.DBus.Properties", "Set");
        call << QString(CVantoraAutomation::kInterface) << QString(property) << QVariant::fromValue(QDBusVariant(value));
        const QDBusMessage answer = QDBusConnection::sessionBus().call(call);
        return answer.type() == QDBusMessage::ErrorMessage ? answer.errorMessage() : QString();
    }
    // Returns the whole message, so that callers can look at its type or at several results, as
    // with GetVersion.
    QDBusMessage Call(const char* method, const QList<QVariant>& arguments = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(CVantoraAutomation::kService, CVantoraAutomation::kPath,
                                                           CVantoraAutomation::kInterface, method);
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call);
    }

private slots:
    void initTestCase() {
        // Comes first, since nothing below can work without a bus.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "runs under dbus-run-session");
        platform::Profile::SetFolderForTesting(m_settings.path().toStdString());
        CVantoraAutomation::State state;
        // Reads m_path when it is called, through this, so the test object must outlive the
        // automation object's use of it.
        state.pathName = [this] { return m_path; };
        state.speciesCode = [] { return 2; };
        state.languageID = [] { return 3; };
        state.version = [] { return std::pair<int, int>(5, 7); };
        m_object = std::make_unique<CVantoraAutomation>(state);
        QVERIFY(m_object->Register());
    }

    void conduitStartUpFailsWithItsLastError() {
        // Needs an object that has not failed yet, which is why this test stands before the
        // others.
        QCOMPARE(Get("LastError").toString(), QString());
        const QDBusMessage answer = Call("InitPalmConduitInterface");
        // The failure comes back as an ordinary false, not as a D-Bus error, and the reason has to
        // be fetched from LastError.
        QCOMPARE(answer.arguments().value(0).toBool(), false);
        QCOMPARE(Get("LastError").toString(), QString("The Palm conduit is no longer supported."));
    }

    void programStateAndConstantAnswers() {
        QCOMPARE(Get("SpeciesCode").toInt(), 2);
        QCOMPARE(Get("LanguageID").toInt(), 3);
        QCOMPARE(Get("NumAnimals").toInt(), 0);
        QCOMPARE(Get("HerdName").toString(), QString());
        const QDBusMessage version = Call("GetVersion");
        // The pair (5, 7) arrives as two separate results, each a 16-bit number.
        QCOMPARE(version.arguments().size(), 2);
        QCOMPARE(version.arguments()[0].value<short>(), short(5));
        QCOMPARE(version.arguments()[1].value<short>(), short(7));
        // The casts decide the D-Bus types: an int travels as 32 bits and a short as 16.
        QCOMPARE(Call("AnimalPropertyValue", {QVariant::fromValue(12), QVariant::fromValue(short(3))}).arguments().value(0).toString(),
                 QString());
        QCOMPARE(Call("ArgIsRequired", {QVariant::fromValue(1), QVariant::fromValue(short(0))}).arguments().value(0).toBool(), false);
        // Only the type is checked: the call must be answered without an error.
        QCOMPARE(Call("MoveAnimalFromConduit", {QVariant::fromValue(1), QVariant::fromValue(2)}).type(), QDBusMessage::ReplyMessage);
    }

    void palmHerdConfigured() {
        QCOMPARE(Get("PalmDBConfigured").toBool(), false);
        // Written after the object was created, and unlike m_path in letter case, yet the next
        // read must give true: the setting is looked up afresh and case does not count.
        platform::Profile::WriteString("Settings", "PalmHerdDB", "/FARM/goats.HRDX");
        QCOMPARE(Get("PalmDBConfigured").toBool(), true);
    }

    void readOnlyAndWriteOnlyProperties() {
        QCOMPARE(Set("NumAnimals", 5), QString("Unable to write read-only property."));
        QCOMPARE(Set("TechnicianName", QString("Ann")), QString());
        QString error;
        // The value is dropped, as only the error text matters here.
        Get("TechnicianName", &error);
        QCOMPARE(error, QString("Unable to read write-only property."));
    }

    // Takes the object off the bus while it still exists; m_object is destroyed later, with the
    // test class.
    void cleanupTestCase() { m_object->Unregister(); }
};

QTEST_MAIN(AutomationDBusTest)
#include "AutomationDBusTest.moc"
