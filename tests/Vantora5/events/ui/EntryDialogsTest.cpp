// The new animal and measurement dialogs, and an unknown RFID tag that leads through the new
// animal dialog to the new animal's details.
#include "events/ui/AddMeasurementDlg.h"
#include "events/ui/NewAnimalDlg.h"

#include "animaldetails/ui/AnimalDetailsView.h"
#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "database/Globals.h"
#include "database/VTDatabase.h"
#include "platform/core/Profile.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestRFIDReader.h"
#include "support/WizardDriver.h"
#include "testday/RFIDReader.h"
#include "windowkit/ui/VTDateCtrl.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <sqlite3.h>

using Rows = std::vector<std::vector<std::string>>;

namespace {

// Daisy in the herd, Rosie gone with her tag, and a goat breed that a cow herd never offers.
const char* const kHerd =
    "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, USAIN, ExitDate) VALUES "
    "(1, 'Daisy', 4, 'F', 0, 'A1', NULL), (2, 'Rosie', 4, 'F', 0, 'OLD1', 20230101000000);\n"
    "INSERT INTO GroupMembership VALUES (1, 58);\n";

using TestReader = vttest::TestRFIDReader;

// Selecting the old text first makes Backspace clear it, so a prefilled field such as the RFID tag
// ends up with the new text alone. Key events are used so that the field reacts as it does to a
// user's typing.
void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// A combo box with the focus jumps to the entry that matches the letters typed so far. The final
// QCOMPARE catches a stop at a different entry; when it fails, it leaves this helper and the
// calling test goes on.
void Choose(QComboBox* list, const QString& text) {
    list->setFocus();
    QTest::keyClicks(list, text);
    QCOMPARE(list->currentText(), text);
}

} // namespace

class EntryDialogsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;

private slots:
    void init() {
        m_doc = vttest::OpenFixtureHerd(m_settings.path(), m_folder, m_path, kHerd);
        QVERIFY(m_doc);
    }
    void cleanup() { m_doc.reset(); }

    // The checks run in their order, each with its message and the focus on its field; a tag
    // counts as used also when its animal has left the herd, a barn name only while it is in it.
    void newAnimalChecks() {
        vttest::MessageRecorder messages;
        CNewAnimalDlg dialog(&m_doc->GetHerd());
        // The tag is set before show so that the field displays it. OLD1 belongs to Rosie, who has
        // left the herd, so the dialog has to refuse it further down.
        dialog.m_rfid = "OLD1";
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("New Animal"));
        auto* name = vttest::Child<QLineEdit>(dialog, "1003");
        auto* rfid = vttest::Child<QLineEdit>(dialog, "1004");
        auto* breeds = vttest::Child<QComboBox>(dialog, "1009");
        auto* purposes = vttest::Child<QComboBox>(dialog, "1844");
        QCOMPARE(rfid->text(), QString("OLD1"));
        QVERIFY(vttest::Child<QRadioButton>(dialog, "1008")->isChecked());
        QVERIFY(!vttest::Child<QWidget>(dialog, "1078")->isVisible());
        QCOMPARE(vttest::Child<CVTDateCtrl>(dialog, "1013")->GetDate(), GetToday());
        // No breed is preselected, so the user has to choose one; with a default the breed check
        // below could not be reached.
        QCOMPARE(breeds->currentIndex(), -1);
        for (int i = 0; i < breeds->count(); ++i)
            QVERIFY2(breeds->itemText(i) != "Alpine", "a goat breed in a cow herd");
        QCOMPARE(purposes->count(), 5);
        QCOMPARE(purposes->itemText(2), QString("Heifer Raised for Customer"));

        // A step changes one thing, presses OK and expects one message and the focus on one field.
        // The steps build on each other: the change settles the previous complaint and lets the
        // dialog get as far as the next check, so their order matters.
        struct Step {
            std::function<void()> change;
            const char* message;
            QWidget* focus;
        };
        // Rosie passes as a barn name because the animal of that name has an ExitDate, while her
        // tag OLD1 still counts as used. dAISY fails because the comparison ignores case.
        const std::vector<Step> steps = {
            {[] {}, "You must provide a barn name or number.", name},
            {[&] { Type(name, "dAISY"); }, "This barn name/number is already in use.  Choose another one.",
             name},
            {[&] { Type(name, "Rosie"); }, "This RFID tag is already in use.  Choose another one.", rfid},
            {[&] { Type(rfid, "NEW7"); }, "You must select a breed.", breeds},
            {[&] { Choose(breeds, "Holstein"); }, "You must provide a purpose.", purposes},
        };
        for (const Step& step : steps) {
            messages.messages.clear();
            step.change();
            QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1"), Qt::LeftButton);
            // The list was emptied before the press and is compared as a whole, which shows that
            // the dialog stops at the first failed check and does not report later ones as well.
            QCOMPARE(messages.Texts(), std::vector<std::string>{step.message});
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.focusWidget(), step.focus);
        }
        Choose(purposes, "Meat");
        // Radio button 1007 replaces the preselected 1008 and yields m_sex 0. The breed is merely
        // checked to be above 0, so the test does not depend on Holstein's identifier.
        vttest::Child<QRadioButton>(dialog, "1007")->click();
        messages.messages.clear();
        QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(messages.messages.empty());
        QCOMPARE(dialog.m_barnName, std::string("Rosie"));
        QCOMPARE(dialog.m_rfid, std::string("NEW7"));
        QCOMPARE(dialog.m_purposeCode, 2);
        QCOMPARE(dialog.m_sex, 0);
        QVERIFY(dialog.m_breedID > 0);
    }

    // A check whose query fails refuses OK with the failure's message.
    void newAnimalRefusedWhenItsCheckFails() {
        vttest::MessageRecorder messages;
        CNewAnimalDlg dialog(&m_doc->GetHerd());
        dialog.show();
        // The form is complete and valid, so the failed query is the one thing left that can
        // refuse OK.
        Type(vttest::Child<QLineEdit>(dialog, "1003"), "Bella");
        Choose(vttest::Child<QComboBox>(dialog, "1009"), "Holstein");
        Choose(vttest::Child<QComboBox>(dialog, "1844"), "Meat");
        // Another copy of the program holds the file locked.
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
        // The checks just read, so the lock has to shut out readers too. BEGIN EXCLUSIVE does so
        // for a file with a rollback journal, whereas BEGIN IMMEDIATE would stop writers alone.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1"), Qt::LeftButton);
        // Closing the second connection rolls back its transaction and frees the file. It comes
        // before the checks so that a failed one, which returns at once, cannot leave the file
        // locked.
        sqlite3_close(other);
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.messages.size(), size_t(1));
        QVERIFY2(messages.Texts()[0].find("Error getting animal details from DB") != std::string::npos,
                 messages.Texts()[0].c_str());
        QCOMPARE(dialog.focusWidget(), vttest::Child<QLineEdit>(dialog, "1003"));
    }

    // At least one measurement, each within the range of the herd's units.
    void measurementRanges() {
        vttest::MessageRecorder messages;
        struct Case {
            bool metric;
            QString weight, height, bcs;
            std::vector<std::string> messages;
            bool accepted;
        };
        // The same 1500 passes as pounds and fails as kilograms, whose limit is 1200; 251 is one
        // above the limit for centimetres. Text that is not a number gets its own message without
        // a range, and an empty form is refused as a whole.
        const std::vector<Case> cases = {
            {false, "", "", "3.5", {}, true},
            {false, "1500", "", "", {}, true},
            {true, "1500", "", "", {"Please enter a number between 1 and 1200."}, false},
            {true, "", "251", "", {"Please enter a number between 1 and 250."}, false},
            {false, "", "", "6", {"Please enter a number between 1 and 5."}, false},
            {false, "heavy", "", "", {"Please enter a number."}, false},
            {false,
             "",
             "",
             "",
             {"You must provide a value for at least one of the measurements (weight, height, and/or BCS)."},
             false},
        };
        for (const Case& c : cases) {
            messages.messages.clear();
            // The unit is set in the herd before the dialog is made, so that its labels and limits
            // follow the case.
            m_doc->GetHerd().Settings().UseMetricMeasurements = c.metric;
            CAddMeasurementDlg dialog(&m_doc->GetHerd());
            dialog.show();
            QCOMPARE(dialog.windowTitle(), QString("Add Measurement"));
            QCOMPARE(vttest::Child<QLabel>(dialog, "1015")->text(), QString(c.metric ? "kg" : "Lbs"));
            QCOMPARE(vttest::Child<QLabel>(dialog, "1733")->text(), QString(c.metric ? "cm" : "Inches"));
            QCOMPARE(dialog.focusWidget(), vttest::Child<QLineEdit>(dialog, "1725"));
            QTest::keyClicks(vttest::Child<QLineEdit>(dialog, "1725"), c.weight);
            QTest::keyClicks(vttest::Child<QLineEdit>(dialog, "1726"), c.height);
            QTest::keyClicks(vttest::Child<QLineEdit>(dialog, "1734"), c.bcs);
            QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1"), Qt::LeftButton);
            QCOMPARE(messages.Texts(), c.messages);
            QCOMPARE(dialog.result() == QDialog::Accepted, c.accepted);
            if (c.accepted) {
                // -1.0 stands for a field left empty, and a filled one comes back as typed: 1500
                // gives 1500.0. No accepted case has a height, hence the fixed -1.0 for it.
                QCOMPARE(dialog.m_weight, c.weight.isEmpty() ? -1.0 : c.weight.toDouble());
                QCOMPARE(dialog.m_height, -1.0);
                QCOMPARE(dialog.m_bcs, c.bcs.isEmpty() ? -1.0 : c.bcs.toDouble());
                QCOMPARE(dialog.m_date, GetToday());
            }
        }
    }

    // An unknown tag answered Yes: the new animal dialog with the tag, then the new animal's row,
    // its place in the herd's Animals group and its details window.
    void unknownTagAddsTheAnimalAndOpensItsDetails() {
        // The program opens the same file below, so the fixture's document is closed first.
        m_doc.reset();
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        vttest::StartWithoutWelcome(m_settings.path() + "/app");
        RFIDReaderSettings settings;
        settings.readerType = kTrovanGR251;
        SaveRFIDReaderSettings(settings);
        auto owned = std::make_unique<TestReader>();
        // The move passes on the ownership and not a new object, so the raw pointer still reaches
        // the reader after the handover. It must not be used once SetCurrentRFIDReader(nullptr)
        // has run at the end.
        TestReader* reader = owned.get();
        SetCurrentRFIDReader(std::move(owned));
        auto app = vttest::StartProgram();
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        CExplorerView* explorer = vttest::FindView<CExplorerView>(*herd);
        QVERIFY(explorer);
        // Activating the explorer makes it the reader's target window, which the tag read below
        // depends on.
        explorer->OnActivateView(true);
        QVERIFY(reader->IsTargetWindow(explorer));

        // Checks inside the handler say nothing if the dialog does not open, so asked records that
        // it did. The handler has to be set before Read sends the tag.
        bool asked = false;
        vttest::WhenShown<CNewAnimalDlg>([&](CNewAnimalDlg& dialog) {
            asked = true;
            QCOMPARE(vttest::Child<QLineEdit>(dialog, "1004")->text(), QString("982000777"));
            QTest::keyClicks(vttest::Child<QLineEdit>(dialog, "1003"), "Nova");
            Choose(vttest::Child<QComboBox>(dialog, "1009"), "Jersey");
            Choose(vttest::Child<QComboBox>(dialog, "1844"), "Milk Production");
            QTest::mouseClick(vttest::Child<QPushButton>(dialog, "1"), Qt::LeftButton);
        });
        reader->Read("982000777");
        // The view is looked up anew on each try because it does not exist until the new animal
        // has been added. QTRY_VERIFY lets events run between the tries and gives up after its
        // time limit.
        auto details = [herd]() -> CAnimalDetailsView* {
            return vttest::FindView<CAnimalDetailsView>(*herd);
        };
        QTRY_VERIFY(details() != nullptr);
        QVERIFY(asked);
        QCOMPARE(messages.Texts(), std::vector<std::string>{
                                       "RFID tag 982000777 was not found.  Do you want to add this animal?"});
        // AnimalID 3 follows the two animals of the fixture. F is the preselected sex, as the
        // handler touches no radio button.
        QCOMPARE(vttest::ReadRows(m_path,
                                  "SELECT AnimalID, BarnName, USAIN, PurposeCode, Sex FROM Animal WHERE "
                                  "AnimalID = 3"),
                 (Rows{{"3", "Nova", "982000777", "1", "F"}}));
        QCOMPARE(vttest::ReadRows(m_path, "SELECT GroupID FROM GroupMembership WHERE ObjectID = 3"),
                 (Rows{{std::to_string(herd->GetHerd().GetAnimalsGroupID())}}));
        QCOMPARE(details()->GetObjectID(), 3);
        QVERIFY(herd->GetHerd().GetObjectList().FindByID(3));
        // The program shuts down first, while the reader it works with is still installed.
        app->ExitInstance();
        SetCurrentRFIDReader(nullptr);
    }
};

QTEST_MAIN(EntryDialogsTest)
#include "EntryDialogsTest.moc"
