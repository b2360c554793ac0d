/*
 * Imports text files whose layout the user defines. A definition is a list of typed fields plus
 * settings for skipped lines, delimiter and date format; it is loaded from and saved to two
 * database tables, or built up with AddField. ReadNextRecord walks that list over each line, and
 * ReadDelimited or ReadFixed passes each piece of text to ApplyText, which converts it by the
 * type's Parse kind and stores it in m_record. The kFieldTypes table ties type codes to labels and
 * Parse kinds for both the reading and the field type names.
 */
#include "import/CustomImportFile.h"

#include "database/CustomImportFieldRS.h"
#include "database/CustomImportRS.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "database/VTTransactionGuard.h"
#include "model/HerdDocument.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <cstdint>

namespace {

// Bits of the stored NumSkipLines beside the count.
constexpr std::uint32_t kDelimitedBit = 0x80000000u;
constexpr std::uint32_t kSemicolonBit = 0x08000000u;
// The low 16 bits hold the count, up to 65535. A stored 0x88000002 means delimited, with
// semicolons, and two lines to skip.
constexpr std::uint32_t kCountBits = 0xFFFFu;

// Selects the conversion in ApplyText. Text and RequiredText are handled alike there; they differ
// in the flag that ReadFixed passes to GetStringField.
enum class Parse { Text, RequiredText, Int, Double, Date, Breed, Gender, RFID, Skip };

// The code is what definitions store and what the target functions below switch on, so changing
// one would alter the meaning of saved definitions. The label is the untranslated text.
struct FieldTypeInfo {
    int code;
    const char* label;
    Parse parse;
};

// The order is the one the setup window lists; the index is what GetFieldTypeNameByIndex takes.
const FieldTypeInfo kFieldTypes[] = {
    {1, "Barn Name/Number", Parse::RequiredText},
    {2, "Computer Number", Parse::Int},
    {26, "RFID", Parse::RFID},
    {3, "Test Day Milk Wt", Parse::Double},
    {4, "Reg Number", Parse::Text},
    {5, "String Number", Parse::Text},
    {6, "Birthday", Parse::Date},
    {7, "Sire Reg Number", Parse::Text},
    {8, "Sire Barn Name", Parse::Text},
    {9, "Dam Reg Number", Parse::Text},
    {10, "Dam Barn Name", Parse::Text},
    {11, "Dry Date", Parse::Date},
    {12, "Cull Date", Parse::Date},
    {13, "Test Date", Parse::Date},
    {14, "Test Day Fat %", Parse::Double},
    {16, "Test Day Pro %", Parse::Double},
    {18, "Test Day SCC", Parse::Int},
    {19, "Calving Date", Parse::Date},
    {20, "Breeding Date", Parse::Date},
    {21, "Breeding Sire", Parse::Text},
    {22, "Visible ID", Parse::Text},
    {23, "Diag PG Date", Parse::Date},
    {24, "Heat Date", Parse::Date},
    {25, "Breed", Parse::Breed},
    {27, "Milking Number", Parse::Int},
    {28, "Gender", Parse::Gender},
    {29, "Monitor Tag", Parse::Text},
    {30, "Parlour Number", Parse::Int},
    {CCustomImportFile::kSkipField, " (Skip Field)", Parse::Skip},
};
constexpr int kFieldTypeCount = static_cast<int>(std::size(kFieldTypes));
constexpr int kCalvingDateCode = 19;

// Gives null for a code not in the table. The line readers skip such a field before they call
// ApplyText, which uses the result unchecked.
const FieldTypeInfo* FindFieldType(int code) {
    for (const FieldTypeInfo& info : kFieldTypes)
        if (info.code == code)
            return &info;
    return nullptr;
}

// The four target functions have to agree with the Parse column of kFieldTypes. A code marked
// Text, Int, Double or Date that has no case in its function gives null, and ApplyText then drops
// the field without a message. A new field type therefore needs both a table row and a case.
CImportValue<std::string>* TextTarget(CImportRecord& r, int code) {
    switch (code) {
    case 1:
        return &r.BarnName;
    case 4:
        return &r.RegistrationNumber;
    case 5:
        return &r.StringNumber;
    case 7:
        return &r.SireRegistrationNumber;
    case 8:
        return &r.SireBarnName;
    case 9:
        return &r.DamRegistrationNumber;
    case 10:
        return &r.DamBarnName;
    case 21:
        return &r.BreedingSire;
    case 22:
        return &r.VisibleID;
    case 26:
        return &r.RFID;
    case 29:
        return &r.MonitorTag;
    default:
        return nullptr;
    }
}

CImportValue<int>* IntTarget(CImportRecord& r, int code) {
    switch (code) {
    case 2:
        return &r.ComputerNumber;
    case 18:
        return &r.SCC;
    case 27:
        return &r.MilkingNumber;
    case 30:
        return &r.ParlorNumber;
    default:
        return nullptr;
    }
}

CImportValue<double>* DoubleTarget(CImportRecord& r, int code) {
    switch (code) {
    case 3:
        return &r.MilkWeight;
    case 14:
        return &r.FatPercent;
    case 16:
        return &r.ProteinPercent;
    default:
        return nullptr;
    }
}

CImportValue<platform::DateTime>* DateTarget(CImportRecord& r, int code) {
    switch (code) {
    case 6:
        return &r.Birthday;
    case 11:
        return &r.DryDate;
    case 12:
        return &r.CullDate;
    case 13:
        return &r.TestDate;
    case 19:
        return &r.CalvingDate;
    case 20:
        return &r.BreedingDate;
    case 23:
        return &r.ConfirmedPregnantDate;
    case 24:
        return &r.HeatDate;
    default:
        return nullptr;
    }
}

} // namespace

CCustomImportFile::CCustomImportFile(CHerdDocument* document, const platform::DateTime& defaultTestDate)
    : CImportFile(document), m_defaultTestDate(defaultTestDate) {}

bool CCustomImportFile::LoadDefinition(CVTDatabase* database, int customImportID) {
    // Cleared first, so that loading again replaces the fields and does not add to them. After a
    // failed load the list may be empty or incomplete.
    m_fields.clear();
    try {
        CCustomImportRS rs(database);
        rs.m_strFilter = FormatText("CustomImportID = %d", customImportID);
        rs.Open();
        if (rs.IsEOF()) {
            rs.Close();
            return false;
        }
        // The delimited bit is the sign bit of the stored int, so a delimited definition reads as
        // a negative number. The tests are made on the unsigned form.
        const auto stored = static_cast<std::uint32_t>(rs.m_NumSkipLines);
        m_isDelimited = (stored & kDelimitedBit) != 0;
        m_useSemicolons = m_isDelimited && (stored & kSemicolonBit) != 0;
        m_numSkipLines = static_cast<int>(stored & kCountBits);
        m_numPasses = rs.m_NumPasses;
        m_name = rs.m_Name;
        m_fileNamePattern = rs.m_FileNamePattern;
        m_dateFormat = rs.m_DateFormat;
        rs.Close();

        CCustomImportFieldRS fields(database);
        fields.m_strFilter = FormatText("CustomImportID = %d", customImportID);
        // For a delimited definition SaveDefinition writes each field's position as its begin
        // column, so this sort brings the fields back in the order of the line.
        fields.m_strSort = "BeginColumn";
        // Skipped fields are stored as kSkipField plus their position; std::min folds them back to
        // the one code used in memory.
        for (fields.Open(); !fields.IsEOF(); fields.MoveNext())
            AddField(std::min(fields.m_FieldType, kSkipField), fields.m_BeginColumn, fields.m_EndColumn);
        fields.Close();
    } catch (const CVTDBException& e) {
        ReportDBException("Unable to load custom import definition", e);
        return false;
    }
    return true;
}

bool CCustomImportFile::SaveDefinition(CVTDatabase* database, int customImportID) {
    try {
        // The settings and the field rows change together in one transaction. Only an existing
        // definition is updated: if the ID has no row, nothing is added and the result is false.
        CVTTransactionGuard guard(*database);
        CCustomImportRS rs(database);
        rs.m_strFilter = FormatText("CustomImportID = %d", customImportID);
        rs.Open();
        if (rs.IsEOF())
            return false; // the guard rolls back
        rs.Edit();
        // The field rows are replaced as a whole, so removed or reordered fields leave no old rows
        // behind.
        database->ExecuteSQL(
            FormatText("DELETE FROM CustomImportField WHERE CustomImportID = %d", customImportID));
        std::uint32_t stored = static_cast<std::uint32_t>(m_numSkipLines) & kCountBits;
        if (m_isDelimited) {
            stored |= kDelimitedBit;
            if (m_useSemicolons)
                stored |= kSemicolonBit;
        }
        rs.m_NumSkipLines = static_cast<int>(stored);
        rs.m_NumPasses = m_numPasses;
        rs.m_Name = m_name;
        rs.m_FileNamePattern = m_fileNamePattern;
        rs.m_DateFormat = m_dateFormat;
        rs.Update();
        rs.Close();

        CCustomImportFieldRS fields(database);
        fields.Open();
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const CUSTOM_IMPORT_FIELD_INFO& f = m_fields[i];
            const int position = static_cast<int>(i);
            fields.AddNew();
            fields.m_CustomImportID = customImportID;
            // Skipped fields at positions 1 and 3 are stored as kSkipField + 1 and kSkipField + 3,
            // so no two of them share a stored type.
            fields.m_FieldType = f.FieldType >= kSkipField ? kSkipField + position : f.FieldType;
            // A delimited field has no columns of its own; its position takes their place and
            // preserves the order for LoadDefinition.
            fields.m_BeginColumn = m_isDelimited ? position : f.BeginColumn;
            fields.m_EndColumn = m_isDelimited ? position : f.EndColumn;
            fields.m_Flags = 0;
            fields.Update();
        }
        fields.Close();
        // Reached only after the last row is written; an exception before this skips the commit.
        guard.Commit();
    } catch (const CVTDBException& e) {
        ReportDBException("Unable to save custom import definition", e);
        return false;
    }
    return true;
}

// Unlike loading and saving, this does not catch CVTDBException, so the caller has to be ready for
// it.
std::vector<std::pair<int, std::string>> CCustomImportFile::ListDefinitions(CVTDatabase* database) {
    std::vector<std::pair<int, std::string>> definitions;
    CCustomImportRS rs(database);
    for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
        definitions.emplace_back(rs.m_CustomImportID, rs.m_Name);
    rs.Close();
    return definitions;
}

void CCustomImportFile::AddField(int type, int beginColumn, int endColumn) {
    // Folds a type at or above kSkipField to that one code, so the rest of the class can look it
    // up in the table.
    m_fields.push_back({type >= kSkipField ? kSkipField : type, beginColumn, endColumn});
}

bool CCustomImportFile::GetField(int index, int& type, int& beginColumn, int& endColumn) const {
    // On a bad index the three outputs keep what the caller had in them.
    if (index < 0 || index >= GetFieldCount())
        return false;
    const CUSTOM_IMPORT_FIELD_INFO& f = m_fields[static_cast<size_t>(index)];
    type = f.FieldType;
    beginColumn = f.BeginColumn;
    endColumn = f.EndColumn;
    return true;
}

bool CCustomImportFile::HasFieldType(int type) const {
    return std::any_of(m_fields.begin(), m_fields.end(),
                       [type](const CUSTOM_IMPORT_FIELD_INFO& f) { return f.FieldType == type; });
}

int CCustomImportFile::GetFieldTypeCount() const {
    return kFieldTypeCount;
}

int CCustomImportFile::GetFieldTypeCodeByIndex(int index) const {
    return index >= 0 && index < kFieldTypeCount ? kFieldTypes[index].code : -1;
}

std::string CCustomImportFile::GetFieldTypeNameByIndex(int index) const {
    if (index < 0 || index >= kFieldTypeCount)
        return {};
    return GetFieldTypeName(kFieldTypes[index].code);
}

std::string CCustomImportFile::GetFieldTypeName(int code) const {
    const FieldTypeInfo* info = FindFieldType(code);
    if (!info)
        return {};
    // Species 2 sees another name for the same code. Without a document the table's label is used.
    if (code == kCalvingDateCode && m_pDoc && m_pDoc->GetSpeciesID() == 2)
        return Translate("Last Kidding Date");
    return Translate(info->label);
}

int CCustomImportFile::GetFieldTypeCode(const std::string& label) const {
    // Compares with the displayed name, so the label must be in the form GetFieldTypeName gives
    // for the current language and species. "Last Kidding Date" finds code 19 only while the
    // document's species is 2.
    for (const FieldTypeInfo& info : kFieldTypes)
        if (GetFieldTypeName(info.code) == label)
            return info.code;
    return -1;
}

std::string CCustomImportFile::DateFormatLayout(int code) {
    static const char* const layouts[] = {"YYMMDD",      "MMDDYY",   "YYYYMMDD", "MM/DD/YYYY",
                                          "mmm d, yyyy", "DD/MM/YY", "MM/DD/YY"};
    // Codes count from 1, so 3 gives "YYYYMMDD". Any code out of range gives an empty string,
    // which callers take to mean that m_dateFormatText stays in use. kDateFormatCount must not
    // exceed the size of the table.
    return code >= 1 && code <= kDateFormatCount ? layouts[code - 1] : std::string();
}

bool CCustomImportFile::ReadNextRecord() {
    if (Ended())
        return false;
    ClearRecord();
    if (const std::string layout = DateFormatLayout(m_dateFormat); !layout.empty())
        m_dateFormatText = layout;
    std::string line;
    if (!ReadLine(line))
        return false;
    if (!m_headerSkipped) {
        for (int i = 0; i < m_numSkipLines; ++i)
            if (!ReadLine(line))
                return false;
        m_headerSkipped = true;
    }
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    // A blank line gives a cleared record and leaves before the default test date could be added.
    if (line.empty())
        return true;
    if (m_isDelimited)
        ReadDelimited(line);
    else
        ReadFixed(line);
    CImportRecord& r = m_record;
    // A milk weight or cell count needs a test day to belong to. The line's own date takes
    // precedence, and a line without these two values gets no default.
    if ((r.MilkWeight.present || r.SCC.present) && !r.TestDate.present)
        r.TestDate.Set(m_defaultTestDate);
    return true;
}

bool CCustomImportFile::HoldsRecordAtStart(const std::vector<std::string>& lines) const {
    // Picks the layout as ReadNextRecord does, but in a local, because this method is const and
    // may run before any record is read.
    std::string layout = DateFormatLayout(m_dateFormat);
    if (layout.empty())
        layout = m_dateFormatText;
    // Whether the definition has number or date fields to judge a line by. If it has none, a name
    // alone must be enough.
    const bool typed = std::any_of(m_fields.begin(), m_fields.end(), [](const CUSTOM_IMPORT_FIELD_INFO& f) {
        const FieldTypeInfo* info = FindFieldType(f.FieldType);
        return info &&
               (info->parse == Parse::Int || info->parse == Parse::Double || info->parse == Parse::Date);
    });
    return AnyRecordAmong(
        lines, static_cast<size_t>(std::max(0, m_numSkipLines)), [&](std::string_view line) {
            const char delimiter = m_useSemicolons ? ';' : ',';
            // A line of one field is no record of a definition of several.
            if (m_isDelimited && m_fields.size() > 1 && line.find(delimiter) == std::string_view::npos)
                return LineFit::NotRecord;
            size_t pos = 0;
            bool named = false;
            int read = 0, unread = 0;
            for (const CUSTOM_IMPORT_FIELD_INFO& f : m_fields) {
                const FieldTypeInfo* info = FindFieldType(f.FieldType);
                if (!info)
                    continue;
                std::string text;
                if (m_isDelimited)
                    text = TrimField(GetDelimitedField(line, pos, delimiter));
                else
                    GetStringField(line, f.BeginColumn, std::max(0, f.EndColumn - f.BeginColumn + 1), text,
                                   false);
                // A blank field counts neither for nor against the line.
                if (text.empty())
                    continue;
                bool reads = true;
                int whole = 0;
                double decimal = 0;
                platform::DateTime date;
                switch (info->parse) {
                case Parse::Int:
                    reads = ParseWholeNumber(text, whole);
                    break;
                case Parse::Double:
                    // In a file split at semicolons "12,5" becomes 12.5, the same change ApplyText
                    // makes.
                    if (m_isDelimited)
                        std::replace(text.begin(), text.end(), ',', '.');
                    reads = ParseDecimalNumber(text, decimal);
                    break;
                case Parse::Date:
                    reads = GetDateField(text, 0, static_cast<int>(text.size()), date, layout);
                    break;
                default:
                    // Barn name and RFID name the animal by being filled in. Text proves nothing
                    // about the layout, so the continue keeps it out of the tally.
                    named = named || f.FieldType == 1 || f.FieldType == 26;
                    continue;
                }
                // Computer and parlour numbers name the animal only if they read as whole numbers.
                named = named || (reads && (f.FieldType == 2 || f.FieldType == 30));
                ++(reads ? read : unread);
            }
            // Three fields read and two unread make a record; one read and two unread do not. This
            // keeps out a line of column titles: "Barn,Milk,Date" fills the barn name, but its
            // milk weight and date do not read.
            return named && (!typed || (read > 0 && read >= unread)) ? LineFit::Record : LineFit::NotRecord;
        });
}

void CCustomImportFile::ReadDelimited(const std::string& line) {
    const char delimiter = m_useSemicolons ? ';' : ',';
    size_t pos = 0;
    for (const CUSTOM_IMPORT_FIELD_INFO& f : m_fields) {
        const FieldTypeInfo* info = FindFieldType(f.FieldType);
        if (!info)
            continue;
        // Called for skipped fields as well, because it is what moves pos on; otherwise the fields
        // after a skipped one would take the wrong text.
        const std::string text = TrimField(GetDelimitedField(line, pos, delimiter));
        if (info->parse != Parse::Skip)
            ApplyText(f.FieldType, text, !text.empty());
    }
}

void CCustomImportFile::ReadFixed(const std::string& line) {
    for (const CUSTOM_IMPORT_FIELD_INFO& f : m_fields) {
        const FieldTypeInfo* info = FindFieldType(f.FieldType);
        if (!info || info->parse == Parse::Skip)
            continue;
        // Both end columns belong to the field, so 5 to 9 is five characters wide. An end before
        // the begin gives a width of 0, not a negative one.
        const int width = std::max(0, f.EndColumn - f.BeginColumn + 1);
        std::string text;
        const bool required = info->parse == Parse::RequiredText || info->parse == Parse::Breed;
        const bool read = GetStringField(line, f.BeginColumn, width, text, required);
        ApplyText(f.FieldType, text, read);
    }
}

// The type must be one FindFieldType knows. If a definition lists a text type twice, the later
// field decides, and a blank one clears what the earlier one set.
void CCustomImportFile::ApplyText(int type, const std::string& text, bool read) {
    const FieldTypeInfo* info = FindFieldType(type);
    CImportRecord& r = m_record;
    switch (info->parse) {
    case Parse::Text:
    case Parse::RequiredText:
        if (auto* v = TextTarget(r, type)) {
            v->value = read ? text : std::string();
            v->present = read;
        }
        break;
    case Parse::RFID:
        r.RFID.value = TrimField(text);
        r.RFID.present = read && !r.RFID.value.empty();
        break;
    case Parse::Int:
        // Present only if the text was read and is a whole number; otherwise the value counts as
        // missing and no warning is given.
        if (auto* v = IntTarget(r, type))
            v->present = read && ParseWholeNumber(text, v->value);
        break;
    case Parse::Double:
        if (auto* v = DoubleTarget(r, type)) {
            // A delimited file may write the decimal comma.
            std::string number = text;
            if (m_isDelimited)
                std::replace(number.begin(), number.end(), ',', '.');
            v->present = read && ParseDecimalNumber(number, v->value);
        }
        break;
    case Parse::Date:
        // The layout is the one ReadNextRecord set from the definition before reading the line.
        if (auto* v = DateTarget(r, type))
            v->present =
                read && GetDateField(text, 0, static_cast<int>(text.size()), v->value, m_dateFormatText);
        break;
    case Parse::Breed:
        if (read && !text.empty())
            ApplyBreed(text);
        break;
    case Parse::Gender: {
        // The herd knows female and male only; any other letter says nothing of the sex.
        const char c = read && !text.empty() ? text[0] : '\0';
        // Only the first letter counts, in either case: "female", "f" and "F" all give 'F'.
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper == 'F' || upper == 'M')
            r.Gender.Set(upper);
        else
            r.Gender.present = false;
        break;
    }
    case Parse::Skip:
        break;
    }
}

void CCustomImportFile::ApplyBreed(const std::string& text) {
    if (!m_breedsRead) {
        // Set before the attempt, so a failed read is not repeated for each further line. The list
        // is fetched only once a line gives a breed.
        m_breedsRead = true;
        try {
            m_breeds = ReadHerdBreeds();
        } catch (const CVTDBException&) {
            // Without the breeds every breed is reported unknown below.
        }
    }
    // Names match without regard to case, and the first match wins. Without one the breed stays
    // unset, and the line gets a warning but is still imported.
    for (const auto& [id, name] : m_breeds)
        if (platform::EqualsNoCase(name, text)) {
            m_record.BreedID.Set(id);
            return;
        }
    WarnLine(FormatTranslated("Unknown breed: %s", text.c_str()));
}
