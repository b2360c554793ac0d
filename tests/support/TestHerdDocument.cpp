#include "support/TestHerdDocument.h"

#include "database/AnimalSummaryQueryRS.h"
#include "database/GroupRS.h"
#include "model/Animal.h"

#include <memory>

namespace vttest {

TestHerdDocument::TestHerdDocument(const std::string& path) : m_objects(this) {
    m_database.Open(path, true);
    CGroupRS rs(&m_database);
    rs.m_strSort = "GroupID";
    for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
        auto g = std::make_unique<CGroupInfo>();
        g->GroupID = rs.m_GroupID;
        g->GroupTypeID = rs.m_GroupTypeID;
        g->GroupName = rs.m_GroupName;
        g->ParentGroupID = rs.m_ParentGroupID;
        g->CanDelete = rs.m_CanDelete != 0;
        g->GroupNumber = rs.m_GroupNumber;
        groups.push_back(std::move(g));
    }
}

CGroupInfo* TestHerdDocument::FindGroupInfo(int groupID) {
    for (auto& g : groups)
        if (g->GroupID == groupID)
            return g.get();
    return nullptr;
}

void TestHerdDocument::GetChildGroupIDs(int groupID, std::vector<int>& ids) {
    for (auto& g : groups)
        if (g->ParentGroupID == groupID && g->GroupID != groupID) {
            ids.push_back(g->GroupID);
            GetChildGroupIDs(g->GroupID, ids);
        }
}

int TestHerdDocument::GetAnimalsGroupID() {
    for (auto& g : groups)
        if (g->GroupTypeID == kGroupAnimals && g->ParentGroupID == -1)
            return g->GroupID;
    return -1;
}

int TestHerdDocument::GetNotInHerdGroupID() {
    for (auto& g : groups)
        if (g->GroupName == "Not in Herd")
            return g->GroupID;
    return -1;
}

CBillingProfile* TestHerdDocument::GetDefaultBillingProfile() {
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
        a->SetSummaryValues(rs.m_BarnName, rs.m_ComputerNumber == kNullLong ? -1 : rs.m_ComputerNumber,
                            rs.m_Tag, rs.m_Birthday, rs.m_Sex,
                            rs.m_PreviousLactations == kNullLong ? 0 : rs.m_PreviousLactations,
                            rs.m_DateAcquired, rs.m_ExitDate, rs.m_BreedID, rs.m_USAIN, rs.m_DoNotBreed == 1,
                            rs.m_RegistrationNumber);
        m_objects.AddObject(std::move(a));
    }
}

} // namespace vttest
