/*
 * Tests the SQLite connection class and its recordset on a small herd file made anew for each
 * test. Opened with keepOpen true, a database holds one handle until Close; opened with false, it
 * holds a handle only while its use count is above zero, so several tests run both ways.
 * Recordsets, transactions and direct AcquireConnection calls each take a use and must give it
 * back, after errors too. Results are often read back through the path, which shows what reached
 * the file. Later tests cover statements kept compiled between uses, text in older encodings and
 * the exception class.
 */
#include "database/VTDatabase.h"
#include "database/VTRecordSet.h"
#include "support/DatabaseFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>

using vttest::ReadValue;
using vttest::ThrownMessage;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { vttest::MakeDatabaseFile(path, vttest::kSmallHerdSql); }

    // A value read through the connection under test, with a caller's SELECT.
    int Count(CVTDatabase& db, const std::string& sql) {
        // The SQL has to name its result n. The recordset ends with the function and gives its use
        // of the connection back.
        CVTRecordSet rs(&db);
        rs.Open(sql);
        return rs.GetLongValue("n");
    }

    // Must stay before path, whose initializer calls it.
    vttest::TempFolder folder;
    std::string path = folder.Path("herd.hrdx");
};

// SQLite can create a file that is not there, so the test checks that opening one leaves no file
// behind. After the failure the object counts as closed, and each later call reports that.
TEST_F(DatabaseTest, MissingFileIsRefusedAndNotCreated) {
    const std::string missing = folder.Path("missing.hrdx");
    CVTDatabase db;
    EXPECT_EQ(ThrownMessage([&] { db.Open(missing, true); }),
              "Cannot open database file " + missing + ": unable to open database file");
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.GetHandle(), nullptr);
    EXPECT_EQ(ThrownMessage([&] { db.Close(); }), "Database not open");
    EXPECT_EQ(ThrownMessage([&] { db.ExecuteSQL("DELETE FROM Breed"); }), "Database not open");
    EXPECT_EQ(ThrownMessage([&] { db.AcquireConnection(); }), "Database not open");
}

TEST_F(DatabaseTest, SecondOpenIsRefusedAndTheFirstConnectionStays) {
    const std::string other = folder.Path("other.hrdx");
    vttest::MakeDatabaseFile(other, vttest::kSmallHerdSql);
    for (bool keepOpen : {true, false}) {
        CVTDatabase db;
        db.Open(path, keepOpen);
        // Null in the round with keepOpen false, where no one is using the connection yet; the
        // refused open must leave that as it is too.
        sqlite3* handle = db.GetHandle();
        EXPECT_EQ(ThrownMessage([&] { db.Open(other, true); }), "Database already open");
        EXPECT_EQ(db.GetPath(), path);
        EXPECT_EQ(db.IsKeptOpen(), keepOpen);
        EXPECT_EQ(db.GetHandle(), handle);
        // Shows which file the object still works on. The first round removes animal 3 and the
        // second finds nothing to remove, hence 2 rows at the end, while the other file keeps its
        // 3.
        db.ExecuteSQL("DELETE FROM Animal WHERE AnimalID = 3");
        db.Close();
        EXPECT_EQ(ReadValue(other, "SELECT COUNT(*) FROM Animal"), "3");
    }
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Animal"), "2");
}

TEST_F(DatabaseTest, MultiUserHoldsTheHandleOnlyWhileUsedWithForeignKeysOnEveryTime) {
    CVTDatabase db;
    db.Open(path, false);
    // Open means that a path has been accepted, not that a handle exists.
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetHandle(), nullptr);

    sqlite3* first = db.AcquireConnection();
    ASSERT_NE(first, nullptr);
    // A nested use shares the handle: the count goes to 2, the first release leaves the handle in
    // place and the second closes it.
    EXPECT_EQ(db.AcquireConnection(), first);
    EXPECT_EQ(db.GetUseCount(), 2);
    db.ReleaseConnection();
    EXPECT_EQ(db.GetHandle(), first);
    db.ReleaseConnection();
    EXPECT_EQ(db.GetHandle(), nullptr);
    EXPECT_EQ(db.GetUseCount(), 0);

    // Each reopen is a new connection: foreign keys must be on again, so deleting a breed
    // cascades to its animals.
    for (int round = 0; round < 2; ++round) {
        CVTRecordSet rs(&db);
        rs.Open("SELECT foreign_keys FROM pragma_foreign_keys");
        EXPECT_EQ(rs.GetLongValue("foreign_keys"), 1) << round;
        rs.Close();
        EXPECT_EQ(db.GetHandle(), nullptr);
    }
    // ExecuteSQL takes and returns a use by itself. Animals 1 and 3 belong to breed 1 and go with
    // it, leaving animal 2. SQLite keeps the foreign key setting per connection, so without it
    // they would stay.
    db.ExecuteSQL("DELETE FROM Breed WHERE BreedID = 1");
    EXPECT_EQ(db.GetHandle(), nullptr);
    EXPECT_EQ(ReadValue(path, "SELECT group_concat(AnimalID) FROM Animal"), "2");
    db.Close();
}

TEST_F(DatabaseTest, KeepOpenNeverClosesOnRelease) {
    CVTDatabase db;
    db.Open(path, true);
    sqlite3* handle = db.GetHandle();
    ASSERT_NE(handle, nullptr);
    // The handle from Open is handed out again; taking a use opens no second connection.
    EXPECT_EQ(db.AcquireConnection(), handle);
    db.ReleaseConnection();
    db.ReleaseConnection(); // one too many: still open, count never below 0
    EXPECT_EQ(db.GetHandle(), handle);
    EXPECT_EQ(db.GetUseCount(), 0);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) AS n FROM Animal WHERE BreedID = 1"), 2);
    db.ExecuteSQL("DELETE FROM Breed WHERE BreedID = 1");
    // The cascade works on the kept connection as well: two of the three animals were of breed 1.
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Animal"), "1");
    db.Close();
    EXPECT_EQ(db.GetHandle(), nullptr);
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(DatabaseTest, AFileThatVanishesBetweenUsesIsReportedAndComesBack) {
    CVTDatabase db;
    db.Open(path, false);
    const std::string moved = folder.Path("moved.hrdx");
    std::filesystem::rename(path, moved);
    // The message ends with the path here, while a failed Open adds the library's own text.
    EXPECT_EQ(ThrownMessage([&] { db.AcquireConnection(); }), "Cannot open database file " + path);
    EXPECT_FALSE(std::filesystem::exists(path)); // not created by the attempt
    // A failed acquire takes no use and does not close the database, so the next call can succeed
    // once the file is back.
    EXPECT_EQ(db.GetUseCount(), 0);
    EXPECT_TRUE(db.IsOpen());
    std::filesystem::rename(moved, path);
    db.ExecuteSQL("DELETE FROM Animal WHERE AnimalID = 1");
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Animal"), "2");
}

TEST_F(DatabaseTest, TransactionsDoNotNest) {
    CVTDatabase db;
    db.Open(path, true);
    EXPECT_EQ(ThrownMessage([&] { db.CommitTrans(); }), "Not in transaction");
    EXPECT_EQ(ThrownMessage([&] { db.Rollback(false); }), "Not in transaction");
    // With true, a rollback outside a transaction is silent, so cleanup code can call it without
    // knowing how far the work got.
    EXPECT_EQ(ThrownMessage([&] { db.Rollback(true); }), "<nothing thrown>");
    EXPECT_FALSE(db.IsInTransaction());

    db.BeginTrans();
    EXPECT_TRUE(db.IsInTransaction());
    // The transaction holds a use of its own. Without it, a multi-user connection would close
    // after the first statement and lose the pending work.
    EXPECT_EQ(db.GetUseCount(), 1);
    EXPECT_EQ(ThrownMessage([&] { db.BeginTrans(); }), "Already in transaction");
    // The refused second begin must not take another use, or the count would not return to 0 after
    // the rollback.
    EXPECT_EQ(db.GetUseCount(), 1);
    db.ExecuteSQL("DELETE FROM Animal");
    db.Rollback(false);
    EXPECT_FALSE(db.IsInTransaction());
    EXPECT_EQ(db.GetUseCount(), 0);
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Animal"), "3");

    db.BeginTrans();
    db.ExecuteSQL("DELETE FROM Animal WHERE AnimalID = 2");
    db.CommitTrans();
    EXPECT_EQ(db.GetUseCount(), 0);
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Animal"), "2");
}

TEST_F(DatabaseTest, AFailedBeginLeavesNoTransactionAndNoExtraUse) {
    CVTDatabase db;
    db.Open(path, false);
    // This use keeps one connection alive from the raw BEGIN to the raw ROLLBACK; otherwise it
    // would close after each statement.
    sqlite3* handle = db.AcquireConnection();
    ASSERT_NE(handle, nullptr);
    db.ExecuteSQL("BEGIN"); // the library now refuses a second BEGIN
    EXPECT_EQ(ThrownMessage([&] { db.BeginTrans(); }), "Cannot begin transaction");
    EXPECT_FALSE(db.IsInTransaction());
    // Only the use taken above remains: the failed begin gave back its own.
    EXPECT_EQ(db.GetUseCount(), 1);
    db.ExecuteSQL("ROLLBACK");
    db.ReleaseConnection();
    EXPECT_EQ(db.GetHandle(), nullptr);
}

// A deferred foreign key is checked at COMMIT, which then fails and leaves the transaction open.
TEST_F(DatabaseTest, AFailedCommitThenAQuietRollbackRestoresTheUseCount) {
    for (bool keepOpen : {true, false}) {
        CVTDatabase db;
        db.Open(path, keepOpen);
        CVTRecordSet reader(&db);
        reader.Open("SELECT COUNT(*) AS n FROM Breed");
        // The open reader accounts for this one use, so the test can tell it apart from the
        // transaction's.
        const int before = db.GetUseCount();
        ASSERT_EQ(before, 1);

        db.BeginTrans();
        EXPECT_EQ(db.GetUseCount(), before + 1);
        db.ExecuteSQL("PRAGMA defer_foreign_keys = ON; INSERT INTO Animal VALUES (9, 'Lost', 99, -1)");
        EXPECT_EQ(ThrownMessage([&] { db.CommitTrans(); }), "Cannot commit transaction");
        EXPECT_TRUE(db.IsInTransaction());
        // The transaction is still open after the failed commit and still needs its connection, so
        // its use is kept until the rollback.
        EXPECT_EQ(db.GetUseCount(), before + 1);

        db.Rollback(true);
        EXPECT_FALSE(db.IsInTransaction());
        EXPECT_EQ(db.GetUseCount(), before);
        reader.Close();
        EXPECT_EQ(db.GetUseCount(), 0);
        // Once the reader is closed too, the handle is gone in multi-user mode and still there in
        // the other.
        EXPECT_EQ(db.GetHandle() == nullptr, !keepOpen);
        EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Animal WHERE AnimalID = 9"), "0");
        db.Close();
    }
}

TEST_F(DatabaseTest, StatementsReportTheLibraryText) {
    CVTDatabase db;
    db.Open(path, false);
    EXPECT_EQ(ThrownMessage([&] { db.ExecuteSQL("DELETE FROM Nope"); }), "no such table: Nope");
    EXPECT_EQ(ThrownMessage([&] { db.ExecuteSQL("INSERT INTO Animal VALUES (10, 'X', 77, -1)"); }),
              "FOREIGN KEY constraint failed");
    // Both failed statements gave their use back, so the handle is closed again.
    EXPECT_EQ(db.GetUseCount(), 0);
    EXPECT_EQ(db.GetHandle(), nullptr);
    // Several statements run in order; the first failure stops the rest.
    EXPECT_EQ(ThrownMessage([&] {
                  db.ExecuteSQL(
                      "DELETE FROM Animal WHERE AnimalID = 1; DELETE FROM Nope; DELETE FROM Animal");
              }),
              "no such table: Nope");
    // No transaction surrounds the statements, so the first DELETE stands although the second
    // failed.
    EXPECT_EQ(ReadValue(path, "SELECT group_concat(AnimalID) FROM Animal"), "2,3");
}

TEST_F(DatabaseTest, CompactWorksOutsideATransactionOnly) {
    CVTDatabase db;
    db.Open(path, false);
    // 2000 rows of 100 random bytes make the file grow by about 200 KB. Dropping the table leaves
    // the pages in the file as free space, which gives Compact something to remove.
    db.ExecuteSQL("CREATE TABLE Big (x); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                  "WHERE i < 2000) INSERT INTO Big SELECT randomblob(100) FROM c; DROP TABLE Big");
    const auto before = std::filesystem::file_size(path);
    db.Compact();
    EXPECT_LT(std::filesystem::file_size(path), before);
    db.BeginTrans();
    EXPECT_EQ(ThrownMessage([&] { db.Compact(); }), "Cannot compact database");
    db.Rollback(true);
    EXPECT_EQ(db.GetUseCount(), 0);
    db.Close();
    EXPECT_EQ(ThrownMessage([&] { db.Compact(); }), "Database not open");
}

TEST_F(DatabaseTest, NoCaseFoldsLettersBeyondAscii) {
    vttest::MakeDatabaseFile(
        path, "INSERT INTO Breed VALUES (10, 1, 'ÑANDÚ', 0);"
              "INSERT INTO Breed VALUES (11, 1, CAST(x'D161' AS TEXT), 0);"); // "Ña" in Windows-1252
    // A collation belongs to one connection, so it has to be there on the kept handle and on each
    // reopened one.
    for (bool keepOpen : {true, false}) {
        CVTDatabase db;
        db.Open(path, keepOpen);
        // SQLite's built-in NOCASE folds only A to Z; a match here needs the replacement.
        EXPECT_EQ(Count(db, "SELECT COUNT(*) AS n FROM Breed WHERE BreedName = 'ñandú' COLLATE NOCASE"), 1);
        // The row holds the bytes D1 61, which are not valid UTF-8, and still equals the UTF-8
        // text "ÑA".
        EXPECT_EQ(Count(db, "SELECT COUNT(*) AS n FROM Breed WHERE BreedName = 'ÑA' COLLATE NOCASE"), 1);
        // Without COLLATE the bytes are compared, and case matters.
        EXPECT_EQ(Count(db, "SELECT COUNT(*) AS n FROM Breed WHERE BreedName = 'ñandú'"), 0);
        CVTRecordSet rs(&db);
        rs.Open("SELECT group_concat(BreedName, '|') AS names FROM (SELECT BreedName FROM Breed "
                "WHERE BreedID IN (1, 10, 3) ORDER BY BreedName COLLATE NOCASE DESC)");
        // In descending order Ñ comes before S, so it sorts beyond the plain letters and not next
        // to N.
        EXPECT_EQ(rs.GetTextValue("names"), "ÑANDÚ|Saanen|Holstein");
    }
}

// Another program's write to the file, refused at once rather than waited for: it succeeds only
// while this program's connection holds no read of the file.
bool OtherCopyCanWrite(const std::string& path) {
    // No busy timeout is set on this connection, so a lock makes the UPDATE fail at once. Setting
    // a column to itself needs the write lock but changes no data.
    sqlite3* other = nullptr;
    sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
    const bool ok =
        sqlite3_exec(other, "UPDATE Breed SET IconIndex = IconIndex", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(other);
    return ok;
}

// Reads to the last row and joins the BarnName column with commas, so the SQL must return a column
// of that name. An error while opening or stepping leaves as an exception.
std::string Names(CVTDatabase& db, const std::string& sql, const VTSqlValues& values = {}) {
    CVTRecordSet rs(&db);
    std::string names;
    for (rs.Open(sql, values); !rs.IsEOF(); rs.MoveNext())
        names += (names.empty() ? "" : ",") + rs.GetTextValue("BarnName");
    return names;
}

// Statements are kept compiled between uses of their text: each case runs a text, disturbs the
// connection, and runs the same text again.
TEST_F(DatabaseTest, AKeptStatementRunsAgainAfterAnErrorAReopenAndASchemaChange) {
    const std::string byBreed = "SELECT BarnName FROM Animal WHERE BreedID = ? ORDER BY AnimalID";
    const std::string insert = "INSERT INTO Animal (AnimalID, BarnName, BreedID) VALUES (?, ?, ?)";
    for (bool keepOpen : {true, false}) {
        // The fixture's path is pointed at a new file in each round, so the changes of the first
        // round do not reach the second.
        vttest::MakeDatabaseFile(path = folder.Path(keepOpen ? "kept.hrdx" : "shared.hrdx"),
                                 vttest::kSmallHerdSql);
        CVTDatabase db;
        db.Open(path, keepOpen);
        db.BeginTrans(); // in multi-user mode the handle, and what it keeps, lives as long as a use
        EXPECT_EQ(Names(db, byBreed, {1}), "Daisy,Bella");
        // A failed run leaves the statement ready: nothing of its values or its error stays.
        EXPECT_EQ(ThrownMessage([&] {
                      db.ExecuteSQL(insert, {10, "Lost", 77});
                  }),
                  "FOREIGN KEY constraint failed");
        // Identifier 10 is free again because the failed INSERT stored nothing.
        db.ExecuteSQL(insert, {10, "Found", 1});
        EXPECT_EQ(ThrownMessage([&] {
                      db.ExecuteSQL(insert, {10, "Twice", 1});
                  }),
                  "UNIQUE constraint failed: Animal.AnimalID");
        // One value for three placeholders: the others are NULL. Had the values of the previous
        // run stayed bound, BreedID would be 1 and this check would not fail.
        EXPECT_EQ(ThrownMessage([&] { db.ExecuteSQL(insert, {11}); }),
                  "NOT NULL constraint failed: Animal.BreedID");
        EXPECT_EQ(Names(db, byBreed, {1}), "Daisy,Bella,Found");
        // A wrong number of values is refused, and the next open of the text is not hurt by it.
        EXPECT_EQ(ThrownMessage([&] { Names(db, byBreed, {1, 2}); }), "column index out of range");
        EXPECT_EQ(Names(db, byBreed, {2}), "Rosa");
        // The import's own index, made and dropped while statements are kept.
        db.ExecuteSQL("CREATE INDEX Inx_Test ON Animal (BreedID)");
        // A new index changes the schema, so the kept statement has to be compiled again behind
        // the same text.
        EXPECT_EQ(Names(db, byBreed, {1}), "Daisy,Bella,Found");
        db.ExecuteSQL("DROP INDEX Inx_Test");
        // A table made again with other rows and columns.
        db.ExecuteSQL("ALTER TABLE Animal RENAME TO OldAnimal");
        db.ExecuteSQL("CREATE TABLE Animal (BreedID int, AnimalID int, Extra text, BarnName text)");
        db.ExecuteSQL("INSERT INTO Animal VALUES (1, 5, 'x', 'New')");
        // BarnName is the last of four columns in this table, so a result still tied to the old
        // layout would be wrong.
        EXPECT_EQ(Names(db, byBreed, {1}), "New");
        // The new table declares no key or reference, so nothing refuses the row. It disappears
        // with the table below.
        EXPECT_EQ(ThrownMessage([&] { db.ExecuteSQL(insert, {12, "Again", 1}); }), "<nothing thrown>");
        db.ExecuteSQL("DROP TABLE Animal");
        EXPECT_EQ(ThrownMessage([&] { Names(db, byBreed, {1}); }), "no such table: Animal");
        EXPECT_EQ(ThrownMessage([&] { db.ExecuteSQL(insert, {13, "Gone", 1}); }), "no such table: Animal");
        db.ExecuteSQL("ALTER TABLE OldAnimal RENAME TO Animal");
        // The old rows are back under the old name, and a statement that has just failed for lack
        // of its table works again.
        EXPECT_EQ(Names(db, byBreed, {1}), "Daisy,Bella,Found");
        db.CommitTrans();
        EXPECT_EQ(db.GetHandle() == nullptr, !keepOpen);
        EXPECT_EQ(db.GetUseCount(), 0);

        // The herd closed and opened again: the same texts run on the new connection.
        db.Close();
        db.Open(path, keepOpen);
        db.ExecuteSQL(insert, {14, "Reopened", 2});
        EXPECT_EQ(Names(db, byBreed, {2}), "Rosa,Reopened");
        // Compacting rewrites the whole file; the same text must still run afterwards.
        db.Compact();
        EXPECT_EQ(Names(db, byBreed, {2}), "Rosa,Reopened");
        db.Close();
        EXPECT_EQ(ReadValue(path, "SELECT group_concat(BarnName) FROM Animal"),
                  "Daisy,Rosa,Bella,Found,Reopened");
    }
}

// A kept statement holds no read of the file: a recordset closed half-way, one that failed, and two
// open at once on the same text all leave the file free for another program's write.
TEST_F(DatabaseTest, AKeptStatementHoldsNoReadOfTheFile) {
    CVTDatabase db;
    db.Open(path, true);
    const std::string all = "SELECT BarnName FROM Animal ORDER BY AnimalID";
    {
        CVTRecordSet outer(&db);
        outer.Open(all);
        EXPECT_EQ(outer.GetTextValue("BarnName"), "Daisy");
        // The inner reading needs a statement of its own. Sharing the outer one would move it to
        // the end, and the next step would not give "Rosa".
        EXPECT_EQ(Names(db, all), "Daisy,Rosa,Bella"); // the same text while the first is open
        outer.MoveNext();
        EXPECT_EQ(outer.GetTextValue("BarnName"), "Rosa");
        EXPECT_FALSE(OtherCopyCanWrite(path)); // the open recordset reads the file
        outer.Close();
    }
    EXPECT_TRUE(db.IsAllCommitted());
    EXPECT_TRUE(OtherCopyCanWrite(path));
    {
        CVTRecordSet rs(&db);
        rs.Open(all);
    } // left open: its end gives the statement back
    EXPECT_TRUE(OtherCopyCanWrite(path));
    // A read that fails half-way, at the third row.
    const std::string failing = "SELECT BarnName, CASE WHEN AnimalID = 3 THEN abs(-9223372036854775807 - 1) "
                                "ELSE 0 END AS n FROM Animal ORDER BY AnimalID";
    // The smallest 64-bit integer has no positive counterpart, so abs fails on animal 3 after two
    // good rows. The second round runs the same text again after its failure.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ThrownMessage([&] { Names(db, failing); }), "integer overflow") << round;
        EXPECT_TRUE(OtherCopyCanWrite(path)) << round;
    }
    db.Close();
}

TEST(AnsiToUTF8, KeepsUtf8AndDecodesOlderEightBitText) {
    // Valid UTF-8 passes unchanged and is not encoded a second time.
    EXPECT_EQ(AnsiToUTF8("Peña"), "Peña");
    // F1 and 80 are ñ and € in Windows-1252. The literal is split because the "a" would otherwise
    // be read as another hex digit.
    EXPECT_EQ(AnsiToUTF8("Pe\xF1"
                         "a \x80"),
              "Peña €");
    EXPECT_EQ(AnsiToUTF8(""), "");
    // One side is in the older encoding and the other in UTF-8; they compare equal once decoded
    // and folded.
    EXPECT_EQ(CompareNoCaseCollation("\xD1"
                                     "a",
                                     "ña"),
              0);
    // By bytes "B" (66) comes before "a" (97); folding puts apple first.
    EXPECT_LT(CompareNoCaseCollation("apple", "Banana"), 0);
}

// Both the folder and the file name hold letters outside ASCII, so the path must reach the library
// as UTF-8.
TEST_F(DatabaseTest, APathBeyondAsciiOpens) {
    std::filesystem::create_directory(folder.Path("Peña"));
    const std::string herd = folder.Path("Peña/Año 2025.hrdx");
    vttest::MakeDatabaseFile(herd, vttest::kSmallHerdSql);
    CVTDatabase db;
    db.Open(herd, false);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) AS n FROM Animal"), 3);
}

TEST(DBException, CarriesItsMessageAndCopiesItIntoABuffer) {
    const CVTDBException e("Cannot open database file /tmp/Año: out of memory");
    EXPECT_EQ(e.GetErrorInfo().m_description, e.GetMessage());
    EXPECT_STREQ(e.what(), "Cannot open database file /tmp/Año: out of memory");

    char buffer[64];
    unsigned help = 7;
    EXPECT_TRUE(e.GetErrorMessage(buffer, sizeof buffer, &help));
    EXPECT_STREQ(buffer, "Cannot open database file /tmp/Año: out of memory");
    // The help number is left as the caller set it.
    EXPECT_EQ(help, 7u);
    // 33 bytes end inside "ñ": the cut goes back to the character before it.
    EXPECT_TRUE(e.GetErrorMessage(buffer, 34));
    // The text up to "A" takes 32 bytes and "ñ" two more. A buffer of 34 has room for 33 and the
    // terminator, so half a character would fit and is dropped.
    EXPECT_STREQ(buffer, "Cannot open database file /tmp/A");
    // Room for the terminator alone still counts as success and gives an empty string.
    EXPECT_TRUE(e.GetErrorMessage(buffer, 1));
    EXPECT_STREQ(buffer, "");
    try {
        throw CVTDBException("");
    } catch (CVTDBException& caught) {
        // An empty description stays empty in the exception itself.
        EXPECT_EQ(caught.GetErrorInfo().m_description, "");
    }
}

} // namespace
