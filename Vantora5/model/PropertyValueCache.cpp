/*
 * Keeps the values in one of two shapes, and the methods that read or change them first ask which
 * is in force. Set turns the short list into slices when it is full and a further number arrives;
 * Clear goes back to the list. Once sliced, a table number's entry in m_slices tells whether its
 * value lies in the shared text, in the map or nowhere, so entry, text and map must change
 * together. Replaced and erased values leave dead bytes, counted in m_unused until Compact
 * rewrites the text.
 */
#include "model/PropertyValueCache.h"

#include <algorithm>
#include <cstring>
#include <functional>

std::optional<std::string_view> CPropertyValueCache::Find(int number) const {
    if (!IsSliced()) {
        for (const auto& [n, value] : m_short)
            if (n == number)
                return std::string_view(value);
        return std::nullopt;
    }
    if (InTable(number)) {
        const Slice& slice = m_slices[static_cast<size_t>(number)];
        if (slice.offset == kAbsent)
            return std::nullopt;
        if (slice.InText())
            return std::string_view(m_text).substr(slice.offset, slice.size);
    }
    // Reached by numbers outside the table and by table numbers marked kElsewhere.
    auto it = m_other.find(number);
    return it == m_other.end() ? std::nullopt : std::optional<std::string_view>(it->second);
}

void CPropertyValueCache::Set(int number, std::string_view value) {
    if (!IsSliced()) {
        for (auto& [n, stored] : m_short)
            if (n == number) {
                stored.assign(value);
                return;
            }
        if (m_short.size() < kShortList) {
            m_short.emplace_back(number, std::string(value));
            return;
        }
        // The list already holds 24 other numbers; this 25th one is stored by the sliced code
        // below.
        MakeSliced();
    }
    if (!InTable(number)) {
        m_other[number].assign(value);
        return;
    }
    Slice& slice = m_slices[static_cast<size_t>(number)];
    if (slice.InText() && value.size() <= slice.size) {
        // A value no longer than the one it replaces takes its place (most often the same text).
        if (!value.empty())
            std::memmove(m_text.data() + slice.offset, value.data(), value.size());
        // Writing 4 bytes over a value of 10 leaves 6 dead ones behind it. An empty value keeps
        // its offset with size 0, so it still counts as stored.
        m_unused += slice.size - value.size();
        slice.size = static_cast<uint16_t>(value.size());
        return;
    }
    // A value that lies in the text itself is copied before the text may move.
    std::string copy;
    // The built-in < gives no dependable order for pointers into different buffers; std::less
    // does.
    const std::less<const char*> before;
    if (!before(value.data(), m_text.data()) && before(value.data(), m_text.data() + m_text.size())) {
        copy.assign(value);
        value = copy;
    }
    if (slice.InText())
        m_unused += slice.size;
    else if (slice.offset == kElsewhere)
        m_other.erase(number);
    // The entry is emptied before Compact runs, which would otherwise copy the old bytes although
    // they are already counted as unused.
    slice = Slice();
    if (m_unused > 4096 && m_unused > m_text.size() / 2)
        Compact();
    // Only the start of a value must fit an offset, so the text itself may run past 65533; the two
    // numbers above that are the markers.
    if (m_text.size() > kLastOffset || value.size() > UINT16_MAX) {
        m_other[number].assign(value);
        slice.offset = kElsewhere;
        return;
    }
    slice.offset = static_cast<uint16_t>(m_text.size());
    slice.size = static_cast<uint16_t>(value.size());
    // Grown by a quarter at a time rather than doubled: a whole herd's texts are kept for long.
    if (m_text.size() + value.size() > m_text.capacity()) {
        // A full text of 8000 bytes that takes 100 more gets room for 10000.
        std::string grown;
        grown.reserve(m_text.size() + std::max(value.size(), m_text.size() / 4));
        grown.append(m_text);
        m_text.swap(grown);
    }
    m_text.append(value);
}

bool CPropertyValueCache::Erase(int number) {
    if (!IsSliced()) {
        auto it = std::find_if(m_short.begin(), m_short.end(),
                               [number](const auto& e) { return e.first == number; });
        if (it == m_short.end())
            return false;
        m_short.erase(it);
        return true;
    }
    if (!InTable(number))
        return m_other.erase(number) > 0;
    Slice& slice = m_slices[static_cast<size_t>(number)];
    if (slice.offset == kAbsent)
        return false;
    // Bytes in the text stay where they are and are only counted; a value in the map is really
    // removed.
    if (slice.InText())
        m_unused += slice.size;
    else
        m_other.erase(number);
    slice = Slice();
    return true;
}

void CPropertyValueCache::Clear() {
    m_short.clear();
    m_slices.reset();
    m_text.clear();
    m_text.shrink_to_fit();
    m_unused = 0;
    m_other.clear();
}

bool CPropertyValueCache::IsEmpty() const {
    if (!IsSliced())
        return m_short.empty();
    if (!m_other.empty())
        return false;
    for (int n = 0; n < m_tableSize; ++n)
        if (m_slices[static_cast<size_t>(n)].offset != kAbsent)
            return false;
    return true;
}

bool CPropertyValueCache::HoldsNumbersBeyondTable() const {
    // The map also holds table values that found no place in the text, so finding it non-empty
    // would not be enough.
    auto beyond = [this](const auto& entry) { return !InTable(entry.first); };
    return IsSliced() ? std::any_of(m_other.begin(), m_other.end(), beyond)
                      : std::any_of(m_short.begin(), m_short.end(), beyond);
}

void CPropertyValueCache::MakeSliced() {
    // The slices must exist before the entries go back through Set: that makes IsSliced true, so
    // Set does not fill the short list again.
    m_slices = std::make_unique<Slice[]>(static_cast<size_t>(m_tableSize));
    std::vector<std::pair<int, std::string>> entries;
    entries.swap(m_short);
    size_t bytes = 0;
    for (const auto& entry : entries)
        bytes += entry.second.size();
    // Room for a quarter more: a whole herd's animals reach this point together, when a list first
    // reads their rows, and the rest of their values follow one animal at a time.
    m_text.reserve(bytes + bytes / 4 + 16);
    for (auto& [n, value] : entries)
        Set(n, value);
}

// Copies the values still referred to into a fresh text, in number order.
void CPropertyValueCache::Compact() {
    std::string text;
    text.reserve(m_text.size() - m_unused + 256);
    for (int n = 0; n < m_tableSize; ++n) {
        Slice& slice = m_slices[static_cast<size_t>(n)];
        if (!slice.InText())
            continue;
        // Number order can push a value further back than it was, for instance behind a long one
        // that used to be last. If its start no longer fits, it moves to the map, read from the
        // old text, which stays intact until the swap.
        if (text.size() > kLastOffset) {
            m_other[n].assign(m_text, slice.offset, slice.size);
            slice.offset = kElsewhere;
            continue;
        }
        const uint16_t offset = static_cast<uint16_t>(text.size());
        text.append(m_text, slice.offset, slice.size);
        slice.offset = offset;
    }
    m_text.swap(text);
    m_unused = 0;
}
