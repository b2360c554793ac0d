/*
 * Builds a herd file in two steps: the template resource is written out byte for byte, then one
 * SQL script is run on it. The script puts the optional removal of the shipped designs before the
 * caller's SQL, so designs the caller adds survive the deletes. With designs kept and no extra
 * SQL, the template stays as written.
 */
#include "support/HerdFixture.h"

#include "database/Globals.h"

#include <fstream>
#include <stdexcept>

namespace vttest {

void WriteResourceFile(int id, std::string_view type, const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!LoadResourceData(id, type, bytes))
        throw std::runtime_error("no resource " + std::string(type) + "/" + std::to_string(id));
    // The stream is a temporary, so the file is closed when this statement ends, before SQL opens
    // it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string MakeHerdFile(const TempFolder& folder, std::string_view fileName, std::string_view extraSql,
                         int templateId, Designs designs) {
    const std::string path = folder.Path(fileName);
    WriteResourceFile(templateId, "HRDX", path);
    std::string sql;
    if (designs == Designs::Remove)
        sql = "DELETE FROM GroupMembership WHERE ObjectID BETWEEN 1000001 AND 1999999 OR ObjectID BETWEEN "
              "3000001 AND 3999999 OR ObjectID BETWEEN 6000001 AND 7999999;\n"
              "DELETE FROM StandardChartData; DELETE FROM StandardChartLine; DELETE FROM StandardChart;\n"
              "DELETE FROM ReportItemDescription; DELETE FROM Report2; DELETE FROM QueryField; DELETE FROM "
              "Query;\n";
    sql += extraSql;
    if (!sql.empty()) {
        // Foreign keys on, as the program runs.
        MakeDatabaseFile(path, "PRAGMA foreign_keys = ON;\n" + sql);
    }
    return path;
}

} // namespace vttest
