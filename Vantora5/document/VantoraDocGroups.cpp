// The herd document: groups, memberships, breeds and technicians.
#include "document/VantoraDoc.h"

#include "database/AnimalRS.h"
#include "database/BreedRS.h"
#include "database/Globals.h"
#include "database/GroupMembershipRS.h"
#include "database/GroupRS.h"
#include "database/Messages.h"
#include "database/VTDatabase.h"
#include "database/VTRecordSet.h"
#include "database/VTTransactionGuard.h"
#include "events/EventRecorder.h"
#include "model/Animal.h"
#include "model/EventType.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Object IDs of several kinds share the membership table; only those from 1 to 1000000, both ends
// included, count as animals here. An ID of 0 or 1000001 fails the test, and the exit data steps
// below are then skipped.
bool IsAnimalID(int id) {
    return id >= 1 && id <= 1000000;
}

} // namespace

// The row is written first because its new ID goes into the list entry. With addToList false the
// group exists in the file only, so FindGroupInfo and the walks over m_groups do not see it.
// Returns the new ID, or -1 after a reported failure.
int CVantoraDoc::AddGroup(int parentGroupID, const std::string& name, int groupTypeID, bool canDelete,
                          bool addToList, int groupNumber) {
    try {
        const int groupID = InsertGroupRow(Db(), parentGroupID, name, groupTypeID, canDelete, groupNumber);
        if (addToList)
            m_groups.push_back(std::make_unique<CGroupInfo>(
                CGroupInfo{groupID, groupTypeID, name, parentGroupID, canDelete, {}, groupNumber}));
        return groupID;
    } catch (CVTDBException& e) {
        // Db() throws while the herd file is closed, so the pointer can be null in this handler
        // and is tested before use.
        if (m_pDatabase && m_pDatabase->IsInTransaction())
            throw; // the caller's transaction is still open: the caller reports it
        ReportDBException("Error adding group", e);
        return -1;
    }
}

// Touches memory only. Erasing the entry destroys the CGroupInfo, so a pointer got earlier from
// FindGroupInfo must not be used afterwards. An unknown ID does nothing.
void CVantoraDoc::ForgetGroup(int groupID) {
    auto it =
        std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& g) { return g->GroupID == groupID; });
    if (it != m_groups.end())
        m_groups.erase(it);
}

bool CVantoraDoc::DeleteGroup(int groupID) {
    try {
        Db()->ExecuteSQL(FormatText("DELETE FROM [Group] WHERE GroupID = %d", groupID));
    } catch (CVTDBException& e) {
        ReportDBException("Error deleting group", e);
        return false;
    }
    // The list follows the file: the entry goes only after the delete succeeded, so a failure
    // leaves both as they were.
    ForgetGroup(groupID);
    return true;
}

bool CVantoraDoc::RenameGroup(int groupID, const std::string& name) {
    try {
        CGroupRS rs(Db());
        rs.m_strFilter = FormatText("GroupID = %d", groupID);
        rs.Open();
        rs.Edit();
        rs.m_GroupName = name;
        rs.Update();
    } catch (CVTDBException& e) {
        ReportDBException("Error renaming group", e);
        return false;
    }
    // The group may be missing from the list, for instance when it was added with addToList false;
    // the rename in the file still counts as success.
    if (CGroupInfo* group = FindGroupInfo(groupID))
        group->GroupName = name;
    return true;
}

// The returned object stays owned by m_groups. Adding groups does not move it, but erasing its
// entry ends its life. Null means the list has no such group.
CGroupInfo* CVantoraDoc::FindGroupInfo(int groupID) {
    for (auto& g : m_groups)
        if (g->GroupID == groupID)
            return g.get();
    return nullptr;
}

void CVantoraDoc::GetChildGroupIDs(int groupID, std::vector<int>& ids) {
    GetChildGroupIDs(groupID, ids, true);
}

// Appends to ids without clearing it, and never lists the starting group itself. The walk goes
// depth first in list order: with groups 2 and 3 under 1, and 4 under 2, the call for 1 gives 2,
// 4, 3, or just 2, 3 when not recursive.
void CVantoraDoc::GetChildGroupIDs(int groupID, std::vector<int>& ids, bool recursive) {
    // A herd file whose parent links form a loop must not make this walk forever: each group is
    // visited once.
    std::unordered_set<int> visited{groupID};
    auto collect = [&](auto& self, int parent) -> void {
        for (const auto& g : m_groups) {
            // The parent test comes first, so a group is marked as visited only when it is really
            // reached from its parent.
            if (g->ParentGroupID != parent || !visited.insert(g->GroupID).second)
                continue;
            ids.push_back(g->GroupID);
            if (recursive)
                self(self, g->GroupID);
        }
    };
    collect(collect, groupID);
}

// Unlike GetChildGroupIDs, this replaces what ids held. The IDs are those of any member object,
// not just animals, and an object with rows in several of the groups appears once for each row.
// After a reported failure ids keeps whatever was read until then.
void CVantoraDoc::GetGroupMembers(int groupID, std::vector<int>& ids, bool includeSubgroups) {
    ids.clear();
    std::vector<int> children;
    if (includeSubgroups)
        GetChildGroupIDs(groupID, children, true);
    std::string filter;
    if (children.empty()) {
        filter = FormatText("GroupID = %d", groupID);
    } else {
        // For group 5 with subgroups 7 and 9 the filter becomes GroupID IN (5,7,9).
        filter = FormatText("GroupID IN (%d", groupID);
        for (int child : children)
            filter += FormatText(",%d", child);
        filter += ")";
    }
    try {
        CGroupMembershipRS rs(Db());
        rs.m_strFilter = filter;
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
            ids.push_back(rs.m_ObjectID);
    } catch (CVTDBException& e) {
        ReportDBException("Unable to query for group members", e);
    }
}

// True for the not-in-herd group and for everything below it, at any depth. If that group is 3,
// and 8 lies under 7 and 7 under 3, the first step climbs from 8 to 7 and the second finds parent
// 3.
bool CVantoraDoc::IsNotInHerdGroup(int groupID) {
    if (groupID == m_notInHerdGroupID)
        return true;
    int current = groupID;
    // The number of steps is bounded by the number of groups, so parent links that form a loop end
    // in false instead of running forever.
    for (size_t step = 0; step < m_groups.size(); ++step) {
        const CGroupInfo* group = nullptr;
        // A top-level group, whose parent is -1, is passed over and so ends the climb. This also
        // keeps its parent of -1 from matching m_notInHerdGroupID while that still has its initial
        // value of -1.
        for (const auto& g : m_groups)
            if (g->GroupID == current && g->ParentGroupID != -1) {
                group = g.get();
                break;
            }
        if (!group)
            return false;
        if (group->ParentGroupID == m_notInHerdGroupID)
            return true;
        current = group->ParentGroupID;
    }
    return false;
}

// The nearest premise ID wins: the group's own if it has one, otherwise that of the closest
// ancestor with one. holdingGroupName receives the name of the group it came from; when none is
// found, both are empty.
std::string CVantoraDoc::GetGroupPremiseID(int groupID, std::string* holdingGroupName) {
    int current = groupID;
    for (size_t step = 0; step <= m_groups.size(); ++step) {
        const CGroupInfo* group = FindGroupInfo(current);
        if (!group)
            break;
        if (!group->PremiseID.empty()) {
            if (holdingGroupName)
                *holdingGroupName = group->GroupName;
            return group->PremiseID;
        }
        if (group->ParentGroupID == -1)
            break;
        current = group->ParentGroupID;
    }
    if (holdingGroupName)
        holdingGroupName->clear();
    return {};
}

// Adds a membership and leaves the object's other memberships in place. For an animal it also
// keeps the exit date in step with the target group: set on joining an inactive group, cleared on
// joining an active one.
bool CVantoraDoc::AddObjectToGroup(int objectID, int groupID) {
    try {
        // The membership and the animal's exit data change together or not at all.
        CVTTransactionGuard guard(*Db());
        CGroupMembershipRS rs(Db());
        rs.m_strFilter = "ObjectID = ? AND GroupID = ?";
        rs.m_filterValues = {objectID, groupID};
        rs.Open();
        // An existing membership is not added twice, but the exit data below is still checked.
        if (rs.IsEOF()) {
            rs.AddNew();
            rs.m_ObjectID = objectID;
            rs.m_GroupID = groupID;
            rs.Update();
        }
        rs.Close();
        // The exit is looked at first, on its own: most moves leave it as it is, and the whole
        // row is read only to change it.
        bool exitChanges = false;
        if (IsAnimalID(objectID)) {
            CVTRecordSet stored(Db());
            stored.Open("SELECT ExitDate FROM Animal WHERE AnimalID = ?", {objectID});
            // A valid exit date means the animal has left. The row needs a change only when that
            // disagrees with the target: no exit date and an inactive group, or an exit date and
            // an active group. Without an animal row nothing changes.
            exitChanges = !stored.IsEOF() && stored.GetDateAt(0).IsValid() != IsNotInHerdGroup(groupID);
        }
        if (exitChanges) {
            CAnimalRS animal(Db());
            animal.m_strFilter = "AnimalID = ?";
            animal.m_filterValues = {objectID};
            animal.Open();
            if (!animal.IsEOF()) {
                const bool left = animal.m_ExitDate.IsValid();
                if (IsNotInHerdGroup(groupID) && !left) {
                    animal.Edit();
                    animal.m_ExitDate = GetToday();
                    animal.m_ExitNotes = Translate("Moved to inactive group");
                    animal.m_ExitReason = -1;
                    animal.Update();
                } else if (!IsNotInHerdGroup(groupID) && left) {
                    animal.Edit();
                    // The date must become null rather than some placeholder date, since its
                    // validity is what marks the animal as gone.
                    animal.SetFieldNull(&animal.m_ExitDate);
                    animal.m_ExitNotes.clear();
                    animal.m_ExitReason = -1;
                    animal.Update();
                }
            }
        }
        guard.Commit();
        return true;
    } catch (CVTDBException& e) {
        // The guard above is already destroyed when this handler runs, so a transaction that is
        // still open belongs to a caller.
        if (m_pDatabase && m_pDatabase->IsInTransaction())
            throw; // the caller's transaction is still open: the caller reports it
        ReportDBException("Error adding object to group", e);
        return false;
    }
}

// Moves by rewriting the membership row it finds, and adds one only when the object has none. The
// exit data is not touched here, unlike in AddObjectToGroup, and a failure is reported rather than
// thrown on, even inside a caller's transaction.
bool CVantoraDoc::SetObjectGroup(int objectID, int groupID) {
    try {
        CGroupMembershipRS rs(Db());
        rs.m_strFilter = FormatText("ObjectID = %d", objectID);
        rs.Open();
        if (rs.IsEOF())
            rs.AddNew();
        else
            rs.Edit();
        rs.m_ObjectID = objectID;
        rs.m_GroupID = groupID;
        rs.Update();
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Error adding object to group", e);
        return false;
    }
}

// Does nothing for an animal without an exit date, so repeated calls are harmless. Failures are
// left to the caller, whose transaction then covers this change too.
void CVantoraDoc::ClearExitData(int animalID) {
    CAnimalRS animal(Db());
    animal.m_strFilter = "AnimalID = ?";
    animal.m_filterValues = {animalID};
    animal.Open();
    if (!animal.IsEOF() && animal.m_ExitDate.IsValid()) {
        animal.Edit();
        animal.SetFieldNull(&animal.m_ExitDate);
        animal.m_ExitNotes.clear();
        animal.m_ExitReason = -1;
        animal.Update();
    }
}

bool CVantoraDoc::RemoveFromAllGroups(int objectID) {
    try {
        CVTTransactionGuard guard(*Db());
        // The group IDs are collected while the rows are deleted, because afterwards nothing in
        // the file tells which groups the object was in. The inner block ends the membership
        // record set before the animal's row is opened.
        std::vector<int> groups;
        {
            CGroupMembershipRS rs(Db());
            rs.m_strFilter = "ObjectID = ?";
            rs.m_filterValues = {objectID};
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                groups.push_back(rs.m_GroupID);
                rs.Delete();
            }
        }
        // Leaving an inactive group takes back the exit that went with it. An animal in two such
        // groups is cleared at the first; the second call finds no exit date.
        for (int groupID : groups)
            if (IsAnimalID(objectID) && IsNotInHerdGroup(groupID))
                ClearExitData(objectID);
        guard.Commit();
        return true;
    } catch (CVTDBException& e) {
        if (m_pDatabase && m_pDatabase->IsInTransaction())
            throw; // the caller's transaction is still open: the caller reports it
        ReportDBException("Error removing objects from group(s)", e);
        return false;
    }
}

// Wraps WriteAutoMoveToGroup so that a database failure becomes a message and false instead of an
// exception.
bool CVantoraDoc::ApplyAutoMoveToGroup(int animalID, int eventTypeID, const platform::DateTime&) {
    try {
        return WriteAutoMoveToGroup(*this, animalID, eventTypeID);
    } catch (CVTDBException& e) {
        ReportDBException("Error moving animal to group", e);
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Breeds

int CVantoraDoc::AddBreed(const std::string& name, int iconIndex) {
    try {
        // The check for the name, the choice of the next ID and the insert share one transaction.
        // A name already in the table gives -1 without a message, while a failure gives -1 with
        // one.
        CVTTransactionGuard guard(*Db());
        CBreedRS rs(Db());
        rs.m_strFilter = "BreedName = " + QuoteForSQL(name, true);
        rs.Open();
        if (!rs.IsEOF())
            return -1;
        // The name filter has to go before the second query; with it, no row would match and the
        // ID would always come out as 1.
        rs.m_strFilter.clear();
        rs.m_strSort = "BreedID DESC";
        rs.Requery();
        // The descending sort puts the highest ID first: after 12 comes 13, and an empty table
        // starts at 1.
        const int breedID = rs.IsEOF() ? 1 : rs.m_BreedID + 1;
        rs.AddNew();
        rs.m_BreedID = breedID;
        rs.m_BreedName = name;
        rs.m_IconIndex = iconIndex;
        rs.m_SpeciesID = m_speciesID;
        rs.Update();
        rs.Close();
        guard.Commit();
        // Memory is changed only after the commit, so the list never shows a breed that the file
        // did not keep.
        auto breed = std::make_unique<CBreedInfo>();
        breed->BreedID = breedID;
        breed->BreedName = name;
        breed->IconIndex = iconIndex;
        breed->SpeciesID = m_speciesID;
        m_breeds.push_back(std::move(breed));
        return breedID;
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get breeds from database", e);
        return -1;
    }
}

bool CVantoraDoc::DeleteBreed(int breedID) {
    try {
        // Deleting a breed deletes the animals of that breed with it (the file cascades the
        // delete): a breed still in use stays. The count and the delete are one transaction, so
        // no animal can be given the breed in between.
        CVTTransactionGuard guard(*Db());
        CVTRecordSet used(Db());
        used.Open(FormatText("SELECT COUNT(*) AS Animals FROM Animal WHERE BreedID = %d", breedID));
        const int animals = used.GetLongValue("Animals");
        used.Close();
        if (animals > 0) {
            TranslatedMessageBox("This breed cannot be deleted because animals of the herd belong to it.",
                                 platform::MsgButtons::Ok, platform::MsgIcon::Warning);
            return false;
        }
        CBreedRS rs(Db());
        rs.m_strFilter = FormatText("BreedID = %d", breedID);
        rs.Open();
        // A breed with no row is not an error; its list entry is still removed below.
        if (!rs.IsEOF())
            rs.Delete();
        rs.Close();
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException("Unable to delete breed from database", e);
        return false;
    }
    auto it =
        std::find_if(m_breeds.begin(), m_breeds.end(), [&](const auto& b) { return b->BreedID == breedID; });
    if (it != m_breeds.end())
        m_breeds.erase(it);
    return true;
}

CBreedInfo* CVantoraDoc::FindBreedInfo(int breedID) {
    for (auto& b : m_breeds)
        if (b->BreedID == breedID)
            return b.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Technicians

void CVantoraDoc::AddOperatorInfo(int operatorID, const std::string& name, const std::string& notes) {
    // Changes the list in memory only, and does not check whether the ID is already there. The
    // lookups below stop at the first match.
    auto op = std::make_unique<COperatorInfo>();
    op->OperatorID = operatorID;
    op->OperatorName = name;
    op->OperatorNotes = notes;
    m_operators.push_back(std::move(op));
}

// Leaves the notes as they are; an unknown ID is ignored silently.
void CVantoraDoc::RenameOperatorInfo(int operatorID, const std::string& name) {
    for (auto& op : m_operators)
        if (op->OperatorID == operatorID) {
            op->OperatorName = name;
            return;
        }
}

void CVantoraDoc::SetOperatorInfo(int operatorID, const std::string& name, const std::string& notes) {
    for (auto& op : m_operators)
        if (op->OperatorID == operatorID) {
            op->OperatorName = name;
            op->OperatorNotes = notes;
            return;
        }
}

bool CVantoraDoc::DeleteOperatorInfo(int operatorID) {
    auto it = std::find_if(m_operators.begin(), m_operators.end(),
                           [&](const auto& op) { return op->OperatorID == operatorID; });
    if (it != m_operators.end())
        m_operators.erase(it);
    // The result tells only whether the memberships were removed; the list entry is gone by then
    // either way. RemoveFromAllGroups throws instead of returning false when a caller's
    // transaction is open.
    return RemoveFromAllGroups(operatorID);
}

// An unknown ID gives an empty name, not an error.
std::string CVantoraDoc::GetOperatorName(int operatorID) {
    for (const auto& op : m_operators)
        if (op->OperatorID == operatorID)
            return op->OperatorName;
    return {};
}
