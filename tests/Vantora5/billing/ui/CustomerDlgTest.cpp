// A customer opened from the explorer, edited in its dialog and stored.
#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "billing/Customer.h"
#include "billing/ui/CustomerDlg.h"
#include "database/Globals.h"
#include "model/Animal.h"
#include "platform/core/Profile.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Two customers in the template's Customers group (74); a heifer of the first.
const char* const kHerd =
    "INSERT INTO Customer (CustomerID, CustomerName, City) VALUES (9000001, 'Anders', 'Lodi'), "
    "(9000002, 'Brook Farm', 'Galt');\n"
    "INSERT INTO GroupMembership VALUES (9000001, 74), (9000002, 74);\n"
    "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, CustomerID) VALUES "
    "(1, 'Bella', 4, 'F', 0, 9000001);\n";

// Sends real key presses, so the field's validator and length limit act on each character as for a
// user. Selecting everything and deleting it first means an empty text leaves the field blank.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

class CustomerDlgTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    // Declared before the view attached to it, so that the view is destroyed first.
    std::unique_ptr<CHerdWindowDocument> m_doc;
    std::unique_ptr<CExplorerView> m_view;

    // Opens the first customer from the explorer and lets `edit` work the dialog.
    void OpenFirstCustomer(std::function<void(CCustomerDlg*)> edit) {
        // Row 0 of the group is Anders, which the first test confirms from the dialog's own name
        // field.
        QVERIFY(m_view->SelectGroup(74));
        m_view->GetList()->clearSelection();
        m_view->GetList()->topLevelItem(0)->setSelected(true);
        // The timer has to be set before the command, which blocks until the dialog closes. Its
        // zero delay lets it fire once the dialog's event loop runs, when the dialog is the active
        // modal widget. Rejecting a dialog left open, as after a refused save, lets the command
        // return.
        QTimer::singleShot(0, this, [edit] {
            auto* dialog = qobject_cast<CCustomerDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            edit(dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        m_view->ExecuteCommand(32842);
    }

private slots:
    // Each test gets a numbered settings folder, "/1", "/2" and so on, so settings saved by one do
    // not reach the next. The folder is created and set before the document opens.
    void init() {
        static int run = 0;
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        QDir().mkpath(folder);
        platform::Profile::SetFolderForTesting(folder.toStdString());
        m_folder = std::make_unique<vttest::TempFolder>();
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(m_path));
        m_view = std::make_unique<CExplorerView>();
        m_doc->AddView(m_view.get());
        m_view->resize(800, 500);
        m_view->show();
        m_view->OnInitialUpdate();
    }
    void cleanup() {
        m_view.reset();
        m_doc.reset();
    }

    void editsAreStoredAndShownInTheExplorer() {
        vttest::MessageRecorder messages;
        auto* heifer = m_doc->GetHerd().GetObjectList().FindByID<CAnimal>(1);
        QVERIFY(heifer);
        // The name is read once before the edit, so a value kept from this first reading would
        // show up as stale after the rename.
        QCOMPARE(heifer->GetPropertyValue("Customer", GetToday()), std::string("Anders"));
        OpenFirstCustomer([](CCustomerDlg* dialog) {
            QCOMPARE(dialog->Field(1517)->text(), QString("Anders"));
            QCOMPARE(dialog->Field(1206)->text(), QString("Lodi"));
            Type(dialog->Field(1517), "Anders & Sons");
            Type(dialog->Field(1203), "12 Mill Road");
            // Three letters go in and "CA" is stored, so the state is held to two characters. The
            // city is not touched and has to survive the save.
            dialog->StateBox()->setEditText("CAX");
            Type(dialog->Field(1767), "ACC-9");
            QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
        });
        // The explorer is not refreshed by the test; the save itself has to update the row.
        QCOMPARE(m_view->GetList()->GetItemText(0, 0), std::string("Anders & Sons"));
        QCOMPARE(vttest::ReadRows(m_path,
                                  "SELECT CustomerName, Address1, City, State, AcctNumber FROM Customer "
                                  "WHERE CustomerID = 9000001"),
                 (std::vector<std::vector<std::string>>{
                     {"Anders & Sons", "12 Mill Road", "Lodi", "CA", "ACC-9"}}));
        // Her heifer's lists show the new name.
        auto* bella = m_doc->GetHerd().GetObjectList().FindByID<CAnimal>(1);
        QVERIFY(bella);
        QCOMPARE(bella->GetPropertyValue("Customer", GetToday()), std::string("Anders & Sons"));
        QVERIFY(messages.messages.empty());
    }

    void anEmptyOrTakenNameIsRefused() {
        vttest::MessageRecorder messages;
        OpenFirstCustomer([](CCustomerDlg* dialog) {
            Type(dialog->Field(1517), "");
            QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
            QVERIFY(dialog->isVisible());
            // The second customer is stored as "Brook Farm", so the name check ignores case. Both
            // refusals happen in one dialog, which stays open after each.
            Type(dialog->Field(1517), "BROOK FARM");
            QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
            QVERIFY(dialog->isVisible());
        });
        QCOMPARE(messages.Texts(), (std::vector<std::string>{
                                       "Please provide a customer name.",
                                       "A customer by this name already exists. Please choose another."}));
        // Neither refused name may reach the list.
        QCOMPARE(m_view->GetList()->GetItemText(0, 0), std::string("Anders"));
    }

    void aFailedSaveKeepsTheStoredName() {
        // The trigger blocks updates and nothing else, so the customer still loads into the dialog
        // and the failure comes at the save.
        vttest::MakeDatabaseFile(
            m_path,
            "CREATE TRIGGER refuse BEFORE UPDATE ON Customer BEGIN SELECT RAISE(ABORT, 'locked'); END");
        vttest::MessageRecorder messages;
        OpenFirstCustomer([](CCustomerDlg* dialog) {
            Type(dialog->Field(1517), "Renamed");
            QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
            QVERIFY(dialog->isVisible());
        });
        // Two messages appear, and the dialog's own comes second.
        QCOMPARE(messages.messages.size(), size_t(2));
        QCOMPARE(messages.messages[1].text, std::string("Unable to save customer."));
        QCOMPARE(m_view->GetList()->GetItemText(0, 0), std::string("Anders"));
        auto* customer = m_doc->GetHerd().GetObjectList().FindByID<CCustomer>(9000001);
        QVERIFY(customer);
        // The object in memory must go back to the stored name as well, or the herd would show
        // "Renamed" while the file still says "Anders".
        QCOMPARE(customer->CustomerName, std::string("Anders"));
    }
};

// Builds main around the test class; the moc output follows because the class is declared in this
// source file.
QTEST_MAIN(CustomerDlgTest)
#include "CustomerDlgTest.moc"
