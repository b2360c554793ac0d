#pragma once
// The herd's calendar: one month as a page of week rows, each day with the events recorded on it
// or the reminders due on it. Links on the page move to the previous or next month, show the rest
// of a crowded day and open an animal's details; the toolbar switches between events and
// reminders, saves the page and prints it. Every change of the herd reloads the month.
#include "events/CalendarFilter.h"
#include "windowkit/ui/PageView.h"

#include <memory>

class CCalendarView : public CPageView {
    Q_OBJECT
public:
    explicit CCalendarView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(platform::View* sender, long hint) override;
    bool CanCloseView() override { return true; }

    // Reloads the month and shows its page again.
    void Refresh();
    // 0 events, 1 reminders.
    void SetMode(int reminders);
    int GetMode() const { return m_reminders; }
    void OnSave();
    void OnPrint();
    bool OnLink(const QUrl& url) override;

    CCalendarFilter* GetFilter() const { return m_filter.get(); }

signals:
    // The page of a refresh has been shown.
    void pageShown();

private:
    void SetTitle();
    CCalendarPage::Pictures Pictures() const;

    std::unique_ptr<CCalendarFilter> m_filter;
    int m_reminders = 0;
    bool m_printing = false;
    std::string m_previousPicture;
    std::string m_nextPicture;
    std::string m_morePicture;
};
