/*
 * Checks that reading the records of a whole herd at once gives the same events, measurements and
 * property values as loading them animal by animal. Two documents open the same file: one loads
 * each animal on demand, the other is filled by a single PreloadAnimalRecords call, and both are
 * compared for every animal. Rows are then deleted underneath the preloaded document to show which
 * data it goes on holding and which it reads again.
 */
#include "model/AnimalRecordsPreload.h"

#include "model/Animal.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>
#include <sstream>

using platform::DateTime;

namespace {

// The rows are chosen to upset a bulk read. Growth rows of different animals are mixed and those
// of animal 1 are out of date order, two of her events share a date, and one has no date. Animal 3
// has no birthday and animal 4 has no events, growth or sessions. Test 3 is at 15:00 on the as-of
// day and test 4 on the day after, to probe the cut-off. Parlor rows are given by position and
// rely on the column order of the table.
const char* const kHerd = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, Birthday, BreedID, Sex, DoNotBreed, BirthWeight, BirthHeight)
        VALUES (1, 'A', 20220101000000, 4, 'F', 0, 90, 30);
    INSERT INTO Animal (AnimalID, BarnName, Birthday, BreedID, Sex, DoNotBreed, BirthWeight, BirthHeight)
        VALUES (2, 'B', 20230301000000, 5, 'F', 0, NULL, 0);
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, BirthWeight) VALUES (3, 'C', 4, 'M', 0, 80);
    INSERT INTO Animal (AnimalID, BarnName, Birthday, BreedID, Sex, DoNotBreed) VALUES (4, 'D', 20240101000000, 4, 'F', 0);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes, EventCost)
        VALUES (1, 1, 20240201000000, 0, 3000006, 'easy', '12.5');
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (2, 1, 20240301000000, 0, 3000002);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (3, 1, 20240301000000, 0, 3000001);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (4, 1, 20250101000000, 1, 3000006);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (5, 1, NULL, 0, 3000008);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (6, 2, 20240105000000, 0, 3000008);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (7, 3, 20230105000000, 0, 3000011);
    INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES (1, 20220301000000, 200, NULL, NULL);
    INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES (2, 20230501000000, 180, 35, 3.0);
    INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES (1, 20220201000000, 150, 32, NULL);
    INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES (3, 20230501000000, 300, 40, 3.0);
    INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (1, 20240120000000, 2, 1);
    INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (2, 20240501000000, 2, 1);
    INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (3, 20240601150000, 2, 1);
    INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (4, 20240602000000, 2, 1);
    INSERT INTO Parlor VALUES (1, 1, 1, 30.0, NULL, NULL, NULL, NULL, 300, 101.0, 0, 5, 'Normal', 40);
    INSERT INTO Parlor VALUES (1, 2, 1, 40.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
    INSERT INTO Parlor VALUES (1, 2, 2, 41.0, NULL, NULL, NULL, NULL, 410, 101.5, 1, 7, 'Caution', 55);
    INSERT INTO Parlor VALUES (1, 3, 1, 42.0, NULL, NULL, NULL, NULL, 420, 100.5, 0, 6, 'Normal', 50);
    INSERT INTO Parlor VALUES (1, 4, 1, 43.0, NULL, NULL, NULL, NULL, 430, 100.5, 0, 6, 'Normal', 50);
    INSERT INTO Parlor VALUES (2, 1, 1, 20.0, NULL, NULL, NULL, NULL, 200, 101.0, 0, 5, 'Warning', 40);
)sql";

// Includes properties whose columns are NULL in one milking and filled in another, so a missing
// reading must come out alike on both paths.
const char* const kSessionNames[] = {"Last Session Milk Wt",       "Last Session Number",
                                     "Last Session Milking Time",  "Last Session Peak Temperature",
                                     "Last Session Temp Flag",     "Last Session Peak Flow",
                                     "Last Session SCC Indicator", "Last Session Conductivity",
                                     "Last Session Date",          "Previous Session Milk Wt",
                                     "Previous Session Number",    "Previous Session Milking Time",
                                     "Previous Session Temp Flag", "Previous Session SCC Indicator",
                                     "Previous Session Date"};

// Everything an animal's records hold, as text.
std::string Records(CAnimal& animal, bool measurementsLoaded) {
    // Entries are written in the order the animal holds them, so a different sort order fails just
    // like a different value. The age in days is included because it depends on the birthday,
    // which animal 3 lacks.
    std::ostringstream out;
    for (const auto& e : animal.GetEvents())
        out << e->EventID << ' ' << e->EventDate.ToDBString() << ' ' << e->EventTypeID << ' '
            << e->IsFutureEvent << ' ' << e->EventNotes << ' ' << e->EventCost.ToString() << ' '
            << e->OperatorID << ' ' << e->ProtocolID << ';';
    out << '|' << measurementsLoaded << '|';
    for (const auto& m : animal.GetMeasurements())
        out << m->Date.ToDBString() << ' ' << m->Weight << ' ' << m->Height << ' ' << m->BCS << ' '
            << m->AgeInDays << ';';
    return out.str();
}

} // namespace

TEST(AnimalRecordsPreload, SameRecordsAndValuesAsReadingEachAnimal) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", kHerd);
    const DateTime asOf(2024, 6, 1);
    vttest::TestHerdDocument lazy(path), preloaded(path);
    for (auto* doc : {&lazy, &preloaded}) {
        CEventType::LoadAll(doc, doc->GetObjectList());
        doc->LoadAnimals();
    }
    // Nothing after this point means anything if the preload failed, so the test stops here.
    ASSERT_TRUE(PreloadAnimalRecords(&preloaded, asOf));
    for (int id = 1; id <= 4; ++id) {
        CAnimal& one = *lazy.GetObjectList().FindByID<CAnimal>(id);
        CAnimal& herd = *preloaded.GetObjectList().FindByID<CAnimal>(id);
        // The on-demand animal needs its date set before loading, whereas the preload received the
        // same date as an argument. Different dates could select different records.
        one.SetAsOfDate(asOf);
        one.LoadEvents();
        const bool loaded = one.LoadMeasurements();
        EXPECT_EQ(Records(herd, loaded), Records(one, loaded)) << id;
        // These are worked out from the growth records, so they check that preloaded records can
        // also be used and not merely that they look the same.
        for (const char* name :
             {"Last Weight", "Previous Weight Age", "Last Height", "Last BCS", "Avg Daily Gain"})
            EXPECT_EQ(herd.GetPropertyValue(name, asOf), one.GetPropertyValue(name, asOf))
                << id << ' ' << name;
        // The lactation family owns "Lactation"; both animals get the value it would give.
        for (CAnimal* a : {&one, &herd})
            a->CachePropertyValue("Lactation", id == 1 ? "1" : "0");
        for (const char* name : kSessionNames)
            EXPECT_EQ(herd.GetPropertyValue(name, asOf), one.GetPropertyValue(name, asOf))
                << id << ' ' << name;
    }
    // Agreement between the documents would not reveal a mistake they share, so the expected
    // sessions are also given as fixed values. The 43.0 on 2 June is too late, and the previous
    // session is the second milking of test 2 (41.0), not its first (40.0).
    CAnimal& cow = *preloaded.GetObjectList().FindByID<CAnimal>(1);
    EXPECT_EQ(cow.GetPropertyValue("Last Session Milk Wt", asOf), "42.0"); // 15:00 on the as-of day counts
    EXPECT_EQ(cow.GetPropertyValue("Previous Session Milk Wt", asOf), "41.0");
    // The preloaded herd read nothing more: its values stand even with the rows gone.
    CAnimal& first = *preloaded.GetObjectList().FindByID<CAnimal>(1);
    // Forces the weight to be worked out again; otherwise the value kept from the loop above would
    // pass without touching the records. This is the same animal as the one called cow above.
    first.ClearPropertyCache();
    // Repeats her own name, birthday, sex and breed from the herd.
    first.SetSummaryValues("A", -1, "", DateTime(2022, 1, 1), "F", 0, {}, {}, 4, "", false, "");
    preloaded.GetDatabase()->ExecuteSQL("DELETE FROM Growth; DELETE FROM Event");
    // 200.0 belongs to the latest date, 1 March 2022, although its row was inserted before the
    // February one. With the table now empty it can come only from records already in memory.
    EXPECT_EQ(first.GetPropertyValue("Last Weight", asOf), "200.0");
    // Four of her five event rows are held; a new read would find none.
    EXPECT_EQ(first.GetEvents().size(), 4u);
    // The sessions read for the herd serve one evaluation: a later one reads the file again.
    preloaded.GetDatabase()->ExecuteSQL("DELETE FROM Parlor WHERE TestID = 3");
    // Makes the session values due for another evaluation. With test 3 gone from the file, the
    // answer moves from 42.0 to 41.0, which shows that the file was read and not the preloaded
    // sessions.
    cow.InvalidateDateDependentValues();
    // The clearing above also dropped the lactation number supplied in the loop, so it is given
    // again before the sessions are read.
    cow.CachePropertyValue("Lactation", "1");
    EXPECT_EQ(cow.GetPropertyValue("Last Session Milk Wt", asOf), "41.0");
}
