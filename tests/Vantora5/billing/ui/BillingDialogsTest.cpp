// The billing profile, periodic charge, cost profile and cost item dialogs, and returning heifers
// to their owner from the explorer and the list view, driven as a user would.
#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "billing/BillingProfile.h"
#include "billing/ui/AddEditCostItem.h"
#include "billing/ui/AddEditPeriodicChargeDlg.h"
#include "billing/ui/BillingProfileDlg.h"
#include "billing/ui/CostProfileSetupDlg.h"
#include "billing/ui/ReturnHeifersToCustomerDlg.h"
#include "database/Globals.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "platform/core/Profile.h"
#include "reports/Query.h"
#include "reports/ui/QueryView.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/WizardDriver.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two billing profiles in the template's Billing Profiles group (73); three heifers of Anders:
// Hazel and Holly in Calves (91), Hope already in Dead Animals (95, below Not in Herd) with her
// own exit; a check list of every animal.
const char* const kHerd = R"sql(
    INSERT INTO Customer (CustomerID, CustomerName) VALUES (9000001, 'Anders');
    INSERT INTO BillingProfile VALUES (8000001, 'Heifers', 0, 0), (8000002, 'Bulls', 0.3125, 1);
    INSERT INTO PeriodicCharge VALUES (8000001, 0, 'Board', 0, 2.5, 0, 690), (8000002, 0, 'Feed', 0, 2.4375, 0, 690);
    INSERT INTO GroupMembership VALUES (9000001, 74), (8000001, 73), (8000002, 73);
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, CustomerID, BillingProfileID,
                        ExitDate, ExitNotes, ExitReason)
        VALUES (1, 'Hazel', 4, 'F', 0, 9000001, 8000001, NULL, NULL, -1),
               (2, 'Holly', 4, 'F', 0, 9000001, 8000001, NULL, NULL, -1),
               (3, 'Hope', 4, 'F', 0, 9000001, 8000001, 20240101000000, 'Died', 3);
    INSERT INTO GroupMembership VALUES (1, 91), (2, 91), (3, 95);
    INSERT INTO Query (QueryID, Description, AutoRefresh, SummaryData, DefaultEventTypeID)
        VALUES (1000020, 'Raised Heifers', 1, 0, NULL);
    INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch, SortCode)
        VALUES (1000020, 0, 'Barn Name', 0, '', 1, 0, 1, 0);
    INSERT INTO GroupMembership SELECT 1000020, GroupID FROM [Group] WHERE GroupTypeID = 2 AND ParentGroupID = -1;
)sql";

using Rows = std::vector<std::vector<std::string>>;

// Runs the steps on the dialog once it is shown modally; a dialog a failed step left open is closed.
template <class Dialog> void Drive(std::function<void(Dialog&)> steps) {
    // The steps have to be armed before the call that opens the dialog, since that call blocks in
    // the dialog's own event loop until it closes. A failed QVERIFY or QCOMPARE returns from the
    // lambda and not from the test function, so the check here ends the modal loop and lets the
    // blocked call return. Calls may nest: steps for an inner dialog are armed from within the
    // outer dialog's steps.
    vttest::WhenModal<Dialog>([steps](Dialog& dialog) {
        steps(dialog);
        if (dialog.isVisible())
            dialog.reject();
    });
}

// The insertion replaces the selected text and passes through the field's validator and length
// limit, which setText would bypass. An empty text simply deletes what was selected, leaving the
// field blank.
void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    edit->insert(text);
}

// The id is the control's number written as text. In these tests "1" confirms a dialog and "2"
// cancels it, while "1172", "1176" and "1173" add, edit and delete a row of its list. A click on a
// disabled button has no effect, so callers check the result afterwards.
void Click(QWidget& dialog, const char* id) {
    QTest::mouseClick(vttest::Child<QPushButton>(dialog, id), Qt::LeftButton);
}

// Rows are matched on the exact text of the first column. Clearing first means the following
// command sees just the match; without a match nothing stays selected and no failure is raised
// here.
void SelectRow(CVTListCtrl* list, const std::string& text) {
    list->clearSelection();
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, 0) == text)
            list->topLevelItem(row)->setSelected(true);
}

// Both results count: a target that does not answer for the command gives false here, the same as
// one that answers and leaves it disabled.
bool Enabled(platform::CommandTarget& target, int id) {
    platform::CommandUpdate update;
    update.id = id;
    return target.UpdateCommand(update) && update.enabled;
}

// These are the texts as displayed, so expected values carry the list's formatting, such as
// "$2.50" where the database holds 2.5.
std::vector<std::string> RowTexts(const CVTListCtrl* list, int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < list->GetColumnCount(); ++c)
        texts.push_back(list->GetItemText(row, c));
    return texts;
}

// Answers the next charge dialog with these values, as a user types them.
void AnswerChargeDialog(const QString& description, int period, const QString& amount, const QString& from,
                        const QString& to) {
    // The capture is by value because this function returns before the dialog appears; references
    // to its parameters would dangle by the time the steps run.
    Drive<CAddEditPeriodicChargeDlg>([=](CAddEditPeriodicChargeDlg& dialog) {
        Type(dialog.GetDescriptionEdit(), description);
        // The period is found by its item data and not by its label. It is chosen before the ages
        // because the choice decides whether the age fields are enabled.
        dialog.GetPeriodList()->setCurrentIndex(dialog.GetPeriodList()->findData(period));
        Type(dialog.GetAmountEdit(), amount);
        // For a one-time charge the age fields are disabled and the given ages go unused, so "10"
        // and "20" passed for the entry fee are not typed at all.
        if (dialog.GetFromAgeEdit()->isEnabled()) {
            Type(dialog.GetFromAgeEdit(), from);
            Type(dialog.GetToAgeEdit(), to);
        }
        Click(dialog, "1");
        if (dialog.isVisible())
            dialog.reject();
    });
}

// Answers the next cost item dialog with these values.
void AnswerCostDialog(const QString& description, int costClass, const QString& from, const QString& to,
                      const QString& cost) {
    // Captured by value for the same reason as the charge dialog's answers. The range is typed for
    // each class without asking whether it applies; the dry cow item passes zeros for it.
    Drive<CAddEditCostItem>([=](CAddEditCostItem& dialog) {
        Type(dialog.GetDescriptionEdit(), description);
        dialog.GetClassList()->setCurrentIndex(dialog.GetClassList()->findData(costClass));
        Type(dialog.GetFromEdit(), from);
        Type(dialog.GetToEdit(), to);
        Type(dialog.GetCostEdit(), cost);
        Click(dialog, "1");
        if (dialog.isVisible())
            dialog.reject();
    });
}

} // namespace

// Qt Test runs each private slot as a test of its own, with init before it and cleanup after it.
// The helpers above the slots section are ordinary private methods so that they are not run as
// tests.
class BillingDialogsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    // The view is attached to this document, so it is declared after it and destroyed before it;
    // both go before the folder that holds the herd file.
    std::unique_ptr<CHerdWindowDocument> m_doc;
    std::unique_ptr<CExplorerView> m_view;

    CVantoraDoc& Herd() { return m_doc->GetHerd(); }
    // Reads the herd file itself, so it shows what was stored and not what the loaded objects
    // hold. Everything comes back as text, with a database null as "NULL". The order by AnimalID
    // makes row 0 Hazel, row 1 Holly and row 2 Hope.
    Rows Exits() {
        return vttest::ReadRows(m_path, "SELECT AnimalID, ExitDate, ExitNotes, ExitReason FROM Animal "
                                        "ORDER BY AnimalID");
    }
    // The bound of 10 keeps the three animals, numbered 1 to 3, and leaves out the fixture's
    // customer, profiles and query, whose numbers are in the millions.
    Rows Memberships() {
        return vttest::ReadRows(m_path, "SELECT ObjectID, GroupID FROM GroupMembership WHERE ObjectID < 10 "
                                        "ORDER BY ObjectID, GroupID");
    }
    // The sequence number gives the order of the dialog's list. Periods appear as their stored
    // codes: 0 for daily, 1 for weekly, 99 for one-time. For the cost profile, number 0, the same
    // column holds the class of animal instead.
    Rows StoredCharges(int profileID) {
        return vttest::ReadRows(m_path, "SELECT SeqNbr, Description, Period, Charge, FromAge, ToAge FROM "
                                        "PeriodicCharge WHERE BillingProfileID = " +
                                            std::to_string(profileID) + " ORDER BY SeqNbr");
    }

private slots:
    // Each test gets a freshly made herd, so none depends on what another stored. The helper fills
    // in the folder and the path as well as returning the document. The view is attached to the
    // document before its initial update, which needs a herd to show.
    void init() {
        m_doc = vttest::OpenFixtureHerd(m_settings.path(), m_folder, m_path, kHerd);
        QVERIFY(m_doc);
        m_view = std::make_unique<CExplorerView>();
        m_doc->AddView(m_view.get());
        m_view->resize(800, 500);
        m_view->show();
        m_view->OnInitialUpdate();
    }
    // The view goes first because it is attached to the document. Resetting an empty pointer does
    // nothing, so this also works after init stopped early.
    void cleanup() {
        m_view.reset();
        m_doc.reset();
    }

    // --- Billing profiles ---

    void billingProfileEditedInItsDialogReadsBackEqual() {
        // The recorder collects the messages the dialogs would show and supplies the answers to
        // questions, so no message box holds up the test. An empty list at the end proves that no
        // step was refused.
        vttest::MessageRecorder messages;
        QVERIFY(m_view->SelectGroup(73));
        SelectRow(m_view->GetList(), "Heifers");
        QVERIFY(Enabled(*m_view, 32842));
        // These steps run inside the ExecuteCommand call further down, which returns once the
        // profile dialog has closed.
        Drive<CBillingProfileDlg>([](CBillingProfileDlg& dialog) {
            QCOMPARE(dialog.GetNameEdit()->text(), QString("Heifers"));
            QCOMPARE(RowTexts(dialog.GetChargeList(), 0),
                     (std::vector<std::string>{"Board", "Daily", "$2.50", "0", "690"}));
            // No weight-gain charge: its amount waits for the box.
            QVERIFY(!dialog.GetWeightGainCheck()->isChecked());
            QVERIFY(!dialog.GetWeightGainEdit()->isEnabled());
            QCOMPARE(dialog.GetWeightGainCheck()->text(), QString("Weight Gain:     $"));
            QCOMPARE(dialog.GetWeightUnitLabel()->text(), QString("per pound"));
            Type(dialog.GetNameEdit(), "Raised Heifers");
            // A one-time charge has no ages, whatever its fields held.
            AnswerChargeDialog("Entry fee", kChargeOneTime, "35", "10", "20");
            // The add button opens the charge dialog already armed above. The new charge goes
            // after Board, in row 1, and shows dashes for its ages, which are stored as 0 and 0.
            Click(dialog, "1172");
            QCOMPARE(RowTexts(dialog.GetChargeList(), 1),
                     (std::vector<std::string>{"Entry fee", "One-time", "$35.00", "-", "-"}));
            // The first charge edited: weekly, from 30 days.
            SelectRow(dialog.GetChargeList(), "Board");
            // The edited charge keeps its place in row 0, so it is also stored under sequence
            // number 0 again.
            AnswerChargeDialog("Board", kChargeWeekly, "15.75", "30", "700");
            Click(dialog, "1176");
            QCOMPARE(RowTexts(dialog.GetChargeList(), 0),
                     (std::vector<std::string>{"Board", "Weekly", "$15.75", "30", "700"}));
            dialog.GetWeightGainCheck()->setChecked(true);
            QVERIFY(dialog.GetWeightGainEdit()->isEnabled());
            Type(dialog.GetWeightGainEdit(), "0.45");
            dialog.GetEventCostCheck()->setChecked(true);
            Click(dialog, "1");
            QVERIFY(!dialog.isVisible());
        });
        m_view->ExecuteCommand(32842);
        QVERIFY(messages.Texts().empty());
        // Either of the two rows may hold the renamed profile, so the check does not depend on
        // where the list puts it.
        QCOMPARE(m_view->GetList()->GetItemText(0, 0) == "Raised Heifers" ||
                     m_view->GetList()->GetItemText(1, 0) == "Raised Heifers",
                 true);
        QCOMPARE(vttest::ReadRows(m_path, "SELECT ProfileName, WeightGainCharge, ChargeForEventCosts FROM "
                                          "BillingProfile WHERE BillingProfileID = 8000001"),
                 (Rows{{"Raised Heifers", "0.45", "1"}}));
        QCOMPARE(StoredCharges(8000001),
                 (Rows{{"0", "Board", "1", "15.75", "30", "700"}, {"1", "Entry fee", "99", "35", "0", "0"}}));
        // Read back from the file, the profile equals the one in memory.
        CBillingProfile stored(8000001, &Herd(), false);
        // This is a second object with the same number, filled from the file. Comparing it with
        // the one in the object list catches a save that updates one and not the other.
        QVERIFY(stored.Load());
        auto* shown = Herd().GetObjectList().FindByID<CBillingProfile>(8000001);
        QVERIFY(shown);
        QCOMPARE(stored.Name, shown->Name);
        QCOMPARE(stored.WeightGainCharge, shown->WeightGainCharge);
        QCOMPARE(stored.ChargeForEventCosts, shown->ChargeForEventCosts);
        // The sizes are compared first because a mismatch leaves the test here, before the loop
        // could index past the end of the shorter list.
        QCOMPARE(stored.Charges.size(), shown->Charges.size());
        for (size_t i = 0; i < stored.Charges.size(); ++i) {
            QCOMPARE(stored.Charges[i]->Description, shown->Charges[i]->Description);
            QCOMPARE(stored.Charges[i]->Period, shown->Charges[i]->Period);
            QCOMPARE(stored.Charges[i]->Amount, shown->Charges[i]->Amount);
            QCOMPARE(stored.Charges[i]->FromAge, shown->Charges[i]->FromAge);
            QCOMPARE(stored.Charges[i]->ToAge, shown->Charges[i]->ToAge);
        }
        // The heifers' lists show the new name.
        QCOMPARE(Herd().GetObjectList().FindByID<CAnimal>(1)->GetPropertyValue("Billing Profile", GetToday()),
                 std::string("Raised Heifers"));
    }

    void billingProfileRefusesWhatCannotBeStoredAndCancelKeepsIt() {
        vttest::MessageRecorder messages;
        // This dialog is shown without a modal loop, so its steps can stand directly in the test.
        // The charge dialog it opens is still modal and has to be driven.
        CBillingProfileDlg dialog(&Herd(), 8000001);
        dialog.show();
        // Another profile's name in other letters is taken; the charge dialog checks its ages.
        Type(dialog.GetNameEdit(), "bulls");
        // "bulls" is refused against the stored "Bulls", so names are compared without regard to
        // case. The dialog stays open with the refused name, and the steps below carry on in it.
        Click(dialog, "1");
        QVERIFY(dialog.isVisible());
        SelectRow(dialog.GetChargeList(), "Board");
        // Each attempt breaks one rule alone, which ties each message to its cause. The charge
        // starts as 0 to 690 days: 0 to 6000 exceeds the limit of 5000, 30 to 20 runs backwards,
        // and 0 to 20 is valid again but the description is now blank.
        Drive<CAddEditPeriodicChargeDlg>([](CAddEditPeriodicChargeDlg& charge) {
            Type(charge.GetToAgeEdit(), "6000");
            Click(charge, "1");
            QVERIFY(charge.isVisible());
            Type(charge.GetToAgeEdit(), "20");
            Type(charge.GetFromAgeEdit(), "30");
            Click(charge, "1");
            QVERIFY(charge.isVisible());
            Type(charge.GetDescriptionEdit(), "");
            Type(charge.GetFromAgeEdit(), "0");
            Click(charge, "1");
            QVERIFY(charge.isVisible());
            charge.reject();
        });
        Click(dialog, "1176");
        // The whole list is compared, so a further message or a different order would fail too.
        // The first text comes from the profile dialog and the other three from the charge dialog.
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{
                     "Another billing profile already uses this name. Please provide another name.",
                     "Please enter an integer between 0 and 5000.", "The age range is invalid.",
                     "Please provide a description for this charge."}));
        // Deleting every charge and cancelling changes nothing.
        SelectRow(dialog.GetChargeList(), "Board");
        Click(dialog, "1173");
        QCOMPARE(dialog.GetChargeList()->GetItemCount(), 0);
        // The file and the object in memory are both checked after the cancel. A dialog that
        // worked directly on the shared profile would leave the file right and still lose the
        // charge for everyone else using the object.
        Click(dialog, "2");
        QCOMPARE(StoredCharges(8000001), (Rows{{"0", "Board", "0", "2.5", "0", "690"}}));
        auto* profile = Herd().GetObjectList().FindByID<CBillingProfile>(8000001);
        QCOMPARE(profile->Name, std::string("Heifers"));
        QCOMPARE(profile->Charges.size(), size_t(1));
    }

    // The fields show whole cents; amounts the user leaves alone keep their finer stored value.
    void amountsLeftAsShownKeepTheirStoredValue() {
        vttest::MessageRecorder messages;
        CBillingProfileDlg dialog(&Herd(), 8000002);
        dialog.show();
        // The stored charge is 0.3125. Both test amounts are exact binary fractions, so they can
        // be compared digit for digit once read back.
        QCOMPARE(dialog.GetWeightGainEdit()->text(), QString("0.31"));
        SelectRow(dialog.GetChargeList(), "Feed");
        Drive<CAddEditPeriodicChargeDlg>([](CAddEditPeriodicChargeDlg& charge) {
            // The stored 2.4375 is cut to whole cents, not rounded, which would give 2.44. Saving
            // the field's text would therefore lose 0.0075 each day.
            QCOMPARE(charge.GetAmountEdit()->text(), QString("2.43"));
            Type(charge.GetDescriptionEdit(), "Feed and board");
            Click(charge, "1");
        });
        Click(dialog, "1176");
        Click(dialog, "1");
        QVERIFY(!dialog.isVisible());
        QVERIFY(messages.Texts().empty());
        // Neither amount was typed into, so both come back in full although the profile was saved
        // and the charge's description changed.
        QCOMPARE(vttest::ReadRows(
                     m_path, "SELECT WeightGainCharge FROM BillingProfile WHERE BillingProfileID = 8000002"),
                 (Rows{{"0.3125"}}));
        QCOMPARE(StoredCharges(8000002), (Rows{{"0", "Feed and board", "0", "2.4375", "0", "690"}}));
    }

    // --- The cost profile ---

    void costProfileEditedInItsDialogReadsBackEqual() {
        vttest::MessageRecorder messages;
        // The herd has no cost profile yet; its first save fails, the next one stores it.
        vttest::MakeDatabaseFile(m_path, "CREATE TRIGGER refuse BEFORE INSERT ON BillingProfile "
                                         "BEGIN SELECT RAISE(ABORT, 'locked'); END");
        // The recorder can be captured by reference because the steps run while ExecuteCommand
        // below is still blocking this function.
        Drive<CCostProfileSetupDlg>([this, &messages](CCostProfileSetupDlg& dialog) {
            CVTListCtrl* list = dialog.GetCostList();
            AnswerCostDialog("Calves", kCostYoungNonMilking, "0", "60", "1.50");
            Click(dialog, "1172");
            AnswerCostDialog("Dry cows", kCostDry, "0", "0", "2.25");
            Click(dialog, "1172");
            // A range that ends before it begins is refused for milking cows.
            Drive<CAddEditCostItem>([](CAddEditCostItem& item) {
                QCOMPARE(item.windowTitle(), QString("Add Cost Item"));
                Type(item.GetDescriptionEdit(), "Milkers");
                // The class is chosen first because the unit beside the range follows it: milking
                // cows are counted in days in milk.
                item.GetClassList()->setCurrentIndex(item.GetClassList()->findData(kCostInMilk));
                QCOMPARE(item.GetUnitLabel()->text(), QString("days in milk (DIM)"));
                Type(item.GetFromEdit(), "200");
                Type(item.GetToEdit(), "100");
                Type(item.GetCostEdit(), "3");
                Click(item, "1");
                QVERIFY(item.isVisible());
                Type(item.GetToEdit(), "305");
                Click(item, "1");
                QVERIFY(!item.isVisible());
            });
            Click(dialog, "1172");
            QCOMPARE(RowTexts(list, 0),
                     (std::vector<std::string>{"Calves", "$1.50",
                                               "Young production animal from 0 to 60 days old"}));
            // The dry class shows no range, although zeros were typed for it.
            QCOMPARE(RowTexts(list, 1),
                     (std::vector<std::string>{"Dry cows", "$2.25", "Dry animal (between lacations)"}));
            QCOMPARE(RowTexts(list, 2),
                     (std::vector<std::string>{"Milkers", "$3.00", "Fresh animal from 200 DIM to 305 DIM"}));
            list->topLevelItem(1)->setSelected(true);
            // Deleting a cost item asks first, so the answer has to be waiting before the click.
            // The count falling from three to two shows that one row went.
            messages.answers = {platform::IDYES};
            Click(dialog, "1173");
            QCOMPARE(list->GetItemCount(), 2);
            dialog.GetEventCostCheck()->setChecked(true);
            // With the trigger still in place the save fails and the dialog stays open with its
            // items, so the user can try again without retyping them.
            Click(dialog, "1");
            QVERIFY(dialog.isVisible());
            vttest::MakeDatabaseFile(m_path, "DROP TRIGGER refuse");
            // Messages from the refused range, the deletion and the failed save are dropped here,
            // so the empty list checked at the end speaks for the second save alone.
            messages.messages.clear();
            Click(dialog, "1");
            QVERIFY(!dialog.isVisible());
        });
        m_doc->ExecuteCommand(32933);
        QVERIFY(messages.Texts().empty());
        // The herd's cost profile is the row numbered 0 with the name "***", which keeps it apart
        // from the profiles given to animals.
        QCOMPARE(vttest::ReadRows(m_path, "SELECT BillingProfileID, ProfileName, ChargeForEventCosts FROM "
                                          "BillingProfile WHERE BillingProfileID = 0"),
                 (Rows{{"0", "***", "1"}}));
        // The sequence numbers run on without a gap after the deletion: Milkers was the third item
        // and is stored as 1. The codes 10 and 12 are the classes chosen for young and milking
        // animals.
        QCOMPARE(StoredCharges(0),
                 (Rows{{"0", "Calves", "10", "1.5", "0", "60"}, {"1", "Milkers", "12", "3", "200", "305"}}));
        CBillingProfile stored(0, &Herd(), true);
        QVERIFY(stored.Load());
        CBillingProfile* held = Herd().GetDefaultBillingProfile();
        // The number shows that the document holds the stored profile itself, so the comparisons
        // below set the file against what the herd works with.
        QCOMPARE(held->GetID(), 0);
        QCOMPARE(stored.ChargeForEventCosts, held->ChargeForEventCosts);
        QCOMPARE(stored.Charges.size(), held->Charges.size());
        for (size_t i = 0; i < stored.Charges.size(); ++i) {
            QCOMPARE(stored.Charges[i]->Description, held->Charges[i]->Description);
            QCOMPARE(stored.Charges[i]->Period, held->Charges[i]->Period);
            QCOMPARE(stored.Charges[i]->Amount, held->Charges[i]->Amount);
            QCOMPARE(stored.Charges[i]->FromAge, held->Charges[i]->FromAge);
            QCOMPARE(stored.Charges[i]->ToAge, held->Charges[i]->ToAge);
        }
    }

    void costProfileCancelDropsTheChanges() {
        // The rows are added after init opened the herd. The dialog still lists the item, so the
        // cost profile must be read later than the opening.
        vttest::MakeDatabaseFile(m_path,
                                 "INSERT INTO BillingProfile VALUES (0, '***', 0, 0);"
                                 "INSERT INTO PeriodicCharge VALUES (0, 0, 'Calves', 10, 1.5, 0, 60)");
        vttest::MessageRecorder messages;
        Drive<CCostProfileSetupDlg>([](CCostProfileSetupDlg& dialog) {
            QCOMPARE(dialog.GetCostList()->GetItemCount(), 1);
            // The new item reaches the dialog's list, which then counts two, while the herd's own
            // profile must still have one after the cancel.
            AnswerCostDialog("Meat", kCostMeat, "0", "400", "4");
            Click(dialog, "1172");
            QCOMPARE(dialog.GetCostList()->GetItemCount(), 2);
            Click(dialog, "2");
        });
        m_doc->ExecuteCommand(32933);
        QCOMPARE(Herd().GetDefaultBillingProfile()->Charges.size(), size_t(1));
        QCOMPARE(StoredCharges(0), (Rows{{"0", "Calves", "10", "1.5", "0", "60"}}));
        QVERIFY(messages.Texts().empty());
    }

    // --- Returning heifers ---

    void returnFromTheExplorerAndTheListView() {
        vttest::MessageRecorder messages;
        // From the explorer, while an animal group is shown.
        QVERIFY(m_view->SelectGroup(73));
        m_view->GetList()->selectAll();
        // The whole list of billing profiles is selected, so the command is off because of what is
        // selected and not because nothing is.
        QVERIFY(!Enabled(*m_view, 32925));
        QVERIFY(m_view->SelectGroup(91));
        SelectRow(m_view->GetList(), "Hazel");
        QVERIFY(Enabled(*m_view, 32925));
        messages.answers = {platform::IDYES};
        // A selected animal starts out checked and the date starts as today. A fixed date is set
        // so that the stored value does not depend on the day the test runs.
        Drive<CReturnHeifersToCustomerDlg>([](CReturnHeifersToCustomerDlg& dialog) {
            QCOMPARE(dialog.GetAnimalList()->count(), 1);
            QCOMPARE(dialog.GetAnimalList()->item(0)->text(), QString("Hazel"));
            QVERIFY(dialog.GetAnimalList()->GetCheck(0));
            QCOMPARE(dialog.GetDateCtrl()->GetDate(), GetToday());
            dialog.GetDateCtrl()->SetDate(platform::DateTime(2025, 3, 15, 0, 0, 0));
            Type(dialog.GetNotesEdit(), "Back to Anders");
            Click(dialog, "1");
        });
        m_view->ExecuteCommand(32925);
        // One message, the yes-or-no question, means that the return raised no error afterwards.
        QCOMPARE(messages.messages.size(), size_t(1));
        QCOMPARE(messages.messages[0].buttons, platform::MsgButtons::YesNo);
        // The date is stored as digits, year first and time last. Reason 10 replaces the -1 of an
        // animal that has not left.
        QCOMPARE(Exits()[0], (std::vector<std::string>{"1", "20250315000000", "Back to Anders", "10"}));
        // The explorer was told: Hazel left Calves.
        QCOMPARE(m_view->GetList()->GetItemCount(), 1);

        // From the list view: Holly unchecked stays; Hope, already in Not in Herd, keeps the date.
        CQueryView list;
        m_doc->AddView(&list);
        list.resize(800, 500);
        list.show();
        list.OnInitialUpdate();
        // The query is set, then loaded, then turned into rows. It has no condition, so Hope is
        // listed although she has already left.
        list.SetQuery(Herd().GetObjectList().FindByID<CQuery>(1000020));
        QVERIFY(list.LoadQuery());
        list.GenerateList();
        list.GetMainList()->clearSelection();
        // Everything but Hazel is selected, which hands Holly and Hope to the dialog.
        for (int row = list.GetMainList()->GetItemCount() - 1; row >= 0; --row)
            if (list.GetMainList()->GetItemText(row, 0) != "Hazel")
                list.GetMainList()->topLevelItem(row)->setSelected(true);
        QVERIFY(Enabled(list, 32925));
        messages.answers = {platform::IDYES};
        Drive<CReturnHeifersToCustomerDlg>([](CReturnHeifersToCustomerDlg& dialog) {
            CMyCheckListBox* animals = dialog.GetAnimalList();
            QCOMPARE(animals->count(), 2);
            // Holly is looked up by her name because the order of the check list is not part of
            // this test.
            for (int row = 0; row < animals->count(); ++row)
                if (animals->item(row)->text() == "Holly")
                    animals->SetCheck(row, 0);
            dialog.GetDateCtrl()->SetDate(platform::DateTime(2025, 4, 1, 0, 0, 0));
            Type(dialog.GetNotesEdit(), "Owner collected");
            Click(dialog, "1");
        });
        list.ExecuteCommand(32925);
        // Hazel keeps her first return and unchecked Holly has no exit. Hope's earlier exit,
        // "Died" with reason 3 in 2024, is replaced by the new date, notes and reason.
        QCOMPARE(Exits(), (Rows{{"1", "20250315000000", "Back to Anders", "10"},
                                {"2", "NULL", "NULL", "-1"},
                                {"3", "20250401000000", "Owner collected", "10"}}));
        // Hazel came from group 91 and Hope from 95, and both end in 49. A single row for each
        // shows that the old membership was removed and not merely added to.
        QCOMPARE(Memberships(), (Rows{{"1", "49"}, {"2", "91"}, {"3", "49"}}));
        // The loaded animal has to agree with the file. The expected text goes through the
        // program's own formatting, so the check holds whatever the display format is.
        QCOMPARE(Herd().GetObjectList().FindByID<CAnimal>(3)->GetPropertyValue("Date Left Herd", GetToday()),
                 FormatDisplayDate(platform::DateTime(2025, 4, 1, 0, 0, 0)));
        // The list view is a local object, so it is detached before it goes out of scope and the
        // document is left without it.
        m_doc->RemoveView(&list);
    }

    // The one call the other animal lists make: nothing without a selection; No to the question
    // leaves the dialog open and the herd as it was.
    void returnCallAsksBeforeItWrites() {
        vttest::MessageRecorder messages;
        // No dialog is armed here: an empty selection has to return false before one opens, since
        // nothing would close it.
        QVERIFY(!ReturnSelectedAnimalsToCustomer(Herd(), {}, nullptr));
        QVERIFY(messages.Texts().empty());
        const Rows before = Exits();
        messages.answers = {platform::IDNO};
        // Answering No brings the user back to the open dialog. Rejecting it then makes the call
        // return false.
        Drive<CReturnHeifersToCustomerDlg>([](CReturnHeifersToCustomerDlg& dialog) {
            Click(dialog, "1");
            QVERIFY(dialog.isVisible());
            dialog.reject();
        });
        QVERIFY(!ReturnSelectedAnimalsToCustomer(Herd(), {1, 2}, nullptr));
        QCOMPARE(Exits(), before);
        // Every row unchecked: OK changes nothing and closes.
        messages.answers = {platform::IDYES};
        Drive<CReturnHeifersToCustomerDlg>([](CReturnHeifersToCustomerDlg& dialog) {
            for (int row = 0; row < dialog.GetAnimalList()->count(); ++row)
                dialog.GetAnimalList()->SetCheck(row, 0);
            Click(dialog, "1");
        });
        // True reports that the dialog was confirmed, not that an animal was changed: both are
        // unchecked and their exits stay as they were.
        QVERIFY(ReturnSelectedAnimalsToCustomer(Herd(), {1, 2}, nullptr));
        QCOMPARE(Exits(), before);
    }
};

// Supplies main with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(BillingDialogsTest)
#include "BillingDialogsTest.moc"
