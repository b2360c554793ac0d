/*
 * Supplies the defaults for objects without properties or a cache, and keeps objects in a list
 * sorted by identifier. The binary search of FindIndexByID rests on that order, so AddObject
 * inserts in place. m_kinds holds the places of each kind's objects in the list, which AddObject
 * shifts and DeleteObject discards.
 */
#include "model/VantoraObject.h"

#include "database/Globals.h"
#include "platform/core/Text.h"

#include <algorithm>

CVantoraObject::CVantoraObject(int id, CHerdDocument* document)
    : m_id(id), m_document(document), m_asOfDate(GetToday()) {}

void CVantoraObject::CachePropertyValue(std::string_view, const std::string&) {}
void CVantoraObject::ClearPropertyCache() {}
void CVantoraObject::InvalidatePropertyValue(std::string_view) {}
void CVantoraObject::InvalidateDateDependentValues() {}
int CVantoraObject::GetPropertyCount() const {
    return 0;
}
std::string CVantoraObject::GetPropertyName(int) const {
    return {};
}
int CVantoraObject::GetPropertyType(int) const {
    return kPropNone;
}
bool CVantoraObject::IsPropertySelectable(int) const {
    return false;
}
std::string CVantoraObject::GetPropertyUnits(int) const {
    return {};
}

CVantoraObject* CVantoraObjectList::AddObject(std::unique_ptr<CVantoraObject> object) {
    InvalidateIndexes();
    CVantoraObject* added = object.get();
    // Loading adds in identifier order, so the end is the usual place.
    int place = GetCount();
    if (m_objects.empty() || m_objects.back()->GetID() <= added->GetID()) {
        m_objects.push_back(std::move(object));
    } else {
        // The new object goes behind those with an equal identifier: among 2, 5, 5, 9 another 5
        // takes place 3.
        auto at = std::upper_bound(
            m_objects.begin(), m_objects.end(), added->GetID(),
            [](int id, const std::unique_ptr<CVantoraObject>& o) { return id < o->GetID(); });
        place = static_cast<int>(at - m_objects.begin());
        m_objects.insert(at, std::move(object));
    }
    // The objects after it moved one place on.
    for (auto& [type, kind] : m_kinds) {
        // Places are kept ascending. With 0, 2, 3 and an insertion at 2, they become 0, 3, 4, and
        // the new 2 goes before the 3 if the object is of this kind.
        auto after = std::lower_bound(kind.places.begin(), kind.places.end(), place);
        for (auto it = after; it != kind.places.end(); ++it)
            ++*it;
        if (kind.isOfKind(added))
            kind.places.insert(after, place);
    }
    return added;
}

void CVantoraObjectList::DeleteObject(int id) {
    InvalidateIndexes();
    const int index = FindIndexByID(id);
    // The list owns its objects, so erasing destroys this one and pointers to it become invalid.
    if (index >= 0)
        m_objects.erase(m_objects.begin() + index);
    // Places behind the erased object would be one too high.
    m_kinds.clear();
}

// Among equal identifiers it returns whichever the halving meets first.
int CVantoraObjectList::FindIndexByID(int id) const {
    int low = 0, high = GetCount() - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int middleID = m_objects[static_cast<size_t>(middle)]->GetID();
        if (id < middleID)
            high = middle - 1;
        else if (id == middleID)
            return middle;
        else
            low = middle + 1;
    }
    return -1;
}

CVantoraObject* CVantoraObjectList::FindByID(int id) const {
    const int index = FindIndexByID(id);
    return index < 0 ? nullptr : GetAt(index);
}

CVantoraObject* CVantoraObjectList::GetFirst(int& cursor) const {
    // The cursor is left unset here, so callers must test the pointer.
    if (m_objects.empty())
        return nullptr;
    cursor = 0;
    return GetAt(0);
}

CVantoraObject* CVantoraObjectList::GetNext(int& cursor) const {
    if (cursor < 0)
        return nullptr;
    if (cursor + 1 >= GetCount()) {
        // Further calls return null until GetFirst sets the cursor again.
        cursor = -1;
        return nullptr;
    }
    return GetAt(++cursor);
}

bool CVantoraObjectList::ValueMatches(CVantoraObject* object, std::string_view name, std::string_view value,
                                      const platform::DateTime& asOf) {
    // Values are compared as texts: "12" does not match "12.0".
    return platform::EqualsNoCase(object->GetPropertyValue(name, asOf), value);
}
