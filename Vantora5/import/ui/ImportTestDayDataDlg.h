#pragma once
// The Import Data window: the one place where files of other systems are imported into the open
// herd. It is at once the window and the import engine: it hands the engine the files and the
// format, shows the engine's messages and progress, asks for the test date or milking a file
// needs, and names the breed new animals get. The run happens on the window's thread; every
// callback lets the window's events through, so that Stop works, while Import Now and Close wait
// and Escape only beeps. The window serves one run: another import opens it again.
#include "import/ImportData.h"
#include "import/ImportFormats.h"
#include "windowkit/ui/BaseDialog.h"

#include <functional>
#include <string>
#include <vector>

class CHelpButton;
class CVantoraDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class CImportTestDayDataDlg : public CBaseDialog, public CImportData {
    Q_OBJECT
public:
    enum { IDD = 202 };
    CImportTestDayDataDlg(CVantoraDoc* document, QWidget* parent = nullptr);

    // Called whenever the run lets the window's events through (tests press Stop there).
    std::function<void()> m_duringRun;

    QComboBox* FormatList() const { return m_formatList; }
    QLineEdit* FileBox() const { return m_fileBox; }
    QPushButton* BrowseButton() const { return m_browse; }
    QPushButton* SetupButton() const { return m_setup; }
    QCheckBox* NoEventsBox() const { return m_noEvents; }
    QCheckBox* NoMoveBox() const { return m_noMove; }
    QCheckBox* MetricBox() const { return m_metric; }
    QCheckBox* KeepNamesBox() const { return m_keepNames; }
    QComboBox* BreedList() const { return m_breedList; }
    QPushButton* ImportButton() const { return m_importNow; }
    QPushButton* StopButton() const { return m_stop; }
    QPushButton* CloseButton() const { return m_close; }
    QProgressBar* Progress() const { return m_progress; }
    QPlainTextEdit* Messages() const { return m_messages; }
    const std::vector<std::string>& GetCanadaFiles() const { return m_canadaFiles; }
    const std::vector<std::string>& GetSessionFiles() const { return m_sessionFiles; }
    bool IsRunning() const { return m_running; }

    void OnImportNow();
    void OnStop() { m_stopRequested = true; }
    void OnBrowse();
    void OnSetup();
    void reject() override;

    // --- The engine's callbacks ---
    bool OnImportMessage(int severity, const std::string& text) override;
    bool OnImportProgress(int percent, int recordCount) override;
    bool QueryImportParameter(bool wantTestDate, bool wantMilkingNumber, platform::DateTime& date,
                              int& milkingNumber) override;
    int GetDefaultBreedID() override { return m_defaultBreedID; }

protected:
    bool OnInitDialog() override;

private:
    void FillFormatList();
    void FillBreedList();
    void OnFormatChanged();
    void UpdateEventOption();
    // The selected entry; code 0 when none is selected.
    ImportFormatEntry SelectedFormat() const;
    // Lets the window's events through; false once Stop was pressed.
    bool PumpMessages();
    void SetRunning(bool running);

    CVantoraDoc* m_document;
    std::vector<std::string> m_canadaFiles;  // none, or the three history files
    std::vector<std::string> m_sessionFiles; // the AIC session files chosen
    std::vector<std::string> m_filesToImport;
    int m_defaultBreedID = -1;
    bool m_stopRequested = false;
    bool m_running = false;
    int m_recordCount = 0;
    // The answers hold for the window's life: every file of the run that needs one gets the first.
    bool m_testDateAsked = false;
    platform::DateTime m_testDate;
    bool m_milkingAsked = false;
    int m_milking = -1;

    QComboBox* m_formatList = nullptr;
    QPushButton* m_setup = nullptr;
    QLineEdit* m_fileBox = nullptr;
    QPushButton* m_browse = nullptr;
    QCheckBox* m_noEvents = nullptr;
    QCheckBox* m_noMove = nullptr;
    QCheckBox* m_metric = nullptr;
    QCheckBox* m_keepNames = nullptr;
    QComboBox* m_breedList = nullptr;
    QPushButton* m_importNow = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_close = nullptr;
    QProgressBar* m_progress = nullptr;
    CHelpButton* m_help = nullptr;
    QPlainTextEdit* m_messages = nullptr;
};
