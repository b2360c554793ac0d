// What the herd file itself does: its layout, its foreign-key actions, and the columns the
// recordsets leave to the file.
#include "database/AnimalDetailsQueryRS.h"
#include "database/AnimalRS.h"
#include "database/LactationRS.h"
#include "database/LastTestDataQueryRS.h"
#include "database/QueryRS.h"
#include "support/HerdFixture.h"

#include <gtest/gtest.h>

using vttest::ReadValue;

namespace {

// Daisy is the dam of Calf and owns a row in each dependent table; both animals have an event tied
// to the same operator and protocol. Parent rows come before the rows that refer to them, so the
// script also loads with foreign keys enforced.
const char* kTwoAnimals = R"sql(
INSERT INTO Operator VALUES (2000001, 'Ana', '');
INSERT INTO ProtocolType VALUES (10000001, 'Fresh cow');
INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed) VALUES (1, 'Daisy', 4, 0);
INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, DamID) VALUES (2, 'Calf', 4, 0, 1);
INSERT INTO Protocol VALUES (1, 10000001, 1, 20240101000000, NULL, '');
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, OperatorID, ProtocolID)
    VALUES (1, 1, 20240105000000, 0, 3000002, 2000001, 1);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, OperatorID, ProtocolID)
    VALUES (2, 2, 20240106000000, 0, 3000002, 2000001, 1);
INSERT INTO EventArg VALUES (1, 1, 'Bull', 'Sire Barn Name');
INSERT INTO Test VALUES (1, 20240110000000, '', 0, 1);
INSERT INTO Lactation (AnimalID, TestID, MilkQuantity) VALUES (1, 1, 80.5);
INSERT INTO Parlor (AnimalID, TestID, Milking, MilkQuantity) VALUES (1, 1, 1, 40.2);
INSERT INTO Growth (AnimalID, Date, Weight) VALUES (1, 20240101000000, 1200);
INSERT INTO Activity (ActivityID, AnimalID) VALUES (1, 1);
INSERT INTO GroupMembership VALUES (1, 58);
)sql";

// The default condition is the constant 1, which is true for each row, so leaving it out counts
// the whole table.
int Count(const std::string& path, const std::string& table, const std::string& where = "1") {
    return std::stoi(ReadValue(path, "SELECT COUNT(*) FROM [" + table + "] WHERE " + where));
}

} // namespace

// These figures pin the layout, so adding a table, view or named index to the file means changing
// them here.
TEST(HerdFileSchema, FileLayout) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx");
    EXPECT_EQ(ReadValue(path, "PRAGMA page_size"), "1024");
    EXPECT_EQ(ReadValue(path, "PRAGMA encoding"), "UTF-8");
    EXPECT_EQ(ReadValue(path, "PRAGMA user_version"), "0");
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), "47");
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'view'"), "8");
    // Names beginning with sqlite_ are left out because SQLite makes those indexes itself for keys
    // and unique columns. The inner query sorts first, so that the joined list has a steady order.
    EXPECT_EQ(ReadValue(path, "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = "
                              "'index' AND name NOT LIKE 'sqlite_%' ORDER BY name)"),
              "Inx_Event,Inx_EventAnimalID,Inx_Lactation");
}

// Some links cascade and others are left dangling. The membership row and Calf's DamID still hold
// 1 after Daisy is gone, so code that follows them must cope with an animal that no longer exists.
TEST(HerdFileSchema, DeletingAnAnimalTakesItsRecordsButNotItsMembershipsOrOffspring) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", kTwoAnimals);
    vttest::MakeDatabaseFile(path, "PRAGMA foreign_keys = ON; DELETE FROM Animal WHERE AnimalID = 1;");
    for (const char* table : {"Protocol", "Growth", "Lactation", "Parlor", "Activity"})
        EXPECT_EQ(Count(path, table, "AnimalID = 1"), 0) << table;
    EXPECT_EQ(Count(path, "Event", "AnimalID = 1"), 0);
    // This row goes at second hand: the animal takes its event, and the event takes its arguments.
    EXPECT_EQ(Count(path, "EventArg", "EventID = 1"), 0);
    EXPECT_EQ(Count(path, "GroupMembership", "ObjectID = 1"), 1);
    EXPECT_EQ(ReadValue(path, "SELECT DamID FROM Animal WHERE AnimalID = 2"), "1");
}

// Here the links are set to null instead of cascading, so the history of both animals survives.
// Both events refer to the deleted rows, hence the count of 2.
TEST(HerdFileSchema, DeletingATechnicianOrProtocolKeepsTheEvents) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", kTwoAnimals);
    vttest::MakeDatabaseFile(path, "PRAGMA foreign_keys = ON; DELETE FROM Operator; DELETE FROM Protocol;");
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Event WHERE OperatorID IS NULL AND ProtocolID IS NULL"), "2");
}

// The two kinds of milk row behave differently: the parlor row follows the test, while the
// lactation row stays behind and has to be removed separately if it is not wanted.
TEST(HerdFileSchema, DeletingATestTakesItsParlorRowsButNotItsLactationRows) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", kTwoAnimals);
    vttest::MakeDatabaseFile(path, "PRAGMA foreign_keys = ON; DELETE FROM Test;");
    EXPECT_EQ(Count(path, "Parlor"), 0);
    EXPECT_EQ(Count(path, "Lactation"), 1);
}

// Only the chart is deleted by the statement; its line and both points must go through the
// foreign-key actions.
TEST(HerdFileSchema, DeletingAChartTakesItsLinesAndPoints) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
        INSERT INTO StandardChart (ChartID, ChartName, QueryID) VALUES (7000001, 'Growth', 1000001);
        INSERT INTO StandardChartLine VALUES (7000001, 0, 'Average', 255);
        INSERT INTO StandardChartData VALUES (7000001, 0, 0, 1, 100);
        INSERT INTO StandardChartData VALUES (7000001, 0, 1, 2, 150);)sql");
    vttest::MakeDatabaseFile(path, "PRAGMA foreign_keys = ON; DELETE FROM StandardChart;");
    EXPECT_EQ(Count(path, "StandardChartLine"), 0);
    EXPECT_EQ(Count(path, "StandardChartData"), 0);
}

// Each block fills only some fields of a new record and lets the recordset go out of scope before
// the result is checked. The values left unset must then come from the file's defaults or be null.
TEST(HerdFileSchema, ColumnsTheRecordsetsLeaveToTheFile) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", kTwoAnimals);
    CVTDatabase db;
    db.Open(path, true);
    {
        CAnimalRS animal(&db);
        animal.Open();
        animal.AddNew();
        animal.m_AnimalID = 3;
        animal.m_BreedID = 4;
        animal.Update();
    }
    // DoNotBreed was never assigned above, yet it reads 0, not null.
    EXPECT_EQ(ReadValue(path, "SELECT DoNotBreed FROM Animal WHERE AnimalID = 3"), "0");
    {
        CQueryRS query(&db);
        query.Open();
        query.AddNew();
        query.m_QueryID = 1000001;
        query.m_Description = "Open Cows";
        query.Update();
    }
    // A query that has not been given a date stores null, so it can be told from one dated at
    // zero.
    EXPECT_EQ(ReadValue(path, "SELECT LastAsOfDate IS NULL FROM Query"), "1");
    {
        CLactationRS test(&db);
        test.Open();
        test.AddNew();
        test.m_AnimalID = 2;
        // Test 1 comes from the starting rows, so the new lactation row refers to a test that
        // exists.
        test.m_TestID = 1;
        test.m_MilkQuantity = 60;
        test.Update();
    }
    CLastTestDataQueryRS last(&db);
    last.m_strFilter = "AnimalID = 2";
    last.Open();
    // Stops here if the view has no row for Calf, since the field checks below need a current
    // record.
    ASSERT_FALSE(last.IsEOF());
    EXPECT_TRUE(last.IsFieldNull(&last.m_DIM));
    // A null column is visible in two ways: through IsFieldNull and as the marker value in the
    // member itself. Code reading the member directly must compare with kNullLong before
    // calculating.
    EXPECT_EQ(last.m_DIM, kNullLong);

    // An animal whose breed is missing has no details row (inner join).
    db.ExecuteSQL("PRAGMA foreign_keys = OFF; UPDATE Animal SET BreedID = 99 WHERE AnimalID = 2;");
    // Opened after the update, so it sees breed 99. Turning enforcement off first lets that update
    // store a breed with no matching row.
    CAnimalDetailsQueryRS details(&db);
    details.m_strFilter = "AnimalID = 2";
    details.Open();
    EXPECT_TRUE(details.IsEOF());
}
