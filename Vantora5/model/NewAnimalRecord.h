#pragma once
// What the user entered for a new animal (the new-animal dialog's answers) and the Animal row made
// from it.
#include "platform/core/DateTime.h"

#include <string>

class CVTDatabase;

class CNewAnimalRecord {
public:
    std::string barnName;
    platform::DateTime birthday;
    int breedId = -1;
    int purposeCode = 0;
    bool female = true;
    int previousLactations = 0;
    std::string rfid; // written as the national identification number (USAIN)
    // Written only when given: the enrolment dialogs know them.
    std::string tag;
    int computerNumber = -1;
    platform::DateTime dateAcquired;
    int howAcquired = -1;
    int customerID = -1;
    int billingProfileID = -1;

    // Writes the Animal row with the next identifier (the largest plus one, 1 in an empty herd),
    // read and written in one transaction so that two copies of the program sharing the file
    // cannot take the same one (a savepoint inside the caller's transaction). Returns the identifier. Throws
    // CVTDBException; a failure writes nothing.
    int Write(CVTDatabase& herd) const;
};
