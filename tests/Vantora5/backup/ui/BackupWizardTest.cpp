// The backup wizard and the on-line backups dialogs, reached as the user reaches them.
#include "backup/ui/BackupWizard.h"

#include "application/ui/HerdWindowDocument.h"
#include "backup/TWSBackup.h"
#include "backup/ui/KeplorDialogs.h"
#include "database/VTDatabase.h"
#include "platform/core/Profile.h"
#include "platform/core/Protect.h"
#include "support/ApplicationWindows.h"
#include "support/BackupFixtures.h"
#include "support/FakeBackupService.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/StandInService.h"
#include "support/WizardDriver.h"
#include "support/WritingCopies.h"
#include "windowkit/ui/HelpButton.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

namespace {

using vttest::Child;

// Run on every herd these tests make. The old LastBackupDate makes the reminder due and lets a
// test tell an untouched date, 20200101, from today's. Misc is emptied first so that it holds one
// row, which the queries without a WHERE rely on.
const char* const kHerd = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES (1, 'Daisy', 4, 'F', 0, '20200101000000');
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES (2, 'Bella', 4, 'F', 0, '20210101000000');
    DELETE FROM Misc;
    INSERT INTO Misc (ID, LastBackupDate) VALUES (0, '20200101000000');
)sql";

// In the same form as the first eight characters of LastBackupDate, so the two compare as text.
std::string Today() {
    return QDate::currentDate().toString("yyyyMMdd").toStdString();
}

} // namespace

// The private slots are the tests; Qt Test runs init before each and cleanup after it, also when
// it failed. A test therefore starts with empty settings, a new folder and a new fake service, and
// opens its herd itself. Most controls are looked up by object names that are numbers, which must
// match those the dialogs give them.
class BackupWizardTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    std::string m_path;
    std::unique_ptr<vttest::FakeBackupServer> m_server;
    // Numbers the settings folders, so no test finds what an earlier one stored.
    // aKeyThatCannotBeProtectedIsNotStored builds the same path from it again.
    int m_run = 0;

    // Makes the herd file from kHerd and extraSql, then opens it in m_doc. A failing QVERIFY
    // returns from this helper alone: the test is marked as failed but its next lines still run.
    void Open(const char* name = "North Farm.hrdx", const std::string& extraSql = {}) {
        m_path = vttest::MakeHerdFile(*m_folder, name, kHerd + extraSql);
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(m_path));
    }
    // Reads the file itself and not the open document, so it shows what was really saved.
    std::string LastBackupDate() {
        return vttest::ReadValue(m_path, "SELECT substr(LastBackupDate, 1, 8) FROM Misc");
    }
    // The wizard on the document, shown without its own event loop.
    std::unique_ptr<CBackupWizard> Wizard() {
        auto wizard = std::make_unique<CBackupWizard>(m_doc->GetHerd());
        wizard->show();
        return wizard;
    }
    // The on-line backups dialog of the open herd, with one backup of it kept by the service.
    std::unique_ptr<CManageKeplorBackupsDlg> OnlineBackupsWithOneBackup() {
        // The account name and the backup have to be there before the dialog, which shows what the
        // service keeps for that account.
        platform::Profile::WriteString("Backup", "AccountName", "farm");
        CTWSBackup client(CTWSBackup::kClientID, m_server->Url());
        // The backup is sent with an empty key, as the herd has none yet. On failure the caller
        // gets null and must check it before using the dialog.
        if (client.UploadBackup("farm", "Vantora", m_path, "", 1) != 0)
            return nullptr;
        auto dialog = std::make_unique<CManageKeplorBackupsDlg>(m_doc->GetHerd());
        dialog->show();
        return dialog;
    }
    static void ToOnlinePage(CBackupWizard& wizard, const char* account) {
        // This choice decides which page next() leads to; without it the wizard goes to the folder
        // page.
        Child<QRadioButton>(wizard, "1935")->setChecked(true);
        wizard.next();
        // currentId() is an int and QCOMPARE wants the same type on both sides, hence the cast.
        QCOMPARE(wizard.currentId(), int(CBackupWizard::pageOnline));
        Child<QLineEdit>(wizard, "AccountName")->setText(account);
    }

private slots:
    void init() {
        const QString folder = m_settings.path() + QString("/%1").arg(++m_run);
        vttest::StartFromEmptySettings(folder);
        // The protection key is kept in the test's own settings folder, so keys stored by one test
        // cannot be read with another's.
        platform::SetProtectionKeyFolderForTesting(folder.toStdString());
        // Replaces the previous test's folder, whose herd cleanup has already closed.
        m_folder = std::make_unique<vttest::TempFolder>();
        m_server = std::make_unique<vttest::FakeBackupServer>();
        m_server->UseForTheProgram();
    }
    void cleanup() {
        // The document goes first, so the herd is closed while its folder and the service are
        // still there.
        m_doc.reset();
        m_server.reset();
    }

    // The backup command, a folder chosen with Browse: the copy holds every row, the herd is open
    // again and its backup date is today.
    void folderBackupThroughTheBackupCommand() {
        Open();
        const std::string backups = m_folder->Path("backups");
        QDir().mkpath(QString::fromStdString(backups));
        // Prepared in advance, because the click on Browse further down opens the folder dialog
        // and waits for its answer.
        vttest::AnswerFolderDialog(backups);
        std::string finishText;
        // Registered first and run inside ExecuteCommand, which returns once the wizard is closed.
        // The final text is copied out because the label can no longer be read by then.
        vttest::WhenModal<CBackupWizard>([&](CBackupWizard& wizard) {
            QVERIFY(Child<QRadioButton>(wizard, "1934")->isChecked()); // folder copies by default
            QVERIFY(Child<QRadioButton>(wizard, "1933")->isHidden());
            wizard.next();
            QCOMPARE(Child<QLineEdit>(wizard, "1938")->text(), QString("North Farm"));
            Child<QPushButton>(wizard, "1937")->click();
            wizard.next();
            QCOMPARE(wizard.currentId(), int(CBackupWizard::pageFinish));
            finishText = Child<QLabel>(wizard, "1283")->text().toStdString();
            QCOMPARE(Child<QLabel>(wizard, "1954")->text(), QString("Done!"));
            QVERIFY(Child<QLabel>(wizard, "2088")->isHidden());
            QVERIFY(wizard.button(QWizard::BackButton)->isHidden());
            QCOMPARE(wizard.button(QWizard::FinishButton)->text(), QString("Close"));
            wizard.button(QWizard::FinishButton)->click();
        });
        // Dumped before the command, since the command also writes today's date into the herd.
        const std::string before = vttest::DumpHerd(m_path);
        QVERIFY(m_doc->ExecuteCommand(32897));
        // The page suggests the herd's name without folder and extension, and the copy gets .hbkx.
        const std::string backup = backups + "/North Farm.hbkx";
        QCOMPARE(finishText, "Your herd database has been successfully backed up to " + backup);
        QCOMPARE(vttest::DumpHerd(backup), before);
        QVERIFY(m_doc->GetHerd().GetDatabase() && m_doc->GetHerd().GetDatabase()->IsOpen());
        QCOMPARE(LastBackupDate(), Today());
        // The folder and the kind of backup are kept in the settings; a folder copy leaves 2 as
        // its kind.
        QCOMPARE(platform::Profile::GetString("Backup", "LastBackupFolder", ""), backups);
        QCOMPARE(platform::Profile::GetInt("Settings", "LastBackupType", 0), 2);
    }

    // In multi-user mode, while two other copies of the program keep writing to the herd, the backup
    // command's folder copy waits for their writes and holds a whole herd.
    void folderBackupWhileOtherUsersWrite() {
        m_path = vttest::MakeHerdFile(*m_folder, "North Farm.hrdx", kHerd);
        m_doc = std::make_unique<CHerdWindowDocument>();
        // Set before Open, so the herd is opened in this mode from the start; that is why the Open
        // helper is not used here.
        m_doc->SetMultiUserMode(true);
        QVERIFY(m_doc->Open(m_path));
        vttest::WritingCopies copies(m_path, 2);
        const std::string backups = m_folder->Path("backups");
        QDir().mkpath(QString::fromStdString(backups));
        for (int i = 0; i < 3; ++i) {
            vttest::AnswerFolderDialog(backups);
            std::string finishText;
            vttest::WhenModal<CBackupWizard>([&](CBackupWizard& wizard) {
                wizard.next();
                // A new name in each round, so no question about overwriting comes up and the list
                // of messages can be expected to stay empty.
                Child<QLineEdit>(wizard, "1938")->setText(QString("North Farm %1").arg(i));
                Child<QPushButton>(wizard, "1937")->click();
                wizard.next();
                finishText = Child<QLabel>(wizard, "1283")->text().toStdString();
                wizard.button(QWizard::FinishButton)->click();
            });
            vttest::MessageRecorder messages;
            QVERIFY(m_doc->ExecuteCommand(32897));
            const std::string backup = backups + "/North Farm " + std::to_string(i) + ".hbkx";
            QCOMPARE(finishText, "Your herd database has been successfully backed up to " + backup);
            QVERIFY(messages.messages.empty());
            QCOMPARE(vttest::ReadValue(backup, "PRAGMA integrity_check"), std::string("ok"));
        }
        const vttest::WritingCopies::Outcome outcome = copies.Stop();
        // Shows that the other copies did write during the backups; with no rows the test would
        // prove nothing.
        QVERIFY(outcome.rows > 0);
        // QCOMPARE needs equal types, hence the LL.
        QCOMPARE(outcome.failed, 0LL);
    }

    // Existing backup and No: nothing is copied; a name with a full stop is kept; a failed copy says
    // so and stays on the page.
    void folderPageChecksAndFailures() {
        Open();
        auto wizard = Wizard();
        QCOMPARE(Child<CHelpButton>(*wizard, "HelpButton")->GetHelpTopic(), std::string("BackupWizard"));
        wizard->next();
        vttest::MessageRecorder messages;
        // No folder has been entered yet, so the wizard asks for one and stays on the page.
        wizard->next();
        QCOMPARE(messages.Texts().back(),
                 std::string("Please enter a folder name or click Browse to search."));
        Child<QLineEdit>(*wizard, "1936")->setText(QString::fromStdString(m_folder->Path("")));
        Child<QLineEdit>(*wizard, "1938")->setText("My.Herd");
        // The name has an extension already, so .hbkx is not added and the file in the way is
        // "My.Herd" itself.
        vttest::WriteFileBytes(m_folder->Path("My.Herd"), "keep");
        // Answers the question about overwriting; the bytes compared below show that No left the
        // file alone.
        messages.answers = {platform::IDNO};
        wizard->next();
        QCOMPARE(messages.Texts().back(),
                 "The file " + m_folder->Path("My.Herd") + " already exists. Do you want to overwrite it?");
        QCOMPARE(vttest::ReadFileBytes(m_folder->Path("My.Herd")), std::string("keep"));
        QCOMPARE(wizard->currentId(), int(CBackupWizard::pageFolder));

        // The folder does not exist, so the copy fails. The herd must be open again after the
        // failure too, not only after a copy that worked.
        Child<QLineEdit>(*wizard, "1936")->setText(QString::fromStdString(m_folder->Path("missing/folder")));
        wizard->next();
        QVERIFY(messages.Texts().back().rfind("Unable to backup herd database.\n", 0) == 0);
        QCOMPARE(wizard->currentId(), int(CBackupWizard::pageFolder));
        QVERIFY(m_doc->GetHerd().GetDatabase()->IsOpen());
        QVERIFY(!wizard->Succeeded());
    }

    // The backup reminder's Yes runs the wizard; Cancel in it lets the close go on without a date.
    void backupReminderYesRunsTheWizard() {
        Open();
        bool shown = false;
        vttest::WhenModal<CBackupWizard>([&](CBackupWizard& wizard) {
            shown = true;
            wizard.reject();
        });
        vttest::MessageRecorder messages;
        // Yes goes to the reminder's question; the wizard it starts is then cancelled by the
        // handler above.
        messages.answers = {platform::IDYES};
        // True although no backup was made: cancelling the wizard does not keep the herd open.
        QVERIFY(m_doc->GetHerd().CanCloseFrame(true, {}));
        QVERIFY(shown);
        QVERIFY(messages.Texts().front().rfind("It has been ", 0) == 0);
        QCOMPARE(LastBackupDate(), std::string("20200101"));
    }

    // On-line: the account entered on the page is kept, the key goes with the upload and is shown.
    void onlineBackupAgainstTheService() {
        Open();
        // Stored before the wizard is made, as the upload takes the key from the herd.
        QVERIFY(m_doc->GetHerd().SetBackupSecurityKey("sécret"));
        auto wizard = Wizard();
        ToOnlinePage(*wizard, "farm");
        QVERIFY(Child<QPushButton>(*wizard, "1943")->isHidden());
        // One step does the whole upload: when next() returns, the result is already on the final
        // page.
        wizard->next();
        QCOMPARE(wizard->currentId(), int(CBackupWizard::pageFinish));
        QVERIFY(wizard->Succeeded());
        QCOMPARE(Child<QLabel>(*wizard, "1954")->text(), QString("sécret"));
        QVERIFY(Child<QLabel>(*wizard, "1283")
                    ->text()
                    .startsWith(
                        "Your herd database has been successfully backed up on-line.  Your security key"));
        QCOMPARE(m_server->service.backups.size(), size_t(1));
        QCOMPARE(m_server->service.backups[0].name, m_path);
        QCOMPARE(m_server->service.backups[0].securityKey, std::string("sécret"));
        QCOMPARE(platform::Profile::GetString("Backup", "AccountName", ""), std::string("farm"));
        QVERIFY(m_doc->GetHerd().GetDatabase()->IsOpen());

        // An account the service does not know: the failure on the final page, nothing sent.
        auto second = Wizard();
        // The account is looked up before anything is uploaded, so an unknown name ends here and
        // the service still holds the first backup alone.
        ToOnlinePage(*second, "nobody");
        second->next();
        QCOMPARE(Child<QLabel>(*second, "1283")->text(),
                 QString("The backup was NOT successful!\nThe user name 'nobody' was not found."));
        // This label shows the key after an upload that worked; after a failure it stays empty.
        QCOMPARE(Child<QLabel>(*second, "1954")->text(), QString());
        QVERIFY(!second->Succeeded());
        QCOMPARE(m_server->service.backups.size(), size_t(1));
    }

    // Cancel while the service is asked, then Yes: the transfer stops, nothing is kept as a backup,
    // the herd is open and its backup date unchanged.
    void abortingAnOnlineBackup() {
        Open();
        auto wizard = Wizard();
        ToOnlinePage(*wizard, "farm");
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        // Queued before next(), which does not return until the transfer has ended. The click
        // comes when the wizard lets window events run while it waits for the service.
        QTimer::singleShot(0, wizard.get(), [&] { wizard->button(QWizard::CancelButton)->click(); });
        wizard->next();
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"Are you sure you want to abort the backup operation?"});
        // Yes stops the transfer but does not close the wizard, which goes on to the final page
        // and reports the failure there.
        QVERIFY(wizard->isVisible());
        QCOMPARE(wizard->currentId(), int(CBackupWizard::pageFinish));
        QVERIFY(Child<QLabel>(*wizard, "1283")->text().startsWith("The backup was NOT successful!\n"));
        QVERIFY(m_server->service.backups.empty());
        QVERIFY(m_doc->GetHerd().GetDatabase()->IsOpen());
        QCOMPARE(LastBackupDate(), std::string("20200101"));
    }

    // A key stored for another user cannot be read: no backup without it, a message instead.
    void unreadableSecurityKeyStopsTheUpload() {
        Open();
        QVERIFY(m_doc->GetHerd().SetBackupSecurityKey("mine"));
        // Changed after the key was stored: the protected text is still in the herd, but the
        // protection key that opens it is not found in the new folder.
        platform::SetProtectionKeyFolderForTesting(m_folder->Path("another user"));
        auto wizard = Wizard();
        ToOnlinePage(*wizard, "farm");
        vttest::MessageRecorder messages;
        wizard->next();
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{
                     "The security key of this herd database cannot be read on this computer.  "
                     "Enter the key again under 'Manage Backups...' and then press 'Next'."});
        QCOMPARE(wizard->currentId(), int(CBackupWizard::pageOnline));
        // Not even the account's status is asked for: the unreadable key is noticed before the
        // first request.
        QCOMPARE(m_server->server.RequestCount(), 0);
    }

    // The on-line backups dialog: the list, the space line, deleting with the key, the key's length
    // and a key change while a backup of this herd is kept.
    void onlineBackupsDialog() {
        Open();
        const auto shown = OnlineBackupsWithOneBackup();
        QVERIFY(shown);
        CManageKeplorBackupsDlg& dialog = *shown;
        auto* list = Child<QTreeWidget>(dialog, "1924");
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QString("North Farm"));
        // One KB is 1000 bytes here, with the rest cut off: 5000000000 allowed less 1234 used is
        // 4999998766, shown as 4999998KB.
        QCOMPARE(Child<QLabel>(dialog, "1283")->text(),
                 QString("Total space allowed: 5000000KB    Total space available: 4999998KB"));
        // Nothing is selected yet, so there is nothing to delete; the button is enabled once the
        // backup is selected.
        QVERIFY(!Child<QPushButton>(dialog, "1173")->isEnabled());

        vttest::MessageRecorder messages;
        // One character too many, yet the first refusal is about the kept backup: that check comes
        // before the one on the length.
        Child<QLineEdit>(dialog, "1939")->setText(QString(51, 'k'));
        dialog.accept();
        QVERIFY(messages.Texts().back().find("you must first delete all of the backups") !=
                std::string::npos);
        QVERIFY(messages.Texts().back().find("'North Farm'") != std::string::npos);

        list->topLevelItem(0)->setSelected(true);
        QVERIFY(Child<QPushButton>(dialog, "1173")->isEnabled());
        // Deleting asks for the security key. Accepting the empty field is right here, as the
        // backup was sent with an empty key.
        vttest::WhenModal<CGetSecurityKeyDlg>([](CGetSecurityKeyDlg& ask) { ask.accept(); });
        dialog.OnDelete();
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(m_server->service.backups.empty());

        // The field still holds the 51 characters; with the backup gone, the check on the length
        // is reached.
        dialog.accept();
        QCOMPARE(messages.Texts().back(), std::string("The security key cannot be more than 50 characters."));
        Child<QLineEdit>(dialog, "1939")->setText(QString(50, 'k'));
        Child<QSpinBox>(dialog, "1948")->setValue(3);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // 50 characters are still allowed, so the limit itself is accepted.
        QCOMPARE(m_doc->GetHerd().GetBackupSecurityKey(), std::string(50, 'k'));
        QCOMPARE(platform::Profile::GetInt("Backup", "MaxBackups", 0), 3);
        // The herd holds the key in protected form, marked by this prefix, while
        // GetBackupSecurityKey gives back the plain text.
        QVERIFY(vttest::ReadValue(m_path, "SELECT BackupSecurityCode FROM Misc").rfind("vtp1:", 0) == 0);
    }

    // Through the real wizard, whose progress lets window events run, against a service in another
    // process: a herd of several megabytes goes up whole and comes back as the same herd.
    void aLargeHerdGoesUpWholeWhileTheWizardPumpsMessages() {
        // Random bytes do not compress: the upload is as large as the herd.
        Open("Big Farm.hrdx", R"sql(
            CREATE TABLE Filler (Data BLOB);
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5400)
            INSERT INTO Filler SELECT randomblob(1000) FROM n;
        )sql");
        // 5400 rows of 1000 random bytes are 5400000 bytes of data, so the file must pass five
        // million.
        QVERIFY(QFileInfo(QString::fromStdString(m_path)).size() >= 5 * 1000 * 1000);
        QVERIFY(m_doc->GetHerd().SetBackupSecurityKey("anahtar ş"));
        vttest::StandInService service(vttest::StandInService::Kind::Backup);
        QVERIFY(service.IsRunning());
        // Takes the place of the fake service that init set up for the program.
        service.UseForTheProgram();
        auto wizard = Wizard();
        ToOnlinePage(*wizard, "farm");
        wizard->next();
        // 59 is the length of the expected sentence; what follows it on the label is not compared
        // here.
        QCOMPARE(Child<QLabel>(*wizard, "1283")->text().left(59),
                 QString("Your herd database has been successfully backed up on-line."));
        QVERIFY(wizard->Succeeded());
        QCOMPARE(service.RequestCount(), 2); // the account's status, then the upload
        // Requests are counted from 1, so this is the upload. A smaller body would mean that part
        // of the herd was missing.
        QVERIFY(service.RequestBody(2).size() >= 5 * 1000 * 1000);

        // Lets window events run during the transfer, as the wizard does, and returns true so that
        // the transfer is not cancelled.
        struct Pumping : CTWSBackup {
            using CTWSBackup::CTWSBackup;
            bool OnProgress(int, const std::string&) override {
                PumpMessages();
                return true;
            }
        } client(CTWSBackup::kClientID, service.Url("/util/DoBackup.aspx"));
        QCOMPARE(client.ListBackups("farm", "Vantora"), 0);
        QCOMPARE(client.GetBackupCount(), size_t(1));
        const auto info = client.GetBackup(0);
        QCOMPARE(info.m_strName, m_path);
        const std::string back = m_folder->Path("back.hrdx");
        QCOMPARE(client.DownloadBackup("farm", "Vantora", info.m_strName, info.m_dtBackup, "anahtar ş", back,
                                       info.m_lCompressedSize),
                 0);
        // Closes the herd first, so its file is compared when the program no longer holds it open.
        m_doc.reset();
        QCOMPARE(vttest::DumpHerd(back), vttest::DumpHerd(m_path));
    }

    // The per-user protection key cannot be made: the new key is not stored, the user is told, and
    // the old key stays.
    void aKeyThatCannotBeProtectedIsNotStored() {
        Open();
        QVERIFY(m_doc->GetHerd().SetBackupSecurityKey("old key"));
        // The protected text as stored, for a comparison after the refused change.
        const std::string stored = vttest::ReadValue(m_path, "SELECT BackupSecurityCode FROM Misc");
        platform::Profile::WriteString("Backup", "AccountName", "farm");
        CManageKeplorBackupsDlg dialog(m_doc->GetHerd());
        dialog.show();
        QCOMPARE(Child<QLineEdit>(dialog, "1939")->text(), QString("old key"));
        // The same path that init gave as protection key folder for this test, needed again at the
        // end.
        const std::string usable = m_settings.path().toStdString() + "/" + std::to_string(m_run);
        const std::string blocked = m_folder->Path("not a folder");
        // An ordinary file where a folder is expected: no protection key can be made below it.
        vttest::WriteFileBytes(blocked, "");
        platform::SetProtectionKeyFolderForTesting(blocked);
        Child<QLineEdit>(dialog, "1939")->setText("new key");
        vttest::MessageRecorder messages;
        dialog.accept();
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Unable to change security key."});
        QVERIFY(dialog.isVisible());
        QCOMPARE(vttest::ReadValue(m_path, "SELECT BackupSecurityCode FROM Misc"), stored);
        // The old key can be read only with the protection key it was stored under, so the usable
        // folder is set again first.
        platform::SetProtectionKeyFolderForTesting(usable);
        QCOMPARE(m_doc->GetHerd().GetBackupSecurityKey(), std::string("old key"));
    }

    // A herd named with Turkish letters is listed under its own name, so its key cannot be changed
    // while the service keeps a backup of it; a deletion the service answers with a code that has no
    // text of its own shows that code.
    void turkishHerdNamesAndDeleteFailures() {
        Open("Çiftlik_şeker.hrdx");
        const auto shown = OnlineBackupsWithOneBackup();
        QVERIFY(shown);
        CManageKeplorBackupsDlg& dialog = *shown;
        auto* list = Child<QTreeWidget>(dialog, "1924");
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QString("Çiftlik_şeker"));
        vttest::MessageRecorder messages;
        Child<QLineEdit>(dialog, "1939")->setText("anahtar ş");
        dialog.accept();
        QVERIFY(messages.Texts().back().find("'Çiftlik_şeker'") != std::string::npos);
        QVERIFY(dialog.isVisible());
        // The refused change stored nothing: the herd still has no key.
        QCOMPARE(m_doc->GetHerd().GetBackupSecurityKey(), std::string());

        // Selected once for three deletions: a deletion that fails must leave the backup in the
        // list and selected.
        list->topLevelItem(0)->setSelected(true);
        // Codes 5 and 12 have no text of their own and are shown by number, while 10 has one. The
        // service's own text follows in each case.
        for (auto [code, text] : std::vector<std::pair<int, std::string>>{
                 {5, "Unknown error code (5) from server: Account not found"},
                 {12, "Unknown error code (12) from server: Account not found"},
                 {10, "There was an error on the server: Account not found"}}) {
            m_server->service.serviceResult = code;
            // Every deletion asks for the key again, so the answer is prepared in each round.
            vttest::WhenModal<CGetSecurityKeyDlg>([](CGetSecurityKeyDlg& ask) { ask.accept(); });
            dialog.OnDelete();
            QCOMPARE(messages.Texts().back(), text);
        }
        QCOMPARE(m_server->service.backups.size(), size_t(1));
    }

    void serviceAddressMustBeSecure() {
        CChangeKeplorURLDlg dialog;
        dialog.show();
        vttest::MessageRecorder messages;
        auto* field = Child<QLineEdit>(dialog, "1944");
        // Both addresses are refused with a message of their own, and the dialog stays open so the
        // address can be corrected.
        for (const char* address : {"", "http://backup.example.com/util/DoBackup.aspx"}) {
            field->setText(address);
            dialog.accept();
            QVERIFY(dialog.isVisible());
        }
        // The outer parentheses are needed: the preprocessor would take the comma between the two
        // texts as one between macro arguments.
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"Please enter a web address.",
                                           "The address of the backup service must begin with https://."}));
        field->setText("https://backup.example.com/util/DoBackup.aspx");
        dialog.accept();
        // The accepted address is the one the program reads from now on.
        QCOMPARE(GetBackupServiceURL(), std::string("https://backup.example.com/util/DoBackup.aspx"));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the code that moc generates for it has to
// be included at the end.
QTEST_MAIN(BackupWizardTest)
#include "BackupWizardTest.moc"
