// The parlour export dialog opened from the herd's command: the sort lists it keeps in the herd
// file, its refusals, a cancelled run and a finished one.
#include "export/ui/ExportToSCRDlg.h"

#include "application/ui/HerdWindowDocument.h"
#include "database/MiscSettingStore.h"
#include "platform/core/Profile.h"
#include "support/BackupFixtures.h"
#include "support/CommandDialogs.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fstream>

namespace {

// Bess has parlour number 17 and Dot 18. The list 'Sort me' has one condition, the barn name Bess,
// so a run sorted by it must treat the two cows differently.
const char* const kHerd = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, ParlorNumber)
    VALUES (1, 'Bess', 4, 'F', 0, 17), (2, 'Dot', 4, 'F', 0, 18);
    INSERT INTO Query (QueryID, Description) VALUES (1000001, 'Sort me'), (1000002, 'Another');
    INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch, SortCode)
        VALUES (1000001, 1, 'Barn Name', 9, 'Bess', 1, 0, 0, 0);
)sql";

} // namespace

// The profile folders live as long as the test object, while the herd file and its document are
// made anew for each test, so no stored sort setting passes from one test to the next.
class ExportToSCRDlgTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;

    // A QVERIFY in here returns from Run alone: a failure is recorded, but the calling test
    // carries on with its next line.
    void Run(int command, std::function<void(CExportToSCRDlg*)> work) {
        QVERIFY(vttest::RunCommandDialog<CExportToSCRDlg>(*m_doc, command, work));
    }
    // The fallback -99 marks a setting that was not stored, so it cannot be confused with the
    // stored -1 and 0 expected below.
    int Setting(const char* name) {
        return CMiscSettingStore(*m_doc->GetHerd().GetDatabase()).GetInt(name, -99);
    }

private slots:
    // The counter gives each test its own profile subfolder, set before the document is opened, so
    // a file name remembered by an earlier test is not offered again.
    void init() {
        static int run = 0;
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        QDir().mkpath(folder);
        platform::Profile::SetFolderForTesting(folder.toStdString());
        m_folder = std::make_unique<vttest::TempFolder>();
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(m_path));
    }
    // The document goes while m_folder still holds its herd file; init replaces the folder only
    // afterwards.
    void cleanup() { m_doc.reset(); }

    void sortSettingsAreCheckedStoredAndUsed() {
        vttest::MessageRecorder messages;
        const std::string file = m_folder->Path("VT2PS.csv");
        Run(33036, [&](CExportToSCRDlg* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Export to Parlour Server"));
            QCOMPARE(dialog->FileBox()->text(), QString("VT2PS.csv"));
            QVERIFY(!dialog->SortBox(0)->isChecked() && !dialog->SortList(0)->isEnabled());
            QCOMPARE(dialog->SortList(0)->count(), 2);
            vttest::TypeText(dialog->FileBox(), QString::fromStdString(file));
            QTest::mouseClick(dialog->SortBox(0), Qt::LeftButton);
            QVERIFY(dialog->SortList(0)->isEnabled());
            // The box is ticked but no list is chosen yet, which brings the first of the four
            // expected messages.
            QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            dialog->SortList(0)->setCurrentIndex(dialog->SortList(0)->findText("Sort me"));
            // An empty count has its own message, while 0 and 101 fall just outside the range and
            // share one. The dialog stays open after each refusal, and no file is created until
            // the count of 100, the upper limit, is accepted.
            for (const char* count : {"", "0", "101"}) {
                vttest::TypeText(dialog->SortCount(0), count);
                QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            }
            QVERIFY(!QFile::exists(QString::fromStdString(file)));
            vttest::TypeText(dialog->SortCount(0), "100");
            QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            QCOMPARE(dialog->CancelButton()->text(), QString("Close"));
            QVERIFY(!dialog->ExportButton()->isEnabled());
            QVERIFY(dialog->Log()->toPlainText().endsWith("Info: 2 record(s) were exported."));
        });
        QCOMPARE(messages.Texts(), (std::vector<std::string>{
                                       "Select a list for sorting.", "Enter the number of sorts to be done.",
                                       "The number of sorts must be between 1 and 100.",
                                       "The number of sorts must be between 1 and 100."}));
        const std::string bytes = vttest::ReadFileBytes(file);
        // Bess meets the list's condition and gets the count of 100; Dot does not, and is exported
        // with 0 instead of being left out, hence two records.
        QVERIFY(bytes.find("Animal#,17,FlagSORTLeft,100,0\r\n") != std::string::npos);
        QVERIFY(bytes.find("Animal#,18,FlagSORTLeft,0,0\r\n") != std::string::npos);
        // The second sort box was left unticked, so its column is absent, and the herd file stores
        // list -1 and count 0 for it.
        QVERIFY(bytes.find("FlagSORTRight") == std::string::npos);
        QCOMPARE(Setting("SortLeftCheckListID"), 1000001);
        QCOMPARE(Setting("SortLeftCount"), 100);
        QCOMPARE(Setting("SortRightCheckListID"), -1);
        QCOMPARE(Setting("SortRightCount"), 0);
        QCOMPARE(platform::Profile::GetString("Export", "LastPSFile", ""), file);

        // The next dialog shows the stored choice.
        Run(33036, [&](CExportToSCRDlg* dialog) {
            QCOMPARE(dialog->FileBox()->text(), QString::fromStdString(file));
            QVERIFY(dialog->SortBox(0)->isChecked());
            QCOMPARE(dialog->SortList(0)->currentText(), QString("Sort me"));
            QCOMPARE(dialog->SortCount(0)->text(), QString("100"));
            QVERIFY(!dialog->SortBox(1)->isChecked());
        });
    }

    void cancellingARunKeepsThePreviousFile() {
        vttest::MessageRecorder messages;
        const std::string file = m_folder->Path("status.txt");
        {
            std::ofstream old(file, std::ios::binary);
            old << "old file\r\n";
        }
        // A stored sort list must not bring the sort boxes into this command's dialog, which
        // shares the class but hides them.
        CMiscSettingStore(*m_doc->GetHerd().GetDatabase()).SetInt("SortLeftCheckListID", 1000001);
        Run(33032, [&](CExportToSCRDlg* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Export to Dataflow II"));
            QVERIFY(dialog->SortBox(0)->isHidden());
            vttest::TypeText(dialog->FileBox(), QString::fromStdString(file));
            // The hook is called during the export, so the click on Cancel stops the run and
            // leaves the dialog open for another try.
            dialog->m_duringRun = [dialog] { QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton); };
            QTest::mouseClick(dialog->ExportButton(), Qt::LeftButton);
            dialog->m_duringRun = nullptr;
            QVERIFY(dialog->isVisible());
            QVERIFY(dialog->ExportButton()->isEnabled());
            QCOMPARE(dialog->Log()->toPlainText(), QString("Info: Exporting data to %1...\n"
                                                           "Warning: Export cancelled by user.\n"
                                                           "Error: Export cancelled by user.")
                                                       .arg(QString::fromStdString(file)));
        });
        QCOMPARE(messages.Texts(), (std::vector<std::string>{"Export cancelled by user."}));
        // The old content survives the cancelled run, yet the chosen name is remembered, under a
        // key separate from LastPSFile.
        QCOMPARE(vttest::ReadFileBytes(file), std::string("old file\r\n"));
        QCOMPARE(platform::Profile::GetString("Export", "LastSCRFile", ""), file);
    }
};

QTEST_MAIN(ExportToSCRDlgTest)
#include "ExportToSCRDlgTest.moc"
