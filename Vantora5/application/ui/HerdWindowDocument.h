#pragma once
// The windows' side of an open herd: the document that the herd's views (explorer, message log,
// printed pages) belong to. It owns the herd document, opens and finds the herd's windows for it,
// answers what the herd document asks of the application, and handles the commands that act on the
// whole herd (windows that exist once per herd, compaction, the AIC and Rumitag exports).
#include "document/HerdViewFrame.h"
#include "document/VantoraDoc.h"
#include "document/VantoraDocHost.h"
#include "platform/core/TempFiles.h"
#include "platform/ui/Document.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HerdWindowServices.h"
#include "windowkit/ui/HerdWindows.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CVTWebPage;
class QMdiArea;
class CExplorerView;

class CHerdWindowDocument : public platform::Document,
                            public IHerdViewFrame,
                            public IVantoraDocHost,
                            public IHerdWindowServices,
                            public IHerdWindows {
    Q_OBJECT
public:
    CHerdWindowDocument();
    ~CHerdWindowDocument() override;

    // Opens the herd file; false after the herd document's own messages.
    bool Open(const std::string& path);
    // Opens what an automation client asks for, without a window; false with the reason in `error`.
    bool OpenForAutomation(std::string& error);
    // Creates a new herd through the new herd wizard and opens it; false when the user cancelled or
    // after the messages of what failed.
    bool CreateNew();
    CVantoraDoc& GetHerd() override { return m_herd; }
    bool IsOpen() const { return m_opened; }

    // The area the herd's windows open in: the main window's, unless one is set (tests).
    void SetMdiArea(QMdiArea* area) { m_area = area; }
    QMdiArea* GetMdiArea() const;
    // How file names are asked for: a file dialog unless one is set.
    static void SetFileChooser(FileChooser chooser) { ::SetFileChooser(std::move(chooser)); }
    // *chosenFilter (when given) receives the filter the user left selected, from 1; 0 when a test's
    // chooser answered.
    static std::string ChooseFile(const FileRequest& request, int* chosenFilter = nullptr) {
        return ::ChooseFile(request, chosenFilter);
    }

    // --- IHerdWindows ---
    // A test installs its own page shower.
    bool ShowPage(platform::TemporaryFile page) override;
    using PageShower = std::function<bool(platform::TemporaryFile)>;
    static void SetPageShower(PageShower shower);

    bool ShowPrintedPage(std::string_view prefix, const std::function<void(CVTWebPage&)>& write) override;
    bool PrintAnimalDetails(const std::vector<int>& animalIDs) override;
    bool ExportAnimals(const std::vector<int>& animalIDs, ExportedMessage message) override;
    // A test installs its own runner of the event dialog.
    using EventDialogRunner =
        std::function<Result(CHerdWindowDocument& herd, const std::vector<int>& animalIDs, int eventTypeID,
                             bool reminder, QWidget* parent)>;
    static void SetAddEventDialogRunner(EventDialogRunner runner);
    Result RunAddEventDialog(const std::vector<int>& animalIDs, int eventTypeID, bool reminder,
                             QWidget* parent) override;

    // Closing: the herd's last window draws the backup reminder before its view is asked; Exit asks
    // the reminder of every open herd.
    bool CanCloseFrame(platform::View* view) override;
    bool SaveModified() override;

    // --- IHerdViewFrame ---
    bool ActivateView(HerdViewKind kind, int objectID, bool progeny) override;
    bool OpenView(HerdViewKind kind, const HerdViewRequest& request) override;
    bool RefreshView(HerdViewKind kind) override;
    void UpdateAllViews(int hint) override;
    // Whether a window of the kind exists in this version.
    bool IsWindowAvailable(HerdViewKind kind) const;

    // --- IVantoraDocHost ---
    // The application's multi-user setting, unless this herd was given its own (tests).
    bool IsMultiUserMode() override;
    void SetMultiUserMode(bool on) { m_multiUser = on; }
    bool IsJustConverted() override;
    bool IsAutomationStart() override;
    bool RunConverter(const std::string& oldPath, const std::string& newPath) override;
    void AddToRecentFileList(const std::string& path) override;
    void PostCommand(int commandID) override;
    void SetHerdFolder(const std::string& folder) override;
    void SetStatusText(const std::string& text) override;
    void PostQuit() override;
    void BringMainWindowForward() override;
    bool RunNewHerdWizard(int presetDataChoice, NewHerdRequest& request) override;
    bool GenerateSampleHerd(CVTDatabase& database, std::string& error) override;
    bool RunBackupWizard(CVantoraDoc& document) override;

    // --- IHerdWindowServices ---
    CVTDatabase* GetHerdDatabase() override { return m_herd.GetDatabase(); }
    Result OpenAnimalDetails(int animalId) override;
    Result AskNewAnimal(const std::string& tag, CNewAnimalRecord& animal) override;
    Result AddAnimalToHerd(int animalId) override;

    // --- Commands on the whole herd ---
    void OnShowExplorer();
    void OnShowMessageLog();
    // Activates the herd's calendar, or opens one.
    void OnShowCalendar();
    // The reminders of the whole herd (asked for after a herd opens when the option is on).
    void OnShowHerdReminders();
    void OnCompactDatabase();
    // The herd's test dates; the views are updated when any changed.
    void OnSynchronize();
    void OnManageTestDates();
    void OnEnterTestData();
    // Runs one of the herd's entry dialogs; the windows then show what it wrote.
    template <class Dialog> void RunHerdDialog();
    // The Import Data window; the herd's windows are brought up to date when it has closed.
    void OnImportData();
    void OnConfigureRFIDReader();
    void ExportAICTagFile();
    // The parlour export dialog for the Dataflow II status file or the Parlour Server file.
    void ExportParlourFile(int exportType);
    // The standard send file dialog, after asking about a missing herd ID.
    void ExportStandardSendFile();
    void ExportPCDartFile();
    // The DII export dialog: kind 0 the DII file (SPEAR, Dairyplan), 1 the Provo file, 2 the printed
    // test-day report, shown once the dialog has closed. SPEAR knows a herd only by its ID: without
    // one the dialog does not open.
    void ExportToDII(const std::string& name, int kind, bool needsHerdID = false);
    void ExportRumitagFile();
    // The printed semen inventory and technician performance pages.
    // Import Designs: refused while a check list or report window is open; asks for the design file
    // and opens the Import Designs dialog on it.
    void OnImportDesigns();
    void OnSemenInventorySummary();
    void OnTechnicianPerformanceReport();
    // The heifer raiser's invoices, and the herd's cost profile.
    void OnInvoices();
    void OnCostProfileSetup();
    // The maker's support form page in the help window (the Spanish page for a Spanish interface).
    static void OnEMailSupport();
    static std::string SupportPage(int language);

private:
    void RegisterCommands();
    void OnOptionsAndSetup();
    void OnManageBreeds();
    platform::View* FindViewOfKind(HerdViewKind kind) const;

    CVantoraDoc m_herd;
    CStandaloneDocHost m_standalone;
    QMdiArea* m_area = nullptr;
    bool m_opened = false;
    bool m_waitCursor = false;
    std::optional<bool> m_multiUser;
};

// Makes the application open and create its herds as herd window documents.
class CVantoraApp;
void InstallHerdDocuments(CVantoraApp& app);
