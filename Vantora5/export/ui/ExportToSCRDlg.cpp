/*
 * Collects a file name and, for the Parlour Server file, two sort lists with counts, then runs the
 * inherited export engine and shows its messages and progress. The constructor builds the widgets,
 * and OnInitDialog fills them from the profile, the document's lists and the herd database. accept
 * checks the entries, stores them, hands the sort values to the engine's members and calls Export
 * on the window's thread. Export reports through OnExportMessage and OnExportProgress, which
 * process pending events, so a Cancel press can set m_bCancelRequested. That flag becomes the
 * callbacks' false result, while m_bRunning keeps accept, OnBrowse and reject from acting as usual
 * during a run.
 */
#include "export/ui/ExportToSCRDlg.h"

#include "database/Messages.h"
#include "database/MiscSettingStore.h"
#include "document/VantoraDoc.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "reports/Query.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HelpButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Index 0 is the left side and 1 the right, as in the m_sort arrays, so one loop over the sides
// serves widgets and settings alike.
const char* const kSortListSetting[2] = {"SortLeftCheckListID", "SortRightCheckListID"};
const char* const kSortCountSetting[2] = {"SortLeftCount", "SortRightCount"};

} // namespace

// Builds the same widgets for both export types. What depends on the type or the herd waits for
// OnInitDialog, which also replaces the plain title set here.
CExportToSCRDlg::CExportToSCRDlg(CVantoraDoc* document, int exportType, QWidget* parent)
    : CBaseDialog(392, parent), CExportData(document), m_nExportType(exportType) {
    setWindowTitle("Export");
    auto* grid = new QGridLayout(this);
    auto* prompt =
        new QLabel("Enter the name of the file that will contain the data you want to export or click on "
                   "Browse to select this file.",
                   this);
    prompt->setObjectName("1614");
    prompt->setWordWrap(true);
    m_file = new QLineEdit(this);
    m_file->setObjectName("2083");
    m_browse = new QPushButton("Browse...", this);
    m_browse->setObjectName("1272");
    grid->addWidget(prompt, 0, 0, 1, 4);
    grid->addWidget(m_file, 1, 0, 1, 3);
    grid->addWidget(m_browse, 1, 3);
    const char* boxTexts[2] = {"Set \"Sort Left\" flag for animals on list:",
                               "Set \"Sort Right\" flag for animals on list:"};
    const int boxIDs[2] = {1134, 1135}, listIDs[2] = {2080, 2081}, labelIDs[2] = {2086, 2087},
              countIDs[2] = {2027, 2028};
    for (int side = 0; side < 2; ++side) {
        m_sortBox[side] = new QCheckBox(boxTexts[side], this);
        m_sortBox[side]->setObjectName(QString::number(boxIDs[side]));
        m_sortList[side] = new QComboBox(this);
        m_sortList[side]->setObjectName(QString::number(listIDs[side]));
        m_sortLabel[side] = new QLabel("Num Sorts:", this);
        m_sortLabel[side]->setObjectName(QString::number(labelIDs[side]));
        m_sortCount[side] = new QLineEdit(this);
        m_sortCount[side]->setObjectName(QString::number(countIDs[side]));
        // The validator keeps typing to whole numbers of at most 999. It still lets 0 or 250
        // through, so accept applies the narrower range of 1 to 100.
        m_sortCount[side]->setValidator(new QIntValidator(0, 999, m_sortCount[side]));
        grid->addWidget(m_sortBox[side], 2 + side, 0);
        grid->addWidget(m_sortList[side], 2 + side, 1);
        grid->addWidget(m_sortLabel[side], 2 + side, 2);
        grid->addWidget(m_sortCount[side], 2 + side, 3);
        // The side is captured by value because the loop variable is gone by the time the box is
        // clicked.
        connect(m_sortBox[side], &QCheckBox::toggled, this, [this, side] { OnSortClicked(side); });
    }
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("1280");
    m_progress->setRange(0, 100);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName("1585");
    m_log->setReadOnly(true);
    auto* status = new QLabel("Click on the Export button to begin.", this);
    status->setObjectName("1564");
    m_export = new QPushButton("Export", this);
    m_export->setObjectName("1");
    m_export->setDefault(true);
    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setObjectName("2");
    m_help = new CHelpButton(this);
    grid->addWidget(m_progress, 4, 0, 1, 4);
    grid->addWidget(m_log, 5, 0, 1, 4);
    grid->addWidget(status, 6, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    grid->addLayout(buttons, 7, 0, 1, 4);
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_export, &QPushButton::clicked, this, &CExportToSCRDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CExportToSCRDlg::reject);
}

// The order matters: the list boxes are filled and sorted first, and then the stored choice is
// looked up, because a row number found before the sort could point at another list afterwards.
bool CExportToSCRDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    const bool parlourServer = m_nExportType == kParlourServerFile;
    // The two export types remember their last file under separate keys, so choosing a name for
    // one does not change what the other offers.
    std::string file =
        platform::Profile::GetString("Export", parlourServer ? "LastPSFile" : "LastSCRFile", "");
    if (file.empty())
        file = parlourServer ? "VT2PS.csv" : "status.txt";
    setWindowTitle(QString::fromStdString(
        Translate(parlourServer ? "Export to Parlour Server" : "Export to Dataflow II")));
    m_file->setText(QString::fromStdString(file));
    m_help->SetHelpTopic("ExportToSCRDlg");

    CVantoraObjectList& objects = m_pDoc->GetObjectList();
    int cursor = -1;
    // Both boxes get the same lists, with the list's ID as item data. The ID is what gets stored,
    // so a renamed list is still found.
    for (CQuery* list = objects.FindFirstOfKind<CQuery>(cursor); list;
         list = objects.FindNextOfKind<CQuery>(cursor))
        for (QComboBox* box : m_sortList)
            box->addItem(QString::fromStdString(list->GetName()), list->GetID());
    for (QComboBox* box : m_sortList) {
        box->model()->sort(0);
        // A combo box selects its first item by itself when filled. Clearing that makes accept ask
        // for a list instead of taking one the user never picked.
        box->setCurrentIndex(-1);
    }
    for (int side = 0; side < 2; ++side) {
        // Without the Parlour Server type the sort rows are hidden and their settings are not
        // read. accept likewise skips them, so the stored sort choices survive a Dataflow II
        // export.
        if (!parlourServer) {
            for (QWidget* w : std::initializer_list<QWidget*>{m_sortBox[side], m_sortList[side],
                                                              m_sortLabel[side], m_sortCount[side]})
                w->hide();
            continue;
        }
        CMiscSettingStore settings(*m_pDoc->GetDatabase());
        const int id = settings.GetInt(kSortListSetting[side], -1);
        if (id != -1) {
            m_sortBox[side]->setChecked(true);
            // When the stored list is no longer in the document, findData gives -1: the box stays
            // checked with no list selected, and accept then asks for one.
            m_sortList[side]->setCurrentIndex(m_sortList[side]->findData(id));
            m_sortCount[side]->setText(QString::number(settings.GetInt(kSortCountSetting[side], 2)));
        }
        // setChecked signals a change only, so a box that stays unchecked has not called
        // OnSortClicked yet. This call disables its list and count.
        OnSortClicked(side);
    }
    return true;
}

void CExportToSCRDlg::OnSortClicked(int side) {
    const bool on = m_sortBox[side]->isChecked();
    m_sortList[side]->setEnabled(on);
    m_sortCount[side]->setEnabled(on);
}

void CExportToSCRDlg::OnBrowse() {
    if (m_bRunning)
        return;
    FileRequest request;
    request.defaultSuffix = "txt";
    request.descriptions = {
        m_nExportType == kParlourServerFile ? "Comma-Separated Value Files" : "Text Files", "All Files"};
    request.patterns = {m_nExportType == kParlourServerFile ? "*.csv" : "*.txt", "*"};
    BrowseForExportFile(m_file, m_choose, request);
}

// Runs in stages: check the entries, store them, export, report. Both sides are checked before
// anything is written, so a refused entry on the right side leaves the profile and the herd's
// settings untouched, even when the left side was valid.
void CExportToSCRDlg::accept() {
    if (m_bRunning)
        return;
    const std::string path = m_file->text().toStdString();
    if (path.empty()) {
        TranslatedMessageBox("Enter a file name or click Browse to select a file.");
        m_file->setFocus();
        return;
    }
    // These values stand for an unchecked side and are stored as they are. The -1 is what
    // OnInitDialog reads as no list, so the box comes up unchecked next time.
    int ids[2] = {-1, -1}, counts[2] = {0, 0};
    if (m_nExportType == kParlourServerFile) {
        for (int side = 0; side < 2; ++side) {
            if (!m_sortBox[side]->isChecked())
                continue;
            if (m_sortList[side]->currentIndex() < 0) {
                TranslatedMessageBox("Select a list for sorting.");
                m_sortList[side]->setFocus();
                return;
            }
            ids[side] = m_sortList[side]->currentData().toInt();
            const std::string text = m_sortCount[side]->text().trimmed().toStdString();
            if (text.empty()) {
                TranslatedMessageBox("Enter the number of sorts to be done.");
                m_sortCount[side]->setFocus();
                return;
            }
            const std::optional<long long> count =
                platform::ParseTypedWhole(text, platform::InterfaceNumberMarks());
            // Text that does not parse gives no value and is refused like one out of range: 1 and
            // 100 pass, 0 and 101 do not. The check comes before the cast to int, so the cast
            // cannot cut off a large number.
            if (!count || *count < 1 || *count > 100) {
                TranslatedMessageBox("The number of sorts must be between 1 and 100.");
                m_sortCount[side]->setFocus();
                return;
            }
            counts[side] = static_cast<int>(*count);
        }
        platform::Profile::WriteString("Export", "LastPSFile", path);
        CMiscSettingStore settings(*m_pDoc->GetDatabase());
        for (int side = 0; side < 2; ++side) {
            settings.SetInt(kSortListSetting[side], ids[side]);
            settings.SetInt(kSortCountSetting[side], counts[side]);
        }
        // Export receives just the path and the type, so the sort choices have to be in these
        // inherited members before it is called.
        m_nSortLeftCheckListID = ids[0];
        m_nSortLeftCount = counts[0];
        m_nSortRightCheckListID = ids[1];
        m_nSortRightCount = counts[1];
    } else {
        platform::Profile::WriteString("Export", "LastSCRFile", path);
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The running state must be set before Export, since its callbacks process events and a second
    // click on Export could otherwise start a run inside this one. The cancel flag is cleared
    // because a stopped run leaves it set, and the next run would end at its first callback.
    SetRunning(true);
    m_bCancelRequested = false;
    const bool done = Export(path, m_nExportType);
    // Clears just the flag, not the disabled controls. From here Cancel closes the dialog again,
    // while Export, Browse and the file box stay disabled until the failure path below enables
    // them.
    m_bRunning = false;
    QApplication::restoreOverrideCursor();
    if (done) {
        // One dialog writes one file: the controls stay disabled.
        m_cancel->setText(QString::fromStdString(Translate("Close")));
        return;
    }
    ShowMessageText(GetErrorText(), platform::MsgButtons::Ok, platform::MsgIcon::Error);
    // The error also goes into the log, where it remains after the message box is closed. This
    // call processes events too, but m_duringRun is not called, as the run is over.
    OnExportMessage(kError, GetErrorText());
    SetRunning(false);
}

// Cancel is left out on purpose of these switches: it has to stay usable during a run, because
// reject is how the run is asked to stop.
void CExportToSCRDlg::SetRunning(bool running) {
    m_bRunning = running;
    m_export->setEnabled(!running);
    m_browse->setEnabled(!running);
    m_file->setEnabled(!running);
}

// Closing while Export is still on the call stack would take the window away from under its
// callbacks. During a run this just leaves a request, which takes effect when the next callback
// returns false.
void CExportToSCRDlg::reject() {
    if (m_bRunning) {
        m_bCancelRequested = true;
        return;
    }
    CBaseDialog::reject();
}

// The hook runs after the pending events and before the caller tests m_bCancelRequested, so a
// cancel made in it counts for the same callback. The result is always true here; the flag alone
// decides whether to stop.
bool CExportToSCRDlg::PumpMessages() {
    QCoreApplication::processEvents();
    if (m_bRunning && m_duringRun)
        m_duringRun();
    return true;
}

// Types 0 to 2 select a translated prefix, so type 1 gives "Warning: " before the text. Another
// type adds no prefix, which also keeps the array index in range. The text itself is shown
// untranslated.
bool CExportToSCRDlg::OnExportMessage(int type, const std::string& text) {
    const char* prefixes[3] = {"Info: ", "Warning: ", "Error: "};
    const std::string line = (type >= 0 && type <= 2 ? Translate(prefixes[type]) : std::string()) + text;
    // The engine ends its lines with CR LF; the log shows plain line ends.
    QString shown = QString::fromStdString(line);
    shown.remove('\r');
    m_log->appendPlainText(shown);
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
    return PumpMessages() && !m_bCancelRequested;
}

bool CExportToSCRDlg::OnExportProgress(int percent, int) {
    m_progress->setValue(percent);
    return PumpMessages() && !m_bCancelRequested;
}
