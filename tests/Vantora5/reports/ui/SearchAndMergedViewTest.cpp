/*
 * Checks the quick search and merged-list windows against a small herd of five animals and three
 * check lists. Before each test, init() opens a fresh fixture document and hooks page output, and
 * cleanup() undoes both. The first four tests drive views or dialogs directly on that document;
 * the last two start the whole program on the same database file and work through menu commands.
 * Search properties travel through the profile settings, so they must be written before the text
 * that uses them is entered.
 */
#include "reports/ui/MergedQueryView.h"
#include "reports/ui/SearchView.h"

#include "animaldetails/ui/AnimalDetailsView.h"
#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandRouter.h"
#include "reports/Query.h"
#include "reports/ui/QueryDesignSheet.h"
#include "reports/ui/QueryView.h"
#include "support/ApplicationWindows.h"
#include "support/BackupFixtures.h"
#include "support/CsvReader.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/WizardDriver.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Bertha left the herd. Three lists: computer numbers above 12, exactly 12 (in or out of the herd),
// and names beginning with B or (an OR group) animals with a tag.
const char* const kHerd = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, ComputerNumber, Tag, ExitDate, Birthday)
        VALUES (1, 'Bella', 4, 0, 'F', 12, '', NULL, 20200101000000),
               (2, 'BETTY', 4, 0, 'F', 120, '', NULL, 20200101000000),
               (3, 'Abbey', 4, 0, 'F', 7, 'T3', NULL, 20200101000000),
               (4, 'Bertha', 4, 0, 'F', 12, '', 20240101000000, 20200101000000),
               (5, 'Daisy', 4, 0, 'F', 13, '', NULL, 20200101000000);
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58), (4, 58), (5, 58);
    INSERT INTO Query (QueryID, Description, AutoRefresh) VALUES
        (1000001, 'Big numbers', 1), (1000002, 'Twelve', 1), (1000003, 'B names', 1);
    INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch, SortCode)
        VALUES (1000001, 0, 'Barn Name', 0, '', 1, 0, 0, 0),
               (1000001, 1, 'Computer Number', 4, '12', 1, 0, 0, 0),
               (1000001, 2, 'In Herd', 1, 'Yes', 0, 0, 0, 0),
               (1000002, 0, 'Computer Number', 1, '12', 1, 0, 0, 0),
               (1000002, 1, 'Barn Name', 0, '', 1, 0, 0, 0),
               (1000003, 0, 'Barn Name', 9, 'B', 1, 0, 0, 0),
               (1000003, 1, 'Tag', 8, '', 1, 1, 0, 0);
    INSERT INTO GroupMembership SELECT c.id, g.GroupID FROM [Group] g,
        (SELECT 1000001 AS id UNION SELECT 1000002 UNION SELECT 1000003) c
        WHERE g.GroupTypeID = 2 AND g.ParentGroupID = -1;
)sql";

// Reads one column top to bottom as displayed, so the result depends on the list's current sort
// order; compare through Sorted() when that order is not under test.
QStringList Column(CVTListCtrl* list, int column) {
    QStringList texts;
    for (int row = 0; row < list->GetItemCount(); ++row)
        texts << QString::fromStdString(list->GetItemText(row, column));
    return texts;
}

// Works on its own copy. QStringList::sort() is case sensitive by default and puts capitals first,
// so "BETTY" comes before "Bella" in expected values.
QStringList Sorted(QStringList texts) {
    texts.sort();
    return texts;
}

// Stores a count and then one numbered entry per name: two names give NumSearchFields = 2,
// SearchField1 and SearchField2. A shorter later call leaves the higher entries in the settings,
// and the count is what marks them as unused.
void SearchIn(std::initializer_list<const char*> names) {
    platform::Profile::WriteInt("QuickSearch", "NumSearchFields", static_cast<int>(names.size()));
    int i = 0;
    for (const char* name : names)
        platform::Profile::WriteString("QuickSearch", "SearchField" + std::to_string(++i), name);
}

} // namespace

// Qt Test runs all the test slots on one instance, so the members carry over between tests unless
// init() or cleanup() resets them. The settings folder is shared in this way for the whole run.
class SearchAndMergedViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Declared before m_doc because members are destroyed in reverse order: the document goes
    // before the folder its database lies in.
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    // Contents of the pages shown since init(), in order, filled by the hook installed there.
    std::vector<std::string> m_pages;

    // Builds a view outside any frame window. It is attached to the document before
    // OnInitialUpdate(), so the view already has its document when it fills itself. The caller
    // owns the view while the document is handed a raw pointer, so tests call RemoveView() before
    // the unique_ptr goes out of scope.
    template <class View> std::unique_ptr<View> Make() {
        auto view = std::make_unique<View>();
        m_doc->AddView(view.get());
        view->resize(800, 500);
        view->show();
        view->OnInitialUpdate();
        return view;
    }

    // The explorer showing the herd's check lists, those the test names selected.
    static CExplorerView* SelectLists(CHerdWindowDocument& herd,
                                      const std::function<bool(const std::string&)>& selected) {
        CExplorerView* explorer = vttest::FindView<CExplorerView>(herd);
        // Stays -1 when the herd has no top-level check list group. The parent test matters
        // because groups of the same type may be nested, and the fixture files its lists at the
        // top level.
        int listsGroup = -1;
        for (const auto& group : herd.GetHerd().GetGroups())
            if (group->GroupTypeID == kGroupCheckLists && group->ParentGroupID == -1)
                listsGroup = group->GroupID;
        if (!explorer || !explorer->SelectGroup(listsGroup))
            return nullptr;
        CVTListCtrl* lists = explorer->GetList();
        // Sets the state of each row, deselecting as well as selecting, so a second call replaces
        // the earlier selection instead of adding to it.
        for (int row = 0; row < lists->GetItemCount(); ++row)
            lists->topLevelItem(row)->setSelected(selected(lists->GetItemText(row, 0)));
        return explorer;
    }

private slots:
    // Runs before each test. If the QVERIFY fails, Qt Test skips the test function, so the tests
    // can use m_doc without checking it.
    void init() {
        m_doc = vttest::OpenFixtureHerd(m_settings.path(), m_folder, m_path, kHerd);
        QVERIFY(m_doc);
        m_pages.clear();
        // The page object is passed by value and ends with the call, so its bytes are copied here
        // for later checks.
        CHerdWindowDocument::SetPageShower([this](platform::TemporaryFile page) {
            m_pages.push_back(vttest::ReadFileBytes(page.Path()));
            return true;
        });
    }
    // Both hooks are static and would outlast the test. The page hook captures this, and the file
    // chooser set by mergedListOfThreeLists refers to a local string of that test, so they are
    // replaced with empty functions before another test runs.
    void cleanup() {
        m_doc.reset();
        CHerdWindowDocument::SetPageShower({});
        CHerdWindowDocument::SetFileChooser({});
    }

    // Texts begin with the typed letters in any case; whole numbers match the typed number exactly;
    // animals that left the herd are never found; an empty box empties the list for good.
    void quickSearchMatchesAsTyped() {
        vttest::MessageRecorder messages;
        auto view = Make<CSearchView>();
        QVERIFY(view->CanCloseView());
        QLineEdit* edit = view->GetSearchEdit();
        SearchIn({"Barn Name"});
        // Sent key by key, so the search runs as it would for a user. "Abbey" contains "be" but
        // does not begin with it, and Bertha has an exit date, which leaves two names.
        QTest::keyClicks(edit, "be");
        QCOMPARE(Sorted(Column(view->GetMainList(), 0)), (QStringList{"BETTY", "Bella"}));
        QCOMPARE(view->GetStatus()->text(), QString("Animals (2 selected)"));

        SearchIn({"Computer Number"});
        // Bertha (12) left the herd.
        const std::vector<std::pair<QString, std::vector<int>>> cases = {
            {"12", {1}}, {"12a", {1}}, {"120", {2}}, {"a", {}}, {"13", {5}}};
        for (const auto& [text, found] : cases) {
            edit->setText(text);
            QCOMPARE(view->GetDisplayedIDs(), found);
        }
        // Each property is its own group: a number or a name.
        SearchIn({"Barn Name", "Computer Number"});
        // The two properties are alternatives. No name begins with "12", so Bella is found by
        // number alone; "d" is no number, so Daisy is found by name alone. Requiring both would
        // find neither.
        edit->setText("12");
        QCOMPARE(view->GetDisplayedIDs(), std::vector<int>{1});
        edit->setText("d");
        QCOMPARE(view->GetDisplayedIDs(), std::vector<int>{5});
        view->GetMainList()->topLevelItem(0)->setSelected(true);
        QCOMPARE(view->GetSelectedIDs(), std::vector<int>{5});

        edit->clear();
        QCOMPARE(view->GetMainList()->GetItemCount(), 0);
        QCOMPARE(view->GetStatus()->text(), QString("Animals"));
        // A refresh with an empty box is the risky case: an empty prefix fits any name, so
        // searching again would bring the whole herd back.
        m_doc->UpdateAllViews(0);
        QCOMPARE(view->GetMainList()->GetItemCount(), 0);
        // A search list is neither designed nor saved.
        for (int id : {32893, 32837}) {
            platform::CommandUpdate update;
            update.id = id;
            QVERIFY(view->UpdateCommand(update) && !update.enabled);
        }
        QVERIFY(messages.Texts().empty());
        m_doc->RemoveView(view.get());
    }

    // The options offer the herd's identity first and keep one to three properties.
    void quickSearchOptions() {
        // Written before the dialog is built, so that the dialog starts with Tag checked and the
        // loop below can tell stored choices from defaults.
        SearchIn({"Tag"});
        CQuickSearchOptionsDlg dialog(&m_doc->GetHerd());
        dialog.show();
        CMyCheckListBox* list = dialog.GetList();
        // The herd's own setting decides which identity heads the list, so the expected names are
        // derived from it and the test holds for either value.
        const bool byNumber = m_doc->GetHerd().GetHerdSettings().UseAnimalNumbers;
        QCOMPARE(dialog.GetNames().front(), std::string(byNumber ? "Number" : "Barn Name"));
        QCOMPARE(dialog.GetNames().size(), size_t(7));
        for (int i = 0; i < list->count(); ++i)
            QCOMPARE(list->GetCheck(i), dialog.GetNames()[static_cast<size_t>(i)] == "Tag");
        vttest::MessageRecorder messages;
        // Checks the first four entries, one more than allowed. The refused accept() must leave
        // the dialog open, so the same dialog can go on to the case with nothing checked.
        for (int i = 0; i < list->count(); ++i)
            list->SetCheck(i, i < 4 ? 1 : 0);
        dialog.accept();
        list->SetCheck(4, 0);
        for (int i = 0; i < list->count(); ++i)
            list->SetCheck(i, 0);
        dialog.accept();
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"You can only select up to three fields to search by.",
                                           "Please select at least field to search by."}));
        QVERIFY(dialog.isVisible());
        // Entries 0 and 3 are the identity and Computer Number. Two checks lie within the limit,
        // so this accept() closes the dialog.
        list->SetCheck(0, 1);
        list->SetCheck(3, 1);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        std::vector<std::string> names;
        // Read back through the herd, not the dialog, which proves that accepting stored the
        // choice where the search looks for it.
        m_doc->GetHerd().GetQuickSearchFields(names);
        QCOMPARE(names, (std::vector<std::string>{byNumber ? "Number" : "Barn Name", "Computer Number"}));
    }

    // Each animal once, with the numbers of the lists it meets; one column per shown property, none
    // for a condition that opens an OR group; the legend names the lists.
    void mergedListOfThreeLists() {
        vttest::MessageRecorder messages;
        auto view = Make<CMergedQueryView>();
        QCOMPARE(view->GetStatus()->text(), QString("Press Refresh to update the merged list."));
        // Refresh with no lists set: one message and an empty table. The text is compared by its
        // beginning only, as rfind() with position 0 can match nowhere else.
        view->ExecuteCommand(32836);
        QCOMPARE(messages.Texts().size(), size_t(1));
        QVERIFY(messages.Texts()[0].rfind("No lists are selected for this merged list.", 0) == 0);
        QCOMPARE(view->GetMainList()->GetItemCount(), 0);
        // With nothing in the table there is nothing to export, so the command is answered but
        // disabled.
        platform::CommandUpdate exportUpdate;
        exportUpdate.id = 32917;
        QVERIFY(view->UpdateCommand(exportUpdate) && !exportUpdate.enabled);

        view->SetLists({1000001, 1000002, 1000003});
        view->ExecuteCommand(32836);
        CVTListCtrl* list = view->GetMainList();
        // Barn Name and Computer Number are shown by several lists but get one column each, and
        // Notes comes last. In Herd is not shown, and Tag opens an OR group, so neither adds a
        // column.
        QCOMPARE(list->GetColumnCount(), 3);
        QCOMPARE(QString::fromStdString(list->GetColumnHeading(2)), QString("Notes"));
        // Keyed by barn name, so row order does not matter. A map would hide an animal listed
        // twice; the count of five in the status text below catches that.
        QMap<QString, QString> numbers, computer;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            numbers[QString::fromStdString(list->GetItemText(row, 0))] =
                QString::fromStdString(list->GetItemText(row, 2));
            computer[QString::fromStdString(list->GetItemText(row, 0))] =
                QString::fromStdString(list->GetItemText(row, 1));
        }
        // The numbers are positions in the SetLists() call, starting at 1. BETTY has 120, above
        // 12, and begins with B: "1,3". Bertha is out of the herd, but lists 2 and 3 do not ask
        // about that, so she gets "2,3". Abbey qualifies for list 3 by her tag T3 alone.
        const QMap<QString, QString> expected = {
            {"BETTY", "1,3"}, {"Daisy", "1"}, {"Bella", "2,3"}, {"Bertha", "2,3"}, {"Abbey", "3"}};
        QCOMPARE(numbers, expected);
        QCOMPARE(computer["Abbey"], QString("7"));
        QCOMPARE(view->GetNotes()->toPlainText(), QString("1 = Big numbers\n2 = Twelve\n3 = B names"));
        QCOMPARE(view->GetStatus()->text(), QString("Animals (5 selected)"));
        // Still the one message from the refused Refresh above; the successful one adds none.
        QCOMPARE(messages.Texts().size(), size_t(1));

        // The selected animals are those of the selected rows.
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->topLevelItem(row)->setSelected(list->GetItemText(row, 0) == "Abbey");
        QCOMPARE(view->GetSelectedIDs(), std::vector<int>{3});

        // Printed with its legend, exported as comma-separated text.
        view->ExecuteCommand(57607);
        QCOMPARE(m_pages.size(), size_t(1));
        QVERIFY(m_pages[0].find("<b>Merged List<br></b>") != std::string::npos);
        QVERIFY(m_pages[0].find("2 = Twelve<br>") != std::string::npos);
        QVERIFY(m_pages[0].find("5 Animals Selected") != std::string::npos);
        const std::string csv = m_folder->Path("merged.csv");
        // Answers the file dialog with a fixed path, so the export runs without a user.
        CHerdWindowDocument::SetFileChooser([&csv](const FileRequest&) { return csv; });
        view->ExecuteCommand(32917);
        const auto rows = vttest::ParseCsv(vttest::ReadFileBytes(csv));
        // One heading row and five animals.
        QCOMPARE(rows.size(), size_t(6));
        QCOMPARE(rows[0].back(), std::string("Notes"));

        // A changed herd asks for a Refresh and keeps the table.
        m_doc->UpdateAllViews(0);
        QCOMPARE(view->GetStatus()->text(), QString("Press Refresh to update the merged list."));
        QCOMPARE(list->GetItemCount(), 5);

        // A list that is gone.
        messages.messages.clear();
        // No query has the id 999. One missing list fails the whole Refresh, even though the other
        // exists, and the status keeps asking for a new one.
        view->SetLists({1000001, 999});
        view->ExecuteCommand(32836);
        QCOMPARE(messages.Texts(), (std::vector<std::string>{"Unable to load list from database."}));
        QCOMPARE(view->GetStatus()->text(), QString("Press Refresh to update the merged list."));
        m_doc->RemoveView(view.get());
    }

    // Lists... chooses the lists (at least one) and the date; the table waits for Refresh.
    void setupChoosesLists() {
        auto view = Make<CMergedQueryView>();
        view->SetLists({1000002});
        vttest::MessageRecorder messages;
        // Registered before the command, because the command does not return until its modal
        // dialog is closed; the checks inside run while it is open.
        vttest::WhenModal<CMergedListDesignDlg>([](CMergedListDesignDlg& dialog) {
            CMyCheckListBox* box = dialog.m_listBox;
            QCOMPARE(box->count(), 3);
            // Only the list set beforehand starts checked. Unchecking it leaves none, so the first
            // accept() is refused and the dialog stays open for the second try.
            for (int i = 0; i < box->count(); ++i) {
                QCOMPARE(box->GetCheck(i), box->item(i)->text() == "Twelve");
                box->SetCheck(i, 0);
            }
            dialog.accept();
            QVERIFY(dialog.isVisible());
            for (int i = 0; i < box->count(); ++i)
                box->SetCheck(i, box->item(i)->text() != "Twelve");
            dialog.accept();
        });
        view->ExecuteCommand(32915);
        QCOMPARE(messages.Texts(), (std::vector<std::string>{"You must select at least one list."}));
        // In the list box's (name) order.
        QCOMPARE(view->GetLists(), (std::vector<int>{1000003, 1000001}));
        QCOMPARE(view->GetNotes()->toPlainText(), QString("Press Refresh to update the merged list."));
        QCOMPARE(view->GetMainList()->GetItemCount(), 0);
        m_doc->RemoveView(view.get());
    }

    // In the program: Quick Search from the herd's menu command, Enter on one result opens its
    // details; Merge Lists on the explorer's selected check lists.
    void commandsOpenTheWindows() {
        vttest::MessageRecorder messages;
        // Must come before StartProgram(), which starts from these settings. A subfolder of its
        // own keeps the program's settings apart from those of the other tests.
        vttest::StartWithoutWelcome(m_settings.path() + "/app");
        auto app = vttest::StartProgram();
        // The program's own document on the file that m_doc also has open. It and the views found
        // in it belong to the program, so the pointers are not used after ExitInstance().
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        QVERIFY(herd->ExecuteCommand(57636));
        auto* search = vttest::FindView<CSearchView>(*herd);
        QVERIFY(search);
        QCOMPARE(search->GetParentFrame()->windowTitle(), QString("Quick Search"));
        // "b" fits both Bella and BETTY, so Enter has no single animal to open. The next keys
        // extend it to "bel", which leaves Bella, animal 1.
        QTest::keyClicks(search->GetSearchEdit(), "b");
        QTest::keyClick(search->GetSearchEdit(), Qt::Key_Return);
        QVERIFY(!vttest::FindView<CAnimalDetailsView>(*herd));
        QTest::keyClicks(search->GetSearchEdit(), "el");
        QTest::keyClick(search->GetSearchEdit(), Qt::Key_Return);
        auto* details = vttest::FindView<CAnimalDetailsView>(*herd);
        QVERIFY(details);
        QCOMPARE(details->GetObjectID(), 1);

        CExplorerView* explorer =
            SelectLists(*herd, [](const std::string& name) { return name != "Twelve"; });
        QVERIFY(explorer);
        QVERIFY(explorer->ExecuteCommand(32914));
        auto* merged = vttest::FindView<CMergedQueryView>(*herd);
        QVERIFY(merged);
        QCOMPARE(merged->GetLists().size(), size_t(2));
        QCOMPARE(merged->GetParentFrame()->windowTitle(), QString("Merged Check List"));
        QVERIFY(messages.Texts().empty());
        app->ExitInstance();
    }

    // The menu bar carries the commands of the list windows: the List menu those of a check list
    // and of the quick search (which has no design to change or save), the Merged List menu those
    // of a merged list; each reaches the active window.
    void theWindowsMenusReachTheirCommands() {
        vttest::MessageRecorder messages;
        vttest::StartWithoutWelcome(m_settings.path() + "/menus");
        auto app = vttest::StartProgram();
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        CMainFrame* frame = app->GetMainFrame();
        // Finds a menu entry by the command id kept in its action's data, or gives nullptr when
        // the menu or the entry is absent.
        auto command = [frame](const char* menu, int id) -> QAction* {
            QMenu* m = frame->GetMenu(menu);
            if (!m)
                return nullptr;
            for (QAction* a : m->actions())
                if (a->data().toInt() == id)
                    return a;
            return nullptr;
        };
        // The router is asked to update first, since an action otherwise keeps the state of the
        // window that was active before. A missing action also gives false; the table below first
        // proves that the List and MergedList entries exist.
        auto enabled = [&](const char* menu, int id) {
            frame->GetRouter().UpdateCommands();
            QAction* action = command(menu, id);
            return action && action->isEnabled();
        };
        // The first entry fixes the tuple type for the others. Refresh and Export have the same
        // ids in both menus, so the active window decides what they act on.
        for (const auto& [menu, id, text] : {std::tuple{"List", 32836, "&Refresh"},
                                             {"List", 32893, "&Design"},
                                             {"List", 32837, "&Save"},
                                             {"List", 32917, "&Export..."},
                                             {"MergedList", 32836, "&Refresh"},
                                             {"MergedList", 32915, "&Lists..."},
                                             {"MergedList", 32917, "&Export..."}}) {
            QAction* action = command(menu, id);
            QVERIFY2(action, menu);
            QCOMPARE(action->text(), QString(text));
        }

        // A check list window: Design opens its sheet, Save waits for a change, the animal commands
        // of the Object menu act on its selected rows.
        CExplorerView* explorer =
            SelectLists(*herd, [](const std::string& name) { return name == "Big numbers"; });
        QVERIFY(explorer);
        QVERIFY(explorer->ExecuteCommand(32842));
        auto* list = vttest::FindView<CQueryView>(*herd);
        QVERIFY(list);
        // Commands go to the active window, so the checks that follow mean something only if the
        // new list window is in front.
        QCOMPARE(herd->GetMdiArea()->activeSubWindow(), list->GetParentFrame());
        QVERIFY(enabled("List", 32893));
        QVERIFY(!enabled("List", 32837));
        QVERIFY(enabled("List", 32917));
        QVERIFY(!enabled("Object", 32802));
        // Shows that the sheet really opened: without the flag, a Design command that did nothing
        // would pass. Rejecting the sheet lets trigger() return and leaves the list as it was.
        bool designed = false;
        vttest::WhenModal<CQueryDesignPropertySheet>([&designed](CQueryDesignPropertySheet& sheet) {
            designed = true;
            sheet.reject();
        });
        command("List", 32893)->trigger();
        QVERIFY(designed);
        // The same Object command was disabled a moment ago with no row selected; selecting one
        // row is the only change.
        list->GetMainList()->topLevelItem(0)->setSelected(true);
        QVERIFY(enabled("Object", 32802));
        QVERIFY(!enabled("MergedList", 32915));

        // The quick search: the List menu refreshes it; it has no design.
        QVERIFY(herd->ExecuteCommand(57636));
        auto* search = vttest::FindView<CSearchView>(*herd);
        QVERIFY(search);
        QCOMPARE(herd->GetMdiArea()->activeSubWindow(), search->GetParentFrame());
        QVERIFY(enabled("List", 32836));
        QVERIFY(!enabled("List", 32893));
        QVERIFY(!enabled("List", 32837));

        // A merged list: Lists... opens its setup.
        herd->GetMdiArea()->setActiveSubWindow(explorer->GetParentFrame());
        SelectLists(*herd, [](const std::string& name) { return name != "Twelve"; });
        QVERIFY(explorer->ExecuteCommand(32914));
        auto* merged = vttest::FindView<CMergedQueryView>(*herd);
        QVERIFY(merged);
        QCOMPARE(herd->GetMdiArea()->activeSubWindow(), merged->GetParentFrame());
        QVERIFY(enabled("MergedList", 32915));
        bool setUp = false;
        // Cancelled on purpose: the two lists handed over by the explorer stay set, and the
        // Refresh below has something to fill the table with.
        vttest::WhenModal<CMergedListDesignDlg>([&setUp](CMergedListDesignDlg& dialog) {
            setUp = true;
            dialog.reject();
        });
        command("MergedList", 32915)->trigger();
        QVERIFY(setUp);
        command("MergedList", 32836)->trigger();
        QVERIFY(merged->GetMainList()->GetItemCount() > 0);
        QVERIFY(messages.Texts().empty());
        app->ExitInstance();
    }
};

// Supplies main() with an application object and runs the private slots. The .moc file is included
// after the class because Q_OBJECT is used in a .cpp file, whose meta-object code needs the full
// class definition.
QTEST_MAIN(SearchAndMergedViewTest)
#include "SearchAndMergedViewTest.moc"
