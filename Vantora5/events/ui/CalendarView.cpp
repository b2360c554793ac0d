#include "events/ui/CalendarView.h"

#include "database/Messages.h"
#include "model/Animal.h"
#include "online/ui/BrowserView.h"
#include "platform/core/FileException.h"
#include "reports/VTWebPage.h"
#include "shell/VantoraDoc.h"
#include "shell/ui/ChildFrame.h"
#include "shell/ui/CommandIcons.h"
#include "shell/ui/HerdWindowDocument.h"
#include "shell/ui/WaitCursor.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string PictureIfPresent(const char* name) {
    const QString path = QCoreApplication::applicationDirPath() + "/" + name;
    return QFileInfo::exists(path) ? path.toStdString() : std::string();
}

} // namespace

CCalendarView::CCalendarView(QWidget* parent) : CBaseView(339, parent) {
    setObjectName("CalendarView");
    m_helpTopic = "CalendarView";
    m_helpTitle = Translate("Calendar View");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_web = CreatePageWebView(this, [this](const QUrl& url) { return OnLink(url); });
    m_web->setObjectName("1327");
    layout->addWidget(m_web, 1);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("44449");
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(m_toolbar);

    OnCommand(33003, [this] { SetMode(0); });
    OnUpdateCommand(33003, [this](platform::CommandUpdate& u) { u.SetCheck(m_reminders == 0); });
    OnCommand(33004, [this] { SetMode(1); });
    OnUpdateCommand(33004, [this](platform::CommandUpdate& u) { u.SetCheck(m_reminders == 1); });
    OnCommand(57603, [this] { OnSave(); });
    OnUpdateCommand(57603, [this](platform::CommandUpdate& u) { u.Enable(m_page.IsValid()); });
    OnCommand(57607, [this] { OnPrint(); });
    OnUpdateCommand(57607, [this](platform::CommandUpdate& u) { u.Enable(m_page.IsValid()); });
    const struct {
        int id;
        const char* prompt;
        bool checkable;
    } buttons[] = {{33003, "Show Events\nEvents", true},
                   {33004, "Show Reminders\nReminders", true},
                   {0, nullptr, false},
                   {57603, "Save the active document\nSave", false},
                   {0, nullptr, false},
                   {57607, "Print the active view\nPrint", false}};
    for (const auto& b : buttons) {
        if (!b.prompt) {
            m_toolbar->addSeparator();
            continue;
        }
        QAction* action = m_toolbar->addAction(Q(CChildFrame::ToolTipText(b.prompt)));
        action->setData(b.id);
        action->setObjectName(QString::number(b.id));
        action->setCheckable(b.checkable);
        CChildFrame::ApplyPrompt(action, b.prompt);
        SetCommandIcon(action);
        connect(action, &QAction::triggered, this, [this, id = b.id] { ExecuteCommand(id); });
    }
}

CCalendarView::~CCalendarView() {
    // The page goes first, so that nothing holds the file when it is removed.
    delete m_web;
    m_web = nullptr;
}

CVantoraDoc* CCalendarView::GetHerd() const {
    auto* windows = dynamic_cast<CHerdWindowDocument*>(GetDocument());
    return windows ? &windows->GetHerd() : nullptr;
}

void CCalendarView::SetTitle() {
    const std::string title = m_reminders ? "Calendar View -- Reminders" : "Calendar View -- Events";
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->SetFrameTitle(title);
    else if (QMdiSubWindow* other = GetParentFrame())
        other->setWindowTitle(Q(title));
    else
        setWindowTitle(Q(title));
}

CCalendarPage::Pictures CCalendarView::Pictures() const {
    return {m_previousPicture, m_nextPicture, m_morePicture};
}

void CCalendarView::OnInitialUpdate() {
    CBaseView::OnInitialUpdate();
    SetTitle();
    m_filter = std::make_unique<CCalendarFilter>(GetHerd());
    m_filter->SetMode(m_reminders);
    // JavaScript shows the rest of a crowded day.
    m_web->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    m_previousPicture = PictureIfPresent("Previous.svg");
    m_nextPicture = PictureIfPresent("Next.svg");
    m_morePicture = PictureIfPresent("More.svg");
    Refresh();
}

void CCalendarView::OnUpdate(platform::View*, long) {
    Refresh();
}

void CCalendarView::RefreshToolBar() {
    for (QAction* action : m_toolbar->actions()) {
        if (action->isSeparator())
            continue;
        platform::CommandUpdate update;
        update.id = action->data().toInt();
        if (UpdateCommand(update)) {
            action->setEnabled(update.enabled);
            if (action->isCheckable())
                action->setChecked(update.checked);
        }
    }
}

void CCalendarView::SetMode(int reminders) {
    m_reminders = reminders;
    if (m_filter)
        m_filter->SetMode(reminders);
    Refresh();
}

void CCalendarView::Refresh() {
    if (!m_filter)
        return;
    SetTitle();
    CVTWebPage page;
    std::string error;
    if (!page.OpenTemporary("VTCal", &error)) {
        ShowUntranslatedMessage(Translate("Unable to create temporary HTML file") + " " + error);
        m_page = platform::TemporaryFile();
        RefreshToolBar();
        return;
    }
    if (!m_filter->LoadEvents()) {
        RefreshToolBar();
        return; // the load said why; the page shown stays
    }
    try {
        CWaitCursor wait;
        CCalendarPage(*m_filter, Pictures()).Write(page, {}, false, m_printing);
        page.Close();
    } catch (const platform::FileException& e) {
        ShowUntranslatedMessage(
            FormatText("Unable to write to temporary HTML file: %s", e.GetErrorMessage().c_str()));
        RefreshToolBar();
        return;
    }
    m_page = page.TakeTemporaryFile();
    m_web->setUrl(QUrl::fromLocalFile(Q(m_page.Path())));
    RefreshToolBar();
    emit pageShown();
}

void CCalendarView::OnSave() {
    if (!m_filter || !m_page.IsValid())
        return;
    FileRequest request;
    request.defaultSuffix = "html";
    request.descriptions = {"HTML Files", "All Files"};
    request.patterns = {"*.htm *.html", "*"};
    const std::string path = CHerdWindowDocument::ChooseFile(request);
    if (path.empty())
        return;
    CWaitCursor wait;
    CVTWebPage page;
    if (!page.Open(path)) {
        ShowUntranslatedMessage(FormatTranslated("Unable to create %s", path.c_str()));
        return;
    }
    try {
        CVantoraDoc* herd = GetHerd();
        const std::string header = herd ? herd->FormatReportHeader(platform::DateTime::Now()) : std::string();
        // The month last loaded, every event of a day, no links.
        CCalendarPage(*m_filter, Pictures()).Write(page, header, true, true);
        page.Close();
    } catch (const platform::FileException& e) {
        ShowUntranslatedMessage(
            FormatText("Unable to write to temporary HTML file: %s", e.GetErrorMessage().c_str()));
    }
}

void CCalendarView::OnPrint() {
    if (m_printing) {
        TranslatedMessageBox("A print operation is currently in progress.");
        return;
    }
    m_printing = true;
    // The printed page lists every event of each day as text.
    bool loaded = false;
    QEventLoop loop;
    auto finished = connect(m_web, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
        loaded = ok;
        loop.quit();
    });
    Refresh();
    if (m_page.IsValid()) {
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    disconnect(finished);
    if (loaded)
        PrintWebView(m_web, this);
    m_printing = false;
}

bool CCalendarView::OnLink(const QUrl& url) {
    const QString address = url.toString();
    if (address.contains(".htm"))
        return false;
    const QString name = address.mid(address.lastIndexOf('/') + 1);
    if (name.startsWith("ID")) {
        bool ok = false;
        const int id = name.mid(2).toInt(&ok);
        CVantoraDoc* herd = GetHerd();
        if (ok && id > 0 && herd && herd->GetObjectList().FindByID<CAnimal>(id))
            // Windows open after the link is settled, not inside the page's navigation.
            QTimer::singleShot(0, this, [herd, id] {
                const std::vector<int> navigation{id};
                herd->OpenAnimalDetails(id, &navigation);
            });
    } else if (m_filter && (name == "Previous" || name == "Next")) {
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
