/*
 * Enters the young of one dam in a loop inside a single dialog, and supplies the breed and purpose
 * lists that other dialogs share. Each OK builds an entry and passes it to the event recorder,
 * which checks and writes it; a refusal keeps the dialog open with the focus on the field at
 * fault. After a write the dialog either closes, when m_entered has reached m_numberOfYoung, or
 * clears itself for the next animal. The chosen group is held in a static variable, so it outlives
 * the dialog and is offered again by the next one.
 */
#include "events/ui/NewBornAnimalDlg.h"

#include "database/BreedRS.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "document/VantoraDoc.h"
#include "events/EventRecorder.h"
#include "model/GroupInfo.h"
#include "model/HerdSettings.h"
#include "windowkit/ui/ControlId.h"
#include "windowkit/ui/HelpButton.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
// Returns a reference to a function-local static, so a call can stand on the left of an
// assignment. The value is shared by all dialogs of the process and is not stored anywhere else.
int& KeptGroup() {
    static int group = -1;
    return group;
}
} // namespace

void FillPurposeList(QComboBox* list) {
    for (const PurposeChoice& p : kPurposeChoices)
        list->addItem(Q(Translate(p.text)), p.code);
    // QComboBox selects the first item added to an empty list. This undoes it, so that a purpose
    // must be chosen on purpose.
    list->setCurrentIndex(-1);
}

// Breeds read before a failure stay in the list, and the selection is cleared on that path too.
void FillBreedList(QComboBox* list, CHerdDocument& herd) {
    try {
        CBreedRS rs(herd.GetDatabase());
        rs.m_strFilter = FormatText("SpeciesID = %d", herd.GetSpeciesID());
        rs.m_strSort = "BreedName";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
            list->addItem(Q(rs.m_BreedName), rs.m_BreedID);
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get breed list", e);
    }
    list->setCurrentIndex(-1);
}

int CNewBornAnimalDlg::GetKeptGroup() {
    return KeptGroup();
}

void CNewBornAnimalDlg::SetKeptGroup(int groupID) {
    KeptGroup() = groupID;
}

CNewBornAnimalDlg::CNewBornAnimalDlg(CVantoraDoc* document, CEventRecorder& recorder, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_recorder(recorder) {
    setWindowTitle("New Born Animal");
    auto* layout = new QVBoxLayout(this);
    m_title = WithId(new QLabel(this), 1260);
    layout->addWidget(m_title);
    m_donor = WithId(new QLabel(this), 1809);
    layout->addWidget(m_donor);
    auto* form = new QFormLayout;
    m_barnName = WithId(new QLineEdit(this), 1003);
    // Limits typing to 20 characters; CNewAnimalDlg sets no such limit on its own name field.
    m_barnName->setMaxLength(20);
    form->addRow(new QLabel("Barn Name or Number:", this), m_barnName);
    m_female = WithId(new QRadioButton("Female", this), 1485);
    m_male = WithId(new QRadioButton("Male", this), 1496);
    auto* sexes = new QButtonGroup(this);
    sexes->addButton(m_female);
    sexes->addButton(m_male);
    auto* sexRow = new QHBoxLayout;
    sexRow->addWidget(m_female);
    sexRow->addWidget(m_male);
    form->addRow(new QLabel("Sex:", this), sexRow);
    m_groups = WithId(new QComboBox(this), 1199);
    form->addRow(new QLabel("Group:", this), m_groups);
    m_purposes = WithId(new QComboBox(this), 1844);
    form->addRow(new QLabel("Purpose:", this), m_purposes);
    m_weight = WithId(new QLineEdit(this), 1725);
    m_weightUnit = WithId(new QLabel("Lbs", this), 1864);
    auto* weightRow = new QHBoxLayout;
    weightRow->addWidget(m_weight);
    weightRow->addWidget(m_weightUnit);
    form->addRow(new QLabel("Birth Weight:", this), weightRow);
    m_bcs = WithId(new QLineEdit(this), 1734);
    m_bcsLabel = new QLabel("BCS:", this);
    form->addRow(m_bcsLabel, m_bcs);
    // The body condition score is not asked at birth.
    m_bcs->hide();
    m_bcsLabel->hide();
    layout->addLayout(form);
    layout->addLayout(MakeButtonRow(m_help, "1368"));
}

bool CNewBornAnimalDlg::OnInitDialog() {
    // The title is built from a pattern and the dam's name, so it is kept out of the general
    // translation.
    ExcludeFromTranslation(1260);
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("NewBornAnimalDlg");
    FillPurposeList(m_purposes);
    m_title->setText(Q(FormatTranslated("Animal #1 from dam %s", m_parentage.DamBarnName.c_str())));
    findChild<QPushButton*>("1")->setText(Q(Translate(m_numberOfYoung == 1 ? "OK" : "Next >>")));

    // The kept group may be unset or may no longer exist in this herd. The herd's own animals
    // group then takes its place, for later dialogs as well.
    if (KeptGroup() == -1 || !m_document->FindGroupInfo(KeptGroup()))
        KeptGroup() = m_document->GetAnimalsGroupID();
    const CGroupInfoList& groups = m_document->GetGroups();
    // Walks the group tree depth first, so children follow their parent, indented by three blanks
    // a level: a group at depth 2 gets six. It is a std::function because the lambda has to call
    // itself by name. A group whose parent is of another type is not reached.
    std::function<void(int, int)> addChildren = [&](int parentID, int depth) {
        for (const auto& g : groups)
            if (g->GroupTypeID == kGroupAnimals && g->ParentGroupID == parentID) {
                m_groups->addItem(QString(depth * 3, ' ') + Q(g->GroupName), g->GroupID);
                addChildren(g->GroupID, depth + 1);
            }
    };
    addChildren(-1, 0);
    // If the group is not among those listed, nothing is selected and accept passes -1 for it.
    m_groups->setCurrentIndex(m_groups->findData(KeptGroup()));

    m_weightUnit->setText(Q(Translate(m_document->GetHerdSettings().UseMetricMeasurements ? "kg" : "Lbs")));
    m_donor->setText(m_parentage.DonorName.empty()
                         ? QString()
                         : Q(FormatTranslated("(Donor cow was %s)", m_parentage.DonorName.c_str())));
    return true;
}

// Called after a write, when m_entered counts the animals done, so the current one is m_entered +
// 1. With three young and two written, the title says #3 and, as 3 >= 3, the button changes from
// "Next >>" to "OK".
void CNewBornAnimalDlg::ShowNumber() {
    m_title->setText(
        Q(FormatTranslated("Animal #%d from dam %s", m_entered + 1, m_parentage.DamBarnName.c_str())));
    if (m_entered + 1 >= m_numberOfYoung)
        findChild<QPushButton*>("1")->setText(Q(Translate("OK")));
}

// Apart from trimming the name this does no checking: gaps are passed on as -1, 0 or empty text,
// and WriteNewborn decides.
void CNewBornAnimalDlg::accept() {
    CNewbornEntry entry;
    entry.BarnName = m_barnName->text().trimmed().toStdString();
    // 0 is female and 1 male here, while m_sex of CNewAnimalDlg counts the other way round. -1
    // means neither button is checked.
    entry.Sex = m_female->isChecked() ? 0 : m_male->isChecked() ? 1 : -1;
    entry.GroupID = m_groups->currentIndex() < 0 ? -1 : m_groups->currentData().toInt();
    // 0 can stand for "none chosen" because no entry of kPurposeChoices has that code.
    entry.PurposeCode = m_purposes->currentIndex() < 0 ? 0 : m_purposes->currentData().toInt();
    entry.Weight = m_weight->text().toStdString();
    entry.BCS = m_bcs->text().toStdString();
    // The group chosen is offered again for the next newborn once the entry is complete.
    if (!entry.BarnName.empty() && entry.Sex != -1 && entry.GroupID != -1 && entry.PurposeCode != 0)
        KeptGroup() = entry.GroupID;
    int focus = 0;
    if (m_recorder.WriteNewborn(m_parentage, entry, &focus) == -1) {
        // The recorder names the field at fault by its place in this array, so the order must
        // match its numbering: 3 puts the focus on the group list. 0 means no field, and the focus
        // stays.
        QWidget* fields[] = {nullptr, m_barnName, m_female, m_groups, m_purposes, m_weight, m_bcs};
        if (focus > 0 && focus < 7)
            fields[focus]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Counted after a successful write, so the number is also right for the caller when the user
    // cancels halfway.
    ++m_entered;
    if (m_entered >= m_numberOfYoung) {
        CBaseDialog::accept();
        return;
    }
    // Sex, group and purpose are left as they are and carry over to the next animal.
    m_barnName->clear();
    m_weight->clear();
    m_bcs->clear();
    m_barnName->setFocus(Qt::OtherFocusReason);
    ShowNumber();
}
