/*
 * Opens an SQLite connection and sets its busy timeout whenever a handle came back, even if
 * opening failed.
 */
#include "platform/core/WaitingConnection.h"

#include <sqlite3.h>

namespace platform {

int OpenWaitingConnection(const std::string& path, int flags, sqlite3** handle) {
    const int rc = sqlite3_open_v2(path.c_str(), handle, flags, nullptr);
    if (*handle)
        sqlite3_busy_timeout(*handle, kBusyWaitMilliseconds);
    return rc;
}

} // namespace platform
