/*
 * Lists the herd's test dates and lets the user add, delete or combine them. Each row carries its
 * test identifier, which the handlers use to reach the database, so the row order matters only for
 * display and for combining. Adding and combining refill the list from the database, while
 * deleting takes out single rows. m_changed is set once an action has altered the data and is not
 * reset here.
 */
#include "testday/ui/TestDatesDlg.h"

#include "database/Messages.h"
#include "database/VTDBException.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "testday/TestDates.h"
#include "testday/ui/CombineTestDatesDlg.h"
#include "testday/ui/NewTestDateDlg.h"
#include "windowkit/ui/HelpButton.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CTestDatesDlg::CTestDatesDlg(CHerdDocument* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document) {
    setWindowTitle("Test Dates");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("Test dates in this herd database:", this);
    label->setObjectName("1524");
    layout->addWidget(label);
    m_list = new QTreeWidget(this);
    m_list->setObjectName("1400");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels(
        {QString::fromStdString(Translate("Test Date")), QString::fromStdString(Translate("Notes"))});
    m_list->setMinimumSize(360, 240);
    layout->addWidget(m_list);
    auto* hint =
        new QLabel("To select multiple test dates, hold the control key down on your keyboard.", this);
    hint->setObjectName("1615");
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* row = new QHBoxLayout;
    auto* add = new QPushButton("New Date...", this);
    add->setObjectName("1348");
    m_delete = new QPushButton("Delete", this);
    m_delete->setObjectName("1173");
    m_combine = new QPushButton("Combine...", this);
    m_combine->setObjectName("1804");
    m_help = new CHelpButton(this);
    m_help->setObjectName("1082");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("2");
    row->addWidget(add);
    row->addWidget(m_delete);
    row->addWidget(m_combine);
    row->addStretch();
    row->addWidget(m_help);
    row->addWidget(close);
    layout->addLayout(row);
    connect(add, &QPushButton::clicked, this, &CTestDatesDlg::OnNewDate);
    connect(m_delete, &QPushButton::clicked, this, &CTestDatesDlg::OnDelete);
    connect(m_combine, &QPushButton::clicked, this, &CTestDatesDlg::OnCombine);
    // Close ends the dialog through reject, so the dialog's result does not tell whether anything
    // was altered; m_changed does.
    connect(close, &QPushButton::clicked, this, &CTestDatesDlg::reject);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CTestDatesDlg::UpdateButtons);
}

bool CTestDatesDlg::OnInitDialog() {
    m_help->SetHelpTopic("TestDatesDlg");
    FillList();
    CBaseDialog::OnInitDialog();
    return true;
}

void CTestDatesDlg::FillList() {
    m_list->clear();
    std::vector<TestDateInfo> dates;
    try {
        dates = ReadTestDates(*m_document->GetDatabase());
    } catch (CVTDBException& e) {
        // After a failed read the vector is still empty, so the list stays blank and both
        // selection buttons are disabled.
        ReportDBException("Error getting test dates", e);
    }
    for (const TestDateInfo& d : dates) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, QString::fromStdString(FormatDisplayDate(d.TestDate)));
        item->setText(1, QString::fromStdString(d.Notes));
        // The identifier is kept in the row's user data, because the shown date is formatted text
        // and unfit as a key.
        item->setData(0, Qt::UserRole, d.TestID);
    }
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    // Refilling drops the selection, so the buttons are brought in line with it here.
    UpdateButtons();
}

void CTestDatesDlg::UpdateButtons() {
    const bool selected = !m_list->selectedItems().isEmpty();
    m_delete->setEnabled(selected);
    m_combine->setEnabled(selected);
}

void CTestDatesDlg::OnNewDate() {
    const int testID = AskAndAddTestDate(m_document, this);
    if (testID == -1)
        return;
    m_changed = true;
    FillList();
    // The refill made new rows, so the added date is found again by its identifier.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == testID) {
            m_list->setCurrentItem(item);
            // setCurrentItem can change the selection by itself; clearing it and then selecting
            // the item leaves exactly the new date selected.
            m_list->clearSelection();
            item->setSelected(true);
            m_list->scrollToItem(item);
        }
    }
    m_list->setFocus();
}

void CTestDatesDlg::OnDelete() {
    if (TranslatedMessageBox(
            "This will remove all lactation data for the selected test date(s).  Are you sure "
            "you want to do this?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    // Top to bottom; each date is removed on its own, so a failure keeps the dates removed before it.
    for (int i = 0; i < m_list->topLevelItemCount();) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (!item->isSelected()) {
            // The index moves on only past a row that stays. With rows A, B and C and the first
            // two selected, A is deleted at 0, B moves up to 0 and is deleted too, then C is
            // passed over and the loop ends.
            ++i;
            continue;
        }
        try {
            DeleteTestDate(*m_document->GetDatabase(), item->data(0, Qt::UserRole).toInt());
        } catch (CVTDBException& e) {
            ReportDBException("Unable to delete test data from database", e);
            break;
        }
        m_changed = true;
        // The row goes only after the database delete succeeded, so the list keeps matching the
        // stored dates. Deleting the item also takes it out of the tree.
        delete item;
    }
    // This also runs after a failure part way through, since the dates deleted before it are
    // already gone.
    if (m_changed)
        DropTestDayValues(*m_document);
    UpdateButtons();
}

// Gathers the selected identifiers and passes them to the combine dialog, provided the selected
// rows lie next to each other without a gap.
void CTestDatesDlg::OnCombine() {
    std::vector<int> ids;
    int previous = -1;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (!item->isSelected())
            continue;
        // previous is -1 until the first selected row. Rows 1, 2 and 3 pass; with rows 1 and 3, i
        // is 3 where 2 was expected, and the request is refused before any dialog opens.
        if (previous != -1 && i != previous + 1) {
            TranslatedMessageBox("Test dates to be combined must be consecutive.");
            return;
        }
        previous = i;
        // Inserting at the front reverses the list's order: identifiers 9 and 7 from top to bottom
        // become 7, 9.
        ids.insert(ids.begin(), item->data(0, Qt::UserRole).toInt()); // earliest date first
    }
    if (ids.empty())
        return;
    CCombineTestDatesDlg dialog(m_document, this);
    // The identifiers must be set before DoModal, as the constructor does not take them.
    dialog.m_testIDs = ids;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    m_changed = true;
    // Combining changes which dates exist, so the rows are read again instead of being patched.
    FillList();
}
