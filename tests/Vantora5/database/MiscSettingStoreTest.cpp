/*
 * Exercises the integer settings kept in the MiscSetting table, first on an ordinary herd file,
 * then while a second SQLite connection holds that file locked. The store works through a database
 * the test has already opened, and a recorder created beforehand collects the messages it reports.
 */
#include "database/MiscSettingStore.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

TEST(MiscSettingStore, ReadsWritesAndReplaces) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx",
                                                  "INSERT INTO MiscSetting VALUES ('Mixed', '12abc');"
                                                  "INSERT INTO MiscSetting VALUES ('Letters', 'abc');"
                                                  "INSERT INTO MiscSetting VALUES ('Padded', '  -7');");
    vttest::MessageRecorder messages;
    CVTDatabase db;
    db.Open(path, true);
    CMiscSettingStore store(db);
    EXPECT_EQ(store.GetInt("SortLeftCount", 25), 25);
    // Text is read by its leading number: 12abc gives 12, and abc gives 0 rather than the default
    // 1. The default is for a missing row.
    EXPECT_EQ(store.GetInt("Mixed", 1), 12);
    EXPECT_EQ(store.GetInt("Letters", 1), 0);
    EXPECT_EQ(store.GetInt("Padded", 1), -7);
    store.SetInt("SortLeftCount", 40);
    store.SetInt("SortLeftCount", 41);
    EXPECT_EQ(store.GetInt("SortLeftCount", 0), 41);
    // Counted in the file itself: the second write replaced the row instead of adding another.
    EXPECT_EQ(vttest::ReadValue(path, "SELECT COUNT(*) FROM MiscSetting WHERE SettingName = 'SortLeftCount'"), "1");
    // A quote in a name cannot break the statement.
    store.SetInt("It's", 3);
    EXPECT_EQ(store.GetInt("It's", 0), 3);
    EXPECT_TRUE(messages.messages.empty());
}

TEST(MiscSettingStore, FailuresAreReportedAndLoseNothing) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx",
                                                  "INSERT INTO MiscSetting VALUES ('SortRightCount', '9');");
    vttest::MessageRecorder messages;
    CVTDatabase db;
    db.Open(path, true);
    CMiscSettingStore store(db);
    // Another copy of the program holds the file locked for writing.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The exclusive lock keeps readers out too, so GetInt below also fails and returns its
    // default, -1, not the stored 9.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("SortRightCount", 10);
    EXPECT_EQ(store.GetInt("SortRightCount", -1), -1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text, "Unable to set setting SortRightCount:\ndatabase is locked");
    EXPECT_EQ(messages.messages[1].text, "Unable to get setting SortRightCount:\ndatabase is locked");
    EXPECT_EQ(messages.messages[0].caption, "Vantora");
    // With the lock gone the old 9 is still there, and the failed write has left no transaction
    // open.
    EXPECT_EQ(store.GetInt("SortRightCount", -1), 9);
    EXPECT_FALSE(db.IsInTransaction());
}
