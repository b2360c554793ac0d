// Build-time tool: makes an SQLite database from SQL files (the herd templates) or from
// tab-separated tables (the translation database), then checks it. The result is written under a
// temporary name and renamed into place, so a failed build step never leaves a half-made file.
//
//   vtmakedb OUT  sql FILE...                 run each SQL file in order
//   vtmakedb OUT  tsv TABLE FILE [TABLE FILE] load each TSV file (first line: column names) into
//                                             its table, which an earlier "sql" step created
// Steps may be mixed: vtmakedb OUT sql schema.sql tsv Lookup lookup.tsv

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the bytes as they are, so the carriage return of a CRLF file survives here and
// LoadTsv strips it. The whole file is held in memory.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One call may carry many statements: sqlite3_exec runs them in order and stops at the first that
// fails, leaving the earlier ones done. SQLite allocates the message, so it is copied before it is
// freed and thrown with `where` in front.
void Exec(sqlite3* db, const std::string& sql, const std::string& where) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(where + ": " + message);
    }
}

// Gives one cell more than the line has tabs: "a\t\tb" makes "a", "" and "b", a trailing tab adds
// an empty last cell, and a line without tabs is a single cell. LoadTsv relies on this when it
// compares cell counts.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0, pos;
    while ((pos = line.find('\t', start)) != std::string::npos) {
        out.push_back(line.substr(start, pos - start));
        start = pos + 1;
    }
    out.push_back(line.substr(start));
    return out;
}

// "\n" and "\t" and "\\" in a TSV cell stand for a line end, a tab and a backslash.
std::string Unescape(const std::string& cell) {
    std::string out;
    for (size_t i = 0; i < cell.size(); ++i) {
        // A backslash that ends the cell has nothing to escape and is kept. Any other escaped
        // character stands for itself, so "\q" becomes "q".
        if (cell[i] == '\\' && i + 1 < cell.size()) {
            const char c = cell[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += cell[i];
        }
    }
    return out;
}

// Runs one prepared INSERT per data line. Cell values are bound, not pasted into the SQL, so
// quotes in them need no escaping; the table and column names do become SQL text, in brackets. The
// caller has already begun the transaction.
void LoadTsv(sqlite3* db, const std::string& table, const std::string& path) {
    std::istringstream in(ReadFile(path));
    std::string line;
    if (!std::getline(in, line))
        throw std::runtime_error(path + ": empty");
    // getline removes only the line feed; a leftover carriage return would become part of the last
    // column's name.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const std::vector<std::string> columns = SplitTabs(line);
    // For table Lookup and the header "ID", "Text" this builds INSERT INTO [Lookup] ([ID], [Text])
    // VALUES (?, ?).
    std::string sql = "INSERT INTO [" + table + "] (";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += (i ? ", [" : "[") + columns[i] + "]";
    sql += ") VALUES (";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += i ? ", ?" : "?";
    sql += ")";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(path + ": " + sqlite3_errmsg(db));
    int lineNumber = 1;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::vector<std::string> cells = SplitTabs(line);
        if (cells.size() != columns.size()) {
            // The statement is finalized before each throw below, because sqlite3_close in main
            // refuses to close a connection that still has one.
            sqlite3_finalize(stmt);
            throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": expected " +
                                     std::to_string(columns.size()) + " cells, found " +
                                     std::to_string(cells.size()));
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            const std::string value = Unescape(cells[i]);
            // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, which is
            // needed because `value` ends with this pass. An empty cell is stored as an empty
            // string, not as NULL.
            sqlite3_bind_text(stmt, static_cast<int>(i + 1), value.c_str(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            const std::string message = sqlite3_errmsg(db);
            sqlite3_finalize(stmt);
            throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": " + message);
        }
        // A statement that has been stepped must be reset before it takes new values.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    sqlite3_finalize(stmt);
}

void Check(sqlite3* db, const char* pragma) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    std::string problems;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const auto* text = sqlite3_column_text(stmt, i);
            // SQLite returns a null pointer for a NULL column, from which a std::string cannot be
            // built.
            row += (i ? " " : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        if (row != "ok")
            problems += row + "\n";
    }
    sqlite3_finalize(stmt);
    if (!problems.empty())
        throw std::runtime_error(std::string(pragma) + " reports:\n" + problems);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: vtmakedb OUT (sql FILE... | tsv TABLE FILE...)...\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string temp = out + ".part";
    // A leftover from a killed run would otherwise be opened and added to. Removing a file that
    // does not exist is no error.
    std::filesystem::remove(temp);
    sqlite3* db = nullptr;
    try {
        if (sqlite3_open(temp.c_str(), &db) != SQLITE_OK)
            throw std::runtime_error("cannot create " + temp);
        Exec(db, "PRAGMA foreign_keys = ON", temp);
        std::string mode;
        bool inTransaction = false;
        for (int i = 2; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "sql" || arg == "tsv") {
                // The mode holds until the next keyword: "sql a.sql b.sql" runs both files.
                mode = arg;
                continue;
            }
            if (mode == "sql") {
                const std::string sql = ReadFile(arg);
                // PRAGMAs of the file's layout must run outside a transaction, before the first table.
                if (!inTransaction && sql.find("CREATE TABLE") == std::string::npos) {
                    // From here one transaction spans all remaining steps, which spares a disk
                    // commit per inserted row. A later file that creates tables runs inside it as
                    // well.
                    Exec(db, "BEGIN", arg);
                    inTransaction = true;
                }
                Exec(db, sql, arg);
            } else if (mode == "tsv" && i + 1 < argc) {
                if (!inTransaction) {
                    Exec(db, "BEGIN", arg);
                    inTransaction = true;
                }
                LoadTsv(db, arg, argv[i + 1]);
                // The table name and its file are taken as a pair, so the file is skipped here.
                ++i;
            } else {
                throw std::runtime_error("unexpected argument " + arg);
            }
        }
        if (inTransaction)
            Exec(db, "COMMIT", out);
        // The checks see the committed data, and VACUUM has to wait for the COMMIT because SQLite
        // rejects it inside a transaction. The file is renamed only after the connection is
        // closed.
        Check(db, "PRAGMA integrity_check");
        Check(db, "PRAGMA foreign_key_check");
        Exec(db, "VACUUM", out);
        sqlite3_close(db);
        db = nullptr;
        std::filesystem::rename(temp, out);
    } catch (const std::exception& e) {
        // sqlite3_open usually hands out a handle even when it fails, so it is closed here too,
        // before the file is removed.
        if (db)
            sqlite3_close(db);
        std::filesystem::remove(temp);
        std::fprintf(stderr, "vtmakedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
