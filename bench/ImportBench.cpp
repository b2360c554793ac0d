// One test day of a generated herd imported through the import engine (every animal in the herd
// found by its computer number, its Animal row updated, the Test, Lactation rows written, progress
// reported after every record), against a floor: the same Test and Lactation rows written with
// plain SQLite statements in one transaction. The counter per_floor is the engine's time over the
// floor's, each measured on a fresh copy of the herd file. The floor's connection is opened as the
// program opens its own (foreign keys on, which the counter foreign_keys shows), so both pay for
// the same checks.
//
// Beside it, a herd's worth of new animals with a calving on one day: every record makes an animal,
// places it in a group and records its calving through the event service. Its floor inserts the
// same rows with plain statements: the Animal, GroupMembership, calving Event, its EventArg rows
// and the reminder Event. Run at two sizes, the figures
// show whether the engine's time grows with the records alone.
#include "HerdGenerator.h"

#include "database/VTDatabase.h"
#include "document/VantoraDoc.h"
#include "import/ImportData.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const platform::DateTime kTestDay(2024, 6, 15);

std::string HerdFolder() {
    const char* folder = std::getenv("VT_BENCH_HERDS");
    return folder && *folder ? folder : VT_BENCH_HERD_DIR;
}

struct Cow {
    int animalID;
    int computerNumber;
    double milk;
};

std::vector<Cow> CowsInHerd(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT AnimalID, ComputerNumber FROM Animal WHERE ExitDate IS NULL AND Sex = 'F' AND "
                       "ComputerNumber IS NOT NULL ORDER BY AnimalID",
                       -1, &statement, nullptr);
    std::vector<Cow> cows;
    while (sqlite3_step(statement) == SQLITE_ROW)
        cows.push_back({sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1),
                        20.0 + static_cast<double>(cows.size() % 25)});
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return cows;
}

class ListReader : public CImportFile {
public:
    explicit ListReader(const std::vector<Cow>& cows) : m_cows(cows) {}
    bool ReadNextRecord() override {
        if (m_next == m_cows.size())
            return false;
        ClearRecord();
        const Cow& cow = m_cows[m_next++];
        m_record.ComputerNumber.Set(cow.computerNumber);
        m_record.TestDate.Set(kTestDay);
        m_record.MilkWeight.Set(cow.milk);
        m_record.FatPercent.Set(3.9);
        m_record.ProteinPercent.Set(3.2);
        m_record.SCC.Set(120);
        return true;
    }
    int GetPercentDone() override {
        return static_cast<int>(100 * m_next / std::max<size_t>(1, m_cows.size()));
    }

private:
    const std::vector<Cow>& m_cows;
    size_t m_next = 0;
};

class BenchImport : public CImportData {
public:
    BenchImport(CHerdDocument& doc, const std::vector<Cow>& cows) : CImportData(doc), m_cows(cows) {}
    bool OnImportMessage(int, const std::string&) override { return true; }
    bool OnImportProgress(int percent, int) override {
        benchmark::DoNotOptimize(percent);
        ++progressReports;
        return true;
    }
    bool QueryImportParameter(bool, bool, platform::DateTime&, int&) override { return false; }
    int GetDefaultBreedID() override { return -1; }
    std::unique_ptr<CImportFile> CreateReader(int, int) override {
        return std::make_unique<ListReader>(m_cows);
    }
    long long progressReports = 0;

private:
    const std::vector<Cow>& m_cows;
};

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

int ReadOne(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    const int value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    sqlite3_finalize(statement);
    return value;
}

// The herd file on a connection the program's own way (its collation, its wait for a busy file and
// its foreign keys), for the floor's plain statements.
class FloorConnection {
public:
    explicit FloorConnection(const std::string& path) { m_db.Open(path, true); }
    sqlite3* Handle() const { return m_db.GetHandle(); }
    bool ForeignKeys() const { return ReadOne(Handle(), "PRAGMA foreign_keys") == 1; }

private:
    CVTDatabase m_db;
};

// Whether the floor last ran with foreign keys on.
bool g_floorForeignKeys = false;

// The rows of the test day, written as directly as SQLite allows. (Not inlined, so that an
// instruction count finds the floor by its name.)
[[gnu::noinline]] void WriteFloor(const std::string& path, const std::vector<Cow>& cows) {
    FloorConnection connection(path);
    g_floorForeignKeys = connection.ForeignKeys();
    sqlite3* db = connection.Handle();
    Exec(db, "BEGIN IMMEDIATE");
    Exec(db, "INSERT INTO Test (TestID, TestDate, TestNotes, TestType, UseIndividualMilkings) VALUES "
             "((SELECT IFNULL(MAX(TestID), 0) + 1 FROM Test), '20240615000000', 'Created from external "
             "file', 0, 0)");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity, FatQuantity, "
                       "ProteinQuantity, SCC) VALUES (?, (SELECT MAX(TestID) FROM Test), 0, ?, ?, ?, 120)",
                       -1, &insert, nullptr);
    for (const Cow& cow : cows) {
        sqlite3_bind_int(insert, 1, cow.animalID);
        sqlite3_bind_double(insert, 2, cow.milk);
        sqlite3_bind_double(insert, 3, cow.milk * 3.9 / 100);
        sqlite3_bind_double(insert, 4, cow.milk * 3.2 / 100);
        if (sqlite3_step(insert) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
}

double Milliseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Imports the one file into a fresh copy of the herd per iteration, then writes the floor into
// another fresh copy; the counters compare the two.
template <class MakeImport, class WriteFloorRows>
void MeasureImport(benchmark::State& state, const std::string& herd, const std::string& name,
                   MakeImport makeImport, WriteFloorRows writeFloor) {
    const std::string work = HerdFolder() + "/" + name + ".hrdx";
    const std::string file = HerdFolder() + "/" + name + ".txt";
    std::ofstream(file) << name << "\n";
    double engine = 0, floor = 0;
    int records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(herd, work, std::filesystem::copy_options::overwrite_existing);
        auto doc = std::make_unique<CVantoraDoc>();
        if (!doc->OnOpenDocument(work))
            throw std::runtime_error("cannot open " + work);
        auto import = makeImport(*doc);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!import->ImportFiles({file}, 4))
            state.SkipWithError(import->GetErrorText().c_str());
        engine += Milliseconds(start);
        records = import->GetRecordCount();
        state.PauseTiming();
        import.reset();
        doc.reset();
        if (const char* keep = std::getenv("VT_KEEP_IMPORT"))
            std::filesystem::copy_file(work, keep, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(herd, work, std::filesystem::copy_options::overwrite_existing);
        const auto floorStart = std::chrono::steady_clock::now();
        writeFloor(work);
        floor += Milliseconds(floorStart);
        state.ResumeTiming();
    }
    std::filesystem::remove(work);
    std::filesystem::remove(file);
    state.counters["records"] = records;
    state.counters["floor_ms"] = floor / static_cast<double>(state.iterations());
    state.counters["per_floor"] = engine / floor;
    state.counters["foreign_keys"] = g_floorForeignKeys ? 1 : 0;
}

void BM_ImportTestDay(benchmark::State& state) {
    const std::string herd = vtbench::CachedHerd(HerdFolder(), static_cast<int>(state.range(0)));
    const std::vector<Cow> cows = CowsInHerd(herd);
    MeasureImport(
        state, herd, "import-bench",
        [&](CVantoraDoc& doc) { return std::make_unique<BenchImport>(doc, cows); },
        [&](const std::string& work) { WriteFloor(work, cows); });
}

const platform::DateTime kCalvingDay(2024, 5, 2);
// Computer numbers above those of the generated herd.
constexpr int kFirstNewNumber = 500000;

class NewAnimalReader : public CImportFile {
public:
    explicit NewAnimalReader(int count) : m_count(count) {}
    bool ReadNextRecord() override {
        if (m_next == m_count)
            return false;
        ClearRecord();
        const int number = kFirstNewNumber + m_next++;
        m_record.ComputerNumber.Set(number);
        m_record.BarnName.Set("N" + std::to_string(number));
        m_record.Birthday.Set(platform::DateTime(2021, 3, 1 + number % 28));
        m_record.CalvingDate.Set(kCalvingDay);
        return true;
    }
    int GetPercentDone() override { return static_cast<int>(100LL * m_next / std::max(1, m_count)); }

private:
    int m_count;
    int m_next = 0;
};

class NewAnimalImport : public CImportData {
public:
    NewAnimalImport(CHerdDocument& doc, int count) : CImportData(doc), m_count(count) {}
    bool OnImportMessage(int, const std::string&) override { return true; }
    bool OnImportProgress(int percent, int) override {
        benchmark::DoNotOptimize(percent);
        return true;
    }
    bool QueryImportParameter(bool, bool, platform::DateTime&, int&) override { return false; }
    int GetDefaultBreedID() override { return -1; }
    std::unique_ptr<CImportFile> CreateReader(int, int) override {
        return std::make_unique<NewAnimalReader>(m_count);
    }

private:
    int m_count;
};

// The rows the import writes for each new animal, written as directly as SQLite allows: the Animal
// row, its GroupMembership, the calving Event with one EventArg per argument of the event type
// (no value given), and the reminder the calving sets off (an Event in the future).
[[gnu::noinline]] void WriteNewAnimalsFloor(const std::string& path, int count) {
    FloorConnection connection(path);
    g_floorForeignKeys = connection.ForeignKeys();
    sqlite3* db = connection.Handle();
    Exec(db, "BEGIN IMMEDIATE");
    const int firstAnimal = ReadOne(db, "SELECT IFNULL(MAX(AnimalID), 0) + 1 FROM Animal");
    const int firstEvent = ReadOne(db, "SELECT IFNULL(MAX(EventID), 0) + 1 FROM Event");
    const int group = ReadOne(db, "SELECT MIN(GroupID) FROM [Group] WHERE GroupTypeID = 1");
    const int breed = ReadOne(db, "SELECT MIN(BreedID) FROM Breed");
    const int reminderType = ReadOne(
        db, "SELECT ResultingExpectedEventTypeID FROM ResultingExpectedEvent WHERE EventTypeID = 3000006");
    const int reminderDays = ReadOne(
        db, "SELECT ResultingExpectedEventDays FROM ResultingExpectedEvent WHERE EventTypeID = 3000006");
    const std::string reminderDate = kCalvingDay.AddDays(reminderDays).ToDBString();
    std::vector<std::pair<int, std::string>> arguments;
    {
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT EventTypeArgID, ArgPrompt FROM EventTypeArg WHERE EventTypeID = 3000006",
                           -1, &read, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW)
            arguments.emplace_back(sqlite3_column_int(read, 0),
                                   reinterpret_cast<const char*>(sqlite3_column_text(read, 1)));
        sqlite3_finalize(read);
    }
    sqlite3_stmt* animal = nullptr;
    sqlite3_stmt* member = nullptr;
    sqlite3_stmt* event = nullptr;
    sqlite3_stmt* argument = nullptr;
    sqlite3_stmt* reminder = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Animal (AnimalID, BarnName, BreedID, PurposeCode, DoNotBreed, Sex, "
                       "ComputerNumber, Birthday) VALUES (?, ?, ?, 1, 0, 'F', ?, ?)",
                       -1, &animal, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO GroupMembership (ObjectID, GroupID) VALUES (?, ?)", -1, &member,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, "
                       "EventNotes) VALUES (?, ?, '20240502000000', 0, 3000006, 'Imported event')",
                       -1, &event, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue, ArgPromptDuplicate) "
                       "VALUES (?, ?, '', ?)",
                       -1, &argument, nullptr);
    sqlite3_prepare_v2(
        db,
        "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes) "
        "VALUES (?, ?, ?, 1, ?, '')",
        -1, &reminder, nullptr);
    auto step = [db](sqlite3_stmt* statement) {
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(statement);
    };
    for (int i = 0; i < count; ++i) {
        const int number = kFirstNewNumber + i;
        const int animalID = firstAnimal + i;
        const int calvingID = firstEvent + 2 * i;
        const std::string name = "N" + std::to_string(number);
        const std::string birthday = platform::DateTime(2021, 3, 1 + number % 28).ToDBString();
        sqlite3_bind_int(animal, 1, animalID);
        sqlite3_bind_text(animal, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(animal, 3, breed);
        sqlite3_bind_int(animal, 4, number);
        sqlite3_bind_text(animal, 5, birthday.c_str(), -1, SQLITE_TRANSIENT);
        step(animal);
        sqlite3_bind_int(member, 1, animalID);
        sqlite3_bind_int(member, 2, group);
        step(member);
        sqlite3_bind_int(event, 1, calvingID);
        sqlite3_bind_int(event, 2, animalID);
        step(event);
        for (const auto& [argumentID, prompt] : arguments) {
            sqlite3_bind_int(argument, 1, calvingID);
            sqlite3_bind_int(argument, 2, argumentID);
            sqlite3_bind_text(argument, 3, prompt.c_str(), -1, SQLITE_TRANSIENT);
            step(argument);
        }
        if (reminderType > 0) {
            sqlite3_bind_int(reminder, 1, calvingID + 1);
            sqlite3_bind_int(reminder, 2, animalID);
            sqlite3_bind_text(reminder, 3, reminderDate.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(reminder, 4, reminderType);
            step(reminder);
        }
    }
    for (sqlite3_stmt* statement : {animal, member, event, argument, reminder})
        sqlite3_finalize(statement);
    Exec(db, "COMMIT");
}

void BM_ImportNewAnimals(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    MeasureImport(
        state, vtbench::CachedHerd(HerdFolder(), 1000), "import-new-bench",
        [&](CVantoraDoc& doc) { return std::make_unique<NewAnimalImport>(doc, count); },
        [&](const std::string& work) { WriteNewAnimalsFloor(work, count); });
}

BENCHMARK(BM_ImportTestDay)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ImportNewAnimals)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
