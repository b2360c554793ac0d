#pragma once
// The rows of the GroupMembership table of the herd file.

#include "database/VTRecordSet.h"

class CGroupMembershipRS : public CVTRecordSet {
public:
    explicit CGroupMembershipRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_GroupID = 0;
    int m_ObjectID = 0;

protected:
    std::string GetDefaultSQL() const override { return "[GroupMembership]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
