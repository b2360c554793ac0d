// Lactation numbers, days in milk and production of the animal.
#include "model/Animal.h"

#include "database/Globals.h"
#include "model/EventType.h"
#include "platform/core/Text.h"

#include <cstdlib>

int CAnimal::GetDaysInMilk(const platform::DateTime& asOf, bool requireInHerd) {
    if (!LoadEvents())
        return -1;
    if (requireInHerd && GetPropertyValue("Date Culled Internal", GetToday()) != kNoDate)
        return -1;
    for (int i = FindLastEventOnOrBefore(asOf); i >= 0; --i) {
        const CVTEvent& e = *m_events[static_cast<size_t>(i)];
        if (e.IsFutureEvent)
            continue;
        if (e.EventTypeID == kCalving || e.EventTypeID == kAbortionNewLactation)
            return WholeDays(e.EventDate, asOf) + 1; // the calving day is day 1
        // A cow dried off today is still counted in milk today.
        if (e.EventTypeID == kDryOff && !(e.EventDate == asOf))
            return -1;
    }
    return -1;
}

int CAnimal::GetLactationNumber(const platform::DateTime& asOf) {
    LoadEvents();
    int count = 0;
    for (const auto& e : m_events) {
        if (e->EventDate.IsValid() && e->EventDate > asOf)
            break;
        if (!e->IsFutureEvent && (e->EventTypeID == kCalving || e->EventTypeID == kAbortionNewLactation))
            ++count;
    }
    // Text that is not a number counts 0.
    return count + std::atoi(GetPropertyValue("Previous Lactations", asOf).c_str());
}
bool CAnimal::GetLactationTotals(int, double&, double&, double&, const platform::DateTime&) { return false; }
bool CAnimal::GetProductionBetween(const platform::DateTime&, const platform::DateTime&, double&, double&, double&) {
    return false;
}
bool CAnimal::GetMilkAtDIM(int, double&, bool&, const platform::DateTime&) { return false; }
bool CAnimal::GetPeakMilk(int, double&, int&) { return false; }
bool CAnimal::GetProjected305Milk(double&, const platform::DateTime&) { return false; }
