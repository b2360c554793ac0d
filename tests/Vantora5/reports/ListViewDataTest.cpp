/*
 * Checks animal lists and herd reports from the database to the finished text. A small herd file
 * is written with SQL and opened as a document, a stored query turns it into a table of columns,
 * rows and summary figures, and page writers turn such content into HTML that is compared
 * character by character. Export to a text file, the choice of export format, and the counts
 * behind the technician and semen reports are covered too. The page tests point the profile at a
 * temporary folder first and close the page before reading the file back.
 */
#include "reports/HerdPrintouts.h"
#include "reports/ListExport.h"
#include "reports/ListPage.h"
#include "reports/Query.h"
#include "reports/QueryListData.h"
#include "reports/SummaryStatistics.h"
#include "reports/VTWebPage.h"

#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/Semen.h"
#include "platform/core/Profile.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using platform::DateTime;

namespace {

// Reads in binary mode so that line ends arrive unchanged, which the comparisons with \r\n rely
// on. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Cells as the page writer writes them.
std::string Th(const std::string& text) {
    // The text goes in as it stands, so callers pass it already escaped; the semen headings use
    // this to carry their own line breaks.
    return "<th align=\"left\" valign=\"top\" colspan=\"1\" rowspan=\"1\" class=\"tableheading\">\n<b>" +
           text + "</b></th>\n";
}
// A filler cell is one of the blank last column, which differs only by its width attribute.
std::string Td(const std::string& cssClass, const std::string& text, bool filler = false) {
    return std::string("<td align=\"left\" valign=\"top\" ") + (filler ? "width=\"25%\" " : "") +
           "colspan=\"1\" rowspan=\"1\" class=\"" + cssClass + "\">\n" + text + "</td>\n";
}
// Gives every cell the same class and no filler width, so rows with the blank last column are put
// together from single cells instead.
std::string Row(const std::string& cssClass, const std::vector<std::string>& cells) {
    std::string row = "<tr>\n";
    for (const std::string& cell : cells)
        row += Td(cssClass, cell);
    return row + "</tr>\n";
}
// What the page writers put in a cell that has no text.
const char* const kBlank = "&nbsp;";
const char* const kTableEnd = "</tbody>\n</table>\n";

// The part of a page from the first paragraph to the end of the table.
std::string Body(const std::string& page) {
    // The 9 added below covers the 8 characters of the closing table tag and the line end after
    // it. If either mark is missing the whole page is returned, so that a failed comparison shows
    // what was written.
    const size_t from = page.find("<p");
    const size_t to = page.find("</table>");
    return from == std::string::npos || to == std::string::npos ? page : page.substr(from, to + 9 - from);
}

} // namespace

// Each bit picks one figure: 1 total, 2 average, 4 highest, 8 lowest, 16 standard deviation, 32
// count. The deviation divides by n - 1: for 2 and 4 the mean is 3, the squares add up to 2, and
// the root of 2/1 is 1.41. A single value would divide by 0 and gives an empty cell. Empty texts
// are skipped, while x takes part as 0, so the last column counts 3 and totals 12 + 0 + 3.5 =
// 15.50.
TEST(SummaryRows, FiguresOfAColumn) {
    struct Case {
        std::vector<std::string> texts;
        int bit;
        const char* expected;
    } cases[] = {
        {{"65.16", "65.16", "65.16"}, 16, "0.00"}, // equal values: rounding must not give "nan"
        {{"2", "4"}, 16, "1.41"},
        {{"4"}, 16, ""},
        {{"4"}, 2, "4.00"},
        {{"-5", "-3"}, 4, "-3.00"},
        {{"-5", "-3"}, 8, "-5.00"},
        {{"", ""}, 1, ""},
        {{"", ""}, 32, ""},
        {{"12 lbs", "", "x", "3.5"}, 1, "15.50"}, // leading numbers; a text without one counts as 0
        {{"12 lbs", "", "x", "3.5"}, 32, "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSummaryCell(c.bit, c.texts), c.expected) << c.bit << " " << c.texts.front();
}

TEST(SummaryRows, OnlyNumericColumnsAfterTheFirstInTheirOrder) {
    CListTable table;
    table.columns = {
        {"Name", 1, false}, {"Milk", 2, true}, {"Fresh", 3, true}, {"SCC", 0, true}, {"", -1, false}};
    table.rows = {{1, {"7", "30.5", "Jan 1, 2024", "100", ""}}, {2, {"9", "40", "", "", ""}}};
    // Bits 1 and 8 ask for two figures, and the rows come in ascending order of the bits: TOTAL,
    // then LOW.
    AddSummaryRows(table, 1 + 8);
    ASSERT_EQ(table.summary.size(), 2u);
    EXPECT_EQ(table.summary[0].cells, (std::vector<std::string>{"TOTAL", "70.50", "", "100.00", ""}));
    EXPECT_EQ(table.summary[1].cells, (std::vector<std::string>{"LOW", "30.50", "", "100.00", ""}));
}

namespace {

// Cows in milk as of 31 March 2024: Daisy and Clover fresh, Bella dry, Abby a heifer; test days on
// 1 March (Daisy, Clover) and 29 February (Daisy only, outside a 30-day period).
const char* const kCows = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, PreviousLactations, Birthday, USAIN, Tag)
        VALUES (1, 'Daisy', 4, 0, 'F', 1, 20200101000000, '840003001', 'T1'),
               (2, 'Clover', 4, 0, 'F', 0, 20210101000000, '840003002', ''),
               (3, 'Bella', 4, 0, 'F', 2, 20190101000000, '', 'T3'),
               (4, 'Abby', 4, 0, 'F', 0, 20230101000000, '840003004', 'T4');
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58), (4, 58);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
        (11, 1, 20240101000000, 0, 3000006), (21, 2, 20240201000000, 0, 3000006),
        (31, 3, 20230101000000, 0, 3000006), (32, 3, 20231101000000, 0, 3000007);
    INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES
        (1, 20240229000000, 0, 0), (2, 20240301000000, 0, 0);
    INSERT INTO Lactation (AnimalID, TestID, MilkQuantity, FatQuantity, ProteinQuantity, SCC) VALUES
        (1, 1, 80, 3, 2.5, 90), (1, 2, 70, 2.8, 2.2, 120), (2, 2, 60.5, 2.4, 2, 200);
    INSERT INTO Query (QueryID, Description, AutoRefresh, AdditionalData, AdditionalDataMonths, SummaryData, RFIDNote)
        VALUES (1000014, 'Cows in Milk', 1, 1 + 1024, 30, 1 + 2 + 16, 'milking');
    INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch, SortCode)
        VALUES (1000014, 0, 'Barn Name', 0, '', 1, 0, 1, 0),
               (1000014, 1, 'Lactation Status', 1, 'Fresh', 0, 0, 1, 0),
               (1000014, 2, 'In Herd', 1, 'Yes', 0, 0, 1, 0),
               (1000014, 3, 'Previous Lactations', 0, '', 1, 0, 0, -1);
)sql";

// Opens the herd above as a document with one stored query. Each test may change the query's
// column and summary bits before it generates the table, since the herd file is made anew for
// every test.
class ListGeneration : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", kCows);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        // The animals must be in the object list before a query can select from them.
        doc->LoadAnimals();
        auto& defs = doc->queryFieldDefs;
        // Leaves just the four properties that the stored query names, so the tests do not depend
        // on the full set of definitions.
        defs.DeleteAll();
        defs.Add(std::make_unique<CQueryFieldDef>("Barn Name", "Barn Name", "Barn", 0, kPropText, "", 0));
        defs.Add(std::make_unique<CQueryFieldDef>("Lactation Status", "Lactation Status", "LS", 1,
                                                  kPropChoice, "None|Fresh|Dry", 1));
        defs.Add(std::make_unique<CQueryFieldDef>("In Herd", "In Herd", "IH", 2, kPropChoice, "Yes|No", 1));
        defs.Add(std::make_unique<CQueryFieldDef>("Previous Lactations", "Previous Lactations", "PL", 3,
                                                  kPropWhole, "", 0));
        // Puts the stored queries into the document's object list, where the next line finds the
        // one under test. Load then brings in its details; if either step fails, the assertion
        // ends the test before list is used.
        CQuery::LoadAll(doc.get(), doc->GetObjectList());
        list = doc->GetObjectList().FindByID<CQuery>(1000014);
        ASSERT_TRUE(list && list->Load());
    }
    // Members are destroyed in reverse order, so the document goes before the folder that holds
    // its file.
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    // Belongs to the document's object list and is valid only as long as doc is.
    CQuery* list = nullptr;
    vttest::MessageRecorder messages;
    // A fixed day keeps the 30-day window for test days at the same place whenever the tests run.
    const DateTime asOf = DateTime(2024, 3, 31, 0, 0, 0);
};

} // namespace

// Lactation Status and In Herd are conditions that are not shown, so they choose the rows but add
// no columns. Only Daisy and Clover pass: Bella is dry and Abby has never calved. The additional
// data bits 1 and 1024 add the milk weight and SCC of each test day inside the window.
TEST_F(ListGeneration, CowsInMilkWithTestDayColumnsAndSummary) {
    CListTable table;
    std::vector<int> progress;
    ASSERT_TRUE(GenerateQueryList(doc.get(), *list, asOf, table, [&](int p) { progress.push_back(p); }));
    std::vector<std::string> headings;
    for (const CListColumn& c : table.columns)
        headings.push_back(c.heading);
    // The 29 February test lies outside the 30 days before 31 March; 1 March is inside.
    EXPECT_EQ(headings, (std::vector<std::string>{"Barn Name", "Previous Lactations", "Mar 1, 2024 Milk Wt",
                                                  "Mar 1, 2024 SCC", ""}));
    // Previous Lactations is the second shown column, index 1, and its sort code of -1 means
    // descending.
    EXPECT_EQ(table.sortColumn, 1);
    EXPECT_TRUE(table.sortDescending);
    ASSERT_EQ(table.rows.size(), 2u);
    // Keyed by animal, because the order of the rows is not what is compared here.
    std::map<int, std::vector<std::string>> rows;
    for (const CListRow& r : table.rows)
        rows[r.animalID] = r.cells;
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Daisy", "1", "70.00", "120", ""}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"Clover", "0", "60.50", "200", ""}));
    // Progress is reported in percent, here once for each of the two rows.
    EXPECT_EQ(progress, (std::vector<int>{50, 100}));
    ASSERT_EQ(table.summary.size(), 3u);
    EXPECT_EQ(table.summary[0].cells, (std::vector<std::string>{"TOTAL", "1.00", "130.50", "320.00", ""}));
    // Clover's 0 previous lactations is a real figure and takes part: (1 + 0) / 2 = 0.50.
    EXPECT_EQ(table.summary[1].cells, (std::vector<std::string>{"AVG", "0.50", "65.25", "160.00", ""}));
    // Milk of 70 and 60.5 lies 4.75 either side of the mean 65.25; twice 4.75 squared is 45.125,
    // divided by 1, and its root is 6.72.
    EXPECT_EQ(table.summary[2].cells, (std::vector<std::string>{"STD DEV", "0.71", "6.72", "56.57", ""}));
    EXPECT_TRUE(messages.Texts().empty());
}

// Each milking recorded on a test day gets its own group of columns, with the milking number in
// brackets after the date. The columns exist for the whole list as soon as one animal has the
// milking, so Daisy, who has no parlor record, gets empty cells.
TEST_F(ListGeneration, PerMilkingColumnsNameTheMilking) {
    // Both milkings belong to Clover and to the test of 1 March; the second has neither a
    // temperature nor a flag.
    doc->GetDatabase()->ExecuteSQL(
        "INSERT INTO Parlor (AnimalID, TestID, Milking, MilkQuantity, PeakTemperature, "
        "TemperatureFlag) VALUES (2, 2, 1, 30.25, 101.46, 1), (2, 2, 2, 28, NULL, NULL)");
    // The three bits ask for milk weight, peak temperature and temperature flag per milking, in
    // place of the test day columns of the stored query.
    list->AdditionalData = 0x8000 + 0x20000 + 0x40000;
    list->SummaryData = 32;
    CListTable table;
    ASSERT_TRUE(GenerateQueryList(doc.get(), *list, asOf, table));
    std::vector<std::string> headings;
    for (const CListColumn& c : table.columns)
        headings.push_back(c.heading);
    EXPECT_EQ(headings,
              (std::vector<std::string>{"Barn Name", "Previous Lactations", "Mar 1, 2024 (1) Milk Wt",
                                        "Mar 1, 2024 (1) Peak Temp", "Mar 1, 2024 (1) Temp Flag",
                                        "Mar 1, 2024 (2) Milk Wt", "Mar 1, 2024 (2) Peak Temp",
                                        "Mar 1, 2024 (2) Temp Flag", ""}));
    std::map<int, std::vector<std::string>> rows;
    for (const CListRow& r : table.rows)
        rows[r.animalID] = r.cells;
    // 101.46 is rounded to one decimal. In the second milking the NULL temperature is shown as 0.0
    // and the NULL flag as an empty cell.
    EXPECT_EQ(rows[2], (std::vector<std::string>{"Clover", "0", "30.25", "101.5\u00B0F", "Alarm", "28.00",
                                                 "0.0\u00B0F", "", ""}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Daisy", "1", "", "", "", "", "", "", ""}));
    // Counted are the animals with a figure; text columns get no summary.
    ASSERT_EQ(table.summary.size(), 1u);
    // The count goes by the text of the cells, so the 0.0 of the second milking is counted as
    // well. Previous Lactations counts both animals, Clover's 0 included.
    EXPECT_EQ(table.summary[0].cells,
              (std::vector<std::string>{"COUNT", "2", "1", "1", "", "1", "1", "", ""}));
}

// The export checks every animal and value before it touches the file, so a refusal leaves the
// earlier content in place. The last argument chooses between adding to the file and replacing it.
TEST_F(ListGeneration, IDologyFileIsAllOrNothing) {
    QTemporaryDir settings;
    const std::string file = folder.Path("rod.txt");
    // Bella has no RFID number: nothing is written, also when adding to a file.
    { std::ofstream(file, std::ios::binary) << "old\r\n"; }
    EXPECT_EQ(ExportIDologyFile(doc.get(), {1, 3}, "n", file, true).outcome,
              CIDologyExportResult::MissingRFID);
    EXPECT_EQ(ReadFile(file), "old\r\n");
    // A comma would split a value for the reader: refused, the value named.
    const CIDologyExportResult comma = ExportIDologyFile(doc.get(), {1, 2}, "dry, soon", file, false);
    EXPECT_EQ(comma.outcome, CIDologyExportResult::CommaInValue);
    EXPECT_EQ(comma.detail, "dry, soon");
    // This call was to replace the file, so the old line shows that the refusal came before the
    // file was opened for writing.
    EXPECT_EQ(ReadFile(file), "old\r\n");
    // Tag or, without one, barn name; RFID number; note; group number.
    EXPECT_EQ(ExportIDologyFile(doc.get(), {1, 2, 99}, "milking", file, true).outcome,
              CIDologyExportResult::Written);
    // The number is read from the animal, so the test does not fix it here; the property's xxx is
    // written to the file as 0.
    const std::string group =
        doc->GetObjectList().FindByID<CAnimal>(1)->GetPropertyValue("Group Number", asOf);
    const std::string number = group == "xxx" ? "0" : group;
    // Animal 99 does not exist and is passed over without an error. Clover has no tag, so her barn
    // name comes first, and the old line stays because this call adds.
    EXPECT_EQ(ReadFile(file),
              "old\r\nT1,840003001,milking," + number + "\r\nClover,840003002,milking," + number + "\r\n");
    EXPECT_EQ(ExportIDologyFile(doc.get(), {2}, "", file, false).outcome, CIDologyExportResult::Written);
    // Replacing drops all earlier lines. An empty note still keeps its place between two commas,
    // so the group number remains the fourth value.
    EXPECT_EQ(ReadFile(file), "Clover,840003002,," + number + "\r\n");
}

// A final extension of txt or csv decides in any letter case, even against the chosen filter; the
// filter counts only for other extensions such as dat. A .txt in a folder name or in the middle of
// the file name has no effect.
TEST(ListExportFormat, FinalExtensionOrChosenFilter) {
    struct Case {
        const char* path;
        bool idologyFilter;
        ListExportFormat expected;
    } cases[] = {
        {"/tmp/list.TXT", false, ListExportFormat::IDology},
        {"/tmp/list.csv", true, ListExportFormat::CommaSeparated},
        {"/tmp/my.txtfiles/list.csv", false, ListExportFormat::CommaSeparated},
        {"/tmp/list.txt.csv", false, ListExportFormat::CommaSeparated},
        {"/tmp/list.dat", true, ListExportFormat::IDology},
        {"/tmp/list.dat", false, ListExportFormat::CommaSeparated},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseListExportFormat(c.path, c.idologyFilter), c.expected) << c.path;
}

// Writes the same content twice with different options, to compare the title block, the table
// attributes, the row classes and the treatment of the blank last column.
TEST(ListPage, PrintedTableAsShown) {
    vttest::TempFolder folder;
    QTemporaryDir settings;
    // Keeps the page writer away from the settings of the user who runs the tests.
    platform::Profile::SetFolderForTesting(settings.path().toStdString());
    CListPageContent content;
    content.title = "Cows & Heifers";
    content.headings = {"Barn Name", "Milk", ""};
    // The two names sit either side of a limit: a cell of 12 characters is kept on one line with
    // nobr, one of 13 may wrap.
    content.rows = {{"Twelve chars", "7.50", ""}, {"Thirteen char", "", ""}};
    content.summaryRows = {{"TOTAL", "7.50", ""}};
    CListPageOptions options;
    options.gridLines = false;
    options.extraBlankColumn = true;
    const std::string path = folder.Path("list.htm");
    {
        // The page has its own block and is closed before the file is read, so that all of it has
        // been written.
        CVTWebPage page;
        ASSERT_TRUE(page.Open(path));
        WriteListPage(page, "<div>header</div>\n", content, options);
        page.Close();
    }
    // The heading of the blank last column has the filler width but no class, so Th cannot produce
    // it.
    const std::string filler =
        "<th align=\"left\" valign=\"top\" width=\"25%\" colspan=\"1\" rowspan=\"1\">\n"
        "&nbsp;</th>\n";
    // No day was set in the content, so the title block has no As Of line. Row classes alternate
    // starting with even, and the summary row has its own class and bold text.
    EXPECT_EQ(Body(ReadFile(path)),
              "<p  align=\"center\">\n<b>Cows &amp; Heifers<br></b>2 Animals Selected   </p>\n"
              "<table border=\"0\" cellpadding=\"1\" cellspacing=\"0\" width=\"100%\">\n<thead>\n<tr>\n" +
                  Th("Barn Name") + Th("Milk") + filler + "</tr>\n</thead>\n<tbody>\n<tr>\n" +
                  Td("tablecell-even", "<nobr>Twelve chars</nobr>") +
                  Td("tablecell-even", "<nobr>7.50</nobr>") + Td("tablecell-even", kBlank, true) +
                  "</tr>\n<tr>\n" + Td("tablecell-odd", "Thirteen char") + Td("tablecell-odd", kBlank) +
                  Td("tablecell-odd", kBlank, true) + "</tr>\n<tr>\n" +
                  Td("tablecell-summary", "<b>TOTAL</b>") + Td("tablecell-summary", "<b>7.50</b>") +
                  Td("tablecell-summary", kBlank, true) + "</tr>\n" + kTableEnd);

    // One row is left, to get the singular wording in the title block.
    content.rows.resize(1);
    content.asOf = DateTime(2024, 3, 31, 0, 0, 0);
    {
        CVTWebPage page;
        ASSERT_TRUE(page.Open(path));
        // Grid lines are on and the blank column is off: the border becomes 1 with a colour, and
        // the third heading and its cells disappear even though the content still holds them.
        WriteListPage(page, "", content, CListPageOptions{true, false});
        page.Close();
    }
    // As of another day than today; one animal; grid lines; no blank column.
    EXPECT_EQ(
        Body(ReadFile(path)),
        "<p  align=\"center\">\n<b>Cows &amp; Heifers<br></b>As Of Mar 31, 2024<br>1 Animal Selected   </p>\n"
        "<table border=\"1\" cellpadding=\"1\" cellspacing=\"0\" width=\"100%\" bordercolor=\"gray\">\n"
        "<thead>\n<tr>\n" +
            Th("Barn Name") + Th("Milk") + "</tr>\n</thead>\n<tbody>\n" +
            Row("tablecell-even", {"<nobr>Twelve chars</nobr>", "<nobr>7.50</nobr>"}) +
            Row("tablecell-summary", {"<b>TOTAL</b>", "<b>7.50</b>"}) + kTableEnd);
}

namespace {

// Two technicians, 400 days before today a breeding by Ann confirmed 300 days before today, and a
// handful of recent breedings with what followed them.
std::string Technicians(const DateTime& today) {
    // Counts back from today; a negative number gives a day to come, as for Cy's breeding planned
    // in 5 days.
    auto at = [&today](int daysAgo) { return today.AddDays(-daysAgo).ToDBString(); };
    std::string sql =
        "INSERT INTO Operator VALUES (1, 'Ann', ''), (2, 'Bob <b>', ''), (3, 'Cy', '');\n"
        "INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, Birthday) VALUES "
        "(1, 'A', 4, 0, 'F', 20200101000000), (2, 'B', 4, 0, 'F', 20200101000000), "
        "(3, 'C', 4, 0, 'F', 20200101000000), (4, 'D', 4, 0, 'F', 20200101000000), "
        "(5, 'E', 4, 0, 'F', 20200101000000), (6, 'F', 4, 0, 'F', 20200101000000);\n"
        "INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58), (4, 58), (5, 58), (6, 58);\n";
    // An operatorID below 0 is stored as NULL, and sire adds the argument row that names the bull.
    // Type 3000002 is a breeding, 3000001 a heat, 3000004 a positive pregnancy check and 3000005 a
    // negative one.
    struct Event {
        int id, animal, type, daysAgo, future, operatorID;
        bool sire;
    } events[] = {
        // Ann: confirmed after an unrelated event; confirmed long ago; a planned check only.
        {1, 1, 3000002, 60, 0, 1, true},
        {2, 1, 3000016, 50, 0, -1, false},
        {3, 1, 3000004, 20, 0, -1, false},
        {4, 2, 3000002, 400, 0, 1, true},
        {5, 2, 3000004, 300, 0, -1, false},
        {6, 3, 3000002, 40, 0, 1, true},
        {7, 3, 3000004, 5, 1, -1, false},
        // Bob: a heat first; a check on the breeding's own day, then a negative one; no sire named.
        {8, 4, 3000002, 90, 0, 2, true},
        {9, 4, 3000001, 70, 0, -1, false},
        {10, 4, 3000004, 40, 0, -1, false},
        {11, 5, 3000002, 30, 0, 2, true},
        {12, 5, 3000004, 30, 0, -1, false},
        {13, 5, 3000005, 10, 0, -1, false},
        {14, 6, 3000002, 30, 0, 2, false},
        {15, 6, 3000004, 5, 0, -1, false},
        // A planned breeding of Cy's is no breeding.
        {16, 6, 3000002, -5, 1, 3, true},
    };
    for (const Event& e : events) {
        sql += "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, OperatorID) "
               "VALUES (" +
               std::to_string(e.id) + ", " + std::to_string(e.animal) + ", " + at(e.daysAgo) + ", " +
               std::to_string(e.future) + ", " + std::to_string(e.type) + ", " +
               (e.operatorID < 0 ? std::string("NULL") : std::to_string(e.operatorID)) + ");\n";
        // Event 14 is the one breeding without this row, which is why it does not count for Bob.
        if (e.sire)
            sql += "INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue) VALUES (" +
                   std::to_string(e.id) + ", 1, 'Atlas');\n";
    }
    return sql;
}

} // namespace

// A breeding counts as a pregnancy when a positive check that has taken place follows it on a
// later day, with no heat or negative check in between. The counts are compared first, then the
// same figures on the finished page.
TEST(TechnicianReport, CountsWhatHappenedAfterEachBreeding) {
    vttest::TempFolder folder;
    vttest::MessageRecorder messages;
    // The events are dated relative to this day, and the same value goes to every call, so the
    // 12-month limits hold on whatever day the test runs.
    const DateTime today = DateTime::Today();
    vttest::TestHerdDocument doc(vttest::MakeHerdFile(folder, "herd.hrdx", Technicians(today)));
    doc.LoadAnimals();
    const CTechnicianCounts ann = CountTechnicianBreedings(&doc, 1, today);
    EXPECT_EQ(ann.breedings, 3);
    EXPECT_EQ(ann.breedingsLast12Months, 2);
    // Animal 1 counts despite the unrelated event between breeding and check, and animal 2 counts
    // too; animal 3 has only a planned check.
    EXPECT_EQ(ann.pregnancies, 2);
    // The date of the check decides here, not that of the breeding: animal 2 was bred 400 days
    // ago, outside the 12 months, but confirmed 300 days ago.
    EXPECT_EQ(ann.pregnanciesLast12Months, 2);
    const CTechnicianCounts bob = CountTechnicianBreedings(&doc, 2, today);
    EXPECT_EQ(bob.breedings, 2);
    // Animal 4 was in heat again before her positive check. Animal 5 was checked on the day of
    // breeding, which says nothing about it, and later found open.
    EXPECT_EQ(bob.pregnancies, 0);
    const CTechnicianCounts cy = CountTechnicianBreedings(&doc, 3, today);
    EXPECT_EQ(cy.breedings, 0);

    // The percentage is cut off, not rounded: 2 of 3 is 66.67 and gives 66%. Without breedings
    // there is no rate, so the text is empty and nothing is divided by 0.
    EXPECT_EQ(FormatSuccessRate(2, 3), "66%");
    EXPECT_EQ(FormatSuccessRate(3, 9), "33%");
    EXPECT_EQ(FormatSuccessRate(0, 0), "");

    QTemporaryDir settings;
    platform::Profile::SetFolderForTesting(settings.path().toStdString());
    const std::string path = folder.Path("technicians.htm");
    {
        CVTWebPage page;
        ASSERT_TRUE(page.Open(path));
        WriteTechnicianPage(page, &doc, {{1, "Ann"}, {2, "Bob <b>"}, {3, "Cy"}}, "", today, true);
        page.Close();
    }
    const std::string body = Body(ReadFile(path));
    const size_t rows = body.find("<tbody>\n");
    // Without this stop, adding 8 to npos would wrap round to 7 and compare the wrong part of the
    // page.
    ASSERT_NE(rows, std::string::npos);
    EXPECT_EQ(body.substr(0, body.find("<table")),
              "<p  align=\"center\">\n<b>Technician AI Breeding Performance Report<br></b>" +
                  FormatDisplayDate(today) + "   </p>\n");
    // Skips the 8 characters of the opening tbody line, so the column headings are not compared
    // here. Bob's name must arrive escaped, and Cy's missing rates as blank cells beside 0/0.
    EXPECT_EQ(body.substr(rows + 8), Row("tablecell-even", {"Ann", "2/3", "66%", "2/2", "100%"}) +
                                         Row("tablecell-odd", {"Bob &lt;b&gt;", "0/2", "0%", "0/2", "0%"}) +
                                         Row("tablecell-even", {"Cy", "0/0", kBlank, "0/0", kBlank}) +
                                         kTableEnd);
    EXPECT_TRUE(messages.Texts().empty());
}

// One bull has a registration number, one is inactive and one has only another identifier. The
// rows alternate over the printed bulls, so Zeus, third in the table, gets the odd class of the
// second row.
TEST(SemenInventoryPage, ActiveItemsWithTheirRegistration) {
    vttest::TempFolder folder;
    vttest::MessageRecorder messages;
    QTemporaryDir settings;
    platform::Profile::SetFolderForTesting(settings.path().toStdString());
    vttest::TestHerdDocument doc(vttest::MakeHerdFile(
        folder, "herd.hrdx",
        "INSERT INTO Semen (SemenID, BarnName, RegisteredName, RegistrationNumber, OtherID, BreedID, "
        "StrawsAvailable, CostPerStraw, Notes, Inactive) VALUES "
        "(5000001, 'Atlas', '', 'HO123', 'X1', 4, 10, 12.5, 'good & fast', 0), "
        "(5000002, 'Gone', 'Old Bull', '', '', 4, 0, 0, '', 1), "
        "(5000003, 'Zeus', '', '', 'Z-9', 4, 3, 20, '', 0);"));
    // Each object is handed over to the document's list, which owns it from then on.
    for (int id : {5000001, 5000002, 5000003})
        doc.GetObjectList().AddObject(std::make_unique<CSemen>(id, &doc));
    const std::string path = folder.Path("semen.htm");
    {
        CVTWebPage page;
        ASSERT_TRUE(page.Open(path));
        WriteSemenInventoryPage(page, &doc, "", DateTime(2024, 3, 31, 0, 0, 0), false);
        page.Close();
    }
    // The breaks inside the headings are expected as markup, while the ampersand in Atlas's note
    // is expected escaped.
    std::string head;
    for (const char* heading :
         {"Name", "Registration", "Breed", "Available<br/>Straws", "Cost/Straw", "Pregnancies/<br/>Breedings",
          "Success Rate", "Pregnancies/<br/>Breedings<br/>Last 12 Months", "Success Rate<br/>Last 12 Months",
          "Notes"})
        head += Th(heading);
    // The inactive bull is left out; without a registered name the registration number or other
    // identifier stands in the Registration column.
    EXPECT_EQ(Body(ReadFile(path)),
              "<p  align=\"center\">\n<b>Semen Inventory Summary<br></b>Mar 31, 2024   </p>\n"
              "<table border=\"0\" cellpadding=\"1\" cellspacing=\"0\" width=\"100%\">\n<thead>\n<tr>\n" +
                  head + "</tr>\n</thead>\n<tbody>\n" +
                  Row("tablecell-even", {"Atlas", "HO123", "Holstein", "10", "12.50", "0/0", kBlank, "0/0",
                                         kBlank, "good &amp; fast"}) +
                  Row("tablecell-odd",
                      {"Zeus", "Z-9", "Holstein", "3", "20.00", "0/0", kBlank, "0/0", kBlank, kBlank}) +
                  kTableEnd);
    // A report that succeeds must not show the user any message.
    EXPECT_TRUE(messages.Texts().empty());
}
