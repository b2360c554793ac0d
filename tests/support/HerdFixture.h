#pragma once
// Fixture herds: a copy of one of the program's template herd files in a temporary folder, with
// extra SQL run on it (animals, events ...).
#include "support/DatabaseFiles.h"

#include <string>
#include <string_view>

namespace vttest {

// Whether a fixture herd keeps the check lists, reports and charts its template ships (and their
// group rows). Most fixtures leave them out, so that a test's own designs are the only ones.
enum class Designs { Remove, Keep };

// Writes template herd `templateId` (388 English cows, 389 English goats ...) to `fileName` in the
// folder, runs `extraSql` on it and returns the file's path.
std::string MakeHerdFile(const TempFolder& folder, std::string_view fileName, std::string_view extraSql = {},
                         int templateId = 388, Designs designs = Designs::Remove);

// Writes one of the program's resources (a template herd, the translation database) to a file.
void WriteResourceFile(int id, std::string_view type, const std::string& path);

} // namespace vttest
