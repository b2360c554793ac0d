#pragma once
// What the events and reminders windows list and do without windows: which of the animals' events
// a list shows, the removal of events together with the reminders they created, the days column of
// an animal's own lists and the printed list.
#include "platform/core/DateTime.h"

#include <string>
#include <vector>

class CHerdDocument;
class CVTEvent;
class CVTWebPage;

// The reserved movement type of the template herds: listed, never edited from a list.
inline constexpr int kReservedEventTypeID = 3000013;

struct CEventListFilter {
    // Both bounds count as whole days, whatever time of day the events have; a bound that is not a
    // valid date does not limit, and an event whose own date is not valid is never left out by the
    // range.
    platform::DateTime Begin;
    platform::DateTime End;
    bool Reminders = false; // reminders only; else recorded events only
    // The types listed; empty lists nothing.
    std::vector<int> EventTypeIDs;
};

bool EventPassesFilter(const CVTEvent& event, const CEventListFilter& filter);

// The events the filter lets through, animal by animal in the order given (an identifier that names
// no animal is skipped), each animal's in their stored order. Events are loaded where needed.
std::vector<const CVTEvent*> CollectListedEvents(CHerdDocument& document, const std::vector<int>& animalIDs,
                                                 const CEventListFilter& filter);

// Deletes the events with their arguments and the pending reminders each of them created (with
// theirs), all in one transaction; the animals concerned drop their loaded events. Throws
// CVTDBException, and then nothing was deleted. Identifiers of rows that are gone are passed over.
void DeleteEventsWithReminders(CHerdDocument& document, const std::vector<int>& eventIDs);

// Whether the stored event is of the reserved movement type. Throws CVTDBException.
bool IsReservedEvent(CHerdDocument& document, int eventID);

// The day column of an animal's list: on the events list the days since the event (negative for a
// later date); on the reminders list the days until the reminder, or "***" when it is due today or
// overdue.
std::string DayColumnText(const platform::DateTime& eventDate, const platform::DateTime& today,
                          bool reminders);

// A printed list of events.
struct CEventListPrintout {
    std::string Title;                          // plain text; escaped when written
    std::string ReportHeader;                   // the herd's report header, markup as the document gives it
    std::string Today;                          // the date line, plain text
    std::vector<std::string> Headings;          // plain text
    std::vector<std::vector<std::string>> Rows; // plain text cells, one per heading
    bool GridLines = true;
    bool ExtraBlankColumn = true;
};
// Writes the whole page; throws platform::FileException on a failed write.
void WriteEventListPage(CVTWebPage& page, const CEventListPrintout& printout);
