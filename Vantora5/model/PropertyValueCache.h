#pragma once
// An animal's cached property values by the number of their name. An animal of a list holds a few
// values, one evaluated for every property of a report or chart holds some 270: the cache starts as
// a short list and, once that fills, keeps the property table's values in one array indexed by
// number (other names stay in a map), so that a whole herd's values take one allocation per animal
// rather than one per value.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CPropertyValueCache {
public:
    // Numbers below `tableSize` are the property table's.
    explicit CPropertyValueCache(int tableSize) : m_tableSize(tableSize) {}

    const std::string* Find(int number) const;
    void Set(int number, const std::string& value);
    bool Erase(int number); // true when a value was removed
    // Removes every value whose number the predicate accepts.
    template <class Pred> void EraseIf(Pred pred);
    void Clear();
    bool IsEmpty() const;

private:
    static constexpr size_t kShortList = 24;
    bool IsDense() const { return m_dense != nullptr; }
    bool InTable(int number) const { return number >= 0 && number < m_tableSize; }
    bool Present(int number) const { return (m_present[static_cast<size_t>(number) / 64] >> (number % 64)) & 1u; }
    void MakeDense();

    int m_tableSize;
    std::vector<std::pair<int, std::string>> m_short;
    std::unique_ptr<std::string[]> m_dense;
    std::vector<uint64_t> m_present;
    std::unordered_map<int, std::string> m_other;
};

template <class Pred> void CPropertyValueCache::EraseIf(Pred pred) {
    if (!IsDense()) {
        std::erase_if(m_short, [&](const auto& entry) { return pred(entry.first); });
        return;
    }
    for (int n = 0; n < m_tableSize; ++n)
        if (Present(n) && pred(n)) {
            m_present[static_cast<size_t>(n) / 64] &= ~(uint64_t{1} << (n % 64));
            std::string().swap(m_dense[static_cast<size_t>(n)]);
        }
    std::erase_if(m_other, [&](const auto& entry) { return pred(entry.first); });
}
