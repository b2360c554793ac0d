// The semen inventory dialog: what it shows, the names it refuses and the row it writes.
#include "model/ui/SemenInventoryDlg.h"
#include "database/Globals.h"
#include "model/Animal.h"
#include "model/Semen.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <sqlite3.h>

namespace {

// Starbuck's sire is the semen item Blackstar, his dam known only by an outside number. The herd:
// a cow, a bull, a steer and a cow that has left.
const char* const kHerd = R"sql(
    INSERT INTO Semen (SemenID, BarnName, RegisteredName, RegistrationNumber, BreedID, StrawsAvailable, CostPerStraw,
                       SireID, DamID, OtherDamID, Notes, Inactive)
        VALUES (5000001, 'Starbuck', 'Roybrook Starbuck', 'HO-352790', 4, 10, 22.5, 5000002, -1, 'CAN-77', 'Tank 1', 0);
    INSERT INTO Semen (SemenID, BarnName, BreedID, StrawsAvailable, Inactive) VALUES (5000002, 'Blackstar', 5, 3, 1);
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (1, 'Daisy', 4, 'F', 0);
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (2, 'Bruno', 4, 'M', 0);
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, NeuteringDate)
        VALUES (3, 'Steer', 4, 'M', 0, '20230101000000');
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, ExitDate) VALUES (4, 'Gone', 4, 'F', 0, '20230101000000');
)sql";

// The old text is selected first so that the typed text takes its place. For empty text there is
// no key to send, so Backspace deletes the selection.
void Type(QLineEdit* edit, const QString& text) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// T may be a base class, as Click() uses it with QAbstractButton to find any kind of button. A
// wrong id stops the run with its name instead of handing out a null pointer.
template <class T> T* Child(QWidget& dialog, const char* id) {
    T* child = dialog.findChild<T*>(id);
    if (!child)
        qFatal("no control %s", id);
    return child;
}

// Check boxes and radio buttons are clicked on their box, buttons in their middle.
void Click(QWidget& dialog, const char* id) {
    auto* button = Child<QAbstractButton>(dialog, id);
    // A check box or radio button takes clicks only on its box and label. Its widget can be much
    // wider than that, so a click in the middle could miss, while 6 pixels from the left edge
    // falls on the box.
    if (qobject_cast<QPushButton*>(button))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

QStringList Items(QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

} // namespace

// Each test opens the dialog on a new herd file and looks at three places afterwards: the widgets
// and messages, the Semen row in the file, and the CSemen object in the document. Control 1003 is
// the barn name, 1012 the notes, 1265 the straws and 1267 the cost. 1885 and 1886 choose a sire
// from the herd or an outside number, and 1887 and 1888 do the same for the dam.
class SemenInventoryDlgTest : public QObject {
    Q_OBJECT
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<vttest::TestHerdDocument> m_doc;

    // The columns are joined in the order of the SELECT, so a comparison of two calls notices a
    // change in any of the sixteen. The id must exist, because at(0) throws when no row is found.
    QString Row(int id) {
        const auto rows = vttest::ReadRows(
            m_path,
            "SELECT BarnName, BreedID, CostPerStraw, InventoryDate, Notes, OtherID, RegisteredName, "
            "RegistrationNumber, StrawsAvailable, StudNumber, Inactive, NAABCode, SireID, OtherSireID, "
            "DamID, OtherDamID FROM Semen WHERE SemenID = " +
                std::to_string(id));
        QStringList cells;
        for (const auto& cell : rows.at(0))
            cells << QString::fromStdString(cell);
        return cells.join("|");
    }
    // The object belongs to the document's list, so the pointer must not outlive m_doc.
    CSemen* Semen(int id = 5000001) { return m_doc->GetObjectList().FindByID<CSemen>(id); }

private slots:
    void init() {
        m_folder = std::make_unique<vttest::TempFolder>();
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
        m_doc = std::make_unique<vttest::TestHerdDocument>(m_path);
        m_doc->LoadAnimals();
        // The semen items are added by hand after the animals, under the ids of their rows in the
        // file. The list takes ownership of them, and each keeps a pointer to the document it was
        // made with.
        m_doc->GetObjectList().AddObject(std::make_unique<CSemen>(5000001, m_doc.get()));
        m_doc->GetObjectList().AddObject(std::make_unique<CSemen>(5000002, m_doc.get()));
    }
    // The document is closed while the folder holding its file still exists, since the next init()
    // replaces that folder.
    void cleanup() { m_doc.reset(); }

    void openingShowsTheItem() {
        // The symbol is set before the dialog is made, so that the cost label can include it.
        m_doc->currencySymbol = "R$";
        CSemenInventoryDlg dialog(m_doc.get(), 5000001);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Semen Inventory"));
        QCOMPARE(Child<QLineEdit>(dialog, "1003")->text(), QString("Starbuck"));
        QCOMPARE(Child<QLineEdit>(dialog, "1451")->text(), QString("Roybrook Starbuck"));
        QCOMPARE(Child<QLineEdit>(dialog, "1264")->text(), QString("HO-352790"));
        QCOMPARE(Child<QLineEdit>(dialog, "1265")->text(), QString("10"));
        // The file holds 22.5, and the cost is shown with two decimals.
        QCOMPARE(Child<QLineEdit>(dialog, "1267")->text(), QString("22.50"));
        QCOMPARE(Child<QLabel>(dialog, "1991")->text(), QString("Cost/Straw:   R$"));
        QCOMPARE(Child<QComboBox>(dialog, "1009")->currentText(), QString("Holstein"));
        // The count is compared with a query and not with a fixed number, so the test still holds
        // when breeds are added to the herd file.
        QCOMPARE(std::to_string(Child<QComboBox>(dialog, "1009")->count()), // the cow breeds only
                 vttest::ReadValue(m_path, "SELECT COUNT(*) FROM Breed WHERE SpeciesID = 1"));
        QVERIFY(!Child<QCheckBox>(dialog, "2055")->isChecked());
        // The sire is a semen item of the herd; the dam only an outside identification.
        QVERIFY(Child<QRadioButton>(dialog, "1885")->isChecked());
        // Until the list is opened it holds only the present sire, which is enough to show the
        // item.
        QCOMPARE(Items(Child<QComboBox>(dialog, "1017")), QStringList{"Blackstar"});
        QVERIFY(!Child<QLineEdit>(dialog, "1511")->isEnabled());
        QVERIFY(Child<QRadioButton>(dialog, "1888")->isChecked());
        QCOMPARE(Child<QLineEdit>(dialog, "1201")->text(), QString("CAN-77"));
        QVERIFY(!Child<QComboBox>(dialog, "1020")->isEnabled());

        // Opening a parent list fills both with the herd's bulls, semen and cows.
        auto* sires = Child<QComboBox>(dialog, "1017");
        // Opening the list is what fills it. It is closed again at once, because only the filling
        // is wanted and an open popup would take the input that follows.
        sires->showPopup();
        sires->hidePopup();
        // Steer is missing because he is neutered. Blackstar is offered although he is marked
        // inactive, and Starbuck is listed even in his own dialog. The names are in alphabetical
        // order, animals and semen mixed.
        QCOMPARE(Items(sires), QStringList({"Blackstar", "Bruno", "Starbuck"}));
        // Filling the list must not lose the sire that was selected before.
        QCOMPARE(sires->currentText(), QString("Blackstar"));
        // The dams were filled by opening the sires. Gone is among them, because a cow that has
        // left the herd can still be a dam.
        QCOMPARE(Items(Child<QComboBox>(dialog, "1020")), QStringList({"Daisy", "Gone"}));

        CSemenInventoryDlg inactive(m_doc.get(), 5000002);
        inactive.show();
        QVERIFY(inactive.findChild<QCheckBox*>("2055")->isChecked());
        QCOMPARE(inactive.findChild<QComboBox*>("1009")->currentText(), QString("Jersey"));
        // Blackstar's row names no sire of either kind, and the dialog then starts with the
        // outside number chosen.
        QVERIFY(inactive.findChild<QRadioButton*>("1886")->isChecked());
    }

    void barnNamesMustBeGivenAndFree_data() {
        QTest::addColumn<QString>("barnName");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "You must supply a unique barn name or number.";
        // The two refusals differ in wording: "name/number" for a name held by an animal, "name or
        // number" for one held by another semen item. The exact text therefore shows which check
        // refused. Both rows differ from the stored name in case, so case must not matter.
        QTest::newRow("a cow's, in other letters")
            << "DAISY"
            << "This barn name/number is already in use.  Please choose another.";
        QTest::newRow("another item's")
            << "blackstar"
            << "This barn name or number is already in use.  Please choose another.";
    }
    void barnNamesMustBeGivenAndFree() {
        QFETCH(QString, barnName);
        QFETCH(QString, message);
        vttest::MessageRecorder messages;
        // The row is read before the dialog opens, so the last check covers all its columns and
        // not only the barn name.
        const QString before = Row(5000001);
        CSemenInventoryDlg dialog(m_doc.get(), 5000001);
        dialog.show();
        Type(Child<QLineEdit>(dialog, "1003"), barnName);
        Click(dialog, "1");
        QCOMPARE(messages.Texts(), std::vector<std::string>{message.toStdString()});
        QVERIFY(dialog.isVisible());
        // The focus goes back to the name, ready for another try.
        QCOMPARE(dialog.focusWidget(), Child<QLineEdit>(dialog, "1003"));
        QCOMPARE(Row(5000001), before);
    }

    void entriesThatAreNotNumbersAreRefused() {
        vttest::MessageRecorder messages;
        CSemenInventoryDlg dialog(m_doc.get(), 5000001);
        dialog.show();
        Type(Child<QLineEdit>(dialog, "1267"), "cheap");
        Click(dialog, "1");
        // The cost is corrected before the straws are spoiled, so each click meets one bad field.
        // The two messages, in this order, show that the first click stopped at the cost and the
        // second got past it.
        Type(Child<QLineEdit>(dialog, "1267"), "3.5");
        Type(Child<QLineEdit>(dialog, "1265"), "many");
        Click(dialog, "1");
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"Please enter a number.", "Please enter an integer."}));
        QVERIFY(dialog.isVisible());
    }

    // No count of straws is below zero, and no cost longer than a number holds is taken for another
    // one; each is refused on its field and the row stays as it was.
    void negativeStrawsAndOverlongCostsAreRefused() {
        const QString before = Row(5000001);
        struct Case {
            const char* field;
            const char* typed;
            const char* message;
        };
        // "-5" is an integer but out of range, so its message gives the range, which ends at the
        // largest 32-bit int. A lone "-" is no number at all and gets the other message. The 25
        // digits of the last case are more than a double can keep.
        for (const Case& c : {Case{"1265", "-5", "Please enter an integer between 0 and 2147483647."},
                              Case{"1265", "-", "Please enter an integer."},
                              Case{"1267", "1234567890123456789012345", "Please enter a number."}}) {
            // The recorder and the dialog are new in each round, so no message or typed text is
            // carried over from the case before.
            vttest::MessageRecorder messages;
            CSemenInventoryDlg dialog(m_doc.get(), 5000001);
            dialog.show();
            Type(Child<QLineEdit>(dialog, c.field), c.typed);
            Click(dialog, "1");
            QCOMPARE(messages.Texts(), std::vector<std::string>{c.message});
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.focusWidget(), Child<QLineEdit>(dialog, c.field));
            QCOMPARE(Row(5000001), before);
        }
    }

    void okWritesTheRowWithTodaysDate() {
        vttest::MessageRecorder messages;
        Semen()->GetPropertyValue("Notes", GetToday()); // cached before the change
        CSemenInventoryDlg dialog(m_doc.get(), 5000001);
        dialog.show();
        // The name of a cow that has left the herd is free again.
        Type(Child<QLineEdit>(dialog, "1003"), "Gone");
        Type(Child<QLineEdit>(dialog, "1012"), "Tank 2");
        Type(Child<QLineEdit>(dialog, "1267"), "19.75");
        Type(Child<QLineEdit>(dialog, "1306"), "7HO5157");
        // This ticks the inactive box, which the row shows as 1 in its eleventh column.
        Click(dialog, "2055");
        // The sire becomes an outside number, the dam a cow of the herd.
        Click(dialog, "1886");
        // Choosing the outside number swaps the controls: the edit opens and the list of the
        // herd's sires is disabled.
        QVERIFY(Child<QLineEdit>(dialog, "1511")->isEnabled());
        QVERIFY(!Child<QComboBox>(dialog, "1017")->isEnabled());
        Type(Child<QLineEdit>(dialog, "1511"), "USA-123");
        Click(dialog, "1887");
        auto* dams = Child<QComboBox>(dialog, "1020");
        // The list must be filled before the keys are sent, otherwise there is no Daisy for "Dai"
        // to find.
        dams->showPopup();
        dams->hidePopup();
        dams->setFocus();
        QTest::keyClicks(dams, "Dai");
        QCOMPARE(dams->currentText(), QString("Daisy"));
        Click(dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(messages.Texts().empty());
        // Each parent is stored in one way only. The sire's 5000002 gives way to -1 beside
        // "USA-123", and the dam's "CAN-77" is emptied beside Daisy's id 1. Fields that were not
        // touched, such as the 10 straws, keep their values, and the date column gets today.
        QCOMPARE(Row(5000001), "Gone|4|19.75|" + QString::fromStdString(GetToday().ToDBString()) +
                                   "|Tank 2||Roybrook Starbuck|HO-352790|10||1|7HO5157|-1|USA-123|1|");
        QCOMPARE(Semen()->GetPropertyValue("Notes", GetToday()), std::string("Tank 2")); // read again
        QCOMPARE(Semen()->GetPropertyValue("Barn Name", GetToday()), std::string("Gone"));
    }

    void aSireChosenFromTheHerdIsKeptByIdentifier() {
        vttest::MessageRecorder messages;
        CSemenInventoryDlg dialog(m_doc.get(), 5000002);
        dialog.show();
        // Blackstar opens with the outside number chosen, so the herd's sires have to be enabled
        // before the list can be used.
        Click(dialog, "1885");
        auto* sires = Child<QComboBox>(dialog, "1017");
        sires->showPopup();
        sires->hidePopup();
        sires->setFocus();
        QTest::keyClicks(sires, "Bru");
        Click(dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const auto rows =
            vttest::ReadRows(m_path, "SELECT SireID, OtherSireID, DamID FROM Semen WHERE SemenID = 5000002");
        // Bruno is stored by his id 2, not by name, with no outside number beside him. The dam
        // that was not given is written as -1.
        QCOMPARE(rows, (std::vector<std::vector<std::string>>{{"2", "", "-1"}}));
    }

    void aFailedWriteChangesNothing() {
        vttest::MessageRecorder messages;
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
        // The other connection takes the write lock before the dialog opens. Reading is still
        // possible, so the dialog can load the item and only the write at OK fails.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
        const QString before = Row(5000001);
        CSemenInventoryDlg dialog(m_doc.get(), 5000001);
        dialog.show();
        Type(Child<QLineEdit>(dialog, "1012"), "Tank 3");
        Click(dialog, "1");
        QCOMPARE(messages.Texts().size(), size_t(1));
        // rfind() with position 0 tests whether the text starts with this line. The reason that
        // follows the line break is not compared.
        QVERIFY(messages.Texts()[0].rfind("Error updating semen inventory record:\n", 0) == 0);
        QVERIFY(dialog.isVisible());
        // The lock is released before the row is read again, and the rollback itself changes
        // nothing because the other connection wrote nothing.
        sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(Row(5000001), before);
        // The object in memory must still have the old notes as well, so "Tank 3" may not reach it
        // before the write has succeeded.
        QCOMPARE(Semen()->GetPropertyValue("Notes", GetToday()), std::string("Tank 1"));
    }
};

// The generated main() runs the private slots as tests, with init() and cleanup() around each and
// the _data slot feeding its rows to the test of the same name.
QTEST_MAIN(SemenInventoryDlgTest)
#include "SemenInventoryDlgTest.moc"
