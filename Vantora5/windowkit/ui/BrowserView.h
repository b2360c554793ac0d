#pragma once
// The window in which the program shows its pages (lists, reports, printouts, help): a web view
// with back and forward, save as HTML, printing with a dialog and a preview, printing to PDF, and a
// small toolbar at the bottom. A temporary page given to it is removed when the view closes.
#include "platform/core/TempFiles.h"
#include "platform/ui/Document.h"

#include <QWidget>
#include <functional>
#include <string>

class QToolBar;
class QUrl;
class QWebEngineView;
class QWebEnginePage;
class QPrinter;

// Commands of the view.
enum BrowserCommand {
    ID_BROWSER_BACK = 32885,
    ID_BROWSER_FORWARD = 32886,
    ID_BROWSER_SAVE_HTML = 32876,
    ID_BROWSER_PRINT = 32877,
    ID_BROWSER_CLOSE = 32944,
    ID_EDIT_COPY = 57634,
    ID_EDIT_SELECT_ALL = 57642,
    ID_HELP_HOME_PAGE = 32887,
    ID_FILE_PRINT = 57607,
};

// Links with this scheme run program commands ("vt:new"); views catch them before they navigate.
inline constexpr const char* kVantoraScheme = "vt";
// Registers the scheme with the web engine; called once before the application object exists.
void RegisterVantoraUrlScheme();

// A web view for the program's own pages: JavaScript off, no remote loads from local pages, "vt:"
// links never followed, and every link the user follows offered to the handler first (true: the
// handler took it and the view stays where it is).
QWebEngineView* CreatePageWebView(QWidget* parent, std::function<bool(const QUrl&)> handler);
// Prints the view's page through the print dialog; false when the user cancelled it.
bool PrintWebView(QWebEngineView* web, QWidget* parent);
// Prints the view's page to a PDF file; the callback gets whether it worked.
void PrintWebViewToPdf(QWebEngineView* web, const std::string& path, std::function<void(bool)> done);

class CBrowserView : public QWidget, public platform::View {
    Q_OBJECT
public:
    explicit CBrowserView(QWidget* parent = nullptr);
    ~CBrowserView() override;

    QWidget* GetWidget() override { return this; }
    void OnInitialUpdate() override;

    // Shows a local page. With m_bDeleteOnClose set, the file last shown is removed when the view
    // closes.
    void ShowFile(const std::string& path);
    // Shows a temporary page and takes it over: it is removed when the view closes.
    void ShowFile(platform::TemporaryFile page);
    bool m_bDeleteOnClose = false;
    const std::string& GetFile() const { return m_strFile; }

    // Decides each link before the view follows it: true when the handler took the link (the view
    // then stays where it is). Links of the "vt:" scheme never navigate.
    using LinkHandler = std::function<bool(const QUrl&)>;
    void SetLinkHandler(LinkHandler handler) { m_linkHandler = std::move(handler); }
    // JavaScript is off unless a page of ours needs it (the calendar).
    void SetJavaScriptEnabled(bool enabled);

    // The path Save as HTML writes to; a file dialog unless a test sets another chooser.
    using PathChooser = std::function<std::string()>;
    void SetSavePathChooser(PathChooser chooser) { m_chooseSavePath = std::move(chooser); }
    // Prints the page to a PDF file; the callback gets whether it worked.
    void PrintToPdf(const std::string& path, std::function<void(bool)> done);
    void Print();        // with the print dialog
    void PrintPreview(); // the preview dialog

    bool CanGoBack() const { return m_bCanGoBack; }
    bool CanGoForward() const { return m_bCanGoForward; }
    QWebEngineView* GetWebView() const { return m_web; }
    QToolBar* GetToolBar() const { return m_toolbar; }

signals:
    void loadFinished(bool ok);

private:
    void SaveAsHtml();
    void UpdateNavigationState();
    void RemovePage();
    // The page that stands for a web page that could not be loaded, with the reason.
    void ShowLoadFailure(const QUrl& url, const QString& reason);

    QWebEngineView* m_web = nullptr;
    QToolBar* m_toolbar = nullptr;
    std::string m_strFile;
    platform::TemporaryFile m_ownedPage;
    bool m_bCanGoBack = false;
    bool m_bCanGoForward = false;
    LinkHandler m_linkHandler;
    PathChooser m_chooseSavePath;
};
