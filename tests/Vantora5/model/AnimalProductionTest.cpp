/*
 * Checks the milk, component, value, peak and age figures that an animal reports for a date, using
 * a small herd written straight to the database. A test picks an animal, may hand it ready inputs
 * such as its lactation number or days in milk through Seed, then asks for properties by name and
 * compares the returned text. The texts must match exactly, so rounding and the number of decimals
 * are tested too. An animal can keep values it has worked out, so a test that changes inputs or
 * rows after a read first drops what the animal holds.
 */
#include "ProductionHerd.h"

#include <gtest/gtest.h>

namespace {

using platform::DateTime;

// 1 gives 40 lb a day (1.6 fat, 1.2 protein) between tests on 1 Jan and 1 Mar 2024. 2 had three
// lactations in 2023: calved 1 Jan, 1 Jun and 1 Oct, dried off 1 Mar and 1 Aug, each lactation with
// a test of 40 lb ten days after calving (and one more on 11 Nov). 3 and 4 have stored lactation
// summaries (4 none for her first lactation). 5 is a first-lactation cow whose milk still rises;
// 6 has tests at 120 and 180 days in milk. 7 is a heifer, 8 a first-lactation cow without tests,
// 9 a cow dried off without a recorded calving.
constexpr const char* kHerd = R"sql(
INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, PreviousLactations, Birthday) VALUES
    (1, 'Steady', 4, 0, 'F', 1, 20200101000000), (2, 'Three', 4, 0, 'F', 0, 20200101000000),
    (3, 'Stored', 4, 0, 'F', 3, 20180101000000), (4, 'Gap', 4, 0, 'F', 3, 20180101000000),
    (5, 'Rising', 4, 0, 'F', 0, 20210101000000), (6, 'Mid', 4, 0, 'F', 0, 20210101000000),
    (7, 'Heifer', 4, 0, 'F', 0, 20230101000000), (8, 'First', 4, 0, 'F', 0, 20210101000000),
    (9, 'Dry', 4, 0, 'F', 1, 20200101000000);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
    (1, 2, 20230101000000, 0, 3000006), (2, 2, 20230301000000, 0, 3000007), (3, 2, 20230601000000, 0, 3000006),
    (4, 2, 20230801000000, 0, 3000007), (5, 2, 20231001000000, 0, 3000006),
    (6, 5, 20240101000000, 0, 3000006), (7, 6, 20230601000000, 0, 3000006), (8, 8, 20240110000000, 0, 3000006),
    (9, 9, 20240101000000, 0, 3000007), (10, 2, 20231020000000, 1, 3000007);
INSERT INTO Test (TestID, TestDate, TestNotes, TestType, UseIndividualMilkings) VALUES
    (1, 20240101000000, '', 0, 0), (2, 20240301000000, '', 0, 0),
    (3, 20230111000000, '', 0, 0), (4, 20230611000000, '', 0, 0), (5, 20231011000000, '', 0, 0),
    (6, 20231111000000, '', 0, 0), (7, 20240115000000, '', 0, 0), (8, 20240130000000, '', 0, 0),
    (9, 20230928000000, '', 0, 0), (10, 20231127000000, '', 0, 0);
INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity, FatQuantity, ProteinQuantity) VALUES
    (1, 1, NULL, 40, 1.6, 1.2), (1, 2, NULL, 40, 1.6, 1.2),
    (2, 3, NULL, 40, 1.6, 1.2), (2, 4, NULL, 40, 1.6, 1.2), (2, 5, NULL, 40, 1.6, 1.2), (2, 6, NULL, 40, 1.6, 1.2),
    (3, -1, 1, 20000, 800, 640), (3, -1, 2, 24000.9, 960.9, 768.9), (3, -1, 3, 22000.6, 880.6, 704.6),
    (4, -1, 2, 24000, 960, 768), (4, -1, 3, 22000, 880, 704),
    (5, 7, NULL, 50, 2, 1.5), (5, 8, NULL, 60, 2.4, 1.8),
    (6, 9, NULL, 70, 2.8, 2.1), (6, 10, NULL, 60, 2.4, 1.8);
)sql";

struct Expected {
    const char* name;
    const char* value;
};

class ProductionTotals : public vttest::ProductionHerd {
protected:
    void SetUp() override {
        MakeHerd(kHerd);
        // The price applies to 100 units of milk: 280 lb at 18 gives the value 50.40 expected
        // further down. In a metric herd the same 18 is applied to 100 kg.
        doc->settings.MilkPrice = 18;
    }
    // Compares every listed property at one date and carries on after a mismatch. The property
    // name is added to the failure text because the two compared strings alone would not tell
    // which one differed.
    void ExpectValues(CAnimal& a, const DateTime& asOf, std::initializer_list<Expected> expected) {
        for (const Expected& e : expected)
            EXPECT_EQ(a.GetPropertyValue(e.name, asOf), e.value) << e.name;
    }
};

// Three periods (current, last and previous lactation) with six quantities each. An animal that
// has not calved has none of these periods, so one loop can expect the same answer for all of
// them.
const char* const kLactationPeriodNames[] = {
    "Lactation-to-Date Milk",   "Lactation-to-Date EC Milk",  "Lactation-to-Date FC Milk",
    "Lactation-to-Date Value",  "Lactation-to-Date Fat",      "Lactation-to-Date Protein",
    "Last Lactation Milk",      "Last Lactation EC Milk",     "Last Lactation FC Milk",
    "Last Lactation Value",     "Last Lactation Fat",         "Last Lactation Protein",
    "Previous Lactation Milk",  "Previous Lactation EC Milk", "Previous Lactation FC Milk",
    "Previous Lactation Value", "Previous Lactation Fat",     "Previous Lactation Protein",
};

TEST_F(ProductionTotals, HeiferHasNoLactationTotals) {
    const DateTime asOf(2024, 3, 15);
    CAnimal& heifer = Animal(7);
    // The inputs describe an animal before her first calving: lactation 0 and no days in milk. The
    // totals must answer "yyy", while the best completed lactation, which is a lactation number
    // and not a quantity, answers "xxx".
    Seed(heifer, asOf, {{"Lactation", "0"}, {"DIM", "xxx"}});
    for (const char* name : kLactationPeriodNames)
        EXPECT_EQ(heifer.GetPropertyValue(name, asOf), "yyy") << name;
    ExpectValues(heifer, asOf,
                 {{"Lactation-to-Date Avg Milk", "yyy"},
                  {"Lifetime Milk", "yyy"},
                  {"Lifetime Value", "yyy"},
                  {"305 Milk (Actual)", "yyy"},
                  {"Best Completed Lactation", "xxx"}});
    // Having no lactation is a normal state for a heifer, so reading these properties must not
    // raise a message to the user.
    EXPECT_TRUE(messages.messages.empty());
}

// Her only event is the dry-off on 1 Jan 2024. A last lactation runs from a calving to a dry-off,
// so without the calving there is no start date to sum from, even though her lactation number is
// 1.
TEST_F(ProductionTotals, DryOffWithoutARecordedCalvingHasNoLastLactation) {
    const DateTime asOf(2024, 3, 15);
    CAnimal& dry = Animal(9);
    Seed(dry, asOf, {{"Lactation", "1"}});
    ExpectValues(dry, asOf, {{"Last Lactation Milk", "yyy"}, {"Previous Lactation Value", "yyy"}});
}

// She calved on 10 Jan 2024 and is still in that lactation, so nothing lies behind it: figures
// about an earlier lactation have no value and no lactation counts as completed.
TEST_F(ProductionTotals, FirstLactationCowHasNoLastLactationFigures) {
    const DateTime asOf(2024, 3, 15);
    CAnimal& first = Animal(8);
    Seed(first, asOf, {{"Lactation", "1"}});
    ExpectValues(first, asOf,
                 {{"Last 305 Milk (Actual)", "yyy"},
                  {"Last 305 Value (Actual)", "yyy"},
                  {"Peak Milk Last Lactation", "yyy"},
                  {"Best Completed Lactation", "xxx"}});
}

TEST_F(ProductionTotals, PeriodWithoutProductionReadsNoValueEveryTime) {
    const DateTime asOf(2024, 3, 15);
    CAnimal& first = Animal(8);
    // The second pass repeats the reads on the same animal without clearing anything, so an empty
    // result kept from the first pass must still come back as "yyy" and not as a zero or an empty
    // text.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(first.GetPropertyValue("Year-to-Date Milk", asOf), "yyy") << read;
        EXPECT_EQ(first.GetPropertyValue("last 7 days value", asOf), "yyy") << read;
    }
    EXPECT_EQ(first.GetPropertyValue("Year-to-Date FC Milk", asOf), "yyy");
}

TEST_F(ProductionTotals, AveragesDivideByTheDaysOfTheLactation) {
    const DateTime asOf(2024, 3, 15);
    // Each case supplies the total and the number of days as text and expects their quotient with
    // one decimal: 1000.0 over 3 days gives 333.3, and 18300.0 over 305 days gives 60.0. Zero
    // days, days without a number or a missing total must give "yyy", so the division has to be
    // guarded on both operands.
    const struct {
        const char* member;
        const char* total;
        const char* totalValue;
        const char* days;
        const char* daysValue;
        const char* average;
    } cases[] = {
        {"Lactation-to-Date Avg Milk", "Lactation-to-Date Milk", "3000.0", "DIM", "30", "100.0"},
        {"Lactation-to-Date Avg Milk", "Lactation-to-Date Milk", "1000.0", "DIM", "3", "333.3"},
        {"Lactation-to-Date Avg Milk", "Lactation-to-Date Milk", "3000.0", "DIM", "0", "yyy"},
        {"Lactation-to-Date Avg Milk", "Lactation-to-Date Milk", "3000.0", "DIM", "xxx", "yyy"},
        {"Lactation-to-Date Avg Milk", "Lactation-to-Date Milk", "yyy", "DIM", "30", "yyy"},
        {"Last Lactation Avg Milk", "Last Lactation Milk", "18300.0", "Last Lactation Duracion", "305",
         "60.0"},
        {"Last Lactation Avg Milk", "Last Lactation Milk", "18300.0", "Last Lactation Duracion", "0", "yyy"},
        {"Last Lactation Avg Milk", "Last Lactation Milk", "18300.0", "Last Lactation Duracion", "xxx",
         "yyy"},
        {"Last Lactation Avg Milk", "Last Lactation Milk", "yyy", "Last Lactation Duracion", "305", "yyy"},
    };
    for (const auto& c : cases) {
        CAnimal& cow = Animal(1);
        // All cases use the same animal and date. Without clearing, an average worked out for an
        // earlier case could be returned for this one.
        cow.ClearPropertyCache();
        Seed(cow, asOf, {{c.total, c.totalValue}, {c.days, c.daysValue}});
        EXPECT_EQ(cow.GetPropertyValue(c.member, asOf), c.average) << c.totalValue << " / " << c.daysValue;
    }
}

// These need the animal's lactation arithmetic (totals, production between dates, peak and milk at a
// day in milk) and run once it is in the tree.

TEST_F(ProductionTotals, RollingPeriodsEndTheDayBeforeCalendarPeriodsOnTheAsOfDate) {
    // At 40 lb a day the totals count days. The last 7 days give 280, and the last 365 give 1800,
    // which is the 45 days from 1 Jan to 14 Feb. Month-to-date includes 15 Feb itself and gives 15
    // days or 600, and year-to-date gives 46 days or 1840.
    const DateTime asOf(2024, 2, 15);
    ExpectValues(Animal(1), asOf,
                 {{"Last 7 Days Milk", "280.0"},
                  {"Last 7 Days Value", "50.40"},
                  {"Last 7 Days Fat", "11.2"},
                  {"Last 7 Days Protein", "8.4"},
                  {"Last 7 Days FC Milk", "302.7"},
                  {"Last 7 Days EC Milk", "297.1"},
                  {"Last 30 Days Milk", "1200.0"},
                  {"Last 365 Days Milk", "1800.0"}, // the tests start on 1 Jan
                  {"Month-to-Date Milk", "600.0"},
                  {"Year-to-Date Milk", "1840.0"}});
}

TEST_F(ProductionTotals, MetricHerdTotalsInKilograms) {
    // Set before the first read, so no figure in pounds has been worked out yet. The 280 lb of the
    // last 7 days become 127.0 kg, and 127.0 at 18 per 100 gives 22.86.
    doc->settings.UseMetricMeasurements = true;
    const DateTime asOf(2024, 2, 15);
    ExpectValues(
        Animal(1), asOf,
        {{"Last 7 Days Milk", "127.0"}, {"Last 7 Days FC Milk", "137.3"}, {"Last 7 Days Value", "22.86"}});
    CAnimal& stored = Animal(3);
    Seed(stored, asOf, {{"Lactation", "3"}});
    // 9979.2 kg is 22000 lb at 0.4536, so the fraction of the stored 22000.6 lb is dropped before
    // converting. The value loses its fraction as well: 9979.2 at 18 per 100 is 1796.256, reported
    // as 1796.00.
    ExpectValues(stored, asOf, {{"305 Milk (Actual)", "9979.2"}, {"305 Value (Actual)", "1796.00"}});
}

TEST_F(ProductionTotals, LactationPeriodsRunBetweenCalvingsAndDryOffs) {
    // The dry-off dated 20 Oct 2023 is marked as a future event and must not end the lactation
    // begun on 1 Oct, although it lies before this date. The days in milk are 32 because the
    // calving day counts as day 1.
    const DateTime asOf(2023, 11, 1);
    CAnimal& three = Animal(2);
    Seed(three, asOf, {{"DIM", "32"}, {"Last Lactation Duracion", "61"}});
    // Milk climbs evenly from zero at calving to the first test and falls evenly from the last
    // test to zero at dry-off. The current lactation has 180 lb over its first ten days, then 22
    // days at 40 lb: 1060. The last one has 180 plus 1040 over the 51 days from 11 Jun to 1 Aug:
    // 1220. The previous one has 180 plus 1000 over 49 days: 1180. Fat and protein follow the
    // milk, so 1220 lb carries 48.8 lb of fat.
    ExpectValues(three, asOf,
                 {{"Lactation-to-Date Milk", "1060.0"},
                  {"Lactation-to-Date Avg Milk", "33.1"},
                  {"Last Lactation Milk", "1220.0"},
                  {"Last Lactation Fat", "48.8"},
                  {"Last Lactation Protein", "36.6"},
                  {"Last Lactation Value", "219.60"},
                  {"Last Lactation Avg Milk", "20.0"},
                  {"Previous Lactation Milk", "1180.0"}});
}

TEST_F(ProductionTotals, StoredLactationTotals) {
    const DateTime asOf(2024, 3, 15);
    CAnimal& stored = Animal(3);
    // At 320 days she is past 305, which makes the projected figure fall back on the stored total
    // of lactation 3.
    Seed(stored, asOf, {{"Lactation", "3"}, {"DIM", "320"}});
    // Actual figures lose the fraction of the stored quantity, so 22000.6 reads 22000.0 and its
    // value 3960.00, whereas the projected value keeps it: 22000.6 at 18 per 100 is 3960.11.
    // Lifetime milk adds first and cuts afterwards: 20000 + 24000.9 + 22000.6 is 66001.5, shown as
    // 66001.0. Lactation 2 is the best with 24000.9.
    ExpectValues(stored, asOf,
                 {{"305 Milk (Actual)", "22000.0"},
                  {"305 Fat (Actual)", "880.0"},
                  {"305 Protein (Actual)", "704.0"},
                  {"305 Value (Actual)", "3960.00"},
                  {"Last 305 Milk (Actual)", "24000.0"},
                  {"Last 305 Value (Actual)", "4320.00"},
                  {"305 Milk (Projected)", "22000"}, // past the normal length: the lactation's total
                  {"305 Value (Projected)", "3960.11"},
                  {"Best Completed Lactation", "2"},
                  {"Lifetime Milk", "66001.0"},
                  {"Lifetime Value", "11880"}});
}

TEST_F(ProductionTotals, BestCompletedLactationPrefersTheEarlierOfEqualOnes) {
    // Raises lactation 1 to exactly the 24000.9 of lactation 2, before the animal is first read.
    // The comparison must therefore be strict: a later lactation replaces the best one only when
    // it gave more.
    doc->GetDatabase()->ExecuteSQL(
        "UPDATE Lactation SET MilkQuantity = 24000.9 WHERE AnimalID = 3 AND Lactation = 1");
    const DateTime asOf(2024, 3, 15);
    EXPECT_EQ(Animal(3).GetPropertyValue("Best Completed Lactation", asOf), "1");
}

TEST_F(ProductionTotals, LifetimeEstimatesLactationsWithoutData) {
    const DateTime asOf(2024, 3, 15);
    CAnimal& gap = Animal(4);
    // Lactation number 3 tells how many lactations the lifetime covers, while just two are stored.
    // Their mean, (24000 + 22000) / 2 = 23000, stands in for the first: 46000 + 23000 = 69000.
    // Fat, protein and value are filled in the same way.
    Seed(gap, asOf, {{"Lactation", "3"}});
    // Lactations 2 and 3 and, for the first, their average.
    ExpectValues(gap, asOf,
                 {{"Lifetime Milk", "69000.0"},
                  {"Lifetime Fat", "2760.0"},
                  {"Lifetime Protein", "2208.0"},
                  {"Lifetime Value", "12420"}});
}

TEST_F(ProductionTotals, PeakAndMilkAt150Days) {
    CAnimal& rising = Animal(5);
    const DateTime asOf(2024, 2, 10);
    // The tests gained 10 lb in the 15 days from 15 to 30 Jan. Ten more days at that rate give 60
    // + 10 * 10 / 15 = 66.7.
    Seed(rising, asOf, {{"Lactation", "1"}});
    // Still rising at 30 days: the peak is carried along the last two tests to day 40.
    EXPECT_EQ(rising.GetPropertyValue("Peak Milk This Lactation", asOf), "66.7");
    CAnimal& mid = Animal(6);
    const DateTime later(2023, 12, 1);
    // Day 150 lies halfway between the tests at day 120 (70 lb) and day 180 (60 lb), so a straight
    // line between them gives 65.0.
    Seed(mid, later, {{"Lactation", "1"}});
    EXPECT_EQ(mid.GetPropertyValue("Milk Wt @ 150 DIM", later), "65.0");
}

// A count of earlier lactations or a birthday changed in the file: once the animal's values are
// dropped (all of them, or the changed one), every value is the one a freshly opened herd gives.
TEST_F(ProductionTotals, ValuesFollowPreviousLactationsAndBirthdayChangedInTheFile) {
    const DateTime asOf(2024, 3, 15);
    const char* const names[] = {"Lactation",
                                 "305 Milk (Actual)",
                                 "Last 305 Milk (Actual)",
                                 "Peak Milk This Lactation",
                                 "Peak Milk Last Lactation",
                                 "Milk Wt @ 150 DIM",
                                 "Lactation-to-Date Milk",
                                 "Lifetime Milk",
                                 "Lifetime Value",
                                 "Lifetime Cost",
                                 "Age",
                                 "Age (Days)",
                                 "Age at First Calving"};
    // These animals cover the different sources: calvings with tests, stored totals, stored totals
    // with a gap, and a single lactation with two tests.
    const int animals[] = {2, 3, 4, 6};
    // Puts every value on its own labelled line, so one string comparison covers all animals and a
    // mismatch shows which animal and property differ.
    auto read = [&](vttest::TestHerdDocument& d) {
        std::string values;
        for (int id : animals)
            for (const char* name : names)
                values += std::to_string(id) + ' ' + name + ": " +
                          d.GetObjectList().FindByID<CAnimal>(id)->GetPropertyValue(name, asOf) + '\n';
        return values;
    };
    // Opens the same file as a second document, which holds nothing from earlier reads. The
    // settings are copied because the milk price enters the lifetime value and would otherwise
    // make the two documents differ for an unrelated reason.
    auto fresh = [&] {
        vttest::TestHerdDocument opened(path);
        opened.settings = doc->settings;
        opened.LoadAnimals();
        return read(opened);
    };
    const std::string before = read(*doc);
    EXPECT_EQ(before, fresh());
    // The changes build on one another, since each statement runs on the file the previous one
    // left. Where a single name is dropped, that name is not among the values read, so the test
    // passes only if dropping it also drops the values derived from it.
    struct Change {
        const char* sql;
        const char* dropped; // nullptr: the whole cache
    } changes[] = {
        {"UPDATE Animal SET PreviousLactations = PreviousLactations + 2", nullptr},
        {"UPDATE Animal SET PreviousLactations = PreviousLactations + 1", "Previous Lactations"},
        {"UPDATE Animal SET Birthday = 20190601000000", "Birthday"},
        {"UPDATE Animal SET Birthday = 20190101000000, PreviousLactations = 0", nullptr},
    };
    std::string last = before;
    for (const Change& change : changes) {
        doc->GetDatabase()->ExecuteSQL(change.sql);
        for (int id : animals) {
            if (change.dropped)
                Animal(id).InvalidatePropertyValue(change.dropped);
            else
                Animal(id).ClearPropertyCache();
        }
        const std::string now = read(*doc);
        // Guards the comparison below: if a change affected none of the values, stale ones would
        // equal fresh ones and prove nothing.
        EXPECT_NE(now, last) << change.sql; // the change shows
        EXPECT_EQ(now, fresh()) << change.sql;
        last = now;
    }
}

// The events changed: the ages at the first calving and breeding, kept across dates, follow.
TEST_F(ProductionTotals, AgeAtFirstCalvingFollowsTheEvents) {
    const DateTime asOf(2024, 3, 15);
    CAnimal& rising = Animal(5);
    // Born on 1 Jan 2021 and calved on 1 Jan 2024, which is 36 months. The calving inserted below
    // on 1 Jan 2023 becomes the first one and makes it 24.
    EXPECT_EQ(rising.GetPropertyValue("Age at First Calving", asOf), "36");
    doc->GetDatabase()->ExecuteSQL(
        "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) "
        "VALUES (50, 5, 20230101000000, 0, 3000006)");
    // The row was inserted behind the animal's back, so she must be told to let go of the events
    // she has already loaded.
    rising.ResetEvents();
    EXPECT_EQ(rising.GetPropertyValue("Age at First Calving", asOf), "24");
}

} // namespace
