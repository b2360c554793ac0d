#pragma once
// Properties an animal has for every event type: counts in the lactation and the lifetime, the last
// and next dates, the last technician and notes, and each information item's last value. The
// document keeps them all in one list sorted by name without regard to letter case.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum DerivedKind {
    kCountInLactation = 0,
    kCountInLifetime = 1,
    kLastEventDate = 2,
    kNextReminderDate = 3,
    kLastArgumentValue = 4,
    // An information item's value at the next reminder; the field catalogue does not offer it yet.
    kNextArgumentValue = 5,
    kLastTechnician = 6,
    kLastNotes = 7,
};

class CDerivedAnimalProperty {
public:
    virtual ~CDerivedAnimalProperty() = default;
    std::string Name;
    // The name in each interface language, English first: a check list stored under another
    // language names the property so.
    std::vector<std::string> NamesInLanguages;
    std::string Abbreviation; // empty for the two counts
    int ValueType = -1;       // property type code
    int Kind = -1;
    int EventTypeID = -1;
    int EventTypeArgID = -1;
    std::string Choices; // choice items joined with "|"
};

class CDerivedAnimalPropertyList {
public:
    // Inserts before the first property whose name sorts after it (after equal names).
    void AddSorted(std::unique_ptr<CDerivedAnimalProperty> property);
    CDerivedAnimalProperty* FindByName(std::string_view name) const;
    // Removes the properties of one event type (it was edited or deleted).
    void RemoveEventType(int eventTypeID);
    int GetCount() const { return static_cast<int>(m_properties.size()); }
    CDerivedAnimalProperty* GetAt(int index) const { return m_properties[static_cast<size_t>(index)].get(); }
    void RemoveAll() { m_properties.clear(); }

private:
    std::vector<std::unique_ptr<CDerivedAnimalProperty>> m_properties;
};

// The counterpart property type of an argument type.
int DerivedValueTypeOfArgument(int argType);

class CEventType;
// Adds the derived properties of one event type to the list: its counts, last and next dates, last
// technician and notes, and the last value of each of its information items.
void AddEventTypeDerivedProperties(CEventType& type, CDerivedAnimalPropertyList& list);
