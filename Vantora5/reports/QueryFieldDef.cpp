/*
 * Holds the catalogue of properties that conditions refer to: each definition splits its units or
 * choices when built, and the list owns the definitions and finds them by name.
 */
#include "reports/QueryFieldDef.h"

#include "database/Messages.h"
#include "model/VantoraObject.h"
#include "platform/core/Text.h"

// One argument serves two uses: a choice property gets its texts split at '|', untranslated, while
// other types get translated units. "A||B" gives three choices with an empty middle one, so later
// indexes keep their place.
CQueryFieldDef::CQueryFieldDef(std::string name, std::string displayName, std::string abbreviation, int order,
                               short type, std::string_view unitsOrChoices, int dateDependent)
    : Name(std::move(name)), DisplayName(std::move(displayName)), Abbreviation(std::move(abbreviation)),
      Order(order), Type(type), DateDependent(dateDependent) {
    if (unitsOrChoices.empty())
        return;
    if (type != kPropChoice) {
        Units = Translate(unitsOrChoices);
        return;
    }
    size_t start = 0;
    for (;;) {
        const size_t bar = unitsOrChoices.find('|', start);
        Choices.emplace_back(unitsOrChoices.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
}

// The returned pointer stays valid when m_defs grows.
CQueryFieldDef* CQueryFieldDefList::Add(std::unique_ptr<CQueryFieldDef> def) {
    m_defs.push_back(std::move(def));
    return m_defs.back().get();
}

// Ignores case; the first match wins.
CQueryFieldDef* CQueryFieldDefList::FindByName(std::string_view name) const {
    for (const auto& def : m_defs)
        if (platform::EqualsNoCase(def->Name, name))
            return def.get();
    return nullptr;
}

CQueryFieldDef* CQueryFieldDefList::FindByDisplayName(std::string_view displayName) const {
    for (const auto& def : m_defs)
        if (platform::EqualsNoCase(def->DisplayName, displayName))
            return def.get();
    return nullptr;
}
