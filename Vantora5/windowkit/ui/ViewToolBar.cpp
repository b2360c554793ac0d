/*
 * Builds toolbars and context menus whose entries carry a command id, and runs the chosen command
 * on a CommandTarget. The id is stored as the action's data, from which RefreshViewToolBar asks
 * the target for the state. Adding buttons does not set their states, so a refresh has to follow.
 */
#include "windowkit/ui/ViewToolBar.h"

#include "database/Messages.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

void AddViewToolButtons(QToolBar* bar, platform::CommandTarget& target,
                        std::initializer_list<ViewToolButton> buttons, std::function<void()> after) {
    for (const ViewToolButton& b : buttons) {
        if (b.id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addAction(QString::fromStdString(Translate(b.tip)));
        action->setData(b.id);
        action->setObjectName(QString::number(b.id));
        action->setCheckable(b.checkable);
        action->setToolTip(QString::fromStdString(Translate(b.tip)));
        if (b.prompt)
            action->setStatusTip(QString::fromStdString(Translate(b.prompt)));
        // The id and `after` are copied because the button list is gone by the time of a click.
        // The target is held by reference and must outlive the bar; the connection ends with the
        // bar.
        QObject::connect(action, &QAction::triggered, bar, [&target, id = b.id, after] {
            target.ExecuteCommand(id);
            if (after)
                after();
        });
    }
}

void RefreshViewToolBar(QToolBar* bar, const platform::CommandTarget& target) {
    if (!bar)
        return;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        platform::CommandUpdate update;
        update.id = action->data().toInt();
        // A button whose command the target does not answer for keeps its present state.
        if (target.UpdateCommand(update)) {
            action->setEnabled(update.enabled);
            if (action->isCheckable())
                action->setChecked(update.checked);
        }
    }
}

void ShowViewContextMenu(QWidget* parent, platform::CommandTarget& target,
                         std::initializer_list<ViewMenuItem> items, const QPoint& at) {
    QMenu menu(parent);
    for (const ViewMenuItem& item : items) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(Translate(item.text)));
        action->setData(item.id);
        platform::CommandUpdate update;
        update.id = item.id;
        target.UpdateCommand(update);
        action->setEnabled(update.enabled);
    }
    // exec waits until the menu closes and gives null when nothing was chosen. The action belongs
    // to the menu, which lives until the command has run.
    if (QAction* chosen = menu.exec(at))
        target.ExecuteCommand(chosen->data().toInt());
}
