/*
 * Fills the table a check list shows: it runs the list, makes a column for each shown condition,
 * adds the figures of tests or milkings where the list asks for them, then writes the rows of the
 * selected animals and last the summary rows. GenerateQueryList builds the whole table, and
 * UpdateQueryListRows patches a finished one for a few animals through the same helpers, so both
 * make their cells alike. Cells must be added in the order of the columns, because the two are
 * matched by position alone.
 */
#include "reports/QueryListData.h"

#include "database/Messages.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdReadPass.h"
#include "model/HerdSettings.h"
#include "model/VantoraObject.h"
#include "platform/core/Text.h"
#include "reports/Query.h"
#include "reports/SummaryStatistics.h"
#include "testday/TestDayDataReport.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

enum ColumnType { kWhole = 0, kNumberThenText = 1, kDecimal = 2, kNone = -1 };

std::string Whole(int value) {
    return std::to_string(value);
}

// The text of one additional figure of an animal's record.
std::string AdditionalValue(int bit, CIndividualTestDayData& record, CAnimal& animal, double milkPrice) {
    switch (bit) {
    case 1:
        return FormatDecimal(animal.ToHerdWeight(record.Milk), 2);
    case 2:
        // The price applies to 100 units of herd weight, so 80 units at a price of 20 give 80 /
        // 100 * 20 = 16.00.
        return FormatDecimal(animal.ToHerdWeight(record.Milk) / 100 * milkPrice, 2);
    case 4:
        return FormatDecimal(animal.ToHerdWeight(record.GetManagementLevelMilk()), 2);
    case 8:
        return FormatDecimal(animal.ToHerdWeight(record.GetECM()), 2);
    case 16:
        return FormatDecimal(animal.ToHerdWeight(record.GetFCM()), 2);
    case 32:
        return FormatDecimal(animal.ToHerdWeight(record.Fat), 2);
    case 64:
        return FormatDecimal(animal.ToHerdWeight(record.Protein), 2);
    case 128:
        return FormatDecimal(record.Milk > 0 ? record.GetFatPercent() : 0.0, 2);
    case 256:
        return FormatDecimal(record.Milk > 0 ? record.GetProteinPercent() : 0.0, 2);
    case 512:
        return FormatDecimal(record.GetProteinFatRatio(), 2);
    case 1024:
        return Whole(record.SCC);
    case 2048:
        return Whole(record.GetDIM());
    case 0x8000:
        return FormatDecimal(animal.ToHerdWeight(record.MilkingMilk), 2);
    case 0x10000:
        return Whole(record.MilkingTime);
    case 0x20000:
        return FormatDecimal(record.PeakTemperature, 1) + "\u00B0F";
    case 0x40000:
        return record.TemperatureFlag;
    case 0x80000:
        return record.SCCIndication;
    case 0x100000:
        return Whole(record.Conductivity);
    default:
        return {};
    }
}

} // namespace

const std::vector<CAdditionalDataColumn>& GetAdditionalDataColumns() {
    // The order here is the order of the columns within one date. The heading Milk Wt stands
    // twice, for bit 1 and for bit 0x8000, but GenerateQueryList never puts both in one table,
    // since it shows either the test-day bits or the others.
    static const std::vector<CAdditionalDataColumn> columns = {
        {1, "Milk Wt", kDecimal},
        {2, "Milk Val", kDecimal},
        {4, "ML Milk", kDecimal},
        {8, "EC Milk", kDecimal},
        {16, "FC Milk", kDecimal},
        {32, "Fat Wt", kDecimal},
        {64, "Pro Wt", kDecimal},
        {128, "Fat %", kDecimal},
        {256, "Pro %", kDecimal},
        {512, "Fat:Pro", kDecimal},
        {1024, "SCC", kWhole},
        {2048, "DIM", kWhole},
        {0x8000, "Milk Wt", kDecimal},
        {0x10000, "Milking Time", kWhole},
        {0x20000, "Peak Temp", kDecimal},
        {0x40000, "Temp Flag", kNumberThenText},
        {0x80000, "SCC Indicator", kNumberThenText},
        {0x100000, "Conductivity", kWhole},
    };
    return columns;
}

namespace {

// The list's conditions that have a column, in order.
std::vector<CQueryField*> ShownConditions(CQuery& list) {
    // The pointers belong to the list, so they hold only as long as its conditions are neither
    // removed nor replaced.
    std::vector<CQueryField*> shown;
    for (int i = 0; i < list.GetFieldCount(); ++i)
        if (CQueryField* condition = list.GetField(i); condition->Show)
            shown.push_back(condition);
    return shown;
}

// An animal's row with the cells of the shown conditions; the caller adds the other columns.
CListRow ShownRow(CAnimal& animal, const std::vector<CQueryField*>& shown, size_t columns,
                  const platform::DateTime& asOf) {
    CListRow row;
    row.animalID = animal.GetID();
    row.cells.reserve(columns);
    for (CQueryField* condition : shown)
        row.cells.push_back(ShownPropertyValue(animal, *condition->GetDefinition(), asOf));
    return row;
}

} // namespace

bool GenerateQueryList(CHerdDocument* document, CQuery& list, const platform::DateTime& asOf,
                       CListTable& table, const std::function<void(int percent)>& progress) {
    table = CListTable();
    std::unique_ptr<CHerdReadPass> pass;
    // A pass already open on the document is used as it is; one made here lasts until the function
    // returns, so it covers the rows as well as the run of the list.
    if (!document->GetReadPass())
        pass = std::make_unique<CHerdReadPass>(document, asOf, CHerdReadPass::Reading::OnDemand);
    if (!list.Run(table.animalIDs, asOf)) {
        table.animalIDs.clear();
        return false;
    }

    // Columns of the shown conditions.
    const std::vector<CQueryField*> shown = ShownConditions(list);
    for (CQueryField* condition : shown) {
        const CQueryFieldDef* definition = condition->GetDefinition();
        CListColumn column;
        column.heading = condition->GetDisplayName();
        if (!definition->Units.empty())
            column.heading += " (" + definition->Units + ")";
        column.type = definition->Type;
        column.rightAligned = definition->Type == kPropWhole || definition->Type == kPropDecimal ||
                              definition->Type == kPropDate;
        // The column is added only afterwards, so the size is the index it is about to get. Only
        // the first condition with a SortCode counts, and a negative code means descending: the
        // codes 0, -1, 2 sort by column 1, descending.
        if (table.sortColumn < 0 && condition->SortCode != 0) {
            table.sortColumn = static_cast<int>(table.columns.size());
            table.sortDescending = condition->SortCode < 0;
        }
        table.columns.push_back(column);
    }
    const bool lastShownRight = !table.columns.empty() && table.columns.back().rightAligned;

    // Columns of the test-day or per-milking figures of the period before the as-of date.
    CTestDayDataReport report(document);
    std::vector<int> bits;
    bool additional = false;
    if (list.AdditionalData != 0) {
        const platform::DateTime from = asOf.AddDays(-list.AdditionalDataMonths);
        // One test-day bit is enough to choose test days, and the per-milking bits are then
        // dropped: AdditionalData 0x8001 gives only the column of bit 1, while 0x8000 alone gives
        // the per-milking weight.
        const bool testDays = (list.AdditionalData & kTestDayDataBits) != 0;
        for (const CAdditionalDataColumn& column : GetAdditionalDataColumns())
            if ((list.AdditionalData & column.bit) != 0 && ((column.bit & kTestDayDataBits) != 0) == testDays)
                bits.push_back(column.bit);
        // A failed load was reported by the loader; the list then goes without these columns.
        additional = (testDays ? report.LoadTestData(from, asOf) : report.LoadParlorData(from, asOf)) &&
                     report.GetCount() > 0 && !bits.empty();
        // Columns run by date first and by bit within a date, the order in which the cells are
        // added further down: two dates with bits 1 and 1024 give weight, SCC, weight, SCC. For
        // milkings the heading also carries the milking's number, which tells those of one date
        // apart.
        for (int g = 0; additional && g < report.GetCount(); ++g) {
            const CTestDayData* group = report.GetAt(g);
            std::string date = FormatDisplayDate(group->TestDate);
            if (!testDays)
                date += " (" + std::to_string(group->Milking) + ")";
            for (int bit : bits)
                for (const CAdditionalDataColumn& column : GetAdditionalDataColumns())
                    if (column.bit == bit)
                        table.columns.push_back({date + " " + Translate(column.heading), column.type, true});
        }
    }
    if (lastShownRight || additional)
        table.columns.push_back({"", kNone, false});

    // One row per animal of the herd that the evaluation returned.
    const double milkPrice = document->GetHerdSettings().MilkPrice;
    const auto n = static_cast<long long>(table.animalIDs.size());
    for (long long index = 0; index < n; ++index) {
        const int id = table.animalIDs[static_cast<size_t>(index)];
        auto* animal = document->GetObjectList().FindByID<CAnimal>(id);
        // An identifier without an animal in the object list gets no row but stays in animalIDs,
        // and a list with no shown condition yields identifiers and no rows at all.
        if (animal && !shown.empty()) {
            CListRow row = ShownRow(*animal, shown, table.columns.size(), asOf);
            if (additional)
                for (int g = 0; g < report.GetCount(); ++g) {
                    CIndividualTestDayData* record = report.GetAt(g)->FindAnimalData(id);
                    for (int bit : bits)
                        row.cells.push_back(record ? AdditionalValue(bit, *record, *animal, milkPrice)
                                                   : std::string());
                }
            // Resizing gives the blank last column its empty cell, so that a row has as many cells
            // as there are columns; AddSummaryRows relies on this when it reads them by index.
            row.cells.resize(table.columns.size());
            table.rows.push_back(std::move(row));
        }
        // With four animals the calls give 25, 50, 75 and 100. An empty result never enters the
        // loop, so there is no division by zero.
        if (progress)
            progress(static_cast<int>((index * 100 + 100) / n));
    }
    AddSummaryRows(table, list.SummaryData);
    return true;
}

bool UpdateQueryListRows(CHerdDocument* document, CQuery& list, const platform::DateTime& asOf,
                         const std::vector<int>& animalIDs, CListTable& table, CListRowChanges& changes) {
    changes = CListRowChanges();
    if (list.AdditionalData != 0)
        return false;
    // A repeated identifier must go: rowOf is not updated in the loop below, so an animal new to
    // the table would get two rows.
    std::vector<int> candidates = animalIDs;
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    // The records of these few animals are read for them alone, not for the whole herd.
    std::unique_ptr<CHerdReadPass> pass;
    if (!document->GetReadPass())
        pass = std::make_unique<CHerdReadPass>(document, asOf, candidates);
    std::vector<int> selected;
    // Nothing in the table has been touched up to here, so a caller that gets false still holds
    // the table as it was.
    if (!list.Evaluate(candidates, selected, {asOf}))
        return false;
    const std::unordered_set<int> selects(selected.begin(), selected.end());
    const std::vector<CQueryField*> shown = ShownConditions(list);
    // Where the candidates stand in the table now (a few among many rows).
    const std::unordered_set<int> asked(candidates.begin(), candidates.end());
    std::unordered_map<int, size_t> rowOf;
    for (size_t r = 0; r < table.rows.size(); ++r)
        if (asked.count(table.rows[r].animalID))
            rowOf.emplace(table.rows[r].animalID, r);
    std::unordered_set<int> listed;
    for (int id : table.animalIDs)
        if (asked.count(id))
            listed.insert(id);
    std::unordered_set<int> gone;
    for (int id : candidates) {
        auto* animal = document->GetObjectList().FindByID<CAnimal>(id);
        const auto row = rowOf.find(id);
        // An animal can be listed without having a row, so the two are looked up separately, and
        // only one that had a row is reported as removed.
        if (!animal || !selects.count(id)) {
            if (listed.count(id))
                gone.insert(id);
            if (row != rowOf.end())
                changes.removed.push_back(id);
            continue;
        }
        if (!listed.count(id))
            table.animalIDs.push_back(id);
        if (shown.empty())
            continue;
        CListRow fresh = ShownRow(*animal, shown, table.columns.size(), asOf);
        fresh.cells.resize(table.columns.size());
        if (row != rowOf.end()) {
            table.rows[row->second] = std::move(fresh);
            changes.changed.push_back(id);
        } else {
            table.rows.push_back(std::move(fresh));
            changes.added.push_back(id);
        }
    }
    // Rows are taken out only after the loop, because erasing earlier would shift the indexes kept
    // in rowOf; rows added at the end leave them as they are.
    if (!gone.empty()) {
        std::erase_if(table.animalIDs, [&gone](int id) { return gone.count(id) > 0; });
        std::erase_if(table.rows, [&gone](const CListRow& row) { return gone.count(row.animalID) > 0; });
    }
    AddSummaryRows(table, list.SummaryData);
    return true;
}

std::string ShownPropertyValue(CAnimal& animal, const CQueryFieldDef& def, const platform::DateTime& asOf) {
    std::string value = animal.GetPropertyValue(def.Name, asOf);
    const short type = def.Type;
    // A marker counts only for its own type, so a text property that happens to hold the same
    // characters is shown unchanged.
    const bool missing = (value == kNoWhole && (type == kPropWhole || type == kPropChoice)) ||
                         (value == kNoDecimal && type == kPropDecimal) ||
                         (value == kNoDate && type == kPropDate);
    return missing ? std::string() : value;
}

void AddSummaryRows(CListTable& table, int summaryData) {
    // Clearing first lets UpdateQueryListRows call this on a table that already has summary rows.
    table.summary.clear();
    for (const CSummaryRowKind& kind : GetSummaryRowKinds()) {
        if ((summaryData & kind.bit) == 0)
            continue;
        CListSummaryRow row;
        row.label = platform::ToUpper(Translate(kind.label));
        row.cells.resize(table.columns.size());
        if (!row.cells.empty())
            row.cells[0] = row.label;
        for (size_t c = 1; c < table.columns.size(); ++c) {
            // Dates, texts and choices keep an empty summary cell. The texts of numeric columns
            // are handed on as shown, empty ones included.
            const int type = table.columns[c].type;
            if (type != kWhole && type != kDecimal)
                continue;
            std::vector<std::string> texts;
            texts.reserve(table.rows.size());
            for (const CListRow& r : table.rows)
                texts.push_back(r.cells[c]);
            row.cells[c] = FormatSummaryCell(kind.bit, texts);
        }
        table.summary.push_back(std::move(row));
    }
}
