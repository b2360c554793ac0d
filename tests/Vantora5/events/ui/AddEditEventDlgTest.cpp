// The add and edit event dialog driven as a user would: a type chosen and the arguments filled by
// keyboard, OK or Add/New, and the rows checked in the herd file; with the breeding question of a
// pregnancy check and the newborn dialog of a calving.
#include "events/ui/AddEditEventDlg.h"

#include "animaldetails/ui/AnimalDetailsView.h"
#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "events/ui/AddBreedingEvent.h"
#include "events/ui/NewBornAnimalDlg.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "platform/core/Profile.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/WizardDriver.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/TWSGrid.h"
#include "windowkit/ui/TWSProperty.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using platform::DateTime;
using Rows = std::vector<std::vector<std::string>>;
// Lets Rows serve as a column type in the data-driven tests. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Rows)

namespace {

// The values are the AnimalIDs inserted by HerdSql, and the expected rows below repeat them as
// text.
enum Cow { kAnn = 1, kBea = 2, kCal = 3, kDot = 4 };

// Gives a date in the form the file stores, counted from today, so that the distances between
// events hold on whatever day the tests run. The same text goes into the SQL and into the expected
// rows.
std::string Day(int daysFromToday) {
    return GetToday().AddDays(daysFromToday).ToDBString();
}

// Fresh cows that calved 100 days ago, none bred; Dot with a Heat seen three days ago and Ann with
// a Heat reminder in five days; the technician Tom and the semen Atlas with five straws.
std::string HerdSql() {
    // The tests lean on these numbers: six events in all, the highest with ID 11, so that "EventID
    // > 11" finds what a dialog added. Group 58 holds the four cows for the explorer test.
    return "INSERT INTO Operator VALUES (2000001, 'Tom', '');\n"
           "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, Birthday, DoNotBreed) VALUES "
           "(1, 'Ann', 4, 'F', 20200101000000, 0), (2, 'Bea', 4, 'F', 20200101000000, 0), "
           "(3, 'Cal', 4, 'F', 20200101000000, 0), (4, 'Dot', 4, 'F', 20200101000000, 0);\n"
           "INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58), (4, 58);\n"
           "INSERT INTO Semen (SemenID, BarnName, StrawsAvailable) VALUES (5000001, 'Atlas', 5);\n"
           "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes, "
           "OperatorID) "
           "VALUES (1, 1, " +
           Day(-100) + ", 0, 3000006, '', NULL), (2, 2, " + Day(-100) + ", 0, 3000006, '', NULL), (3, 3, " +
           Day(-100) + ", 0, 3000006, '', NULL), (4, 4, " + Day(-100) + ", 0, 3000006, '', NULL), (10, 1, " +
           Day(5) + ", 1, 3000001, 'watch', NULL), (11, 4, " + Day(-3) +
           ", 0, 3000001, 'seen', 2000001);\n"
           "INSERT INTO EventArg VALUES (11, 63, 'Mucous', 'Detection Method');\n";
}

// The hosted controls of the dialog, through the program's own handles.
struct Controls {
    // The widgets are found by control number, which is their object name. The dialog has to exist
    // before this is made.
    explicit Controls(QWidget& dialog) {
        arguments.Attach(dialog.findChild<QWidget*>("1231"));
        grid.Attach(dialog.findChild<QWidget*>("1100"));
    }
    // Types into an argument row as the user does once the row is active.
    void TypeArgument(long row, const QString& text) {
        // Activating the row puts the focus in its editor, so the keys go to whatever widget of
        // the window has the focus and not to the list itself.
        arguments.SetActiveRow(row);
        QTest::keyClicks(arguments.GetControl()->window()->focusWidget(), text);
    }
    CTWSProperty arguments;
    CTWSGrid grid;
};

// Picks an item as a user does by keyboard in the open list, so that the items passed on the way
// are not chosen.
void Pick(QComboBox* list, const QString& text) {
    list->setFocus();
    list->showPopup();
    list->view()->keyboardSearch(QString()); // a new search, as after a pause in typing
    QTest::keyClicks(list->view(), text);
    QTest::keyClick(list->view(), Qt::Key_Return);
}
// For a choice that must hold. Where the dialog is expected to turn the choice down, Pick is used
// alone.
void Choose(QComboBox* list, const QString& text) {
    Pick(list, text);
    QCOMPARE(list->currentText(), text);
}

// Buttons and labels have no common base class with text(), so a button of any kind is tried first
// and otherwise the control must be a label.
QString Text(QWidget& dialog, const char* id) {
    if (auto* b = dialog.findChild<QAbstractButton*>(id))
        return b->text();
    return vttest::Child<QLabel>(dialog, id)->text();
}

// When the button opens a modal dialog, this comes back only after that dialog has closed. A
// WhenShown callback for it must therefore be set up before the click.
void Click(QWidget& dialog, const char* id) {
    QTest::mouseClick(vttest::Child<QAbstractButton>(dialog, id), Qt::LeftButton);
}

} // namespace

// QtTest runs init before and cleanup after each test, and once per row for tests with a matching
// _data slot, so every run has its own herd file and document. Most tests construct the dialog
// directly, drive it through its controls and then read the file; only the settings folder is
// shared between them.
class AddEditEventDlgTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Folder and path are filled in by OpenFixtureHerd. The document is declared after them, so it
    // is destroyed before the folder that holds its file.
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;

    CVantoraDoc* Herd() { return &m_doc->GetHerd(); }
    // Reads by path and not through the document, so a test sees what reached the file and not
    // what the dialog or the document holds in memory.
    Rows Read(const std::string& sql) { return vttest::ReadRows(m_path, sql); }

private slots:
    void init() {
        m_doc = vttest::OpenFixtureHerd(m_settings.path(), m_folder, m_path, HerdSql());
        QVERIFY(m_doc);
    }
    // Closes the herd before the next init replaces the folder it lies in.
    void cleanup() { m_doc.reset(); }

    // Add Event on two cows selected in the explorer: a breeding by Atlas, with notes and the
    // technician; both cows get the event and its arguments, and Atlas gives up two straws.
    void breedingForTwoCowsFromTheExplorer() {
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES, platform::IDYES};
        // Set after the last check in the callback. A failed check returns from the callback
        // early, and a dialog that never opens leaves it false too.
        bool driven = false;
        // Has to be in place before the command is run, because the command does not return until
        // the dialog is closed.
        vttest::WhenShown<CAddEditEventDlg>([&](CAddEditEventDlg& dialog) {
            Controls c(dialog);
            QCOMPARE(dialog.windowTitle(), QString("Add Event"));
            QCOMPARE(Text(dialog, "1"), QString("Add/Close"));
            QVERIFY(vttest::Child<QPushButton>(dialog, "1985")->isVisible());
            auto* animals = vttest::Child<CMyCheckListBox>(dialog, "1099");
            QCOMPARE(animals->count(), 2);
            QCOMPARE(animals->item(0)->text(), QString("Ann"));
            QVERIFY(animals->GetCheck(0) && animals->GetCheck(1));
            QCOMPARE(vttest::Child<CVTDateCtrl>(dialog, "1095")->GetDate(), GetToday());
            QCOMPARE(vttest::Child<QLineEdit>(dialog, "1718")->text(), QString("0.00"));
            QCOMPARE(c.arguments.GetNumRows(), 0L); // nothing until a type is chosen
            QCOMPARE(c.grid.GetNumRows(), 0);
            auto* types = vttest::Child<QComboBox>(dialog, "1097");
            // The reserved event type must not be offered to the user.
            QCOMPARE(types->findData(3000013), -1);

            Choose(types, "Breeding");
            // A breeding has two arguments, the sire's barn name in row 0 and the registration ID;
            // only the first is filled in here.
            QCOMPARE(c.arguments.GetNumRows(), 2L);
            c.TypeArgument(0, "Atlas");
            QCOMPARE(CTWSProperty::ValueText(c.arguments.GetValue(0)), std::string("Atlas"));
            Choose(vttest::Child<QComboBox>(dialog, "1096"), "Tom");
            QTest::keyClicks(vttest::Child<QLineEdit>(dialog, "1012"), "AI morning");
            driven = true;
            Click(dialog, "1");
        });
        CExplorerView explorer;
        m_doc->AddView(&explorer);
        explorer.resize(800, 500);
        explorer.show();
        explorer.OnInitialUpdate();
        QVERIFY(explorer.SelectGroup(58));
        QTreeWidget* list = explorer.GetList();
        // Sets the selection of every row, on or off, so Cal and Dot are left out although they
        // are in the same group.
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            list->topLevelItem(row)->setSelected(list->topLevelItem(row)->text(0) == "Ann" ||
                                                 list->topLevelItem(row)->text(0) == "Bea");
        QVERIFY(explorer.ExecuteCommand(32819));
        QVERIFY(driven);
        // The view is a local variable and the document outlives it, so it has to be taken out
        // before the test ends.
        m_doc->RemoveView(&explorer);
        const std::string today = GetToday().ToDBString();
        QCOMPARE(
            Read("SELECT AnimalID, EventDate, IsFutureEvent, EventNotes, OperatorID FROM Event "
                 "WHERE EventTypeID = 3000002 ORDER BY AnimalID"),
            (Rows{{"1", today, "0", "AI morning", "2000001"}, {"2", today, "0", "AI morning", "2000001"}}));
        // The argument left blank is stored as well, with empty text, and each row carries its own
        // copy of the prompt. Two cows with two arguments make four rows.
        QCOMPARE(Read("SELECT e.AnimalID, a.EventTypeArgID, a.ArgValue, a.ArgPromptDuplicate FROM EventArg a "
                      "JOIN Event e ON e.EventID = a.EventID WHERE e.EventTypeID = 3000002 "
                      "ORDER BY e.AnimalID, a.EventTypeArgID"),
                 (Rows{{"1", "1", "Atlas", "Sire Barn Name"},
                       {"1", "3", "", "Sire Registration ID"},
                       {"2", "1", "Atlas", "Sire Barn Name"},
                       {"2", "3", "", "Sire Registration ID"}}));
        // Five straws less one for each of the two cows.
        QCOMPARE(vttest::ReadValue(m_path, "SELECT StrawsAvailable FROM Semen"), std::string("3"));
    }

    // A date typed whole into the Event Date, entered by Tab from the field before it, is the date
    // the event gets; Enter saves it as OK does.
    void eventDateTypedAfterTab() {
        vttest::MessageRecorder messages;
        SetInterfaceLanguage(kEnglish); // dates month first
        // The first argument chooses between an event (false) and a reminder (true); the list
        // holds the animals it is for.
        CAddEditEventDlg dialog(false, -1, {kDot}, Herd());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Choose(vttest::Child<QComboBox>(dialog, "1097"), "Heat");
        // The drop-down list was a window of its own, so the dialog is made active again before
        // keys are sent to its window.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* date = vttest::Child<CVTDateCtrl>(dialog, "1095");
        // The control Tab leaves to come to the date.
        QWidget* before = date->GetPicker()->previousInFocusChain();
        // Walks back along the focus chain past the date control with its inner widgets, and past
        // whatever Tab would skip: hidden, disabled or not reachable by Tab.
        while (before &&
               (date->isAncestorOf(before) || before == date || !(before->focusPolicy() & Qt::TabFocus) ||
                !before->isVisible() || !before->isEnabled()))
            before = before->previousInFocusChain();
        QVERIFY(before);
        before->setFocus();
        // Keys go to the window and not to a widget, so Qt's own focus handling decides where they
        // land. Sending them straight to the picker would not show what entering by Tab does to
        // the typing.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), date->GetPicker());
        for (const char c : std::string("01/15/23"))
            QTest::keyClick(dialog.windowHandle(), c);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The two-digit year is taken as 2023. The ID limit leaves out the Heat rows 10 and 11
        // that the herd starts with.
        QCOMPARE(Read("SELECT EventDate FROM Event WHERE EventID > 11 AND EventTypeID = 3000001"),
                 (Rows{{"20230115000000"}}));
    }

    // The details window adds a reminder for the animal it shows.
    void detailsWindowAddsForItsAnimal() {
        vttest::MessageRecorder messages;
        CAnimalDetailsView view;
        m_doc->AddView(&view);
        view.show();
        view.OnInitialUpdate();
        QVERIFY(view.ShowAnimal(kDot));
        bool shown = false;
        // Cancel ends the dialog at once; the test is about which animal and which kind of entry
        // the command passes on.
        vttest::WhenShown<CAddEditEventDlg>([&](CAddEditEventDlg& dialog) {
            shown = true;
            QCOMPARE(dialog.windowTitle(), QString("Add Reminder"));
            auto* animals = vttest::Child<CMyCheckListBox>(dialog, "1099");
            QCOMPARE(animals->count(), 1);
            QCOMPARE(animals->item(0)->text(), QString("Dot"));
            Click(dialog, "2");
        });
        QVERIFY(view.ExecuteCommand(32895));
        // Without this, a command that opened nothing would pass unnoticed.
        QVERIFY(shown);
        m_doc->RemoveView(&view);
        QVERIFY(messages.messages.empty());
    }

    // Add/New saves and clears for the next entry, keeping the animals, the date and the
    // technician; Cancel then closes as OK. A refused entry writes nothing and keeps what was typed.
    void addNewClearsAndCloseCountsAsOK() {
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES, platform::IDYES, platform::IDYES};
        CAddEditEventDlg dialog(false, -1, {kDot}, Herd());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Controls c(dialog);
        auto* types = vttest::Child<QComboBox>(dialog, "1097");
        // No type is chosen yet, so the save is refused and the focus moves to the list that needs
        // an answer.
        Click(dialog, "1985");
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Please select an event type."});
        QCOMPARE(dialog.focusWidget(), types);

        Choose(types, "Calving");
        QCOMPARE(c.grid.GetNumRows(), 1); // the post-partum check of a calving
        // Column 1 of the reminder grid holds the due date, here 14 days after the calving date of
        // today.
        QCOMPARE(c.grid.GetValue(0, 1).value<DateTime>(), GetToday().AddDays(14));
        // Cleared so that the next comparison sees only what the following steps report.
        messages.messages.clear();
        c.TypeArgument(0, "9");
        Click(dialog, "1985");
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"Please enter a value from 0 to 5 for 'Number of Live Young'."});
        // The refusal also makes the offending row active, ready for the value to be typed again.
        QCOMPARE(c.arguments.GetActiveRow(), 0L);
        // Still the six events of the fixture: neither the calving nor its post-partum reminder
        // was written.
        QCOMPARE(vttest::ReadValue(m_path, "SELECT COUNT(*) FROM Event"), std::string("6"));

        Choose(types, "Heat");
        Choose(vttest::Child<QComboBox>(dialog, "1096"), "Tom");
        QTest::keyClicks(vttest::Child<QLineEdit>(dialog, "1012"), "standing");
        messages.messages.clear();
        Click(dialog, "1985");
        QVERIFY(dialog.isVisible());
        // The filter on IsFutureEvent leaves out reminders, so only the entry itself is compared.
        QCOMPARE(Read("SELECT EventTypeID, EventNotes, OperatorID FROM Event WHERE EventID > 11 AND "
                      "IsFutureEvent = 0"),
                 (Rows{{"3000001", "standing", "2000001"}}));
        QCOMPARE(types->currentIndex(), -1);
        QCOMPARE(c.arguments.GetNumRows(), 0L);
        QCOMPARE(c.grid.GetNumRows(), 0);
        QVERIFY(vttest::Child<QLineEdit>(dialog, "1012")->text().isEmpty());
        QCOMPARE(vttest::Child<QComboBox>(dialog, "1096")->currentText(), QString("Tom"));
        // Once something has been saved there is nothing to cancel any more, and the button's text
        // changes accordingly.
        QCOMPARE(Text(dialog, "2"), QString("Close"));
        // The label confirms the save for a short while. QTRY_VERIFY keeps the event loop running
        // while it waits, so that the label can appear and go again within five seconds.
        QTRY_VERIFY(vttest::Child<QLabel>(dialog, "2008")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!vttest::Child<QLabel>(dialog, "2008")->isVisible(), 5000);

        Choose(types, "Heat");
        Click(dialog, "2");
        // Closing reports Accepted because of the entry saved before, so the caller knows that the
        // file has changed, although the entry now on screen is dropped.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Two are Dot's Heat from the fixture and the one saved by Add/New.
        QCOMPARE(vttest::ReadValue(m_path, "SELECT COUNT(*) FROM Event WHERE EventTypeID = 3000001 AND "
                                           "IsFutureEvent = 0"),
                 std::string("2")); // the last entry was not saved
    }

    // A new reminder has no cost, technician, protocol, reminder grid or Add/New, and is written
    // as a reminder without technician.
    void newReminder() {
        vttest::MessageRecorder messages;
        CAddEditEventDlg dialog(true, -1, {kBea}, Herd());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Add Reminder"));
        for (const char* id : {"1718", "1717", "1096", "1237", "1985", "1234"})
            QVERIFY2(!vttest::Child<QWidget>(dialog, id)->isVisible(), id);
        // These are checked for being disabled, while the controls in the loop before are checked
        // for being hidden.
        for (const char* id : {"2030", "2031", "1984"})
            QVERIFY2(!vttest::Child<QWidget>(dialog, id)->isEnabled(), id);
        QCOMPARE(Text(dialog, "1236"), QString("Reminder Type:"));
        QCOMPARE(Text(dialog, "1235"), QString("Reminder Date:"));
        QCOMPARE(vttest::Child<QGroupBox>(dialog, "1239")->title(), QString("Apply Reminder To"));
        Choose(vttest::Child<QComboBox>(dialog, "1097"), "Dry Off");
        vttest::Child<CVTDateCtrl>(dialog, "1095")->GetPicker()->setDate(QDate::currentDate().addDays(30));
        Click(dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // "OperatorID IS NULL" gives 1 only for a real NULL, so an empty text or a zero in place
        // of the technician would fail.
        QCOMPARE(Read("SELECT AnimalID, EventDate, IsFutureEvent, OperatorID IS NULL FROM Event WHERE "
                      "EventTypeID = 3000007"),
                 (Rows{{"2", Day(30), "1", "1"}}));
        QVERIFY(messages.messages.empty());
    }

    // Editing: the row's values are shown; changing the type of an event with arguments asks first,
    // and No keeps the type and its values; Update rewrites the row.
    void editAnEvent() {
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDNO};
        // This constructor takes the ID of an existing event and opens the dialog for editing it.
        CAddEditEventDlg dialog(11, Herd());
        dialog.show();
        Controls c(dialog);
        QCOMPARE(dialog.windowTitle(), QString("Edit Event"));
        QCOMPARE(Text(dialog, "1"), QString("Update"));
        auto* animals = vttest::Child<CMyCheckListBox>(dialog, "1099");
        QCOMPARE(animals->item(0)->text(), QString("Dot"));
        // An edit concerns the one animal of the event, so the list shows it but cannot be
        // changed.
        QVERIFY(!animals->isEnabled());
        auto* types = vttest::Child<QComboBox>(dialog, "1097");
        QCOMPARE(types->currentText(), QString("Heat"));
        QCOMPARE(vttest::Child<QComboBox>(dialog, "1096")->currentText(), QString("Tom"));
        QCOMPARE(vttest::Child<QLineEdit>(dialog, "1012")->text(), QString("seen"));
        QCOMPARE(CTWSProperty::ValueText(c.arguments.GetValue(0)), std::string("Mucous"));
        QVERIFY(vttest::Child<QGroupBox>(dialog, "1234")->isHidden());

        // Pick and not Choose, because the answer No puts the list back to Heat. The argument
        // typed for Heat must survive as well, so the rows may not be rebuilt before the question
        // is answered.
        Pick(types, "Breeding");
        QCOMPARE(messages.messages.size(), size_t(1));
        QCOMPARE(types->currentText(), QString("Heat"));
        QCOMPARE(CTWSProperty::ValueText(c.arguments.GetValue(0)), std::string("Mucous"));

        QLineEdit* notes = vttest::Child<QLineEdit>(dialog, "1012");
        // The old text is selected so that typing replaces it instead of adding to it.
        notes->selectAll();
        QTest::keyClicks(notes, "seen twice");
        Click(dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Read("SELECT AnimalID, EventTypeID, EventDate, EventNotes, OperatorID FROM Event WHERE "
                      "EventID = 11"),
                 (Rows{{"4", "3000001", Day(-3), "seen twice", "2000001"}}));
        // The fixture stored argument 63 alone. Saving writes a row for each argument of the type,
        // so 65 appears with empty text.
        QCOMPARE(Read("SELECT EventTypeArgID, ArgValue FROM EventArg WHERE EventID = 11 ORDER BY 1"),
                 (Rows{{"63", "Mucous"}, {"65", ""}}));
    }

    // A breeding whose sire is no longer among the choices (semen marked inactive, a sire that came
    // with an import, a name stored with a trailing blank or in other letter case) shows that sire
    // and keeps it when only the notes are edited.
    void aSireThatIsNoChoiceAnyMoreIsKept() {
        // The herd opened by init is closed first, since the call below replaces its folder and
        // path.
        m_doc.reset();
        m_doc = vttest::OpenFixtureHerd(
            m_settings.path(), m_folder, m_path,
            HerdSql() +
                "INSERT INTO Semen (SemenID, BarnName, StrawsAvailable, Inactive) VALUES (5000002, 'Pablo', "
                "0, 1);"
                "INSERT INTO Semen (SemenID, BarnName, StrawsAvailable) VALUES (5000003, 'Nepo', 3);"
                "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes) "
                "VALUES "
                "(20, 1, " +
                Day(-30) + ", 0, 3000002, ''), (21, 2, " + Day(-30) + ", 0, 3000002, ''), (22, 3, " +
                Day(-30) + ", 0, 3000002, ''), (23, 4, " + Day(-30) +
                ", 0, 3000002, '');"
                "INSERT INTO EventArg VALUES (20, 1, 'Pablo', 'Sire Barn Name'), (21, 1, 'Zorro', 'Sire Barn "
                "Name'), "
                "(22, 1, 'Nepo ', 'Sire Barn Name'), (23, 1, 'ATLAS', 'Sire Barn Name');");
        QVERIFY(m_doc);
        vttest::MessageRecorder messages;
        // The names exactly as stored: Pablo is inactive, Zorro is not in the semen table at all,
        // "Nepo " ends in a blank and ATLAS differs from Atlas in letter case.
        const std::pair<int, const char*> breedings[] = {
            {20, "Pablo"}, {21, "Zorro"}, {22, "Nepo "}, {23, "ATLAS"}};
        for (const auto& [eventID, sire] : breedings) {
            CAddEditEventDlg dialog(eventID, Herd());
            dialog.show();
            Controls c(dialog);
            QCOMPARE(CTWSProperty::ValueText(c.arguments.GetValue(0)), std::string(sire));
            QLineEdit* notes = vttest::Child<QLineEdit>(dialog, "1012");
            notes->setFocus();
            QTest::keyClicks(notes, "checked");
            Click(dialog, "1");
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // The sire must come back letter for letter: saving may neither trim "Nepo " nor turn
            // ATLAS into the listed Atlas.
            QCOMPARE(
                Read("SELECT EventNotes, ArgValue FROM Event JOIN EventArg USING (EventID) WHERE EventID = " +
                     std::to_string(eventID) + " AND EventTypeArgID = 1"),
                (Rows{{"checked", sire}}));
        }
        QVERIFY(messages.Texts().empty());

        // The user can still pick another sire, among them the active ones.
        CAddEditEventDlg dialog(20, Herd());
        dialog.show();
        Controls c(dialog);
        // Nepo is active and has straws, so the inactive Pablo stored with event 20 can be
        // replaced by it.
        c.arguments.SetValue(0, QString("Nepo"));
        QCOMPARE(CTWSProperty::ValueText(c.arguments.GetValue(0)), std::string("Nepo"));
        Click(dialog, "1");
        QCOMPARE(Read("SELECT ArgValue FROM EventArg WHERE EventID = 20 AND EventTypeArgID = 1"),
                 (Rows{{"Nepo"}}));
    }

    // Number arguments are shown and read with the interface language's marks: in Spanish a stored
    // dosage shows with the decimal comma and OK keeps it as it was; a whole number typed wrong is
    // refused on its row, although the item is not required, and nothing is written.
    void numberArgumentsFollowTheInterfaceLanguage() {
        // A BST injection for Bea two days ago, with the dosage stored as files hold numbers, and an
        // item of the type that is a whole number not required.
        Herd()->GetDatabase()->ExecuteSQL(
            "INSERT INTO EventTypeArg VALUES (200, 3000016, 2, 'Doses Left', 2, NULL, 0, 100, 0, 100, 0, 1, "
            "'Left'); INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes) "
            "VALUES (12, 2, " +
            Day(-2) +
            ", 0, 3000016, ''); INSERT INTO EventArg VALUES (12, 53, '2.125', 'Dosage'), (12, 200, '7', 'Doses "
            "Left')");
        // The type was loaded with the herd, before item 200 was inserted; its arguments have to
        // be read again for the new row to show in the dialog.
        Herd()->GetObjectList().FindByID<CEventType>(3000016)->ResetArgs();
        SetInterfaceLanguage(kSpanish);
        // The language is set for the whole program. The guard puts it back even when a failed
        // check leaves the test early, so later tests are not affected.
        auto restore = qScopeGuard([] { SetInterfaceLanguage(kEnglish); });
        const Rows stored =
            Read("SELECT EventTypeArgID, ArgValue FROM EventArg WHERE EventID = 12 ORDER BY 1");
        QCOMPARE(stored, (Rows{{"53", "2.125"}, {"200", "7"}}));
        vttest::MessageRecorder messages;
        CAddEditEventDlg dialog(12, Herd());
        dialog.show();
        Controls c(dialog);
        QCOMPARE(CTWSProperty::ValueText(c.arguments.GetValue(0)), std::string("2,125"));
        // Row 2 is the added item 200. It comes as a number and not as text, unlike the dosage,
        // which is compared by its displayed form.
        QCOMPARE(c.arguments.GetValue(2), QVariant(7));
        // In turn: digits ending in the letter O, a sign without digits, and a number with the
        // Spanish grouping mark, which is refused for a whole number.
        for (const QString& typed : {QString("18O"), QString("-"), QString("1.000")}) {
            // Empties the row first, so that the typed text stands alone and does not join the
            // value of the round before.
            c.arguments.SetValue(2, QVariant());
            c.TypeArgument(2, typed);
            Click(dialog, "1");
            // The expected text is built while Spanish is the language, so it matches the message
            // in translation.
            QCOMPARE(messages.Texts(), std::vector<std::string>{FormatTranslated(
                                           "Please enter an integer value for '%s'.", "Doses Left")});
            messages.messages.clear();
            QVERIFY(dialog.isVisible());
            QCOMPARE(c.arguments.GetActiveRow(), 2L);
            QCOMPARE(Read("SELECT EventTypeArgID, ArgValue FROM EventArg WHERE EventID = 12 ORDER BY 1"),
                     stored);
        }
        c.arguments.SetValue(2, QVariant());
        c.TypeArgument(2, "5");
        Click(dialog, "1");
        QVERIFY(messages.Texts().empty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The dosage goes back with a point although it was shown with a comma, and argument 54,
        // which had no row before, is written empty.
        QCOMPARE(Read("SELECT EventTypeArgID, ArgValue FROM EventArg WHERE EventID = 12 ORDER BY 1"),
                 (Rows{{"53", "2.125"}, {"54", ""}, {"200", "5"}}));
    }

    // Converting a reminder: its date and notes are offered, the animal and type are fixed, and the
    // same row becomes an event.
    void convertAReminder() {
        vttest::MessageRecorder messages;
        // This constructor takes a list of reminder IDs to convert, here Ann's Heat reminder.
        CAddEditEventDlg dialog(-1, {10}, Herd());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Convert Reminder(s) to Event(s)"));
        QCOMPARE(Text(dialog, "1235"), QString("Actual Date:"));
        QVERIFY(!vttest::Child<QGroupBox>(dialog, "1239")->isVisible());
        QVERIFY(!vttest::Child<QComboBox>(dialog, "1097")->isEnabled());
        QVERIFY(!vttest::Child<QPushButton>(dialog, "1985")->isVisible());
        QCOMPARE(vttest::Child<QComboBox>(dialog, "1097")->currentText(), QString("Heat"));
        QCOMPARE(vttest::Child<QLineEdit>(dialog, "1012")->text(), QString("watch"));
        // The date offered lies five days ahead, and the event is to be recorded as of today.
        vttest::Child<CVTDateCtrl>(dialog, "1095")->GetPicker()->setDate(QDate::currentDate());
        Choose(vttest::Child<QComboBox>(dialog, "1096"), "Tom");
        Click(dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The same ID 10 now has IsFutureEvent 0: the row is changed in place, with no second
        // event beside a leftover reminder.
        QCOMPARE(
            Read("SELECT EventID, AnimalID, EventTypeID, IsFutureEvent, EventDate, EventNotes, OperatorID "
                 "FROM Event WHERE EventID = 10"),
            (Rows{{"10", "1", "3000001", "0", GetToday().ToDBString(), "watch", "2000001"}}));
        QVERIFY(messages.messages.empty());
    }

    // A pregnancy check for two cows not bred asks once, with the answer repeated for both; the
    // breedings and the pregnancy checks are written together, with the calving reminders worked
    // out at the save.
    void confirmedPregnantAsksForTheBreedings() {
        vttest::MessageRecorder messages;
        CAddEditEventDlg dialog(false, -1, {kAnn, kCal}, Herd());
        dialog.show();
        int asked = 0;
        // Set up before the type is chosen, because choosing "Confirmed Pregnant" is what opens
        // the question.
        vttest::WhenShown<CAddBreedingEvent>([&](CAddBreedingEvent& question) {
            ++asked;
            QCOMPARE(question.windowTitle(), QString("Confirmed Pregnant Event"));
            QCOMPARE(
                Text(question, "1524"),
                QString("No breeding event was found for Ann.  Please select one of the following options:"));
            QCOMPARE(Text(question, "1"), QString("Next >"));
            QCOMPARE(Text(question, "1285"),
                     QString("Don't add a breeding event.  (Vantora will not compute a "
                             "next calving date or next dry-off date.)"));
            // Next without a number of days is refused and the question stays open, so the
            // callback can go on filling in the same window.
            Click(question, "1");
            QCOMPARE(messages.Texts(), std::vector<std::string>{"Please enter an integer."});
            QTest::keyClicks(vttest::Child<QLineEdit>(question, "1594"), "30");
            QTest::keyClicks(vttest::Child<QComboBox>(question, "1596"), "Atlas");
            // Repeats the answer for the cows still to come. Without it Cal would need a question
            // of her own and the count below would not be 1.
            vttest::Child<QCheckBox>(question, "2037")->click();
            Click(question, "1");
        });
        Choose(vttest::Child<QComboBox>(dialog, "1097"), "Confirmed Pregnant");
        QCOMPARE(asked, 1);
        QVERIFY(vttest::Child<QLabel>(dialog, "1393")->isVisible());
        QCOMPARE(Text(dialog, "1393"), QString("(Calving/dry-off reminders not shown)"));
        QCOMPARE(vttest::ReadValue(m_path, "SELECT COUNT(*) FROM Event WHERE EventTypeID = 3000002"),
                 std::string("0")); // nothing is written before the save
        Click(dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // 30 days before today for both cows, the sire taken from the single answer.
        QCOMPARE(
            Read("SELECT e.AnimalID, e.EventDate, a.ArgValue FROM Event e JOIN EventArg a ON "
                 "a.EventID = e.EventID AND a.EventTypeArgID = 1 WHERE e.EventTypeID = 3000002 ORDER BY 1"),
            (Rows{{"1", Day(-30), "Atlas"}, {"3", Day(-30), "Atlas"}}));
        // The calving is due 280 days after the breeding: 30 days ago plus 280 is 250 days from
        // today.
        QCOMPARE(
            Read("SELECT AnimalID, EventDate FROM Event WHERE EventTypeID = 3000006 AND IsFutureEvent = 1 "
                 "ORDER BY 1"),
            (Rows{{"1", Day(250)}, {"3", Day(250)}}));
        QCOMPARE(vttest::ReadValue(m_path, "SELECT COUNT(*) FROM Event WHERE EventTypeID = 3000004"),
                 std::string("2"));
    }

    // "No breeding" is asked once for one choice of type, and Cancel then leaves the file as it was.
    void noBreedingIsAskedOnceAndCancelWritesNothing() {
        vttest::MessageRecorder messages;
        CAddEditEventDlg dialog(false, -1, {kDot}, Herd());
        dialog.show();
        Controls c(dialog);
        int asked = 0;
        vttest::WhenShown<CAddBreedingEvent>([&](CAddBreedingEvent& question) {
            ++asked;
            // With a single cow there is no next one, so the button reads OK and the box for
            // repeating the answer is hidden.
            QCOMPARE(Text(question, "1"), QString("OK"));
            QVERIFY(!vttest::Child<QCheckBox>(question, "2037")->isVisible());
            vttest::Child<QRadioButton>(question, "1285")->click();
            QVERIFY(!vttest::Child<QLineEdit>(question, "1595")->isEnabled());
            Click(question, "1");
        });
        Choose(vttest::Child<QComboBox>(dialog, "1097"), "Confirmed Pregnant");
        // Lets pending events run, so that a second question opened with a delay would be counted.
        QTest::qWait(100);
        QCOMPARE(asked, 1);
        QCOMPARE(c.grid.GetNumRows(), 0); // no breeding, no calving date
        QVERIFY(!vttest::Child<QLabel>(dialog, "1393")->isVisible());
        const std::string before = vttest::ReadValue(m_path, "SELECT COUNT(*) FROM Event");
        Click(dialog, "2");
        // Nothing was saved in this dialog, so Cancel reports Rejected, unlike closing after
        // Add/New.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(vttest::ReadValue(m_path, "SELECT COUNT(*) FROM Event"), before);
        QVERIFY(messages.messages.empty());
    }

    // The calving and dry-off reminders of a pregnancy check are each checked cow's own, however the
    // checks changed around the choice of type: Ann bred 30 and Cal 40 days ago, both fresh.
    void pregnancyRemindersAreEachCheckedCowsOwn_data() {
        // The two flags say whether Cal is unchecked before the type is chosen and whether she is
        // checked when OK is clicked.
        QTest::addColumn<bool>("uncheckBeforeType");
        QTest::addColumn<bool>("recheckBeforeOK");
        QTest::addColumn<Rows>("reminders");
        // Calving is due 280 days after breeding and dry-off 60 days before that. Ann, bred 30
        // days ago, gets 250 and 190; Cal, bred 40 days ago, gets 240 and 180. The dates differ on
        // purpose, so reminders copied from one cow to the other would show.
        const Rows both{{"1", "3000006", Day(250)},
                        {"1", "3000007", Day(190)},
                        {"3", "3000006", Day(240)},
                        {"3", "3000007", Day(180)}};
        QTest::newRow("unchecked before the type, checked again") << true << true << both;
        QTest::newRow("unchecked before OK")
            << false << false << Rows{{"1", "3000006", Day(250)}, {"1", "3000007", Day(190)}};
        QTest::newRow("checks unchanged") << false << true << both;
    }
    void pregnancyRemindersAreEachCheckedCowsOwn() {
        QFETCH(bool, uncheckBeforeType);
        QFETCH(bool, recheckBeforeOK);
        QFETCH(Rows, reminders);
        Herd()->GetDatabase()->ExecuteSQL(
            "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes) VALUES "
            "(20, 1, " +
            Day(-30) + ", 0, 3000002, ''), (21, 3, " + Day(-40) + ", 0, 3000002, '')");
        // The breedings were inserted by SQL behind the animals' backs, so the events they hold
        // are dropped and read again.
        for (int cow : {kAnn, kCal})
            Herd()->GetObjectList().FindByID<CAnimal>(cow)->ResetEvents();
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES, platform::IDYES};
        CAddEditEventDlg dialog(false, -1, {kAnn, kCal}, Herd());
        dialog.show();
        auto* animals = vttest::Child<CMyCheckListBox>(dialog, "1099");
        if (uncheckBeforeType)
            animals->SetCheck(1, 0);
        Choose(vttest::Child<QComboBox>(dialog, "1097"), "Confirmed Pregnant");
        // Item 1 is Cal, the second animal passed to the dialog. In the first case she was
        // unchecked when the type was chosen, so her reminders cannot come from what was worked
        // out at that moment.
        animals->SetCheck(1, recheckBeforeOK ? 1 : 0);
        Click(dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Read("SELECT AnimalID, EventTypeID, EventDate FROM Event WHERE IsFutureEvent = 1 AND "
                      "EventTypeID IN (3000006, 3000007) ORDER BY AnimalID, EventTypeID"),
                 reminders);
    }

    // Edit or Convert on an event deleted meanwhile: after "Event not found." only Cancel works, and
    // whatever else reaches the dialog writes nothing.
    void missingEventLeavesOnlyCancel_data() {
        QTest::addColumn<bool>("convert");
        QTest::newRow("edit") << false;
        QTest::newRow("convert") << true;
    }
    void missingEventLeavesOnlyCancel() {
        QFETCH(bool, convert);
        // The row goes before the dialog is opened, while the dialog is still given its ID, as
        // happens when an event disappears behind an open list.
        Herd()->GetDatabase()->ExecuteSQL(convert ? "DELETE FROM Event WHERE EventID = 10"
                                                  : "DELETE FROM Event WHERE EventID = 11");
        // Every column of every event is kept, so any write at all would show in the comparison at
        // the end.
        const Rows before = Read("SELECT * FROM Event ORDER BY EventID");
        vttest::MessageRecorder messages;
        std::unique_ptr<CAddEditEventDlg> dialog =
            convert ? std::make_unique<CAddEditEventDlg>(-1, std::vector<int>{10}, Herd())
                    : std::make_unique<CAddEditEventDlg>(11, Herd());
        dialog->show();
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Event not found."});
        QVERIFY(vttest::Child<QPushButton>(*dialog, "2")->isEnabled());
        QVERIFY(!vttest::Child<QPushButton>(*dialog, "1")->isEnabled());
        QVERIFY(!vttest::Child<QPushButton>(*dialog, "1211")->isEnabled());
        vttest::Child<QPushButton>(*dialog, "1211")->click(); // "+" as a shortcut or a script would
        // Choosing a type and a date in code sets off the dialog's change handling even though no
        // event was loaded; it has to cope without an event and without a further message.
        auto* types = vttest::Child<QComboBox>(*dialog, "1097");
        types->setCurrentIndex(types->findText("Breeding"));
        vttest::Child<CVTDateCtrl>(*dialog, "1095")->GetPicker()->setDate(QDate::currentDate().addDays(-1));
        // Called through the base class; accept() is virtual, so the dialog's own handling still
        // runs. It must refuse, even though the disabled button was not involved.
        static_cast<QDialog*>(dialog.get())->accept(); // Enter, as far as it reaches
        QVERIFY(dialog->isVisible());
        Click(*dialog, "2");
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(Read("SELECT * FROM Event ORDER BY EventID"), before);
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Event not found."});
    }

    // A cost is read as the interface language writes amounts; text that is no amount, or could be
    // read two ways, is refused and nothing is written.
    void costFollowsTheInterfaceLanguage_data() {
        // The language is carried as an int, which QtTest can store in a column without further
        // declaration.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("English grouped") << int(kEnglish) << "1,000"
                                         << "1000.00";
        QTest::newRow("English grouped with cents") << int(kEnglish) << "1,000.00"
                                                    << "1000.00";
        QTest::newRow("English point") << int(kEnglish) << "1000.5"
                                       << "1000.50";
        // A comma groups thousands in English, and here only two digits follow it, so the text is
        // neither a grouped number nor a decimal one.
        QTest::newRow("English comma is no decimal") << int(kEnglish) << "1,00"
                                                     << "";
        for (const auto& [name, language] :
             {std::pair{"Spanish", kSpanish}, std::pair{"Portuguese", kPortuguese},
              std::pair{"Turkish", kTurkish}}) {
            QTest::addRow("%s grouped", name) << int(language) << "1.000,00"
                                              << "1000.00";
            QTest::addRow("%s comma", name) << int(language) << "1000,5"
                                            << "1000.50";
            // Could mean one thousand or one with three decimals, so it is refused. "1.000,00" is
            // accepted because its comma settles what the point means.
            QTest::addRow("%s one point before three digits", name) << int(language) << "1.000"
                                                                    << "";
        }
    }
    void costFollowsTheInterfaceLanguage() {
        QFETCH(int, language);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES, platform::IDYES};
        CAddEditEventDlg dialog(false, -1, {kBea}, Herd());
        dialog.show();
        Choose(vttest::Child<QComboBox>(dialog, "1097"), "Heat");
        QLineEdit* cost = vttest::Child<QLineEdit>(dialog, "1718");
        // The field starts as "0.00", which the typed text has to replace.
        cost->selectAll();
        QTest::keyClicks(cost, typed);
        // Switched only around the click, when the cost is read. The expected refusal is
        // translated under the same language, and English is back before the checks, which may
        // leave the test early.
        SetInterfaceLanguage(language);
        const std::string refusal = Translate("Please enter a valid cost.");
        Click(dialog, "1");
        SetInterfaceLanguage(kEnglish);
        // Two fixed decimals make the stored number comparable as text. Bea has no Heat in the
        // fixture, so an empty result means that nothing was written.
        const Rows written = Read("SELECT printf('%.2f', EventCost) FROM Event WHERE AnimalID = 2 AND "
                                  "EventTypeID = 3000001");
        if (stored.isEmpty()) {
            QVERIFY(dialog.isVisible());
            QCOMPARE(messages.Texts().back(), refusal);
            QCOMPARE(dialog.focusWidget(), cost);
            QCOMPARE(written, Rows{});
        } else {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(written, (Rows{{stored.toStdString()}}));
        }
    }

    // A calving with twins opens the newborn dialog, which takes the two calves one after the other.
    void calvingWithTwinsEntersTheNewborns() {
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        CAddEditEventDlg dialog(false, -1, {kBea}, Herd());
        dialog.show();
        Controls c(dialog);
        Choose(vttest::Child<QComboBox>(dialog, "1097"), "Calving");
        c.TypeArgument(0, "2");
        int calves = 0;
        // The newborn dialog opens from within the click on OK, so the callback is set up before
        // it.
        vttest::WhenShown<CNewBornAnimalDlg>([&](CNewBornAnimalDlg& born) {
            QCOMPARE(born.windowTitle(), QString("New Born Animal"));
            QCOMPARE(Text(born, "1260"), QString("Animal #1 from dam Bea"));
            QCOMPARE(Text(born, "1"), QString("Next >>"));
            QCOMPARE(vttest::Child<QComboBox>(born, "1199")->currentText(), QString("Animals"));
            // Next without a name is refused and the dialog stays on the first calf.
            Click(born, "1");
            QCOMPARE(messages.Texts().back(), std::string("Please enter a barn name or number."));
            QTest::keyClicks(vttest::Child<QLineEdit>(born, "1003"), "Bea calf 1");
            vttest::Child<QRadioButton>(born, "1485")->click();
            Choose(vttest::Child<QComboBox>(born, "1844"), "Milk Production");
            QTest::keyClicks(vttest::Child<QLineEdit>(born, "1725"), "80");
            // The same dialog goes on to the second calf: the heading counts up, the name is
            // cleared and the button turns into OK. The callback therefore handles both calves in
            // one run.
            Click(born, "1");
            ++calves;
            QCOMPARE(Text(born, "1260"), QString("Animal #2 from dam Bea"));
            QCOMPARE(Text(born, "1"), QString("OK"));
            QVERIFY(vttest::Child<QLineEdit>(born, "1003")->text().isEmpty());
            QTest::keyClicks(vttest::Child<QLineEdit>(born, "1003"), "Bea calf 2");
            vttest::Child<QRadioButton>(born, "1496")->click();
            Click(born, "1");
            ++calves;
        });
        Click(dialog, "1");
        QCOMPARE(calves, 2);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The calves get IDs 5 and 6 after the four cows, Bea as dam and the calving date as
        // birthday. The purpose was picked for the first calf only, yet both are expected with the
        // same code.
        QCOMPARE(Read("SELECT BarnName, Sex, DamID, HowAcquired, PurposeCode, Birthday FROM Animal WHERE "
                      "AnimalID > 4 "
                      "ORDER BY AnimalID"),
                 (Rows{{"Bea calf 1", "F", "2", "2", "1", GetToday().ToDBString()},
                       {"Bea calf 2", "M", "2", "2", "1", GetToday().ToDBString()}}));
        // A weight was entered for the first calf alone, so there is one growth row. Comparing
        // inside the SQL avoids depending on how the number is written as text.
        QCOMPARE(Read("SELECT AnimalID, Weight = 80 FROM Growth"), (Rows{{"5", "1"}}));
        const std::string animals = std::to_string(Herd()->GetAnimalsGroupID());
        QCOMPARE(Read("SELECT ObjectID, GroupID FROM GroupMembership WHERE ObjectID > 4 ORDER BY 1"),
                 (Rows{{"5", animals}, {"6", animals}}));
    }
};

// Supplies main() with a QApplication and runs the slots. The .moc file has to be included here
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(AddEditEventDlgTest)
#include "AddEditEventDlgTest.moc"
