/*
 * Answers property requests for one semen record from a cache of texts that is filled on demand.
 * GetPropertyValue turns away unknown names and then goes one of two ways: the four breeding
 * counts come from ComputeStatistics, which searches the herd's events by barn name, and other
 * values from LoadRow, which caches the whole row at once. The counts need the barn name, so
 * ComputeStatistics may itself call LoadRow. Cache keys are case-folded names, and writing the
 * barn name can also make the document's object list drop its indexes.
 */
#include "model/Semen.h"

#include "database/BreedRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/SemenRS.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "platform/core/Text.h"

namespace {

struct SemenProperty {
    const char* name;
    int type;
};
// The position is the property index. The four counts must stay at 15 to 18, where IsStatistic and
// ComputeStatistics look for them, and Breed ID at 10, which IsPropertySelectable excludes. A
// change of length must also reach the bounds below and GetPropertyCount.
const SemenProperty kProperties[19] = {
    {"Barn Name", kPropText},
    {"Registered Name", kPropText},
    {"Registration Number", kPropText},
    {"Other ID", kPropText},
    {"Notes", kPropText},
    {"Breed", kPropText},
    {"Stud Number", kPropText},
    {"Straws Available", kPropWhole},
    {"Cost/straw", kPropDecimal},
    {"Inventory Date", kPropDate},
    {"Breed ID", kPropWhole},
    {"Stud Number", kPropNone},
    {"NAAB Code", kPropText},
    {"Inactive", kPropNone},
    {"Gender", kPropText},
    {"Num Inseminations Last 12 Months", kPropWhole},
    {"Num Pregnancies Last 12 Months", kPropWhole},
    {"Total Inseminations", kPropWhole},
    {"Total Pregnancies", kPropWhole},
};
// These can be asked for by name but have no index, so a walk over the numbered properties does
// not meet them.
const char* const kParents[4] = {"Sire ID", "Dam ID", "Sire Other ID", "Dam Other ID"};

bool IsStatistic(std::string_view name) {
    for (int i = 15; i < 19; ++i)
        if (platform::EqualsNoCase(name, kProperties[i].name))
            return true;
    return false;
}

bool IsKnown(std::string_view name) {
    for (const auto& p : kProperties)
        if (platform::EqualsNoCase(name, p.name))
            return true;
    for (const char* p : kParents)
        if (platform::EqualsNoCase(name, p))
            return true;
    return false;
}

std::string Reference(int id) {
    return id == kNullLong || id == -1 ? std::string(kNoWhole) : std::to_string(id);
}

} // namespace

std::string CSemen::GetPropertyName(int index) const {
    return index >= 0 && index < 19 ? kProperties[index].name : "";
}

int CSemen::GetPropertyType(int index) const {
    return index >= 0 && index < 19 ? kProperties[index].type : kPropNone;
}

// Fills part of the cache without reading the row. The barn name is not among these values, so a
// request for it still goes to LoadRow, which then overwrites what was set here.
void CSemen::SetSummaryValues(const std::string& registeredName, int breedID, int strawsAvailable,
                              double costPerStraw, bool inactive) {
    CachePropertyValue("Registered Name", registeredName);
    CachePropertyValue("Breed ID", std::to_string(breedID));
    CachePropertyValue("Straws Available", std::to_string(strawsAvailable));
    CachePropertyValue("Cost/straw", FormatDecimal(costPerStraw, 2));
    CachePropertyValue("Inactive", Translate(inactive ? "Yes" : "No"));
    CachePropertyValue("Gender", "M");
}

// The object list indexes semen by barn name; a change of one makes the index stale.
void CSemen::BarnNameChanged() {
    if (m_document)
        m_document->GetObjectList().InvalidateIndexes();
}

void CSemen::CachePropertyValue(std::string_view name, const std::string& value) {
    std::string key = platform::FoldCase(name);
    if (key == platform::FoldCase("Barn Name")) {
        auto it = m_cache.find(key);
        // The first value after a clear or an erase counts as a change; caching the same name
        // again leaves the indexes alone.
        if (it == m_cache.end() || it->second != value)
            BarnNameChanged();
    }
    m_cache[std::move(key)] = value;
}

void CSemen::ClearPropertyCache() {
    m_cache.clear();
    BarnNameChanged();
}

void CSemen::InvalidatePropertyValue(std::string_view name) {
    m_cache.erase(platform::FoldCase(name));
}

std::string CSemen::GetPropertyValue(std::string_view name, const platform::DateTime& asOf) {
    if (!IsKnown(name))
        return {};
    const std::string key = platform::FoldCase(name);
    const bool statistic = IsStatistic(name);
    // Counted again for another as-of date, and after the cache lost them.
    if (statistic && (m_statisticsDate != asOf || m_cache.find(key) == m_cache.end()))
        ComputeStatistics(asOf);
    if (auto it = m_cache.find(key); it != m_cache.end())
        return it->second;
    // The row does not hold the counts, so only other properties are worth loading it for.
    if (!statistic && LoadRow())
        if (auto it = m_cache.find(key); it != m_cache.end())
            return it->second;
    return {};
}

bool CSemen::LoadRow() {
    try {
        CSemenRS rs(m_document->GetDatabase());
        rs.m_strFilter = "SemenID = " + std::to_string(m_id);
        rs.Open();
        if (rs.IsEOF())
            return false;
        // The breed is looked up before anything is cached, so a database error here leaves the
        // cache as it was and not half filled. A missing breed gives an empty text.
        std::string breed;
        if (rs.m_BreedID != kNullLong) {
            CBreedRS b(m_document->GetDatabase());
            b.m_strFilter = "BreedID = " + std::to_string(rs.m_BreedID);
            b.Open();
            if (!b.IsEOF())
                breed = b.m_BreedName;
        }
        CachePropertyValue("Gender", "M");
        CachePropertyValue("Barn Name", rs.m_BarnName);
        CachePropertyValue("Registered Name", rs.m_RegisteredName);
        CachePropertyValue("Registration Number", rs.m_RegistrationNumber);
        CachePropertyValue("Other ID", rs.m_OtherID);
        CachePropertyValue("Notes", rs.m_Notes);
        CachePropertyValue("Breed", breed);
        CachePropertyValue("Stud Number", rs.m_StudNumber);
        // Nulls get a text to suit the property: 0 straws, a cost of "0.0", and kNoWhole for the
        // breed's identifier.
        CachePropertyValue("Straws Available",
                           std::to_string(rs.m_StrawsAvailable == kNullLong ? 0 : rs.m_StrawsAvailable));
        CachePropertyValue("Cost/straw",
                           rs.m_CostPerStraw == kNullDouble ? "0.0" : FormatDecimal(rs.m_CostPerStraw, 2));
        CachePropertyValue("Inventory Date", FormatDisplayDate(rs.m_InventoryDate));
        CachePropertyValue("Breed ID",
                           rs.m_BreedID == kNullLong ? std::string(kNoWhole) : std::to_string(rs.m_BreedID));
        CachePropertyValue("NAAB Code", rs.m_NAABCode);
        CachePropertyValue("Sire Other ID", rs.m_OtherSireID);
        CachePropertyValue("Dam Other ID", rs.m_OtherDamID);
        CachePropertyValue("Sire ID", Reference(rs.m_SireID));
        CachePropertyValue("Dam ID", Reference(rs.m_DamID));
        CachePropertyValue("Inactive", Translate(rs.m_Inactive == 1 ? "Yes" : "No"));
        return true;
    } catch (CVTDBException&) {
        return false;
    }
}

void CSemen::ComputeStatistics(const platform::DateTime& asOf) {
    // Together with the date set below, these entries stop GetPropertyValue from repeating a
    // failed query at each request for the same date. They stay in place when the query throws, as
    // the counts are cached only after the loop is complete.
    for (int i = 15; i < 19; ++i)
        CachePropertyValue(kProperties[i].name, kNoWhole);
    m_statisticsDate = asOf;
    const std::string barnKey = platform::FoldCase("Barn Name");
    // Events name the sire by barn name, so it has to be known before the query. LoadRow does not
    // touch the four counts.
    if (m_cache.find(barnKey) == m_cache.end())
        LoadRow();
    // A row that could not be read leaves nothing cached: its values are read again next time.
    const auto barn = m_cache.find(barnKey);
    const std::string barnName = barn == m_cache.end() ? std::string() : barn->second;
    // The first day belongs to the window: for 10 March 2023 it begins on 10 March 2022.
    const platform::DateTime windowStart = asOf.AddDays(-365);
    int inseminations12 = 0, pregnancies12 = 0, inseminations = 0, pregnancies = 0;
    try {
        CVTRecordSet rs(m_document->GetDatabase());
        rs.Open("SELECT * FROM EVENT INNER JOIN EventArg on Event.EventID = EventArg.EventID where "
                "EventArg.EventTypeArgID = 1 AND EventArg.ArgValue = " +
                QuoteForSQL(barnName, true) + " AND Event.EventDate <= '" + asOf.ToDBString() +
                "' AND Event.IsFutureEvent = 0 ORDER BY Event.EventDate");
        for (; !rs.IsEOF(); rs.MoveNext()) {
            // The query does not select by event type, so breedings are picked out here.
            if (rs.GetLongValue("EventTypeID") != kBreeding)
                continue;
            const platform::DateTime bred = rs.GetDateValue("EventDate");
            ++inseminations;
            if (bred.IsValid() && bred >= windowStart)
                ++inseminations12;
            auto* animal = m_document->GetObjectList().FindByID<CAnimal>(rs.GetLongValue("AnimalID"));
            // The breeding is already counted as an insemination; without the animal's events only
            // its outcome stays unknown.
            if (!animal || !animal->LoadEvents())
                continue;
            // Starting a day later keeps the breeding from ending its own search below.
            const platform::DateTime after = bred.AddDays(1);
            // The first deciding event settles the outcome, so the events must come in date order.
            // For breedings on 1 May and 22 May and a confirmation on 30 June, the search from 1
            // May stops at the second breeding, and only the one of 22 May gets the pregnancy.
            for (const auto& e : animal->GetEvents()) {
                if (e->IsFutureEvent || !(e->EventDate >= after))
                    continue;
                if (e->EventTypeID == kConfirmedPregnant) {
                    ++pregnancies;
                    // The confirmation's own date decides here: a breeding 400 days back,
                    // confirmed 360 days back, adds to the recent pregnancies but not to the
                    // recent inseminations.
                    if (e->EventDate.IsValid() && e->EventDate >= windowStart)
                        ++pregnancies12;
                    break;
                }
                if (e->EventTypeID == kHeat || e->EventTypeID == kBreeding ||
                    e->EventTypeID == kNegativePregnancy || e->EventTypeID == kCalving)
                    break;
            }
        }
    } catch (CVTDBException& e) {
        ReportDBException("", e);
        return;
    }
    CachePropertyValue("Num Inseminations Last 12 Months", std::to_string(inseminations12));
    CachePropertyValue("Num Pregnancies Last 12 Months", std::to_string(pregnancies12));
    CachePropertyValue("Total Inseminations", std::to_string(inseminations));
    CachePropertyValue("Total Pregnancies", std::to_string(pregnancies));
}
