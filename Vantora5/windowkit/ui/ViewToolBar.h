#pragma once
// The small toolbar a herd window carries along its bottom edge: buttons that run the window's own
// commands, with translated tips, enabled and checked as the commands say.
#include "platform/ui/CommandTarget.h"

#include <functional>
#include <initializer_list>

class QPoint;
class QToolBar;
class QWidget;

struct ViewToolButton {
    int id = 0;                   // 0: a separator
    const char* prompt = nullptr; // the status text
    const char* tip = nullptr;    // the tooltip (and the text of a text-only bar)
    bool checkable = false;
};

// Adds the buttons; a click runs the command on the target, then `after` (when given).
void AddViewToolButtons(QToolBar* bar, platform::CommandTarget& target,
                        std::initializer_list<ViewToolButton> buttons, std::function<void()> after = {});
// Enables and checks every button as the target's command states say.
void RefreshViewToolBar(QToolBar* bar, const platform::CommandTarget& target);

// A window's context menu at the point: the commands' texts translated (id 0: a separator), each
// enabled as the target says; the chosen one runs on the target.
struct ViewMenuItem {
    int id = 0;
    const char* text = "";
};
void ShowViewContextMenu(QWidget* parent, platform::CommandTarget& target,
                         std::initializer_list<ViewMenuItem> items, const QPoint& at);
