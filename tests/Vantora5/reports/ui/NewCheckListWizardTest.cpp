/*
 * Runs the check list wizard through its own widgets against a temporary herd file, then compares
 * the returned list and the stored rows with what was entered. Before each test init opens a new
 * herd and finds the group that new lists are filed in. A test first registers its steps with
 * WhenModal and then calls RunNewCheckListWizard, so the steps run while the dialog is open.
 * Messages raised on the way are collected by a recorder and compared in order once the wizard has
 * returned.
 */
#include "reports/ui/NewCheckListWizard.h"

#include "application/ui/HerdWindowDocument.h"
#include "database/VTDatabase.h"
#include "database/VTRecordSet.h"
#include "platform/core/Profile.h"
#include "reports/Query.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/WizardDriver.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTStatic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The one stored list gives the duplicate name check something to hit. It also guarantees that
// MAX(QueryID) in LargestListID has a number to return.
const char* const kHerd = R"sql(
    INSERT INTO Query (QueryID, Description, AutoRefresh) VALUES (1000014, 'Cows in Milk', 1);
)sql";

// A click need not change the page, because the current page can refuse its input. Callers
// therefore check GetActiveIndex or GetIndex afterwards.
void Next(CNewCheckListWizard& wizard) {
    vttest::Child<QPushButton>(wizard, "12324")->click();
}
void Back(CNewCheckListWizard& wizard) {
    vttest::Child<QPushButton>(wizard, "12323")->click();
}
void ChooseOperator(CNewCheckListWizardFieldPage& page, int code) {
    page.m_operator->setCurrentIndex(page.m_operator->findData(code));
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is raised here by hand.
    emit page.m_operator->activated(page.m_operator->currentIndex());
}

} // namespace

class NewCheckListWizardTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    // -1 stands for no group found; init refuses to go on with it.
    int m_group = -1;

    CVantoraDoc& Herd() { return m_doc->GetHerd(); }
    // Which property identifies an animal depends on the herd's settings, so the tests ask for it
    // here instead of fixing one name.
    std::string Identity() { return Herd().GetHerdSettings().UseAnimalNumbers ? "Number" : "Barn Name"; }
    int LargestListID() {
        CVTRecordSet rs(Herd().GetDatabase());
        rs.Open("SELECT MAX(QueryID) AS Largest FROM Query");
        return std::stoi(rs.GetTextValue("Largest"));
    }
    // Ticks a property on the Filter page as the user does.
    void Tick(CNewCheckListWizardFilterPage& page, const char* name, bool on = true) {
        // A failed check returns from Tick only. The calling test is marked as failed but carries
        // on with its next step.
        const int row = page.RowOf(name);
        QVERIFY2(row >= 0, name);
        page.m_list->SetCheck(row, on ? 1 : 0);
        // Called after the check mark is set, so that the page's handler sees the new state.
        page.OnSelectionChanged(row);
    }

private slots:
    void init() {
        vttest::UseNewSettingsFolder(m_settings.path());
        m_folder = std::make_unique<vttest::TempFolder>();
        const std::string path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(path));
        // Only a check list group without a parent counts; if several qualify, the last one is
        // kept.
        for (const auto& group : Herd().GetGroups())
            if (group->GroupTypeID == kGroupCheckLists && group->ParentGroupID == -1)
                m_group = group->GroupID;
        QVERIFY(m_group != -1);
    }
    // init replaces m_folder before m_doc, so without this reset the old document would still be
    // open when the folder holding its herd file is replaced.
    void cleanup() { m_doc.reset(); }

    // A whole run: the name's checks, the preset identity and In Herd, three ticked properties in
    // their order, each condition's checks, a new order; the list gets the identifier that is free
    // when it is saved, even after another list took the one that was free at the start.
    void wholeRunBuildsAndFilesTheList() {
        vttest::MessageRecorder messages;
        const int before = LargestListID();
        // A failing QCOMPARE inside the callback leaves just the callback. This flag is set at its
        // end, so the outer test can tell that all the steps were reached.
        bool steps = false;
        vttest::WhenModal<CNewCheckListWizard>([&](CNewCheckListWizard& wizard) {
            CNewCheckListWizardNamePage& name = *wizard.GetNamePage();
            // Three refusals follow on the first page: an empty name, a name in use that differs
            // only in case, and synchronisation without an abbreviated name. The page index must
            // still be 0 after them.
            Next(wizard);
            name.m_name->setText("COWS IN MILK");
            Next(wizard);
            name.m_name->setText("Heifers");
            name.m_synchronise->setChecked(true);
            Next(wizard);
            QCOMPARE(wizard.GetActiveIndex(), 0);
            name.m_abbreviated->setText("Heif");
            Next(wizard);
            QCOMPARE(wizard.GetActiveIndex(), 1);

            CNewCheckListWizardFilterPage& filter = *wizard.GetFilterPage();
            QCOMPARE(filter.m_chosen.size(), size_t(2));
            QVERIFY(filter.m_list->GetCheck(filter.RowOf(Identity())));
            QVERIFY(filter.m_list->GetCheck(filter.RowOf("In Herd")));
            // The order of ticking sets the order of the conditions: after the two preset ones at
            // 0 and 1, Tag becomes 2, Last Milk Wt 3 and Birthday 4.
            Tick(filter, "Tag");
            Tick(filter, "Last Milk Wt");
            Tick(filter, "Birthday");
            Next(wizard);
            QCOMPARE(wizard.GetActiveIndex(), 2);

            CNewCheckListWizardFieldPage& field = *wizard.GetFieldPage();
            // The identity: "is anything" leaves every value box disabled and accepts nothing typed.
            QVERIFY(!field.m_value->isEnabled());
            // One field page serves all conditions in turn, so this moves GetIndex from 0 to 1
            // while the wizard's active page stays the same.
            Next(wizard);
            // In Herd: equal to its first choice, not shown.
            QCOMPARE(field.GetIndex(), 1);
            QCOMPARE(field.m_operator->currentData().toInt(), 1);
            QCOMPARE(field.m_choices->currentText(), QString("Yes"));
            QVERIFY(!field.m_show->isChecked());
            Next(wizard);
            // Tag needs a value once it has a relationship.
            ChooseOperator(field, 1);
            QVERIFY(field.m_value->isEnabled());
            // Refused because the value is still empty, so the index stays at 2.
            Next(wizard);
            QCOMPARE(field.GetIndex(), 2);
            field.m_value->setText("T1");
            Next(wizard);
            // A decimal is checked on Back too.
            ChooseOperator(field, 4);
            field.m_value->setText("2.5x");
            // Next and Back both refuse "2.5x", which is why the decimal message is expected twice
            // below.
            Next(wizard);
            Back(wizard);
            QCOMPARE(field.GetIndex(), 3);
            field.m_value->setText("2.5");
            Next(wizard);
            // Two weeks ago.
            QCOMPARE(field.GetIndex(), 4);
            QVERIFY(!field.m_today->isHidden());
            ChooseOperator(field, 3);
            // Relative date with count 2, the second unit and the first direction; it is stored as
            // 'W-2'.
            field.m_relative->click();
            field.m_count->setText("2");
            field.m_unit->setCurrentIndex(1);
            field.m_direction->setCurrentIndex(0);
            Next(wizard);
            QCOMPARE(wizard.GetActiveIndex(), 3);

            // Birthday up before Last Milk Wt; back to its page and forward again.
            CNewCheckListWizardOtherPage& other = *wizard.GetOtherPage();
            QCOMPARE(other.m_list->count(), 5);
            // Row 4 is Birthday. Moving it up puts it at 3 and Last Milk Wt at 4, so Back lands on
            // the condition at index 4 and must show 2.5 there.
            other.m_list->setCurrentRow(4);
            other.m_up->click();
            Back(wizard);
            QCOMPARE(field.GetIndex(), 4);
            QCOMPARE(field.m_value->text(), QString("2.5"));
            Next(wizard);
            QCOMPARE(other.m_list->item(3)->text().toStdString(),
                     wizard.GetList().GetField(3)->GetDisplayName());

            // Meanwhile another user adds a list.
            Herd().GetDatabase()->ExecuteSQL("INSERT INTO Query (QueryID, Description) VALUES (" +
                                             std::to_string(before + 1) + ", 'Theirs')");
            // Set before the last click, which ends the wizard.
            steps = true;
            vttest::Child<QPushButton>(wizard, "12325")->click();
        });
        CQuery* list = RunNewCheckListWizard(Herd(), m_group);
        QVERIFY(steps);
        QVERIFY(list);
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{
                     "Please enter a name for the checklist.",
                     "This check list name is in use. Please choose another one.",
                     "Please enter an abbreviated name for the checklist.  This name is used in the Vantora "
                     "Companion when you HotSync it with Vantora.",
                     "Please enter a value.", "Please enter a decimal number.",
                     "Please enter a decimal number."}));
        // The other user's list took before + 1 while the wizard was open, so the new one must get
        // before + 2.
        QCOMPARE(list->GetID(), before + 2);
        // Compares pointers: the herd's object list must hold the very object that was returned.
        QCOMPARE(Herd().GetObjectList().FindByID<CQuery>(before + 2), list);

        // What the file holds.
        CVTRecordSet rows(Herd().GetDatabase());
        // Sorting by SeqNbr makes the comparison cover the order chosen on the last page as well
        // as the contents.
        rows.Open("SELECT FieldName, OperatorCode, Value, Show, IncludeInHotSynch FROM QueryField WHERE "
                  "QueryID = " +
                  std::to_string(before + 2) + " ORDER BY SeqNbr");
        QStringList stored;
        for (; !rows.IsEOF(); rows.MoveNext())
            stored << QString::fromStdString(rows.GetTextValue("FieldName") + " " +
                                             rows.GetTextValue("OperatorCode") + " '" +
                                             rows.GetTextValue("Value") + "' " + rows.GetTextValue("Show"));
        const QString identity = QString::fromStdString(Identity());
        // The identity has operator 0 and no value, In Herd is stored with Show 0, and the typed
        // 2.5 is stored with two decimals as '2.50'.
        QCOMPARE(stored, (QStringList{identity + " 0 '' 1", "In Herd 1 'Yes' 0", "Tag 1 'T1' 1",
                                      "Birthday 3 'W-2' 1", "Last Milk Wt 4 '2.50' 1"}));
        CVTRecordSet names(Herd().GetDatabase());
        // Filed counts the memberships of the new list in the chosen group, so 1 means it was
        // filed there exactly once.
        names.Open("SELECT q.Description, q.AbbreviatedQueryName, q.IncludeInHotSynch, "
                   "(SELECT COUNT(*) FROM GroupMembership g WHERE g.ObjectID = q.QueryID AND g.GroupID = " +
                   std::to_string(m_group) +
                   ") AS Filed FROM Query q WHERE q.QueryID = " + std::to_string(before + 2));
        QCOMPARE(names.GetTextValue("Description"), std::string("Heifers"));
        QCOMPARE(names.GetTextValue("AbbreviatedQueryName"), std::string("Heif"));
        QCOMPARE(names.GetTextValue("IncludeInHotSynch"), std::string("1"));
        QCOMPARE(names.GetTextValue("Filed"), std::string("1"));
        CVTRecordSet theirs(Herd().GetDatabase());
        // The other user's row must still have its own name, which shows that saving did not
        // overwrite it.
        theirs.Open("SELECT Description FROM Query WHERE QueryID = " + std::to_string(before + 1));
        QCOMPARE(theirs.GetTextValue("Description"), std::string("Theirs"));
    }

    // No property ticked is refused; Cancel files nothing.
    void refusalsAndCancel() {
        vttest::MessageRecorder messages;
        const int before = LargestListID();
        vttest::WhenModal<CNewCheckListWizard>([this](CNewCheckListWizard& wizard) {
            wizard.GetNamePage()->m_name->setText("Empty");
            Next(wizard);
            CNewCheckListWizardFilterPage& filter = *wizard.GetFilterPage();
            // Clearing both preset properties leaves nothing ticked, so the following Next is
            // refused and the index stays at 1.
            Tick(filter, Identity().c_str(), false);
            Tick(filter, "In Herd", false);
            Next(wizard);
            QCOMPARE(wizard.GetActiveIndex(), 1);
            // A date of today, a decimal shown without trailing zeros.
            Tick(filter, "Birthday");
            Next(wizard);
            CNewCheckListWizardFieldPage& field = *wizard.GetFieldPage();
            // Birthday is the only condition now, so the field page opens on it at once. The count
            // box belongs to the relative choice and is disabled while today is selected.
            QVERIFY(field.m_today->isChecked());
            QVERIFY(!field.m_count->isEnabled());
            wizard.reject();
        });
        // A cancelled wizard returns null, and the unchanged largest identifier below shows that
        // no list with a higher one was stored.
        QVERIFY(!RunNewCheckListWizard(Herd(), m_group));
        QCOMPARE(messages.Texts(), (std::vector<std::string>{
                                       "Please selected at least one property to use in the checklist."}));
        QCOMPARE(LargestListID(), before);
    }
};

// Runs each private slot as a test, with init before it and cleanup after it. The moc file is
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(NewCheckListWizardTest)
#include "NewCheckListWizardTest.moc"
