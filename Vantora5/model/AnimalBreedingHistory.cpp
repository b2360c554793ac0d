// Breeding and calving history properties: dates, intervals and counts of services, heats,
// pregnancy checks, calvings, abortions and dry-offs, read from the animal's events.
#include "database/AnimalSummaryQueryRS.h"
#include "database/EventArgQueryRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/SemenRS.h"
#include "model/Animal.h"
#include "model/Semen.h"
#include "model/FamilyTable.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "platform/core/Text.h"

#include <cstdlib>
#include <unordered_map>

namespace {

using platform::DateTime;

// An abortion that opens a new lactation counts as a calving here, so the walks that stop at a
// lactation's start stop at either. Code that needs real calvings compares with kCalving directly,
// as FirstCalvingAndBreeding does.
bool IsCalving(int type) {
    return type == kCalving || type == kAbortionNewLactation;
}
// Either type can lead to a conception, so ConceptionDate and DIMAtLastConception accept both. The
// breeding and heat counts look at kBreeding alone.
bool IsService(int type) {
    return type == kBreeding || type == kEmbryoTransfer;
}

// The index is not checked: it must lie between 0 and the list size less one. The reference points
// into the animal's own event list, so it must not be kept across a reload of the events.
const CVTEvent& EventAt(CAnimal& animal, int index) {
    return *animal.GetEvents()[static_cast<size_t>(index)];
}

// The compute functions hand over their results by caching text under the property name. Their
// bool return tells only whether they failed, so finding no value is still true.
void StoreWhole(CAnimal& animal, const char* name, int value) {
    animal.CachePropertyValue(name, FormatInteger(value));
}
void StoreDate(CAnimal& animal, const char* name, const DateTime& date) {
    animal.CachePropertyValue(name, FormatDisplayDate(date));
}

// The animal's status bits on the date, as its "Status" property gives them.
unsigned StatusOf(CAnimal& animal, const DateTime& asOf) {
    // Text that does not begin with a number parses as 0, which has no bits set, so a test for a
    // flag then fails.
    return static_cast<unsigned>(std::strtoul(animal.GetPropertyValue("Status", asOf).c_str(), nullptr, 10));
}

// The ages at the first calving (not a new-lactation abortion) and the first breeding, whatever
// the as-of date.
bool FirstCalvingAndBreeding(CAnimal& animal, const DateTime&) {
    const CVTEvent* calving = nullptr;
    const CVTEvent* breeding = nullptr;
    for (const auto& e : animal.GetEvents()) {
        if (e->IsFutureEvent)
            continue;
        // The list runs from oldest to newest, so the first match in each case is the earliest
        // one.
        if (!calving && e->EventTypeID == kCalving)
            calving = e.get();
        if (!breeding && e->EventTypeID == kBreeding)
            breeding = e.get();
        if (calving && breeding)
            break;
    }
    auto store = [&](const char* name, const CVTEvent* e) {
        if (!e)
            return;
        const int age = animal.GetAgeInMonthsAt(e->EventDate);
        // An age of -1 is not stored, which leaves the property with the no-value entry made
        // before the compute function ran.
        if (age != -1)
            StoreWhole(animal, name, age);
    };
    store("Age at First Calving", calving);
    store("Age at First Breeding", breeding);
    return true;
}

// The latest service and dry-off of the current lactation and the last three breedings. A
// negative check or an open abortion after a service means that service no longer counts.
bool ServiceAndDryOff(CAnimal& animal, const DateTime& asOf) {
    // The walk goes from newest to oldest. Once stopped is set it stays set, so a negative check
    // hides every older service of the lactation. Bred 1 March, checked negative 5 April and bred
    // again 10 April, she gets 10 April as both the breeding date and the whole list.
    bool stopped = false, bred = false, transferred = false, dried = false;
    std::vector<std::string> listed;
    for (int i = animal.FindLastEventOnOrBefore(asOf); i >= 0; --i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        const int type = e.EventTypeID;
        if (IsCalving(type))
            break;
        if (type == kNegativePregnancy || type == kAbortionOpen) {
            stopped = true;
        } else if (type == kBreeding && !stopped) {
            // Only the newer of breeding and embryo transfer gets its date stored; the other
            // property stays without a value. Breedings older than a transfer still go into the
            // list below.
            if (!bred && !transferred) {
                StoreDate(animal, "Breeding Date", e.EventDate);
                bred = true;
            }
            if (listed.size() < 3)
                listed.push_back(FormatDisplayDate(e.EventDate));
        } else if (type == kEmbryoTransfer && !stopped && !transferred && !bred) {
            StoreDate(animal, "Embryo Transfer Date", e.EventDate);
            transferred = true;
        } else if (type == kDryOff && !dried) {
            // The newest dry-off of the lactation wins, and a negative check has no effect on it.
            StoreDate(animal, "Dry Date", e.EventDate);
            // Counted to today whatever the as-of date: how long she has been dry now.
            StoreWhole(animal, "Days Dry", WholeDays(e.EventDate, GetToday()));
            dried = true;
        }
    }
    // Dates are joined newest first. With no breeding listed, the empty text is still written over
    // the value stored beforehand.
    std::string list;
    for (const std::string& date : listed)
        list += (list.empty() ? "" : ",") + date;
    animal.CachePropertyValue("Last 3 Breeding Dates", list);
    return true;
}

// The gap between the latest dry-off and the latest calving, for a fresh animal past her first
// lactation. Dried off on 1 May and calved on 30 June gives 60 days.
bool DaysDryLastLactation(CAnimal& animal, const DateTime& asOf) {
    if (!(StatusOf(animal, asOf) & kStatusFresh) || animal.GetLactationNumber(asOf) <= 1)
        return true;
    const CVTEvent* calving = nullptr;
    const CVTEvent* dryOff = nullptr;
    for (int i = animal.FindLastEventOnOrBefore(asOf); i >= 0 && !(calving && dryOff); --i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        // The latest event of each kind is taken independently of the other, so their order is not
        // known until the difference is worked out.
        if (!calving && IsCalving(e.EventTypeID))
            calving = &e;
        else if (!dryOff && e.EventTypeID == kDryOff)
            dryOff = &e;
    }
    if (calving && dryOff) {
        const int days = WholeDays(dryOff->EventDate, calving->EventDate);
        // A dry-off on or after the calving's day gives zero or less and is dropped, since it does
        // not belong to the dry period before that calving.
        if (days > 0)
            StoreWhole(animal, "Days Dry Last Lactation", days);
    }
    return true;
}

// The latest service of the lactation, when a later confirmation or calving shows that it took;
// the confirmation may come after the as-of date.
bool ConceptionDate(CAnimal& animal, const DateTime& asOf) {
    // The index is kept rather than the event, because the second walk starts from the entry right
    // after the service.
    int service = -1;
    for (int i = animal.FindLastEventOnOrBefore(asOf); i >= 0; --i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        // Reaching a calving first means the current lactation has no service yet, so there is no
        // conception to date.
        if (IsCalving(e.EventTypeID))
            return true;
        if (IsService(e.EventTypeID)) {
            service = i;
            break;
        }
    }
    if (service < 0)
        return true;
    const int count = static_cast<int>(animal.GetEvents().size());
    for (int i = service + 1; i < count; ++i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        const int type = e.EventTypeID;
        // Whichever deciding event comes first settles it. Bred on 3 May and confirmed on 10 June,
        // she conceived on 3 May, even as of 20 May; with a heat on 24 May in between, no date is
        // stored.
        if (type == kHeat || type == kAbortionOpen || IsService(type))
            return true;
        if (type == kConfirmedPregnant || IsCalving(type)) {
            StoreDate(animal, "Conception Date", EventAt(animal, service).EventDate);
            return true;
        }
    }
    return true;
}

// The start of the current lactation. A dry-off met before any calving ends the search, so a dry
// animal has no fresh date, and the lactation costs and lactation counts that start from this
// property have no start either.
bool FreshDate(CAnimal& animal, const DateTime& asOf) {
    for (int i = animal.FindLastEventOnOrBefore(asOf); i >= 0; --i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        if (e.EventTypeID == kDryOff)
            break;
        if (IsCalving(e.EventTypeID)) {
            StoreDate(animal, "Fresh Date", e.EventDate);
            break;
        }
    }
    return true;
}

// The latest calving or new-lactation abortion, whether or not she has been dried off since,
// unlike the fresh date.
bool CalvingDate(CAnimal& animal, const DateTime& asOf) {
    for (int i = animal.FindLastEventOnOrBefore(asOf); i >= 0; --i) {
        const CVTEvent& e = EventAt(animal, i);
        if (!e.IsFutureEvent && IsCalving(e.EventTypeID)) {
            StoreDate(animal, "Calving Date Internal", e.EventDate);
            break;
        }
    }
    return true;
}

bool CalvingIntervals(CAnimal& animal, const DateTime& asOf) {
    int breedings = 0, newLactationAbortions = 0, abortions = 0;
    std::vector<DateTime> calvings;
    for (const auto& e : animal.GetEvents()) {
        if (e->IsFutureEvent)
            continue;
        // Stopping here relies on the list being in date order: whatever follows is later still.
        if (e->EventDate > asOf)
            break;
        switch (e->EventTypeID) {
        case kBreeding:
            ++breedings;
            break;
        case kCalving:
            // The time of day is dropped so that the intervals run between calendar days.
            calvings.push_back(e->EventDate.DateOnly());
            break;
        // This type adds to the divisor as well as to the abortion count, but it is not put among
        // the calvings, so the calving intervals pass over it.
        case kAbortionNewLactation:
            ++newLactationAbortions;
            ++abortions;
            break;
        case kAbortionOpen:
            ++abortions;
            break;
        default:
            break;
        }
    }
    // Each calving or new-lactation abortion stands for one conception, and a confirmed pregnancy
    // adds the one that has not ended yet. Seven breedings with two calvings and a confirmed
    // pregnancy give 7 / 3, stored as 2.33.
    int divisor = static_cast<int>(calvings.size()) + newLactationAbortions;
    // The property holds text in the user's language, so it is compared with the translated words
    // and not with a fixed string.
    if (animal.GetPropertyValue("Repro Status", asOf) == Translate("Confirmed PG"))
        ++divisor;
    // Without any conception the average has no meaning and would divide by zero, so the property
    // keeps its no-value entry.
    if (divisor >= 1)
        animal.CachePropertyValue("Avg Breedings/Conception", FormatDecimal(double(breedings) / divisor, 2));
    StoreWhole(animal, "Number of Abortions", abortions);
    const size_t n = calvings.size();
    if (n > 1) {
        StoreWhole(animal, "Days Between Last 2 Calvings", WholeDays(calvings[n - 2], calvings[n - 1]));
        // The gaps add up to the span from first to last, so that span divided by the number of
        // gaps is the average. Calvings at days 0, 400 and 771 give 771 / 2, cut to 385, while the
        // last interval is 371.
        StoreWhole(animal, "Avg Days Between Calvings",
                   WholeDays(calvings.front(), calvings.back()) / static_cast<int>(n - 1));
    }
    return true;
}

// Heats of the current cycle of services; a breeding counts as a heat.
bool HeatIntervals(CAnimal& animal, const DateTime& asOf) {
    std::vector<DateTime> dates; // newest first
    for (int i = animal.FindLastEventOnOrBefore(asOf); i >= 0; --i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        const int type = e.EventTypeID;
        // An open abortion ends the cycle as a calving does. A negative check or an embryo
        // transfer does not, and neither is added as a heat.
        if (type == kAbortionOpen || IsCalving(type))
            break;
        if (type == kHeat || type == kBreeding)
            dates.push_back(e.EventDate);
    }
    if (dates.empty())
        return true;
    StoreDate(animal, "Heat Date", dates.front());
    const size_t n = dates.size();
    if (n > 1) {
        // Dates are newest first, so the older one goes in first to give a positive count. Heats
        // at days 0, 21 and 43 give 22 here and 43 / 2, cut to 21, as the average below.
        StoreWhole(animal, "Days Between Last 2 Heats", WholeDays(dates[1], dates[0]));
        StoreWhole(animal, "Avg Days Between Heats",
                   WholeDays(dates.back(), dates.front()) / static_cast<int>(n - 1));
    }
    return true;
}

// Looks at the latest recorded breeding only and does not stop at a calving, so the sire may come
// from an earlier lactation.
bool LastServiceSire(CAnimal& animal, const DateTime& asOf) {
    for (int i = animal.FindLastEventOnOrBefore(asOf); i >= 0; --i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent || e.EventTypeID != kBreeding)
            continue;
        std::string barnName, registration, naab;
        // Returning false makes EvaluateBreedingFamilies drop the cached value, so the next
        // request tries again. The barn name is filled in by the call but not needed here.
        if (!animal.GetBreedingSireInfo(e.EventID, barnName, registration, naab))
            return false; // reported already
        animal.CachePropertyValue("Last Breeding Sire NAAB", naab);
        animal.CachePropertyValue("Last Breeding Sire ID", registration);
        break;
    }
    return true;
}

// The herd animal or semen item that a sire barn name names: its identifier, or -1. The herd's
// objects are asked, not the file: this runs for every animal of a list.
int FindSireByBarnName(CAnimal& animal, const std::string& barnName) {
    // Without this, an object whose barn name is blank could be taken for the sire.
    if (barnName.empty())
        return -1;
    CVantoraObjectList& objects = animal.GetDocument()->GetObjectList();
    const DateTime today = GetToday();
    // A herd animal is preferred to a semen item of the same barn name. Both are looked up by the
    // name they carry today, whatever the as-of date.
    if (auto* sire = objects.FindByIndexedProperty<CAnimal>("Barn Name", barnName, today))
        return sire->GetID();
    if (auto* semen = objects.FindByIndexedProperty<CSemen>("Barn Name", barnName, today))
        return semen->GetID();
    return -1;
}

// The sire of the latest breeding that names one, read from the herd file: its barn name when
// that names a herd animal or semen item (with that identifier), else its registration, else the
// barn name as recorded. Both come from the same breeding, so an older breeding's sire never
// stands in for the latest one's.
bool LastBredTo(CAnimal& animal, const DateTime& asOf) {
    std::string barnName, registration;
    // From the breedings' own arguments when every breeding has them loaded.
    bool inMemory = animal.AreEventsLoaded();
    // A single breeding without its arguments rules out the in-memory way, since that breeding
    // might be the latest one that names a sire.
    for (const auto& e : animal.GetEvents())
        if (e->EventTypeID == kBreeding && !e->AreArgsLoaded())
            inMemory = false;
    if (inMemory) {
        // The latest breeding (by date, then by identifier) that names a sire.
        CVTEvent* latest = nullptr;
        for (const auto& e : animal.GetEvents()) {
            // The whole list is scanned instead of stopping at the first match, because the choice
            // goes by date and identifier, not by position.
            if (e->EventTypeID != kBreeding || !(e->EventDate <= asOf))
                continue;
            bool names = false;
            // Argument 1 carries the barn name and argument 3 the registration. A breeding with
            // neither is passed over, just as the query below returns no row for it.
            for (const auto& arg : e->GetArgList())
                names = names || arg->EventTypeArgID == 1 || arg->EventTypeArgID == 3;
            // Equal dates are settled by the higher identifier, matching the descending sort of
            // the query, so both ways pick the same breeding.
            if (names && (!latest || latest->EventDate < e->EventDate ||
                          (latest->EventDate == e->EventDate && latest->EventID < e->EventID)))
                latest = e.get();
        }
        if (latest)
            for (const auto& arg : latest->GetArgList()) {
                if (arg->EventTypeArgID == 1)
                    barnName = arg->ArgValue;
                else if (arg->EventTypeArgID == 3)
                    registration = arg->ArgValue;
            }
    } else {
        // The breedings of the event list: those dated after 30 December 1899.
        CVTDatabase* db = animal.GetDocument()->GetDatabase();
        try {
            CEventArgQueryRS rs(db);
            rs.m_strFilter =
                FormatText("AnID = %d AND EventTypeID = %d AND (EventTypeArgID = 1 OR EventTypeArgID = 3) "
                           "AND EventDate > '18991230000000' AND EventDate <= '%s'",
                           animal.GetID(), kBreeding, asOf.ToDBString().c_str());
            rs.m_strSort = "EventDate DESC, EventID DESC";
            rs.Open();
            if (!rs.IsEOF()) {
                const int eventID = rs.m_EventID;
                // The sort puts the rows of one breeding next to each other, so reading ends where
                // the event identifier changes. Going further would mix in an older breeding's
                // sire.
                for (; !rs.IsEOF() && rs.m_EventID == eventID; rs.MoveNext())
                    (rs.m_EventTypeArgID == 1 ? barnName : registration) = rs.m_ArgValue;
            }
            rs.Close();
        } catch (CVTDBException& e) {
            ReportDBException("Error computing last breeding information", e);
            return false;
        }
    }
    // The identifier is stored only when the barn name is found in the herd; otherwise it keeps
    // its no-value entry.
    if (const int id = FindSireByBarnName(animal, barnName); id != -1) {
        animal.CachePropertyValue("Last Bred To", barnName);
        StoreWhole(animal, "Last Bred To ID", id);
    } else {
        animal.CachePropertyValue("Last Bred To", registration.empty() ? barnName : registration);
    }
    return true;
}

// Days from the latest calving to the latest service, provided a confirmation backs that service.
// Calved 1 January, bred 11 March and confirmed 20 April gives 69 in a common year; the calving
// day is not counted as day 1.
bool DIMAtLastConception(CAnimal& animal, const DateTime& asOf) {
    const CVTEvent* service = nullptr;
    const CVTEvent* calving = nullptr;
    const CVTEvent* confirmation = nullptr;
    for (int i = animal.FindLastEventOnOrBefore(asOf); i >= 0 && !(service && calving); --i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        if (!service && IsService(e.EventTypeID))
            service = &e;
        else if (!calving && e.EventTypeID == kCalving)
            calving = &e;
        else if (!confirmation && e.EventTypeID == kConfirmedPregnant)
            confirmation = &e;
    }
    // A calving on or after the service, or a confirmation older than the service, belongs to
    // another pregnancy, so nothing is stored.
    if (service && calving && confirmation && calving->EventDate < service->EventDate &&
        confirmation->EventDate >= service->EventDate)
        StoreWhole(animal, "DIM at Last Conception", WholeDays(calving->EventDate, service->EventDate));
    return true;
}

// A calving met before any dry-off is passed over, so when the current lactation has none the
// result comes from an earlier one.
bool DIMAtLastDryOff(CAnimal& animal, const DateTime& asOf) {
    const CVTEvent* dryOff = nullptr;
    for (int i = animal.FindLastEventOnOrBefore(asOf); i >= 0; --i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        if (e.EventTypeID == kDryOff) {
            dryOff = &e; // an older dry-off of the same lactation replaces a later one
        } else if (IsCalving(e.EventTypeID) && dryOff) {
            // The calving day itself is day 1: calved on 1 March and dried off on 5 March gives 5.
            StoreWhole(animal, "DIM at Last Dry Off", WholeDays(e.EventDate, dryOff->EventDate) + 1);
            break;
        }
    }
    return true;
}

// Walking backward, each older breeding or heat replaces the newer one, so on reaching the calving
// the pointers hold the first of the lactation. An animal without a calving gets neither value,
// even if she has been bred.
bool DIMAtFirstBreedingAndHeat(CAnimal& animal, const DateTime& asOf) {
    const CVTEvent* breeding = nullptr;
    const CVTEvent* heat = nullptr;
    for (int i = animal.FindLastEventOnOrBefore(asOf); i >= 0; --i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        if (e.EventTypeID == kBreeding) {
            breeding = &e;
        } else if (e.EventTypeID == kHeat) {
            heat = &e;
        } else if (IsCalving(e.EventTypeID)) {
            if (breeding)
                StoreWhole(animal, "DIM at First Breeding", WholeDays(e.EventDate, breeding->EventDate) + 1);
            if (heat)
                StoreWhole(animal, "DIM at First Heat", WholeDays(e.EventDate, heat->EventDate) + 1);
            break;
        }
    }
    return true;
}

// Takes the latest dry-off and the nearest calving before it. There is no added day here, so
// calving on 1 March and drying off on 5 March gives 4.
bool LastLactationLength(CAnimal& animal, const DateTime& asOf) {
    const CVTEvent* dryOff = nullptr;
    for (int i = animal.FindLastEventOnOrBefore(asOf); i >= 0; --i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        if (!dryOff) {
            if (e.EventTypeID == kDryOff)
                dryOff = &e;
        } else if (IsCalving(e.EventTypeID)) {
            // The property name is a lookup key and must stay spelled exactly as in kFamilies.
            StoreWhole(animal, "Last Lactation Duracion", WholeDays(e.EventDate, dryOff->EventDate));
            break;
        }
    }
    return true;
}

// A group of properties worked out by one function in one walk, so asking for one of them fills
// the cache for the others too.
struct Family {
    const char* members[6]; // up to the first null
    bool (*compute)(CAnimal&, const DateTime&);
    // When true, the events are loaded before compute runs. LastBredTo does without, since it can
    // query the file itself.
    bool readsEvents;
};

// Each name must match the one its compute function stores under. The names listed here are what
// gets a no-value entry beforehand and what a request is matched against.
const Family kFamilies[] = {
    {{"Age at First Calving", "Age at First Breeding"}, FirstCalvingAndBreeding, true},
    {{"Breeding Date", "Dry Date", "Days Dry", "Embryo Transfer Date", "Last 3 Breeding Dates"},
     ServiceAndDryOff,
     true},
    {{"Days Dry Last Lactation"}, DaysDryLastLactation, true},
    {{"Conception Date"}, ConceptionDate, true},
    {{"Fresh Date"}, FreshDate, true},
    {{"Calving Date Internal"}, CalvingDate, true},
    {{"Avg Breedings/Conception", "Number of Abortions", "Days Between Last 2 Calvings",
      "Avg Days Between Calvings"},
     CalvingIntervals,
     true},
    {{"Days Between Last 2 Heats", "Avg Days Between Heats", "Heat Date"}, HeatIntervals, true},
    {{"Last Breeding Sire NAAB", "Last Breeding Sire ID"}, LastServiceSire, true},
    {{"Last Bred To ID", "Last Bred To"}, LastBredTo, false},
    {{"DIM at Last Conception"}, DIMAtLastConception, true},
    {{"DIM at Last Dry Off"}, DIMAtLastDryOff, true},
    {{"DIM at First Breeding", "DIM at First Heat"}, DIMAtFirstBreedingAndHeat, true},
    {{"Last Lactation Duracion"}, LastLactationLength, true},
};

// Members by folded name: every evaluation that reaches this file asks here first.
const Family* FindFamily(std::string_view name) { return FindFamilyByMember(kFamilies, name); }

} // namespace

// An empty result means the name belongs to no family here, and false means that reading failed.
// Otherwise the requested value is read back from the cache that the family's function has just
// filled.
CAnimal::FamilyResult CAnimal::EvaluateBreedingFamilies(std::string_view name, std::string& value,
                                                        const platform::DateTime& asOf) {
    const Family* family = FindFamily(name);
    if (!family)
        return std::nullopt;
    // The family reads other date-dependent properties as of asOf; moving the as-of date now keeps
    // that read from dropping what the family has stored.
    if (IsPropertyDateDependentByName(name))
        SetAsOfDate(asOf);
    // Loading comes before any value is stored, so a failed load leaves no no-value entries behind
    // that would pass for results.
    if (family->readsEvents && !LoadEvents())
        return false;
    if (family->compute == LastBredTo) {
        // The bred-to text is always written; only the identifier starts without a value.
        PreStore({"Last Bred To ID"});
    } else {
        // Every member starts with a no-value entry, so a compute function can simply return when
        // it finds nothing, and older results do not linger.
        for (const char* member : family->members)
            if (member)
                PreStore({member});
    }
    if (!family->compute(*this, asOf)) {
        // Asking again reads the file again.
        InvalidateCachedValue(name);
        return false;
    }
    return ReadBack(name, value, asOf);
}
