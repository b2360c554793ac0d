#include "database/Globals.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// One template herd written out of the program's resources to a file, as a new herd is made.
class TemplateFile {
public:
    explicit TemplateFile(int resourceId) {
        std::vector<unsigned char> bytes;
        if (!m_dir.isValid() || !LoadResourceData(resourceId, "HRDX", bytes) || bytes.empty())
            return;
        const std::string path = m_dir.filePath("herd.hrdx").toStdString();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~TemplateFile() { sqlite3_close(m_db); }
    TemplateFile(const TemplateFile&) = delete;
    TemplateFile& operator=(const TemplateFile&) = delete;

    bool IsOpen() const { return m_db != nullptr; }

    // Every row of the statement, its columns joined by "|" (NULL as "NULL").
    std::vector<std::string> Rows(const std::string& sql) const {
        std::vector<std::string> rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
            return rows;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = sqlite3_column_text(stmt, i);
                row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        return rows;
    }
    std::string Value(const std::string& sql) const {
        const auto rows = Rows(sql);
        return rows.empty() ? "(no row)" : rows.front();
    }

private:
    QTemporaryDir m_dir;
    sqlite3* m_db = nullptr;
};

const int kTemplateIds[] = {388, 389, 390, 391, 396};

} // namespace

TEST(TemplateHerds, KeyRowsOfEachTemplate) {
    struct Case {
        int id;
        const char* species;
        const char* breed11;
        const char* breed13;
        const char* heat;
        const char* birth;
        const char* birthMovesTo;
        const char* animals;
        const char* notInHerd;
        const char* imported;
    } cases[] = {
        {388, "1", "Milking Shorthor", "Mixed", "Heat", "Calving", "58", "Animals", "Not in Herd",
         "Imported"},
        {389, "2", "Milking Shorthorn", "Experimental", "Heat", "Kidding", "-1", "Animals", "Not in Herd",
         "Imported"},
        {390, "1", "Milking Shorthorn", "Hibrido", "Celo", "Parto", "58", "Animales", "Fuera del Hato",
         "Importados"},
        {391, "2", "Milking Shorthorn", "Experimental", "Celo", "Parto", "-1", "Animales", "Fuera del Hato",
         "Importados"},
        {396, "1", "Milking Shorthorn", "Mixed", "Cio", "Parto", "58", "Animais", "Fora do Rebanho",
         "Importados"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TemplateFile herd(c.id);
        ASSERT_TRUE(herd.IsOpen());
        EXPECT_EQ(herd.Rows("SELECT SpeciesID FROM HerdInfo"), std::vector<std::string>{c.species});
        // A new herd must open without an upgrade: the last version row is 5.005.
        EXPECT_EQ(herd.Value("SELECT MajorVersionNumber, MinorVersionNumber, VersionDate, EditionNumber FROM "
                             "Version ORDER BY rowid DESC LIMIT 1"),
                  "5|5|20161126000000|0");
        EXPECT_EQ(herd.Value("SELECT COUNT(*) FROM Breed"), "16");
        EXPECT_EQ(herd.Value("SELECT BreedName FROM Breed WHERE BreedID = 11"), c.breed11);
        EXPECT_EQ(herd.Value("SELECT BreedName FROM Breed WHERE BreedID = 13"), c.breed13);
        EXPECT_EQ(herd.Value("SELECT EventName FROM EventType WHERE EventTypeID = 3000001"), c.heat);
        EXPECT_EQ(herd.Value("SELECT EventName FROM EventType WHERE EventTypeID = 3000006"), c.birth);
        EXPECT_EQ(herd.Value("SELECT AutoMoveToGroup FROM EventType WHERE EventTypeID = 3000006"),
                  c.birthMovesTo);
        // The animal root and the two fixed groups keep their identifiers and cannot be deleted.
        EXPECT_EQ(herd.Rows("SELECT GroupID, GroupTypeID, ParentGroupID, CanDelete, GroupName FROM [Group] "
                            "WHERE GroupID IN (17, 49, 50) ORDER BY GroupID"),
                  (std::vector<std::string>{"17|1|-1|0|" + std::string(c.animals),
                                            "49|1|17|0|" + std::string(c.notInHerd),
                                            "50|1|17|0|" + std::string(c.imported)}));
    }
}

TEST(TemplateHerds, EveryTemplateIsSound) {
    for (const int id : kTemplateIds) {
        SCOPED_TRACE(id);
        TemplateFile herd(id);
        ASSERT_TRUE(herd.IsOpen());
        EXPECT_EQ(herd.Rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        EXPECT_TRUE(herd.Rows("PRAGMA foreign_key_check").empty());
        // Both species rows, whatever the herd's species.
        EXPECT_EQ(herd.Rows("SELECT SettingID || ':' || SpeciesID FROM Settings ORDER BY SettingID"),
                  (std::vector<std::string>{"0:1", "1:2"}));
        // The ten category roots, one of each type.
        EXPECT_EQ(herd.Value("SELECT COUNT(DISTINCT GroupTypeID) FROM [Group] WHERE ParentGroupID = -1 AND "
                             "GroupTypeID BETWEEN 1 AND 10"),
                  "10");
        EXPECT_TRUE(herd.Rows("SELECT GroupID FROM [Group] g WHERE ParentGroupID <> -1 AND NOT EXISTS "
                              "(SELECT 1 FROM [Group] p WHERE p.GroupID = g.ParentGroupID)")
                        .empty());
        // Automatic moves and cut-offs point at rows the template holds; neither has a foreign key.
        EXPECT_TRUE(herd.Rows("SELECT EventTypeID FROM EventType WHERE AutoMoveToGroup <> -1 AND "
                              "AutoMoveToGroup NOT IN (SELECT GroupID FROM [Group] WHERE GroupTypeID = 1)")
                        .empty());
        EXPECT_TRUE(herd.Rows("SELECT EventTypeID FROM EventType WHERE CutoffEventTypeID <> -1 AND "
                              "CutoffEventTypeID NOT IN (SELECT EventTypeID FROM EventType)")
                        .empty());
        // Column limits count characters (length() of a text does), so accented names fit.
        EXPECT_TRUE(herd.Rows("SELECT EventName FROM EventType WHERE length(EventName) > 20 OR "
                              "length(AbbreviatedEventName) > 5")
                        .empty());
        EXPECT_TRUE(herd.Rows("SELECT ArgPrompt FROM EventTypeArg WHERE length(ArgPrompt) > 50 OR "
                              "length(AbbreviatedArgPrompt) > 5")
                        .empty());
        EXPECT_TRUE(herd.Rows("SELECT GroupName FROM [Group] WHERE length(GroupName) > 25").empty());
        EXPECT_TRUE(
            herd.Rows("SELECT Name FROM Code WHERE length(Name) > 25 OR length(Description) > 50").empty());
        // Reason codes the program hides are found by this exact name in every language.
        EXPECT_EQ(
            herd.Value("SELECT COUNT(*) FROM Code WHERE CodeID BETWEEN 11 AND 20 AND Name = '(reserved)'"),
            "10");
    }
}
