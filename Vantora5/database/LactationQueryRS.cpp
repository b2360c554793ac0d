/*
 * Ties the ten columns of the LactationQuery view to the members of CLactationQueryRS, each by
 * name and type.
 */
#include "database/LactationQueryRS.h"

void CLactationQueryRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[AnimalID]", &m_AnimalID);
    CVTDBFieldExchange::BindLong(fields, "[TestID]", &m_TestID);
    CVTDBFieldExchange::BindDouble(fields, "[MilkQuantity]", &m_MilkQuantity);
    CVTDBFieldExchange::BindDouble(fields, "[FatQuantity]", &m_FatQuantity);
    CVTDBFieldExchange::BindDouble(fields, "[ProteinQuantity]", &m_ProteinQuantity);
    CVTDBFieldExchange::BindLong(fields, "[SCC]", &m_SCC);
    // This date and TestType below are the two columns that CLactationRS lacks; the other eight
    // have the same names there.
    CVTDBFieldExchange::BindDate(fields, "[TestDate]", &m_TestDate);
    CVTDBFieldExchange::BindLong(fields, "[Lactation]", &m_Lactation);
    CVTDBFieldExchange::BindDouble(fields, "[MUN]", &m_MUN);
    CVTDBFieldExchange::BindLong(fields, "[TestType]", &m_TestType);
}
