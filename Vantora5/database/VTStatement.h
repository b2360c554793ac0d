#pragma once
// A statement prepared once and run many times with new values, for work that writes thousands of
// rows of one shape (an import): the text is compiled once, each run only binds its values. Values
// are bound, never spliced into the text. Holds one use of the connection while prepared.
#include "database/VTDatabase.h"

#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

class CVTStatement {
public:
    // The database is borrowed and must outlive the statement. Prepared on first use.
    CVTStatement(CVTDatabase* database, std::string sql);
    ~CVTStatement();
    CVTStatement(const CVTStatement&) = delete;
    CVTStatement& operator=(const CVTStatement&) = delete;

    // Parameters count from 1, in the order of the text's "?".
    CVTStatement& Bind(int index, int value);
    CVTStatement& Bind(int index, double value);
    CVTStatement& Bind(int index, std::optional<double> value); // none: NULL
    CVTStatement& BindNull(int index);
    // The next row: true while there is one. Throws the library's message.
    bool Step();
    // A column of the current row, from 0.
    bool IsNull(int column) const;
    double GetDouble(int column) const;
    // Ends the run: the statement can be bound and run again.
    void Reset();
    // Runs a statement that returns no rows, then resets it.
    void Execute();

private:
    void Prepare();
    [[noreturn]] void Throw() const;

    CVTDatabase* m_database;
    std::string m_sql;
    sqlite3* m_connection = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};
