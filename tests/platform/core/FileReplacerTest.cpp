#include "platform/core/FileReplacer.h"

#include "platform/core/FileAccess.h"
#include "platform/core/HerdInUse.h"
#include "support/BackupFixtures.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/OtherCopies.h"
#include "support/SmallFileSystem.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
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

    const std::vector<std::string> found = platform::FindLeftoverTemporaries(folder.Path(""));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(fs::path(found[0]).filename(), dead);
    EXPECT_EQ(fs::path(found[1]).filename(), deadJournal);

    // The next write into the folder removes them; a replacement of this process under way, and one
    // of a process that still runs, are no leftovers.
    FileReplacer live(folder.Path("herd.hrdx"));
    ASSERT_TRUE(live.Open());
    EXPECT_FALSE(fs::exists(folder.Path(dead)));
    EXPECT_FALSE(fs::exists(folder.Path(deadJournal)));
    EXPECT_TRUE(fs::exists(folder.Path(running)));
    EXPECT_TRUE(fs::exists(folder.Path("notes.vtpart")));
    EXPECT_TRUE(platform::FindLeftoverTemporaries(folder.Path("")).empty());
    WriteFileBytes(folder.Path(dead), "x");
    EXPECT_EQ(platform::RemoveLeftoverTemporaries(folder.Path("")), 1);
    EXPECT_TRUE(fs::exists(live.TemporaryPath()));
    live.Abandon();
    EXPECT_TRUE(platform::FindLeftoverTemporaries(folder.Path("")).empty());
}

// Targets the replacer never writes over: each refused before anything is written, with its reason,
// and left as it was.
TEST(FileReplacer, RefusesTargetsThatAreNoFileOfTheUsers) {
    vttest::TempFolder folder;
    fs::create_directory(folder.Path("Herds"));
    ASSERT_EQ(::mkfifo(folder.Path("pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", folder.Path("device"));
    struct Case {
        const char* name;
        std::string reason;
    };
    for (const Case& c :
         {Case{"Herds", std::generic_category().message(EISDIR)}, Case{"pipe", "This is not a regular file."},
          Case{"device", "This is not a regular file."}}) {
        FileReplacer file(folder.Path(c.name));
        EXPECT_FALSE(file.Open()) << c.name;
        EXPECT_TRUE(file.WasRefused()) << c.name;
        EXPECT_EQ(file.ErrorString(), c.reason) << c.name;
    }
    EXPECT_TRUE(fs::is_fifo(folder.Path("pipe")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(FolderListing(folder.Path("")), "Herds device pipe");

    // The superuser may write anything: a file the user may not write is refused through the seam.
    WriteFileBytes(folder.Path("locked.csv"), "old");
    platform::testing::ScopedWriteFailure locked(folder.Path("locked.csv"), EACCES);
    std::string error;
    EXPECT_FALSE(platform::ReplaceFileContents(folder.Path("locked.csv"), "new", &error));
    EXPECT_EQ(error, "Permission denied");
    EXPECT_EQ(ReadFileBytes(folder.Path("locked.csv")), "old");
}

// As a user without the right to write: neither a read-only file of the user's own nor another
// user's file in a folder open to all is replaced, although the folder would let the rename through.
TEST(FileReplacer, AnUnprivilegedUserReplacesOnlyWhatTheyMayWrite) {
    vttest::TempFolder folder;
    const std::string open = folder.Path("open");
    fs::create_directory(open);
    ::chmod(folder.Path("").c_str(), 0755);
    ::chmod(open.c_str(), 0777); // writable by all, without the sticky bit
    const std::string own = open + "/own.csv", root = open + "/root.hrdx", mine = open + "/mine.csv";
    WriteFileBytes(own, "read-only");
    WriteFileBytes(root, "the superuser's herd");
    WriteFileBytes(mine, "writable");
    ::chown(own.c_str(), vttest::kNobody, vttest::kNobody);
    ::chmod(own.c_str(), 0444);
    ::chmod(root.c_str(), 0644);
    ::chown(mine.c_str(), vttest::kNobody, vttest::kNobody);
    ::chmod(mine.c_str(), 0640);
    const std::string answers = vttest::RunAsNobody([&] {
        std::string out;
        for (const std::string& target : {own, root, mine}) {
            std::string error;
            out += platform::ReplaceFileContents(target, "replaced", &error) ? "done" : error;
            out += "|";
        }
        return out;
    });
    if (answers == "<failed>")
        GTEST_SKIP() << "cannot run as the user nobody here";
    EXPECT_EQ(answers, "Permission denied|Permission denied|done|");
    EXPECT_EQ(ReadFileBytes(own), "read-only");
    EXPECT_EQ(ReadFileBytes(root), "the superuser's herd");
    struct stat info {};
    ASSERT_EQ(::stat(root.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(ReadFileBytes(mine), "replaced");
    ASSERT_EQ(::stat(mine.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, vttest::kNobody);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FolderListing(open), "mine.csv own.csv root.hrdx");

    // Replaced by the superuser, another user's file stays that user's.
    std::string error;
    ASSERT_TRUE(platform::ReplaceFileContents(mine, "by root", &error)) << error;
    ASSERT_EQ(::stat(mine.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, vttest::kNobody);
}

// A herd that this copy or another copy of the program has open is never replaced, nor one another
// copy opens while the new file is being written.
TEST(FileReplacer, AHerdOpenInACopyOfTheProgramIsNotReplaced) {
    vttest::TempFolder folder;
    const std::string herd = vttest::MakeHerdFile(folder, "inuse.hrdx");
    const std::string bytes = ReadFileBytes(herd);
    std::string error;
    {
        vttest::HerdHeldByAnotherCopy other(herd);
        ASSERT_TRUE(other.IsHolding());
        EXPECT_FALSE(platform::ReplaceFileContents(herd, "an export", &error));
        EXPECT_EQ(error, "The herd database " + herd +
                             " is open in another copy of Vantora.  Close it there and try again.");
    }
    {
        platform::HerdInUseMark here(herd);
        EXPECT_FALSE(platform::ReplaceFileContents(herd, "an export", &error));
        EXPECT_EQ(error, "The herd database " + herd + " is open.  Close it and try again.");
    }
    EXPECT_EQ(ReadFileBytes(herd), bytes);

    std::unique_ptr<vttest::HerdHeldByAnotherCopy> meanwhile;
    platform::testing::ScopedBeforeRename opened([&](const std::string& target) {
        meanwhile = std::make_unique<vttest::HerdHeldByAnotherCopy>(target);
    });
    FileReplacer file(herd);
    ASSERT_TRUE(file.Open()) << file.ErrorString();
    ASSERT_TRUE(file.Write("an export"));
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(file.WasRefused());
    ASSERT_TRUE(meanwhile && meanwhile->IsHolding());
    EXPECT_EQ(ReadFileBytes(herd), bytes);
    EXPECT_EQ(FolderListing(folder.Path("")), "inuse.hrdx");
}

// A herd left by a crash with a hot journal: the file that takes its place opens with its own rows
// only and passes the integrity check. The journal is rolled back into the old file first, so a
// replacement that fails after that still leaves the old herd whole.
TEST(FileReplacer, AJournalLeftByACrashNeverMeetsTheNewFile) {
    vttest::TempFolder folder;
    const std::string fresh = vttest::MakeHerdFile(folder, "fresh.src");
    const std::string freshBytes = ReadFileBytes(fresh);
    const std::string crashed = vttest::MakeHerdFile(folder, "crashed.hrdx");
    const std::string before = vttest::ReadValue(crashed, "SELECT count(*) FROM Animal");
    vttest::LeaveCrashedWrite(crashed);
    ASSERT_TRUE(fs::exists(crashed + "-journal"));

    // The rename fails: the old herd has had its crash rolled back, and nothing else changed.
    std::string error;
    {
        ScopedFileFault fault(FileStep::Rename, EIO);
        EXPECT_FALSE(platform::ReplaceFileByCopy(crashed, fresh, {}, &error));
    }
    EXPECT_FALSE(fs::exists(crashed + "-journal"));
    EXPECT_EQ(vttest::ReadValue(crashed, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(vttest::ReadValue(crashed, "SELECT count(*) FROM Animal"), before);

    vttest::LeaveCrashedWrite(crashed);
    ASSERT_TRUE(platform::ReplaceFileByCopy(crashed, fresh, {}, &error)) << error;
    EXPECT_EQ(FolderListing(folder.Path("")), "crashed.hrdx fresh.src");
    EXPECT_EQ(ReadFileBytes(crashed), freshBytes);
    EXPECT_EQ(vttest::ReadValue(crashed, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(vttest::ReadValue(crashed, "SELECT count(*) FROM Animal WHERE BarnName LIKE 'Stranger%'"), "0");

    // Side files beside a path that holds no herd belong to nothing and go.
    WriteFileBytes(folder.Path("gone.hrdx-journal"), ReadFileBytes(fresh));
    ASSERT_TRUE(platform::ReplaceFileByCopy(folder.Path("gone.hrdx"), fresh, {}, &error)) << error;
    EXPECT_FALSE(fs::exists(folder.Path("gone.hrdx-journal")));
    EXPECT_EQ(vttest::ReadValue(folder.Path("gone.hrdx"), "PRAGMA integrity_check"), "ok");
}

// A journal that cannot be rolled back (here one the user cannot read) is never deleted: the
// replacement is refused with the reason, and the herd with its journal stays recoverable.
TEST(FileReplacer, AJournalThatCannotBeRolledBackIsKept) {
    vttest::TempFolder folder;
    const std::string open = folder.Path("open");
    fs::create_directory(open);
    ::chmod(folder.Path("").c_str(), 0755);
    ::chmod(open.c_str(), 0777);
    const std::string herd = vttest::MakeHerdFile(folder, "open/crashed.hrdx");
    const std::string before = vttest::ReadValue(herd, "SELECT count(*) FROM Animal");
    vttest::LeaveCrashedWrite(herd);
    const std::string herdBytes = ReadFileBytes(herd), journalBytes = ReadFileBytes(herd + "-journal");
    ::chown(herd.c_str(), vttest::kNobody, vttest::kNobody);
    ::chmod((herd + "-journal").c_str(), 0600);
    const std::string answer = vttest::RunAsNobody([&] {
        std::string error;
        return platform::ReplaceFileContents(herd, "new", &error) ? std::string("done") : error;
    });
    if (answer == "<failed>")
        GTEST_SKIP() << "cannot run as the user nobody here";
    EXPECT_EQ(
        answer.rfind("The herd database " + herd + " has unfinished changes that cannot be rolled back: ", 0),
        0u)
        << answer;
    EXPECT_EQ(ReadFileBytes(herd), herdBytes);
    EXPECT_EQ(ReadFileBytes(herd + "-journal"), journalBytes);
    EXPECT_EQ(FolderListing(open), "crashed.hrdx crashed.hrdx-journal");
    // Recovered as before by whoever may write it, when it is opened for writing.
    vttest::MakeDatabaseFile(herd, "SELECT count(*) FROM sqlite_master;");
    EXPECT_FALSE(fs::exists(herd + "-journal"));
    EXPECT_EQ(vttest::ReadValue(herd, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(vttest::ReadValue(herd, "SELECT count(*) FROM Animal"), before);
}
