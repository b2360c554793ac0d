/*
 * Runs a backup of the open herd file, either as a copy into a folder or as an upload to the
 * service. The first page's choice picks the next page, and the work itself happens in that page's
 * validatePage, so pressing Next starts it and the return value decides whether the wizard moves
 * on. Both ways compact and close the database, transfer the file, open the database again and
 * leave the outcome in the final page. During an upload, progress calls pump window events; a
 * confirmed Cancel sets a flag in the wizard that the next progress call returns to the client.
 */
#include "backup/ui/BackupWizard.h"

#include "backup/HerdBackupFile.h"
#include "backup/TWSBackup.h"
#include "backup/ui/KeplorDialogs.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "windowkit/ui/WaitCursor.h"
#include "windowkit/ui/WindowHelpers.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

constexpr const char* kCaption = "Backup Wizard";

CBackupWizard& Wizard(const CBackupWizardPage* page) {
    // The cast is unchecked: it holds only for pages that were added to a CBackupWizard, and only
    // after setPage has put them there.
    return *static_cast<CBackupWizard*>(page->Frame());
}

class IntroPage : public CBackupWizardPage {
public:
    IntroPage() : CBackupWizardPage(kCaption, "309") {
        auto* layout = new QVBoxLayout(this);
        m_folder = new QRadioButton(Tr("Backup to a hard disk, CD-R, or USB drive."), this);
        m_folder->setObjectName("1934");
        m_online = new QRadioButton(Tr("Backup on-line to the Vantora backup service."), this);
        m_online->setObjectName("1935");
        // Diskette sets are only read back, never written.
        auto* diskettes = new QRadioButton(this);
        diskettes->setObjectName("1933");
        diskettes->hide();
        layout->addWidget(m_folder);
        layout->addWidget(m_online);
        layout->addStretch();
    }
    void initializePage() override {
        const int type = platform::Profile::GetInt("Settings", "LastBackupType", 2);
        (type == 3 ? m_online : m_folder)->setChecked(true);
    }
    bool validatePage() override {
        if (!m_folder->isChecked() && !m_online->isChecked()) {
            TranslatedMessageBox("Please select where you want to backup your data.");
            return false;
        }
        // Stored as soon as the choice is made, so it is offered next time even if this backup
        // fails or is cancelled.
        platform::Profile::WriteInt("Settings", "LastBackupType", m_online->isChecked() ? 3 : 2);
        return true;
    }
    int nextId() const override {
        // The two kinds of backup are separate branches; each goes straight on to the final page.
        return m_online->isChecked() ? CBackupWizard::pageOnline : CBackupWizard::pageFolder;
    }

private:
    QRadioButton* m_folder;
    QRadioButton* m_online;
};

// Where the desktop mounts removable drives (USB sticks, memory cards): the first such drive
// mounted is offered when no folder was used before.
std::string FirstRemovableDrive() {
    std::vector<std::string> roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const std::string root = volume.rootPath().toStdString();
        // A drive must be ready and writable to be offered. Searching with rfind from position 0
        // tests the start of the path, so "/media/usb1" passes and "/home/media/usb1" does not.
        if (volume.isValid() && volume.isReady() && !volume.isReadOnly() &&
            (root.rfind("/media/", 0) == 0 || root.rfind("/run/media/", 0) == 0))
            roots.push_back(root);
    }
    // Sorting makes the choice independent of the order in which the drives are reported:
    // "/media/a" is offered before "/media/b".
    std::sort(roots.begin(), roots.end());
    return roots.empty() ? std::string() : roots.front();
}

class FolderPage : public CBackupWizardPage {
public:
    FolderPage() : CBackupWizardPage(kCaption, "311") {
        auto* form = new QFormLayout(this);
        m_folder = new QLineEdit(this);
        m_folder->setObjectName("1936");
        auto* browse = new QPushButton(Tr("Browse..."), this);
        browse->setObjectName("1937");
        auto* row = new QHBoxLayout;
        row->addWidget(m_folder, 1);
        row->addWidget(browse);
        form->addRow(Tr("Backup folder:"), row);
        m_name = new QLineEdit(this);
        m_name->setObjectName("1938");
        form->addRow(Tr("Backup file name:"), m_name);
        connect(browse, &QPushButton::clicked, this, [this] {
            // The edit field's folder is handed to the picker, and the field changes only if the
            // picker reports a choice.
            std::string folder = m_folder->text().toStdString();
            if (BrowseForFolder(folder,
                                Translate("Select the folder where the backup file is to be stored.")))
                m_folder->setText(QString::fromStdString(folder));
        });
    }
    void initializePage() override {
        std::string folder = platform::Profile::GetString("Backup", "LastBackupFolder", "");
        if (folder.empty())
            folder = FirstRemovableDrive();
        m_folder->setText(QString::fromStdString(folder));
        std::string name = platform::FileNamePart(Wizard(this).m_strHerdFilePath);
        // Only the last extension goes: "North.hbkx" is offered as "North", and validatePage puts
        // the backup's extension on.
        if (const size_t dot = name.rfind('.'); dot != std::string::npos)
            name.erase(dot);
        m_name->setText(QString::fromStdString(name));
    }
    // Makes the whole backup before the wizard leaves the page. Each failure returns false, so the
    // user stays here and can correct the name or pick another folder.
    bool validatePage() override {
        const std::string folder = m_folder->text().toStdString();
        std::string name = m_name->text().toStdString();
        if (platform::Trim(folder).empty()) {
            TranslatedMessageBox("Please enter a folder name or click Browse to search.");
            m_folder->setFocus();
            return false;
        }
        if (platform::Trim(name).empty()) {
            TranslatedMessageBox("Please enter a simple name for the backup file.");
            m_name->setFocus();
            return false;
        }
        // A name with a dot anywhere is taken as typed: "North" becomes "North.hbkx", while
        // "North.old" stays as it is.
        if (name.find('.') == std::string::npos)
            name += ".hbkx";
        const std::string path = (std::filesystem::path(folder) / name).string();
        std::error_code ec;
        // With the error code argument a failing check does not throw; it counts as "not there"
        // and the copy goes ahead without the question.
        if (std::filesystem::exists(path, ec) &&
            ShowMessageText(
                FormatTranslated("The file %s already exists. Do you want to overwrite it?", path.c_str()),
                platform::MsgButtons::YesNo, platform::MsgIcon::Question) == platform::IDNO)
            return false;

        CBackupWizard& wizard = Wizard(this);
        CVantoraDoc& document = wizard.GetDocument();
        std::string error;
        // Set inside the block below and judged after it, so that the wait cursor is gone before a
        // message box opens.
        bool copied = false;
        {
            CWaitCursor wait;
            long long before = 0, after = 0;
            // The order matters: compacting needs the open database, and the copy works on the
            // file itself, so the database is closed in between. The two sizes are not used here.
            document.CompactDatabase(before, after);
            document.CloseDatabase();
            copied = CopyHerdFileToBackup(wizard.m_strHerdFilePath, path, error);
            // Runs before the result is examined, so a failed copy also goes through reopening the
            // herd file.
            document.OpenDatabase(wizard.m_strHerdFilePath);
        }
        if (!copied) {
            ShowMessageText(Translate("Unable to backup herd database.") + "\n" + error,
                            platform::MsgButtons::Ok, platform::MsgIcon::Error);
            return false;
        }
        wizard.GetFinishPage().SetResult(
            true, FormatTranslated("Your herd database has been successfully backed up to %s", path.c_str()));
        // Remembered only after a successful copy; a folder that failed is not offered next time.
        platform::Profile::WriteString("Backup", "LastBackupFolder", folder);
        return true;
    }
    int nextId() const override { return CBackupWizard::pageFinish; }

private:
    QLineEdit* m_folder;
    QLineEdit* m_name;
};

class OnlinePage;

// The client of one press of Next: its progress shows on the page and lets the user stop it.
class ProgressClient : public CTWSBackup {
public:
    // The service address is read when the client is built, so an address changed on the page
    // applies at the next press of Next. The client keeps a reference to the page and must not
    // outlive it.
    ProgressClient(OnlinePage& page) : CTWSBackup(kClientID, GetBackupServiceURL()), m_page(page) {}
    bool OnProgress(int percent, const std::string& text) override;

private:
    OnlinePage& m_page;
};

class OnlinePage : public CBackupWizardPage {
public:
    OnlinePage() : CBackupWizardPage(kCaption, "312") {
        auto* layout = new QVBoxLayout(this);
        m_explanation =
            new QLabel(Tr("Your herd database will be compressed, encrypted and sent to the Vantora "
                          "backup service.  Press 'Next' to begin."),
                       this);
        m_explanation->setObjectName("1524");
        m_explanation->setWordWrap(true);
        layout->addWidget(m_explanation);
        // The account at the service is entered here, where it is used; it is kept for next time.
        auto* form = new QFormLayout;
        m_account = new QLineEdit(this);
        m_account->setObjectName("AccountName");
        form->addRow(Tr("User name:"), m_account);
        layout->addLayout(form);
        auto* buttons = new QHBoxLayout;
        m_changeURL = new QPushButton(Tr("Change URL..."), this);
        m_changeURL->setObjectName("1943");
        m_manage = new QPushButton(Tr("Manage Backups..."), this);
        m_manage->setObjectName("1942");
        buttons->addWidget(m_changeURL);
        buttons->addWidget(m_manage);
        buttons->addStretch();
        layout->addLayout(buttons);
        m_progress = AddStatusAndProgress(this, layout, m_status);
        layout->addStretch();
        connect(m_changeURL, &QPushButton::clicked, this, [] { CChangeKeplorURLDlg().DoModal(); });
        connect(m_manage, &QPushButton::clicked, this, [this] {
            // The user name is stored before the dialog opens, since the dialog is given only the
            // document. Without a name it does not open.
            if (!KeepAccountName())
                return;
            CManageKeplorBackupsDlg(Wizard(this).GetDocument()).DoModal();
        });
    }
    void initializePage() override {
        m_status->clear();
        // Cleared together with the label; otherwise a second visit that starts with the same step
        // text would find it unchanged and leave the label blank.
        m_lastStatus.clear();
        // The button stays hidden unless the setting is present and 0.
        m_changeURL->setVisible(platform::Profile::GetInt("Backup", "HideURLButton", 1) == 0);
        m_account->setText(QString::fromStdString(platform::Profile::GetString("Backup", "AccountName", "")));
    }
    bool validatePage() override;
    int nextId() const override { return CBackupWizard::pageFinish; }

    // Called through ProgressClient for each step of the client. The value returned is the user's
    // decision: false once the wizard's cancel flag is set.
    bool OnProgress(int percent, const std::string& text) {
        // The untranslated text is compared, so repeated calls within one step move only the bar
        // and do not redraw the label.
        if (text != m_lastStatus) {
            m_status->setText(QString::fromStdString(Translate(text)));
            m_status->repaint();
            m_lastStatus = text;
        }
        m_progress->setValue(percent);
        // A click on Cancel is handled in here and ends in CBackupWizard::reject, so the flag must
        // be read after this call to take effect in the same step.
        PumpMessages();
        return !Wizard(this).m_bCancel;
    }

private:
    bool KeepAccountName() {
        // Surrounding blanks are dropped before the test, so a name of blanks only is refused.
        // validatePage later reads the stored, trimmed name back from the profile.
        const std::string account = platform::Trim(m_account->text().toStdString());
        if (account.empty()) {
            TranslatedMessageBox("Please enter a user name.");
            m_account->setFocus();
            return false;
        }
        platform::Profile::WriteString("Backup", "AccountName", account);
        return true;
    }

    QLabel* m_explanation;
    QLineEdit* m_account;
    QPushButton* m_changeURL;
    QPushButton* m_manage;
    QLabel* m_status;
    QProgressBar* m_progress;
    std::string m_lastStatus;
};

// Defined after OnlinePage because the call needs the complete class, which is only declared where
// ProgressClient stands.
bool ProgressClient::OnProgress(int percent, const std::string& text) {
    return m_page.OnProgress(percent, text);
}

// Returns false only while nothing has been sent, for a missing user name or an unreadable key.
// Once the service has been contacted it returns true even on failure, because the final page then
// tells the outcome.
bool OnlinePage::validatePage() {
    if (!KeepAccountName())
        return false;
    CBackupWizard& wizard = Wizard(this);
    CVantoraDoc& document = wizard.GetDocument();
    // A key that cannot be read here must not turn into a backup without one.
    std::string key;
    if (!document.ReadBackupSecurityKey(key)) {
        TranslatedMessageBox(
            "The security key of this herd database cannot be read on this computer.  Enter the "
            "key again under 'Manage Backups...' and then press 'Next'.",
            platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    CWaitCursor wait;
    // Events are pumped during the transfer, so an enabled button could open the dialog in the
    // middle of it.
    m_manage->setEnabled(false);
    m_explanation->setText(Tr("Please wait while your data is being backed up."));
    m_explanation->repaint();
    const std::string account = platform::Profile::GetString("Backup", "AccountName", "");
    ProgressClient client(*this);
    wizard.EnableMoves(false);
    // While this flag is set, reject asks about aborting and does not close the wizard, whose page
    // and client are still in use further up the call stack.
    wizard.m_bBusy = true;
    int64_t allowed = 0, used = 0;
    // Asked first so that an unknown user name or a failed connection ends the attempt before the
    // database is compacted and closed. The two storage figures are not examined; only the result
    // code counts.
    int result = client.GetAccountStatus(account, allowed, used);
    wizard.m_bBusy = false;
    if (result != 0) {
        wizard.ShowServiceError(account, result, client);
        return true;
    }
    wizard.m_bBusy = true;
    long long before = 0, after = 0;
    document.CompactDatabase(before, after);
    // The upload is given the path and works on the file, so the database is closed until the
    // client returns.
    document.CloseDatabase();
    // Without a setting the service is given a limit of 1 backup.
    const int maxBackups = platform::Profile::GetInt("Backup", "MaxBackups", 1);
    result = client.UploadBackup(account, kBackupProduct, wizard.m_strHerdFilePath, key, maxBackups);
    wizard.m_bBusy = false;
    // The database is opened again before the upload's result is looked at. If that fails, its
    // message replaces the upload's, even a success, because the program is then left without its
    // herd data.
    if (!document.OpenDatabase(wizard.m_strHerdFilePath)) {
        wizard.GetFinishPage().SetResult(
            false, Translate("Unable to re-open herd database after backup. Please re-start Vantora."));
        return true;
    }
    if (result != 0) {
        wizard.ShowServiceError(account, result, client);
        return true;
    }
    // The key is passed on with the text: an empty one hides the key's caption on the final page
    // and shows "Done!" in its place.
    wizard.GetFinishPage().SetResult(
        true,
        key.empty()
            ? Translate("Your herd database has been successfully backed up on-line.")
            : Translate("Your herd database has been successfully backed up on-line.  Your security key is "
                        "shown below -- if you need to restore this backup or delete it, you will need this "
                        "key!"),
        key);
    return true;
}

} // namespace

CBackupWizard::CBackupWizard(CVantoraDoc& document, QWidget* parent)
    : CBackupWizardBase(kCaption, "BackupWizard", parent), m_document(document),
      m_finish(new CBackupResultPage(kCaption, "313", true)) {
    setObjectName("BackupWizard");
    setPage(pageIntro, new IntroPage);
    setPage(pageFolder, new FolderPage);
    setPage(pageOnline, new OnlinePage);
    setPage(pageFinish, m_finish);
    setStartId(pageIntro);
    // Taken while the document is open. The pages close the database and use this path both for
    // the transfer and for opening it again.
    m_strHerdFilePath = document.GetHerdFilePath();
}

CBackupWizard::~CBackupWizard() = default;

bool CBackupWizard::Succeeded() const {
    // Both conditions are needed: the stored result counts only once the wizard has arrived at the
    // final page.
    return currentId() == pageFinish && m_finish->Succeeded();
}

void CBackupWizard::ShowServiceError(const std::string& account, int result, const CTWSBackup& client) {
    // These four codes get the shared texts. Others, such as 9 or 11, show the client's own error
    // text under the heading, without the "Unknown error code" wording.
    const bool named = result == 1 || result == 5 || result == 6 || result == 10;
    m_finish->SetResult(false,
                        Translate("The backup was NOT successful!") + "\n" +
                            (named ? ServiceErrorText(result, account, client) : client.GetErrorText()));
}

// Cancelling has two meanings. While busy it only records the wish and leaves the wizard open, and
// the transfer stops when its next progress call returns false; otherwise it closes the wizard as
// usual.
void CBackupWizard::reject() {
    if (m_bBusy) {
        if (TranslatedMessageBox("Are you sure you want to abort the backup operation?",
                                 platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDNO)
            m_bCancel = true;
        return;
    }
    CBackupWizardBase::reject();
}
