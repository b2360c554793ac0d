/*
 * Runs one SQL text through SQLite, compiling it at the first Bind or Step and reusing the
 * compiled form afterwards. Prepare takes the connection together with the statement, and the
 * destructor gives it back. A run is Bind, then Step until it returns false, then Reset before new
 * values are bound; columns can be read only after a Step that returned true.
 */
#include "database/VTStatement.h"

#include "database/VTDBException.h"

#include <sqlite3.h>

CVTStatement::CVTStatement(CVTDatabase* database, std::string sql) : m_database(database), m_sql(std::move(sql)) {}

CVTStatement::~CVTStatement() {
    // The statement belongs to the connection, so it is finalized before the connection is
    // released.
    if (m_statement)
        sqlite3_finalize(m_statement);
    if (m_connection) {
        try {
            m_database->ReleaseConnection();
        } catch (CVTDBException&) {
            // Nothing to give back to anyone here; the database reports its own closing.
        }
    }
}

void CVTStatement::Prepare() {
    if (m_statement)
        return;
    m_connection = m_database->AcquireConnection();
    // Empty text gives SQLITE_OK without a statement, hence the second test.
    if (sqlite3_prepare_v2(m_connection, m_sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK ||
        !m_statement) {
        // The message is read while the connection is held; clearing both pointers keeps the
        // destructor from releasing it twice.
        CVTDBException error(sqlite3_errmsg(m_connection));
        m_statement = nullptr;
        m_connection = nullptr;
        m_database->ReleaseConnection();
        throw error;
    }
}

void CVTStatement::Throw() const {
    throw CVTDBException(sqlite3_errmsg(m_connection));
}

CVTStatement& CVTStatement::Bind(int index, int value) {
    Prepare();
    if (sqlite3_bind_int(m_statement, index, value) != SQLITE_OK)
        Throw();
    return *this;
}

CVTStatement& CVTStatement::Bind(int index, double value) {
    Prepare();
    if (sqlite3_bind_double(m_statement, index, value) != SQLITE_OK)
        Throw();
    return *this;
}

CVTStatement& CVTStatement::Bind(int index, std::optional<double> value) {
    return value ? Bind(index, *value) : BindNull(index);
}

CVTStatement& CVTStatement::BindNull(int index) {
    Prepare();
    if (sqlite3_bind_null(m_statement, index) != SQLITE_OK)
        Throw();
    return *this;
}

bool CVTStatement::Step() {
    Prepare();
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    const CVTDBException error(sqlite3_errmsg(m_connection));
    sqlite3_reset(m_statement);
    throw error;
}

bool CVTStatement::IsNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

double CVTStatement::GetDouble(int column) const {
    return sqlite3_column_double(m_statement, column);
}

void CVTStatement::Reset() {
    if (!m_statement)
        return;
    sqlite3_reset(m_statement);
    // sqlite3_reset keeps the bindings; once cleared, a parameter left unbound is NULL.
    sqlite3_clear_bindings(m_statement);
}

void CVTStatement::Execute() {
    Step();
    Reset();
}
