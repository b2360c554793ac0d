// Reproduction and lactation status properties.
#include "model/Animal.h"

CAnimal::FamilyResult CAnimal::EvaluateReproFamilies(std::string_view, std::string&, const platform::DateTime&) {
    return std::nullopt;
}
