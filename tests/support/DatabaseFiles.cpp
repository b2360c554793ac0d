/*
 * Creates and reads SQLite files directly through the C library, each call with a connection that
 * it opens and closes itself. MakeDatabaseFile and ReadRows share OpenRaw, and ReadValue narrows
 * ReadRows to one value. Failures to open, to run fixture SQL or to prepare a query are thrown as
 * std::runtime_error, after the connection is closed. StatementLog instead listens on a connection
 * that its caller owns.
 */
#include "support/DatabaseFiles.h"

#include <sqlite3.h>
#include <stdexcept>

namespace vttest {

// Breeds go in before the animals that refer to them, so the script also runs with foreign keys
// enforced. Daisy and Bella share breed 1: deleting it then cascades to both and leaves Rosa.
// Kinds starts without rows.
const char* const kSmallHerdSql = R"sql(
CREATE TABLE [Breed] ([BreedID] int NOT NULL, [SpeciesID] int, [BreedName] nvarchar(25), [IconIndex] int,
    CONSTRAINT [PK_Breed] PRIMARY KEY ([BreedID]));
CREATE TABLE [Animal] ([AnimalID] int NOT NULL, [BarnName] nvarchar(20), [BreedID] int NOT NULL, [SireID] int,
    CONSTRAINT [PK_Animal] PRIMARY KEY ([AnimalID]),
    CONSTRAINT [FK_Animal_Breed] FOREIGN KEY ([BreedID]) REFERENCES [Breed] ([BreedID]) ON DELETE CASCADE);
CREATE TABLE [Kinds] ([ID] int NOT NULL, [Whole] int, [Flag] bit, [Amount] float, [Name] nvarchar(20),
    [Day] datetime, [Cost] numeric);
INSERT INTO Breed VALUES (1, 1, 'Holstein', 0);
INSERT INTO Breed VALUES (2, 1, 'Jersey', 1);
INSERT INTO Breed VALUES (3, 2, 'Saanen', 2);
INSERT INTO Animal VALUES (1, 'Daisy', 1, -1);
INSERT INTO Animal VALUES (2, 'Rosa', 2, NULL);
INSERT INTO Animal VALUES (3, 'Bella', 1, 1);
)sql";

TempFolder::TempFolder() {
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
}

std::string TempFolder::Path(std::string_view fileName) const {
    return m_dir.path().toStdString() + "/" + std::string(fileName);
}

namespace {

sqlite3* OpenRaw(const std::string& path, int flags) {
    sqlite3* handle = nullptr;
    // SQLite usually hands out a handle even when opening fails. It holds the error message, so
    // the text is copied before the handle is closed.
    if (sqlite3_open_v2(path.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(handle);
        sqlite3_close(handle);
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    return handle;
}

} // namespace

void MakeDatabaseFile(const std::string& path, std::string_view sql) {
    sqlite3* handle = OpenRaw(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    char* error = nullptr;
    const int rc = sqlite3_exec(handle, std::string(sql).c_str(), nullptr, nullptr, &error);
    // The message belongs to SQLite and must be released with sqlite3_free; the copy outlives that
    // and the closed connection.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(handle);
    if (rc != SQLITE_OK)
        throw std::runtime_error("fixture SQL failed: " + message);
}

std::vector<std::vector<std::string>> ReadRows(const std::string& path, std::string_view sql) {
    // Read-only and without the create flag, so a missing file throws instead of appearing as an
    // empty database.
    sqlite3* handle = OpenRaw(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, std::string(sql).c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(handle);
        sqlite3_close(handle);
        throw std::runtime_error("query failed: " + message);
    }
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // A null pointer here is an SQL NULL. In the result it looks the same as a stored text
            // "NULL".
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            row.emplace_back(text ? text : "NULL");
        }
        rows.push_back(std::move(row));
    }
    // The statement has to be finalized first, since sqlite3_close refuses a connection that still
    // has one.
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return rows;
}

std::string ReadValue(const std::string& path, std::string_view sql) {
    const auto rows = ReadRows(path, sql);
    if (rows.size() != 1 || rows[0].size() != 1)
        throw std::runtime_error("not one value: " + std::string(sql));
    return rows[0][0];
}

// The connection keeps a pointer to this log, so the log must stay in place for as long as the
// connection can run statements.
void StatementLog::Attach(sqlite3* handle) {
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void* text) {
            // The library reports a statement again as each of its trigger or foreign-key programs
            // starts; count the statement once.
            auto* log = static_cast<StatementLog*>(context);
            // Both pointer and text are compared because a new statement can get the address of a
            // finalized one. Running one prepared statement twice in a row also counts once; after
            // texts is cleared, the next report is recorded again.
            if (statement == log->m_lastStatement && !log->texts.empty() &&
                log->texts.back() == static_cast<const char*>(text))
                return 0;
            log->m_lastStatement = statement;
            log->texts.emplace_back(static_cast<const char*>(text));
            return 0;
        },
        this);
}

} // namespace vttest
