/*
 * Loads one customer, found by its ID, into edit fields and writes the fields back on OK. The
 * dialog keeps the ID rather than the object, so OnInitDialog() and accept() each look the
 * customer up and each handle its absence. accept() checks the name, swaps the new values in,
 * saves, and puts the old values back if saving fails. FillOwnerLists() stands apart from the
 * dialog: it fills two combo boxes from the herd's object list.
 */
#include "billing/ui/CustomerDlg.h"

#include "billing/BillingProfile.h"
#include "billing/Customer.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "model/HerdDocument.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/WaitCursor.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The text comes back as UTF-8, so an accented letter counts once against a field's length limit
// but takes two bytes here.
std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

} // namespace

CCustomerDlg::CCustomerDlg(CHerdDocument* document, int customerID, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_customerID(customerID) {
    setWindowTitle("Customer");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = AddEdit(form, "Customer Name:", 1517, 100);
    m_address1 = AddEdit(form, "Address:", 1203, 100);
    m_address2 = AddEdit(form, "", 1204, 100);
    m_city = AddEdit(form, "City:", 1206, 30);
    m_state = new QComboBox(this);
    m_state->setObjectName("1209");
    m_state->setEditable(true);
    m_state->lineEdit()->setMaxLength(2);
    // A typed state is accepted as text but not added to the list.
    m_state->setInsertPolicy(QComboBox::NoInsert);
    for (const char* s : {"AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "HI", "IA",
                          "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS",
                          "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH", "OK", "OR", "PA",
                          "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY"})
        m_state->addItem(s);
    // A combo box selects its first entry when it is filled, so without this a customer with no
    // state could appear to be in "AK".
    m_state->setCurrentIndex(-1);
    auto* stateLabel = new QLabel("State:", this);
    form->addRow(stateLabel, m_state);
    m_zip = AddEdit(form, "Zip:", 1212, 10);
    m_phone = AddEdit(form, "Phone:", 1215, 20);
    m_fax = AddEdit(form, "FAX:", 1764, 20);
    m_email = AddEdit(form, "E-Mail:", 1765, 50);
    m_account = AddEdit(form, "Account Number:", 1767, 50);
    layout->addLayout(form);

    layout->addLayout(MakeButtonRow(m_help, "3"));
}

// The control's number becomes its object name, which is how Field() finds it again. The limit is
// enforced while typing and also cuts longer text set by the program.
QLineEdit* CCustomerDlg::AddEdit(QFormLayout* form, const char* label, int id, int limit) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    edit->setMaxLength(limit);
    form->addRow(new QLabel(label, this), edit);
    return edit;
}

// Searches direct children only, so the line edit inside the state box is not found. The state's
// own number gives null, since that control is a combo box; StateBox() reaches it.
QLineEdit* CCustomerDlg::Field(int controlId) const {
    return findChild<QLineEdit*>(QString::number(controlId), Qt::FindDirectChildrenOnly);
}

bool CCustomerDlg::OnInitDialog() {
    CWaitCursor wait;
    auto* customer = m_document->GetObjectList().FindByID<CCustomer>(m_customerID);
    // A missing customer is reported, yet the dialog still opens, with empty fields; accept() then
    // repeats the lookup.
    if (!customer) {
        TranslatedMessageBox("Customer not found.");
    } else {
        const std::pair<QLineEdit*, const std::string*> fields[] = {
            {m_name, &customer->CustomerName}, {m_address1, &customer->Address1},
            {m_address2, &customer->Address2}, {m_city, &customer->City},
            {m_zip, &customer->Zip},           {m_phone, &customer->Phone},
            {m_fax, &customer->FAX},           {m_email, &customer->EMail},
            {m_account, &customer->AcctNumber}};
        for (auto [edit, value] : fields)
            edit->setText(QString::fromStdString(*value));
        // Set as text rather than picked by index, so a stored state that the list lacks, such as
        // "ON", still shows.
        m_state->setEditText(QString::fromStdString(customer->State));
    }
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("CustomerDlg");
    return true;
}

void CCustomerDlg::accept() {
    const std::string name = Text(m_name);
    if (name.empty()) {
        TranslatedMessageBox("Please provide a customer name.");
        m_name->setFocus();
        return;
    }
    CVantoraObjectList& objects = m_document->GetObjectList();
    const platform::DateTime today = GetToday();
    // Both searches share the cursor, so the second goes on after the first hit. The customer's
    // own record must not count as a duplicate: when customer 7 keeps its name, the first hit is 7
    // itself, and only a further hit blocks the save.
    int cursor = 0;
    CCustomer* same = objects.FindFirstByProperty<CCustomer>(cursor, "Name", name, today);
    if (same && same->GetID() == m_customerID)
        same = objects.FindNextByProperty<CCustomer>(cursor, "Name", name, today);
    if (same) {
        TranslatedMessageBox("A customer by this name already exists. Please choose another.");
        return;
    }
    CWaitCursor wait;
    auto* customer = objects.FindByID<CCustomer>(m_customerID);
    if (!customer) {
        TranslatedMessageBox("Customer not found.");
        reject();
        return;
    }
    // The object keeps the new values only when they are stored.
    std::string* fields[] = {&customer->CustomerName, &customer->Address1, &customer->Address2,
                             &customer->City,         &customer->State,    &customer->Zip,
                             &customer->Phone,        &customer->FAX,      &customer->EMail,
                             &customer->AcctNumber};
    // Matched to the fields above by position: index 4 is the state in both. A new field needs the
    // same place in both arrays and a larger count in the backup array and both loops.
    const std::string values[] = {name,
                                  Text(m_address1),
                                  Text(m_address2),
                                  Text(m_city),
                                  m_state->currentText().left(2).toStdString(),
                                  Text(m_zip),
                                  Text(m_phone),
                                  Text(m_fax),
                                  Text(m_email),
                                  Text(m_account)};
    std::string before[10];
    for (size_t i = 0; i < 10; ++i) {
        // The old value is saved before it is overwritten, so that a failed save can restore all
        // the fields.
        before[i] = *fields[i];
        *fields[i] = values[i];
    }
    if (!customer->Save()) {
        for (size_t i = 0; i < 10; ++i)
            *fields[i] = before[i];
        TranslatedMessageBox("Unable to save customer.");
        return;
    }
    CBaseDialog::accept();
}

// Walks the object list once and sorts each object into its box by its real type; objects of other
// types are passed over. The ID kept as item data identifies the choice, since two lists drawn
// from one sequence have positions of their own.
void FillOwnerLists(QComboBox* customers, QComboBox* profiles, CHerdDocument& herd) {
    customers->addItem(QString::fromStdString(Translate("(none)")), -1);
    profiles->addItem(QString::fromStdString(Translate("(none)")), -1);
    CVantoraObjectList& objects = herd.GetObjectList();
    for (int i = 0; i < objects.GetCount(); ++i) {
        if (auto* customer = dynamic_cast<CCustomer*>(objects.GetAt(i)))
            customers->addItem(QString::fromStdString(customer->CustomerName), customer->GetID());
        else if (auto* profile = dynamic_cast<CBillingProfile*>(objects.GetAt(i)))
            profiles->addItem(QString::fromStdString(profile->Name), profile->GetID());
    }
}
