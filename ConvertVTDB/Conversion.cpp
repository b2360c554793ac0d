/*
 * Turns an old herd database into a new SQLite herd file by running six steps in a chain, where a
 * step that returns false ends the run. Rows go from the source reader into a staging copy, are
 * upgraded there, and are then read back one by one and written to the destination as INSERT text.
 * The destination's single transaction is begun in CreateDestination and committed in
 * FinalizeDestination, so the steps depend on their order. Fatal problems go through
 * FailConversion, which discards the work file; trouble with one table or row is added to the
 * message area and the copy goes on.
 */
#include "Conversion.h"
#include "OldHerdStaging.h"
#include "OldSchemaUpgrade.h"
#include "StagedSource.h"

#include <QFile>

#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/core/Text.h"

namespace {

// The brackets let a table name that is also an SQL keyword, such as Group, stand as an
// identifier.
std::string Bracketed(const std::string& name) { return "[" + name + "]"; }

// Works in whole numbers, so all four decimals stay exact: -12345 gives "-1.2345" and 50 gives
// "0.0050".
std::string FormatMoney(int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    // The negation is done unsigned because the lowest int64_t value has no positive counterpart
    // in int64_t; negating it signed would overflow.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(tenThousandths) : static_cast<uint64_t>(tenThousandths);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s%llu.%04llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 10000), static_cast<unsigned long long>(magnitude % 10000));
    return buffer;
}

// The shortest text that reads back as the same double, with "." whatever the locale.
std::string FormatReal(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return "NULL";
    return std::string(buffer, end);
}

// Decides whether FormatValue may put a text into the SQL without quotes. An optional leading
// minus, digits and at most one point pass, so "-12.50" and ".5" do, while "+3" and "1e5" do not.
bool IsDecimalText(std::string_view text) {
    if (text.empty())
        return false;
    size_t i = text[0] == '-' ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    // Without at least one digit, "-", "." and "-." would pass as numbers.
    return digits;
}

} // namespace

// The order matters because foreign keys are enforced while rows go in: ConvertData fills the
// tables from first to last, and PrepareDestination empties them from last to first. A new table
// belongs after the tables it refers to.
const std::vector<std::string>& CConversion::TableList() {
    static const std::vector<std::string> tables = {
        "Breed",        "Code",           "CustomImport",    "CustomImportField",     "Customer",
        "EventType",    "EventTypeArg",   "Group",           "HerdInfo",              "Invoice",
        "Misc",         "Operator",       "Query",           "QueryField",            "Report2",
        "ReportItemDescription",          "ReportQueryToUse", "Semen",               "Settings",
        "StandardChart", "StandardChartLine", "StandardChartData", "Supplier",          "Test",
        "Version",      "Animal",         "BillingProfile",  "PeriodicCharge",        "GroupMembership",
        "Growth",       "Lactation",      "Parlor",          "ProtocolType",          "Protocol",
        "ProtocolTypeEventType",          "ExpenseType",     "RecurringExpense",      "ErrorLog",
        "Event",        "EventArg",       "Expense",         "ResultingExpectedEvent"};
    return tables;
}

// The source and the UI are kept as references, so both must outlive this object; the destructor
// still calls the source.
CConversion::CConversion(std::string sourcePath, std::string destinationPath, IOldHerdSource& source,
                         CConversionUI& ui)
    : m_sourcePath(std::move(sourcePath)), m_destinationPath(std::move(destinationPath)), m_source(source), m_ui(ui) {}

CConversion::~CConversion() {
    // A run that did not finish leaves nothing behind: its work file goes with it.
    if (m_destination)
        sqlite3_close_v2(m_destination);
    // The path is empty after a finished run and after FailConversion, so a completed herd file is
    // not deleted here.
    if (!m_workPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_workPath, ec);
    }
    // The reader of the staging file goes before the staging object that made the file.
    m_staged.reset();
    m_staging.reset();
    m_source.Close();
}

// For example, a text of "Bull's", a carriage return, a line feed and "pen" becomes 'Bull''s|pen',
// so a two-character line end leaves a single bar. A text of nothing but carriage returns is not
// empty on entry and gives '' rather than NULL.
std::string CConversion::QuoteSqlText(std::string_view text) {
    if (text.empty())
        return "NULL";
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "''";
        else if (c == '\r')
            continue;
        else if (c == '\n')
            out += '|';
        else
            out += c;
    }
    return out + "'";
}

// The type is judged before the null flag, so an unknown type gives no result even for a null
// value. CopyTable depends on this: it tries each column once with a blank value, and may then
// dereference the result for every row.
std::optional<std::string> CConversion::FormatValue(const CSourceValue& value, int type, std::string_view column) {
    switch (static_cast<JetType>(type)) {
    case JetType::Boolean:
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
    case JetType::Currency:
    case JetType::Single:
    case JetType::Double:
    case JetType::DateTime:
    case JetType::Binary:
    case JetType::Text:
    case JetType::OLE:
    case JetType::Memo:
    case JetType::GUID:
    case JetType::Numeric:
        break;
    default:
        return std::nullopt;
    }
    if (value.null)
        return "NULL";
    switch (static_cast<JetType>(type)) {
    case JetType::Boolean:
        return value.integer ? "1" : "0";
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long: {
        // "None" was -1 (or 0) in old files; the new file's references say it with NULL.
        const bool noneByZeroOrMinusOne = platform::EqualsNoCase(column, "CustomerID") ||
                                          platform::EqualsNoCase(column, "ProtocolID") ||
                                          platform::EqualsNoCase(column, "OperatorID");
        // A NULL passes a foreign key check, while -1 or 0 would need a matching row. The rule
        // differs by column: 0 in OperatorID becomes NULL, but 0 in BillingProfileID is kept as 0.
        if ((noneByZeroOrMinusOne && (value.integer == -1 || value.integer == 0)) ||
            (platform::EqualsNoCase(column, "BillingProfileID") && value.integer == -1))
            return "NULL";
        return std::to_string(value.integer);
    }
    case JetType::Currency:
        return FormatMoney(value.money);
    case JetType::Single:
    case JetType::Double:
        return FormatReal(value.real);
    case JetType::DateTime: {
        // The fixed-width form below has no place for a sign, so a negative year is treated like
        // an invalid date.
        if (!value.date.IsValid() || value.date.GetYear() < 0)
            return "NULL";
        char buffer[32];
        // Fourteen digits from year to second: 5 March 2004, 07:08:09 becomes '20040305070809'.
        // With the leading zeros, comparing two such texts also compares their times.
        std::snprintf(buffer, sizeof buffer, "'%04d%02d%02d%02d%02d%02d'", value.date.GetYear(), value.date.GetMonth(),
                      value.date.GetDay(), value.date.GetHour(), value.date.GetMinute(), value.date.GetSecond());
        return std::string(buffer);
    }
    case JetType::Text:
    case JetType::Memo:
    case JetType::GUID:
        return QuoteSqlText(value.text);
    case JetType::Numeric:
        // Decimal text goes in unquoted as a number, with no detour through a double that could
        // round it. Other text is quoted, and an empty one becomes NULL.
        return IsDecimalText(value.text) ? value.text : QuoteSqlText(value.text);
    case JetType::Binary:
    case JetType::OLE: {
        static const char* digits = "0123456789ABCDEF";
        // Builds a blob literal with two hex digits a byte: the bytes 10 and 255 give X'0AFF'. A
        // value that is not null but has no bytes gives X'', an empty blob and not NULL.
        std::string out = "X'";
        for (uint8_t b : value.bytes) {
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        return out + "'";
    }
    }
    // No type admitted by the first switch gets here, as the second one returns for each of them.
    // A type added to the first switch needs a case in the second as well.
    return std::nullopt;
}

// Adds one line and hands the UI the whole text so far. Errors and warnings are counted, and the
// dialog picks its closing message from the counts; an error added here does not stop the run by
// itself.
void CConversion::AddMessage(int type, const std::string& text) {
    if (!m_messages.empty())
        m_messages += "\r\n";
    if (type == msgError) {
        m_messages += "Error: ";
        ++m_errors;
    } else if (type == msgWarning) {
        m_messages += "Warning: ";
        ++m_warnings;
    } else {
        m_messages += "Info: ";
    }
    m_messages += text;
    m_ui.ShowMessages(m_messages);
}

// Returns false in every case, so that a step can report and stop in one statement. The error
// count is left as it was: a fatal failure is known by the result of Run.
bool CConversion::FailConversion(const std::string& text) {
    m_ui.ShowProgress(0);
    m_ui.ShowFailure(text);
    if (m_destination) {
        // Closing rolls back the open transaction and lets go of the file before it is removed.
        // The null handle keeps the destructor from closing it a second time.
        sqlite3_close_v2(m_destination);
        m_destination = nullptr;
    }
    // Only the file this run made goes: a herd that stood at the destination is never touched.
    if (!m_workPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_workPath, ec);
        m_workPath.clear();
    }
    return false;
}

// Common start of each step. Events are pumped before the flag is read, so a cancel asked for
// between two steps is seen before the next one does any work. The information line may be null.
bool CConversion::Begin(const char* activity, const char* information) {
    m_ui.ShowActivity(activity);
    if (information)
        AddMessage(msgInformation, information);
    m_ui.Pump();
    return !m_cancel;
}

bool CConversion::Exec(const std::string& sql, std::string& error) {
    return ExecuteSql(m_destination, sql, error);
}

bool CConversion::ExecuteSql(sqlite3* db, const std::string& sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // SQLite may fail without giving a message of its own, in which case the general text for the
    // result code is used. On success the error text is emptied, so an old reason does not linger.
    error = message ? message : (rc == SQLITE_OK ? "" : sqlite3_errstr(rc));
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

bool CConversion::Run() {
    // The chain stops at the first false. Each step uses what earlier ones left behind: the
    // staging copy, its reader, the work file and the open transaction.
    return OpenSourceDatabase() && UpgradeOldSchema() && CreateDestination() && PrepareDestination() &&
           ConvertData() && FinalizeDestination();
}

bool CConversion::OpenSourceDatabase() {
    if (!Begin("Opening source database", nullptr))
        return false;
    // The new file would take the old one's place: the only copy of the old herd would be gone.
    // Another spelling of the path or a link to the file is the same file.
    std::error_code sameError;
    // A destination that does not exist yet is the usual case. The call then gives false, and the
    // error code is ignored on purpose.
    if (std::filesystem::equivalent(m_sourcePath, m_destinationPath, sameError))
        return FailConversion("The converted herd database must be saved under another name than the herd "
                              "database that is converted.");
    std::string error;
    if (!m_source.Open(m_sourcePath, error))
        return FailConversion("Cannot open file " + m_sourcePath + ": " + error);
    m_staging = std::make_unique<COldHerdStaging>();
    if (!m_staging->Create(error))
        return FailConversion("Cannot open file " + m_sourcePath + ": " + error);
    const std::vector<std::string> tables = COldHerdStaging::TablesToLoad();
    // What the reader had to leave out is shown as it goes; the window stays alive between rows, so
    // a cancel is seen within a table.
    auto takeWarnings = [this] {
        for (const std::string& warning : m_source.TakeWarnings())
            AddMessage(msgWarning, warning);
    };
    auto betweenRows = [&] {
        takeWarnings();
        m_ui.Pump();
        return !m_cancel;
    };
    for (size_t i = 0; i < tables.size(); ++i) {
        // Progress counts tables, not rows, so a large table holds the bar still while its rows
        // are loaded.
        m_ui.ShowProgress(static_cast<int>(i * 100 / tables.size()));
        m_ui.Pump();
        if (m_cancel)
            return false;
        const COldHerdStaging::Load loaded = m_staging->LoadTable(m_source, tables[i], error, betweenRows);
        // Warnings raised after the last call of betweenRows would otherwise wait for the next
        // table or be missed after the last one.
        takeWarnings();
        switch (loaded) {
        case COldHerdStaging::Load::Stopped:
            return false;
        case COldHerdStaging::Load::Loaded:
            break;
        case COldHerdStaging::Load::Missing:
            // A missing table is not reported yet. Its reason is kept for CopyTable, which shows
            // it when the turn of that table comes, so a table that is loaded but not copied under
            // its own name causes no error line.
            m_loadErrors[tables[i]] = error;
            break;
        case COldHerdStaging::Load::Failed:
            AddMessage(msgError, "Cannot process table " + tables[i] + " in source database: " + error);
            break;
        }
    }
    m_ui.ShowProgress(100);
    // From here on the staging copy is the only input.
    m_source.Close();
    // Reports of a range the program no longer has.
    if (!m_loadErrors.count("ReportQueryToUse") &&
        sqlite3_exec(m_staging->Handle(),
                     "DELETE FROM ReportQueryToUse WHERE ReportID >= 4000001 AND ReportID <= 5000000", nullptr,
                     nullptr, nullptr) != SQLITE_OK)
        return FailConversion("Cannot open file " + m_sourcePath + ": " + sqlite3_errmsg(m_staging->Handle()));
    return true;
}

bool CConversion::UpgradeOldSchema() {
    if (!Begin("Checking version", nullptr))
        return false;
    COldSchemaUpgrade upgrade(m_staging->Handle(), *this, m_language);
    if (!upgrade.Run())
        return false;
    // The connection that made the changes is closed before the same file is opened again for
    // reading, so the reader starts from the upgraded tables.
    m_staging->CloseHandle();
    m_staged = std::make_unique<CStagedSource>();
    std::string error;
    if (!m_staged->Open(m_staging->Path(), error))
        return FailConversion("Cannot open file " + m_sourcePath + ": " + error);
    return true;
}

bool CConversion::CreateDestination() {
    if (!Begin("Creating destination database", "Creating destination database..."))
        return false;
    // The resource is a complete database file, not a script: its bytes are written out unchanged
    // and then opened by SQLite.
    QFile resource(":/HRDX/130");
    if (!resource.open(QIODevice::ReadOnly))
        return FailConversion("The database schema resource was not found");
    const QByteArray bytes = resource.readAll();
    // The new herd is made under the file replacer's temporary name and takes the destination's
    // place in one step once it is complete.
    m_output = std::make_unique<platform::FileReplacer>(m_destinationPath);
    // The flush has to come before SQLite opens the file by its path, or it could find bytes
    // missing that are still in this writer's buffer.
    if (!m_output->Open() || !m_output->Write(bytes.constData(), static_cast<size_t>(bytes.size())) ||
        !m_output->Flush()) {
        // The reason is copied before the reset destroys the object that holds it. The work path
        // is not set yet, so FailConversion has no file to remove.
        const std::string why = m_output->ErrorString();
        m_output.reset();
        return FailConversion("Cannot create new herd file " + m_destinationPath + ": " + why);
    }
    m_workPath = m_output->TemporaryPath();
    // Without the create flag, a work file that has gone is an error instead of a new empty
    // database. A handle that SQLite gives out despite the failure is closed by FailConversion.
    if (sqlite3_open_v2(m_workPath.c_str(), &m_destination, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return FailConversion("Cannot open database file " + m_destinationPath);
    std::string error;
    // SQLite ignores this setting inside a transaction, so it must come before BEGIN.
    if (!Exec("PRAGMA foreign_keys = ON", error))
        return FailConversion("Error creating database file " + error);
    // One transaction covers the emptying and all the inserts. It also spares a commit to disk for
    // every row.
    if (!Exec("BEGIN", error))
        return FailConversion("Cannot start transaction in database file " + m_destinationPath + ": " + error);
    return true;
}

bool CConversion::PrepareDestination() {
    if (!Begin("Preparing destination database", "Preparing destination database..."))
        return false;
    // The version has to be read before the tables are emptied, because Version is one of them.
    // ConvertData writes it back after the copy.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_destination,
                           "SELECT [MajorVersionNumber], [MinorVersionNumber], [EditionNumber], [VersionDate] FROM "
                           "[Version] ORDER BY [MajorVersionNumber] DESC, [MinorVersionNumber] DESC, [EditionNumber] "
                           "DESC",
                           -1, &statement, nullptr) != SQLITE_OK)
        return FailConversion(
            "The Vantora conversion program is unable to read the version number from the destination database file.");
    const int rc = sqlite3_step(statement);
    // The highest version comes first in the sort, so one step is enough. With no row at all the
    // defaults set in the class stay in force.
    if (rc == SQLITE_ROW) {
        m_major = sqlite3_column_int(statement, 0);
        m_minor = sqlite3_column_int(statement, 1);
        m_edition = sqlite3_column_int(statement, 2);
        const unsigned char* date = sqlite3_column_text(statement, 3);
        m_versionDate = date ? reinterpret_cast<const char*>(date) : "";
    }
    // The date was copied above because its pointer dies with the statement. Finalizing before the
    // result is judged means that no failure path leaves a statement open.
    sqlite3_finalize(statement);
    if (rc == SQLITE_BUSY)
        return FailConversion(
            "The Vantora conversion program is unable to acquire a lock on the destination database file.");
    if (rc == SQLITE_ERROR || rc == SQLITE_MISUSE)
        return FailConversion("There was an error reading the version information from the destination database file.");
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return FailConversion(
            "There was an unexpected error reading the version information from the destination database file.");

    const auto& tables = TableList();
    std::string error;
    for (size_t i = 0; i < tables.size(); ++i) {
        m_ui.ShowProgress(static_cast<int>(i * 100 / tables.size()));
        // Goes backwards through the list, from ResultingExpectedEvent to Breed, so that referring
        // rows are gone before the rows they refer to.
        const std::string& table = tables[tables.size() - 1 - i];
        if (!Exec("DELETE FROM " + Bracketed(table) + ";", error))
            return FailConversion("Cannot remove old data from table " + table + ": " + error);
    }
    // Must follow the deletes, which would take this row away, and precede the copy, so that rows
    // holding event type -1 find a match. The row's own CutoffEventTypeID is -1 too, so it refers
    // to itself.
    if (!Exec("INSERT INTO [EventType] ([EventTypeID], [EventName], [CanDelete], [DeleteRemindersWithin], "
              "[EventCost], [AutoMoveToGroup], [AbbreviatedEventName], [CutoffEventTypeID]) VALUES (-1, "
              "'(reserved)', 0, NULL, 0.0000, -1, NULL, -1);",
              error))
        return FailConversion("Cannot insert placeholder record into EventType table : " + error);
    m_ui.ShowProgress(100);
    return true;
}

bool CConversion::ConvertData() {
    if (!Begin("Converting data", "Starting data conversion..."))
        return false;
    const auto& tables = TableList();
    for (size_t i = 0; i < tables.size(); ++i) {
        // With 42 tables, index 21 shows 50 and the last index, 41, shows 97; the full 100 is set
        // after the loop.
        m_ui.ShowProgress(static_cast<int>(i * 100 / tables.size()));
        // False means a cancel or a fatal failure. A table that could not be read gives true, and
        // the next one is tried.
        if (!CopyTable(tables[i]))
            return false;
    }
    char sql[256];
    // Records the version read from the new file's own template. The quoted date is a temporary
    // that lives until the call ends, so its pointer holds for as long as it is used.
    std::snprintf(sql, sizeof sql,
                  "INSERT INTO [Version] ([MajorVersionNumber], [MinorVersionNumber], [EditionNumber], [VersionDate]) "
                  "VALUES (%d, %d, %d, %s)",
                  m_major, m_minor, m_edition, m_versionDate.empty() ? "NULL" : QuoteSqlText(m_versionDate).c_str());
    std::string error;
    if (!Exec(sql, error))
        return FailConversion("Cannot insert version record into destination database: " + error);
    m_ui.ShowProgress(100);
    return true;
}

// Copies one table row by row. It returns true even when the table cannot be opened or breaks off
// midway, after adding an error; false is kept for a cancel and for a column type that cannot be
// converted.
bool CConversion::CopyTable(const std::string& table) {
    m_ui.ShowActivity("Converting data: " + table);
    AddMessage(msgInformation, "Converting table " + table + "...");
    std::vector<CSourceColumn> columns;
    std::string error;
    if (!m_staged->OpenTable(table, columns, error)) {
        // The reason noted while loading says why the table is absent from the staging copy, so it
        // is preferred to the reader's own error.
        const auto unread = m_loadErrors.find(table);
        AddMessage(msgError, "Cannot process table " + table + " in source database: " +
                                 (unread != m_loadErrors.end() ? unread->second : error));
        return true;
    }
    // A column of a type the conversion does not know would lose every row of the table: stop.
    for (const CSourceColumn& c : columns)
        if (!FormatValue(CSourceValue{}, c.type, c.name))
            return FailConversion("The column " + c.name + " of table " + table +
                                  " has a type the conversion program does not know (" + std::to_string(c.type) +
                                  ").");
    // The first half of the statement is the same for every row and is built once. The values
    // below must follow the same column order.
    std::string head = "INSERT INTO " + Bracketed(table) + " (";
    for (size_t i = 0; i < columns.size(); ++i)
        head += (i ? ", " : "") + Bracketed(columns[i].name);
    head += ") VALUES (";

    std::vector<CSourceValue> row;
    for (;;) {
        m_ui.Pump();
        // The transaction is left open here; the destructor rolls it back and removes the work
        // file.
        if (m_cancel)
            return false;
        const int got = m_staged->NextRow(row, error);
        // A negative result is a read failure and 0 is the end of the table. Rows already inserted
        // before a failure stay in the new herd.
        if (got < 0) {
            AddMessage(msgError, "Cannot process table " + table + " in source database: " + error);
            return true;
        }
        if (got == 0)
            return true;
        if (row.size() != columns.size())
            continue; // an unreadable row is left out
        std::string sql = head;
        for (size_t i = 0; i < columns.size(); ++i)
            sql += (i ? ", " : "") + *FormatValue(row[i], columns[i].type, columns[i].name);
        sql += ");";
        // A refused row costs only itself: SQLite undoes the failed statement, the transaction
        // stays open and the loop goes on. The message carries the full statement, so the lost
        // values can be read there.
        if (!Exec(sql, error)) {
            if (error.find("foreign key") != std::string::npos || error.find("FOREIGN KEY") != std::string::npos)
                AddMessage(msgWarning, "Foreign key constraint violation: " + sql);
            else
                AddMessage(msgError, "Insert statement failed: <" + sql + ">: " + error);
        }
    }
}

bool CConversion::FinalizeDestination() {
    if (!Begin("Cleaning up", "Finalizing..."))
        return false;
    std::string error;
    // Until this succeeds, nothing that was copied is permanent. A constraint check deferred by
    // the schema would also fail here, not at its insert.
    if (!Exec("COMMIT", error))
        return FailConversion("Cannot commit changes in new database: " + error);
    // The connection is closed before the file is moved, so SQLite no longer holds it under its
    // temporary name.
    sqlite3_close_v2(m_destination);
    m_destination = nullptr;
    m_staged->Close();
    // The finished file is synced and takes the destination's place in one step.
    m_workPath.clear();
    // The work path was cleared first because the file now belongs to the replacer. Otherwise the
    // clean-up in FailConversion or the destructor would still try to remove it.
    if (!m_output->Commit())
        return FailConversion("Cannot create new herd file " + m_destinationPath + ": " +
                              m_output->ErrorString());
    return true;
}
