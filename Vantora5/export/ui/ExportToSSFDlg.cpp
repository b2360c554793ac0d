#include "export/ui/ExportToSSFDlg.h"

#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "export/StandardSendFile.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "shell/VantoraDoc.h"
#include "shell/ui/HelpButton.h"
#include "shell/ui/HerdWindowDocument.h"
#include "shell/ui/VantoraApp.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <filesystem>

using platform::DateTime;

CExportToSSFDlg::CExportToSSFDlg(CVantoraDoc* document, QWidget* parent)
    : CExportRunDialog(350, parent), m_pDoc(document) {
    const DateTime now = DateTime::Now();
    const DateTime today = DateTime::Today();
    const int lastTo = platform::Profile::GetInt("Export", "LastToDate", static_cast<int>(today.Days()) - 31);
    m_dtFrom = DateTime(lastTo + 1.0);
    // A start in the future (the last run ended today) becomes today, so that nothing recorded
    // today after that run is left out.
    if (today < m_dtFrom)
        m_dtFrom = today;
    m_dtTo = now;

    setWindowTitle("Export to Standard Send File");
    auto* grid = new QGridLayout(this);
    auto* prompt =
        new QLabel("Enter the name of the file that will contain the data you want to export or click on "
                   "Browse to select this file.",
                   this);
    prompt->setObjectName("1614");
    prompt->setWordWrap(true);
    m_file = new QLineEdit(this);
    m_file->setObjectName("1714");
    auto* browse = new QPushButton("Browse...", this);
    browse->setObjectName("1272");
    auto* range = new QLabel("Select the date range for the report:", this);
    range->setObjectName("1615");
    m_from = new QDateEdit(this);
    m_from->setObjectName("1715");
    m_from->setCalendarPopup(true);
    auto* toLabel = new QLabel("to", this);
    m_to = new QDateEdit(this);
    m_to->setObjectName("1717");
    m_to->setCalendarPopup(true);
    auto* kindsLabel = new QLabel("Check the kinds of information you want to export:", this);
    kindsLabel->setObjectName("1618");
    m_numbers = new QCheckBox("Generate computer numbers for new animals.", this);
    m_numbers->setObjectName("2052");
    m_kinds = new QListWidget(this);
    m_kinds->setObjectName("1716");
    MakeRunControls("Click on the Export button to begin.");
    grid->addWidget(prompt, 0, 0, 1, 4);
    grid->addWidget(m_file, 1, 0, 1, 3);
    grid->addWidget(browse, 1, 3);
    grid->addWidget(range, 2, 0, 1, 4);
    grid->addWidget(m_from, 3, 0);
    grid->addWidget(toLabel, 3, 1);
    grid->addWidget(m_to, 3, 2);
    grid->addWidget(kindsLabel, 4, 0, 1, 4);
    grid->addWidget(m_numbers, 5, 0, 1, 4);
    grid->addWidget(m_kinds, 6, 0, 1, 4);
    grid->addWidget(m_status, 7, 0, 1, 4);
    grid->addWidget(m_messagesLabel, 8, 0, 1, 4);
    grid->addWidget(m_log, 9, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_close);
    buttons->addWidget(m_help);
    grid->addLayout(buttons, 10, 0, 1, 4);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

bool CExportToSSFDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    std::string file = platform::Profile::GetString("Export", "LastSSFFile", "");
    const std::string documents =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    if (file.empty() && !documents.empty()) {
        std::string herdID = m_pDoc->GetHerdID();
        while (platform::CharCount(herdID) < 8)
            herdID.insert(0, "0");
        file = (std::filesystem::path(documents) / (herdID + ".ssf")).string();
    }
    m_file->setText(QString::fromStdString(file));
    m_help->SetHelpTopic("ExportToSSFDlg");
    m_stop->setEnabled(false);
    m_from->setDate(QDate(m_dtFrom.GetYear(), m_dtFrom.GetMonth(), m_dtFrom.GetDay()));
    m_to->setDate(QDate(m_dtTo.GetYear(), m_dtTo.GetMonth(), m_dtTo.GetDay()));
    const char* kinds[] = {"Calvings",  "Dry-offs",  "Cows Sold",          "Cows Died",      "New Cows",
                           "Abortions", "Breedings", "Confirmed Pregnant", "Confirmed Open", "Heat"};
    for (int i = 0; i < 10; ++i) {
        QString text = QString::fromStdString(Translate(kinds[i]));
        if (i == 0 && !text.isEmpty())
            text[0] = text[0].toUpper();
        auto* item = new QListWidgetItem(text, m_kinds);
        item->setData(Qt::UserRole, i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    return true;
}

void CExportToSSFDlg::OnBrowse() {
    if (m_bRunning)
        return;
    FileRequest request;
    request.defaultSuffix = "ssf";
    request.descriptions = {"Standard Send Files", "All Files"};
    request.patterns = {"*.ssf", "*"};
    BrowseForExportFile(m_file, m_choose, request);
}

void CExportToSSFDlg::OnExport() {
    if (m_bRunning)
        return;
    const QDate from = m_from->date();
    const QDate to = m_to->date();
    m_dtFrom = DateTime(from.year(), from.month(), from.day());
    // Events carry no time of day: the whole end day belongs to the range.
    m_dtTo = DateTime(to.year(), to.month(), to.day(), 23, 59, 59);
    m_log->clear();
    std::string path = m_file->text().toStdString();
    if (path.empty()) {
        TranslatedMessageBox("Please enter a name for the export file.");
        m_file->setFocus();
        return;
    }
    if (path.find('.') == std::string::npos) {
        path += ".ssf";
        m_file->setText(QString::fromStdString(path));
    }
    platform::Profile::WriteString("Export", "LastSSFFile", path);

    SetRunning(true);
    CStandardSendFile writer(m_pDoc, m_dtFrom, m_dtTo);
    writer.m_keepGoing = [this] { return PumpMessages(); };
    writer.m_status = [this](const std::string& text) { m_status->setText(QString::fromStdString(text)); };
    std::string error;
    const CStandardSendFile::Result result = writer.Write(path, error);
    switch (result) {
    case CStandardSendFile::Result::Done: {
        CVantoraApp* app = CVantoraApp::Instance();
        const bool english = !app || app->GetLanguage() == kEnglish;
        m_log->setPlainText(QString::fromStdString(writer.Summary(path, english)).remove('\r'));
        m_status->clear();
        // The next export starts where this one ended; a stopped or failed run is not remembered, so
        // its records are offered again.
        platform::Profile::WriteInt("Export", "LastFromDate", static_cast<int>(m_dtFrom.Days()));
        platform::Profile::WriteInt("Export", "LastToDate", static_cast<int>(m_dtTo.Days()));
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
    SetRunning(false);
}
