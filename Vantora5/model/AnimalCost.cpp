// Cost and profit properties: what the animal cost over the production periods, and the value of
// its production less that cost.
#include "model/Animal.h"
#include "model/FamilyTable.h"

#include "database/Globals.h"
#include "model/Formatting.h"
#include "platform/core/Text.h"

#include <unordered_map>

namespace {

// Where a cost period begins. All periods end on the as-of date, so the start alone tells them
// apart.
enum class CostStart { YearStart, MonthStart, Days7, Days30, Days365, FreshDate, Birthday };

struct CostMember {
    const char* name;
    CostStart start;
};

// The order matters: the starts and the costs worked out below are matched to these entries by
// index.
constexpr CostMember kCosts[] = {
    {"Year-to-Date Cost", CostStart::YearStart}, {"Month-to-Date Cost", CostStart::MonthStart},
    {"Last 7 Days Cost", CostStart::Days7},      {"Last 30 Days Cost", CostStart::Days30},
    {"Last 365 Days Cost", CostStart::Days365},  {"Lactation-to-Date Cost", CostStart::FreshDate},
    {"Lifetime Cost", CostStart::Birthday},
};

// A profit names the two properties it is the difference of, so it needs no period of its own.
struct ProfitMember {
    const char* name;
    const char* value;
    const char* cost;
};

// The cost names repeat those of kCosts letter for letter, because they are looked up as
// properties by that text.
constexpr ProfitMember kProfits[] = {
    {"Year-to-Date Profit/Loss", "Year-to-Date Value", "Year-to-Date Cost"},
    {"Month-to-Date Profit/Loss", "Month-to-Date Value", "Month-to-Date Cost"},
    {"Last 7 Days Profit/Loss", "Last 7 Days Value", "Last 7 Days Cost"},
    {"Last 30 Days Profit/Loss", "Last 30 Days Value", "Last 30 Days Cost"},
    {"Last 365 Days Profit/Loss", "Last 365 Days Value", "Last 365 Days Cost"},
    {"Lactation-to-Date Profit/Loss", "Lactation-to-Date Value", "Lactation-to-Date Cost"},
    {"Lifetime Profit/Loss", "Lifetime Value", "Lifetime Cost"},
};

// Exactly one pointer is set in each map entry, which tells the evaluator which of its two ways to
// take.
struct Member {
    const CostMember* cost = nullptr;
    const ProfitMember* profit = nullptr;
};

// Built on the first call and kept from then on. The entries point into the constant tables above,
// which last as long as the program, so the pointers stay valid.
const CPropertyNameMap<Member>& MembersByName() {
    static const CPropertyNameMap<Member> members = [] {
        CPropertyNameMap<Member> map;
        for (const CostMember& c : kCosts)
            map.emplace(c.name, Member{&c, nullptr});
        for (const ProfitMember& p : kProfits)
            map.emplace(p.name, Member{nullptr, &p});
        return map;
    }();
    return members;
}

} // namespace

CAnimal::FamilyResult CAnimal::EvaluateCostFamilies(std::string_view name, std::string& value,
                                                    const platform::DateTime& asOf) {
    const auto& members = MembersByName();
    const auto* it = members.find(name);
    if (it == members.end())
        return std::nullopt;

    if (const ProfitMember* p = it->second.profit) {
        // The no-value text stands unless both sides are present and parse as numbers. A missing
        // cost is therefore not treated as zero, which would show the full value as profit. With
        // 1250.50 and 1000.25 the result is 250.25.
        value = kNoDecimal;
        const std::string valueText = Value(p->value, asOf);
        const std::string costText = Value(p->cost, asOf);
        if (valueText != kNoDecimal && costText != kNoDecimal) {
            const std::optional<double> production = platform::ParseDouble(valueText);
            const std::optional<double> cost = platform::ParseDouble(costText);
            if (production && cost)
                value = FormatDecimal(*production - *cost, 2);
        }
        CachePropertyValue(p->name, value);
        return true;
    }

    // The seven costs end on the as-of date and are worked out together, each as it would be alone:
    // the walk over the animal's life serves the shorter periods too.
    const platform::DateTime day = asOf.DateOnly();
    std::vector<platform::DateTime> starts;
    for (const CostMember& c : kCosts) {
        platform::DateTime start;
        switch (c.start) {
        case CostStart::YearStart:
            // As of 15 March 2024 the year starts on 1 January 2024 and the month on 1 March 2024.
            start = platform::DateTime(day.GetYear(), 1, 1);
            break;
        case CostStart::MonthStart:
            start = platform::DateTime(day.GetYear(), day.GetMonth(), 1);
            break;
        // The end day is not charged, so these charge exactly 7, 30 and 365 days.
        case CostStart::Days7:
            // As of 10 March this starts on 3 March and charges the 3rd to the 9th.
            start = asOf.AddDays(-7);
            break;
        case CostStart::Days30:
            start = asOf.AddDays(-30);
            break;
        case CostStart::Days365:
            start = asOf.AddDays(-365);
            break;
        case CostStart::FreshDate: {
            const std::string fresh = Value("Fresh Date", asOf);
            // A dry animal has no fresh date. The invalid start marks the period as absent, and
            // its cost is then cached without a value.
            if (fresh == kNoDate || !ParseDisplayDate(fresh, start))
                start = platform::DateTime::Invalid();
            break;
        }
        case CostStart::Birthday:
            // The birthday is read as of today, since it does not depend on the date being asked
            // about.
            if (!ParseDisplayDate(Value("Birthday", GetToday()), start))
                start = platform::DateTime::Invalid();
            break;
        }
        // An invalid start is added as well; skipping it would shift the later periods against
        // kCosts.
        starts.push_back(start);
    }
    const std::vector<platform::Currency> costs = CostsBetween(starts, asOf, true);
    // All seven costs are cached whichever was asked for, so requests for the others need no
    // second walk.
    for (size_t i = 0; i < std::size(kCosts); ++i)
        CachePropertyValue(kCosts[i].name, starts[i].IsValid() ? FormatCurrency(costs[i], nullptr, false)
                                                               : std::string(kNoDecimal));
    return ReadBack(name, value, asOf);
}
