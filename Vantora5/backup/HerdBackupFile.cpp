#include "backup/HerdBackupFile.h"

#include "database/HerdInUse.h"
#include "database/Messages.h"
#include "platform/core/Text.h"

#include <QTemporaryFile>

#include <fcntl.h>
#include <mspack.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

namespace {

bool StartsWith(const std::string& path, const char* signature, size_t length) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes(length, '\0');
    return file.read(bytes.data(), static_cast<std::streamsize>(length)) &&
           bytes.compare(0, length, signature, length) == 0;
}

bool IsSQLite(const std::string& path) {
    return StartsWith(path, "SQLite format 3\0", 16);
}

bool IsOldFormat(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes(64, '\0');
    if (!file.read(bytes.data(), 64))
        return false;
    const auto at = bytes.find(std::string("Standard Jet DB\0", 16));
    return at != std::string::npos && at <= 47;
}

// The file's bytes reach the disk before it is renamed over a herd.
bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A temporary file is made private; the file that takes a herd's place gets the herd's permissions,
// or those of any new file of the user.
void GivePermissionsOf(const std::string& temporary, const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::perms perms = fs::status(target, ec).permissions();
    if (ec || !fs::exists(target, ec)) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        perms = static_cast<fs::perms>(0666 & ~mask);
    }
    fs::permissions(temporary, perms, fs::perm_options::replace, ec);
}

// Temporary copies of a herd carry this in their names, so that one left by a killed run is found.
constexpr const char* kCopyMarker = ".vtcopy-";

std::string LocalHostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == 0)
        return "localhost";
    std::string host(name);
    // A name becomes part of a file name: nothing that separates folders.
    std::replace(host.begin(), host.end(), '/', '_');
    return host;
}

void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

std::string LibraryError(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// "ok" from the integrity check, else the first problem it names.
bool IntegrityCheck(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    bool ok = false;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            ok = text && std::strcmp(text, "ok") == 0;
            if (!ok)
                error = text ? text : "";
        } else {
            error = LibraryError(db, rc);
        }
        sqlite3_finalize(statement);
    } else {
        error = LibraryError(db, rc);
    }
    sqlite3_close(db);
    return ok;
}

// libmspack's result for expanding an SZDD file into another.
int ExpandSZDD(const std::string& from, const std::string& to) {
    msszdd_decompressor* expander = mspack_create_szdd_decompressor(nullptr);
    if (!expander)
        return MSPACK_ERR_NOMEMORY;
    const int rc = expander->decompress(expander, from.c_str(), to.c_str());
    mspack_destroy_szdd_decompressor(expander);
    return rc;
}

} // namespace

bool CopyHerdFileToBackup(const std::string& herdPath, const std::string& backupPath, std::string& error) {
    const std::string temporary = CreateTemporaryBeside(backupPath, error);
    if (temporary.empty())
        return false;
    sqlite3* source = nullptr;
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(herdPath.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(temporary.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        // A whole-file step: the copy is one consistent snapshot, taken under the source's read lock.
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        } else {
            rc = sqlite3_errcode(copy);
        }
    }
    if (rc != SQLITE_OK)
        error = LibraryError(copy && sqlite3_errcode(copy) != SQLITE_OK ? copy : source, rc);
    sqlite3_close(copy);
    sqlite3_close(source);
    if (rc != SQLITE_OK) {
        RemoveQuietly(temporary);
        return false;
    }
    if (!IntegrityCheck(temporary, error) || !SyncFile(temporary)) {
        if (error.empty())
            error = std::strerror(errno);
        RemoveQuietly(temporary);
        return false;
    }
    GivePermissionsOf(temporary, backupPath);
    std::error_code ec;
    std::filesystem::rename(temporary, backupPath, ec);
    if (ec) {
        error = ec.message();
        RemoveQuietly(temporary);
        return false;
    }
    return true;
}

bool CheckRestoredHerdFile(const std::string& path, std::string& error) {
    if (IsSQLite(path)) {
        std::string problem;
        if (IntegrityCheck(path, problem))
            return true;
        error = FormatTranslated("The restored file is damaged: %s", problem.c_str());
        return false;
    }
    if (IsOldFormat(path))
        return true;
    error = Translate("The restored file is not a herd database.");
    return false;
}

std::string CreateTemporaryBeside(const std::string& target, std::string& error) {
    std::string folder = platform::FolderPart(target);
    if (folder.empty())
        folder = ".";
    RemoveLeftoverCopies(folder);
    const std::string owner = kCopyMarker + LocalHostName() + "-" + std::to_string(::getpid()) + "-";
    QTemporaryFile file(
        QString::fromStdString(folder + "/." + platform::FileNamePart(target) + owner + "XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open()) {
        error = file.errorString().toStdString();
        return {};
    }
    return file.fileName().toStdString();
}

void RemoveLeftoverCopies(const std::string& folder) {
    // ".<name>.vtcopy-<host>-<process>-<six letters>": only copies made on this computer, by a run
    // that has ended (or by this process, which makes one copy at a time) are taken away; a copy of
    // another computer sharing the folder may still be in use.
    // A copy written through a save file of its own may carry one more ending.
    static const std::regex pattern(R"(^\..*\.vtcopy-(.+)-([0-9]+)-[A-Za-z0-9]{6}(\.[A-Za-z0-9]+)?$)");
    const std::string host = LocalHostName();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        if (!std::regex_match(name, match, pattern) || match[1].str() != host)
            continue;
        const long long pid = platform::LeadingWhole(match[2].str());
        const bool ended =
            pid <= 0 || pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (ended && entry.is_regular_file(ec))
            RemoveQuietly(entry.path().string());
    }
}

bool PrepareRestoreTarget(const std::string& target, std::string& error) {
    if (IsHerdFileInUse(target)) {
        error =
            FormatTranslated("The herd database %s is open in another copy of Vantora.  Close it there and "
                             "try again.",
                             target.c_str());
        return false;
    }
    namespace fs = std::filesystem;
    const std::string sideFiles[] = {target + "-journal", target + "-wal", target + "-shm"};
    std::error_code ec;
    if (std::none_of(std::begin(sideFiles), std::end(sideFiles),
                     [&](const std::string& side) { return fs::exists(side, ec); }))
        return true;
    if (IsSQLite(target)) {
        // The first read rolls a crashed transaction back out of its journal, or takes a write-ahead
        // log into the file; closing the last connection removes what is left of it.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master; PRAGMA wal_checkpoint(TRUNCATE);", nullptr,
                         nullptr, nullptr);
        }
        sqlite3_close(db);
    }
    // What the library could not take back belongs to a herd that is about to be replaced: it must
    // never meet the restored file.
    for (const std::string& side : sideFiles) {
        fs::remove(side, ec);
        if (ec) {
            error = side + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool PutRestoredHerdInPlace(const std::string& temporaryPath, const std::string& target, std::string& error) {
    if (!CheckRestoredHerdFile(temporaryPath, error) || !PrepareRestoreTarget(target, error)) {
        RemoveQuietly(temporaryPath);
        return false;
    }
    std::error_code ec;
    if (!SyncFile(temporaryPath))
        ec = std::error_code(errno, std::generic_category());
    GivePermissionsOf(temporaryPath, target);
    if (ec) {
        error = ec.message();
    } else {
        std::filesystem::rename(temporaryPath, target, ec);
        if (ec)
            error = FormatTranslated("Unable to rename temporary file %s to %s: %s", temporaryPath.c_str(),
                                     target.c_str(), ec.message().c_str());
    }
    if (ec) {
        RemoveQuietly(temporaryPath);
        return false;
    }
    return true;
}

bool IsCompressedBackupFile(const std::string& path) {
    return StartsWith(path, "SZDD\x88\xF0\x27\x33", 8);
}

bool BackupHoldsSQLiteHerd(const std::string& path) {
    if (!IsCompressedBackupFile(path))
        return IsSQLite(path);
    QTemporaryFile expanded;
    if (!expanded.open())
        return false;
    const std::string out = expanded.fileName().toStdString();
    const int rc = ExpandSZDD(path, out);
    return rc == MSPACK_ERR_OK && IsSQLite(out);
}

bool RestoreHerdFromBackupFile(const std::string& backupPath, const std::string& target, std::string& error,
                               const BackupProgress& progress) {
    const std::string temporary = CreateTemporaryBeside(target, error);
    if (temporary.empty())
        return false;
    if (IsCompressedBackupFile(backupPath)) {
        if (progress && !progress(-1)) {
            RemoveQuietly(temporary);
            error = Translate("Restore operation cancelled.");
            return false;
        }
        const int rc = ExpandSZDD(backupPath, temporary);
        if (rc != MSPACK_ERR_OK) {
            RemoveQuietly(temporary);
            error = FormatTranslated("The compressed backup file cannot be expanded (error %d).", rc);
            return false;
        }
        if (progress && !progress(100)) {
            RemoveQuietly(temporary);
            error = Translate("Restore operation cancelled.");
            return false;
        }
    } else {
        std::ifstream in(backupPath, std::ios::binary);
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        std::error_code ec;
        const auto total = std::filesystem::file_size(backupPath, ec);
        std::vector<char> block(1 << 16);
        uint64_t done = 0;
        bool ok = in && out;
        while (ok && in) {
            in.read(block.data(), static_cast<std::streamsize>(block.size()));
            const auto got = in.gcount();
            if (got > 0 && !out.write(block.data(), got))
                ok = false;
            done += static_cast<uint64_t>(got);
            if (progress && !progress(total > 0 && !ec ? static_cast<int>(done * 100 / total) : -1)) {
                RemoveQuietly(temporary);
                error = Translate("Restore operation cancelled.");
                return false;
            }
        }
        ok = ok && in.eof() && out.flush();
        if (!ok) {
            error = std::strerror(errno);
            RemoveQuietly(temporary);
            return false;
        }
    }
    return PutRestoredHerdInPlace(temporary, target, error);
}
