#include "ProductionHerd.h"

#include "database/VTDatabase.h"

#include <gtest/gtest.h>

namespace {

using platform::DateTime;

// Daisy (1) is in her second lactation (one before the file, calved 10 Jan 2024) with a test of her
// first lactation, two of the second and one after the as-of dates; 3 and 4 are first-lactation
// cows whose milk falls or stays; 5 calved on the day of her only test of the lactation (her test
// before it belongs to no lactation); 6 has a test with milk only; 7 a test without milk; 8 no tests.
constexpr const char* kHerd = R"sql(
INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, PreviousLactations, Birthday) VALUES
    (1, 'Daisy', 4, 0, 'F', 1, 20200101000000), (3, 'Fall', 4, 0, 'F', 0, 20210101000000),
    (4, 'Flat', 4, 0, 'F', 0, 20210101000000), (5, 'Fresh', 4, 0, 'F', 0, 20210101000000),
    (6, 'Milk only', 4, 0, 'F', 0, 20210101000000), (7, 'No milk', 4, 0, 'F', 0, 20210101000000),
    (8, 'Untested', 4, 0, 'F', 0, 20210101000000);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
    (1, 1, 20231115000000, 0, 3000007), (2, 1, 20240110000000, 0, 3000006), (3, 1, 20240215000000, 1, 3000006),
    (4, 3, 20240110000000, 0, 3000006), (5, 4, 20240110000000, 0, 3000006), (6, 5, 20240301000000, 0, 3000006),
    (7, 6, 20240110000000, 0, 3000006), (8, 7, 20240110000000, 0, 3000006), (9, 8, 20240110000000, 0, 3000006);
INSERT INTO Test (TestID, TestDate, TestNotes, TestType, UseIndividualMilkings) VALUES
    (1, 20231101000000, '', 0, 0), (2, 20240201000000, '', 0, 0), (3, 20240301000000, '', 0, 0),
    (4, 20240401000000, '', 0, 0);
INSERT INTO Lactation (AnimalID, TestID, MilkQuantity, FatQuantity, ProteinQuantity, SCC) VALUES
    (1, 1, 60, 2.4, 1.9, 300), (1, 2, 40, 1.6, 1.2, 200), (1, 3, 50, 1.8, 1.6, 150), (1, 4, 45, 1.5, 1.4, 100),
    (3, 2, 40, 1.6, 1.2, 200), (3, 3, 30, 1.5, 1.2, 200),
    (4, 2, 40, 1.6, 1.2, 200), (4, 3, 40, 1.6, 1.2, 200),
    (5, 2, 20, 0.8, 0.6, 90), (5, 3, 35, 1.4, 1.1, 120),
    (6, 3, 30, NULL, NULL, NULL),
    (7, 3, 0, 1.0, 1.0, 80);
)sql";

// A function, not a global: the date type's constants may not be set up yet when globals are.
DateTime AsOf() {
    return DateTime(2024, 3, 15);
}

class TestDayProperties : public vttest::ProductionHerd {
protected:
    void SetUp() override {
        MakeHerd(kHerd);
        doc->settings.MilkPrice = 18;
    }
    // A cow of the herd as of `asOf` with the lactation and fresh date her status gives.
    CAnimal& Cow(int id, const std::string& lactation, const std::string& freshDate,
                 const DateTime& asOf = AsOf()) {
        CAnimal& a = Animal(id);
        Seed(a, asOf, {{"Lactation", lactation}, {"Fresh Date", freshDate}});
        return a;
    }
    std::string Get(CAnimal& a, const char* name, const DateTime& asOf = AsOf()) {
        return a.GetPropertyValue(name, asOf);
    }
};

struct Expected {
    const char* name;
    const char* value;
};

TEST_F(TestDayProperties, LastAndPreviousTestOfTheCurrentLactation) {
    CAnimal& daisy = Cow(1, "2", Date(2024, 1, 10));
    const Expected expected[] = {
        {"Last Test Date", "Mar 1, 2024"},
        {"Last Milk Wt", "50.0"},
        {"Last Milk Value", "9.00"},
        {"Last Fat Wt", "1.8"},
        {"Last Pro Wt", "1.6"},
        {"Last Fat %", "3.60"},
        {"Last Pro %", "3.20"},
        {"Last Protein to Fat Ratio", "0.89"},
        {"Last SCC", "150"},
        {"Previous Test Date", "Feb 1, 2024"},
        {"Previous Milk Wt", "40.0"},
        {"Previous Milk Value", "7.20"},
        {"Previous Fat Wt", "1.6"},
        {"Previous Pro Wt", "1.2"},
        {"Previous Fat %", "4.00"},
        {"Previous Pro %", "3.00"},
        {"Previous Protein to Fat Ratio", "0.75"},
        {"Previous SCC", "200"},
        {"Last Test DIM", "52"},
        {"Previous Test DIM", "23"},
        {"Milk Change %", "+25.00"},
        {"Fat Change %", "-10.00"},
        {"Protein Change %", "+6.67"},
        {"SCC Change %", "-25.00"},
        {"Last FC Milk", "50.81"},
        {"Last EC Milk", "51.18"},
        {"Last Mngt Level Milk", "36.97"},
        {"Previous FC Milk", "43.24"},
        {"Previous EC Milk", "42.44"},
        {"Previous Mngt Level Milk", "27.71"},
        {"Last Test Lactation", "2"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(Get(daisy, e.name), e.value) << e.name;
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(TestDayProperties, MetricHerdWritesKilogramsAndCorrectsFromThem) {
    doc->settings.UseMetricMeasurements = true;
    CAnimal& daisy = Cow(1, "2", Date(2024, 1, 10));
    const Expected expected[] = {
        {"Last Milk Wt", "22.7"},  {"Last Fat Wt", "0.8"},
        {"Last Pro Wt", "0.7"},    {"Last Milk Value", "4.08"},
        {"Last Fat %", "3.60"},    {"Last FC Milk", "22.79"},
        {"Last EC Milk", "22.82"}, {"Last Mngt Level Milk", "16.37"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(Get(daisy, e.name), e.value) << e.name;
}

TEST_F(TestDayProperties, NamesDifferingInCaseReadTheFamilysValues) {
    CAnimal& daisy = Cow(1, "2", Date(2024, 1, 10));
    EXPECT_EQ(Get(daisy, "last milk wt"), "50.0");
    EXPECT_EQ(Get(daisy, "LAST SCC"), "150");
    EXPECT_EQ(Get(daisy, "milk change %"), "+25.00");
}

TEST_F(TestDayProperties, MilkChangeReadsTheSignOfTheChange) {
    const struct {
        int animal;
        const char* change;
    } cases[] = {{1, "+25.00"}, {3, "-25.00"}, {4, "0.00"}};
    for (const auto& c : cases) {
        CAnimal& cow = Cow(c.animal, c.animal == 1 ? "2" : "1", Date(2024, 1, 10));
        EXPECT_EQ(Get(cow, "Milk Change %"), c.change) << c.animal;
    }
}

TEST_F(TestDayProperties, TestsOfAnEarlierLactationGiveNoValues) {
    // Daisy calved again after her last test: as of 20 Jan her last test belongs to lactation 1.
    const DateTime asOf(2024, 1, 20);
    CAnimal& daisy = Cow(1, "2", Date(2024, 1, 10), asOf);
    const Expected expected[] = {
        {"Last Test Date", "zzz"},    {"Last Milk Wt", "yyy"},
        {"Last Milk Value", "yyy"},   {"Last Fat %", "yyy"},
        {"Last SCC", "xxx"},          {"Previous Test Date", "zzz"},
        {"Previous Milk Wt", "yyy"},  {"Previous SCC", "xxx"},
        {"Last Test DIM", "xxx"},     {"Milk Change %", "yyy"},
        {"SCC Change %", "yyy"},      {"Last FC Milk", "yyy"},
        {"Last EC Milk", "yyy"},      {"Last Mngt Level Milk", "yyy"},
        {"Last Test Lactation", "1"}, // the lactation the last test belongs to
    };
    for (const Expected& e : expected)
        EXPECT_EQ(Get(daisy, e.name, asOf), e.value) << e.name;
}

TEST_F(TestDayProperties, OneTestInTheLactationHasNoPreviousTestOrChanges) {
    // Fresh calved on the day of her only test of the lactation.
    CAnimal& fresh = Cow(5, "1", Date(2024, 3, 1));
    const Expected expected[] = {
        {"Last Milk Wt", "35.0"},
        {"Last Test DIM", "1"},
        {"Last SCC", "120"},
        {"Previous Milk Wt", "yyy"},
        {"Previous Test Date", "zzz"},
        {"Previous Test DIM", "xxx"},
        {"Previous SCC", "xxx"},
        {"Milk Change %", "yyy"},
        {"Fat Change %", "yyy"},
        {"Protein Change %", "yyy"},
        {"SCC Change %", "yyy"},
        {"Previous FC Milk", "yyy"},
        {"Previous Mngt Level Milk", "yyy"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(Get(fresh, e.name), e.value) << e.name;
}

TEST_F(TestDayProperties, MissingQuantitiesLeaveTheirMembersWithoutValue) {
    CAnimal& milkOnly = Cow(6, "1", Date(2024, 1, 10));
    const Expected milkOnlyValues[] = {
        {"Last Milk Wt", "30.0"},
        {"Last Milk Value", "5.40"},
        {"Last Fat Wt", "yyy"},
        {"Last Pro Wt", "yyy"},
        {"Last Fat %", "yyy"},
        {"Last Pro %", "yyy"},
        {"Last Protein to Fat Ratio", "yyy"},
        {"Last SCC", "xxx"},
        {"Last FC Milk", "yyy"},
        {"Last EC Milk", "yyy"},
        {"Last Mngt Level Milk", "yyy"},
        {"Last Test Date", "Mar 1, 2024"},
    };
    for (const Expected& e : milkOnlyValues)
        EXPECT_EQ(Get(milkOnly, e.name), e.value) << e.name;
    // A test without milk has no percentages; the ratio needs only fat and protein.
    CAnimal& noMilk = Cow(7, "1", Date(2024, 1, 10));
    const Expected noMilkValues[] = {
        {"Last Milk Wt", "0.0"},
        {"Last Fat %", "yyy"},
        {"Last Pro %", "yyy"},
        {"Last Protein to Fat Ratio", "1.00"},
    };
    for (const Expected& e : noMilkValues)
        EXPECT_EQ(Get(noMilk, e.name), e.value) << e.name;
}

TEST_F(TestDayProperties, NoLactationNumberReadsNothing) {
    CAnimal& bull = Cow(1, "xxx", "zzz");
    EXPECT_EQ(Get(bull, "Last Milk Wt"), "yyy");
    EXPECT_EQ(Get(bull, "Previous Test Date"), "zzz");
    EXPECT_EQ(Get(bull, "Peak Milk This Lactation"), "yyy");
    EXPECT_EQ(Get(bull, "Peak Milk Last Lactation"), "yyy");
}

TEST_F(TestDayProperties, LastTestLactationCountsCalvingsUpToTheTest) {
    // Daisy's reminder of a calving on 15 Feb does not count.
    EXPECT_EQ(Get(Cow(1, "2", Date(2024, 1, 10)), "Last Test Lactation"), "2");
    EXPECT_EQ(Get(Cow(5, "1", Date(2024, 3, 1)), "Last Test Lactation"), "1"); // calving on the test day
    EXPECT_EQ(Get(Cow(8, "1", Date(2024, 1, 10)), "Last Test Lactation"), "xxx");
}

TEST_F(TestDayProperties, PeakMilkLastLactationOfAFirstLactationCow) {
    EXPECT_EQ(Get(Cow(3, "1", Date(2024, 1, 10)), "Peak Milk Last Lactation"), "yyy");
}

TEST_F(TestDayProperties, TestLaterOnTheAsOfDayIsTheLastTest) {
    // A test with a time of day later than the as-of date's still belongs to that day, and the
    // previous test is the one before it.
    doc->GetDatabase()->ExecuteSQL("UPDATE Test SET TestDate = 20240301140000 WHERE TestID = 3");
    const DateTime morning(2024, 3, 1, 8, 0, 0);
    CAnimal& daisy = Cow(1, "2", Date(2024, 1, 10), morning);
    EXPECT_EQ(Get(daisy, "Last Milk Wt", morning), "50.0");
    EXPECT_EQ(Get(daisy, "Previous Milk Wt", morning), "40.0");
}

TEST_F(TestDayProperties, AFamilyReadsTheFileOnce) {
    CAnimal& daisy = Cow(1, "2", Date(2024, 1, 10));
    EXPECT_EQ(Get(daisy, "Last Milk Wt"), "50.0");
    doc->GetDatabase()->ExecuteSQL("DROP VIEW LactationQuery");
    EXPECT_EQ(Get(daisy, "Last SCC"), "150");
    EXPECT_EQ(Get(daisy, "Last Test Date"), "Mar 1, 2024");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(TestDayProperties, DatabaseErrorIsReportedAndAskedAgain) {
    doc->GetDatabase()->ExecuteSQL("DROP VIEW LactationQuery");
    CAnimal& daisy = Cow(1, "2", Date(2024, 1, 10));
    std::string value = "unchanged";
    EXPECT_FALSE(daisy.EvaluateProperty("Last Milk Wt", value, AsOf()));
    EXPECT_EQ(value, "");
    EXPECT_EQ(Get(daisy, "Last Milk Wt"), "");
    EXPECT_EQ(Get(daisy, "Previous Milk Wt"), "");
    EXPECT_EQ(Get(daisy, "Last Test Lactation"), "");
    const std::vector<std::string> texts = messages.Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].rfind("Error looking up lactation data:\n", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1].rfind("Error looking up lactation data:\n", 0), 0u) << texts[1];
    EXPECT_EQ(texts[2].rfind("Error looking up previous lactation data:\n", 0), 0u) << texts[2];
    EXPECT_EQ(texts[3].rfind("Error looking up lactation data:\n", 0), 0u) << texts[3];
    // The other members keep the no-value texts stored before the failure.
    EXPECT_EQ(Get(daisy, "Last SCC"), "xxx");
}

} // namespace
