#pragma once
// The base of every recordset: the rows of one table or view of a herd file or of the translation
// database.
//
// A subclass names its table (GetDefaultSQL, "[Breed]") and binds one member per column in
// DoFieldExchange. Open builds "SELECT ROWID , [col], ... FROM [table] WHERE <filter> ORDER BY
// <sort>" and loads each row into the members; Update writes the members back with bound
// parameters, as an INSERT after AddNew or an UPDATE of the current row after Edit. Every statement
// comes from the database's kept statements and goes back to them (see CVTDatabase). Open with a
// caller's own SELECT runs it unchanged (only its first statement); its columns are then read by
// name (GetLongValue ...) and no member is loaded.
//
// A bound member has no separate null flag: a marker value in the member stands for SQL NULL. A
// NULL column reads as the marker, and a member holding its marker is written as NULL:
//   whole number (int)   kNullLong, 1246576928
//   boolean (int)        kNullBool, 2 (0 false, 1 true)
//   double               kNullDouble, exactly -9.123e19
//   text                 the empty text; a text is always written as text, so '' and never NULL
//   date                 no date; a date that is not valid, or whose value is 0, also counts as none
//   money                the amount's null state
// Stored forms: dates as the 14-digit number YYYYMMDDhhmmss, booleans as 0 and 1, money as text
// with "." as decimal point (read with "." or ","), texts as UTF-8 (older 8-bit texts are decoded
// when read).
//
// An open recordset holds one use of the connection (see CVTDatabase). Recordsets are short-lived:
// construct one on the stack, set m_strFilter and m_strSort, Open, read or write, Close (or let the
// destructor close it). Inside a transaction every write belongs to it; outside, each write commits
// by itself. Every failure is thrown as CVTDBException.

#include "database/VTDatabase.h"
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

inline constexpr int kNullLong = 1246576928; // 0x4A4D4120
inline constexpr int kNullBool = 2;
inline constexpr double kNullDouble = -9.123e19;

// "No reference to another object" is written as -1 by most of the program and as NULL where a
// foreign key refuses -1. Both forms mean none.
bool IsNoReference(int id);
// The identifier a whole-number column holds, -1 for NULL.
inline int OrMinusOne(int id) {
    return id == kNullLong ? -1 : id;
}
// The filter that finds "no reference" in either form: "(<column> IS NULL OR <column> = -1)".
std::string NoReferenceFilter(std::string_view column);

class CVTDBFieldExchange {
public:
    enum FieldType { kLong = 0, kText = 1, kBool = 2, kDate = 3, kDouble = 4, kCurrency = 5 };

    struct FIELD_INFO {
        int type;
        // In square brackets, as written in statements: "[AnimalID]". The binders take the program's
        // own literal texts, which need no copy per recordset.
        std::string_view columnName;
        void* member;
    };
    using Fields = std::vector<FIELD_INFO>;

    // Each binder appends one binding; call them in the column order of the table's statements.
    static void BindLong(Fields& fields, const char* columnName, int* member);
    static void BindText(Fields& fields, const char* columnName, std::string* member);
    // A boolean member is an int: 0 false, 1 true, kNullBool none.
    static void BindBool(Fields& fields, const char* columnName, int* member);
    static void BindDate(Fields& fields, const char* columnName, platform::DateTime* member);
    static void BindDouble(Fields& fields, const char* columnName, double* member);
    static void BindCurrency(Fields& fields, const char* columnName, platform::Currency* member);
};

class CVTRecordSet {
public:
    // The database is borrowed and must outlive the recordset.
    explicit CVTRecordSet(CVTDatabase* database);
    virtual ~CVTRecordSet();
    CVTRecordSet(const CVTRecordSet&) = delete;
    CVTRecordSet& operator=(const CVTRecordSet&) = delete;

    std::string m_strFilter; // SQL condition without WHERE; set before Open
    std::string m_strSort;   // SQL ordering without ORDER BY; set before Open
    // The values of the "?" in m_strFilter and then m_strSort, in order. A filter that names one
    // row by its values rather than spelling them keeps one compiled statement for every row.
    VTSqlValues m_filterValues;

    // Opens with the generated SELECT and moves to the first row. Throws "Record set is already
    // open" or the library's message (prepare or first step).
    void Open();
    // Opens with a caller's SELECT, run unchanged with its "?" bound to the values in order; its
    // columns are read by name.
    void Open(std::string_view sql, const VTSqlValues& values = {});
    // Throws "Record set is not open", "No more records to read", or the library's message.
    void MoveNext();
    // True when there is no current row, also before the first Open.
    bool IsEOF() const { return m_eof; }
    // True from a successful Open to Close.
    bool IsOpen() const { return m_statement != nullptr; }
    // Throws "Record set is not open".
    void Close();
    // Closes and opens again with the generated SELECT of the current filter and sort, whatever
    // statement it was opened with. Throws "Record set is not open" or as Open.
    void Requery();

    // Stores every member's null marker and enters add mode; the current row stays. Throws
    // "Record set is not open".
    virtual void AddNew();
    // Enters edit mode on the current row. Throws "Record set is not open", "End of record set
    // reached".
    void Edit();
    // Writes every bound member: INSERT in add mode, UPDATE of the current row (by ROWID) in edit
    // mode; then neither mode. After an insert the new row is not the current row. Throws "Record
    // set is not open", "Attempt to update record set that is not in edit or add mode" or the
    // library's message (the mode then stays).
    void Update();
    // Deletes the current row by its ROWID; callers go on with MoveNext. Throws "Record set is not
    // open", "End of record set reached" or the library's message.
    void Delete();

    // The member's null marker; `member` is the address of a bound member. Throw "No such field".
    bool IsFieldNull(const void* member);
    void SetFieldNull(const void* member);

    // Columns of the current row by name (letter case ignored). Throw "Record set is not open", "No
    // more records to read", "No such column <name>".
    int GetLongValue(std::string_view column);
    bool GetBoolValue(std::string_view column);
    double GetDoubleValue(std::string_view column);
    std::string GetTextValue(std::string_view column);        // NULL reads as the empty text
    platform::DateTime GetDateValue(std::string_view column); // no date for NULL or an unreadable text
    bool IsColumnNull(std::string_view column);

    // Columns of the current row of a caller's statement by position (0 the first), read as a bound
    // member of the kind reads its column (NULL as the marker): for readers of many rows, which
    // select only what they use. Throw "Record set is not open", "No more records to read".
    int GetLongAt(int column) const;
    double GetDoubleAt(int column) const;
    std::string GetTextAt(int column) const;
    platform::DateTime GetDateAt(int column) const;
    platform::Currency GetCurrencyAt(int column) const;
    // The column as a key to order rows by as SQLite orders them: NULL as the least whole number,
    // a whole number as itself. False for any other value (a text, a real number, the least whole
    // number itself): the caller then leaves the order to SQLite.
    bool GetOrderKeyAt(int column, int64_t& key) const;

    // The SELECT that was prepared by the last Open.
    const std::string& GetSQL() const { return m_sql; }

protected:
    // The table or view in square brackets: "[Animal]".
    virtual std::string GetDefaultSQL() const { return {}; }
    virtual void DoFieldExchange(CVTDBFieldExchange::Fields& fields) { (void)fields; }

private:
    void OpenStatement(std::string sql, bool callersStatement, const VTSqlValues& values);
    // Gives the statement back to the database's kept statements.
    void ReturnStatement() noexcept;
    void LoadRow();
    int ColumnIndex(std::string_view column);
    sqlite3_value* ValueAt(int column) const;
    const CVTDBFieldExchange::FIELD_INFO& FindField(const void* member);
    void BuildFields();
    static bool IsNull(const CVTDBFieldExchange::FIELD_INFO& field);
    static void StoreNull(const CVTDBFieldExchange::FIELD_INFO& field);
    [[noreturn]] void ThrowLibraryError() const;

    CVTDatabase* m_database;
    sqlite3* m_connection = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    std::string m_sql;
    CVTDBFieldExchange::Fields m_fields;
    bool m_fieldsBuilt = false;
    bool m_eof = true;
    bool m_editMode = false;
    bool m_addMode = false;
    int64_t m_rowId = -1;
    bool m_callersStatement = false;
    std::vector<std::string> m_columnNames;
    bool m_columnNamesLoaded = false;
};
