// Production total properties: calendar and rolling periods, the lactation to date, the last and
// previous lactation, averages, the best completed lactation, 305-day figures and the lifetime.
#include "model/Animal.h"
#include "model/FamilyTable.h"

#include "database/Globals.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "platform/core/Text.h"

#include <cmath>
#include <unordered_map>

namespace {

// Computes milk, fat, protein and value totals and the figures drawn from them, choosing the
// calculation by the requested property name. The name map leads to a member kind and, for period
// totals, to the row with the six names of that period. Dates come from the as-of date or from a
// scan of the calving and dry-off events, and StorePeriodProduction then stores the six texts. The
// other kinds add up or compare lactation totals, or divide one property by another. Results go
// into the property cache, so one request often serves its related names too.
enum class Period {
    YearToDate,
    MonthToDate,
    Last7Days,
    Last30Days,
    Last365Days,
    LactationToDate,
    LastLactation,
    PreviousLactation
};

// Names that share a value are computed and stored together: asking for "Lifetime Fat" also fills
// the lifetime milk, protein and value.
enum class ProductionMember {
    PeriodTotal,
    LactationToDateAverage,
    LastLactationAverage,
    BestCompletedLactation,
    Projected305,
    Actual305,
    Last305,
    Lifetime,
};

// The map below keeps pointers to these rows, so they must live as long as the program, as the
// constant table does.
struct PeriodNames {
    Period period;
    // Milk, EC milk, FC milk, value, fat, protein: the order the period calculation stores them in.
    const char* names[6];
};

constexpr PeriodNames kPeriods[] = {
    {Period::YearToDate,
     {"Year-to-Date Milk", "Year-to-Date EC Milk", "Year-to-Date FC Milk", "Year-to-Date Value",
      "Year-to-Date Fat", "Year-to-Date Protein"}},
    {Period::MonthToDate,
     {"Month-to-Date Milk", "Month-to-Date EC Milk", "Month-to-Date FC Milk", "Month-to-Date Value",
      "Month-to-Date Fat", "Month-to-Date Protein"}},
    {Period::Last7Days,
     {"Last 7 Days Milk", "Last 7 Days EC Milk", "Last 7 Days FC Milk", "Last 7 Days Value",
      "Last 7 Days Fat", "Last 7 Days Protein"}},
    {Period::Last30Days,
     {"Last 30 Days Milk", "Last 30 Days EC Milk", "Last 30 Days FC Milk", "Last 30 Days Value",
      "Last 30 Days Fat", "Last 30 Days Protein"}},
    {Period::Last365Days,
     {"Last 365 Days Milk", "Last 365 Days EC Milk", "Last 365 Days FC Milk", "Last 365 Days Value",
      "Last 365 Days Fat", "Last 365 Days Protein"}},
    {Period::LactationToDate,
     {"Lactation-to-Date Milk", "Lactation-to-Date EC Milk", "Lactation-to-Date FC Milk",
      "Lactation-to-Date Value", "Lactation-to-Date Fat", "Lactation-to-Date Protein"}},
    {Period::LastLactation,
     {"Last Lactation Milk", "Last Lactation EC Milk", "Last Lactation FC Milk", "Last Lactation Value",
      "Last Lactation Fat", "Last Lactation Protein"}},
    {Period::PreviousLactation,
     {"Previous Lactation Milk", "Previous Lactation EC Milk", "Previous Lactation FC Milk",
      "Previous Lactation Value", "Previous Lactation Fat", "Previous Lactation Protein"}},
};

struct MemberEntry {
    ProductionMember member;
    // Set for PeriodTotal only, where the evaluation uses it without a null test; the other kinds
    // leave it null.
    const PeriodNames* period = nullptr;
};

const CPropertyNameMap<MemberEntry>& MembersByName() {
    static const CPropertyNameMap<MemberEntry> members = [] {
        CPropertyNameMap<MemberEntry> map;
        auto add = [&map](const char* name, MemberEntry entry) { map.emplace(name, entry); };
        for (const PeriodNames& p : kPeriods)
            for (const char* name : p.names)
                add(name, {ProductionMember::PeriodTotal, &p});
        add("Lactation-to-Date Avg Milk", {ProductionMember::LactationToDateAverage});
        add("Last Lactation Avg Milk", {ProductionMember::LastLactationAverage});
        add("Best Completed Lactation", {ProductionMember::BestCompletedLactation});
        for (const char* name : {"305 Milk (Projected)", "305 Value (Projected)"})
            add(name, {ProductionMember::Projected305});
        for (const char* name :
             {"305 Milk (Actual)", "305 Fat (Actual)", "305 Protein (Actual)", "305 Value (Actual)"})
            add(name, {ProductionMember::Actual305});
        for (const char* name : {"Last 305 Milk (Actual)", "Last 305 Fat (Actual)",
                                 "Last 305 Protein (Actual)", "Last 305 Value (Actual)"})
            add(name, {ProductionMember::Last305});
        for (const char* name : {"Lifetime Milk", "Lifetime Fat", "Lifetime Protein", "Lifetime Value"})
            add(name, {ProductionMember::Lifetime});
        return map;
    }();
    return members;
}

// An abortion that starts a new lactation opens a lactation period just as a calving does.
bool IsCalving(int eventTypeID) {
    return eventTypeID == kCalving || eventTypeID == kAbortionNewLactation;
}

} // namespace

CAnimal::FamilyResult CAnimal::EvaluateProductionFamilies(std::string_view name, std::string& value,
                                                          const platform::DateTime& asOf) {
    const auto& members = MembersByName();
    const auto* it = members.find(name);
    if (it == members.end())
        return std::nullopt;

    // Without a document the price is 0, so the amounts computed by milkValue come to 0.
    const double milkPrice = m_document ? m_document->GetHerdSettings().MilkPrice : 0.0;
    // The price is per hundred of the herd's weight unit, so pounds are converted first. Where the
    // herd weighs in pounds, 20000 at a price of 18 gives 3600.
    auto milkValue = [&](double pounds) { return ToHerdWeight(pounds) / 100 * milkPrice; };

    // A period without production keeps the six no-value texts; every read of it gives "yyy", the
    // first as well as the cached later ones.
    auto storePeriod = [&](const platform::DateTime& from, const platform::DateTime& to,
                           const PeriodNames& p) {
        // The period calculation stores the no-value texts first.
        const std::string_view names[] = {p.names[0], p.names[1], p.names[2], p.names[3], p.names[4], p.names[5]};
        const bool stored = StorePeriodProduction(from, to, names);
        // This call is for its effect on the value; its result is not used. The return tells
        // whether there was production, so a period without any returns false while the value
        // holds the no-value text.
        ReadBack(name, value, asOf);
        return stored;
    };
    auto noPeriod = [&](const PeriodNames& p) {
        for (const char* member : p.names)
            CachePropertyValue(member, kNoDecimal);
        return ReadBack(name, value, asOf);
    };

    // The dates of the lactation periods: scanning back from the last event on or before the as-of
    // date over the recorded events (not the reminders).
    auto lactationPeriod = [&](const PeriodNames& p) -> bool {
        if (!LoadEvents())
            return false;
        // If no event qualifies, a negative index skips the loops below and the period gets its
        // no-value texts.
        const int last = FindLastEventOnOrBefore(asOf);
        if (p.period == Period::LactationToDate) {
            for (int i = last; i >= 0; --i) {
                const CVTEvent& e = *m_events[static_cast<size_t>(i)];
                if (!e.IsFutureEvent && IsCalving(e.EventTypeID))
                    return storePeriod(e.EventDate, asOf, p);
            }
            return noPeriod(p);
        }
        // Each completed lactation is found by its dry-off. Scanning back over calving, dry-off,
        // calving, dry-off, calving, the last lactation ends at the first dry-off met and the
        // previous one at the second.
        const int dryOffsToPass = p.period == Period::LastLactation ? 1 : 2;
        int dryOffs = 0;
        for (int i = last; i >= 0; --i) {
            const CVTEvent& dry = *m_events[static_cast<size_t>(i)];
            // The counter moves only for recorded dry-offs, because the tests before it cut the
            // expression short. For the previous lactation the first dry-off makes it 1, which is
            // below 2, and the scan goes on.
            if (dry.IsFutureEvent || dry.EventTypeID != kDryOff || ++dryOffs < dryOffsToPass)
                continue;
            for (int j = i - 1; j >= 0; --j) {
                const CVTEvent& calving = *m_events[static_cast<size_t>(j)];
                if (!calving.IsFutureEvent && IsCalving(calving.EventTypeID))
                    return storePeriod(calving.EventDate, dry.EventDate, p);
            }
            // With no calving recorded before the chosen dry-off, older dry-offs are not tried and
            // the period counts as empty.
            break;
        }
        return noPeriod(p);
    };

    // Divides one property by another, working on their texts, so the total is already rounded and
    // in the herd's unit: "6100.0" over "200" days gives 30.5. A total without a value, an
    // unreadable number or 0 days leaves the no-value text.
    auto average = [&](const char* member, const char* total, const char* days) {
        value = kNoDecimal;
        const std::string totalText = Value(total, asOf);
        const std::string daysText = Value(days, asOf);
        const std::optional<double> milk =
            totalText == kNoDecimal ? std::nullopt : platform::ParseDouble(totalText);
        const std::optional<long long> length = platform::ParseInt(daysText);
        if (milk && length && *length != 0)
            value = FormatDecimal(*milk / static_cast<double>(*length), 1);
        CachePropertyValue(member, value);
        return true;
    };

    // The 305-day figures of the current lactation, or of the one before it.
    auto actual305 = [&](bool lastLactation) {
        const char* milkName = lastLactation ? "Last 305 Milk (Actual)" : "305 Milk (Actual)";
        const char* fatName = lastLactation ? "Last 305 Fat (Actual)" : "305 Fat (Actual)";
        const char* proteinName = lastLactation ? "Last 305 Protein (Actual)" : "305 Protein (Actual)";
        const char* valueName = lastLactation ? "Last 305 Value (Actual)" : "305 Value (Actual)";
        PreStore({milkName, fatName, proteinName, valueName});
        value = kNoDecimal;
        std::optional<long long> lactation = platform::ParseInt(Value("Lactation", asOf));
        // In lactation 3 this asks for lactation 2. In the first lactation there is none before,
        // so the no-value texts stay.
        if (lactation && lastLactation)
            lactation = *lactation > 1 ? std::optional<long long>(*lactation - 1) : std::nullopt;
        double milk = 0, fat = 0, protein = 0;
        if (lactation && GetLactationTotals(static_cast<int>(*lactation), milk, fat, protein, asOf)) {
            // Weights are cut to whole numbers before formatting, but the value is worked out from
            // the uncut milk and cut afterwards: 3612.85 becomes 3612, still formatted with two
            // decimals.
            CachePropertyValue(milkName, FormatWeight(std::trunc(milk)));
            CachePropertyValue(fatName, FormatWeight(std::trunc(fat)));
            CachePropertyValue(proteinName, FormatWeight(std::trunc(protein)));
            CachePropertyValue(valueName, FormatDecimal(std::trunc(milkValue(milk)), 2));
            return ReadBack(name, value, asOf);
        }
        return true;
    };

    switch (it->second.member) {
    case ProductionMember::PeriodTotal: {
        const PeriodNames& p = *it->second.period;
        const platform::DateTime day = asOf.DateOnly();
        switch (p.period) {
        case Period::YearToDate:
            // The year and month periods run up to the as-of date itself, unlike the rolling ones
            // below.
            return storePeriod(platform::DateTime(day.GetYear(), 1, 1), asOf, p);
        case Period::MonthToDate:
            return storePeriod(platform::DateTime(day.GetYear(), day.GetMonth(), 1), asOf, p);
        case Period::Last7Days:
            // The rolling periods end the day before: as of the 20th, the last 7 days run from the
            // 13th to the 19th, because the as-of day may still be incomplete.
            return storePeriod(asOf.AddDays(-7), asOf.AddDays(-1), p);
        case Period::Last30Days:
            return storePeriod(asOf.AddDays(-30), asOf.AddDays(-1), p);
        case Period::Last365Days:
            return storePeriod(asOf.AddDays(-365), asOf.AddDays(-1), p);
        case Period::LactationToDate:
        case Period::LastLactation:
        case Period::PreviousLactation:
            return lactationPeriod(p);
        }
        // Reached only by a Period value that has no case above.
        return false;
    }
    case ProductionMember::LactationToDateAverage:
        return average("Lactation-to-Date Avg Milk", "Lactation-to-Date Milk", "DIM");
    case ProductionMember::LastLactationAverage:
        return average("Last Lactation Avg Milk", "Last Lactation Milk", "Last Lactation Duracion");
    case ProductionMember::BestCompletedLactation: {
        value = kNoWhole;
        const int n = GetLactationNumber(asOf);
        if (n > 0) {
            // A fresh animal is still in lactation n, so only those before it are complete: n of 4
            // gives 3. With any other status, lactation 4 counts as well.
            const int completed = (GetStatus(asOf) & kStatusFresh) ? n - 1 : n;
            int best = 0;
            double bestMilk = 0;
            for (int lactation = 1; lactation <= completed; ++lactation) {
                double milk = 0, fat = 0, protein = 0;
                // The strict comparison keeps the earlier lactation on a tie: 20000, 24000 and
                // 24000 give lactation 2. Starting from 0, a lactation without milk can never be
                // best.
                if (GetLactationTotals(lactation, milk, fat, protein, asOf) && milk > bestMilk) {
                    best = lactation;
                    bestMilk = milk;
                }
            }
            if (best > 0)
                value = std::to_string(best);
        }
        CachePropertyValue("Best Completed Lactation", value);
        return true;
    }
    case ProductionMember::Projected305: {
        double milk = 0;
        if (GetProjected305Milk(milk, asOf)) {
            // The weight is converted first and its fraction then dropped, while the value below
            // uses the uncut milk.
            CachePropertyValue("305 Milk (Projected)",
                               std::to_string(static_cast<long long>(ToHerdWeight(milk))));
            CachePropertyValue("305 Value (Projected)", FormatDecimal(milkValue(milk), 2));
        } else {
            PreStore({"305 Milk (Projected)", "305 Value (Projected)"});
        }
        return ReadBack(name, value, asOf);
    }
    case ProductionMember::Actual305:
        return actual305(false);
    case ProductionMember::Last305:
        return actual305(true);
    case ProductionMember::Lifetime: {
        PreStore({"Lifetime Milk", "Lifetime Fat", "Lifetime Protein", "Lifetime Value"});
        value = kNoDecimal;
        const std::optional<long long> lactations = platform::ParseInt(Value("Lactation", asOf));
        if (!lactations)
            return true;
        double milk = 0, fat = 0, protein = 0;
        int found = 0, missing = 0;
        // The current lactation is included with its total so far. For lactation 0 the loop does
        // not run and the no-value texts stay.
        for (int lactation = 1; lactation <= *lactations; ++lactation) {
            double m = 0, f = 0, p = 0;
            if (GetLactationTotals(lactation, m, f, p, asOf)) {
                milk += m;
                fat += f;
                protein += p;
                ++found;
            } else {
                ++missing;
            }
        }
        // Without any milk recorded the lifetime has no totals, like a period without production.
        if (!(milk > 0))
            return true;
        if (missing > 0 && found > 0) {
            // Lactations without data are estimated at the average of those with data.
            milk += missing * milk / found;
            // The product with a double comes first, so no fraction is lost to whole-number
            // division. Three lactations with 2100 of fat in all and one missing add 700, giving
            // 2800.
            fat += missing * fat / found;
            protein += missing * protein / found;
        }
        CachePropertyValue("Lifetime Milk", FormatWeight(std::trunc(milk)));
        CachePropertyValue("Lifetime Fat", FormatWeight(std::trunc(fat)));
        CachePropertyValue("Lifetime Protein", FormatWeight(std::trunc(protein)));
        // The value covers the estimated lactations too, prices the whole lifetime at the milk
        // price now in the herd settings, and drops the fraction.
        CachePropertyValue("Lifetime Value", std::to_string(static_cast<long long>(milkValue(milk))));
        return ReadBack(name, value, asOf);
    }
    }
    return std::nullopt;
}
