#pragma once
// The field catalogue: one entry per animal property a check list, report or chart can name, with
// its shown name, heading, type, units or choices. The document builds the catalogue; conditions of
// check lists point into it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CQueryFieldDef {
public:
    // A non-empty units-or-choices text is, for a choice property (type 4), the choices joined by
    // "|" (kept untranslated, a trailing "|" giving an empty last choice); for any other type, the
    // units, translated.
    CQueryFieldDef(std::string name, std::string displayName, std::string abbreviation, int order, short type,
                   std::string_view unitsOrChoices, int dateDependent);

    // The choices as the program names them before translation ("Yes|No"); matched when a choice
    // stored under another interface language is read. Left empty when the count differs from the
    // choices'.
    void SetChoiceKeys(std::string_view keys);
    // The index of the choice a stored text stands for: the choice equal to it (letter case aside)
    // in the interface language, else the choice whose text in any language is equal to it; -1 when
    // none is.
    int FindChoice(std::string_view text) const;
    // The entry's name or one of its other names.
    bool IsNamed(std::string_view name) const;

    std::string GetName() const { return Name; }
    std::string GetDisplayName() const { return DisplayName; }
    std::string GetUnits() const { return Units; }
    void GetChoices(std::vector<std::string>& choices) const { choices = Choices; }

    std::string Name;        // the property's name as the animal knows it; the stored key
    std::string DisplayName; // translated
    std::string Abbreviation;
    int Order = 0;  // position in the catalogue; conditions of a group are tested in this order
    short Type = 0; // PropertyType
    std::string Units;
    std::vector<std::string> Choices;
    std::vector<std::string> ChoiceKeys; // empty where the choices are the herd's own texts
    // The name in the other interface languages, where it is made of translated words (the
    // properties derived from event types).
    std::vector<std::string> OtherNames;
    int DateDependent = 0;
};

class CQueryFieldDefList {
public:
    CQueryFieldDef* Add(std::unique_ptr<CQueryFieldDef> def);
    int GetCount() const { return static_cast<int>(m_defs.size()); }
    CQueryFieldDef* GetAt(int index) const { return m_defs[static_cast<size_t>(index)].get(); }
    // The first entry whose name (or shown name) equals the text without regard to letter case.
    CQueryFieldDef* FindByName(std::string_view name) const;
    // By name, else by the name in another interface language.
    CQueryFieldDef* FindByAnyName(std::string_view name) const;
    // The name under which the animals know the property a design names in any interface language
    // (a report item, a graph or chart axis, as a condition finds its property); the name as given
    // when no entry has it.
    std::string GetCurrentName(std::string_view name) const;
    CQueryFieldDef* FindByDisplayName(std::string_view displayName) const;
    void DeleteAll() { m_defs.clear(); }

private:
    std::vector<std::unique_ptr<CQueryFieldDef>> m_defs;
};
