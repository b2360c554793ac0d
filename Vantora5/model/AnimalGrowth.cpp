// Growth and body condition properties.
#include "model/Animal.h"

CAnimal::FamilyResult CAnimal::EvaluateGrowthFamilies(std::string_view, std::string&, const platform::DateTime&) {
    return std::nullopt;
}
