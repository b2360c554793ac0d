// The options sheet and the dialogs of the herd's reference lists, driven as a user would, and the
// menus that open them.
#include "setup/ui/AddTranslationString.h"
#include "setup/ui/BreedsDlg.h"
#include "setup/ui/HerdInfoPropertySheet.h"
#include "setup/ui/OperatorDlg.h"
#include "setup/ui/PremiseIDDlg.h"
#include "setup/ui/ReasonCodeDlg.h"

#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "model/Animal.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandRouter.h"
#include "support/ApplicationWindows.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using vttest::ReadRows;
using vttest::ReadValue;

namespace {

// The tests depend on these rows: two technicians in group 21, one cow in group 58 whose breed
// counts as in use, and a price of 10 with imperial units and 280 days of gestation as the
// starting point for changes.
const char* const kHerd =
    "INSERT INTO Operator VALUES (900001, 'Ana Ruiz', 'AI'); INSERT INTO Operator VALUES (900002, 'Tom', '');"
    "INSERT INTO GroupMembership VALUES (900001, 21); INSERT INTO GroupMembership VALUES (900002, 21);"
    "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (1, 'Bella', 4, 'F', 0);"
    "INSERT INTO GroupMembership VALUES (1, 58);"
    "UPDATE Settings SET MilkPrice = 10, UseMetricMeasurements = 0, GestationDuration = 280;";

// Controls are found by their Qt object name, which is a number for some and a word for others. If
// none has that name and type, the warning says which one and the result is null.
template <class W> W* Child(QWidget& window, const char* name) {
    W* child = window.findChild<W*>(name);
    if (!child)
        qWarning("no control %s", name);
    return child;
}

// The OK button has the object name "1". click() runs the connected handlers before it returns, so
// the dialog's result can be checked right after; on a disabled button it does nothing.
void Ok(QWidget& dialog) {
    Child<QPushButton>(dialog, "1")->click();
}

// Captions in tab order, so one comparison covers both which pages exist and where they stand.
QStringList Tabs(const CHerdInfoPropertySheet& sheet) {
    QStringList tabs;
    for (int i = 0; i < sheet.GetTabs()->count(); ++i)
        tabs << sheet.GetTabs()->tabText(i);
    return tabs;
}

QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

} // namespace

using vttest::WhenShown;

// Qt Test runs each private slot as a test, with init before it and cleanup after it. The settings
// folder is shared by all tests and emptied of its effect in init; the herd folder is new for each
// one.
class HerdSetupDialogsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Declared before the document, so at destruction the document goes first and its file is
    // closed while the folder object still exists.
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    // The tests read this file directly with SQL while the document is open, which shows what was
    // really stored.
    std::string m_path;

    // Creates the herd file and opens it in m_doc. The returned reference is valid until cleanup
    // resets the document.
    CVantoraDoc& Open() {
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
        m_doc = std::make_unique<CHerdWindowDocument>();
        // QVERIFY contains a plain return, which does not compile in a function that returns a
        // reference. Inside the lambda it does, but a failure is then only recorded and does not
        // stop this function.
        [&] { QVERIFY(m_doc->Open(m_path)); }();
        return m_doc->GetHerd();
    }

private slots:
    // Starting from empty settings keeps preferences stored by one test from changing the defaults
    // another relies on.
    void init() {
        vttest::StartFromEmptySettings(m_settings.path());
        m_folder = std::make_unique<vttest::TempFolder>();
    }
    // Runs after a failed test too, so the document is closed before init replaces the folder.
    void cleanup() { m_doc.reset(); }

    // The herd's values reach its Settings row and the preferences the profile; switching to metric
    // shows the milk price per 100 kg; the next run shows what was stored.
    void optionsRoundTripThroughTheHerdAndTheProfile() {
        CVantoraDoc& herd = Open();
        // Stands in for the message boxes: it records their texts and gives the prepared answers,
        // so no box waits for a user.
        vttest::MessageRecorder messages;
        {
            CHerdInfoPropertySheet sheet(&herd);
            sheet.show();
            QCOMPARE(Tabs(sheet), QStringList({"General", "Language", "Farm Information", "Lists and Reports",
                                               "Explorer"}));
            QCOMPARE(sheet.windowTitle(), QString("Options and Setup"));
            auto* price = Child<QLineEdit>(sheet, "1510");
            QCOMPARE(price->text(), QString("10.00"));
            Child<QRadioButton>(sheet, "english")->click(); // already chosen: nothing changes
            QCOMPARE(price->text(), QString("10.00"));
            // 100 kg are about 2.2046 times 100 lb, so a price of 10.00 becomes 22.046, shown as
            // 22.05.
            Child<QRadioButton>(sheet, "metric")->click();
            QCOMPARE(price->text(), QString("22.05"));
            Child<QLineEdit>(sheet, "1516")->setText("285");
            Child<QCheckBox>(sheet, "backupReminder")->setChecked(false);
            Child<QComboBox>(sheet, "startup")->setCurrentIndex(2);
            Child<QComboBox>(sheet, "currency")->setEditText("CHF");
            // A value out of range keeps the page.
            Child<QLineEdit>(sheet, "1520")->setText("6");
            // The change of tab is refused because 6 is above the limit of 5, and the index stays
            // at 0. Leaving a page checks it, not just OK.
            sheet.GetTabs()->setCurrentIndex(2);
            QCOMPARE(sheet.GetTabs()->currentIndex(), 0);
            QCOMPARE(messages.Texts(), std::vector<std::string>{"Please enter an integer between 1 and 5."});
            Child<QLineEdit>(sheet, "1520")->setText("3");
            // With a valid value the same step succeeds, which shows that the value alone held the
            // page back.
            sheet.GetTabs()->setCurrentIndex(2);
            Child<QLineEdit>(sheet, "farmName")->setText("Hillside Dairy");
            Child<QLineEdit>(sheet, "state")->setText("PA");
            Child<QComboBox>(sheet, "provider")->setCurrentIndex(4);
            sheet.GetTabs()->setCurrentIndex(3);
            Child<QCheckBox>(sheet, "ShowGridLinesInPrintedLists")->setChecked(false);
            Ok(sheet);
            QCOMPARE(sheet.result(), int(QDialog::Accepted));
        }
        // The price is stored in the units shown, so the row holds 22.05 together with the metric
        // flag and not the original 10.
        QCOMPARE(ReadRows(m_path,
                          "SELECT MilkPrice, UseMetricMeasurements, GestationDuration, NumMilkingsPerDay "
                          "FROM Settings WHERE SpeciesID = 1"),
                 (std::vector<std::vector<std::string>>{{"22.05", "1", "285", "3"}}));
        QCOMPARE(ReadRows(m_path, "SELECT FarmName, FarmState, DHIProviderID FROM HerdInfo"),
                 (std::vector<std::vector<std::string>>{{"Hillside Dairy", "PA", "4"}}));
        // The default passed to these calls differs from the expected value. A setting that was
        // never written would return the default and fail the test.
        QCOMPARE(platform::Profile::GetInt("Settings", "BackupReminder", 1), 0);
        QCOMPARE(platform::Profile::GetInt("Settings", "Startup", 1), 2);
        QCOMPARE(platform::Profile::GetString("Settings", "CurrencySymbol", ""), std::string("CHF"));
        QCOMPARE(platform::Profile::GetInt("Settings", "ShowGridLinesInPrintedLists", 1), 0);
        // The Explorer page was never shown: its value stays unwritten.
        QCOMPARE(platform::Profile::GetString("Explorer", "Animal Properties", "none"), std::string("none"));

        // A second sheet on the same herd has to start from the stored values, not from anything
        // the first sheet kept.
        CHerdInfoPropertySheet again(&herd);
        again.show();
        QCOMPARE(Child<QLineEdit>(again, "1510")->text(), QString("22.05"));
        QVERIFY(Child<QRadioButton>(again, "metric")->isChecked());
        QCOMPARE(Child<QLineEdit>(again, "1516")->text(), QString("285"));
        QCOMPARE(Child<QComboBox>(again, "currency")->currentText(), QString("CHF"));
        // Converting 22.05 back gives 10.002, shown as 10.00, so switching there and back does not
        // visibly move the price.
        Child<QRadioButton>(again, "english")->click();
        QCOMPARE(Child<QLineEdit>(again, "1510")->text(), QString("10.00"));
        again.GetTabs()->setCurrentIndex(3);
        QVERIFY(!Child<QCheckBox>(again, "ShowGridLinesInPrintedLists")->isChecked());
        // Leaves without saving, so the switch back to imperial units is dropped.
        again.reject();
    }

    // Two users of one herd in multi-user mode, each with the options sheet open: what one saves,
    // through the sheet or the document, keeps what the other saved meanwhile.
    void twoUsersKeepEachOthersSettings() {
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
        CHerdWindowDocument first, second;
        // The mode is set before the file is opened, and both documents then hold the same file
        // open at once.
        first.SetMultiUserMode(true);
        second.SetMultiUserMode(true);
        QVERIFY(second.Open(m_path));
        QVERIFY(first.Open(m_path));
        vttest::MessageRecorder messages;
        // Created before the other user saves, so this sheet shows the old price and an empty farm
        // name. If it wrote all its fields on OK, it would undo the other user's work.
        CHerdInfoPropertySheet secondSheet(&second.GetHerd());
        secondSheet.show();
        secondSheet.GetTabs()->setCurrentIndex(2);
        {
            CHerdInfoPropertySheet sheet(&first.GetHerd());
            sheet.show();
            Child<QLineEdit>(sheet, "1510")->setText("12.50");
            sheet.GetTabs()->setCurrentIndex(2);
            Child<QLineEdit>(sheet, "farmName")->setText("Hillside Dairy");
            Ok(sheet);
            QCOMPARE(sheet.result(), int(QDialog::Accepted));
        }
        // Saves through the document with no sheet involved. The document still has the old price
        // in memory at this point, and the price of 12.50 in the file must survive.
        second.GetHerd().Settings().GestationDuration = 283;
        QVERIFY(second.GetHerd().SaveSettings());
        // One field changed on a page whose farm name is out of date: the phone number has to be
        // written without blanking the name.
        Child<QLineEdit>(secondSheet, "phone")->setText("555-0100");
        Ok(secondSheet);
        QCOMPARE(secondSheet.result(), int(QDialog::Accepted));
        QCOMPARE(ReadRows(m_path, "SELECT MilkPrice, GestationDuration FROM Settings WHERE SpeciesID = 1"),
                 (std::vector<std::vector<std::string>>{{"12.5", "283"}}));
        QCOMPARE(ReadRows(m_path, "SELECT FarmName, FarmPhone FROM HerdInfo"),
                 (std::vector<std::vector<std::string>>{{"Hillside Dairy", "555-0100"}}));
        // After saving, the second document has also taken over the other user's price in memory.
        QCOMPARE(second.GetHerd().GetHerdSettings().MilkPrice, 12.5);
        // The two users changed different fields, so there is no conflict to ask about.
        QVERIFY(messages.messages.empty());
    }

    // Two users change the same setting: the second to press OK is told, with both values, and
    // chooses. A switch of units meets the other user's new price in the units the herd will have.
    void sameSettingChangedByTwoUsers() {
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
        CHerdWindowDocument first, second;
        first.SetMultiUserMode(true);
        second.SetMultiUserMode(true);
        QVERIFY(first.Open(m_path));
        QVERIFY(second.Open(m_path));
        // Builds the expected question around the line that lists the setting with both values.
        auto question = [](const std::string& line) {
            return "These values were changed by another user or window after this window showed them:\n" +
                   line +
                   "\n\nDo you want to save your values over theirs? Yes saves your values, No keeps theirs "
                   "and saves your other changes, Cancel saves nothing.";
        };
        // Reads the row from the file afresh at each call, so it can be used before and after each
        // answer.
        auto settings = [this] {
            return ReadRows(m_path,
                            "SELECT MilkPrice, UseMetricMeasurements, GestationDuration FROM Settings "
                            "WHERE SpeciesID = 1");
        };
        using Rows = std::vector<std::vector<std::string>>;
        {
            vttest::MessageRecorder messages;
            // The answers are used up in order: Cancel for the first OK, No for the second.
            messages.answers = {platform::IDCANCEL, platform::IDNO};
            CHerdInfoPropertySheet sheet(&first.GetHerd());
            sheet.show();
            // The other user saves after the sheet was filled, so the sheet still works from the
            // price of 10.
            second.GetHerd().Settings().MilkPrice = 12.5;
            QVERIFY(second.GetHerd().SaveSettings());
            // The sheet converts the price it was showing: 10.00 becomes 22.05, not the 27.56 that
            // the newly saved 12.5 would give.
            Child<QRadioButton>(sheet, "metric")->click();
            QCOMPARE(Child<QLineEdit>(sheet, "1510")->text(), QString("22.05"));
            // Cancel: nothing saved, the sheet stays open.
            Ok(sheet);
            QVERIFY(sheet.isVisible());
            // The file holds the other user's price and still imperial units, so Cancel wrote none
            // of this sheet's changes.
            QCOMPARE(settings(), (Rows{{"12.5", "0", "280"}}));
            // No: the other user's price, in the herd's new units.
            Ok(sheet);
            QCOMPARE(sheet.result(), int(QDialog::Accepted));
            // The question came twice with the same text, once for each press of OK. The other
            // price is given in metric units, as 12.5 times 2.2046 is 27.56, so both values can be
            // compared.
            QCOMPARE(messages.Texts(),
                     (std::vector<std::string>(2, question("Milk Price: 27.56 (your value: 22.05)"))));
            // No gives up the price alone: the switch to metric is still saved, and the kept price
            // is stored in the new units.
            QCOMPARE(settings(), (Rows{{"27.56", "1", "280"}}));
        }
        {
            vttest::MessageRecorder messages;
            messages.answers = {platform::IDYES};
            CHerdInfoPropertySheet sheet(&second.GetHerd());
            sheet.show();
            // Now the roles are reversed, with the first user saving 283 while the second has the
            // sheet open on 280.
            first.GetHerd().Settings().GestationDuration = 283;
            QVERIFY(first.GetHerd().SaveSettings());
            Child<QLineEdit>(sheet, "1516")->setText("285");
            Ok(sheet);
            QCOMPARE(sheet.result(), int(QDialog::Accepted));
            QCOMPARE(messages.Texts(),
                     std::vector<std::string>{question("Gestation Time: 283 (your value: 285)")});
            // Yes: this user's value; the price the other user saved stays.
            QCOMPARE(settings(), (Rows{{"27.56", "1", "285"}}));
        }
    }

    void withoutAHerdThreePagesAndTheirChecks() {
        vttest::MessageRecorder messages;
        // Without a herd there is nothing to fill the General and Farm Information pages, so those
        // two are missing and the page numbers shift.
        CHerdInfoPropertySheet sheet(nullptr);
        sheet.show();
        QCOMPARE(Tabs(sheet), QStringList({"Language", "Lists and Reports", "Explorer"}));
        sheet.GetTabs()->setCurrentIndex(2);
        auto* shown = Child<QListWidget>(sheet, "shown");
        // The default columns, shown because the settings are empty.
        QCOMPARE(Items(shown), QStringList({"Barn Name", "Repro Status", "Fresh Date", "Due Date"}));
        // Up to eight columns; then ">>" is off and a double click adds nothing.
        auto* available = Child<QListWidget>(sheet, "available");
        auto* add = Child<QPushButton>(sheet, "add");
        available->setCurrentRow(0);
        available->item(0)->setSelected(true);
        add->click();
        QCOMPARE(messages.Texts(), std::vector<std::string>());
        // The same item is still selected, so adding it a second time brings the message and
        // leaves the list unchanged.
        add->click();
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"This property is already selected to be shown."});
        // Four default columns and the one just added make five, so three more are needed. A row
        // that is already shown adds nothing, and the loop goes on to the next.
        for (int row = 1; shown->count() < 8; ++row) {
            available->clearSelection();
            available->item(row)->setSelected(true);
            add->click();
        }
        QVERIFY(!add->isEnabled());
        // The signal is sent directly, which bypasses the disabled button. The handler for a
        // double click therefore has to check the limit of eight itself.
        emit available->itemDoubleClicked(available->item(20));
        QCOMPARE(shown->count(), 8);
        shown->clearSelection();
        // The second column moves to the top, which gives Repro Status, Barn Name. The button is
        // then off because the selected item cannot go higher.
        shown->item(1)->setSelected(true);
        Child<QPushButton>(sheet, "up")->click();
        QCOMPARE(shown->item(0)->text(), QString("Repro Status"));
        QVERIFY(!Child<QPushButton>(sheet, "up")->isEnabled());
        // No animal detail item refuses OK; the check-list options alone do not matter.
        sheet.GetTabs()->setCurrentIndex(1);
        // The options that count for the check on OK: at least one of these has to be on.
        const char* details[] = {
            "IncludeAnimalDetailBasicData",        "IncludeAnimalDetailLactationSummary",
            "IncludeAnimalDetailLactationDetails", "IncludeAnimalDetailLifetimeLactation",
            "IncludeAnimalDetailGrowthSummary",    "IncludeAnimalDetailHistory",
            "IncludeAnimalDetailReminders",        "IncludeAnimalDetailPictures"};
        for (const char* name : details)
            Child<QCheckBox>(sheet, name)->setChecked(false);
        Child<QCheckBox>(sheet, "UseColorsInPrintedLists")->setChecked(false);
        // Drops the messages from filling the columns, so that the next comparison sees just the
        // one from OK.
        messages.messages.clear();
        Ok(sheet);
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"Please select at least one item for the Animal Detail Reports."});
        QVERIFY(sheet.isVisible());
        // One item is enough for OK to be accepted.
        Child<QCheckBox>(sheet, "IncludeAnimalDetailHistory")->setChecked(true);
        Ok(sheet);
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(platform::Profile::GetInt("Settings", "UseColorsInPrintedLists", 1), 0);
        // The columns are stored in the order shown, each followed by a bar. The first 23
        // characters are the 12 of "Repro Status", the 9 of "Barn Name" and two bars.
        QCOMPARE(platform::Profile::GetString("Explorer", "Animal Properties", "").substr(0, 23),
                 std::string("Repro Status|Barn Name|"));
    }

    // Each refused OK leaves the dialog open, so one dialog goes through an empty name, a name in
    // use and a valid one in turn.
    void technicianNamesAreCheckedBeforeTheyAreStored() {
        CVantoraDoc& herd = Open();
        vttest::MessageRecorder messages;
        COperatorDlg dialog(&herd, 900002);
        dialog.show();
        auto* name = Child<QLineEdit>(dialog, "name");
        QCOMPARE(name->text(), QString("Tom"));
        QCOMPARE(name->maxLength(), 50);
        name->clear();
        Ok(dialog);
        // The other technician is stored as "Ana Ruiz", so the comparison ignores upper and lower
        // case.
        name->setText("ANA RUIZ");
        Ok(dialog);
        QCOMPARE(
            messages.Texts(),
            (std::vector<std::string>{"Please provide a technician name.",
                                      "Technician name is already is use.  Please choose a different one."}));
        QVERIFY(dialog.isVisible());
        // An accented letter checks that the name survives the way from the control through the
        // member to the file.
        name->setText("Tomás");
        Child<QPlainTextEdit>(dialog, "notes")->setPlainText("night shift");
        Ok(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The accepted name also stays in the dialog object, where the code that opened it can
        // read it.
        QCOMPARE(dialog.m_strName, std::string("Tomás"));
        QCOMPARE(
            ReadRows(m_path, "SELECT OperatorName, OperatorNotes FROM Operator WHERE OperatorID = 900002"),
            (std::vector<std::vector<std::string>>{{"Tomás", "night shift"}}));
    }

    // Built-in reasons cannot be edited; OK rewrites the category and leaves the reserved rows.
    void reasonsAreEditedInTheListAndWrittenOnOk() {
        CVantoraDoc& herd = Open();
        vttest::MessageRecorder messages;
        // Taken before the dialog opens, to compare with the rows left after OK has rewritten the
        // category.
        const auto reserved = ReadRows(m_path, "SELECT CodeID FROM Code WHERE Name = '(reserved)'");
        CReasonCodeDlg dialog(&herd, 1);
        // Set before the dialog is shown, as the window title is taken from it.
        dialog.m_strTitle = "Exit Reasons";
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Exit Reasons"));
        auto* list = Child<QTreeWidget>(dialog, "list");
        QCOMPARE(list->topLevelItemCount(), 5);
        auto* reason = Child<QLineEdit>(dialog, "reason");
        QVERIFY(!reason->isEnabled());
        list->topLevelItem(0)->setSelected(true); // "Died", built in
        QCOMPARE(reason->text(), QString("Died"));
        QVERIFY(!reason->isEnabled() && !Child<QPushButton>(dialog, "delete")->isEnabled());
        // A new reason is the first that can be edited: it is selected at once and its text
        // appears in the field.
        Child<QPushButton>(dialog, "new")->click();
        QVERIFY(reason->isEnabled());
        QCOMPARE(reason->text(), QString("New Reason"));
        reason->clear();
        // Key presses and not setText, so the line edit reports edits as it would for a user. The
        // row in the list has to follow the typing.
        QTest::keyClicks(reason, "Stolen");
        QCOMPARE(list->topLevelItem(5)->text(0), QString("Stolen"));
        Child<QPushButton>(dialog, "new")->click();
        reason->clear();
        // Typing a letter and deleting it leaves the reason blank through a user's edit, which
        // carries the empty text into the list.
        QTest::keyClicks(reason, "x");
        QTest::keyClick(reason, Qt::Key_Backspace);
        Ok(dialog); // the blank reason refuses OK and writes nothing
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"One of the reasons is blank.  Please provide a reason."});
        // "Stolen" was valid, but one blank reason holds back the whole list, so nothing is
        // written in part.
        QCOMPARE(ReadValue(m_path, "SELECT COUNT(*) FROM Code WHERE Name = 'Stolen'"), std::string("0"));
        // Deleting asks for confirmation, and this is the answer. The blank reason is still the
        // selected one, so it goes: 5 built in + 2 new - 1 = 6.
        messages.answers = {platform::IDYES};
        Child<QPushButton>(dialog, "delete")->click();
        QCOMPARE(list->topLevelItemCount(), 6);
        Ok(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The new reason is marked as deletable, unlike the built-in ones for which the button
        // stayed off.
        QCOMPARE(ReadRows(m_path, "SELECT CodeID, CanDelete FROM Code WHERE Name = 'Stolen'"),
                 (std::vector<std::vector<std::string>>{{"21", "1"}}));
        QCOMPARE(ReadRows(m_path, "SELECT CodeID FROM Code WHERE Name = '(reserved)'"), reserved);
    }

    void aBreedInUseCannotBeRemoved() {
        CVantoraDoc& herd = Open();
        vttest::MessageRecorder messages;
        CBreedsDlg dialog(&herd);
        dialog.show();
        auto* list = Child<QListWidget>(dialog, "breeds");
        QVERIFY(Items(list).contains("Holstein"));
        QVERIFY(!Items(list).contains("Saane")); // a goat breed
        auto* remove = Child<QPushButton>(dialog, "remove");
        auto* add = Child<QPushButton>(dialog, "add");
        // Nothing is selected and no name is typed yet, so neither button has anything to work on.
        QVERIFY(!remove->isEnabled() && !add->isEnabled());
        list->findItems("Holstein", Qt::MatchExactly).front()->setSelected(true);
        remove->click();
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{
                     "This breed is in use by animals in your herd database.  It cannot be deleted."});
        QVERIFY(Items(list).contains("Holstein"));
        // The row is read while the dialog is still open, because this dialog changes the table at
        // once and does not wait for OK.
        QCOMPARE(ReadValue(m_path, "SELECT COUNT(*) FROM Breed WHERE BreedName = 'Holstein'"),
                 std::string("1"));
        messages.messages.clear();
        auto* name = Child<QLineEdit>(dialog, "name");
        // The goat breed is not in the list and is written with a capital there. The check
        // therefore covers the breeds of all species and ignores case.
        name->setText("saane");
        add->click();
        QCOMPARE(messages.Texts(), std::vector<std::string>{"This breed already exists."});
        name->setText("Montbéliarde");
        add->click();
        // The new breed becomes the selected one, which is why the next click on remove acts on
        // it.
        QCOMPARE(list->selectedItems().front()->text(), QString("Montbéliarde"));
        // The new breed gets the species of the open herd.
        QCOMPARE(ReadValue(m_path, "SELECT SpeciesID FROM Breed WHERE BreedName = 'Montbéliarde'"),
                 std::string("1"));
        remove->click();
        QVERIFY(!Items(list).contains("Montbéliarde"));
        QCOMPARE(ReadValue(m_path, "SELECT COUNT(*) FROM Breed WHERE BreedName = 'Montbéliarde'"),
                 std::string("0"));
    }

    void groupNumbersInUseAreAskedAbout() {
        CVantoraDoc& herd = Open();
        // Changes the groups in memory only, so the dialog has to look for used numbers in the
        // document. Two groups share number 7 in order to bring two questions.
        herd.FindGroupInfo(91)->GroupNumber = 7;
        herd.FindGroupInfo(92)->GroupNumber = 7;
        herd.FindGroupInfo(0)->PremiseID = "PA00";
        vttest::MessageRecorder messages;
        CPremiseIDDlg dialog(&herd, 58);
        dialog.show();
        // A group without a premise ID of its own is told about the one its parent has.
        QCOMPARE(Child<QLabel>(dialog, "info")->text(),
                 QString("This group has not been assigned a premise ID.  The parent group, Main Barn, has a "
                         "premise ID of PA00."));
        auto* number = Child<QLineEdit>(dialog, "number");
        QVERIFY(!number->isEnabled());
        Child<QCheckBox>(dialog, "assignNumber")->click();
        QVERIFY(number->isEnabled());
        // The box is ticked but the number is still empty, which is refused. The next two attempts
        // use 0 and then a number in use.
        Ok(dialog);
        number->setText("0");
        Ok(dialog);
        number->setText("7");
        // One question is asked for each group that has the number. Yes to the first and No to the
        // second has to stop the save, so a single refusal is enough.
        messages.answers = {platform::IDYES, platform::IDNO};
        Ok(dialog);
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"Please provide a group number or remove the checkmark.",
                                           "The group number must be greater than 0.",
                                           "The group number 7 is in use by group 'Calves'.  Do you want to "
                                           "use this group number anyway?",
                                           "The group number 7 is in use by group 'Dry Pen'.  Do you want to "
                                           "use this group number anyway?"}));
        QVERIFY(dialog.isVisible());
        // Typed in lower case and stored as PA58, so the field turns letters into capitals as they
        // are entered.
        QTest::keyClicks(Child<QLineEdit>(dialog, "premiseID"), "pa58");
        // The questions come again on the next OK, since the earlier Yes was not remembered. With
        // both accepted the number is stored although others use it.
        messages.answers = {platform::IDYES, platform::IDYES};
        Ok(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(ReadRows(m_path, "SELECT PremiseID, GroupNumber FROM [Group] WHERE GroupID = 58"),
                 (std::vector<std::vector<std::string>>{{"PA58", "7"}}));
    }

    void theTranslatorIsOfferedTheKeyAsEnglish() {
        bool shown = false;
        // Has to be set up before Ask, because Ask does not return until the dialog is closed.
        WhenShown<CAddTranslationString>([&](CAddTranslationString& dialog) {
            auto* english = Child<QPlainTextEdit>(dialog, "1558");
            QCOMPARE(Child<QLineEdit>(dialog, "1673")->text(), QString("Brand new text"));
            QCOMPARE(english->toPlainText(), QString("Brand new text"));
            // The offered text is selected, so typing replaces it at once.
            QCOMPARE(english->textCursor().selectedText(), QString("Brand new text"));
            QCOMPARE(dialog.windowTitle(), QString("Add String to Translation Database"));
            Child<QPlainTextEdit>(dialog, "1677")->setPlainText("Texto novo");
            // Proves that the dialog really appeared: the checks inside the callback would
            // otherwise be skipped without notice.
            shown = true;
            Ok(dialog);
        });
        CAddTranslationPrompt prompt;
        TranslationAnswers answers;
        QVERIFY(prompt.Ask("Brand new text", answers));
        QVERIFY(shown);
        QCOMPARE(answers.english, std::string("Brand new text"));
        QCOMPARE(answers.portuguese, std::string("Texto novo"));
        // A language left empty comes back as an empty string and does not stop OK.
        QCOMPARE(answers.spanish, std::string());
        // Closing without OK makes Ask return false, which tells the caller that there are no
        // answers.
        WhenShown<CAddTranslationString>([](CAddTranslationString& dialog) { dialog.reject(); });
        QVERIFY(!prompt.Ask("Another", answers));
    }

    // Each command opens its dialog from its menu in the running program.
    void commandsOpenTheirDialogsFromTheMenus() {
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
        CVantoraApp app({"vantora", "/english"}, vttest::QuietStart());
        // Comes before InitInstance, so the program knows how to open herd documents once it runs.
        InstallHerdDocuments(app);
        QVERIFY(app.InitInstance());
        vttest::MessageRecorder messages;
        platform::CommandRouter& router = app.GetMainFrame()->GetRouter();
        // Refreshes the state of the commands first, as whether an action is enabled depends on
        // the current document and selection. A failed check leaves just the lambda, and the test
        // goes on.
        auto trigger = [&](int id) {
            router.UpdateCommands();
            QAction* action = router.Action(id);
            QVERIFY(action && action->isEnabled());
            action->trigger();
        };
        QStringList tabs;
        auto takeTabs = [&](CHerdInfoPropertySheet& sheet) {
            tabs = Tabs(sheet);
            sheet.reject();
        };
        // The callback is registered before the command because the dialog holds up trigger until
        // it is closed.
        WhenShown<CHerdInfoPropertySheet>(takeTabs);
        trigger(32779);
        // No herd is open yet, so the sheet has the three pages that need none.
        QCOMPARE(tabs.size(), 3);

        QVERIFY(app.OpenDocumentFile(m_path));
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app.GetDocuments().front());
        auto* explorer = dynamic_cast<CExplorerView*>(herd->GetViews().front());
        QVERIFY(explorer);
        // Switching to metric makes the animals work their weights out again.
        auto* bella = herd->GetHerd().GetObjectList().FindByID<CAnimal>(1);
        QVERIFY(bella);
        // Two cached values that the animal's real data would not give, so it shows whether each
        // was dropped or kept after the change of units.
        bella->CachePropertyValue("Last Milk Wt", "99");
        bella->CachePropertyValue("Barn Name", "Bella (cached)");
        WhenShown<CHerdInfoPropertySheet>([&](CHerdInfoPropertySheet& sheet) {
            tabs = Tabs(sheet);
            Child<QRadioButton>(sheet, "metric")->click();
            Ok(sheet);
        });
        trigger(32779);
        QCOMPARE(tabs.size(), 5);
        QVERIFY(herd->GetHerd().GetHerdSettings().UseMetricMeasurements);
        QVERIFY(bella->GetPropertyValue("Last Milk Wt", GetToday()) != "99");
        // Only values that depend on the units are worked out again; the cached name has to
        // remain.
        QCOMPARE(bella->GetPropertyValue("Barn Name", GetToday()), std::string("Bella (cached)"));

        bool breeds = false;
        WhenShown<CBreedsDlg>([&](CBreedsDlg& dialog) {
            breeds = true;
            dialog.reject();
        });
        trigger(32932);
        QVERIFY(breeds);

        QVERIFY(explorer->SelectGroup(21));
        // Row 1 is the second technician, Tom, with the ID 900002.
        explorer->GetList()->topLevelItem(1)->setSelected(true);
        WhenShown<COperatorDlg>([](COperatorDlg& dialog) {
            Child<QLineEdit>(dialog, "name")->setText("Tom Weller");
            Ok(dialog);
        });
        trigger(32842);
        // The new name has to appear in the list on screen and in the document, without the group
        // being selected again.
        QCOMPARE(explorer->GetList()->GetItemText(1, 0), std::string("Tom Weller"));
        QCOMPARE(herd->GetHerd().GetOperatorName(900002), std::string("Tom Weller"));

        QVERIFY(explorer->SelectGroup(58));
        bool group = false;
        WhenShown<CPremiseIDDlg>([&](CPremiseIDDlg& dialog) {
            group = true;
            dialog.reject();
        });
        trigger(32983);
        QVERIFY(group);
        // With the technicians selected the same command must be disabled, so it depends on the
        // kind of group and not just on an open herd.
        QVERIFY(explorer->SelectGroup(21));
        router.UpdateCommands();
        QVERIFY(!router.Action(32983)->isEnabled()); // not an animal group
        QVERIFY(messages.Texts().empty());

        // The translation-collecting mode asks the translator.
        GetTranslationMap()->SetBuildMode(CTranslationMap::kInteractive);
        // OK without changes accepts the key as the English text, so Translate gives back the same
        // text in this English session.
        WhenShown<CAddTranslationString>([](CAddTranslationString& dialog) { Ok(dialog); });
        QCOMPARE(Translate("A text nobody translated yet"), std::string("A text nobody translated yet"));
        // Switched back before the windows close, so that a text translated from here on does not
        // open a dialog nobody answers.
        GetTranslationMap()->SetBuildMode(CTranslationMap::kNoBuild);
        QVERIFY(messages.Texts().empty());
        app.GetMainFrame()->GetMdiArea()->closeAllSubWindows();
        // Documents may go away only when the event loop runs, so this keeps processing events
        // until the list is empty or the time is up. ExitInstance follows once they are gone.
        QTRY_VERIFY(app.GetDocuments().empty());
        app.ExitInstance();
    }
};

// Supplies main with a QApplication, which the widgets need. The include after it brings in the
// meta-object code for the class, as Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(HerdSetupDialogsTest)
#include "HerdSetupDialogsTest.moc"
