#pragma once
// The herd's changes over a date range for a milk-recording system: the fixed-width DII file that
// SPEAR and Dairyplan read, the Provo file that DHIA Provo reads, or the printed test-day report
// for the field technician (the same records as HTML tables). After the header come the sections
// asked for, each only when it has records: animals acquired, animals that left the herd, calvings,
// dry-offs, abortions (not in the Provo file), breedings and pregnancy results.
//
// The files are Windows-1252 with CR LF line ends, written under a temporary name and renamed when
// complete: a stopped or failed run leaves the previous file as it was, or none. A number too wide
// for its column is never written: the run fails and names every animal concerned.
#include "platform/core/DateTime.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CAnimal;
namespace platform {
class ExportFile;
}
class CVTWebPage;
class CVantoraDoc;

class CDIIExportFile {
public:
    enum Kind { kDIILayout = 0, kProvoLayout = 1, kPrintedReport = 2 };
    // The codes of the sections, as the export dialog's list carries them.
    enum Section {
        kNewCows = 0,
        kCalvings = 1,
        kDryOffs = 2,
        kAbortions = 3,
        kBreedings = 4,
        kPregnancies = 5,
        kLeftHerd = 6,
    };
    // Records written per section.
    struct Counts {
        int newCows = 0, calvings = 0, abortions = 0, dryOffs = 0, breedings = 0, pregnancies = 0, culls = 0;
    };
    enum class Result { Done, Stopped, Failed };

    // name: the receiving system, or the report's name (its title is "<name> Report").
    CDIIExportFile(CVantoraDoc* document, int kind, const std::string& name, const platform::DateTime& from,
                   const platform::DateTime& to);
    ~CDIIExportFile();

    // Whether animals (and calves) without a computer number get the next free one, stored at once.
    bool m_generateNumbers = false;
    // Called before each section (it may run the window's events); false stops the run.
    std::function<bool()> m_keepGoing = [] { return true; };
    // The section being written, for the owner to show.
    std::function<void(const std::string&)> m_status = [](const std::string&) {};

    // Kinds 0 and 1: writes the file with the sections given, in that order. Failed: `error` holds
    // the message, or is empty when the failure was shown already (the herd file could not be read).
    Result Write(const std::string& path, const std::vector<int>& sections, std::string& error);
    // Kind 2: writes the whole page into the open page, also after a stop or a failure (the page
    // then holds the sections written so far). A failed write throws platform::FileException.
    Result WriteReport(CVTWebPage& page, const std::vector<int>& sections);

    const Counts& GetCounts() const { return m_counts; }
    // The summary of a complete run: "Data exported to <path>" (or, for the report, how to show
    // it), then in English the count of each section written.
    std::string Summary(const std::string& path, bool english) const;

    // The remainder by 10 of the sum of the line's bytes in its 8-bit form.
    static int GetCheckDigit(std::string_view line);
    // The "H:" line of the files.
    std::string HeaderLine();

private:
    struct Calf;
    bool WriteSection(int section);
    void Line(const std::string& text, bool checkDigit);
    void BeginTable(const char* title, std::initializer_list<const char*> columns);
    void Row(std::initializer_list<std::string> cells);
    // A number in `width` characters: blanks for none (-1); in the files a number that does not fit
    // is refused and `owner` named.
    std::string Number(long long value, int width, const std::string& owner, const char* what);
    std::string ComputerNumber(CAnimal& animal);
    std::string DateField(const platform::DateTime& date) const;
    std::string CellDate(const platform::DateTime& date) const;

    void NewCowRecord(CAnimal& animal);
    void LeftHerdRecord(CAnimal& animal, const platform::DateTime& exitDate);
    void CalvingRecord(CAnimal& cow, const platform::DateTime& date, int eventID);
    void DateRecord(CAnimal& animal, const platform::DateTime& date);
    void BreedingRecord(CAnimal& animal, int eventID, const platform::DateTime& date);
    void PregnancyRecord(CAnimal& animal, const platform::DateTime& date, bool pregnant);

    std::vector<Calf> ReadCalves(CAnimal& cow, const platform::DateTime& date, int& sireID,
                                 std::string& otherSireID);
    std::string SireIdentification(int sireID, const std::string& otherSireID);
    std::string GetSireRegistrationID(int eventID);
    // The calving's difficulty: 1 easy, 3 moderate, 5 difficult, -1 not recorded.
    int GetCalvingEase(int eventID);
    std::string Value(CAnimal& animal, const char* name);
    int WholeValue(CAnimal& animal, const char* name, int none, const platform::DateTime& asOf);

    CVantoraDoc* m_pDoc;
    int m_nKind;
    std::string m_strName;
    platform::DateTime m_dtFrom;
    platform::DateTime m_dtTo;
    platform::DateTime m_today;
    Counts m_counts;
    platform::ExportFile* m_file = nullptr;
    CVTWebPage* m_page = nullptr;
    std::vector<std::string> m_refused; // the numbers that did not fit, one line each
};
