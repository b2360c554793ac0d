#include "testday/TestDayDataReport.h"

#include "../model/ProductionHerd.h"

#include <gtest/gtest.h>

namespace {

using platform::DateTime;

// Daisy (1) calved 10 Jan 2024; Bella (2) never calved; Mid (3) is at 150 days in milk on 1 March;
// 4 is in the file but not among the herd's animals. Tests 2 and 3 share 1 March; nobody gave milk
// on 15 February; 1 April lies outside the ranges read.
constexpr const char* kHerd = R"sql(
INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, PreviousLactations, Birthday) VALUES
    (1, 'Daisy', 4, 0, 'F', 0, 20210101000000), (2, 'Bella', 4, 0, 'F', 0, 20220101000000),
    (3, 'Mid', 4, 0, 'F', 0, 20210101000000), (4, 'Gone', 4, 0, 'F', 0, 20210101000000);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
    (1, 1, 20240110000000, 0, 3000006), (2, 3, 20231004000000, 0, 3000006);
INSERT INTO Test (TestID, TestDate, TestNotes, TestType, UseIndividualMilkings) VALUES
    (1, 20240201000000, '', 0, 0), (2, 20240301000000, '', 0, 1), (3, 20240301000000, '', 0, 0),
    (4, 20240401000000, '', 0, 0), (5, 20240215000000, '', 0, 0);
INSERT INTO Lactation (AnimalID, TestID, MilkQuantity, FatQuantity, ProteinQuantity, SCC) VALUES
    (2, 1, 30, 1.2, NULL, NULL), (1, 1, 40, 1.6, 1.2, 200), (4, 1, 20, 0.8, 0.6, 90),
    (1, 2, 50, 2.0, 1.5, 150), (3, 3, 45, 1.8, 1.4, 100),
    (1, 5, 0, 1.0, 1.0, 80), (2, 5, NULL, NULL, NULL, 70),
    (1, 4, 44, 1.7, 1.4, 120);
INSERT INTO Parlor (AnimalID, TestID, Milking, MilkQuantity, MilkingTime, PeakTemperature, TemperatureFlag,
                    PeakFlowRate, SCCIndication, Conductivity) VALUES
    (1, 2, 2, 24, 300, 101.5, 2, 9, 'High', 55), (1, 2, 1, 26, 320, 101.2, 0, 10, 'Normal', 50),
    (2, 2, 1, 18, NULL, NULL, NULL, NULL, NULL, NULL), (2, 2, 2, 0, 100, 100.0, 0, 5, 'Normal', 40);
)sql";

class TestDayDataReportTest : public vttest::ProductionHerd {
protected:
    void SetUp() override {
        MakeHerd(kHerd);
        doc->GetObjectList().DeleteObject(4);
    }
    // The groups as "date/milking: animal ids".
    static std::vector<std::string> Groups(const CTestDayDataReport& report) {
        std::vector<std::string> out;
        for (int i = 0; i < report.GetCount(); ++i) {
            const CTestDayData* g = report.GetAt(i);
            std::string line =
                g->TestDate.ToIsoString().substr(0, 10) + "/" + std::to_string(g->Milking) + ":";
            for (const auto& r : g->Records)
                line += " " + std::to_string(r->AnimalID);
            out.push_back(line);
        }
        return out;
    }
};

} // namespace

TEST_F(TestDayDataReportTest, TestDaysGroupedByDateWithTheirFigures) {
    CTestDayDataReport report(doc.get());
    ASSERT_TRUE(report.LoadTestData(DateTime(2024, 1, 1), DateTime(2024, 3, 31)));
    // Tests 2 and 3 of the same date make one group; the day without milk an empty one.
    EXPECT_EQ(Groups(report),
              (std::vector<std::string>{"2024-02-01/0: 1 2 4", "2024-02-15/0:", "2024-03-01/0: 1 3"}));

    CTestDayData& feb = *report.GetAt(0);
    CIndividualTestDayData& daisy = *feb.FindAnimalData(1);
    EXPECT_EQ(feb.FindAnimalData(7), nullptr);
    EXPECT_DOUBLE_EQ(daisy.Milk, 40);
    EXPECT_EQ(daisy.SCC, 200);
    EXPECT_EQ(daisy.GetDIM(), 23); // 22 days after calving, the calving day counting as 1
    EXPECT_NEAR(daisy.GetECM(), 0.327 * 40 + 12.95 * 1.6 + 7.2 * 1.2, 1e-9);
    EXPECT_NEAR(daisy.GetFCM(), 0.4324 * 40 + 16.218 * 1.6, 1e-9);
    EXPECT_NEAR(daisy.GetManagementLevelMilk(), daisy.GetECM() - 127 * 40 * 0.0029, 1e-9);
    EXPECT_DOUBLE_EQ(daisy.GetFatPercent(), 4.0);
    EXPECT_DOUBLE_EQ(daisy.GetProteinPercent(), 3.0);
    EXPECT_DOUBLE_EQ(daisy.GetProteinFatRatio(), 0.75);
    EXPECT_EQ(daisy.GetAnimal(), doc->GetObjectList().FindByID<CAnimal>(1));

    // Fat without protein: no corrected milks, but a fat percentage; no fresh date: no DIM, ever.
    CIndividualTestDayData& bella = *feb.FindAnimalData(2);
    EXPECT_EQ(bella.SCC, 0);
    EXPECT_DOUBLE_EQ(bella.Protein, 0);
    EXPECT_EQ(bella.GetECM(), 0);
    EXPECT_EQ(bella.GetFCM(), 0);
    EXPECT_EQ(bella.GetManagementLevelMilk(), 0);
    EXPECT_DOUBLE_EQ(bella.GetFatPercent(), 4.0);
    EXPECT_EQ(bella.GetDIM(), -1);
    EXPECT_EQ(bella.GetDIM(), -1);

    // An animal the herd does not hold: no animal, no DIM, no management level milk.
    CIndividualTestDayData& gone = *feb.FindAnimalData(4);
    EXPECT_EQ(gone.GetAnimal(), nullptr);
    EXPECT_EQ(gone.GetDIM(), -1);
    EXPECT_EQ(gone.GetManagementLevelMilk(), 0);
    EXPECT_GT(gone.GetECM(), 0);

    // At 150 days in milk the management level milk is the energy-corrected milk.
    CIndividualTestDayData& mid = *report.GetAt(2)->FindAnimalData(3);
    EXPECT_EQ(mid.GetDIM(), 150);
    EXPECT_DOUBLE_EQ(mid.GetManagementLevelMilk(), mid.GetECM());
}

TEST_F(TestDayDataReportTest, MilkingsGroupedByDateAndMilking) {
    CTestDayDataReport report(doc.get());
    ASSERT_TRUE(report.LoadParlorData(DateTime(2024, 3, 1), DateTime(2024, 3, 1)));
    EXPECT_EQ(Groups(report), (std::vector<std::string>{"2024-03-01/1: 1 2", "2024-03-01/2: 1"}));
    const CIndividualTestDayData& first = *report.GetAt(0)->FindAnimalData(1);
    EXPECT_DOUBLE_EQ(first.MilkingMilk, 26);
    EXPECT_DOUBLE_EQ(first.Milk, 0);
    EXPECT_EQ(first.MilkingTime, 320);
    EXPECT_DOUBLE_EQ(first.PeakTemperature, 101.2);
    EXPECT_EQ(first.TemperatureFlag, "OK");
    EXPECT_DOUBLE_EQ(first.PeakFlowRate, 10);
    EXPECT_EQ(first.SCCIndication, "Normal");
    EXPECT_EQ(first.Conductivity, 50);
    EXPECT_EQ(report.GetAt(1)->FindAnimalData(1)->TemperatureFlag, "Alarm");
    const CIndividualTestDayData& bare = *report.GetAt(0)->FindAnimalData(2);
    EXPECT_EQ(bare.TemperatureFlag, "");
    EXPECT_EQ(bare.SCCIndication, "");
    EXPECT_EQ(bare.MilkingTime, 0);

    // A second load appends its groups.
    ASSERT_TRUE(report.LoadTestData(DateTime(2024, 4, 1), DateTime(2024, 4, 30)));
    EXPECT_EQ(Groups(report).back(), "2024-04-01/0: 1");
}

TEST_F(TestDayDataReportTest, ADatabaseErrorIsReportedAndKeepsWhatWasRead) {
    doc->GetDatabase()->ExecuteSQL("DROP VIEW ParlorQuery");
    CTestDayDataReport report(doc.get());
    EXPECT_FALSE(report.LoadParlorData(DateTime(2024, 1, 1), DateTime(2024, 12, 31)));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text.rfind("Unable to get parlor data:\n", 0), 0u);
    EXPECT_EQ(report.GetCount(), 0);
    EXPECT_TRUE(report.LoadTestData(DateTime(2024, 2, 1), DateTime(2024, 2, 1)));
    EXPECT_EQ(report.GetCount(), 1);
}
