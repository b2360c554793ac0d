// The herd document on real herd files: opening, the schema upgrade, loading, reloading.
#include "Vantora5/document/VantoraDocTestSupport.h"

#include "billing/BillingProfile.h"
#include "billing/Customer.h"
#include "database/VTDatabase.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Semen.h"
#include "platform/core/Profile.h"
#include "reports/Report2.h"
#include "reports/StandardChart.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace vttest;

namespace {

// The template made to look like a herd file last written by version 5.002: without the tables and
// the column of the later versions.
// The views are dropped around the column's removal and made again as they were.
std::string MakeOldHerdFile(const TempFolder& folder, const std::string& name, bool keepScheduleLog = false) {
    // The template is upgraded backwards in place: the file is built first, then changed by a
    // script that is put together from the views found in it.
    const std::string path = MakeHerdFile(folder, name);
    std::string drop, create;
    // Name and statement are both collected before the script runs, because dropping a view also
    // removes its row from sqlite_master and the text could not be read afterwards. SQLite stores
    // that text without a closing semicolon, so one is added to each.
    for (const auto& row : ReadRows(path, "SELECT name, sql FROM sqlite_master WHERE type = 'view'")) {
        drop += "DROP VIEW " + row[0] + ";\n";
        create += row[1] + ";\n";
    }
    // The order in the script matters. SQLite refuses to drop a column that a view still uses, so
    // the views go first and return after the ALTER. The Version rows above 5.2 are deleted before
    // a 5.2 row is added, which leaves 5.2 as the highest version. With keepScheduleLog the file
    // claims 5.2 but still holds a table of a later version, which makes an upgrade step collide.
    MakeDatabaseFile(path,
                     (keepScheduleLog ? "" : "DROP TABLE ScheduleLog;\n") +
                         std::string("DROP TABLE ScheduleParam; DROP TABLE Schedule;\n") + drop +
                         "ALTER TABLE Animal DROP COLUMN ParlorNumber;\n" + create +
                         "DELETE FROM Version WHERE MajorVersionNumber = 5 AND MinorVersionNumber > 2;\n"
                         "INSERT INTO Version VALUES (5, 2, 20150101000000, 0);\n");
    return path;
}

// Asks SQLite's default file layer for its limit instead of fixing a number here, so the tests
// follow the library they are linked with. The limit counts bytes, not characters.
size_t MaxDatabasePathLength() {
    return static_cast<size_t>(sqlite3_vfs_find(nullptr)->mxPathname);
}

// Sorts on the two number columns and not on the joined text, where 5.10 would come before 5.7.
// The minor number is not padded: the version that the messages write as 5.007 is returned as 5.7.
std::string MaxVersion(const std::string& path) {
    return ReadValue(path, "SELECT MajorVersionNumber || '.' || MinorVersionNumber FROM Version "
                           "ORDER BY MajorVersionNumber DESC, MinorVersionNumber DESC LIMIT 1");
}

// The name is compared exactly, including case, and the type of the entry is not checked, so a
// view or index of that name would count too.
bool HasTable(const std::string& path, const std::string& table) {
    return ReadValue(path, "SELECT COUNT(*) FROM sqlite_master WHERE name = '" + table + "'") == "1";
}

// Asks for the column list, because selecting a column that is not there would be an SQL error,
// while this query simply counts 0.
bool HasParlorNumber(const std::string& path) {
    return ReadValue(path, "SELECT COUNT(*) FROM pragma_table_info('Animal') WHERE name = 'ParlorNumber'") ==
           "1";
}

// Both searches are handed the same cursor, which carries the position from one match to the next.
// It starts at -1, before index 0, so the first object is not skipped.
template <class T> int CountOf(CVantoraObjectList& objects) {
    int n = 0, cursor = -1;
    for (auto* o = objects.FindFirstOfKind<T>(cursor); o; o = objects.FindNextOfKind<T>(cursor))
        ++n;
    return n;
}

class DocumentOpenTest : public DocumentTestBase {};

} // namespace

TEST_F(DocumentOpenTest, TemplateHerdOpensWithoutQuestionAndGainsTheProgramVersion) {
    const std::string path = MakeHerdFile(folder, "Smith.hrdx");
    CVantoraDoc doc(&host);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(messages.Texts().empty());
    // The template has no 5.7 row of its own. Opening adds it, and it is one of the five rows
    // counted next.
    EXPECT_EQ(MaxVersion(path), "5.7");
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Version"), "5");
    EXPECT_EQ(doc.GetHerdFileName(), "Smith.hrdx");
    EXPECT_EQ(doc.GetHerdFilePath(), path);
    EXPECT_EQ(doc.GetTitle(), "Smith.hrdx");
    // The default of -1 tells a setting that was never written from the 0 that a failed opening
    // leaves.
    EXPECT_EQ(platform::Profile::GetInt("Settings", "StartupLastFileOK", -1), 1);
    EXPECT_EQ(host.recentFiles, std::vector<std::string>{path});

    // Opening it again finds it at the program version: nothing is written.
    doc.CloseDatabase();
    CVantoraDoc again(&host);
    ASSERT_TRUE(again.OnOpenDocument(path));
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Version"), "5");
}

TEST_F(DocumentOpenTest, OlderFileAsksForACopyAndUpgradesInOneGo) {
    struct Case {
        int answer;
        bool opens;
        bool copied;
    };
    for (const Case c : {Case{platform::IDCANCEL, false, false}, Case{platform::IDNO, true, false},
                         Case{platform::IDYES, true, true}}) {
        SCOPED_TRACE(c.answer);
        // Each answer gets its own folder and a fresh old file, since an upgrade in one round
        // would leave nothing to ask about in the next.
        TempFolder files;
        const std::string path = MakeOldHerdFile(files, "Old.hrdx");
        // Taken before the document touches the file, so it serves both as the expected content of
        // the copy and as proof that cancelling changes nothing.
        std::string before = FileBytes(path);
        messages.messages.clear();
        messages.answers = {c.answer};
        CVantoraDoc doc(&host);
        EXPECT_EQ(doc.OnOpenDocument(path), c.opens);
        ASSERT_FALSE(messages.messages.empty());
        EXPECT_EQ(messages.messages[0].text,
                  "Vantora must update your herd database from version 5.002 to 5.007.  "
                  "Would you like to backup your herd database first?");
        EXPECT_EQ(messages.messages[0].buttons, platform::MsgButtons::YesNoCancel);
        // The copy's name is the full path followed by the old version, with the minor number
        // padded to three digits: Old.hrdx at 5.2 gives Old.hrdx_5_002.
        const std::string copy = path + "_5_002";
        EXPECT_EQ(std::filesystem::exists(copy), c.copied);
        if (c.copied) {
            // Equal bytes show that the copy was taken before the first upgrade step ran.
            EXPECT_EQ(FileBytes(copy), before);
            ASSERT_EQ(messages.messages.size(), 2u);
            EXPECT_EQ(messages.messages[1].text, "Your database was backed up to " + copy);
        }
        // The database is closed before the file is examined from outside, so no open connection
        // of this document can affect what is read.
        doc.CloseDatabase();
        if (!c.opens) {
            EXPECT_EQ(FileBytes(path), before);
            continue;
        }
        // One opening takes the file from 5.2 to 5.7, so the checks below cover what was removed
        // by MakeOldHerdFile: three tables and one column.
        EXPECT_EQ(MaxVersion(path), "5.7");
        EXPECT_TRUE(HasTable(path, "Schedule"));
        EXPECT_TRUE(HasTable(path, "ScheduleParam"));
        EXPECT_TRUE(HasTable(path, "ScheduleLog"));
        EXPECT_TRUE(HasParlorNumber(path));
    }
}

TEST_F(DocumentOpenTest, ACopyThatCannotBeMadeAsksWhetherToGoOn) {
    for (const int answer : {platform::IDNO, platform::IDYES}) {
        SCOPED_TRACE(answer);
        TempFolder files;
        const std::string path = MakeOldHerdFile(files, "Old.hrdx");
        const std::string copy = path + "_5_002";
        std::filesystem::create_directory(copy); // nothing can be copied there
        const std::string before = FileBytes(path);
        messages.messages.clear();
        // The answers are used in order: yes to making a copy, then the varying answer to whether
        // the update should go on without one.
        messages.answers = {platform::IDYES, answer};
        CVantoraDoc doc(&host);
        EXPECT_EQ(doc.OnOpenDocument(path), answer == platform::IDYES);
        ASSERT_EQ(messages.messages.size(), 2u);
        EXPECT_EQ(messages.messages[1].text, "Vantora is unable to copy " + path + " to " + copy +
                                                 ".  Do you want to continue with the update anyway?");
        if (answer == platform::IDNO) {
            // Declining after the failed copy ends like cancelling the first question: no database
            // stays attached and the file keeps its bytes.
            EXPECT_EQ(doc.GetDatabase(), nullptr);
            EXPECT_EQ(FileBytes(path), before);
        } else {
            EXPECT_EQ(MaxVersion(path), "5.7");
        }
    }
}

TEST_F(DocumentOpenTest, FailingUpgradeStepLeavesTheFileByteForByte) {
    // ScheduleLog is there already: the third statement of the 5.004 steps fails after two ran.
    const std::string path = MakeOldHerdFile(folder, "Half.hrdx", true);
    const std::string before = FileBytes(path);
    // Declining the copy keeps its own message out of the way, so the second message must be the
    // one about the failed upgrade.
    messages.answers = {platform::IDNO};
    {
        // The inner block destroys the document before the file is compared, so whatever it held
        // on the file is gone by then.
        CVantoraDoc doc(&host);
        EXPECT_FALSE(doc.OnOpenDocument(path));
        EXPECT_EQ(doc.GetDatabase(), nullptr);
    }
    ASSERT_EQ(messages.messages.size(), 2u);
    // A search limited to position 0 is a test for the beginning of the text. The rest is the
    // database's own error text and is left open.
    EXPECT_EQ(messages.messages[1].text.rfind("Unable to update herd database schema:\n", 0), 0u);
    // Two statements had already succeeded when the third failed, so equal bytes mean that their
    // changes were undone as well.
    EXPECT_EQ(FileBytes(path), before);
    // A failed opening records 0, where a successful one records 1.
    EXPECT_EQ(platform::Profile::GetInt("Settings", "StartupLastFileOK", -1), 0);
}

TEST_F(DocumentOpenTest, NewerFileWarnsAndOpensUnchanged) {
    // Version 5.10 is newer than 5.7 only when the minor numbers are compared as numbers; compared
    // as text it would look older and start an upgrade.
    const std::string path = MakeHerdFile(folder, "New.hrdx", "INSERT INTO Version VALUES (5, 10, NULL, 0);");
    CVantoraDoc doc(&host);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"WARNING: This herd database requires a later version of "
                                       "Vantora.  If you experience any problems, call Tarnwell "
                                       "Software for an update."});
    // A newer file must not receive a row for this program's version, which opening an older or
    // template file adds.
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Version WHERE MinorVersionNumber = 7"), "0");
}

TEST_F(DocumentOpenTest, FilesThatAreNoHerdAreRefusedWithTheirMessage) {
    const std::string text = folder.Path("notes.txt");
    std::ofstream(text) << "milk weights\n";
    // The content is a valid herd database and just the extension differs, so this case shows that
    // a .hrd file is not accepted for being SQLite inside. A name without any extension is
    // accepted, as a loading test below shows.
    const std::string sqliteHrd = MakeHerdFile(folder, "Copy.hrd");
    const std::string emptyVersion = MakeHerdFile(folder, "NoVersion.hrdx", "DELETE FROM Version;");
    const std::string missing = folder.Path("Gone.hrdx");
    // A named pipe would block the first read for good: it is refused before anything reads it.
    const std::string pipe = folder.Path("pipe.hrdx");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A path longer than the database library accepts, in folders the file system allows.
    std::filesystem::path deep(folder.Path(""));
    // Each round adds a folder name of 100 bytes plus a separator where needed, short enough for
    // usual limits on a single name. The loop stops once the folder path alone is over the limit,
    // so any file name below it is too. With a limit of 512 and a start of 30 bytes without a
    // closing separator, the lengths run 131, 232, 333, 434, 535.
    while (deep.string().size() <= MaxDatabasePathLength())
        deep /= std::string(100, 'd');
    std::filesystem::create_directories(deep);
    const std::string longPath = (deep / "Long.hrdx").string();
    // The file at the long path is a proper herd, so its length is the sole reason left for
    // refusing it.
    std::filesystem::copy_file(MakeHerdFile(folder, "Short.hrdx"), longPath);
    struct Case {
        std::string path;
        std::string message;
    };
    for (const Case& c :
         {Case{text, "Vantora does not recognize the format of file " + text + "."},
          Case{sqliteHrd, "Vantora does not recognize the format of file " + sqliteHrd + "."},
          Case{emptyVersion, "Unable to verify herd database version."},
          Case{missing, "Vantora cannot open the file " + missing + ": No such file or directory"},
          Case{pipe, "Vantora cannot open the file " + pipe + ": This is not a regular file."},
          Case{longPath, "The path of the herd file " + longPath +
                             " is too long for the database library (at most " +
                             std::to_string(MaxDatabasePathLength()) + " bytes)."}}) {
        SCOPED_TRACE(c.path);
        messages.messages.clear();
        CVantoraDoc doc(&host);
        EXPECT_FALSE(doc.OnOpenDocument(c.path));
        // Comparing the whole list also proves that a refusal shows exactly one message, with no
        // second one from a later stage.
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(doc.GetDatabase(), nullptr);
    }
}

TEST_F(DocumentOpenTest, OldAccessFileIsOfferedForConversionAndTheMissingConverterSaysSo) {
    const std::string old = folder.Path("Jones.hrd");
    std::string bytes(200, 'x');
    // The marker starts at byte 4 and fills 16 bytes: 15 characters and a closing zero. The
    // explicit length is needed because a string built from the literal alone would stop at that
    // zero. Sixteen bytes replace sixteen, so the size stays 200.
    bytes.replace(4, 16, std::string("Standard Jet DB\0", 16));
    std::ofstream(old, std::ios::binary) << bytes;
    const std::string question = "The herd database file " + old +
                                 " needs to be converted to a new format.  Would you like to convert it now?";
    {
        messages.answers = {platform::IDNO};
        CVantoraDoc doc(&host);
        EXPECT_FALSE(doc.OnOpenDocument(old));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{question});
        // Without consent the host is not even asked to convert.
        EXPECT_TRUE(host.conversions.empty());
    }
    {
        messages.messages.clear();
        messages.answers = {platform::IDYES};
        // This host replaces the scripted one for a single case: it accepts the request but has no
        // converter to run, so the user sees the question and then the reason, and no target file
        // is left behind.
        CStandaloneDocHost standalone;
        CVantoraDoc doc(&standalone);
        EXPECT_FALSE(doc.OnOpenDocument(old));
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{
                                        question, "The program that converts herd files of the old format is "
                                                  "not installed."}));
        EXPECT_FALSE(std::filesystem::exists(folder.Path("Jones.hrdx")));
    }
    {
        // A converted file opens without the copy question, even when it needs an upgrade.
        messages.messages.clear();
        messages.answers = {platform::IDYES};
        host.convertFrom = MakeOldHerdFile(folder, "converted.src");
        CVantoraDoc doc(&host);
        EXPECT_TRUE(doc.OnOpenDocument(old));
        // The target lies beside the source and differs in extension: Jones.hrd becomes
        // Jones.hrdx. From here on the document works with the new path, not the one it was given.
        EXPECT_EQ(host.conversions, std::vector<std::string>{old + " -> " + folder.Path("Jones.hrdx")});
        // The converted file is still at 5.2 and ends at 5.7, yet no version question appears
        // between these two messages.
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{
                                        question, "Vantora has successfully converted your herd database!"}));
        EXPECT_EQ(doc.GetHerdFilePath(), folder.Path("Jones.hrdx"));
        EXPECT_EQ(MaxVersion(folder.Path("Jones.hrdx")), "5.7");
    }
}

TEST_F(DocumentOpenTest, TwoCopiesOpeningOneOldHerdTogetherUpgradeItOnce) {
    // The second copy has read the old version and waits at the copy question while the first copy
    // opens and upgrades the same file.
    const std::string path = MakeOldHerdFile(folder, "Shared.hrdx");
    host.multiUser = true;
    ScriptedDocHost firstHost;
    firstHost.multiUser = true;
    CVantoraDoc first(&firstHost);
    bool firstOpened = false;
    std::vector<std::string> texts;
    // The sink stages the overlap on one thread. The second copy's question arrives first and
    // makes the list one entry long, so the first copy is opened from inside the handler. Its own
    // question makes the list two long and is merely answered. The text must be stored before the
    // size is tested, or the nested opening would start again without end.
    platform::MessageSink previous = platform::SetMessageSink([&](const platform::MessageRequest& r) {
        texts.push_back(r.text);
        if (texts.size() == 1)
            firstOpened = first.OnOpenDocument(path);
        return static_cast<int>(platform::IDNO);
    });
    CVantoraDoc second(&host);
    const bool secondOpened = second.OnOpenDocument(path);
    // The handler refers to local variables of this test, so the previous sink is put back before
    // they go out of scope.
    platform::SetMessageSink(std::move(previous));
    EXPECT_TRUE(firstOpened);
    EXPECT_TRUE(secondOpened);
    const std::string question = "Vantora must update your herd database from version 5.002 to 5.007.  "
                                 "Would you like to backup your herd database first?";
    // Both copies had read 5.2 before either upgraded, so both asked.
    EXPECT_EQ(texts, (std::vector<std::string>{question, question}));
    // The second copy goes on after its answer although the file is already at 5.7. A single row
    // shows that it did not apply the upgrade again from the version it had read earlier.
    EXPECT_EQ(
        ReadValue(path,
                  "SELECT COUNT(*) FROM Version WHERE MajorVersionNumber = 5 AND MinorVersionNumber = 7"),
        "1");
    EXPECT_TRUE(HasTable(path, "Schedule"));
    EXPECT_TRUE(HasParlorNumber(path));
}

TEST_F(DocumentOpenTest, MultiUserWriteWaitsForAnotherUsersWrite) {
    const std::string path = MakeHerdFile(folder, "Shared.hrdx");
    host.multiUser = true;
    CVantoraDoc doc(&host);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // Another user's copy is in the middle of its own write and finishes it a moment later.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first change, so the lock is
    // certainly held when AddBreed starts.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO Operator VALUES (2000009, 'Other', '');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The commit has to come from a second thread, because the main thread is waiting inside
    // AddBreed at that time.
    std::thread finisher([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    const int breedID = doc.AddBreed("Fleckvieh", 0);
    // The thread still uses the connection for its commit, so it must have ended before the
    // connection is closed.
    finisher.join();
    sqlite3_close(other);
    // The streamed part is evaluated on failure alone, when the list has at least one text;
    // front() on an empty list would be undefined.
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
    EXPECT_GT(breedID, 0);
    // Both rows must be there: waiting may neither lose this copy's breed nor disturb the other
    // user's insert.
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Breed WHERE BreedName = 'Fleckvieh'"), "1");
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Operator WHERE OperatorName = 'Other'"), "1");
}

// --- Loading ----------------------------------------------------------------------------------

namespace {

// Animals, operators and charts are listed out of ID order on purpose, so a correct order after
// loading cannot come from the order of insertion. Each kind has its own ID range, such as 1 to 3
// for animals and 5000001 for semen, which keeps IDs unique in the one list that holds them all.
// The periodic charge belongs to profile 8000001.
const char* const kHerdObjects =
    "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (3, 'Daisy', 4, 'F', 0), "
    "(1, 'Bella', 4, 'F', 0), (2, 'Max', 5, 'M', 0);\n"
    "INSERT INTO Semen (SemenID, RegisteredName, BreedID, StrawsAvailable, CostPerStraw, Inactive) "
    "VALUES (5000001, 'Top Sire', 4, 10, 12.5, 0);\n"
    "INSERT INTO Operator VALUES (2000002, 'Zoe', ''), (2000001, 'Adam', 'vet');\n"
    "INSERT INTO Report2 (ReportID, ReportDescription) VALUES (6000001, 'Fresh cows');\n"
    "INSERT INTO StandardChart (ChartID, ChartName, QueryID) VALUES (7000002, 'Growth', -1), (7000001, "
    "'Milk', -1);\n"
    "INSERT INTO BillingProfile VALUES (0, 'cost', '0', 1), (8000001, 'Heifers', '0.25', 0);\n"
    "INSERT INTO PeriodicCharge VALUES (8000001, 0, 'Board', 0, '1.5', 0, 690);\n"
    "INSERT INTO Customer (CustomerID, CustomerName) VALUES (9000001, 'Green Acres');\n";

class DocumentLoadTest : public DocumentTestBase {};

} // namespace

TEST_F(DocumentLoadTest, LoadBuildsEveryKindOfObjectAndFindsTheSpecialGroups) {
    const std::string path = MakeHerdFile(folder, "herd.hrdx", kHerdObjects);
    CVantoraDoc doc(&host);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(messages.Texts().empty());
    CVantoraObjectList& objects = doc.GetObjectList();
    EXPECT_EQ(CountOf<CAnimal>(objects), 3);
    // Event types named (reserved) stay in the table but do not become objects, so the expected
    // number leaves them out.
    EXPECT_EQ(CountOf<CEventType>(objects),
              std::stoi(ReadValue(path, "SELECT COUNT(*) FROM EventType WHERE EventName <> '(reserved)'")));
    EXPECT_EQ(CountOf<CSemen>(objects), 1);
    EXPECT_EQ(CountOf<CReport2>(objects), 1);
    EXPECT_EQ(CountOf<CStandardChart>(objects), 2);
    EXPECT_EQ(CountOf<CBillingProfile>(objects), 1); // the cost profile is kept apart
    EXPECT_EQ(CountOf<CCustomer>(objects), 1);
    // Strictly rising IDs across all kinds prove both the sorting and that no object is in the
    // list twice.
    for (int i = 1; i < objects.GetCount(); ++i)
        EXPECT_LT(objects.GetAt(i - 1)->GetID(), objects.GetAt(i)->GetID());
    EXPECT_EQ(objects.FindByID<CReport2>(6000001)->GetPropertyValue("Report Name", {}), "Fresh cows");
    EXPECT_EQ(objects.FindByID<CStandardChart>(7000001)->GetPropertyValue("Chart Name", {}), "Milk");
    auto* profile = objects.FindByID<CBillingProfile>(8000001);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->Name, "Heifers");
    ASSERT_EQ(profile->Charges.size(), 1u);
    EXPECT_EQ(profile->Charges[0]->Description, "Board");
    EXPECT_EQ(objects.FindByID<CCustomer>(9000001)->GetPropertyValue("Name", {}), "Green Acres");

    EXPECT_EQ(doc.GetAnimalsGroupID(), 17);
    EXPECT_EQ(doc.GetNotInHerdGroupID(), 49);
    EXPECT_EQ(doc.GetImportedGroupID(), 50);
    ASSERT_EQ(doc.GetOperators().size(), 2u);
    EXPECT_EQ(doc.GetOperators()[0]->OperatorName, "Adam");
    EXPECT_EQ(doc.GetOperatorName(2000002), "Zoe");
    EXPECT_EQ(doc.GetBreeds().size(), 9u); // the cattle breeds, by name
    EXPECT_EQ(doc.GetBreeds()[0]->BreedName, "Ayrshire");
    EXPECT_EQ(doc.GetHerdSettings().MilkPrice, std::stod(ReadValue(path, "SELECT MilkPrice FROM Settings "
                                                                         "WHERE SpeciesID = 1")));
    // Profile 0 was inserted with the name cost. Loading changes it to *** in memory and, as the
    // next check shows, in the file too.
    EXPECT_EQ(doc.GetDefaultBillingProfile()->Name, "***");
    EXPECT_EQ(ReadValue(path, "SELECT ProfileName FROM BillingProfile WHERE BillingProfileID = 0"), "***");
}

TEST_F(DocumentLoadTest, SpecialGroupsAreFoundInEveryTemplateLanguage) {
    for (int templateId : {388, 389, 390, 391, 396}) {
        SCOPED_TRACE(templateId);
        TempFolder files;
        const std::string path = MakeHerdFile(files, "herd.hrdx", {}, templateId);
        CVantoraDoc doc(&host);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(doc.GetAnimalsGroupID(), 17);
        EXPECT_EQ(doc.GetNotInHerdGroupID(), 49);
        EXPECT_EQ(doc.GetImportedGroupID(), 50);
        // The conditional operator binds more loosely than ||, so the whole comparison is its
        // condition: 389 and 391 give species 2, the other three give 1.
        EXPECT_EQ(doc.GetSpeciesID(), templateId == 389 || templateId == 391 ? 2 : 1);
    }
}

TEST_F(DocumentLoadTest, MissingGroupsAndSettingsOnlyWarn) {
    // Group 50 loses its name with no replacement, so it is reported missing. Group 49 loses its
    // name too, but row 200 carries it.
    const std::string path =
        MakeHerdFile(folder, "herd.hrdx",
                     "UPDATE [Group] SET GroupName = 'Bought' WHERE GroupID = 50;\n"
                     // A user's group of that name is not the built-in one.
                     "UPDATE [Group] SET GroupName = 'Gone' WHERE GroupID = 49;\n"
                     "INSERT INTO [Group] VALUES (200, 1, 'not in herd', 17, 1, NULL, -1);\n"
                     "DELETE FROM Settings WHERE SpeciesID = 1;");
    CVantoraDoc doc(&host);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // The lookup goes by name and not by a fixed ID: group 200 now has the name and is taken,
    // which is why the warning lists Imported alone.
    EXPECT_EQ(doc.GetNotInHerdGroupID(), 200);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{
                  "Warning: One or more of the pre-defined animal groups is missing.  Make sure "
                  "there are animal groups by these names:\r\nImported\r\n",
                  "Warning: No settings found in DB."}));
    // With no row for the species there is nothing to overwrite the values the document already
    // holds, so these two remain.
    EXPECT_EQ(doc.GetHerdSettings().MaxAgeOfYoungMale, 6);
    EXPECT_EQ(doc.GetHerdSettings().GestationDuration, 280);
}

TEST_F(DocumentLoadTest, AFailingTableEndsTheLoadWithItsContext) {
    const std::string path =
        MakeHerdFile(folder, "herd", "DROP TABLE Operator;"); // no extension: still opened
    CVantoraDoc doc(&host);
    EXPECT_FALSE(doc.OnOpenDocument(path));
    // The message joins a line about what was being read with the database's own error text.
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Error reading technician info:\nno such table: Operator"});
    // What was read before the failure stays.
    EXPECT_GT(CountOf<CEventType>(doc.GetObjectList()), 0);
}

TEST_F(DocumentLoadTest, ASettingLeftEmptyKeepsItsValue) {
    // The update has no WHERE, so it changes the rows of both species and the test does not depend
    // on which one the herd uses.
    const std::string path = MakeHerdFile(
        folder, "herd.hrdx", "UPDATE Settings SET PreferredDryTime = NULL, GestationDuration = 279;");
    CVantoraDoc doc(&host);
    // Set before opening, so 55 can survive only if opening does not reset the settings and an
    // empty column is skipped. GestationDuration, which has a value in the same row, is replaced
    // by 279.
    doc.Settings().PreferredDryTime = 55;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetHerdSettings().PreferredDryTime, 55);
    EXPECT_EQ(doc.GetHerdSettings().GestationDuration, 279);
}

TEST_F(DocumentLoadTest, MultiUserReloadSeesAnotherCopysChanges) {
    const std::string path = MakeHerdFile(folder, "shared.hrdx", kHerdObjects);
    host.multiUser = true;
    CVantoraDoc doc(&host);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // Between two uses this copy holds nothing on the file.
    EXPECT_EQ(doc.GetDatabase()->GetHandle(), nullptr);
    EXPECT_EQ(CountOf<CAnimal>(doc.GetObjectList()), 3);

    MakeDatabaseFile(path, "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) "
                           "VALUES (4, 'Rosie', 4, 'F', 0);\n"
                           "INSERT INTO Operator VALUES (2000003, 'Bea', '');");
    ASSERT_TRUE(doc.LoadObjects());
    // Four and not seven: loading again replaces the earlier objects instead of adding to them.
    // The operators and groups below must not double either.
    EXPECT_EQ(CountOf<CAnimal>(doc.GetObjectList()), 4);
    EXPECT_EQ(doc.GetOperators().size(), 3u);
    EXPECT_EQ(doc.GetGroups().size(), std::stoul(ReadValue(path, "SELECT COUNT(*) FROM [Group]")));
    EXPECT_EQ(doc.GetNotInHerdGroupID(), 49);
    EXPECT_EQ(doc.GetDatabase()->GetHandle(), nullptr);
}

TEST_F(DocumentLoadTest, SettingsAreSavedToTheSpeciesRow) {
    const std::string path = MakeHerdFile(folder, "herd.hrdx");
    CVantoraDoc doc(&host);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // Changes made through Settings() stay in memory until SaveSettings writes them.
    doc.Settings().GestationDuration = 283;
    doc.Settings().UseMetricMeasurements = true;
    ASSERT_TRUE(doc.SaveSettings());
    // The boolean is stored as a number, so true reads back as 1.
    EXPECT_EQ(ReadValue(path, "SELECT GestationDuration || ',' || UseMetricMeasurements FROM Settings "
                              "WHERE SpeciesID = 1"),
              "283,1");
    // The row of the other species must keep its 150; a save without a species condition would
    // have turned it into 283.
    EXPECT_EQ(ReadValue(path, "SELECT GestationDuration FROM Settings WHERE SpeciesID = 2"), "150");
}
