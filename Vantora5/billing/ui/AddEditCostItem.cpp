/*
 * Lets the user enter one daily cost for a class of animals, working on copies in the widgets
 * until OK. OnInitDialog fills the controls from the public members, the class list then drives
 * which range fields are usable and which unit is shown, and accept() reads and checks everything
 * before it writes the members back. A refused or cancelled dialog therefore leaves the members as
 * the caller set them. Class code -1 stands for no selection throughout and cannot be accepted.
 */
#include "billing/ui/AddEditCostItem.h"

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
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The classes in the order the list offers them; the first entry selects none.
const std::pair<int, const char*> kClasses[] = {
    {-1, "-- Select --"},
    {kCostYoungNonMilking, "Young non-milking production animals"},
    {kCostYoungPreFresh, "Young pre-fresh animals"},
    {kCostInMilk, "Animals in milk"},
    {kCostDry, "Dry animals (between lactations)"},
    {kCostMeat, "Meat animals"},
    {kCostAll, "All animals"}};

// Classes whose from and to fields are disabled and whose range order is not checked. The code -1
// is not among them, so a caller that must exclude "no class" tests for it separately, as
// UpdateRangeControls does.
bool HasNoRange(int costClass) {
    return costClass == kCostYoungPreFresh || costClass == kCostDry;
}

QLabel* Text(const char* text, const char* id, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(id);
    return label;
}

// The validator keeps typing to non-negative whole numbers of at most eight digits. The edit is
// its parent and so deletes it.
QLineEdit* Digits(const char* id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(id);
    edit->setValidator(new QIntValidator(0, 99999999, edit));
    return edit;
}

} // namespace

// Only builds the controls; the values come in OnInitDialog, because the caller sets the members
// after construction. The object names are the numbers by which controls are addressed, as with
// 1831 for the unit label below.
CAddEditCostItem::CAddEditCostItem(CHerdDocument* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document) {
    setWindowTitle("Add Cost Item");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_descriptionEdit = new QLineEdit(this);
    m_descriptionEdit->setObjectName("1506");
    m_descriptionEdit->setMaxLength(25);
    form->addRow(new QLabel("Description:", this), m_descriptionEdit);
    m_classList = new QComboBox(this);
    m_classList->setObjectName("1828");
    form->addRow(new QLabel("Apply this cost to:", this), m_classList);
    layout->addLayout(form);
    auto* range = new QHBoxLayout;
    m_fromText = Text("from", "1288", this);
    m_fromEdit = Digits("1321", this);
    m_toText = Text("to", "1256", this);
    m_toEdit = Digits("1322", this);
    m_unit = Text("", "1831", this);
    // The casts give the braced list a single element type, which a mix of label and edit pointers
    // would not have.
    for (QWidget* w :
         {static_cast<QWidget*>(m_fromText), static_cast<QWidget*>(m_fromEdit),
          static_cast<QWidget*>(m_toText), static_cast<QWidget*>(m_toEdit), static_cast<QWidget*>(m_unit)})
        range->addWidget(w);
    range->addStretch();
    layout->addLayout(range);
    auto* cost = new QHBoxLayout;
    m_costLabel = Text("Cost:   $", "1717", this);
    m_costEdit = new QLineEdit(this);
    m_costEdit->setObjectName("1718");
    cost->addWidget(m_costLabel);
    cost->addWidget(m_costEdit);
    cost->addWidget(new QLabel("per day", this));
    cost->addStretch();
    layout->addLayout(cost);
    layout->addLayout(MakeButtonRow(m_help, "3"));
    // The unit is the program's own text, set in the interface language.
    ExcludeFromTranslation(1831);
    connect(m_classList, &QComboBox::currentIndexChanged, this, [this] { UpdateRangeControls(); });
}

bool CAddEditCostItem::OnInitDialog() {
    m_descriptionEdit->setText(QString::fromStdString(m_description));
    m_fromEdit->setText(QString::number(m_from));
    m_toEdit->setText(QString::number(m_to));
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("AddEditCostItemDlg");
    if (!m_addMode)
        setWindowTitle(QString::fromStdString(Translate("Edit Cost Item")));
    {
        // Qt selects the first item added to an empty list and signals the change. With signals
        // blocked, UpdateRangeControls does not run on a half-filled list; it is called once by
        // hand further down.
        const QSignalBlocker quiet(m_classList);
        for (const auto& [code, text] : kClasses)
            m_classList->addItem(QString::fromStdString(Translate(text)), code);
        // The default class -1 finds the "-- Select --" entry by its own code. A code that is not
        // in the table gives position -1 and falls back to that same entry, so the user has to
        // choose a class before OK succeeds.
        const int position = m_classList->findData(m_class);
        m_classList->setCurrentIndex(position < 0 ? 0 : position);
    }
    const std::string symbol = m_document->GetCurrencySymbol();
    // setText also resets the field's modified flag, and accept() relies on that flag to tell a
    // typed amount from the one shown here.
    m_costEdit->setText(QString::fromStdString(FormatCurrency(m_cost, symbol.c_str(), false)));
    UpdateRangeControls();
    m_costLabel->setText(m_costLabel->text().replace("$", QString::fromStdString(symbol)));
    return true;
}

int CAddEditCostItem::GetSelectedClass() const {
    return m_classList->currentIndex() < 0 ? -1 : m_classList->currentData().toInt();
}

// Must run after each change of class. For animals in milk it shows the DIM unit and enables both
// fields; for dry animals the unit is empty and both fields are disabled, though they keep their
// text.
void CAddEditCostItem::UpdateRangeControls() {
    const int costClass = GetSelectedClass();
    std::string unit;
    if (costClass == kCostYoungNonMilking || costClass == kCostMeat || costClass == kCostAll)
        unit = Translate("days old");
    else if (costClass == kCostInMilk)
        unit = Translate("days in milk (DIM)");
    m_unit->setText(QString::fromStdString(unit));
    const bool ranged = costClass != -1 && !HasNoRange(costClass);
    for (QWidget* w : {static_cast<QWidget*>(m_fromText), static_cast<QWidget*>(m_fromEdit),
                       static_cast<QWidget*>(m_toText), static_cast<QWidget*>(m_toEdit)})
        w->setEnabled(ranged);
}

// Reads all fields into locals first, then checks them in turn; each failed check returns with the
// dialog still open.
void CAddEditCostItem::accept() {
    std::string description;
    platform::Currency cost;
    // An amount left as shown keeps its stored value, also beyond the cents the field shows.
    cost = m_cost;
    if (!ReadText(m_descriptionEdit, description, 25) ||
        (m_costEdit->isModified() && !ReadCurrencyAmount(m_costEdit, cost)))
        return;
    const int costClass = GetSelectedClass();
    // Starting from the stored range is what lets a dry animal's item keep it, since the fields
    // are then not read.
    int from = m_from;
    int to = m_to;
    // A dry animal's cost has no range: the item keeps the one it had.
    if (costClass != kCostDry && (!ReadWholeNumber(m_fromEdit, from) || !ReadWholeNumber(m_toEdit, to)))
        return;
    if (description.empty()) {
        TranslatedMessageBox("Please enter a description.");
        m_descriptionEdit->setFocus();
        return;
    }
    if (costClass == -1) {
        TranslatedMessageBox("Please select what type of animal to apply this cost to.");
        m_classList->setFocus();
        return;
    }
    // Equal ends are allowed: 30 to 30 passes, 30 to 10 is refused.
    if (to < from && !HasNoRange(costClass)) {
        TranslatedMessageBox("'From' cannot be more than 'To'.");
        FocusControl(m_fromEdit);
        return;
    }
    // The members change together and only here, after the last check, so the caller never sees a
    // partly updated item.
    m_description = description;
    m_cost = cost;
    m_class = costClass;
    m_from = from;
    m_to = to;
    CBaseDialog::accept();
}
