#pragma once
// The values of one animal that the details window edits, read from and written to its Animal row,
// with the checks that keep barn names, RFID numbers and parlour numbers unique. Columns the window
// does not edit are left as they are in the row.
#include "platform/core/DateTime.h"

#include <optional>
#include <string>

class CHerdDocument;
class CVTDatabase;

struct AnimalDetailsRecord {
    int animalID = -1;
    // General
    std::string barnName;
    std::string registeredName;
    std::string visibleTag;
    std::string registrationID;
    std::string otherID;
    std::string monitorTag;
    std::string notes;
    std::string rfid;
    bool female = true;
    int breedID = -1;
    bool doNotBreed = false;
    int computerNumber = -1; // -1: none
    int parlorNumber = -1;   // -1: none
    std::string parlorNumberTyped; // as the user typed it ("007"), for messages
    // Birth
    platform::DateTime birthday;
    platform::DateTime weaningDate;
    platform::DateTime neuteringDate;
    int sireID = -1;
    int damID = -1;
    int purposeCode = -1;
    std::string otherSireID;
    std::string otherDamID;
    // Description
    std::string color;
    std::string leftTatoo;
    std::string rightTatoo;
    std::string markings;
    std::string pictureFileName;
    // In/Out
    platform::DateTime dateAcquired;
    platform::DateTime exitDate;
    int howAcquired = -1;
    int exitReason = -1;
    std::string exitNotes;
    int previousLactations = 0;
    int customerID = -1;
    int billingProfileID = -1;
};

// Reads the animal's row; false when there is none. Database failures throw CVTDBException.
bool ReadAnimalDetails(CVTDatabase& database, int animalID, AnimalDetailsRecord& record);

// A whole number typed into a number box: digits only, and small enough to be stored. An empty
// text is "none" (-1); anything else gives nothing.
std::optional<int> ParseDetailsNumber(const std::string& text);

enum class DetailsConflict { None, BarnName, RFID, ParlorNumber };
struct DetailsConflictFound {
    DetailsConflict kind = DetailsConflict::None;
    std::string value;         // the value in conflict, as the user typed it
    std::string otherBarnName; // the animal that holds it (RFID and parlour number)
};
// The first value another animal already holds. Barn names belong only to animals in the herd (no
// exit date), and a culled animal may share one; RFID and parlour numbers belong to every animal.
// Names and numbers are compared without regard to letter case.
DetailsConflictFound FindDetailsConflict(CVTDatabase& database, const AnimalDetailsRecord& record,
                                         bool culled);
// The translated message for a conflict, offering OK (stay) and Cancel (drop the changes).
std::string DetailsConflictMessage(const DetailsConflictFound& conflict);

// Writes the values of the record that differ from those the window read (loaded) into the animal's
// row in one transaction, keeping what others changed in the row meanwhile, and drops the cached
// values that depend on it; false when the row is gone. An exit date given to an animal without one culls it:
// it leaves all its groups for the Not in Herd group in the same transaction. Database failures throw
// CVTDBException and leave the file as it was.
bool WriteAnimalDetails(CHerdDocument& document, const AnimalDetailsRecord& edited,
                        const AnimalDetailsRecord& loaded);
