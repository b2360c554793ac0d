/*
 * Checks what is concluded about an animal from its events and property values: its status on a
 * date, whether a new event may be entered, and whether it meets the conditions of a check list.
 * Events are real rows: SetEvents rewrites them in the herd file and drops the loaded ones, so
 * that the next question reads them again. Property values are put straight into the animal's
 * cache by Seed, which lets a case fix an age or a breeding date without building the history
 * behind it. Cases run one after another on the same animals, so events, settings and cached
 * values have to be set anew for each of them.
 */
#include "database/Globals.h"
#include "model/Animal.h"
#include "model/DerivedAnimalProperty.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "reports/Query.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::DateTime;

// One row for the Event table. A reminder is stored with IsFutureEvent set to 1, whatever its
// date.
struct Ev {
    int type;
    DateTime date;
    bool reminder = false;
};

// The herd has two cows and a bull, all with a computer number and without events. The third
// animal, Clover, is used only by the check lists. The pointers belong to the document's object
// list and end with doc.
class AnimalJudgements : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO Animal (AnimalID, BarnName, ComputerNumber, Birthday, BreedID, Sex, DoNotBreed)
                VALUES (1, 'Daisy', 10, 20200101000000, 1, 'F', 0),
                       (2, 'Brutus', 20, 20200101000000, 1, 'M', 0),
                       (3, 'Clover', 30, 20200101000000, 1, 'F', 0);
        )sql");
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        doc->LoadAnimals();
        cow = doc->GetObjectList().FindByID<CAnimal>(1);
        bull = doc->GetObjectList().FindByID<CAnimal>(2);
    }
    // Replaces the animal's events.
    void SetEvents(CAnimal* animal, const std::vector<Ev>& events) {
        // Only the rows of this animal go, so the events of the other animals survive.
        doc->GetDatabase()->ExecuteSQL("DELETE FROM Event WHERE AnimalID = " +
                                       std::to_string(animal->GetID()));
        // Rows are written in the order given, so a case also decides which of two events on one
        // day gets the lower EventID.
        for (const Ev& e : events)
            doc->GetDatabase()->ExecuteSQL(
                "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) "
                "VALUES (" +
                std::to_string(++nextEventID) + ", " + std::to_string(animal->GetID()) + ", " +
                e.date.ToDBString() + ", " + (e.reminder ? "1" : "0") + ", " + std::to_string(e.type) + ")");
        // Events that were already loaded are not read a second time, so without this the animal
        // would still be judged by the previous set.
        animal->ResetEvents();
    }
    // Values other topics compute, as they would give them on the date.
    static void Seed(CAnimal* animal, const DateTime& date,
                     const std::map<std::string, std::string>& values) {
        // The date is set before the values go in, because they stand for that date; the check
        // that follows asks about the same one.
        animal->SetAsOfDate(date);
        for (const auto& [name, value] : values)
            animal->CachePropertyValue(name, value);
    }
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    CAnimal* cow = nullptr;
    CAnimal* bull = nullptr;
    // Counts on through all SetEvents calls of a test, starting with 1, so no EventID is given
    // twice.
    int nextEventID = 0;
};

DateTime D(int y, int m, int d) {
    return DateTime(y, m, d);
}

} // namespace

TEST_F(AnimalJudgements, StatusFromTheLatestEvents) {
    // Plain unsigned copies of the status bits, which keep the table short and can be joined with
    // |. The first four are about reproduction, the last two about lactation.
    const unsigned bred = kStatusBred, pg = kStatusConfirmedPG, open = kStatusOpen, et = kStatusETRecip,
                   fresh = kStatusFresh, dry = kStatusDry;
    // Each half of the status follows the latest event that bears on it. A calving opens both
    // halves, so it gives open and fresh, while a dry-off alone gives dry and nothing about
    // reproduction. A heat or a negative check after a breeding makes her open again. On a shared
    // day a calving wins over a dry-off and a pregnancy check over a breeding or a transfer, but a
    // check from an earlier day does not confirm a later breeding.
    struct Case {
        const char* what;
        // The order within a day does not decide: in one case the check is listed before the
        // breeding and so gets the lower EventID, and she is still confirmed pregnant.
        std::vector<Ev> events;
        // Events after this date do not count. A calving on January 10 is unknown on January 9,
        // and a check in May leaves her merely bred in April.
        DateTime asOf;
        // 0 means that nothing is known, which is also the answer when there are only reminders.
        unsigned status;
    } cases[] = {
        {"no events", {}, D(2024, 6, 1), 0},
        {"only reminders",
         {{kCalving, D(2024, 1, 1), true}, {kBreeding, D(2024, 2, 1), true}},
         D(2024, 6, 1),
         0},
        {"before every event", {{kCalving, D(2024, 1, 10)}}, D(2024, 1, 9), 0},
        {"calving then breeding",
         {{kCalving, D(2024, 1, 10)}, {kBreeding, D(2024, 3, 1)}},
         D(2024, 6, 1),
         bred | fresh},
        {"calving then dry off",
         {{kCalving, D(2024, 1, 10)}, {kDryOff, D(2024, 9, 1)}},
         D(2024, 10, 1),
         open | dry},
        {"calving and dry off on one day",
         {{kCalving, D(2024, 1, 10)}, {kDryOff, D(2024, 1, 10)}},
         D(2024, 2, 1),
         open | fresh},
        {"embryo transfer and pregnancy check on one day",
         {{kEmbryoTransfer, D(2024, 3, 1)}, {kConfirmedPregnant, D(2024, 3, 1)}},
         D(2024, 4, 1),
         pg},
        {"breeding and pregnancy check on one day",
         {{kConfirmedPregnant, D(2024, 3, 1)}, {kBreeding, D(2024, 3, 1)}},
         D(2024, 4, 1),
         pg},
        {"embryo transfer", {{kEmbryoTransfer, D(2024, 3, 1)}}, D(2024, 4, 1), et},
        {"breeding after an earlier check",
         {{kConfirmedPregnant, D(2024, 2, 1)}, {kBreeding, D(2024, 3, 1)}},
         D(2024, 4, 1),
         bred},
        {"heat after breeding", {{kBreeding, D(2024, 3, 1)}, {kHeat, D(2024, 3, 22)}}, D(2024, 4, 1), open},
        {"check after the as-of date",
         {{kBreeding, D(2024, 3, 1)}, {kConfirmedPregnant, D(2024, 5, 1)}},
         D(2024, 4, 1),
         bred},
        {"abortion with a new lactation",
         {{kBreeding, D(2023, 6, 1)}, {kAbortionNewLactation, D(2024, 1, 5)}},
         D(2024, 4, 1),
         open | fresh},
        {"negative check after breeding, dry",
         {{kCalving, D(2023, 1, 1)},
          {kDryOff, D(2023, 10, 1)},
          {kBreeding, D(2023, 11, 1)},
          {kNegativePregnancy, D(2023, 12, 10)}},
         D(2024, 1, 1),
         open | dry},
        {"a reminder is skipped",
         {{kCalving, D(2024, 1, 10)}, {kBreeding, D(2024, 3, 1), true}},
         D(2024, 6, 1),
         open | fresh},
        {"a dry off the first event", {{kDryOff, D(2024, 1, 10)}}, D(2024, 6, 1), dry},
        {"a user event changes nothing",
         {{kBreeding, D(2024, 3, 1)}, {3000008, D(2024, 3, 5)}},
         D(2024, 6, 1),
         bred},
    };
    for (const Case& c : cases) {
        SetEvents(cow, c.events);
        EXPECT_EQ(cow->GetStatus(c.asOf), c.status) << c.what;
    }
}

TEST_F(AnimalJudgements, EventEligibility) {
    // The rule about future dates compares with the real current day, so the dates are derived
    // from it and not fixed.
    const DateTime today = GetToday();
    // Yesterday is the usual event date, which keeps the rule about future dates out of the other
    // cases.
    const DateTime day = today.AddDays(-1);
    auto before = [&](int days) { return day.AddDays(-days); };
    // Property values are texts, so a breeding date has to be seeded in the form in which it is
    // displayed.
    auto breedingDate = [&](int days) { return FormatDisplayDate(before(days)); };
    // The length of a pregnancy is judged only when the document lists a property for the date of
    // the last breeding. Without this one the calvings at 200 and 351 days would be accepted.
    auto lastBreeding = std::make_unique<CDerivedAnimalProperty>();
    lastBreeding->Name = "Last Breeding Date";
    lastBreeding->Kind = kLastEventDate;
    lastBreeding->EventTypeID = kBreeding;
    lastBreeding->ValueType = kPropDate;
    doc->derived.AddSorted(std::move(lastBreeding));

    const std::vector<Ev> none;
    // The event lists give the statuses the rules look at. This one is open and in milk, the next
    // two are bred and confirmed pregnant in milk, and the recipient has never calved and so is
    // not in milk.
    const std::vector<Ev> openCow{{kCalving, before(300)}, {kHeat, before(30)}};
    const std::vector<Ev> bredCow{{kCalving, before(300)}, {kBreeding, before(30)}};
    const std::vector<Ev> pregnantCow{
        {kCalving, before(300)}, {kBreeding, before(60)}, {kConfirmedPregnant, before(20)}};
    const std::vector<Ev> recipient{{kEmbryoTransfer, before(60)}};
    // The calving lies 400 days back so that it comes before the breeding in each case, the
    // longest being 351 days.
    auto bredAgo = [&](int days) {
        return std::vector<Ev>{{kCalving, before(400)}, {kBreeding, before(days)}};
    };
    using Values = std::map<std::string, std::string>;
    // Old enough for breeding, so that the age rule does not answer in place of the rule under
    // test.
    const Values adult{{"Age", "40"}};
    // The limits are tried from both sides. A calving is refused at 200 and 351 days of pregnancy
    // and accepted at 210 and 350, an abortion with a new lactation needs 93 days, and a dry-off
    // needs 300 days in milk. When the breeding date or the days in milk are unknown, those rules
    // do not refuse. A missing age, however, counts as 0 months and is refused.
    struct Case {
        const char* what;
        // The culled case uses the bull for a breeding, which breaks two rules at once, to show
        // that the rule about the active herd answers first.
        CAnimal* animal;
        std::vector<Ev> events;
        Values values;
        int type;
        // Empty when the event is allowed; otherwise the exact reason for the refusal.
        std::string message;
        // A default date is not valid and stands for yesterday. The last cases set their own:
        // tomorrow is refused, but three quarters into today is not, since only the calendar day
        // counts.
        DateTime date = DateTime();
        // The youngest breeding age depends on the species: 9 months are accepted for species 1,
        // and 6 for species 2, where 5 are still refused.
        int species = 1;
    } cases[] = {
        {"culled, before any other rule",
         bull,
         openCow,
         {{"Culled", "Yes"}},
         kBreeding,
         "This animal is not in the active herd."},
        {"a male", bull, none, adult, kBreeding, "This event applies only to female animals."},
        {"a male's own event", bull, none, adult, 3000008, ""},
        {"heat when pregnant", cow, pregnantCow, adult, kHeat, "This animal is already confirmed pregnant."},
        {"heat when open", cow, openCow, adult, kHeat, ""},
        {"breeding when pregnant", cow, pregnantCow, adult, kBreeding,
         "This animal is already confirmed pregnant."},
        {"breeding when bred", cow, bredCow, adult, kBreeding, "This animal is already bred."},
        {"breeding a recipient", cow, recipient, adult, kBreeding,
         "This animal is already an embryo recipient."},
        {"breeding when not to be bred",
         cow,
         openCow,
         {{"Age", "40"}, {"Do Not Breed", "Yes"}},
         kBreeding,
         "This animal has been designated Do Not Breed."},
        {"breeding a young heifer",
         cow,
         none,
         {{"Age", "5"}},
         kBreeding,
         "This animal is only 5 month(s) old."},
        {"breeding without a birthday",
         cow,
         none,
         {{"Age", "xxx"}},
         kBreeding,
         "This animal is only 0 month(s) old."},
        {"breeding at 9 months", cow, none, {{"Age", "9"}}, kBreeding, ""},
        {"breeding a young goat",
         cow,
         none,
         {{"Age", "5"}},
         kBreeding,
         "This animal is only 5 month(s) old.",
         {},
         2},
        {"breeding a goat at 6 months", cow, none, {{"Age", "6"}}, kBreeding, "", {}, 2},
        {"abortion when open", cow, openCow, adult, kAbortionOpen, "This animal is not pregnant."},
        {"abortion when bred", cow, bredCow, adult, kAbortionOpen, ""},
        {"check when pregnant", cow, pregnantCow, adult, kConfirmedPregnant,
         "This animal is already confirmed pregnant."},
        {"check without events", cow, none, adult, kConfirmedPregnant, "This animal has not been bred."},
        {"check when open", cow, openCow, adult, kConfirmedPregnant, ""},
        {"negative check when pregnant", cow, pregnantCow, adult, kNegativePregnancy,
         "This animal has already been confirmed pregnant."},
        {"negative check without events", cow, none, adult, kNegativePregnancy,
         "This animal has not been bred."},
        {"calving when open", cow, openCow, adult, kCalving, "This animal has not been bred."},
        {"calving of a recipient", cow, recipient, adult, kCalving, ""},
        {"calving at 200 days",
         cow,
         bredAgo(200),
         {{"Last Breeding Date", breedingDate(200)}},
         kCalving,
         "This animal has been pregnant for only 200 days."},
        {"calving at 210 days", cow, bredAgo(210), {{"Last Breeding Date", breedingDate(210)}}, kCalving, ""},
        {"calving at 350 days", cow, bredAgo(350), {{"Last Breeding Date", breedingDate(350)}}, kCalving, ""},
        {"calving at 351 days",
         cow,
         bredAgo(351),
         {{"Last Breeding Date", breedingDate(351)}},
         kCalving,
         "This animal has been pregnant for 351 days."},
        {"calving without a breeding date", cow, bredAgo(100), {{"Last Breeding Date", "zzz"}}, kCalving, ""},
        {"dry off when dry",
         cow,
         {{kCalving, before(400)}, {kDryOff, before(60)}},
         adult,
         kDryOff,
         "This animal is not in milk."},
        {"dry off when not pregnant", cow, bredCow, adult, kDryOff,
         "This animal is not yet confirmed pregnant."},
        {"dry off at 299 days in milk",
         cow,
         pregnantCow,
         {{"DIM", "299"}},
         kDryOff,
         "This animal has been in milk for only 299 days."},
        {"dry off at 300 days in milk", cow, pregnantCow, {{"DIM", "300"}}, kDryOff, ""},
        {"dry off without days in milk", cow, pregnantCow, {{"DIM", "xxx"}}, kDryOff, ""},
        {"milking event when dry", cow, none, adult, 3000009, "This animal is not in milk."},
        {"abortion of a new lactation when open", cow, openCow, adult, kAbortionNewLactation,
         "This animal has not been bred."},
        {"abortion of a new lactation at 92 days",
         cow,
         bredAgo(92),
         {{"Last Breeding Date", breedingDate(92)}},
         kAbortionNewLactation,
         "This animal has been pregnant for only 92 days."},
        {"abortion of a new lactation at 93 days",
         cow,
         bredAgo(93),
         {{"Last Breeding Date", breedingDate(93)}},
         kAbortionNewLactation,
         ""},
        {"BST when dry", cow, none, adult, kBSTInjection, "This animal is not in milk.", today},
        {"BST when not to be treated",
         cow,
         bredCow,
         {{"BST Status", "No BST"}},
         kBSTInjection,
         "This animal is NOT to be treated with BST.",
         today},
        {"BST when treated", cow, bredCow, {{"BST Status", "Treated"}}, kBSTInjection, "", today},
        {"heat tomorrow", cow, openCow, adult, kHeat, "The event date is in the future.", today.AddDays(1)},
        {"heat later today", cow, openCow, adult, kHeat, "", today.AddDays(0.75)},
        {"a user event", cow, none, adult, 3000008, ""},
    };
    for (const Case& c : cases) {
        const DateTime date = c.date.IsValid() ? c.date : day;
        // Set for each case, or the species of a goat case would carry over to the next one.
        doc->settings.SpeciesID = c.species;
        SetEvents(c.animal, c.events);
        // The record itself says whether she may be bred, since the identity family reads it.
        const bool doNotBreed = c.values.count("Do Not Breed") && c.values.at("Do Not Breed") == "Yes";
        // Written in both directions, so that a cow marked in one case can be bred again in the
        // next.
        doc->GetDatabase()->ExecuteSQL("UPDATE Animal SET DoNotBreed = " + std::string(doNotBreed ? "1" : "0") +
                                       " WHERE AnimalID = " + std::to_string(c.animal->GetID()));
        // Clearing must come before Seed. Values of the last case, such as "Culled" for the bull,
        // would otherwise remain, and clearing later would lose the new ones.
        c.animal->ClearPropertyCache();
        Seed(c.animal, date, c.values);
        c.animal->CachePropertyValue("Gender", c.animal == bull ? "M" : "F");
        // Starts with a text that no rule gives, so an accepted event must also empty the message.
        std::string message = "stale";
        // The answer is true exactly when no reason is expected, so a refusal without a message
        // fails as well.
        EXPECT_EQ(c.animal->CheckEventEligibility(c.type, date, message), c.message.empty()) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }
}

TEST_F(AnimalJudgements, GestationIsNotJudgedWithoutTheLastBreedingProperty) {
    // A herd whose document lists no last-breeding property cannot tell how long she has been
    // pregnant; the rule does not refuse (and never without a message).
    const DateTime day = GetToday().AddDays(-1);
    // Twenty days are far below what a calving needs, so the rule would refuse if it could judge.
    SetEvents(cow, {{kBreeding, day.AddDays(-20)}});
    // The value is there, but the document does not list the property in this test, and a cached
    // text alone does not bring the rule into play.
    Seed(cow, day, {{"Last Breeding Date", FormatDisplayDate(day.AddDays(-20))}});
    std::string message;
    EXPECT_TRUE(cow->CheckEventEligibility(kCalving, day, message));
    EXPECT_EQ(message, "");
}

namespace {

// One comparison: a property of the given type shows value, and the condition applies the operator
// to it with the operand.
struct ConditionCase {
    short type;
    // The text as the property would show it, including the markers for no value: "xxx" for whole
    // numbers and choices, "yyy" for decimals, "zzz" for dates.
    std::string value;
    short op;
    std::string operand; // stored form
    bool holds;
};

} // namespace

TEST_F(AnimalJudgements, ConditionOperatorsByPropertyType) {
    const DateTime asOf(2024, 3, 15);
    auto date = [](int y, int m, int d) { return FormatDisplayDate(DateTime(y, m, d)); };
    // A marker fits "no value" and "anything", but no comparison, so "xxx" does not equal 0,
    // although an empty whole number does. Numbers are compared as numbers: "12 months" equals 12
    // and "3.50" equals 3.5. Texts ignore letter case, accented letters included, and do not know
    // less or more. Date operands count from the as-of date: D-7 is 8 March, W1 is 22 March, M-1
    // is 15 February, Q1 is 15 June. A choice outside the list is neither equal nor unequal to a
    // listed one.
    const ConditionCase cases[] = {
        // whole numbers
        {kPropWhole, "xxx", kOpNoValue, "", true},
        {kPropWhole, "xxx", kOpHasValue, "", false},
        {kPropWhole, "xxx", kOpEqual, "0", false},
        {kPropWhole, "xxx", kOpAnything, "", true},
        {kPropWhole, "5", kOpEqual, "5", true},
        {kPropWhole, "5", kOpNotEqual, "5", false},
        {kPropWhole, "5", kOpLess, "6", true},
        {kPropWhole, "5", kOpMore, "4", true},
        {kPropWhole, "5", kOpAtMost, "5", true},
        {kPropWhole, "5", kOpAtLeast, "6", false},
        {kPropWhole, "5", kOpNoValue, "", false},
        {kPropWhole, "5", kOpHasValue, "", true},
        {kPropWhole, "5", kOpBeginsWith, "5", false},
        {kPropWhole, "5", kOpContains, "5", false},
        {kPropWhole, "12 months", kOpEqual, "12", true},
        {kPropWhole, "", kOpEqual, "0", true},
        // decimals
        {kPropDecimal, "yyy", kOpNoValue, "", true},
        {kPropDecimal, "yyy", kOpHasValue, "", false},
        {kPropDecimal, "yyy", kOpLess, "1", false},
        {kPropDecimal, "3.50001", kOpEqual, "3.5", false},
        {kPropDecimal, "3.50", kOpEqual, "3.5", true},
        {kPropDecimal, "3.50", kOpAtMost, "3.5", true},
        {kPropDecimal, "3.4", kOpLess, "3.5", true},
        {kPropDecimal, "3.6", kOpAtLeast, "3.5", true},
        {kPropDecimal, "3.5", kOpNoValue, "", false},
        {kPropDecimal, "3.5", kOpHasValue, "", true},
        {kPropDecimal, "3.5", kOpContains, "3", false},
        // texts
        {kPropText, "Daisy", kOpEqual, "daisy", true},
        {kPropText, "Daisy", kOpNotEqual, "DAISY", false},
        {kPropText, "Daisy", kOpNotEqual, "Dais", true},
        {kPropText, "ABC", kOpBeginsWith, "ab", true},
        {kPropText, "abc", kOpBeginsWith, "ab", true},
        {kPropText, "a", kOpBeginsWith, "ab", false},
        {kPropText, "Ñandú", kOpEqual, "ñANDÚ", true},
        {kPropText, "Ñandú", kOpBeginsWith, "ña", true},
        {kPropText, "Daisy", kOpContains, "is", true},
        {kPropText, "", kOpContains, "", true},
        {kPropText, "Daisy", kOpLess, "E", false},
        {kPropText, "", kOpNoValue, "", true},
        {kPropText, "Daisy", kOpNoValue, "", false},
        {kPropText, "Daisy", kOpHasValue, "", true},
        {kPropText, "", kOpHasValue, "", false},
        // dates, relative to 15 March 2024
        {kPropDate, "zzz", kOpNoValue, "", true},
        {kPropDate, "zzz", kOpHasValue, "", false},
        {kPropDate, "zzz", kOpEqual, "D0", false},
        {kPropDate, date(2024, 3, 15), kOpEqual, "D0", true},
        {kPropDate, date(2024, 3, 15), kOpNotEqual, "D0", false},
        {kPropDate, date(2024, 3, 8), kOpAtMost, "D-7", true},
        {kPropDate, date(2024, 3, 9), kOpAtMost, "D-7", false},
        {kPropDate, date(2024, 3, 7), kOpLess, "D-7", true},
        {kPropDate, date(2024, 3, 22), kOpAtLeast, "W1", true},
        {kPropDate, date(2024, 3, 21), kOpMore, "W1", false},
        {kPropDate, date(2024, 6, 15), kOpEqual, "Q1", true},
        {kPropDate, date(2025, 3, 15), kOpEqual, "Y1", true},
        {kPropDate, date(2024, 2, 15), kOpEqual, "M-1", true},
        {kPropDate, date(2024, 3, 15), kOpNoValue, "", false},
        {kPropDate, date(2024, 3, 15), kOpHasValue, "", true},
        {kPropDate, "soon", kOpHasValue, "", false},
        // choices None|Fresh|Dry
        {kPropChoice, "xxx", kOpNoValue, "", true},
        {kPropChoice, "xxx", kOpHasValue, "", false},
        {kPropChoice, "fresh", kOpEqual, "Fresh", true},
        {kPropChoice, "Dry", kOpNotEqual, "Fresh", true},
        {kPropChoice, "Dry", kOpEqual, "Fresh", false},
        {kPropChoice, "Other", kOpNotEqual, "Fresh", false},
        {kPropChoice, "Other", kOpHasValue, "", true}, // any value but the marker
        {kPropChoice, "Other", kOpEqual, "Fresh", false},
        {kPropChoice, "Dry", kOpMore, "Fresh", false},
        {kPropChoice, "Dry", kOpHasValue, "", true},
        {kPropChoice, "Dry", kOpNoValue, "", false},
        // a type conditions do not have
        {5, "5", kOpEqual, "5", false},
    };
    for (const auto& c : cases) {
        // The condition keeps to this definition, so it is declared first and outlives the
        // condition. Only a choice has a list of texts.
        CQueryFieldDef def("Tested", "Tested", "T", 0, c.type, c.type == kPropChoice ? "None|Fresh|Dry" : "",
                           0);
        auto condition = CreateQueryField(&def);
        condition->OperatorCode = c.op;
        // Reads the operand in the form in which a check list stores it, so a date is given as a
        // distance such as "D-7" and not as a day.
        condition->SetStoredValue(c.operand);
        // No real property has this name; the condition can only see the text seeded here, which
        // replaces that of the previous case.
        Seed(cow, asOf, {{"Tested", c.value}});
        EXPECT_EQ(cow->TestCondition("Tested", condition.get(), asOf), c.holds)
            << "type " << c.type << " value '" << c.value << "' operator " << c.op << " operand '"
            << c.operand << "'";
    }
}

TEST_F(AnimalJudgements, ConditionsOnSeveralDates) {
    CQueryFieldDef def("Calved", "Calved", "C", 0, kPropDate, "", 0);
    CDateQueryField condition(&def);
    condition.OperatorCode = kOpEqual;
    // A distance and not a fixed day, so the same condition means another day for each date it is
    // tried on.
    condition.SetValueText("D-10");
    cow->CachePropertyValue("Calved", FormatDisplayDate(D(2024, 3, 5)));
    // Ten days before the first date is 20 February, before the second 5 March.
    EXPECT_FALSE(cow->MatchesCondition("Calved", &condition, {D(2024, 3, 1)}));
    // One fitting date is enough, even though the first one fails.
    EXPECT_TRUE(cow->MatchesCondition("Calved", &condition, {D(2024, 3, 1), D(2024, 3, 15)}));
    EXPECT_FALSE(cow->MatchesCondition("Calved", &condition, {}));
    condition.OperatorCode = kOpAnything;
    // With no date there is nothing to try, so even the operator that accepts anything does not
    // match.
    EXPECT_FALSE(cow->MatchesCondition("Calved", &condition, {}));
    EXPECT_TRUE(cow->MatchesCondition("Calved", &condition, {D(2024, 3, 1)}));
}

TEST_F(AnimalJudgements, CheckListsSelectByGroupsInOrder) {
    auto& defs = doc->queryFieldDefs;
    // The list owns the definitions, and the conditions below refer to them through these
    // pointers.
    const CQueryFieldDef* name =
        defs.Add(std::make_unique<CQueryFieldDef>("Barn Name", "Barn Name", "B", 1, kPropText, "", 0));
    const CQueryFieldDef* number = defs.Add(
        std::make_unique<CQueryFieldDef>("Computer Number", "Computer Number", "N", 0, kPropWhole, "", 0));
    const CQueryFieldDef* group =
        defs.Add(std::make_unique<CQueryFieldDef>("Group", "Group", "G", 2, kPropChoice, "Cows|Heifers", 0));
    // Makes a text condition. With orInd set it opens a new group; otherwise it joins the group
    // before it.
    auto text = [&](short op, const char* operand, bool orInd = false) {
        auto c = std::make_unique<CStringQueryField>(name);
        c->OperatorCode = op;
        c->SetValue(operand);
        c->ORInd = orInd;
        return c;
    };
    auto whole = [&](short op, int operand, bool orInd = false) {
        auto c = std::make_unique<CIntQueryField>(number);
        c->OperatorCode = op;
        c->Value = operand;
        c->ORInd = orInd;
        return c;
    };
    const DateTime asOf(2024, 3, 15);
    // Starts with an identifier that no animal has, to show that Run empties the list before it
    // selects.
    std::vector<int> ids{99};
    CQuery list(1000001, doc.get());
    EXPECT_TRUE(list.Run(ids, asOf));
    EXPECT_TRUE(ids.empty()); // no conditions, no animals

    // A single condition that accepts anything is enough to select the whole herd, in identifier
    // order.
    list.AddField(whole(kOpAnything, 0));
    ASSERT_TRUE(list.Run(ids, asOf));
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));

    // Group 1 picks Clover, group 2 (everyone) adds the rest in identifier order, group 3 (Clover
    // again) adds nobody.
    list.RemoveAllFields();
    // Both conditions belong to the first group and must hold together. Only Clover has a name
    // that begins with "cl" and a number of at least 30.
    list.AddField(text(kOpBeginsWith, "cl"));
    list.AddField(whole(kOpAtLeast, 30));
    // Opens the second group. All three animals have a computer number, but Clover is already in
    // the list and is not added again.
    list.AddField(whole(kOpHasValue, 0, true));
    list.AddField(text(kOpEqual, "clover", true));
    ASSERT_TRUE(list.Run(ids, asOf));
    // The order shows which group found an animal first: Clover leads although her identifier is
    // the highest.
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 2}));

    // The quick search's "Group begins with" on a choice property reads the shown text.
    for (int id : {1, 2, 3})
        doc->GetObjectList().FindByID<CAnimal>(id)->CachePropertyValue("Group", id == 2 ? "Heifers" : "Cows");
    list.RemoveAllFields();
    // A text condition over a choice property. "Cows" begins with "co" in any letter case and
    // "Heifers" does not, which leaves animals 1 and 3.
    auto groupCondition = std::make_unique<CStringQueryField>(group);
    groupCondition->OperatorCode = kOpBeginsWith;
    groupCondition->SetValue("co");
    list.AddField(std::move(groupCondition));
    ASSERT_TRUE(list.Run(ids, asOf));
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));
}
