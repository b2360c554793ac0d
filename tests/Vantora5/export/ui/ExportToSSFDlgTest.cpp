// The standard send file dialog opened from the herd's command: the range it proposes, a stop that
// keeps the previous file and the remembered range, and a finished run that moves the range on.
#include "export/ui/ExportToSSFDlg.h"

#include "application/ui/HerdWindowDocument.h"
#include "database/TranslationMap.h"
#include "platform/core/FileAccess.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/Profile.h"
#include "support/BackupFixtures.h"
#include "support/CommandDialogs.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/OtherCopies.h"
#include "support/SmallFileSystem.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

namespace {

// One cow with computer number 123 and one event on 20 March 2024. The export writes it as
// "E,123,HEAT,032024", the date being month 03, day 20, year 24, so a range must include that day
// to give a record.
const char* const kHerd = R"sql(
    UPDATE HerdInfo SET FarmName = 'Hill Farm', HerdID = '1234';
    INSERT INTO Animal (AnimalID, BarnName, ComputerNumber, BreedID, Sex, DoNotBreed, PreviousLactations)
    VALUES (1, 'Rosa', 123, 4, 'F', 0, 1);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID)
    VALUES (1, 1, 20240320000000, 0, 3000001);
)sql";

} // namespace

// Each test gets a new herd file, document and profile folder. The new profile matters most here:
// the range a dialog proposes depends on the one the last finished export stored.
class ExportToSSFDlgTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::unique_ptr<CHerdWindowDocument> m_doc;

    // Opens the dialog through the document's command and hands it to steps. As the QVERIFY
    // returns from Run alone, the checks after a call to Run are still carried out when the dialog
    // fails to appear.
    void Run(std::function<void(CExportToSSFDlg*)> steps) {
        QVERIFY(vttest::RunCommandDialog<CExportToSSFDlg>(*m_doc, 33010, steps));
    }

private slots:
    // The profile folder is switched before the document opens, and its number grows with each
    // test, so LastFromDate, LastToDate and LastSSFFile start out unset.
    void init() {
        static int run = 0;
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        QDir().mkpath(folder);
        platform::Profile::SetFolderForTesting(folder.toStdString());
        m_folder = std::make_unique<vttest::TempFolder>();
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd)));
    }
    // Releases the document, and with it the herd file, before the next init replaces the folder
    // the file lies in.
    void cleanup() { m_doc.reset(); }

    // Stops a run and then finishes one in the same dialog, so that the finished run also proves
    // the stop left the dialog usable. A second dialog then shows what was remembered.
    void aStopKeepsTheFileAndTheRangeAFinishedRunMovesItOn() {
        vttest::MessageRecorder messages;
        const QDate today = QDate::currentDate();
        const std::string file = m_folder->Path("herd1.ssf");
        {
            // The inner block closes the stream, so the old bytes are on disk before the export
            // starts.
            std::ofstream old(file, std::ios::binary);
            old << "old file\r\n";
        }
        Run([&](CExportToSSFDlg* dialog) {
            // With no stored range the dialog proposes the last 30 days up to today.
            QCOMPARE(dialog->FromBox()->date(), today.addDays(-30));
            QCOMPARE(dialog->ToBox()->date(), today);
            QCOMPARE(dialog->Kinds()->count(), 10);
            dialog->FromBox()->setDate(QDate(2024, 3, 1));
            dialog->ToBox()->setDate(QDate(2024, 5, 31));
            // The name is typed without an extension; the dialog adds .ssf and shows the full name
            // in the box, which is checked after the stop.
            vttest::TypeText(dialog->FileBox(), QString::fromStdString(m_folder->Path("herd1")));
            // The hook is called while the export is under way, so Stop is clicked in mid-run. It
            // must be cleared before the second click on Export, or that run would stop itself
            // too.
            dialog->m_duringRun = [dialog] { QTest::mouseClick(dialog->StopButton(), Qt::LeftButton); };
            QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            dialog->m_duringRun = nullptr;
            QCOMPARE(dialog->FileBox()->text(), QString::fromStdString(file));
            QCOMPARE(dialog->Log()->toPlainText(), QString("Operation aborted by user."));
            QCOMPARE(dialog->Status()->text(), QString("Export operation cancelled."));
            QVERIFY(dialog->ExportButton()->isEnabled() && !dialog->StopButton()->isEnabled());
            QCOMPARE(vttest::ReadFileBytes(file), std::string("old file\r\n"));
            // The fallback -1 shows that nothing was stored: a stopped run must not move the range
            // on, or the records it did not deliver would be passed over next time.
            QCOMPARE(platform::Profile::GetInt("Export", "LastToDate", -1), -1);

            // The log is compared whole, so the line about the aborted run must be gone when the
            // new run reports.
            QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            QCOMPARE(
                dialog->Log()->toPlainText(),
                QString("Data exported to %1\n   1 heat record written\n").arg(QString::fromStdString(file)));
        });
        // Neither the stop nor the finished run opens a message; both report in the dialog itself.
        QVERIFY(messages.messages.empty());
        QVERIFY(vttest::ReadFileBytes(file).find("\r\nE,123,HEAT,032024\r\n") != std::string::npos);
        // The profile keeps the ends of the range as day numbers, not as text, so they do not
        // depend on the language's date format.
        QCOMPARE(platform::Profile::GetInt("Export", "LastFromDate", -1),
                 vttest::DayNumber(QDate(2024, 3, 1)));
        QCOMPARE(platform::Profile::GetInt("Export", "LastToDate", -1),
                 vttest::DayNumber(QDate(2024, 5, 31)));
        QCOMPARE(platform::Profile::GetString("Export", "LastSSFFile", ""), file);

        // The new range starts on the day after the stored end: 31 May 2024 gives 1 June 2024, so
        // no day is exported twice or left out between two runs.
        Run([&](CExportToSSFDlg* dialog) {
            QCOMPARE(dialog->FromBox()->date(), QDate(2024, 6, 1));
            QCOMPARE(dialog->FileBox()->text(), QString::fromStdString(file));
        });
    }

    // A full disk: the run is reported as failed with the system's reason, the previous file stays
    // and the range is not remembered, so the next export offers the same records.
    void aFullDiskKeepsTheFileAndTheRange() {
        vttest::MessageRecorder messages;
        const std::string file = m_folder->Path("herd1.ssf");
        {
            std::ofstream old(file, std::ios::binary);
            old << "old file\r\n";
        }
        Run([&](CExportToSSFDlg* dialog) {
            dialog->FromBox()->setDate(QDate(2024, 3, 1));
            dialog->ToBox()->setDate(QDate(2024, 5, 31));
            vttest::TypeText(dialog->FileBox(), QString::fromStdString(file));
            {
                // The fault is confined to this block, so that it affects the export's writes and
                // is gone before the file and the profile are checked.
                platform::testing::ScopedFileFault full(platform::testing::FileStep::Write);
                QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            }
            // The reason may appear in the log or in a message, so both are searched as one text.
            // The check for an empty list keeps back() from being called on it.
            const QString shown =
                dialog->Log()->toPlainText() + "\n" +
                QString::fromStdString(messages.Texts().empty() ? "" : messages.Texts().back());
            QVERIFY2(shown.contains("No space left on device"), qPrintable(shown));
            QVERIFY(!dialog->Log()->toPlainText().contains("Data exported to"));
        });
        QCOMPARE(vttest::ReadFileBytes(file), std::string("old file\r\n"));
        QCOMPARE(platform::Profile::GetInt("Export", "LastToDate", -1), -1);
        QCOMPARE(platform::Profile::GetInt("Export", "LastFromDate", -1), -1);
    }

    // An export aimed at a herd file held open (by another copy of the program, or by this one), or
    // at a file the user may not write, is refused with its reason; the file stays byte for byte and
    // the range is not moved on.
    void aFileThatMayNotBeReplacedIsRefused() {
        // Three targets are tried: a herd held by another copy, the herd this test's own document
        // has open, and an ordinary file whose writing fails with EACCES, which the system words
        // as "Permission denied".
        const std::string other = vttest::MakeHerdFile(*m_folder, "inuse.hrdx");
        const std::string own = m_folder->Path("herd.hrdx");
        const std::string locked = m_folder->Path("locked.ssf");
        vttest::WriteFileBytes(locked, "old file\r\n");
        vttest::HerdHeldByAnotherCopy held(other);
        // If the herd were not really held, the first case would prove nothing, so the test ends
        // here.
        QVERIFY(held.IsHolding());
        platform::testing::ScopedWriteFailure readOnly(locked, EACCES);
        struct Case {
            std::string file;
            std::string reason;
        };
        for (const Case& c :
             {Case{other, "The herd database " + other +
                              " is open in another copy of Vantora.  Close it there and try again."},
              Case{own, "The herd database " + own + " is open.  Close it and try again."},
              Case{locked, "Permission denied"}}) {
            // The content is read afresh for each case, because two of the files are whole herd
            // databases with no fixed text to compare with.
            const std::string before = vttest::ReadFileBytes(c.file);
            // A recorder per case makes sure that the last message belongs to this file and not to
            // the one before.
            vttest::MessageRecorder messages;
            Run([&](CExportToSSFDlg* dialog) {
                dialog->FromBox()->setDate(QDate(2024, 3, 1));
                dialog->ToBox()->setDate(QDate(2024, 5, 31));
                vttest::TypeText(dialog->FileBox(), QString::fromStdString(c.file));
                QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
                const QString shown =
                    dialog->Log()->toPlainText() + "\n" +
                    QString::fromStdString(messages.Texts().empty() ? "" : messages.Texts().back());
                QVERIFY2(shown.contains(QString::fromStdString(c.reason)), qPrintable(shown));
                QVERIFY(!dialog->Log()->toPlainText().contains("Data exported to"));
            });
            QVERIFY(vttest::ReadFileBytes(c.file) == before);
            QCOMPARE(platform::Profile::GetInt("Export", "LastToDate", -1), -1);
        }
        // The exact listing shows that a refused export leaves no half-written or renamed file
        // beside the three.
        QCOMPARE(vttest::FolderListing(m_folder->Path("")), std::string("herd.hrdx inuse.hrdx locked.ssf"));
    }

    // The range's ends take a date typed whole in the form they show, as every date field does
    // (English: "3/1/24" selected over, "5/31/2024"); "13/45/23" is refused, stays to be mended and
    // exports nothing meanwhile.
    void theRangeTakesDatesTypedWhole() {
        // Both the message looked for and the order of day and month depend on the language, so it
        // is fixed first.
        SetInterfaceLanguage(kEnglish);
        vttest::MessageRecorder messages;
        const std::string file = m_folder->Path("typed.ssf");
        // The focus is looked up again for each key, so the typing goes wherever the focus is at
        // that moment, as it would for a user.
        auto type = [](const QString& text) {
            for (const QChar c : text)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        };
        Run([&](CExportToSSFDlg* dialog) {
            // QApplication::focusWidget is null while no window of the program is active, and the
            // typing below relies on it.
            QApplication::setActiveWindow(dialog);
            vttest::TypeText(dialog->FileBox(), QString::fromStdString(file));
            dialog->FromBox()->setFocus();
            QTest::keyClick(dialog->FromBox(), Qt::Key_A, Qt::ControlModifier);
            type("13/45/23");
            // Leaving the field triggers the check: there is no month 13 and no day 45, so a
            // message appears.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(messages.Texts().size(), size_t(1));
            QVERIFY(messages.Texts()[0].find("Please enter a date such as") == 0);
            QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            QVERIFY(!dialog->Log()->toPlainText().contains("Data exported to"));

            // The refused text is still in the field, so it is selected again for the new date to
            // replace it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            // The layout is taken from the field, with the year cut to two digits through a copy,
            // because replace changes the string it is called on. "24" must then be read as 2024.
            const QString form = dialog->FromBox()->displayFormat();
            type(QLocale().toString(QDate(2024, 3, 1), QString(form).replace("yyyy", "yy")));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(dialog->FromBox()->date(), QDate(2024, 3, 1));
            dialog->ToBox()->setFocus();
            QTest::keyClick(dialog->ToBox(), Qt::Key_A, Qt::ControlModifier);
            type(QLocale().toString(QDate(2024, 5, 31), form));
            // There is no Tab after the second date, so the export has to take the text still
            // being edited.
            QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            QCOMPARE(dialog->ToBox()->date(), QDate(2024, 5, 31));
            QVERIFY(dialog->Log()->toPlainText().contains("Data exported to"));
        });
        // The click on Export with the bad date may have added a message of its own, so the count
        // is only a lower limit.
        QVERIFY(messages.Texts().size() >= 1);
        QCOMPARE(platform::Profile::GetInt("Export", "LastFromDate", -1), vttest::DayNumber(QDate(2024, 3, 1)));
        QCOMPARE(platform::Profile::GetInt("Export", "LastToDate", -1), vttest::DayNumber(QDate(2024, 5, 31)));
        QVERIFY(vttest::ReadFileBytes(file).find("\r\nE,123,HEAT,032024\r\n") != std::string::npos);
    }

    // An empty name is caught with one message, and the dialog stays open so that a name can still
    // be entered.
    void anEmptyNameIsRefused() {
        vttest::MessageRecorder messages;
        Run([&](CExportToSSFDlg* dialog) {
            vttest::TypeText(dialog->FileBox(), "");
            QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            QVERIFY(dialog->isVisible());
        });
        QCOMPARE(messages.Texts(), (std::vector<std::string>{"Please enter a name for the export file."}));
    }
};

// The Q_OBJECT class is defined in this .cpp file, so its moc code has to be included below it, or
// the program does not link.
QTEST_MAIN(ExportToSSFDlgTest)
#include "ExportToSSFDlgTest.moc"
