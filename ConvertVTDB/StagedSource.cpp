/*
 * Serves the rows of an old herd already held in an SQLite file, converting each value by the Jet
 * type that _JetColumns records for its column. Open must succeed first; OpenTable then prepares
 * one SELECT and keeps its column list, and NextRow steps that statement with the list beside it.
 * Opening another table ends the rows of the one before.
 */
#include "StagedSource.h"
#include "OldHerdStaging.h"

#include <sqlite3.h>

#include <fstream>

#include "platform/core/Currency.h"

namespace {

std::string Quoted(const std::string& name) { return COldHerdStaging::Quoted(name); }

std::string Text(sqlite3_stmt* s, int i) {
    // The text is fetched before its byte count, because the fetch may convert the value and so
    // change its length. NULL gives an empty string.
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, i))) : "";
}

} // namespace

bool CStagedSource::IsStagedFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[16] = {};
    // The length 16 is spelled out to keep the zero byte that ends the header. A file shorter than
    // that fails the read and gives false.
    return in.read(header, 16) && std::string(header, 16) == std::string("SQLite format 3\0", 16);
}

bool CStagedSource::Open(const std::string& path, std::string& error) {
    Close();
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_db, "SELECT 1 FROM _JetColumns LIMIT 1", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle that holds the message, so the message is
        // copied before Close releases it.
        error = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        Close();
        return false;
    }
    return true;
}

bool CStagedSource::OpenTable(const std::string& table, std::vector<CSourceColumn>& columns, std::string& error) {
    if (m_rows) {
        sqlite3_finalize(m_rows);
        m_rows = nullptr;
    }
    columns.clear();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT ColumnName, JetType FROM _JetColumns WHERE TableName = ? ORDER BY Ordinal", -1,
                       &s, nullptr);
    sqlite3_bind_text(s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW)
        columns.push_back({Text(s, 0), sqlite3_column_int(s, 1)});
    sqlite3_finalize(s);
    if (columns.empty()) {
        error = "The table " + table + " does not exist.";
        return false;
    }
    std::string sql = "SELECT ";
    // Columns are named in Ordinal order, so result column i has the type in m_columns[i].
    for (size_t i = 0; i < columns.size(); ++i)
        sql += (i ? ", " : "") + Quoted(columns[i].name);
    sql += " FROM " + Quoted(table);
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_rows, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(m_db);
        m_rows = nullptr;
        return false;
    }
    m_columns = columns;
    return true;
}

// Returns 1 for a row, 0 at the end or with no table open, and -1 on an error. Callers must stop
// at 0, since SQLite restarts a finished statement that is stepped again.
int CStagedSource::NextRow(std::vector<CSourceValue>& row, std::string& error) {
    if (!m_rows)
        return 0;
    const int rc = sqlite3_step(m_rows);
    if (rc == SQLITE_DONE)
        return 0;
    if (rc != SQLITE_ROW) {
        error = sqlite3_errmsg(m_db);
        return -1;
    }
    row.assign(m_columns.size(), CSourceValue{});
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const int c = static_cast<int>(i);
        CSourceValue& v = row[i];
        // Asked before the value is read, since SQLite leaves the type undefined after a
        // conversion.
        v.null = sqlite3_column_type(m_rows, c) == SQLITE_NULL;
        if (v.null)
            continue;
        switch (static_cast<JetType>(m_columns[i].type)) {
        case JetType::Boolean:
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
            v.integer = sqlite3_column_int64(m_rows, c);
            break;
        case JetType::Single:
        case JetType::Double:
            v.real = sqlite3_column_double(m_rows, c);
            break;
        case JetType::Currency: {
            const auto money = platform::Currency::Parse(Text(m_rows, c));
            if (!money) {
                // The caller still gets 1, but with an empty row, and can go on to the next.
                row.clear(); // unreadable: the row is left out
                return 1;
            }
            v.money = money->Raw();
            break;
        }
        case JetType::DateTime:
            v.date = platform::DateTime::FromDBString(Text(m_rows, c));
            break;
        case JetType::Binary:
        case JetType::OLE: {
            const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(m_rows, c));
            // An empty blob comes as a null pointer with length 0: bytes stays empty while null is
            // false.
            v.bytes.assign(p, p + sqlite3_column_bytes(m_rows, c));
            break;
        }
        default:
            v.text = Text(m_rows, c);
            break;
        }
    }
    return 1;
}

void CStagedSource::Close() {
    if (m_rows)
        sqlite3_finalize(m_rows);
    m_rows = nullptr;
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}
