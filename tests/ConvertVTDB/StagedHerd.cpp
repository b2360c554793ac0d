/*
 * Writes SQLite files shaped like the old herds the conversion reads: the old tables, plus a
 * _JetColumns table with the name, position and Jet type of each column. One builder runs a fixed
 * script. The other generates its script from a list of columns and rows, then calls
 * AddMissingTables, which compares the file with the conversion's own table list and adds stubs.
 * That step queries _JetColumns in the file, so the file must already hold that table. Two small
 * helpers set up the application object and list what lies in a folder.
 */
#include "StagedHerd.h"

#include "support/DatabaseFiles.h"

#include "Conversion.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <utility>
#include <vector>

namespace vttest {

void MakeStagedOldHerd(const std::string& path) {
    // Each CREATE TABLE must agree with its _JetColumns rows: the same column names, with ordinals
    // counting from 0 in column order. A doubled quote stands for one quote, so 'O''Hara' is
    // stored as O'Hara, and char(13) || char(10) puts a line break inside Notes. Dates are text of
    // 14 digits, so '20140301070509' is 1 March 2014, 07:05:09. Animal 3 names breed 77 while
    // Breed holds 4 and 5. Notes holds two lines, blanks alone and NULL, and OperatorID holds -1,
    // 0 and NULL, so these variants reach the conversion side by side.
    MakeDatabaseFile(path, R"sql(
CREATE TABLE _JetColumns (TableName TEXT, ColumnName TEXT, Ordinal INT, JetType INT);
CREATE TABLE Breed (BreedID INT, SpeciesID INT, BreedName TEXT, IconIndex INT);
INSERT INTO Breed VALUES (4, 1, 'Holstein', 1), (5, 1, 'Jersey''s', 2);
INSERT INTO _JetColumns VALUES ('Breed', 'BreedID', 0, 4), ('Breed', 'SpeciesID', 1, 4),
    ('Breed', 'BreedName', 2, 10), ('Breed', 'IconIndex', 3, 3);
CREATE TABLE Customer (CustomerID INT, CustomerName TEXT, City TEXT);
INSERT INTO Customer VALUES (9000001, 'Anders', '');
INSERT INTO _JetColumns VALUES ('Customer', 'CustomerID', 0, 4), ('Customer', 'CustomerName', 1, 10),
    ('Customer', 'City', 2, 10);
CREATE TABLE Animal (AnimalID INT, BarnName TEXT, Birthday TEXT, BreedID INT, Sex TEXT, DoNotBreed INT,
    CustomerID INT, BillingProfileID INT, Notes TEXT);
INSERT INTO Animal VALUES (1, 'Bella', '20140301070509', 4, 'F', 0, 0, -1, 'first line' || char(13) || char(10) || 'second');
INSERT INTO Animal VALUES (2, 'O''Hara', NULL, 5, 'F', 1, 9000001, 0, '   ');
INSERT INTO Animal VALUES (3, 'Stray', NULL, 77, 'F', 0, -1, -1, NULL);
INSERT INTO _JetColumns VALUES ('Animal', 'AnimalID', 0, 4), ('Animal', 'BarnName', 1, 10),
    ('Animal', 'Birthday', 2, 8), ('Animal', 'BreedID', 3, 4), ('Animal', 'Sex', 4, 10),
    ('Animal', 'DoNotBreed', 5, 1), ('Animal', 'CustomerID', 6, 4), ('Animal', 'BillingProfileID', 7, 4),
    ('Animal', 'Notes', 8, 12);
CREATE TABLE Event (EventID INT, AnimalID INT, EventDate TEXT, IsFutureEvent INT, EventTypeID INT,
    EventCost TEXT, OperatorID INT);
INSERT INTO Event VALUES (1, 1, '20230510000000', 0, 3000002, '12.5', -1),
    (2, 1, '20230601000000', 0, 3000002, '-0.5', 0), (3, 1, '20230602000000', 0, 3000002, '1234567.8912', NULL);
INSERT INTO _JetColumns VALUES ('Event', 'EventID', 0, 4), ('Event', 'AnimalID', 1, 4),
    ('Event', 'EventDate', 2, 8), ('Event', 'IsFutureEvent', 3, 1), ('Event', 'EventTypeID', 4, 4),
    ('Event', 'EventCost', 5, 5), ('Event', 'OperatorID', 6, 4);
CREATE TABLE Growth (AnimalID INT, Date TEXT, Weight INT, BCS REAL);
INSERT INTO Growth VALUES (1, '20230301000000', 512, 3.125);
INSERT INTO _JetColumns VALUES ('Growth', 'AnimalID', 0, 4), ('Growth', 'Date', 1, 8), ('Growth', 'Weight', 2, 4),
    ('Growth', 'BCS', 3, 7);
CREATE TABLE EventType (EventTypeID INT, EventName TEXT, CanDelete INT, DeleteRemindersWithin INT,
    EventCost TEXT, AutoMoveToGroup INT, AbbreviatedEventName TEXT, CutoffEventTypeID INT);
INSERT INTO EventType VALUES (3000002, 'Breeding', 0, 30, '0', -1, 'Brdng', -1);
INSERT INTO _JetColumns VALUES ('EventType', 'EventTypeID', 0, 4), ('EventType', 'EventName', 1, 10),
    ('EventType', 'CanDelete', 2, 1), ('EventType', 'DeleteRemindersWithin', 3, 4), ('EventType', 'EventCost', 4, 5),
    ('EventType', 'AutoMoveToGroup', 5, 4), ('EventType', 'AbbreviatedEventName', 6, 10),
    ('EventType', 'CutoffEventTypeID', 7, 4);
CREATE TABLE Version (MajorVersionNumber INT, MinorVersionNumber INT, VersionDate TEXT, EditionNumber INT);
INSERT INTO Version VALUES (4, 100, '18991230000000', 0);
INSERT INTO _JetColumns VALUES ('Version', 'MajorVersionNumber', 0, 4), ('Version', 'MinorVersionNumber', 1, 4),
    ('Version', 'VersionDate', 2, 8), ('Version', 'EditionNumber', 3, 4);
)sql");
}

// Generates the script from one list, so a table's columns and its _JetColumns rows cannot drift
// apart. The columns are declared without a type, so SQLite keeps each value as written: 1 stays a
// number and '20050301000000' stays text.
void MakeEarlyOldHerd(const std::string& path) {
    // Jet types: 1 yes/no, 4 long, 7 double, 8 date-time, 10 text.
    const struct {
        // Goes into the script both as a quoted string for _JetColumns and as a bracketed table
        // name.
        const char* table;
        // Column name and Jet type. The position in the vector becomes the Ordinal, so reordering
        // the entries changes both the table and its description.
        std::vector<std::pair<const char*, int>> columns;
        // The part after VALUES, one or more bracketed rows. Each row needs as many values as
        // there are columns, in the same order, because the INSERT names no columns and SQLite
        // refuses a wrong count.
        const char* rows;
    } tables[] = {
        {"Settings", {{"SettingID", 4}, {"SpeciesID", 4}}, "(1, 1)"},
        {"Breed",
         {{"BreedID", 4}, {"SpeciesID", 4}, {"BreedName", 10}, {"IconIndex", 4}},
         "(1, 1, 'Holstein', 1), (11, 1, 'Shorthorn of old', 12)"},
        {"EventType",
         {{"EventTypeID", 4}, {"EventName", 10}, {"CanDelete", 1}, {"DeleteRemindersWithin", 4}},
         "(3000001, 'Heat', 0, 0), (3000002, 'Breeding', 0, 0), (3000006, 'Dry Off', 0, 0), "
         "(3000012, 'Culled', 1, 0), (3000020, 'Hoof Trim', 1, 0)"},
        {"EventTypeArg",
         {{"EventTypeArgID", 4},
          {"EventTypeID", 4},
          {"SeqNbr", 4},
          {"ArgPrompt", 10},
          {"ArgType", 4},
          {"ArgChoices", 10},
          {"MinVal", 4},
          {"MaxVal", 4},
          {"MinValFloat", 7},
          {"MaxValFloat", 7},
          {"Required", 1},
          {"CanDelete", 1}},
         "(3, 3000001, 0, 'Sire', 0, NULL, 0, 10, 0, 0, 0, 0), (4, 3000020, 0, 'Dosage', 2, NULL, 0, 10, 0, "
         "0, 0, 1)"},
        {"ResultingExpectedEvent",
         {{"EventTypeID", 4}, {"ResultingExpectedEventTypeID", 4}, {"ResultingExpectedEventDays", 4}},
         "(3000002, 3000006, 220)"},
        {"HerdInfo", {{"SpeciesID", 4}, {"FarmName", 10}}, "(1, 'Hill Farm')"},
        {"Test", {{"TestID", 4}, {"TestDate", 8}, {"TestNotes", 10}}, "(1, '20050301000000', NULL)"},
        {"Group",
         {{"GroupID", 4}, {"GroupTypeID", 4}, {"GroupName", 10}, {"ParentGroupID", 4}, {"CanDelete", 1}},
         "(3, 3, 'Operators', -1, 0), (5, 1, 'Culled Animals', -1, 0), (24, 4, 'Reproductive', -1, 0)"},
        {"GroupMembership", {{"ObjectID", 4}, {"GroupID", 4}}, "(1, 5), (4000010, 5)"},
        {"Animal",
         {{"AnimalID", 4}, {"BarnName", 10}, {"BreedID", 4}, {"Sex", 10}, {"DoNotBreed", 1}, {"Birthday", 8}},
         "(1, 'Daisy', 1, 'F', 0, '20010415000000')"},
        {"Event",
         {{"EventID", 4}, {"AnimalID", 4}, {"EventDate", 8}, {"IsFutureEvent", 1}, {"EventTypeID", 4}},
         "(1, 1, '20050410000000', 0, 3000002)"},
        {"Query", {{"QueryID", 4}, {"Description", 10}, {"AutoRefresh", 1}}, "(1, 'Fresh cows', 1)"},
        {"QueryField",
         {{"QueryID", 4}, {"SeqNbr", 4}, {"FieldName", 10}, {"OperatorCode", 4}, {"Value", 10}, {"Show", 1}},
         "(1, 0, 'Days Open', 0, NULL, 1), (1, 1, 'Monthly Milk Wt', 0, NULL, 1), (1, 2, 'Date Culled', 0, "
         "NULL, 1)"},
        {"Semen", {{"SemenID", 4}, {"BarnName", 10}, {"BreedID", 4}}, "(1, 'Starbuck', 1)"},
        {"Misc", {{"ID", 4}, {"LastBackupDate", 8}}, "(1, NULL)"},
        {"ReportQueryToUse", {{"ReportID", 4}, {"QueryID", 4}}, "(4000005, 1)"},
        {"ReportDataDescription", {{"ReportID", 4}, {"AnimalPropertyName", 10}}, "(4000005, 'Days Open')"},
        {"Report", {{"ReportID", 4}, {"ReportDescription", 10}}, "(4000005, 'Old report')"},
        {"Version",
         {{"MajorVersionNumber", 4}, {"MinorVersionNumber", 4}, {"VersionDate", 8}, {"EditionNumber", 4}},
         "(0, 5, '19990101000000', 0)"},
    };
    // The transaction opened here is closed by the COMMIT added after the loop, so the whole
    // script takes effect at once. _JetColumns comes first because the loop's inserts go into it.
    std::string sql =
        "BEGIN; CREATE TABLE _JetColumns (TableName TEXT, ColumnName TEXT, Ordinal INT, JetType INT);\n";
    for (const auto& t : tables) {
        std::string columns;
        // One pass builds the column list and the _JetColumns rows. For Settings the list becomes
        // "[SettingID], [SpeciesID]", and the second row is ('Settings', 'SpeciesID', 1, 4).
        for (size_t i = 0; i < t.columns.size(); ++i) {
            columns += std::string(i ? ", " : "") + "[" + t.columns[i].first + "]";
            sql += "INSERT INTO _JetColumns VALUES ('" + std::string(t.table) + "', '" + t.columns[i].first +
                   "', " + std::to_string(i) + ", " + std::to_string(t.columns[i].second) + ");\n";
        }
        // The brackets are needed because Group is an SQL keyword and could not stand bare as a
        // table name.
        sql += "CREATE TABLE [" + std::string(t.table) + "] (" + columns + ");\n";
        sql += "INSERT INTO [" + std::string(t.table) + "] VALUES " + t.rows + ";\n";
    }
    // The herd must be written and committed before AddMissingTables runs, since that looks into
    // this file to learn which tables are there already.
    MakeDatabaseFile(path, sql + "COMMIT;");
    // The tables that the version steps make come later.
    AddMissingTables(path, {"Parlor", "CustomImport", "CustomImportField", "Report2", "ReportItemDescription",
                            "BillingProfile", "PeriodicCharge", "Growth", "Customer", "Invoice", "ErrorLog",
                            "StandardChart", "StandardChartLine", "StandardChartData", "ProtocolType",
                            "ProtocolTypeEventType", "Protocol"});
}

// A table is added when it is neither in the exceptions nor described in _JetColumns. The check
// goes by _JetColumns and not by the tables themselves, so a table that exists without a row there
// would be created a second time, which SQLite refuses.
void AddMissingTables(const std::string& path, const std::vector<std::string>& except) {
    std::string sql;
    for (const std::string& table : CConversion::TableList())
        if (std::find(except.begin(), except.end(), table) == except.end() &&
            ReadValue(path, "SELECT COUNT(*) FROM _JetColumns WHERE TableName = '" + table + "'") == "0") {
            // The old reports are removed from this table by their ReportID as the old herd opens.
            const std::string column = table == "ReportQueryToUse" ? "ReportID" : "Placeholder";
            // SQLite needs at least one column in a table, hence the single INT column. The
            // _JetColumns row describes it as a long (4) and also marks the table as present, so a
            // second call on the same file does not add it again.
            sql += "CREATE TABLE [" + table + "] (" + column + " INT); INSERT INTO _JetColumns VALUES ('" +
                   table + "', '" + column + "', 0, 4);\n";
        }
    // When nothing is missing the script is just "BEGIN;COMMIT;" and leaves the herd as it was.
    MakeDatabaseFile(path, "BEGIN;" + sql + "COMMIT;");
}

void EnsureCoreApplication() {
    // Qt allows one application object per process, so a repeated call, or a call in a program
    // that has its own, does nothing.
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these
        // are static and outlast this call.
        static int argc = 1;
        // An array and not a string literal, because argv holds pointers to writable char.
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv); // lives as long as the test program
    }
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    // QDir::Files leaves subfolders out, and without QDir::Hidden hidden files would be missed. A
    // folder that does not exist gives an empty result, not an error, so a test that expects no
    // files should be sure of its path.
    for (const QString& name :
         QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

} // namespace vttest
