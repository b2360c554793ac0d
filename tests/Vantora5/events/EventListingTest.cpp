/*
 * Checks the event list on a herd file of two cows: which events a filter of dates, mode and types
 * lets through, what a removal takes with it, the day column and the printed page. The fixture
 * writes a new file for every test and opens a document on it, so each test may change rows and
 * types freely. Most tests act through the document and then read the file separately, which shows
 * what was really stored, while the printed page needs only its own temporary file.
 */
#include "events/EventListing.h"

#include "database/VTDBException.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/VTEvent.h"
#include "reports/VTWebPage.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using platform::DateTime;
using Rows = std::vector<std::vector<std::string>>;

// Ann: a heat on 1 Mar (with an argument), a breeding on 10 Mar 13:00 that created two reminders
// (one pending with an argument, one already settled), a row with an impossible date, a reminder
// on 1 Apr. Bea: a heat on 1 Mar.
const char* const kHerdSql = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, Birthday, DoNotBreed) VALUES
        (1, 'Ann', 4, 'F', 20200101000000, 0), (2, 'Bea', 4, 'F', 20200101000000, 0);
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, ParentEventID) VALUES
        (1, 1, 20240301000000, 0, 3000001, NULL), (2, 1, 20240310130000, 0, 3000002, NULL),
        (3, 1, 20240331000000, 1, 3000007, 2), (4, 1, 20240320000000, 0, 3000007, 2),
        (5, 1, 20240230000000, 0, 3000001, NULL), (6, 1, 20240401000000, 1, 3000001, NULL),
        (7, 2, 20240301000000, 0, 3000001, NULL);
    INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue) VALUES
        (1, 63, 'Mucous'), (2, 1, 'Atlas'), (3, 63, 'x'), (7, 63, 'Standing');
)sql";

class EventListing : public ::testing::Test {
protected:
    // The file has to be written before the document is constructed on its path, and the event
    // types and animals are loaded before a test starts, because the listing finds its animals in
    // the document's object list.
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", kHerdSql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        doc->LoadAnimals();
    }
    // Keeps the order in which the events were collected, so the expected lists check order too.
    // With the default animals, Ann's events come before Bea's: event 7 stands last although its
    // date is that of event 1.
    std::vector<int> Listed(const CEventListFilter& filter, std::vector<int> animals = {1, 2}) {
        std::vector<int> ids;
        for (const CVTEvent* e : CollectListedEvents(*doc, animals, filter))
            ids.push_back(e->EventID);
        return ids;
    }
    Rows Read(const std::string& sql) { return vttest::ReadRows(path, sql); }

    // The members are destroyed in reverse order, so the document goes before the folder that
    // holds its file.
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
};

TEST_F(EventListing, FiltersByRangeModeAndType) {
    // These three types cover every seeded event, so in the cases that use them only the dates and
    // the reminder mode decide what is listed.
    const std::vector<int> heatAndBreeding{3000001, 3000002, 3000007};
    struct Case {
        const char* what;
        DateTime begin, end;
        // Selects one kind or the other, not both: true lists pending reminders alone (3 and 6),
        // false lists recorded events alone. Event 4 has a parent but is settled, so it counts as
        // recorded.
        bool reminders;
        std::vector<int> types;
        std::vector<int> ids;
    };
    const Case cases[] = {
        // Both bounds count as whole days; the impossible date is never left out by the range.
        {"bounds inclusive",
         DateTime(2024, 3, 1),
         DateTime(2024, 3, 10, 13),
         false,
         heatAndBreeding,
         {1, 2, 7}},
        {"the last day up to its last second",
         DateTime(2024, 3, 1),
         DateTime(2024, 3, 10),
         false,
         heatAndBreeding,
         {1, 2, 7}},
        {"the day before the time of day",
         DateTime(2024, 3, 1),
         DateTime(2024, 3, 9),
         false,
         heatAndBreeding,
         {1, 7}},
        {"the first day from its first second",
         DateTime(2024, 3, 10, 13),
         DateTime(2024, 12, 31),
         false,
         heatAndBreeding,
         {2, 4}},
        {"begin after", DateTime(2024, 3, 2), DateTime(2024, 12, 31), false, heatAndBreeding, {2, 4}},
        {"no bounds", DateTime(), DateTime::Invalid(), false, heatAndBreeding, {1, 2, 4, 7}},
        {"reminders", DateTime(2024, 1, 1), DateTime(2024, 12, 31), true, heatAndBreeding, {3, 6}},
        {"one type", DateTime(2024, 1, 1), DateTime(2024, 12, 31), false, {3000001}, {1, 7}},
        {"no type", DateTime(2024, 1, 1), DateTime(2024, 12, 31), false, {}, {}},
    };
    for (const Case& c : cases) {
        CEventListFilter filter{c.begin, c.end, c.reminders, c.types};
        EXPECT_EQ(Listed(filter), c.ids) << c.what;
    }
    // Animals in the order given; an identifier that names no animal is passed over.
    CEventListFilter all{DateTime(), DateTime(), false, {3000001}};
    // Event 7 is Bea's and comes first because she is named first; 99 adds nothing and does not
    // stop the collection.
    EXPECT_EQ(Listed(all, {2, 99, 1}), (std::vector<int>{7, 1}));

    // A row of an impossible date is not loaded at all; an event without a valid date is never left
    // out by the range.
    CVTEvent undated(doc.get(), 1, 50);
    // The type must be one the filter asks for, otherwise the event would be dropped for its type
    // and the check would say nothing about its date.
    undated.EventTypeID = 3000001;
    // Both forms of a missing date are tried, the invalid one and the default one, as the case
    // without bounds also uses both.
    for (const DateTime& date : {DateTime::Invalid(), DateTime()}) {
        undated.EventDate = date;
        EXPECT_TRUE(
            EventPassesFilter(undated, {DateTime(2024, 3, 1), DateTime(2024, 3, 2), false, {3000001}}));
    }
}

TEST_F(EventListing, RemovesEventsWithTheirPendingReminders) {
    // Ann's events are loaded first so that the last check of this test means something: the
    // removal has to drop the list held in memory.
    doc->GetObjectList().FindByID<CAnimal>(1)->LoadEvents();
    DeleteEventsWithReminders(*doc, {2, 7, 99});
    // The breeding, its pending reminder and their arguments are gone; the settled one stays.
    EXPECT_EQ(Read("SELECT EventID FROM Event ORDER BY EventID"), (Rows{{"1"}, {"4"}, {"5"}, {"6"}}));
    // Events 2, 3 and 7 each had an argument, and only that of event 1 is left. Event 3 was not
    // named in the call; it went as the pending child of event 2.
    EXPECT_EQ(Read("SELECT EventID FROM EventArg ORDER BY EventID"), (Rows{{"1"}}));
    EXPECT_FALSE(doc->GetObjectList().FindByID<CAnimal>(1)->AreEventsLoaded());
}

TEST_F(EventListing, FailedRemovalDeletesNothing) {
    // A trigger refuses the deletion of the last reminder: the deletions before it are undone.
    doc->GetDatabase()->ExecuteSQL("CREATE TRIGGER keep BEFORE DELETE ON Event WHEN OLD.EventID = 3 "
                                   "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    // Reads the identifiers of both tables as one list. UNION ALL keeps duplicates, so an argument
    // row that vanished while its event stayed would still show.
    const Rows before = Read("SELECT EventID FROM Event UNION ALL SELECT EventID FROM EventArg");
    // Event 7 is named first so that there is a deletion to undo; the trigger then refuses event
    // 3, which is reached only through its parent, event 2.
    EXPECT_THROW(DeleteEventsWithReminders(*doc, {7, 2}), CVTDBException);
    EXPECT_EQ(Read("SELECT EventID FROM Event UNION ALL SELECT EventID FROM EventArg"), before);
}

TEST_F(EventListing, ReservedEventAndDayColumn) {
    // Gives Bea's heat a reserved type directly in the file. An ordinary event and an unknown
    // identifier both answer false, so a caller cannot tell those two apart.
    doc->GetDatabase()->ExecuteSQL("UPDATE Event SET EventTypeID = 3000013 WHERE EventID = 7");
    EXPECT_TRUE(IsReservedEvent(*doc, 7));
    EXPECT_FALSE(IsReservedEvent(*doc, 1));
    EXPECT_FALSE(IsReservedEvent(*doc, 99));

    const DateTime today(2024, 6, 10);
    // Counts whole days passed: from 13:00 on 1 June to midnight on 10 June is 8 days and 11
    // hours, which gives 8 and not 9.
    EXPECT_EQ(DayColumnText(DateTime(2024, 6, 1, 13), today, false), "8");
    EXPECT_EQ(DayColumnText(DateTime(2024, 6, 12), today, false), "-2");
    // For reminders the sign turns round and the days still to go are counted, so 12 June gives 2
    // where the event mode gives -2.
    EXPECT_EQ(DayColumnText(DateTime(2024, 6, 12), today, true), "2");
    // Less than one whole day ahead counts as due and shows the stars, as does the reminder nine
    // days past in the next check.
    EXPECT_EQ(DayColumnText(DateTime(2024, 6, 10, 18), today, true), "***");
    EXPECT_EQ(DayColumnText(DateTime(2024, 6, 1), today, true), "***");
}

TEST_F(EventListing, PrintedPage) {
    CEventListPrintout printout;
    printout.Title = "Reminders for Tom & \"Jerry\"";
    // The header is markup already and goes into the page as it is, whereas the title and the
    // cells are escaped.
    printout.ReportHeader = "<p>Herd</p>\n";
    printout.Today = "6/10/2024";
    printout.Headings = {"Date", "Event"};
    printout.Rows = {{"6/1/2024", "<b>Heat"}};
    // One flag drives both options. True gives the border, the padding and a blank cell at the end
    // of the heading row and of every data row; false gives none of them.
    for (bool blank : {true, false}) {
        printout.GridLines = blank;
        printout.ExtraBlankColumn = blank;
        CVTWebPage page;
        ASSERT_TRUE(page.OpenTemporary("Events"));
        WriteEventListPage(page, printout);
        // The page is closed before it is read back, so that everything written has reached the
        // file.
        page.Close();
        std::ifstream in(page.GetFilePath());
        std::stringstream text;
        text << in.rdbuf();
        const std::string table = blank ? "  <table border=\"1\" cellpadding=\"1\" cellspacing=\"0\" "
                                          "width=\"100%\" bordercolor=\"gray\">\n"
                                        : "  <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
                                          "width=\"100%\" bordercolor=\"gray\">\n";
        const std::string cell = blank ? "    <td width=\"25%\">&nbsp;</td>\n" : "";
        // The whole page is compared as one string, so a change of a space or a line break in the
        // writer fails here as well.
        EXPECT_EQ(text.str(), "<html>\n<head>\n  <meta charset=\"utf-8\">\n"
                              "  <title>Reminders for Tom &amp; &quot;Jerry&quot;</title>\n"
                              " </head>\n <body bgcolor=\"#FFFFFF\" text=\"#000000\">\n<p>Herd</p>\n"
                              "  <h3 align=\"center\"><b>Reminders for Tom &amp; &quot;Jerry&quot;</b></h3>\n"
                              "  <center><font size=\"2\">6/10/2024</font></center><br>\n" +
                                  table +
                                  "   <tr>\n"
                                  "   <td>&nbsp;<font size=\"2\"><b>Date</b></font></td>\n"
                                  "   <td>&nbsp;<font size=\"2\"><b>Event</b></font></td>\n" +
                                  cell +
                                  "   </tr>\n   <tr>\n"
                                  "    <td>&nbsp;<font size=\"2\">6/1/2024</font></td>\n"
                                  "    <td>&nbsp;<font size=\"2\">&lt;b&gt;Heat</font></td>\n" +
                                  cell + "   </tr>\n  </table>\n </body>\n</html>\n");
    }
}

} // namespace
