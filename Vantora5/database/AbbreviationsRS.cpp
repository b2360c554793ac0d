/*
 * Ties the columns of a translation row to their members: the lookup key, one text for each of
 * four languages, and the numeric id and flags.
 */
#include "database/AbbreviationsRS.h"

void CAbbreviationsRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[AbbreviationID]", &m_AbbreviationID);
    CVTDBFieldExchange::BindText(fields, "[LookupKey]", &m_LookupKey);
    CVTDBFieldExchange::BindText(fields, "[English]", &m_English);
    CVTDBFieldExchange::BindText(fields, "[Spanish]", &m_Spanish);
    CVTDBFieldExchange::BindText(fields, "[Turkish]", &m_Turkish);
    CVTDBFieldExchange::BindLong(fields, "[Flags]", &m_Flags);
    CVTDBFieldExchange::BindText(fields, "[Portuguese]", &m_Portuguese);
}
