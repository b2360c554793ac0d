/*
 * Ties a shorter set of animal columns to members than the details view does: identity, breed,
 * sex, status and key dates, without notes, parents or billing. Code that needs those has to read
 * a fuller record set.
 */
#include "database/AnimalSummaryQueryRS.h"

void CAnimalSummaryQueryRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[AnimalID]", &m_AnimalID);
    CVTDBFieldExchange::BindText(fields, "[BarnName]", &m_BarnName);
    CVTDBFieldExchange::BindText(fields, "[Tag]", &m_Tag);
    CVTDBFieldExchange::BindDate(fields, "[Birthday]", &m_Birthday);
    CVTDBFieldExchange::BindLong(fields, "[BreedID]", &m_BreedID);
    CVTDBFieldExchange::BindText(fields, "[Sex]", &m_Sex);
    CVTDBFieldExchange::BindLong(fields, "[StatusMask]", &m_StatusMask);
    CVTDBFieldExchange::BindDate(fields, "[NeuteringDate]", &m_NeuteringDate);
    CVTDBFieldExchange::BindDate(fields, "[ExitDate]", &m_ExitDate);
    CVTDBFieldExchange::BindLong(fields, "[PreviousLactations]", &m_PreviousLactations);
    CVTDBFieldExchange::BindLong(fields, "[ComputerNumber]", &m_ComputerNumber);
    // Goes through BindBool although the member is an int, because the value may also be
    // kNullBool.
    CVTDBFieldExchange::BindBool(fields, "[DoNotBreed]", &m_DoNotBreed);
    CVTDBFieldExchange::BindText(fields, "[RegistrationNumber]", &m_RegistrationNumber);
    CVTDBFieldExchange::BindDate(fields, "[DateAcquired]", &m_DateAcquired);
    CVTDBFieldExchange::BindText(fields, "[USAIN]", &m_USAIN);
}
