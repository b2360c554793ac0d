#include "platform/core/HerdInUse.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <utility>

namespace platform {

namespace {

// Inside the page the database library keeps for its own locks (from 1 GiB), past the bytes it
// locks there: never data, never one of its locks.
constexpr off_t kMarkByte = 0x40000000 + 1024;

struct Mark {
    int fd = -1;
    int users = 0;
};

// One descriptor per file for the whole process: closing a descriptor of a file drops every lock
// the process holds on it, the database library's included, so it is closed only when the last
// connection of this process to the file has gone.
std::mutex& MarksLock() {
    static std::mutex lock;
    return lock;
}
std::map<std::pair<unsigned long long, unsigned long long>, Mark>& Marks() {
    static std::map<std::pair<unsigned long long, unsigned long long>, Mark> marks;
    return marks;
}

struct flock MarkRange(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kMarkByte;
    range.l_len = 1;
    return range;
}

} // namespace

HerdInUseMark::HerdInUseMark(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return;
    m_device = info.st_dev;
    m_inode = info.st_ino;
    std::lock_guard<std::mutex> guard(MarksLock());
    auto found = Marks().find({m_device, m_inode});
    if (found == Marks().end()) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct flock range = MarkRange(F_RDLCK);
        if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &range) != 0) {
            if (fd >= 0)
                ::close(fd); // nothing of this file is open in the process yet
            return;
        }
        found = Marks().emplace(std::make_pair(m_device, m_inode), Mark{fd, 0}).first;
    }
    ++found->second.users;
    m_marked = true;
}

HerdInUseMark::~HerdInUseMark() {
    if (!m_marked)
        return;
    std::lock_guard<std::mutex> guard(MarksLock());
    auto it = Marks().find({m_device, m_inode});
    if (it == Marks().end() || --it->second.users > 0)
        return;
    ::close(it->second.fd);
    Marks().erase(it);
}

HerdUse GetHerdUse(const std::string& path) {
    // Only a regular file can be a herd; anything else (a pipe would block the open) is not looked into.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return HerdUse::None;
    {
        std::lock_guard<std::mutex> guard(MarksLock());
        if (Marks().count({status.st_dev, status.st_ino}))
            return HerdUse::ThisCopy;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return HerdUse::None;
    struct flock range = MarkRange(F_WRLCK);
    const bool inUse = ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
    // This copy has no connection of its own to the file, so closing drops no lock of it.
    ::close(fd);
    return inUse ? HerdUse::OtherCopy : HerdUse::None;
}

} // namespace platform
