/*
 * Answers whether the effective user may read or write a path by asking the system, unless an
 * error stored for that mode and path answers first. The scoped objects fill one process-wide
 * table in their constructors and clear their entries in their destructors. A mutex guards the
 * table, and both questions share the same lookup.
 */
#include "platform/core/FileAccess.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

namespace platform {

namespace {

std::mutex g_failuresMutex;
// The failures tests give, by access mode and path.
std::map<std::pair<int, std::string>, int> g_failures;

int AccessError(const std::string& path, int mode) {
    {
        const std::lock_guard<std::mutex> lock(g_failuresMutex);
        if (auto it = g_failures.find({mode, path}); it != g_failures.end())
            return it->second;
    }
    // AT_EACCESS checks with the effective ids, which an open would use, rather than the real
    // ones.
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

void SetFailure(int mode, const std::string& path, int errorNumber) {
    const std::lock_guard<std::mutex> lock(g_failuresMutex);
    if (errorNumber)
        g_failures[{mode, path}] = errorNumber;
    else
        g_failures.erase({mode, path});
}

} // namespace

int ReadError(const std::string& path) {
    return AccessError(path, R_OK);
}

int WriteError(const std::string& path) {
    return AccessError(path, W_OK);
}

namespace testing {

ScopedReadFailure::ScopedReadFailure(std::string path, int errorNumber) : m_path(std::move(path)) {
    SetFailure(R_OK, m_path, errorNumber);
}

ScopedReadFailure::~ScopedReadFailure() {
    SetFailure(R_OK, m_path, 0);
}

ScopedWriteFailure::ScopedWriteFailure(std::string path, int errorNumber) : m_path(std::move(path)) {
    SetFailure(W_OK, m_path, errorNumber);
}

ScopedWriteFailure::~ScopedWriteFailure() {
    SetFailure(W_OK, m_path, 0);
}

} // namespace testing

} // namespace platform
