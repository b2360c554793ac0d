#pragma once
// What the options sheet and the dialogs of the herd's reference lists store and check: the milk
// price between units, the reasons of one category, technicians, breeds and the properties of an
// animal group. Every function reads and writes the herd file given; database failures are thrown as
// CVTDBException for the window to report with its own text.
#include <string>
#include <vector>

class CVTDatabase;
class CVantoraDoc;

// The milk price per hundredweight (100 lb) converted to the price per 100 kg (toMetric), or back,
// with two decimals.
double ConvertMilkPrice(double price, bool toMetric);

// --- Reasons (the Code table) ---

inline constexpr int kEntranceReasons = 0;
inline constexpr int kExitReasons = 1;

struct CReasonCode {
    int codeID = -1; // -1 for a reason added since the list was read
    std::string name;
    std::string description;
};

// The reasons of a category, by name in any letter case, without the rows that only hold back identifiers.
std::vector<CReasonCode> LoadReasonCodes(CVTDatabase& database, int category);
// Whether the reason may be changed or deleted: a new one, or a stored one marked deletable.
bool CanEditReasonCode(CVTDatabase& database, int codeID);
// Replaces the category's reasons by `reasons` in one transaction: stored reasons keep their
// identifier and their deletable mark, new ones get the next free identifiers and are deletable.
// Returns the index of the first reason with an empty name (nothing is then written), else -1.
int SaveReasonCodes(CVTDatabase& database, int category, const std::vector<CReasonCode>& reasons);

// --- Technicians (the Operator table) ---

enum class OperatorNameCheck { Ok, Empty, InUse };
// Whether `name` may be the name of technician `operatorID`: not empty, and no other technician has
// it in any letter case.
OperatorNameCheck CheckOperatorName(CVTDatabase& database, int operatorID, const std::string& name);
// Writes the name and notes; false when the technician's row is gone.
bool WriteOperator(CVTDatabase& database, int operatorID, const std::string& name, const std::string& notes);

// --- Breeds ---

enum class BreedUse { None, Animals, Semen };
// What keeps a breed from being deleted.
BreedUse FindBreedUse(CVTDatabase& database, int breedID);
// Whether a breed of any species has this name in any letter case.
bool BreedNameExists(CVTDatabase& database, const std::string& name);

// --- Animal groups ---

// The other groups of the herd that carry this group number, in the herd's group order.
std::vector<int> GroupsWithNumber(CVantoraDoc& document, int groupID, int groupNumber);
// Stores the premise identifier and group number (-1 for none) of a group, copies them into the
// document's group information and makes every animal read its "Premise ID" and "Group Number"
// again.
void SaveGroupProperties(CVantoraDoc& document, int groupID, const std::string& premiseID, int groupNumber);

// What lies at the path chosen for a new herd file, found without opening the path: an open would
// hang on a named pipe, and an open for writing would empty a file there.
enum class NewHerdFile {
    Free,     // nothing there, and the folder can hold the file
    Existing, // a regular file that can be read: the user is asked whether to replace it
    Refused,  // anything else (a folder, a pipe, a device, an unreadable file): `reason` says why
};
NewHerdFile ProbeNewHerdFile(const std::string& path, std::string& reason);
