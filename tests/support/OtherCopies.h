#pragma once
// What users meet beside the program: a second copy of it holding a herd open (a forked process
// with its own connection, and so its own in-use mark), a herd left by a crash half-way through a
// write, and an unprivileged user.
#include <functional>
#include <string>
#include <sys/types.h>

namespace vttest {

// A forked process that opens the herd as a copy of the program does and keeps it open until the
// object ends.
class HerdHeldByAnotherCopy {
public:
    explicit HerdHeldByAnotherCopy(const std::string& path);
    ~HerdHeldByAnotherCopy();
    HerdHeldByAnotherCopy(const HerdHeldByAnotherCopy&) = delete;
    HerdHeldByAnotherCopy& operator=(const HerdHeldByAnotherCopy&) = delete;
    // False when the child could not open the herd.
    bool IsHolding() const { return m_holding; }

private:
    pid_t m_child = -1;
    int m_done = -1;
    bool m_holding = false;
};

// Leaves the herd file at `path` as a crash in the middle of a large write does: rows of a change
// that was never committed are in the file, and the rollback journal that takes them back is hot
// beside it. `rows` is the number of animals the change was adding.
void LeaveCrashedWrite(const std::string& path, int rows = 3000);

// The number of the user nobody, whom the file system's permissions stop.
inline constexpr uid_t kNobody = 65534;
// Runs `work` in a forked process as the user nobody and returns what it gives back (its text, at
// most 4096 bytes); "<failed>" when the process could not become nobody or ended otherwise.
std::string RunAsNobody(const std::function<std::string()>& work);

} // namespace vttest
