#pragma once
// The family that owns a property name, in a file's table of families: each family lists its
// member names (up to the first null). The lookup goes by the folded name, built once per table.
#include "platform/core/Text.h"

#include <string>
#include <string_view>
#include <unordered_map>

template <class Family, size_t N>
const Family* FindFamilyByMember(const Family (&families)[N], std::string_view name) {
    static const std::unordered_map<std::string, const Family*> byName = [&families] {
        std::unordered_map<std::string, const Family*> map;
        for (const Family& family : families)
            for (const char* member : family.members)
                if (member)
                    map.emplace(platform::FoldCase(member), &family);
        return map;
    }();
    const auto it = byName.find(platform::FoldCase(name));
    return it == byName.end() ? nullptr : it->second;
}
