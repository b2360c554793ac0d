/*
 * Shows and deletes the account's on-line backups, asks for the key of a backup before deleting
 * it, and stores the address of the service. Each dialog builds its widgets in the constructor,
 * loads the current values in OnInitDialog and hands them back in accept, where a failed check
 * returns early and leaves the dialog open. The management dialog keeps one client for its whole
 * life; OnDelete runs the key dialog first, then calls that client and lists the backups again.
 */
#include "backup/ui/KeplorDialogs.h"

#include "backup/TWSBackup.h"
#include "backup/ui/BackupUi.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/WaitCursor.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* MaskedField(QWidget* parent, const char* id) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(id);
    field->setEchoMode(QLineEdit::Password);
    return field;
}

} // namespace

// --- On-line backups ---

CManageKeplorBackupsDlg::CManageKeplorBackupsDlg(CVantoraDoc& document, QWidget* parent)
    : CBaseDialog(315, parent), m_nMaxBackups(platform::Profile::GetInt("Backup", "MaxBackups", 1)),
      m_client(std::make_unique<CTWSBackup>(CTWSBackup::kClientID, GetBackupServiceURL())),
      m_document(document) {
    setWindowTitle("On-line Backups");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_key = MaskedField(this, "1939");
    form->addRow(new QLabel("Encrypt my data using this security key:", this));
    form->addRow(m_key, new QLabel("(optional)", this));
    auto* keep = new QHBoxLayout;
    m_max = new QSpinBox(this);
    m_max->setObjectName("1948");
    m_max->setRange(1, 5);
    // A stored value outside the range is pulled to its nearest end, so 0 shows as 1 and 9 shows
    // as 5; accept then stores the value shown.
    m_max->setValue(std::clamp(m_nMaxBackups, 1, 5));
    keep->addWidget(new QLabel("Maintain at most", this));
    keep->addWidget(m_max);
    keep->addWidget(new QLabel("backup(s) of each herd database.", this));
    keep->addStretch();
    layout->addLayout(form);
    layout->addLayout(keep);
    layout->addWidget(new QLabel("The following backups were found:", this));
    m_list = new QTreeWidget(this);
    m_list->setObjectName("1924");
    layout->addWidget(m_list, 1);
    auto* row = new QHBoxLayout;
    m_space = new QLabel(this);
    m_space->setObjectName("1283");
    ExcludeFromTranslation(1283);
    m_delete = new QPushButton("Delete", this);
    m_delete->setObjectName("1173");
    row->addWidget(m_space, 1);
    row->addWidget(m_delete);
    layout->addLayout(row);
    CHelpButton* help = nullptr;
    layout->addLayout(MakeButtonRow(help, "1902"));
    help->SetHelpTopic("ManageKeplorBackupsDlg");
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_delete->setEnabled(!m_list->selectedItems().isEmpty()); });
}

CManageKeplorBackupsDlg::~CManageKeplorBackupsDlg() = default;

bool CManageKeplorBackupsDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    CWaitCursor wait;
    m_key->setText(QString::fromStdString(m_document.GetBackupSecurityKey()));
    m_strAccount = platform::Profile::GetString("Backup", "AccountName", "");
    const int result = m_client->GetAccountStatus(m_strAccount, m_nSpaceAllowed, m_nSpaceUsed);
    // These four results end the dialog after the message. Any other result goes on to the
    // listing, which reports its own failure. The close is queued with a zero timer, so it runs
    // from the event loop after this method has returned.
    if (result == 1 || result == 6 || result == 10 || result == 12) {
        ShowMessageText(ServiceErrorText(result, m_strAccount, *m_client));
        QTimer::singleShot(0, this, &QDialog::reject);
        return true;
    }
    SetUpBackupColumns(m_list);
    FillBackupList();
    if (m_key->text().isEmpty())
        m_key->setFocus();
    return true;
}

// Asks the service for the whole list again instead of removing single rows, so the rows and the
// client's list stay in step after a deletion. On a failure the message is shown and the tree
// stays empty.
void CManageKeplorBackupsDlg::FillBackupList() {
    m_list->clear();
    const int result = m_client->ListBackups(m_strAccount, kBackupProduct);
    if (result != 0)
        ShowMessageText(FormatTranslated("There was a problem getting the backup list: %s",
                                         m_client->GetErrorText().c_str()));
    else
        FillBackupRows(m_list, *m_client);
    // The sizes are divided by 1000, not 1024, and the cast drops the fraction: with 5000000
    // allowed and 1234567 used, 3765433 remain and the label shows 5000KB and 3765KB.
    const long long allowed = static_cast<long long>(static_cast<double>(m_nSpaceAllowed) / 1000);
    const long long available =
        static_cast<long long>(static_cast<double>(m_nSpaceAllowed - m_nSpaceUsed) / 1000);
    m_space->setText(QString::fromStdString(FormatTranslated(
        "Total space allowed: %lldKB    Total space available: %lldKB", allowed, available)));
    m_delete->setEnabled(false);
}

void CManageKeplorBackupsDlg::OnDelete() {
    const auto selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    // Column 0 of a row carries the index of the backup in the client's list, and the lookup goes
    // by that index rather than by the row's position. The entry is copied, so its name and time
    // stay valid whatever later calls do to the client's list.
    const CTWSBackup::CBackupInfo info =
        m_client->GetBackup(selected.first()->data(0, Qt::UserRole).toULongLong());
    CGetSecurityKeyDlg ask(this);
    ask.m_strPrompt =
        Translate("Enter the security key that was used when this backup was made.  Leave blank if no "
                  "security key was used.");
    // The herd's own key is offered only for a backup whose name is the path of the open herd,
    // compared without regard to case. For other herds the field starts empty.
    if (platform::EqualsNoCase(info.m_strName, m_document.GetPathName()))
        ask.m_strKey = m_document.GetBackupSecurityKey();
    if (ask.DoModal() != QDialog::Accepted)
        return;
    int result = 0;
    {
        CWaitCursor wait;
        result = m_client->DeleteBackup(m_strAccount, kBackupProduct, info.m_strName, info.m_dtBackup,
                                        ask.m_strKey);
    }
    if (result == 0)
        FillBackupList();
    else
        ShowMessageText(ServiceErrorText(result, m_strAccount, *m_client, {1, 6, 10, 11}));
}

void CManageKeplorBackupsDlg::accept() {
    const std::string key = m_key->text().toStdString();
    // A changed key is refused while the client's list still holds a backup of this herd, because
    // the document hands out a single key and it would no longer fit those copies. Backups of
    // other herds do not count, and an unchanged key skips the search.
    if (key != m_document.GetBackupSecurityKey()) {
        for (size_t i = 0; i < m_client->GetBackupCount(); ++i) {
            const std::string& name = m_client->GetBackup(i).m_strName;
            if (platform::EqualsNoCase(name, m_document.GetPathName())) {
                ShowMessageText(
                    FormatTranslated("In order to change your security key, you must first delete all of the "
                                     "backups of this herd "
                                     "database.  Select each backup with the name '%s' and click 'Delete'.",
                                     BackupDisplayName(name).c_str()));
                return;
            }
        }
    }
    // CharCount is used instead of key.size() because the text is UTF-8, where one accented letter
    // takes two bytes. Exactly 50 characters pass.
    if (platform::CharCount(key) > kMaxSecurityKeyLength) {
        TranslatedMessageBox("The security key cannot be more than 50 characters.");
        m_key->setFocus();
        return;
    }
    // The key goes first: if the document refuses it, the number of backups is not stored either
    // and the dialog stays open.
    if (!m_document.SetBackupSecurityKey(key)) {
        TranslatedMessageBox("Unable to change security key.");
        return;
    }
    platform::Profile::WriteInt("Backup", "MaxBackups", m_max->value());
    CBaseDialog::accept();
}

// --- Security key ---

CGetSecurityKeyDlg::CGetSecurityKeyDlg(QWidget* parent) : CBaseDialog(318, parent) {
    setWindowTitle("Security Key");
    auto* layout = new QVBoxLayout(this);
    m_prompt = new QLabel(this);
    m_prompt->setObjectName("1524");
    m_prompt->setWordWrap(true);
    ExcludeFromTranslation(1524);
    m_key = MaskedField(this, "1954");
    layout->addWidget(m_prompt);
    layout->addWidget(m_key);
    CHelpButton* help = nullptr;
    layout->addLayout(MakeButtonRow(help, "HelpButton"));
    help->SetHelpTopic("GetSecurityKeyDlg");
    help->hide();
}

// The caller sets m_strPrompt and m_strKey before the dialog runs; they reach the widgets here, so
// later changes to the two strings do not show.
bool CGetSecurityKeyDlg::OnInitDialog() {
    m_prompt->setText(QString::fromStdString(m_strPrompt));
    m_key->setText(QString::fromStdString(m_strKey));
    return CBaseDialog::OnInitDialog();
}

// m_strKey is both input and result. It is replaced only once the length has passed, so after a
// cancel it still holds what the caller put in. An empty key is accepted and means that no key was
// used.
void CGetSecurityKeyDlg::accept() {
    const std::string key = m_key->text().toStdString();
    if (platform::CharCount(key) > kMaxSecurityKeyLength) {
        TranslatedMessageBox("The security key cannot be more than 50 characters.");
        m_key->setFocus();
        return;
    }
    m_strKey = key;
    CBaseDialog::accept();
}

// --- Service address ---

CChangeKeplorURLDlg::CChangeKeplorURLDlg(QWidget* parent) : CBaseDialog(314, parent) {
    setWindowTitle("Change Backup URL");
    auto* layout = new QVBoxLayout(this);
    auto* warning = new CVTStatic(
        "Do not change this URL unless so instructed by Tarnwell Software technical personnel!", this);
    warning->setObjectName("1283");
    warning->setWordWrap(true);
    warning->SetTextColor(QColor(192, 0, 0));
    layout->addWidget(warning);
    layout->addWidget(new QLabel("URL of Backup Site:", this));
    m_url = new QLineEdit(this);
    m_url->setObjectName("1944");
    layout->addWidget(m_url);
    CHelpButton* help = nullptr;
    layout->addLayout(MakeButtonRow(help, "HelpButton"));
    help->hide();
}

bool CChangeKeplorURLDlg::OnInitDialog() {
    m_url->setText(QString::fromStdString(GetBackupServiceURL()));
    return CBaseDialog::OnInitDialog();
}

// A refusal returns before the base accept, which keeps the dialog open with the field focused and
// the stored address unchanged.
void CChangeKeplorURLDlg::accept() {
    const std::string url = platform::Trim(m_url->text().toStdString());
    if (url.empty()) {
        TranslatedMessageBox("Please enter a web address.");
        m_url->setFocus();
        return;
    }
    // The account name and the security key travel only over an encrypted connection.
    if (!platform::EqualsNoCase(url.substr(0, std::min<size_t>(url.size(), 8)), "https://")) {
        TranslatedMessageBox("The address of the backup service must begin with https://.");
        m_url->setFocus();
        return;
    }
    platform::Profile::WriteString("Backup", "KeplorURL", m_url->text().toStdString());
    CBaseDialog::accept();
}
