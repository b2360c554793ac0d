// Designs moving between two herds as a user moves them: Export Designs in the explorer of one herd
// (New, then Existing), Import Designs from the Tools menu of the other with its list and summary,
// and an import whose database write fails, which leaves the herd and its explorer as they were.
#include "export/ui/ExportDlg.h"
#include "export/ui/ImportDesignsDlg.h"

#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "database/VTRecordSet.h"
#include "platform/core/FileAccess.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/PrivateProfile.h"
#include "platform/core/Profile.h"
#include "reports/Query.h"
#include "reports/ui/QueryView.h"
#include "support/ApplicationWindows.h"
#include "support/BackupFixtures.h"
#include "support/CommandDialogs.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/OtherCopies.h"
#include "support/SmallFileSystem.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/VTStatic.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <fstream>

namespace {

// Two event types expecting each other, a check list on them, a chart of the list and a protocol,
// each in the top-level group of its category.
const char* const kHerdA =
    "INSERT INTO EventType VALUES (3000100, 'Foot Trim', 1, 5, 12.5, -1, 'Trim', 3000101);\n"
    "INSERT INTO EventType VALUES (3000101, 'Hoof Check', 1, -1, 0, -1, 'Hoof', -1);\n"
    "INSERT INTO ResultingExpectedEvent VALUES (3000100, 3000101, 14, NULL), (3000101, 3000100, 30, NULL);\n"
    "INSERT INTO Query (QueryID, Description, AutoRefresh, DefaultEventTypeID) VALUES"
    " (1000050, 'Lame Cows', 1, 3000100);\n"
    "INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, SortCode) VALUES"
    " (1000050, 0, 'Foot Trim Count (Lifetime)', 6, '2', 1, 0, 0);\n"
    "INSERT INTO StandardChart VALUES (7000050, 'Trim Chart', 'Age', 'Months', 0, 24, 'Weight', 'Kg', 0, 800,"
    " 1000050, 0);\n"
    "INSERT INTO StandardChartLine VALUES (7000050, 0, 'Low', 255);\n"
    "INSERT INTO StandardChartData VALUES (7000050, 0, 0, 1, 50);\n"
    "INSERT INTO ProtocolType VALUES (10000050, 'Foot Care');\n"
    "INSERT INTO ProtocolTypeEventType VALUES (10000050, 3000100, 0), (10000050, 3000101, 14);\n"
    "INSERT INTO GroupMembership VALUES (3000100, 22), (3000101, 22), (1000050, 18), (7000050, 82),"
    " (10000050, 85);\n";

// Joins the row counts of five tables into one text such as 2/1/1/1/5, so a single comparison
// shows whether any of them gained or lost a row. The tests compare it before and after an import
// instead of against fixed numbers, so it does not matter how many rows a new herd starts with.
const char* const kTables =
    "SELECT (SELECT COUNT(*) FROM EventType) || '/' || (SELECT COUNT(*) FROM Query) || '/' || "
    "(SELECT COUNT(*) FROM StandardChart) || '/' || (SELECT COUNT(*) FROM ProtocolType) || '/' || "
    "(SELECT COUNT(*) FROM GroupMembership) AS r";

// Reads the first row of a query whose result column must be named r, because the value is fetched
// by that name. A query without rows gives an empty text, so a missing row and an empty value look
// the same to the caller.
std::string Value(CHerdWindowDocument& doc, const std::string& sql) {
    CVTRecordSet rs(doc.GetHerd().GetDatabase());
    rs.Open(sql);
    return rs.IsEOF() ? std::string() : rs.GetTextValue("r");
}

// Keeps the row order, so a comparison with the result checks the order of the designs as well as
// their names.
QStringList ListTexts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Takes the first column alone, in the order shown, which is enough to tell which objects the
// explorer lists.
QStringList RowTexts(const CVTListCtrl* list) {
    QStringList out;
    for (int row = 0; row < list->GetItemCount(); ++row)
        out << QString::fromStdString(list->GetItemText(row, 0));
    return out;
}

} // namespace

// Designs travel through a file on disk: herd a writes it with the explorer's export command, then
// herd b reads it with the import command. Both commands get the path from the file chooser that
// init installs, so m_chosen decides which file they use. The checks then look at the recorded
// messages, the database, the explorer's rows and the bytes of the files. Settings, folder and
// chooser are set up anew before each test, so the tests do not depend on their order.
class DesignExchangeTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Replaced in init, which is why the tests can reuse herd names such as a.hrdx and b.hrdx.
    std::unique_ptr<vttest::TempFolder> m_folder;
    // The path that the file chooser answers. The chooser reads this member when it is asked, so a
    // test may assign another path between two commands.
    std::string m_chosen;

    // Gives null when the herd cannot be opened. QVERIFY returns without a value and cannot stand
    // in a function that returns one, so the callers check the pointer themselves.
    std::unique_ptr<CHerdWindowDocument> OpenHerd(const std::string& name, const std::string& sql) {
        auto doc = std::make_unique<CHerdWindowDocument>();
        if (!doc->Open(vttest::MakeHerdFile(*m_folder, name, sql)))
            return nullptr;
        return doc;
    }
    // Registers the view with the document before its initial update. The document receives a bare
    // pointer while the returned unique_ptr owns the view, so the tests let go of the view while
    // its document still exists.
    std::unique_ptr<CExplorerView> ShowExplorer(CHerdWindowDocument& doc) {
        auto view = std::make_unique<CExplorerView>();
        doc.AddView(view.get());
        view->resize(800, 500);
        view->show();
        view->OnInitialUpdate();
        return view;
    }
    // Selects the group's only row and exports it through the explorer's command.
    void ExportRow(CExplorerView& view, int groupID, bool existing) {
        QVERIFY(view.SelectGroup(groupID));
        // Drops whatever selection the group came up with, so the export covers exactly the row
        // selected next.
        view.GetList()->clearSelection();
        view.GetList()->topLevelItem(0)->setSelected(true);
        platform::CommandUpdate update;
        update.id = 32903;
        // Asks for the command's state first, as a menu would: with a row selected, the export
        // must be enabled before it is run.
        QVERIFY(view.UpdateCommand(update) && update.enabled);
        // The lambda works on the open dialog. A failed check inside it, or in this helper,
        // returns from that function alone; the test is marked as failed but the calling function
        // goes on.
        QVERIFY(vttest::RunCommandDialog<CExportDlg>(view, 32903, [existing](CExportDlg* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Export Designs"));
            (existing ? dialog->GetExistingButton() : dialog->GetNewButton())->click();
            // No file is named in the dialog by this code; the path comes from the chooser and
            // therefore from m_chosen.
            dialog->accept();
        }));
    }
    // Leaves one design file at m_chosen that holds both exports: the chart starts the file as New
    // and the protocol is added to it as Existing. What they depend on travels along. The chart
    // needs the list Lame Cows, the list needs Foot Trim, and Foot Trim and Hoof Check expect each
    // other, so two exports lead to five designs in the import list.
    void ExportChartAndProtocol() {
        auto a = OpenHerd("a.hrdx", kHerdA);
        QVERIFY(a);
        auto view = ShowExplorer(*a);
        vttest::MessageRecorder messages;
        ExportRow(*view, 82, false);
        ExportRow(*view, 85, true);
        // The message counts the object that was selected, not the list and event types that go
        // with it.
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"1 object has been exported.", "1 object has been exported."}));
        view.reset();
    }

private slots:
    // Qt Test calls this before each test function. The chooser is a static of the document class,
    // so it serves the documents of both herds.
    void init() {
        vttest::UseNewSettingsFolder(m_settings.path());
        m_folder = std::make_unique<vttest::TempFolder>();
        m_chosen = m_folder->Path("designs.vtd");
        CHerdWindowDocument::SetFileChooser([this](const FileRequest&) { return m_chosen; });
    }
    // The chooser captures this object or a test's local variable, so it must not stay installed
    // after the test.
    void cleanup() { CHerdWindowDocument::SetFileChooser(nullptr); }

    void designsGoFromOneHerdsExplorerIntoAnotherHerd() {
        ExportChartAndProtocol();
        // Herd b already uses the number 3000100 for another event type. Foot Trim has the same
        // number in herd a, so the import has to find a new one and carry it into everything that
        // refers to the event type.
        auto b = OpenHerd("b.hrdx",
                          "INSERT INTO EventType VALUES (3000100, 'Vaccination', 1, -1, 0, -1, 'Vacc', -1);");
        QVERIFY(b);
        auto view = ShowExplorer(*b);
        QVERIFY(view->SelectGroup(85));
        // The protocol group is open and empty before the import. It is not selected again before
        // its rows are read, so a new row can come only from the view being refreshed.
        QCOMPARE(view->GetList()->GetItemCount(), 0);
        vttest::MessageRecorder messages;
        QVERIFY(vttest::RunCommandDialog<CImportDesignsDlg>(*b, 32905, [](CImportDesignsDlg* dialog) {
            // The expected order is alphabetical by name across all kinds, with the kind in
            // brackets behind the name.
            QCOMPARE(ListTexts(dialog->GetDesignList()),
                     (QStringList{"Foot Care (Protocol)", "Foot Trim (Event Type)", "Hoof Check (Event Type)",
                                  "Lame Cows (List)", "Trim Chart (Chart)"}));
            // All designs start out checked, so pressing Import without touching the list takes
            // all five.
            for (int row = 0; row < dialog->GetDesignList()->count(); ++row)
                QVERIFY(dialog->GetDesignList()->GetCheck(row));
            QTest::mouseClick(dialog->GetImportButton(), Qt::LeftButton);
            // A successful import closes the dialog itself; the failing imports below expect it to
            // stay open.
            QVERIFY(!dialog->isVisible());
        }));
        // The whole summary is one message, with a line for each kind and the closing advice. Two
        // event types give the plural wording and the single items the singular.
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{
                     "2 event types were imported and were placed in the top-level Event Types group.\n"
                     "1 check list design was imported and was placed in the top-level Check Lists group.\n"
                     "1 standard chart design was imported and was placed in the top-level Standard Charts "
                     "group.\n"
                     "1 protocol design was imported and was placed in the top-level Protocols group.\n"
                     "Now move the new items to the groups you want them in."});
        // The folder of the chosen file is remembered, not the file itself.
        QCOMPARE(platform::Profile::GetString("Settings", "LastDesignFolder", ""),
                 std::filesystem::path(m_chosen).parent_path().string());
        // The views were told: the explorer lists the new protocol and chart.
        QCOMPARE(RowTexts(view->GetList()), QStringList{"Foot Care"});
        QVERIFY(view->SelectGroup(82));
        QCOMPARE(RowTexts(view->GetList()), QStringList{"Trim Chart"});
        // Finds the event types by name because their numbers may differ from those in herd a. The
        // result is 2 when both links survived, Foot Trim to Hoof Check and Hoof Check back to
        // Foot Trim.
        QCOMPARE(Value(*b, "SELECT COUNT(*) AS r FROM ResultingExpectedEvent r JOIN EventType e ON "
                           "e.EventTypeID = r.EventTypeID WHERE e.EventName IN ('Foot Trim', 'Hoof Check')"),
                 std::string("2"));
        view.reset();
    }

    void aFailedImportLeavesTheHerdAndItsExplorerAsTheyWere() {
        ExportChartAndProtocol();
        // The trigger makes the database refuse the links between event types. In SQLite,
        // RAISE(ABORT) undoes the failing statement but leaves earlier ones of the same
        // transaction in place, so rows written before it disappear only if the import rolls them
        // back.
        auto b = OpenHerd("b.hrdx", "CREATE TRIGGER refuse BEFORE INSERT ON ResultingExpectedEvent "
                                    "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
        QVERIFY(b);
        auto view = ShowExplorer(*b);
        QVERIFY(view->SelectGroup(22));
        // Three states are noted before the import, because they could drift apart on a failure:
        // the rows the explorer shows, the tables in the database and the objects the herd holds
        // in memory.
        const QStringList typesBefore = RowTexts(view->GetList());
        const std::string tablesBefore = Value(*b, kTables);
        const int objectsBefore = b->GetHerd().GetObjectList().GetCount();
        vttest::MessageRecorder messages;
        QVERIFY(vttest::RunCommandDialog<CImportDesignsDlg>(*b, 32905, [](CImportDesignsDlg* dialog) {
            QTest::mouseClick(dialog->GetImportButton(), Qt::LeftButton);
            // The dialog stays open on the failure.
            QVERIFY(dialog->isVisible());
            // The progress text is still in place after the failure, since the prompt is not set
            // back on this path.
            QCOMPARE(dialog->GetPrompt()->text(), QString("Importing designs.  Please wait..."));
        }));
        // The text given to RAISE reaches the user unchanged behind the import's own words.
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Unable to import designs: disk is full"});
        QCOMPARE(Value(*b, kTables), tablesBefore);
        QCOMPARE(b->GetHerd().GetObjectList().GetCount(), objectsBefore);
        QCOMPARE(RowTexts(view->GetList()), typesBefore);
        view.reset();
    }

    // A design file that cannot be written is reported with the system's reason, and an existing
    // file stays byte for byte; "Existing" may also name a file that is not there yet.
    void aDesignFileThatCannotBeWrittenIsReportedAndKept() {
        auto a = OpenHerd("a.hrdx", kHerdA);
        QVERIFY(a);
        auto view = ShowExplorer(*a);
        m_chosen = m_folder->Path("started.vtd");
        {
            // The recorder ends with this block, so the texts of this export do not mix with those
            // of the loop below.
            vttest::MessageRecorder messages;
            ExportRow(*view, 85, true);
            QCOMPARE(messages.Texts(), std::vector<std::string>{"1 object has been exported."});
        }
        const std::string before = vttest::ReadFileBytes(m_chosen);
        // Makes sure that the first export really wrote the protocol. Otherwise the comparisons
        // below could pass on two empty files.
        QVERIFY(before.find("Foot Care") != std::string::npos);
        // Both choices run against the same file, since adding to it and replacing it must each
        // keep the old bytes when the write fails.
        for (bool existing : {true, false}) {
            vttest::MessageRecorder messages;
            {
                // The fault lasts for this block alone, so the file is read and the folder listed
                // afterwards without it. ENOSPC is the error behind the text "No space left on
                // device" in the expected message.
                platform::testing::ScopedFileFault full(platform::testing::FileStep::Write, ENOSPC,
                                                        before.size() / 2);
                ExportRow(*view, 82, existing);
            }
            QCOMPARE(messages.Texts(), std::vector<std::string>{"Unable to write to file " + m_chosen +
                                                                ": No space left on device"});
            QCOMPARE(vttest::ReadFileBytes(m_chosen), before);
            // The failed write must not leave a file with .vtpart in its name beside the design
            // file.
            QVERIFY(vttest::FolderListing(m_folder->Path("")).find(".vtpart") == std::string::npos);
        }
        // A folder that does not exist: nothing is counted as exported.
        m_chosen = m_folder->Path("missing/designs.vtd");
        vttest::MessageRecorder messages;
        ExportRow(*view, 82, false);
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Unable to write to file " + m_chosen +
                                                            ": No such file or directory"});
        view.reset();
    }

    // Export Designs never writes a design file over what it must not: a herd held open by another
    // copy of the program ("New"), and for "Existing" a herd, a file that cannot be read whole (one
    // the user may not read, one far too large for a design file). Each is refused before anything
    // is written and stays byte for byte.
    void exportDesignsRefusesFilesItMustNotReplace() {
        auto a = OpenHerd("a.hrdx", kHerdA);
        QVERIFY(a);
        auto view = ShowExplorer(*a);
        const std::string herd = vttest::MakeHerdFile(*m_folder, "other.hrdx");
        m_chosen = m_folder->Path("designs.vtd");
        // Writes a real design file while it can still be read; the read failure is set on it
        // further down.
        ExportRow(*view, 85, false);
        const std::string unreadable = m_chosen;
        const std::string large = m_folder->Path("large.vtd");
        vttest::WriteFileBytes(large, "[General]\r\nNumLists=1\r\n");
        // Growing the file to 65 MiB (68,157,440 bytes) fills the rest with zeros and keeps the
        // valid opening lines, so the case turns on the size and not on a wrong beginning.
        std::filesystem::resize_file(large, 65 * 1024 * 1024);
        vttest::HerdHeldByAnotherCopy held(herd);
        // Without this check the first case could run against a herd that nobody holds.
        QVERIFY(held.IsHolding());
        platform::testing::ScopedReadFailure writeOnly(unreadable, EACCES);
        struct Case {
            std::string file;
            bool existing;
            std::string reason;
        };
        // The herd file appears twice because the two choices refuse it for different reasons: New
        // finds it open in another copy, while Existing reads it and finds no design file.
        for (const Case& c :
             {Case{herd, false,
                   "The herd database " + herd +
                       " is open in another copy of Vantora.  Close it there and try again."},
              Case{herd, true, "This is not a design file."}, Case{unreadable, true, "Permission denied"},
              Case{large, true, "File too large"}}) {
            // The bytes are read anew in each round, just before the export that must leave them
            // alone.
            const std::string before = vttest::ReadFileBytes(c.file);
            m_chosen = c.file;
            vttest::MessageRecorder messages;
            ExportRow(*view, 82, c.existing);
            QCOMPARE(messages.Texts(),
                     std::vector<std::string>{"Unable to write to file " + c.file + ": " + c.reason});
            QVERIFY(vttest::ReadFileBytes(c.file) == before);
        }
        // The folder still holds exactly the four files made above, so no refused export left
        // another file behind.
        QCOMPARE(vttest::FolderListing(m_folder->Path("")),
                 std::string("a.hrdx designs.vtd large.vtd other.hrdx"));
        view.reset();
    }

    // Counts that promise thousands of sections the file lacks list nothing more, and a damaged
    // section is named in one message, never imported.
    void aDamagedFileGivesOneMessage() {
        {
            // The stream closes at the end of this block, which puts the text on disk before the
            // import reads it.
            std::ofstream out(m_chosen, std::ios::binary);
            // The general section promises 5911 lists and 85 reports, but List1 is the one section
            // present. List1 in turn promises five fields and has the first alone, which makes it
            // the damaged design.
            out << "[General]\r\nNumLists=5911\r\nNumReports=85\r\n[List1]\r\nListName=Lame Cows\r\n"
                   "NumFields=5\r\nField1Name=Barn Name\r\nField1OperatorCode=1\r\nField1SortCode=0\r\n";
        }
        auto b = OpenHerd("b.hrdx", "");
        QVERIFY(b);
        const std::string tablesBefore = Value(*b, kTables);
        vttest::MessageRecorder messages;
        QVERIFY(vttest::RunCommandDialog<CImportDesignsDlg>(*b, 32905, [](CImportDesignsDlg* dialog) {
            // The damaged list is still offered by name; the damage is reported when Import is
            // pressed.
            QCOMPARE(ListTexts(dialog->GetDesignList()), QStringList{"Lame Cows (List)"});
            QTest::mouseClick(dialog->GetImportButton(), Qt::LeftButton);
            QVERIFY(dialog->isVisible());
        }));
        QCOMPARE(
            messages.Texts(),
            std::vector<std::string>{
                "These designs are damaged in the design file and were not imported:\nLame Cows (List)"});
        // A design with one field out of five must not leave a partly stored list.
        QCOMPARE(Value(*b, kTables), tablesBefore);
    }

    // A list on a group renamed since names a group the herd no longer has: Export Designs writes
    // that name as the herd stores it, the import keeps it, and the imported list's window names it
    // instead of showing an empty list without a word.
    void aListOnARenamedGroupKeepsItsOperandThroughADesignFile() {
        // Barn Name is a shown column without a value to compare, while Group is a hidden
        // condition on a name that no group creation in this SQL backs. That second field is the
        // one followed through the file.
        auto a =
            OpenHerd("a.hrdx", "INSERT INTO Query (QueryID, Description, AutoRefresh) VALUES"
                               " (1000050, 'Pen Cows', 1);\n"
                               "INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value,"
                               " Show, ORInd, SortCode) VALUES (1000050, 0, 'Barn Name', 0, '', 1, 0, 0),"
                               " (1000050, 1, 'Group', 1, 'Main Barn/Milking Pen', 0, 0, 0);\n"
                               "INSERT INTO GroupMembership VALUES (1000050, 18);\n");
        QVERIFY(a);
        {
            auto view = ShowExplorer(*a);
            vttest::MessageRecorder messages;
            ExportRow(*view, 18, false);
            QCOMPARE(messages.Texts(), std::vector<std::string>{"1 object has been exported."});
        }
        // Reads the design file directly, to check the export apart from the import. Sequence
        // numbers start at 0 in the table and field names at 1 in the file, so the row with SeqNbr
        // 1 is Field2Value.
        QCOMPARE(platform::PrivateProfileFile(m_chosen).GetString("List1", "Field2Value", ""),
                 std::string("Main Barn/Milking Pen"));

        // Herd b gets an animal so that an empty result further down is due to the condition and
        // not to an empty herd.
        auto b = OpenHerd("b.hrdx", "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed)"
                                    " VALUES (1, 'Daisy', 4, 'F', 0);\n"
                                    "INSERT INTO GroupMembership VALUES (1, 58);\n");
        QVERIFY(b);
        {
            vttest::MessageRecorder messages;
            QVERIFY(vttest::RunCommandDialog<CImportDesignsDlg>(*b, 32905, [](CImportDesignsDlg* dialog) {
                QTest::mouseClick(dialog->GetImportButton(), Qt::LeftButton);
            }));
            // The number of messages is enough here, because the wording of the summary is checked
            // in the first test.
            QCOMPARE(messages.Texts().size(), size_t(1));
        }
        // Looks the list up by its description, since the import may have given it another number.
        QCOMPARE(Value(*b, "SELECT f.Value AS r FROM QueryField f JOIN Query q ON q.QueryID = f.QueryID"
                           " WHERE q.Description = 'Pen Cows' AND f.FieldName = 'Group'"),
                 std::string("Main Barn/Milking Pen"));
        // Takes the list from the objects in memory without opening the herd again, so the import
        // must have added it there as well as in the database.
        auto* list = b->GetHerd().GetObjectList().FindByProperty<CQuery>("List Name", "Pen Cows",
                                                                         platform::DateTime::Today());
        QVERIFY(list);
        vttest::MessageRecorder messages;
        auto view = std::make_unique<CQueryView>();
        b->AddView(view.get());
        view->resize(800, 500);
        view->show();
        view->OnInitialUpdate();
        // The order counts: the view joins the document and has its initial update, then gets the
        // list, loads it and generates the rows.
        view->SetQuery(list);
        QVERIFY(view->LoadQuery());
        view->GenerateList();
        QCOMPARE(view->GetMainList()->GetItemCount(), 0);
        // The first line is the usual count and the second names the value that matches nothing,
        // so the user can tell why the list is empty.
        QCOMPARE(
            view->GetStatus()->text(),
            QString("Animals (0 selected)\nThe value \"Main Barn/Milking Pen\" of the condition on Group is "
                    "none of its choices: the condition selects no animal."));
        // The notice belongs to the status text; no message box may appear for it.
        QVERIFY(messages.Texts().empty());
        // The document knows the view by a bare pointer, so the view is taken off before its
        // unique_ptr destroys it.
        b->RemoveView(view.get());
    }

    void importDesignsRefusesWhileACheckListIsOpen() {
        auto b = OpenHerd("b.hrdx", "");
        QVERIFY(b);
        auto list = std::make_unique<CQueryView>();
        // Being registered with the document is enough to block the import; the view is neither
        // shown nor given a list.
        b->AddView(list.get());
        bool asked = false;
        // Takes the place of the chooser from init and notes whether it was called. The refusal
        // has to come before the user is asked for a file.
        CHerdWindowDocument::SetFileChooser([&asked](const FileRequest&) {
            asked = true;
            return std::string();
        });
        vttest::MessageRecorder messages;
        // Run directly and not through RunCommandDialog, because no dialog is expected. The
        // command counts as handled even though it refuses.
        QVERIFY(b->ExecuteCommand(32905));
        QCOMPARE(messages.Texts(), std::vector<std::string>{
                                       "Please close all check lists and reports before importing designs."});
        QVERIFY(!asked);
        b->RemoveView(list.get());
    }

    // A design file that cannot be read whole is named with the reason, not listed as a file without
    // designs.
    void aDesignFileThatCannotBeReadIsNamed() {
        auto a = OpenHerd("a.hrdx", kHerdA);
        QVERIFY(a);
        auto view = ShowExplorer(*a);
        ExportRow(*view, 85, false);
        view.reset();
        const std::string unreadable = m_chosen;
        const std::string large = m_folder->Path("large.vtd");
        vttest::WriteFileBytes(large, "[General]\r\nNumLists=1\r\n");
        std::filesystem::resize_file(large, 65 * 1024 * 1024);
        // Set after the export, which has to write the file first, and kept until the end so that
        // it covers the import.
        platform::testing::ScopedReadFailure writeOnly(unreadable, EACCES);
        auto b = OpenHerd("b.hrdx", "");
        QVERIFY(b);
        for (const auto& [file, reason] : {std::pair<std::string, std::string>{unreadable, "Permission denied"},
                                           std::pair<std::string, std::string>{large, "File too large"}}) {
            m_chosen = file;
            vttest::MessageRecorder messages;
            // Closes the import dialog, should it open; gone with this round.
            bool dialogShown = false;
            // A timer with interval 0 fires as soon as an event loop runs, including the loop of a
            // modal dialog. An unexpected import dialog is therefore closed and noted instead of
            // holding up the test.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&dialogShown] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    dialogShown = true;
                    modal->close();
                }
            });
            closer.start(0);
            QVERIFY(b->ExecuteCommand(32905));
            // The file is checked before the dialog is created, so the user sees the reason and no
            // empty list.
            QVERIFY(!dialogShown);
            QCOMPARE(messages.Texts(), std::vector<std::string>{"Unable to open file " + file + ": " + reason});
        }
    }

    // No design file is written here, so m_chosen names a path in the new folder where nothing
    // exists. The import treats that as a file with no designs and opens an empty list, whereas a
    // file that exists but cannot be read is refused before the dialog.
    void aFileWithoutDesignsImportsNothing() {
        auto b = OpenHerd("b.hrdx", "");
        QVERIFY(b);
        vttest::MessageRecorder messages;
        QVERIFY(vttest::RunCommandDialog<CImportDesignsDlg>(*b, 32905, [](CImportDesignsDlg* dialog) {
            QCOMPARE(dialog->GetDesignList()->count(), 0);
            QTest::mouseClick(dialog->GetImportButton(), Qt::LeftButton);
            QVERIFY(dialog->isVisible());
            // With nothing to import the prompt asks for a choice again and the dialog can be used
            // further.
            QCOMPARE(dialog->GetPrompt()->text(), QString("Check the designs that you want to import:"));
        }));
        QCOMPARE(messages.Texts(), std::vector<std::string>{"No items were imported."});
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The moc file
// is included below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(DesignExchangeTest)
#include "DesignExchangeTest.moc"
