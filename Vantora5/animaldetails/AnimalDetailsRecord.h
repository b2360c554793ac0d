#pragma once
// The values of one animal that the details window edits, read from and written to its Animal row,
// with the checks that keep barn names, RFID numbers and parlour numbers unique. Columns the window
// does not edit are left as they are in the row.
#include "model/ChangedElsewhere.h"
#include "platform/core/DateTime.h"

#include <optional>
#include <string>
#include <vector>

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
// The translated message for a conflict, offering OK (stay) and Cancel (drop the changes).
std::string DetailsConflictMessage(const DetailsConflictFound& conflict);

// What the user answered to values that others changed too: asked first, then theirs or the user's.
enum class DetailsConflictChoice { Ask, KeepMine, KeepTheirs };

struct DetailsWrite {
    enum Result {
        Written,   // the user's changes are in the file
        Gone,      // the animal's row is no longer in the file
        Conflicts, // values changed here and elsewhere: nothing was written (Ask only)
        Unique     // a changed barn name, RFID or parlour number is another animal's
    };
    Result result = Written;
    std::vector<ChangedElsewhere> conflicts;
    DetailsConflictFound unique;
};

// Writes the values the user changed into the animal's row, in one transaction, and only those:
// the row is read again, the other columns keep what it holds (another window's or user's change,
// a NULL), and memory drops the cached values that depend on it after the commit. A value counts as
// changed when the pages give back another value than they gave for the row as shown (`shown`, in
// the pages' own form: dates without their time of day, RFID numbers in capitals), so a value
// that only looks different on screen is never written. A changed value that the row no longer
// holds as it was read (`loaded`) was changed elsewhere too: with Ask nothing is written and the
// values are returned. A changed barn name, RFID or parlour number is checked against the other
// animals (barn names only against animals in the herd, and not at all for a culled animal). An
// exit date given to an animal without one culls it: it leaves all its groups for the Not in Herd
// group in the same transaction, with the exit date, reason and notes of the pages. Database
// failures throw CVTDBException and leave the file as it was.
DetailsWrite WriteAnimalDetails(CHerdDocument& document, const AnimalDetailsRecord& edited,
                                const AnimalDetailsRecord& shown, const AnimalDetailsRecord& loaded,
                                bool culled, DetailsConflictChoice choice);
