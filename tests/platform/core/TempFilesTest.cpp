/*
 * Exercises temporary files that live in one folder private to the process and are deleted by
 * whichever object owns them. The tests check the folder itself, then the names and permissions of
 * files created in it, then ownership as it passes through scope exit, move, Remove and Release.
 * They share that folder, since repeated calls return the same path, so each looks just at its own
 * files and not at what else the folder holds.
 */
#include "platform/core/TempFiles.h"
#include "platform/core/Text.h"

#include <QDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;

TEST(TempFiles, PrivateFolderOfThisProcess) {
    const std::string folder = platform::TemporaryFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder, platform::TemporaryFolder());
    EXPECT_EQ(platform::FolderPart(folder), QDir::tempPath().toStdString());
    EXPECT_TRUE(platform::FileNamePart(folder).starts_with("Vantora5-"));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(TempFiles, NewFilesHaveUnguessableNamesInThePrivateFolder) {
    const std::string folder = platform::TemporaryFolder();
    std::set<std::string> names;
    // Keeps every file alive until the test ends, so all 50 exist together and 50 distinct names
    // prove that no two share a path.
    std::vector<platform::TemporaryFile> files;
    for (int i = 0; i < 50; ++i) {
        files.push_back(platform::TemporaryFile::Create("List000012", "htm"));
        const platform::TemporaryFile& f = files.back();
        ASSERT_TRUE(f.IsValid());
        EXPECT_EQ(platform::FolderPart(f.Path()), folder);
        const std::string name = platform::FileNamePart(f.Path());
        EXPECT_TRUE(name.starts_with("List000012")) << name;
        EXPECT_TRUE(name.ends_with(".htm")) << name;
        // 10 characters of "List000012", 16 generated ones and 4 of ".htm" make 30.
        EXPECT_EQ(name.size(), 10 + 16 + 4) << name;
        EXPECT_EQ(fs::file_size(f.Path()), 0u);
        EXPECT_EQ(fs::status(f.Path()).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 50u);

    // A prefix or extension cannot lead out of the folder.
    const auto odd = platform::TemporaryFile::Create("../../etc/x", "h/m");
    ASSERT_TRUE(odd.IsValid());
    EXPECT_EQ(platform::FolderPart(odd.Path()), folder);
    // Each dot and slash of the prefix becomes an underscore: "../../" gives six, and the slash
    // before "x" one more.
    EXPECT_TRUE(platform::FileNamePart(odd.Path()).starts_with("______etc_x")) << odd.Path();
    EXPECT_TRUE(odd.Path().ends_with(".h_m")) << odd.Path();
}

TEST(TempFiles, OwnerRemovesItsFile) {
    std::string path;
    {
        auto file = platform::TemporaryFile::Create("Rpt", "csv");
        path = file.Path();
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_FALSE(fs::exists(path));

    // Moving hands the file on; the new owner removes it, the old one no longer does.
    auto first = platform::TemporaryFile::Create("a", "htm");
    path = first.Path();
    platform::TemporaryFile second = std::move(first);
    EXPECT_FALSE(first.IsValid());
    // Assigning over the moved-from object would delete the file here if it still held the path.
    first = platform::TemporaryFile();
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(second.Remove());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(second.IsValid());
    // Removing through an object that owns nothing counts as success, so callers may repeat the
    // call.
    EXPECT_TRUE(second.Remove());

    // A file already removed by someone else is simply gone.
    auto gone = platform::TemporaryFile::Create("b", "htm");
    fs::remove(gone.Path());
    EXPECT_TRUE(gone.Remove());

    // Released: the caller answers for it.
    std::string kept;
    {
        auto file = platform::TemporaryFile::Create("c", "");
        kept = file.Release();
        EXPECT_FALSE(file.IsValid());
    }
    EXPECT_TRUE(fs::exists(kept));
    // The search starts after the folder part, so a dot in the temporary directory's own path does
    // not count.
    EXPECT_EQ(kept.find('.', platform::FolderPart(kept).size()), std::string::npos); // no extension
    fs::remove(kept);
}
