/*
 * Checks the costs an animal reports for a period in a herd without a cost profile, and its profit
 * or loss as the period's value less that cost. The tests take an animal from the same small herd,
 * mostly seed the input values for the fixed day AsOf(), and then ask for a property by name for
 * that same day. The text "yyy" stands for a figure that has no value, and a profit or loss with
 * such an input is "yyy" too.
 */
#include "../model/ProductionHerd.h"

#include <gtest/gtest.h>

namespace {

using platform::DateTime;

// A herd without a cost profile: 1 a cow, 2 an animal without birthday.
constexpr const char* kHerd = R"sql(
INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, PreviousLactations, Birthday) VALUES
    (1, 'Daisy', 4, 0, 'F', 1, 20200101000000), (2, 'Nobody knows', 4, 0, 'F', 0, NULL);
)sql";

class CostProperties : public vttest::ProductionHerd {
protected:
    void SetUp() override { MakeHerd(kHerd); }
    static DateTime AsOf() { return DateTime(2024, 3, 15); }
};

TEST_F(CostProperties, WithoutCostProfileEveryCostIsZero) {
    CAnimal& daisy = Animal(1);
    Seed(daisy, AsOf(), {{"Fresh Date", Date(2024, 1, 10)}});
    // The last name repeats "Lifetime Cost" in lower case, so the lookup must ignore case.
    for (const char* name :
         {"Year-to-Date Cost", "Month-to-Date Cost", "Last 7 Days Cost", "Last 30 Days Cost",
          "Last 365 Days Cost", "Lactation-to-Date Cost", "Lifetime Cost", "lifetime cost"})
        EXPECT_EQ(daisy.GetPropertyValue(name, AsOf()), "0.00") << name;
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CostProperties, CostsWithoutAStartHaveNoValue) {
    CAnimal& daisy = Animal(1);
    // "zzz" as the fresh date leaves the lactation without a first day, so there is no period to
    // add costs over. The result is then "yyy" and not "0.00".
    Seed(daisy, AsOf(), {{"Fresh Date", "zzz"}});
    EXPECT_EQ(daisy.GetPropertyValue("Lactation-to-Date Cost", AsOf()), "yyy");
    CAnimal& unknown = Animal(2);
    EXPECT_EQ(unknown.GetPropertyValue("Lifetime Cost", AsOf()), "yyy");
    // A missing birthday matters only to the lifetime figure; the year to date has its start in
    // the calendar.
    EXPECT_EQ(unknown.GetPropertyValue("Year-to-Date Cost", AsOf()), "0.00");
}

TEST_F(CostProperties, ProfitOrLossIsTheValueLessTheCost) {
    // A cost above the value gives a negative result, 5.00 - 12.50 = -7.50. Two rows have "yyy" on
    // one side each, once as the value and once as the cost.
    const struct {
        const char* member;
        const char* valueName;
        const char* value;
        const char* costName;
        const char* cost;
        const char* result;
    } cases[] = {
        {"Year-to-Date Profit/Loss", "Year-to-Date Value", "180.00", "Year-to-Date Cost", "12.50", "167.50"},
        {"Month-to-Date Profit/Loss", "Month-to-Date Value", "5.00", "Month-to-Date Cost", "12.50", "-7.50"},
        {"Last 7 Days Profit/Loss", "Last 7 Days Value", "50.40", "Last 7 Days Cost", "10.50", "39.90"},
        {"Last 30 Days Profit/Loss", "Last 30 Days Value", "yyy", "Last 30 Days Cost", "45.00", "yyy"},
        {"Last 365 Days Profit/Loss", "Last 365 Days Value", "100.00", "Last 365 Days Cost", "yyy", "yyy"},
        {"Lactation-to-Date Profit/Loss", "Lactation-to-Date Value", "219.60", "Lactation-to-Date Cost",
         "0.00", "219.60"},
        {"Lifetime Profit/Loss", "Lifetime Value", "12420", "Lifetime Cost", "1250.75", "11169.25"},
    };
    for (const auto& c : cases) {
        CAnimal& daisy = Animal(1);
        // The same animal serves each row, so the values of the row before must be gone before new
        // ones are seeded.
        daisy.ClearPropertyCache();
        Seed(daisy, AsOf(), {{c.valueName, c.value}, {c.costName, c.cost}});
        EXPECT_EQ(daisy.GetPropertyValue(c.member, AsOf()), c.result) << c.member;
    }
}

TEST_F(CostProperties, WithoutCostProfileProfitIsThePeriodsValue) {
    CAnimal& daisy = Animal(1);
    // Only the value is seeded. The cost is worked out as 0.00, which leaves 180.00 - 0.00.
    Seed(daisy, AsOf(), {{"Year-to-Date Value", "180.00"}});
    EXPECT_EQ(daisy.GetPropertyValue("Year-to-Date Profit/Loss", AsOf()), "180.00");
}

TEST_F(CostProperties, NonMilkingAnimalHasNoProfitOrLoss) {
    // No test days: the period's value has none, whatever the cost.
    CAnimal& daisy = Animal(1);
    EXPECT_EQ(daisy.GetPropertyValue("Year-to-Date Profit/Loss", AsOf()), "yyy");
    EXPECT_EQ(daisy.GetPropertyValue("Year-to-Date Value", AsOf()), "yyy");
    EXPECT_EQ(daisy.GetPropertyValue("Year-to-Date Cost", AsOf()), "0.00");
}

} // namespace
