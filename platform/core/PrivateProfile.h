#pragma once
// A private-profile ("INI") text file read and written value by value: "[Section]" lines, then
// "Key=Value" lines. Section and key names match without regard to letter case; the first section
// and the first key of a name win. A read trims the value, drops one pair of enclosing quotes and
// keeps at most 1023 characters; an absent key gives the caller's default. A write replaces the
// key's value where it stands, adds a new key at the end of its section and a new section at the
// end of the file, and saves the file at once (to a temporary name, then renamed into place).
// A missing or unreadable file reads as empty. Files are written UTF-8 and read as UTF-8, or as
// Windows-1252 when they are not valid UTF-8.
#include <string>
#include <string_view>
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
    // False when the file could not be saved (the value is kept in memory all the same).
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);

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
    bool Save() const;
    // Index of the section line, or -1.
    int FindSection(std::string_view section) const;
    // Index of the key's line within the section starting at `sectionLine`, or -1.
    int FindKey(int sectionLine, std::string_view key) const;

    std::string m_path;
    std::vector<Line> m_lines;
};

} // namespace platform
