#pragma once
// The rows of the AnimalSummaryQuery view of the herd file.
// A view is read, never written.

#include "database/VTRecordSet.h"

class CAnimalSummaryQueryRS : public CVTRecordSet {
public:
    explicit CAnimalSummaryQueryRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_AnimalID = 0;
    std::string m_BarnName;
    std::string m_Tag;
    platform::DateTime m_Birthday;
    int m_BreedID = 0;
    std::string m_Sex;
    int m_StatusMask = 0;
    platform::DateTime m_NeuteringDate;
    platform::DateTime m_ExitDate;
    int m_PreviousLactations = 0;
    int m_ComputerNumber = 0;
    int m_DoNotBreed = 0; // 0, 1, or kNullBool
    std::string m_RegistrationNumber;
    platform::DateTime m_DateAcquired;
    std::string m_USAIN;

protected:
    std::string GetDefaultSQL() const override { return "[AnimalSummaryQuery]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
