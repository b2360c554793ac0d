// Raising cost of the animal over a period, from the herd's default billing profile.
#include "model/Animal.h"

#include "billing/BillingProfile.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <utility>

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
    return CostsBetween({fromDate}, toDate, byStretches).front();
}

std::vector<platform::Currency> CAnimal::CostsBetween(const std::vector<platform::DateTime>& fromDates,
                                                      const platform::DateTime& toDate, bool byStretches) {
    std::vector<platform::Currency> costs(fromDates.size());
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
        return costs;
    platform::DateTime firstDay = birthday;
    const std::string entered = GetPropertyValue("Date Entered Herd", today);
    if (entered != kNoDate && !ParseDisplayDate(entered, firstDay))
        return costs;

    platform::DateTime to = toDate;
    // The animal's leaving date as of today: the stored one once it has come.
    platform::DateTime left;
    if (ParsedDate(GetPropertyValue("Date Culled Internal", today), left) && left <= today && left < to)
        to = left;
    // Nothing is charged before the animal was in the herd.
    std::vector<platform::DateTime> froms = fromDates;
    for (platform::DateTime& from : froms)
        if (firstDay > from)
            from = firstDay;

    const CBillingProfile* profile = m_document->GetDefaultBillingProfile();
    if (!profile)
        return costs;
    const int purpose = LeadingNumber(GetPropertyValue("Purpose Code", today));
    // A male has no lactation.
    const bool male = GetPropertyValue("Gender", today) == Translate("M");

    // What a cost item asks of the day: its condition on the lactation and status, and the range its
    // ages apply to (the animal's age or the days in milk), if any.
    enum class Range { None, Age, DaysInMilk };
    struct Rule {
        bool applies;
        Range range;
    };
    auto ruleOf = [&](const CPeriodicCharge& item, int lactation, unsigned status) -> Rule {
        switch (item.Period) {
        case kCostYoungNonMilking:
            return {purpose == 1 && lactation == 0 && !(status & kStatusConfirmedPG), Range::Age};
        case kCostYoungPreFresh:
            return {purpose == 1 && lactation == 0 && (status & kStatusConfirmedPG), Range::None};
        case kCostInMilk:
            return {purpose == 1 && (status & kStatusFresh), Range::DaysInMilk};
        case kCostDry:
            return {purpose == 1 && (status & kStatusDry) && lactation > 0, Range::None};
        case kCostMeat:
            return {purpose == 2, Range::Age};
        case kCostAll:
            return {true, Range::Age};
        default:
            return {false, Range::None};
        }
    };
    // The day's own days in milk: an animal that has left since was still in milk that day.
    auto shownDaysInMilk = [](int value, int daysLater) {
        return std::max(0, value >= 1 ? value + daysLater : value);
    };

    // Periods whose first days lie a whole number of days apart share one walk: from the earliest
    // of them, each period's days being the walk's days from its own first day on.
    std::vector<bool> walked(froms.size(), false);
    for (size_t lead = 0; lead < froms.size(); ++lead) {
        if (walked[lead] || !froms[lead].IsValid())
            continue;
        platform::DateTime from = froms[lead];
        std::vector<size_t> members;
        for (size_t m = lead; m < froms.size(); ++m) {
            if (walked[m] || !froms[m].IsValid())
                continue;
            const double apart = froms[m].DaysSince(froms[lead]);
            if (froms[m] == froms[lead].AddDays(std::round(apart))) {
                members.push_back(m);
                walked[m] = true;
                if (froms[m] < from)
                    from = froms[m];
            }
        }

        // The days charged: day k of the walk is from + k days, up to the day before the end.
        auto dayAt = [&](long long k) { return from.AddDays(static_cast<double>(k)); };
        long long days = 0;
        if (from < to) {
            days = std::max(0LL, static_cast<long long>(to.DaysSince(from)) - 1);
            while (dayAt(days) < to)
                ++days;
            while (days > 0 && !(dayAt(days - 1) < to))
                --days;
        }
        // Each period's first day in the walk.
        std::vector<long long> starts;
        for (size_t m : members)
            starts.push_back(static_cast<long long>(std::llround(froms[m].DaysSince(from))));

        // The lactation, the status and the course of the days in milk change only with the
        // animal's events: on the first day an event counts and on the day after (a dry-off counts
        // in milk on its own day). They are worked out afresh on those days and on each period's
        // first day (every day for the day-by-day walk), and between them the age and the days in
        // milk count on by one a day, so that each cost item applies over a run of days that is
        // counted, not walked.
        std::vector<long long> fresh{0};
        fresh.insert(fresh.end(), starts.begin(), starts.end());
        if (byStretches) {
            if (LoadEvents())
                for (const auto& e : m_events) {
                    if (e->IsFutureEvent || !AffectsStatusOrLactation(e->EventTypeID))
                        continue;
                    // The first day the event counts on: the first whose date is not before it.
                    long long k = std::max(0LL, static_cast<long long>(e->EventDate.DaysSince(from)) - 1);
                    while (k > 0 && e->EventDate <= dayAt(k - 1))
                        --k;
                    while (k < days && !(e->EventDate <= dayAt(k)))
                        ++k;
                    fresh.push_back(k);
                    fresh.push_back(k + 1);
                }
        } else {
            for (long long k = 1; k < days; ++k)
                fresh.push_back(k);
        }
        fresh.push_back(days);
        std::sort(fresh.begin(), fresh.end());
        fresh.erase(std::unique(fresh.begin(), fresh.end()), fresh.end());

        // The runs' first days go forward in time: one walk along the events serves them all. The
        // day-by-day computation looks every day up afresh: it checks the walk.
        EventWalk walk(*this, byStretches);
        for (size_t f = 0; f + 1 < fresh.size(); ++f) {
            const long long first = fresh[f], end = std::min(fresh[f + 1], days);
            if (first >= end)
                continue;
            const platform::DateTime day = dayAt(first);
            const EventWalk::State state = walk.At(day, !male);
            const int lactation = state.lactation;
            const unsigned status = state.status;
            const int daysInMilk = state.daysInMilk;
            const int age = WholeDays(birthday, day);
            // Before the birthday the age does not count on evenly: such a run is walked day by day.
            const long long runs = age >= 0 ? 1 : end - first;
            const long long length = age >= 0 ? end - first : 1;
            platform::Currency run;
            for (long long r = 0; r < runs; ++r) {
                const int runAge = age >= 0 ? age : WholeDays(birthday, dayAt(first + r));
                for (const auto& item : profile->Charges) {
                    const Rule rule = ruleOf(*item, lactation, status);
                    if (!rule.applies)
                        continue;
                    // The days j of the run (0 <= j < length) whose value lies within the item's ages.
                    long long count = length;
                    if (rule.range != Range::None) {
                        const long long base = rule.range == Range::Age
                                                   ? runAge
                                                   : shownDaysInMilk(daysInMilk, static_cast<int>(r));
                        const bool counting = rule.range == Range::Age ? age >= 0 : daysInMilk >= 1;
                        if (!counting || length == 1) {
                            count = base >= item->FromAge && base <= item->ToAge ? length : 0;
                        } else {
                            const long long lo = std::max(0LL, item->FromAge - base);
                            const long long hi = std::min(length - 1, item->ToAge - base);
                            count = std::max(0LL, hi - lo + 1);
                        }
                    }
                    if (count > 0)
                        run += platform::Currency::FromRaw(item->Amount.Raw() * count);
                }
            }
            // Every period's first day starts a run: a run lies wholly inside a period or before it.
            for (size_t i = 0; i < members.size(); ++i)
                if (first >= starts[i])
                    costs[members[i]] += run;
        }
    }

    if (profile->ChargeForEventCosts && LoadEvents()) {
        for (size_t m = 0; m < froms.size(); ++m) {
            if (!froms[m].IsValid())
                continue;
            for (const auto& e : m_events) {
                if (e->IsFutureEvent || e->EventDate < froms[m])
                    continue;
                if (e->EventDate > to)
                    break;
                if (!e->EventCost.IsNull())
                    costs[m] += e->EventCost;
            }
        }
    }
    return costs;
}
