/*
 * Hands out uniquely named files in one private folder per process and ties each file's life to a
 * move-only owner. Create takes the folder from TemporaryFolder, cleans the caller's words with
 * FileNameSafe, adds RandomLetters and lets the file system refuse a name already in use. An empty
 * m_path means that an object owns nothing.
 */
#include "platform/core/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// Works byte by byte, so a two-byte UTF-8 letter becomes two underscores. Points and slashes go
// too: "../a" turns into "___a" and cannot lead out of the folder.
std::string FileNameSafe(std::string_view text) {
    std::string out;
    for (char c : text) {
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_';
        out += safe ? c : '_';
    }
    return out;
}

} // namespace

std::string RandomLetters(int count) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    // The size of kAlphabet counts its closing zero byte; less one it is 62, and bounded() draws 0
    // to 61.
    for (int i = 0; i < count; ++i)
        out += kAlphabet[QRandomGenerator::system()->bounded(static_cast<int>(sizeof kAlphabet - 1))];
    return out;
}

std::string TemporaryFolder() {
    // QTemporaryDir makes the folder with mode 0700 and removes it when the program ends.
    static QTemporaryDir folder(QDir::tempPath() + "/Vantora5-XXXXXX");
    return folder.isValid() ? folder.path().toStdString() : std::string();
}

TemporaryFile TemporaryFile::Create(std::string_view prefix, std::string_view extension, std::string* error) {
    const std::string folder = TemporaryFolder();
    if (folder.empty()) {
        if (error)
            *error = "The temporary folder cannot be created.";
        return {};
    }
    // The point is added here, so the extension comes without one: ".htm" would end the name in
    // "._htm".
    const std::string suffix = extension.empty() ? std::string() : "." + FileNameSafe(extension);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::string path = folder + "/" + FileNameSafe(prefix) + RandomLetters(16) + suffix;
        QFile file(QString::fromStdString(path));
        // NewOnly: never opens a file that is already there.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return TemporaryFile(path);
        // A failure with no file at the path has another cause, which a new name would not cure.
        if (file.exists())
            continue; // the name is taken: draw another
        if (error)
            *error = file.errorString().toStdString();
        return {};
    }
    if (error)
        *error = "No unused temporary file name was found.";
    return {};
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept : m_path(std::move(other.m_path)) {
    // A moved-from string has no guaranteed content; left filled, both objects could remove the
    // same file.
    other.m_path.clear();
}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
    if (this != &other) {
        Remove();
        m_path = std::move(other.m_path);
        other.m_path.clear();
    }
    return *this;
}

TemporaryFile::~TemporaryFile() {
    Remove();
}

bool TemporaryFile::Remove() {
    if (m_path.empty())
        return true;
    std::error_code ec;
    // A missing file sets no error here. After a real failure m_path is kept, so a later call can
    // try again.
    std::filesystem::remove(m_path, ec);
    if (ec)
        return false;
    m_path.clear();
    return true;
}

std::string TemporaryFile::Release() {
    std::string path = std::move(m_path);
    m_path.clear();
    return path;
}

} // namespace platform
