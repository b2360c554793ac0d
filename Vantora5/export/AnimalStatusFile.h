#pragma once
// The status file that PC-DART leaves after a test day (".pcd"): a first line with the file's date
// in columns 19-26 (YYYYMMDD), then one fixed-column line per animal that PC-DART knows, with its
// computer number and the status date after which its events are new to PC-DART. 8-bit text, lines
// ended by LF or CR LF.
//
// The PC-DART export reads it into a status list before it writes its file.
#include "import/ImportFile.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One animal that PC-DART knows.
struct CAnimalStatusRecord {
    int ComputerNumber = 0;
    int CurrentLactation = 0;
    platform::DateTime StatusDate{0.0};
    int ExtraNumber = 0;
    platform::DateTime ExtraDate{0.0};
    std::string ExtraCode1, ExtraCode2;
    std::string RegistrationNumber, BarnName;
    platform::DateTime Birthday{0.0};
    std::string DamRegistrationNumber, SireRegistrationNumber;
    // False for an animal the export identified itself in the current run.
    bool FromStatusFile = true;
};

// The file's records in file order, then those the export appends.
using CAnimalStatusRecordList = std::vector<std::unique_ptr<CAnimalStatusRecord>>;

class CAnimalStatusFile : public CImportFile {
public:
    CAnimalStatusFile() = default;

    // The first line gives the file's date; every further line one animal, whose fields other than
    // those of the import record are the reader's own (below). False at the end of the file, and
    // when the first line holds no date (HasFileDate then stays false).
    bool ReadNextRecord() override;

    // Exactly eight digits YYYYMMDD from column first (from 0), without trimming; day 00 is the
    // first of the month. False when they are not there (date left as it was) or name no day of
    // the calendar (date null).
    static bool GetCompactDateField(std::string_view line, int first, int width, platform::DateTime& date);

    bool HasFileDate() const { return !m_headerPending; }
    const platform::DateTime& GetFileDate() const { return m_fileDate; }
    // The animal line's own fields.
    const platform::DateTime& GetStatusDate() const { return m_statusDate; }
    bool HasStatusDate() const { return m_hasStatusDate; }
    int GetExtraNumber() const { return m_extraNumber; }
    const platform::DateTime& GetExtraDate() const { return m_extraDate; }
    const std::string& GetExtraCode1() const { return m_extraCode1; }
    const std::string& GetExtraCode2() const { return m_extraCode2; }

    enum class LoadResult { Done, Stopped, Failed };
    // Reads the whole file into `list` (appending) and its date into `fileDate`. keepGoing is asked
    // after every line; false stops the reading. Failed: `error` holds the message to show (the file
    // cannot be opened or read, or its first line holds no date).
    static LoadResult Load(const std::string& path, CAnimalStatusRecordList& list,
                           platform::DateTime& fileDate, const std::function<bool()>& keepGoing,
                           std::string& error);

private:
    platform::DateTime m_fileDate{0.0};
    platform::DateTime m_statusDate;
    bool m_hasStatusDate = false;
    int m_extraNumber = 0;
    platform::DateTime m_extraDate;
    std::string m_extraCode1, m_extraCode2;
    bool m_headerPending = true;
};
