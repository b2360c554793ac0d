/*
 * Exports the herd's changes either to a file the user names or, for the printed report kind, to a
 * temporary page. OnInitDialog fills in the file name and the kinds; OnExport takes the range,
 * settles the output, and runs a CDIIExportFile that calls back for events and status texts. A
 * finished page is held in m_report until TakeReport moves it out.
 */
#include "export/ui/ExportToDIIDlg.h"

#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "document/VantoraDoc.h"
#include "export/DIIExportFile.h"
#include "platform/core/FileException.h"
#include "platform/core/Profile.h"
#include "reports/VTWebPage.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/ProgramServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <filesystem>

CExportToDIIDlg::CExportToDIIDlg(CVantoraDoc* document, const std::string& name, int kind, QWidget* parent)
    : CDatedExportDlg(256, document, parent), m_strName(name), m_nKind(kind) {
    setWindowTitle("Export to SPEAR");
    SetBrowseFilter("dii", "Dairy Information Interchange Files", "*.dii");
}

bool CExportToDIIDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    // Replaces the constructor's title with one that names the receiver: "Dairyplan" gives "Export
    // to Dairyplan".
    setWindowTitle(QString::fromStdString(FormatTranslated("Export to %s", m_strName.c_str())));
    std::string file = platform::Profile::GetString("Export", "LastDIIFile", "");
    const std::string herdID = m_pDoc->GetHerdID();
    const std::string documents =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    // A remembered path wins. Otherwise herd 1234 gets 1234.dii in the documents folder, and
    // without a herd ID or such a folder the field stays empty until FileName asks for a name.
    if (file.empty() && !herdID.empty() && !documents.empty())
        file = (std::filesystem::path(documents) / (herdID + ".dii")).string();
    m_file->setText(QString::fromStdString(file));
    m_help->SetHelpTopic(m_nKind == CDIIExportFile::kPrintedReport ? "ExportToPrintedReport"
                                                                   : "ExportToSPEARDlg");
    AddKinds({{"Cows Added to Herd", CDIIExportFile::kNewCows},
              {"Animals that Left the Herd", CDIIExportFile::kLeftHerd},
              {"Calvings", CDIIExportFile::kCalvings},
              {"Dry-offs", CDIIExportFile::kDryOffs},
              {"Abortions", CDIIExportFile::kAbortions},
              {"Breedings", CDIIExportFile::kBreedings},
              {"Pregnancy Results", CDIIExportFile::kPregnancies}});
    if (m_nKind == CDIIExportFile::kPrintedReport) {
        m_file->hide();
        m_browse->hide();
        m_prompt->setText(QString::fromStdString(Translate(
            "This will show a report that you can print and give to your field technician on test day.")));
    }
    return true;
}

void CExportToDIIDlg::OnExport() {
    // The run lets events through, so a second call could arrive inside the first.
    if (m_bRunning)
        return;
    const ExportRange range = TakePickedRange();

    const bool report = m_nKind == CDIIExportFile::kPrintedReport;
    CVTWebPage page;
    std::string path;
    if (report) {
        // Only the last run's page is shown.
        m_report = platform::TemporaryFile();
        std::string error;
        // A failure here returns before SetRunning, so there is no run state to undo.
        if (!page.OpenTemporary("ExportTo", &error)) {
            ShowMessageText(FormatTranslated("Unable to create temporary HTML file %s",
                                             (platform::TemporaryFolder() + ": " + error).c_str()));
            return;
        }
        path = page.GetFilePath();
    } else {
        path = FileName(".dii");
        if (path.empty())
            return;
        // Stored before the run, so the name is offered again even if the run fails or is stopped.
        platform::Profile::WriteString("Export", "LastDIIFile", path);
    }

    // From here on, control has to reach SetRunning(false) at the end, or Export and Close would
    // stay disabled and reject would only beep.
    SetRunning(true);
    CDIIExportFile writer(m_pDoc, m_nKind, m_strName, m_dtFrom, m_dtTo);
    writer.m_generateNumbers = m_numbers->isChecked();
    writer.m_keepGoing = [this] { return PumpMessages(); };
    writer.m_status = [this](const std::string& text) {
        m_status->setText(QString::fromStdString(text));
        // Draws the text at once; an ordinary update would wait until the run next lets events
        // through.
        m_status->repaint();
    };
    std::string error;
    // Starts as Failed, so only a writer that returns can report anything better.
    CDIIExportFile::Result result = CDIIExportFile::Result::Failed;
    if (report) {
        try {
            result = writer.WriteReport(page, CheckedKinds());
            // The page is closed before its file is handed over. If an exception comes first,
            // m_report stays as it was reset above and no report is offered.
            page.Close();
            m_report = page.TakeTemporaryFile();
        } catch (const platform::FileException& e) {
            result = CDIIExportFile::Result::Failed;
            // At most the first 1024 bytes of the exception's text go into the message.
            error = FormatTranslated("Unable to write to file %s: %s", path.c_str(),
                                     e.GetErrorMessage().substr(0, 1024).c_str());
        }
    } else {
        result = writer.Write(path, CheckedKinds(), error);
    }
    switch (result) {
    case CDIIExportFile::Result::Done: {
        const IProgramServices* program = GetProgramServices();
        // Without program services the summary is in English.
        const bool english = !program || program->GetLanguage() == kEnglish;
        // The text box needs only the line feeds, so carriage returns are taken out.
        m_log->setPlainText(QString::fromStdString(writer.Summary(path, english)).remove('\r'));
        m_status->clear();
        if (report)
            m_close->setText(QString::fromStdString(Translate("Show Rpt")));
        // Remembered only after a complete run; a stopped or failed one leaves the next proposal
        // unchanged, so its days are offered again.
        RememberExportRange(range);
        break;
    }
    case CDIIExportFile::Result::Stopped:
        m_status->setText(QString::fromStdString(Translate("Export operation cancelled.")));
        break;
    case CDIIExportFile::Result::Failed:
        m_status->clear();
        if (!error.empty())
            ShowMessageText(error, platform::MsgButtons::Ok, platform::MsgIcon::Error);
        break;
    }
    SetRunning(false);
}
