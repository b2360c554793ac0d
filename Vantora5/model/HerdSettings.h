#pragma once
// The herd's settings: the Settings row of the herd's species, with the values the program uses
// when the row leaves one unset.
#include <string>

struct CHerdSettings {
    int SettingID = 0;
    int SpeciesID = 1;
    std::string AdultFemaleTitle = "Cow", AdultFemaleTitlePlural = "Cows";
    std::string YearlingFemaleTitle = "Heifer", YearlingFemaleTitlePlural = "Heifers";
    std::string YoungAnimalTitle = "Calf", YoungAnimalTitlePlural = "Calves";
    std::string AdultMaleTitle = "Bull", AdultMaleTitlePlural = "Bulls";
    std::string NeuteredMaleTitle = "Steer", NeuteredMaleTitlePlural = "Steers";
    int MaxAgeOfYoungMale = 6;
    int MaxAgeOfYoungFemale = 6;
    int NormalLactationDuration = 305;
    int GestationDuration = 280;
    double MilkPrice = 0;
    int AvgPeakLactationDIMForFirstLactation = 40;
    int AvgPeakLactationDIMForLaterLactations = 40;
    int AvgProductionDecreaseAfterPeakPerMonthForFirstLactation = 7;
    int AvgProductionDecreaseAfterPeakPerMonthForLaterLactations = 7;
    int PreferredDryTime = 60;
    int NumMilkingsPerDay = 2;
    bool UseAnimalNumbers = false;
    bool UseMetricMeasurements = false;
    int VoluntaryWaitingPeriod = 45;
};
