// Days in milk, lactation numbers and the production arithmetic of one animal over test days.
#include "database/Globals.h"
#include "database/VTDatabase.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::DateTime;

// Builds the SQL of one herd: animals, their events and their test days.
class HerdScript {
public:
    void Animal(int id, int previousLactations = 0, const std::string& exitDate = "NULL") {
        sql +=
            "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, PreviousLactations, ExitDate) "
            "VALUES (" +
            std::to_string(id) + ", 'Cow " + std::to_string(id) + "', 4, 'F', 0, " +
            std::to_string(previousLactations) + ", " + exitDate + ");\n";
    }
    void Event(int animal, const DateTime& date, int type, bool reminder = false) {
        sql += "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (" +
               std::to_string(++eventID) + ", " + std::to_string(animal) + ", " + date.ToDBString() + ", " +
               (reminder ? "1" : "0") + ", " + std::to_string(type) + ");\n";
    }
    // One test day of one animal; "NULL" leaves a quantity unrecorded.
    void Test(int animal, const DateTime& date, const std::string& milk, const std::string& fat = "NULL",
              const std::string& protein = "NULL") {
        ++testID;
        sql += "INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (" +
               std::to_string(testID) + ", " + date.ToDBString() + ", 0, 0);\n";
        sql +=
            "INSERT INTO Lactation (AnimalID, TestID, MilkQuantity, FatQuantity, ProteinQuantity) VALUES (" +
            std::to_string(animal) + ", " + std::to_string(testID) + ", " + milk + ", " + fat + ", " +
            protein + ");\n";
    }
    std::string sql;

private:
    int eventID = 0;
    int testID = 0;
};

// A cow that calved on 1 March 2024; day d of the lactation is 1 March + d - 1.
const DateTime kCalved(2024, 3, 1);
DateTime AtDIM(int dim) {
    return kCalved.AddDays(dim - 1);
}

class AnimalProduction : public ::testing::Test {
protected:
    // A first-lactation cow (id 1) calved on kCalved with tests at the given days in milk and milk.
    void Open(const std::string& sql) {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", sql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        doc->LoadAnimals();
    }
    void OpenCow(const std::vector<std::pair<int, double>>& tests, int previousLactations = 0) {
        script.Animal(1, previousLactations);
        script.Event(1, kCalved, kCalving);
        for (auto [dim, milk] : tests)
            script.Test(1, AtDIM(dim), Number(milk));
        Open(script.sql);
    }
    static std::string Number(double v) { return std::to_string(v); }
    CAnimal* Cow(int id = 1) { return doc->GetObjectList().FindByID<CAnimal>(id); }
    // What the status families would have stored for the as-of date.
    void Seed(CAnimal* cow, const DateTime& asOf, const std::string& lactation,
              const std::string& dim = "xxx") {
        cow->SetAsOfDate(asOf);
        cow->CachePropertyValue("Lactation", lactation);
        cow->CachePropertyValue("DIM", dim);
    }

    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    HerdScript script;
};

// --- Days in milk and lactation number ---

TEST_F(AnimalProduction, DaysInMilkCountsTheCalvingDayAsDayOne) {
    script.Animal(1);
    script.Event(1, DateTime(2024, 3, 1), kCalving);
    script.Event(1, DateTime(2024, 3, 31), kDryOff);
    script.Animal(2, 0, "20250101000000"); // culled later
    script.Event(2, DateTime(2024, 3, 1), kCalving);
    script.Animal(3);
    script.Event(3, DateTime(2024, 3, 1), kAbortionNewLactation);
    script.Event(3, DateTime(2024, 3, 5), kCalving, true); // a reminder is no calving
    script.Event(3, DateTime(2024, 3, 10), kDryOff, true);
    Open(script.sql);
    struct Case {
        int animal;
        DateTime asOf;
        bool requireInHerd;
        int dim;
    } cases[] = {
        {1, DateTime(2024, 2, 29), false, -1},
        {1, DateTime(2024, 3, 1), false, 1},
        {1, DateTime(2024, 3, 1, 23, 0, 0), false, 1},
        {1, DateTime(2024, 3, 31), false, 31}, // dried off that day: still in milk
        {1, DateTime(2024, 4, 1), false, -1},
        {2, DateTime(2024, 3, 15), false, 15},
        {2, DateTime(2024, 3, 15), true, -1}, // a recorded cull date, whenever it falls
        {3, DateTime(2024, 3, 20), true, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cow(c.animal)->GetDaysInMilk(c.asOf, c.requireInHerd), c.dim)
            << "animal " << c.animal << " as of " << c.asOf.ToIsoString();
}

TEST_F(AnimalProduction, LactationNumberAddsPreviousLactations) {
    script.Animal(1, 2);
    script.Event(1, DateTime(2024, 3, 1), kCalving);
    script.Event(1, DateTime(2024, 9, 1), kCalving, true);
    script.Animal(2);
    script.Event(2, DateTime(2023, 3, 1), kCalving);
    script.Event(2, DateTime(2024, 3, 1), kAbortionNewLactation);
    Open(script.sql);
    EXPECT_EQ(Cow(1)->GetLactationNumber(DateTime(2024, 2, 29)), 2);
    EXPECT_EQ(Cow(1)->GetLactationNumber(DateTime(2024, 3, 1)), 3);
    EXPECT_EQ(Cow(1)->GetLactationNumber(DateTime(2024, 12, 1)), 3); // the reminder does not count
    EXPECT_EQ(Cow(2)->GetLactationNumber(DateTime(2023, 6, 1)), 1);
    EXPECT_EQ(Cow(2)->GetLactationNumber(DateTime(2024, 6, 1)), 2);
    // Previous lactations that are not a number count none.
    Cow(1)->CachePropertyValue("Previous Lactations", "xxx");
    EXPECT_EQ(Cow(1)->GetLactationNumber(DateTime(2024, 3, 1)), 1);
}

// --- Lactation totals ---

TEST_F(AnimalProduction, LactationTotalsIntegrateTheTestDays) {
    OpenCow({{10, 30}, {40, 40}});
    double milk = -1, fat = -1, protein = -1;
    // 0.5 x 30 x 9 + 0.5 x 70 x 30 + 20 days at 40 after the last test.
    ASSERT_TRUE(Cow()->GetLactationTotals(1, milk, fat, protein, AtDIM(60)));
    EXPECT_DOUBLE_EQ(milk, 1985);
    EXPECT_EQ(fat, 0);
    EXPECT_EQ(protein, 0);
    // As of a day between the tests: the later test is not used and nothing is carried on.
    ASSERT_TRUE(Cow()->GetLactationTotals(1, milk, fat, protein, AtDIM(30)));
    EXPECT_DOUBLE_EQ(milk, 135);
    EXPECT_FALSE(Cow()->GetLactationTotals(1, milk, fat, protein, AtDIM(5)));
    EXPECT_EQ(milk, 0);
    EXPECT_FALSE(Cow()->GetLactationTotals(2, milk, fat, protein, AtDIM(60)));
}

TEST_F(AnimalProduction, TestDaysAddedLaterCountOnceTheDatesValuesAreDropped) {
    OpenCow({{10, 30}, {40, 40}});
    double milk = -1, fat = -1, protein = -1;
    ASSERT_TRUE(Cow()->GetLactationTotals(1, milk, fat, protein, AtDIM(60)));
    EXPECT_DOUBLE_EQ(milk, 1985);
    doc->GetDatabase()->ExecuteSQL("INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (9, " +
                                   AtDIM(50).ToDBString() + ", 0, 0);"
                                   "INSERT INTO Lactation (AnimalID, TestID, MilkQuantity) VALUES (1, 9, 60)");
    Cow()->InvalidateDateDependentValues();
    // 135 + 1050 to day 40, 0.5 x 100 x 10 to day 50, then 10 days at 60.
    ASSERT_TRUE(Cow()->GetLactationTotals(1, milk, fat, protein, AtDIM(60)));
    EXPECT_DOUBLE_EQ(milk, 2285);
}

TEST_F(AnimalProduction, LactationTotalsOfFatAndProteinAndTheDryOff) {
    script.Animal(1);
    script.Event(1, kCalved, kCalving);
    script.Test(1, AtDIM(10), "30", "1", "0.8");
    script.Test(1, AtDIM(25), "0", "1", "1"); // no milk weighed: skipped
    script.Test(1, AtDIM(40), "40", "1.5", "1.2");
    script.Event(1, AtDIM(50), kDryOff);
    Open(script.sql);
    double milk, fat, protein;
    // The lactation ends at the dry-off, 10 days after the last test.
    ASSERT_TRUE(Cow()->GetLactationTotals(1, milk, fat, protein, AtDIM(100)));
    EXPECT_DOUBLE_EQ(milk, 135 + 1050 + 400);
    EXPECT_DOUBLE_EQ(fat, 0.5 * 1 * 9 + 0.5 * 2.5 * 30 + 10 * 1.5);
    EXPECT_DOUBLE_EQ(protein, 0.5 * 0.8 * 9 + 0.5 * 2.0 * 30 + 10 * 1.2);
}

TEST_F(AnimalProduction, LactationTotalsStopAtTheNormalLength) {
    OpenCow({{280, 20}, {320, 18}});
    double milk, fat, protein;
    // The last slice runs only to day 305.
    const double expected = 20 * 0.5 * 279 + (18 + 20) * 0.5 * 25;
    ASSERT_TRUE(Cow()->GetLactationTotals(1, milk, fat, protein, AtDIM(320)));
    EXPECT_DOUBLE_EQ(milk, expected);
    // Later days add nothing: the total is one of 305 days.
    ASSERT_TRUE(Cow()->GetLactationTotals(1, milk, fat, protein, AtDIM(400)));
    EXPECT_DOUBLE_EQ(milk, expected);
}

TEST_F(AnimalProduction, LactationTotalsCarryOnOnlyToTheNormalLength) {
    OpenCow({{10, 30}, {300, 40}});
    double milk, fat, protein;
    ASSERT_TRUE(Cow()->GetLactationTotals(1, milk, fat, protein, AtDIM(350)));
    EXPECT_DOUBLE_EQ(milk, 0.5 * 30 * 9 + 0.5 * 70 * 290 + 5 * 40);
}

TEST_F(AnimalProduction, StoredSummaryWinsOverTestDays) {
    script.Animal(1);
    script.Event(1, kCalved, kCalving);
    script.Test(1, AtDIM(10), "30");
    script.sql +=
        "INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity, FatQuantity, ProteinQuantity) "
        "VALUES (1, -1, 1, 21000.5, NULL, NULL);\n";
    Open(script.sql);
    double milk, fat = -1, protein = -1;
    ASSERT_TRUE(Cow()->GetLactationTotals(1, milk, fat, protein, AtDIM(60)));
    EXPECT_EQ(milk, 21000.5);
    EXPECT_EQ(fat, 0);
    EXPECT_EQ(protein, 0);
}

TEST_F(AnimalProduction, LactationTotalsReportAnUnreadableFile) {
    OpenCow({{10, 30}, {40, 40}});
    doc->GetDatabase()->ExecuteSQL("DROP TABLE Lactation");
    vttest::MessageRecorder messages;
    double milk = -1, fat = -1, protein = -1;
    EXPECT_FALSE(Cow()->GetLactationTotals(1, milk, fat, protein, AtDIM(60)));
    EXPECT_EQ(milk, 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("Unable to get summary lactation data"), std::string::npos)
        << messages.messages[0].text;
}

// --- Production between two dates ---

class ProductionBetween : public AnimalProduction {
protected:
    // Calving 1 March (a day without milk), tests on 11 March (40) and 21 March (60).
    void SetUp() override {
        script.Animal(1);
        script.Event(1, DateTime(2024, 3, 1), kCalving);
        script.Test(1, DateTime(2024, 3, 11), "40", "2", "1");
        script.Test(1, DateTime(2024, 3, 21), "60", "3", "2");
        script.Animal(2);
        script.Event(2, DateTime(2024, 3, 1), kCalving);
        script.Test(2, DateTime(2024, 3, 11), "40");
        script.Test(2, DateTime(2024, 3, 21), "10");
        script.Animal(3);
        script.Test(3, DateTime(1998, 12, 20), "40");
        script.Test(3, DateTime(1998, 12, 30), "40");
        script.Animal(4);
        script.Event(4, DateTime(2024, 3, 1), kCalving);
        script.Test(4, DateTime(2024, 3, 11), "40");
        script.Event(4, DateTime(2024, 3, 21), kDryOff);
        Open(script.sql);
    }
    double Milk(int animal, const DateTime& from, const DateTime& to) {
        double milk = -1, fat, protein;
        const bool ok = Cow(animal)->GetProductionBetween(from, to, milk, fat, protein);
        EXPECT_EQ(ok, milk > 0);
        return milk;
    }
};

TEST_F(ProductionBetween, DailyValuesFollowTheLineBetweenRecords) {
    const DateTime start(2024, 3, 1);
    // 1..10 March rise from 0 to 40 (sum 180); 11..20 March from 40 to 60 (490); 21 March 60.
    EXPECT_DOUBLE_EQ(Milk(1, start, DateTime(2024, 3, 21)), 180 + 490 + 60);
    // A period ending between tests includes its last day: 11..15 March.
    EXPECT_DOUBLE_EQ(Milk(1, DateTime(2024, 3, 11), DateTime(2024, 3, 15)), 40 * 5 + 2 * (0 + 1 + 2 + 3 + 4));
    // A single day.
    EXPECT_DOUBLE_EQ(Milk(1, DateTime(2024, 3, 16), DateTime(2024, 3, 16)), 50);
    // Before the first record there is nothing.
    EXPECT_EQ(Milk(1, DateTime(2024, 1, 1), DateTime(2024, 2, 28)), 0);
    // No valid start counts no day.
    EXPECT_EQ(Milk(1, DateTime(), DateTime(2024, 3, 21)), 0);
}

TEST_F(ProductionBetween, RecordsReadAgainGiveNewPoints) {
    const DateTime start(2024, 3, 1), end(2024, 3, 21);
    EXPECT_DOUBLE_EQ(Milk(1, start, end), 180 + 490 + 60);
    // A test of 100 on 16 March: 11..15 March rise from 40 (sum 320), 16..20 March fall from 100 (420).
    doc->GetDatabase()->ExecuteSQL(
        "INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (99, " +
        DateTime(2024, 3, 16).ToDBString() +
        ", 0, 0);"
        "INSERT INTO Lactation (AnimalID, TestID, MilkQuantity) VALUES (1, 99, 100)");
    Cow(1)->InvalidateDateDependentValues();
    EXPECT_DOUBLE_EQ(Milk(1, start, end), 180 + 320 + 420 + 60);
    // A dry-off on 21 March: that day ends without milk.
    doc->GetDatabase()->ExecuteSQL(
        "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) "
        "VALUES (99, 1, " +
        end.ToDBString() + ", 0, " + std::to_string(kDryOff) + ")");
    Cow(1)->ResetEvents();
    EXPECT_DOUBLE_EQ(Milk(1, start, end), 180 + 320 + 420);
}

TEST_F(ProductionBetween, LineCarriedOnAfterTheLastTest) {
    // The line through the last two tests reaches 70 on 26 March: 21..25 March sum 320, then 70.
    EXPECT_DOUBLE_EQ(Milk(1, DateTime(2024, 3, 1), DateTime(2024, 3, 26)), 180 + 490 + 320 + 70);
    double milk, fat, protein;
    ASSERT_TRUE(
        Cow(1)->GetProductionBetween(DateTime(2024, 3, 22), DateTime(2024, 3, 26), milk, fat, protein));
    EXPECT_NEAR(fat, 3.1 + 3.2 + 3.3 + 3.4 + 3.5, 1e-9);
    EXPECT_NEAR(protein, 2.1 + 2.2 + 2.3 + 2.4 + 2.5, 1e-9);
    // A falling line ends at 0, not below: from 10 on 21 March down to 0 on 30 April.
    double sum = 0;
    for (int i = 1; i < 40; ++i)
        sum += 10 * (1 - i / 40.0);
    EXPECT_NEAR(Milk(2, DateTime(2024, 3, 22), DateTime(2024, 4, 30)), sum, 1e-9);
}

TEST_F(ProductionBetween, DryOffAndOldRecordsGiveNoMilk) {
    // Dried off on 21 March: the days after read 0 and no line is carried on.
    EXPECT_EQ(Milk(4, DateTime(2024, 3, 21), DateTime(2024, 4, 30)), 0);
    EXPECT_DOUBLE_EQ(Milk(4, DateTime(2024, 3, 11), DateTime(2024, 4, 30)), 40 * 10 - 4 * 45);
    // Test days before 1999 are not read.
    EXPECT_EQ(Milk(3, DateTime(1998, 1, 1), DateTime(2024, 1, 1)), 0);
}

// --- Milk at a day in milk, peak, projection ---

TEST_F(AnimalProduction, MilkAtDIMBetweenAndBeyondTheTests) {
    OpenCow({{120, 70}, {180, 60}});
    const DateTime asOf = AtDIM(200);
    Seed(Cow(), asOf, "1");
    struct Case {
        int dim;
        double milk;
        bool estimated;
    } cases[] = {
        {150, 65, false},
        {120, 70, false},
        {180, 60, false},
        {60, 80, false},            // carried back from the first two tests
        {240, 60 - 60.0 / 6, true}, // down from the peak at 120 through the last test
        {600, 0, true},             // never below 0
    };
    for (const Case& c : cases) {
        double milk = -1;
        bool estimated = !c.estimated;
        ASSERT_TRUE(Cow()->GetMilkAtDIM(c.dim, milk, estimated, asOf)) << c.dim;
        EXPECT_NEAR(milk, c.milk, 1e-9) << c.dim;
        EXPECT_EQ(estimated, c.estimated) << c.dim;
    }
}

TEST_F(AnimalProduction, MilkAtDIMProjectsTheMonthlyDecreaseWhileStillRising) {
    OpenCow({{15, 50}, {30, 60}});
    doc->settings.AvgProductionDecreaseAfterPeakPerMonthForFirstLactation = 6;
    doc->settings.AvgProductionDecreaseAfterPeakPerMonthForLaterLactations = 12;
    Seed(Cow(), AtDIM(35), "1");
    double milk = -1;
    bool estimated = false;
    ASSERT_TRUE(Cow()->GetMilkAtDIM(100, milk, estimated, AtDIM(35)));
    const double peak = 60 + 10.0 * 10 / 15;
    EXPECT_NEAR(milk, 60 - 70 * (6 * peak / 30 / 100), 1e-9);
    EXPECT_TRUE(estimated);
}

TEST_F(AnimalProduction, MilkAtDIMFailures) {
    script.Animal(1);
    script.Event(1, kCalved, kCalving);
    script.Test(1, AtDIM(120), "70");
    script.Test(1, AtDIM(120).AddDays(0.25), "75"); // two tests of one day
    script.Animal(2);
    script.Event(2, kCalved, kCalving);
    script.Test(2, AtDIM(30), "60");
    Open(script.sql);
    double milk = -1;
    bool estimated = true;
    Seed(Cow(1), AtDIM(200), "xxx");
    EXPECT_FALSE(Cow(1)->GetMilkAtDIM(150, milk, estimated, AtDIM(200)));
    EXPECT_FALSE(estimated);
    Seed(Cow(1), AtDIM(200), "1");
    EXPECT_FALSE(Cow(1)->GetMilkAtDIM(100, milk, estimated, AtDIM(200))); // no line through one day
    EXPECT_EQ(milk, -1);
    // One test still rising before the average peak day gives no peak and no projection.
    Seed(Cow(2), AtDIM(200), "1");
    EXPECT_FALSE(Cow(2)->GetMilkAtDIM(150, milk, estimated, AtDIM(200)));
    EXPECT_TRUE(estimated);
    EXPECT_EQ(milk, -1);
}

TEST_F(AnimalProduction, PeakMilk) {
    struct Case {
        std::vector<std::pair<int, double>> tests;
        int species;
        bool ok;
        double peak;
        int peakDIM;
    } cases[] = {
        {{{15, 50}, {30, 60}}, 1, true, 60 + 10.0 * 10 / 15, 40}, // still rising: on to the average peak day
        {{{15, 50}, {30, 60}}, 2, true, 20, 40},                  // goats: capped at 20
        {{{15, 140}, {30, 148}}, 1, true, 150, 40},               // cows: capped at 150
        {{{120, 70}, {180, 60}}, 1, true, 70, 120},               // the first test before a drop
        {{{30, 200}, {60, 180}}, 2, true, 200, 30},               // a peak the tests show is never capped
        {{{45, 50}, {50, 55}}, 1, true, 55, 50},                  // past the average peak day: the last test
        {{{45, 50}, {50, 55}}, 2, true, 20, 50},
        {{{30, 60}}, 1, false, 0, -1}, // one test cannot give a line
    };
    for (const Case& c : cases) {
        HerdScript herd;
        herd.Animal(1);
        herd.Event(1, kCalved, kCalving);
        for (auto [dim, milk] : c.tests)
            herd.Test(1, AtDIM(dim), Number(milk));
        vttest::TempFolder caseFolder;
        vttest::TestHerdDocument caseDoc(vttest::MakeHerdFile(caseFolder, "herd.hrdx", herd.sql));
        caseDoc.LoadAnimals();
        caseDoc.settings.SpeciesID = c.species;
        CAnimal* cow = caseDoc.GetObjectList().FindByID<CAnimal>(1);
        double peak = -1;
        int peakDIM = -2;
        EXPECT_EQ(cow->GetPeakMilk(1, peak, peakDIM), c.ok) << c.tests.back().first;
        if (c.ok) {
            EXPECT_NEAR(peak, c.peak, 1e-9) << c.tests.back().first;
            EXPECT_EQ(peakDIM, c.peakDIM) << c.tests.back().first;
        }
    }
}

TEST_F(AnimalProduction, PeakMilkOfALaterLactationAndEdgeCases) {
    script.Animal(1, 1);
    script.Event(1, kCalved, kCalving);
    script.Test(1, AtDIM(15), "50");
    script.Test(1, AtDIM(30), "60");
    script.Animal(2);
    script.Event(2, kCalved, kCalving);
    script.Test(2, AtDIM(20), "30");
    script.Test(2, AtDIM(30), "40");
    script.Test(2, AtDIM(30).AddDays(0.25), "45"); // two tests of one day, still rising
    script.Animal(3);
    script.Event(3, kCalved, kCalving);
    script.Test(3, AtDIM(50), "40");
    script.Test(3, AtDIM(80), "35");
    script.Event(3, AtDIM(90), kDryOff);
    script.Test(3, AtDIM(95), "0"); // a test after the dry-off: not in milk
    Open(script.sql);
    doc->settings.AvgPeakLactationDIMForLaterLactations = 60;
    double peak;
    int peakDIM;
    ASSERT_TRUE(Cow(1)->GetPeakMilk(2, peak, peakDIM));
    EXPECT_NEAR(peak, 60 + 10.0 * 30 / 15, 1e-9);
    EXPECT_EQ(peakDIM, 60);
    // No rise to follow between two tests of one day: the last test stands.
    ASSERT_TRUE(Cow(2)->GetPeakMilk(1, peak, peakDIM));
    EXPECT_EQ(peak, 45);
    EXPECT_EQ(peakDIM, 30);
    EXPECT_FALSE(Cow(3)->GetPeakMilk(1, peak, peakDIM));
    EXPECT_FALSE(Cow(1)->GetPeakMilk(3, peak, peakDIM));
}

TEST_F(AnimalProduction, Projected305Milk) {
    script.Animal(1);
    script.Event(1, kCalved, kCalving);
    script.Test(1, AtDIM(20), "40");
    script.Test(1, AtDIM(60), "50");
    script.Test(1, AtDIM(100), "45");
    script.Animal(2);
    script.Event(2, kCalved, kCalving);
    script.Test(2, AtDIM(15), "50");
    script.Test(2, AtDIM(30), "60");
    script.Animal(3);
    script.Event(3, kCalved, kCalving);
    script.Test(3, AtDIM(20), "40");
    script.sql +=
        "INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity) VALUES (3, -1, 1, 9000);\n";
    Open(script.sql);
    double milk = -1;
    // The peak at 60 and the line through the last test carried to day 305.
    Seed(Cow(1), AtDIM(110), "1", "110");
    ASSERT_TRUE(Cow(1)->GetProjected305Milk(milk, AtDIM(110)));
    const double m1 = 45 - (50.0 - 45) / 40 * 205;
    EXPECT_NEAR(milk, 400 + 1800 + 1900 + 205 * (m1 + 45) * 0.5, 1e-9);
    // Still rising: peak 40 x 60 / 30 = 80 at day 40, then 7 % a month for 8 whole months.
    Seed(Cow(2), AtDIM(35), "1", "35");
    ASSERT_TRUE(Cow(2)->GetProjected305Milk(milk, AtDIM(35)));
    const double m2 = 80 - 7 * 8 * 80 / 100.0;
    EXPECT_NEAR(milk, 375 + 825 + 10 * (60 + 80) * 0.5 + 265 * (m2 + 80) * 0.5, 1e-9);
    // Past the normal length: the lactation's total.
    Seed(Cow(3), AtDIM(310), "1", "310");
    ASSERT_TRUE(Cow(3)->GetProjected305Milk(milk, AtDIM(310)));
    EXPECT_EQ(milk, 9000);
    Seed(Cow(3), AtDIM(310), "1", "xxx");
    EXPECT_FALSE(Cow(3)->GetProjected305Milk(milk, AtDIM(310)));
    EXPECT_EQ(milk, 0);
    Seed(Cow(3), AtDIM(310), "xxx", "310");
    EXPECT_FALSE(Cow(3)->GetProjected305Milk(milk, AtDIM(310)));
}

TEST_F(AnimalProduction, Projected305MilkStaysAFiniteNumber) {
    script.Animal(1);
    script.Event(1, kCalved, kCalving);
    script.Test(1, AtDIM(20), "40");
    script.Test(1, AtDIM(60), "50");
    script.Event(1, AtDIM(90), kDryOff);
    script.Test(1, AtDIM(95), "0"); // after the dry-off: day in milk -1
    script.Animal(2);
    script.Event(2, kCalved, kCalving);
    script.Test(2, AtDIM(20), "60");
    script.Test(2, AtDIM(60), "20"); // steep fall: the line would end below 0
    Open(script.sql);
    double milk = -1;
    Seed(Cow(1), AtDIM(80), "1", "80");
    EXPECT_FALSE(Cow(1)->GetProjected305Milk(milk, AtDIM(80)));
    EXPECT_EQ(milk, 0);
    Seed(Cow(2), AtDIM(70), "1", "70");
    ASSERT_TRUE(Cow(2)->GetProjected305Milk(milk, AtDIM(70)));
    EXPECT_TRUE(std::isfinite(milk));
    EXPECT_NEAR(milk, 20 * 60 * 0.5 + 40 * 80 * 0.5 + 245 * 20 * 0.5, 1e-9);
}

} // namespace
