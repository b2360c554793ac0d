// Production and raising cost of the animal over a period.
#include "model/Animal.h"

#include "billing/BillingProfile.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "model/Interpolation.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <utility>

double InterpolateAt(double y1, double y2, double x1, double x2, double x) {
    const double y = x2 == x1 ? y2 : y1 + (x - x1) / (x2 - x1) * (y2 - y1);
    return y < 0 ? 0.0 : y;
}

double BlendValues(double a, double b, double t) {
    return (1 - t) * a + t * b;
}

bool CAnimal::StorePeriodProduction(const platform::DateTime& from, const platform::DateTime& to,
                                    const std::vector<std::string>& names) {
    if (names.size() < 6)
        return false;
    const std::string& milkName = names[0];
    const std::string& ecMilkName = names[1];
    const std::string& fcMilkName = names[2];
    const std::string& valueName = names[3];
    const std::string& fatName = names[4];
    const std::string& proteinName = names[5];
    for (const std::string& name : names)
        CachePropertyValue(name, kNoDecimal);

    double milk = 0, fat = 0, protein = 0;
    if (!GetProductionBetween(from, to, milk, fat, protein))
        return false;
    if (milk > 0) {
        CachePropertyValue(milkName, FormatDecimal(ToHerdWeight(milk), 1));
        // The price is per hundred units of the herd's weight unit.
        const double price = m_document->GetHerdSettings().MilkPrice;
        CachePropertyValue(valueName, FormatDecimal(ToHerdWeight(milk) * price / 100, 2));
    }
    if (fat > 0)
        CachePropertyValue(fatName, FormatDecimal(ToHerdWeight(fat), 1));
    if (protein > 0)
        CachePropertyValue(proteinName, FormatDecimal(ToHerdWeight(protein), 1));
    if (milk > 0 && fat > 0) {
        // The formulas work in pounds here; the result is converted once, like the milk.
        CachePropertyValue(fcMilkName, FormatDecimal(ToHerdWeight(ComputeFCMilk(milk, fat, false)), 1));
        if (protein > 0)
            CachePropertyValue(ecMilkName,
                               FormatDecimal(ToHerdWeight(ComputeECMilk(milk, fat, protein, false)), 1));
    }
    return true;
}

namespace {

// The whole number a property text starts with; "xxx" and other text read 0.
int LeadingNumber(const std::string& text) {
    return std::atoi(text.c_str());
}

bool ParsedDate(const std::string& text, platform::DateTime& date) {
    return text != kNoDate && ParseDisplayDate(text, date);
}

} // namespace

platform::Currency CAnimal::GetCostBetween(const platform::DateTime& from, const platform::DateTime& to) {
    return CostBetween(from, to, true);
}

platform::Currency CAnimal::GetCostBetweenDayByDay(const platform::DateTime& from, const platform::DateTime& to) {
    return CostBetween(from, to, false);
}

platform::Currency CAnimal::CostBetween(const platform::DateTime& fromDate, const platform::DateTime& toDate,
                                        bool byStretches) {
    platform::Currency cost;
    const platform::DateTime today = GetToday();
    // Everything read here is read as of today or is not date-dependent, so the as-of date and the
    // values cached for it stay. Should a read ever move the date, the caller still gets its date
    // back, and the values, worked out for another date, are dropped.
    struct Restore {
        CAnimal& animal;
        const platform::DateTime asOf;
        ~Restore() {
            if (!(animal.m_asOfDate == asOf)) {
                animal.InvalidateDateDependentValues();
                animal.m_asOfDate = asOf;
            }
        }
    } restore{*this, m_asOfDate};

    platform::DateTime birthday;
    if (!ParsedDate(GetPropertyValue("Birthday", today), birthday))
        return cost;
    platform::DateTime firstDay = birthday;
    const std::string entered = GetPropertyValue("Date Entered Herd", today);
    if (entered != kNoDate && !ParseDisplayDate(entered, firstDay))
        return cost;

    platform::DateTime from = fromDate, to = toDate;
    // The animal's leaving date as of today: the stored one once it has come.
    platform::DateTime left;
    if (ParsedDate(GetPropertyValue("Date Culled Internal", today), left) && left <= today && left < to)
        to = left;
    if (firstDay > from)
        from = firstDay;

    const CBillingProfile* profile = m_document->GetDefaultBillingProfile();
    if (!profile)
        return cost;
    const int purpose = LeadingNumber(GetPropertyValue("Purpose Code", today));
    // A male has no lactation.
    const bool male = GetPropertyValue("Gender", today) == Translate("M");

    // The lactation, the status and the course of the days in milk change only with the animal's
    // events: on the first day an event counts and on the day after (a dry-off counts in milk on
    // its own day). Between such days they are worked out once, the days in milk counting on by
    // one a day.
    std::vector<platform::DateTime> changes;
    if (byStretches && LoadEvents())
        for (const auto& e : m_events)
            if (!e->IsFutureEvent)
                changes.push_back(e->EventDate);
    size_t nextChange = 0;
    bool eventYesterday = false;
    std::optional<int> lactation;
    std::optional<unsigned> status;
    std::optional<std::pair<int, platform::DateTime>> daysInMilk; // the value and its day

    for (platform::DateTime day = from; day < to; day = day.AddDays(1)) {
        bool eventToday = false;
        while (nextChange < changes.size() && changes[nextChange] <= day) {
            eventToday = true;
            ++nextChange;
        }
        if (!byStretches || day == from || eventToday || eventYesterday) {
            lactation.reset();
            status.reset();
            daysInMilk.reset();
        }
        eventYesterday = eventToday;
        // Each day's facts, worked out when a cost item first needs them.
        std::optional<int> age;
        auto lactationOn = [&] {
            if (!lactation)
                lactation = male ? 0 : GetLactationNumber(day);
            return *lactation;
        };
        auto statusOn = [&] {
            if (!status)
                status = GetStatus(day);
            return *status;
        };
        auto ageOn = [&] {
            if (!age)
                age = WholeDays(birthday, day);
            return *age;
        };
        // The day's own days in milk: an animal that has left since was still in milk that day.
        auto daysInMilkOn = [&] {
            if (!daysInMilk)
                daysInMilk = std::pair{GetDaysInMilk(day, false), day};
            const auto& [value, counted] = *daysInMilk;
            return std::max(0, value >= 1 ? value + WholeDays(counted, day) : value);
        };
        for (const auto& item : profile->Charges) {
            const auto within = [&](int value) { return value >= item->FromAge && value <= item->ToAge; };
            bool applies = false;
            switch (item->Period) {
            case kCostYoungNonMilking:
                applies = purpose == 1 && lactationOn() == 0 && !(statusOn() & kStatusConfirmedPG) &&
                          within(ageOn());
                break;
            case kCostYoungPreFresh:
                applies = purpose == 1 && lactationOn() == 0 && (statusOn() & kStatusConfirmedPG);
                break;
            case kCostInMilk:
                applies = purpose == 1 && (statusOn() & kStatusFresh) && within(daysInMilkOn());
                break;
            case kCostDry:
                applies = purpose == 1 && (statusOn() & kStatusDry) && lactationOn() > 0;
                break;
            case kCostMeat:
                applies = purpose == 2 && within(ageOn());
                break;
            case kCostAll:
                applies = within(ageOn());
                break;
            default:
                break;
            }
            if (applies)
                cost += item->Amount;
        }
    }

    if (profile->ChargeForEventCosts && LoadEvents()) {
        for (const auto& e : m_events) {
            if (e->IsFutureEvent || e->EventDate < from)
                continue;
            if (e->EventDate > to)
                break;
            if (!e->EventCost.IsNull())
                cost += e->EventCost;
        }
    }
    return cost;
}
