#pragma once
// The file of one export run, written under a temporary name beside its place: nothing reaches the
// path until Commit, so a stopped or failed run leaves the previous file as it was, or none.
#include "platform/core/FileException.h"
#include "platform/core/Text.h"

#include <QSaveFile>
#include <string>

class CExportFile {
public:
    explicit CExportFile(const std::string& path) : m_path(path), m_file(QString::fromStdString(path)) {}
    ~CExportFile() {
        if (m_file.isOpen())
            m_file.cancelWriting();
    }
    CExportFile(const CExportFile&) = delete;
    CExportFile& operator=(const CExportFile&) = delete;

    bool Open() { return m_file.open(QIODevice::WriteOnly); }
    // One line in the receiving system's 8-bit code page, ended by CR LF. Throws platform::FileException.
    void WriteLine(const std::string& line) {
        const std::string bytes = platform::ToWindows1252(line) + "\r\n";
        if (m_file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()))
            throw platform::FileException(m_path, m_file.errorString().toStdString());
    }
    void Commit() {
        if (!m_file.commit())
            throw platform::FileException(m_path, m_file.errorString().toStdString());
    }

private:
    std::string m_path;
    QSaveFile m_file;
};
