#pragma once
// What the calendar shows: one calendar month, past events or reminders, and that month's events
// of the animals in the herd loaded from the herd file. The calendar view owns one, moves it from
// month to month and reloads it before every redraw.
#include "model/VTEvent.h"
#include "platform/core/DateTime.h"

#include <string>
#include <vector>

class CHerdDocument;
class CVTWebPage;

class CCalendarFilter {
public:
    // The current month, past events.
    explicit CCalendarFilter(CHerdDocument* document);

    // 0 past events, 1 reminders; used by the next load.
    void SetMode(int reminders) { m_reminders = reminders; }
    int GetMode() const { return m_reminders; }
    // The first day of the month and its last day, both at 00:00:00.
    void GetDateRange(platform::DateTime& from, platform::DateTime& to) const {
        from = m_from;
        to = m_to;
    }
    void SetMonth(int year, int month);
    void PreviousMonth();
    void NextMonth();

    // Reloads the month's events of the animals in the herd, by date; false after a database error,
    // which it reports.
    bool LoadEvents();
    int GetCount() const { return static_cast<int>(m_events.size()); }
    CVTEvent* GetAt(int index) const { return m_events[static_cast<size_t>(index)].get(); }
    CHerdDocument* GetDocument() const { return m_document; }

private:
    CHerdDocument* m_document;
    CEventList m_events;
    platform::DateTime m_from;
    platform::DateTime m_to;
    int m_reminders = 0;
};

// Writes the calendar page of the filter's month: the style sheet, and the month table with its
// week rows, the events of each day (three on screen with a "more" link, every one on paper) and the
// script that shows a day's hidden rows.
class CCalendarPage {
public:
    struct Pictures {
        std::string previous, next, more; // full paths; empty when the picture is missing
    };
    CCalendarPage(const CCalendarFilter& filter, Pictures pictures)
        : m_filter(filter), m_pictures(std::move(pictures)) {}

    // The page title of the filter's mode, translated.
    std::string Title() const;
    void WriteStyles(CVTWebPage& page) const;
    // saved: the page is kept as a file (no month links); full: every event of a day with plain
    // texts (saved and printed pages).
    void WriteMonth(CVTWebPage& page, bool saved, bool full) const;
    // The whole page: styles, title, header block (may be empty), month. Throws
    // platform::FileException when writing fails.
    void Write(CVTWebPage& page, const std::string& header, bool saved, bool full) const;
    // "Barn name (short type name)", the barn name a link to the animal unless plain.
    std::string EventText(const CVTEvent& event, bool plain) const;

private:
    std::string Picture(const std::string& path) const;
    const CCalendarFilter& m_filter;
    Pictures m_pictures;
};
