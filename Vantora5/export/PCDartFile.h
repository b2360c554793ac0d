#pragma once
// The PC-DART export file "PCD-DAT.001" for the DRMS herd records program: what happened in the
// herd since PC-DART last reported the herd's status. A header, then identity records of the
// females PC-DART does not know yet, then calving, abortion, dry-off, culling, breeding, heat,
// pregnancy diagnosis and last milk weight records, each kind in one block. Fixed columns without
// separators, Windows-1252, CR LF.
//
// The status list of the last status file decides what is new: an animal is known when its
// computer number is in the list; its events are new when dated after its status date; a milk
// weight is new when the animal's last test is after the status file's date; a departure is sent
// when it is on or after the status date.
//
// Animals without a computer number get one during the run, stored in the herd file at once. The
// file itself is written under a temporary name and takes its place only when complete.
#include "export/AnimalStatusFile.h"
#include "platform/core/DateTime.h"

#include <functional>
#include <string>
#include <vector>

class CAnimal;
namespace platform {
class ExportFile;
}
class CHerdDocument;
class CVTEvent;

class CPCDartFile {
public:
    static constexpr const char* kFileName = "PCD-DAT.001";

    // Records written per kind.
    struct Counts {
        int identity = 0, calving = 0, abortion = 0, dryOff = 0, culling = 0, breeding = 0, heat = 0,
            pregnancy = 0, milkWeight = 0;
    };
    enum class Result { Done, Stopped, Failed };

    // statusList: the records of the status file; the run appends the animals it identifies.
    CPCDartFile(CHerdDocument* document, CAnimalStatusRecordList& statusList,
                const platform::DateTime& statusFileDate)
        : m_pDoc(document), m_statusList(statusList), m_statusFileDate(statusFileDate) {}

    // Called before every status record and every animal (it may run the window's events); false
    // stops the run.
    std::function<bool()> m_keepGoing = [] { return true; };
    // The phase of the run, for the owner to show.
    std::function<void(const std::string&)> m_status = [](const std::string&) {};

    // Writes the file. Failed: `error` holds the message (the file could not be created or written,
    // or the herd file could not be read).
    Result Write(const std::string& path, std::string& error);
    const Counts& GetCounts() const { return m_counts; }
    // Records left out of the file, each naming its animal.
    const std::vector<std::string>& GetWarnings() const { return m_warnings; }
    // The warnings, "Data exported to <path>", and in English the count of each kind written.
    std::string Summary(const std::string& path, bool english) const;

    // The sire of a breeding as PC-DART knows it, at most 9 characters: the registration number
    // (or NAAB code) of the herd animal or semen named by the sire barn name, else the sire
    // registration typed with the breeding; empty when neither leads anywhere.
    std::string GetSireRegistrationID(CVTEvent& breeding);

private:
    bool WriteHeader(platform::ExportFile& out);
    bool WriteIdentityRecords(platform::ExportFile& out);
    bool WriteCalvingRecords(platform::ExportFile& out);
    bool WriteAbortionRecords(platform::ExportFile& out);
    bool WriteDryOffRecords(platform::ExportFile& out);
    bool WriteCullingRecords(platform::ExportFile& out);
    bool WriteBreedingRecords(platform::ExportFile& out);
    bool WriteHeatRecords(platform::ExportFile& out);
    bool WritePregnancyRecords(platform::ExportFile& out);
    bool WriteMilkWeightRecords(platform::ExportFile& out);

    // The records of the new events of every known animal whose type is one of `types`; `tail`
    // gives what follows the common columns, or nothing to leave the record out.
    using Tail = std::function<bool(CAnimal& animal, CVTEvent& event, std::string& line)>;
    bool WriteEventRecords(platform::ExportFile& out, const char* code, std::initializer_list<int> types, int& counter,
                           const Tail& tail);
    // Calls `work` for each status record, in list order, whose animal the herd has; false when the
    // run was stopped.
    bool ForEachKnownAnimal(const std::function<void(const CAnimalStatusRecord&, CAnimal&)>& work);
    // The first animal whose computer number this is.
    CAnimal* FindAnimal(int computerNumber);
    std::string Value(CAnimal& animal, const char* name);
    int Whole(CAnimal& animal, const char* name);
    // False, with a warning naming the animal, when its computer number or (unless -1) its
    // lactation number is wider than its columns: the rest of the line would shift for PC-DART.
    bool NumbersFit(CAnimal& animal, int number, int lactation);
    // Adds a warning once.
    void Warn(const std::string& text);

    CHerdDocument* m_pDoc;
    CAnimalStatusRecordList& m_statusList;
    platform::DateTime m_statusFileDate;
    platform::DateTime m_today;
    Counts m_counts;
    std::vector<std::string> m_warnings;
};
