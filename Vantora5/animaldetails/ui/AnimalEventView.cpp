/*
 * Lists the events or reminders of a set of animals and lets the user narrow, edit, remove,
 * convert, print and export them. The view owns one filter of event types and a date range; the
 * range panel in its toolbar and the type pop-up write straight into that filter and then merely
 * ask for a refresh. FillList turns the filter into rows, and the row commands find their event
 * again through the ID stored with the row. ShowList has to follow OnInitialUpdate, which makes
 * the columns and puts the herd's event types into the filter. The helpers for selection, removal
 * and printing take their list or rows as arguments, so they don't depend on this view.
 */
#include "animaldetails/ui/AnimalEventView.h"

#include "database/EventRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "document/VantoraDoc.h"
#include "events/ui/AddEditEventDlg.h"
#include "export/ui/ListCsvExport.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/VTEvent.h"
#include "platform/core/FileException.h"
#include "platform/core/Profile.h"
#include "reports/VTWebPage.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HerdWindows.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/ViewToolBar.h"
#include "windowkit/ui/WaitCursor.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

using platform::DateTime;

namespace {
// Dark red marks the status line while the rows may not match the filter or the herd; dark blue is
// for the progress text and the count that follows it.
const QColor kDarkRed(127, 0, 0);
const QColor kDarkBlue(0, 0, 127);
} // namespace

// --- Filter pop-up ---

CEventFilterDlg::CEventFilterDlg(CAnimalEventView& view, QWidget* parent)
    : QWidget(parent, Qt::Popup), m_view(view) {
    setObjectName(QString::number(IDD));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_list = new CMyCheckListBox(this);
    m_list->setObjectName("1122");
    m_list->setSortingEnabled(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_list);
    resize(180, 260);
    connect(m_list, &CMyCheckListBox::checkChanged, this, [this](int index) { OnCheckChanged(index); });
}

// Rebuilds the lines from the herd's event types and checks those whose ID is in the view's
// filter. The ID is stored with the line because the list is sorted, so a line's position says
// nothing about which type it holds. Without a herd the list stays empty.
void CEventFilterDlg::Fill() {
    m_list->clear();
    CVantoraDoc* herd = m_view.GetHerd();
    if (!herd)
        return;
    const std::vector<int>& types = m_view.GetFilter().EventTypeIDs;
    int cursor = -1;
    for (auto* type = herd->GetObjectList().FindFirstOfKind<CEventType>(cursor); type;
         type = herd->GetObjectList().FindNextOfKind<CEventType>(cursor)) {
        const int index = m_list->AddString(type->EventName);
        m_list->SetItemUserData(index, static_cast<uint64_t>(type->GetID()));
        m_list->SetCheck(index, std::find(types.begin(), types.end(), type->GetID()) != types.end() ? 1 : 0);
    }
}

// Opens the pop-up at a global screen position, moved left or up when it would run over the right
// or bottom edge. With a right edge of 1919 and a width of 180, a click at x = 1800 would reach
// 1980, so the pop-up goes to 1739.
void CEventFilterDlg::Popup(const QPoint& at) {
    Fill();
    // Cleared after Fill, so that hideEvent reports just the changes made while the pop-up is
    // open.
    m_changed = false;
    QPoint place = at;
    // A point that lies on no screen gives null here, and the position is then used as it came.
    if (QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        if (place.x() + width() > area.right())
            place.setX(area.right() - width());
        if (place.y() + height() > area.bottom())
            place.setY(area.bottom() - height());
    }
    move(place);
    show();
    m_list->setFocus();
}

void CEventFilterDlg::OnCheckChanged(int) {
    // Every selected line changes with the clicked one: read them all back.
    std::vector<int>& types = m_view.GetFilter().EventTypeIDs;
    // Compares the whole list with the filter and changes just the differences. With types 3, 5
    // and 8 in the filter, unchecking 5 leaves 3 and 8. The search is done afresh for each line
    // because push_back and erase can invalidate earlier iterators.
    for (int i = 0; i < m_list->count(); ++i) {
        const int id = static_cast<int>(m_list->GetItemUserData(i));
        auto at = std::find(types.begin(), types.end(), id);
        if (m_list->GetCheck(i) && at == types.end()) {
            types.push_back(id);
            m_changed = true;
        } else if (!m_list->GetCheck(i) && at != types.end()) {
            types.erase(at);
            m_changed = true;
        }
    }
}

// Enter and Escape both just close the pop-up. Escape does not undo anything: OnCheckChanged has
// already put the changes into the filter.
void CEventFilterDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Hiding is the common end of the keys above and of a click outside the pop-up, so the refresh
// prompt is raised here, once, however many types were changed.
void CEventFilterDlg::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_changed) {
        m_view.ShowRefreshPrompt();
        m_changed = false;
    }
}

// --- Range panel ---

CEventDateRangeDlg::CEventDateRangeDlg(CAnimalEventView& view, QWidget* parent)
    : QWidget(parent), m_view(view) {
    setObjectName(QString::number(IDD));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(new QLabel(QString::fromStdString(Translate("From")), this));
    m_from = new CVTDateCtrl(this);
    m_from->setObjectName("1128");
    layout->addWidget(m_from);
    layout->addWidget(new QLabel(QString::fromStdString(Translate("To")), this));
    m_to = new CVTDateCtrl(this);
    m_to->setObjectName("1129");
    layout->addWidget(m_to);
    m_filterButton = new QPushButton(QString::fromStdString(Translate("Filter...")), this);
    m_filterButton->setObjectName("1079");
    layout->addWidget(m_filterButton);
    // The pop-up is made once and kept as a child of the panel; Popup refills it at each opening.
    m_filter = new CEventFilterDlg(view, this);
    connect(m_from, &CVTDateCtrl::dateChanged, this, [this] { OnFromChanged(); });
    connect(m_to, &CVTDateCtrl::dateChanged, this, [this] { OnToChanged(); });
    connect(m_filterButton, &QPushButton::clicked, this, [this] { OnFilter(); });
}

// Bounds each picker by the other one's date, so the user can't choose a start after the end. A
// date that is not valid sets no new bound.
void CEventDateRangeDlg::UpdateLimits() {
    const CEventListFilter& f = m_view.GetFilter();
    // Setting a bound can make a picker move its date and emit dateChanged; the flag keeps
    // OnFromChanged and OnToChanged from taking that for the user's choice.
    m_showing = true;
    if (f.End.IsValid())
        m_from->GetPicker()->setMaximumDate(f.End.ToQDateTime().date());
    if (f.Begin.IsValid())
        m_to->GetPicker()->setMinimumDate(f.Begin.ToQDateTime().date());
    m_showing = false;
}

// Shows the filter's range in the pickers without writing back to the filter. The old bounds have
// to go first, or a picker would clamp the new date: with a maximum of 31 December 2020 left in
// place, a start in 2023 could not be shown.
void CEventDateRangeDlg::ShowRange() {
    m_showing = true;
    m_from->GetPicker()->clearMinimumDate();
    m_from->GetPicker()->clearMaximumDate();
    m_to->GetPicker()->clearMinimumDate();
    m_to->GetPicker()->clearMaximumDate();
    m_from->SetDate(m_view.GetFilter().Begin);
    m_to->SetDate(m_view.GetFilter().End);
    m_showing = false;
    // Comes last because it sets and clears m_showing itself, and because the bounds must follow
    // the new dates.
    UpdateLimits();
}

// Takes the user's new start into the filter, moves the other picker's lower bound along and asks
// for a refresh. The rows stay as they are until the list is filled again.
void CEventDateRangeDlg::OnFromChanged() {
    if (m_showing)
        return;
    m_view.GetFilter().Begin = m_from->GetDate();
    UpdateLimits();
    m_view.ShowRefreshPrompt();
}

void CEventDateRangeDlg::OnToChanged() {
    if (m_showing)
        return;
    m_view.GetFilter().End = m_to->GetDate();
    UpdateLimits();
    m_view.ShowRefreshPrompt();
}

void CEventDateRangeDlg::OnFilter() {
    m_filter->Popup(QCursor::pos());
}

// --- View ---

CAnimalEventView::CAnimalEventView(QWidget* parent) : CBaseView(148, parent) {
    setObjectName("AnimalEventView");
    // Starting values that hold until the first ShowList, which replaces them with the remembered
    // range or the all-dates span.
    m_filter.Begin = DateTime(1970, 1, 1);
    m_filter.End = DateTime(2020, 12, 31);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_status = new CVTStatic(this);
    m_status->setObjectName("1391");
    layout->addWidget(m_status);
    m_list = new CVTListCtrl(this);
    m_list->setObjectName("1074");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_list, 1);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("142");
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolbar);
    // A double-click passes true, so OnEdit takes the first selected row even when several are
    // selected.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(true); });
    // Must follow the creation of the list and the toolbar: it adds buttons to the one and
    // connects to the other.
    RegisterCommands();
}

CAnimalEventView::~CAnimalEventView() {
    // The range of a view that chose its own is remembered for the next one of its mode.
    if (m_setUp && m_range && !m_allDates) {
        // The range is stored as days before today, the form ShowList turns back into dates. A
        // range that ends today stores 0 and so ends on the current day whenever it is next
        // opened, not on the old date.
        const DateTime today = GetToday();
        const bool events = IsEventsMode();
        platform::Profile::WriteInt("EventView", events ? "BeginDaysAgoEvent" : "BeginDaysAgoReminder",
                                    DateTime::WholeDaysBetween(m_range->GetFrom()->GetDate(), today));
        platform::Profile::WriteInt("EventView", events ? "EndDaysAgoEvent" : "EndDaysAgoReminder",
                                    DateTime::WholeDaysBetween(m_range->GetTo()->GetDate(), today));
    }
}

CVantoraDoc* CAnimalEventView::GetHerd() const {
    return GetHerdOfDocument(GetDocument());
}

// Binds the command numbers to their handlers and enabling rules, then builds the toolbar from the
// same numbers. The context menu uses them too, so a rule changed here holds for both.
void CAnimalEventView::RegisterCommands() {
    OnCommand(32902, [this] { FillList(); });
    OnCommand(32819, [this] {
        if (CVantoraDoc* herd = GetHerd())
            AddEventsForAnimals(herd, m_animals, !IsEventsMode(), this);
    });
    OnCommand(32820, [this] { OnRemove(); });
    OnUpdateCommand(32820, [this](platform::CommandUpdate& u) { u.Enable(!SelectedRows().empty()); });
    OnCommand(32821, [this] { OnEdit(false); });
    OnUpdateCommand(32821, [this](platform::CommandUpdate& u) { u.Enable(CanEdit()); });
    OnCommand(32825, [this] { OnConvert(); });
    // Converting makes sense for reminders alone, so the command stays disabled in events mode
    // whatever is selected.
    OnUpdateCommand(
        32825, [this](platform::CommandUpdate& u) { u.Enable(!IsEventsMode() && !SelectedRows().empty()); });
    OnCommand(33037, [this] { OnExport(); });
    // The range panel is created further down; the handler looks at m_range when it runs, not when
    // it is registered.
    OnCommand(32829, [this] {
        if (m_range)
            m_range->OnFilter();
    });
    OnCommand(57607, [this] { OnPrint(); });
    OnCommand(32942, [this] {
        if (QMdiSubWindow* frame = GetParentFrame())
            frame->close();
    });

    AddViewToolButtons(m_toolbar, *this,
                       {{32902, "Refresh the list", "Refresh"},
                        {32819, "Add an event", "Add"},
                        {32820, "Remove the selected events", "Remove"},
                        {32821, "Edit the selected event", "Edit"},
                        {},
                        {57607, "Print the active view", "Print"},
                        {},
                        {32942, "Close this window", "Close"}});
    // ShowList uses the panel without a null check, so it has to be created here, during
    // construction.
    m_range = new CEventDateRangeDlg(*this, m_toolbar);
    m_toolbar->addWidget(m_range);
    // Remove, Edit and Convert depend on the selection, so their buttons are brought up to date
    // with each change of it.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { RefreshToolBar(); });
    RefreshToolBar();
}

void CAnimalEventView::RefreshToolBar() {
    RefreshViewToolBar(m_toolbar, *this);
}

void CAnimalEventView::contextMenuEvent(QContextMenuEvent* event) {
    ShowViewContextMenu(this, *this,
                        {{32819, "&Add..."},
                         {32820, "&Remove"},
                         {32821, "&Edit"},
                         {32825, "&Convert Reminder to Event..."},
                         {32829, "Fi&lter..."}},
                        event->globalPos());
}

void CAnimalEventView::OnInitialUpdate() {
    // The status line receives texts that have already been through Translate, so its control is
    // left out of the window's own translation.
    ExcludeFromTranslation(1391);
    CBaseView::OnInitialUpdate();
    // A second call stops here; otherwise the columns would be inserted twice and the event type
    // IDs added to the filter again.
    if (m_columns)
        return;
    m_columns = true;
    // Every event type of the herd is listed until the user filters.
    if (CVantoraDoc* herd = GetHerd()) {
        int cursor = -1;
        for (auto* type = herd->GetObjectList().FindFirstOfKind<CEventType>(cursor); type;
             type = herd->GetObjectList().FindNextOfKind<CEventType>(cursor))
            m_filter.EventTypeIDs.push_back(type->GetID());
    }
    // The viewport may still be narrow at this point, so at least 600 pixels are assumed. At 600
    // the columns get 90, 60, 108, 90 and 120 pixels; FillList later fits them to their contents.
    const int width = std::max(m_list->viewport()->width(), 600);
    m_list->InsertColumn(0, Translate("Barn Name/Number"), CVTListCtrl::kNumberThenText, width * 15 / 100);
    m_list->InsertColumn(1, Translate("Date"), CVTListCtrl::kDate, width / 10);
    m_list->InsertColumn(2, Translate("Event"), CVTListCtrl::kNumberThenText, width * 18 / 100);
    m_list->InsertColumn(3, Translate("Notes"), CVTListCtrl::kNumberThenText, width * 15 / 100);
    m_list->InsertColumn(4, Translate("Event Info"), CVTListCtrl::kNumberThenText, width / 5);
    m_status->setText(QString::fromStdString(Translate("Press Refresh to update the list.")));
}

// Appends to the animals already there without looking for duplicates, and leaves the rows and
// title alone until ShowList is called.
void CAnimalEventView::AddAnimals(const std::vector<int>& animalIDs) {
    m_animals.insert(m_animals.end(), animalIDs.begin(), animalIDs.end());
}

// The first call sets the sort order and date range; later calls keep what the user has chosen
// since and just refresh the title and rows.
void CAnimalEventView::ShowList() {
    if (!m_setUp) {
        // Sorts by date, descending for events and ascending for reminders, so the latest event or
        // the earliest reminder comes first.
        m_list->SortByColumn(1, IsEventsMode());
        const DateTime today = GetToday();
        if (m_allDates) {
            // The fixed span runs to 730 days ahead so that reminders still to come are included;
            // the destructor does not store it.
            m_filter.Begin = DateTime(1990, 1, 1);
            m_filter.End = today.AddDays(730);
            m_range->hide();
        } else {
            const bool events = IsEventsMode();
            // Without stored values events cover the last 730 days up to today, and reminders run
            // from 182 days back to 365 days ahead. A negative number lies in the future: an end
            // of -365 becomes AddDays(365).
            const int begin = platform::Profile::GetInt(
                "EventView", events ? "BeginDaysAgoEvent" : "BeginDaysAgoReminder", events ? 730 : 182);
            const int end = platform::Profile::GetInt(
                "EventView", events ? "EndDaysAgoEvent" : "EndDaysAgoReminder", events ? 0 : -365);
            m_filter.Begin = today.AddDays(-begin);
            m_filter.End = today.AddDays(-end);
        }
        m_range->ShowRange();
        // Set after the pickers show the range, since the destructor takes this flag as leave to
        // store their dates.
        m_setUp = true;
    }
    // The order matters: OnUpdate puts up the refresh prompt, and FillList then replaces it with
    // the count. With no animals or no herd, FillList returns early and the prompt remains.
    OnUpdate(nullptr, 0);
    FillList();
}

void CAnimalEventView::ShowRefreshPrompt() {
    m_status->SetTextColor(kDarkRed);
    m_status->setText(QString::fromStdString(Translate("Press Refresh to update the list.")));
}

// A change elsewhere in the herd does not refill the list, which could be slow; the view marks its
// rows as out of date and leaves the refresh to the user.
void CAnimalEventView::OnUpdate(platform::View*, long) {
    ShowRefreshPrompt();
    UpdateTitle();
    m_helpTopic = IsEventsMode() ? "EventView" : "ReminderView";
    m_helpTitle = Translate(IsEventsMode() ? "Event View" : "Reminder View");
}

// Names the first ten animals and adds ", ..." when there are more, so twelve animals give ten
// names and the dots. An ID the herd doesn't hold is skipped but still counts towards the ten. The
// title is also kept in m_title, which OnPrint uses as the heading.
void CAnimalEventView::UpdateTitle() {
    std::string title = Translate(IsEventsMode() ? "Events - " : "Reminders - ");
    if (m_allAnimals) {
        title += Translate("All Animals");
    } else if (CVantoraDoc* herd = GetHerd()) {
        const DateTime today = GetToday();
        std::string names;
        for (size_t i = 0; i < m_animals.size() && i < 10; ++i)
            if (auto* animal = herd->GetObjectList().FindByID<CAnimal>(m_animals[i])) {
                if (!names.empty())
                    names += ", ";
                names += animal->GetPropertyValue("Barn Name", today);
            }
        if (m_animals.size() > 10)
            names += ", ...";
        title += names;
    }
    m_title = title;
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->SetFrameTitle(title);
}

// Replaces all rows with the events that match the animals and the filter. The sort order is read
// before the rows go and applied again once they are all in. With no animals or no herd the list
// is left empty and the status text unchanged.
void CAnimalEventView::FillList() {
    const int sortColumn = m_list->GetSortColumn();
    const bool descending = m_list->IsSortDescending();
    m_list->DeleteAllItems();
    CVantoraDoc* herd = GetHerd();
    if (m_animals.empty() || !herd)
        return;
    m_status->SetTextColor(kDarkBlue);
    m_status->setText(QString::fromStdString(Translate("Updating list.  Please wait...")));
    // Paints the progress text at once; the loop below keeps the event loop from running, so an
    // ordinary update would show it too late.
    m_status->repaint();
    CWaitCursor wait;
    m_list->setUpdatesEnabled(false);
    const DateTime today = GetToday();
    for (const CVTEvent* event : CollectListedEvents(*herd, m_animals, m_filter)) {
        // An event whose animal or type is not found is still listed, with that cell empty.
        auto* animal = herd->GetObjectList().FindByID<CAnimal>(event->AnimalID);
        const int row = m_list->InsertItem(m_list->GetItemCount(),
                                           animal ? animal->GetPropertyValue("Barn Name", today) : "");
        m_list->SetItemText(row, 1, FormatDisplayDate(event->EventDate));
        auto* type = herd->GetObjectList().FindByID<CEventType>(event->EventTypeID);
        m_list->SetItemText(row, 2, type ? type->EventName : std::string());
        m_list->SetItemText(row, 3, event->GetNotes());
        m_list->SetItemText(row, 4, event->GetArgumentText());
        // The event ID stays with the row through sorting, and the commands read it back from
        // there. Going through unsigned keeps a negative ID from being sign-extended to the wider
        // type; the cast to int on reading restores it.
        m_list->SetItemData(row, static_cast<quintptr>(static_cast<unsigned>(event->EventID)));
    }
    for (int c = 0; c < m_list->GetColumnCount(); ++c)
        m_list->resizeColumnToContents(c);
    m_list->SortByColumn(sortColumn, descending);
    if (const QList<QTreeWidgetItem*> selected = m_list->selectedItems(); !selected.isEmpty())
        m_list->scrollToItem(selected.first());
    const int count = m_list->GetItemCount();
    std::string text;
    // The singular has its own text, so none found reads "0 events found."
    if (IsEventsMode())
        text = count == 1 ? Translate("1 event found.") : FormatTranslated("%d events found.", count);
    else
        text = count == 1 ? Translate("1 reminder found.") : FormatTranslated("%d reminders found.", count);
    m_status->setText(QString::fromStdString(text));
    m_list->setUpdatesEnabled(true);
    RefreshToolBar();
}

// Gives the selected rows from top to bottom. They are positions, valid until the list is sorted
// or filled again, so callers turn them into event IDs straight away.
std::vector<int> SelectedListRows(const CVTListCtrl& list) {
    std::vector<int> rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.topLevelItem(row)->isSelected())
            rows.push_back(row);
    return rows;
}

// Asks, then deletes the events behind the given rows. False means that the user said no. A
// database error is reported, but the views are still told and the result is true, so that the
// caller reads the list afresh.
bool RemoveListedEvents(CVantoraDoc& herd, const CVTListCtrl& list, const std::vector<int>& rows) {
    if (TranslatedMessageBox("Are you sure you want to delete the selected event(s)?",
                             platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return false;
    std::vector<int> eventIDs;
    for (int row : rows)
        eventIDs.push_back(static_cast<int>(list.GetItemData(row)));
    try {
        DeleteEventsWithReminders(herd, eventIDs);
    } catch (const CVTDBException& e) {
        ReportDBException("Error deleting event record", e);
    }
    herd.UpdateAllViews(0);
    return true;
}

// Completes the caller's title, headings and rows with the report header, today's date and the two
// layout settings, both on by default, then writes the page and shows it. The printout is taken by
// value because it is filled in here.
void PrintEventList(IHerdWindows& windows, CEventListPrintout printout) {
    CVTWebPage page;
    if (!page.OpenTemporary("Events")) {
        TranslatedMessageBox(Translate("Unable to create temporary HTML file ") +
                             platform::TemporaryFolder());
        return;
    }
    const DateTime today = GetToday();
    printout.ReportHeader = windows.GetHerd().FormatReportHeader(today);
    printout.Today = FormatDisplayDate(today);
    printout.GridLines = platform::Profile::GetInt("Settings", "ShowGridLinesInPrintedLists", 1) != 0;
    printout.ExtraBlankColumn = platform::Profile::GetInt("Settings", "IncludeExtraBlankColumn", 1) != 0;
    try {
        CWaitCursor wait;
        WriteEventListPage(page, printout);
        // Closing stays inside the try, so a file error at that point gets the same message as one
        // while writing.
        page.Close();
    } catch (const platform::FileException&) {
        TranslatedMessageBox("Unable to write temporary HTML file.");
        return;
    }
    windows.ShowPage(page.TakeTemporaryFile());
}

std::vector<int> CAnimalEventView::SelectedRows() const {
    return SelectedListRows(*m_list);
}

// Editing needs exactly one selected row, and its event must not be a reserved one.
bool CAnimalEventView::CanEdit() const {
    const std::vector<int> rows = SelectedRows();
    CVantoraDoc* herd = GetHerd();
    if (rows.size() != 1 || !herd)
        return false;
    try {
        return !IsReservedEvent(*herd, static_cast<int>(m_list->GetItemData(rows.front())));
    } catch (const CVTDBException&) {
        // Asked at every refresh of the commands: a message here would come again and again.
        return false;
    }
}

// The Edit command passes false and relies on CanEdit. A double-click passes true, takes the first
// of the selected rows and checks for a reserved event itself, so that a database error is
// reported to the user and not swallowed as in CanEdit.
void CAnimalEventView::OnEdit(bool firstSelected) {
    CVantoraDoc* herd = GetHerd();
    const std::vector<int> rows = SelectedRows();
    if (!herd || rows.empty() || (!firstSelected && !CanEdit()))
        return;
    const int eventID = static_cast<int>(m_list->GetItemData(rows.front()));
    if (firstSelected) {
        try {
            if (IsReservedEvent(*herd, eventID))
                return;
        } catch (const CVTDBException& e) {
            ReportDBException("Error getting event information from database", e);
            return;
        }
    }
    EditEvent(herd, eventID, this);
}

// ShowList reads the rows again after a removal; the view is set up by then, so the range and sort
// order stay.
void CAnimalEventView::OnRemove() {
    CVantoraDoc* herd = GetHerd();
    const std::vector<int> rows = SelectedRows();
    if (herd && !rows.empty() && RemoveListedEvents(*herd, *m_list, rows))
        ShowList();
}

// Converts the selected reminders together, after checking them all in the database. One that
// can't be found, or one of another type, stops the whole conversion: with types 4, 4 and 7 the
// third row ends it and none is converted.
void CAnimalEventView::OnConvert() {
    CVantoraDoc* herd = GetHerd();
    const std::vector<int> rows = SelectedRows();
    if (!herd || rows.empty() || IsEventsMode())
        return;
    std::vector<int> reminderIDs;
    int typeID = -1;
    try {
        for (int row : rows) {
            const int eventID = static_cast<int>(m_list->GetItemData(row));
            CEventRS rs(herd->GetDatabase());
            rs.m_strFilter = FormatText("EventID = %d", eventID);
            rs.Open();
            if (rs.IsEOF()) {
                ShowUntranslatedMessage("Can't find event.");
                return;
            }
            // An empty ID list marks the first reminder, which has nothing to be compared with and
            // sets the type for the rest.
            if (!reminderIDs.empty() && rs.m_EventTypeID != typeID) {
                TranslatedMessageBox(
                    "Not all reminders are of the same type.  In order to convert reminders to "
                    "events, they must all be of the same type.");
                return;
            }
            typeID = rs.m_EventTypeID;
            reminderIDs.push_back(eventID);
        }
    } catch (const CVTDBException& e) {
        ReportDBException("Can't get event information", e);
        return;
    }
    if (ConvertRemindersToEvents(herd, reminderIDs, this))
        FillList();
}

// Prints the rows as the list holds them, in their current order and whether selected or not. The
// database isn't read again, so changes made since the last refresh don't appear.
void CAnimalEventView::OnPrint() {
    auto* windows = GetHerdWindows(GetDocument());
    if (!windows || m_animals.empty())
        return;
    CEventListPrintout printout;
    printout.Title = m_title;
    for (int c = 0; c < m_list->GetColumnCount(); ++c)
        printout.Headings.push_back(m_list->GetColumnHeading(c));
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        std::vector<std::string> cells;
        for (int c = 0; c < m_list->GetColumnCount(); ++c)
            cells.push_back(m_list->GetItemText(row, c));
        printout.Rows.push_back(std::move(cells));
    }
    PrintEventList(*windows, std::move(printout));
}

// Exports the list through the shared CSV export and tells the user where the file went; an empty
// path ends it without a message.
void CAnimalEventView::OnExport() {
    const std::string path = ExportListToCsvFile(*m_list);
    if (path.empty())
        return;
    TranslatedMessageBox(
        FormatTranslated(IsEventsMode() ? "Event data exported to %s" : "Reminder data exported to %s",
                         path.c_str()),
        platform::MsgButtons::Ok, platform::MsgIcon::Information);
}
