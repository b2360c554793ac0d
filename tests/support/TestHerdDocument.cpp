/*
 * Answers herd questions from two sources. The constructor opens the file and reads its groups and
 * operators into lists, and lookups, parent walks and child searches use those lists from then on.
 * Memberships and exit dates are read from and written to the database at the time of the call. A
 * group is therefore known to the walks only while it is in the list, which AddGroup and
 * ForgetGroup change. Animals are absent from the object list until LoadAnimals runs.
 */
#include "support/TestHerdDocument.h"

#include "database/AnimalRS.h"
#include "database/AnimalSummaryQueryRS.h"
#include "database/Globals.h"
#include "database/GroupMembershipRS.h"
#include "database/GroupRS.h"
#include "database/Messages.h"
#include "database/OperatorRS.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/EventType.h"

#include <memory>
#include <unordered_set>

namespace vttest {

TestHerdDocument::TestHerdDocument(const std::string& path) : m_objects(this) {
    m_database.Open(path, true);
    CGroupRS rs(&m_database);
    // The order matters to lookups that take the first match: of two fitting groups read here, the
    // one with the lower ID wins.
    rs.m_strSort = "GroupID";
    for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
        auto g = std::make_unique<CGroupInfo>();
        g->GroupID = rs.m_GroupID;
        g->GroupTypeID = rs.m_GroupTypeID;
        g->GroupName = rs.m_GroupName;
        g->ParentGroupID = rs.m_ParentGroupID;
        g->CanDelete = rs.m_CanDelete != 0;
        g->PremiseID = rs.m_PremiseID;
        // A null column is read as kNullLong; the list uses -1 for a group without a number.
        g->GroupNumber = rs.m_GroupNumber == kNullLong ? -1 : rs.m_GroupNumber;
        groups.push_back(std::move(g));
    }
    COperatorRS ops(&m_database);
    ops.m_strSort = "OperatorID";
    for (ops.Open(); !ops.IsEOF(); ops.MoveNext()) {
        auto o = std::make_unique<COperatorInfo>();
        o->OperatorID = ops.m_OperatorID;
        o->OperatorName = ops.m_OperatorName;
        o->OperatorNotes = ops.m_OperatorNotes;
        operators.push_back(std::move(o));
    }
}

CGroupInfo* TestHerdDocument::FindGroupInfo(int groupID) {
    for (auto& g : groups)
        if (g->GroupID == groupID)
            return g.get();
    return nullptr;
}

void TestHerdDocument::GetChildGroupIDs(int groupID, std::vector<int>& ids) {
    GetChildGroupIDs(groupID, ids, true);
}

void TestHerdDocument::GetChildGroupIDs(int groupID, std::vector<int>& ids, bool recursive) {
    // The starting group counts as visited, so a circle of parents ends and never lists the start
    // itself. With 6 under 5, 7 under 6 and 5 under 7, a search from 5 gives 6, 7. The IDs are
    // appended to what the caller's vector already holds, which GetGroupMembers relies on.
    std::unordered_set<int> visited{groupID};
    auto collect = [&](auto& self, int parent) -> void {
        for (auto& g : groups) {
            if (g->ParentGroupID != parent || !visited.insert(g->GroupID).second)
                continue;
            ids.push_back(g->GroupID);
            if (recursive)
                self(self, g->GroupID);
        }
    };
    collect(collect, groupID);
}

void TestHerdDocument::GetGroupMembers(int groupID, std::vector<int>& ids, bool includeSubgroups) {
    ids.clear();
    std::vector<int> wanted{groupID};
    if (includeSubgroups)
        GetChildGroupIDs(groupID, wanted, true);
    // Group 5 with subgroups 6 and 7 gives "GroupID IN (5,6,7)". An object with memberships in two
    // of these groups is listed twice.
    std::string filter = "GroupID IN (";
    for (size_t i = 0; i < wanted.size(); ++i)
        filter += (i ? "," : "") + std::to_string(wanted[i]);
    filter += ")";
    try {
        CGroupMembershipRS rs(&m_database);
        rs.m_strFilter = filter;
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
            ids.push_back(rs.m_ObjectID);
    } catch (CVTDBException& e) {
        // After a failure the vector keeps the members read so far.
        ReportDBException("Unable to query for group members", e);
    }
}

bool TestHerdDocument::IsNotInHerdGroup(int groupID) {
    const int notInHerd = GetNotInHerdGroupID();
    std::unordered_set<int> seen;
    // Walks from the group up through its parents, so a subgroup at any depth below the inactive
    // group counts as inactive too. The set of seen groups ends the walk if the parents form a
    // circle.
    for (CGroupInfo* g = FindGroupInfo(groupID); g && seen.insert(g->GroupID).second;
         g = FindGroupInfo(g->ParentGroupID))
        if (g->GroupID == notInHerd)
            return true;
    return false;
}

namespace {
bool IsAnimalID(int id) {
    // The range is half open: kFirstAnimalID is an animal, kFirstQueryID no longer is.
    return id >= kFirstAnimalID && id < kFirstQueryID;
}
} // namespace

bool TestHerdDocument::AddObjectToGroup(int objectID, int groupID) {
    try {
        CVTTransactionGuard guard(m_database);
        CGroupMembershipRS rs(&m_database);
        rs.m_strFilter = FormatText("ObjectID = %d AND GroupID = %d", objectID, groupID);
        rs.Open();
        // An existing membership is left as it is, so adding the same object twice keeps one row.
        // The exit date below is still checked in that case.
        if (rs.IsEOF()) {
            rs.AddNew();
            rs.m_ObjectID = objectID;
            rs.m_GroupID = groupID;
            rs.Update();
        }
        rs.Close();
        if (IsAnimalID(objectID)) {
            CAnimalRS animal(&m_database);
            animal.m_strFilter = FormatText("AnimalID = %d", objectID);
            animal.Open();
            const bool inactive = IsNotInHerdGroup(groupID);
            // Writes when the group and the exit date disagree. An animal that already has an exit
            // date keeps that date and its notes when it enters another inactive group; one that
            // enters an active group loses them.
            if (!animal.IsEOF() && inactive != animal.m_ExitDate.IsValid()) {
                animal.Edit();
                if (inactive) {
                    animal.m_ExitDate = GetToday();
                    animal.m_ExitNotes = Translate("Moved to inactive group");
                } else {
                    animal.SetFieldNull(&animal.m_ExitDate);
                    animal.m_ExitNotes.clear();
                }
                animal.m_ExitReason = -1;
                animal.Update();
            }
        }
        guard.Commit();
        return true;
    } catch (CVTDBException& e) {
        // The guard has already been destroyed when this handler runs, so a transaction still open
        // here is not its own.
        if (m_database.IsInTransaction())
            throw; // the caller's transaction is still open: the caller reports it
        ReportDBException("Error adding object to group", e);
        return false;
    }
}

int TestHerdDocument::AddGroup(int parentGroupID, const std::string& name, int groupTypeID, bool canDelete,
                               bool addToList, int groupNumber) {
    try {
        const int groupID = InsertGroupRow(&m_database, parentGroupID, name, groupTypeID, canDelete, groupNumber);
        // Without addToList the row exists in the database, but FindGroupInfo and the walks don't
        // see the group. The list entry starts with no premise of its own.
        if (addToList)
            groups.push_back(std::make_unique<CGroupInfo>(
                CGroupInfo{groupID, groupTypeID, name, parentGroupID, canDelete, {}, groupNumber}));
        return groupID;
    } catch (CVTDBException& e) {
        if (m_database.IsInTransaction())
            throw;
        ReportDBException("Error adding group", e);
        return -1;
    }
}

void TestHerdDocument::ForgetGroup(int groupID) {
    // Destroys the list entry, so pointers obtained from FindGroupInfo for this group become
    // invalid. The database row is untouched.
    std::erase_if(groups, [groupID](const auto& g) { return g->GroupID == groupID; });
}

bool TestHerdDocument::RemoveFromAllGroups(int objectID) {
    try {
        CVTTransactionGuard guard(m_database);
        bool leftInactive = false;
        {
            CGroupMembershipRS rs(&m_database);
            rs.m_strFilter = FormatText("ObjectID = %d", objectID);
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                // The group has to be judged before the row is deleted. One inactive group among
                // the memberships is enough to set the flag.
                leftInactive = leftInactive || IsNotInHerdGroup(rs.m_GroupID);
                rs.Delete();
            }
        }
        // An animal that was in active groups alone keeps its exit fields unchanged.
        if (leftInactive && IsAnimalID(objectID)) {
            CAnimalRS animal(&m_database);
            animal.m_strFilter = FormatText("AnimalID = %d", objectID);
            animal.Open();
            if (!animal.IsEOF() && animal.m_ExitDate.IsValid()) {
                animal.Edit();
                animal.SetFieldNull(&animal.m_ExitDate);
                animal.m_ExitNotes.clear();
                animal.m_ExitReason = -1;
                animal.Update();
            }
        }
        guard.Commit();
        return true;
    } catch (CVTDBException& e) {
        if (m_database.IsInTransaction())
            throw; // the caller's transaction is still open: the caller reports it
        ReportDBException("Error removing objects from group(s)", e);
        return false;
    }
}

void TestHerdDocument::RemoveDerivedProperties(int eventTypeID) {
    derived.RemoveEventType(eventTypeID);
}

void TestHerdDocument::AddDerivedProperties(CEventType& eventType) {
    // Builds no properties: the ID is recorded so a test can check which event types were asked
    // for, repeats included.
    derivedRebuilds.push_back(eventType.GetID());
}

int TestHerdDocument::GetAnimalsGroupID() {
    // The type alone is not enough, since subgroups may share it; the parent of -1 picks the
    // top-level group.
    for (auto& g : groups)
        if (g->GroupTypeID == kGroupAnimals && g->ParentGroupID == -1)
            return g->GroupID;
    return -1;
}

int TestHerdDocument::GetNotInHerdGroupID() {
    // Matches the exact name. If the group is missing or named otherwise, the result is -1 and
    // IsNotInHerdGroup finds no inactive group.
    for (auto& g : groups)
        if (g->GroupName == "Not in Herd")
            return g->GroupID;
    return -1;
}

std::string TestHerdDocument::GetGroupPremiseID(int groupID, std::string* groupName) {
    std::unordered_set<int> seen; // groups linked in a circle end the walk
    for (CGroupInfo* g = FindGroupInfo(groupID); g && seen.insert(g->GroupID).second;
         g = FindGroupInfo(g->ParentGroupID)) {
        // The nearest group with a premise wins, starting with the group itself. If group 12 has
        // none and its parent 3 has "P1", the answer is "P1" and the name is that of group 3.
        if (!g->PremiseID.empty()) {
            if (groupName)
                *groupName = g->GroupName;
            return g->PremiseID;
        }
    }
    // Clears the name as well, so the caller is not left with one from an earlier call.
    if (groupName)
        groupName->clear();
    return {};
}

std::string TestHerdDocument::GetOperatorName(int operatorID) {
    for (auto& o : operators)
        if (o->OperatorID == operatorID)
            return o->OperatorName;
    return {};
}

CBillingProfile* TestHerdDocument::GetDefaultBillingProfile() {
    // Created at the first call and kept, so later calls return the same object, which the
    // document owns. If loading fails, a newly constructed profile takes its place and no further
    // load is tried.
    if (!m_costProfile) {
        m_costProfile = std::make_unique<CBillingProfile>(0, this, true);
        if (!m_costProfile->Load())
            m_costProfile = std::make_unique<CBillingProfile>(this, true);
    }
    return m_costProfile.get();
}

void TestHerdDocument::LoadAnimals() {
    CAnimalSummaryQueryRS rs(&m_database);
    rs.m_strSort = "AnimalID";
    for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
        auto a = std::make_unique<CAnimal>(rs.m_AnimalID, this);
        // Nulls become the values the animal expects: -1 for no computer number, 0 for no previous
        // lactations. DoNotBreed is true for exactly 1, so a null there counts as false.
        a->SetSummaryValues(rs.m_BarnName, rs.m_ComputerNumber == kNullLong ? -1 : rs.m_ComputerNumber,
                            rs.m_Tag, rs.m_Birthday, rs.m_Sex,
                            rs.m_PreviousLactations == kNullLong ? 0 : rs.m_PreviousLactations,
                            rs.m_DateAcquired, rs.m_ExitDate, rs.m_BreedID, rs.m_USAIN, rs.m_DoNotBreed == 1,
                            rs.m_RegistrationNumber);
        m_objects.AddObject(std::move(a));
    }
}

} // namespace vttest
