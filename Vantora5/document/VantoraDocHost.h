#pragma once
// What the herd document needs of the application object and of the subsystems that ask the user
// for a whole set of choices (the new herd wizard, the backup wizard) or run outside programs (the
// converter of old herd files). The application implements it; tests script it.
#include <string>

class CVTDatabase;
class CVantoraDoc;

// What the new herd wizard hands back.
struct NewHerdRequest {
    std::string folder;       // becomes the default herd folder
    std::string herdFilePath; // the file to create
    int species = 1;          // 1 cows, 2 goats
    int dataChoice = 3;       // 0 sample data, 1 import, 2 enrol animals, 3 empty herd
};

class IVantoraDocHost {
public:
    virtual ~IVantoraDocHost() = default;

    // Application state read when a herd is opened.
    virtual bool IsMultiUserMode() = 0;
    // Set while a herd that was converted a moment ago is being opened: no copy is offered before
    // its upgrade.
    virtual bool IsJustConverted() = 0;
    // The program was started by an automation client rather than by the user.
    virtual bool IsAutomationStart() = 0;

    // Converts an old-format herd file into a new herd file; shows its own failures.
    virtual bool RunConverter(const std::string& oldPath, const std::string& newPath) = 0;
    virtual void AddToRecentFileList(const std::string& path) = 0;
    // Posts a command to the main window, to run after the current one.
    virtual void PostCommand(int commandID) = 0;
    virtual void SetHerdFolder(const std::string& folder) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // Ends the program after the current command.
    virtual void PostQuit() = 0;
    // Shows the program's main window in front of the others.
    virtual void BringMainWindowForward() = 0;

    // The new herd wizard with the data choice preset; false on Cancel or when it cannot run.
    virtual bool RunNewHerdWizard(int presetDataChoice, NewHerdRequest& request) = 0;
    // Fills a new herd file with sample animals; false with the reason in `error`.
    virtual bool GenerateSampleHerd(CVTDatabase& database, std::string& error) = 0;
    // The backup wizard on the document's herd file; true when it made a backup. It may close the
    // document's connection to copy the file.
    virtual bool RunBackupWizard(CVantoraDoc& document) = 0;
};

// The host of a document whose application has nothing more to offer: one user, and every service
// that needs a window or a subsystem above the document says so and does nothing.
class CStandaloneDocHost : public IVantoraDocHost {
public:
    bool IsMultiUserMode() override { return false; }
    bool IsJustConverted() override { return false; }
    bool IsAutomationStart() override { return false; }
    bool RunConverter(const std::string& oldPath, const std::string& newPath) override;
    void AddToRecentFileList(const std::string&) override {}
    void PostCommand(int) override {}
    void SetHerdFolder(const std::string&) override {}
    void SetStatusText(const std::string&) override {}
    void PostQuit() override {}
    void BringMainWindowForward() override {}
    bool RunNewHerdWizard(int presetDataChoice, NewHerdRequest& request) override;
    bool GenerateSampleHerd(CVTDatabase& database, std::string& error) override;
    bool RunBackupWizard(CVantoraDoc& document) override;
};
