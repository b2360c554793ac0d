/*
 * Runs one form in two variants, chosen by the heifers flag, for enrolling animals one after
 * another. The constructor creates the controls of its variant and leaves the other pointers null,
 * so later code can test a pointer instead of the flag. OnAdd drives the work: ReadForm turns the
 * controls into an entry, FindEnrolmentConflict looks for a clash, EnrollAnimal does the
 * enrolment, then the list gets a row and ClearForNext prepares the form. A refusal returns before
 * that last step, so the typed input stays for correction. An invalid date means that the event
 * did not happen.
 */
#include "events/ui/EnrollAnimalsDlg.h"

#include "animaldetails/GrowthPage.h"
#include "billing/ui/CustomerDlg.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "document/VantoraDoc.h"
#include "events/Enrolment.h"
#include "events/ui/AddBreedingEvent.h"
#include "events/ui/NewBornAnimalDlg.h"
#include "model/Formatting.h"
#include "model/GroupInfo.h"
#include "model/HerdSettings.h"
#include "model/ui/GroupComboBox.h"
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
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Event dates pass true for allowEmpty, because a blank control is how the user says there was no
// such event. Birthday and date acquired pass false.
CVTDateCtrl* DateControl(QWidget* parent, int id, bool allowEmpty) {
    auto* date = WithId(new CVTDateCtrl(parent), id);
    date->SetAllowEmpty(allowEmpty);
    return date;
}

// The number is stored as item data and reaches the entry as PurposeCode, so reordering the rows
// changes only the display, while changing a number changes the code handed on. ReadForm also uses
// 3 directly for the heifer form, which has no purpose box.
const std::pair<int, const char*> kPurposes[] = {
    {1, "Milk"}, {2, "Meat"}, {3, "Heifer"}, {4, "Reproduction"}, {99, "Other"}};

} // namespace

// The IDs 259 and 243 are also the IDD values of the two derived classes, so both places have to
// change together.
CEnrollDlg::CEnrollDlg(CVantoraDoc* document, bool heifers, QWidget* parent)
    : CBaseDialog(heifers ? 259 : 243, parent), m_document(document), m_heifers(heifers) {
    setWindowTitle(heifers ? "Receive New Heifers" : "Enroll New Animals");
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* animalForm = new QFormLayout;
    m_group = WithId(new CGroupComboBox(this), 1199);
    animalForm->addRow(new QLabel("Group:", this), m_group);
    m_breed = WithId(new QComboBox(this), 1009);
    animalForm->addRow(new QLabel("Breed:", this), m_breed);
    if (!heifers) {
        m_purpose = WithId(new QComboBox(this), 1844);
        animalForm->addRow(new QLabel("Purpose:", this), m_purpose);
    }
    m_barnName = WithId(new QLineEdit(this), 1003);
    if (!heifers)
        m_barnName->setMaxLength(20);
    animalForm->addRow(new QLabel("Barn Name/Number:", this), m_barnName);
    m_birthday = DateControl(this, 1013, false);
    animalForm->addRow(new QLabel("Birthday:", this), m_birthday);
    if (!heifers) {
        m_gender = WithId(new QComboBox(this), 1632);
        animalForm->addRow(new QLabel("Gender:", this), m_gender);
        m_computerNumber = WithId(new QLineEdit(this), 1584);
        // The pattern also accepts an empty text, since the number is optional. It sets no limit
        // on the length, so the upper bound is left to ReadForm.
        m_computerNumber->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_computerNumber));
        animalForm->addRow(new QLabel("Computer/DHIA Number:", this), m_computerNumber);
        // Starting at 0 spares typing for an animal that has not calved. ClearForNext puts the
        // same value back, because ReadForm wants a number here.
        m_previousCalvings = WithId(new QLineEdit("0", this), 1200);
        animalForm->addRow(new QLabel("# of Prev Calvings:", this), m_previousCalvings);
    } else {
        m_dateAcquired = DateControl(this, 1014, false);
        animalForm->addRow(new QLabel("Date Acquired:", this), m_dateAcquired);
        m_customer = WithId(new QComboBox(this), 1731);
        animalForm->addRow(new QLabel("Customer:", this), m_customer);
        m_billingProfile = WithId(new QComboBox(this), 1732);
        animalForm->addRow(new QLabel("Billing Profile:", this), m_billingProfile);
        // The edit pointer is taken by reference so that the call sets the member itself. A null
        // unit leaves out the unit label and makes unitId irrelevant, as for the body condition
        // score.
        auto measurement = [&](const char* label, int id, QLineEdit*& edit, int unitId, QLabel** unit) {
            edit = WithId(new QLineEdit(this), id);
            auto* row = new QHBoxLayout;
            row->addWidget(edit);
            if (unit) {
                *unit = WithId(new QLabel(this), unitId);
                row->addWidget(*unit);
            }
            animalForm->addRow(new QLabel(label, this), row);
        };
        measurement("Weight:", 1725, m_weight, 1015, &m_weightUnit);
        measurement("Height:", 1726, m_height, 1733, &m_heightUnit);
        measurement("Body Condition Score:", 1734, m_bcs, 0, nullptr);
    }
    columns->addLayout(animalForm);

    auto* events = new QGroupBox("Events", this);
    auto* eventForm = new QFormLayout(events);
    if (!heifers) {
        m_lastCalving = DateControl(this, 1633, true);
        eventForm->addRow(new QLabel("Last Calving Date:", this), m_lastCalving);
    }
    m_lastBreeding = DateControl(this, 1634, true);
    eventForm->addRow(new QLabel("Last Breeding Date:", this), m_lastBreeding);
    m_sireLabel = WithId(new QLabel("Sire Registration ID", this), 1598);
    m_sire = WithId(new QLineEdit(this), 1595);
    if (!heifers)
        m_sire->setMaxLength(12);
    eventForm->addRow(m_sireLabel, m_sire);
    m_pregnant = DateControl(this, 1636, true);
    eventForm->addRow(new QLabel("Confirmed Pregnant Date:", this), m_pregnant);
    if (!heifers) {
        m_driedOff = DateControl(this, 1637, true);
        eventForm->addRow(new QLabel("Dried Off Date:", this), m_driedOff);
    }
    columns->addWidget(events);
    layout->addLayout(columns);

    m_sound = WithId(new QCheckBox("Play sound when adding record.", this), 2041);
    layout->addWidget(m_sound);
    m_list = WithId(new CVTListCtrl(this), 1628);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setMinimumHeight(140);
    layout->addWidget(m_list, 1);
    layout->addLayout(MakeButtonRow(m_help, "3", "Add"));
    // The buttons are looked up by the names they carry once the button row exists. After this
    // rename the Add button can no longer be found as "1".
    findChild<QPushButton*>("1")->setObjectName("1172");
    findChild<QPushButton*>("2")->setText("Done");
    // Covers changes the user makes. Code that sets or clears dates in bulk calls
    // UpdateSireControls itself and so does not depend on this signal.
    connect(m_lastBreeding, &CVTDateCtrl::dateChanged, this, [this] { UpdateSireControls(); });
}

bool CEnrollDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic(m_heifers ? "EnrollHeifersDlg" : "EnrollAnimalsDlg");
    const CHerdSettings& settings = m_document->GetHerdSettings();
    // The type has to be known before the groups are filled in, and a group can be selected only
    // once the box has entries.
    m_group->SetGroupType(kGroupAnimals);
    m_group->FillGroups(m_document);
    m_group->SelectGroup(m_document->GetAnimalsGroupID());
    FillBreedList(m_breed, *m_document);
    if (m_purpose) {
        for (const auto& [code, text] : kPurposes)
            m_purpose->addItem(Q(Translate(text)), code);
        // No purpose is preselected, so ReadForm refuses the entry until the user has made a
        // choice. The sex, by contrast, starts on the first item.
        m_purpose->setCurrentIndex(-1);
    }
    if (m_gender) {
        // F has to stay first, because ReadForm takes index 0 as female whatever the translated
        // text says.
        m_gender->addItem(Q(Translate("F")));
        m_gender->addItem(Q(Translate("M")));
        m_gender->setCurrentIndex(0);
    }
    m_birthday->SetDate(GetToday());
    if (m_dateAcquired)
        m_dateAcquired->SetDate(GetToday());
    if (m_customer) {
        FillOwnerLists(m_customer, m_billingProfile, *m_document);
        m_customer->setCurrentIndex(0);
        m_billingProfile->setCurrentIndex(0);
    }
    // One test covers both unit labels, since the constructor creates them in the same branch.
    if (m_weightUnit) {
        const bool metric = settings.UseMetricMeasurements;
        m_weightUnit->setText(Q(Translate(metric ? "kg" : "Lbs")));
        m_heightUnit->setText(Q(Translate(metric ? "cm" : "Inches")));
    }
    // Sounds are on when the setting has never been written. The state goes back to the profile in
    // reject.
    m_sound->setChecked(platform::Profile::GetInt("Settings", "Play Sounds", 1) != 0);

    // The floor of 400 keeps the columns usable when the viewport is still narrow. At 400 the name
    // gets 100, the birthday 80 and each of the four event columns 50, 380 in all.
    const int width = std::max(m_list->viewport()->width(), 400);
    m_list->InsertColumn(0, Translate(settings.UseAnimalNumbers ? "Number" : "Barn Name"), CVTListCtrl::kText,
                         width / 4);
    m_list->InsertColumn(1, Translate("B-Day"), CVTListCtrl::kDate, width / 5);
    if (!m_heifers)
        for (const char* heading : {"Cv'd?", "Brd?", "PG?", "Dry?"})
            m_list->InsertColumn(m_list->GetColumnCount(), Translate(heading), CVTListCtrl::kText, width / 8);
    // The heifer form has no last calving or dried off control, so this array holds null pointers
    // there and each one is tested.
    for (CVTDateCtrl* date : {m_lastCalving, m_lastBreeding, m_pregnant, m_driedOff})
        if (date)
            date->ClearDate();
    if (m_computerNumber)
        m_computerNumber->clear();
    UpdateSireControls();
    m_barnName->setFocus();
    return true;
}

// A sire makes sense only with a breeding. Text left in the disabled field does no harm, because
// ReadForm takes the sire only together with a valid breeding date.
void CEnrollDlg::UpdateSireControls() {
    const bool bred = m_lastBreeding->GetDate().IsValid();
    m_sireLabel->setEnabled(bred);
    m_sire->setEnabled(bred);
}

// ReadForm drops the false result: it joins the call to std::nullopt with the comma operator, so
// message, focus and empty return fit in one statement.
bool CEnrollDlg::Refuse(const char* message, QWidget* focus) {
    TranslatedMessageBox(message);
    focus->setFocus();
    return false;
}

// Checks run one after the other and the first failure ends the reading, so the user sees one
// message at a time. The function also changes the form: dates that are to be ignored are cleared
// in their controls, and the entry takes its event dates from the controls only afterwards.
std::optional<CEnrolmentEntry> CEnrollDlg::ReadForm() {
    CEnrolmentEntry entry;
    entry.Heifer = m_heifers;
    const CHerdSettings& settings = m_document->GetHerdSettings();
    if (m_heifers) {
        // The upper limits for weight and height depend on the herd's units. The score runs from 1
        // to 5 in either system.
        const MeasurementLimits limits = GetMeasurementLimits(settings.UseMetricMeasurements);
        if (!ReadOptionalNumber(m_weight, entry.Weight, 1, limits.weight) ||
            !ReadOptionalNumber(m_height, entry.Height, 1, limits.height) ||
            !ReadOptionalNumber(m_bcs, entry.BCS, 1, 5))
            return std::nullopt;
    } else {
        if (!ReadWholeNumber(m_previousCalvings, entry.PreviousCalvings, 0, 25))
            return std::nullopt;
        // A blank number is skipped here, so the entry keeps its initial value. The bound
        // 2147483647 is the largest 32-bit signed integer.
        if (!m_computerNumber->text().trimmed().isEmpty() &&
            !ReadWholeNumber(m_computerNumber, entry.ComputerNumber, 0, 2147483647))
            return std::nullopt;
    }
    // Trimming comes first, so a name made only of spaces is refused as empty.
    entry.BarnName = m_barnName->text().trimmed().toStdString();
    if (entry.BarnName.empty())
        return Refuse("Please enter a barn name or number.", m_barnName), std::nullopt;
    if (m_breed->currentIndex() < 0)
        return Refuse("Please select a breed.", m_breed), std::nullopt;
    if (m_purpose && m_purpose->currentIndex() < 0)
        return Refuse("Please select a purpose.", m_purpose), std::nullopt;
    if (m_gender && m_gender->currentIndex() < 0)
        return Refuse("Please select a sex.", m_gender), std::nullopt;
    entry.GroupID = m_group->GetSelectedGroupID();
    entry.BreedID = m_breed->currentData().toInt();
    // Without a purpose box the entry gets code 3, "Heifer" in kPurposes. In the same way a form
    // without a gender box yields a female.
    entry.PurposeCode = m_purpose ? m_purpose->currentData().toInt() : 3;
    entry.Female = !m_gender || m_gender->currentIndex() == 0;
    entry.Birthday = m_birthday->GetDate();
    if (m_dateAcquired)
        entry.DateAcquired = m_dateAcquired->GetDate();
    if (m_customer) {
        entry.CustomerID = m_customer->currentData().toInt();
        entry.BillingProfileID = m_billingProfile->currentData().toInt();
    }

    // For a male the user is told but not asked. Clearing the controls is enough, because the
    // entry reads them further down and then finds no dates.
    if (!entry.Female) {
        bool anyEvent = false;
        for (CVTDateCtrl* date : {m_lastCalving, m_lastBreeding, m_pregnant, m_driedOff})
            anyEvent = anyEvent || (date && date->GetDate().IsValid());
        if (anyEvent) {
            TranslatedMessageBox("This animal is a male, so events that you indicated will be ignored.");
            for (CVTDateCtrl* date : {m_lastCalving, m_lastBreeding, m_pregnant, m_driedOff})
                if (date)
                    date->ClearDate();
            UpdateSireControls();
        }
    }
    // Events before the last calving are dropped with the user's consent. With a calving on 10
    // March, a breeding on 1 February brings up the warning, while one on 10 March itself is kept,
    // as the comparison is strict. The controls in the table need no null test: the form that has
    // a last calving has all of them.
    if (m_lastCalving && m_lastCalving->GetDate().IsValid()) {
        const platform::DateTime calving = m_lastCalving->GetDate();
        const std::pair<CVTDateCtrl*, const char*> earlier[] = {
            {m_lastBreeding, "The last breeding date that you entered is earlier than the last calving event "
                             "that you entered and will be ignored."},
            {m_pregnant,
             "The last pregnancy date that you entered is earlier than the last calving event that "
             "you entered and will be ignored."},
            {m_driedOff, "The last dry-off date that you entered is earlier than the last calving event that "
                         "you entered and will be ignored."}};
        for (const auto& [date, message] : earlier) {
            if (!date->GetDate().IsValid() || !(date->GetDate() < calving))
                continue;
            // Each early date gets its own question. OK clears that date and goes on to the next,
            // Cancel gives up the whole reading and returns to the form.
            if (TranslatedMessageBox(message, platform::MsgButtons::OkCancel, platform::MsgIcon::Warning) ==
                platform::IDCANCEL)
                return std::nullopt;
            date->ClearDate();
        }
        UpdateSireControls();
    }
    // A control that this variant lacks gives a default DateTime, so the four assignments below
    // work for both forms.
    auto date = [](CVTDateCtrl* control) { return control ? control->GetDate() : platform::DateTime(); };
    entry.LastCalving = date(m_lastCalving);
    entry.LastBreeding = date(m_lastBreeding);
    entry.ConfirmedPregnant = date(m_pregnant);
    entry.DriedOff = date(m_driedOff);
    if (entry.LastBreeding.IsValid())
        entry.SireRegistrationID = m_sire->text().trimmed().toStdString();
    return entry;
}

void CEnrollDlg::OnAdd() {
    std::optional<CEnrolmentEntry> entry = ReadForm();
    if (!entry)
        return;
    try {
        // Conflicts are looked for before the breeding question, so the user does not answer it
        // for an animal that cannot be added. EnrollAnimal can report a conflict too, which is why
        // the same handling follows its call.
        const CEnrolmentConflict conflict = FindEnrolmentConflict(*m_document, *entry);
        if (conflict.Field != EnrolmentField::None) {
            ShowMessageText(conflict.Message);
            (conflict.Field == EnrolmentField::BarnName ? m_barnName : m_computerNumber)->setFocus();
            return;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to add new animal to herd database", e);
        return;
    }
    if (entry->ConfirmedPregnant.IsValid() && !entry->LastBreeding.IsValid()) {
        // The pregnancy needs a breeding to count the calving from: ask for one.
        CAddBreedingEvent question(m_document, this);
        // The animal has no ID until EnrollAnimal has run, so -1 stands in for it.
        question.m_animalIDs = {-1};
        question.m_hideSireBarnName = true;
        if (question.DoModal() == platform::IDCANCEL)
            return;
        // The breeding is counted back from the confirmation: confirmed on 30 June and bred 40
        // days earlier gives 21 May. Date and sire are also written into the form, so if the
        // enrolment is then refused, the next Add reads them there and does not ask again. Without
        // a usable number of days the entry goes on without a breeding.
        if (!question.m_daysAgo.empty() && question.m_daysAgo.front() >= 0) {
            entry->LastBreeding = entry->ConfirmedPregnant.AddDays(-question.m_daysAgo.front());
            entry->SireRegistrationID = question.m_sireRegistrationIDs.front();
            m_lastBreeding->SetDate(entry->LastBreeding);
            m_sire->setText(Q(entry->SireRegistrationID));
        }
    }
    CEnrolmentResult result;
    {
        // The block ends the wait cursor before a message can be shown.
        CWaitCursor wait;
        result = EnrollAnimal(*m_document, *entry);
    }
    if (result.Conflict.Field != EnrolmentField::None) {
        ShowMessageText(result.Conflict.Message);
        (result.Conflict.Field == EnrolmentField::BarnName ? m_barnName : m_computerNumber)->setFocus();
        return;
    }
    // Without a new ID there is nothing to list, and the form keeps its input.
    if (result.AnimalID == -1)
        return;
    if (m_sound->isChecked())
        PlayConfirmationSound();
    const int row = m_list->InsertItem(m_list->GetItemCount(), EnrolmentBarnName(*entry));
    m_list->SetItemText(row, 1, FormatDisplayDate(entry->Birthday));
    if (!m_heifers) {
        // The order must match the headings added in OnInitDialog. The offset of 2 skips name and
        // birthday, so the pregnancy, at index 2, lands in column 4.
        const platform::DateTime dates[] = {entry->LastCalving, entry->LastBreeding, entry->ConfirmedPregnant,
                                            entry->DriedOff};
        for (int c = 0; c < 4; ++c)
            m_list->SetItemText(row, c + 2, dates[c].IsValid() ? "   X" : "");
    }
    // Columns are fitted only for the first row, so widths the user sets later are not undone by
    // further animals.
    if (m_list->GetItemCount() == 1)
        for (int c = 0; c < m_list->GetColumnCount(); ++c)
            m_list->resizeColumnToContents(c);
    m_list->scrollToItem(m_list->topLevelItem(row));
    ClearForNext();
}

// Group, breed, purpose, sex, birthday and owner keep their values, so a run of similar animals
// needs little more than a new name.
void CEnrollDlg::ClearForNext() {
    for (CVTDateCtrl* date : {m_lastCalving, m_lastBreeding, m_pregnant, m_driedOff})
        if (date)
            date->ClearDate();
    m_sire->clear();
    UpdateSireControls();
    if (m_previousCalvings)
        m_previousCalvings->setText("0");
    if (m_computerNumber)
        m_computerNumber->clear();
    for (QLineEdit* edit : {m_weight, m_height, m_bcs})
        if (edit)
            edit->clear();
    m_barnName->clear();
    m_barnName->setFocus();
}

// Since accept adds an animal instead of closing, leaving the dialog goes through here, which
// makes it the place to save the sound setting.
void CEnrollDlg::reject() {
    platform::Profile::WriteInt("Settings", "Play Sounds", m_sound->isChecked() ? 1 : 0);
    CBaseDialog::reject();
}
