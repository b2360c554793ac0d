/*
 * Drives the New Herd wizard through its real widgets and checks pages, messages and files on disk
 * against exact expectations. Some tests construct the wizard directly, set its herd folder and
 * click through it. Others start the application, queue a handler with WhenShown and then execute
 * command 57600; the handler must be queued first, because that call does not return until the
 * handler has closed the wizard. A MessageRecorder stands in for message boxes, giving the
 * prepared answers and keeping the texts until a test clears them. Herd files are made in
 * temporary directories.
 */
#include "setup/ui/NewHerdWizard.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "database/VTDatabase.h"
#include "platform/core/FileAccess.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/WindowMessageSink.h"
#include "setup/HerdSetup.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/OtherCopies.h"
#include "windowkit/ui/HelpButton.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace {

// The wizard's push buttons carry their command ID in decimal as object name, so the literal 2
// used further down finds the button named "2". An ID without a button gives null, which the
// callers dereference unchecked.
QPushButton* Button(QWidget& wizard, int id) {
    return wizard.findChild<QPushButton*>(QString::number(id));
}

// The search covers the whole widget tree, hidden pages included, so finding a radio button does
// not show that its page is the active one.
QRadioButton* Radio(QWidget& wizard, const char* id) {
    return wizard.findChild<QRadioButton*>(id);
}

// A file that is missing and one that is empty both give an empty string, so comparing with known
// text also proves that the file is still there.
std::string Contents(const std::string& path) {
    std::ostringstream out;
    out << std::ifstream(path).rdbuf();
    return out.str();
}

} // namespace

using vttest::WhenShown;

// One object serves the whole run and Qt Test calls its private slots one by one, so m_settings is
// the same directory for all of them.
class NewHerdWizardTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    // Qt Test calls this before each test function. Creating a herd stores "Default Herd Folder",
    // for example, and without a fresh start that value would reach the tests that follow.
    void init() {
        vttest::StartFromEmptySettings(m_settings.path());
    }

    // Three rules for building the path: a name without an extension gets .hrdx, a name that has
    // one keeps it, and a slash already ending the folder is not doubled.
    void fileNames() {
        QCOMPARE(HerdFilePath("/herds", "Smith Farm"), std::string("/herds/Smith Farm.hrdx"));
        QCOMPARE(HerdFilePath("/herds", "smith.db"), std::string("/herds/smith.db"));
        QCOMPARE(HerdFilePath("/herds/", "Smith"), std::string("/herds/Smith.hrdx"));
    }

    void pagesOfferTheirButtonsAndCheckTheName() {
        QTemporaryDir dir;
        const std::string folder = dir.filePath("Herds").toStdString();
        vttest::MessageRecorder messages;
        CNewHerdWizard wizard(nullptr);
        // The folder is only named here and does not exist yet, so the later is_directory check
        // proves that the wizard made it.
        wizard.m_namePage.SetHerdFolder(folder);
        // Preset before the wizard is shown. The Contents page must open with data0 checked, and
        // clicking data2 there must then replace this value.
        wizard.m_dataPage.m_nDataChoice = 0;
        wizard.show();
        QCOMPARE(wizard.windowTitle(), QString("New Herd Wizard"));
        QPushButton* back = Button(wizard, ID_WIZBACK);
        QPushButton* next = Button(wizard, ID_WIZNEXT);
        QPushButton* finish = Button(wizard, ID_WIZFINISH);
        // Species: Next only, cattle chosen; the picture shows the animals chosen, and "?" the
        // wizard's help.
        QVERIFY(!back->isEnabled() && next->isEnabled() && finish->isHidden());
        QVERIFY(Radio(wizard, "cattle")->isChecked());
        QVERIFY(wizard.GetHelpButton()->isVisible());
        QCOMPARE(wizard.GetHelpButton()->GetHelpTopic(), std::string("NewHerdWizard"));
        // The label is looked up and converted to an image at each call, so the comparisons are
        // between pixels and do not depend on which pixmap object the label holds.
        auto picture = [&] { return wizard.findChild<QLabel*>("banner")->pixmap().toImage(); };
        const QImage cattle = picture();
        QVERIFY(!cattle.isNull());
        Radio(wizard, "goats")->click();
        const QImage goats = picture();
        QVERIFY(goats != cattle);
        Radio(wizard, "cattle")->click();
        QCOMPARE(picture(), cattle);
        // Goats are chosen again before leaving the page, so that the values checked next differ
        // from the defaults and cannot pass by chance.
        Radio(wizard, "goats")->click();
        next->click();
        // This counts from zero, goats being 1, while the SpeciesID stored in a goat herd is 2.
        QCOMPARE(wizard.m_speciesPage.m_nSpecies, 1);
        QCOMPARE(picture(), goats);

        // Name: Back and Next; the herd folder is made and shown as it is.
        QCOMPARE(wizard.GetActiveIndex(), 1);
        QVERIFY(back->isEnabled() && next->isEnabled() && finish->isHidden());
        QVERIFY(std::filesystem::is_directory(folder));
        QCOMPARE(wizard.findChild<QLabel*>("folder")->text().toStdString(), folder);
        auto* name = wizard.findChild<QLineEdit*>("name");
        QCOMPARE(name->maxLength(), 50);
        next->click();
        back->click(); // the check runs whichever way the page is left
        QCOMPARE(wizard.GetActiveIndex(), 1);
        // Two equal entries, one for each refused click. The list has a count and a value, so a
        // check that ran on Next alone would leave one entry and fail.
        QCOMPARE(messages.Texts(), std::vector<std::string>(2, "Please provide a herd name."));

        // An existing file: No keeps the page and the name, Yes goes on without deleting it.
        const std::string existing = folder + "/Smith.hrdx";
        std::ofstream(existing) << "old herd";
        // Texts() is compared as a whole list, so the two earlier messages have to go first.
        messages.messages.clear();
        name->setText("Smith");
        // The answer must be ready before the click, because the question is asked and answered
        // inside it.
        messages.answers = {platform::IDNO};
        next->click();
        QCOMPARE(wizard.GetActiveIndex(), 1);
        QCOMPARE(name->text(), QString("Smith"));
        QCOMPARE(
            messages.Texts(),
            std::vector<std::string>{"The file '" + existing +
                                     "' already exists. Do you want to overwrite this file?  (If you answer "
                                     "Yes, all data in the existing herd database will be lost.)"});
        QCOMPARE(int(messages.messages[0].buttons), int(platform::MsgButtons::YesNo));
        QCOMPARE(messages.messages[0].defaultAnswer, int(platform::IDNO));
        messages.answers = {platform::IDYES};
        next->click();
        QCOMPARE(wizard.GetActiveIndex(), 2);
        QVERIFY(std::filesystem::exists(existing));

        // Contents: Back and Finish, with the caller's preset choice; the goats still in the picture.
        QVERIFY(back->isEnabled() && next->isHidden() && finish->isVisible());
        QCOMPARE(picture(), goats);
        // Going back and forward again runs the name check a second time. The file still exists,
        // so the question returns and needs another Yes.
        back->click();
        QCOMPARE(wizard.GetActiveIndex(), 1);
        messages.answers = {platform::IDYES};
        next->click();
        QCOMPARE(wizard.GetActiveIndex(), 2);
        QCOMPARE(finish->text(), QString("Finish"));
        QVERIFY(Radio(wizard, "data0")->isChecked());
        Radio(wizard, "data2")->click();
        finish->click();
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        // The choices are read from the page members after the dialog has been accepted, so they
        // must outlast its closing.
        QCOMPARE(wizard.m_dataPage.m_nDataChoice, 2);
        QCOMPARE(wizard.m_namePage.m_strHerdFilePath, existing);
        QCOMPARE(wizard.m_namePage.m_strFolder, folder);
    }

    void changeFolderAndAFolderThatCannotHoldTheFile() {
        QTemporaryDir dir;
        vttest::MessageRecorder messages;
        const std::string chosen = dir.filePath("Chosen").toStdString();
        std::filesystem::create_directories(chosen);
        std::string offered;
        QString title;
        // Queues the answer to the next folder picker. The handler runs after this lambda has
        // returned, hence the copy of folder, while offered and title are captured by reference to
        // bring the results out to the test.
        auto choose = [&](const std::string& folder) {
            WhenShown<QFileDialog>([&, folder](QFileDialog& dialog) {
                offered = dialog.directory().absolutePath().toStdString();
                title = dialog.windowTitle();
                dialog.selectFile(QString::fromStdString(folder));
                // accept() is protected in QFileDialog, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(&dialog, "accept");
            });
        };
        choose(chosen);
        CNewHerdWizard wizard(nullptr);
        // The picker should open in the folder currently set, which is why this path, and not the
        // chosen one, is expected in offered.
        wizard.m_namePage.SetHerdFolder(dir.path().toStdString());
        wizard.show();
        Button(wizard, ID_WIZNEXT)->click();
        wizard.findChild<QPushButton*>("change")->click();
        QCOMPARE(offered, dir.path().toStdString());
        QCOMPARE(title, QString("Select the folder where you want this herd database to be created."));
        QCOMPARE(wizard.findChild<QLabel*>("folder")->text().toStdString(), chosen);
        wizard.findChild<QLineEdit*>("name")->setText("Herd");
        Button(wizard, ID_WIZNEXT)->click();
        QCOMPARE(wizard.GetActiveIndex(), 2);
        QVERIFY(!std::filesystem::exists(chosen + "/Herd.hrdx")); // proved and removed again

        // A folder taken away after it was chosen: the reason is shown and the page stays.
        // (The folder is shown as chosen: a folder made a moment ago is not always listed yet
        // when the folder picker is answered.)
        const std::string gone = chosen + "/gone";
        std::filesystem::create_directories(gone);
        CNewHerdWizard second(nullptr);
        second.show();
        Button(second, ID_WIZNEXT)->click();
        // The page takes its folder from the label's text: the message expected below names this
        // path although no picker was used. The folder is removed only after that, so the failure
        // appears at Next and not when the page opens.
        second.findChild<QLabel*>("folder")->setText(QString::fromStdString(gone));
        std::filesystem::remove(gone);
        second.findChild<QLineEdit*>("name")->setText("Herd");
        Button(second, ID_WIZNEXT)->click();
        QCOMPARE(second.GetActiveIndex(), 1);
        // The recorder has been listening since the start of the test, so this single entry also
        // shows that the first wizard went through without a message.
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"Vantora is unable to create the file '" + chosen +
                                          "/gone/Herd.hrdx'. Reason: No such file or directory"});
    }

    // File New runs the wizard; the herd comes from the template of its species and the interface
    // language, and opens in its explorer.
    void fileNewCreatesAHerdFromEachTemplate() {
        QTemporaryDir dir;
        CVantoraApp app({"vantora", "/english"}, vttest::QuietStart());
        InstallHerdDocuments(app);
        QVERIFY(app.InitInstance());
        vttest::MessageRecorder messages;
        // One row for each species and language tried. preset is the index of the data button
        // found checked on the Contents page, dataChoice the one then clicked, and animals the
        // expected row count, kept as text because ReadValue's result is compared as a string.
        struct Case {
            const char* name;
            bool goats;
            int language;
            int dataChoice;
            int preset;
            const char* animals; // empty: refused
        };
        // Only English cows start with choice 0; the other rows start with 3. In the rows that
        // succeed, choice 0 gives 200 animals and choice 3 gives none. Species and language decide
        // together whether a herd can be made: Portuguese cows are accepted, Portuguese goats
        // refused.
        const Case cases[] = {
            {"English cows", false, kEnglish, 0, 0, "200"},
            {"English goats", true, kEnglish, 3, 3, "0"},
            {"Spanish cows", false, kSpanish, 3, 3, "0"},
            {"Spanish goats", true, kSpanish, 0, 3, "200"},
            {"Portuguese cows", false, kPortuguese, 0, 3, "200"},
            {"Turkish cows", false, kTurkish, 3, 3, ""},
            {"Turkish goats", true, kTurkish, 3, 3, ""},
            {"Portuguese goats", true, kPortuguese, 3, 3, ""},
        };
        for (const Case& c : cases) {
            app.SetLanguage(c.language);
            messages.messages.clear();
            const std::string path = dir.filePath(c.name).toStdString() + ".hrdx";
            // Stays -1 if the handler never runs or no data button is checked, and then matches no
            // row.
            int preset = -1;
            WhenShown<CNewHerdWizard>([&](CNewHerdWizard& wizard) {
                Radio(wizard, c.goats ? "goats" : "cattle")->click();
                Button(wizard, ID_WIZNEXT)->click();
                wizard.findChild<QLineEdit*>("name")->setText(c.name);
                wizard.findChild<QLabel*>("folder")->setText(dir.path());
                Button(wizard, ID_WIZNEXT)->click();
                // The preset has to be read before the click below changes the selection.
                for (int i = 0; i < 4; ++i)
                    if (Radio(wizard, ("data" + std::to_string(i)).c_str())->isChecked())
                        preset = i;
                Radio(wizard, ("data" + std::to_string(c.dataChoice)).c_str())->click();
                Button(wizard, ID_WIZFINISH)->click();
            });
            app.GetMainFrame()->GetRouter().Execute(57600);
            QCOMPARE(preset, c.preset);
            if (!*c.animals) {
                // The row's name goes with the check, since one test function covers all the rows
                // and a bare failure would not tell which one broke.
                QVERIFY2(app.GetDocuments().empty(), c.name);
                // The expected text passes through Translate while the row's language is still
                // set, so it is compared in the language the user would see.
                QCOMPARE(messages.Texts(), std::vector<std::string>{Translate(
                                               "Vantora does not yet support creating a new database in your "
                                               "current language.")});
                QVERIFY(!std::filesystem::exists(path));
                continue;
            }
            QVERIFY2(messages.Texts().empty(), c.name);
            QCOMPARE(app.GetDocuments().size(), size_t(1));
            auto* herd = dynamic_cast<CHerdWindowDocument*>(app.GetDocuments().front());
            QCOMPARE(herd->GetHerd().GetPathName(), path);
            QCOMPARE(herd->GetHerd().GetSpeciesID(), c.goats ? 2 : 1);
            QCOMPARE(herd->GetViews().size(), size_t(1)); // its explorer
            QCOMPARE(vttest::ReadValue(path, "SELECT COUNT(*) FROM Animal"), std::string(c.animals));
            QCOMPARE(vttest::ReadValue(path, "SELECT SpeciesID FROM HerdInfo"),
                     std::string(c.goats ? "2" : "1"));
            // A successful creation also remembers the folder for the next herd.
            QCOMPARE(platform::Profile::GetString("Settings", "Default Herd Folder", ""),
                     dir.path().toStdString());
            app.GetMainFrame()->GetMdiArea()->closeAllSubWindows();
            // Documents may go only once the event loop has run, hence the wait. The next row
            // counts on an empty list, as it expects exactly one document and takes the front one.
            QTRY_VERIFY(app.GetDocuments().empty());
        }
        // Cancel: nothing is made and nothing is said.
        messages.messages.clear();
        WhenShown<CNewHerdWizard>([](CNewHerdWizard& wizard) { Button(wizard, 2)->click(); });
        app.GetMainFrame()->GetRouter().Execute(57600);
        QVERIFY(app.GetDocuments().empty());
        QVERIFY(messages.Texts().empty());
        app.ExitInstance();
    }
    // What lies at the path is looked at, never opened: a pipe, a folder or an unreadable file is
    // refused at once with its reason, and Enter at the overwrite question answers No.
    void whatLiesAtThePathIsNeverOpened() {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        // Opening a pipe for reading blocks until something writes to it, so a wizard that opened
        // the path would hang here instead of failing a check.
        QCOMPARE(::mkfifo((folder + "/Pipe.hrdx").c_str(), 0644), 0);
        std::filesystem::create_directory(folder + "/Folder.hrdx");
        const std::string locked = folder + "/Locked.hrdx";
        const std::string existing = folder + "/Smith.hrdx";
        std::ofstream(locked) << "locked herd";
        std::ofstream(existing) << "old herd";
        // Held in an optional so that reset() can end the simulated failure before the end of the
        // test, when the file's contents are read back.
        std::optional<platform::testing::ScopedReadFailure> unreadable(std::in_place, locked, EACCES);

        CNewHerdWizard wizard(nullptr);
        wizard.m_namePage.SetHerdFolder(folder);
        wizard.show();
        Button(wizard, ID_WIZNEXT)->click();
        auto* name = wizard.findChild<QLineEdit*>("name");
        {
            // The recorder lives only in this block, because the last part of the test needs a
            // real message box on the screen.
            vttest::MessageRecorder messages;
            const std::pair<const char*, const char*> cases[] = {
                {"Pipe", "This is not a regular file."},
                {"Folder", "Is a directory"},
                {"Locked", "Permission denied"},
            };
            for (const auto& [herd, reason] : cases) {
                messages.messages.clear();
                name->setText(herd);
                Button(wizard, ID_WIZNEXT)->click();
                QCOMPARE(wizard.GetActiveIndex(), 1);
                // Something lies at each of the three paths, yet the reason is the only message:
                // the overwrite question is not asked first.
                QCOMPARE(messages.Texts(),
                         std::vector<std::string>{"Vantora is unable to create the file '" + folder + "/" +
                                                  herd + ".hrdx'. Reason: " + reason});
            }
        }
        unreadable.reset();
        QCOMPARE(Contents(locked), std::string("locked herd"));

        // The real question box: Enter presses No, the page stays and the old file is kept.
        platform::MessageSink previous = platform::InstallWindowMessageSink();
        QString asked;
        // Queued before the click, because the click blocks in the box's own event loop and only a
        // timer can act inside it. The wait is needed as the timer may fire before the box is the
        // active modal widget.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            asked = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        name->setText("Smith");
        Button(wizard, ID_WIZNEXT)->click();
        platform::SetMessageSink(previous);
        QVERIFY(asked.startsWith("The file '" + QString::fromStdString(existing) + "' already exists."));
        QCOMPARE(wizard.GetActiveIndex(), 1);
        QCOMPARE(Contents(existing), std::string("old herd"));
    }

    // A herd open in the program is never replaced by a new one, under its own name or another
    // name of the same file; it goes on working.
    void aNewHerdIsNeverMadeOverAnOpenHerd() {
        QTemporaryDir dir;
        CVantoraApp app({"vantora", "/english"}, vttest::QuietStart());
        InstallHerdDocuments(app);
        QVERIFY(app.InitInstance());
        vttest::MessageRecorder messages;
        const std::string path = dir.filePath("Open.hrdx").toStdString();
        // Runs the wizard once through the application and returns whether Next left it on the
        // Name page. Each path through the handler ends by clicking Finish or Cancel, as Execute
        // would otherwise not return. The captured locals stay valid because the handler runs
        // inside that call.
        auto newHerd = [&](const char* name, bool finish) {
            bool stayed = false;
            WhenShown<CNewHerdWizard>([&, name, finish](CNewHerdWizard& wizard) {
                Button(wizard, ID_WIZNEXT)->click();
                wizard.findChild<QLineEdit*>("name")->setText(name);
                wizard.findChild<QLabel*>("folder")->setText(dir.path());
                Button(wizard, ID_WIZNEXT)->click();
                stayed = wizard.GetActiveIndex() == 1;
                if (finish && !stayed) {
                    Radio(wizard, "data3")->click();
                    Button(wizard, ID_WIZFINISH)->click();
                } else {
                    Button(wizard, 2)->click();
                }
            });
            app.GetMainFrame()->GetRouter().Execute(57600);
            return stayed;
        };
        // Creates the herd and leaves it open, which is the state the rest of the test depends on.
        QVERIFY(!newHerd("Open", true));
        QCOMPARE(app.GetDocuments().size(), size_t(1));
        // A second name for the same file. Comparing path strings would not match it with the open
        // herd, so the wizard has to recognise the file itself.
        std::filesystem::create_symlink(path, dir.filePath("Alias.hrdx").toStdString());

        for (const char* name : {"Open", "Alias"}) {
            messages.messages.clear();
            QVERIFY(newHerd(name, true));
            // The message names the path as typed, Alias.hrdx for the link and not its target. It
            // is the only one, so the overwrite question does not come first.
            QCOMPARE(
                messages.Texts(),
                std::vector<std::string>{"The herd database " + dir.filePath(name).toStdString() +
                                         ".hrdx is open.  Please close it before creating a new herd in its "
                                         "file."});
        }
        QCOMPARE(app.GetDocuments().size(), size_t(1));
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app.GetDocuments().front());
        // Written through the open document and read back through the path. Had the file been
        // replaced, the document would still hold the old one and the new name would not be found
        // at the path.
        herd->GetHerd().GetDatabase()->ExecuteSQL("UPDATE HerdInfo SET FarmName = 'Still open'");
        QCOMPARE(vttest::ReadValue(path, "SELECT FarmName FROM HerdInfo"), std::string("Still open"));
        app.GetMainFrame()->GetMdiArea()->closeAllSubWindows();
        QTRY_VERIFY(app.GetDocuments().empty());
        app.ExitInstance();
    }

    // File > New over a herd that another copy of the program holds open is refused as over one open
    // here; over a herd left by a crash it makes a whole new herd: the old herd's journal never
    // reaches it.
    void fileNewOverAHerdOfAnotherCopyOrLeftByACrash() {
        QTemporaryDir dir;
        vttest::TempFolder files;
        const std::string path = dir.filePath("Crashed.hrdx").toStdString();
        // The old herd holds one animal, Old Daisy, so a count of 0 at the end can only come from
        // a new herd and not from the old one left in place.
        std::filesystem::copy_file(
            vttest::MakeHerdFile(files, "old.src",
                                 "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, "
                                 "DoNotBreed) VALUES (1, 'Old Daisy', 4, 'F', 0);"),
            path);
        CVantoraApp app({"vantora", "/english"}, vttest::QuietStart());
        InstallHerdDocuments(app);
        QVERIFY(app.InitInstance());
        vttest::MessageRecorder messages;
        // Runs the wizard on Crashed.hrdx and returns whether it stayed on the Name page, in which
        // case it is cancelled. Otherwise choice 3 is taken, the one that gives a herd without
        // animals.
        auto newHerd = [&] {
            bool stayed = false;
            WhenShown<CNewHerdWizard>([&](CNewHerdWizard& wizard) {
                Button(wizard, ID_WIZNEXT)->click();
                wizard.findChild<QLineEdit*>("name")->setText("Crashed");
                wizard.findChild<QLabel*>("folder")->setText(dir.path());
                Button(wizard, ID_WIZNEXT)->click();
                stayed = wizard.GetActiveIndex() == 1;
                if (stayed) {
                    Button(wizard, 2)->click();
                    return;
                }
                Radio(wizard, "data3")->click();
                Button(wizard, ID_WIZFINISH)->click();
            });
            app.GetMainFrame()->GetRouter().Execute(57600);
            return stayed;
        };
        {
            // Taken before the refused attempt, to show that the attempt did not change a single
            // byte. The block also ends the other copy's hold before the crash is staged.
            const std::string before = Contents(path);
            vttest::HerdHeldByAnotherCopy other(path);
            QVERIFY(other.IsHolding());
            QVERIFY(newHerd());
            QCOMPARE(messages.Texts(),
                     std::vector<std::string>{"The herd database " + path +
                                              " is open.  Please close it before creating a new herd in its "
                                              "file."});
            QVERIFY(Contents(path) == before);
        }
        vttest::LeaveCrashedWrite(path);
        messages.messages.clear();
        // Nobody holds the file now, so the ordinary overwrite question is expected and needs a
        // Yes.
        messages.answers = {platform::IDYES};
        QVERIFY(!newHerd());
        QCOMPARE(messages.Texts().size(), size_t(1)); // the overwrite question
        QCOMPARE(app.GetDocuments().size(), size_t(1));
        // Checked before ReadValue opens the database. SQLite rolls a leftover journal back into
        // the file it lies beside, which would write the old herd's pages into the new one, and
        // that opening could also remove the journal and hide that it had been left.
        QVERIFY(!std::filesystem::exists(path + "-journal"));
        // The journal's absence does not show that it was never applied. A sound structure and no
        // animals together show that nothing of the old herd came through.
        QCOMPARE(vttest::ReadValue(path, "PRAGMA integrity_check"), std::string("ok"));
        QCOMPARE(vttest::ReadValue(path, "SELECT COUNT(*) FROM Animal"), std::string("0"));
        app.GetMainFrame()->GetMdiArea()->closeAllSubWindows();
        QTRY_VERIFY(app.GetDocuments().empty());
        app.ExitInstance();
    }
};

// Supplies main() with the QApplication that the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(NewHerdWizardTest)
#include "NewHerdWizardTest.moc"
