#pragma once
// The AgriTech Analytics receive file ("*.rcn"): a heading line, then one fixed-column test-day
// line per animal (the test columns of the DNL file's version 1). Dates are MMDDYY. 8-bit text,
// lines ended by LF or CR LF.
#include "import/ImportFile.h"

class CAgriTechReceiveFile : public CImportFile {
public:
    CAgriTechReceiveFile();

    bool ReadNextRecord() override;

protected:
    // After the heading, a line is a record when it begins with the computer number and its date reads.
    bool HoldsRecordAtStart(const std::vector<std::string>& lines) const override;

private:
    bool m_headingRead = false;
};
