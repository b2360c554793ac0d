// The PC-DART export dialog opened from the herd's command: the fields it proposes and refuses, a
// run that writes the file into the folder and remembers both names, a status file it refuses, and
// a stop while the status file is read or while the file is written.
#include "export/ui/ExportToDRMSDlg.h"

#include "application/ui/HerdWindowDocument.h"
#include "database/VTDatabase.h"
#include "document/VantoraDoc.h"
#include "platform/core/Profile.h"
#include "support/BackupFixtures.h"
#include "support/CommandDialogs.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <fstream>

namespace {

// Rosa has computer number 123 and an event, Heidi has no number and no event. The run therefore
// writes one heat record for Rosa and one identify record for Heidi, who is given the number 124
// on the way. The herd ID 12345 also shapes the proposed name of the status file.
const char* const kHerd = R"sql(
    UPDATE HerdInfo SET FarmName = 'Hill Farm', HerdID = '12345';
    INSERT INTO Animal (AnimalID, BarnName, ComputerNumber, BreedID, Sex, DoNotBreed, PreviousLactations, Birthday)
    VALUES (1, 'Rosa', 123, 4, 'F', 0, 1, 20180301000000), (2, 'Heidi', NULL, 4, 'F', 0, 0, 20220506000000);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID)
    VALUES (1, 1, 20240320000000, 0, 3000001);
)sql";

// The first line carries the herd ID and the date 20240315, and the event in the herd is five days
// later. The adjacent literals join into one line for number 123.
const char* const kStatusFile = "PCDART HERD 12345 20240315\r\n  12302"
                                "20240101\r\n";

} // namespace

// Each test fills a folder with a status file and an empty output folder, then drives the dialog
// through the herd's command. The status file is the input, the herd supplies what is new, and the
// export file, the settings and the database hold what a run leaves behind.
class ExportToDRMSDlgTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    std::string m_statusPath;
    // The full path expected for the export. The user names the folder alone; the dialog adds
    // PCD-DAT.001.
    std::string m_export;

    // The check inside returns from this helper alone, so a dialog that fails to open marks the
    // test as failed while the test function continues.
    void Run(std::function<void(CExportToDRMSDlg*)> work) {
        QVERIFY(vttest::RunCommandDialog<CExportToDRMSDlg>(*m_doc, 32909, work));
    }
    // The folder is typed with a slash at its end, whereas the log and the remembered folder are
    // expected without a doubled or trailing one.
    void Fill(CExportToDRMSDlg* dialog) {
        vttest::TypeText(dialog->StatusFileBox(), QString::fromStdString(m_statusPath));
        vttest::TypeText(dialog->FolderBox(), QString::fromStdString(m_folder->Path("out") + "/"));
    }

private slots:
    void init() {
        // The counter gives each test its own settings folder: /1, /2 and so on. Names remembered
        // by one test would otherwise replace the proposals that another test checks.
        static int run = 0;
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        QDir().mkpath(folder);
        platform::Profile::SetFolderForTesting(folder.toStdString());
        m_folder = std::make_unique<vttest::TempFolder>();
        std::filesystem::create_directory(m_folder->Path("out"));
        m_statusPath = m_folder->Path("12345.pcd");
        m_export = m_folder->Path("out/PCD-DAT.001");
        // The temporary stream is destroyed at the end of the statement, so the file is complete
        // before a dialog reads it.
        std::ofstream(m_statusPath, std::ios::binary) << kStatusFile;
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd)));
    }
    // Closes the herd before the next init replaces the folder its file lies in.
    void cleanup() { m_doc.reset(); }

    void emptyFieldsAreRefusedWithTheFocusInThem() {
        vttest::MessageRecorder messages;
        Run([&](CExportToDRMSDlg* dialog) {
            const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            // With no remembered file, the proposal is the herd ID with .pcd in the documents
            // folder.
            QCOMPARE(dialog->StatusFileBox()->text(), documents + "/12345.pcd");
            QCOMPARE(dialog->FolderBox()->text(), QString());
            QVERIFY(!dialog->StopButton()->isEnabled());
            vttest::TypeText(dialog->StatusFileBox(), "");
            QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            QCOMPARE(dialog->focusWidget(), dialog->StatusFileBox());
            // No such file is created. The complaint is still about the folder, so the empty
            // fields are checked before the status file is opened.
            vttest::TypeText(dialog->StatusFileBox(), "x.pcd");
            QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            QCOMPARE(dialog->focusWidget(), dialog->FolderBox());
        });
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{
                     "Please provide the name and location of the status file from the last test date.",
                     "Please provide the name of the folder where the export file should be written (e.g., "
                     "A:)."}));
    }

    void aRunWritesTheFileAndRemembersBothNames() {
        vttest::MessageRecorder messages;
        Run([&](CExportToDRMSDlg* dialog) {
            Fill(dialog);
            // Twice: the second run starts again from the status file alone.
            for (int i = 0; i < 2; ++i) {
                QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
                // Heidi already has her number when the second run starts, yet her identify record
                // is written again, because the status file still does not list her.
                QCOMPARE(dialog->Log()->toPlainText(), QString("Data exported to %1\n"
                                                               "   1 identify record written\n"
                                                               "   1 heat record written\n")
                                                           .arg(QString::fromStdString(m_export)));
                QCOMPARE(dialog->Status()->text(), QString());
                // The list stays at two entries after the second run; it is built anew and not
                // added to.
                QCOMPARE(dialog->GetStatusList().size(), size_t(2));
                QVERIFY(dialog->ExportButton()->isEnabled() && dialog->CloseButton()->isEnabled());
            }
        });
        QVERIFY(messages.messages.empty());
        const std::string bytes = vttest::ReadFileBytes(m_export);
        // Computer numbers are set to the right in five places, so 124 and 123 follow two blanks
        // each.
        QVERIFY2(bytes.find("\r\nVN060023  124 0         HHeidi  20220506                  \r\n"
                            "VN060005  1230120240320\r\n") != std::string::npos,
                 bytes.c_str());
        QCOMPARE(platform::Profile::GetString("Export", "LastFolder", ""), m_folder->Path("out"));
        QCOMPARE(platform::Profile::GetString("Export", "LastStatusFile", ""), m_statusPath);
        // Read through the path of the herd file, to show that the number given to Heidi during
        // the export was stored.
        QCOMPARE(vttest::ReadValue(m_doc->GetHerd().GetDatabase()->GetPath(),
                                   "SELECT ComputerNumber FROM Animal WHERE AnimalID = 2"),
                 std::string("124"));
        // A newly opened dialog proposes the remembered names in place of the documents folder and
        // the empty folder field.
        Run([&](CExportToDRMSDlg* dialog) {
            QCOMPARE(dialog->StatusFileBox()->text(), QString::fromStdString(m_statusPath));
            QCOMPARE(dialog->FolderBox()->text(), QString::fromStdString(m_folder->Path("out")));
        });
    }

    void aStatusFileWithoutItsDateIsRefused() {
        vttest::MessageRecorder messages;
        // Overwrites the file from init with one whose first line ends after the herd ID. The
        // second line is unchanged, so the missing date is the one difference.
        std::ofstream(m_statusPath, std::ios::binary) << "PCDART HERD 12345\r\n  12302"
                                                         "20240101\r\n";
        Run([&](CExportToDRMSDlg* dialog) {
            Fill(dialog);
            QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            // The refusal is told in a message box, and the status line is cleared again.
            QCOMPARE(dialog->Status()->text(), QString());
            QVERIFY(dialog->Log()->toPlainText().isEmpty());
        });
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"The first line of status file " + m_statusPath +
                                           " holds no valid date; it is not a PC-DART status "
                                           "file."}));
        QVERIFY(!std::filesystem::exists(m_export));
    }

    // Close does nothing while a run goes on; Stop ends it, keeping no partial file.
    void aStopWhileReadingOrWriting() {
        vttest::MessageRecorder messages;
        Run([&](CExportToDRMSDlg* dialog) {
            Fill(dialog);
            // Pairs the hook call at which Stop is pressed with the status expected then. The
            // first call comes while the status file is read, the third while the export is
            // written. The two texts differ in the full stop alone, which tells the phases apart.
            const std::pair<int, QString> stops[] = {{1, "Export operation cancelled"},
                                                     {3, "Export operation cancelled."}};
            for (const auto& [at, status] : stops) {
                int calls = 0;
                // Copies the value of at by name, because a structured binding cannot be captured
                // by reference before C++20.
                dialog->m_duringRun = [&, at = at] {
                    // Closing is tried at every hook call, also at those before the stop, and the
                    // dialog must stay visible.
                    dialog->reject();
                    QVERIFY(dialog->isVisible());
                    if (++calls == at)
                        QTest::mouseClick(dialog->StopButton(), Qt::LeftButton);
                };
                QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
                QCOMPARE(dialog->Status()->text(), status);
                QVERIFY(dialog->Log()->toPlainText().isEmpty());
                // After either stop the buttons are back as before the run, which lets the loop
                // start the second one in the same dialog.
                QVERIFY(dialog->ExportButton()->isEnabled() && !dialog->StopButton()->isEnabled());
            }
            // The hook refers to variables of the loop that no longer exist here, so it is
            // removed.
            dialog->m_duringRun = nullptr;
        });
        QVERIFY(messages.messages.empty());
        // Checked after both stops, so it covers the one in the middle of writing as well.
        QVERIFY(!std::filesystem::exists(m_export));
    }
};

// Provides main and the QApplication; the moc output is included below since the class with
// Q_OBJECT is declared in this source file.
QTEST_MAIN(ExportToDRMSDlgTest)
#include "ExportToDRMSDlgTest.moc"
