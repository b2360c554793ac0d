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
