/*
 * Checks that a CVTTransactionGuard commits only when told to and otherwise rolls back when its
 * scope ends, whether by exception or early return. A guard made while a transaction is open
 * becomes a savepoint, so its end leaves the outer transaction running. The tests change Animal
 * rows through db and look at the result through a separate read of the file, once for each
 * connection mode.
 */
#include "database/VTTransactionGuard.h"
#include "support/DatabaseFiles.h"

#include <gtest/gtest.h>
#include <stdexcept>

using vttest::ReadValue;

namespace {

// The parameter is the second argument of Open: true keeps the connection open between uses, false
// closes it after the last one.
class TransactionGuardTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        vttest::MakeDatabaseFile(path, vttest::kSmallHerdSql);
        db.Open(path, GetParam());
    }
    // Reads by path and not through db, so it sees committed rows only.
    std::string Animals() { return ReadValue(path, "SELECT group_concat(AnimalID) FROM Animal"); }

    vttest::TempFolder folder;
    std::string path = folder.Path("herd.hrdx");
    CVTDatabase db;
};

TEST_P(TransactionGuardTest, CommitsOrRollsBackItsOwnTransaction) {
    {
        CVTTransactionGuard guard(db);
        EXPECT_FALSE(guard.IsSavepoint());
        EXPECT_TRUE(db.IsInTransaction());
        db.ExecuteSQL("DELETE FROM Animal WHERE AnimalID = 1");
        guard.Commit();
        EXPECT_FALSE(db.IsInTransaction());
    }
    EXPECT_EQ(Animals(), "2,3");

    EXPECT_THROW(
        {
            CVTTransactionGuard guard(db);
            db.ExecuteSQL("DELETE FROM Animal WHERE AnimalID = 2");
            throw std::runtime_error("later step failed");
        },
        std::runtime_error);
    EXPECT_FALSE(db.IsInTransaction());
    EXPECT_EQ(db.GetUseCount(), 0);
    EXPECT_EQ(Animals(), "2,3");

    {
        CVTTransactionGuard guard(db);
        db.ExecuteSQL("DELETE FROM Animal");
        // an early return: no Commit
    }
    EXPECT_EQ(Animals(), "2,3");
    // All uses are given back in both modes; only the mode that keeps the connection still has a
    // handle.
    EXPECT_EQ(db.GetHandle() == nullptr, !GetParam());
}

TEST_P(TransactionGuardTest, NestsAsASavepoint) {
    {
        CVTTransactionGuard outer(db);
        db.ExecuteSQL("DELETE FROM Animal WHERE AnimalID = 1");
        try {
            CVTTransactionGuard inner(db);
            EXPECT_TRUE(inner.IsSavepoint());
            db.ExecuteSQL("DELETE FROM Animal WHERE AnimalID = 2");
            // The foreign key check fails this statement at once, so inner.Commit is not reached.
            // Unwinding rolls back to the savepoint and restores animal 2, while the outer delete
            // of animal 1 stays.
            db.ExecuteSQL("INSERT INTO Animal VALUES (9, 'Stray', 77, -1)"); // no breed 77
            inner.Commit();
        } catch (CVTDBException& e) {
            EXPECT_EQ(e.GetMessage(), "FOREIGN KEY constraint failed");
        }
        EXPECT_TRUE(db.IsInTransaction());
        {
            CVTTransactionGuard inner(db);
            db.ExecuteSQL("UPDATE Animal SET BarnName = 'Bea' WHERE AnimalID = 3");
            inner.Commit();
        }
        outer.Commit();
    }
    EXPECT_EQ(Animals(), "2,3");
    EXPECT_EQ(ReadValue(path, "SELECT BarnName FROM Animal WHERE AnimalID = 3"), "Bea");
    EXPECT_EQ(db.GetUseCount(), 0);
}

TEST_P(TransactionGuardTest, InsideACallersTransactionLeavesItOpen) {
    db.BeginTrans();
    {
        CVTTransactionGuard guard(db);
        EXPECT_TRUE(guard.IsSavepoint());
        db.ExecuteSQL("DELETE FROM Animal WHERE AnimalID = 3");
    } // rolled back to the savepoint only
    EXPECT_TRUE(db.IsInTransaction());
    {
        CVTTransactionGuard guard(db);
        db.ExecuteSQL("DELETE FROM Animal WHERE AnimalID = 1");
        guard.Commit();
    }
    EXPECT_TRUE(db.IsInTransaction());
    EXPECT_EQ(Animals(), "1,2,3"); // nothing is in the file before the caller commits
    db.CommitTrans();
    EXPECT_EQ(Animals(), "2,3");
}

TEST_P(TransactionGuardTest, AFailedCommitRollsBackWhenTheGuardEnds) {
    {
        CVTTransactionGuard guard(db);
        db.ExecuteSQL("PRAGMA defer_foreign_keys = ON; DELETE FROM Animal WHERE AnimalID = 1;"
                      "INSERT INTO Animal VALUES (9, 'Stray', 77, -1)");
        EXPECT_EQ(vttest::ThrownMessage([&] { guard.Commit(); }), "Cannot commit transaction");
        EXPECT_TRUE(db.IsInTransaction());
    }
    EXPECT_FALSE(db.IsInTransaction());
    EXPECT_EQ(db.GetUseCount(), 0);
    EXPECT_EQ(Animals(), "1,2,3");
}

INSTANTIATE_TEST_SUITE_P(BothModes, TransactionGuardTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "KeepOpen" : "MultiUser"; });

} // namespace
