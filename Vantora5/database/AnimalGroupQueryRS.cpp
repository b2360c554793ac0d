/*
 * Ties the view's columns to their members, so one row gives an animal and a group, each by id and
 * name.
 */
#include "database/AnimalGroupQueryRS.h"

void CAnimalGroupQueryRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[AnimalID]", &m_AnimalID);
    CVTDBFieldExchange::BindText(fields, "[BarnName]", &m_BarnName);
    CVTDBFieldExchange::BindLong(fields, "[GroupID]", &m_GroupID);
    CVTDBFieldExchange::BindText(fields, "[GroupName]", &m_GroupName);
}
