#pragma once
// The file of one export run, written through the file replacer: nothing reaches the path until
// Commit, so a stopped or failed run leaves the previous file as it was, or none. A run that adds to
// an existing file starts the new one with the old content.
#include "platform/core/FileException.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/Text.h"

#include <QByteArray>
#include <filesystem>
#include <string>

namespace platform {

class ExportFile {
public:
    explicit ExportFile(const std::string& path) : m_path(path), m_file(path) {}
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    bool Open() { return m_file.Open(); }
    // Opens the file with what the path holds now (nothing when there is no file yet); false, with
    // the reason in *error, when the old content cannot be read or the new file not made.
    bool OpenForAppend(std::string* error = nullptr) {
        std::error_code ec;
        const bool ok = m_file.Open() && (!std::filesystem::exists(m_path, ec) || m_file.CopyFrom(m_path));
        if (!ok && error)
            *error = m_file.ErrorString();
        return ok;
    }
    // The system's reason for the first failure.
    std::string ErrorString() const { return m_file.ErrorString(); }
    // Bytes as they are (a file for people, already in UTF-8). Throws platform::FileException.
    void WriteBytes(const QByteArray& bytes) {
        if (!m_file.Write(bytes.constData(), static_cast<size_t>(bytes.size())))
            throw platform::FileException(m_path, m_file.ErrorString());
    }
    // One line in the receiving system's 8-bit code page, ended by CR LF. Throws platform::FileException.
    void WriteLine(const std::string& line) {
        if (!m_file.Write(platform::ToWindows1252(line) + "\r\n"))
            throw platform::FileException(m_path, m_file.ErrorString());
    }
    // Puts the file in place. Throws platform::FileException; the previous file then stays.
    void Commit() {
        if (!m_file.Commit())
            throw platform::FileException(m_path, m_file.ErrorString());
    }

private:
    std::string m_path;
    platform::FileReplacer m_file;
};

} // namespace platform
