// Production and raising cost of the animal over a period.
#include "model/Animal.h"

#include "database/Globals.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "model/Interpolation.h"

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

platform::Currency CAnimal::GetCostBetween(const platform::DateTime&, const platform::DateTime&) {
    return {};
}
