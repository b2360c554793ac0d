#pragma once
// Access (Jet 3 and Jet 4) database files written from the published page format, so that the
// reader of old herd files is tested on real files without keeping binary files in the tree.
// A file holds the catalog (MSysObjects) and the tables given, each with its table definition
// page, its rows packed into data pages of its own (as many as they need) and a usage map of the
// first or second kind. A memo or long binary value of more than 64 bytes is stored on long
// value pages: in one row of such a page when it fits one, else in a chain of parts over several
// pages. Jet 3 rows longer than 256 bytes get their jump table. There are no indexes.
#include "OldHerdSource.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vttest {

enum class JetVersion { Jet3, Jet4 };

struct JetRow {
    std::vector<CSourceValue> values; // one per column; a yes/no value in `integer`
    bool deleted = false;             // stored, but marked deleted in its page
    // Stored on a later data page of the table and reached through a pointer left in its place,
    // as an edited row that no longer fits its page is.
    bool moved = false;
};

struct JetTable {
    std::string name;
    std::vector<CSourceColumn> columns; // Text columns hold up to 255 characters
    std::vector<JetRow> rows;
    bool compressedTexts = false; // Jet 4: texts in the compressed form of UCS-2
    bool mapOnPages = false;      // a usage map of the second kind, whose bits are on pages of their own
};

// A stored value: the member the column's type reads, set.
template <class T, class V> CSourceValue JetValue(T CSourceValue::*member, V value) {
    CSourceValue out;
    out.null = false;
    out.*member = T(value);
    return out;
}

// Where WriteJetFile put what the reader follows. A place in a page is the page's number times
// 256 plus the row's number in it.
struct JetFileLayout {
    size_t pageSize = 0;
    // Each table's data pages, in the order of its usage map; the catalog's come before every
    // table's, so a file cut short loses only the last tables' rows.
    std::map<std::string, std::vector<uint32_t>> dataPages;
    // Each table's values kept on long value pages, in the order their rows were written: the
    // places of each value's parts, first to last.
    std::map<std::string, std::vector<std::vector<uint32_t>>> longValues;
};

// Texts are given in UTF-8 and stored as UCS-2 (Jet 4) or in code page 1252 (Jet 3: Latin-1
// letters and the euro sign).
JetFileLayout WriteJetFile(const std::string& path, JetVersion version, const std::vector<JetTable>& tables);

// Damage done to a file WriteJetFile wrote, as a failing disk or a crashed program leaves it.
void ZeroJetPage(const std::string& path, JetVersion version, uint32_t page);
// The data page at `page` claims `rows` rows.
void SetJetRowCount(const std::string& path, JetVersion version, uint32_t page, uint32_t rows);
// The part of a long value at `part` leads on to `next`; with `empty`, its row keeps only that
// pointer and adds no bytes to the value.
void LinkLongValuePart(const std::string& path, JetVersion version, uint32_t part, uint32_t next, bool empty);

} // namespace vttest
