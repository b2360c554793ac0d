/*
 * Enters milk test values for many animals under one test date, with the stored rows shown in a
 * list. OnTestDateChanged drives the window: it reads the date, sets up the milking list, loads
 * the rows and fills the barn names, and UpdateControls then enables what fits. As the enabled
 * state of the milking list tells milkings from whole days, it must be set before rows are loaded
 * or saved. OnAdd and OnDelete change the database first and then the one row concerned, while
 * wider changes reload the list. The window is registered with the RFID reader while open, so a
 * tag read can select the animal.
 */
#include "testday/ui/EnterTestDataDlg.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "database/VTRecordSet.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "platform/core/Profile.h"
#include "testday/RFIDReader.h"
#include "testday/TestDates.h"
#include "testday/TestDaySave.h"
#include "testday/ui/ConfirmationSound.h"
#include "testday/ui/EstimateTestDataDlg.h"
#include "testday/ui/NewTestDateDlg.h"
#include "testday/ui/TestDatesDlg.h"
#include "testday/ui/TestDayDataEntryDlg.h"
#include "testday/ui/TestDayEntryFields.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/HerdWindowServices.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Zero and negative amounts both show as "-". Others get two decimals, so 80.5 shows as 80.50.
std::string Weight(double v) {
    return v > 0 ? FormatText("%5.2f", v) : std::string("-");
}

// A fat or protein cell: its weight in the herd's unit, or its share of the milk in percent mode
// ("-" without milk to share).
std::string FatProteinCell(double pounds, double milkPounds, bool percent, bool metric) {
    if (pounds <= 0)
        return "-";
    if (percent)
        return milkPounds > 0 ? Weight(pounds * 100 / milkPounds) : std::string("-");
    return Weight(PoundsToWeight(pounds, metric));
}

QPushButton* Button(QWidget* parent, const char* text, int id) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    return b;
}

} // namespace

CEnterTestDataDlg::CEnterTestDataDlg(CHerdDocument* document, IHerdWindowServices* services, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_services(services) {
    setWindowTitle("Enter Test Data");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel("Test Date:", this), 0, 0);
    m_dates = new QComboBox(this);
    m_dates->setObjectName("1165");
    top->addWidget(m_dates, 0, 1);
    m_new = Button(this, "New...", 1348);
    top->addWidget(m_new, 0, 2);
    m_manage = Button(this, "Manage Test Dates...", 1166);
    top->addWidget(m_manage, 0, 3);
    top->addWidget(new QLabel("Milking:", this), 1, 0);
    m_milkings = new QComboBox(this);
    m_milkings->setObjectName("1503");
    top->addWidget(m_milkings, 1, 1);
    m_estimate = Button(this, "Estimate Test Data for This Milking", 1413);
    top->addWidget(m_estimate, 1, 2, 1, 2);
    auto* units = new QGroupBox("Fat && Protein in:", this);
    auto* unitRow = new QHBoxLayout(units);
    m_weights = new QRadioButton("Lbs", units);
    m_weights->setObjectName("1489");
    m_percent = new QRadioButton("%", units);
    m_percent->setObjectName("1499");
    unitRow->addWidget(m_weights);
    unitRow->addWidget(m_percent);
    top->addWidget(units, 2, 0, 1, 2);
    m_quickEntry = Button(this, "Quick Entry...", 1878);
    top->addWidget(m_quickEntry, 2, 2);
    layout->addLayout(top);
    m_notes = new QLabel(this);
    m_notes->setObjectName("1399");
    layout->addWidget(m_notes);
    m_list = new CVTListCtrl(this);
    m_list->setObjectName("1167");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumSize(560, 240);
    layout->addWidget(m_list, 1);

    auto* entry = new QGridLayout;
    m_barnName = new QComboBox(this);
    m_barnName->setObjectName("1003");
    m_barnName->setEditable(true);
    // Without this, Enter in the box would add the typed text as a new entry, one that carries no
    // animal ID.
    m_barnName->setInsertPolicy(QComboBox::NoInsert);
    entry->addWidget(new QLabel("Barn Name/Nbr", this), 0, 0);
    entry->addWidget(m_barnName, 1, 0);
    // Puts a label in row 0 and its edit below it in row 1 of the same column. A label ID of 0
    // leaves the label without an object name, and labelOut hands back those labels that are
    // changed or disabled later.
    auto field = [&](int column, const char* label, int labelId, int id, QLabel** labelOut) {
        auto* l = new QLabel(label, this);
        if (labelId)
            l->setObjectName(QString::number(labelId));
        if (labelOut)
            *labelOut = l;
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::number(id));
        entry->addWidget(l, 0, column);
        entry->addWidget(e, 1, column);
        return e;
    };
    m_milk = field(1, "Milk Wt", 0, 1168, nullptr);
    m_fat = field(2, "Fat Wt", 1338, 1169, &m_fatLabel);
    m_protein = field(3, "Pro Wt", 1339, 1170, &m_proteinLabel);
    m_scc = field(4, "SCC", 1412, 1171, &m_sccLabel);
    m_time = field(5, "Milking Time", 1410, 1175, &m_timeLabel);
    m_secLabel = new QLabel("sec", this);
    m_secLabel->setObjectName("1411");
    entry->addWidget(m_secLabel, 1, 6);
    m_add = Button(this, "Add", 1172);
    m_add->setDefault(true);
    m_delete = Button(this, "Delete", 1173);
    entry->addWidget(m_add, 1, 7);
    entry->addWidget(m_delete, 1, 8);
    layout->addLayout(entry);
    m_instructions = new QLabel("Select an animal, type her values and click Add (or press Enter).", this);
    m_instructions->setObjectName("1524");
    layout->addWidget(m_instructions);
    m_sound = new QCheckBox("Play sound when adding record.", this);
    m_sound->setObjectName("2041");
    layout->addWidget(m_sound);
    // One button closes; Add is the default, so Enter in any entry field adds the row.
    layout->addLayout(MakeButtonRow(m_help, "1368", nullptr, "Close"));

    // activated and clicked are sent for the user's own choices, not for setCurrentIndex or
    // setChecked, so code that selects a date calls OnTestDateChanged itself.
    connect(m_dates, &QComboBox::activated, this, &CEnterTestDataDlg::OnTestDateChanged);
    connect(m_milkings, &QComboBox::activated, this, &CEnterTestDataDlg::OnMilkingChanged);
    connect(m_add, &QPushButton::clicked, this, &CEnterTestDataDlg::OnAdd);
    connect(m_delete, &QPushButton::clicked, this, &CEnterTestDataDlg::OnDelete);
    connect(m_new, &QPushButton::clicked, this, &CEnterTestDataDlg::OnNewTestDate);
    connect(m_manage, &QPushButton::clicked, this, &CEnterTestDataDlg::OnManageTestDates);
    connect(m_quickEntry, &QPushButton::clicked, this, &CEnterTestDataDlg::OnQuickEntry);
    connect(m_estimate, &QPushButton::clicked, this, &CEnterTestDataDlg::OnEstimate);
    connect(m_weights, &QRadioButton::clicked, this, &CEnterTestDataDlg::UpdateFatProteinLabels);
    connect(m_percent, &QRadioButton::clicked, this, &CEnterTestDataDlg::UpdateFatProteinLabels);
    // Delete depends on a selected row, so every change of selection has to pass through
    // UpdateControls.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CEnterTestDataDlg::UpdateControls);
    // The notes are the test's own text; the unit button reads the herd's unit, translated there.
    ExcludeFromTranslation(1399);
    ExcludeFromTranslation(1489);
}

// Covers a window destroyed without passing through reject(), which clears the flag. The reader
// was given this window as a target and must let go of it before it is gone.
CEnterTestDataDlg::~CEnterTestDataDlg() {
    if (m_registered)
        GetCurrentRFIDReader()->RemoveTargetWindow(this);
}

bool CEnterTestDataDlg::IsMetric() const {
    return m_document->GetHerdSettings().UseMetricMeasurements;
}

// The milking list is enabled just for a test date that records individual milkings. This flag
// chooses the table LoadList reads and the save and delete calls, so the list must not be disabled
// for any other reason.
bool CEnterTestDataDlg::IsMilkingMode() const {
    return m_milkings->isEnabled();
}

int CEnterTestDataDlg::SelectedTestID() const {
    return m_dates->currentIndex() < 0 ? -1 : m_dates->currentData().toInt();
}

// Milkings count from 1 and list rows from 0. With nothing selected the result is 0, which is no
// milking; OnEstimate tests for that case.
int CEnterTestDataDlg::SelectedMilking() const {
    return m_milkings->currentIndex() + 1;
}

bool CEnterTestDataDlg::OnInitDialog() {
    m_help->SetHelpTopic("EnterTestDataDlg");
    CBaseDialog::OnInitDialog();
    (platform::Profile::GetInt("Settings", "UsePercentForFatProtein", 1) == 0 ? m_weights : m_percent)
        ->setChecked(true);
    m_sound->setChecked(platform::Profile::GetInt("Settings", "Play Sounds", 1) != 0);
    FillTestDates();
    FillAnimals();
    const std::string unit = " (" + Translate(IsMetric() ? "kg" : "lbs") + ")";
    // LoadList and OnAdd write cells by these column numbers, and UpdateFatProteinLabels sets
    // headings 2 and 3, so a change of order has to be made in all of them.
    m_list->InsertColumn(0, Translate("Barn Name/Nbr"), CVTListCtrl::kNumberThenText, 150);
    m_list->InsertColumn(1, Translate("Milk") + unit, CVTListCtrl::kDecimal, 90);
    // Their headings follow the fat and protein mode (UpdateFatProteinLabels).
    m_list->InsertColumn(2, "", CVTListCtrl::kDecimal, 90);
    m_list->InsertColumn(3, "", CVTListCtrl::kDecimal, 90);
    m_list->InsertColumn(4, Translate("SCC"), CVTListCtrl::kWholeNumber, 70);
    m_list->InsertColumn(5, Translate("Time"), CVTListCtrl::kWholeNumber, 70);
    // No date is selected yet, so the window starts outside milking mode.
    m_milkings->setEnabled(false);
    UpdateControls();
    UpdateFatProteinLabels();
    m_notes->setText(Q(Translate("NOTES:")));
    m_weights->setText(Q(Translate(IsMetric() ? "kg" : "Lbs")));
    GetCurrentRFIDReader()->AddTargetWindow(this, m_document->GetDatabase());
    m_registered = true;
    return true;
}

void CEnterTestDataDlg::FillTestDates() {
    m_dates->clear();
    try {
        for (const TestDateInfo& d : ReadTestDates(*m_document->GetDatabase()))
            m_dates->addItem(Q(FormatDisplayDate(d.TestDate)), d.TestID);
    } catch (CVTDBException& e) {
        ReportDBException("Error getting test dates", e);
    }
    // Filling a combo box selects its first entry. That is undone here so that no date counts as
    // chosen until the user picks one.
    m_dates->setCurrentIndex(-1);
}

// Offers the animals that were female and not culled on the test date, so one culled later can
// still be entered for an older test. m_testDate must already belong to the selected date. Each
// entry carries the animal's ID, which ListedAnimal and OnRFIDTagRead use to get from a name to an
// animal and back.
void CEnterTestDataDlg::FillAnimals() {
    CWaitCursor wait;
    m_barnName->clear();
    if (SelectedTestID() == -1)
        return;
    const bool byNumbers = m_document->GetHerdSettings().UseAnimalNumbers;
    // The property values are compared with translated words, so both sides have to be in the
    // program's language.
    const std::string female = Translate("F"), no = Translate("No");
    std::vector<std::string> names;
    CVantoraObjectList& objects = m_document->GetObjectList();
    for (int i = 0; i < objects.GetCount(); ++i) {
        auto* cow = dynamic_cast<CAnimal*>(objects.GetAt(i));
        if (!cow || cow->GetPropertyValue("Gender", m_testDate) != female ||
            cow->GetPropertyValue("Culled", m_testDate) != no)
            continue;
        const std::string name = cow->GetPropertyValue("Barn Name", m_testDate);
        // An insertion sort in which names mirrors the combo box row for row, so one index serves
        // both. If 20 is listed before 30 but not before 12, it goes to row 1 between them. Equal
        // names keep the order of the object list.
        size_t at = 0;
        while (at < names.size() && !ListedBefore(name, names[at], byNumbers))
            ++at;
        names.insert(names.begin() + static_cast<long>(at), name);
        m_barnName->insertItem(static_cast<int>(at), Q(name), cow->GetID());
    }
    // The first insertion selected an entry. Both the selection and the text are cleared, so that
    // Add cannot take an animal nobody chose.
    m_barnName->setCurrentIndex(-1);
    m_barnName->clearEditText();
}

void CEnterTestDataDlg::OnTestDateChanged() {
    // Emptied before the read, so that a failure does not leave the rows of the previous date
    // under the new one.
    m_list->DeleteAllItems();
    const int testID = SelectedTestID();
    if (testID == -1) {
        UpdateControls();
        return;
    }
    try {
        TestDateInfo info;
        if (!ReadTestDate(*m_document->GetDatabase(), testID, info)) {
            TranslatedMessageBox("Error getting test date information!");
            return;
        }
        // FillAnimals below judges sex, culling and barn name as of this date, so it has to run
        // after this assignment.
        m_testDate = info.TestDate;
        m_notes->setText(Q(Translate("NOTES:") + " " + info.Notes));
        m_milkings->clear();
        if (info.UseIndividualMilkings) {
            // This switches to milking mode and must come before LoadList, which picks its table
            // by it.
            m_milkings->setEnabled(true);
            for (int i = 1; i <= m_document->GetHerdSettings().NumMilkingsPerDay; ++i)
                m_milkings->addItem(Q(FormatTranslated("Milking %d", i)), i);
            m_milkings->setCurrentIndex(0);
        } else {
            m_milkings->addItem(Q(Translate("All Combined")));
            m_milkings->setCurrentIndex(0);
            m_milkings->setEnabled(false);
        }
        LoadList();
    } catch (CVTDBException& e) {
        ReportDBException("Error getting test date information", e);
    }
    FillAnimals();
    UpdateControls();
}

void CEnterTestDataDlg::OnMilkingChanged() {
    LoadList();
    UpdateControls();
}

void CEnterTestDataDlg::LoadList() {
    m_list->DeleteAllItems();
    const int testID = SelectedTestID();
    if (testID == -1)
        return;
    const bool metric = IsMetric();
    const bool milking = IsMilkingMode();
    CWaitCursor wait;
    try {
        // The date's (or milking's) rows in one read.
        CVTRecordSet rs(m_document->GetDatabase());
        // A milking's rows come from Parlor and a day's from Lactation. The last column is named
        // Extra in both queries, so one loop serves them: it holds the milking time or the SCC and
        // goes to list column 5 or 4.
        rs.Open(milking ? FormatText("SELECT AnimalID, MilkQuantity, FatQuantity, ProteinQuantity, MilkingTime AS Extra "
                                     "FROM Parlor WHERE TestID = %d AND Milking = %d",
                                     testID, SelectedMilking())
                        : FormatText("SELECT AnimalID, MilkQuantity, FatQuantity, ProteinQuantity, SCC AS Extra FROM "
                                     "Lactation WHERE TestID = %d",
                                     testID));
        auto weight = [&](const char* column) {
            return rs.IsColumnNull(column) ? std::string("-") : Weight(PoundsToWeight(rs.GetDoubleValue(column), metric));
        };
        const bool percent = m_percent->isChecked();
        auto share = [&](const char* column) {
            // Missing milk counts as 0, for which FatProteinCell shows "-" in percent mode instead
            // of dividing.
            const double milk = rs.IsColumnNull("MilkQuantity") ? 0 : rs.GetDoubleValue("MilkQuantity");
            return rs.IsColumnNull(column) ? std::string("-")
                                           : FatProteinCell(rs.GetDoubleValue(column), milk, percent, metric);
        };
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto* cow = m_document->GetObjectList().FindByID<CAnimal>(rs.GetLongValue("AnimalID"));
            // A row whose animal is not in the open document has no name to show and is passed
            // over.
            if (!cow)
                continue;
            const int item = InsertListItem(cow->GetPropertyValue("Barn Name", GetToday()), cow->GetID());
            m_list->SetItemText(item, 1, weight("MilkQuantity"));
            m_list->SetItemText(item, 2, share("FatQuantity"));
            m_list->SetItemText(item, 3, share("ProteinQuantity"));
            const std::string extra = rs.IsColumnNull("Extra") ? "-" : FormatText("%d", rs.GetLongValue("Extra"));
            m_list->SetItemText(item, milking ? 5 : 4, extra);
        }
    } catch (CVTDBException& e) {
        ReportDBException("Error getting milk data", e);
    }
    // Emptying the list took the selection with it, so Delete has to be disabled again.
    UpdateControls();
}

// Walks down to the first row that the name belongs before, so the list stays in barn name order
// and an equal name goes below those already there. The animal's ID is kept with the row because
// OnAdd and OnDelete identify rows by it, not by the name.
int CEnterTestDataDlg::InsertListItem(const std::string& barnName, int animalID) {
    const bool byNumbers = m_document->GetHerdSettings().UseAnimalNumbers;
    int at = 0;
    while (at < m_list->GetItemCount() && !ListedBefore(barnName, m_list->GetItemText(at, 0), byNumbers))
        ++at;
    const int item = m_list->InsertItem(at, barnName);
    m_list->SetItemData(item, static_cast<quintptr>(animalID));
    return item;
}

void CEnterTestDataDlg::UpdateControls() {
    const bool date = SelectedTestID() != -1;
    for (QWidget* w : std::initializer_list<QWidget*>{m_quickEntry, m_milk, m_fat, m_protein, m_barnName, m_add})
        w->setEnabled(date);
    m_delete->setEnabled(!m_list->selectedItems().isEmpty());
    // The milking list can still be enabled from an earlier date after the dates were refilled
    // with none selected, so its state counts just together with a date.
    const bool milking = date && IsMilkingMode();
    for (QWidget* w : std::initializer_list<QWidget*>{m_estimate, m_time, m_timeLabel, m_secLabel})
        w->setEnabled(milking);
    m_scc->setEnabled(date && !IsMilkingMode());
    m_sccLabel->setEnabled(date && !IsMilkingMode());
    m_instructions->setVisible(date);
}

void CEnterTestDataDlg::UpdateFatProteinLabels() {
    const bool weights = m_weights->isChecked();
    if (weights) {
        m_fatLabel->setText(Q(Translate(IsMetric() ? "Fat Wt (kg)" : "Fat Wt (lbs)")));
        m_proteinLabel->setText(Q(Translate(IsMetric() ? "Pro Wt (kg)" : "Pro Wt (lbs)")));
    } else {
        m_fatLabel->setText(Q(Translate("Fat %")));
        m_proteinLabel->setText(Q(Translate("Pro %")));
    }
    // The list shows fat and protein as they are typed: weights, or shares of the milk.
    const std::string unit = " (" + Translate(IsMetric() ? "kg" : "lbs") + ")";
    if (QTreeWidgetItem* heading = m_list->headerItem()) {
        heading->setText(2, Q(weights ? Translate("Fat") + unit : Translate("Fat %")));
        heading->setText(3, Q(weights ? Translate("Pro") + unit : Translate("Pro %")));
    }
    // The cells hold finished text, not numbers, so a change of mode has to read the rows again.
    // While the window is being set up the list is empty and no read is made.
    if (m_list->GetItemCount() > 0)
        LoadList();
}

// The whole text must match apart from letter case and outer blanks, so 12 does not find 123. If
// several entries match, the first one is taken. The result is null when no entry fits.
CAnimal* CEnterTestDataDlg::ListedAnimal(const QString& barnName) const {
    const int at = m_barnName->findText(barnName.trimmed(), Qt::MatchFixedString); // letter case ignored
    return at < 0 ? nullptr : m_document->GetObjectList().FindByID<CAnimal>(m_barnName->itemData(at).toInt());
}

void CEnterTestDataDlg::ClearEntry() {
    m_barnName->setCurrentIndex(-1);
    m_barnName->clearEditText();
    for (QLineEdit* e : {m_milk, m_fat, m_protein, m_scc, m_time})
        e->clear();
    // Back to the name, so that the next animal can be typed without the mouse.
    m_barnName->setFocus();
    UpdateControls();
}

// The checks run from cheap to final: date, animal, fields, then ConfirmTestDayEntry, whose 0
// means stop. Each of these returns with the typed values still in place. Once the save is tried
// the entry row is cleared, even if the user declines to overwrite or the save fails.
void CEnterTestDataDlg::OnAdd() {
    const int testID = SelectedTestID();
    if (testID == -1)
        return;
    CAnimal* cow = ListedAnimal(m_barnName->currentText());
    if (!cow) {
        TranslatedMessageBox("Select a barn name or number from the list.");
        m_barnName->setFocus();
        return;
    }
    const bool milking = IsMilkingMode();
    TestDayEntry entry;
    if (!ReadTestDayFields(m_milk, m_fat, m_protein, m_scc, m_time, milking, entry))
        return;
    const int lactation = ConfirmTestDayEntry(*m_document, testID, *cow, entry, milking, m_milk);
    if (lactation == 0)
        return;
    const bool percent = m_percent->isChecked();
    TestDayValues values = StoredTestDayValues(entry, percent, IsMetric());
    // A cell count or milking time of 0 is none.
    if (values.SCC <= 0)
        values.SCC = -1;
    if (values.MilkingTime <= 0)
        values.MilkingTime = -1;
    CTestDaySave save(m_document);
    bool saved = false;
    try {
        TestDayValues existing;
        const bool exists = milking ? save.ReadMilking(cow->GetID(), testID, SelectedMilking(), existing)
                                    : save.ReadDay(cow->GetID(), testID, existing);
        const char* question =
            milking ? "There is already test data for this animal for this milking.  Do you want to overwrite this "
                      "data?"
                    : "There is already test data for this animal.  Do you want to overwrite this data?";
        if (!exists || TranslatedMessageBox(question, platform::MsgButtons::YesNo) == platform::IDYES) {
            if (milking)
                save.SaveMilking(*cow, testID, SelectedMilking(), values, lactation);
            else
                save.SaveDay(*cow, testID, values, lactation);
            saved = true;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Error adding milk data", e);
    }
    if (saved) {
        // An overwritten animal already has a row. It is removed first, so that the animal is
        // listed once and with the new values.
        for (int row = 0; row < m_list->GetItemCount(); ++row)
            if (static_cast<int>(m_list->GetItemData(row)) == cow->GetID()) {
                m_list->DeleteItem(row);
                break;
            }
        const int item = InsertListItem(cow->GetPropertyValue("Barn Name", GetToday()), cow->GetID());
        const bool metric = IsMetric();
        // entry.milk is the weight as typed, already in the herd's unit, while values holds
        // pounds, which FatProteinCell converts itself.
        m_list->SetItemText(item, 1, Weight(entry.milk));
        m_list->SetItemText(item, 2, FatProteinCell(values.Fat, values.Milk, percent, metric));
        m_list->SetItemText(item, 3, FatProteinCell(values.Protein, values.Milk, percent, metric));
        m_list->SetItemText(item, 4, values.SCC > 0 ? FormatText("%d", values.SCC) : "-");
        m_list->SetItemText(item, 5, values.MilkingTime > 0 ? FormatText("%d", values.MilkingTime) : "-");
        // Selecting the new row also enables Delete, through the selection signal and
        // UpdateControls.
        m_list->setCurrentItem(m_list->topLevelItem(item));
        m_list->scrollToItem(m_list->topLevelItem(item));
        if (m_sound->isChecked())
            PlayConfirmationSound();
        // Stored just after a successful save. The single-animal dialog reads and writes the same
        // setting, so both windows open in the mode used last.
        platform::Profile::WriteInt("Settings", "UsePercentForFatProtein", percent ? 1 : 0);
    }
    ClearEntry();
}

void CEnterTestDataDlg::OnDelete() {
    const int testID = SelectedTestID();
    QTreeWidgetItem* item = m_list->currentItem();
    if (testID == -1 || !item)
        return;
    const int row = m_list->indexOfTopLevelItem(item);
    auto* cow = m_document->GetObjectList().FindByID<CAnimal>(static_cast<int>(m_list->GetItemData(row)));
    if (!cow)
        return;
    if (TranslatedMessageBox("Are you sure you want to delete this lactation record?", platform::MsgButtons::YesNo) !=
        platform::IDYES)
        return;
    CTestDaySave save(m_document);
    try {
        if (IsMilkingMode())
            save.DeleteMilking(*cow, testID, SelectedMilking());
        else
            save.DeleteDay(*cow, testID);
    } catch (CVTDBException& e) {
        ReportDBException(IsMilkingMode() ? "Unable to delete milking data" : "Error deleting milk data", e);
        return;
    }
    // The row goes just after the database call succeeded; on an error the handler above has
    // returned and the list still shows the record.
    m_list->DeleteItem(row);
    // The row below has moved up to this index and is selected, so several records can be deleted
    // in turn: after deleting row 2 of 5, the former row 3 is current. After the last row there is
    // none to move up.
    if (row < m_list->GetItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(row));
    UpdateControls();
}

void CEnterTestDataDlg::OnNewTestDate() {
    const int testID = AskAndAddTestDate(m_document, this);
    if (testID == -1)
        return;
    FillTestDates();
    // Selecting in code does not send activated, so OnTestDateChanged is called below. If the
    // dates could not be read, findData gives -1 and that call just empties the list.
    m_dates->setCurrentIndex(m_dates->findData(testID));
    m_dates->setFocus();
    OnTestDateChanged();
}

void CEnterTestDataDlg::OnManageTestDates() {
    CTestDatesDlg dialog(m_document, this);
    dialog.exec();
    if (!dialog.IsChanged())
        return;
    // Refilling leaves no date selected. FillAnimals then empties the barn names and
    // OnTestDateChanged the list, so nothing remains of a date that may have been changed or
    // deleted.
    FillTestDates();
    FillAnimals();
    OnTestDateChanged();
    UpdateControls();
}

void CEnterTestDataDlg::OnQuickEntry() {
    const int testID = SelectedTestID();
    if (testID == -1)
        return;
    CTestDayDataEntryDlg grid(m_document, m_services, this);
    grid.m_testID = testID;
    // -1 tells the grid that whole days are entered, not one milking. These members must be set
    // before exec().
    grid.m_milking = IsMilkingMode() ? SelectedMilking() : -1;
    grid.m_percentMode = m_percent->isChecked();
    GetCurrentRFIDReader()->RemoveTargetWindow(this); // the grid takes the tags while it is open
    const bool saved = grid.exec() == QDialog::Accepted;
    // Registered again whether the grid was saved or cancelled, so m_registered stays true for the
    // whole time.
    GetCurrentRFIDReader()->AddTargetWindow(this, m_document->GetDatabase());
    if (saved)
        LoadList();
}

void CEnterTestDataDlg::OnEstimate() {
    const int testID = SelectedTestID();
    if (testID == -1) {
        TranslatedMessageBox("Select a test date first.");
        m_dates->setFocus();
        return;
    }
    // A herd set to 0 milkings a day leaves the list enabled but empty, so the index is tested as
    // well as the mode.
    if (!IsMilkingMode() || m_milkings->currentIndex() < 0) {
        TranslatedMessageBox("Select a milking first.");
        m_milkings->setFocus();
        return;
    }
    const int milking = SelectedMilking();
    CEstimateTestDataDlg ask(m_document, milking, this);
    if (ask.exec() != QDialog::Accepted)
        return;
    int count = 0;
    try {
        // Lives until the end of the try block, so the normal cursor is back before a message box
        // opens.
        CWaitCursor wait;
        CTestDaySave save(m_document);
        TestDateInfo info;
        ReadTestDate(*m_document->GetDatabase(), testID, info);
        // Every estimate of the milking or none.
        CVTTransactionGuard guard(*m_document->GetDatabase());
        CVantoraObjectList& objects = m_document->GetObjectList();
        for (int i = 0; i < objects.GetCount(); ++i) {
            auto* cow = dynamic_cast<CAnimal*>(objects.GetAt(i));
            // Objects that are not animals count as lactation 0 and are passed over like animals
            // without a lactation on the test date.
            const int lactation = cow ? LactationNumberOn(*cow, info.TestDate) : 0;
            if (lactation > 0 &&
                save.EstimateMilking(*cow, testID, milking, ask.m_percent, ask.m_direction == 1, lactation))
                ++count;
        }
        // An exception before this line leaves the block without a commit, and the estimates
        // already made are not kept.
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get or update milking data", e);
        return;
    }
    if (count == 0)
        TranslatedMessageBox("No data was estimated for this milking.");
    else if (count == 1)
        TranslatedMessageBox("1 estimation was made for this milking.", platform::MsgButtons::Ok,
                             platform::MsgIcon::Information);
    else
        ShowMessageText(FormatTranslated("%d estimations were made for this milking.", count),
                        platform::MsgButtons::Ok, platform::MsgIcon::Information);
    LoadList();
}

// Tag reads arrive as events of their own type, which is tested before the cast. They are answered
// as handled, and all other events go on to the base class.
bool CEnterTestDataDlg::event(QEvent* event) {
    if (event->type() == CRFIDTagEvent::kType) {
        OnRFIDTagRead(static_cast<CRFIDTagEvent*>(event)->GetReaderType());
        return true;
    }
    return CBaseDialog::event(event);
}

// Selects the animal of the tag just read and moves to the milk field, so a herd can be entered by
// scanning and typing. An unknown tag has the animal ID -1 and can be given to a new animal.
void CEnterTestDataDlg::OnRFIDTagRead(int readerType) {
    if (SelectedTestID() == -1) {
        TranslatedMessageBox("Select a test date first.");
        m_dates->setFocus();
        return;
    }
    RFID_TAG_INFO info;
    // With no reader, info keeps its empty tag and the test below ends the call without a message.
    if (readerType != kNoReader)
        GetCurrentRFIDReader()->TakeTagRead(info);
    if (info.tag.empty())
        return;
    int animalID = info.animalId;
    if (animalID == -1) {
        if (ShowMessageText(
                FormatTranslated("RFID tag %s was not found.  Do you want to add this animal?", info.tag.c_str()),
                platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
            return;
        animalID = AddAnimalWithTag(m_services, info.tag);
        if (animalID == -1)
            return;
        // The list was filled before the animal existed. It is rebuilt so that findData can find
        // her, which it will just if she passes the same test of sex and culling.
        FillAnimals();
    }
    const int at = m_barnName->findData(animalID);
    if (at >= 0) {
        m_barnName->setCurrentIndex(at);
        m_milk->setFocus();
    } else if (info.animalId != -1) {
        auto* animal = m_document->GetObjectList().FindByID<CAnimal>(animalID);
        const std::string name = animal ? animal->GetPropertyValue("Barn Name", GetToday()) : info.barnName;
        ShowMessageText(FormatTranslated("Animal %s (%s) was not found in the list.", name.c_str(), info.tag.c_str()));
    }
}

void CEnterTestDataDlg::reject() {
    platform::Profile::WriteInt("Settings", "Play Sounds", m_sound->isChecked() ? 1 : 0);
    if (m_registered) {
        GetCurrentRFIDReader()->RemoveTargetWindow(this);
        // Cleared so that the destructor does not remove the window from the reader a second time.
        m_registered = false;
    }
    CBaseDialog::reject();
}
