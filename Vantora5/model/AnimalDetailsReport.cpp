// The printed details page of one animal.
#include "model/Animal.h"

bool CAnimal::WriteDetailsReport(CVTWebPage&) { return false; }
