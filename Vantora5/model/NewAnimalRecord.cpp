/*
 * Turns the answers given for a new animal into one Animal row. The search for the highest
 * identifier and the insert share one transaction guard, so Commit has to stay the last step.
 */
#include "model/NewAnimalRecord.h"

#include "database/AnimalRS.h"
#include "database/VTTransactionGuard.h"

int CNewAnimalRecord::Write(CVTDatabase& herd) const {
    CVTTransactionGuard guard(herd);
    CAnimalRS rs(&herd);
    rs.m_strSort = "AnimalID DESC";
    rs.Open();
    // Descending order puts the largest identifier first: with 41 there, the new animal gets 42.
    const int id = rs.IsEOF() ? 1 : rs.m_AnimalID + 1;
    rs.AddNew();
    rs.m_AnimalID = id;
    rs.m_BarnName = barnName;
    rs.m_Birthday = birthday;
    rs.m_BreedID = breedId;
    rs.m_PurposeCode = purposeCode;
    rs.m_USAIN = rfid;
    rs.m_Sex = female ? "F" : "M";
    rs.m_PreviousLactations = previousLactations;
    rs.m_DoNotBreed = 0;
    // An answer still at its default is not assigned, so its column keeps what AddNew left there.
    if (!tag.empty())
        rs.m_Tag = tag;
    if (computerNumber != -1)
        rs.m_ComputerNumber = computerNumber;
    if (dateAcquired.IsValid())
        rs.m_DateAcquired = dateAcquired;
    if (howAcquired != -1)
        rs.m_HowAcquired = howAcquired;
    if (customerID != -1)
        rs.m_CustomerID = customerID;
    if (billingProfileID != -1)
        rs.m_BillingProfileID = billingProfileID;
    rs.Update();
    rs.Close();
    guard.Commit();
    return id;
}
