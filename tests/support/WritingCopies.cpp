#include "support/WritingCopies.h"

#include "database/VTDatabase.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace vttest {

namespace {

// One copy's work: a log row per transaction, as short as a user's own writes, until the stop pipe
// closes. Reports its counts once after its first row and once at the end.
[[noreturn]] void Write(const std::string& herd, int stop, int report) {
    long long counts[2] = {0, 0}; // rows, failed
    bool first = true;
    try {
        CVTDatabase db;
        db.Open(herd, false);
        const std::string message(200, 'x');
        for (;;) {
            pollfd stopped{stop, POLLIN, 0};
            if (::poll(&stopped, 1, 0) > 0)
                break;
            try {
                db.BeginTrans();
                db.ExecuteSQL("INSERT INTO ErrorLog (EntryID, Source, Severity, EntryDate, Message) "
                              "SELECT COALESCE(MAX(EntryID), 0) + 1, ?, 1, '20260101000000', ? FROM ErrorLog",
                              {"copy " + std::to_string(::getpid()), message});
                db.CommitTrans();
                ++counts[0];
            } catch (const CVTDBException&) {
                db.Rollback(true);
                ++counts[1];
            }
            if (first && counts[0] > 0) {
                first = false;
                (void)!::write(report, counts, sizeof counts);
            }
            ::usleep(500);
        }
        db.Close();
    } catch (const CVTDBException&) {
        counts[1] = -1;
    }
    if (first)
        (void)!::write(report, counts, sizeof counts);
    (void)!::write(report, counts, sizeof counts);
    ::_exit(0);
}

} // namespace

WritingCopies::WritingCopies(const std::string& herd, int copies) {
    for (int i = 0; i < copies; ++i) {
        int stop[2], report[2];
        if (::pipe(stop) != 0 || ::pipe(report) != 0)
            throw std::runtime_error("no pipe for a writing copy");
        const pid_t pid = ::fork();
        if (pid == -1)
            throw std::runtime_error("no writing copy");
        if (pid == 0) {
            ::close(stop[1]);
            ::close(report[0]);
            // A copy stops when the parent closes its stop pipe: the ends this child inherited of
            // the copies made before would keep theirs open.
            for (const Copy& earlier : m_copies) {
                ::close(earlier.stop);
                ::close(earlier.report);
            }
            Write(herd, stop[0], report[1]);
        }
        ::close(stop[0]);
        ::close(report[1]);
        m_copies.push_back({pid, stop[1], report[0]});
    }
    // Each copy is at work before the caller goes on.
    for (const Copy& copy : m_copies) {
        long long counts[2];
        if (::read(copy.report, counts, sizeof counts) != sizeof counts)
            throw std::runtime_error("a writing copy did not start");
    }
}

WritingCopies::~WritingCopies() {
    Stop();
}

WritingCopies::Outcome WritingCopies::Stop() {
    for (Copy& copy : m_copies) {
        ::close(copy.stop);
        long long counts[2] = {0, 0};
        if (::read(copy.report, counts, sizeof counts) == sizeof counts) {
            m_outcome.rows += counts[0];
            m_outcome.failed += counts[1];
        }
        ::close(copy.report);
        int status = 0;
        ::waitpid(copy.pid, &status, 0);
    }
    m_copies.clear();
    return m_outcome;
}

} // namespace vttest
