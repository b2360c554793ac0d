#pragma once
// The services herd objects call on the document that owns them. The shell's herd document
// implements them; tests implement them over a fixture file.
#include <string>
#include <vector>

class CVTDatabase;
class CVantoraObjectList;
class CDerivedAnimalPropertyList;
class CQueryFieldDefList;
struct CHerdSettings;
struct CGroupInfo;

class CHerdDocument {
public:
    virtual ~CHerdDocument() = default;
    // The herd file's connection.
    virtual CVTDatabase* GetDatabase() = 0;
    // Every herd object of the herd, in ascending identifier order.
    virtual CVantoraObjectList& GetObjectList() = 0;
    // The settings of the herd's species.
    virtual const CHerdSettings& GetHerdSettings() = 0;
    // 1 cows, 2 goats.
    virtual int GetSpeciesID() = 0;
    // The symbol shown in front of amounts.
    virtual std::string GetCurrencySymbol() = 0;
    // The derived properties of the event types, sorted by name.
    virtual CDerivedAnimalPropertyList& GetDerivedProperties() = 0;
    // The field catalogue that check-list conditions name their properties from.
    virtual CQueryFieldDefList& GetQueryFieldDefs() = 0;
    // Groups: one by identifier (null when unknown), and every group below one, at any depth.
    virtual CGroupInfo* FindGroupInfo(int groupID) = 0;
    virtual void GetChildGroupIDs(int groupID, std::vector<int>& ids) = 0;
    // The root of the animal groups ("Animals"), and the "Not in Herd" group; -1 when missing.
    virtual int GetAnimalsGroupID() = 0;
    virtual int GetNotInHerdGroupID() = 0;
};
