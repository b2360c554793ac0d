// The explorer's operations on objects, driven through its commands, label editors and tree drops
// in the running program: new objects per category, copy and paste, renaming with its refusals,
// deleting with dependent rows, and moving members between groups.
#include "animaldetails/ui/AnimalDetailsView.h"
#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/VantoraApp.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDatabase.h"
#include "database/VTRecordSet.h"
#include "events/ui/NewAnimalDlg.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "platform/core/Profile.h"
#include "reports/Query.h"
#include "reports/StandardChart.h"
#include "reports/ui/QueryView.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/WizardDriver.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Groups of the English cow template.
constexpr int kMilkers = 58, kDryPen = 92, kCull = 94, kDead = 95, kCheckLists = 18, kEventTypes = 22,
              kTechnicians = 21, kReports = 26, kSemen = 45, kCustomers = 74, kBillingProfiles = 73,
              kCharts = 82, kProtocols = 85;

// Bella is the dam of Clover; Gone left the herd. Two event types of the user, the second expecting
// the first as its follow-up; a protocol whose event stays when the design goes; a customer of
// Daisy with an invoice; a check list that a chart and a report use; three reports.
const char* const kHerd =
    "INSERT INTO Customer (CustomerID, CustomerName) VALUES (9000001, 'Hill Farm');\n"
    "INSERT INTO GroupMembership VALUES (9000001, 74);\n"
    "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, USAIN, Birthday, ExitDate, DamID, "
    "CustomerID) VALUES "
    "(1, 'Bella', 4, 'F', 0, '', 20180101000000, NULL, -1, NULL), "
    "(2, 'Daisy', 4, 'F', 0, '', 20180201000000, NULL, -1, 9000001), "
    "(3, 'Clover', 4, 'F', 0, '', 20200301000000, NULL, 1, NULL), "
    "(5, 'Gone', 4, 'F', 0, '', 20160101000000, 20230101000000, -1, NULL);\n"
    "INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58), (5, 94);\n"
    "INSERT INTO Invoice (InvoiceID, InvoiceDate, CustomerID) VALUES (1, 20240101000000, 9000001);\n"
    "INSERT INTO EventType (EventTypeID, EventName, CanDelete, DeleteRemindersWithin, EventCost, "
    "AutoMoveToGroup, "
    "CutoffEventTypeID) VALUES (3000101, 'Hoof Trim', 1, 7, 0, -1, -1), (3000102, 'Lame', 1, 7, 0, 300, "
    "-1);\n"
    "INSERT INTO [Group] VALUES (300, 1, 'Lame Pen', 0, 1, NULL, -1);\n"
    "INSERT INTO GroupMembership VALUES (3000101, 25), (3000102, 25), (3000059, 25);\n"
    "INSERT INTO ResultingExpectedEvent VALUES (3000102, 3000101, 14, 0);\n"
    "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES "
    "(900001, 1, 20240101000000, 0, 3000101), (900002, 2, 20240102000000, 0, 3000102);\n"
    "INSERT INTO ProtocolType VALUES (10000001, 'Fresh Cow Check');\n"
    "INSERT INTO GroupMembership VALUES (10000001, 85);\n"
    "INSERT INTO Protocol (ProtocolID, ProtocolTypeID, AnimalID, StartDate) VALUES (1, 10000001, 2, "
    "20240101000000);\n"
    "UPDATE Event SET ProtocolID = 1 WHERE EventID = 900002;\n"
    "INSERT INTO Query (QueryID, Description, AutoRefresh) VALUES "
    "(1000500, 'Fresh cows of the long name that fills the list of lists with more than ninety five letters "
    "indeed', 1);\n"
    "INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show) VALUES "
    "(1000500, 0, 'Barn Name', 0, '', 1), (1000500, 1, 'In Herd', 1, 'Yes', 0);\n"
    "INSERT INTO GroupMembership VALUES (1000500, 18);\n"
    "INSERT INTO StandardChart (ChartID, ChartName, QueryID) VALUES (7000500, 'Weights', 1000500);\n"
    "INSERT INTO StandardChartLine VALUES (7000500, 0, 'Target', 255);\n"
    "INSERT INTO StandardChartData VALUES (7000500, 0, 0, 1, 50), (7000500, 0, 1, 2, 80);\n"
    "INSERT INTO GroupMembership VALUES (7000500, 82);\n"
    "INSERT INTO Report2 (ReportID, ReportDescription, ReportStyle) VALUES "
    "(6000501, 'R One', 1), (6000502, 'R Two', 1), (6000503, 'R Three', 1);\n"
    "INSERT INTO ReportItemDescription (ReportID, SequenceNumber, QueryID, ItemType) VALUES (6000501, 0, "
    "1000500, 1);\n"
    "INSERT INTO GroupMembership VALUES (6000501, 26), (6000502, 26), (6000503, 26);\n";

// Rejects every modal dialog while it lives: the dialogs that New opens on a new object.
class CloseModals {
public:
    // The timer polls because a modal dialog runs its own event loop inside the call that opened
    // it, so the test's own lines cannot reach the dialog. Each tick rejects just the active modal
    // widget, so stacked dialogs are closed from the top, one per tick. The lambda holds this
    // object's address, and its connection ends with the member timer.
    CloseModals() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
                // Counts rejections, not distinct dialogs: a dialog that stayed open after reject
                // would be counted again on the next tick. Tests therefore compare with "at least
                // one".
                ++m_closed;
            }
        });
        m_timer.start(20);
    }
    int Closed() const { return m_closed; }

private:
    QTimer m_timer;
    int m_closed = 0;
};

} // namespace

// Each test runs on a new herd file filled from kHerd, in a program started for it alone, so no
// test sees the rows or objects of another. Many expected ids follow from kHerd: a new object gets
// the number after the highest one of its kind, so adding a row to kHerd can shift the literals
// below.
class ExplorerOperationsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Declared before the program so that it is destroyed after it: the open herd file lies in
    // this folder.
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::unique_ptr<CVantoraApp> m_app;
    // Borrowed pointers into the running program. They are valid between init and cleanup only,
    // and nothing here deletes them.
    platform::Document* m_doc = nullptr;
    CExplorerView* m_view = nullptr;

    // The cast is not checked, so the document must be a herd window document. A failed init has
    // to stop the test before any helper gets here.
    CVantoraDoc& Herd() { return dynamic_cast<CHerdWindowDocument*>(m_doc)->GetHerd(); }
    // The query must name its column N. No row or a NULL gives -999, and a database error is
    // printed and gives -998. Both differ from -1, which the herd file stores for "no reference",
    // so a failed comparison tells a cleared reference from a missing row or a faulty query.
    int Number(const std::string& sql) {
        try {
            CVTRecordSet rs(Herd().GetDatabase());
            rs.Open(sql);
            // The end of the record set is tested first, so that no column is read when there is
            // no row.
            return rs.IsEOF() || rs.IsColumnNull("N") ? -999 : rs.GetLongValue("N");
        } catch (CVTDBException& e) {
            qWarning("%s: %s", sql.c_str(), e.what());
            return -998;
        }
    }
    QString Text(const std::string& sql) {
        try {
            CVTRecordSet rs(Herd().GetDatabase());
            rs.Open(sql);
            return QString::fromStdString(rs.IsEOF() ? "<none>" : rs.GetTextValue("T"));
        } catch (CVTDBException& e) {
            return QString::fromStdString(sql + ": " + e.what());
        }
    }
    // QVERIFY returns from the function it stands in, so a failure here is recorded but the
    // calling test runs on with the old group selected. The same holds for the checks in DropOn.
    void Select(int groupID) { QVERIFY(m_view->SelectGroup(groupID)); }
    // Returns the first column from top to bottom, so comparing the whole result checks the order
    // of the rows as well as their presence.
    QStringList Rows() {
        QStringList out;
        for (int row = 0; row < m_view->GetList()->GetItemCount(); ++row)
            out << QString::fromStdString(m_view->GetList()->GetItemText(row, 0));
        return out;
    }
    // Replaces the selection. A name that is not in the list is skipped without a word, and a name
    // shown twice selects both rows. Only the selection changes, not the current item, so a test
    // that needs a current row has to set it.
    void SelectRows(const QStringList& names) {
        CVTListCtrl* list = m_view->GetList();
        list->clearSelection();
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (names.contains(QString::fromStdString(list->GetItemText(row, 0))))
                list->topLevelItem(row)->setSelected(true);
    }
    // Types into the open label editor of a view and presses Enter.
    static bool TypeIntoEditor(QAbstractItemView* view, const QString& text) {
        // Only a visible line edit counts, because Qt hides a closed editor and deletes it later,
        // so the viewport can still hold an old one. The true returned at the end means that an
        // editor was found and Enter pressed, not that the view took the new name.
        QLineEdit* editor = nullptr;
        for (QLineEdit* line : view->viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                editor = line;
        if (!editor)
            return false;
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits the editor's text once the key event is over.
        QApplication::processEvents();
        return true;
    }
    // Gives an empty string both when no editor is open and when the open one is empty. The
    // callers can use it to see whether an editor is open because the labels they edit are not
    // empty.
    static QString OpenEditorText(QAbstractItemView* view) {
        for (QLineEdit* line : view->viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line->text();
        return {};
    }
    // The list's selected rows dropped on a group of the tree, as a drag from the list ends.
    void DropOn(int groupID) {
        QTreeWidget* tree = m_view->GetTree();
        QTreeWidgetItem* target = nullptr;
        // The iterator also visits items below collapsed parents, so the group is found whether or
        // not it can be seen.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, CExplorerView::kIdRole).toInt() == groupID)
                target = *it;
        QVERIFY(target);
        // An item below a collapsed parent has no rectangle on the screen. All parents are
        // expanded, the item is scrolled into view and pending events are handled before its
        // rectangle is read, or the drop point would miss the group.
        for (QTreeWidgetItem* p = target->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->scrollToItem(target);
        QApplication::processEvents();
        const QPoint at = tree->visualItemRect(target).center();
        CVTListCtrl* list = m_view->GetList();
        // The caller owns what mimeData returns, while the two events keep just a pointer to it,
        // so it has to outlive both of them. It carries the rows selected at this moment;
        // SelectRows comes before DropOn.
        std::unique_ptr<QMimeData> data(list->model()->mimeData(list->selectionModel()->selectedIndexes()));
        // A real drag reports a move over the target before the drop, so the view gets both events
        // in that order and must accept each. They go straight to its handler, and no mouse or
        // system drag is involved.
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        m_view->HandleTreeDrop(&move);
        QVERIFY(move.isAccepted());
        QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        m_view->HandleTreeDrop(&drop);
        QVERIFY(drop.isAccepted());
    }

private slots:
    void init() {
        // Numbers the settings folders, "/1" for the first test, "/2" for the second and so on, so
        // that settings written by one test do not reach the next. They share one temporary folder
        // that lasts as long as the test object.
        static int run = 0;
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        vttest::StartWithoutWelcome(folder);
        // Assigning a new folder destroys the one of the test before. By then cleanup has released
        // the program that had a file open in it.
        m_folder = std::make_unique<vttest::TempFolder>();
        m_app = vttest::StartProgram();
        m_doc = m_app->OpenDocumentFile(vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd));
        QVERIFY(m_doc);
        m_view = vttest::FindView<CExplorerView>(*m_doc);
        QVERIFY(m_view);
    }
    // The program may be missing if init failed early, hence the test. It exits before it is
    // destroyed, and the borrowed pointers are cleared with it so that none outlives its document.
    void cleanup() {
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        m_doc = nullptr;
        m_view = nullptr;
    }

    // New makes the category's object with its first row and its membership, and opens it.
    void newMakesTheObjectOfTheGroupsCategory() {
        vttest::MessageRecorder messages;
        CloseModals closer;
        // Read before the command, because afterwards the maximum is the new list itself. With the
        // list 1000500 in kHerd the result is at least 1000501.
        const int nextList = Number("SELECT MAX(QueryID) + 1 AS N FROM Query");
        Select(kCheckLists);
        m_view->ExecuteCommand(32863);
        QCOMPARE(Text(FormatText("SELECT Description AS T FROM Query WHERE QueryID = %d", nextList)),
                 QString("New Check List"));
        // Each field becomes FieldName/OperatorCode/Value/Show, in sequence order. "Barn
        // Name/0//1" is thus operator 0, an empty value, shown; "In Herd/1/Yes/0" is operator 1
        // with the value Yes, not shown. A NULL value would make its whole part NULL and
        // group_concat would leave it out, so the empty value must be stored as an empty string.
        QCOMPARE(Text(FormatText(
                     "SELECT group_concat(FieldName || '/' || OperatorCode || '/' || Value || '/' || "
                     "Show, ';') AS T FROM (SELECT * FROM QueryField WHERE QueryID = %d ORDER BY SeqNbr)",
                     nextList)),
                 QString(Herd().GetHerdSettings().UseAnimalNumbers ? "Number/0//1;In Herd/1/Yes/0"
                                                                   : "Barn Name/0//1;In Herd/1/Yes/0"));
        QCOMPARE(Number(FormatText("SELECT GroupID AS N FROM GroupMembership WHERE ObjectID = %d", nextList)),
                 kCheckLists);
        QVERIFY(Herd().GetObjectList().FindByID<CQuery>(nextList));
        QVERIFY(vttest::FindView<CQueryView>(*m_doc));
        QVERIFY(Rows().contains("New Check List"));
        // The new list's design opens at once (and is closed here).
        QTRY_VERIFY(closer.Closed() >= 1);

        // Event types are not made while a list is open: the list holds their properties.
        const int types = Number("SELECT COUNT(*) AS N FROM EventType");
        Select(kEventTypes);
        m_view->ExecuteCommand(32863);
        QCOMPARE(messages.Texts().back(),
                 std::string("Please close all check lists before creating the event type."));
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM EventType"), types);
        // The explorer is passed as the view to keep, as it has to take the next command. The
        // query view may go only once events run, so the next line waits for it before New is
        // tried again.
        m_doc->CloseViews(m_view);
        QTRY_VERIFY(!vttest::FindView<CQueryView>(*m_doc));
        m_view->ExecuteCommand(32863);
        QCOMPARE(
            Text("SELECT EventName || '/' || DeleteRemindersWithin || '/' || CanDelete AS T FROM EventType "
                 "WHERE EventTypeID = 3000103"),
            QString("New Event Type/7/1"));
        QVERIFY(Herd().GetObjectList().FindByID<CEventType>(3000103));

        // Where kHerd has rows of a kind, the expected id is the next one: 9000001 gives 9000002,
        // 10000001 gives 10000002 and 6000503 gives 6000504. Technician, semen and billing profile
        // have no row in kHerd and begin at the first number of their range.
        const std::pair<int, std::string> others[] = {
            {kTechnicians, "SELECT OperatorName AS T FROM Operator WHERE OperatorID = 2000001"},
            {kSemen, "SELECT BarnName AS T FROM Semen WHERE SemenID = 5000001"},
            {kCustomers, "SELECT CustomerName AS T FROM Customer WHERE CustomerID = 9000002"},
            {kProtocols, "SELECT Description AS T FROM ProtocolType WHERE ProtocolTypeID = 10000002"},
            {kReports, "SELECT ReportDescription AS T FROM Report2 WHERE ReportID = 6000504"},
            {kBillingProfiles,
             "SELECT ProfileName AS T FROM BillingProfile WHERE BillingProfileID = 8000001"},
        };
        // Runs parallel to the array above: entry i is the name expected from query i, so both
        // must be changed together. The loop takes its length from the other array.
        const char* const names[] = {"New Technician", "New Semen",           "New Customer",
                                     "New Protocol",   "New Analysis Report", "New Billing Profile"};
        for (size_t i = 0; i < std::size(others); ++i) {
            Select(others[i].first);
            m_view->ExecuteCommand(32863);
            QCOMPARE(Text(others[i].second), QString(names[i]));
            QTRY_VERIFY2(Rows().contains(names[i]), names[i]);
        }
        QCOMPARE(Herd().GetOperatorName(2000001), std::string("New Technician"));
        Select(kCharts);
        m_view->ExecuteCommand(32863);
        // One membership is that of Weights from kHerd, the other belongs to the new chart.
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM GroupMembership WHERE GroupID = 82"), 2);
    }

    // A new animal comes from the new animal dialog into the selected group and opens in its details.
    void newAnimalJoinsTheSelectedGroup() {
        vttest::MessageRecorder messages;
        Select(kMilkers);
        // The handler is set up before the command, because the command returns only after the
        // dialog is done: the new animal is read from the database directly after it. Set up
        // later, nothing would fill in or close the dialog.
        vttest::WhenShown<CNewAnimalDlg>([](CNewAnimalDlg& dialog) {
            QTest::keyClicks(vttest::Child<QLineEdit>(dialog, "1003"), "Nova");
            for (const char* name : {"1009", "1844"}) {
                auto* list = vttest::Child<QComboBox>(dialog, name);
                list->setCurrentIndex(0);
            }
            QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1"), Qt::LeftButton);
        });
        m_view->ExecuteCommand(32863);
        const int id = Number("SELECT AnimalID AS N FROM Animal WHERE BarnName = 'Nova'");
        // The highest animal id in kHerd is 5, so the new one is 6. The unused 4 is not filled.
        QCOMPARE(id, 6);
        QCOMPARE(Number("SELECT GroupID AS N FROM GroupMembership WHERE ObjectID = 6"), kMilkers);
        QVERIFY(Herd().GetObjectList().FindByID<CAnimal>(6));
        QVERIFY(Rows().contains("Nova"));
        QCOMPARE(m_view->GetSelectedIDs(), std::vector<int>{6});
        QTRY_VERIFY(vttest::FindView<CAnimalDetailsView>(*m_doc));
        QCOMPARE(vttest::FindView<CAnimalDetailsView>(*m_doc)->GetObjectID(), 6);
    }

    // Copy keeps the design; each Paste makes another copy; a chart deleted meanwhile pastes nothing.
    void copyAndPasteCheckListsAndCharts() {
        vttest::MessageRecorder messages;
        Select(kCheckLists);
        SelectRows({QString::fromStdString("Fresh cows of the long name that fills the list of lists with "
                                           "more than ninety five letters indeed")});
        m_view->ExecuteCommand(57634);
        QCOMPARE(m_view->GetCopiedList(), 1000500);
        m_view->ExecuteCommand(57637);
        // A second Paste without a new Copy: the slot keeps its source, so two copies are counted
        // below.
        m_view->ExecuteCommand(57637);
        const QString copy =
            Text("SELECT Description AS T FROM Query WHERE QueryID = (SELECT MAX(QueryID) FROM Query)");
        // The source name has 98 characters and "Copy of " adds 8, which makes 106. The name is
        // cut at 100, so the copy loses the last six letters, the word "indeed".
        QCOMPARE(copy.size(), 100);
        QCOMPARE(copy.left(18), QString("Copy of Fresh cows"));
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM Query WHERE Description LIKE 'Copy of Fresh%'"), 2);
        QCOMPARE(
            Number("SELECT COUNT(*) AS N FROM QueryField WHERE QueryID = (SELECT MAX(QueryID) FROM Query)"),
            2);
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM GroupMembership m JOIN Query q ON q.QueryID = m.ObjectID "
                        "WHERE m.GroupID = 18 AND q.Description LIKE 'Copy of%'"),
                 2);

        Select(kCharts);
        SelectRows({"Weights"});
        m_view->ExecuteCommand(57634);
        // Copying a chart empties the slot for lists, so that Paste has one source at most. The
        // paste below makes chart 7000501, the number after the 7000500 of kHerd, with both of its
        // data points.
        QCOMPARE(m_view->GetCopiedList(), -1);
        m_view->ExecuteCommand(57637);
        QCOMPARE(Text("SELECT ChartName AS T FROM StandardChart WHERE ChartID = 7000501"),
                 QString("Copy of Weights"));
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM StandardChartData WHERE ChartID = 7000501"), 2);
        QVERIFY(Rows().contains("Copy of Weights"));
        // The source goes: the slot empties and nothing is pasted.
        SelectRows({"Weights"});
        messages.answers = {platform::IDYES};
        m_view->ExecuteCommand(32851);
        m_view->ExecuteCommand(57637);
        QCOMPARE(m_view->GetCopiedChart(), -1);
        // What remains is the copy: the deleted chart is gone and the last Paste added nothing.
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM StandardChart"), 1);
    }

    void groupsAreRenamedWithTheirChecks() {
        vttest::MessageRecorder messages;
        // Through the tree's own label editor, with a full stop in the name.
        Select(kMilkers);
        m_view->GetTree()->setFocus();
        m_view->ExecuteCommand(32860);
        QVERIFY(TypeIntoEditor(m_view->GetTree(), "Pen 2.1"));
        // The new name has to arrive in three places: the database, the group info in memory and
        // the label in the tree.
        QCOMPARE(Text("SELECT GroupName AS T FROM [Group] WHERE GroupID = 58"), QString("Pen 2.1"));
        QCOMPARE(Herd().FindGroupInfo(kMilkers)->GroupName, std::string("Pen 2.1"));
        QCOMPARE(m_view->GetTree()->currentItem()->text(0), QString("Pen 2.1"));

        // The cases run in this order on one herd and build on each other. The second is refused
        // because the first has left Milkers with the name "pen 2.1", which equals "PEN 2.1" when
        // case is ignored. The third and fourth stand on either side of the limit: 25 characters
        // pass and 26 do not. Where the message is null, just the result is checked.
        const struct {
            int group;
            std::string name;
            bool taken;
            const char* message;
        } cases[] = {
            {kMilkers, "pen 2.1", true, nullptr}, // its own name in other letters
            {kDryPen, "PEN 2.1", false, "This group name is already used here."},
            {kDryPen, std::string(25, 'x'), true, nullptr},
            {kDryPen, std::string(26, 'y'), false, "A group name cannot contain more than 25 characters."},
            {kDryPen, "", false, "You must enter a name for this group."},
        };
        for (const auto& c : cases) {
            // Cleared for each case, so that the comparison below sees the messages of this case
            // alone.
            messages.messages.clear();
            QCOMPARE(m_view->EndGroupRename(c.group, c.name), c.taken);
            if (c.message)
                QCOMPARE(messages.Texts(), std::vector<std::string>{c.message});
        }
        // A top group of a category takes no name of another category's top group.
        CGroupInfo* semen = Herd().FindGroupInfo(kSemen);
        // The flag is raised for one call so that the rename gets as far as the check of the name.
        // With the flag down a rename ends earlier, with the "cannot be renamed" message that is
        // expected after it is reset.
        semen->CanDelete = true;
        QVERIFY(!m_view->EndGroupRename(kSemen, "check lists"));
        semen->CanDelete = false;
        Select(kSemen);
        m_view->ExecuteCommand(32860);
        QCOMPARE(messages.Texts().back(), std::string("This group cannot be renamed."));

        // A new group is named at once.
        Select(kCheckLists);
        m_view->GetTree()->setFocus();
        m_view->ExecuteCommand(32858);
        QVERIFY(TypeIntoEditor(m_view->GetTree(), "Vet Lists"));
        QCOMPARE(
            Number("SELECT COUNT(*) AS N FROM [Group] WHERE GroupName = 'Vet Lists' AND ParentGroupID = 18"),
            1);
        // Deleting: not while it has members or is an event type's target; an empty one goes.
        Select(300);
        // Lame Pen has no members, but kHerd gives the event type Lame 300 as the group it moves
        // animals to. The refusal therefore comes from that reference alone.
        m_view->ExecuteCommand(32859);
        QCOMPARE(messages.Texts().back(),
                 std::string("This group cannot be deleted because the event type Lame causes "
                             "animals to be moved to this group when it occurs."));
        Select(kMilkers);
        m_view->ExecuteCommand(32859);
        QCOMPARE(messages.Texts().back(),
                 std::string("This group cannot be deleted because it contains members."));
        // An empty group goes with the empty groups below it.
        const int vetLists = Number("SELECT GroupID AS N FROM [Group] WHERE GroupName = 'Vet Lists'");
        QVERIFY(m_view->SelectGroup(vetLists));
        m_view->GetTree()->setFocus();
        // Adds a group below Vet Lists. The parent is then selected again, because the delete acts
        // on the selected group and has to start from the upper of the two.
        m_view->ExecuteCommand(32858);
        QVERIFY(TypeIntoEditor(m_view->GetTree(), "Mastitis Lists"));
        QVERIFY(m_view->SelectGroup(vetLists));
        m_view->ExecuteCommand(32859);
        QCOMPARE(
            Number("SELECT COUNT(*) AS N FROM [Group] WHERE GroupName IN ('Vet Lists', 'Mastitis Lists')"),
            0);
        // The group info in memory must go together with the rows.
        QVERIFY(!Herd().FindGroupInfo(vetLists));
    }

    void objectsAreRenamedWithTheirChecks() {
        vttest::MessageRecorder messages;
        Select(kMilkers);
        SelectRows({"Daisy"});
        // To the name of an animal in the herd: refused, and the editor opens again with the text.
        m_view->ExecuteCommand(32850);
        // The true result says only that the editor was found and Enter pressed. The refusal shows
        // in the message and in the editor that opens again, which the next rename then types
        // into.
        QVERIFY(TypeIntoEditor(m_view->GetList(), "Clover"));
        QCOMPARE(messages.Texts().back(), std::string("The barn name/number Clover is already in use."));
        QTRY_VERIFY(OpenEditorText(m_view->GetList()) == "Clover");
        // To the name of an animal that left: taken, cut to twenty characters.
        QVERIFY(TypeIntoEditor(m_view->GetList(), "Gone but with a longer name"));
        // 27 characters are typed and 20 are kept: "Gone but with a long". The object in memory
        // must hold the same shortened name as the database, or the list and the file would
        // disagree.
        QCOMPARE(Text("SELECT BarnName AS T FROM Animal WHERE AnimalID = 2"),
                 QString("Gone but with a long"));
        QCOMPARE(Herd().GetObjectList().FindByID<CAnimal>(2)->GetPropertyValue("Barn Name", GetToday()),
                 std::string("Gone but with a long"));
        QTRY_VERIFY(Rows().contains("Gone but with a long"));

        // A click on the label of the selected row starts the same editor; other cells never edit.
        SelectRows({"Clover"});
        CVTListCtrl* list = m_view->GetList();
        const int clover = Rows().indexOf("Clover");
        // SelectRows leaves the current item alone, so the row is made current here. The clicks
        // then fall on a row that is already selected, which is what opens the editor.
        list->setCurrentItem(list->topLevelItem(clover));
        // The row number is fixed when the lambda is made, so the rows must not be sorted or
        // filled anew between the clicks.
        auto click = [list, clover](int column) {
            const QRect cell = list->visualRect(list->model()->index(clover, column));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        };
        click(1);
        // Qt starts such an edit only after the double-click time, to be sure that no second click
        // follows. Without this wait the missing editor would prove nothing, and the next click
        // could count as the second half of a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        QVERIFY(OpenEditorText(list).isEmpty());
        click(0);
        QTRY_VERIFY(!OpenEditorText(list).isEmpty());
        QVERIFY(TypeIntoEditor(list, "Clover Two"));
        QCOMPARE(Text("SELECT BarnName AS T FROM Animal WHERE AnimalID = 3"), QString("Clover Two"));

        // An event type asks first; No keeps the name.
        Select(25);
        SelectRows({"Lame"});
        messages.answers = {platform::IDNO};
        // Calls the end of the rename directly, without an editor, so the row index has to be
        // right. It is looked up by name for each call.
        QVERIFY(!m_view->EndObjectRename(Rows().indexOf("Lame"), "Sore Foot"));
        QCOMPARE(Text("SELECT EventName AS T FROM EventType WHERE EventTypeID = 3000102"), QString("Lame"));
        messages.answers = {platform::IDYES};
        QVERIFY(m_view->EndObjectRename(Rows().indexOf("Lame"), "Sore Foot"));
        QCOMPARE(Herd().GetObjectList().FindByID<CEventType>(3000102)->EventName, std::string("Sore Foot"));
        QVERIFY(!m_view->EndObjectRename(0, "hoof trim"));
        // Protocol designs keep their names.
        Select(kProtocols);
        QVERIFY(!m_view->EndObjectRename(0, "Other"));
        QCOMPARE(messages.Texts().back(), std::string("Rename not yet implemented"));
    }

    // Dependent rows go with the object and nothing else; references become -1 or NULL.
    void deletingRemovesDependentRows() {
        vttest::MessageRecorder messages;
        Select(kMilkers);
        SelectRows({"Bella"});
        messages.answers = {platform::IDNO};
        m_view->ExecuteCommand(32851);
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM Animal WHERE AnimalID = 1"), 1);
        messages.answers = {platform::IDYES};
        m_view->ExecuteCommand(32851);
        QVERIFY(messages.Texts().back().find("Are you sure you want to delete the selected animal?") == 0);
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM Animal WHERE AnimalID = 1"), 0);
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM Event WHERE AnimalID = 1"), 0);
        // Bella was the dam of Clover. The reference turns into -1 rather than NULL, and Clover
        // stays.
        QCOMPARE(Number("SELECT DamID AS N FROM Animal WHERE AnimalID = 3"), -1);
        QVERIFY(!Herd().GetObjectList().FindByID(1));
        QCOMPARE(Rows(), (QStringList{"Clover", "Daisy"}));

        // A type another expects as its follow-up goes with that follow-up.
        Select(25);
        SelectRows({"Hoof Trim"});
        messages.answers = {platform::IDYES};
        m_view->ExecuteCommand(32851);
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM EventType WHERE EventTypeID = 3000101"), 0);
        // Both columns are searched, since a type can stand on either side. In kHerd Lame expects
        // Hoof Trim after 14 days; that row goes while Lame itself stays, with no expected event
        // left in memory.
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM ResultingExpectedEvent WHERE EventTypeID = 3000101 OR "
                        "ResultingExpectedEventTypeID = 3000101"),
                 0);
        QCOMPARE(Herd().GetObjectList().FindByID<CEventType>(3000102)->GetExpectedEventCount(), 0);
        // Built-in types are refused, with everything selected beside them.
        SelectRows({"Mastitis", "Lame"});
        const int types = Number("SELECT COUNT(*) AS N FROM EventType");
        m_view->ExecuteCommand(32851);
        QVERIFY(messages.Texts().back().find("cannot be deleted because it is needed by Vantora.") !=
                std::string::npos);
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM EventType"), types);

        // A protocol's events stay, without their protocol; a customer's heifers keep no customer.
        Select(kProtocols);
        SelectRows({"Fresh Cow Check"});
        messages.answers = {platform::IDYES};
        m_view->ExecuteCommand(32851);
        // A count of 1 shows two things at once: the event is still there and its protocol is
        // NULL. The row in Protocol, the design as started for Daisy, goes with the design.
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM Event WHERE EventID = 900002 AND ProtocolID IS NULL"), 1);
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM Protocol"), 0);
        Select(kCustomers);
        SelectRows({"Hill Farm"});
        messages.answers = {platform::IDYES};
        m_view->ExecuteCommand(32851);
        // Here the cleared reference is NULL, unlike the dam and list references, which become -1.
        // Daisy stays, while the customer's invoice is deleted.
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM Animal WHERE AnimalID = 2 AND CustomerID IS NULL"), 1);
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM Invoice"), 0);

        // A list that a chart and a report use: asked about, then their references are cleared.
        Select(kCheckLists);
        m_view->ExecuteCommand(57642);
        messages.messages.clear();
        // Two answers for two questions: the first confirms the delete, the second concerns the
        // chart and the report that use the list, which is why the last message must name both.
        messages.answers = {platform::IDYES, platform::IDYES};
        m_view->ExecuteCommand(32851);
        QCOMPARE(messages.messages.size(), size_t(2));
        QVERIFY(messages.Texts().back().find("R One") != std::string::npos);
        QVERIFY(messages.Texts().back().find("Weights") != std::string::npos);
        QCOMPARE(Number("SELECT QueryID AS N FROM StandardChart WHERE ChartID = 7000500"), -1);
        QCOMPARE(Number("SELECT QueryID AS N FROM ReportItemDescription WHERE ReportID = 6000501"), -1);
        QCOMPARE(Herd().GetObjectList().FindByID<CStandardChart>(7000500)->QueryID, -1);
    }

    // A failure inside a delete leaves the file, the objects and the list as they were (all at once),
    // or keeps what was committed before it (one by one), and the list never shows a deleted object.
    void aFailureMidDeleteChangesNothingItDidNotCommit() {
        vttest::MessageRecorder messages;
        // The trigger makes the database refuse Daisy alone. Whatever was already done for Bella
        // must then be undone: her row, her event and her place as dam of Clover are all checked
        // below.
        Herd().GetDatabase()->ExecuteSQL(
            "CREATE TRIGGER NoDaisy BEFORE DELETE ON Animal WHEN OLD.AnimalID = 2 "
            "BEGIN SELECT RAISE(ABORT, 'injected'); END");
        // Reports are deleted one by one, so refusing the middle id shows that the failure of one
        // neither stops the others nor brings them back.
        Herd().GetDatabase()->ExecuteSQL(
            "CREATE TRIGGER NoTwo BEFORE DELETE ON Report2 WHEN OLD.ReportID = 6000502 "
            "BEGIN SELECT RAISE(ABORT, 'injected'); END");
        Select(kMilkers);
        SelectRows({"Bella", "Daisy"});
        messages.answers = {platform::IDYES};
        m_view->ExecuteCommand(32851);
        QVERIFY(messages.Texts().back().find("Unable to delete animal data from the database") == 0);
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM Animal WHERE AnimalID IN (1, 2)"), 2);
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM Event WHERE AnimalID = 1"), 1);
        QCOMPARE(Number("SELECT DamID AS N FROM Animal WHERE AnimalID = 3"), 1);
        QVERIFY(Herd().GetObjectList().FindByID(1) && Herd().GetObjectList().FindByID(2));
        QCOMPARE(Rows(), (QStringList{"Bella", "Clover", "Daisy"}));

        Select(kReports);
        SelectRows({"R One", "R Two", "R Three"});
        messages.answers = {platform::IDYES};
        m_view->ExecuteCommand(32851);
        // In list order: R One and R Three go, R Two fails and stays.
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM Report2 WHERE ReportID > 6000500"), 1);
        // The objects in memory must match the database: the two deleted reports are gone and the
        // refused one is still there. The rows are compared in the same way.
        QVERIFY(!Herd().GetObjectList().FindByID(6000501) && !Herd().GetObjectList().FindByID(6000503));
        QVERIFY(Herd().GetObjectList().FindByID(6000502));
        QVERIFY(!Rows().contains("R One") && !Rows().contains("R Three"));
        QVERIFY(Rows().contains("R Two"));
    }

    // Dropping members on a group moves them; entering Not in Herd gives today's exit date, leaving it
    // takes it away; moves below Not in Herd ask nothing and keep the date.
    void draggingMembersMovesThemBetweenGroups() {
        vttest::MessageRecorder messages;
        Select(kMilkers);
        SelectRows({"Bella", "Daisy"});
        messages.answers = {platform::IDNO};
        DropOn(kCull);
        // Waits for the question, since it may come only after the drop handler has returned.
        // After the answer No the group still has one member, Gone from kHerd.
        QTRY_COMPARE(messages.messages.size(), size_t(1));
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM GroupMembership WHERE GroupID = 94"), 1);
        messages.messages.clear();
        messages.answers = {platform::IDYES};
        // The same two animals are dropped again without a new selection, so the refused move must
        // have left both selected. With Yes the group grows from one member to three, after a
        // single question for both animals.
        DropOn(kCull);
        QTRY_COMPARE(Number("SELECT COUNT(*) AS N FROM GroupMembership WHERE GroupID = 94"), 3);
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{
                     "You are moving active animals into a group reserved for inactive animals.  "
                     "This will cause these animals to be considered inactive as of today. Are "
                     "you sure you want to do this?"});
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM Animal WHERE AnimalID IN (1, 2) AND ExitDate IS NOT NULL"),
                 2);
        // The property is worked out for today, so it must turn to No on the very day of the move.
        QCOMPARE(Herd().GetObjectList().FindByID<CAnimal>(1)->GetPropertyValue("In Herd", GetToday()),
                 std::string("No"));
        QCOMPARE(Rows(), QStringList{"Clover"});

        Select(kCull);
        SelectRows({"Gone"});
        messages.messages.clear();
        DropOn(kDead);
        QTRY_COMPARE(Number("SELECT GroupID AS N FROM GroupMembership WHERE ObjectID = 5"), kDead);
        QVERIFY(messages.messages.empty());
        // Dates are stored as year, month, day and time in one run of digits, so the first eight
        // are the day. Gone keeps the exit date from kHerd instead of getting today's.
        QCOMPARE(Text("SELECT ExitDate AS T FROM Animal WHERE AnimalID = 5").left(8), QString("20230101"));

        // The list still shows the cull group, which Bella entered above. The way back to a group
        // of the herd clears her exit date to NULL, and the In Herd property follows.
        SelectRows({"Bella"});
        messages.answers = {platform::IDYES};
        DropOn(kDryPen);
        QTRY_COMPARE(Number("SELECT GroupID AS N FROM GroupMembership WHERE ObjectID = 1"), kDryPen);
        QCOMPARE(Number("SELECT COUNT(*) AS N FROM Animal WHERE AnimalID = 1 AND ExitDate IS NULL"), 1);
        QCOMPARE(Herd().GetObjectList().FindByID<CAnimal>(1)->GetPropertyValue("In Herd", GetToday()),
                 std::string("Yes"));
    }
};

// Supplies main with a QApplication, which the widgets need, and runs the private slots with init
// and cleanup around each. The moc file is included below because a class with Q_OBJECT is defined
// in a source file here, not in a header.
QTEST_MAIN(ExplorerOperationsTest)
#include "ExplorerOperationsTest.moc"
