#pragma once
// What any evaluation must pay: the tables it reads, read once with plain SQLite statements, every
// row and column. The benchmarks set their figures beside these.
#include <string>
#include <vector>

namespace vtbench {

// Every row and column the statements give, read with a plain read-only connection; a figure that
// depends on every value read, so that nothing is left out.
long long ReadTables(const std::string& path, const std::vector<const char*>& queries);

// Every table the evaluation of the animals' properties reads: the whole-herd read floor.
long long ReadFloor(const std::string& path);

// The tables a check list on events needs: the events and their arguments.
long long ReadListFloor(const std::string& path);

// The tables the shipped "Average DIM" report's properties are worked out from: the animals ("In
// Herd", "Gender") and their events with the events' arguments ("Lactation Status", "DIM").
long long ReadReportFloor(const std::string& path);

// The time of one read, in milliseconds.
double TimeFloor(const std::string& path, long long (*floor)(const std::string&) = ReadFloor);

} // namespace vtbench
