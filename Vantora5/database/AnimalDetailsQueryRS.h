/*
 * Reads an animal's details together with its breed in one row. The members mirror columns of the
 * animal record, while the breed's name and icon index are added, so a reader needs no second
 * lookup in the Breed table. DoFieldExchange ties them to the view named by GetDefaultSQL.
 */
#pragma once
// The rows of the AnimalDetailsQuery view of the herd file.
// A view is read, never written.

#include "database/VTRecordSet.h"

class CAnimalDetailsQueryRS : public CVTRecordSet {
public:
    explicit CAnimalDetailsQueryRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_AnimalID = 0;
    std::string m_BarnName;
    std::string m_RegisteredName;
    std::string m_Tag;
    std::string m_RegistrationNumber;
    std::string m_OtherID;
    std::string m_Notes;
    platform::DateTime m_Birthday;
    int m_BreedID = 0;
    int m_SireID = 0;
    int m_DamID = 0;
    platform::DateTime m_DateAcquired;
    int m_HowAcquired = 0;
    std::string m_AcquiredNotes;
    std::string m_Sex;
    int m_BirthWeight = 0;
    std::string m_LeftTatoo;
    std::string m_RightTatoo;
    std::string m_Color;
    std::string m_Markings;
    platform::DateTime m_WeaningDate;
    platform::DateTime m_NeuteringDate;
    platform::DateTime m_ExitDate;
    int m_ExitReason = 0;
    std::string m_ExitNotes;
    // This name and the icon index below belong to the breed, not to the animal's own record.
    std::string m_BreedName;
    int m_IconIndex = 0;
    int m_PreviousLactations = 0;
    int m_StatusMask = 0;
    int m_ComputerNumber = 0;
    std::string m_OtherDamID;
    std::string m_OtherSireID;
    // An int rather than a bool, since it has three states.
    int m_DoNotBreed = 0; // 0, 1, or kNullBool
    std::string m_PictureFileName;
    int m_BillingProfileID = 0;
    int m_CustomerID = 0;
    int m_PurposeCode = 0;
    int m_BirthHeight = 0;
    std::string m_USAIN;

protected:
    std::string GetDefaultSQL() const override { return "[AnimalDetailsQuery]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
