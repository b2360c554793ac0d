/*
 * Follows a report design from its stored rows to its output: dates are split into periods, items
 * are computed for each period, and the figures go out as a web page, CSV text and graph lines.
 * The Reports fixture gives each test a fresh herd file and document, and the expected figures can
 * be worked out from the rows of kHerd. Its Generate helper runs one report at a fixed date, so
 * that a test can compare the three outputs. The period arithmetic needs no document and is tested
 * on its own table.
 */
#include "reports/Query.h"
#include "reports/Report2.h"
#include "reports/VTWebPage.h"

#include "database/Messages.h"
#include "database/Report2RS.h"
#include "database/ReportItemDescriptionRS.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "support/CsvReader.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/RecordedReportGraph.h"
#include "support/TestHerdDocument.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using platform::DateTime;
using vttest::RecordedGraph;

namespace {

// Four cows in the herd: Daisy fresh on 1 January 2024, Clover on 1 February, Bella dried off
// in November 2023 with a reminder in January, Abby a heifer; Bud born after the scatter date.
const char* const kHerd = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, PreviousLactations, Birthday)
        VALUES (1, 'Daisy', 4, 0, 'F', 1, 20200101000000), (2, 'Clover', 4, 0, 'F', 0, 20210101000000),
               (3, 'Bella', 4, 0, 'F', 2, 20190101000000), (4, 'Abby', 4, 0, 'F', 0, 20230101000000),
               (5, 'Bud', 4, 0, 'F', 0, 20240901000000);
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58), (4, 58), (5, 58);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
        (11, 1, 20240101000000, 0, 3000006), (21, 2, 20240201000000, 0, 3000006),
        (31, 3, 20230101000000, 0, 3000006), (32, 3, 20231101000000, 0, 3000007),
        (33, 3, 20240115000000, 1, 3000006);
    INSERT INTO Query (QueryID, Description) VALUES (1000020, 'In herd');
    INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch, SortCode)
        VALUES (1000020, 0, 'In Herd', 1, 'Yes', 0, 0, 0, 0);
    INSERT INTO Report2 (ReportID, ReportDescription, ReportOrganization, ReportStyle, ReportDateRange,
                         BeginDate, EndDate, AutoRefresh, GroupBy, ScatterGraphDateType, QueryID)
        VALUES (6000001, 'Herd "summary"', 1, 2, 3, 20240101000000, 20240301000000, 0, 2, 0, NULL),
               (6000002, 'Ages', 1, 4, 1, 20240331000000, 20240331000000, 1, 4, 2, 1000020);
    INSERT INTO ReportItemDescription (ReportID, SequenceNumber, QueryID, ItemType, EventTypeID, PropertyName,
                                       Formula, Label) VALUES
        (6000001, 0, 1000020, 0, -1, '', '', '^All'),
        (6000001, 1, 1000020, 0, -1, '', '', 'Head "count"'),
        (6000001, 2, 1000020, 3, -1, 'Previous Lactations', '', 'Avg PL'),
        (6000001, 3, 1000020, 1, 3000006, '', '', 'Fresh'),
        (6000001, 4, -1, 7, -1, '', '[^all]*2', 'Twice'),
        (6000001, 5, -1, 7, -1, '', '[nope]+1', 'Later'),
        (6000001, 6, 999, 6, -1, 'Previous Lactations', '', 'SD'),
        (6000001, 7, 999, 2, -1, 'Previous Lactations', '', 'Total');
)sql";

// Members are destroyed in reverse order of declaration, so the document goes before the folder
// its file lies in. Keep folder above doc.
class Reports : public ::testing::Test {
protected:
    // The field definitions are cut down to the one the herd's check list uses: query 1000020 asks
    // for 'In Herd' equal to 'Yes'. The definition is in place before the queries are loaded.
    void SetUp() override {
        doc = std::make_unique<vttest::TestHerdDocument>(vttest::MakeHerdFile(folder, "herd.hrdx", kHerd));
        doc->LoadAnimals();
        auto& defs = doc->queryFieldDefs;
        defs.DeleteAll();
        defs.Add(std::make_unique<CQueryFieldDef>("In Herd", "In Herd", "IH", 2, kPropChoice, "Yes|No", 1));
        CQuery::LoadAll(doc.get(), doc->GetObjectList());
    }
    // EXPECT_TRUE does not end the test, so the caller gets a report object even when loading
    // fails.
    std::unique_ptr<CReport2> Loaded(int id) {
        auto report = std::make_unique<CReport2>(id, doc.get());
        EXPECT_TRUE(report->Load());
        return report;
    }
    // Generates into a page and a CSV text; returns the page.
    std::string Generate(CReport2& report, std::string& csv, RecordedGraph& graph, bool expected = true) {
        CVTWebPage page;
        const std::string path = folder.Path("report.htm");
        EXPECT_TRUE(page.Open(path));
        std::ostringstream out;
        // The run date is fixed at 15 March 2024, so the figures do not depend on the day the
        // tests run. Pass false as expected when generation has to fail.
        EXPECT_EQ(report.Generate(page, out, graph, {}, DateTime(2024, 3, 15)), expected);
        page.Close();
        csv = out.str();
        std::ifstream in(path);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts the rows in the database, not the items a report object holds, to show what a save or
    // rollback left stored.
    int ItemRows(int reportID) {
        CReportItemDescriptionRS rs(doc->GetDatabase());
        rs.m_strFilter = "ReportID = " + std::to_string(reportID);
        int n = 0;
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
            ++n;
        return n;
    }
    vttest::TempFolder folder;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    vttest::MessageRecorder messages;
};

std::vector<std::string> Labels(const std::vector<CReportPeriod>& periods) {
    std::vector<std::string> labels;
    for (const CReportPeriod& p : periods)
        labels.push_back(p.label);
    return labels;
}

} // namespace

// Organisation 0 splits by weeks, 1 by months, 2 by quarters, 3 by years and 4 by cycles of 21
// days; other values count as months. The end date is exclusive, but a period once begun runs to
// its natural close: cycles from 1 to 23 January 2024 give 1 to 21 January and 22 January to 11
// February. The first period is cut at the start, so quarters from 15 February begin Q1 on that
// day.
TEST(ReportPeriods, RangesAndOrganisations) {
    const DateTime march15(2024, 3, 15);
    const DateTime none;
    struct Case {
        const char* name;
        int range;
        int organization;
        DateTime today, begin, end;
        size_t rows;
        DateTime firstStart, lastEnd;
        std::vector<std::string> labels; // checked when given
    } cases[] = {
        {"last month", 0, 1, march15, none, none, 1, DateTime(2024, 3, 1), DateTime(2024, 3, 31), {}},
        {"last 12 months by months",
         1,
         1,
         march15,
         none,
         none,
         12,
         DateTime(2023, 4, 1),
         DateTime(2024, 3, 31),
         {}},
        {"last 12 months by quarters",
         1,
         2,
         march15,
         none,
         none,
         4,
         DateTime(2023, 4, 1),
         DateTime(2024, 3, 31),
         {"Q2 2023", "Q3 2023", "Q4 2023", "Q1 2024"}},
        {"last 12 months in December",
         1,
         3,
         DateTime(2024, 12, 10),
         none,
         none,
         1,
         DateTime(2024, 1, 1),
         DateTime(2024, 12, 31),
         {"2024"}},
        {"last 5 years", 2, 3, march15, none, none, 6, DateTime(2019, 4, 1), DateTime(2024, 12, 31), {}},
        {"next 12 months in January",
         4,
         1,
         DateTime(2024, 1, 10),
         none,
         none,
         12,
         DateTime(2024, 1, 1),
         DateTime(2024, 12, 31),
         {}},
        {"custom from mid-quarter",
         3,
         2,
         march15,
         DateTime(2024, 2, 15),
         DateTime(2024, 8, 1),
         3,
         DateTime(2024, 2, 15),
         DateTime(2024, 9, 30),
         {"Q1 2024", "Q2 2024", "Q3 2024"}},
        {"custom from December by quarters",
         3,
         2,
         march15,
         DateTime(2023, 12, 1),
         DateTime(2024, 1, 2),
         2,
         DateTime(2023, 12, 1),
         DateTime(2024, 3, 31),
         {"Q4 2023", "Q1 2024"}},
        {"weeks",
         3,
         0,
         march15,
         DateTime(2024, 1, 1),
         DateTime(2024, 1, 15),
         2,
         DateTime(2024, 1, 1),
         DateTime(2024, 1, 14),
         {}},
        {"21-day cycles",
         3,
         4,
         march15,
         DateTime(2024, 1, 1),
         DateTime(2024, 1, 23),
         2,
         DateTime(2024, 1, 1),
         DateTime(2024, 2, 11),
         {}},
        {"custom of one day", 3, 1, march15, DateTime(2024, 1, 5), DateTime(2024, 1, 5), 0, none, none, {}},
        {"unknown organisation counts as months",
         3,
         9,
         march15,
         DateTime(2024, 1, 1),
         DateTime(2024, 3, 1),
         2,
         DateTime(2024, 1, 1),
         DateTime(2024, 2, 29),
         {}},
        {"negative organisation",
         3,
         -3,
         march15,
         DateTime(2024, 1, 1),
         DateTime(2024, 3, 1),
         2,
         DateTime(2024, 1, 1),
         DateTime(2024, 2, 29),
         {}},
    };
    for (const Case& c : cases) {
        // NormaliseReportRange fills these copies in place; only range 3 brings dates of its own.
        // Five years back from 15 March 2024 start on 1 April 2019, which by years makes six
        // periods, 2019 to 2024, the first only nine months long.
        DateTime begin = c.begin, end = c.end;
        NormaliseReportRange(c.range, c.today, begin, end);
        const auto periods = CollectReportPeriods(c.organization, begin, end);
        ASSERT_EQ(periods.size(), c.rows) << c.name;
        // Without periods there is no front or back element to read. A custom range that begins
        // and ends on the same day is such a case.
        if (c.rows == 0)
            continue;
        EXPECT_EQ(periods.front().first, c.firstStart) << c.name;
        EXPECT_EQ(periods.back().last, c.lastEnd) << c.name;
        // Neighbouring periods must meet without gap or overlap, or an event could be missed or
        // counted twice.
        for (size_t i = 1; i < periods.size(); ++i)
            EXPECT_EQ(periods[i].first, periods[i - 1].last.AddDays(1)) << c.name;
        if (!c.labels.empty()) {
            EXPECT_EQ(Labels(periods), c.labels) << c.name;
        }
    }
}

// Previous lactations are 1 for Daisy, 0 for Clover, 2 for Bella and 0 for Abby, so the four total
// 3 and average 0.75. The deviation divides by one less than the number of values: for 1 and 2 the
// mean is 1.5, the squares sum to 0.5, and the root of 0.5 / 1 is 0.7071. A single value therefore
// has none. Over no animals a total is a valid 0, but an average is not valid.
TEST_F(Reports, ItemValues) {
    CReport2 report(doc.get());
    auto item = std::make_unique<CReportItemDescription>(doc.get(), &report);
    // The report owns the item after the move; this pointer is good only as long as the report
    // keeps it.
    CReportItemDescription* it = item.get();
    report.AddItem(std::move(item));
    it->PropertyName = "Previous Lactations";
    const DateTime jan1(2024, 1, 1), feb1(2024, 2, 1);
    struct Case {
        const char* name;
        int type;
        std::vector<int> animals;
        DateTime first, last;
        bool valid;
        double value;
    } cases[] = {
        {"count", 0, {1, 2, 3}, jan1, feb1, true, 3},
        {"count of none", 0, {}, jan1, feb1, true, 0},
        {"average of nothing", 3, {}, jan1, feb1, false, 0},
        {"total of nothing", 2, {}, jan1, feb1, true, 0},
        {"total", 2, {1, 2, 3, 4}, jan1, feb1, true, 3},
        {"average", 3, {1, 2, 3, 4}, jan1, feb1, true, 0.75},
        {"high", 4, {1, 2, 4}, jan1, feb1, true, 1},
        {"low", 5, {1, 3}, jan1, feb1, true, 1},
        {"deviation of one value", 6, {3}, jan1, feb1, false, 0},
        {"deviation of equal values", 6, {2, 4}, jan1, feb1, true, 0},
        {"deviation", 6, {1, 3}, jan1, feb1, true, 0.7071067811865476},
        {"events on both bounds, no reminder", 1, {1, 2, 3}, jan1, feb1, true, 2},
        {"events inside only", 1, {1, 2, 3}, DateTime(2024, 1, 2), DateTime(2024, 1, 31), true, 0},
        {"unknown type", 9, {1}, jan1, feb1, false, 0},
    };
    // Daisy's event of this type falls on 1 January and Clover's on 1 February, so a count of 2
    // shows that both bounds are inclusive. Bella's on 15 January is stored with IsFutureEvent set
    // and is not counted, hence 0 for 2 to 31 January.
    it->EventTypeID = 3000006;
    for (const Case& c : cases) {
        it->ItemType = c.type;
        // Starting at -1 shows that ComputeValue writes a result even when it returns false: the
        // invalid cases expect 0.
        double value = -1;
        EXPECT_EQ(it->ComputeValue(c.animals, c.first, c.last, value), c.valid) << c.name;
        EXPECT_EQ(it->m_valueValid, c.valid) << c.name;
        EXPECT_NEAR(value, c.value, 1e-9) << c.name;
    }
}

// The item labelled ^All is hidden, which leaves seven of the eight items as columns after the
// date. The formula [^all]*2 still finds it, in another letter case, and gives 4 * 2 = 8.00, while
// the unknown name in [nope]+1 leaves its cell empty. The last two items name list 999, which the
// herd lacks: the deviation stays empty, but the total is 0.
TEST_F(Reports, TextAndBarReportWithHiddenItemsAndFormulas) {
    auto report = Loaded(6000001);
    EXPECT_EQ(report->QueryID, -1); // NULL in the row
    EXPECT_EQ(report->BeginDate, DateTime(2024, 1, 1));
    std::string csv;
    RecordedGraph graph;
    const std::string page = Generate(*report, csv, graph);
    const std::string jan = FormatDisplayDate(DateTime(2024, 1, 1), true);
    const std::string feb = FormatDisplayDate(DateTime(2024, 2, 1), true);
    // The exclusive end of 1 March leaves two months. Four animals count in each, as Bud is born
    // later, and Avg PL is 3 / 4. Fresh is Daisy in January and Clover in February.
    const std::vector<std::vector<std::string>> expected = {
        {"Date", "Head \"count\"", "Avg PL", "Fresh", "Twice", "Later", "SD", "Total"},
        {jan, "4", "0.75", "1", "8.00", "", "", "0"},
        {feb, "4", "0.75", "1", "8.00", "", "", "0"},
    };
    EXPECT_EQ(vttest::ParseCsv(csv), expected);
    EXPECT_EQ(csv.find("Head \"\"count\"\"") != std::string::npos, true);
    EXPECT_EQ(csv.back(), '"'); // no line break after the last row

    // One bar line per visible item, colours in turn; a value-less item gets no point.
    ASSERT_EQ(graph.lines.size(), 7u);
    EXPECT_EQ(graph.title, "Herd \"summary\"");
    EXPECT_EQ(graph.dateFormat, 2);
    EXPECT_EQ(graph.lines[0].label, "Head \"count\"");
    EXPECT_EQ(graph.lines[0].type, 4);
    EXPECT_EQ(graph.lines[0].colour, 0xFF0000u);
    EXPECT_EQ(graph.lines[1].colour, 0x0000FFu);
    EXPECT_EQ(graph.lines[0].points.size(), 2u);
    // Graph lines follow the visible items: index 4 is Later, which has no value, and index 6 is
    // Total, whose 0 is still plotted in both periods.
    EXPECT_TRUE(graph.lines[4].points.empty());
    EXPECT_EQ(graph.lines[6].points.size(), 2u);

    EXPECT_NE(page.find("Herd &quot;summary&quot;"), std::string::npos);
    EXPECT_NE(page.find("tablecell-odd"), std::string::npos);
    EXPECT_EQ(page.find("^All"), std::string::npos);

    // A second generation replaces the lines of the first.
    report->ReportStyle = 3;
    // The same graph object is passed again, so the seven old lines must be deleted rather than
    // added to. Style 3 gives lines of type 1 where style 2 gave type 4.
    Generate(*report, csv, graph);
    EXPECT_EQ(graph.deleted, 7);
    EXPECT_EQ(graph.lines.back().type, 1);
}

// Items on one check list share its run within a period, never across periods: with Clover culled
// in February, every row holds what each item gives by running the list for that period itself.
TEST_F(Reports, ItemsOnOneListTakeEachPeriodsOwnAnimals) {
    // The steps of SetUp are repeated because animals, field definitions and queries were loaded
    // into the document that is let go here.
    doc.reset();
    doc = std::make_unique<vttest::TestHerdDocument>(vttest::MakeHerdFile(
        folder, "culled.hrdx",
        std::string(kHerd) + "UPDATE Animal SET ExitDate = 20240210000000 WHERE AnimalID = 2;"));
    doc->LoadAnimals();
    auto& defs = doc->queryFieldDefs;
    defs.DeleteAll();
    defs.Add(std::make_unique<CQueryFieldDef>("In Herd", "In Herd", "IH", 2, kPropChoice, "Yes|No", 1));
    CQuery::LoadAll(doc.get(), doc->GetObjectList());
    auto report = Loaded(6000001);
    report->EndDate = DateTime(2024, 4, 1);
    std::string csv;
    RecordedGraph graph;
    Generate(*report, csv, graph);
    const std::vector<std::vector<std::string>> rows = vttest::ParseCsv(csv);
    const std::vector<CReportPeriod> periods = CollectReportPeriods(1, report->BeginDate, report->EndDate);
    ASSERT_EQ(periods.size(), 3u);
    ASSERT_EQ(rows.size(), periods.size() + 1);
    // Clover leaves on 10 February and is already missing from that month's row. A list result
    // carried over from January would give 4 again.
    EXPECT_EQ(rows[1][1], "4");
    EXPECT_EQ(rows[2][1], "3");
    for (size_t p = 0; p < periods.size(); ++p) {
        std::vector<std::string> alone = {periods[p].label};
        for (int i = 0; i < report->GetItemCount(); ++i) {
            CReportItemDescription* item = report->GetItem(i);
            double value = 0;
            // Hidden items are computed as well before they are skipped, since the Twice formula
            // refers to ^All, which comes first in item order.
            item->ComputeForWindow(periods[p].first, periods[p].last, value);
            if (!item->IsVisible())
                continue;
            if (!item->m_valueValid)
                alone.push_back("");
            else if (item->GetValueType() == kPropWhole)
                alone.push_back(std::to_string(static_cast<int>(value)));
            else
                alone.push_back(FormatText("%.2f", value));
        }
        EXPECT_EQ(rows[p + 1], alone) << periods[p].label;
    }
}

// The formula is 100000 opening brackets and the digit 1. It may cost only its own cells: the
// count beside it stays 4, generation succeeds and no message is shown.
TEST_F(Reports, FormulaNestedBeyondItsLimitLeavesItsItemEmpty) {
    // The report's own formula check is not applied to a stored design, so generation meets the
    // deep formula itself.
    doc->GetDatabase()->ExecuteSQL("UPDATE ReportItemDescription SET Formula = '" + std::string(100000, '(') +
                                   "1' WHERE ReportID = 6000001 AND SequenceNumber = 4");
    auto report = Loaded(6000001);
    ASSERT_EQ(report->GetItem(4)->Formula.size(), 100001u);
    std::string csv;
    RecordedGraph graph;
    Generate(*report, csv, graph);
    const auto rows = vttest::ParseCsv(csv);
    ASSERT_EQ(rows.size(), 3u);
    // Item 4 is also column 4, because the date adds a column in front and the hidden ^All takes
    // one away.
    EXPECT_EQ(rows[0][4], "Twice");
    EXPECT_EQ(rows[1][4], "");
    EXPECT_EQ(rows[2][4], "");
    EXPECT_EQ(rows[1][1], "4");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Reports, ScatterByAgeSkipsAnimalsWithoutASeries) {
    auto report = Loaded(6000002);
    report->XAxisPropertyName = "Age";
    report->YAxisPropertyName = "Previous Lactations";
    EXPECT_EQ(report->BeginDate, DateTime(2024, 3, 31));
    std::string csv;
    RecordedGraph graph;
    Generate(*report, csv, graph);
    // The series are age bands, and all nine are created even where no animal falls in them. On 31
    // March 2024 Daisy is 50 months old, Clover 38 and Bella 62, so the three share the last band.
    ASSERT_EQ(graph.lines.size(), 9u);
    EXPECT_EQ(graph.lines[0].label, "1 to 3 months");
    EXPECT_EQ(graph.lines[8].label, "25+ months");
    EXPECT_TRUE(graph.legend);
    const auto records = vttest::ParseCsv(csv);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0][0], "Barn Name");
    std::vector<std::string> barnNames;
    for (size_t i = 1; i < records.size(); ++i)
        barnNames.push_back(records[i][0]);
    // Bud, born after the graph's date, has no series and is left out.
    EXPECT_EQ(std::count(barnNames.begin(), barnNames.end(), "Bud"), 0);
    EXPECT_EQ(std::count(barnNames.begin(), barnNames.end(), "Daisy"), 1);
    EXPECT_EQ(graph.lines[8].points.size(), 3u); // Daisy, Clover, Bella
    EXPECT_EQ(graph.lines[4].points.size(), 1u); // Abby, 14 or 15 months old

    CAnimal* bud = doc->GetObjectList().FindByID<CAnimal>(5);
    ASSERT_TRUE(bud);
    // A negative index stands for no series: Bud's birthday is five months after the date asked
    // about.
    EXPECT_LT(report->GetSeriesIndex(bud, DateTime(2024, 3, 31)), 0);

    // Without a grouping there is one unnamed series and no legend; without a list, no graph.
    report->GroupBy = 0;
    RecordedGraph single;
    Generate(*report, csv, single);
    EXPECT_EQ(single.lines.size(), 1u);
    EXPECT_FALSE(single.legend);
    // No list has this number, and Generate must then return false.
    report->QueryID = 424242;
    RecordedGraph failed;
    Generate(*report, csv, failed, false);
}

// Texts are cut to a fixed length on saving: a description of 120 characters is stored as 100, an
// axis property of 60 as 50.
TEST_F(Reports, SaveWritesTheDesignAndItsItemsAtOnce) {
    auto report = Loaded(6000001);
    report->ReportDescription = std::string(120, 'd');
    report->XAxisPropertyName = std::string(60, 'x');
    report->ReportDateRange = 4;
    ASSERT_EQ(report->GetItemCount(), 8);
    // Moves past either end change nothing. The third call swaps the first two items, and removing
    // item 7 drops Total, so SD ends the remaining seven.
    report->MoveItemDown(7); // the last stays
    report->MoveItemUp(0);   // the first stays
    report->MoveItemDown(0);
    report->RemoveItem(7);
    report->m_modified = true;
    ASSERT_TRUE(report->Save());
    EXPECT_FALSE(report->m_modified);

    CReport2RS rs(doc->GetDatabase());
    rs.m_strFilter = "ReportID = 6000001";
    rs.Open();
    EXPECT_EQ(rs.m_ReportDescription, std::string(100, 'd'));
    EXPECT_EQ(rs.m_XAxisPropertyName, std::string(50, 'x'));
    EXPECT_EQ(rs.m_ReportDateRange, 4);
    rs.Close();

    auto reread = Loaded(6000001);
    // The saved range 4, the next 12 months, sets this flag on loading.
    EXPECT_TRUE(reread->m_futureRange);
    ASSERT_EQ(reread->GetItemCount(), 7);
    EXPECT_EQ(reread->GetItem(0)->Label, "Head \"count\"");
    EXPECT_EQ(reread->GetItem(1)->Label, "^All");
    EXPECT_EQ(reread->GetItem(6)->Label, "SD");

    // Items never read stay as stored; inside the caller's transaction nothing is committed.
    auto unread = Loaded(6000001);
    unread->ReportDescription = "Renamed";
    CVTDatabase* db = doc->GetDatabase();
    // Save joins a transaction that is already open and leaves it open, so the caller's rollback
    // also takes back the new description.
    db->BeginTrans();
    ASSERT_TRUE(unread->Save());
    EXPECT_TRUE(db->IsInTransaction());
    db->Rollback(true);
    EXPECT_EQ(ItemRows(6000001), 7);
    EXPECT_EQ(Loaded(6000001)->ReportDescription, std::string(100, 'd'));

    // A number without a row and a design without a number both make Save return false, without a
    // message.
    EXPECT_FALSE(CReport2(424242, doc.get()).Save());
    EXPECT_FALSE(CReport2(doc.get()).Save());
    EXPECT_TRUE(messages.messages.empty());
}
