// What the Production and Growth pages of the details window show: test-day rows, the milk curve
// with its projection, the lactation's value, and measurements in the herd's units.
#include "animaldetails/GrowthPage.h"
#include "animaldetails/LactationPage.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::DateTime;

// Cow 1 calved on 1 March 2024 (day d in milk is 1 March + d - 1); cow 2 a heifer; cow 3 with only
// a stored summary of her first lactation.
const DateTime kCalved(2024, 3, 1);

std::string Herd(const std::vector<std::pair<int, std::string>>& tests) {
    std::string sql =
        "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES "
        "(1, 'Bella', 4, 'F', 0, 20220101000000), (2, 'Tiny', 4, 'F', 0, 20240101000000), "
        "(3, 'Olga', 4, 'F', 0, 20200101000000);\n"
        "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (1, 1, " +
        kCalved.ToDBString() + ", 0, 3000006), (2, 3, " + kCalved.ToDBString() + ", 0, 3000006);\n" +
        "INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity) VALUES (3, -1, 1, 12000);\n";
    int id = 0;
    for (const auto& [dim, milk] : tests) {
        ++id;
        sql += "INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (" +
               std::to_string(id) + ", " + kCalved.AddDays(dim - 1).ToDBString() + ", 0, 0);\n";
        sql += "INSERT INTO Lactation (AnimalID, TestID, MilkQuantity, FatQuantity, ProteinQuantity, SCC) "
               "VALUES "
               "(1, " +
               std::to_string(id) + ", " + milk + ", 2.5, 2.0, 150);\n";
    }
    return sql;
}

class ProductionPages : public ::testing::Test {
protected:
    void Open(const std::string& sql) {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", sql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        doc->LoadAnimals();
    }
    CAnimal& Animal(int id) { return *doc->GetObjectList().FindByID<CAnimal>(id); }
    std::vector<int> Days(const std::vector<std::pair<int, double>>& points) {
        std::vector<int> days;
        for (const auto& p : points)
            days.push_back(p.first);
        return days;
    }

    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    vttest::MessageRecorder messages;
};

} // namespace

// A normal lactation of 305 days and a last test at DIM 250: the projection runs from the last test
// through 280 to 305, down the line from the peak to the last test.
TEST_F(ProductionPages, ProjectionFromALastTestAtDay250) {
    Open(Herd({{30, "60"}, {60, "70"}, {150, "62"}, {250, "50"}}));
    const LactationDisplay shown = BuildLactationDisplay(*doc, Animal(1), -1, true);
    EXPECT_EQ(shown.lactation, 1);
    EXPECT_EQ(shown.currentLactation, 1);
    EXPECT_TRUE(shown.message.empty());
    EXPECT_EQ(shown.graphTitle, "Lactation 1");
    EXPECT_EQ(Days(shown.measured), (std::vector<int>{30, 60, 150, 250}));
    ASSERT_EQ(Days(shown.projected), (std::vector<int>{250, 280, 305}));
    const double slope = (50.0 - 70.0) / (250 - 60);
    EXPECT_DOUBLE_EQ(shown.projected[0].second, 50);
    EXPECT_NEAR(shown.projected[1].second, 50 + 30 * slope, 1e-9);
    EXPECT_NEAR(shown.projected[2].second, 50 + 55 * slope, 1e-9);
    EXPECT_DOUBLE_EQ(shown.scaleMaximum, 70);

    ASSERT_EQ(shown.rows.size(), 4u);
    const auto& cells = shown.rows[1].cells;
    EXPECT_EQ(cells[1], "60");
    EXPECT_EQ(cells[2], "70.00");
    EXPECT_EQ(cells[3], "3.57%");
    EXPECT_EQ(cells[4], "2.86%");
    EXPECT_EQ(cells[5], "150");
    EXPECT_EQ(cells[6], FormatText("%.2f", ComputeMngtLevelMilk(70, 2.5, 2.0, 60, false)));

    // Without the projection only the records are drawn.
    EXPECT_TRUE(BuildLactationDisplay(*doc, Animal(1), 1, false).projected.empty());
}

// A lactation still rising: the peak is assumed at the herd's average peak day and joins the
// projection.
TEST_F(ProductionPages, RisingLactationProjectsThroughThePeak) {
    Open(Herd({{10, "40"}, {20, "50"}}));
    const LactationDisplay shown = BuildLactationDisplay(*doc, Animal(1), -1, true);
    ASSERT_GE(shown.projected.size(), 3u);
    EXPECT_EQ(shown.projected[0], (std::pair<int, double>{20, 50}));
    EXPECT_EQ(shown.projected[1], (std::pair<int, double>{40, 70})); // the herd's average peak day
    EXPECT_EQ(shown.projected[2].first, 50);
    EXPECT_EQ(shown.projected.back().first, 305);
    EXPECT_DOUBLE_EQ(shown.scaleMaximum, 70);
}

// A last record without milk is left out of the table but starts the projection.
TEST_F(ProductionPages, ProjectionStartsFromARecordWithoutMilk) {
    Open(Herd({{10, "40"}, {20, "50"}, {25, "0"}}));
    const LactationDisplay shown = BuildLactationDisplay(*doc, Animal(1), -1, true);
    EXPECT_EQ(shown.rows.size(), 2u);
    ASSERT_FALSE(shown.projected.empty());
    EXPECT_EQ(shown.projected[0], (std::pair<int, double>{25, 0}));
}

// The milk value is the lactation's milk times the herd's price per hundred: 10,000 pounds at 18
// give $1800.
TEST_F(ProductionPages, MilkValueOfTheLactation) {
    Open(Herd({}) + "INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity, FatQuantity, "
                    "ProteinQuantity) VALUES (1, -1, 1, 10000, 370.6, 310.2);\n");
    doc->settings.MilkPrice = 18;
    const LactationDisplay shown = BuildLactationDisplay(*doc, Animal(1), -1, true);
    EXPECT_TRUE(shown.summaryFound);
    EXPECT_EQ(shown.milk, "10000");
    EXPECT_EQ(shown.fat, "370");
    EXPECT_EQ(shown.protein, "310");
    EXPECT_EQ(shown.value, "$1800");
    EXPECT_EQ(shown.message, "Summary data only was found for this lactation.");
    EXPECT_EQ(shown.graphTitle, "Summary data only found");

    // In a metric herd the figures are kilograms and the price is per hundred kilograms.
    doc->settings.UseMetricMeasurements = true;
    const LactationDisplay metric = BuildLactationDisplay(*doc, Animal(1), -1, true);
    EXPECT_EQ(metric.milk, "4536");
    EXPECT_EQ(metric.value, "$816");
}

TEST_F(ProductionPages, HeiferHasNoLactation) {
    Open(Herd({}));
    const LactationDisplay shown = BuildLactationDisplay(*doc, Animal(2), -1, true);
    EXPECT_EQ(shown.lactation, 0);
    EXPECT_EQ(shown.message, "No lactation data was found for this animal.");
    EXPECT_EQ(shown.graphTitle, "No data found");
    EXPECT_TRUE(shown.rows.empty());
}

// Measurements are stored in pounds and inches and shown in the herd's units; an entry in a metric
// herd comes back as it was typed.
TEST_F(ProductionPages, GrowthInTheHerdsUnits) {
    Open(Herd({}) + "INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES "
                    "(2, 20240301000000, 1000, NULL, 3.5), (2, 20240401000000, 0, 40, NULL), "
                    "(2, 20240501000000, NULL, NULL, 2.0);\n");
    GrowthDisplay shown = BuildGrowthDisplay(*doc, Animal(2), false);
    ASSERT_EQ(shown.rows.size(), 3u);
    EXPECT_EQ(shown.rows[0].cells[1], "60");
    EXPECT_EQ(shown.rows[0].cells[2], "1000.0");
    EXPECT_EQ(shown.rows[0].cells[3], "-");
    EXPECT_EQ(shown.rows[1].cells[2], "0.0");
    EXPECT_EQ(shown.rows[2].cells[2], "-");
    EXPECT_EQ(shown.rows[2].cells[4], "2.0");
    EXPECT_EQ(shown.points, (std::vector<std::pair<int, double>>{{60, 1000}, {91, 0}}));
    EXPECT_DOUBLE_EQ(shown.scaleMaximum, 1000);
    EXPECT_EQ(shown.scaleLabel, "Lbs");
    EXPECT_EQ(BuildGrowthDisplay(*doc, Animal(2), true).scaleMaximum, 40);

    doc->settings.UseMetricMeasurements = true;
    shown = BuildGrowthDisplay(*doc, Animal(2), false);
    EXPECT_EQ(shown.rows[0].cells[2], "453.6");
    EXPECT_EQ(shown.rows[1].cells[3], "101.6");
    EXPECT_EQ(shown.scaleLabel, "kg");

    std::unique_ptr<CMeasurement> m = MakeMeasurement(*doc, Animal(2), DateTime(2024, 6, 1), 300, 120, -1);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->Weight, 661.38, 0.01);
    EXPECT_NEAR(m->Height, 47.24, 0.01);
    EXPECT_EQ(m->AgeInDays, 152);
    ASSERT_TRUE(Animal(2).AddMeasurement(std::move(m)));
    shown = BuildGrowthDisplay(*doc, Animal(2), false);
    EXPECT_EQ(shown.rows.back().cells[2], "300.0");
    EXPECT_EQ(shown.rows.back().cells[3], "120.0");
}

// Without a birthday there is no age to count: the entry is dropped.
TEST_F(ProductionPages, NoMeasurementWithoutBirthday) {
    Open(Herd({}) + "UPDATE Animal SET Birthday = NULL WHERE AnimalID = 2;\n");
    EXPECT_EQ(MakeMeasurement(*doc, Animal(2), DateTime(2024, 6, 1), 300, -1, -1), nullptr);
}
