// The derived properties of event types, and growth writes.
#include "model/Animal.h"

bool CAnimal::EvaluateDerivedProperty(std::string_view, std::string& value, const platform::DateTime&) {
    value.clear();
    return false;
}
bool CAnimal::AddMeasurement(std::unique_ptr<CMeasurement>) { return false; }
