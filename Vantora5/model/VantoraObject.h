#pragma once
// Every herd object held in memory (animals, event types, semen, check lists, reports, charts,
// protocol types, billing profiles, customers) is a CVantoraObject: an identifier from its kind's
// range, its document, an as-of date, and named properties that it answers as text. Lists, reports,
// exports and the explorer read herd objects only through these properties.
#include "platform/core/DateTime.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class CHerdDocument;

// Property type codes, shared by herd objects, the field catalogue and the query control.
enum PropertyType {
    kPropNone = -1,
    kPropWhole = 0,
    kPropText = 1,
    kPropDecimal = 2,
    kPropDate = 3,
    kPropChoice = 4
};

// Texts of a property without a value.
inline constexpr const char* kNoWhole = "xxx";   // whole number, choice, reference to an object
inline constexpr const char* kNoDecimal = "yyy"; // decimal number
inline constexpr const char* kNoDate = "zzz";    // date

// First identifier of each kind of object; a new object takes the largest of its table plus one.
enum IdentifierRange {
    kFirstAnimalID = 1,
    kFirstQueryID = 1000001,
    kFirstOperatorID = 2000001,
    kFirstEventTypeID = 3000001,
    kFirstSemenID = 5000001,
    kFirstReportID = 6000001,
    kFirstChartID = 7000001,
    kFirstBillingProfileID = 8000001,
    kFirstCustomerID = 9000001,
    kFirstProtocolTypeID = 10000001,
};

class CVantoraObject {
public:
    CVantoraObject(int id, CHerdDocument* document);
    virtual ~CVantoraObject() = default;
    CVantoraObject(const CVantoraObject&) = delete;
    CVantoraObject& operator=(const CVantoraObject&) = delete;

    int GetID() const { return m_id; }
    CHerdDocument* GetDocument() const { return m_document; }
    const platform::DateTime& GetAsOfDate() const { return m_asOfDate; }
    // A mark the check-list evaluation keeps per object while it tests it.
    int m_workFlag = 0;

    // The named property's value as text (names compared without letter case). Objects whose
    // values do not depend on a date ignore asOf.
    virtual std::string GetPropertyValue(std::string_view name, const platform::DateTime& asOf) = 0;
    virtual void CachePropertyValue(std::string_view name, const std::string& value);
    virtual void ClearPropertyCache();
    virtual void InvalidatePropertyValue(std::string_view name);
    virtual void InvalidateDateDependentValues();
    virtual int GetPropertyCount() const;
    virtual std::string GetPropertyName(int index) const;
    virtual int GetPropertyType(int index) const;
    virtual bool IsPropertySelectable(int index) const;
    virtual std::string GetPropertyUnits(int index) const;

protected:
    int m_id;
    CHerdDocument* m_document;
    platform::DateTime m_asOfDate;
};

// The herd's objects, owned, in ascending identifier order. A cursor is an int the caller owns:
// the index of the element returned last, or -1 after the end.
class CVantoraObjectList {
public:
    explicit CVantoraObjectList(CHerdDocument* document = nullptr) : m_document(document) {}

    // Inserts before the first object with a larger identifier (after equal ones).
    CVantoraObject* AddObject(std::unique_ptr<CVantoraObject> object);
    void DeleteObject(int id);
    int FindIndexByID(int id) const;
    CVantoraObject* FindByID(int id) const;
    template <class T> T* FindByID(int id) const { return dynamic_cast<T*>(FindByID(id)); }

    CVantoraObject* GetFirst(int& cursor) const;
    CVantoraObject* GetNext(int& cursor) const;

    // Objects of one kind (the class or one derived from it).
    template <class T> T* FindFirstOfKind(int& cursor) const;
    template <class T> T* FindNextOfKind(int& cursor) const;
    // Objects of one kind whose named property equals the value without regard to letter case.
    template <class T>
    T* FindFirstByProperty(int& cursor, std::string_view name, std::string_view value,
                           const platform::DateTime& asOf) const;
    template <class T>
    T* FindNextByProperty(int& cursor, std::string_view name, std::string_view value,
                          const platform::DateTime& asOf) const;
    template <class T>
    T* FindByProperty(std::string_view name, std::string_view value, const platform::DateTime& asOf) const {
        int cursor = -1;
        return FindFirstByProperty<T>(cursor, name, value, asOf);
    }

    int GetCount() const { return static_cast<int>(m_objects.size()); }
    CVantoraObject* GetAt(int index) const { return m_objects[static_cast<size_t>(index)].get(); }
    void RemoveAll() {
        m_objects.clear();
        m_kinds.clear();
        InvalidateIndexes();
    }

    // The first object of one kind whose named property equals the value without regard to letter
    // case, found through an index of that property built on first use: for the look-ups that run
    // for every animal of a herd (a sire by its barn name). Objects whose value of the property
    // changes call InvalidateIndexes.
    template <class T>
    T* FindByIndexedProperty(std::string_view name, std::string_view value, const platform::DateTime& asOf);
    void InvalidateIndexes() { m_indexes.clear(); }
    CHerdDocument* GetDocument() const { return m_document; }

private:
    static bool ValueMatches(CVantoraObject* object, std::string_view name, std::string_view value,
                             const platform::DateTime& asOf);

    // Where the objects of one kind stand in the list, found on the first walk through that kind
    // and kept up as objects are added: a walk through the herd's few semen or protocol types
    // then costs no look at every animal.
    struct KindPlaces {
        bool (*isOfKind)(const CVantoraObject*);
        std::vector<int> places; // ascending
    };
    template <class T> const std::vector<int>& PlacesOfKind() const;

    std::vector<std::unique_ptr<CVantoraObject>> m_objects;
    mutable std::unordered_map<std::type_index, KindPlaces> m_kinds;
    CHerdDocument* m_document;
    // Per kind and property: folded value -> the objects in list order.
    std::unordered_map<std::string, std::unordered_multimap<std::string, CVantoraObject*>> m_indexes;
};

template <class T>
T* CVantoraObjectList::FindByIndexedProperty(std::string_view name, std::string_view value,
                                             const platform::DateTime& asOf) {
    const std::string key = std::string(typeid(T).name()) + "/" + platform::FoldCase(name);
    auto index = m_indexes.find(key);
    if (index == m_indexes.end()) {
        std::unordered_multimap<std::string, CVantoraObject*> built;
        int cursor = -1;
        for (T* object = FindFirstOfKind<T>(cursor); object; object = FindNextOfKind<T>(cursor))
            built.emplace(platform::FoldCase(object->GetPropertyValue(name, asOf)), object);
        index = m_indexes.emplace(key, std::move(built)).first;
    }
    // Of equal values the one first in the list, as a walk through the list finds it.
    T* first = nullptr;
    const auto [begin, end] = index->second.equal_range(platform::FoldCase(value));
    for (auto it = begin; it != end; ++it)
        if (!first || it->second->GetID() < first->GetID())
            first = static_cast<T*>(it->second);
    return first;
}

template <class T> T* CVantoraObjectList::FindNextOfKind(int& cursor) const {
    if (cursor < 0)
        return nullptr;
    const std::vector<int>& places = PlacesOfKind<T>();
    const auto next = std::upper_bound(places.begin(), places.end(), cursor);
    if (next == places.end()) {
        cursor = -1;
        return nullptr;
    }
    cursor = *next;
    return dynamic_cast<T*>(GetAt(cursor));
}

template <class T> const std::vector<int>& CVantoraObjectList::PlacesOfKind() const {
    auto [kind, made] = m_kinds.try_emplace(std::type_index(typeid(T)));
    if (made) {
        kind->second.isOfKind = [](const CVantoraObject* object) {
            return dynamic_cast<const T*>(object) != nullptr;
        };
        for (int i = 0; i < GetCount(); ++i)
            if (kind->second.isOfKind(GetAt(i)))
                kind->second.places.push_back(i);
    }
    return kind->second.places;
}

template <class T> T* CVantoraObjectList::FindFirstOfKind(int& cursor) const {
    const std::vector<int>& places = PlacesOfKind<T>();
    if (places.empty()) {
        cursor = -1;
        return nullptr;
    }
    cursor = places.front();
    return dynamic_cast<T*>(GetAt(cursor));
}

template <class T>
T* CVantoraObjectList::FindFirstByProperty(int& cursor, std::string_view name, std::string_view value,
                                           const platform::DateTime& asOf) const {
    for (T* object = FindFirstOfKind<T>(cursor); object; object = FindNextOfKind<T>(cursor))
        if (ValueMatches(object, name, value, asOf))
            return object;
    return nullptr;
}

template <class T>
T* CVantoraObjectList::FindNextByProperty(int& cursor, std::string_view name, std::string_view value,
                                          const platform::DateTime& asOf) const {
    for (T* object = FindNextOfKind<T>(cursor); object; object = FindNextOfKind<T>(cursor))
        if (ValueMatches(object, name, value, asOf))
            return object;
    return nullptr;
}
