#pragma once
// The herd's calendar: one month as a page of week rows, each day with the events recorded on it
// or the reminders due on it. Links on the page move to the previous or next month, show the rest
// of a crowded day and open an animal's details; the toolbar switches between events and
// reminders, saves the page and prints it. Every change of the herd reloads the month.
#include "events/CalendarFilter.h"
#include "platform/core/TempFiles.h"
#include "shell/ui/BaseView.h"

#include <memory>

class CVantoraDoc;
class QToolBar;
class QUrl;
class QWebEngineView;

class CCalendarView : public CBaseView {
    Q_OBJECT
public:
    explicit CCalendarView(QWidget* parent = nullptr);
    ~CCalendarView() override;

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
    // A link the user followed on the page; true when the view took it.
    bool OnLink(const QUrl& url);

    CCalendarFilter* GetFilter() const { return m_filter.get(); }
    const std::string& GetPageFile() const { return m_page.Path(); }
    QWebEngineView* GetWebView() const { return m_web; }
    QToolBar* GetToolBar() const { return m_toolbar; }

signals:
    // The page of a refresh has been shown.
    void pageShown();

private:
    CVantoraDoc* GetHerd() const;
    void SetTitle();
    void RefreshToolBar();
    CCalendarPage::Pictures Pictures() const;

    QWebEngineView* m_web = nullptr;
    QToolBar* m_toolbar = nullptr;
    std::unique_ptr<CCalendarFilter> m_filter;
    platform::TemporaryFile m_page;
    int m_reminders = 0;
    bool m_printing = false;
    std::string m_previousPicture;
    std::string m_nextPicture;
    std::string m_morePicture;
};
