#include "testday/TestDates.h"

#include "../model/ProductionHerd.h"
#include "database/Messages.h"
#include "database/VTDBException.h"

#include <gtest/gtest.h>

namespace {

using platform::DateTime;

// Daisy (1) calved 10 Jan 2024 and milks on; Bella (2) calved 1 Oct 2023 and was dried off on
// 10 March 2024; Other (3) has rows on test 9 only, which is not combined.
// Tests 1 and 2 record individual milkings; 3, 4 and 5 keep them combined.
constexpr const char* kHerd = R"sql(
INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, PreviousLactations, Birthday) VALUES
    (1, 'Daisy', 4, 0, 'F', 0, 20210101000000), (2, 'Bella', 4, 0, 'F', 1, 20200101000000),
    (3, 'Other', 4, 0, 'F', 0, 20210101000000);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
    (1, 1, 20240110000000, 0, 3000006), (2, 2, 20231001000000, 0, 3000006),
    (3, 2, 20240310000000, 0, 3000007);
INSERT INTO Test (TestID, TestDate, TestNotes, TestType, UseIndividualMilkings) VALUES
    (1, 20240301000000, 'a', NULL, 1), (2, 20240315000000, 'b', NULL, 1),
    (3, 20240501000000, '', NULL, 0), (4, 20240515000000, '', NULL, 0), (5, 20240601000000, '', NULL, 0),
    (9, 20240701000000, '', NULL, 0);
INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity, FatQuantity, ProteinQuantity, SCC, MUN) VALUES
    (1, 1, 1, 42, 1.7, NULL, 100, 10), (1, 2, 1, 50, 1.9, NULL, 200, 14),
    (2, 1, 2, 30, NULL, NULL, NULL, 8),
    (1, 3, 1, 40, NULL, NULL, NULL, NULL), (1, 5, 1, 50, NULL, NULL, 200, NULL),
    (2, 3, 2, NULL, NULL, NULL, NULL, NULL),
    (3, 9, 1, 33, NULL, NULL, NULL, NULL);
INSERT INTO Parlor (AnimalID, TestID, Milking, MilkQuantity, FatQuantity, SCC, MilkingTime) VALUES
    (1, 1, 1, 20, 0.8, 90, 300), (1, 1, 2, 22, 0.9, NULL, 320),
    (1, 2, 1, 24, 1.0, NULL, 310), (1, 2, 2, 26, 0.9, NULL, NULL),
    (2, 1, 1, 15, NULL, NULL, NULL), (2, 1, 2, 15, NULL, NULL, NULL);
)sql";

class TestDatesTest : public vttest::ProductionHerd {
protected:
    void SetUp() override { MakeHerd(kHerd); }
    CVTDatabase& Db() { return *doc->GetDatabase(); }
    std::vector<std::vector<std::string>> Rows(std::string_view sql) { return vttest::ReadRows(path, sql); }
    void Combine(const std::vector<int>& ids, const DateTime& date) {
        CTestDateCombiner combiner(doc.get());
        std::vector<std::string> seen;
        combiner.Collect(ids, date, "Summary", "Combined test data",
                         [&](const std::string& n) { seen.push_back(n); });
        EXPECT_EQ(seen, (std::vector<std::string>{"Daisy", "Bella", "Other"}));
        int step = -1;
        combiner.Write(step);
    }
};

} // namespace

TEST_F(TestDatesTest, AddedFindDeletedAndFirstIdentifier) {
    EXPECT_EQ(AddTestDate(Db(), DateTime(2024, 8, 1, 10, 30), "Aug", true), 10);
    const auto dates = ReadTestDates(Db());
    ASSERT_EQ(dates.size(), 7u);
    EXPECT_EQ(dates.front().TestID, 10); // newest first, without the time
    EXPECT_EQ(dates.front().TestDate, DateTime(2024, 8, 1));
    EXPECT_TRUE(dates.front().UseIndividualMilkings);
    EXPECT_EQ(Rows("SELECT IFNULL(TestType, 'NULL') FROM Test WHERE TestID = 10")[0][0], "NULL");

    EXPECT_TRUE(TestDateExists(Db(), DateTime(2024, 3, 1)));
    EXPECT_FALSE(TestDateExists(Db(), DateTime(2024, 3, 1), {1}));
    EXPECT_EQ(FindOrAddTestDate(Db(), DateTime(2024, 3, 15), 100, "x"), 2);

    DeleteTestDate(Db(), 1);
    EXPECT_EQ(
        Rows("SELECT (SELECT COUNT(*) FROM Test WHERE TestID = 1) || (SELECT COUNT(*) FROM Lactation WHERE "
             "TestID = 1) || (SELECT COUNT(*) FROM Parlor WHERE TestID = 1)")[0][0],
        "000");

    // A herd without test dates starts at 1, whichever way the date is added.
    Db().ExecuteSQL("DELETE FROM Parlor; DELETE FROM Lactation; DELETE FROM Test;");
    EXPECT_EQ(FindOrAddTestDate(Db(), DateTime(2024, 9, 1), 100, "x"), 1);
    EXPECT_EQ(AddTestDate(Db(), DateTime(2024, 9, 2), "", false), 2);
}

TEST_F(TestDatesTest, CombiningAveragesKeepsMunLactationsAndMilkings) {
    Combine({1, 2}, DateTime(2024, 3, 15));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Test WHERE TestID IN (1, 2)")[0][0], "0");
    // Daisy on the combined date: each milking averaged, the day their sum; SCC, MUN and her
    // lactation number kept.
    EXPECT_EQ(
        Rows("SELECT t.TestDate, t.TestType, t.TestNotes, t.UseIndividualMilkings, l.MilkQuantity, "
             "printf('%.2f', l.FatQuantity), IFNULL(l.ProteinQuantity, 'NULL'), l.SCC, l.MUN, l.Lactation "
             "FROM Lactation l JOIN Test t ON t.TestID = l.TestID WHERE l.AnimalID = 1 AND t.TestType = 100"),
        (std::vector<std::vector<std::string>>{
            {"20240315000000", "100", "Summary", "1", "46.0", "1.80", "NULL", "150", "12.0", "1"}}));
    EXPECT_EQ(Rows("SELECT p.Milking, p.MilkQuantity, printf('%.2f', p.FatQuantity), IFNULL(p.SCC, 'NULL'), "
                   "p.MilkingTime FROM Parlor p JOIN Test t ON t.TestID = p.TestID "
                   "WHERE p.AnimalID = 1 AND t.TestDate = 20240315000000 ORDER BY p.Milking"),
              (std::vector<std::vector<std::string>>{{"1", "22.0", "0.90", "90", "305"},
                                                     {"2", "24.0", "0.90", "NULL", "320"}}));
    // Bella was dry on 15 March: her record goes to the day before her dry-off, under a test date of
    // that day, with her milkings and MUN.
    EXPECT_EQ(
        Rows("SELECT t.TestDate, t.TestType, t.TestNotes, l.MilkQuantity, l.MUN, l.Lactation, "
             "(SELECT COUNT(*) FROM Parlor p WHERE p.TestID = t.TestID AND p.AnimalID = 2) "
             "FROM Lactation l JOIN Test t ON t.TestID = l.TestID WHERE l.AnimalID = 2 AND t.TestType = 100"),
        (std::vector<std::vector<std::string>>{
            {"20240309000000", "100", "Combined test data", "30.0", "8.0", "2", "2"}}));
    // Other's test was not combined.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Lactation WHERE AnimalID = 3 AND TestID = 9")[0][0], "1");
}

TEST_F(TestDatesTest, CombiningDaysWithoutMilkingsAveragesWhatTheRowsHold) {
    Combine({3, 4, 5}, DateTime(2024, 6, 1));
    // Milk on two of three dates gives their mean; SCC on one date only is kept; no fat, no MUN.
    EXPECT_EQ(Rows("SELECT l.MilkQuantity, l.SCC, IFNULL(l.FatQuantity, 'NULL'), IFNULL(l.MUN, 'NULL'), "
                   "t.UseIndividualMilkings FROM Lactation l JOIN Test t ON t.TestID = l.TestID "
                   "WHERE l.AnimalID = 1 AND t.TestType = 100"),
              (std::vector<std::vector<std::string>>{{"45.0", "200", "NULL", "NULL", "0"}}));
    // Bella (dry since March) had an empty row on test 3: her averages of 0 are stored as none.
    EXPECT_EQ(Rows("SELECT t.TestDate, IFNULL(l.MilkQuantity, 'NULL') FROM Lactation l JOIN Test t "
                   "ON t.TestID = l.TestID WHERE l.AnimalID = 2 AND t.TestType = 100"),
              (std::vector<std::vector<std::string>>{{"20240309000000", "NULL"}}));
}

TEST_F(TestDatesTest, AFailedCombineChangesNothing) {
    Db().ExecuteSQL(
        "CREATE TRIGGER RefuseCombined BEFORE INSERT ON Test WHEN NEW.TestType = 100 "
        "AND CAST(NEW.TestDate AS INTEGER) < 20240315000000 BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const auto before =
        Rows("SELECT (SELECT COUNT(*) FROM Test) || '/' || (SELECT COUNT(*) FROM Lactation) || '/' "
             "|| (SELECT COUNT(*) FROM Parlor)");
    CTestDateCombiner combiner(doc.get());
    combiner.Collect({1, 2}, DateTime(2024, 3, 15), "Summary", "Combined test data");
    int step = -1;
    // Daisy's record is written, Bella's test date of 9 March is refused: all of it goes.
    EXPECT_EQ(vttest::ThrownMessage([&] { combiner.Write(step); }), "refused");
    EXPECT_EQ(step, 2);
    EXPECT_EQ(Rows("SELECT (SELECT COUNT(*) FROM Test) || '/' || (SELECT COUNT(*) FROM Lactation) || '/' "
                   "|| (SELECT COUNT(*) FROM Parlor)"),
              before);
    EXPECT_FALSE(Db().IsInTransaction());
}
