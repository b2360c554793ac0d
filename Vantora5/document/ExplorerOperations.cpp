/*
 * Creates, copies, deletes, renames and moves the objects of a herd, keeping the database and the
 * objects in memory in step. The usual path is to write the rows under a CVTTransactionGuard,
 * commit, and then add, change or remove the objects in the document, so that a database failure
 * leaves the document's list as it was. Two constant tables, looked up by category, supply the SQL
 * names and the delete statements; switches handle what differs beyond that. Operations that catch
 * a database exception report it and return -1, false, a result code or the failed flag.
 */
#include "document/ExplorerOperations.h"

#include "billing/BillingProfile.h"
#include "billing/Customer.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/Report2RS.h"
#include "database/VTDatabase.h"
#include "database/VTRecordSet.h"
#include "database/VTTransactionGuard.h"
#include "document/VantoraDoc.h"
#include "events/ProtocolType.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/GroupInfo.h"
#include "model/NewAnimalRecord.h"
#include "model/Semen.h"
#include "platform/core/Text.h"
#include "reports/Query.h"
#include "reports/Report2.h"
#include "reports/StandardChart.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace explorer {

namespace {

// What the generic code needs to know about one category. The table and column names are put into
// SQL as identifiers, which cannot be bound like values, so they come from the constants below and
// not from input. A null nameColumn marks a category that the generic rename and name check leave
// alone; its two messages are null as well.
struct CategoryTable {
    int category;
    const char* table;
    const char* idColumn;
    // The identifier given out while the table is empty. Group memberships are deleted by object
    // identifier alone, without a category, so the ranges growing from these numbers must not
    // meet.
    int firstID;
    const char* nameColumn;
    // Handed out by NameLimit. Protocols have 0, the same answer as a category without an entry.
    size_t limit;
    const char* notFound;
    const char* renameFailure;
};

// Renaming and numbering per category; billing profiles and customers go through their objects.
const CategoryTable kTables[] = {
    {kGroupAnimals, "Animal", "AnimalID", kFirstAnimalID, "BarnName", 20, "Cannot find animal!",
     "Unable to rename animal"},
    {kGroupCheckLists, "Query", "QueryID", kFirstQueryID, "Description", 100, "Cannot find list!",
     "Unable to rename list"},
    {kGroupTechnicians, "Operator", "OperatorID", kFirstOperatorID, "OperatorName", 50,
     "Cannot find technician!", "Unable to rename technician"},
    {kGroupEventTypes, "EventType", "EventTypeID", kFirstEventTypeID, "EventName", 20,
     "Cannot find event type!", "Unable to rename event type"},
    {kGroupReports, "Report2", "ReportID", kFirstReportID, "ReportDescription", 100, "Cannot find report!",
     "Unable to rename report"},
    {kGroupSemen, "Semen", "SemenID", kFirstSemenID, "BarnName", 20, "Cannot find semen inventory!",
     "Unable to rename semen inventory"},
    {kGroupBillingProfiles, "BillingProfile", "BillingProfileID", kFirstBillingProfileID, nullptr, 25,
     nullptr, nullptr},
    {kGroupCustomers, "Customer", "CustomerID", kFirstCustomerID, nullptr, 25, nullptr, nullptr},
    {kGroupCharts, "StandardChart", "ChartID", kFirstChartID, "ChartName", 100, "Cannot find chart!",
     "Unable to rename chart"},
    {kGroupProtocols, "ProtocolType", "ProtocolTypeID", kFirstProtocolTypeID, nullptr, 0, nullptr, nullptr},
};

// Returns a pointer into the constant table, valid for the whole run, or null for a category
// without an entry; callers test for null before using it.
const CategoryTable* TableOf(int category) {
    for (const auto& t : kTables)
        if (t.category == category)
            return &t;
    return nullptr;
}

// The query must name its count column N, because the value is fetched by that name. A result
// without rows counts as 0, and database errors go on to the caller.
int CountRows(CVTDatabase& db, const std::string& sql) {
    CVTRecordSet rs(&db);
    rs.Open(sql);
    return rs.IsEOF() ? 0 : rs.GetLongValue("N");
}

// The query must name its column ID. No rows give an empty vector, and the order is the one the
// query delivers.
std::vector<int> ReadIDs(CVTDatabase& db, const std::string& sql) {
    std::vector<int> ids;
    CVTRecordSet rs(&db);
    for (rs.Open(sql); !rs.IsEOF(); rs.MoveNext())
        ids.push_back(rs.GetLongValue("ID"));
    return ids;
}

// The object is added to the document and filed in the group after the rows are committed.
template <class T> T* Adopt(CVantoraDoc& herd, std::unique_ptr<T> object) {
    // The pointer is taken first because the move empties `object`. From then on the document's
    // list owns the object and the returned pointer is merely borrowed.
    T* raw = object.get();
    herd.GetObjectList().AddObject(std::move(object));
    return raw;
}

// Writes a new object's rows and its membership in one transaction; -1 after a reported failure.
int WriteNew(CVantoraDoc& herd, int groupID, const char* failure,
             const std::function<int(CVTDatabase&)>& write) {
    CVTDatabase& db = *herd.GetDatabase();
    try {
        // When something in this block throws, the guard is destroyed before the handler runs, so
        // the rows are already rolled back when the failure is reported.
        CVTTransactionGuard guard(db);
        // The callback picks the identifier and inserts the row inside the same transaction, so a
        // failed membership takes the new row back with it.
        const int id = write(db);
        // A groupID of -1 means that the object is filed in no group.
        if (groupID != -1)
            herd.AddObjectToGroup(id, groupID);
        guard.Commit();
        return id;
    } catch (CVTDBException& e) {
        ReportDBException(failure, e);
        return -1;
    }
}

// The format must contain exactly one "%d", as the delete statements do.
void Execute(CVTDatabase& db, const char* format, int id) {
    db.ExecuteSQL(FormatText(format, id));
}

} // namespace

int FirstObjectID(int category) {
    const CategoryTable* table = TableOf(category);
    return table ? table->firstID : -1;
}

// One above the highest stored identifier: with 1207 as the highest, the answer is 1208. Gaps
// lower down are not filled, but the number of a deleted last object is given out again. Nothing
// is reserved, so two calls without an insert between them return the same number; callers
// therefore ask and insert within one transaction.
int NextObjectID(CVTDatabase& database, int category) {
    const CategoryTable* table = TableOf(category);
    if (!table)
        return -1;
    CVTRecordSet rs(&database);
    rs.Open(std::string("SELECT ") + table->idColumn + " AS ID FROM [" + table->table + "] ORDER BY " +
            table->idColumn + " DESC LIMIT 1");
    // An empty table has no highest row, so numbering starts at the category's first identifier.
    return rs.IsEOF() || rs.IsColumnNull("ID") ? table->firstID : rs.GetLongValue("ID") + 1;
}

// --- New objects ---

int NewAnimal(CVantoraDoc& herd, int groupID, const CNewAnimalRecord& record) {
    const int id = WriteNew(herd, groupID, "Error creating new animal record",
                            [&](CVTDatabase& db) { return record.Write(db); });
    // The object is added only if the list has none with this identifier, so one animal does not
    // get two objects.
    if (id != -1 && !herd.GetObjectList().FindByID(id))
        Adopt(herd, std::make_unique<CAnimal>(id, &herd));
    return id;
}

// Writes the list's own row and two field rows, then files a query object under the same
// identifier. All three inserts share WriteNew's transaction, so a list without its conditions
// cannot remain after a failure.
int NewCheckList(CVantoraDoc& herd, int groupID) {
    // Translated once and used for both the row and the object, so the two agree.
    const std::string name = Translate("New Check List");
    const int id = WriteNew(herd, groupID, "Error creating new list record", [&](CVTDatabase& db) {
        const int queryID = NextObjectID(db, kGroupCheckLists);
        db.ExecuteSQL(FormatText("INSERT INTO Query (QueryID, Description, AutoRefresh) VALUES (%d, %s, 1)",
                                 queryID, QuoteForSQL(name).c_str()));
        // Every animal by its number or barn name, with the hidden condition that it is in the herd.
        const char* first = herd.GetHerdSettings().UseAnimalNumbers ? "Number" : "Barn Name";
        db.ExecuteSQL(
            FormatText("INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, "
                       "IncludeInHotSynch) VALUES (%d, 0, %s, 0, '', 1, 1)",
                       queryID, QuoteForSQL(first).c_str()));
        db.ExecuteSQL(
            FormatText("INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, "
                       "IncludeInHotSynch) VALUES (%d, 1, 'In Herd', 1, %s, 0, 1)",
                       queryID, QuoteForSQL(Translate("Yes")).c_str()));
        return queryID;
    });
    if (id != -1) {
        auto query = std::make_unique<CQuery>(id, &herd);
        // The description is all that is set on the object here; the two field rows are not copied
        // into it.
        query->Description = name;
        Adopt(herd, std::move(query));
    }
    return id;
}

// Technicians are kept as operator entries of the document and not as objects in its list, so
// there is nothing to adopt. Renaming and deleting them go through the matching operator calls of
// the document.
int NewTechnician(CVantoraDoc& herd, int groupID) {
    const std::string name = Translate("New Technician");
    const int id = WriteNew(herd, groupID, "Error creating new technician record", [&](CVTDatabase& db) {
        const int operatorID = NextObjectID(db, kGroupTechnicians);
        db.ExecuteSQL(
            FormatText("INSERT INTO Operator (OperatorID, OperatorName, OperatorNotes) VALUES (%d, %s, '')",
                       operatorID, QuoteForSQL(name).c_str()));
        return operatorID;
    });
    if (id != -1)
        herd.AddOperatorInfo(id, name, "");
    return id;
}

int NewEventType(CVantoraDoc& herd, int groupID) {
    const std::string name = Translate("New Event Type");
    const int id = WriteNew(herd, groupID, "Error creating new event type record", [&](CVTDatabase& db) {
        const int typeID = NextObjectID(db, kGroupEventTypes);
        db.ExecuteSQL(FormatText("INSERT INTO EventType (EventTypeID, EventName, CanDelete, EventCost, "
                                 "AutoMoveToGroup, DeleteRemindersWithin, CutoffEventTypeID) "
                                 "VALUES (%d, %s, 1, 0, -1, 7, -1)",
                                 typeID, QuoteForSQL(name).c_str()));
        return typeID;
    });
    if (id != -1) {
        // Repeats the values of the INSERT above, so that the object matches its row without being
        // loaded. A default changed in one place has to be changed in the other.
        auto type = std::make_unique<CEventType>(id, &herd);
        type->EventName = name;
        type->CanDelete = 1;
        type->AutoMoveToGroup = -1;
        type->DeleteRemindersWithin = 7;
        type->CutoffEventTypeID = -1;
        CEventType* added = Adopt(herd, std::move(type));
        // Uses the pointer returned by Adopt, since `type` is empty after the move.
        // RemoveFromMemory takes the derived properties away again when the type is deleted.
        herd.AddDerivedProperties(*added);
    }
    return id;
}

int NewReport(CVantoraDoc& herd, int groupID) {
    const std::string name = Translate("New Analysis Report");
    const platform::DateTime today = GetToday();
    // The report starts out covering the 365 days up to today. Both dates are computed once,
    // outside the callback, so the row and the object hold the same range even if midnight passes
    // in between.
    const platform::DateTime begin = today.AddDays(-365);
    const int id = WriteNew(herd, groupID, "Error creating new report record", [&](CVTDatabase& db) {
        const int reportID = NextObjectID(db, kGroupReports);
        CReport2RS rs(&db);
        // A filter that no row meets: the record set opens ready for AddNew without reading
        // existing reports.
        rs.m_strFilter = "1 = 0";
        rs.Open();
        rs.AddNew();
        rs.m_ReportID = reportID;
        rs.m_ReportDescription = name;
        rs.m_ReportOrganization = 1;
        rs.m_ReportStyle = 1;
        rs.m_ReportDateRange = 1;
        rs.m_GroupBy = 1;
        rs.m_AutoRefresh = 1;
        // -1 stands for no list, the value that deleting a check list also leaves behind in its
        // reports.
        rs.m_QueryID = -1;
        rs.m_BeginDate = begin;
        rs.m_EndDate = today;
        rs.Update();
        return reportID;
    });
    if (id != -1) {
        auto report = std::make_unique<CReport2>(id, &herd);
        report->ReportDescription = name;
        report->ReportOrganization = 1;
        report->ReportStyle = 1;
        report->ReportDateRange = 1;
        report->GroupBy = 1;
        report->BeginDate = begin;
        report->EndDate = today;
        Adopt(herd, std::move(report));
    }
    return id;
}

int NewSemen(CVantoraDoc& herd, int groupID) {
    const std::string name = Translate("New Semen");
    const int id = WriteNew(herd, groupID, "Error creating new semen inventory record", [&](CVTDatabase& db) {
        const int semenID = NextObjectID(db, kGroupSemen);
        db.ExecuteSQL(FormatText("INSERT INTO Semen (SemenID, BarnName, InventoryDate, Inactive) "
                                 "VALUES (%d, %s, NULL, 0)",
                                 semenID, QuoteForSQL(name).c_str()));
        return semenID;
    });
    if (id != -1) {
        auto semen = std::make_unique<CSemen>(id, &herd);
        // The name goes into the property cache, where RenameObject also puts a new name for
        // semen.
        semen->CachePropertyValue("Barn Name", name);
        semen->SetSummaryValues("", -1, 0, 0, false);
        Adopt(herd, std::move(semen));
    }
    return id;
}

// WriteNew does not fit here, because the chart object writes its own row and gets its identifier
// while doing so. The object therefore exists before the transaction and is adopted after the
// commit; on each failure path it is simply destroyed.
int NewChart(CVantoraDoc& herd, int groupID) {
    auto chart = std::make_unique<CStandardChart>(&herd);
    CVTDatabase& db = *herd.GetDatabase();
    try {
        CVTTransactionGuard guard(db);
        // Save gives the chart its identifier and writes its row; a failed save leaves it new.
        if (!chart->Save())
            return -1;
        // Must follow Save, which gives the chart the identifier used here.
        if (groupID != -1)
            herd.AddObjectToGroup(chart->GetID(), groupID);
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException("Error creating new standard chart record", e);
        return -1;
    }
    return Adopt(herd, std::move(chart))->GetID();
}

int NewProtocol(CVantoraDoc& herd, int groupID) {
    const std::string name = Translate("New Protocol");
    const int id = WriteNew(herd, groupID, "Error creating new protocol record", [&](CVTDatabase& db) {
        const int typeID = NextObjectID(db, kGroupProtocols);
        db.ExecuteSQL(FormatText("INSERT INTO ProtocolType (ProtocolTypeID, Description) VALUES (%d, %s)",
                                 typeID, QuoteForSQL(name).c_str()));
        return typeID;
    });
    if (id != -1) {
        auto protocol = std::make_unique<CProtocolType>(id, &herd);
        // The name is stored in the column Description but held in the member Name.
        protocol->Name = name;
        Adopt(herd, std::move(protocol));
    }
    return id;
}

namespace {

// Billing profiles and customers save themselves (and refuse a name in use); the membership joins
// them in the same transaction.
template <class T>
int NewSavedObject(CVantoraDoc& herd, int groupID, std::unique_ptr<T> object, const char* failure) {
    CVTDatabase& db = *herd.GetDatabase();
    bool saved = false;
    try {
        CVTTransactionGuard guard(db);
        // Save may refuse by returning false instead of throwing. The guard then ends without
        // Commit, which undoes whatever Save had written.
        saved = object->Save();
        if (saved) {
            if (groupID != -1)
                herd.AddObjectToGroup(object->GetID(), groupID);
            guard.Commit();
        }
    } catch (CVTDBException& e) {
        ReportDBException("Error adding object to group", e);
        // Save may have succeeded before the membership or the commit threw. Its rows are rolled
        // back by now, so the flag is taken back too; otherwise the object would be adopted
        // without a row.
        saved = false;
    }
    if (!saved) {
        // Shown for a refused save and also after an exception, where it follows the report of the
        // database error.
        TranslatedMessageBox(failure);
        return -1;
    }
    return Adopt(herd, std::move(object))->GetID();
}

} // namespace

int NewBillingProfile(CVantoraDoc& herd, int groupID) {
    return NewSavedObject(herd, groupID, std::make_unique<CBillingProfile>(&herd, false),
                          "Can't create billing profile.");
}

int NewCustomer(CVantoraDoc& herd, int groupID) {
    return NewSavedObject(herd, groupID, std::make_unique<CCustomer>(&herd), "Can't create customer.");
}

// --- Copies ---

std::string CopyName(const std::string& sourceName) {
    // The prefix counts towards the 100 characters: with the 8 characters of the English "Copy of
    // ", a name of 95 characters loses its last 3.
    return platform::TruncateChars(Translate("Copy of ") + sourceName, 100);
}

int PasteCheckList(CVantoraDoc& herd, int sourceID, int groupID) {
    // The object first carries the source's identifier so that Load reads the source's design.
    // SetID then turns the same object into the copy, and the source's rows are not written.
    auto copy = std::make_unique<CQuery>(sourceID, &herd);
    if (!copy->Load())
        return -1;
    CVTDatabase& db = *herd.GetDatabase();
    try {
        CVTTransactionGuard guard(db);
        const int id = NextObjectID(db, kGroupCheckLists);
        // The identifier has to change before Save is called; under the old one Save would address
        // the source list.
        copy->SetID(id);
        copy->Description = CopyName(copy->Description);
        // The row for the new identifier is inserted before Save is called on the object. If Save
        // returns false, the return ends the guard without Commit and this row is rolled back.
        db.ExecuteSQL(FormatText("INSERT INTO Query (QueryID, Description, AutoRefresh) VALUES (%d, %s, %d)",
                                 id, QuoteForSQL(copy->Description).c_str(), copy->AutoRefresh ? 1 : 0));
        if (!copy->Save()) {
            TranslatedMessageBox("Unable to create copy of list design.");
            return -1;
        }
        if (groupID != -1)
            herd.AddObjectToGroup(id, groupID);
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException("Unable to copy list design", e);
        return -1;
    }
    return Adopt(herd, std::move(copy))->GetID();
}

int PasteChart(CVantoraDoc& herd, int sourceID, int groupID) {
    auto* source = herd.GetObjectList().FindByID<CStandardChart>(sourceID);
    // The source must be in the document's list and must load; otherwise the answer is -1 without
    // a message from here.
    if (!source || !source->Load())
        return -1;
    auto copy = std::make_unique<CStandardChart>(&herd);
    // The design is copied first and the name replaced afterwards, so that the name brought along
    // by CopyTo does not win. As with a new chart, Save then supplies the identifier.
    source->CopyTo(copy.get());
    copy->ChartName = CopyName(source->ChartName);
    CVTDatabase& db = *herd.GetDatabase();
    try {
        CVTTransactionGuard guard(db);
        if (!copy->Save()) {
            TranslatedMessageBox("Unable to create copy of chart design.");
            return -1;
        }
        if (groupID != -1)
            herd.AddObjectToGroup(copy->GetID(), groupID);
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException("Unable to copy chart design", e);
        return -1;
    }
    return Adopt(herd, std::move(copy))->GetID();
}

// --- Deleting ---

std::vector<std::string> CheckListUsers(CVantoraDoc& herd, int queryID) {
    std::vector<std::string> names;
    try {
        CVTRecordSet rs(herd.GetDatabase());
        // UNION drops duplicates, so a report that uses the list in three items is named once, and
        // so are a chart and a report of the same name. The result column takes its name from the
        // first SELECT, which is why Name works for both halves, and ORDER BY 1 sorts by that
        // column.
        for (rs.Open(FormatText("SELECT ChartName AS Name FROM StandardChart WHERE QueryID = %d "
                                "UNION SELECT ReportDescription FROM Report2 WHERE ReportID IN "
                                "(SELECT ReportID FROM ReportItemDescription WHERE QueryID = %d) "
                                "OR QueryID = %d ORDER BY 1",
                                queryID, queryID, queryID));
             !rs.IsEOF(); rs.MoveNext())
            names.push_back(rs.GetTextValue("Name"));
    } catch (CVTDBException& e) {
        // The names read before the failure, possibly none, are still returned.
        ReportDBException("Unable to delete list from the database", e);
    }
    return names;
}

namespace {

// The statements that delete one object with its dependent rows, in the order that keeps every
// foreign key satisfied; "%d" is the object's identifier.
struct DeleteStatements {
    int category;
    std::vector<const char*> statements;
};

// In each entry the object's own row goes last. Rows that depend on it are deleted, while rows
// that merely mention it are kept with the reference set to -1, or to NULL where the column has a
// foreign key. A new category needs an entry here as well as in kTables.
const DeleteStatements kDeleteStatements[] = {
    {kGroupAnimals,
     {"DELETE FROM Event WHERE AnimalID = %d", "DELETE FROM Expense WHERE AnimalID = %d",
      "DELETE FROM GroupMembership WHERE ObjectID = %d", "DELETE FROM Lactation WHERE AnimalID = %d",
      "DELETE FROM Parlor WHERE AnimalID = %d", "UPDATE Animal SET SireID = -1 WHERE SireID = %d",
      "UPDATE Animal SET DamID = -1 WHERE DamID = %d", "DELETE FROM Growth WHERE AnimalID = %d",
      "DELETE FROM Protocol WHERE AnimalID = %d", "DELETE FROM Animal WHERE AnimalID = %d"}},
    // Charts and report items that used the list no longer do (the user was asked).
    {kGroupCheckLists,
     {"UPDATE StandardChart SET QueryID = -1 WHERE QueryID = %d",
      "UPDATE ReportItemDescription SET QueryID = -1 WHERE QueryID = %d",
      "UPDATE Report2 SET QueryID = -1 WHERE QueryID = %d", "DELETE FROM QueryField WHERE QueryID = %d",
      "DELETE FROM GroupMembership WHERE ObjectID = %d", "DELETE FROM Query WHERE QueryID = %d"}},
    {kGroupTechnicians,
     {"UPDATE Event SET OperatorID = NULL WHERE OperatorID = %d",
      "DELETE FROM GroupMembership WHERE ObjectID = %d", "DELETE FROM Operator WHERE OperatorID = %d"}},
    // Other types that expect this one as a follow-up lose that follow-up.
    {kGroupEventTypes,
     {"DELETE FROM Event WHERE EventTypeID = %d", "DELETE FROM ResultingExpectedEvent WHERE EventTypeID = %d",
      "DELETE FROM ResultingExpectedEvent WHERE ResultingExpectedEventTypeID = %d",
      "DELETE FROM EventTypeArg WHERE EventTypeID = %d",
      "DELETE FROM ProtocolTypeEventType WHERE EventTypeID = %d",
      "DELETE FROM GroupMembership WHERE ObjectID = %d", "DELETE FROM EventType WHERE EventTypeID = %d"}},
    {kGroupReports,
     {"DELETE FROM ReportItemDescription WHERE ReportID = %d",
      "DELETE FROM ReportQueryToUse WHERE ReportID = %d", "DELETE FROM GroupMembership WHERE ObjectID = %d",
      "DELETE FROM Report2 WHERE ReportID = %d"}},
    {kGroupSemen,
     {"UPDATE Animal SET SireID = -1 WHERE SireID = %d", "DELETE FROM GroupMembership WHERE ObjectID = %d",
      "DELETE FROM Semen WHERE SemenID = %d"}},
    {kGroupBillingProfiles,
     {"UPDATE Animal SET BillingProfileID = -1 WHERE BillingProfileID = %d",
      "DELETE FROM PeriodicCharge WHERE BillingProfileID = %d",
      "DELETE FROM GroupMembership WHERE ObjectID = %d",
      "DELETE FROM BillingProfile WHERE BillingProfileID = %d"}},
    // The animal's customer has a foreign key: no customer is NULL.
    {kGroupCustomers,
     {"UPDATE Animal SET CustomerID = NULL WHERE CustomerID = %d",
      "DELETE FROM Invoice WHERE CustomerID = %d", "DELETE FROM GroupMembership WHERE ObjectID = %d",
      "DELETE FROM Customer WHERE CustomerID = %d"}},
    {kGroupCharts,
     {"DELETE FROM GroupMembership WHERE ObjectID = %d", "DELETE FROM StandardChartData WHERE ChartID = %d",
      "DELETE FROM StandardChartLine WHERE ChartID = %d", "DELETE FROM StandardChart WHERE ChartID = %d"}},
    // The events keep their rows; their protocol reference (a foreign key) becomes NULL.
    {kGroupProtocols,
     {"UPDATE Event SET ProtocolID = NULL WHERE ProtocolID IN (SELECT ProtocolID FROM Protocol WHERE "
      "ProtocolTypeID = %d)",
      "DELETE FROM Protocol WHERE ProtocolTypeID = %d", "DELETE FROM GroupMembership WHERE ObjectID = %d",
      "DELETE FROM ProtocolTypeEventType WHERE ProtocolTypeID = %d",
      "DELETE FROM ProtocolType WHERE ProtocolTypeID = %d"}},
};

// Opens no transaction of its own: the caller must hold a guard, or a failure halfway would leave
// the earlier statements in force. A category without an entry deletes nothing and raises no
// error.
void DeleteRows(CVTDatabase& db, int category, int id) {
    for (const auto& entry : kDeleteStatements)
        if (entry.category == category)
            for (const char* statement : entry.statements)
                Execute(db, statement, id);
}

// The animals whose stored rows change with the deletion (their cached values go afterwards).
std::vector<int> AffectedAnimals(CVTDatabase& db, int category, int id) {
    // Has to be asked before DeleteRows, which changes the very columns searched here: once SireID
    // = 57 has been set to -1, the offspring of 57 can no longer be found.
    switch (category) {
    case kGroupAnimals:
    case kGroupSemen:
        // An animal and a semen entry can both stand as a sire, so the two categories share the
        // query.
        return ReadIDs(
            db, FormatText("SELECT AnimalID AS ID FROM Animal WHERE SireID = %d OR DamID = %d", id, id));
    case kGroupEventTypes:
        // DISTINCT because one animal may have many events of the type, and it needs to be
        // refreshed once.
        return ReadIDs(db,
                       FormatText("SELECT DISTINCT AnimalID AS ID FROM Event WHERE EventTypeID = %d", id));
    case kGroupProtocols:
        return ReadIDs(
            db, FormatText("SELECT DISTINCT AnimalID AS ID FROM Protocol WHERE ProtocolTypeID = %d", id));
    case kGroupBillingProfiles:
        return ReadIDs(db, FormatText("SELECT AnimalID AS ID FROM Animal WHERE BillingProfileID = %d", id));
    case kGroupCustomers:
        return ReadIDs(db, FormatText("SELECT AnimalID AS ID FROM Animal WHERE CustomerID = %d", id));
    default:
        return {};
    }
}

const char* DeleteFailure(int category) {
    switch (category) {
    case kGroupAnimals:
        return "Unable to delete animal data from the database";
    case kGroupCheckLists:
        return "Unable to delete list from the database";
    case kGroupTechnicians:
        return "Unable to delete technician from the database";
    case kGroupEventTypes:
        return "Unable to delete one or more event types";
    case kGroupReports:
        return "Unable to delete report from the database";
    case kGroupSemen:
        return "Unable to delete semen inventory data from the database";
    case kGroupBillingProfiles:
        return "Unable to delete billing profile data from the database";
    case kGroupCustomers:
        return "Unable to delete customer data from the database";
    case kGroupCharts:
        return "Unable to delete chart from the database";
    // Of the categories in the tables, protocols alone arrive here.
    default:
        return "Unable to delete protocol from the database";
    }
}

// After the deletion of `id` committed: the object leaves memory, and what referred to it forgets it.
void RemoveFromMemory(CVantoraDoc& herd, int category, int id, const std::vector<int>& animals) {
    CVantoraObjectList& objects = herd.GetObjectList();
    // The rows have changed beneath these animals, so their cached values are dropped. An animal
    // without an object in memory is skipped; it has nothing to refresh.
    for (int animalID : animals)
        if (auto* animal = objects.FindByID<CAnimal>(animalID)) {
            // Deleting an event type removes events, and deleting a protocol clears the protocol
            // reference in them, so the events held by the animal are dropped too. The other
            // deletions that list animals change columns of the animal itself.
            if (category == kGroupEventTypes || category == kGroupProtocols)
                animal->ResetEvents();
            animal->ClearPropertyCache();
        }
    // The position of a walk through the list. A walk begins at -1, so the variable is set back
    // before a second one.
    int cursor = -1;
    switch (category) {
    case kGroupTechnicians:
        herd.DeleteOperatorInfo(id);
        // Returns early because a technician has no object in the list to delete.
        return;
    case kGroupEventTypes:
        herd.RemoveDerivedProperties(id);
        // Follow-ups of other types may have named this one.
        for (auto* type = objects.FindFirstOfKind<CEventType>(cursor); type;
             type = objects.FindNextOfKind<CEventType>(cursor))
            type->ResetExpectedEvents();
        // Protocol steps of this type went with it; the protocol windows make their schedules again
        // when the views are told of the deletion.
        cursor = -1;
        for (auto* protocol = objects.FindFirstOfKind<CProtocolType>(cursor); protocol;
             protocol = objects.FindNextOfKind<CProtocolType>(cursor))
            protocol->RemoveStepsOfType(id);
        break;
    case kGroupCheckLists:
        // This walk and the next one repeat in memory what the UPDATE statements for check lists
        // did to the rows: charts, reports and report items that named the list get -1. Without
        // them an open chart or report would still point at a list that is gone.
        for (auto* chart = objects.FindFirstOfKind<CStandardChart>(cursor); chart;
             chart = objects.FindNextOfKind<CStandardChart>(cursor))
            if (chart->QueryID == id)
                chart->QueryID = -1;
        cursor = -1;
        for (auto* report = objects.FindFirstOfKind<CReport2>(cursor); report;
             report = objects.FindNextOfKind<CReport2>(cursor)) {
            if (report->QueryID == id)
                report->QueryID = -1;
            for (int i = 0; i < report->GetItemCount(); ++i)
                if (report->GetItem(i)->QueryID == id)
                    report->GetItem(i)->QueryID = -1;
        }
        break;
    default:
        break;
    }
    // The object goes last, after everything that referred to it has been changed. The indexes are
    // invalidated afterwards, so that none built earlier still leads to it.
    objects.DeleteObject(id);
    objects.InvalidateIndexes();
}

} // namespace

// Returns the identifiers whose deletion was committed and sets `failed` when a database error
// stopped the work. Animals, technicians and event types go all together or not at all. The other
// categories commit one by one: with 5, 6, 7 and a failure at 6, the result holds 5, `failed` is
// true and 7 is not tried.
std::vector<int> DeleteObjects(CVantoraDoc& herd, int category, const std::vector<int>& ids,
                               const std::function<void(int id)>& closeViews, bool& failed) {
    failed = false;
    std::vector<int> deleted;
    CVTDatabase& db = *herd.GetDatabase();
    const bool oneForAll =
        category == kGroupAnimals || category == kGroupTechnicians || category == kGroupEventTypes;
    // Brings memory up to date after a commit; animals[i] belongs to done[i], so both vectors must
    // have the same length and order. Views are closed before the object is removed, because a
    // view may still be using it. For technicians and event types closeViews is not called.
    auto finish = [&](const std::vector<int>& done, const std::vector<std::vector<int>>& animals) {
        for (size_t i = 0; i < done.size(); ++i) {
            if (closeViews && category != kGroupTechnicians && category != kGroupEventTypes)
                closeViews(done[i]);
            RemoveFromMemory(herd, category, done[i], animals[i]);
            deleted.push_back(done[i]);
        }
    };
    if (oneForAll) {
        std::vector<std::vector<int>> animals;
        try {
            CVTTransactionGuard guard(db);
            for (int id : ids) {
                // Collected per identifier, just before its own rows go. If a deleted animal's
                // offspring comes later in the same batch, its cache is cleared first and its
                // object removed in its own turn; if the offspring came earlier, its row is
                // already gone and it is not listed.
                animals.push_back(AffectedAnimals(db, category, id));
                DeleteRows(db, category, id);
            }
            guard.Commit();
        } catch (CVTDBException& e) {
            ReportDBException(DeleteFailure(category), e);
            failed = true;
            // The guard has rolled back the whole batch and finish has not run, so the list is
            // empty and memory is unchanged.
            return deleted;
        }
        finish(ids, animals);
        return deleted;
    }
    for (int id : ids) {
        std::vector<int> animals;
        try {
            CVTTransactionGuard guard(db);
            animals = AffectedAnimals(db, category, id);
            DeleteRows(db, category, id);
            guard.Commit();
        } catch (CVTDBException& e) {
            ReportDBException(DeleteFailure(category), e);
            failed = true;
            // Objects finished in earlier rounds are gone from both the database and memory, and
            // they stay in the result.
            return deleted;
        }
        // Memory follows after each single commit, so a later failure finds the two in agreement.
        finish({id}, {animals});
    }
    return deleted;
}

// --- Renaming ---

size_t NameLimit(int category) {
    const CategoryTable* table = TableOf(category);
    return table ? table->limit : 0;
}

// The object's own identifier is left out of every comparison with its own kind, so keeping the
// present name is not a clash. Database errors are not caught here.
bool IsNameTaken(CVantoraDoc& herd, int category, int id, const std::string& name) {
    const std::string quoted = QuoteForSQL(name, true);
    const platform::DateTime today = GetToday();
    CVantoraObjectList& objects = herd.GetObjectList();
    CVTDatabase& db = *herd.GetDatabase();
    switch (category) {
    // Billing profiles and customers are compared through their objects in memory, ignoring case;
    // the remaining categories ask the database.
    case kGroupBillingProfiles: {
        int cursor = -1;
        for (auto* p = objects.FindFirstOfKind<CBillingProfile>(cursor); p;
             p = objects.FindNextOfKind<CBillingProfile>(cursor))
            if (p->GetID() != id && platform::EqualsNoCase(p->Name, name))
                return true;
        return false;
    }
    case kGroupCustomers: {
        int cursor = -1;
        for (auto* c = objects.FindFirstOfKind<CCustomer>(cursor); c;
             c = objects.FindNextOfKind<CCustomer>(cursor))
            if (c->GetID() != id && platform::EqualsNoCase(c->CustomerName, name))
                return true;
        return false;
    }
    case kGroupAnimals:
        // Only animals without an exit date count, so the name of an animal that has left can be
        // given again.
        return CountRows(db,
                         FormatText("SELECT COUNT(*) AS N FROM Animal WHERE BarnName = %s AND AnimalID <> %d "
                                    "AND ExitDate IS NULL",
                                    quoted.c_str(), id)) > 0;
    case kGroupSemen:
        // Inactive semen does not block a name.
        if (CountRows(db, FormatText("SELECT COUNT(*) AS N FROM Semen WHERE BarnName = %s AND SemenID <> %d "
                                     "AND Inactive = 0",
                                     quoted.c_str(), id)) > 0)
            return true;
        // Nor may a sire take the name of any animal, in the herd or not.
        return objects.FindByProperty<CAnimal>("Barn Name", name, today) != nullptr;
    default: {
        const CategoryTable* table = TableOf(category);
        // Protocols have no name column in the table, so any name is accepted for them, as it is
        // for an unknown category.
        if (!table || !table->nameColumn)
            return false;
        return CountRows(db,
                         FormatText("SELECT COUNT(*) AS N FROM [%s] WHERE %s = %s AND %s <> %d", table->table,
                                    table->nameColumn, quoted.c_str(), table->idColumn, id)) > 0;
    }
    }
}

// Billing profiles and customers are renamed by their own Save. For the other categories the row
// is updated first and the object in memory, if there is one, follows after the commit. Whether
// the name is free is not asked here; that is what IsNameTaken answers.
RenameResult RenameObject(CVantoraDoc& herd, int category, int id, const std::string& name) {
    CVantoraObjectList& objects = herd.GetObjectList();
    if (category == kGroupBillingProfiles || category == kGroupCustomers) {
        // Whichever lookup succeeds decides what is renamed, with the profile taken first.
        auto* profile = objects.FindByID<CBillingProfile>(id);
        auto* customer = objects.FindByID<CCustomer>(id);
        if (!profile && !customer)
            return RenameResult::NotFound;
        std::string& field = profile ? profile->Name : customer->CustomerName;
        const std::string old = field;
        // Save writes what the object holds, so the new name must be in place before the call. The
        // old one is kept to put back if Save refuses.
        field = name;
        if (!(profile ? profile->Save() : customer->Save())) {
            field = old;
            TranslatedMessageBox(profile ? "Cannot rename billing profile." : "Cannot rename customer.");
            return RenameResult::Failed;
        }
        return RenameResult::Renamed;
    }
    const CategoryTable* table = TableOf(category);
    if (!table || !table->nameColumn)
        return RenameResult::Failed;
    CVTDatabase& db = *herd.GetDatabase();
    try {
        CVTTransactionGuard guard(db);
        // An UPDATE that matches no row is not an error in SQL, so a missing object would look
        // like a success. The count tells the two apart within the same transaction.
        if (CountRows(db, FormatText("SELECT COUNT(*) AS N FROM [%s] WHERE %s = %d", table->table,
                                     table->idColumn, id)) == 0) {
            ShowMessageText(table->notFound);
            return RenameResult::NotFound;
        }
        db.ExecuteSQL(FormatText("UPDATE [%s] SET %s = %s WHERE %s = %d", table->table, table->nameColumn,
                                 QuoteForSQL(name).c_str(), table->idColumn, id));
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException(table->renameFailure, e);
        return RenameResult::Failed;
    }
    // Null when the object is not in memory. The casts below then give null as well, so the rename
    // ends with the database alone.
    CVantoraObject* object = objects.FindByID(id);
    switch (category) {
    case kGroupCheckLists:
        if (auto* query = dynamic_cast<CQuery*>(object))
            query->Description = name;
        break;
    case kGroupTechnicians:
        herd.RenameOperatorInfo(id, name);
        break;
    case kGroupEventTypes:
        if (auto* type = dynamic_cast<CEventType*>(object)) {
            type->ClearPropertyCache();
            type->EventName = name;
        }
        break;
    case kGroupReports:
        if (auto* report = dynamic_cast<CReport2*>(object)) {
            report->ClearPropertyCache();
            report->ReportDescription = name;
        }
        break;
    case kGroupCharts:
        if (auto* chart = dynamic_cast<CStandardChart*>(object))
            chart->ChartName = name;
        break;
    case kGroupSemen:
        if (object) {
            // The cache is cleared first and the new name entered afterwards; the other way round
            // the name would be lost again.
            object->ClearPropertyCache();
            object->CachePropertyValue("Barn Name", name);
        }
        break;
    default:
        // Reached by animals: the cleared cache makes the barn name come from the database again.
        if (object)
            object->ClearPropertyCache();
        break;
    }
    objects.InvalidateIndexes();
    return RenameResult::Renamed;
}

// --- Groups ---

bool MoveObjects(CVantoraDoc& herd, const std::vector<int>& ids, int sourceGroupID, int targetGroupID) {
    const bool withinNotInHerd = herd.IsNotInHerdGroup(sourceGroupID) && herd.IsNotInHerdGroup(targetGroupID);
    CVTDatabase& db = *herd.GetDatabase();
    try {
        CVTTransactionGuard guard(db);
        // One guard spans all the objects, so a failure at any of them leaves the whole selection
        // where it was.
        for (int id : ids) {
            if (withinNotInHerd) {
                // Changes just the membership in the source group; if the object is in other
                // groups too, those rows stay. An object that is not in the source group is left
                // as it is.
                db.ExecuteSQL(
                    FormatText("UPDATE GroupMembership SET GroupID = %d WHERE ObjectID = %d AND GroupID = %d",
                               targetGroupID, id, sourceGroupID));
            } else {
                // The old memberships are removed before the new one is added; in the reverse
                // order the new one would be removed as well.
                herd.RemoveFromAllGroups(id);
                herd.AddObjectToGroup(id, targetGroupID);
            }
        }
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException("Error adding object to group", e);
        return false;
    }
    // Group, herd status and exit values of the moved animals are read again when next asked.
    static const char* const kGroupProperties[] = {"Group",
                                                   "Group Number",
                                                   "Group ID",
                                                   "Premise ID",
                                                   "Culled",
                                                   "In Herd",
                                                   "Date Left Herd",
                                                   "Reason Left Herd",
                                                   "Cull Notes",
                                                   "Reason Culled ID",
                                                   "Date Culled Internal"};
    // Runs after the commit, so a value read again comes from the new membership. Objects that are
    // not animals, or are not in memory, are passed over.
    for (int id : ids)
        if (auto* animal = herd.GetObjectList().FindByID<CAnimal>(id))
            for (const char* name : kGroupProperties)
                animal->InvalidatePropertyValue(name);
    return true;
}

bool DeleteGroupTree(CVantoraDoc& herd, int groupID) {
    // The group itself stands first and GetChildGroupIDs appends the groups below it. The loop
    // below walks the list backwards, so 4, 9, 12 are deleted as 12, 9, 4; this relies on a parent
    // standing before its children.
    std::vector<int> groups{groupID};
    herd.GetChildGroupIDs(groupID, groups, true);
    CVTDatabase& db = *herd.GetDatabase();
    try {
        CVTTransactionGuard guard(db);
        // The deepest groups first: no group's parent goes before it.
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            Execute(db, "DELETE FROM [Group] WHERE GroupID = %d", *it);
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException("Error deleting group", e);
        return false;
    }
    // The document forgets the groups only after the commit; had the deletion failed, it would
    // still know all of them.
    for (int id : groups)
        herd.ForgetGroup(id);
    return true;
}

} // namespace explorer
