#pragma once
// A merged list: the animals that meet any of several check lists on one date, each once, with
// the values of the lists' shown conditions and the numbers (from 1) of the lists it meets.
#include "platform/core/DateTime.h"

#include <functional>
#include <string>
#include <vector>

class CHerdDocument;
class CQuery;

struct CMergedListRow {
    int animalID = -1;
    std::vector<std::string> cells; // one per column
    std::string listNumbers;        // "1,3"
};

struct CMergedListTable {
    std::vector<std::string> listNames; // the lists merged, numbered from 1
    // Each shown property once (OR-group openers give none): its heading with units, its plain name.
    std::vector<std::string> headings, names;
    std::vector<short> types;
    std::vector<CMergedListRow> rows; // in the order the animals first appear
};

enum class MergedListResult { Done, LoadFailed, RunFailed };

// Loads and evaluates the lists (identifiers of the document's check lists, in order) as of the
// date; progress gets the per cent of rows filled.
MergedListResult GenerateMergedList(CHerdDocument* document, const std::vector<int>& listIDs,
                                    const platform::DateTime& asOf, CMergedListTable& table,
                                    const std::function<void(int percent)>& progress = {});

// One line per merged list: "1 = Fresh Cows". The table keeps texts only, so it may outlive the lists.
std::vector<std::string> MergedListLegend(const CMergedListTable& table);
