/*
 * Copies tables of the old herd into a scratch SQLite file in a temporary directory. Create must
 * succeed first; LoadTable then pulls one table at a time from the source, declaring its columns
 * through AffinityOf and storing its values through Bind, two switches over the Jet type that have
 * to stay in step. The Jet codes themselves go to _JetColumns, because SQLite's column types are
 * too coarse to recover them.
 */
#include "OldHerdStaging.h"

#include "Conversion.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include "platform/core/Currency.h"

namespace {

// Currency, DateTime, GUID, Numeric and unknown codes fall to TEXT, matching the strings Bind
// stores for them; a numeric affinity would let SQLite turn exact decimal digits into floating
// point.
const char* AffinityOf(int type) {
    switch (static_cast<JetType>(type)) {
    case JetType::Boolean:
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
        return "INTEGER";
    case JetType::Single:
    case JetType::Double:
        return "REAL";
    case JetType::Binary:
    case JetType::OLE:
        return "BLOB";
    default:
        return "TEXT";
    }
}

void Bind(sqlite3_stmt* s, int index, const CSourceValue& v, int type) {
    if (v.null) {
        sqlite3_bind_null(s, index);
        return;
    }
    switch (static_cast<JetType>(type)) {
    case JetType::Boolean:
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
        sqlite3_bind_int64(s, index, v.integer);
        break;
    case JetType::Single:
    case JetType::Double:
        sqlite3_bind_double(s, index, v.real);
        break;
    case JetType::Currency:
        // The string is a temporary that dies with this statement, so SQLITE_TRANSIENT is needed
        // to make SQLite take its own copy.
        sqlite3_bind_text(s, index, platform::Currency::FromRaw(v.money).ToString().c_str(), -1,
                          SQLITE_TRANSIENT);
        break;
    case JetType::DateTime:
        // A date that is present but invalid is stored as NULL, the same as a missing one.
        if (v.date.IsValid())
            sqlite3_bind_text(s, index, v.date.ToDBString().c_str(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(s, index);
        break;
    case JetType::Binary:
    case JetType::OLE:
        sqlite3_bind_blob(s, index, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_bind_text(s, index, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
        break;
    }
}

} // namespace

COldHerdStaging::COldHerdStaging() = default;

// The handle is closed here, before the members are destroyed, so the database is no longer open
// when QTemporaryDir removes its directory.
COldHerdStaging::~COldHerdStaging() {
    CloseHandle();
}

// Makes a name usable as an SQL identifier whatever it contains: a"b becomes "a""b".
std::string COldHerdStaging::Quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::vector<std::string> COldHerdStaging::TablesToLoad() {
    std::vector<std::string> tables = CConversion::TableList();
    tables.push_back("Report");
    tables.push_back("ReportDataDescription");
    return tables;
}

bool COldHerdStaging::Create(std::string& error) {
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        error = m_dir->errorString().toStdString();
        return false;
    }
    m_path = m_dir->filePath("staging.db").toStdString();
    // A throw-away copy: speed matters more than surviving a crash.
    if (sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(
            m_db,
            "PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF; CREATE TABLE _JetColumns (TableName "
            "TEXT, ColumnName TEXT, Ordinal INT, JetType INT)",
            nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message; it must be read
        // before CloseHandle releases it.
        error = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        CloseHandle();
        return false;
    }
    return true;
}

// Missing means the source could not open the table and nothing was staged. Stopped and SQLite
// errors roll back the table with its _JetColumns rows, whereas a source that fails midway gives
// Failed but keeps the rows read before it.
COldHerdStaging::Load COldHerdStaging::LoadTable(IOldHerdSource& source, const std::string& table,
                                                 std::string& error,
                                                 const std::function<bool()>& betweenRows) {
    std::vector<CSourceColumn> columns;
    if (!source.OpenTable(table, columns, error))
        return Load::Missing;
    // For columns Id (type 4) and Name (type 10) the loop builds ("Id" INTEGER, "Name" TEXT) and
    // VALUES (?, ?).
    std::string create = "CREATE TABLE " + Quoted(table) + " (";
    std::string insert = "INSERT INTO " + Quoted(table) + " VALUES (";
    for (size_t i = 0; i < columns.size(); ++i) {
        create += (i ? ", " : "") + Quoted(columns[i].name) + " " + AffinityOf(columns[i].type);
        insert += i ? ", ?" : "?";
    }
    create += ")";
    insert += ")";
    // The message is copied first, since the ROLLBACK would replace it on the connection.
    auto fail = [&] {
        error = sqlite3_errmsg(m_db);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return Load::Failed;
    };
    if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_db, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(m_db, "INSERT INTO _JetColumns VALUES (?, ?, ?, ?)", -1, &s, nullptr) != SQLITE_OK)
        return fail();
    for (size_t i = 0; i < columns.size(); ++i) {
        sqlite3_bind_text(s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, columns[i].name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 3, static_cast<int>(i));
        sqlite3_bind_int(s, 4, columns[i].type);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    if (sqlite3_prepare_v2(m_db, insert.c_str(), -1, &s, nullptr) != SQLITE_OK)
        return fail();
    Load result = Load::Loaded;
    std::vector<CSourceValue> row;
    for (;;) {
        // Asked before every read, the first included; an empty function means the load cannot be
        // stopped.
        if (betweenRows && !betweenRows()) {
            sqlite3_finalize(s);
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return Load::Stopped;
        }
        const int got = source.NextRow(row, error);
        if (got < 0) {
            // Leaving the loop instead of calling fail() lets the COMMIT below run, and error
            // keeps the source's reason.
            result = Load::Failed;
            break;
        }
        if (got == 0)
            break;
        if (row.size() != columns.size())
            continue; // an unreadable row is left out
        // SQLite numbers parameters from 1. Each one is bound again for every row, nulls too,
        // because sqlite3_reset keeps the previous row's bindings.
        for (size_t i = 0; i < columns.size(); ++i)
            Bind(s, static_cast<int>(i) + 1, row[i], columns[i].type);
        if (sqlite3_step(s) != SQLITE_DONE) {
            sqlite3_finalize(s);
            return fail();
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail();
    return result;
}

// Clearing the pointer makes a second call harmless, as when the destructor follows a failed
// Create.
void COldHerdStaging::CloseHandle() {
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}
