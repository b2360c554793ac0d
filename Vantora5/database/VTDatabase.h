#pragma once
// The connection to one SQLite database file: a herd file or the translation database.
//
// Two modes. Keep-open (single user): the library's handle stays open from Open to Close.
// Multi-user: the wrapper stays logically open, but the handle exists only while the use count is
// above 0, so that between two operations this copy of the program holds nothing on a shared file.
// Every user of the handle (an open recordset, a transaction, one executed statement) takes one use
// with AcquireConnection and gives it back with ReleaseConnection; the file is reopened when the
// count rises from 0 and closed when it falls back to 0.
//
// Every (re)opened handle gets foreign keys switched on and the program's case fold registered as
// its NOCASE collation, so " COLLATE NOCASE" compares "Ñ" and "ñ" alike.
//
// Transactions do not nest: BeginTrans inside one is refused. Code that must be atomic whether or
// not its caller opened a transaction uses CVTTransactionGuard (VTTransactionGuard.h).
//
// Statements are kept compiled while the handle stays open (TakeStatement, ReturnStatement): work
// that runs the same text many times (an import runs a few dozen texts for every record) compiles
// each text once. A kept statement is always reset, so it holds no read of the file, and it is
// finalized before its handle closes. A change of the schema makes the library compile it again.
//
// Every failure is thrown as CVTDBException with the texts given below; nothing here shows a
// message. Only the user-interface thread uses a connection. Work that meets a lock held by another
// copy waits up to five seconds for it to end, then fails with the library's text.

#include "database/VTDBException.h"
#include "platform/core/HerdInUse.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A value bound to a statement's "?": NULL, a whole number, a real number or a text.
struct VTSqlValue {
    enum Kind { kNull, kWhole, kReal, kText };
    VTSqlValue(std::nullptr_t) {}
    VTSqlValue(int value) : kind(kWhole), whole(value) {}
    VTSqlValue(int64_t value) : kind(kWhole), whole(value) {}
    VTSqlValue(double value) : kind(kReal), real(value) {}
    VTSqlValue(std::string value) : kind(kText), text(std::move(value)) {}
    VTSqlValue(const char* value) : kind(kText), text(value) {}

    Kind kind = kNull;
    int64_t whole = 0;
    double real = 0;
    std::string text;
};
// The values of a statement's "?", in order.
using VTSqlValues = std::vector<VTSqlValue>;

class CVTDatabase {
public:
    CVTDatabase() = default;
    // Closes a handle that is still held (the owner normally calls Close first).
    ~CVTDatabase();
    CVTDatabase(const CVTDatabase&) = delete;
    CVTDatabase& operator=(const CVTDatabase&) = delete;

    // Opens an existing file read-write; a missing file is never created. In multi-user mode
    // (keepOpen false) the handle is closed again at once: Open only proves the file can be opened.
    // The path reaches the library as it is: UTF-8, or the file system's own bytes for a name that
    // is not UTF-8 (decoding it would name another file).
    // Throws "Database already open" (the open connection stays as it was), "Cannot open database
    // file <path>: <library text>", "Error opening database file <library text>".
    void Open(const std::string& path, bool keepOpen);
    // Throws "Database not open", "Cannot close database". Leaves the use count and the
    // transaction flag as they are.
    void Close();

    // One use of the handle; reopens the file when no handle is held. Throws "Database not open",
    // "Cannot open database file <path>", "Error opening database file <library text>"; a failed
    // reopen leaves the count unchanged.
    sqlite3* AcquireConnection();
    // Ends one use; the last use closes the handle in multi-user mode. Throws "Database not open",
    // "Cannot close database".
    void ReleaseConnection();

    // Runs the statement text (several statements may follow one another; rows are discarded)
    // within one use. Outside a transaction each statement commits by itself. Outside text reaches
    // the text only through QuoteForSQL; prefer a recordset's bound parameters. Throws "Database
    // not open" or the library's error text.
    void ExecuteSQL(std::string_view sql);
    // One statement with its "?" bound to the values in order: a text run for many rows with other
    // values is compiled once. Throws as ExecuteSQL.
    void ExecuteSQL(std::string_view sql, const VTSqlValues& values);

    // The compiled first statement of the text, for a caller that holds a use of the connection:
    // one kept from an earlier use of the same text on this handle, else a new one. Null (and no
    // exception) for a text without a statement. Throws the library's message.
    sqlite3_stmt* TakeStatement(const std::string& sql);
    // Gives a statement taken for the text back: it is reset (ending any read it began), its values
    // are cleared, and it is kept for the next use of the text on this handle, or finalized. Never
    // throws.
    void ReturnStatement(const std::string& sql, sqlite3_stmt* statement) noexcept;
    // Binds the values to the statement's "?" in order: SQLITE_OK, or the library's code for the
    // first value it could not bind.
    static int BindValues(sqlite3_stmt* statement, const VTSqlValues& values);

    // "BEGIN IMMEDIATE" (the write lock first) until the transaction ends. Throws "Already in
    // transaction", "Cannot begin transaction" or the library's text for another copy's lock (no
    // transaction and no extra use remain then), or what AcquireConnection throws.
    void BeginTrans();
    // "COMMIT" and the end of the transaction's use. Throws "Not in transaction", "Cannot commit
    // transaction": then the transaction is still open and the catcher's quiet Rollback ends it.
    void CommitTrans();
    // "ROLLBACK" and the end of the transaction's use, whatever the result. Quiet (what every
    // catcher passes): never throws, and no transaction is open afterwards. Not quiet: throws "Not
    // in transaction", "Cannot rollback transaction" (the transaction flag then stays set).
    void Rollback(bool quiet);
    // VACUUM. Throws "Database not open", "Cannot compact database" (also inside a transaction).
    void Compact();

    bool IsOpen() const { return m_open; }
    // True from a successful BeginTrans to a successful CommitTrans or a Rollback; a routine opens
    // its own transaction only when none is open.
    bool IsInTransaction() const { return m_inTransaction; }
    // True when the file holds everything this connection wrote: no transaction is open, neither
    // one of BeginTrans nor one a statement began. Another connection to the file then reads the
    // same rows as this one.
    bool IsAllCommitted() const;
    bool IsKeptOpen() const { return m_keepOpen; }
    int GetUseCount() const { return m_useCount; }
    const std::string& GetPath() const { return m_path; }
    // The handle held now: null while closed, and in multi-user mode between uses. Use
    // AcquireConnection to work with it.
    sqlite3* GetHandle() const { return m_handle; }

private:
    void Reconnect();
    void CloseUnlessKeptOpen();
    // Foreign keys and the NOCASE collation on a fresh handle; false with the library's text.
    bool PrepareHandle(std::string& error);
    // Finalizes every kept statement; called before the handle closes.
    void ForgetStatements() noexcept;
    // Runs one compiled statement to its end, then gives it back; false with the library's text.
    bool Run(const std::string& sql, sqlite3_stmt* statement, const VTSqlValues* values, std::string& error);

    sqlite3* m_handle = nullptr;
    // Tells other copies of the program that this file is in use, from Open to Close.
    std::unique_ptr<platform::HerdInUseMark> m_inUse;
    bool m_inTransaction = false;
    bool m_keepOpen = false;
    std::string m_path;
    bool m_open = false;
    int m_useCount = 0;

    // The kept statements by text. A statement taken out leaves its entry (with no statement) so
    // that giving it back costs no new entry. The entries in the order of their last use, the most
    // recent first; at most kKeptStatements.
    struct KeptStatement;
    using KeptStatements = std::unordered_map<std::string, KeptStatement>;
    struct KeptStatement {
        sqlite3_stmt* statement = nullptr;
        std::list<KeptStatements::iterator>::iterator use;
    };
    KeptStatements m_kept;
    std::list<KeptStatements::iterator> m_keptUse;
};

// A read of a herd file held for as long as the object lives, on a connection of its own that waits
// for other users' writes as the program's connections do. No write of another user is half-way
// while it is held, and none is committed before it ends, so the file's bytes copied meanwhile are
// one state of the herd.
class CHerdFileRead {
public:
    explicit CHerdFileRead(const std::string& path);
    ~CHerdFileRead();
    CHerdFileRead(const CHerdFileRead&) = delete;
    CHerdFileRead& operator=(const CHerdFileRead&) = delete;

    // False when the read could not be had (another user's lock held past the wait, a file that
    // cannot be opened), with the library's reason. A file that is no database has no other users'
    // writes to wait for: it may be read as it is.
    bool IsReady() const { return m_ready; }
    const std::string& GetError() const { return m_error; }

private:
    sqlite3* m_handle = nullptr;
    bool m_ready = false;
    std::string m_error;
};

// A text read from a database or handed over by older code, as UTF-8: texts of this program are
// already UTF-8 and stay as they are; an 8-bit text of older Windows programs (Windows-1252) is
// decoded. Never fails.
std::string AnsiToUTF8(std::string_view text);

// The comparison registered as every connection's NOCASE collation: the program's one case fold,
// after decoding legacy 8-bit texts. Returns <0, 0 or >0.
int CompareNoCaseCollation(std::string_view a, std::string_view b);
