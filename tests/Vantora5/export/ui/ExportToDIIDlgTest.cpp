// The DII export dialog opened from the herd's commands: a stop keeps the remembered range, a
// complete run moves it on; SPEAR needs a herd ID; the printed report is shown once the dialog
// has closed.
#include "export/ui/ExportToDIIDlg.h"

#include "application/ui/HerdWindowDocument.h"
#include "database/VTDatabase.h"
#include "platform/core/Profile.h"
#include "support/ApplicationWindows.h"
#include "support/BackupFixtures.h"
#include "support/CommandDialogs.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

namespace {

// One animal with one event on 20 March 2024, which the export counts as a dry-off record. The
// expected logs therefore hold a single line, and the farm name and herd ID turn up in the printed
// report.
const char* const kHerd = R"sql(
    UPDATE HerdInfo SET FarmName = 'Hill Farm', HerdID = '1234';
    INSERT INTO Animal (AnimalID, BarnName, ComputerNumber, BreedID, Sex, DoNotBreed, PreviousLactations)
    VALUES (1, 'Rosa', 123, 4, 'F', 0, 1);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID)
    VALUES (1, 1, 20240320000000, 0, 3000007);
)sql";

} // namespace

// Every test opens the dialog through a herd command, works on it inside a lambda and looks at
// files, settings and messages after it has closed. The settings are what links one export to the
// next: a finished run stores its range and file name, and the next dialog proposes values from
// them.
class ExportToDIIDlgTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::unique_ptr<CHerdWindowDocument> m_doc;

    // Gives false when the command refuses before its dialog opens, in which case the steps are
    // not run.
    bool Run(int command, std::function<void(CExportToDIIDlg*)> steps) {
        return vttest::RunCommandDialog<CExportToDIIDlg>(*m_doc, command, steps);
    }

private slots:
    void init() {
        vttest::UseNewSettingsFolder(m_settings.path());
        m_folder = std::make_unique<vttest::TempFolder>();
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd)));
    }
    // The page shower is static and captures local variables of a test, so it is removed before
    // the next test runs.
    void cleanup() {
        m_doc.reset();
        CHerdWindowDocument::SetPageShower(nullptr);
    }

    void aStopKeepsTheRangeAFinishedRunMovesItOn() {
        vttest::MessageRecorder messages;
        const QDate today = QDate::currentDate();
        // Given without an extension, because the dialog has to add .dii itself.
        const std::string file = m_folder->Path("herd");
        QVERIFY(Run(32981, [&](CExportToDIIDlg* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Export to DHIA Provo"));
            // With nothing remembered yet, the proposed range is the last 30 days up to today.
            QCOMPARE(dialog->FromBox()->date(), today.addDays(-30));
            QCOMPARE(dialog->ToBox()->date(), today);
            QCOMPARE(dialog->Kinds()->count(), 7);
            QCOMPARE(dialog->Kinds()->item(1)->text(), QString("Animals that Left the Herd"));
            QVERIFY(!dialog->NumbersBox()->isChecked());
            dialog->FromBox()->setDate(QDate(2024, 3, 1));
            dialog->ToBox()->setDate(QDate(2024, 3, 20));
            vttest::TypeText(dialog->FileBox(), QString::fromStdString(file));
            // The hook is called from within the run, which lets the test press Stop while the
            // export is under way.
            dialog->m_duringRun = [dialog] { QTest::mouseClick(dialog->StopButton(), Qt::LeftButton); };
            QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            // Without this the second run would be stopped as well.
            dialog->m_duringRun = nullptr;
            QCOMPARE(dialog->FileBox()->text(), QString::fromStdString(file + ".dii"));
            QCOMPARE(dialog->Status()->text(), QString("Export operation cancelled."));
            QVERIFY(dialog->Log()->toPlainText().isEmpty());
            QVERIFY(dialog->ExportButton()->isEnabled() && !dialog->StopButton()->isEnabled());
            QVERIFY(!std::filesystem::exists(file + ".dii"));
            // The -1 is the default passed in, so getting it back means that the stopped run
            // stored no date.
            QCOMPARE(platform::Profile::GetInt("Export", "LastToDate", -1), -1);

            // Runs again in the same dialog, which shows that a stop leaves it ready for use.
            QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            QCOMPARE(dialog->Log()->toPlainText(),
                     QString("Data exported to %1.dii\n   1 dry-off record written\n")
                         .arg(QString::fromStdString(file)));
        }));
        QVERIFY(messages.messages.empty());
        // The D line gives the widths 5 and 8, and the record fills them without a gap: computer
        // number 123 padded to 00123, then the date 20240320.
        QVERIFY(vttest::ReadFileBytes(file + ".dii")
                    .find("\r\nC:04Dry Dates;\r\nD:COW\\5,DRYDAT\\8;\r\n0012320240320\r\nE:00010\r\n") !=
                std::string::npos);
        // Dates are stored in the settings as day numbers, so the expected dates are converted
        // before comparing.
        QCOMPARE(platform::Profile::GetInt("Export", "LastFromDate", -1),
                 vttest::DayNumber(QDate(2024, 3, 1)));
        QCOMPARE(platform::Profile::GetInt("Export", "LastToDate", -1),
                 vttest::DayNumber(QDate(2024, 3, 20)));
        QCOMPARE(platform::Profile::GetString("Export", "LastDIIFile", ""), file + ".dii");

        // The next export of either kind starts the day after.
        QVERIFY(Run(32919, [&](CExportToDIIDlg* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Export to SPEAR"));
            QCOMPARE(dialog->FromBox()->date(), QDate(2024, 3, 21));
            // The file name is shared between the kinds of export too, not just the range.
            QCOMPARE(dialog->FileBox()->text(), QString::fromStdString(file + ".dii"));
        }));
    }

    void spearNeedsAHerdID() {
        vttest::MessageRecorder messages;
        // Blanks the ID in the open herd, so the command has to look at the present value.
        m_doc->GetHerd().GetDatabase()->ExecuteSQL("UPDATE HerdInfo SET HerdID = ''");
        QVERIFY(!Run(32919, [](CExportToDIIDlg*) {}));
        QCOMPARE(
            messages.Texts(),
            (std::vector<std::string>{
                "No herd ID has been setup for this herd database.  Click OK and go to the Options dialog "
                "(under the View menu) and go to the Farm Information tab to enter your herd ID."}));
        // Dairyplan goes on without one.
        QVERIFY(Run(32929, [](CExportToDIIDlg* dialog) { QVERIFY(dialog->FileBox()->text().isEmpty()); }));
    }

    void thePrintedReportIsShownAfterTheDialogCloses() {
        vttest::MessageRecorder messages;
        std::string shown;
        // The page arrives by value and belongs to this callback, so its bytes are copied before
        // the callback returns.
        CHerdWindowDocument::SetPageShower([&](platform::TemporaryFile page) {
            shown = vttest::ReadFileBytes(page.Path());
            return true;
        });
        QVERIFY(Run(32971, [&](CExportToDIIDlg* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Export to Printed Report"));
            QVERIFY(dialog->FileBox()->isHidden());
            // Both ends are the day of the event. The one record in the log shows that the range
            // includes its first and last day.
            dialog->FromBox()->setDate(QDate(2024, 3, 20));
            dialog->ToBox()->setDate(QDate(2024, 3, 20));
            QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            // After a printed report the Close button doubles as the button that shows it.
            QCOMPARE(dialog->CloseButton()->text(), QString("Show Rpt"));
            QCOMPARE(dialog->Log()->toPlainText(),
                     QString("To show the report, click 'Show Rpt'.\n   1 dry-off record written\n"));
            // Generating the report must not show it yet; the page appears once the dialog has
            // closed.
            QVERIFY(shown.empty());
            QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
        }));
        QVERIFY(messages.messages.empty());
        QVERIFY(shown.find("Printed Report Report") != std::string::npos);
        QVERIFY(shown.find("<br>3/20/2024 to 3/20/2024<br>Hill Farm<br>1234") != std::string::npos);
        QVERIFY(shown.find("Dried Off") != std::string::npos);
        QVERIFY(shown.find("</html>") != std::string::npos);
    }
};

// Supplies main with a QApplication; the moc file below is needed because the Q_OBJECT class is
// declared here.
QTEST_MAIN(ExportToDIIDlgTest)
#include "ExportToDIIDlgTest.moc"
