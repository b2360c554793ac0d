#pragma once
// Other copies of the program at work on one herd file in multi-user mode: forked processes that
// each add log rows through the program's own connection, one short transaction after another,
// until they are stopped.
#include <string>
#include <sys/types.h>
#include <vector>

namespace vttest {

class WritingCopies {
public:
    // Starts `copies` processes writing to the herd and returns once each has committed a row.
    WritingCopies(const std::string& herd, int copies);
    // Stops the copies still writing.
    ~WritingCopies();
    WritingCopies(const WritingCopies&) = delete;
    WritingCopies& operator=(const WritingCopies&) = delete;

    struct Outcome {
        long long rows = 0;   // committed by all the copies together
        long long failed = 0; // writes given up (another user's lock held past the wait)
    };
    // Stops the copies and waits for them.
    Outcome Stop();

private:
    struct Copy {
        pid_t pid = -1;
        int stop = -1;   // closed to stop the copy
        int report = -1; // where the copy writes what it did
    };
    std::vector<Copy> m_copies;
    Outcome m_outcome;
};

} // namespace vttest
