/*
 * Asks about the animals in m_animalIDs one at a time in a single window and appends each answer
 * to three parallel output lists. OnInitDialog resets the position and fills the sire list,
 * ShowPrompt words the question for the animal at m_index, and accept stores the answer, then
 * moves on or closes. Entry i of the three lists belongs to entry i of m_animalIDs, so they must
 * grow together. After a cancel they may hold the first few answers, which the caller must ignore.
 */
#include "events/ui/AddBreedingEvent.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "windowkit/ui/ControlId.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTStatic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

CAddBreedingEvent::CAddBreedingEvent(CVantoraDoc* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document) {
    setWindowTitle("Confirmed Pregnant Event");
    auto* layout = new QGridLayout(this);
    m_prompt =
        WithId(new CVTStatic(
                   "No breeding event was found for %s.  Please select one of the following options:", this),
               1524);
    m_prompt->setWordWrap(true);
    layout->addWidget(m_prompt, 0, 0, 1, 4);
    m_add = WithId(new QRadioButton("Add a breeding event dated", this), 1172);
    m_days = WithId(new QLineEdit(this), 1594);
    m_days->setMaximumWidth(60);
    layout->addWidget(m_add, 1, 0);
    layout->addWidget(m_days, 1, 1);
    layout->addWidget(new QLabel("days ago.", this), 1, 2);
    m_registrationLabel = WithId(new QLabel("Sire Registration ID:", this), 1598);
    m_registration = WithId(new QLineEdit(this), 1595);
    m_registrationOptional = WithId(new QLabel("(optional)", this), 1600);
    layout->addWidget(m_registrationLabel, 2, 0);
    layout->addWidget(m_registration, 2, 1, 1, 2);
    layout->addWidget(m_registrationOptional, 2, 3);
    m_barnNameLabel = WithId(new QLabel("Sire Barn Name/Number:", this), 1599);
    m_barnName = WithId(new QComboBox(this), 1596);
    m_barnName->setEditable(true);
    m_barnName->setInsertPolicy(QComboBox::NoInsert);
    m_barnNameOptional = WithId(new QLabel("(optional)", this), 1601);
    layout->addWidget(m_barnNameLabel, 3, 0);
    layout->addWidget(m_barnName, 3, 1, 1, 2);
    layout->addWidget(m_barnNameOptional, 3, 3);
    m_dontAdd = WithId(
        new QRadioButton(
            "Don't add a breeding event.  (Vantora will not compute a next %s date or next dry-off date.)",
            this),
        1285);
    layout->addWidget(m_dontAdd, 4, 0, 1, 4);
    m_repeat = WithId(new QCheckBox("Repeat this selection for each animal.", this), 2037);
    layout->addWidget(m_repeat, 5, 0, 1, 4);
    layout->addLayout(MakeButtonRow(m_help, "3"), 6, 0, 1, 4);
    m_add->setChecked(true);
    // The two radio buttons share a parent, so Qt unchecks one when the other is checked; watching
    // m_add alone catches both directions.
    connect(m_add, &QRadioButton::toggled, this, [this] { OnChoice(); });
}

bool CAddBreedingEvent::OnInitDialog() {
    // Both texts carry a %s and are translated and filled in below, so they are kept out of the
    // dialog's general translation before the base class starts.
    ExcludeFromTranslation(1285);
    ExcludeFromTranslation(1524);
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("AddBreedingEvent");
    m_index = 0;
    m_days->clear();
    std::vector<std::string> sires;
    m_document->GetSireNames(sires);
    for (const std::string& name : sires)
        m_barnName->addItem(Q(name));
    m_barnName->model()->sort(0);
    // Qt selects the first item added to an empty combo box; without this reset that sire would be
    // recorded for a user who left the optional field alone.
    m_barnName->setCurrentIndex(-1);
    m_barnName->setEditText(QString());
    m_dontAdd->setText(Q(FormatTranslated(
        "Don't add a breeding event.  (Vantora will not compute a next %s date or next dry-off date.)",
        Translate(m_document->GetSpeciesID() == 1 ? "calving" : "kidding").c_str())));
    if (m_hideSireBarnName)
        for (QWidget* w : {static_cast<QWidget*>(m_barnNameLabel), static_cast<QWidget*>(m_barnName),
                           static_cast<QWidget*>(m_barnNameOptional)})
            w->hide();
    ShowPrompt();
    return true;
}

void CAddBreedingEvent::ShowPrompt() {
    std::string name = Translate("this animal");
    if (m_index < m_animalIDs.size())
        if (auto* animal = m_document->GetObjectList().FindByID<CAnimal>(m_animalIDs[m_index]))
            name = animal->GetPropertyValue("Barn Name", GetToday());
    m_prompt->setText(Q(FormatTranslated(
        "No breeding event was found for %s.  Please select one of the following options:", name.c_str())));
    auto* ok = findChild<QPushButton*>("1");
    // With three animals, m_index 2 is the last (2 + 1 >= 3): the button then reads OK and the
    // repeat box goes, as no animal is left to repeat for. An empty list counts as last too.
    const bool last = m_index + 1 >= m_animalIDs.size();
    ok->setText(Q(Translate(last ? "OK" : "Next >")));
    if (last)
        m_repeat->hide();
}

void CAddBreedingEvent::OnChoice() {
    const bool adding = m_add->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(m_registrationLabel), static_cast<QWidget*>(m_registration),
          static_cast<QWidget*>(m_barnNameLabel), static_cast<QWidget*>(m_barnName),
          static_cast<QWidget*>(m_barnNameOptional), static_cast<QWidget*>(m_registrationOptional)})
        w->setEnabled(adding);
}

// A refused number of days returns before anything is stored and leaves the window open. The
// fields are not cleared between animals, so the previous answer is the starting point for the
// next.
void CAddBreedingEvent::accept() {
    int days = -1;
    std::string registration, barnName;
    if (m_add->isChecked()) {
        if (!ReadWholeNumber(m_days, days, 1, 300))
            return;
        registration = m_registration->text().trimmed().toStdString();
        barnName = m_barnName->currentText().trimmed().toStdString();
    }
    auto answer = [&] {
        m_daysAgo.push_back(days);
        m_sireRegistrationIDs.push_back(registration);
        m_sireBarnNames.push_back(barnName);
        ++m_index;
    };
    answer();
    // With five animals and the box checked at the second, answer() has just stored entry 1 and
    // the loop stores entries 2, 3 and 4 with the same values.
    if (m_repeat->isChecked()) {
        while (m_index < m_animalIDs.size())
            answer();
        CBaseDialog::accept();
        return;
    }
    if (m_index < m_animalIDs.size()) {
        ShowPrompt();
        return;
    }
    CBaseDialog::accept();
}
