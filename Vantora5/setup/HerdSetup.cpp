/*
 * Reads, checks and writes the herd's reference data for the setup dialogs: reason codes,
 * technicians, breeds and group properties, besides converting the milk price and probing the path
 * of a new herd file. Most functions open a record set with a filter, do one job and keep nothing
 * between calls. The checks are separate from the writes, so a caller runs CheckOperatorName
 * before WriteOperator; SaveReasonCodes is the exception and tests its names itself.
 * SaveGroupProperties also brings the open document in line with the database.
 */
#include "setup/HerdSetup.h"

#include "database/BreedRS.h"
#include "database/CodeRS.h"
#include "database/Globals.h"
#include "database/GroupRS.h"
#include "database/Messages.h"
#include "database/OperatorRS.h"
#include "database/VTTransactionGuard.h"
#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "platform/core/FileAccess.h"
#include "platform/core/Text.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A hundredweight is 100 lb, and a pound 0.4536 kg.
constexpr double kKilogramsPerPound = 0.4536;
// The name that marks a row which only holds back an identifier.
constexpr const char* kReserved = "(reserved)";

// Shared by loading and saving, so a save deletes just the rows a load can show and leaves the
// reserved ones in place.
std::string CategoryFilter(int category) {
    return FormatText("CategoryID = %d AND Name <> ", category) + QuoteForSQL(kReserved);
}

} // namespace

double ConvertMilkPrice(double price, bool toMetric) {
    const double converted = toMetric ? price / kKilogramsPerPound : price * kKilogramsPerPound;
    return std::round(converted * 100.0) / 100.0;
}

std::vector<CReasonCode> LoadReasonCodes(CVTDatabase& database, int category) {
    std::vector<CReasonCode> reasons;
    CCodeRS rs(&database);
    rs.m_strFilter = CategoryFilter(category);
    rs.m_strSort = "Name COLLATE NOCASE";
    rs.Open();
    for (; !rs.IsEOF(); rs.MoveNext())
        reasons.push_back({rs.m_CodeID, rs.m_Name, rs.m_Description});
    return reasons;
}

// A reason not yet stored has no row to look up, so -1 is answered without a query. An identifier
// whose row is gone gives false.
bool CanEditReasonCode(CVTDatabase& database, int codeID) {
    if (codeID == -1)
        return true;
    CCodeRS rs(&database);
    rs.m_strFilter = FormatText("CodeID = %d", codeID);
    rs.Open();
    return !rs.IsEOF() && rs.m_CanDelete == 1;
}

int SaveReasonCodes(CVTDatabase& database, int category, const std::vector<CReasonCode>& reasons) {
    // Checked before the transaction starts, so the caller can point at the bad entry while the
    // table is untouched.
    for (size_t i = 0; i < reasons.size(); ++i)
        if (reasons[i].name.empty())
            return static_cast<int>(i);
    CVTTransactionGuard guard(database);
    CCodeRS rs(&database);
    // No category filter here: identifiers are unique over the whole table, reserved rows
    // included. With 57 as the highest, new reasons get 58, 59 and so on; an empty table starts at
    // 1.
    rs.m_strSort = "CodeID DESC";
    rs.Open();
    int nextID = rs.IsEOF() ? 1 : rs.m_CodeID + 1;
    rs.Close();

    // Deleting and writing the list again must not lose which reasons are built in.
    std::map<int, int> canDelete;
    rs.m_strFilter = CategoryFilter(category);
    rs.m_strSort.clear();
    rs.Open();
    for (; !rs.IsEOF(); rs.MoveNext()) {
        canDelete[rs.m_CodeID] = rs.m_CanDelete == 1 ? 1 : 0;
        rs.Delete();
    }
    // A reason left out of `reasons` is not written again and so is deleted. If anything throws
    // before Commit, the guard rolls back and the old list stays.
    for (const CReasonCode& reason : reasons) {
        rs.AddNew();
        const auto stored = canDelete.find(reason.codeID);
        rs.m_CodeID = reason.codeID == -1 ? nextID++ : reason.codeID;
        rs.m_CategoryID = category;
        rs.m_Name = reason.name;
        rs.m_Description = reason.description;
        // A reason without a stored mark, whether new or removed in the meantime, becomes
        // deletable.
        rs.m_CanDelete = stored == canDelete.end() ? 1 : stored->second;
        rs.Update();
    }
    rs.Close();
    guard.Commit();
    return -1;
}

OperatorNameCheck CheckOperatorName(CVTDatabase& database, int operatorID, const std::string& name) {
    if (name.empty())
        return OperatorNameCheck::Empty;
    COperatorRS rs(&database);
    // The technician's own row is left out, so saving an unchanged name, or one changed only in
    // letter case, is allowed.
    rs.m_strFilter = FormatText("OperatorID <> %d AND OperatorName = ", operatorID) + QuoteForSQL(name, true);
    rs.Open();
    return rs.IsEOF() ? OperatorNameCheck::Ok : OperatorNameCheck::InUse;
}

bool WriteOperator(CVTDatabase& database, int operatorID, const std::string& name, const std::string& notes) {
    COperatorRS rs(&database);
    rs.m_strFilter = FormatText("OperatorID = %d", operatorID);
    rs.Open();
    if (rs.IsEOF())
        return false;
    rs.Edit();
    rs.m_OperatorName = name;
    rs.m_OperatorNotes = notes;
    rs.Update();
    return true;
}

// One query fetches both counts. Animals are reported first: a breed with 3 animals and 2 semen
// rows gives BreedUse::Animals. Semen rows are counted whatever number of straws they hold.
BreedUse FindBreedUse(CVTDatabase& database, int breedID) {
    CVTRecordSet rs(&database);
    rs.Open(FormatText("SELECT (SELECT COUNT(*) FROM Animal WHERE BreedID = %d) AS Animals, "
                       "(SELECT COUNT(*) FROM Semen WHERE BreedID = %d) AS Straws",
                       breedID, breedID));
    if (rs.GetLongValue("Animals") > 0)
        return BreedUse::Animals;
    return rs.GetLongValue("Straws") > 0 ? BreedUse::Semen : BreedUse::None;
}

bool BreedNameExists(CVTDatabase& database, const std::string& name) {
    CBreedRS rs(&database);
    rs.m_strFilter = "BreedName = " + QuoteForSQL(name, true);
    rs.Open();
    return !rs.IsEOF();
}

std::vector<int> GroupsWithNumber(CVantoraDoc& document, int groupID, int groupNumber) {
    std::vector<int> ids;
    for (const auto& group : document.GetGroups())
        if (group->GroupID != groupID && group->GroupNumber == groupNumber)
            ids.push_back(group->GroupID);
    return ids;
}

// The database is written first, so if that throws, the document still shows the old values. The
// document's copy follows, and the animals' cached values go last, so that their next read finds
// the new ones.
void SaveGroupProperties(CVantoraDoc& document, int groupID, const std::string& premiseID, int groupNumber) {
    CGroupRS rs(document.GetDatabase());
    rs.m_strFilter = FormatText("GroupID = %d", groupID);
    rs.Open();
    if (!rs.IsEOF()) {
        rs.Edit();
        rs.m_PremiseID = premiseID;
        rs.m_GroupNumber = groupNumber;
        rs.Update();
    }
    rs.Close();
    if (CGroupInfo* group = document.FindGroupInfo(groupID)) {
        group->PremiseID = premiseID;
        group->GroupNumber = groupNumber;
    }
    int cursor = -1;
    for (CAnimal* animal = document.GetObjectList().FindFirstOfKind<CAnimal>(cursor); animal;
         animal = document.GetObjectList().FindNextOfKind<CAnimal>(cursor)) {
        // Every animal is told, not only the members of this group, so no membership lookup is
        // needed.
        animal->InvalidatePropertyValue("Premise ID");
        animal->InvalidatePropertyValue("Group Number");
    }
}

// `reason` is set only when the answer is Refused. stat follows links, so a link to a folder is
// treated as a folder.
NewHerdFile ProbeNewHerdFile(const std::string& path, std::string& reason) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // Any error but "no such file" means the path could not be examined, for example because a
        // parent folder may not be searched.
        if (errno != ENOENT) {
            reason = std::strerror(errno);
            return NewHerdFile::Refused;
        }
        // Nothing there: making the file proves the folder can hold it. O_EXCL never opens what
        // exists, a dangling link included.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // A missing parent folder ends up here: stat reports it as "no such file" too, but the
        // file cannot be made.
        if (fd < 0) {
            reason = std::strerror(errno);
            return NewHerdFile::Refused;
        }
        ::close(fd);
        ::unlink(path.c_str());
        return NewHerdFile::Free;
    }
    if (S_ISDIR(status.st_mode)) {
        reason = std::strerror(EISDIR);
        return NewHerdFile::Refused;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = Translate("This is not a regular file.");
        return NewHerdFile::Refused;
    }
    if (const int error = platform::ReadError(path); error != 0) {
        reason = std::strerror(error);
        return NewHerdFile::Refused;
    }
    return NewHerdFile::Existing;
}
