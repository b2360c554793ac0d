#pragma once
// The values an import record holds, as one line of "Name=value" for every present value in the
// record's order, so that a test compares a whole delivered record at once (a value that should be
// absent but is not shows up too).
#include "import/ImportRecord.h"
#include "platform/core/Text.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>

// clang-format off
#define VT_IMPORT_RECORD_VALUES(X) \
    X(BarnName) X(ComputerNumber) X(SpareText1) X(RegistrationNumber) X(StringNumber) X(Birthday) \
    X(SireRegistrationNumber) X(SireNAABCode) X(DamBarnName) X(DamRegistrationNumber) X(DryDate) \
    X(CullDate) X(CullReason) X(TestDate) X(MilkWeight) X(FatPercent) X(ProteinPercent) X(SpareNumber1) \
    X(SCC) X(SpareText2) X(CalvingDate) X(TestLactation) X(SpareNumber2) X(SpareNumber3) X(SpareNumber4) \
    X(SpareNumber5) X(SpareNumber6) X(BreedingSire) X(SpareText3) X(BreedingDate) X(SpareInt1) \
    X(SpareInt2) X(OtherBreedingDate) X(SpareText4) X(VisibleID) X(BreedID) X(DamComputerNumber) \
    X(SireBarnName) X(ConfirmedPregnantDate) X(NegativePregnancyDate) X(AbortionDate) X(CullNotes) \
    X(DateEnteredHerd) X(HowAcquired) X(BreedingSireID) X(DoNotBreed) X(HeatDate) X(EventNotes) X(Gender) \
    X(LactationNumber) X(LactationMilk) X(LactationFat) X(LactationProtein) X(MilkingNumber) \
    X(SpareDate1) X(MilkingTime) X(PeakTemperature) X(RFID) X(TemperatureFlag) X(PeakFlowRate) \
    X(SCCIndication) X(Conductivity) X(MonitorTag) X(ParlorNumber) X(SpareText5) X(SpareText6) \
    X(GroupNumber)
// clang-format on

namespace vttest {

inline std::string ValueText(const std::string& v) {
    return v;
}
inline std::string ValueText(int v) {
    return std::to_string(v);
}
inline std::string ValueText(bool v) {
    return v ? "1" : "0";
}
inline std::string ValueText(char v) {
    return std::string(1, v);
}
inline std::string ValueText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
inline std::string ValueText(const platform::DateTime& v) {
    if (!v.IsValid())
        return v.IsNull() ? "null" : "invalid";
    return v.ToIsoString().substr(0, 10);
}

inline std::string RecordText(const CImportRecord& r) {
    std::string out;
#define VT_RECORD_VALUE_TEXT(name)                                                                           \
    if (r.name.present)                                                                                      \
        out += (out.empty() ? "" : " ") + std::string(#name "=") + ValueText(r.name.value);
    VT_IMPORT_RECORD_VALUES(VT_RECORD_VALUE_TEXT)
#undef VT_RECORD_VALUE_TEXT
    if (r.BarnNameIsPlaceholder)
        out += " (placeholder)";
    if (r.WeightsInKilograms.value_or(false))
        out += " (kilograms)";
    return out;
}

// What no record may ever hold, however broken its file: a date that is not a day of the
// calendar, a breed of -1, a sex other than F and M, a text with control characters or invalid
// UTF-8, a number that is negative or not finite. Empty when the record is sound.
inline std::string RecordFault(const CImportRecord& r) {
    std::string fault;
    auto check = [&](const char* name, const auto& v) {
        using T = std::decay_t<decltype(v.value)>;
        if (!v.present)
            return;
        if constexpr (std::is_same_v<T, platform::DateTime>) {
            if (!v.value.IsValid())
                fault += std::string(name) + " not a date; ";
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!platform::IsValidUtf8(v.value))
                fault += std::string(name) + " not UTF-8; ";
            for (char c : v.value)
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                    fault += std::string(name) + " control character; ";
        } else if constexpr (std::is_same_v<T, double>) {
            if (!std::isfinite(v.value) || v.value < 0)
                fault += std::string(name) + " bad number; ";
        } else if constexpr (std::is_same_v<T, int>) {
            if (v.value < 0)
                fault += std::string(name) + " negative; ";
        }
    };
#define VT_RECORD_VALUE_CHECK(name) check(#name, r.name);
    VT_IMPORT_RECORD_VALUES(VT_RECORD_VALUE_CHECK)
#undef VT_RECORD_VALUE_CHECK
    if (r.Gender.present && r.Gender.value != 'F' && r.Gender.value != 'M')
        fault += "Gender; ";
    return fault;
}

} // namespace vttest
