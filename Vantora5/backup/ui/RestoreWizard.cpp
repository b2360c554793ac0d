/*
 * Leads the user from a choice of source through the pages of that source to a final page with the
 * outcome, writing the restored herd file on the way. The long work runs inside a page's
 * validatePage, which pumps events from a progress callback so that a cancel can be heard. The
 * page reports through SetResult and moves on after a failed restore too; only a success also
 * stores the path in m_strRestoredHerdFilePath. That path then decides what closing the wizard
 * means and whether RunRestoreWizard opens a herd.
 */
#include "backup/ui/RestoreWizard.h"

#include "backup/DisketteBackupSet.h"
#include "backup/HerdBackupFile.h"
#include "backup/TWSBackup.h"
#include "backup/ui/KeplorDialogs.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/HerdInUse.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "windowkit/ui/FileChooser.h"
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
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace {

constexpr const char* kCaption = "Restore Wizard";

CRestoreWizard& Wizard(const CBackupWizardPage* page) {
    return *static_cast<CRestoreWizard*>(page->Frame());
}

// A page that may refuse or delay closing the wizard while it works.
class CancelQuery {
public:
    virtual ~CancelQuery() = default;
    // True when the wizard may close now.
    virtual bool OnQueryCancel() = 0;
};

// A page whose restore stops between its steps: while it works, closing the wizard asks first and
// Yes stops the work at its next step; the page then says so on the final page.
class StoppableRestore : public CancelQuery {
public:
    // Yes does not close the wizard at once: validatePage is still running, so only the flag is
    // set. The progress callback sees it and returns false, the work ends, and the page moves on
    // to the final page.
    bool OnQueryCancel() override {
        if (!m_busy)
            return true;
        if (TranslatedMessageBox("Are you sure you want to cancel the restore operation?",
                                 platform::MsgButtons::YesNo, platform::MsgIcon::Question) == platform::IDYES)
            m_cancel = true;
        return false;
    }

protected:
    bool m_busy = false;
    bool m_cancel = false;
};

QLineEdit* PathRow(QWidget* page, QFormLayout* form, const char* label, const char* fieldId,
                   const char* browseId, const char* browseText, QPushButton** browse) {
    auto* field = new QLineEdit(page);
    field->setObjectName(fieldId);
    *browse = new QPushButton(Tr(browseText), page);
    (*browse)->setObjectName(browseId);
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(*browse);
    form->addRow(Tr(label), row);
    return field;
}

// The confirmation of a restore, with the warning when the target exists.
bool ConfirmOverwrite(std::string question, const std::string& target) {
    std::error_code ec;
    if (std::filesystem::exists(target, ec))
        question += FormatTranslated("  (WARNING: All data in %s will be overwritten.)", target.c_str());
    return ShowMessageText(question, platform::MsgButtons::YesNo, platform::MsgIcon::Question) !=
           platform::IDNO;
}

std::string FolderOf(const std::string& path) {
    return platform::FolderPart(path);
}

// The herd file a restore writes, chosen in a save dialog that starts in the herd folder.
void BrowseForTarget(QLineEdit* target, bool newFormat) {
    FileRequest request;
    request.save = true;
    // An empty field opens the dialog in the herd folder, the added slash marking it as a folder;
    // otherwise the path already entered is offered. A cancelled dialog gives an empty path and
    // leaves the field as it was.
    request.suggested = target->text().isEmpty() ? HerdFolder() + "/" : target->text().toStdString();
    request.defaultSuffix = newFormat ? "hrdx" : "hrd";
    request.descriptions = {newFormat ? "Herd Database Files" : "Old Herd Database Files", "All Files"};
    request.patterns = {newFormat ? "*.hrdx" : "*.hrd", "*"};
    const std::string chosen = ::ChooseFile(request);
    if (!chosen.empty())
        target->setText(QString::fromStdString(chosen));
}

// --- Intro ---

class IntroPage : public CBackupWizardPage {
public:
    IntroPage() : CBackupWizardPage(kCaption, "319") {
        auto* layout = new QVBoxLayout(this);
        m_floppy = new QRadioButton(Tr("Restore from floppy disks."), this);
        m_floppy->setObjectName("1933");
        m_file = new QRadioButton(Tr("Restore from a hard disk, CD-R, or USB drive."), this);
        m_file->setObjectName("1934");
        m_online = new QRadioButton(Tr("Restore from the Vantora on-line backup service."), this);
        m_online->setObjectName("1935");
        m_url = new QPushButton(Tr("URL..."), this);
        m_url->setObjectName("1943");
        for (QWidget* w : std::initializer_list<QWidget*>{m_floppy, m_file, m_online})
            layout->addWidget(w);
        layout->addWidget(m_url, 0, Qt::AlignLeft);
        layout->addStretch();
        connect(m_url, &QPushButton::clicked, this, [] { CChangeKeplorURLDlg().DoModal(); });
        // The choice of the last run is preselected: 1 is floppy, 3 is on-line, and any other
        // stored value falls to the file button, so one button is checked from the start.
        const int type = platform::Profile::GetInt("Settings", "LastBackupType", 2);
        (type == 1 ? m_floppy : type == 3 ? m_online : m_file)->setChecked(true);
    }
    // The button stays hidden unless the profile holds 0 for this setting, since a missing entry
    // reads as 1.
    void initializePage() override {
        m_url->setVisible(platform::Profile::GetInt("Backup", "HideURLButton", 1) == 0);
    }
    bool validatePage() override {
        // The constructor reads the same numbers back from the profile, so they must not be
        // changed on one side alone.
        const int source = m_floppy->isChecked()   ? 1
                           : m_file->isChecked()   ? 2
                           : m_online->isChecked() ? 3
                                                   : 0;
        if (source == 0) {
            TranslatedMessageBox("Please select where you want to restore your data from.");
            return false;
        }
        platform::Profile::WriteInt("Settings", "LastBackupType", source);
        return true;
    }
    int nextId() const override {
        return m_floppy->isChecked()   ? CRestoreWizard::pageFloppy
               : m_online->isChecked() ? CRestoreWizard::pageOnlineList
                                       : CRestoreWizard::pageFile;
    }

private:
    QRadioButton* m_floppy;
    QRadioButton* m_file;
    QRadioButton* m_online;
    QPushButton* m_url;
};

// --- Backup file ---

// The herd a restore is about to replace may be replaced: told in a message box otherwise, and the
// page stays. Nothing is touched yet: a journal a crash left beside the herd is settled only right
// before the restored file takes its place, so a cancelled or failed restore leaves it recoverable.
bool TargetCanBeReplaced(const std::string& target) {
    std::string reason;
    if (platform::CheckReplaceable(target, reason))
        return true;
    // For a herd in use, reason is shown as it stands; any other cause is put after the name of
    // the file.
    const bool inUse = platform::IsHerdFileInUse(target);
    ShowMessageText(
        inUse ? reason : FormatTranslated("Unable to write to file %s: %s", target.c_str(), reason.c_str()),
        platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    return false;
}

// Restores from one backup file. Typing or browsing just fills the two fields; the checks, the
// question and the copy all happen in validatePage when Next is pressed.
class FilePage : public CBackupWizardPage, public StoppableRestore {
public:
    FilePage() : CBackupWizardPage(kCaption, "321") {
        auto* form = new QFormLayout(this);
        QPushButton* browseBackup = nullptr;
        QPushButton* browseTarget = nullptr;
        m_backup = PathRow(this, form, "Backup file:", "1957", "1959", "Browse...", &browseBackup);
        m_target = PathRow(this, form, "Restore the file to:", "1958", "1938", "Browse...", &browseTarget);
        connect(browseBackup, &QPushButton::clicked, this, [this] { OnBrowseBackup(); });
        connect(browseTarget, &QPushButton::clicked, this, [this] { OnBrowseTarget(); });
    }
    void OnBrowseBackup() {
        FileRequest request;
        request.save = false;
        request.suggested = m_backup->text().toStdString();
        request.defaultSuffix = "hbkx";
        request.descriptions = {"Herd Backup Files", "All Files"};
        request.patterns = {"*.hbkx *.hbk", "*"};
        const std::string chosen = ::ChooseFile(request);
        if (chosen.empty())
            return;
        // The field takes the path before the read test, so a file that cannot be opened remains
        // visible for correction while the target is left alone.
        m_backup->setText(QString::fromStdString(chosen));
        std::string error;
        if (!CanReadFile(chosen, error)) {
            ShowMessageText(
                FormatTranslated("Vantora cannot open the file %s: %s", chosen.c_str(), error.c_str()),
                platform::MsgButtons::Ok, platform::MsgIcon::Warning);
            return;
        }
        // Only the part from the last dot on goes, so north.2.hbkx becomes north.2 and the target
        // north.2.hrdx in the herd folder, or north.2.hrd when the backup does not hold an SQLite
        // herd.
        std::string name = platform::FileNamePart(chosen);
        if (const size_t dot = name.rfind('.'); dot != std::string::npos)
            name.erase(dot);
        const bool sqlite = BackupHoldsSQLiteHerd(chosen);
        m_target->setText(QString::fromStdString(
            (std::filesystem::path(HerdFolder()) / (name + (sqlite ? ".hrdx" : ".hrd"))).string()));
    }
    void OnBrowseTarget() {
        const std::string backup = m_backup->text().toStdString();
        // Without a backup to look at, the .hrdx format is assumed. Otherwise the filter and
        // suffix follow the herd inside the backup, as in OnBrowseBackup.
        const bool newFormat = backup.empty() || BackupHoldsSQLiteHerd(backup);
        BrowseForTarget(m_target, newFormat);
    }
    // Returning false keeps the page open for a correction. Once the copy has been tried the
    // answer is true whatever came of it, because the final page shows the outcome. The questions
    // and checks come before the copy, so a refusal there leaves the target as it was.
    bool validatePage() override {
        const std::string target = m_target->text().toStdString();
        const std::string backup = m_backup->text().toStdString();
        std::error_code ec;
        if (target.empty()) {
            TranslatedMessageBox("Enter the name of the herd database file that you want to restore.");
            m_target->setFocus();
            return false;
        }
        if (backup.empty()) {
            TranslatedMessageBox("Enter the name of the backup file that you want to restore from.");
            m_backup->setFocus();
            return false;
        }
        if (!std::filesystem::is_regular_file(backup, ec)) {
            ShowMessageText(FormatTranslated("Backup file %s not found.", backup.c_str()));
            m_backup->setFocus();
            return false;
        }
        if (!ConfirmOverwrite(
                FormatTranslated("Are you sure you want to restore the herd database file %s from %s?",
                                 target.c_str(), backup.c_str()),
                target))
            return false;
        std::string error;
        if (!CanReadFile(backup, error)) {
            ShowMessageText(FormatTranslated("Unable to open backup file %s", backup.c_str()) + "\n" + error);
            return false;
        }
        if (!TargetCanBeReplaced(target))
            return false;
        CRestoreWizard& wizard = Wizard(this);
        bool restored = false;
        {
            CWaitCursor wait;
            SetMainStatusText(Translate("Restoring herd database..."));
            // The copy pumps events, so moves are turned off first; otherwise a second click on
            // Next could enter validatePage again while this call is still copying.
            wizard.EnableMoves(false);
            m_busy = true;
            // Cancel is heard between blocks of the copy; once the herd is being replaced no event
            // runs, so the wizard cannot close half-way.
            restored = RestoreHerdFromBackupFile(backup, target, error, [this](int) {
                // Pumping lets a click on Cancel reach OnQueryCancel, which may set m_cancel
                // during this very call; the flag is therefore read afterwards. False asks the
                // copy to stop.
                PumpMessages();
                return !m_cancel;
            });
            m_busy = false;
            SetMainStatusText("");
        }
        // Success is judged by the copy and not by the flag: if Yes came too late to stop it, the
        // herd has already been replaced and the page must report that.
        if (!restored && m_cancel) {
            wizard.GetFinalPage().SetResult(false, Translate("Restore operation cancelled."));
        } else if (restored) {
            wizard.GetFinalPage().SetResult(
                true,
                FormatTranslated("The herd database %s has been successfully restored.", target.c_str()));
            // A non-empty path is the sign of success that reject and RunRestoreWizard look for.
            wizard.m_strRestoredHerdFilePath = target;
        } else {
            wizard.GetFinalPage().SetResult(
                false,
                FormatTranslated("Unable to restore herd database file from backup file %s", backup.c_str()) +
                    "\n" + error);
        }
        return true;
    }
    int nextId() const override { return CRestoreWizard::pageFinal; }

private:
    QLineEdit* m_backup;
    QLineEdit* m_target;
};

// --- On-line list ---

std::string ListErrorText(const std::string& account, int result, const CTWSBackup& client) {
    // The list page lets the user type another name, so result 1 asks for that instead of using
    // the shared service text.
    if (result == 1)
        return FormatTranslated(
            "The user name '%s' was not found.  Type a valid user name and click 'Refresh'.",
            account.c_str());
    if (result == 6 || result == 10 || result == 12)
        return ServiceErrorText(result, account, client);
    return FormatTranslated("Unknown error: %s", client.GetErrorText().c_str());
}

// Lists the account's backups and passes the chosen one to the download page through the wizard's
// m_chosen. When the account request fails on arrival, m_goFinal turns the page into a mere step
// on the way to the final page.
class OnlineListPage : public CBackupWizardPage {
public:
    OnlineListPage() : CBackupWizardPage(kCaption, "322") {
        auto* layout = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        m_user = new QLineEdit(this);
        m_user->setObjectName("1032");
        auto* refresh = new QPushButton(Tr("Refresh"), this);
        refresh->setObjectName("1962");
        row->addWidget(new QLabel(Tr("User name:"), this));
        row->addWidget(m_user, 1);
        row->addWidget(refresh);
        layout->addLayout(row);
        m_listText = new QLabel(this);
        m_listText->setObjectName("1614");
        m_listText->setWordWrap(true);
        m_prompt = new QLabel(Tr("Select the backup you want to restore, and click 'Next':"), this);
        m_prompt->setObjectName("1615");
        m_list = new QTreeWidget(this);
        m_list->setObjectName("1924");
        SetUpBackupColumns(m_list);
        layout->addWidget(m_listText);
        layout->addWidget(m_prompt);
        layout->addWidget(m_list, 1);
        m_user->setText(QString::fromStdString(platform::Profile::GetString("Backup", "AccountName", "")));
        connect(refresh, &QPushButton::clicked, this, [this] {
            if (m_user->text().trimmed().isEmpty()) {
                TranslatedMessageBox("Please enter a user name.");
                m_user->setFocus();
                return;
            }
            CWaitCursor wait;
            FillBackupList();
        });
        // QWizard asks isComplete again on this signal, which is how Next follows the selection.
        connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { emit completeChanged(); });
        connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { wizard()->next(); });
    }
    // Runs on each arrival from the intro page and, called from the wizard's page change handler,
    // on the way back from the download page. The flag is cleared and the client made anew, so
    // neither a failure nor a service address from an earlier visit lingers.
    void initializePage() override {
        m_goFinal = false;
        CWaitCursor wait;
        m_client = std::make_unique<CTWSBackup>(CTWSBackup::kClientID, GetBackupServiceURL());
        const std::string user = m_user->text().toStdString();
        int64_t allowed = 0, used = 0;
        const int result = m_client->GetAccountStatus(user, allowed, used);
        // Result 1 keeps the user here to type another name; every other failure ends on the final
        // page.
        if (result == 1) {
            ShowMessageText(ListErrorText(user, result, *m_client));
        } else if (result != 0) {
            Wizard(this).GetFinalPage().SetResult(false, ListErrorText(user, result, *m_client));
            // The flag must be set before next runs, since isComplete, validatePage and nextId all
            // read it. The move is queued because QWizard is still entering this page while
            // initializePage runs.
            m_goFinal = true;
            QTimer::singleShot(0, this, [this] { wizard()->next(); });
        } else {
            FillBackupList();
        }
    }
    void FillBackupList() {
        m_list->clear();
        const std::string user = m_user->text().toStdString();
        const int result = m_client->ListBackups(user, kBackupProduct);
        if (result != 0)
            ShowMessageText(ListErrorText(user, result, *m_client));
        else
            FillBackupRows(m_list, *m_client);
        const bool any = m_list->topLevelItemCount() > 0;
        m_listText->setText(
            any ? Tr("The following backups were found.  To search for backups with a different user "
                     "name, type in the user name above and click 'Refresh'.")
                : Tr("No backups for this user were found.  To search for backups with a different "
                     "user name, type in the user name above and click 'Refresh'."));
        m_prompt->setVisible(any);
        emit completeChanged();
    }
    bool isComplete() const override { return m_goFinal || !m_list->selectedItems().isEmpty(); }
    bool validatePage() override {
        if (m_goFinal)
            return true;
        const std::string user = platform::Trim(m_user->text().toStdString());
        if (user.empty()) {
            TranslatedMessageBox("Please enter a user name.");
            return false;
        }
        const auto selected = m_list->selectedItems();
        if (selected.isEmpty())
            return false;
        const CTWSBackup::CBackupInfo& info =
            m_client->GetBackup(selected.first()->data(0, Qt::UserRole).toULongLong());
        Wizard(this).m_chosen = {user, info.m_strName, info.m_dtBackup, info.m_lCompressedSize};
        return true;
    }
    int nextId() const override {
        return m_goFinal ? CRestoreWizard::pageFinal : CRestoreWizard::pageOnlineDownload;
    }

private:
    QLineEdit* m_user;
    QLabel* m_listText;
    QLabel* m_prompt;
    QTreeWidget* m_list;
    std::unique_ptr<CTWSBackup> m_client;
    bool m_goFinal = false;
};

// --- On-line download ---

class DownloadPage;

// Passes the client's progress calls on to the page. The page must outlive the client, which holds
// because validatePage makes the client as a local object.
class DownloadClient : public CTWSBackup {
public:
    explicit DownloadClient(DownloadPage& page)
        : CTWSBackup(kClientID, GetBackupServiceURL()), m_page(page) {}
    bool OnProgress(int percent, const std::string& text) override;

private:
    DownloadPage& m_page;
};

// Fetches the chosen backup into a temporary file and puts it in the target's place at the end, so
// the herd already there is not written to while the download runs.
class DownloadPage : public CBackupWizardPage, public StoppableRestore {
public:
    DownloadPage() : CBackupWizardPage(kCaption, "323") {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(Tr("If you used a security key for this backup, enter it here:"), this));
        m_key = new QLineEdit(this);
        m_key->setObjectName("1939");
        m_key->setEchoMode(QLineEdit::Password);
        layout->addWidget(m_key);
        auto* form = new QFormLayout;
        m_target = PathRow(this, form, "Restore the file to:", "1958", "1938", "Browse...", &m_browse);
        layout->addLayout(form);
        m_progress = AddStatusAndProgress(this, layout, m_status);
        layout->addStretch();
        connect(m_browse, &QPushButton::clicked, this, [this] { BrowseForTarget(m_target, true); });
    }
    void initializePage() override {
        // The name comes from the service: only its last part, and nothing that leaves the folder.
        const std::string name = CTWSBackup::SafeBackupFileName(Wizard(this).m_chosen.name);
        // When no usable name is left the field stays blank, and validatePage then insists on one
        // from the user.
        m_target->setText(
            name.empty() ? QString()
                         : QString::fromStdString((std::filesystem::path(HerdFolder()) / name).string()));
    }
    // Called while DownloadBackup runs. The widgets are touched only when a value has changed,
    // which spares repainting; m_lastPercent starts at -1 so that a first 0 counts as a change.
    // Events are pumped before m_cancel is read, so a Yes given just now already makes this call
    // return false.
    bool OnProgress(int percent, const std::string& text) {
        if (percent != m_lastPercent) {
            m_progress->setValue(percent);
            m_lastPercent = percent;
        }
        if (text != m_lastStatus) {
            m_status->setText(QString::fromStdString(text));
            m_lastStatus = text;
        }
        PumpMessages();
        return !m_cancel;
    }
    bool validatePage() override {
        const std::string key = m_key->text().toStdString();
        const std::string target = m_target->text().toStdString();
        if (platform::Trim(target).empty()) {
            TranslatedMessageBox("Enter the name of the herd database file that you want to restore.");
            m_target->setFocus();
            return false;
        }
        const std::string folder = FolderOf(target);
        if (!folder.empty() && !CreateDirectoryPath(folder)) {
            ShowMessageText(Translate("Unable to create directory ") + folder);
            m_target->setFocus();
            return false;
        }
        // The second test runs only after the user agrees, so a No is not followed by a further
        // message about the file.
        if (!ConfirmOverwrite(FormatTranslated("Are you sure you want to restore the herd database file %s?",
                                               target.c_str()),
                              target) ||
            !TargetCanBeReplaced(target))
            return false;
        CRestoreWizard& wizard = Wizard(this);
        // The key and the target were read above, and events pumped during the download could
        // still change the fields, so they are locked to match what is being fetched.
        for (QWidget* w : std::initializer_list<QWidget*>{m_target, m_browse, m_key})
            w->setEnabled(false);
        wizard.EnableMoves(false);
        std::string error;
        // The download goes to this object's temporary path, and afterwards either
        // PutRestoredHerdInPlace or Abandon is called on it. An empty result means that no copy
        // could be started, so the final page is told and nothing is downloaded.
        const auto copy = StartHerdCopy(target, error);
        if (!copy) {
            wizard.GetFinalPage().SetResult(
                false, Translate("Vantora cannot write to the file.  Make sure the folder "
                                 "exists and that any existing file is not read-only."));
            return true;
        }
        DownloadClient client(*this);
        const auto& chosen = wizard.m_chosen;
        m_busy = true;
        const int result = client.DownloadBackup(chosen.account, kBackupProduct, chosen.name, chosen.time,
                                                 key, copy->TemporaryPath(), chosen.compressedSize);
        m_busy = false;
        // A cancel confirmed during the last local steps still keeps the herd that is there.
        if (m_cancel) {
            copy->Abandon();
            wizard.GetFinalPage().SetResult(false, Translate("Restore operation cancelled."));
        } else if (result == 0 && PutRestoredHerdInPlace(*copy, error)) {
            // Putting the herd in place is tried only after a download with result 0, and success
            // is reported only when both steps worked.
            wizard.GetFinalPage().SetResult(
                true,
                FormatTranslated("The herd database %s has been successfully restored.", target.c_str()));
            wizard.m_strRestoredHerdFilePath = target;
        } else if (result == 0) {
            wizard.GetFinalPage().SetResult(false, error);
        } else {
            copy->Abandon();
            wizard.ShowServiceError(chosen.account, result, client);
        }
        return true;
    }
    int nextId() const override { return CRestoreWizard::pageFinal; }

private:
    QLineEdit* m_key;
    QLineEdit* m_target;
    QPushButton* m_browse = nullptr;
    QLabel* m_status;
    QProgressBar* m_progress;
    std::string m_lastStatus;
    int m_lastPercent = -1;
};

bool DownloadClient::OnProgress(int percent, const std::string& text) {
    return m_page.OnProgress(percent, text);
}

// --- Diskette set ---

class FloppyPage : public CBackupWizardPage, public CancelQuery {
public:
    // The state decides what Next does. An accepted folder leads from waiting to ready; Next then
    // enters restoring, and each further volume goes through nextVolume and back to restoring. The
    // state becomes stopped when the restore ends or when a chosen folder is refused; in the
    // second case another folder can still lead to ready.
    enum State { waiting, ready, restoring, nextVolume, stopped };

    FloppyPage() : CBackupWizardPage(kCaption, "320") {
        auto* layout = new QVBoxLayout(this);
        m_instruction = new QLabel(this);
        m_instruction->setObjectName("1524");
        m_instruction->setWordWrap(true);
        m_change = new QPushButton(Tr("Change Location..."), this);
        m_change->setObjectName("1963");
        m_caption = new QLabel(Tr("Restore file to:"), this);
        m_caption->setObjectName("1964");
        m_target = new QLineEdit(this);
        m_target->setObjectName("1273");
        m_browse = new QPushButton("...", this);
        m_browse->setObjectName("1956");
        auto* row = new QHBoxLayout;
        row->addWidget(m_target, 1);
        row->addWidget(m_browse);
        layout->addWidget(m_instruction);
        layout->addWidget(m_change, 0, Qt::AlignLeft);
        m_progress = AddStatusAndProgress(this, layout, m_status);
        layout->addWidget(m_caption);
        layout->addLayout(row);
        layout->addStretch();
        connect(m_change, &QPushButton::clicked, this, [this] { OnChangeLocation(); });
        connect(m_browse, &QPushButton::clicked, this, [this] { BrowseForTarget(m_target, true); });
        ShowTarget(false);
        // There is no diskette drive to look in: the user shows where the volumes are.
        m_instruction->setText(Tr("Click 'Change Location...' and choose the folder or drive that holds the "
                                  "backup files.  Then press 'Next'."));
    }
    void ShowTarget(bool show) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_caption, m_target, m_browse})
            w->setVisible(show);
    }
    void OnChangeLocation() {
        // Once Begin has succeeded the set is tied to its target, so the location is fixed.
        // m_started also covers the stopped state after a run, which the two state tests do not.
        if (m_state == restoring || m_state == nextVolume || m_started)
            return;
        std::string folder = m_set.GetFolder().empty() ? HerdFolder() : m_set.GetFolder();
        if (!BrowseForFolder(folder, Translate("Select the folder where the backup file(s) are located.")))
            return;
        std::string message;
        if (!m_set.CheckVolume(folder, message)) {
            ShowMessageText(message);
            m_state = stopped;
            return;
        }
        const std::string name = m_set.HerdFileName();
        // A set without a herd name is still usable: the field is emptied and shown, and Start
        // insists on a name.
        if (name.empty()) {
            ShowMessageText(
                Translate("The backup set does not name its herd database.  Enter the name of the herd "
                          "database file that you want to restore."));
            m_target->clear();
        } else {
            m_target->setText(QString::fromStdString((std::filesystem::path(HerdFolder()) / name).string()));
        }
        m_state = ready;
        m_instruction->setText(Tr("Click 'Next' to begin."));
        ShowTarget(true);
    }
    bool OnQueryCancel() override {
        if (m_state != restoring && m_state != nextVolume)
            return true;
        if (TranslatedMessageBox("Are you sure you want to cancel the Restore operation?",
                                 platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
            return false;
        // While volumes are being read Continue is still using the set, so only the flag is set
        // and the progress callback ends the work.
        if (m_state == restoring) {
            m_cancel = true;
            return false;
        }
        // Between two volumes no restore code is running that could read the flag, so the set is
        // abandoned here and the wizard may close at once.
        m_set.Abandon();
        return true;
    }
    // Next drives the whole set. While waiting it opens the folder chooser and keeps the page, so
    // the user can check the proposed target first; in the restoring and stopped states a press
    // does nothing.
    bool validatePage() override {
        switch (m_state) {
        case waiting:
            OnChangeLocation();
            return false;
        case ready:
            return Start();
        case nextVolume:
            return Continue();
        default:
            return false;
        }
    }
    int nextId() const override { return CRestoreWizard::pageFinal; }
    int GetState() const { return m_state; }

private:
    bool Start() {
        const std::string target = m_target->text().toStdString();
        if (platform::Trim(target).empty()) {
            TranslatedMessageBox("Enter the name of the herd database file that you want to restore.");
            m_target->setFocus();
            return false;
        }
        if (target.find(".tmp") != std::string::npos) {
            TranslatedMessageBox("Please do not use a file name with an extension of .tmp");
            return false;
        }
        std::error_code ec;
        if (std::filesystem::exists(target, ec) &&
            ShowMessageText(
                FormatTranslated("The herd database '%s' already exists.  Are you sure you want to "
                                 "overwrite it from the backup file?",
                                 target.c_str()),
                platform::MsgButtons::YesNo, platform::MsgIcon::Question) == platform::IDNO)
            return false;
        if (!TargetCanBeReplaced(target))
            return false;
        std::string message;
        // A failed Begin leaves the state at ready and the fields enabled, so another target can
        // be tried with Next.
        if (!m_set.Begin(target, message)) {
            ShowMessageText(message);
            return false;
        }
        // From here the location and the target are fixed for all volumes. The path is kept in
        // m_targetPath because success may come several presses of Next later.
        m_started = true;
        m_targetPath = target;
        for (QWidget* w : std::initializer_list<QWidget*>{m_change, m_target, m_browse})
            w->setEnabled(false);
        return Continue();
    }
    // Runs for the first volume from Start and again for each Next after a disk change. m_set
    // lives as long as the page and carries the restore across these calls, so this method only
    // has to deal with how each run ended.
    bool Continue() {
        CRestoreWizard& wizard = Wizard(this);
        m_state = restoring;
        wizard.EnableMoves(false);
        m_instruction->setText(Tr("Restoring herd database..."));
        std::string message;
        const auto outcome = m_set.RestoreVolumes(
            [this](int percent) {
                if (percent < 0) {
                    m_progress->setRange(0, 0); // no total size: progress without a percentage
                } else {
                    // Qt shows a busy bar for the range 0 to 0, so the normal range has to be put
                    // back before a percentage can be seen.
                    m_progress->setRange(0, 100);
                    m_progress->setValue(percent);
                }
                PumpMessages();
                return !m_cancel;
            },
            message);
        switch (outcome) {
        case CDisketteBackupSet::Outcome::Done:
            wizard.GetFinalPage().SetResult(true, message);
            wizard.m_strRestoredHerdFilePath = m_targetPath;
            m_state = stopped;
            return true;
        case CDisketteBackupSet::Outcome::NextVolumeNeeded:
            QApplication::beep();
            m_instruction->setText(QString::fromStdString(
                FormatTranslated("Insert disk #%d and press 'Next'.", m_set.GetExpectedDisk())));
            m_state = nextVolume;
            // EnableMoves(false) was called at the start of this run, and the user needs this
            // button to go on with the next disk. Returning false keeps the wizard on this page
            // meanwhile.
            wizard.button(QWizard::NextButton)->setEnabled(true);
            return false;
        case CDisketteBackupSet::Outcome::Failed:
        case CDisketteBackupSet::Outcome::Cancelled:
            // A busy bar would go on moving after the work has ended, so range and value are reset
            // first. Cancelled is handled like Failed; the message from the set is what the user
            // sees in both cases.
            m_progress->setRange(0, 100);
            m_progress->setValue(0);
            wizard.GetFinalPage().SetResult(false, message);
            m_state = stopped;
            return true;
        }
        return false;
    }

    QLabel* m_instruction;
    QPushButton* m_change;
    QLabel* m_status;
    QProgressBar* m_progress;
    QLabel* m_caption;
    QLineEdit* m_target;
    QPushButton* m_browse;
    CDisketteBackupSet m_set;
    State m_state = waiting;
    bool m_cancel = false;
    bool m_started = false;
    std::string m_targetPath;
};

} // namespace

CRestoreWizard::CRestoreWizard(QWidget* parent)
    : CBackupWizardBase(kCaption, "RestoreWizard", parent),
      m_final(new CBackupResultPage(kCaption, "324", false)) {
    setObjectName("RestoreWizard");
    setPage(pageIntro, new IntroPage);
    setPage(pageFloppy, new FloppyPage);
    setPage(pageFile, new FilePage);
    auto* list = new OnlineListPage;
    setPage(pageOnlineList, list);
    setPage(pageOnlineDownload, new DownloadPage);
    setPage(pageFinal, m_final);
    setStartId(pageIntro);
    // Back from the download page asks the service again, as coming from the intro page does: the
    // backups may have changed meanwhile.
    connect(this, &QWizard::currentIdChanged, this, [list, previous = -1](int id) mutable {
        // QWizard calls initializePage by itself only on the way forward, so the step back needs
        // this call. The lambda remembers the last page id, with -1 for none yet. Going from the
        // list to the download page and back gives previous equal to pageOnlineDownload and id
        // equal to pageOnlineList, and the list is fetched again.
        if (id == pageOnlineList && previous == pageOnlineDownload)
            list->initializePage();
        previous = id;
    });
}

CRestoreWizard::~CRestoreWizard() = default;

void CRestoreWizard::ShowServiceError(const std::string& account, int result, const CTWSBackup& client) {
    m_final->SetResult(false, ServiceErrorText(result, account, client, {1, 5, 6, 9, 10, 11}));
}

void CRestoreWizard::reject() {
    // Once a restored herd has taken the old one's place there is nothing left to cancel: a close
    // (Escape, the frame's button, one asked for while the herd was being put in place) finishes
    // the wizard as Close does, and the restored herd is opened.
    if (!m_strRestoredHerdFilePath.empty()) {
        accept();
        return;
    }
    // Pages that do not implement CancelQuery, such as the intro and the on-line list, close
    // without a question. For the others a false answer keeps the wizard open, either because the
    // user said No or because running work must stop first.
    if (auto* query = dynamic_cast<CancelQuery*>(currentPage()); query && !query->OnQueryCancel())
        return;
    CBackupWizardBase::reject();
}

// Refuses to start while a herd is open, so the wizard does not replace a file the program is
// working with. The caller supplies open, which receives the restored path; a false answer from it
// is reported.
void RunRestoreWizard(bool herdOpen, const std::function<bool(const std::string&)>& open) {
    if (herdOpen) {
        TranslatedMessageBox(
            "To restore your herd database from a backup, first close all windows in Vantora.  Then "
            "select 'Restore Herd Database' from the Tools menu.",
            platform::MsgButtons::Ok, platform::MsgIcon::Information);
        return;
    }
    CRestoreWizard wizard(QApplication::activeWindow());
    // Accepted alone is not enough: the wizard can also be finished from the final page after a
    // failed restore, and the path is then empty.
    if (wizard.exec() != QDialog::Accepted || wizard.m_strRestoredHerdFilePath.empty())
        return;
    if (!open(wizard.m_strRestoredHerdFilePath))
        TranslatedMessageBox("Vantora was not able to open the restored file.");
}
