/*
 * Lets the user add and remove breeds, keeping the list widget in step with the document.
 * OnInitDialog fills the list with the breeds of the herd's species, and each row carries its
 * BreedID. OnAdd and OnRemove first query the database for a duplicate name or for a breed still
 * in use, then let the document make the change, and alter the list only after that has succeeded.
 * UpdateButtons follows the name field and the selection, so a button is enabled only while it has
 * something to work on.
 */
#include "setup/ui/BreedsDlg.h"

#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "setup/HerdSetup.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/WaitCursor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The BreedID is stored on the item itself, since the list sorts by name and a row number says
// nothing about which breed it shows.
constexpr int kBreedRole = Qt::UserRole;
} // namespace

CBreedsDlg::CBreedsDlg(CVantoraDoc* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document) {
    setWindowTitle("Breeds");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Current Breeds:", this));
    auto* listRow = new QHBoxLayout;
    m_list = new QListWidget(this);
    m_list->setObjectName("breeds");
    m_list->setSortingEnabled(true);
    listRow->addWidget(m_list, 1);
    m_remove = new QPushButton("Remove", this);
    m_remove->setObjectName("remove");
    listRow->addWidget(m_remove, 0, Qt::AlignTop);
    layout->addLayout(listRow);
    layout->addWidget(new QLabel("New Breed:", this));
    auto* addRow = new QHBoxLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName("name");
    m_name->setMaxLength(25);
    addRow->addWidget(m_name, 1);
    m_add = new QPushButton("Add", this);
    m_add->setObjectName("add");
    addRow->addWidget(m_add);
    layout->addLayout(addRow);

    auto* row = new QHBoxLayout;
    m_help = new CHelpButton(this);
    m_help->setObjectName("3");
    row->addWidget(m_help);
    row->addStretch();
    m_close = new QPushButton("Close", this);
    m_close->setObjectName("2");
    row->addWidget(m_close);
    layout->addLayout(row);
    // Every change is stored at once, so Enter has nothing to confirm.
    for (QPushButton* b : {m_add, m_remove, m_close})
        b->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &CBreedsDlg::reject);
    connect(m_add, &QPushButton::clicked, this, &CBreedsDlg::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CBreedsDlg::OnRemove);
    connect(m_name, &QLineEdit::textChanged, this, &CBreedsDlg::UpdateButtons);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CBreedsDlg::UpdateButtons);
}

bool CBreedsDlg::OnInitDialog() {
    for (const auto& breed : m_document->GetBreeds()) {
        // Breeds of other species stay out of the list, so they can't be removed from here.
        if (breed->SpeciesID != m_document->GetSpeciesID())
            continue;
        auto* item = new QListWidgetItem(QString::fromStdString(breed->BreedName), m_list);
        item->setData(kBreedRole, breed->BreedID);
    }
    CBaseDialog::OnInitDialog();
    m_add->setEnabled(false);
    m_remove->setEnabled(false);
    m_help->SetHelpTopic("BreedsDlg");
    return true;
}

void CBreedsDlg::keyPressEvent(QKeyEvent* event) {
    // Enter is swallowed here, because QDialog's own handler could otherwise click a button. Other
    // keys, Escape among them, go on to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    CBaseDialog::keyPressEvent(event);
}

void CBreedsDlg::UpdateButtons() {
    m_add->setEnabled(!m_name->text().isEmpty());
    m_remove->setEnabled(!m_list->selectedItems().isEmpty());
}

void CBreedsDlg::OnAdd() {
    CWaitCursor wait;
    const std::string name = m_name->text().toStdString();
    try {
        // The name is looked up in the database and not in the list, which leaves out breeds of
        // other species. If the lookup itself fails, nothing is added.
        if (BreedNameExists(*m_document->GetDatabase(), name)) {
            TranslatedMessageBox("This breed already exists.");
            return;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get breeds from database", e);
        return;
    }
    // A result of -1 means that no breed was added, so the list must stay as it is. Any other
    // value is the identifier that a later Remove will need.
    const int breedID = m_document->AddBreed(name, 0);
    if (breedID == -1)
        return;
    auto* item = new QListWidgetItem(QString::fromStdString(name), m_list);
    item->setData(kBreedRole, breedID);
    // The old selection goes first, so that the new breed ends up as the selected one. Sorting may
    // have placed it anywhere in the list, and making it current also brings it into view.
    m_list->clearSelection();
    item->setSelected(true);
    m_list->setCurrentItem(item);
}

void CBreedsDlg::OnRemove() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    CWaitCursor wait;
    const int breedID = selected.front()->data(kBreedRole).toInt();
    try {
        // Animals and semen records can refer to a breed, so either use stops the deletion with
        // its own message. A failed check stops it as well.
        switch (FindBreedUse(*m_document->GetDatabase(), breedID)) {
        case BreedUse::Animals:
            TranslatedMessageBox(
                "This breed is in use by animals in your herd database.  It cannot be deleted.");
            return;
        case BreedUse::Semen:
            TranslatedMessageBox("This breed is in used by your semen inventory.  It cannot be deleted.");
            return;
        case BreedUse::None:
            break;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to check for breed in use", e);
        return;
    }
    // Deleting a QListWidgetItem also takes it out of its list. The row goes only when the
    // document reports success, so a failed deletion leaves the breed visible.
    if (m_document->DeleteBreed(breedID))
        delete selected.front();
}
