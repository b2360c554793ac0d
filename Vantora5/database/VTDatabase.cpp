#include "database/VTDatabase.h"

#include "platform/core/Text.h"
#include "platform/core/WaitingConnection.h"

#include <sqlite3.h>

namespace {

// Never SQLITE_OPEN_CREATE: a missing file stays missing. A connection is used by the program's one
// thread only, so SQLite need not lock it around every call.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;

// Enough for every text of an import's record and of an event's save, with room for the texts
// that name one row and are never run again.
constexpr size_t kKeptStatements = 128;

// True when the statement was compiled from the whole text, not from its first statement only.
bool IsWholeText(const std::string& sql, sqlite3_stmt* statement) {
    const char* compiled = sqlite3_sql(statement);
    if (!compiled)
        return false;
    const std::string_view first(compiled);
    if (std::string_view(sql).substr(0, first.size()) != first)
        return false;
    for (size_t i = first.size(); i < sql.size(); ++i)
        if (sql[i] != ';' && sql[i] != ' ' && sql[i] != '\t' && sql[i] != '\n' && sql[i] != '\r')
            return false;
    return true;
}

int NoCaseCollation(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return CompareNoCaseCollation(
        std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
        std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

// Runs a statement on a handle; on failure returns false with the library's text.
bool Exec(sqlite3* handle, const char* sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return true;
    error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

} // namespace

std::string AnsiToUTF8(std::string_view text) {
    return platform::DecodeStoredText(text);
}

int CompareNoCaseCollation(std::string_view a, std::string_view b) {
    if (platform::IsValidUtf8(a) && platform::IsValidUtf8(b))
        return platform::CompareNoCase(a, b);
    return platform::CompareNoCase(platform::DecodeStoredText(a), platform::DecodeStoredText(b));
}

CHerdFileRead::CHerdFileRead(const std::string& path) {
    // Read-write, as the program opens a herd: a journal that a crashed copy left is rolled back
    // before the bytes are read.
    const int rc = platform::OpenWaitingConnection(path, kOpenFlags, &m_handle);
    if (rc != SQLITE_OK) {
        m_error = m_handle ? sqlite3_errmsg(m_handle) : sqlite3_errstr(rc);
        return;
    }
    // The read the first statement begins lasts until the transaction ends.
    m_ready = Exec(m_handle, "BEGIN; SELECT count(*) FROM sqlite_master", m_error) ||
              sqlite3_errcode(m_handle) == SQLITE_NOTADB;
}

CHerdFileRead::~CHerdFileRead() {
    // Closing ends the read.
    sqlite3_close_v2(m_handle);
}

CVTDatabase::~CVTDatabase() {
    ForgetStatements();
    // Closing also rolls back a transaction left open by an owner that never reached its Rollback.
    if (m_handle)
        sqlite3_close_v2(m_handle);
}

void CVTDatabase::ForgetStatements() noexcept {
    for (auto& [sql, kept] : m_kept)
        if (kept.statement)
            sqlite3_finalize(kept.statement);
    m_kept.clear();
    m_keptUse.clear();
}

sqlite3_stmt* CVTDatabase::TakeStatement(const std::string& sql) {
    if (const auto it = m_kept.find(sql); it != m_kept.end() && it->second.statement) {
        sqlite3_stmt* statement = it->second.statement;
        it->second.statement = nullptr;
        m_keptUse.splice(m_keptUse.begin(), m_keptUse, it->second.use);
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_handle, sql.c_str(), static_cast<int>(sql.size()) + 1, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        throw CVTDBException(sqlite3_errmsg(m_handle));
    }
    return statement;
}

void CVTDatabase::ReturnStatement(const std::string& sql, sqlite3_stmt* statement) noexcept {
    if (!statement)
        return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // A statement of a handle closed meanwhile, or the first statement of a longer text, is not
    // kept.
    if (!m_handle || sqlite3_db_handle(statement) != m_handle || !IsWholeText(sql, statement)) {
        sqlite3_finalize(statement);
        return;
    }
    try {
        const auto [it, added] = m_kept.try_emplace(sql);
        if (it->second.statement) {
            // A second statement of a text kept already.
            sqlite3_finalize(statement);
            return;
        }
        it->second.statement = statement;
        if (added) {
            m_keptUse.push_front(it);
            it->second.use = m_keptUse.begin();
        }
    } catch (...) {
        // No room for the entry: the statement is simply not kept.
        if (const auto it = m_kept.find(sql); it != m_kept.end() && it->second.statement == statement)
            m_kept.erase(it);
        sqlite3_finalize(statement);
        return;
    }
    while (m_keptUse.size() > kKeptStatements) {
        const KeptStatements::iterator oldest = m_keptUse.back();
        if (oldest->second.statement)
            sqlite3_finalize(oldest->second.statement);
        m_kept.erase(oldest);
        m_keptUse.pop_back();
    }
}

int CVTDatabase::BindValues(sqlite3_stmt* statement, const VTSqlValues& values) {
    int index = 1;
    for (const VTSqlValue& value : values) {
        int rc = SQLITE_OK;
        switch (value.kind) {
        case VTSqlValue::kWhole:
            rc = sqlite3_bind_int64(statement, index, value.whole);
            break;
        case VTSqlValue::kReal:
            rc = sqlite3_bind_double(statement, index, value.real);
            break;
        case VTSqlValue::kText:
            rc = sqlite3_bind_text(statement, index, value.text.c_str(), static_cast<int>(value.text.size()),
                                   SQLITE_TRANSIENT);
            break;
        case VTSqlValue::kNull:
            rc = sqlite3_bind_null(statement, index);
            break;
        }
        if (rc != SQLITE_OK)
            return rc;
        ++index;
    }
    return SQLITE_OK;
}

bool CVTDatabase::Run(const std::string& sql, sqlite3_stmt* statement, const VTSqlValues* values,
                      std::string& error) {
    int rc = values ? BindValues(statement, *values) : SQLITE_OK;
    while (rc == SQLITE_OK || rc == SQLITE_ROW)
        rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        error = sqlite3_errmsg(m_handle);
    ReturnStatement(sql, statement);
    return ok;
}

bool CVTDatabase::PrepareHandle(std::string& error) {
    if (sqlite3_create_collation_v2(m_handle, "NOCASE", SQLITE_UTF8, nullptr, NoCaseCollation, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(m_handle);
        return false;
    }
    // Another user's write on a shared file usually ends within moments: wait for it rather than
    // fail at once half-way through the user's own work.
    sqlite3_busy_timeout(m_handle, platform::kBusyWaitMilliseconds);
    // Foreign keys belong to the connection, so every reopen switches them on again.
    return Exec(m_handle, "PRAGMA foreign_keys = ON", error);
}

void CVTDatabase::Open(const std::string& path, bool keepOpen) {
    if (m_open)
        throw CVTDBException("Database already open");
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(path.c_str(), &handle, kOpenFlags, nullptr) != SQLITE_OK) {
        std::string message = "Cannot open database file " + path + ": " + sqlite3_errmsg(handle);
        if (handle)
            sqlite3_close(handle);
        m_handle = nullptr;
        throw CVTDBException(std::move(message));
    }
    m_handle = handle;
    m_path = path;
    m_keepOpen = keepOpen;
    m_open = true;
    m_inUse = std::make_unique<platform::HerdInUseMark>(path);
    std::string error;
    if (!PrepareHandle(error)) {
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
        m_open = false;
        m_inUse.reset();
        throw CVTDBException("Error opening database file " + error);
    }
    CloseUnlessKeptOpen();
}

void CVTDatabase::CloseUnlessKeptOpen() {
    if (m_keepOpen || !m_handle)
        return;
    ForgetStatements();
    if (sqlite3_close_v2(m_handle) != SQLITE_OK)
        throw CVTDBException("Cannot close database");
    m_handle = nullptr;
}

void CVTDatabase::Reconnect() {
    if (m_keepOpen)
        return;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(m_path.c_str(), &handle, kOpenFlags, nullptr) != SQLITE_OK) {
        // The library may hand back a handle even when the open fails; it must still be closed.
        if (handle)
            sqlite3_close(handle);
        throw CVTDBException("Cannot open database file " + m_path);
    }
    m_handle = handle;
    std::string error;
    if (!PrepareHandle(error)) {
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
        m_open = false;
        throw CVTDBException("Error opening database file " + error);
    }
}

sqlite3* CVTDatabase::AcquireConnection() {
    if (!m_open)
        throw CVTDBException("Database not open");
    // The handle is missing exactly when the count is 0 in multi-user mode; testing the handle
    // itself never hands out a null one.
    if (!m_handle)
        Reconnect();
    ++m_useCount;
    return m_handle;
}

void CVTDatabase::ReleaseConnection() {
    if (!m_open)
        throw CVTDBException("Database not open");
    if (m_useCount <= 0)
        return;
    if (--m_useCount == 0)
        CloseUnlessKeptOpen();
}

void CVTDatabase::Close() {
    if (!m_open)
        throw CVTDBException("Database not open");
    ForgetStatements();
    if (m_handle && sqlite3_close_v2(m_handle) != SQLITE_OK)
        throw CVTDBException("Cannot close database");
    m_handle = nullptr;
    m_open = false;
    m_inUse.reset();
}

void CVTDatabase::ExecuteSQL(std::string_view sql) {
    if (!m_open)
        throw CVTDBException("Database not open");
    sqlite3* handle = AcquireConnection();
    const std::string text(sql);
    std::string error;
    bool ok = false;
    sqlite3_stmt* statement = nullptr;
    try {
        statement = TakeStatement(text);
    } catch (const CVTDBException&) {
        ReleaseConnection();
        throw;
    }
    // A text of one statement runs compiled (and is kept); a text of several runs statement by
    // statement as the library reads it.
    if (statement && IsWholeText(text, statement)) {
        ok = Run(text, statement, nullptr, error);
    } else {
        ReturnStatement(text, statement);
        ok = Exec(handle, text.c_str(), error);
    }
    ReleaseConnection();
    if (!ok)
        throw CVTDBException(std::move(error));
}

void CVTDatabase::ExecuteSQL(std::string_view sql, const VTSqlValues& values) {
    if (!m_open)
        throw CVTDBException("Database not open");
    AcquireConnection();
    const std::string text(sql);
    std::string error;
    bool ok = false;
    try {
        sqlite3_stmt* statement = TakeStatement(text);
        if (!statement)
            error = "No statement to run";
        else
            ok = Run(text, statement, &values, error);
    } catch (const CVTDBException& e) {
        error = e.GetMessage();
    }
    ReleaseConnection();
    if (!ok)
        throw CVTDBException(std::move(error));
}

bool CVTDatabase::IsAllCommitted() const {
    return !m_inTransaction && (!m_handle || sqlite3_get_autocommit(m_handle) != 0);
}

void CVTDatabase::BeginTrans() {
    if (m_inTransaction)
        throw CVTDBException("Already in transaction");
    sqlite3* handle = AcquireConnection();
    std::string error;
    // The write lock is taken at the start, so a transaction never meets another user's write
    // half-way (where the library would refuse at once instead of waiting).
    if (!Exec(handle, "BEGIN IMMEDIATE", error)) {
        // Another copy's lock that outlasted the wait is reported as the lock, as a statement
        // meeting it would be.
        const int code = sqlite3_errcode(handle);
        ReleaseConnection();
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            throw CVTDBException(std::move(error));
        throw CVTDBException("Cannot begin transaction");
    }
    m_inTransaction = true;
}

void CVTDatabase::CommitTrans() {
    if (!m_inTransaction)
        throw CVTDBException("Not in transaction");
    std::string error;
    if (!Exec(m_handle, "COMMIT", error))
        throw CVTDBException("Cannot commit transaction");
    m_inTransaction = false;
    ReleaseConnection();
}

void CVTDatabase::Rollback(bool quiet) {
    if (!m_inTransaction) {
        if (quiet)
            return;
        throw CVTDBException("Not in transaction");
    }
    std::string error;
    const bool ok = m_handle && Exec(m_handle, "ROLLBACK", error);
    if (ok || quiet)
        m_inTransaction = false;
    try {
        ReleaseConnection();
    } catch (const CVTDBException&) {
        if (!quiet)
            throw;
    }
    if (!ok && !quiet)
        throw CVTDBException("Cannot rollback transaction");
}

void CVTDatabase::Compact() {
    if (!m_open)
        throw CVTDBException("Database not open");
    sqlite3* handle = AcquireConnection();
    std::string error;
    const bool ok = Exec(handle, "VACUUM", error);
    ReleaseConnection();
    if (!ok)
        throw CVTDBException("Cannot compact database");
}
