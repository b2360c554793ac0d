#pragma once
// The rows of the Breed table: one breed of cows (species 1) or goats (species 2).

#include "database/VTRecordSet.h"

class CBreedRS : public CVTRecordSet {
public:
    explicit CBreedRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_BreedID = 0;
    std::string m_BreedName;
    int m_IconIndex = 0; // picture of the breed in the program's image list
    int m_SpeciesID = 0; // 1 cows, 2 goats

protected:
    std::string GetDefaultSQL() const override { return "[Breed]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
