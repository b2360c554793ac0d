/*
 * Ties a breed's columns to members; the icon index and species are plain numbers stored with the
 * name.
 */
#include "database/BreedRS.h"

void CBreedRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[BreedID]", &m_BreedID);
    CVTDBFieldExchange::BindText(fields, "[BreedName]", &m_BreedName);
    CVTDBFieldExchange::BindLong(fields, "[IconIndex]", &m_IconIndex);
    CVTDBFieldExchange::BindLong(fields, "[SpeciesID]", &m_SpeciesID);
}
