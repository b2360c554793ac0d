/*
 * Fills the event, measurement and latest parlour session lists of the herd's animals with a few
 * reads across all animals instead of separate reads for each one. It first sets the as-of date on
 * the animals and indexes them by ID. Each stage then groups its rows by animal in local maps and
 * moves the finished lists into the animals, setting the loaded flag that lets later loads skip
 * the database. A database failure returns false without a report, and lists installed by earlier
 * stages stay in place.
 */
#include "model/AnimalRecordsPreload.h"

#include "database/AnimalDetailsQueryRS.h"
#include "database/EventRS.h"
#include "database/Globals.h"
#include "database/GrowthRS.h"
#include "database/ParlorQueryRS.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"

#include <unordered_map>

namespace {

double Measured(double v) {
    return v == kNullDouble ? -1.0 : v;
}
// -1 stands for no type, operator or protocol, in place of the database's null marker.
int OrMinusOne(int v) {
    return v == kNullLong ? -1 : v;
}

// -1 means no value; only figures above 0 lead to a birth entry.
struct BirthRecord {
    double weight = -1;
    double height = -1;
};

} // namespace

// Each list is built exactly as CAnimal::LoadEvents and CAnimal::LoadMeasurements build it for one
// animal; only the reading is done once for the herd.
bool PreloadAnimalRecords(CHerdDocument* document, const platform::DateTime& asOf) {
    // The pointers are borrowed: the document's object list supplies the animals, and the map only
    // finds them by ID.
    std::unordered_map<int, CAnimal*> animals;
    int cursor = -1;
    CVantoraObjectList& objects = document->GetObjectList();
    for (auto* a = objects.FindFirstOfKind<CAnimal>(cursor); a; a = objects.FindNextOfKind<CAnimal>(cursor)) {
        a->SetAsOfDate(asOf);
        animals.emplace(a->GetID(), a);
    }
    try {
        // Events are gathered here and handed over after the whole read, so a read that fails
        // midway leaves no animal with half a list.
        std::unordered_map<int, CEventList> events;
        CEventRS rs(document->GetDatabase());
        rs.m_strSort = "AnimalID, EventDate, EventTypeID";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            auto it = animals.find(rs.m_AnimalID);
            // Rows of animals outside the map are skipped, and an animal whose events are already
            // loaded keeps its list.
            if (it == animals.end() || it->second->m_eventsLoaded)
                continue;
            if (!rs.m_EventDate.IsValid() || rs.m_EventDate.Days() <= 0)
                continue;
            auto event = std::make_unique<CVTEvent>(document, rs.m_AnimalID, rs.m_EventID);
            event->EventDate = rs.m_EventDate;
            event->EventNotes = rs.m_EventNotes;
            event->EventTypeID = OrMinusOne(rs.m_EventTypeID);
            event->IsFutureEvent = rs.m_IsFutureEvent != 0;
            event->OperatorID = OrMinusOne(rs.m_OperatorID);
            event->EventCost = rs.m_EventCost.IsNull() ? platform::Currency() : rs.m_EventCost;
            event->ProtocolID = OrMinusOne(rs.m_ProtocolID);
            events[rs.m_AnimalID].push_back(std::move(event));
        }
        rs.Close();
        for (auto& [id, animal] : animals) {
            if (animal->m_eventsLoaded)
                continue;
            auto found = events.find(id);
            // An animal without events gets an empty list that still counts as loaded, so
            // LoadEvents will not query for it again.
            animal->m_events = found == events.end() ? CEventList() : std::move(found->second);
            animal->m_eventsLoaded = true;
        }
    } catch (CVTDBException&) {
        return false;
    }

    try {
        std::unordered_map<int, BirthRecord> births;
        CAnimalDetailsQueryRS details(document->GetDatabase());
        for (details.Open(); !details.IsEOF(); details.MoveNext()) {
            BirthRecord& b = births[details.m_AnimalID];
            // A null or 0 becomes -1, which the test for values above 0 further down treats as
            // absent; a weight of 40 stays 40.
            b.weight = details.m_BirthWeight == kNullLong || details.m_BirthWeight < 1
                           ? -1.0
                           : details.m_BirthWeight;
            b.height = details.m_BirthHeight == kNullLong || details.m_BirthHeight < 1
                           ? -1.0
                           : details.m_BirthHeight;
        }
        details.Close();

        // Animals without a birthday or a details row cannot load measurements; they keep that answer.
        std::unordered_map<int, platform::DateTime> birthdays;
        std::unordered_map<int, CMeasurementList> lists;
        const platform::DateTime today = GetToday();
        for (auto& [id, animal] : animals) {
            platform::DateTime birthday;
            const std::string text = animal->GetPropertyValue("Birthday", today);
            auto birth = births.find(id);
            if (animal->m_measurementsLoaded || text == kNoDate || !ParseDisplayDate(text, birthday) ||
                birth == births.end())
                continue;
            birthdays.emplace(id, birthday);
            // The lookup creates the entry even if nothing is added, so an animal with a birthday
            // and a details row but no measurements is still marked as loaded.
            CMeasurementList& list = lists[id];
            if (birth->second.weight > 0 || birth->second.height > 0) {
                auto m = std::make_unique<CMeasurement>();
                m->Weight = birth->second.weight;
                m->Height = birth->second.height;
                m->BCS = -1.0;
                m->Date = birthday;
                m->AgeInDays = 0;
                list.push_back(std::move(m));
            }
        }
        CGrowthRS growth(document->GetDatabase());
        growth.m_strSort = "AnimalID, Date";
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
            // Every ID in lists came from animals, so this lookup finds an existing pointer and
            // never inserts a null one.
            CAnimal* animal = animals[id];
            animal->m_measurements = std::move(list);
            animal->m_measurementsLoaded = true;
        }
    } catch (CVTDBException&) {
        return false;
    }

    try {
        const platform::DateTime day = asOf.DateOnly();
        // The filter runs to the last second of the as-of day, so sessions later than asOf on that
        // same day still count.
        const platform::DateTime endOfDay(day.GetYear(), day.GetMonth(), day.GetDay(), 23, 59, 59);
        std::unordered_map<int, CLactationDataList> sessions;
        CParlorQueryRS rs(document->GetDatabase());
        rs.m_strFilter = "TestDate <= '" + endOfDay.ToDBString() + "'";
        // Newest first, so the first two rows of each animal are its latest two sessions. With
        // milkings 1 and 2 on 4 May and milking 2 on 3 May, both sessions of 4 May are kept,
        // milking 2 first.
        rs.m_strSort = "AnimalID, TestDate DESC, Milking DESC";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            CLactationDataList& list = sessions[rs.m_AnimalID];
            if (list.size() < 2)
                list.push_back(ReadParlorSession(rs));
        }
        rs.Close();
        // Runs over all the animals, with no check for sessions loaded earlier: those are
        // replaced, and an animal without sessions gets an empty list. The day is stored beside
        // the list to show which date it was read for.
        for (auto& [id, animal] : animals) {
            auto found = sessions.find(id);
            animal->m_lastSessions =
                found == sessions.end() ? CLactationDataList() : std::move(found->second);
            animal->m_lastSessionsDay = day;
            animal->m_lastSessionsLoaded = true;
        }
    } catch (CVTDBException&) {
        return false;
    }
    return true;
}
