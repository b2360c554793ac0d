// Reproduction and lactation status of the animals of the breeding herd.
#include "BreedingHerd.h"

#include "model/HerdSettings.h"

#include <gtest/gtest.h>

using platform::DateTime;

namespace {

// The herd and the helpers come from BreedingHerdTest. Each row of ExpectValues names an as-of
// date, the status that goes with it and the property texts expected on that date. A property
// without a value shows a marker that depends on its type: "xxx" for whole numbers, "yyy" for
// decimals and "zzz" for dates.
class ReproStatus : public vttest::BreedingHerdTest {};

} // namespace

// Bella was bred on Apr 1 and again on Apr 22, 2023, 21 days apart. The due date is 280 days after
// the second breeding, Jan 27, 2024, and is given even while she is only bred. Days count from the
// day after the breeding: May 1 is day 9 and Jun 15 is day 54. Two breedings for one conception
// make 2.00. Both animals have a lactation number without any calving here, Rosa 2 and Bella 0,
// while days in milk and fresh date stay empty.
TEST_F(ReproStatus, AnimalsThatNeverCalved) {
    using namespace vttest;
    // Bought in after two lactations elsewhere, nothing recorded here.
    ExpectValues(kRosa, {{DateTime(2022, 6, 1),
                          0,
                          {{"Fresh Date", "zzz"},
                           {"DIM", "xxx"},
                           {"Lactation", "2"},
                           {"Calving Rate", "yyy"},
                           {"Times Bred", "0"},
                           {"Repro Status", "None"},
                           {"Lactation Status", "None"},
                           {"Eligible for Breeding", "No"},
                           {"Avg Breedings/Conception", "yyy"},
                           {"Number of Abortions", "0"},
                           {"Age at First Calving", "xxx"},
                           {"BST Status", "Not Treated"}}}});
    // A heifer: the conception follows a confirmation after the as-of date; breedings per
    // conception count only once she is confirmed.
    ExpectValues(kBella, {{DateTime(2023, 5, 1),
                           kStatusBred,
                           {{"Conception Date", "Apr 22, 2023"},
                            {"Due Date", "Jan 27, 2024"},
                            {"Avg Breedings/Conception", "yyy"},
                            {"DIM at First Breeding", "xxx"},
                            {"Times Bred", "2"},
                            {"Days Since Last Breeding", "9"},
                            {"Last 3 Breeding Dates", "Apr 22, 2023,Apr 1, 2023"},
                            {"Days Between Last 2 Heats", "21"},
                            {"Fresh Date", "zzz"},
                            {"DIM", "xxx"},
                            {"Lactation", "0"},
                            {"Calving Rate", "yyy"},
                            {"Eligible for Breeding", "No"}}},
                          {DateTime(2023, 6, 15),
                           kStatusConfirmedPG,
                           {{"Avg Breedings/Conception", "2.00"},
                            {"Days Pregnant", "54"},
                            {"Age at First Breeding", "14"},
                            {"Age at First Calving", "xxx"}}}});
}

TEST_F(ReproStatus, ADryCowPastHerDueDate) {
    using namespace vttest;
    // Only the projected status and the days to calving change from date to date. The other five
    // values must hold on all of them: she stays dry, so days in milk and fresh date are empty,
    // while the internal calving date still gives her last calving.
    const auto dry = [](const char* asOfProjected, const char* daysToCalving) {
        return std::vector<std::pair<const char*, const char*>>{
            {"Lactation Status", "Dry"},
            {"Lactation Status (projected)", asOfProjected},
            {"Due Date", "Jan 6, 2023"},
            {"Days to Next Calving", daysToCalving},
            {"DIM", "xxx"},
            {"Fresh Date", "zzz"},
            {"Calving Date Internal", "Jan 10, 2022"}};
    };
    // From the due date on, the projection takes her as calved and in milk. Nov 6 is 304 days
    // after Jan 6 and still fresh; Nov 7 is day 305, the end of a normal lactation, and she is
    // projected dry again. The days to calving stop at 0 and do not turn negative when the due
    // date has passed.
    ExpectValues(kClover, {
                              {DateTime(2023, 1, 5), kDryPregnant, dry("Dry", "1")},
                              {DateTime(2023, 1, 6), kDryPregnant, dry("Fresh", "0")},
                              {DateTime(2023, 1, 20), kDryPregnant, dry("Fresh", "0")},
                              {DateTime(2023, 11, 6), kDryPregnant, dry("Fresh", "0")},
                              {DateTime(2023, 11, 7), kDryPregnant, dry("Dry", "0")},
                          });
}

TEST_F(ReproStatus, ANormalLactationAndGestationFromTheHerdSettings) {
    using namespace vttest;
    // Both settings are changed before a value is asked for. With 283 days instead of 280,
    // Clover's due date moves by three days, from Jan 6 to Jan 9, 2023.
    doc->settings.GestationDuration = 283;
    // The projected lactation now ends on day 200. For Clover it is counted from the due date: Jul
    // 27 is day 199 and Jul 28 is day 200.
    doc->settings.NormalLactationDuration = 200;
    ExpectValues(kClover, {{DateTime(2023, 7, 27),
                            kDryPregnant,
                            {{"Due Date", "Jan 9, 2023"}, {"Lactation Status (projected)", "Fresh"}}},
                           {DateTime(2023, 7, 28), kDryPregnant, {{"Lactation Status (projected)", "Dry"}}}});
    // Daisy is in milk, so her 200 days run from the real calving of Apr 26, 2021, and not from a
    // due date: Nov 11 is day 199, Nov 12 day 200.
    ExpectValues(kDaisy,
                 {{DateTime(2021, 11, 11), kFreshPregnant, {{"Lactation Status (projected)", "Fresh"}}},
                  {DateTime(2021, 11, 12), kFreshPregnant, {{"Lactation Status (projected)", "Dry"}}}});
}

// Days in milk are empty, but the fresh date, the lactation status and the lactation number remain
// as her events left them. Counting back from the calving of Feb 1, 2022, 365 days lead to Feb 1,
// 2021, and 62 dry days to Dec 1, 2021. The same values are expected on both dates, so none of
// them grows with time.
TEST_F(ReproStatus, AnAnimalThatLeftTheHerd) {
    using namespace vttest;
    // Calved once without a breeding on record: the rate passes 100.
    for (const DateTime& asOf : {DateTime(2022, 6, 1), DateTime(2022, 9, 1)})
        ExpectValues(kDot, {{asOf,
                             kFreshOpen,
                             {{"DIM", "xxx"},
                              {"Fresh Date", "Feb 1, 2022"},
                              {"Lactation", "2"},
                              {"Lactation Status", "Fresh"},
                              {"Calving Rate", "200.0"},
                              {"Days Between Last 2 Calvings", "365"},
                              {"Days Dry Last Lactation", "62"}}}});
}

TEST_F(ReproStatus, AMale) {
    using namespace vttest;
    // The lactation number is the marker "xxx" and not 0, which is what a heifer such as Bella
    // shows. Times Bred remains a plain count of 0.
    ExpectValues(kDuke, {{DateTime(2022, 6, 1),
                          0,
                          {{"Lactation", "xxx"},
                           {"Calving Rate", "yyy"},
                           {"Times Bred", "0"},
                           {"Fresh Date", "zzz"},
                           {"DIM", "xxx"},
                           {"Eligible for Breeding", "No"}}}});
}

TEST_F(ReproStatus, AnEmbryoTransferRecipient) {
    using namespace vttest;
    // The transfer of Apr 1, 2022 sets conception and due date at once, but the days pregnant stay
    // empty until she is confirmed. The breeding of Mar 10 came before the transfer: it remains in
    // the list of breeding dates, yet it is no longer the current breeding. On May 20 she is 49
    // days from the transfer and 224 days from Dec 30.
    ExpectValues(kEve, {{DateTime(2022, 4, 10),
                         kStatusFresh | kStatusETRecip,
                         {{"Repro Status", "ET Recip"},
                          {"Embryo Transfer Date", "Apr 1, 2022"},
                          {"Breeding Date", "zzz"},
                          {"Last 3 Breeding Dates", "Mar 10, 2022"},
                          {"Days Since Last ET", "9"},
                          {"Days Since Last Breeding", "xxx"},
                          {"Days Pregnant", "xxx"},
                          {"Conception Date", "Apr 1, 2022"},
                          {"Due Date", "Dec 30, 2022"}}},
                        {DateTime(2022, 5, 20),
                         kFreshPregnant,
                         {{"Due Date", "Dec 30, 2022"},
                          {"Days to Next Calving", "224"},
                          {"Days Since Last ET", "49"},
                          {"Days Pregnant", "49"},
                          {"Times Bred", "1"},
                          {"Eligible for Breeding", "No"}}}});
    // A week earlier than the due date of a cow bred the same day.
    SeedStatus(kClover, DateTime(2022, 5, 20), kFreshPregnant);
    // Both pregnancies start on Apr 1, 2022. A breeding runs 280 days, to Jan 6, 2023; a transfer
    // runs 273 days, to Dec 30, 2022.
    EXPECT_EQ(Value(kClover, "Due Date", DateTime(2022, 5, 20)), "Jan 6, 2023");
}

// The waiting period is over on day 45 itself: Jun 9 is day 44 after Daisy's calving, Jun 10 is
// day 45. Estrus cycles are whole periods of 21 days past it, so 65 days give 0, 66 give 1 and 90
// give 2. An animal that may not be bred shows no cycle count at all. Gina's days in milk run on
// through the abortion, as 141 on May 30 is still counted from a calving on Jan 10.
TEST_F(ReproStatus, BreedingEligibility) {
    using namespace vttest;
    // Fresh from the calving of Apr 26, 2021, with the waiting period of 45 days.
    ExpectValues(kDaisy,
                 {
                     {DateTime(2021, 6, 9),
                      kFreshOpen,
                      {{"Eligible for Breeding", "No"}, {"Num Estrus Cycles Past VWP", "xxx"}}},
                     {DateTime(2021, 6, 10),
                      kFreshOpen,
                      {{"Eligible for Breeding", "Yes"}, {"Num Estrus Cycles Past VWP", "0"}}},
                     {DateTime(2021, 6, 20), kFreshOpen, {{"Num Estrus Cycles Past VWP", "0"}}}, // 55 days
                     {DateTime(2021, 6, 30),
                      kFreshBred,
                      {{"Eligible for Breeding", "No"}, {"Num Estrus Cycles Past VWP", "xxx"}}},
                 });
    // 65 and 66 days after the calving.
    ExpectValues(kIris, {{DateTime(2022, 3, 16),
                          kFreshOpen,
                          {{"Eligible for Breeding", "Yes"}, {"Num Estrus Cycles Past VWP", "0"}}},
                         {DateTime(2022, 3, 17), kFreshOpen, {{"Num Estrus Cycles Past VWP", "1"}}}});
    // Bred, then found not pregnant: eligible again (90 days after calving: 2 cycles); a later
    // confirmation still makes the breeding the conception.
    ExpectValues(kFern, {{DateTime(2022, 4, 10),
                          kFreshOpen,
                          {{"Eligible for Breeding", "Yes"},
                           {"Num Estrus Cycles Past VWP", "2"},
                           {"Breeding Date", "zzz"},
                           {"Embryo Transfer Date", "zzz"},
                           {"Last 3 Breeding Dates", ""},
                           {"Conception Date", "Mar 1, 2022"},
                           {"Days Since Last Negative PG", "9"}}}});
    // An open abortion starts the waiting period again; she stays in milk.
    ExpectValues(kGina, {{DateTime(2022, 4, 20), kFreshPregnant, {{"Eligible for Breeding", "No"}}},
                         {DateTime(2022, 5, 30),
                          kFreshOpen,
                          {{"Eligible for Breeding", "No"},
                           {"Num Estrus Cycles Past VWP", "xxx"},
                           {"DIM", "141"},
                           {"Number of Abortions", "1"},
                           {"Breeding Date", "zzz"},
                           {"Heat Date", "zzz"}}},
                         {DateTime(2022, 6, 15),
                          kFreshOpen,
                          {{"Eligible for Breeding", "Yes"}, {"Num Estrus Cycles Past VWP", "0"}}}});
    // Another waiting period from the herd settings.
    doc->settings.VoluntaryWaitingPeriod = 60;
    // Iris calved on Jan 10, 2022, so Mar 10 is day 59 and Mar 11 is day 60, the first day on
    // which she may be bred.
    ExpectValues(kIris, {{DateTime(2022, 3, 10), kFreshOpen, {{"Eligible for Breeding", "No"}}},
                         {DateTime(2022, 3, 11), kFreshOpen, {{"Eligible for Breeding", "Yes"}}}});
}

TEST_F(ReproStatus, BSTTreatment) {
    using namespace vttest;
    const DateTime asOf(2022, 3, 8);
    // Treatments are 14 days apart, so one on Mar 1 is followed by one on Mar 15. The final one is
    // 14 days before the planned dry-off: Mar 4 for Mar 18, May 18 for Jun 1. Jill has no next
    // date because Mar 15 would come after her final one. Without a planned dry-off there is no
    // final date.
    struct Case {
        int animal;
        const char* status;
        const char* last;
        const char* next;
        const char* final;
    } cases[] = {
        {kIris, "Treated", "Mar 1, 2022", "Mar 15, 2022", "zzz"},         // no dry-off planned
        {kJill, "Treated", "Mar 1, 2022", "zzz", "Mar 4, 2022"},          // dry-off planned on Mar 18
        {kMia, "Treated", "Mar 1, 2022", "Mar 15, 2022", "May 18, 2022"}, // dry-off planned on Jun 1
        {kKate, "No BST", "zzz", "zzz", "zzz"},
        {kNora, "Not Treated", "zzz", "zzz", "zzz"}, // treated in the last lactation only
        {kDaisy, "Not Treated", "zzz", "zzz", "zzz"},
    };
    for (const Case& c : cases) {
        // A failure then names the animal, which the four comparisons alone would not show.
        SCOPED_TRACE(Animal(c.animal)->GetPropertyValue("Barn Name", asOf));
        EXPECT_EQ(Value(c.animal, "BST Status", asOf), c.status);
        EXPECT_EQ(Value(c.animal, "Last BST Treatment Date", asOf), c.last);
        EXPECT_EQ(Value(c.animal, "Next BST Treatment Date", asOf), c.next);
        EXPECT_EQ(Value(c.animal, "Final BST Treatment Date", asOf), c.final);
    }
}

TEST_F(ReproStatus, StatusChoices) {
    using namespace vttest;
    // The status is a set of bits, of which one part gives the reproduction text and the other the
    // lactation text. A part with no bit set reads "None", as the lactation of a bare recipient
    // does.
    struct Case {
        unsigned status;
        const char* repro;
        const char* lactation;
    } cases[] = {
        {0, "None", "None"},
        {kFreshBred, "Bred", "Fresh"},
        {kDryPregnant, "Confirmed PG", "Dry"},
        {kFreshOpen, "Open", "Fresh"},
        {kStatusETRecip, "ET Recip", "None"},
    };
    DateTime asOf(2022, 1, 1);
    for (const Case& c : cases) {
        asOf = asOf.AddDays(1); // a new date each time, so nothing is kept
        // Rosa has no events, so a status can only come from what is seeded for the date.
        SeedStatus(kRosa, asOf, c.status);
        EXPECT_EQ(Value(kRosa, "Repro Status", asOf), c.repro) << c.status;
        EXPECT_EQ(Value(kRosa, "Lactation Status", asOf), c.lactation) << c.status;
    }
    // This date was not seeded, so the status is worked out from her own record. The property
    // shows the bits as a number.
    EXPECT_EQ(Value(kRosa, "Status", DateTime(2021, 1, 1)), "0"); // no events, nothing known
}
