/*
 * Selects, deletes and prints the events of the list windows. Collecting walks the animals in the
 * caller's order and hands out pointers into each animal's own events, so they must not be used
 * once those events are reset. Deleting works on the Event and EventArg tables and resets the
 * animals afterwards, which makes a list collected earlier stale. The page writer formats text
 * that the caller has already prepared.
 */
#include "events/EventListing.h"

#include "database/EventRS.h"
#include "database/Messages.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "model/VTEvent.h"
#include "reports/HtmlText.h"
#include "reports/VTWebPage.h"

#include <algorithm>
#include <set>

using platform::DateTime;

bool EventPassesFilter(const CVTEvent& event, const CEventListFilter& filter) {
    const DateTime& date = event.EventDate;
    if (date.IsValid()) {
        // Begin is cut to midnight, so an event at 08:00 on the first day passes even when Begin
        // says 15:00.
        if (filter.Begin.IsValid() && date < filter.Begin.DateOnly())
            return false;
        // The last day counts up to its last second: events carry a time of day.
        if (filter.End.IsValid() && !(date < filter.End.DateOnly().AddDays(1)))
            return false;
    }
    if (event.IsFutureEvent != filter.Reminders)
        return false;
    return std::find(filter.EventTypeIDs.begin(), filter.EventTypeIDs.end(), event.EventTypeID) !=
           filter.EventTypeIDs.end();
}

std::vector<const CVTEvent*> CollectListedEvents(CHerdDocument& document, const std::vector<int>& animalIDs,
                                                 const CEventListFilter& filter) {
    std::vector<const CVTEvent*> listed;
    for (int id : animalIDs) {
        auto* animal = document.GetObjectList().FindByID<CAnimal>(id);
        if (!animal)
            continue;
        if (!animal->AreEventsLoaded())
            animal->LoadEvents();
        for (const auto& event : animal->GetEvents())
            if (EventPassesFilter(*event, filter))
                listed.push_back(event.get());
    }
    return listed;
}

namespace {

// Takes the arguments first, as they refer to the event by its number. It does not commit: the
// caller's transaction has to cover both statements.
void DeleteOneEvent(CVTDatabase& db, int eventID) {
    db.ExecuteSQL(FormatText("DELETE FROM EventArg WHERE EventID = %d", eventID));
    db.ExecuteSQL(FormatText("DELETE FROM Event WHERE EventID = %d", eventID));
}

} // namespace

void DeleteEventsWithReminders(CHerdDocument& document, const std::vector<int>& eventIDs) {
    CVTDatabase& db = *document.GetDatabase();
    // A set, so that an animal losing several events is reset once.
    std::set<int> animals;
    {
        CVTTransactionGuard guard(db);
        for (int eventID : eventIDs) {
            // The row is read before it is deleted because it alone tells which animal has to be
            // reset.
            CEventRS rs(&db);
            rs.m_strFilter = FormatText("EventID = %d", eventID);
            rs.Open();
            const bool found = !rs.IsEOF();
            if (found)
                animals.insert(rs.m_AnimalID);
            rs.Close();
            // Arguments left behind by a row that is gone go too.
            db.ExecuteSQL(FormatText("DELETE FROM EventArg WHERE EventID = %d", eventID));
            if (!found)
                continue;
            db.ExecuteSQL(FormatText("DELETE FROM Event WHERE EventID = %d", eventID));
            // The reminders the event created and that are still pending.
            std::vector<int> reminders;
            // Found through ParentEventID, so a reminder written without a parent stays. The
            // numbers are gathered first and the rows deleted after the record set is closed. A
            // reminder that eventIDs also names is no longer found in its own turn and is passed
            // over.
            CEventRS children(&db);
            children.m_strFilter = FormatText("ParentEventID = %d AND IsFutureEvent = 1", eventID);
            for (children.Open(); !children.IsEOF(); children.MoveNext())
                reminders.push_back(children.m_EventID);
            children.Close();
            for (int reminder : reminders)
                DeleteOneEvent(db, reminder);
        }
        // An exception before this point also skips the resets below: the animals keep their
        // loaded events, which still match the tables.
        guard.Commit();
    }
    for (int id : animals)
        if (auto* animal = document.GetObjectList().FindByID<CAnimal>(id))
            animal->ResetEvents();
}

bool IsReservedEvent(CHerdDocument& document, int eventID) {
    CEventRS rs(document.GetDatabase());
    rs.m_strFilter = FormatText("EventID = %d", eventID);
    rs.Open();
    // A number without a row counts as not reserved.
    return !rs.IsEOF() && rs.m_EventTypeID == kReservedEventTypeID;
}

std::string DayColumnText(const DateTime& eventDate, const DateTime& today, bool reminders) {
    // An event of 1 March seen on 10 March gives 9. A reminder for 10 March gives 9 on 1 March,
    // and on 10 March itself its 0 becomes "***".
    if (!reminders)
        return std::to_string(DateTime::WholeDaysBetween(eventDate, today));
    const int days = DateTime::WholeDaysBetween(today, eventDate);
    return days > 0 ? std::to_string(days) : std::string("***");
}

void WriteEventListPage(CVTWebPage& page, const CEventListPrintout& printout) {
    const std::string title = EscapeHTML(printout.Title);
    page.WriteString("<html>\n<head>\n");
    page.WriteString("  <meta charset=\"utf-8\">\n");
    page.WriteString("  <title>" + title + "</title>\n");
    page.WriteString(" </head>\n <body bgcolor=\"#FFFFFF\" text=\"#000000\">\n");
    page.WriteString(printout.ReportHeader);
    page.WriteString("  <h3 align=\"center\"><b>" + title + "</b></h3>\n");
    page.WriteString("  <center><font size=\"2\">" + EscapeHTML(printout.Today) + "</font></center><br>\n");
    if (printout.GridLines)
        page.WriteString("  <table border=\"1\" cellpadding=\"1\" cellspacing=\"0\" width=\"100%\" "
                         "bordercolor=\"gray\">\n");
    else
        page.WriteString("  <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" "
                         "bordercolor=\"gray\">\n");
    // The blank cell goes into the heading row and into each data row alike, or the columns would
    // no longer line up.
    const char* blank = "    <td width=\"25%\">&nbsp;</td>\n";
    page.WriteString("   <tr>\n");
    for (const std::string& heading : printout.Headings)
        page.WriteString("   <td>&nbsp;<font size=\"2\"><b>" + EscapeHTML(heading) + "</b></font></td>\n");
    if (printout.ExtraBlankColumn)
        page.WriteString(blank);
    page.WriteString("   </tr>\n");
    for (const auto& row : printout.Rows) {
        page.WriteString("   <tr>\n");
        for (const std::string& cell : row)
            page.WriteString("    <td>&nbsp;<font size=\"2\">" + EscapeHTML(cell) + "</font></td>\n");
        if (printout.ExtraBlankColumn)
            page.WriteString(blank);
        page.WriteString("   </tr>\n");
    }
    page.WriteString("  </table>\n </body>\n</html>\n");
}
