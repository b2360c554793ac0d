#pragma once
// A custom import: a text file of the user's own, one record per line, cut into fixed column
// ranges or into fields delimited by commas or semicolons. The same object holds one definition as
// the herd file stores it (tables CustomImport and CustomImportField) and reads a file by it, so
// the setup window edits exactly what the import uses.
//
// Import format code 1000 + CustomImportID names a definition.
#include "import/ImportFile.h"

#include <string>
#include <utility>
#include <vector>

class CVTDatabase;

class CCustomImportFile : public CImportFile {
public:
    // One field of the definition; columns count from 0 and the last one is inside the field.
    struct CUSTOM_IMPORT_FIELD_INFO {
        int FieldType = 0;
        int BeginColumn = 0;
        int EndColumn = 0;
    };
    // The field type of a field that is passed over. The herd file stores it as this plus the
    // field's position, so that no two rows of a definition carry the same type.
    static constexpr int kSkipField = 9999;
    static constexpr int kFirstCustomCode = 1000;
    // Field type codes the engine asks about.
    static constexpr int kTestDayMilkWt = 3;
    static constexpr int kTestDate = 13;

    // An empty definition: delimited by commas, no lines skipped, one pass, DateFormat 3, no
    // fields. defaultTestDate is the test date of records that carry milk but no test date.
    CCustomImportFile(CHerdDocument* document, const platform::DateTime& defaultTestDate);

    // Replaces the definition by the stored one. False without a message when there is none;
    // false after reporting a database failure.
    bool LoadDefinition(CVTDatabase* database, int customImportID);
    // Stores the definition over the existing row of that id, fields and all, in one transaction.
    // False without a message when the row is missing; false after reporting a database failure,
    // with the stored definition as it was.
    bool SaveDefinition(CVTDatabase* database, int customImportID);

    // The stored definitions, CustomImportID and Name, in table order. Throws CVTDBException.
    static std::vector<std::pair<int, std::string>> ListDefinitions(CVTDatabase* database);

    void AddField(int type, int beginColumn, int endColumn);
    // An index at or past the end leaves the outputs as they were and answers false.
    bool GetField(int index, int& type, int& beginColumn, int& endColumn) const;
    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    void RemoveAllFields() { m_fields.clear(); }
    // True when a field of that type is in the definition.
    bool HasFieldType(int type) const;
    // The import asks the user for a test date: milk weights without a test date field.
    bool NeedsTestDate() const { return HasFieldType(kTestDayMilkWt) && !HasFieldType(kTestDate); }

    std::string GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    std::string GetFileNamePattern() const { return m_fileNamePattern; }
    void SetFileNamePattern(std::string pattern) { m_fileNamePattern = std::move(pattern); }
    int GetNumSkipLines() const { return m_numSkipLines; }
    void SetNumSkipLines(int count) { m_numSkipLines = count; }
    int GetNumPasses() const { return m_numPasses; }
    void SetNumPasses(int passes) { m_numPasses = passes; }
    int GetDateFormat() const { return m_dateFormat; }
    void SetDateFormat(int code) { m_dateFormat = code; }
    bool IsDelimited() const { return m_isDelimited; }
    void SetDelimited(bool delimited) { m_isDelimited = delimited; }
    bool GetUseSemicolons() const { return m_useSemicolons; }
    void SetUseSemicolons(bool semicolons) { m_useSemicolons = semicolons; }

    // The field type table: 29 entries in a fixed order, the skip field last.
    int GetFieldTypeCount() const;
    int GetFieldTypeCodeByIndex(int index) const;
    // Translated labels; "Last Kidding Date" for code 19 in a goat herd.
    std::string GetFieldTypeNameByIndex(int index) const;
    // Empty for a code not in the table.
    std::string GetFieldTypeName(int code) const;
    // The code of a translated label; -1 when none matches.
    int GetFieldTypeCode(const std::string& label) const;

    // The layout handed to GetDateField for a DateFormat code 1 to 7; empty for any other.
    static std::string DateFormatLayout(int code);
    static constexpr int kDateFormatCount = 7;

    bool ReadNextRecord() override;

protected:
    // After the lines the definition skips, a line is a record when it names an animal in a field
    // the definition gives (barn name, computer, parlour or RFID number) and, when the definition
    // has numbers or dates, at least one of them reads and no more of them fail than read.
    bool HoldsRecordAtStart(const std::vector<std::string>& lines) const override;

private:
    void ReadDelimited(const std::string& line);
    void ReadFixed(const std::string& line);
    // Stores one field's text in the record by its type (the text already read and trimmed).
    void ApplyText(int type, const std::string& text, bool read);
    void ApplyBreed(const std::string& text);

    std::vector<CUSTOM_IMPORT_FIELD_INFO> m_fields;
    bool m_isDelimited = true;
    bool m_useSemicolons = false;
    int m_numSkipLines = 0;
    int m_numPasses = 1;
    std::string m_name;
    std::string m_fileNamePattern;
    int m_dateFormat = 3;
    std::string m_dateFormatText;
    platform::DateTime m_defaultTestDate;
    bool m_headerSkipped = false;
    bool m_breedsRead = false;
    std::vector<std::pair<int, std::string>> m_breeds; // the herd's breeds, by name
};
