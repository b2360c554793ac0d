#pragma once
// A real, small file system for tests of full disks: a 64 KB tmpfs mounted on a private folder and
// unmounted with the object. Mounting needs the right to mount; without it IsMounted is false and
// the test skips.
#include <string>
#include <string_view>

namespace vttest {

class SmallFileSystem {
public:
    explicit SmallFileSystem(std::string_view size = "64k");
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool IsMounted() const { return m_mounted; }
    // Why it could not be mounted.
    const std::string& Reason() const { return m_reason; }
    const std::string& Folder() const { return m_folder; }
    std::string Path(std::string_view fileName) const { return m_folder + "/" + std::string(fileName); }
    // Fills the file system with a filler file until no byte more fits.
    void FillUp();
    // Removes the filler.
    void MakeRoom();

private:
    std::string m_folder;
    std::string m_reason;
    bool m_mounted = false;
};

// The names in a folder, sorted.
std::string FolderListing(const std::string& folder);

} // namespace vttest
