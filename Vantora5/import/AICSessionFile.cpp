/*
 * Turns the lines of a milking session into import records. ReadNextRecord cuts a line at its
 * commas, copies the measured values into m_record and then stamps it with the session's date and
 * number. Those two come from the import path, are worked out at the first line that gets that
 * far, and are kept in members for the lines after it. HoldsRecordAtStart judges lines beforehand
 * and passes over the same ones that the reading does.
 */
#include "import/AICSessionFile.h"

#include "database/Globals.h"

#include <algorithm>
#include <cmath>
#include <vector>

CAICSessionFile::CAICSessionFile(CHerdDocument* document) : CImportFile(document) {}

bool CAICSessionFile::HoldsRecordAtStart(const std::vector<std::string>& lines) const {
    return AnyRecordAmong(lines, 0, [](std::string_view line) {
        size_t pos = 0;
        const std::string rfid = GetDelimitedField(line, pos, ',');
        // The lines the reading passes over.
        if (rfid.empty() || rfid[0] == 'X')
            return LineFit::PassedOver;
        // The number starts a line of comma-separated fields: a line of digits alone is no session's.
        const bool fields = line.find(',') != std::string_view::npos;
        return fields && rfid.find_first_not_of("0123456789") == std::string::npos ? LineFit::Record
                                                                                   : LineFit::NotRecord;
    });
}

bool CAICSessionFile::ReadNextRecord() {
    ClearRecord();
    std::string line;
    if (!ReadLine(line))
        return false;
    std::vector<std::string> fields;
    // Cutting stops at 24 fields, the highest number used below. The resize pads a short line with
    // empty strings, so field(1) to field(24) can be indexed without a length check.
    for (size_t pos = 0; pos < line.size() && fields.size() < 24;)
        fields.push_back(GetDelimitedField(line, pos, ','));
    fields.resize(24);
    auto field = [&](int number) -> const std::string& { return fields[static_cast<size_t>(number - 1)]; };
    const std::string& rfid = field(1);
    // Returns true with the record still cleared, since false is what the end of the file gives.
    if (rfid.empty() || rfid[0] == 'X')
        return true;
    CImportRecord& r = m_record;
    if (rfid != "000000000000000" && rfid != "0")
        r.RFID.Set(rfid);
    // Leading zeros are dropped: "000123" becomes "123". A field that is empty or only zeros
    // leaves the barn name unset.
    const size_t digits = field(7).find_first_not_of('0');
    if (digits != std::string::npos)
        r.BarnName.Set(field(7).substr(digits));
    // Minutes become whole seconds, so 7.5 gives 450. The cap keeps the product within the range
    // of an int before the cast.
    if (const double minutes = LeadingNumber(field(10)); minutes > 0)
        r.MilkingTime.Set(static_cast<int>(std::min(minutes * 60, 2e9)));
    if (!field(15).empty()) {
        r.MilkWeight.value = LeadingNumber(field(15));
        r.MilkWeight.present = r.MilkWeight.value > 0;
    }
    if (!field(16).empty()) {
        r.PeakTemperature.value = LeadingNumber(field(16));
        r.PeakTemperature.present = r.PeakTemperature.value > 0;
    }
    if (!field(17).empty())
        r.TemperatureFlag.Set(LeadingWholeNumber(field(17)));
    if (!field(19).empty())
        r.PeakFlowRate.Set(LeadingWholeNumber(field(19)));
    if (!field(20).empty()) {
        switch (field(20)[0]) {
        case 'C':
            r.SCCIndication.Set("Caution");
            break;
        case 'E':
            r.SCCIndication.Set("Env Warning");
            break;
        case 'N':
            r.SCCIndication.Set("Normal");
            break;
        case 'W':
            r.SCCIndication.Set("Warning");
            break;
        default:
            break;
        }
    }
    if (!field(24).empty())
        r.Conductivity.Set(LeadingWholeNumber(field(24)));
    if (!m_sessionKnown) {
        int digit = 0;
        platform::DateTime start;
        // A file without a session's name yields nothing.
        if (!ParseAICFileName(GetImportPath(), start, digit))
            return End();
        // The time of day is dropped, so sessions of one day share a test date and differ by their
        // milking number.
        m_sessionDate = start.DateOnly();
        GetAICSessionNumber(GetImportPath(), m_sessionNumber);
        m_sessionKnown = true;
    }
    r.TestDate.Set(m_sessionDate);
    r.MilkingNumber.Set(m_sessionNumber);
    return true;
}
