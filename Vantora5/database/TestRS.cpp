/*
 * Binds the columns of a test row; the date goes through BindDate into a platform::DateTime, and
 * the milkings flag into a three-state int.
 */
#include "database/TestRS.h"

void CTestRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[TestID]", &m_TestID);
    CVTDBFieldExchange::BindDate(fields, "[TestDate]", &m_TestDate);
    CVTDBFieldExchange::BindText(fields, "[TestNotes]", &m_TestNotes);
    CVTDBFieldExchange::BindLong(fields, "[TestType]", &m_TestType);
    CVTDBFieldExchange::BindBool(fields, "[UseIndividualMilkings]", &m_UseIndividualMilkings);
}
