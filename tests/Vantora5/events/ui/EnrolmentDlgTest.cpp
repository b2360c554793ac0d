// The herd's Enroll New Animals, Receive New Heifers and weighing-day commands and their dialogs.
#include "events/ui/EnrollAnimalsDlg.h"
#include "events/ui/EnterGrowthDataDlg.h"

#include "application/ui/HerdWindowDocument.h"
#include "events/ui/AddBreedingEvent.h"
#include "model/Animal.h"
#include "platform/core/Profile.h"
#include "support/ApplicationWindows.h"
#include "support/CommandDialogs.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/WizardDriver.h"
#include "testday/ui/ConfirmationSound.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Daisy and Rosie in the herd; the herd measures in kilograms.
const char* const kHerd = R"sql(
    UPDATE Settings SET UseMetricMeasurements = 1 WHERE SpeciesID = 1;
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES
        (1, 'Daisy', 4, 'F', 0, 20200101000000), (2, 'Rosie', 4, 'F', 0, 20200101000000);
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58);
)sql";

// findText returns -1 when the text is absent, and setCurrentIndex(-1) leaves the list without a
// selection, so a missing entry shows up later as a refusal by the dialog and not here.
void Choose(QComboBox* list, const QString& text) {
    list->setCurrentIndex(list->findText(text));
}

void Press(QDialog& dialog, const char* id) {
    QTest::mouseClick(vttest::Child<QPushButton>(dialog, id), Qt::LeftButton);
}

} // namespace

class EnrolmentDlgTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    int m_sounds = 0;

    // Reads the herd file at m_path by SQL instead of asking m_doc, so the tests check what was
    // stored and not what the document holds in memory.
    Rows Read(const std::string& sql) { return vttest::ReadRows(m_path, sql); }

private slots:
    // Qt Test calls init and cleanup around each test function, so the identifiers start afresh:
    // Daisy is 1, Rosie is 2, and the first animal a test adds gets 3.
    void init() {
        m_doc = vttest::OpenFixtureHerd(m_settings.path(), m_folder, m_path, kHerd);
        QVERIFY(m_doc);
        m_sounds = 0;
        // The player captures this and counts calls instead of playing anything. cleanup has to
        // take it out again, or a later sound could call into a test object that is gone.
        SetConfirmationSoundPlayer([this] { ++m_sounds; });
    }
    void cleanup() {
        SetConfirmationSoundPlayer({});
        m_doc.reset();
    }

    // The form's checks in order; a male's events are dropped; a pregnancy without a breeding asks
    // for one (35 days back), whose calving reminder follows; the form keeps the group, breed,
    // purpose and birthday for the next animal.
    void enrollAnimals() {
        vttest::MessageRecorder messages;
        const bool ran =
            vttest::RunCommandDialog<CEnrollAnimalsDlg>(*m_doc, 32911, [&](CEnrollAnimalsDlg* d) {
                // The form is filled one field at a time, and the press of 1172 has to stop at the
                // next empty one: name, breed, purpose. back() takes the newest message because
                // the recorder keeps the earlier ones. A failed QCOMPARE in here returns from the
                // lambda, not from the test function.
                CEnrollAnimalsDlg& dialog = *d;
                QCOMPARE(dialog.windowTitle(), QString("Enroll New Animals"));
                auto* name = vttest::Child<QLineEdit>(dialog, "1003");
                auto* breed = vttest::Child<QComboBox>(dialog, "1009");
                auto* purpose = vttest::Child<QComboBox>(dialog, "1844");
                QCOMPARE(vttest::Child<QComboBox>(dialog, "1199")->currentText(), QString("Animals"));
                QVERIFY(!vttest::Child<QLineEdit>(dialog, "1595")->isEnabled());
                Press(dialog, "1172");
                QCOMPARE(messages.Texts().back(), std::string("Please enter a barn name or number."));
                name->setText("Max");
                Press(dialog, "1172");
                QCOMPARE(messages.Texts().back(), std::string("Please select a breed."));
                Choose(breed, "Holstein");
                Press(dialog, "1172");
                QCOMPARE(messages.Texts().back(), std::string("Please select a purpose."));
                Choose(purpose, "Meat");
                // List 1632 at index 1 makes the animal a male: Max is stored with Sex M, while
                // Bella, entered with index 0, gets F. The date in 1633 is the event that a male
                // loses, so the file ends up with no Event row for 10 January 2024.
                vttest::Child<QComboBox>(dialog, "1632")->setCurrentIndex(1);
                vttest::Child<CVTDateCtrl>(dialog, "1633")->SetDate(platform::DateTime(2024, 1, 10));
                Press(dialog, "1172");
                QCOMPARE(messages.Texts().back(),
                         std::string("This animal is a male, so events that you indicated will be ignored."));
                // The message about the male is a notice and not a refusal: the row is added all
                // the same, its event column stays empty and the name field is cleared for the
                // next animal.
                QCOMPARE(dialog.GetList()->GetItemCount(), 1);
                QCOMPARE(dialog.GetList()->GetItemText(0, 0), std::string("Max"));
                QCOMPARE(dialog.GetList()->GetItemText(0, 2), std::string(""));
                QVERIFY(name->text().isEmpty());

                vttest::Child<QComboBox>(dialog, "1632")->setCurrentIndex(0);
                // The name check ignores case, so dAISY collides with the Daisy of the fixture.
                name->setText("dAISY");
                Press(dialog, "1172");
                QCOMPARE(messages.Texts().back(),
                         std::string("The name 'dAISY' is already in use. Please choose another."));
                name->setText("Bella");
                vttest::Child<CVTDateCtrl>(dialog, "1636")->SetDate(platform::DateTime(2024, 5, 1));
                // The handler has to be set before the Return key is sent, because the breeding
                // question is modal and keyClick does not come back until it is answered. 35 days
                // before 1 May 2024 is 27 March, the date the breeding gets.
                vttest::WhenModal<CAddBreedingEvent>([](CAddBreedingEvent& question) {
                    QVERIFY(!vttest::Child<QComboBox>(question, "1596")->isVisible());
                    vttest::Child<QLineEdit>(question, "1594")->setText("35");
                    vttest::Child<QLineEdit>(question, "1595")->setText("HO-7");
                    QTest::mouseClick(vttest::Child<QPushButton>(question, "1"), Qt::LeftButton);
                });
                QTest::keyClick(name, Qt::Key_Return);
                QCOMPARE(dialog.GetList()->GetItemCount(), 2);
                QCOMPARE(dialog.GetList()->GetItemText(1, 3), std::string("   X"));
                QCOMPARE(dialog.GetList()->GetItemText(1, 4), std::string("   X"));
                QCOMPARE(breed->currentText(), QString("Holstein"));
                QCOMPARE(purpose->currentText(), QString("Meat"));
                QCOMPARE(m_sounds, 2);
                // Clearing box 2041 turns "Play Sounds" to 0 in the profile. The read after the
                // dialog uses 1 as its default, so a 0 there has to be a stored value.
                vttest::Child<QCheckBox>(dialog, "2041")->setChecked(false);
            });
        QVERIFY(ran);
        QCOMPARE(Read("SELECT AnimalID, BarnName, Sex, PurposeCode FROM Animal WHERE AnimalID > 2"),
                 (Rows{{"3", "Max", "M", "2"}, {"4", "Bella", "F", "2"}}));
        // The rows are Bella's breeding on 27 March, her pregnancy on 1 May and the calving
        // reminder 280 days after the breeding: 27 March 2024 plus 280 days is 1 January 2025. The
        // reminder alone has IsFutureEvent set.
        QCOMPARE(
            Read("SELECT EventTypeID, substr(EventDate, 1, 8), IsFutureEvent FROM Event ORDER BY EventID"),
            (Rows{{"3000002", "20240327", "0"}, {"3000004", "20240501", "0"}, {"3000006", "20250101", "1"}}));
        QCOMPARE(Read("SELECT ArgValue FROM EventArg WHERE EventTypeArgID = 3"), (Rows{{"HO-7"}}));
        QCOMPARE(Read("SELECT ObjectID, GroupID FROM GroupMembership WHERE ObjectID > 2"),
                 (Rows{{"3", "17"}, {"4", "17"}}));
        QCOMPARE(platform::Profile::GetInt("Settings", "Play Sounds", 1), 0);
        QVERIFY(m_doc->GetHerd().GetObjectList().FindByID<CAnimal>(4));
    }

    // Received heifers: the first 20 characters of a long name are kept, and a second name that
    // shares them is refused; the first measurement is stored in pounds.
    void receiveHeifers() {
        vttest::MessageRecorder messages;
        const bool ran =
            vttest::RunCommandDialog<CEnrollHeifersDlg>(*m_doc, 32938, [&](CEnrollHeifersDlg* d) {
                CEnrollHeifersDlg& dialog = *d;
                QCOMPARE(dialog.windowTitle(), QString("Receive New Heifers"));
                QCOMPARE(vttest::Child<QLabel>(dialog, "1015")->text(), QString("kg"));
                Choose(vttest::Child<QComboBox>(dialog, "1009"), "Holstein");
                // "Meadowbrook Sunshine" is exactly 20 characters (11 + 1 + 8), so the cut falls
                // just before the space and Alpha. The name with Beta later shortens to the same
                // text.
                vttest::Child<QLineEdit>(dialog, "1003")->setText("Meadowbrook Sunshine Alpha");
                // The herd is metric, so the upper limit is 1200 kg and 1300 is refused. The
                // refusal keeps the other entries, so a corrected weight is enough for the next
                // press to pass.
                vttest::Child<QLineEdit>(dialog, "1725")->setText("1300");
                Press(dialog, "1172");
                QCOMPARE(messages.Texts().back(), std::string("Please enter a number between 1 and 1200."));
                vttest::Child<QLineEdit>(dialog, "1725")->setText("300");
                Press(dialog, "1172");
                QCOMPARE(dialog.GetList()->GetItemCount(), 1);
                QCOMPARE(dialog.GetList()->GetItemText(0, 0), std::string("Meadowbrook Sunshine"));
                QVERIFY(vttest::Child<QLineEdit>(dialog, "1725")->text().isEmpty());
                vttest::Child<QLineEdit>(dialog, "1003")->setText("Meadowbrook Sunshine Beta");
                Press(dialog, "1172");
                QCOMPARE(
                    messages.Texts().back(),
                    std::string(
                        "The name/number 'Meadowbrook Sunshine' is already in use. Please choose another."));
                QCOMPARE(dialog.GetList()->GetItemCount(), 1);
            });
        QVERIFY(ran);
        QCOMPARE(Read("SELECT BarnName, Tag, PurposeCode, HowAcquired FROM Animal WHERE AnimalID = 3"),
                 (Rows{{"Meadowbrook Sunshine", "Meadowbrook Sunshine", "3", "9"}}));
        QCOMPARE(Read("SELECT count(*) FROM Animal"), (Rows{{"3"}}));
        // 300 kg times 2.2046 is 661.38. A finer factor such as 2.20462 gives 661.386, which
        // rounds to 661.39, so this value also pins the conversion factor.
        QCOMPARE(Read("SELECT round(Weight, 2) FROM Growth"), (Rows{{"661.38"}}));
        QCOMPARE(m_sounds, 1);
    }

    // Weighing day: a second entry for an animal on the same day replaces the first (one row, one
    // line); a typed name must be one of the list; the kilograms come back as typed.
    void weighingDay() {
        vttest::MessageRecorder messages;
        const bool ran =
            vttest::RunCommandDialog<CEnterGrowthDataDlg>(*m_doc, 32921, [&](CEnterGrowthDataDlg* d) {
                CEnterGrowthDataDlg& dialog = *d;
                vttest::Child<CVTDateCtrl>(dialog, "2077")->SetDate(platform::DateTime(2024, 6, 1));
                // The signal is emitted by hand so that the dialog reacts to the new date as it
                // would to a change made by the user.
                emit vttest::Child<CVTDateCtrl>(dialog, "2077")->dateChanged();
                QCOMPARE(vttest::Child<QLabel>(dialog, "1787")->text(), QString("Weight (kg)"));
                auto* animal = vttest::Child<QComboBox>(dialog, "1003");
                auto* weight = vttest::Child<QLineEdit>(dialog, "1725");
                // Dais is just the beginning of a name, and the check wants a whole entry of the
                // list. The refusal leaves the weight in its field, so the name is all that
                // changes before the next press.
                animal->setEditText("Dais");
                weight->setText("300");
                Press(dialog, "1172");
                QCOMPARE(messages.Texts().back(), std::string("Select a barn name or number from the list."));
                animal->setEditText("Daisy");
                Press(dialog, "1172");
                QCOMPARE(dialog.GetList()->GetItemCount(), 1);
                QCOMPARE(dialog.GetList()->GetItemText(0, 1), std::string("300"));
                // setEditText does not emit activated, so OnAnimalChosen is called directly. It
                // brings Daisy's entry back into the form, in kilograms although the file holds
                // pounds. With 3.5 added, the next press therefore saves weight and score together
                // over the first entry.
                animal->setEditText("Daisy");
                dialog.OnAnimalChosen();
                QCOMPARE(weight->text(), QString("300"));
                vttest::Child<QLineEdit>(dialog, "1734")->setText("3.5");
                Press(dialog, "1172");
                QCOMPARE(dialog.GetList()->GetItemCount(), 1);
                QCOMPARE(dialog.GetList()->GetItemText(0, 3), std::string("3.5"));
                animal->setEditText("Rosie");
                // Rosie is refused because an accepted entry empties the measurement fields;
                // otherwise Daisy's 300 would be saved for her.
                Press(dialog, "1172");
                QCOMPARE(messages.Texts().back(),
                         std::string(
                             "You must provide a value for at least one of the measurements (weight, height, "
                             "and/or BCS)."));
                vttest::Child<QLineEdit>(dialog, "1726")->setText("120");
                Press(dialog, "1172");
                QCOMPARE(dialog.GetList()->GetItemCount(), 2);
                // Row 1 is Rosie's. 1173 deletes the selected row and her measurement with it, so
                // the query after the dialog finds Daisy's row alone.
                dialog.GetList()->topLevelItem(1)->setSelected(true);
                Press(dialog, "1173");
                QCOMPARE(dialog.GetList()->GetItemCount(), 1);
            });
        QVERIFY(ran);
        QCOMPARE(Read("SELECT AnimalID, substr(Date, 1, 8), round(Weight, 2), BCS FROM Growth"),
                 (Rows{{"1", "20240601", "661.38", "3.5"}}));
        // Three entries were accepted, Daisy twice and Rosie once; the refusals and the deletion
        // make no sound.
        QCOMPARE(m_sounds, 3);
    }
};

QTEST_MAIN(EnrolmentDlgTest)
#include "EnrolmentDlgTest.moc"
