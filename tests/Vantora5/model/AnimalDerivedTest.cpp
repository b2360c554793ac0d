// The derived properties of event types (counts, last and next dates, last and next values, last
// technician and notes, the cut-off), and the growth measurement of a day.
#include "database/VTRecordSet.h"
#include "model/Animal.h"
#include "model/DerivedAnimalProperty.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::DateTime;

namespace {

// 1 Daisy: a cow in her third lactation with breedings, a reminder, BST and hoof trims. 2 Ghost: no
// birthday, no events. 3 Remi: a heat reminder only. Breedings are cut off by a calving (as the
// template has it); hoof trims by a dry-off.
const char* const kHerdSql = R"sql(
    INSERT INTO Operator VALUES (2000001, 'Dr. Vet', ''), (2000002, 'Tech Two', '');
    INSERT INTO EventType VALUES (3000060, 'Hoof Trim', 1, NULL, '0', -1, 'Trim', 3000007);
    INSERT INTO EventTypeArg VALUES (81, 3000060, 0, 'Score', 2, NULL, 0, 5, 0, 0, 0, 1, 'Score');
    INSERT INTO EventTypeArg VALUES (82, 3000060, 1, 'Claw Weight', 3, NULL, 0, 0, 0, 100, 0, 1, 'ClawW');
    INSERT INTO Animal (AnimalID, BarnName, Birthday, BreedID, Sex, DoNotBreed, BirthWeight)
        VALUES (1, 'Daisy', 20190101000000, 4, 'F', 0, 90), (2, 'Ghost', NULL, 4, 'F', 0, NULL),
               (3, 'Remi', 20200101000000, 4, 'F', 0, NULL);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes, OperatorID) VALUES
        (101, 1, 20210201000000, 0, 3000006, '', NULL),
        (102, 1, 20210410000000, 0, 3000002, 'first service', 2000001),
        (103, 1, 20210501000000, 0, 3000002, 'second', 2000001),
        (104, 1, 20210601000000, 0, 3000004, '', NULL),
        (105, 1, 20220210000000, 0, 3000006, '', NULL),
        (106, 1, 20220210000000, 0, 3000002, 'fresh day', NULL),
        (107, 1, 20220401000000, 0, 3000002, 'AI', 2000002),
        (108, 1, 20220425000000, 1, 3000002, 'planned', NULL),
        (109, 1, 20220520000000, 0, 3000002, '', NULL),
        (110, 1, 20230215000000, 0, 3000006, '', NULL),
        (111, 1, 20230320000000, 1, 3000002, 'next', NULL),
        (112, 1, 20220301000000, 0, 3000016, '', NULL),
        (113, 1, 20220310000000, 0, 3000060, 'front', 2000001),
        (114, 1, 20220801000000, 0, 3000007, '', NULL),
        (301, 3, 20230101000000, 1, 3000001, '', NULL);
    INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue) VALUES
        (102, 3, 'HO-111'), (103, 3, 'HO-222'), (106, 3, 'HO-FRESHDAY'), (107, 3, 'HO-333'),
        (108, 3, 'HO-PLAN'), (109, 3, 'HO-444'), (111, 3, 'HO-NEXT'), (112, 53, '500.0'),
        (113, 81, '3'), (113, 82, '12.5');
    INSERT INTO Growth VALUES (1, 20240110080000, 1200, 55, 3.0, 'old', NULL);
)sql";

// SetUp builds the herd from kHerdSql, loads it and registers the derived properties the tests ask
// for. The tests then read them through the animal, or go past it to the Growth table with
// GrowthRows. The recorder is a member and so exists before SetUp, which lets messages from the
// loading count as well.
class AnimalDerived : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", kHerdSql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        doc->LoadAnimals();
        // Each call gives the name, the kind of value, the event type and, for argument values,
        // the number of the argument, with -1 for none. The value type decides what an empty
        // result looks like: xxx for a whole number, yyy for a decimal, zzz for a date, empty text
        // for text.
        Derived("Breedings This Lact", kCountInLactation, kBreeding);
        Derived("Breedings Lifetime", kCountInLifetime, kBreeding);
        Derived("Last Breeding Date", kLastEventDate, kBreeding, -1, kPropDate);
        Derived("Next Breeding Date", kNextReminderDate, kBreeding, -1, kPropDate);
        Derived("Last Breeding Sire Registration ID", kLastArgumentValue, kBreeding, 3, kPropText);
        Derived("Next Breeding Sire Registration ID", 5, kBreeding, 3, kPropText);
        Derived("Last Breeding Technician", kLastTechnician, kBreeding, -1, kPropText);
        Derived("Last Breeding Notes", kLastNotes, kBreeding, -1, kPropText);
        Derived("Last BST Injection Dosage", kLastArgumentValue, kBSTInjection, 53, kPropDecimal);
        Derived("Last Hoof Trim Date", kLastEventDate, 3000060, -1, kPropDate);
        Derived("Last Hoof Trim Score", kLastArgumentValue, 3000060, 81, kPropWhole);
        Derived("Last Hoof Trim Claw Weight", kLastArgumentValue, 3000060, 82, kPropDecimal);
        Derived("Last Hoof Trim Technician", kLastTechnician, 3000060, -1, kPropText);
        Derived("Next Heat Date", kNextReminderDate, kHeat, -1, kPropDate);
        Derived("Broken Kind", 9, kHeat, -1, kPropText);
    }
    void Derived(const char* name, int kind, int eventType, int arg = -1, int valueType = kPropWhole) {
        auto p = std::make_unique<CDerivedAnimalProperty>();
        p->Name = name;
        p->Kind = kind;
        p->EventTypeID = eventType;
        p->EventTypeArgID = arg;
        p->ValueType = valueType;
        doc->derived.AddSorted(std::move(p));
    }
    CAnimal& Animal(int id) { return *doc->GetObjectList().FindByID<CAnimal>(id); }
    // The value as of the date, computed afresh; the fresh date is what the lactation family gives.
    std::string Value(int id, const char* name, const DateTime& asOf, const char* freshDate = nullptr) {
        CAnimal& animal = Animal(id);
        // The order counts. Clearing first forces a new evaluation, setting the date next fixes
        // what last and next refer to, and the fresh date goes in at the end because clearing
        // would remove it.
        animal.ClearPropertyCache();
        animal.SetAsOfDate(asOf);
        if (freshDate)
            animal.CachePropertyValue("Fresh Date", freshDate);
        return animal.GetPropertyValue(name, asOf);
    }
    std::vector<std::vector<std::string>> GrowthRows() {
        // Reads the file and not the animal, so a row counts only if it was really written. NULL
        // comes back as the text NULL.
        return vttest::ReadRows(
            path, "SELECT Date, Weight, Height, BCS FROM Growth WHERE AnimalID = 1 ORDER BY Date");
    }
    // A height or BCS of -1 means not measured and is stored as NULL; a height of 0 is a value and
    // is stored as 0.
    static std::unique_ptr<CMeasurement> Measurement(const DateTime& date, double weight, double height,
                                                     double bcs) {
        auto m = std::make_unique<CMeasurement>();
        m->Date = date;
        m->Weight = weight;
        m->Height = height;
        m->BCS = bcs;
        return m;
    }
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    vttest::MessageRecorder messages;
};

struct Case {
    DateTime asOf;
    const char* freshDate;
    const char* name;
    const char* text;
};

} // namespace

TEST_F(AnimalDerived, ValuesOfEachKindAsOfADate) {
    // The dates lie between the events that matter: calvings on 1 February 2021, 10 February 2022
    // and 15 February 2023, services on 1 April and 20 May 2022, and the dry-off on 1 August 2022.
    const DateTime firstLactation(2021, 12, 31), beforeLastService(2022, 5, 1), afterLastService(2022, 6, 1),
        dried(2022, 9, 1), nextLactation(2023, 3, 1);
    // Five breedings that are not reminders exist: 10 April and 1 May 2021, then 10 February, 1
    // April and 20 May 2022. With a fresh date of 10 February 2022 the last two count for the
    // lactation, but just one as of 1 May. As of 1 June the next date is the overdue reminder of
    // 25 April 2022, while the next argument value passes over it to 20 March 2023, so the two can
    // describe different events.
    const Case cases[] = {
        // Counts from the day after the fresh date (a breeding on the fresh date itself and the
        // reminder do not count), and over the animal's life.
        {firstLactation, "Feb 1, 2021", "Breedings This Lact", "2"},
        {beforeLastService, "Feb 10, 2022", "Breedings This Lact", "1"},
        {afterLastService, "Feb 10, 2022", "Breedings This Lact", "2"},
        {afterLastService, "Feb 10, 2022", "Breedings Lifetime", "5"},
        {nextLactation, "Feb 15, 2023", "Breedings This Lact", "0"},
        {nextLactation, "Feb 15, 2023", "Breedings Lifetime", "5"},
        {afterLastService, "zzz", "Breedings This Lact", "xxx"}, // dry, or never calved
        // The last service of each date.
        {firstLactation, nullptr, "Last Breeding Date", "May 1, 2021"},
        {firstLactation, nullptr, "Last Breeding Technician", "Dr. Vet"},
        {firstLactation, nullptr, "Last Breeding Notes", "second"},
        {firstLactation, nullptr, "Last Breeding Sire Registration ID", "HO-222"},
        {beforeLastService, nullptr, "Last Breeding Date", "Apr 1, 2022"},
        {beforeLastService, nullptr, "Last Breeding Technician", "Tech Two"},
        {beforeLastService, nullptr, "Last Breeding Notes", "AI"},
        {beforeLastService, nullptr, "Last Breeding Sire Registration ID", "HO-333"},
        {afterLastService, nullptr, "Last Breeding Date", "May 20, 2022"},
        {afterLastService, nullptr, "Last Breeding Technician", ""}, // no technician recorded
        {afterLastService, nullptr, "Last Breeding Notes", ""},
        {afterLastService, nullptr, "Last Breeding Sire Registration ID", "HO-444"},
        // Reminders: an overdue one still comes first; the next value looks from the date on.
        {afterLastService, nullptr, "Next Breeding Date", "Apr 25, 2022"},
        {afterLastService, nullptr, "Next Breeding Sire Registration ID", "HO-NEXT"},
        {DateTime(2021, 3, 1), nullptr, "Next Breeding Date", "Apr 25, 2022"},
        // A calving after the last breeding cuts the last values off, not the next ones.
        {nextLactation, nullptr, "Last Breeding Date", "zzz"},
        {nextLactation, nullptr, "Last Breeding Technician", ""},
        {nextLactation, nullptr, "Last Breeding Notes", ""},
        {nextLactation, nullptr, "Last Breeding Sire Registration ID", ""},
        {nextLactation, nullptr, "Next Breeding Date", "Apr 25, 2022"},
        {nextLactation, nullptr, "Next Breeding Sire Registration ID", "HO-NEXT"},
        {nextLactation, nullptr, "Last BST Injection Dosage", "500.0"}, // no cut-off type
        // The cut-off gives each type's own empty value.
        {afterLastService, nullptr, "Last Hoof Trim Date", "Mar 10, 2022"},
        {afterLastService, nullptr, "Last Hoof Trim Score", "3"},
        {afterLastService, nullptr, "Last Hoof Trim Claw Weight", "12.5"},
        {afterLastService, nullptr, "Last Hoof Trim Technician", "Dr. Vet"},
        {dried, nullptr, "Last Hoof Trim Date", "zzz"},
        {dried, nullptr, "Last Hoof Trim Score", "xxx"},
        {dried, nullptr, "Last Hoof Trim Claw Weight", "yyy"},
        {dried, nullptr, "Last Hoof Trim Technician", ""},
        {DateTime(2022, 1, 1), nullptr, "Last BST Injection Dosage", "yyy"},
        {DateTime(2022, 1, 1), nullptr, "Last Hoof Trim Score", "xxx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(1, c.name, c.asOf, c.freshDate), c.text) << c.name << " " << c.asOf.ToIsoString();
    // An empty value could also come from a failed read; the absence of messages shows that these
    // are real answers.
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(AnimalDerived, AReminderCountsUpToAYearOverdue) {
    // 200 days overdue still counts and 400 does not, so the limit lies in between; these dates do
    // not pin the exact day.
    const struct {
        DateTime asOf;
        const char* text;
    } cases[] = {
        {DateTime(2022, 12, 1), "Jan 1, 2023"},
        {DateTime(2023, 7, 20), "Jan 1, 2023"}, // 200 days overdue
        {DateTime(2024, 2, 5), "zzz"},          // 400 days
    };
    for (const auto& c : cases)
        EXPECT_EQ(Value(3, "Next Heat Date", c.asOf), c.text) << c.asOf.ToIsoString();
}

TEST_F(AnimalDerived, AnAnimalWithoutBirthdayOrEvents) {
    const DateTime asOf(2024, 5, 15);
    // Here a count is unknown, xxx, whereas Daisy with a fresh date and no breeding after it gets
    // 0. Code that reads counts as numbers has to allow for both.
    EXPECT_EQ(Value(2, "Breedings Lifetime", asOf), "xxx");
    EXPECT_EQ(Value(2, "Breedings This Lact", asOf, "zzz"), "xxx");
    EXPECT_EQ(Value(2, "Last Breeding Date", asOf), "zzz");
    EXPECT_EQ(Value(2, "Next Breeding Date", asOf), "zzz");
    EXPECT_EQ(Value(2, "Last Breeding Technician", asOf), "");
    EXPECT_EQ(Value(2, "Last Hoof Trim Score", asOf), "xxx");
}

TEST_F(AnimalDerived, NamesWithoutRegardToCaseAndServedFromTheCache) {
    const DateTime asOf(2022, 6, 1);
    CAnimal& daisy = Animal(1);
    // This read fills the cache. The log is attached afterwards, so the statements of this read
    // are not in it, and an empty log proves that the other two spellings caused no database
    // access.
    EXPECT_EQ(daisy.GetPropertyValue("last breeding sire registration id", asOf), "HO-444");
    vttest::StatementLog log;
    log.Attach(doc->GetDatabase()->GetHandle());
    EXPECT_EQ(daisy.GetPropertyValue("LAST BREEDING SIRE REGISTRATION ID", asOf), "HO-444");
    EXPECT_EQ(daisy.GetPropertyValue("Last Breeding Sire Registration ID", asOf), "HO-444");
    EXPECT_TRUE(log.texts.empty());
    // Tracing ends here because log is a local, gone before the fixture closes the database, and
    // the read below would still run statements.
    sqlite3_trace_v2(doc->GetDatabase()->GetHandle(), 0, nullptr, nullptr);
    // A table property read for another date drops the derived values.
    daisy.GetPropertyValue("Age", DateTime(2022, 7, 1));
    // Age depends on the date, so reading it for 1 July moves the as-of date on from 1 June, and
    // the derived values go with the old date.
    EXPECT_FALSE(daisy.InvalidateCachedValue("Last Breeding Sire Registration ID"));
}

TEST_F(AnimalDerived, NoDerivedPropertyOrAnUnknownKindHasNoValue) {
    // The first name has no derived property at all; the second has one, but of kind 9, which
    // cannot be evaluated. Both must end the same way.
    for (const char* name : {"Last Milking Robot", "Broken Kind"}) {
        // Starts as a question mark to show that the evaluation empties the text even when it
        // returns false.
        std::string value = "?";
        EXPECT_FALSE(Animal(1).EvaluateDerivedProperty(name, value, DateTime(2022, 6, 1))) << name;
        EXPECT_EQ(value, "") << name;
        EXPECT_EQ(Animal(1).GetPropertyValue(name, DateTime(2022, 6, 1)), "") << name;
        EXPECT_FALSE(Animal(1).InvalidateCachedValue(name)) << name << " was cached";
    }
}

TEST_F(AnimalDerived, AFailedReadIsReportedAndNotCached) {
    doc->GetDatabase()->ExecuteSQL("DROP VIEW EventArgQuery");
    const DateTime asOf(2022, 6, 1);
    EXPECT_EQ(Animal(1).GetPropertyValue("Last Breeding Sire Registration ID", asOf), "");
    EXPECT_FALSE(Animal(1).InvalidateCachedValue("Last Breeding Sire Registration ID"));
    EXPECT_EQ(Animal(1).GetPropertyValue("Last Breeding Sire Registration ID", asOf), "");
    // Two reads give two messages because the failed result was not stored: a cached empty text
    // would have answered the second one silently. This is an ASSERT since messages[1] is read
    // next.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text.rfind("Error computing derived property:\n", 0), 0u)
        << messages.messages[1].text;
}

TEST_F(AnimalDerived, AMeasurementReplacesTheRowOfItsDay) {
    CAnimal& daisy = Animal(1);
    // A weight without height, later on the day of the stored row.
    ASSERT_TRUE(daisy.AddMeasurement(Measurement(DateTime(2024, 1, 10, 14, 30, 0), 1250, -1, 3.5)));
    // The stored row of 08:00 is replaced, not merged: its height of 55 gives way to NULL because
    // the new measurement has none. Rows are matched by day, and the new time of day is kept.
    EXPECT_EQ(GrowthRows(),
              (std::vector<std::vector<std::string>>{{"20240110143000", "1250", "NULL", "3.5"}}));
    // Midnight lies before the stored 14:30 and still wins: the measurement written last replaces
    // the day's row, whichever has the later time.
    ASSERT_TRUE(daisy.AddMeasurement(Measurement(DateTime(2024, 1, 10), 1260, 56, -1)));
    EXPECT_EQ(GrowthRows(),
              (std::vector<std::vector<std::string>>{{"20240110000000", "1260", "56", "NULL"}}));
    ASSERT_TRUE(daisy.AddMeasurement(Measurement(DateTime(2024, 2, 10), 1300, 0, 3.25)));
    EXPECT_EQ(GrowthRows(), (std::vector<std::vector<std::string>>{{"20240110000000", "1260", "56", "NULL"},
                                                                   {"20240210000000", "1300", "0", "3.25"}}));
    // The next reader sees the file.
    ASSERT_TRUE(daisy.LoadMeasurements());
    const CMeasurementList& m = daisy.GetMeasurements();
    // The birth weight of 90 comes from the Animal row and stands first, so the two days follow at
    // 1 and 2 in order of date. NULL is read back as -1, the same mark used for writing.
    ASSERT_EQ(m.size(), 3u); // the birth weight and the two days
    EXPECT_EQ(m[2]->Weight, 1300);
    EXPECT_EQ(m[2]->BCS, 3.25);
    EXPECT_EQ(m[1]->BCS, -1);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(AnimalDerived, AMeasurementDropsTheDateDependentValues) {
    CAnimal& daisy = Animal(1);
    // Both values are stored as of 1 June 2022, long before the measurement of 2024, and neither
    // is a growth value. They are dropped all the same, because adding a measurement clears
    // date-dependent values without asking whether it affects them. The barn name does not depend
    // on the date and stays.
    daisy.GetPropertyValue("Age", DateTime(2022, 6, 1));
    daisy.GetPropertyValue("Last Breeding Date", DateTime(2022, 6, 1));
    ASSERT_TRUE(daisy.AddMeasurement(Measurement(DateTime(2024, 3, 1), 1400, -1, -1)));
    EXPECT_FALSE(daisy.InvalidateCachedValue("Last Breeding Date"));
    EXPECT_FALSE(daisy.InvalidateCachedValue("Age"));
    EXPECT_TRUE(daisy.InvalidateCachedValue("Barn Name"));
}

TEST_F(AnimalDerived, AFailedWriteKeepsTheDaysRow) {
    // The trigger stops the insert itself, so any removal of the old row made before it has to be
    // undone. In SQLite, ABORT undoes the failing statement but leaves the transaction open;
    // AddMeasurement must end it, which the last check confirms.
    doc->GetDatabase()->ExecuteSQL(
        "CREATE TRIGGER NoGrowth BEFORE INSERT ON Growth BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    std::unique_ptr<CMeasurement> measurement = Measurement(DateTime(2024, 1, 10), 1250, 56, 3.5);
    // std::move is only a cast: the pointer is emptied when AddMeasurement takes the measurement
    // over, which it does not do on failure. The caller can then show the values again or retry.
    EXPECT_FALSE(Animal(1).AddMeasurement(std::move(measurement)));
    // The caller keeps what it asked to write.
    ASSERT_NE(measurement, nullptr);
    EXPECT_EQ(measurement->Weight, 1250);
    EXPECT_EQ(GrowthRows(), (std::vector<std::vector<std::string>>{{"20240110080000", "1200", "55", "3.0"}}));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Unable to add growth data:\ndisk is full");
    EXPECT_FALSE(doc->GetDatabase()->IsInTransaction());
}

TEST(GroupMoves, AreAlwaysAccepted) {
    // A null document is enough here, so the answer rests on no herd data.
    EXPECT_TRUE(LogGroupMove(nullptr, 58, 92, "Moved by user", DateTime(2024, 1, 1)));
}
