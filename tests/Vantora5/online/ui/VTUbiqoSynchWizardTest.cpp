// The synchronisation wizard reached through the Synchronize command, against a fake companion
// service on 127.0.0.1 over HTTPS: the login and its remembered password, the run to its end, a
// failed finish, the options and the check lists.
#include "online/ui/VTUbiqoSynchWizard.h"

#include "application/ui/HerdWindowDocument.h"
#include "document/VantoraDoc.h"
#include "platform/core/Profile.h"
#include "platform/core/Protect.h"
#include "reports/Query.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/FakeCompanionService.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/WizardDriver.h"
#include "windowkit/ui/HelpButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

using vttest::Child;

// The list with the lower QueryID has a 31-character description in lower case and no short name;
// the other owns the short name 'Taken'. The check-list test needs this pair: a list that cannot
// be uploaded yet, and a name it may not reuse. Both start with IncludeInHotSynch 0, so a 1 found
// later was written by the wizard or its dialog.
const char* const kHerd = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (1, 'Bella', 4, 'F', 0);
    INSERT INTO GroupMembership VALUES (1, 58);
    INSERT INTO Query (QueryID, Description, IncludeInHotSynch, AbbreviatedQueryName)
        VALUES (1000001, 'zeta: cows to look at this week', 0, NULL), (1000002, 'Alpha', 0, 'Taken');
    INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch, SortCode)
        VALUES (1000001, 1, 'Barn Name', 9, 'Bella', 1, 0, 0, 0), (1000002, 1, 'Barn Name', 9, 'Bella', 1, 0, 0, 0);
    INSERT INTO GroupMembership VALUES (1000001, 98), (1000002, 98);
)sql";

// click() runs the page's handler before it returns, so a test can compare the active page
// straight afterwards, even when the step is a login that asks the service.
void Next(QWidget& wizard) {
    Child<QPushButton>(wizard, "12324")->click();
}

// The label is looked up inside the active page, so the answer follows the wizard from page to
// page. The result is used without a null check: call this on a page that has the label "1994".
QString Heading(CVTUbiqoSynchWizard& wizard) {
    return qobject_cast<QLabel*>(wizard.GetActivePage()->findChild<QLabel*>("1994"))->text();
}

} // namespace

// Each test gets its own settings, folder and service from init, then calls Open for the herd file
// and drives the wizard by the object names of its controls. Timing rests on the Qt event loop:
// the run goes on while QTRY_VERIFY_WITH_TIMEOUT waits, so results are read after such a wait and
// not directly after Next.
class VTUbiqoSynchWizardTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Replaced by the next init, by which time cleanup has already released the document that was
    // opened from it.
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    // Kept so that the tests can read the herd file with SQL of their own, apart from the open
    // document.
    std::string m_path;
    std::unique_ptr<vttest::FakeCompanionServer> m_companion;

    void Open() {
        m_path = vttest::MakeHerdFile(*m_folder, "North Farm.hrdx", kHerd);
        m_doc = std::make_unique<CHerdWindowDocument>();
        // QVERIFY in a helper returns from the helper and not from the test. A herd that does not
        // open is recorded as a failure, but the calling test still goes on.
        QVERIFY(m_doc->Open(m_path));
    }
    // Sets both fields and the box, so a second call on the same page leaves nothing from the
    // first. A refused login leaves the wizard on the login page, ready for another call.
    static void Login(CVTUbiqoSynchWizard& wizard, const char* user, const char* password, bool remember) {
        Child<QLineEdit>(wizard, "1032")->setText(user);
        Child<QLineEdit>(wizard, "1939")->setText(password);
        Child<QCheckBox>(wizard, "2056")->setChecked(remember);
        Next(wizard);
    }

private slots:
    // The static counter gives the tests the subfolders /1, /2 and so on within one temporary
    // directory, so a login remembered by one test is not there for the next. The settings are
    // emptied before the service is put in place, because the program reads the service address
    // from the profile.
    void init() {
        static int run = 0;
        vttest::StartFromEmptySettings(m_settings.path() + QString("/%1").arg(++run));
        m_folder = std::make_unique<vttest::TempFolder>();
        m_companion = std::make_unique<vttest::FakeCompanionServer>();
        m_companion->UseForTheProgram();
    }
    // Qt Test calls this after a failed test too. That matters because a failing QVERIFY returns
    // early from the test function, and closing steps written at its end would be skipped.
    void cleanup() {
        m_doc.reset();
        m_companion.reset();
    }

    // Login remembered, account shown, Next runs the synchronisation: the downloaded calf is in the
    // herd file, the page ends with "Close" only, and the password is stored protected.
    void fullSynchronisationThroughTheCommand() {
        Open();
        // The first argument is the dam's name. No animal 'Nobody' is in the herd, so the calf is
        // added with a warning, and that is why the run ends with the text about reviewing
        // warnings.
        m_companion->service.animals = {
            vttest::FakeCompanionService::Animal("Nobody", "Calf One", "2024/12/01", "F", 1)};
        vttest::MessageRecorder messages;
        QString herdName, heading, status, note, finish;
        // Starts as true so that the check below fails if the lambda never reaches the line that
        // reads the button.
        bool cancelShown = true;
        // This has to be set up before the command is executed, because the command does not
        // return while the wizard is open. What the wizard shows is copied into the locals here
        // and compared once the command is back.
        vttest::WhenModal<CVTUbiqoSynchWizard>([&](CVTUbiqoSynchWizard& wizard) {
            QVERIFY(Child<QCheckBox>(wizard, "1134")->isChecked());
            Login(wizard, "farm", "secret", true);
            QCOMPARE(wizard.GetActiveIndex(), int(CVTUbiqoSynchWizard::pageAccount));
            herdName = Child<QLabel>(wizard, "1620")->text();
            Next(wizard);
            QCOMPARE(wizard.GetActiveIndex(), int(CVTUbiqoSynchWizard::pageProgress));
            // Waits for up to 20 seconds while events are processed. The heading is part of the
            // condition because it is read next and must be the final one, not the one shown
            // during the run.
            QTRY_VERIFY_WITH_TIMEOUT(
                !wizard.m_progressPage->m_bRunning && !Heading(wizard).contains("Progress"), 20000);
            heading = Heading(wizard);
            status = Child<QLabel>(wizard, "1564")->text();
            note = Child<QLabel>(wizard, "1565")->text();
            finish = Child<QPushButton>(wizard, "12325")->text();
            // Read while the wizard is still on screen: a child of a closed window also reports
            // that it is not visible, so a later reading would prove nothing about the button.
            cancelShown = Child<QPushButton>(wizard, "2")->isVisible();
            Child<QPushButton>(wizard, "12325")->click();
        });
        // Opens the wizard modally and returns after the lambda has clicked "Close".
        QVERIFY(m_doc->ExecuteCommand(32996));
        QCOMPARE(herdName, QString("Green Acres"));
        QCOMPARE(heading, QString("Synchronization complete!"));
        QCOMPARE(status, QString("Please review your warning messages.")); // "Dam Nobody not found"
        QVERIFY(note.startsWith("Note: Synchronization with Vantora Ubiqo is NOT a substitute"));
        QCOMPARE(finish, QString("Close"));
        QVERIFY(!cancelShown);
        QCOMPARE(vttest::ReadValue(m_path, "SELECT COUNT(*) FROM Animal WHERE BarnName = 'Calf One'"),
                 std::string("1"));
        // The first and last requests frame the run: nothing is sent before code 1, and nothing
        // after code 10, which is the finish.
        QCOMPARE(m_companion->service.codes.front(), 1);
        QCOMPARE(m_companion->service.codes.back(), 10);

        const std::string stored = platform::Profile::GetString("VTUbiqo", "Password", "");
        // Two checks on purpose: the value has the protected form, and the typed password does not
        // occur anywhere inside it.
        QVERIFY(platform::IsProtectedValue(stored));
        QVERIFY(stored.find("secret") == std::string::npos);
        QCOMPARE(platform::Profile::GetString("VTUbiqo", "UserName", ""), std::string("farm"));

        // The next wizard starts with the login filled in.
        CVTUbiqoSynchWizard again(m_doc->GetHerd());
        again.show();
        // The stored value is turned back into the typed password for the field, while the echo
        // mode keeps it hidden on screen.
        QCOMPARE(Child<QLineEdit>(again, "1939")->text(), QString("secret"));
        QVERIFY(Child<QLineEdit>(again, "1939")->echoMode() == QLineEdit::Password);
    }

    // A finish the service refuses ends as a stopped run, with the reason in a message box.
    void failedFinishIsShownAsAFailure() {
        Open();
        // Makes the request with code 10 fail while the others still succeed, so the run gets as
        // far as its finish. The text given here comes back at the end of the message box.
        m_companion->service.failures[10] = {5, "Server busy"};
        vttest::MessageRecorder messages;
        // The wizard is built and shown directly, not through the command. It is not modal, so the
        // steps can follow one another in the test without WhenModal.
        CVTUbiqoSynchWizard wizard(m_doc->GetHerd());
        wizard.show();
        Login(wizard, "farm", "secret", false);
        Next(wizard);
        QTRY_VERIFY_WITH_TIMEOUT(!wizard.m_progressPage->m_bRunning && !Heading(wizard).contains("Progress"),
                                 20000);
        QCOMPARE(Heading(wizard), QString("Synchronization stopped"));
        // Compares the whole list of messages, so a second box, or one from an earlier step, would
        // fail the test as well.
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"The synchronization could not be finished: Server busy"});
        QVERIFY(messages.messages.back().icon == platform::MsgIcon::Error);
        auto* list = Child<QListWidget>(wizard, "1924");
        // The item's user data tells how the run ended: 2 for this failure, and 1 for the
        // cancelled run in the next test.
        QCOMPARE(list->item(list->count() - 1)->data(Qt::UserRole).toInt(), 2);
        for (int i = 0; i < list->count(); ++i)
            QVERIFY(list->item(i)->text() != "Synchronization complete!");
        // Not remembering removes what was stored.
        QCOMPARE(platform::Profile::GetInt("VTUbiqo", "RememberLogin", -1), 0);
        QCOMPARE(platform::Profile::GetString("VTUbiqo", "Password", "none"), std::string("none"));
    }

    // Cancel pressed while an event type is being sent: the wizard stays open, the request ends, the
    // rest is skipped, the finish is not sent and the run ends as cancelled.
    void cancelDuringTheUploads() {
        Open();
        vttest::MessageRecorder messages;
        CVTUbiqoSynchWizard wizard(m_doc->GetHerd());
        wizard.show();
        // Set before the login so that it sees the requests from the start. The click lands while
        // the request with code 8 is still being handled, which is the moment this test is about.
        m_companion->service.onRequest = [&](int code) {
            if (code == 8)
                Child<QPushButton>(wizard, "2")->click();
        };
        Login(wizard, "farm", "secret", false);
        Next(wizard);
        QTRY_VERIFY_WITH_TIMEOUT(!wizard.m_progressPage->m_bRunning && !Heading(wizard).contains("Progress"),
                                 20000);
        QVERIFY(wizard.isVisible());
        QCOMPARE(Heading(wizard), QString("Synchronization cancelled"));
        // The request during which Cancel was clicked has already been counted, hence 1 and not 0.
        // Codes 12 and 10 would come later and must not appear at all.
        QCOMPARE(m_companion->service.Count(8), 1);
        QCOMPARE(m_companion->service.Count(12), 0);
        QCOMPARE(m_companion->service.Count(10), 0);
        auto* list = Child<QListWidget>(wizard, "1924");
        QCOMPARE(list->item(list->count() - 1)->text(), QString("Synchronization cancelled"));
        QCOMPARE(list->item(list->count() - 1)->data(Qt::UserRole).toInt(), 1);
        // Cancelling is the user's own choice, so it is reported in the heading and the list but
        // not in a message box.
        QVERIFY(messages.messages.empty());
        // The wizard itself is still visible, as checked above, so a false here means that the
        // button was hidden.
        QVERIFY(!Child<QPushButton>(wizard, "2")->isVisible());
    }

    // An empty user name, a wrong password, and an address without https: the page stays and the
    // password never leaves over plain http.
    void loginChecks() {
        Open();
        vttest::MessageRecorder messages;
        CVTUbiqoSynchWizard wizard(m_doc->GetHerd());
        wizard.show();
        // The two refusals add one message each, in this order, and the second call still finds
        // the login page in front of it.
        Login(wizard, "", "secret", false);
        Login(wizard, "farm", "wrong", false);
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"Enter a user name",
                                           "Invalid login.  Carefully check the user name and password."}));
        QCOMPARE(wizard.GetActiveIndex(), int(CVTUbiqoSynchWizard::pageLogin));

        // Without the URL setting the program falls back to its own address, and with the secure
        // box cleared that address starts with http. The message below shows the address that was
        // put together.
        platform::Profile::Remove("VantoraUbiqo", "URL");
        Child<QCheckBox>(wizard, "1134")->setChecked(false);
        // The list may already hold requests from the logins above, so its length is noted here
        // and compared after the refused one.
        const size_t sent = m_companion->service.codes.size();
        Login(wizard, "farm", "secret", false);
        QCOMPARE(messages.Texts().back(), std::string("The companion service address must begin with https: "
                                                      "http://www.tarnwellsoftware.com/Ubiqo/DoSynch.aspx"));
        QCOMPARE(m_companion->service.codes.size(), sent);
        // The default is 1, so the 0 shows that the cleared box was stored although the login was
        // refused.
        QCOMPARE(platform::Profile::GetInt("VTUbiqo", "UseSecureConnection", 1), 0);
    }

    // Options go to the profile on Next; the check-list tree stores its boxes and asks for a short
    // name first; the setup dialog refuses what the companion cannot show.
    void optionsAndCheckLists() {
        Open();
        vttest::MessageRecorder messages;
        CVTUbiqoSynchWizard wizard(m_doc->GetHerd());
        wizard.show();
        Login(wizard, "farm", "secret", false);
        // From the account page Next would start the run; this button leads to the options
        // instead.
        Child<QPushButton>(wizard, "1985")->click();
        QCOMPARE(wizard.GetActiveIndex(), int(CVTUbiqoSynchWizard::pageOptions));
        // click() toggles the box and also sends the clicked signal, as a user would, and the page
        // answers by disabling the radio button. setChecked, used further down, sets a state
        // whatever it was before.
        Child<QCheckBox>(wizard, "2066")->click();
        QVERIFY(!Child<QRadioButton>(wizard, "2004")->isEnabled());
        Child<QCheckBox>(wizard, "2068")->click();
        Child<QCheckBox>(wizard, "2071")->setChecked(true);
        Next(wizard);
        QCOMPARE(platform::Profile::GetInt("VTUbiqo", "UploadEventsOption", -1), 2);
        QCOMPARE(platform::Profile::GetInt("VTUbiqo", "UploadRemindersOption", -1), 3);
        QCOMPARE(platform::Profile::GetInt("VTUbiqo", "UploadCulledAnimals", -1), 1);
        QCOMPARE(wizard.GetActiveIndex(), int(CVTUbiqoSynchWizard::pageCheckLists));

        // The census group's lists by name, whatever their letter case; a long name has no short one.
        auto* tree = Child<QTreeWidget>(wizard, "1834");
        // findItems looks at the top level unless MatchRecursive is given, and the group may lie
        // deeper in the tree.
        const QList<QTreeWidgetItem*> census =
            tree->findItems("Census Lists", Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(census.size(), 1);
        QCOMPARE(census[0]->childCount(), 2);
        // 'Alpha' has the higher QueryID and was inserted second, so its first place comes from
        // sorting by name.
        QCOMPARE(census[0]->child(0)->text(0), QString("Alpha"));
        QTreeWidgetItem* zeta = census[0]->child(1);
        QCOMPARE(zeta->text(0), QString("zeta: cows to look at this week"));
        QCOMPARE(zeta->checkState(0), Qt::Unchecked);
        // Checking a list without a short name is allowed at first; Next then refuses it and stays
        // on the page. The same item is used again below, to open its setup.
        zeta->setCheckState(0, Qt::Checked);
        Next(wizard);
        QCOMPARE(wizard.GetActiveIndex(), int(CVTUbiqoSynchWizard::pageCheckLists));
        QCOMPARE(messages.Texts().back(),
                 std::string("You must assign an abbreviated name to list 'zeta: cows to look at this week' "
                             "if it is to be uploaded to Vantora "
                             "Ubiqo. Select this list by clicking on the list name. Then click on Setup."));

        // The setup dialog: no column, then the other list's name, then a good one.
        tree->setCurrentItem(zeta);
        // Setup works on the current item, so it is the selection made above, not the check box,
        // that makes the button available.
        QVERIFY(Child<QPushButton>(wizard, "1835")->isEnabled());
        std::vector<std::string> seen;
        // Prepared before the click on Setup, which does not return until the dialog closes. A
        // refused OK leaves the dialog open, so three attempts fit in one visit.
        vttest::WhenModal<CCompanionListSetupDlg>([&](CCompanionListSetupDlg& dialog) {
            auto* name = Child<QLineEdit>(dialog, "1837");
            // With 24 characters at most, the list's own description of 31 characters cannot serve
            // as its short name.
            QCOMPARE(name->maxLength(), 24);
            QCOMPARE(Child<QLabel>(dialog, "1843")->text(), QString("24 characters max"));
            QCOMPARE(Child<QLabel>(dialog, "1391")->text(), QString("zeta: cows to look at this week"));
            QCOMPARE(Child<CHelpButton>(dialog, "3")->GetHelpTopic(), std::string("CompanionListSetupDlg"));
            auto* columns = Child<QListWidget>(dialog, "1647");
            QCOMPARE(columns->count(), 1);
            columns->item(0)->setCheckState(Qt::Unchecked);
            // A good name is entered on purpose, so the missing column is the one thing that can
            // cause the refusal.
            name->setText("Short");
            Child<QPushButton>(dialog, "1")->click();
            seen.push_back(messages.Texts().back());
            columns->item(0)->setCheckState(Qt::Checked);
            name->setText("Taken");
            Child<QPushButton>(dialog, "1")->click();
            seen.push_back(messages.Texts().back());
            name->setText("Short");
            Child<QPushButton>(dialog, "1")->click();
        });
        Child<QPushButton>(wizard, "1835")->click();
        QCOMPARE(seen, (std::vector<std::string>{"You must select at least one column to synchronize.",
                                                 "This abbreviated name is already used by another list."}));
        // Both columns are joined into one value to be compared at once. In SQL a NULL in the join
        // makes the whole value NULL, so a name that was not saved cannot pass.
        QCOMPARE(vttest::ReadValue(m_path,
                                   "SELECT IncludeInHotSynch || '/' || AbbreviatedQueryName FROM Query "
                                   "WHERE QueryID = 1000001"),
                 std::string("1/Short"));
        QCOMPARE(
            vttest::ReadValue(m_path, "SELECT IncludeInHotSynch FROM QueryField WHERE QueryID = 1000001"),
            std::string("1"));

        // Next saves the boxes and runs; the marked list goes to the service.
        Next(wizard);
        QCOMPARE(wizard.GetActiveIndex(), int(CVTUbiqoSynchWizard::pageProgress));
        QTRY_VERIFY_WITH_TIMEOUT(!wizard.m_progressPage->m_bRunning && !Heading(wizard).contains("Progress"),
                                 20000);
        // One request for two lists: 'Alpha' was left unchecked, so 'zeta' alone is sent.
        QCOMPARE(m_companion->service.Count(6), 1);
    }
};

// Supplies a main that creates the application object and runs the private slots. The .moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(VTUbiqoSynchWizardTest)
#include "VTUbiqoSynchWizardTest.moc"
