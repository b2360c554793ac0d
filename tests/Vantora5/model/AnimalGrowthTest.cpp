#include "model/Animal.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

using platform::DateTime;

namespace {

// A calf born on 1 January 2024 weighing 90 lb and 30 in, weighed three times; and an animal without
// a birthday.
class AnimalGrowth : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO Animal (AnimalID, BarnName, Birthday, BreedID, Sex, DoNotBreed, BirthWeight, BirthHeight)
                VALUES (1, 'Daisy', 20240101000000, 4, 'F', 0, 90, 30);
            INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, BirthWeight)
                VALUES (2, 'Nobirth', 4, 'F', 0, 80);
            INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES (1, 20240131000000, 150, NULL, NULL);
            INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES (1, 20240301000000, 210, 36, 2.5);
            INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES (1, 20240401000000, 260, NULL, 3.0);
            INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES (2, 20240301000000, 200, 40, 3.0);
        )sql");
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        doc->LoadAnimals();
    }
    CAnimal& Animal(int id) { return *doc->GetObjectList().FindByID<CAnimal>(id); }

    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
};

struct Expected {
    const char* name;
    const char* value;
};

} // namespace

TEST_F(AnimalGrowth, LastAndPreviousMeasurementsAsOfADate) {
    struct Case {
        DateTime asOf;
        std::vector<Expected> values;
    };
    const Case cases[] = {
        // The first weighing has no height: it is the last weight but not the last height.
        {DateTime(2024, 1, 31),
         {{"Last Weight", "150.0"},
          {"Last Weight Date", "Jan 31, 2024"},
          {"Last Weight Age", "30"},
          {"Previous Weight", "90.0"},
          {"Previous Weight Date", "Jan 1, 2024"},
          {"Previous Weight Age", "0"},
          {"Last Height", "30.0"},
          {"Last Height Age", "0"},
          {"Previous Height", "yyy"},
          {"Previous Height Date", "zzz"},
          {"Previous Height Age", "xxx"},
          {"Last BCS", "yyy"},
          {"Last BCS Date", "zzz"},
          {"Last BCS Age", "xxx"},
          {"Avg Daily Gain", "2.00"}}},
        // The weighing of 1 April is after the as-of date and ignored by every family.
        {DateTime(2024, 3, 15),
         {{"Last Weight", "210.0"},
          {"Previous Weight", "150.0"},
          {"Last Height", "36.0"},
          {"Last Height Date", "Mar 1, 2024"},
          {"Last Height Age", "60"},
          {"Previous Height", "30.0"},
          {"Last BCS", "2.5"},
          {"Previous BCS", "yyy"},
          {"Avg Daily Gain", "2.00"}}},
        {DateTime(2024, 4, 15),
         {{"Last Weight", "260.0"},
          {"Last Weight Age", "91"},
          {"Previous Weight", "210.0"},
          {"Last Height", "36.0"},
          {"Last BCS", "3.0"},
          {"Last BCS Date", "Apr 1, 2024"},
          {"Previous BCS", "2.5"},
          {"Avg Daily Gain", "1.87"}}}, // (260 - 90) / 91
        // Before the birth weight nothing counts.
        {DateTime(2023, 12, 31),
         {{"Last Weight", "yyy"}, {"Last Weight Date", "zzz"}, {"Avg Daily Gain", "yyy"}}},
    };
    for (const Case& c : cases) {
        CAnimal& daisy = Animal(1);
        daisy.ClearPropertyCache();
        daisy.SetSummaryValues("Daisy", -1, "", DateTime(2024, 1, 1), "F", 0, {}, {}, 4, "", false, "");
        for (const Expected& e : c.values)
            EXPECT_EQ(daisy.GetPropertyValue(e.name, c.asOf), e.value)
                << e.name << " as of " << c.asOf.ToDBString();
    }
}

TEST_F(AnimalGrowth, GainSinceWeaning) {
    struct Case {
        const char* weaningDate;
        DateTime asOf;
        const char* sinceWeaning;
    };
    const Case cases[] = {
        {"Mar 1, 2024", DateTime(2024, 4, 15), "1.61"},  // (260 - 210) / 31
        {"Feb 15, 2024", DateTime(2024, 4, 15), "1.61"}, // the first weighing on or after weaning
        {"Mar 1, 2024", DateTime(2024, 3, 15), "yyy"},   // weaned on the day of the last weighing
        {"May 1, 2024", DateTime(2024, 4, 15), "yyy"},   // weaning date after the last weighing
        {"Mar 1, 2024", DateTime(2024, 2, 15), "yyy"},   // a weighing after the as-of date ends the visit
        {"zzz", DateTime(2024, 4, 15), "yyy"},
    };
    for (const Case& c : cases) {
        CAnimal& daisy = Animal(1);
        daisy.ClearPropertyCache();
        daisy.SetSummaryValues("Daisy", -1, "", DateTime(2024, 1, 1), "F", 0, {}, {}, 4, "", false, "");
        // The identity family owns "Weaning Date"; its value is seeded here.
        daisy.CachePropertyValue("Weaning Date", c.weaningDate);
        EXPECT_EQ(daisy.GetPropertyValue("ADG Since Weaning", c.asOf), c.sinceWeaning) << c.weaningDate;
    }
}

TEST_F(AnimalGrowth, MetricHerdShowsKilogramsAndCentimetres) {
    doc->settings.UseMetricMeasurements = true;
    CAnimal& daisy = Animal(1);
    const DateTime asOf(2024, 1, 31);
    EXPECT_EQ(daisy.GetPropertyValue("Last Weight", asOf), "68.0");     // 150 lb
    EXPECT_EQ(daisy.GetPropertyValue("Previous Weight", asOf), "40.8"); // 90 lb
    EXPECT_EQ(daisy.GetPropertyValue("Last Height", asOf), "76.2");     // 30 in
    // Kilograms a day: the last weight as shown, less the birth weight in kilograms.
    EXPECT_EQ(daisy.GetPropertyValue("Avg Daily Gain", asOf), "0.91");
}

TEST_F(AnimalGrowth, NamesInAnyCaseAndOneReadPerFamily) {
    CAnimal& daisy = Animal(1);
    const DateTime asOf(2024, 3, 15);
    EXPECT_EQ(daisy.GetPropertyValue("last height date", asOf), "Mar 1, 2024");
    // The family stored its other members: removing the rows now changes nothing.
    doc->GetDatabase()->ExecuteSQL("DELETE FROM Growth");
    EXPECT_EQ(daisy.GetPropertyValue("Previous Height", asOf), "30.0");
    EXPECT_EQ(daisy.GetPropertyValue("LAST HEIGHT AGE", asOf), "60");
}

TEST_F(AnimalGrowth, WithoutABirthdayNothingIsComputed) {
    vttest::MessageRecorder messages;
    CAnimal& noBirthday = Animal(2);
    const DateTime asOf(2024, 4, 15);
    for (const char* name : {"Last Weight", "Previous BCS Date", "Avg Daily Gain", "ADG Since Weaning"}) {
        EXPECT_EQ(noBirthday.GetPropertyValue(name, asOf), "") << name;
        // Nothing was cached: the next request evaluates again.
        EXPECT_FALSE(noBirthday.InvalidateCachedValue(name)) << name;
    }
    EXPECT_TRUE(messages.messages.empty());
}
