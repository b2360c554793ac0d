/*
 * Edits the list of reasons of one category, for animals entering or leaving the herd. The rows of
 * the tree are the working copy: OnInitDialog loads them, typing changes the selected row through
 * OnEdited, and OnNew and OnDelete add and remove rows. The database is written only in accept(),
 * which hands all rows to SaveReasonCodes, so a cancel drops the changes. Selecting a row fills
 * the two edits and decides whether they may be used.
 */
#include "setup/ui/ReasonCodeDlg.h"

#include "database/Messages.h"
#include "database/VTDatabase.h"
#include "document/VantoraDoc.h"
#include "setup/HerdSetup.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/WaitCursor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Column 0 of each row carries the code's ID under this role. A row added by OnNew carries -1
// until it is saved.
constexpr int kCodeRole = Qt::UserRole;
} // namespace

CReasonCodeDlg::CReasonCodeDlg(CVantoraDoc* document, int category, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_category(category) {
    setWindowTitle("Edit/Add Reason");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_list = new QTreeWidget(this);
    m_list->setObjectName("list");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels(
        {QString::fromStdString(Translate("Reason")), QString::fromStdString(Translate("Description"))});
    top->addWidget(m_list, 1);
    auto* side = new QVBoxLayout;
    m_new = new QPushButton("New", this);
    m_new->setObjectName("new");
    m_delete = new QPushButton("Delete", this);
    m_delete->setObjectName("delete");
    side->addWidget(m_new);
    side->addWidget(m_delete);
    side->addStretch();
    top->addLayout(side);
    layout->addLayout(top);

    auto* form = new QFormLayout;
    m_reason = new QLineEdit(this);
    m_reason->setObjectName("reason");
    m_reason->setMaxLength(25);
    form->addRow(new QLabel("Reason:", this), m_reason);
    m_description = new QLineEdit(this);
    m_description->setObjectName("description");
    m_description->setMaxLength(50);
    form->addRow(new QLabel("Description:", this), m_description);
    layout->addLayout(form);

    layout->addLayout(MakeButtonRow(m_help, "3"));
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CReasonCodeDlg::OnSelectionChanged);
    connect(m_reason, &QLineEdit::textEdited, this, &CReasonCodeDlg::OnEdited);
    connect(m_description, &QLineEdit::textEdited, this, &CReasonCodeDlg::OnEdited);
    connect(m_new, &QPushButton::clicked, this, &CReasonCodeDlg::OnNew);
    connect(m_delete, &QPushButton::clicked, this, &CReasonCodeDlg::OnDelete);
    resize(520, 360);
}

bool CReasonCodeDlg::OnInitDialog() {
    try {
        // The tree is not sorted, so rows keep the order in which they were loaded.
        for (const CReasonCode& code : LoadReasonCodes(*m_document->GetDatabase(), m_category)) {
            auto* item = new QTreeWidgetItem(
                m_list, {QString::fromStdString(code.name), QString::fromStdString(code.description)});
            item->setData(0, kCodeRole, code.codeID);
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to read Code table", e);
    }
    m_list->header()->resizeSections(QHeaderView::ResizeToContents);
    CBaseDialog::OnInitDialog();
    if (!m_strTitle.empty())
        setWindowTitle(QString::fromStdString(m_strTitle));
    m_reason->clear();
    // No row has been chosen yet, so there is nothing for the edits or the Delete button to act
    // on.
    EnableEditing(false);
    m_help->SetHelpTopic(m_category == kEntranceReasons ? "EntranceReasonsDlg" : "ExitReasonsDlg");
    return true;
}

void CReasonCodeDlg::EnableEditing(bool enable) {
    m_delete->setEnabled(enable);
    m_reason->setEnabled(enable);
    m_description->setEnabled(enable);
}

// Runs whenever the selection changes, also when OnNew or accept() changes it. The database is
// asked on each selection whether the code may be edited; a locked reason is still shown, but it
// can be neither changed nor deleted.
void CReasonCodeDlg::OnSelectionChanged() {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    m_updating = true;
    if (selected.isEmpty()) {
        m_reason->clear();
        m_description->clear();
        EnableEditing(false);
    } else {
        QTreeWidgetItem* item = selected.front();
        // Starts as false so that a failed lookup leaves the reason locked.
        bool editable = false;
        try {
            editable = CanEditReasonCode(*m_document->GetDatabase(), item->data(0, kCodeRole).toInt());
        } catch (CVTDBException& e) {
            ReportDBException("Unable to look up reason code", e);
        }
        EnableEditing(editable);
        m_reason->setText(item->text(0));
        m_description->setText(item->text(1));
    }
    m_updating = false;
}

// Copies both edits into the selected row at each keystroke, so the row is up to date whenever
// accept() collects the list.
void CReasonCodeDlg::OnEdited() {
    if (m_updating)
        return;
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    selected.front()->setText(0, m_reason->text());
    selected.front()->setText(1, m_description->text());
}

void CReasonCodeDlg::OnNew() {
    auto* item = new QTreeWidgetItem(m_list, {QString::fromStdString(Translate("New Reason")), QString()});
    // The ID must be set before the row is selected, because OnSelectionChanged reads it. A row
    // without it would give 0, which does not mark a new reason.
    item->setData(0, kCodeRole, -1);
    m_list->clearSelection();
    // Selecting the row runs OnSelectionChanged at once, which fills and enables the edits. The
    // focus and selectAll() below depend on that: the placeholder name is then marked, and the
    // first key typed replaces it.
    item->setSelected(true);
    m_list->setCurrentItem(item);
    m_reason->setFocus();
    m_reason->selectAll();
}

void CReasonCodeDlg::OnDelete() {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    if (TranslatedMessageBox(
            "You are deleting a reason that may be in use by a record in the herd database.  Are "
            "you sure you want to do this?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    // Deleting the item also takes it out of the tree. The stored code is untouched until accept()
    // saves a list in which it no longer appears.
    delete selected.front();
}

void CReasonCodeDlg::accept() {
    CWaitCursor wait;
    std::vector<CReasonCode> reasons;
    // Rows are collected from top to bottom, so an index into the vector is also the row's index
    // in the tree.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        reasons.push_back(
            {item->data(0, kCodeRole).toInt(), item->text(0).toStdString(), item->text(1).toStdString()});
    }
    try {
        const int blank = SaveReasonCodes(*m_document->GetDatabase(), m_category, reasons);
        // A value of 0 or more is the index of a blank reason, and a negative one means there was
        // none. With 2, the third row is selected, its texts appear in the edits, and the dialog
        // stays open.
        if (blank >= 0) {
            TranslatedMessageBox("One of the reasons is blank.  Please provide a reason.");
            m_list->clearSelection();
            m_list->topLevelItem(blank)->setSelected(true);
            m_list->setCurrentItem(m_list->topLevelItem(blank));
            m_reason->setFocus();
            return;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to update Code table", e);
        // After a database error the dialog closes as cancelled, and the edited rows are lost with
        // it.
        reject();
        return;
    }
    // Reason names are choices of animal properties.
    m_document->InvalidateQueryFieldDefs();
    CBaseDialog::accept();
}
