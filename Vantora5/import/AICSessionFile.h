#pragma once
// A session file of the AIC Herd Tracker-ID system ("yymmddhhmmN.aic"): one comma-separated line
// per milking of an animal, named by its 15-digit RFID number, with milk weight, milking time,
// temperature, flow, conductivity and an alarm letter. The session's date and its number among
// the day's sessions come from the file's name and its folder.
#include "import/ImportFile.h"

class CAICSessionFile : public CImportFile {
public:
    explicit CAICSessionFile(CHerdDocument* document);

    bool ReadNextRecord() override;

protected:
    // A line is a record when its first field is a number (the RFID).
    bool HoldsRecordAtStart(const std::vector<std::string>& lines) const override;

private:
    bool m_sessionKnown = false;
    platform::DateTime m_sessionDate;
    int m_sessionNumber = -1;
};
