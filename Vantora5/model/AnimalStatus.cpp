// Status, event eligibility and list conditions of the animal.
#include "database/Globals.h"
#include "database/Messages.h"
#include "model/Animal.h"
#include "model/DerivedAnimalProperty.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "model/QueryField.h"
#include "platform/core/Text.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// A built-in event type that only a cow in milk can have.
constexpr int kInMilkEventType = 3000009;

// A comparison operator (1 to 6) applied to a value and an operand.
template <class T> bool Compare(short op, const T& value, const T& operand) {
    switch (op) {
    case kOpEqual:
        return value == operand;
    case kOpNotEqual:
        return value != operand;
    case kOpLess:
        return value < operand;
    case kOpMore:
        return value > operand;
    case kOpAtMost:
        return value <= operand;
    case kOpAtLeast:
        return value >= operand;
    default:
        return false;
    }
}

bool IsComparison(short op) {
    // Relies on the six comparison codes being consecutive, with kOpEqual the lowest and
    // kOpAtLeast the highest.
    return op >= kOpEqual && op <= kOpAtLeast;
}

// The test of a value that has one (types other than text): comparisons, "has a value".
template <class T> bool TestValue(short op, const T& value, const T& operand) {
    // Callers deal with a missing value before they come here, so "has a value" is true at once,
    // while kOpNoValue is no comparison and gives false.
    if (op == kOpHasValue)
        return true;
    return IsComparison(op) && Compare(op, value, operand);
}

bool TestText(short op, const std::string& value, const std::string& operand) {
    switch (op) {
    case kOpEqual:
        return platform::EqualsNoCase(value, operand);
    case kOpNotEqual:
        return !platform::EqualsNoCase(value, operand);
    case kOpBeginsWith: {
        // Both sides are folded before their lengths are compared, so the test ignores case and
        // the lengths are those of the folded texts. An empty operand is the beginning of every
        // text.
        const std::u32string v = platform::ToCodePoints(platform::FoldCase(value));
        const std::u32string t = platform::ToCodePoints(platform::FoldCase(operand));
        return v.size() >= t.size() && v.compare(0, t.size(), t) == 0;
    }
    case kOpContains:
        // An empty operand is found at position 0, so it matches every value, an empty one
        // included.
        return platform::ToUpper(value).find(platform::ToUpper(operand)) != std::string::npos;
    // A text without a value is empty.
    case kOpNoValue:
        return value.empty();
    case kOpHasValue:
        return !value.empty();
    default:
        return false;
    }
}

// Event types that only females have.
bool IsFemaleEventType(int eventTypeID) {
    // CheckEventEligibility refuses these types for an animal that is not female before it looks
    // at her status. A type missing from this list is not held back by gender.
    switch (eventTypeID) {
    case kHeat:
    case kBreeding:
    case kAbortionOpen:
    case kConfirmedPregnant:
    case kNegativePregnancy:
    case kCalving:
    case kDryOff:
    case kInMilkEventType:
    case kAbortionNewLactation:
    case kBSTInjection:
    case kNoBST:
    case kEmbryoTransfer:
        return true;
    default:
        return false;
    }
}

// After one of these events she is neither bred nor pregnant. The two that start a lactation are
// also read separately in StatusAfterEvent, where they make her fresh as well.
bool IsOpeningEvent(int eventTypeID) {
    return eventTypeID == kHeat || eventTypeID == kAbortionOpen || eventTypeID == kNegativePregnancy ||
           eventTypeID == kCalving || eventTypeID == kAbortionNewLactation;
}

} // namespace

// Keep this in step with StatusAfterEvent: an event type that begins to count there has to be
// added here too.
bool CAnimal::AffectsStatusOrLactation(int eventTypeID) {
    // What GetStatus, GetLactationNumber and GetDaysInMilk read of the events.
    return IsOpeningEvent(eventTypeID) || eventTypeID == kConfirmedPregnant || eventTypeID == kBreeding ||
           eventTypeID == kEmbryoTransfer || eventTypeID == kDryOff;
}

unsigned CAnimal::GetStatus(const platform::DateTime& asOf) {
    // A failed load gives the same 0 as an animal without deciding events, so callers cannot tell
    // the two apart.
    if (!LoadEvents())
        return 0;
    return StatusAfterEvent(FindLastEventOnOrBefore(asOf));
}

// Reads m_events as it stands, so the events must already be loaded and last must lie within the
// list; a negative last means no event and gives 0.
unsigned CAnimal::StatusAfterEvent(int last) const {
    if (last < 0)
        return 0;
    auto eventAt = [this](int i) -> const CVTEvent& { return *m_events[static_cast<size_t>(i)]; };
    // Whether a recorded event of the type lies before event i on the same date. Dates (after
    // 1900) two days apart or more never share a date: they need no calendar date worked out.
    auto sameDateBefore = [&](int i, int eventTypeID) {
        // Several events can share a date, and their order in the list then does not tell which
        // came first. This search lets a confirmation or a calving outweigh a service or dry-off
        // listed after it on the same day.
        const platform::DateTime& date = eventAt(i).EventDate;
        std::optional<platform::DateTime> day;
        for (int j = i - 1; j >= 0; --j) {
            const platform::DateTime& other = eventAt(j).EventDate;
            if (date.IsValid() && other.IsValid() && date.Days() > 0 && other.Days() > 0 &&
                std::fabs(date.Days() - other.Days()) >= 2)
                break;
            // The calendar date of event i is worked out once, and only when a neighbour is close
            // enough to need the comparison.
            if (!day)
                day = date.DateOnly();
            if (!(other.DateOnly() == *day))
                break;
            if (!eventAt(j).IsFutureEvent && eventAt(j).EventTypeID == eventTypeID)
                return true;
        }
        return false;
    };
    unsigned repro = 0, lactation = 0;
    // The newest event that decides a part wins, and the two parts are settled independently. For
    // calving, breeding, confirmation the walk takes confirmed pregnant from the last event,
    // passes the breeding, and takes fresh from the calving.
    for (int i = last; i >= 0; --i) {
        const CVTEvent& e = eventAt(i);
        if (e.IsFutureEvent)
            continue;
        // A service sets bred or recipient only when no confirmation is listed before it on the
        // same date; otherwise the animal counts as confirmed pregnant.
        if (repro == 0) {
            if (IsOpeningEvent(e.EventTypeID))
                repro = kStatusOpen;
            else if (e.EventTypeID == kConfirmedPregnant)
                repro = kStatusConfirmedPG;
            else if (e.EventTypeID == kBreeding || e.EventTypeID == kEmbryoTransfer)
                repro = sameDateBefore(i, kConfirmedPregnant) ? kStatusConfirmedPG
                        : e.EventTypeID == kBreeding          ? kStatusBred
                                                              : kStatusETRecip;
        }
        if (lactation == 0) {
            if (e.EventTypeID == kCalving || e.EventTypeID == kAbortionNewLactation)
                lactation = kStatusFresh;
            else if (e.EventTypeID == kDryOff)
                lactation = sameDateBefore(i, kCalving) ? kStatusFresh : kStatusDry;
        }
        // If one part is never decided, the walk runs to the first event and that part stays 0.
        if (repro && lactation)
            break;
    }
    return repro | lactation;
}

namespace {

// Whether the events stand in the order of their dates (as they are read), every date valid.
bool EventsInDateOrder(const CEventList& events) {
    // Equal dates are in order, and an empty list passes. The first date is compared with 0, so a
    // date before the zero day fails the test.
    for (size_t i = 0; i < events.size(); ++i)
        if (!events[i]->EventDate.IsValid() ||
            events[i]->EventDate.Days() < (i > 0 ? events[i - 1]->EventDate.Days() : 0))
            return false;
    return true;
}

} // namespace

// The events are loaded before their order is examined, as the conditions run from left to right.
// If any of them fails, At asks the animal's own methods for each day. The walk keeps positions in
// the event list, so the list must not change while it is in use.
CAnimal::EventWalk::EventWalk(CAnimal& animal, bool walk)
    : m_animal(animal), m_walking(walk && animal.LoadEvents() && EventsInDateOrder(animal.m_events)) {}

int CAnimal::EventWalk::LastOnOrBefore(const platform::DateTime& day) {
    const CEventList& events = m_animal.m_events;
    // The position only moves forward, so a series of rising days passes each event once in all
    // and does not search the list again for every day.
    while (m_onOrBefore < events.size() && events[m_onOrBefore]->EventDate <= day)
        ++m_onOrBefore;
    // The last of them, unless a date within the comparison's half second of the day leaves it in
    // doubt: past the first event left out, every later one lies after the day.
    const int last = static_cast<int>(m_onOrBefore) - 1;
    // With events on days 10, 12 and 15, day 12 stops the position at 2 and makes last 1; the
    // event on day 12 still holds and day 15 is clearly later, so 1 is returned. A doubtful
    // neighbour sends the question to the full search.
    if ((last >= 0 && !(events[static_cast<size_t>(last)]->EventDate <= day)) ||
        (m_onOrBefore < events.size() && !(events[m_onOrBefore]->EventDate.Days() > day.Days())))
        return m_animal.FindLastEventOnOrBefore(day);
    return last;
}

CAnimal::EventWalk::State CAnimal::EventWalk::At(const platform::DateTime& day, bool withLactation) {
    State state;
    // Days must not go backwards, because the counts already taken cannot be undone. An earlier or
    // invalid day ends the walking for good, and later calls use the slower path too.
    if (m_walking && !(day.IsValid() && day.Days() >= m_walkedTo))
        m_walking = false;
    if (!m_walking) {
        if (withLactation)
            state.lactation = m_animal.GetLactationNumber(day);
        state.status = m_animal.GetStatus(day);
        state.daysInMilk = m_animal.GetDaysInMilk(day, false);
        return state;
    }
    m_walkedTo = day.Days();
    const CEventList& events = m_animal.m_events;
    const int last = LastOnOrBefore(day);
    if (withLactation) {
        // A second position, separate from m_onOrBefore, marks how far calvings have been counted.
        // It moves only when the lactation is asked for; a later call picks up from there and
        // catches up on the days between.
        for (; m_notAfter < events.size(); ++m_notAfter) {
            const CVTEvent& e = *events[m_notAfter];
            if (e.EventDate.IsValid() && e.EventDate > day)
                break;
            if (!e.IsFutureEvent && (e.EventTypeID == kCalving || e.EventTypeID == kAbortionNewLactation))
                ++m_calvings;
        }
        // Text that is not a number counts 0; the value does not depend on the date.
        if (!m_previousLactations)
            m_previousLactations = std::atoi(m_animal.GetPropertyValue("Previous Lactations", day).c_str());
        // An animal entered with 2 previous lactations and with 3 calvings counted up to the day
        // is in lactation 5.
        state.lactation = m_calvings + *m_previousLactations;
    }
    // Status depends only on which event is the last one, so it is kept while the days pass
    // without a new event. Days in milk depend on the day itself and are worked out on each call.
    if (last != m_statusEvent) {
        m_statusEvent = last;
        m_status = m_animal.StatusAfterEvent(last);
    }
    state.status = m_status;
    state.daysInMilk = m_animal.DaysInMilkAfterEvent(last, day);
    return state;
}

// The rules run in a fixed order: active herd, gender, the rules of the event type, then a date in
// the future. The first one broken sets the message and ends the check; message is empty when the
// result is true.
bool CAnimal::CheckEventEligibility(int eventTypeID, const platform::DateTime& date, std::string& message) {
    message.clear();
    // Sets the message and returns false, so a rule can refuse in a single return statement.
    auto refuse = [&message](std::string text) {
        message = std::move(text);
        return false;
    };
    const platform::DateTime today = GetToday();
    if (GetPropertyValue("Culled", date) == Translate("Yes"))
        return refuse(Translate("This animal is not in the active herd."));
    if (IsFemaleEventType(eventTypeID) && GetPropertyValue("Gender", today) != Translate("F"))
        return refuse(Translate("This event applies only to female animals."));

    const CHerdSettings& settings = m_document->GetHerdSettings();
    // Days since the last breeding, when the herd knows it.
    auto daysPregnant = [&]() -> std::optional<int> {
        const CDerivedAnimalPropertyList& derived = m_document->GetDerivedProperties();
        // The last breeding date comes from the herd's derived property for that event type.
        // Without such a property, or when its text is not a date, there is no count and the
        // callers skip their test of the length.
        for (int i = 0; i < derived.GetCount(); ++i) {
            const CDerivedAnimalProperty* p = derived.GetAt(i);
            if (p->Kind != kLastEventDate || p->EventTypeID != kBreeding)
                continue;
            // Moves the animal to the event's date before the property is read, so the last
            // breeding is the one known on that day.
            SetAsOfDate(date);
            platform::DateTime lastBreeding;
            if (!ParseDisplayDate(GetPropertyValue(p->Name, date), lastBreeding))
                return std::nullopt;
            return WholeDays(lastBreeding, date);
        }
        return std::nullopt;
    };
    const unsigned status = GetStatus(date);
    // True for any service or pregnancy still open on the date; the calving and the abortion that
    // starts a lactation both require it.
    const bool pregnantOrBred = status & (kStatusBred | kStatusConfirmedPG | kStatusETRecip);
    switch (eventTypeID) {
    case kHeat:
        if (status & kStatusConfirmedPG)
            return refuse(Translate("This animal is already confirmed pregnant."));
        break;
    case kBreeding: {
        if (status & kStatusConfirmedPG)
            return refuse(Translate("This animal is already confirmed pregnant."));
        if (status & kStatusBred)
            return refuse(Translate("This animal is already bred."));
        if (status & kStatusETRecip)
            return refuse(Translate("This animal is already an embryo recipient."));
        if (GetPropertyValue("Do Not Breed", date) == Translate("Yes"))
            return refuse(Translate("This animal has been designated Do Not Breed."));
        const std::string age = GetPropertyValue("Age", date);
        // An age without a value counts as 0 months, so it falls under the minimum. The minimum is
        // 9 months for species 1 and 6 for species 2; other species have none.
        const int months = age == kNoWhole ? 0 : ReadLeadingInteger(age);
        const int species = m_document->GetSpeciesID();
        if ((species == 1 && months < 9) || (species == 2 && months < 6))
            return refuse(FormatTranslated("This animal is only %d month(s) old.", months));
        break;
    }
    case kAbortionOpen:
        if (!(status & (kStatusBred | kStatusConfirmedPG)))
            return refuse(Translate("This animal is not pregnant."));
        break;
    case kConfirmedPregnant:
        if (status & kStatusConfirmedPG)
            return refuse(Translate("This animal is already confirmed pregnant."));
        if (status == 0)
            return refuse(Translate("This animal has not been bred."));
        break;
    case kNegativePregnancy:
        if (status & kStatusConfirmedPG)
            return refuse(Translate("This animal has already been confirmed pregnant."));
        if (status == 0)
            return refuse(Translate("This animal has not been bred."));
        break;
    case kCalving:
        if (!pregnantOrBred)
            return refuse(Translate("This animal has not been bred."));
        // The length is counted from the last breeding event, which says nothing about a pregnancy
        // from a transfer, so recipients skip this test.
        if (!(status & kStatusETRecip)) {
            if (const auto days = daysPregnant()) {
                const int g = settings.GestationDuration;
                // With a gestation of 280 days the limits are 210 and 350: 209 days is refused as
                // too short and 351 as too long, while both limits themselves pass.
                if (*days < 3 * g / 4)
                    return refuse(FormatTranslated("This animal has been pregnant for only %d days.", *days));
                if (*days > 5 * g / 4)
                    return refuse(FormatTranslated("This animal has been pregnant for %d days.", *days));
            }
        }
        break;
    case kDryOff: {
        if (!(status & kStatusFresh))
            return refuse(Translate("This animal is not in milk."));
        if (!(status & kStatusConfirmedPG))
            return refuse(Translate("This animal is not yet confirmed pregnant."));
        const std::string dim = GetPropertyValue("DIM", date);
        // Days in milk without a value do not block the dry-off. With a normal lactation of 305
        // days, 299 days in milk is refused and 300 passes.
        if (dim != kNoWhole) {
            const int days = ReadLeadingInteger(dim);
            if (days < settings.NormalLactationDuration - 5)
                return refuse(FormatTranslated("This animal has been in milk for only %d days.", days));
        }
        break;
    }
    case kInMilkEventType:
        if (!(status & kStatusFresh))
            return refuse(Translate("This animal is not in milk."));
        break;
    case kAbortionNewLactation:
        if (!pregnantOrBred)
            return refuse(Translate("This animal has not been bred."));
        if (!(status & kStatusETRecip)) {
            // The division drops the fraction: with a gestation of 280 days the limit is 93, so 92
            // days is refused and 93 passes. An unknown count passes.
            if (const auto days = daysPregnant(); days && *days < settings.GestationDuration / 3)
                return refuse(FormatTranslated("This animal has been pregnant for only %d days.", *days));
        }
        break;
    case kBSTInjection:
        if (!(status & kStatusFresh))
            return refuse(Translate("This animal is not in milk."));
        if (GetPropertyValue("BST Status", today) == Translate("No BST"))
            return refuse(Translate("This animal is NOT to be treated with BST."));
        break;
    // Other event types have no rule of their own; they are held back only by the herd, gender and
    // date tests.
    default:
        break;
    }
    // A time of day later today is not in the future.
    if (today.IsValid() && date.IsValid() && today < date.DateOnly())
        return refuse(Translate("The event date is in the future."));
    return true;
}

bool CAnimal::MatchesCondition(std::string_view name, const CQueryField* condition,
                               const std::vector<platform::DateTime>& asOfDates) {
    // One matching date is enough and ends the search. An empty list of dates matches nothing.
    for (const platform::DateTime& date : asOfDates)
        if (TestCondition(name, condition, date))
            return true;
    return false;
}

bool CAnimal::TestCondition(std::string_view name, const CQueryField* condition,
                            const platform::DateTime& asOf) {
    if (!condition || !condition->GetDefinition())
        return false;
    const short op = condition->OperatorCode;
    // Answered before the value is read, so it also matches an animal that has no value for the
    // property.
    if (op == kOpAnything)
        return true;
    const std::string value = GetPropertyValue(name, asOf);
    switch (condition->GetDefinition()->Type) {
    case kPropWhole: {
        // A missing value satisfies only kOpNoValue. In particular "not equal" does not match it,
        // so animals without a value stay out of such a list. Decimals and dates follow the same
        // rule.
        if (value == kNoWhole)
            return op == kOpNoValue;
        // The condition's class has to fit the type in its definition; if it does not, the cast
        // gives null and the condition does not match.
        const auto* whole = dynamic_cast<const CIntQueryField*>(condition);
        return whole && TestValue(op, ReadLeadingInteger(value), whole->Value);
    }
    case kPropText: {
        // Text has no marker for a missing value, so an empty value goes on to TestText, where
        // "not equal" can match it.
        const auto* text = dynamic_cast<const CStringQueryField*>(condition);
        return text && TestText(op, value, text->GetValue());
    }
    case kPropDecimal: {
        if (value == kNoDecimal)
            return op == kOpNoValue;
        const auto* decimal = dynamic_cast<const CFloatQueryField*>(condition);
        return decimal && TestValue(op, ReadLeadingDecimal(value), decimal->Value);
    }
    case kPropDate: {
        if (value == kNoDate)
            return op == kOpNoValue;
        const auto* relative = dynamic_cast<const CDateQueryField*>(condition);
        platform::DateTime date;
        // Even "has a value" needs a date condition and a text that parses, since this test comes
        // before the operator is looked at.
        if (!relative || !ParseDisplayDate(value, date))
            return false;
        // The operand is an interval counted from the as-of date and not a fixed date. As of 20
        // March, an interval of 3 days before gives 17 March, and kOpAtLeast then matches dates
        // from 17 March on.
        const platform::DateTime target =
            AddDateInterval(asOf, relative->GetCount(), relative->GetUnit(), relative->IsBefore());
        return TestValue(op, date, target);
    }
    case kPropChoice: {
        // Choices the animal has no value of (a breed, group or purpose not set, a session flag not
        // recorded) read as the empty text; the marker stands for none too.
        if (value == kNoWhole || value.empty())
            return op == kOpNoValue;
        // Any other value is a value, also one that is none of the choices (a group or breed
        // renamed since, a choice of another language).
        if (op == kOpHasValue)
            return true;
        const auto* choice = dynamic_cast<const CIntQueryField*>(condition);
        if (!choice)
            return false;
        // The condition holds the position of a choice, counted from 0, while the property holds
        // its text, so the text is looked up first. With choices A, B and C, the value "b" is at
        // position 1: equal matches a condition of 1, and not equal matches 0 or 2.
        const std::vector<std::string>& choices = condition->GetDefinition()->Choices;
        for (size_t k = 0; k < choices.size(); ++k) {
            if (!platform::EqualsNoCase(choices[k], value))
                continue;
            const int index = static_cast<int>(k);
            return (op == kOpEqual && index == choice->Value) ||
                   (op == kOpNotEqual && index != choice->Value);
        }
        // A value that is none of the choices has no position, so it is neither equal nor unequal
        // to the one asked for.
        return false;
    }
    default:
        return false;
    }
}
