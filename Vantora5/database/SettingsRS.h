/*
 * Declares a recordset that exposes the settings columns as typed public members, on top of the
 * shared recordset base.
 */
#pragma once
// The rows of the Settings table of the herd file.

#include "database/VTRecordSet.h"

class CSettingsRS : public CVTRecordSet {
public:
    explicit CSettingsRS(CVTDatabase* database) : CVTRecordSet(database) {}

    // The initial values only give a new object a defined state before a row is loaded; a 0 seen
    // then is not a stored setting.
    int m_SettingID = 0;
    std::string m_AdultFemaleTitle;
    std::string m_AdultFemaleTitlePlural;
    std::string m_YearlingFemaleTitle;
    std::string m_YearlingFemaleTitlePlural;
    std::string m_YoungAnimalTitle;
    std::string m_YoungAnimalTitlePlural;
    std::string m_AdultMaleTitle;
    std::string m_AdultMaleTitlePlural;
    std::string m_NeuteredMaleTitle;
    std::string m_NeuteredMaleTitlePlural;
    int m_MaxAgeOfYoungMale = 0;
    int m_MaxAgeOfYoungFemale = 0;
    int m_NormalLactationDuration = 0;
    int m_GestationDuration = 0;
    int m_SpeciesID = 0;
    double m_MilkPrice = 0.0;
    int m_AvgPeakLactationDIMForFirstLactation = 0;
    int m_AvgPeakLactationDIMForLaterLactations = 0;
    int m_AvgProductionDecreaseAfterPeakPerMonthForFirstLactation = 0;
    int m_AvgProductionDecreaseAfterPeakPerMonthForLaterLactations = 0;
    int m_PreferredDryTime = 0;
    int m_NumMilkingsPerDay = 0;
    // Compare this with a definite value: a plain truth test cannot tell the null state from one
    // of the other two.
    int m_UseAnimalNumbers = 0; // 0, 1, or kNullBool
    int m_UseMetricMeasurements = 0; // 0, 1, or kNullBool
    int m_VoluntaryWaitingPeriod = 0;

protected:
    // A bare table name, not a SELECT statement; the brackets quote it as an SQL identifier.
    std::string GetDefaultSQL() const override { return "[Settings]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
