#pragma once
// A herd file that a copy of the program has open carries a shared advisory lock on one byte that
// the database library never locks. Whatever replaces a file asks for that byte first, so it never
// pulls a herd from under a copy that is working on it, this one included.
#include <string>

namespace platform {

class HerdInUseMark {
public:
    // Marks the file for as long as the object lives; a file that cannot be marked is used unmarked.
    explicit HerdInUseMark(const std::string& path);
    ~HerdInUseMark();
    HerdInUseMark(const HerdInUseMark&) = delete;
    HerdInUseMark& operator=(const HerdInUseMark&) = delete;

private:
    bool m_marked = false;
    unsigned long long m_device = 0;
    unsigned long long m_inode = 0;
};

enum class HerdUse { None, ThisCopy, OtherCopy };

// Which copy of the program, if any, has the file open. A file this copy has open is known without
// opening it again (closing a descriptor of a file drops every lock the process holds on it).
HerdUse GetHerdUse(const std::string& path);
inline bool IsHerdFileInUse(const std::string& path) {
    return GetHerdUse(path) != HerdUse::None;
}

} // namespace platform
