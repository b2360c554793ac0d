#include "model/HerdReadPass.h"

#include "database/VTRecordSet.h"

#include "model/Animal.h"
#include "model/DerivedAnimalProperty.h"
#include "model/EventType.h"
#include "model/Semen.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>

using platform::DateTime;

namespace {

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

TEST(HerdReadPass, SameRecordsAndValuesAsReadingEachAnimal) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", kHerd);
    const DateTime asOf(2024, 6, 1);
    vttest::TestHerdDocument lazy(path), preloaded(path);
    for (auto* doc : {&lazy, &preloaded}) {
        CEventType::LoadAll(doc, doc->GetObjectList());
        doc->LoadAnimals();
    }
    CHerdReadPass pass(&preloaded, asOf);
    ASSERT_TRUE(pass.IsComplete());
    for (int id = 1; id <= 4; ++id) {
        CAnimal& one = *lazy.GetObjectList().FindByID<CAnimal>(id);
        CAnimal& herd = *preloaded.GetObjectList().FindByID<CAnimal>(id);
        one.SetAsOfDate(asOf);
        one.LoadEvents();
        const bool loaded = one.LoadMeasurements();
        EXPECT_EQ(Records(herd, loaded), Records(one, loaded)) << id;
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
    CAnimal& cow = *preloaded.GetObjectList().FindByID<CAnimal>(1);
    EXPECT_EQ(cow.GetPropertyValue("Last Session Milk Wt", asOf), "42.0"); // 15:00 on the as-of day counts
    EXPECT_EQ(cow.GetPropertyValue("Previous Session Milk Wt", asOf), "41.0");
    // The preloaded herd read nothing more: its values stand even with the rows gone.
    CAnimal& first = *preloaded.GetObjectList().FindByID<CAnimal>(1);
    EXPECT_TRUE(first.InvalidateCachedValue("Last Weight"));
    preloaded.GetDatabase()->ExecuteSQL("DELETE FROM Growth; DELETE FROM Event");
    EXPECT_EQ(first.GetPropertyValue("Last Weight", asOf), "200.0");
    EXPECT_EQ(first.GetEvents().size(), 4u);
    // The sessions read for the herd serve one evaluation: a later one reads the file again.
    preloaded.GetDatabase()->ExecuteSQL("DELETE FROM Parlor WHERE TestID = 3");
    cow.InvalidateDateDependentValues();
    cow.CachePropertyValue("Lactation", "1");
    EXPECT_EQ(cow.GetPropertyValue("Last Session Milk Wt", asOf), "41.0");
}

namespace {

// A herd with everything the looked-up rows cover: sires in the herd and in the semen list, breeds,
// reasons, customers and billing profiles, groups, breedings naming sires, test days (with NULL
// quantities and two on one day), lactation summaries and parlour sessions.
const char* const kFullHerd = R"sql(
    INSERT INTO Customer (CustomerID, CustomerName) VALUES (9000001, 'Green Acres Dairy');
    INSERT INTO BillingProfile VALUES (8000001, 'Standard Raising', '1.25', 1);
    INSERT INTO Semen (SemenID, BarnName, RegistrationNumber, BreedID, NAABCode)
        VALUES (5000001, 'Goldwyn', 'HO-GOLD', 4, '7HO1234');
    INSERT INTO Code (CodeID, CategoryID, Name, Description, CanDelete) VALUES (77, 1, 'Sold', '', 1);
    INSERT INTO Code (CodeID, CategoryID, Name, Description, CanDelete) VALUES (78, 1, '(reserved)', '', 0);
    INSERT INTO Animal (AnimalID, BarnName, Tag, RegistrationNumber, BreedID, SireID, DamID, Sex, Birthday,
        DoNotBreed, CustomerID, BillingProfileID, PreviousLactations, PurposeCode, ExitDate, ExitReason,
        HowAcquired, BirthWeight)
    VALUES
        (1, 'Bessie', 'T-1', 'HO-BESS', 4, 5000001, 2, 'F', 20210101000000, 0, 9000001, 8000001, 0, 1, NULL,
         NULL, 78, 85),
        (2, 'Rosie', 'T-2', 'HO-ROSIE', 8, 6, NULL, 'F', 20180101000000, 0, NULL, -1, 1, 1, 20240520000000,
         77, NULL, NULL),
        (3, 'Duke', 'T-3', '', 5, NULL, NULL, 'M', 20220601000000, 0, NULL, NULL, NULL, 2, NULL, NULL, NULL,
         NULL),
        (6, 'Samson', 'T-6', 'JE-SAM', 5, NULL, NULL, 'M', 20190101000000, 0, NULL, NULL, NULL, 2, NULL, NULL,
         NULL, NULL),
        (7, 'Lone', 'T-7', '', 4, 4999, 7, 'F', 20200101000000, 0, NULL, 8000099, 0, 1, NULL, 12, NULL, NULL);
    INSERT INTO GroupMembership VALUES (1, 88);
    INSERT INTO GroupMembership VALUES (2, 94);
    INSERT INTO GroupMembership VALUES (2, 86);
    INSERT INTO GroupMembership VALUES (6, 88);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
        (1, 2, 20220301000000, 0, 3000006), (2, 2, 20220501000000, 0, 3000002),
        (3, 2, 20220601000000, 0, 3000004), (4, 2, 20230101000000, 0, 3000007),
        (5, 2, 20230310000000, 0, 3000006), (6, 2, 20230501000000, 0, 3000002),
        (7, 2, 20230521000000, 0, 3000002), (8, 1, 20230101000000, 0, 3000002),
        (9, 1, 20231010000000, 0, 3000006), (10, 1, 20240101000000, 0, 3000002),
        (11, 7, 20240101000000, 0, 3000002), (12, 2, 20240530000000, 1, 3000002);
    INSERT INTO EventArg VALUES (2, 1, 'Samson', NULL), (2, 3, 'JE-SAM', NULL), (6, 1, 'Goldwyn', NULL),
        (7, 3, 'HO-ELSE', NULL), (8, 1, 'Unknown Bull', NULL), (10, 1, 'Goldwyn', NULL),
        (10, 3, 'REG-10', NULL), (11, 1, 'Samson', NULL), (12, 1, 'Later', NULL);
    INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES
        (1, 20230415000000, 2, 0), (2, 20230515000000, 2, 0), (3, 20231115000000, 2, 0),
        (4, 20240115000000, 2, 0), (5, 20240115000000, 2, 0), (6, 20240415000000, 2, 0);
    INSERT INTO Lactation (AnimalID, TestID, DIM, Lactation, MilkQuantity, FatQuantity, ProteinQuantity, SCC)
    VALUES
        (2, 1, 36, 2, 80.5, 3.1, 2.6, 120), (2, 2, 66, 2, 90.0, 3.4, NULL, NULL),
        (1, 3, 36, 1, 60.0, 2.2, 1.9, 90), (1, 4, 97, 1, 70.0, NULL, 2.2, 110),
        (1, 5, 97, 1, 71.0, 2.6, 2.3, 100), (1, 6, 188, 1, 65.0, 2.4, 2.1, 300),
        (2, -1, 305, 1, 21000, 800, 650, NULL), (2, -1, 305, 1, 1, 1, 1, NULL);
    INSERT INTO Parlor VALUES (1, 6, 1, 30.0, NULL, NULL, NULL, NULL, 300, 101.0, 0, 5, 'Normal', 40);
    -- Old breedings (on and before 30 December 1899) naming sires; computer numbers stored as -1, NULL
    -- and a number; rows of one day: events, growth, test days and parlour sessions.
    INSERT INTO Animal (AnimalID, BarnName, Tag, BreedID, Sex, Birthday, DoNotBreed, PreviousLactations,
        ComputerNumber, BirthWeight)
    VALUES
        (8, 'Old', 'T-8', 4, 'F', 20190101000000, 0, 1, -1, NULL),
        (9, 'Twin', 'T-9', 4, 'F', 20200501000000, 0, 1, 1234, 80);
    INSERT INTO Operator (OperatorID, OperatorName) VALUES (41, 'Ann'), (42, 'Bob');
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes, OperatorID) VALUES
        (20, 8, 18991230000000, 0, 3000002, 'on the day', 41), (21, 8, 18991229120000, 0, 3000002, '', NULL),
        (22, 8, 18500101000000, 0, 3000002, 'long ago', 42), (23, 8, 20230301000000, 0, 3000001, '', NULL),
        (33, 9, 20230601000000, 0, 3000006, '', NULL),
        (31, 9, 20240110000000, 0, 3000002, 'first', 41), (30, 9, 20240110000000, 0, 3000002, 'second', 42),
        (32, 9, 20240110000000, 0, 3000001, 'heat', 42), (34, 9, 20240110000000, 0, 3000004, '', NULL),
        (36, 9, 20240601000000, 1, 3000007, 'dry her', NULL), (35, 9, 20240601000000, 1, 3000007, 'or now', NULL);
    INSERT INTO EventArg VALUES (20, 1, 'Goldwyn', NULL), (21, 1, 'Samson', NULL), (22, 3, 'OLD-REG', NULL),
        (31, 1, 'Samson', NULL), (30, 1, 'Goldwyn', NULL), (30, 3, 'REG-30', NULL);
    INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES
        (9, 20230101000000, 400, 38, 2.5), (9, 20240201000000, 500, 40, 3.0), (9, 20240201000000, 480, 41, 3.25),
        (8, 20240201000000, 600, 45, NULL);
    INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES
        (7, 20240520000000, 2, 1), (8, 20240520000000, 2, 1);
    INSERT INTO Lactation (AnimalID, TestID, DIM, Lactation, MilkQuantity, FatQuantity, ProteinQuantity, SCC)
    VALUES (9, 8, 354, 2, 61.0, 2.0, 1.8, 150), (9, 7, 354, 2, 59.0, 2.1, 1.7, 140), (9, 6, 319, 2, 66.0, 2.3, 2.0, 90);
    INSERT INTO Parlor VALUES (9, 8, 1, 52.0, NULL, NULL, NULL, NULL, 520, 100.0, 0, 6, 'Normal', 50);
    INSERT INTO Parlor VALUES (9, 7, 1, 50.0, NULL, NULL, NULL, NULL, 500, 100.5, 1, 5, 'Caution', 48);
    INSERT INTO Parlor VALUES (9, 8, 2, 53.0, NULL, NULL, NULL, NULL, 530, 101.0, 0, 7, 'Normal', 52);
)sql";

// Every name of the property table, selectable or not.
std::vector<std::string> TableNames() {
    std::vector<std::string> names;
    CAnimal probe(0, nullptr);
    for (int i = 0; i < probe.GetPropertyCount(); ++i)
        names.push_back(probe.GetPropertyName(i));
    return names;
}

struct FullHerd {
    explicit FullHerd(const std::string& path) : doc(path) {
        CEventType::LoadAll(&doc, doc.GetObjectList());
        doc.LoadAnimals();
        doc.GetObjectList().AddObject(std::make_unique<CSemen>(5000001, &doc));
        // The derived properties of every event type, as the program's document makes them.
        int cursor = -1;
        CVantoraObjectList& objects = doc.GetObjectList();
        for (auto* type = objects.FindFirstOfKind<CEventType>(cursor); type;
             type = objects.FindNextOfKind<CEventType>(cursor))
            AddEventTypeDerivedProperties(*type, doc.derived);
        for (int id : {41, 42}) {
            auto op = std::make_unique<COperatorInfo>();
            op->OperatorID = id;
            op->OperatorName = id == 41 ? "Ann" : "Bob";
            doc.operators.push_back(std::move(op));
        }
    }
    std::vector<std::string> DerivedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < doc.derived.GetCount(); ++i)
            names.push_back(doc.derived.GetAt(i)->Name);
        return names;
    }
    std::string Value(int id, const std::string& name, const DateTime& asOf) {
        return doc.GetObjectList().FindByID<CAnimal>(id)->GetPropertyValue(name, asOf);
    }
    vttest::TestHerdDocument doc;
};

} // namespace

// Every property of the table and every derived property of every animal reads the same in a read
// pass as animal by animal, and the pass's tables are not read again while it lasts.
TEST(HerdReadPass, EveryPropertyAsReadAnimalByAnimal) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", kFullHerd);
    // Animal by animal, the names asked in the table's order, and each name asked of an animal that
    // has nothing read yet: what a property reads first (its events with or without their
    // arguments, a value seeded or read from the row) may differ.
    FullHerd lazy(path), cleared(path), herd(path);
    const std::vector<std::string> names = TableNames();
    ASSERT_EQ(names.size(), 270u);
    const std::vector<std::string> derived = herd.DerivedNames();
    ASSERT_EQ(derived, lazy.DerivedNames());
    ASSERT_GT(derived.size(), 100u);
    const int animals[] = {1, 2, 3, 6, 7, 8, 9};
    for (const DateTime& asOf : {DateTime(2024, 5, 25), DateTime(2023, 6, 1)}) {
        CHerdReadPass pass(&herd.doc, asOf);
        ASSERT_TRUE(pass.IsComplete());
        vttest::StatementLog log;
        log.Attach(herd.doc.GetDatabase()->GetHandle());
        for (int id : animals)
            for (const std::string& name : names)
                EXPECT_EQ(herd.Value(id, name, asOf), lazy.Value(id, name, asOf))
                    << id << ' ' << name << ' ' << asOf.ToDBString();
        for (int id : animals)
            for (const std::string& name : names) {
                cleared.doc.GetObjectList().FindByID<CAnimal>(id)->ClearPropertyCache();
                EXPECT_EQ(cleared.Value(id, name, asOf), herd.Value(id, name, asOf))
                    << id << ' ' << name << ' ' << asOf.ToDBString() << " (read first)";
            }
        sqlite3_trace_v2(herd.doc.GetDatabase()->GetHandle(), 0, nullptr, nullptr);
        // The derived properties: an information item's last value is read from the file either way.
        for (int id : animals)
            for (const std::string& name : derived)
                EXPECT_EQ(herd.Value(id, name, asOf), lazy.Value(id, name, asOf))
                    << id << ' ' << name << ' ' << asOf.ToDBString();
        for (const std::string& statement : log.texts)
            for (const char* table :
                 {"Animal ", "AnimalDetailsQuery", "AnimalGroupQuery", "Semen", "Breed", "Code", "Customer",
                  "BillingProfile", "EventArg", "LactationQuery", "Lactation ", "Event "})
                EXPECT_EQ(statement.find(std::string("FROM ") + table), std::string::npos) << statement;
    }
    // Spot checks of what the lookups give.
    const DateTime asOf(2024, 5, 25);
    CHerdReadPass pass(&herd.doc, asOf);
    EXPECT_EQ(herd.Value(1, "Sire Barn Name", asOf), "Goldwyn");
    EXPECT_EQ(herd.Value(1, "Sire NAAB Code", asOf), "7HO1234");
    EXPECT_EQ(herd.Value(1, "Dam Barn Name", asOf), "Rosie");
    EXPECT_EQ(herd.Value(1, "Customer", asOf), "Green Acres Dairy");
    EXPECT_EQ(herd.Value(1, "Last Breeding Sire ID", asOf), "HO-GOLD");
    EXPECT_EQ(herd.Value(2, "Last Bred To", asOf), "HO-ELSE");
    EXPECT_EQ(herd.Value(2, "Reason Left Herd", asOf), "Sold");
    EXPECT_EQ(herd.Value(2, "Group ID", asOf), "86"); // the first of its groups
    EXPECT_EQ(herd.Value(1, "Last Milk Wt", asOf), "65.0");
    EXPECT_EQ(herd.Value(1, "Previous Milk Wt", asOf), "71.0"); // of two tests on one day, the later
    // Breedings on or before 30 December 1899 are not in the animal's records: no sire.
    EXPECT_EQ(herd.Value(8, "Last Bred To", asOf), "");
    EXPECT_EQ(herd.Value(8, "Last Bred To ID", asOf), "xxx");
    // A computer number stored as -1 is none.
    EXPECT_EQ(herd.Value(8, "Computer Number", asOf), "xxx");
    EXPECT_EQ(herd.Value(9, "Computer Number", asOf), "1234");
    // Read first, before anything else of the animal: as seeded at load, and from the file alone.
    for (const char* name : {"Computer Number", "Last Bred To", "Last Bred To ID"}) {
        FullHerd first(path);
        EXPECT_EQ(first.Value(8, name, asOf), herd.Value(8, name, asOf)) << name;
    }
    // Of two breedings on one day the one recorded later (the larger identifier) is the last.
    EXPECT_EQ(herd.Value(9, "Last Bred To", asOf), "Samson");
    EXPECT_EQ(herd.Value(9, "Last Breeding Notes", asOf), "first");
    EXPECT_EQ(herd.Value(9, "Last Weight", asOf), "480.0"); // of two on one day, the one stored later
    EXPECT_EQ(herd.Value(9, "Last Session Milk Wt", asOf), "53.0");
    EXPECT_EQ(herd.Value(9, "Previous Session Milk Wt", asOf), "52.0");
}

// Parlour sessions read by a pass serve only until the animal's records change, its as-of date
// moves or the pass ends: a session changed in the file is seen after each.
// A list reads the herd in slices and lets go of each animal's records once its row is filled: the
// values stay those read animal by animal, records needed again are read from the file, and records
// an animal held before the pass stay with it.
TEST(HerdReadPass, SlicesAndReleasedRecordsGiveTheSameValues) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", kFullHerd);
    FullHerd lazy(path), herd(path);
    const std::vector<std::string> names = TableNames();
    const std::vector<std::string> derived = herd.DerivedNames();
    const DateTime asOf(2024, 5, 25);
    CAnimal& held = *herd.doc.GetObjectList().FindByID<CAnimal>(1);
    held.SetAsOfDate(asOf);
    ASSERT_TRUE(held.LoadEvents());
    const size_t heldEvents = held.GetEvents().size();
    ASSERT_GT(heldEvents, 0u);
    const int animals[] = {1, 2, 3, 6, 7, 8, 9};
    CHerdReadPass::SetSliceSizeForTesting(3);
    {
        CHerdReadPass pass(&herd.doc, asOf, CHerdReadPass::Reading::InSlices);
        for (int id : animals) {
            for (const std::string& name : names)
                EXPECT_EQ(herd.Value(id, name, asOf), lazy.Value(id, name, asOf)) << id << ' ' << name;
            CAnimal* animal = herd.doc.GetObjectList().FindByID<CAnimal>(id);
            pass.Release(animal);
            pass.Release(animal); // nothing left to let go
            if (id != 1) {
                EXPECT_FALSE(animal->AreEventsLoaded()) << id;
                EXPECT_TRUE(animal->GetEvents().empty()) << id;
            }
        }
        EXPECT_TRUE(held.AreEventsLoaded());
        EXPECT_EQ(held.GetEvents().size(), heldEvents);
        for (int id : animals) {
            herd.doc.GetObjectList().FindByID<CAnimal>(id)->InvalidateDateDependentValues();
            for (const std::string& name : names)
                EXPECT_EQ(herd.Value(id, name, asOf), lazy.Value(id, name, asOf))
                    << id << ' ' << name << " (read again)";
            for (const std::string& name : derived)
                EXPECT_EQ(herd.Value(id, name, asOf), lazy.Value(id, name, asOf))
                    << id << ' ' << name << " (read again)";
        }
    }
    CHerdReadPass::SetSliceSizeForTesting(CHerdReadPass::kSliceAnimals);
}

// Read in slices, a list's next slice is read on a connection of its own while it works through
// the one before: in whatever order the list goes through the animals, each reads as it does on
// its own. Rows of a transaction still open are seen too: the other connection would not see them,
// so nothing is read there meanwhile.
TEST(HerdReadPass, SlicesReadAheadInAnyOrderAndNotPastUncommittedRows) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", kFullHerd);
    const std::vector<std::string> names = TableNames();
    const DateTime asOf(2024, 5, 25);
    CHerdReadPass::SetSliceSizeForTesting(2); // slices 1-2, 3-6, 7-8 and 9
    {
        FullHerd lazy(path), herd(path);
        CHerdReadPass pass(&herd.doc, asOf, CHerdReadPass::Reading::InSlices);
        for (int id : {1, 2, 9, 3, 7, 6, 8}) {
            for (const std::string& name : names)
                EXPECT_EQ(herd.Value(id, name, asOf), lazy.Value(id, name, asOf)) << id << ' ' << name;
            pass.Release(herd.doc.GetObjectList().FindByID<CAnimal>(id));
        }
    }
    {
        FullHerd committed(path), herd(path);
        CVTDatabase& db = *herd.doc.GetDatabase();
        db.BeginTrans();
        db.ExecuteSQL("INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) "
                      "VALUES (99, 7, 20240501000000, 0, 3000002)");
        db.ExecuteSQL("INSERT INTO Lactation (AnimalID, TestID, DIM, Lactation, MilkQuantity) "
                      "VALUES (7, 6, 40, 1, 77.0)");
        {
            CHerdReadPass pass(&herd.doc, asOf, CHerdReadPass::Reading::InSlices);
            for (int id : {1, 2, 3, 7}) {
                CAnimal* animal = herd.doc.GetObjectList().FindByID<CAnimal>(id);
                ASSERT_TRUE(animal->LoadEvents());
                const std::string tested = herd.Value(id, "Last Test Date", asOf);
                if (id == 7) {
                    ASSERT_FALSE(animal->GetEvents().empty());
                    EXPECT_EQ(animal->GetEvents().back()->EventID, 99);
                    EXPECT_NE(tested, committed.Value(id, "Last Test Date", asOf));
                }
                pass.Release(animal);
            }
        }
        db.Rollback(true);
    }
    CHerdReadPass::SetSliceSizeForTesting(CHerdReadPass::kSliceAnimals);
}

TEST(HerdReadPass, ChangedSessionsAreSeenAfterAResetADateMoveAndThePassEnd) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", kFullHerd);
    FullHerd herd(path);
    const DateTime asOf(2024, 5, 25);
    CVTDatabase& db = *herd.doc.GetDatabase();
    CAnimal& twin = *herd.doc.GetObjectList().FindByID<CAnimal>(9);
    auto newest = [&](double milk) {
        db.ExecuteSQL("UPDATE Parlor SET MilkQuantity = " + std::to_string(milk) +
                      " WHERE AnimalID = 9 AND TestID = 8 AND Milking = 2");
    };
    {
        CHerdReadPass pass(&herd.doc, asOf);
        newest(60);
        twin.ResetEvents();
        EXPECT_EQ(herd.Value(9, "Last Session Milk Wt", asOf), "60.0");
    }
    {
        CHerdReadPass pass(&herd.doc, asOf);
        newest(61);
        herd.Value(9, "Last Milk Wt", DateTime(2024, 5, 1));
        EXPECT_EQ(herd.Value(9, "Last Session Milk Wt", asOf), "61.0");
    }
    { CHerdReadPass pass(&herd.doc, asOf); }
    newest(62);
    twin.InvalidatePropertyValue("Last Session Milk Wt");
    EXPECT_EQ(herd.Value(9, "Last Session Milk Wt", asOf), "62.0");
}

// Lookups serve from the pass while it lasts and from the file once it has ended.
TEST(HerdReadPass, LookupsServeWhileThePassLasts) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", kFullHerd);
    FullHerd herd(path);
    const DateTime asOf(2024, 5, 25);
    {
        CHerdReadPass pass(&herd.doc, asOf);
        herd.doc.GetDatabase()->ExecuteSQL("UPDATE Customer SET CustomerName = 'Renamed'");
        EXPECT_EQ(ReadCustomerName(&herd.doc, 9000001), "Green Acres Dairy");
        EXPECT_EQ(ReadAnimalGroup(&herd.doc, 3), std::nullopt);
        {
            CHerdReadPass inner(&herd.doc, asOf);
            EXPECT_EQ(ReadCustomerName(&herd.doc, 9000001), "Renamed");
        }
        EXPECT_EQ(ReadCustomerName(&herd.doc, 9000001), "Green Acres Dairy");
    }
    EXPECT_EQ(herd.doc.GetReadPass(), nullptr);
    EXPECT_EQ(ReadCustomerName(&herd.doc, 9000001), "Renamed");
    EXPECT_EQ(ReadReasonName(&herd.doc, 78), std::nullopt); // a reserved entry is no reason
}

// A table the pass cannot read is read animal by animal, with the same values.
TEST(HerdReadPass, UnreadableTableFallsBackToOneAnimalAtATime) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", kFullHerd);
    FullHerd herd(path);
    CVTDatabase& db = *herd.doc.GetDatabase();
    std::string view;
    {
        CVTRecordSet rs(&db);
        rs.Open("SELECT sql FROM sqlite_master WHERE name = 'AnimalGroupQuery'");
        view = rs.GetTextValue("sql");
    }
    db.ExecuteSQL("DROP VIEW AnimalGroupQuery");
    const DateTime asOf(2024, 5, 25);
    CHerdReadPass pass(&herd.doc, asOf);
    EXPECT_FALSE(pass.IsComplete());
    db.ExecuteSQL(view);
    EXPECT_EQ(herd.Value(1, "Group ID", asOf), "88");
}

namespace {

// Rows whose order rests on NULLs and ties: an event without a type on a day with typed ones, two
// rows of one cow for one test, a test without a date (its test day comes first, its session is
// none), two weighings on one day, animal numbers filed out of order.
const char* const kTiedHerd = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, Birthday, BreedID, Sex, DoNotBreed, BirthWeight) VALUES
        (12, 'Late', 20200101000000, 4, 'F', 0, 40), (11, 'Early', 20190101000000, 4, 'F', 0, NULL);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventCost) VALUES
        (5, 12, 20230101000000, 0, 3000006, 7), (4, 12, 20230101000000, 0, NULL, NULL),
        (3, 11, 20230301000000, 0, 3000006, '2.5'), (2, 12, 20220101000000, 0, 3000006, NULL),
        (1, 11, 20230301000000, 0, 3000002, NULL), (6, 12, 'not a date', 0, 3000002, NULL);
    INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES
        (3, 20230501000000, 2, 1), (1, 20230401000000, 2, 1), (2, NULL, 2, 1), (4, 20230401000000, 2, 1);
    INSERT INTO Lactation (AnimalID, TestID, DIM, Lactation, MilkQuantity, FatQuantity, ProteinQuantity, SCC)
    VALUES (12, 3, 120, 1, 30.0, 1.0, 1.0, 100), (12, 1, 90, 1, 31.0, 1.1, 1.1, 110),
        (11, 4, 30, 1, 20.0, NULL, NULL, NULL), (12, 3, 120, 1, 32.0, 1.2, 1.2, 120),
        (12, 2, 0, 1, 33.0, 1.3, 1.3, 130), (11, 1, 30, 1, 21.0, 0.9, 0.8, 90), (12, 4, 90, 1, 34.0, 1.4, 1.4, 140),
        (12, -1, 305, 1, 9000, 300, 250, NULL), (12, -1, 305, 1, 1, 1, 1, NULL);
    INSERT INTO Parlor VALUES (12, 3, 2, 41.0, NULL, NULL, NULL, NULL, 410, 100.0, 0, 6, 'Normal', 50);
    INSERT INTO Parlor VALUES (12, 3, 1, 40.0, NULL, NULL, NULL, NULL, 400, 100.5, 1, 5, 'Caution', 48);
    INSERT INTO Parlor VALUES (12, 2, 3, 45.0, NULL, NULL, NULL, NULL, 450, 101.0, 0, 7, 'Normal', 52);
    INSERT INTO Parlor VALUES (12, 1, 9, 39.0, NULL, NULL, NULL, NULL, 390, 99.0, 0, 7, 'Normal', 52);
    INSERT INTO Parlor VALUES (11, 4, 1, 25.0, NULL, NULL, NULL, NULL, 250, 99.5, 0, 4, 'Warning', 40);
    INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES
        (12, 20230201000000, 500, 40, 3.0), (11, 20230201000000, 450, NULL, NULL),
        (12, 20210201000000, 300, 30, NULL), (12, 20230201000000, 510, 41, 3.5);
)sql";

} // namespace

// The pass orders the records itself as the file's reads order them, ties and NULLs included, and
// leaves the order to the file where a key holds a value it does not order (a test date stored as
// text): every value reads as animal by animal, with and without slices.
TEST(HerdReadPass, RecordsInTheFilesOrderWithTiesAndOddKeys) {
    for (const char* odd : {"", "UPDATE Test SET TestDate = 'soon' WHERE TestID = 1;",
                            "UPDATE Event SET EventDate = '20230301000000x' WHERE EventID = 1;"
                            "UPDATE Growth SET Date = '2023-02-01' WHERE Weight = 510;"
                            "UPDATE Parlor SET Milking = 1.5 WHERE AnimalID = 12 AND Milking = 1;"}) {
        vttest::TempFolder folder;
        const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", std::string(kTiedHerd) + odd);
        for (size_t slice : {CHerdReadPass::kSliceAnimals, size_t{1}}) {
            CHerdReadPass::SetSliceSizeForTesting(slice);
            FullHerd lazy(path), herd(path);
            const DateTime asOf(2023, 6, 1);
            CHerdReadPass pass(&herd.doc, asOf, CHerdReadPass::Reading::InSlices);
            for (int id : {11, 12}) {
                CAnimal& one = *lazy.doc.GetObjectList().FindByID<CAnimal>(id);
                CAnimal& read = *herd.doc.GetObjectList().FindByID<CAnimal>(id);
                one.SetAsOfDate(asOf);
                ASSERT_TRUE(one.LoadEvents());
                ASSERT_TRUE(read.LoadEvents());
                const bool loaded = one.LoadMeasurements();
                EXPECT_EQ(read.LoadMeasurements(), loaded);
                EXPECT_EQ(Records(read, loaded), Records(one, loaded)) << odd << id;
                for (const std::string& name : TableNames())
                    EXPECT_EQ(herd.Value(id, name, asOf), lazy.Value(id, name, asOf))
                        << odd << id << ' ' << name;
            }
        }
    }
    CHerdReadPass::SetSliceSizeForTesting(CHerdReadPass::kSliceAnimals);
}
