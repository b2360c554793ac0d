// Breeding statistics of a semen item.
#include "model/Semen.h"
#include "database/VTDatabase.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::DateTime;

// Fixture with two semen items and three cows in a temporary herd file. A test joins the SQL of
// its events, passes it to Open once, and then reads the four statistics as one string for an
// as-of date. Everything else reaches through doc, which is null until Open has run.
class SemenStatistics : public ::testing::Test {
protected:
    // The events are appended after the cows and semen items, so those rows exist by the time an
    // event refers to them.
    void Open(const std::string& events) {
        const std::string sql = R"sql(
            INSERT INTO Semen (SemenID, BarnName, RegisteredName, BreedID, StrawsAvailable) VALUES (5000001, 'Starbuck', 'Roybrook Starbuck', 4, 10);
            INSERT INTO Semen (SemenID, BarnName, RegisteredName, BreedID, StrawsAvailable) VALUES (5000002, 'Blackstar', 'To-Mar Blackstar', 4, 5);
            INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (1, 'Daisy', 4, 'F', 0);
            INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (2, 'Bella', 4, 'F', 0);
            INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (3, 'Clara', 4, 'F', 0);
        )sql" + events;
        path = vttest::MakeHerdFile(folder, "herd.hrdx", sql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        doc->LoadAnimals();
        // The semen objects are put in the list by hand; their identifiers must equal the SemenID
        // values inserted above, since that is how an object finds its row.
        doc->GetObjectList().AddObject(std::make_unique<CSemen>(5000001, doc.get()));
        doc->GetObjectList().AddObject(std::make_unique<CSemen>(5000002, doc.get()));
    }
    // An event; a breeding names its sire by barn name.
    static std::string Event(int id, int animal, const DateTime& date, int type, const std::string& sire = {},
                             bool reminder = false) {
        // The date text goes in without quotes, so ToDBString has to supply a complete SQL
        // literal. A reminder differs from a real event only in IsFutureEvent.
        std::string sql =
            "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (" +
            std::to_string(id) + ", " + std::to_string(animal) + ", " + date.ToDBString() + ", " +
            (reminder ? "1" : "0") + ", " + std::to_string(type) + ");\n";
        // The sire is tied to the breeding by this text alone, with no SemenID stored. Events
        // given no sire get no argument row.
        if (!sire.empty())
            sql += "INSERT INTO EventArg VALUES (" + std::to_string(id) + ", 1, '" + sire +
                   "', 'Sire Barn Name');\n";
        return sql;
    }
    CSemen* Semen(int id = 5000001) { return doc->GetObjectList().FindByID<CSemen>(id); }
    // Inseminations and pregnancies in the last 12 months, then in total.
    std::string Statistics(const DateTime& asOf, int id = 5000001) {
        // The values are joined by single spaces in a fixed order: "1 2 2 2" means one
        // insemination and two pregnancies in the window, then two of each in total.
        CSemen* s = Semen(id);
        return s->GetPropertyValue("Num Inseminations Last 12 Months", asOf) + " " +
               s->GetPropertyValue("Num Pregnancies Last 12 Months", asOf) + " " +
               s->GetPropertyValue("Total Inseminations", asOf) + " " +
               s->GetPropertyValue("Total Pregnancies", asOf);
    }

    // Members are destroyed in reverse order, so the document goes before the folder that holds
    // its file.
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
};

const DateTime kAsOf(2024, 6, 1);

TEST_F(SemenStatistics, NoBreedingsCountZero) {
    Open("");
    EXPECT_EQ(Statistics(kAsOf), "0 0 0 0");
}

TEST_F(SemenStatistics, BreedingsUpToTheAsOfDateCount) {
    Open(Event(1, 1, kAsOf, kBreeding, "Starbuck") +                      // on the as-of date: counts
         Event(2, 2, kAsOf.AddDays(1), kBreeding, "Starbuck") +           // after it: not yet
         Event(3, 3, DateTime(2024, 5, 1), kBreeding, "Starbuck", true) + // a planned breeding
         Event(4, 3, DateTime(2024, 5, 2), kHeat, "Starbuck") +           // not a breeding
         Event(5, 2, DateTime(2024, 5, 3), kBreeding, "Blackstar"));
    EXPECT_EQ(Statistics(kAsOf), "1 0 1 0");
    // Only event 5 names this sire, and it is the one breeding left out of the count above.
    EXPECT_EQ(Statistics(kAsOf, 5000002), "1 0 1 0");
}

TEST_F(SemenStatistics, BarnNameMatchesWithoutLetterCase) {
    Open(Event(1, 1, DateTime(2024, 3, 1), kBreeding, "STARBUCK") +
         Event(2, 2, DateTime(2024, 3, 2), kBreeding, "starBuck") +
         Event(3, 3, DateTime(2024, 3, 3), kBreeding, "Starbuc"));
    // The whole name has to match: "Starbuc" is not taken as a beginning of "Starbuck".
    EXPECT_EQ(Statistics(kAsOf), "2 0 2 0");
}

TEST_F(SemenStatistics, PregnancyCountsOnlyWhenConfirmedBeforeAnythingElse) {
    Open(Event(1, 1, DateTime(2024, 1, 10), kBreeding, "Starbuck") +
         Event(2, 1, DateTime(2024, 2, 10), kConfirmedPregnant) + // bred, then confirmed: one
         Event(3, 2, DateTime(2024, 1, 10), kBreeding, "Starbuck") +
         Event(4, 2, DateTime(2024, 2, 1), kNegativePregnancy) + // negative first: none
         Event(5, 2, DateTime(2024, 2, 20), kConfirmedPregnant) +
         Event(6, 3, DateTime(2024, 1, 10), kBreeding, "Starbuck") +
         Event(7, 3, DateTime(2024, 1, 10), kConfirmedPregnant) + // the breeding's own day: not after it
         Event(8, 3, DateTime(2024, 1, 25), kConfirmedPregnant, {}, true)); // a reminder is passed over
    // All three breedings count as inseminations, but only cow 1 has a confirmation as the first
    // check after hers. For cow 2 the negative check settles the breeding, so the later
    // confirmation adds nothing.
    EXPECT_EQ(Statistics(kAsOf), "3 1 3 1");
}

TEST_F(SemenStatistics, LastTwelveMonthsAndAnotherAsOfDate) {
    Open(Event(1, 1, DateTime(2023, 5, 1), kBreeding, "Starbuck") +
         Event(2, 1, DateTime(2023, 6, 15), kConfirmedPregnant) +
         Event(3, 2, DateTime(2024, 4, 1), kBreeding, "Starbuck") +
         Event(4, 2, DateTime(2024, 5, 1), kConfirmedPregnant));
    // The window starts 365 days before the as-of date; a pregnancy falls in it by the date it was
    // confirmed, and a breeding before the as-of date counts the check that followed it.
    EXPECT_EQ(Statistics(kAsOf), "1 2 2 2");
    // 365 days before June 14, 2024 is June 15, 2023, the day of the first confirmation, so the
    // first day of the window is included. Two days later the window starts on June 17 and that
    // pregnancy drops out, while the total keeps it.
    EXPECT_EQ(Statistics(DateTime(2024, 6, 14)), "1 2 2 2");
    EXPECT_EQ(Statistics(DateTime(2024, 6, 16)), "1 1 2 2");
    EXPECT_EQ(Statistics(DateTime(2024, 3, 1)), "1 1 1 1");
    // The breeding falls on the as-of date itself and its confirmation comes six weeks later, yet
    // the pregnancy counts in both figures: the as-of date limits breedings, not the checks that
    // follow them.
    EXPECT_EQ(Statistics(DateTime(2023, 5, 1)), "1 1 1 1");
    EXPECT_EQ(Statistics(DateTime(2023, 4, 30)), "0 0 0 0");
    // Counted again for each as-of date, not frozen at the first one asked.
    EXPECT_EQ(Statistics(DateTime(2025, 6, 1)), "0 0 2 2");
    EXPECT_EQ(Statistics(kAsOf), "1 2 2 2");
}

TEST_F(SemenStatistics, CountedAgainAfterTheCacheIsCleared) {
    Open(Event(1, 1, DateTime(2024, 3, 1), kBreeding, "Starbuck"));
    EXPECT_EQ(Statistics(kAsOf), "1 0 1 0");
    // Written straight to the database, so the semen object is not told of it; its cache has to be
    // cleared before the new breeding shows.
    doc->GetDatabase()->ExecuteSQL(Event(2, 2, DateTime(2024, 3, 2), kBreeding, "Starbuck"));
    Semen()->ClearPropertyCache();
    EXPECT_EQ(Statistics(kAsOf), "2 0 2 0");
    Semen()->InvalidatePropertyValue("Total Inseminations");
    // Dropping a single value leads to a new count as well, and the property is found whatever the
    // letter case of its name.
    EXPECT_EQ(Semen()->GetPropertyValue("total inseminations", kAsOf), "2");
    EXPECT_EQ(Semen()->GetPropertyValue("Barn Name", kAsOf), "Starbuck");
}

TEST_F(SemenStatistics, DatabaseFailureReadsNoValue) {
    Open(Event(1, 1, DateTime(2024, 3, 1), kBreeding, "Starbuck"));
    // Read while the database is intact, so the failure provoked next concerns the counting of
    // events and not the item's own row.
    EXPECT_EQ(Semen()->GetPropertyValue("Barn Name", kAsOf), "Starbuck");
    doc->GetDatabase()->ExecuteSQL("DROP TABLE EventArg");
    // Created just before the reads, so it holds only the messages they cause.
    vttest::MessageRecorder messages;
    EXPECT_EQ(Statistics(kAsOf), "xxx xxx xxx xxx");
    // Four values are asked for and all read "xxx", but the failure is reported once, not once for
    // each value.
    EXPECT_EQ(messages.messages.size(), 1u);
}

// A row that could not be read leaves nothing behind: its values are read once it can be.
TEST_F(SemenStatistics, UnreadRowCachesNothing) {
    Open("");
    // No Semen row has this identifier yet. The counts still answer zero, and the barn name reads
    // as empty.
    doc->GetObjectList().AddObject(std::make_unique<CSemen>(5000003, doc.get()));
    CSemen* late = Semen(5000003);
    EXPECT_EQ(late->GetPropertyValue("Total Inseminations", kAsOf), "0");
    EXPECT_EQ(late->GetPropertyValue("Barn Name", kAsOf), "");
    doc->GetDatabase()->ExecuteSQL(
        "INSERT INTO Semen (SemenID, BarnName, BreedID, NAABCode) VALUES (5000003, 'Late', 4, '7HO9')");
    // The cache is not cleared in between, so this passes only if the empty answer above was not
    // kept.
    EXPECT_EQ(late->GetPropertyValue("Barn Name", kAsOf), "Late");
    EXPECT_EQ(late->GetPropertyValue("NAAB Code", kAsOf), "7HO9");
}

} // namespace
