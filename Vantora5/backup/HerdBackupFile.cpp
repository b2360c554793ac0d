/*
 * Makes backups of SQLite herd files and turns backup files back into herds. Both directions write
 * to the temporary file of a FileReplacer from StartHerdCopy, check the result and only then let
 * Commit put it at its final name. A backup is copied through SQLite and checked directly, while
 * restores of plain or SZDD-compressed files end in PutRestoredHerdInPlace, which the diskette
 * restore calls too. No state is kept between calls: the replacer carries the paths and the
 * outcome.
 */
#include "backup/HerdBackupFile.h"

#include "database/Messages.h"
#include "database/VTDatabase.h"
#include "platform/core/Text.h"
#include "platform/core/WaitingConnection.h"

#include <QTemporaryFile>

#include <fcntl.h>
#include <mspack.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// The length is passed because a signature may hold zero bytes. A file shorter than that gives
// false.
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
    // The 16-byte signature may start anywhere from 0 to 47, so it ends at byte 62 at the latest,
    // inside the 64 bytes read.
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

std::string LibraryError(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// "ok" from the integrity check, else the first problem it names.
bool IntegrityCheck(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc = platform::OpenWaitingConnection(path, SQLITE_OPEN_READONLY, &db);
    bool ok = false;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        // When the prepare succeeds but the step gives no row, rc is still SQLITE_OK, so the
        // message has to come from the connection.
        if (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied into error before the statement
            // is finalized.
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
    // Needed after a failed open too, as SQLite may hand back a connection even then.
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
    const auto copy = StartHerdCopy(backupPath, error);
    if (!copy)
        return false;
    // The library writes the copy through the temporary's name; the replacer syncs and renames it.
    const std::string temporary = copy->TemporaryPath();
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    // Other users' writes to the herd are waited for, as the program's own connections wait.
    int rc = platform::OpenWaitingConnection(herdPath, SQLITE_OPEN_READONLY, &source);
    // Without the create flag this opens only a file that exists, the one the replacer has already
    // made.
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(temporary.c_str(), &target, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        // A whole-file step: the copy is one consistent snapshot, taken under the source's read lock.
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            // A finished step reports SQLITE_DONE, not SQLITE_OK; other codes are kept as the
            // error.
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        } else {
            rc = sqlite3_errcode(target);
        }
    }
    // The message is taken from the target when it reports an error, otherwise from the source, as
    // when the herd could not be opened.
    if (rc != SQLITE_OK)
        error = LibraryError(target && sqlite3_errcode(target) != SQLITE_OK ? target : source, rc);
    // The order matters: both connections are closed, then the copy is checked, then renamed, so a
    // copy that fails the check does not replace an existing backup.
    sqlite3_close(target);
    sqlite3_close(source);
    if (rc != SQLITE_OK || !IntegrityCheck(temporary, error) || !copy->Commit()) {
        if (error.empty())
            error = copy->ErrorString();
        copy->Abandon();
        return false;
    }
    return true;
}

// SQLite files go through a full integrity check; an old Jet file is accepted on its signature
// alone, and anything else is refused.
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

std::unique_ptr<platform::FileReplacer> StartHerdCopy(const std::string& target, std::string& error) {
    auto copy = std::make_unique<platform::FileReplacer>(target);
    if (!copy->Open()) {
        error = copy->ErrorString();
        return nullptr;
    }
    return copy;
}

bool PutRestoredHerdInPlace(platform::FileReplacer& copy, std::string& error) {
    // Cleared so that, after the combined test below, an empty text means the flush or the sync
    // failed and not the check.
    error.clear();
    const std::string temporary = copy.TemporaryPath();
    const std::string& target = copy.TargetPath();
    // Whatever wrote the copy through its name (the library, the unpacker, a save file) has closed it.
    if (!copy.Flush() || !CheckRestoredHerdFile(temporary, error) || !SyncFile(temporary)) {
        if (error.empty())
            error = copy.Failed() ? copy.ErrorString() : std::strerror(errno);
        copy.Abandon();
        return false;
    }
    // The replacer checks the target once more and settles its side files before the rename.
    if (!copy.Commit()) {
        error = copy.WasRefused()
                    ? copy.ErrorString()
                    : FormatTranslated("Unable to rename temporary file %s to %s: %s", temporary.c_str(),
                                       target.c_str(), copy.ErrorString().c_str());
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
    // The herd's own first bytes show only after expansion, so the whole backup is expanded into a
    // temporary file that is removed with this object.
    QTemporaryFile expanded;
    if (!expanded.open())
        return false;
    const std::string out = expanded.fileName().toStdString();
    const int rc = ExpandSZDD(path, out);
    // False also when the expansion fails, so it does not prove that the backup holds an
    // old-format herd.
    return rc == MSPACK_ERR_OK && IsSQLite(out);
}

bool RestoreHerdFromBackupFile(const std::string& backupPath, const std::string& target, std::string& error,
                               const BackupProgress& progress) {
    const auto copy = StartHerdCopy(target, error);
    if (!copy)
        return false;
    const auto cancelled = [&] {
        copy->Abandon();
        error = Translate("Restore operation cancelled.");
        return false;
    };
    if (IsCompressedBackupFile(backupPath)) {
        // The expansion is one call without progress reports, so the caller can stop only before
        // it, at -1, and after it, at 100.
        if (progress && !progress(-1))
            return cancelled();
        const int rc = ExpandSZDD(backupPath, copy->TemporaryPath());
        if (rc != MSPACK_ERR_OK) {
            copy->Abandon();
            error = FormatTranslated("The compressed backup file cannot be expanded (error %d).", rc);
            return false;
        }
        if (progress && !progress(100))
            return cancelled();
    } else if (!copy->CopyFrom(backupPath, [&](uint64_t done, uint64_t total) {
                   // CopyFrom takes true as a request to stop, the reverse of progress: 50 of 200
                   // bytes calls progress(25), and false from it stops the copy. With no progress
                   // function the copy runs through.
                   return progress && !progress(total > 0 ? static_cast<int>(done * 100 / total) : -1);
               })) {
        if (copy->WasStopped())
            return cancelled();
        error = copy->ErrorString();
        return false;
    }
    return PutRestoredHerdInPlace(*copy, error);
}
