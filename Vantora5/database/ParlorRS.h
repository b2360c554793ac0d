/*
 * Declares a record set that reads the Parlor table by default and carries one row in typed
 * members. The test's date, notes and type are not among them; CParlorQueryRS binds those as well.
 */
#pragma once
// The rows of the Parlor table of the herd file.

#include "database/VTRecordSet.h"

class CParlorRS : public CVTRecordSet {
public:
    explicit CParlorRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_AnimalID = 0;
    int m_TestID = 0;
    int m_Milking = 0;
    double m_MilkQuantity = 0.0;
    double m_FatQuantity = 0.0;
    double m_ProteinQuantity = 0.0;
    int m_SCC = 0;
    double m_MUN = 0.0;
    int m_MilkingTime = 0;
    double m_PeakTemperature = 0.0;
    int m_TemperatureFlag = 0;
    int m_PeakFlowRate = 0;
    std::string m_SCCIndication;
    int m_Conductivity = 0;

protected:
    std::string GetDefaultSQL() const override { return "[Parlor]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
