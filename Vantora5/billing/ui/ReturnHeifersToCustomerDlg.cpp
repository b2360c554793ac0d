/*
 * Lets the user confirm which of the selected animals go back to their customers, and on what
 * date. The ids given to the constructor become checked rows in OnInitDialog; accept reads the
 * checked rows back into ids and hands them with the date and notes to ReturnHeifersToCustomer.
 * The free function at the end runs the dialog for the views and refreshes them after OK.
 */
#include "billing/ui/ReturnHeifersToCustomerDlg.h"

#include "billing/ReturnHeifers.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/WaitCursor.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CReturnHeifersToCustomerDlg::CReturnHeifersToCustomerDlg(const std::vector<int>& animalIDs,
                                                         CVantoraDoc* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_animalIDs(animalIDs), m_document(document) {
    setWindowTitle("Return Heifers to Customer");
    auto* layout = new QVBoxLayout(this);
    auto* dateRow = new QFormLayout;
    m_date = new CVTDateCtrl(this, true);
    m_date->setObjectName("2077");
    dateRow->addRow(new QLabel("Date:", this), m_date);
    layout->addLayout(dateRow);
    auto* prompt = new CVTStatic("Check the heifers that are to be returned to the customer(s):", this);
    prompt->setObjectName("1524");
    layout->addWidget(prompt);
    m_animals = new CMyCheckListBox(this);
    m_animals->setObjectName("1051");
    layout->addWidget(m_animals, 1);
    auto* notesRow = new QFormLayout;
    m_notesEdit = new QLineEdit(this);
    m_notesEdit->setObjectName("1012");
    // Keeps the typed notes within the length set for exit notes.
    m_notesEdit->setMaxLength(kExitNotesLength);
    notesRow->addRow(new QLabel("Notes:", this), m_notesEdit);
    layout->addLayout(notesRow);
    layout->addLayout(MakeButtonRow(m_help, "3"));
}

bool CReturnHeifersToCustomerDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("ReturnHeifersToCustomerDlg");
    m_date->SetDate(GetToday());
    const platform::DateTime today = GetToday();
    for (int id : m_animalIDs) {
        auto* animal = m_document->GetObjectList().FindByID<CAnimal>(id);
        // An id that finds no animal in the herd gets no row, so it cannot reach the return step.
        if (!animal)
            continue;
        const int row = m_animals->AddString(animal->GetPropertyValue("Barn Name", today));
        // The row carries its animal's id because accept works from rows: names may repeat, and
        // skipped ids make row numbers differ from positions in m_animalIDs.
        m_animals->SetItemUserData(row, static_cast<uint64_t>(id));
        m_animals->SetCheck(row, 1);
    }
    m_notesEdit->setText(QString::fromStdString(m_notes));
    return true;
}

void CReturnHeifersToCustomerDlg::accept() {
    // Any answer but Yes leaves the dialog open with its entries as they were.
    if (TranslatedMessageBox("This will move the checked animals into the 'Not in Herd' group and the "
                             "animals will be considered to be returned to the customer.  Continue?",
                             platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    m_notes = m_notesEdit->text().toStdString();
    std::vector<int> checked;
    for (int row = 0; row < m_animals->count(); ++row)
        if (m_animals->GetCheck(row))
            checked.push_back(static_cast<int>(m_animals->GetItemUserData(row)));
    bool returned = false;
    {
        // The inner scope ends the wait cursor before the dialog closes.
        CWaitCursor wait;
        returned = ReturnHeifersToCustomer(*m_document, checked, m_date->GetDate(), m_notes);
    }
    // After a failure the dialog stays open, so the user can change the entries and try again or
    // cancel.
    if (returned)
        CBaseDialog::accept();
}

bool ReturnSelectedAnimalsToCustomer(CVantoraDoc& document, const std::vector<int>& animalIDs,
                                     QWidget* parent) {
    if (animalIDs.empty())
        return false;
    CReturnHeifersToCustomerDlg dialog(animalIDs, &document, parent);
    if (dialog.DoModal() != platform::IDOK)
        return false;
    // Reached only after OK; a cancelled dialog leaves the views alone.
    document.UpdateAllViews(0);
    return true;
}
