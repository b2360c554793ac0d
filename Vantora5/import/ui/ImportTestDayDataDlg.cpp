/*
 * Lets the user pick a file format, files and options, then runs the import from the same object,
 * which is both the window and a CImportData. The chosen format's code steers the rest: which file
 * picker opens, which options are enabled and which checks apply. OnImportNow checks the choices,
 * gathers the files, asks for confirmation, stores the settings, copies the options into the
 * import's flags and calls ImportFiles. OnImportMessage, OnImportProgress and QueryImportParameter
 * handle pending window events as they work and return false once m_stopRequested is set.
 */
#include "import/ui/ImportTestDayDataDlg.h"

#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "import/ui/AICSessionFileSelectionDlg.h"
#include "import/ui/CanadaDHIHistoryFileSelectionDlg.h"
#include "import/ui/CustomImportSetupDlg.h"
#include "model/Animal.h"
#include "model/HerdSettings.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "testday/ui/MilkingSelectionDlg.h"
#include "testday/ui/TestDateDlg.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

// The profile section shared by the settings read in OnInitDialog and FillBreedList and written in
// OnImportNow. Changing it would make the window lose the user's earlier choices.
const char* const kSection = "Import";
const char* const kConfigureFirst =
    "Please configure this custom import before using it.  Click the Setup button.";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// Builds and connects the controls; the lists and remembered settings are filled in OnInitDialog.
CImportTestDayDataDlg::CImportTestDayDataDlg(CVantoraDoc* document, QWidget* parent)
    : CBaseDialog(IDD, parent), CImportData(*document), m_document(document) {
    setWindowTitle("Import Data");
    auto* grid = new QGridLayout(this);
    auto* formatLabel = new CVTStatic("Select the type of file(s) you want to import:", this);
    formatLabel->setObjectName("1614");
    m_formatList = new QComboBox(this);
    m_formatList->setObjectName("1271");
    m_setup = new QPushButton("Setup...", this);
    m_setup->setObjectName("1654");
    grid->addWidget(formatLabel, 0, 0, 1, 3);
    grid->addWidget(m_formatList, 1, 0, 1, 2);
    grid->addWidget(m_setup, 1, 2);
    auto* fileLabel = new CVTStatic(
        "Type the name or location of the file(s) you want to import or press Browse to locate the file(s).",
        this);
    fileLabel->setObjectName("1615");
    fileLabel->setWordWrap(true);
    m_fileBox = new QLineEdit(this);
    m_fileBox->setObjectName("1273");
    m_fileBox->setMinimumWidth(380);
    m_browse = new QPushButton("Browse...", this);
    m_browse->setObjectName("1272");
    grid->addWidget(fileLabel, 2, 0, 1, 3);
    grid->addWidget(m_fileBox, 3, 0, 1, 2);
    grid->addWidget(m_browse, 3, 2);

    auto* options = new QGroupBox("Options", this);
    auto* optionGrid = new QGridLayout(options);
    m_noEvents = new QCheckBox("Do not import events.", options);
    m_noEvents->setObjectName("2038");
    m_noMove = new QCheckBox("Do not move existing animals.", options);
    m_noMove->setObjectName("1134");
    m_metric = new QCheckBox("Data is in metric units.", options);
    m_metric->setObjectName("1559");
    m_keepNames = new QCheckBox("Do not change barn names for existing animals.", options);
    m_keepNames->setObjectName("1560");
    m_breedList = new QComboBox(options);
    m_breedList->setObjectName("2080");
    optionGrid->addWidget(m_noEvents, 0, 0);
    optionGrid->addWidget(m_noMove, 0, 1);
    optionGrid->addWidget(m_metric, 1, 0);
    optionGrid->addWidget(m_keepNames, 1, 1);
    optionGrid->addWidget(new QLabel("Default breed for new animals:", options), 2, 0);
    optionGrid->addWidget(m_breedList, 2, 1);
    grid->addWidget(options, 4, 0, 1, 3);

    m_importNow = new QPushButton("Import Now", this);
    m_importNow->setObjectName("1174");
    m_importNow->setDefault(true);
    m_stop = new QPushButton("Stop", this);
    m_stop->setObjectName("1279");
    m_close = new QPushButton("Close", this);
    m_close->setObjectName("2");
    m_help = new CHelpButton(this);
    m_help->setObjectName("1368");
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("1280");
    // OnImportProgress clamps its percentage to this same range.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_importNow);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_close);
    grid->addLayout(buttons, 5, 0, 1, 3);
    grid->addWidget(new QLabel("Messages:", this), 6, 0, 1, 3);
    m_messages = new QPlainTextEdit(this);
    m_messages->setObjectName("1585");
    m_messages->setReadOnly(true);
    m_messages->setMinimumHeight(140);
    grid->addWidget(m_messages, 7, 0, 1, 3);
    grid->setRowStretch(7, 1);

    // This signal also fires when code changes the index, so methods that refill or reselect the
    // list block it first.
    connect(m_formatList, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { OnFormatChanged(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_setup, &QPushButton::clicked, this, [this] { OnSetup(); });
    connect(m_importNow, &QPushButton::clicked, this, [this] { OnImportNow(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { OnStop(); });
    // Close goes through reject, which refuses while an import is running.
    connect(m_close, &QPushButton::clicked, this, &CImportTestDayDataDlg::reject);
}

// The metric option starts from the herd's setting each time the window opens, while the other
// three ticks come from the profile.
bool CImportTestDayDataDlg::OnInitDialog() {
    m_metric->setChecked(m_document->GetHerdSettings().UseMetricMeasurements);
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("ImportTestDayDataDlg");
    // Filling and selecting would otherwise run OnFormatChanged before the options and breeds are
    // ready. It is called once by hand at the end instead.
    const QSignalBlocker quiet(m_formatList);
    FillFormatList();
    // The last format is found by its exact text. If no entry has that text, findText gives -1 and
    // the window opens with no format selected.
    m_formatList->setCurrentIndex(m_formatList->findText(
        Q(platform::Profile::GetString(kSection, "LastFormat", "")), Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_noEvents->setChecked(platform::Profile::GetInt(kSection, "ProdDataOnly", 0) != 0);
    m_keepNames->setChecked(platform::Profile::GetInt(kSection, "DoNotChangeBarnNames", 0) != 0);
    m_noMove->setChecked(platform::Profile::GetInt(kSection, "DoNotMoveAnimals", 0) != 0);
    UpdateEventOption();
    FillBreedList();
    m_stop->setEnabled(false);
    OnFormatChanged();
    return true;
}

// Leaves the list with no selection, so each caller has to select an entry afterwards. Called from
// OnInitDialog, the signals stay blocked on return, because the inner blocker restores the state
// it found.
void CImportTestDayDataDlg::FillFormatList() {
    const QSignalBlocker quiet(m_formatList);
    m_formatList->clear();
    std::string error;
    for (const ImportFormatEntry& entry : ListImportFormats(m_document->GetDatabase(), &error))
        m_formatList->addItem(Q(entry.text), entry.code);
    // A combo box selects the first item added to it by itself; this undoes that.
    m_formatList->setCurrentIndex(-1);
    if (!error.empty())
        ShowMessageText(error);
}

// Offers the breeds by name and selects the default that ChooseDefaultImportBreed picks, given the
// last one used or -1 when none was stored.
void CImportTestDayDataDlg::FillBreedList() {
    const CBreedInfoList& breeds = m_document->GetBreeds();
    const int wanted = ChooseDefaultImportBreed(
        m_document->GetDatabase(), platform::Profile::GetInt(kSection, "LastDefaultBreedID", -1), breeds);
    // Sorts borrowed pointers so that the document's own breed list keeps its order. The pointers
    // are used just within this method.
    std::vector<const CBreedInfo*> byName;
    for (const auto& breed : breeds)
        byName.push_back(breed.get());
    // The comparison ignores case, and the stable sort keeps breeds with equal names in the
    // document's order.
    std::stable_sort(byName.begin(), byName.end(), [](const CBreedInfo* a, const CBreedInfo* b) {
        return platform::CompareNoCase(a->BreedName, b->BreedName) < 0;
    });
    m_breedList->clear();
    for (const CBreedInfo* breed : byName)
        m_breedList->addItem(Q(breed->BreedName), breed->BreedID);
    // If the wanted breed is not in the list, nothing is selected and OnImportNow asks for one.
    m_breedList->setCurrentIndex(m_breedList->findData(wanted));
}

// With no selection the result is an empty entry, whose code 0 the callers take to mean that no
// format is chosen.
ImportFormatEntry CImportTestDayDataDlg::SelectedFormat() const {
    const int index = m_formatList->currentIndex();
    if (index < 0)
        return {};
    return {m_formatList->itemText(index).toStdString(), m_formatList->itemData(index).toInt()};
}

void CImportTestDayDataDlg::OnFormatChanged() {
    const ImportFormatEntry format = SelectedFormat();
    // Codes from kCustomImportBase upwards are custom imports, and the rest of the code is the
    // definition's id: base plus 7 is definition 7. This stands before the early return so that
    // Setup is also disabled when nothing is selected.
    m_setup->setEnabled(format.code >= kCustomImportBase);
    if (format.code == 0)
        return;
    if (format.code == kCanadaHistoryFormat) {
        // The remembered files are fetched only when none are held, so switching to another format
        // and back keeps what was chosen in this window.
        if (m_canadaFiles.empty())
            m_canadaFiles = ImportMemory::LastCanadaHistoryFiles();
        // The box shows a summary here rather than a path, so typing is shut off and the files are
        // changed through Browse.
        m_fileBox->setReadOnly(true);
        m_fileBox->setText(Q(CanadaHistorySummary(m_canadaFiles)));
    } else if (format.code == kAICSessionFormat) {
        m_fileBox->setReadOnly(true);
        m_fileBox->setText(
            Q(FormatTranslated("%d file(s) selected", static_cast<int>(m_sessionFiles.size()))));
    } else {
        // Undoes the read-only state that the two multi-file formats may have left. The remembered
        // file is looked up by the format's displayed text.
        m_fileBox->setReadOnly(false);
        m_fileBox->setText(Q(ImportMemory::LastFile(format.text)));
    }
    m_metric->setEnabled(ImportFormatOffersMetric(format.code));
    UpdateEventOption();
}

// Enables or disables the box but leaves its tick alone; OnImportNow clears the tick for a format
// that does not offer the option.
void CImportTestDayDataDlg::UpdateEventOption() {
    const ImportFormatEntry format = SelectedFormat();
    if (format.code != 0)
        m_noEvents->setEnabled(ImportFormatOffersProdDataOnly(format.code));
}

// Opens the picker that suits the format: a folder, the Canada or AIC file window, or the ordinary
// file chooser. Cancelling leaves the earlier choice as it was.
void CImportTestDayDataDlg::OnBrowse() {
    const ImportFormatEntry format = SelectedFormat();
    if (format.code == 0)
        return;
    const BrowseStart start = GetBrowseStart(m_fileBox->text().toStdString());
    if (format.code == kPADHIAInitialLoadFormat) {
        std::string folder = start.folder;
        if (BrowseForFolder(
                folder, Translate("Locate the folder where your PA DHIA initial load files are located.")))
            m_fileBox->setText(Q(folder));
        return;
    }
    if (format.code == kCanadaHistoryFormat) {
        CCanadaDHIHistoryFileSelectionDlg dialog(this);
        // The window starts from the current files, and its list is copied back only after OK.
        dialog.m_files = m_canadaFiles;
        if (dialog.DoModal() == QDialog::Accepted) {
            m_canadaFiles = dialog.m_files;
            m_fileBox->setText(Q(CanadaHistorySummary(m_canadaFiles)));
        }
        return;
    }
    if (format.code == kAICSessionFormat) {
        CAICSessionFileSelectionDlg dialog(nullptr);
        if (dialog.DoModal() == QDialog::Accepted) {
            m_sessionFiles = dialog.m_files;
            m_fileBox->setText(
                Q(FormatTranslated("%d file(s) selected", static_cast<int>(m_sessionFiles.size()))));
        }
        return;
    }
    FileRequest request;
    request.save = false;
    request.folder = start.folder;
    request.suggested = start.file;
    // If the definition's filter can't be read, the chooser still opens, offering just All Files.
    if (format.code >= kCustomImportBase) {
        if (const auto filter =
                ReadCustomImportFilter(m_document->GetDatabase(), format.code - kCustomImportBase)) {
            // A definition that still bears the name of a new one has not been set up, so the user
            // is sent to Setup before choosing a file.
            if (filter->name == Translate("New Custom Import")) {
                TranslatedMessageBox(kConfigureFirst);
                return;
            }
            request.descriptions.push_back(filter->name);
            request.patterns.push_back(filter->pattern);
            request.defaultSuffix = filter->defaultExtension;
        }
    } else if (const ImportFormat* known = FindImportFormat(format.code); known && known->filterName) {
        request.descriptions.push_back(known->filterName);
        request.patterns.push_back(known->pattern);
        request.defaultSuffix = known->defaultExtension;
    }
    // Descriptions and patterns are matched by position, so they are added in pairs. All Files
    // goes last, after the format's own filter.
    request.descriptions.push_back("All Files");
    request.patterns.push_back("*");
    // The leading :: calls the global function, not a member of that name. An empty path leaves
    // the box unchanged.
    const std::string path = ::ChooseFile(request);
    if (!path.empty())
        m_fileBox->setText(Q(path));
}

// Edits the selected custom import and refreshes the format list only if the definition was saved.
void CImportTestDayDataDlg::OnSetup() {
    const int code = SelectedFormat().code;
    if (code < kCustomImportBase)
        return;
    CCustomImportSetupDlg dialog(m_document, code - kCustomImportBase, this);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // The entry may have a new name, and a renamed new import brings a fresh one.
    const int index = m_formatList->currentIndex();
    // Refilling clears the selection, so the index was taken beforehand. It is restored by
    // position because the entry's text may have changed.
    FillFormatList();
    // Without the block, reselecting would run OnFormatChanged and replace the typed path with the
    // remembered one. The Setup button is therefore updated by hand below.
    const QSignalBlocker quiet(m_formatList);
    m_formatList->setCurrentIndex(index);
    m_setup->setEnabled(SelectedFormat().code >= kCustomImportBase);
}

// Runs the checks from cheap to costly for the user: format, breed, custom definition, files, then
// the questions. A refusal or a No returns before SetRunning, so the window stays ready for
// another try.
void CImportTestDayDataDlg::OnImportNow() {
    // Window events are handled during an import, so this method could be entered again before the
    // first run has ended.
    if (m_running)
        return;
    m_stopRequested = false;
    m_recordCount = 0;
    m_filesToImport.clear();
    m_messages->clear();
    const ImportFormatEntry format = SelectedFormat();
    if (format.code == 0) {
        TranslatedMessageBox("Select a file type.");
        m_formatList->setFocus();
        return;
    }
    if (m_breedList->currentIndex() < 0) {
        TranslatedMessageBox("Select a default breed for new animals that don't have a breed defined.");
        m_breedList->setFocus();
        return;
    }
    m_defaultBreedID = m_breedList->currentData().toInt();
    // Stored as soon as it is known, even if the run is then refused or cancelled; the other
    // settings wait for the confirmation.
    platform::Profile::WriteInt(kSection, "LastDefaultBreedID", m_defaultBreedID);
    if (format.code >= kCustomImportBase) {
        if (const char* refusal =
                CheckCustomImportDefinition(m_document->GetDatabase(), format.code - kCustomImportBase)) {
            TranslatedMessageBox(refusal);
            return;
        }
    }
    // A disabled box can still hold a tick from another format. Clearing it first keeps the
    // confirmation text, the stored setting and the import flag in agreement.
    if (!ImportFormatOffersProdDataOnly(format.code))
        m_noEvents->setChecked(false);
    const std::string fileBoxText = m_fileBox->text().toStdString();
    // The result holds either a refusal to show or the files to import, so the refusal is tested
    // before the files are taken.
    ImportRunFiles run = GatherImportFiles(format.code, fileBoxText, m_canadaFiles, m_sessionFiles);
    if (run.refusal) {
        TranslatedMessageBox(run.refusal);
        if (run.focusFileBox)
            m_fileBox->setFocus();
        return;
    }
    m_filesToImport = std::move(run.files);
    if (ShowMessageText(ImportConfirmationText(m_filesToImport, m_noEvents->isChecked()),
                        platform::MsgButtons::OkCancel, platform::MsgIcon::Information) != platform::IDOK)
        return;
    int cursor = -1;
    // The tests run left to right, so the question appears only for these two formats and only
    // when the herd already holds an animal.
    if ((format.code == 4 || format.code == 9) &&
        m_document->GetObjectList().FindFirstOfKind<CAnimal>(cursor) &&
        TranslatedMessageBox(
            "The herd database that you are importing into already contains animals.  Are you "
            "sure you want to import this file into this herd database?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    // Stored before the run starts, so the choices are remembered even if the import fails or is
    // stopped.
    ImportMemory::RememberRun(format, fileBoxText, m_canadaFiles);
    platform::Profile::WriteInt(kSection, "ProdDataOnly", m_noEvents->isChecked() ? 1 : 0);
    platform::Profile::WriteInt(kSection, "DoNotChangeBarnNames", m_keepNames->isChecked() ? 1 : 0);
    platform::Profile::WriteInt(kSection, "DoNotMoveAnimals", m_noMove->isChecked() ? 1 : 0);

    // Has to come before ImportFiles, so that Stop works and Close is disabled by the time events
    // are handled during the run.
    SetRunning(true);
    // The import takes its options from these flags, so they are set from the boxes just before it
    // starts.
    ProdDataOnly = m_noEvents->isChecked();
    MetricUnits = m_metric->isChecked();
    DoNotChangeBarnNames = m_keepNames->isChecked();
    DoNotMoveAnimals = m_noMove->isChecked();
    const bool imported = ImportFiles(m_filesToImport, format.code);
    SetRunning(false);
    m_stopRequested = false;
    m_progress->setValue(0);
    // The count is the last one OnImportProgress reported. A run that ends without success and
    // without an error text closes with no message.
    if (imported)
        ShowMessageText(FormatTranslated("%d record(s) were imported.", m_recordCount),
                        platform::MsgButtons::Ok, platform::MsgIcon::Information);
    else if (!GetErrorText().empty())
        ShowMessageText(GetErrorText());
    // One run per window: another import opens the window again.
    m_importNow->setEnabled(false);
}

// While a run is on, Stop is the one enabled button of the three; afterwards the states are
// reversed.
void CImportTestDayDataDlg::SetRunning(bool running) {
    m_running = running;
    m_stop->setEnabled(running);
    m_importNow->setEnabled(!running);
    m_close->setEnabled(!running);
}

// The import runs on the window's own thread, so pending events have to be handled here for the
// window to repaint and for a click on Stop to be noticed. False tells the caller to stop.
bool CImportTestDayDataDlg::PumpMessages() {
    QCoreApplication::processEvents();
    if (m_duringRun)
        m_duringRun();
    return !m_stopRequested;
}

// Severities 0, 1 and 2 choose the prefix, so 1 gives "Warning: ". Other values add the text
// without a prefix instead of reading past the array.
bool CImportTestDayDataDlg::OnImportMessage(int severity, const std::string& text) {
    const char* prefixes[3] = {"Info: ", "Warning: ", "Error: "};
    QString line = Q((severity >= 0 && severity <= 2 ? Translate(prefixes[severity]) : std::string()) + text);
    // The engine may end its lines with CR LF; the list shows plain line ends.
    line.remove('\r');
    m_messages->appendPlainText(line);
    m_messages->verticalScrollBar()->setValue(m_messages->verticalScrollBar()->maximum());
    return PumpMessages();
}

bool CImportTestDayDataDlg::OnImportProgress(int percent, int recordCount) {
    // A progress bar ignores values outside its range, so 130 is shown as 100 rather than dropped.
    m_progress->setValue(std::clamp(percent, 0, 100));
    // Kept for the message at the end of the run.
    m_recordCount = recordCount;
    return PumpMessages();
}

// Supplies values the import needs from the user. Each is asked for once and then reused, so
// several files in a run share the same answers. Only the wanted outputs are written, and false
// means stopped or cancelled.
bool CImportTestDayDataDlg::QueryImportParameter(bool wantTestDate, bool wantMilkingNumber,
                                                 platform::DateTime& date, int& milkingNumber) {
    if (!PumpMessages())
        return false;
    if (wantMilkingNumber) {
        // The asked flag is set only after OK, so a cancelled question leaves no answer behind.
        if (!m_milkingAsked) {
            CMilkingSelectionDlg dialog(
                m_document, m_filesToImport.empty() ? std::string() : m_filesToImport.front(), nullptr);
            if (dialog.DoModal() != QDialog::Accepted)
                return false;
            m_milking = dialog.m_milking;
            m_milkingAsked = true;
        }
        milkingNumber = m_milking;
    }
    if (wantTestDate) {
        if (!m_testDateAsked) {
            CTestDateDlg dialog(nullptr);
            if (dialog.DoModal() != QDialog::Accepted)
                return false;
            m_testDate = dialog.m_date;
            m_testDateAsked = true;
        }
        date = m_testDate;
    }
    return true;
}

// The import is still working with this object while m_running is set, so closing is refused with
// a beep. The user has to stop the run or let it finish first.
void CImportTestDayDataDlg::reject() {
    if (m_running) {
        QApplication::beep();
        return;
    }
    CBaseDialog::reject();
}
