#include "model/HerdReadPass.h"

#include "database/AnimalDetailsQueryRS.h"
#include "database/AnimalGroupQueryRS.h"
#include "database/AnimalRS.h"
#include "database/BillingProfileRS.h"
#include "database/BreedRS.h"
#include "database/CodeRS.h"
#include "database/CustomerRS.h"
#include "database/EventArgRS.h"
#include "database/EventRS.h"
#include "database/Globals.h"
#include "database/GrowthRS.h"
#include "database/LactationQueryRS.h"
#include "database/LactationRS.h"
#include "database/ParlorQueryRS.h"
#include "database/SemenRS.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace {

size_t g_sliceAnimals = CHerdReadPass::kSliceAnimals;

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

} // namespace

// --- The single-row reads ---

template <class RS, class Row, class MakeRow>
std::optional<Row> CHerdReadPass::ReadRow(CHerdDocument* document, Table<Row> CHerdReadPass::*table,
                                          unsigned records, int key, const std::string& filter,
                                          const char* sort, MakeRow makeRow) {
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
        "AnimalID = " + std::to_string(animalID), "", DetailsRow);
}

std::optional<CAnimalGroupRow> ReadAnimalGroup(CHerdDocument* document, int animalID) {
    return CHerdReadPass::ReadRow<CAnimalGroupQueryRS>(
        document, &CHerdReadPass::m_groups, CHerdReadPass::kLookups, animalID,
        "AnimalID = " + std::to_string(animalID), "GroupID", GroupRow);
}

std::optional<CSemenRow> ReadSemenRow(CHerdDocument* document, int semenID) {
    return CHerdReadPass::ReadRow<CSemenRS>(document, &CHerdReadPass::m_semen, CHerdReadPass::kLookups,
                                            semenID, "SemenID = " + std::to_string(semenID), "", SemenRow);
}

std::optional<std::string> ReadBreedName(CHerdDocument* document, int breedID) {
    return CHerdReadPass::ReadRow<CBreedRS>(document, &CHerdReadPass::m_breeds, CHerdReadPass::kLookups,
                                            breedID, "BreedID = " + std::to_string(breedID), "",
                                            [](const CBreedRS& rs) { return rs.m_BreedName; });
}

std::optional<std::string> ReadReasonName(CHerdDocument* document, int codeID) {
    return CHerdReadPass::ReadRow<CCodeRS>(document, &CHerdReadPass::m_reasons, CHerdReadPass::kLookups,
                                           codeID,
                                           "CodeID = " + std::to_string(codeID) + " AND Name <> '(reserved)'",
                                           "", [](const CCodeRS& rs) { return rs.m_Name; });
}

std::optional<std::string> ReadCustomerName(CHerdDocument* document, int customerID) {
    return CHerdReadPass::ReadRow<CCustomerRS>(document, &CHerdReadPass::m_customers, CHerdReadPass::kLookups,
                                               customerID, "CustomerID = " + std::to_string(customerID), "",
                                               [](const CCustomerRS& rs) { return rs.m_CustomerName; });
}

std::optional<std::string> ReadBillingProfileName(CHerdDocument* document, int profileID) {
    return CHerdReadPass::ReadRow<CBillingProfileRS>(
        document, &CHerdReadPass::m_profiles, CHerdReadPass::kLookups, profileID,
        "BillingProfileID = " + std::to_string(profileID), "",
        [](const CBillingProfileRS& rs) { return rs.m_ProfileName; });
}

// --- The pass ---

void CHerdReadPass::SetSliceSizeForTesting(size_t animals) {
    g_sliceAnimals = std::max<size_t>(animals, 1);
}

CHerdReadPass::CHerdReadPass(CHerdDocument* document, const platform::DateTime& asOf, Reading reading)
    : m_document(document), m_asOf(asOf), m_outer(document->GetReadPass()) {
    int cursor = -1;
    CVantoraObjectList& objects = document->GetObjectList();
    std::vector<int> ids;
    for (auto* a = objects.FindFirstOfKind<CAnimal>(cursor); a; a = objects.FindNextOfKind<CAnimal>(cursor)) {
        a->SetAsOfDate(asOf);
        ids.push_back(a->GetID());
    }
    if (reading == Reading::InSlices && ids.size() > g_sliceAnimals) { // else read on demand
        std::sort(ids.begin(), ids.end());
        for (size_t i = 0; i < ids.size(); i += g_sliceAnimals)
            m_sliceFirst.push_back(ids[i]);
        m_sliceRead.assign(m_sliceFirst.size(), 0);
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
    if (!m_sliceFirst.empty()) {
        // The events and test days of the animal's slice; without an animal, the animals read their
        // own.
        const unsigned sliced = records & (kEvents | kTestDays);
        records &= ~sliced;
        auto next = std::upper_bound(m_sliceFirst.begin(), m_sliceFirst.end(), animalID);
        if (sliced && animalID > 0 && next != m_sliceFirst.begin()) {
            const size_t slice = static_cast<size_t>(next - m_sliceFirst.begin()) - 1;
            const unsigned unread = sliced & ~m_sliceRead[slice];
            if (unread) {
                m_sliceRead[slice] |= unread;
                ReadRecords(unread, m_sliceFirst[slice], next == m_sliceFirst.end() ? INT_MAX : *next - 1);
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
    m_document->SetReadPass(m_outer);
    // The parlour sessions read for the pass serve only while it lasts: the file may change after.
    int cursor = -1;
    CVantoraObjectList& objects = m_document->GetObjectList();
    for (auto* a = objects.FindFirstOfKind<CAnimal>(cursor); a; a = objects.FindNextOfKind<CAnimal>(cursor)) {
        a->m_lastSessions.clear();
        a->m_lastSessionsLoaded = false;
    }
}

void CHerdReadPass::ReadLookups() {
    CVTDatabase* db = m_document->GetDatabase();
    auto read = [this](bool ok) { m_complete = m_complete && ok; };
    read(ReadTable<CAnimalGroupQueryRS>(
        db, m_groups, "", "AnimalID, GroupID", [](const CAnimalGroupQueryRS& rs) { return rs.m_AnimalID; },
        GroupRow));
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
void CHerdReadPass::ReadRecords(unsigned records, int first, int last) {
    CHerdDocument* document = m_document;
    CVTDatabase* db = document->GetDatabase();
    const platform::DateTime& asOf = m_asOf;
    std::unordered_map<int, CAnimal*> animals;
    int cursor = -1;
    CVantoraObjectList& objects = document->GetObjectList();
    for (auto* a = objects.FindFirstOfKind<CAnimal>(cursor); a; a = objects.FindNextOfKind<CAnimal>(cursor))
        if (a->GetID() >= first && a->GetID() <= last)
            animals.emplace(a->GetID(), a);
    // The rows of a slice's animals only (the events' arguments by their events).
    const bool slice = first != INT_MIN || last != INT_MAX;
    const std::string inSlice =
        slice ? "AnimalID BETWEEN " + std::to_string(first) + " AND " + std::to_string(last) : std::string();
    auto failed = [this] { m_complete = false; };
    // Records that every animal holds already are not read again.
    auto everyAnimalHas = [&animals](bool CAnimal::*loaded) {
        return std::all_of(animals.begin(), animals.end(),
                           [loaded](const auto& a) { return a.second->*loaded; });
    };
    const std::pair<unsigned, bool CAnimal::*> held[] = {{kEvents, &CAnimal::m_eventsLoaded},
                                                         {kMeasurements, &CAnimal::m_measurementsLoaded},
                                                         {kTestDays, &CAnimal::m_testDaysLoaded},
                                                         {kSummaries, &CAnimal::m_summariesLoaded}};
    for (const auto& [kind, loaded] : held)
        if ((records & kind) && everyAnimalHas(loaded))
            records &= ~kind;

    // The identity values of every animal, and the details rows: the animals joined with their
    // breeds, as the details view joins them (an animal of an unknown breed has none).
    if (records & kIdentity)
        try {
            m_details.rows.clear();
            CAnimalRS rs(db);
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

    // Events, with their arguments. The arguments are read first, by event; the events come by
    // animal, and the animal is looked up when it changes.
    if (records & kEvents)
        try {
            // The arguments of the whole herd are read once, by event (a slice's would be looked up
            // event by event), and go with the events only when all of them could be read.
            if (!m_argumentsRead) {
                m_argumentsRead = true;
                try {
                    CEventArgRS arg(db);
                    arg.m_strSort = "EventID, EventTypeArgID";
                    for (arg.Open(); !arg.IsEOF(); arg.MoveNext())
                        m_arguments.push_back({arg.m_EventID, arg.m_EventTypeArgID, arg.m_ArgValue});
                    arg.Close();
                    m_arguments.shrink_to_fit();
                    m_argumentsComplete = true;
                } catch (CVTDBException&) {
                    m_arguments.clear();
                    failed();
                }
            }
            const bool argsRead = m_argumentsComplete;
            const std::vector<EventArgument>& arguments = m_arguments;

            std::vector<std::pair<CAnimal*, CEventList>> events;
            CEventRS rs(db);
            rs.m_strFilter = inSlice;
            rs.m_strSort = "AnimalID, EventDate, EventTypeID, EventID";
            int currentID = 0;
            CEventList* current = nullptr;
            bool first = true;
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                if (first || rs.m_AnimalID != currentID) {
                    if (current)
                        current->shrink_to_fit();
                    first = false;
                    currentID = rs.m_AnimalID;
                    auto it = animals.find(currentID);
                    current = nullptr;
                    if (it != animals.end() && !it->second->m_eventsLoaded)
                        current = &events.emplace_back(it->second, CEventList()).second;
                }
                if (!current || !rs.m_EventDate.IsValid() || rs.m_EventDate.Days() <= 0)
                    continue;
                auto event = std::make_unique<CVTEvent>(document, rs.m_AnimalID, rs.m_EventID);
                event->EventDate = rs.m_EventDate;
                event->EventNotes = rs.m_EventNotes;
                event->EventTypeID = OrMinusOne(rs.m_EventTypeID);
                event->IsFutureEvent = rs.m_IsFutureEvent != 0;
                event->OperatorID = OrMinusOne(rs.m_OperatorID);
                event->EventCost = rs.m_EventCost.IsNull() ? platform::Currency() : rs.m_EventCost;
                event->ProtocolID = OrMinusOne(rs.m_ProtocolID);
                if (argsRead) {
                    CEventArgList& list = event->GetArgList(); // loaded, none yet
                    auto a = std::lower_bound(arguments.begin(), arguments.end(), rs.m_EventID,
                                              [](const EventArgument& x, int id) { return x.eventID < id; });
                    auto end = a;
                    while (end != arguments.end() && end->eventID == rs.m_EventID)
                        ++end;
                    list.reserve(static_cast<size_t>(end - a));
                    for (; a != end; ++a) {
                        auto argument = std::make_unique<CEventArg>();
                        argument->EventTypeArgID = a->typeArgID;
                        argument->ArgValue = a->value;
                        list.push_back(std::move(argument));
                    }
                }
                current->push_back(std::move(event));
            }
            rs.Close();

            // The lists are kept for long: no spare room.
            for (auto& [animal, list] : events) {
                list.shrink_to_fit();
                animal->m_events = std::move(list);
                animal->m_eventsLoaded = true;
                m_given[animal] |= kEvents;
            }
            for (auto& [id, animal] : animals)
                if (!animal->m_eventsLoaded) {
                    animal->m_events.clear();
                    animal->m_eventsLoaded = true;
                    m_given[animal] |= kEvents;
                }
            // Read for the whole herd, the events have all their arguments: let go of them.
            if (!slice)
                m_arguments = std::vector<EventArgument>();
        } catch (CVTDBException&) {
            failed();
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
                        list.push_back(std::move(m));
                    }
                }
                CGrowthRS growth(db);
                growth.m_strSort = "AnimalID, Date, rowid";
                for (growth.Open(); !growth.IsEOF(); growth.MoveNext()) {
                    auto birthday = birthdays.find(growth.m_AnimalID);
                    if (birthday == birthdays.end())
                        continue;
                    auto m = std::make_unique<CMeasurement>();
                    m->Weight = Measured(growth.m_Weight);
                    m->Height = Measured(growth.m_Height);
                    m->BCS = Measured(growth.m_BCS);
                    m->Date = growth.m_Date;
                    m->AgeInDays = WholeDays(birthday->second, growth.m_Date);
                    lists[growth.m_AnimalID].push_back(std::move(m));
                }
                growth.Close();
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

    // Test days, in the order each animal reads its own.
    if (records & kTestDays)
        try {
            std::unordered_map<int, std::vector<CAnimal::TestDayRow>> testDays;
            CLactationQueryRS rs(db);
            rs.m_strFilter = slice ? "TestID <> -1 AND " + inSlice : std::string("TestID <> -1");
            rs.m_strSort = "AnimalID, TestDate, TestID";
            int currentID = 0;
            std::vector<CAnimal::TestDayRow>* current = nullptr;
            bool first = true;
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                if (first || rs.m_AnimalID != currentID) {
                    // The rows of an animal are kept without spare room as soon as they are all in,
                    // not once the whole herd's are.
                    if (current)
                        current->shrink_to_fit();
                    first = false;
                    currentID = rs.m_AnimalID;
                    auto it = animals.find(currentID);
                    current =
                        it == animals.end() || it->second->m_testDaysLoaded ? nullptr : &testDays[currentID];
                }
                if (current)
                    current->push_back({rs.m_TestDate, rs.m_MilkQuantity, rs.m_FatQuantity,
                                        rs.m_ProteinQuantity, rs.m_TestID, rs.m_SCC});
            }
            rs.Close();
            for (auto& [id, animal] : animals) {
                if (animal->m_testDaysLoaded)
                    continue;
                auto found = testDays.find(id);
                animal->m_testDays =
                    found == testDays.end() ? std::vector<CAnimal::TestDayRow>() : std::move(found->second);
                animal->m_testDays.shrink_to_fit();
                animal->m_testDaysLoaded = true;
                m_given[animal] |= kTestDays;
            }
        } catch (CVTDBException&) {
            failed();
        }

    // Stored lactation summaries; of two for one lactation the first stored counts.
    if (records & kSummaries)
        try {
            std::unordered_map<int, std::map<int, std::array<double, 3>>> summaries;
            CLactationRS rs(db);
            rs.m_strFilter = "TestID = -1";
            rs.m_strSort = "AnimalID, rowid";
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                auto it = animals.find(rs.m_AnimalID);
                if (it == animals.end() || it->second->m_summariesLoaded)
                    continue;
                summaries[rs.m_AnimalID].emplace(
                    rs.m_Lactation, std::array<double, 3>{OrZero(rs.m_MilkQuantity), OrZero(rs.m_FatQuantity),
                                                          OrZero(rs.m_ProteinQuantity)});
            }
            rs.Close();
            for (auto& [id, animal] : animals) {
                if (animal->m_summariesLoaded)
                    continue;
                auto found = summaries.find(id);
                animal->m_lactationSummaries = found == summaries.end()
                                                   ? std::map<int, std::array<double, 3>>()
                                                   : std::move(found->second);
                animal->m_summariesLoaded = true;
                m_given[animal] |= kSummaries;
            }
        } catch (CVTDBException&) {
            failed();
        }

    // The newest two parlour sessions up to the end of the as-of day.
    if (records & kSessions)
        try {
            const platform::DateTime day = asOf.DateOnly();
            const platform::DateTime endOfDay(day.GetYear(), day.GetMonth(), day.GetDay(), 23, 59, 59);
            std::unordered_map<int, CLactationDataList> sessions;
            CParlorQueryRS rs(db);
            rs.m_strFilter = "TestDate <= '" + endOfDay.ToDBString() + "'";
            rs.m_strSort = "AnimalID, TestDate DESC, Milking DESC, TestID DESC";
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                CLactationDataList& list = sessions[rs.m_AnimalID];
                if (list.size() < 2)
                    list.push_back(ReadParlorSession(rs));
            }
            rs.Close();
            for (auto& [id, animal] : animals) {
                auto found = sessions.find(id);
                animal->m_lastSessions =
                    found == sessions.end() ? CLactationDataList() : std::move(found->second);
                animal->m_lastSessionsDay = day;
                animal->m_lastSessionsLoaded = true;
            }
        } catch (CVTDBException&) {
            failed();
        }
}
