#pragma once
// Herd files written from and into backups. A backup copy is made with SQLite's online backup, so it
// is consistent even while another copy of the program works on a shared herd, and it is checked
// before it replaces anything. A restored herd is written through the program's file replacer under
// a temporary name beside its target, checked, and only then renamed into place: a failed,
// cancelled or killed restore never touches the herd that was there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/FileReplacer.h"

// Told how far a copy has come: a percentage, or -1 while the whole size is unknown. False stops it.
using BackupProgress = std::function<bool(int percent)>;

// Copies the herd file into `backupPath` (replacing a file there) and checks the copy; false with the
// reason in `error`.
bool CopyHerdFileToBackup(const std::string& herdPath, const std::string& backupPath, std::string& error);

// Whether the file is a whole herd database: an SQLite file that passes its integrity check, or a
// file of the old format, which opening converts. False with the reason.
bool CheckRestoredHerdFile(const std::string& path, std::string& error);

// Starts the copy that is to take the place of `target` (a restored herd, a folder backup): a
// replacement whose temporary file lies beside the target. Nothing, with the reason, when the target
// may not be replaced (a herd open in a copy of the program, a file the user may not write) or the
// folder cannot take the copy.
std::unique_ptr<platform::FileReplacer> StartHerdCopy(const std::string& target, std::string& error);

// Checks the finished copy and puts it in the target's place; the side files of the herd there (a
// rollback journal left by a crash, a write-ahead log with its index) are settled into it first, so
// that none of them is ever replayed into the restored file. On any failure the copy is removed and
// the target is left as it was, with its side files.
bool PutRestoredHerdInPlace(platform::FileReplacer& copy, std::string& error);

// Whether the file starts with the signature of an old compressed backup (".hbk").
bool IsCompressedBackupFile(const std::string& path);

// Whether the backup file holds a herd of the SQLite format, once expanded when it is compressed.
bool BackupHoldsSQLiteHerd(const std::string& path);

// Restores a backup file into `target`: a compressed backup is expanded, any other file copied as it
// is; then checked and put in place. False with the reason; the target is then untouched.
bool RestoreHerdFromBackupFile(const std::string& backupPath, const std::string& target, std::string& error,
                               const BackupProgress& progress = {});
