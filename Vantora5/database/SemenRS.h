/*
 * Declares a record set that reads the Semen table by default and carries one row in typed
 * members. Identifiers from outside, such as registration and stud numbers, are texts, while
 * breed, dam and sire are also referred to by whole-number IDs that start at 0.
 */
#pragma once
// The rows of the Semen table of the herd file.

#include "database/VTRecordSet.h"

class CSemenRS : public CVTRecordSet {
public:
    explicit CSemenRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_SemenID = 0;
    std::string m_BarnName;
    std::string m_RegisteredName;
    std::string m_RegistrationNumber;
    std::string m_OtherID;
    std::string m_Notes;
    int m_BreedID = 0;
    std::string m_StudNumber;
    int m_StrawsAvailable = 0;
    double m_CostPerStraw = 0.0;
    platform::DateTime m_InventoryDate;
    std::string m_NAABCode;
    int m_DamID = 0;
    std::string m_OtherDamID;
    std::string m_OtherSireID;
    int m_SireID = 0;
    int m_Inactive = 0; // 0, 1, or kNullBool

protected:
    std::string GetDefaultSQL() const override { return "[Semen]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
