/*
 * Builds one table out of several check lists. GenerateMergedList loads all the lists first,
 * gathers the columns from their conditions, runs the lists one after another to fold their
 * animals into rows, and last asks each animal for its values. When a list cannot be loaded or
 * run, the caller gets an empty table. MergedListLegend later explains the numbers in the rows
 * from the names the table keeps; both count the lists from 1 in the order given.
 */
#include "reports/MergedList.h"

#include "database/Messages.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "model/HerdReadPass.h"
#include "model/QueryFieldDef.h"
#include "reports/Query.h"
#include "reports/QueryListData.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

MergedListResult GenerateMergedList(CHerdDocument* document, const std::vector<int>& listIDs,
                                    const platform::DateTime& asOf, CMergedListTable& table,
                                    const std::function<void(int percent)>& progress) {
    table = CMergedListTable();
    CVantoraObjectList& objects = document->GetObjectList();
    std::vector<CQuery*> lists;
    for (int id : listIDs) {
        auto* list = objects.FindByID<CQuery>(id);
        if (!list || !list->Load())
            return MergedListResult::LoadFailed;
        lists.push_back(list);
    }
    std::vector<const CQueryFieldDef*> columns;
    for (CQuery* list : lists) {
        table.listNames.push_back(list->GetName());
        for (int i = 0; i < list->GetFieldCount(); ++i) {
            // Conditions on the same property share one definition, so comparing pointers finds a
            // column that is already there. A property passed over here as a group opener still
            // gets its column when another shown condition on it opens no group.
            const CQueryField* condition = list->GetField(i);
            const CQueryFieldDef* def = condition->GetDefinition();
            if (!condition->Show || condition->ORInd ||
                std::find(columns.begin(), columns.end(), def) != columns.end())
                continue;
            columns.push_back(def);
            table.headings.push_back(def->DisplayName + (def->Units.empty() ? "" : " (" + def->Units + ")"));
            table.names.push_back(def->DisplayName);
            table.types.push_back(def->Type);
        }
    }

    // One read of the herd serves every list and the values.
    std::unique_ptr<CHerdReadPass> pass;
    if (!document->GetReadPass())
        pass = std::make_unique<CHerdReadPass>(document, asOf, CHerdReadPass::Reading::OnDemand);
    std::unordered_map<int, size_t> rowOf;
    std::vector<CMergedListRow> merged;
    for (size_t l = 0; l < lists.size(); ++l) {
        std::vector<int> ids;
        if (!lists[l]->Run(ids, asOf)) {
            table = CMergedListTable();
            return MergedListResult::RunFailed;
        }
        const std::string number = std::to_string(l + 1);
        for (int id : ids) {
            // rowOf gives an animal's index in merged. An animal first met by list 1 and again by
            // list 3 keeps its place, while its numbers grow from "1" to "1,3".
            auto [it, added] = rowOf.emplace(id, merged.size());
            if (added) {
                merged.push_back({id, {}, number});
            } else {
                std::string& numbers = merged[it->second].listNumbers;
                numbers += numbers.empty() ? number : "," + number;
            }
        }
    }
    const auto n = static_cast<long long>(merged.size());
    for (long long i = 0; i < n; ++i) {
        CMergedListRow& row = merged[static_cast<size_t>(i)];
        // Multiplied before dividing: three rows report 33, 66 and 100. Without rows the loop is
        // not entered, so n never divides as zero.
        if (progress)
            progress(static_cast<int>(100 * (i + 1) / n));
        auto* animal = objects.FindByID<CAnimal>(row.animalID);
        if (!animal)
            continue;
        for (const CQueryFieldDef* def : columns)
            row.cells.push_back(ShownPropertyValue(*animal, *def, asOf));
        table.rows.push_back(std::move(row));
    }
    return MergedListResult::Done;
}

std::vector<std::string> MergedListLegend(const CMergedListTable& table) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < table.listNames.size(); ++i)
        lines.push_back(FormatTranslated("%d = %s", static_cast<int>(i + 1), table.listNames[i].c_str()));
    return lines;
}
