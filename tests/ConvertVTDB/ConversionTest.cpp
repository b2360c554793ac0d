// The conversion run over an old herd read into SQLite: value forms, rows refused, the new file.
#include "Conversion.h"
#include "StagedHerd.h"
#include "StagedSource.h"

#include "support/BackupFixtures.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/OtherCopies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// What the window would show, recorded.
struct RecordingUI : CConversionUI {
    std::vector<std::string> failures;
    std::vector<std::string> activities;
    // A test sets this to act in the middle of a run. It may stay empty, and Pump checks for that
    // because calling an empty std::function throws.
    std::function<void()> onPump;
    void ShowActivity(const std::string& t) override { activities.push_back(t); }
    void ShowFailure(const std::string& t) override { failures.push_back(t); }
    void Pump() override {
        if (onPump)
            onPump();
    }
};

// Makes a value that is present: a default CSourceValue counts as null, as the "null" case below
// relies on. The setter fills just the member that the case's type is read from.
CSourceValue Value(auto setter) {
    CSourceValue v;
    v.null = false;
    setter(v);
    return v;
}

// Checks the SQL literal made from one value at a time. The column's name counts as well as its
// type, since certain id columns use a number to say "none".
TEST(Conversion, ValueForms) {
    struct Case {
        const char* what;
        CSourceValue value;
        JetType type;
        const char* column;
        std::string expected;
    };
    // 0 becomes NULL in CustomerID and OperatorID but stays 0 in BillingProfileID, where -1 means
    // none; in SireID even -1 is an ordinary value. Money is an integer in ten-thousandths, so
    // 125000 gives 12.5000. The case of -5000 guards the sign, which is easily lost when the whole
    // part is 0.
    const Case cases[] = {
        {"empty text", Value([](CSourceValue& v) { v.text = ""; }), JetType::Text, "BarnName", "NULL"},
        {"apostrophe", Value([](CSourceValue& v) { v.text = "O'Hara"; }), JetType::Text, "BarnName", "'O''Hara'"},
        {"line break", Value([](CSourceValue& v) { v.text = "one\r\ntwo"; }), JetType::Memo, "Notes", "'one|two'"},
        {"blanks", Value([](CSourceValue& v) { v.text = "   "; }), JetType::Text, "Notes", "'   '"},
        {"null", CSourceValue{}, JetType::Long, "AnimalID", "NULL"},
        {"customer 0", Value([](CSourceValue& v) { v.integer = 0; }), JetType::Long, "CustomerID", "NULL"},
        {"protocol -1", Value([](CSourceValue& v) { v.integer = -1; }), JetType::Long, "protocolid", "NULL"},
        {"operator 0", Value([](CSourceValue& v) { v.integer = 0; }), JetType::Long, "OperatorID", "NULL"},
        {"billing -1", Value([](CSourceValue& v) { v.integer = -1; }), JetType::Long, "BillingProfileID", "NULL"},
        {"billing 0", Value([](CSourceValue& v) { v.integer = 0; }), JetType::Long, "BillingProfileID", "0"},
        {"other -1", Value([](CSourceValue& v) { v.integer = -1; }), JetType::Long, "SireID", "-1"},
        {"byte", Value([](CSourceValue& v) { v.integer = 200; }), JetType::Byte, "Code", "200"},
        {"currency", Value([](CSourceValue& v) { v.money = 125000; }), JetType::Currency, "EventCost", "12.5000"},
        {"negative currency", Value([](CSourceValue& v) { v.money = -5000; }), JetType::Currency, "EventCost",
         "-0.5000"},
        {"double", Value([](CSourceValue& v) { v.real = 1.5; }), JetType::Double, "BCS", "1.5"},
        {"double kept whole", Value([](CSourceValue& v) { v.real = 3.14159; }), JetType::Single, "BCS", "3.14159"},
        {"date", Value([](CSourceValue& v) { v.date = platform::DateTime(2014, 3, 1, 7, 5, 9); }),
         JetType::DateTime, "EventDate", "'20140301070509'"},
        {"yes", Value([](CSourceValue& v) { v.integer = 1; }), JetType::Boolean, "DoNotBreed", "1"},
        {"no", Value([](CSourceValue& v) { v.integer = 0; }), JetType::Boolean, "DoNotBreed", "0"},
        {"binary", Value([](CSourceValue& v) { v.bytes = {0x00, 0xAB}; }), JetType::OLE, "Picture", "X'00AB'"},
        {"decimal", Value([](CSourceValue& v) { v.text = "-12.345"; }), JetType::Numeric, "Amount", "-12.345"},
    };
    for (const Case& c : cases) {
        const auto form = CConversion::FormatValue(c.value, static_cast<int>(c.type), c.column);
        // The assertion ends the test on an empty result, so the next line never dereferences one.
        ASSERT_TRUE(form) << c.what;
        EXPECT_EQ(*form, c.expected) << c.what;
    }
    // A type without a known form gives no literal at all, even for a null value, which would
    // otherwise be written as NULL.
    EXPECT_FALSE(CConversion::FormatValue(CSourceValue{}, 18, "Attachment"));
}

// Gives each test its own folder with a freshly staged old herd. The target is just a path at this
// point; tests that need a file there make it themselves.
class ConversionRun : public ::testing::Test {
protected:
    void SetUp() override {
        vttest::EnsureCoreApplication();
        old = folder.Path("Old Herd.hrd");
        target = folder.Path("Old Herd.hrdx");
        vttest::MakeStagedOldHerd(old);
    }
    bool Convert(RecordingUI& ui, CConversion** keep = nullptr) {
        // This destroys the source of an earlier run, so a test that converts twice resets the
        // conversion before it calls again.
        source = std::make_unique<CStagedSource>();
        conversion = std::make_unique<CConversion>(old, target, *source, ui);
        if (keep)
            *keep = conversion.get();
        return conversion->Run();
    }
    // Members are destroyed in reverse order: the conversion goes before the source it was given,
    // and the folder goes last, when neither is left to hold a file in it.
    vttest::TempFolder folder;
    std::string old, target;
    std::unique_ptr<CStagedSource> source;
    std::unique_ptr<CConversion> conversion;
};

TEST_F(ConversionRun, CopiesTheOldRowsIntoTheTemplate) {
    RecordingUI ui;
    ASSERT_TRUE(Convert(ui));
    EXPECT_TRUE(ui.failures.empty());
    EXPECT_EQ(vttest::ReadRows(target, "SELECT AnimalID, BarnName, Birthday, CustomerID, BillingProfileID, Notes FROM "
                                       "Animal ORDER BY AnimalID"),
              (Rows{{"1", "Bella", "20140301070509", "NULL", "NULL", "first line|second"},
                    {"2", "O'Hara", "NULL", "9000001", "0", "   "}}));
    // Amounts and decimals are kept whole; "no technician" is NULL.
    EXPECT_EQ(vttest::ReadRows(target, "SELECT EventCost, OperatorID FROM Event ORDER BY EventID"),
              (Rows{{"12.5", "NULL"}, {"-0.5", "NULL"}, {"1234567.8912", "NULL"}}));
    EXPECT_EQ(vttest::ReadRows(target, "SELECT BCS FROM Growth"), (Rows{{"3.125"}}));
    // The reserved event type, the old version rows and then the template's.
    EXPECT_EQ(vttest::ReadValue(target, "SELECT EventName FROM EventType WHERE EventTypeID = -1"), "(reserved)");
    // Rows added to a table get rising ROWIDs, so this order shows that the old herd's 4.100 went
    // in before the template's 5.5.
    EXPECT_EQ(vttest::ReadRows(target, "SELECT MajorVersionNumber, MinorVersionNumber FROM Version ORDER BY ROWID"),
              (Rows{{"4", "100"}, {"5", "5"}}));
    // Tables the old herd lacks keep nothing of the template: its groups are gone with its rows.
    EXPECT_EQ(vttest::ReadValue(target, "SELECT COUNT(*) FROM [Group]"), "0");
    // Missing tables and the animal of an unknown breed are reported, not fatal.
    const std::string& messages = conversion->GetMessages();
    // rfind with position 0 can match at the very start only, which makes it a test for a prefix.
    EXPECT_EQ(messages.rfind("Info: ", 0), 0u);
    // The line break is part of the search, so the message has to begin a line of its own.
    EXPECT_NE(messages.find("\r\nError: Cannot process table ErrorLog in source database: "), std::string::npos);
    EXPECT_NE(messages.find("\r\nWarning: Foreign key constraint violation: INSERT INTO [Animal] ([AnimalID], "
                            "[BarnName], [Birthday], [BreedID], [Sex], [DoNotBreed], [CustomerID], "
                            "[BillingProfileID], [Notes]) VALUES (3, 'Stray', NULL, 77, 'F', 0, NULL, NULL, NULL);"),
              std::string::npos);
    // The one warning is the refused animal 3; missing tables count as errors instead. The run has
    // still returned true with both present.
    EXPECT_EQ(conversion->GetWarningCount(), 1) << conversion->GetMessages();
    EXPECT_GT(conversion->GetErrorCount(), 0);
    EXPECT_EQ(vttest::ReadValue(target, "PRAGMA integrity_check"), "ok");
    // Nothing is left beside the new file.
    int files = 0;
    // The bool adds 1 for each regular file and 0 for a folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("")))
        files += entry.is_regular_file();
    // The two are the old herd and the new one, so a journal or a working file left behind would
    // make it three.
    EXPECT_EQ(files, 2);
}

TEST_F(ConversionRun, AFailureNeverTouchesAFileAtTheDestination) {
    {
        std::ofstream(target, std::ios::binary) << "a herd the user keeps";
    }
    // The old herd cannot be opened.
    std::filesystem::remove(old);
    // Plain text under the old herd's name makes opening it fail, after the destination already
    // holds a file.
    std::ofstream(old) << "not a database";
    RecordingUI ui;
    EXPECT_FALSE(Convert(ui));
    // Stops the test here if the list is empty, as the next line reads its first entry.
    ASSERT_EQ(ui.failures.size(), 1u);
    EXPECT_EQ(ui.failures[0].rfind("Cannot open file " + old + ": ", 0), 0u);
    // The conversion is destroyed before the file is read, so anything its destructor does to the
    // destination is covered too.
    conversion.reset();
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a herd the user keeps");
}

// The conversion program's new file is a herd another copy of the program holds open: refused before
// anything is written, the herd byte for byte. A herd left there by a crash is replaced without its
// journal ever being replayed into the converted file.
TEST_F(ConversionRun, AnOpenHerdIsRefusedAndACrashJournalNeverMeetsTheNewFile) {
    // The herd at the destination holds animal 500 and no other that the test adds, which tells it
    // apart from the converted one, with animals 1 and 2.
    target = vttest::MakeHerdFile(folder, "Old Herd.hrdx",
                                  "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) "
                                  "VALUES (500, 'Kept', 4, 'F', 0);");
    const std::string before = vttest::ReadFileBytes(target);
    {
        vttest::HerdHeldByAnotherCopy other(target);
        // Without a real hold the run would not meet the refusal this block is about, so the test
        // stops here if the other copy failed to take the file.
        ASSERT_TRUE(other.IsHolding());
        RecordingUI ui;
        EXPECT_FALSE(Convert(ui));
        ASSERT_EQ(ui.failures.size(), 1u);
        EXPECT_EQ(ui.failures[0], "Cannot create new herd file " + target + ": The herd database " + target +
                                      " is open in another copy of Vantora.  Close it there and try again.");
        // Done while the other copy still holds the herd, so the bytes compared below include
        // whatever the cleanup does, and the next Convert can replace the source.
        conversion.reset();
    }
    EXPECT_EQ(vttest::ReadFileBytes(target), before);

    vttest::LeaveCrashedWrite(target);
    RecordingUI ui;
    ASSERT_TRUE(Convert(ui));
    conversion.reset();
    // SQLite looks for a rollback journal by the database's name and plays it back on the next
    // opening. One left from the crash would put pages of the former herd into the new file.
    EXPECT_FALSE(std::filesystem::exists(target + "-journal"));
    EXPECT_EQ(vttest::ReadValue(target, "PRAGMA integrity_check"), "ok");
    // 500 is gone with the replaced herd, and 3 is absent because its unknown breed was refused.
    EXPECT_EQ(vttest::ReadValue(target, "SELECT group_concat(AnimalID) FROM Animal"), "1,2");
}

TEST_F(ConversionRun, AnUnknownColumnTypeStopsTheRun) {
    // Changes the recorded type of a single column to 18, the number for which FormatValue gives
    // no form. A missing table or a refused row is only noted in the messages, but this ends the
    // run.
    vttest::MakeDatabaseFile(old, "UPDATE _JetColumns SET JetType = 18 WHERE TableName = 'Animal' AND "
                                  "ColumnName = 'Notes'");
    RecordingUI ui;
    EXPECT_FALSE(Convert(ui));
    ASSERT_EQ(ui.failures.size(), 1u);
    EXPECT_EQ(ui.failures[0],
              "The column Notes of table Animal has a type the conversion program does not know (18).");
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(ConversionRun, ACancelStopsBeforeTheNextRowAndWritesNothing) {
    RecordingUI ui;
    CConversion* run = nullptr;
    // The request waits until the Animal table is announced, so the cancel arrives with the
    // conversion under way and not before it starts.
    ui.onPump = [&] {
        if (!ui.activities.empty() && ui.activities.back() == "Converting data: Animal")
            run->RequestCancel();
    };
    source = std::make_unique<CStagedSource>();
    conversion = std::make_unique<CConversion>(old, target, *source, ui);
    // The callback uses this pointer, so it has to be set before Run begins to pump.
    run = conversion.get();
    EXPECT_FALSE(conversion->Run());
    // A cancel returns false as a failure does, but shows no failure to the user.
    EXPECT_TRUE(ui.failures.empty());
    conversion.reset();
    // Checked after the conversion is destroyed, so neither the stopped run nor its cleanup may
    // leave a file under the target's name.
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
