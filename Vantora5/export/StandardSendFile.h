#pragma once
// The standard send file (".ssf"): the herd's changes of a date range for another herd-recording
// system. One header record that identifies the herd, then per animal its event records (calvings,
// dry-offs, sales, heats, breedings, abortions, pregnancy checks, deaths) and a record for an animal
// that entered the herd. Windows-1252, CR LF, dates MMDDYY.
//
// The file is written under a temporary name and renamed when complete: a stopped or failed run
// leaves the previous file as it was, or none.
#include "platform/core/DateTime.h"

#include <functional>
#include <string>

class CAnimal;
namespace platform {
class ExportFile;
}
class CVTEvent;
class CVantoraDoc;

class CStandardSendFile {
public:
    // Records written per kind.
    struct Counts {
        int newAnimals = 0, calvings = 0, abortions = 0, dryOffs = 0, breedings = 0, pregnancies = 0,
            heats = 0, opens = 0, sold = 0, died = 0;
    };
    enum class Result { Done, Stopped, Failed };

    CStandardSendFile(CVantoraDoc* document, const platform::DateTime& from, const platform::DateTime& to)
        : m_pDoc(document), m_dtFrom(from), m_dtTo(to) {}

    // Called between animals (it may run the window's events); false stops the run.
    std::function<bool()> m_keepGoing = [] { return true; };
    // The phase of the run, for the owner to show.
    std::function<void(const std::string&)> m_status = [](const std::string&) {};

    // Writes the file. Failed: `error` holds the message (the file could not be created or written,
    // or the herd file could not be read).
    Result Write(const std::string& path, std::string& error);
    const Counts& GetCounts() const { return m_counts; }
    // "Data exported to <path>", with the count of each kind written in English.
    std::string Summary(const std::string& path, bool english) const;

    // One record per line, as the file carries it (without the line end); exposed for the tests.
    std::string HeaderRecord();

private:
    bool InRange(const platform::DateTime& date) const;
    bool Chosen(CAnimal& animal);
    void WriteAnimal(platform::ExportFile& out, CAnimal& animal);
    std::string NewAnimalRecord(CAnimal& animal);
    std::string Sire(CAnimal& animal, const CVTEvent& event);

    CVantoraDoc* m_pDoc;
    platform::DateTime m_dtFrom;
    platform::DateTime m_dtTo;
    platform::DateTime m_today;
    Counts m_counts;
};
