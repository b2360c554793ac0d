// The protocol window and its design dialog driven as a user would: opening from the explorer, the
// design grid and its checks, saving, stopping and deleting enrolments, the printout's colours, the
// export and recording a protocol step by step from its cells.
#include "events/ui/ProtocolView.h"

#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/VantoraApp.h"
#include "database/Globals.h"
#include "events/ProtocolType.h"
#include "events/ui/AddEditEventDlg.h"
#include "events/ui/ProtocolDesignDlg.h"
#include "model/Formatting.h"
#include "platform/core/Profile.h"
#include "support/ApplicationWindows.h"
#include "support/CsvReader.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/WizardDriver.h"
#include "windowkit/ui/TWSGrid.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using platform::DateTime;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// The quotes are part of the result, so it can be spliced straight into SQL. Counting from today
// keeps the enrolments due, overdue or upcoming in the same way on whatever date the tests run.
std::string Day(int daysFromToday) {
    return "'" + GetToday().AddDays(daysFromToday).ToDBString() + "'";
}
// The same day as Day gives, but in the format of the list cells and the printout, so an expected
// text is written with the same offset as the fixture row it comes from.
std::string Shown(int daysFromToday) {
    return FormatDisplayDate(GetToday().AddDays(daysFromToday));
}

// "Synch": BST Injection, No BST 7 days later, Heat 7 days after that. Daisy started it 7 days ago
// (No BST due today, the heat in 7 days); Clover 16 days ago and got No BST
// 2 days ago (the heat 2 days overdue); Bess is enrolled but her initial event was deleted (no due
// dates). "Empty" has no steps.
std::string HerdSql() {
    // ProtocolTypeEventType holds days from the start (0, 7, 14), while the design grid shows the
    // gaps between steps (0, 7, 7). Due dates follow from the former: Daisy's heat is -7 + 14 = 7
    // days ahead, Clover's -16 + 14 = 2 days ago, even though her No BST was recorded only on that
    // 14th day. The protocols' group is looked up by its type and top level, so no group ID is
    // assumed.
    return "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES "
           "(1, 'Daisy', 4, 'F', 0, 20200101000000), (2, 'Clover', 4, 'F', 0, 20200101000000), "
           "(3, 'Bess', 4, 'F', 0, 20200101000000);\n"
           "INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58);\n"
           "INSERT INTO ProtocolType VALUES (10000001, 'Synch'), (10000002, 'Empty');\n"
           "INSERT INTO ProtocolTypeEventType VALUES (10000001, 3000016, 0), (10000001, 3000017, 7), "
           "(10000001, 3000001, 14);\n"
           "INSERT INTO GroupMembership SELECT c.id, g.GroupID FROM [Group] g, (SELECT 10000001 AS id UNION "
           "SELECT 10000002) c WHERE g.GroupTypeID = 10 AND g.ParentGroupID = -1;\n"
           "INSERT INTO Protocol (ProtocolID, ProtocolTypeID, AnimalID, StartDate) VALUES (1, 10000001, 1, " +
           Day(-7) + "), (2, 10000001, 2, " + Day(-16) + "), (3, 10000001, 3, " + Day(-20) + ");\n" +
           "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, ProtocolID) VALUES "
           "(1, 1, " +
           Day(-7) + ", 0, 3000016, 1), (2, 2, " + Day(-16) + ", 0, 3000016, 2), (3, 2, " + Day(-2) +
           ", 0, 3000017, 2), (4, 3, " + Day(-3) + ", 0, 3000017, 3);\n";
}

// Opened without text mode, so the line breaks written into the expected fragments are compared
// with the bytes of the file.
std::string ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

// False both when the target does not take the update and when it takes it but leaves the command
// disabled; a check with !Enabled does not tell the two apart.
bool Enabled(platform::CommandTarget& target, int id) {
    platform::CommandUpdate update;
    update.id = id;
    return target.UpdateCommand(update) && update.enabled;
}

} // namespace

// Each test starts with a herd file of its own from init. Most tests drive a single view made by
// Open on m_doc, while the two explorer tests start the whole program on the same file and leave
// m_view empty. Helpers that go through List() therefore work only after Open.
class ProtocolViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Holds the herd file at m_path and the exported CSV; the next init puts a new one in its
    // place.
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    // Owned here although it is also registered with m_doc, so it has to be taken out of the
    // document before it is destroyed.
    std::unique_ptr<CProtocolView> m_view;
    // The HTML of the last printout, filled by the page shower that init installs.
    std::string m_page;

    // Goes to the file and not to the herd in memory, so it shows only what has been saved. SQL
    // nulls come back as the text NULL.
    Rows Read(const std::string& sql) { return vttest::ReadRows(m_path, sql); }
    // The object in the open herd, which differs from the rows in the file between a design change
    // and its save.
    CProtocolType* Protocol(int id) { return m_doc->GetHerd().GetObjectList().FindByID<CProtocolType>(id); }
    // The view must belong to the document before its initial update, and needs its protocol
    // before LoadProtocol. It is shown at a fixed size so that ClickCell has real cell positions
    // to aim at. Assigning m_view destroys an earlier view, so a caller that opens a second one
    // removes the first from m_doc beforehand. A failed QVERIFY leaves only this helper; the
    // calling test runs on.
    void Open(int protocolTypeID) {
        m_view = std::make_unique<CProtocolView>();
        m_doc->AddView(m_view.get());
        m_view->resize(900, 400);
        m_view->show();
        m_view->OnInitialUpdate();
        m_view->SetProtocol(Protocol(protocolTypeID));
        QVERIFY(m_view->LoadProtocol());
        m_view->ShowList();
    }
    CVTListCtrl* List() { return m_view->GetList(); }
    // Rows are found by name because sorting and refreshing can move them. The result -1 is also
    // how tests establish that an enrolment has left the list.
    int Row(const std::string& barnName) {
        for (int row = 0; row < List()->GetItemCount(); ++row)
            if (List()->GetItemText(row, 0) == barnName)
                return row;
        return -1;
    }
    QStringList Headings() {
        QStringList headings;
        for (int c = 0; c < List()->GetColumnCount(); ++c)
            headings << QString::fromStdString(List()->GetColumnHeading(c));
        return headings;
    }
    // A name that is not listed gives an empty list, so the comparison fails with a readable
    // difference and no cell of row -1 is asked for.
    QStringList RowTexts(const std::string& barnName) {
        QStringList texts;
        const int row = Row(barnName);
        for (int c = 0; row >= 0 && c < List()->GetColumnCount(); ++c)
            texts << QString::fromStdString(List()->GetItemText(row, c));
        return texts;
    }
    // Replaces the selection. Each name must be in the list, since Row gives -1 for an absent one
    // and there is no item at that index to select.
    void Select(std::initializer_list<const char*> names) {
        List()->clearSelection();
        for (const char* name : names)
            List()->topLevelItem(Row(name))->setSelected(true);
    }
    // A user's click on a cell of the list.
    void ClickCell(int row, int column) {
        // Mouse events of an item view go to its viewport, so the point is built in viewport
        // coordinates: the height from the row's rectangle, the horizontal position from the
        // header section, 4 pixels in to land inside the column and not on its border.
        const QRect item = List()->visualItemRect(List()->topLevelItem(row));
        const QPoint at(List()->header()->sectionViewportPosition(column) + 4, item.center().y());
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
    }
    // Closes the event dialog with its Add/Close button once it shows; what it offered: the event
    // type and whether it continues the protocol.
    void AddEventWhenShown(QString* offered) {
        // Call this before the click that opens the dialog: the dialog is modal and holds up the
        // click until this handler has closed it. The string behind the pointer must live until
        // then.
        vttest::WhenShown<CAddEditEventDlg>([offered](CAddEditEventDlg& dialog) {
            *offered = vttest::Child<QComboBox>(dialog, "1097")->currentText();
            QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1"), Qt::LeftButton);
            // A dialog still visible after its button was pressed did not accept the entry. It is
            // noted in the text, so that the caller's comparison fails with the reason, and the
            // dialog is closed so that the test cannot hang in it.
            if (dialog.isVisible()) {
                *offered += " (refused)";
                // Called through QDialog, where reject is public.
                static_cast<QDialog&>(dialog).reject();
            }
        });
    }

private slots:
    void initTestCase() {
        // The reader is static in the list class, so setting it once serves the lists of all
        // tests.
        CVTListCtrl::SetDateReader(
            [](std::string_view text, platform::DateTime& date) { return ParseDisplayDate(text, date); });
    }
    void init() {
        // Fills m_folder and m_path as well as returning the document. HerdSql runs anew for each
        // test, so changes made by one test do not reach the next.
        m_doc = vttest::OpenFixtureHerd(m_settings.path(), m_folder, m_path, HerdSql());
        QVERIFY(m_doc);
        // The page object ends with this callback, so its text is copied out here. The callback
        // captures the fixture and stays installed in the document class until cleanup takes it
        // away.
        CHerdWindowDocument::SetPageShower([this](platform::TemporaryFile page) {
            m_page = ReadAll(page.Path());
            return true;
        });
        // Keeps a printout of an earlier test from satisfying the checks of this one.
        m_page.clear();
    }
    // Runs after failed tests too, hence the test for a view. The order matters: the view leaves
    // the document, then is destroyed, and only then the document goes. The page shower and file
    // chooser are static, so they would otherwise outlive the test whose data they captured.
    void cleanup() {
        if (m_view)
            m_doc->RemoveView(m_view.get());
        m_view.reset();
        m_doc.reset();
        CHerdWindowDocument::SetPageShower({});
        CHerdWindowDocument::SetFileChooser({});
    }

    // The explorer's Open on a protocol opens its window once; a second Open brings it back.
    void explorerOpensTheProtocolWindow() {
        // Created before the program starts, so that messages during startup are recorded too and
        // the check for none at the end covers the whole run.
        vttest::MessageRecorder messages;
        vttest::StartWithoutWelcome(m_settings.path() + "/app");
        auto app = vttest::StartProgram();
        // The program opens a document of its own on the file. The one from init stays open beside
        // it but plays no part in this test.
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        CExplorerView* explorer = vttest::FindView<CExplorerView>(*herd);
        QVERIFY(explorer);
        // The ID of the protocols' group is not fixed, so it is found by its kind; the parent of
        // -1 picks the top group and not one nested in it.
        int protocols = -1;
        for (const auto& group : herd->GetHerd().GetGroups())
            if (group->GroupTypeID == kGroupProtocols && group->ParentGroupID == -1)
                protocols = group->GroupID;
        QVERIFY(explorer->SelectGroup(protocols));
        CVTListCtrl* list = explorer->GetList();
        QCOMPARE(list->GetItemCount(), 2);
        // Sets the state of both rows, so Synch is the only one selected whatever the explorer had
        // selected before.
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->topLevelItem(row)->setSelected(list->GetItemText(row, 0) == "Synch");
        QVERIFY(Enabled(*explorer, 32842));
        explorer->ExecuteCommand(32842);
        auto* view = vttest::FindView<CProtocolView>(*herd);
        QVERIFY(view);
        QCOMPARE(view->GetObjectID(), 10000001);
        QCOMPARE(view->GetParentFrame()->windowTitle(), QString("Protocol - Synch"));
        QCOMPARE(view->GetList()->GetItemCount(), 3);
        // Moves the focus away from the protocol window; without this the later check of the
        // active window would pass even if the second Open did nothing.
        herd->GetMdiArea()->setActiveSubWindow(explorer->GetParentFrame());
        explorer->ExecuteCommand(32842);
        int views = 0;
        // The document holds views of several kinds, so only those that cast to CProtocolView are
        // counted.
        for (platform::View* v : herd->GetViews())
            views += dynamic_cast<CProtocolView*>(v) ? 1 : 0;
        QCOMPARE(views, 1);
        QCOMPARE(herd->GetMdiArea()->activeSubWindow(), view->GetParentFrame());
        QVERIFY(messages.Texts().empty());
        app->ExitInstance();
    }

    // Deleting an event type from the explorer takes its step out of the open protocol's window and
    // design, as out of the file: the design then saves.
    void aDeletedEventTypeLeavesTheOpenProtocol() {
        // "Hoof Trim", a type of the user's, is the protocol's step at day 10.
        vttest::MakeDatabaseFile(
            m_path, "INSERT INTO EventType VALUES (3000500, 'Hoof Trim', 1, -1, 0, -1, 'Hoof', -1);"
                    "INSERT INTO GroupMembership SELECT 3000500, GroupID FROM [Group] "
                    "WHERE GroupTypeID = 4 AND ParentGroupID = -1;"
                    "INSERT INTO ProtocolTypeEventType VALUES (10000001, 3000500, 10);");
        vttest::MessageRecorder messages;
        vttest::StartWithoutWelcome(m_settings.path() + "/app");
        auto app = vttest::StartProgram();
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        CExplorerView* explorer = vttest::FindView<CExplorerView>(*herd);
        QVERIFY(explorer);
        auto topGroup = [&](int kind) {
            for (const auto& group : herd->GetHerd().GetGroups())
                if (group->GroupTypeID == kind && group->ParentGroupID == -1)
                    return group->GroupID;
            return -1;
        };
        auto selectOnly = [&](const char* name) {
            CVTListCtrl* list = explorer->GetList();
            for (int row = 0; row < list->GetItemCount(); ++row)
                list->topLevelItem(row)->setSelected(list->GetItemText(row, 0) == name);
        };
        QVERIFY(explorer->SelectGroup(topGroup(kGroupProtocols)));
        selectOnly("Synch");
        explorer->ExecuteCommand(32842);
        auto* view = vttest::FindView<CProtocolView>(*herd);
        QVERIFY(view);
        // The barn name and four steps: Hoof Trim at day 10 stands between No BST at 7 and Heat at
        // 14.
        QCOMPARE(view->GetList()->GetColumnCount(), 5);

        herd->GetMdiArea()->setActiveSubWindow(explorer->GetParentFrame());
        QVERIFY(explorer->SelectGroup(topGroup(kGroupEventTypes)));
        selectOnly("Hoof Trim");
        // The answer has to be waiting before the command runs, because the deletion asks its
        // question inside it.
        messages.answers = {platform::IDYES};
        explorer->ExecuteCommand(32851);
        QCOMPARE(vttest::ReadValue(m_path, "SELECT COUNT(*) FROM EventType WHERE EventTypeID = 3000500"),
                 std::string("0"));

        // Read from the program's view directly, as Headings() works on m_view, which this test
        // does not have.
        QStringList headings;
        for (int c = 0; c < view->GetList()->GetColumnCount(); ++c)
            headings << QString::fromStdString(view->GetList()->GetColumnHeading(c));
        QCOMPARE(headings, (QStringList{"Barn Name/Number", "BST Injection", "No BST", "Heat"}));
        // The window could show the right columns while the design in memory still held the
        // deleted type. Counting the steps, saving them and reading them back checks that too.
        CProtocolType* synch = herd->GetHerd().GetObjectList().FindByID<CProtocolType>(10000001);
        QCOMPARE(synch->GetStepCount(), 3);
        QVERIFY(synch->Save());
        QCOMPARE(Read("SELECT EventTypeID, AtDay FROM ProtocolTypeEventType WHERE ProtocolTypeID = 10000001 "
                      "ORDER BY AtDay"),
                 (Rows{{"3000016", "0"}, {"3000017", "7"}, {"3000001", "14"}}));
        QCOMPARE(messages.Texts().size(), size_t(1)); // the deletion's question only
        app->ExitInstance();
    }

    // One column per step; occurred steps show their date, open ones their due date as links; a
    // row without its initial event shows no due dates; the bar is remembered when the view closes.
    void scheduleAndRememberedBar() {
        Open(10000001);
        QCOMPARE(Headings(), (QStringList{"Barn Name/Number", "BST Injection", "No BST", "Heat"}));
        // Her initial event 7 days ago plus 0, 7 and 14 days gives -7, 0 and 7.
        QCOMPARE(RowTexts("Daisy"),
                 (QStringList{"Daisy", QString::fromStdString(Shown(-7)), QString::fromStdString(Shown(0)),
                              QString::fromStdString(Shown(7))}));
        QCOMPARE(RowTexts("Clover"),
                 (QStringList{"Clover", QString::fromStdString(Shown(-16)), QString::fromStdString(Shown(-2)),
                              QString::fromStdString(Shown(-2))}));
        // Only the recorded No BST has a date. Without an initial event there is nothing to count
        // from, so the other two cells stay blank although the enrolment has a start date.
        QCOMPARE(RowTexts("Bess"), (QStringList{"Bess", "", QString::fromStdString(Shown(-3)), ""}));
        const int daisy = Row("Daisy");
        QVERIFY(!List()->IsSubItemLink(daisy, 1));
        QVERIFY(List()->IsSubItemLink(daisy, 2));
        // The colours tell the five states apart: occurred, due today, due later, overdue and, for
        // Bess, a step with no due date.
        QCOMPARE(List()->GetSubItemColor(daisy, 1), QColor(128, 128, 192));
        QCOMPARE(List()->GetSubItemColor(daisy, 2), QColor(0, 192, 0));
        QCOMPARE(List()->GetSubItemColor(daisy, 3), QColor(192, 128, 192));
        QCOMPARE(List()->GetSubItemColor(Row("Clover"), 3), QColor(192, 0, 0));
        QCOMPARE(List()->GetSubItemColor(Row("Bess"), 3), QColor(64, 64, 64));

        // The since date excludes Clover and Bess (started earlier) at the next refresh only.
        CProtocolDateRangeDlg* bar = m_view->GetRangeBar();
        QCOMPARE(bar->GetDate()->GetDate(), GetToday().AddDays(-365));
        QVERIFY(bar->GetActiveOnly()->isChecked());
        // Eight days back still covers Daisy, who started 7 days ago, but not Clover at 16 or Bess
        // at 20. The count stays 3 until the refresh command runs.
        bar->GetDate()->GetPicker()->setDate(GetToday().AddDays(-8).ToQDateTime().date());
        QCOMPARE(List()->GetItemCount(), 3);
        QVERIFY(m_view->ExecuteCommand(32984));
        QCOMPARE(List()->GetItemCount(), 1);
        bar->GetActiveOnly()->setChecked(false);
        m_doc->RemoveView(m_view.get());
        m_view.reset();
        // The defaults passed here differ from the expected values, so an entry that was never
        // written fails the check. The date is kept as a number of days back and thus moves along
        // with today.
        QCOMPARE(platform::Profile::GetInt("ProtocolView", "BeginDaysAgo", 0), 8);
        QCOMPARE(platform::Profile::GetInt("ProtocolView", "ActiveProtocolsOnly", 1), 0);
        Open(10000001);
        QCOMPARE(m_view->GetStartDate(), GetToday().AddDays(-8));
        QVERIFY(!m_view->GetRangeBar()->GetActiveOnly()->isChecked());

        // A design without steps lists its enrolments by barn name only.
        m_doc->RemoveView(m_view.get());
        // The old view is still in m_view here and is destroyed when Open assigns the new one,
        // which is why it was removed from the document first.
        Open(10000002);
        QCOMPARE(Headings(), QStringList{"Barn Name/Number"});
    }

    // The design grid shows the days between steps; Add, Insert and Remove keep the first row the
    // initial event; OK refuses what does not hold and rebuilds the steps by running sum; the view
    // then shows the new steps and saves them.
    void designDialogChecksAndSave() {
        vttest::MessageRecorder messages;
        Open(10000001);
        // Save is offered only once the design differs from the stored one.
        QVERIFY(!Enabled(*m_view, 32986));
        // The checks of the dialog sit in a callback that would be skipped without a sound if the
        // dialog never showed; this flag turns that into a failure.
        bool driven = false;
        // Registered before the design command, which does not return until the dialog is closed.
        // Capturing locals by reference works for that reason.
        vttest::WhenShown<CProtocolDesignDlg>([&](CProtocolDesignDlg& dialog) {
            driven = true;
            CTWSGrid& grid = dialog.GetGrid();
            QCOMPARE(dialog.windowTitle(), QString("Protocol Design"));
            QCOMPARE(dialog.GetNameEdit()->text(), QString("Synch"));
            QCOMPARE(grid.GetNumRows(), 3);
            auto row = [&](int r) {
                return QStringList{grid.GetValue(r, 0).toString(), grid.GetValue(r, 1).toString(),
                                   grid.GetValue(r, 2).toString()};
            };
            QCOMPARE(row(0), (QStringList{"BST Injection", "0", "(initial event)"}));
            QCOMPARE(row(1), (QStringList{"No BST", "7", "days later"}));
            QCOMPARE(row(2), (QStringList{"Heat", "7", "days later"}));

            // Insert before the first row: a new initial event, the old one now "days later".
            grid.SetCurSel(0);
            // The former first row keeps its 0 days but now counts them from the new row above it,
            // so both steps fall on the same day.
            QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1347"), Qt::LeftButton);
            QCOMPARE(grid.GetNumRows(), 4);
            QCOMPARE(grid.GetCurSel(), 0);
            QCOMPARE(row(0), (QStringList{"", "0", "(initial event)"}));
            QCOMPARE(row(1), (QStringList{"BST Injection", "0", "days later"}));
            QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1"), Qt::LeftButton);
            QCOMPARE(messages.Texts().back(), std::string("Select an event or delete the item."));
            QCOMPARE(grid.GetCurSel(), 0);
            // Filling in the event clears the first refusal, so the next one can come only from
            // the emptied days in row 2.
            grid.SetValue(0, 0, "Heat");
            grid.SetValue(2, 1, QVariant());
            QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1"), Qt::LeftButton);
            QCOMPARE(messages.Texts().back(), std::string("Enter a 'days' value for the item."));
            QCOMPARE(grid.GetCurSel(), 2);
            grid.SetValue(2, 1, -2);
            QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1"), Qt::LeftButton);
            QCOMPARE(messages.Texts().back(),
                     std::string("The 'days later' value for the item must be at least 0."));
            // Days typed wrong are refused on their cell, never taken for none or for their digits.
            auto* days = grid.GetControl()->findChild<QLineEdit*>("2,1");
            QVERIFY(days);
            // The first has a letter O after the digit, the second is a sign alone and the third a
            // fraction: texts that a lenient conversion might read as 3, 0 or 2.
            for (const QString& typed : {QString("3O"), QString("-"), QString("2.5")}) {
                // Moves the selection off the row, so finding it on row 2 afterwards shows that
                // the refusal put it there.
                grid.SetCurSel(0);
                days->selectAll();
                QTest::keyClicks(days, typed);
                QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1"), Qt::LeftButton);
                QCOMPARE(messages.Texts().back(), std::string("Please enter a number."));
                QCOMPARE(grid.GetCurSel(), 2);
                QCOMPARE(days->text(), typed);
                // The cell reports no value while the wrong text stays on display for correcting.
                QCOMPARE(grid.GetValue(2, 1), QVariant());
            }
            grid.SetValue(2, 1, 3);
            // A name no event type has stops the rebuild; the design stays as it was.
            grid.SetValue(3, 0, "Gone");
            QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1"), Qt::LeftButton);
            QCOMPARE(messages.Texts().back(), std::string("Event type not found."));
            QCOMPARE(grid.GetCurSel(), 3);
            // The grid has four rows by now, so three steps and the old name show that nothing was
            // applied before the unknown type was met.
            QCOMPARE(Protocol(10000001)->GetStepCount(), 3);
            QCOMPARE(Protocol(10000001)->GetName(), std::string("Synch"));
            // Removing the last row makes the new last row current.
            grid.SetCurSel(3);
            QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1505"), Qt::LeftButton);
            QCOMPARE(grid.GetNumRows(), 3);
            QCOMPARE(grid.GetCurSel(), 2);
            QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1172"), Qt::LeftButton);
            // An added row starts with its days empty, unlike a row inserted at the top, which
            // gets 0 as the initial event.
            QCOMPARE(row(3), (QStringList{"", "", "days later"}));
            grid.SetValue(3, 0, "General Vaccination");
            grid.SetValue(3, 1, 10);
            dialog.GetNameEdit()->setText("Synch 2");
            QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1"), Qt::LeftButton);
        });
        QVERIFY(m_view->ExecuteCommand(32985));
        QVERIFY(driven);
        // Heat 0, BST 0, No BST 3, vaccination 13: the schedule is made from the new steps.
        QCOMPARE(Headings(),
                 (QStringList{"Barn Name/Number", "Heat", "BST Injection", "No BST", "General Vaccination"}));
        // Heat is now the initial event and Daisy has none recorded, so the open steps have no due
        // dates. Her BST Injection still shows the day it took place.
        QCOMPARE(RowTexts("Daisy"), (QStringList{"Daisy", "", QString::fromStdString(Shown(-7)), "", ""}));
        QVERIFY(m_view->IsDesignChanged());
        QVERIFY(Enabled(*m_view, 32986));
        // Until the save command runs, the new design exists in the herd only and the file keeps
        // the old name.
        QCOMPARE(Read("SELECT Description FROM ProtocolType WHERE ProtocolTypeID = 10000001"),
                 (Rows{{"Synch"}}));
        QVERIFY(m_view->ExecuteCommand(32986));
        QCOMPARE(Read("SELECT Description FROM ProtocolType WHERE ProtocolTypeID = 10000001"),
                 (Rows{{"Synch 2"}}));
        // Two steps share day 0, so the row ID, which follows the order of insertion, settles
        // which comes first.
        QCOMPARE(Read("SELECT EventTypeID, AtDay FROM ProtocolTypeEventType WHERE ProtocolTypeID = 10000001 "
                      "ORDER BY AtDay, ROWID"),
                 (Rows{{"3000001", "0"}, {"3000016", "0"}, {"3000017", "3"}, {"3000008", "13"}}));
        QCOMPARE(m_view->GetTitle(), std::string("Protocol - Synch 2"));
        QVERIFY(!m_view->IsDesignChanged());
    }

    // Closing with an unsaved design asks; No puts the stored design back in the herd.
    void closeQuestionNoRestoresTheDesign() {
        vttest::MessageRecorder messages;
        Open(10000001);
        vttest::WhenShown<CProtocolDesignDlg>([](CProtocolDesignDlg& dialog) {
            // Shortens the gap before No BST from 7 days to 1; its day in the rebuilt design is 0
            // + 1 = 1.
            dialog.GetGrid().SetValue(1, 1, 1);
            QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1"), Qt::LeftButton);
        });
        QVERIFY(m_view->ExecuteCommand(32985));
        QCOMPARE(Protocol(10000001)->GetStep(1)->AtDay, 1);
        // Used up in order: Cancel keeps the view open with its changes, No lets it close and
        // brings back day 7.
        messages.answers = {platform::IDCANCEL, platform::IDNO};
        QVERIFY(!m_view->CanCloseView());
        QCOMPARE(messages.Texts().back(),
                 std::string(
                     "Synch: You have made changes to the design of this protocol but you have not saved the "
                     "changes.  Do you want to save the changes before closing this protocol?"));
        QVERIFY(m_view->CanCloseView());
        QCOMPARE(Protocol(10000001)->GetStep(1)->AtDay, 7);
    }

    // Stop asks about an incomplete enrolment and ends it today; the active-only list drops it. Delete
    // removes enrolments while their events stay, without a protocol.
    void stopAndDelete() {
        vttest::MessageRecorder messages;
        Open(10000001);
        QVERIFY(!Enabled(*m_view, 33014));
        Select({"Daisy"});
        QVERIFY(Enabled(*m_view, 33014));
        messages.answers = {platform::IDNO};
        QVERIFY(m_view->ExecuteCommand(33014));
        QCOMPARE(messages.Texts().back(),
                 std::string("This protocol is not yet complete.  Do you want to stop it anyway?"));
        // Answering No must leave the enrolment running, so its end date is still null.
        QCOMPARE(Read("SELECT EndDate FROM Protocol WHERE ProtocolID = 1"), (Rows{{"NULL"}}));
        messages.answers = {platform::IDYES};
        QVERIFY(m_view->ExecuteCommand(33014));
        QCOMPARE(Read("SELECT ProtocolID, EndDate FROM Protocol ORDER BY ProtocolID"),
                 (Rows{{"1", GetToday().ToDBString()}, {"2", "NULL"}, {"3", "NULL"}}));
        QCOMPARE(Row("Daisy"), -1);
        // The box alone does not reload the list; the stopped enrolment comes back with the
        // refresh command.
        m_view->GetRangeBar()->GetActiveOnly()->setChecked(false);
        QVERIFY(m_view->ExecuteCommand(32984));
        QVERIFY(Row("Daisy") >= 0);

        // One stopped and one running enrolment, so deletion is tried on both kinds.
        Select({"Daisy", "Clover"});
        messages.answers = {platform::IDYES};
        QVERIFY(m_view->ExecuteCommand(33015));
        QCOMPARE(messages.Texts().back(),
                 std::string("Are you sure you want to delete the selected protocol(s)?"));
        QCOMPARE(Read("SELECT ProtocolID FROM Protocol"), (Rows{{"3"}}));
        // The events of the deleted enrolments lose their reference but remain as records of the
        // animals; Bess's event keeps hers.
        QCOMPARE(Read("SELECT EventID, ProtocolID FROM Event ORDER BY EventID"),
                 (Rows{{"1", "NULL"}, {"2", "NULL"}, {"3", "NULL"}, {"4", "3"}}));
        QCOMPARE(List()->GetItemCount(), 1);
    }

    // The printout colours each step cell by its status; the export writes the list as shown.
    void printoutAndExport() {
        vttest::MessageRecorder messages;
        Open(10000001);
        List()->SortByColumn(0, false); // Bess, Clover, Daisy
        QVERIFY(m_view->ExecuteCommand(57607));
        QVERIFY(!m_page.empty());
        // Ties the text to its class. The date alone would not do: Clover has the same day twice,
        // once as an occurred No BST and once as an overdue heat.
        auto cell = [](const char* cls, const std::string& text) {
            return std::string("class=\"") + cls + "\">\n" + text + "</td>";
        };
        for (const std::string& expected :
             {cell("eventoccurred", "<nobr>" + Shown(-7) + "</nobr>"),
              cell("eventduenow", "<nobr>" + Shown(0) + "</nobr>"),
              cell("futureevent", "<nobr>" + Shown(7) + "</nobr>"),
              cell("eventoverdue", "<nobr>" + Shown(-2) + "</nobr>"), cell("tablecell", "&nbsp;"),
              std::string("3 Protocol Sequences Selected"), std::string("Since " + Shown(-365))})
            QVERIFY2(m_page.find(expected) != std::string::npos, expected.c_str());
        // C00000 is 192, 0, 0 in hexadecimal, the red that the list uses for an overdue step.
        QVERIFY(m_page.find(".eventoverdue\n{\n  color: #C00000;") != std::string::npos);

        const std::string csv = m_folder->Path("protocol.csv");
        CHerdWindowDocument::SetFileChooser([csv](const FileRequest&) { return csv; });
        QVERIFY(m_view->ExecuteCommand(32987));
        QCOMPARE(messages.Texts().back(), "Protocol list exported to " + csv);
        const auto rows = vttest::ParseCsv(ReadAll(csv));
        // The heading row and three enrolments, in the order the list was sorted above.
        QCOMPARE(rows.size(), size_t(4));
        QCOMPARE(rows[0], (std::vector<std::string>{"Barn Name/Number", "BST Injection", "No BST", "Heat"}));
        QCOMPARE(rows[1][0], std::string("Bess"));
    }

    // A click on an open step records it through the event dialog under the enrolment; after the
    // last step the view offers to stop the protocol. Occurred steps are no links.
    void recordProtocolStepByStep() {
        vttest::MessageRecorder messages;
        Open(10000001);
        QString offered;
        ClickCell(Row("Daisy"), 1); // occurred: nothing opens
        // Gives a dialog opened with a delay the time to appear; checking at once could pass too
        // early.
        QTest::qWait(50);
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        AddEventWhenShown(&offered);
        ClickCell(Row("Daisy"), 2);
        QCOMPARE(offered, QString("No BST"));
        QCOMPARE(
            Read("SELECT EventTypeID, EventDate, ProtocolID FROM Event WHERE AnimalID = 1 ORDER BY EventID"),
            (Rows{{"3000016", GetToday().AddDays(-7).ToDBString(), "1"},
                  {"3000017", GetToday().ToDBString(), "1"}}));
        // Lets the event loop run so that the list is refreshed before its row is read.
        QTest::qWait(50);
        QCOMPARE(RowTexts("Daisy")[2], QString::fromStdString(Shown(0)));
        // The cell showed today's date before as well, when the step was due, so only the colour
        // tells that it is now recorded.
        QCOMPARE(List()->GetSubItemColor(Row("Daisy"), 2), QColor(128, 128, 192));
        QVERIFY(List()->topLevelItem(Row("Daisy"))->isSelected());
        QVERIFY(messages.Texts().empty()); // a step remains: no question

        messages.answers = {platform::IDYES};
        AddEventWhenShown(&offered);
        ClickCell(Row("Daisy"), 3);
        QCOMPARE(offered, QString("Heat"));
        // The question may come after the click has returned, so this waits for it instead of
        // checking once.
        QTRY_COMPARE(messages.Texts().size(), size_t(1));
        QCOMPARE(messages.Texts().back(),
                 std::string(
                     "All events for this protocol have been recorded.  Do you want to stop the protocol?"));
        QCOMPARE(Read("SELECT EndDate FROM Protocol WHERE ProtocolID = 1"),
                 (Rows{{GetToday().ToDBString()}}));
        QCOMPARE(Read("SELECT COUNT(*) FROM Event WHERE ProtocolID = 1"), (Rows{{"3"}}));
        // With an end date the enrolment is no longer active, and the list shows active ones only
        // by default.
        QCOMPARE(Row("Daisy"), -1);
    }
};

// Supplies a main that creates the QApplication these widgets need. The moc file included after it
// is required because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(ProtocolViewTest)
#include "ProtocolViewTest.moc"
