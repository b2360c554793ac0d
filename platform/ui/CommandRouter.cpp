/*
 * Connects menu and tool actions to whichever targets can currently handle them. A triggered
 * action goes through Execute, which walks the list built by Targets; UpdateCommands walks the
 * same list through QueryCommand to set each action's state. The list depends on the active view,
 * which comes from an explicitly set view, the MDI area or the last activated widget. Activation
 * changes are passed to the views first, then announced by signal.
 */
#include "platform/ui/CommandRouter.h"

#include "platform/ui/Document.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace platform {

// View does not derive from QWidget, so this is a cast across to the other base of the widget's
// class; it gives null for a widget that is no View.
View* ViewOfFrame(QMdiSubWindow* frame) {
    return frame ? dynamic_cast<View*>(frame->widget()) : nullptr;
}

CommandRouter::CommandRouter(QObject* parent) : QObject(parent) {}

CommandRouter::~CommandRouter() = default;

QAction* CommandRouter::AddCommand(int id, const QString& text, const QKeySequence& shortcut) {
    // A reference to the map's slot: a new slot holds null, so one test covers first use, and the
    // assignment below stores the action. A repeated call renames the same action and keeps its
    // shortcut unless a new one is given.
    QAction*& action = m_actions[id];
    if (!action) {
        action = new QAction(text, this);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    } else {
        action->setText(text);
    }
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

QAction* CommandRouter::Action(int id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CommandRouter::SetMdiArea(QMdiArea* area) {
    if (m_area)
        disconnect(m_area, nullptr, this, nullptr);
    m_area = area;
    if (area)
        connect(area, &QMdiArea::subWindowActivated, this, &CommandRouter::OnSubWindowActivated);
}

void CommandRouter::OnSubWindowActivated(QMdiSubWindow* frame) {
    // The area reports null while the application is inactive (the view stays active then) and when
    // its last frame closes, which is still listed at that moment: look again once it has gone.
    if (!frame) {
        QMetaObject::invokeMethod(this, &CommandRouter::ForgetClosedView, Qt::QueuedConnection);
        return;
    }
    View* next = ViewOfFrame(frame);
    // Taken from the remembered widget, not from GetActiveView, because the area may already
    // report the new frame.
    View* previous = m_activeWidget ? dynamic_cast<View*>(m_activeWidget.data()) : nullptr;
    if (next == previous)
        return;
    if (previous)
        previous->OnActivateView(false);
    m_activeWidget = next ? next->GetWidget() : nullptr;
    if (next)
        next->OnActivateView(true);
    emit activeViewChanged(next);
    UpdateCommands();
}

void CommandRouter::ForgetClosedView() {
    // This runs later from the event queue, so the state is tested afresh. A visible frame means
    // the area merely has no active window at present, and its view must stay active.
    if (!m_area || m_area->activeSubWindow() || m_explicitView)
        return;
    for (QMdiSubWindow* frame : m_area->subWindowList())
        if (frame->isVisible())
            return;
    // No frame is left: nothing but the frame and the application decides the commands now.
    View* previous = m_activeWidget ? dynamic_cast<View*>(m_activeWidget.data()) : nullptr;
    // Cleared before the calls below, so that a handler asking for the active view no longer gets
    // the old one.
    m_activeWidget = nullptr;
    if (previous) {
        previous->OnActivateView(false);
        emit activeViewChanged(nullptr);
    }
    UpdateCommands();
}

void CommandRouter::SetActiveView(View* view) {
    View* previous = GetActiveView();
    // A plain pointer that is not cleared when the view is deleted: whoever sets a view here must
    // reset it before that view goes. Passing null hands the choice back to the MDI area.
    m_explicitView = view;
    if (previous == view)
        return;
    if (previous)
        previous->OnActivateView(false);
    m_activeWidget = view ? view->GetWidget() : nullptr;
    if (view)
        view->OnActivateView(true);
    emit activeViewChanged(view);
}

View* CommandRouter::GetActiveView() const {
    if (m_explicitView)
        return m_explicitView;
    if (m_area)
        if (View* v = ViewOfFrame(m_area->activeSubWindow()))
            return v;
    // Reached when the area has no active frame, for example while the application is inactive;
    // the view last activated still receives commands.
    return m_activeWidget ? dynamic_cast<View*>(m_activeWidget.data()) : nullptr;
}

std::vector<CommandTarget*> CommandRouter::Targets() const {
    std::vector<CommandTarget*> out;
    if (View* view = GetActiveView()) {
        out.push_back(view);
        if (Document* document = view->GetDocument())
            out.push_back(document);
    }
    if (m_frame)
        out.push_back(m_frame);
    if (m_application)
        out.push_back(m_application);
    return out;
}

bool CommandRouter::Execute(int id) {
    for (CommandTarget* target : Targets()) {
        // A target that disabled the command does not run it, as its menu item would be grey.
        CommandUpdate update;
        update.id = id;
        // A refusal ends the routing: if the view disables a command, the document is not tried
        // even when it has a handler for it.
        if (target->UpdateCommand(update) && !update.enabled)
            return false;
        if (target->ExecuteCommand(id)) {
            UpdateCommands();
            return true;
        }
    }
    return false;
}

CommandUpdate CommandRouter::QueryCommand(int id) const {
    CommandUpdate update;
    update.id = id;
    for (CommandTarget* target : Targets()) {
        // An update handler decides even if its target has no command handler. It starts from
        // enabled = true, so one that sets nothing leaves the command enabled.
        if (target->UpdateCommand(update))
            return update;
        if (target->HasCommand(id))
            return update;
    }
    update.enabled = false;
    return update;
}

void CommandRouter::UpdateCommands() {
    for (auto& [id, action] : m_actions) {
        const CommandUpdate update = QueryCommand(id);
        action->setEnabled(update.enabled);
        // An action becomes checkable once a target calls SetCheck and stays so; later updates
        // without a check leave its mark unchanged.
        if (update.checkable) {
            action->setCheckable(true);
            action->setChecked(update.checked);
        }
    }
}

void CommandRouter::WatchMenu(QMenu* menu) {
    if (menu)
        connect(menu, &QMenu::aboutToShow, this, &CommandRouter::UpdateCommands);
}

} // namespace platform
