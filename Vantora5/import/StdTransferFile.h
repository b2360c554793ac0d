#pragma once
// The standard transfer file of dairy herd improvement records ("*.stf", "*.nst"): one animal line
// (B) per animal, lactation lines (C) with breedings, reproduction status and calves, and test lines
// (D). An A line chooses the layout: "A1" six-digit dates and narrow fields, anything else (and a
// file without A line) eight-digit dates and wider fields. 8-bit text, lines ended by LF or CR LF.
//
// The file is read three times: the first two passes deliver the animals, so that every dam and
// sire is known when the engine meets it again; the third delivers lactations, their events and
// calves, and the tests. One C or D line can give several records.
#include "import/ImportFile.h"

#include <string>
#include <vector>

class CStdTransferFile : public CImportFile {
public:
    CStdTransferFile();

    bool ReadNextRecord() override;
    // The base's percentage of the current pass, a third of it per pass.
    int GetPercentDone() override;

    struct PendingEvent {
        platform::DateTime date;
        int eventTypeID = 0;
        std::string sire;
    };
    struct PendingCalf {
        platform::DateTime birthDate;
        char sex = 'F';
        std::string registrationNumber, visibleID, barnName;
        int computerNumber = -1;
        std::string sireRegistrationNumber, sireNAABCode, damBarnName;
        int breedID = -1;
    };
    struct PendingTest {
        int computerNumber = 0;
        platform::DateTime date;
        CImportValue<double> milk, fat, protein;
        CImportValue<int> scc;
    };

protected:
    // A line of animal, lactation or test data is a record when it names its animal and its dates
    // read; other letters than A to D begin no line of the format.
    bool HoldsRecordAtStart(const std::vector<std::string>& lines) const override;

private:
    void ReadAnimalLine(const std::string& line);
    void ReadLactationLine(const std::string& line);
    void ReadTestLine(const std::string& line);
    void DeliverEvent(const PendingEvent& e);
    void DeliverCalf(const PendingCalf& c);
    void DeliverTest(const PendingTest& t);
    // The barn name the B lines gave this computer number; empty when none did.
    std::string FindDamBarnName(int computerNumber) const;

    int m_pass = 0;     // 0 to 2
    int m_version = -1; // layout of the last A line; -1 before any
    int m_nameCounter = 0;
    struct KnownAnimal {
        int computerNumber;
        std::string barnName;
    };
    std::vector<KnownAnimal> m_animals;
    std::vector<PendingEvent> m_events;
    size_t m_nextEvent = 0;
    std::vector<PendingCalf> m_calves;
    size_t m_nextCalf = 0;
    std::vector<PendingTest> m_tests;
    size_t m_nextTest = 0;
};
