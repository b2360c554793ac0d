/*
 * Shows the growth records of one day and takes new ones through an entry line below them. The
 * date governs the rest: FillForDate rebuilds both the choice of animals and the list for it.
 * OnAnimalChosen brings an animal's stored values into the fields, OnAdd stores the fields and
 * replaces the animal's row, and OnDelete removes the selected records. Each row carries its
 * animal's ID as item data, which links the list to the records. A value of -1 means no
 * measurement, or no animal where an ID is expected.
 */
#include "events/ui/EnterGrowthDataDlg.h"

#include "animaldetails/GrowthPage.h"
#include "animaldetails/ui/AnimalEventView.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "document/VantoraDoc.h"
#include "events/GrowthDataEntry.h"
#include "model/Animal.h"
#include "model/HerdSettings.h"
#include "platform/core/Profile.h"
#include "testday/ui/ConfirmationSound.h"
#include "windowkit/ui/ControlId.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The whole text is selected when an edit gets the focus, so a new value replaces the old.
class CSelectingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // The selection is queued because a mouse click that gives the focus is handled after this
    // event and would set the cursor, undoing a selection made right away.
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        QMetaObject::invokeMethod(this, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
};

} // namespace

CEnterGrowthDataDlg::CEnterGrowthDataDlg(CVantoraDoc* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document) {
    setWindowTitle("Enter Growth Data");
    auto* layout = new QVBoxLayout(this);
    auto* instructions = WithId(
        new QLabel(
            "To enter a new record, type the Barn Name or Number or select it from the list. Enter the "
            "data and then press Enter on your keyboard or click on the Add button.",
            this),
        1524);
    instructions->setWordWrap(true);
    layout->addWidget(instructions);
    auto* dateRow = new QHBoxLayout;
    m_date = WithId(new CVTDateCtrl(this), 2077);
    dateRow->addWidget(new QLabel("Date:", this));
    dateRow->addWidget(m_date);
    dateRow->addStretch();
    layout->addLayout(dateRow);
    m_list = WithId(new CVTListCtrl(this), 1167);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_list, 1);

    auto* entry = new QGridLayout;
    m_animal = WithId(new QComboBox(this), 1003);
    // Names can be typed, but NoInsert keeps Enter from adding the text as a new item. Such an
    // item would have no animal ID, and ChosenAnimal would still find it.
    m_animal->setEditable(true);
    m_animal->setInsertPolicy(QComboBox::NoInsert);
    m_weight = WithId(new CSelectingEdit(this), 1725);
    m_height = WithId(new CSelectingEdit(this), 1726);
    m_bcs = WithId(new CSelectingEdit(this), 1734);
    m_weightLabel = WithId(new QLabel(this), 1787);
    m_heightLabel = WithId(new QLabel(this), 1788);
    entry->addWidget(new QLabel("Barn Name/Nbr", this), 0, 0);
    entry->addWidget(m_weightLabel, 0, 1);
    entry->addWidget(m_heightLabel, 0, 2);
    entry->addWidget(new QLabel("Body Cond Score", this), 0, 3);
    entry->addWidget(m_animal, 1, 0);
    entry->addWidget(m_weight, 1, 1);
    entry->addWidget(m_height, 1, 2);
    entry->addWidget(m_bcs, 1, 3);
    layout->addLayout(entry);
    m_sound = WithId(new QCheckBox("Play sound when adding record.", this), 2041);
    layout->addWidget(m_sound);
    layout->addLayout(MakeButtonRow(m_help, "1368", "Add"));
    findChild<QPushButton*>("1")->setObjectName("1172");
    auto* close = findChild<QPushButton*>("2");
    close->setText("Close");
    m_delete = WithId(new QPushButton("Delete", this), 1173);
    // The button row was added last, so it is the layout's last item. Index 1 puts Delete in
    // second place, and the cast relies on the row being a QHBoxLayout.
    static_cast<QHBoxLayout*>(layout->itemAt(layout->count() - 1)->layout())->insertWidget(1, m_delete);

    connect(m_date, &CVTDateCtrl::dateChanged, this, [this] {
        CWaitCursor wait;
        FillForDate();
    });
    // A typed name arrives through editingFinished, a pick from the drop-down through activated.
    // Qt emits activated only for user actions, so resetting the box in code does not trigger it.
    connect(m_animal->lineEdit(), &QLineEdit::editingFinished, this, [this] { OnAnimalChosen(); });
    connect(m_animal, &QComboBox::activated, this, [this] { OnAnimalChosen(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_delete->setEnabled(!SelectedListRows(*m_list).empty()); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
}

bool CEnterGrowthDataDlg::OnInitDialog() {
    // These labels are put together below from parts that are already translated, so they are
    // excluded before the base class initializes the dialog.
    ExcludeFromTranslation(1787);
    ExcludeFromTranslation(1788);
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("EnterGrowthDataDlg");
    const bool metric = m_document->GetHerdSettings().UseMetricMeasurements;
    // Before translation this gives "Weight (kg)" in metric herds and "Wt (Lbs)" in others.
    m_weightLabel->setText(
        Q(Translate(metric ? "Weight" : "Wt") + " (" + Translate(metric ? "kg" : "Lbs") + ")"));
    m_heightLabel->setText(
        Q(Translate(metric ? "Height" : "Ht") + " (" + Translate(metric ? "cm" : "Inches") + ")"));
    m_sound->setChecked(platform::Profile::GetInt("Settings", "Play Sounds", 1) != 0);
    const int width = std::max(m_list->viewport()->width(), 400);
    const char* const headings[] = {"Barn Name/Nbr", "Weight", "Height", "Body Cond Score"};
    for (int c = 0; c < 4; ++c)
        m_list->InsertColumn(c, Translate(headings[c]), c == 0 ? CVTListCtrl::kText : CVTListCtrl::kDecimal,
                             width / 4);
    m_delete->setEnabled(false);
    {
        // Without the blocker, setting the date could run FillForDate through the signal and the
        // list would be filled twice. The direct call below fills it once in any case.
        const QSignalBlocker block(m_date);
        m_date->SetDate(GetToday());
    }
    FillForDate();
    m_animal->setFocus();
    return true;
}

// Membership and names are taken as of the chosen day, so an animal that was in the herd then is
// offered under the name it had then. Both lists are emptied first, so no rows of another day
// remain if reading the records fails.
void CEnterGrowthDataDlg::FillForDate() {
    const platform::DateTime day = m_date->GetDate();
    m_animal->clear();
    m_list->DeleteAllItems();
    const std::string yes = Translate("Yes");
    CVantoraObjectList& objects = m_document->GetObjectList();
    int cursor = -1;
    for (auto* animal = objects.FindFirstOfKind<CAnimal>(cursor); animal;
         animal = objects.FindNextOfKind<CAnimal>(cursor))
        if (animal->GetPropertyValue("In Herd", day) == yes)
            m_animal->addItem(Q(animal->GetPropertyValue("Barn Name", day)), animal->GetID());
    // Sorting the model moves each ID along with its name. The index is reset afterwards because
    // Qt selects the first item added to an empty box, and no animal should be preselected.
    m_animal->model()->sort(0);
    m_animal->setCurrentIndex(-1);
    m_animal->setEditText(QString());
    try {
        for (const GrowthDayLine& line : ReadGrowthDay(*m_document, day)) {
            const int row = m_list->InsertItem(m_list->GetItemCount(), line.Cells[0]);
            for (int c = 1; c < 4; ++c)
                m_list->SetItemText(row, c, line.Cells[static_cast<size_t>(c)]);
            m_list->SetItemData(row, static_cast<quintptr>(line.AnimalID));
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get growth data from database", e);
    }
}

// The text is looked up instead of using the current index, which can lag behind what was typed.
// The match is exact and case-sensitive, so "bella" does not find "Bella" and gives -1.
int CEnterGrowthDataDlg::ChosenAnimal() const {
    const int at = m_animal->findText(m_animal->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    return at < 0 ? -1 : m_animal->itemData(at).toInt();
}

// A text that matches no animal is passed over silently, as the user may still be typing; OnAdd is
// the one to complain. Only measurements found in the record are written, and the other fields
// stay as they are.
void CEnterGrowthDataDlg::OnAnimalChosen() {
    const int animalID = ChosenAnimal();
    if (animalID == -1)
        return;
    double weight = -1, height = -1, bcs = -1;
    try {
        if (!ReadAnimalGrowthDay(*m_document, animalID, m_date->GetDate(), weight, height, bcs))
            return;
    } catch (CVTDBException& e) {
        ReportDBException("Error checking for growth data for this animal", e);
        return;
    }
    // Weight and height appear as whole numbers, so a stored 452.6 shows as 453, while the score
    // keeps one decimal.
    if (weight >= 0)
        m_weight->setText(QString::number(std::lround(weight)));
    if (height >= 0)
        m_height->setText(QString::number(std::lround(height)));
    if (bcs >= 0)
        m_bcs->setText(NumberText(bcs, 1));
}

void CEnterGrowthDataDlg::OnAdd() {
    const int animalID = ChosenAnimal();
    if (animalID == -1) {
        TranslatedMessageBox("Select a barn name or number from the list.");
        m_animal->setFocus();
        return;
    }
    const MeasurementLimits limits =
        GetMeasurementLimits(m_document->GetHerdSettings().UseMetricMeasurements);
    double weight = -1, height = -1, bcs = -1;
    // The chain stops at the first field that is refused. A field left empty keeps its -1, which
    // the next check uses to tell whether anything was entered at all.
    if (!ReadOptionalNumber(m_weight, weight, 1, limits.weight) ||
        !ReadOptionalNumber(m_height, height, 1, limits.height) || !ReadOptionalNumber(m_bcs, bcs, 1, 5))
        return;
    if (weight < 0 && height < 0 && bcs < 0) {
        TranslatedMessageBox(
            "You must provide a value for at least one of the measurements (weight, height, and/or BCS).");
        return;
    }
    CAnimal* animal = m_document->GetObjectList().FindByID<CAnimal>(animalID);
    if (!animal)
        return;
    {
        // If nothing was stored, the list and the fields stay untouched.
        CWaitCursor wait;
        if (!StoreGrowthDay(*m_document, *animal, m_date->GetDate(), weight, height, bcs))
            return;
    }
    // The animal's earlier record of the day was replaced: its line goes.
    for (int row = m_list->GetItemCount() - 1; row >= 0; --row)
        if (static_cast<int>(m_list->GetItemData(row)) == animalID)
            m_list->DeleteItem(row);
    // The name comes from the combo box, so the line has to be built before the box is reset
    // below. The new row goes to the end, even when it replaces one further up.
    const GrowthDayLine line =
        MakeGrowthDayLine(animalID, m_animal->currentText().toStdString(), weight, height, bcs);
    const int row = m_list->InsertItem(m_list->GetItemCount(), line.Cells[0]);
    for (int c = 1; c < 4; ++c)
        m_list->SetItemText(row, c, line.Cells[static_cast<size_t>(c)]);
    m_list->SetItemData(row, static_cast<quintptr>(animalID));
    m_list->clearSelection();
    m_list->topLevelItem(row)->setSelected(true);
    m_list->scrollToItem(m_list->topLevelItem(row));
    // The date is left alone, so the next animal can be entered for the same day at once.
    m_animal->setCurrentIndex(-1);
    m_animal->setEditText(QString());
    for (QLineEdit* edit : {m_weight, m_height, m_bcs})
        edit->clear();
    m_animal->setFocus();
    if (m_sound->isChecked())
        PlayConfirmationSound();
}

void CEnterGrowthDataDlg::OnDelete() {
    const platform::DateTime day = m_date->GetDate();
    std::vector<int> rows = SelectedListRows(*m_list);
    // Rows are deleted from the last to the first, because removing one shifts those below it.
    // With rows 2 and 5 selected, 5 goes first and 2 is still the right index.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int animalID = static_cast<int>(m_list->GetItemData(*it));
        try {
            // The ID is passed beside the pointer, since the lookup may find no animal for it.
            DeleteGrowthDay(*m_document, m_document->GetObjectList().FindByID<CAnimal>(animalID), animalID,
                            day);
        } catch (CVTDBException& e) {
            // A failure ends the loop: rows already handled are gone, the remaining ones stay
            // listed and selected.
            ReportDBException("Cannot delete growth data", e);
            return;
        }
        // The row goes only after its record has been deleted, which keeps the list in step with
        // the database.
        m_list->DeleteItem(*it);
    }
}

// The sound setting uses the same profile key as the enrolment dialogs, so a change here applies
// there too.
void CEnterGrowthDataDlg::reject() {
    platform::Profile::WriteInt("Settings", "Play Sounds", m_sound->isChecked() ? 1 : 0);
    CBaseDialog::reject();
}
