/*
 * Shows one month of events or reminders as an HTML page in a web view, and saves or prints that
 * month. Toolbar commands, herd updates and the month links lead to Refresh, which loads the
 * filter's events, writes them to a temporary file and hands that file to the browser. Saving
 * writes a separate page from the events already loaded, while printing runs Refresh with
 * m_printing set and waits for the browser to load the result.
 */
#include "events/ui/CalendarView.h"

#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "platform/core/FileException.h"
#include "platform/core/FileReplacer.h"
#include "reports/VTWebPage.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/BrowserView.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HerdWindows.h"
#include "windowkit/ui/WaitCursor.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>

// The command numbers tie the toolbar buttons to their handlers. The check marks are worked out
// from m_reminders, so the two mode buttons follow the mode however it was set.
CCalendarView::CCalendarView(QWidget* parent)
    : CPageView(339, "44449",
                {{33003, "Show Events", "Events", true},
                 {33004, "Show Reminders", "Reminders", true},
                 {},
                 {57603, "Save the active document", "Save"},
                 {},
                 {57607, "Print the active view", "Print"}},
                parent) {
    setObjectName("CalendarView");
    m_helpTopic = "CalendarView";
    m_helpTitle = Translate("Calendar View");
    OnCommand(33003, [this] { SetMode(0); });
    OnUpdateCommand(33003, [this](platform::CommandUpdate& u) { u.SetCheck(m_reminders == 0); });
    OnCommand(33004, [this] { SetMode(1); });
    OnUpdateCommand(33004, [this](platform::CommandUpdate& u) { u.SetCheck(m_reminders == 1); });
    OnCommand(57603, [this] { OnSave(); });
    OnUpdateCommand(57603, [this](platform::CommandUpdate& u) { u.Enable(HasPage()); });
    OnCommand(57607, [this] { OnPrint(); });
    OnUpdateCommand(57607, [this](platform::CommandUpdate& u) { u.Enable(HasPage()); });
}

void CCalendarView::SetTitle() {
    SetFrameTitle(m_reminders ? "Calendar View -- Reminders" : "Calendar View -- Events");
}

CCalendarPage::Pictures CCalendarView::Pictures() const {
    return {m_previousPicture, m_nextPicture, m_morePicture};
}

void CCalendarView::OnInitialUpdate() {
    CBaseView::OnInitialUpdate();
    SetTitle();
    // Until the filter exists Refresh does nothing, so an early update is harmless. The mode is
    // passed on here because SetMode may have stored it before there was a filter.
    m_filter = std::make_unique<CCalendarFilter>(GetHerdOfDocument(GetDocument()));
    m_filter->SetMode(m_reminders);
    // JavaScript shows the rest of a crowded day.
    GetWebView()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    m_previousPicture = ProgramPicture("Previous.svg");
    m_nextPicture = ProgramPicture("Next.svg");
    m_morePicture = ProgramPicture("More.svg");
    Refresh();
}

void CCalendarView::OnUpdate(platform::View*, long) {
    Refresh();
}

void CCalendarView::SetMode(int reminders) {
    m_reminders = reminders;
    if (m_filter)
        m_filter->SetMode(reminders);
    Refresh();
}

// The failures end differently: without a temporary file an empty one is shown, while a failed
// load or write leaves the current page in place and only updates the toolbar.
void CCalendarView::Refresh() {
    if (!m_filter)
        return;
    SetTitle();
    CVTWebPage page;
    std::string error;
    if (!page.OpenTemporary("VTCal", &error)) {
        ShowUntranslatedMessage(Translate("Unable to create temporary HTML file") + " " + error);
        ShowPage(platform::TemporaryFile());
        return;
    }
    if (!m_filter->LoadEvents()) {
        UpdateToolBar();
        return; // the load said why; the page shown stays
    }
    try {
        CWaitCursor wait;
        CCalendarPage(*m_filter, Pictures()).Write(page, {}, false, m_printing);
        page.Close();
    } catch (const platform::FileException& e) {
        ShowUntranslatedMessage(
            FormatText("Unable to write to temporary HTML file: %s", e.GetErrorMessage().c_str()));
        UpdateToolBar();
        return;
    }
    // The temporary file is taken out of the local page object, so that it outlives this call
    // while the browser shows it.
    ShowPage(page.TakeTemporaryFile());
    emit pageShown();
}

void CCalendarView::OnSave() {
    if (!m_filter || !HasPage())
        return;
    FileRequest request;
    request.defaultSuffix = "html";
    request.descriptions = {"HTML Files", "All Files"};
    request.patterns = {"*.htm *.html", "*"};
    const std::string path = ::ChooseFile(request);
    if (path.empty())
        return;
    CWaitCursor wait;
    // The page is written beside the program's other pages first and copied over the user's file
    // only when complete, so a failed write leaves the old file whole.
    CVTWebPage page;
    std::string error;
    if (!page.OpenTemporary("VTCal", &error)) {
        ShowUntranslatedMessage(
            platform::WithReason(FormatTranslated("Unable to create %s", path.c_str()), error));
        return;
    }
    try {
        CVantoraDoc* herd = GetHerdOfDocument(GetDocument());
        const std::string header = herd ? herd->FormatReportHeader(platform::DateTime::Now()) : std::string();
        // The month last loaded, every event of a day, no links.
        CCalendarPage(*m_filter, Pictures()).Write(page, header, true, true);
        // Closing inside the try sends an error raised by the close to the same handler, before
        // the user's file is touched.
        page.Close();
    } catch (const platform::FileException& e) {
        ShowUntranslatedMessage(
            FormatText("Unable to write to temporary HTML file: %s", e.GetErrorMessage().c_str()));
        return;
    }
    if (!platform::ReplaceFileByCopy(path, page.GetFilePath(), {}, &error))
        ShowUntranslatedMessage(
            platform::WithReason(FormatTranslated("Unable to create %s", path.c_str()), error));
}

void CCalendarView::OnPrint() {
    if (m_printing) {
        TranslatedMessageBox("A print operation is currently in progress.");
        return;
    }
    // Set before the wait below, which keeps handling user input: a second print command arriving
    // then is refused above. Refresh also passes the flag on to the page writer.
    m_printing = true;
    // The printed page lists every event of each day as text.
    bool loaded = false;
    QEventLoop loop;
    // Connected before Refresh starts the load, so that its end cannot be missed.
    auto finished = connect(GetWebView(), &QWebEngineView::loadFinished, &loop, [&](bool ok) {
        loaded = ok;
        loop.quit();
    });
    Refresh();
    if (HasPage()) {
        // Ends the wait after ten seconds if no load is reported; loaded is then still false and
        // nothing is printed.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The handler writes to local variables, so it is removed before printing starts and before
    // they go out of scope.
    disconnect(finished);
    if (loaded)
        PrintWebView(GetWebView(), this);
    m_printing = false;
}

// Returns false for an address containing ".htm" and true for the rest, including names it does
// not know. The action is chosen by the text after the last slash.
bool CCalendarView::OnLink(const QUrl& url) {
    const QString address = url.toString();
    if (address.contains(".htm"))
        return false;
    const QString name = address.mid(address.lastIndexOf('/') + 1);
    if (name.startsWith("ID")) {
        bool ok = false;
        // An address ending in "/ID42" gives the name "ID42" and the number 42. "ID0", "IDx" or an
        // animal that the herd does not hold opens nothing.
        const int id = name.mid(2).toInt(&ok);
        CVantoraDoc* herd = GetHerdOfDocument(GetDocument());
        if (ok && id > 0 && herd && herd->GetObjectList().FindByID<CAnimal>(id))
            // Windows open after the link is settled, not inside the page's navigation.
            QTimer::singleShot(0, this, [herd, id] {
                const std::vector<int> navigation{id};
                herd->OpenAnimalDetails(id, &navigation);
            });
    } else if (m_filter && (name == "Previous" || name == "Next")) {
        // The direction is captured by value because name is gone when the timer fires. With the
        // view as context, the call is dropped if the view is destroyed first.
        QTimer::singleShot(0, this, [this, next = name == "Next"] {
            if (next)
                m_filter->NextMonth();
            else
                m_filter->PreviousMonth();
            Refresh();
        });
    }
    return true;
}
