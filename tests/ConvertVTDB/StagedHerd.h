#pragma once
// Old herds for the conversion's tests: an SQLite file holding old tables and the Jet type of each
// column, as the reader of old files delivers them.
#include <string>
#include <vector>

namespace vttest {

// A small old herd: breeds, codes, a customer, animals (one whose breed is missing), events with
// texts, money and dates, version rows; no ErrorLog table.
void MakeStagedOldHerd(const std::string& path);

// An old herd of the first old version (0.5): the tables and columns the version steps build on,
// with a few rows each step changes, and empty the other tables of that version. It converts
// without an error or a warning.
void MakeEarlyOldHerd(const std::string& path);

// Adds the tables the old herd lacks, empty, so a conversion of it reports nothing.
void AddMissingTables(const std::string& path, const std::vector<std::string>& except = {});

// The names of the files in a folder, hidden ones too, sorted: what a conversion left beside an
// old herd.
std::vector<std::string> FileNamesIn(const std::string& folder);

// The core tests read the conversion's template from the program's resources, which need an
// application object.
void EnsureCoreApplication();

} // namespace vttest
