/*
 * Ties four columns to the members of CVersionRS, so that the record set's field exchange can
 * carry values between them.
 */
#include "database/VersionRS.h"

void CVersionRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[MajorVersionNumber]", &m_MajorVersionNumber);
    CVTDBFieldExchange::BindLong(fields, "[MinorVersionNumber]", &m_MinorVersionNumber);
    CVTDBFieldExchange::BindDate(fields, "[VersionDate]", &m_VersionDate);
    CVTDBFieldExchange::BindLong(fields, "[EditionNumber]", &m_EditionNumber);
}
