#include "platform/core/SideFiles.h"

#include "platform/core/PlatformTexts.h"
#include "platform/core/WaitingConnection.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace platform {

namespace {

std::array<std::string, 3> SideFilesOf(const std::string& path) {
    return {path + "-journal", path + "-wal", path + "-shm"};
}

bool Exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

bool IsDatabaseFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    std::ifstream file(path, std::ios::binary);
    char header[16] = {};
    return file.read(header, sizeof header) && std::memcmp(header, "SQLite format 3\0", 16) == 0;
}

// Removes each side file; false, with the reason, at the first that stays.
bool RemoveSideFiles(const std::string& path, std::string& error) {
    for (const std::string& side : SideFilesOf(path))
        if (::unlink(side.c_str()) != 0 && errno != ENOENT) {
            error = side + ": " + std::generic_category().message(errno);
            return false;
        }
    return true;
}

// Opens the file and takes the library's exclusive lock once: taking the lock rolls a crashed
// change back out of its journal (or reads a write-ahead log), which fails when the file cannot be
// written. The log is then checkpointed into the file. Empty when all went well, else the reason.
std::string Settle(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = OpenWaitingConnection(path, SQLITE_OPEN_READWRITE, &db);
    std::string reason;
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_master; COMMIT;", nullptr,
                          nullptr, nullptr);
        if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1)
            rc = SQLITE_READONLY;
        int busy = 0;
        if (rc == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            rc = sqlite3_prepare_v2(db, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &statement, nullptr);
            if (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
                busy = sqlite3_column_int(statement, 0);
            else if (rc == SQLITE_OK)
                rc = sqlite3_errcode(db);
            sqlite3_finalize(statement);
        }
        if (rc == SQLITE_OK && busy != 0)
            rc = SQLITE_BUSY;
        if (rc != SQLITE_OK)
            reason = sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    } else {
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    sqlite3_close(db);
    return reason;
}

} // namespace

bool HasSideFiles(const std::string& path) {
    for (const std::string& side : SideFilesOf(path))
        if (Exists(side))
            return true;
    return false;
}

bool ResolveSideFiles(const std::string& path, std::string& error) {
    if (!HasSideFiles(path))
        return true;
    if (!IsDatabaseFile(path))
        return RemoveSideFiles(path, error);
    if (const std::string reason = Settle(path); !reason.empty()) {
        error = FormatTranslatedText(
            "The herd database %s has unfinished changes that cannot be rolled back: %s", {path, reason});
        return false;
    }
    // The library has taken back what it needed; a log it left holding pages was not taken in.
    struct stat log {};
    if (::stat((path + "-wal").c_str(), &log) == 0 && log.st_size > 0) {
        error =
            FormatTranslatedText("The herd database %s has unfinished changes that cannot be rolled back: %s",
                                 {path, sqlite3_errstr(SQLITE_BUSY)});
        return false;
    }
    return RemoveSideFiles(path, error);
}

} // namespace platform
