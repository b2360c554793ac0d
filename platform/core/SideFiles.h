#pragma once
// The files a database library keeps beside a database file: a rollback journal ("-journal"), a
// write-ahead log ("-wal") and its index ("-shm"). Left behind by a crash, they belong to the file
// they stand beside; a file put in its place would have them replayed into it at its first open.
#include <string>

namespace platform {

// Whether any side file of `path` exists.
bool HasSideFiles(const std::string& path);

// Settles the side files of `path` before another file takes its place: an unfinished change left
// in a journal is rolled back into the file, a write-ahead log is taken into it, and what is left
// of them is removed. Side files of a path that holds no database (none, or another kind of file)
// belong to nothing and are removed. False, with the reason, when the file's side files cannot be
// settled (a file that cannot be written, another program holding it): then every side file stays
// as it was, so that the file can still be recovered.
bool ResolveSideFiles(const std::string& path, std::string& error);

} // namespace platform
