// Breeding and calving history properties.
#include "model/Animal.h"

CAnimal::FamilyResult CAnimal::EvaluateBreedingFamilies(std::string_view, std::string&, const platform::DateTime&) {
    return std::nullopt;
}
