#pragma once
// Drives a modal window as a user would: once the window of the type is the active modal one, the
// test's steps run on it (from inside its event loop).
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace vttest {

template <class Window> void WhenModal(std::function<void(Window&)> steps) {
    auto timer = std::make_shared<QTimer>();
    timer->setInterval(10);
    QObject::connect(timer.get(), &QTimer::timeout, [timer, steps] {
        if (auto* window = qobject_cast<Window*>(QApplication::activeModalWidget())) {
            timer->stop();
            steps(*window);
        }
    });
    timer->start();
}

// Answers the next folder dialog with the folder, as a user would choose it.
inline void AnswerFolderDialog(const std::string& folder) {
    WhenModal<QFileDialog>([folder](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(folder));
        QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    });
}

} // namespace vttest
