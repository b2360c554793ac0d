#pragma once
// An old herd database already read into an SQLite file: its tables with their rows, and the Jet
// type of every column in the table _JetColumns (TableName, ColumnName, Ordinal, JetType).
#include "OldHerdSource.h"

struct sqlite3;
struct sqlite3_stmt;

class CStagedSource : public IOldHerdSource {
public:
    ~CStagedSource() override { Close(); }
    bool Open(const std::string& path, std::string& error) override;
    bool OpenTable(const std::string& table, std::vector<CSourceColumn>& columns, std::string& error) override;
    int NextRow(std::vector<CSourceValue>& row, std::string& error) override;
    void Close() override;

    // True when the file is an SQLite database.
    static bool IsStagedFile(const std::string& path);

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_rows = nullptr;
    std::vector<CSourceColumn> m_columns;
};
