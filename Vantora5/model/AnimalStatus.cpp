// Status, event eligibility and list conditions of the animal.
#include "model/Animal.h"

unsigned CAnimal::GetStatus(const platform::DateTime&) { return 0; }
bool CAnimal::CheckEventEligibility(int, const platform::DateTime&, std::string&) { return true; }
bool CAnimal::MatchesCondition(std::string_view, const CQueryField*, const std::vector<platform::DateTime>&) {
    return false;
}
bool CAnimal::TestCondition(std::string_view, const CQueryField*, const platform::DateTime&) { return false; }
