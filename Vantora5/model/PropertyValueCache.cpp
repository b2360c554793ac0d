#include "model/PropertyValueCache.h"

#include <algorithm>

const std::string* CPropertyValueCache::Find(int number) const {
    if (!IsDense()) {
        for (const auto& [n, value] : m_short)
            if (n == number)
                return &value;
        return nullptr;
    }
    if (InTable(number))
        return Present(number) ? &m_dense[static_cast<size_t>(number)] : nullptr;
    auto it = m_other.find(number);
    return it == m_other.end() ? nullptr : &it->second;
}

void CPropertyValueCache::Set(int number, const std::string& value) {
    if (!IsDense()) {
        for (auto& [n, stored] : m_short)
            if (n == number) {
                stored = value;
                return;
            }
        if (m_short.size() < kShortList) {
            m_short.emplace_back(number, value);
            return;
        }
        MakeDense();
    }
    if (InTable(number)) {
        m_dense[static_cast<size_t>(number)] = value;
        m_present[static_cast<size_t>(number) / 64] |= uint64_t{1} << (number % 64);
    } else {
        m_other[number] = value;
    }
}

bool CPropertyValueCache::Erase(int number) {
    if (!IsDense()) {
        auto it = std::find_if(m_short.begin(), m_short.end(), [number](const auto& e) { return e.first == number; });
        if (it == m_short.end())
            return false;
        m_short.erase(it);
        return true;
    }
    if (!InTable(number))
        return m_other.erase(number) > 0;
    if (!Present(number))
        return false;
    m_present[static_cast<size_t>(number) / 64] &= ~(uint64_t{1} << (number % 64));
    std::string().swap(m_dense[static_cast<size_t>(number)]);
    return true;
}

void CPropertyValueCache::Clear() {
    m_short.clear();
    m_dense.reset();
    m_present.clear();
    m_other.clear();
}

bool CPropertyValueCache::IsEmpty() const {
    if (!IsDense())
        return m_short.empty();
    return m_other.empty() && std::none_of(m_present.begin(), m_present.end(), [](uint64_t w) { return w != 0; });
}

void CPropertyValueCache::MakeDense() {
    m_dense = std::make_unique<std::string[]>(static_cast<size_t>(m_tableSize));
    m_present.assign((static_cast<size_t>(m_tableSize) + 63) / 64, 0);
    std::vector<std::pair<int, std::string>> entries;
    entries.swap(m_short);
    for (auto& [n, value] : entries) {
        if (InTable(n)) {
            m_dense[static_cast<size_t>(n)] = std::move(value);
            m_present[static_cast<size_t>(n) / 64] |= uint64_t{1} << (n % 64);
        } else {
            m_other[n] = std::move(value);
        }
    }
}
