/*
 * Runs CImportData against a small herd file built from SQL and compares what the file holds
 * afterwards. A test builds CImportRecord values, Run hands them to ScriptedImport, its
 * CreateReader wraps them in a ScriptedReader, and ImportFiles pulls them out one by one. The
 * overridden hooks answer in place of a user: they collect messages, count questions and can stop
 * a file part-way. Results are read back by SQL from the herd file's path, and in a few places
 * also from the document's lists in memory. The script (files, errors, next) is shared state, so
 * next must return to 0 before another scripted ImportFiles call.
 */
#include "import/ImportData.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

namespace {

using platform::DateTime;
using Rows = std::vector<std::vector<std::string>>;

// Ann and Bea in the herd, Old gone (computer number 30), Gus a bull; Dot and Dora share a name.
const char* const kHerdSql = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, Birthday, DoNotBreed, ComputerNumber, USAIN,
                        ParlorNumber, ExitDate) VALUES
        (1, 'Ann', 4, 'F', 20200101000000, 0, 10, 'US111', 5, NULL),
        (2, 'Bea', 4, 'F', 20200101000000, 0, 20, NULL, NULL, NULL),
        (3, 'Old', 4, 'F', 20150101000000, 0, 30, NULL, 7, 20230101000000),
        (4, 'Gus', 4, 'M', 20180101000000, 0, 40, NULL, NULL, NULL),
        (5, 'Unknown', 4, 'F', 20200101000000, 0, NULL, NULL, NULL, NULL);
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 86), (4, 86), (5, 58);
)sql";

// A reader that delivers the records it was given, and may stop on an error after them.
class ScriptedReader : public CImportFile {
public:
    ScriptedReader(std::vector<CImportRecord> records, std::string error)
        : m_records(std::move(records)), m_error(std::move(error)) {}
    // The end of the records and an error both return false; what tells them apart is that Fail
    // was called first. Because the error comes after the last record, the import has already
    // worked through the records when it learns of the failure, which is what the undo tests need.
    bool ReadNextRecord() override {
        if (m_next == m_records.size()) {
            if (!m_error.empty())
                Fail(m_error);
            return false;
        }
        // The copy goes into the base class's m_record before m_next moves on, so a record is
        // delivered once and GetPercentDone counts it as done.
        m_record = m_records[m_next++];
        return true;
    }
    // Multiplying before dividing keeps the integer result useful: after 1 of 3 records it is 100
    // * 1 / 3 = 33, not 0. An empty script reports 100, which also avoids dividing by zero.
    int GetPercentDone() override {
        return m_records.empty() ? 100 : static_cast<int>(100 * m_next / m_records.size());
    }

private:
    std::vector<CImportRecord> m_records;
    std::string m_error;
    size_t m_next = 0;
};

// The import under test with its user and its files replaced. The tests set the public fields
// before a run to steer the hooks, and read messages and questions after it.
class ScriptedImport : public CImportData {
public:
    using CImportData::CImportData;
    // The severity is put in front of the text, so a test that looks for "1 ..." checks both at
    // once. In the messages expected below, 0 goes with the closing count, 1 with notes and 2 with
    // the error that ended a file.
    bool OnImportMessage(int severity, const std::string& text) override {
        messages.push_back(std::to_string(severity) + " " + text);
        return true;
    }
    // Returning false asks the import to stop. With stopAfter at -1 it runs to the end; with 1,
    // the first call with a count of 1 gives 1 < 1, false, and the file is cancelled. onProgress
    // runs before that decision, while the file is still being imported.
    bool OnImportProgress(int, int count) override {
        if (onProgress)
            onProgress(count);
        return stopAfter < 0 || count < stopAfter;
    }
    // An askedDate that is not valid plays the user who cancels, and date is then left untouched.
    // The question is counted either way, so a test can also prove that none was asked.
    bool QueryImportParameter(bool, bool, DateTime& date, int&) override {
        ++questions;
        if (!askedDate.IsValid())
            return false;
        date = askedDate;
        return true;
    }
    int GetDefaultBreedID() override { return 4; }
    // Scripts are handed out in the order the readers are created, whatever the path of the file.
    // Asking for more readers than files has entries throws from at(), while errors may be
    // shorter: a missing entry means the file ends without an error.
    std::unique_ptr<CImportFile> CreateReader(int code, int position) override {
        if (realReaders)
            return CImportData::CreateReader(code, position);
        const size_t file = next++;
        return std::make_unique<ScriptedReader>(files.at(file), file < errors.size() ? errors[file] : "");
    }

    std::vector<std::vector<CImportRecord>> files;
    std::vector<std::string> errors;
    // Index of the next script to hand out. It keeps counting across ImportFiles calls until a
    // test resets it.
    size_t next = 0;
    std::vector<std::string> messages;
    // Progress count at which the import is told to stop; a negative value lets it finish.
    int stopAfter = -1;
    std::function<void(int)> onProgress;
    bool realReaders = false; // the formats' own readers instead of the scripted ones
    int questions = 0;
    // The answer to the question for a test date. Left at its default it acts as a cancel, as the
    // undated milk test shows.
    DateTime askedDate;
};

// Builds a record in one expression, so that a list of records can be written in place. Fields the
// callback does not set stay as a new CImportRecord has them, which is how a test says that the
// file does not state them.
CImportRecord Record(std::function<void(CImportRecord&)> fill) {
    CImportRecord r;
    fill(r);
    return r;
}

class Importing : public ::testing::Test {
protected:
    // Some tests call this again inside their body to give each case a herd that earlier cases
    // have not changed. The order matters: the document opens the file just made, and the engine
    // is built on the document.
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", kHerdSql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        doc->LoadAnimals();
        engine = std::make_unique<ScriptedImport>(*doc);
        // ImportFiles is given this path, but the scripted reader takes nothing from its content;
        // the text matters only to a real reader.
        std::ofstream(folder.Path("file.txt")) << "x\n";
    }
    // Imports the records as one file.
    bool Run(std::vector<CImportRecord> records, std::string error = {}) {
        // The whole script is replaced and next put back to 0, so one test can call Run several
        // times. Settings such as MetricUnits, DoNotMoveAnimals and stopAfter are not touched here
        // and carry over from the previous call unless the test changes them.
        engine->files = {std::move(records)};
        engine->errors = {std::move(error)};
        engine->next = 0;
        // Format code 4 is used for scripted records. Tests that need another format call
        // ImportFiles themselves.
        return engine->ImportFiles({folder.Path("file.txt")}, 4);
    }
    // Reads by the file's path, not through doc, so the rows show what was written to the file and
    // not what the objects in memory say. Values arrive as text, with NULL as the word "NULL".
    Rows Read(const std::string& sql) { return vttest::ReadRows(path, sql); }
    std::string Value(const std::string& sql) { return vttest::ReadValue(path, sql); }
    // A snapshot for comparing the herd before and after a refused file. It covers the five tables
    // named here; events and groups are not among them, so tests that care about those ask
    // separately.
    Rows Everything() {
        Rows all;
        for (const char* sql :
             {"SELECT * FROM Animal ORDER BY AnimalID", "SELECT * FROM Lactation", "SELECT * FROM Test",
              "SELECT * FROM Parlor", "SELECT * FROM GroupMembership ORDER BY ObjectID"}) {
            Rows rows = Read(sql);
            all.insert(all.end(), rows.begin(), rows.end());
        }
        return all;
    }
    // Compares the whole string including the severity digit, so a message with the right words
    // and another severity does not count.
    bool HasMessage(const std::string& text) {
        return std::find(engine->messages.begin(), engine->messages.end(), text) != engine->messages.end();
    }

    // Members are destroyed in reverse order, so the engine goes before the document it was built
    // on, and the folder holding the herd file goes last. Keep this order when adding members.
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    std::unique_ptr<ScriptedImport> engine;
};

} // namespace

TEST_F(Importing, RecordsFindTheirAnimalsInOrderWithRetriesAndNeverByAPlaceholder) {
    struct Case {
        const char* what;
        CImportRecord record;
        std::string expected; // the AnimalID the record updated; "new" for a new animal
    };
    // The cases pin down the order of the keys. A key that finds nothing may hand over to the next
    // one, as RFID US999 does to "bea", but a computer number that finds Bea wins over the name
    // Ann. A computer number still finds an animal that left (30 gives Old), while a parlour
    // number does not (7 gives a new animal).
    const std::vector<Case> cases = {
        {"rfid, letter case ignored", Record([](auto& r) { r.RFID.Set("us111"); }), "1"},
        {"rfid unknown, retried by barn name", Record([](auto& r) {
             r.RFID.Set("US999");
             r.BarnName.Set("bea");
         }),
         "2"},
        {"computer number of an animal that left", Record([](auto& r) { r.ComputerNumber.Set(30); }), "3"},
        {"parlour number of an animal that left", Record([](auto& r) { r.ParlorNumber.Set(7); }), "new"},
        {"parlour number in the herd", Record([](auto& r) { r.ParlorNumber.Set(5); }), "1"},
        {"computer number before barn name", Record([](auto& r) {
             r.ComputerNumber.Set(20);
             r.BarnName.Set("Ann");
         }),
         "2"},
        {"placeholder name never merges", Record([](auto& r) {
             // Number 77 is unknown, so the search would go on to the name, and animal 5 really is
             // called "Unknown". The placeholder flag is what keeps this record from being merged
             // into it.
             r.ComputerNumber.Set(77);
             r.BarnName.Set("Unknown");
             r.BarnNameIsPlaceholder = true;
         }),
         "new"},
        {"placeholder name alone never matches", Record([](auto& r) {
             r.BarnName.Set("Unknown");
             r.BarnNameIsPlaceholder = true;
         }),
         "new"},
    };
    for (const Case& c : cases) {
        // A fresh herd for each case; otherwise the tag "seen" and the animals made by earlier
        // cases would still be there and spoil the query below.
        SetUp();
        const std::string before = Value("SELECT MAX(AnimalID) FROM Animal");
        CImportRecord record = c.record;
        // The tag serves as a marker: whichever animal carries it afterwards is the one the record
        // was applied to.
        record.MonitorTag.Set("seen");
        ASSERT_TRUE(Run({record})) << c.what << ": " << engine->GetErrorText();
        // group_concat lists each animal marked, so a record applied to two of them would give
        // something like "1,2" and fail the comparison instead of passing on the first row.
        const std::string updated =
            Value("SELECT group_concat(AnimalID) FROM Animal WHERE MonitorTag = 'seen'");
        // A new animal takes the next ID: the highest in the herd is 5, so "new" stands for 6.
        // Taking it from the herd keeps the case table free of that number.
        EXPECT_EQ(c.expected == "new" ? std::to_string(std::stoi(before) + 1) : c.expected, updated)
            << c.what;
    }
}

TEST_F(Importing, NewAnimalsGetDefaultsAndExistingOnesKeepWhatTheFileDoesNotState) {
    // An animal made without a birthday gets 1 January two years back. The year is worked out from
    // today's date, so the expected values do not go stale.
    const int year = GetToday().GetYear() - 2;
    // The comments on the right give the ID each record ends up with. The 21-digit RFID becomes
    // the barn name without its first digit, leaving the last 20 characters. Breed 999 and breed
    // -1 both end as 4, the value GetDefaultBreedID returns.
    ASSERT_TRUE(Run({
        Record([](auto& r) { r.RFID.Set("123456789012345678901"); }), // 6
        Record([](auto& r) {
            r.ComputerNumber.Set(88);
            r.BreedID.Set(999);
        }), // 7
        Record([](auto& r) {
            r.BarnName.Set("HOLLY ANN");
            r.BreedID.Set(-1);
            r.Birthday.Set(DateTime::Null());
        }), // 8
        Record([](auto& r) {
            // The same -1 and null date that gave HOLLY ANN her defaults are sent for an animal
            // already in the herd. Here they must change nothing: Gus keeps his birthday of 2018
            // and stays a bull.
            r.ComputerNumber.Set(40);
            r.BreedID.Set(-1);
            r.Birthday.Set(DateTime::Null());
        }), // Gus
        Record([](auto& r) {
            r.ComputerNumber.Set(10);
            // The new name goes through the same normalising as that of a new animal, so the herd
            // and the message both show "Bessie".
            r.BarnName.Set("BESSIE");
        }), // Ann renamed
    }));
    const std::string birthday = DateTime(year, 1, 1).ToDBString();
    EXPECT_EQ((Rows{{"6", "23456789012345678901", "4", "F", birthday},
                    {"7", "88", "4", "F", birthday},
                    {"8", "Holly Ann", "4", "F", birthday}}),
              Read("SELECT AnimalID, BarnName, BreedID, Sex, Birthday FROM Animal WHERE AnimalID > 5"));
    EXPECT_EQ((Rows{{"Gus", "4", "M", "20180101000000"}}),
              Read("SELECT BarnName, BreedID, Sex, Birthday FROM Animal WHERE AnimalID = 4"));
    EXPECT_EQ("Bessie", Value("SELECT BarnName FROM Animal WHERE AnimalID = 1"));
    EXPECT_TRUE(HasMessage("1 The name of the animal Ann is being changed to Bessie"));
    EXPECT_TRUE(
        HasMessage("1 No barn name was found for animal with computer number 88. Using computer number "
                   "as the barn name."));
    // This message carries the name as the file wrote it, HOLLY ANN, although the herd stores
    // Holly Ann.
    EXPECT_TRUE(HasMessage("1 Animal with barn name HOLLY ANN was assigned a birthday of 1/1/" +
                           std::to_string(year) + ". Correct this in Animal Details after Import."));
    EXPECT_TRUE(HasMessage("0 5 record(s) were imported."));
    // Animals 6, 7 and 8 must each have a place in a group, as an animal without a membership row
    // would belong nowhere.
    EXPECT_EQ("3", Value("SELECT COUNT(*) FROM GroupMembership WHERE ObjectID > 5"));
}

TEST_F(Importing, NamesAreNormalisedUnlessTheyHoldADigit) {
    // In these pairs the first character of a word stays as it came and the rest of the word goes
    // to lower case. So "holly" is not given a capital, "McDONALD" loses its inner one, and "1ST"
    // becomes "1st" because the digit is the first character.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"HOLLY ANN", "Holly Ann"}, {"holly", "holly"}, {"A12", "A12"},
        {"1st Calf", "1st Calf"},   {"1ST", "1st"},     {"McDONALD", "Mcdonald"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(out, CImportData::NormalizeName(in)) << in;
}

TEST_F(Importing, AFailedOrStoppedFileLeavesTheHerdAsItWas) {
    const Rows before = Everything();
    const std::vector<CImportRecord> records = {
        Record([](auto& r) {
            r.BarnName.Set("Newbie");
            r.TestDate.Set(DateTime(2024, 5, 1));
            r.MilkWeight.Set(30);
        }),
        Record([](auto& r) {
            r.ComputerNumber.Set(10);
            r.MonitorTag.Set("M1");
        }),
    };
    // Both records are delivered before the error, so a new animal, a test day and a changed tag
    // have to be undone together.
    EXPECT_FALSE(Run(records, "file.txt, line 3: The file is not a transfer file."));
    EXPECT_EQ("file.txt, line 3: The file is not a transfer file.", engine->GetErrorText());
    EXPECT_TRUE(HasMessage("2 file.txt, line 3: The file is not a transfer file."));
    // A failed file must not report a count either, not even one of zero.
    EXPECT_FALSE(HasMessage("0 0 record(s) were imported."));
    EXPECT_EQ(before, Everything());
    // 6 is the ID the new animal would have had. It must be gone from the document's objects too,
    // otherwise memory would hold an animal that the file does not.
    EXPECT_EQ(nullptr, doc->GetObjectList().FindByID<CAnimal>(6));

    // Without an error text the same records are now cut off by the progress hook, which must undo
    // as much as a failure does.
    engine->stopAfter = 1;
    EXPECT_FALSE(Run(records));
    EXPECT_EQ("User cancelled operation.", engine->GetErrorText());
    EXPECT_EQ(before, Everything());

    // A second file that fails keeps the first.
    engine->stopAfter = -1;
    // Each file stands or falls by itself: the first sets the tag M1 and ends cleanly, the second
    // makes Newbie and then fails. Passing the same path twice is fine, because the script is
    // chosen by order.
    engine->files = {{records[1]}, {records[0]}};
    engine->errors = {"", "broken"};
    engine->next = 0;
    EXPECT_FALSE(engine->ImportFiles({folder.Path("file.txt"), folder.Path("file.txt")}, 4));
    EXPECT_EQ("M1", Value("SELECT MonitorTag FROM Animal WHERE AnimalID = 1"));
    EXPECT_EQ("0", Value("SELECT COUNT(*) FROM Animal WHERE BarnName = 'Newbie'"));
}

TEST_F(Importing, TestDaysSumMilkingsReplaceTheirShareAndConvertKilograms) {
    // One milking of Ann on a fixed day, so the calls differ only in the milking number, the milk
    // and the fat percentage.
    auto milking = [](int number, double milk, double fat) {
        return Record([=](auto& r) {
            r.ComputerNumber.Set(10);
            r.TestDate.Set(DateTime(2024, 5, 1));
            r.MilkingNumber.Set(number);
            r.MilkWeight.Set(milk);
            r.FatPercent.Set(fat);
        });
    };
    // The fat quantity is summed per milking and not taken from an average percentage: 20 * 4% +
    // 10 * 5% = 0.8 + 0.5 = 1.3, on 30 of milk.
    ASSERT_TRUE(Run({milking(1, 20, 4), milking(2, 10, 5)}));
    EXPECT_EQ((Rows{{"1", "30.0", "1.3"}}), Read("SELECT TestID, MilkQuantity, FatQuantity FROM Lactation"));
    EXPECT_EQ((Rows{{"1", "2024-05-01", "Created from external file", "1"}}),
              Read("SELECT TestID, "
                   "date(substr(TestDate,1,4)||'-'||substr(TestDate,5,2)||'-'||substr(TestDate,7,2)), "
                   "TestNotes, UseIndividualMilkings FROM Test"));
    // Sending milking 2 again replaces its share and leaves milking 1 alone: 20 + 12 = 32 of milk,
    // and 0.8 + 0.6 = 1.4 of fat. The Parlor table stays at two rows for the same reason.
    ASSERT_TRUE(Run({milking(2, 12, 5)}));
    EXPECT_EQ((Rows{{"1", "32.0", "1.4"}}),
              Read("SELECT TestID, MilkQuantity, round(FatQuantity, 4) FROM Lactation"));
    EXPECT_EQ("2", Value("SELECT COUNT(*) FROM Parlor"));

    // Without a milking number the test's total is replaced; no milk, fat or protein writes nothing.
    CImportRecord total = milking(-1, 10, 4);
    total.MilkingNumber = CImportValue<int>(-1);
    // With metric input the stored figures are in pounds: 10 kg becomes 22.046, and 4% of that is
    // 0.8818. The setting stays on for the runs that follow.
    engine->MetricUnits = true;
    ASSERT_TRUE(Run({total, Record([](auto& r) {
                         r.ComputerNumber.Set(20);
                         r.TestDate.Set(DateTime(2024, 5, 1));
                         r.SCC.Set(0);
                         r.MilkWeight.Set(0);
                     })}));
    // The missing row for animal 2 is part of the check: zero milk and a zero cell count must not
    // create a test day for Bea.
    EXPECT_EQ((Rows{{"1", "22.046", "0.8818"}}),
              Read("SELECT AnimalID, round(MilkQuantity, 3), round(FatQuantity, 4) FROM Lactation"));
    EXPECT_EQ(0, engine->questions);

    // Milk without a test date asks for one; a cancel stops the file.
    CImportRecord undated = Record([](auto& r) {
        r.ComputerNumber.Set(20);
        r.MilkWeight.Set(15);
    });
    // askedDate has not been set yet, so the hook answers the question with a cancel.
    EXPECT_FALSE(Run({undated}));
    EXPECT_EQ("User cancelled operation.", engine->GetErrorText());
    engine->askedDate = DateTime(2024, 6, 1);
    // The same record goes through once a date is given. 1 June has no test yet, so a second one
    // joins that of 1 May.
    ASSERT_TRUE(Run({undated}));
    EXPECT_EQ("2", Value("SELECT COUNT(*) FROM Test"));
}

TEST_F(Importing, EventsGoThroughTheEventRulesOnceAndPregnanciesGetReminders) {
    // Bea has a calving reminder that her imported calving settles.
    doc->GetDatabase()->ExecuteSQL(
        "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) "
        "VALUES (100, 2, 20240601000000, 1, 3000006)");
    const std::vector<CImportRecord> records = {
        Record([](auto& r) {
            r.ComputerNumber.Set(10);
            r.CalvingDate.Set(DateTime(2023, 12, 1));
            r.HeatDate.Set(DateTime(2024, 2, 20));
            r.BreedingDate.Set(DateTime(2024, 3, 10));
            r.BreedingSireID.Set("HO1234567890123456");
            r.ConfirmedPregnantDate.Set(DateTime(2024, 4, 20));
            r.EventNotes.Set("vet");
        }),
        Record([](auto& r) {
            r.ComputerNumber.Set(20);
            r.CalvingDate.Set(DateTime(2024, 5, 30));
            r.ConfirmedPregnantDate.Set(DateTime(2024, 4, 20)); // no breeding: no reminder
        }),
    };
    // Production data only is not allowed for this format: the events are imported all the same.
    engine->ProdDataOnly = true;
    ASSERT_TRUE(Run(records)) << engine->GetErrorText();
    // The second run with identical records must add nothing; a duplicate event or reminder would
    // show up as an extra row in the list below.
    ASSERT_TRUE(Run(records)) << engine->GetErrorText();
    // Ann's two reminders are counted from the breeding of 10 March, not from the pregnancy check:
    // 220 days on is 16 October (type 3000007) and 280 days on is 15 December (type 3000006). The
    // note "vet" goes to the heat and the check, while the calving and breeding get the standard
    // text. Bea's reminder of 1 June is gone.
    EXPECT_EQ((Rows{{"1", "3000006", "20231201000000", "0", "Imported event"},
                    {"1", "3000001", "20240220000000", "0", "vet"},
                    {"1", "3000002", "20240310000000", "0", "Imported event"},
                    {"1", "3000004", "20240420000000", "0", "vet"},
                    {"1", "3000007", "20241016000000", "1", "Imported reminder"},
                    {"1", "3000006", "20241215000000", "1", "Imported reminder"},
                    {"2", "3000004", "20240420000000", "0", "Imported event"},
                    {"2", "3000006", "20240530000000", "0", "Imported event"}}),
              Read("SELECT AnimalID, EventTypeID, EventDate, IsFutureEvent, EventNotes FROM Event "
                   "WHERE EventTypeID <= 3000007 ORDER BY AnimalID, EventDate"));
    // The sire ID is cut to its first 15 characters: the 18 that were sent lose their final "456".
    EXPECT_EQ("HO1234567890123", Value("SELECT ArgValue FROM EventArg JOIN Event USING (EventID) "
                                       "WHERE EventTypeID = 3000002 AND EventTypeArgID = 3"));
    // Both reminders must hang on the pregnancy check as their parent. DISTINCT folds two equal
    // parents into one ID; two different ones would give a list that cannot match.
    EXPECT_EQ(
        Value("SELECT EventID FROM Event WHERE AnimalID = 1 AND EventTypeID = 3000004"),
        Value(
            "SELECT group_concat(DISTINCT ParentEventID) FROM Event WHERE AnimalID = 1 AND IsFutureEvent = 1 "
            "AND EventTypeID IN (3000006, 3000007)"));
}

TEST_F(Importing, PedigreeAndExitFollowTheFile) {
    struct Case {
        const char* what;
        std::function<void(CImportRecord&)> fill;
        Rows expected; // DamID, OtherDamID, SireID, OtherSireID of Ann
    };
    // The first and third columns hold a link to an animal of the herd, the second and fourth a
    // text. A dam that is found leaves the text empty, whereas a sire that is found fills both:
    // GUS gives 4 and "Gus".
    const std::vector<Case> cases = {
        {"dam by computer number",
         [](auto& r) { r.DamComputerNumber.Set(20); },
         {{"2", "NULL", "NULL", "NULL"}}},
        {"an unknown computer number tries nothing else",
         [](auto& r) {
             // No animal has number 77, and the barn name is not used to look for one although Bea
             // exists. It is kept as text in OtherDamID.
             r.DamComputerNumber.Set(77);
             r.DamBarnName.Set("Bea");
         },
         {{"NULL", "Bea", "NULL", "NULL"}}},
        {"dam by barn name", [](auto& r) { r.DamBarnName.Set("bea"); }, {{"2", "NULL", "NULL", "NULL"}}},
        {"sire by barn name", [](auto& r) { r.SireBarnName.Set("GUS"); }, {{"NULL", "NULL", "4", "Gus"}}},
        {"unknown sire with a NAAB code",
         [](auto& r) {
             // Neither code leads to an animal, so the two are joined into one text to keep both.
             r.SireRegistrationNumber.Set("HO9");
             r.SireNAABCode.Set("7HO1234");
         },
         {{"NULL", "NULL", "NULL", "HO9 (NAAB # 7HO1234)"}}},
    };
    for (const Case& c : cases) {
        SetUp();
        CImportRecord record = Record(c.fill);
        // Added after the case's own fields so that each record is applied to Ann, the animal the
        // query reads.
        record.ComputerNumber.Set(10);
        ASSERT_TRUE(Run({record})) << c.what;
        EXPECT_EQ(c.expected,
                  Read("SELECT DamID, OtherDamID, SireID, OtherSireID FROM Animal WHERE AnimalID = 1"))
            << c.what;
    }

    // The loop left Ann with a sire text, so the exit checks start again from a fresh herd.
    SetUp();
    ASSERT_TRUE(Run({Record([](auto& r) {
                         r.ComputerNumber.Set(10);
                         // A cull date of 1 January 1900 is taken as no date: Ann gets no exit and
                         // stays in group 58.
                         r.CullDate.Set(DateTime(1900, 1, 1));
                     }),
                     Record([](auto& r) {
                         r.ComputerNumber.Set(20);
                         r.CullDate.Set(DateTime(2024, 5, 1));
                         r.CullReason.Set(3);
                         r.CullNotes.Set("Lame");
                     }),
                     // New animals that left: placed among the animals that left, whose exit the
                     // file's then overwrites as far as it goes.
                     Record([](auto& r) {
                         r.ComputerNumber.Set(70);
                         // With only a date given, the exit made by placing the animal shows
                         // through: reason -1 and "Moved to inactive group". The next record
                         // states a reason and notes as well, and these replace both.
                         r.CullDate.Set(DateTime(2024, 5, 2));
                     }),
                     Record([](auto& r) {
                         r.ComputerNumber.Set(71);
                         r.CullDate.Set(DateTime(2024, 5, 3));
                         r.CullReason.Set(7);
                         r.CullNotes.Set("Sold");
                     })}));
    const std::string left = std::to_string(doc->GetNotInHerdGroupID());
    EXPECT_EQ((Rows{{"10", "NULL", "NULL", "NULL", "58"},
                    {"20", "20240501000000", "3", "Lame", left},
                    {"70", "20240502000000", "-1", "Moved to inactive group", left},
                    {"71", "20240503000000", "7", "Sold", left}}),
              Read("SELECT ComputerNumber, ExitDate, ExitReason, ExitNotes, GroupID FROM Animal JOIN "
                   "GroupMembership ON ObjectID = AnimalID WHERE ComputerNumber IN (10, 20, 70, 71) ORDER BY "
                   "ComputerNumber"));
}

// String and group numbers place animals in groups directly below the animal root: a new animal's
// group is made when missing, an existing animal moves only into a string group that exists, a group
// number makes its group for both, and "do not move" keeps existing animals where they are. A file
// that fails takes the groups it made with it.
TEST_F(Importing, StringAndGroupNumbersFindOrMakeTheirGroups) {
    // Names are joined with group_concat, so an animal that was added to a new group without
    // leaving its old one would show two names and fail.
    auto groupOf = [this](int animalID) {
        return Value(FormatText("SELECT group_concat(GroupName) FROM GroupMembership JOIN [Group] "
                                "ON [Group].GroupID = GroupMembership.GroupID WHERE ObjectID = %d",
                                animalID));
    };
    // The order of the records is the test. Ann's comes while "String 3" does not exist, Newbie's
    // makes it, and Bea's finds it. Swapping the first two would move Ann as well.
    ASSERT_TRUE(Run({
        Record([](auto& r) {
            r.ComputerNumber.Set(10);
            r.StringNumber.Set("3");
        }), // Ann: no "String 3" yet, stays
        Record([](auto& r) {
            r.BarnName.Set("Newbie");
            r.StringNumber.Set("3");
        }), // 6: "String 3" made
        Record([](auto& r) {
            r.ComputerNumber.Set(20);
            r.StringNumber.Set("3");
        }), // Bea: moves into it
        Record([](auto& r) {
            r.ComputerNumber.Set(40);
            r.GroupNumber.Set(5);
        }), // Gus: group "5" made
    })) << engine->GetErrorText();
    EXPECT_EQ("Milkers", groupOf(1));
    EXPECT_EQ("String 3", groupOf(6));
    EXPECT_EQ("String 3", groupOf(2));
    EXPECT_EQ("5", groupOf(4));
    // Both groups are made below group 17 and can be deleted. A string group has no group number,
    // shown as -1, while the group made from number 5 carries it both as name and as number.
    EXPECT_EQ((Rows{{"String 3", "17", "-1", "1"}, {"5", "17", "5", "1"}}),
              Read("SELECT GroupName, ParentGroupID, GroupNumber, CanDelete FROM [Group] "
                   "WHERE GroupName IN ('String 3', '5') ORDER BY GroupID"));
    // Counts in the document's own list of groups, which has to agree with the Group table after a
    // success and after a failure.
    auto listed = [this](const std::string& name) {
        return std::count_if(doc->GetGroups().begin(), doc->GetGroups().end(),
                             [&](const auto& g) { return g->GroupName == name && g->ParentGroupID == 17; });
    };
    EXPECT_EQ(1, listed("String 3"));

    engine->DoNotMoveAnimals = true;
    ASSERT_TRUE(Run({Record([](auto& r) {
        r.ComputerNumber.Set(10);
        r.GroupNumber.Set(7);
    })}));
    EXPECT_EQ("Milkers", groupOf(1));
    // Since Ann is not to be moved, the group must not be made either, or an empty group 7 would
    // be left behind.
    EXPECT_EQ("0", Value("SELECT COUNT(*) FROM [Group] WHERE GroupNumber = 7"));

    engine->DoNotMoveAnimals = false;
    // A new animal would normally bring group 9 into being. The error after it has to remove the
    // group from the file and from the list in memory.
    EXPECT_FALSE(Run({Record([](auto& r) {
                         r.BarnName.Set("Later");
                         r.GroupNumber.Set(9);
                     })},
                     "broken"));
    EXPECT_EQ("0", Value("SELECT COUNT(*) FROM [Group] WHERE GroupNumber = 9"));
    EXPECT_EQ(0, listed("9"));
}

// The lactation summary row replaces the one of the same lactation; "do not breed" marks the
// animal; production data only (on a format that allows it) skips events, exits and the mark but
// still takes the summary, and says so once.
TEST_F(Importing, SummaryRowsDoNotBreedAndProductionDataOnly) {
    auto summary = [](double milk) {
        return Record([milk](auto& r) {
            r.ComputerNumber.Set(10);
            r.LactationNumber.Set(2);
            r.LactationMilk.Set(milk);
            r.LactationFat.Set(700);
            r.DoNotBreed.Set(true);
            r.HeatDate.Set(DateTime(2024, 3, 1));
            r.CullDate.Set(DateTime(2024, 6, 1));
        });
    };
    engine->ProdDataOnly = true;
    // Run would import with format 4, so the script is set by hand to use format 1, which allows
    // production data only. No errors entry is needed, as CreateReader treats a missing one as
    // empty.
    engine->files = {{summary(20000)}};
    engine->next = 0;
    ASSERT_TRUE(engine->ImportFiles({folder.Path("file.txt")}, 1)) << engine->GetErrorText();
    EXPECT_TRUE(
        HasMessage("1 Only production data and new animals will be imported.  Events will be ignored."));
    // The summary of a lactation is stored with TestID -1, which sets it apart from the rows that
    // belong to a test.
    EXPECT_EQ((Rows{{"-1", "2", "20000.0", "700.0"}}),
              Read("SELECT TestID, Lactation, MilkQuantity, FatQuantity FROM Lactation WHERE AnimalID = 1"));
    EXPECT_EQ((Rows{{"0", "NULL"}}), Read("SELECT DoNotBreed, ExitDate FROM Animal WHERE AnimalID = 1"));
    EXPECT_EQ("0", Value("SELECT COUNT(*) FROM Event WHERE AnimalID = 1"));

    // A format that does not allow it imports everything.
    engine->ProdDataOnly = true;
    // Same lactation, other milk: one row with 21000 must remain, not a second beside the 20000.
    // Format 4 then lets the mark, the exit and the heat through as well.
    ASSERT_TRUE(Run({summary(21000)}));
    EXPECT_EQ((Rows{{"-1", "2", "21000.0"}}),
              Read("SELECT TestID, Lactation, MilkQuantity FROM Lactation WHERE AnimalID = 1"));
    EXPECT_EQ("1", Value("SELECT DoNotBreed FROM Animal WHERE AnimalID = 1"));
    EXPECT_NE("NULL", Value("SELECT ExitDate FROM Animal WHERE AnimalID = 1"));
    EXPECT_EQ("1", Value("SELECT COUNT(*) FROM Event WHERE AnimalID = 1 AND EventTypeID = 3000001"));
}

// Every statement an import runs for each record finds its rows through the animal (or an
// identifier), never by walking what grows with the herd: a day on which a whole herd calved, or
// every group membership. The plans are taken inside the file's transaction, as the records see it.
TEST_F(Importing, EveryLookUpOfARecordIsServedByAnIndexOnTheAnimal) {
    constexpr int kRecords = 24;
    std::vector<CImportRecord> records;
    for (int i = 0; i < kRecords; ++i) {
        // New animals with a calving on one day, their pedigree and group, then existing ones moved.
        records.push_back(Record([i](auto& r) {
            // Each fourth record goes to Ann, the others make animals with numbers from 100 on.
            // That gives 18 new animals and 6 updates, so the statements of both paths are run.
            r.ComputerNumber.Set(i % 4 == 3 ? 10 : 100 + i);
            r.BarnName.Set(i % 4 == 3 ? "Ann" : "N" + std::to_string(i));
            r.CalvingDate.Set(DateTime(2024, 5, 2));
            r.BreedingDate.Set(DateTime(2024, 7, 20));
            r.DryDate.Set(DateTime(2024, 3, 1));
            r.DamComputerNumber.Set(20);
            r.SireRegistrationNumber.Set("HO9");
            r.DamBarnName.Set("Bea");
            r.GroupNumber.Set(1 + i % 3);
            r.TestDate.Set(DateTime(2024, 6, 1));
            r.MilkingNumber.Set(1);
            r.MilkWeight.Set(30);
            r.LactationNumber.Set(1);
            r.LactationMilk.Set(9000);
        }));
    }
    // Statements that differ only in their values count as one shape. The example keeps the latest
    // full text, because a plan can be asked for only with a statement that runs as it stands.
    struct Shape {
        int count = 0;
        std::string example;
    };
    std::map<std::string, Shape> shapes;
    // SQLite calls this as a plain C function, so the lambda captures nothing and reaches the map
    // through the context pointer.
    auto trace = [](unsigned, void* context, void* statement, void*) -> int {
        char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        if (expanded && std::string_view(expanded).substr(0, 2) != "--") {
            // Quoted text and free-standing numbers become "?", so "AnimalID = 12" and "AnimalID =
            // 13" share one entry. The word boundaries keep digits inside a name from being
            // replaced.
            static const std::regex literal("'[^']*'|\\b[0-9]+(\\.[0-9]+)?\\b");
            Shape& shape = (*static_cast<std::map<std::string, Shape>*>(
                context))[std::regex_replace(std::string(expanded), literal, "?")];
            ++shape.count;
            shape.example = expanded;
        }
        // The expanded text is memory from SQLite and has to go back through sqlite3_free, which
        // accepts null, so the branch above needs no else.
        sqlite3_free(expanded);
        return 0;
    };
    sqlite3* handle = doc->GetDatabase()->GetHandle();
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, trace, &shapes);
    std::map<std::string, std::string> plans; // of the statements run for every record
    // The plans are taken once, near the end, when the counts are nearly complete and the file's
    // transaction is still open.
    engine->onProgress = [&](int count) {
        if (count != kRecords - 1)
            return;
        for (const auto& [shape, seen] : shapes) {
            // The limit is 12 of 24 records. A statement run once for each new animal passes it,
            // while one run a few times for the file as a whole is left out.
            if (seen.count < kRecords / 2)
                continue;
            sqlite3_stmt* explain = nullptr;
            // A failed ASSERT here returns from this callback only and does not end the import or
            // the test, though the failure is still recorded.
            ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(handle, ("EXPLAIN QUERY PLAN " + seen.example).c_str(),
                                                    -1, &explain, nullptr))
                << seen.example;
            std::string plan;
            // Column 3 of the query plan output is the readable step, such as "SEARCH Event USING
            // INDEX ... (AnimalID=?)".
            while (sqlite3_step(explain) == SQLITE_ROW)
                plan += std::string(reinterpret_cast<const char*>(sqlite3_column_text(explain, 3))) + "\n";
            sqlite3_finalize(explain);
            plans[seen.example] = plan;
        }
    };
    ASSERT_TRUE(Run(records)) << engine->GetErrorText();
    // The callback holds a pointer to shapes, a local of this test, while the connection belongs
    // to the fixture and lives longer. Tracing is therefore switched off before the map goes away.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    // With nothing collected the loop below would pass without checking anything.
    ASSERT_FALSE(plans.empty());

    // A step of a plan on a table that grows with the herd must find its rows by a key: the
    // animal, the membership's object or an identifier (the largest of one counts too).
    static const std::regex growing(
        "(SCAN|SEARCH) (Animal|Event|EventArg|GroupMembership|Lactation|Parlor)\\b");
    // Accepts a step that ends up on a key, such as "(AnimalID=?)". An index on another column,
    // for example "(EventDate=?)", is refused although it is a SEARCH, since a date shared by the
    // whole herd narrows nothing.
    static const std::regex keyed("\\((AnimalID|ObjectID|EventID|rowid)=|sqlite_autoindex_[A-Za-z]+_1$");
    for (const auto& [statement, plan] : plans) {
        // A record set opened only to add rows reads none.
        if (statement.find("WHERE 1 = 0") != std::string::npos)
            continue;
        std::istringstream lines(plan);
        for (std::string line; std::getline(lines, line);) {
            if (std::regex_search(line, growing)) {
                // Both halves are needed: a SCAN fails even when it walks an index, and a SEARCH
                // fails when its key is not one of those allowed.
                EXPECT_TRUE(line.rfind("SEARCH", 0) == 0 && std::regex_search(line, keyed))
                    << statement << "\n  " << line;
            }
        }
    }
}

// A file whose only fault is a last line cut short keeps its records; the cut is listed with the
// file and line. A fault before the end still undoes the whole file.
TEST_F(Importing, AFileEndingInALineCutShortImportsItsRecords) {
    // The format's own reader has to be used, as the cut-off line is something only real parsing
    // can meet.
    engine->realReaders = true;
    std::string report;
    for (int line = 1; line <= 13; ++line)
        report += line == 7 ? std::string(37, ' ') + "05/01/24\n" : "heading\n";
    std::string cow(250, ' ');
    // The fields sit at fixed columns, so each replace puts in as many characters as it takes out;
    // a shorter text would shift the fields after it.
    cow.replace(5, 5, "   10");
    cow.replace(10, 3, "Ann");
    cow.replace(69, 5, " 31.5");
    cow.replace(79, 3, "3.9");
    std::ofstream(folder.Path("milk.prt"), std::ios::binary) << report << cow << "\n\r";
    ASSERT_TRUE(engine->ImportFiles({folder.Path("milk.prt")}, 18)) << engine->GetErrorText();
    // 3.9% of 31.5 is 1.2285, which shows that milk and fat were read from the right columns.
    EXPECT_EQ((Rows{{"31.5", "1.2285"}}),
              Read("SELECT MilkQuantity, ROUND(FatQuantity, 4) FROM Lactation WHERE AnimalID = 1"));
    EXPECT_TRUE(HasMessage("1 milk.prt, line 15: Unrecognized file format: Empty line encountered"));
    EXPECT_TRUE(HasMessage("0 1 record(s) were imported."));
}

// Random bytes and UTF-16 text are refused under each format before any animal is made.
TEST_F(Importing, AFileThatIsNotTextIsRefusedNamingTheFormat) {
    engine->realReaders = true;
    std::string random;
    // A fixed seed makes the "random" bytes the same on each run, so a failure can be repeated.
    // The unsigned arithmetic wraps on overflow by definition, and the shift takes the upper bits,
    // which vary better in this kind of generator.
    unsigned state = 77;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        random += static_cast<char>(state >> 16);
    }
    // Little-endian UTF-16 with its byte order mark: each plain character is followed by a zero
    // byte. Adding '\0' as a single char keeps that zero, which a string literal would drop.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("Daisy 123 20240501 31.5\r\nBella 124 20240501 28.0\r\n"))
        utf16 += std::string(1, c) + '\0';
    const Rows before = Everything();
    for (const auto& [code, format] :
         std::vector<std::pair<int, std::string>>{{1, "AgSource 310 File"},
                                                  {13, "Canada DHI Daisy File"},
                                                  {15, "AIC Session Files"},
                                                  {10, "PA DHIA Test Day Update"}}) {
        for (const auto& [name, bytes] : {std::pair{"random.dat", random}, std::pair{"utf16.txt", utf16}}) {
            // Binary mode writes the bytes unchanged, so both files reach the reader exactly as
            // built.
            std::ofstream(folder.Path(name), std::ios::binary) << bytes;
            EXPECT_FALSE(engine->ImportFiles({folder.Path(name)}, code)) << format << " " << name;
            EXPECT_EQ(std::string("The file ") + name + " is not in the format \"" + format +
                          "\": it does not hold text.",
                      engine->GetErrorText());
            // Compared after each file and not once at the end, so a failure names the format that
            // let something through.
            EXPECT_EQ(before, Everything()) << format << " " << name;
        }
    }
}

// Values no cow gives are left out with the record named; the rest of the record applies, and a
// record whose test-day values are all left out writes no test day. The day's milk is limited to
// 150 kg in either unit: 310 lb is taken, 400 lb is not. An impossible event date is named as such,
// never with an entry window's prompt.
TEST_F(Importing, ImpossibleValuesAndDatesAreNamedAndLeftOut) {
    ASSERT_TRUE(Run({Record([](auto& r) {
                         r.ComputerNumber.Set(10);
                         r.TestDate.Set(DateTime(2024, 5, 1));
                         // Only the milk is dropped. The fat percentage then has no milk to be
                         // applied to, so the fat quantity stays NULL, while the cell count of 150
                         // is kept and is enough to write the test day.
                         r.MilkWeight.Set(1e38);
                         r.FatPercent.Set(3.9);
                         r.SCC.Set(150);
                         r.MonitorTag.Set("M7");
                         // Day 0 of this date type is 30 December 1899, the date the message below
                         // has to name.
                         r.CalvingDate.Set(DateTime(0.0));
                     }),
                     Record([](auto& r) {
                         r.ComputerNumber.Set(20);
                         r.TestDate.Set(DateTime(2024, 5, 1));
                         // 150 kg is about 330.7 lb, so 400 is over the limit and 310 below it.
                         // The third decimal shows that the message rounds to two, giving 400.00.
                         // With the fat refused too, Bea gets no test day.
                         r.MilkWeight.Set(400.004);
                         r.FatPercent.Set(41);
                     }),
                     Record([](auto& r) {
                         r.ComputerNumber.Set(50);
                         r.BarnName.Set("Eve");
                         r.TestDate.Set(DateTime(2024, 5, 1));
                         r.MilkWeight.Set(310);
                         r.FatPercent.Set(4);
                     })}));
    // Eve's fat is 4% of 310, which is 12.4. Bea's absence from the rows matters as much as the
    // two that are there.
    EXPECT_EQ((Rows{{"Ann", "NULL", "NULL", "150"}, {"Eve", "310.0", "12.4", "NULL"}}),
              Read("SELECT a.BarnName, l.MilkQuantity, l.FatQuantity, l.SCC FROM Lactation l JOIN Animal a "
                   "USING (AnimalID) ORDER BY a.BarnName"));
    EXPECT_EQ("M7", Value("SELECT MonitorTag FROM Animal WHERE AnimalID = 1"));
    EXPECT_TRUE(HasMessage(
        "1 file.txt, animal Ann: The milk weight 1e+38 is more than a cow can give; it was not imported."));
    EXPECT_TRUE(HasMessage(
        "1 file.txt, animal Bea: The milk weight 400.00 is more than a cow can give; it was not imported."));
    EXPECT_TRUE(HasMessage("1 file.txt, animal Bea: The fat percentage 41.00 is more than a cow can give; it "
                           "was not imported."));
    EXPECT_EQ("0", Value("SELECT COUNT(*) FROM Event WHERE AnimalID = 1"));
    EXPECT_TRUE(HasMessage(
        "1 file.txt, animal Ann: The date Dec 30, 1899 is not possible; the Calving event was not added."))
        << ::testing::PrintToString(engine->messages);
    // Checks each message and not just the expected ones, so that a prompt added beside the right
    // text is caught as well.
    for (const std::string& message : engine->messages)
        EXPECT_EQ(std::string::npos, message.find("Please enter")) << message;
}

TEST_F(Importing, AFileThatCannotBeOpenedGivesTheSystemsReason) {
    engine->realReaders = true;
    // An empty name gives the folder itself, a path that exists but cannot be read as a file.
    EXPECT_FALSE(engine->ImportFiles({folder.Path("")}, 4));
    EXPECT_EQ("Unable to open file " + folder.Path("") + ": Is a directory", engine->GetErrorText());
    EXPECT_FALSE(engine->ImportFiles({folder.Path("missing.txt")}, 4));
    EXPECT_EQ("Unable to open file " + folder.Path("missing.txt") + ": No such file or directory",
              engine->GetErrorText());
    // A named pipe is no file of another system; it is not waited on.
    ASSERT_EQ(0, ::mkfifo(folder.Path("pipe.txt").c_str(), 0600));
    EXPECT_FALSE(engine->ImportFiles({folder.Path("pipe.txt")}, 4));
    EXPECT_EQ("Unable to open file " + folder.Path("pipe.txt") + ": This is not a regular file.",
              engine->GetErrorText());
}

// An animal the file makes holds only what its record writes, so the look-ups and deletes an
// animal of the herd needs are left out for it; what it ends with is what an animal of the herd
// given the same record ends with. Here a calving that expects another calving (the import deletes
// that reminder), and a breeding given twice on one day (recorded once) whose reminders of a heat
// and a pregnancy check the record's own heat and check then settle.
TEST_F(Importing, ANewAnimalEndsWithTheEventsAnAnimalOfTheHerdWould) {
    // Each row gives an event type, the type it leads to and the number of days between. A
    // breeding on 1 March thus expects a heat on 22 March (21 days) and a check on 5 April (35
    // days), exactly the dates the breeding records below carry.
    doc->GetDatabase()->ExecuteSQL("INSERT INTO ResultingExpectedEvent VALUES (3000006, 3000006, 365, 0), "
                                   "(3000002, 3000001, 21, 0), (3000002, 3000004, 35, 0)");
    auto calving = [](int number) {
        return Record([number](auto& r) {
            r.ComputerNumber.Set(number);
            r.CalvingDate.Set(DateTime(2024, 1, 10));
        });
    };
    auto breeding = [](int number) {
        return Record([number](auto& r) {
            r.ComputerNumber.Set(number);
            r.BreedingDate.Set(DateTime(2024, 3, 1));
            r.OtherBreedingDate.Set(DateTime(2024, 3, 1));
            r.HeatDate.Set(DateTime(2024, 3, 22));
            r.ConfirmedPregnantDate.Set(DateTime(2024, 4, 5));
        });
    };
    // Each record is given to an animal of the herd (10, 20) and to one the file makes (60, 61),
    // so the two can be compared with each other.
    ASSERT_TRUE(Run({calving(10), calving(60), breeding(20), breeding(61)})) << engine->GetErrorText();
    auto of = [&](int number) {
        return Read(FormatText("SELECT EventTypeID, EventDate, IsFutureEvent FROM Event JOIN Animal USING "
                               "(AnimalID) WHERE ComputerNumber = %d AND EventTypeID < 3000008 ORDER BY "
                               "EventDate, EventTypeID, IsFutureEvent",
                               number));
    };
    // One row: the imported calving is there, and no expected calving a year later remains beside
    // it.
    EXPECT_EQ((Rows{{"3000006", "20240110000000", "0"}}), of(10));
    EXPECT_EQ(of(10), of(60));
    // A single breeding remains although two were sent for the day, and the heat and the check
    // appear as done and not also as reminders. The last two rows are 220 and 280 days after the
    // breeding.
    EXPECT_EQ((Rows{{"3000002", "20240301000000", "0"},
                    {"3000001", "20240322000000", "0"},
                    {"3000004", "20240405000000", "0"},
                    {"3000007", "20241007000000", "1"},
                    {"3000006", "20241206000000", "1"}}),
              of(20));
    EXPECT_EQ(of(20), of(61));
}

// The keys of an animal the file has just made find it for the file's later records as the herd
// file would: its RFID and barn name in any letter case, its registration number as a dam's.
TEST_F(Importing, AnAnimalTheFileMadeIsFoundByTheKeysItsRecordWrote) {
    // These records depend on their order. The first makes animal 6, the second finds it by RFID,
    // the third by name, and the fourth makes a calf that finds it as its dam. A look-up that
    // missed would make a further animal and shift the IDs.
    ASSERT_TRUE(Run({Record([](auto& r) {
                         r.BarnName.Set("ROSA");
                         r.RFID.Set("US555");
                         r.RegistrationNumber.Set("HO55");
                     }),
                     Record([](auto& r) {
                         r.RFID.Set("us555");
                         r.MonitorTag.Set("by RFID");
                     }),
                     Record([](auto& r) {
                         r.BarnName.Set("rosa");
                         r.VisibleID.Set("x");
                         r.Birthday.Set(DateTime(2021, 4, 1));
                     }),
                     Record([](auto& r) {
                         r.BarnName.Set("Calf");
                         r.DamRegistrationNumber.Set("HO55");
                     })}))
        << engine->GetErrorText();
    // The calf states no birthday and gets the made-up one, while Rosa's was replaced by the date
    // in the third record.
    const std::string madeUp = DateTime(GetToday().GetYear() - 2, 1, 1).ToDBString();
    EXPECT_EQ(
        (Rows{{"6", "rosa", "us555", "by RFID", "20210401000000", "NULL"},
              {"7", "Calf", "NULL", "NULL", madeUp, "6"}}),
        Read("SELECT AnimalID, BarnName, USAIN, MonitorTag, Birthday, DamID FROM Animal WHERE AnimalID > 5 "
             "ORDER BY AnimalID"));
}
