#pragma once
// Drives a modal window as a user would: once the window of the type is the active modal one, the
// test's steps run on it (from inside its event loop).
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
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

// A control of a window by its id; the test stops when it is missing.
template <class T> T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(name);
    if (!child)
        qFatal("no control %s", name);
    return child;
}

// Answers the next folder dialog with the folder, as a user would choose it: the dialog goes into
// the folder and OK takes the folder it shows. (Selecting the folder by name in its parent would
// depend on the dialog having listed the parent yet, which it does in the background.)
inline void AnswerFolderDialog(const std::string& folder) {
    WhenModal<QFileDialog>([folder](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folder));
        if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
            name->clear();
        QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    });
}

} // namespace vttest
