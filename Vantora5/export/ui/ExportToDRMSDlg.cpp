/*
 * Prepares the PC-DART export in two stages: OnExport first loads the status file into
 * m_statusList, then a CPCDartFile writes the export file from the herd and that list. Both stages
 * call PumpMessages, so Stop works in either, and both report through the status line. The two
 * paths are kept in the profile from one use to the next. The list is a member so that it can
 * still be read after the run.
 */
#include "export/ui/ExportToDRMSDlg.h"

#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "document/VantoraDoc.h"
#include "export/PCDartFile.h"
#include "platform/core/Profile.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/ProgramServices.h"
#include "windowkit/ui/WindowHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <filesystem>

CExportToDRMSDlg::CExportToDRMSDlg(CVantoraDoc* document, QWidget* parent)
    : CExportRunDialog(239, parent), m_pDoc(document) {
    setWindowTitle("Export to PCDART");
    auto* grid = new QGridLayout(this);
    auto* statusPrompt =
        new QLabel("Enter the name of the status file for the last test day or click on Browse to "
                   "locate this file.",
                   this);
    statusPrompt->setObjectName("1614");
    statusPrompt->setWordWrap(true);
    m_statusFile = new QLineEdit(this);
    m_statusFile->setObjectName("1587");
    auto* browseFile = new QPushButton("Browse...", this);
    browseFile->setObjectName("1590");
    auto* folderPrompt =
        new QLabel("Enter the name of the folder where the export file should be written or click "
                   "on Browse to locate this folder.",
                   this);
    folderPrompt->setObjectName("1615");
    folderPrompt->setWordWrap(true);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName("1589");
    auto* browseFolder = new QPushButton("Browse...", this);
    browseFolder->setObjectName("1591");
    // Has to come before the layout below, which places the controls made here.
    MakeRunControls("");

    grid->addWidget(statusPrompt, 0, 0, 1, 2);
    grid->addWidget(m_statusFile, 1, 0);
    grid->addWidget(browseFile, 1, 1);
    grid->addWidget(folderPrompt, 2, 0, 1, 2);
    grid->addWidget(m_folder, 3, 0);
    grid->addWidget(browseFolder, 3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_export);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_close);
    buttons->addWidget(m_help, 0, Qt::AlignRight);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 4, 1);
    grid->addWidget(m_status, 4, 0, 1, 3);
    grid->addWidget(m_messagesLabel, 5, 0, 1, 3);
    grid->addWidget(m_log, 6, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    resize(560, 440);

    connect(browseFile, &QPushButton::clicked, this, [this] { OnBrowseStatusFile(); });
    connect(browseFolder, &QPushButton::clicked, this, [this] { OnBrowseFolder(); });
}

bool CExportToDRMSDlg::OnInitDialog() {
    // The status line shows texts already translated.
    ExcludeFromTranslation(1564);
    CBaseDialog::OnInitDialog();
    std::string statusFile;
    const std::string herdID = m_pDoc->GetHerdID();
    const std::string documents =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    if (!herdID.empty() && !documents.empty())
        statusFile = (std::filesystem::path(documents) / (herdID + ".pcd")).string();
    // The profile's entry wins; the herd's own file, such as 1234.pcd for herd 1234, is only the
    // fallback. The folder below has no such default and may start empty.
    m_statusFile->setText(
        QString::fromStdString(platform::Profile::GetString("Export", "LastStatusFile", statusFile)));
    m_folder->setText(QString::fromStdString(platform::Profile::GetString("Export", "LastFolder", "")));
    m_help->SetHelpTopic("ExportToDRMSDlg");
    m_status->clear();
    // No run is active yet; after this, SetRunning switches the button.
    m_stop->setEnabled(false);
    return true;
}

void CExportToDRMSDlg::OnBrowseStatusFile() {
    // The Browse buttons stay enabled during a run, so a click that comes in through PumpMessages
    // is dropped here.
    if (m_bRunning)
        return;
    FileRequest request;
    // The status file is read, not written, so the dialog asks for a file to open.
    request.save = false;
    request.defaultSuffix = "pcd";
    request.descriptions = {"PC-DART Status Files", "All Files"};
    request.patterns = {"*.pcd", "*"};
    BrowseForExportFile(m_statusFile, m_choose, request);
}

void CExportToDRMSDlg::OnBrowseFolder() {
    if (m_bRunning)
        return;
    // Passed in as the current folder and changed to the chosen one; the field is updated only
    // when the call returns true.
    std::string folder = m_folder->text().toStdString();
    if (BrowseForFolder(folder, Translate("Select the folder where the export file should be written.")))
        m_folder->setText(QString::fromStdString(folder));
}

void CExportToDRMSDlg::SetStatus(const std::string& text) {
    m_status->setText(QString::fromStdString(text));
    // Painted at once, because the run holds the thread and the loading text would otherwise not
    // show until events are next let through.
    m_status->repaint();
}

void CExportToDRMSDlg::OnExport() {
    // Events handled during a run could call this again, and a second run would clear the list the
    // first is working on.
    if (m_bRunning)
        return;
    const std::string statusPath = m_statusFile->text().toStdString();
    std::string folder = m_folder->text().toStdString();
    // Both checks come before the profile is written and before SetRunning, so an empty field
    // changes nothing and needs no cleanup.
    if (statusPath.empty()) {
        TranslatedMessageBox(
            "Please provide the name and location of the status file from the last test date.");
        m_statusFile->setFocus();
        return;
    }
    if (folder.empty()) {
        TranslatedMessageBox(
            "Please provide the name of the folder where the export file should be written (e.g., A:).");
        m_folder->setFocus();
        return;
    }
    // Drops one trailing slash, so "D:/export/" becomes "D:/export". A lone "/" is kept, since
    // removing it would leave an empty path.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // Remembered before anything is read, so that a failed run does not make the user type them again.
    platform::Profile::WriteString("Export", "LastFolder", folder);
    platform::Profile::WriteString("Export", "LastStatusFile", statusPath);

    m_log->clear();
    m_log->repaint();
    // The dialog may run several times, and each run starts without the records of the one before.
    m_statusList.clear();
    // Set before loading because the load already calls PumpMessages, which needs the earlier stop
    // cleared and the Stop button enabled.
    SetRunning(true);

    SetStatus(Translate("Loading status file..."));
    std::string error;
    const CAnimalStatusFile::LoadResult loaded = CAnimalStatusFile::Load(
        statusPath, m_statusList, m_statusFileDate, [this] { return PumpMessages(); }, error);
    // The writer needs the complete status list, so a stopped or failed load ends the run here,
    // before any writer exists. A stop shows only in the status line, while a failure brings up
    // the message. This early exit has to end the run itself.
    if (loaded != CAnimalStatusFile::LoadResult::Done) {
        if (loaded == CAnimalStatusFile::LoadResult::Stopped) {
            SetStatus(Translate("Export operation cancelled"));
        } else {
            SetStatus("");
            ShowMessageText(error);
        }
        SetRunning(false);
        return;
    }

    // The user picks only the folder; the file name is fixed, so a later export to the same folder
    // uses the same path.
    const std::string path = (std::filesystem::path(folder) / CPCDartFile::kFileName).string();
    CPCDartFile writer(m_pDoc, m_statusList, m_statusFileDate);
    // The same stop flag serves both stages; it is not cleared between them, so a Stop pressed
    // late in the loading still ends the writing.
    writer.m_keepGoing = [this] { return PumpMessages(); };
    writer.m_status = [this](const std::string& text) { SetStatus(text); };
    switch (writer.Write(path, error)) {
    case CPCDartFile::Result::Done: {
        const IProgramServices* program = GetProgramServices();
        // English is the fallback when there are no program services to ask for the language.
        const bool english = !program || program->GetLanguage() == kEnglish;
        // The carriage returns are removed because the text box breaks lines at the line feeds
        // alone.
        m_log->setPlainText(QString::fromStdString(writer.Summary(path, english)).remove('\r'));
        SetStatus("");
        break;
    }
    case CPCDartFile::Result::Stopped:
        SetStatus(Translate("Export operation cancelled."));
        break;
    case CPCDartFile::Result::Failed:
        SetStatus("");
        ShowMessageText(error, platform::MsgButtons::Ok, platform::MsgIcon::Error);
        break;
    }
    // Reached after Done, Stopped and Failed alike, so Export and Close work again and another run
    // can start.
    SetRunning(false);
}
