#include "StagedHerd.h"

#include "support/DatabaseFiles.h"

#include "Conversion.h"

namespace vttest {

void MakeStagedOldHerd(const std::string& path) {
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

void AddMissingTables(const std::string& path) {
    std::string sql;
    for (const std::string& table : CConversion::TableList())
        if (ReadValue(path, "SELECT COUNT(*) FROM _JetColumns WHERE TableName = '" + table + "'") == "0")
            sql += "CREATE TABLE [" + table + "] (Placeholder INT); INSERT INTO _JetColumns VALUES ('" + table +
                   "', 'Placeholder', 0, 4);\n";
    MakeDatabaseFile(path, sql);
}

} // namespace vttest
