#pragma once
// The herd's test dates (table Test) and what hangs off them: one test-day row per animal (table
// Lactation) and, for a test date that records individual milkings, one row per animal and milking
// (table Parlor). Every change here is one transaction; failures are thrown as CVTDBException.
#include "platform/core/DateTime.h"

#include <functional>
#include <string>
#include <vector>

class CAnimal;
class CHerdDocument;
class CVTDatabase;

// Test type of a test date made by combining others.
inline constexpr int kCombinedTestType = 100;

struct TestDateInfo {
    int TestID = -1;
    platform::DateTime TestDate;
    std::string Notes;
    bool UseIndividualMilkings = false;
};

// Every test date, newest first.
std::vector<TestDateInfo> ReadTestDates(CVTDatabase& db);
// The test date with this identifier; false when there is none.
bool ReadTestDate(CVTDatabase& db, int testID, TestDateInfo& info);
// Whether a test date of that day exists other than those listed.
bool TestDateExists(CVTDatabase& db, const platform::DateTime& date, const std::vector<int>& except = {});
// Adds a test date and returns its identifier: 1 in a herd without test dates, else the largest
// plus one, read in the same transaction. A test type below 0 is stored as none.
int AddTestDate(CVTDatabase& db, const platform::DateTime& date, const std::string& notes,
                bool individualMilkings, int testType = -1);
// The test date of that day, added when there is none.
int FindOrAddTestDate(CVTDatabase& db, const platform::DateTime& date, int testType, const std::string& notes,
                      bool individualMilkings = false);
// Removes a test date with all its test-day and milking rows.
void DeleteTestDate(CVTDatabase& db, int testID);
// Drops every animal's values that rest on her test days, after test dates went or changed.
void DropTestDayValues(CHerdDocument& document);

// Combines several test dates into one: each animal's values are averaged into one row on the
// chosen date (or, for an animal already dry then, on the day before her dry-off, under a test date
// of that day). The reading phase changes nothing; the writing phase is one transaction.
class CTestDateCombiner {
public:
    explicit CTestDateCombiner(CHerdDocument* document) : m_document(document) {}

    // One animal's combined values. Weights in pounds; 0 where no row had a value.
    struct Record {
        CAnimal* Animal = nullptr;
        platform::DateTime Date;
        std::string Notes;
        double Milk = 0, Fat = 0, Protein = 0, MUN = 0;
        int SCC = 0;
        int Lactation = 0;
        // Averaged per milking number; empty when the animal's milkings are not carried over.
        struct Milking {
            int Number = 0;
            double Milk = 0, Fat = 0, Protein = 0, MUN = 0, PeakTemperature = 0;
            int SCC = 0, MilkingTime = 0, PeakFlowRate = 0, Conductivity = 0;
            int TemperatureFlag = -1;
            std::string SCCIndication;
        };
        std::vector<Milking> Milkings;
    };

    // Reads and averages; testIDs from the earliest date to the latest. `progress` hears each
    // animal's barn name. dryNotes are the notes of a test date made for dry animals.
    void Collect(const std::vector<int>& testIDs, const platform::DateTime& date, const std::string& notes,
                 const std::string& dryNotes, const std::function<void(const std::string&)>& progress = {});
    // Deletes the combined test dates and writes the kept records, all or nothing. `step` names
    // what was being done when it throws: 0 beginning, 1 removing the old data, 2 writing.
    void Write(int& step);

    const std::vector<Record>& GetRecords() const { return m_records; }

private:
    CHerdDocument* m_document;
    std::vector<int> m_testIDs;
    bool m_allIndividual = false;
    std::vector<Record> m_records;
};
