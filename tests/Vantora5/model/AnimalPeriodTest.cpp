// Production of a period stored under its six names, and the two line formulas.
#include "database/Globals.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/Interpolation.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::DateTime;

TEST(ProductionLines, InterpolateAtAndBlendValues) {
    struct Case {
        double y1, y2, x1, x2, x, y;
    } cases[] = {
        {10, 20, 0, 10, 5, 15}, {10, 20, 0, 10, 20, 30},
        {10, 20, 0, 10, -5, 5}, {10, 5, 0, 10, 30, 0}, // below 0 reads 0
        {10, 20, 4, 4, 9, 20},                         // no line through one x: the later value
        {10, -20, 4, 4, 9, 0},
    };
    for (const Case& c : cases) {
        const double y = InterpolateAt(c.y1, c.y2, c.x1, c.x2, c.x);
        EXPECT_TRUE(std::isfinite(y));
        EXPECT_DOUBLE_EQ(y, c.y) << c.y1 << " " << c.y2 << " " << c.x1 << " " << c.x2 << " " << c.x;
    }
    EXPECT_DOUBLE_EQ(BlendValues(40, 60, 0), 40);
    EXPECT_DOUBLE_EQ(BlendValues(40, 60, 0.25), 45);
    EXPECT_DOUBLE_EQ(BlendValues(40, 60, 1), 60);
}

const std::vector<std::string_view> kNames = {"Last 30 Days Milk",    "Last 30 Days EC Milk",
                                         "Last 30 Days FC Milk", "Last 30 Days Value",
                                         "Last 30 Days Fat",     "Last 30 Days Protein"};

class PeriodProduction : public ::testing::Test {
protected:
    // Cow 1 gives 100 lb of milk, 4 of fat and 3 of protein a day between her tests of 11 and
    // 21 March; cow 2's tests weigh milk only; cow 3 has no tests.
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (1, 'Daisy', 4, 'F', 0);
            INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (2, 'Bella', 4, 'F', 0);
            INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (3, 'Clara', 4, 'F', 0);
            INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (1, 20240311000000, 0, 0);
            INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (2, 20240321000000, 0, 0);
            INSERT INTO Lactation (AnimalID, TestID, MilkQuantity, FatQuantity, ProteinQuantity) VALUES (1, 1, 100, 4, 3);
            INSERT INTO Lactation (AnimalID, TestID, MilkQuantity, FatQuantity, ProteinQuantity) VALUES (1, 2, 100, 4, 3);
            INSERT INTO Lactation (AnimalID, TestID, MilkQuantity) VALUES (2, 1, 100);
            INSERT INTO Lactation (AnimalID, TestID, MilkQuantity) VALUES (2, 2, 100);
        )sql");
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        doc->LoadAnimals();
        doc->settings.MilkPrice = 18.0;
    }
    CAnimal* Cow(int id) { return doc->GetObjectList().FindByID<CAnimal>(id); }
    // The six texts as stored, read back for the as-of date.
    std::vector<std::string> Store(int id, bool expected = true) {
        CAnimal* cow = Cow(id);
        cow->SetAsOfDate(asOf);
        EXPECT_EQ(cow->StorePeriodProduction(DateTime(2024, 3, 11), DateTime(2024, 3, 20), kNames), expected);
        std::vector<std::string> values;
        for (std::string_view name : kNames)
            values.push_back(cow->GetPropertyValue(name, asOf));
        return values;
    }

    const DateTime asOf{2024, 3, 21};
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
};

TEST_F(PeriodProduction, PoundsInAHerdWithoutMetricMeasurements) {
    // 10 days: 1000 lb of milk, 40 of fat, 30 of protein; at 18.00 a hundred pounds, 180.00.
    const std::vector<std::string> values = Store(1);
    EXPECT_EQ(values[0], "1000.0");
    EXPECT_EQ(values[1], FormatDecimal(ComputeECMilk(1000, 40, 30, false), 1));
    EXPECT_EQ(values[2], FormatDecimal(ComputeFCMilk(1000, 40, false), 1));
    EXPECT_EQ(values[3], "180.00");
    EXPECT_EQ(values[4], "40.0");
    EXPECT_EQ(values[5], "30.0");
}

TEST_F(PeriodProduction, KilogramsInAMetricHerd) {
    doc->settings.UseMetricMeasurements = true;
    const std::vector<std::string> values = Store(1);
    EXPECT_EQ(values[0], "453.6");
    // The formulas work on pounds; their result is converted once, like the milk.
    EXPECT_EQ(values[2], FormatDecimal(ComputeFCMilk(1000, 40, false) * 0.4536, 1));
    EXPECT_EQ(values[1], FormatDecimal(ComputeECMilk(1000, 40, 30, false) * 0.4536, 1));
    EXPECT_EQ(values[3], "81.65");
    EXPECT_EQ(values[4], "18.1");
    EXPECT_EQ(values[5], "13.6");
}

TEST_F(PeriodProduction, MilkWithoutFatLeavesTheFatFiguresEmpty) {
    EXPECT_EQ(Store(2), (std::vector<std::string>{"1000.0", "yyy", "yyy", "180.00", "yyy", "yyy"}));
}

TEST_F(PeriodProduction, NoTestsLeaveEveryFigureEmpty) {
    EXPECT_EQ(Store(3, false), (std::vector<std::string>(6, "yyy")));
    // A period before the first test: no production, the same.
    CAnimal* cow = Cow(1);
    cow->SetAsOfDate(asOf);
    EXPECT_FALSE(cow->StorePeriodProduction(DateTime(2024, 1, 1), DateTime(2024, 1, 31), kNames));
    for (std::string_view name : kNames)
        EXPECT_EQ(cow->GetPropertyValue(name, asOf), "yyy") << name;
}

} // namespace

namespace {

// Raising costs under the herd's cost profile.
class RaisingCost : public ::testing::Test {
protected:
    void Open(const std::string& profileSql) {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday, PurposeCode) VALUES (1, 'Heifer', 4, 'F', 0, 20230101000000, 1);
            INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday, PurposeCode) VALUES (2, 'Steer', 4, 'M', 0, 20230101000000, 2);
            INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, PurposeCode) VALUES (3, 'Unknown', 4, 'F', 0, 1);
            INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday, DateAcquired, ExitDate, PurposeCode) VALUES (4, 'Bought', 4, 'F', 0, 20200101000000, 20240305000000, 20240311000000, 1);
            INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventCost) VALUES (1, 4, 20240304000000, 0, 3000001, 1000);
            INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventCost) VALUES (2, 4, 20240305000000, 0, 3000001, 5.25);
            INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventCost) VALUES (3, 4, 20240307000000, 0, 3000001, NULL);
            INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventCost) VALUES (4, 4, 20240308000000, 1, 3000001, 300);
            INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventCost) VALUES (5, 4, 20240311000000, 0, 3000001, 7);
            INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventCost) VALUES (6, 4, 20240312000000, 0, 3000001, 100);
        )sql" + profileSql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        doc->LoadAnimals();
        // What the identity family reads from the Animal rows.
        Cow(1)->CachePropertyValue("Purpose Code", "1");
        Cow(2)->CachePropertyValue("Purpose Code", "2");
        Cow(3)->CachePropertyValue("Purpose Code", "1");
        Cow(4)->CachePropertyValue("Purpose Code", "1");
        // What the status families give for the day animal 4 left.
        Cow(4)->SetAsOfDate(GetToday());
        Cow(4)->CachePropertyValue("Date Left Herd", FormatDisplayDate(DateTime(2024, 3, 11)));
    }
    CAnimal* Cow(int id) { return doc->GetObjectList().FindByID<CAnimal>(id); }
    std::string Cost(int id, const DateTime& from, const DateTime& to) {
        return Cow(id)->GetCostBetween(from, to).ToString();
    }
    // A cow's whole life with every kind of cost item: bred, confirmed, calved, dried off twice.
    void OpenLife(const std::string& more = "") {
        Open(Profile(false, {"10, 1.5, 0, 700", "11, 2.25, 0, 0", "12, 3.75, 1, 60", "12, 2.5, 61, 400",
                         "13, 1.25, 0, 0", "30, 0.5, 0, 4000", "20, 9, 0, 100"}) +
         R"sql(
        INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday, PurposeCode)
            VALUES (5, 'Life', 4, 'F', 0, 20200101000000, 1);
        INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
            (10, 5, 20210301000000, 0, 3000002), (11, 5, 20210420103000, 0, 3000004),
            (12, 5, 20211201000000, 0, 3000006), (13, 5, 20220301000000, 0, 3000002),
            (14, 5, 20220415000000, 0, 3000004), (15, 5, 20221001000000, 0, 3000007),
            (16, 5, 20221210120000, 0, 3000006), (17, 5, 20230510000000, 0, 3000003),
            (18, 5, 20230601000000, 0, 3000002), (19, 5, 20231101000000, 0, 3000007),
            (20, 5, 20231101000000, 0, 3000012), (21, 5, 20240701000000, 1, 3000006);
    )sql" + more);
        Cow(5)->CachePropertyValue("Purpose Code", "1");
    }
    // Besides the life above, a cow whose events of one day decide her status, with two lactations
    // before the herd's records.
    void OpenBusy() {
        OpenLife(R"sql(
        INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday, PurposeCode, PreviousLactations)
            VALUES (6, 'Busy', 4, 'F', 0, 20200101000000, 1, 2);
        INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
            (30, 6, 20210301080000, 0, 3000004), (31, 6, 20210301100000, 0, 3000002),
            (32, 6, 20210501000000, 0, 3000001), (33, 6, 20210601000000, 0, 3000002),
            (34, 6, 20210601000000, 0, 3000018), (35, 6, 20211201000000, 0, 3000006),
            (36, 6, 20211201000000, 0, 3000007), (37, 6, 20220201000000, 0, 3000007),
            (38, 6, 20220201000000, 1, 3000006), (39, 6, 20220401235959, 0, 3000012),
            (40, 6, 20220402000000, 0, 3000002), (41, 6, 20220901060000, 0, 3000005),
            (42, 6, 20220901120000, 0, 3000006), (43, 6, 20221015000000, 0, 3000016),
            (44, 6, 20230101000000, 0, 3000007), (45, 6, 20230101000000, 0, 3000002),
            (46, 6, 20230102000001, 0, 3000004), (47, 6, 20230301000000, 1, 3000007);
    )sql");
        Cow(6)->CachePropertyValue("Purpose Code", "1");
    }
    // The cost profile: one daily cost item per entry (class code, amount, ages).
    static std::string Profile(bool eventCosts, const std::vector<std::string>& items) {
        std::string sql = std::string("INSERT INTO BillingProfile VALUES (0, 'Costs', 0, ") +
                          (eventCosts ? "1" : "0") + ");\n";
        for (size_t i = 0; i < items.size(); ++i)
            sql += "INSERT INTO PeriodicCharge VALUES (0, " + std::to_string(i) + ", 'Item', " + items[i] +
                   ");\n";
        return sql;
    }

    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
};

TEST_F(RaisingCost, YoungStockChargedDuringTheirFirstYear) {
    Open(Profile(false, {"10, 1.5, 0, 365"}));
    // Ages 0 to 365 both included: 366 days from her birthday on.
    EXPECT_EQ(Cost(1, DateTime(2022, 6, 1), DateTime(2025, 1, 1)), "549");
    // The end day itself is not charged.
    EXPECT_EQ(Cost(1, DateTime(2023, 3, 1), DateTime(2023, 3, 31)), "45");
    EXPECT_EQ(Cost(1, DateTime(2023, 3, 1), DateTime(2023, 3, 1)), "0");
    // Young-stock costs are for milk production animals only.
    EXPECT_EQ(Cost(2, DateTime(2023, 3, 1), DateTime(2023, 3, 31)), "0");
}

TEST_F(RaisingCost, ItemsByPurposeAndAge) {
    Open(Profile(false, {"20, 2, 0, 100000", "30, 0.25, 10, 19", "99, 50, 0, 100000", "11, 3, 0, 100000"}));
    // Meat: every day; all animals: ages 10 to 19 only; an unknown code and the pre-fresh item
    // (no confirmed pregnancy) never.
    EXPECT_EQ(Cost(2, DateTime(2023, 1, 1), DateTime(2023, 1, 31)), "62.5");
    EXPECT_EQ(Cost(1, DateTime(2023, 1, 1), DateTime(2023, 1, 31)), "2.5");
}

TEST_F(RaisingCost, NoBirthdayOrNoCostItemsCostNothing) {
    Open(Profile(true, {"30, 1, 0, 100000"}));
    EXPECT_EQ(Cost(3, DateTime(2023, 1, 1), DateTime(2024, 1, 1)), "0");
}

TEST_F(RaisingCost, HerdWithoutACostProfile) {
    Open("");
    EXPECT_EQ(Cost(1, DateTime(2023, 1, 1), DateTime(2024, 1, 1)), "0");
    EXPECT_EQ(Cost(4, DateTime(2024, 3, 1), DateTime(2024, 4, 1)), "0");
}

TEST_F(RaisingCost, EventCostsAlone) {
    Open("INSERT INTO BillingProfile VALUES (0, 'Costs', 0, 1);");
    EXPECT_EQ(Cost(4, DateTime(2024, 3, 1), DateTime(2024, 4, 1)), "12.25");
}

TEST_F(RaisingCost, AnimalThatLeftTheHerd) {
    Open(Profile(true, {"30, 1, 0, 100000"}));
    // Charged from the day it entered to the day before it left; its event costs from the day it
    // entered up to and including the day it left, reminders and unpriced events left out.
    EXPECT_EQ(Cost(4, DateTime(2024, 3, 1), DateTime(2024, 4, 1)), "18.25");
}

TEST_F(RaisingCost, AsOfDateAndCachedValuesAreKept) {
    Open(Profile(true, {"10, 1, 0, 100000", "30, 1, 0, 100000"}));
    CAnimal* cow = Cow(1);
    const DateTime asOf(2023, 6, 1);
    cow->SetAsOfDate(asOf);
    cow->CachePropertyValue("DIM", "77");
    EXPECT_EQ(Cost(1, DateTime(2023, 1, 1), DateTime(2023, 1, 11)), "20");
    EXPECT_EQ(cow->GetAsOfDate(), asOf);
    EXPECT_EQ(cow->GetPropertyValue("DIM", asOf), "77");
}

} // namespace

// Lifetime costs are worked out once per stretch between events; over whole lives with every kind
// of cost item they give what the day-by-day walk gives.
TEST_F(RaisingCost, StretchesGiveTheDayByDayCost) {
    OpenLife();
    Cow(5)->CachePropertyValue("Purpose Code", "1");
    struct Span {
        int id;
        DateTime from, to;
    } spans[] = {{5, DateTime(2019, 6, 1), DateTime(2024, 12, 31)},
                 {5, DateTime(2022, 10, 1), DateTime(2022, 12, 11)},
                 {5, DateTime(2021, 4, 20, 12, 0, 0), DateTime(2023, 11, 2)},
                 {1, DateTime(2023, 1, 1), DateTime(2024, 6, 1)},
                 {2, DateTime(2023, 1, 1), DateTime(2024, 6, 1)},
                 {4, DateTime(2024, 1, 1), DateTime(2024, 12, 1)}};
    for (const Span& s : spans) {
        const std::string fast = Cow(s.id)->GetCostBetween(s.from, s.to).ToString();
        EXPECT_EQ(fast, Cow(s.id)->GetCostBetweenDayByDay(s.from, s.to).ToString())
            << s.id << " " << s.from.ToIsoString() << " to " << s.to.ToIsoString();
        EXPECT_NE(fast, "0") << s.id;
    }
}

// The same with events whose order within a day decides the status and the days in milk: several
// on one day or at a time of day, reminders, a new lactation by abortion, earlier lactations.
TEST_F(RaisingCost, StretchesGiveTheDayByDayCostWhateverTheEventsOfADay) {
    OpenBusy();
    ASSERT_EQ(Cow(6)->GetLactationNumber(DateTime(2022, 1, 1)), 3);
    const DateTime spans[][2] = {{DateTime(2019, 6, 1), DateTime(2024, 12, 31)},
                                 {DateTime(2021, 3, 1, 9, 0, 0), DateTime(2022, 9, 1, 12, 0, 0)},
                                 {DateTime(2021, 12, 1), DateTime(2022, 2, 2)},
                                 {DateTime(2022, 4, 1, 23, 59, 59), DateTime(2023, 1, 3)},
                                 {DateTime(2022, 12, 31, 23, 0, 0), DateTime(2023, 6, 1)}};
    for (const auto& [from, to] : spans) {
        const std::string fast = Cow(6)->GetCostBetween(from, to).ToString();
        EXPECT_EQ(fast, Cow(6)->GetCostBetweenDayByDay(from, to).ToString())
            << from.ToIsoString() << " to " << to.ToIsoString();
        EXPECT_NE(fast, "0");
    }
}

// The walk along the days gives, day after day, what each day looked up alone gives; also at times
// of day, and after a step back in time.
TEST_F(RaisingCost, EventWalkGivesWhatEachDayLooksUp) {
    OpenBusy();
    for (int id : {5, 6}) {
        CAnimal* cow = Cow(id);
        CAnimal::EventWalk walk(*cow);
        std::vector<DateTime> days;
        for (DateTime day(2020, 12, 1); day < DateTime(2023, 6, 1); day = day.AddDays(1))
            for (int seconds : {0, 21600, 43200, 86399})
                days.push_back(day.AddDays(seconds / 86400.0));
        days.push_back(DateTime(2021, 6, 1));
        days.push_back(DateTime(2022, 9, 1, 12, 0, 0));
        for (const DateTime& day : days) {
            const CAnimal::EventWalk::State state = walk.At(day, true);
            ASSERT_EQ(state.lactation, cow->GetLactationNumber(day)) << id << ' ' << day.ToIsoString();
            ASSERT_EQ(state.status, cow->GetStatus(day)) << id << ' ' << day.ToIsoString();
            ASSERT_EQ(state.daysInMilk, cow->GetDaysInMilk(day, false)) << id << ' ' << day.ToIsoString();
        }
    }
}

// The cost properties are worked out together; each reads what the cost of its period alone gives,
// also for an as-of date with a time of day, whose rolling periods start at that time.
TEST_F(RaisingCost, CostPropertiesMatchEachPeriodAlone) {
    OpenLife();
    CAnimal* cow = Cow(5);
    cow->CachePropertyValue("Purpose Code", "1");
    for (const DateTime& asOf : {DateTime(2023, 6, 15), DateTime(2023, 6, 15, 14, 30, 0)}) {
        cow->SetAsOfDate(asOf);
        DateTime fresh;
        ASSERT_TRUE(ParseDisplayDate(cow->GetPropertyValue("Fresh Date", asOf), fresh));
        const struct {
            const char* name;
            DateTime start;
        } periods[] = {{"Year-to-Date Cost", DateTime(2023, 1, 1)},   {"Month-to-Date Cost", DateTime(2023, 6, 1)},
                       {"Last 7 Days Cost", asOf.AddDays(-7)},        {"Last 30 Days Cost", asOf.AddDays(-30)},
                       {"Last 365 Days Cost", asOf.AddDays(-365)},    {"Lactation-to-Date Cost", fresh},
                       {"Lifetime Cost", DateTime(2020, 1, 1)}};
        for (const auto& p : periods) {
            const std::string alone = FormatCurrency(cow->GetCostBetween(p.start, asOf), nullptr, false);
            EXPECT_EQ(cow->GetPropertyValue(p.name, asOf), alone) << p.name << ' ' << asOf.ToIsoString();
        }
    }
}
