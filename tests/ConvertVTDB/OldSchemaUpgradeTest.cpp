// The old format's version steps on the working copy of an old herd, and the reader of old files.
#include "OldSchemaUpgrade.h"
#include "Conversion.h"
#include "MdbSource.h"
#include "StagedHerd.h"
#include "StagedSource.h"

#include "support/DatabaseFiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Keeps failures and notices in separate lists, because the tests check not just the text but
// through which of the two calls it was reported. Both lists grow over the life of the object, so
// a test that runs several upgrades sees the texts of the earlier ones too.
struct RecordingUI : CConversionUI {
    std::vector<std::string> failures, notices;
    void ShowFailure(const std::string& t) override { failures.push_back(t); }
    void ShowNotice(const std::string& t) override { notices.push_back(t); }
};

// Joins the steps with single spaces, so that a whole sequence can be compared as one string: {4,
// 0} and {4, 100} give "4.0 4.100", and no steps give "". The minor number is printed as a plain
// integer, which keeps 1.100 apart from 1.1.
std::string Names(const std::vector<OldVersion>& steps) {
    std::string out;
    for (const OldVersion& v : steps)
        out += (out.empty() ? "" : " ") + std::to_string(v.major) + "." + std::to_string(v.minor);
    return out;
}

// Binary mode prevents newline translation, so that the comparison covers the exact stored bytes.
// A file that cannot be opened reads as an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OldSchemaUpgrade, StepsChosenByTheStoredVersion) {
    // The 29 steps in the order they must run. The expected values below are cut out of this
    // string: substr(4) drops "1.0 ", and find() starts at the named step and keeps the rest.
    const std::string all =
        "1.0 1.4 1.6 1.7 1.100 1.201 1.210 1.211 1.401 2.0 2.200 2.201 2.202 2.203 2.204 3.0 "
        "3.100 3.200 3.201 3.205 3.206 3.210 3.211 3.212 4.0 4.1 4.2 4.3 4.100";
    // A step equal to the stored version is not due again: 1.0 starts at 1.4. Major and minor are
    // compared as two integers, so 1.300 lies between 1.211 and 1.401 and starts at the latter.
    // Major version 4 is special: from 4.3 and 4.50 the step 4.0 runs once more, although it is
    // lower than the stored version, while 4.1 to 4.3 are left out. At 4.100 nothing remains.
    const struct {
        OldVersion stored;
        std::string steps;
    } cases[] = {
        {{0, 5}, all},
        {{1, 0}, all.substr(4)},
        {{1, 300}, "1.401 " + all.substr(all.find("2.0"))},
        {{2, 100}, all.substr(all.find("2.200"))},
        {{3, 206}, "3.210 3.211 3.212 4.0 4.1 4.2 4.3 4.100"},
        {{4, 3}, "4.0 4.100"},
        {{4, 50}, "4.0 4.100"},
        {{4, 100}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(COldSchemaUpgrade::StepsFor(c.stored)), c.steps)
            << c.stored.major << "." << c.stored.minor;
}

// Gives each test its own folder with a freshly made early herd. A test that needs another
// starting state alters the copy with SQL first, then calls Upgrade, then looks at the file and at
// what the UI recorded.
class UpgradeRun : public ::testing::Test {
protected:
    // The herd has to be made before Upgrade runs, since sqlite3_open creates an empty database
    // without an error when the file is missing.
    void SetUp() override {
        vttest::EnsureCoreApplication();
        copy = folder.Path("copy.db");
        vttest::MakeEarlyOldHerd(copy);
    }
    // Runs after a failed ASSERT as well, and before the members are destroyed, so the connection
    // is closed before the folder object goes away. A test that closes the connection itself must
    // set db back to null, or it would be closed a second time here.
    void TearDown() override {
        if (db)
            sqlite3_close(db);
    }
    // Runs the schema steps directly on the copy, without CConversion::Run. The connection stays
    // open in db after the return, and a further call overwrites the handle, so a test that
    // upgrades twice has to close it in between.
    bool Upgrade(int language = 1) {
        sqlite3_open(copy.c_str(), &db);
        // SQLite then does not wait for the disk at each commit, which saves time over many steps.
        // This gives up durability on a power loss, which a temporary file does not need; rollback
        // still works.
        sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        CConversion run("old", "new", source, ui);
        COldSchemaUpgrade upgrade(db, run, language);
        const bool ok = upgrade.Run();
        // The messages belong to the local run object and have to be copied out before it is
        // destroyed.
        messages = run.GetMessages();
        return ok;
    }
    // Gathers what the upgrade reported, to be streamed into an assertion so that a failed run
    // shows its cause.
    std::string Problems() const {
        std::string out = messages;
        for (const auto& t : ui.failures)
            out += "\nfailure: " + t;
        for (const auto& t : ui.notices)
            out += "\nnotice: " + t;
        return out;
    }
    // Opens the file by its path instead of using db, so the tests see what the upgrade has
    // committed and not the state of a transaction still open on that connection.
    Rows Read(const std::string& sql) { return vttest::ReadRows(copy, sql); }
    std::string Value(const std::string& sql) { return vttest::ReadValue(copy, sql); }

    vttest::TempFolder folder;
    std::string copy, messages;
    // Null until Upgrade has opened the copy; TearDown relies on this.
    sqlite3* db = nullptr;
    CStagedSource source;
    RecordingUI ui;
};

// Starts below 1.0, so that all steps run one after the other, and then checks the sum of their
// effects. Later steps work on tables and columns made by earlier ones, so a wrong result here may
// come from a step well before the one that last touched the table.
TEST_F(UpgradeRun, AnEarlyHerdGoesThroughEveryStep) {
    ASSERT_TRUE(Upgrade());
    EXPECT_TRUE(ui.failures.empty() && ui.notices.empty());
    // Compares the whole text, so an additional warning or error from a step would fail the test
    // even if Run returned true.
    EXPECT_EQ(messages, "Info: Updating schema in previous database...");
    // One version row per step, each dated the engine's zero date with edition 0.
    EXPECT_EQ(
        Value("SELECT group_concat(MajorVersionNumber || '.' || MinorVersionNumber, ' ') FROM Version WHERE "
              "VersionDate = '18991230000000' AND EditionNumber = 0"),
        Names(COldSchemaUpgrade::StepsFor({0, 5})));
    // Columns with their defaults, and their Jet types for the copy into the new file.
    EXPECT_EQ(Read("SELECT PreferredDryTime, NumMilkingsPerDay, UseAnimalNumbers, VoluntaryWaitingPeriod "
                   "FROM Settings"),
              (Rows{{"60", "2", "0", "45"}}));
    // The early table already has columns at ordinals 0 and 1, so those added by the upgrade are
    // numbered from 2 without gaps, in the order of the steps that add them.
    EXPECT_EQ(Read("SELECT ColumnName, Ordinal, JetType FROM _JetColumns WHERE TableName = 'Settings' AND "
                   "Ordinal >= 2 "
                   "ORDER BY Ordinal"),
              (Rows{{"PreferredDryTime", "2", "4"},
                    {"NumMilkingsPerDay", "3", "4"},
                    {"UseAnimalNumbers", "4", "1"},
                    {"UseMetricMeasurements", "5", "1"},
                    {"VoluntaryWaitingPeriod", "6", "4"}}));
    // The catalogue is needed because the SQLite type does not determine the Jet type: the test
    // for 1.300 declares both EventCost and PropertyName as TEXT, yet records them as 5 and 10.
    EXPECT_EQ(
        Read("SELECT JetType FROM _JetColumns WHERE TableName = 'EventType' AND ColumnName = 'EventCost'"),
        (Rows{{"5"}}));
    EXPECT_EQ(Read("SELECT ColumnName, JetType FROM _JetColumns WHERE TableName = 'Growth' ORDER BY Ordinal"),
              (Rows{{"AnimalID", "4"},
                    {"Date", "8"},
                    {"Weight", "4"},
                    {"Height", "4"},
                    {"BCS", "7"},
                    {"Notes", "10"},
                    {"ToAge", "4"}}));
    // The row existed before the columns did, so this shows what old animals receive: -1 where a
    // profile or customer is referred to but none is set, and NULL where the value is simply
    // unknown.
    EXPECT_EQ(Read("SELECT BillingProfileID, CustomerID, BirthHeight, PurposeCode, USAIN FROM Animal"),
              (Rows{{"-1", "-1", "NULL", "1", "NULL"}}));
    EXPECT_EQ(Read("SELECT EventCost, ParentEventID, ProtocolID FROM Event"), (Rows{{"0", "-1", "-1"}}));
    // Breeds until the first whose key is taken.
    EXPECT_EQ(Read("SELECT BreedID, BreedName FROM Breed ORDER BY BreedID"),
              (Rows{{"1", "Holstein"}, {"10", "Dutch Belt"}, {"11", "Shorthorn of old"}}));
    // Event types: the sire argument, abbreviations, cut-offs and the embryo transfer.
    EXPECT_EQ(Read("SELECT EventTypeArgID, EventTypeID, ArgPrompt, ArgType, MaxVal, CanDelete, "
                   "AbbreviatedArgPrompt, "
                   "SeqNbr FROM EventTypeArg ORDER BY EventTypeArgID"),
              (Rows{{"3", "3000002", "Sire Registration ID", "1", "15", "1", "Sr ID", "0"},
                    {"4", "3000020", "Dosage", "2", "10", "1", "Dsg", "0"},
                    {"6", "3000018", "Sire Barn Name", "101", "20", "0", "SrBNm", "0"},
                    {"7", "3000018", "Sire Registration ID", "1", "100", "0", "Sr ID", "1"},
                    {"8", "3000018", "Donor Dam Barn Name", "102", "20", "0", "DmBNm", "2"},
                    {"9", "3000018", "Donor Dam Registration ID", "1", "100", "0", "DamID", "3"}}));
    // CutoffEventTypeID refers to another row of the same table: heat, breeding and embryo
    // transfer point to 3000006, the dry off, and -1 means no cut-off. Types for which the steps
    // have no abbreviation keep NULL, as the herd's own Hoof Trim does.
    EXPECT_EQ(
        Read("SELECT EventTypeID, EventName, CanDelete, EventCost, AutoMoveToGroup, AbbreviatedEventName, "
             "CutoffEventTypeID FROM EventType ORDER BY EventTypeID"),
        (Rows{{"3000001", "Heat", "0", "0", "-1", "Heat", "3000006"},
              {"3000002", "Breeding", "0", "0", "-1", "Brdng", "3000006"},
              {"3000006", "Dry Off", "0", "0", "-1", "Dry", "-1"},
              {"3000012", "Culled", "0", "0", "-1", "NULL", "-1"},
              {"3000018", "Embryo Transfer", "0", "0", "-1", "ET", "3000006"},
              {"3000020", "Hoof Trim", "1", "0", "-1", "NULL", "-1"}}));
    // Groups: renamed, the three new ones, the old reports' memberships gone, the embryo transfer in
    // the reproductive events' group.
    EXPECT_EQ(Read("SELECT GroupID, GroupTypeID, GroupName, ParentGroupID, CanDelete, GroupNumber FROM "
                   "[Group] ORDER BY "
                   "GroupID"),
              (Rows{{"3", "3", "Technicians", "-1", "0", "-1"},
                    {"5", "1", "Not in Herd", "-1", "0", "-1"},
                    {"24", "4", "Reproductive", "-1", "0", "-1"},
                    {"25", "7", "Billing Profiles", "-1", "0", "-1"},
                    {"26", "9", "Standard Charts", "-1", "0", "-1"},
                    {"27", "10", "Protocols", "-1", "0", "-1"}}));
    // ObjectID is not tied to one table: 3000018 is an event type, and group 24 is the one named
    // Reproductive above.
    EXPECT_EQ(Read("SELECT ObjectID, GroupID FROM GroupMembership ORDER BY ObjectID"),
              (Rows{{"1", "5"}, {"3000018", "24"}}));
    // Queries and their fields.
    EXPECT_EQ(Read("SELECT FieldName, IncludeInHotSynch, SortCode FROM QueryField ORDER BY SeqNbr"),
              (Rows{{"DIM at Last Conception", "0", "0"},
                    {"Month-to-Date Milk", "0", "0"},
                    {"Date Left Herd", "0", "0"}}));
    EXPECT_EQ(Read("SELECT AdditionalData, AdditionalDataMonths, SummaryData, DefaultEventTypeID FROM Query"),
              (Rows{{"0", "360", "0", "-1"}}));
    EXPECT_EQ(Read("SELECT AnimalPropertyName, SummaryFlags FROM ReportDataDescription"),
              (Rows{{"DIM at Last Conception", "0"}}));
    // Semen: no sire, no dam, and empty other IDs.
    EXPECT_EQ(Read("SELECT SireID, DamID, quote(OtherSireID), quote(OtherDamID), Inactive FROM Semen"),
              (Rows{{"-1", "-1", "''", "''", "0"}}));
    // Tables created, and the milking columns of the parlour table.
    EXPECT_EQ(
        Value(
            "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type = 'table' AND "
            "name "
            "IN ('Parlor', 'CustomImport', 'CustomImportField', 'Report2', 'ReportItemDescription', "
            "'BillingProfile', 'PeriodicCharge', 'Growth', 'Customer', 'Invoice', 'ErrorLog', "
            "'StandardChart', "
            "'StandardChartLine', 'StandardChartData', 'ProtocolType', 'ProtocolTypeEventType', 'Protocol') "
            "ORDER BY name)"),
        "BillingProfile CustomImport CustomImportField Customer ErrorLog Growth Invoice Parlor "
        "PeriodicCharge "
        "Protocol ProtocolType ProtocolTypeEventType Report2 ReportItemDescription StandardChart "
        "StandardChartData StandardChartLine");
    // Ordinals 0 to 8 belong to the columns that come before these five, so the filter picks out
    // just the later additions.
    EXPECT_EQ(Value("SELECT group_concat(ColumnName || ':' || JetType, ' ') FROM _JetColumns WHERE TableName "
                    "= 'Parlor' "
                    "AND Ordinal >= 9"),
              "PeakTemperature:7 TemperatureFlag:4 PeakFlowRate:4 SCCIndication:10 Conductivity:4");
}

// Setting the version to 1.300 makes the upgrade begin at 1.401. Whatever the skipped steps would
// have created must therefore be made by hand, both the table or column and its _JetColumns row,
// because the later steps build on it.
TEST_F(UpgradeRun, OtherLanguagesGetSpanishNamesAndVersion1300GetsItsPurpose) {
    // A file of 1.300 has what the steps up to there added.
    vttest::MakeDatabaseFile(copy,
                             "UPDATE Version SET MajorVersionNumber = 1, MinorVersionNumber = 300;"
                             "UPDATE [Group] SET GroupName = 'Animales eliminados' WHERE GroupID = 5;"
                             "CREATE TABLE ReportItemDescription (ReportID INT, PropertyName TEXT);"
                             "INSERT INTO _JetColumns VALUES ('ReportItemDescription', 'ReportID', 0, 4), "
                             "('ReportItemDescription', 'PropertyName', 1, 10);"
                             "CREATE TABLE Report2 (ReportID INT);"
                             "INSERT INTO _JetColumns VALUES ('Report2', 'ReportID', 0, 4);"
                             "CREATE TABLE Parlor (AnimalID INT);"
                             "INSERT INTO _JetColumns VALUES ('Parlor', 'AnimalID', 0, 4);"
                             "ALTER TABLE EventType ADD COLUMN EventCost TEXT;"
                             "ALTER TABLE EventType ADD COLUMN AutoMoveToGroup INT;"
                             "INSERT INTO _JetColumns VALUES ('EventType', 'EventCost', 4, 5), "
                             "('EventType', 'AutoMoveToGroup', 5, 4)");
    // Language 3 selects the Spanish texts; the other tests use the default of 1.
    ASSERT_TRUE(Upgrade(3)) << Problems();
    // Group 5 carried a Spanish name before the run, so this also shows that the renaming is not
    // limited to files with the English name. The other three groups are created by the steps.
    EXPECT_EQ(Read("SELECT GroupName FROM [Group] WHERE GroupID IN (5, 25, 26, 27) ORDER BY GroupID"),
              (Rows{{"No en hato"}, {"Métodos de Cobrar"}, {"Cartas Estándares"}, {"Protocolos"}}));
    // The name is translated, but the abbreviation is ET in both languages.
    EXPECT_EQ(Read("SELECT EventName, AbbreviatedEventName FROM EventType WHERE EventTypeID = 3000018"),
              (Rows{{"Trans de Embrión", "ET"}}));
    // The herd of the full upgrade gets 1 in this column. This run differs from it in starting
    // version as well as in language.
    EXPECT_EQ(Value("SELECT PurposeCode FROM Animal"), "3");
}

// The stored version is left as it was, so step 1.0 is due again and meets a column and a table
// that already exist. The steps have to add what is missing and leave the rest alone, or an
// interrupted upgrade could not be repeated.
TEST_F(UpgradeRun, ASecondRunKeepsWhatAnEarlierRunAdded) {
    // A file whose upgrade stopped after 1.0 had added its columns and values of its own since.
    vttest::MakeDatabaseFile(copy,
                             "ALTER TABLE Settings ADD COLUMN PreferredDryTime INT;"
                             "UPDATE Settings SET PreferredDryTime = 75;"
                             "INSERT INTO _JetColumns VALUES ('Settings', 'PreferredDryTime', 2, 4);"
                             "CREATE TABLE Parlor (AnimalID INT, TestID INT, Milking INT, MilkQuantity REAL);"
                             "INSERT INTO Parlor VALUES (1, 1, 1, 12.5);"
                             "INSERT INTO _JetColumns VALUES ('Parlor', 'AnimalID', 0, 4), "
                             "('Parlor', 'TestID', 1, 4), ('Parlor', 'Milking', 2, 4), "
                             "('Parlor', 'MilkQuantity', 3, 7);");
    ASSERT_TRUE(Upgrade());
    // The default for a newly added column is 60, so 75 proves that the existing value was not
    // overwritten.
    EXPECT_EQ(Value("SELECT PreferredDryTime FROM Settings"), "75");
    // A second catalogue row would describe the same column twice to the copy into the new file.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM _JetColumns WHERE ColumnName = 'PreferredDryTime'"), "1");
    // The Parlor made above has four columns. Its row survives with 12.5, and the columns added to
    // it are filled with zero in the form of their type: 0.0 for the real one and 0 for the
    // integer one.
    EXPECT_EQ(Read("SELECT MilkQuantity, PeakTemperature, TemperatureFlag FROM Parlor"),
              (Rows{{"12.5", "0.0", "0"}}));
}

// From 3.200 the next step is 3.201, which creates its tables first and changes Event afterwards.
// Removing Event together with its catalogue rows makes the step fail halfway, when there is
// already something to undo.
TEST_F(UpgradeRun, AFailingStepLeavesNothingOfItself) {
    vttest::MakeDatabaseFile(copy, "UPDATE Version SET MajorVersionNumber = 3, MinorVersionNumber = 200;"
                                   "DROP TABLE Event; DELETE FROM _JetColumns WHERE TableName = 'Event'");
    EXPECT_FALSE(Upgrade());
    EXPECT_EQ(ui.failures, std::vector<std::string>{"Unable to modify table Event"});
    // 3.201 made three tables and then failed: none is left, nor its version row.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'Protocol%'"), "0");
    // The catalogue has to be rolled back with the tables, or it would list columns of tables that
    // do not exist.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM _JetColumns WHERE TableName LIKE 'Protocol%'"), "0");
    // The version row belongs to the same unit of work as the step. If 201 were left behind, the
    // next run would start after 3.201 and never create its tables.
    EXPECT_EQ(Value("SELECT MAX(MinorVersionNumber) FROM Version"), "200");
}

// Runs three upgrades on one copy, each with a worse version table: too new, empty, then absent.
// The first is reported as a failure and the other two as notices, while Run returns false in all
// three.
TEST_F(UpgradeRun, AnUnknownOrNewerVersionIsRefused) {
    vttest::MakeDatabaseFile(copy, "UPDATE Version SET MajorVersionNumber = 5, MinorVersionNumber = 5");
    EXPECT_FALSE(Upgrade());
    EXPECT_EQ(ui.failures,
              std::vector<std::string>{"The herd database has the version 5.5, which is newer than the "
                                       "conversion program can convert."});
    // The single original row shows that the refusal came before any step had recorded its
    // version.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Version"), "1");
    // The connection is closed before the file is altered again, and the handle is cleared because
    // Upgrade will store a new one in it.
    sqlite3_close(db);
    db = nullptr;

    vttest::MakeDatabaseFile(copy, "DELETE FROM Version");
    EXPECT_FALSE(Upgrade());
    EXPECT_EQ(ui.notices, std::vector<std::string>{"Unable to verify herd database version."});
    sqlite3_close(db);
    db = nullptr;

    vttest::MakeDatabaseFile(copy, "DROP TABLE Version");
    EXPECT_FALSE(Upgrade());
    // The notice of the previous run is still in the list, hence two. This is an ASSERT because
    // the next line reads index 1.
    ASSERT_EQ(ui.notices.size(), 2u);
    // SQLite's own error text follows on a second line, so that a missing table can be told from
    // an empty one.
    EXPECT_EQ(ui.notices[1], "Unable to read version number from database:\nno such table: Version");
}

// Takes the whole path from old file to new file, where the fixture above stops at the upgraded
// copy. The count of 31 version rows below is the herd's own row, the 29 steps and one row of the
// new file.
TEST(OldHerdConversion, AnEarlyHerdIsUpgradedIntoTheNewFileAndTheOldFileIsOnlyRead) {
    vttest::EnsureCoreApplication();
    vttest::TempFolder folder;
    const std::string old = folder.Path("Early.hrd"), target = folder.Path("Early.hrdx");
    vttest::MakeEarlyOldHerd(old);
    // Read before the conversion starts, to have something to compare the old file with
    // afterwards.
    const std::string before = Bytes(old);
    CStagedSource source;
    RecordingUI ui;
    {
        // The block ends the life of the conversion before the old file is read again and the new
        // one is opened.
        CConversion run(old, target, source, ui);
        // The lists may be empty, so the first entry is taken only after a check.
        ASSERT_TRUE(run.Run()) << run.GetMessages() << (ui.failures.empty() ? "" : ui.failures[0])
                               << (ui.notices.empty() ? "" : ui.notices[0]);
        EXPECT_EQ(run.GetErrorCount() + run.GetWarningCount(), 0) << run.GetMessages();
    }
    // The upgrade changes tables and adds rows, so identical bytes mean that these changes went to
    // a working copy.
    EXPECT_EQ(Bytes(old), before);
    // The other sire and dam of semen are empty, not "-1".
    EXPECT_EQ(vttest::ReadRows(target, "SELECT SemenID, SireID, DamID, Inactive FROM Semen"),
              (Rows{{"1", "-1", "-1", "0"}}));
    // quote() makes the two cases distinguishable: an empty text prints as '' and a null as NULL.
    // The upgraded copy holds '' in these columns, and the new file is expected to hold NULL.
    EXPECT_EQ(vttest::ReadRows(target, "SELECT quote(OtherSireID), quote(OtherDamID) FROM Semen"),
              (Rows{{"NULL", "NULL"}}));
    // The old row, one per version step, then the new file's own.
    EXPECT_EQ(vttest::ReadValue(target, "SELECT COUNT(*) FROM Version"), "31");
    EXPECT_EQ(vttest::ReadRows(
                  target, "SELECT EventName, CutoffEventTypeID FROM EventType WHERE EventTypeID = 3000018"),
              (Rows{{"Embryo Transfer", "3000006"}}));
    EXPECT_EQ(vttest::ReadValue(target, "SELECT COUNT(*) FROM ReportQueryToUse"), "0");
    EXPECT_EQ(vttest::ReadRows(target, "PRAGMA foreign_key_check"), Rows{});
}

TEST(MdbSource, DecodesTheStoredFormsOfJetValues) {
    // Bytes are given in stored order, lowest first: 12 C7 2D 00 is 0x002DC712, that is 3000082.
    // Byte is unsigned, so C8 is 200, while Integer and Long are signed. Currency is expected as
    // the undivided 64-bit integer. The single nearest to 12.1 is slightly above it, about
    // 12.1000004, and must still come out as "12.1". The last row has two bytes for a four-byte
    // type and must be rejected rather than read past its end.
    const struct {
        JetType type;
        std::vector<unsigned char> bytes;
        std::string expected;
    } cases[] = {
        {JetType::Byte, {0xC8}, "200"},
        {JetType::Integer, {0xFE, 0xFF}, "-2"},
        {JetType::Long, {0x12, 0xC7, 0x2D, 0x00}, "3000082"},
        {JetType::Long, {0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
        {JetType::Currency, {0x08, 0xE8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "money -6136"},
        {JetType::Double, {0, 0, 0, 0, 0, 0, 0x09, 0x40}, "3.125"},
        {JetType::Single, {0, 0, 0x48, 0x41}, "12.5"},
        {JetType::Single, {0x9A, 0x99, 0x41, 0x41}, "12.1"},
        // 1 March 2014 07:05:09 is 41699.2952430555... days after 30 December 1899.
        {JetType::DateTime, {0x7F, 0x90, 0xA1, 0x72, 0x69, 0x5C, 0xE4, 0x40}, "20140301070509"},
        {JetType::Binary, {0x00, 0xAB}, "bytes 2"},
        {JetType::Long, {0x01, 0x02}, "unreadable"},
    };
    for (const auto& c : cases) {
        CSourceValue v;
        // A value that is refused keeps this text, so successful and refused cases share one
        // comparison.
        std::string got = "unreadable";
        if (CMdbSource::DecodeStoredValue(static_cast<int>(c.type), c.bytes.data(), c.bytes.size(), v)) {
            // Which member of the value is filled depends on the type, so each case has to read
            // the matching one.
            switch (c.type) {
            case JetType::Currency:
                got = "money " + std::to_string(v.money);
                break;
            case JetType::Single:
            case JetType::Double:
                // Goes through the converter's formatting because std::to_string would print six
                // decimals, such as 3.125000. Singles are formatted as doubles here, and a missing
                // result becomes an empty string, which matches no expected value.
                got = CConversion::FormatValue(v, static_cast<int>(JetType::Double), "BCS").value_or("");
                break;
            case JetType::DateTime:
                got = v.date.ToDBString();
                break;
            case JetType::Binary:
                // Just the length is compared; with a first byte of 0 it shows that the data is
                // not cut at a zero byte.
                got = "bytes " + std::to_string(v.bytes.size());
                break;
            // Byte, Integer and Long share the one integer member.
            default:
                got = std::to_string(v.integer);
            }
        }
        EXPECT_EQ(got, c.expected) << static_cast<int>(c.type);
    }
}

// Covers three ways to be refused, each with its own message: no file, a file without the old
// format's signature, and a file with the signature but no readable content.
TEST(MdbSource, RefusesWhatIsNotAnOldHerdFile) {
    vttest::TempFolder folder;
    const std::string sqlite = folder.Path("new.hrdx"), text = folder.Path("notes.hrd"),
                      broken = folder.Path("x.hrd");
    vttest::MakeDatabaseFile(sqlite, "CREATE TABLE Animal (AnimalID INT)");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // Open reads it.
    std::ofstream(text) << "not a database at all";
    {
        // The header of an Access file and nothing after it.
        std::ofstream out(broken, std::ios::binary);
        // The length of 4 is required: without it the string would end at the first zero byte and
        // the header would lose its start. In total 4 + 15 + 5 = 24 bytes are written.
        out << std::string("\x00\x01\x00\x00", 4) << "Standard Jet DB" << std::string(5, '\0');
    }
    CMdbSource source;
    std::string error;
    EXPECT_FALSE(source.Open(folder.Path("missing.hrd"), error));
    EXPECT_EQ(error, "The file does not exist.");
    // A real database of another kind and plain text get the same answer, as neither begins like
    // an old herd file.
    for (const std::string& path : {sqlite, text}) {
        EXPECT_FALSE(source.Open(path, error));
        EXPECT_EQ(error, "The file is not a herd database of the old format.");
    }
    // The signature matches here, so the message differs from the one above: the format is
    // recognised, but reading it fails.
    EXPECT_FALSE(source.Open(broken, error));
    EXPECT_EQ(error, "The file cannot be read as a herd database of the old format.");
    std::vector<CSourceColumn> columns;
    // No open has succeeded on this object, so asking for a table must return false instead of
    // using a file that is not there.
    EXPECT_FALSE(source.OpenTable("Animal", columns, error));
}

} // namespace
