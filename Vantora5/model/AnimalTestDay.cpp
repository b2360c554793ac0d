// Test-day properties.
#include "model/Animal.h"

CAnimal::FamilyResult CAnimal::EvaluateTestDayFamilies(std::string_view, std::string&, const platform::DateTime&) {
    return std::nullopt;
}
