/*
 * Binds the columns of a parlor query, by name, to the members of one row. It covers every column
 * CParlorRS has a member for and adds the date, notes and type of the test, so these come with the
 * milking figures in a single read.
 */
#include "database/ParlorQueryRS.h"

void CParlorQueryRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[AnimalID]", &m_AnimalID);
    CVTDBFieldExchange::BindLong(fields, "[TestID]", &m_TestID);
    CVTDBFieldExchange::BindLong(fields, "[Milking]", &m_Milking);
    // The quantities are fractions and use the double binding; SCC below is a whole number and
    // uses the long one.
    CVTDBFieldExchange::BindDouble(fields, "[MilkQuantity]", &m_MilkQuantity);
    CVTDBFieldExchange::BindDouble(fields, "[FatQuantity]", &m_FatQuantity);
    CVTDBFieldExchange::BindDouble(fields, "[ProteinQuantity]", &m_ProteinQuantity);
    CVTDBFieldExchange::BindLong(fields, "[SCC]", &m_SCC);
    CVTDBFieldExchange::BindDouble(fields, "[MUN]", &m_MUN);
    CVTDBFieldExchange::BindLong(fields, "[MilkingTime]", &m_MilkingTime);
    // This column and the next two are the ones CParlorRS lacks.
    CVTDBFieldExchange::BindDate(fields, "[TestDate]", &m_TestDate);
    CVTDBFieldExchange::BindText(fields, "[TestNotes]", &m_TestNotes);
    CVTDBFieldExchange::BindLong(fields, "[TestType]", &m_TestType);
    CVTDBFieldExchange::BindDouble(fields, "[PeakTemperature]", &m_PeakTemperature);
    CVTDBFieldExchange::BindLong(fields, "[TemperatureFlag]", &m_TemperatureFlag);
    CVTDBFieldExchange::BindLong(fields, "[PeakFlowRate]", &m_PeakFlowRate);
    CVTDBFieldExchange::BindText(fields, "[SCCIndication]", &m_SCCIndication);
    CVTDBFieldExchange::BindLong(fields, "[Conductivity]", &m_Conductivity);
}
