#pragma once
// A private-profile ("INI") text file read and written value by value: "[Section]" lines, then
// "Key=Value" lines. Section and key names match without regard to letter case; the first section
// and the first key of a name win. A read trims the value, drops one pair of enclosing quotes and
// keeps at most 1023 characters; an absent key gives the caller's default. A write replaces the
// key's value where it stands, adds a new key at the end of its section and a new section at the
// end of the file, and saves the file at once through the file replacer, unless saving is deferred:
// then the file is written whole by Save.
// A missing or unreadable file reads as empty; GetLoadError says why a file that is there could not be
// read whole. Files are written UTF-8 and read as UTF-8, or as Windows-1252 when they are not valid
// UTF-8.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class PrivateProfileFile {
public:
    explicit PrivateProfileFile(std::string path);

    const std::string& GetPath() const { return m_path; }

    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultText) const;
    // The value's leading signed whole number (0 when it has none); the default when absent.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    bool HasKey(std::string_view section, std::string_view key) const;
    // The number of lines the file holds.
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    // Why the file at the path could not be read whole (the system's reason, "File too large" for
    // one far larger than any profile, "This is not a regular file."); empty when it was read, or
    // when there is no file.
    const std::string& GetLoadError() const { return m_loadError; }
    // Whether no line holds more than blanks.
    bool IsBlank() const;
    // False when the file could not be saved (the value is kept in memory all the same).
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);

    // Forgets every line, as for a new file: the next Save replaces the file with what is written
    // from now on.
    void Clear();
    // While deferred, writes change the values in memory only.
    void DeferSaving(bool defer);
    // Writes the whole file in place of the old one; false, with the system's reason in
    // GetSaveError and the previous file as it was, when that failed.
    bool Save();
    // Whether values were written that the file does not hold yet.
    bool HasUnsavedChanges() const { return m_unsaved; }
    const std::string& GetSaveError() const { return m_error; }

    // The longest value a read returns, in characters.
    static constexpr size_t kMaxValueChars = 1023;

private:
    struct Line {
        std::string text;    // as written in the file
        std::string section; // for a section line: its name
        std::string key;     // for a key line: its name
        std::string value;   // for a key line: its value as stored (trimmed)
        bool isSection = false;
        bool isKey = false;
    };

    void Load();
    // After a write: saves now unless saving is deferred.
    bool Changed();
    // Index of the section line, or -1.
    int FindSection(std::string_view section) const;
    // Index of the key's line within the section starting at `sectionLine`, or -1.
    int FindKey(int sectionLine, std::string_view key) const;

    std::string m_path;
    std::vector<Line> m_lines;
    // The first line of each section by its case-folded name, made when first needed and dropped
    // when lines move: a large file is not searched line by line for every value.
    mutable std::unordered_map<std::string, int> m_sectionIndex;
    mutable bool m_indexed = false;
    std::string m_error;
    std::string m_loadError;
    bool m_deferred = false;
    bool m_unsaved = false;
};

} // namespace platform
