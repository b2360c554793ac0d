// The RFID reader as the user meets it: the set-up dialog with its test scan, and a reader started
// from the Tools menu whose tags open animals of the herd; readers speak through pseudo-terminals.
#include "animaldetails/ui/AnimalDetailsView.h"
#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/WindowWaiter.h"
#include "support/ApplicationWindows.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/PseudoTerminal.h"
#include "testday/RFIDReader.h"
#include "testday/SerialRFIDReader.h"
#include "testday/ui/TrovanGR251SetupDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char* const kHerd = "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, USAIN) VALUES "
                          "(2, 'Daisy', 4, 'F', 0, '12345678');\n"
                          "INSERT INTO GroupMembership VALUES (2, 58);\n";

using vttest::FindIn;

QStringList Items(QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Closes the dialog when a failed check left it open, so that the test ends instead of waiting.
struct CloseWhenDone {
    QDialog& dialog;
    ~CloseWhenDone() {
        if (dialog.isVisible())
            dialog.reject();
    }
};

void Save(int type, int port, int baudRate, bool convertHex, bool removeCountryCodes) {
    RFIDReaderSettings s{type, port, baudRate, convertHex, removeCountryCodes};
    SaveRFIDReaderSettings(s);
}

} // namespace

class RFIDReaderWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::unique_ptr<CVantoraApp> m_app;
    std::unique_ptr<vttest::PseudoTerminal> m_pty;
    std::unique_ptr<vttest::PseudoTerminal> m_busy;
    platform::Document* m_herd = nullptr;

    QAction* Command(int id) { return FindIn(m_app->GetMainFrame()->GetMenu("Tools"), id); }

private slots:
    void init() {
        static int run = 0;
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        vttest::StartWithoutWelcome(folder);
        m_folder = std::make_unique<vttest::TempFolder>();
        m_pty = std::make_unique<vttest::PseudoTerminal>();
        m_busy = std::make_unique<vttest::PseudoTerminal>();
        SetSerialDevicesForTesting({{3, m_pty->Device()}, {7, m_busy->Device()}});
        m_app = vttest::StartProgram();
        m_herd = m_app->OpenDocumentFile(vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd));
        QVERIFY(m_herd);
    }
    void cleanup() {
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        SetSerialDevicesForTesting({});
        m_pty.reset();
        m_busy.reset();
    }

    // The dialog shows the stored choice, offers only free ports, scans tags, and saves on OK.
    void setupDialogTestsTheReaderAndSavesTheChoice() {
        vttest::MessageRecorder messages;
        Save(kTrovanGR251, 3, 19200, true, false);
        QSerialPort other; // another program holds port 7
        other.setPortName(QString::fromStdString(m_busy->Device()));
        QVERIFY(other.open(QIODevice::ReadWrite));

        bool checked = false;
        vttest::WhenShown<CTrovanGR251SetupDlg>([&](CTrovanGR251SetupDlg& dialog) {
            CloseWhenDone closer{dialog};
            auto* type = dialog.findChild<QComboBox*>("2080");
            auto* port = dialog.findChild<QComboBox*>("2078");
            auto* baud = dialog.findChild<QComboBox*>("2079");
            auto* hex = dialog.findChild<QCheckBox*>("1134");
            auto* country = dialog.findChild<QCheckBox*>("2089");
            auto* test = dialog.findChild<QPushButton*>("1985");
            auto* tag = dialog.findChild<QLineEdit*>("2027");
            QCOMPARE(dialog.windowTitle(), QString("RFID Reader Setup"));
            QCOMPARE(Items(type), (QStringList{"(none)", "I.D.ology LightningROD", "Trovan GR-251",
                                               "Trovan LID-572/573/575"}));
            QCOMPARE(type->currentText(), QString("Trovan GR-251"));
            QCOMPARE(country->text(), QString("Remove country code from tags."));
            QCOMPARE(Items(port), QStringList{QString::fromStdString("COM 3 (" + m_pty->Device() + ")")});
            QCOMPARE(port->currentIndex(), 0);
            QCOMPARE(baud->currentText(), QString("19200"));
            QVERIFY(hex->isEnabled() && hex->isChecked() && !country->isEnabled() && test->isEnabled());

            // A GR-251 needs a baud rate, for a test as for OK.
            baud->setCurrentIndex(-1);
            QVERIFY(!test->isEnabled());
            dialog.accept();
            QVERIFY(dialog.isVisible());

            // A test scan with the stick: each tag read replaces the last, known or not.
            type->setCurrentIndex(1);
            QVERIFY(!hex->isEnabled() && country->isEnabled() && !test->isEnabled());
            baud->setCurrentIndex(baud->findData(9600));
            country->setChecked(true);
            test->click();
            QCOMPARE(test->text(), QString("Stop"));
            QCOMPARE(dialog.findChild<QLabel*>("1524")->text(), QString("Scan a tag."));
            m_pty->Write("999000012345678\r");
            QTRY_COMPARE(tag->text(), QString("12345678"));
            m_pty->Write("0000777\r");
            QTRY_COMPARE(tag->text(), QString("777"));
            test->click();
            QCOMPARE(test->text(), QString("Start"));
            QVERIFY(tag->text().isEmpty());
            QVERIFY(!GetCurrentRFIDReader()->IsRunning());

            // "(none)" saves without questions and keeps the port and rate shown.
            type->setCurrentIndex(0);
            QVERIFY(!port->isEnabled() && !test->isEnabled());
            dialog.accept();
            checked = true;
        });
        Command(33021)->trigger();
        QVERIFY(checked);
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Select a baud rate from the list."});
        RFIDReaderSettings saved;
        GetRFIDReaderSettings(saved);
        QCOMPARE(saved.readerType, int(kNoReader));
        QCOMPARE(saved.port, 3);
        QCOMPARE(saved.baudRate, 9600);
        QVERIFY(saved.removeCountryCodes);
    }

    // Started from the Tools menu, the reader's tags open the herd's animals; opening the set-up
    // while it reads ends it, and the program carries on.
    void startedReaderOpensAnimalsAndIsReplacedWhileReading() {
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDNO};
        Save(kIDologyReader, 3, 9600, true, false);
        QVERIFY(Command(33019)->isEnabled());
        Command(33019)->trigger();
        QVERIFY(messages.Texts().empty());
        CRFIDReader* reader = GetCurrentRFIDReader();
        QCOMPARE(reader->GetReaderType(), int(kIDologyReader));
        QVERIFY(reader->IsRunning());
        QVERIFY(!Command(33019)->isEnabled() && Command(33020)->isEnabled());

        m_pty->Write("12345678\r");
        QTRY_VERIFY(vttest::FindView<CAnimalDetailsView>(*m_herd));
        QCOMPARE(vttest::FindView<CAnimalDetailsView>(*m_herd)->GetObjectID(), 2);
        m_pty->Write("99999\r");
        QTRY_COMPARE(messages.Texts(), std::vector<std::string>{
                                           "RFID tag 99999 was not found.  Do you want to add this animal?"});

        // The set-up dialog ends the running reader; Cancel keeps the settings and asks for a restart.
        // A test scan left on when the dialog closes ends with it.
        bool ended = false;
        bool scanned = false;
        vttest::WhenShown<CTrovanGR251SetupDlg>([&](CTrovanGR251SetupDlg& dialog) {
            ended = GetCurrentRFIDReader()->GetReaderType() == kNoReader;
            dialog.OnTestReader();
            scanned = GetCurrentRFIDReader()->IsRunning();
            dialog.reject();
        });
        Command(33021)->trigger();
        QVERIFY(ended && scanned);
        QCOMPARE(GetCurrentRFIDReader()->GetReaderType(), int(kNoReader));
        QCOMPARE(messages.Texts().back(),
                 std::string("Please restart the RFID reader by clicking on the RFID icon in the toolbar."));
        RFIDReaderSettings settings;
        GetRFIDReaderSettings(settings);
        QCOMPARE(settings.readerType, int(kIDologyReader));

        // The toolbar button starts it again and stops it; a stopped reader has its port closed.
        QAction* toggle = m_app->GetMainFrame()->GetRouter().Action(33022);
        toggle->trigger();
        QVERIFY(GetCurrentRFIDReader()->IsRunning());
        toggle->trigger();
        QVERIFY(!GetCurrentRFIDReader()->IsRunning());
        QVERIFY(!GetCurrentRFIDReader()->IsInitialized());

        // A port that cannot be opened is reported with the reader's own words.
        Save(kTrovanGR251, 5, 9600, true, false);
        Command(33019)->trigger();
        QCOMPARE(messages.Texts().back(),
                 std::string("Cannot initialize RFID reader: Cannot open port COM5"));
        QCOMPARE(GetCurrentRFIDReader()->GetReaderType(), int(kTrovanGR251));
        QVERIFY(!GetCurrentRFIDReader()->IsRunning());
    }
    // A GR-251 that never answers: a window with Cancel shows while the program waits for it and
    // takes the user's click; the handshake ends at once and the port is closed again. The Start
    // command and the toolbar button alike.
    void aSilentReaderCanBeCancelled() {
        vttest::MessageRecorder messages;
        const platform::Waiter previous = platform::InstallWindowWaiter();
        Save(kTrovanGR251, 3, 9600, true, false);
        for (int command : {33019, 33022}) {
            QString shown;
            QElapsedTimer sinceCancel;
            const size_t sent = m_pty->Received().size();
            vttest::WhenShown<QDialog>([&](QDialog& wait) {
                shown = wait.findChild<QLabel*>()->text();
                // The reader has been told to leave its reading mode and is asked for "OK".
                QTRY_VERIFY(m_pty->Received().size() >= sent + 3);
                QCOMPARE(m_pty->Received().substr(sent, 3), std::string("\x1a"
                                                                        "0\r"));
                QPushButton* cancel = wait.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
                QCOMPARE(cancel->text(), QString("Cancel"));
                sinceCancel.start();
                QTest::mouseClick(cancel, Qt::LeftButton);
            });
            platform::CommandRouter& router = m_app->GetMainFrame()->GetRouter();
            router.UpdateCommands();
            QVERIFY(router.Action(command)->isEnabled());
            router.Action(command)->trigger();
            QVERIFY2(sinceCancel.isValid(), "no wait window");
            QVERIFY2(sinceCancel.elapsed() < 2000, qPrintable(QString::number(sinceCancel.elapsed())));
            QCOMPARE(shown, QString("Waiting for the RFID reader to answer..."));
            QVERIFY(messages.Texts().empty());
            CRFIDReader* reader = GetCurrentRFIDReader();
            QCOMPARE(reader->GetReaderType(), int(kTrovanGR251));
            QVERIFY(!reader->IsInitialized() && !reader->IsRunning());
            QSerialPort port; // closed: free for the next program
            port.setPortName(QString::fromStdString(m_pty->Device()));
            QVERIFY(port.open(QIODevice::ReadWrite));
        }
        platform::SetWaiter(previous);
    }
};

QTEST_MAIN(RFIDReaderWindowsTest)
#include "RFIDReaderWindowsTest.moc"
