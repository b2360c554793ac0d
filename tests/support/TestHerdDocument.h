#pragma once
// A herd document for tests of the herd objects: a connection to a fixture herd file, an object
// list, settings a test may change, and the groups and technicians of the file.
#include "billing/BillingProfile.h"
#include "database/VTDatabase.h"
#include "model/DerivedAnimalProperty.h"
#include "model/GroupInfo.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "model/QueryFieldDef.h"
#include "model/VantoraObject.h"

#include <string>

namespace vttest {

class TestHerdDocument : public CHerdDocument {
public:
    explicit TestHerdDocument(const std::string& path);
    CVTDatabase* GetDatabase() override { return &m_database; }
    CVantoraObjectList& GetObjectList() override { return m_objects; }
    const CHerdSettings& GetHerdSettings() override { return settings; }
    int GetSpeciesID() override { return settings.SpeciesID; }
    std::string GetCurrencySymbol() override { return currencySymbol; }
    CDerivedAnimalPropertyList& GetDerivedProperties() override { return derived; }
    CQueryFieldDefList& GetQueryFieldDefs() override { return queryFieldDefs; }
    CGroupInfo* FindGroupInfo(int groupID) override;
    void GetChildGroupIDs(int groupID, std::vector<int>& ids) override;
    void GetChildGroupIDs(int groupID, std::vector<int>& ids, bool recursive) override;
    const CGroupInfoList& GetGroups() const override { return groups; }
    void GetGroupMembers(int groupID, std::vector<int>& ids, bool includeSubgroups) override;
    bool IsNotInHerdGroup(int groupID) override;
    bool AddObjectToGroup(int objectID, int groupID) override;
    bool RemoveFromAllGroups(int objectID) override;
    int AddGroup(int parentGroupID, const std::string& name, int groupTypeID, bool canDelete, bool addToList,
                 int groupNumber) override;
    void ForgetGroup(int groupID) override;
    void RemoveDerivedProperties(int eventTypeID) override;
    void AddDerivedProperties(CEventType& eventType) override;
    int GetAnimalsGroupID() override;
    int GetNotInHerdGroupID() override;
    std::string GetGroupPremiseID(int groupID, std::string* groupName = nullptr) override;
    std::string GetOperatorName(int operatorID) override;
    CBillingProfile* GetDefaultBillingProfile() override;
    // Creates the herd's animals from the summary view, as the program's load does.
    void LoadAnimals();

    CHerdSettings settings;
    std::string currencySymbol = "$";
    CDerivedAnimalPropertyList derived;
    CQueryFieldDefList queryFieldDefs;
    CGroupInfoList groups;
    COperatorInfoList operators;
    // The event types whose derived properties were rebuilt, in order.
    std::vector<int> derivedRebuilds;

private:
    CVTDatabase m_database;
    CVantoraObjectList m_objects;
    std::unique_ptr<CBillingProfile> m_costProfile;
};

} // namespace vttest
