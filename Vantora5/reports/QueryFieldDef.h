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
    int DateDependent = 0;
};

class CQueryFieldDefList {
public:
    CQueryFieldDef* Add(std::unique_ptr<CQueryFieldDef> def);
    int GetCount() const { return static_cast<int>(m_defs.size()); }
    CQueryFieldDef* GetAt(int index) const { return m_defs[static_cast<size_t>(index)].get(); }
    // The first entry whose name (or shown name) equals the text without regard to letter case.
    CQueryFieldDef* FindByName(std::string_view name) const;
    CQueryFieldDef* FindByDisplayName(std::string_view displayName) const;
    void DeleteAll() { m_defs.clear(); }

private:
    std::vector<std::unique_ptr<CQueryFieldDef>> m_defs;
};
