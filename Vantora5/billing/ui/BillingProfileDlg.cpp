/*
 * Edits a billing profile on private copies of its charges and hands them over only on OK. Each
 * list row carries a pointer to a charge owned by m_rowCharges; adding, editing and deleting work
 * on those copies, so Cancel leaves the profile untouched. accept() checks the fields and the
 * uniqueness of the name, replaces the profile's contents with the dialog's, saves, and puts the
 * old contents back if saving fails. Row and copy must be created and removed together, or a row
 * would point to a deleted charge.
 */
#include "billing/ui/BillingProfileDlg.h"

#include "billing/BillingProfile.h"
#include "billing/ui/AddEditPeriodicChargeDlg.h"
#include "billing/ui/ItemList.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "model/Formatting.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/WaitCursor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The lookup may find no profile. The dialog then still opens, with empty values, but accept()
// refuses to store anything.
CBillingProfileDlg::CBillingProfileDlg(CVantoraDoc* document, int profileID, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document),
      m_profile(document->GetObjectList().FindByID<CBillingProfile>(profileID)) {
    setWindowTitle("Billing Profile");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName("1739");
    m_name->setMaxLength(25);
    form->addRow(new QLabel("Profile Name:", this), m_name);
    layout->addLayout(form);
    layout->addWidget(new QLabel("Periodic Charges:", this));
    // MakeItemList fills this struct with the list and its buttons and returns the layout that
    // holds them; the members keep the pointers for the connections below.
    CItemList charges;
    QHBoxLayout* listRow = MakeItemList(this, "1740", true, charges);
    m_charges = charges.list;
    m_add = charges.add;
    m_edit = charges.edit;
    m_delete = charges.remove;
    layout->addLayout(listRow, 1);

    auto* weightRow = new QHBoxLayout;
    m_weightGainOn = new QCheckBox("Weight Gain:     $", this);
    m_weightGainOn->setObjectName("2039");
    m_weightGain = new QLineEdit(this);
    m_weightGain->setObjectName("1741");
    m_weightUnit = new QLabel("per pound", this);
    m_weightUnit->setObjectName("1742");
    weightRow->addWidget(m_weightGainOn);
    weightRow->addWidget(m_weightGain);
    weightRow->addWidget(m_weightUnit);
    weightRow->addStretch();
    layout->addLayout(weightRow);
    m_eventCosts = new QCheckBox("Charge for event costs (see Event Type setup)", this);
    m_eventCosts->setObjectName("1743");
    layout->addWidget(m_eventCosts);
    layout->addLayout(MakeButtonRow(m_help, "3"));
    resize(660, 380);

    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_charges, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_charges, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    // Later clicks on the box enable or disable the amount directly; the starting state is set in
    // OnInitDialog.
    connect(m_weightGainOn, &QCheckBox::toggled, m_weightGain, &QWidget::setEnabled);
}

// Defined here because destroying m_rowCharges needs the complete CPeriodicCharge type.
CBillingProfileDlg::~CBillingProfileDlg() = default;

bool CBillingProfileDlg::OnInitDialog() {
    const std::string symbol = m_document->GetCurrencySymbol();
    platform::Currency weightGain;
    if (m_profile) {
        m_name->setText(QString::fromStdString(m_profile->Name));
        m_eventCosts->setChecked(m_profile->ChargeForEventCosts);
        weightGain = m_profile->WeightGainCharge;
    }
    // The profile has no separate switch for weight gain: a default amount means it is off. A box
    // ticked with a zero amount therefore shows unticked the next time.
    const bool weightGainOn = weightGain != platform::Currency();
    m_weightGainOn->setChecked(weightGainOn);
    CBaseDialog::OnInitDialog();
    if (m_document->GetHerdSettings().UseMetricMeasurements)
        m_weightUnit->setText(QString::fromStdString(Translate("per kg")));
    m_help->SetHelpTopic("BillingProfileDlg");
    // Needed although the box is connected to the field: setChecked(false) on a box that is
    // already unticked emits no signal, so the field would stay enabled.
    m_weightGain->setEnabled(weightGainOn);
    // The current column count is the insert position, so each heading goes to the end.
    // SetChargeRow writes to these columns by number and depends on this order.
    for (const char* heading : {"Description", "Period", "Charge", "From Age (Days)", "To Age (Days)"})
        m_charges->InsertColumn(m_charges->GetColumnCount(), Translate(heading));
    if (m_profile)
        for (const auto& charge : m_profile->Charges)
            SetChargeRow(-1, *charge);
    m_weightGainOn->setText(m_weightGainOn->text().replace("$", QString::fromStdString(symbol)));
    // This leaves the field unmodified, which accept() takes to mean that the stored amount
    // stands.
    m_weightGain->setText(QString::fromStdString(FormatCurrency(weightGain, symbol.c_str(), false)));
    UpdateButtons();
    return true;
}

// Valid only for an existing row, whose item data SetChargeRow has set. The list does not own the
// charge.
CPeriodicCharge* CBillingProfileDlg::RowCharge(int row) const {
    return reinterpret_cast<CPeriodicCharge*>(m_charges->GetItemData(row));
}

// Row -1 appends a row with its own copy of the charge. For an existing row the argument is not
// used: the texts come from the charge the row already points to, which OnEdit has had changed in
// place.
void CBillingProfileDlg::SetChargeRow(int row, const CPeriodicCharge& charge) {
    const CPeriodicCharge* shown = &charge;
    if (row == -1) {
        // Each copy has its own heap allocation, so the pointers kept in the rows stay valid when
        // the vector grows.
        m_rowCharges.push_back(std::make_unique<CPeriodicCharge>(charge));
        shown = m_rowCharges.back().get();
        row = m_charges->InsertItem(m_charges->GetItemCount(), shown->Description);
        m_charges->SetItemData(row, reinterpret_cast<quintptr>(shown));
    } else {
        shown = RowCharge(row);
    }
    const std::string symbol = m_document->GetCurrencySymbol();
    const bool oneTime = shown->Period == kChargeOneTime;
    m_charges->SetItemText(row, 0, shown->Description);
    m_charges->SetItemText(row, 1, PeriodText(shown->Period));
    m_charges->SetItemText(row, 2, FormatCurrency(shown->Amount, symbol.c_str(), true));
    // A one-time charge has no ages, so a dash replaces the stored numbers.
    m_charges->SetItemText(row, 3, oneTime ? "-" : std::to_string(shown->FromAge));
    m_charges->SetItemText(row, 4, oneTime ? "-" : std::to_string(shown->ToAge));
    for (int c = 0; c < m_charges->GetColumnCount(); ++c)
        m_charges->resizeColumnToContents(c);
}

// Editing needs exactly one selected row, deleting at least one.
void CBillingProfileDlg::UpdateButtons() {
    const auto selected = m_charges->selectedItems().size();
    m_edit->setEnabled(selected == 1);
    m_delete->setEnabled(selected >= 1);
}

// The dialog fills a local charge; on OK SetChargeRow copies it, on Cancel it is simply dropped.
void CBillingProfileDlg::OnAdd() {
    CPeriodicCharge charge(true);
    CAddEditPeriodicChargeDlg dialog(m_document, &charge, this);
    if (dialog.DoModal() == platform::IDOK)
        SetChargeRow(-1, charge);
}

// Edits the first selected row and stops there. A double-click arrives here without passing the
// Edit button, so finding no selected row must be harmless.
void CBillingProfileDlg::OnEdit() {
    for (int row = 0; row < m_charges->GetItemCount(); ++row) {
        if (!m_charges->topLevelItem(row)->isSelected())
            continue;
        // The dialog gets the row's own charge and writes to it only on OK, so Cancel needs no
        // undo.
        CAddEditPeriodicChargeDlg dialog(m_document, RowCharge(row), this);
        if (dialog.DoModal() == platform::IDOK)
            SetChargeRow(row, *RowCharge(row));
        return;
    }
}

void CBillingProfileDlg::OnDelete() {
    // Going from the bottom up keeps the rows still to be visited in place: with rows 1 and 3
    // selected, deleting 3 first leaves 1 where it was.
    for (int row = m_charges->GetItemCount() - 1; row >= 0; --row) {
        if (!m_charges->topLevelItem(row)->isSelected())
            continue;
        // Fetched before the row goes, since afterwards the same number names another row or none.
        // The charge is freed last, when no row points to it any more.
        CPeriodicCharge* charge = RowCharge(row);
        m_charges->DeleteItem(row);
        std::erase_if(m_rowCharges, [charge](const auto& c) { return c.get() == charge; });
    }
    UpdateButtons();
}

void CBillingProfileDlg::accept() {
    if (!m_profile) {
        ShowMessageText("No profile found");
        return;
    }
    std::string name;
    // An amount left as shown keeps its stored value, also beyond the cents the field shows.
    platform::Currency weightGain = m_profile->WeightGainCharge;
    // The amount is read only while the box is ticked, so unusable text in the disabled field
    // cannot block OK.
    if (!ReadText(m_name, name, 25) || (m_weightGainOn->isChecked() && m_weightGain->isModified() &&
                                        !ReadCurrencyAmount(m_weightGain, weightGain)))
        return;
    if (name.empty()) {
        TranslatedMessageBox("Please provide a name for this billing profile.");
        m_name->setFocus();
        return;
    }
    CWaitCursor wait;
    CVantoraObjectList& objects = m_document->GetObjectList();
    const platform::DateTime today = GetToday();
    // The cursor carries the search position from the first call to the next.
    int cursor = 0;
    CBillingProfile* same = objects.FindFirstByProperty<CBillingProfile>(cursor, "Name", name, today);
    // A profile that keeps its name finds itself first, so the search goes on once more; only
    // another profile counts as a duplicate.
    if (same == m_profile)
        same = objects.FindNextByProperty<CBillingProfile>(cursor, "Name", name, today);
    if (same) {
        TranslatedMessageBox("Another billing profile already uses this name. Please provide another name.");
        m_name->setFocus();
        return;
    }
    // The profile takes the dialog's values only when they are stored, so a failed save leaves
    // memory equal to the herd file.
    std::vector<std::unique_ptr<CPeriodicCharge>> before;
    // Empties the profile's list for the rows added below, while the old charges stay alive in the
    // local vector in case they are needed again.
    before.swap(m_profile->Charges);
    const std::string nameBefore = m_profile->Name;
    const bool eventCostsBefore = m_profile->ChargeForEventCosts;
    const platform::Currency weightGainBefore = m_profile->WeightGainCharge;
    for (int row = 0; row < m_charges->GetItemCount(); ++row)
        m_profile->AddCharge(*RowCharge(row));
    m_profile->Name = name;
    m_profile->ChargeForEventCosts = m_eventCosts->isChecked();
    // An unticked box stores the default amount, which OnInitDialog reads back as off.
    m_profile->WeightGainCharge = m_weightGainOn->isChecked() ? weightGain : platform::Currency();
    if (!m_profile->Save()) {
        // Swapping again restores the old charges and leaves the rejected ones in the local
        // vector, which deletes them on return. The rows still have their own copies, so the user
        // can press OK again.
        m_profile->Charges.swap(before);
        m_profile->Name = nameBefore;
        m_profile->ChargeForEventCosts = eventCostsBefore;
        m_profile->WeightGainCharge = weightGainBefore;
        TranslatedMessageBox("Unable to save billing profile.");
        return;
    }
    CBaseDialog::accept();
}
