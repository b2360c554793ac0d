// The group picker and the dialog that moves animals into a group.
#include "database/Globals.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/ui/GroupComboBox.h"
#include "model/ui/GroupDialog.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"
#include "windowkit/ui/CheckedTreeCtrl.h"

#include <QPushButton>
#include <QtTest>
#include <sqlite3.h>

namespace {

// Daisy in Milkers, Bella in Dry Pen, Old (left the herd) in Cull Animals.
const char* const kAnimals = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES (1, 'Daisy', 4, 'F', 0, '20200101000000');
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES (2, 'Bella', 4, 'F', 0, '20200101000000');
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, ExitDate)
        VALUES (3, 'Old', 4, 'F', 0, '20240101000000');
    INSERT INTO GroupMembership VALUES (1, 58);
    INSERT INTO GroupMembership VALUES (2, 92);
    INSERT INTO GroupMembership VALUES (3, 94);
)sql";

// Both questions are compared for equality, double spaces included, so a change to the dialog's
// wording has to be made here as well.
const std::string kToInactive =
    "You are moving active animals into a group reserved for inactive animals.  This "
    "will cause the animals to be considered inactive as of today. Are you sure you "
    "want to do this?";
const std::string kToActive =
    "You are moving one or more inactive animals into a group of active animals.  This "
    "will cause the animal(s) to be placed back into the active herd. Are you sure you "
    "want to do this?";

} // namespace

// Each test works on a herd file of its own. What a move did is checked twice, in the file through
// m_path and in memory through the document's animals, because the two must agree after success
// and after failure alike. The groups used are 58 Milkers, 91 Calves, 92 Dry Pen and 94 Cull
// Animals.
class GroupDialogTest : public QObject {
    Q_OBJECT
    std::unique_ptr<vttest::TempFolder> m_folder;
    // The path points into m_folder, so it is of use only as long as that folder object lives.
    std::string m_path;
    std::unique_ptr<vttest::TestHerdDocument> m_doc;

    // Every animal's groups, "animal:group" in animal order.
    std::string Memberships() {
        // The herd starts as "1:58 2:92 3:94". An animal in two groups would appear twice, so a
        // comparison also catches an old membership left beside the new one. Ids from 1000000 up
        // are left out, and sorting by both columns keeps the text the same from run to run.
        std::string text;
        for (const auto& row : vttest::ReadRows(
                 m_path, "SELECT ObjectID, GroupID FROM GroupMembership WHERE ObjectID < 1000000 "
                         "ORDER BY ObjectID, GroupID"))
            text += (text.empty() ? "" : " ") + row[0] + ":" + row[1];
        return text;
    }
    // A date that is not set comes back as the text "NULL", not as an empty string.
    std::string ExitDate(int animal) {
        return vttest::ReadValue(m_path,
                                 "SELECT ExitDate FROM Animal WHERE AnimalID = " + std::to_string(animal));
    }
    // The search goes through all levels of the tree and wants the whole name. Null means that the
    // group is not offered, which several tests check for, so a missing name is no error here.
    static QTreeWidgetItem* Item(CCheckedTreeCtrl* tree, const QString& name) {
        const auto items = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.front();
    }
    static void ClickBox(CCheckedTreeCtrl* tree, const QString& name) {
        QTreeWidgetItem* item = Item(tree, name);
        QVERIFY2(item, qPrintable(name));
        // The box's rectangle is measured in the viewport, and a click can only land on an item
        // that is scrolled into view. The click is aimed at the box itself and not at the name
        // beside it.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->StateImageRect(item).center());
    }
    // The names come in tree order from top to bottom, at all depths, so comparing the whole list
    // also proves that no other group is checked.
    static std::vector<QString> Checked(CCheckedTreeCtrl* tree) {
        std::vector<QString> names;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (tree->GetCheckState(*it) == CCheckedTreeCtrl::kChecked)
                names.push_back((*it)->text(0));
        return names;
    }
    static void ClickOK(QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    }

private slots:
    // Qt Test runs this before each test function. The order matters: the folder must exist for
    // the file, the file for the document, and the animals must be loaded before a test looks them
    // up by id.
    void init() {
        m_folder = std::make_unique<vttest::TempFolder>();
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kAnimals);
        m_doc = std::make_unique<vttest::TestHerdDocument>(m_path);
        m_doc->LoadAnimals();
    }
    // The document goes first, while the folder with its file still exists. The next init()
    // replaces the folder.
    void cleanup() { m_doc.reset(); }

    void pickerListsTheAnimalGroupsAsAnIndentedTree() {
        CGroupComboBox picker;
        // The group type and the "(none)" entry are settled before FillGroups(), which builds the
        // list from them.
        picker.SetGroupType(1);
        picker.m_withNone = true;
        picker.FillGroups(m_doc.get());
        QStringList shown;
        for (int i = 0; i < picker.count(); ++i)
            shown << picker.GetItemDisplayText(i);
        // No Not in Herd, nor the groups below it; no groups of other categories.
        QCOMPARE(shown, QStringList({"(none)", "Animals", "  Main Barn", "    Milkers", "    Calves",
                                     "    Dry Pen", "    Pre-Fresh Pen", "  Imported", "  Heifer Barn",
                                     "    Bred and Confirmed PG", "    Bred Heifers",
                                     "    Reader for Breeding", "    Young Calves", "  Bull Pen"}));
        picker.SelectGroup(92);
        QCOMPARE(picker.GetSelectedGroupID(), 92);
        QCOMPARE(picker.currentText(), QString("Dry Pen")); // the closed box shows the bare name
        picker.SelectGroup(94);                             // Cull Animals is not offered
        QCOMPARE(picker.currentIndex(), -1);
        QCOMPARE(picker.GetSelectedGroupID(), -1);
        // GetSelectedGroupID() gives -1 both for "(none)" and for no selection at all. Only the
        // index tells them apart: 0 for the entry and -1 when the group asked for is not in the
        // list.
        picker.SelectGroup(-1);
        QCOMPARE(picker.currentIndex(), 0);
        QCOMPARE(picker.GetSelectedGroupID(), -1);

        CGroupComboBox all; // every category, without "(none)"
        all.FillGroups(m_doc.get());
        QCOMPARE(all.itemText(0), QString("Animals"));
        // findText() gives -1 for a missing name, so a result above 0 means that the tank is
        // listed somewhere after Animals.
        QVERIFY(all.findText("Tank 1") > 0);
    }

    void oneAnimalMovesToTheCheckedGroup() {
        vttest::MessageRecorder messages;
        CGroupDialog dialog(m_doc.get(), 1);
        dialog.show();
        CCheckedTreeCtrl* tree = dialog.GetTree();
        // For a single animal the dialog opens with its present group checked.
        QCOMPARE(Checked(tree), std::vector<QString>{"Milkers"});
        // A single animal is not offered Not in Herd or the groups below it. A list of animals is,
        // as severalAnimalsNeedAGroupAndAreAskedAboutLeavingTheHerd checks.
        QVERIFY(!Item(tree, "Not in Herd"));
        QVERIFY(!Item(tree, "Cull Animals"));
        QVERIFY(!Item(tree, "Tank 1"));
        // Reading the group before the move matters: a value remembered from this read would show
        // up as a stale 58 in the comparison after OK.
        QCOMPARE(m_doc->GetObjectList().FindByID<CAnimal>(1)->GetPropertyValue("Group ID", GetToday()),
                 std::string("58"));
        ClickBox(tree, "Dry Pen");
        QCOMPARE(Checked(tree), std::vector<QString>{"Dry Pen"}); // one group at a time
        ClickOK(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(messages.Texts().empty());
        // Daisy's old row is gone, so the move replaces the membership and does not add a second
        // one.
        QCOMPARE(Memberships(), std::string("1:92 2:92 3:94"));
        QCOMPARE(m_doc->GetObjectList().FindByID<CAnimal>(1)->GetPropertyValue("Group ID", GetToday()),
                 std::string("92"));
    }

    void oneInactiveAnimalIsAskedAboutBeforeItReturns() {
        vttest::MessageRecorder messages;
        CGroupDialog dialog(m_doc.get(), 3);
        dialog.show();
        QVERIFY(Checked(dialog.GetTree()).empty()); // its group is not offered
        ClickBox(dialog.GetTree(), "Milkers");
        // The answer has to be set before the click, because the question is asked and answered
        // while OK is being handled.
        messages.answers = {platform::IDNO};
        ClickOK(dialog);
        QCOMPARE(messages.Texts(), std::vector<std::string>{kToActive});
        QVERIFY(dialog.isVisible());
        // After No nothing is written, and the dialog stays open with Milkers still checked, so
        // the second OK needs no new choice.
        QCOMPARE(Memberships(), std::string("1:58 2:92 3:94"));
        messages.answers = {platform::IDYES};
        ClickOK(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Memberships(), std::string("1:58 2:92 3:58"));
        // Coming back to the herd clears the exit date along with changing the group.
        QCOMPARE(ExitDate(3), std::string("NULL"));
    }

    void severalAnimalsNeedAGroupAndAreAskedAboutLeavingTheHerd() {
        vttest::MessageRecorder messages;
        CGroupDialog dialog(m_doc.get(), std::vector<int>{1, 2});
        dialog.show();
        CCheckedTreeCtrl* tree = dialog.GetTree();
        // With several animals no group is checked at the start, so OK without a choice has
        // something to refuse.
        QVERIFY(Checked(tree).empty());
        QVERIFY(Item(tree, "Cull Animals")); // the Not in Herd groups are offered
        ClickOK(dialog);
        QCOMPARE(messages.Texts(), std::vector<std::string>{"You must select a group."});
        QVERIFY(dialog.isVisible());

        ClickBox(tree, "Cull Animals");
        messages.messages.clear();
        messages.answers = {platform::IDNO};
        ClickOK(dialog);
        QCOMPARE(messages.Texts(), std::vector<std::string>{kToInactive});
        QCOMPARE(Memberships(), std::string("1:58 2:92 3:94"));
        messages.answers = {platform::IDYES};
        ClickOK(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Memberships(), std::string("1:94 2:94 3:94"));
        // Leaving the herd sets today as the exit date of both animals. Old, who was in group 94
        // already, takes no part in the move.
        QCOMPARE(ExitDate(1), GetToday().ToDBString());
        QCOMPARE(ExitDate(2), GetToday().ToDBString());
        // The animal in memory must know it has left too. The two properties are joined into one
        // text, so a failure shows both at once.
        CAnimal* bella = m_doc->GetObjectList().FindByID<CAnimal>(2);
        QCOMPARE(QString::fromStdString(bella->GetPropertyValue("Date Culled Internal", GetToday()) + " " +
                                        bella->GetPropertyValue("In Herd", GetToday())),
                 QString::fromStdString(FormatDisplayDate(GetToday()) + " No"));
    }

    void aSelectionWithAnInactiveAnimalIsAskedAboutReturning() {
        vttest::MessageRecorder messages;
        CGroupDialog dialog(m_doc.get(), std::vector<int>{1, 3});
        dialog.show();
        // One inactive animal in the selection is enough for the question, although Daisy is
        // active. After No, neither of them moves.
        ClickBox(dialog.GetTree(), "Calves");
        messages.answers = {platform::IDNO};
        ClickOK(dialog);
        QCOMPARE(messages.Texts(), std::vector<std::string>{kToActive});
        QCOMPARE(Memberships(), std::string("1:58 2:92 3:94"));
        QCOMPARE(ExitDate(3), std::string("20240101000000"));
    }

    // A membership refused half-way through the selection, and a file locked by another copy of the
    // program: every animal stays where it was, in the file and in memory.
    void aFailingMoveMovesNoAnimal() {
        vttest::MessageRecorder messages;
        // Both properties are read once before the move, so that the checks after the failure
        // would notice a remembered value that was changed too early.
        for (const char* name : {"Group ID", "Group"})
            m_doc->GetObjectList().FindByID<CAnimal>(1)->GetPropertyValue(name, GetToday());
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
        // The trigger refuses animal 2 alone, so whatever was already done for animal 1 has to be
        // undone with it. ABORT takes back only the failing statement, and the transaction around
        // it is left for the program to roll back.
        QCOMPARE(sqlite3_exec(other,
                              "CREATE TRIGGER Refuse BEFORE INSERT ON GroupMembership WHEN NEW.ObjectID = 2 "
                              "BEGIN SELECT RAISE(ABORT, 'membership refused'); END;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);

        CGroupDialog dialog(m_doc.get(), std::vector<int>{1, 2});
        dialog.show();
        ClickBox(dialog.GetTree(), "Calves");
        ClickOK(dialog);
        QCOMPARE(messages.Texts().size(), size_t(1));
        QVERIFY(messages.Texts()[0].find("membership refused") != std::string::npos);
        QVERIFY(dialog.isVisible());
        QCOMPARE(Memberships(), std::string("1:58 2:92 3:94"));
        CAnimal* daisy = m_doc->GetObjectList().FindByID<CAnimal>(1);
        QCOMPARE(daisy->GetPropertyValue("Group ID", GetToday()), std::string("58"));
        QCOMPARE(daisy->GetPropertyValue("Group", GetToday()), std::string("Main Barn/Milkers"));

        // The trigger goes first, so the lock is the only obstacle left. BEGIN IMMEDIATE keeps
        // other connections from writing but lets them read, which is why Memberships() still
        // works below.
        QCOMPARE(sqlite3_exec(other, "DROP TRIGGER Refuse; BEGIN IMMEDIATE;", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        messages.messages.clear();
        ClickOK(dialog);
        QCOMPARE(messages.Texts().size(), size_t(1)); // the lock is reported
        QVERIFY(dialog.isVisible());
        QCOMPARE(Memberships(), std::string("1:58 2:92 3:94"));

        // The rollback ends the lock. It does not bring the trigger back, because DROP TRIGGER ran
        // before BEGIN and was committed by itself.
        QCOMPARE(sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // The same dialog is used for the third time with Calves still checked, so neither failure
        // may leave it unable to finish the move.
        ClickOK(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Memberships(), std::string("1:91 2:91 3:94"));
        QCOMPARE(daisy->GetPropertyValue("Group", GetToday()), std::string("Main Barn/Calves"));
    }

    void anAnimalMissingFromTheHerdStopsTheWholeMove() {
        vttest::MessageRecorder messages;
        // There is no animal 77 in the herd. Daisy could be moved, but she stays where she is
        // because the selection moves as a whole or not at all.
        CGroupDialog dialog(m_doc.get(), std::vector<int>{1, 77});
        dialog.show();
        ClickBox(dialog.GetTree(), "Calves");
        ClickOK(dialog);
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Animal not found!"});
        QCOMPARE(Memberships(), std::string("1:58 2:92 3:94"));
    }
};

QTEST_MAIN(GroupDialogTest)
#include "GroupDialogTest.moc"
