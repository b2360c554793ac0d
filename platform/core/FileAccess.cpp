#include "platform/core/FileAccess.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

namespace platform {

namespace {

std::mutex g_failuresMutex;
std::map<std::string, int> g_failures;

} // namespace

int ReadError(const std::string& path) {
    {
        const std::lock_guard<std::mutex> lock(g_failuresMutex);
        if (auto it = g_failures.find(path); it != g_failures.end())
            return it->second;
    }
    return ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0 ? 0 : errno;
}

namespace testing {

ScopedReadFailure::ScopedReadFailure(std::string path, int errorNumber) : m_path(std::move(path)) {
    const std::lock_guard<std::mutex> lock(g_failuresMutex);
    g_failures[m_path] = errorNumber;
}

ScopedReadFailure::~ScopedReadFailure() {
    const std::lock_guard<std::mutex> lock(g_failuresMutex);
    g_failures.erase(m_path);
}

} // namespace testing

} // namespace platform
