/*
 * Fills a herd database with made-up but coherent data. Generate sets the random engine, the dates
 * and the counters, then runs the Add steps inside one transaction: each returns false with
 * m_errorText set on failure, and the whole is rolled back. The steps lean on one another through
 * fixed identifiers and shared members such as the test dates, weigh dates and the next event
 * number, so their order matters. All random values come from one engine, so with a fixed seed,
 * adding, removing or moving a draw changes all that follows. CreateSampleHerdFile wraps this in a
 * new herd file.
 */
#include "setup/SampleHerdGenerator.h"

#include "database/EventRS.h"
#include "database/Globals.h"
#include "database/GroupRS.h"
#include "database/GrowthRS.h"
#include "database/HerdInfoRS.h"
#include "database/LactationRS.h"
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "database/VTDatabase.h"
#include "database/VTTransactionGuard.h"
#include "document/VantoraDoc.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using platform::DateTime;

namespace {

// Event types and the breeding's sire argument, as every template herd has them.
constexpr int kBreeding = 3000002;
constexpr int kConfirmedPregnant = 3000004;
constexpr int kCalving = 3000006;
constexpr int kDryOff = 3000007;
constexpr int kGeneralVaccination = 3000008;
constexpr int kGeneralMedical = 3000011;
constexpr int kSireBarnNameArg = 1;

// Goat herds get names instead of numbers; random names serve once a list is used up.
constexpr const char* kFemaleGoatNames[] = {
    "Acacia", "Addie",   "Agnes",    "Alfalfa", "Alice",     "Amber",    "Annie",    "April",     "Aster",
    "Autumn", "Bambi",   "Bella",    "Belle",   "Berry",     "Betsy",    "Biscuit",  "Blossom",   "Bluebell",
    "Bonnie", "Brandy",  "Breezy",   "Bunny",   "Buttercup", "Callie",   "Candy",    "Carmen",    "Cassie",
    "Clara",  "Clover",  "Cocoa",    "Cookie",  "Daisy",     "Dolly",    "Dora",     "Dottie",    "Dusty",
    "Ella",   "Elsie",   "Emma",     "Fern",    "Fiona",     "Flora",    "Freckles", "Ginger",    "Goldie",
    "Grace",  "Greta",   "Hazel",    "Heidi",   "Holly",     "Honey",    "Ivy",      "Jasmine",   "Jewel",
    "Josie",  "Juniper", "Katie",    "Lacey",   "Lady",      "Lily",     "Lola",     "Lucy",      "Mabel",
    "Maggie", "Maple",   "Marigold", "Martha",  "Matilda",   "Maybelle", "Meadow",   "Millie",    "Minnie",
    "Misty",  "Molly",   "Nellie",   "Nutmeg",  "Olive",     "Opal",     "Pansy",    "Pearl",     "Peggy",
    "Penny",  "Pepper",  "Petunia",  "Pixie",   "Polly",     "Poppy",    "Primrose", "Princess",  "Queenie",
    "Rosie",  "Ruby",    "Sadie",    "Saffron", "Sage",      "Sasha",    "Skye",     "Snowflake", "Sophie",
    "Stella", "Sugar",   "Sunny",    "Tilly",   "Trixie",    "Violet",   "Willow",   "Winnie",    "Zinnia"};
constexpr const char* kMaleGoatNames[] = {"Billy", "Buck",  "Chester", "Duke",   "Gus",  "Hank", "Jasper",
                                          "Max",   "Oscar", "Rocky",   "Samson", "Thor", "Zeke"};
static_assert(std::size(kFemaleGoatNames) == 108 && std::size(kMaleGoatNames) == 13);

// Gives the two-decimal text that is pasted into an INSERT.
std::string Decimal(double value) {
    return platform::FormatFixed(value, 2);
}

// The quotes are included, so the result goes into SQL as it is.
std::string DateText(const DateTime& date) {
    return "'" + date.ToDBString() + "'";
}

// The same month and day `years` earlier at midnight; 29 February becomes 28 February.
DateTime YearsBefore(const DateTime& today, int years) {
    // SetDate refuses a date that does not exist: one year before 29 February 2024 fails for day
    // 29 and succeeds for 28. The test for 28 ends the loop.
    const int year = today.GetYear() - years;
    int day = today.GetDay();
    DateTime date;
    while (!date.SetDate(year, today.GetMonth(), day) && day > 28)
        --day;
    return date;
}

} // namespace

CSampleHerdGenerator::CSampleHerdGenerator(CVTDatabase* database) : m_database(database) {}

// Both bounds can occur: RandomInt(1, 100) adds 1 to a remainder of 0 to 99. `high` must not be
// below `low`, or the divisor can become zero. Plain arithmetic on the engine's value gives the
// same result with every standard library, which std::uniform_int_distribution does not promise.
int CSampleHerdGenerator::RandomInt(int low, int high) {
    const unsigned r = m_random() >> 1;
    return low + static_cast<int>(r % static_cast<unsigned>(high - low + 1));
}

// Works in steps of a thousandth and never reaches the upper bound: RandomReal(5, 15) has 10000
// steps and gives 5.000 to 14.999. The bounds must differ by at least a thousandth, or the
// remainder would be taken by zero.
double CSampleHerdGenerator::RandomReal(double low, double high) {
    const unsigned r = m_random() >> 1;
    const auto steps =
        static_cast<unsigned>(std::llabs(std::llround(low * 1000) - std::llround(high * 1000)));
    return low + static_cast<double>(r % steps) / 1000.0;
}

// Both end days can occur: from the 1st to the 3rd is 2 days, so 0 to 2 days are added. `to` must
// not lie before `from`, since -1 day would make the divisor zero.
DateTime CSampleHerdGenerator::RandomDate(const DateTime& from, const DateTime& to) {
    const int days = DateTime::WholeDaysBetween(from, to);
    const unsigned r = m_random() >> 1;
    return from.AddDays(static_cast<double>(r % static_cast<unsigned>(days + 1)));
}

// Makes lower-case letters and capitalizes the first, so `minLength` has to be at least 1.
std::string CSampleHerdGenerator::RandomName(int minLength, int maxLength) {
    const int length = RandomInt(minLength, maxLength);
    std::string name;
    for (int i = 0; i < length; ++i)
        name += static_cast<char>('a' + (m_random() >> 1) % 26);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// In a numbered herd the counter runs on from the adults to the young stock, so no number repeats.
// In a named herd each sex uses up its own list first, and the indexes likewise carry over between
// the two.
std::string CSampleHerdGenerator::MakeBarnName(char sex) {
    if (m_numberedBarnNames)
        return std::to_string(m_nextBarnNumber++);
    if (sex == 'F') {
        if (m_femaleNameIndex < static_cast<int>(std::size(kFemaleGoatNames)))
            return kFemaleGoatNames[m_femaleNameIndex++];
    } else if (m_maleNameIndex < static_cast<int>(std::size(kMaleGoatNames))) {
        return kMaleGoatNames[m_maleNameIndex++];
    }
    return RandomName(3, 20);
}

// Returns -1 when no group matches, and the one with the lowest identifier when several do. The
// type is part of the search, so a group of another type with the same name is not taken.
int CSampleHerdGenerator::FindGroupID(const std::string& name, int groupType) {
    // The template of each language names its groups in that language; letter case is not
    // significant in group names.
    CGroupRS rs(m_database);
    rs.m_strFilter = "[GroupName] = " + QuoteForSQL(Translate(name), true) +
                     " AND [GroupTypeID] = " + std::to_string(groupType);
    rs.m_strSort = "[GroupID]";
    rs.Open();
    return rs.IsEOF() ? -1 : rs.m_GroupID;
}

// Draws the two ends of the range first and then the count between them. With a base of 4, `high`
// is 4 to 8 and `low` 0 to 4, so the count lies between 0 and 8, and `low` can never exceed
// `high`.
int CSampleHerdGenerator::GeneralEventCount() {
    const int k = m_extraEventBase;
    const int high = RandomInt(k, 2 * k);
    const int low = RandomInt(0, k);
    return RandomInt(low, high);
}

// Writes one event and returns its identifier, which the caller passes as `parentEventID` of a
// follow-up. A parent of 0 and a missing cost leave their fields unset. The counter moves on only
// after Update has succeeded.
int CSampleHerdGenerator::AddEvent(CEventRS& events, int animalID, const DateTime& date, int eventTypeID,
                                   int parentEventID, std::optional<double> cost) {
    events.AddNew();
    events.m_EventID = m_nextEventID;
    events.m_AnimalID = animalID;
    events.m_EventDate = date;
    // An event dated today still counts as a future one; only earlier days are past.
    events.m_IsFutureEvent = date < m_today ? 0 : 1;
    events.m_EventTypeID = eventTypeID;
    if (parentEventID != 0)
        events.m_ParentEventID = parentEventID;
    if (cost)
        events.m_EventCost = platform::Currency::FromDouble(*cost);
    events.Update();
    return m_nextEventID++;
}

void CSampleHerdGenerator::AddMembership(int objectID, int groupID) {
    m_database->ExecuteSQL("INSERT INTO GroupMembership (ObjectID, GroupID) VALUES (" +
                           std::to_string(objectID) + ", " + std::to_string(groupID) + ")");
}

// Turns a database exception into false plus an error text, so the callers can simply return. The
// membership is written right after the animal, since the row itself does not carry its group.
bool CSampleHerdGenerator::AddAnimal(const std::string& insert, int animalID, int groupID) {
    try {
        m_database->ExecuteSQL(insert);
        AddMembership(animalID, groupID);
    } catch (CVTDBException&) {
        m_errorText = Translate("Unable to add animal record.");
        return false;
    }
    return true;
}

// Spreads `count` events over the animal's life, vaccination and medical with equal chance. A
// count of 0 writes nothing. A missing cost leaves the field unset, while 0.00 stores a zero.
bool CSampleHerdGenerator::AddGeneralEvents(CEventRS& events, int animalID, const DateTime& birthday,
                                            int count, std::optional<double> cost) {
    try {
        for (int e = 0; e < count; ++e) {
            const int type = RandomInt(1, 2) == 1 ? kGeneralVaccination : kGeneralMedical;
            AddEvent(events, animalID, RandomDate(birthday, m_today), type, 0, cost);
        }
    } catch (CVTDBException&) {
        m_errorText = Translate("Unable to add event record.");
        return false;
    }
    return true;
}

// Every counter and index is set anew, so with a set seed and a fixed time a second call on the
// same object starts from the same state. Returns false with m_errorText filled in.
bool CSampleHerdGenerator::Generate() {
    m_errorText.clear();
    m_random.seed(m_seed
                      ? *m_seed
                      : static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    m_femaleNameIndex = 0;
    m_maleNameIndex = 0;
    // These values stand when the herd has no information row: species 1 with numbered barn names.
    m_species = 1;
    m_numberedBarnNames = true;
    m_nextBarnNumber = 100;
    m_weighDateCount = 0;
    // m_now keeps the time of day, while m_today is the date alone, which the comparisons of past
    // and future use.
    m_now = m_fixedNow ? *m_fixedNow : DateTime::Now();
    m_today = m_now.DateOnly();

    try {
        CHerdInfoRS rs(m_database);
        rs.Open();
        if (!rs.IsEOF()) {
            m_species = rs.m_SpeciesID;
            m_numberedBarnNames = m_species == 1;
        }
    } catch (CVTDBException& e) {
        m_errorText =
            FormatTranslated("Cannot populate database with sample data: %s", e.GetMessage().c_str());
        return false;
    }
    // Numbering can start at 1 because DeleteSampleRows empties the Event table first.
    m_nextEventID = 1;

    try {
        CVTTransactionGuard transaction(*m_database);
        // The chain stops at the first step that fails. Old rows go first because their
        // identifiers are used again, and the test dates must exist before the adults, whose
        // lactation rows refer to them.
        bool done = DeleteSampleRows() && AddTestDates() && AddSemen() && AddAdultAnimals();
        if (done) {
            MakeWeighDates();
            // Young stock come last: their rows name a customer and a billing profile, and their
            // weighings use the dates just made.
            done = AddCustomers() && AddBillingProfiles() && AddYoungStock();
        }
        if (!done)
            return false; // the transaction rolls back
        transaction.Commit();
        return true;
    } catch (CVTDBException& e) {
        // Catches what the steps do not handle themselves, such as a failing commit or a group
        // lookup made outside a step's own try block.
        m_errorText =
            FormatTranslated("Cannot populate database with sample data: %s", e.GetMessage().c_str());
        return false;
    }
}

// Despite its name it clears the listed tables completely, not just rows made by an earlier run.
// The two groups are looked up before anything is deleted.
bool CSampleHerdGenerator::DeleteSampleRows() {
    const int customers = FindGroupID("Customers", 8);
    const int billingProfiles = FindGroupID("Billing Profiles", 7);
    try {
        // The two ranges cover the identifiers this class gives to animals (from 1) and to semen
        // (from 5000001). Customers and billing profiles are cleared through their groups further
        // down.
        m_database->ExecuteSQL("DELETE FROM GroupMembership WHERE (ObjectID >= 1 AND ObjectID <= 1000000) OR "
                               "(ObjectID >= 5000001 AND ObjectID <= 6000000)");
        // Rows that refer to others go first, for example EventArg before Event and Growth before
        // Animal, so that foreign keys are not violated on the way.
        m_database->ExecuteSQL(
            "DELETE FROM Lactation; DELETE FROM Test; DELETE FROM EventArg; DELETE FROM Event; "
            "DELETE FROM Growth; DELETE FROM Animal; DELETE FROM Invoice; DELETE FROM Customer; "
            "DELETE FROM PeriodicCharge; DELETE FROM BillingProfile; DELETE FROM Semen");
        m_database->ExecuteSQL("DELETE FROM GroupMembership WHERE GroupID = " + std::to_string(customers));
        m_database->ExecuteSQL("DELETE FROM GroupMembership WHERE GroupID = " +
                               std::to_string(billingProfiles));
    } catch (CVTDBException&) {
        m_errorText = Translate("Unable to delete old data.");
        return false;
    }
    return true;
}

bool CSampleHerdGenerator::AddTestDates() {
    // Counts back so that the last test falls on today: three dates would be 60 days ago, 30 days
    // ago and today.
    DateTime date = m_today.AddDays(-(kTestDateCount - 1) * 30.0);
    try {
        for (int j = 0; j < kTestDateCount; ++j) {
            m_database->ExecuteSQL(
                "INSERT INTO Test (TestID, TestDate, TestNotes, TestType, UseIndividualMilkings) "
                "VALUES (" +
                std::to_string(j + 1) + ", " + DateText(date) + ", 'Sample Test Date', 0, 0)");
            // Slot j belongs to TestID j + 1; AddAdultAnimals uses the same relation when it
            // writes lactation rows.
            m_testDates[j] = date;
            date = date.AddDays(30);
        }
    } catch (CVTDBException&) {
        m_errorText = Translate("Unable to add test date.");
        return false;
    }
    return true;
}

bool CSampleHerdGenerator::AddSemen() {
    struct Sire {
        int id;
        const char* name;
        const char* registration;
    };
    // AddYoungStock repeats these names as the sires of its breedings, so a change here has to be
    // made there too.
    static constexpr Sire sires[] = {
        {5000001, "Nepo", "XYZ12345"}, {5000002, "Pablo", "ABC12345"}, {5000003, "Xavier", "LMN12345"}};
    try {
        for (const Sire& sire : sires) {
            // Drawn in thousandths and written with two decimals, so the stored cost runs from
            // 5.00 to 15.00.
            const double cost = RandomReal(5, 15);
            const int straws = RandomInt(1, 50);
            m_database->ExecuteSQL("INSERT INTO Semen (SemenID, BarnName, RegistrationNumber, BreedID, "
                                   "StrawsAvailable, CostPerStraw, "
                                   "InventoryDate, Inactive) VALUES (" +
                                   std::to_string(sire.id) + ", '" + sire.name + "', '" + sire.registration +
                                   "', 4, " + std::to_string(straws) + ", " + Decimal(cost) + ", " +
                                   DateText(m_now) + ", 0)");
            AddMembership(sire.id, FindGroupID("Semen Inventory", 6));
        }
    } catch (CVTDBException& e) {
        m_errorText = Translate("Unable to add semen inventories: ") + e.GetMessage();
        return false;
    }
    return true;
}

// Gives each female a reproductive history by stepping through time: breeding, confirmation,
// calving, the tests that fall in that lactation, then the next breeding, until a breeding would
// not lie before today. Males get only their animal row and membership.
bool CSampleHerdGenerator::AddAdultAnimals() {
    const int mainBarn = FindGroupID("Main Barn", 1);
    CEventRS events(m_database);
    events.m_strFilter = "0 = 1"; // only written to
    events.Open();
    CLactationRS lactations(m_database);
    lactations.m_strFilter = "0 = 1";
    lactations.Open();
    const bool cows = m_species != 2;
    for (int i = 0; i < m_groupSize; ++i) {
        const int animalID = i + 1;
        // 1 to 95 out of 100 are female, so about one adult in twenty is male.
        const char sex = RandomInt(1, 100) < 96 ? 'F' : 'M';
        const std::string barnName = MakeBarnName(sex);
        // Cows are about two to five years old and goats one to five, so that most are old enough
        // to have been bred.
        const DateTime birthday = RandomDate(m_now.AddDays(-1825), m_now.AddDays(cows ? -730 : -365));
        // A numbered barn name consists of digits only, so it converts and the tag equals it. In
        // named herds the tag is a random number and may repeat.
        const int tag = m_numberedBarnNames ? std::stoi(barnName) : RandomInt(100, 999);
        const int breed = cows ? 4 : RandomInt(1, 3);
        const int years = DateTime::WholeDaysBetween(birthday, m_today) / 365;
        // Estimates the lactations that ended before the recorded history. With 16 test dates, a
        // cow 1500 days old has 4 whole years, and 4 - 1 - 2 leaves 1. Younger animals would go
        // below zero and are held at 0.
        const int previousLactations = std::max(0, years - kTestDateCount / 16 - 2);
        const std::string insert = "INSERT INTO Animal (AnimalID, BarnName, Tag, Birthday, Sex, BreedID, "
                                   "PreviousLactations, PurposeCode, DoNotBreed) VALUES (" +
                                   std::to_string(animalID) + ", " + QuoteForSQL(barnName) + ", '" +
                                   std::to_string(tag) + "', " + DateText(birthday) + ", '" + sex + "', " +
                                   std::to_string(breed) + ", " + std::to_string(previousLactations) +
                                   ", 1, 0)";
        if (!AddAnimal(insert, animalID, mainBarn))
            return false;
        if (sex == 'M')
            continue;

        // Drawn here but used only after the loop below; moving the draw would change the herd
        // that a given seed makes.
        const int generalEvents = GeneralEventCount();
        int lactation = previousLactations;
        bool calved = false;
        // The first breeding comes at 365 to 700 days of age. For a young animal that may be today
        // or later, and then the loop does not run at all.
        DateTime breeding = RandomDate(birthday.AddDays(365), birthday.AddDays(700));
        while (breeding < m_today) {
            const DateTime confirmation = breeding.AddDays(21);
            // Gestation is taken as 280 days for cows and 150 for goats. Each pass moves the date
            // on by at least that, so the loop ends.
            const DateTime calving = breeding.AddDays(cows ? 280 : 150);
            try {
                // The events form a chain: the breeding is the parent of the confirmation, that of
                // the calving, and the calving that of the dry-off.
                const int breedingID = AddEvent(events, animalID, breeding, kBreeding, 0, std::nullopt);
                const int confirmationID =
                    AddEvent(events, animalID, confirmation, kConfirmedPregnant, breedingID, std::nullopt);
                // The confirmation above is written even when it is still to come, but a calving
                // is added only once the confirmation is past. The calving may itself lie ahead;
                // AddEvent then marks it as future, and no test date can follow it.
                if (confirmation < m_today) {
                    const int calvingID =
                        AddEvent(events, animalID, calving, kCalving, confirmationID, std::nullopt);
                    ++lactation;
                    // Milking stops 60 days before a calving, so with a 280-day gestation it falls
                    // 220 days after the breeding. The first calving written here gets none,
                    // because this history holds no earlier lactation to end.
                    if (calved)
                        AddEvent(events, animalID, calving.AddDays(-60), kDryOff, calvingID, std::nullopt);
                    calved = true;
                }
            } catch (CVTDBException& e) {
                m_errorText = Translate("Unable to add event record: ") + e.GetMessage();
                return false;
            }
            // Picks the tests that fall after this calving and less than 305 days from it.
            for (int j = 0; j < kTestDateCount; ++j) {
                const DateTime& test = m_testDates[j];
                if (!(calving < test && test < calving.AddDays(305)))
                    continue;
                const int dim = DateTime::WholeDaysBetween(calving, test);
                // The yield curve over the days since calving: it climbs from about half to the
                // full base at day 60 and declines afterwards. Day 30 gives 30 / 120 + 0.5 = 0.75,
                // day 60 gives 1.0 and day 300 gives 1.0125 - 0.625 = 0.3875.
                const double shape = dim <= 60 ? dim / 120.0 + 0.5 : 1.0125 - dim / 480.0;
                const double base = cows ? RandomReal(100, 120) : RandomReal(8, 13);
                const double milk = std::max(base * shape, cows ? 10.0 : 2.0);
                const double protein = RandomReal(0.02, 0.06);
                const double fat = RandomReal(0.02, 0.06);
                // Drawn for goats as well, although it is stored for cows only.
                const int scc = RandomInt(100, 1000);
                try {
                    lactations.AddNew();
                    lactations.m_AnimalID = animalID;
                    lactations.m_MilkQuantity = milk;
                    // The table takes quantities, not shares: 80 of milk with a fat share of 0.04
                    // is stored as 3.2.
                    lactations.m_FatQuantity = fat * milk;
                    lactations.m_ProteinQuantity = protein * milk;
                    if (cows)
                        lactations.m_SCC = scc;
                    lactations.m_TestID = j + 1;
                    lactations.m_Lactation = lactation;
                    lactations.Update();
                } catch (CVTDBException&) {
                    m_errorText = Translate("Unable to add lactation record.");
                    return false;
                }
            }
            // The next breeding waits 60 to 200 days after the calving for cows and 150 to 250 for
            // goats.
            breeding = calving.AddDays(cows ? RandomInt(60, 200) : RandomInt(150, 250));
        }
        if (!AddGeneralEvents(events, animalID, birthday, generalEvents, std::nullopt))
            return false;
    }
    return true;
}

// Starts 700 days ago and goes on every 60 days while the date is before today and the array has
// room. With room enough that makes 12 dates, the last of them 40 days ago. All young stock share
// these dates.
void CSampleHerdGenerator::MakeWeighDates() {
    m_weighDateCount = 0;
    for (DateTime date = m_today.AddDays(-700);
         date < m_today && m_weighDateCount < static_cast<int>(m_weighDates.size()); date = date.AddDays(60))
        m_weighDates[m_weighDateCount++] = date;
}

// The two identifiers are fixed because AddYoungStock picks one of them for each animal. The
// second customer has no account number, so both cases occur in the sample.
bool CSampleHerdGenerator::AddCustomers() {
    try {
        m_database->ExecuteSQL(
            "INSERT INTO Customer (CustomerID, AcctNumber, CustomerName, Address1, City, State, Zip, Phone, "
            "EMail) "
            "VALUES (9000001, '44-134', 'Johnson Family Dairy', 'Box 44', 'Any Town', 'CA', '99999', "
            "'(555) 555-0144', 'support@tarnwell.example')");
        const int group = FindGroupID("Customers", 8);
        AddMembership(9000001, group);
        m_database->ExecuteSQL(
            "INSERT INTO Customer (CustomerID, AcctNumber, CustomerName, Address1, City, State, Zip, Phone, "
            "EMail) "
            "VALUES (9000002, NULL, 'Shady Acres Farms LLC', '1449 Oak Street', 'Cold Spot', 'MN', '55443', "
            "'(555) 555-0199', 'info@tarnwell.example')");
        AddMembership(9000002, group);
    } catch (CVTDBException& e) {
        m_errorText = Translate("Unable to add customers: ") + e.GetMessage();
        return false;
    }
    return true;
}

// Makes two contrasting profiles: the first charges by the animal's age, the second by weight gain
// and event costs. AddYoungStock assigns one of the two identifiers at random.
bool CSampleHerdGenerator::AddBillingProfiles() {
    try {
        const int group = FindGroupID("Billing Profiles", 7);
        m_database->ExecuteSQL("INSERT INTO BillingProfile (BillingProfileID, ProfileName, WeightGainCharge, "
                               "ChargeForEventCosts) VALUES (8000001, 'Daily Charge by Age', 0.00, 0)");
        AddMembership(8000001, group);
        // The three daily charges have adjoining age ranges, 0 to 60, 61 to 300 and 301 to 700, so
        // an age in whole days up to 700 matches exactly one of them. SeqNbr numbers the charges
        // within their profile.
        m_database->ExecuteSQL("INSERT INTO PeriodicCharge (BillingProfileID, SeqNbr, Description, Period, "
                               "Charge, FromAge, ToAge) "
                               "VALUES (8000001, 0, 'Dly Chrg (0-60 days)', 0, 1.25, 0, 60), "
                               "(8000001, 1, 'Dly Chrg (61-300 days)', 0, 1.75, 61, 300), "
                               "(8000001, 2, 'Dly Chrg (301-700 days)', 0, 2.25, 301, 700), "
                               "(8000001, 3, 'Enrollment Fee', 99, 25.00, 0, 0)");
        m_database->ExecuteSQL("INSERT INTO BillingProfile (BillingProfileID, ProfileName, WeightGainCharge, "
                               "ChargeForEventCosts) VALUES (8000002, 'Charge by Wt Gain/Events', 1.75, 1)");
        AddMembership(8000002, group);
    } catch (CVTDBException&) {
        m_errorText = Translate("Unable to add billing profiles.");
        return false;
    }
    return true;
}

// Writes the younger animals, which unlike the adults have an owner, a billing profile and
// weighings. Females old enough may also get breedings; males stop after their animal row.
bool CSampleHerdGenerator::AddYoungStock() {
    const bool cows = m_species != 2;
    // The goat templates keep their young stock in the doeling pen.
    const int youngStockGroup = cows ? FindGroupID("Heifer Barn", 1) : FindGroupID("Doeling Pen", 1);
    CEventRS events(m_database);
    events.m_strFilter = "0 = 1";
    events.Open();
    CGrowthRS growth(m_database);
    growth.m_strFilter = "0 = 1";
    growth.Open();
    // Calves are at most two years old and kids at most one.
    const DateTime earliestBirthday = YearsBefore(m_today, cows ? 2 : 1);
    static constexpr const char* sires[] = {"Nepo", "Pablo", "Xavier"};
    for (int i = 0; i < m_groupSize; ++i) {
        // Adults hold the identifiers from 1 to m_groupSize, so the two sets stay apart only while
        // the group size is at most 100.
        const int animalID = 101 + i;
        // 97 out of 100 are female.
        const char sex = RandomInt(1, 100) < 98 ? 'F' : 'M';
        const std::string barnName = MakeBarnName(sex);
        const DateTime birthday = RandomDate(earliestBirthday, m_today);
        const int tag = m_numberedBarnNames ? std::stoi(barnName) : RandomInt(100, 9999);
        const int breed = cows ? 4 : RandomInt(1, 3);
        const int age = DateTime::WholeDaysBetween(birthday, m_today);
        // An animal is acquired at 14 days of age. One born less than 14 days ago would get a date
        // still to come, so its birthday is used.
        const DateTime acquired = birthday.AddDays(14) > m_now ? birthday : birthday.AddDays(14);
        // Picks 9000001 or 9000002, the rows made by AddCustomers; the next line does the same for
        // the billing profiles.
        const int customer = 9000001 + RandomInt(0, 1);
        const int billingProfile = 8000001 + RandomInt(0, 1);
        // The Animal table keeps birth weight and height as whole numbers.
        const int birthWeight = static_cast<int>(std::lround(RandomReal(70, 115)));
        const int birthHeight = static_cast<int>(std::lround(RandomReal(42, 50)));
        const std::string insert = "INSERT INTO Animal (AnimalID, BarnName, Tag, Birthday, Sex, BreedID, "
                                   "CustomerID, BillingProfileID, BirthWeight, BirthHeight, DateAcquired, "
                                   "HowAcquired, PurposeCode, DoNotBreed) VALUES (" +
                                   std::to_string(animalID) + ", " + QuoteForSQL(barnName) + ", '" +
                                   std::to_string(tag) + "', " + DateText(birthday) + ", '" + sex + "', " +
                                   std::to_string(breed) + ", " + std::to_string(customer) + ", " +
                                   std::to_string(billingProfile) + ", " + std::to_string(birthWeight) +
                                   ", " + std::to_string(birthHeight) + ", " + DateText(acquired) +
                                   ", 9, 3, 0)";
        if (!AddAnimal(insert, animalID, youngStockGroup))
            return false;
        if (sex == 'M')
            continue;

        const int generalEvents = GeneralEventCount();
        try {
            // The earliest breeding is at 350 days of age, so a younger animal could not have had
            // one yet.
            if (age > 349) {
                DateTime breeding = RandomDate(birthday.AddDays(350), birthday.AddDays(500));
                const int breedings = RandomInt(1, 5);
                int written = 0;
                // Repeats the breeding every 20 to 50 days until the drawn number is reached or
                // the next date would not lie before today, so fewer than drawn may be written,
                // even none.
                while (written < breedings && breeding < m_today) {
                    const int eventID = AddEvent(events, animalID, breeding, kBreeding, 0, 10.00);
                    const char* sire = sires[RandomInt(0, 2)];
                    // The argument row needs the identifier that AddEvent has just returned. The
                    // sire comes from the fixed list above, so it can be quoted directly.
                    m_database->ExecuteSQL("INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue, "
                                           "ArgPromptDuplicate) VALUES (" +
                                           std::to_string(eventID) + ", " + std::to_string(kSireBarnNameArg) +
                                           ", '" + sire + "', 'Sire Barn Name')");
                    ++written;
                    breeding = breeding.AddDays(RandomInt(20, 50));
                }
                // Results 2 and 3 out of 0 to 3 pass, so about half of the bred animals are tried.
                // An animal without a breeding makes no draw here.
                if (written > 0 && RandomInt(0, 3) > 1) {
                    const DateTime confirmation = breeding.AddDays(35);
                    // Unlike for the adults, a confirmation that is still to come is left out.
                    if (confirmation < m_today)
                        AddEvent(events, animalID, confirmation, kConfirmedPregnant, 0, 0.00);
                }
            }
        } catch (CVTDBException&) {
            m_errorText = Translate("Unable to add event record.");
            return false;
        }

        try {
            // Carries the weight from one weighing to the next, starting slightly above the birth
            // weight that was stored with the animal.
            double weight = birthWeight + RandomReal(1, 10);
            DateTime previous = birthday;
            for (int g = 0; g < m_weighDateCount; ++g) {
                const DateTime& weighDate = m_weighDates[g];
                // The dates are common to all animals, so those up to and including the birthday
                // are passed over.
                if (!(weighDate > birthday))
                    continue;
                const double rate = RandomReal(60, 145);
                // The rate is the gain per 60 days, scaled to the days since the last weighing or
                // birth: a rate of 90 over 20 days adds 30, over 60 days the full 90.
                const double gain = DateTime::WholeDaysBetween(previous, weighDate) * rate / 60.0;
                previous = weighDate;
                weight += gain;
                // Near full size the drawn gain is replaced by a flat 40: 1250 + 110 = 1360
                // becomes 1290, and the next weighing gives 1330. Growth slows but does not stop
                // at 1300.
                if (weight > 1300)
                    weight = weight - gain + 40;
                growth.AddNew();
                growth.m_AnimalID = animalID;
                growth.m_Date = weighDate;
                growth.m_Weight = weight;
                growth.m_BCS = RandomReal(1, 5);
                growth.Update();
            }
        } catch (CVTDBException&) {
            m_errorText = Translate("Unable to add growth record.");
            return false;
        }

        // A cost of zero is stored here, where the adults' events leave the cost unset.
        if (!AddGeneralEvents(events, animalID, birthday, generalEvents, 0.00))
            return false;
    }
    return true;
}

// Copies the template for the species, fills it and moves it into place. Returns false with
// `error` set at whichever step fails. Without a seed the generator takes one from the clock, so
// each run gives another herd.
bool CreateSampleHerdFile(const std::string& path, int species, std::optional<unsigned> seed,
                          std::string& error) {
    // Made under the file replacer's temporary name and put in place only when complete; a failure or
    // a killed run leaves whatever was at the path as it was.
    platform::FileReplacer file(path);
    if (!file.Open()) {
        error = "Cannot create new herd file " + path + ": " + file.ErrorString();
        return false;
    }
    const std::string partial = file.TemporaryPath();
    // The template is written to the temporary path, so nothing appears under the final name yet.
    if (!CreateHerdFileFromTemplate(partial, species, kEnglish, true)) {
        error = "Cannot create new herd file " + path;
        return false;
    }
    bool made = false;
    {
        // The inner block ends the database object's life before the commit, so the file is closed
        // when it is put in place.
        CVTDatabase database;
        try {
            database.Open(partial, true);
            CSampleHerdGenerator generator(&database);
            if (seed)
                generator.SetSeed(*seed);
            // A false result comes without an exception; the reason is then taken from the
            // generator's own text.
            made = generator.Generate();
            if (made) {
                // The templates are older than the program: the herd made here opens without an
                // upgrade, which another user's write could hold up.
                UpgradeHerdSchema(database);
            } else {
                error = generator.GetErrorText();
            }
            database.Close();
        } catch (CVTDBException& e) {
            error = e.GetMessage();
            // The schema upgrade or the close can still throw after the data was generated, and
            // then the file must not be committed.
            made = false;
        }
    }
    // Reached with `made` false after any failure above; Commit is then skipped and the earlier
    // error text is kept.
    if (made && !file.Commit()) {
        error = "Cannot create new herd file " + path + ": " + file.ErrorString();
        made = false;
    }
    return made;
}
