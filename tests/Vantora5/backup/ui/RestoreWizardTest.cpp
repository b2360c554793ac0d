// The restore wizard: from a backup file, from the on-line service and from a diskette set, and the
// restore command that opens the restored herd.
#include "backup/ui/RestoreWizard.h"

#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "application/ui/WelcomeView.h"
#include "backup/HerdBackupFile.h"
#include "backup/TWSBackup.h"
#include "backup/ui/BackupUi.h"
#include "database/VTDatabase.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandRouter.h"
#include "support/ApplicationWindows.h"
#include "support/BackupFixtures.h"
#include "support/FakeBackupService.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/OtherCopies.h"
#include "support/SmallFileSystem.h"
#include "support/WizardDriver.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <sys/stat.h>

namespace {

using vttest::Child;

// The named rows are what a restore must bring back. A dump of this herd is taken once in init,
// and tests compare the restored file with that dump rather than with the file's bytes.
const char* const kHerd = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES (1, 'Daisy', 4, 'F', 0, '20200101000000');
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES (2, 'Bella', 4, 'F', 0, '20210101000000');
)sql";

} // namespace

// Each test drives a real wizard through its widgets, found by object name, while a queue of
// prepared answers replies to its message boxes. The restore runs inside the call to next(), so a
// test can read the final page, the target file and the recorded messages as soon as next()
// returns. QtTest calls init before and cleanup after each test, and again for each data row, so
// the members below are rebuilt every time.
class RestoreWizardTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Held by pointer so that init can replace it: each run gets a new folder and no file name
    // clashes with the previous test's.
    std::unique_ptr<vttest::TempFolder> m_folder;
    // m_herd is the source herd and m_dump its rows. m_herdFolder is a separate subfolder used
    // only for restore targets, so a listing of it shows exactly what a restore left behind.
    std::string m_herd, m_dump, m_herdFolder;
    // Made in init and dropped in cleanup. The on-line tests reach it both through the wizard and
    // through a client of their own that uses its Url().
    std::unique_ptr<vttest::FakeBackupServer> m_server;

    // Gets a wizard past its start page. The source is the object name of a radio button there:
    // "1934" for a backup file, "1935" for the on-line service, "1933" for diskettes. With "1935"
    // the list is asked for inside this call, so the account name must already be in the profile,
    // and a recorder must already exist if a message is expected.
    std::unique_ptr<CRestoreWizard> Wizard(const char* source) {
        auto wizard = std::make_unique<CRestoreWizard>();
        // A QWizard has no current page until it is first shown, so next() would have nothing to
        // leave without this.
        wizard->show();
        Child<QRadioButton>(*wizard, source)->setChecked(true);
        wizard->next();
        return wizard;
    }
    // Reads the result label wherever the wizard stands, so it means something only after a
    // restore has ended.
    static QString FinalText(CRestoreWizard& wizard) { return Child<QLabel>(wizard, "1283")->text(); }
    // The backup file page with its two fields filled.
    std::unique_ptr<CRestoreWizard> FromFile(const std::string& backup, const std::string& target) {
        // Only the fields are filled here. The caller sets up its answers, timers or locks and
        // then calls next() itself, which starts the restore.
        auto wizard = Wizard("1934");
        Child<QLineEdit>(*wizard, "1957")->setText(QString::fromStdString(backup));
        // The download page also has a field named "1958", so the search starts at the current
        // page. A search of the whole wizard could fill the field of the wrong page.
        Child<QLineEdit>(*wizard->currentPage(), "1958")->setText(QString::fromStdString(target));
        return wizard;
    }

private slots:
    void init() {
        // m_settings lives as long as the test object, so the counter gives every run its own
        // subfolder: the first uses "/1", the next "/2". Settings written by one test cannot reach
        // another.
        static int run = 0;
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        vttest::StartFromEmptySettings(folder);
        m_folder = std::make_unique<vttest::TempFolder>();
        m_herd = vttest::MakeHerdFile(*m_folder, "Smith.src", kHerd);
        // Taken before any test touches the herd, so it stays the reference even if a restore were
        // to change its source.
        m_dump = vttest::DumpHerd(m_herd);
        m_herdFolder = m_folder->Path("Herds");
        QDir().mkpath(QString::fromStdString(m_herdFolder));
        // Must come after the switch to the empty settings. The wizard builds its proposed target
        // from this folder, which is why tests expect paths under m_herdFolder.
        platform::Profile::WriteString("Settings", "Default Herd Folder", m_herdFolder);
        m_server = std::make_unique<vttest::FakeBackupServer>();
        m_server->UseForTheProgram();
    }
    // Runs even when a check has ended the test early. The chooser set by fromABackupFile refers
    // to that test's local variables, so it must not outlive the test.
    void cleanup() {
        m_server.reset();
        CHerdWindowDocument::SetFileChooser({});
    }

    // A copy made by the backup wizard and an old compressed one both restore to the same rows; the
    // target proposed is in the herd folder.
    void fromABackupFile_data() {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("copy") << false;
        QTest::newRow("compressed") << true;
    }
    void fromABackupFile() {
        QFETCH(bool, compressed);
        std::string backup = m_folder->Path("Smith.hbkx");
        std::string error;
        QVERIFY(CopyHerdFileToBackup(m_herd, backup, error));
        // The compressed row packs the same copy in the SZDD format under the older extension. The
        // variable is then pointed at that file, so the chooser and the expected question both use
        // the .hbk path.
        if (compressed) {
            const std::string hbk = m_folder->Path("Smith.hbk");
            vttest::WriteFileBytes(hbk, vttest::CompressSZDD(vttest::ReadFileBytes(backup)));
            backup = hbk;
        }
        // Only a request to open is answered. A request to save gets an empty path, so the test
        // cannot pass by asking for the target in a dialog.
        CHerdWindowDocument::SetFileChooser(
            [&](const FileRequest& request) { return request.save ? std::string() : backup; });
        auto wizard = Wizard("1934");
        QCOMPARE(wizard->currentId(), int(CRestoreWizard::pageFile));
        // Picking the backup also fills the target: both Smith.hbkx and Smith.hbk propose
        // Smith.hrdx in the herd folder, with no typing by the test.
        Child<QPushButton>(*wizard, "1959")->click();
        const std::string target = m_herdFolder + "/Smith.hrdx";
        QCOMPARE(Child<QLineEdit>(*wizard->currentPage(), "1958")->text().toStdString(), target);
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        wizard->next();
        // The whole list is compared, so a second question would fail. The target does not exist
        // yet, which is why the text carries no warning about overwriting.
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"Are you sure you want to restore the herd database file " +
                                          target + " from " + backup + "?"});
        QCOMPARE(FinalText(*wizard).toStdString(),
                 "The herd database " + target + " has been successfully restored.");
        QCOMPARE(wizard->m_strRestoredHerdFilePath, target);
        QCOMPARE(vttest::DumpHerd(target), m_dump);
        // The default of 0 differs from the expected 2, so this passes only if the restore really
        // stored the value.
        QCOMPARE(platform::Profile::GetInt("Settings", "LastBackupType", 0), 2);
    }

    // A damaged backup: the herd already there keeps every row and the final page says why.
    void aDamagedBackupLeavesTheHerdAsItWas() {
        const std::string target = vttest::MakeHerdFile(*m_folder, "Herds/Smith.hrdx");
        const std::string before = vttest::DumpHerd(target);
        const std::string backup = m_folder->Path("Smith.hbkx");
        const std::string bytes = vttest::ReadFileBytes(m_herd);
        // Half of the file keeps a valid beginning, so the damage cannot be noticed from the first
        // bytes alone.
        vttest::WriteFileBytes(backup, bytes.substr(0, bytes.size() / 2));
        auto wizard = FromFile(backup, target);
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        wizard->next();
        // Here the target already exists, so the question must warn that its data will be lost.
        // Only this part of the text is checked.
        QVERIFY(messages.Texts().front().find("(WARNING: All data in " + target + " will be overwritten.)") !=
                std::string::npos);
        // Only the first line is fixed. The reason that follows the line break depends on how the
        // damage was detected.
        QVERIFY(FinalText(*wizard).startsWith(QString::fromStdString(
            "Unable to restore herd database file from backup file " + backup + "\n")));
        // The path is set only by a restore that succeeded, so an empty one shows that there is no
        // restored herd to open.
        QVERIFY(wizard->m_strRestoredHerdFilePath.empty());
        QCOMPARE(vttest::DumpHerd(target), before);
    }

    // Cancel during the copy of a large backup file, then Yes: the copy stops, the herd there stays
    // byte for byte as it was, and the wizard says so on its final page instead of closing.
    void cancellingARestoreKeepsTheHerd() {
        const std::string backup = m_folder->Path("Big.hbkx");
        // The recursive query counts from 1 to 8000 and stores 1000 random bytes for each, about 8
        // MB. The copy then lasts long enough for a cancel to arrive while it runs.
        vttest::MakeDatabaseFile(backup,
                                 "CREATE TABLE t (x); INSERT INTO t WITH RECURSIVE c(i) AS (SELECT 1 UNION "
                                 "ALL SELECT i + 1 FROM c WHERE i < 8000) SELECT randomblob(1000) FROM c;");
        const std::string target = vttest::MakeHerdFile(*m_folder, "Herds/Smith.hrdx");
        const std::string before = vttest::ReadFileBytes(target);
        auto wizard = FromFile(backup, target);
        vttest::MessageRecorder messages;
        // The first Yes starts the restore and the second confirms the cancel.
        messages.answers = {platform::IDYES, platform::IDYES};
        // The timer must be set before next(), which does not return until the restore has ended.
        // The click is delivered when the wizard handles events during its work. Tying the timer
        // to the wizard drops it if the wizard is gone.
        QTimer::singleShot(0, wizard.get(), [&] { wizard->button(QWizard::CancelButton)->click(); });
        wizard->next();
        QCOMPARE(messages.Texts().back(),
                 std::string("Are you sure you want to cancel the restore operation?"));
        QVERIFY(wizard->isVisible());
        QCOMPARE(wizard->currentId(), int(CRestoreWizard::pageFinal));
        QCOMPARE(FinalText(*wizard), QString("Restore operation cancelled."));
        QVERIFY(wizard->m_strRestoredHerdFilePath.empty());
        QVERIFY(vttest::ReadFileBytes(target) == before);
        // The one entry is the old herd. A partly written copy left beside it would make the count
        // 2.
        QCOMPARE(static_cast<int>(std::distance(std::filesystem::directory_iterator(m_herdFolder),
                                                std::filesystem::directory_iterator())),
                 1);
    }

    // A herd that a copy of the program has open is not replaced: the page says why and stays.
    void aHerdInUseIsNotReplaced() {
        const std::string backup = m_folder->Path("Smith.hbkx");
        std::string error;
        QVERIFY(CopyHerdFileToBackup(m_herd, backup, error));
        const std::string target = vttest::MakeHerdFile(*m_folder, "Herds/Smith.hrdx");
        const std::string before = vttest::ReadFileBytes(target);
        {
            // The hold lasts to the end of this block. The wizard is declared later and so is
            // destroyed first, which means the herd is in use for the wizard's whole life.
            vttest::HerdHeldByAnotherCopy inUse(target);
            // Checked first, so that a hold that failed to take is not mistaken for a wizard that
            // ignored it.
            QVERIFY(inUse.IsHolding());
            auto wizard = FromFile(backup, target);
            vttest::MessageRecorder messages;
            messages.answers = {platform::IDYES};
            wizard->next();
            QCOMPARE(messages.Texts().back(),
                     "The herd database " + target +
                         " is open in another copy of Vantora.  Close it there and try again.");
            // Unlike a damaged backup or a cancel, this does not lead to the final page: the user
            // can close the other copy and press Next again.
            QCOMPARE(wizard->currentId(), int(CRestoreWizard::pageFile));
        }
        QVERIFY(vttest::ReadFileBytes(target) == before);
    }

    // A herd left by a crash in a read-only file: the restore asks, then is cancelled during its
    // copy. The herd and the journal that recovers it are left as they were, so the herd opens as
    // recovered as it would have before the restore was tried.
    void aCancelledRestoreLeavesACrashedHerdRecoverable() {
        const std::string backup = m_folder->Path("Big.hbkx");
        vttest::MakeDatabaseFile(backup,
                                 "CREATE TABLE t (x); INSERT INTO t WITH RECURSIVE c(i) AS (SELECT 1 UNION "
                                 "ALL SELECT i + 1 FROM c WHERE i < 8000) SELECT randomblob(1000) FROM c;");
        const std::string target = vttest::MakeHerdFile(*m_folder, "Herds/Smith.hrdx", kHerd);
        // Dumped before the crash is staged. These are the rows that recovery must bring back,
        // whereas the bytes read further down are the crashed state that the restore must not
        // touch.
        const std::string rows = vttest::DumpHerd(target);
        vttest::LeaveCrashedWrite(target);
        ::chmod(target.c_str(), 0444);
        // Read after the crash and the change of mode, so any write by the restore to the herd or
        // its journal shows as a difference.
        const std::string herdBytes = vttest::ReadFileBytes(target);
        const std::string journalBytes = vttest::ReadFileBytes(target + "-journal");
        auto wizard = FromFile(backup, target);
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES, platform::IDYES};
        QTimer::singleShot(0, wizard.get(), [&] { wizard->button(QWizard::CancelButton)->click(); });
        wizard->next();
        QCOMPARE(FinalText(*wizard), QString("Restore operation cancelled."));
        QVERIFY(vttest::ReadFileBytes(target) == herdBytes);
        QVERIFY(vttest::ReadFileBytes(target + "-journal") == journalBytes);
        // Both names must remain. Without its journal SQLite would take the half-written herd as
        // complete, and the earlier rows could not be recovered.
        QCOMPARE(vttest::FolderListing(m_herdFolder), std::string("Smith.hrdx Smith.hrdx-journal"));
        // Opened for writing, as the program opens it, the crashed change is rolled back.
        ::chmod(target.c_str(), 0644);
        // The statement only reads, but opening the file this way lets SQLite find the journal and
        // roll it back. That needs write access, hence the change of mode just before.
        vttest::MakeDatabaseFile(target, "SELECT count(*) FROM sqlite_master;");
        // SQLite deletes the journal once the rollback is done, so its absence shows that the
        // recovery ran.
        QVERIFY(!std::filesystem::exists(target + "-journal"));
        QCOMPARE(vttest::ReadValue(target, "PRAGMA integrity_check"), std::string("ok"));
        QCOMPARE(vttest::DumpHerd(target), rows);
    }

    // A close asked for (the frame's button, Escape) while a large restored herd is being put in
    // place does not end the wizard as cancelled after the swap: it finishes, and the restored herd
    // is opened, as Close on the final page does.
    void aCloseDuringTheRenameFinishesAndOpensTheHerd() {
        const std::string source = vttest::MakeHerdFile(*m_folder, "Large.src", kHerd);
        // Adds about 8 MB to a herd that is otherwise valid, so that putting it in place takes
        // noticeable time while it still passes as a herd.
        vttest::MakeDatabaseFile(source,
                                 "CREATE TABLE Padding (x); INSERT INTO Padding WITH RECURSIVE c(i) AS "
                                 "(SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 8000) "
                                 "SELECT randomblob(1000) FROM c;");
        const std::string backup = m_folder->Path("Large.hbkx");
        std::string error;
        QVERIFY(CopyHerdFileToBackup(source, backup, error));
        const std::string target = vttest::MakeHerdFile(*m_folder, "Herds/Smith.hrdx");
        vttest::MessageRecorder messages;
        // The first pass closes the window as its frame button would, the second presses Escape.
        // Both must end the same way.
        for (bool escape : {false, true}) {
            messages.answers = {platform::IDYES};
            // The hook runs just before the rename. It posts the event instead of sending it, so
            // the wizard meets the request only when it next handles events, after the hook has
            // returned. The hook lasts for one pass.
            platform::testing::ScopedBeforeRename duringTheRename([escape](const std::string&) {
                // Finds the wizard as the modal window, so this test must go through
                // RunRestoreWizard and not through the Wizard helper, which only shows it.
                QWidget* wizard = QApplication::activeModalWidget();
                QVERIFY(wizard);
                if (escape)
                    QCoreApplication::postEvent(wizard, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
                else
                    QCoreApplication::postEvent(wizard, new QCloseEvent);
            });
            // Must be set up before RunRestoreWizard, which does not return until the modal wizard
            // has closed.
            vttest::WhenModal<CRestoreWizard>([&](CRestoreWizard& wizard) {
                Child<QRadioButton>(wizard, "1934")->setChecked(true);
                wizard.next();
                Child<QLineEdit>(wizard, "1957")->setText(QString::fromStdString(backup));
                Child<QLineEdit>(*wizard.currentPage(), "1958")->setText(QString::fromStdString(target));
                wizard.next();
                // No Close: the request posted during the rename ends the wizard.
            });
            // Starts empty in each pass, so the path from the first pass cannot satisfy the check
            // in the second.
            std::string opened;
            RunRestoreWizard(false, [&](const std::string& path) {
                opened = path;
                return true;
            });
            QCOMPARE(opened, target);
            QVERIFY(vttest::ReadFileBytes(target) == vttest::ReadFileBytes(backup));
        }
    }

    // On-line: the list of the account, the chosen backup downloaded, checked and put in place. A
    // backup named "../x" lands in the herd folder as "x".
    void fromTheOnlineService() {
        // The test's own client fills the account, so the wizard finds a backup that came through
        // the normal upload. A result of 0 means the upload succeeded.
        CTWSBackup client(CTWSBackup::kClientID, m_server->Url());
        QCOMPARE(client.UploadBackup("farm", "Vantora", m_herd, "key", 1), 0);
        // Renamed in the service's store after the upload. Joined to the herd folder unchanged,
        // "../x" would land one level above it; the list and the proposed target must both show
        // plain "x".
        m_server->service.backups[0].name = "../x";
        platform::Profile::WriteString("Backup", "AccountName", "farm");
        auto wizard = Wizard("1935");
        QCOMPARE(wizard->currentId(), int(CRestoreWizard::pageOnlineList));
        auto* list = Child<QTreeWidget>(*wizard, "1924");
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QString("x"));
        // Nothing is selected when the list first appears, so Next stays disabled until a backup
        // is chosen.
        QVERIFY(!wizard->button(QWizard::NextButton)->isEnabled());
        list->topLevelItem(0)->setSelected(true);
        QVERIFY(wizard->button(QWizard::NextButton)->isEnabled());
        wizard->next();
        QCOMPARE(wizard->currentId(), int(CRestoreWizard::pageOnlineDownload));
        const std::string target = m_herdFolder + "/x";
        QCOMPARE(Child<QLineEdit>(*wizard->currentPage(), "1958")->text().toStdString(), target);

        // The wrong key first: the service refuses, nothing is written.
        Child<QLineEdit>(*wizard, "1939")->setText("wrong");
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        wizard->next();
        QCOMPARE(FinalText(*wizard), QString("The security key that you provided was incorrect."));
        QVERIFY(!std::filesystem::exists(target));
        QVERIFY(wizard->m_strRestoredHerdFilePath.empty());

        // The first wizard has ended on its final page, so the second attempt needs a new one,
        // which asks for the list again.
        auto again = Wizard("1935");
        Child<QTreeWidget>(*again, "1924")->topLevelItem(0)->setSelected(true);
        again->next();
        Child<QLineEdit>(*again, "1939")->setText("key");
        // The earlier Yes was used up by the refused attempt, so the queue is filled again.
        messages.answers = {platform::IDYES};
        again->next();
        QCOMPARE(FinalText(*again).toStdString(),
                 "The herd database " + target + " has been successfully restored.");
        QCOMPARE(vttest::DumpHerd(target), m_dump);
        QCOMPARE(again->m_strRestoredHerdFilePath, target);
        // The dump above has already shown that the herd exists. This adds that no download or
        // temporary file was left next to it.
        for (const auto& entry : std::filesystem::directory_iterator(m_herdFolder))
            QCOMPARE(entry.path().filename().string(), std::string("x"));
    }

    // Back from the download page asks the service again; a download whose reply lacks a text the
    // client needs is told as a code without a text of its own.
    void backAsksAgainAndAnIncompleteReplyIsAnUnknownCode() {
        CTWSBackup client(CTWSBackup::kClientID, m_server->Url());
        QCOMPARE(client.UploadBackup("farm", "Vantora", m_herd, "key", 1), 0);
        platform::Profile::WriteString("Backup", "AccountName", "farm");
        auto wizard = Wizard("1935");
        auto* list = Child<QTreeWidget>(*wizard, "1924");
        QCOMPARE(list->topLevelItemCount(), 1);
        list->topLevelItem(0)->setSelected(true);
        wizard->next();
        QCOMPARE(wizard->currentId(), int(CRestoreWizard::pageOnlineDownload));
        const std::string other = m_folder->Path("Jones.src");
        vttest::WriteFileBytes(other, vttest::ReadFileBytes(m_herd));
        // Uploaded while the wizard stands on the download page. The list can grow from 1 to 2
        // only if going back asks the service again instead of showing the old answer.
        QCOMPARE(client.UploadBackup("farm", "Vantora", other, "key", 1), 0);
        wizard->back();
        QCOMPARE(wizard->currentId(), int(CRestoreWizard::pageOnlineList));
        QCOMPARE(list->topLevelItemCount(), 2);

        // The tree widget is the same one as before, but its items are fetched anew because the
        // list has been filled again.
        list->topLevelItem(1)->setSelected(true);
        wizard->next();
        Child<QLineEdit>(*wizard, "1939")->setText("key");
        // Switched on only now, so the upload and both list replies were complete and just the
        // download reply lacks its text.
        m_server->service.omitText = true;
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        wizard->next();
        QCOMPARE(FinalText(*wizard),
                 QString("Unknown error code (12) from server: Element ID 15: Element not found"));
        QVERIFY(wizard->m_strRestoredHerdFilePath.empty());
    }

    // An account the service does not know: the list page says so and stays.
    void unknownAccountStaysOnTheList() {
        platform::Profile::WriteString("Backup", "AccountName", "nobody");
        // Must exist before the wizard is made, because the message appears while the list page is
        // being entered.
        vttest::MessageRecorder messages;
        auto wizard = Wizard("1935");
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"The user name 'nobody' was not found.  Type a valid user "
                                          "name and click 'Refresh'."});
        QCOMPARE(wizard->currentId(), int(CRestoreWizard::pageOnlineList));
    }

    // A diskette set in a folder: checked, joined and put in place; a foreign volume stops it and a
    // set without a total size still restores.
    void fromADisketteSet_data() {
        QTest::addColumn<bool>("foreign");
        // QFETCH needs the exact column type, so the rows below cast their numbers to qint64; a
        // plain int would not match.
        QTest::addColumn<qint64>("totalSize");
        QTest::newRow("whole set") << false << qint64(-1);
        QTest::newRow("foreign volume") << true << qint64(-1);
        QTest::newRow("no total size") << false << qint64(0);
    }
    void fromADisketteSet() {
        QFETCH(bool, foreign);
        QFETCH(qint64, totalSize);
        const std::string volumes = m_folder->Path("volumes");
        QDir().mkpath(QString::fromStdString(volumes));
        const std::string bytes = vttest::ReadFileBytes(m_herd);
        vttest::VolumeSpec spec;
        // As with the on-line name, the folder part must be dropped: the target becomes Smith.hrdx
        // inside the herd folder.
        spec.herdName = "../Smith";
        spec.totalSize = totalSize;
        // The division rounds down, so one is added: 100 bytes would give pieces of 34, and three
        // of them cover the whole where three of 33 would leave a byte over.
        const auto paths = vttest::WriteVolumeSet(volumes, bytes, bytes.size() / 3 + 1, spec);
        if (foreign) {
            // Paths count from 0, so paths[2] is volume 3. Its 84-byte header is cut off and
            // replaced by one that differs only in the stamp; the number and the data stay right,
            // so the stamp alone must give it away.
            vttest::VolumeSpec other = spec;
            other.stamp = "19990101000000";
            vttest::WriteFileBytes(paths[2], vttest::VolumeHeader(other, 3) +
                                                 vttest::ReadFileBytes(paths[2]).substr(84));
        }
        vttest::AnswerFolderDialog(volumes);
        auto wizard = Wizard("1933");
        QCOMPARE(wizard->currentId(), int(CRestoreWizard::pageFloppy));
        // The target is unknown until the set has been read, so its field stays hidden at first.
        // The first Next reads the folder and fills it, and the second does the restore.
        QVERIFY(Child<QLineEdit>(*wizard, "1273")->isHidden());
        wizard->next(); // no drive to look in: Next asks for the folder
        const std::string target = m_herdFolder + "/Smith.hrdx";
        QCOMPARE(Child<QLineEdit>(*wizard, "1273")->text().toStdString(), target);
        QCOMPARE(Child<QLabel>(*wizard, "1524")->text(), QString("Click 'Next' to begin."));
        wizard->next();
        QCOMPARE(wizard->currentId(), int(CRestoreWizard::pageFinal));
        if (foreign) {
            QCOMPARE(FinalText(*wizard).toStdString(),
                     "The file " + paths[2] + " does not belong to this backup set.");
            QVERIFY(!std::filesystem::exists(target));
        } else {
            QCOMPARE(FinalText(*wizard), QString("Restore successful."));
            QCOMPARE(vttest::DumpHerd(target), m_dump);
            QCOMPARE(wizard->m_strRestoredHerdFilePath, target);
        }
        // A refused set must leave the folder empty, with no partly joined file; a good one leaves
        // just the herd.
        QCOMPARE(static_cast<int>(std::distance(std::filesystem::directory_iterator(m_herdFolder),
                                                std::filesystem::directory_iterator())),
                 foreign ? 0 : 1);
    }

    // The restore command: refused while a herd is open; otherwise the restored herd is opened, and
    // a failed open is told.
    void theRestoreCommandOpensTheRestoredHerd() {
        vttest::MessageRecorder messages;
        // No handler for a modal wizard is set up here, so the call has to return after its
        // message without showing one.
        RunRestoreWizard(true, [](const std::string&) { return true; });
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"To restore your herd database from a backup, first close all "
                                          "windows in Vantora.  Then select 'Restore Herd Database' "
                                          "from the Tools menu."});
        const std::string backup = m_folder->Path("Smith.hbkx");
        std::string error;
        QVERIFY(CopyHerdFileToBackup(m_herd, backup, error));
        // The second pass restores over the herd of the first, so its question also warns of
        // overwriting. It is still a single question, which keeps the counts below right.
        for (bool opens : {true, false}) {
            messages.messages.clear();
            messages.answers = {platform::IDYES};
            vttest::WhenModal<CRestoreWizard>([&](CRestoreWizard& wizard) {
                Child<QRadioButton>(wizard, "1934")->setChecked(true);
                wizard.next();
                Child<QLineEdit>(wizard, "1957")->setText(QString::fromStdString(backup));
                Child<QLineEdit>(*wizard.currentPage(), "1958")
                    ->setText(QString::fromStdString(m_herdFolder + "/Smith.hrdx"));
                wizard.next();
                // Finish closes the wizard, and only then does RunRestoreWizard hand the restored
                // path to the callback below.
                wizard.button(QWizard::FinishButton)->click();
            });
            std::string opened;
            RunRestoreWizard(false, [&](const std::string& path) {
                opened = path;
                return opens;
            });
            QCOMPARE(opened, m_herdFolder + "/Smith.hrdx");
            // A successful open leaves just the restore question; a failed one adds the notice
            // that the file could not be opened.
            QCOMPARE(messages.Texts().size(), size_t(opens ? 1 : 2));
            if (!opens)
                QCOMPARE(messages.Texts().back(),
                         std::string("Vantora was not able to open the restored file."));
        }
    }

    // Where users meet it: Restore in the Tools menu of the main window and the welcome page's link.
    void restoreFromTheMainWindowAndTheWelcomePage() {
        const std::string backup = m_folder->Path("Smith.hbkx");
        std::string error;
        QVERIFY(CopyHerdFileToBackup(m_herd, backup, error));
        CVantoraApp app({"vantora", "/english"}, vttest::QuietStart());
        std::vector<std::string> opened;
        // Replaces real herd opening. The path is noted and a plain document returned, so the
        // application counts a herd as open, which the refusal further down relies on.
        app.SetHerdOpener([&](const std::string& path) {
            opened.push_back(path);
            return std::make_unique<platform::Document>();
        });
        QVERIFY(app.InitInstance());
        // After the application's own message boxes are installed.
        vttest::MessageRecorder messages;
        // Only prepares the answers and the steps for the next wizard; the command that follows
        // starts it. The name is captured by value because the steps run after this call has
        // returned, while the other captures belong to the test itself.
        auto restore = [&](const std::string& name) {
            messages.messages.clear();
            messages.answers = {platform::IDYES};
            vttest::WhenModal<CRestoreWizard>([&, name](CRestoreWizard& wizard) {
                Child<QRadioButton>(wizard, "1934")->setChecked(true);
                wizard.next();
                Child<QLineEdit>(wizard, "1957")->setText(QString::fromStdString(backup));
                Child<QLineEdit>(*wizard.currentPage(), "1958")
                    ->setText(QString::fromStdString(m_herdFolder + "/" + name));
                wizard.next();
                wizard.button(QWizard::FinishButton)->click();
            });
        };
        restore("FromMenu.hrdx");
        // Execute returns only after the wizard has closed and the herd was handed to the opener,
        // so the list can be checked at once.
        QVERIFY(app.GetMainFrame()->GetRouter().Execute(32896));
        QCOMPARE(opened, std::vector<std::string>{m_herdFolder + "/FromMenu.hrdx"});

        CWelcomeView* welcome = app.GetMainFrame()->findChild<CWelcomeView*>();
        QVERIFY(welcome);
        {
            // With a herd open the restore only says how to reach it.
            messages.messages.clear();
            // The link still reports true although nothing is restored: it was handled, and the
            // document opened from the menu is what blocks it.
            QVERIFY(welcome->RunLink("vt:restore"));
            QCOMPARE(messages.Texts().size(), size_t(1));
            QVERIFY(messages.Texts()[0].rfind("To restore your herd database from a backup, first close",
                                              0) == 0);
        }
        // Without this the second restore would be refused like the one above, and its prepared
        // wizard steps would never run.
        app.CloseDocument(app.GetDocuments().front());
        restore("FromWelcome.hrdx");
        QVERIFY(welcome->RunLink("vt:restore"));
        QCOMPARE(opened.back(), m_herdFolder + "/FromWelcome.hrdx");
        QCOMPARE(vttest::DumpHerd(opened.back()), m_dump);
        app.ExitInstance();
    }
};

// Creates the application object that the widgets need and runs the slots. The generated file is
// included below because a class with Q_OBJECT defined in a .cpp file needs its meta-object code
// in the same file.
QTEST_MAIN(RestoreWizardTest)
#include "RestoreWizardTest.moc"
