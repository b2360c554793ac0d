/*
 * Lets the user type one animal's values for a chosen test date and stores them on each Add.
 * Choosing a date runs OnDateChange, which sets up the milking list, then ApplyEnabling for the
 * fields and LoadValues for what is already stored. The enabled state of the milking list doubles
 * as the flag that tells one milking from a whole day, so it must be set before those two run.
 * Stored weights are in pounds; the fields show the herd's unit, or percent of the milk for fat
 * and protein, as m_mode says.
 */
#include "testday/ui/EnterSingleTestDataDlg.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "testday/TestDates.h"
#include "testday/TestDaySave.h"
#include "testday/ui/ConfirmationSound.h"
#include "testday/ui/NewTestDateDlg.h"
#include "testday/ui/TestDayEntryFields.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Kept outside the dialog so that they outlive it. -1 means nothing was chosen yet, and milkings
// count from 1.
int s_lastTestID = -1;
int s_lastMilking = -1;

QString Number(double v) {
    return NumberText(v, 2);
}

// The label goes in column 0 and the edit in column 1 of the row. The constructor relies on this
// when it fetches labels back with itemAtPosition(row, 0).
QLineEdit* AddEdit(QGridLayout* grid, QWidget* parent, int row, const char* label, const char* id) {
    grid->addWidget(new QLabel(label, parent), row, 0);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(id);
    grid->addWidget(edit, row, 1);
    return edit;
}

} // namespace

void CEnterSingleTestDataDlg::ForgetLastChoice() {
    s_lastTestID = -1;
    s_lastMilking = -1;
}

CEnterSingleTestDataDlg::CEnterSingleTestDataDlg(CHerdDocument* document, CAnimal* animal, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_animal(animal) {
    setWindowTitle("Enter Test Day Data");
    auto* grid = new QGridLayout(this);
    m_barnName = new QLabel(this);
    m_barnName->setObjectName("1003");
    grid->addWidget(m_barnName, 0, 0, 1, 3);
    grid->addWidget(new QLabel("Date:", this), 1, 0);
    m_dates = new QComboBox(this);
    m_dates->setObjectName("1165");
    grid->addWidget(m_dates, 1, 1);
    auto* add = new QPushButton("New...", this);
    add->setObjectName("1348");
    grid->addWidget(add, 1, 2);
    grid->addWidget(new QLabel("Milking:", this), 2, 0);
    m_milkings = new QComboBox(this);
    m_milkings->setObjectName("1503");
    grid->addWidget(m_milkings, 2, 1);
    m_milk = AddEdit(grid, this, 3, "Milk Wt:", "1168");
    m_fat = AddEdit(grid, this, 4, "Fat Wt:", "1169");
    m_fatLabel = qobject_cast<QLabel*>(grid->itemAtPosition(4, 0)->widget());
    m_fatLabel->setObjectName("1338");
    m_protein = AddEdit(grid, this, 5, "Pro Wt:", "1170");
    m_proteinLabel = qobject_cast<QLabel*>(grid->itemAtPosition(5, 0)->widget());
    m_proteinLabel->setObjectName("1339");
    m_scc = AddEdit(grid, this, 6, "SCC:", "1171");
    m_sccLabel = qobject_cast<QLabel*>(grid->itemAtPosition(6, 0)->widget());
    m_sccLabel->setObjectName("1412");
    m_time = AddEdit(grid, this, 7, "Milking Time:", "1175");
    m_timeLabel = qobject_cast<QLabel*>(grid->itemAtPosition(7, 0)->widget());
    m_timeLabel->setObjectName("1410");
    m_secLabel = new QLabel("sec", this);
    m_secLabel->setObjectName("1411");
    grid->addWidget(m_secLabel, 7, 2);
    // The doubled ampersand shows as a single one; alone it would mark a shortcut key.
    auto* group = new QGroupBox("Fat && Protein in:", this);
    auto* groupLayout = new QHBoxLayout(group);
    m_weights = new QRadioButton("Lbs", group);
    m_weights->setObjectName("1489");
    m_percent = new QRadioButton("%", group);
    m_percent->setObjectName("1499");
    groupLayout->addWidget(m_weights);
    groupLayout->addWidget(m_percent);
    grid->addWidget(group, 8, 0, 1, 3);
    m_sound = new QCheckBox("Play sound when adding record.", this);
    m_sound->setObjectName("2041");
    grid->addWidget(m_sound, 9, 0, 1, 3);
    m_closeOnAdd = new QCheckBox("Close window after adding", this);
    m_closeOnAdd->setObjectName("2060");
    grid->addWidget(m_closeOnAdd, 10, 0, 1, 3);
    grid->addLayout(MakeButtonRow(m_help, "1368", "Add"), 11, 0, 1, 3);
    // Found by its object name, so this must follow the making of the button row. accept() changes
    // its text once something was added.
    m_cancel = findChild<QPushButton*>("2");
    connect(add, &QPushButton::clicked, this, &CEnterSingleTestDataDlg::OnNew);
    // activated and clicked are sent for the user's own choices, not for setCurrentIndex or
    // setChecked. Code that changes a selection therefore calls the handler itself, as
    // OnInitDialog and OnNew do.
    connect(m_dates, &QComboBox::activated, this, &CEnterSingleTestDataDlg::OnDateChange);
    connect(m_milkings, &QComboBox::activated, this, &CEnterSingleTestDataDlg::OnMilkingChange);
    connect(m_weights, &QRadioButton::clicked, this, &CEnterSingleTestDataDlg::OnModeChange);
    connect(m_percent, &QRadioButton::clicked, this, &CEnterSingleTestDataDlg::OnModeChange);
    // The unit button's text is set from the herd's unit, translated there; the barn name is the
    // animal's own.
    ExcludeFromTranslation(1489);
    ExcludeFromTranslation(1003);
}

bool CEnterSingleTestDataDlg::IsMetric() const {
    return m_document->GetHerdSettings().UseMetricMeasurements;
}

// The milking list is enabled just while the chosen test date records individual milkings, so
// enabling or disabling it for another reason would change what is read and saved.
bool CEnterSingleTestDataDlg::IsMilkingMode() const {
    return m_milkings->isEnabled();
}

// The number FillDates stored with the entry, or -1 while no date is selected.
int CEnterSingleTestDataDlg::SelectedTestID() const {
    return m_dates->currentIndex() < 0 ? -1 : m_dates->currentData().toInt();
}

bool CEnterSingleTestDataDlg::OnInitDialog() {
    m_help->SetHelpTopic("EnterSingleTestDataDlg");
    CBaseDialog::OnInitDialog();
    m_sound->setChecked(platform::Profile::GetInt("Settings", "Play Sounds", 1) != 0);
    m_closeOnAdd->setChecked(platform::Profile::GetInt("Settings", "Close on Add", 1) != 0);
    // A stored 0 means weights and every other value percent. The mode is set before a date is
    // selected below, because LoadValues already uses it to show fat and protein.
    m_mode = platform::Profile::GetInt("Settings", "UsePercentForFatProtein", 1) == 0 ? 0 : 1;
    (m_mode == 0 ? m_weights : m_percent)->setChecked(true);
    m_milkings->setEnabled(false);
    FillDates();
    // A remembered test date that is no longer in the list gives -1 here, and the dialog then
    // opens with no date selected.
    const int remembered = m_dates->findData(s_lastTestID);
    if (s_lastTestID != -1 && remembered >= 0) {
        m_dates->setCurrentIndex(remembered);
        OnDateChange();
        if (IsMilkingMode() && s_lastMilking >= 1 && s_lastMilking <= m_milkings->count()) {
            m_milkings->setCurrentIndex(s_lastMilking - 1);
            OnMilkingChange();
        }
        m_milk->setFocus();
    }
    // Needed for the case without a remembered date, where OnDateChange has not run and the value
    // fields must be disabled.
    ApplyEnabling();
    SetModeLabels();
    m_weights->setText(QString::fromStdString(Translate(IsMetric() ? "kg" : "Lbs")));
    m_barnName->setText(QString::fromStdString(m_animal->GetPropertyValue("Barn Name", GetToday())));
    return true;
}

void CEnterSingleTestDataDlg::FillDates() {
    m_dates->clear();
    try {
        for (const TestDateInfo& d : ReadTestDates(*m_document->GetDatabase()))
            m_dates->addItem(QString::fromStdString(FormatDisplayDate(d.TestDate)), d.TestID);
    } catch (CVTDBException& e) {
        ReportDBException("Error getting test dates", e);
    }
    // A combo box selects its first entry when it is filled. Undoing that makes the user choose
    // the date, rather than enter values under the first one unnoticed.
    m_dates->setCurrentIndex(-1);
}

// Milk, fat and protein need just a date. Milking time belongs to a single milking and SCC to a
// whole day, so at most one of the two can be typed in.
void CEnterSingleTestDataDlg::ApplyEnabling() {
    const bool date = SelectedTestID() != -1;
    for (QLineEdit* edit : {m_milk, m_fat, m_protein})
        edit->setEnabled(date);
    const bool milking = date && IsMilkingMode();
    m_time->setEnabled(milking);
    m_timeLabel->setEnabled(milking);
    m_secLabel->setEnabled(milking);
    m_scc->setEnabled(date && !IsMilkingMode());
    m_sccLabel->setEnabled(date && !IsMilkingMode());
}

void CEnterSingleTestDataDlg::SetModeLabels() {
    if (m_mode == 1) {
        m_fatLabel->setText(QString::fromStdString(Translate("Fat %")));
        m_proteinLabel->setText(QString::fromStdString(Translate("Pro %")));
    } else if (IsMetric()) {
        m_fatLabel->setText(QString::fromStdString(Translate("Fat Wt (kg)")));
        m_proteinLabel->setText(QString::fromStdString(Translate("Pro Wt (kg)")));
    } else {
        m_fatLabel->setText(QString::fromStdString(Translate("Fat Wt (lbs)")));
        m_proteinLabel->setText(QString::fromStdString(Translate("Pro Wt (lbs)")));
    }
}

void CEnterSingleTestDataDlg::OnDateChange() {
    const int testID = SelectedTestID();
    if (testID == -1) {
        ApplyEnabling();
        return;
    }
    s_lastTestID = testID;
    try {
        TestDateInfo info;
        if (!ReadTestDate(*m_document->GetDatabase(), testID, info)) {
            TranslatedMessageBox("Error getting test date information!");
            return;
        }
        m_testDate = info.TestDate;
        m_milkings->clear();
        if (info.UseIndividualMilkings) {
            for (int i = 1; i <= m_document->GetHerdSettings().NumMilkingsPerDay; ++i)
                m_milkings->addItem(QString::fromStdString(FormatTranslated("Milking %d", i)), i);
            // Enabling the list switches to milking mode, and this has to happen before
            // ApplyEnabling and LoadValues, which both ask IsMilkingMode.
            m_milkings->setEnabled(true);
            m_milkings->setCurrentIndex(0);
            s_lastMilking = 1;
        } else {
            m_milkings->addItem(QString::fromStdString(Translate("All Combined")));
            m_milkings->setCurrentIndex(0);
            m_milkings->setEnabled(false);
        }
        ApplyEnabling();
        LoadValues();
    } catch (CVTDBException& e) {
        ReportDBException("Error getting test date information", e);
    }
}

// Typed values that were not added are replaced by those stored for the newly chosen milking, or
// cleared if it has none.
void CEnterSingleTestDataDlg::OnMilkingChange() {
    s_lastMilking = m_milkings->currentIndex() + 1;
    ApplyEnabling();
    LoadValues();
}

// The fields are emptied first, so an animal without a record, or a failed read, does not leave
// the values of the previous choice on screen.
void CEnterSingleTestDataDlg::LoadValues() {
    ClearEdits();
    const int testID = SelectedTestID();
    if (testID == -1)
        return;
    CTestDaySave save(m_document);
    TestDayValues v;
    try {
        const bool found =
            IsMilkingMode() ? save.ReadMilking(m_animal->GetID(), testID, m_milkings->currentIndex() + 1, v)
                            : save.ReadDay(m_animal->GetID(), testID, v);
        if (!found)
            return;
    } catch (CVTDBException& e) {
        ReportDBException("Error reading milk data", e);
        return;
    }
    const bool metric = IsMetric();
    m_milk->setText(Number(PoundsToWeight(v.Milk, metric)));
    // Without milk there is nothing to divide by in percent mode, so the remaining fields stay
    // empty.
    if (v.Milk <= 0)
        return;
    auto show = [&](QLineEdit* edit, double pounds) {
        if (pounds < 0)
            return;
        // Both amounts are in pounds, so the share needs no unit: 3.2 of fat in 80 of milk shows
        // as 4 percent. A negative amount was skipped above and leaves its field empty.
        edit->setText(Number(m_mode == 1 ? pounds * 100 / v.Milk : PoundsToWeight(pounds, metric)));
    };
    show(m_fat, v.Fat);
    show(m_protein, v.Protein);
    if (IsMilkingMode()) {
        if (v.MilkingTime > 0)
            m_time->setText(QString::number(v.MilkingTime));
    } else if (v.SCC > 0) {
        m_scc->setText(QString::number(v.SCC));
    }
}

void CEnterSingleTestDataDlg::ClearEdits() {
    for (QLineEdit* edit : {m_milk, m_fat, m_protein, m_scc, m_time})
        edit->clear();
}

void CEnterSingleTestDataDlg::OnModeChange() {
    const int mode = m_percent->isChecked() ? 1 : 0;
    // Clicking the button that is already checked also arrives here. Without this test, 4 percent
    // with 80 of milk would be converted again, to 4 * 100 / 80 = 5.
    if (mode == m_mode)
        return;
    // The milk weight is read as Add reads it. One that is refused leaves the mode as it was:
    // converted with a wrong weight, or emptied, the typed fat and protein would be lost.
    double milk = 0;
    if (!ReadMilkField(m_milk, milk)) {
        (m_mode == 0 ? m_weights : m_percent)->setChecked(true);
        return;
    }
    m_mode = mode;
    SetModeLabels();
    // With no milk weight neither conversion has a meaning, so the typed fat and protein are
    // dropped instead of being read in the wrong unit.
    if (milk <= 0) {
        m_fat->clear();
        m_protein->clear();
        return;
    }
    // A fat or protein that is no number stays as typed, for Add to refuse.
    for (QLineEdit* edit : {m_fat, m_protein})
        if (const auto v =
                platform::ParseTypedNumber(edit->text().toStdString(), platform::InterfaceNumberMarks()))
            edit->setText(Number(m_mode == 1 ? *v * 100 / milk : *v * milk / 100));
}

// Add runs through here. The fields are read, then ConfirmTestDayEntry gives the lactation number
// to store under, and just then are the values converted and saved. A refusal at either step, the
// second shown by a 0, returns with the typed text still in place.
void CEnterSingleTestDataDlg::accept() {
    const int testID = SelectedTestID();
    if (testID == -1) {
        TranslatedMessageBox("Select a test date or click 'New' to create another one.");
        return;
    }
    const bool milking = IsMilkingMode();
    TestDayEntry entry;
    if (!ReadTestDayFields(m_milk, m_fat, m_protein, m_scc, m_time, milking, entry))
        return;
    const int lactation = ConfirmTestDayEntry(*m_document, testID, *m_animal, entry, milking, m_milk);
    if (lactation == 0)
        return;
    const TestDayValues values = StoredTestDayValues(entry, m_mode == 1, IsMetric());
    CTestDaySave save(m_document);
    try {
        if (milking)
            save.SaveMilking(*m_animal, testID, m_milkings->currentIndex() + 1, values, lactation);
        else
            save.SaveDay(*m_animal, testID, values, lactation);
    } catch (CVTDBException& e) {
        ReportDBException("Error adding milk data", e);
        // After a failed save the dialog stays open with empty fields, and neither the sound nor
        // the closing below is reached.
        ClearEdits();
        m_milk->setFocus();
        ApplyEnabling();
        return;
    }
    if (m_sound->isChecked())
        PlayConfirmationSound();
    ClearEdits();
    m_milk->setFocus();
    ApplyEnabling();
    platform::Profile::WriteInt("Settings", "UsePercentForFatProtein", m_mode);
    if (m_closeOnAdd->isChecked()) {
        CBaseDialog::accept();
        return;
    }
    // What was added is already stored and closing does not take it back, so the button stops
    // saying Cancel.
    m_cancel->setText(QString::fromStdString(Translate("Close")));
}

void CEnterSingleTestDataDlg::reject() {
    platform::Profile::WriteInt("Settings", "Play Sounds", m_sound->isChecked() ? 1 : 0);
    platform::Profile::WriteInt("Settings", "Close on Add", m_closeOnAdd->isChecked() ? 1 : 0);
    CBaseDialog::reject();
}

void CEnterSingleTestDataDlg::OnNew() {
    // -1 means no test date was added, and the current selection and typed values are then left
    // alone.
    const int testID = AskAndAddTestDate(m_document, this);
    if (testID == -1)
        return;
    FillDates();
    m_dates->setCurrentIndex(m_dates->findData(testID));
    m_dates->setFocus();
    OnDateChange();
    // OnDateChange returns before its own ApplyEnabling when the test date cannot be read, so the
    // fields are matched to the selection here as well.
    ApplyEnabling();
}
