// The printed details of one animal. Many values of the report belong to other property families;
// the record's own values come from its row, the others are seeded with CachePropertyValue; the
// tests check the report's structure, its switches and
// that every herd text shows as text.
#include "database/Globals.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "platform/core/Profile.h"
#include "reports/VTWebPage.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using platform::DateTime;

namespace {

// The position in this array ties a switch to its mark in kPartMarks; a new part has to be added
// to both at the same place, or the switch test compares the wrong pairs.
const char* const kSettings[] = {
    "IncludeAnimalDetailBasicData",        "IncludeAnimalDetailLactationSummary",
    "IncludeAnimalDetailLactationDetails", "IncludeAnimalDetailLifetimeLactation",
    "IncludeAnimalDetailGrowthSummary",    "IncludeAnimalDetailHistory",
    "IncludeAnimalDetailReminders",        "IncludeAnimalDetailPictures"};
// What each part begins with on the page, in the order of the settings.
const char* const kPartMarks[] = {"<u>Basic Data</u>",
                                  "<u>Current Reproduction and Lactation Summary</u>",
                                  "<u>Current Lactation Details</u>",
                                  "<u>Lifetime Lactation Summary</u>",
                                  "<u>Growth Summary</u>",
                                  "<u>History</u>",
                                  "<u>Reminders</u>",
                                  "<img "};

const char* const kBarnName = "<b>Daisy</b> & \"Co\"";

// Holds one herd file with a single animal whose texts contain markup. A test changes a switch, a
// seeded value or the row, writes the report to a file through Report, and searches the resulting
// HTML. The comparisons are exact, so a change in the markup of the page shows up here even when
// the values are right.
class AnimalDetailsReport : public ::testing::Test {
protected:
    // The order matters: the profile folder first, since the switches are read from it, then the
    // file, the document, the event types, the animals, and last the seeded values, which need the
    // loaded animal.
    void SetUp() override {
        // An empty profile leaves the switches at their defaults, under which all eight parts are
        // shown.
        platform::Profile::SetFolderForTesting(folder.Path("profile"));
        // The dates and amounts are chosen so that results can be worked out by hand: a calving on
        // Feb 1, 2024, and test days on Mar 1, Apr 1 and May 1. The Lactation rows give milk, fat,
        // protein and SCC after the two NULLs, for instance 80, 3.2, 2.6 and 150. Event 3 is
        // marked as future although its date has passed.
        path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO Animal (AnimalID, BarnName, Birthday, BreedID, Sex, DoNotBreed, PreviousLactations, BirthWeight,
                Tag, LeftTatoo, RightTatoo, Color, Markings, PictureFileName, HowAcquired, DateAcquired)
                VALUES (1, '<b>Daisy</b> & "Co"', 20200101000000, 4, 'F', 1, 1, 90, 'T-17', 'L1', 'R<2>',
                    'Black & white', 'star', '/home/farm/pictures/daisy 1.jpg', 1, 20210105000000);
            INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES (1, 20200131000000, 150, NULL, 3.25);
            INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes)
                VALUES (1, 1, 20240201000000, 0, 3000006, '<i>easy</i>');
            INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID)
                VALUES (2, 1, 20240420000000, 0, 3000002);
            INSERT INTO EventArg VALUES (2, 1, '<script>alert(1)</script>', 'Sire Barn Name');
            INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID)
                VALUES (3, 1, 20240510000000, 1, 3000001);
            INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (1, 20240301000000, 0, 0);
            INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (2, 20240401000000, 0, 0);
            INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (3, 20240501000000, 0, 0);
            INSERT INTO Lactation VALUES (1, 1, NULL, NULL, 80, 3.2, 2.6, 150, NULL);
            INSERT INTO Lactation VALUES (1, 2, NULL, NULL, 0, 0, 0, 0, NULL);
            INSERT INTO Lactation VALUES (1, 3, NULL, NULL, 70, NULL, 2.1, 0, NULL);
        )sql");
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        doc->LoadAnimals();
        // Lactation 2 agrees with the row, which has one previous lactation and one calving in the
        // herd file. "zzz" and "yyy" are markers for a missing value, and the report must not
        // print them as they stand.
        Seed({{"Lactation", "2"},
              {"Date Left Herd", "zzz"},
              {"Avg Daily Gain", "yyy"},
              {"Lifetime Milk", "23456.7"},
              {"Lifetime Fat", "yyy"},
              {"Lifetime Protein", "700.0"}});
    }
    // The result of FindByID is dereferenced unchecked, so animal 1 must have been loaded before
    // this is called.
    CAnimal& Cow() { return *doc->GetObjectList().FindByID<CAnimal>(1); }
    // The values other families would give, as of today (the report's date).
    void Seed(std::initializer_list<std::pair<const char*, const char*>> values) {
        // The date is set before the values are stored, so that they hold for the day on which the
        // report is made. A later call replaces the names it lists and leaves the other seeded
        // values in place.
        Cow().SetAsOfDate(GetToday());
        for (const auto& [name, value] : values)
            Cow().CachePropertyValue(name, value);
    }
    // Tests that change one switch call this first, so that the others have a known state.
    void SetAll(int value) {
        for (const char* s : kSettings)
            platform::Profile::WriteInt("Settings", s, value);
    }
    // Writes the report to a file and returns its bytes. Repeated calls in a test use the same
    // file name, so the text returned belongs to the latest report. The outcome of the write is
    // handed out through the pointer if there is one.
    std::string Report(bool* result = nullptr) {
        const std::string file = folder.Path("details.htm");
        {
            CVTWebPage page;
            EXPECT_TRUE(page.Open(file));
            const bool ok = Cow().WriteDetailsReport(page);
            if (result)
                *result = ok;
            // The page has to be closed before the file is read, so that all of its output is
            // there.
            page.Close();
        }
        // Binary mode keeps the line ends as written; the expected texts contain plain \n.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
};

// The text of the page from `from` up to the next part heading (or the end).
std::string Part(const std::string& page, const std::string& from) {
    // The marks passed in start at "<u>", which stands after the "<h3" of the same heading. The
    // next "<h3" found is therefore that of the following part.
    const size_t begin = page.find(from);
    // A missing heading gives an empty text. Searches that expect a match then fail, but those
    // that expect none would succeed, so a test should also look for something that is present.
    if (begin == std::string::npos)
        return {};
    const size_t end = page.find("<h3", begin + 1);
    return page.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

} // namespace

TEST_F(AnimalDetailsReport, PartsAppearInOrderAndBarnNameMarkupShowsAsText) {
    bool ok = false;
    const std::string page = Report(&ok);
    EXPECT_TRUE(ok);
    // rfind with position 0 can match at the very start alone, so this asks whether the page
    // begins with the text, without searching the rest.
    EXPECT_EQ(
        page.rfind("<p  align=\"center\">\n"
                   "<font size=\"6\"><b>Details for &lt;b&gt;Daisy&lt;/b&gt; &amp; &quot;Co&quot;</b></font>"
                   "   </p>\n"
                   "<p  align=\"center\">\n"
                   "<b>*** DO NOT BREED ***</b>   </p>\n"
                   "<h3 align=\"left\">\n<u>Basic Data</u>",
                   0),
        0u)
        << page;
    // Each mark has to lie further on than the one before it, which proves the order as well as
    // the presence.
    size_t previous = 0;
    for (const char* mark : kPartMarks) {
        const size_t at = page.find(mark);
        // An ASSERT and not an EXPECT: npos is the largest size_t, so it would pass the comparison
        // as a position and then spoil the ones that follow.
        ASSERT_NE(at, std::string::npos) << mark;
        EXPECT_GT(at, previous) << mark;
        previous = at;
    }
    // No herd text became markup anywhere on the page.
    for (const char* raw : {"<b>Daisy", "<i>easy", "<script", "R<2>"})
        EXPECT_EQ(page.find(raw), std::string::npos) << raw;
}

// Eight reports with eight marks checked in each. With off = 2, for example, the current lactation
// details must be missing and the other seven parts present, so a switch that also hid a neighbour
// would be noticed.
TEST_F(AnimalDetailsReport, EachSwitchHidesItsPart) {
    for (size_t off = 0; off < std::size(kSettings); ++off) {
        // Also turns the switch from the previous round on again.
        SetAll(1);
        platform::Profile::WriteInt("Settings", kSettings[off], 0);
        const std::string page = Report();
        for (size_t i = 0; i < std::size(kPartMarks); ++i)
            EXPECT_EQ(page.find(kPartMarks[i]) != std::string::npos, i != off)
                << kPartMarks[i] << " with " << kSettings[off] << " off";
    }
    // Any value other than 0 shows the part.
    SetAll(7);
    const std::string page = Report();
    for (const char* mark : kPartMarks)
        EXPECT_NE(page.find(mark), std::string::npos) << mark;
}

TEST_F(AnimalDetailsReport, WithEverythingOffOnlyTitleAndBanner) {
    SetAll(0);
    // The whole page is compared, so an empty heading or table left behind by a hidden part would
    // fail.
    EXPECT_EQ(Report(),
              "<p  align=\"center\">\n"
              "<font size=\"6\"><b>Details for &lt;b&gt;Daisy&lt;/b&gt; &amp; &quot;Co&quot;</b></font>"
              "   </p>\n"
              "<p  align=\"center\">\n"
              "<b>*** DO NOT BREED ***</b>   </p>\n");
    // The seeded value takes precedence over the 1 in the row, and the banner disappears while the
    // title stays.
    Seed({{"Do Not Breed", "No"}});
    EXPECT_EQ(Report(),
              "<p  align=\"center\">\n"
              "<font size=\"6\"><b>Details for &lt;b&gt;Daisy&lt;/b&gt; &amp; &quot;Co&quot;</b></font>"
              "   </p>\n");
}

TEST_F(AnimalDetailsReport, BasicDataLabelsAndValues) {
    // The search is limited to this part because the barn name also stands in the title of the
    // page.
    const std::string basic = Part(Report(), "<u>Basic Data</u>");
    // A pair: the bold label cell with ": ", the value after a non-breaking space; no-value markers
    // show as nothing.
    EXPECT_NE(basic.find("<tr>\n"
                         "<td align=\"right\" valign=\"top\" width=\"25%\" colspan=\"1\" rowspan=\"1\">\n"
                         "<b>Barn Name/Number: </b></td>\n"
                         "<td align=\"left\" valign=\"top\" width=\"25%\" colspan=\"1\" rowspan=\"1\">\n"
                         "&nbsp;&lt;b&gt;Daisy&lt;/b&gt; &amp; &quot;Co&quot;</td>\n"
                         "<td align=\"right\" valign=\"top\" width=\"25%\" colspan=\"1\" rowspan=\"1\">\n"
                         "<b>Tag: </b></td>\n"
                         "<td align=\"left\" valign=\"top\" width=\"25%\" colspan=\"1\" rowspan=\"1\">\n"
                         "&nbsp;T-17</td>\n"
                         "</tr>\n"),
              std::string::npos)
        << basic;
    // The row sets no such number, so the value cell keeps its non-breaking space and nothing
    // else; the marker for a missing value must not show.
    EXPECT_NE(basic.find("<b>Computer/DHIA Nbr: </b></td>\n"
                         "<td align=\"left\" valign=\"top\" width=\"25%\" colspan=\"1\" rowspan=\"1\">\n"
                         "&nbsp;</td>"),
              std::string::npos);
    // Two columns are joined into one cell, and the right one is escaped: 'R<2>' becomes
    // R&lt;2&gt;.
    EXPECT_NE(basic.find("<b>Brand/Tatoo Info: </b></td>\n"
                         "<td align=\"left\" valign=\"top\" width=\"25%\" colspan=\"1\" rowspan=\"1\">\n"
                         "&nbsp;Left: L1, Right: R&lt;2&gt;</td>"),
              std::string::npos);
    EXPECT_NE(basic.find("&nbsp;Black &amp; white</td>"), std::string::npos);
    // The last row holds one pair; then the table and its centred block close.
    EXPECT_NE(basic.find("<b>Distinguishing Marks: </b></td>\n"
                         "<td align=\"left\" valign=\"top\" width=\"25%\" colspan=\"1\" rowspan=\"1\">\n"
                         "&nbsp;star</td>\n"
                         "</tr>\n"
                         "</table>\n"
                         "</center></div>\n"),
              std::string::npos);
}

TEST_F(AnimalDetailsReport, EnteredAndLeftWithTheirReasons) {
    // The first three fields are put into the UPDATE as text, which is how the date can also be
    // NULL. The notes are placed between quotes there, so they must not contain an apostrophe. The
    // last field is the piece of HTML expected for that row.
    struct Case {
        const char* leftDate;
        const char* reason;
        const char* notes;
        const char* shown;
    };
    // The exit as the record holds it: date, reason code (5 Died, 6 Sold at Auction, -1 none), notes.
    const Case cases[] = {
        {"20240303000000", "5", "broken leg", "&nbsp;Mar 3, 2024 (Died - broken leg)</td>"},
        {"20240303000000", "-1", "broken leg", "&nbsp;Mar 3, 2024 (broken leg)</td>"},
        {"20240303000000", "6", "", "&nbsp;Mar 3, 2024 (Sold at Auction)</td>"},
        {"20240303000000", "-1", "", "&nbsp;Mar 3, 2024</td>"},
        {"NULL", "5", "notes",
         "<b>Left Herd On: </b></td>\n"
         "<td align=\"left\" valign=\"top\" width=\"25%\" colspan=\"1\" rowspan=\"1\">\n"
         "&nbsp;</td>"},
    };
    // The cases cover how the brackets are filled: reason and notes joined by a dash, one of them
    // alone, or no brackets at all. Without an exit date the cell stays empty even when a reason
    // and notes are stored.
    for (const Case& c : cases) {
        doc->GetDatabase()->ExecuteSQL(std::string("UPDATE Animal SET ExitDate = ") + c.leftDate +
                                       ", ExitReason = " + c.reason + ", ExitNotes = '" + c.notes +
                                       "' WHERE AnimalID = 1");
        // The UPDATE goes to the database past the animal object, so its cached values have to be
        // dropped. This also removes the "zzz" seeded for the date left, which would otherwise
        // hide the date just written.
        Cow().ClearPropertyCache();
        // Clearing the cache took the seeded lactation number with it, so it is given again.
        Seed({{"Lactation", "2"}});
        const std::string basic = Part(Report(), "<u>Basic Data</u>");
        EXPECT_NE(basic.find("<b>Entered Herd On: </b></td>\n"
                             "<td align=\"left\" valign=\"top\" width=\"25%\" colspan=\"1\" rowspan=\"1\">\n"
                             "&nbsp;Jan 5, 2021 (Purchased)</td>"),
                  std::string::npos);
        EXPECT_NE(basic.find(c.shown), std::string::npos) << c.shown << "\n" << basic;
    }
}

TEST_F(AnimalDetailsReport, TestDaysOfTheCurrentLactation) {
    const std::string details = Part(Report(), "<u>Current Lactation Details</u>");
    // Builds a table cell exactly as the page writes it, so that a row can be put together from
    // its values.
    auto cell = [](const char* align, const std::string& text) {
        return std::string("<td align=\"") + align + "\" valign=\"top\" colspan=\"1\" rowspan=\"1\">\n" +
               text + "</td>\n";
    };
    EXPECT_NE(details.find("<th align=\"center\" valign=\"top\" colspan=\"1\" rowspan=\"1\">\n"
                           "<b>Milk Wt (lbs)</b></th>\n"),
              std::string::npos);
    // Mar 1 is 29 days after the calving on Feb 1 in a leap year, and the calving day counts as
    // day 1, so the row shows 30. Fat is 3.2 of 80, or 4.00%, and protein 2.6 of 80, or 3.25%. The
    // text has no closing tr, so any further columns are not checked here.
    const std::string first = "<tr>\n" + cell("left", "Mar 1, 2024") + cell("right", "30") +
                              cell("right", "80.00") + cell("right", "4.00%") + cell("right", "3.25%") +
                              cell("right", "150");
    EXPECT_NE(details.find(first), std::string::npos) << details;
    // Milk 0 is not listed; without fat "% Fat" shows "-", an SCC below 1 too.
    EXPECT_EQ(details.find("Apr 1, 2024"), std::string::npos);
    // From Feb 1 to May 1 are 90 days, shown as 91. Protein is 2.1 of 70, or 3.00%. Fat is NULL in
    // the row and the SCC is 0, and both become "-".
    const std::string third = "<tr>\n" + cell("left", "May 1, 2024") + cell("right", "91") +
                              cell("right", "70.00") + cell("right", "-") + cell("right", "3.00%") +
                              cell("right", "-");
    EXPECT_NE(details.find(third), std::string::npos) << details;
}

TEST_F(AnimalDetailsReport, LifetimeWithoutTotalsIsEstimated) {
    // The first lactation has no records: "No data found"; the second has test days.
    const std::string lifetime = Part(Report(), "<u>Lifetime Lactation Summary</u>");
    // The message stands in the first amount column and the other two hold a space, so the row
    // keeps its full number of cells.
    const std::string noData =
        "<td align=\"right\" valign=\"top\" colspan=\"1\" rowspan=\"1\">\nNo data found</td>\n"
        "<td align=\"right\" valign=\"top\" colspan=\"1\" rowspan=\"1\">\n&nbsp;</td>\n"
        "<td align=\"right\" valign=\"top\" colspan=\"1\" rowspan=\"1\">\n&nbsp;</td>\n";
    // The leading ">\n" ties the number to the start of a cell, so a 1 inside another value does
    // not match.
    EXPECT_NE(lifetime.find(">\n1</td>\n" + noData), std::string::npos) << lifetime;
    EXPECT_EQ(lifetime.find(">\n2</td>\n" + noData), std::string::npos);
    // The seeded lactation number is 2, so the table must stop after the second row.
    EXPECT_EQ(lifetime.find(">\n3</td>\n"), std::string::npos);
    // The totals are the values seeded in SetUp; the fat has the marker "yyy" there and is shown
    // as "-".
    EXPECT_NE(lifetime.find(">\nLifetime Total (Estimated)</td>\n"
                            "<td align=\"right\" valign=\"top\" colspan=\"1\" rowspan=\"1\">\n23456.7</td>\n"
                            "<td align=\"right\" valign=\"top\" colspan=\"1\" rowspan=\"1\">\n-</td>\n"
                            "<td align=\"right\" valign=\"top\" colspan=\"1\" rowspan=\"1\">\n700.0</td>\n"),
              std::string::npos)
        << lifetime;
}

TEST_F(AnimalDetailsReport, HeiferHasNoLactationTables) {
    // "0" is an animal that has not calved and "xxx" is a marker without a number; both must leave
    // out the two tables. The growth part is checked too, so that an empty page cannot pass.
    for (const char* lactation : {"0", "xxx"}) {
        Seed({{"Lactation", lactation}});
        const std::string page = Report();
        EXPECT_EQ(page.find("<u>Current Lactation Details</u>"), std::string::npos) << lactation;
        EXPECT_EQ(page.find("<u>Lifetime Lactation Summary</u>"), std::string::npos) << lactation;
        EXPECT_NE(page.find("<u>Growth Summary</u>"), std::string::npos) << lactation;
    }
}

TEST_F(AnimalDetailsReport, GrowthInTheHerdsUnits) {
    doc->settings.UseMetricMeasurements = true;
    // The animal was loaded while the herd still used pounds and inches, so values that depend on
    // the unit have to be dropped after the setting changes.
    Cow().InvalidateUnitValues();
    const std::string growth = Part(Report(), "<u>Growth Summary</u>");
    EXPECT_NE(growth.find("<b>Weight (kg)</b>"), std::string::npos);
    EXPECT_NE(growth.find("<b>Height (cm)</b>"), std::string::npos);
    auto cell = [](const char* align, const std::string& text) {
        return std::string("<td align=\"") + align + "\" valign=\"top\" colspan=\"1\" rowspan=\"1\">\n" +
               text + "</td>\n";
    };
    // The birth weight, then the weighing: a value not measured shows "-".
    EXPECT_NE(growth.find("<tr>\n" + cell("center", "Jan 1, 2020") + cell("right", "0") +
                          cell("right", "40.8") + cell("right", "-") + cell("right", "-") + "</tr>\n"),
              std::string::npos)
        << growth;
    // Jan 31 is 30 days after the birth, and 150 lb give 68.0 kg. The height is NULL in the row,
    // so that cell alone shows "-".
    EXPECT_NE(growth.find("<tr>\n" + cell("center", "Jan 31, 2020") + cell("right", "30") +
                          cell("right", "68.0") + cell("right", "-") + cell("right", "3.25") + "</tr>\n"),
              std::string::npos);
}

TEST_F(AnimalDetailsReport, HistoryAndRemindersEscaped) {
    const std::string page = Report();
    // The two parts are cut out separately because the same page holds both, and an event has to
    // appear in one and be absent from the other.
    const std::string history = Part(page, "<u>History</u>");
    const std::string reminders = Part(page, "<u>Reminders</u>");
    EXPECT_NE(history.find(">\nCalving</td>\n<td align=\"left\" valign=\"top\" colspan=\"1\" rowspan=\"1\">\n"
                           "&lt;i&gt;easy&lt;/i&gt;</td>"),
              std::string::npos)
        << history;
    // This line comes from the event's argument: its name as the label, then its value, with the
    // script tag escaped.
    EXPECT_NE(history.find(">\nSire Barn Name: &lt;script&gt;alert(1)&lt;/script&gt;</td>"),
              std::string::npos);
    // A reminder whose date has passed is still a reminder.
    EXPECT_EQ(history.find("Heat"), std::string::npos);
    EXPECT_NE(reminders.find(
                  ">\nMay 10, 2024</td>\n<td align=\"left\" valign=\"top\" colspan=\"1\" rowspan=\"1\">\n"
                  "Heat</td>"),
              std::string::npos)
        << reminders;
    EXPECT_EQ(reminders.find("Calving"), std::string::npos);
}

// A full path or a file address becomes a picture. Web addresses, a path starting with two
// slashes, a Windows drive path, a relative path and an empty name give none. Characters that
// could end the attribute or the tag are percent-encoded: a quote becomes %22, < becomes %3C and >
// becomes %3E.
TEST_F(AnimalDetailsReport, PictureOnlyAsALocalFile) {
    struct Case {
        const char* stored;
        const char* shown; // "" when no picture
    };
    const Case cases[] = {
        {"/home/farm/pictures/daisy 1.jpg", "<img src=\"file:///home/farm/pictures/daisy%201.jpg\">"},
        {"/pics/a\"b<c>.jpg", "<img src=\"file:///pics/a%22b%3Cc%3E.jpg\">"},
        {"file:///pics/cow.png", "<img src=\"file:///pics/cow.png\">"},
        {"http://example.com/cow.png", ""},
        {"https://example.com/cow.png", ""},
        {"//example.com/cow.png", ""},
        {"C:\\My Herds\\cow.jpg", ""},
        {"pictures/cow.jpg", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Replaces the name that comes from the row, so the cases need no change to the database.
        Seed({{"Picture File Name", c.stored}});
        const std::string page = Report();
        const size_t at = page.find("<img ");
        // An empty expectation means that no img tag may occur anywhere on the page, not even one
        // with an empty source.
        if (*c.shown == 0) {
            EXPECT_EQ(at, std::string::npos) << c.stored;
            continue;
        }
        EXPECT_NE(page.find(std::string("<p  align=\"center\">\n<font size=\"4\" face=\"Arial\"><b>") +
                            c.shown + "</b></font>   </p>\n\n"),
                  std::string::npos)
            << c.stored << "\n"
            << page.substr(at == std::string::npos ? 0 : at);
    }
}

TEST_F(AnimalDetailsReport, AFailedWriteAnswersFalse) {
    // Never opened, so there is no file to write to and the report has to return false.
    CVTWebPage notOpen;
    EXPECT_FALSE(Cow().WriteDetailsReport(notOpen));
}
