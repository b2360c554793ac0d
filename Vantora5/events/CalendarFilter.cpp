/*
 * Gathers one month's events of the herd and writes them out as an HTML calendar table. The filter
 * holds the month, the mode and the event list; the page holds a reference to that filter and only
 * reads it. Changing the month or the mode leaves the loaded list as it was, so LoadEvents has to
 * run after such a change and before the page is written. Two sets of names tie the parts
 * together: the cell classes that WriteStyles defines are assembled from pieces in WriteMonth, and
 * the script finds table rows by the ids WriteMonth gives them.
 */
#include "events/CalendarFilter.h"

#include "database/EventRS.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/HerdDocument.h"
#include "reports/HtmlText.h"
#include "reports/VTWebPage.h"

#include <QString>
#include <QUrl>
#include <cctype>

namespace {

// English keys, translated when the title is written; the month number less one is the index, so
// May (5) is entry 4.
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
// Sunday comes first because the table's columns start there; the headings and the placing of day
// 1 have to agree on this.
const char* const kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Events on screen per day before the "more" link.
constexpr int kShownPerDay = 3;

} // namespace

// Starts on the current month with an empty list; nothing is read here. A null document is
// accepted, and LoadEvents then returns false.
CCalendarFilter::CCalendarFilter(CHerdDocument* document) : m_document(document) {
    const platform::DateTime today = platform::DateTime::Today();
    SetMonth(today.GetYear(), today.GetMonth());
}

// Expects a month from 1 to 12 and does not carry over into another year; PreviousMonth and
// NextMonth do that before they call it. The number of days is worked out per year, so February
// 2024 ends on the 29th.
void CCalendarFilter::SetMonth(int year, int month) {
    m_from = platform::DateTime(year, month, 1);
    m_to = platform::DateTime(year, month, platform::DaysInMonth(year, month));
}

void CCalendarFilter::PreviousMonth() {
    const int month = m_from.GetMonth();
    // January has to step the year as well: from January 2024 the filter goes to December 2023.
    if (month == 1)
        SetMonth(m_from.GetYear() - 1, 12);
    else
        SetMonth(m_from.GetYear(), month - 1);
}

void CCalendarFilter::NextMonth() {
    const int month = m_from.GetMonth();
    if (month == 12)
        SetMonth(m_from.GetYear() + 1, 1);
    else
        SetMonth(m_from.GetYear(), month + 1);
}

bool CCalendarFilter::LoadEvents() {
    // Emptied before anything can fail, so that an unsuccessful load does not leave another
    // month's events to be drawn under this month's day numbers.
    m_events.clear();
    if (!m_document || !m_document->GetDatabase())
        return false;
    // The month ends where the next one begins, so that events with a time of day on the last day
    // are in it.
    const int year = m_from.GetYear();
    const int month = m_from.GetMonth();
    // For December 2024 this is 1 January 2025, since month 13 does not exist. The filter below
    // excludes this moment itself, so an event at midnight on the 1st belongs to the next month
    // only.
    const platform::DateTime end =
        month == 12 ? platform::DateTime(year + 1, 1, 1) : platform::DateTime(year, month + 1, 1);
    const std::string yes = Translate("Yes");
    CVantoraObjectList& objects = m_document->GetObjectList();
    try {
        CEventRS rs(m_document->GetDatabase());
        // The page keeps this order within a day, so it also decides which events are on screen
        // and which are behind the "more" link.
        rs.m_strSort = "EventDate, EventTypeID";
        rs.m_strFilter = std::string(m_reminders ? "IsFutureEvent = 1" : "IsFutureEvent = 0") +
                         " AND EventDate >= '" + m_from.ToDBString() + "' AND EventDate < '" +
                         end.ToDBString() + "'";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            CAnimal* animal = objects.FindByID<CAnimal>(rs.m_AnimalID);
            // Events of animals that are not in the object list are left out. Culling is asked for
            // as of the last day of the shown month, not today, and the answer is compared with
            // the translated word, so an untranslated "Yes" would not match in another language.
            if (!animal || animal->GetPropertyValue("Culled", m_to) == yes)
                continue;
            auto event = std::make_unique<CVTEvent>(m_document, *animal, rs.m_EventID);
            event->EventDate = rs.m_EventDate;
            event->EventNotes = rs.m_EventNotes;
            event->EventTypeID = OrMinusOne(rs.m_EventTypeID);
            event->IsFutureEvent = rs.m_IsFutureEvent == 1;
            event->OperatorID = OrMinusOne(rs.m_OperatorID);
            event->EventCost = rs.m_EventCost.IsNull() ? platform::Currency() : rs.m_EventCost;
            m_events.push_back(std::move(event));
        }
        rs.Close();
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Error loading events", e);
        return false;
    }
}

// --- The page ---

std::string CCalendarPage::Title() const {
    return FormatTranslated(m_filter.GetMode() ? "Calendar of Future Events" : "Calendar of Past Events");
}

void CCalendarPage::WriteStyles(CVTWebPage& page) const {
    page.BeginStyle("body", true);
    page.AddStyleProperty("font-family", "Trebuchet MS, arial");
    page.AddStyleProperty("color", "#000000");
    page.BeginStyle("img", true);
    page.AddStyleProperty("border-style", "none");
    struct Cell {
        const char* name;
        const char* sides[2];
    };
    // One entry for each mix of top, middle or bottom row with left, middle or right column.
    // WriteMonth builds the same names as "caldays" + row part + column part, so a renamed entry
    // must be changed there too. Unused side slots are null and are skipped below.
    const Cell cells[] = {{"caldays", {}},
                          {"caldaysleft", {"border-left-width"}},
                          {"caldaystopleft", {"border-left-width", "border-top-width"}},
                          {"caldaysright", {"border-right-width"}},
                          {"caldaystopright", {"border-right-width", "border-top-width"}},
                          {"caldaystop", {"border-top-width"}},
                          {"caldaysbottom", {"border-bottom-width"}},
                          {"caldaysbottomleft", {"border-bottom-width", "border-left-width"}},
                          {"caldaysbottomright", {"border-bottom-width", "border-right-width"}}};
    for (const Cell& cell : cells) {
        page.BeginStyle(cell.name, false);
        page.AddStyleProperty("border-color", "Gray");
        page.AddStyleProperty("border-style", "solid");
        page.AddStyleProperty("border-width", "1px");
        // The wider sides must follow the general 1px border width: in CSS the later declaration
        // wins, and the other order would reset them to 1px.
        for (const char* side : cell.sides)
            if (side)
                page.AddStyleProperty(side, "2px");
    }
    page.BeginStyle("cowinfo", false);
    page.AddStyleProperty("font-size", "x-small");
    page.BeginStyle("dayofmonth", false);
    page.AddStyleProperty("font-size", "24px");
    page.AddStyleProperty("color", "Gray");
    page.BeginStyle("monthname", false);
    page.AddStyleProperty("font-size", "x-large");
    page.AddStyleProperty("font-weight", "bold");
    page.BeginStyle("hidden", false);
    page.AddStyleProperty("display", "none");
    page.BeginStyle("img", true);
    page.AddStyleProperty("border-style", "none");
}

std::string CCalendarPage::Picture(const std::string& path) const {
    if (path.empty())
        return {};
    return EscapeHTML(
        QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString());
}

std::string CCalendarPage::EventText(const CVTEvent& event, bool plain) const {
    CVantoraObjectList& objects = m_filter.GetDocument()->GetObjectList();
    CAnimal* animal = objects.FindByID<CAnimal>(event.AnimalID);
    CEventType* type = objects.FindByID<CEventType>(event.EventTypeID);
    // An event whose animal or type cannot be found gives an empty text, yet it still takes up its
    // row and counts towards the day's total.
    if (!animal || !type)
        return {};
    std::string shortName = type->AbbreviatedEventName;
    for (char& c : shortName)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Today's name is used whatever month is shown, so an old event appears under the animal's
    // present name.
    const std::string barnName =
        EscapeHTML(animal->GetPropertyValue("Barn Name", platform::DateTime::Today()));
    shortName = EscapeHTML(shortName);
    if (plain)
        return barnName + " (" + shortName + ")";
    return "<a href='ID" + std::to_string(event.AnimalID) + "'>" + barnName + "</a> (" + shortName + ")";
}

void CCalendarPage::WriteMonth(CVTWebPage& page, bool saved, bool full) const {
    platform::DateTime from;
    platform::DateTime to;
    m_filter.GetDateRange(from, to);
    const int year = from.GetYear();
    const int month = from.GetMonth();
    const int lastDay = platform::DaysInMonth(year, month);
    // The large limit switches the "more" row off for saved and full pages; every event is then
    // written in the visible rows.
    const int limit = saved || full ? 9999 : kShownPerDay;

    page.BeginTable(0, 0, 0, 100);
    page.BeginRow();
    auto titleCell = [&](int colspan) { page.BeginCell(2, 1, -1, colspan, 1, {}, "monthname"); };
    titleCell(1);
    page.WriteNonBreakingSpace();
    page.EndCell();
    // The spans add up to the seven weekday columns: a blank cell, the previous link, the month
    // name over three, the next link and another blank cell.
    for (int side = 0; side < 3; ++side) {
        titleCell(side == 1 ? 3 : 1);
        if (side == 1) {
            page.WriteString(FormatTranslated("%s %d", Translate(kMonthNames[month - 1]).c_str(), year));
        } else if (saved) {
            page.WriteNonBreakingSpace();
        } else {
            page.BeginLink(side == 0 ? "Previous" : "Next");
            page.WriteImage(Picture(side == 0 ? m_pictures.previous : m_pictures.next));
            page.EndLink();
        }
        page.EndCell();
    }
    titleCell(1);
    page.WriteNonBreakingSpace();
    page.EndCell();
    page.EndRow();

    page.BeginRow();
    for (const char* day : kDayNames) {
        page.BeginCell(2, 0, 14, 1, 1);
        page.WriteString(Translate(day));
        page.EndCell();
    }
    page.EndRow();

    // The first day falls under its weekday (Sunday 1 ... Saturday 7).
    int counter = 2 - from.GetDayOfWeek();
    // Six rows are enough for the longest case: with 31 days starting on a Saturday the counter
    // begins at -5, row 0 ends on day 1 and the sixth row holds days 30 and 31. A 28-day February
    // starting on a Sunday stops after four.
    for (int row = 0; row < 6 && counter <= lastDay; ++row) {
        page.BeginRow();
        const std::string band = row == 0 ? "top" : (row == 5 ? "bottom" : "");
        for (int column = 0; column < 7; ++column, ++counter) {
            const std::string side = column == 0 ? "left" : (column == 6 ? "right" : "");
            page.BeginCell(0, 0, 14, 1, 1, {}, "caldays" + band + side);
            if (counter < 1 || counter > lastDay) {
                page.WriteNonBreakingSpace();
                page.EndCell();
                continue;
            }
            std::vector<const CVTEvent*> events;
            // Only the day number is compared, so this is right only while the loaded events
            // belong to the filter's month.
            for (int i = 0; i < m_filter.GetCount(); ++i)
                if (m_filter.GetAt(i)->EventDate.GetDay() == counter)
                    events.push_back(m_filter.GetAt(i));
            const int count = static_cast<int>(events.size());
            const bool plain = saved || full;
            page.BeginTable(0, 0, 0, 99);
            page.BeginRow();
            // The first event shares its row with the day number, which is why the loop over
            // further events starts at 1.
            if (count >= 1) {
                page.BeginCell(0, 0, -1, 1, 1, {}, "cowinfo");
                page.WriteString(EventText(*events[0], plain));
                page.EndCell();
            }
            page.BeginCell(1, 0, -1, 1, count >= 1 ? 2 : 1, {}, "dayofmonth");
            page.WriteString(std::to_string(counter));
            page.EndCell();
            page.EndRow();
            for (int i = 1; i < count && i < limit; ++i) {
                page.BeginRow();
                page.BeginCell(0, 0, -1, 1, 1, {}, "cowinfo");
                page.WriteString(EventText(*events[static_cast<size_t>(i)], plain));
                page.EndCell();
                page.EndRow();
            }
            // Blank rows keep quiet days from collapsing: a day with one event gets two of them, a
            // day with none gets three below its number.
            for (int i = count; i < kShownPerDay; ++i) {
                page.BeginRow();
                page.BeginCell(0, 0, -1, 1, 1, {}, "cowinfo");
                page.WriteNonBreakingSpace();
                page.EndCell();
                page.EndRow();
            }
            if (limit < count) {
                page.BeginRow({}, "MoreDay" + std::to_string(counter) + "Row");
                page.BeginCell(0, 0, -1, 1, 1, {}, "cowinfo");
                // Rows are numbered by event index from 0. With five events on the 12th the link
                // calls doShowMore(12,3,4), which reveals Day12Row3 and Day12Row4, and the text
                // says "2 more".
                page.BeginLink("#", "return doShowMore(" + std::to_string(counter) + "," +
                                        std::to_string(kShownPerDay) + "," + std::to_string(count - 1) +
                                        ");");
                page.WriteImage(Picture(m_pictures.more));
                page.EndLink();
                page.WriteString(FormatTranslated("%d more", count - kShownPerDay));
                page.EndCell();
                page.EndRow();
                for (int i = kShownPerDay; i < count; ++i) {
                    // The class hides the row at first; the script sets an inline display value,
                    // which takes precedence over the class.
                    page.BeginRow("hidden", "Day" + std::to_string(counter) + "Row" + std::to_string(i));
                    page.BeginCell(0, 0, -1, 1, 1, {}, "cowinfo");
                    page.WriteString(EventText(*events[static_cast<size_t>(i)], plain));
                    page.EndCell();
                    page.EndRow();
                }
            }
            page.EndTable();
            page.EndCell();
        }
        page.EndRow();
    }
    page.EndTable();
    // Returning false keeps the browser from following the link's "#" and jumping to the top of
    // the page.
    page.WriteString(
        "<script type=\"text/javascript\">\n"
        "function doShowMore(day, startRow, endRow) {\n"
        "  for (var i = startRow; i <= endRow; i++)\n"
        "    document.getElementById(\"Day\" + day + \"Row\" + i).style.display = \"table-row\";\n"
        "  document.getElementById(\"MoreDay\" + day + \"Row\").style.display = \"none\";\n"
        "  return false;\n"
        "}\n"
        "</script>\n");
}

void CCalendarPage::Write(CVTWebPage& page, const std::string& header, bool saved, bool full) const {
    WriteStyles(page);
    page.BeginDocument(Title(), 0xFFFFFF, 0);
    page.WriteString(header);
    WriteMonth(page, saved, full);
    page.EndDocument();
}
