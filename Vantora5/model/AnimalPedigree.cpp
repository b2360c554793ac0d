// Pedigree, group and ownership properties.
#include "model/Animal.h"

CAnimal::FamilyResult CAnimal::EvaluatePedigreeFamilies(std::string_view, std::string&, const platform::DateTime&) {
    return std::nullopt;
}
