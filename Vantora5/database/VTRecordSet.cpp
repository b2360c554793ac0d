/*
 * Reads the rows of a SELECT into bound members and writes those members back as INSERT or UPDATE.
 * Both Open forms end in OpenStatement, which takes one use of the connection, binds a compiled
 * statement and steps to the first row; a set m_statement then means open. MoveNext steps on and,
 * for the generated SELECT, has LoadRow fill the members and m_rowId. Update needs AddNew or Edit
 * before it, and an UPDATE or DELETE finds its row by m_rowId. Reading and writing share the field
 * list and the NULL markers, so both sides must change together.
 */
#include "database/VTRecordSet.h"

#include "platform/core/Text.h"

#include <sqlite3.h>

using platform::Currency;
using platform::DateTime;
using Field = CVTDBFieldExchange::FIELD_INFO;

bool IsNoReference(int id) {
    return id == -1 || id == kNullLong;
}

// The column name goes into the SQL as it stands. The outer brackets keep the OR in one piece when
// a caller joins the filter to others with AND.
std::string NoReferenceFilter(std::string_view column) {
    const std::string c(column);
    return "(" + c + " IS NULL OR " + c + " = -1)";
}

// The member's address is kept without its type, so the kind stored beside it alone says how to
// cast it back. Kind and pointer type must agree in every binder.
void CVTDBFieldExchange::BindLong(Fields& fields, const char* columnName, int* member) {
    fields.push_back({kLong, columnName, member});
}
void CVTDBFieldExchange::BindText(Fields& fields, const char* columnName, std::string* member) {
    fields.push_back({kText, columnName, member});
}
void CVTDBFieldExchange::BindBool(Fields& fields, const char* columnName, int* member) {
    fields.push_back({kBool, columnName, member});
}
void CVTDBFieldExchange::BindDate(Fields& fields, const char* columnName, DateTime* member) {
    fields.push_back({kDate, columnName, member});
}
void CVTDBFieldExchange::BindDouble(Fields& fields, const char* columnName, double* member) {
    fields.push_back({kDouble, columnName, member});
}
void CVTDBFieldExchange::BindCurrency(Fields& fields, const char* columnName, Currency* member) {
    fields.push_back({kCurrency, columnName, member});
}

namespace {

// A column of the current row is read through its value: one call into the library, which locks
// the connection, then plain reads of the value. Only one thread uses a connection, so the value
// needs no lock of its own.
std::string ColumnText(sqlite3_value* value) {
    // The text is fetched before its byte count, because this call may first convert a number to
    // UTF-8 text and the count must describe that form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!text)
        return {};
    return std::string(text, static_cast<size_t>(sqlite3_value_bytes(value)));
}
std::string ColumnText(sqlite3_stmt* statement, int column) {
    return ColumnText(sqlite3_column_value(statement, column));
}

// Money is written as text ("12.5"); the column's numeric affinity keeps it as a number where it
// reads as one. A real number is taken as it is stored, not through its 15-digit text form.
Currency ColumnCurrency(sqlite3_value* value) {
    if (sqlite3_value_type(value) == SQLITE_FLOAT)
        return Currency::FromDouble(sqlite3_value_double(value));
    // A whole number comes through its text as well: a stored 12 is parsed from "12". A text that
    // does not parse becomes the null amount, not an error.
    return Currency::Parse(ColumnText(value)).value_or(Currency::Null());
}

// Dates are stored as their 14 digits; the column's numeric affinity keeps them as integers,
// whose digits are split without a text form in between (a whole herd's events are many dates).
DateTime ColumnDate(sqlite3_value* value) {
    if (sqlite3_value_type(value) == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_value_int64(value);
        // Exactly 14 digits pass. 20240315093045 gives up its pairs from the right: 45, 30, 9, 15
        // and 3 land in parts[4] down to parts[0], and 2024 is left in v as the year. Shorter or
        // longer numbers go to the text parser below.
        if (v >= 10000000000000LL && v <= 99999999999999LL) {
            int parts[5];
            for (int i = 4; i >= 0; --i) {
                parts[i] = static_cast<int>(v % 100);
                v /= 100;
            }
            return DateTime(static_cast<int>(v), parts[0], parts[1], parts[2], parts[3], parts[4]);
        }
    }
    return DateTime::FromDBString(ColumnText(value));
}
DateTime ColumnDate(sqlite3_stmt* statement, int column) {
    return ColumnDate(sqlite3_column_value(statement, column));
}

} // namespace

CVTRecordSet::CVTRecordSet(CVTDatabase* database) : m_database(database) {}

CVTRecordSet::~CVTRecordSet() {
    // The statement goes back before the use is released, because the last release may close the
    // handle the statement belongs to.
    ReturnStatement();
    if (m_connection) {
        try {
            m_database->ReleaseConnection();
        } catch (const CVTDBException&) {
            // A database closed under an open recordset has nothing left to release.
        }
    }
}

// m_sql is the key under which the statement was taken, so it must not change while a statement is
// out. Clearing the pointer makes a second call, such as the destructor's after Close, do nothing.
void CVTRecordSet::ReturnStatement() noexcept {
    if (m_statement)
        m_database->ReturnStatement(m_sql, m_statement);
    m_statement = nullptr;
}

[[noreturn]] void CVTRecordSet::ThrowLibraryError() const {
    throw CVTDBException(m_connection ? sqlite3_errmsg(m_connection) : "");
}

// DoFieldExchange is virtual, so the base constructor could not reach a subclass's version; the
// list is built at each Open or at the first member lookup. The binders append, so without the
// clear a second Open would select each column twice.
void CVTRecordSet::BuildFields() {
    m_fields.clear();
    DoFieldExchange(m_fields);
    m_fieldsBuilt = true;
}

void CVTRecordSet::Open() {
    if (m_statement)
        throw CVTDBException("Record set is already open");
    BuildFields();
    // ROWID must stay column 0, since LoadRow takes the row's identity from there and field i from
    // column i + 1. With [ID] and [Name] bound for [Breed] the text is "SELECT ROWID , [ID],
    // [Name] FROM [Breed]".
    std::string sql = "SELECT ROWID ";
    for (const Field& f : m_fields)
        sql.append(", ").append(f.columnName);
    sql += " FROM " + GetDefaultSQL();
    if (!m_strFilter.empty())
        sql += " WHERE " + m_strFilter;
    if (!m_strSort.empty())
        sql += " ORDER BY " + m_strSort;
    OpenStatement(std::move(sql), false, m_filterValues);
}

void CVTRecordSet::Open(std::string_view sql, const VTSqlValues& values) {
    if (m_statement)
        throw CVTDBException("Record set is already open");
    BuildFields();
    // With true, MoveNext loads neither the members nor m_rowId, which keeps its -1. Updating or
    // deleting the current row needs its ROWID and so belongs to the generated SELECT.
    OpenStatement(std::string(sql), true, values);
}

void CVTRecordSet::OpenStatement(std::string sql, bool callersStatement, const VTSqlValues& values) {
    m_sql = std::move(sql);
    m_callersStatement = callersStatement;
    // Names read by column belong to one statement.
    m_columnNames.clear();
    m_columnNamesLoaded = false;
    m_connection = m_database->AcquireConnection();
    sqlite3_stmt* statement = nullptr;
    std::string error;
    try {
        statement = m_database->TakeStatement(m_sql);
        if (!statement)
            error = "No statement to run";
        else if (CVTDatabase::BindValues(statement, values) != SQLITE_OK)
            error = sqlite3_errmsg(m_connection);
    } catch (const CVTDBException& e) {
        error = e.GetMessage();
    }
    if (!error.empty() || !statement) {
        m_database->ReturnStatement(m_sql, statement);
        // Give the use back at once: a recordset opened again after a failure must not take a
        // second one, or a multi-user file would stay open for good.
        m_connection = nullptr;
        m_database->ReleaseConnection();
        throw CVTDBException(std::move(error));
    }
    m_statement = statement;
    // MoveNext refuses to step while m_eof is set, as it is in a new recordset and after a run to
    // the end, so it must be cleared before the first step.
    m_eof = false;
    m_editMode = false;
    m_addMode = false;
    MoveNext();
}

void CVTRecordSet::MoveNext() {
    if (!m_statement)
        throw CVTDBException("Record set is not open");
    if (m_eof)
        throw CVTDBException("No more records to read");
    // Stepping a finished statement again can make the library start over at the first row, which
    // is why the end check above comes first.
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) {
        m_eof = false;
        if (!m_callersStatement)
            LoadRow();
    } else if (rc == SQLITE_DONE) {
        // An empty result gets here on the first step, so Open succeeds with IsEOF true. The
        // members are not touched; Edit and Delete check m_eof before they use the row.
        m_eof = true;
    } else {
        ThrowLibraryError();
    }
}

void CVTRecordSet::LoadRow() {
    m_rowId = sqlite3_column_int64(m_statement, 0);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const Field& f = m_fields[i];
        sqlite3_value* value = sqlite3_column_value(m_statement, static_cast<int>(i) + 1);
        // NULL is tested first because the library would read it as 0 or as no text: a NULL whole
        // number would become a real 0 and be written back as 0.
        if (sqlite3_value_type(value) == SQLITE_NULL) {
            StoreNull(f);
            continue;
        }
        switch (f.type) {
        case CVTDBFieldExchange::kLong:
        case CVTDBFieldExchange::kBool:
            *static_cast<int*>(f.member) = sqlite3_value_int(value);
            break;
        case CVTDBFieldExchange::kText:
            *static_cast<std::string*>(f.member) = AnsiToUTF8(ColumnText(value));
            break;
        case CVTDBFieldExchange::kDate:
            *static_cast<DateTime*>(f.member) = ColumnDate(value);
            break;
        case CVTDBFieldExchange::kDouble:
            *static_cast<double*>(f.member) = sqlite3_value_double(value);
            break;
        case CVTDBFieldExchange::kCurrency:
            *static_cast<Currency*>(f.member) = ColumnCurrency(value);
            break;
        }
    }
}

void CVTRecordSet::Close() {
    if (!m_statement)
        throw CVTDBException("Record set is not open");
    ReturnStatement();
    // Cleared before the release, so that if ReleaseConnection throws, the destructor does not try
    // to give the same use back again.
    m_connection = nullptr;
    m_rowId = -1;
    m_database->ReleaseConnection();
}

void CVTRecordSet::Requery() {
    if (!m_statement)
        throw CVTDBException("Record set is not open");
    Close();
    Open();
}

void CVTRecordSet::AddNew() {
    if (!m_statement)
        throw CVTDBException("Record set is not open");
    for (const Field& f : m_fields)
        StoreNull(f);
    // Update looks at the edit flag first, so it has to be cleared here or an earlier Edit would
    // turn the insert into an UPDATE.
    m_editMode = false;
    m_addMode = true;
}

void CVTRecordSet::Edit() {
    if (!m_statement)
        throw CVTDBException("Record set is not open");
    if (m_eof)
        throw CVTDBException("End of record set reached");
    m_editMode = true;
}

void CVTRecordSet::Update() {
    if (!m_statement)
        throw CVTDBException("Record set is not open");
    std::string sql;
    // The texts hold only names and "?", so all rows of a table share one compiled statement. Two
    // bound columns give "UPDATE [Breed] SET [ID] = ?, [Name] = ? WHERE ROWID = ?", with the
    // members as parameters 1 and 2 and m_rowId as 3.
    if (m_editMode) {
        sql = "UPDATE " + GetDefaultSQL() + " SET ";
        for (size_t i = 0; i < m_fields.size(); ++i)
            sql.append(i ? ", " : "").append(m_fields[i].columnName).append(" = ?");
        sql += " WHERE ROWID = ?";
    } else if (m_addMode) {
        sql = "INSERT INTO " + GetDefaultSQL() + " (";
        for (size_t i = 0; i < m_fields.size(); ++i)
            sql.append(i ? ", " : "").append(m_fields[i].columnName);
        sql += ") VALUES (";
        for (size_t i = 0; i < m_fields.size(); ++i)
            sql += i ? ", ?" : "?";
        sql += ")";
    } else {
        throw CVTDBException("Attempt to update record set that is not in edit or add mode");
    }

    sqlite3_stmt* statement = m_database->TakeStatement(sql);
    // The exception is built first because giving the statement back resets it and may replace the
    // library's message.
    auto fail = [&]() {
        CVTDBException error(sqlite3_errmsg(m_connection));
        m_database->ReturnStatement(sql, statement);
        throw error;
    };
    int parameter = 1;
    for (const Field& f : m_fields) {
        int rc = SQLITE_OK;
        if (f.type == CVTDBFieldExchange::kText) {
            // An empty text is stored as an empty text, never as NULL.
            rc = sqlite3_bind_text(statement, parameter, static_cast<std::string*>(f.member)->c_str(), -1,
                                   SQLITE_TRANSIENT);
        } else if (IsNull(f)) {
            rc = sqlite3_bind_null(statement, parameter);
        } else {
            switch (f.type) {
            case CVTDBFieldExchange::kLong:
            case CVTDBFieldExchange::kBool:
                rc = sqlite3_bind_int(statement, parameter, *static_cast<int*>(f.member));
                break;
            case CVTDBFieldExchange::kDouble:
                rc = sqlite3_bind_double(statement, parameter, *static_cast<double*>(f.member));
                break;
            case CVTDBFieldExchange::kDate: {
                const std::string text = static_cast<DateTime*>(f.member)->ToDBString();
                // SQLITE_TRANSIENT makes the library copy the digits; the local text is gone
                // before the statement is stepped.
                rc = sqlite3_bind_text(statement, parameter, text.c_str(), -1, SQLITE_TRANSIENT);
                break;
            }
            case CVTDBFieldExchange::kCurrency: {
                const std::string text = static_cast<Currency*>(f.member)->ToString();
                rc = sqlite3_bind_text(statement, parameter, text.c_str(), -1, SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            fail();
        ++parameter;
    }
    if (m_editMode && sqlite3_bind_int64(statement, parameter, m_rowId) != SQLITE_OK)
        fail();
    if (sqlite3_step(statement) != SQLITE_DONE)
        fail();
    m_database->ReturnStatement(sql, statement);
    // The modes end only after the write succeeded, so a caller can correct a member and call
    // Update again.
    m_editMode = false;
    m_addMode = false;
}

void CVTRecordSet::Delete() {
    if (!m_statement)
        throw CVTDBException("Record set is not open");
    if (m_eof)
        throw CVTDBException("End of record set reached");
    m_database->ExecuteSQL("DELETE FROM " + GetDefaultSQL() + " WHERE ROWID = " + std::to_string(m_rowId));
    m_rowId = -1;
}

const Field& CVTRecordSet::FindField(const void* member) {
    // Members can be tested before the first Open; the bindings do not depend on the statement.
    if (!m_fieldsBuilt)
        BuildFields();
    for (const Field& f : m_fields)
        if (f.member == member)
            return f;
    throw CVTDBException("No such field");
}

bool CVTRecordSet::IsFieldNull(const void* member) {
    return IsNull(FindField(member));
}

void CVTRecordSet::SetFieldNull(const void* member) {
    StoreNull(FindField(member));
}

bool CVTRecordSet::IsNull(const Field& f) {
    switch (f.type) {
    case CVTDBFieldExchange::kLong:
        return *static_cast<const int*>(f.member) == kNullLong;
    case CVTDBFieldExchange::kText:
        return static_cast<const std::string*>(f.member)->empty();
    case CVTDBFieldExchange::kBool:
        return *static_cast<const int*>(f.member) == kNullBool;
    case CVTDBFieldExchange::kDate: {
        const auto* date = static_cast<const DateTime*>(f.member);
        return !date->IsValid() || date->Days() == 0.0;
    }
    case CVTDBFieldExchange::kDouble:
        return *static_cast<const double*>(f.member) == kNullDouble;
    case CVTDBFieldExchange::kCurrency:
        return static_cast<const Currency*>(f.member)->IsNull();
    }
    return false;
}

// Each marker set here must be one that IsNull recognises, otherwise Update would write it as a
// real value. A new field kind needs a case here, in IsNull, in LoadRow and in Update.
void CVTRecordSet::StoreNull(const Field& f) {
    switch (f.type) {
    case CVTDBFieldExchange::kLong:
        *static_cast<int*>(f.member) = kNullLong;
        break;
    case CVTDBFieldExchange::kText:
        static_cast<std::string*>(f.member)->clear();
        break;
    case CVTDBFieldExchange::kBool:
        *static_cast<int*>(f.member) = kNullBool;
        break;
    case CVTDBFieldExchange::kDate:
        *static_cast<DateTime*>(f.member) = DateTime::Null();
        break;
    case CVTDBFieldExchange::kDouble:
        *static_cast<double*>(f.member) = kNullDouble;
        break;
    case CVTDBFieldExchange::kCurrency:
        static_cast<Currency*>(f.member)->SetNull();
        break;
    }
}

int CVTRecordSet::ColumnIndex(std::string_view column) {
    if (!m_columnNamesLoaded) {
        if (!m_statement)
            throw CVTDBException("Record set is not open");
        if (m_eof)
            throw CVTDBException("No more records to read");
        m_columnNames.clear();
        const int count = sqlite3_column_count(m_statement);
        for (int i = 0; i < count; ++i) {
            const char* name = sqlite3_column_name(m_statement, i);
            m_columnNames.emplace_back(name ? name : "");
        }
        m_columnNamesLoaded = true;
    }
    // Checked again because the cached names outlive the row: after Close or at the end of the
    // rows the list is still loaded.
    if (!m_statement)
        throw CVTDBException("Record set is not open");
    if (m_eof)
        throw CVTDBException("No more records to read");
    // Callers nearly always spell the name as the statement does: that plain comparison first, the
    // case-blind one (a fold per character) only when it finds nothing.
    for (size_t i = 0; i < m_columnNames.size(); ++i)
        if (m_columnNames[i] == column)
            return static_cast<int>(i);
    // With columns "ID" and "Name", "name" fails the first loop and is found here as 1. Where
    // several columns match, the leftmost is returned.
    for (size_t i = 0; i < m_columnNames.size(); ++i)
        if (platform::EqualsNoCase(m_columnNames[i], column))
            return static_cast<int>(i);
    throw CVTDBException("No such column " + std::string(column));
}

// A NULL column reads as 0 here, not as kNullLong as in GetLongAt, and so as false in
// GetBoolValue; IsColumnNull tells the two apart. ColumnIndex throws before the library is handed
// a closed statement.
int CVTRecordSet::GetLongValue(std::string_view column) {
    return sqlite3_column_int(m_statement, ColumnIndex(column));
}

bool CVTRecordSet::GetBoolValue(std::string_view column) {
    return GetLongValue(column) != 0;
}

double CVTRecordSet::GetDoubleValue(std::string_view column) {
    return sqlite3_column_double(m_statement, ColumnIndex(column));
}

std::string CVTRecordSet::GetTextValue(std::string_view column) {
    return AnsiToUTF8(ColumnText(m_statement, ColumnIndex(column)));
}

DateTime CVTRecordSet::GetDateValue(std::string_view column) {
    return ColumnDate(m_statement, ColumnIndex(column));
}

bool CVTRecordSet::IsColumnNull(std::string_view column) {
    return sqlite3_column_type(m_statement, ColumnIndex(column)) == SQLITE_NULL;
}

// Positions count in the statement as run, so under the generated SELECT 0 is the ROWID and the
// first bound member is 1. The caller must pass a column that exists. The value lasts only as long
// as the current row, so the readers copy out of it at once.
sqlite3_value* CVTRecordSet::ValueAt(int column) const {
    if (!m_statement)
        throw CVTDBException("Record set is not open");
    if (m_eof)
        throw CVTDBException("No more records to read");
    return sqlite3_column_value(m_statement, column);
}

int CVTRecordSet::GetLongAt(int column) const {
    sqlite3_value* value = ValueAt(column);
    return sqlite3_value_type(value) == SQLITE_NULL ? kNullLong : sqlite3_value_int(value);
}

double CVTRecordSet::GetDoubleAt(int column) const {
    sqlite3_value* value = ValueAt(column);
    return sqlite3_value_type(value) == SQLITE_NULL ? kNullDouble : sqlite3_value_double(value);
}

std::string CVTRecordSet::GetTextAt(int column) const {
    sqlite3_value* value = ValueAt(column);
    return sqlite3_value_type(value) == SQLITE_NULL ? std::string() : AnsiToUTF8(ColumnText(value));
}

DateTime CVTRecordSet::GetDateAt(int column) const {
    sqlite3_value* value = ValueAt(column);
    return sqlite3_value_type(value) == SQLITE_NULL ? DateTime::Null() : ColumnDate(value);
}

Currency CVTRecordSet::GetCurrencyAt(int column) const {
    sqlite3_value* value = ValueAt(column);
    return sqlite3_value_type(value) == SQLITE_NULL ? Currency::Null() : ColumnCurrency(value);
}

// SQLite sorts NULL before every number, so NULL, -5 and 7 give INT64_MIN, -5 and 7, which keeps
// the same order.
bool CVTRecordSet::GetOrderKeyAt(int column, int64_t& key) const {
    sqlite3_value* value = ValueAt(column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        key = INT64_MIN;
        return true;
    case SQLITE_INTEGER:
        key = sqlite3_value_int64(value);
        // The least whole number would tie with NULL, so it is refused, although key has already
        // been written.
        return key != INT64_MIN;
    default:
        return false;
    }
}
