// Old herd files of both Access formats, written from the page format, converted through the
// reader of old files: every value of the new herd is checked. The files hold texts with accents,
// memos inside their row, on one long value page and over several, compressed texts (Jet 4),
// yes/no, money, dates, Single and Double, no-values, a table over several data pages whose usage
// map lies on a page of its own, a deleted row, a row moved to another page and Jet 3 rows longer
// than 256 bytes (whose offsets need a jump table). Long binary values are read on their own.
#include "Conversion.h"
#include "JetFileWriter.h"
#include "MdbSource.h"
#include "StagedHerd.h"

#include "support/DatabaseFiles.h"

#include <gtest/gtest.h>

#include <cstdio>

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

class AccessFileConversion : public ::testing::TestWithParam<vttest::JetVersion> {};

TEST_P(AccessFileConversion, EveryValueComesThroughTheReader) {
    vttest::EnsureCoreApplication();
    vttest::TempFolder folder;
    const std::string old = folder.Path("Old Herd.hrd"), target = folder.Path("Old Herd.hrdx");
    const auto dataPages = vttest::WriteJetFile(old, GetParam(), OldHerd());
    ASSERT_GE(dataPages.at("Growth"), 2);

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
    std::string error;
    ASSERT_TRUE(source.Open(old, error)) << error;
    std::vector<CSourceColumn> columns;
    ASSERT_TRUE(source.OpenTable("Picture", columns, error)) << error;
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

INSTANTIATE_TEST_SUITE_P(Jet, AccessFileConversion,
                         ::testing::Values(vttest::JetVersion::Jet4, vttest::JetVersion::Jet3),
                         [](const auto& info) {
                             return info.param == vttest::JetVersion::Jet4 ? "Jet4" : "Jet3";
                         });

} // namespace
