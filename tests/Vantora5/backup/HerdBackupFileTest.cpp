/*
 * Runs folder backups, restores and the joining of volume sets against real SQLite files in a
 * temporary folder, and compares herds by their dumps. The fixture makes a source herd and a
 * different old herd, so a dump of the old file shows whether it was replaced or kept. A refused,
 * killed or cancelled restore must leave the old dump unchanged. Volume sets go through
 * CheckVolume, Begin and RestoreVolumes in that order on one object, which keeps its place between
 * calls. Some tests fork a second process to get a real kill or a real lock.
 */
#include "backup/HerdBackupFile.h"
#include "backup/DisketteBackupSet.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "database/VTDatabase.h"
#include "support/BackupFixtures.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/WritingCopies.h"

namespace {

using vttest::DumpHerd;
using vttest::ReadFileBytes;
using vttest::WriteFileBytes;

// The IDs 1 and 2 stay clear of ID 7 in the old herd and of IDs 100 to 3000 in the side file test,
// so a row that strays between herds shows up in a dump.
const char* const kAnimals = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES (1, 'Daisy', 4, 'F', 0, '20200101000000');
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES (2, 'Bella', 4, 'F', 0, '20210101000000');
)sql";

class HerdBackupFileTest : public ::testing::Test {
protected:
    // Both dumps are taken before a test touches the files. Later comparisons therefore need no
    // second copy of either herd.
    void SetUp() override {
        m_herd = vttest::MakeHerdFile(m_folder, "North Farm.hrdx", kAnimals);
        m_dump = DumpHerd(m_herd);
        m_old = vttest::MakeHerdFile(m_folder, "Old.hrdx",
                                     "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) "
                                     "VALUES (7, 'Keep me', 4, 'F', 0);");
        m_oldDump = DumpHerd(m_old);
    }
    // No temporary file is left beside the targets.
    void ExpectNoLeftovers() {
        // Only a leading dot marks a leftover here, so files that a test makes itself under
        // ordinary names do not count. The iterator skips the entries "." and "..", which would
        // otherwise fail the check.
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path("")))
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }

    vttest::TempFolder m_folder;
    std::string m_herd, m_dump, m_old, m_oldDump;
};

TEST_F(HerdBackupFileTest, FolderBackupAndRestoreGiveTheSameHerd) {
    const std::string backup = m_folder.Path("North Farm.hbkx");
    // The backup name is already taken by a file that is no database, so the copy has to replace
    // it and not merely create it.
    WriteFileBytes(backup, "an older backup");
    std::string error;
    ASSERT_TRUE(CopyHerdFileToBackup(m_herd, backup, error)) << error;
    EXPECT_EQ(DumpHerd(backup), m_dump);

    // The target exists and holds a different animal. Equal dumps afterwards can only come from a
    // replacement, not from a merge.
    ASSERT_TRUE(RestoreHerdFromBackupFile(backup, m_old, error)) << error;
    EXPECT_EQ(DumpHerd(m_old), m_dump);
    ExpectNoLeftovers();

    // A folder that cannot take the copy: the reason, and nothing written.
    EXPECT_FALSE(CopyHerdFileToBackup(m_herd, m_folder.Path("no such folder/x.hbkx"), error));
    EXPECT_FALSE(error.empty());
}

TEST_F(HerdBackupFileTest, CompressedBackupsOfOlderVersionsAreExpanded) {
    const std::string herdBytes = ReadFileBytes(m_herd);
    const std::string packed = vttest::CompressSZDD(herdBytes);
    ASSERT_LT(packed.size(), herdBytes.size()); // the runs of the fixture were back-references
    const std::string hbk = m_folder.Path("Smith.hbk");
    WriteFileBytes(hbk, packed);
    EXPECT_TRUE(IsCompressedBackupFile(hbk));
    // The same restore call takes packed and plain backups, so a plain herd must not be mistaken
    // for a packed one.
    EXPECT_FALSE(IsCompressedBackupFile(m_herd));

    std::string error;
    const std::string target = m_folder.Path("Smith.hrdx");
    ASSERT_TRUE(RestoreHerdFromBackupFile(hbk, target, error)) << error;
    // Bytes are compared instead of dumps because expanding has to give back the exact file,
    // including pages that a dump would not show. The target did not exist before, so this also
    // covers a restore that creates the herd.
    EXPECT_EQ(ReadFileBytes(target), herdBytes);

    // A stream cut short expands to a damaged herd: refused, and the herd there is kept.
    WriteFileBytes(hbk, packed.substr(0, packed.size() / 2));
    EXPECT_FALSE(RestoreHerdFromBackupFile(hbk, m_old, error));
    EXPECT_EQ(DumpHerd(m_old), m_oldDump);
    ExpectNoLeftovers();
}

TEST_F(HerdBackupFileTest, BrokenBackupsNeverReplaceAHerd) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const std::string herdBytes = ReadFileBytes(m_herd);
    std::string damaged = herdBytes;
    // Overwrites 4096 bytes in the middle and keeps the length. SQLite's header at the start stays
    // intact, so the file still looks like a database and the damage has to be found further in.
    damaged.replace(damaged.size() / 2, 4096, 4096, '\x5a');
    // The first two cases keep the SQLite header and must be reported as damaged. The text has no
    // such header and must be reported as no herd at all.
    for (const Case& c :
         {Case{"cut", herdBytes.substr(0, herdBytes.size() / 3), "The restored file is damaged: "},
          Case{"damaged", damaged, "The restored file is damaged: "},
          Case{"text", "not a herd at all", "The restored file is not a herd database."}}) {
        const std::string backup = m_folder.Path(std::string(c.name) + ".hbkx");
        WriteFileBytes(backup, c.bytes);
        std::string error;
        EXPECT_FALSE(RestoreHerdFromBackupFile(backup, m_old, error)) << c.name;
        // Searching backwards from position 0 tests for a prefix. The two damage messages end in a
        // colon, and what follows it is left open.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.name << ": " << error;
        EXPECT_EQ(DumpHerd(m_old), m_oldDump) << c.name;
    }
    ExpectNoLeftovers();
}

// The restore runs in a child process because SIGKILL ends it with no chance to clean up, just as
// a crash would. The parent survives to look at the files.
TEST_F(HerdBackupFileTest, AKilledRestoreLeavesTheOldHerdOpenable) {
    // The table built below has 20000 rows of 100 characters, about 2 MB. It has no herd tables,
    // yet the last restore of this test is expected to accept it as an intact database.
    const std::string backup = m_folder.Path("big.hbkx");
    // Large enough for several blocks, so the kill falls in the middle of the copy.
    vttest::MakeDatabaseFile(m_folder.Path("big.src"),
                             "CREATE TABLE t (x); INSERT INTO t "
                             "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                             "WHERE i < 20000) SELECT printf('%0100d', i) FROM c;");
    std::filesystem::rename(m_folder.Path("big.src"), backup);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int blocks = 0;
        std::string error;
        RestoreHerdFromBackupFile(backup, m_old, error, [&](int) {
            // The kill comes inside the third progress call, when part of the copy is written and
            // the old herd has not been replaced. With fewer than three calls the child would end
            // normally and the WIFSIGNALED check would fail.
            if (++blocks == 3)
                raise(SIGKILL);
            return true;
        });
        // Leaves without running destructors or the test framework's own exit work. Otherwise the
        // child could remove the temporary folder that the parent still needs.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(DumpHerd(m_old), m_oldDump);
    EXPECT_EQ(vttest::ReadValue(m_old, "PRAGMA integrity_check"), "ok");

    // The killed run's copy is found by its name and removed by the next restore into the folder;
    // a file of the user that looks a little like one stays.
    int copies = 0;
    // Adds one for each matching name. Exactly one match shows that the killed run did leave its
    // copy, so the clean-up checked below has something to remove.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path("")))
        copies += platform::IsReplacementTemporaryName(entry.path().filename().string());
    EXPECT_EQ(copies, 1);
    // Shares a likely looking ending with the copies, but must not be matched by the clean-up,
    // which would delete a user's file.
    WriteFileBytes(m_folder.Path("notes.vtpart"), "keep");
    std::string error;
    ASSERT_TRUE(RestoreHerdFromBackupFile(backup, m_old, error)) << error;
    ExpectNoLeftovers();
    EXPECT_EQ(ReadFileBytes(m_folder.Path("notes.vtpart")), "keep");
}

// A herd left by a crash with a hot rollback journal, or with a write-ahead log and its index: the
// restored herd opens with exactly the backup's rows, and nothing of the old herd's side files is
// left beside it.
TEST_F(HerdBackupFileTest, SideFilesOfTheOldHerdNeverReachTheRestoredOne) {
    const std::string backup = m_folder.Path("North Farm.hbkx");
    std::string error;
    ASSERT_TRUE(CopyHerdFileToBackup(m_herd, backup, error)) << error;
    for (const std::string mode : {"journal", "wal"}) {
        // The work file is the live database. The target receives a snapshot of it, so closing the
        // work file later does not tidy up the target.
        const std::string work = vttest::MakeHerdFile(m_folder, mode + ".work", kAnimals);
        const std::string target = m_folder.Path(mode + ".hrdx");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(work.c_str(), &db), SQLITE_OK);
        // Makes 2901 rows of a little over 200 characters, roughly 600 KB. That is far more than
        // the five-page cache set below can hold, and the name Stranger is easy to spot in a
        // failed dump.
        const std::string rows =
            "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) "
            "WITH RECURSIVE c(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM c WHERE i < 3000) "
            "SELECT i, printf('Stranger %0200d', i), 4, 'F', 0 FROM c;";
        // A small cache makes the open transaction write into the file: its journal is hot.
        const std::string sql = mode == "wal"
                                    ? "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; " + rows
                                    : "PRAGMA cache_size = 5; BEGIN; " + rows;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // What a crash leaves: the file with its side files as they are at that moment.
        std::vector<std::string> sides;
        // The copying must come before sqlite3_close, which would roll back the open transaction
        // or fold the log into the database and delete the side files. The empty suffix copies the
        // database itself and is not listed as a side file.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            if (std::filesystem::exists(work + suffix)) {
                std::filesystem::copy_file(work + suffix, target + suffix);
                if (*suffix)
                    sides.push_back(target + suffix);
            }
        }
        sqlite3_close(db);
        // Guards the set-up: WAL mode must have left the log and its index, journal mode only the
        // journal. Without them the checks below would pass without testing anything.
        ASSERT_EQ(sides.size(), mode == "wal" ? 2u : 1u) << mode;

        ASSERT_TRUE(RestoreHerdFromBackupFile(backup, target, error)) << mode << ": " << error;
        // SQLite finds side files by the database's name. An old journal left here would be rolled
        // back into the restored herd at its next opening and corrupt it.
        for (const std::string& side : sides)
            EXPECT_FALSE(std::filesystem::exists(side)) << side;
        EXPECT_EQ(vttest::ReadValue(target, "PRAGMA integrity_check"), "ok") << mode;
        EXPECT_EQ(DumpHerd(target), m_dump) << mode;
    }
}

// While another copy of the program has the herd open it is not replaced; once that copy has closed
// it, the restore goes through.
TEST_F(HerdBackupFileTest, AHerdOpenInAnotherCopyIsNotReplaced) {
    const std::string backup = m_folder.Path("North Farm.hbkx");
    std::string error;
    ASSERT_TRUE(CopyHerdFileToBackup(m_herd, backup, error)) << error;
    int opened[2], done[2];
    // One pipe tells the test that the herd is open, the other tells the child that it may close
    // it. The two processes thus keep step without sleeping.
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t other = fork();
    ASSERT_NE(other, -1);
    // The herd is opened in a separate process because the restore has to notice a lock held by
    // another program, not one of its own.
    if (other == 0) {
        CVTDatabase db;
        db.Open(m_old, true);
        char c = 'o';
        (void)!write(opened[1], &c, 1);
        (void)!read(done[0], &c, 1); // until the test is done with it
        db.Close();
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has come past Open. Without this wait the restore could run first and
    // succeed.
    ASSERT_EQ(read(opened[0], &c, 1), 1);
    EXPECT_FALSE(RestoreHerdFromBackupFile(backup, m_old, error));
    EXPECT_EQ(error, "The herd database " + m_old +
                         " is open in another copy of Vantora.  Close it there and try again.");
    // The refused restore must not disturb the file while the other process is still using it.
    EXPECT_EQ(DumpHerd(m_old), m_oldDump);
    ExpectNoLeftovers();
    (void)!write(done[1], &c, 1);
    int status = 0;
    // Waits for the child to end, and so for its Close, before the second restore. Sending the
    // byte alone would not show that the herd is free.
    waitpid(other, &status, 0);
    for (int fd : {opened[0], opened[1], done[0], done[1]})
        close(fd);
    ASSERT_TRUE(RestoreHerdFromBackupFile(backup, m_old, error)) << error;
    EXPECT_EQ(DumpHerd(m_old), m_dump);
}

// Two other copies of the program keep writing to the herd in multi-user mode while it is backed up
// to a folder again and again: each backup waits for the write under way and holds one whole state
// of the herd, and no writer is held up past its own wait.
TEST_F(HerdBackupFileTest, FolderBackupsWaitForOtherUsersWrites) {
    // The writers start before the first backup and run until Stop, so the ten backups overlap
    // with live writes.
    vttest::WritingCopies copies(m_herd, 2);
    long long logRows = 0;
    for (int i = 0; i < 10; ++i) {
        const std::string backup = m_folder.Path("North Farm " + std::to_string(i) + ".hbkx");
        std::string error;
        ASSERT_TRUE(CopyHerdFileToBackup(m_herd, backup, error)) << i << ": " << error;
        EXPECT_EQ(vttest::ReadValue(backup, "PRAGMA integrity_check"), "ok") << i;
        const long long rows = std::stoll(vttest::ReadValue(backup, "SELECT COUNT(*) FROM ErrorLog"));
        // Rows are only added, so a later backup may not hold fewer than an earlier one. After a
        // backup with 40 rows, one with 39 would have missed a finished write.
        EXPECT_GE(rows, logRows) << i;
        logRows = rows;
    }
    // The writers have to be stopped before the final count, or the herd could grow between the
    // two numbers being compared.
    const vttest::WritingCopies::Outcome outcome = copies.Stop();
    EXPECT_GT(outcome.rows, 0);
    EXPECT_EQ(outcome.failed, 0);
    // The herd must hold exactly the rows the writers reported, so none was lost or doubled while
    // backups were being taken.
    EXPECT_EQ(vttest::ReadValue(m_herd, "SELECT COUNT(*) FROM ErrorLog"), std::to_string(outcome.rows));
    ExpectNoLeftovers();
}

TEST_F(HerdBackupFileTest, TemporaryFilesStayInTheTargetsFolder) {
    // The only dot in these names is in the folder, since Smith has no extension. A temporary name
    // made by cutting the whole path at its last dot would turn Herds.old/Smith into Herds.tmp,
    // which is the other file placed here.
    std::filesystem::create_directory(m_folder.Path("Herds.old"));
    WriteFileBytes(m_folder.Path("Herds.tmp"), "someone else's file");
    std::string error;
    const auto copy = StartHerdCopy(m_folder.Path("Herds.old/Smith"), error);
    ASSERT_TRUE(copy) << error;
    const std::string temporary = copy->TemporaryPath();
    EXPECT_EQ(std::filesystem::path(temporary).parent_path(),
              std::filesystem::path(m_folder.Path("Herds.old")));
    // Read while the copy object is still alive, so the neighbour must be untouched during the
    // copy and not just after it.
    EXPECT_EQ(ReadFileBytes(m_folder.Path("Herds.tmp")), "someone else's file");
}

// Adds a folder for volumes and the raw bytes of the source herd, which the tests cut into
// volumes. The base SetUp has to run first because the bytes are read from the herd it creates.
class DisketteSetTest : public HerdBackupFileTest {
protected:
    void SetUp() override {
        HerdBackupFileTest::SetUp();
        m_bytes = ReadFileBytes(m_herd);
        std::filesystem::create_directory(m_volumes);
    }
    // This initializer may use m_folder because members of the base class are constructed before
    // those of the derived class.
    std::string m_volumes = m_folder.Path("volumes");
    std::string m_bytes;
};

TEST_F(DisketteSetTest, AFolderOfVolumesIsJoinedInOnePass) {
    // A third plus one gives three volumes. With 100 bytes the parts are 34, 34 and 32; a plain
    // third of 33 would leave one byte for a fourth.
    vttest::WriteVolumeSet(m_volumes, m_bytes, m_bytes.size() / 3 + 1);
    CDisketteBackupSet set;
    std::string message;
    ASSERT_TRUE(set.CheckVolume(m_volumes, message)) << message;
    EXPECT_EQ(set.GetHeader().m_strHerdName, "North Farm");
    EXPECT_EQ(set.HerdFileName(), "North Farm.hrdx");
    ASSERT_TRUE(set.Begin(m_old, message)) << message;
    std::vector<int> percents;
    // The comma expression records the percentage and then returns true, which lets the join go
    // on. Returning false would cancel it.
    EXPECT_EQ(set.RestoreVolumes([&](int p) { return percents.push_back(p), true; }, message),
              CDisketteBackupSet::Outcome::Done)
        << message;
    EXPECT_EQ(message, "Restore successful.");
    EXPECT_EQ(DumpHerd(m_old), m_dump);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    ExpectNoLeftovers();
}

TEST_F(DisketteSetTest, AForeignVolumeIsRefusedBeforeAnythingIsJoined) {
    const auto paths = vttest::WriteVolumeSet(m_volumes, m_bytes, m_bytes.size() / 3 + 1);
    struct Case {
        const char* what;
        vttest::VolumeSpec spec;
    };
    // Each spec differs from the default in a single field, so a refusal shows that this one field
    // is compared.
    vttest::VolumeSpec otherStamp, otherName, otherSize, otherSignature;
    otherStamp.stamp = "20020101000000";
    otherName.herdName = "South Farm";
    otherSize.totalSize = static_cast<int64_t>(m_bytes.size()) + 1;
    otherSignature.signature = "XXXXX";
    for (const Case& c : {Case{"stamp", otherStamp}, Case{"name", otherName}, Case{"size", otherSize},
                          Case{"signature", otherSignature}}) {
        const std::string second = ReadFileBytes(paths[1]);
        // Swaps the first 84 bytes of the second volume for a foreign header with the right disk
        // number and keeps the data. Only the checked field is then wrong.
        WriteFileBytes(paths[1], vttest::VolumeHeader(c.spec, 2) + second.substr(84));
        CDisketteBackupSet set;
        std::string message;
        // CheckVolume and Begin still succeed because the first volume is in order. The mismatch
        // comes to light only in RestoreVolumes.
        ASSERT_TRUE(set.CheckVolume(m_volumes, message));
        ASSERT_TRUE(set.Begin(m_old, message));
        int calls = 0;
        EXPECT_EQ(set.RestoreVolumes([&](int) { return ++calls, true; }, message),
                  CDisketteBackupSet::Outcome::Failed)
            << c.what;
        EXPECT_EQ(message, "The file " + paths[1] + " does not belong to this backup set.") << c.what;
        // No progress call means the refusal came before joining was reported, although the first
        // volume was good.
        EXPECT_EQ(calls, 0) << c.what;
        EXPECT_EQ(DumpHerd(m_old), m_oldDump);
        // Puts the real volume back, since the next case starts from the same set.
        WriteFileBytes(paths[1], second);
    }
    ExpectNoLeftovers();
}

TEST_F(DisketteSetTest, ASizeOfZeroAndAnUnsafeHerdNameRestoreSafely) {
    vttest::VolumeSpec spec;
    spec.totalSize = 0;
    spec.herdName = "../x";
    vttest::WriteVolumeSet(m_volumes, m_bytes, m_bytes.size() / 2 + 1, spec);
    CDisketteBackupSet set;
    std::string message;
    ASSERT_TRUE(set.CheckVolume(m_volumes, message));
    // The leading path is dropped from "../x", so the name cannot lead out of the folder chosen
    // for the restore.
    EXPECT_EQ(set.HerdFileName(), "x.hrdx");
    const std::string target = m_folder.Path(set.HerdFileName());
    ASSERT_TRUE(set.Begin(target, message));
    std::vector<int> percents;
    EXPECT_EQ(set.RestoreVolumes([&](int p) { return percents.push_back(p), true; }, message),
              CDisketteBackupSet::Outcome::Done)
        << message;
    EXPECT_EQ(DumpHerd(target), m_dump);
    EXPECT_FALSE(percents.empty());
    // With a total of zero there is nothing to divide by. Progress is still reported, as -1
    // instead of a percentage, so the caller can still cancel.
    EXPECT_TRUE(std::all_of(percents.begin(), percents.end(), [](int p) { return p == -1; }));

    // Nothing usable as a file name remains of these, and the result is an empty string without an
    // extension, not ".hrdx".
    for (const char* name : {"..", "/", "  "}) {
        spec.herdName = name;
        vttest::WriteVolumeSet(m_volumes, m_bytes, m_bytes.size(), spec);
        CDisketteBackupSet unnamed;
        ASSERT_TRUE(unnamed.CheckVolume(m_volumes, message));
        EXPECT_EQ(unnamed.HerdFileName(), "") << name;
    }
}

TEST_F(DisketteSetTest, VolumesOnSeveralMediaAndBrokenVolumes) {
    // One medium at a time in the same folder: the restore asks for the next.
    const auto all = vttest::WriteVolumeSet(m_folder.Path(""), m_bytes, m_bytes.size() / 2 + 1);
    std::filesystem::rename(all[0], m_volumes + "/VTBU0001.DAT");
    CDisketteBackupSet set;
    std::string message;
    ASSERT_TRUE(set.CheckVolume(m_volumes, message));
    ASSERT_TRUE(set.Begin(m_old, message));
    // An empty callback is allowed and means no progress reports. Running out of volumes is not a
    // failure: the object stays usable for the next call.
    EXPECT_EQ(set.RestoreVolumes({}, message), CDisketteBackupSet::Outcome::NextVolumeNeeded);
    EXPECT_EQ(set.GetExpectedDisk(), 2);
    EXPECT_EQ(DumpHerd(m_old), m_oldDump);
    // The first volume is gone before the second call, so the join has to continue from what it
    // already holds.
    std::filesystem::remove(m_volumes + "/VTBU0001.DAT");
    std::filesystem::rename(all[1], m_volumes + "/VTBU0002.DAT");
    EXPECT_EQ(set.RestoreVolumes({}, message), CDisketteBackupSet::Outcome::Done) << message;
    EXPECT_EQ(DumpHerd(m_old), m_dump);

    struct Case {
        std::string first;
        const char* message;
    };
    vttest::VolumeSpec spec;
    // The eight characters are too short for a whole header. The second case is a complete header,
    // but for disk 2 in the place of disk 1.
    for (const Case& c :
         {Case{"VTBU1000", "Backup file appears to be incomplete."},
          Case{vttest::VolumeHeader(spec, 2), "Backup file does not contain the correct disk number."}}) {
        WriteFileBytes(m_volumes + "/VTBU0001.DAT", c.first);
        CDisketteBackupSet broken;
        EXPECT_FALSE(broken.CheckVolume(m_volumes, message));
        EXPECT_EQ(message, c.message);
    }
    CDisketteBackupSet none;
    EXPECT_FALSE(none.CheckVolume(m_folder.Path("nowhere"), message));
    EXPECT_EQ(message, "Unable to find the first backup file in " + m_folder.Path("nowhere") +
                           ".  To change the location of the backup file, click 'Change Location'.");
}

TEST_F(DisketteSetTest, ACancelledJoinRemovesItsTemporaryFile) {
    vttest::WriteVolumeSet(m_volumes, m_bytes, m_bytes.size() / 2 + 1);
    CDisketteBackupSet set;
    std::string message;
    ASSERT_TRUE(set.CheckVolume(m_volumes, message));
    ASSERT_TRUE(set.Begin(m_old, message));
    EXPECT_EQ(set.RestoreVolumes([](int) { return false; }, message), CDisketteBackupSet::Outcome::Cancelled);
    EXPECT_EQ(message, "Restore operation cancelled.");
    EXPECT_EQ(DumpHerd(m_old), m_oldDump);
    // The set object is still alive here, so the temporary file must have been removed by the
    // cancelled call itself and not by a destructor.
    ExpectNoLeftovers();
}

} // namespace
