#pragma once
// The family that owns a property name, in a file's table of families: each family lists its
// member names (up to the first null). Look-ups go by the number the animal's value cache knows the
// name by (any letter case finds it), so that the many look-ups of an evaluation neither fold nor
// copy the name.
#include <string_view>
#include <utility>
#include <vector>

// The number values of the name are kept under; the same for every spelling that differs only in
// letter case. A name not seen before gets the next free number (Animal.cpp).
int PropertyNameNumber(std::string_view name);
// The same number, or -1 for a name never numbered.
int FindPropertyNameNumber(std::string_view name);

// A map from property names to values, for the member tables the families build once: find answers
// a pointer to the (number, value) entry of the name, or end() (a null pointer).
template <class T> class CPropertyNameMap {
public:
    using value_type = std::pair<int, T>;
    // The first entry of a name stays, as with a map's emplace.
    void emplace(std::string_view name, T value) {
        const int number = PropertyNameNumber(name);
        if (number >= static_cast<int>(m_byNumber.size()))
            m_byNumber.resize(static_cast<size_t>(number) + 1, -1);
        if (m_byNumber[static_cast<size_t>(number)] != -1)
            return;
        m_byNumber[static_cast<size_t>(number)] = static_cast<int>(m_entries.size());
        m_entries.emplace_back(number, std::move(value));
    }
    const value_type* find(std::string_view name) const {
        const int number = FindPropertyNameNumber(name);
        if (number < 0 || number >= static_cast<int>(m_byNumber.size()))
            return nullptr;
        const int entry = m_byNumber[static_cast<size_t>(number)];
        return entry < 0 ? nullptr : &m_entries[static_cast<size_t>(entry)];
    }
    const value_type* end() const { return nullptr; }

private:
    std::vector<int> m_byNumber; // entry index by name number, -1 for none
    std::vector<value_type> m_entries;
};

template <class Family, size_t N>
const Family* FindFamilyByMember(const Family (&families)[N], std::string_view name) {
    static const CPropertyNameMap<const Family*> byName = [&families] {
        CPropertyNameMap<const Family*> map;
        for (const Family& family : families)
            for (const char* member : family.members)
                if (member)
                    map.emplace(member, &family);
        return map;
    }();
    const auto* it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}
