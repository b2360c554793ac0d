// Vantora: herd management for dairy farms and heifer raisers.
#include "application/ui/Automation.h"
#include "application/ui/GuardedApplication.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/VantoraApp.h"
#include "platform/core/Text.h"
#include "platform/core/Version.h"
#include "platform/ui/WindowMessageSink.h"
#include "platform/ui/WindowWaiter.h"
#include "windowkit/ui/BrowserView.h"

#include <QApplication>
#include <clocale>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The "vt:" links of the program's own pages must be known before the web engine starts.
    RegisterVantoraUrlScheme();
    CGuardedApplication application(argc, argv);
    QApplication::setOrganizationName("Tarnwell Software");
    QApplication::setApplicationName("Vantora5");
    // Numbers are written with "." whatever the user's locale; the interface language is the
    // program's own setting.
    std::setlocale(LC_NUMERIC, "C");
    platform::InstallWindowWaiter();
    // Unattended runs have their messages written to a file instead of shown.
    platform::InstallMessageSinkForRun();

    // The arguments Qt left (it takes its own options out of argv), with file names as their bytes.
    CVantoraApp app(argc, argv, CVantoraApp::Options());
    InstallHerdDocuments(app);
    // The automation object answers for the herd its clients asked for: the one the handheld
    // conduit's setting names, opened without a window at a client's first call.
    std::unique_ptr<CHerdWindowDocument> automationHerd;
    CVantoraAutomation::State state;
    state.create = [&automationHerd](std::string& error) {
        if (automationHerd)
            return true;
        auto herd = std::make_unique<CHerdWindowDocument>();
        if (!herd->OpenForAutomation(error))
            return false;
        automationHerd = std::move(herd);
        return true;
    };
    state.pathName = [&automationHerd] {
        return automationHerd ? automationHerd->GetHerd().GetPathName() : std::string();
    };
    state.speciesCode = [&automationHerd] {
        return automationHerd ? automationHerd->GetHerd().GetSpeciesID() : 1;
    };
    state.languageID = [&app] { return app.GetLanguage(); };
    state.version = [] { return std::pair<int, int>(platform::kVersionMajor, platform::kVersionMinor); };
    CVantoraAutomation automation(state);

    if (!app.InitInstance())
        return app.GetExitStatus();
    // One running program serves every client; without a session bus there is no automation. A
    // program started for automation has no window: it ends when its last client has gone.
    automation.Register();
    if (app.IsStartedForAutomation())
        QObject::connect(&automation, &CVantoraAutomation::lastClientGone, &application,
                         &QCoreApplication::quit, Qt::QueuedConnection);
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
