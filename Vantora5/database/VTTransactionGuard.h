#pragma once
// Makes a piece of work atomic whether or not its caller has a transaction open. Outside a
// transaction the guard begins one; inside one it opens a SAVEPOINT, so guards nest. Commit
// commits (or releases the savepoint); a guard that ends without Commit (an exception, an early
// return) rolls its work back and leaves the caller's transaction open.
//
//     CVTTransactionGuard guard(db);
//     ... writes through recordsets and ExecuteSQL ...
//     guard.Commit();
//
// The constructor and Commit throw CVTDBException; the destructor never throws. Guards end in the
// reverse order of their creation, as scoped objects do.

#include "database/VTDatabase.h"

class CVTTransactionGuard {
public:
    explicit CVTTransactionGuard(CVTDatabase& database);
    ~CVTTransactionGuard();
    CVTTransactionGuard(const CVTTransactionGuard&) = delete;
    CVTTransactionGuard& operator=(const CVTTransactionGuard&) = delete;

    // Makes the work permanent (or part of the caller's transaction). A failed commit throws and
    // leaves the work to be rolled back when the guard ends.
    void Commit();
    // True when the guard works inside the caller's transaction.
    bool IsSavepoint() const { return m_savepoint; }

private:
    CVTDatabase& m_database;
    bool m_savepoint = false;
    bool m_done = false;
};
