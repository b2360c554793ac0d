#pragma once
// The program's one application object: the interface language, the multi-user setting, the herd
// folder, the translation database, the installed version, the current RFID reader, the window
// kinds and the open herds. Its start-up brings the program from nothing to a main window that
// shows a herd, the welcome page or nothing.
#include "database/TranslationMap.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/Document.h"
#include "windowkit/ui/ProgramServices.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMainFrame;
class CRFIDReader;
class CSplashWnd;
class QLocalServer;

// Window kinds of the program.
inline constexpr const char* kExplorerWindow = "explorer";
inline constexpr const char* kBrowserPageWindow = "browser";
inline constexpr const char* kHelpPageWindow = "help";
inline constexpr const char* kWelcomeWindow = "welcome";
inline constexpr const char* kLogWindow = "log";
inline constexpr const char* kChartWindow = "chart";
inline constexpr const char* kCheckListWindow = "check list";
inline constexpr const char* kMergedListWindow = "merged list";
inline constexpr const char* kQuickSearchWindow = "quick search";
inline constexpr const char* kReportWindow = "report";
inline constexpr const char* kAnimalDetailsWindow = "animal details";
inline constexpr const char* kPedigreeWindow = "pedigree";
inline constexpr const char* kCalendarWindow = "calendar";
inline constexpr const char* kEventsWindow = "events";
inline constexpr const char* kProtocolWindow = "protocol";

class CVantoraApp : public QObject, public platform::CommandTarget, public IProgramServices {
    Q_OBJECT
public:
    struct Options {
        bool showSplash = true;
        int splashMilliseconds = 1500;
        bool singleInstance = true; // hand files to a running program, and listen for others
    };
    explicit CVantoraApp(QStringList arguments);
    CVantoraApp(QStringList arguments, Options options);
    // The command line as the system passed it: file names are the file system's bytes, which
    // need not be UTF-8.
    CVantoraApp(int argc, char** argv, Options options);
    ~CVantoraApp() override;
    static CVantoraApp* Instance();

    bool InitInstance();
    void ExitInstance();
    // The program's exit status when InitInstance ended it: not 0 when the herd it was asked to
    // open could not be opened.
    int GetExitStatus() const { return m_exitStatus; }

    // --- Pieces of the start-up, on their own so they can be checked ---
    // The interface language: the system's (Spanish, Portuguese, Turkish, else English), then the
    // stored one, then a switch anywhere on the command line (/SPANISH, /PORTUGUESE, /TURKISH,
    // /ENGLISH as a whole argument, any letter case, searched in that order) for this run only.
    static int ResolveLanguage(int systemLanguage, std::optional<int> stored, const QStringList& arguments);
    enum class StartupAction { OpenCommandLineFile, OpenLastHerd, ShowWelcome, Nothing };
    // What start-up shows: the file on the command line; else by the Startup setting (0 welcome, 1
    // the last herd, 2 nothing), the welcome page on a first start or after a start that did not
    // finish opening its herd, and in place of a last herd that no longer exists.
    static StartupAction ChooseStartup(int startup, int lastFileOK, int firstTime, bool commandLineFile,
                                       const std::string& lastHerd, bool lastHerdExists);
    // The herd file named on the command line: the first argument after the program that is not
    // one of the program's switches nor an option starting with '-'.
    static std::string CommandLineFile(const std::vector<std::string>& arguments);
    static bool IsSwitch(const std::string& argument);
    static bool IsAutomationStart(const QStringList& arguments);

    // --- Services ---
    std::string GetProgramFolder() const;
    const std::string& GetHerdFolder() const override { return m_herdFolder; }
    void SetHerdFolder(const std::string& folder);
    int GetLanguage() const override { return m_language; }
    void SetLanguage(int language) override;
    void ShowStatusText(const std::string& text) override;
    bool IsMultiUserMode() const { return m_multiUser; }
    void SetMultiUserMode(bool on);
    // The current reader; the null reader when none is set, never null.
    CRFIDReader* GetRFIDReader();
    void SetRFIDReader(std::unique_ptr<CRFIDReader> reader);
    std::string GetMachineProfileString(const std::string& section, const std::string& name,
                                        const std::string& defaultValue) const;
    CTranslationMap& GetTranslationMap() { return m_translationMap; }
    const std::string& GetTranslationDatabasePath() const { return m_translationPath; }
    bool IsStartedForAutomation() const { return m_startedForAutomation; }
    bool IsJustConverted() const { return m_justConverted; }
    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }

    // Window kinds: each is registered when its view exists.
    void RegisterTemplate(std::unique_ptr<platform::DocTemplate> windowKind);
    platform::DocTemplate* GetTemplate(const std::string& kind) const;

    // Opens a herd file; null after the document's own messages. Herd documents come from the
    // opener the program installs.
    using HerdOpener = std::function<std::unique_ptr<platform::Document>(const std::string& path)>;
    void SetHerdOpener(HerdOpener opener) { m_openHerd = std::move(opener); }
    // A herd already open is not opened twice: its window comes to the front.
    platform::Document* OpenDocumentFile(const std::string& path);
    // Creates a new herd (the new herd wizard and what follows it); null when cancelled or failed.
    using HerdCreator = std::function<std::unique_ptr<platform::Document>()>;
    void SetHerdCreator(HerdCreator creator) { m_createHerd = std::move(creator); }
    // The open herd document of the file, or null.
    platform::Document* FindOpenDocument(const std::string& path) const;
    bool HasHerdOpen(const std::string& path) const override;
    // Restores the main window when minimised and brings it in front of the others.
    void BringMainWindowForward();
    void CloseDocument(platform::Document* document);
    // The recent-file list (nine files, the newest first).
    static void AddToRecentFiles(const std::string& path);
    static std::vector<std::string> GetRecentFiles();
    std::vector<platform::Document*> GetDocuments() const;
    // Whether every view of every open herd may close.
    bool CanCloseAllViews() const;
    // Every open herd's own question before it closes (the backup reminder); false at the first
    // Cancel.
    bool SaveAllModified() const;

    // Shows a help page (in the language's help folder, English when missing) or a web address in
    // the one help window.
    void ShowWebPage(const std::string& page, const std::string& frameTitle, bool help);
    std::string HelpFolder() const;
    // Starts a program with its arguments (never through a shell) and waits for it when asked.
    bool RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments, bool wait,
                           int& exitCode);
    // Converts an old herd file with the conversion program; true when the new file exists after
    // it ended with exit code 0. The program writes a temporary file beside the new one, which
    // takes the new file's place only after success; an existing file is replaced only when the
    // user agreed.
    bool RunConverter(const std::string& oldPath, const std::string& newPath);
    // The conversion program beside this one.
    std::string ConverterPath() const;
    void SetConverterPathForTesting(std::string path) { m_converterPath = std::move(path); }

    // Commands of the application.
    void OnFileNew();
    void OnFileOpen();
    void OnConvertHerd();
    // The restore wizard, while no herd is open; the restored herd is then opened.
    void OnRestoreHerd();
    void OnWelcome() { ShowWelcome(); }
    void OnAppExit();
    void OnAppAbout();

signals:
    // A second start of the program handed over these files (after the program tried to open
    // them).
    void filesHandedOver(const QStringList& files);

private:
    void ChooseHerdFolder();
    void WriteTranslationDatabase();
    bool HandOverToRunningInstance(const std::string& file);
    void ListenForOtherInstances();
    void ShowWelcome();
    bool OpenOldFormatHerd(const std::string& path);
    // Takes an opened herd into the program's list and shows its explorer.
    platform::Document* AdoptHerd(std::unique_ptr<platform::Document> document);
    void BringToFront(platform::Document& document);
    // Checks before any conversion: the program is there, the new file is not an open herd.
    bool CanConvertInto(const std::string& newPath);
    enum class Conversion { Done, NotStarted, Failed, NoFile, NotReplaced };
    // NotReplaced keeps its reason, when there is one, in m_notReplacedReason.
    Conversion ConvertIntoPlace(const std::string& oldPath, const std::string& newPath, bool replaceAgreed);
    std::string m_notReplacedReason;
    // Asks whether an existing new file may be replaced (no question when it does not exist).
    bool MayReplace(const std::string& newPath, const char* question);

    QStringList m_arguments;
    std::vector<std::string> m_rawArguments;
    // The folder the program was started from: relative paths on the command line name files there.
    std::string m_startFolder;
    Options m_options;
    int m_exitStatus = 0;
    int m_language = 0;
    bool m_multiUser = false;
    std::string m_herdFolder;
    std::string m_translationPath;
    CTranslationMap m_translationMap;
    bool m_startedForAutomation = false;
    bool m_justConverted = false;
    bool m_firstOpenDone = false;
    int m_firstTime = 1;
    std::map<std::string, std::unique_ptr<platform::DocTemplate>> m_templates;
    std::vector<std::unique_ptr<platform::Document>> m_documents;
    // The herd file each open document shows.
    std::map<platform::Document*, std::string> m_documentPaths;
    std::unique_ptr<platform::Document> m_helpDocument;
    std::unique_ptr<platform::Document> m_welcomeDocument;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CSplashWnd> m_splash;
    std::unique_ptr<QLocalServer> m_server;
    HerdOpener m_openHerd;
    HerdCreator m_createHerd;
    std::string m_converterPath;
};
