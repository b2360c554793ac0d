#pragma once
// Fills a newly created herd file with a demonstration herd, so that a first-time user sees lists,
// reports and charts with data in them: one hundred adult animals with their breedings, calvings
// and monthly test-day records, one hundred young animals raised for two customers with breedings
// and weighings, three semen records, two customers and two billing profiles. Everything is random
// within fixed ranges and dated relative to the day it runs, and all of it is written in one
// transaction: a failure leaves no sample row behind.
#include "platform/core/DateTime.h"

#include <array>
#include <optional>
#include <random>
#include <string>

class CVTDatabase;
class CEventRS;

class CSampleHerdGenerator {
public:
    // The database is borrowed, open, and must not be in a transaction.
    explicit CSampleHerdGenerator(CVTDatabase* database);

    // Writes the sample herd; false with the reason (already translated) in GetErrorText, and
    // nothing written.
    bool Generate();
    const std::string& GetErrorText() const { return m_errorText; }

    // A fixed seed gives the same draws on every run; without one the clock seeds them.
    void SetSeed(unsigned seed) { m_seed = seed; }
    // The moment the herd is dated from; the clock's when not set.
    void SetNow(const platform::DateTime& now) { m_fixedNow = now; }

    static constexpr int kTestDateCount = 36;

private:
    bool DeleteSampleRows();
    bool AddTestDates();
    bool AddSemen();
    bool AddAdultAnimals();
    void MakeWeighDates();
    bool AddCustomers();
    bool AddBillingProfiles();
    bool AddYoungStock();

    int RandomInt(int low, int high);
    double RandomReal(double low, double high);
    platform::DateTime RandomDate(const platform::DateTime& from, const platform::DateTime& to);
    std::string RandomName(int minLength, int maxLength);
    std::string MakeBarnName(char sex);
    int FindGroupID(const std::string& name, int groupType);
    // The number of general events of one female.
    int GeneralEventCount();
    // The object's membership in the group; a group that is not there (-1) breaks the foreign key.
    void AddMembership(int objectID, int groupID);
    // The Animal row of the statement and its membership; false after storing the error text.
    bool AddAnimal(const std::string& insert, int animalID, int groupID);
    // The general treatments of one female, dated from her birthday to today; false after storing
    // the error text.
    bool AddGeneralEvents(CEventRS& events, int animalID, const platform::DateTime& birthday, int count,
                          std::optional<double> cost);
    // One Event row with the next identifier; returns that identifier.
    int AddEvent(CEventRS& events, int animalID, const platform::DateTime& date, int eventTypeID,
                 int parentEventID, std::optional<double> cost);

    CVTDatabase* m_database;
    int m_extraEventBase = 3;
    int m_groupSize = 100;
    std::string m_errorText;
    std::array<platform::DateTime, 120> m_testDates{};
    std::array<platform::DateTime, 120> m_weighDates{};
    int m_weighDateCount = 0;
    int m_nextEventID = 1;
    bool m_numberedBarnNames = true;
    int m_nextBarnNumber = 100;
    int m_femaleNameIndex = 0;
    int m_maleNameIndex = 0;
    int m_species = 1;

    std::optional<unsigned> m_seed;
    std::optional<platform::DateTime> m_fixedNow;
    std::mt19937 m_random;
    platform::DateTime m_now;
    platform::DateTime m_today;
};

// Makes a herd file of the species from the English template and fills it with the sample herd,
// as the new herd wizard does for sample data; the file appears only once it is complete. False
// with the reason in `error`.
bool CreateSampleHerdFile(const std::string& path, int species, std::optional<unsigned> seed,
                          std::string& error);
