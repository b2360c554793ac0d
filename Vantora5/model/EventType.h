#pragma once
// A built-in or user-defined kind of event: its name, the information asked for when an event of
// the kind is recorded (its arguments), the reminders recording it creates (expected events), an
// automatic target group and a cut-off type for check lists.
#include "model/VantoraObject.h"
#include "platform/core/Currency.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Event types the program's own reasoning relies on.
enum BuiltInEventType {
    kHeat = 3000001,
    kBreeding = 3000002,
    kAbortionOpen = 3000003,
    kConfirmedPregnant = 3000004,
    kNegativePregnancy = 3000005,
    kCalving = 3000006,
    kDryOff = 3000007,
    kAbortionNewLactation = 3000012,
    kBSTInjection = 3000016,
    kNoBST = 3000017,
    kEmbryoTransfer = 3000018,
};

// Kinds of argument.
enum ArgumentType { kArgText = 1, kArgWhole = 2, kArgDecimal = 3, kArgChoice = 4, kArgSire = 101, kArgDam = 102 };

struct CEventTypeArg {
    int EventTypeArgID = -1;
    std::string ArgPrompt;
    std::string AbbreviatedArgPrompt;
    int ArgType = kArgWhole;
    int MinLength = 0;
    int MaxLength = 50;
    int MinValue = 0;
    int MaxValue = 100;
    double MinValFloat = 0.0;
    double MaxValFloat = 0.0;
    std::vector<std::string> Choices;
    int Required = 0;
    int CanDelete = 1;
};
using CEventTypeArgList = std::vector<std::unique_ptr<CEventTypeArg>>;

// A reminder that recording an event of the type creates: another type, days later.
struct CExpectedEventType {
    int EventTypeID = -1;
    int Days = 0;
};
using CExpectedEventTypeList = std::vector<std::unique_ptr<CExpectedEventType>>;

class CEventType : public CVantoraObject {
public:
    CEventType(int id, CHerdDocument* document) : CVantoraObject(id, document) {}

    std::string EventName;
    std::string AbbreviatedEventName;
    int CanDelete = 1;
    // When an event of the type is recorded, the animal's pending reminders of the type are
    // removed: all for -1, those within this many days of the event for a positive number, none for 0.
    int DeleteRemindersWithin = -1;
    platform::Currency EventCost;
    int AutoMoveToGroup = -1;
    int CutoffEventTypeID = -1;

    // Arguments in their order, loaded on first use; 0 / null when they cannot be read.
    int GetArgCount();
    CEventTypeArg* GetArg(int index);
    // Expected events by ascending days, loaded on first use.
    int GetExpectedEventCount();
    CExpectedEventType* GetExpectedEvent(int index);
    void ResetArgs();
    void ResetExpectedEvents();
    bool LoadArgs();
    bool LoadExpectedEvents();

    std::string GetPropertyValue(std::string_view name, const platform::DateTime& asOf) override;
    int GetPropertyCount() const override { return 2; }

    // Adds one event type per EventType row of the herd file, except the reserved ones. Throws
    // CVTDBException.
    static void LoadAll(CHerdDocument* document, CVantoraObjectList& objects);
    std::string GetPropertyName(int index) const override;
    int GetPropertyType(int index) const override;

private:
    bool m_argsLoaded = false;
    CEventTypeArgList m_args;
    bool m_expectedLoaded = false;
    CExpectedEventTypeList m_expected;
};

// The first event type (in identifier order) whose name equals `name` without regard to letter
// case; false when none, leaving `id` unchanged.
bool FindEventTypeIDByName(CHerdDocument* document, std::string_view name, int& id);

// FindEventTypeIDByName for a caller that asks for the same few names again and again (an import
// records thousands of events): each name is looked for once, and the type found answers for it
// again while it still bears that name (names are unique among a herd's event types).
class CEventTypesByName {
public:
    explicit CEventTypesByName(CHerdDocument* document) : m_document(document) {}
    bool Find(std::string_view name, int& id);

private:
    CHerdDocument* m_document;
    std::unordered_map<std::string, int> m_found;
};
