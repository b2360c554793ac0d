#pragma once
// What the window tests of the shell share: a program start without splash picture or second-start
// listener, and a herd window that may hold unsaved work.
#include "platform/ui/Document.h"
#include "shell/ui/VantoraApp.h"

#include <QWidget>

namespace vttest {

inline CVantoraApp::Options QuietStart() {
    CVantoraApp::Options o;
    o.showSplash = false;
    o.splashMilliseconds = 0;
    o.singleInstance = false;
    return o;
}

// A window of the herd that refuses to close while it holds unsaved work; counts the questions.
class EditingView : public QWidget, public platform::View {
public:
    QWidget* GetWidget() override { return this; }
    bool CanCloseView() override {
        ++asked;
        return !unsaved;
    }
    bool unsaved = false;
    int asked = 0;
};

} // namespace vttest
