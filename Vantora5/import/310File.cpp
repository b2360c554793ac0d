/*
 * Reads comma-separated animal records whose 34 fields are known by position alone.
 * HoldsRecordAtStart judges from sample lines whether a text has this layout, and ReadNextRecord
 * turns one line into m_record. Both step through a line with GetNextField, which moves a shared
 * position, so fields must be taken in file order and none left out. The Parse methods report
 * whether a field held a usable value, and that answer becomes the value's present flag.
 */
#include "import/310File.h"

#include "database/Messages.h"

C310File::C310File() : CImportFile(nullptr) {}

// Returns the text up to the next comma and moves pos past it. For "12,,7" the calls give "12", an
// empty field and "7", with pos at 3, 4 and 5. From then on every call gives an empty field, so a
// short line simply leaves its last values unset. Quotes have no special meaning: a comma always
// ends the field.
std::string C310File::GetNextField(std::string_view line, size_t& pos) {
    if (pos >= line.size())
        return {};
    const size_t comma = line.find(',', pos);
    const size_t end = comma == std::string_view::npos ? line.size() : comma;
    std::string field(line.substr(pos, end - pos));
    pos = comma == std::string_view::npos ? line.size() : comma + 1;
    return field;
}

bool C310File::ParseText(std::string_view field, std::string& out) {
    if (field.empty())
        return false;
    out = DecodeFieldText(field);
    return true;
}

bool C310File::ParseInt(std::string_view field, int& out) {
    return ParseWholeNumber(field, out);
}

bool C310File::ParseDouble(std::string_view field, double& out) {
    return ParseDecimalNumber(field, out);
}

// Takes eight characters as year, month and day. A day of 00 counts as the first of the month, so
// 20240300 becomes 1 March 2024. A field of another length or with unreadable parts leaves out as
// it was, while a date that is not valid sets it to null; both return false.
bool C310File::ParseDate(std::string_view field, platform::DateTime& out) {
    int year = 0, month = 0, day = 0;
    if (field.size() != 8 || !ParseInt(field.substr(0, 4), year) || !ParseInt(field.substr(4, 2), month) ||
        !ParseInt(field.substr(6, 2), day))
        return false;
    const platform::DateTime date(year, month, day == 0 ? 1 : day);
    if (!date.IsValid()) {
        out = platform::DateTime::Null();
        return false;
    }
    out = date;
    return true;
}

bool C310File::HoldsRecordAtStart(const std::vector<std::string>& lines) const {
    // The kind of each field: text, integer, decimal (F) or date.
    static constexpr std::string_view kKinds = "TITTTDTTTTDDIDFFFFITDIFFFFFTTDIIDT";
    static_assert(kKinds.size() == 34);
    return AnyRecordAmong(lines, 0, [](std::string_view line) {
        if (line.find(',') == std::string_view::npos)
            return LineFit::NotRecord;
        size_t pos = 0;
        int read = 0, unread = 0;
        bool named = false;
        for (size_t i = 0; i < kKinds.size() && pos < line.size(); ++i) {
            const std::string field = GetNextField(line, pos);
            int whole = 0;
            double decimal = 0;
            bool reads = true;
            switch (kKinds[i]) {
            case 'T':
                // Text fields fit anything, so they do not count for or against the line. The
                // first one, when filled, does name the animal, as does a readable number in the
                // second field.
                named = named || (i == 0 && !field.empty());
                continue;
            case 'I':
                reads = ParseInt(field, whole);
                named = named || (i == 1 && reads);
                break;
            case 'F':
                reads = ParseDouble(field, decimal);
                break;
            default: // eight digits, whether or not they are a day of the calendar
                reads = field.size() == 8 && ParseInt(field, whole);
                break;
            }
            if (!field.empty())
                ++(reads ? read : unread);
        }
        // "Bess,12,,,,20200115" is a record: it is named, and two fields read against none that do
        // not. A heading such as "Name,Number,,,,Birthday" is named too, but has none against two.
        // A tie is not enough, so a line of nothing but text is refused.
        return named && read > unread ? LineFit::Record : LineFit::NotRecord;
    });
}

// Returns false when no line is left. The record is cleared first, so no value of the previous
// animal can remain.
bool C310File::ReadNextRecord() {
    ClearRecord();
    std::string line;
    if (!ReadLine(line))
        return false;
    // The line feed belongs to no field: left on, it would spoil a number or date in the last one.
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    CImportRecord& r = m_record;
    size_t pos = 0;
    auto text = [&](CImportValue<std::string>& v) {
        v.present = ParseText(GetNextField(line, pos), v.value);
    };
    auto whole = [&](CImportValue<int>& v) { v.present = ParseInt(GetNextField(line, pos), v.value); };
    auto decimal = [&](CImportValue<double>& v) {
        v.present = ParseDouble(GetNextField(line, pos), v.value);
    };
    auto date = [&](CImportValue<platform::DateTime>& v) {
        v.present = ParseDate(GetNextField(line, pos), v.value);
    };
    // These calls are the column layout. Each one moves pos by a field, so the spare columns must
    // be read as well, or every later value would come from the wrong column.
    text(r.BarnName);
    whole(r.ComputerNumber);
    text(r.SpareText1);
    text(r.RegistrationNumber);
    text(r.StringNumber);
    date(r.Birthday);
    text(r.SireRegistrationNumber);
    text(r.SireNAABCode);
    text(r.DamBarnName);
    text(r.DamRegistrationNumber);
    date(r.DryDate);
    date(r.CullDate);
    GetNextField(line, pos); // the exit reason code, which the herd's codes do not follow
    date(r.TestDate);
    decimal(r.MilkWeight);
    decimal(r.FatPercent);
    decimal(r.ProteinPercent);
    decimal(r.SpareNumber1);
    whole(r.SCC);
    text(r.SpareText2);
    date(r.CalvingDate);
    whole(r.TestLactation);
    decimal(r.SpareNumber2);
    decimal(r.SpareNumber3);
    decimal(r.SpareNumber4);
    decimal(r.SpareNumber5);
    decimal(r.SpareNumber6);
    text(r.BreedingSire);
    text(r.SpareText3);
    date(r.BreedingDate);
    whole(r.SpareInt1);
    whole(r.SpareInt2);
    date(r.OtherBreedingDate);
    text(r.SpareText4);
    // A line without identity is warned about but still returns true, since false would tell the
    // caller that the file has ended.
    if (!r.HasIdentity())
        WarnLine(Translate("The line names no animal."));
    return true;
}
