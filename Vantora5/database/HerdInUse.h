#pragma once
// A herd file that a copy of the program has open carries a shared advisory lock on one byte that
// the database library never locks. Whatever replaces a herd file (a restore) asks for that byte
// first, so it never pulls a herd from under another copy that is working on it.
#include <string>

class CHerdInUseMark {
public:
    // Marks the file for as long as the object lives; a file that cannot be marked is used unmarked.
    explicit CHerdInUseMark(const std::string& path);
    ~CHerdInUseMark();
    CHerdInUseMark(const CHerdInUseMark&) = delete;
    CHerdInUseMark& operator=(const CHerdInUseMark&) = delete;

private:
    bool m_marked = false;
    unsigned long long m_device = 0;
    unsigned long long m_inode = 0;
};

// Whether a copy of the program (this one included) has the herd file open.
bool IsHerdFileInUse(const std::string& path);
