/*
 * Blocks the caller until a thread has finished, while events keep flowing if the caller is the
 * application's own thread. The installed waiter is one process-wide value, held without a lock.
 */
#include "platform/core/Waiter.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace platform {

namespace {
Waiter& Installed() {
    static Waiter waiter;
    return waiter;
}
} // namespace

Waiter SetWaiter(Waiter waiter) {
    Waiter old = std::move(Installed());
    Installed() = std::move(waiter);
    return old;
}

void WaitForWork(QThread& work, const WaitRequest& request) {
    QCoreApplication* app = QCoreApplication::instance();
    const bool onUserInterfaceThread = app && QThread::currentThread() == app->thread();
    if (onUserInterfaceThread && Installed()) {
        Installed()(work, request);
    } else if (onUserInterfaceThread) {
        // Connected before isFinished is tested: a finish after the test is queued to this thread
        // and still ends the loop.
        QEventLoop loop;
        QObject::connect(&work, &QThread::finished, &loop, &QEventLoop::quit);
        if (!work.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    work.wait();
}

} // namespace platform
