#pragma once
// The rows of the Group table of the herd file.

#include "database/VTRecordSet.h"

class CGroupRS : public CVTRecordSet {
public:
    explicit CGroupRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_GroupID = 0;
    std::string m_GroupName;
    int m_ParentGroupID = 0;
    int m_CanDelete = 0; // 0, 1, or kNullBool
    int m_GroupTypeID = 0;
    std::string m_PremiseID;
    int m_GroupNumber = 0;

protected:
    std::string GetDefaultSQL() const override { return "[Group]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};

// Adds a Group row with the largest GroupID plus one (1 in an empty table), PremiseID null, in a
// transaction of its own or the caller's; returns the new GroupID. Throws CVTDBException.
int InsertGroupRow(CVTDatabase* database, int parentGroupID, const std::string& name, int groupTypeID,
                   bool canDelete, int groupNumber);
