#include "import/AICSessionFile.h"

#include "database/Globals.h"

#include <cmath>
#include <vector>

namespace {

// The number a text begins with; 0 when it begins with none.
double LeadingNumber(const std::string& text) {
    size_t n = 0;
    bool point = false;
    while (n < text.size() && ((text[n] >= '0' && text[n] <= '9') || (text[n] == '.' && !point))) {
        point = point || text[n] == '.';
        ++n;
    }
    double value = 0;
    return n > 0 && CImportFile::ParseDecimalNumber(std::string_view(text).substr(0, n), value) ? value : 0;
}

int LeadingWhole(const std::string& text) {
    const double v = LeadingNumber(text);
    return v > 2e9 ? 0 : static_cast<int>(v);
}

} // namespace

CAICSessionFile::CAICSessionFile(CHerdDocument* document) : CImportFile(document) {}

bool CAICSessionFile::ReadNextRecord() {
    ClearRecord();
    std::string line;
    if (!ReadLine(line))
        return false;
    std::vector<std::string> fields;
    for (size_t pos = 0; pos < line.size() && fields.size() < 24;)
        fields.push_back(GetDelimitedField(line, pos, ','));
    fields.resize(24);
    auto field = [&](int number) -> const std::string& { return fields[static_cast<size_t>(number - 1)]; };
    const std::string& rfid = field(1);
    if (rfid.empty() || rfid[0] == 'X')
        return true;
    CImportRecord& r = m_record;
    if (rfid != "000000000000000" && rfid != "0")
        r.RFID.Set(rfid);
    const size_t digits = field(7).find_first_not_of('0');
    if (digits != std::string::npos)
        r.BarnName.Set(field(7).substr(digits));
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
        r.TemperatureFlag.Set(LeadingWhole(field(17)));
    if (!field(19).empty())
        r.PeakFlowRate.Set(LeadingWhole(field(19)));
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
        r.Conductivity.Set(LeadingWhole(field(24)));
    if (!m_sessionKnown) {
        int digit = 0;
        platform::DateTime start;
        if (!ParseAICFileName(GetImportPath(), start, digit))
            return false;
        m_sessionDate = start.DateOnly();
        GetAICSessionNumber(GetImportPath(), m_sessionNumber);
        m_sessionKnown = true;
    }
    r.TestDate.Set(m_sessionDate);
    r.MilkingNumber.Set(m_sessionNumber);
    return true;
}
