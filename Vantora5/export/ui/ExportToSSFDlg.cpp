/*
 * Offers a file name and the kinds of events, then writes a standard send file for the date range
 * picked in the base dialog. OnInitDialog prepares the fields, and OnExport takes the range and
 * path, marks the dialog as running and hands the work to a CStandardSendFile. The writer calls
 * back through two functions, one that processes events and says whether to go on, and one that
 * shows its status text. Its result decides what the log, the status line and the remembered range
 * become.
 */
#include "export/ui/ExportToSSFDlg.h"

#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "document/VantoraDoc.h"
#include "export/StandardSendFile.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/ProgramServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <filesystem>

CExportToSSFDlg::CExportToSSFDlg(CVantoraDoc* document, QWidget* parent)
    : CDatedExportDlg(350, document, parent) {
    setWindowTitle("Export to Standard Send File");
    SetBrowseFilter("ssf", "Standard Send Files", "*.ssf");
}

bool CExportToSSFDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    std::string file = platform::Profile::GetString("Export", "LastSSFFile", "");
    const std::string documents =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    // The default name is built when no earlier file is remembered and the system reports a
    // documents folder. With neither, the box starts empty.
    if (file.empty() && !documents.empty()) {
        std::string herdID = m_pDoc->GetHerdID();
        const size_t length = platform::CharCount(herdID);
        // Pads the herd ID with leading zeros to eight characters, so "12345" gives
        // "00012345.ssf". The test also protects the subtraction: the length is unsigned, and a
        // longer ID would wrap round to a huge count. Such an ID is used whole.
        if (length < 8)
            herdID = std::string(8 - length, '0') + herdID;
        file = (std::filesystem::path(documents) / (herdID + ".ssf")).string();
    }
    m_file->setText(QString::fromStdString(file));
    m_help->SetHelpTopic("ExportToSSFDlg");
    const char* kinds[] = {"Calvings",  "Dry-offs",  "Cows Sold",          "Cows Died",      "New Cows",
                           "Abortions", "Breedings", "Confirmed Pregnant", "Confirmed Open", "Heat"};
    for (int i = 0; i < 10; ++i) {
        QString text = QString::fromStdString(Translate(kinds[i]));
        // The first kind starts with a capital even when its translation is a lower-case word. The
        // empty check is needed before text[0] is touched.
        if (i == 0 && !text.isEmpty())
            text[0] = text[0].toUpper();
        auto* item = new QListWidgetItem(text, m_kinds);
        item->setData(Qt::UserRole, i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    return true;
}

void CExportToSSFDlg::OnExport() {
    if (m_bRunning)
        return;
    const ExportRange range = TakePickedRange();
    const std::string path = FileName(".ssf");
    if (path.empty())
        return;
    // Stored before the writing starts, so the same path is offered again even after a stopped or
    // failed run.
    platform::Profile::WriteString("Export", "LastSSFFile", path);

    SetRunning(true);
    CStandardSendFile writer(m_pDoc, m_dtFrom, m_dtTo);
    // Both functions capture this dialog, and the writer is local to the call, so they cannot
    // outlive it. m_keepGoing passes on the answer of PumpMessages, which is how a cancel reaches
    // the writer.
    writer.m_keepGoing = [this] { return PumpMessages(); };
    writer.m_status = [this](const std::string& text) { m_status->setText(QString::fromStdString(text)); };
    std::string error;
    const CStandardSendFile::Result result = writer.Write(path, error);
    switch (result) {
    case CStandardSendFile::Result::Done: {
        const IProgramServices* program = GetProgramServices();
        // The summary falls back to English when no program services are set.
        const bool english = !program || program->GetLanguage() == kEnglish;
        m_log->setPlainText(QString::fromStdString(writer.Summary(path, english)).remove('\r'));
        m_status->clear();
        // The range is remembered after a finished export alone; a stopped or failed one leaves
        // the earlier remembered range in place.
        RememberExportRange(range);
        break;
    }
    case CStandardSendFile::Result::Stopped:
        m_log->setPlainText(QString::fromStdString(Translate("Operation aborted by user.")));
        m_status->setText(QString::fromStdString(Translate("Export operation cancelled.")));
        break;
    case CStandardSendFile::Result::Failed:
        m_status->clear();
        ShowMessageText(error, platform::MsgButtons::Ok, platform::MsgIcon::Error);
        break;
    }
    // All three results reach this line, so the dialog leaves its running state whatever happened,
    // and another export can follow.
    SetRunning(false);
}
