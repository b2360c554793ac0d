/*
 * Ties the GroupID and ObjectID columns to their int members by name.
 */
#include "database/GroupMembershipRS.h"

void CGroupMembershipRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[GroupID]", &m_GroupID);
    CVTDBFieldExchange::BindLong(fields, "[ObjectID]", &m_ObjectID);
}
