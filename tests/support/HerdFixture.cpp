#include "support/HerdFixture.h"

#include "database/Globals.h"

#include <fstream>
#include <stdexcept>

namespace vttest {

void WriteResourceFile(int id, std::string_view type, const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!LoadResourceData(id, type, bytes))
        throw std::runtime_error("no resource " + std::string(type) + "/" + std::to_string(id));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

std::string MakeHerdFile(const TempFolder& folder, std::string_view fileName, std::string_view extraSql,
                         int templateId) {
    const std::string path = folder.Path(fileName);
    WriteResourceFile(templateId, "HRDX", path);
    if (!extraSql.empty()) {
        // Foreign keys on, as the program runs.
        MakeDatabaseFile(path, "PRAGMA foreign_keys = ON;\n" + std::string(extraSql));
    }
    return path;
}

} // namespace vttest
