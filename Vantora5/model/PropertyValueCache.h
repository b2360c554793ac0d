#pragma once
// An animal's cached property values by the number of their name. An animal of a list holds a few
// values, one evaluated for every property of a report or chart holds some 270: the cache starts as
// a short list and, once that fills, keeps the property table's values as slices of one text, found
// by number (other names stay in a map). A whole herd's values then take a few allocations per
// animal and about as many bytes as their texts. A slice takes four bytes; the rare value that lies
// beyond what they reach (a text of the animal's values passing 64 KB) is kept in the map.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CPropertyValueCache {
public:
    // Numbers below `tableSize` are the property table's.
    explicit CPropertyValueCache(int tableSize) : m_tableSize(tableSize) {}

    // The value stored under the number; the view lasts until the cache next changes.
    std::optional<std::string_view> Find(int number) const;
    void Set(int number, std::string_view value);
    bool Erase(int number); // true when a value was removed
    // Removes every value whose number the predicate accepts.
    template <class Pred> void EraseIf(Pred pred);
    void Clear();
    bool IsEmpty() const;
    // True when a value is stored under a number beyond the table's.
    bool HoldsNumbersBeyondTable() const;

private:
    static constexpr size_t kShortList = 24;
    static constexpr uint16_t kAbsent = UINT16_MAX;
    static constexpr uint16_t kElsewhere = UINT16_MAX - 1; // the value is in m_other
    static constexpr size_t kLastOffset = UINT16_MAX - 2;
    struct Slice {
        uint16_t offset = kAbsent; // into m_text, or kAbsent or kElsewhere
        uint16_t size = 0;
        bool InText() const { return offset < kElsewhere; }
    };
    bool IsSliced() const { return m_slices != nullptr; }
    bool InTable(int number) const { return number >= 0 && number < m_tableSize; }
    void MakeSliced();
    void Compact();

    int m_tableSize;
    std::vector<std::pair<int, std::string>> m_short;
    std::unique_ptr<Slice[]> m_slices;
    std::string m_text;                           // the table's values one after another
    size_t m_unused = 0;                          // bytes of m_text no slice refers to any more
    std::unordered_map<int, std::string> m_other; // names outside the table, and values elsewhere
};

template <class Pred> void CPropertyValueCache::EraseIf(Pred pred) {
    if (!IsSliced()) {
        std::erase_if(m_short, [&](const auto& entry) { return pred(entry.first); });
        return;
    }
    for (int n = 0; n < m_tableSize; ++n) {
        Slice& slice = m_slices[static_cast<size_t>(n)];
        if (slice.offset != kAbsent && pred(n)) {
            if (slice.InText())
                m_unused += slice.size;
            slice = Slice(); // a value kept elsewhere goes with the map's below
        }
    }
    std::erase_if(m_other, [&](const auto& entry) { return pred(entry.first); });
}
