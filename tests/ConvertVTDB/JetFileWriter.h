#pragma once
// Access (Jet 3 and Jet 4) database files written from the published page format, so that the
// reader of old herd files is tested on real files without keeping binary files in the tree.
// A file holds the catalog (MSysObjects) and the tables given, each with its table definition
// page, its rows packed into data pages of its own (as many as they need) and a usage map of the
// first or second kind. A memo or long binary value of more than 64 bytes is stored on long
// value pages: in one row of such a page when it fits one, else in a chain of parts over several
// pages. Jet 3 rows longer than 256 bytes get their jump table. There are no indexes.
#include "OldHerdSource.h"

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

// Texts are given in UTF-8 and stored as UCS-2 (Jet 4) or in code page 1252 (Jet 3: Latin-1
// letters and the euro sign). Returns the number of data pages each table's rows took.
std::map<std::string, int> WriteJetFile(const std::string& path, JetVersion version,
                                        const std::vector<JetTable>& tables);

} // namespace vttest
