#include "reports/MergedList.h"

#include "database/Messages.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "model/HerdReadPass.h"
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
    for (int id : listIDs) {
        auto* list = objects.FindByID<CQuery>(id);
        if (!list || !list->Load()) {
            table.lists.clear();
            return MergedListResult::LoadFailed;
        }
        table.lists.push_back(list);
    }
    for (CQuery* list : table.lists)
        for (int i = 0; i < list->GetFieldCount(); ++i) {
            const CQueryField* condition = list->GetField(i);
            const CQueryFieldDef* def = condition->GetDefinition();
            if (condition->Show && !condition->ORInd &&
                std::find(table.columns.begin(), table.columns.end(), def) == table.columns.end())
                table.columns.push_back(def);
        }

    // One read of the herd serves every list and the values.
    std::unique_ptr<CHerdReadPass> pass;
    if (!document->GetReadPass())
        pass = std::make_unique<CHerdReadPass>(document, asOf, CHerdReadPass::Reading::OnDemand);
    std::unordered_map<int, size_t> rowOf;
    std::vector<CMergedListRow> merged;
    for (size_t l = 0; l < table.lists.size(); ++l) {
        std::vector<int> ids;
        if (!table.lists[l]->Run(ids, asOf))
            return MergedListResult::RunFailed;
        const std::string number = std::to_string(l + 1);
        for (int id : ids) {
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
        if (progress)
            progress(static_cast<int>(100 * (i + 1) / n));
        auto* animal = objects.FindByID<CAnimal>(row.animalID);
        if (!animal)
            continue;
        for (const CQueryFieldDef* def : table.columns)
            row.cells.push_back(ShownPropertyValue(*animal, *def, asOf));
        table.rows.push_back(std::move(row));
    }
    return MergedListResult::Done;
}

std::vector<std::string> MergedListLegend(const CMergedListTable& table) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < table.lists.size(); ++i)
        lines.push_back(
            FormatTranslated("%d = %s", static_cast<int>(i + 1), table.lists[i]->GetName().c_str()));
    return lines;
}
