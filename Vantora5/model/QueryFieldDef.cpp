/*
 * Builds catalogue entries and finds them again by name, shown name or, for a choice, by a stored
 * text. Comparisons ignore letter case and walk from the front, so among equal names the entry
 * added first wins. FindByAnyName tries the entries' own names before their other names, and
 * GetCurrentName uses it to turn a name from another interface language into the stored key.
 */
#include "model/QueryFieldDef.h"

#include "database/Messages.h"
#include "model/VantoraObject.h"
#include "platform/core/Text.h"

namespace {

// "A|B|C" as A, B and C; a trailing "|" gives an empty last choice.
std::vector<std::string> SplitChoices(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        // Without a further bar the count passed is npos, which takes the rest of the text:
        // "Yes|No|" gives "Yes", "No" and an empty text.
        out.emplace_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    return out;
}

} // namespace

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
    Choices = SplitChoices(unitsOrChoices);
}

void CQueryFieldDef::SetChoiceKeys(std::string_view keys) {
    ChoiceKeys.clear();
    if (keys.empty())
        return;
    std::vector<std::string> split = SplitChoices(keys);
    // FindChoice returns an index into the keys as an index into Choices, so both lists must run
    // in step; two keys for three choices are dropped.
    if (split.size() == Choices.size())
        ChoiceKeys = std::move(split);
}

int CQueryFieldDef::FindChoice(std::string_view text) const {
    for (size_t i = 0; i < Choices.size(); ++i)
        if (platform::EqualsNoCase(Choices[i], text))
            return static_cast<int>(i);
    // English first, then the other languages in turn, so a text that two languages use for
    // different choices reads as the earlier language's.
    for (size_t language = 0; language < 4; ++language)
        for (size_t i = 0; i < ChoiceKeys.size(); ++i) {
            const std::vector<std::string> texts = TranslateEveryLanguage(ChoiceKeys[i]);
            // A key with fewer translations than languages tried is passed over for those it
            // lacks.
            if (language < texts.size() && platform::EqualsNoCase(texts[language], text))
                return static_cast<int>(i);
        }
    return -1;
}

bool CQueryFieldDef::IsNamed(std::string_view name) const {
    if (platform::EqualsNoCase(Name, name))
        return true;
    for (const std::string& other : OtherNames)
        if (platform::EqualsNoCase(other, name))
            return true;
    return false;
}

CQueryFieldDef* CQueryFieldDefList::Add(std::unique_ptr<CQueryFieldDef> def) {
    // The list owns the entry through a pointer, so the address returned survives growth of the
    // vector and ends with DeleteAll.
    m_defs.push_back(std::move(def));
    return m_defs.back().get();
}

CQueryFieldDef* CQueryFieldDefList::FindByName(std::string_view name) const {
    for (const auto& def : m_defs)
        if (platform::EqualsNoCase(def->Name, name))
            return def.get();
    return nullptr;
}

CQueryFieldDef* CQueryFieldDefList::FindByAnyName(std::string_view name) const {
    if (CQueryFieldDef* def = FindByName(name))
        return def;
    for (const auto& def : m_defs)
        if (def->IsNamed(name))
            return def.get();
    return nullptr;
}

std::string CQueryFieldDefList::GetCurrentName(std::string_view name) const {
    // An empty name is not looked up and comes back empty.
    const CQueryFieldDef* def = name.empty() ? nullptr : FindByAnyName(name);
    return def ? def->Name : std::string(name);
}

CQueryFieldDef* CQueryFieldDefList::FindByDisplayName(std::string_view displayName) const {
    for (const auto& def : m_defs)
        if (platform::EqualsNoCase(def->DisplayName, displayName))
            return def.get();
    return nullptr;
}
