/*
 * Produces three situations that need another process or an interrupted write. The holder and the
 * unprivileged run both fork and talk to the parent over pipes, and the children leave through
 * _exit so that they never run the test program's own exit handlers. The crashed write needs no
 * fork: it copies a database and its journal while a transaction is open.
 */
#include "support/OtherCopies.h"

#include "database/VTDatabase.h"

#include <grp.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace vttest {

// Uses one pipe for each direction: the child reports on `opened` whether the herd opened, then
// blocks on `done`. The constructor returns only after that report, so a test can rely on the herd
// being held from then on.
HerdHeldByAnotherCopy::HerdHeldByAnotherCopy(const std::string& path) {
    int opened[2], done[2];
    if (::pipe(opened) != 0 || ::pipe(done) != 0)
        throw std::runtime_error("no pipe");
    m_child = ::fork();
    if (m_child == 0) {
        ::close(opened[0]);
        ::close(done[1]);
        char answer = 'n';
        {
            // The scope destroys the database object before _exit, which would skip its
            // destructor.
            CVTDatabase db;
            try {
                db.Open(path, true);
                answer = 'y';
            } catch (...) {
            }
            (void)!::write(opened[1], &answer, 1);
            (void)!::read(done[0], &answer, 1); // until the test is done with it
            if (db.IsOpen())
                db.Close();
        }
        ::_exit(0);
    }
    ::close(opened[1]);
    ::close(done[0]);
    m_done = done[1];
    char answer = 'n';
    // The parent's own write end is closed by now, so a child that dies without reporting gives
    // end of file instead of a hang.
    m_holding = m_child > 0 && ::read(opened[0], &answer, 1) == 1 && answer == 'y';
    ::close(opened[0]);
}

// Wakes the child and waits for it to end, so the herd has been released when this returns.
HerdHeldByAnotherCopy::~HerdHeldByAnotherCopy() {
    const char c = 'd';
    (void)!::write(m_done, &c, 1);
    ::close(m_done);
    int status = 0;
    if (m_child > 0)
        ::waitpid(m_child, &status, 0);
}

void LeaveCrashedWrite(const std::string& path, int rows) {
    // The change runs on a copy; the crash is taken as a picture of the copy's files while the
    // change is open. A small cache makes the change write into the file, so its journal is hot.
    const std::string work = path + ".work";
    std::filesystem::copy_file(path, work, std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    if (sqlite3_open(work.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + work);
    // With 3000 rows the new animals get the numbers 100000 to 102999. The long names make the
    // change outgrow the five-page cache.
    const std::string sql =
        "PRAGMA cache_size = 5; BEGIN; INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) "
        "WITH RECURSIVE c(i) AS (SELECT 100000 UNION ALL SELECT i + 1 FROM c WHERE i < " +
        std::to_string(100000 + rows - 1) + ") SELECT i, printf('Stranger %0200d', i), 4, 'F', 0 FROM c;";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    // Both copies must be made before the close below, which rolls the change back and removes the
    // journal.
    std::filesystem::copy_file(work, path, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(work + "-journal", path + "-journal",
                               std::filesystem::copy_options::overwrite_existing);
    sqlite3_close(db);
    std::filesystem::remove(work);
}

std::string RunAsNobody(const std::function<std::string()>& work) {
    int out[2];
    if (::pipe(out) != 0)
        return "<failed>";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // The user is changed last, because after that the process may no longer change its
        // groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        const std::string text = work().substr(0, 4096);
        (void)!::write(out[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(out[1]);
    // Reads to end of file first and collects the exit status afterwards; text from a child that
    // failed is dropped.
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "<failed>";
}

} // namespace vttest
