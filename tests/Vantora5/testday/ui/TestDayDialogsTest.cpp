// The test dates dialogs, the single-animal test-day entry, and the milking and estimate questions.
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "platform/core/Profile.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/SystemLocale.h"
#include "support/TestHerdDocument.h"
#include "testday/ui/CombineTestDatesDlg.h"
#include "testday/ui/ConfirmationSound.h"
#include "testday/ui/EnterSingleTestDataDlg.h"
#include "testday/ui/EstimateTestDataDlg.h"
#include "testday/ui/MilkingSelectionDlg.h"
#include "testday/ui/NewTestDateDlg.h"
#include "testday/ui/TestDatesDlg.h"
#include "windowkit/ui/VTDateCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

namespace {

using platform::DateTime;

// Daisy (1) calved 10 Jan 2024; Dry (2) calved in 2023 and was dried off on 10 March 2024.
// Test 1 (1 March) keeps milkings combined, test 2 (15 March) records them; 3 and 4 are in May.
const char* const kHerd = R"sql(
INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, PreviousLactations, Birthday) VALUES
    (1, 'Daisy', 4, 0, 'F', 0, 20210101000000), (2, 'Dry', 4, 0, 'F', 1, 20200101000000);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
    (1, 1, 20240110000000, 0, 3000006), (2, 2, 20230601000000, 0, 3000006), (3, 2, 20240310000000, 0, 3000007);
INSERT INTO Test (TestID, TestDate, TestNotes, TestType, UseIndividualMilkings) VALUES
    (1, 20240301000000, 'March', NULL, 0), (2, 20240315000000, '', NULL, 1),
    (3, 20240502000000, '', NULL, 0), (4, 20240520000000, '', NULL, 0);
INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity, SCC, MUN) VALUES
    (1, 3, 1, 40, 100, 9), (1, 4, 1, 50, NULL, 11);
)sql";

// Runs `work` on the next modal dialog of type T once it is shown.
template <class T> void WhenShown(std::function<void(T*)> work) {
    // The timer polls because a modal dialog runs its own event loop inside the call that opens
    // it. Arm this before that call: the code after the call runs only once the dialog has closed.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, work] {
        // The cast skips a modal window of another type, such as a message box, and the timer goes
        // on waiting for a T.
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before the work, because clicks in there can run an event loop of their own
            // and a further tick would start the work a second time. The timer is still emitting
            // this signal, so it is left to deleteLater().
            timer->stop();
            timer->deleteLater();
            work(dialog);
        }
    });
    timer->start();
}

// Finds the button by its object name and sends a real mouse click, which a disabled button
// ignores.
void Click(QWidget* parent, const char* id) {
    auto* button = parent->findChild<QPushButton*>(id);
    // A failed check returns from Click only, not from the calling test. It marks the test as
    // failed and keeps the null button from being used.
    QVERIFY2(button, id);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Key clicks pass through the field's validator and length limit as a user's typing does;
// setText() would bypass the validator.
void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

} // namespace

// QtTest calls init() before and cleanup() after each test slot, so every test starts with its own
// folder, settings, herd file and document, and none depends on what another stored.
class TestDayDialogsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<vttest::TestHerdDocument> m_doc;
    // Counts the calls of the player that init() puts in place of the sound.
    int m_sounds = 0;

    // Reads by the file's path rather than through the document's objects, so a check sees what
    // was really stored.
    std::string Value(const std::string& sql) { return vttest::ReadValue(m_path, sql); }
    // Joins the date and notes columns with a bar, so a test date without notes ends in "|".
    QStringList ListTexts(QTreeWidget* list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1);
        return out;
    }
    // Expected dates go through the program's own formatter, so the comparisons hold whatever date
    // format is in force.
    static QString D(int y, int m, int d) {
        return QString::fromStdString(FormatDisplayDate(DateTime(y, m, d)));
    }
    CAnimal* Animal(int id) { return m_doc->GetObjectList().FindByID<CAnimal>(id); }
    // Takes the TestID from the herd above, not a row number. Qt sends activated() only for a
    // user's choice, not for setCurrentIndex(), so it is emitted by hand to make the dialog load
    // that day.
    void SelectDate(CEnterSingleTestDataDlg& dialog, int testID) {
        QComboBox* dates = dialog.GetDateList();
        dates->setCurrentIndex(dates->findData(testID));
        emit dates->activated(dates->currentIndex());
    }

private slots:
    // An empty string means the locale was set up; otherwise the text says what went wrong and
    // becomes the failure message.
    void initTestCase() {
        // The number tests run again on other systems' locales (tests/CMakeLists.txt).
        const QString problem = vttest::StartOnTheSystemLocale();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    // The order matters: the settings folder is redirected before a dialog can read the profile,
    // and the herd file must exist before the document opens it.
    void init() {
        m_folder = std::make_unique<vttest::TempFolder>();
        platform::Profile::SetFolderForTesting(m_folder->Path("settings"));
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
        m_doc = std::make_unique<vttest::TestHerdDocument>(m_path);
        m_doc->LoadAnimals();
        m_sounds = 0;
        SetConfirmationSoundPlayer([this] { ++m_sounds; });
        // The dialog remembers the last test date and milking beyond its own lifetime. Without
        // this, a test would begin with the date chosen by the one before.
        CEnterSingleTestDataDlg::ForgetLastChoice();
    }
    // Runs after a failed test too, so a test that stops while the language is Spanish does not
    // spoil the next. The document goes here, while its folder still exists; the next init()
    // replaces the folder.
    void cleanup() {
        SetConfirmationSoundPlayer({});
        SetInterfaceLanguage(kEnglish);
        m_doc.reset();
    }

    void testDatesAreAddedOnceAndDeletedWithTheirData() {
        vttest::MessageRecorder messages;
        CTestDatesDlg dialog(m_doc.get());
        dialog.show();
        QTreeWidget* list = dialog.GetList();
        // The newest date comes first: row 0 is test 4, row 1 test 3, row 2 test 2 and row 3 test
        // 1. The tests below pick rows by this order.
        QCOMPARE(ListTexts(list), QStringList({D(2024, 5, 20) + "|", D(2024, 5, 2) + "|",
                                               D(2024, 3, 15) + "|", D(2024, 3, 1) + "|March"}));
        QVERIFY(!dialog.findChild<QPushButton*>("1173")->isEnabled());

        // A day that has a test date is refused; the dialog stays until another day is chosen.
        bool refused = false;
        // The outcome is kept in a local variable and checked after the dialog closes, so the test
        // also fails if the dialog never appeared.
        WhenShown<CNewTestDateDlg>([&](CNewTestDateDlg* d) {
            d->GetDateCtrl()->SetDate(DateTime(2024, 3, 1));
            Click(d, "1");
            refused = d->isVisible();
            d->GetDateCtrl()->SetDate(DateTime(2024, 6, 1));
            Type(d->GetNotesEdit(), "June");
            d->GetIndividualButton()->setChecked(true);
            Click(d, "1");
        });
        dialog.OnNewDate();
        QVERIFY(refused);
        QCOMPARE(messages.Texts(), std::vector<std::string>{"This test date already exists."});
        // The herd has four tests, so the new one gets number 5. IFNULL is needed because joining
        // a NULL with || would make the whole result NULL.
        QCOMPARE(Value("SELECT TestID || '/' || TestNotes || '/' || UseIndividualMilkings || '/' || "
                       "IFNULL(TestType, 'NULL') FROM Test WHERE TestDate = 20240601000000"),
                 std::string("5/June/1/NULL"));
        // The list comes back with just the new date selected, so the user can see what was added.
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->selectedItems().front()->text(0), D(2024, 6, 1));
        QCOMPARE(platform::Profile::GetInt("Settings", "IndividualMilkingWeights", 0), 1);
        QVERIFY(dialog.IsChanged());

        // Deleting asks first, then removes the date with its rows.
        messages.messages.clear();
        // The answers are used in order: No leaves all five dates after the first click, Yes
        // removes one after the second.
        messages.answers = {platform::IDNO, platform::IDYES};
        // The June date is still selected from being added; left so, the deletion would cover two
        // dates. June is now row 0, which moves 20 May to row 1.
        list->clearSelection();
        list->topLevelItem(1)->setSelected(true); // 20 May
        Click(&dialog, "1173");
        QCOMPARE(list->topLevelItemCount(), 5);
        Click(&dialog, "1173");
        QCOMPARE(list->topLevelItemCount(), 4);
        QCOMPARE(Value("SELECT COUNT(*) FROM Lactation WHERE TestID = 4"), std::string("0"));
        QCOMPARE(Value("SELECT COUNT(*) FROM Test WHERE TestID = 4"), std::string("0"));
    }

    // When the query for an existing date fails, the dialog must not take that for "no such date"
    // and add one.
    void aFailedDuplicateCheckAddsNoTestDate() {
        vttest::MessageRecorder messages;
        CNewTestDateDlg dialog(m_doc.get());
        // Shown with show() rather than exec(), so the test runs on and can click the buttons
        // directly.
        dialog.show();
        dialog.GetDateCtrl()->SetDate(DateTime(2024, 6, 1));
        // Renaming the table makes the duplicate query fail. In legacy mode SQLite leaves views
        // and trigger bodies that name Test as they are, so the rename back further down restores
        // the schema.
        m_doc->GetDatabase()->ExecuteSQL("PRAGMA legacy_alter_table = ON; ALTER TABLE Test RENAME TO TestGone");
        Click(&dialog, "1");
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.Texts().size(), size_t(1));
        // Only the start of the message is compared; rfind with position 0 is a prefix test.
        QVERIFY(messages.Texts().front().rfind("Error checking date", 0) == 0);
        m_doc->GetDatabase()->ExecuteSQL("ALTER TABLE TestGone RENAME TO Test");
        QCOMPARE(Value("SELECT COUNT(*) FROM Test"), std::string("4"));
        // The same click now succeeds, so the failed attempt left the dialog usable with its date
        // still chosen.
        Click(&dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void onlyConsecutiveDatesAreCombined() {
        vttest::MessageRecorder messages;
        CTestDatesDlg dialog(m_doc.get());
        dialog.show();
        QTreeWidget* list = dialog.GetList();
        // Rows 0 and 2 are 20 May and 15 March. The test of 2 May lies between them, so they are
        // not consecutive.
        list->topLevelItem(0)->setSelected(true);
        list->topLevelItem(2)->setSelected(true);
        Click(&dialog, "1804");
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"Test dates to be combined must be consecutive."});

        // 2 and 20 May: the dialog proposes the later date and the month's notes; a date of another
        // test is refused, then the combine runs.
        messages.messages.clear();
        list->clearSelection();
        list->topLevelItem(0)->setSelected(true);
        list->topLevelItem(1)->setSelected(true);
        QString shownDates, proposedNotes;
        WhenShown<CCombineTestDatesDlg>([&](CCombineTestDatesDlg* d) {
            shownDates = d->GetDateList()->toPlainText();
            proposedNotes = d->GetNotesEdit()->text();
            QVERIFY(d->GetDateCtrl()->GetDate() == DateTime(2024, 5, 20));
            // 15 March belongs to test 2, which is not being combined, so the first OK is refused
            // and the dialog stays open for the second.
            d->GetDateCtrl()->SetDate(DateTime(2024, 3, 15));
            Click(d, "1");
            d->GetDateCtrl()->SetDate(DateTime(2024, 5, 2)); // a date of a combined test may be kept
            Click(d, "1");
        });
        Click(&dialog, "1804");
        QCOMPARE(shownDates, D(2024, 5, 2) + "\n" + D(2024, 5, 20));
        QCOMPARE(proposedNotes, QString("Summary for May, 2024"));
        QCOMPARE(
            messages.Texts(),
            std::vector<std::string>{"This date is already in use by another test. Please select another."});
        // Tests 3 and 4 become one row of averages: milk (40 + 50) / 2 = 45 and MUN (9 + 11) / 2 =
        // 10. Only test 3 has a cell count, so SCC stays 100 rather than being halved by the
        // missing one. The combined test carries TestType 100.
        QCOMPARE(
            Value("SELECT TestDate || '/' || TestType || '/' || TestNotes || '/' || l.MilkQuantity || '/' || "
                  "l.SCC || '/' || l.MUN || '/' || l.Lactation FROM Test t JOIN Lactation l ON l.TestID = "
                  "t.TestID WHERE l.AnimalID = 1"),
            std::string("20240502000000/100/Summary for May, 2024/45.0/100/10.0/1"));
        QVERIFY(dialog.IsChanged());
        // Two of the four dates were replaced by one.
        QCOMPARE(list->topLevelItemCount(), 3);
    }

    void combineNotesOfDatesInDifferentMonthsAndTooLong() {
        vttest::MessageRecorder messages;
        CCombineTestDatesDlg dialog(m_doc.get());
        // The tests are named before the dialog is shown, since its proposals depend on them.
        // Tests 2 and 3 are in March and May, so the proposed notes name no month.
        dialog.m_testIDs = {2, 3};
        dialog.show();
        QCOMPARE(dialog.GetNotesEdit()->text(), QString("Summary test data"));
        // 51 is the first length over the limit. The field itself takes the text; the check comes
        // with OK.
        Type(dialog.GetNotesEdit(), QString(51, 'x'));
        Click(&dialog, "1");
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Please enter no more than 50 characters."});
        QCOMPARE(Value("SELECT COUNT(*) FROM Test"), std::string("4"));
    }

    void dayValuesEnteredInPercentWithSoundAndStayingOpen() {
        vttest::MessageRecorder messages;
        // With this at 0 the dialog stays open after adding, so several entries can be made in one
        // dialog.
        platform::Profile::WriteInt("Settings", "Close on Add", 0);
        CEnterSingleTestDataDlg dialog(m_doc.get(), Animal(1));
        dialog.show();
        QCOMPARE(dialog.findChild<QLabel*>("1003")->text(), QString("Daisy"));
        QVERIFY(!dialog.GetMilkEdit()->isEnabled());
        Click(&dialog, "1");
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"Select a test date or click 'New' to create another one."});

        // Test 1 keeps milkings combined: there is no milking to choose and no milking time, but
        // the cell count can be entered.
        SelectDate(dialog, 1);
        QVERIFY(!dialog.GetMilkingList()->isEnabled());
        QCOMPARE(dialog.GetMilkingList()->currentText(), QString("All Combined"));
        QVERIFY(dialog.GetSCCEdit()->isEnabled());
        QVERIFY(!dialog.GetTimeEdit()->isEnabled());
        QVERIFY(dialog.GetPercentButton()->isChecked());
        Type(dialog.GetMilkEdit(), "60");
        Type(dialog.GetFatEdit(), "4.00");
        Type(dialog.GetSCCEdit(), "120");
        messages.messages.clear();
        Click(&dialog, "1");
        QVERIFY(messages.Texts().empty());
        // Fat is typed as a percentage but stored as a weight: 4 % of 60 lb is 2.4 lb. The protein
        // left empty is stored as NULL, not as 0.
        QCOMPARE(Value("SELECT MilkQuantity || '/' || FatQuantity || '/' || IFNULL(ProteinQuantity, 'NULL') "
                       "|| '/' || "
                       "SCC || '/' || Lactation FROM Lactation WHERE TestID = 1"),
                 std::string("60.0/2.4/NULL/120/1"));
        QCOMPARE(m_sounds, 1);
        QVERIFY(dialog.isVisible());
        // Once something has been added, leaving the dialog no longer cancels it, so the button
        // changes its text. The fields are emptied for the next entry.
        QCOMPARE(dialog.GetCancelButton()->text(), QString("Close"));
        QVERIFY(dialog.GetMilkEdit()->text().isEmpty());

        // Switching to weights and back converts what is shown; without milk both are emptied.
        Type(dialog.GetMilkEdit(), "50");
        Type(dialog.GetFatEdit(), "4");
        Type(dialog.GetProteinEdit(), "3");
        // With 50 lb of milk, 4 % fat becomes 2.00 lb and 3 % protein becomes 1.50 lb.
        dialog.GetWeightButton()->click();
        QCOMPARE(dialog.GetFatEdit()->text(), QString("2.00"));
        QCOMPARE(dialog.GetProteinEdit()->text(), QString("1.50"));
        QCOMPARE(dialog.findChild<QLabel*>("1338")->text(), QString("Fat Wt (lbs)"));
        dialog.GetMilkEdit()->clear();
        dialog.GetPercentButton()->click();
        QVERIFY(dialog.GetFatEdit()->text().isEmpty());

        // Without the sound asked for, none is requested; a cell count alone is a day's entry.
        dialog.GetSoundCheck()->setChecked(false);
        Type(dialog.GetSCCEdit(), "250");
        Click(&dialog, "1");
        // The second entry for the same day takes the place of the first: the row that held 60 lb
        // now holds 0 with the new cell count.
        QCOMPARE(Value("SELECT MilkQuantity || '/' || SCC FROM Lactation WHERE TestID = 1"),
                 std::string("0.0/250"));
        QCOMPARE(m_sounds, 1);
        Click(&dialog, "2");
        // The default passed here is 1, so reading 0 shows that the choice was really written to
        // the profile.
        QCOMPARE(platform::Profile::GetInt("Settings", "Play Sounds", 1), 0);
        QCOMPARE(platform::Profile::GetInt("Settings", "UsePercentForFatProtein", 1), 1);
    }

    // The single-animal dialog converts fat and protein between weights and percentages with the
    // milk weight as Add reads it: "1,000" lb in English is a thousand, so 40 lb of fat are 4 %, and
    // Add stores the same 40 lb. A milk weight that is no number is refused, the mode and the typed
    // fat stay.
    void singleAnimalSwitchReadsMilkAsAddDoes() {
        vttest::MessageRecorder messages;
        // Starts in weight mode, so that the click on the percent button is a real switch.
        platform::Profile::WriteInt("Settings", "UsePercentForFatProtein", 0);
        platform::Profile::WriteInt("Settings", "Close on Add", 0);
        m_doc->GetDatabase()->ExecuteSQL("INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity, "
                                         "FatQuantity, SCC) VALUES (1, 1, 1, 35, 1.2, 300)");
        CAnimal* cow = Animal(1);
        CEnterSingleTestDataDlg dialog(m_doc.get(), cow);
        dialog.show();
        SelectDate(dialog, 1);
        QCOMPARE(dialog.GetMilkEdit()->text(), QString("35.00"));
        QCOMPARE(dialog.GetFatEdit()->text(), QString("1.20"));

        // Three kinds of text that are no number: a letter O in place of a zero, a comma that does
        // not set off three digits, and a sign alone.
        for (const QString& bad : {QString("4O"), QString("1,00"), QString("-")}) {
            // setText() puts the text in past any validator, so the refusal tested is that of the
            // switch itself.
            dialog.GetMilkEdit()->setText(bad);
            dialog.GetFatEdit()->setText("40");
            dialog.GetPercentButton()->click();
            QCOMPARE(messages.Texts(), std::vector<std::string>{"Please enter a number."});
            messages.messages.clear();
            // The click has already moved the radio button, so a refused switch must set it back.
            // Otherwise fat typed as a weight would be read as a percentage.
            QVERIFY(dialog.GetWeightButton()->isChecked());
            QCOMPARE(dialog.findChild<QLabel*>("1338")->text(), QString("Fat Wt (lbs)"));
            QCOMPARE(dialog.GetFatEdit()->text(), QString("40"));
        }

        dialog.GetMilkEdit()->setText("1,000");
        dialog.GetFatEdit()->setText("40");
        dialog.GetProteinEdit()->setText("x");
        dialog.GetPercentButton()->click();
        QVERIFY(messages.Texts().empty());
        QCOMPARE(dialog.GetFatEdit()->text(), QString("4.00"));
        QCOMPARE(dialog.GetProteinEdit()->text(), QString("x")); // for Add to refuse
        // Emptied so that Add gets past the protein field; the "x" would stop it there.
        dialog.GetProteinEdit()->clear();
        messages.answers = {platform::IDYES};
        dialog.findChild<QPushButton*>("1")->click();
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"The milk weight you entered seems unusually large. "
                                          "Are you sure you want to continue?"});
        // Add turns the 4.00 % shown back into a weight: 4 % of 1000 lb is 40 lb, the amount typed
        // before the switch.
        QCOMPARE(vttest::ReadValue(m_path, "SELECT MilkQuantity || '/' || FatQuantity FROM Lactation WHERE "
                                           "AnimalID = 1 AND TestID = 1"),
                 std::string("1000.0/40.0"));
        dialog.reject();

        // In Spanish the fields are shown and read with the decimal comma.
        SetInterfaceLanguage(kSpanish);
        CEnterSingleTestDataDlg spanish(m_doc.get(), cow);
        spanish.show();
        // The new dialog opens on the last test date used and again in percent mode, so the 4,00
        // shown for fat is a percentage. Switching to weights gives 40,00 from 1000 lb of milk.
        QCOMPARE(spanish.GetDateList()->currentData().toInt(), 1);
        QCOMPARE(spanish.GetMilkEdit()->text(), QString("1000,00"));
        QCOMPARE(spanish.GetFatEdit()->text(), QString("4,00"));
        spanish.GetWeightButton()->click();
        QCOMPARE(spanish.GetFatEdit()->text(), QString("40,00"));
        // A thousand in the English manner but with a point: in Spanish it is refused rather than
        // read as 1 or as 1000.
        spanish.GetMilkEdit()->setText("1.000");
        spanish.GetPercentButton()->click();
        QCOMPARE(messages.Texts().back(), std::string("Please enter a number."));
        QVERIFY(spanish.GetWeightButton()->isChecked());
        spanish.reject();
    }

    void milkingsAddUpAndTheChoiceIsOfferedAgain() {
        vttest::MessageRecorder messages;
        // The first round fills milking 1, the second adds milking 2 and the third enters milking
        // 2 again. Each round needs a new dialog, since this one closes after adding.
        for (const char* milk : {"20", "22", "25"}) {
            CEnterSingleTestDataDlg dialog(m_doc.get(), Animal(1));
            dialog.show();
            if (QString(milk) == "20") {
                SelectDate(dialog, 2);
            } else {
                // The test date and milking chosen last come back.
                QCOMPARE(dialog.GetDateList()->currentData().toInt(), 2);
                QCOMPARE(dialog.GetMilkingList()->count(), 2);
            }
            if (QString(milk) != "20") {
                // As in SelectDate(), the signal is emitted by hand, because setting the index
                // alone does not count as the user's choice.
                dialog.GetMilkingList()->setCurrentIndex(1);
                emit dialog.GetMilkingList()->activated(1);
            }
            // The reverse of a combined day: with single milkings the time can be entered and the
            // cell count cannot.
            QVERIFY(dialog.GetTimeEdit()->isEnabled());
            QVERIFY(!dialog.GetSCCEdit()->isEnabled());
            if (QString(milk) == "25")
                QCOMPARE(dialog.GetMilkEdit()->text(), QString("22.00")); // milking 2 as stored
            Type(dialog.GetMilkEdit(), milk);
            Type(dialog.GetTimeEdit(), "300");
            Click(&dialog, "1");
            QVERIFY(!dialog.isVisible()); // closes after adding
        }
        QVERIFY(messages.Texts().empty());
        // The inner query sorts first, so that the milkings are joined in their order.
        QCOMPARE(Value("SELECT GROUP_CONCAT(Milking || ':' || MilkQuantity || ':' || MilkingTime, ' ') FROM "
                       "(SELECT * FROM Parlor WHERE TestID = 2 ORDER BY Milking)"),
                 std::string("1:20.0:300 2:25.0:300"));
        // The day's row is the sum of its milkings, 20 + 25 = 45. Correcting milking 2 from 22 to
        // 25 replaces its share instead of adding a third.
        QCOMPARE(Value("SELECT MilkQuantity || '/' || Lactation FROM Lactation WHERE TestID = 2"),
                 std::string("45.0/1"));
    }

    void metricEntryShownBackEqual() {
        vttest::MessageRecorder messages;
        // Changes only how weights are shown and typed; the database keeps pounds.
        m_doc->settings.UseMetricMeasurements = true;
        platform::Profile::WriteInt("Settings", "Close on Add", 0);
        platform::Profile::WriteInt("Settings", "UsePercentForFatProtein", 0);
        CEnterSingleTestDataDlg dialog(m_doc.get(), Animal(1));
        dialog.show();
        QCOMPARE(dialog.GetWeightButton()->text(), QString("kg"));
        SelectDate(dialog, 1);
        // 160 kg asks; No stores nothing; 30.5 kg is stored in pounds.
        messages.answers = {platform::IDNO};
        Type(dialog.GetMilkEdit(), "160");
        Click(&dialog, "1");
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"The milk weight you entered seems unusually large. Are "
                                          "you sure you want to continue?"});
        // Test 1 has no rows in the herd, so a count of 0 shows that answering No stored nothing.
        QCOMPARE(Value("SELECT COUNT(*) FROM Lactation WHERE TestID = 1"), std::string("0"));
        messages.messages.clear();
        Type(dialog.GetMilkEdit(), "30.5");
        Type(dialog.GetFatEdit(), "1.25");
        Click(&dialog, "1");
        QVERIFY(messages.Texts().empty());
        // Both values are the typed kilograms times about 2.2046: 30.5 gives 67.2399 and 1.25
        // gives 2.7557. Four decimals keep floating-point noise out of the comparison.
        QCOMPARE(
            Value("SELECT printf('%.4f/%.4f', MilkQuantity, FatQuantity) FROM Lactation WHERE TestID = 1"),
            std::string("67.2399/2.7557"));
        // Adding emptied the fields, so the day is selected again to load the stored pounds and
        // show them as kilograms.
        SelectDate(dialog, 1);
        QCOMPARE(dialog.GetMilkEdit()->text(), QString("30.50"));
        QCOMPARE(dialog.GetFatEdit()->text(), QString("1.25"));
    }

    // A negative fat, protein or cell count is refused in its field; the stored day is kept whole.
    void negativeValuesAreRefusedAndKeepTheStoredDay() {
        const std::pair<const char*, QString> cases[] = {{"fat", "-3"}, {"protein", "-3"}, {"scc", "-100"}};
        for (const auto& [field, text] : cases) {
            vttest::MessageRecorder messages;
            CEnterSingleTestDataDlg dialog(m_doc.get(), Animal(1));
            dialog.show();
            SelectDate(dialog, 3);
            QLineEdit* edit = QString(field) == "fat"       ? dialog.GetFatEdit()
                              : QString(field) == "protein" ? dialog.GetProteinEdit()
                                                            : dialog.GetSCCEdit();
            // The stored day has 40, so a milk weight of 41 in the result would show that part of
            // the refused entry was saved.
            Type(dialog.GetMilkEdit(), "41");
            Type(edit, text);
            Click(&dialog, "1");
            QCOMPARE(messages.Texts(), std::vector<std::string>{"The value is out of range."});
            // The focus goes to the field with the bad value. The field's name is the failure
            // message, since the loop runs one check for three cases.
            QVERIFY2(dialog.focusWidget() == edit, field);
            QVERIFY(dialog.isVisible());
            QCOMPARE(
                Value("SELECT MilkQuantity || '/' || IFNULL(FatQuantity, 'NULL') || '/' || SCC || '/' || MUN "
                      "FROM Lactation WHERE AnimalID = 1 AND TestID = 3"),
                std::string("40.0/NULL/100/9.0"));
            QCOMPARE(m_sounds, 0);
        }
    }

    void refusedEntriesStoreNothing() {
        vttest::MessageRecorder messages;
        CEnterSingleTestDataDlg dry(m_doc.get(), Animal(2));
        dry.show();
        // Dry was dried off on 10 March and has not calved since, so she gives no milk on 2 May.
        SelectDate(dry, 3);
        Type(dry.GetMilkEdit(), "30");
        Click(&dry, "1");
        Type(dry.GetMilkEdit(), "30");
        // 45 % fat is beyond the range. The second OK brings only that message, so the values are
        // checked before the question whether the animal was in milk.
        Type(dry.GetFatEdit(), "45");
        Click(&dry, "1");
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"This animal was not in milk on " +
                                               FormatDisplayDate(DateTime(2024, 5, 2)) + ".",
                                           "The value is out of range."}));
        QCOMPARE(Value("SELECT COUNT(*) FROM Lactation WHERE AnimalID = 2"), std::string("0"));
        QCOMPARE(m_sounds, 0);
    }

    void milkingSelectionOffersTheHerdsMilkings() {
        vttest::MessageRecorder messages;
        // Set before the dialog is built, as its list is made from this number.
        m_doc->settings.NumMilkingsPerDay = 3;
        const std::string longName = "/home/farm/" + std::string(200, 'd') + "/tests/may.txt";
        CMilkingSelectionDlg dialog(m_doc.get(), longName);
        dialog.show();
        QComboBox* list = dialog.GetMilkingList();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(2), QString("3"));
        QVERIFY(dialog.GetFileLabel()->text().endsWith("may.txt"));
        // The long path is shortened with an ellipsis character, but its end stays, so the user
        // can still tell which file is meant.
        QVERIFY(dialog.GetFileLabel()->text().contains(QChar(0x2026)));
        // No milking is chosen beforehand, so OK without a choice is refused instead of falling
        // back on the first.
        Click(&dialog, "1");
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Select a milking."});
        list->setCurrentIndex(2);
        Click(&dialog, "1");
        // The result is the milking's number, counted from 1, not the list index 2.
        QCOMPARE(dialog.m_milking, 3);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void estimatePercentagesCheckedBeforeOK() {
        vttest::MessageRecorder messages;
        CEstimateTestDataDlg dialog(m_doc.get(), 2);
        dialog.show();
        QVERIFY(dialog.GetText()->text().startsWith("This will estimate the milk weights for milking #2 by"));
        // The upper limit belongs to subtracting: more than 100 % would leave a negative weight.
        // 101 is the first value refused, and 100 is accepted below.
        dialog.GetSubtractButton()->setChecked(true);
        Type(dialog.GetPercentEdit(), "101");
        Click(&dialog, "1");
        Type(dialog.GetPercentEdit(), "-5");
        Click(&dialog, "1");
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"When subtracting, percent cannot be greater than 100%.",
                                           "Please enter a non-negative percentage value, such as "
                                           "20."}));
        QVERIFY(dialog.isVisible());
        Type(dialog.GetPercentEdit(), "100");
        Click(&dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The results are read after OK has accepted the dialog; m_direction is 1 when subtracting
        // was chosen.
        QCOMPARE(dialog.m_percent, 100);
        QCOMPARE(dialog.m_direction, 1);
    }
};

QTEST_MAIN(TestDayDialogsTest)
#include "TestDayDialogsTest.moc"
