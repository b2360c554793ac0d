// Enrolling new animals and received heifers, and the weighing day's one record per animal and day.
#include "events/Enrolment.h"
#include "events/GrowthDataEntry.h"

#include "database/Globals.h"
#include "database/VTDatabase.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

namespace {

using platform::DateTime;
using Rows = std::vector<std::vector<std::string>>;

// Daisy in the herd with computer number 7, Rosie gone; a customer and a billing profile.
const char* const kHerdSql = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, Birthday, DoNotBreed, ComputerNumber, ExitDate) VALUES
        (1, 'Daisy', 4, 'F', 20200101000000, 0, 7, NULL), (2, 'Rosie', 4, 'F', 20200101000000, 0, 8, 20230101000000);
    INSERT INTO GroupMembership VALUES (1, 58);
    INSERT INTO Customer (CustomerID, CustomerName) VALUES (9000001, 'Hill Farm');
)sql";

class Enrolment : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", kHerdSql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        doc->LoadAnimals();
    }
    static CEnrolmentEntry Cow(const std::string& name) {
        CEnrolmentEntry e;
        e.GroupID = 17;
        e.BarnName = name;
        e.Birthday = DateTime(2021, 3, 1);
        e.BreedID = 4;
        e.PurposeCode = 1;
        return e;
    }
    static CEnrolmentEntry Heifer(const std::string& name) {
        CEnrolmentEntry e = Cow(name);
        e.Heifer = true;
        e.PurposeCode = -1;
        e.DateAcquired = DateTime(2024, 5, 1);
        return e;
    }
    Rows Read(const std::string& sql) { return vttest::ReadRows(path, sql); }
    std::string Value(const std::string& sql) { return vttest::ReadValue(path, sql); }

    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    vttest::MessageRecorder messages;
};

} // namespace

// A cow with her history: the events in their order, the calving's expected reminder and the
// calving reminder of the pregnancy (both with their parent event), the sire's registration, her
// group after the events' automatic moves, and the animal in memory.
TEST_F(Enrolment, CowWithHerHistory) {
    CEnrolmentEntry e = Cow("Bella");
    e.ComputerNumber = 12;
    e.PreviousCalvings = 2;
    e.LastCalving = DateTime(2024, 1, 10);
    e.LastBreeding = DateTime(2024, 3, 1);
    e.SireRegistrationID = "HO-99";
    e.ConfirmedPregnant = DateTime(2024, 4, 5);
    const CEnrolmentResult result = EnrollAnimal(*doc, e);
    ASSERT_EQ(result.AnimalID, 3);
    EXPECT_EQ(
        Read("SELECT BarnName, Sex, PurposeCode, PreviousLactations, ComputerNumber, DoNotBreed, BreedID "
             "FROM Animal WHERE AnimalID = 3"),
        (Rows{{"Bella", "F", "1", "2", "12", "0", "4"}}));
    EXPECT_EQ(
        Read(
            "SELECT EventID, EventTypeID, substr(EventDate, 1, 8), IsFutureEvent, ifnull(ParentEventID, '-') "
            "FROM Event WHERE AnimalID = 3 ORDER BY EventID"),
        (Rows{{"1", "3000006", "20240110", "0", "-"},
              {"2", "3000057", "20240124", "1", "1"},
              {"3", "3000002", "20240301", "0", "-"},
              {"4", "3000004", "20240405", "0", "-"},
              {"5", "3000006", "20241206", "1", "4"},
              {"6", "3000007", "20241007", "1", "4"}}));
    EXPECT_EQ(Value("SELECT ArgValue FROM EventArg WHERE EventID = 3 AND EventTypeArgID = 3"), "HO-99");
    // The calving moved her to the type's group, as any recorded calving does.
    EXPECT_EQ(Read("SELECT GroupID FROM GroupMembership WHERE ObjectID = 3"), (Rows{{"58"}}));
    CAnimal* bella = doc->GetObjectList().FindByID<CAnimal>(3);
    ASSERT_NE(bella, nullptr);
    EXPECT_EQ(bella->GetPropertyValue("Barn Name", GetToday()), "Bella");
    EXPECT_EQ(bella->GetPropertyValue("Lactation", DateTime(2024, 6, 1)), "3");
    EXPECT_TRUE(messages.Texts().empty());

    // A dry-off settles the dry-off reminder of the pregnancy.
    CEnrolmentEntry dry = Cow("Clara");
    dry.LastCalving = DateTime(2024, 1, 10);
    dry.LastBreeding = DateTime(2024, 3, 1);
    dry.ConfirmedPregnant = DateTime(2024, 4, 5);
    dry.DriedOff = DateTime(2024, 10, 1);
    ASSERT_EQ(EnrollAnimal(*doc, dry).AnimalID, 4);
    EXPECT_EQ(
        Value(
            "SELECT count(*) FROM Event WHERE AnimalID = 4 AND EventTypeID = 3000007 AND IsFutureEvent = 1"),
        "0");
    EXPECT_EQ(Read("SELECT GroupID FROM GroupMembership WHERE ObjectID = 4"), (Rows{{"92"}}));
}

// A name or computer number of an animal in the herd is refused and nothing is written; the name
// of an animal that has left is free.
TEST_F(Enrolment, NamesAndNumbersInUse) {
    CEnrolmentResult result = EnrollAnimal(*doc, Cow("dAISY"));
    EXPECT_EQ(result.AnimalID, -1);
    EXPECT_EQ(result.Conflict.Field, EnrolmentField::BarnName);
    EXPECT_EQ(result.Conflict.Message, "The name 'dAISY' is already in use. Please choose another.");
    CEnrolmentEntry numbered = Cow("Nora");
    numbered.ComputerNumber = 7;
    result = EnrollAnimal(*doc, numbered);
    EXPECT_EQ(result.Conflict.Field, EnrolmentField::ComputerNumber);
    EXPECT_EQ(result.Conflict.Message,
              "The computer number 7 is already in use by 'Daisy'.  Computer numbers must be unique.");
    EXPECT_EQ(Value("SELECT count(*) FROM Animal"), "2");
    numbered.ComputerNumber = 8; // Rosie's, who has left
    EXPECT_EQ(EnrollAnimal(*doc, numbered).AnimalID, 3);
    EXPECT_EQ(EnrollAnimal(*doc, Cow("Rosie")).AnimalID, 4);
}

// Heifers keep the first 20 characters of their name, and two names that share them are one name.
TEST_F(Enrolment, HeiferNamesComparedAsStored) {
    CEnrolmentEntry first = Heifer("Meadowbrook Sunshine Alpha");
    first.CustomerID = 9000001;
    first.BCS = 3.5;
    ASSERT_EQ(EnrollAnimal(*doc, first).AnimalID, 3);
    EXPECT_EQ(
        Read("SELECT BarnName, Tag, Sex, PurposeCode, HowAcquired, substr(DateAcquired, 1, 8), CustomerID, "
             "ifnull(BillingProfileID, '-') FROM Animal WHERE AnimalID = 3"),
        (Rows{{"Meadowbrook Sunshine", "Meadowbrook Sunshine", "F", "3", "9", "20240501", "9000001", "-"}}));
    EXPECT_EQ(Read("SELECT substr(Date, 1, 8), ifnull(Weight, '-'), ifnull(Height, '-'), BCS FROM Growth"),
              (Rows{{"20240501", "-", "-", "3.5"}}));

    const CEnrolmentResult second = EnrollAnimal(*doc, Heifer("Meadowbrook Sunshine Beta"));
    EXPECT_EQ(second.AnimalID, -1);
    EXPECT_EQ(second.Conflict.Message,
              "The name/number 'Meadowbrook Sunshine' is already in use. Please choose another.");
    EXPECT_EQ(Value("SELECT count(*) FROM Animal"), "3");
}

// A heifer's reminders name no parent; her measurement is stored in pounds and inches.
TEST_F(Enrolment, HeiferEventsAndMeasurement) {
    doc->settings.UseMetricMeasurements = true;
    CEnrolmentEntry e = Heifer("Lulu");
    e.Weight = 300;
    e.Height = 120;
    e.LastBreeding = DateTime(2024, 3, 1);
    e.ConfirmedPregnant = DateTime(2024, 4, 5);
    ASSERT_EQ(EnrollAnimal(*doc, e).AnimalID, 3);
    EXPECT_EQ(
        Read("SELECT EventTypeID, substr(EventDate, 1, 8), IsFutureEvent, ifnull(ParentEventID, '-') FROM "
             "Event ORDER BY EventID"),
        (Rows{{"3000002", "20240301", "0", "-"},
              {"3000004", "20240405", "0", "-"},
              {"3000006", "20241206", "1", "-"}}));
    EXPECT_EQ(Read("SELECT round(Weight, 2), round(Height, 2) FROM Growth"), (Rows{{"661.38", "47.24"}}));
}

// A failure part-way leaves neither rows nor the animal in memory.
TEST_F(Enrolment, FailureWritesNothing) {
    doc->GetDatabase()->ExecuteSQL(
        "CREATE TRIGGER NoEvents BEFORE INSERT ON Event BEGIN SELECT RAISE(ABORT, 'no'); END");
    CEnrolmentEntry e = Cow("Bella");
    e.LastCalving = DateTime(2024, 1, 10);
    EXPECT_EQ(EnrollAnimal(*doc, e).AnimalID, -1);
    EXPECT_FALSE(messages.Texts().empty());
    EXPECT_EQ(Value("SELECT count(*) FROM Animal"), "2");
    EXPECT_EQ(Value("SELECT count(*) FROM GroupMembership"), "1");
    EXPECT_EQ(doc->GetObjectList().FindByID<CAnimal>(3), nullptr);
}

// Weighing day: a second entry for an animal on the same day replaces the first, also a row an
// import left beside it; a metric entry is stored in pounds and read back as entered.
TEST_F(Enrolment, WeighingDayKeepsOneRecordPerAnimal) {
    doc->GetDatabase()->ExecuteSQL(
        "INSERT INTO Growth (AnimalID, Date, Weight) VALUES (1, 20240601080000, 900), "
        "(1, 20240601170000, 910), (1, 20240602000000, 920)");
    doc->settings.UseMetricMeasurements = true;
    CAnimal& daisy = *doc->GetObjectList().FindByID<CAnimal>(1);
    const DateTime day(2024, 6, 1);
    ASSERT_TRUE(StoreGrowthDay(*doc, daisy, day, 300, -1, 3.0));
    EXPECT_EQ(Read("SELECT substr(Date, 1, 8), round(Weight, 2), ifnull(Height, '-'), BCS FROM Growth ORDER "
                   "BY Date"),
              (Rows{{"20240601", "661.38", "-", "3.0"}, {"20240602", "920.0", "-", "NULL"}}));
    ASSERT_TRUE(StoreGrowthDay(*doc, daisy, day, -1, 120, -1));
    EXPECT_EQ(Value("SELECT count(*) FROM Growth WHERE Date < 20240602000000"), "1");
    double weight = 0, height = 0, bcs = 0;
    ASSERT_TRUE(ReadAnimalGrowthDay(*doc, 1, day, weight, height, bcs));
    EXPECT_EQ(weight, -1);
    EXPECT_NEAR(height, 120, 1e-9);
    ASSERT_TRUE(StoreGrowthDay(*doc, daisy, day, 300, -1, -1));
    const std::vector<GrowthDayLine> lines = ReadGrowthDay(*doc, day);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Cells, (std::array<std::string, 4>{"Daisy", "300", "-", "-"}));

    DeleteGrowthDay(*doc, &daisy, 1, day);
    EXPECT_TRUE(ReadGrowthDay(*doc, day).empty());
    EXPECT_EQ(Value("SELECT count(*) FROM Growth"), "1");
}
