/*
 * Runs the record set classes against a real SQLite file and checks the statement text they
 * generate, how each bound kind of member travels to and from its column, and the exception text
 * each misuse raises. The fixture writes a small herd file and opens it through CVTDatabase; the
 * tests compare what a record set reports with rows read separately from the same path. CKindsRS
 * and CBreedRS bind members to a table, while a plain CVTRecordSet reads a caller's SELECT by
 * column name. The usual order is Open, then Edit or AddNew, assignments to members, Update, and
 * Requery to load the stored values again.
 */
#include "database/VTRecordSet.h"
#include "database/BreedRS.h"
#include "support/DatabaseFiles.h"

#include <clocale>
#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::Currency;
using platform::DateTime;
using vttest::ReadRows;
using vttest::ReadValue;
using vttest::ThrownMessage;

namespace {

// One column of every bound kind.
class CKindsRS : public CVTRecordSet {
public:
    explicit CKindsRS(CVTDatabase* db) : CVTRecordSet(db) {}
    int m_ID = 0;
    int m_Whole = 0;
    int m_Flag = 0;
    double m_Amount = 0;
    std::string m_Name;
    DateTime m_Day;
    Currency m_Cost;

protected:
    // A bare table name is enough here: Open builds the column list from the bound fields and adds
    // WHERE and ORDER BY from m_strFilter and m_strSort.
    std::string GetDefaultSQL() const override { return "[Kinds]"; }
    // Each member is bound by its address, and that address is also the key IsFieldNull and
    // SetFieldNull look up. An address that is not bound gives "No such field".
    void DoFieldExchange(CVTDBFieldExchange::Fields& f) override {
        CVTDBFieldExchange::BindLong(f, "[ID]", &m_ID);
        CVTDBFieldExchange::BindLong(f, "[Whole]", &m_Whole);
        CVTDBFieldExchange::BindBool(f, "[Flag]", &m_Flag);
        CVTDBFieldExchange::BindDouble(f, "[Amount]", &m_Amount);
        CVTDBFieldExchange::BindText(f, "[Name]", &m_Name);
        CVTDBFieldExchange::BindDate(f, "[Day]", &m_Day);
        CVTDBFieldExchange::BindCurrency(f, "[Cost]", &m_Cost);
    }
};

class RecordSetTest : public ::testing::Test {
protected:
    // The file has to exist before Open. Passing true keeps the connection open between uses, so
    // GetHandle already returns a handle when a test attaches its statement log.
    void SetUp() override {
        vttest::MakeDatabaseFile(path, vttest::kSmallHerdSql);
        db.Open(path, true);
    }
    void TearDown() override {
        if (db.IsOpen())
            db.Close();
    }
    // Types and values of one Kinds row, straight from the file.
    std::vector<std::string> KindsRow(int id) {
        // Each typeof column stands before its value because the value alone does not show how it
        // was stored: a text 'NULL' and a real NULL would read alike.
        const auto rows = ReadRows(path, "SELECT typeof(Whole), Whole, typeof(Flag), Flag, typeof(Amount), "
                                         "Amount, typeof(Name), Name, typeof(Day), Day, Cost FROM Kinds "
                                         "WHERE ID = " +
                                             std::to_string(id));
        // A missing row gives an empty vector, so the comparison in the test fails instead of an
        // index running past the end.
        return rows.empty() ? std::vector<std::string>{} : rows[0];
    }

    // The order of these members matters: path is built from folder, and db is destroyed before
    // the folder it has a file in.
    vttest::TempFolder folder;
    std::string path = folder.Path("herd.hrdx");
    CVTDatabase db;
};

TEST_F(RecordSetTest, GeneratedStatementTexts) {
    // Attached before the first Open, so that the generated SELECT is the first text in the log.
    vttest::StatementLog log;
    log.Attach(db.GetHandle());

    CBreedRS rs(&db);
    rs.m_strFilter = "SpeciesID = 1";
    rs.m_strSort = "BreedName";
    rs.Open();
    EXPECT_EQ(rs.GetSQL(), "SELECT ROWID , [BreedID], [BreedName], [IconIndex], [SpeciesID] FROM [Breed] "
                           "WHERE SpeciesID = 1 ORDER BY BreedName");
    EXPECT_EQ(rs.m_BreedName, "Holstein");

    rs.Edit();
    rs.m_IconIndex = 9;
    rs.Update();
    // Update leaves the record set on the edited row, so one step leads from Holstein to Jersey,
    // the next breed of species 1 by name.
    rs.MoveNext();
    EXPECT_EQ(rs.m_BreedName, "Jersey");
    rs.Delete();
    rs.AddNew();
    rs.m_BreedID = 4;
    rs.Update();
    rs.Close();

    CBreedRS all(&db);
    all.Open();
    EXPECT_EQ(all.GetSQL(), "SELECT ROWID , [BreedID], [BreedName], [IconIndex], [SpeciesID] FROM [Breed]");

    // The UPDATE sets all four bound columns although only m_IconIndex changed, and finds its row
    // by the ROWID that the SELECT fetches ahead of the bound columns. The DELETE names ROWID 2,
    // which is Jersey.
    const std::vector<std::string> expected = {
        "SELECT ROWID , [BreedID], [BreedName], [IconIndex], [SpeciesID] FROM [Breed] WHERE SpeciesID = 1 "
        "ORDER BY BreedName",
        "UPDATE [Breed] SET [BreedID] = ?, [BreedName] = ?, [IconIndex] = ?, [SpeciesID] = ? WHERE ROWID = ?",
        "DELETE FROM [Breed] WHERE ROWID = 2",
        "INSERT INTO [Breed] ([BreedID], [BreedName], [IconIndex], [SpeciesID]) VALUES (?, ?, ?, ?)",
        "SELECT ROWID , [BreedID], [BreedName], [IconIndex], [SpeciesID] FROM [Breed]",
    };
    EXPECT_EQ(log.texts, expected);
    // The edit wrote the row it was on, the delete removed the next one, and the insert stored the
    // members it did not set as NULL (the text as an empty text).
    EXPECT_EQ(
        ReadRows(path, "SELECT BreedID, SpeciesID, quote(BreedName), IconIndex FROM Breed ORDER BY BreedID"),
        (std::vector<std::vector<std::string>>{
            {"1", "1", "'Holstein'", "9"}, {"3", "2", "'Saanen'", "2"}, {"4", "NULL", "''", "NULL"}}));
}

TEST_F(RecordSetTest, NullRoundTripsThroughEveryKind) {
    CKindsRS rs(&db);
    rs.Open();
    EXPECT_TRUE(rs.IsEOF());
    rs.AddNew();
    rs.m_ID = 1;
    // AddNew fills the members with their null values, so a column the caller does not set is
    // written as NULL rather than as 0.
    EXPECT_EQ(rs.m_Whole, kNullLong);
    EXPECT_EQ(rs.m_Flag, kNullBool);
    EXPECT_EQ(rs.m_Amount, kNullDouble);
    EXPECT_TRUE(rs.m_Day.IsNull());
    EXPECT_TRUE(rs.m_Cost.IsNull());
    rs.Update();
    // Text is the exception among the kinds: an unset name is stored as an empty text, not as
    // NULL, and IsFieldNull still counts it as null after the Requery.
    EXPECT_EQ(KindsRow(1), (std::vector<std::string>{"null", "NULL", "null", "NULL", "null", "NULL", "text",
                                                     "", "null", "NULL", "NULL"}));

    rs.Requery();
    ASSERT_FALSE(rs.IsEOF());
    for (const void* member : std::initializer_list<const void*>{&rs.m_Whole, &rs.m_Flag, &rs.m_Amount,
                                                                 &rs.m_Name, &rs.m_Day, &rs.m_Cost})
        EXPECT_TRUE(rs.IsFieldNull(member));
    EXPECT_FALSE(rs.IsFieldNull(&rs.m_ID));
    // These literals pin the null values themselves. The comparisons with kNullLong and kNullBool
    // above would still pass if a constant were changed. The null flag is 2, which keeps it apart
    // from 0 and 1.
    EXPECT_EQ(rs.m_Whole, 1246576928);
    EXPECT_EQ(rs.m_Flag, 2);
    EXPECT_EQ(rs.m_Amount, -91230000000000000000.0);

    // Values go in and come back; then SetFieldNull writes NULL over them again.
    rs.Edit();
    // -1 is an ordinary value for a whole number and must come back as -1, not as null.
    rs.m_Whole = -1;
    rs.m_Flag = 1;
    rs.m_Amount = 2.25;
    rs.m_Name = "Peña";
    rs.m_Day = DateTime(2015, 3, 21, 13, 45, 7);
    // The second argument counts ten-thousandths, so 12 and 5000 make 12.5.
    rs.m_Cost = Currency::FromUnits(12, 5000);
    rs.Update();
    // The date is stored as one integer of year, month, day, hour, minute and second: 21 March
    // 2015 at 13:45:07 becomes 20150321134507.
    EXPECT_EQ(KindsRow(1), (std::vector<std::string>{"integer", "-1", "integer", "1", "real", "2.25", "text",
                                                     "Peña", "integer", "20150321134507", "12.5"}));
    rs.Requery();
    EXPECT_EQ(rs.m_Whole, -1);
    EXPECT_EQ(rs.m_Flag, 1);
    EXPECT_EQ(rs.m_Amount, 2.25);
    EXPECT_EQ(rs.m_Name, "Peña");
    EXPECT_EQ(rs.m_Day, DateTime(2015, 3, 21, 13, 45, 7));
    EXPECT_EQ(rs.m_Cost, Currency::FromUnits(12, 5000));

    // SetFieldNull changes only the member, so it needs Edit before it and Update after it to
    // reach the file.
    rs.Edit();
    for (const void* member : std::initializer_list<const void*>{&rs.m_Whole, &rs.m_Flag, &rs.m_Amount,
                                                                 &rs.m_Name, &rs.m_Day, &rs.m_Cost})
        rs.SetFieldNull(member);
    rs.Update();
    EXPECT_EQ(KindsRow(1), (std::vector<std::string>{"null", "NULL", "null", "NULL", "null", "NULL", "text",
                                                     "", "null", "NULL", "NULL"}));
}

TEST_F(RecordSetTest, StoredFormsReadBack) {
    // Rows as they may stand in a file without having been written by this class: text that is not
    // valid UTF-8, a decimal comma, numbers held as text, and dates that cannot be read.
    db.ExecuteSQL(
        "INSERT INTO Kinds (ID, Day, Name, Cost) VALUES (1, 20150321000000, CAST(x'5065F161' AS TEXT), "
        "'12,5'), (2, 'not a date', NULL, '7'), (3, '20150230000000', 'x', 'junk'), "
        "(4, '20150321', '', 123456789.1234)");
    CKindsRS rs(&db);
    rs.m_strSort = "ID";
    rs.Open();
    EXPECT_EQ(rs.m_Day, DateTime(2015, 3, 21));
    EXPECT_EQ(rs.m_Name, "Peña"); // written by an older 8-bit program
    EXPECT_EQ(rs.m_Cost, Currency::FromUnits(12, 5000));
    rs.MoveNext();
    // Text that is no date reads as a null date, a NULL name as an empty string, and the text '7'
    // as seven whole units.
    EXPECT_TRUE(rs.m_Day.IsNull());
    EXPECT_EQ(rs.m_Name, "");
    EXPECT_EQ(rs.m_Cost, Currency::FromUnits(7));
    rs.MoveNext();
    // A well-formed number for a day that does not exist gives the status invalid rather than
    // null, yet IsFieldNull treats both alike. The unreadable cost beside it becomes null.
    EXPECT_EQ(rs.m_Day.GetStatus(), DateTime::invalid); // 30 February
    EXPECT_TRUE(rs.IsFieldNull(&rs.m_Day));
    EXPECT_TRUE(rs.m_Cost.IsNull());
    rs.MoveNext();
    // Eight digits without a time part are not taken as a date. The cost keeps all four decimals:
    // 123456789.1234 is 1234567891234 ten-thousandths.
    EXPECT_TRUE(rs.m_Day.IsNull());
    EXPECT_EQ(rs.m_Cost, Currency::FromRaw(1234567891234));
    // The step off the last row is allowed and sets IsEOF; only a further step throws.
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(ThrownMessage([&] { rs.MoveNext(); }), "No more records to read");
}

TEST_F(RecordSetTest, MoneyWrittenUnderACommaLocaleReadsBackEqual) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_TRUE(std::setlocale(LC_ALL, "es_ES.UTF-8")) << "scripts/deps makes this locale";
    // Makes sure the locale really writes a decimal comma; without one the test would pass and
    // prove nothing.
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    const Currency amounts[] = {Currency::FromUnits(1234, 5600), Currency::FromRaw(-1),
                                Currency::FromUnits(0)};
    {
        CKindsRS rs(&db);
        rs.Open();
        int id = 0;
        for (const Currency& amount : amounts) {
            rs.AddNew();
            rs.m_ID = ++id;
            rs.m_Cost = amount;
            rs.Update();
        }
    }
    // A comma in a stored amount would show here. FromRaw(-1) is the smallest negative amount, one
    // ten-thousandth, and must keep its sign and its leading zeros.
    EXPECT_EQ(ReadRows(path, "SELECT Cost FROM Kinds ORDER BY ID"),
              (std::vector<std::vector<std::string>>{{"1234.56"}, {"-0.0001"}, {"0"}}));
    CKindsRS rs(&db);
    rs.m_strSort = "ID";
    rs.Open();
    for (const Currency& amount : amounts) {
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(rs.m_Cost, amount) << amount.ToString();
        rs.MoveNext();
    }
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(RecordSetTest, CallersSelectIsReadByName) {
    CVTRecordSet rs(&db);
    rs.Open(
        "SELECT a.AnimalID, a.BarnName, b.BreedName AS Breed, a.SireID, 20150321000000 AS Since, 2.5 AS Half "
        "FROM Animal a JOIN Breed b ON a.BreedID = b.BreedID ORDER BY a.AnimalID");
    // Column names are matched without regard to case, and an alias such as Breed or Since counts
    // as the column's name.
    EXPECT_EQ(rs.GetLongValue("animalid"), 1);
    EXPECT_EQ(rs.GetTextValue("BREED"), "Holstein");
    EXPECT_EQ(rs.GetDateValue("Since"), DateTime(2015, 3, 21));
    EXPECT_EQ(rs.GetDoubleValue("Half"), 2.5);
    EXPECT_TRUE(rs.GetBoolValue("SireID")); // -1
    EXPECT_FALSE(rs.IsColumnNull("SireID"));
    // BreedID takes part in the join but is not in the select list, so it cannot be read.
    EXPECT_EQ(ThrownMessage([&] { rs.GetLongValue("BreedID"); }), "No such column BreedID");
    rs.MoveNext();
    EXPECT_TRUE(rs.IsColumnNull("SireID"));
    // A NULL column reads as 0 here, so a caller who must tell NULL from zero has to ask
    // IsColumnNull.
    EXPECT_EQ(rs.GetLongValue("SireID"), 0);
    EXPECT_EQ(rs.GetTextValue("barnname"), "Rosa");
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(ThrownMessage([&] { rs.GetLongValue("AnimalID"); }), "No more records to read");
    rs.Close();
    EXPECT_EQ(ThrownMessage([&] { rs.GetLongValue("AnimalID"); }), "Record set is not open");
}

TEST_F(RecordSetTest, RequeryOfACallersSelectRunsTheTablesOwnSelect) {
    CBreedRS rs(&db);
    rs.m_strFilter = "SpeciesID = 2";
    // The caller's statement runs as it stands, and m_strFilter plays no part until Requery drops
    // that statement and builds the table's own SELECT, which finds Saanen as the breed of species
    // 2.
    rs.Open("SELECT BreedID FROM Breed WHERE BreedID = 1");
    EXPECT_EQ(rs.m_BreedName, ""); // members are not loaded from a caller's statement
    rs.Requery();
    EXPECT_EQ(rs.GetSQL(), "SELECT ROWID , [BreedID], [BreedName], [IconIndex], [SpeciesID] FROM [Breed] "
                           "WHERE SpeciesID = 2");
    EXPECT_EQ(rs.m_BreedName, "Saanen");
    EXPECT_EQ(rs.GetTextValue("breedname"), "Saanen");
}

TEST_F(RecordSetTest, RefusalsCarryTheirTexts) {
    CBreedRS rs(&db);
    EXPECT_TRUE(rs.IsEOF()); // never opened
    // The unary plus turns each lambda into a plain function pointer, which gives the list a
    // single element type to loop over.
    for (auto* call :
         {+[](CBreedRS& r) { r.MoveNext(); }, +[](CBreedRS& r) { r.Close(); },
          +[](CBreedRS& r) { r.Requery(); }, +[](CBreedRS& r) { r.AddNew(); }, +[](CBreedRS& r) { r.Edit(); },
          +[](CBreedRS& r) { r.Update(); }, +[](CBreedRS& r) { r.Delete(); }})
        EXPECT_EQ(ThrownMessage([&] { call(rs); }), "Record set is not open");
    // The field lookup does not depend on the record set being open, so a wrong address is
    // reported even before Open.
    int unbound = 0;
    EXPECT_EQ(ThrownMessage([&] { rs.IsFieldNull(&unbound); }), "No such field");
    EXPECT_EQ(ThrownMessage([&] { rs.SetFieldNull(&unbound); }), "No such field");

    // A filter that matches nothing is no error: the record set opens already at its end, and
    // AddNew still works there.
    rs.m_strFilter = "BreedID = 99";
    rs.Open();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(ThrownMessage([&] { rs.Open(); }), "Record set is already open");
    EXPECT_EQ(ThrownMessage([&] { rs.Edit(); }), "End of record set reached");
    EXPECT_EQ(ThrownMessage([&] { rs.Delete(); }), "End of record set reached");
    EXPECT_EQ(ThrownMessage([&] { rs.Update(); }),
              "Attempt to update record set that is not in edit or add mode");
    rs.AddNew();
    rs.m_BreedID = 5;
    rs.m_BreedName = "Ayrshire";
    rs.Update();
    // A successful Update ends add mode, so a second one is refused instead of inserting the row
    // twice.
    EXPECT_EQ(ThrownMessage([&] { rs.Update(); }),
              "Attempt to update record set that is not in edit or add mode");

    // A refused write keeps its mode, so the caller can correct the row and try again.
    rs.AddNew();
    rs.m_BreedID = 5;
    EXPECT_EQ(ThrownMessage([&] { rs.Update(); }), "UNIQUE constraint failed: Breed.BreedID");
    rs.m_BreedID = 6;
    rs.Update();
    EXPECT_EQ(ReadValue(path, "SELECT group_concat(BreedID) FROM Breed"), "1,2,3,5,6");
}

TEST_F(RecordSetTest, AnOpenRecordsetHoldsOneUseAndAFailedOpenNone) {
    // Reopened with false, so the connection exists only while something uses it; the use count
    // and the handle then show whether each Open was paired with a release.
    db.Close();
    db.Open(path, false);
    {
        CBreedRS rs(&db);
        rs.m_strFilter = "NoSuchColumn = 1";
        EXPECT_EQ(ThrownMessage([&] { rs.Open(); }), "no such column: NoSuchColumn");
        EXPECT_EQ(db.GetUseCount(), 0);
        EXPECT_EQ(db.GetHandle(), nullptr);
        // The failed Open left nothing behind, so the same object can be opened again once its
        // filter is corrected.
        rs.m_strFilter.clear();
        rs.Open();
        EXPECT_EQ(db.GetUseCount(), 1);
        CBreedRS second(&db);
        second.Open();
        EXPECT_EQ(db.GetUseCount(), 2);
        // Deleting while reading: the delete takes a use of its own next to the recordsets'.
        while (!rs.IsEOF()) {
            if (rs.m_SpeciesID == 2)
                rs.Delete();
            // Delete does not move on by itself. Breed 3 is the last row, so if Delete had
            // advanced, this MoveNext would throw at the end.
            rs.MoveNext();
        }
        second.Close();
        // Reaching the end does not give the use back: rs stands at its end here and still counts
        // as one.
        EXPECT_EQ(db.GetUseCount(), 1);
        EXPECT_NE(db.GetHandle(), nullptr);
    } // the destructor gives the last use back
    EXPECT_EQ(db.GetUseCount(), 0);
    EXPECT_EQ(db.GetHandle(), nullptr);
    EXPECT_EQ(ReadValue(path, "SELECT group_concat(BreedID) FROM Breed"), "1,2");
}

TEST_F(RecordSetTest, NoReferenceHasTwoForms) {
    EXPECT_TRUE(IsNoReference(-1));
    EXPECT_TRUE(IsNoReference(kNullLong));
    EXPECT_FALSE(IsNoReference(0));
    EXPECT_FALSE(IsNoReference(1));
    EXPECT_EQ(NoReferenceFilter("SireID"), "(SireID IS NULL OR SireID = -1)");

    CVTRecordSet rs(&db);
    // Animal 1 stores -1 as its sire and animal 2 stores NULL, so a filter that knew just one of
    // the forms would miss one of them.
    rs.Open("SELECT group_concat(AnimalID) AS ids FROM Animal WHERE " + NoReferenceFilter("SireID"));
    EXPECT_EQ(rs.GetTextValue("ids"), "1,2");
}

} // namespace
