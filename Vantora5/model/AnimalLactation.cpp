// Lactation numbers, days in milk and production of the animal.
#include "model/Animal.h"

int CAnimal::GetDaysInMilk(const platform::DateTime&, bool) { return -1; }
int CAnimal::GetLactationNumber(const platform::DateTime&) { return 0; }
bool CAnimal::GetLactationTotals(int, double&, double&, double&, const platform::DateTime&) { return false; }
bool CAnimal::GetProductionBetween(const platform::DateTime&, const platform::DateTime&, double&, double&, double&) {
    return false;
}
bool CAnimal::GetMilkAtDIM(int, double&, bool&, const platform::DateTime&) { return false; }
bool CAnimal::GetPeakMilk(int, double&, int&) { return false; }
bool CAnimal::GetProjected305Milk(double&, const platform::DateTime&) { return false; }
