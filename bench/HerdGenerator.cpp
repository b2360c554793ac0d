/*
 * Builds a synthetic herd file: it copies the cow template to a temporary file, fills its tables
 * through prepared INSERT statements in one transaction, and renames the file once it is complete.
 * Each animal gets a birthday, an exit if it left, weighings and events; females old enough also
 * get a chain of breedings and calvings, and the lactations found on the way decide their group,
 * test days and parlour sessions. All random values come from one seeded generator, so the order
 * of the draws shapes the data. The cache function generates a herd only when its file is not
 * there yet.
 */
#include "HerdGenerator.h"

#include "database/Globals.h"
#include "platform/core/Text.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

using platform::DateTime;

namespace vtbench {

namespace {

// Changing what the generator writes changes this, so that cached herds are made again.
constexpr int kGeneratorVersion = 1;

// Event types of the cow template.
enum {
    kHeat = 3000001,
    kBreeding = 3000002,
    kConfirmedPregnant = 3000004,
    kNegativePregnancy = 3000005,
    kCalving = 3000006,
    kDryOff = 3000007,
    kVaccination = 3000008,
    kMedical = 3000011,
    kPostPartumCheck = 3000057,
    kMastitis = 3000059,
};
constexpr int kSireBarnNameArg = 1; // of Breeding

// Owns the connection for its lifetime. Statements made on it must be gone before it is, so it is
// declared ahead of them.
class Database {
public:
    explicit Database(const std::string& path) {
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
    }
    ~Database() { sqlite3_close(m_db); }
    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is copied before SQLite's buffer is freed, as the exception text needs
            // it afterwards.
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message + " in " + sql);
        }
    }
    sqlite3* Handle() { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// One prepared INSERT, bound and run once per row.
class Insert {
public:
    Insert(Database& db, const char* sql) : m_db(db.Handle()) {
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + " in " + sql);
    }
    ~Insert() { sqlite3_finalize(m_statement); }
    // SQLite numbers parameters from 1, so the index is raised before it is used. The chained
    // calls fill the question marks from left to right: their order must match the column list of
    // the INSERT.
    Insert& Int(long long v) {
        sqlite3_bind_int64(m_statement, ++m_index, v);
        return *this;
    }
    Insert& Real(double v) {
        sqlite3_bind_double(m_statement, ++m_index, v);
        return *this;
    }
    Insert& Text(const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy. Date passes a temporary string that is
        // gone before Run is called, so a borrowed pointer would dangle.
        sqlite3_bind_text(m_statement, ++m_index, v.c_str(), -1, SQLITE_TRANSIENT);
        return *this;
    }
    Insert& Date(const DateTime& d) { return Text(d.ToDBString()); }
    Insert& Null() {
        sqlite3_bind_null(m_statement, ++m_index);
        return *this;
    }
    void Run() {
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        // Makes the statement ready for the next row. Without clearing, a parameter that is not
        // bound again would keep the value of the row before; without the index at 0, the next
        // binding would not start at the first parameter.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        m_index = 0;
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    int m_index = 0;
};

struct Lactation {
    DateTime calving;
    DateTime dryOff; // null while milking on the as-of date
};

// Milk per test day (lb) from a lactation curve of the usual shape: a rise to a peak near day 50,
// then a slow decline; later lactations give more.
double TestDayMilk(int dim, int lactation, std::mt19937& rng) {
    const double scale = lactation == 1 ? 40.0 : 50.0;
    // The curve peaks at 0.2 / 0.0035, about day 57: a first lactation gives 40 * 2.245 * 0.819,
    // about 73.5 lb, before the random spread of 8%. Day 0 is raised to 1 inside the power, which
    // would otherwise give no milk on the day of calving; it gives 40 instead.
    const double milk = scale * std::pow(std::max(dim, 1), 0.2) * std::exp(-0.0035 * dim);
    return std::max(5.0, milk * std::normal_distribution<double>(1.0, 0.08)(rng));
}

} // namespace

DateTime BenchAsOfDate() {
    // A fixed day rather than today, so that ages, reminders and test dates come out the same
    // whenever a herd is made. Cached herds are built around it: moving it calls for a new
    // generator version too.
    return DateTime(2026, 6, 30);
}

// The same seed repeats the same draws, so a draw added or moved anywhere changes everything
// generated after it. An existing file at the path is replaced.
HerdCounts GenerateHerd(const std::string& path, int animals, unsigned seed) {
    std::vector<unsigned char> bytes;
    if (!LoadResourceData(388, "HRDX", bytes))
        throw std::runtime_error("the cow template is missing");
    // Work goes on under another name until the end. An interrupted run then leaves no half-filled
    // file at the final path, where CachedHerd would take it for a finished herd.
    const std::string temporary = path + ".part";
    // The stream is a temporary, closed at the end of this statement, so the template is written
    // out before SQLite opens the file. A leftover from an earlier run is truncated.
    std::ofstream(temporary, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    HerdCounts counts;
    {
        Database db(temporary);
        // One transaction holds all the inserts, which avoids a commit per row. Giving up
        // durability is acceptable here because a file that did not get finished is never renamed
        // into place.
        db.Exec("PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF; BEGIN");
        Insert animal(db,
                      "INSERT INTO Animal (AnimalID, BarnName, ComputerNumber, Tag, RegistrationNumber, "
                      "Birthday, BreedID, Sex, PreviousLactations, BirthWeight, BirthHeight, DoNotBreed, "
                      "DateAcquired, HowAcquired, ExitDate, ExitReason, ExitNotes, WeaningDate, PurposeCode, "
                      "USAIN, Color) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Insert membership(db, "INSERT INTO GroupMembership (ObjectID, GroupID) VALUES (?,?)");
        Insert event(
            db, "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes, "
                "EventCost) VALUES (?,?,?,?,?,?,?)");
        Insert eventArg(db, "INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue, ArgPromptDuplicate) "
                            "VALUES (?,?,?,?)");
        Insert test(db, "INSERT INTO Test (TestID, TestDate, TestNotes, TestType, UseIndividualMilkings) "
                        "VALUES (?,?,?,?,?)");
        Insert testDay(db,
                       "INSERT INTO Lactation (AnimalID, TestID, DIM, Lactation, MilkQuantity, FatQuantity, "
                       "ProteinQuantity, SCC, MUN) VALUES (?,?,?,?,?,?,?,?,?)");
        Insert session(db, "INSERT INTO Parlor (AnimalID, TestID, Milking, MilkQuantity, FatQuantity, "
                           "ProteinQuantity, SCC, MUN, MilkingTime, PeakTemperature, TemperatureFlag, "
                           "PeakFlowRate, SCCIndication, Conductivity) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Insert growth(db, "INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES (?,?,?,?,?)");

        std::mt19937 rng(seed);
        auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
        auto chance = [&](double p) { return uniform(0, 1) < p; };
        const DateTime asOf = BenchAsOfDate();

        // Monthly herd tests on the 15th for eight years, then a week of daily parlour sessions.
        std::vector<DateTime> testDates;
        for (int m = 0; m < 96; ++m) {
            // Counts on from the month after the as-of date, eight years back. With June 2026, m =
            // 0 gives 2018 and month 7, m = 6 gives 12 / 12 = 1 year more and month 1 (January
            // 2019), and m = 95 gives June 2026.
            int year = asOf.GetYear() - 8 + (asOf.GetMonth() + m) / 12;
            int month = (asOf.GetMonth() + m) % 12 + 1;
            testDates.emplace_back(year, month, 15);
        }
        // Test IDs are positions in testDates plus one. The 96 monthly tests take 1 to 96, so the
        // first daily session is 97 and the last 103, on the as-of date itself.
        const int firstSessionTest = static_cast<int>(testDates.size()) + 1;
        for (int d = 6; d >= 0; --d) {
            testDates.push_back(asOf.AddDays(-d));
        }
        for (size_t i = 0; i < testDates.size(); ++i) {
            const bool parlour = static_cast<int>(i) + 1 >= firstSessionTest;
            test.Int(static_cast<long long>(i) + 1)
                .Date(testDates[i])
                .Text(parlour ? "Parlor" : "DHI")
                .Int(parlour ? 2 : 0)
                .Int(parlour ? 1 : 0)
                .Run();
        }
        counts.tests = static_cast<long long>(testDates.size());

        const char* const sires[] = {"Goldwyn", "Shottle", "Planet",    "Toystory",
                                     "Bolton",  "Mascol",  "Numero Uno"};
        const char* const colours[] = {"Black/White", "Red/White", "Brown", "Black"};
        long long eventID = 0;
        // Numbers the events from 1 and returns the new ID, which a breeding needs to attach its
        // sire argument. A null note and a cost of 0 are both stored as NULL; a reminder is marked
        // in IsFutureEvent.
        auto addEvent = [&](int animalID, const DateTime& date, int type, bool reminder, const char* notes,
                            double cost) {
            event.Int(++eventID).Int(animalID).Date(date).Int(reminder ? 1 : 0).Int(type);
            if (notes)
                event.Text(notes);
            else
                event.Null();
            if (cost > 0)
                event.Text(platform::FormatFixed(cost, 2));
            else
                event.Null();
            event.Run();
            ++counts.events;
            return eventID;
        };

        for (int id = 1; id <= animals; ++id) {
            // 55% cows, 30% young females, 8% males, 7% animals that left the herd.
            const double kind = uniform(0, 1);
            // One draw decides the kind, so the shares add up to one: 0.60 is a young female, 0.90
            // a male and 0.95 an animal that left. Those that left also count as cows, which gives
            // them an adult's age.
            const bool male = kind >= 0.85 && kind < 0.93;
            const bool left = kind >= 0.93;
            const bool cow = kind < 0.55 || left;
            const double ageDays = cow ? uniform(2.1 * 365, 8 * 365) : uniform(10, 2.1 * 365);
            const DateTime birthday = asOf.AddDays(-std::floor(ageDays)).DateOnly();
            const int birthWeight = static_cast<int>(uniform(75, 105));
            const int birthHeight = static_cast<int>(uniform(28, 33));
            DateTime exitDate;
            if (left)
                exitDate = asOf.AddDays(-std::floor(uniform(10, 900))).DateOnly();
            // The last day on which growth, breeding and test records may fall: the exit for an
            // animal that left, otherwise the as-of date.
            const DateTime end = left ? exitDate : asOf;
            const bool purchased = chance(0.1);
            const DateTime weaning = birthday.AddDays(60);

            // The row is bound in pieces, because the acquisition and exit columns depend on the
            // animal. Every branch below must bind the same number of values, or the later columns
            // would shift; the row is written only by the Run after the colour.
            animal.Int(id)
                .Text(std::to_string(1000 + id))
                .Int(id)
                .Text("T" + std::to_string(id))
                .Text(male ? "" : "HOUSA" + std::to_string(60000000 + id))
                .Date(birthday)
                .Int(chance(0.8) ? 4 : 5)
                .Text(male ? "M" : "F")
                .Int(0)
                .Int(birthWeight)
                .Int(birthHeight)
                .Int(chance(0.02) ? 1 : 0);
            if (purchased)
                animal.Date(birthday.AddDays(uniform(100, 500)).DateOnly()).Int(1);
            else
                animal.Date(birthday).Int(2);
            if (left)
                animal.Date(exitDate).Int(chance(0.5) ? 5 : 6).Text(chance(0.3) ? "low production" : "");
            else
                animal.Null().Null().Null();
            animal.Date(weaning)
                .Int(1)
                .Text("840003" + std::to_string(100000000 + id))
                .Text(colours[id % 4])
                .Run();
            ++counts.animals;

            // Growth: weighed about every two months to 24 months of age; body condition from then on.
            for (int day = 60; day <= 730; day += 60 + static_cast<int>(uniform(-10, 10))) {
                // The step is drawn again after each weighing. Its random part is cut to a whole
                // number from -9 to 9, so weighings lie 51 to 69 days apart.
                const DateTime date = birthday.AddDays(day);
                if (date > end)
                    break;
                const double weight = birthWeight + day * uniform(1.6, 2.0);
                // Height levels off while weight grows steadily: at day 250 about 63% of the 20
                // added units are reached, so a birth height of 30 gives 42.6, stored as 42.
                const double height = birthHeight + 20.0 * (1 - std::exp(-day / 250.0));
                growth.Int(id).Date(date).Int(static_cast<int>(weight)).Int(static_cast<int>(height));
                if (day > 365)
                    growth.Real(std::round(uniform(2.5, 3.75) * 4) / 4);
                else
                    growth.Null();
                growth.Run();
                ++counts.growth;
            }
            addEvent(id, birthday.AddDays(uniform(20, 40)).DateOnly(), kVaccination, false, nullptr, 4.5);

            int group = 91; // young stock
            std::vector<Lactation> lactations;
            if (!male && ageDays > 400) {
                // Breeding from 14 months: heats, services 21 days apart, a check, calving after 280 days.
                DateTime service = birthday.AddDays(uniform(410, 470)).DateOnly();
                // Each pass covers one pregnancy: its services, the checks, the dry-off of the
                // lactation before it and the calving. It ends when the next service or the
                // calving falls after the animal's last day.
                while (service <= end) {
                    // Gives one to four services, leaning towards one because two draws are
                    // multiplied: 0.5 and 0.5 make 0.25 * 4 = 1, so two services, while 0.3 and
                    // 0.5 make 0.6, so one.
                    const int services = 1 + static_cast<int>(uniform(0, 1) * uniform(0, 1) * 4);
                    DateTime last;
                    for (int s = 0; s < services; ++s) {
                        const DateTime heat = service.AddDays(21.0 * s);
                        // Services past the last day are not written; the last one that was
                        // carried out then counts as the one that led to the pregnancy.
                        if (heat > end)
                            break;
                        if (chance(0.5))
                            addEvent(id, heat.AddDays(-1), kHeat, false, nullptr, 0);
                        const long long breeding = addEvent(id, heat, kBreeding, false, nullptr, 18);
                        eventArg.Int(breeding)
                            .Int(kSireBarnNameArg)
                            .Text(sires[(id + s) % 7])
                            .Text("Sire Barn Name")
                            .Run();
                        ++counts.eventArgs;
                        last = heat;
                        // Only services followed by another planned one get a negative check; the
                        // final one is confirmed pregnant below.
                        if (s + 1 < services && heat.AddDays(35) <= end)
                            addEvent(id, heat.AddDays(35), kNegativePregnancy, false, nullptr, 5);
                    }
                    if (!last.IsValid())
                        break;
                    if (last.AddDays(38) <= end)
                        addEvent(id, last.AddDays(38), kConfirmedPregnant, false, nullptr, 5);
                    const DateTime calving = last.AddDays(280);
                    // The running lactation ends 60 days before the next calving.
                    if (!lactations.empty() && !lactations.back().dryOff.IsValid()) {
                        // A calving due on 15 August 2026 puts the dry-off on 16 June, already
                        // past, so the lactation is closed. One due on 30 September puts it on 1
                        // August: the cow is still milking and gets a reminder, unless she left.
                        const DateTime dry = calving.AddDays(-60);
                        if (dry <= end) {
                            lactations.back().dryOff = dry;
                            addEvent(id, dry, kDryOff, false, nullptr, 0);
                        } else if (!left) {
                            addEvent(id, dry, kDryOff, true, nullptr, 0);
                        }
                    }
                    if (calving > end) {
                        if (!left)
                            addEvent(id, calving, kCalving, true, "due", 0); // the expected calving
                        break;
                    }
                    addEvent(id, calving, kCalving, false, chance(0.1) ? "assisted" : nullptr, 0);
                    // Left without a dry-off date; the next pass fills it in if that day has come.
                    // A lactation still open after the loop is the running one.
                    lactations.push_back({calving, DateTime()});
                    if (calving.AddDays(14) <= end)
                        addEvent(id, calving.AddDays(14), kPostPartumCheck, false, nullptr, 12);
                    if (chance(0.2) && calving.AddDays(90) <= end)
                        addEvent(id, calving.AddDays(uniform(20, 200)).DateOnly(),
                                 chance(0.5) ? kMastitis : kMedical, false, "treated", 35);
                    // With 280 days of pregnancy, calvings come about 335 to 365 days apart after
                    // a single service, and 21 days later for each repeat.
                    service = calving.AddDays(uniform(55, 85)).DateOnly();
                }
            }
            // Decided by the newest lactation: 92 once it is dried off, 58 while it runs. Without
            // a calving the animal stays in 91, males included, and leaving the herd overrides
            // both with 94.
            if (!lactations.empty())
                group = lactations.back().dryOff.IsValid() ? 92 : 58;
            membership.Int(id).Int(left ? 94 : group).Run();

            // Test days of every lactation, and the parlour sessions of the last week.
            for (size_t l = 0; l < lactations.size(); ++l) {
                const Lactation& lact = lactations[l];
                const DateTime stop = lact.dryOff.IsValid() ? std::min(lact.dryOff, end) : end;
                for (size_t t = 0; t < testDates.size(); ++t) {
                    const DateTime& date = testDates[t];
                    // Both ends count: a test on the day of calving is kept with DIM 0, and so is
                    // one on the day of dry-off. Days between two lactations match neither, so a
                    // dry cow has no test rows.
                    if (date < lact.calving || date > stop)
                        continue;
                    const int dim = DateTime::WholeDaysBetween(lact.calving, date);
                    const double milk = TestDayMilk(dim, static_cast<int>(l) + 1, rng);
                    const bool parlour = static_cast<int>(t) + 1 >= firstSessionTest;
                    if (!parlour) {
                        // Monthly tests go to the Lactation table. Fat is 3.2 to 4.5% of the milk
                        // and protein 2.8 to 3.5%. The cell count is the exponential of an even
                        // draw, from about 33 to 665, so low counts are more common than high
                        // ones.
                        testDay.Int(id)
                            .Int(static_cast<long long>(t) + 1)
                            .Int(dim)
                            .Int(static_cast<long long>(l) + 1)
                            .Real(std::round(milk * 10) / 10)
                            .Real(std::round(milk * uniform(0.032, 0.045) * 100) / 100)
                            .Real(std::round(milk * uniform(0.028, 0.035) * 100) / 100)
                            .Int(static_cast<long long>(std::exp(uniform(3.5, 6.5))))
                            .Real(std::round(uniform(8, 16) * 10) / 10)
                            .Run();
                        ++counts.testDays;
                        continue;
                    }
                    for (int milking = 1; milking <= 2; ++milking) {
                        // Each milking varies by up to a tenth on its own: a day of 80 lb gives
                        // two milkings of 36 to 44 lb, whose sum need not be 80.
                        const double half = milk / 2 * uniform(0.9, 1.1);
                        session.Int(id)
                            .Int(static_cast<long long>(t) + 1)
                            .Int(milking)
                            .Real(std::round(half * 10) / 10)
                            .Null()
                            .Null()
                            .Null()
                            .Null()
                            .Int(static_cast<long long>(uniform(240, 600)))
                            .Real(std::round(uniform(100.5, 103.0) * 10) / 10)
                            .Int(chance(0.03) ? 1 : 0)
                            .Int(static_cast<long long>(uniform(4, 12)))
                            .Text(chance(0.9) ? "Normal" : "Caution")
                            .Int(static_cast<long long>(uniform(40, 80)))
                            .Run();
                        ++counts.sessions;
                    }
                }
            }
        }
        // Has to run before the block closes the connection, since SQLite rolls back a transaction
        // that is still open then.
        db.Exec("COMMIT");
    }
    // Done only after the block has finalized the statements and closed the file, so the finished
    // herd appears under its name in one step.
    std::filesystem::rename(temporary, path);
    return counts;
}

std::string CachedHerd(const std::string& folder, int animals) {
    std::filesystem::create_directories(folder);
    const std::string path =
        folder + "/herd-" + std::to_string(animals) + "-v" + std::to_string(kGeneratorVersion) + ".hrdx";
    // Existence is the only check. The name holds the herd size and generator version, such as
    // herd-1000-v1.hrdx, but not the seed, so a change to the generated data is picked up only
    // through a new version number.
    if (!std::filesystem::exists(path))
        GenerateHerd(path, animals);
    return path;
}

} // namespace vtbench
