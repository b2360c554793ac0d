#pragma once
// The DNL download file of DRMS (Raleigh) ("*.dnl"): a version line ("1" or "2"; version 2 carries
// the date of the test day the file reports), then one fixed-column line per animal with its
// identity and pedigree, its last test, a dated event and its reproduction status, and possibly an
// end-of-job line "$$$EOJ". Dates are MMDDYY. 8-bit text, lines ended by LF or CR LF.
//
// The file is read twice: the first pass delivers the identities, the second the tests, events
// and reproduction data, so that every animal, dam and sire is known before their history is.
#include "import/ImportFile.h"

class CRaleighDNLFile : public CImportFile {
public:
    CRaleighDNLFile();

    bool ReadNextRecord() override;
    // Half of the base's percentage per pass.
    int GetPercentDone() override;

    // GetStringField, where a text of zeros only means none: it comes back empty, and the result
    // is false when required.
    static bool GetNonZeroStringField(std::string_view line, int first, int width, std::string& out,
                                      bool required);

protected:
    // After the version line, a line is a record when it begins with the computer number, or names
    // the animal with its birth date, and its dates read.
    bool HoldsRecordAtStart(const std::vector<std::string>& lines) const override;

private:
    void ReadIdentity(const std::string& line);
    void ReadHistory(const std::string& line);

    bool m_versionRead = false; // in the current pass
    int m_pass = 0;             // the ends of the file met: 0 or 1
    int m_version = 1;
    CImportValue<platform::DateTime> m_fileDate;
};
