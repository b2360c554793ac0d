#include "model/HerdReadPass.h"

#include "database/AnimalDetailsQueryRS.h"
#include "database/AnimalGroupQueryRS.h"
#include "database/AnimalRS.h"
#include "database/BillingProfileRS.h"
#include "database/BreedRS.h"
#include "database/CodeRS.h"
#include "database/CustomerRS.h"
#include "database/Globals.h"
#include "database/SemenRS.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <system_error>
#include <unordered_map>

namespace {

size_t g_sliceAnimals = CHerdReadPass::kSliceAnimals;

// A kind of record is read for all the animals of a pass (or slice) unless fewer than one in this
// many lack it.
constexpr size_t kFewLacking = 16;

// The filter of the rows of the animals numbered first to last; empty for the whole herd.
std::string SliceFilter(int first, int last) {
    if (first == INT_MIN && last == INT_MAX)
        return {};
    return "AnimalID BETWEEN " + std::to_string(first) + " AND " + std::to_string(last);
}

double Measured(double v) {
    return v == kNullDouble ? -1.0 : v;
}
double OrZero(double v) {
    return v == kNullDouble ? 0.0 : v;
}

// Reads a whole table into `table`, each row by `key` as `row` makes it; the first row of a key
// stays. A table that cannot be read stays unread.
template <class RS, class Table, class Key, class MakeRow>
bool ReadTable(CVTDatabase* db, Table& table, const char* filter, const char* sort, Key key, MakeRow row) {
    table.rows.clear();
    try {
        RS rs(db);
        rs.m_strFilter = filter;
        rs.m_strSort = sort;
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
            table.rows.emplace(key(rs), row(rs));
        rs.Close();
    } catch (CVTDBException&) {
        table.rows.clear();
        return false;
    }
    table.read = true;
    return true;
}

// A birth weight or height; -1 when not recorded.
double BirthMeasure(int v) {
    return v == kNullLong || v < 1 ? -1.0 : v;
}

CAnimalDetailsRow DetailsRow(const CAnimalDetailsQueryRS& rs) {
    return {rs.m_BarnName,
            rs.m_BreedName,
            rs.m_CustomerID,
            rs.m_BillingProfileID,
            BirthMeasure(rs.m_BirthWeight),
            BirthMeasure(rs.m_BirthHeight)};
}
CAnimalGroupRow GroupRow(const CAnimalGroupQueryRS& rs) {
    return {rs.m_GroupID, rs.m_GroupName};
}
CSemenRow SemenRow(CSemenRS& rs) {
    return {rs.m_BarnName, rs.m_NAABCode, rs.IsFieldNull(&rs.m_BreedID) ? -1 : rs.m_BreedID};
}

// The pass orders the records itself: SQLite sorting a table's rows costs more than reading them.
// It orders them as SQLite does for the values the program stores in key columns, NULL and whole
// numbers. A key column holding anything else (a text left by an import, say) sends the read back
// to SQLite's own ORDER BY, the rows then taken in the order they come.
struct KeyNotOrderable {};

int64_t OrderKey(const CVTRecordSet& rs, int column) {
    int64_t key = 0;
    if (!rs.GetOrderKeyAt(column, key))
        throw KeyNotOrderable();
    return key;
}

// A whole-number column as a bound member reads it, and as a key when it holds one: read once.
struct WholeColumn {
    int value = 0;
    bool orderable = false;
    int64_t key = 0;
    // The key, or KeyNotOrderable.
    int64_t Key() const {
        if (!orderable)
            throw KeyNotOrderable();
        return key;
    }
    // A row's animal number is its first key: a number the row was not filed under as a whole
    // number (a real number, or one beyond an int) would group the rows otherwise.
    void CheckAnimalKey() const {
        if (Key() != value)
            throw KeyNotOrderable();
    }
};
WholeColumn ReadWhole(const CVTRecordSet& rs, int column) {
    WholeColumn c;
    c.orderable = rs.GetOrderKeyAt(column, c.key);
    if (!c.orderable)
        c.value = rs.GetLongAt(column);
    else
        c.value = c.key == INT64_MIN ? kNullLong : static_cast<int>(c.key); // as the int member reads it
    return c;
}

// Runs `read(ordered)` with the pass ordering the rows, and again with SQLite ordering them when a
// key cannot be ordered here. Each run starts afresh.
template <class Read> void ReadOrdering(Read read) {
    try {
        read(false);
    } catch (const KeyNotOrderable&) {
        read(true);
    }
}

// Rows kept by animal as they are read: they come in runs by animal, so the animal's list is looked
// up only when the animal changes.
template <class Row> struct RowsByAnimal {
    std::unordered_map<int, std::vector<Row>> lists;
    int currentID = 0;
    std::vector<Row>* current = nullptr;
    std::vector<Row>& Of(int animalID) {
        if (!current || animalID != currentID) {
            currentID = animalID;
            current = &lists[animalID];
        }
        return *current;
    }
    void Clear() {
        lists.clear();
        current = nullptr;
    }
};

// Each animal's rows, ordered by `less` when the pass orders them, go to the animal's list in
// `lists` as `take` makes them. The lists are kept for long: no spare room. The keyed rows go as
// soon as each list is made, so that the room never holds a slice's rows twice.
template <class Row, class List, class Less, class Take>
void MakeLists(RowsByAnimal<Row>& rows, bool toOrder, Less less, std::unordered_map<int, List>& lists, Take take) {
    for (auto& [id, list] : rows.lists) {
        if (toOrder)
            std::sort(list.begin(), list.end(), less);
        List& made = lists[id];
        made.reserve(made.size() + list.size());
        for (Row& row : list)
            made.push_back(take(row));
        list = std::vector<Row>();
    }
    rows.Clear();
}

// The tests by number, joined here to test days and sessions: a herd has few.
struct TestOfRows {
    int64_t dateKey = 0;
    bool dateOrderable = false;
    platform::DateTime date;
};
std::unordered_map<int64_t, TestOfRows> ReadTests(CVTDatabase* db) {
    std::unordered_map<int64_t, TestOfRows> tests;
    CVTRecordSet rs(db);
    for (rs.Open("SELECT TestID, TestDate FROM [Test]"); !rs.IsEOF(); rs.MoveNext()) {
        const int64_t id = OrderKey(rs, 0);
        if (id == INT64_MIN) // NULL: joined to nothing
            continue;
        TestOfRows& test = tests[id];
        test.dateOrderable = rs.GetOrderKeyAt(1, test.dateKey);
        test.date = rs.GetDateAt(1);
    }
    rs.Close();
    return tests;
}

// A day's last moment as a key, as SQLite compares a stored date with the text of one.
int64_t DateKey(const platform::DateTime& date) {
    const std::string text = date.ToDBString();
    if (text.size() != 14 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw KeyNotOrderable();
    return std::stoll(text);
}

} // namespace

struct CHerdReadPass::SliceRecords {
    unsigned read = 0; // the kinds read whole
    std::unordered_map<int, CEventList> events;
    std::unordered_map<int, std::vector<CAnimal::TestDayRow>> testDays;
    std::unordered_map<int, std::map<int, std::array<double, 3>>> summaries;
    std::unordered_map<int, CLactationDataList> sessions; // the newest two, newest first
    // Moves the kinds `records` of `from` here.
    void Take(SliceRecords& from, unsigned records) {
        records &= from.read;
        if (records & kEvents)
            events = std::move(from.events);
        if (records & kTestDays)
            testDays = std::move(from.testDays);
        if (records & kSummaries)
            summaries = std::move(from.summaries);
        if (records & kSessions)
            sessions = std::move(from.sessions);
        read |= records;
    }
};

struct CHerdReadPass::SliceReading {
    size_t slice;
    unsigned records; // the kinds read and not yet given
    std::future<SliceRecords> result;
    std::optional<SliceRecords> read; // once the reading is done
};

// One thread and one connection for a pass's readings ahead: they run in the order given. The
// connection is used by that thread alone.
class CHerdReadPass::Reader {
public:
    using Reading = std::function<SliceRecords(CVTDatabase*)>;
    explicit Reader(std::unique_ptr<CVTDatabase> connection)
        : m_connection(std::move(connection)), m_thread([this] { Run(); }) {}
    // Ends after the reading under way; those not begun are dropped.
    ~Reader() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_readings.clear();
        }
        m_wake.notify_one();
        m_thread.join();
    }
    std::future<SliceRecords> Add(Reading reading) {
        std::packaged_task<SliceRecords()> task(
            [this, reading = std::move(reading)] { return reading(m_connection.get()); });
        std::future<SliceRecords> result = task.get_future();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_readings.push_back(std::move(task));
        }
        m_wake.notify_one();
        return result;
    }

private:
    void Run() {
        for (;;) {
            std::packaged_task<SliceRecords()> task;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || !m_readings.empty(); });
                if (m_stop)
                    return;
                task = std::move(m_readings.front());
                m_readings.pop_front();
            }
            task();
        }
    }
    std::unique_ptr<CVTDatabase> m_connection;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<SliceRecords()>> m_readings;
    bool m_stop = false;
    std::thread m_thread; // last: it starts once the rest is made
};

// --- The single-row reads ---

template <class RS, class Row, class MakeRow>
std::optional<Row> CHerdReadPass::ReadRow(CHerdDocument* document, Table<Row> CHerdReadPass::*table,
                                          unsigned records, int key, const std::string& filter,
                                          const char* sort, MakeRow makeRow) {
    // The key is bound to the filter's "?": one compiled statement serves every row read this way.
    CHerdReadPass* pass = document ? document->GetReadPass() : nullptr;
    if (pass)
        pass->Provide(records);
    if (pass && (pass->*table).read) {
        const auto& rows = (pass->*table).rows;
        auto it = rows.find(key);
        return it == rows.end() ? std::nullopt : std::optional<Row>(it->second);
    }
    RS rs(document->GetDatabase());
    rs.m_strFilter = filter;
    rs.m_filterValues = {key};
    rs.m_strSort = sort;
    rs.Open();
    std::optional<Row> found;
    if (!rs.IsEOF())
        found = makeRow(rs);
    rs.Close();
    return found;
}

std::optional<CAnimalDetailsRow> ReadAnimalDetails(CHerdDocument* document, int animalID) {
    return CHerdReadPass::ReadRow<CAnimalDetailsQueryRS>(
        document, &CHerdReadPass::m_details, CHerdReadPass::kIdentity, animalID,
        "AnimalID = ?", "", DetailsRow);
}

std::optional<CAnimalGroupRow> ReadAnimalGroup(CHerdDocument* document, int animalID) {
    return CHerdReadPass::ReadRow<CAnimalGroupQueryRS>(
        document, &CHerdReadPass::m_groups, CHerdReadPass::kLookups, animalID,
        "AnimalID = ?", "GroupID", GroupRow);
}

std::optional<CSemenRow> ReadSemenRow(CHerdDocument* document, int semenID) {
    return CHerdReadPass::ReadRow<CSemenRS>(document, &CHerdReadPass::m_semen, CHerdReadPass::kLookups,
                                            semenID, "SemenID = ?", "", SemenRow);
}

std::optional<std::string> ReadBreedName(CHerdDocument* document, int breedID) {
    return CHerdReadPass::ReadRow<CBreedRS>(document, &CHerdReadPass::m_breeds, CHerdReadPass::kLookups,
                                            breedID, "BreedID = ?", "",
                                            [](const CBreedRS& rs) { return rs.m_BreedName; });
}

std::optional<std::string> ReadReasonName(CHerdDocument* document, int codeID) {
    return CHerdReadPass::ReadRow<CCodeRS>(document, &CHerdReadPass::m_reasons, CHerdReadPass::kLookups,
                                           codeID,
                                           "CodeID = ? AND Name <> '(reserved)'",
                                           "", [](const CCodeRS& rs) { return rs.m_Name; });
}

std::optional<std::string> ReadCustomerName(CHerdDocument* document, int customerID) {
    return CHerdReadPass::ReadRow<CCustomerRS>(document, &CHerdReadPass::m_customers, CHerdReadPass::kLookups,
                                               customerID, "CustomerID = ?", "",
                                               [](const CCustomerRS& rs) { return rs.m_CustomerName; });
}

std::optional<std::string> ReadBillingProfileName(CHerdDocument* document, int profileID) {
    return CHerdReadPass::ReadRow<CBillingProfileRS>(
        document, &CHerdReadPass::m_profiles, CHerdReadPass::kLookups, profileID,
        "BillingProfileID = ?", "",
        [](const CBillingProfileRS& rs) { return rs.m_ProfileName; });
}

// --- The pass ---

void CHerdReadPass::SetSliceSizeForTesting(size_t animals) {
    g_sliceAnimals = std::max<size_t>(animals, 1);
}

CHerdReadPass::CHerdReadPass(CHerdDocument* document, const platform::DateTime& asOf,
                             const std::vector<int>& animalIDs)
    : m_document(document), m_asOf(asOf), m_outer(document->GetReadPass()) {
    m_onlyIDs = animalIDs;
    std::sort(m_onlyIDs.begin(), m_onlyIDs.end());
    m_onlyIDs.erase(std::unique(m_onlyIDs.begin(), m_onlyIDs.end()), m_onlyIDs.end());
    m_onlyList = "(";
    for (int id : m_onlyIDs) {
        m_onlyList += m_onlyList.size() > 1 ? "," : "";
        m_onlyList += std::to_string(id);
    }
    m_onlyList += ")";
    CVantoraObjectList& objects = document->GetObjectList();
    for (int id : m_onlyIDs)
        if (auto* animal = objects.FindByID<CAnimal>(id))
            animal->SetAsOfDate(asOf);
    document->SetReadPass(this);
}

CHerdReadPass::CHerdReadPass(CHerdDocument* document, const platform::DateTime& asOf, Reading reading)
    : m_document(document), m_asOf(asOf), m_outer(document->GetReadPass()) {
    int cursor = -1;
    CVantoraObjectList& objects = document->GetObjectList();
    std::vector<std::pair<int, CAnimal*>> animals;
    for (auto* a = objects.FindFirstOfKind<CAnimal>(cursor); a; a = objects.FindNextOfKind<CAnimal>(cursor)) {
        a->SetAsOfDate(asOf);
        animals.emplace_back(a->GetID(), a);
    }
    if (reading == Reading::InSlices && animals.size() > g_sliceAnimals) { // else read on demand
        std::stable_sort(animals.begin(), animals.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < animals.size(); i += g_sliceAnimals)
            m_sliceFirst.push_back(animals[i].first);
        m_sliceRead.assign(m_sliceFirst.size(), 0);
        m_animals = std::move(animals);
        m_given.reserve(m_animals.size());
    }
    if (reading == Reading::AllAtOnce)
        Provide(kAllRecords);
    document->SetReadPass(this);
}

void CHerdReadPass::Provide(CHerdDocument* document, unsigned records, int animalID) {
    if (CHerdReadPass* pass = document ? document->GetReadPass() : nullptr)
        pass->Provide(records, animalID);
}

void CHerdReadPass::Provide(unsigned records, int animalID) {
    // A pass for a few animals serves them alone; the others read their own.
    if (IsForFewAnimals() && animalID > 0 && !std::binary_search(m_onlyIDs.begin(), m_onlyIDs.end(), animalID))
        return;
    if (!m_sliceFirst.empty()) {
        // The sliced records of the animal's slice; without an animal, the animals read their own.
        const unsigned sliced = records & kSliced;
        records &= ~sliced;
        auto next = std::upper_bound(m_sliceFirst.begin(), m_sliceFirst.end(), animalID);
        if (sliced && animalID > 0 && next != m_sliceFirst.begin()) {
            const size_t slice = static_cast<size_t>(next - m_sliceFirst.begin()) - 1;
            const unsigned unread = sliced & ~m_sliceRead[slice];
            if (unread) {
                m_sliceRead[slice] |= unread;
                ReadSliceRecords(unread, slice);
            }
        }
    }
    records &= ~m_provided;
    if (!records)
        return;
    // The details go with the animal rows, joined with the breeds; the birth measures come from
    // the details.
    if (records & kMeasurements)
        records |= kIdentity & ~m_provided;
    if (records & kIdentity)
        records |= kLookups & ~m_provided;
    m_provided |= records;
    if (records & kLookups)
        ReadLookups();
    ReadRecords(records, INT_MIN, INT_MAX);
}

void CHerdReadPass::Release(CAnimal* animal) {
    auto given = m_given.find(animal);
    if (given == m_given.end())
        return;
    const unsigned records = given->second;
    m_given.erase(given);
    if (records & (kEvents | kTestDays))
        animal->DropProductionPoints();
    // Assigning empty containers hands their room back as well.
    if (records & kEvents) {
        animal->m_events = CEventList();
        animal->m_eventsLoaded = false;
    }
    if (records & kMeasurements) {
        animal->m_measurements = CMeasurementList();
        animal->m_measurementsLoaded = false;
    }
    if (records & kTestDays) {
        animal->m_testDays = std::vector<CAnimal::TestDayRow>();
        animal->m_testDaysLoaded = false;
        animal->m_testDaysResolved = false;
    }
    if (records & kSummaries) {
        animal->m_lactationSummaries.clear();
        animal->m_summariesLoaded = false;
    }
}

CHerdReadPass::~CHerdReadPass() {
    m_reader.reset(); // waits for the reading under way
    m_readingAhead.clear();
    m_document->SetReadPass(m_outer);
    // The parlour sessions read for the pass serve only while it lasts: the file may change after.
    auto forget = [](CAnimal* a) {
        a->m_lastSessions.clear();
        a->m_lastSessionsLoaded = false;
    };
    CVantoraObjectList& objects = m_document->GetObjectList();
    if (IsForFewAnimals()) {
        for (int id : m_onlyIDs)
            if (auto* a = objects.FindByID<CAnimal>(id))
                forget(a);
        return;
    }
    int cursor = -1;
    for (auto* a = objects.FindFirstOfKind<CAnimal>(cursor); a; a = objects.FindNextOfKind<CAnimal>(cursor))
        forget(a);
}

void CHerdReadPass::ReadLookups() {
    CVTDatabase* db = m_document->GetDatabase();
    auto read = [this](bool ok) { m_complete = m_complete && ok; };
    const std::string groupsOf = IsForFewAnimals() ? "AnimalID IN " + m_onlyList : std::string();
    read(ReadTable<CAnimalGroupQueryRS>(
        db, m_groups, groupsOf.c_str(), "AnimalID, GroupID",
        [](const CAnimalGroupQueryRS& rs) { return rs.m_AnimalID; }, GroupRow));
    read(ReadTable<CSemenRS>(
        db, m_semen, "", "", [](const CSemenRS& rs) { return rs.m_SemenID; }, SemenRow));
    read(ReadTable<CBreedRS>(
        db, m_breeds, "", "", [](const CBreedRS& rs) { return rs.m_BreedID; },
        [](const CBreedRS& rs) { return rs.m_BreedName; }));
    read(ReadTable<CCodeRS>(
        db, m_reasons, "Name <> '(reserved)'", "", [](const CCodeRS& rs) { return rs.m_CodeID; },
        [](const CCodeRS& rs) { return rs.m_Name; }));
    read(ReadTable<CCustomerRS>(
        db, m_customers, "", "", [](const CCustomerRS& rs) { return rs.m_CustomerID; },
        [](const CCustomerRS& rs) { return rs.m_CustomerName; }));
    read(ReadTable<CBillingProfileRS>(
        db, m_profiles, "", "", [](const CBillingProfileRS& rs) { return rs.m_BillingProfileID; },
        [](const CBillingProfileRS& rs) { return rs.m_ProfileName; }));
}

// Each list is built exactly as the animal builds it for itself; only the reading is done once for
// the herd. Animals whose records are loaded already keep them.
void CHerdReadPass::ReadRecords(unsigned records, int first, int last, SliceRecords* readAhead) {
    CHerdDocument* document = m_document;
    CVTDatabase* db = document->GetDatabase();
    const platform::DateTime& asOf = m_asOf;
    std::unordered_map<int, CAnimal*> animals;
    if (!m_animals.empty()) {
        auto a = std::lower_bound(m_animals.begin(), m_animals.end(), first,
                                  [](const auto& x, int id) { return x.first < id; });
        auto end = std::upper_bound(a, m_animals.end(), last, [](int id, const auto& x) { return id < x.first; });
        animals.reserve(static_cast<size_t>(end - a));
        for (; a != end; ++a)
            animals.emplace(a->first, a->second);
    } else if (IsForFewAnimals()) {
        CVantoraObjectList& objects = document->GetObjectList();
        for (int id : m_onlyIDs)
            if (auto* a = objects.FindByID<CAnimal>(id))
                animals.emplace(id, a);
    } else {
        int cursor = -1;
        CVantoraObjectList& objects = document->GetObjectList();
        for (auto* a = objects.FindFirstOfKind<CAnimal>(cursor); a; a = objects.FindNextOfKind<CAnimal>(cursor))
            if (a->GetID() >= first && a->GetID() <= last)
                animals.emplace(a->GetID(), a);
    }
    // The rows of a slice's animals (or the pass's few) only; the events' arguments by their events.
    const std::string inSlice = IsForFewAnimals() ? "AnimalID IN " + m_onlyList : SliceFilter(first, last);
    const bool slice = !inSlice.empty();
    auto failed = [this] { m_complete = false; };
    // Records that every animal holds already are not read again. When only a few animals lack them
    // (those a change to some animals made read them again), those few read their own through the
    // animal index: the table read for all would cost more than their reads.
    auto fewLack = [&animals](bool CAnimal::*loaded) {
        const auto lacking = std::count_if(animals.begin(), animals.end(),
                                           [loaded](const auto& a) { return !(a.second->*loaded); });
        return static_cast<size_t>(lacking) * kFewLacking < animals.size() || lacking == 0;
    };
    const std::pair<unsigned, bool CAnimal::*> held[] = {{kEvents, &CAnimal::m_eventsLoaded},
                                                         {kTestDays, &CAnimal::m_testDaysLoaded},
                                                         {kSummaries, &CAnimal::m_summariesLoaded}};
    for (const auto& [kind, loaded] : held)
        if ((records & kind) && fewLack(loaded))
            records &= ~kind;
    // The growth rows have no index by animal: an animal's own read goes through the whole table.
    if ((records & kMeasurements) && std::all_of(animals.begin(), animals.end(), [](const auto& a) {
            return a.second->m_measurementsLoaded;
        }))
        records &= ~kMeasurements;

    // The identity values of every animal, and the details rows: the animals joined with their
    // breeds, as the details view joins them (an animal of an unknown breed has none).
    if (records & kIdentity)
        try {
            m_details.rows.clear();
            CAnimalRS rs(db);
            if (IsForFewAnimals())
                rs.m_strFilter = inSlice;
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                if (auto it = animals.find(rs.m_AnimalID); it != animals.end())
                    it->second->StoreIdentity(rs);
                if (!m_breeds.read)
                    continue;
                if (auto breed = m_breeds.rows.find(rs.m_BreedID); breed != m_breeds.rows.end())
                    m_details.rows.emplace(rs.m_AnimalID,
                                           CAnimalDetailsRow{rs.m_BarnName, breed->second, rs.m_CustomerID,
                                                             rs.m_BillingProfileID,
                                                             BirthMeasure(rs.m_BirthWeight),
                                                             BirthMeasure(rs.m_BirthHeight)});
            }
            rs.Close();
            m_details.read = m_breeds.read;
        } catch (CVTDBException&) {
            m_details.rows.clear();
            m_details.read = false;
            failed();
        }

    // Events with their arguments, test days, stored summaries and parlour sessions: those read
    // ahead for a slice where they were read whole, the rest now.
    if (const unsigned sliced = records & kSliced) {
        SliceRecords read;
        if (readAhead)
            read.Take(*readAhead, sliced);
        if (const unsigned now = sliced & ~read.read) {
            if (now & kEvents)
                ReadArguments(db);
            SliceRecords more = ReadSlice(db, document, m_argumentsComplete ? &m_arguments : nullptr, asOf,
                                          now, inSlice, &animals);
            read.Take(more, now);
            if (now & ~more.read)
                failed();
        }
        // Animals that hold their records already keep them; those without rows have none.
        if (read.read & kEvents) {
            for (auto& [id, events] : read.events) {
                auto it = animals.find(id);
                if (it == animals.end() || it->second->m_eventsLoaded)
                    continue;
                it->second->m_events = std::move(events);
                it->second->m_eventsLoaded = true;
                m_given[it->second] |= kEvents;
            }
            read.events.clear();
            for (auto& [id, animal] : animals)
                if (!animal->m_eventsLoaded) {
                    animal->m_events.clear();
                    animal->m_eventsLoaded = true;
                    m_given[animal] |= kEvents;
                }
        }
        if (read.read & kTestDays)
            for (auto& [id, animal] : animals) {
                if (animal->m_testDaysLoaded)
                    continue;
                auto found = read.testDays.find(id);
                animal->m_testDays = found == read.testDays.end() ? std::vector<CAnimal::TestDayRow>()
                                                                  : std::move(found->second);
                animal->m_testDaysLoaded = true;
                m_given[animal] |= kTestDays;
            }
        if (read.read & kSummaries)
            for (auto& [id, animal] : animals) {
                if (animal->m_summariesLoaded)
                    continue;
                auto found = read.summaries.find(id);
                animal->m_lactationSummaries = found == read.summaries.end()
                                                   ? std::map<int, std::array<double, 3>>()
                                                   : std::move(found->second);
                animal->m_summariesLoaded = true;
                m_given[animal] |= kSummaries;
            }
        // The sessions serve the animal's next evaluation on the as-of day.
        if (read.read & kSessions)
            for (auto& [id, animal] : animals) {
                auto found = read.sessions.find(id);
                animal->m_lastSessions =
                    found == read.sessions.end() ? CLactationDataList() : std::move(found->second);
                animal->m_lastSessionsDay = asOf.DateOnly();
                animal->m_lastSessionsLoaded = true;
            }
        // Read for the whole herd, the events have all their arguments: let go of them.
        if (!slice && (sliced & kEvents))
            m_arguments = std::vector<EventArgument>();
    }

    // Measurements: the birth weight and height (from the details rows), then the growth rows.
    if (records & kMeasurements)
        try {
            if (!m_details.read) {
                failed();
            } else {
                // Animals without a birthday or a details row cannot load measurements; they keep that
                // answer.
                std::unordered_map<int, platform::DateTime> birthdays;
                std::unordered_map<int, CMeasurementList> lists;
                birthdays.reserve(animals.size());
                lists.reserve(animals.size());
                const platform::DateTime today = GetToday();
                for (auto& [id, animal] : animals) {
                    platform::DateTime birthday;
                    const std::string text = animal->GetPropertyValue("Birthday", today);
                    auto birth = m_details.rows.find(id);
                    if (animal->m_measurementsLoaded || text == kNoDate ||
                        !ParseDisplayDate(text, birthday) || birth == m_details.rows.end())
                        continue;
                    birthdays.emplace(id, birthday);
                    CMeasurementList& list = lists[id];
                    if (birth->second.BirthWeight > 0 || birth->second.BirthHeight > 0) {
                        auto m = std::make_unique<CMeasurement>();
                        m->Weight = birth->second.BirthWeight;
                        m->Height = birth->second.BirthHeight;
                        m->BCS = -1.0;
                        m->Date = birthday;
                        m->AgeInDays = 0;
                        m->AtBirth = true;
                        list.push_back(std::move(m));
                    }
                }
                // The growth rows by animal, date and the order stored; kept by animal as they come
                // (in runs by animal), each animal's ordered once all are in.
                struct GrowthRow {
                    int64_t date, row;
                    std::unique_ptr<CMeasurement> measurement;
                };
                RowsByAnimal<GrowthRow> rows;
                bool toOrder = false;
                ReadOrdering([&](bool ordered) {
                    rows.Clear();
                    toOrder = !ordered;
                    CVTRecordSet growth(db);
                    growth.Open(
                        std::string("SELECT AnimalID, Date, Weight, Height, BCS, rowid FROM [Growth]") +
                        (IsForFewAnimals() ? " WHERE " + inSlice : std::string()) +
                        (ordered ? " ORDER BY AnimalID, Date, rowid" : ""));
                    int birthdayOf = 0;
                    const platform::DateTime* birthday = nullptr;
                    for (; !growth.IsEOF(); growth.MoveNext()) {
                        const WholeColumn animal = ReadWhole(growth, 0);
                        const int animalID = animal.value;
                        if (!birthday || animalID != birthdayOf) {
                            auto found = birthdays.find(animalID);
                            birthday = found == birthdays.end() ? nullptr : &found->second;
                            birthdayOf = animalID;
                        }
                        if (!birthday)
                            continue;
                        GrowthRow& row = rows.Of(animalID).emplace_back(GrowthRow{0, 0, nullptr});
                        if (!ordered) {
                            animal.CheckAnimalKey();
                            row.date = OrderKey(growth, 1);
                            row.row = OrderKey(growth, 5);
                        }
                        auto m = std::make_unique<CMeasurement>();
                        m->Weight = Measured(growth.GetDoubleAt(2));
                        m->Height = Measured(growth.GetDoubleAt(3));
                        m->BCS = Measured(growth.GetDoubleAt(4));
                        m->Date = growth.GetDateAt(1);
                        m->AgeInDays = WholeDays(*birthday, m->Date);
                        row.measurement = std::move(m);
                    }
                    growth.Close();
                });
                // A row number is used once: the order is whole.
                MakeLists(
                    rows, toOrder,
                    [](const GrowthRow& a, const GrowthRow& b) {
                        return a.date != b.date ? a.date < b.date : a.row < b.row;
                    },
                    lists, [](GrowthRow& row) { return std::move(row.measurement); });
                for (auto& [id, list] : lists) {
                    list.shrink_to_fit();
                    CAnimal* animal = animals[id];
                    animal->m_measurements = std::move(list);
                    animal->m_measurementsLoaded = true;
                    m_given[animal] |= kMeasurements;
                }
            }
        } catch (CVTDBException&) {
            failed();
        }

}


// The arguments of the whole herd are read once, by event (a slice's would be looked up event by
// event), and go with the events only when all of them could be read.
void CHerdReadPass::ReadArguments(CVTDatabase* db) {
    if (m_argumentsRead)
        return;
    m_argumentsRead = true;
    try {
        ReadOrdering([&](bool ordered) {
            m_arguments.clear();
            CVTRecordSet arg(db);
            // A pass for a few animals reads the arguments of their events only.
            arg.Open(IsForFewAnimals()
                         ? "SELECT a.EventID, a.EventTypeArgID, a.ArgValue FROM [EventArg] a JOIN [Event] e ON "
                           "e.EventID = a.EventID WHERE e.AnimalID IN " +
                               m_onlyList + " ORDER BY a.EventID, a.EventTypeArgID"
                         : std::string("SELECT EventID, EventTypeArgID, ArgValue FROM [EventArg]") +
                               (ordered ? " ORDER BY EventID, EventTypeArgID" : ""));
            for (; !arg.IsEOF(); arg.MoveNext()) {
                const int eventID = arg.GetLongAt(0);
                const int typeArgID = arg.GetLongAt(1);
                if (!ordered && (OrderKey(arg, 0) != eventID || OrderKey(arg, 1) != typeArgID))
                    throw KeyNotOrderable();
                m_arguments.push_back({eventID, typeArgID, arg.GetTextAt(2)});
            }
            arg.Close();
            // One argument of a type per event: the order is whole.
            if (!ordered)
                std::sort(m_arguments.begin(), m_arguments.end(),
                          [](const EventArgument& a, const EventArgument& b) {
                              return a.eventID != b.eventID ? a.eventID < b.eventID : a.typeArgID < b.typeArgID;
                          });
        });
        m_arguments.shrink_to_fit();
        m_argumentsComplete = true;
    } catch (CVTDBException&) {
        m_arguments.clear();
        m_complete = false;
    }
}

// Each list is built exactly as the animal builds it for itself. Nothing here touches the pass or
// the animals but through `wanted`, which only the pass's own thread gives.
CHerdReadPass::SliceRecords CHerdReadPass::ReadSlice(CVTDatabase* db, CHerdDocument* document,
                                                     const std::vector<EventArgument>* arguments,
                                                     const platform::DateTime& asOf, unsigned records,
                                                     const std::string& inSlice,
                                                     const std::unordered_map<int, CAnimal*>* wanted) {
    SliceRecords read;
    const bool slice = !inSlice.empty();
    // The rows of an animal in the slice (that does not hold them yet).
    auto wants = [wanted](int animalID, bool CAnimal::*loaded) {
        if (!wanted)
            return true;
        auto it = wanted->find(animalID);
        return it != wanted->end() && !(loaded && it->second->*loaded);
    };

    // Each animal's events with their keys (read in runs by animal), ordered once all are in as the
    // animal orders its own: by date, type and number. The arguments come by event.
    if (records & kEvents)
        try {
            struct EventRow {
                int64_t date, type, id;
                std::unique_ptr<CVTEvent> event;
            };
            RowsByAnimal<EventRow> rows;
            bool toOrder = false;
            ReadOrdering([&](bool ordered) {
                rows.Clear();
                toOrder = !ordered;
                std::string sql =
                    "SELECT EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes, "
                    "OperatorID, EventCost, ProtocolID FROM [Event]";
                if (slice)
                    sql += " WHERE " + inSlice;
                if (ordered)
                    sql += " ORDER BY AnimalID, EventDate, EventTypeID, EventID";
                CVTRecordSet rs(db);
                for (rs.Open(sql); !rs.IsEOF(); rs.MoveNext()) {
                    const WholeColumn animal = ReadWhole(rs, 1);
                    const int animalID = animal.value;
                    if (!wants(animalID, &CAnimal::m_eventsLoaded))
                        continue;
                    const platform::DateTime date = rs.GetDateAt(2);
                    if (!date.IsValid() || date.Days() <= 0)
                        continue;
                    EventRow& row = rows.Of(animalID).emplace_back(EventRow{0, 0, 0, nullptr});
                    const WholeColumn id = ReadWhole(rs, 0);
                    const WholeColumn type = ReadWhole(rs, 4);
                    const int eventID = id.value;
                    if (!ordered) {
                        animal.CheckAnimalKey();
                        row.date = OrderKey(rs, 2);
                        row.type = type.Key();
                        row.id = id.Key();
                    }
                    auto event = std::make_unique<CVTEvent>(document, animalID, eventID, date);
                    event->EventNotes = rs.GetTextAt(5);
                    event->EventTypeID = OrMinusOne(type.value);
                    event->IsFutureEvent = rs.GetLongAt(3) != 0; // a null flag counts as set
                    event->OperatorID = OrMinusOne(rs.GetLongAt(6));
                    const platform::Currency cost = rs.GetCurrencyAt(7);
                    event->EventCost = cost.IsNull() ? platform::Currency() : cost;
                    event->ProtocolID = OrMinusOne(rs.GetLongAt(8));
                    if (arguments) {
                        CEventArgList& list = event->GetArgList(); // loaded, none yet
                        auto a = std::lower_bound(arguments->begin(), arguments->end(), eventID,
                                                  [](const EventArgument& x, int id) { return x.eventID < id; });
                        auto end = a;
                        while (end != arguments->end() && end->eventID == eventID)
                            ++end;
                        list.reserve(static_cast<size_t>(end - a));
                        for (; a != end; ++a) {
                            auto argument = std::make_unique<CEventArg>();
                            argument->EventTypeArgID = a->typeArgID;
                            argument->ArgValue = a->value;
                            list.push_back(std::move(argument));
                        }
                    }
                    row.event = std::move(event);
                }
                rs.Close();
            });
            // An event number is used once: the order is whole.
            MakeLists(
                rows, toOrder,
                [](const EventRow& a, const EventRow& b) {
                    if (a.date != b.date)
                        return a.date < b.date;
                    return a.type != b.type ? a.type < b.type : a.id < b.id;
                },
                read.events, [](EventRow& row) { return std::move(row.event); });
            read.read |= kEvents;
        } catch (CVTDBException&) {
            read.events.clear();
        }

    // Test days, in the order each animal reads its own: by date and test, two rows of one test in
    // the order stored. The tests' dates are joined here.
    if (records & kTestDays)
        try {
            // Each animal's rows with their keys (read in runs by animal), ordered once all are in.
            struct TestDay {
                int64_t date, test, row;
                CAnimal::TestDayRow values;
            };
            RowsByAnimal<TestDay> rows;
            bool toOrder = false;
            ReadOrdering([&](bool ordered) {
                rows.Clear();
                toOrder = !ordered;
                std::unordered_map<int64_t, TestOfRows> tests;
                std::string sql;
                if (ordered) {
                    sql = "SELECT AnimalID, TestID, MilkQuantity, FatQuantity, ProteinQuantity, SCC, TestDate "
                          "FROM [LactationQuery] WHERE TestID <> -1";
                    if (slice)
                        sql += " AND " + inSlice;
                    sql += " ORDER BY AnimalID, TestDate, TestID";
                } else {
                    tests = ReadTests(db);
                    sql = "SELECT AnimalID, TestID, MilkQuantity, FatQuantity, ProteinQuantity, SCC, rowid "
                          "FROM [Lactation]";
                    if (slice)
                        sql += " WHERE " + inSlice;
                }
                CVTRecordSet rs(db);
                for (rs.Open(sql); !rs.IsEOF(); rs.MoveNext()) {
                    const WholeColumn animal = ReadWhole(rs, 0);
                    const int animalID = animal.value;
                    if (!wants(animalID, &CAnimal::m_testDaysLoaded))
                        continue;
                    const WholeColumn testID = ReadWhole(rs, 1);
                    TestDay day{0, 0, 0, {}};
                    if (ordered) {
                        day.values.TestDate = rs.GetDateAt(6);
                    } else {
                        day.test = testID.Key();
                        if (day.test == -1 || day.test == INT64_MIN) // a summary, or no test
                            continue;
                        auto test = tests.find(day.test);
                        if (test == tests.end())
                            continue;
                        if (!test->second.dateOrderable)
                            throw KeyNotOrderable();
                        animal.CheckAnimalKey();
                        day.date = test->second.dateKey;
                        day.row = OrderKey(rs, 6);
                        day.values.TestDate = test->second.date;
                    }
                    day.values.Milk = rs.GetDoubleAt(2);
                    day.values.Fat = rs.GetDoubleAt(3);
                    day.values.Protein = rs.GetDoubleAt(4);
                    day.values.TestID = testID.value;
                    day.values.SCC = rs.GetLongAt(5);
                    rows.Of(animalID).push_back(day);
                }
                rs.Close();
            });
            MakeLists(
                rows, toOrder,
                [](const TestDay& a, const TestDay& b) {
                    if (a.date != b.date)
                        return a.date < b.date;
                    return a.test != b.test ? a.test < b.test : a.row < b.row;
                },
                read.testDays, [](const TestDay& day) { return day.values; });
            read.read |= kTestDays;
        } catch (CVTDBException&) {
            read.testDays.clear();
        }

    // Stored lactation summaries; of two for one lactation the first stored counts.
    if (records & kSummaries)
        try {
            auto& summaries = read.summaries;
            ReadOrdering([&](bool ordered) {
                summaries.clear();
                CVTRecordSet rs(db);
                // Each animal's rows in the order stored, however the animals' rows interleave.
                rs.Open(std::string("SELECT AnimalID, Lactation, MilkQuantity, FatQuantity, ProteinQuantity "
                                    "FROM [Lactation] WHERE TestID = -1") +
                        (slice ? " AND " + inSlice : std::string()) + " ORDER BY " +
                        (ordered ? "AnimalID, rowid" : "rowid"));
                for (; !rs.IsEOF(); rs.MoveNext()) {
                    const WholeColumn animal = ReadWhole(rs, 0);
                    const int animalID = animal.value;
                    if (!wants(animalID, &CAnimal::m_summariesLoaded))
                        continue;
                    if (!ordered)
                        animal.CheckAnimalKey();
                    summaries[animalID].emplace(rs.GetLongAt(1),
                                                std::array<double, 3>{OrZero(rs.GetDoubleAt(2)),
                                                                      OrZero(rs.GetDoubleAt(3)),
                                                                      OrZero(rs.GetDoubleAt(4))});
                }
                rs.Close();
            });
            read.read |= kSummaries;
        } catch (CVTDBException&) {
            read.summaries.clear();
        }


    // The newest two parlour sessions up to the end of the as-of day: by date, session and test,
    // newest first. The tests' dates are joined here.
    if (records & kSessions)
        try {
            const platform::DateTime day = asOf.DateOnly();
            const platform::DateTime endOfDay(day.GetYear(), day.GetMonth(), day.GetDay(), 23, 59, 59);
            struct Newest {
                std::array<int64_t, 3> keys[2]; // date, session, test: the greater the newer
                CLactationDataList sessions;    // the newest first
            };
            std::unordered_map<int, Newest> newest;
            ReadOrdering([&](bool ordered) {
                newest.clear();
                std::unordered_map<int64_t, TestOfRows> tests;
                int64_t last = 0;
                std::string sql =
                    "SELECT AnimalID, TestID, Milking, MilkQuantity, MilkingTime, PeakTemperature, "
                    "TemperatureFlag, PeakFlowRate, SCCIndication, Conductivity";
                if (ordered) {
                    sql += ", TestDate FROM [ParlorQuery] WHERE TestDate <= '" + endOfDay.ToDBString() + "'";
                    if (slice)
                        sql += " AND " + inSlice;
                    sql += " ORDER BY AnimalID, TestDate DESC, Milking DESC, TestID DESC";
                } else {
                    last = DateKey(endOfDay);
                    tests = ReadTests(db);
                    sql += " FROM [Parlor]";
                    if (slice)
                        sql += " WHERE " + inSlice;
                }
                CVTRecordSet rs(db);
                int64_t sequence = 0;
                for (rs.Open(sql); !rs.IsEOF(); rs.MoveNext()) {
                    const WholeColumn animal = ReadWhole(rs, 0);
                    const int animalID = animal.value;
                    if (!wants(animalID, nullptr))
                        continue;
                    const WholeColumn testID = ReadWhole(rs, 1);
                    const WholeColumn milking = ReadWhole(rs, 2);
                    std::array<int64_t, 3> key{};
                    const TestOfRows* test = nullptr;
                    if (ordered) {
                        key[0] = --sequence; // the first rows are the newest
                    } else {
                        auto found = tests.find(testID.Key());
                        if (found == tests.end())
                            continue;
                        test = &found->second;
                        if (!test->dateOrderable)
                            throw KeyNotOrderable();
                        if (test->dateKey == INT64_MIN || test->dateKey > last) // none, or later
                            continue;
                        animal.CheckAnimalKey();
                        key = {test->dateKey, milking.Key(), found->first};
                    }
                    Newest& n = newest[animalID];
                    const size_t held = n.sessions.size();
                    if (held == 2 && key <= n.keys[1])
                        continue;
                    // The session goes before those it is newer than; a third drops out.
                    size_t at = held;
                    while (at > 0 && key > n.keys[at - 1])
                        --at;
                    std::unique_ptr<CLactationData> s;
                    if (held == 2) {
                        s = std::move(n.sessions.back());
                        n.sessions.pop_back();
                        *s = CLactationData();
                    } else {
                        s = std::make_unique<CLactationData>();
                    }
                    s->AnimalID = animalID;
                    s->TestID = testID.value;
                    s->TestDate = test ? test->date : rs.GetDateAt(10);
                    s->Milking = milking.value;
                    s->Milk = rs.GetDoubleAt(3);
                    s->MilkingTime = rs.GetLongAt(4);
                    s->PeakTemperature = rs.GetDoubleAt(5);
                    s->TemperatureFlag = rs.GetLongAt(6);
                    s->PeakFlowRate = rs.GetLongAt(7);
                    s->SCCIndication = rs.GetTextAt(8);
                    s->Conductivity = rs.GetLongAt(9);
                    n.sessions.insert(n.sessions.begin() + static_cast<std::ptrdiff_t>(at), std::move(s));
                    if (at == 0 && held > 0)
                        n.keys[1] = n.keys[0];
                    n.keys[at] = key;
                }
                rs.Close();
            });
            for (auto& [id, n] : newest)
                read.sessions.emplace(id, std::move(n.sessions));
            read.read |= kSessions;
        } catch (CVTDBException&) {
            read.sessions.clear();
        }
    return read;
}

void CHerdReadPass::ReadSliceRecords(unsigned records, size_t slice) {
    const int first = m_sliceFirst[slice];
    const int last = slice + 1 < m_sliceFirst.size() ? m_sliceFirst[slice + 1] - 1 : INT_MAX;
    // What was read ahead for the slice; what could not be read there is read here again.
    SliceRecords ahead;
    for (auto reading = m_readingAhead.begin(); reading != m_readingAhead.end();) {
        SliceReading& r = **reading;
        if (r.slice != slice || !(r.records & records)) {
            ++reading;
            continue;
        }
        if (!r.read) {
            try {
                r.read = r.result.get();
            } catch (...) {
                r.read = SliceRecords(); // nothing read there: read on the list's own connection
            }
        }
        ahead.Take(*r.read, r.records & records);
        r.records &= ~records;
        if (r.records)
            ++reading;
        else
            reading = m_readingAhead.erase(reading);
    }
    ReadRecords(records, first, last, &ahead);
    ReadAhead(slice + 1);
}

// The next slice's records are read meanwhile, when another connection reads what this one does:
// those the list asked of the slices before, in one reading.
void CHerdReadPass::ReadAhead(size_t slice) {
    CVTDatabase* db = m_document->GetDatabase();
    if (slice >= m_sliceFirst.size() || !db || !db->IsAllCommitted())
        return;
    const std::string path = db->GetPath();
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0)
        return;
    unsigned records = m_sliceRead[slice - 1] | (slice >= 2 ? m_sliceRead[slice - 2] : 0);
    records &= kSliced & ~m_sliceRead[slice];
    if (!m_argumentsRead)
        records &= ~kEvents;
    for (const auto& r : m_readingAhead)
        if (r->slice == slice)
            records &= ~r->records;
    if (!records)
        return;
    // Readings for slices other than this and the one the list is in (it went elsewhere) are
    // dropped.
    m_readingAhead.erase(std::remove_if(m_readingAhead.begin(), m_readingAhead.end(),
                                        [slice](const auto& r) { return r->slice + 1 != slice && r->slice != slice; }),
                         m_readingAhead.end());
    if (!m_reader) {
        if (m_readerTried)
            return;
        m_readerTried = true;
        try {
            auto connection = std::make_unique<CVTDatabase>();
            connection->Open(path, true);
            m_reader = std::make_unique<Reader>(std::move(connection));
        } catch (CVTDBException&) {
            return; // the slices are read when reached
        } catch (const std::system_error&) {
            return; // no thread to be had
        }
    }
    const std::vector<EventArgument>* arguments = m_argumentsComplete ? &m_arguments : nullptr;
    CHerdDocument* document = m_document;
    const platform::DateTime asOf = m_asOf;
    const int first = m_sliceFirst[slice];
    const int last = slice + 1 < m_sliceFirst.size() ? m_sliceFirst[slice + 1] - 1 : INT_MAX;
    const std::string inSlice = SliceFilter(first, last);
    auto reading = std::make_unique<SliceReading>(SliceReading{
        slice, records, m_reader->Add([document, arguments, asOf, records, inSlice](CVTDatabase* db) {
            return ReadSlice(db, document, arguments, asOf, records, inSlice, nullptr);
        }),
        {}});
    m_readingAhead.push_back(std::move(reading));
}
