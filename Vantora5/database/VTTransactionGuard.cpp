#include "database/VTTransactionGuard.h"

namespace {
// Savepoints of nested guards share one name: the library always refers to the newest, which is
// the innermost guard's.
constexpr const char* kSavepointName = "vt_guard";
} // namespace

CVTTransactionGuard::CVTTransactionGuard(CVTDatabase& database) : m_database(database) {
    if (m_database.IsInTransaction()) {
        m_database.ExecuteSQL(std::string("SAVEPOINT ") + kSavepointName);
        m_savepoint = true;
    } else {
        m_database.BeginTrans();
    }
}

CVTTransactionGuard::~CVTTransactionGuard() {
    if (m_done)
        return;
    if (!m_savepoint) {
        m_database.Rollback(true);
        return;
    }
    // The caller's transaction goes on without this guard's work.
    if (!m_database.IsInTransaction())
        return;
    try {
        m_database.ExecuteSQL(std::string("ROLLBACK TO SAVEPOINT ") + kSavepointName +
                              "; RELEASE SAVEPOINT " + kSavepointName);
    } catch (const CVTDBException&) {
        // Nothing more can be done here; the caller's own failure handling rolls back the rest.
    }
}

void CVTTransactionGuard::Commit() {
    if (m_done)
        return;
    if (m_savepoint)
        m_database.ExecuteSQL(std::string("RELEASE SAVEPOINT ") + kSavepointName);
    else
        m_database.CommitTrans();
    m_done = true;
}
