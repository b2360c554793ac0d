/*
 * Turns each ReadNextRecord call into one record, after passing over the heading on the first
 * call. In the old format a line is split once, kept in members and handed out over several calls,
 * one milking each, until a milking without milk makes the next call read a new line. In the
 * current format a call fills the one attribute that the line's key names, so an animal's data
 * arrive spread over records that share its parlour number.
 */
#include "import/GreenoakFile.h"

#include "database/Messages.h"

#include <algorithm>
#include <vector>

namespace {

// GetDelimitedField moves pos past the field it returns, which is what ends the loop. An empty
// line gives no fields at all, and Field then answers with empty texts.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < line.size())
        fields.push_back(CImportFile::GetDelimitedField(line, pos, ','));
    return fields;
}

// Counts fields from 1. Zero or a number past the end answers the static empty text, so a short
// line reads like one with empty fields; otherwise the reference lasts as long as the vector.
const std::string& Field(const std::vector<std::string>& fields, size_t number) {
    static const std::string none;
    return number >= 1 && number <= fields.size() ? fields[number - 1] : none;
}

// A date "YYYY/MM/DD" of this century.
void ReadParlourDate(const std::string& text, CImportValue<platform::DateTime>& v) {
    // A readable date before 2000 is left not present, though its value has been filled in:
    // 1999/12/31 is such a date.
    v.present = CImportFile::GetDateField(text, 0, static_cast<int>(text.size()), v.value, "YYYY/MM/DD") &&
                v.value.GetYear() >= 2000;
}

} // namespace

CGreenoakFile::CGreenoakFile(CHerdDocument* document, int formatCode)
    : CImportFile(document), m_format(formatCode) {}

void CGreenoakFile::ResetMilkings() {
    if (m_format != kOldFormat)
        return;
    // At index 0 the next ReadOldFormat call reads a fresh line, whatever was still undelivered of
    // this one.
    m_milkingIndex = 0;
    for (Milking& m : m_milkings)
        m = Milking();
    m_rfid.clear();
    m_barnName.clear();
    m_registration.clear();
}

bool CGreenoakFile::HoldsRecordAtStart(const std::vector<std::string>& lines) const {
    const bool old = m_format == kOldFormat;
    return AnyRecordAmong(lines, 5, [old](std::string_view line) {
        const std::vector<std::string> fields = SplitFields(std::string(line));
        if (old) {
            std::string date = Field(fields, 1);
            // The slashes go first, so 01/02/2024 and 01022024 both fit DDMMYYYY. ReadOldFormat
            // treats the date the same way; the two must agree on what a record is.
            date.erase(std::remove(date.begin(), date.end(), '/'), date.end());
            return ReadsAsDate(date, 0, static_cast<int>(date.size()), "DDMMYYYY") ? LineFit::Record
                                                                                   : LineFit::NotRecord;
        }
        int parlorNumber = 0;
        return Field(fields, 1) == "Animal#" && ParseWholeNumber(Field(fields, 2), parlorNumber)
                   ? LineFit::Record
                   : LineFit::NotRecord;
    });
}

bool CGreenoakFile::ReadNextRecord() {
    if (Ended())
        return false;
    ClearRecord();
    if (!m_headingSkipped) {
        std::string heading;
        for (int i = 0; i < 5; ++i)
            if (!ReadLine(heading))
                return false;
        m_headingSkipped = true;
    }
    return m_format == kOldFormat ? ReadOldFormat() : ReadCurrentFormat();
}

bool CGreenoakFile::ReadOldFormat() {
    // Index 0 means that no line is held. Later the milking at the index decides: a line with milk
    // in its first two milkings gives two records, then index 2 has no milk and the third call
    // reads the next line.
    if (m_milkingIndex == 0 || !m_milkings[m_milkingIndex].HasMilk()) {
        std::string line;
        if (!ReadLine(line))
            return false;
        m_milkingIndex = 0;
        const std::vector<std::string> fields = SplitFields(line);
        std::string date = Field(fields, 1);
        date.erase(std::remove(date.begin(), date.end(), '/'), date.end());
        m_date.present = GetDateField(date, 0, static_cast<int>(date.size()), m_date.value, "DDMMYYYY");
        if (!m_date.present) {
            // Answers true with an empty record, because false would end the whole file here.
            // ImportFile passes over a record without identity.
            ClearRecord();
            ResetMilkings();
            return true;
        }
        const std::string& number = Field(fields, 2);
        m_number.present = GetIntField(number, 0, static_cast<int>(number.size()), m_number.value);
        m_rfid = Field(fields, 3);
        m_barnName = Field(fields, 5);
        m_registration = Field(fields, 7);
        m_stringNumber = Field(fields, 8);
        if (m_barnName.empty()) {
            if (!m_number.present) {
                ClearRecord();
                ResetMilkings();
                return true;
            }
            m_barnName = std::to_string(m_number.value);
        }
        for (int k = 0; k < 4; ++k) {
            Milking& m = m_milkings[k];
            // Milk stands in fields 14, 19, 24 and 29, its time in the field after it: k = 2 reads
            // fields 24 and 25.
            const std::string& milk = Field(fields, static_cast<size_t>(14 + 5 * k));
            const std::string& time = Field(fields, static_cast<size_t>(15 + 5 * k));
            m = Milking();
            m.milk.present = GetDoubleField(milk, 0, static_cast<int>(milk.size()), m.milk.value);
            m.time.present = GetIntField(time, 0, static_cast<int>(time.size()), m.time.value);
        }
        // After four milkings with milk the index is 4; this empty entry then ends the line before
        // the index can leave the array.
        m_milkings[4] = Milking();
    }
    CImportRecord& r = m_record;
    if (m_number.present && m_number.value != 0)
        r.ComputerNumber.Set(m_number.value);
    auto text = [](CImportValue<std::string>& v, const std::string& value) {
        if (!value.empty())
            v.Set(value);
    };
    text(r.BarnName, m_barnName);
    text(r.RFID, m_rfid);
    text(r.RegistrationNumber, m_registration);
    text(r.StringNumber, m_stringNumber);
    r.TestDate.Set(m_date.value);
    const Milking& m = m_milkings[m_milkingIndex];
    if (m.HasMilk()) {
        // Milking numbers start at 1, the array at 0. A line whose first milking has no milk still
        // gives a record, without a milking number.
        r.MilkingNumber.Set(m_milkingIndex + 1);
        r.MilkWeight.Set(m.milk.value);
        r.MilkingTime = m.time;
    }
    ++m_milkingIndex;
    return true;
}

bool CGreenoakFile::ReadCurrentFormat() {
    std::string line;
    // Blank lines carry nothing; the file this program writes ends with one.
    do {
        if (!ReadLine(line))
            return false;
    } while (TrimField(line).empty());
    const std::vector<std::string> fields = SplitFields(line);
    int parlorNumber = 0;
    if (Field(fields, 1) != "Animal#" || Field(fields, 2).empty() ||
        !ParseWholeNumber(Field(fields, 2), parlorNumber)) {
        const std::string problem =
            LineMessage(Translate("This file does not appear to be a Greenoak Parlour Server export file."));
        // A bad last line after animal lines is where the data end; anywhere else the file is not
        // one of this format.
        if (m_animalLines == 0)
            return Fail(problem);
        while (ReadLine(line))
            if (!TrimField(line).empty())
                return Fail(problem);
        // An error text here means that the loop stopped on a failed read and not at the end of
        // the file, so the bad line is not taken for the end of the data.
        if (!GetErrorText().empty())
            return false;
        ReportMessage(kWarning, problem);
        return false;
    }
    // Counted before the key is looked at, so a line with a key that is not handled below still
    // shows the file to be of this format.
    ++m_animalLines;
    CImportRecord& r = m_record;
    r.ParlorNumber.Set(parlorNumber);
    const std::string& key = Field(fields, 3);
    const std::string& value = Field(fields, 4);
    if (key == "RFIDTag1") {
        if (!value.empty())
            r.RFID.Set(value);
    } else if (key == "Name") {
        if (!value.empty())
            r.BarnName.Set(value);
    } else if (key == "Group" || key == "AnimalPen") {
        if (const int group = LeadingWholeNumber(value); group != 0)
            r.GroupNumber.Set(group);
    } else if (key == "BreedDate") {
        ReadParlourDate(value, r.BreedingDate);
    } else if (key == "CalvedDate") {
        ReadParlourDate(value, r.CalvingDate);
    } else if (key == "DryDate") {
        ReadParlourDate(value, r.DryDate);
    } else if (key == "iMilk") {
        // Tenths of a kilogram; the import takes this format's weights as kilograms.
        double tenths = 0;
        const std::string milk = TrimField(Field(fields, 5));
        // A value of 253 gives 25.3. Zero or an unreadable number gives no weight, but the date
        // and the milking number are still set.
        if (ParseDecimalNumber(milk, tenths) && tenths > 0)
            r.MilkWeight.Set(tenths / 10);
        const std::string day = value.substr(0, 10);
        r.TestDate.present =
            GetDateField(day, 0, static_cast<int>(day.size()), r.TestDate.value, "YYYY/MM/DD");
        // The first iMilk line of a parlour number and day is milking 1, the second milking 2. The
        // counts last for the whole file, so an animal's lines need not stand together.
        r.MilkingNumber.Set(++m_milkingCounts[std::to_string(parlorNumber) + "_" + day]);
    }
    return true;
}
