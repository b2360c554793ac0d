// Test-day properties: the last and previous test of the current lactation, their changes, the
// corrected milk figures, the lactation of the last test, peak milk and the milk at 150 days.
#include "model/Animal.h"
#include "model/FamilyTable.h"

#include "database/Globals.h"
#include "database/VTRecordSet.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "platform/core/Text.h"

#include <unordered_map>

namespace {

// Groups the property names by the way they are worked out, not one entry per name: LastTest
// stands for nine names filled from one row, LastCorrected for two, and Change for four that their
// ChangeRule tells apart.
enum class TestDayMember {
    LastTest,
    PreviousTest,
    LastTestLactation,
    LastTestDIM,
    PreviousTestDIM,
    Change,
    LastCorrected,
    PreviousCorrected,
    LastMngtLevel,
    PreviousMngtLevel,
    PeakThisLactation,
    PeakLastLactation,
    MilkAt150,
};

// The members written from one test row, and the properties derived from them.
struct TestNames {
    // Both constants below fill these fields by position. As the fields share one type, a field
    // inserted in the middle would shift the names after it without a compile error.
    const char* milk;
    const char* value;
    const char* fat;
    const char* protein;
    const char* fatPercent;
    const char* proteinPercent;
    const char* ratio;
    const char* scc;
    const char* date;
    // From this field on, the names are worked out from the texts of other members instead of
    // being written straight from the row.
    const char* dim;
    const char* ecMilk;
    const char* fcMilk;
    const char* mngtLevel;
};

constexpr TestNames kLastTest{"Last Milk Wt",
                              "Last Milk Value",
                              "Last Fat Wt",
                              "Last Pro Wt",
                              "Last Fat %",
                              "Last Pro %",
                              "Last Protein to Fat Ratio",
                              "Last SCC",
                              "Last Test Date",
                              "Last Test DIM",
                              "Last EC Milk",
                              "Last FC Milk",
                              "Last Mngt Level Milk"};
constexpr TestNames kPreviousTest{"Previous Milk Wt",
                                  "Previous Milk Value",
                                  "Previous Fat Wt",
                                  "Previous Pro Wt",
                                  "Previous Fat %",
                                  "Previous Pro %",
                                  "Previous Protein to Fat Ratio",
                                  "Previous SCC",
                                  "Previous Test Date",
                                  "Previous Test DIM",
                                  "Previous EC Milk",
                                  "Previous FC Milk",
                                  "Previous Mngt Level Milk"};

// One percentage change between two members that are compared through their texts. noValue must be
// the text both of them show when empty; it differs between the decimal members and the
// whole-number SCC.
struct ChangeRule {
    const char* name;
    const char* current;
    const char* previous;
    const char* noValue;
    bool plusSign;
};

constexpr ChangeRule kChanges[] = {
    {"Milk Change %", "Last Milk Wt", "Previous Milk Wt", kNoDecimal, true},
    {"Fat Change %", "Last Fat %", "Previous Fat %", kNoDecimal, true},
    {"Protein Change %", "Last Pro %", "Previous Pro %", kNoDecimal, true},
    {"SCC Change %", "Last SCC", "Previous SCC", kNoWhole, false},
};

// A member and, for a change, its rule.
struct MemberEntry {
    TestDayMember member;
    // Points into kChanges, which lives as long as the program, so the pointer stays valid; null
    // for members other than Change.
    const ChangeRule* rule = nullptr;
};

// The map is built on the first call and shared by later ones. A name missing here is not answered
// by EvaluateTestDayFamilies at all.
const CPropertyNameMap<MemberEntry>& MembersByName() {
    static const CPropertyNameMap<MemberEntry> members = [] {
        CPropertyNameMap<MemberEntry> map;
        auto add = [&map](const char* name, TestDayMember member, const ChangeRule* rule = nullptr) {
            map.emplace(name, MemberEntry{member, rule});
        };
        for (const TestNames* names : {&kLastTest, &kPreviousTest}) {
            const TestDayMember m =
                names == &kLastTest ? TestDayMember::LastTest : TestDayMember::PreviousTest;
            // The DIM, corrected and management level names are left out here because they get
            // members of their own below; sent to testRow they would never be written.
            for (const char* n : {names->milk, names->value, names->fat, names->protein, names->fatPercent,
                                  names->proteinPercent, names->ratio, names->scc, names->date})
                add(n, m);
        }
        add("Last Test Lactation", TestDayMember::LastTestLactation);
        add(kLastTest.dim, TestDayMember::LastTestDIM);
        add(kPreviousTest.dim, TestDayMember::PreviousTestDIM);
        for (const ChangeRule& rule : kChanges)
            add(rule.name, TestDayMember::Change, &rule);
        add(kLastTest.ecMilk, TestDayMember::LastCorrected);
        add(kLastTest.fcMilk, TestDayMember::LastCorrected);
        add(kPreviousTest.ecMilk, TestDayMember::PreviousCorrected);
        add(kPreviousTest.fcMilk, TestDayMember::PreviousCorrected);
        add(kLastTest.mngtLevel, TestDayMember::LastMngtLevel);
        add(kPreviousTest.mngtLevel, TestDayMember::PreviousMngtLevel);
        add("Peak Milk This Lactation", TestDayMember::PeakThisLactation);
        add("Peak Milk Last Lactation", TestDayMember::PeakLastLactation);
        add("Milk Wt @ 150 DIM", TestDayMember::MilkAt150);
        return map;
    }();
    return members;
}

// A number written by a family; nothing for a no-value text or any other text that is not one.
std::optional<double> Number(const std::string& text) {
    return platform::ParseDouble(text);
}

// Every test of the as-of day counts, whatever time of day the as-of date carries, so that the
// last test, the previous test and the lactation of the last test always read the same rows.
platform::DateTime EndOfDay(const platform::DateTime& d) {
    // An as-of date of 14 May 08:00 becomes 14 May 23:59:59, so a test stored at 10:30 that day
    // still counts.
    const platform::DateTime day = d.DateOnly();
    return platform::DateTime(day.GetYear(), day.GetMonth(), day.GetDay(), 23, 59, 59);
}

} // namespace

// Looks the name up, then runs the lambda or case for its member. The result is nullopt for a name
// that does not belong here, false when data could not be read or parsed, and true when value is
// filled, possibly with a no-value text. Dependencies run one way: changes, corrected milk and
// management level ask Value for test members, and those ask only for the lactation, so a new
// member must not make a test member depend on a derived one.
CAnimal::FamilyResult CAnimal::EvaluateTestDayFamilies(std::string_view name, std::string& value,
                                                       const platform::DateTime& asOf) {
    const auto& members = MembersByName();
    const auto* it = members.find(name);
    if (it == members.end())
        return std::nullopt;

    // Without a document the figures are treated as not metric and the milk price as 0, so the
    // milk value comes out as zero.
    const bool metric = m_document && m_document->GetHerdSettings().UseMetricMeasurements;
    const double milkPrice = m_document ? m_document->GetHerdSettings().MilkPrice : 0.0;

    // The newest test day up to the end of the as-of day, or the one before it; -1 when there is
    // none, -2 when the test days cannot be read (reported already).
    auto newestTest = [&](bool previous) -> int {
        if (!LoadTestDays(previous ? "Error looking up previous lactation data" : "Error looking up lactation data"))
            return -2;
        const platform::DateTime bound = EndOfDay(asOf);
        // The scan runs backwards and stops at the first test within the bound, so it needs
        // m_testDays in ascending date order. With tests on 5 January, 9 February and 12 March and
        // an as-of date of 1 March, it stops at index 1.
        int i = static_cast<int>(m_testDays.size()) - 1;
        while (i >= 0 && m_testDays[static_cast<size_t>(i)].TestDate > bound)
            --i;
        // Stepping back only when i is at least 0 keeps an empty result at -1; otherwise it would
        // become -2 and be taken for a read failure. A single test gives 0 - 1 = -1, meaning no
        // previous test.
        return previous && i >= 0 ? i - 1 : i;
    };

    // The last test or the previous test of the current lactation.
    auto testRow = [&](const TestNames& n, bool previous) -> bool {
        // One row answers for nine names, so they are prepared together and a request for one
        // fills the others too. Names the row cannot fill keep their no-value texts.
        PreStore({n.milk, n.value, n.fat, n.protein, n.fatPercent, n.proteinPercent, n.ratio, n.scc, n.date});
        const std::optional<long long> lactation = platform::ParseInt(Value("Lactation", asOf));
        if (lactation) {
            const int index = newestTest(previous);
            if (index == -2) {
                // The other members keep their no-value texts; the requested one is read again next time.
                InvalidateCachedValue(name);
                return false;
            }
            // Working out the test's lactation may move the as-of date: the row is copied first.
            const std::optional<TestDayRow> row =
                index >= 0 ? std::optional<TestDayRow>(m_testDays[static_cast<size_t>(index)]) : std::nullopt;
            // The row counts only if it lies in the lactation of the as-of date. If a cow in
            // lactation 3 has had one test since calving, the test before it belongs to lactation
            // 2 and the previous-test members stay without a value.
            if (row && GetLactationNumber(row->TestDate) == *lactation) {
                // A null column arrives as a marker number, so it must be ruled out before any
                // arithmetic. A stored 0 is not null and is still written as a weight.
                const bool hasMilk = row->Milk != kNullDouble;
                const bool hasFat = row->Fat != kNullDouble;
                const bool hasProtein = row->Protein != kNullDouble;
                const double milk = row->Milk, fat = row->Fat, protein = row->Protein;
                if (hasMilk) {
                    CachePropertyValue(n.milk, FormatWeight(milk));
                    // The price applies to 100 units of the herd's weight: 80 units at a price of
                    // 20 give 80 / 100 * 20 = 16.00.
                    CachePropertyValue(n.value, FormatDecimal(ToHerdWeight(milk) / 100 * milkPrice, 2));
                }
                if (hasFat)
                    CachePropertyValue(n.fat, FormatWeight(fat));
                if (hasProtein)
                    CachePropertyValue(n.protein, FormatWeight(protein));
                // A test without milk has no percentages (they would divide by zero).
                if (hasFat && hasMilk && milk > 0)
                    CachePropertyValue(n.fatPercent, FormatDecimal(fat * 100 / milk, 2));
                // Both weights come from the same row in the same unit, so no conversion is
                // needed: 2.4 protein in 80 milk gives 240 / 80 = 3.00.
                if (hasProtein && hasMilk && milk > 0)
                    CachePropertyValue(n.proteinPercent, FormatDecimal(protein * 100 / milk, 2));
                // The ratio does not involve milk, so it is written even when the milk weight is
                // null or 0. Protein 2.4 and fat 3.2 give 0.75.
                if (hasFat && hasProtein && fat > 0)
                    CachePropertyValue(n.ratio, FormatDecimal(protein / fat, 2));
                if (row->SCC != kNullLong)
                    CachePropertyValue(n.scc, std::to_string(row->SCC));
                CachePropertyValue(n.date, FormatDisplayDate(row->TestDate));
            }
        }
        return ReadBack(name, value, asOf);
    };

    // Works from the display texts of the test date and the fresh date. Since the test date is
    // itself empty for a test outside the current lactation, so is the DIM.
    auto testDIM = [&](const TestNames& n) -> bool {
        std::string result = kNoWhole;
        const std::string testText = Value(n.date, asOf);
        const std::string freshText = Value("Fresh Date", asOf);
        if (testText != kNoDate && freshText != kNoDate) {
            platform::DateTime testDate, freshDate;
            // A date text that is present but cannot be parsed is a failure, unlike a missing one,
            // and leaves nothing cached for the DIM.
            if (!ParseDisplayDate(testText, testDate) || !ParseDisplayDate(freshText, freshDate))
                return false;
            // Fresh on 1 March and tested on 10 March is 9 whole days, plus 1, so DIM 10. A test
            // before the fresh date keeps the no-value text.
            if (!(freshDate > testDate))
                result = std::to_string(WholeDays(freshDate, testDate) + 1); // the calving day is day 1
        }
        CachePropertyValue(n.dim, result);
        value = result;
        return true;
    };

    // Works out both corrected figures whichever was asked for. The inputs are parsed back from
    // the members' texts, so they carry the rounding of those texts, and metric tells the formulas
    // which units apply.
    auto corrected = [&](const TestNames& n) -> bool {
        PreStore({n.ecMilk, n.fcMilk});
        const std::optional<double> milk = Number(Value(n.milk, asOf));
        const std::optional<double> fat = Number(Value(n.fat, asOf));
        if (!milk || !fat) {
            value = kNoDecimal;
            return true;
        }
        CachePropertyValue(n.fcMilk, FormatDecimal(ComputeFCMilk(*milk, *fat, metric), 2));
        // Only the EC figure needs protein; without it the FC figure is still stored and EC keeps
        // its no-value text.
        if (const std::optional<double> protein = Number(Value(n.protein, asOf)))
            CachePropertyValue(n.ecMilk, FormatDecimal(ComputeECMilk(*milk, *fat, *protein, metric), 2));
        return ReadBack(name, value, asOf);
    };

    auto mngtLevel = [&](const TestNames& n) -> bool {
        PreStore({n.mngtLevel});
        value = kNoDecimal;
        const std::optional<double> milk = Number(Value(n.milk, asOf));
        const std::optional<double> fat = Number(Value(n.fat, asOf));
        const std::optional<double> protein = Number(Value(n.protein, asOf));
        const std::optional<long long> dim = platform::ParseInt(Value(n.dim, asOf));
        // All four inputs are required, DIM included, so a test that has weights but no usable
        // fresh date gives no management level.
        if (milk && fat && protein && dim) {
            value =
                FormatDecimal(ComputeMngtLevelMilk(*milk, *fat, *protein, static_cast<int>(*dim), metric), 2);
            CachePropertyValue(n.mngtLevel, value);
        }
        return true;
    };

    // lactationsBack is 0 for the current lactation and 1 for the one before it.
    auto peak = [&](const char* member, int lactationsBack) -> bool {
        PreStore({member});
        value = kNoDecimal;
        if (const std::optional<long long> lactation = platform::ParseInt(Value("Lactation", asOf))) {
            const long long n = *lactation - lactationsBack;
            double peakMilk = 0;
            int peakDIM = -1;
            // In lactation 1 the last lactation would be 1 - 1 = 0, which does not exist, so the
            // guard leaves the no-value text.
            if (n > 0 && GetPeakMilk(static_cast<int>(n), peakMilk, peakDIM)) {
                value = FormatWeight(peakMilk);
                CachePropertyValue(member, value);
            }
        }
        return true;
    };

    switch (it->second.member) {
    case TestDayMember::LastTest:
        return testRow(kLastTest, false);
    case TestDayMember::PreviousTest:
        return testRow(kPreviousTest, true);
    case TestDayMember::LastTestLactation: {
        if (!LoadEvents())
            return false;
        const int index = newestTest(false);
        if (index == -2)
            return false;
        if (index < 0) {
            value = kNoWhole;
            return true;
        }
        const platform::DateTime testDate = m_testDays[static_cast<size_t>(index)].TestDate;
        int calvings = 0;
        for (const auto& e : m_events) {
            // Leaving the loop here relies on m_events being in ascending date order. An event
            // with exactly the test's date and time is still counted.
            if (e->EventDate > testDate)
                break;
            // Reminders are future events and start no lactation, so only recorded calvings and
            // abortions that begin a new lactation count.
            if (!e->IsFutureEvent && (e->EventTypeID == kCalving || e->EventTypeID == kAbortionNewLactation))
                ++calvings;
        }
        // Lactations from before the recorded events are added on top: 2 calvings up to the test
        // and 1 previous lactation give 3. A text that is not a number counts as 0.
        const long long previous = platform::ParseInt(Value("Previous Lactations", asOf)).value_or(0);
        value = std::to_string(calvings + previous);
        CachePropertyValue("Last Test Lactation", value);
        return true;
    }
    case TestDayMember::LastTestDIM:
        return testDIM(kLastTest);
    case TestDayMember::PreviousTestDIM:
        return testDIM(kPreviousTest);
    case TestDayMember::Change: {
        const ChangeRule* rule = it->second.rule;
        value = kNoDecimal;
        const std::string currentText = Value(rule->current, asOf);
        const std::string previousText = Value(rule->previous, asOf);
        if (currentText != rule->noValue && previousText != rule->noValue) {
            const std::optional<double> current = Number(currentText);
            const std::optional<double> previous = Number(previousText);
            // A previous figure of 0 would divide by zero, so no change is given. From 80 to 88
            // the change is 8 * 100 / 80, shown as +10.00.
            if (current && previous && *previous > 0) {
                const double change = (*current - *previous) * 100 / *previous;
                value = FormatDecimal(change, 2);
                if (rule->plusSign && change > 0)
                    value = "+" + value;
            }
        }
        CachePropertyValue(rule->name, value);
        return true;
    }
    case TestDayMember::LastCorrected:
        return corrected(kLastTest);
    case TestDayMember::PreviousCorrected:
        return corrected(kPreviousTest);
    case TestDayMember::LastMngtLevel:
        return mngtLevel(kLastTest);
    case TestDayMember::PreviousMngtLevel:
        return mngtLevel(kPreviousTest);
    case TestDayMember::PeakThisLactation:
        return peak("Peak Milk This Lactation", 0);
    case TestDayMember::PeakLastLactation:
        return peak("Peak Milk Last Lactation", 1);
    case TestDayMember::MilkAt150: {
        PreStore({"Milk Wt @ 150 DIM"});
        value = kNoDecimal;
        double milk = 0;
        bool estimated = false;
        // The as-of date is passed on, so the figure is asked for as of that day; when there is
        // none, the no-value text is returned.
        if (GetMilkAtDIM(150, milk, estimated, asOf)) {
            value = FormatWeight(milk);
            CachePropertyValue("Milk Wt @ 150 DIM", value);
        }
        return true;
    }
    }
    return std::nullopt;
}
