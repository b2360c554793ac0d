/*
 * Shows the charges of the document's default billing profile, one row for each, and edits them in
 * place. A row holds a pointer to the profile's own charge, so an edit reaches the profile as soon
 * as the item dialog is accepted, while adding and deleting go through the profile. Row number and
 * charge index must stay equal, because deletion passes the row as the index. accept() saves the
 * profile; reject() releases it along with the changes. OnInitDialog() has to create the columns
 * before FillList() writes into them.
 */
#include "billing/ui/CostProfileSetupDlg.h"

#include "billing/BillingProfile.h"
#include "billing/ui/AddEditCostItem.h"
#include "billing/ui/ItemList.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "model/Formatting.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/WaitCursor.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The two ages matter only to the classes whose text has a range: in milk from 0 to 60 gives
// "Fresh animal from 0 DIM to 60 DIM", while the pre-fresh and dry classes ignore both. An unknown
// class leaves the column blank.
std::string CriterionText(const CPeriodicCharge& item) {
    switch (item.Period) {
    case kCostYoungNonMilking:
        return FormatTranslated("Young production animal from %d to %d days old", item.FromAge, item.ToAge);
    case kCostYoungPreFresh:
        return Translate("Young pre-fresh animal");
    case kCostInMilk:
        return FormatTranslated("Fresh animal from %d DIM to %d DIM", item.FromAge, item.ToAge);
    case kCostDry:
        return Translate("Dry animal (between lacations)");
    case kCostMeat:
        return FormatTranslated("Meat animal from %d to %d days old", item.FromAge, item.ToAge);
    case kCostAll:
        return FormatTranslated("Any animal from %d to %d days old", item.FromAge, item.ToAge);
    default:
        return {};
    }
}

} // namespace

CCostProfileSetupDlg::CCostProfileSetupDlg(CVantoraDoc* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document) {
    setWindowTitle("Cost Profile Setup");
    auto* layout = new QVBoxLayout(this);
    CItemList items;
    QHBoxLayout* listRow = MakeItemList(this, "1694", false, items);
    m_list = items.list;
    m_add = items.add;
    m_edit = items.edit;
    m_delete = items.remove;
    layout->addLayout(listRow, 1);
    m_eventCosts = new QCheckBox("Include costs for events (see Event Type setup)", this);
    m_eventCosts->setObjectName("2043");
    layout->addWidget(m_eventCosts);
    layout->addLayout(MakeButtonRow(m_help, "3"));
    resize(620, 360);

    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
}

bool CCostProfileSetupDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("CostProfileDlg");
    m_list->InsertColumn(0, Translate("Description"));
    m_list->InsertColumn(1, Translate("Cost/Day"), CVTListCtrl::kDecimal);
    m_list->InsertColumn(2, Translate("Criterion"));
    m_list->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // The widths are shares of the visible area and add up to all of it: a viewport 600 wide gives
    // 150, 120 and 330.
    const int width = m_list->viewport()->width();
    m_list->setColumnWidth(0, width * 25 / 100);
    m_list->setColumnWidth(1, width * 20 / 100);
    m_list->setColumnWidth(2, width * 55 / 100);
    // Rows follow the profile's order: a row's position is its item's index.
    m_list->setSortingEnabled(false);
    m_list->header()->setSectionsClickable(false);
    FillList();
    return true;
}

// Emptying the list first makes each insertion an append, so charge i lands on row i. The new rows
// start unselected, hence both buttons go off.
void CCostProfileSetupDlg::FillList() {
    CBillingProfile* profile = m_document->GetDefaultBillingProfile();
    m_eventCosts->setChecked(profile->ChargeForEventCosts);
    m_list->DeleteAllItems();
    for (int i = 0; i < profile->GetChargeCount(); ++i)
        SetCostRow(i, true, profile->GetCharge(i));
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);
}

void CCostProfileSetupDlg::SetCostRow(int row, bool insert, CPeriodicCharge* item) {
    if (insert)
        row = m_list->InsertItem(row, item->Description);
    else
        m_list->SetItemText(row, 0, item->Description);
    const std::string symbol = m_document->GetCurrencySymbol();
    m_list->SetItemText(row, 1, FormatCurrency(item->Amount, symbol.c_str(), true));
    m_list->topLevelItem(row)->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_list->SetItemText(row, 2, CriterionText(*item));
    // The row keeps the pointer, not a copy. OnEdit() casts it back and writes through it, so the
    // item must be one the profile holds; a local charge would leave the row pointing at a dead
    // object.
    m_list->SetItemData(row, reinterpret_cast<quintptr>(item));
}

// Gives the first selected row, or -1 when there is none, which OnEdit() and OnDelete() take as
// nothing to do.
int CCostProfileSetupDlg::SelectedRow() const {
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        if (m_list->topLevelItem(row)->isSelected())
            return row;
    return -1;
}

void CCostProfileSetupDlg::UpdateButtons() {
    const bool selected = SelectedRow() != -1;
    m_edit->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void CCostProfileSetupDlg::OnAdd() {
    CAddEditCostItem dialog(m_document, this);
    dialog.m_addMode = true;
    if (dialog.DoModal() != platform::IDOK)
        return;
    CPeriodicCharge item(false);
    item.Amount = dialog.m_cost;
    item.Description = dialog.m_description;
    item.Period = dialog.m_class;
    item.FromAge = dialog.m_from;
    item.ToAge = dialog.m_to;
    CBillingProfile* profile = m_document->GetDefaultBillingProfile();
    // Counted before the charge is added, this is the index the new charge gets: with three
    // charges the row is 3, and afterwards GetChargeCount() - 1 is 3 too.
    const int row = m_list->GetItemCount();
    profile->AddCharge(item);
    SetCostRow(row, true, profile->GetCharge(profile->GetChargeCount() - 1));
    // The selection moves to the new row, and the signal this raises lets UpdateButtons() turn
    // Edit and Delete on.
    m_list->clearSelection();
    m_list->topLevelItem(row)->setSelected(true);
    m_list->scrollToItem(m_list->topLevelItem(row));
}

void CCostProfileSetupDlg::OnEdit() {
    const int row = SelectedRow();
    if (row == -1)
        return;
    auto* item = reinterpret_cast<CPeriodicCharge*>(m_list->GetItemData(row));
    CAddEditCostItem dialog(m_document, this);
    // The item dialog works on its own values, so cancelling it leaves the charge untouched.
    dialog.m_description = item->Description;
    dialog.m_cost = item->Amount;
    dialog.m_class = item->Period;
    dialog.m_from = item->FromAge;
    dialog.m_to = item->ToAge;
    if (dialog.DoModal() != platform::IDOK)
        return;
    item->Description = dialog.m_description;
    item->Amount = dialog.m_cost;
    item->Period = dialog.m_class;
    item->FromAge = dialog.m_from;
    item->ToAge = dialog.m_to;
    SetCostRow(row, false, item);
}

void CCostProfileSetupDlg::OnDelete() {
    const int row = SelectedRow();
    if (row == -1 ||
        TranslatedMessageBox("Are you sure you want to delete this cost item?", platform::MsgButtons::YesNo,
                             platform::MsgIcon::Question) != platform::IDYES)
        return;
    // Charge and row go together. If one stayed, the rows below would no longer match their charge
    // indexes, and the next deletion would remove the wrong charge.
    m_document->GetDefaultBillingProfile()->RemoveCharge(row);
    m_list->DeleteItem(row);
    UpdateButtons();
}

void CCostProfileSetupDlg::accept() {
    CBillingProfile* profile = m_document->GetDefaultBillingProfile();
    profile->ChargeForEventCosts = m_eventCosts->isChecked();
    bool saved = false;
    {
        // The inner block ends the wait cursor before a message box can appear.
        CWaitCursor wait;
        saved = profile->Save();
    }
    // After a failed save the dialog stays open with the changes still in the profile, so OK can
    // be tried again.
    if (!saved) {
        TranslatedMessageBox("Unable to save cost profile information.");
        return;
    }
    CBaseDialog::accept();
}

void CCostProfileSetupDlg::reject() {
    // The changes made here are dropped: the next use reads the stored profile again.
    m_document->ReleaseDefaultBillingProfile();
    CBaseDialog::reject();
}
