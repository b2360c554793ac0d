/*
 * Turns fixed-column milk reports into import records, one line at a time. Each ReadNextRecord
 * clears the shared m_record, takes the next line and fills fields by column and width; false
 * means that no record was delivered. Heading lines are used up first, tracked by a flag or line
 * counter kept between calls, so an object reads one file, in order, from its start. The test date
 * comes from the constructor or the heading and is needed before the first data line. The
 * HoldsRecordAtStart checks judge sample lines without changing that state.
 */
#include "import/MilkWeightReportFiles.h"

#include "database/Messages.h"

#include <initializer_list>
#include <utility>

namespace {

// The line without its line feed.
std::string Chomp(std::string line) {
    // Takes off one line feed at most; back() on an empty string is undefined, hence the empty
    // test first.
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
    // If the columns read 20.5, nothing and 18.0, the milk is 38.5. When none reads, both values
    // stay absent, so the line does not count as a test day with 0 milk.
    if (any) {
        r.MilkWeight.Set(sum);
        r.TestDate.Set(testDate);
    }
}

// The line's number fields (each {column, width}) are blank or numbers, and it gives the computer
// number, or a name with one of those numbers.
bool NumberOrNamedMilk(std::string_view line, std::pair<int, int> numberField, std::pair<int, int> nameField,
                       std::initializer_list<std::pair<int, int>> numbers) {
    bool any = false;
    for (const auto& [column, width] : numbers) {
        // A single field with other text rejects the whole line, even when its computer number
        // would read.
        if (!CImportFile::BlankOrNumber(line, column, width))
            return false;
        double value = 0;
        any = any || CImportFile::GetDoubleField(line, column, width, value);
    }
    std::string name;
    // A computer number is enough by itself, with all number fields blank; a name needs a number
    // beside it, since heading text can fill the name columns too.
    return CImportFile::NumberInColumns(line, numberField.first, numberField.second) ||
           (any && CImportFile::GetStringField(line, nameField.first, nameField.second, name, true));
}

} // namespace

CBoumatic18101File::CBoumatic18101File(const platform::DateTime& testDate) : m_testDate(testDate) {}

bool CBoumatic18101File::ReadNextRecord() {
    ClearRecord();
    std::string line;
    // The first call goes on from the heading to the first data line, so the heading never comes
    // out as a record.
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

bool CBoumatic18101File::HoldsRecordAtStart(const std::vector<std::string>& lines) const {
    return AnyRecordAmong(lines, 1, [](std::string_view line) {
        // The report's columns between its fields are blank.
        const bool spaced = BlankColumns(line, 0, 2) && BlankColumns(line, 8, 11) && BlankColumns(line, 24, 15) &&
                            BlankColumns(line, 44, 15);
        return spaced && NumberOrNamedMilk(line, {2, 6}, {2, 6}, {{19, 5}, {39, 5}, {59, 5}}) ? LineFit::Record
                                                                                              : LineFit::NotRecord;
    });
}

CGermainiaFile::CGermainiaFile() = default;

bool CGermainiaFile::HoldsRecordAtStart(const std::vector<std::string>& lines) const {
    return AnyRecordAmong(lines, 1, [](std::string_view line) {
        return NumberInColumns(line, 0, 4) && BlankOrNumber(line, 11, 5) && BlankOrNumber(line, 23, 5) &&
                       BlankOrNumber(line, 35, 5)
                   ? LineFit::Record
                   : LineFit::NotRecord;
    });
}

bool CGermainiaFile::ReadNextRecord() {
    ClearRecord();
    std::string line;
    if (!m_dateRead) {
        if (!ReadLine(line))
            return false;
        // Every later record takes its test date from here, so no data line is read until the date
        // is known.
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
    // Headings and other lines without a leading number are passed over within one call, so no
    // count of heading lines is needed.
    do {
        if (!ReadLine(line))
            return false;
        line = Chomp(line);
    } while (!GetIntField(line, 0, 6, number));
    CImportRecord& r = m_record;
    r.ComputerNumber.Set(number);
    // The name is built from the parsed number, so a field read as 123 gives "123" whatever its
    // padding.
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

bool CGallenbergerPRTFile::HoldsRecordAtStart(const std::vector<std::string>& lines) const {
    return AnyRecordAmong(lines, 13, [](std::string_view line) {
        // These columns repeat those of ReadNextRecord; change both together.
        return NumberOrNamedMilk(line, {5, 5}, {10, 20}, {{69, 5}, {79, 3}, {95, 3}, {241, 5}})
                   ? LineFit::Record
                   : LineFit::NotRecord;
    });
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
    // Must follow the empty test: it makes a plain blank line empty too, which would then end the
    // data early.
    line = Chomp(line);
    if (m_lineCount == 7) {
        // The result becomes the flag, so a date that does not read leaves the test date absent
        // and reading goes on.
        m_testDate.present = GetDateMMDDYYSlash(line, 37, 8, m_testDate.value);
        return true;
    }
    // Heading lines are delivered as records with nothing set; true does not promise an animal.
    if (m_lineCount < 14)
        return true;
    CImportRecord& r = m_record;
    ReadInt(line, 5, 5, r.ComputerNumber);
    ReadString(line, 10, 20, r.BarnName, true);
    ReadDouble(line, 69, 5, r.MilkWeight);
    ReadDouble(line, 79, 3, r.FatPercent);
    ReadDouble(line, 95, 3, r.ProteinPercent);
    ReadInt(line, 241, 5, r.SCC);
    // Copies the flag along with the value, so an absent date stays absent in each record.
    r.TestDate = m_testDate;
    return true;
}
