#pragma once
// What the window tests of the application share: a program start without splash picture or
// second-start listener, and a herd window that may hold unsaved work.
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "platform/core/Profile.h"
#include "platform/core/Protect.h"
#include "platform/ui/Document.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

namespace vttest {

inline CVantoraApp::Options QuietStart() {
    CVantoraApp::Options o;
    o.showSplash = false;
    o.splashMilliseconds = 0;
    o.singleInstance = false;
    return o;
}

// The program started quietly, opening herds as it does for the user, with its main window shown.
inline std::unique_ptr<CVantoraApp> StartProgram() {
    auto app = std::make_unique<CVantoraApp>(QStringList{"vantora"}, QuietStart());
    app->SetHerdOpener([](const std::string& path) -> std::unique_ptr<platform::Document> {
        auto herd = std::make_unique<CHerdWindowDocument>();
        if (!herd->Open(path))
            return nullptr;
        return herd;
    });
    if (!app->InitInstance())
        qFatal("the program did not start");
    app->GetMainFrame()->show();
    return app;
}

// The herd's first window of that kind, or null.
template <class T> T* FindView(platform::Document& document) {
    for (platform::View* view : document.GetViews())
        if (auto* found = dynamic_cast<T*>(view))
            return found;
    return nullptr;
}

// Gives each test a settings folder of its own under root: settings files are cached by name.
inline void UseNewSettingsFolder(const QString& root) {
    static int run = 0;
    const QString folder = root + QString("/%1").arg(++run);
    QDir().mkpath(folder);
    platform::Profile::SetFolderForTesting(folder.toStdString());
}

// The herd of a window test: a settings folder of its own under settingsRoot, a new folder holding
// "herd.hrdx" made from the template with `sql`, opened as the program opens a herd; null when it
// does not open.
inline std::unique_ptr<CHerdWindowDocument> OpenFixtureHerd(const QString& settingsRoot,
                                                            std::unique_ptr<TempFolder>& folder,
                                                            std::string& path, std::string_view sql) {
    UseNewSettingsFolder(settingsRoot);
    folder = std::make_unique<TempFolder>();
    path = MakeHerdFile(*folder, "herd.hrdx", sql);
    auto doc = std::make_unique<CHerdWindowDocument>();
    if (!doc->Open(path))
        return nullptr;
    return doc;
}

// Empties the folder and makes it the program's settings, data and home folder, so that a test
// starts like a first start.
inline void StartFromEmptySettings(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    platform::Profile::SetFolderForTesting(folder.toStdString());
    qputenv("XDG_DATA_HOME", (folder + "/data").toUtf8());
    qputenv("HOME", folder.toUtf8());
    // A private runtime folder: the program's single-instance socket lives there.
    QDir().mkpath(folder + "/runtime");
    QFile::setPermissions(folder + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (folder + "/runtime").toUtf8());
    platform::SetProtectionKeyFolderForTesting(folder.toStdString() + "/keys");
    QStandardPaths::setTestModeEnabled(true);
}

// Settings of a first start that opens neither the welcome page nor a last herd: the program then
// shows only the herds a test opens.
inline void StartWithoutWelcome(const QString& folder) {
    StartFromEmptySettings(folder);
    platform::Profile::WriteInt("Startup", "FirstTime", 0);
    platform::Profile::WriteInt("Settings", "Startup", 2);
}

// A window of the herd that refuses to close while it holds unsaved work; counts the questions.
class EditingView : public QWidget, public platform::View {
public:
    QWidget* GetWidget() override { return this; }
    bool CanCloseView() override {
        ++asked;
        return !unsaved;
    }
    bool HasUnsavedWork() const override { return unsaved; }
    bool unsaved = false;
    int asked = 0;
};

// The action of a command in a menu or one of its submenus, brought up to date as when the user
// opens the menu; null when the menu lacks it.
inline QAction* FindIn(QMenu* menu, int id) {
    if (!menu)
        return nullptr;
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (action->data().toInt() == id && !action->menu())
            return action;
        if (QAction* inner = action->menu() ? FindIn(action->menu(), id) : nullptr)
            return inner;
    }
    return nullptr;
}

// Runs `act` on the dialog of the kind once it is shown modally.
template <class Dialog, class Act> void WhenShown(Act act, int tries = 500) {
    QTimer::singleShot(10, [act, tries] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            act(*dialog);
        else if (tries > 0)
            WhenShown<Dialog>(act, tries - 1);
    });
}

} // namespace vttest
