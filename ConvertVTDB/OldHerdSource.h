#pragma once
// The old herd database as the conversion reads it: tables of typed values. The column types are
// those of the Access (Jet) engine, which the reader of old files reports for every column.
#include "platform/core/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Jet column type codes.
enum class JetType : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    DateTime = 8,
    Binary = 9,
    Text = 10,
    OLE = 11,
    Memo = 12,
    GUID = 15,
    Numeric = 16,
};

struct CSourceColumn {
    std::string name;
    int type = 0; // a JetType code; any other code is unknown to the conversion
};

// One value of a row. Which member holds it follows the column's type: whole numbers and yes/no in
// `integer`, Single and Double in `real`, Currency in `money` (ten-thousandths), DateTime in
// `date`, Text, Memo, GUID and Numeric (its exact decimal digits) in `text`, Binary and OLE in
// `bytes`.
struct CSourceValue {
    bool null = true;
    int64_t integer = 0;
    double real = 0;
    int64_t money = 0;
    platform::DateTime date;
    std::string text;
    std::vector<uint8_t> bytes;
};

class IOldHerdSource {
public:
    virtual ~IOldHerdSource() = default;
    // Opens the old herd read-only; false with the reason.
    virtual bool Open(const std::string& path, std::string& error) = 0;
    // Opens one table for reading its rows in stored order; false with the reason when the old
    // herd lacks it or it cannot be read.
    virtual bool OpenTable(const std::string& table, std::vector<CSourceColumn>& columns, std::string& error) = 0;
    // The next row of the open table: 1 a row, 0 the end, -1 a failure (with the reason).
    virtual int NextRow(std::vector<CSourceValue>& row, std::string& error) = 0;
    // What the reader left out of the rows read since it was last asked (a value it could not
    // follow), each naming the table and the row.
    virtual std::vector<std::string> TakeWarnings() { return {}; }
    virtual void Close() = 0;
};
