// Closing a herd through its windows (the backup reminder, the views' votes), the commands the menu
// bar carries, and the herd's dialogs on the real herd document: messages after transactions, the
// derived properties of a saved event type, herd texts in labels.
#include "application/ui/AboutDlg.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDatabase.h"
#include "events/ui/EventTypeEditDlg.h"
#include "events/ui/ReminderDlg.h"
#include "model/DerivedAnimalProperty.h"
#include "model/QueryFieldDef.h"
#include "model/ui/GroupDialog.h"
#include "platform/core/Profile.h"
#include "platform/core/TempFiles.h"
#include "platform/ui/CommandRouter.h"
#include "support/ApplicationWindows.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "windowkit/ui/BrowserView.h"
#include "windowkit/ui/CheckedTreeCtrl.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/WindowHelpers.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <QtTest>
#include <csignal>
#include <fstream>
#include <set>
#include <sys/resource.h>

namespace {

// The event type whose editor the dialog tests open. Its derived property is looked up by the name
// Last General Medical Date after saving.
constexpr int kGeneralMedical = 3000011;

// A herd last backed up on 1 January 2020, with a cow in the Milkers.
const char* const kOldBackup = "DELETE FROM Misc; INSERT INTO Misc VALUES (0, '20200101000000', NULL);\n"
                               "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) "
                               "VALUES (1, 'Bella', 4, 'F', 0);\n"
                               "INSERT INTO GroupMembership VALUES (1, 58);\n";
// The backup date lies far in the future, so a herd made with this closes without a reminder. The
// DELETE comes first so that the inserted row is the one Misc holds.
const char* const kFreshBackup = "DELETE FROM Misc; INSERT INTO Misc VALUES (0, '29991231000000', NULL);";

// Reminders are recognised by these opening words alone, so the rest of the message may vary with
// the date of the test run.
const char* const kReminderStart = "It has been ";

using vttest::EditingView;

using vttest::FindIn;

// Counts over the recorder's whole life, not since the last call. The tests therefore compare
// running totals, such as 1 after the first close and 2 after the second.
int Reminders(const vttest::MessageRecorder& messages) {
    int count = 0;
    for (const auto& m : messages.messages)
        if (m.text.rfind(kReminderStart, 0) == 0)
            ++count;
    return count;
}

// Acts on the modal window of the class as soon as it shows; one the action leaves open is
// closed.
template <class Window, class Act> void WhenShown(Act act) {
    // The zero timer fires once an event loop runs, here the modal window's own loop. WhenShown
    // must therefore be called before the action that opens the window. The action is copied into
    // the timer, but what it captures by reference must live until the window has closed.
    QTimer::singleShot(0, [act] {
        // The cast gives null both when no modal window is open and when one of another class is.
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window) {
            qWarning("the expected window did not open");
            // Another dialog would keep its modal loop running and hang the test. Rejecting it
            // lets the caller go on to its own checks, which then fail.
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                other->reject();
            return;
        }
        act(*window);
        // A window the action has accepted is hidden by now and keeps its result.
        if (window->isVisible())
            window->reject();
    });
}

} // namespace

// One test object serves all the tests, so init and cleanup give each test its own settings, data
// folder and herd folder. A test that needs the whole program calls StartApp first, because Menu
// and Area use m_app without checking it. The dialog tests open a herd document directly and leave
// m_app null.
class ClosingAndMenusTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Replaced by init before each test. cleanup has ended the previous program by then, so a
    // herd's folder is not taken away under a running program.
    std::unique_ptr<vttest::TempFolder> m_folder;
    // Stays null in tests that build their own CVantoraApp or need none, which is why cleanup
    // checks it.
    std::unique_ptr<CVantoraApp> m_app;

    // Settings the program should find at its start have to be written to the profile before this
    // call.
    CVantoraApp& StartApp() {
        m_app = vttest::StartProgram();
        return *m_app;
    }
    // Herds of one test share a folder, so each needs a name of its own.
    std::string Herd(const char* name, const char* sql) { return vttest::MakeHerdFile(*m_folder, name, sql); }
    QMenu* Menu(const char* name) { return m_app->GetMainFrame()->GetMenu(name); }
    QMdiArea* Area() { return m_app->GetMainFrame()->GetMdiArea(); }
    // Gives the frame of the first view, or null for a document without views. Views added later
    // do not change the answer while the first one stays.
    QMdiSubWindow* FrameOf(platform::Document* document) {
        return document->GetViews().empty() ? nullptr : document->GetViews().front()->GetParentFrame();
    }

private slots:
    // Runs before each test. Everything here has to be in place before a program starts, since the
    // program reads the profile and the environment as it comes up.
    void init() {
        // The static counter outlives the single test, so each run gets a new subfolder (/1, /2
        // and so on) and sees no settings or data from an earlier one.
        static int run = 0;
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        QDir().mkpath(folder);
        platform::Profile::SetFolderForTesting(folder.toStdString());
        qputenv("XDG_DATA_HOME", (folder + "/data").toUtf8());
        qputenv("HOME", folder.toUtf8());
        // In test mode Qt places its standard folders below the home folder, and HOME has just
        // been pointed into this run's folder.
        QStandardPaths::setTestModeEnabled(true);
        // Start with nothing open: no welcome page, no last herd.
        platform::Profile::WriteInt("Startup", "FirstTime", 0);
        platform::Profile::WriteInt("Settings", "Startup", 2);
        m_folder = std::make_unique<vttest::TempFolder>();
    }
    // Also runs after a failed test, since a failing check returns early from the test function.
    // ExitInstance comes before the object is destroyed.
    void cleanup() {
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
    }

    // --- Closing ---

    void closingTheLastWindowOfAnOldHerdOffersTheBackupOnce() {
        // Set up before the program starts, so that messages are recorded and answered here
        // instead of waiting for a user.
        vttest::MessageRecorder messages;
        CVantoraApp& app = StartApp();
        const std::string path = Herd("old.hrdx", kOldBackup);
        platform::Document* herd = app.OpenDocumentFile(path);
        QVERIFY(herd);
        // Taken while the herd has just its first view, so this is the explorer's frame and not
        // that of the editing view added below.
        QMdiSubWindow* explorer = FrameOf(herd);
        QVERIFY(explorer);

        // A second window with unsaved work refuses; closing it asks it, and nothing else.
        auto* editing = new EditingView;
        editing->unsaved = true;
        // The document now has two views. Closing the new frame is then not the closing of the
        // herd's last window.
        herd->AddView(editing);
        auto* frame = new CChildFrame;
        // The closed frame is deleted together with its view once the event loop runs. That is why
        // the number of views is waited for further down and not compared at once.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWidget(editing);
        Area()->addSubWindow(frame);
        frame->show();
        QVERIFY(!frame->close());
        // One attempt to close asks the view exactly once.
        QCOMPARE(editing->asked, 1);
        QVERIFY(frame->isVisible());
        editing->unsaved = false;
        QVERIFY(frame->close());
        QCOMPARE(messages.messages.size(), size_t(0)); // not the herd's last window: no reminder
        QTRY_COMPARE(herd->GetViews().size(), size_t(1));

        // The explorer is the last window: the reminder, and Cancel keeps the herd open.
        messages.answers = {platform::IDCANCEL};
        QVERIFY(!explorer->close());
        QCOMPARE(Reminders(messages), 1);
        QCOMPARE(messages.messages.back().buttons, platform::MsgButtons::YesNoCancel);
        QVERIFY(explorer->isVisible());
        // Gives a pending deletion the chance to run. Without this, a herd wrongly on its way out
        // could still be counted as open.
        QCoreApplication::processEvents();
        QCOMPARE(app.GetDocuments().size(), size_t(1));
        // Cancel has to come before any part of the closing, so the database must still be open
        // and not just the window.
        QVERIFY(static_cast<CHerdWindowDocument*>(herd)->GetHerd().GetDatabase()->IsOpen());

        // No: the herd closes, and is remembered for the next start.
        messages.answers = {platform::IDNO};
        QVERIFY(explorer->close());
        // The total of both attempts: the cancelled one and this one asked once each.
        QCOMPARE(Reminders(messages), 2);
        QTRY_VERIFY(app.GetDocuments().empty());
        // The program opens no last herd at its start here, so the path can come only from this
        // session.
        QCOMPARE(platform::Profile::GetString("Startup", "LastHerdFile", ""), path);
    }

    // When the herd's last window closes, the tool bar and the menus stop offering its commands at
    // once, before any menu is opened.
    void closingTheLastWindowDisablesTheHerdsCommands() {
        vttest::MessageRecorder messages;
        CVantoraApp& app = StartApp();
        platform::Document* herd = app.OpenDocumentFile(Herd("fresh.hrdx", kFreshBackup));
        QVERIFY(herd);
        // The router belongs to the main frame, so the reference stays good after the herd has
        // closed.
        platform::CommandRouter& router = app.GetMainFrame()->GetRouter();
        // Calendar, Enter Test Day Data, Import Data, Backup, Enroll; Delete and Add Event once an
        // animal is chosen.
        const int herdCommands[] = {33002, 32835, 32882, 32897, 32911};
        for (int id : herdCommands)
            QVERIFY2(router.Action(id) && router.Action(id)->isEnabled(), qPrintable(QString::number(id)));
        QVERIFY(FrameOf(herd)->close());
        QTRY_VERIFY(app.GetDocuments().empty());
        // Waits for one command to go off. The others are then compared without waiting, because
        // they have to change in the same step.
        QTRY_VERIFY(!router.Action(33002)->isEnabled());
        for (int id : herdCommands)
            QVERIFY2(!router.Action(id)->isEnabled(), qPrintable(QString::number(id)));
        // These two were left out of the list above because they need a chosen animal and were not
        // expected to be enabled with the herd just open.
        QVERIFY(!router.Action(32851)->isEnabled() && !router.Action(32819)->isEnabled());
        // Every command shows what its targets decide now; the program's own stay on.
        for (int id = 32768; id < 60000; ++id)
            if (QAction* action = router.Action(id))
                QVERIFY2(action->isEnabled() == router.QueryCommand(id).enabled,
                         qPrintable(QString::number(id)));
        QVERIFY(router.Action(57601)->isEnabled());
        QVERIFY(messages.messages.empty());
    }

    // Two of the three herds have an old backup, so a complete Exit asks twice. The herd with the
    // fresh backup adds nothing to the count.
    void exitOffersTheBackupOnceForEachOldHerd() {
        vttest::MessageRecorder messages;
        CVantoraApp& app = StartApp();
        QVERIFY(app.OpenDocumentFile(Herd("first.hrdx", kOldBackup)));
        QVERIFY(app.OpenDocumentFile(Herd("fresh.hrdx", kFreshBackup)));
        QVERIFY(app.OpenDocumentFile(Herd("second.hrdx", kOldBackup)));
        QAction* exit = FindIn(Menu("File"), 57665);
        QVERIFY(exit);

        // Cancel at the second old herd keeps the program, every herd and every window open.
        messages.answers = {platform::IDNO, platform::IDCANCEL};
        // The first old herd is answered with No and the second with Cancel. Both reminders
        // appear, yet nothing may close.
        exit->trigger();
        QCOMPARE(Reminders(messages), 2);
        QVERIFY(app.GetMainFrame()->isVisible());
        // Lets deferred deletions run, so the counts below would show a herd that had closed after
        // all.
        QCoreApplication::processEvents();
        QCOMPARE(app.GetDocuments().size(), size_t(3));
        // The herd answered with No still has its window. Exit must therefore gather all the
        // answers before it closes anything.
        QCOMPARE(Area()->subWindowList().size(), 3);

        // A window that refuses stops Exit before any herd is asked.
        auto* editing = new EditingView;
        editing->unsaved = true;
        // The view has no frame. Being among the document's views is enough for it to be asked.
        app.GetDocuments().front()->AddView(editing);
        exit->trigger();
        // The total is still 2, so the views vote before the first reminder is shown.
        QCOMPARE(Reminders(messages), 2);
        QVERIFY(app.GetMainFrame()->isVisible());
        editing->unsaved = false;

        // Both old herds are asked again, because the answers from the cancelled Exit do not carry
        // over. The total goes from 2 to 4.
        messages.answers = {platform::IDNO, platform::IDNO};
        exit->trigger();
        QCOMPARE(Reminders(messages), 4);
        QVERIFY(!app.GetMainFrame()->isVisible());
        // The herd is still in the list after Exit. The view belongs to the test and is taken out
        // before it is deleted, so that cleanup does not reach a deleted view through the
        // document.
        app.GetDocuments().front()->RemoveView(editing);
        delete editing;
    }

    // --- The menu bar ---

    void multiUserModeAndTheRecentHerds() {
        vttest::MessageRecorder messages;
        const std::string path = Herd("recent.hrdx", kFreshBackup);
        // Fills all nine places before the program starts. Only the first names a real file; the
        // others show that a herd that is gone keeps its place in the menu.
        for (int i = 1; i <= 9; ++i)
            platform::Profile::WriteString("Recent File List", "File" + std::to_string(i),
                                           i == 1 ? path : "/herds/gone" + std::to_string(i) + ".hrdx");
        CVantoraApp& app = StartApp();
        QAction* multiUser = FindIn(Menu("File"), 33024);
        QVERIFY(multiUser);
        QCOMPARE(multiUser->shortcut(), QKeySequence("Ctrl+M"));
        QVERIFY(multiUser->isEnabled());
        QVERIFY(multiUser->isCheckable() && !multiUser->isChecked());
        multiUser->trigger();
        QVERIFY(app.IsMultiUserMode());
        QVERIFY(FindIn(Menu("File"), 33024)->isChecked());
        // Exact comparison of the whole list: switching the mode on gives this one message and no
        // other.
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"You should close and re-open your herd database in order "
                                          "for the multi-user setting to take effect."});
        multiUser->trigger();
        QVERIFY(!app.IsMultiUserMode());

        // Nine recent herds, numbered, before Exit; the first opens the herd.
        QMenu* file = Menu("File");
        // The menu is never really opened here, so the signal is sent by hand to have the list
        // brought up to date.
        emit file->aboutToShow();
        QStringList recent;
        QAction* first = nullptr;
        // An action's object name carries its command number. Names that are not numbers convert
        // to 0 and fall outside the range, which spans exactly nine commands.
        for (QAction* action : file->actions())
            if (action->objectName().toInt() >= 57616 && action->objectName().toInt() <= 57624) {
                recent << action->text();
                if (!first)
                    first = action;
            }
        QCOMPARE(recent.size(), 9);
        // The ampersand makes the digit the key for the entry, so the first reads "&1 " followed
        // by the path.
        QCOMPARE(recent.front(), "&1 " + QString::fromStdString(path));
        QCOMPARE(recent.back(), QString("&9 /herds/gone9.hrdx"));
        first->trigger();
        QCOMPARE(app.GetDocuments().size(), size_t(1));
        QCOMPARE(static_cast<CHerdWindowDocument*>(app.GetDocuments().front())->GetHerd().GetHerdFilePath(),
                 path);
    }

    void rfidReaderAboutAndSupport() {
        vttest::MessageRecorder messages;
        CVantoraApp& app = StartApp();
        // The reader's pop-up in the Tools menu: nothing configured, nothing to start.
        QAction* start = FindIn(Menu("Tools"), 33019);
        QVERIFY(start && FindIn(Menu("Tools"), 33020) && FindIn(Menu("Tools"), 33021));
        // The pop-up is found by the command it contains and only then checked by its title, so
        // its place in the Tools menu does not matter.
        bool inPopup = false;
        for (QAction* action : Menu("Tools")->actions())
            if (action->menu() && action->menu()->actions().contains(start))
                inPopup = action->menu()->title() == "RFID Reader";
        QVERIFY(inPopup);
        QVERIFY(!start->isEnabled());
        // Writing the setting is enough: the command's state follows the profile at the next look,
        // without restarting the program.
        platform::Profile::WriteInt("RFIDReader", "ReaderType", 1);
        QVERIFY(FindIn(Menu("Tools"), 33019)->isEnabled());
        QVERIFY(!FindIn(Menu("Tools"), 33020)->isEnabled());
        QVERIFY(!FindIn(Menu("Tools"), 33021)->isEnabled()); // the set-up belongs to a herd's commands
        // Puts the setting back, so the rest of the test runs without a reader again.
        platform::Profile::WriteInt("RFIDReader", "ReaderType", 0);

        // About: the version line in bold, the caption translated.
        QString version;
        bool bold = false;
        // The trigger below returns only when the dialog has closed, so both variables are filled
        // before they are compared. If the dialog does not open, version stays empty and the
        // comparison fails.
        WhenShown<CAboutDlg>([&](CAboutDlg& about) {
            auto* line = about.findChild<CVTStatic*>("1392");
            version = line->text();
            bold = line->font().bold();
            // A failing check leaves only this lambda and skips accept. WhenShown then rejects the
            // window that is still visible, so the test ends instead of hanging.
            QCOMPARE(about.windowTitle(), QString("About Vantora"));
            about.accept();
        });
        FindIn(Menu("Help"), 57664)->trigger();
        QCOMPARE(version, QString("Vantora Version 5.007C"));
        QVERIFY(bold);

        // The support command needs a herd; it opens the support page in the help window.
        QVERIFY(!FindIn(Menu("Help"), 32924)->isEnabled());
        const std::string page = m_folder->Path("support.htm");
        // The unnamed stream is closed at the end of the statement, so the page is complete on
        // disk before anything loads it.
        std::ofstream(page) << "<html><body>Support</body></html>";
        // The path is absolute, so the result starts with three slashes, the form
        // QUrl::fromLocalFile gives in the comparison below.
        platform::Profile::WriteString("Settings", "SupportPage", "file://" + page);
        QVERIFY(app.OpenDocumentFile(Herd("herd.hrdx", kFreshBackup)));
        QAction* support = FindIn(Menu("Help"), 32924);
        QVERIFY(support->isEnabled());
        support->trigger();
        QMdiSubWindow* help = Area()->activeSubWindow();
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QString("Vantora Support"));
        auto* browser = dynamic_cast<CBrowserView*>(platform::ViewOfFrame(help));
        QVERIFY(browser);
        QCOMPARE(browser->GetWebView()->url(), QUrl::fromLocalFile(QString::fromStdString(page)));
    }

    void printOnAPrintedPage() {
        vttest::MessageRecorder messages;
        CVantoraApp& app = StartApp();
        auto* herd = static_cast<CHerdWindowDocument*>(app.OpenDocumentFile(Herd("herd.hrdx", kFreshBackup)));
        QVERIFY(herd);
        platform::TemporaryFile page = platform::TemporaryFile::Create("Exp", "htm");
        std::ofstream(page.Path()) << "<html><body>List</body></html>";
        // Ownership of the temporary file passes to the call, so page must not be used after this
        // line.
        QVERIFY(herd->ShowPage(std::move(page)));
        // Print acts on the active window, so the page has to be in front before the command is
        // tried.
        QVERIFY(dynamic_cast<CBrowserView*>(platform::ViewOfFrame(Area()->activeSubWindow())));
        QAction* print = FindIn(Menu("File"), 57607);
        QVERIFY(print);
        QCOMPARE(print->shortcut(), QKeySequence("Ctrl+P"));
        QVERIFY(print->isEnabled());
        // Stays false when no print dialog opens, or another one does. Rejecting the dialog means
        // nothing reaches a printer.
        bool asked = false;
        WhenShown<QPrintDialog>([&](QPrintDialog& dialog) {
            asked = true;
            dialog.reject();
        });
        print->trigger();
        QVERIFY(asked);
    }

    // --- The herd's dialogs on the real herd document ---

    void refusalsAreSaidAfterTheTransaction() {
        // The Dry Pen refuses new members, as a failing write would.
        const std::string path =
            Herd("herd.hrdx", (std::string(kOldBackup) +
                               "CREATE TRIGGER refuse BEFORE INSERT ON GroupMembership "
                               "WHEN NEW.GroupID = 92 BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                                  .c_str());
        // The document works without a running program, so m_app stays null in this test.
        CHerdWindowDocument herd;
        QVERIFY(herd.Open(path));
        CVTDatabase* db = herd.GetHerd().GetDatabase();
        vttest::MessageRecorder messages;
        std::vector<bool> inTransaction;
        // Setting a sink returns the one before it. This first call only fetches the recorder's
        // sink, so that the wrapper below can pass each request on to it.
        platform::MessageSink recorder = platform::SetMessageSink(nullptr);
        platform::SetMessageSink([&](const platform::MessageRequest& request) {
            // Notes the state at the moment of the message. A message shown inside a transaction
            // would hold it open for as long as the user takes to answer.
            inTransaction.push_back(db->IsInTransaction());
            return recorder(request);
        });

        // The event type editor: a name another type has.
        {
            CEventTypeEditDlg dialog(&herd.GetHerd(), kGeneralMedical);
            dialog.show();
            auto* name = dialog.findChild<QLineEdit*>("1205");
            name->setText("Heat");
            QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
            QVERIFY(dialog.isVisible());
        }
        // The group move: the target refuses; nothing moves.
        {
            // Animal 1 is Bella from kOldBackup, who is in group 58.
            CGroupDialog dialog(&herd.GetHerd(), 1);
            dialog.show();
            auto* tree = dialog.findChild<CCheckedTreeCtrl*>();
            // The search goes through all levels, because the group may lie below another item.
            const auto items = tree->findItems("Dry Pen", Qt::MatchExactly | Qt::MatchRecursive);
            QVERIFY(!items.isEmpty());
            // The item must be in view first; otherwise its rectangle could lie outside the
            // viewport and the click would miss it.
            tree->scrollToItem(items.front());
            // Clicks the check box itself. A click on the text would not be the same as choosing
            // the group.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              tree->StateImageRect(items.front()).center());
            QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
            QVERIFY(dialog.isVisible());
        }
        // Puts the recorder's own sink back before the wrapper's local variables go out of scope.
        platform::SetMessageSink(recorder);
        QCOMPARE(messages.messages.size(), size_t(2));
        QCOMPARE(messages.messages[0].text, std::string("This event type name is already in use."));
        QVERIFY2(messages.messages[1].text.find("Error moving animals to group") != std::string::npos,
                 messages.messages[1].text.c_str());
        // One entry for each of the two messages, and both were shown with no transaction open.
        QCOMPARE(inTransaction, (std::vector<bool>{false, false}));
        // Read from the file and not from the dialog. The insert into the Dry Pen fails, so the
        // old membership has to be there still, whatever the move had already done within its
        // transaction.
        QCOMPARE(vttest::ReadValue(path, "SELECT GroupID FROM GroupMembership WHERE ObjectID = 1"),
                 std::string("58"));
    }

    void savingAnEventTypeKeepsOneEntryPerDerivedProperty() {
        CHerdWindowDocument herd;
        QVERIFY(herd.Open(Herd("herd.hrdx", kFreshBackup)));
        CVantoraDoc& doc = herd.GetHerd();
        vttest::MessageRecorder messages;
        // Opens the editor, changes nothing and confirms. Even an unchanged save has to leave the
        // list of derived properties in order.
        auto save = [&](int type) {
            CEventTypeEditDlg dialog(&doc, type);
            dialog.show();
            QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        };
        // Copies the names out, so that the comparison does not depend on entries that a later
        // save may replace.
        auto names = [&] {
            std::vector<std::string> out;
            CQueryFieldDefList& fields = doc.GetQueryFieldDefs();
            for (int i = 0; i < fields.GetCount(); ++i)
                out.push_back(fields.GetAt(i)->GetName());
            return out;
        };
        // Saved before anything read the list, then twice after.
        save(kGeneralMedical);
        // The first reading of the list, made after a save. The property must not be entered once
        // by the save and again by the reading.
        const std::vector<std::string> first = names();
        save(kGeneralMedical);
        save(3000001);
        const std::vector<std::string> after = names();
        QCOMPARE(after, first);
        // A set drops duplicates, so equal sizes prove that no name occurs twice, whichever event
        // type it belongs to.
        QCOMPARE(std::set<std::string>(after.begin(), after.end()).size(), after.size());
        QCOMPARE(std::count(after.begin(), after.end(), std::string("Last General Medical Date")), 1);
        QVERIFY(messages.messages.empty());
    }

    void herdTextsShowAsTyped() {
        CHerdWindowDocument herd;
        QVERIFY(herd.Open(Herd(
            "herd.hrdx", "UPDATE EventType SET EventName = '<b>Heat</b>' WHERE EventTypeID = 3000001;")));
        CEventTypeEditDlg editor(&herd.GetHerd(), 3000001);
        editor.show();
        QString prompt;
        // Starts as AutoText, a label's default, under which Qt would take the tags for
        // formatting. The final comparison holds only if the dialog was reached and its label set
        // to plain text.
        Qt::TextFormat format = Qt::AutoText;
        // The action only reads the label; WhenShown closes the dialog afterwards.
        WhenShown<CReminderDlg>([&](CReminderDlg& reminder) {
            auto* label = reminder.findChild<QLabel*>("1230");
            prompt = label->text();
            format = label->textFormat();
        });
        QTest::mouseClick(editor.findChild<QPushButton*>("1211"), Qt::LeftButton);
        QCOMPARE(prompt, QString("When event '<b>Heat</b>' occurs, remind me of this event type:"));
        QCOMPARE(format, Qt::PlainText);
    }

    // --- The translation database and folders ---

    void translationDatabaseWrittenWholeAndCollectedTextsKept() {
        // Stays in the profile for all the starts below. Each start has a block of its own, so one
        // program is gone before the next begins.
        platform::Profile::WriteInt("Settings", "Language", 2);
        {
            CVantoraApp app({"vantora"}, vttest::QuietStart());
            QVERIFY(app.InitInstance());
            QCOMPARE(Translate("&File"), std::string("&Archivo"));
            app.ExitInstance();
        }
        {
            // A start that cannot write the whole database (a full disk) keeps the previous one.
            std::signal(SIGXFSZ, SIG_IGN);
            // The limit applies to the whole process. A write beyond it raises SIGXFSZ, which
            // would end the process by default; with the signal ignored, the write just fails, as
            // on a full disk.
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit small = old;
            // Only the soft limit is lowered. The hard limit stays, so the old value can be set
            // again.
            small.rlim_cur = 16384;
            setrlimit(RLIMIT_FSIZE, &small);
            CVantoraApp app({"vantora"}, vttest::QuietStart());
            const bool started = app.InitInstance();
            // Restored before the check, because a failing QVERIFY returns at once and would leave
            // the limit on for the tests that follow.
            setrlimit(RLIMIT_FSIZE, &old);
            QVERIFY(started);
            // The translation can still come from the database written by the first start.
            QCOMPARE(Translate("&File"), std::string("&Archivo"));
            // A failed write must not leave its half-finished file beside the database.
            QVERIFY(!QFileInfo::exists(QString::fromStdString(app.GetTranslationDatabasePath() + ".new")));
            app.ExitInstance();
        }
        // The collecting mode's texts survive the next start.
        platform::Profile::WriteInt("Settings", "LangBuildMode", 2);
        // Declared outside the blocks, because the path is needed after the program that reported
        // it has gone.
        std::string collecting;
        {
            CVantoraApp app({"vantora"}, vttest::QuietStart());
            QVERIFY(app.InitInstance());
            collecting = app.GetTranslationDatabasePath();
            // The returned text is not needed. The call is made so that the collecting mode
            // records a text it does not know.
            Translate("A text nobody has translated yet");
            app.ExitInstance();
        }
        {
            CVantoraApp app({"vantora"}, vttest::QuietStart());
            QVERIFY(app.InitInstance());
            // Makes sure the count below is read from the database this later start really used.
            QCOMPARE(app.GetTranslationDatabasePath(), collecting);
            app.ExitInstance();
        }
        // The count must be 1: 0 would mean the start had replaced the database, and 2 that the
        // text had been entered twice.
        QCOMPARE(vttest::ReadValue(collecting, "SELECT COUNT(*) FROM Lookup WHERE LookupText = "
                                               "'A text nobody has translated yet'"),
                 std::string("1"));
    }

    void browseForFolder() {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("Herds");
        // Passed in as the starting folder and overwritten with the choice, so a cancelled dialog
        // must leave it as it was.
        std::string folder = dir.path().toStdString();
        WhenShown<QFileDialog>([&](QFileDialog& dialog) { dialog.reject(); });
        QVERIFY(!BrowseForFolder(folder, "Choose a folder"));
        QCOMPARE(folder, dir.path().toStdString());
        QString title;
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            title = dialog.windowTitle();
            dialog.selectFile(dir.filePath("Herds"));
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        QVERIFY(BrowseForFolder(folder, "Choose a folder"));
        QCOMPARE(title, QString("Choose a folder"));
        QCOMPARE(folder, dir.filePath("Herds").toStdString());
    }
};

// Written out instead of using a QTest main macro, because the environment and the URL scheme have
// to be set before QApplication exists.
int main(int argc, char** argv) {
    // Root in CI: the web engine's sandbox cannot start there.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    // Qt WebEngine requires custom URL schemes to be registered before the application object is
    // created.
    RegisterVantoraUrlScheme();
    QApplication app(argc, argv);
    ClosingAndMenusTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ClosingAndMenusTest.moc"
