// Cost and profit properties.
#include "model/Animal.h"

CAnimal::FamilyResult CAnimal::EvaluateCostFamilies(std::string_view, std::string&, const platform::DateTime&) {
    return std::nullopt;
}
