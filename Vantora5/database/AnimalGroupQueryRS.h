#pragma once
// The rows of the AnimalGroupQuery view of the herd file.
// A view is read, never written.

#include "database/VTRecordSet.h"

class CAnimalGroupQueryRS : public CVTRecordSet {
public:
    explicit CAnimalGroupQueryRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_AnimalID = 0;
    std::string m_BarnName;
    int m_GroupID = 0;
    std::string m_GroupName;

protected:
    std::string GetDefaultSQL() const override { return "[AnimalGroupQuery]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
