#pragma once
// The AgriTech Analytics receive file ("*.rcn"): a heading line, then one fixed-column test-day
// line per animal (the test columns of the DNL file's version 1). Dates are MMDDYY. 8-bit text,
// lines ended by LF or CR LF.
#include "import/ImportFile.h"

class CAgriTechReceiveFile : public CImportFile {
public:
    CAgriTechReceiveFile();

    bool ReadNextRecord() override;

private:
    bool m_headingRead = false;
};
