#pragma once
// A connection of its own on a database file (a herd's, a backup's copy) that waits for another
// user's write to end as every connection of the program does.
#include <string>

struct sqlite3;

namespace platform {

// How long work waits for another user's write to the same file to end before it reports the lock.
constexpr int kBusyWaitMilliseconds = 5000;

// sqlite3_open_v2 with that wait set. Returns the library's result; `handle` is set as
// sqlite3_open_v2 sets it, and the caller closes it.
int OpenWaitingConnection(const std::string& path, int flags, sqlite3** handle);

} // namespace platform
