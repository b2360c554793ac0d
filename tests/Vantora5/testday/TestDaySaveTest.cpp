/*
 * Checks that storing, estimating and deleting test-day figures keeps an animal's day row in step
 * with her single milkings. The saving tests start from a fresh herd file, change it through
 * CTestDaySave and read the rows back with SQL, so a mistake in saving cannot be hidden by the
 * same mistake in reading. In the starting data Daisy's day on test 2 is already the sum of her
 * milkings, 20 + 22 = 42, and the later sums build on that. The rules for entered values and the
 * conversion of weights are free functions and are tested with plain numbers.
 */
#include "testday/TestDaySave.h"

#include "../model/ProductionHerd.h"
#include "database/Messages.h"
#include "database/VTDBException.h"

#include <gtest/gtest.h>

namespace {

using platform::DateTime;

// Daisy (1) calved 10 Jan 2024, Heifer (2) never calved. Test 1 keeps milkings combined, test 2
// individual milkings; Daisy has a day row with its milkings on test 2 already.
constexpr const char* kHerd = R"sql(
INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, PreviousLactations, Birthday) VALUES
    (1, 'Daisy', 4, 0, 'F', 0, 20210101000000), (2, 'Heifer', 4, 0, 'F', 0, 20230101000000);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
    (1, 1, 20240110000000, 0, 3000006);
INSERT INTO Test (TestID, TestDate, TestNotes, TestType, UseIndividualMilkings) VALUES
    (1, 20240301000000, '', NULL, 0), (2, 20240401000000, '', NULL, 1);
INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity, FatQuantity, ProteinQuantity, SCC, MUN) VALUES
    (1, 1, 1, 40, 1.6, 1.2, 200, 11), (1, 2, 1, 42, 1.7, NULL, 150, 12);
INSERT INTO Parlor (AnimalID, TestID, Milking, MilkQuantity, FatQuantity, ProteinQuantity) VALUES
    (1, 2, 1, 20, 0.8, NULL), (1, 2, 2, 22, 0.9, NULL);
)sql";

// Gives the tests a new herd file each and turns its rows into short strings, so that one
// comparison covers a whole row.
class TestDaySaveTest : public vttest::ProductionHerd {
protected:
    void SetUp() override { MakeHerd(kHerd); }
    // Builds the SQL for one column with two decimals. NULL needs its own branch because SQLite's
    // printf would show it as 0.00, the same as a stored zero. The doubled percent signs leave a
    // single one for SQLite.
    static std::string Decimal(const char* column) {
        return FormatText("CASE WHEN %s IS NULL THEN 'NULL' ELSE printf('%%.2f', %s) END", column, column);
    }
    // Her day row of the test as "milk/fat/protein/SCC/MUN/lactation" (2 decimals, NULL as NULL).
    std::string Day(int testID) {
        // SCC and Lactation are selected as they are, so a NULL there arrives as an empty string
        // and is renamed below.
        const auto rows = vttest::ReadRows(
            path,
            FormatText(
                "SELECT %s, %s, %s, SCC, %s, Lactation FROM Lactation WHERE AnimalID = 1 AND TestID = %d",
                Decimal("MilkQuantity").c_str(), Decimal("FatQuantity").c_str(),
                Decimal("ProteinQuantity").c_str(), Decimal("MUN").c_str(), testID));
        // No row at all is told apart from a row full of NULLs.
        if (rows.empty())
            return "none";
        std::string out;
        for (const auto& v : rows.front())
            out += (out.empty() ? "" : "/") + (v == "" ? std::string("NULL") : v);
        // A surplus row is added as a count, such as (+1), so a save that leaves two day rows
        // fails the comparison.
        return out + (rows.size() > 1 ? " (+" + std::to_string(rows.size() - 1) + ")" : "");
    }
    // Her milkings as "milking:milk", and whether the day's weights are their sums.
    std::string Milkings(int testID) {
        // Stays empty when she has no milkings on the test.
        std::string out;
        for (const auto& r : vttest::ReadRows(
                 path,
                 FormatText("SELECT Milking, printf('%%.2f', MilkQuantity) FROM Parlor WHERE AnimalID = 1 "
                            "AND TestID = %d ORDER BY Milking",
                            testID)))
            out += (out.empty() ? "" : " ") + r[0] + ":" + r[1];
        return out;
    }
    void ExpectDayIsSumOfMilkings(int testID) {
        // Compared inside SQLite at four decimals, so tiny rounding differences in the sums do not
        // matter. Missing fat or protein counts as 0 on both sides. Without a day row the
        // comparison yields NULL and not 1, so the check fails.
        const std::string sql =
            FormatText("SELECT (SELECT printf('%%.4f/%%.4f/%%.4f', MilkQuantity, IFNULL(FatQuantity, 0), "
                       "IFNULL(ProteinQuantity, 0)) FROM Lactation WHERE AnimalID = 1 AND TestID = %d) = "
                       "(SELECT printf('%%.4f/%%.4f/%%.4f', SUM(MilkQuantity), IFNULL(SUM(FatQuantity), 0), "
                       "IFNULL(SUM(ProteinQuantity), 0)) FROM Parlor WHERE AnimalID = 1 AND TestID = %d)",
                       testID, testID);
        EXPECT_EQ(vttest::ReadValue(path, sql), "1") << Day(testID) << " vs " << Milkings(testID);
    }
    // -1 means that a value was not entered. It is stored as NULL, whereas 0 would be a value.
    TestDayValues Values(double milk, double fat = -1, double protein = -1, int scc = -1) {
        TestDayValues v;
        v.Milk = milk;
        v.Fat = fat;
        v.Protein = protein;
        v.SCC = scc;
        return v;
    }
};

} // namespace

TEST_F(TestDaySaveTest, DayRowReplacedWithItsMilkingsAndCellCountAlone) {
    CTestDaySave save(doc.get());
    // The row is replaced and not merged: the MUN of 12 it had before is gone, because none is
    // entered here.
    save.SaveDay(Animal(1), 2, Values(45, 1.8, 1.4, 120), 1);
    EXPECT_EQ(Day(2), "45.00/1.80/1.40/120/NULL/1");
    EXPECT_EQ(Milkings(2), ""); // a day entry replaces her milkings

    // A cell count without milk is a day's row of its own; neither fat nor protein is kept.
    save.SaveDay(Animal(1), 1, Values(0, -1, -1, 250), 1);
    EXPECT_EQ(Day(1), "0.00/NULL/NULL/250/NULL/1");

    TestDayValues read;
    // ReadDay takes the animal first and then the test. NULL fat comes back as -1, and an animal
    // without a row on the test gives false.
    ASSERT_TRUE(save.ReadDay(1, 1, read));
    EXPECT_EQ(read.SCC, 250);
    EXPECT_EQ(read.Fat, -1);
    EXPECT_FALSE(save.ReadDay(2, 1, read));
}

TEST_F(TestDaySaveTest, MilkingsAddedOverwrittenAndDeletedKeepTheDayTheirSum) {
    CTestDaySave save(doc.get());
    // Overwriting milking 2 leaves one row for it; the day's SCC and MUN stay.
    save.SaveMilking(Animal(1), 2, 2, Values(25, 1.0), 1);
    EXPECT_EQ(Milkings(2), "1:20.00 2:25.00");
    // 20 + 25 = 45 milk and 0.8 + 1.0 = 1.8 fat. Protein stays NULL because neither milking has
    // one.
    EXPECT_EQ(Day(2), "45.00/1.80/NULL/150/12.00/1");
    ExpectDayIsSumOfMilkings(2);

    save.SaveMilking(Animal(1), 2, 3, Values(18, 0.7, 0.6), 1);
    // One milking with protein is enough for the day to have it: the sum is that milking's 0.6,
    // and the others add nothing.
    EXPECT_EQ(Day(2), "63.00/2.50/0.60/150/12.00/1");
    ExpectDayIsSumOfMilkings(2);

    save.DeleteMilking(Animal(1), 2, 1);
    EXPECT_EQ(Milkings(2), "2:25.00 3:18.00");
    // Taking away milking 1 leaves 25 + 18 = 43 milk and 1.0 + 0.7 = 1.7 fat.
    EXPECT_EQ(Day(2), "43.00/1.70/0.60/150/12.00/1");
    ExpectDayIsSumOfMilkings(2);

    // The first milking of a test date makes her day row, with the lactation number given.
    save.SaveMilking(Animal(2), 2, 1, Values(10), 3);
    // She never calved, so the 3 can only come from the argument and not from her events.
    EXPECT_EQ(
        vttest::ReadValue(path, "SELECT MilkQuantity || '/' || Lactation FROM Lactation WHERE AnimalID = 2"),
        "10.0/3");

    // The last milking gone, a day row with a cell count of its own stays, one without goes.
    save.DeleteMilking(Animal(1), 2, 2);
    save.DeleteMilking(Animal(1), 2, 3);
    // The SCC of 150 holds the row: milk falls to 0, while fat and protein become NULL again.
    EXPECT_EQ(Day(2), "0.00/NULL/NULL/150/12.00/1");
    save.DeleteMilking(Animal(2), 2, 1);
    EXPECT_EQ(vttest::ReadValue(path, "SELECT COUNT(*) FROM Lactation WHERE AnimalID = 2"), "0");
}

TEST_F(TestDaySaveTest, MissingMilkingEstimatedFromTheOthers) {
    CTestDaySave save(doc.get());
    // Average 21 lbs milk and 0.85 fat, 10 % above; no protein in the others, none estimated.
    ASSERT_TRUE(save.EstimateMilking(Animal(1), 2, 3, 10, false, 1));
    // The mean of 20 and 22 is 21, and 10 % more makes 23.10. Fat goes the same way, from 0.85 to
    // 0.935.
    EXPECT_EQ(Milkings(2), "1:20.00 2:22.00 3:23.10");
    EXPECT_EQ(vttest::ReadValue(
                  path, "SELECT printf('%.3f', FatQuantity) || '/' || IFNULL(ProteinQuantity, 'NULL') "
                        "FROM Parlor WHERE TestID = 2 AND Milking = 3"),
              "0.935/NULL");
    // The estimated milking counts towards the day like an entered one.
    ExpectDayIsSumOfMilkings(2);
    // A milking she has is not estimated, nor one of an animal without milkings.
    EXPECT_FALSE(save.EstimateMilking(Animal(1), 2, 1, 10, false, 1));
    EXPECT_FALSE(save.EstimateMilking(Animal(2), 2, 1, 10, false, 1));

    // The percentage is added to the average, or taken off it when subtract is set: 20 and 150 %
    // give 20 + 30 = 50, while 20 less 20 % gives 16.
    struct Case {
        int percent;
        bool subtract;
        double expected;
    } cases[] = {{0, false, 20}, {150, false, 50}, {20, true, 16}, {100, true, 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(EstimateFromAverage(20, c.percent, c.subtract), c.expected) << c.percent;
}

TEST_F(TestDaySaveTest, MetricEntryStoredInPoundsAndShownBackEqual) {
    CTestDaySave save(doc.get());
    for (double kg : {0.01, 12.34, 30.0, 45.67, 149.99}) {
        save.SaveDay(Animal(1), 1, Values(WeightToPounds(kg, true), WeightToPounds(1.23, true)), 1);
        // Reads the stored number itself: 30 kg must be about 66.1376 lbs. The narrow tolerance
        // would show a weight rounded before it was stored.
        EXPECT_NEAR(std::stod(vttest::ReadValue(path, "SELECT MilkQuantity FROM Lactation WHERE TestID = 1")),
                    kg / 0.4536, 1e-9);
        TestDayValues read;
        ASSERT_TRUE(save.ReadDay(1, 1, read));
        // Compared as text with two decimals, because the weight shown must equal the weight
        // typed, whatever the last binary digits are.
        EXPECT_EQ(FormatText("%.2f", PoundsToWeight(read.Milk, true)), FormatText("%.2f", kg));
        EXPECT_EQ(FormatText("%.2f", PoundsToWeight(read.Fat, true)), "1.23");
    }
    // Without metric units the weight passes through unchanged.
    EXPECT_DOUBLE_EQ(WeightToPounds(30, false), 30);
}

TEST_F(TestDaySaveTest, FailureMidSaveLeavesTheRowsAsTheyWere) {
    // The file refuses the new day row after the old rows were deleted, and the day's new sum after
    // a milking was written.
    doc->GetDatabase()->ExecuteSQL(
        "CREATE TRIGGER RefuseDay BEFORE INSERT ON Lactation WHEN NEW.MilkQuantity = 999 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER RefuseSum BEFORE UPDATE ON Lactation WHEN NEW.MilkQuantity > 500 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const std::string before2 = Day(2) + " " + Milkings(2);
    CTestDaySave save(doc.get());
    CAnimal& daisy = Animal(1);
    // Puts a false value in her cache, so the last check can tell whether the failed saves made
    // her read the file again.
    Seed(daisy, DateTime(2024, 4, 2), {{"Last Test Date", "stale"}});

    // The insert is refused when the old day row and both milkings are already deleted, so they
    // must come back with the rollback.
    EXPECT_EQ(vttest::ThrownMessage([&] { save.SaveDay(daisy, 2, Values(999), 1); }), "refused");
    EXPECT_EQ(Day(2) + " " + Milkings(2), before2);
    // The milking itself is accepted, but the new sum of 20 + 600 = 620 passes the trigger's limit
    // of 500. The milking must then return to 22.
    EXPECT_EQ(vttest::ThrownMessage([&] { save.SaveMilking(daisy, 2, 2, Values(600), 1); }), "refused");
    EXPECT_EQ(Day(2) + " " + Milkings(2), before2);
    // The row of the other test is not touched by either failure.
    EXPECT_EQ(Day(1), "40.00/1.60/1.20/200/11.00/1");

    // What she shows is read from the file again.
    EXPECT_NE(daisy.GetPropertyValue("Last Test Date", DateTime(2024, 4, 2)), "stale");
}

TEST(TestDayEntryRules, SharedByEveryEntryPath) {
    // A null message means that the entry is accepted. With milking set, a cell count alone is not
    // enough, though it is for a whole day. Fat and protein may run from 0.01 to 40 with both ends
    // included; -1 skips the check, but an entered 0 is out of range.
    struct Case {
        double milk, fat, protein;
        int scc;
        bool milking;
        const char* message;
    } cases[] = {
        {40, -1, -1, -1, false, nullptr},
        {0, -1, -1, 250, false, nullptr},
        {0, -1, -1, -1, false, "You must enter a milk weight or an SCC score."},
        {0, -1, -1, 250, true, "You must enter a milk weight or an SCC score."},
        {0, 1.2, -1, 250, false,
         "No milk weight was found.  Enter a milk weight or remove the other values for this animal."},
        {40, 40, 0.01, -1, false, nullptr},
        {40, 40.01, -1, -1, false, "The value is out of range."},
        {40, -1, 0.009, -1, true, "The value is out of range."},
        {40, 0, -1, -1, false, "The value is out of range."},
    };
    for (const Case& c : cases) {
        const char* message = CheckTestDayEntry(c.milk, c.fat, c.protein, c.scc, c.milking);
        // A std::string cannot be made from a null pointer, so null becomes an empty text on both
        // sides.
        EXPECT_EQ(std::string(message ? message : ""), std::string(c.message ? c.message : ""))
            << c.milk << " " << c.fat << " " << c.protein << " " << c.scc;
    }
    // The second argument says that the weight is metric, which has a lower limit: 160 is unusual
    // in kilograms, while 300 is still accepted in pounds.
    EXPECT_TRUE(IsUnusuallyLargeMilk(320, false));
    EXPECT_FALSE(IsUnusuallyLargeMilk(300, false));
    EXPECT_TRUE(IsUnusuallyLargeMilk(160, true));
    EXPECT_FALSE(IsUnusuallyLargeMilk(140, true));
}

TEST_F(TestDaySaveTest, LactationNumberAsOfTheTestDate) {
    // Counted as of the date asked for: her calving on 10 January 2024 makes it 1 in March, but in
    // December before it she has none. An animal that never calved stays at 0.
    EXPECT_EQ(LactationNumberOn(Animal(1), DateTime(2024, 3, 1)), 1);
    EXPECT_EQ(LactationNumberOn(Animal(1), DateTime(2023, 12, 1)), 0);
    EXPECT_EQ(LactationNumberOn(Animal(2), DateTime(2024, 3, 1)), 0);
}
