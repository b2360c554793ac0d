/*
 * Shows the animals enrolled in one protocol as a list, a row for each enrolment and a column for
 * each step, coloured by the state of the step. Refresh is the centre: it loads the schedule into
 * m_enrolments and rebuilds the list, whose rows and cells hold bare pointers into that schedule.
 * Commands that change the design or the enrolments end in a Refresh, so pointers taken from a row
 * must not be used after one. Design changes stay in memory, marked by m_designChanged, until
 * OnSave writes them or CanCloseView drops them. The date range and the filter are kept in the
 * profile between sessions.
 */
#include "events/ui/ProtocolView.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "document/VantoraDoc.h"
#include "events/ProtocolDesign.h"
#include "events/ProtocolPage.h"
#include "events/ui/AddEditEventDlg.h"
#include "events/ui/ProtocolDesignDlg.h"
#include "export/ui/ListCsvExport.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "platform/core/Profile.h"
#include "reports/ListPage.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HerdWindows.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/ViewToolBar.h"
#include "windowkit/ui/WaitCursor.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QVBoxLayout>

using platform::DateTime;

namespace {
const char* const kSection = "ProtocolView";

// Splits a 0xRRGGBB number into its parts: 0xFF8000 would give red 255, green 128, blue 0.
QColor StatusColour(ProtocolStepStatus status) {
    const unsigned rgb = ProtocolStatusColour(status);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
} // namespace

// --- Date-range bar ---

CProtocolDateRangeDlg::CProtocolDateRangeDlg(CProtocolView& view, QWidget* parent)
    : QWidget(parent), m_view(view) {
    setObjectName(QString::number(IDD));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(new QLabel(QString::fromStdString(Translate("Since")), this));
    m_date = new CVTDateCtrl(this);
    m_date->setObjectName("1128");
    layout->addWidget(m_date);
    m_activeOnly = new QCheckBox(QString::fromStdString(Translate("Active protocols only")), this);
    m_activeOnly->setObjectName("2059");
    layout->addWidget(m_activeOnly);
    // Passes on dates the user picks. Dates set by ShowDate are held back by m_showing, or showing
    // the view's own date would set it again.
    connect(m_date, &CVTDateCtrl::dateChanged, this, [this] {
        if (!m_showing)
            m_view.SetStartDate(m_date->GetDate());
    });
}

// The flag covers the maximum as well as the date, because lowering the maximum can itself move
// the date and raise the signal.
void CProtocolDateRangeDlg::ShowDate(const DateTime& date) {
    m_showing = true;
    // No start date after today can be picked, so the number of days stored by RememberBar does
    // not go below zero through the picker.
    m_date->GetPicker()->setMaximumDate(GetToday().ToQDateTime().date());
    m_date->SetDate(date);
    m_showing = false;
}

// --- View ---

CProtocolView::CProtocolView(QWidget* parent) : CBaseView(IDD, parent) {
    setObjectName("ProtocolView");
    m_helpTopic = "ProtocolView";
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* legend = new QHBoxLayout;
    legend->setContentsMargins(4, 2, 4, 2);
    // The legend takes its colours from StatusColour, as the cells in Refresh do, so the two
    // cannot drift apart.
    const std::tuple<const char*, const char*, ProtocolStepStatus> labels[] = {
        {"2032", "Completed", ProtocolStepStatus::Occurred},
        {"2033", "Overdue", ProtocolStepStatus::Overdue},
        {"2034", "Due Now", ProtocolStepStatus::DueNow},
        {"2035", "Future", ProtocolStepStatus::Future}};
    for (const auto& [id, text, status] : labels) {
        auto* label = new CVTStatic(this);
        label->setObjectName(id);
        label->setText(text);
        label->SetBold(true);
        label->SetTextColor(StatusColour(status));
        legend->addWidget(label);
    }
    legend->addStretch();
    layout->addLayout(legend);
    m_list = new CVTListCtrl(this);
    m_list->setObjectName("1001");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    QFont bold = m_list->font();
    bold.setBold(true);
    m_list->setFont(bold);
    layout->addWidget(m_list, 1);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("315");
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolbar);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnDetails(); });
    connect(m_list, &CVTListCtrl::linkClicked, this,
            [this](int row, int column, void*) { OnRecordStep(row, column); });
    // Comes last because it fills the toolbar and connects to the list, which must both exist by
    // now.
    RegisterCommands();
}

// m_shown guards the stored settings: a view closed before ShowList has read them would otherwise
// overwrite them with its starting values. The bar is still alive here, since child widgets are
// deleted later, by the base class destructor.
CProtocolView::~CProtocolView() {
    if (m_shown)
        RememberBar();
}

IHerdWindows* CProtocolView::HerdWindows() const {
    return GetHerdWindows(GetDocument());
}

// Null when the view's document gives no herd windows. Callers test for this before they touch the
// herd.
CVantoraDoc* CProtocolView::GetHerd() const {
    IHerdWindows* windows = HerdWindows();
    return windows ? &windows->GetHerd() : nullptr;
}

int CProtocolView::GetObjectID() const {
    return m_protocol ? m_protocol->GetID() : -1;
}

// Binds the command numbers to methods and to the tests that enable them; the toolbar and the
// context menu then refer to the same numbers. Stop and Delete need at least one selected row,
// Details exactly one.
void CProtocolView::RegisterCommands() {
    OnCommand(32984, [this] { Refresh(); });
    OnCommand(32985, [this] { OnDesign(); });
    OnCommand(32986, [this] { OnSave(); });
    OnUpdateCommand(32986, [this](platform::CommandUpdate& u) { u.Enable(m_designChanged); });
    OnCommand(32987, [this] { OnExport(); });
    OnUpdateCommand(32987, [this](platform::CommandUpdate& u) { u.Enable(m_list->GetItemCount() > 0); });
    OnCommand(57607, [this] { OnPrint(); });
    OnCommand(32993, [this] {
        if (QMdiSubWindow* frame = GetParentFrame())
            frame->close();
    });
    OnCommand(33014, [this] { OnStop(); });
    OnCommand(33015, [this] { OnDelete(); });
    for (int id : {33014, 33015})
        OnUpdateCommand(id, [this](platform::CommandUpdate& u) { u.Enable(!SelectedRows().empty()); });
    OnCommand(32842, [this] { OnDetails(); });
    OnUpdateCommand(32842, [this](platform::CommandUpdate& u) { u.Enable(SelectedRows().size() == 1); });

    AddViewToolButtons(m_toolbar, *this,
                       {{32984, "Refresh the list", "Refresh"},
                        {32985, "Design the protocol", "Design"},
                        {},
                        {32986, "Save the protocol design", "Save"},
                        {32987, "Export the list to a file", "Export"},
                        {57607, "Print the active view", "Print"},
                        {},
                        {32993, "Close this window", "Close"}});
    m_range = new CProtocolDateRangeDlg(*this, m_toolbar);
    m_toolbar->addWidget(m_range);
    // The enabled state of some commands depends on the selection, so the buttons are brought up
    // to date whenever it changes.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { RefreshToolBar(); });
    RefreshToolBar();
}

void CProtocolView::RefreshToolBar() {
    RefreshViewToolBar(m_toolbar, *this);
}

void CProtocolView::contextMenuEvent(QContextMenuEvent* event) {
    ShowViewContextMenu(
        this, *this, {{32984, "Re&fresh"}, {32985, "&Design..."}, {}, {33014, "S&top"}, {33015, "De&lete"}},
        event->globalPos());
}

void CProtocolView::OnInitialUpdate() {
    // The legend is translated here, the bar when it is made.
    CBaseView::OnInitialUpdate();
    m_helpTitle = Translate("Protocol View");
    SetFrameTitle();
}

// A view without a protocol counts as loaded; false is returned when reading one has failed and
// the user has been told.
bool CProtocolView::LoadProtocol() {
    if (!m_protocol || m_protocol->Load())
        return true;
    TranslatedMessageBox("Unable to load protocol from database.");
    return false;
}

// The settings are read on the first call, and later calls just refresh. m_shown is set after the
// bar has its values, because from then on Refresh writes the bar back to the profile.
void CProtocolView::ShowList() {
    if (!m_shown) {
        const DateTime today = GetToday();
        // The start is stored as a distance from today and not as a date, so the range moves
        // along: a start 30 days back is again 30 days back when the view is opened next month.
        m_startDate = today.AddDays(-platform::Profile::GetInt(kSection, "BeginDaysAgo", 365));
        m_range->ShowDate(m_startDate);
        m_range->GetActiveOnly()->setChecked(platform::Profile::GetInt(kSection, "ActiveProtocolsOnly", 1) !=
                                             0);
        m_shown = true;
    }
    Refresh();
}

void CProtocolView::OnUpdate(platform::View*, long) {
    Refresh();
}

void CProtocolView::SetFrameTitle() {
    m_title =
        m_protocol ? FormatTranslated("Protocol - %s", m_protocol->GetName().c_str()) : Translate("Protocol");
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->SetFrameTitle(m_title);
}

void CProtocolView::RememberBar() {
    platform::Profile::WriteInt(kSection, "BeginDaysAgo",
                                DateTime::WholeDaysBetween(m_startDate, GetToday()));
    platform::Profile::WriteInt(kSection, "ActiveProtocolsOnly",
                                m_range->GetActiveOnly()->isChecked() ? 1 : 0);
}

// Rebuilds the columns as well as the rows, since the number of steps may have changed with the
// design. It may run before ShowList, and then leaves the profile alone.
void CProtocolView::Refresh() {
    SetFrameTitle();
    CVantoraDoc* herd = GetHerd();
    if (!m_protocol || !herd)
        return;
    // Read now because deleting the columns below would lose the user's sort order.
    const int sortColumn = m_list->GetSortColumn();
    const bool descending = m_list->IsSortDescending();
    // The rows point into the schedule: they go before it does.
    m_list->DeleteAllItems();
    m_list->DeleteAllColumns();
    m_enrolments.reset();
    m_list->InsertColumn(0, Translate("Barn Name/Number"), CVTListCtrl::kNumberThenText);
    // Column 0 is the animal, so step i stands in column i + 1. OnRecordStep undoes this shift.
    for (int i = 0; i < m_protocol->GetStepCount(); ++i) {
        // A step whose event type went after the herd was loaded keeps its place under its number.
        auto* type = herd->GetObjectList().FindByID<CEventType>(m_protocol->GetStep(i)->EventTypeID);
        m_list->InsertColumn(i + 1, type ? type->EventName : FormatTranslated("Step %d", i + 1),
                             CVTListCtrl::kDate);
    }
    if (m_shown)
        RememberBar();
    {
        CWaitCursor wait;
        m_enrolments = m_protocol->LoadEnrolments(m_startDate, m_range->GetActiveOnly()->isChecked());
    }
    // On failure the list stays empty under its headings, so no row is left with a pointer to
    // follow.
    if (!m_enrolments) {
        TranslatedMessageBox("Unable to generate protocol event list");
        RefreshToolBar();
        return;
    }
    // Taken once, so that all cells are judged against the same day even if midnight passes during
    // the loop.
    const DateTime today = GetToday();
    // Holds back repainting while rows are added, sized and sorted; it must be switched on again
    // below or the list would stop drawing.
    m_list->setUpdatesEnabled(false);
    for (const auto& item : *m_enrolments) {
        auto* animal = herd->GetObjectList().FindByID<CAnimal>(item->AnimalID);
        // An animal the herd did not load shows by its number.
        const int row =
            m_list->InsertItem(m_list->GetItemCount(), animal ? animal->GetPropertyValue("Barn Name", today)
                                                              : std::to_string(item->AnimalID));
        // The row borrows the item, which m_enrolments owns. Sorting moves the row together with
        // this pointer, so RowItem still finds the right enrolment.
        m_list->SetItemData(row, reinterpret_cast<quintptr>(item.get()));
        for (size_t i = 0; i < item->subItems.size(); ++i) {
            CProtocolSubItem& sub = item->subItems[i];
            const int column = static_cast<int>(i) + 1;
            const ProtocolStepStatus status = GetProtocolStepStatus(sub, today);
            // A step without a due date shows nothing, not a meaningless date.
            const std::string text =
                status == ProtocolStepStatus::NoDueDate ? std::string() : FormatDisplayDate(sub.date);
            // The last argument is true for steps not yet recorded, the ones OnRecordStep accepts
            // when a cell is clicked.
            m_list->SetSubItemText(row, column, text, StatusColour(status), !sub.occurred);
            m_list->SetSubItemData(row, column, &sub);
        }
    }
    for (int c = 0; c < m_list->GetColumnCount(); ++c)
        m_list->resizeColumnToContents(c);
    // The old sort column may be gone. Sorted by column 4 with four steps, the list has columns 0
    // to 3 after one step is removed, so it falls back to column 0.
    m_list->SortByColumn(sortColumn < m_list->GetColumnCount() ? sortColumn : 0, descending);
    m_list->setUpdatesEnabled(true);
    RefreshToolBar();
}

// Returns null for a row outside the list. The pointer is valid until the next Refresh.
const CProtocolItem* CProtocolView::RowItem(int row) const {
    if (row < 0 || row >= m_list->GetItemCount())
        return nullptr;
    return reinterpret_cast<const CProtocolItem*>(m_list->GetItemData(row));
}

std::vector<int> CProtocolView::SelectedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        if (m_list->topLevelItem(row)->isSelected())
            rows.push_back(row);
    return rows;
}

// Gives the numbers of the enrolments, not of the protocol design. They are plain values and so
// remain usable after a Refresh.
std::vector<int> CProtocolView::SelectedProtocolIDs() const {
    std::vector<int> ids;
    for (int row : SelectedRows())
        if (const CProtocolItem* item = RowItem(row))
            ids.push_back(item->ProtocolID);
    return ids;
}

void CProtocolView::OnDesign() {
    CVantoraDoc* herd = GetHerd();
    if (!m_protocol || !herd)
        return;
    CProtocolDesignDlg dialog(herd, m_protocol, this);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // OK in the dialog counts as a change even if the user altered nothing; no comparison is made.
    m_designChanged = true;
    // The dialog replaced the steps the rows pointed to: the schedule is made again from the new ones.
    Refresh();
}

// True means the design is stored, and CanCloseView passes this on as its own answer. After a
// failed save m_designChanged stays set, so the Save command remains enabled and the view stays
// open.
bool CProtocolView::OnSave() {
    if (!m_protocol)
        return false;
    bool saved = false;
    {
        CWaitCursor wait;
        saved = m_protocol->Save();
    }
    if (!saved)
        return false;
    m_designChanged = false;
    SetFrameTitle();
    // Other views of the document may show this protocol, so they are told to update.
    if (platform::Document* document = GetDocument())
        document->UpdateAllViews(this, 0);
    RefreshToolBar();
    return true;
}

// Decides whether the view may close when the design has unsaved changes: No drops them, Yes
// closes if the save succeeds, and any other answer keeps the view open.
bool CProtocolView::CanCloseView() {
    if (!m_designChanged || !m_protocol)
        return true;
    const int answer = ShowMessageText(
        m_protocol->GetName() + ": " +
            Translate("You have made changes to the design of this protocol but you have not saved the "
                      "changes.  Do you want to save the changes before closing this protocol?"),
        platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question);
    if (answer == platform::IDNO) {
        // The herd's design goes back to what the file holds, as other windows read it.
        m_protocol->Reload();
        m_designChanged = false;
        if (platform::Document* document = GetDocument())
            document->UpdateAllViews(this, 0);
        return true;
    }
    if (answer != platform::IDYES)
        return false;
    return OnSave();
}

void CProtocolView::OnStop() {
    CVantoraDoc* herd = GetHerd();
    const std::vector<int> rows = SelectedRows();
    if (!herd || rows.empty())
        return;
    // One unrecorded step in any selected row is enough to ask, and the question is asked once for
    // the whole selection.
    bool incomplete = false;
    for (int row : rows)
        if (const CProtocolItem* item = RowItem(row))
            for (const CProtocolSubItem& sub : item->subItems)
                incomplete = incomplete || !sub.occurred;
    if (incomplete &&
        TranslatedMessageBox(rows.size() == 1
                                 ? "This protocol is not yet complete.  Do you want to stop it anyway?"
                                 : "At least one of the selected protocols is not yet complete.  Do "
                                   "you want to stop them anyway?",
                             platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    try {
        CWaitCursor wait;
        // The numbers are collected here, while the rows still exist; the Refresh below replaces
        // them.
        StopProtocolEnrolments(*herd->GetDatabase(), SelectedProtocolIDs(), GetToday());
    } catch (const CVTDBException& e) {
        ReportDBException("Unable to update protocols from database", e);
        return;
    }
    // Reached after a successful update. On an error the list is left as it was.
    Refresh();
}

void CProtocolView::OnDelete() {
    CVantoraDoc* herd = GetHerd();
    if (!herd || SelectedRows().empty())
        return;
    if (TranslatedMessageBox("Are you sure you want to delete the selected protocol(s)?",
                             platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    try {
        CWaitCursor wait;
        DeleteProtocolEnrolments(*herd->GetDatabase(), SelectedProtocolIDs());
    } catch (const CVTDBException& e) {
        ReportDBException("Unable to delete protocols from database", e);
        return;
    }
    Refresh();
}

// Serves the double click as well as the command, so it checks for a single selected row itself.
void CProtocolView::OnDetails() {
    CVantoraDoc* herd = GetHerd();
    const std::vector<int> rows = SelectedRows();
    if (!herd || rows.size() != 1)
        return;
    if (const CProtocolItem* item = RowItem(rows.front())) {
        CWaitCursor wait;
        if (!herd->OpenAnimalDetails(item->AnimalID, nullptr))
            ShowUntranslatedMessage("Cannot create animal details window.");
    }
}

// Handles a click on a step: column 1 is subItems[0], and column 0, the animal, is turned away. A
// step that has occurred is not recorded again.
void CProtocolView::OnRecordStep(int row, int column) {
    CVantoraDoc* herd = GetHerd();
    const CProtocolItem* item = RowItem(row);
    if (!herd || !m_protocol || !item || column < 1 || static_cast<size_t>(column) > item->subItems.size())
        return;
    const CProtocolSubItem& sub = item->subItems[static_cast<size_t>(column) - 1];
    if (sub.occurred)
        return;
    // The dialog's save refreshes this view, which frees the row: keep what is needed.
    const int animalID = item->AnimalID;
    const int protocolID = item->ProtocolID;
    if (!AddEventsForAnimals(herd, {animalID}, false, this, sub.step->EventTypeID, -1, m_protocol->GetID()))
        return;
    Refresh();
    // Queued so that the question in SelectEnrolment comes up after the click has been dealt with.
    // Since this is the context object, Qt drops the call if the view is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, protocolID] { SelectEnrolment(protocolID, true); }, Qt::QueuedConnection);
}

// Looks the row up by enrolment number because Refresh has rebuilt and sorted the list, so the old
// row number may now belong to another animal. If the enrolment is no longer listed, nothing
// happens.
void CProtocolView::SelectEnrolment(int protocolID, bool ask) {
    int found = -1;
    for (int row = 0; row < m_list->GetItemCount() && found < 0; ++row)
        if (const CProtocolItem* item = RowItem(row); item && item->ProtocolID == protocolID)
            found = row;
    if (found < 0)
        return;
    m_list->clearSelection();
    QTreeWidgetItem* rowItem = m_list->topLevelItem(found);
    rowItem->setSelected(true);
    m_list->setCurrentItem(rowItem);
    m_list->scrollToItem(rowItem);
    if (!ask)
        return;
    // The offer to stop is made when no step is left open; the first unrecorded one ends the
    // method.
    for (const CProtocolSubItem& sub : RowItem(found)->subItems)
        if (!sub.occurred)
            return;
    if (TranslatedMessageBox(
            "All events for this protocol have been recorded.  Do you want to stop the protocol?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    CVantoraDoc* herd = GetHerd();
    if (!herd)
        return;
    try {
        StopProtocolEnrolments(*herd->GetDatabase(), {protocolID}, GetToday());
    } catch (const CVTDBException& e) {
        ReportDBException("Unable to update protocols from database", e);
        return;
    }
    Refresh();
}

void CProtocolView::OnExport() {
    if (m_list->GetItemCount() == 0)
        return;
    const std::string path = ExportListToCsvFile(*m_list);
    // An empty path means no file was named as the result, so no success message is shown.
    if (!path.empty())
        TranslatedMessageBox(FormatTranslated("Protocol list exported to %s", path.c_str()),
                             platform::MsgButtons::Ok, platform::MsgIcon::Information);
}

// Prints what the list shows at the moment, in its present order, without loading the schedule
// again.
void CProtocolView::OnPrint() {
    IHerdWindows* windows = HerdWindows();
    if (!windows || !m_protocol)
        return;
    const DateTime today = GetToday();
    CProtocolPrintout printout;
    printout.Name = m_protocol->GetName();
    printout.ReportHeader = windows->GetHerd().FormatReportHeader(today);
    // Left unset when the range starts today.
    if (m_startDate != today)
        printout.Since = FormatDisplayDate(m_startDate);
    for (int c = 0; c < m_list->GetColumnCount(); ++c)
        printout.Headings.push_back(m_list->GetColumnHeading(c));
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        // The first cell is the animal and has no status. The others get theirs from the pointer
        // Refresh stored in the cell, or none where no pointer was stored.
        std::vector<CProtocolPrintout::Cell> cells{{m_list->GetItemText(row, 0), std::nullopt}};
        for (int c = 1; c < m_list->GetColumnCount(); ++c) {
            const auto* sub = static_cast<const CProtocolSubItem*>(m_list->GetSubItemData(row, c));
            cells.push_back({m_list->GetItemText(row, c),
                             sub ? std::optional(GetProtocolStepStatus(*sub, today)) : std::nullopt});
        }
        printout.Rows.push_back(std::move(cells));
    }
    const CListPageOptions options = CListPageOptions::Read();
    printout.GridLines = options.gridLines;
    printout.ExtraBlankColumn = options.extraBlankColumn;
    printout.Colours = platform::Profile::GetInt("Settings", "UseColorsInPrintedLists", 1) != 0;
    // The lambda holds printout by reference, so it may be called only while ShowPrintedPage runs;
    // kept for later, it would point to a destroyed local.
    windows->ShowPrintedPage("Protocol",
                             [&printout](CVTWebPage& page) { WriteProtocolPage(page, printout); });
}
