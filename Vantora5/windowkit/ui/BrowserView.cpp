/*
 * Shows HTML pages in an embedded web view and surrounds it with a tool bar, saving, printing and
 * PDF output. Links pass through a handler that may claim them, while addresses of the command
 * scheme are refused as pages. The constructor binds the commands, and the web view's signals keep
 * the Back and Forward state current. A page handed over as a temporary file belongs to the view,
 * which removes it when a page at another path replaces it or the view is destroyed.
 */
#include "windowkit/ui/BrowserView.h"

#include "platform/core/FileReplacer.h"
#include "windowkit/ui/ViewToolBar.h"

#include "database/Messages.h"
#include "platform/core/Profile.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/ImageLists.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <filesystem>

namespace {

// A page that asks its owner before it follows a link.
class Page : public QWebEnginePage {
public:
    explicit Page(QObject* parent) : QWebEnginePage(parent) {}
    // Returns true when it has dealt with the address itself, so that the page must not load it.
    std::function<bool(const QUrl&)> handler;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        (void)isMainFrame;
        // Loads started by the program, moves through the history and reloads skip the handler, so
        // it can't intercept them; only the command scheme is refused.
        if (type == NavigationTypeTyped || type == NavigationTypeBackForward || type == NavigationTypeReload)
            return url.scheme() != kVantoraScheme;
        if (handler && handler(url))
            return false;
        return url.scheme() != kVantoraScheme;
    }
};

// "vt:" addresses are commands, never pages: a request that gets past the views is refused.
class CommandSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    // Requests for parts of a page, such as pictures, don't pass through acceptNavigationRequest
    // and are stopped here instead.
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
    }
};

void InstallCommandSchemeHandler(QWebEngineProfile* profile) {
    // Pages can share one profile, and a profile takes one handler per scheme, so only the first
    // page installs it. The profile is the handler's parent and deletes it.
    if (profile->urlSchemeHandler(kVantoraScheme))
        return;
    profile->installUrlSchemeHandler(kVantoraScheme, new CommandSchemeHandler(profile));
}

} // namespace

// Qt wants custom schemes registered before the application object is created, so this must be
// called at the very start. Repeated calls do nothing.
void RegisterVantoraUrlScheme() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QWebEngineUrlScheme scheme(kVantoraScheme);
    // Path syntax means that everything after the colon is path, with no host part.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// The parent owns the view and the view owns the page. Whatever the handler captures must live as
// long as that page can follow links.
QWebEngineView* CreatePageWebView(QWidget* parent, std::function<bool(const QUrl&)> handler) {
    auto* web = new QWebEngineView(parent);
    auto* page = new Page(web);
    InstallCommandSchemeHandler(page->profile());
    page->handler = std::move(handler);
    web->setPage(page);
    // settings() belongs to the view's current page, so these lines must come after setPage;
    // earlier they would change a page that is then replaced.
    web->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    web->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    return web;
}

CBrowserView::CBrowserView(QWidget* parent) : QWidget(parent) {
    setObjectName("BrowserView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The member is read at each click, so a link handler can be set or changed after
    // construction. With none set, the link is followed unless it is a command.
    m_web = CreatePageWebView(this, [this](const QUrl& url) { return m_linkHandler && m_linkHandler(url); });
    layout->addWidget(m_web, 1);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("44446");
    m_toolbar->setIconSize(QSize(36, 26));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    AddViewToolButtons(m_toolbar, *this,
                       {{ID_BROWSER_BACK, nullptr, "Back"},
                        {ID_BROWSER_FORWARD, nullptr, "Forward"},
                        {},
                        {ID_BROWSER_SAVE_HTML, nullptr, "Save as HTML"},
                        {ID_BROWSER_PRINT, nullptr, "Send to Printer"},
                        {},
                        {ID_BROWSER_CLOSE, nullptr, "Close"}});
    const QList<QIcon> icons = LoadImageList("browser-toolbar.svg", 36, 26, 5);
    SetToolBarImageLists(m_toolbar, icons);
    layout->addWidget(m_toolbar);

    OnCommand(ID_BROWSER_BACK, [this] { m_web->back(); });
    OnUpdateCommand(ID_BROWSER_BACK, [this](platform::CommandUpdate& u) { u.Enable(m_bCanGoBack); });
    OnCommand(ID_BROWSER_FORWARD, [this] { m_web->forward(); });
    OnUpdateCommand(ID_BROWSER_FORWARD, [this](platform::CommandUpdate& u) { u.Enable(m_bCanGoForward); });
    OnCommand(ID_BROWSER_SAVE_HTML, [this] { SaveAsHtml(); });
    OnCommand(ID_BROWSER_PRINT, [this] { Print(); });
    // The File menu's Print prints the page, as the bar's button does.
    OnCommand(ID_FILE_PRINT, [this] { Print(); });
    OnCommand(ID_BROWSER_CLOSE, [this] {
        // Closing only the view would leave its empty frame standing, so the frame is closed when
        // there is one.
        if (QMdiSubWindow* frame = GetParentFrame())
            frame->close();
        else
            close();
    });
    OnCommand(ID_EDIT_COPY, [this] { m_web->triggerPageAction(QWebEnginePage::Copy); });
    OnUpdateCommand(ID_EDIT_COPY, [this](platform::CommandUpdate& u) {
        // The page's own Copy action decides, so the menu entry follows the selection in the page.
        u.Enable(m_web->pageAction(QWebEnginePage::Copy)->isEnabled());
    });
    OnCommand(ID_EDIT_SELECT_ALL, [this] { m_web->triggerPageAction(QWebEnginePage::SelectAll); });
    OnCommand(ID_HELP_HOME_PAGE, [this] {
        // The setting holds a bare host name; the scheme and the path are added below.
        const std::string host =
            platform::Profile::GetString("Settings", "WebSite", "www.tarnwellsoftware.com");
        m_web->setUrl(QUrl("https://" + QString::fromStdString(host) + "/VT"));
    });

    connect(m_web->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        // A web page that cannot be reached says so instead of staying blank.
        const QString scheme = info.url().scheme();
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
            (scheme == "http" || scheme == "https"))
            ShowLoadFailure(info.url(), info.errorString());
    });
    connect(m_web, &QWebEngineView::urlChanged, this, [this] { UpdateNavigationState(); });
    connect(m_web, &QWebEngineView::loadFinished, this, [this](bool ok) {
        UpdateNavigationState();
        emit loadFinished(ok);
    });
    // Sets the starting state of Back and Forward; it needs the tool bar and its actions, so it
    // comes after both are built.
    UpdateNavigationState();
}

CBrowserView::~CBrowserView() {
    // The page goes first, so that nothing holds the file when it is removed.
    delete m_web;
    m_web = nullptr;
    RemovePage();
}

// An owned temporary page takes precedence. Otherwise a file shown by path is deleted only if
// m_bDeleteOnClose asks for it, and a failure to delete it is ignored.
void CBrowserView::RemovePage() {
    if (m_ownedPage.IsValid()) {
        m_ownedPage.Remove();
        return;
    }
    if (m_bDeleteOnClose && !m_strFile.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_strFile, ignored);
    }
}

void CBrowserView::OnInitialUpdate() {
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->SetFrameTitle(Translate("Print Preview"));
    else if (QMdiSubWindow* other = GetParentFrame())
        other->setWindowTitle(QString::fromStdString(Translate("Print Preview")));
}

void CBrowserView::ShowFile(const std::string& path) {
    // A page taken over earlier is no longer the one shown; it goes now.
    if (m_ownedPage.IsValid() && m_ownedPage.Path() != path)
        m_ownedPage.Remove();
    // SaveAsHtml copies this file, whatever page the user has moved to since.
    m_strFile = path;
    m_web->setUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    update();
}

void CBrowserView::ShowFile(platform::TemporaryFile page) {
    // The path is copied out before the page is moved from. ShowFile runs while the previous page
    // is still held, so it can compare the two paths and remove the old file; ownership of the new
    // one is taken last.
    const std::string path = page.Path();
    ShowFile(path);
    m_ownedPage = std::move(page);
}

void CBrowserView::ShowLoadFailure(const QUrl& url, const QString& reason) {
    // The temporary strings behind c_str() live until the whole call has finished, so they must
    // stay inside this expression.
    const std::string text = FormatTranslated(
        "The page %s could not be loaded (%s). Check the connection to the internet and try again.",
        url.toString().toStdString().c_str(), reason.toStdString().c_str());
    // The text is escaped after formatting, so a "<" in the address or the reason appears as a
    // character and can't become markup.
    const QString page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" +
                         QString::fromUtf8(kAppName) +
                         "</title></head><body style=\"font-family: sans-serif; margin: 12px\"><p>" +
                         QString::fromStdString(text).toHtmlEscaped() + "</p></body></html>";
    // Shown in place of the page, which keeps its address for Back and a later try.
    m_web->page()->setHtml(page, url);
}

// Scripts are off from CreatePageWebView until this is called with true.
void CBrowserView::SetJavaScriptEnabled(bool enabled) {
    m_web->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

void CBrowserView::UpdateNavigationState() {
    m_bCanGoBack = m_web->history()->canGoBack();
    m_bCanGoForward = m_web->history()->canGoForward();
    // The flags serve the command updates; this loop also sets the bar's buttons at once. Each
    // button is recognised by the command id in its action's data.
    for (QAction* action : m_toolbar->actions()) {
        const int id = action->data().toInt();
        if (id == ID_BROWSER_BACK)
            action->setEnabled(m_bCanGoBack);
        else if (id == ID_BROWSER_FORWARD)
            action->setEnabled(m_bCanGoForward);
    }
}

void CBrowserView::SaveAsHtml() {
    std::string target;
    // An installed chooser replaces the file dialog. Either way, an empty path means that the user
    // gave up, and nothing is reported.
    if (m_chooseSavePath) {
        target = m_chooseSavePath();
    } else {
        QString qtFilter = QString::fromStdString(Translate("HTML Files")) + " (*.htm *.html);;" +
                           QString::fromStdString(Translate("All Files")) + " (*)";
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without a suffix gets one: "report" is saved as "report.html".
        dialog.setDefaultSuffix("html");
        dialog.setNameFilter(qtFilter);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            target = dialog.selectedFiles().first().toStdString();
    }
    if (target.empty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With no file shown there is nothing to copy, which counts as a failure and brings up the
    // message below.
    const bool copied = !m_strFile.empty() && platform::ReplaceFileByCopy(target, m_strFile);
    QApplication::restoreOverrideCursor();
    if (!copied)
        TranslatedMessageBox("Unable to copy HTML file.");
}

void CBrowserView::Print() {
    PrintWebView(m_web, this);
}

// Returns false when the dialog is cancelled. True means that the print job has ended, not that it
// succeeded, because the result carried by printFinished is not looked at.
bool PrintWebView(QWebEngineView* web, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    web->setFocus();
    // Printing runs in the background and uses the printer object on this stack. The loop keeps
    // the function from returning, and the printer alive, until printFinished; the signal is
    // connected before printing starts so that it can't be missed.
    QEventLoop loop;
    QObject::connect(web, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
    web->print(&printer);
    loop.exec();
    return true;
}

void CBrowserView::PrintPreview() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        // The preview expects its pages to be drawn when this slot returns, so each request waits
        // for the background printing to end.
        QEventLoop loop;
        connect(m_web, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
        m_web->print(p);
        loop.exec();
    });
    preview.exec();
}

void CBrowserView::PrintToPdf(const std::string& path, std::function<void(bool)> done) {
    PrintWebViewToPdf(m_web, path, std::move(done));
}

// Returns before the PDF is written; done is called later with the outcome. The view is the
// connection's context, so if it is destroyed first, done is not called.
void PrintWebViewToPdf(QWebEngineView* web, const std::string& path, std::function<void(bool)> done) {
    auto* page = web->page();
    QObject::connect(
        page, &QWebEnginePage::pdfPrintingFinished, web,
        [done = std::move(done)](const QString&, bool ok) {
            if (done)
                done(ok);
        },
        Qt::SingleShotConnection);
    page->printToPdf(QString::fromStdString(path));
}
