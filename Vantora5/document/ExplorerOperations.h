#pragma once
// What the explorer does to the herd's objects: makes new ones, copies check lists and charts,
// deletes, renames and moves them between groups. Each operation writes the herd file in one
// transaction and changes the objects in memory only after it committed, so a failure leaves both
// as they were. Database failures are reported here (ReportDBException); the questions before an
// operation and the refusals are the explorer window's.
#include "platform/core/DateTime.h"

#include <functional>
#include <string>
#include <vector>

class CNewAnimalRecord;
class CVantoraDoc;
class CVTDatabase;

namespace explorer {

// The first identifier of a category's objects.
int FirstObjectID(int category);
// The next identifier of a category's table: its largest plus one, or the first one when the table
// is empty. Throws CVTDBException.
int NextObjectID(CVTDatabase& database, int category);

// --- New objects, each written with its membership of the group, or -1 (reported) ---
int NewAnimal(CVantoraDoc& herd, int groupID, const CNewAnimalRecord& record);
int NewCheckList(CVantoraDoc& herd, int groupID);
int NewTechnician(CVantoraDoc& herd, int groupID);
int NewEventType(CVantoraDoc& herd, int groupID);
int NewReport(CVantoraDoc& herd, int groupID);
int NewSemen(CVantoraDoc& herd, int groupID);
int NewChart(CVantoraDoc& herd, int groupID);
int NewProtocol(CVantoraDoc& herd, int groupID);
// Billing profiles and customers: the object's own Save gives the identifier and refuses a
// duplicate name; "Can't create billing profile." / "Can't create customer." on failure.
int NewBillingProfile(CVantoraDoc& herd, int groupID);
int NewCustomer(CVantoraDoc& herd, int groupID);

// --- Copies: "Copy of " and the source's name, cut to 100 characters; the new id or -1 ---
std::string CopyName(const std::string& sourceName);
int PasteCheckList(CVantoraDoc& herd, int sourceID, int groupID);
int PasteChart(CVantoraDoc& herd, int sourceID, int groupID);

// --- Deleting ---
// The charts and reports whose designs use a check list (their names), so the user can be asked.
std::vector<std::string> CheckListUsers(CVantoraDoc& herd, int queryID);
// Deletes the objects of one category with their dependent rows: animals, technicians and event
// types in one transaction for all, the other categories in one per object. `closeViews` runs for
// an object before it leaves memory. Returns the identifiers deleted (committed and removed from
// memory), in their order; `failed` tells whether a failure stopped the work.
std::vector<int> DeleteObjects(CVantoraDoc& herd, int category, const std::vector<int>& ids,
                               const std::function<void(int id)>& closeViews, bool& failed);

// --- Renaming ---
enum class RenameResult { Renamed, Duplicate, NotFound, Failed };
// The longest name a category's objects take (0: not renamed in the list).
size_t NameLimit(int category);
// Whether another object of the category already has the name (without regard to letter case);
// the name is already cut to the limit. Throws CVTDBException.
bool IsNameTaken(CVantoraDoc& herd, int category, int id, const std::string& name);
// Writes the new name (already checked and cut) to the herd file and the object in memory.
RenameResult RenameObject(CVantoraDoc& herd, int category, int id, const std::string& name);

// --- Groups ---
// Moves objects from one group to another, all in one transaction: between two groups below Not in
// Herd only the membership changes; otherwise every membership is replaced by the target, which
// gives an animal entering Not in Herd today's exit date and takes it from one leaving it. False
// when the work failed (reported) and nothing moved.
bool MoveObjects(CVantoraDoc& herd, const std::vector<int>& ids, int sourceGroupID, int targetGroupID);
// Deletes an empty group with the groups below it, which would otherwise stay in the file unseen;
// false when the work failed (reported) and no group was deleted.
bool DeleteGroupTree(CVantoraDoc& herd, int groupID);

} // namespace explorer
