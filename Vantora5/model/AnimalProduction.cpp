// Production total properties.
#include "model/Animal.h"

CAnimal::FamilyResult CAnimal::EvaluateProductionFamilies(std::string_view, std::string&, const platform::DateTime&) {
    return std::nullopt;
}
