/*
 * Keeps a profile file as a list of lines, each with its original text and, for sections and keys,
 * the parsed names and value. The constructor loads the list, reads look values up in it, and a
 * write changes the list and then saves the whole of it unless saving is deferred. Lookups go
 * through an index of section line numbers, which must be dropped whenever lines move.
 */
#include "platform/core/PrivateProfile.h"

#include "platform/core/FileAccess.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/PlatformTexts.h"
#include "platform/core/Text.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace platform {

namespace {

// The file's size limit: a design file is a few hundred kilobytes at most, so anything far larger
// is not one and is not held in memory.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

// Why the file at the path cannot be read whole; empty when it can, or when there is none.
std::string ReadProblem(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? std::string() : std::generic_category().message(errno);
    // The kind of file is settled before Load opens it, as opening a pipe could wait for a writer.
    if (S_ISDIR(status.st_mode))
        return std::generic_category().message(EISDIR);
    if (!S_ISREG(status.st_mode))
        return TranslateText("This is not a regular file.");
    if (const int error = ReadError(path))
        return std::generic_category().message(error);
    if (status.st_size > kMaxFileBytes)
        return std::generic_category().message(EFBIG);
    return {};
}

std::string StripQuotes(std::string value) {
    // The size test keeps a lone quote from counting as both ends. Only one pair goes: ''a''
    // becomes 'a'.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// A value is one line of the file: line breaks inside it become blanks.
std::string OneLine(std::string_view value) {
    std::string line(value);
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    return line;
}

} // namespace

PrivateProfileFile::PrivateProfileFile(std::string path) : m_path(std::move(path)) {
    Load();
}

void PrivateProfileFile::Load() {
    m_lines.clear();
    m_indexed = false;
    m_loadError = ReadProblem(m_path);
    if (!m_loadError.empty())
        return;
    QFile file(QString::fromStdString(m_path));
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that does not exist is no error: the list stays empty and so does m_loadError.
        if (file.exists())
            m_loadError = file.errorString().toStdString();
        return;
    }
    const QByteArray bytes = file.readAll();
    // A short read leaves no lines at all, so part of a file is not taken for the whole.
    if (bytes.size() != file.size()) {
        m_loadError = file.errorString().toStdString();
        return;
    }
    const std::string text = DecodeStoredText(std::string_view(bytes.constData(), size_t(bytes.size())));
    size_t start = 0;
    // "a\nb" gives two lines and "a\n" only one, since start has then reached the end.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        Line line;
        line.text = text.substr(start, end - start);
        if (!line.text.empty() && line.text.back() == '\r')
            line.text.pop_back();
        const std::string trimmed = Trim(line.text);
        if (!trimmed.empty() && trimmed.front() == '[') {
            // For "[Main] x" close is 5, and the 4 characters from position 1 give "Main". Without
            // a "]" the rest of the line is the name.
            const size_t close = trimmed.find(']');
            line.isSection = true;
            line.section =
                Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        } else if (const size_t equals = trimmed.find('=');
                   equals != std::string::npos && trimmed.front() != ';') {
            // The first "=" divides the line: "a=b=c" has the key "a" and the value "b=c".
            line.isKey = true;
            line.key = Trim(trimmed.substr(0, equals));
            line.value = Trim(trimmed.substr(equals + 1));
        }
        // Comments, blank lines and lines without "=" are kept too, with neither flag set, so that
        // Save writes them back.
        m_lines.push_back(std::move(line));
        start = end + 1;
    }
}

bool PrivateProfileFile::Save() {
    std::string text;
    for (const Line& line : m_lines) {
        // Written from the line's own text, so untouched lines keep their spacing; their line ends
        // all become CR LF.
        text += line.text;
        text += "\r\n";
    }
    m_unsaved = !ReplaceFileContents(m_path, text, &m_error);
    if (!m_unsaved)
        m_error.clear();
    return !m_unsaved;
}

bool PrivateProfileFile::Changed() {
    m_unsaved = true;
    // While deferred this reports success without touching the disk; m_unsaved stays set until a
    // Save succeeds.
    return m_deferred || Save();
}

void PrivateProfileFile::Clear() {
    m_lines.clear();
    // The index holds positions in the list just emptied.
    m_indexed = false;
    m_unsaved = true;
}

void PrivateProfileFile::DeferSaving(bool defer) {
    m_deferred = defer;
}

int PrivateProfileFile::FindSection(std::string_view section) const {
    if (!m_indexed) {
        m_sectionIndex.clear();
        // emplace does not overwrite, so a repeated section name keeps its first line.
        for (size_t i = 0; i < m_lines.size(); ++i)
            if (m_lines[i].isSection)
                m_sectionIndex.emplace(FoldCase(m_lines[i].section), int(i));
        m_indexed = true;
    }
    const auto found = m_sectionIndex.find(FoldCase(section));
    return found == m_sectionIndex.end() ? -1 : found->second;
}

int PrivateProfileFile::FindKey(int sectionLine, std::string_view key) const {
    // Stops at the next section line, so keys under a later section of the same name are not
    // found.
    for (size_t i = size_t(sectionLine) + 1; i < m_lines.size() && !m_lines[i].isSection; ++i)
        if (m_lines[i].isKey && EqualsNoCase(m_lines[i].key, key))
            return int(i);
    return -1;
}

bool PrivateProfileFile::IsBlank() const {
    return std::all_of(m_lines.begin(), m_lines.end(),
                       [](const Line& line) { return Trim(line.text).empty(); });
}

bool PrivateProfileFile::HasKey(std::string_view section, std::string_view key) const {
    const int s = FindSection(section);
    return s >= 0 && FindKey(s, key) >= 0;
}

std::string PrivateProfileFile::GetString(std::string_view section, std::string_view key,
                                          std::string_view defaultText) const {
    const int s = FindSection(section);
    const int k = s >= 0 ? FindKey(s, key) : -1;
    // The default is trimmed but keeps its quotes; the length limit below applies to it as well.
    const std::string value = k >= 0 ? StripQuotes(m_lines[size_t(k)].value) : Trim(defaultText);
    return TruncateChars(value, kMaxValueChars);
}

int PrivateProfileFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    // Tells an absent key, which gives the default, from one whose value has no number, which
    // gives 0.
    if (!HasKey(section, key))
        return defaultValue;
    return static_cast<int>(LeadingWhole(GetString(section, key, {})));
}

bool PrivateProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string keyName = Trim(key);
    const std::string text = keyName + "=" + OneLine(value);
    Line line;
    line.text = text;
    line.isKey = true;
    line.key = keyName;
    // Trimmed as Load does it, so a read gives the same before and after the file is loaded again.
    line.value = Trim(OneLine(value));
    int s = FindSection(section);
    if (s < 0) {
        Line header;
        header.isSection = true;
        header.section = Trim(section);
        header.text = "[" + header.section + "]";
        // The header goes to the end of the list and moves no other line, so its position can be
        // added to the index instead of making it again.
        if (m_indexed)
            m_sectionIndex.emplace(FoldCase(header.section), int(m_lines.size()));
        m_lines.push_back(std::move(header));
        m_lines.push_back(std::move(line));
        return Changed();
    }
    if (const int k = FindKey(s, keyName); k >= 0) {
        // Replacing in place shifts nothing, so the index stays valid.
        m_lines[size_t(k)] = std::move(line);
        return Changed();
    }
    // After the section's last key line (blank lines and comments before the next section stay
    // where they are).
    size_t at = size_t(s) + 1;
    for (size_t i = at; i < m_lines.size() && !m_lines[i].isSection; ++i)
        if (m_lines[i].isKey)
            at = i + 1;
    if (at < m_lines.size())
        m_indexed = false; // the sections after it move down
    m_lines.insert(m_lines.begin() + long(at), std::move(line));
    return Changed();
}

} // namespace platform
