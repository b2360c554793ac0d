#pragma once
// The waiter of the windows: a short wait passes unseen; a longer one shows a window with the
// request's text and Cancel (Escape cancels too), while the program goes on painting and taking
// input. Cancel asks the work to end and the window stays until it has.
#include "platform/core/Waiter.h"

namespace platform {

void WaitInWindow(QThread& work, const WaitRequest& request);
// Installs WaitInWindow and returns the waiter it replaces.
Waiter InstallWindowWaiter();

} // namespace platform
