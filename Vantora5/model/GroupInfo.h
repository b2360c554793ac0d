#pragma once
// The document's plain records of a group, a breed and a technician.
#include <memory>
#include <string>
#include <vector>

// Group categories (the roots of the explorer's trees).
enum GroupType {
    kGroupAnimals = 1,
    kGroupCheckLists = 2,
    kGroupTechnicians = 3,
    kGroupEventTypes = 4,
    kGroupReports = 5,
    kGroupSemen = 6,
    kGroupBillingProfiles = 7,
    kGroupCustomers = 8,
    kGroupCharts = 9,
    kGroupProtocols = 10,
};

struct CGroupInfo {
    int GroupID = -1;
    int GroupTypeID = 0;
    std::string GroupName;
    int ParentGroupID = -1; // -1 for the root of a category
    bool CanDelete = true;
    std::string PremiseID;
    int GroupNumber = -1;
};
using CGroupInfoList = std::vector<std::unique_ptr<CGroupInfo>>;

struct CBreedInfo {
    int BreedID = -1;
    std::string BreedName;
    int IconIndex = 0;
    int SpeciesID = 1;
};
using CBreedInfoList = std::vector<std::unique_ptr<CBreedInfo>>;

struct COperatorInfo {
    int OperatorID = -1;
    std::string OperatorName;
    std::string OperatorNotes;
};
using COperatorInfoList = std::vector<std::unique_ptr<COperatorInfo>>;
