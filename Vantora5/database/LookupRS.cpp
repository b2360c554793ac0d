/*
 * Pairs each Lookup column with its member by name and address. The four language columns are
 * separate texts of the same row, beside its ID and flags.
 */
#include "database/LookupRS.h"

void CLookupRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[LookupID]", &m_LookupID);
    CVTDBFieldExchange::BindText(fields, "[LookupText]", &m_LookupText);
    CVTDBFieldExchange::BindText(fields, "[English]", &m_English);
    CVTDBFieldExchange::BindText(fields, "[Spanish]", &m_Spanish);
    CVTDBFieldExchange::BindText(fields, "[Turkish]", &m_Turkish);
    CVTDBFieldExchange::BindText(fields, "[Portuguese]", &m_Portuguese);
    CVTDBFieldExchange::BindLong(fields, "[Flags]", &m_Flags);
}
