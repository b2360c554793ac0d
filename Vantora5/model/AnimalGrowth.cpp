// Growth and body condition properties: the last and previous weight, height and body condition
// score, and the average daily gains.
#include "model/Animal.h"

#include "database/Globals.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "platform/core/Text.h"

#include <unordered_map>

namespace {

// One measurement family: which value of a measurement it takes, and its six members.
struct MeasurementFamily {
    // EvaluateGrowthFamilies also compares this pointer to choose the formatter. A further family
    // would fall to the plain one-decimal format unless it gets its own case there.
    double CMeasurement::*value;
    const char* last;
    const char* lastDate;
    const char* lastAge;
    const char* previous;
    const char* previousDate;
    const char* previousAge;
};

const MeasurementFamily kMeasurementFamilies[] = {
    {&CMeasurement::Weight, "Last Weight", "Last Weight Date", "Last Weight Age", "Previous Weight",
     "Previous Weight Date", "Previous Weight Age"},
    {&CMeasurement::Height, "Last Height", "Last Height Date", "Last Height Age", "Previous Height",
     "Previous Height Date", "Previous Height Age"},
    {&CMeasurement::BCS, "Last BCS", "Last BCS Date", "Last BCS Age", "Previous BCS", "Previous BCS Date",
     "Previous BCS Age"},
};

// Looked up by table index: every request of a name of another family passes here.
const MeasurementFamily* FindMeasurementFamily(int index) {
    // Built on the first call and kept. The stored pointers stay good because the family table
    // lives as long as the program.
    static const std::unordered_map<int, const MeasurementFamily*> byIndex = [] {
        std::unordered_map<int, const MeasurementFamily*> map;
        for (const MeasurementFamily& f : kMeasurementFamilies)
            for (const char* member :
                 {f.last, f.lastDate, f.lastAge, f.previous, f.previousDate, f.previousAge})
                map.emplace(CAnimal::FindPropertyIndex(member), &f);
        return map;
    }();
    auto it = byIndex.find(index);
    return it == byIndex.end() ? nullptr : it->second;
}

bool IsGainMember(int index) {
    static const int gain = CAnimal::FindPropertyIndex("Avg Daily Gain");
    static const int sinceWeaning = CAnimal::FindPropertyIndex("ADG Since Weaning");
    // The check for a negative index matters: if a gain name were itself not found, its stored
    // index could be negative too, and an unknown name would then match it.
    return index >= 0 && (index == gain || index == sinceWeaning);
}

} // namespace

// Gives nothing when the name belongs to no growth family, false when the measurements cannot be
// loaded or the last weight's date cannot be read, and otherwise the answer of ReadBack. One
// request works out the whole family, so its other members are cached along the way.
CAnimal::FamilyResult CAnimal::EvaluateGrowthFamilies(std::string_view name, std::string& value,
                                                      const platform::DateTime& asOf) {
    const int index = FindPropertyIndex(name);
    if (index < 0)
        return std::nullopt;
    if (const MeasurementFamily* family = FindMeasurementFamily(index)) {
        if (!LoadMeasurements())
            return false;
        // This follows the load, so a failed load stores nothing here. All six names are handed
        // over because the loop below caches only what it finds: with a single weighing, the three
        // "Previous" members get nothing from it.
        PreStore({family->last, family->lastDate, family->lastAge, family->previous, family->previousDate,
                  family->previousAge});
        int taken = 0;
        // Walks from the back, counting on measurements in ascending date order. With weights 100,
        // -1 and 120, all dated by asOf, 120 becomes the last and 100 the previous: the negative
        // one is skipped without using up a place.
        for (auto it = m_measurements.rbegin(); it != m_measurements.rend() && taken < 2; ++it) {
            const CMeasurement& m = **it;
            const double measured = m.*(family->value);
            // A negative value means this measurement has none of this kind; zero is taken as a
            // real value.
            if (m.Date > asOf || measured < 0)
                continue;
            std::string text;
            if (family->value == &CMeasurement::Weight)
                text = FormatWeight(measured);
            else if (family->value == &CMeasurement::Height)
                text = FormatHeight(measured);
            else
                text = FormatDecimal(measured, 1);
            const bool last = taken == 0;
            CachePropertyValue(last ? family->last : family->previous, text);
            CachePropertyValue(last ? family->lastDate : family->previousDate, FormatDisplayDate(m.Date));
            CachePropertyValue(last ? family->lastAge : family->previousAge, std::to_string(m.AgeInDays));
            ++taken;
        }
        return ReadBack(name, value, asOf);
    }

    if (!IsGainMember(index))
        return std::nullopt;
    if (!LoadMeasurements())
        return false;
    PreStore({"Avg Daily Gain", "ADG Since Weaning"});

    platform::DateTime weaningDate;
    // The weaning date is asked for as of today, not asOf. Weighings after asOf are still kept out
    // by the loop below.
    const std::string weaningText = GetPropertyValue("Weaning Date", GetToday());
    const bool hasWeaningDate = weaningText != kNoDate && ParseDisplayDate(weaningText, weaningDate);

    const CMeasurement* first = nullptr;
    const CMeasurement* weaning = nullptr;
    for (const auto& m : m_measurements) {
        // Stopping at the first later measurement is right only while the list is in ascending
        // date order.
        if (m->Date > asOf) {
            weaning = nullptr;
            break;
        }
        if (m->Weight < 0)
            continue;
        if (!first)
            first = m.get();
        // Takes the first weighing on or after weaning. With weaning on day 60 and weighings on
        // days 0, 58, 65 and 90, it is the one of day 65. The very first weighing was noted above,
        // so leaving the loop here loses nothing.
        if (hasWeaningDate && m->Date >= weaningDate) {
            weaning = m.get();
            break;
        }
    }

    // These two are members of the weight family, so they follow the rules of the measurement
    // branch above, including the cut at asOf.
    const std::string lastWeightText = GetPropertyValue("Last Weight", asOf);
    const std::string lastDateText = GetPropertyValue("Last Weight Date", asOf);
    if (lastWeightText == kNoDecimal || lastDateText == kNoDate || !first)
        return ReadBack(name, value, asOf);

    // The last weight is read from its text, already in the herd's unit.
    const double lastWeight = platform::ParseDouble(lastWeightText).value_or(0);
    // Stored weights are in pounds, so they must be converted before being subtracted from a last
    // weight that may be in kilograms. Without a document they stay in pounds.
    const bool metric = m_document && m_document->GetHerdSettings().UseMetricMeasurements;
    const double firstWeight = metric ? PoundsToKilograms(first->Weight) : first->Weight;
    double weaningWeight = weaning ? weaning->Weight : 0;
    if (metric && weaningWeight > 0)
        weaningWeight = PoundsToKilograms(weaningWeight);

    platform::DateTime lastDate;
    if (!ParseDisplayDate(lastDateText, lastDate))
        return false;
    // A single weighing is both first and last, which gives 0 days: the check avoids dividing by
    // zero and no gain is cached. From 80 on day 0 to 200 on day 60, the gain is 120 / 60 = 2 a
    // day.
    if (const int days = WholeDays(first->Date, lastDate); days > 0)
        CachePropertyValue("Avg Daily Gain", FormatDecimal((lastWeight - firstWeight) / days, 2));
    if (weaning) {
        if (const int days = WholeDays(weaning->Date, lastDate); days > 0)
            CachePropertyValue("ADG Since Weaning", FormatDecimal((lastWeight - weaningWeight) / days, 2));
    }
    return ReadBack(name, value, asOf);
}
