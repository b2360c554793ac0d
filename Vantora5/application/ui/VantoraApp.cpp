/*
 * Carries the program from its command line to its exit and keeps the open herds. InitInstance
 * runs the start-up in a fixed order and ends by opening a herd, showing the welcome page or doing
 * neither. Herd files go through OpenDocumentFile, which reuses a herd already open, sends
 * old-format files to conversion and passes a new document to AdoptHerd; a newly made herd goes to
 * AdoptHerd directly. m_documents owns the herds, m_documentPaths tells which file each one shows,
 * and CloseDocument clears both. Conversions write a temporary file that ConvertIntoPlace renames
 * to its target once it is complete.
 */
#include "application/ui/VantoraApp.h"

#include "application/ui/AboutDlg.h"
#include "application/ui/HerdMenus.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/SplashWnd.h"
#include "application/ui/WelcomeView.h"
#include "backup/ui/RestoreWizard.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/ui/ConvertDatabaseDlg.h"
#include "database/ui/TranslateMenu.h"
#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/core/Version.h"
#include "platform/ui/CommandRouter.h"
#include "setup/HerdFolder.h"
#include "setup/ui/AddTranslationString.h"
#include "testday/RFIDReader.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/BrowserView.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QWebEngineView>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Set by the first application object and cleared only by that object's destructor, so a second
// object coming and going leaves it alone.
CVantoraApp* g_app = nullptr;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// One running program per user receives the files of a second start. Its socket lives in the
// user's private runtime folder (owned by the user, mode 0700), so no other account can put a socket
// of its own in its place; without that folder there is no hand-over.
QString ServerName() {
    // An empty name tells both HandOverToRunningInstance and ListenForOtherInstances to do
    // nothing, and the program then runs on its own.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : folder + "/Vantora5";
}

// Paths go to the file system as bytes; QString only for what Qt shows or passes on.
QString FromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The way back from TextsOf: Qt's file name encoding turns each argument into the bytes the file
// system expects.
std::vector<std::string> BytesOf(const QStringList& arguments) {
    std::vector<std::string> bytes;
    for (const QString& a : arguments)
        bytes.push_back(QFile::encodeName(a).toStdString());
    return bytes;
}

QStringList TextsOf(const std::vector<std::string>& arguments) {
    QStringList texts;
    for (const std::string& a : arguments)
        texts << FromPath(a);
    return texts;
}

// The error_code form keeps a deleted or unreadable current folder from throwing inside a
// constructor. The empty result makes InitInstance leave a relative file name as it was typed.
std::string CurrentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

} // namespace

CVantoraApp::CVantoraApp(QStringList arguments) : CVantoraApp(std::move(arguments), Options()) {}

// The start folder is taken here because ChooseHerdFolder later changes the current folder of the
// whole process, after which a relative command-line name could no longer be resolved.
CVantoraApp::CVantoraApp(QStringList arguments, Options options)
    : m_arguments(arguments), m_rawArguments(BytesOf(arguments)), m_startFolder(CurrentFolder()),
      m_options(options) {
    // The first application object stays the program's; a second one only hands its file over.
    if (!g_app) {
        g_app = this;
        SetProgramServices(this);
    }
}

// Here the bytes of argv are the original and the Qt texts are derived from them, so a file name
// that does not decode cleanly still reaches CommandLineFile unchanged.
CVantoraApp::CVantoraApp(int argc, char** argv, Options options)
    : m_rawArguments(argv, argv + argc), m_startFolder(CurrentFolder()), m_options(options) {
    m_arguments = TextsOf(m_rawArguments);
    // The first application object stays the program's; a second one only hands its file over.
    if (!g_app) {
        g_app = this;
        SetProgramServices(this);
    }
}

// The order matters: the frame goes first and takes its windows with it while the documents they
// show still exist. The global pointers to this object and its translation map are withdrawn last,
// before the members themselves are destroyed.
CVantoraApp::~CVantoraApp() {
    m_splash.reset();
    m_mainFrame.reset();
    m_documents.clear();
    m_helpDocument.reset();
    m_welcomeDocument.reset();
    SetCurrentRFIDReader(nullptr);
    // Another map may have been installed since; only this object's own is withdrawn, as it is
    // about to be destroyed.
    if (::GetTranslationMap() == &m_translationMap)
        SetTranslationMap(nullptr);
    if (g_app == this) {
        g_app = nullptr;
        SetProgramServices(nullptr);
    }
}

CVantoraApp* CVantoraApp::Instance() { return g_app; }

void CVantoraApp::ShowStatusText(const std::string& text) {
    if (!m_mainFrame)
        return;
    m_mainFrame->statusBar()->showMessage(QString::fromStdString(text));
    // Paints at once instead of waiting for the event loop, so the text is visible even when the
    // caller goes straight on with long work.
    m_mainFrame->statusBar()->repaint();
}

// --- Start-up pieces ---

int CVantoraApp::ResolveLanguage(int systemLanguage, std::optional<int> stored, const QStringList& arguments) {
    // Only a whole argument is a switch: a folder named "Spanish farm" in a herd's path is none.
    auto given = [&arguments](const char* name) {
        // Starts at 1 because the first argument is the program's own name.
        for (int i = 1; i < arguments.size(); ++i)
            if (arguments[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // The order of these tests decides when several switches are given: "/ENGLISH /SPANISH" gives
    // Spanish. Any switch beats the stored language, which beats the system's.
    if (given("/SPANISH"))
        return kSpanish;
    if (given("/PORTUGUESE"))
        return kPortuguese;
    if (given("/TURKISH"))
        return kTurkish;
    if (given("/ENGLISH"))
        return kEnglish;
    return stored.value_or(systemLanguage);
}

CVantoraApp::StartupAction CVantoraApp::ChooseStartup(int startup, int lastFileOK, int firstTime,
                                                      bool commandLineFile, const std::string& lastHerd,
                                                      bool lastHerdExists) {
    // A file on the command line wins over every setting, even on a first start.
    if (commandLineFile)
        return StartupAction::OpenCommandLineFile;
    int choice = startup;
    if (startup == 1 && lastFileOK == 0)
        choice = 0; // the last run did not finish opening its herd
    // With startup 1, lastFileOK 0 and no file given, choice becomes 0 and the welcome page is
    // shown. A first start shows it whatever the setting: startup 2 with firstTime 1 gives
    // ShowWelcome, while startup 2 with firstTime 0 gives Nothing.
    if (choice == 0 || firstTime != 0)
        return StartupAction::ShowWelcome;
    if (choice != 1)
        return StartupAction::Nothing;
    // A last herd that was moved or deleted leads to the welcome page rather than to a failed
    // open, which would end the program in InitInstance.
    if (lastHerd.empty() || !lastHerdExists)
        return StartupAction::ShowWelcome;
    return StartupAction::OpenLastHerd;
}

bool CVantoraApp::IsSwitch(const std::string& argument) {
    // An empty argument counts as a switch so that CommandLineFile passes over it. Anything that
    // begins with '-' does too, so a file of such a name has to be given with a folder, as in
    // "./-herd.hrdx".
    if (argument.empty() || argument[0] == '-')
        return true;
    // Other texts starting with '/' are paths: a missing herd is reported, never skipped.
    static const char* const kSwitches[] = {
        "/SPANISH", "/PORTUGUESE", "/TURKISH", "/ENGLISH", "/EMBEDDING", "/AUTOMATION", "/P", "/PT", "/DDE"};
    for (const char* name : kSwitches)
        if (platform::EqualsNoCase(argument, name))
            return true;
    return false;
}

std::string CVantoraApp::CommandLineFile(const std::vector<std::string>& arguments) {
    // The first argument that is no switch is the file; later ones are not looked at. The result
    // is empty when there is none.
    for (size_t i = 1; i < arguments.size(); ++i)
        if (!IsSwitch(arguments[i]))
            return arguments[i];
    return {};
}

bool CVantoraApp::IsAutomationStart(const QStringList& arguments) {
    // Compares whole arguments without regard to case, as ResolveLanguage does, so a path that
    // merely contains one of these words does not count.
    for (const QString& a : arguments) {
        const QString u = a.toUpper();
        if (u == "/EMBEDDING" || u == "-EMBEDDING" || u == "/AUTOMATION" || u == "-AUTOMATION" || u == "--AUTOMATION")
            return true;
    }
    return false;
}

// --- Start-up ---

bool CVantoraApp::InitInstance() {
    // Settled first because it switches off the hand-over, the splash picture and everything after
    // the building of the main window. A false return from this method means either that a running
    // program took the file, or that a herd did not open; only the second sets m_exitStatus to 1.
    m_startedForAutomation = IsAutomationStart(m_arguments);
    // Every window of the program, the herds' own among them, carries its picture.
    QApplication::setWindowIcon(QIcon(":/icons/vantora.svg"));
    std::string fileToOpen = CommandLineFile(m_rawArguments);
    // A relative name on the command line names a file in the folder the user started the program
    // from (the program moves to the herd folder below).
    if (!fileToOpen.empty() && std::filesystem::path(fileToOpen).is_relative() && !m_startFolder.empty())
        fileToOpen = (std::filesystem::path(m_startFolder) / fileToOpen).string();

    // A second start hands its file to the program already running and ends.
    if (m_options.singleInstance && !m_startedForAutomation && HandOverToRunningInstance(fileToOpen))
        return false;

    // Stays empty when no language was ever stored, which lets ResolveLanguage tell "not chosen"
    // from a stored value and fall back to the system's language.
    std::optional<int> stored;
    if (platform::Profile::Contains("Settings", "Language"))
        stored = platform::Profile::GetInt("Settings", "Language", kEnglish);
    // The language comes before the next steps because ChooseHerdFolder picks the herd folder by
    // it.
    m_language = ResolveLanguage(LanguageOfSystem(), stored, m_arguments);
    SetInterfaceLanguage(m_language);
    m_multiUser = platform::Profile::GetInt("Settings", "IsMultiuserMode", 0) != 0;
    // Also reads m_firstTime, which ChooseStartup needs further down, and changes the current
    // folder. From here on relative paths mean the herd folder.
    ChooseHerdFolder();
    WriteTranslationDatabase();

    if (!m_startedForAutomation && m_options.showSplash) {
        m_splash = std::make_unique<CSplashWnd>();
        if (m_splash->Create()) {
            m_splash->repaint();
            // The picture stays long enough to be seen; the window keeps painting meanwhile.
            QElapsedTimer shown;
            shown.start();
            // Events are handled in slices of at most 50 milliseconds, so the loop ends soon after
            // splashMilliseconds have passed. The picture then stays up until the start-up action
            // is done.
            while (shown.elapsed() < m_options.splashMilliseconds)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        } else {
            m_splash.reset();
        }
    }

    // Services the windows ask of the program.
    CVTListCtrl::SetDateReader([](std::string_view text, platform::DateTime& date) { return ParseDisplayDate(text, date); });
    // Views ask for help by page name; the true sends the request through the language folders in
    // ShowWebPage instead of treating it as a web address.
    CBaseView::SetHelpPageHandler(
        [this](const std::string& page, const std::string& title) { ShowWebPage(page, title, true); });

    // Window kinds whose views exist.
    RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kBrowserPageWindow, [](platform::Document&) { return std::unique_ptr<QWidget>(new CBrowserView); },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));
    // Same view and frame classes as the kind above, but under a kind of its own, by which
    // ShowWebPage looks it up.
    RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kHelpPageWindow, [](platform::Document&) { return std::unique_ptr<QWidget>(new CBrowserView); },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));

    // The view knows nothing of the program: each of its commands is a callback into this object,
    // which therefore has to outlive the page. The destructor sees to that by deleting the frame
    // first.
    RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kWelcomeWindow,
        [this](platform::Document&) {
            auto view = std::make_unique<CWelcomeView>();
            CWelcomeView::Commands commands;
            commands.openFile = [this](const std::string& path) { OpenDocumentFile(path); };
            commands.openHerd = [this] { OnFileOpen(); };
            commands.newHerd = [this] { OnFileNew(); };
            commands.convertHerd = [this] { OnConvertHerd(); };
            // The page's update link sends the frame's "Update Vantora" command.
            commands.update = [this] {
                // Looked up when the link is used, not when the view is made, so the command does
                // nothing if there is no frame at that moment.
                if (GetMainFrame())
                    GetMainFrame()->GetRouter().Execute(32930);
            };
            commands.restoreHerd = [this] { OnRestoreHerd(); };
            view->SetCommands(std::move(commands));
            return std::unique_ptr<QWidget>(std::move(view));
        },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));

    // Has to run before any herd is opened: AdoptHerd and BringToFront look the explorer window up
    // by its kind and open no window when it is not registered.
    RegisterHerdTemplates(*this);

    m_mainFrame = std::make_unique<CMainFrame>(*this);
    // The herd menus are added before TranslateMenu runs over the menu bar, so their texts are
    // translated in the same pass. The translation map was installed earlier by
    // WriteTranslationDatabase.
    AddHerdMenus(*m_mainFrame);
    TranslateMenu(m_mainFrame->menuBar());

    // A start for automation ends here with the frame built but not yet placed or shown by this
    // method. It does not listen for other starts, opens no herd and leaves the start-up settings
    // untouched.
    if (m_startedForAutomation)
        return true;
    if (m_options.singleInstance)
        ListenForOtherInstances();

    const int startup = platform::Profile::GetInt("Settings", "Startup", 1);
    // The old value is read before it is overwritten with 0. Unless something sets it again during
    // this run, the next start reads 0 and ChooseStartup shows the welcome page instead of
    // retrying a herd that may have brought the program down.
    const int lastFileOK = platform::Profile::GetInt("Settings", "StartupLastFileOK", 0);
    platform::Profile::WriteInt("Settings", "StartupLastFileOK", 0);
    const std::string lastHerd = platform::Profile::GetString("Startup", "LastHerdFile", "");
    const StartupAction action = ChooseStartup(startup, lastFileOK, m_firstTime, !fileToOpen.empty(), lastHerd,
                                               !lastHerd.empty() && std::filesystem::exists(lastHerd));
    // The main window comes first, so that the herd's windows open at their size inside it.
    m_mainFrame->RestoreWindowPlacement(1);
    switch (action) {
    case StartupAction::OpenCommandLineFile:
        // OpenDocumentFile returns null not only for errors but also when the user declines to
        // convert an old-format herd. Either way the start ends here with exit status 1.
        if (!OpenDocumentFile(fileToOpen)) {
            m_splash.reset();
            m_exitStatus = 1;
            return false;
        }
        break;
    case StartupAction::OpenLastHerd:
        if (!OpenDocumentFile(lastHerd)) {
            m_splash.reset();
            m_exitStatus = 1;
            return false;
        }
        break;
    case StartupAction::ShowWelcome:
        ShowWelcome();
        // Cleared only when the welcome page was really chosen. A first start with a herd on the
        // command line leaves FirstTime at 1, so the next start without a file still shows the
        // page.
        if (m_firstTime != 0)
            platform::Profile::WriteInt("Startup", "FirstTime", 0);
        break;
    case StartupAction::Nothing: break;
    }
    m_splash.reset();
    return true;
}

void CVantoraApp::ExitInstance() { m_translationMap.Close(); }

void CVantoraApp::ChooseHerdFolder() {
    // Needs m_language to be set. A folder that cannot be created is no error here: setCurrent
    // then fails too and the current folder stays as it was.
    m_herdFolder = ProgramHerdFolder(m_language);
    m_firstTime = platform::Profile::GetInt("Startup", "FirstTime", 1);
    std::error_code ignored;
    std::filesystem::create_directories(m_herdFolder, ignored);
    QDir::setCurrent(Q(m_herdFolder));
}

namespace {
// Through the file replacer, so a full disk leaves the previous file as it was. The file is the
// program's own: one of the user's that was made read-only is made writable first, as the replacer
// writes over no file the user may not write.
bool WriteFileWhole(const std::string& path, const std::vector<unsigned char>& bytes) {
    // Only a regular file owned by the effective user is touched. The mask drops the file type and
    // keeps the permission bits: a mode of 0100444 becomes 0644. A chmod that fails is ignored,
    // since the replacer below reports the outcome.
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
        (void)::chmod(path.c_str(), (status.st_mode | S_IWUSR) & 07777);
    return platform::ReplaceFileContents(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
} // namespace

void CVantoraApp::WriteTranslationDatabase() {
    // The copy in the program's folder is the fallback, used when the user's data folder cannot be
    // made or the built-in database cannot be loaded.
    std::string path = GetProgramFolder() + "/TranslationDB.langdb";
    const std::string folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() + "/Tarnwell Software/Vantora";
    // A translator's collecting mode adds the texts it meets to its own copy, which later starts keep;
    // the shipped database is rewritten at every start.
    const int buildMode = platform::Profile::GetInt("Settings", "LangBuildMode", 0);
    if (CreateDirectoryPath(folder)) {
        std::vector<unsigned char> bytes;
        if (!LoadResourceData(387, "DB", bytes)) {
            TranslatedMessageBox("Vantora is unable to find the language transaction resource.");
        } else {
            path = folder + (buildMode != 0 ? "/TranslationBuild.langdb" : "/TranslationDB.langdb");
            // In collecting mode an existing TranslationBuild.langdb is kept, because it holds the
            // translator's additions; writing over it would lose them. Outside that mode the file
            // is written at every start.
            if (buildMode == 0 || !std::filesystem::exists(path))
                WriteFileWhole(path, bytes);
        }
    }
    // A LangDB setting overrides the path worked out above, which serves only as the default. The
    // file above is written even when the setting points elsewhere.
    m_translationPath = platform::Profile::GetString("Settings", "LangDB", path);
    m_translationMap.SetBuildMode(buildMode);
    // The translator is asked for texts the collecting mode meets that have no entry yet.
    static CAddTranslationPrompt translator;
    // The prompt is static so that the address handed over here stays valid after this method has
    // returned.
    m_translationMap.SetAddTranslationPrompt(&translator);
    std::string error;
    // Failure is only a warning. The map is installed below all the same, and the start goes on.
    if (!m_translationMap.Open(m_translationPath, &error)) {
        platform::MessageRequest request;
        request.text = "Warning: Unable to open translation database " + m_translationPath + ": " + error;
        request.caption = kAppName;
        platform::ShowMessage(request);
    }
    SetTranslationMap(&m_translationMap);
}

// True means a running program was reached and this one should end. False covers a missing runtime
// folder as well as nobody answering within half a second, and the start then goes on as usual.
bool CVantoraApp::HandOverToRunningInstance(const std::string& file) {
    const QString name = ServerName();
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(500))
        return false;
    // The path's bytes as they are, ended by a zero byte (a file name never holds one).
    QByteArray record = QByteArray::fromStdString(file);
    // With no file the record is this single zero byte. The receiver still gets a complete record,
    // with an empty name, and just brings its window forward.
    record.append('\0');
    socket.write(record);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

void CVantoraApp::ListenForOtherInstances() {
    const QString name = ServerName();
    if (name.isEmpty())
        return;
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // InitInstance comes here only after its own hand-over found nobody answering, so a name that
    // is taken is treated as a leftover. If the second attempt fails too, the program runs on
    // without receiving files from later starts.
    if (!m_server->listen(name)) {
        // A server left behind by a program that ended without cleaning up.
        QLocalServer::removeServer(name);
        if (!m_server->listen(name))
            return;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so all of them are fetched.
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            // Each connection has a buffer of its own, shared with its handler, because a record
            // may arrive in pieces: "/herds/a.hr" stays in the buffer until "dx" and the zero byte
            // follow.
            auto received = std::make_shared<QByteArray>();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
                received->append(socket->readAll());
                // Takes out every complete record and leaves an unfinished rest for the next
                // readyRead. The end + 1 removes the zero byte along with the name.
                for (qsizetype end = received->indexOf('\0'); end >= 0; end = received->indexOf('\0')) {
                    const std::string file = received->left(end).toStdString();
                    received->remove(0, end + 1);
                    // Opened once the socket's signal has returned: opening may ask questions.
                    QMetaObject::invokeMethod(
                        this,
                        [this, file] {
                            if (m_mainFrame) {
                                if (m_mainFrame->isMinimized())
                                    m_mainFrame->showNormal();
                                m_mainFrame->raise();
                                m_mainFrame->activateWindow();
                            }
                            // An empty name is a second start without a file: the window has come
                            // forward and there is nothing to open.
                            if (!file.empty()) {
                                OpenDocumentFile(file);
                                emit filesHandedOver({FromPath(file)});
                            }
                        },
                        Qt::QueuedConnection);
                }
            });
            // deleteLater waits for the event loop, so the socket is not destroyed inside its own
            // signal. Its handler goes with it and releases the shared buffer.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

// --- Services ---

std::string CVantoraApp::GetProgramFolder() const { return QCoreApplication::applicationDirPath().toStdString(); }

void CVantoraApp::SetHerdFolder(const std::string& folder) {
    // Only remembers and stores the folder. The current folder of the process stays the one
    // ChooseHerdFolder set at the start.
    m_herdFolder = folder;
    platform::Profile::WriteString("Settings", "Default Herd Folder", folder);
}

void CVantoraApp::SetLanguage(int language) {
    m_language = language;
    SetInterfaceLanguage(language);
    platform::Profile::WriteInt("Settings", "Language", language);
    // Texts, month names and abbreviations held from the previous language have to go, or they
    // would appear beside the new one. The new language is set first so that whatever is fetched
    // again comes in that language.
    m_translationMap.RemoveAll();
    ResetMonthNames();
    ResetPropertyAbbreviations();
}

void CVantoraApp::SetMultiUserMode(bool on) {
    m_multiUser = on;
    platform::Profile::WriteInt("Settings", "IsMultiuserMode", on ? 1 : 0);
}

CRFIDReader* CVantoraApp::GetRFIDReader() { return GetCurrentRFIDReader(); }

// Ownership passes to the program-wide reader slot. The destructor empties that slot with a null
// reader.
void CVantoraApp::SetRFIDReader(std::unique_ptr<CRFIDReader> reader) { SetCurrentRFIDReader(std::move(reader)); }

std::string CVantoraApp::GetMachineProfileString(const std::string& section, const std::string& name,
                                                 const std::string& defaultValue) const {
    return platform::Profile::GetMachineString(section, name, defaultValue);
}

void CVantoraApp::RegisterTemplate(std::unique_ptr<platform::DocTemplate> windowKind) {
    // The kind is read before the pointer is moved away. Registering a kind a second time replaces
    // and destroys the first template, so pointers returned by GetTemplate for it would dangle.
    const std::string kind = windowKind->GetKind();
    m_templates[kind] = std::move(windowKind);
}

platform::DocTemplate* CVantoraApp::GetTemplate(const std::string& kind) const {
    auto it = m_templates.find(kind);
    return it == m_templates.end() ? nullptr : it->second.get();
}

platform::Document* CVantoraApp::FindOpenDocument(const std::string& path) const {
    // Searches by IsSameFile instead of comparing texts, so one file reached by two spellings of
    // its path is found as one herd. The map is keyed by document, which is why each entry is
    // looked at.
    for (const auto& [document, documentPath] : m_documentPaths)
        if (IsSameFile(documentPath, path))
            return document;
    return nullptr;
}

bool CVantoraApp::HasHerdOpen(const std::string& path) const {
    return FindOpenDocument(path) != nullptr;
}

void CVantoraApp::BringMainWindowForward() {
    if (!m_mainFrame)
        return;
    // showNormal is called only for a minimised window; calling it on a maximised one would shrink
    // it.
    if (m_mainFrame->isMinimized())
        m_mainFrame->showNormal();
    m_mainFrame->raise();
    m_mainFrame->activateWindow();
}

void CVantoraApp::BringToFront(platform::Document& document) {
    BringMainWindowForward();
    platform::DocTemplate* explorer = GetTemplate(kExplorerWindow);
    // Prefers the herd's explorer window, then its first view. A herd with no view at all, such as
    // one whose closing is still queued, gets a new explorer window.
    platform::View* view = document.FindViewOfKind(
        [explorer](platform::View* v) { return explorer && v->GetTemplate() == explorer; });
    if (!view && !document.GetViews().empty())
        view = document.GetViews().front();
    if (view)
        platform::Document::ActivateView(view);
    else if (explorer && m_mainFrame)
        explorer->OpenView(document, *m_mainFrame->GetMdiArea());
}

platform::Document* CVantoraApp::OpenDocumentFile(const std::string& path) {
    // One document per herd file: two would overwrite each other's changes.
    if (platform::Document* open = FindOpenDocument(path)) {
        BringToFront(*open);
        return open;
    }
    // Old-format files take the way through conversion, which calls this method again with the new
    // file. m_justConverted stops a converted file that was itself named .hrd from being converted
    // once more. After a success the herd just adopted is the last in m_documents, hence back().
    if (platform::HasExtension(path, "hrd") && !m_justConverted)
        return OpenOldFormatHerd(path) ? (m_documents.empty() ? nullptr : m_documents.back().get()) : nullptr;
    if (!m_openHerd) {
        TranslatedMessageBox("Herd files cannot be opened in this version.");
        return nullptr;
    }
    std::unique_ptr<platform::Document> document = m_openHerd(path);
    // Null ends the attempt without a message here, and neither the path map nor the recent files
    // have been touched.
    if (!document)
        return nullptr;
    // Recorded before AdoptHerd, which replaces it with the path the herd itself reports, if it
    // reports one. The recent files below therefore read the map again instead of using `path`.
    m_documentPaths[document.get()] = path;
    platform::Document* opened = AdoptHerd(std::move(document));
    // The file the herd lives in: after a conversion the new file, never the old one.
    AddToRecentFiles(m_documentPaths[opened]);
    return opened;
}

// Takes ownership of a document from OpenDocumentFile or OnFileNew, records its file, arranges for
// its closing and opens its explorer window. The returned pointer stays valid until CloseDocument
// removes the herd.
platform::Document* CVantoraApp::AdoptHerd(std::unique_ptr<platform::Document> document) {
    platform::Document* opened = document.get();
    // The herd file it shows: after a conversion, the converted file; a new herd, the file made.
    if (auto* herd = dynamic_cast<CHerdWindowDocument*>(opened);
        herd && !herd->GetHerd().GetPathName().empty())
        m_documentPaths[opened] = herd->GetHerd().GetPathName();
    // The close is queued because the signal comes from the document itself: destroying it at once
    // would pull the object away while its own code is still running.
    connect(opened, &platform::Document::lastViewRemoved, this, [this, opened] {
        // A herd whose last window closed is closed.
        QMetaObject::invokeMethod(this, [this, opened] { CloseDocument(opened); }, Qt::QueuedConnection);
    });
    // The program owns the document before its first window opens, so anything that window asks
    // through GetDocuments already finds the herd.
    m_documents.push_back(std::move(document));
    if (platform::DocTemplate* explorer = GetTemplate(kExplorerWindow); explorer && m_mainFrame)
        explorer->OpenView(*opened, *m_mainFrame->GetMdiArea());
    return opened;
}

std::vector<std::string> CVantoraApp::GetRecentFiles() {
    std::vector<std::string> files;
    // The keys run from File1 to File9, newest first. Empty ones are skipped, so a gap in the
    // settings closes up in the result.
    for (int i = 1; i <= 9; ++i) {
        std::string file = platform::Profile::GetString("Recent File List", "File" + std::to_string(i), "");
        if (!file.empty())
            files.push_back(std::move(file));
    }
    return files;
}

void CVantoraApp::AddToRecentFiles(const std::string& path) {
    // Made absolute and normalised so that one file is not listed twice: "/herds/../herds/a.hrdx"
    // becomes "/herds/a.hrdx". A relative path is completed with the current folder.
    const std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
    std::vector<std::string> files{absolute};
    for (const std::string& file : GetRecentFiles())
        if (file != absolute)
            files.push_back(file);
    // The opened file comes first and the others keep their order: a list of A, B, C becomes C, A,
    // B when C is opened. With nine other files already listed, the oldest drops out.
    files.resize(std::min<size_t>(files.size(), 9));
    for (size_t i = 0; i < files.size(); ++i)
        platform::Profile::WriteString("Recent File List", "File" + std::to_string(i + 1), files[i]);
}

void CVantoraApp::CloseDocument(platform::Document* document) {
    // The map entry goes first, because its key is a pointer to the document the next line
    // destroys. A document that is not in the list changes nothing.
    m_documentPaths.erase(document);
    std::erase_if(m_documents, [&](const auto& d) { return d.get() == document; });
}

std::vector<platform::Document*> CVantoraApp::GetDocuments() const {
    std::vector<platform::Document*> out;
    // Only herds are in this list. The help and welcome documents are held in members of their
    // own, so the checks below do not ask them either.
    for (const auto& d : m_documents)
        out.push_back(d.get());
    return out;
}

bool CVantoraApp::CanCloseAllViews() const {
    for (const auto& d : m_documents)
        if (!d->CanCloseAllViews())
            return false;
    return true;
}

bool CVantoraApp::SaveAllModified() const {
    for (const auto& d : m_documents)
        if (!d->SaveModified())
            return false;
    return true;
}

std::string CVantoraApp::HelpFolder() const { return GetHelpFolder(); }

void CVantoraApp::ShowWebPage(const std::string& page, const std::string& frameTitle, bool help) {
    platform::DocTemplate* helpPages = GetTemplate(kHelpPageWindow);
    if (!helpPages || !m_mainFrame)
        return;
    // All pages share one document and, while it is open, one window: a further page replaces the
    // one shown. If the user closed that window, the document has no views left and a new one is
    // opened.
    if (!m_helpDocument)
        m_helpDocument = std::make_unique<platform::Document>();
    platform::View* view = m_helpDocument->GetViews().empty() ? helpPages->OpenView(*m_helpDocument, *m_mainFrame->GetMdiArea())
                                                              : m_helpDocument->GetViews().front();
    auto* browser = dynamic_cast<CBrowserView*>(view);
    if (!browser)
        return;
    m_helpDocument->SetTitle(frameTitle);
    if (auto* frame = dynamic_cast<CChildFrame*>(view->GetParentFrame()))
        frame->SetFrameTitle(frameTitle);
    if (help) {
        const std::string folder = HelpFolder();
        // Spanish has a folder of its own and every other language reads the English pages. A page
        // missing from the Spanish folder is also taken from English/. The folder name is appended
        // directly, so HelpFolder has to end with a slash.
        std::string languageFolder = folder + (m_language == kSpanish ? "Spanish/" : "English/");
        if (!std::filesystem::exists(languageFolder + page))
            languageFolder = folder + "English/";
        browser->ShowFile(languageFolder + page);
    } else {
        browser->GetWebView()->setUrl(QUrl::fromUserInput(Q(page)));
    }
    if (QMdiSubWindow* frame = view->GetParentFrame()) {
        if (frame->isMinimized())
            frame->showNormal();
        // Comes after the page is loaded and the window restored, so that a help window left
        // behind others or minimised is brought up with the new page.
        m_mainFrame->GetMdiArea()->setActiveSubWindow(frame);
    }
}

// Returns false when the program could not be started or its end could not be learned; a program
// that ran and failed returns true with a non-zero exitCode. Callers have to look at both.
bool CVantoraApp::RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments, bool wait,
                                    int& exitCode) {
    exitCode = 0;
    // The arguments go to the program as bytes: a file name that is not UTF-8 would not survive a
    // QString, and the program would be handed another file's name.
    std::vector<char*> argv;
    // argv only borrows the texts of `program` and `arguments`, which live until the call returns.
    // The const_cast serves the signature of posix_spawn, which does not write to them, and the
    // list has to end with a null pointer.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // The C library reports a program that cannot be run here, not as the child's exit code.
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    if (!wait) {
        // Nobody waits for it: a second child reaps it so that it leaves no zombie behind.
        std::thread([child] {
            int ignored = 0;
            ::waitpid(child, &ignored, 0);
        }).detach();
        // Without waiting, exitCode stays 0 and says nothing about how the program ended.
        return true;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    // A program that exited with 3 gives 3. One ended by a signal has no exit code and is reported
    // as 1, so callers treat it as failed.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    return true;
}

std::string CVantoraApp::ConverterPath() const {
    return m_converterPath.empty() ? GetProgramFolder() + "/ConvertVTDB" : m_converterPath;
}

void CVantoraApp::OnRestoreHerd() {
    // The wizard is told whether any herd is open and gets the normal way of opening one, so a
    // restored herd is checked against the open ones and adopted like any other.
    RunRestoreWizard(!m_documents.empty(), [this](const std::string& path) { return OpenDocumentFile(path) != nullptr; });
}

void CVantoraApp::OnConvertHerd() {
    CConvertDatabaseDlg dialog(m_mainFrame.get());
    // The dialog runs the conversion itself through this callback while it is still open; the code
    // after DoModal only opens the result.
    dialog.SetConverter(
        [this](const std::string& oldPath, const std::string& newPath) { return RunConverter(oldPath, newPath); });
    if (dialog.DoModal() != QDialog::Accepted || dialog.m_strNewFile.empty() || !dialog.m_bOpenWhenFinished)
        return;
    // The user picks the new file's name and may end it in .hrd. The flag makes OpenDocumentFile
    // open that file as it is instead of offering to convert it again, and is cleared at once so
    // that later .hrd files are converted.
    m_justConverted = true;
    OpenDocumentFile(dialog.m_strNewFile);
    m_justConverted = false;
}

bool CVantoraApp::CanConvertInto(const std::string& newPath) {
    // Asked first, before any question or file is touched: without the program nothing can run.
    if (!std::filesystem::exists(ConverterPath())) {
        TranslatedMessageBox("The Vantora herd database conversion program was not found.", platform::MsgButtons::Ok,
                             platform::MsgIcon::Error);
        return false;
    }
    // An open herd's file replaced under it would lose every change made in its windows, here or in
    // another copy of the program.
    if (IsHerdOpen(newPath)) {
        ShowMessageText(
            FormatTranslated(
                "The herd database %s is open.  Please close it before converting a herd into this file.",
                newPath.c_str()),
            platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return false;
    }
    return true;
}

bool CVantoraApp::MayReplace(const std::string& newPath, const char* question) {
    std::error_code error;
    // symlink_status looks at the link and not at its target, so a link that leads nowhere also
    // counts as something to ask about. With nothing there, the answer is true without a question.
    if (!std::filesystem::exists(std::filesystem::symlink_status(newPath, error)))
        return true;
    return ShowMessageText(FormatTranslated(question, newPath.c_str()), platform::MsgButtons::YesNo,
                           platform::MsgIcon::Question) == platform::IDYES;
}

CVantoraApp::Conversion CVantoraApp::ConvertIntoPlace(const std::string& oldPath, const std::string& newPath,
                                                      bool replaceAgreed) {
    // The program writes beside the new file; the result takes its place only once complete, so a
    // failed or cancelled conversion leaves an existing file as it was.
    // In the temporaries' form, so that the next write into the folder removes one a killed run left.
    const std::string temporary = platform::TemporaryNameFor(newPath);
    // Every way out after this point, except success, calls this, so a failed run leaves no
    // temporary file. Removing one that was never written is harmless, as the error is ignored.
    auto discard = [&temporary] {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    };
    int exitCode = 0;
    if (!RunProgramAndWait(ConverterPath(), {oldPath, temporary}, true, exitCode)) {
        discard();
        return Conversion::NotStarted;
    }
    std::error_code error;
    const bool made = std::filesystem::is_regular_file(temporary, error);
    // The exit code outranks the file: a converter that wrote a file but exited with 2 gives
    // Failed and the file is thrown away. NoFile is left for exit code 0 with no regular file to
    // show for it.
    if (exitCode != 0) {
        discard();
        return Conversion::Failed;
    }
    if (!made) {
        discard();
        return Conversion::NoFile;
    }
    // The herd there may have been opened meanwhile, and a journal a crash left beside it must not be
    // replayed into the converted file.
    m_notReplacedReason.clear();
    // Runs after the conversion and not before, since converting can take long enough for the
    // state of the target to change. The reason it fills in is shown by the callers.
    if (!platform::PrepareToReplace(newPath, m_notReplacedReason)) {
        discard();
        return Conversion::NotReplaced;
    }
    // Without the user's agreement a file that appeared meanwhile is not replaced either.
    const unsigned int flags = replaceAgreed ? 0 : RENAME_NOREPLACE;
    // The rename puts the result in place in one step, so the target name holds either the old
    // file or the complete new one. With RENAME_NOREPLACE it fails if anything has that name by
    // now.
    int renamed = ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, newPath.c_str(), flags);
    // Plain rename would replace a file silently, so this way is taken only after a check that
    // nothing is there. When the user agreed to replace, flags is 0 and this fallback is not used.
    if (renamed != 0 && errno == EINVAL && !replaceAgreed && !std::filesystem::exists(newPath, error))
        renamed = ::rename(temporary.c_str(), newPath.c_str()); // a file system without the no-replace rename
    if (renamed != 0) {
        // The reason is read before discard, because removing the temporary file can change errno.
        m_notReplacedReason = std::strerror(errno);
        discard();
        return Conversion::NotReplaced;
    }
    return Conversion::Done;
}

bool CVantoraApp::RunConverter(const std::string& oldPath, const std::string& newPath) {
    // The checks run from those that need no answer to the question that does, so the user is not
    // asked to overwrite a file when the conversion could not go ahead anyway.
    if (!CanConvertInto(newPath))
        return false;
    // Replacing the old file with its own conversion would destroy the only original.
    if (IsSameFile(oldPath, newPath)) {
        TranslatedMessageBox(
            "The converted herd database must be saved under another name than the herd database "
            "that is converted.",
            platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return false;
    }
    std::error_code error;
    // Noted before the question, because MayReplace returns true both when nothing is there and
    // when the user agreed. Only `existed` tells the two apart: if it is false and a file appears
    // during the conversion, ConvertIntoPlace gives NotReplaced instead of overwriting it.
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(newPath, error));
    if (!MayReplace(newPath,
                    "Vantora must write the converted database to the file %s, but this file already "
                    "exists.  Do you want to overwrite it?"))
        return false;
    switch (ConvertIntoPlace(oldPath, newPath, existed)) {
    case Conversion::Done:
        return true;
    case Conversion::NotStarted:
        TranslatedMessageBox("Vantora was unable to start the database conversion program.", platform::MsgButtons::Ok,
                             platform::MsgIcon::Error);
        return false;
    case Conversion::NotReplaced:
        ShowMessageText(platform::WithReason(
                            FormatTranslated("Vantora is not able to delete the file %s.", newPath.c_str()),
                            m_notReplacedReason),
                        platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return false;
    case Conversion::Failed:
    case Conversion::NoFile:
        break;
    }
    TranslatedMessageBox("The database conversion was not successful.", platform::MsgButtons::Ok,
                         platform::MsgIcon::Error);
    return false;
}

bool CVantoraApp::OpenOldFormatHerd(const std::string& path) {
    std::string error;
    // An unreadable file is reported with its reason before any question about converting it is
    // asked.
    if (!CanReadFile(path, error)) {
        ShowMessageText(FormatTranslated("Vantora cannot open the file %s: %s", path.c_str(), error.c_str()),
                        platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    // The new file takes the old one's name with the extension of the current format.
    const std::filesystem::path old(path);
    // Only the last extension is exchanged: "/herds/north.old.hrd" becomes
    // "/herds/north.old.hrdx". The new file lands in the old one's folder, and the old file stays.
    const std::string newPath = (old.parent_path() / old.stem()).string() + ".hrdx";
    if (!CanConvertInto(newPath))
        return false;
    if (ShowMessageText(
            FormatTranslated(
                "The herd database %s must be converted to a new format.  Do you want to continue?",
                old.filename().string().c_str()),
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return false;
    std::error_code statusError;
    // As in RunConverter, this becomes the agreement to replace: true only if a file was there
    // before MayReplace asked.
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(newPath, statusError));
    if (!MayReplace(newPath,
                    "The new herd database will be saved as %s but a file by this name already exists.  "
                    "If you continue, the existing file will be overwritten.  Do you want to continue?"))
        return false;
    switch (ConvertIntoPlace(path, newPath, existed)) {
    case Conversion::Done:
        break;
    case Conversion::NotStarted:
        TranslatedMessageBox("Unable to execute the herd database conversion utility.", platform::MsgButtons::Ok,
                             platform::MsgIcon::Error);
        return false;
    case Conversion::Failed:
        TranslatedMessageBox("The herd database conversion was not successful.");
        return false;
    case Conversion::NoFile:
        TranslatedMessageBox("The converted database file could not be found.");
        return false;
    case Conversion::NotReplaced:
        ShowMessageText(
            platform::WithReason(FormatTranslated("Vantora is unable to delete the existing database file %s",
                                                  newPath.c_str()),
                                 m_notReplacedReason),
            platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return false;
    }
    m_justConverted = true;
    // Goes back through OpenDocumentFile so that the converted herd is adopted and listed among
    // the recent files under its new name. The caller then finds it at the end of m_documents.
    platform::Document* opened = OpenDocumentFile(newPath);
    m_justConverted = false;
    return opened != nullptr;
}

void CVantoraApp::ShowWelcome() {
    if (!GetTemplate(kWelcomeWindow) || !m_mainFrame)
        return;
    if (!m_welcomeDocument)
        m_welcomeDocument = std::make_unique<platform::Document>();
    // There is one welcome page at most: an open one is brought up instead of opening a second.
    // Once closed, the document is kept and gets a new view.
    if (!m_welcomeDocument->GetViews().empty()) {
        platform::Document::ActivateView(m_welcomeDocument->GetViews().front());
        return;
    }
    GetTemplate(kWelcomeWindow)->OpenView(*m_welcomeDocument, *m_mainFrame->GetMdiArea());
}

void CVantoraApp::OnFileNew() {
    if (!m_createHerd) {
        TranslatedMessageBox("This function is not available in this version.");
        return;
    }
    // A null document means no herd was made, and nothing is added or reported here. AdoptHerd
    // takes the file's path from the herd itself, as there is no path to pass along.
    if (std::unique_ptr<platform::Document> document = m_createHerd())
        AdoptHerd(std::move(document));
}

void CVantoraApp::OnFileOpen() {
    QFileDialog dialog(m_mainFrame.get());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("hrdx");
    dialog.setNameFilters({Q(Translate("Herd Database")) + " (*.hrdx *.HRDX)",
                           Q(Translate("Old Herd Database")) + " (*.hrd *.HRD)", Q(Translate("All Files")) + " (*)"});
    // Until a file has been chosen once, the dialog starts in the herd folder. After that the
    // folder is left to the dialog. A cancelled dialog does not count, so the next one starts in
    // the herd folder again.
    if (!m_firstOpenDone)
        dialog.setDirectory(Q(m_herdFolder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_firstOpenDone = true;
    OpenDocumentFile(dialog.selectedFiles().first().toStdString());
}

void CVantoraApp::OnAppAbout() {
    CAboutDlg dialog(m_mainFrame.get());
    dialog.DoModal();
}

void CVantoraApp::OnAppExit() {
    // The views are asked first and one refusal leaves everything open. The frame then closes
    // knowing they have agreed, so they need not be asked a second time.
    if (CanCloseAllViews() && m_mainFrame)
        m_mainFrame->CloseAfterViewsAgreed();
}
