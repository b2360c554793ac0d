// The calendar's month: paging and month lengths, the events it loads, and the page it writes.
#include "events/CalendarFilter.h"

#include "../document/VantoraDocTestSupport.h"
#include "document/VantoraDoc.h"
#include "reports/VTWebPage.h"

#include <gtest/gtest.h>

using platform::DateTime;

namespace {

// Bella and Daisy in the herd, Rosie culled in January 2024, Gone an animal the herd no longer holds
// in memory. February 2024 (a leap month) holds Daisy's five events on the 12th, events at the edges
// of the month, a reminder, and the events of Rosie and Gone.
const char* const kHerd = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, ExitDate) VALUES
        (1, 'Bella <b>', 4, 'F', 0, NULL), (2, 'Daisy', 4, 'F', 0, NULL),
        (3, 'Rosie', 4, 'F', 0, 20240115000000), (4, 'Gone', 4, 'F', 0, NULL);
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (4, 58);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
        (1, 1, 20240131235959, 0, 3000001),
        (2, 1, 20240201000000, 0, 3000001),
        (3, 1, 20240229180000, 0, 3000006),
        (4, 1, 20240301000000, 0, 3000001),
        (5, 1, 20240210000000, 1, 3000004),
        (6, 3, 20240205000000, 0, 3000001),
        (7, 4, 20240205000000, 0, 3000001),
        (10, 2, 20240212000000, 0, 3000001), (11, 2, 20240212000000, 0, 3000002),
        (12, 2, 20240212000000, 0, 3000004), (13, 2, 20240212000000, 0, 3000007),
        (14, 2, 20240212000000, 0, 3000008),
        (20, 1, 20240214000000, 0, 3000001), (21, 1, 20240214000000, 0, 3000002),
        (22, 2, 20240214000000, 0, 3000011);
)sql";

std::string ReadFile(const std::string& path) {
    return vttest::FileBytes(path);
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// The class of every week cell in page order, and the day number each shows ("" for none).
struct Cells {
    std::vector<std::string> classes;
    std::vector<std::string> days;
};
Cells WeekCells(const std::string& html) {
    Cells cells;
    const std::string mark = "class=\"caldays";
    for (size_t at = html.find(mark); at != std::string::npos;) {
        const size_t quote = html.find('"', at + 7);
        cells.classes.push_back(html.substr(at + 7, quote - at - 7));
        const size_t next = html.find(mark, quote);
        const std::string cell =
            html.substr(quote, next == std::string::npos ? std::string::npos : next - quote);
        const std::string dayMark = "class=\"dayofmonth\">\n";
        const size_t day = cell.find(dayMark);
        cells.days.push_back(
            day == std::string::npos
                ? ""
                : cell.substr(day + dayMark.size(), cell.find("</td>", day) - day - dayMark.size()));
        at = next;
    }
    return cells;
}

class CalendarTest : public vttest::DocumentTestBase {
protected:
    void SetUp() override {
        doc = std::make_unique<CVantoraDoc>(&host);
        ASSERT_TRUE(doc->OnOpenDocument(vttest::MakeHerdFile(folder, "herd.hrdx", kHerd)));
        doc->GetObjectList().DeleteObject(4);
        filter = std::make_unique<CCalendarFilter>(doc.get());
    }
    std::string Page(int year, int month, bool saved, bool full, CCalendarPage::Pictures pictures = {}) {
        filter->SetMonth(year, month);
        EXPECT_TRUE(filter->LoadEvents());
        CVTWebPage page;
        const std::string path = folder.Path("cal.htm");
        EXPECT_TRUE(page.Open(path));
        CCalendarPage(*filter, pictures).Write(page, "", saved, full);
        page.Close();
        return ReadFile(path);
    }
    std::vector<int> LoadedIDs() {
        std::vector<int> ids;
        for (int i = 0; i < filter->GetCount(); ++i)
            ids.push_back(filter->GetAt(i)->EventID);
        return ids;
    }
    std::unique_ptr<CVantoraDoc> doc;
    std::unique_ptr<CCalendarFilter> filter;
};

} // namespace

TEST_F(CalendarTest, PagingAndMonthLengths) {
    DateTime from;
    DateTime to;
    filter->GetDateRange(from, to);
    EXPECT_EQ(from, DateTime(DateTime::Today().GetYear(), DateTime::Today().GetMonth(), 1));

    filter->SetMonth(2024, 1);
    filter->PreviousMonth();
    filter->GetDateRange(from, to);
    EXPECT_EQ(from, DateTime(2023, 12, 1));
    EXPECT_EQ(to, DateTime(2023, 12, 31));
    filter->SetMonth(2024, 12);
    filter->NextMonth();
    filter->GetDateRange(from, to);
    EXPECT_EQ(from, DateTime(2025, 1, 1));
    EXPECT_EQ(to, DateTime(2025, 1, 31));

    const struct {
        int year;
        int lastDay;
    } februaries[] = {{2024, 29}, {2023, 28}, {2000, 29}, {2100, 28}};
    for (const auto& f : februaries) {
        filter->SetMonth(f.year, 3);
        filter->PreviousMonth();
        filter->GetDateRange(from, to);
        EXPECT_EQ(to, DateTime(f.year, 2, f.lastDay)) << f.year;
    }
}

// The month's events by date: the whole last day (an event at 18:00 on the 29th included), nothing
// of the neighbouring months, no reminders, nothing of a culled animal or one the herd does not hold.
TEST_F(CalendarTest, LoadsTheWholeMonthOfTheHerdsAnimals) {
    filter->SetMonth(2024, 2);
    ASSERT_TRUE(filter->LoadEvents());
    EXPECT_EQ(LoadedIDs(), (std::vector<int>{2, 10, 11, 12, 13, 14, 20, 21, 22, 3}));
    filter->SetMode(1);
    ASSERT_TRUE(filter->LoadEvents());
    EXPECT_EQ(LoadedIDs(), std::vector<int>{5});
    EXPECT_TRUE(filter->GetAt(0)->IsFutureEvent);
}

// Week rows: a month starting on Sunday begins in the first cell; one starting on Saturday with 31
// days needs six rows, the last with the bottom classes; a shorter month has no bottom classes.
TEST_F(CalendarTest, WeekRowsFollowTheFirstWeekday) {
    const struct {
        int year, month;
        size_t rows;
        int firstCell; // the cell of the 1st
    } months[] = {{2024, 9, 5, 0}, {2025, 3, 6, 6}, {2026, 2, 4, 0}, {2024, 2, 5, 4}};
    for (const auto& m : months) {
        const Cells cells = WeekCells(Page(m.year, m.month, false, false));
        ASSERT_EQ(cells.classes.size(), m.rows * 7) << m.year << "-" << m.month;
        EXPECT_EQ(cells.days[static_cast<size_t>(m.firstCell)], "1");
        EXPECT_EQ(cells.classes.front(), "caldaystopleft");
        EXPECT_EQ(cells.classes[6], "caldaystopright");
        const bool bottom = cells.classes.back() == "caldaysbottomright";
        EXPECT_EQ(bottom, m.rows == 6);
        if (m.rows == 6)
            EXPECT_EQ(cells.classes[35], "caldaysbottomleft");
        else
            EXPECT_EQ(cells.classes.back(), "caldaysright");
    }
    const Cells leap = WeekCells(Page(2024, 2, false, false));
    EXPECT_EQ(leap.days[32], "29");
    EXPECT_EQ(leap.days[33], "");
}

// A day with five events shows three, a link to two more and two hidden rows; three events need no
// link; a saved page lists every event as plain text and has no month links.
TEST_F(CalendarTest, CrowdedDaysOnScreenAndOnPaper) {
    const std::string screen =
        Page(2024, 2, false, false, {"/pics/Previous.svg", "/pics/Next.svg", "/pics/More.svg"});
    EXPECT_NE(screen.find("<a href='ID2'>Daisy</a> (heat)"), std::string::npos);
    EXPECT_NE(screen.find("<a href='ID1'>Bella &lt;b&gt;</a> (clvng)"), std::string::npos)
        << "18:00 on the 29th";
    EXPECT_NE(screen.find("<tr id=\"MoreDay12Row\">"), std::string::npos);
    EXPECT_NE(
        screen.find("onclick=\"return doShowMore(12,3,4);\"><img src=\"file:///pics/More.svg\"></a>2 more"),
        std::string::npos);
    EXPECT_NE(screen.find("<tr class=\"hidden\" id=\"Day12Row3\">"), std::string::npos);
    EXPECT_NE(screen.find("<tr class=\"hidden\" id=\"Day12Row4\">"), std::string::npos);
    EXPECT_EQ(Count(screen, "MoreDay"), 2); // the row and the script; the 14th has exactly three
    EXPECT_NE(screen.find("<a href=\"Previous\"><img src=\"file:///pics/Previous.svg\"></a>"),
              std::string::npos);
    EXPECT_NE(screen.find("<a href=\"Next\"><img src=\"file:///pics/Next.svg\"></a>"), std::string::npos);
    EXPECT_NE(screen.find("February 2024"), std::string::npos);
    EXPECT_NE(screen.find("function doShowMore(day, startRow, endRow)"), std::string::npos);

    const std::string saved = Page(2024, 2, true, true);
    EXPECT_EQ(saved.find("href="), std::string::npos);
    EXPECT_EQ(Count(saved, "class=\"hidden\""), 0);
    for (const char* text : {"Daisy (heat)", "Daisy (brdng)", "Daisy (pospg)", "Daisy (dry)", "Daisy (vacc)"})
        EXPECT_EQ(Count(saved, text), 1) << text;
    EXPECT_NE(saved.find("<title>Calendar of Past Events</title>"), std::string::npos);

    // Printed: every event as text, the month links kept.
    const std::string printed = Page(2024, 2, false, true);
    EXPECT_NE(printed.find("<a href=\"Previous\">"), std::string::npos);
    EXPECT_EQ(printed.find("<a href='ID"), std::string::npos);
    EXPECT_EQ(Count(printed, "MoreDay"), 1);
}
