/*
 * Collects and checks the details of one new animal and hands them back through public members.
 * The caller may set those members before the dialog is shown: OnInitDialog puts them into the
 * controls, except the purpose, which the user has to pick. On OK, accept runs its checks in field
 * order, asking the database through AnimalExists whether the name or the tag is taken. The
 * members are overwritten after the last check has passed, so a refused or cancelled entry leaves
 * them as they were, and GetRecord then packs them into a record.
 */
#include "events/ui/NewAnimalDlg.h"

#include "database/AnimalRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "events/ui/NewBornAnimalDlg.h"
#include "model/Animal.h"
#include "model/NewAnimalRecord.h"
#include "windowkit/ui/ControlId.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTDateCtrl.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

CNewAnimalDlg::CNewAnimalDlg(CVantoraDoc* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_birthday(GetToday()), m_document(document) {
    setWindowTitle("New Animal");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_barnNameEdit = WithId(new QLineEdit(this), 1003);
    form->addRow(new QLabel("Barn Name or Number:", this), m_barnNameEdit);
    m_rfidEdit = WithId(new QLineEdit(this), 1004);
    form->addRow(new QLabel("RFID Number:", this), m_rfidEdit);
    m_birthdayCtrl = WithId(new CVTDateCtrl(this), 1013);
    form->addRow(new QLabel("Birthday:", this), m_birthdayCtrl);
    m_breeds = WithId(new QComboBox(this), 1009);
    form->addRow(new QLabel("Breed:", this), m_breeds);
    m_purposes = WithId(new QComboBox(this), 1844);
    form->addRow(new QLabel("Purpose:", this), m_purposes);
    m_male = WithId(new QRadioButton("Male", this), 1007);
    m_female = WithId(new QRadioButton("Female", this), 1008);
    // The group makes the two buttons exclusive. accept relies on this when it takes an unchecked
    // Male to mean Female.
    auto* sexes = new QButtonGroup(this);
    sexes->addButton(m_male);
    sexes->addButton(m_female);
    auto* sexRow = new QHBoxLayout;
    sexRow->addWidget(m_male);
    sexRow->addWidget(m_female);
    form->addRow(new QLabel("Sex:", this), sexRow);
    m_lactationsLabel = WithId(new QLabel("Previous Lactations:", this), 1087);
    m_lactations = WithId(new QSpinBox(this), 1078);
    // QSpinBox clamps to this range: an m_previousLactations of 30 set by the caller would become
    // 25 in the control, and 25 is what accept would read back.
    m_lactations->setRange(0, 25);
    form->addRow(m_lactationsLabel, m_lactations);
    layout->addLayout(form);
    m_lactationsNote = WithId(
        new QLabel("Include the number of %s for this animal which are not recorded in the herd database.",
                   this),
        1524);
    m_lactationsNote->setWordWrap(true);
    layout->addWidget(m_lactationsNote);
    layout->addLayout(MakeButtonRow(m_help, "1368"));
    // toggled fires when Female is checked and when it is unchecked, so this one handler serves
    // both directions.
    connect(m_female, &QRadioButton::toggled, this, [this](bool female) {
        for (QWidget* w : {static_cast<QWidget*>(m_lactationsLabel), static_cast<QWidget*>(m_lactations),
                           static_cast<QWidget*>(m_lactationsNote)})
            w->setEnabled(female);
    });
}

bool CNewAnimalDlg::OnInitDialog() {
    // The label holds a raw %s pattern that is translated and filled in further down, so it is
    // taken out of the translation before the base class sets the dialog up.
    ExcludeFromTranslation(1524);
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("NewAnimalDlg");
    m_barnNameEdit->setText(Q(m_barnName));
    m_rfidEdit->setText(Q(m_rfid));
    // A birthday the caller left invalid is shown as today.
    m_birthdayCtrl->SetDate(m_birthday.IsValid() ? m_birthday.DateOnly() : GetToday());
    (m_sex == 0 ? m_male : m_female)->setChecked(true);
    m_lactations->setValue(m_previousLactations);
    // Earlier lactations are not asked here: the details window takes them.
    m_lactationsNote->setText(Q(FormatTranslated(
        "Include the number of %s for this animal which are not recorded in the herd database.",
        Translate(m_document->GetSpeciesID() == 1 ? "calvings" : "kiddings").c_str())));
    // Hiding the spin box does not clear it: a count set by the caller still comes back through
    // accept for a female.
    for (QWidget* w : {static_cast<QWidget*>(m_lactationsLabel), static_cast<QWidget*>(m_lactations),
                       static_cast<QWidget*>(m_lactationsNote)})
        w->hide();

    FillBreedList(m_breeds, *m_document);
    // findData gives -1 for a breed that is not in the list, as with the default m_breedID unless
    // a breed has that number. Nothing is then selected and accept asks for a breed.
    m_breeds->setCurrentIndex(m_breeds->findData(m_breedID));
    FillPurposeList(m_purposes);
    return true;
}

// Opens the animal records under the filter and looks whether there is a first one. The filter
// goes in as SQL text, so callers quote typed values with QuoteForSQL first. An empty result means
// "not known" and must be tested apart from false.
std::optional<bool> CNewAnimalDlg::AnimalExists(const std::string& filter) {
    try {
        CAnimalRS rs(m_document->GetDatabase());
        rs.m_strFilter = filter;
        rs.Open();
        return !rs.IsEOF();
    } catch (CVTDBException& e) {
        ReportDBException("Error getting animal details from DB", e);
        return std::nullopt;
    }
}

void CNewAnimalDlg::accept() {
    // Returns void so that accept can leave with "return refuse(...)". A null message is for the
    // case where AnimalExists has already reported the failure, so the user does not get a second
    // box.
    auto refuse = [](const char* message, QWidget* focus) {
        if (message)
            TranslatedMessageBox(message);
        focus->setFocus(Qt::OtherFocusReason);
    };
    // Trimmed before the checks and the storing, so " 12 " is looked up and returned as "12" and
    // an entry of blanks counts as empty.
    const std::string barnName = m_barnNameEdit->text().trimmed().toStdString();
    const std::string rfid = m_rfidEdit->text().trimmed().toStdString();
    if (barnName.empty())
        return refuse("You must provide a barn name or number.", m_barnNameEdit);
    // A check whose query fails refuses, as a name in use does: nothing unchecked gets through.
    const auto nameUsed = AnimalExists("BarnName = " + QuoteForSQL(barnName, true) + " AND ExitDate IS NULL");
    // This tests whether there was an answer, the next test what the answer was. The filter has
    // ExitDate IS NULL, so the name of an animal that has left may be given again.
    if (!nameUsed)
        return refuse(nullptr, m_barnNameEdit);
    if (*nameUsed)
        return refuse("This barn name/number is already in use.  Choose another one.", m_barnNameEdit);
    // The tag is optional. Without this test, a blank entry would be looked up as a tag of its
    // own.
    if (!rfid.empty()) {
        // A tag names one animal of the herd file, one that has left included: the reader finds
        // animals by their tag among all of them.
        const auto tagUsed = AnimalExists("USAIN = " + QuoteForSQL(rfid, true));
        if (!tagUsed)
            return refuse(nullptr, m_rfidEdit);
        if (*tagUsed)
            return refuse("This RFID tag is already in use.  Choose another one.", m_rfidEdit);
    }
    if (m_breeds->currentIndex() < 0)
        return refuse("You must select a breed.", m_breeds);
    if (m_purposes->currentIndex() < 0)
        return refuse("You must provide a purpose.", m_purposes);
    // From here on nothing can refuse, so the members change together.
    m_barnName = barnName;
    m_rfid = rfid;
    m_birthday = m_birthdayCtrl->GetDate();
    m_breedID = m_breeds->currentData().toInt();
    m_purposeCode = m_purposes->currentData().toInt();
    m_sex = m_male->isChecked() ? 0 : 1;
    // A male gets 0 whatever the spin box holds.
    m_previousLactations = m_sex == 1 ? m_lactations->value() : 0;
    CBaseDialog::accept();
}

// Meant for use after OK: before that it would copy the caller's own starting values. The sex
// becomes a flag here, true for an m_sex of 1.
void CNewAnimalDlg::GetRecord(CNewAnimalRecord& record) const {
    record.barnName = m_barnName;
    record.rfid = m_rfid;
    record.birthday = m_birthday;
    record.breedId = m_breedID;
    record.purposeCode = m_purposeCode;
    record.female = m_sex == 1;
    record.previousLactations = m_previousLactations;
}
