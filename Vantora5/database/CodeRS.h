#pragma once
// The rows of the Code table of the herd file.

#include "database/VTRecordSet.h"

class CCodeRS : public CVTRecordSet {
public:
    explicit CCodeRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_CodeID = 0;
    int m_CategoryID = 0;
    std::string m_Name;
    std::string m_Description;
    int m_CanDelete = 0; // 0, 1, or kNullBool

protected:
    std::string GetDefaultSQL() const override { return "[Code]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
