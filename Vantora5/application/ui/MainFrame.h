#pragma once
// The program's one top-level window: the menu, the toolbar, the status bar and the windows of
// every open herd, welcome page and help page. It owns the commands that make sense without a
// herd, keeps its size and place in the user's settings and opens herd files dropped on it.
#include "platform/ui/CommandTarget.h"

#include <QMainWindow>
#include <QRect>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class CVantoraApp;

namespace platform {
class CommandRouter;
}

class CMainFrame : public QMainWindow, public platform::CommandTarget {
    Q_OBJECT
public:
    explicit CMainFrame(CVantoraApp& app);
    ~CMainFrame() override;

    QMdiArea* GetMdiArea() const { return m_area; }
    platform::CommandRouter& GetRouter() const { return *m_router; }
    QToolBar* GetToolBar() const { return m_toolbar; }
    QMenu* GetMenu(const QString& objectName) const;

    // Shows the frame with the placement stored in the settings; `showCommand` (1 normal, 3
    // maximised) when there is none.
    void RestoreWindowPlacement(int showCommand);
    // "flags,show,minx,miny,maxx,maxy,left,top,right,bottom" of the frame now.
    std::string PlacementText() const;
    // Whether every view of every open herd may close.
    bool CanCloseAllViews() const;
    // Closes the frame once the views have agreed (Exit): the herds' own close checks still run
    // and may keep everything open.
    void CloseAfterViewsAgreed();
    // Removes separators that begin a menu, follow another separator or end it.
    static void TidySeparators(QMenu* menu);
    // The size of the toolbar's images: 64 in tablet mode, else 32.
    static int ToolbarImageSize(int tabletSetting, double logicalDpi);
    // Where the frame opens on a screen with that available area when no placement is stored.
    static QRect FirstStartGeometry(const QRect& available);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The available area of the screen that holds most of `geometry`, or of the main screen.
    QRect ScreenArea(const QRect& geometry) const;
    // Moves the shown window, frame and all, onto its screen.
    void KeepFrameOnScreen();
    void BuildMenu();
    void BuildToolBar();
    void UpdateRecentFileMenu();
    void OnToggleMultiUser();
    // "Update Vantora": the check for a newer version, once every window may close.
    void OnUpdateVantora();
    void OnStartRFIDReader();
    void OnStopRFIDReader();
    void OnToggleRFIDReader();

    CVantoraApp& m_app;
    QMdiArea* m_area = nullptr;
    QToolBar* m_toolbar = nullptr;
    std::unique_ptr<platform::CommandRouter> m_router;
    bool m_viewsAgreed = false;
    std::vector<QAction*> m_recentFileActions; // the recent herds and the separator after them
};
