// Reproduction and lactation status properties: where the animal stands on the as-of date (status,
// due date, lactation, calving rate, days since its services, breeding eligibility, BST, days in
// milk).
#include "database/Globals.h"
#include "database/Messages.h"
#include "model/Animal.h"
#include "model/FamilyTable.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace {

using platform::DateTime;

// An abortion that starts a new lactation counts as a calving here, so it ends the backward walks
// of ServiceCounters and BSTTreatment and closes a run of breedings in CalvingRate.
bool IsCalving(int type) {
    return type == kCalving || type == kAbortionNewLactation;
}
bool IsService(int type) {
    return type == kBreeding || type == kEmbryoTransfer;
}

// The index is not checked: callers pass one between 0 and the list's size minus 1, taken from a
// search or a loop over the same list.
const CVTEvent& EventAt(CAnimal& animal, int index) {
    return *animal.GetEvents()[static_cast<size_t>(index)];
}

const CHerdSettings& Settings(CAnimal& animal) {
    return animal.GetDocument()->GetHerdSettings();
}

void StoreWhole(CAnimal& animal, const char* name, int value) {
    animal.CachePropertyValue(name, FormatInteger(value));
}

// The date another property holds; false when it has none or it does not read as a date.
bool ReadDate(CAnimal& animal, const char* name, const DateTime& asOf, DateTime& date) {
    // Properties are exchanged as display text, so the date is parsed back from it. The marker for
    // no date is tested first and does not reach the parser.
    const std::string text = animal.GetPropertyValue(name, asOf);
    return text != kNoDate && ParseDisplayDate(text, date);
}

unsigned StatusOf(CAnimal& animal, const DateTime& asOf) {
    // The status bits travel as decimal text, written by StatusValue. Text without a number gives
    // 0, which has no status bit set.
    return static_cast<unsigned>(std::strtoul(animal.GetPropertyValue("Status", asOf).c_str(), nullptr, 10));
}

bool IsMale(CAnimal& animal) {
    return animal.GetPropertyValue("Gender", GetToday()) == Translate("M");
}

bool StatusValue(CAnimal& animal, const DateTime& asOf) {
    // One number holds both the reproduction bit and the lactation bit. The other families read it
    // back through StatusOf and test the bits they need.
    animal.CachePropertyValue("Status", std::to_string(animal.GetStatus(asOf)));
    return true;
}

bool ReproStatus(CAnimal& animal, const DateTime& asOf) {
    const unsigned status = StatusOf(animal, asOf);
    // GetStatus reports at most one of these four reproduction states, so the order of the tests
    // does not have to settle a conflict. An animal without a deciding event falls through to
    // "None".
    const char* choice = status & kStatusBred          ? "Bred"
                         : status & kStatusConfirmedPG ? "Confirmed PG"
                         : status & kStatusOpen        ? "Open"
                         : status & kStatusETRecip     ? "ET Recip"
                                                       : "None";
    animal.CachePropertyValue("Repro Status", Translate(choice));
    return true;
}

bool LactationStatus(CAnimal& animal, const DateTime& asOf) {
    const unsigned status = StatusOf(animal, asOf);
    const char* choice = status & kStatusFresh ? "Fresh" : status & kStatusDry ? "Dry" : "None";
    animal.CachePropertyValue("Lactation Status", Translate(choice));
    return true;
}

// Fresh from the calving (or the due date when she is not known fresh) for a normal lactation's
// length, or to the recorded dry-off.
bool ProjectedLactationStatus(CAnimal& animal, const DateTime& asOf) {
    const int duration = Settings(animal).NormalLactationDuration;
    bool fresh = false;
    DateTime freshDate, dryDate, dueDate;
    if (ReadDate(animal, "Fresh Date", asOf, freshDate)) {
        // The end is exclusive. With a duration of 300 days she is fresh from day 0 to day 299
        // after the fresh date and dry on day 300; a recorded dry date replaces that end, whether
        // it is earlier or later.
        DateTime end = freshDate.AddDays(duration);
        if (ReadDate(animal, "Dry Date", asOf, dryDate))
            end = dryDate;
        fresh = freshDate <= asOf && asOf < end;
    }
    // Reached when the fresh date is missing or its span does not cover the as-of date: a due date
    // already reached then stands in for a calving, for the same duration.
    if (!fresh && ReadDate(animal, "Due Date", asOf, dueDate))
        fresh = dueDate <= asOf && asOf < dueDate.AddDays(duration);
    animal.CachePropertyValue("Lactation Status (projected)", Translate(fresh ? "Fresh" : "Dry"));
    return true;
}

bool DueDate(CAnimal& animal, const DateTime& asOf) {
    DateTime conception, transfer;
    // Leaving early still reports success: neither member is written, so both keep what PreStore
    // gave them before the call.
    if (!(StatusOf(animal, asOf) & (kStatusBred | kStatusConfirmedPG | kStatusETRecip)) ||
        !ReadDate(animal, "Conception Date", asOf, conception))
        return true;
    // A transferred embryo is about a week old on the day of the transfer.
    int days = Settings(animal).GestationDuration;
    // With a gestation of 280 days, an animal with a transfer date is due 273 days after her
    // conception date, one without it 280 days after.
    if (ReadDate(animal, "Embryo Transfer Date", asOf, transfer))
        days -= 7;
    const DateTime due = conception.AddDays(days);
    animal.CachePropertyValue("Due Date", FormatDisplayDate(due));
    // An overdue animal shows 0 and not a negative count: a due date 5 days before the as-of date
    // gives -5, which is raised to 0.
    StoreWhole(animal, "Days to Next Calving", std::max(0, WholeDays(asOf, due)));
    return true;
}

bool LactationNumber(CAnimal& animal, const DateTime& asOf) {
    if (!IsMale(animal))
        StoreWhole(animal, "Lactation", animal.GetLactationNumber(asOf));
    return true;
}

// Calvings per hundred breedings that led to a calving; a calving without breedings before it
// still counts, so the rate can pass 100.
bool CalvingRate(CAnimal& animal, const DateTime& asOf) {
    if (IsMale(animal))
        return true;
    // Breedings wait in pending until a calving moves them to total, so those after the last
    // calving do not lower the rate. Breeding, breeding, calving, breeding gives 1 / 2 = 50.0;
    // breeding, calving, calving gives 2 / 1 = 200.0.
    int pending = 0, total = 0, calvings = 0;
    const int last = animal.FindLastEventOnOrBefore(asOf);
    for (int i = 0; i <= last; ++i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        if (e.EventTypeID == kBreeding) {
            ++pending;
        } else if (IsCalving(e.EventTypeID)) {
            total += pending;
            pending = 0;
            ++calvings;
        }
    }
    // Without a breeding that led to a calving there is nothing to divide by, so no rate is
    // stored, even when calvings were counted.
    if (total > 0)
        animal.CachePropertyValue("Calving Rate", FormatDecimal(double(calvings) / total * 100.0, 1));
    return true;
}

bool ServiceCounters(CAnimal& animal, const DateTime& asOf) {
    int timesBred = 0, checkIndex = -1;
    const CVTEvent* service = nullptr;
    const CVTEvent* transfer = nullptr;
    // Walking back from the as-of date makes the first match of each kind the most recent one,
    // which is why service, transfer and checkIndex are set once and then kept. The calving that
    // opened the lactation ends the walk, so the counts start again with each lactation.
    for (int i = animal.FindLastEventOnOrBefore(asOf); i >= 0; --i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        const int type = e.EventTypeID;
        if (IsCalving(type))
            break;
        // Embryo transfers are not counted as breedings here, although the next test accepts them
        // as the last service.
        if (type == kBreeding)
            ++timesBred;
        if (!service && IsService(type))
            service = &e;
        if (!transfer && type == kEmbryoTransfer)
            transfer = &e;
        if (checkIndex < 0 && type == kNegativePregnancy)
            checkIndex = i;
    }
    // The first breeding after the negative check, up to the as-of date and within the lactation.
    const CVTEvent* check = checkIndex < 0 ? nullptr : &EventAt(animal, checkIndex);
    const CVTEvent* breedingAfterCheck = nullptr;
    const int count = static_cast<int>(animal.GetEvents().size());
    // This loop runs forward over the whole list, so it needs its own date and calving limits.
    // When there is no negative check, checkIndex is -1 and the test of check keeps the loop from
    // starting.
    for (int i = checkIndex + 1; check && i < count; ++i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        if (e.EventDate > asOf || IsCalving(e.EventTypeID))
            break;
        if (e.EventTypeID == kBreeding) {
            breedingAfterCheck = &e;
            break;
        }
    }

    StoreWhole(animal, "Times Bred", timesBred);
    // service, transfer, check and breedingAfterCheck point into the animal's event list, so the
    // property reads from here on must not replace its events.
    const unsigned status = StatusOf(animal, asOf);
    if (service) {
        // The last service may be a transfer, and both counts below then run from the transfer
        // day. A confirmed animal served 40 days ago gets 40 for both; one that is only bred gets
        // no days pregnant.
        if (status & kStatusConfirmedPG)
            StoreWhole(animal, "Days Pregnant", WholeDays(service->EventDate, asOf));
        if (status & (kStatusBred | kStatusConfirmedPG))
            StoreWhole(animal, "Days Since Last Breeding", WholeDays(service->EventDate, asOf));
    }
    if (transfer && (status & (kStatusConfirmedPG | kStatusETRecip)))
        StoreWhole(animal, "Days Since Last ET", WholeDays(transfer->EventDate, asOf));
    if (check) {
        StoreWhole(animal, "Days Since Last Negative PG", WholeDays(check->EventDate, asOf));
        if (breedingAfterCheck) {
            // For a fresh date of 1 March, a negative check on 10 May and a breeding on 25 May,
            // this stores 15 days from check to breeding and 85 days in milk at that breeding.
            StoreWhole(animal, "Days from Neg PG to Breeding",
                       WholeDays(check->EventDate, breedingAfterCheck->EventDate));
            DateTime fresh;
            if (ReadDate(animal, "Fresh Date", asOf, fresh))
                StoreWhole(animal, "DIM at First Breeding Post Neg PG",
                           WholeDays(fresh, breedingAfterCheck->EventDate));
        }
    }
    return true;
}

// Eligible once the voluntary waiting period after the last calving or abortion has passed, while
// she has no service since, or her last service was followed by a negative check.
bool BreedingEligibility(CAnimal& animal, const DateTime& asOf) {
    bool haveStart = false, service = false, negativeCheck = false, positiveCheck = false;
    DateTime start;
    for (int i = animal.FindLastEventOnOrBefore(asOf); i >= 0; --i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        const int type = e.EventTypeID;
        // An abortion that leaves her open also restarts the waiting period, so this test is wider
        // than IsCalving.
        if (type == kCalving || type == kAbortionNewLactation || type == kAbortionOpen) {
            start = e.EventDate;
            haveStart = true;
            break;
        }
        // The walk goes back in time, so while service is still false the event lies after her
        // last service. Checks older than that service concern an earlier attempt and are ignored.
        if (!service && type == kNegativePregnancy)
            negativeCheck = true;
        if (!service && type == kConfirmedPregnant)
            positiveCheck = true;
        if (IsService(type))
            service = true;
    }
    bool eligible = false;
    std::string cycles = kNoWhole;
    const int waitingPeriod = Settings(animal).VoluntaryWaitingPeriod;
    // An animal with no calving or abortion on record has no start and is not eligible. With a
    // waiting period of 60 days and a start 103 days ago, 43 days have passed beyond it, and 43 /
    // 21 gives 2 whole cycles.
    if (haveStart && WholeDays(start, asOf) >= waitingPeriod && !positiveCheck &&
        (!service || negativeCheck)) {
        eligible = true;
        cycles = FormatInteger((WholeDays(start, asOf) - waitingPeriod) / 21);
    }
    animal.CachePropertyValue("Eligible for Breeding", Translate(eligible ? "Yes" : "No"));
    animal.CachePropertyValue("Num Estrus Cycles Past VWP", cycles);
    return true;
}

bool BSTTreatment(CAnimal& animal, const DateTime& asOf) {
    const char* status = "Not Treated";
    // The most recent injection or "no BST" event decides. A calving or dry-off met first ends the
    // search as not treated, because treatments of an earlier lactation do not count.
    for (int i = animal.FindLastEventOnOrBefore(asOf); i >= 0; --i) {
        const CVTEvent& e = EventAt(animal, i);
        if (e.IsFutureEvent)
            continue;
        const int type = e.EventTypeID;
        if (IsCalving(type) || type == kDryOff)
            break;
        if (type == kBSTInjection) {
            status = "Treated";
            // The date is stored only when the injection is the deciding event; a later "no BST"
            // event hides it, and NextBSTTreatment then has no date to start from.
            animal.CachePropertyValue("Last BST Treatment Date", FormatDisplayDate(e.EventDate));
            break;
        }
        if (type == kNoBST) {
            status = "No BST";
            break;
        }
    }
    animal.CachePropertyValue("BST Status", Translate(status));
    return true;
}

// Treatments every 14 days; the last one 14 days before a planned dry-off.
bool NextBSTTreatment(CAnimal& animal, const DateTime& asOf) {
    DateTime last;
    if (!ReadDate(animal, "Last BST Treatment Date", asOf, last) ||
        animal.GetPropertyValue("BST Status", asOf) != Translate("Treated"))
        return true;
    const DateTime next = last.AddDays(14);
    const int count = static_cast<int>(animal.GetEvents().size());
    // A negative index ends the loop before it starts, and the next treatment is then simply 14
    // days after the last.
    const int first = animal.FindFirstEventAfter(asOf, false);
    for (int i = first; i >= 0 && i < count; ++i) {
        const CVTEvent& e = EventAt(animal, i);
        // Only a planned dry-off limits the treatments, and the first one found settles both
        // dates.
        if (e.IsFutureEvent && e.EventTypeID == kDryOff) {
            const DateTime finalDate = e.EventDate.AddDays(-14);
            animal.CachePropertyValue("Final BST Treatment Date", FormatDisplayDate(finalDate));
            // A last treatment on 1 June makes the next one 15 June. A dry-off planned for 20 July
            // gives a final date of 6 July, so both are stored; one planned for 25 June gives 11
            // June, and no next date is stored.
            if (next < finalDate)
                animal.CachePropertyValue("Next BST Treatment Date", FormatDisplayDate(next));
            return true;
        }
    }
    animal.CachePropertyValue("Next BST Treatment Date", FormatDisplayDate(next));
    return true;
}

bool DaysInMilk(CAnimal& animal, const DateTime& asOf) {
    const int dim = animal.GetDaysInMilk(asOf, true);
    // -1 stands for no days in milk, so it is not stored as a number.
    if (dim != -1)
        StoreWhole(animal, "DIM", dim);
    return true;
}

// One row of the table: the properties that one compute function works out together. Asking for
// one of them fills the cache for all of them.
struct Family {
    const char* members[8]; // up to the first null
    bool (*compute)(CAnimal&, const DateTime&);
    // Makes EvaluateReproFamilies load the events before anything is stored. The Status row can do
    // without it, since GetStatus loads them itself and answers 0 when that fails.
    bool readsEvents;
};

const Family kFamilies[] = {
    {{"Status"}, StatusValue, false},
    {{"Repro Status"}, ReproStatus, false},
    {{"Lactation Status"}, LactationStatus, false},
    {{"Lactation Status (projected)"}, ProjectedLactationStatus, false},
    {{"Due Date", "Days to Next Calving"}, DueDate, true},
    {{"Lactation"}, LactationNumber, true},
    {{"Calving Rate"}, CalvingRate, true},
    {{"Times Bred", "Days Pregnant", "Days Since Last Breeding", "Days Since Last ET",
      "Days Since Last Negative PG", "Days from Neg PG to Breeding", "DIM at First Breeding Post Neg PG"},
     ServiceCounters,
     true},
    {{"Eligible for Breeding", "Num Estrus Cycles Past VWP"}, BreedingEligibility, true},
    {{"Last BST Treatment Date", "BST Status"}, BSTTreatment, true},
    {{"Next BST Treatment Date", "Final BST Treatment Date"}, NextBSTTreatment, true},
    {{"DIM"}, DaysInMilk, true},
};

// Members by folded name: every evaluation that reaches this file asks here first.
const Family* FindFamily(std::string_view name) { return FindFamilyByMember(kFamilies, name); }

} // namespace

// Gives no result for a name outside the table, false when the events cannot be loaded, and
// otherwise the outcome of reading the stored value back.
CAnimal::FamilyResult CAnimal::EvaluateReproFamilies(std::string_view name, std::string& value,
                                                     const platform::DateTime& asOf) {
    const Family* family = FindFamily(name);
    if (!family)
        return std::nullopt;
    // The family reads other date-dependent properties as of asOf; moving the as-of date now keeps
    // that read from dropping what the family has stored.
    if (IsPropertyDateDependentByName(name))
        SetAsOfDate(asOf);
    // This stands before the stores below, so a failed load leaves no member half evaluated.
    if (family->readsEvents && !LoadEvents())
        return false;
    // The compute functions write only the members that have a value in the case at hand, so each
    // member is prepared first. Unused places of the array are null and skipped.
    for (const char* member : family->members)
        if (member)
            PreStore({member});
    family->compute(*this, asOf);
    return ReadBack(name, value, asOf);
}
