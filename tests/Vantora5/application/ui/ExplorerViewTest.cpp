/*
 * Drives the herd explorer view and the commands of its document against small herd files built
 * from SQL, and compares what the user would see: tree items, list rows, printed pages, exported
 * files and message texts. Before every test, init() gives the settings a new folder and diverts
 * printed pages into a string; a test then opens a herd, selects a group and perhaps rows, runs a
 * command by its number and checks the result. File choice, page display and the Rumitag converter
 * are replaced through hooks shared by the whole process, which cleanup() empties again. Modal
 * dialogs are answered by zero timers queued before the command that opens them.
 */
#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "database/Globals.h"
#include "document/HerdExports.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/GroupInfo.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandTarget.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/RecordingImport.h"
#include "testday/ui/TestDatesDlg.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/VTStatic.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Cows and a bull in the template's animal groups: Milkers (58, group number 3) holds Bella, a cow
// whose name needs quoting in a tag file and a cow without a tag; the bull is in the Bull Pen (86);
// a cow that left the herd is in Cull Animals (94) below Not in Herd; a cow in the Dry Pen (92),
// whose group has no number. Semen: one active, one inactive record of a deleted breed.
const char* const kHerd =
    "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, USAIN, Birthday, ExitDate) VALUES "
    "(1, 'Bella', 4, 'F', 0, '840003000000001', 20180101000000, NULL), "
    "(2, 'Daisy \"D\", Jr', 5, 'F', 0, '840003000000002', 20180201000000, NULL), "
    "(3, 'Clover', 4, 'F', 0, '', 20180301000000, NULL), "
    "(4, 'Max', 4, 'M', 0, '840003000000004', 20170101000000, NULL), "
    "(5, 'Gone', 4, 'F', 0, '840003000000005', 20160101000000, 20230101000000), "
    "(6, '<i>Rosa</i>', 4, 'F', 0, '840003000000006', 20180401000000, NULL);\n"
    "INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58), (4, 86), (5, 94), (6, 92);\n"
    "UPDATE [Group] SET GroupNumber = 3 WHERE GroupID = 58;\n"
    "INSERT INTO [Group] VALUES (300, 6, 'Bulls on Hand', -1, 1, NULL, -1);\n"
    "INSERT INTO Semen (SemenID, BarnName, RegisteredName, BreedID, StrawsAvailable, Inactive) VALUES "
    "(5000001, 'Top Sire', 'Top Sire Reg', 4, 10, 0), (5000002, 'Old Boy', 'Old Boy Reg', 77, 2, 1);\n"
    "INSERT INTO GroupMembership VALUES (5000001, 300), (5000002, 300);\n";

// Binary mode keeps "\r\n" as it stands, which the check of the tag file's line ends relies on. A
// file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the texts of one column from the top row down, so a comparison with a fixed list checks
// the sort order along with the contents.
QStringList RowTexts(const CVTListCtrl* list, int column) {
    QStringList out;
    for (int row = 0; row < list->GetItemCount(); ++row)
        out << QString::fromStdString(list->GetItemText(row, column));
    return out;
}

// Asks the target for the command's state the way a menu would. When no update handler takes the
// command, it counts as enabled if the target has the command at all, so both kinds can be tested
// with one call.
bool Enabled(platform::CommandTarget& target, int id) {
    platform::CommandUpdate update;
    update.id = id;
    if (target.UpdateCommand(update))
        return update.enabled;
    return target.HasCommand(id);
}

using vttest::EditingView;

// Stands in for the Rumitag converter: it logs each call as text and can throw at a chosen point,
// which lets a test see both the order of the calls and how a failure halfway is reported.
class FailingConverter : public IRumitagConverter {
public:
    // failAt is compared with the number of calls logged so far, and BeginFile logs one. With 2,
    // the begin and the first animal are logged and the second animal throws; -1 matches no size,
    // so nothing fails.
    explicit FailingConverter(std::vector<std::string>& calls, int failAt)
        : m_calls(calls), m_failAt(failAt) {}
    void BeginFile(const std::string& folder, const std::string& fileName) override {
        m_calls.push_back("begin " + folder + " " + fileName);
    }
    void AddAnimal(const std::string& rfid, const std::string& barnName) override {
        // Checked before logging, so the animal that fails leaves no entry behind.
        if (static_cast<int>(m_calls.size()) == m_failAt)
            throw platform::DispatchException(0x80004005, "The request file is locked.");
        m_calls.push_back(rfid + " " + barnName);
    }

private:
    // A reference to the test's own vector: the export receives the converter as a unique_ptr, so
    // the test has no hold on it and reads the log from here afterwards.
    std::vector<std::string>& m_calls;
    int m_failAt;
};

} // namespace

// One test object serves all slots, so whatever a slot needs afresh is rebuilt in init() or
// Open(), not in a constructor.
class ExplorerViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Declared before the document and the view because members are destroyed in reverse order:
    // the view goes first, then the document, then the folder with the herd file.
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    std::unique_ptr<CExplorerView> m_view;
    std::string m_page;

    // Opens kHerd with a view on it. The document must be open before the view is attached, and
    // the first update comes last, once the view has a document to fill its tree and list from.
    // Settings that affect the columns have to be written before this call.
    void Open() {
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd)));
        m_view = std::make_unique<CExplorerView>();
        m_doc->AddView(m_view.get());
        m_view->resize(800, 500);
        m_view->show();
        m_view->OnInitialUpdate();
    }
    // A failing QVERIFY marks the test as failed but returns from this helper only; the calling
    // slot goes on.
    void Select(int groupID) { QVERIFY(m_view->SelectGroup(groupID)); }
    // Replaces the selection; an empty list leaves nothing selected. The numbers are positions in
    // the current sort order, not animal IDs, and each must exist because topLevelItem() gives
    // null beyond the last row.
    void SelectRows(std::initializer_list<int> rows) {
        m_view->GetList()->clearSelection();
        for (int row : rows)
            m_view->GetList()->topLevelItem(row)->setSelected(true);
    }

private slots:
    // Qt Test calls this before each test slot and cleanup() after it.
    void init() {
        // A folder of its own per test: settings files are cached by name.
        static int run = 0;
        // The counter is static and rises with each test, giving the folders /1, /2 and so on
        // below the one settings folder.
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        QDir().mkpath(folder);
        platform::Profile::SetFolderForTesting(folder.toStdString());
        m_folder = std::make_unique<vttest::TempFolder>();
        // The page arrives by value and its life ends with the call, so its text is copied into
        // m_page here, where the tests look for it. Returning true tells the caller that the page
        // was shown.
        CHerdWindowDocument::SetPageShower([this](platform::TemporaryFile page) {
            m_page = ReadAll(page.Path());
            return true;
        });
        // Without this, a test whose command prints nothing could still find the page of the test
        // before it.
        m_page.clear();
    }
    // The view goes before the document it was attached to, since the document was handed only a
    // plain pointer to it.
    void cleanup() {
        m_view.reset();
        m_doc.reset();
        // The hooks outlive the test, while the functions set in them capture local variables of a
        // slot by reference. Emptying them keeps a later test from calling into variables that are
        // gone.
        CHerdWindowDocument::SetFileChooser({});
        CHerdWindowDocument::SetPageShower({});
        SetRumitagConverterFactory({});
    }

    void treeHasOneTreePerCategoryInItsOrder() {
        Open();
        QTreeWidget* tree = m_view->GetTree();
        QStringList tops;
        QList<int> categories;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            tops << item->text(0);
            // Each item carries its group's ID, and the group's type is the category. Only the top
            // items are collected, as the order of categories concerns them alone.
            categories
                << m_doc->GetHerd().FindGroupInfo(item->data(0, CExplorerView::kIdRole).toInt())->GroupTypeID;
            QVERIFY(item->font(0).bold());
            QVERIFY(item->isExpanded());
        }
        // Animals, semen, check lists, protocols, reports, charts, event types, technicians, billing
        // profiles, customers: the template has no protocol, chart, billing or customer group.
        QList<int> order{1, 6, 2, 10, 5, 9, 4, 3, 7, 8};
        // Each category is turned into its position in the expected order, and the positions may
        // not fall. Categories 1, 6, 2 give 0, 1, 2 and pass; 1, 2, 6 would give 0, 2, 1 and fail.
        // Equal positions pass, so several top groups of one category may stand side by side.
        int last = -1;
        for (int category : categories) {
            const int at = static_cast<int>(order.indexOf(category));
            QVERIFY2(at >= last, qPrintable(tops.join(", ")));
            last = at;
        }
        QCOMPARE(tops.first(), QString("Animals"));
        QCOMPARE(tops.at(1), QString("Bulls on Hand"));
        QVERIFY(tops.contains("Check Lists"));
        QVERIFY(tops.indexOf("Check Lists") < tops.indexOf("Event Types"));
        QVERIFY(tops.indexOf("Event Types") < tops.indexOf("Technicians"));
        // Top groups show their children; deeper levels stay collapsed and are not bold.
        QTreeWidgetItem* animals = tree->topLevelItem(0);
        // Stays null if no child has the name, which the check after the loop reports before the
        // item is used.
        QTreeWidgetItem* mainBarn = nullptr;
        for (int i = 0; i < animals->childCount(); ++i)
            if (animals->child(i)->text(0) == "Main Barn")
                mainBarn = animals->child(i);
        QVERIFY(mainBarn);
        QVERIFY(!mainBarn->isExpanded());
        QVERIFY(!mainBarn->font(0).bold());
        // The children are in the tree although the item is collapsed, so they can be counted
        // without expanding it.
        QCOMPARE(mainBarn->childCount(), 4);
        // Without a remembered group the herd's Animals group is shown.
        QCOMPARE(tree->currentItem(), animals);
    }

    // The mark has two sources: membership in a group below Not in Herd for animals, and the
    // Inactive flag for semen. The Milkers serve as the counterexample with no marked row.
    void notInHerdAndInactiveRowsAreMarked() {
        Open();
        Select(94);
        CVTListCtrl* list = m_view->GetList();
        QCOMPARE(RowTexts(list, 0), QStringList{"Gone"});
        QVERIFY(list->topLevelItem(0)->data(0, CExplorerView::kMarkedRole).toBool());
        Select(58);
        for (int row = 0; row < list->GetItemCount(); ++row)
            QVERIFY(!list->topLevelItem(row)->data(0, CExplorerView::kMarkedRole).toBool());
        Select(300);
        QCOMPARE(list->GetColumnCount(), 4);
        QCOMPARE(QString::fromStdString(list->GetColumnHeading(0)), QString("Barn Name/Number"));
        // Sorted by name, not by ID: Top Sire has the lower ID but comes second. The checks of the
        // other columns and of the marks below depend on this order.
        QCOMPARE(RowTexts(list, 0), (QStringList{"Old Boy", "Top Sire"}));
        // Breed 77 is not in the herd's breeds and shows as a question mark, while the row itself
        // stays in the list.
        QCOMPARE(RowTexts(list, 2), (QStringList{"?", "Holstein"}));
        QCOMPARE(RowTexts(list, 3), (QStringList{"2", "10"}));
        QVERIFY(list->topLevelItem(0)->data(0, CExplorerView::kMarkedRole).toBool());
        QVERIFY(!list->topLevelItem(1)->data(0, CExplorerView::kMarkedRole).toBool());
        QCOMPARE(m_view->GetContentsLabel()->text(), QString("Contents (2 inventories)"));
    }

    void membersAreListedWithTheConfiguredColumnsAndSorted() {
        platform::Profile::WriteString("Explorer", "Animal Properties",
                                       "Barn Name|RFID|Last Calving Date|Nonsense");
        Open();
        // One type per configured name, in the same order. The unknown name gets -1 and still
        // keeps its place, which is why the list has four columns and not three.
        QCOMPARE(m_view->GetAnimalColumnTypes(), (std::vector<int>{1, 1, 3, -1}));
        Select(58);
        CVTListCtrl* list = m_view->GetList();
        QCOMPARE(list->GetColumnCount(), 4);
        // The setting names the property "Last Calving Date", but the heading shown for it is a
        // different text; the two must not be taken for the same string.
        QCOMPARE(QString::fromStdString(list->GetColumnHeading(2)), QString("Fresh Date"));
        QCOMPARE(RowTexts(list, 0), (QStringList{"Bella", "Clover", "Daisy \"D\", Jr"}));
        QCOMPARE(RowTexts(list, 1), (QStringList{"840003000000001", "", "840003000000002"}));
        // No calving: the date column is empty, not the no-date text.
        QCOMPARE(RowTexts(list, 2), (QStringList{"", "", ""}));
        QCOMPARE(m_view->GetContentsLabel()->text(), QString("Contents (3 animals)"));

        // The user's sort survives a change to another animal group, not to another category.
        list->SortByColumn(0, true);
        Select(94);
        Select(58);
        // The second argument of SortByColumn asks for descending order, so the names now run from
        // D to B. Groups 94 and 58 are both animal groups, so the sort has to come through both
        // changes.
        QCOMPARE(RowTexts(list, 0), (QStringList{"Daisy \"D\", Jr", "Clover", "Bella"}));
        Select(300);
        Select(58);
        QCOMPARE(RowTexts(list, 0), (QStringList{"Bella", "Clover", "Daisy \"D\", Jr"}));

        // A refill of the same group keeps the selection.
        SelectRows({1});
        // Row 1 is Clover in the ascending order just restored, so ID 3 must still be selected
        // after the rows are filled again.
        m_view->OnUpdate(nullptr, 0);
        QCOMPARE(m_view->GetSelectedIDs(), std::vector<int>{3});

        // Members of sub-groups are listed only while that is asked for.
        Select(17);
        QCOMPARE(m_view->GetContentsLabel()->text(), QString("Contents (0 animals)"));
        m_view->ExecuteCommand(32894);
        // Group 17 has no members of its own. With sub-groups included, it lists all six animals
        // of kHerd: three Milkers and one each from groups 86, 94 and 92.
        QCOMPARE(list->GetItemCount(), 6);
        platform::CommandUpdate update;
        update.id = 32894;
        QVERIFY(m_view->UpdateCommand(update) && update.checked);
    }

    // After events for some animals, the list reads their rows again, keeps the other rows and the
    // selection as they were, and sorts once when a sorted cell changed.
    void eventsForSomeAnimalsUpdateTheirRows() {
        platform::Profile::WriteString("Explorer", "Animal Properties", "Barn Name|Last Calving Date");
        Open();
        Select(58);
        CVTListCtrl* list = m_view->GetList();
        list->SortByColumn(1, true);
        QCOMPARE(RowTexts(list, 1), (QStringList{"", "", ""}));
        // Keeps the row item itself, not its number, because the later checks ask whether this
        // very item survives the update and a sort that may move it.
        QTreeWidgetItem* bella = nullptr;
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == "Bella")
                bella = list->topLevelItem(row);
        QVERIFY(bella);
        bella->setSelected(true);
        // The event is written straight into the herd file, past the objects already loaded.
        // Clover's events are therefore reset before the views are told that animal 3 changed.
        vttest::MakeDatabaseFile(m_doc->GetHerd().GetHerdFilePath(),
                                 "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) "
                                 "VALUES (31, 3, 20240301000000, 0, 3000006)");
        CVantoraDoc& herd = m_doc->GetHerd();
        herd.GetObjectList().FindByID<CAnimal>(3)->ResetEvents();
        herd.UpdateAnimalViews({3});
        // The sort is by date, descending. Clover now has the only date, so her row must move to
        // the top.
        QCOMPARE(list->GetItemText(0, 0), std::string("Clover"));
        QVERIFY(!list->GetItemText(0, 1).empty());
        QCOMPARE(list->GetItemCount(), 3);
        // Finding the old pointer in the list shows that Bella's row was kept and not built anew,
        // as an unrelated row should be.
        QVERIFY(list->indexOfTopLevelItem(bella) >= 0);
        QVERIFY(bella->isSelected());
        QCOMPARE(m_view->GetSelectedIDs(), std::vector<int>{1});
    }

    void aListOverMuchOfTheHerdShowsEachAnimalsOwnRecords() {
        // Sixty cows in the Milkers, each calved on a day of her own; the last one calved twice.
        std::string sql;
        // Every cow gets a date of her own, so a row that showed another cow's record would be
        // noticed. Cow 1 calves on 2 January 2024 and cow 60, 60 days after 1 January in a leap
        // year, on 1 March 2024.
        for (int i = 1; i <= 60; ++i) {
            sql += "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES (" +
                   std::to_string(i) + ", 'Cow " + std::to_string(100 + i) +
                   "', 4, 'F', 0, 20200101000000);\n";
            sql += "INSERT INTO GroupMembership VALUES (" + std::to_string(i) + ", 58);\n";
            sql += "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (" +
                   std::to_string(i) + ", " + std::to_string(i) + ", " +
                   platform::DateTime(2024, 1, 1).AddDays(i).ToDBString() + ", 0, 3000006);\n";
        }
        // A second calving a year later for cow 60, under the next free event ID. Her row has to
        // show this one and not the first.
        sql += "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) "
               "VALUES (61, 60, 20250301000000, 0, 3000006);\n";
        platform::Profile::WriteString("Explorer", "Animal Properties", "Barn Name|Last Calving Date");
        // Opened by hand because Open() would load kHerd, whose animals use IDs 1 to 6 as well.
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(vttest::MakeHerdFile(*m_folder, "herd.hrdx", sql.c_str())));
        m_view = std::make_unique<CExplorerView>();
        m_doc->AddView(m_view.get());
        m_view->show();
        m_view->OnInitialUpdate();
        Select(58);
        CVTListCtrl* list = m_view->GetList();
        QCOMPARE(list->GetItemCount(), 60);
        for (int row = 0; row < 60; ++row) {
            // The expected date is worked out from the ID stored in the row, so the check holds
            // whatever order the rows are in.
            const int id = static_cast<int>(list->GetItemData(row));
            const platform::DateTime calved =
                id == 60 ? platform::DateTime(2025, 3, 1) : platform::DateTime(2024, 1, 1).AddDays(id);
            QCOMPARE(QString::fromStdString(list->GetItemText(row, 1)),
                     QString::fromStdString(FormatDisplayDate(calved)));
        }
    }

    void defaultColumnsFollowTheHerdsWayOfNamingAnimals() {
        Open();
        // No column setting is written in this test, so the defaults are used. They are chosen
        // when the columns are loaded, hence the explicit LoadAnimalColumns() after each change of
        // the herd's setting.
        m_doc->GetHerd().Settings().UseAnimalNumbers = false;
        m_view->LoadAnimalColumns();
        QCOMPARE(m_view->GetAnimalColumnNames(),
                 (std::vector<std::string>{"Barn Name", "Repro Status", "Fresh Date", "Due Date"}));
        m_doc->GetHerd().Settings().UseAnimalNumbers = true;
        m_view->LoadAnimalColumns();
        QCOMPARE(m_view->GetAnimalColumnNames().front(), std::string("Number"));
    }

    void commandsFollowTheSelection() {
        Open();
        Select(58);
        CExplorerView& view = *m_view;
        SelectRows({});
        for (int id : {32901, 32803, 32804, 32819, 32895})
            QVERIFY2(!Enabled(view, id), qPrintable(QString::number(id)));
        // Selecting all and printing the list work on the whole list, so they are enabled even
        // with nothing selected.
        QVERIFY(Enabled(view, 57642));
        QVERIFY(Enabled(view, 57607));
        SelectRows({0, 2});
        for (int id : {32901, 32803, 32804, 32819, 32895})
            QVERIFY2(Enabled(view, id), qPrintable(QString::number(id)));
        // Windows and dialogs this version does not have: never enabled.
        for (int id : {32842, 32802, 32867, 32805, 32939, 32903, 32906})
            QVERIFY2(!Enabled(view, id), qPrintable(QString::number(id)));
        QVERIFY(Enabled(view, 32851) && Enabled(view, 32863));
        // Inverts the selection: rows 0 and 2 were selected, so row 1 alone remains, which is
        // Clover with ID 3.
        view.ExecuteCommand(32849);
        QCOMPARE(view.GetSelectedIDs(), std::vector<int>{3});
        view.ExecuteCommand(57642);
        QCOMPARE(view.GetSelectionCount(), 3);
        // Animal commands do not apply to semen rows; a semen record opens in its dialog.
        Select(300);
        SelectRows({0});
        QVERIFY(!Enabled(view, 32901));
        // The same command was disabled for animal rows above. It depends on the category shown
        // and on the count: one semen row enables it, two do not.
        QVERIFY(Enabled(view, 32842));
        SelectRows({0, 1});
        QVERIFY(!Enabled(view, 32842));
        // List styles carry a radio mark on the one in force.
        view.ExecuteCommand(32874);
        platform::CommandUpdate update;
        update.id = 32874;
        QVERIFY(view.UpdateCommand(update) && update.checked);
        // Style 32874 is the one without column headings, so the hidden header shows that the
        // style was applied and not merely checked in the menu.
        QVERIFY(view.GetList()->isHeaderHidden());
        update.id = 32875;
        QVERIFY(view.UpdateCommand(update) && !update.checked);
    }

    void openingASemenRowEditsItInItsDialog() {
        Open();
        Select(300);
        SelectRows({1});
        QCOMPARE(m_view->GetList()->GetItemText(1, 0), std::string("Top Sire"));
        // Must be queued before the command runs. ExecuteCommand does not return while the modal
        // dialog is open, so the timer fires inside the dialog's own event loop, fills it in and
        // accepts it.
        QTimer::singleShot(0, this, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            // The dialog's controls carry their numbers as object names, which is how they are
            // found here.
            auto* name = dialog->findChild<QLineEdit*>("1003");
            QVERIFY(name);
            name->setText("Top Sire II");
            dialog->findChild<QCheckBox*>("2055")->setChecked(true);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        vttest::MessageRecorder messages;
        m_view->ExecuteCommand(32842);
        CVTListCtrl* list = m_view->GetList();
        // "Top Sire II" still sorts after "Old Boy", so the edited record is expected in the same
        // row, now marked because the check box made it inactive, and still selected.
        QCOMPARE(list->GetItemText(1, 0), std::string("Top Sire II"));
        QVERIFY(list->topLevelItem(1)->data(0, CExplorerView::kMarkedRole).toBool());
        QVERIFY(list->topLevelItem(1)->isSelected());
    }

    void multiUserReloadSparesUnsavedWorkAndDialogs() {
        Open();
        m_doc->SetMultiUserMode(true);
        Select(58);
        QMdiArea area;
        auto* editing = new EditingView;
        m_doc->AddView(editing);
        // A QPointer turns null when its window is deleted. Together with delete-on-close it tells
        // whether a reload closed the editing window.
        QPointer<QMdiSubWindow> frame = area.addSubWindow(editing);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        // Kept only to compare addresses. A reload replaces the herd's objects, so this pointer
        // must not be followed after a reload that succeeded.
        CAnimal* before = m_doc->GetHerd().GetObjectList().FindByID<CAnimal>(1);

        editing->unsaved = true;
        QVERIFY(!m_view->ReloadHerd());
        QVERIFY(frame);
        QCOMPARE(m_doc->GetHerd().GetObjectList().FindByID<CAnimal>(1), before);

        editing->unsaved = false;
        QDialog dialog;
        // Runs while exec() below holds the dialog open, the state in which a reload has to be
        // refused even though nothing is unsaved. Rejecting the dialog afterwards lets exec()
        // return.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(!m_view->ReloadHerd());
            QVERIFY(frame);
            dialog.reject();
        });
        dialog.exec();

        QVERIFY(m_view->ReloadHerd());
        // Deleting the window may wait for the event loop, so this check keeps processing events
        // until the pointer is null or the time limit is reached.
        QTRY_VERIFY(!frame);
        QVERIFY(m_doc->GetHerd().GetObjectList().FindByID<CAnimal>(1) != before);
        // The list is filled again from the objects read anew.
        m_view->OnUpdate(nullptr, 0);
        QCOMPARE(m_view->GetList()->GetItemCount(), 3);

        // Outside multi-user mode a tree selection never reloads the herd.
        m_doc->SetMultiUserMode(false);
        // Taken again, as the successful reload replaced the object that the old pointer named.
        before = m_doc->GetHerd().GetObjectList().FindByID<CAnimal>(1);
        Select(92);
        Select(58);
        QCOMPARE(m_doc->GetHerd().GetObjectList().FindByID<CAnimal>(1), before);
    }

    void printedListShowsHerdTextsAsText() {
        platform::Profile::WriteString("Explorer", "Animal Properties", "Barn Name|RFID");
        // With both settings at 0 the table has border 0 and no blank last cell. The next test
        // writes neither of them and expects the opposite.
        platform::Profile::WriteInt("Settings", "ShowGridLinesInPrintedLists", 0);
        platform::Profile::WriteInt("Settings", "IncludeExtraBlankColumn", 0);
        Open();
        // The new name contains HTML characters, as does the barn name of the only cow in this
        // group. Both must reach the page escaped, in the heading, the title and the cell.
        QVERIFY(m_doc->GetHerd().RenameGroup(92, "Dry <b>& Far</b>"));
        m_view->OnUpdate(nullptr, 1);
        Select(92);
        m_view->ExecuteCommand(57607);
        const std::string start = "<p  align=\"center\">";
        const size_t at = m_page.find(start);
        QVERIFY2(at != std::string::npos, m_page.c_str());
        // The exact comparison starts at the heading paragraph; of what comes before it, only the
        // title is checked, at the end of the test.
        const std::string body = m_page.substr(at);
        QCOMPARE(
            QString::fromStdString(body),
            QString::fromStdString(
                "<p  align=\"center\">\n<b>Dry &lt;b&gt;&amp; Far&lt;/b&gt;<br></b>Contents (1 animal)   "
                "</p>\n"
                "<table border=\"0\" cellpadding=\"1\" cellspacing=\"0\" width=\"100%\">\n"
                "<thead>\n<tr>\n"
                "<th align=\"left\" valign=\"top\" colspan=\"1\" rowspan=\"1\" class=\"tableheading\">\n"
                "<b>Barn Name</b></th>\n"
                "<th align=\"left\" valign=\"top\" colspan=\"1\" rowspan=\"1\" class=\"tableheading\">\n"
                "<b>RFID</b></th>\n"
                "</tr>\n</thead>\n"
                "<tr>\n"
                "<td align=\"left\" valign=\"top\" colspan=\"1\" rowspan=\"1\" class=\"tablecell-even\">\n"
                "&lt;i&gt;Rosa&lt;/i&gt;</td>\n"
                "<td align=\"left\" valign=\"top\" colspan=\"1\" rowspan=\"1\" class=\"tablecell-even\">\n"
                "840003000000006</td>\n"
                "</tr>\n</table>\n</body>\n</html>\n"));
        QVERIFY(m_page.find("<title>Dry &lt;b&gt;&amp; Far&lt;/b&gt;</title>") != std::string::npos);
    }

    void printedListRowsAlternateAndKeepTheExtraColumn() {
        Open();
        Select(58);
        m_view->ExecuteCommand(57607);
        // Counts occurrences by searching again from one character after each hit; the loop ends
        // when find() returns npos.
        const auto count = [this](const std::string& what) {
            int n = 0;
            for (size_t p = m_page.find(what); p != std::string::npos; p = m_page.find(what, p + 1))
                ++n;
            return n;
        };
        QCOMPARE(count("class=\"tablecell-even\""), 2 * 5); // rows 0 and 2: four columns and the blank one
        // Of three rows only row 1 is odd, so its four columns and the blank one give 5.
        QCOMPARE(count("class=\"tablecell-odd\""), 5);
        QVERIFY(m_page.find("<table border=\"1\" cellpadding=\"1\" cellspacing=\"0\" width=\"100%\" "
                            "bordercolor=\"gray\">") != std::string::npos);
    }

    void printDetailsWritesEverySelectedAnimal() {
        Open();
        Select(58);
        SelectRows({0, 2});
        m_view->ExecuteCommand(32901);
        QVERIFY(m_page.rfind("<html>\n<head>\n", 0) == 0);
        QVERIFY(m_page.find("<title>Animal Details</title>") != std::string::npos);
        const size_t bella = m_page.find("Bella");
        // A rule separates two animals and does not follow the last one. Two animals therefore
        // give exactly one rule, which must lie between their names.
        const size_t rule = m_page.find("<hr>\n");
        const size_t daisy = m_page.find("Daisy &quot;D&quot;, Jr");
        QVERIFY(bella != std::string::npos && rule != std::string::npos && daisy != std::string::npos);
        QVERIFY(bella < rule && rule < daisy);
        QVERIFY(m_page.find("<hr>\n", rule + 1) == std::string::npos);
        // The ending is 17 characters long. The size is checked first because subtracting 17 from
        // a smaller unsigned size would wrap around.
        QVERIFY(m_page.size() > 17 && m_page.substr(m_page.size() - 17) == " </body>\n</html>\n");
    }

    void aicTagFileHoldsEveryTaggedCowOfANumberedGroup() {
        Open();
        const std::string path = m_folder->Path("TAGS.CSV");
        // The stream is a temporary that closes at the end of the statement, so the old contents
        // are on disk before the export starts.
        std::ofstream(path) << "previous file";
        std::string suffix;
        CHerdWindowDocument::SetFileChooser([&](const FileRequest& request) {
            suffix = request.defaultSuffix;
            return path;
        });
        vttest::MessageRecorder messages;
        // Cancel at the question keeps the previous file.
        messages.answers = {platform::IDCANCEL};
        m_doc->ExecuteCommand(33017);
        QCOMPARE(ReadAll(path), std::string("previous file"));
        QCOMPARE(suffix, std::string("csv"));
        // The chosen path is remembered although the export was cancelled at the question that
        // followed.
        QCOMPARE(platform::Profile::GetString("Export", "AICTagFileLocation", ""), path);

        messages.messages.clear();
        // The first answer is for the question about fresh cows, the second for the closing
        // message with the counts.
        messages.answers = {platform::IDNO, platform::IDOK};
        m_doc->ExecuteCommand(33017);
        // Each line holds tag, name and group number and ends in CR LF. Daisy's name contains a
        // comma and quotes, so it is put in quotes with the inner ones doubled.
        QCOMPARE(ReadAll(path), std::string("840003000000001,Bella,3\r\n"
                                            "840003000000002,\"Daisy \"\"D\"\", Jr\",3\r\n"));
        QCOMPARE(messages.Texts().at(0),
                 std::string("Do you want to include only fresh cows in the exported file?"));
        // Clover is the one without a tag and Rosa, in the Dry Pen, the one without a group
        // number. The bull and the cow that left are neither written nor counted.
        QCOMPARE(messages.Texts().at(1),
                 std::string("2 animal identifications were exported.\n"
                             "1 animal(s) were found without RFID tags and were not exported.\n"
                             "1 animal(s) were found without group numbers and were not exported."));

        // Only fresh cows: none of these has calved, so none is written or counted as missing.
        messages.messages.clear();
        messages.answers = {platform::IDYES, platform::IDOK};
        m_doc->ExecuteCommand(33017);
        QCOMPARE(ReadAll(path), std::string());
        // Only the exported count drops, from 2 to 0. Both counts of animals left out stay at 1,
        // so the choice of fresh cows does not affect them.
        QCOMPARE(messages.Texts().at(1),
                 std::string("0 animal identifications were exported.\n"
                             "1 animal(s) were found without RFID tags and were not exported.\n"
                             "1 animal(s) were found without group numbers and were not exported."));
    }

    // Export Selected Animals writes the selected rows into a transfer file that imports.
    void exportSelectedAnimalsWritesATransferFile() {
        Open();
        Select(58);
        SelectRows({});
        QVERIFY(!Enabled(*m_view, 33030));
        SelectRows({0, 2});
        QVERIFY(Enabled(*m_view, 33030));
        const std::string path = m_folder->Path("moved.vtf");
        // A copy of the request, since the one passed in is only a reference; it is checked after
        // the command has returned.
        FileRequest asked;
        CHerdWindowDocument::SetFileChooser([&](const FileRequest& request) {
            asked = request;
            return path;
        });
        vttest::MessageRecorder messages;
        m_view->ExecuteCommand(33030);
        QCOMPARE(asked.defaultSuffix, std::string("vtf"));
        QCOMPARE(asked.patterns, (std::vector<std::string>{"*.vtf", "*.*"}));
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"Selected animals were exported to " + path + "."});
        QCOMPARE(messages.messages.front().icon, platform::MsgIcon::Information);
        std::string error;
        QStringList imported;
        for (const std::string& name : vttest::ImportTransferFile(*m_folder, path, &error))
            imported << QString::fromStdString(name);
        // The import writes names as it writes every imported name.
        QCOMPARE(imported.join('|'), QString("Bella|Daisy \"d\", Jr"));
        QCOMPARE(error, std::string());

        // A file that cannot be created is reported, with the error icon.
        const std::string missing = m_folder->Path("missing/moved.vtf");
        // The folder "missing" is never created, so opening the file fails and the system's own
        // error text appears on the message's second line.
        CHerdWindowDocument::SetFileChooser([&](const FileRequest&) { return missing; });
        messages.messages.clear();
        m_view->ExecuteCommand(33030);
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"Cannot create file " + missing + "\nNo such file or directory"});
        QCOMPARE(messages.messages.front().icon, platform::MsgIcon::Error);
    }

    void aicTagFileThatCannotBeCreatedIsReported() {
        Open();
        const std::string path = m_folder->Path("missing/TAGS.CSV");
        CHerdWindowDocument::SetFileChooser([&](const FileRequest&) { return path; });
        vttest::MessageRecorder messages;
        m_doc->ExecuteCommand(33017);
        // The error is the only message: the question about fresh cows is not reached. An unusable
        // path is thus found before the question, while a cancel at the question still leaves an
        // existing file as it was.
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Unable to create tag file " + path +
                                                            "\nNo such file or directory"});
        QCOMPARE(messages.messages.front().icon, platform::MsgIcon::Error);
    }

    void compactingAsksFirstAndReportsTheSaving() {
        Open();
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDNO};
        m_doc->ExecuteCommand(32898);
        // Answering No ends the command after the question, so there is no second message.
        QCOMPARE(messages.Texts().size(), size_t(1));
        messages.messages.clear();
        messages.answers = {platform::IDYES, platform::IDOK};
        m_doc->ExecuteCommand(32898);
        QCOMPARE(messages.Texts().size(), size_t(2));
        // Only the fixed parts around the percentage are compared, because the saving depends on
        // the database file.
        QVERIFY(messages.Texts()[1].rfind(
                    "Herd database file was successfully compacted.  Compacted file is ", 0) == 0);
        QVERIFY(messages.Texts()[1].find("% smaller.") != std::string::npos);
        // Commands of windows and dialogs this version does not have stay disabled.
        QVERIFY(!Enabled(*m_doc, 32866));
    }

    void manageTestDatesOpensTheTestDatesDialog() {
        Open();
        QVERIFY(Enabled(*m_doc, 32920));
        vttest::MessageRecorder messages;
        bool shown = false;
        // Looks at the modal dialog from inside its event loop and closes it; otherwise the
        // command below would not return. The cast gives null for a dialog of another type, which
        // leaves shown false.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CTestDatesDlg*>(QApplication::activeModalWidget());
            shown = dialog != nullptr;
            if (dialog)
                dialog->reject();
        });
        m_doc->ExecuteCommand(32920);
        QVERIFY(shown);
        QVERIFY(messages.Texts().empty());
    }

    void rumitagWithoutItsConverterSaysSo() {
        Open();
        const std::string path = m_folder->Path("herd.req");
        std::string suffix;
        CHerdWindowDocument::SetFileChooser([&](const FileRequest& request) {
            suffix = request.defaultSuffix;
            return path;
        });
        vttest::MessageRecorder messages;
        // No converter factory is set in this test, and cleanup() clears the one another test may
        // have set, so the export finds no converter to create.
        m_doc->ExecuteCommand(33008);
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Can't create Rumitag object"});
        QCOMPARE(suffix, std::string("req"));
        // The path is stored before the converter is needed, so it is remembered even though
        // nothing was exported.
        QCOMPARE(platform::Profile::GetString("Export", "RumitagControlFileLocation", ""), path);
    }

    void rumitagConverterFailureShowsItsMessageAndNoCount() {
        // No view is created, because this export is a command of the document and covers the
        // whole herd, not a selection.
        m_folder = std::make_unique<vttest::TempFolder>();
        m_doc = std::make_unique<CHerdWindowDocument>();
        // Three animals with 23-character RFIDs, one with a shorter one.
        QVERIFY(m_doc->Open(vttest::MakeHerdFile(
            *m_folder, "herd.hrdx",
            "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, USAIN) VALUES "
            "(1, 'A', 4, 'F', 0, '98200000000000000000001'), (2, 'B', 4, 'F', 0, '982'), "
            "(3, 'C', 4, 'M', 0, '98200000000000000000003'), (4, 'D', 4, 'F', 0, "
            "'98200000000000000000004');")));
        const std::string path = m_folder->Path("herd.req");
        CHerdWindowDocument::SetFileChooser([&](const FileRequest&) { return path; });
        std::vector<std::string> calls;
        int failAt = -1;
        // The factory reads failAt through a reference each time it is called, so changing the
        // variable later affects the next export without setting the factory again.
        SetRumitagConverterFactory([&] { return std::make_unique<FailingConverter>(calls, failAt); });
        vttest::MessageRecorder messages;
        m_doc->ExecuteCommand(33008);
        // The path is passed on as folder and file name separately. Animal B, with the short RFID,
        // is left out without a message, while the bull C is included.
        QCOMPARE(calls, (std::vector<std::string>{"begin " + path.substr(0, path.rfind('/')) + " herd.req",
                                                  "98200000000000000000001 A", "98200000000000000000003 C",
                                                  "98200000000000000000004 D"}));
        QCOMPARE(messages.Texts(), std::vector<std::string>{"3 animal identifications were exported."});

        calls.clear();
        messages.messages.clear();
        failAt = 2;
        m_doc->ExecuteCommand(33008);
        // The begin call and animal A were logged; animal C found two entries and threw. D is not
        // tried, as the failure ends the export.
        QCOMPARE(calls.size(), size_t(2));
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"Error writing data to reader: The request file is locked."});
    }
};

// Creates the application object that the widgets need and runs the private slots in the order
// they are declared.
QTEST_MAIN(ExplorerViewTest)
#include "ExplorerViewTest.moc"
