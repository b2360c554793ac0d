// Old herd files of both Access formats, written from the page format, converted through the
// reader of old files: every value of the new herd is checked. The files hold texts with accents,
// memos inside their row, on one long value page and over several, compressed texts (Jet 4),
// yes/no, money, dates, Single and Double, no-values, a table over several data pages whose usage
// map lies on a page of its own, a deleted row, a row moved to another page and Jet 3 rows longer
// than 256 bytes (whose offsets need a jump table). Long binary values are read on their own.
// Damaged files (a lost or zeroed data page, a page claiming more rows than it holds, memo and long
// binary chains that loop or run into another value) convert with the damage reported.
#include "Conversion.h"
#include "JetFileWriter.h"
#include "MdbSource.h"
#include "StagedHerd.h"

#include "support/BackupFixtures.h"
#include "support/DatabaseFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

using Rows = std::vector<std::vector<std::string>>;
using vttest::JetRow;
using vttest::JetTable;

CSourceValue Null() {
    return CSourceValue{};
}
CSourceValue Int(int64_t v) {
    return vttest::JetValue(&CSourceValue::integer, v);
}
CSourceValue Yes(bool v) {
    return Int(v ? 1 : 0);
}
CSourceValue Money(int64_t tenThousandths) {
    return vttest::JetValue(&CSourceValue::money, tenThousandths);
}
CSourceValue Real(double v) {
    return vttest::JetValue(&CSourceValue::real, v);
}
CSourceValue Date(const platform::DateTime& d) {
    return vttest::JetValue(&CSourceValue::date, d);
}
CSourceValue Str(const std::string& v) {
    return vttest::JetValue(&CSourceValue::text, v);
}

constexpr int kBoolean = static_cast<int>(JetType::Boolean), kInteger = static_cast<int>(JetType::Integer),
              kLong = static_cast<int>(JetType::Long), kCurrency = static_cast<int>(JetType::Currency),
              kSingle = static_cast<int>(JetType::Single), kDouble = static_cast<int>(JetType::Double),
              kDate = static_cast<int>(JetType::DateTime), kText = static_cast<int>(JetType::Text),
              kMemo = static_cast<int>(JetType::Memo);

// The growth rows: enough to fill more than one data page, one of them deleted and one moved to
// a later page.
constexpr int kGrowthRows = 160, kDeletedGrowthRow = 100, kMovedGrowthRow = 5;

// Notes of a page and of several pages, kept on long value pages.
std::string LongNotes(int lines, const std::string& line) {
    std::string out;
    for (int i = 0; i < lines; ++i)
        out += (i ? "\r\n" : "") + std::to_string(i) + ". " + line;
    return out;
}
const std::string kPageOfNotes = LongNotes(20, "Très calme à la traite.");
const std::string kPagesOfNotes = LongNotes(120, "Génisse née au pré, sevrée à 8 semaines.");

std::string Joined(std::string text) {
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c == '\n' ? '|' : c;
    return out;
}

// Texts that make Bella's row longer than 512 bytes in Jet 3 (its data ending before byte 512, so
// that its jump table ends in a dummy entry) and Zoë's longer than 256.
const std::string kLongName = "É" + std::string(199, 'r');
const std::string kLongMarkings = std::string(235, 'm') + "ü";

platform::DateTime GrowthDate(int i) {
    return platform::DateTime(2023, 1, 1).AddDays(i);
}

std::vector<JetTable> OldHerd() {
    std::vector<JetTable> tables;
    tables.push_back({"Version",
                      {{"MajorVersionNumber", kLong},
                       {"MinorVersionNumber", kLong},
                       {"VersionDate", kDate},
                       {"EditionNumber", kLong}},
                      {{{Int(4), Int(100), Date(platform::DateTime(1899, 12, 30)), Int(0)}}}});
    tables.push_back(
        {"Breed",
         {{"BreedID", kLong}, {"SpeciesID", kLong}, {"BreedName", kText}, {"IconIndex", kInteger}},
         {{{Int(1), Int(1), Str("Holstein"), Int(1)}},
          {{Int(2), Int(1), Str("Montbéliarde"), Int(2)}},
          {{Int(3), Int(2), Str("Saanen"), Null()}}}});
    tables.push_back({"Customer",
                      {{"CustomerID", kLong}, {"CustomerName", kText}, {"City", kText}, {"State", kText}},
                      {{{Int(9000001), Str("Åsa Lindqvist"), Str("Malmö"), Null()}}},
                      true});
    tables.push_back(
        {"EventType",
         {{"EventTypeID", kLong},
          {"EventName", kText},
          {"CanDelete", kBoolean},
          {"DeleteRemindersWithin", kLong},
          {"EventCost", kCurrency},
          {"AutoMoveToGroup", kLong},
          {"AbbreviatedEventName", kText},
          {"CutoffEventTypeID", kLong}},
         {{{Int(3000002), Str("Breeding"), Yes(false), Int(30), Money(125000), Int(-1), Str("Brdng"),
            Int(-1)}},
          {{Int(3000020), Str("Pédicure"), Yes(true), Null(), Money(-3333), Int(-1), Null(), Int(-1)}}}});
    tables.push_back(
        {"Animal",
         {{"AnimalID", kLong},
          {"BarnName", kText},
          {"Birthday", kDate},
          {"BreedID", kLong},
          {"Sex", kText},
          {"DoNotBreed", kBoolean},
          {"CustomerID", kLong},
          {"BillingProfileID", kLong},
          {"Notes", kMemo},
          {"BirthWeight", kInteger},
          {"RegisteredName", kText},
          {"Markings", kText}},
         {{{Int(1), Str("Bella"), Date(platform::DateTime(2014, 3, 1, 7, 5, 9)), Int(1), Str("F"), Yes(false),
            Int(0), Int(-1), Str("Première ligne\r\ndeuxième"), Int(41), Str(kLongName), Str(kLongMarkings)}},
          {{Int(2), Str("Zoë"), Null(), Int(2), Str("F"), Yes(true), Int(9000001), Int(0), Str(kPageOfNotes),
            Null(), Str(kLongName.substr(0, 151)), Str(kLongMarkings.substr(0, 100))}},
          {{Int(3), Str("Gone"), Null(), Int(1), Str("F"), Yes(false), Null(), Null(), Str("deleted"), Int(1),
            Null(), Null()},
           true},
          {{Int(4), Str("François"), Date(platform::DateTime(2020, 2, 29)), Int(1), Str("M"), Yes(false),
            Int(9000001), Null(), Str(kPagesOfNotes), Int(38), Null(), Null()}},
          {{Int(5), Str("Brume"), Null(), Int(3), Str("F"), Yes(false), Null(), Null(), Str(""), Null(),
            Null(), Null()}}}});
    tables.push_back({"Event",
                      {{"EventID", kLong},
                       {"AnimalID", kLong},
                       {"EventDate", kDate},
                       {"IsFutureEvent", kBoolean},
                       {"EventTypeID", kLong},
                       {"EventCost", kCurrency},
                       {"OperatorID", kLong},
                       {"EventNotes", kText}},
                      {{{Int(1), Int(1), Date(platform::DateTime(2023, 5, 10)), Yes(false), Int(3000002),
                         Money(125000), Int(-1), Str("Taureau: Élan")}},
                       {{Int(2), Int(2), Date(platform::DateTime(2023, 6, 1, 13, 30, 0)), Yes(true),
                         Int(3000020), Money(-5000), Int(0), Str("Prix 25 € (paille)")}},
                       {{Int(3), Int(4), Date(platform::DateTime(2024, 1, 15)), Yes(false), Int(3000002),
                         Money(12345678912), Null(), Null()}}},
                      true});
    tables.push_back(
        {"Test",
         {{"TestID", kLong},
          {"TestDate", kDate},
          {"TestNotes", kText},
          {"TestType", kLong},
          {"UseIndividualMilkings", kBoolean}},
         {{{Int(1), Date(platform::DateTime(2023, 7, 4)), Str("Contrôle"), Int(0), Yes(true)}}}});
    tables.push_back(
        {"Lactation",
         {{"AnimalID", kLong},
          {"TestID", kLong},
          {"DIM", kInteger},
          {"Lactation", kInteger},
          {"MilkQuantity", kDouble},
          {"FatQuantity", kDouble},
          {"ProteinQuantity", kDouble},
          {"SCC", kLong},
          {"MUN", kSingle}},
         {{{Int(1), Int(1), Int(125), Int(2), Real(32.7), Real(3.91), Null(), Int(185), Real(12.1)}},
          {{Int(2), Int(1), Int(40), Int(1), Real(28.25), Null(), Real(3.2), Null(), Null()}}}});
    JetTable growth{
        "Growth",
        {{"AnimalID", kLong}, {"Date", kDate}, {"Weight", kLong}, {"BCS", kSingle}, {"Notes", kText}},
        {}};
    growth.mapOnPages = true;
    for (int i = 0; i < kGrowthRows; ++i)
        growth.rows.push_back(
            {{Int(i % 2 ? 4 : 1), Date(GrowthDate(i)), Int(i == kDeletedGrowthRow ? 9999 : 300 + i),
              Real(2 + (1 + i % 9) / 10.0), i % 10 == 0 ? Str("Pesée n° " + std::to_string(i)) : Null()},
             i == kDeletedGrowthRow,
             i == kMovedGrowthRow});
    tables.push_back(std::move(growth));
    return tables;
}

Rows ExpectedGrowth() {
    Rows rows;
    for (int i = 0; i < kGrowthRows; ++i)
        if (i != kDeletedGrowthRow)
            rows.push_back({i % 2 ? "4" : "1", GrowthDate(i).ToDBString(), std::to_string(300 + i),
                            "2." + std::to_string(1 + i % 9),
                            i % 10 == 0 ? "Pesée n° " + std::to_string(i) : "NULL"});
    return rows;
}

// The reader on one table of the file.
::testing::AssertionResult OpenTableOf(CMdbSource& source, const std::string& path,
                                       const std::string& table) {
    std::string error;
    std::vector<CSourceColumn> columns;
    if (!source.Open(path, error) || !source.OpenTable(table, columns, error))
        return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

class AccessFileConversion : public ::testing::TestWithParam<vttest::JetVersion> {};

TEST_P(AccessFileConversion, EveryValueComesThroughTheReader) {
    vttest::EnsureCoreApplication();
    vttest::TempFolder folder;
    const std::string old = folder.Path("Old Herd.hrd"), target = folder.Path("Old Herd.hrdx");
    const vttest::JetFileLayout layout = vttest::WriteJetFile(old, GetParam(), OldHerd());
    ASSERT_GE(layout.dataPages.at("Growth").size(), 2u);

    CConversionUI ui;
    CMdbSource source;
    CConversion conversion(old, target, source, ui);
    ASSERT_TRUE(conversion.Run()) << conversion.GetMessages();
    const std::string& messages = conversion.GetMessages();
    EXPECT_EQ(conversion.GetWarningCount(), 0) << messages;
    EXPECT_EQ(messages.find("Insert statement failed"), std::string::npos) << messages;
    for (const JetTable& t : OldHerd())
        EXPECT_EQ(messages.find("Cannot process table " + t.name + " "), std::string::npos) << messages;

    EXPECT_EQ(
        vttest::ReadRows(target, "SELECT MajorVersionNumber, MinorVersionNumber FROM Version ORDER BY ROWID"),
        (Rows{{"4", "100"}, {"5", "5"}}));
    EXPECT_EQ(
        vttest::ReadRows(target,
                         "SELECT BreedID, SpeciesID, BreedName, IconIndex FROM Breed ORDER BY BreedID"),
        (Rows{{"1", "1", "Holstein", "1"}, {"2", "1", "Montbéliarde", "2"}, {"3", "2", "Saanen", "NULL"}}));
    EXPECT_EQ(vttest::ReadRows(target, "SELECT CustomerID, CustomerName, City, State FROM Customer"),
              (Rows{{"9000001", "Åsa Lindqvist", "Malmö", "NULL"}}));
    EXPECT_EQ(vttest::ReadRows(target,
                               "SELECT EventTypeID, EventName, CanDelete, DeleteRemindersWithin, EventCost, "
                               "AutoMoveToGroup, AbbreviatedEventName, CutoffEventTypeID FROM EventType "
                               "WHERE EventTypeID > 0 ORDER BY EventTypeID"),
              (Rows{{"3000002", "Breeding", "0", "30", "12.5", "-1", "Brdng", "-1"},
                    {"3000020", "Pédicure", "1", "NULL", "-0.3333", "-1", "NULL", "-1"}}));
    // The deleted animal stays out; a memo's line breaks are kept as "|"; an empty memo is no value.
    EXPECT_EQ(vttest::ReadRows(target,
                               "SELECT AnimalID, BarnName, Birthday, BreedID, Sex, DoNotBreed, CustomerID, "
                               "BillingProfileID, Notes, BirthWeight FROM Animal ORDER BY AnimalID"),
              (Rows{{"1", "Bella", "20140301070509", "1", "F", "0", "NULL", "NULL", "Première ligne|deuxième",
                     "41"},
                    {"2", "Zoë", "NULL", "2", "F", "1", "9000001", "0", Joined(kPageOfNotes), "NULL"},
                    {"4", "François", "20200229000000", "1", "M", "0", "9000001", "NULL",
                     Joined(kPagesOfNotes), "38"},
                    {"5", "Brume", "NULL", "3", "F", "0", "NULL", "NULL", "NULL", "NULL"}}));
    EXPECT_EQ(vttest::ReadRows(target, "SELECT RegisteredName, Markings FROM Animal ORDER BY AnimalID"),
              (Rows{{kLongName, kLongMarkings},
                    {kLongName.substr(0, 151), kLongMarkings.substr(0, 100)},
                    {"NULL", "NULL"},
                    {"NULL", "NULL"}}));
    EXPECT_EQ(vttest::ReadRows(target,
                               "SELECT EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventCost, "
                               "OperatorID, EventNotes FROM Event ORDER BY EventID"),
              (Rows{{"1", "1", "20230510000000", "0", "3000002", "12.5", "NULL", "Taureau: Élan"},
                    {"2", "2", "20230601133000", "1", "3000020", "-0.5", "NULL", "Prix 25 € (paille)"},
                    {"3", "4", "20240115000000", "0", "3000002", "1234567.8912", "NULL", "NULL"}}));
    EXPECT_EQ(vttest::ReadRows(
                  target, "SELECT TestID, TestDate, TestNotes, TestType, UseIndividualMilkings FROM Test"),
              (Rows{{"1", "20230704000000", "Contrôle", "0", "1"}}));
    EXPECT_EQ(vttest::ReadRows(target, "SELECT AnimalID, TestID, DIM, Lactation, MilkQuantity, FatQuantity, "
                                       "ProteinQuantity, SCC, MUN FROM Lactation ORDER BY AnimalID"),
              (Rows{{"1", "1", "125", "2", "32.7", "3.91", "NULL", "185", "12.1"},
                    {"2", "1", "40", "1", "28.25", "NULL", "3.2", "NULL", "NULL"}}));
    EXPECT_EQ(vttest::ReadRows(target, "SELECT AnimalID, Date, Weight, BCS, Notes FROM Growth ORDER BY Date"),
              ExpectedGrowth());
    EXPECT_EQ(vttest::ReadValue(target, "PRAGMA integrity_check"), "ok");
}

// Herd tables hold no long binary values; the reader takes them whole all the same: inside the
// row, in one row of a long value page and in a chain of parts over several pages.
TEST_P(AccessFileConversion, LongBinaryValuesAreReadWhole) {
    vttest::TempFolder folder;
    const std::string old = folder.Path("Pictures.hrd");
    std::vector<std::vector<uint8_t>> values;
    for (size_t size : {10, 1000, 10000}) {
        values.emplace_back(size);
        for (size_t i = 0; i < size; ++i)
            values.back()[i] = static_cast<uint8_t>(i * 7 + size);
    }
    JetTable pictures{"Picture", {{"PictureID", kLong}, {"Data", static_cast<int>(JetType::OLE)}}, {}};
    for (size_t i = 0; i < values.size(); ++i)
        pictures.rows.push_back(
            {{Int(static_cast<int64_t>(i)), vttest::JetValue(&CSourceValue::bytes, values[i])}});
    pictures.rows.push_back({{Int(3), Null()}});
    vttest::WriteJetFile(old, GetParam(), {pictures});

    CMdbSource source;
    ASSERT_TRUE(OpenTableOf(source, old, "Picture"));
    std::string error;
    std::vector<CSourceValue> row;
    for (const auto& expected : values) {
        ASSERT_EQ(source.NextRow(row, error), 1) << error;
        EXPECT_FALSE(row[1].null);
        EXPECT_EQ(row[1].bytes, expected) << expected.size();
    }
    ASSERT_EQ(source.NextRow(row, error), 1) << error;
    EXPECT_TRUE(row[1].null);
    EXPECT_EQ(source.NextRow(row, error), 0);
}

// A conversion of an old file through the reader of old files, without a window.
struct Converted {
    bool ok = false;
    std::string messages;
    int warnings = 0;
};

// The error lines of a run, but for the tables the small old herds lack.
std::vector<std::string> ErrorsBesideMissingTables(const std::string& messages) {
    std::vector<std::string> errors;
    size_t at = 0;
    while (at < messages.size()) {
        const size_t end = std::min(messages.find("\r\n", at), messages.size());
        const std::string line = messages.substr(at, end - at);
        if (line.starts_with("Error: ") && !line.ends_with(" does not exist."))
            errors.push_back(line);
        at = end + 2;
    }
    return errors;
}

Converted Convert(const std::string& old, const std::string& target) {
    vttest::EnsureCoreApplication();
    CConversionUI ui;
    CMdbSource source;
    CConversion conversion(old, target, source, ui);
    Converted out;
    out.ok = conversion.Run();
    out.messages = conversion.GetMessages();
    out.warnings = conversion.GetWarningCount();
    return out;
}

using DamagedAccessFile = AccessFileConversion;

std::string VersionName(const ::testing::TestParamInfo<vttest::JetVersion>& info) {
    return info.param == vttest::JetVersion::Jet4 ? "Jet4" : "Jet3";
}

// A data page in Growth's usage map that the file lost: the file ends before it, it was zeroed, or
// it claims more rows than a page has room for. The conversion ends with an error naming the table
// and the page; the rows of the pages before it come through, nothing is made up from the damaged
// page, and every other table is whole.
TEST_P(DamagedAccessFile, ADamagedDataPageIsAnErrorOfItsTable) {
    struct Case {
        const char* what;
        bool mapOnPages; // the map of the second kind lies on a page after the data
        size_t damaged;  // which of Growth's data pages
        std::function<void(const std::string&, const vttest::JetFileLayout&, uint32_t)> damage;
        std::string reason;
    };
    const vttest::JetVersion version = GetParam();
    const Case cases[] = {
        {"the file ends before the page", false, 1,
         [](const std::string& path, const vttest::JetFileLayout& layout, uint32_t page) {
             std::filesystem::resize_file(path, page * layout.pageSize);
         },
         "lies beyond the end of the file."},
        {"the page is zeroed", true, 1,
         [version](const std::string& path, const vttest::JetFileLayout&, uint32_t page) {
             vttest::ZeroJetPage(path, version, page);
         },
         "does not belong to the table."},
        {"the page claims 65535 rows", true, 0,
         [version](const std::string& path, const vttest::JetFileLayout&, uint32_t page) {
             vttest::SetJetRowCount(path, version, page, 65535);
         },
         "lists 65535 rows, more than a page can hold."},
    };
    const Rows expected = ExpectedGrowth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vttest::TempFolder folder;
        const std::string old = folder.Path("Old Herd.hrd"), target = folder.Path("Old Herd.hrdx");
        std::vector<JetTable> tables = OldHerd();
        ASSERT_EQ(tables.back().name, "Growth");
        tables.back().mapOnPages = c.mapOnPages;
        const vttest::JetFileLayout layout = vttest::WriteJetFile(old, version, tables);
        const uint32_t page = layout.dataPages.at("Growth").at(c.damaged);
        c.damage(old, layout, page);
        const std::string oldBytes = vttest::ReadFileBytes(old);

        const Converted run = Convert(old, target);
        ASSERT_TRUE(run.ok) << run.messages;
        EXPECT_EQ(ErrorsBesideMissingTables(run.messages),
                  std::vector<std::string>{"Error: Cannot process table Growth in source database: Page " +
                                           std::to_string(page) + " of table Growth " + c.reason});
        const Rows growth = vttest::ReadRows(target, "SELECT AnimalID, Date, Weight, BCS, Notes FROM Growth");
        for (const auto& row : growth)
            EXPECT_NE(std::find(expected.begin(), expected.end(), row), expected.end()) << row[1];
        if (c.damaged == 0)
            EXPECT_TRUE(growth.empty());
        else
            EXPECT_TRUE(!growth.empty() && growth.size() < expected.size()) << growth.size();
        EXPECT_EQ(vttest::ReadValue(target, "SELECT COUNT(*) FROM Animal"), "4");
        EXPECT_EQ(vttest::ReadFileBytes(old), oldBytes);
    }
}

// The reader's own bound: a data page's row table is taken only when the count and its offsets
// fit the page, so no offset is read beyond the page's bytes.
TEST(AccessFileReader, APageRowTableMustFitThePage) {
    for (const auto& [pageSize, rowCountAt] : {std::pair<size_t, size_t>{2048, 8}, {4096, 12}}) {
        const int most = static_cast<int>((pageSize - rowCountAt - 2) / 2);
        for (const auto& [claimed, taken] :
             {std::pair<int, int>{0, 0}, {1, 1}, {most, most}, {most + 1, -1}, {65535, -1}}) {
            std::vector<unsigned char> page(pageSize, 0);
            page[rowCountAt] = static_cast<unsigned char>(claimed);
            page[rowCountAt + 1] = static_cast<unsigned char>(claimed >> 8);
            EXPECT_EQ(CMdbSource::RowsOnPage(page.data(), page.size(), rowCountAt), taken)
                << pageSize << " " << claimed;
        }
        // A page too small to hold even the count.
        std::vector<unsigned char> page(rowCountAt + 1, 0);
        EXPECT_EQ(CMdbSource::RowsOnPage(page.data(), page.size(), rowCountAt), -1);
    }
}

// Notes kept in a chain of parts that is damaged: a part of no bytes leading back to itself, a part
// leading back to itself, a chain that runs into the parts of another animal's notes. Each ends at
// once with a warning naming the table and the row; those notes are left out, never replaced by
// another animal's, and the other animals keep theirs.
TEST_P(DamagedAccessFile, ADamagedMemoChainIsLeftOutWithAWarning) {
    const std::string otherNotes = LongNotes(200, "Vache suitée, boiterie légère à l'arrière.");
    struct Case {
        const char* what;
        size_t part;       // of François's notes
        bool toOtherNotes; // else to the part itself
        bool empty;        // the part keeps only its pointer
        std::string reason;
    };
    const Case cases[] = {
        {"a part of no bytes leads to itself", 0, false, true,
         "its parts do not add up to its stated length"},
        {"a part leads to itself", 1, false, false, "its parts lead back to a part already read"},
        {"the chain runs into Bella's notes", 0, true, false, "its parts do not add up to its stated length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vttest::TempFolder folder;
        const std::string old = folder.Path("Old Herd.hrd"), target = folder.Path("Old Herd.hrdx");
        std::vector<JetTable> tables = OldHerd();
        JetTable& animals = tables[4];
        ASSERT_EQ(animals.name, "Animal");
        animals.rows[0].values[8] = Str(otherNotes);
        const vttest::JetFileLayout layout = vttest::WriteJetFile(old, GetParam(), tables);
        // Bella's notes, Zoë's on one page, François's.
        const auto& values = layout.longValues.at("Animal");
        ASSERT_EQ(values.size(), 3u);
        ASSERT_GE(values[2].size(), 2u);
        const uint32_t part = values[2][c.part];
        vttest::LinkLongValuePart(old, GetParam(), part, c.toOtherNotes ? values[0][0] : part, c.empty);

        const Converted run = Convert(old, target);
        ASSERT_TRUE(run.ok) << run.messages;
        EXPECT_TRUE(ErrorsBesideMissingTables(run.messages).empty()) << run.messages;
        EXPECT_EQ(run.warnings, 1) << run.messages;
        EXPECT_NE(
            run.messages.find(
                "Warning: The value of column Notes in row 3 of table Animal is left out: " + c.reason + "."),
            std::string::npos)
            << run.messages;
        EXPECT_EQ(
            vttest::ReadRows(target, "SELECT AnimalID, Notes FROM Animal ORDER BY AnimalID"),
            (Rows{{"1", Joined(otherNotes)}, {"2", Joined(kPageOfNotes)}, {"4", "NULL"}, {"5", "NULL"}}));
    }
}

// A long binary value whose chain leads back to its first part is left out with a warning naming
// the table and the row; the next row's value is read whole.
TEST_P(DamagedAccessFile, ADamagedLongBinaryChainIsLeftOutWithAWarning) {
    vttest::TempFolder folder;
    const std::string old = folder.Path("Pictures.hrd");
    std::vector<uint8_t> picture(10000);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint8_t>(i * 13);
    JetTable pictures{"Picture", {{"PictureID", kLong}, {"Data", static_cast<int>(JetType::OLE)}}, {}};
    for (int64_t id : {1, 2})
        pictures.rows.push_back({{Int(id), vttest::JetValue(&CSourceValue::bytes, picture)}});
    const vttest::JetFileLayout layout = vttest::WriteJetFile(old, GetParam(), {pictures});
    const auto& first = layout.longValues.at("Picture").at(0);
    ASSERT_GE(first.size(), 2u);
    vttest::LinkLongValuePart(old, GetParam(), first.back(), first.front(), false);

    CMdbSource source;
    ASSERT_TRUE(OpenTableOf(source, old, "Picture"));
    std::string error;
    std::vector<CSourceValue> row;
    ASSERT_EQ(source.NextRow(row, error), 1) << error;
    EXPECT_EQ(row[0].integer, 1);
    EXPECT_TRUE(row[1].null);
    EXPECT_EQ(
        source.TakeWarnings(),
        std::vector<std::string>{"The value of column Data in row 1 of table Picture is left out: its parts "
                                 "lead back to a part already read."});
    ASSERT_EQ(source.NextRow(row, error), 1) << error;
    EXPECT_EQ(row[0].integer, 2);
    EXPECT_EQ(row[1].bytes, picture);
    EXPECT_TRUE(source.TakeWarnings().empty());
    EXPECT_EQ(source.NextRow(row, error), 0);
}

INSTANTIATE_TEST_SUITE_P(Jet, DamagedAccessFile,
                         ::testing::Values(vttest::JetVersion::Jet4, vttest::JetVersion::Jet3), VersionName);

INSTANTIATE_TEST_SUITE_P(Jet, AccessFileConversion,
                         ::testing::Values(vttest::JetVersion::Jet4, vttest::JetVersion::Jet3), VersionName);

} // namespace
