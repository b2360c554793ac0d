/*
 * Edits a charge through the caller's pointer, but touches it only at the end of a successful
 * accept(). OnInitDialog copies the charge into the controls, and the chosen period decides
 * whether the age fields are enabled and, on OK, whether they are read at all. The period table
 * serves both the dialog's list and PeriodText, so other windows name a period in the same words.
 */
#include "billing/ui/AddEditPeriodicChargeDlg.h"

#include "billing/BillingProfile.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The periods in the order the list offers them.
const std::pair<int, const char*> kPeriods[] = {{kChargeDaily, "Daily"},     {kChargeWeekly, "Weekly"},
                                                {kChargeMonthly, "Monthly"}, {kChargeQuarterly, "Quarterly"},
                                                {kChargeYearly, "Yearly"},   {kChargeOneTime, "One-time"}};

QLabel* Text(const char* text, const char* id, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(id);
    return label;
}

} // namespace

// A linear search through the table that also fills the period list, so a new period needs adding
// in one place only.
std::string PeriodText(int period) {
    for (const auto& [code, text] : kPeriods)
        if (code == period)
            return Translate(text);
    return {};
}

// Keeps the charge pointer without owning it. The charge must exist and outlive the dialog, as
// both OnInitDialog and accept() use it without a null check.
CAddEditPeriodicChargeDlg::CAddEditPeriodicChargeDlg(CHerdDocument* document, CPeriodicCharge* charge,
                                                     QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_charge(charge) {
    setWindowTitle("Add/Edit Periodic Charge");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_description = new QLineEdit(this);
    m_description->setObjectName("1506");
    m_description->setMaxLength(25);
    form->addRow(new QLabel("Description:", this), m_description);
    m_period = new QComboBox(this);
    m_period->setObjectName("1747");
    form->addRow(new QLabel("Period:", this), m_period);
    m_amountLabel = Text("Charge:   $", "1992", this);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName("1748");
    form->addRow(m_amountLabel, m_amount);
    layout->addLayout(form);

    auto* ages = new QHBoxLayout;
    m_ageTexts[0] = Text("Apply this charge when heifer is between", "1614", this);
    m_fromAge = new QLineEdit(this);
    m_fromAge->setObjectName("1749");
    m_ageTexts[1] = Text("days and", "1615", this);
    m_toAge = new QLineEdit(this);
    m_toAge->setObjectName("1750");
    m_ageTexts[2] = Text("days old.", "1618", this);
    // The age texts are stored as QWidget pointers, so only the two edits need a cast for the list
    // to have one element type.
    for (QWidget* w : {m_ageTexts[0], static_cast<QWidget*>(m_fromAge), m_ageTexts[1],
                       static_cast<QWidget*>(m_toAge), m_ageTexts[2]})
        ages->addWidget(w);
    layout->addLayout(ages);
    layout->addLayout(MakeButtonRow(m_help, "3"));
    connect(m_period, &QComboBox::currentIndexChanged, this, [this] { OnPeriodChanged(); });
}

bool CAddEditPeriodicChargeDlg::OnInitDialog() {
    m_description->setText(QString::fromStdString(m_charge->Description));
    m_fromAge->setText(QString::number(m_charge->FromAge));
    m_toAge->setText(QString::number(m_charge->ToAge));
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("AddEditPeriodicChargeDlg");
    {
        // Keeps the automatic selection of the first added item from reaching OnPeriodChanged
        // before the charge's own period is selected.
        const QSignalBlocker quiet(m_period);
        for (const auto& [code, text] : kPeriods)
            m_period->addItem(QString::fromStdString(Translate(text)), code);
        // A period code outside the table gives -1, which leaves the list without a selection;
        // accept() then asks for a period instead of silently taking the first one.
        m_period->setCurrentIndex(m_period->findData(m_charge->Period));
    }
    // Called by hand because the selection above was made with signals blocked.
    OnPeriodChanged();
    const std::string symbol = m_document->GetCurrencySymbol();
    m_amountLabel->setText(m_amountLabel->text().replace("$", QString::fromStdString(symbol)));
    // Setting the text clears the modified flag, so accept() reads the amount again only if the
    // user typed in the field.
    m_amount->setText(QString::fromStdString(FormatCurrency(m_charge->Amount, symbol.c_str(), false)));
    return true;
}

// Enables the age fields and their texts for every period but the one-time one. Without a
// selection they stay as they are. Disabled fields keep their text, so switching to One-time and
// back loses no ages while the dialog is open.
void CAddEditPeriodicChargeDlg::OnPeriodChanged() {
    if (m_period->currentIndex() < 0)
        return;
    const bool ranged = m_period->currentData().toInt() != kChargeOneTime;
    for (QWidget* w : {m_ageTexts[0], static_cast<QWidget*>(m_fromAge), m_ageTexts[1],
                       static_cast<QWidget*>(m_toAge), m_ageTexts[2]})
        w->setEnabled(ranged);
}

// Works on locals until all checks have passed; an early return leaves the charge unchanged and
// the dialog open.
void CAddEditPeriodicChargeDlg::accept() {
    std::string description;
    platform::Currency amount;
    // An amount left as shown keeps its stored value, also beyond the cents the field shows.
    amount = m_charge->Amount;
    if (!ReadText(m_description, description, 25) ||
        (m_amount->isModified() && !ReadCurrencyAmount(m_amount, amount)))
        return;
    // With no selection the ages are not read, so the user is told about the missing period rather
    // than about an age.
    const int period = m_period->currentIndex() < 0 ? -1 : m_period->currentData().toInt();
    // These zeros are what a one-time charge stores: a weekly charge for 100 to 400 days changed
    // to One-time ends up with 0 and 0, and its former ages are gone after OK.
    int fromAge = 0;
    int toAge = 0;
    // A one-time charge has no ages.
    if (period != -1 && period != kChargeOneTime &&
        (!ReadWholeNumber(m_fromAge, fromAge, 0, 5000) || !ReadWholeNumber(m_toAge, toAge, 0, 5000)))
        return;
    if (description.empty()) {
        TranslatedMessageBox("Please provide a description for this charge.");
        m_description->setFocus();
        return;
    }
    if (period == -1) {
        TranslatedMessageBox("Please select a period for this charge.");
        m_period->setFocus();
        return;
    }
    // The zeros of a one-time charge pass, as does a range of one day such as 100 to 100; 400 to
    // 100 is refused.
    if (toAge < fromAge) {
        TranslatedMessageBox("The age range is invalid.");
        m_fromAge->setFocus();
        return;
    }
    m_charge->Period = period;
    m_charge->Amount = amount;
    m_charge->Description = description;
    m_charge->FromAge = fromAge;
    m_charge->ToAge = toAge;
    CBaseDialog::accept();
}
