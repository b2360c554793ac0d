/*
 * Turns the typed text into query conditions, one test per property found in the catalogue with a
 * herd test beside it, and leaves running the list to the caller.
 */
#include "reports/QuickSearch.h"

#include "model/QueryFieldDef.h"
#include "reports/Query.h"

void BuildQuickSearchList(CQuery& list, const CQueryFieldDefList& catalogue,
                          const std::vector<std::string>& propertyNames, const std::string& text) {
    list.RemoveAllFields();
    const CQueryFieldDef* inHerd = catalogue.FindByName("In Herd");
    for (const std::string& name : propertyNames) {
        const CQueryFieldDef* def = catalogue.FindByName(name);
        if (!def)
            continue;
        std::unique_ptr<CQueryField> condition;
        if (def->Type == kPropWhole) {
            auto number = std::make_unique<CIntQueryField>(def);
            number->OperatorCode = kOpEqual;
            number->Value = ReadLeadingInteger(text);
            condition = std::move(number);
        } else {
            auto begins = std::make_unique<CStringQueryField>(def);
            begins->OperatorCode = kOpBeginsWith;
            begins->SetValue(text);
            condition = std::move(begins);
        }
        condition->Show = true;
        // The first property test opens the list and each later one starts an alternative, so two
        // properties read: first and in herd, or second and in herd. With a single herd test, the
        // other alternative would also find animals that left.
        condition->ORInd = list.GetFieldCount() > 0;
        list.AddField(std::move(condition));
        if (inHerd) {
            auto present = std::make_unique<CEnumQueryField>(inHerd);
            present->OperatorCode = kOpNotEqual;
            present->Value = 1; // "No"
            present->Show = false;
            list.AddField(std::move(present));
        }
    }
}
