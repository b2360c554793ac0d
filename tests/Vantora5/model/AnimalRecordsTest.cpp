// The animal's records: events, measurements, test days, breeding sires; days in milk and the
// lactation number that the readers stand on.
#include "model/Animal.h"
#include "model/DerivedAnimalProperty.h"
#include "model/EventType.h"
#include "model/Semen.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::DateTime;

namespace {

// Daisy: born 2020, calved 1 March 2023 and 1 March 2024 (previous lactations 1), dried off 31
// March 2024 for the test; Rosa left the herd.
const char* kHerd = R"sql(
INSERT INTO Animal (AnimalID, BarnName, Birthday, BreedID, Sex, PreviousLactations, DoNotBreed, BirthWeight, BirthHeight)
    VALUES (1, 'Daisy', 20200301000000, 4, 'F', 1, 0, 90, 0);
INSERT INTO Animal (AnimalID, BarnName, Birthday, BreedID, Sex, PreviousLactations, DoNotBreed, ExitDate)
    VALUES (2, 'Rosa', 20190101000000, 4, 'F', 0, 0, 20240615000000);
INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, RegistrationNumber)
    VALUES (3, 'Big Bull', 4, 'M', 0, 'REG-BULL');
INSERT INTO Semen (SemenID, BarnName, RegistrationNumber, NAABCode) VALUES (5000001, 'Straw Sire', 'REG-S', '7HO123');
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (1, 1, 20230301000000, 0, 3000006);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (2, 1, 20230601000000, 0, 3000004);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (3, 1, 20230601000000, 0, 3000002);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (4, 1, 20240301000000, 0, 3000006);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (5, 1, 20240331000000, 0, 3000007);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (6, 1, NULL, 0, 3000001);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (7, 1, 20250101000000, 1, 3000006);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (8, 2, 20240101000000, 0, 3000006);
INSERT INTO EventArg VALUES (3, 1, 'Straw Sire', 'Sire Barn Name');
INSERT INTO EventArg VALUES (3, 3, 'REG-OLD', 'Sire Registration ID');
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (9, 2, 20231201000000, 0, 3000002);
INSERT INTO EventArg VALUES (9, 1, 'big bull', 'Sire Barn Name');
INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES (1, 20210301120000, 900, 50, NULL);
INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES (1, 20200401000000, NULL, 30, 3.0);
INSERT INTO Test VALUES (1, 20230315000000, '', 0, 0);
INSERT INTO Test VALUES (2, 20230415000000, '', 0, 0);
INSERT INTO Test VALUES (3, 20240310000000, '', 0, 0);
INSERT INTO Lactation (AnimalID, TestID, MilkQuantity, FatQuantity) VALUES (1, 1, 80, 3);
INSERT INTO Lactation (AnimalID, TestID, MilkQuantity, FatQuantity) VALUES (1, 2, 75, NULL);
INSERT INTO Lactation (AnimalID, TestID, MilkQuantity) VALUES (1, 3, 60);
)sql";

// SetUp writes the herd above to a file for each test, so one test may delete rows or lock the
// file without touching the next. The animals are plain pointers into the document's object list
// and are valid only while doc lives. Members are destroyed in reverse order, so doc goes before
// the folder that holds its file.
class AnimalRecords : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", kHerd);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        doc->LoadAnimals();
        // The straw sire goes into the object list by hand, under the SemenID of its row in the
        // file.
        auto semen = std::make_unique<CSemen>(5000001, doc.get());
        doc->GetObjectList().AddObject(std::move(semen));
        daisy = doc->GetObjectList().FindByID<CAnimal>(1);
        rosa = doc->GetObjectList().FindByID<CAnimal>(2);
    }
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    CAnimal* daisy = nullptr;
    CAnimal* rosa = nullptr;
};

} // namespace

TEST_F(AnimalRecords, EventsInDateThenTypeOrderWithoutUndatedRows) {
    ASSERT_TRUE(daisy->LoadEvents());
    std::vector<int> ids;
    for (const auto& e : daisy->GetEvents())
        ids.push_back(e->EventID);
    // Events 2 and 3 share 1 June 2023, and 3 comes first because its type number is lower
    // (3000002 before 3000004). Event 6 has no date and is left out, while the planned event 7
    // stays in the list as the last one.
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 2, 4, 5, 7}));
    EXPECT_TRUE(daisy->GetEvents().back()->IsFutureEvent);
    EXPECT_FALSE(daisy->GetEvents()[1]->AreArgsLoaded()); // loaded without arguments
    EXPECT_TRUE(daisy->LoadEvents(true));                 // already loaded: nothing read
    EXPECT_FALSE(daisy->GetEvents()[1]->AreArgsLoaded());
    // Without the reset the next load would return at once and the arguments would stay unread.
    // Position 1 holds event 3, which has two EventArg rows.
    daisy->ResetEvents();
    ASSERT_TRUE(daisy->LoadEvents(true));
    EXPECT_EQ(daisy->GetEvents()[1]->GetArgList().size(), 2u);

    // The results are positions in the list, not EventIDs. Two events fall on 1 June, at positions
    // 1 and 2, and the later one is given; before the first event the answer is -1.
    EXPECT_EQ(daisy->FindLastEventOnOrBefore(DateTime(2023, 6, 1)), 2);
    EXPECT_EQ(daisy->FindLastEventOnOrBefore(DateTime(2023, 2, 1)), -1);
    // With true the events of the day itself are passed over, which leads to the calving at
    // position 3; with false the first event of that day counts, at position 1.
    EXPECT_EQ(daisy->FindFirstEventAfter(DateTime(2023, 6, 1), true), 3);
    EXPECT_EQ(daisy->FindFirstEventAfter(DateTime(2023, 6, 1), false), 1);
    // The planned calving of 2025 lies after the date asked about, so the calving of 1 March 2024
    // is the last one.
    EXPECT_EQ(daisy->FindLastEventOfTypeOnOrBefore(DateTime(2024, 12, 31), kCalving), 3);
}

TEST_F(AnimalRecords, DaysInMilkAndLactationNumber) {
    // The calving day is day 1, so 31 March is day 31, and -1 means not in milk. The dry-off day
    // still counts as a milking day; the next day does not. The lactation number is the previous
    // lactations plus the calvings up to the date: 1, then 1 + 1 = 2, then 3.
    struct Case {
        DateTime asOf;
        int dim, lactation;
    } cases[] = {
        {DateTime(2023, 2, 28), -1, 1},  {DateTime(2023, 3, 1), 1, 2},   {DateTime(2023, 3, 31), 31, 2},
        {DateTime(2024, 3, 1), 1, 3},    {DateTime(2024, 3, 31), 31, 3}, {DateTime(2024, 4, 1), -1, 3},
        {DateTime(2025, 6, 1), -1, 3} /* a planned calving does not count */,
    };
    for (const auto& c : cases) {
        EXPECT_EQ(daisy->GetDaysInMilk(c.asOf, true), c.dim) << c.asOf.ToIsoString();
        EXPECT_EQ(daisy->GetLactationNumber(c.asOf), c.lactation) << c.asOf.ToIsoString();
    }
    // A recorded cull date takes her out of milk even before it, when the caller asks.
    EXPECT_EQ(rosa->GetDaysInMilk(DateTime(2024, 2, 1), true), -1);
    // Rosa calved on 1 January 2024, so 1 February is day 32.
    EXPECT_EQ(rosa->GetDaysInMilk(DateTime(2024, 2, 1), false), 32);
}

TEST_F(AnimalRecords, TestDaysOfOneLactation) {
    CLactationDataList tests;
    // Daisy came with one previous lactation, so number 2 starts with her first recorded calving,
    // 1 March 2023. The tests of 15 March and 15 April fall in it, the first on day 15.
    ASSERT_TRUE(daisy->LoadLactationTestData(2, tests));
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests[0]->DIM, 15);
    EXPECT_EQ(tests[1]->Milk, 75);
    EXPECT_EQ(tests[1]->Fat, 0); // NULL reads as 0
    // Only milk has a value in this row. Measured is what tells the 0 for fat from a fat quantity
    // that was really recorded.
    EXPECT_EQ(tests[1]->Measured, 1);
    // The same list is passed again and ends with one entry, so a load replaces what the list
    // held.
    ASSERT_TRUE(daisy->LoadLactationTestData(3, tests));
    ASSERT_EQ(tests.size(), 1u);
    EXPECT_EQ(tests[0]->DIM, 10);
    // Lactation 1 was over before her first recorded calving, so no test day can belong to it and
    // the load reports false.
    EXPECT_FALSE(daisy->LoadLactationTestData(1, tests));
    // The range leaves out the test of 15 March 2023 and spans the calving of 2024, so each test
    // day has to carry the lactation of its own date.
    ASSERT_TRUE(daisy->LoadLactationTestDataBetween(DateTime(2023, 4, 1), DateTime(2024, 12, 1), tests));
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests[0]->Lactation, 2);
    EXPECT_EQ(tests[1]->Lactation, 3);
}

TEST_F(AnimalRecords, MeasurementsWithBirthRecord) {
    ASSERT_TRUE(daisy->LoadMeasurements());
    const auto& m = daisy->GetMeasurements();
    // The birth record comes from the Animal row and the other two from Growth. They are sorted by
    // date, although the later Growth row was inserted first.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0]->Weight, 90);
    EXPECT_EQ(m[0]->Height, -1); // a birth height of 0 is none
    EXPECT_EQ(m[0]->AgeInDays, 0);
    EXPECT_EQ(m[1]->Weight, -1); // NULL weight
    EXPECT_EQ(m[1]->AgeInDays, 31);
    EXPECT_EQ(m[2]->BCS, -1);
    EXPECT_EQ(m[2]->AgeInDays, 365);
    // Deleting removes the row of that calendar day, whatever its time.
    ASSERT_TRUE(daisy->DeleteMeasurement(2));
    // The count is read through the path and not from the loaded list, so the row must be gone
    // from the file itself.
    EXPECT_EQ(vttest::ReadValue(path, "SELECT COUNT(*) FROM Growth WHERE AnimalID = 1"), "1");
    ASSERT_TRUE(daisy->LoadMeasurements());
    EXPECT_EQ(daisy->GetMeasurements().size(), 2u);
    // No birthday, no measurements.
    EXPECT_FALSE(doc->GetObjectList().FindByID<CAnimal>(3)->LoadMeasurements());
}

TEST_F(AnimalRecords, BreedingSire) {
    std::string name, registration, naab;
    // The event carries the registration REG-OLD, yet the answer is REG-S: what the Semen row says
    // goes before what was written down with the event.
    ASSERT_TRUE(daisy->GetBreedingSireInfo(3, name, registration, naab));
    EXPECT_EQ(name, "Straw Sire");
    EXPECT_EQ(registration, "REG-S");
    EXPECT_EQ(naab, "7HO123");
    // The strings still hold the straw sire's values here, so the empty code below also shows that
    // an old value is cleared. The name stays as the event spells it.
    ASSERT_TRUE(rosa->GetBreedingSireInfo(9, name, registration, naab));
    EXPECT_EQ(name, "big bull");
    EXPECT_EQ(registration, "REG-BULL"); // a sire of the herd, matched without letter case
    EXPECT_EQ(naab, "");
}

TEST_F(AnimalRecords, CutOffEventHidesTheLastOccurrence) {
    CDerivedAnimalProperty breeding;
    breeding.EventTypeID = kBreeding; // cut off by Calving in the template
    // Her last breeding is of 1 June 2023 and the next calving of 1 March 2024. In December
    // nothing has cut the breeding off yet; on 2 March the calving has.
    EXPECT_FALSE(daisy->IsCutOffAfterLastEvent(&breeding, DateTime(2023, 12, 1)));
    EXPECT_TRUE(daisy->IsCutOffAfterLastEvent(&breeding, DateTime(2024, 3, 2)));
    CDerivedAnimalProperty vaccination;
    vaccination.EventTypeID = 3000008; // no cut-off type
    EXPECT_FALSE(daisy->IsCutOffAfterLastEvent(&vaccination, DateTime(2024, 3, 2)));
}

TEST_F(AnimalRecords, LoadFailuresAreReportedAndLeaveNothingHalfLoaded) {
    vttest::MessageRecorder messages;
    // Another copy of the program holds the file locked.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps the document's connection from reading the file, and SQLite
    // answers it with "database is locked".
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(daisy->LoadEvents());
    EXPECT_TRUE(daisy->GetEvents().empty());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Error loading events:\ndatabase is locked");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The failed attempt must not mark the events as loaded, or this call would succeed with an
    // empty list. Six events are her seven rows less the undated one.
    EXPECT_TRUE(daisy->LoadEvents());
    EXPECT_EQ(daisy->GetEvents().size(), 6u);
}
