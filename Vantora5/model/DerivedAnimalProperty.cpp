/*
 * Builds the properties that each event type gives an animal and keeps them in one list ordered by
 * name. AddEventTypeDerivedProperties reads a type's names and arguments, makes the translated
 * property names and inserts each property through AddSorted. FindByName searches that list by
 * halves, so it depends on the order AddSorted keeps. When a type changes, RemoveEventType must
 * run before its properties are added again, because AddSorted does not look for duplicates.
 */
#include "model/DerivedAnimalProperty.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "model/EventType.h"
#include "platform/core/Text.h"

#include <algorithm>

void CDerivedAnimalPropertyList::AddSorted(std::unique_ptr<CDerivedAnimalProperty> property) {
    const std::string& name = property->Name;
    auto at = std::find_if(m_properties.begin(), m_properties.end(), [&](const auto& p) {
        return platform::CompareNoCase(p->Name, name) > 0;
    });
    m_properties.insert(at, std::move(property));
}

// Must compare exactly as AddSorted does, or the halving would miss entries. Among equal names the
// one met first is returned, not necessarily the first in the list.
CDerivedAnimalProperty* CDerivedAnimalPropertyList::FindByName(std::string_view name) const {
    int low = 0, high = GetCount() - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int c = platform::CompareNoCase(GetAt(middle)->Name, name);
        if (c < 0)
            low = middle + 1;
        else if (c == 0)
            return GetAt(middle);
        else
            high = middle - 1;
    }
    return nullptr;
}

void CDerivedAnimalPropertyList::RemoveEventType(int eventTypeID) {
    // Erasing keeps the remaining properties in order, so FindByName still works without a new
    // sort.
    std::erase_if(m_properties, [&](const auto& p) { return p->EventTypeID == eventTypeID; });
}

// The two numberings differ: a text argument is 1 in both, but a whole number is 2 as an argument
// and 0 as a property. Sire and dam arguments become text, and an unknown type gives -1.
int DerivedValueTypeOfArgument(int argType) {
    switch (argType) {
    case 1:
    case 101:
    case 102: return 1;
    case 2: return 0;
    case 3: return 2;
    case 4: return 4;
    default: return -1;
    }
}

namespace {

// A derived property's name in the interface language and in each of them.
struct Names {
    std::string current;
    std::vector<std::string> every;
};

template <class... Args> Names NamesOf(const char* format, Args... args) {
    return {FormatTranslated(format, args...), FormatTranslatedEveryLanguage(format, args...)};
}

} // namespace

void AddEventTypeDerivedProperties(CEventType& type, CDerivedAnimalPropertyList& list) {
    const int id = type.GetID();
    const char* name = type.EventName.c_str();
    const char* abbreviation = type.AbbreviatedEventName.c_str();
    auto add = [&](Names propertyName, std::string propertyAbbreviation, int kind, int valueType) {
        auto p = std::make_unique<CDerivedAnimalProperty>();
        p->Name = std::move(propertyName.current);
        p->NamesInLanguages = std::move(propertyName.every);
        p->Abbreviation = std::move(propertyAbbreviation);
        p->Kind = kind;
        p->ValueType = valueType;
        p->EventTypeID = id;
        return p;
    };
    // Calvings, dry-offs and abortions that begin a lactation get only the lifetime count.
    if (id != kCalving && id != kDryOff && id != kAbortionNewLactation)
        list.AddSorted(add(NamesOf("%s Count (Lactation)", name), "", kCountInLactation, 0));
    list.AddSorted(add(NamesOf("%s Count (Lifetime)", name), "", kCountInLifetime, 0));
    if (id != kBSTInjection) {
        list.AddSorted(add(NamesOf("Last %s Date", name), FormatTranslated("Lst %s Dt", abbreviation),
                           kLastEventDate, 3));
        list.AddSorted(add(NamesOf("Next %s Date", name), FormatTranslated("Nxt %s Dt", abbreviation),
                           kNextReminderDate, 3));
    }
    list.AddSorted(add(NamesOf("Last %s Technician", name), FormatTranslated("Lst %s Tech", abbreviation),
                       kLastTechnician, 1));
    list.AddSorted(
        add(NamesOf("Last %s Notes", name), FormatTranslated("Lst %s Notes", abbreviation), kLastNotes, 1));
    // If the arguments cannot be read the count is 0, so the type still gets its other properties
    // but none for its arguments.
    const int count = type.GetArgCount();
    for (int i = 0; i < count; ++i) {
        const CEventTypeArg* arg = type.GetArg(i);
        if (!arg)
            continue;
        const int valueType = DerivedValueTypeOfArgument(arg->ArgType);
        auto p = add(NamesOf("Last %s %s", name, arg->ArgPrompt.c_str()),
                     FormatTranslated("Lst %s %s", abbreviation, arg->AbbreviatedArgPrompt.c_str()),
                     kLastArgumentValue, valueType);
        // Kind and event type are the same for all of a type's arguments, so this identifier is
        // what tells their properties apart.
        p->EventTypeArgID = arg->EventTypeArgID;
        if (valueType == kPropChoice)
            p->Choices = JoinStrings(arg->Choices);
        list.AddSorted(std::move(p));
    }
}
