/*
 * Ties the seven Group columns to CGroupRS and adds new groups, numbering them from the largest
 * GroupID in the table.
 */
#include "database/GroupRS.h"

#include "database/VTTransactionGuard.h"

void CGroupRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[GroupID]", &m_GroupID);
    CVTDBFieldExchange::BindText(fields, "[GroupName]", &m_GroupName);
    CVTDBFieldExchange::BindLong(fields, "[ParentGroupID]", &m_ParentGroupID);
    CVTDBFieldExchange::BindBool(fields, "[CanDelete]", &m_CanDelete);
    CVTDBFieldExchange::BindLong(fields, "[GroupTypeID]", &m_GroupTypeID);
    CVTDBFieldExchange::BindText(fields, "[PremiseID]", &m_PremiseID);
    CVTDBFieldExchange::BindLong(fields, "[GroupNumber]", &m_GroupNumber);
}

int InsertGroupRow(CVTDatabase* database, int parentGroupID, const std::string& name, int groupTypeID,
                   bool canDelete, int groupNumber) {
    // Opened before the largest GroupID is read, so that the reading and the insert belong to one
    // transaction.
    CVTTransactionGuard guard(*database);
    CGroupRS rs(database);
    rs.m_strSort = "GroupID DESC";
    rs.Open();
    // The descending sort puts the largest number in the first row: 41 there gives 42. It is taken
    // before AddNew starts the new row.
    const int groupID = rs.IsEOF() ? 1 : rs.m_GroupID + 1;
    rs.AddNew();
    rs.m_GroupID = groupID;
    rs.m_GroupName = name;
    rs.m_ParentGroupID = parentGroupID;
    rs.m_GroupTypeID = groupTypeID;
    rs.m_CanDelete = canDelete ? 1 : 0;
    rs.m_GroupNumber = groupNumber;
    rs.Update();
    rs.Close();
    guard.Commit();
    return groupID;
}
