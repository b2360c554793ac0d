#include "platform/core/FileReplacer.h"

#include "support/BackupFixtures.h"
#include "support/DatabaseFiles.h"
#include "support/SmallFileSystem.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::FileReplacer;
using platform::testing::FileStep;
using platform::testing::ScopedFileFault;
using vttest::FolderListing;
using vttest::ReadFileBytes;
using vttest::WriteFileBytes;

TEST(FileReplacer, ReplacesTheFileWholeAndLeavesNoTemporary) {
    vttest::TempFolder folder;
    const std::string target = folder.Path("status.txt");
    WriteFileBytes(target, "old content\r\n");
    ::chmod(target.c_str(), 0640);

    FileReplacer file(target);
    ASSERT_TRUE(file.Open()) << file.ErrorString();
    EXPECT_TRUE(platform::IsReplacementTemporaryName(fs::path(file.TemporaryPath()).filename().string()));
    EXPECT_EQ(fs::path(file.TemporaryPath()).parent_path(), fs::path(target).parent_path());
    const std::string big(200 * 1024, 'x'); // larger than the buffer: written straight through
    EXPECT_TRUE(file.Write("first line\r\n"));
    EXPECT_TRUE(file.Write(big));
    EXPECT_TRUE(file.Write("last line\r\n"));
    // Nothing reaches the target before the commit.
    EXPECT_EQ(ReadFileBytes(target), "old content\r\n");
    ASSERT_TRUE(file.Commit()) << file.ErrorString();
    EXPECT_EQ(ReadFileBytes(target), "first line\r\n" + big + "last line\r\n");
    EXPECT_EQ(FolderListing(fs::path(target).parent_path()), "status.txt");
    // The replaced file keeps the permissions the user gave the old one.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(FileReplacer, ALinkKeepsPointingAtTheReplacedFile) {
    vttest::TempFolder folder;
    WriteFileBytes(folder.Path("real.ini"), "old");
    fs::create_symlink(folder.Path("real.ini"), folder.Path("link.ini"));
    std::string error;
    ASSERT_TRUE(platform::ReplaceFileContents(folder.Path("link.ini"), "new", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(folder.Path("link.ini")));
    EXPECT_EQ(ReadFileBytes(folder.Path("real.ini")), "new");
}

// Every way a replacement can fail leaves the old file byte for byte, no temporary, and the
// system's reason.
TEST(FileReplacer, AFailedStepLeavesThePreviousFileAndNamesTheReason) {
    struct Case {
        const char* name;
        FileStep step;
        int error;
        std::uint64_t bytesBeforeFailure;
        std::size_t contentBytes;
    };
    const Case cases[] = {
        {"small file, disk full at once", FileStep::Write, ENOSPC, 0, 10},
        {"small file, last bytes do not fit", FileStep::Write, ENOSPC, 9, 10},
        {"large file, disk fills midway", FileStep::Write, ENOSPC, 100 * 1024, 300 * 1024},
        {"device error on write", FileStep::Write, EIO, 0, 10},
        {"sync fails", FileStep::Sync, EIO, 0, 10},
        {"rename fails", FileStep::Rename, EACCES, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vttest::TempFolder folder;
        const std::string target = folder.Path("herd.vtd");
        const std::string old = "[General]\r\nNumLists=3\r\n";
        WriteFileBytes(target, old);
        FileReplacer file(target);
        ASSERT_TRUE(file.Open());
        bool ok;
        {
            ScopedFileFault fault(c.step, c.error, c.bytesBeforeFailure);
            ok = file.Write(std::string(c.contentBytes, 'n')) && file.Commit();
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(file.Failed());
        EXPECT_EQ(file.ErrorString(), std::generic_category().message(c.error));
        EXPECT_EQ(ReadFileBytes(target), old);
        EXPECT_EQ(FolderListing(fs::path(target).parent_path()), "herd.vtd");
        EXPECT_TRUE(file.TemporaryPath().empty());
        // Nothing more is taken once a step has failed.
        EXPECT_FALSE(file.Write("more"));
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(ReadFileBytes(target), old);
    }
}

TEST(FileReplacer, AFolderThatDoesNotExistIsNamedAsTheReason) {
    vttest::TempFolder folder;
    std::string error;
    EXPECT_FALSE(platform::ReplaceFileContents(folder.Path("missing/designs.vtd"), "x", &error));
    EXPECT_EQ(error, std::generic_category().message(ENOENT));
    EXPECT_FALSE(fs::exists(folder.Path("missing")));
}

TEST(FileReplacer, OnARealFullDiskTheOldFileStays) {
    vttest::SmallFileSystem disk;
    if (!disk.IsMounted())
        GTEST_SKIP() << "no small file system: " << disk.Reason();
    const std::string target = disk.Path("VT2PS.csv");
    const std::string old(6000, 'o');
    WriteFileBytes(target, old);
    disk.FillUp();

    // A file smaller than any buffer: the failure comes with the commit's flush.
    std::string error;
    EXPECT_FALSE(platform::ReplaceFileContents(target, "1,2,3\r\n", &error));
    EXPECT_EQ(error, std::generic_category().message(ENOSPC));
    EXPECT_EQ(ReadFileBytes(target), old);
    EXPECT_EQ(FolderListing(disk.Folder()), "VT2PS.csv");

    // A file larger than the whole disk, with room made: it fails midway all the same.
    disk.MakeRoom();
    EXPECT_FALSE(platform::ReplaceFileContents(target, std::string(128 * 1024, 'n'), &error));
    EXPECT_EQ(error, std::generic_category().message(ENOSPC));
    EXPECT_EQ(ReadFileBytes(target), old);
    EXPECT_EQ(FolderListing(disk.Folder()), "VT2PS.csv");

    // And with room it is replaced.
    EXPECT_TRUE(platform::ReplaceFileContents(target, "1,2,3\r\n", &error)) << error;
    EXPECT_EQ(ReadFileBytes(target), "1,2,3\r\n");
}

TEST(FileReplacer, ACopyCanBeStoppedAndLeavesTheTargetAsItWas) {
    vttest::TempFolder folder;
    const std::string source = folder.Path("herd.hrdx");
    const std::string target = folder.Path("backup.hrdx");
    const std::string content(3 * 1024 * 1024 + 17, 's');
    WriteFileBytes(source, content);
    WriteFileBytes(target, "previous backup");

    std::vector<std::uint64_t> seen;
    std::string error = "unchanged";
    EXPECT_FALSE(platform::ReplaceFileByCopy(
        target, source,
        [&](std::uint64_t done, std::uint64_t total) {
            seen.push_back(done);
            EXPECT_EQ(total, content.size());
            return done > 0; // stop after the first block
        },
        &error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(ReadFileBytes(target), "previous backup");
    EXPECT_EQ(FolderListing(folder.Path("")), "backup.hrdx herd.hrdx");

    FileReplacer file(target);
    ASSERT_TRUE(file.Open());
    EXPECT_FALSE(file.CopyFrom(source, [](std::uint64_t, std::uint64_t) { return true; }));
    EXPECT_TRUE(file.WasStopped());
    EXPECT_EQ(file.ErrorString(), "");

    ASSERT_TRUE(platform::ReplaceFileByCopy(target, source, {}, &error)) << error;
    EXPECT_EQ(ReadFileBytes(target), content);

    // A source that cannot be read names its reason.
    EXPECT_FALSE(platform::ReplaceFileByCopy(target, folder.Path("none.hrdx"), {}, &error));
    EXPECT_EQ(error, std::generic_category().message(ENOENT));
    EXPECT_EQ(ReadFileBytes(target), content);
}

TEST(FileReplacer, AnotherWriterMayFillTheTemporary) {
    vttest::TempFolder folder;
    const std::string target = folder.Path("new.hrdx");
    FileReplacer file(target);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("head"));
    ASSERT_TRUE(file.Flush());
    // As a database library would: its own handle on the temporary path.
    WriteFileBytes(file.TemporaryPath() + "-journal", "j");
    {
        std::ofstream more(file.TemporaryPath(), std::ios::binary | std::ios::app);
        more << "tail";
    }
    fs::remove(file.TemporaryPath() + "-journal");
    ASSERT_TRUE(file.Commit()) << file.ErrorString();
    EXPECT_EQ(ReadFileBytes(target), "headtail");

    // Abandoning removes the side files a library left beside the temporary.
    FileReplacer second(target);
    ASSERT_TRUE(second.Open());
    WriteFileBytes(second.TemporaryPath() + "-journal", "j");
    second.Abandon();
    EXPECT_EQ(FolderListing(folder.Path("")), "new.hrdx");
}

TEST(FileReplacer, LeftoversOfKilledRunsAreFoundAndRemoved) {
    vttest::TempFolder folder;
    // A process id above any the system gives out: a writer that no longer runs.
    const std::string dead = ".herd.hrdx.99999999-AbCdEfGh.vtpart";
    const std::string deadJournal = ".herd.hrdx.99999999-AbCdEfGh.vtpart-journal";
    const std::string running = ".herd.hrdx." + std::to_string(::getppid()) + "-AbCdEfGh.vtpart";
    for (const std::string& name : {dead, deadJournal, running, std::string("herd.hrdx"),
                                    std::string(".herd.hrdx.1-short.vtpart"), std::string("notes.vtpart")})
        WriteFileBytes(folder.Path(name), "x");
    EXPECT_TRUE(platform::IsReplacementTemporaryName(dead));
    EXPECT_TRUE(platform::IsReplacementTemporaryName(deadJournal));
    EXPECT_FALSE(platform::IsReplacementTemporaryName("notes.vtpart"));
    EXPECT_FALSE(platform::IsReplacementTemporaryName(".herd.hrdx.1-short.vtpart"));

    // This process's replacement under way is not a leftover.
    FileReplacer live(folder.Path("herd.hrdx"));
    ASSERT_TRUE(live.Open());

    const std::vector<std::string> found = platform::FindLeftoverTemporaries(folder.Path(""));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(fs::path(found[0]).filename(), dead);
    EXPECT_EQ(fs::path(found[1]).filename(), deadJournal);
    EXPECT_EQ(platform::RemoveLeftoverTemporaries(folder.Path("")), 2);
    EXPECT_FALSE(fs::exists(folder.Path(dead)));
    EXPECT_TRUE(fs::exists(folder.Path(running)));
    EXPECT_TRUE(fs::exists(live.TemporaryPath()));
    live.Abandon();
    EXPECT_TRUE(platform::FindLeftoverTemporaries(folder.Path("")).empty());
}
