/*
 * Ties the six Growth columns to the members of CGrowthRS: the animal and date, three measurements
 * as doubles, and the notes.
 */
#include "database/GrowthRS.h"

void CGrowthRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[AnimalID]", &m_AnimalID);
    CVTDBFieldExchange::BindDate(fields, "[Date]", &m_Date);
    CVTDBFieldExchange::BindDouble(fields, "[Weight]", &m_Weight);
    CVTDBFieldExchange::BindDouble(fields, "[Height]", &m_Height);
    CVTDBFieldExchange::BindDouble(fields, "[BCS]", &m_BCS);
    CVTDBFieldExchange::BindText(fields, "[Notes]", &m_Notes);
}
