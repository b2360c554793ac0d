// The Import Data window as the user meets it: opened from the toolbar, a file imported into the
// herd with the test date it asks for, the new animals and groups in the explorer; its refusals and
// remembered values; a stopped run; and its two file selection windows.
#include "import/ui/ImportTestDayDataDlg.h"

#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "database/Messages.h"
#include "database/VTDatabase.h"
#include "import/ui/AICSessionFileSelectionDlg.h"
#include "import/ui/CanadaDHIHistoryFileSelectionDlg.h"
#include "import/ui/CustomImportSetupDlg.h"
#include "platform/core/Profile.h"
#include "support/ApplicationWindows.h"
#include "support/CommandDialogs.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/WizardDriver.h"
#include "testday/ui/TestDateDlg.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <climits>
#include <filesystem>
#include <fstream>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Two cows; Jersey (5) is the breed most of the herd has.
const char* const kHerd = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, ComputerNumber) VALUES
        (1, 'Bella', 5, 'F', 0, 11), (2, 'Clover', 5, 'F', 0, 12);
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58);
)sql";

// Two new cows of string 7 with test-day milk but no test date, and Bella's milk.
const char* const k310File = "Nova,501,,,7,20220315,,,,,,,,,65.4,3.8\n"
                             "Opal,502,,,7,20220401,,,,,,,,,70.2,3.9\n"
                             "Bella,11,,,,,,,,,,,,,55.0,4.1\n";

// The temporary stream closes at the end of the statement, so the file is complete on disk before
// a window reads it.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// An unknown text fails the test here. Without the check, index -1 would quietly clear the
// selection. A failed QVERIFY2 leaves only this helper, and the calling test runs on.
void Choose(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
}

// A real mouse click is sent instead of a call to click handlers, so a disabled button does not
// react, just as for the user.
void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Adds a field of the setup window with its columns ("" for a delimited file).
void AddField(CCustomImportSetupDlg& dialog, const QString& label, const QString& from = {},
              const QString& to = {}) {
    // The match is exact, so a label has to be given with its leading space where it has one, as
    // in " (Skip Field)".
    const QList<QListWidgetItem*> found = dialog.FieldChoices()->findItems(label, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(label));
    dialog.FieldChoices()->setCurrentItem(found.front());
    // The column boxes are enabled for fixed columns only. For a delimited file they stay disabled
    // and the two arguments are ignored.
    if (dialog.FromBox()->isEnabled()) {
        vttest::TypeText(dialog.FromBox(), from);
        vttest::TypeText(dialog.ToBox(), to);
    }
    // The window may still refuse the field. Nothing is checked here, so the caller looks at the
    // list or at the messages.
    Click(dialog.AddButton());
}

// A row reads as label, from and to, for example "Birthday 1-10". In a delimited definition both
// columns show "-", which together with the joining dash gives "Birthday ---".
QStringList RowTexts(CCustomImportSetupDlg& dialog) {
    QStringList rows;
    for (int i = 0; i < dialog.FieldList()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = dialog.FieldList()->topLevelItem(i);
        rows << row->text(0) + " " + row->text(1) + "-" + row->text(2);
    }
    return rows;
}

void SelectRow(CCustomImportSetupDlg& dialog, int row) {
    dialog.FieldList()->setCurrentItem(dialog.FieldList()->topLevelItem(row));
}

// Answers the next test date question with the date.
void AnswerTestDate(QDate date, bool* asked = nullptr) {
    // This only registers the answer. It has to be called before the step that opens the question,
    // because that step does not return until the question is closed. The flag is set when the
    // question really appears, so it must outlive the run, and a test can tell from it whether the
    // user was asked.
    vttest::WhenModal<CTestDateDlg>([date, asked](CTestDateDlg& dialog) {
        if (asked)
            *asked = true;
        dialog.GetDateCtrl()->SetDate(platform::DateTime::FromQDate(date));
        Click(vttest::Child<QPushButton>(dialog, "1"));
    });
}

} // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it. The settings
// folder belongs to the one test object and is shared by the tests, while the herd, its folder and
// its path are set anew by init.
class ImportTestDayDataDlgTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Declared ahead of the document, so that it is destroyed after it.
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;

    // Opens the window through command 32882, the number that the toolbar's Import action carries
    // as well, and hands it to the work function. A check that fails inside the work function
    // leaves only that function, so the lines after Run are still executed.
    void Run(std::function<void(CImportTestDayDataDlg*)> work) {
        QVERIFY(vttest::RunCommandDialog<CImportTestDayDataDlg>(*m_doc, 32882, work));
    }
    // The value is read from the herd file by path and not from the loaded objects, so it shows
    // what was really stored.
    std::string Value(const char* sql) { return vttest::ReadValue(m_path, sql); }

private slots:
    void init() {
        m_doc = vttest::OpenFixtureHerd(m_settings.path(), m_folder, m_path, kHerd);
        QVERIFY(m_doc);
    }
    // The chooser is shared by the whole program, and the tests install ones that refer to their
    // own local variables. It has to be removed before the next test, or it would point at
    // variables that no longer exist.
    void cleanup() {
        m_doc.reset();
        CHerdWindowDocument::SetFileChooser(nullptr);
    }

    // The toolbar's Import button opens the window; the file's new cows and their string's group
    // are then in the explorer, and both test-day files' records got the one test date asked.
    void anImportFromTheToolbarShowsItsAnimalsAndGroupsInTheExplorer() {
        // The document opened by init is closed first, because here the program opens the same
        // herd file itself.
        m_doc.reset();
        vttest::StartWithoutWelcome(m_settings.path() + "/program");
        auto app = vttest::StartProgram();
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        CExplorerView* explorer = vttest::FindView<CExplorerView>(*herd);
        QVERIFY(explorer);
        const std::string file = m_folder->Path("herd.310");
        Write(file, k310File);
        QAction* import = nullptr;
        // The action is found by its command number and not by its text or position. The pointer
        // stays null if the toolbar has no such action, which the check after the loop catches.
        for (QAction* action : app->GetMainFrame()->GetToolBar()->actions())
            if (action->data().toInt() == 32882)
                import = action;
        QVERIFY(import && import->isEnabled());

        vttest::MessageRecorder messages;
        bool asked = false, seen = false;
        QString log;
        // The work is registered now and runs when the action is triggered further down, since the
        // trigger returns only after the window has closed. The seen flag proves that it ran at
        // all.
        vttest::WhenModal<CImportTestDayDataDlg>([&](CImportTestDayDataDlg& dialog) {
            seen = true;
            QCOMPARE(dialog.windowTitle(), QString("Import Data"));
            QCOMPARE(dialog.BreedList()->currentText(), QString("Jersey"));
            Choose(dialog.FormatList(), "AgSource 310 File");
            vttest::TypeText(dialog.FileBox(), QString::fromStdString(file));
            // The answer must be in place before Import is clicked, as the question comes up while
            // that click is still being handled.
            AnswerTestDate(QDate(2024, 5, 1), &asked);
            Click(dialog.ImportButton());
            // The log is copied out because the checks on it come after the window has closed.
            log = dialog.Messages()->toPlainText();
            // A window is good for one run: Import stays disabled afterwards and only Close is
            // left.
            QVERIFY(!dialog.ImportButton()->isEnabled());
            QVERIFY(dialog.CloseButton()->isEnabled());
            QVERIFY(!dialog.StopButton()->isEnabled());
            QCOMPARE(dialog.Progress()->value(), 0);
            Click(dialog.CloseButton());
        });
        import->trigger();
        QVERIFY(seen);
        QVERIFY(asked);
        QVERIFY2(log.startsWith("Info: Importing file 1 of 1\n"), qPrintable(log));
        QVERIFY2(log.endsWith("Info: 3 record(s) were imported."), qPrintable(log));
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"The following file(s) will be imported:\n     " + file,
                                           "3 record(s) were imported."}));
        // Animals 1 and 2 are the herd's own, so IDs above 2 are the new ones. The file names no
        // breed for them, and they get 5, the breed selected in the window. The 7 in their lines
        // becomes the group "String 7". One row for each cow also shows that she is in no second
        // group.
        QCOMPARE(vttest::ReadRows(m_path, "SELECT A.BarnName, A.BreedID, G.GroupName FROM Animal A JOIN "
                                          "GroupMembership M ON M.ObjectID = A.AnimalID JOIN [Group] G ON "
                                          "G.GroupID = M.GroupID WHERE A.AnimalID > 2 ORDER BY A.AnimalID"),
                 (Rows{{"Nova", "5", "String 7"}, {"Opal", "5", "String 7"}}));
        // DISTINCT folds the test days into a single row, so a second date for one of the three
        // cows would show as an extra row.
        QCOMPARE(vttest::ReadRows(m_path, "SELECT DISTINCT T.TestDate FROM Test T JOIN Lactation L ON "
                                          "L.TestID = T.TestID"),
                 (Rows{{"20240501000000"}}));
        QCOMPARE(platform::Profile::GetString("Import", "LastFormat", ""), std::string("AgSource 310 File"));
        QCOMPARE(platform::Profile::GetString("Import", "Last AgSource 310 File", ""), file);

        // The explorer's tree holds the new group, and its list the new cows.
        int stringGroup = -1;
        // The import gave the group its ID, so the ID has to be looked up by name. -1 means that
        // the group is not in the loaded herd.
        for (const auto& group : herd->GetHerd().GetGroups())
            if (group->GroupName == "String 7")
                stringGroup = group->GroupID;
        QVERIFY(stringGroup != -1);
        // The search has to be recursive, because a plain one looks at the top level of the tree
        // only.
        QVERIFY(!explorer->GetTree()->findItems("String 7", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
        QVERIFY(explorer->SelectGroup(stringGroup));
        QStringList names;
        for (int row = 0; row < explorer->GetList()->GetItemCount(); ++row)
            names << QString::fromStdString(explorer->GetList()->GetItemText(row, 0));
        // Sorting makes the comparison independent of the order in which the explorer lists the
        // cows.
        names.sort();
        QCOMPARE(names, (QStringList{"Nova", "Opal"}));
        app->ExitInstance();
    }

    // Refusals leave the window ready and remember nothing but the breed; a cancelled confirmation
    // and a No to the question on a herd with animals import nothing.
    void refusalsLeaveTheWindowReadyAndTheHerdAsItWas() {
        vttest::MessageRecorder messages;
        const std::string before = Value("SELECT COUNT(*) FROM Animal");
        const std::string file = m_folder->Path("herd.stf");
        Write(file, "A1\n");
        std::vector<FileRequest> browsed;
        // An empty string stands for a cancelled file window. The recorded requests should stay
        // empty, because the one Browse click in this test is refused before a file window opens.
        CHerdWindowDocument::SetFileChooser([&](const FileRequest& r) {
            browsed.push_back(r);
            return std::string();
        });
        Run([&](CImportTestDayDataDlg* dialog) {
            // No format has been remembered at this point, so nothing is selected and the first
            // Import click can only ask for a file type.
            QCOMPARE(dialog->FormatList()->currentIndex(), -1);
            Click(dialog->ImportButton());
            Choose(dialog->FormatList(), "AgSource 310 File");
            QCOMPARE(dialog->FileBox()->text(), QString());
            Click(dialog->ImportButton());
            Choose(dialog->FormatList(), "Canada Historical Files");
            QVERIFY(dialog->FileBox()->isReadOnly());
            Click(dialog->ImportButton());
            Choose(dialog->FormatList(), "AIC Session Files");
            QCOMPARE(dialog->FileBox()->text(), QString("0 file(s) selected"));
            Click(dialog->ImportButton());
            // The herd's new custom import has no fields yet.
            Choose(dialog->FormatList(), "New Custom Import");
            QVERIFY(dialog->SetupButton()->isEnabled());
            QVERIFY(!dialog->NoEventsBox()->isEnabled());
            // The definition has no fields, so Browse and Import are both refused with the same
            // text. That is why the expected messages hold it twice in a row.
            Click(dialog->BrowseButton());
            vttest::TypeText(dialog->FileBox(), "/data/mine.txt");
            Click(dialog->ImportButton());

            Choose(dialog->FormatList(), "Standard Transfer File");
            QVERIFY(!dialog->SetupButton()->isEnabled());
            QVERIFY(!dialog->FileBox()->isReadOnly());
            vttest::TypeText(dialog->FileBox(), QString::fromStdString(file));
            // Answers are used up in the order in which the boxes appear. The first click gets
            // Cancel at the confirmation and goes no further.
            messages.answers = {platform::IDCANCEL};
            Click(dialog->ImportButton());
            // OK answers the confirmation, and No answers the question about a herd that already
            // has animals. The 310 file imports elsewhere in this class go into the same kind of
            // herd without that second question.
            messages.answers = {platform::IDOK, platform::IDNO};
            Click(dialog->ImportButton());
            QVERIFY(dialog->ImportButton()->isEnabled());
            QVERIFY(!dialog->StopButton()->isEnabled());
            // An empty log shows that none of these clicks got as far as starting a run.
            QVERIFY(dialog->Messages()->toPlainText().isEmpty());
        });
        const std::string configure =
            "Please configure this custom import before using it.  Click the Setup button.";
        const std::string confirm = "The following file(s) will be imported:\n     " + file;
        // The order follows the clicks above: no format, no file, the two formats that take
        // several files, the custom import twice, the cancelled confirmation, and then the
        // confirmation with its second question.
        QCOMPARE(
            messages.Texts(),
            (std::vector<std::string>{
                "Select a file type.", "Enter an import file name.  Press Browse to search for the file.",
                "Click Browse to select the files you want to import from Canada DHIA.",
                "Click Browse to select the files you want to import from AIC Herd Tracker-ID.", configure,
                configure, confirm, confirm,
                "The herd database that you are importing into already contains animals.  Are you sure you "
                "want to import this file into this herd database?"}));
        QVERIFY(browsed.empty());
        QCOMPARE(Value("SELECT COUNT(*) FROM Animal"), before);
        // The fallback of -9 is no breed of this herd, so 5 proves that a value was written. It is
        // the Jersey that the window had selected.
        QCOMPARE(platform::Profile::GetInt("Import", "LastDefaultBreedID", -9), 5);
        QVERIFY(!platform::Profile::Contains("Import", "LastFormat"));
        QVERIFY(!platform::Profile::Contains("Import", "ProdDataOnly"));
    }

    // The window opens on the last run's format, file and options; each format sets the boxes it
    // takes, and Browse offers the format's files from the folder of the file named.
    void theLastRunsChoicesComeBackAndEachFormatSetsItsBoxes() {
        // The values are written before the window opens, since it takes its starting state from
        // them. A format's file is kept under "Last " followed by the format's name, so the two
        // strings have to agree exactly.
        platform::Profile::WriteString("Import", "LastFormat", "Raleigh DNL File");
        platform::Profile::WriteString("Import", "Last Raleigh DNL File", "/data/in/herd.dnl");
        // Only two of the three Canada files are stored. The missing one has to come back as an
        // empty place between them and not be closed up.
        platform::Profile::WriteString("Import", "LastCanadaHistoricalCowID", "/h/id.his");
        platform::Profile::WriteString("Import", "LastCanadaTest Detail", "/h/test.his");
        platform::Profile::WriteInt("Import", "ProdDataOnly", 1);
        platform::Profile::WriteInt("Import", "DoNotMoveAnimals", 1);
        // Breed 4 is Holstein. A remembered breed wins over the herd's most common one, which
        // would be Jersey.
        platform::Profile::WriteInt("Import", "LastDefaultBreedID", 4);
        std::vector<FileRequest> browsed;
        // The returned path acts as the user's choice, so it should replace the name in the file
        // box after the Browse click.
        CHerdWindowDocument::SetFileChooser([&](const FileRequest& r) {
            browsed.push_back(r);
            return std::string("/data/in/other.dnl");
        });
        Run([&](CImportTestDayDataDlg* dialog) {
            QCOMPARE(dialog->FormatList()->currentText(), QString("Raleigh DNL File"));
            QCOMPARE(dialog->FileBox()->text(), QString("/data/in/herd.dnl"));
            QVERIFY(dialog->NoEventsBox()->isChecked() && dialog->NoEventsBox()->isEnabled());
            QVERIFY(dialog->NoMoveBox()->isChecked());
            QVERIFY(!dialog->KeepNamesBox()->isChecked());
            QVERIFY(!dialog->MetricBox()->isChecked());
            QCOMPARE(dialog->BreedList()->currentText(), QString("Holstein"));
            QVERIFY(!dialog->SetupButton()->isEnabled());
            QVERIFY(!dialog->StopButton()->isEnabled());
            Click(dialog->BrowseButton());
            QCOMPARE(dialog->FileBox()->text(), QString("/data/in/other.dnl"));

            Choose(dialog->FormatList(), "Greenoak Parlour Server File");
            QVERIFY(!dialog->MetricBox()->isEnabled());
            QVERIFY(dialog->NoEventsBox()->isEnabled());
            Choose(dialog->FormatList(), "Standard Transfer File");
            QVERIFY(dialog->MetricBox()->isEnabled());
            // For this format the option is disabled but keeps its tick, so the user's choice is
            // not lost by passing through a format that does not take it.
            QVERIFY(!dialog->NoEventsBox()->isEnabled());
            QVERIFY(dialog->NoEventsBox()->isChecked());
            Choose(dialog->FormatList(), "Canada Historical Files");
            // The box shows bare file names and leaves the empty place out. GetCanadaFiles keeps
            // the full paths and all three places, so each file can still be told by its position.
            QCOMPARE(dialog->FileBox()->text(), QString("id.his, test.his"));
            QCOMPARE(dialog->GetCanadaFiles(), (std::vector<std::string>{"/h/id.his", "", "/h/test.his"}));
        });
        QCOMPARE(browsed.size(), size_t(1));
        // The starting folder is cut from the file that was named in the box when Browse was
        // clicked, "/data/in/herd.dnl".
        QCOMPARE(browsed[0].folder, std::string("/data/in"));
        QCOMPARE(browsed[0].suggested, std::string("/data/in/herd.dnl"));
        QCOMPARE(browsed[0].defaultSuffix, std::string("dnl"));
        QCOMPARE(browsed[0].descriptions, (std::vector<std::string>{"Raleigh DNL Files", "All Files"}));
        QCOMPARE(browsed[0].patterns, (std::vector<std::string>{"*.dnl", "*"}));
        QVERIFY(!browsed[0].save);
    }

    // Stop during a run undoes the file and ends the window's one run; Escape meanwhile only beeps.
    void aStoppedRunUndoesItsFileAndEndsTheWindowsRun() {
        vttest::MessageRecorder messages;
        const std::string file = m_folder->Path("herd.310");
        Write(file, k310File);
        platform::Profile::WriteString("Import", "LastFormat", "AgSource 310 File");
        platform::Profile::WriteString("Import", "Last AgSource 310 File", file);
        bool stillOpen = false;
        Run([&](CImportTestDayDataDlg* dialog) {
            int pumps = 0;
            // The window calls this hook repeatedly while it works. Only the third call acts and
            // the others return at once, so Escape and Stop are each sent a single time, in the
            // middle of the run.
            dialog->m_duringRun = [&] {
                if (++pumps != 3)
                    return;
                QVERIFY(dialog->IsRunning());
                QVERIFY(!dialog->CloseButton()->isEnabled() && !dialog->ImportButton()->isEnabled());
                QTest::keyClick(dialog, Qt::Key_Escape);
                // The state is kept for a check after the window is gone. Escape must not close it
                // while the import is still at work.
                stillOpen = dialog->isVisible();
                Click(dialog->StopButton());
            };
            // Stopped at the first record's progress: no test date is asked.
            Click(dialog->ImportButton());
            // The hook refers to the counter of this block, so it is taken away before the counter
            // goes out of scope.
            dialog->m_duringRun = nullptr;
            QVERIFY(dialog->isVisible());
            QVERIFY(!dialog->IsRunning());
            // A stopped run uses up the window just as a finished one does: another attempt needs
            // a new window.
            QVERIFY(!dialog->ImportButton()->isEnabled());
            QVERIFY(dialog->CloseButton()->isEnabled());
            QVERIFY(!dialog->StopButton()->isEnabled());
            QVERIFY(dialog->Messages()->toPlainText().endsWith("Error: User cancelled operation."));
        });
        QVERIFY(stillOpen);
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"The following file(s) will be imported:\n     " + file,
                                           "User cancelled operation."}));
        // Only Bella and Clover are left. The cows of the file are gone, and so is the group that
        // would have been made for their string.
        QCOMPARE(Value("SELECT COUNT(*) FROM Animal"), std::string("2"));
        QCOMPARE(Value("SELECT COUNT(*) FROM [Group] WHERE GroupName = 'String 7'"), std::string("0"));
    }

    // A test date is asked once for the window's life; a cancelled question stops the run.
    void theTestDateIsAskedOnceAndItsCancelStops() {
        // The window is never shown. The test calls its question function directly, the way a
        // running import would.
        CImportTestDayDataDlg dialog(&m_doc->GetHerd());
        platform::DateTime date;
        int milking = -1;
        vttest::WhenModal<CTestDateDlg>([](CTestDateDlg& d) { Click(vttest::Child<QPushButton>(d, "2")); });
        // A cancelled question returns false and leaves no date behind, so the next call has to
        // ask again.
        QVERIFY(!dialog.QueryImportParameter(true, false, date, milking));
        bool asked = false;
        AnswerTestDate(QDate(2024, 6, 2), &asked);
        QVERIFY(dialog.QueryImportParameter(true, false, date, milking));
        QVERIFY(asked);
        QCOMPARE(date, platform::DateTime(2024, 6, 2));
        // The variable is emptied so that the next call has to fill it from the date the window
        // remembers. No answer is registered for that call, because no question may come.
        date = platform::DateTime();
        QVERIFY(dialog.QueryImportParameter(true, false, date, milking));
        QCOMPARE(date, platform::DateTime(2024, 6, 2));
        // A stop asked for is answered without a question.
        dialog.OnStop();
        // The window still knows the date here, but a stop takes precedence and the call returns
        // false.
        QVERIFY(!dialog.QueryImportParameter(true, false, date, milking));
    }

    // Only files that exist are taken, the first missing one reported first; Cancel keeps the
    // caller's list.
    void canadaHistoryFilesMustExist() {
        vttest::MessageRecorder messages;
        const std::string test = m_folder->Path("test.his");
        Write(test, "x");
        CCanadaDHIHistoryFileSelectionDlg dialog;
        // The list has three places, matching file boxes 0 to 2, and an empty string means that no
        // file is given for that place.
        dialog.m_files = {"/gone/id.his", "", "/gone/test.his"};
        // Shown without blocking, so the test can call accept itself and look at the boxes between
        // the attempts.
        dialog.show();
        QCOMPARE(dialog.FileBox(0)->text(), QString("/gone/id.his"));
        dialog.accept();
        // On a platform where the window does not become active, no widget has the focus. The
        // second half of the condition allows for that.
        QVERIFY(dialog.FileBox(0)->hasFocus() || !QApplication::focusWidget());
        // The refused name is selected whole, so that typing replaces it.
        QCOMPARE(dialog.FileBox(0)->selectedText(), QString("/gone/id.his"));
        dialog.FileBox(0)->clear();
        dialog.accept();
        dialog.FileBox(2)->clear();
        dialog.accept();
        // Each of the three attempts gives one message. At the first one two files are missing,
        // but only the one in the first box is named. With that box cleared the other is reported,
        // and with all boxes empty a name is asked for.
        QCOMPARE(messages.Texts(), (std::vector<std::string>{"File /gone/id.his does not exist.",
                                                             "File /gone/test.his does not exist.",
                                                             "Please enter at least one file name."}));
        QVERIFY(dialog.isVisible());
        // Refused attempts have not touched the caller's list, although two boxes have been
        // cleared by now. It changes only when accept succeeds.
        QCOMPARE(dialog.m_files, (std::vector<std::string>{"/gone/id.his", "", "/gone/test.his"}));
        dialog.FileBox(2)->setText(QString::fromStdString(test));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_files, (std::vector<std::string>{"", "", test}));

        CCanadaDHIHistoryFileSelectionDlg cancelled;
        // The list may be shorter than the three boxes.
        cancelled.m_files = {"/a.his"};
        cancelled.show();
        cancelled.FileBox(0)->setText("/b.his");
        cancelled.reject();
        QCOMPARE(cancelled.m_files, std::vector<std::string>{"/a.his"});
    }

    // The sessions after the last one imported are listed ticked; OK keeps the ticked ones and
    // remembers the folder and the last session chosen.
    void sessionFilesAfterTheLastImportAreOffered() {
        vttest::MessageRecorder messages;
        const std::string folder = m_folder->Path("aic");
        std::filesystem::create_directory(folder);
        // A name holds year, month, day, hour and minute with two digits each, then one more
        // digit: 11030518001 is March 5, 2011, 18:00.
        for (const char* name : {"11030514301.aic", "11030518001.aic", "11030606001.aic", "11030612001.aic"})
            Write(folder + "/" + name, "x");
        platform::Profile::WriteString("Import", "AICSessionFileLocation", folder);
        platform::Profile::WriteString("Import", "AICLastImport",
                                       FormatAICLastImport(platform::DateTime(2011, 3, 5, 14, 30, 0)));
        CAICSessionFileSelectionDlg dialog;
        dialog.show();
        CMyCheckListBox* list = dialog.FileList();
        // The last import was at 14:30, so the offer starts one minute later. That keeps the 14:30
        // session, which is in the folder, off the list.
        QCOMPARE(dialog.TimePicker()->time(), QTime(14, 31, 0));
        QCOMPARE(dialog.DatePicker()->GetDate(), platform::DateTime(2011, 3, 5));
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
            QVERIFY(list->GetCheck(i));
        }
        // The number in brackets is not the last digit of the file name, as all of these names end
        // in 1. Here the 06:00 session shows 1, and those at 12:00 and 18:00 show 2.
        QCOMPARE(texts,
                 (QStringList{"03/05/11 18:00:00 (2)", "03/06/11 06:00:00 (1)", "03/06/11 12:00:00 (2)"}));
        // Button 1986 takes away the ticks, which leaves accept with nothing to import. Button
        // 1985 sets them again.
        Click(vttest::Child<QPushButton>(dialog, "1986"));
        dialog.accept();
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Please select at least one file to import."});
        Click(vttest::Child<QPushButton>(dialog, "1985"));
        list->SetCheck(2, 0);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_files,
                 (std::vector<std::string>{folder + "/11030518001.aic", folder + "/11030606001.aic"}));
        // The stored time is that of the last ticked session, 06:00, and not of the last one
        // listed. The unticked session at 12:00 therefore lies after it and can be offered again
        // next time.
        QCOMPARE(platform::Profile::GetString("Import", "AICLastImport", ""),
                 FormatAICLastImport(platform::DateTime(2011, 3, 6, 6, 0, 0)));
        QCOMPARE(platform::Profile::GetString("Import", "AICSessionFileLocation", ""), folder);
    }

    // Setup from the Import window: the column and field checks, the row buttons, and a saved
    // definition that renames the entry and brings a fresh "New Custom Import" after it.
    void customImportSetupChecksAndSavesTheDefinition() {
        vttest::MessageRecorder messages;
        bool seen = false;
        Run([&](CImportTestDayDataDlg* dialog) {
            Choose(dialog->FormatList(), "New Custom Import");
            // The position is noted because saving changes the entry's name, and the renamed entry
            // has to stay where it was.
            const int position = dialog->FormatList()->currentIndex();
            vttest::WhenModal<CCustomImportSetupDlg>([&](CCustomImportSetupDlg& setup) {
                seen = true;
                QCOMPARE(setup.NameBox()->text(), QString("New Custom Import"));
                QVERIFY(!setup.DelimitedBox()->isChecked() && !setup.SemicolonBox()->isEnabled());
                QVERIFY(setup.FromBox()->isEnabled());
                QCOMPARE(setup.FieldChoices()->count(), 29);
                QCOMPARE(setup.FieldChoices()->item(0)->text(), QString(" (Skip Field)"));
                // Nothing is selected in either list yet, so there is nothing to add, remove or
                // move.
                for (QPushButton* b :
                     {setup.AddButton(), setup.RemoveButton(), setup.UpButton(), setup.DownButton()})
                    QVERIFY(!b->isEnabled());
                QCOMPARE(setup.DateList()->currentData().toInt(), 3);

                // A range that runs backwards is refused at once by Add, so the list stays empty.
                AddField(setup, "Birthday", "10", "8");
                QCOMPARE(setup.FieldList()->topLevelItemCount(), 0);
                AddField(setup, "Birthday", "1", "10");
                // Columns 3 to 5 lie inside 1 to 10. Add takes the field all the same; the overlap
                // is found only when the whole definition is accepted.
                AddField(setup, "Barn Name/Number", "3", "5");
                setup.accept();
                SelectRow(setup, 1);
                Click(setup.RemoveButton());
                AddField(setup, "Barn Name/Number", "11", "12");
                // Columns 20 to 25 overlap nothing, so this time the refusal can only be about the
                // second Birthday.
                AddField(setup, "Birthday", "20", "25");
                setup.accept();
                SelectRow(setup, 2);
                Click(setup.RemoveButton());
                // The skip field is the exception to the rule against duplicates: a layout may
                // have several gaps, and the definition with two of them is accepted below.
                AddField(setup, " (Skip Field)", "13", "13");
                AddField(setup, " (Skip Field)", "14", "14");
                QCOMPARE(RowTexts(setup), (QStringList{"Birthday 1-10", "Barn Name/Number 11-12",
                                                       " (Skip Field) 13-13", " (Skip Field) 14-14"}));
                // The row added last is the current one, so it can move up but not down.
                QVERIFY(setup.UpButton()->isEnabled() && !setup.DownButton()->isEnabled());
                SelectRow(setup, 0);
                QVERIFY(!setup.UpButton()->isEnabled() && setup.DownButton()->isEnabled());
                Click(setup.DownButton());
                QCOMPARE(RowTexts(setup).mid(0, 2), (QStringList{"Barn Name/Number 11-12", "Birthday 1-10"}));
                // The selection moves along with the row, so repeated clicks on Down keep moving
                // the same field.
                QCOMPARE(setup.FieldList()->indexOfTopLevelItem(setup.FieldList()->currentItem()), 1);

                // 21 is one above the allowed range of 1 to 20. It is put right before the name is
                // emptied, so that each attempt has a single fault and gives a single message.
                vttest::TypeText(setup.PassesBox(), "21");
                setup.accept();
                vttest::TypeText(setup.PassesBox(), "2");
                vttest::TypeText(setup.NameBox(), "");
                setup.accept();
                vttest::TypeText(setup.NameBox(), "Scale file");
                vttest::TypeText(setup.SkipLinesBox(), "1");
                // The layout is picked by its stored number, 4, and not by its place in the list.
                // The same number is expected in the DateFormat column below.
                setup.DateList()->setCurrentIndex(setup.DateList()->findData(4));
                setup.accept();
                QVERIFY(!setup.isVisible());
            });
            Click(dialog->SetupButton());
            // The entry is renamed in place, and the fresh one goes to the end of the list.
            QCOMPARE(dialog->FormatList()->currentIndex(), position);
            QCOMPARE(dialog->FormatList()->currentText(), QString("Scale file"));
            QCOMPARE(dialog->FormatList()->itemText(dialog->FormatList()->count() - 1),
                     QString("New Custom Import"));
        });
        QVERIFY(seen);
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"The 'From Col' must be less than or equal to the 'To Col'.",
                                           "There are overlapping column ranges in your import field list.",
                                           "Your import field list contains duplicate import field names.",
                                           "Please enter an integer between 1 and 20.",
                                           "Please enter a name for the custom import."}));
        // The lines to skip, the passes and the date layout are stored as 1, 2 and 4. The fresh
        // entry gets ID 2 and holds INT_MIN for its lines to skip, the value that the next test
        // uses to get a delimited definition.
        QCOMPARE(vttest::ReadRows(m_path, "SELECT * FROM CustomImport ORDER BY CustomImportID"),
                 (Rows{{"1", "Scale file", "*.*", "1", "2", "4"},
                       {"2", "New Custom Import", "*.*", std::to_string(INT_MIN), "1", "3"}}));
        // Columns are shown counting from 1 and stored counting from 0, so 11-12 becomes 10 and
        // 11, and 1-10 becomes 0 and 9. The two skip fields get different type numbers, 10001 and
        // 10002. Ordering by rowid shows that the rows were saved in the order of the list, after
        // the move.
        QCOMPARE(vttest::ReadRows(m_path, "SELECT FieldType, BeginColumn, EndColumn FROM CustomImportField "
                                          "ORDER BY rowid"),
                 (Rows{{"1", "10", "11"}, {"6", "0", "9"}, {"10001", "12", "12"}, {"10002", "13", "13"}}));
    }

    // A delimited definition shows "-" for its columns and stores each field's place; a date
    // layout the window does not know must be chosen again.
    void aDelimitedDefinitionStoresFieldPlaces() {
        vttest::MessageRecorder messages;
        auto* db = m_doc->GetHerd().GetDatabase();
        // INT_MIN has only the top bit of the number set, and the window reads that bit as
        // "delimited". The row is changed before the window is built, because the window loads its
        // definition then. Layout 9 is one that its date list does not offer.
        db->ExecuteSQL(FormatText("UPDATE CustomImport SET NumSkipLines = %d, DateFormat = 9", INT_MIN));
        CCustomImportSetupDlg setup(&m_doc->GetHerd(), 1);
        setup.show();
        QVERIFY(setup.DelimitedBox()->isChecked() && setup.SemicolonBox()->isEnabled());
        QVERIFY(!setup.FromBox()->isEnabled());
        // An unknown layout leaves the list without a selection, so accept has to refuse until the
        // user picks one.
        QCOMPARE(setup.DateList()->currentIndex(), -1);
        AddField(setup, "Barn Name/Number");
        AddField(setup, " (Skip Field)");
        AddField(setup, "Birthday");
        QCOMPARE(RowTexts(setup), (QStringList{"Barn Name/Number ---", " (Skip Field) ---", "Birthday ---"}));
        setup.accept();
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Please select a date format."});
        Click(setup.SemicolonBox());
        setup.DateList()->setCurrentIndex(0);
        setup.accept();
        QCOMPARE(setup.result(), int(QDialog::Accepted));
        // The semicolon option adds a second bit below the top one, giving 0x88000000. The cast is
        // needed because the database returns the number as signed, which is -2013265920. The
        // first entry of the date list is stored as 1.
        QCOMPARE(vttest::ReadRows(m_path, "SELECT NumSkipLines, DateFormat FROM CustomImport"),
                 (Rows{{std::to_string(static_cast<int>(0x88000000u)), "1"}}));
        // In a delimited definition the begin and end columns both hold the field's place counted
        // from 0. The skipped field takes place 1, so Birthday is read from place 2.
        QCOMPARE(vttest::ReadRows(m_path, "SELECT FieldType, BeginColumn, EndColumn FROM CustomImportField "
                                          "ORDER BY BeginColumn"),
                 (Rows{{"1", "0", "0"}, {"10000", "1", "1"}, {"6", "2", "2"}}));
    }
};

// The macro supplies a main function with the QApplication that widgets need. The moc file has to
// be included below it, because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(ImportTestDayDataDlgTest)
#include "ImportTestDayDataDlgTest.moc"
