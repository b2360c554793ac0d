#pragma once
// The file of one export run, written under a temporary name beside its place: nothing reaches the
// path until Commit, so a stopped or failed run leaves the previous file as it was, or none. A run
// that adds to an existing file starts the new one with the old content.
#include "platform/core/FileException.h"
#include "platform/core/Text.h"

#include <QFile>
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
    // Opens the file with what the path holds now (nothing when there is no file yet); false, with
    // the reason in *error, when the old content cannot be read or the new file not made.
    bool OpenForAppend(std::string* error = nullptr) {
        QFile old(QString::fromStdString(m_path));
        QByteArray content;
        if (old.exists()) {
            if (!old.open(QIODevice::ReadOnly)) {
                if (error)
                    *error = old.errorString().toStdString();
                return false;
            }
            content = old.readAll();
        }
        if (!m_file.open(QIODevice::WriteOnly) || m_file.write(content) != content.size()) {
            if (error)
                *error = m_file.errorString().toStdString();
            m_file.cancelWriting();
            return false;
        }
        return true;
    }
    QString ErrorString() const { return m_file.errorString(); }
    // Bytes as they are (a file for people, already in UTF-8). Throws platform::FileException.
    void WriteBytes(const QByteArray& bytes) {
        if (m_file.write(bytes) != bytes.size())
            throw platform::FileException(m_path, m_file.errorString().toStdString());
    }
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
