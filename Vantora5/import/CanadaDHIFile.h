#pragma once
// The fixed-column files of Canada DHI: the Daisy file ("*.L12", kind 0: one line per animal with
// its last test day, lactation, exit and breedings) and the three history files (kind 1 cow
// identification, kind 2 terminated lactations, kind 3 test details). Every line is one record;
// dates are YYYYMMDD. 8-bit text, lines ended by LF or CR LF.
#include "import/ImportFile.h"

#include <string>

class CCanadaDHIFile : public CImportFile {
public:
    enum FileKind { kDaisy = 0, kCowIdentification = 1, kTerminatedLactation = 2, kTestDetail = 3 };

    CCanadaDHIFile();

    // Set by the engine before the file is opened.
    void SetFileKind(int kind) { m_fileKind = kind; }
    int GetFileKind() const { return m_fileKind; }

    bool ReadNextRecord() override;

    // The text of an exit reason code; empty for an unknown code.
    static std::string GetCullReasonText(int code);

protected:
    // A line is a record when it names an animal by its computer number, or by a barn name or
    // registration number with a birth date, and its dates read.
    bool HoldsRecordAtStart(const std::vector<std::string>& lines) const override;

private:
    void ReadDaisy(const std::string& line);
    void ReadCowIdentification(const std::string& line);
    void ReadTerminatedLactation(const std::string& line);
    void ReadTestDetail(const std::string& line);
    void ReadCullNotes(const std::string& line, int first);
    // The barn name used when the file gives none: it names a new animal, never finds one.
    void SetPlaceholderBarnName(const char* name);

    int m_fileKind = kDaisy;
};
