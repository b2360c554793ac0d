/*
 * Mounts a tmpfs of limited size on a fresh temporary folder, so tests can run out of disk space
 * for real. FillUp takes the free space with a filler file, MakeRoom gives it back, and
 * FolderListing leaves that file out.
 */
#include "support/SmallFileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/mount.h>
#include <unistd.h>

namespace vttest {

SmallFileSystem::SmallFileSystem(std::string_view size) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vt-small-fs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        m_reason = std::strerror(errno);
        return;
    }
    m_folder = pattern;
    const std::string options = "size=" + std::string(size) + ",mode=0755";
    // Mounting needs privileges; without them the object stays unmounted and keeps the system's
    // reason.
    if (::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        // Taken before rmdir, which could overwrite errno.
        m_reason = std::strerror(errno);
        ::rmdir(m_folder.c_str());
        return;
    }
    m_mounted = true;
}

SmallFileSystem::~SmallFileSystem() {
    // A detached unmount works even while files in it are still open.
    if (m_mounted)
        ::umount2(m_folder.c_str(), MNT_DETACH);
    if (!m_folder.empty())
        ::rmdir(m_folder.c_str());
}

void SmallFileSystem::FillUp() {
    const int fd = ::open(Path(".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    char block[512] = {};
    // Halves the block after each failed write, from 512 down to 1, so even the last bytes are
    // used.
    for (std::size_t size = sizeof block; size > 0;) {
        if (::write(fd, block, size) < 0)
            size /= 2;
    }
    ::close(fd);
}

void SmallFileSystem::MakeRoom() {
    ::unlink(Path(".filler").c_str());
}

std::string FolderListing(const std::string& folder) {
    // The set sorts the names, so listings can be compared as text. A folder that cannot be read
    // gives an empty one.
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename() != ".filler")
            names.insert(entry.path().filename().string());
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : " ") + name;
    return out;
}

} // namespace vttest
