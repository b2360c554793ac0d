// Vantora: herd management for dairy farms and heifer raisers.
#include "online/ui/BrowserView.h"
#include "platform/core/Text.h"
#include "platform/core/Version.h"
#include "platform/ui/WindowMessageSink.h"
#include "platform/ui/WindowWaiter.h"
#include "shell/ui/Automation.h"
#include "shell/ui/HerdWindowDocument.h"
#include "shell/ui/VantoraApp.h"

#include <QApplication>
#include <clocale>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// For runs without anybody at the screen (scripted runs, the program's own tests): every message's
// text is appended to the file, and answered with the next of the listed answers ("yes", "no",
// "ok", "cancel", "retry", "abort", "ignore", separated by commas), then as closing the box would.
platform::MessageSink LoggingMessageSink(const std::string& logPath, const std::string& answers) {
    static const std::pair<const char*, int> kNames[] = {
        {"yes", platform::IDYES},       {"no", platform::IDNO},       {"ok", platform::IDOK},
        {"cancel", platform::IDCANCEL}, {"retry", platform::IDRETRY}, {"abort", platform::IDABORT},
        {"ignore", platform::IDIGNORE}};
    auto queue = std::make_shared<std::deque<int>>();
    std::istringstream list(answers);
    for (std::string word; std::getline(list, word, ',');)
        for (const auto& [name, answer] : kNames)
            if (platform::EqualsNoCase(platform::Trim(word), name))
                queue->push_back(answer);
    return [logPath, queue](const platform::MessageRequest& request) {
        std::ofstream(logPath, std::ios::app | std::ios::binary) << request.text << '\n';
        if (!queue->empty()) {
            const int answer = queue->front();
            queue->pop_front();
            return answer;
        }
        switch (request.buttons) {
        case platform::MsgButtons::Ok:
            return static_cast<int>(platform::IDOK);
        case platform::MsgButtons::YesNo:
            return static_cast<int>(platform::IDNO);
        case platform::MsgButtons::AbortRetryIgnore:
            return static_cast<int>(platform::IDABORT);
        default:
            return static_cast<int>(platform::IDCANCEL);
        }
    };
}

} // namespace

int main(int argc, char** argv) {
    // The "vt:" links of the program's own pages must be known before the web engine starts.
    RegisterVantoraUrlScheme();
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Tarnwell Software");
    QApplication::setApplicationName("Vantora5");
    // Numbers are written with "." whatever the user's locale; the interface language is the
    // program's own setting.
    std::setlocale(LC_NUMERIC, "C");
    // Unattended runs have their messages written to a file instead of shown.
    const QByteArray messageLog = qgetenv("VANTORA_MESSAGE_LOG");
    platform::InstallWindowWaiter();
    if (messageLog.isEmpty())
        platform::InstallWindowMessageSink();
    else
        platform::SetMessageSink(
            LoggingMessageSink(messageLog.toStdString(), qgetenv("VANTORA_MESSAGE_ANSWERS").toStdString()));

    // The arguments Qt left (it takes its own options out of argv), with file names as their bytes.
    CVantoraApp app(argc, argv, CVantoraApp::Options());
    InstallHerdDocuments(app);
    // The automation object answers for the herd opened first.
    auto firstHerd = [&app]() -> CHerdWindowDocument* {
        for (platform::Document* document : app.GetDocuments())
            if (auto* herd = dynamic_cast<CHerdWindowDocument*>(document))
                return herd;
        return nullptr;
    };
    CVantoraAutomation::State state;
    state.pathName = [firstHerd] { return firstHerd() ? firstHerd()->GetHerd().GetPathName() : std::string(); };
    state.speciesCode = [firstHerd] { return firstHerd() ? firstHerd()->GetHerd().GetSpeciesID() : 1; };
    state.languageID = [&app] { return app.GetLanguage(); };
    state.version = [] { return std::pair<int, int>(platform::kVersionMajor, platform::kVersionMinor); };
    CVantoraAutomation automation(state);

    if (!app.InitInstance())
        return app.GetExitStatus();
    // One running program serves every client; without a session bus there is no automation.
    automation.Register();
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
