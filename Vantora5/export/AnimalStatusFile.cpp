/*
 * Turns the fixed-column status file into a list of animal records. Load opens the file and calls
 * ReadNextRecord until it returns false: the first successful call takes the file's date, and each
 * later one fills the import record and this reader's own fields, which Load copies into a new
 * list entry. Because false can mean the end of the file, a read error or a bad first line, Load
 * tells them apart by the error text and HasFileDate.
 */
#include "export/AnimalStatusFile.h"

#include "database/Messages.h"

using platform::DateTime;

// For example, "20240315" gives 15 March 2024 and "20240300" gives 1 March 2024, while "20240230"
// passes the digit test but is no calendar day, so the date becomes null.
bool CAnimalStatusFile::GetCompactDateField(std::string_view line, int first, int width, DateTime& date) {
    // The start must lie inside the line before substr is called, since substr throws when the
    // start is beyond the end.
    if (line.empty() || first < 0 || static_cast<size_t>(first) >= line.size())
        return false;
    const std::string_view field =
        line.substr(static_cast<size_t>(first), static_cast<size_t>(width < 8 ? width : 8));
    // A line that ends early or a width below 8 yields a shorter field, which is refused rather
    // than read as a partial date.
    if (field.size() != 8)
        return false;
    for (char c : field)
        if (c < '0' || c > '9')
            return false;
    auto number = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i)
            v = v * 10 + (field[i] - '0');
        return v;
    };
    const int year = number(0, 4);
    const int month = number(4, 2);
    int day = number(6, 2);
    if (day == 0)
        day = 1;
    const DateTime read(year, month, day);
    if (!read.IsValid()) {
        date = DateTime::Null();
        return false;
    }
    date = read;
    return true;
}

bool CAnimalStatusFile::ReadNextRecord() {
    ClearRecord();
    std::string line;
    if (!ReadLine(line))
        return false;
    // The pending flag is cleared only once a date was read, so a bad or missing first line leaves
    // HasFileDate false. A good one returns true with no animal in the record.
    if (m_headerPending) {
        // The file's date; without it the file is none of PC-DART's, and the reading ends.
        if (!GetCompactDateField(line, 18, 8, m_fileDate))
            return false;
        m_headerPending = false;
        return true;
    }
    CImportRecord& r = m_record;
    ReadInt(line, 0, 5, r.ComputerNumber);
    ReadInt(line, 5, 2, r.TestLactation);
    // These members outlive the call, so they are reset for each line; otherwise a short or blank
    // field could show the previous animal's value.
    m_statusDate = DateTime();
    m_hasStatusDate = GetCompactDateField(line, 7, 8, m_statusDate);
    m_extraNumber = 0;
    GetIntField(line, 15, 2, m_extraNumber);
    m_extraDate = DateTime(0.0);
    GetCompactDateField(line, 17, 8, m_extraDate);
    m_extraCode1.clear();
    m_extraCode2.clear();
    GetStringField(line, 25, 1, m_extraCode1, false);
    GetStringField(line, 26, 1, m_extraCode2, false);
    ReadString(line, 27, 9, r.RegistrationNumber, false);
    // The registration number covers offsets 27 to 35 and the barn name starts at 37, so the
    // character at offset 36 is not read.
    ReadString(line, 37, 7, r.BarnName, false);
    r.Birthday.present = GetCompactDateField(line, 44, 8, r.Birthday.value);
    ReadString(line, 52, 9, r.DamRegistrationNumber, false);
    ReadString(line, 61, 9, r.SireRegistrationNumber, false);
    return true;
}

CAnimalStatusFile::LoadResult CAnimalStatusFile::Load(const std::string& path, CAnimalStatusRecordList& list,
                                                      DateTime& fileDate,
                                                      const std::function<bool()>& keepGoing,
                                                      std::string& error) {
    CAnimalStatusFile file;
    file.SetImportPath(path);
    if (!file.Open(path)) {
        error = FormatTranslated("Cannot open status file %s", path.c_str());
        return LoadResult::Failed;
    }
    for (;;) {
        if (!file.ReadNextRecord()) {
            // The error text is tested first, because a read error on the first line also leaves
            // the file without a date and would otherwise get the wrong message.
            if (!file.GetErrorText().empty()) {
                error = FormatTranslated("Cannot read status file: %s",
                                         file.GetErrorText().substr(0, 1024).c_str());
                return LoadResult::Failed;
            }
            // Without its date the file cannot tell which milk weights are new: taking it for an
            // empty status list would identify every animal to PC-DART again.
            if (!file.HasFileDate()) {
                error = FormatTranslated("The first line of status file %s holds no valid date; it is not a "
                                         "PC-DART status file.",
                                         path.c_str());
                return LoadResult::Failed;
            }
            // The caller's date is set only here. After Stopped or Failed it is unchanged, yet
            // records appended before that point stay in the list.
            fileDate = file.GetFileDate();
            return LoadResult::Done;
        }
        if (!keepGoing())
            return LoadResult::Stopped;
        const CImportRecord& r = file.GetRecord();
        // This passes over the first line, which holds only the date, and animal lines whose
        // computer number could not be read.
        if (!r.ComputerNumber.present)
            continue;
        auto record = std::make_unique<CAnimalStatusRecord>();
        record->ComputerNumber = r.ComputerNumber.value;
        record->CurrentLactation = r.TestLactation.value;
        // With no readable status date, 1970 serves as an early limit, so the animal's events
        // after that day count as new to PC-DART.
        record->StatusDate = file.HasStatusDate() ? file.GetStatusDate() : DateTime(1970, 1, 1);
        record->ExtraNumber = file.GetExtraNumber();
        record->ExtraDate = file.GetExtraDate();
        record->ExtraCode1 = file.GetExtraCode1();
        record->ExtraCode2 = file.GetExtraCode2();
        record->RegistrationNumber = r.RegistrationNumber.value;
        record->BarnName = r.BarnName.value;
        if (r.Birthday.present)
            record->Birthday = r.Birthday.value;
        record->DamRegistrationNumber = r.DamRegistrationNumber.value;
        record->SireRegistrationNumber = r.SireRegistrationNumber.value;
        record->FromStatusFile = true;
        list.push_back(std::move(record));
    }
}
