/*
 * Ties the columns of a settings row to the members of the recordset, one bind call for each pair.
 * The caller hands in the field list, and the override adds a bracketed column name and a member's
 * address to it, with the value type chosen by the bind function. No value is computed or checked
 * here, so ranges are a matter for the code that uses the members.
 */
#include "database/SettingsRS.h"

// The column names are plain strings, so the compiler cannot notice one that differs from the
// table. A new column needs a member in the class and a bind call here that suits its type: int
// for BindLong, std::string for BindText, double for BindDouble.
void CSettingsRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[SettingID]", &m_SettingID);
    CVTDBFieldExchange::BindText(fields, "[AdultFemaleTitle]", &m_AdultFemaleTitle);
    CVTDBFieldExchange::BindText(fields, "[AdultFemaleTitlePlural]", &m_AdultFemaleTitlePlural);
    CVTDBFieldExchange::BindText(fields, "[YearlingFemaleTitle]", &m_YearlingFemaleTitle);
    CVTDBFieldExchange::BindText(fields, "[YearlingFemaleTitlePlural]", &m_YearlingFemaleTitlePlural);
    CVTDBFieldExchange::BindText(fields, "[YoungAnimalTitle]", &m_YoungAnimalTitle);
    CVTDBFieldExchange::BindText(fields, "[YoungAnimalTitlePlural]", &m_YoungAnimalTitlePlural);
    CVTDBFieldExchange::BindText(fields, "[AdultMaleTitle]", &m_AdultMaleTitle);
    CVTDBFieldExchange::BindText(fields, "[AdultMaleTitlePlural]", &m_AdultMaleTitlePlural);
    CVTDBFieldExchange::BindText(fields, "[NeuteredMaleTitle]", &m_NeuteredMaleTitle);
    CVTDBFieldExchange::BindText(fields, "[NeuteredMaleTitlePlural]", &m_NeuteredMaleTitlePlural);
    CVTDBFieldExchange::BindLong(fields, "[MaxAgeOfYoungMale]", &m_MaxAgeOfYoungMale);
    CVTDBFieldExchange::BindLong(fields, "[MaxAgeOfYoungFemale]", &m_MaxAgeOfYoungFemale);
    CVTDBFieldExchange::BindLong(fields, "[NormalLactationDuration]", &m_NormalLactationDuration);
    CVTDBFieldExchange::BindLong(fields, "[GestationDuration]", &m_GestationDuration);
    CVTDBFieldExchange::BindLong(fields, "[SpeciesID]", &m_SpeciesID);
    CVTDBFieldExchange::BindDouble(fields, "[MilkPrice]", &m_MilkPrice);
    CVTDBFieldExchange::BindLong(fields, "[AvgPeakLactationDIMForFirstLactation]", &m_AvgPeakLactationDIMForFirstLactation);
    CVTDBFieldExchange::BindLong(fields, "[AvgPeakLactationDIMForLaterLactations]", &m_AvgPeakLactationDIMForLaterLactations);
    CVTDBFieldExchange::BindLong(fields, "[AvgProductionDecreaseAfterPeakPerMonthForFirstLactation]", &m_AvgProductionDecreaseAfterPeakPerMonthForFirstLactation);
    CVTDBFieldExchange::BindLong(fields, "[AvgProductionDecreaseAfterPeakPerMonthForLaterLactations]", &m_AvgProductionDecreaseAfterPeakPerMonthForLaterLactations);
    CVTDBFieldExchange::BindLong(fields, "[PreferredDryTime]", &m_PreferredDryTime);
    CVTDBFieldExchange::BindLong(fields, "[NumMilkingsPerDay]", &m_NumMilkingsPerDay);
    // BindBool takes the address of an int, not of a bool, because the member must be able to hold
    // kNullBool beside 0 and 1.
    CVTDBFieldExchange::BindBool(fields, "[UseAnimalNumbers]", &m_UseAnimalNumbers);
    CVTDBFieldExchange::BindBool(fields, "[UseMetricMeasurements]", &m_UseMetricMeasurements);
    CVTDBFieldExchange::BindLong(fields, "[VoluntaryWaitingPeriod]", &m_VoluntaryWaitingPeriod);
}
