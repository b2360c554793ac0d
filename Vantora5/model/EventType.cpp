/*
 * Holds a herd's event types in memory and loads their arguments and expected events from the
 * database when first needed. LoadAll creates the types from their rows; the getters then call
 * LoadArgs or LoadExpectedEvents once and answer from the lists those fill. The reset methods
 * empty a list so that the next getter reads it again. Name lookups scan the document's object
 * list, and CEventTypesByName remembers what they found.
 */
#include "model/EventType.h"

#include "database/EventTypeArgRS.h"
#include "database/EventTypeRS.h"
#include "database/Globals.h"
#include "database/ResultingExpectedEventRS.h"
#include "model/HerdDocument.h"
#include "platform/core/Text.h"

int CEventType::GetArgCount() {
    if (!m_argsLoaded && !LoadArgs())
        return 0;
    return static_cast<int>(m_args.size());
}

// The type keeps ownership: the pointer is valid only until ResetArgs or LoadArgs clears the list.
// Null means a bad index or arguments that could not be read.
CEventTypeArg* CEventType::GetArg(int index) {
    if (!m_argsLoaded && !LoadArgs())
        return nullptr;
    if (index < 0 || index >= static_cast<int>(m_args.size()))
        return nullptr;
    return m_args[static_cast<size_t>(index)].get();
}

int CEventType::GetExpectedEventCount() {
    if (!m_expectedLoaded && !LoadExpectedEvents())
        return 0;
    return static_cast<int>(m_expected.size());
}

CExpectedEventType* CEventType::GetExpectedEvent(int index) {
    if (!m_expectedLoaded && !LoadExpectedEvents())
        return nullptr;
    if (index < 0 || index >= static_cast<int>(m_expected.size()))
        return nullptr;
    return m_expected[static_cast<size_t>(index)].get();
}

void CEventType::ResetArgs() {
    m_args.clear();
    m_argsLoaded = false;
}

void CEventType::ResetExpectedEvents() {
    m_expected.clear();
    m_expectedLoaded = false;
}

// Returns false on a database error. The getters then report nothing, even if some rows were
// already added, and their next call clears the list and tries again.
bool CEventType::LoadArgs() {
    m_args.clear();
    m_argsLoaded = true;
    try {
        CEventTypeArgRS rs(m_document->GetDatabase());
        rs.m_strFilter = "EventTypeID = " + std::to_string(m_id);
        // Arguments of equal position keep the order they were made in.
        rs.m_strSort = "SeqNbr, EventTypeArgID";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            auto arg = std::make_unique<CEventTypeArg>();
            arg->EventTypeArgID = rs.m_EventTypeArgID;
            arg->ArgPrompt = rs.m_ArgPrompt;
            // Without an abbreviation of its own an argument uses the first five characters of its
            // prompt, so "Technician" becomes "Techn".
            arg->AbbreviatedArgPrompt =
                rs.m_AbbreviatedArgPrompt.empty() ? platform::TruncateChars(rs.m_ArgPrompt, 5) : rs.m_AbbreviatedArgPrompt;
            arg->ArgType = rs.m_ArgType;
            // One pair of columns supplies both the length limits and the whole-number limits; the
            // decimal limits have columns of their own.
            arg->MinLength = arg->MinValue = rs.m_MinVal;
            arg->MaxLength = arg->MaxValue = rs.m_MaxVal;
            arg->MinValFloat = rs.m_MinValFloat;
            arg->MaxValFloat = rs.m_MaxValFloat;
            SplitString(rs.m_ArgChoices, arg->Choices);
            arg->Required = rs.m_Required;
            arg->CanDelete = rs.m_CanDelete;
            m_args.push_back(std::move(arg));
        }
    } catch (CVTDBException&) {
        m_argsLoaded = false;
    }
    return m_argsLoaded;
}

// Handles a failed read as LoadArgs does: the flag is set back, so a later getter call reads the
// rows again.
bool CEventType::LoadExpectedEvents() {
    m_expected.clear();
    m_expectedLoaded = true;
    try {
        CResultingExpectedEventRS rs(m_document->GetDatabase());
        rs.m_strFilter = "EventTypeID = " + std::to_string(m_id);
        rs.m_strSort = "ResultingExpectedEventDays";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            auto expected = std::make_unique<CExpectedEventType>();
            expected->EventTypeID = rs.m_ResultingExpectedEventTypeID;
            expected->Days = rs.m_ResultingExpectedEventDays;
            m_expected.push_back(std::move(expected));
        }
    } catch (CVTDBException&) {
        m_expectedLoaded = false;
    }
    return m_expectedLoaded;
}

std::string CEventType::GetPropertyValue(std::string_view name, const platform::DateTime&) {
    if (platform::EqualsNoCase(name, "Event Name"))
        return EventName;
    if (platform::EqualsNoCase(name, "Can Delete"))
        return CanDelete ? "Yes" : "No";
    // Any name other than the two above ends here, so an unknown name also returns this number
    // instead of an empty text.
    return std::to_string(DeleteRemindersWithin);
}

std::string CEventType::GetPropertyName(int index) const {
    switch (index) {
    case 0: return "Event Name";
    case 1: return "Can Delete";
    default: return "Delete Reminders Within";
    }
}

int CEventType::GetPropertyType(int index) const {
    switch (index) {
    case 0: return kPropText;
    case 1: return kPropChoice;
    default: return kPropWhole;
    }
}

// Types are added in identifier order, which FindEventTypeIDByName relies on to return the lowest
// identifier. Errors are not caught here, and types added before one stay in the list.
void CEventType::LoadAll(CHerdDocument* document, CVantoraObjectList& objects) {
    CEventTypeRS rs(document->GetDatabase());
    rs.m_strSort = "EventTypeID";
    for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
        if (platform::EqualsNoCase(rs.m_EventName, "(reserved)"))
            continue;
        auto type = std::make_unique<CEventType>(rs.m_EventTypeID, document);
        type->EventName = rs.m_EventName;
        type->AbbreviatedEventName = rs.m_AbbreviatedEventName;
        type->CanDelete = rs.m_CanDelete == kNullBool ? 1 : rs.m_CanDelete;
        // A null column means 30 days, not the -1 a new object starts with, which would remove all
        // pending reminders of the type.
        type->DeleteRemindersWithin = rs.m_DeleteRemindersWithin == kNullLong ? 30 : rs.m_DeleteRemindersWithin;
        type->EventCost = rs.m_EventCost.IsNull() ? platform::Currency() : rs.m_EventCost;
        type->AutoMoveToGroup = rs.m_AutoMoveToGroup == kNullLong ? -1 : rs.m_AutoMoveToGroup;
        type->CutoffEventTypeID = rs.m_CutoffEventTypeID == kNullLong ? -1 : rs.m_CutoffEventTypeID;
        objects.AddObject(std::move(type));
    }
}

bool FindEventTypeIDByName(CHerdDocument* document, std::string_view name, int& id) {
    const platform::DateTime today = GetToday();
    const CVantoraObjectList& objects = document->GetObjectList();
    // The cursor carries the position from one call to the next, so it must not be changed inside
    // the loop.
    int cursor = -1;
    for (auto* type = objects.FindFirstOfKind<CEventType>(cursor); type;
         type = objects.FindNextOfKind<CEventType>(cursor)) {
        if (platform::EqualsNoCase(type->GetPropertyValue("Event Name", today), name)) {
            id = type->GetID();
            return true;
        }
    }
    return false;
}

bool CEventTypesByName::Find(std::string_view name, int& id) {
    const std::string key(name);
    const auto found = m_found.find(key);
    if (found != m_found.end()) {
        // A remembered identifier is trusted only while its type still exists and bears the name;
        // after a deletion or renaming the list is scanned again.
        const auto* type = m_document->GetObjectList().FindByID<CEventType>(found->second);
        // Compared as FindEventTypeIDByName compares, so a name typed in another case stays found.
        if (type && platform::EqualsNoCase(type->EventName, name)) {
            id = found->second;
            return true;
        }
    }
    if (!FindEventTypeIDByName(m_document, name, id))
        return false;
    // Stored under the name as typed, so "heat" and "Heat" get separate entries. Only successes
    // are kept: an unknown name is scanned for on every call.
    m_found[key] = id;
    return true;
}
