/*
 * Shows the animals a check list selects, with optional summary rows below, and runs commands on
 * them. OnUpdate is the way in for refreshes: it first tries to update single rows and otherwise
 * rebuilds the list, and both paths evaluate into m_table before copying to the widgets. LoadQuery
 * has to succeed before the check list form generates anything, and a list without automatic
 * refresh is rebuilt only through OnRefresh. The rows carry animal identifiers as item data, from
 * which the commands take their selection. Design changes are kept in memory and flagged in
 * m_designChanged until SaveQuery succeeds or the view closes.
 */
#include "reports/ui/QueryView.h"

#include "billing/ui/ReturnHeifersToCustomerDlg.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "export/ui/ListCsvExport.h"
#include "model/Animal.h"
#include "model/ui/GroupDialog.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandRouter.h"
#include "reports/ListExport.h"
#include "reports/Query.h"
#include "reports/VTWebPage.h"
#include "reports/ui/QueryDesignSheet.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HerdWindows.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/ViewToolBar.h"
#include "windowkit/ui/WaitCursor.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>

namespace {

// One function shared by all views, created at first use and empty until SetDesignRunner fills it.
// OnDesign opens the real sheet while it is empty.
CQueryView::DesignRunner& Runner() {
    static CQueryView::DesignRunner runner;
    return runner;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

void ShowFailure(const char* text) {
    ShowUntranslatedMessage(text);
}

} // namespace

// --- Progress panel ---

CQueryDateDlg::CQueryDateDlg(QWidget* parent) : QWidget(parent) {
    setObjectName("172");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("1280");
    // The range matches the percentages that GenerateQueryList reports to GenerateList.
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(150);
    m_progress->setMaximumHeight(12);
    layout->addWidget(m_progress);
}

// --- View ---

void CQueryView::SetDesignRunner(DesignRunner runner) {
    // Passing an empty function brings the real design sheet back.
    Runner() = std::move(runner);
}

// The form number matters later: GenerateList and UpdateChangedRows treat kFormID differently from
// other forms built on this class.
CQueryView::CQueryView(QWidget* parent, int formId) : CBaseView(formId, parent), m_asOf(GetToday()) {
    setObjectName("QueryView");
    m_helpTopic = "ListView";
    m_helpTitle = Translate("List View");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Text buttons for now; the program's toolbar pictures replace them where they exist.
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("132");
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolbar);
    m_status = new QLabel(Q(Translate("Animals")), this);
    m_status->setObjectName("1450");
    // The status line can contain names typed by users; as plain text, a name with angle brackets
    // is shown as it stands and not read as markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_status);
    m_list = new CVTListCtrl(this);
    m_list->setObjectName("1001");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_list, 1);
    m_summary = new CVTListCtrl(this);
    m_summary->setObjectName("1073");
    m_summary->setHeaderHidden(true);
    m_summary->setSelectionMode(QAbstractItemView::NoSelection);
    m_summary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_summary->hide();
    layout->addWidget(m_summary);
    // The status line shows counts and progress texts of its own.
    ExcludeFromTranslation(std::string("1450"));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnShowDetails(); });
    connect(m_list, &QWidget::customContextMenuRequested, this, &CQueryView::ShowContextMenu);
    // Many commands depend on how many rows are selected, so the buttons are judged again when the
    // selection changes.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { RefreshToolBar(); });
    // Comes last, because the commands use m_list, the buttons go into m_toolbar, and the refresh
    // at its end already runs the update handlers.
    RegisterCommands();
}

IHerdWindows* CQueryView::HerdWindows() const {
    return GetHerdWindows(GetDocument());
}

// Null when the document has no herd windows, so callers test the result before using it.
CVantoraDoc* CQueryView::Herd() const {
    IHerdWindows* windows = HerdWindows();
    return windows ? &windows->GetHerd() : nullptr;
}

int CQueryView::SelectedCount() const {
    return static_cast<int>(m_list->selectedItems().size());
}

// The identifiers come in the order Qt returns the selected items, which need not be the order on
// screen. Use GetSelectedIDsInListOrder where the order counts.
std::vector<int> CQueryView::GetSelectedIDs() const {
    std::vector<int> ids;
    for (QTreeWidgetItem* item : m_list->selectedItems())
        ids.push_back(static_cast<int>(m_list->GetItemData(m_list->indexOfTopLevelItem(item))));
    return ids;
}

// Walks the rows from top to bottom and picks the selected ones, so the result follows the current
// sort.
std::vector<int> CQueryView::GetSelectedIDsInListOrder() const {
    std::vector<int> ids;
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        if (m_list->topLevelItem(row)->isSelected())
            ids.push_back(static_cast<int>(m_list->GetItemData(row)));
    return ids;
}

// Covers the rows whether selected or not, in the order now on screen.
std::vector<int> CQueryView::GetDisplayedIDs() const {
    std::vector<int> ids;
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        ids.push_back(static_cast<int>(m_list->GetItemData(row)));
    return ids;
}

void CQueryView::RegisterCommands() {
    auto always = [](platform::CommandUpdate& u) { u.Enable(true); };
    // The handlers count the selection at the moment they are asked, so nothing has to be kept up
    // to date between calls.
    auto one = [this](platform::CommandUpdate& u) { u.Enable(SelectedCount() == 1); };
    auto any = [this](platform::CommandUpdate& u) { u.Enable(SelectedCount() >= 1); };

    OnCommand(32836, [this] { OnRefresh(); });
    OnUpdateCommand(32836, always);
    OnCommand(32893, [this] { OnDesign(); });
    OnUpdateCommand(32893, always);
    // SaveQuery does not clear the flag itself. After a failed save it stays set, so the Save
    // button remains on and closing still asks.
    OnCommand(32837, [this] {
        if (SaveQuery())
            m_designChanged = false;
        RefreshToolBar();
    });
    OnUpdateCommand(32837, [this](platform::CommandUpdate& u) { u.Enable(m_designChanged); });
    OnCommand(32917, [this] { OnExport(); });
    // Export needs a list that has been generated at least once.
    OnUpdateCommand(32917, [this](platform::CommandUpdate& u) { u.Enable(m_generated); });
    OnCommand(57607, [this] { PrintList(); });
    OnUpdateCommand(57607, [this](platform::CommandUpdate& u) { u.Enable(!m_list->isHidden()); });
    OnCommand(32946, [this] {
        if (QMdiSubWindow* frame = GetParentFrame())
            frame->close();
    });
    OnUpdateCommand(32946, always);

    for (int id : {32842, 32801}) {
        OnCommand(id, [this] { OnShowDetails(); });
        OnUpdateCommand(id, one);
    }
    OnCommand(32802, [this] {
        // The message appears when the herd is there but refuses the window; without a herd the
        // command does nothing.
        if (CVantoraDoc* herd = Herd(); herd && !herd->ShowEventsView(GetSelectedIDs()))
            ShowFailure("Can't create events view.");
    });
    OnUpdateCommand(32802, any);
    OnCommand(32867, [this] {
        if (CVantoraDoc* herd = Herd(); herd && !herd->ShowRemindersView(GetSelectedIDs(), false))
            ShowFailure("Can't create reminders view.");
    });
    OnUpdateCommand(32867, any);
    for (bool progeny : {false, true}) {
        const int id = progeny ? 32939 : 32805;
        // The command needs an animal and can be started without the enabling test, so an empty
        // selection is checked before front() is used.
        OnCommand(id, [this, progeny] {
            const std::vector<int> ids = GetSelectedIDs();
            CVantoraDoc* herd = Herd();
            if (!ids.empty() && herd && !herd->ShowPedigreeView(ids.front(), progeny))
                ShowFailure(progeny ? "Cannot create progeny window." : "Cannot create pedigree window.");
        });
        OnUpdateCommand(id, one);
    }
    OnCommand(32819, [this] { OnAddEvent(false); });
    OnUpdateCommand(32819, any);
    OnCommand(32895, [this] { OnAddEvent(true); });
    OnUpdateCommand(32895, any);
    OnCommand(32906, [this] { OnMoveSelected(); });
    OnUpdateCommand(32906, any);
    // Uses the order on screen rather than Qt's order of selection.
    OnCommand(32925, [this] {
        if (CVantoraDoc* herd = Herd())
            ReturnSelectedAnimalsToCustomer(*herd, GetSelectedIDsInListOrder(), this);
    });
    OnUpdateCommand(32925, any);
    OnCommand(33030, [this] {
        if (IHerdWindows* windows = HerdWindows())
            windows->ExportAnimals(GetSelectedIDs(), IHerdWindows::ExportedMessage::CountAndPath);
    });
    OnUpdateCommand(33030, any);
    OnCommand(32901, [this] { OnPrintDetails(); });
    OnUpdateCommand(32901, any);
    OnCommand(57642, [this] { m_list->selectAll(); });
    for (int id : {32803, 32804, 32787}) {
        OnCommand(id, [] { ShowUntranslatedMessage("Not yet implemented."); });
        OnUpdateCommand(id, any);
    }

    AddViewToolButtons(m_toolbar, *this,
                       {{32836, nullptr, "Refresh"},
                        {32893, nullptr, "Design"},
                        {0},
                        {32837, nullptr, "Save"},
                        {32917, nullptr, "Export"},
                        {57607, nullptr, "Print"},
                        {0},
                        {32946, "Close this window", "Close"}});
    m_panel = new CQueryDateDlg(m_toolbar);
    // The action returned by addWidget is kept because Qt shows and hides a toolbar widget through
    // its action; hiding the panel itself would not do.
    m_panelAction = m_toolbar->addWidget(m_panel);
    RefreshToolBar();
}

void CQueryView::RefreshToolBar() {
    RefreshViewToolBar(m_toolbar, *this);
}

void CQueryView::ShowContextMenu(const QPoint& at) {
    struct Item {
        int id;
        const char* text;
    };
    const Item items[] = {{32842, "Detai&ls"},
                          {32802, "Show &Events"},
                          {32867, "Show &Reminders"},
                          {32805, "Show Pe&digree"},
                          {32939, "Show Pro&geny"},
                          {0, nullptr},
                          {32819, "&Add Event..."},
                          {32895, "Add R&eminder..."},
                          {32906, "&Move Selected Animals..."},
                          {32925, "Ret&urn Selected Animals to Customer..."},
                          {0, nullptr},
                          {32901, "&Print Details for Selected Animals"},
                          {33030, "E&xport Selected Animals..."},
                          {32917, "E&xport..."}};
    QMenu menu(this);
    menu.setObjectName("200");
    // An identifier of 0 marks a separator.
    for (const Item& item : items) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(Q(Translate(item.text)));
        action->setData(item.id);
        // The menu asks the same update handlers as the toolbar, so both agree on what is
        // possible. A command without such a handler stays grey, because UpdateCommand has to
        // report true as well.
        platform::CommandUpdate update;
        update.id = item.id;
        action->setEnabled(UpdateCommand(update) && update.enabled);
    }
    // For a scrolling widget Qt gives the position relative to the viewport, so it is the viewport
    // that converts it. exec returns null when the menu is closed without a choice.
    if (QAction* chosen = menu.exec(m_list->viewport()->mapToGlobal(at)))
        ExecuteCommand(chosen->data().toInt());
}

void CQueryView::OnInitialUpdate() {
    CBaseView::OnInitialUpdate();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_summary->setSelectionBehavior(QAbstractItemView::SelectRows);
    SetFrameTitle();
    ShowProgress(false);
    // Set before the call below; resize events that arrive earlier are ignored by resizeEvent.
    m_initialised = true;
    RepositionControls();
    RefreshToolBar();
}

void CQueryView::ShowProgress(bool show) {
    // Reset on showing and on hiding, so a new run does not start with the bar of the last one.
    m_panel->GetProgress()->setValue(0);
    m_panelAction->setVisible(show);
}

void CQueryView::SetFrameTitle() {
    // Without a parent frame, or with one of another kind, the cast gives null and the title is
    // left alone.
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->SetFrameTitle(m_query ? FormatTranslated("Check List - %s", m_query->GetName().c_str())
                                     : Translate("Check List"));
}

void CQueryView::OnUpdate(platform::View*, long hint) {
    // After a change to some animals only, a list that refreshes itself brings their rows up to date
    // in place of the whole list.
    if (hint == kHintAnimals && UpdateChangedRows())
        return;
    // Also reached when the update of single rows reports false, which means that it could not be
    // done and not that something went wrong.
    GenerateList();
}

bool CQueryView::UpdateChangedRows() {
    CVantoraDoc* herd = Herd();
    // Single rows can be updated only in a list that was generated before and refreshes itself;
    // for the rest, false sends OnUpdate on to GenerateList, which decides what to do.
    if (GetFormID() != kFormID || !m_generated || !m_query || !m_query->AutoRefresh || !herd)
        return false;
    CWaitCursor wait;
    CListRowChanges changes;
    // Brings m_table up to date first and reports which animals changed, came or left; the code
    // below then copies just these differences to the widgets.
    if (!UpdateQueryListRows(herd, *m_query, m_asOf, herd->GetChangedAnimals(), m_table, changes))
        return false;
    // The rows and items of the animals concerned (a few among many).
    std::unordered_map<int, const CListRow*> rows;
    // Both maps start with the animals concerned and null pointers, then are filled in one pass
    // over the table and one over the widget. For 3 animals among 2000 that is one walk each
    // instead of three searches.
    std::unordered_map<int, QTreeWidgetItem*> items;
    for (const std::vector<int>* ids : {&changes.changed, &changes.added, &changes.removed})
        for (int id : *ids) {
            rows.emplace(id, nullptr);
            items.emplace(id, nullptr);
        }
    for (const CListRow& row : m_table.rows)
        if (auto found = rows.find(row.animalID); found != rows.end())
            found->second = &row;
    // Item pointers are collected before anything is removed. Unlike row numbers, they stay right
    // when the rows above are deleted.
    for (int r = 0; r < m_list->GetItemCount(); ++r)
        if (auto found = items.find(static_cast<int>(m_list->GetItemData(r))); found != items.end())
            found->second = m_list->topLevelItem(r);
    const int sortColumn = m_list->GetSortColumn();
    // The rows stay in order unless a new row comes or a row's sort text changes.
    bool reorder = !changes.added.empty();
    // Painting is held back so that the many small changes appear together.
    m_list->setUpdatesEnabled(false);
    // Deleting a tree item also takes it out of its list. An animal without a row has a null
    // pointer here, and deleting that does nothing.
    for (int id : changes.removed)
        delete items.at(id);
    for (int id : changes.changed)
        if (QTreeWidgetItem* item = items.at(id)) {
            // The text is read before SetRowTexts overwrites it. A change from 12 to 14 in the
            // sort column asks for a new sort; a change in another column does not.
            const QString before = item->text(sortColumn);
            SetRowTexts(item, *rows.at(id));
            reorder = reorder || item->text(sortColumn) != before;
        }
    // New rows go to the end and are moved to their place by the sort below; reorder was set above
    // because changes.added is not empty.
    for (int id : changes.added) {
        auto* item = new QTreeWidgetItem;
        SetRowTexts(item, *rows.at(id));
        m_list->addTopLevelItem(item);
        // The new item is the last one, so its index is the count less one. Without the identifier
        // the commands could not tell which animal the row stands for.
        m_list->SetItemData(m_list->GetItemCount() - 1, static_cast<quintptr>(id));
    }
    m_list->setUpdatesEnabled(true);
    // Summary cells are overwritten in place. The second limit guards against a table with more
    // summary rows than the widget shows.
    for (size_t r = 0; r < m_table.summary.size() && static_cast<int>(r) < m_summary->GetItemCount(); ++r)
        for (size_t c = 0; c < m_table.summary[r].cells.size(); ++c)
            m_summary->SetItemText(static_cast<int>(r), static_cast<int>(c), m_table.summary[r].cells[c]);
    // Sorts by the column and direction now in use, so a sort the user chose by hand is kept.
    if (reorder && m_list->GetColumnCount() > 0)
        m_list->SortByColumn(sortColumn, m_list->IsSortDescending());
    ShowSelectedCount();
    return true;
}

int CQueryView::GetObjectID() const {
    return m_query ? m_query->GetID() : -1;
}

bool CQueryView::LoadQuery() {
    // Having no list is not a failure, but m_loaded stays unset, so GenerateList does nothing for
    // the check list form.
    if (!m_query)
        return true;
    if (!m_query->Load()) {
        TranslatedMessageBox("Unable to load query from database.");
        return false;
    }
    // A loaded list starts with today's date; another date holds for this view until the next
    // load.
    m_asOf = GetToday();
    m_loaded = true;
    return true;
}

void CQueryView::GenerateList() {
    // The check list form waits for LoadQuery and shows the name in its title; other forms need
    // only m_query.
    if (GetFormID() == kFormID) {
        if (!m_loaded || !m_query)
            return;
        SetFrameTitle();
    }
    if (!m_query)
        return;
    // Without automatic refresh the old rows stay and the status line asks for a refresh.
    // m_forcedRefresh is set during OnRefresh and lets that one call through.
    if (!m_forcedRefresh && !m_query->AutoRefresh) {
        m_status->setText(Q(Translate("Press Refresh to update the list.")));
        return;
    }
    CVantoraDoc* herd = Herd();
    if (!herd)
        return;
    CWaitCursor wait;
    // Rows and columns of both lists are removed before the evaluation, as the new design may have
    // other columns; FillLists relies on finding them empty.
    m_list->DeleteAllItems();
    m_list->DeleteAllColumns();
    m_summary->DeleteAllItems();
    m_summary->DeleteAllColumns();
    m_status->setText(Q(Translate("Generating List. Please Wait...")));
    // The evaluation keeps the event loop from running, so the text is painted at once; the
    // progress bar does the same on each step.
    m_status->repaint();
    QProgressBar* progress = m_panel->GetProgress();
    ShowProgress(true);
    const bool done = GenerateQueryList(herd, *m_query, m_asOf, m_table, [progress](int percent) {
        progress->setValue(percent);
        progress->repaint();
    });
    // The bar is hidden before the message opens. The lists were emptied above and stay empty
    // until the next successful refresh.
    if (!done) {
        ShowProgress(false);
        TranslatedMessageBox("Cannot create animal list.");
        m_status->setText(Q(Translate("Press Refresh to update the list.")));
        return;
    }
    FillLists();
    ShowSelectedCount();
    ShowProgress(false);
    // From now on Export is possible and UpdateChangedRows may work on single rows, so the toolbar
    // is judged again.
    m_generated = true;
    RefreshToolBar();
}

void CQueryView::ShowSelectedCount() {
    // The number is that of the animals the list's conditions select, not of the rows highlighted
    // by the user. m_query must not be null here; both callers test it before.
    std::string status =
        FormatTranslated("Animals (%d selected)", static_cast<int>(m_table.animalIDs.size()));
    // A choice stored in a form no language knows would otherwise leave the list silently empty.
    for (int i = 0; i < m_query->GetFieldCount(); ++i)
        if (const auto* choice = dynamic_cast<const CEnumQueryField*>(m_query->GetField(i));
            choice && !choice->GetUnmatchedOperand().empty())
            status += "\n" + FormatTranslated(
                                 "The value \"%s\" of the condition on %s is none of its choices: "
                                 "the condition selects no animal.",
                                 choice->GetUnmatchedOperand().c_str(), choice->GetDisplayName().c_str());
    // Nor may a condition set aside (its event type renamed or deleted) widen the list without a word.
    for (const std::string& name : m_query->GetUnknownFieldNames())
        status +=
            "\n" + FormatTranslated("The condition on %s is left out: the herd has no property of that name.",
                                    name.c_str());
    m_status->setText(Q(status));
}

// Used for new and for updated rows alike, so both look the same. The alignment comes from
// m_table.columns, so the table has to be current.
void CQueryView::SetRowTexts(QTreeWidgetItem* item, const CListRow& row) const {
    const std::vector<CListColumn>& columns = m_table.columns;
    for (size_t c = 0; c < row.cells.size(); ++c)
        item->setText(static_cast<int>(c), Q(row.cells[c]));
    for (size_t c = 0; c < columns.size(); ++c)
        item->setTextAlignment(static_cast<int>(c),
                               (columns[c].rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void CQueryView::FillLists() {
    const std::vector<CListColumn>& columns = m_table.columns;
    for (const CListColumn& column : columns) {
        // The summary gets the same columns with empty headings, so that its cells line up under
        // those of the list.
        m_list->InsertColumn(m_list->GetColumnCount(), column.heading, column.type);
        m_summary->InsertColumn(m_summary->GetColumnCount(), "", column.type);
    }
    // Rows stand in the order of their first cells, animals with equal first cells in the order the
    // evaluation gave them; then the list's own sort applies.
    std::vector<const CListRow*> rows;
    // Pointers are sorted and not the rows, which avoids copying them and leaves m_table in the
    // order of the evaluation.
    for (const CListRow& row : m_table.rows)
        rows.push_back(&row);
    if (!columns.empty()) {
        const int type = columns.front().type;
        // First cells 7, 3 and 3 become 3, 3 and 7, with the two animals at 3 in their former
        // order. CompareCells gets the column type, so values are compared by that type. Each row
        // needs at least one cell when there are columns.
        std::stable_sort(rows.begin(), rows.end(), [type](const CListRow* a, const CListRow* b) {
            return CVTListCtrl::CompareCells(a->cells.front(), b->cells.front(), type) < 0;
        });
    }
    auto align = [&columns](QTreeWidgetItem* item) {
        for (size_t c = 0; c < columns.size(); ++c)
            item->setTextAlignment(static_cast<int>(c),
                                   (columns[c].rightAligned ? Qt::AlignRight : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
    };
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const CListRow* row : rows) {
        auto* item = new QTreeWidgetItem;
        SetRowTexts(item, *row);
        items.push_back(item);
    }
    m_list->addTopLevelItems(items);
    // Row r still matches rows[r], because the list was empty before and is not sorted yet. The
    // identifiers must therefore be set before SortByColumn at the end.
    for (size_t r = 0; r < rows.size(); ++r)
        m_list->SetItemData(static_cast<int>(r), static_cast<quintptr>(rows[r]->animalID));
    for (const CListSummaryRow& row : m_table.summary) {
        // The first cell goes in with the row itself, so the loop below starts at 1; a row without
        // cells gets an empty text.
        const int at =
            m_summary->InsertItem(m_summary->GetItemCount(), row.cells.empty() ? "" : row.cells[0]);
        for (size_t c = 1; c < row.cells.size(); ++c)
            m_summary->SetItemText(at, static_cast<int>(c), row.cells[c]);
        align(m_summary->topLevelItem(at));
    }
    // Widths are fitted to the list's contents and copied to the summary, which keeps the two sets
    // of columns in line.
    for (int c = 0; c < m_list->GetColumnCount(); ++c) {
        m_list->resizeColumnToContents(c);
        m_summary->setColumnWidth(c, m_list->columnWidth(c));
    }
    RepositionControls();
    // A negative column means the list has no sort of its own, and the order by first cell stays.
    if (m_table.sortColumn >= 0)
        m_list->SortByColumn(m_table.sortColumn, m_table.sortDescending);
}

void CQueryView::RepositionControls() {
    // Without summary rows the lower list is hidden and the link to it is cut, so the main list no
    // longer refers to a hidden partner.
    if (m_summary->GetItemCount() == 0) {
        m_summary->hide();
        m_list->SetPartnerList(nullptr);
        return;
    }
    // The height is made of two frame edges, a scroll bar and the rows: with a frame of 1, a bar
    // of 16 and two rows of 20 it is 2 + 16 + 40 = 58.
    int height = 2 * m_summary->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int row = 0; row < m_summary->GetItemCount(); ++row)
        height += m_summary->visualItemRect(m_summary->topLevelItem(row)).height();
    // If neither the scroll bar nor the row rectangles add any height, the rows are counted at
    // font height, so the summary does not shrink to its frame.
    if (m_summary->GetItemCount() > 0 && height <= 2 * m_summary->frameWidth())
        height += m_summary->GetItemCount() * fontMetrics().height();
    m_summary->setFixedHeight(height);
    // The link is set in both directions, so each list knows the other.
    m_list->SetPartnerList(m_summary);
    m_summary->SetPartnerList(m_list);
    m_summary->show();
}

void CQueryView::resizeEvent(QResizeEvent* event) {
    CBaseView::resizeEvent(event);
    // Qt can send resize events before the first update has prepared the lists.
    if (m_initialised)
        RepositionControls();
}

void CQueryView::OnRefresh() {
    // Set just for this call: it lets GenerateList rebuild a list that does not refresh itself,
    // and later updates find the flag cleared again.
    m_forcedRefresh = true;
    OnUpdate(nullptr, 0);
    m_forcedRefresh = false;
}

namespace {

// Everything of a list that its Save writes, to tell whether the design sheet changed anything.
std::vector<std::string> DesignOf(const CQuery& list) {
    // Conditions are added in their order, so moving one counts as a change even when its contents
    // stay the same.
    std::vector<std::string> design = {list.Description,
                                       list.RFIDNote,
                                       std::to_string(list.DefaultEventTypeID),
                                       std::to_string(list.AutoRefresh),
                                       std::to_string(list.AdditionalData),
                                       std::to_string(list.AdditionalDataMonths),
                                       std::to_string(list.SummaryData)};
    for (int i = 0; i < list.GetFieldCount(); ++i) {
        const CQueryField* c = list.GetField(i);
        // The separator character keeps neighbouring texts apart: name ab with value c and name a
        // with value bc would otherwise give the same string.
        design.push_back(c->GetFieldName() + '\x1f' + c->GetStoredValue() + '\x1f' +
                         std::to_string(c->OperatorCode) + std::to_string(c->Show) +
                         std::to_string(c->ORInd) + std::to_string(c->IncludeInHotSynch) + '\x1f' +
                         std::to_string(c->SortCode));
    }
    return design;
}

} // namespace

void CQueryView::OnDesign() {
    if (!m_query)
        return;
    // Taken before the sheet opens, because OK writes straight into m_query and the earlier state
    // could not be read afterwards.
    const std::vector<std::string> before = DesignOf(*m_query);
    // A new list is recognised by still having the translated default name; the sheet then opens
    // on its first page.
    const bool newList = m_query->GetName() == Translate("New Check List");
    bool accepted = false;
    if (Runner()) {
        accepted = Runner()(*this, *m_query, newList);
    } else if (CVantoraDoc* herd = Herd()) {
        CQueryDesignPropertySheet sheet(herd, this, newList, this);
        // Asked before the sheet is shown: without the criteria control the conditions could not
        // be edited, so the reason is shown instead.
        if (!sheet.GetDataPage()->IsControlCreated()) {
            ShowUntranslatedMessage(sheet.GetDataPage()->GetControlError().toStdString());
            return;
        }
        accepted = sheet.DoModal() == QDialog::Accepted;
    }
    // OK without a change leaves the list as stored.
    if (!accepted || DesignOf(*m_query) == before)
        return;
    m_designChanged = true;
    RefreshToolBar();
}

bool CQueryView::SaveQuery() {
    // Done before the checks, so the title follows a name changed in the design even if the save
    // is then refused.
    SetFrameTitle();
    CVantoraDoc* herd = Herd();
    if (!m_query || !herd)
        return false;
    if (m_query->GetName().empty()) {
        TranslatedMessageBox("You have not provided a name for the list.");
        return false;
    }
    int cursor = 0;
    CVantoraObjectList& objects = herd->GetObjectList();
    // The list being saved can be among the objects found, so it is left out by its identifier.
    // Names are compared without regard to case: Dry Cows and dry cows count as the same name.
    for (CQuery* other = objects.FindFirstOfKind<CQuery>(cursor); other;
         other = objects.FindNextOfKind<CQuery>(cursor))
        if (other->GetID() != m_query->GetID() &&
            platform::EqualsNoCase(other->GetName(), m_query->GetName())) {
            TranslatedMessageBox("This list name is already in use.");
            return false;
        }
    // The inner block ends the wait cursor before a message box can appear.
    bool saved = false;
    {
        CWaitCursor wait;
        saved = m_query->Save();
    }
    if (!saved) {
        TranslatedMessageBox("Unable to save list to database.");
        return false;
    }
    if (platform::Document* document = GetDocument())
        document->UpdateAllViews(this, 0);
    return true;
}

bool CQueryView::CanCloseView() {
    // True means that the view may close; without unsaved changes no question is asked.
    if (!m_designChanged || !m_query)
        return true;
    const int answer = ShowMessageText(
        m_query->GetName() + ": " +
            Translate("You have made changes to the design of this check list but you have not "
                      "saved the changes.  Do you want to save the changes before closing this "
                      "list?"),
        platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question);
    // The sheet wrote its changes into m_query itself, so answering No has to unload the list as
    // well as close the view.
    if (answer == platform::IDNO) {
        m_query->Unload();
        return true;
    }
    // Cancel, or any answer other than Yes and No, keeps the view open.
    if (answer != platform::IDYES)
        return false;
    CWaitCursor wait;
    // A failed save also keeps the view open, so the changes can be corrected and saved again.
    if (!SaveQuery())
        return false;
    m_designChanged = false;
    return true;
}

// --- Commands on the selected animals ---

void CQueryView::OnShowDetails() {
    const std::vector<int> selected = GetSelectedIDs();
    CVantoraDoc* herd = Herd();
    // A double click arrives here without the enabling test of the command, so the count is
    // checked once more.
    if (selected.size() != 1 || !herd)
        return;
    CWaitCursor wait;
    // The identifiers of the whole list are passed along in screen order. The vector lives until
    // this method returns, so its address holds for the duration of the call.
    const std::vector<int> all = GetDisplayedIDs();
    if (!herd->OpenAnimalDetails(selected.front(), &all))
        ShowFailure("Can't create animal detail view.");
}

void CQueryView::OnAddEvent(bool reminder) {
    IHerdWindows* windows = HerdWindows();
    const std::vector<int> selected = GetSelectedIDs();
    if (!windows || selected.empty())
        return;
    // The list's default event type is meant for events; a reminder, or a view without a list,
    // passes -1.
    const int eventType = reminder || !m_query ? -1 : m_query->DefaultEventTypeID;
    // The views are refreshed only after Done, since after the other two results there is nothing
    // new to show.
    switch (windows->RunAddEventDialog(selected, eventType, reminder, this)) {
    case IHerdWindowServices::Result::Done:
        windows->UpdateAllViews(0);
        break;
    case IHerdWindowServices::Result::NotAvailable:
        ShowNotAvailable();
        break;
    case IHerdWindowServices::Result::Cancelled:
        break;
    }
}

void CQueryView::OnMoveSelected() {
    IHerdWindows* windows = HerdWindows();
    const std::vector<int> selected = GetSelectedIDs();
    if (!windows || selected.empty())
        return;
    CGroupDialog dialog(&windows->GetHerd(), selected, this);
    // A cancelled dialog leaves the views as they are.
    if (dialog.DoModal() == QDialog::Accepted)
        windows->UpdateAllViews(0);
}

void CQueryView::OnPrintDetails() {
    IHerdWindows* windows = HerdWindows();
    const std::vector<int> selected = GetSelectedIDs();
    if (windows && !selected.empty())
        windows->PrintAnimalDetails(selected);
}

// --- Printing ---

CListPageContent CQueryView::GetPageContent() const {
    CListPageContent content;
    if (m_query)
        content.title = m_query->GetName();
    // The date is filled in only when it differs from today, so a page for today carries no
    // separate as-of date.
    if (m_asOf != GetToday())
        content.asOf = m_asOf;
    for (int c = 0; c < m_list->GetColumnCount(); ++c)
        content.headings.push_back(m_list->GetColumnHeading(c));
    // The cells are read from the widgets and not from m_table, so the page has the rows in the
    // order the user sees, including a sort made by hand.
    auto rowsOf = [](const CVTListCtrl* list) {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < list->GetItemCount(); ++r) {
            std::vector<std::string> cells;
            for (int c = 0; c < list->GetColumnCount(); ++c)
                cells.push_back(list->GetItemText(r, c));
            rows.push_back(std::move(cells));
        }
        return rows;
    };
    content.rows = rowsOf(m_list);
    content.summaryRows = rowsOf(m_summary);
    return content;
}

bool CQueryView::PrintList() {
    IHerdWindows* windows = HerdWindows();
    if (!windows)
        return false;
    // The page is written inside the function handed to ShowPrintedPage, which supplies the page
    // object; the heading is dated today, while an as-of date comes with the content.
    return windows->ShowPrintedPage("List", [this, windows](CVTWebPage& page) {
        WriteListPage(page, windows->GetHerd().FormatReportHeader(GetToday()), GetPageContent(),
                      CListPageOptions::Read());
    });
}

// --- Exports ---

void CQueryView::OnExport() {
    FileRequest request;
    request.defaultSuffix = "csv";
    request.descriptions = {"Comma Separated Files", "I.D.ology Data Files", "All Files"};
    request.patterns = {"*.csv", "*.txt", "*.*"};
    int filter = 0; // from 1; the second is the I.D.ology filter
    const std::string path = ::ChooseFile(request, &filter);
    // An empty path means that no file was chosen.
    if (!path.empty())
        ExportToFile(path, filter == 2);
}

void CQueryView::ExportToFile(const std::string& path, bool idologyFilterChosen) {
    CVantoraDoc* herd = Herd();
    if (!herd || !m_query)
        return;
    // Stays false for a new file; an existing one can be extended if the user answers No below.
    bool append = false;
    if (QFileInfo::exists(Q(path))) {
        const int answer = ShowMessageText(
            FormatTranslated("The file %s already exists.  Do you want to overwrite the file?  (Click No to "
                             "append to the file.)",
                             path.c_str()),
            platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question);
        // Yes overwrites and No appends; Cancel or any other answer ends the export before the
        // file is touched.
        if (answer == platform::IDCANCEL || (answer != platform::IDYES && answer != platform::IDNO))
            return;
        append = answer == platform::IDNO;
    }
    // The format depends on both the path and the chosen filter, so the file name can play a part
    // in it.
    if (ChooseListExportFormat(path, idologyFilterChosen) == ListExportFormat::IDology) {
        CIDologyExportResult result;
        {
            CWaitCursor wait;
            // The displayed rows are exported in screen order, whether selected or not, together
            // with the list's RFID note.
            result = ExportIDologyFile(herd, GetDisplayedIDs(), m_query->RFIDNote, path, append);
        }
        // Each outcome has its own message. The detail text holds the offending value for a comma
        // and the reason for a file that cannot be opened or written.
        switch (result.outcome) {
        case CIDologyExportResult::Written:
            ShowMessageText(
                FormatTranslated("List data exported to I.D.ology-formatted file %s", path.c_str()),
                platform::MsgButtons::Ok, platform::MsgIcon::Information);
            break;
        case CIDologyExportResult::MissingRFID:
            TranslatedMessageBox("One or more animals does not have an RFID number.");
            break;
        case CIDologyExportResult::CommaInValue:
            ShowMessageText(
                FormatTranslated("The value %s holds a comma, which an I.D.ology file cannot carry. "
                                 "Nothing was exported.",
                                 result.detail.c_str()));
            break;
        case CIDologyExportResult::CannotOpen:
            ShowMessageText(platform::WithReason(
                FormatTranslated("Vantora is unable to create or open the file %s", path.c_str()),
                result.detail));
            break;
        case CIDologyExportResult::WriteError:
            ShowMessageText(
                FormatTranslated("There was an error exporting to the file: %s", result.detail.c_str()));
            break;
        }
        return;
    }
    WriteCommaSeparated(path, append);
}

void CQueryView::WriteCommaSeparated(const std::string& path, bool append) {
    // Success is reported only when the writer returns true; on false nothing more is shown here.
    if (!WriteListToCsvFile(*m_list, path, append))
        return;
    ShowMessageText(FormatTranslated("List data exported to %s", path.c_str()), platform::MsgButtons::Ok,
                    platform::MsgIcon::Information);
}
