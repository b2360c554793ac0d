/*
 * Reads a fixed-column test-day file one line at a time into m_record. The first line is consumed
 * as a heading, and each later one gives an animal, its test values and one date whose meaning
 * depends on the event code. Columns count from 0: the computer number fills 0 to 4 and the milk
 * weight 5 to 8.
 */
#include "import/AgriTechReceiveFile.h"

#include "database/Messages.h"

CAgriTechReceiveFile::CAgriTechReceiveFile() : CImportFile(nullptr) {}

bool CAgriTechReceiveFile::HoldsRecordAtStart(const std::vector<std::string>& lines) const {
    return AnyRecordAmong(lines, 1, [](std::string_view line) {
        const bool numbers = BlankOrNumber(line, 5, 4) && BlankOrNumber(line, 9, 4) &&
                             BlankOrNumber(line, 57, 4) && BlankOrNumber(line, 67, 1) && BlankOrNumber(line, 71, 4);
        return NumberInColumns(line, 0, 5) && BlankOrDate(line, 61, 6, "MMDDYY") && numbers ? LineFit::Record
                                                                                            : LineFit::NotRecord;
    });
}

bool CAgriTechReceiveFile::ReadNextRecord() {
    ClearRecord();
    std::string line;
    if (!ReadLine(line))
        return false;
    if (!m_headingRead) {
        m_headingRead = true;
        // The heading counts as a successful read with a cleared record.
        return true;
    }
    // An empty line after the heading gives the same result as the end of the file.
    if (line.empty())
        return false;
    CImportRecord& r = m_record;
    ReadInt(line, 0, 5, r.ComputerNumber);
    // Only a warning: the rest of the line is still read and delivered.
    if (!r.ComputerNumber.present)
        WarnLine(Translate("The line names no animal."));
    ReadDouble(line, 5, 4, r.MilkWeight, 10);
    ReadDouble(line, 9, 4, r.FatPercent, 100);
    ReadInt(line, 57, 4, r.SCC);
    int eventCode = 0;
    // With a blank or unlisted event code the date in columns 61 to 66 is not used, and none of
    // the three dates is set.
    if (GetIntField(line, 67, 1, eventCode)) {
        // The event says what the line's date is.
        switch (eventCode) {
        case 1:
        case 2:
        case 4:
            ReadDate(line, 61, 6, r.TestDate, "MMDDYY");
            break;
        case 3:
        case 6:
            ReadDate(line, 61, 6, r.DryDate, "MMDDYY");
            break;
        case 5:
            ReadDate(line, 61, 6, r.CullDate, "MMDDYY");
            break;
        default:
            break;
        }
    }
    ReadDouble(line, 71, 4, r.ProteinPercent, 100);
    return true;
}
