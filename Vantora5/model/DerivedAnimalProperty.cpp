#include "model/DerivedAnimalProperty.h"

#include "platform/core/Text.h"

#include <algorithm>

void CDerivedAnimalPropertyList::AddSorted(std::unique_ptr<CDerivedAnimalProperty> property) {
    const std::string& name = property->Name;
    auto at = std::find_if(m_properties.begin(), m_properties.end(), [&](const auto& p) {
        return platform::CompareNoCase(p->Name, name) > 0;
    });
    m_properties.insert(at, std::move(property));
}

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
    std::erase_if(m_properties, [&](const auto& p) { return p->EventTypeID == eventTypeID; });
}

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
