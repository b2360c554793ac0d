/*
 * Loads one inventory item's properties into a form and writes them back to its database row when
 * the user accepts. The constructor only builds the controls; OnInitDialog then fills them from
 * the item in the document's object list. The sire and dam lists start with at most one entry
 * each, the present parent, and FillParentLists replaces both the first time either is opened.
 * Lists carry identifiers as item data, which Save reads back. accept closes the dialog only when
 * Save returns true, so a refused or failed save leaves the user's entries on screen.
 */
#include "model/ui/SemenInventoryDlg.h"

#include "database/AnimalSummaryQueryRS.h"
#include "database/BreedRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/SemenRS.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "model/Semen.h"
#include "platform/core/Text.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <functional>
#include <limits>

namespace {

// The sire and dam lists are filled when the user first opens one of them.
class ParentComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Set by the dialog after construction; an empty function is allowed and simply skipped.
    std::function<void()> beforePopup;
    void showPopup() override {
        // The callback must finish before the base class opens the popup, or the user would see
        // the list as it was before filling.
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

// The limit is counted in characters. Zero leaves Qt's own limit in place, which is what the two
// number fields, straws and cost, use.
QLineEdit* Edit(QWidget* parent, const char* id, int maxChars) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(id);
    if (maxChars > 0)
        edit->setMaxLength(maxChars);
    return edit;
}

// A name to show and the identifier to store, kept together so that sorting by name cannot
// separate them.
struct NamedID {
    std::string name;
    int id;
};

// Appends to the list without clearing it, so a caller that refills must clear first. The
// identifier goes in as item data, where findData and currentData reach it.
void FillSorted(QComboBox* list, std::vector<NamedID>& items) {
    // Case is ignored, so "bella" sorts before "Cora". Entries whose names compare equal keep the
    // order in which they were collected.
    std::stable_sort(items.begin(), items.end(), [](const NamedID& a, const NamedID& b) {
        return platform::CompareNoCase(a.name, b.name) < 0;
    });
    for (const auto& item : items)
        list->addItem(QString::fromStdString(item.name), item.id);
}

} // namespace

CSemenInventoryDlg::CSemenInventoryDlg(CHerdDocument* document, int semenID, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_semenID(semenID) {
    setWindowTitle("Semen Inventory");
    auto* layout = new QGridLayout(this);
    int row = 0;
    // Places a label and its field side by side in the current row and leaves the row number
    // alone. Two calls with columns 0 and 2 therefore share a row, filling columns 0 to 3, and the
    // caller advances the row afterwards.
    auto addRow = [&](const char* label, QWidget* field, int column = 0) {
        layout->addWidget(new QLabel(label, this), row, column);
        layout->addWidget(field, row, column + 1);
    };
    m_barnName = Edit(this, "1003", 20);
    addRow("Barn Name/Nbr:", m_barnName);
    m_registeredName = Edit(this, "1451", 50);
    addRow("Registered Name:", m_registeredName, 2);
    ++row;
    m_breed = new QComboBox(this);
    m_breed->setObjectName("1009");
    addRow("Breed:", m_breed);
    m_registrationNumber = Edit(this, "1264", 30);
    addRow("Registration ID:", m_registrationNumber, 2);
    ++row;
    m_straws = Edit(this, "1265", 0);
    addRow("Straws Available:", m_straws);
    m_otherID = Edit(this, "1011", 20);
    addRow("Other ID:", m_otherID, 2);
    ++row;
    m_costLabel = new QLabel("Cost/Straw:   $", this);
    m_costLabel->setObjectName("1991");
    layout->addWidget(m_costLabel, row, 0);
    m_cost = Edit(this, "1267", 0);
    layout->addWidget(m_cost, row, 1);
    m_studNumber = Edit(this, "1268", 10);
    addRow("Stud Number:", m_studNumber, 2);
    ++row;
    m_inventoryDate = new QLabel(this);
    m_inventoryDate->setObjectName("1266");
    addRow("Inventory Last Updated:", m_inventoryDate);
    m_naabCode = Edit(this, "1306", 20);
    addRow("NAAB Code:", m_naabCode, 2);
    ++row;
    m_notes = Edit(this, "1012", 80);
    layout->addWidget(new QLabel("Notes:", this), row, 0);
    layout->addWidget(m_notes, row++, 1, 1, 3);

    // Builds one parent's box and hands its four controls back through the reference parameters,
    // so the same code sets the sire members and the dam members.
    auto parentBox = [&](const char* title, const char* listRadioID, const char* listID,
                         const char* otherRadioID, const char* otherEditID, QRadioButton*& fromList,
                         QComboBox*& list, QRadioButton*& other, QLineEdit*& otherEdit) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        fromList = new QRadioButton("Name/Number:", box);
        fromList->setObjectName(listRadioID);
        auto* combo = new ParentComboBox(box);
        // Captures only the dialog pointer, because the constructor's locals are gone by the time
        // the list is opened. The list is a descendant of the dialog and is destroyed with it.
        combo->beforePopup = [this] { FillParentLists(); };
        list = combo;
        list->setObjectName(listID);
        other = new QRadioButton("Other ID:", box);
        other->setObjectName(otherRadioID);
        otherEdit = Edit(box, otherEditID, 50);
        grid->addWidget(fromList, 0, 0);
        grid->addWidget(list, 0, 1);
        grid->addWidget(other, 1, 0);
        grid->addWidget(otherEdit, 1, 1);
        // Each box has its own group, so choosing a source for the sire does not change the choice
        // for the dam.
        auto* group = new QButtonGroup(box);
        group->addButton(fromList);
        group->addButton(other);
        connect(fromList, &QRadioButton::clicked, this, &CSemenInventoryDlg::EnableParents);
        connect(other, &QRadioButton::clicked, this, &CSemenInventoryDlg::EnableParents);
        return box;
    };
    layout->addWidget(parentBox("Sire", "1885", "1017", "1886", "1511", m_sireFromList, m_sireList,
                                m_sireOther, m_sireOtherID),
                      row, 0, 1, 2);
    // Stands beside the sire box in columns 2 and 3; the row advances only here, once both are
    // placed.
    layout->addWidget(
        parentBox("Dam", "1887", "1020", "1888", "1201", m_damFromList, m_damList, m_damOther, m_damOtherID),
        row++, 2, 1, 2);
    m_inactive = new QCheckBox("Inactive", this);
    m_inactive->setObjectName("2055");
    layout->addWidget(m_inactive, row++, 0, 1, 2);

    m_help = new CHelpButton(this);
    m_help->setObjectName("3");
    layout->addWidget(m_help, row, 0);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("1");
    ok->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("2");
    layout->addWidget(buttons, row, 1, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSemenInventoryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSemenInventoryDlg::reject);
}

bool CSemenInventoryDlg::OnInitDialog() {
    // The date is shown as it is, in the display form of the language.
    ExcludeFromTranslation(1266);
    CSemen* semen = m_document->GetObjectList().FindByID<CSemen>(m_semenID);
    const platform::DateTime today = GetToday();
    // An item that is not found yields empty text for each property, so the form still opens, with
    // cost and straws at zero.
    auto value = [&](const char* name) {
        return semen ? semen->GetPropertyValue(name, today) : std::string();
    };
    auto show = [&](QLineEdit* edit, const char* name) {
        edit->setText(QString::fromStdString(value(name)));
    };
    show(m_barnName, "Barn Name");
    const double cost = platform::ParseDouble(value("Cost/straw")).value_or(0.0);
    m_cost->setText(NumberText(cost, 2));
    m_inventoryDate->setText(QString::fromStdString(value("Inventory Date")));
    show(m_notes, "Notes");
    show(m_registeredName, "Registered Name");
    show(m_registrationNumber, "Registration Number");
    m_straws->setText(QString::number(platform::ParseInt(value("Straws Available")).value_or(0)));
    show(m_otherID, "Other ID");
    show(m_studNumber, "Stud Number");
    show(m_naabCode, "NAAB Code");
    // The property is compared with the translated word, not the English one.
    m_inactive->setChecked(platform::EqualsNoCase(value("Inactive"), Translate("Yes")));
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("SemenInventoryDlg");

    // Sets the radio buttons from the stored values, so it has to come before EnableParents reads
    // them.
    SetParent(m_damList, m_damFromList, m_damOther, m_damOtherID, value("Dam ID"), value("Dam Other ID"));
    SetParent(m_sireList, m_sireFromList, m_sireOther, m_sireOtherID, value("Sire ID"),
              value("Sire Other ID"));
    FillBreeds(platform::ParseInt(value("Breed ID")).value_or(-1));
    // Setting a radio button from code does not emit clicked, so the connected slot has not run
    // yet and must be called here.
    EnableParents();
    m_costLabel->setText(
        m_costLabel->text().replace('$', QString::fromStdString(m_document->GetCurrencySymbol())));
    return true;
}

// Shows a stored parent in one of two ways: as the single entry of the list when the identifier
// leads to an object in the document, otherwise as text under Other ID.
void CSemenInventoryDlg::SetParent(QComboBox* list, QRadioButton* fromList, QRadioButton* other,
                                   QLineEdit* otherEdit, const std::string& idValue,
                                   const std::string& otherValue) {
    const auto id = platform::ParseInt(idValue);
    // The search is not limited to a kind, since a sire may be an animal or another semen item.
    // Text that is not a number gives no parent.
    CVantoraObject* parent = id ? m_document->GetObjectList().FindByID(static_cast<int>(*id)) : nullptr;
    if (idValue != kNoWhole && parent) {
        list->addItem(QString::fromStdString(parent->GetPropertyValue("Barn Name", GetToday())),
                      parent->GetID());
        list->setCurrentIndex(0);
        fromList->setChecked(true);
    } else {
        other->setChecked(true);
        otherEdit->setText(QString::fromStdString(otherValue));
    }
}

// Offers the breeds of the document's species and selects the given one. After a database error,
// the breeds read up to that point are still listed.
void CSemenInventoryDlg::FillBreeds(int breedID) {
    std::vector<NamedID> breeds;
    try {
        CBreedRS rs(m_document->GetDatabase());
        rs.m_strFilter = FormatText("SpeciesID = %d", m_document->GetSpeciesID());
        rs.m_strSort = "BreedName";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
            breeds.push_back({rs.m_BreedName, rs.m_BreedID});
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get breed list", e);
    }
    // This sort settles the order shown; the query's own order survives only among names that
    // differ in nothing but case.
    FillSorted(m_breed, breeds);
    const int index = m_breed->findData(breedID);
    // An unknown breed, such as -1 from an unreadable property, selects the first entry. With no
    // breeds at all the index is -1, which Save refuses.
    m_breed->setCurrentIndex(index >= 0 ? index : (m_breed->count() > 0 ? 0 : -1));
}

// Enables the control that belongs to the checked button of each pair. The disabled one keeps its
// content, so switching back and forth loses nothing.
void CSemenInventoryDlg::EnableParents() {
    m_sireList->setEnabled(m_sireFromList->isChecked());
    m_sireOtherID->setEnabled(m_sireOther->isChecked());
    m_damList->setEnabled(m_damFromList->isChecked());
    m_damOtherID->setEnabled(m_damOther->isChecked());
}

void CSemenInventoryDlg::FillParentLists() {
    if (m_listsFilled)
        return;
    // One flag covers both lists, because a single pass fills them together; opening the second
    // list later does no work.
    m_listsFilled = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The present choices must be read before the lists are cleared, as clearing discards both the
    // identifier and the text.
    const QVariant sire = m_sireList->currentData(), dam = m_damList->currentData();
    const QString sireText = m_sireList->currentText(), damText = m_damList->currentText();
    m_sireList->clear();
    m_damList->clear();
    const platform::DateTime today = GetToday();
    const std::string female = Translate("F"), male = Translate("M"), yes = Translate("Yes");
    std::vector<NamedID> sires, dams;
    const CVantoraObjectList& objects = m_document->GetObjectList();
    int cursor = -1;
    for (auto* animal = objects.FindFirstOfKind<CAnimal>(cursor); animal;
         animal = objects.FindNextOfKind<CAnimal>(cursor)) {
        const std::string gender = animal->GetPropertyValue("Gender", today);
        // Neutered animals are offered neither as sire nor as dam. An animal whose gender matches
        // neither translated letter is left out too.
        if (animal->GetPropertyValue("Neutered", today) == yes)
            continue;
        if (gender == female)
            dams.push_back({animal->GetPropertyValue("Barn Name", today), animal->GetID()});
        else if (gender == male)
            sires.push_back({animal->GetPropertyValue("Barn Name", today), animal->GetID()});
    }
    // The second walk goes through the same object list and must start again from the beginning.
    // Semen items are added to the sires only.
    cursor = -1;
    for (auto* semen = objects.FindFirstOfKind<CSemen>(cursor); semen;
         semen = objects.FindNextOfKind<CSemen>(cursor))
        sires.push_back({semen->GetPropertyValue("Barn Name", today), semen->GetID()});
    FillSorted(m_sireList, sires);
    FillSorted(m_damList, dams);
    // The parent chosen before stays chosen: by its identifier, else by its text.
    auto reselect = [](QComboBox* list, const QVariant& data, const QString& text) {
        // An entry without an identifier gives invalid data, and the search then goes by text
        // alone.
        int index = data.isValid() ? list->findData(data) : -1;
        if (index < 0 && !text.isEmpty())
            index = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Set even when the index is -1: Qt selects the first entry added to an empty list, and
        // without this an animal the user never chose would appear as the parent.
        list->setCurrentIndex(index);
    };
    reselect(m_sireList, sire, sireText);
    reselect(m_damList, dam, damText);
    QApplication::restoreOverrideCursor();
}

void CSemenInventoryDlg::accept() {
    if (Save()) {
        // The item's cached properties are cleared only after a successful save, since they were
        // read before the row changed.
        if (CSemen* semen = m_document->GetObjectList().FindByID<CSemen>(m_semenID))
            semen->ClearPropertyCache();
        CBaseDialog::accept();
    }
}

// Works in stages: read the fields, check the required ones, look for the name among animals, then
// check the name among semen items and write the row in one transaction. Returns true only after
// the commit.
bool CSemenInventoryDlg::Save() {
    std::string barnName, notes, registeredName, registrationNumber, otherID, studNumber, naabCode, damOther,
        sireOther;
    double cost = 0;
    int straws = 0;
    // Reading stops at the first field that fails, and nothing has been written by then. The text
    // limits repeat those set on the edit controls, and straws may not be negative.
    if (!ReadText(m_barnName, barnName, 20) || !ReadDecimalNumber(m_cost, cost) ||
        !ReadText(m_notes, notes, 80) || !ReadText(m_registeredName, registeredName, 50) ||
        !ReadText(m_registrationNumber, registrationNumber, 30) ||
        !ReadWholeNumber(m_straws, straws, 0, std::numeric_limits<int>::max()) ||
        !ReadText(m_otherID, otherID, 20) || !ReadText(m_studNumber, studNumber, 10) ||
        !ReadText(m_naabCode, naabCode, 20) || !ReadText(m_damOtherID, damOther, 50) ||
        !ReadText(m_sireOtherID, sireOther, 50))
        return false;
    if (barnName.empty()) {
        TranslatedMessageBox("You must supply a unique barn name or number.");
        FocusControl(m_barnName);
        return false;
    }
    if (m_breed->currentIndex() < 0) {
        TranslatedMessageBox("You must select a breed.");
        m_breed->setFocus(Qt::OtherFocusReason);
        return false;
    }
    CVTDatabase* db = m_document->GetDatabase();
    try {
        CAnimalSummaryQueryRS animals(db);
        // Only animals without an exit date count, so the name of an animal that has left can be
        // used again.
        animals.m_strFilter = "BarnName = " + QuoteForSQL(barnName, true) + " AND ExitDate IS NULL";
        animals.Open();
        if (!animals.IsEOF()) {
            TranslatedMessageBox("This barn name/number is already in use.  Please choose another.");
            FocusControl(m_barnName);
            return false;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Error checking for duplicate barn name/number", e);
        return false;
    }
    // A refusal found inside the transaction is said once the transaction has ended.
    enum class Refusal { None, NameInUse, RecordMissing };
    Refusal refusal = Refusal::None;
    try {
        // The lambda gives the transaction a scope of its own. Its early returns leave without a
        // commit, and no message box waits for the user while the transaction is open.
        refusal = [&] {
            CVTTransactionGuard guard(*db);
            CSemenRS rs(db);
            rs.m_strFilter =
                FormatText("BarnName = %s AND SemenID <> %d", QuoteForSQL(barnName, true).c_str(), m_semenID);
            rs.Open();
            if (!rs.IsEOF())
                return Refusal::NameInUse;
            rs.m_strFilter = FormatText("SemenID = %d", m_semenID);
            // The same recordset is run again with the new filter, now to fetch the row to edit.
            rs.Requery();
            // The row can be gone even though the dialog opened, because the form was filled from
            // the object list and not from this query.
            if (rs.IsEOF())
                return Refusal::RecordMissing;
            rs.Edit();
            rs.m_BarnName = barnName;
            // Holds the breed's identifier, put there by FillSorted; the check above has already
            // ruled out an empty selection.
            rs.m_BreedID = m_breed->currentData().toInt();
            rs.m_CostPerStraw = cost;
            // Each save stamps today's date, even when the number of straws has not changed.
            rs.m_InventoryDate = GetToday();
            rs.m_Notes = notes;
            rs.m_OtherID = otherID;
            rs.m_RegisteredName = registeredName;
            rs.m_RegistrationNumber = registrationNumber;
            rs.m_StrawsAvailable = straws;
            rs.m_StudNumber = studNumber;
            rs.m_Inactive = m_inactive->isChecked() ? 1 : 0;
            rs.m_NAABCode = naabCode;
            // A parent chosen from the herd is kept by identifier; otherwise its outside identification.
            if (m_sireFromList->isChecked()) {
                // With the list chosen but nothing selected, -1 is stored, the same value as for a
                // parent outside the herd.
                rs.m_SireID = m_sireList->currentIndex() >= 0 ? m_sireList->currentData().toInt() : -1;
                // The outside text is cleared so that the row never holds both forms for one
                // parent.
                rs.m_OtherSireID.clear();
            } else {
                rs.m_SireID = -1;
                rs.m_OtherSireID = sireOther;
            }
            if (m_damFromList->isChecked()) {
                // The dam follows the same rule as the sire, independently: one may come from the
                // list and the other from outside.
                rs.m_DamID = m_damList->currentIndex() >= 0 ? m_damList->currentData().toInt() : -1;
                rs.m_OtherDamID.clear();
            } else {
                rs.m_DamID = -1;
                rs.m_OtherDamID = damOther;
            }
            rs.Update();
            rs.Close();
            // Comes last, after the update has been written and the recordset closed; an exception
            // before this point skips it and goes to the handler below.
            guard.Commit();
            return Refusal::None;
        }();
    } catch (CVTDBException& e) {
        ReportDBException("Error updating semen inventory record", e);
        return false;
    }
    if (refusal == Refusal::None)
        return true;
    // A name conflict is something the user can correct, so the focus returns to that field. A
    // missing row only gets a message. Both leave the dialog open.
    if (refusal == Refusal::NameInUse) {
        TranslatedMessageBox("This barn name or number is already in use.  Please choose another.");
        FocusControl(m_barnName);
    } else {
        platform::ShowMessage({"Error updating record -- can't find original record.", kAppName,
                               platform::MsgButtons::Ok, platform::MsgIcon::None});
    }
    return false;
}
