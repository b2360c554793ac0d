#pragma once
// Small database files for tests, made from SQL in a private temporary folder, and a look into a
// file that does not go through the program's own database layer.

#include "database/VTDBException.h"

#include <QTemporaryDir>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace vttest {

// A temporary folder that is removed with everything in it when the object ends.
class TempFolder {
public:
    TempFolder();
    std::string Path(std::string_view fileName) const;

private:
    QTemporaryDir m_dir;
};

// Creates the file and runs the SQL on it.
void MakeDatabaseFile(const std::string& path, std::string_view sql);

// The rows of a query read straight from the file with a connection of its own; every value as
// text, NULL as "NULL".
std::vector<std::vector<std::string>> ReadRows(const std::string& path, std::string_view sql);
// The single value of a one-row, one-column query.
std::string ReadValue(const std::string& path, std::string_view sql);

// The message of the CVTDBException that `work` throws, or "<nothing thrown>".
template <class Work> std::string ThrownMessage(Work&& work) {
    try {
        work();
    } catch (CVTDBException& e) {
        return e.GetMessage();
    }
    return "<nothing thrown>";
}

// Records the text of every statement that runs on a connection.
class StatementLog {
public:
    void Attach(sqlite3* handle);
    std::vector<std::string> texts;
    void* m_lastStatement = nullptr;
};

// Breed, Animal (foreign key to Breed with a cascading delete) and Kinds, a table with one column
// of every stored kind, declared as herd files declare them.
extern const char* const kSmallHerdSql;

} // namespace vttest
