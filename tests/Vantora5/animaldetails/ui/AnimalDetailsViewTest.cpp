/*
 * Drives the animal details window through its real widgets and checks three things: what the
 * screen shows, what the herd file holds and which messages were raised. init() builds a new herd
 * file and opens it in m_doc; Show() attaches a details view to that document, Type() sends keys
 * to fields found by their numeric object name, and Row() or Value() reads the stored result back.
 * Tests of menus, frames and program exit start the whole program on the same file, so m_doc then
 * acts as a second document on it. Expected answers go into a MessageRecorder before the step that
 * asks the question.
 */
#include "animaldetails/ui/AnimalDetailsView.h"
#include "animaldetails/ui/PedigreeView.h"

#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "database/AnimalRS.h"
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "database/VTDatabase.h"
#include "document/ExplorerOperations.h"
#include "model/Animal.h"
#include "model/GroupInfo.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/TypedDateEntry.h"
#include "setup/ui/ReasonCodeDlg.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/WizardDriver.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest>
#include <memory>

namespace {

// Bella and Daisy in the herd (Daisy with an RFID number and parlour number 12), Rosie culled
// with her own RFID number, Max a bull, Élan in no group.
const char* const kHerd =
    "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, USAIN, ParlorNumber, ExitDate) VALUES "
    "(1, 'Bella', 4, 'F', 0, NULL, NULL, NULL), (2, 'Daisy', 4, 'F', 0, 'ABC123', 12, NULL), "
    "(3, 'Rosie', 4, 'F', 0, 'OLD1', NULL, 20230101000000), (4, 'Max', 4, 'M', 0, NULL, NULL, NULL), "
    "(5, 'Élan', 4, 'F', 0, NULL, NULL, NULL);\n"
    "INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (4, 58);\n";

// Returns false both when UpdateCommand() returns false and when it leaves the command disabled,
// so a negated check covers a command that is not handled as well as one that is greyed.
bool Enabled(platform::CommandTarget& target, int id) {
    platform::CommandUpdate update;
    update.id = id;
    return target.UpdateCommand(update) && update.enabled;
}

} // namespace

// Members are destroyed in reverse order of declaration: the view first, then the document it was
// added to, then the folder with the herd file. Keep that order when adding members. m_settings
// lives for the whole run, while the other members are replaced for each test.
class AnimalDetailsViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Replaced by init(), when cleanup() has already dropped the document that had a file open in
    // the earlier folder.
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    std::unique_ptr<CAnimalDetailsView> m_view;

    // Puts a new details view on m_doc and shows an animal. The view joins the document before
    // OnInitialUpdate(), and the step list is set before ShowAnimal(). An earlier view is
    // destroyed without a call to SaveChanges() here, so tests save first if the edits matter. A
    // failing QVERIFY returns from this helper alone; the calling test goes on, already marked as
    // failed.
    void Show(int animalID, std::vector<int> list = {}) {
        m_view = std::make_unique<CAnimalDetailsView>();
        m_doc->AddView(m_view.get());
        m_view->resize(800, 600);
        m_view->show();
        m_view->OnInitialUpdate();
        m_view->SetAnimalList(list);
        QVERIFY(m_view->ShowAnimal(animalID));
    }
    // Null if no line edit has this number as its object name. Type() uses the result unchecked,
    // so its id must belong to a line edit of the window.
    QLineEdit* Edit(int id) { return m_view->findChild<QLineEdit*>(QString::number(id)); }
    // Selecting the old text first lets the first key replace it. With an empty text no key is
    // sent and the old text stays. Keys pass through the field's own input handling and emit
    // textEdited, which setText() would not do.
    void Type(int id, const QString& text) {
        QLineEdit* edit = Edit(id);
        edit->selectAll();
        // Letters beyond ASCII come as a keyboard layout sends them: a key event with its text.
        for (const QChar ch : text)
            if (ch.unicode() < 128)
                QTest::keyClick(edit, ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // Another copy of the program, or another tool, changes the file behind the window.
    void OtherConnection(const std::string& sql) {
        // Opens a connection of its own and closes it again, so neither m_doc nor an open view is
        // told of the change. A test calls this after Show() to make the stored row differ from
        // the one the window loaded.
        CVTDatabase other;
        other.Open(m_path, true);
        other.ExecuteSQL(sql);
        other.Close();
    }
    // Goes by the path instead of m_doc's database, so it serves equally where the program has the
    // file open in a document of its own.
    std::string Value(const std::string& sql) { return vttest::ReadValue(m_path, sql); }
    // The explorer's reload timer fires, as it does every ten minutes.
    static void Tick(CExplorerView& explorer) {
        // start(1) overwrites the timer's interval, so the old one is kept first. The 30 ms wait
        // runs the event loop, in which the timer may fire more than once. Afterwards the timer is
        // left stopped with its old interval, so no further reload comes until the next Tick().
        // The explorer must survive the wait.
        QTimer* timer = explorer.GetReloadTimer();
        const int interval = timer->interval();
        timer->start(1);
        QTest::qWait(30);
        timer->stop();
        timer->setInterval(interval);
    }
    // A details window of the herd's own explorer, on an animal.
    CAnimalDetailsView* OpenDetails(CHerdWindowDocument& herd, int animalID) {
        // Null if the document could not open the window or no details view shows the animal.
        if (herd.OpenAnimalDetails(animalID) != IHerdWindowServices::Result::Done)
            return nullptr;
        // Gives the first match in the document's view order. With two windows on one animal that
        // need not be the one just opened.
        for (platform::View* view : herd.GetViews())
            if (auto* details = dynamic_cast<CAnimalDetailsView*>(view);
                details && details->GetObjectID() == animalID)
                return details;
        return nullptr;
    }
    // Reads the row afresh through m_doc's database, so it shows what was saved and not what
    // stands in the window's fields.
    AnimalDetailsRecord Row(int id) {
        AnimalDetailsRecord record;
        // QVERIFY holds a plain return, which does not compile in a function that returns a value;
        // the lambda confines it. If the read fails the test is marked as failed, but the caller
        // still gets the record and goes on.
        [&] { QVERIFY(ReadAnimalDetails(*m_doc->GetHerd().GetDatabase(), id, record)); }();
        return record;
    }

private slots:
    // Qt Test runs this before each test function, and before each data row of a data-driven one.
    void init() {
        // The counter gives each run a settings folder of its own, /1, /2 and so on. A page or
        // picture scaling remembered by one test would otherwise change what the next one sees at
        // its start.
        static int run = 0;
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        QDir().mkpath(folder);
        platform::Profile::SetFolderForTesting(folder.toStdString());
        m_folder = std::make_unique<vttest::TempFolder>();
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(m_path));
    }
    // The view goes before the document because Show() gave the document a plain pointer to it.
    // This runs after a failed test too.
    void cleanup() {
        m_view.reset();
        m_doc.reset();
    }

    // The General page shows the row, and a save writes the edits back; the barn-name question is
    // asked once.
    void generalPageLoadsAndSaves() {
        // Two saves follow but one answer is enough: the second SaveChanges() finds nothing
        // changed, and the exact list of messages below shows that it asked nothing.
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        Show(1);
        QCOMPARE(Edit(1003)->text(), QString("Bella"));
        // This view stands in no MDI frame, so the title is found on the view itself. Views opened
        // by the program carry it on their parent frame.
        QCOMPARE(m_view->GetParentFrame(), nullptr);
        QCOMPARE(m_view->windowTitle(), QString("Animal Details - Bella"));
        Type(1003, "Bellona");
        // Typed in small letters to show that the field turns them into capitals while typing; the
        // same capitals are expected in the row.
        Type(1978, "xy99");
        QCOMPARE(Edit(1978)->text(), QString("XY99"));
        Type(1584, "42");
        Type(1012, "calm & quiet");
        m_view->findChild<QRadioButton*>("1007")->click();
        QVERIFY(m_view->IsModified());
        QVERIFY(m_view->SaveChanges(true));
        QVERIFY(m_view->SaveChanges(true));
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"You have changed the barn name/number of this animal.  "
                                          "Are you sure you want to save the changes?"});
        const AnimalDetailsRecord row = Row(1);
        QCOMPARE(row.barnName, std::string("Bellona"));
        QCOMPARE(row.rfid, std::string("XY99"));
        QCOMPARE(row.computerNumber, 42);
        QCOMPARE(row.notes, std::string("calm & quiet"));
        QVERIFY(!row.female);
        // Bella's parlour number is NULL and was not touched. The record gives -1 for it.
        QCOMPARE(row.parlorNumber, -1);
        // The herd object in memory must follow the save as well as the row, since it is where the
        // explorer's columns get their values.
        QCOMPARE(m_doc->GetHerd().GetObjectList().FindByID(1)->GetPropertyValue("Barn Name",
                                                                                platform::DateTime::Today()),
                 std::string("Bellona"));
    }

    // A birth date typed whole over the selected field is the date saved.
    void birthDateTypedOverTheSelectedField() {
        vttest::MessageRecorder messages;
        // Set before Show() builds the date field. With the day first, 01/15/23 would have 15 as
        // its month.
        SetInterfaceLanguage(kEnglish); // dates month first
        Show(1);
        m_view->GetSheet()->setCurrentIndex(1);
        // Focus takes effect only in an active window, and the keys below go to whichever widget
        // has the focus.
        QApplication::setActiveWindow(m_view.get());
        auto* birth = m_view->findChild<CVTDateCtrl*>("1013");
        QVERIFY(birth->IsEmpty());
        // An unknown date is an unticked box, so the box is ticked before the picker can take a
        // date.
        QTest::mouseClick(birth->GetCheckBox(), Qt::LeftButton); // Bella's birth date is known now
        birth->GetPicker()->setFocus();
        // Keys are sent to the native window instead of the widget, so Qt routes them through the
        // focus widget and its sections as it does for a real keyboard.
        QWindow* window = m_view->window()->windowHandle();
        // Selects the whole field, so the typed text must replace all its sections and not just
        // the one under the cursor.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const char c : std::string("01/15/23"))
            QTest::keyClick(window, c);
        // Leaves the field, which ends the typing before the date is read.
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(birth->GetDate(), platform::DateTime(2023, 1, 15));
        QVERIFY(m_view->SaveChanges(true));
        QCOMPARE(Row(1).birthday, platform::DateTime(2023, 1, 15));
        QVERIFY(messages.messages.empty());
    }

    // The General page shows the last breeding of a bred or confirmed pregnant cow and the due date
    // of a confirmed pregnant one, as the explorer's columns read them; an open cow shows neither.
    void breedingAndDueDatesFollowTheReproductionStatus() {
        // Dates are counted from today, so the cows keep their status whenever the test runs. The
        // text goes into the SQL without quotes, in the same all-digit form as the birthdays
        // below.
        auto day = [](int offset) { return platform::DateTime::Today().AddDays(offset).ToDBString(); };
        // All calved 200 days ago. Bred: bred 20 days ago. Pregnant: bred 100 days ago and
        // confirmed 50 days ago. Open: bred 120 days ago and found not pregnant 80 days ago.
        std::string sql =
            "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES "
            "(11, 'Bred', 4, 'F', 0, 20200101000000), (12, 'Pregnant', 4, 'F', 0, 20200101000000), "
            "(13, 'Open', 4, 'F', 0, 20200101000000);\n"
            "INSERT INTO GroupMembership VALUES (11, 58), (12, 58), (13, 58);\n"
            "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES ";
        // Read the events by cow: 12 has event 102 (calved, day -200), 105 (bred, day -100) and
        // 106 (confirmed, day -50). Cow 11 stops after her breeding on day -20, and cow 13 has a
        // breeding on day -120 followed by the negative check on day -80.
        sql += "(101, 11, " + day(-200) + ", 0, 3000006), (102, 12, " + day(-200) +
               ", 0, 3000006), (103, 13, " + day(-200) + ", 0, 3000006), (104, 11, " + day(-20) +
               ", 0, 3000002), (105, 12, " + day(-100) + ", 0, 3000002), (106, 12, " + day(-50) +
               ", 0, 3000004), (107, 13, " + day(-120) + ", 0, 3000002), (108, 13, " + day(-80) +
               ", 0, 3000005);\n";
        // Closes the document from init() before another takes its place. The new file lies in the
        // same folder under its own name, and m_path must follow it, since the helpers use that
        // path.
        m_doc.reset();
        m_path = vttest::MakeHerdFile(*m_folder, "status.hrdx", sql);
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(m_path));
        // The last two columns say whether the page is to show a breeding date and a due date for
        // that cow.
        const struct {
            int id;
            unsigned status;
            bool breeding, due;
        } cows[] = {{11, kStatusBred, true, false},
                    {12, kStatusConfirmedPG, true, true},
                    {13, kStatusOpen, false, false}};
        for (const auto& cow : cows) {
            Show(cow.id);
            CAnimal* animal = m_doc->GetHerd().GetObjectList().FindByID<CAnimal>(cow.id);
            const platform::DateTime now = platform::DateTime::Today();
            // GetStatus() returns a set of flags. The mask leaves the three under test, and
            // equality then demands that exactly one of them is set.
            QCOMPARE(unsigned(animal->GetStatus(now)) & (kStatusBred | kStatusConfirmedPG | kStatusOpen),
                     cow.status);
            // The checks below take "zzz" as the column's value for no date. They make sure there
            // is a real date to compare for a cow that should have one.
            const std::string breeding = animal->GetPropertyValue("Breeding Date", now);
            const std::string due = animal->GetPropertyValue("Due Date", now);
            // The explorer's columns have the dates the page is to show.
            if (cow.breeding)
                QVERIFY(breeding != "zzz");
            if (cow.due)
                QVERIFY(due != "zzz");
            const QString shownBreeding = m_view->findChild<QLabel*>("1358")->text();
            const QString shownDue = m_view->findChild<QLabel*>("1360")->text();
            // For cow 13 the label must be empty although she has a breeding on file, because the
            // later check found her open.
            QCOMPARE(shownBreeding, cow.breeding ? QString::fromStdString(breeding) : QString());
            QCOMPARE(shownDue, cow.due ? QString::fromStdString(due) : QString());
            m_view.reset();
        }
    }

    // Refusals keep the user's edits on screen and write nothing; Cancel drops the edits.
    void uniquenessAndNumberRefusals() {
        // The field is the object name of the line edit to type into, and the message is the last
        // one expected.
        struct Case {
            int field;
            QString text;
            std::string message;
        };
        // The pairs differ on purpose: 'daisy' and 'élan' match stored names in spite of case,
        // also beyond ASCII. '012' equals Daisy's 12 as a number, yet the message quotes it as
        // typed. The 20-digit number is too large for a signed 64-bit integer and gets the same
        // message as text that is no number, and so does a negative one.
        const Case cases[] = {
            {1003, "daisy",
             "The barn name/number 'daisy' is already in use. Please choose another name or number. Press "
             "Cancel "
             "to abandon all of your changes."},
            {1978, "old1",
             "The RFID number 'OLD1' is already in use by 'Rosie'. Please choose another value. Press Cancel "
             "to "
             "abandon all of your changes."},
            {1585, "12",
             "The parlor number '12' is already in use by 'Daisy'. Please choose another value. Press Cancel "
             "to "
             "abandon all of your changes."},
            {1585, "012",
             "The parlor number '012' is already in use by 'Daisy'. Please choose another value. Press "
             "Cancel "
             "to abandon all of your changes."},
            {1003, "élan",
             "The barn name/number 'élan' is already in use. Please choose another name or number. Press "
             "Cancel to abandon all of your changes."},
            {1585, "12345678901234567890", "Parlor Number must be a number or else it must be left blank."},
            {1584, "-3", "Computer/DHI Number must be a number or else it must be left blank."},
        };
        for (const Case& c : cases) {
            vttest::MessageRecorder messages;
            // A barn-name case can bring two messages, the question about the new name and then
            // the refusal, while a number case brings just the refusal. Comparing the last text
            // works for both.
            messages.answers = {platform::IDYES, platform::IDOK};
            Show(1);
            Type(c.field, c.text);
            QVERIFY(!m_view->SaveChanges(true));
            QCOMPARE(messages.Texts().back(), c.message);
            // Another window's update does not throw the edits away.
            m_view->OnUpdate(nullptr, 0);
            // The RFID field shows capitals, so 'old1' is expected back as 'OLD1'; the other
            // fields keep the text as typed.
            QCOMPARE(Edit(c.field)->text(), c.field == 1978 ? c.text.toUpper() : c.text);
            // Nor does a request to show another animal.
            m_view->ShowAnimal(2);
            // The view stays on animal 1 because its edits could not be saved, so moving on would
            // lose them.
            QCOMPARE(m_view->GetObjectID(), 1);
            QCOMPARE(Edit(c.field)->text(), c.field == 1978 ? c.text.toUpper() : c.text);
            QCOMPARE(Row(1).barnName, std::string("Bella"));
        }
        {
            vttest::MessageRecorder messages;
            messages.answers = {platform::IDYES, platform::IDCANCEL};
            Show(1);
            Type(1003, "Daisy");
            // Cancel at the refusal makes SaveChanges() return true: the edits are given up,
            // nothing stands in the caller's way, and the next update fills the field from the row
            // again.
            QVERIFY(m_view->SaveChanges(true));
            m_view->OnUpdate(nullptr, 0);
            QCOMPARE(Edit(1003)->text(), QString("Bella"));
        }
        // A culled animal's barn name is free; an empty RFID number is never compared.
        vttest::MessageRecorder messages;
        // Rosie has an exit date, so 'rosie' is not a duplicate. The one message counted at the
        // end is the question about the new name.
        messages.answers = {platform::IDYES};
        Show(1);
        Type(1003, "rosie");
        QVERIFY(m_view->SaveChanges(true));
        QCOMPARE(Row(1).barnName, std::string("rosie"));
        QCOMPARE(messages.Texts().size(), size_t(1));
    }

    // Edits not yet saved meet changes the explorer makes to the same animal: the details window
    // writes only what its user changed, so the move into Not in Herd and the rename stay.
    void unsavedEditsKeepTheExplorersChanges() {
        vttest::MessageRecorder messages;
        // Yes for whatever the drop and the rename ask; this test does not check the messages
        // themselves.
        messages.answers = {platform::IDYES, platform::IDYES, platform::IDYES, platform::IDYES};
        Show(1);
        Type(1012, "lame left hind");
        CExplorerView explorer;
        // The explorer is a local object and the document holds a plain pointer to it, so
        // RemoveView() must come before the end of the test.
        m_doc->AddView(&explorer);
        explorer.resize(800, 500);
        explorer.show();
        explorer.OnInitialUpdate();
        QVERIFY(explorer.SelectGroup(58));
        QVERIFY(explorer.SelectRowOf(1));
        const int notInHerd = m_doc->GetHerd().GetNotInHerdGroupID();
        // Moves the selected row. The update this sends makes the details window save its pending
        // note, which is why the note is in the row although the test does not call SaveChanges().
        explorer.DropOnGroup(notInHerd);
        QCOMPARE(Row(1).exitDate, platform::DateTime::Today());
        QCOMPARE(Row(1).notes, std::string("lame left hind"));

        Type(1451, "Valley Bella"); // registered name, unsaved while the explorer renames
        // Bella has left group 58 by now, so her row has to be looked for in the group she was
        // moved to.
        QVERIFY(explorer.SelectGroup(notInHerd));
        QVERIFY(explorer.SelectRowOf(1));
        // EndObjectRename() takes a row index, which depends on the sorting, so the row is found
        // by its name in the first column. It stays -1 if she is not listed.
        int row = -1;
        for (int r = 0; r < explorer.GetList()->topLevelItemCount(); ++r)
            if (explorer.GetList()->topLevelItem(r)->text(0) == "Bella")
                row = r;
        QVERIFY(row >= 0);
        // The rename's update saves the pending registered name too. If that save wrote the whole
        // page, the old barn name on it would undo the rename.
        QVERIFY(explorer.EndObjectRename(row, "Bellissima"));
        m_doc->RemoveView(&explorer);

        const AnimalDetailsRecord stored = Row(1);
        QCOMPARE(stored.barnName, std::string("Bellissima"));
        QCOMPARE(stored.exitDate, platform::DateTime::Today());
        QCOMPARE(stored.notes, std::string("lame left hind"));
        QCOMPARE(stored.registeredName, std::string("Valley Bella"));
        // Checks the herd object in memory, which must agree with the exit date in the row.
        CAnimal* animal = m_doc->GetHerd().GetObjectList().FindByID<CAnimal>(1);
        QCOMPARE(animal->GetPropertyValue("In Herd", platform::DateTime::Today()), std::string("No"));
    }

    // The Birth, Description and In/Out pages save into the row; an exit date culls the animal into
    // Not in Herd with the user's exit notes.
    void otherPagesSaveAndCulling() {
        vttest::MessageRecorder messages;
        Show(1);
        QTabWidget* sheet = m_view->GetSheet();
        // The page indexes used below depend on this order: 1 is Birth, 2 Description and 3
        // In/Out.
        QCOMPARE(sheet->count(), 8);
        QCOMPARE(sheet->tabText(4), QString("Production"));
        QCOMPARE(sheet->tabText(5), QString("Growth"));
        QCOMPARE(sheet->tabText(6), QString("Events"));
        QCOMPARE(sheet->tabText(7), QString("Reminders"));
        sheet->setCurrentIndex(1);
        // With 1888 chosen the dam is free text from field 1201, saved as otherDamID while damID
        // stays -1. Its counterpart 1887 takes the dam from the list, as explorerOpensTheDetails()
        // does.
        QVERIFY(m_view->findChild<QRadioButton*>("1888")->isChecked());
        m_view->findChild<QRadioButton*>("1888")->click();
        Type(1201, "US123");
        auto* dams = m_view->findChild<QComboBox*>("1020");
        // The dam list offers cows but no bull.
        QCOMPARE(dams->findText("Daisy") >= 0 && dams->findText("Max") < 0, true);
        sheet->setCurrentIndex(2);
        Type(1031, "Black & white");
        sheet->setCurrentIndex(3);
        Type(1200, "26");
        // 26 is one above the limit. One bad field stops the whole save, including the sound edits
        // on the Birth and Description pages.
        QVERIFY(!m_view->SaveChanges(true));
        QCOMPARE(messages.Texts().back(), std::string("Enter an integer between 0 and 25."));
        Type(1200, "3");
        auto* left = m_view->findChild<CVTDateCtrl*>("1037");
        left->SetDate(platform::DateTime(2024, 5, 1, 0, 0, 0));
        // The test emits the signal itself after setting the date in code, so the page reacts as
        // it does to a user's change. The reaction is what enables the exit notes field checked
        // next.
        emit left->dateChanged();
        QVERIFY(m_view->findChild<QLineEdit*>("1039")->isEnabled());
        Type(1039, "sold");
        QVERIFY(m_view->SaveChanges(true));
        const AnimalDetailsRecord row = Row(1);
        QCOMPARE(row.otherDamID, std::string("US123"));
        QCOMPARE(row.damID, -1);
        QCOMPARE(row.color, std::string("Black & white"));
        QCOMPARE(row.previousLactations, 3);
        QCOMPARE(row.exitDate, platform::DateTime(2024, 5, 1, 0, 0, 0));
        QCOMPARE(row.exitNotes, std::string("sold"));
        std::vector<int> out;
        // The exit date alone has to change the membership: animal 1 must appear in the Not in
        // Herd group and be gone from group 58.
        m_doc->GetHerd().GetGroupMembers(m_doc->GetHerd().GetNotInHerdGroupID(), out, false);
        QVERIFY(std::find(out.begin(), out.end(), 1) != out.end());
        std::vector<int> in;
        m_doc->GetHerd().GetGroupMembers(58, in, false);
        QVERIFY(std::find(in.begin(), in.end(), 1) == in.end());
        // The one message is the refusal of 26; the culling itself asks nothing.
        QCOMPARE(messages.Texts().size(), size_t(1));
    }

    // Print saves first, then writes the animal's page under its barn name for the page window.
    void printoutOfTheAnimal() {
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        std::string text;
        // Takes the place of the page window. The callback receives the page by value and it ends
        // with the call, so the text is copied out before returning.
        CHerdWindowDocument::SetPageShower([&text](platform::TemporaryFile page) {
            QFile file(QString::fromStdString(page.Path()));
            if (file.open(QIODevice::ReadOnly))
                text = file.readAll().toStdString();
            return true;
        });
        Show(1);
        // The angle brackets show that the name is escaped in the title, the heading and the table
        // cell, yet stored as typed.
        Type(1003, "Bella <2>");
        m_view->ExecuteCommand(57607);
        // The hook is static and its lambda refers to the local text, so it must be cleared before
        // this test ends.
        CHerdWindowDocument::SetPageShower({});
        QCOMPARE(Row(1).barnName, std::string("Bella <2>"));
        // The same block is expected twice in the head, for body and for td.
        const std::string style =
            "{\n  font-family: verdana, arial;\n  font-size: small;\n  color: #000000;\n}\n";
        const std::string head =
            "<!DOCTYPE html>\n<html>\n<head>\n<meta http-equiv=\"Content-Type\"\n"
            "content=\"text/html; charset=utf-8\">\n<meta name=\"GENERATOR\" "
            "content=\"Vantora 5.7\">\n<title>Bella &lt;2&gt;</title>\n<style>\nbody\n" +
            style + "td\n" + style +
            "h3\n{\n  font-family: verdana, arial;\n  font-size: large;\n  color: "
            "#000000;\n}\n@media print { thead {display: table-header-group; } }\n</style>\n"
            "</head>\n<body bgcolor=\"#FFFFFF\" text=\"#000000\">\n<div>\n";
        // The head is compared exactly, and the rest by fragments, so added table rows do not
        // break the test.
        QCOMPARE(text.substr(0, head.size()), head);
        QVERIFY(text.find(
                    "<font size=\"6\"><b>Details for Bella &lt;2&gt;</b></font>   </p>\n<h3 align=\"left\">\n"
                    "<u>Basic Data</u></h3>") != std::string::npos);
        QVERIFY(text.find("<b>Barn Name/Number: </b></td>\n<td align=\"left\" valign=\"top\" width=\"25%\" "
                          "colspan=\"1\" rowspan=\"1\">\n&nbsp;Bella &lt;2&gt;</td>") != std::string::npos);
        // The length is checked first because size() - 8 would wrap round on a shorter text and
        // make substr() throw.
        QVERIFY(text.size() > 8 && text.substr(text.size() - 8) == "</html>\n");
        QCOMPARE(messages.Texts().size(), size_t(1));
    }

    // The Description page shows the picture in a page of its own: none, a chosen file (its name
    // escaped), the scaling remembered, a moved file reported inside the page; a page written for
    // one animal is removed when the next is shown.
    void descriptionPagePicture() {
        vttest::MessageRecorder messages;
        // The name holds the characters that need care in HTML or in an address: an ampersand,
        // quotes, blanks and a number sign.
        const QString picture = QString::fromStdString(m_folder->Path("cow & \"calf\" #1.png"));
        const std::string dir = QFileInfo(picture).absolutePath().toStdString();
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture));
        // Answers an open request with the picture and a save request with an empty path. The hook
        // is static, so it is cleared right after the one click that needs it.
        CHerdWindowDocument::SetFileChooser([picture](const FileRequest& request) {
            return request.save ? std::string() : picture.toStdString();
        });
        Show(1, {1, 2});
        m_view->GetSheet()->setCurrentIndex(2);
        auto* page = m_view->findChild<CAnimalDetailsDescPage*>();
        QVERIFY(page && page->GetBrowser());
        // Asks for the page file at each call, since another page may have been written meanwhile.
        // If the file cannot be read, "(none)" comes back, which matches no expected page.
        auto pageText = [page] {
            QFile file(QString::fromStdString(page->GetPageFile()));
            return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(none)");
        };
        const std::string head = "<html>\n<body bgcolor=\"#FFFFFF\" style=\"margin: 0;\">\n";
        const std::string tail = "</body>\n</html>\n";
        QCOMPARE(pageText(), head + "<br>&nbsp;&nbsp;&nbsp;&nbsp;No picture found.\n" + tail);
        auto* none = m_view->findChild<QPushButton*>("1383");
        auto* scaling = m_view->findChild<QComboBox*>("1976");
        // Without a picture there is nothing to remove or scale, so both controls are disabled.
        QVERIFY(!none->isEnabled() && !scaling->isEnabled());
        QCOMPARE(scaling->currentText(), QString("Fit Width"));

        m_view->findChild<QPushButton*>("1033")->click();
        CHerdWindowDocument::SetFileChooser({});
        QVERIFY(m_view->IsModified() && none->isEnabled());
        // In the address the number sign becomes %23, because a plain one would start a fragment
        // and cut the file name short. The message about a missing file is ordinary text and keeps
        // it.
        const std::string address =
            dir + "/cow &amp; &quot;calf&quot; %231.png";
        QCOMPARE(pageText(), head + "<p><img src=\"" + address + "\" width=\"100%\"></p>\n" + tail);
        // setCurrentIndex() does not emit activated, which Qt keeps for a choice by the user, so
        // the test emits it. The page is then rewritten without the width.
        scaling->setCurrentIndex(0);
        emit scaling->activated(0);
        QCOMPARE(pageText(), head + "<p><img src=\"" + address + "\"></p>\n" + tail);
        // The scaling is a setting of the program and not of the animal, so it is stored at once,
        // before the save.
        QCOMPARE(platform::Profile::GetInt("Settings", "PictureScaling", 1), 0);
        QVERIFY(m_view->SaveChanges(true));
        QCOMPARE(Row(1).pictureFileName, picture.toStdString());

        // Moved away: the page says so, with the path.
        QVERIFY(QFile::rename(picture, picture + ".moved"));
        // Keeps the file name before stepping away, because the page object then moves on to
        // another file.
        const std::string bellasPage = page->GetPageFile();
        m_view->ExecuteCommand(32796);
        QCOMPARE(m_view->GetObjectID(), 2);
        QVERIFY(!QFile::exists(QString::fromStdString(bellasPage)));
        // Steps back from animal 2 to 1. The page is built anew and finds the picture gone, while
        // the row still holds its path.
        m_view->ExecuteCommand(32797);
        QCOMPARE(pageText(), head + "Picture file " + dir +
                                 "/cow &amp; &quot;calf&quot; #1.png not found.\n" + tail);
        none->click();
        QCOMPARE(pageText(), head + "<br>&nbsp;&nbsp;&nbsp;&nbsp;No picture found.\n" + tail);
        QVERIFY(m_view->SaveChanges(true));
        QCOMPARE(Row(1).pictureFileName, std::string());
        const std::string lastPage = page->GetPageFile();
        // Destroying the view must remove the last page file too, not just stepping to another
        // animal.
        m_view.reset();
        QVERIFY(!QFile::exists(QString::fromStdString(lastPage)));
        QVERIFY(messages.Texts().empty());
    }

    // The In/Out page's reason buttons open the reason dialog titled for their list and refill the
    // lists after OK; the General page moves the animal to a group through the group dialog.
    void reasonDialogFromTheInOutPage() {
        vttest::MessageRecorder messages;
        Show(1);
        m_view->GetSheet()->setCurrentIndex(3);
        auto* how = m_view->findChild<QComboBox*>("1036");
        const int before = how->count();
        QString title;
        // The handler is set up before the click, because the click opens a modal dialog and
        // returns when that is closed.
        vttest::WhenModal<CReasonCodeDlg>([&title](CReasonCodeDlg& dialog) {
            title = dialog.windowTitle();
            // The first dialog is cancelled and the second accepted, so both ways out are covered.
            dialog.reject();
        });
        m_view->findChild<QPushButton*>("1350")->click();
        QCOMPARE(title, QString("Entrance Reasons"));
        vttest::WhenModal<CReasonCodeDlg>([&title](CReasonCodeDlg& dialog) {
            title = dialog.windowTitle();
            dialog.accept();
        });
        m_view->findChild<QPushButton*>("1351")->click();
        QCOMPARE(title, QString("Exit Reasons"));
        // No reason was changed, so the refilled list must have its old length. Filling it again
        // without emptying it first would double the entries.
        QCOMPARE(how->count(), before);
        QVERIFY(messages.Texts().empty());
    }

    // "No" to the barn-name question keeps the old name and stops the save; the other edits are
    // kept and saved next time. The page last looked at comes back in the next details window.
    void barnNameNoAndRememberedPage() {
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDNO};
        // A note longer than the field lets one type (an import stored it) is kept whole.
        const std::string note(120, 'n');
        // Written to the row before Show(), so the view loads a note of 120 characters into a
        // field that lets fewer be typed.
        m_doc->GetHerd().GetDatabase()->ExecuteSQL("UPDATE Animal SET Notes = '" + note + "' WHERE AnimalID = 1");
        Show(1);
        Type(1003, "Bellona");
        Type(1005, "T-9");
        // Answering No makes SaveChanges() return false and puts the old name back in its field.
        // The tag typed beside it stays for the next save.
        QVERIFY(!m_view->SaveChanges(true));
        QCOMPARE(Edit(1003)->text(), QString("Bella"));
        QCOMPARE(Edit(1005)->text(), QString("T-9"));
        QCOMPARE(Row(1).barnName, std::string("Bella"));
        // With the name restored there is nothing to ask, so the second save goes through and the
        // count of messages below stays at one.
        QVERIFY(m_view->SaveChanges(true));
        QCOMPARE(Row(1).visibleTag, std::string("T-9"));
        QCOMPARE(Row(1).barnName, std::string("Bella"));
        // The note field was not edited, so the save leaves it alone. Writing back what the field
        // can hold might have cut it.
        QCOMPARE(Row(1).notes, note);
        QCOMPARE(messages.Texts().size(), size_t(1));

        m_view->GetSheet()->setCurrentIndex(3);
        // Builds a new view with its own sheet, so page 3 can only come from what was remembered;
        // this test's settings folder was empty at the start.
        Show(2);
        QCOMPARE(m_view->GetSheet()->currentIndex(), 3);
        // The frame's toolbar: hidden and shown again by its command.
        QToolBar* bar = m_view->GetToolBar();
        QVERIFY(bar && bar->isVisible());
        // One command works both ways, hiding the bar if it is shown and showing it if it is
        // hidden.
        m_view->ExecuteCommand(32799);
        QVERIFY(bar->isHidden());
        m_view->ExecuteCommand(32799);
        QVERIFY(bar->isVisible());
    }

    void navigationStepsThroughTheList() {
        vttest::MessageRecorder messages;
        // The list has a gap at 3, so the steps must follow the list and not the numbers. From 2
        // the commands lead to the last animal 4, the first 1, the next 2 and back to 1. At either
        // end the step beyond it is disabled.
        Show(2, {1, 2, 4});
        QVERIFY(Enabled(*m_view, 32793) && Enabled(*m_view, 32797));
        QVERIFY(Enabled(*m_view, 32796) && Enabled(*m_view, 32795));
        m_view->ExecuteCommand(32795);
        QCOMPARE(m_view->GetObjectID(), 4);
        QVERIFY(!Enabled(*m_view, 32796));
        m_view->ExecuteCommand(32793);
        QCOMPARE(m_view->GetObjectID(), 1);
        QCOMPARE(Edit(1003)->text(), QString("Bella"));
        QVERIFY(!Enabled(*m_view, 32797));
        m_view->ExecuteCommand(32796);
        QCOMPARE(m_view->GetObjectID(), 2);
        // An edit is saved before moving on.
        Type(1005, "T-7");
        // The tag belongs to animal 2, so it must be written to her row before the window loads
        // animal 1.
        m_view->ExecuteCommand(32797);
        QCOMPARE(m_view->GetObjectID(), 1);
        QCOMPARE(Row(2).visibleTag, std::string("T-7"));
        // A list of one animal: nothing to step to.
        Show(1, {1});
        // The one animal is first and last at once, so even the jumps to the ends are disabled.
        for (int id : {32793, 32797, 32796, 32795})
            QVERIFY(!Enabled(*m_view, id));
        QVERIFY(messages.Texts().empty());
    }

    // The explorer's Open on an animal opens its details, or brings back the open window.
    void explorerOpensTheDetails() {
        vttest::MessageRecorder messages;
        const QString folder = m_settings.path() + "/app";
        // Prepares the settings folder, so it comes before the program starts.
        vttest::StartWithoutWelcome(folder);
        auto app = vttest::StartProgram();
        // The program opens the file in its own document while m_doc still has it open. The result
        // is null if the file opened as no herd window.
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        CExplorerView* explorer = vttest::FindView<CExplorerView>(*herd);
        QVERIFY(explorer);
        QVERIFY(explorer->SelectGroup(58));
        CVTListCtrl* list = explorer->GetList();
        // Selects Daisy's row and clears the others, since OnOpenObject() works on the selection.
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->topLevelItem(row)->setSelected(list->GetItemText(row, 0) == "Daisy");
        // Collects the views again at each call, because the steps below open further windows.
        auto detailViews = [herd] {
            std::vector<CAnimalDetailsView*> views;
            for (platform::View* view : herd->GetViews())
                if (auto* details = dynamic_cast<CAnimalDetailsView*>(view))
                    views.push_back(details);
            return views;
        };
        QVERIFY(list->GetItemCount() > 0);
        explorer->OnOpenObject();
        QCOMPARE(detailViews().size(), size_t(1));
        CAnimalDetailsView* view = detailViews().front();
        QCOMPARE(view->GetObjectID(), 2);
        QCOMPARE(view->GetParentFrame()->windowTitle(), QString("Animal Details - Daisy"));
        // Daisy's place in the list depends on the explorer's sorting. In a group of three she has
        // a neighbour on at least one side, which shows that the list was passed on.
        QVERIFY(view->CanGoNext() || view->CanGoBack());
        // Brings the explorer to the front first. Otherwise the details window would be active
        // already and the check below would prove nothing.
        herd->GetMdiArea()->setActiveSubWindow(explorer->GetParentFrame());
        QCOMPARE(herd->OpenAnimalDetails(2), IHerdWindowServices::Result::Done);
        QCOMPARE(detailViews().size(), size_t(1));
        QCOMPARE(herd->GetMdiArea()->activeSubWindow(), view->GetParentFrame());
        // A parent's "Details..." opens a new window, even for an animal shown already.
        view->GetSheet()->setCurrentIndex(1);
        // Switches the dam from free text to the list, so that the combo box counts. Daisy is
        // picked as her own dam just to ask for an animal that has a window already; nothing is
        // saved.
        view->findChild<QRadioButton*>("1887")->click();
        auto* dams = view->findChild<QComboBox*>("1020");
        dams->setCurrentIndex(dams->findText("Daisy"));
        view->findChild<QPushButton*>("1022")->click();
        QCOMPARE(detailViews().size(), size_t(2));
        // The new window comes last in the document's views.
        QCOMPARE(detailViews().back()->GetObjectID(), 2);
        QVERIFY(detailViews().back()->GetToolBar()->isVisible());
        QVERIFY(messages.Texts().empty());
        app->ExitInstance();
    }

    // The "Animal" menu reaches the commands of the active details window, the "Pedigree" menu those
    // of the active pedigree window.
    void animalAndPedigreeMenus() {
        vttest::MessageRecorder messages;
        vttest::StartWithoutWelcome(m_settings.path() + "/menus");
        auto app = vttest::StartProgram();
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        QCOMPARE(herd->OpenAnimalDetails(2), IHerdWindowServices::Result::Done);
        CAnimalDetailsView* details = vttest::FindView<CAnimalDetailsView>(*herd);
        QVERIFY(details);
        CMainFrame* frame = app->GetMainFrame();
        QMenu* animal = frame->GetMenu("Animal");
        QVERIFY(animal);
        QCOMPARE(animal->title(), QString("&Animal"));
        // Failures name the missing command, which a plain QVERIFY in a loop would not.
        for (int id : {32793, 32797, 32796, 32795, 32819, 32895, 32802, 32867, 32805, 32939, 57607, 32889})
            QVERIFY2(vttest::FindIn(animal, id), qPrintable(QString::number(id)));
        QAction* pedigreeCommand = vttest::FindIn(animal, 32805);
        QVERIFY(pedigreeCommand->isEnabled());
        // Opens the pedigree window and makes it the active one, which the Pedigree menu needs.
        pedigreeCommand->trigger();
        CPedigreeView* pedigree = vttest::FindView<CPedigreeView>(*herd);
        QVERIFY(pedigree);

        QMenu* pedigreeMenu = frame->GetMenu("Pedigree");
        QVERIFY(pedigreeMenu);
        QCOMPARE(pedigreeMenu->title(), QString("&Pedigree"));
        for (int id : {32926, 32927, 57607})
            QVERIFY2(vttest::FindIn(pedigreeMenu, id), qPrintable(QString::number(id)));
        QAction* close = vttest::FindIn(pedigreeMenu, 32947);
        QVERIFY(close && close->isEnabled());
        close->trigger();
        // Closing finishes in the event loop, so the check is repeated until the view has gone or
        // the time runs out.
        QTRY_VERIFY(!vttest::FindView<CPedigreeView>(*herd));

        // The Animal menu acts on the active window, so the details window is activated again
        // after the pedigree has closed.
        herd->GetMdiArea()->setActiveSubWindow(details->GetParentFrame());
        QAction* closeDetails = vttest::FindIn(animal, 32889);
        QVERIFY(closeDetails->isEnabled());
        closeDetails->trigger();
        QTRY_VERIFY(!vttest::FindView<CAnimalDetailsView>(*herd));
        QVERIFY(messages.Texts().empty());
        app->ExitInstance();
    }

    // With the user typing only a note, the save writes the note alone: NULL columns stay NULL,
    // and what another user or the explorer changed meanwhile stays, also where the page shows the
    // value in its own form (a date without its time, an RFID number in capitals, a trimmed name).
    void aNoteAloneKeepsWhatOthersChanged_data() {
        // SQL run before the window opens. The four columns are fetched by name in the test below,
        // so the names must match.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("meanwhile"); // SQL of another connection, or "explorer"
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // Seven columns are set to NULL. Each IS NULL gives 1 and the || operator joins them as
        // text, so a single column filled by the save would turn one digit into 0.
        QTest::newRow("NULL columns stay NULL")
            << "UPDATE Animal SET Sex = NULL, RegisteredName = NULL, Tag = NULL, Color = NULL, "
               "PreviousLactations = NULL, ExitNotes = NULL, OtherSireID = NULL WHERE AnimalID = 1"
            << ""
            << "SELECT (Sex IS NULL) || (RegisteredName IS NULL) || (Tag IS NULL) || (Color IS NULL) || "
               "(PreviousLactations IS NULL) || (ExitNotes IS NULL) || (OtherSireID IS NULL) FROM Animal "
               "WHERE AnimalID = 1"
            << "1111111";
        // The stored value has a time of 10:30 that the page does not show. Comparing the page
        // with the row would therefore see an edit where the user made none, and would overwrite
        // the correction to 5 January.
        QTest::newRow("another user's birthday correction")
            << "UPDATE Animal SET Birthday = 20200101103000 WHERE AnimalID = 1"
            << "UPDATE Animal SET Birthday = 20200105000000 WHERE AnimalID = 1"
            << "SELECT Birthday FROM Animal WHERE AnimalID = 1"
            << "20200105000000";
        // The page shows 'ABC1' for the stored 'abc1', which must not count as an edit of the
        // number.
        QTest::newRow("another user's new RFID number")
            << "UPDATE Animal SET USAIN = 'abc1' WHERE AnimalID = 1"
            << "UPDATE Animal SET USAIN = 'NEW1' WHERE AnimalID = 1"
            << "SELECT USAIN FROM Animal WHERE AnimalID = 1"
            << "NEW1";
        QTest::newRow("a rename of a name with a trailing blank")
            << "UPDATE Animal SET BarnName = 'Bess ' WHERE AnimalID = 1"
            << "UPDATE Animal SET BarnName = 'Betty' WHERE AnimalID = 1"
            << "SELECT BarnName FROM Animal WHERE AnimalID = 1"
            << "Betty";
        // The animal starts culled in group 49, and the explorer drops it on group 58. The exit
        // date must be gone and 58 must be its one group, which the query joins into 'none 58'.
        QTest::newRow("the explorer's move back into the herd")
            << "UPDATE Animal SET ExitDate = 20240501143000, ExitReason = NULL WHERE AnimalID = 1; "
               "DELETE FROM GroupMembership WHERE ObjectID = 1; "
               "INSERT INTO GroupMembership VALUES (1, 49)"
            << "explorer"
            << "SELECT coalesce(ExitDate, 'none') || ' ' || (SELECT group_concat(GroupID) FROM "
               "GroupMembership "
               "WHERE ObjectID = 1) FROM Animal WHERE AnimalID = 1"
            << "none 58";
    }
    void aNoteAloneKeepsWhatOthersChanged() {
        QFETCH(QString, before);
        QFETCH(QString, meanwhile);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        m_doc->GetHerd().GetDatabase()->ExecuteSQL(before.toStdString());
        // The SQL went past the herd objects in memory, so they are loaded again before the view
        // or the explorer uses them.
        QVERIFY(m_doc->GetHerd().LoadObjects());
        Show(1);
        Type(1012, "quiet");
        if (meanwhile == "explorer") {
            CExplorerView explorer;
            m_doc->AddView(&explorer);
            explorer.resize(800, 500);
            explorer.show();
            explorer.OnInitialUpdate();
            QVERIFY(explorer.SelectGroup(49));
            QVERIFY(explorer.SelectRowOf(1));
            explorer.DropOnGroup(58);
            // The explorer ends with this block, so the document must let go of it first.
            m_doc->RemoveView(&explorer);
        } else if (!meanwhile.isEmpty()) {
            OtherConnection(meanwhile.toStdString());
        }
        // The explorer's update has saved the note already, with the move kept.
        QCOMPARE(m_view->IsModified(), meanwhile != "explorer");
        // Also true where the explorer's update has saved the note already and nothing is left to
        // write.
        QVERIFY(m_view->SaveChanges(true));
        QCOMPARE(QString::fromStdString(Value(query.toStdString())), expected);
        QCOMPARE(Value("SELECT Notes FROM Animal WHERE AnimalID = 1"), std::string("quiet"));
        QVERIFY(messages.Texts().size() <= 1); // the explorer's question whether to move the animal
    }

    // Both users changed the note: the second is told, with both notes, and chooses.
    void bothUsersChangedTheNote() {
        const std::string question =
            "These values were changed by another user or window after this window showed them:\n"
            "Notes: 'theirs' (your value: 'mine')\n\n"
            "Do you want to save your values over theirs? Yes saves your values, No keeps theirs and "
            "saves your other changes, Cancel saves nothing.";
        struct Case {
            int answer;
            bool saved;
            std::string notes;
        };
        for (const Case& c : {Case{platform::IDCANCEL, false, "theirs"}, Case{platform::IDNO, true, "theirs"},
                              Case{platform::IDYES, true, "mine"}}) {
            // Puts the row back to NULL before each answer, since the round before left its own
            // note and tag. It must come before Show(), so that the window loads the NULLs.
            OtherConnection("UPDATE Animal SET Notes = NULL, Tag = NULL WHERE AnimalID = 1");
            vttest::MessageRecorder messages;
            messages.answers = {c.answer};
            Show(1);
            Type(1012, "mine");
            Type(1005, "T-1");
            // Comes after the typing. The row now differs from what the window loaded, in a field
            // its user changed as well, and that is what raises the question.
            OtherConnection("UPDATE Animal SET Notes = 'theirs' WHERE AnimalID = 1");
            QCOMPARE(m_view->SaveChanges(true), c.saved);
            QCOMPARE(messages.Texts(), std::vector<std::string>{question});
            QCOMPARE(Value("SELECT Notes FROM Animal WHERE AnimalID = 1"), c.notes);
            // The tag was changed by one side only, so No still saves it, and just Cancel holds it
            // back.
            QCOMPARE(Value("SELECT coalesce(Tag, 'none') FROM Animal WHERE AnimalID = 1"),
                     std::string(c.saved ? "T-1" : "none"));
            // Cancel leaves the user's edits on screen, unsaved.
            QCOMPARE(Edit(1012)->text(), QString(c.answer == platform::IDNO ? "theirs" : "mine"));
            QCOMPARE(m_view->IsModified(), !c.saved);
        }
    }

    // The uniqueness check looks at the row that will be written: another window gave Bella's old
    // name to Daisy and a new one to Bella, and Bella's note still saves.
    void aNoteSavesWhenOthersTookTheOldName() {
        vttest::MessageRecorder messages;
        Show(1);
        Type(1012, "calm");
        // Bella gives up her name before Daisy takes it. The window still shows 'Bella', which is
        // now Daisy's; a check of the shown name would refuse the save, while the row to be
        // written holds 'Bella 2'.
        OtherConnection("UPDATE Animal SET BarnName = 'Bella 2' WHERE AnimalID = 1; "
                        "UPDATE Animal SET BarnName = 'Bella' WHERE AnimalID = 2");
        QVERIFY(m_view->SaveChanges(true));
        QCOMPARE(vttest::ReadRows(m_path, "SELECT BarnName, Notes FROM Animal WHERE AnimalID = 1"),
                 (std::vector<std::vector<std::string>>{{"Bella 2", "calm"}}));
        QVERIFY(messages.Texts().empty());
    }

    // The explorer deletes the animal a details window shows: the window goes without a word, and
    // another window's step list forgets the animal.
    void deletingTheShownAnimalSaysNothingElse() {
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        Show(2);
        Type(1012, "not yet saved");
        // A second window on the same document, whose list has the animal to be deleted between
        // its neighbours.
        auto other = std::make_unique<CAnimalDetailsView>();
        m_doc->AddView(other.get());
        other->show();
        other->OnInitialUpdate();
        other->SetAnimalList({1, 2, 4});
        QVERIFY(other->ShowAnimal(1));
        CExplorerView explorer;
        m_doc->AddView(&explorer);
        explorer.resize(800, 500);
        explorer.show();
        explorer.OnInitialUpdate();
        QVERIFY(explorer.SelectGroup(58));
        QVERIFY(explorer.SelectRowOf(2));
        // Deletes the selected animal 2 while m_view shows her with an unsaved note.
        explorer.ExecuteCommand(32851);
        QCOMPARE(Value("SELECT count(*) FROM Animal WHERE AnimalID = 2"), std::string("0"));
        QCOMPARE(messages.Texts().size(), size_t(1)); // the delete question only
        // The document no longer lists the view. The test still owns the object, and cleanup()
        // destroys it.
        QVERIFY(std::find(m_doc->GetViews().begin(), m_doc->GetViews().end(), m_view.get()) ==
                m_doc->GetViews().end());
        // From 1 the next step must lead to 4, and back from there to 1, as the deleted 2 has left
        // the list.
        other->ExecuteCommand(32796);
        QCOMPARE(other->GetObjectID(), 4);
        other->ExecuteCommand(32797);
        QCOMPARE(other->GetObjectID(), 1);
        QCOMPARE(messages.Texts().size(), size_t(1));
        m_doc->RemoveView(&explorer);
    }

    // Multi-user mode: another copy deletes the animals of two details windows that hold typed
    // notes. The reload tick waits for them without a word; each window, and the program, closes,
    // each telling once that its animal is gone.
    void animalsDeletedByAnotherUser() {
        vttest::MessageRecorder messages;
        vttest::StartWithoutWelcome(m_settings.path() + "/multiuser");
        // Written once the settings folder is in place and before the program starts. The test
        // counts its messages up to the exit, so a further one would upset it.
        platform::Profile::WriteInt("Settings", "BackupReminder", 0);
        auto app = vttest::StartProgram();
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        herd->SetMultiUserMode(true);
        CAnimalDetailsView* elan = OpenDetails(*herd, 5);
        CAnimalDetailsView* daisy = OpenDetails(*herd, 2);
        QVERIFY(elan && daisy);
        // Type() works on m_view alone, so the fields of these two windows are filled directly.
        for (CAnimalDetailsView* view : {elan, daisy}) {
            auto* notes = view->findChild<QLineEdit*>("1012");
            notes->selectAll();
            QTest::keyClicks(notes, "typed");
        }
        bool failed = false;
        // m_doc is a second document on the same file and plays the other copy. The call returns
        // the ids it deleted, and the program's own document is not told.
        QCOMPARE(explorer::DeleteObjects(m_doc->GetHerd(), 1, {5, 2}, {}, failed), (std::vector<int>{5, 2}));
        QVERIFY(!failed);

        CExplorerView* explorer = vttest::FindView<CExplorerView>(*herd);
        QVERIFY(explorer);
        // A reload would close the windows and lose the notes, so it has to wait while they are
        // modified.
        Tick(*explorer);
        QVERIFY(messages.Texts().empty());
        QCOMPARE(vttest::FindView<CAnimalDetailsView>(*herd) != nullptr, true);
        QVERIFY(elan->IsModified() && daisy->IsModified());

        // The guarded pointer turns null when the frame is deleted, so the wait below can watch
        // for that without touching freed memory.
        QPointer<QMdiSubWindow> frame = elan->GetParentFrame();
        // close() returning true means that the message about the lost animal does not keep the
        // window open.
        QVERIFY(frame->close());
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{
                     "The animal 'Élan' no longer exists in the herd. Your changes will be lost."});
        QTRY_VERIFY(!frame);

        QAction* exit = vttest::FindIn(app->GetMainFrame()->GetMenu("File"), 57665);
        QVERIFY(exit);
        exit->trigger();
        QCOMPARE(messages.Texts().back(),
                 std::string("The animal 'Daisy' no longer exists in the herd. Your changes will be lost."));
        // One message for each animal: leaving the program tells of Daisy and does not repeat
        // Élan's.
        QCOMPARE(messages.Texts().size(), size_t(2));
        QVERIFY(!app->GetMainFrame()->isVisible());
        app->ExitInstance();
    }

    // A reload tick in multi-user mode leaves a typed note on screen, unsaved, and the window open;
    // the reload happens once the note is saved.
    void reloadTickLeavesATypedNote() {
        vttest::MessageRecorder messages;
        vttest::StartWithoutWelcome(m_settings.path() + "/tick");
        platform::Profile::WriteInt("Settings", "BackupReminder", 0);
        auto app = vttest::StartProgram();
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        herd->SetMultiUserMode(true);
        CAnimalDetailsView* view = OpenDetails(*herd, 1);
        QVERIFY(view);
        auto* notes = view->findChild<QLineEdit*>("1012");
        // Bella has no note in the test data, so nothing needs selecting first.
        QTest::keyClicks(notes, "4x");
        CExplorerView* explorer = vttest::FindView<CExplorerView>(*herd);
        Tick(*explorer);
        QCOMPARE(vttest::FindView<CAnimalDetailsView>(*herd), view);
        QCOMPARE(notes->text(), QString("4x"));
        QVERIFY(view->IsModified());
        // Read from the file, to show that the tick did not save the note either.
        QCOMPARE(Value("SELECT coalesce(Notes, 'none') FROM Animal WHERE AnimalID = 1"), std::string("none"));
        QVERIFY(messages.Texts().empty());
        QVERIFY(view->SaveChanges(true));
        // With the note saved nothing holds the reload back, and it closes the details window. The
        // note is then checked in the file.
        Tick(*explorer);
        QTRY_VERIFY(!vttest::FindView<CAnimalDetailsView>(*herd));
        QCOMPARE(Value("SELECT Notes FROM Animal WHERE AnimalID = 1"), std::string("4x"));
        QVERIFY(messages.Texts().empty());
        app->ExitInstance();
    }

    // The details window keeps its own title when another window of the herd opens.
    void titleStaysWhenAnotherWindowOpens() {
        vttest::MessageRecorder messages;
        vttest::StartWithoutWelcome(m_settings.path() + "/title");
        auto app = vttest::StartProgram();
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        CAnimalDetailsView* view = OpenDetails(*herd, 1);
        QVERIFY(view);
        QCOMPARE(view->GetParentFrame()->windowTitle(), QString("Animal Details - Bella"));
        // Opens Daisy's window on the same document, so a title set for the whole document would
        // reach Bella's frame too.
        QVERIFY(OpenDetails(*herd, 2));
        QCOMPARE(view->GetParentFrame()->windowTitle(), QString("Animal Details - Bella"));
        QVERIFY(messages.Texts().empty());
        app->ExitInstance();
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is declared in a source
// file with Q_OBJECT, so its moc output has to be included below it.
QTEST_MAIN(AnimalDetailsViewTest)
#include "AnimalDetailsViewTest.moc"
