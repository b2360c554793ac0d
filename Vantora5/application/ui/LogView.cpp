/*
 * Lists the synchronisation entries of the herd's ErrorLog table and lets the user delete them,
 * print them or follow one to its animal. Each row carries its entry's EntryID as item data, and
 * the deletion and double-click handlers go back to the table by that number instead of using the
 * displayed text. The columns are made at the initial update, and LoadEntries does nothing before
 * that. Both deletions change only the table and then load the list again, so the screen shows
 * what the table still holds. Printing works from the list alone.
 */
#include "application/ui/LogView.h"

#include "windowkit/ui/ViewToolBar.h"
#include "windowkit/ui/WaitCursor.h"

#include "application/ui/HerdWindowDocument.h"
#include "database/ErrorLogRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "model/Formatting.h"
#include "platform/core/FileException.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandRouter.h"
#include "reports/HtmlText.h"
#include "reports/VTWebPage.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The sources whose entries the log shows, and the filter that finds them.
constexpr const char* kLogFilter = "Source = 'HotSynch' OR Source = 'VTASynch'";
// The condition has to stay the same as kLogFilter. With a source added to only one of them,
// Delete All would leave entries the user sees or remove entries never shown.
constexpr const char* kDeleteShown = "DELETE FROM ErrorLog WHERE Source = 'HotSynch' OR Source = 'VTASynch'";

// The number before the first colon of a message, when the whole part reads as one.
std::optional<long long> LeadingNumber(const std::string& message) {
    // "412: Tag changed" gives 412, and blanks around the number do not matter. Without a colon
    // there is no number, even when the message begins with digits.
    const size_t colon = message.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    return platform::ParseInt(platform::Trim(message.substr(0, colon)));
}

} // namespace

CLogView::CLogView(QWidget* parent) : CBaseView(289, parent) {
    setObjectName("LogView");
    m_helpTopic = "LogView";
    m_helpTitle = Translate("Message Log");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new CVTListCtrl(this);
    m_list->setObjectName("1585");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_list);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("44444");
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolbar);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnDoubleClick(); });
    // Comes last because it fills the toolbar and connects to the list and its model, so both must
    // exist.
    RegisterCommands();
}

// Null when the view has no document or one of another class; the handlers that need the herd
// return without doing anything then.
CHerdWindowDocument* CLogView::HerdWindows() const {
    return dynamic_cast<CHerdWindowDocument*>(GetDocument());
}

void CLogView::RegisterCommands() {
    OnCommand(32935, [this] { OnDeleteSelected(); });
    OnUpdateCommand(32935,
                    [this](platform::CommandUpdate& u) { u.Enable(!m_list->selectedItems().isEmpty()); });
    OnCommand(32936, [this] { OnDeleteAll(); });
    OnUpdateCommand(32936, [this](platform::CommandUpdate& u) { u.Enable(m_list->GetItemCount() > 0); });
    OnCommand(57607, [this] { OnPrint(); });
    OnCommand(32945, [this] {
        if (QMdiSubWindow* frame = GetParentFrame())
            frame->close();
    });

    // The bar's buttons run the view's own commands, whatever window is active.
    AddViewToolButtons(m_toolbar, *this,
                       {{32935, "Delete selected log entries", "Delete Selected"},
                        {32936, "Delete all log entries", "Delete All"},
                        {},
                        {57607, "Print the active view", "Print"},
                        {},
                        {32945, "Close this window", "Close"}});
    // The buttons' states depend on the selection and on the number of rows, so these three
    // signals cover each change. The call at the end sets the first state, with both deletions
    // disabled while the list is empty.
    auto refresh = [this] { RefreshViewToolBar(m_toolbar, *this); };
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, refresh);
    connect(m_list->model(), &QAbstractItemModel::rowsInserted, this, refresh);
    connect(m_list->model(), &QAbstractItemModel::rowsRemoved, this, refresh);
    refresh();
}

void CLogView::OnInitialUpdate() {
    CBaseView::OnInitialUpdate();
    // The viewport may still be narrow here, so the columns share at least 500 pixels: 100, 100
    // and 300 at that width.
    const int width = std::max(m_list->viewport()->width(), 500);
    m_list->InsertColumn(0, Translate("Date"), CVTListCtrl::kDate, width / 5);
    m_list->InsertColumn(1, Translate("Severity"), CVTListCtrl::kNumberThenText, width / 5);
    m_list->InsertColumn(2, Translate("Message"), CVTListCtrl::kNumberThenText, 3 * width / 5);
    // Set only after the columns exist, since LoadEntries writes to columns 1 and 2 and tests this
    // flag first.
    m_initialised = true;
}

// Sets only the window title and ignores both arguments; it does not read the entries again, so a
// changed table shows only after LoadEntries.
void CLogView::OnUpdate(platform::View*, long) {
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->SetFrameTitle(Translate("Message Log"));
}

std::string CLogView::SeverityText(int severity) {
    switch (severity) {
    case 1:
        return Translate("Information");
    case 2:
        return Translate("Warning");
    case 3:
        return Translate("Error");
    default:
        return "?";
    }
}

// "412: Tag changed" from VTASynch becomes " Tag changed", with the blank after the colon kept. A
// message with 0 before the colon, or one from another source, is returned whole.
std::string CLogView::DisplayMessage(const std::string& source, const std::string& message) {
    if (source != "VTASynch")
        return message;
    const std::optional<long long> number = LeadingNumber(message);
    if (!number || *number == 0)
        return message;
    return message.substr(message.find(':') + 1);
}

// The range is tested before the cast, so a number such as 3000000000, too large for an int, gives
// -1 instead of some other animal. The source is not considered here, unlike in DisplayMessage.
int CLogView::AnimalOfMessage(const std::string& message) {
    const std::optional<long long> number = LeadingNumber(message);
    if (!number || *number == 0 || *number == -1 || *number > INT32_MAX || *number < INT32_MIN)
        return -1;
    return static_cast<int>(*number);
}

void CLogView::LoadEntries() {
    CHerdWindowDocument* windows = HerdWindows();
    if (!m_initialised || !windows)
        return;
    // The list is emptied before reading. If the database fails midway, the rows read so far stay
    // and the title and sorting below are still done.
    m_list->DeleteAllItems();
    try {
        CErrorLogRS rs(windows->GetHerd().GetDatabase());
        rs.m_strFilter = kLogFilter;
        rs.m_strSort = "EntryDate DESC";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            const int row = m_list->InsertItem(m_list->GetItemCount(), FormatDisplayDate(rs.m_EntryDate));
            m_list->SetItemText(row, 1, SeverityText(rs.m_Severity));
            m_list->SetItemText(row, 2, DisplayMessage(rs.m_Source, rs.m_Message));
            // The cast through unsigned keeps a negative ID from being widened with its sign; the
            // handlers cast the value back to int and get the same ID.
            m_list->SetItemData(row, static_cast<quintptr>(static_cast<unsigned>(rs.m_EntryID)));
        }
    } catch (const CVTDBException& e) {
        ReportDBException("Unable to get log entries", e);
    }
    OnUpdate(nullptr, 0);
    m_list->SortByColumn(0, true);
}

void CLogView::OnDeleteSelected() {
    CHerdWindowDocument* windows = HerdWindows();
    if (!windows)
        return;
    if (TranslatedMessageBox("Delete selected log entries?", platform::MsgButtons::YesNo,
                             platform::MsgIcon::Question) != platform::IDYES)
        return;
    try {
        // The list itself is not touched in this loop, so the row numbers and the selection stay
        // valid until LoadEntries runs.
        for (int row = 0; row < m_list->GetItemCount(); ++row) {
            if (!m_list->topLevelItem(row)->isSelected())
                continue;
            CErrorLogRS rs(windows->GetHerd().GetDatabase());
            rs.m_strFilter = FormatText("EntryID = %d", static_cast<int>(m_list->GetItemData(row)));
            rs.Open();
            // An entry that has gone from the table since the list was loaded is passed over
            // without a message.
            if (!rs.IsEOF())
                rs.Delete();
            rs.Close();
        }
    } catch (const CVTDBException& e) {
        ReportDBException("Unable to delete log entries", e);
    }
    // Runs after a failure as well: the loop stops at the first exception, and the reload shows
    // which entries were deleted before it.
    LoadEntries();
}

void CLogView::OnDeleteAll() {
    CHerdWindowDocument* windows = HerdWindows();
    if (!windows)
        return;
    if (TranslatedMessageBox("Delete all log entries?", platform::MsgButtons::YesNo,
                             platform::MsgIcon::Question) != platform::IDYES)
        return;
    // Only the entries the log shows: rows other parts of the program wrote stay.
    try {
        windows->GetHerd().GetDatabase()->ExecuteSQL(kDeleteShown);
    } catch (const CVTDBException& e) {
        ReportDBException("Unable to delete log entries", e);
    }
    LoadEntries();
}

void CLogView::OnDoubleClick() {
    CHerdWindowDocument* windows = HerdWindows();
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (!windows || selected.isEmpty())
        return;
    int first = -1;
    // Takes the topmost selected row in the list's order. The selection is known not to be empty,
    // so a row is found.
    for (int row = 0; row < m_list->GetItemCount() && first < 0; ++row)
        if (m_list->topLevelItem(row)->isSelected())
            first = row;
    try {
        CErrorLogRS rs(windows->GetHerd().GetDatabase());
        // The message is read from the table because the list may show it without the animal's
        // number, which DisplayMessage removes.
        rs.m_strFilter = FormatText("EntryID = %d", static_cast<int>(m_list->GetItemData(first)));
        rs.Open();
        if (rs.IsEOF())
            return;
        const int animal = AnimalOfMessage(rs.m_Message);
        if (animal == -1)
            return;
        CWaitCursor wait;
        const std::vector<int> none;
        windows->GetHerd().OpenAnimalDetails(animal, &none);
    } catch (const CVTDBException& e) {
        ReportDBException("Unable to get log entries", e);
    }
}

void CLogView::OnPrint() {
    CHerdWindowDocument* windows = HerdWindows();
    if (!windows)
        return;
    CWaitCursor wait;
    CVTWebPage page;
    if (!page.OpenTemporary("Log")) {
        TranslatedMessageBox(Translate("Unable to create temporary HTML file ") +
                             platform::TemporaryFolder());
        return;
    }
    // Grid lines are printed unless the setting is 0; a missing setting counts as 1.
    const bool grid = platform::Profile::GetInt("Settings", "ShowGridLinesInPrintedLists", 1) != 0;
    try {
        page.AddListStyles();
        page.BeginDocument(Translate("Messages"), 0xFFFFFF, 0x000000);
        page.BeginParagraph(2);
        page.BeginBold();
        page.WriteString(EscapeHTML(Translate("Messages")) + "<br>");
        page.EndBold();
        page.WriteString(EscapeHTML(FormatDisplayDate(GetToday())));
        page.EndParagraph();
        page.BeginTable(grid ? 1 : 0, 1, 0, 100, grid ? "gray" : "");
        page.BeginRow();
        for (const char* heading : {"Date", "Severity", "Message"}) {
            page.BeginHeaderCell(0, 0, -1, 1, 1, {}, "tableheading");
            page.BeginBold();
            page.WriteString(EscapeHTML(Translate(heading)));
            page.EndBold();
            page.EndHeaderCell();
        }
        page.EndRow();
        // Prints the rows in the order and wording now on screen, including any sorting by the
        // user. Row 0 gets the even style, the next one the odd style.
        for (int row = 0; row < m_list->GetItemCount(); ++row) {
            page.BeginRow();
            for (int c = 0; c < 3; ++c) {
                page.BeginCell(0, 0, -1, 1, 1, {}, row % 2 == 0 ? "tablecell-even" : "tablecell-odd");
                // Escaped because a message may hold characters such as < or &, which would
                // otherwise be read as markup.
                page.WriteCellText(EscapeHTML(m_list->GetItemText(row, c)));
                page.EndCell();
            }
            page.EndRow();
        }
        page.EndTable();
        page.EndDocument();
        // The file is closed before it is handed over, so the shown page is complete. An exception
        // up to here ends in a message and no page is shown.
        page.Close();
    } catch (const platform::FileException&) {
        TranslatedMessageBox("Unable to write temporary HTML file.");
        return;
    }
    // The temporary file passes to ShowPage, because the local page object ends with this method.
    windows->ShowPage(page.TakeTemporaryFile());
}
