#include "import/MilkWeightReportFiles.h"

#include "database/Messages.h"

namespace {

// The line without its line feed.
std::string Chomp(std::string line) {
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line;
}

// Three milkings: the sum of those that read, with the test date; nothing when none reads.
void ReadThreeMilkings(CImportRecord& r, std::string_view line, const int (&columns)[3], int width,
                       const platform::DateTime& testDate) {
    double sum = 0;
    bool any = false;
    for (int column : columns) {
        double milk = 0;
        if (CImportFile::GetDoubleField(line, column, width, milk)) {
            sum += milk;
            any = true;
        }
    }
    if (any) {
        r.MilkWeight.Set(sum);
        r.TestDate.Set(testDate);
    }
}

} // namespace

CBoumatic18101File::CBoumatic18101File(const platform::DateTime& testDate) : m_testDate(testDate) {}

bool CBoumatic18101File::ReadNextRecord() {
    ClearRecord();
    std::string line;
    if (!m_headingRead) {
        if (!ReadLine(line))
            return false;
        m_headingRead = true;
    }
    if (!ReadLine(line))
        return false;
    line = Chomp(line);
    ReadInt(line, 2, 6, m_record.ComputerNumber);
    ReadString(line, 2, 6, m_record.BarnName, true);
    ReadThreeMilkings(m_record, line, {19, 39, 59}, 5, m_testDate);
    return true;
}

CGermainiaFile::CGermainiaFile() = default;

bool CGermainiaFile::ReadNextRecord() {
    ClearRecord();
    std::string line;
    if (!m_dateRead) {
        if (!ReadLine(line))
            return false;
        if (!GetDateField(Chomp(line), 0, 8, m_testDate, "MM/DD/YY")) {
            return Fail(LineMessage(Translate("Invalid date format was found on the first line.")));
        }
        m_dateRead = true;
    }
    if (!ReadLine(line))
        return false;
    line = Chomp(line);
    ReadInt(line, 0, 4, m_record.ComputerNumber);
    ReadThreeMilkings(m_record, line, {11, 23, 35}, 5, m_testDate);
    return true;
}

CDairyPlanFile::CDairyPlanFile(const platform::DateTime& testDate) : m_testDate(testDate) {}

bool CDairyPlanFile::ReadNextRecord() {
    ClearRecord();
    std::string line;
    int number = 0;
    do {
        if (!ReadLine(line))
            return false;
        line = Chomp(line);
    } while (!GetIntField(line, 0, 6, number));
    CImportRecord& r = m_record;
    r.ComputerNumber.Set(number);
    r.BarnName.Set(std::to_string(number));
    ReadDouble(line, 13, 6, r.MilkWeight);
    r.TestDate.Set(m_testDate);
    return true;
}

CGallenbergerPRTFile::CGallenbergerPRTFile() = default;

bool CGallenbergerPRTFile::GetDateMMDDYYSlash(std::string_view line, int first, int width,
                                              platform::DateTime& date) {
    return GetDateField(line, first, width, date, "MM/DD/YY");
}

bool CGallenbergerPRTFile::ReadNextRecord() {
    ClearRecord();
    std::string line;
    if (!ReadLine(line))
        return false;
    ++m_lineCount;
    // Only a last line of carriage returns reads as empty (a blank line keeps its line feed): the
    // data end before it.
    if (m_lineCount >= 14 && line.empty())
        return EndOfData(Translate("Unrecognized file format: Empty line encountered"));
    line = Chomp(line);
    if (m_lineCount == 7) {
        m_testDate.present = GetDateMMDDYYSlash(line, 37, 8, m_testDate.value);
        return true;
    }
    if (m_lineCount < 14)
        return true;
    CImportRecord& r = m_record;
    ReadInt(line, 5, 5, r.ComputerNumber);
    ReadString(line, 10, 20, r.BarnName, true);
    ReadDouble(line, 69, 5, r.MilkWeight);
    ReadDouble(line, 79, 3, r.FatPercent);
    ReadDouble(line, 95, 3, r.ProteinPercent);
    ReadInt(line, 241, 5, r.SCC);
    r.TestDate = m_testDate;
    return true;
}
