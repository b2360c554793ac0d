#pragma once
// The services herd objects call on the document that owns them. The herd document
// implements them; tests implement them over a fixture file.
#include "model/GroupInfo.h"

#include <string>
#include <vector>

class CBillingProfile;
class CHerdReadPass;
class CEventType;
class CVTDatabase;
class CVantoraObjectList;
class CDerivedAnimalPropertyList;
class CQueryFieldDefList;
struct CHerdSettings;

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
    // Rebuilding the derived properties of one event type after it was edited.
    virtual void RemoveDerivedProperties(int eventTypeID) = 0;
    virtual void AddDerivedProperties(CEventType& eventType) = 0;
    // The field catalogue that check-list conditions name their properties from.
    virtual CQueryFieldDefList& GetQueryFieldDefs() = 0;
    // Groups: one by identifier (null when unknown), and every group below one, at any depth.
    virtual CGroupInfo* FindGroupInfo(int groupID) = 0;
    virtual void GetChildGroupIDs(int groupID, std::vector<int>& ids) = 0;
    // The groups directly below one (recursive false), or every group below it.
    virtual void GetChildGroupIDs(int groupID, std::vector<int>& ids, bool recursive) = 0;
    // Every group of every category, in the order the herd lists them.
    virtual const CGroupInfoList& GetGroups() const = 0;
    // The objects in a group (and, when asked, in the groups below it); ids is emptied first.
    virtual void GetGroupMembers(int groupID, std::vector<int>& ids, bool includeSubgroups) = 0;
    // True for "Not in Herd" and every group below it.
    virtual bool IsNotInHerdGroup(int groupID) = 0;
    // Membership changes, each atomic on its own (a savepoint inside the caller's transaction). An
    // animal entering the Not in Herd part of the tree gets an exit date, one leaving it loses it.
    // False after the failure was reported; inside a caller's transaction the CVTDBException goes
    // to the caller instead, which reports it once its transaction has ended (no message box while
    // a write transaction holds the file).
    virtual bool AddObjectToGroup(int objectID, int groupID) = 0;
    virtual bool RemoveFromAllGroups(int objectID) = 0;
    // A new group below parentGroupID: a Group row with the largest GroupID plus one, and (with
    // addToList) its information in GetGroups. -1 after the failure was reported; inside a caller's
    // transaction the CVTDBException goes to the caller, as above.
    virtual int AddGroup(int parentGroupID, const std::string& name, int groupTypeID, bool canDelete,
                         bool addToList, int groupNumber) = 0;
    // Drops a group's information from GetGroups without touching the herd file (its row went
    // with a rolled-back transaction).
    virtual void ForgetGroup(int groupID) = 0;
    // The root of the animal groups ("Animals"), and the "Not in Herd" group; -1 when missing.
    virtual int GetAnimalsGroupID() = 0;
    virtual int GetNotInHerdGroupID() = 0;
    // The premise identifier of a group, or of its nearest ancestor that has one; empty when none.
    // groupName (when given) receives the name of the group that holds it.
    virtual std::string GetGroupPremiseID(int groupID, std::string* groupName = nullptr) = 0;
    // A technician's name; empty for -1 or an unknown technician.
    virtual std::string GetOperatorName(int operatorID) = 0;
    // The herd's cost profile, loaded on first use; a new, unsaved one with the defaults when the
    // file has none or cannot be read. Never null.
    virtual CBillingProfile* GetDefaultBillingProfile() = 0;

    // The whole-herd read pass open on the document, or null (HerdReadPass.h).
    CHerdReadPass* GetReadPass() const { return m_readPass; }
    void SetReadPass(CHerdReadPass* pass) { m_readPass = pass; }

private:
    CHerdReadPass* m_readPass = nullptr;
};
