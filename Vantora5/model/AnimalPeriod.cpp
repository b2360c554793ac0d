// Production and raising cost of the animal over a period.
#include "model/Animal.h"

bool CAnimal::StorePeriodProduction(const platform::DateTime&, const platform::DateTime&,
                                    const std::vector<std::string>&) {
    return false;
}
platform::Currency CAnimal::GetCostBetween(const platform::DateTime&, const platform::DateTime&) { return {}; }
