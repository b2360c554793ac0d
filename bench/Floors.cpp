/*
 * Runs fixed lists of SELECT statements over a herd file and times them, as a lower bound to set
 * other figures against. The three named floors differ only in their statements and hand them to
 * one routine, which opens its own read-only connection, steps through the rows and folds the
 * values into a single number. The timing function takes one of these floors as a parameter and
 * gives back the time, not the number.
 */
#include "Floors.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

namespace vtbench {

// The ORDER BY clauses make this floor pay for sorted rows as well, not only for reading them.
long long ReadFloor(const std::string& path) {
    return ReadTables(path, {
                                "SELECT * FROM AnimalSummaryQuery",
                                "SELECT * FROM Animal",
                                "SELECT * FROM AnimalDetailsQuery",
                                "SELECT * FROM AnimalGroupQuery ORDER BY AnimalID, GroupID",
                                "SELECT * FROM Event ORDER BY AnimalID, EventDate, EventTypeID",
                                "SELECT * FROM EventArg",
                                "SELECT * FROM LactationQuery ORDER BY AnimalID, TestDate",
                                "SELECT * FROM Lactation WHERE TestID = -1",
                                "SELECT * FROM ParlorQuery ORDER BY AnimalID, TestDate, Milking",
                                "SELECT * FROM Growth ORDER BY AnimalID, Date",
                                "SELECT * FROM Breed",
                                "SELECT * FROM Code",
                                "SELECT * FROM Semen",
                                "SELECT * FROM Customer",
                                "SELECT * FROM BillingProfile",
                            });
}

long long ReadListFloor(const std::string& path) {
    return ReadTables(path, {"SELECT * FROM Event ORDER BY AnimalID, EventDate, EventTypeID",
                             "SELECT * FROM EventArg ORDER BY EventID, EventTypeArgID"});
}

long long ReadTables(const std::string& path, const std::vector<const char*>& queries) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path);
    // Not a true byte count: an odd integer adds 1, a positive real adds 1 and a text adds its
    // length, so a row of 7, 2.5 and "Open" adds 1 + 1 + 4 = 6. Nulls and blobs add nothing.
    long long bytes = 0;
    for (const char* sql : queries) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                // The type is asked for before the value is fetched, because a fetch that converts
                // the value leaves the reported type undefined.
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER:
                    bytes += sqlite3_column_int64(statement, c) & 1;
                    break;
                case SQLITE_FLOAT:
                    bytes += sqlite3_column_double(statement, c) > 0;
                    break;
                case SQLITE_TEXT:
                    bytes += sqlite3_column_bytes(statement, c);
                    break;
                default:
                    break;
                }
            }
        }
        // Has to come before the close below: sqlite3_close refuses while a statement is still
        // open.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return bytes;
}

long long ReadReportFloor(const std::string& path) {
    return ReadTables(path, {"SELECT * FROM Animal",
                             "SELECT * FROM Event ORDER BY AnimalID, EventDate, EventTypeID",
                             "SELECT * FROM EventArg ORDER BY EventID, EventTypeArgID"});
}

double TimeFloor(const std::string& path, long long (*floor)(const std::string&)) {
    const auto start = std::chrono::steady_clock::now();
    // The time includes opening and closing the file. DoNotOptimize uses the result, which keeps
    // the read from being optimised away.
    benchmark::DoNotOptimize(floor(path));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace vtbench
