// The events and reminders window driven as a user would: its range and type filter, removal,
// conversion of reminders, the printout and the comma-separated export, on a small fixture herd.
#include "animaldetails/ui/AnimalEventView.h"

#include "animaldetails/ui/AnimalDetailsEventsPage.h"
#include "document/VantoraDoc.h"
#include "model/Animal.h"

#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/VantoraApp.h"
#include "database/Globals.h"
#include "events/ui/AddEditEventDlg.h"
#include "model/Formatting.h"
#include "platform/core/Profile.h"
#include "support/ApplicationWindows.h"
#include "support/CsvReader.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/WizardDriver.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/VTStatic.h"

#include <QDateTimeEdit>
#include <QFile>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using platform::DateTime;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// The text goes into the SQL unquoted, so it must be a plain number like the 20240230000000 used
// below. Counting from today keeps the fixture inside or outside the view's date range whatever
// day the tests run.
std::string Day(int daysFromToday) {
    return GetToday().AddDays(daysFromToday).ToDBString();
}

// Ann: a heat 10 days ago (with its detection method), a breeding 3 days ago that created a pregnancy
// check reminder in 30 days, a heat reminder in 5 days and a row of an impossible date. Bea: a heat
// 800 days ago (outside the default range) and a check reminder in 40 days. Cy is a bull with notes
// that need quoting.
std::string HerdSql() {
    // Event 3 names event 2 as its parent, which ties the pregnancy check to the breeding for the
    // removal tests. Event 5 falls on 30 February and never appears in an expected list, though it
    // stays in the table. The EventArg row of event 3 is there to prove that a removed event takes
    // its arguments along.
    return "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, Birthday, DoNotBreed) VALUES "
           "(1, 'Ann', 4, 'F', 20200101000000, 0), (2, 'Bea', 4, 'F', 20200101000000, 0), "
           "(3, 'Cy <1>', 4, 'M', 20200101000000, 0);\n"
           "INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 86);\n"
           "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes, "
           "ParentEventID) VALUES "
           "(1, 1, " +
           Day(-10) + ", 0, 3000001, 'seen', NULL), (2, 1, " + Day(-3) + ", 0, 3000002, '', NULL), (3, 1, " +
           Day(30) + ", 1, 3000007, '', 2), (4, 1, " + Day(5) +
           ", 1, 3000001, '', NULL), (5, 1, 20240230000000, 1, 3000001, '', NULL), "
           "(6, 2, " +
           Day(-800) + ", 0, 3000001, '', NULL), (7, 2, " + Day(40) + ", 1, 3000007, '', NULL), (8, 3, " +
           Day(-1) +
           ", 0, 3000001, 'said \"hi\", left', NULL);\n"
           "INSERT INTO EventArg VALUES (1, 63, 'Mucous', 'Detection Method'), (3, 63, 'x', 'Detection "
           "Method');\n";
}

// Reads without text translation, so line endings reach the page searches and the CSV parser
// exactly as they were written.
std::string ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

} // namespace

// Qt Test calls init before and cleanup after every test slot, so each test starts with a newly
// opened fixture document and may change the database freely.
class AnimalEventViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Declared before m_doc, so the folder with the database outlives the document when members
    // are destroyed.
    std::unique_ptr<vttest::TempFolder> m_folder;
    // Path of the fixture database. Read uses it to query the stored rows directly, and one test
    // opens the same file again through the whole program.
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    // Owned here, while the document gets only the raw pointer. RemoveView therefore has to come
    // before each reset or replacement of the view.
    std::unique_ptr<CAnimalEventView> m_view;
    // Text of the last page handed to the page shower, copied because the temporary file is a
    // by-value parameter that ends with the call.
    std::string m_page;

    // Checks what was really stored, independently of the objects the document holds in memory.
    Rows Read(const std::string& sql) { return vttest::ReadRows(m_path, sql); }
    // Builds the view as the document would: attached and initialised first, then given its mode
    // and animals, with ShowList last because it depends on both. A test that opens a second view
    // must first call RemoveView, since the assignment destroys the previous one.
    void Open(bool events, std::vector<int> animals) {
        m_view = std::make_unique<CAnimalEventView>();
        m_doc->AddView(m_view.get());
        m_view->resize(900, 500);
        m_view->show();
        m_view->OnInitialUpdate();
        m_view->SetEventsMode(events);
        m_view->AddAnimals(animals);
        m_view->ShowList();
    }
    // Returns the cells from top to bottom, so one comparison against a string list checks row
    // count, content and sort order together.
    QStringList Column(int column) {
        QStringList texts;
        for (int row = 0; row < m_view->GetList()->GetItemCount(); ++row)
            texts << QString::fromStdString(m_view->GetList()->GetItemText(row, column));
        return texts;
    }
    // Finds rows by the event ID kept as item data, so tests don't depend on the sort order. IDs
    // that aren't listed are skipped silently.
    void SelectEvents(std::initializer_list<int> ids) {
        CVTListCtrl* list = m_view->GetList();
        // Each call replaces the selection: after {4, 7}, selecting {4} leaves only event 4.
        list->clearSelection();
        for (int row = 0; row < list->GetItemCount(); ++row)
            for (int id : ids)
                if (static_cast<int>(list->GetItemData(row)) == id)
                    list->topLevelItem(row)->setSelected(true);
    }
    QString Status() { return m_view->GetStatus()->text(); }

private slots:
    void initTestCase() {
        // As the program does at start.
        CVTListCtrl::SetDateReader(
            [](std::string_view text, platform::DateTime& date) { return ParseDisplayDate(text, date); });
    }
    void init() {
        m_doc = vttest::OpenFixtureHerd(m_settings.path(), m_folder, m_path, HerdSql());
        QVERIFY(m_doc);
        // Replaces the display of a page with a capture, so printing can be checked without
        // opening anything. Returning true reports the page as shown.
        CHerdWindowDocument::SetPageShower([this](platform::TemporaryFile page) {
            m_page = ReadAll(page.Path());
            return true;
        });
        // Prevents a page left from an earlier test from satisfying a search in this one.
        m_page.clear();
    }
    // Also runs after a failed check has left a test early, so it can't assume how far the test
    // got; m_view may be null here.
    void cleanup() {
        if (m_view)
            m_doc->RemoveView(m_view.get());
        // The view goes before the document it was attached to.
        m_view.reset();
        m_doc.reset();
        // Both hooks are static and hold lambdas that capture this object or a test's local
        // variables by reference, so they must not survive the test.
        CHerdWindowDocument::SetPageShower({});
        CHerdWindowDocument::SetFileChooser({});
    }

    // Events of the last two years, newest first; the range panel and the type filter only mark the
    // list stale until Refresh; an empty type filter lists nothing; the range is remembered.
    void eventsListRangeAndTypeFilter() {
        // Of five events for Ann and two for Bea, only 2 and 1 qualify: the others are reminders,
        // or lie 800 days back, beyond the 730-day default.
        Open(true, {1, 2});
        QCOMPARE(m_view->GetTitle(), std::string("Events - Ann, Bea"));
        QCOMPARE(Column(0), (QStringList{"Ann", "Ann"}));
        QCOMPARE(Column(2), (QStringList{"Breeding", "Heat"}));
        QCOMPARE(Column(4), (QStringList{"", "Detection Method: Mucous"}));
        QCOMPARE(Status(), QString("2 events found."));

        CEventDateRangeDlg* range = m_view->GetRangePanel();
        QCOMPARE(range->GetFrom()->GetDate(), GetToday().AddDays(-730));
        range->GetFrom()->GetPicker()->setDate(GetToday().AddDays(-900).ToQDateTime().date());
        QCOMPARE(Status(), QString("Press Refresh to update the list."));
        QCOMPARE(m_view->GetList()->GetItemCount(), 2);
        // To may not go before From.
        QCOMPARE(range->GetTo()->GetPicker()->minimumDate(), GetToday().AddDays(-900).ToQDateTime().date());
        // The range now reaches back 900 days, so Bea's heat of 800 days ago joins as the oldest
        // and last row.
        QVERIFY(m_view->ExecuteCommand(32902));
        QCOMPARE(Column(0), (QStringList{"Ann", "Ann", "Bea"}));

        // Unchecking every type in the pop-up.
        QTest::mouseClick(vttest::Child<QPushButton>(*range, "1079"), Qt::LeftButton);
        CEventFilterDlg* filter = range->GetFilter();
        QVERIFY(filter->isVisible());
        CMyCheckListBox* types = filter->GetList();
        // Guards the loop below, which would prove nothing on an empty or nearly empty list of
        // types.
        QVERIFY(types->count() > 10);
        for (int i = 0; i < types->count(); ++i)
            if (types->GetCheck(i)) {
                types->SetCheck(i, 0);
                // Emitted by hand so that listeners learn of the change as they would from a
                // user's click.
                emit types->checkChanged(i);
            }
        // Escape only closes the pop-up; the checks that follow show that the unchecked types stay
        // unchecked.
        QTest::keyClick(filter, Qt::Key_Escape);
        QVERIFY(!filter->isVisible());
        QVERIFY(m_view->GetFilter().EventTypeIDs.empty());
        QVERIFY(m_view->ExecuteCommand(32902));
        QCOMPARE(m_view->GetList()->GetItemCount(), 0);
        QCOMPARE(Status(), QString("0 events found."));

        // The view is destroyed before the profile is read, so the values below are what remains
        // after closing the window.
        m_doc->RemoveView(m_view.get());
        m_view.reset();
        QCOMPARE(platform::Profile::GetInt("EventView", "BeginDaysAgoEvent", 0), 900);
        // To is still today, hence 0 days ago. The fallback of 99 tells a stored 0 from a missing
        // entry.
        QCOMPARE(platform::Profile::GetInt("EventView", "EndDaysAgoEvent", 99), 0);
    }

    // Events recorded with a time of day are on their day: the default range and a chosen To day
    // count up to that day's last second.
    void toDayCountsUpToItsLastSecond() {
        const platform::DateTime today = GetToday();
        // At 18:00 this event lies after today's midnight, so a To limit compared as bare midnight
        // would drop it.
        const platform::DateTime evening(today.GetYear(), today.GetMonth(), today.GetDay(), 18, 0, 0);
        m_doc->GetHerd().GetDatabase()->ExecuteSQL(
            "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes) VALUES "
            "(20, 2, " +
            evening.ToDBString() + ", 0, 3000001, 'evening'), (21, 2, " + evening.AddDays(-5).ToDBString() +
            ", 0, 3000001, 'five days ago'), (22, 2, " + evening.AddDays(-4).ToDBString() +
            ", 0, 3000001, 'four days ago')");
        // The rows were inserted by SQL behind the animal object's back, so its events are reset
        // before the view asks for them.
        m_doc->GetHerd().GetObjectList().FindByID<CAnimal>(2)->ResetEvents();
        Open(true, {2});
        // Events 21 and 22 were inserted with the older one first, so this order can only come
        // from the dates, not from the IDs.
        QCOMPARE(Column(3), (QStringList{"evening", "four days ago", "five days ago"}));

        // With To five days back, the event at 18:00 on that day must stay, while the one four
        // days back must go.
        m_view->GetRangePanel()->GetTo()->GetPicker()->setDate(today.AddDays(-5).ToQDateTime().date());
        QVERIFY(m_view->ExecuteCommand(32902));
        QCOMPARE(Column(3), (QStringList{"five days ago"}));
    }

    // Reminders soonest first; removing the breeding takes its pending
    // reminder along; converting two reminders of different types is refused, one is converted.
    void remindersRemoveAndConvert() {
        vttest::MessageRecorder messages;
        Open(true, {1});
        SelectEvents({2});
        // Queued before the command, because the confirmation is asked while the command runs.
        messages.answers = {platform::IDYES};
        QVERIFY(m_view->ExecuteCommand(32820));
        QCOMPARE(messages.Texts().back(),
                 std::string("Are you sure you want to delete the selected event(s)?"));
        // Event 2 was selected, and its child 3 went with it. Ann's other reminders, 4 and 5, have
        // no parent and stay.
        QCOMPARE(Read("SELECT EventID FROM Event WHERE AnimalID = 1 ORDER BY EventID"),
                 (Rows{{"1"}, {"4"}, {"5"}}));
        QCOMPARE(Read("SELECT EventID FROM EventArg ORDER BY EventID"), (Rows{{"1"}}));
        QCOMPARE(Column(2), (QStringList{"Heat"}));
        // Open is about to destroy this view, so the document must let go of it first.
        m_doc->RemoveView(m_view.get());

        Open(false, {1, 2});
        QCOMPARE(m_view->GetTitle(), std::string("Reminders - Ann, Bea"));
        QCOMPARE(Column(0), (QStringList{"Ann", "Bea"})); // in 5 days, in 40 days
        // Event 4 has type 3000001 and event 7 has type 3000007, so the conversion stops with a
        // message. The command still returns true, as it was handled.
        SelectEvents({4, 7});
        QVERIFY(m_view->ExecuteCommand(32825));
        QCOMPARE(
            messages.Texts().back(),
            std::string("Not all reminders are of the same type.  In order to convert reminders to events, "
                        "they must all be of the same type."));
        SelectEvents({4});
        bool shown = false;
        // The handler has to be in place before the command opens the dialog. The flag proves that
        // the dialog appeared, rather than the conversion having happened without it.
        vttest::WhenShown<CAddEditEventDlg>([&](CAddEditEventDlg& dialog) {
            shown = true;
            QTest::mouseClick(vttest::Child<QAbstractButton>(dialog, "1"), Qt::LeftButton);
        });
        QVERIFY(m_view->ExecuteCommand(32825));
        QVERIFY(shown);
        // The reminder is converted in place: the row keeps ID 4 and its type, and only the future
        // flag drops to 0.
        QCOMPARE(Read("SELECT IsFutureEvent, EventTypeID FROM Event WHERE EventID = 4"),
                 (Rows{{"0", "3000001"}}));
        QCOMPARE(Column(0), (QStringList{"Bea"}));
    }

    // The printed list and the export: texts as shown, quoted, read back by a CSV reader; an existing
    // file is overwritten, appended to or left alone.
    void printoutAndExport() {
        Open(true, {3});
        QVERIFY(m_view->ExecuteCommand(57607));
        // Cy's name contains angle brackets and his note contains quotes, so these searches fail
        // if the page writes either without HTML escaping.
        QVERIFY(m_page.find("  <title>Events - Cy &lt;1&gt;</title>\n") != std::string::npos);
        QVERIFY(m_page.find("    <td>&nbsp;<font size=\"2\">said &quot;hi&quot;, left</font></td>\n") !=
                std::string::npos);
        QVERIFY(m_page.find("   <td>&nbsp;<font size=\"2\"><b>Barn Name/Number</b></font></td>\n") !=
                std::string::npos);

        vttest::MessageRecorder messages;
        const std::string csv = m_folder->Path("events.csv");
        // Answers only requests for a csv file, so an export asking for another suffix would not
        // receive this path.
        CHerdWindowDocument::SetFileChooser([&](const FileRequest& request) {
            if (request.defaultSuffix != "csv")
                return std::string();
            return csv;
        });
        QVERIFY(m_view->ExecuteCommand(33037));
        QCOMPARE(messages.Texts().back(), "Event data exported to " + csv);
        // One heading row and Cy's single event make two rows.
        const Rows once = vttest::ParseCsv(ReadAll(csv));
        QCOMPARE(once.size(), size_t(2));
        QCOMPARE(once[0],
                 (std::vector<std::string>{"Barn Name/Number", "Date", "Event", "Notes", "Event Info"}));
        QCOMPARE(once[1][0], std::string("Cy <1>"));
        QCOMPARE(once[1][3], std::string("said \"hi\", left"));

        // No means append: 2 rows become 4. As Cy has only one event, the heading row must be
        // written again too.
        messages.answers = {platform::IDNO};
        QVERIFY(m_view->ExecuteCommand(33037));
        QCOMPARE(vttest::ParseCsv(ReadAll(csv)).size(), size_t(4));
        // Cancel leaves the file alone, so the count stays at 4.
        messages.answers = {platform::IDCANCEL};
        QVERIFY(m_view->ExecuteCommand(33037));
        QCOMPARE(vttest::ParseCsv(ReadAll(csv)).size(), size_t(4));
        // Yes overwrites, so the file must again equal the first export, row for row.
        messages.answers = {platform::IDYES};
        QVERIFY(m_view->ExecuteCommand(33037));
        QCOMPARE(vttest::ParseCsv(ReadAll(csv)), once);
    }

    // In the program: the herd's reminders at opening when the option asks for them, and the
    // explorer's Show Events and the details window's Show Reminders open windows of their own.
    void openedInTheProgram() {
        vttest::MessageRecorder messages;
        vttest::StartWithoutWelcome(m_settings.path() + "/app");
        // Written before the herd is opened, since the option takes effect at opening.
        platform::Profile::WriteInt("Settings", "ShowRemindersOnOpen", 1);
        auto app = vttest::StartProgram();
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        // Collects the views afresh on each call, because every step below adds a window. Using
        // back() for the newest one relies on views being listed in the order they were added.
        auto eventViews = [herd] {
            std::vector<CAnimalEventView*> views;
            for (platform::View* view : herd->GetViews())
                if (auto* events = dynamic_cast<CAnimalEventView*>(view))
                    views.push_back(events);
            return views;
        };
        // Retries while events are processed, because the reminders window need not exist yet when
        // OpenDocumentFile returns. The later windows are checked at once.
        QTRY_COMPARE(eventViews().size(), size_t(1));
        CAnimalEventView* all = eventViews().front();
        QCOMPARE(all->GetParentFrame()->windowTitle(), QString("Reminders - All Animals"));
        QCOMPARE(all->GetList()->GetItemCount(), 3); // Ann's two, Bea's one

        CExplorerView* explorer = vttest::FindView<CExplorerView>(*herd);
        // Group 58 holds both Ann and Bea, so the loop below has to pick out Bea alone. It sets
        // the state of every row, which also clears any earlier selection.
        QVERIFY(explorer && explorer->SelectGroup(58));
        CVTListCtrl* list = explorer->GetList();
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->topLevelItem(row)->setSelected(list->GetItemText(row, 0) == "Bea");
        QVERIFY(explorer->ExecuteCommand(32802));
        QCOMPARE(eventViews().size(), size_t(2));
        QCOMPARE(eventViews().back()->GetTitle(), std::string("Events - Bea"));

        QVERIFY(herd->GetHerd().OpenAnimalDetails(1, nullptr));
        CAnimalDetailsView* details = vttest::FindView<CAnimalDetailsView>(*herd);
        QVERIFY(details && details->ExecuteCommand(32867));
        QCOMPARE(eventViews().size(), size_t(3));
        QCOMPARE(eventViews().back()->GetTitle(), std::string("Reminders - Ann"));
        QVERIFY(!eventViews().back()->IsEventsMode());
        app->ExitInstance();
    }

    // The details window's Events and Reminders pages: days ago, days to go or "***", the printout
    // without the blank column, and Remove taking the pending reminder along.
    void detailsPages() {
        vttest::MessageRecorder messages;
        // A reminder two days overdue and still marked as future, to bring out the "***" case.
        m_doc->GetHerd().GetDatabase()->ExecuteSQL(
            "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, "
            "EventTypeID) VALUES (9, 1, " +
            Day(-2) + ", 1, 3000001)");
        m_doc->GetHerd().GetObjectList().FindByID<CAnimal>(1)->ResetEvents();
        platform::Profile::WriteInt("Settings", "IncludeExtraBlankColumn", 0);
        CAnimalDetailsView view;
        // The view lives on the stack, so it's taken out of the document again at the end of the
        // test.
        m_doc->AddView(&view);
        view.resize(900, 600);
        view.show();
        view.OnInitialUpdate();
        QVERIFY(view.ShowAnimal(1));
        auto* events = view.findChild<CAnimalDetailsEventsPage*>("EventsPage");
        auto* reminders = view.findChild<CAnimalDetailsEventsPage*>("RemindersPage");
        QVERIFY(events && reminders);
        view.GetSheet()->setCurrentWidget(reminders);
        QVERIFY(reminders->IsInitialized());
        auto column = [](CVTListCtrl* list, int c) {
            QStringList texts;
            for (int row = 0; row < list->GetItemCount(); ++row)
                texts << QString::fromStdString(list->GetItemText(row, c));
            return texts;
        };
        QCOMPARE(QString::fromStdString(reminders->GetList()->GetColumnHeading(1)), QString("Days from Now"));
        // Due in -2, 5 and 30 days: the overdue one shows stars instead of a negative number, and
        // still sorts first.
        QCOMPARE(column(reminders->GetList(), 1), (QStringList{"***", "5", "30"}));
        QVERIFY(reminders->GetList()->GetItemCount() == 3);

        QTest::mouseClick(vttest::Child<QPushButton>(*reminders, "1557"), Qt::LeftButton);
        QVERIFY(m_page.find("  <title>Reminders for Ann</title>\n") != std::string::npos);
        // The blank column was switched off in the settings above, so its width must not occur in
        // the page.
        QVERIFY(m_page.find("width=\"25%\"") == std::string::npos);

        view.GetSheet()->setCurrentWidget(events);
        QCOMPARE(column(events->GetList(), 1), (QStringList{"3", "10"}));
        QCOMPARE(column(events->GetList(), 2), (QStringList{"Breeding", "Heat"}));
        events->GetList()->topLevelItem(0)->setSelected(true);
        QVERIFY(vttest::Child<QPushButton>(*events, "1176")->isEnabled());
        messages.answers = {platform::IDYES};
        QTest::mouseClick(vttest::Child<QPushButton>(*events, "1505"), Qt::LeftButton);
        // Removing the breeding, event 2, takes reminder 3 along. The overdue reminder 9 has no
        // parent and stays.
        QCOMPARE(Read("SELECT EventID FROM Event WHERE AnimalID = 1 ORDER BY EventID"),
                 (Rows{{"1"}, {"4"}, {"5"}, {"9"}}));
        QCOMPARE(column(events->GetList(), 2), (QStringList{"Heat"}));
        // The removal was made on the Events page, yet the Reminders page must drop its 30-day row
        // as well.
        QCOMPARE(column(reminders->GetList(), 1), (QStringList{"***", "5"}));
        m_doc->RemoveView(&view);
    }
};

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(AnimalEventViewTest)
#include "AnimalEventViewTest.moc"
