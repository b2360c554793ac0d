// Identity and record properties.
#include "model/Animal.h"

CAnimal::FamilyResult CAnimal::EvaluateIdentityFamilies(std::string_view, std::string&, const platform::DateTime&) {
    return std::nullopt;
}
