#pragma once
// The test-day figures behind a list's additional columns: every test day (or every milking) of a
// date range, read from the herd file once per list generation and grouped by test date (and
// milking), one record per animal. Weights stay in pounds as stored; the list converts them for
// display. The derived figures (days in milk, corrected milks, percentages) are worked out on
// request. Nothing is ever written.
#include "platform/core/DateTime.h"

#include <memory>
#include <string>
#include <vector>

class CAnimal;
class CHerdDocument;

// One animal on one test date, or in one milking.
class CIndividualTestDayData {
public:
    explicit CIndividualTestDayData(CHerdDocument* document) : m_document(document) {}

    // The animal of the record; null when the herd holds none (asked again next time).
    CAnimal* GetAnimal();
    // Days in milk on the test date, the fresh date counting as 1; -1 when the animal or its fresh
    // date is unknown.
    int GetDIM();
    // Energy-corrected, 3.5 % fat-corrected and management level milk in pounds: 0 without fat or
    // protein (and, for the last, without days in milk).
    double GetECM() const;
    double GetFCM() const;
    double GetManagementLevelMilk();
    // For test-day records, whose milk weight is always positive.
    double GetFatPercent() const { return Fat * 100 / Milk; }
    double GetProteinPercent() const { return Protein * 100 / Milk; }
    double GetProteinFatRatio() const { return Fat > 0 ? Protein / Fat : 0.0; }

    // Test-day load: pounds; fat, protein and SCC 0 when the row has none.
    double Milk = 0, Fat = 0, Protein = 0;
    int SCC = 0;
    int AnimalID = -1;
    // Milking load.
    double MilkingMilk = 0;
    int MilkingTime = 0;
    double PeakTemperature = 0;
    std::string TemperatureFlag; // the translated "OK" or "Alarm"; empty when not recorded
    double PeakFlowRate = 0;
    std::string SCCIndication; // translated; empty when not recorded
    int Conductivity = 0;
    platform::DateTime TestDate{0.0};

private:
    int m_dim = -1;
    CAnimal* m_animal = nullptr;
    CHerdDocument* m_document;
};

// The records of one test date (and milking, for a per-milking load) in load order.
class CTestDayData {
public:
    // The first record of the animal; null when none.
    CIndividualTestDayData* FindAnimalData(int animalID) const;

    platform::DateTime TestDate{0.0};
    int Milking = 0; // 0 in a test-day group
    std::vector<std::unique_ptr<CIndividualTestDayData>> Records;
};

class CTestDayDataReport {
public:
    explicit CTestDayDataReport(CHerdDocument* document) : m_document(document) {}
    virtual ~CTestDayDataReport() = default;

    // Appends one group per test date of the range (test days of all milkings combined); false
    // after a database error, which is reported (the groups read until then stay).
    bool LoadTestData(const platform::DateTime& from, const platform::DateTime& to);
    // Appends one group per test date and milking of the range.
    bool LoadParlorData(const platform::DateTime& from, const platform::DateTime& to);

    int GetCount() const { return static_cast<int>(m_groups.size()); }
    CTestDayData* GetAt(int index) const { return m_groups[static_cast<size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<CTestDayData>> m_groups;
    CHerdDocument* m_document;
};
