#pragma once
// A working copy of the old herd's tables in a private SQLite database. The old version steps run
// on this copy, so the user's old file is only ever read. Every column keeps its Jet type in the
// table _JetColumns (TableName, ColumnName, Ordinal, JetType), which CStagedSource reads back.
#include "OldHerdSource.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTemporaryDir;
struct sqlite3;

class COldHerdStaging {
public:
    COldHerdStaging();
    ~COldHerdStaging();
    COldHerdStaging(const COldHerdStaging&) = delete;
    COldHerdStaging& operator=(const COldHerdStaging&) = delete;

    bool Create(std::string& error);

    enum class Load { Loaded, Missing, Failed, Stopped };
    // Copies one table of the source with its rows; after a failure the rows read so far stay.
    // `betweenRows` is called before every row and stops the copy (Stopped) by returning false.
    Load LoadTable(IOldHerdSource& source, const std::string& table, std::string& error,
                   const std::function<bool()>& betweenRows = {});

    sqlite3* Handle() const { return m_db; }
    const std::string& Path() const { return m_path; }
    // Ends the writing connection, so that the copy can be read by a source of its own.
    void CloseHandle();

    // The tables read from the old herd: those the conversion copies and those the upgrade changes.
    static std::vector<std::string> TablesToLoad();
    // The SQL name of a table or column, quoted.
    static std::string Quoted(const std::string& name);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::string m_path;
    sqlite3* m_db = nullptr;
};
