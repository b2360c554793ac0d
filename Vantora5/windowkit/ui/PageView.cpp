/*
 * Stacks a web view over a toolbar and ties the page's temporary file to the life of the view. A
 * derived view writes a page and passes it to ShowPage, which takes the file, loads it and
 * refreshes the buttons; followed links come back through OnLink.
 */
#include "windowkit/ui/PageView.h"

#include "windowkit/ui/BrowserView.h"
#include "windowkit/ui/CommandIcons.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

CPageView::CPageView(int formId, const char* toolbarId, std::initializer_list<ViewToolButton> buttons,
                     QWidget* parent)
    : CBaseView(formId, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The lambda puts off the pure virtual OnLink until a link is followed; it could not be called
    // during this constructor.
    m_web = CreatePageWebView(this, [this](const QUrl& url) { return OnLink(url); });
    m_web->setObjectName("1327");
    layout->addWidget(m_web, 1);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(toolbarId);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    AddViewToolButtons(m_toolbar, *this, buttons, [this] { UpdateToolBar(); });
    for (QAction* action : m_toolbar->actions())
        SetCommandIcon(action);
    layout->addWidget(m_toolbar);
}

// The file member is destroyed after this body and Qt deletes child widgets later still, hence the
// explicit delete.
CPageView::~CPageView() {
    // The page goes first, so that nothing holds the file when it is removed.
    delete m_web;
    m_web = nullptr;
}

// The file is taken before loading, because the web view reads it by path and it must outlive this
// call. An invalid page leaves the web view's address as it was, but the buttons are still
// refreshed.
void CPageView::ShowPage(platform::TemporaryFile page) {
    m_page = std::move(page);
    if (m_page.IsValid())
        m_web->setUrl(QUrl::fromLocalFile(QString::fromStdString(m_page.Path())));
    UpdateToolBar();
}

void CPageView::UpdateToolBar() {
    RefreshViewToolBar(m_toolbar, *this);
}

std::string CPageView::ProgramPicture(const char* name) {
    const QString path = QCoreApplication::applicationDirPath() + "/" + name;
    return QFileInfo::exists(path) ? path.toStdString() : std::string();
}
