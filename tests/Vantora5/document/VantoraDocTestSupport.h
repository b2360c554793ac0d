/*
 * Lets tests drive a CVantoraDoc with no window or wizard behind it. The document calls the
 * scripted host, which answers from public fields the test sets beforehand and logs what it was
 * asked in other fields for checking afterwards. The fixtures redirect settings and keys to a
 * temporary folder before a test body runs, and the language fixture also installs a translation
 * map that it must withdraw again.
 */
#pragma once
// What the herd document tests share: a scripted application host, a recorded window frame, a
// private profile and key folder, and the message recorder.
#include "document/VantoraDoc.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"

#include "database/TranslationMap.h"
#include "database/VTDatabase.h"
#include "platform/core/Profile.h"
#include "platform/core/Protect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vttest {

// Binary mode keeps line endings as they are on disk. A file that can't be opened gives an empty
// string, just like an empty file.
inline std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ScriptedDocHost : public IVantoraDocHost {
public:
    bool IsMultiUserMode() override { return multiUser; }
    bool IsJustConverted() override { return false; }
    bool IsAutomationStart() override { return automation; }
    // The attempt is logged before the outcome is decided, so a refused conversion shows up too.
    // With convertFrom set, that file is copied over newPath; a missing source throws instead of
    // returning false.
    bool RunConverter(const std::string& oldPath, const std::string& newPath) override {
        conversions.push_back(oldPath + " -> " + newPath);
        if (convertFrom.empty())
            return false;
        std::filesystem::copy_file(convertFrom, newPath, std::filesystem::copy_options::overwrite_existing);
        return true;
    }
    void AddToRecentFileList(const std::string& path) override { recentFiles.push_back(path); }
    void PostCommand(int id) override { postedCommands.push_back(id); }
    void SetHerdFolder(const std::string& f) override { herdFolder = f; }
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void PostQuit() override { quitPosted = true; }
    void BringMainWindowForward() override { ++broughtForward; }
    // A cancelled wizard leaves the request untouched but still records the preset.
    bool RunNewHerdWizard(int preset, NewHerdRequest& request) override {
        presetDataChoice = preset;
        if (!wizardAnswer)
            return false;
        request = newHerd;
        return true;
    }
    bool GenerateSampleHerd(CVTDatabase& database, std::string& error) override {
        if (!sampleError.empty()) {
            error = sampleError;
            return false;
        }
        database.ExecuteSQL("INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) "
                            "VALUES (1, 'Sample', 4, 'F', 0)");
        return true;
    }
    bool RunBackupWizard(CVantoraDoc& document) override {
        ++backupWizardRuns;
        // Closing comes before the rename because Windows can refuse to move a file that is still
        // open. Both steps happen whatever backupMade says.
        if (closeForBackup)
            document.CloseDatabase();
        if (!takeAwayOnBackup.empty())
            std::filesystem::rename(takeAwayOnBackup, takeAwayOnBackup + ".moved");
        return backupMade;
    }

    bool multiUser = false;
    bool automation = false;
    std::string convertFrom;
    std::vector<std::string> conversions;
    std::vector<std::string> recentFiles;
    std::vector<int> postedCommands;
    std::string herdFolder;
    std::vector<std::string> statusTexts;
    bool quitPosted = false;
    int broughtForward = 0;
    bool wizardAnswer = true;
    // Stays -1 until the wizard has been run.
    int presetDataChoice = -1;
    NewHerdRequest newHerd;
    std::string sampleError;
    int backupWizardRuns = 0;
    bool backupMade = true;
    bool closeForBackup = true;
    std::string takeAwayOnBackup; // a file the wizard moves away
};

class DocumentTestBase : public ::testing::Test {
protected:
    // Done in the constructor, so a derived fixture can override SetUp without calling a base
    // version.
    DocumentTestBase() {
        platform::Profile::SetFolderForTesting(settingsFolder.Path(""));
        platform::SetProtectionKeyFolderForTesting(settingsFolder.Path("keys"));
    }
    TempFolder folder;
    TempFolder settingsFolder;
    MessageRecorder messages;
    // As a base member it outlives any document held by a derived fixture, which keeps a pointer
    // to it.
    ScriptedDocHost host;
};

// A document test under the program's translation database, in a language of the test's choice;
// English again when the test ends.
class LanguageTestBase : public DocumentTestBase {
protected:
    void SetUp() override {
        const std::string translations = folder.Path("TranslationDB.langdb");
        WriteResourceFile(387, "DB", translations);
        ASSERT_TRUE(map.Open(translations, nullptr));
        SetTranslationMap(&map);
    }
    // Runs while map still exists; otherwise the program would keep a pointer to a destroyed map.
    void TearDown() override {
        SetInterfaceLanguage(kEnglish);
        SetTranslationMap(nullptr);
    }
    // The interface language from now on, with no translation of another language kept.
    void UseLanguage(int language) {
        SetInterfaceLanguage(language);
        map.RemoveAll();
    }
    CTranslationMap map;
};

} // namespace vttest
