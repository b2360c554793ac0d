// Production and raising cost of the animal over a period.
#include "model/Animal.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "model/Interpolation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <utility>

double InterpolateAt(double y1, double y2, double x1, double x2, double x) {
    const double y = x2 == x1 ? y2 : y1 + (x - x1) / (x2 - x1) * (y2 - y1);
    return y < 0 ? 0.0 : y;
}

bool CAnimal::StorePeriodProduction(const platform::DateTime& from, const platform::DateTime& to,
                                    std::span<const std::string_view> names) {
    if (names.size() < 6)
        return false;
    // Each name is stored once: its value, or the no-value text the period keeps without production.
    enum { kMilk, kECMilk, kFCMilk, kValue, kFat, kProtein };
    std::string values[6] = {kNoDecimal, kNoDecimal, kNoDecimal, kNoDecimal, kNoDecimal, kNoDecimal};
    double milk = 0, fat = 0, protein = 0;
    const bool produced = GetProductionBetween(from, to, milk, fat, protein);
    if (produced) {
        if (milk > 0) {
            values[kMilk] = FormatDecimal(ToHerdWeight(milk), 1);
            // The price is per hundred units of the herd's weight unit.
            const double price = m_document->GetHerdSettings().MilkPrice;
            values[kValue] = FormatDecimal(ToHerdWeight(milk) * price / 100, 2);
        }
        if (fat > 0)
            values[kFat] = FormatDecimal(ToHerdWeight(fat), 1);
        if (protein > 0)
            values[kProtein] = FormatDecimal(ToHerdWeight(protein), 1);
        if (milk > 0 && fat > 0) {
            // The formulas work in pounds here; the result is converted once, like the milk.
            values[kFCMilk] = FormatDecimal(ToHerdWeight(ComputeFCMilk(milk, fat, false)), 1);
            if (protein > 0)
                values[kECMilk] = FormatDecimal(ToHerdWeight(ComputeECMilk(milk, fat, protein, false)), 1);
        }
    }
    for (size_t i = 0; i < 6; ++i)
        CachePropertyValue(names[i], values[i]);
    return produced;
}
