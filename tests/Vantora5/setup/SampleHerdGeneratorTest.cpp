/*
 * Runs the sample herd generator against temporary herd files and reads the results back with SQL,
 * so the checks rest on what reached the disk and not on the generator's own objects. Seed and
 * clock are fixed through Generate, which makes a run repeatable and lets the tests state exact
 * dates and counts. SampleCounts and EventSummary turn a file into one comparable string. The
 * tests cover a cow herd, a repeated run, a goat herd, translated templates, failures in the
 * middle of a run, and the creation of a complete sample file.
 */
#include "setup/SampleHerdGenerator.h"

#include "database/TranslationMap.h"
#include "database/VTDatabase.h"
#include "support/HerdFixture.h"

#include "support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

using platform::DateTime;
using vttest::ReadRows;
using vttest::ReadValue;

namespace {

// The time of day matters: 10:30 lies after midnight of the same date, so a generator that
// compared with the clock and not with the date would treat today's events differently. kToday
// below is the midnight that date comparisons use.
const DateTime kNow(2026, 3, 15, 10, 30, 0);
const DateTime kToday(2026, 3, 15);

// Fills the herd file with a fixed seed and date; false with the error text.
bool Generate(const std::string& path, unsigned seed, std::string* error = nullptr) {
    // A new database object for each call, closed before returning, so the SQL helpers read the
    // file after the generator has let go of it.
    CVTDatabase database;
    database.Open(path, true);
    CSampleHerdGenerator generator(&database);
    // Seed and clock have to be set before Generate runs, since they decide the random values and
    // the dates it writes.
    generator.SetSeed(seed);
    generator.SetNow(kNow);
    const bool done = generator.Generate();
    // The text is copied out on success as well as on failure, and while the generator still
    // exists.
    if (error)
        *error = generator.GetErrorText();
    database.Close();
    return done;
}

// Database dates are digits in the order year, month, day, hour, minute, second, so 20250315000000
// is midnight on 15 March 2025.
DateTime D(const std::string& text) {
    return DateTime::FromDBString(text);
}
// std::stod throws on text that is not a number. A column that unexpectedly holds NULL therefore
// ends the test instead of passing as zero.
double N(const std::string& text) {
    return std::stod(text);
}

// The rows the generator writes, one count per table, and the memberships of its own objects.
std::string SampleCounts(const std::string& path) {
    // The figures come out as animals, tests, semen, customers, billing profiles, periodic
    // charges, invoices, memberships. The ID ranges keep other memberships out of the last one:
    // 200 animals + 3 semen + 2 billing profiles + 2 customers = 207.
    return ReadValue(path,
                     "SELECT (SELECT COUNT(*) FROM Animal) || ',' || (SELECT COUNT(*) FROM Test) || ',' || "
                     "(SELECT COUNT(*) FROM Semen) || ',' || (SELECT COUNT(*) FROM Customer) || ',' || "
                     "(SELECT COUNT(*) FROM BillingProfile) || ',' || (SELECT COUNT(*) FROM PeriodicCharge) "
                     "|| ',' || (SELECT COUNT(*) FROM Invoice) || ',' || (SELECT COUNT(*) FROM "
                     "GroupMembership WHERE ObjectID BETWEEN 1 AND 200 OR ObjectID BETWEEN 5000001 AND "
                     "5000003 OR ObjectID IN (8000001, 8000002, 9000001, 9000002))");
}

// Joins each value of the events, test-day records and weighings into one string, so that two
// herds can be compared with a single equality. Animals are left out apart from their IDs in these
// rows.
std::string EventSummary(const std::string& path) {
    std::string out;
    for (const auto& row : ReadRows(path, "SELECT * FROM Event ORDER BY EventID"))
        for (const auto& value : row)
            out += value + "|";
    // UNION ALL needs equal column counts on both sides. The four Growth columns are therefore
    // padded with five zeros to match the nine of Lactation.
    for (const auto& row :
         ReadRows(path, "SELECT * FROM Lactation UNION ALL SELECT AnimalID, Date, Weight, BCS, "
                        "0, 0, 0, 0, 0 FROM Growth"))
        for (const auto& value : row)
            out += value + "|";
    return out;
}

} // namespace

TEST(SampleHerdGeneratorTest, CowHerdHasTheCountsAndRangesOfTheSampleHerd) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "cows.hrdx");
    ASSERT_TRUE(Generate(path, 7));
    EXPECT_EQ(SampleCounts(path), "200,36,3,2,2,4,0,207");
    // Adults in the main barn, young stock in the heifer barn; semen, customers and billing
    // profiles in their groups.
    EXPECT_EQ(ReadValue(path,
                        "SELECT group_concat(GroupID || ':' || n) FROM (SELECT GroupID, COUNT(*) AS n FROM "
                        "GroupMembership WHERE ObjectID <= 200 OR ObjectID >= 5000001 GROUP BY GroupID "
                        "ORDER BY GroupID)"),
              "0:100,45:3,62:100,73:2,74:2");

    // Numbered barn names and tags: 100 to 199 for the adults, 200 to 299 for the young stock.
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Animal WHERE BarnName = Tag AND CAST(BarnName AS INT) = "
                              "AnimalID + 99"),
              "200");
    // One breed for the whole cow herd; the goat test expects a range of breeds instead.
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Animal WHERE BreedID = 4"), "200");

    // Monthly test dates ending today.
    EXPECT_EQ(
        ReadValue(path, "SELECT MIN(TestDate) || ',' || MAX(TestDate) || ',' || MIN(TestNotes) FROM Test"),
        kToday.AddDays(-1050).ToDBString() + "," + kToday.ToDBString() + ",Sample Test Date");

    // Males have no events, test-day records or weighings.
    EXPECT_EQ(ReadValue(path,
                        "SELECT (SELECT COUNT(*) FROM Event JOIN Animal USING (AnimalID) WHERE Sex = 'M') + "
                        "(SELECT COUNT(*) FROM Lactation JOIN Animal USING (AnimalID) WHERE Sex = 'M') + "
                        "(SELECT COUNT(*) FROM Growth JOIN Animal USING (AnimalID) WHERE Sex = 'M')"),
              "0");
    // A lower bound and not an exact count, because the number of males depends on the seed.
    EXPECT_GT(std::stoi(ReadValue(path, "SELECT COUNT(*) FROM Animal WHERE Sex = 'F'")), 180);

    // Every event dated today or later is planned, every earlier one done.
    for (const auto& row : ReadRows(path, "SELECT EventDate, IsFutureEvent FROM Event"))
        ASSERT_EQ(row[1], D(row[0]) < kToday ? "0" : "1") << row[0];

    // A calving follows a confirmation dated before today, 280 days after its breeding; a dry-off
    // comes only before a second or later calving; adults' events carry no cost.
    std::map<std::string, std::vector<std::string>> events; // id -> animal, date, type, parent, cost
    // Keyed by event ID so that a parent can be looked up directly. The lookups use at(), which
    // throws if a parent event does not exist.
    for (const auto& row :
         ReadRows(path, "SELECT EventID, AnimalID, EventDate, EventTypeID, ParentEventID, EventCost "
                        "FROM Event"))
        events[row[0]] = {row[1], row[2], row[3], row[4], row[5]};
    std::map<std::string, std::vector<DateTime>> calvings;
    for (const auto& [id, e] : events) {
        const int animal = std::stoi(e[0]);
        // Adults have the IDs 1 to 100 and young stock 101 to 200.
        if (animal <= 100) {
            ASSERT_EQ(e[4], "NULL");
        }
        // Two steps up the parent links lead from the calving to the confirmation and on to the
        // breeding it came from.
        if (e[2] == "3000006") {
            const auto& confirmation = events.at(e[3]);
            const auto& breeding = events.at(confirmation[3]);
            ASSERT_EQ(confirmation[2], "3000004");
            ASSERT_TRUE(D(confirmation[1]) < kToday);
            // Counted from breeding to calving: a breeding on 1 January 2025 gives a calving on 8
            // October 2025.
            ASSERT_EQ(DateTime::WholeDaysBetween(D(breeding[1]), D(e[1])), 280);
            // Future calvings are collected too. They do no harm below, because a test date has to
            // lie after the calving it belongs to.
            calvings[e[0]].push_back(D(e[1]));
        }
        if (e[2] == "3000007") {
            // The parent of a dry-off is the calving that follows it, so the parent has the later
            // date: 60 days after the dry-off.
            const auto& calving = events.at(e[3]);
            ASSERT_EQ(DateTime::WholeDaysBetween(D(e[1]), D(calving[1])), 60);
            // Looks for a calving of the same cow before the parent calving. Dates are stored as
            // digits from the largest unit to the smallest, so comparing them as numbers orders
            // them in time.
            ASSERT_TRUE(
                ReadValue(path, "SELECT COUNT(*) FROM Event WHERE EventTypeID = 3000006 AND AnimalID = " +
                                    e[0] + " AND EventDate < " + calving[1]) != "0");
        }
    }
    // Without this and the next two checks, a generator that wrote no such events would pass, as
    // the loop above would have nothing to test.
    EXPECT_FALSE(calvings.empty());
    EXPECT_NE(ReadValue(path, "SELECT COUNT(*) FROM Event WHERE EventTypeID = 3000006 AND IsFutureEvent = 1"),
              "0");
    EXPECT_NE(ReadValue(path, "SELECT COUNT(*) FROM Event WHERE EventTypeID = 3000007"), "0");

    // Test-day records lie after a calving of their cow and less than 305 days after it.
    const auto lactations =
        ReadRows(path, "SELECT l.AnimalID, t.TestDate, l.MilkQuantity, l.FatQuantity, "
                       "l.ProteinQuantity, l.SCC, l.MUN FROM Lactation l JOIN Test t USING "
                       "(TestID)");
    // Guards the loop below in the same way: it must have a good number of records to look at.
    ASSERT_GT(lactations.size(), 500u);
    for (const auto& l : lactations) {
        const DateTime test = D(l[1]);
        bool inLactation = false;
        // Both ends are open, so day 304 after a calving counts and day 305 does not, nor does the
        // day of calving. A cow without calvings gets an empty list here and fails the check.
        for (const auto& c : calvings[l[0]])
            inLactation |= c < test && test < c.AddDays(305) && c.DateOnly() != test;
        ASSERT_TRUE(inLactation) << l[0] << " " << l[1];
        const double milk = N(l[2]);
        ASSERT_GE(milk, 10.0);
        ASSERT_LT(milk, 120.0);
        // Fat is checked as a share of the milk: 3 units in 60 of milk give 0.05 and pass, 4.2
        // give 0.07 and fail. Protein is held to the same range below.
        ASSERT_GE(N(l[3]) / milk, 0.0199);
        ASSERT_LT(N(l[3]) / milk, 0.06);
        ASSERT_GE(N(l[4]) / milk, 0.0199);
        ASSERT_LT(N(l[4]) / milk, 0.06);
        ASSERT_GE(std::stoi(l[5]), 100);
        ASSERT_LE(std::stoi(l[5]), 1000);
        ASSERT_EQ(l[6], "NULL");
    }

    // Young stock: born within two years, owned by the customers, bred with the sample sires at a
    // cost, weighed every 60 days. Birth weight and height are whole numbers, as their columns.
    for (const auto& a :
         ReadRows(path, "SELECT Birthday, DateAcquired, CustomerID, BillingProfileID, BirthWeight, "
                        "BirthHeight, HowAcquired, PurposeCode, typeof(BirthWeight) || "
                        "typeof(BirthHeight) FROM Animal WHERE AnimalID > 100")) {
        // Today itself is allowed, so the youngest animal may be newborn.
        ASSERT_TRUE(D(a[0]) >= DateTime(2024, 3, 15) && D(a[0]) <= kToday) << a[0];
        // Acquired at 14 days of age, or at birth if that day is still to come. Born on 1 March,
        // an animal reaches it on 15 March, not after 10:30, and has to use that date; born on 2
        // March it would be 16 March, so the birth date is accepted.
        ASSERT_TRUE(D(a[1]) == D(a[0]).AddDays(14) || (D(a[1]) == D(a[0]) && D(a[0]).AddDays(14) > kNow));
        ASSERT_TRUE(a[2] == "9000001" || a[2] == "9000002");
        ASSERT_TRUE(a[3] == "8000001" || a[3] == "8000002");
        ASSERT_TRUE(N(a[4]) >= 70 && N(a[4]) <= 115);
        ASSERT_TRUE(N(a[5]) >= 42 && N(a[5]) <= 50);
        // The two values are joined as text, not added: HowAcquired 9 followed by PurposeCode 3.
        ASSERT_EQ(a[6] + a[7], "93");
        ASSERT_EQ(a[8], "integerinteger");
    }
    // DISTINCT reduces the many breedings to one entry for each combination, so a fourth sire or
    // another cost would lengthen the string. The sorted inner query gives the names a fixed
    // order.
    EXPECT_EQ(
        ReadValue(path,
                  "SELECT group_concat(DISTINCT ArgValue || ':' || ArgPromptDuplicate || ':' || "
                  "EventCost) FROM (SELECT * FROM EventArg JOIN Event USING (EventID) ORDER BY ArgValue)"),
        "Nepo:Sire Barn Name:10,Pablo:Sire Barn Name:10,Xavier:Sire Barn Name:10");
    // The number of sire arguments equals the number of young stock breedings, which are events of
    // type 3000002.
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Event WHERE EventTypeID = 3000002 AND AnimalID > 100"),
              ReadValue(path, "SELECT COUNT(*) FROM EventArg"));
    for (const auto& g :
         ReadRows(path, "SELECT g.Date, g.Weight, a.BirthWeight, a.Birthday, g.BCS FROM Growth g "
                        "JOIN Animal a USING (AnimalID)")) {
        ASSERT_TRUE(D(g[0]) > D(g[3]));
        // Weighings fall 40, 100, 160 days and so on before today. A future date gives a remainder
        // of zero or less and fails.
        ASSERT_EQ(DateTime::WholeDaysBetween(D(g[0]), kToday) % 60, 40);
        ASSERT_GT(N(g[1]), N(g[2]));
        ASSERT_LE(N(g[1]), 1340.0);
        ASSERT_TRUE(N(g[4]) >= 1 && N(g[4]) < 5);
    }
    // The dates run from 40 to 700 days ago in steps of 60, which makes 12; the next, 760, would
    // lie before the birth of the oldest animal.
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(DISTINCT Date) FROM Growth"), "12");

    // Semen, customers and billing profiles as the sample gives them.
    EXPECT_EQ(
        ReadValue(path,
                  "SELECT group_concat(BarnName || ':' || RegistrationNumber || ':' || "
                  "(StrawsAvailable BETWEEN 1 AND 50) || (CostPerStraw >= 5 AND CostPerStraw < 15), ' ') "
                  "FROM Semen"),
        "Nepo:XYZ12345:11 Pablo:ABC12345:11 Xavier:LMN12345:11");
    EXPECT_EQ(ReadValue(path, "SELECT group_concat(CustomerName, '/') FROM Customer"),
              "Johnson Family Dairy/Shady Acres Farms LLC");
    // The age ranges meet without overlapping: day 60 belongs to the first charge and day 61 to
    // the second. All four rows belong to profile 8000001, so the other profile has no charges.
    EXPECT_EQ(
        ReadValue(path,
                  "SELECT group_concat(BillingProfileID || ':' || SeqNbr || ':' || Description || ':' || "
                  "Period || ':' || Charge || ':' || FromAge || '-' || ToAge, '/') FROM PeriodicCharge"),
        "8000001:0:Dly Chrg (0-60 days):0:1.25:0-60/8000001:1:Dly Chrg (61-300 days):0:1.75:61-300/"
        "8000001:2:Dly Chrg (301-700 days):0:2.25:301-700/8000001:3:Enrollment Fee:99:25:0-0");
}

// Repeatability is tested on two separate files, then replacement by running the generator again
// on one of them.
TEST(SampleHerdGeneratorTest, SameSeedSameHerdAndARunReplacesTheEarlierSample) {
    vttest::TempFolder folder;
    const std::string first = vttest::MakeHerdFile(folder, "a.hrdx");
    const std::string second = vttest::MakeHerdFile(folder, "b.hrdx");
    ASSERT_TRUE(Generate(first, 11));
    ASSERT_TRUE(Generate(second, 11));
    EXPECT_EQ(EventSummary(first), EventSummary(second));
    // The second file already holds a sample here, so this run has to delete it first. A new seed
    // makes the change visible.
    ASSERT_TRUE(Generate(second, 12));
    EXPECT_NE(EventSummary(first), EventSummary(second));
    // Rows left from the earlier run would raise these counts, for instance to 400 animals.
    EXPECT_EQ(SampleCounts(second), "200,36,3,2,2,4,0,207");
}

TEST(SampleHerdGeneratorTest, GoatHerdGetsNamesRandomTagsAndItsOwnPens) {
    vttest::TempFolder folder;
    // The last argument selects the goat template; no extra SQL is run on the file.
    const std::string path = vttest::MakeHerdFile(folder, "goats.hrdx", {}, 389);
    ASSERT_TRUE(Generate(path, 3));
    EXPECT_EQ(SampleCounts(path), "200,36,3,2,2,4,0,207");
    EXPECT_EQ(ReadValue(path,
                        "SELECT group_concat(GroupID || ':' || n) FROM (SELECT GroupID, COUNT(*) AS n FROM "
                        "GroupMembership WHERE ObjectID <= 200 GROUP BY GroupID ORDER BY GroupID)"),
              "0:100,62:100");
    // The name lists in order, then random names once a list is used up.
    EXPECT_EQ(ReadValue(path, "SELECT BarnName FROM Animal WHERE Sex = 'F' ORDER BY AnimalID LIMIT 1"),
              "Acacia");
    // Males take their names from a list of their own, so their first name does not depend on how
    // many females came before.
    EXPECT_EQ(ReadValue(path, "SELECT BarnName FROM Animal WHERE Sex = 'M' ORDER BY AnimalID LIMIT 1"),
              "Billy");
    // No name occurs twice, even among those made up after a list has run out.
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(DISTINCT BarnName) FROM Animal"), "200");
    // Adult tags have three digits while those of young stock may have four. Counting the matching
    // rows proves the range for the whole herd: 100 adults, then 200 animals twice.
    EXPECT_EQ(
        ReadValue(path,
                  "SELECT (SELECT COUNT(*) FROM Animal WHERE AnimalID <= 100 AND CAST(Tag AS INT) "
                  "BETWEEN 100 AND 999) || ',' || (SELECT COUNT(*) FROM Animal WHERE CAST(Tag AS INT) "
                  "BETWEEN 100 AND 9999) || ',' || (SELECT COUNT(*) FROM Animal WHERE BreedID BETWEEN 1 "
                  "AND 3)"),
        "100,200,200");
    // Kiddings 150 days after their breedings; goats' test days have no cell count.
    EXPECT_EQ(
        ReadValue(path,
                  "SELECT COUNT(*) FROM Event k JOIN Event c ON c.EventID = k.ParentEventID JOIN Event b "
                  "ON b.EventID = c.ParentEventID WHERE k.EventTypeID = 3000006 AND "
                  "julianday(substr(k.EventDate, 1, 4) || '-' || substr(k.EventDate, 5, 2) || '-' || "
                  "substr(k.EventDate, 7, 2)) - julianday(substr(b.EventDate, 1, 4) || '-' || "
                  "substr(b.EventDate, 5, 2) || '-' || substr(b.EventDate, 7, 2)) <> 150"),
        "0");
    // COUNT(SCC) skips NULL, so 0 means that no goat record has a cell count. The final 11 is two
    // truth values side by side, one for the lower and one for the upper limit of milk.
    EXPECT_EQ(ReadValue(path,
                        "SELECT (COUNT(*) > 100) || ',' || COUNT(SCC) || ',' || (MIN(MilkQuantity) >= 2) || "
                        "(MAX(MilkQuantity) < 13) FROM Lactation"),
              "1,0,11");
    // Young goats are at most one year old, against two years for cattle.
    EXPECT_EQ(ReadValue(path, "SELECT MIN(Birthday) >= 20250315000000 FROM Animal WHERE AnimalID > 100"),
              "1");
}

TEST(SampleHerdGeneratorTest, TranslatedTemplatesFindTheirGroups) {
    vttest::TempFolder folder;
    const std::string translations = folder.Path("TranslationDB.langdb");
    vttest::WriteResourceFile(387, "DB", translations);
    CTranslationMap map;
    ASSERT_TRUE(map.Open(translations, nullptr));
    // The map is a local object installed globally, so it has to be taken out again before this
    // function returns.
    SetTranslationMap(&map);
    for (const auto& [templateId, language] :
         {std::pair{390, kSpanish}, std::pair{396, kPortuguese}, std::pair{391, kSpanish}}) {
        SCOPED_TRACE(templateId);
        SetInterfaceLanguage(language);
        // Emptied after the language is switched and before the generator runs, so no entry from
        // the previous language is left for this herd.
        map.RemoveAll();
        const std::string path =
            vttest::MakeHerdFile(folder, std::to_string(templateId) + ".hrdx", {}, templateId);
        std::string error;
        // EXPECT and not ASSERT: a failing template does not leave the function, so the other
        // templates still run and the language and map are restored at the end.
        EXPECT_TRUE(Generate(path, 5, &error)) << error;
        EXPECT_EQ(SampleCounts(path), "200,36,3,2,2,4,0,207");
        // The same group IDs as in the English cow herd, although the group names in these
        // templates are in another language.
        EXPECT_EQ(ReadValue(path,
                            "SELECT group_concat(DISTINCT GroupID) FROM (SELECT GroupID FROM GroupMembership "
                            "WHERE ObjectID <= 200 OR ObjectID >= 5000001 ORDER BY GroupID)"),
                  "0,45,62,73,74");
    }
    SetInterfaceLanguage(kEnglish);
    SetTranslationMap(nullptr);
}

// Each case breaks one step of the run with SQL applied to the file beforehand, then expects the
// matching error text and an empty herd. The steps lie at different points, so rows already
// written have to be taken back.
TEST(SampleHerdGeneratorTest, AFailureAnywhereLeavesTheHerdAsItWas) {
    struct Case {
        const char* sabotage;
        const char* error;
    };
    const Case cases[] = {
        {"CREATE TRIGGER t BEFORE INSERT ON Growth BEGIN SELECT RAISE(ABORT, 'injected'); END",
         "Unable to add growth record."},
        {"CREATE TRIGGER t BEFORE INSERT ON Semen BEGIN SELECT RAISE(ABORT, 'injected'); END",
         "Unable to add semen inventories: injected"},
        {"CREATE TRIGGER t BEFORE INSERT ON Customer BEGIN SELECT RAISE(ABORT, 'injected'); END",
         "Unable to add customers: injected"},
        {"CREATE TRIGGER t BEFORE INSERT ON Lactation BEGIN SELECT RAISE(ABORT, 'injected'); END",
         "Unable to add lactation record."},
        {"CREATE TRIGGER t BEFORE INSERT ON EventArg BEGIN SELECT RAISE(ABORT, 'injected'); END",
         "Unable to add event record."},
        {"CREATE TRIGGER t BEFORE INSERT ON PeriodicCharge BEGIN SELECT RAISE(ABORT, 'injected'); END",
         "Unable to add billing profiles."},
        // A template without the main barn: the adults' memberships break the group's foreign key.
        {"UPDATE [Group] SET GroupName = 'Old Barn' WHERE GroupID = 0", "Unable to add animal record."},
        {"DROP TABLE Invoice", "Unable to delete old data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sabotage);
        // A new folder for each case, so that one trigger cannot affect the next.
        vttest::TempFolder folder;
        const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", c.sabotage);
        std::string error;
        EXPECT_FALSE(Generate(path, 1, &error));
        EXPECT_EQ(error, c.error);
        // A sum of counts is zero only if each count is zero. Invoice is not among them, since one
        // case drops that table and the query would fail.
        EXPECT_EQ(ReadValue(path,
                            "SELECT (SELECT COUNT(*) FROM Animal) + (SELECT COUNT(*) FROM Event) + "
                            "(SELECT COUNT(*) FROM Test) + (SELECT COUNT(*) FROM Semen) + (SELECT COUNT(*) "
                            "FROM Customer) + (SELECT COUNT(*) FROM BillingProfile) + (SELECT COUNT(*) FROM "
                            "GroupMembership WHERE ObjectID BETWEEN 1 AND 9000002)"),
                  "0");
    }

    // A failed second run keeps the first sample whole.
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx");
    ASSERT_TRUE(Generate(path, 1));
    const std::string before = EventSummary(path);
    // The file already exists, so this adds the trigger to a herd that holds the first sample.
    vttest::MakeDatabaseFile(path,
                             "CREATE TRIGGER t BEFORE INSERT ON Growth BEGIN SELECT RAISE(ABORT, 'x'); END");
    // Another seed than the first run: events left from this attempt would show up as a difference
    // in the comparison below.
    EXPECT_FALSE(Generate(path, 2));
    EXPECT_EQ(EventSummary(path), before);
    EXPECT_EQ(SampleCounts(path), "200,36,3,2,2,4,0,207");
}

TEST(SampleHerdGeneratorTest, SampleHerdFileAppearsOnlyWhenComplete) {
    vttest::TempFolder folder;
    const std::string path = folder.Path("Sample Herd.hrdx");
    std::string error;
    ASSERT_TRUE(CreateSampleHerdFile(path, 1, 4u, error)) << error;
    EXPECT_EQ(SampleCounts(path), "200,36,3,2,2,4,0,207");
    // The folder holds nothing but the finished file, so no working file or journal stays behind.
    EXPECT_EQ(vttest::FolderListing(folder.Path("")), "Sample Herd.hrdx");

    // The folder "missing" does not exist, so the file cannot be created there. The call must
    // report an error and leave neither file nor remains.
    const std::string nowhere = folder.Path("missing/Sample Herd.hrdx");
    EXPECT_FALSE(CreateSampleHerdFile(nowhere, 1, 4u, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_EQ(vttest::FolderListing(folder.Path("")), "Sample Herd.hrdx");
}
