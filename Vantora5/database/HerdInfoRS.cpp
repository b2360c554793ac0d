/*
 * Ties the thirteen HerdInfo columns to the members of CHerdInfoRS; SpeciesID and DHIProviderID
 * are whole numbers and the other eleven are text.
 */
#include "database/HerdInfoRS.h"

void CHerdInfoRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[SpeciesID]", &m_SpeciesID);
    CVTDBFieldExchange::BindText(fields, "[FarmName]", &m_FarmName);
    CVTDBFieldExchange::BindText(fields, "[FarmAddress1]", &m_FarmAddress1);
    CVTDBFieldExchange::BindText(fields, "[FarmAddress2]", &m_FarmAddress2);
    CVTDBFieldExchange::BindText(fields, "[FarmCity]", &m_FarmCity);
    CVTDBFieldExchange::BindText(fields, "[FarmState]", &m_FarmState);
    // Text keeps leading zeros and dashes; as a number, 02134 would become 2134.
    CVTDBFieldExchange::BindText(fields, "[FarmZip]", &m_FarmZip);
    CVTDBFieldExchange::BindText(fields, "[FarmPhone]", &m_FarmPhone);
    CVTDBFieldExchange::BindText(fields, "[FarmFAX]", &m_FarmFAX);
    CVTDBFieldExchange::BindLong(fields, "[DHIProviderID]", &m_DHIProviderID);
    // Text, unlike the two numeric ids in this record, so it must not go through BindLong.
    CVTDBFieldExchange::BindText(fields, "[HerdID]", &m_HerdID);
    CVTDBFieldExchange::BindText(fields, "[AbbreviatedHerdName]", &m_AbbreviatedHerdName);
    CVTDBFieldExchange::BindText(fields, "[ReportingSystemSubscriptionNumber]", &m_ReportingSystemSubscriptionNumber);
}
