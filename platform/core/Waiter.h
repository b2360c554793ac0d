#pragma once
// Work that may take long runs on a thread of its own while the user-interface thread waits for it
// here. The windows install a waiter that shows a window with Cancel, so the user can end the wait
// and the program goes on taking input; without one (a core running headless) the wait goes on
// handling events other than the user's input.
#include <QThread>
#include <functional>
#include <string>

namespace platform {

struct WaitRequest {
    std::string text;                  // what the program waits for, in the user's language
    std::function<void()> cancel;      // asks the work to end soon; called on the waiting thread
    std::string cancelText = "Cancel"; // the Cancel button's text, in the user's language
};

// Returns once `work` (already started) has finished.
using Waiter = std::function<void(QThread& work, const WaitRequest& request)>;

// Installs a waiter and returns the one it replaces.
Waiter SetWaiter(Waiter waiter);
void WaitForWork(QThread& work, const WaitRequest& request);

} // namespace platform
