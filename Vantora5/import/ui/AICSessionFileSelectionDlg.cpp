/*
 * Lets the user choose session files by folder and start moment, and hands back the paths of those
 * left ticked. The folder, date and time controls hold the search criteria: opening the dialog
 * fills them from the profile, and a refresh reads them back to rebuild the list. The visible list
 * and m_listed are filled together and matched by index, so they must be cleared and refilled as a
 * pair. Accepting turns the ticks into m_files and saves the folder and a session start for the
 * next opening.
 */
#include "import/ui/AICSessionFileSelectionDlg.h"

#include "database/Messages.h"
#include "platform/core/Profile.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/WaitCursor.h"
#include "windowkit/ui/WindowHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace {
const char* const kSection = "Import";
} // namespace

// Only the buttons are connected here, so a folder, date or time changed by hand takes effect at
// the next refresh.
CAICSessionFileSelectionDlg::CAICSessionFileSelectionDlg(QWidget* parent) : CBaseDialog(IDD, parent) {
    setWindowTitle("Herd Tracker ID Session File Selection");
    auto* grid = new QGridLayout(this);
    auto* heading = new QLabel("Select the session files you want to import from Herd Tracker ID.", this);
    heading->setObjectName("1524");
    grid->addWidget(heading, 0, 0, 1, 4);
    auto* folderLabel = new QLabel("Location of Session Files:", this);
    folderLabel->setObjectName("2020");
    grid->addWidget(folderLabel, 1, 0, 1, 4);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName("2013");
    m_folder->setMinimumWidth(320);
    m_browse = new QPushButton("Browse...", this);
    m_browse->setObjectName("2014");
    grid->addWidget(m_folder, 2, 0, 1, 3);
    grid->addWidget(m_browse, 2, 3);
    auto* startLabel = new QLabel("Show Sessions On or After:", this);
    startLabel->setObjectName("2018");
    m_date = new CVTDateCtrl(this);
    m_date->setObjectName("2015");
    m_time = new QTimeEdit(this);
    m_time->setObjectName("2016");
    m_time->setDisplayFormat("HH:mm:ss");
    grid->addWidget(startLabel, 3, 0);
    grid->addWidget(m_date, 3, 1);
    grid->addWidget(m_time, 3, 2);
    auto* listLabel = new QLabel("Import These Session Files:", this);
    listLabel->setObjectName("2019");
    grid->addWidget(listLabel, 4, 0, 1, 4);
    m_list = new CMyCheckListBox(this);
    m_list->setObjectName("1924");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(m_list, 5, 0, 4, 3);
    m_refresh = new QPushButton("Refresh", this);
    m_refresh->setObjectName("1962");
    auto* all = new QPushButton("All", this);
    all->setObjectName("1985");
    auto* none = new QPushButton("None", this);
    none->setObjectName("1986");
    grid->addWidget(m_refresh, 5, 3);
    grid->addWidget(all, 6, 3);
    grid->addWidget(none, 7, 3);
    // The list spans rows 5 to 8 and the buttons beside it use rows 5 to 7, so stretching row 8
    // gives extra height to the list without spreading the buttons apart.
    grid->setRowStretch(8, 1);
    grid->addLayout(MakeButtonRow(m_help, "1368"), 9, 0, 1, 4);
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_refresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
    connect(all, &QPushButton::clicked, this, [this] { OnSelectAll(); });
    connect(none, &QPushButton::clicked, this, [this] { OnSelectNone(); });
}

bool CAICSessionFileSelectionDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("AICSessionFileSelectionDlg");
    m_folder->setText(
        QString::fromStdString(platform::Profile::GetString(kSection, "AICSessionFileLocation", "")));
    const platform::DateTime start =
        AICSessionListStart(platform::Profile::GetString(kSection, "AICLastImport", ""));
    // The controls must be set before OnRefresh, which takes its start moment from them and not
    // from the profile.
    m_date->SetDate(start);
    m_time->setTime(QTime(start.GetHour(), start.GetMinute(), start.GetSecond()));
    OnRefresh();
    return true;
}

// Empties the widget and its backing vector together; clearing just one would pair ticks with the
// wrong files.
void CAICSessionFileSelectionDlg::ClearFileList() {
    m_list->clear();
    m_listed.clear();
}

void CAICSessionFileSelectionDlg::OnRefresh() {
    CWaitCursor wait;
    ClearFileList();
    const platform::DateTime day = m_date->GetDate();
    const QTime time = m_time->time();
    // Joins the two controls into one moment to the second: 3 May with 14:05:30 lists from
    // 14:05:30 that day, not from midnight.
    const platform::DateTime start(day.GetYear(), day.GetMonth(), day.GetDay(), time.hour(), time.minute(),
                                   time.second());
    m_listed = ListAICSessionFiles(m_folder->text().toStdString(), start);
    for (const AICSessionFile& file : m_listed)
        m_list->SetCheck(m_list->AddString(file.text), 1);
}

void CAICSessionFileSelectionDlg::OnSelectAll() {
    for (int i = 0; i < m_list->count(); ++i)
        m_list->SetCheck(i, 1);
}

void CAICSessionFileSelectionDlg::OnSelectNone() {
    for (int i = 0; i < m_list->count(); ++i)
        m_list->SetCheck(i, 0);
}

void CAICSessionFileSelectionDlg::OnBrowse() {
    std::string folder = m_folder->text().toStdString();
    // Cancelling returns before anything changes, so the folder text and the current ticks stay.
    if (!BrowseForFolder(folder, Translate("Select the location of the AIC session files.")))
        return;
    m_folder->setText(QString::fromStdString(folder));
    OnRefresh();
}

void CAICSessionFileSelectionDlg::accept() {
    m_files.clear();
    platform::DateTime last;
    // Both sizes bound the loop, so m_listed is never indexed past its end even if the widget
    // holds more items.
    for (int i = 0; i < m_list->count() && i < static_cast<int>(m_listed.size()); ++i)
        if (m_list->GetCheck(i)) {
            m_files.push_back(m_listed[i].path);
            // Overwritten at each ticked file, so it ends as the start of the last ticked one in
            // list order: with items 0 and 2 of four ticked, item 2's start is saved.
            last = m_listed[i].start;
        }
    // Returning before the profile writes keeps the saved folder and session unchanged and leaves
    // the dialog open.
    if (m_files.empty()) {
        TranslatedMessageBox("Please select at least one file to import.");
        return;
    }
    platform::Profile::WriteString(kSection, "AICSessionFileLocation", m_folder->text().toStdString());
    platform::Profile::WriteString(kSection, "AICLastImport", FormatAICLastImport(last));
    ClearFileList();
    CBaseDialog::accept();
}

// Leaves m_files and the profile as they were.
void CAICSessionFileSelectionDlg::reject() {
    ClearFileList();
    CBaseDialog::reject();
}
