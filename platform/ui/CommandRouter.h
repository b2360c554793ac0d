#pragma once
// One QAction per command id (the id kept as the action's data) and the routing of each command:
// it is offered to the active view, then to that view's document, then to the frame, then to the
// application; the first that handles it runs it. The same order decides whether an action is
// enabled: the first target with an update handler decides, else the first target that handles
// the command enables it, else it is disabled.
#include "platform/ui/CommandTarget.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <map>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;

namespace platform {

class View;

class CommandRouter : public QObject {
    Q_OBJECT
public:
    explicit CommandRouter(QObject* parent = nullptr);
    ~CommandRouter() override;

    // The action of a command; made on first use. `text` is the menu text, `shortcut` its
    // accelerator; the owner adds the action to menus, tool bars and the main window.
    QAction* AddCommand(int id, const QString& text, const QKeySequence& shortcut = {});
    // The action of a command id, or null.
    QAction* Action(int id) const;

    // The MDI area whose active frame's view comes first; the router tells views of their
    // activation.
    void SetMdiArea(QMdiArea* area);
    void SetFrameTarget(CommandTarget* frame) { m_frame = frame; }
    void SetApplicationTarget(CommandTarget* application) { m_application = application; }
    // The view that comes first: the view of the MDI area's active frame unless one was set here
    // (a view shown without an MDI area).
    void SetActiveView(View* view);
    View* GetActiveView() const;

    // Offers the command to the targets in order; false when none handles it.
    bool Execute(int id);
    // Enables, disables and checks every action as its targets decide.
    void UpdateCommands();
    // The decision for one command, without touching its action.
    CommandUpdate QueryCommand(int id) const;
    // Refreshes the actions each time the menu opens.
    void WatchMenu(QMenu* menu);

signals:
    void activeViewChanged(platform::View* view);

private:
    void OnSubWindowActivated(QMdiSubWindow* frame);
    // After the last frame has closed: no view is active any more.
    void ForgetClosedView();
    std::vector<CommandTarget*> Targets() const;

    std::map<int, QAction*> m_actions;
    QPointer<QMdiArea> m_area;
    CommandTarget* m_frame = nullptr;
    CommandTarget* m_application = nullptr;
    View* m_explicitView = nullptr;
    // The view last told it is active, by its widget so a deleted view is noticed.
    QPointer<QWidget> m_activeWidget;
};

// The view shown by an MDI frame, or null.
View* ViewOfFrame(QMdiSubWindow* frame);

} // namespace platform
