#pragma once
// The program's application object: an error that escapes a window's handler is shown and the
// program goes on. Whatever the handler had begun in the herd file rolls back as the error leaves
// it; the window stays as the handler left it.
#include <QApplication>

class CGuardedApplication : public QApplication {
public:
    CGuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
