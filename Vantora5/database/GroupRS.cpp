#include "database/GroupRS.h"

void CGroupRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[GroupID]", &m_GroupID);
    CVTDBFieldExchange::BindText(fields, "[GroupName]", &m_GroupName);
    CVTDBFieldExchange::BindLong(fields, "[ParentGroupID]", &m_ParentGroupID);
    CVTDBFieldExchange::BindBool(fields, "[CanDelete]", &m_CanDelete);
    CVTDBFieldExchange::BindLong(fields, "[GroupTypeID]", &m_GroupTypeID);
    CVTDBFieldExchange::BindText(fields, "[PremiseID]", &m_PremiseID);
    CVTDBFieldExchange::BindLong(fields, "[GroupNumber]", &m_GroupNumber);
}
