/*
 * Checks the texts that GetPropertyValue gives for a cow's last and previous parlour sessions. The
 * fixture writes a small herd file and loads it into a document anew for each test, so dropping a
 * view or switching to metric in one test does not reach the next. Cow() then fixes the as-of date
 * and the lactation number, which together decide which sessions may be read, so it has to run
 * before the first property is asked for. The tests cover the choice of session, the metric
 * conversion and a failing read.
 */
#include "model/Animal.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

using platform::DateTime;

namespace {

// A cow in her second lactation (one previous, calved 1 February 2024) with parlour sessions of
// both lactations.
class AnimalParlor : public ::testing::Test {
protected:
    void SetUp() override {
        // The rows are deliberately out of order: test 5 (10 February) falls between tests 1 and
        // 2, and session 2 of test 2 is inserted before session 1. Picking the last session by
        // TestID or by row order would therefore give wrong answers. Test 4 carries a time of day
        // (14:00), and the session of test 3 has a milk weight but NULL readings.
        path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO Animal (AnimalID, BarnName, Birthday, BreedID, Sex, DoNotBreed, PreviousLactations)
                VALUES (1, 'Bella', 20200101000000, 4, 'F', 0, 1);
            INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID)
                VALUES (1, 1, 20240201000000, 0, 3000006);
            INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (1, 20240120000000, 0, 1);
            INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (2, 20240301000000, 0, 1);
            INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (3, 20240305000000, 0, 1);
            INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (4, 20240310140000, 0, 1);
            INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (5, 20240210000000, 0, 1);
            INSERT INTO Parlor VALUES (1, 5, 1, 35.0, NULL, NULL, NULL, NULL, 350, 101.0, 0, 5, 'Normal', 40);
            INSERT INTO Parlor VALUES (1, 1, 1, 30.0, NULL, NULL, NULL, NULL, 300, 101.0, 0, 5, 'Normal', 40);
            INSERT INTO Parlor VALUES (1, 2, 2, 42.5, NULL, NULL, NULL, NULL, 410, 101.5, 1, 7, 'Caution', 55);
            INSERT INTO Parlor VALUES (1, 2, 1, 40.0, NULL, NULL, NULL, NULL, 400, 101.2, 0, 6, 'Normal', 50);
            INSERT INTO Parlor VALUES (1, 3, 1, 44.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
            INSERT INTO Parlor VALUES (1, 4, 1, 46.0, NULL, NULL, NULL, NULL, 380, 100.9, 0, 8, 'Warning', 45);
        )sql");
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        doc->LoadAnimals();
    }
    // The repro family owns "Lactation"; the value it would give is seeded for the as-of date.
    CAnimal& Cow(const DateTime& asOf, const char* lactation) {
        // Dereferenced without a check: animal 1 is inserted and loaded by SetUp, so keep that ID
        // when changing the seed rows.
        CAnimal& cow = *doc->GetObjectList().FindByID<CAnimal>(1);
        cow.SetAsOfDate(asOf);
        cow.CachePropertyValue("Lactation", lactation);
        return cow;
    }

    // Members are destroyed in reverse order, so the document goes before the folder that holds
    // its herd file. Keep folder declared first.
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
};

// A property name and the exact text it must give. What an absent value reads depends on the
// property: xxx for session number, milking time and conductivity, yyy for weight, temperature and
// flow, zzz for dates, and an empty text for the temperature flag and SCC indicator.
struct Expected {
    const char* name;
    const char* value;
};

} // namespace

TEST_F(AnimalParlor, LastAndPreviousSessionOfTheLactation) {
    struct Case {
        const char* what;
        DateTime asOf;
        // Text seeded as the cow's "Lactation". It has to fit the as-of date: "2" from the calving
        // on 1 February 2024, "1" before it.
        const char* lactation;
        std::vector<Expected> values;
    };
    // For example, as of 5 March the last session is test 3 (44.0 lb) and the previous one is
    // session 2 of test 2 (42.5 lb), not session 1. As of 12 February only the session of 10
    // February lies in lactation 2, so the one of 20 January is not taken as previous.
    const Case cases[] = {
        {"two milkings on one test date: the higher number is the last",
         DateTime(2024, 3, 1),
         "2",
         {{"Last Session Milk Wt", "42.5"},
          {"Last Session Number", "2"},
          {"Last Session Milking Time", "410"},
          {"Last Session Peak Temperature", "101.5"},
          {"Last Session Temp Flag", "Alarm"},
          {"Last Session Peak Flow", "7"},
          {"Last Session SCC Indicator", "Caution"},
          {"Last Session Conductivity", "55"},
          {"Last Session Date", "Mar 1, 2024"},
          {"Previous Session Milk Wt", "40.0"},
          {"Previous Session Number", "1"},
          {"Previous Session Temp Flag", "OK"},
          {"Previous Session SCC Indicator", "Normal"},
          {"Previous Session Date", "Mar 1, 2024"}}},
        {"a session without its readings keeps their no-value texts",
         DateTime(2024, 3, 5),
         "2",
         {{"Last Session Milk Wt", "44.0"},
          {"Last Session Number", "1"},
          {"Last Session Milking Time", "xxx"},
          {"Last Session Peak Temperature", "yyy"},
          {"Last Session Temp Flag", ""},
          {"Last Session Peak Flow", "yyy"},
          {"Last Session SCC Indicator", ""},
          {"Last Session Conductivity", "xxx"},
          {"Last Session Date", "Mar 5, 2024"},
          {"Previous Session Milk Wt", "42.5"},
          {"Previous Session Number", "2"}}},
        {"a session later on the as-of day counts",
         DateTime(2024, 3, 10),
         "2",
         {{"Last Session Milk Wt", "46.0"},
          {"Last Session Date", "Mar 10, 2024"},
          {"Previous Session Milk Wt", "44.0"}}},
        {"calved after her last session: nothing of the earlier lactation",
         DateTime(2024, 2, 5),
         "2",
         {{"Last Session Milk Wt", "yyy"},
          {"Last Session Number", "xxx"},
          {"Last Session Temp Flag", ""},
          {"Last Session Date", "zzz"},
          {"Previous Session Date", "zzz"}}},
        {"the previous session stops at the lactation's start",
         DateTime(2024, 2, 12),
         "2",
         {{"Last Session Date", "Feb 10, 2024"},
          {"Previous Session Date", "zzz"},
          {"Previous Session Milk Wt", "yyy"}}},
        {"in the earlier lactation the earlier sessions count",
         DateTime(2024, 1, 25),
         "1",
         {{"Last Session Milk Wt", "30.0"},
          {"Last Session Date", "Jan 20, 2024"},
          {"Previous Session Date", "zzz"}}},
        {"no lactation number (a male): nothing is read",
         DateTime(2024, 3, 10),
         "xxx",
         {{"Last Session Milk Wt", "yyy"}, {"Last Session Date", "zzz"}, {"Last Session SCC Indicator", ""}}},
    };
    // One cow object serves all cases. In the last case her row still says F; only the seeded xxx
    // stands for the missing lactation number.
    for (const Case& c : cases) {
        CAnimal& cow = Cow(c.asOf, c.lactation);
        for (const Expected& e : c.values)
            EXPECT_EQ(cow.GetPropertyValue(e.name, c.asOf), e.value) << c.what << ": " << e.name;
        // Without this, values cached for one case could answer the next, which expects other
        // texts under the same names.
        cow.ClearPropertyCache();
        // Name, birthday, sex and breed repeat her Animal row, so the next case starts from the
        // same cow.
        cow.SetSummaryValues("Bella", -1, "", DateTime(2020, 1, 1), "F", 1, {}, {}, 4, "", false, "");
    }
}

TEST_F(AnimalParlor, MetricHerdShowsKilograms) {
    doc->settings.UseMetricMeasurements = true;
    const DateTime asOf(2024, 3, 1);
    CAnimal& cow = Cow(asOf, "2");
    // 42.5 x 0.4536 = 19.278, shown with one decimal. The lower-case name also checks that
    // property names are matched without regard to case.
    EXPECT_EQ(cow.GetPropertyValue("last session milk wt", asOf), "19.3");     // 42.5 lb
    EXPECT_EQ(cow.GetPropertyValue("Previous Session Milk Wt", asOf), "18.1"); // 40 lb
    // Temperature and flow are shown as recorded.
    EXPECT_EQ(cow.GetPropertyValue("Last Session Peak Temperature", asOf), "101.5");
    EXPECT_EQ(cow.GetPropertyValue("Last Session Peak Flow", asOf), "7");
}

TEST_F(AnimalParlor, ADatabaseErrorIsReportedAndNotCached) {
    // Created before the first read, so that the message of the failing read is recorded.
    vttest::MessageRecorder messages;
    // Only the view goes; the tables and the loaded cow stay, so the failure comes from the
    // parlour read itself.
    doc->GetDatabase()->ExecuteSQL("DROP VIEW ParlorQuery");
    const DateTime asOf(2024, 3, 1);
    CAnimal& cow = Cow(asOf, "2");
    // A failed read gives an empty text, unlike the yyy that this property shows when there is no
    // session.
    EXPECT_EQ(cow.GetPropertyValue("Last Session Milk Wt", asOf), "");
    // ASSERT rather than EXPECT, because the next check indexes the first message and must not run
    // on an empty list.
    ASSERT_EQ(messages.messages.size(), 1u);
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // error details after the line break open.
    EXPECT_EQ(messages.messages[0].text.rfind("Unable to read parlor data:\n", 0), 0u)
        << messages.messages[0].text;
    // The requested member is not cached (asking again repeats the read and the message); the other
    // members keep their no-value texts.
    EXPECT_EQ(cow.GetPropertyValue("Last Session Milk Wt", asOf), "");
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(cow.GetPropertyValue("Previous Session Date", asOf), "zzz");
}
