#include "support/HerdFixture.h"

#include "database/Globals.h"

#include <fstream>
#include <stdexcept>

namespace vttest {

std::string MakeHerdFile(const TempFolder& folder, std::string_view fileName, std::string_view extraSql,
                         int templateId) {
    std::vector<unsigned char> bytes;
    if (!LoadResourceData(templateId, "HRDX", bytes))
        throw std::runtime_error("no template herd " + std::to_string(templateId));
    const std::string path = folder.Path(fileName);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    if (!extraSql.empty()) {
        // Foreign keys on, as the program runs.
        MakeDatabaseFile(path, "PRAGMA foreign_keys = ON;\n" + std::string(extraSql));
    }
    return path;
}

} // namespace vttest
