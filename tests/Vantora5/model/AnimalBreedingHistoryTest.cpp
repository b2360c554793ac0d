// Breeding and calving history of the animals of the breeding herd, and the reproduction and
// lactation values of a whole cycle.
#include "BreedingHerd.h"

#include "database/VTDatabase.h"
#include "model/Formatting.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using platform::DateTime;
using vttest::ValueCase;

namespace {

// Checks the texts shown for an animal's breeding, heat, calving and dry-off values on a given
// date. Table tests hand ExpectValues rows of a date, a status and name/value pairs, while the
// others call Value for one animal, name and date. In these tables a date that does not apply
// reads "zzz", a number "xxx" and a sire name or list of dates an empty text. The last tests work
// on the open document's database: they count the SQL statements behind a value, or break the
// schema and look at the messages. Statement counts depend on what was read earlier in the same
// test, so the order of the calls there matters.
class BreedingHistory : public vttest::BreedingHerdTest {};

} // namespace

// Daisy through heifer breeding, calving, heat, breeding, negative check, breeding, confirmation,
// dry-off, the next calving and a breeding reminder.
TEST_F(BreedingHistory, AWholeCycle) {
    using namespace vttest;
    // Due Date is the breeding plus 280 days: Aug 2, 2021 gives May 9, 2022. DIM counts the
    // calving day as 1, so Apr 26 to Jun 10 is 46, and DIM at first heat, first breeding and
    // dry-off do the same (37, 58, 324). DIM at Last Conception and the 98 after the negative
    // check are plain differences, as is the lactation length of 323. A breeding also counts as a
    // heat: Jun 1, Jun 22 and Aug 2 give gaps of 21 and 41, average 31. Breedings per conception
    // is (1 + 2) / 2 = 1.50; two calvings from three breedings give 66.7.
    ExpectValues(kDaisy, {
                             {DateTime(2021, 4, 20),
                              kStatusConfirmedPG, // a heifer about to calve
                              {{"Age at First Calving", "25"},
                               {"Age at First Breeding", "16"},
                               {"Breeding Date", "Jul 20, 2020"},
                               {"Last 3 Breeding Dates", "Jul 20, 2020"},
                               {"Conception Date", "Jul 20, 2020"},
                               {"Due Date", "Apr 26, 2021"},
                               {"Days to Next Calving", "6"},
                               {"Times Bred", "1"},
                               {"Days Pregnant", "274"},
                               {"Days Since Last Breeding", "274"},
                               {"Avg Breedings/Conception", "1.00"},
                               {"Heat Date", "Jul 20, 2020"},
                               {"Fresh Date", "zzz"},
                               {"Calving Date Internal", "zzz"},
                               {"DIM", "xxx"},
                               {"Lactation", "0"},
                               {"Calving Rate", "yyy"},
                               {"Repro Status", "Confirmed PG"},
                               {"Lactation Status", "None"},
                               {"Lactation Status (projected)", "Dry"},
                               {"Eligible for Breeding", "No"},
                               {"Num Estrus Cycles Past VWP", "xxx"},
                               {"DIM at First Breeding", "xxx"},
                               {"DIM at Last Conception", "xxx"},
                               {"Last Bred To", "Atlas"},
                               {"Last Bred To ID", "5000001"},
                               {"Last Breeding Sire NAAB", "7HO1234"},
                               {"Last Breeding Sire ID", "HO840001"}}},
                             {DateTime(2021, 6, 10),
                              kFreshOpen, // fresh, one heat seen, not bred yet
                              {{"Fresh Date", "Apr 26, 2021"},
                               {"Calving Date Internal", "Apr 26, 2021"},
                               {"DIM", "46"},
                               {"Lactation", "1"},
                               {"Repro Status", "Open"},
                               {"Lactation Status", "Fresh"},
                               {"Lactation Status (projected)", "Fresh"},
                               {"Breeding Date", "zzz"},
                               {"Last 3 Breeding Dates", ""},
                               {"Conception Date", "zzz"},
                               {"Due Date", "zzz"},
                               {"Days to Next Calving", "xxx"},
                               {"Times Bred", "0"},
                               {"Days Since Last Breeding", "xxx"},
                               {"Eligible for Breeding", "Yes"},
                               {"Num Estrus Cycles Past VWP", "0"},
                               {"Heat Date", "Jun 1, 2021"},
                               {"Days Between Last 2 Heats", "xxx"},
                               {"DIM at First Heat", "37"},
                               {"DIM at First Breeding", "xxx"},
                               {"Avg Breedings/Conception", "1.00"},
                               {"Calving Rate", "100.0"},
                               {"Days Dry Last Lactation", "xxx"},
                               {"Days Between Last 2 Calvings", "xxx"},
                               {"Avg Days Between Calvings", "xxx"}}},
                             {DateTime(2021, 7, 1),
                              kFreshBred, // bred
                              {{"Breeding Date", "Jun 22, 2021"},
                               {"Last 3 Breeding Dates", "Jun 22, 2021"},
                               {"Times Bred", "1"},
                               {"Days Since Last Breeding", "9"},
                               {"Days Pregnant", "xxx"},
                               {"Conception Date", "zzz"}, // the next event of the service is another service
                               {"Due Date", "zzz"},
                               {"Eligible for Breeding", "No"},
                               {"Num Estrus Cycles Past VWP", "xxx"},
                               {"DIM at First Breeding", "58"},
                               {"DIM at First Heat", "37"},
                               {"Heat Date", "Jun 22, 2021"},
                               {"Days Between Last 2 Heats", "21"},
                               {"Avg Days Between Heats", "21"},
                               {"Last Bred To", "Atlas"},
                               {"Last Breeding Sire NAAB", "7HO1234"}}},
                             {DateTime(2021, 7, 30),
                              kFreshOpen, // found not pregnant
                              {{"Breeding Date", "zzz"},
                               {"Embryo Transfer Date", "zzz"},
                               {"Last 3 Breeding Dates", ""},
                               {"Times Bred", "1"},
                               {"Days Since Last Negative PG", "5"},
                               {"Days from Neg PG to Breeding", "xxx"},
                               {"Days Since Last Breeding", "xxx"},
                               {"Eligible for Breeding", "Yes"},
                               {"Num Estrus Cycles Past VWP", "2"},
                               {"Heat Date", "Jun 22, 2021"}}},
                             {DateTime(2021, 9, 20),
                              kFreshPregnant, // bred again and confirmed
                              {{"Breeding Date", "Aug 2, 2021"},
                               {"Last 3 Breeding Dates", "Aug 2, 2021"},
                               {"Conception Date", "Aug 2, 2021"},
                               {"Due Date", "May 9, 2022"},
                               {"Days to Next Calving", "231"},
                               {"Times Bred", "2"},
                               {"Days Pregnant", "49"},
                               {"Days Since Last Breeding", "49"},
                               {"Days Since Last Negative PG", "57"},
                               {"Days from Neg PG to Breeding", "8"},
                               {"DIM at First Breeding Post Neg PG", "98"},
                               {"DIM at Last Conception", "98"},
                               {"Eligible for Breeding", "No"},
                               {"Avg Breedings/Conception", "1.50"},
                               {"Calving Rate", "100.0"},
                               {"Heat Date", "Aug 2, 2021"},
                               {"Days Between Last 2 Heats", "41"},
                               {"Avg Days Between Heats", "31"},
                               {"Last Bred To", "HO999"},
                               {"Last Bred To ID", "xxx"},
                               {"Last Breeding Sire NAAB", ""}}},
                             {DateTime(2022, 4, 1),
                              kDryPregnant, // dry
                              {{"Dry Date", "Mar 15, 2022"},
                               {"Fresh Date", "zzz"},
                               {"Calving Date Internal", "Apr 26, 2021"},
                               {"DIM", "xxx"},
                               {"Lactation", "1"},
                               {"Lactation Status", "Dry"},
                               {"Lactation Status (projected)", "Dry"},
                               {"Repro Status", "Confirmed PG"},
                               {"Breeding Date", "Aug 2, 2021"},
                               {"Due Date", "May 9, 2022"},
                               {"Days to Next Calving", "38"},
                               {"Days Pregnant", "242"},
                               {"DIM at Last Dry Off", "324"},
                               {"Last Lactation Duracion", "323"},
                               {"Days Dry Last Lactation", "xxx"},
                               {"Eligible for Breeding", "No"}}},
                             {DateTime(2022, 6, 1),
                              kFreshOpen, // the second lactation
                              {{"Lactation", "2"},
                               {"DIM", "24"},
                               {"Fresh Date", "May 9, 2022"},
                               {"Dry Date", "zzz"},
                               {"Days Dry", "xxx"},
                               {"Days Dry Last Lactation", "55"},
                               {"Days Between Last 2 Calvings", "378"},
                               {"Avg Days Between Calvings", "378"},
                               {"Avg Breedings/Conception", "1.50"},
                               {"Number of Abortions", "0"},
                               {"Calving Rate", "66.7"},
                               {"Times Bred", "0"},
                               {"Breeding Date", "zzz"},
                               {"Conception Date", "zzz"},
                               {"DIM at Last Conception", "xxx"},
                               {"DIM at Last Dry Off", "324"},
                               {"Last Lactation Duracion", "323"},
                               {"Due Date", "zzz"},
                               {"Eligible for Breeding", "No"},
                               {"Lactation Status (projected)", "Fresh"},
                               {"Heat Date", "zzz"},
                               {"Age at First Calving", "25"},
                               {"Last Bred To", "HO999"}}},
                             {DateTime(2022, 7, 1),
                              kFreshOpen, // a breeding reminder has come and gone
                              {{"Times Bred", "0"},
                               {"Breeding Date", "zzz"},
                               {"Heat Date", "zzz"},
                               {"DIM at First Breeding", "xxx"},
                               {"Eligible for Breeding", "Yes"},
                               {"Num Estrus Cycles Past VWP", "0"},
                               {"Calving Rate", "66.7"},
                               {"Last Breeding Sire NAAB", ""}}},
                         });
}

// A new-lactation abortion starts a lactation for the fresh date and the dry periods, but the age
// at first calving and the days in milk at conception count from a calving.
TEST_F(BreedingHistory, NewLactationAbortions) {
    using namespace vttest;
    // Fresh on Jul 1 makes Jul 20 day 20. The 61 dry days before Jul 1 put the dry-off on May 1,
    // 2022, and a length of 273 puts the start of that lactation on Aug 1, 2021; with the first
    // day counted, the dry-off falls on day 274. Days Between Last 2 Calvings stays "xxx" even at
    // lactation 3, because a lactation begun by an abortion is no calving. Calving Date Internal
    // does follow the abortion, despite its name.
    ExpectValues(kHana, {{DateTime(2022, 7, 20),
                          kFreshOpen,
                          {{"Fresh Date", "Jul 1, 2022"},
                           {"Calving Date Internal", "Jul 1, 2022"},
                           {"DIM", "20"},
                           {"Lactation", "3"},
                           {"Days Dry Last Lactation", "61"},
                           {"DIM at Last Dry Off", "274"},
                           {"Last Lactation Duracion", "273"},
                           {"Age at First Calving", "31"},
                           {"Age at First Breeding", "15"},
                           {"DIM at Last Conception", "61"},
                           {"Number of Abortions", "2"},
                           {"Avg Breedings/Conception", "1.00"},
                           {"Days Between Last 2 Calvings", "xxx"},
                           {"Calving Rate", "100.0"}}}});
}

// The name and the ID are resolved separately: the name is given as the breeding recorded it, and
// the ID is a number only when that sire can be matched to a known one. A breeding with an
// unmatched sire therefore shows a name beside "xxx", while an animal with no breeding to report
// shows an empty name beside "xxx".
TEST_F(BreedingHistory, LastBredTo) {
    using namespace vttest;
    // The rows for kLola walk one animal forward in time, so each later date must pick up the
    // newer breeding. On Mar 10 the ID is 5000001, and on Apr 10 it must drop back to "xxx"
    // together with the new name; an ID carried over from the older breeding would pair HO777 with
    // the wrong sire.
    struct Case {
        int animal;
        DateTime asOf;
        const char* bredTo;
        const char* bredToID;
    } cases[] = {
        {kJade, DateTime(2022, 3, 2), "duke", "6"},         // the herd's bull, in another letter case
        {kKiki, DateTime(2022, 3, 2), "HO555", "xxx"},      // a sire recorded by registration only
        {kLola, DateTime(2022, 1, 31), "", "xxx"},          // not bred yet
        {kLola, DateTime(2022, 2, 10), "Rex", "xxx"},       // a sire the herd does not know, as recorded
        {kLola, DateTime(2022, 3, 10), "Atlas", "5000001"}, // semen of the farm
        {kLola, DateTime(2022, 4, 10), "HO777", "xxx"},     // not the older breeding's known sire
        {kRosa, DateTime(2022, 4, 10), "", "xxx"},
    };
    for (const Case& c : cases) {
        // EXPECT keeps the loop going after a mismatch, so the animal and date are added to the
        // message to tell which row failed.
        EXPECT_EQ(Value(c.animal, "Last Bred To", c.asOf), c.bredTo)
            << c.animal << " " << c.asOf.ToIsoString();
        EXPECT_EQ(Value(c.animal, "Last Bred To ID", c.asOf), c.bredToID)
            << c.animal << " " << c.asOf.ToIsoString();
    }
}

// Days Dry runs to the current day, not to the date asked for, while that date still decides
// whether the animal counts as dry at all. The expectations hold only if the herd data places the
// dry-off of kOpal 60 days before the day of the run.
TEST_F(BreedingHistory, DaysDryCountToToday) {
    using namespace vttest;
    // Taken once, so that the dates asked for and the expected dry date below are all offsets from
    // the same day.
    const DateTime today = DateTime::Today();
    // Asked for 30 days ago, when the animal had been dry for 30 days, the answer is still 60: the
    // count from the dry-off to today.
    EXPECT_EQ(Value(kOpal, "Days Dry", today.AddDays(-30)), "60");
    EXPECT_EQ(Value(kOpal, "Dry Date", today.AddDays(-30)), FormatDisplayDate(today.AddDays(-60)));
    // One day before the dry-off there is no dry period yet, so the count to today must not
    // appear.
    EXPECT_EQ(Value(kOpal, "Days Dry", today.AddDays(-61)), "xxx");
}

// Values worked out from the events share one read of them. The test proves it by counting
// statements, so a new query added to one of these values makes it fail even when the value itself
// is right.
TEST_F(BreedingHistory, OneReadServesAFamily) {
    using namespace vttest;
    vttest::StatementLog log;
    // Attached before the first value is asked for, since the statement that reads the events runs
    // then and would be missed later.
    log.Attach(doc->GetDatabase()->GetHandle());
    const DateTime asOf(2022, 6, 1);
    // The status is supplied up front; the exact count of one below leaves no room for a statement
    // that looks it up.
    SeedStatus(kDaisy, asOf, kFreshOpen);

    EXPECT_EQ(Value(kDaisy, "breeding date", asOf), "zzz"); // any letter case
    // ASSERT rather than EXPECT, because the next line indexes the first text and must not run on
    // an empty log.
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_NE(log.texts[0].find("[Event]"), std::string::npos) << log.texts[0];
    // The rest of the family, and other event families: the events are read once.
    for (const char* name :
         {"Dry Date", "Days Dry", "Embryo Transfer Date", "Last 3 Breeding Dates", "Fresh Date", "Heat Date",
          "Conception Date", "DIM", "Lactation", "Times Bred", "Days Pregnant"})
        Value(kDaisy, name, asOf);
    // Still one in total, not one more: the loop discards the values and matters only for the
    // statements it might cause.
    EXPECT_EQ(log.texts.size(), 1u);

    EXPECT_EQ(Value(kDaisy, "Last Bred To", asOf), "HO999");
    // Last Bred To needs more than the events already read, so the log grows here. How many
    // statements it takes is left open; only the growth is checked, and the size is kept for the
    // comparison below.
    const size_t afterBredTo = log.texts.size();
    EXPECT_GT(afterBredTo, 1u);
    EXPECT_EQ(Value(kDaisy, "LAST BRED TO ID", asOf), "xxx");
    // The ID comes from the same lookup as the name, so asking for it second, in another letter
    // case, adds no statement.
    EXPECT_EQ(log.texts.size(), afterBredTo);
}

// A failed read gives an empty text, which differs from the "zzz" or "xxx" of a value that was
// read and found not to apply. The failure must not be remembered, or the values would stay empty
// after the table is back.
TEST_F(BreedingHistory, EventsThatCannotBeReadGiveNoValue) {
    using namespace vttest;
    vttest::MessageRecorder messages;
    // With legacy_alter_table on, SQLite does not rewrite the views and triggers that name Event
    // when the table is renamed. They go on naming a table that is gone, and fit again once the
    // name is restored.
    doc->GetDatabase()->ExecuteSQL("PRAGMA legacy_alter_table = ON; ALTER TABLE Event RENAME TO EventGone");
    const DateTime asOf(2022, 6, 1);
    for (const char* name : {"Fresh Date", "Breeding Date", "Age at First Calving", "Lactation", "DIM"})
        EXPECT_EQ(Value(kDaisy, name, asOf), "") << name;
    // Five names, five messages: a remembered failure would have reported once and then stayed
    // silent. The assertion also guards the index on the next line.
    ASSERT_EQ(messages.messages.size(), 5u); // nothing was kept: every read tried again
    // rfind with position 0 can match only at the start, so this tests for a prefix and leaves the
    // rest of the message, such as the database's own error text, free.
    EXPECT_EQ(messages.Texts()[0].rfind("Error loading events", 0), 0u) << messages.Texts()[0];

    doc->GetDatabase()->ExecuteSQL("ALTER TABLE EventGone RENAME TO Event");
    // Nothing is reset between the rename and this call, so the right date shows that the next
    // request reads the events afresh.
    EXPECT_EQ(Value(kDaisy, "Fresh Date", asOf), "May 9, 2022");
}

// Unlike the test above, the Event table stays in place and only the view that the sire lookup
// depends on is removed, so the error comes from the lookup's own step and carries its own
// message.
TEST_F(BreedingHistory, ADatabaseErrorInLastBredToIsReportedAndNotKept) {
    using namespace vttest;
    vttest::MessageRecorder messages;
    doc->GetDatabase()->ExecuteSQL("DROP VIEW EventArgQuery");
    const DateTime asOf(2022, 6, 1);
    // Empty, not "xxx": on this date the ID of kDaisy is "xxx" when the lookup works, so the two
    // outcomes can be told apart.
    EXPECT_EQ(Value(kDaisy, "Last Bred To ID", asOf), "");
    // The same request again must fail and report again. Had the first failure been kept, this
    // call would return the same empty text but add no message, which only the count below
    // reveals.
    EXPECT_EQ(Value(kDaisy, "Last Bred To ID", asOf), "");
    // Name and ID share a kept result after a success, so the name is asked for as well, to show
    // that a failed ID lookup leaves nothing behind for it either.
    EXPECT_EQ(Value(kDaisy, "Last Bred To", asOf), "");
    ASSERT_EQ(messages.messages.size(), 3u);
    EXPECT_EQ(messages.Texts()[0].rfind("Error computing last breeding information:\n", 0), 0u)
        << messages.Texts()[0];
}
