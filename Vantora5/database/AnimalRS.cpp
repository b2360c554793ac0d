/*
 * Maps the animal's own record to members and sets the starting value of a new row.
 * DoFieldExchange pairs each column with one member through the Bind call for its type, so a
 * column added to the record needs both a member and a line here. AddNew extends the base class's
 * step for new rows.
 */
#include "database/AnimalRS.h"

void CAnimalRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[AnimalID]", &m_AnimalID);
    CVTDBFieldExchange::BindText(fields, "[BarnName]", &m_BarnName);
    CVTDBFieldExchange::BindText(fields, "[RegisteredName]", &m_RegisteredName);
    CVTDBFieldExchange::BindText(fields, "[Tag]", &m_Tag);
    CVTDBFieldExchange::BindText(fields, "[RegistrationNumber]", &m_RegistrationNumber);
    CVTDBFieldExchange::BindText(fields, "[OtherID]", &m_OtherID);
    CVTDBFieldExchange::BindText(fields, "[Notes]", &m_Notes);
    CVTDBFieldExchange::BindDate(fields, "[Birthday]", &m_Birthday);
    CVTDBFieldExchange::BindLong(fields, "[BreedID]", &m_BreedID);
    // The parents are held twice over: as numeric ids here and as text in OtherSireID and
    // OtherDamID below.
    CVTDBFieldExchange::BindLong(fields, "[SireID]", &m_SireID);
    CVTDBFieldExchange::BindLong(fields, "[DamID]", &m_DamID);
    CVTDBFieldExchange::BindDate(fields, "[DateAcquired]", &m_DateAcquired);
    CVTDBFieldExchange::BindLong(fields, "[HowAcquired]", &m_HowAcquired);
    CVTDBFieldExchange::BindText(fields, "[AcquiredNotes]", &m_AcquiredNotes);
    CVTDBFieldExchange::BindText(fields, "[Sex]", &m_Sex);
    CVTDBFieldExchange::BindLong(fields, "[BirthWeight]", &m_BirthWeight);
    CVTDBFieldExchange::BindText(fields, "[LeftTatoo]", &m_LeftTatoo);
    CVTDBFieldExchange::BindText(fields, "[RightTatoo]", &m_RightTatoo);
    CVTDBFieldExchange::BindText(fields, "[Color]", &m_Color);
    CVTDBFieldExchange::BindText(fields, "[Markings]", &m_Markings);
    CVTDBFieldExchange::BindDate(fields, "[WeaningDate]", &m_WeaningDate);
    CVTDBFieldExchange::BindDate(fields, "[NeuteringDate]", &m_NeuteringDate);
    CVTDBFieldExchange::BindDate(fields, "[ExitDate]", &m_ExitDate);
    CVTDBFieldExchange::BindLong(fields, "[ExitReason]", &m_ExitReason);
    CVTDBFieldExchange::BindText(fields, "[ExitNotes]", &m_ExitNotes);
    CVTDBFieldExchange::BindLong(fields, "[PreviousLactations]", &m_PreviousLactations);
    CVTDBFieldExchange::BindLong(fields, "[StatusMask]", &m_StatusMask);
    CVTDBFieldExchange::BindLong(fields, "[ComputerNumber]", &m_ComputerNumber);
    CVTDBFieldExchange::BindText(fields, "[OtherDamID]", &m_OtherDamID);
    CVTDBFieldExchange::BindText(fields, "[OtherSireID]", &m_OtherSireID);
    // Bound as a yes/no column, unlike the numeric codes around it.
    CVTDBFieldExchange::BindBool(fields, "[DoNotBreed]", &m_DoNotBreed);
    CVTDBFieldExchange::BindText(fields, "[PictureFileName]", &m_PictureFileName);
    CVTDBFieldExchange::BindLong(fields, "[BillingProfileID]", &m_BillingProfileID);
    CVTDBFieldExchange::BindLong(fields, "[CustomerID]", &m_CustomerID);
    CVTDBFieldExchange::BindLong(fields, "[PurposeCode]", &m_PurposeCode);
    CVTDBFieldExchange::BindLong(fields, "[BirthHeight]", &m_BirthHeight);
    CVTDBFieldExchange::BindText(fields, "[USAIN]", &m_USAIN);
    // The rows of AnimalDetailsQuery and AnimalSummaryQuery have no members for this column or the
    // next, so code that needs them cannot get them from those record sets.
    CVTDBFieldExchange::BindText(fields, "[MonitorTag]", &m_MonitorTag);
    CVTDBFieldExchange::BindLong(fields, "[ParlorNumber]", &m_ParlorNumber);
}

// Begins a new row with DoNotBreed already at 0, so the flag is a definite no unless the caller
// changes it before saving.
void CAnimalRS::AddNew() {
    CVTRecordSet::AddNew();
    // Set after the base call, so the 0 holds whatever that call leaves in the member.
    m_DoNotBreed = 0;
}
