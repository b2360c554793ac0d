#pragma once
// What a check list shows as of a date: one row per animal that meets it, one column per shown
// condition, the columns of test-day or per-milking figures of a period before the date, and the
// summary rows. The list view puts it on screen; printed lists and reports built on check lists
// generate the same table.
#include "platform/core/DateTime.h"

#include <functional>
#include <string>
#include <vector>

class CHerdDocument;
class CQuery;

struct CListColumn {
    std::string heading;
    int type = -1; // the list control's column types: 0 whole, 1 number then text, 2 decimal, 3 date, 4 text,
                   // -1 none
    bool rightAligned = false;
};

struct CListRow {
    int animalID = -1;
    std::vector<std::string> cells; // one per column
};

struct CListSummaryRow {
    std::string label;              // translated, upper-case
    std::vector<std::string> cells; // one per column; the first holds the label
};

struct CListTable {
    std::vector<CListColumn> columns;
    std::vector<CListRow> rows; // in the order the evaluation gave the animals
    std::vector<CListSummaryRow> summary;
    std::vector<int> animalIDs; // every identifier the evaluation returned
    int sortColumn = -1;        // the first shown condition with a sort, -1 none
    bool sortDescending = false;
};

// The additional-data columns of a list (the AdditionalData bits), in the order they are shown.
struct CAdditionalDataColumn {
    int bit;
    const char* heading; // untranslated
    int type;
};
const std::vector<CAdditionalDataColumn>& GetAdditionalDataColumns();
inline constexpr int kTestDayDataBits = 0xFFF; // bits 1 to 2048; the others are per-milking figures

// Evaluates the (loaded) list as of the date and fills the table; progress gets the per cent of
// rows done after each animal. False when the evaluation failed (the table is then empty).
bool GenerateQueryList(CHerdDocument* document, CQuery& list, const platform::DateTime& asOf,
                       CListTable& table, const std::function<void(int percent)>& progress = {});

// After a change to these animals only, brings a table that GenerateQueryList made up to date as it
// would make it for them: the list is evaluated for each of them, the cells of those it selects read
// again (a new row at the end for one it selects now), the rows of those it no longer selects taken
// out, and the summary rows worked out again. The animals whose rows changed, came or went are
// given back. False for a list with test-day or per-milking columns (those follow the herd's tests):
// it is generated again instead.
struct CListRowChanges {
    std::vector<int> changed, added, removed;
};
bool UpdateQueryListRows(CHerdDocument* document, CQuery& list, const platform::DateTime& asOf,
                         const std::vector<int>& animalIDs, CListTable& table, CListRowChanges& changes);

// An animal's value of a catalogue property as a list shows it: empty for the type's no-value marker.
class CAnimal;
class CQueryFieldDef;
std::string ShownPropertyValue(CAnimal& animal, const CQueryFieldDef& def, const platform::DateTime& asOf);

// The summary cells of the table's numeric columns, after the rows are in; the first column never
// gets one.
void AddSummaryRows(CListTable& table, int summaryData);
