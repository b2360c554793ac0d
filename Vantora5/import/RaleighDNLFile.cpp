/*
 * Turns a fixed-column herd file into import records by walking through it twice. In each pass the
 * first line sets the version, and the version picks the column offsets for the lines after it. A
 * data line's computer number and barn name are read in both passes, so its identity record and
 * its later history record name the same animal. m_pass decides which of the two detail readers
 * gets the line, and reaching the end of the data in the first pass rewinds the file. The trial of
 * a file's opening lines uses the same offsets without touching the record.
 */
#include "import/RaleighDNLFile.h"

#include "database/Globals.h"
#include "database/Messages.h"

#include <algorithm>

CRaleighDNLFile::CRaleighDNLFile() : CImportFile(nullptr) {}

int CRaleighDNLFile::GetPercentDone() {
    // A finished pass counts 50, so a base value of 40 in the second pass gives 50 + 20 = 70.
    return 50 * m_pass + CImportFile::GetPercentDone() / 2;
}

bool CRaleighDNLFile::GetNonZeroStringField(std::string_view line, int first, int width, std::string& out,
                                            bool required) {
    if (!GetStringField(line, first, width, out, required))
        return false;
    // An empty text has no character other than '0' either, so it takes this branch too. "000"
    // comes back empty, while "0120" is kept whole with its leading zero.
    if (out.find_first_not_of('0') == std::string::npos) {
        out.clear();
        return !required;
    }
    return true;
}

bool CRaleighDNLFile::HoldsRecordAtStart(const std::vector<std::string>& lines) const {
    // A file without a version line is refused by the reading, in its own words.
    if (lines.empty() || lines[0].empty() || (lines[0][0] != '1' && lines[0][0] != '2'))
        return true;
    const bool v1 = lines[0][0] == '1';
    return AnyRecordAmong(lines, 1, [v1](std::string_view line) {
        if (line == "$$$EOJ")
            return LineFit::PassedOver;
        // The offsets in this check repeat those of ReadNextRecord, ReadIdentity and ReadHistory;
        // a column moved there has to move here as well.
        const int birthday = v1 ? 153 : 36;
        std::string name;
        // A computer number is enough by itself. Without one, the birth date and a barn name that
        // is not all zeros must both be there.
        const bool named =
            NumberInColumns(line, 0, 5) || (FitsDate(line, birthday, 6, "MMDDYY") &&
                                       GetNonZeroStringField(line, v1 ? 161 : 5, v1 ? 7 : 9, name, true));
        // These columns may be blank, but other content in them that does not read speaks against
        // the format.
        const bool fields =
            BlankOrDate(line, birthday, 6, "MMDDYY") &&
            (v1 ? BlankOrNumber(line, 5, 4) && BlankOrNumber(line, 9, 4) && BlankOrDate(line, 61, 6, "MMDDYY")
                : BlankOrDate(line, 159, 6, "MMDDYY"));
        return named && fields ? LineFit::Record : LineFit::NotRecord;
    });
}

bool CRaleighDNLFile::ReadNextRecord() {
    if (Ended())
        return false;
    ClearRecord();
    std::string line;
    // Only a last line of carriage returns reads as empty: each pass's data end before it.
    bool cutShort = false;
    for (;;) {
        const bool read = ReadLine(line);
        if (read && !line.empty())
            break;
        // Remembers that the data ended at an empty line rather than at the plain end of the file.
        cutShort = cutShort || read;
        // A failed read also leaves the loop's test unmet; the error text tells it apart from the
        // end of the data.
        if (!GetErrorText().empty())
            return false;
        // An empty line is reported only when the second pass meets it. Reporting it in the first
        // would end the import before the history was read.
        if (m_pass == 1)
            return cutShort ? EndOfData(Translate("Unrecognized file format: Empty line encountered"))
                            : false;
        if (!SeekToBegin())
            return Fail(FormatTranslated("The file %s could not be read again.", GetImportPath().c_str()));
        // The rewind brings the version line up again, so it must be taken as such and not as an
        // animal.
        m_pass = 1;
        m_versionRead = false;
    }
    // Without its line feed the text can be compared whole with "$$$EOJ". A line of nothing but a
    // line feed passes the loop above and becomes empty here, which the version check refuses.
    std::string_view text(line);
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    if (!m_versionRead) {
        if (text.empty())
            return Fail(LineMessage(Translate("Unrecognized file format: First line is empty")));
        if (text[0] != '1' && text[0] != '2')
            return Fail(LineMessage(Translate("Unrecognized version of DNL file: ") +
                                    DecodeFieldText(text.substr(0, 1))));
        m_version = text[0] - '0';
        // Reported in the first pass alone, so that the user is not told twice.
        if (m_pass == 0)
            ReportMessage(kInformation, m_version == 1 ? Translate("Version 1 of DNL file detected")
                                                       : Translate("Version 2 of DNL file detected"));
        // Kept beyond this line because ReadHistory dates version 2 tests with it.
        if (m_version == 2)
            m_fileDate.present = GetDateField(line, 9, 6, m_fileDate.value, "MMDDYY");
        m_versionRead = true;
        // The version line yields a cleared record, as the end-of-job line does below.
        return true;
    }
    if (text == "$$$EOJ")
        return true;
    ReadInt(line, 0, 5, m_record.ComputerNumber);
    CImportValue<std::string>& barnName = m_record.BarnName;
    barnName.present =
        GetNonZeroStringField(line, m_version == 1 ? 161 : 5, m_version == 1 ? 7 : 9, barnName.value, true);
    if (m_pass == 0) {
        // The second pass meets the same line again, so the warning is given in the first only.
        if (!m_record.HasIdentity())
            WarnLine(Translate("The line names no animal."));
        ReadIdentity(line);
    } else {
        ReadHistory(line);
    }
    return true;
}

void CRaleighDNLFile::ReadIdentity(const std::string& line) {
    const bool v1 = m_version == 1;
    CImportRecord& r = m_record;
    // Ties the present flag to the result, so a required field of zeros counts as missing and not
    // as an identity of "000".
    auto text = [&](int first, int width, CImportValue<std::string>& v, bool required) {
        v.present = GetNonZeroStringField(line, first, width, v.value, required);
    };
    text(v1 ? 144 : 14, v1 ? 9 : 15, r.RegistrationNumber, true);
    ReadDate(line, v1 ? 153 : 36, 6, r.Birthday, "MMDDYY");
    text(v1 ? 168 : 50, v1 ? 9 : 15, r.SireRegistrationNumber, true);
    text(v1 ? 177 : 87, v1 ? 9 : 10, r.SireNAABCode, true);
    text(v1 ? 186 : 42, v1 ? 9 : 15, r.DamRegistrationNumber, true);
    text(v1 ? 197 : 61, v1 ? 7 : 9, r.DamBarnName, true);
    // "00" and "000" (no string) are already emptied as zeros.
    text(v1 ? 97 : 125, v1 ? 2 : 3, r.StringNumber, true);
    if (!v1) {
        text(97, 10, r.SireBarnName, true);
        text(133, 7, r.VisibleID, true);
        ReadDate(line, 159, 6, r.CullDate, "MMDDYY");
    }
}

void CRaleighDNLFile::ReadHistory(const std::string& line) {
    const bool v1 = m_version == 1;
    CImportRecord& r = m_record;
    if (v1) {
        ReadDouble(line, 5, 4, r.MilkWeight, 10);
        ReadDouble(line, 9, 4, r.FatPercent, 100);
        ReadDouble(line, 71, 4, r.ProteinPercent, 100);
        ReadInt(line, 57, 4, r.SCC);
    } else {
        ReadDouble(line, 188, 3, r.MilkWeight);
        // Version 2 lines have no test date of their own. The date of the version line is used,
        // and only when a milk weight was read.
        if (r.MilkWeight.present)
            r.TestDate = m_fileDate;
        ReadDouble(line, 191, 3, r.FatPercent, 10);
        ReadDouble(line, 194, 3, r.ProteinPercent, 10);
        ReadInt(line, 200, 5, r.SCC);
    }
    int eventCode = 0;
    const bool codeRead = GetIntField(line, v1 ? 67 : 146, 1, eventCode);
    // The events below copy the whole value with its present flag, so an event date that did not
    // read stays absent in the record.
    CImportValue<platform::DateTime> eventDate;
    ReadDate(line, v1 ? 131 : 140, 6, eventDate, "MMDDYY");
    CImportValue<platform::DateTime> testDate = m_fileDate;
    if (v1)
        ReadDate(line, 61, 6, testDate, "MMDDYY");
    if (codeRead) {
        switch (eventCode) {
        case 1:
        case 2: // calved
            r.CalvingDate = eventDate;
            r.TestDate = testDate;
            break;
        case 3:
            r.DryDate = eventDate;
            break;
        case 5: // left the herd; the file gives no reason
            r.CullDate = eventDate;
            r.CullReason.value = 8;
            r.CullNotes.value = "Reason unknown";
            break;
        default:
            break;
        }
    }
    std::string status;
    // As the field is not required, a "0" counts as read but comes back empty, and the first
    // branch below takes it as a plain breeding.
    const bool statusRead = GetNonZeroStringField(line, v1 ? 143 : 177, 1, status, false);
    CImportValue<platform::DateTime> reproDate;
    ReadDate(line, v1 ? 137 : 165, 6, reproDate, "MMDDYY");
    if (statusRead) {
        // A pregnancy check after a breeding is put 60 days on, but never after today.
        auto estimated = [&] { return std::min(reproDate.value.AddDays(60), GetToday()); };
        if (status.empty()) {
            r.BreedingDate = reproDate;
        } else if (status == "C") {
            r.DoNotBreed.Set(true);
        } else if (status == "E") {
            r.BreedingDate = reproDate;
            r.EventNotes.Set("Embryo transplant");
        } else if (status == "H") {
            r.HeatDate = reproDate;
        } else if (status == "O" || status == "P") {
            r.BreedingDate = reproDate;
            // The estimate is reckoned from the breeding date, so without one neither a check date
            // nor its note is set.
            if (reproDate.present) {
                if (status == "O") {
                    r.NegativePregnancyDate.Set(estimated());
                    r.EventNotes.Set("Negative PG date is estimated.");
                } else {
                    r.ConfirmedPregnantDate.Set(estimated());
                    r.EventNotes.Set("PG date is estimated.");
                }
            }
        } else {
            WarnLine(Translate("Unknown repro status: ") + status);
        }
    }
    if (!v1)
        ReadDate(line, 153, 6, r.DryDate, "MMDDYY");
}
