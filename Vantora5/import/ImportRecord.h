#pragma once
// One record of an import file as a reader delivers it to the import engine: every value the
// outside formats can carry, each with a flag that says whether the file gave it. A value counts
// only when its flag is set; one the record says nothing of leaves the herd file as it is.
#include "platform/core/DateTime.h"

#include <optional>
#include <string>
#include <utility>

template <typename T> struct CImportValue {
    CImportValue() = default;
    // The value a cleared record holds, absent.
    explicit CImportValue(T cleared) : value(std::move(cleared)) {}

    T value{};
    bool present = false;

    void Set(T v) {
        value = std::move(v);
        present = true;
    }
};

struct CImportRecord {
    // Identity. A record names an animal when one of BarnName, ComputerNumber, RFID and ParlorNumber
    // is present.
    CImportValue<std::string> BarnName;
    CImportValue<int> ComputerNumber;
    CImportValue<std::string> SpareText1;
    CImportValue<std::string> RegistrationNumber;
    CImportValue<std::string> StringNumber; // string (pen) number: the tag text and the "String n" group
    CImportValue<platform::DateTime> Birthday;
    CImportValue<std::string> SireRegistrationNumber;
    CImportValue<std::string> SireNAABCode;
    CImportValue<std::string> DamBarnName;
    CImportValue<std::string> DamRegistrationNumber;
    CImportValue<platform::DateTime> DryDate;
    CImportValue<platform::DateTime> CullDate;
    CImportValue<int> CullReason;
    // Test day (or one milking).
    CImportValue<platform::DateTime> TestDate;
    CImportValue<double> MilkWeight;
    CImportValue<double> FatPercent;
    CImportValue<double> ProteinPercent;
    CImportValue<double> SpareNumber1;
    CImportValue<int> SCC;
    CImportValue<std::string> SpareText2;
    CImportValue<platform::DateTime> CalvingDate;
    CImportValue<int> TestLactation;
    CImportValue<double> SpareNumber2;
    CImportValue<double> SpareNumber3;
    CImportValue<double> SpareNumber4;
    CImportValue<double> SpareNumber5;
    CImportValue<double> SpareNumber6;
    CImportValue<std::string> BreedingSire; // the sire as the file names it; carried, not applied
    CImportValue<std::string> SpareText3;
    CImportValue<platform::DateTime> BreedingDate;
    CImportValue<int> SpareInt1;
    CImportValue<int> SpareInt2;
    CImportValue<platform::DateTime> OtherBreedingDate; // a further breeding, without sire
    CImportValue<std::string> SpareText4;
    CImportValue<std::string> VisibleID;
    CImportValue<int> BreedID{-1}; // a BreedID of the herd's breeds; -1 none
    CImportValue<int> DamComputerNumber;
    CImportValue<std::string> SireBarnName;
    CImportValue<platform::DateTime> ConfirmedPregnantDate;
    CImportValue<platform::DateTime> NegativePregnancyDate;
    CImportValue<platform::DateTime> AbortionDate;
    CImportValue<std::string> CullNotes;
    CImportValue<platform::DateTime> DateEnteredHerd;
    CImportValue<int> HowAcquired;
    CImportValue<std::string> BreedingSireID; // registration identification of the sire of BreedingDate
    CImportValue<bool> DoNotBreed;
    CImportValue<platform::DateTime> HeatDate;
    CImportValue<std::string> EventNotes; // notes of the record's heat and pregnancy events
    // 'F' or 'M'. Present only when the file states the sex; the value stays 'F' so that a new
    // animal the file says nothing about is female, while an existing male keeps his sex.
    CImportValue<char> Gender{'F'};
    // Lactation summary.
    CImportValue<int> LactationNumber;
    CImportValue<double> LactationMilk;
    CImportValue<double> LactationFat;
    CImportValue<double> LactationProtein;
    // Parlour data of one milking.
    CImportValue<int> MilkingNumber{-1}; // which milking of the day, from 1; -1 none
    CImportValue<platform::DateTime> SpareDate1;
    CImportValue<int> MilkingTime;
    CImportValue<double> PeakTemperature;
    CImportValue<std::string> RFID; // national identification number
    CImportValue<int> TemperatureFlag;
    CImportValue<int> PeakFlowRate;
    CImportValue<std::string> SCCIndication;
    CImportValue<int> Conductivity;
    CImportValue<std::string> MonitorTag;
    CImportValue<int> ParlorNumber;
    CImportValue<std::string> SpareText5;
    CImportValue<std::string> SpareText6;
    CImportValue<int> GroupNumber;

    // Set by a reader whose file names the unit of each record's weights (the transfer file): true
    // for kilograms. Unset, the import's metric option says.
    std::optional<bool> WeightsInKilograms;
    // Set by a reader that had to make up BarnName ("Unknown") because the file gave none: such a
    // name labels a new animal but must never be used to find an existing one.
    bool BarnNameIsPlaceholder = false;

    bool HasIdentity() const {
        return BarnName.present || ComputerNumber.present || RFID.present || ParlorNumber.present;
    }
};
