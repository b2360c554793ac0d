// Parlour session properties.
#include "model/Animal.h"

CAnimal::FamilyResult CAnimal::EvaluateParlorFamilies(std::string_view, std::string&, const platform::DateTime&) {
    return std::nullopt;
}
