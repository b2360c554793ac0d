/*
 * Lists an animal's past events or its reminders and lets the user add, edit, remove and print
 * them or open them in a separate window. One class serves both pages, and m_events decides which
 * events, headings and sort order are used. FillList reads the events from the animal the view
 * currently shows and stores each event's ID with its row; the buttons work from those IDs.
 * OnInitDialog has to create the columns before FillList can do anything.
 */
#include "animaldetails/ui/AnimalDetailsEventsPage.h"

#include "animaldetails/ui/AnimalEventView.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "document/HerdViewFrame.h"
#include "document/VantoraDoc.h"
#include "events/EventListing.h"
#include "events/ui/AddEditEventDlg.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/VTEvent.h"
#include "platform/core/FileException.h"
#include "platform/core/Profile.h"
#include "reports/VTWebPage.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HerdWindows.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/WaitCursor.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using platform::DateTime;

namespace {

// The link text: a click opens the list in a window of its own.
class CLinkStatic : public CVTStatic {
public:
    using CVTStatic::CVTStatic;
    // May be left unset; the handler tests it, since calling an empty std::function throws.
    std::function<void()> clicked;

protected:
    // Acts on release of the left button only, after the base class has handled the event.
    void mouseReleaseEvent(QMouseEvent* event) override {
        CVTStatic::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && clicked)
            clicked();
    }
};

} // namespace

CAnimalDetailsEventsPage::CAnimalDetailsEventsPage(CAnimalDetailsView& view, bool events)
    : CAnimalDetailsBasePage(IDD, events ? "Events" : "Reminders", view), m_events(events) {
    setObjectName(events ? "EventsPage" : "RemindersPage");
    auto* layout = new QVBoxLayout(this);
    m_list = new CVTListCtrl(this);
    m_list->setObjectName("1122");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* text, const char* id) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(id);
        buttons->addWidget(b);
        return b;
    };
    m_add = button("Add", "1172");
    m_edit = button("Edit", "1176");
    m_remove = button("Remove", "1505");
    m_print = button("Print", "1557");
    buttons->addStretch(1);
    auto* link = new CLinkStatic(this);
    link->setObjectName("2085");
    link->clicked = [this] { OnShowInWindow(); };
    m_link = link;
    buttons->addWidget(m_link);
    layout->addLayout(buttons);
    // The number is the link's object name. Its text is set in OnInitDialog, already translated.
    ExcludeFromTranslation(2085);

    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_print, &QPushButton::clicked, this, [this] { OnPrint(); });
    // A double click reaches OnEdit even while the Edit button is disabled, so OnEdit makes its
    // own checks.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
}

bool CAnimalDetailsEventsPage::OnInitDialog() {
    // Column widths are shares of the list's width, taken as at least 600 in case the list is
    // still narrow. At 600 they are 60, 108, 108, 90 and 120.
    const int width = std::max(m_list->viewport()->width(), 600);
    m_list->InsertColumn(0, Translate("Date"), CVTListCtrl::kDate, width / 10);
    m_list->InsertColumn(1, Translate(m_events ? "Days Ago" : "Days from Now"), CVTListCtrl::kWholeNumber,
                         width * 18 / 100);
    m_list->InsertColumn(2, Translate("Event"), CVTListCtrl::kNumberThenText, width * 18 / 100);
    m_list->InsertColumn(3, Translate("Notes"), CVTListCtrl::kNumberThenText, width * 15 / 100);
    m_list->InsertColumn(4, Translate("Event Info"), CVTListCtrl::kNumberThenText, width / 5);
    // Events start with the newest on top, reminders with the earliest date.
    m_list->SortByColumn(0, m_events);
    m_link->SetUnderline(true);
    m_link->SetTextColor(QColor(0, 0, 0xC0));
    m_link->SetHandCursor(true);
    const bool result = CAnimalDetailsBasePage::OnInitDialog();
    m_link->setText(QString::fromStdString(Translate("Show in separate window")));
    return result;
}

void CAnimalDetailsEventsPage::Load() {
    FillList();
}

void CAnimalDetailsEventsPage::FillList() {
    // Without columns OnInitDialog has not run yet and there is nothing to fill.
    if (m_list->GetColumnCount() == 0)
        return;
    // Read before the rows are cleared and applied again at the end, so that a refill keeps the
    // order the user chose.
    const int sortColumn = m_list->GetSortColumn();
    const bool descending = m_list->IsSortDescending();
    m_list->DeleteAllItems();
    // Disabled up front because the method returns early when there is no herd or animal, and then
    // UpdateButtons is not reached.
    m_edit->setEnabled(false);
    m_remove->setEnabled(false);
    CVantoraDoc* herd = m_view.GetHerd();
    CAnimal* animal = herd ? herd->GetObjectList().FindByID<CAnimal>(m_view.GetObjectID()) : nullptr;
    if (!animal)
        return;
    CWaitCursor wait;
    m_list->setUpdatesEnabled(false);
    animal->LoadEvents();
    const DateTime today = GetToday();
    for (const auto& event : animal->GetEvents()) {
        // Skips the other page's half: with m_events true the future events are left out, with
        // m_events false the past ones.
        if (event->IsFutureEvent == m_events)
            continue;
        const int row = m_list->InsertItem(m_list->GetItemCount(), FormatDisplayDate(event->EventDate));
        m_list->SetItemText(row, 1, DayColumnText(event->EventDate, today, !m_events));
        auto* type = herd->GetObjectList().FindByID<CEventType>(event->EventTypeID);
        // An event whose type is no longer in the herd's list keeps its row, with an empty name.
        m_list->SetItemText(row, 2, type ? type->EventName : std::string());
        m_list->SetItemText(row, 3, event->GetNotes());
        m_list->SetItemText(row, 4, event->GetArgumentText());
        // The ID goes through unsigned so that a negative one does not fill the upper half of a
        // 64-bit value. Reading it back with a cast to int gives the same ID.
        m_list->SetItemData(row, static_cast<quintptr>(static_cast<unsigned>(event->EventID)));
    }
    // Covers columns 0 to 3; Event Info keeps the width it was given, so long texts do not stretch
    // it.
    for (int c = 0; c < 4; ++c)
        m_list->resizeColumnToContents(c);
    m_list->SortByColumn(sortColumn, descending);
    if (const QList<QTreeWidgetItem*> selected = m_list->selectedItems(); !selected.isEmpty())
        m_list->scrollToItem(selected.first());
    m_list->setUpdatesEnabled(true);
    UpdateButtons();
}

std::vector<int> CAnimalDetailsEventsPage::SelectedRows() const {
    return SelectedListRows(*m_list);
}

// Tells whether an event is closed to editing. With no herd the answer is no; a database error is
// reported to the user and also counts as no.
bool CAnimalDetailsEventsPage::IsReserved(int eventID) {
    CVantoraDoc* herd = m_view.GetHerd();
    if (!herd)
        return false;
    try {
        return IsReservedEvent(*herd, eventID);
    } catch (const CVTDBException& e) {
        ReportDBException("Error getting event information from database", e);
        return false;
    }
}

void CAnimalDetailsEventsPage::UpdateButtons() {
    const std::vector<int> rows = SelectedRows();
    m_remove->setEnabled(!rows.empty());
    // The row count is tested first, so the lookup runs for a single selected row only and front()
    // is not called on an empty selection. Remove works on several rows at once.
    m_edit->setEnabled(rows.size() == 1 && !IsReserved(static_cast<int>(m_list->GetItemData(rows.front()))));
}

void CAnimalDetailsEventsPage::OnAdd() {
    CVantoraDoc* herd = m_view.GetHerd();
    // The third argument is true on the reminders page. An object ID of -1 means the view has no
    // animal, and nothing happens.
    if (herd && m_view.GetObjectID() != -1)
        AddEventsForAnimals(herd, {m_view.GetObjectID()}, !m_events, this);
}

void CAnimalDetailsEventsPage::OnEdit() {
    CVantoraDoc* herd = m_view.GetHerd();
    const std::vector<int> rows = SelectedRows();
    if (!herd || rows.empty())
        return;
    // With several rows selected, a double click edits the first of them.
    const int eventID = static_cast<int>(m_list->GetItemData(rows.front()));
    if (!IsReserved(eventID))
        EditEvent(herd, eventID, this);
}

void CAnimalDetailsEventsPage::OnRemove() {
    CVantoraDoc* herd = m_view.GetHerd();
    const std::vector<int> rows = SelectedRows();
    if (herd && !rows.empty())
        RemoveListedEvents(*herd, *m_list, rows);
}

void CAnimalDetailsEventsPage::OnPrint() {
    auto* windows = GetHerdWindows(m_view.GetDocument());
    CAnimal* animal =
        windows ? windows->GetHerd().GetObjectList().FindByID<CAnimal>(m_view.GetObjectID()) : nullptr;
    if (!animal)
        return;
    CEventListPrintout printout;
    const std::string barnName = animal->GetPropertyValue("Barn Name", GetToday());
    printout.Title = FormatTranslated(m_events ? "Events for %s" : "Reminders for %s", barnName.c_str());
    for (const char* heading : {"Date", "Event", "Notes", "Event Info"})
        printout.Headings.push_back(Translate(heading));
    // The printout is taken from the list, not from the animal, so it has the order seen on
    // screen. Column 1, the day count, is left out; the four texts must match the four headings
    // above.
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        printout.Rows.push_back({m_list->GetItemText(row, 0), m_list->GetItemText(row, 2),
                                 m_list->GetItemText(row, 3), m_list->GetItemText(row, 4)});
    PrintEventList(*windows, std::move(printout));
}

void CAnimalDetailsEventsPage::OnShowInWindow() {
    CVantoraDoc* herd = m_view.GetHerd();
    IHerdViewFrame* frames = herd ? herd->GetViewFrame() : nullptr;
    // Having no animal ends quietly, while a missing herd or frame falls through to the message
    // below.
    if (m_view.GetObjectID() == -1)
        return;
    HerdViewRequest request;
    request.animalIDs = {m_view.GetObjectID()};
    request.reminders = !m_events;
    // Requests the whole range of dates, as this page's own list has no date limit either.
    request.allDates = true;
    if (!frames || !frames->OpenView(HerdViewKind::Events, request))
        ShowUntranslatedMessage("Can't create animal events view.");
}
