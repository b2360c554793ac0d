/*
 * Ties nine view columns to the members that carry one row. Each binding pairs a column name with
 * a member's address, so the name must match the view and the binding must suit the member's type.
 */
#include "database/LastTestDataQueryRS.h"

void CLastTestDataQueryRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[AnimalID]", &m_AnimalID);
    CVTDBFieldExchange::BindLong(fields, "[TestID]", &m_TestID);
    CVTDBFieldExchange::BindLong(fields, "[DIM]", &m_DIM);
    CVTDBFieldExchange::BindDouble(fields, "[MilkQuantity]", &m_MilkQuantity);
    CVTDBFieldExchange::BindDouble(fields, "[FatQuantity]", &m_FatQuantity);
    CVTDBFieldExchange::BindDouble(fields, "[ProteinQuantity]", &m_ProteinQuantity);
    CVTDBFieldExchange::BindLong(fields, "[SCC]", &m_SCC);
    CVTDBFieldExchange::BindDate(fields, "[TestDate]", &m_TestDate);
    CVTDBFieldExchange::BindLong(fields, "[Lactation]", &m_Lactation);
}
