/*
 * Merges the check lists chosen in a setup dialog into one table and shows, prints or exports it.
 * The dialog only changes m_lists and m_asOf; GenerateList reads them on Refresh, fills m_merged
 * and copies that into m_table for display. The notes box and the printed page take their legend
 * from m_merged, so they explain the last merge rather than the latest setup. The setup dialog
 * identifies lists by ID and gives its choice back only when it is accepted.
 */
#include "reports/ui/MergedQueryView.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "model/HerdDocument.h"
#include "model/QueryFieldDef.h"
#include "reports/ListPage.h"
#include "reports/Query.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/HerdWindows.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/WaitCursor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

CMergedQueryView::CMergedQueryView(QWidget* parent) : CQueryView(parent, kFormID) {
    setObjectName("MergedQueryView");
    m_helpTopic = "MergedListView";
    m_helpTitle = Translate("Merged List View");
    GetMainList()->setAlternatingRowColors(true);
    auto* row = new QHBoxLayout;
    auto* label = new CVTStatic("Notes:", this);
    label->setObjectName("1669");
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName("1012");
    m_notes->setReadOnly(true);
    m_notes->setMaximumHeight(80);
    row->addWidget(label, 0, Qt::AlignTop);
    row->addWidget(m_notes, 1);
    // The cast is unchecked: the base constructor must already have installed a vertical box
    // layout, and the notes row goes below what it holds.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);

    // Setup stays enabled even with no lists chosen, because it is the way to choose the first
    // ones.
    auto always = [](platform::CommandUpdate& u) { u.Enable(true); };
    OnCommand(32836, [this] { OnMergedRefresh(); });
    for (int id : {32893, 32915}) {
        OnCommand(id, [this] { OnSetup(); });
        OnUpdateCommand(id, always);
    }
    // The empty handler together with the disabled state makes this command do nothing in a merged
    // list.
    OnCommand(32837, [] {});
    OnUpdateCommand(32837, [](platform::CommandUpdate& u) { u.Enable(false); });
    OnCommand(57607, [this] { PrintMergedList(); });
    OnCommand(32917, [this] { OnMergedExport(); });
}

void CMergedQueryView::OnInitialUpdate() {
    CQueryView::OnInitialUpdate();
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->SetFrameTitle(Translate("Merged Check List"));
    // Puts the Refresh prompt in the status text at once, since opening the view merges nothing.
    OnUpdate(nullptr, 0);
}

// The table stays as the last Refresh left it.
void CMergedQueryView::OnUpdate(platform::View*, long) {
    GetStatus()->setText(Q(Translate("Press Refresh to update the merged list.")));
}

void CMergedQueryView::OnMergedRefresh() {
    // m_lists can be empty only until a setup is accepted, because the dialog refuses an empty
    // choice.
    if (m_lists.empty()) {
        TranslatedMessageBox(
            "No lists are selected for this merged list.  Press Lists to set up the lists you "
            "want merged.");
        return;
    }
    GenerateList();
}

// Clears the old table, runs the merge and rebuilds columns, rows and notes from the result. Since
// the clearing comes first, a failed merge leaves an empty table instead of the previous one.
void CMergedQueryView::GenerateList() {
    CVantoraDoc* herd = Herd();
    if (!herd)
        return;
    CWaitCursor wait;
    CVTListCtrl* list = GetMainList();
    // The sort choice is read before the columns are deleted, so that it can be carried over to
    // the new table.
    const int sortColumn = list->GetSortColumn();
    const bool descending = list->IsSortDescending();
    list->DeleteAllItems();
    list->DeleteAllColumns();
    m_table = CListTable();
    const QString refresh = Q(Translate("Press Refresh to update the merged list."));
    GetStatus()->setText(Q(Translate("Initializing. Please Wait...")));
    GetStatus()->repaint();
    QProgressBar* progress = GetProgressPanel()->GetProgress();
    ShowProgress(true);
    const MergedListResult result =
        GenerateMergedList(herd, m_lists, m_asOf, m_merged, [this, progress](int percent) {
            // The value is tested before it is updated, so the first report replaces the
            // initializing text. Once the bar has left zero, the text is not set again.
            if (progress->value() == 0)
                GetStatus()->setText(Q(Translate("Generating Lists. Please Wait...")));
            progress->setValue(percent);
            progress->repaint();
        });
    // The bar is hidden before the message box opens, and the status goes back to asking for a
    // Refresh.
    if (result != MergedListResult::Done) {
        ShowProgress(false);
        TranslatedMessageBox(result == MergedListResult::LoadFailed ? "Unable to load list from database."
                                                                    : "Cannot create animal list.");
        GetStatus()->setText(refresh);
        return;
    }
    // Headings and types are parallel arrays. The last value of a column is true for whole
    // numbers, decimals and dates, and false for other types.
    for (size_t c = 0; c < m_merged.headings.size(); ++c) {
        const short type = m_merged.types[c];
        m_table.columns.push_back(
            {m_merged.headings[c], type, type == kPropWhole || type == kPropDecimal || type == kPropDate});
    }
    // This extra column comes last and holds the list numbers of a row. With five merged headings
    // it has index 5, and the sixth cell added to each row below lines up with it.
    m_table.columns.push_back({Translate("Notes"), -1, false});
    for (const CMergedListRow& merged : m_merged.rows) {
        CListRow row{merged.animalID, merged.cells};
        row.cells.push_back(merged.listNumbers);
        m_table.rows.push_back(std::move(row));
        // animalIDs runs parallel to rows, so both must be extended together and in the same
        // order.
        m_table.animalIDs.push_back(merged.animalID);
    }
    // The old sort column is kept only if the new table still has it. With six columns, index 5
    // survives and index 7 becomes -1, meaning no sort column.
    m_table.sortColumn =
        sortColumn >= 0 && sortColumn < static_cast<int>(m_table.columns.size()) ? sortColumn : -1;
    m_table.sortDescending = descending;
    // Called once columns, rows and sort choice are complete, since it displays m_table.
    FillLists();
    std::string notes;
    for (const std::string& line : MergedListLegend(m_merged))
        notes += (notes.empty() ? "" : "\n") + line;
    m_notes->setPlainText(Q(notes));
    GetStatus()->setText(
        Q(FormatTranslated("Animals (%d selected)", static_cast<int>(m_merged.rows.size()))));
    ShowProgress(false);
    m_generated = true;
    RefreshToolBar();
}

void CMergedQueryView::OnSetup() {
    CVantoraDoc* herd = Herd();
    if (!herd)
        return;
    CMergedListDesignDlg dialog(herd, this);
    // The dialog starts from the current choice. The view's fields change only on acceptance, so
    // cancelling keeps the old setup.
    dialog.m_lists = m_lists;
    dialog.m_asOf = m_asOf;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    m_lists = dialog.m_lists;
    m_asOf = dialog.m_asOf;
    // The table and m_merged still belong to the previous setup here. Replacing the legend with
    // this prompt tells the user that the new choice has not been applied yet.
    m_notes->setPlainText(Q(Translate("Press Refresh to update the merged list.")));
}

bool CMergedQueryView::PrintMergedList() {
    IHerdWindows* windows = HerdWindows();
    if (!windows)
        return false;
    // Starts from the content of the shown table and overrides the parts that differ for a merged
    // list: title, legend and headings, with the date removed.
    CListPageContent content = GetPageContent();
    content.title = Translate("Merged List");
    content.asOf.reset();
    content.legend = MergedListLegend(m_merged);
    // The printed headings are the plain names.
    for (size_t c = 0; c < m_merged.names.size() && c < content.headings.size(); ++c)
        content.headings[c] = m_merged.names[c];
    return windows->ShowPrintedPage("MList", [&](CVTWebPage& page) {
        WriteListPage(page, windows->GetHerd().FormatReportHeader(GetToday()), content,
                      CListPageOptions::Read());
    });
}

void CMergedQueryView::OnMergedExport() {
    FileRequest request;
    request.defaultSuffix = "csv";
    request.descriptions = {"Comma Separated Files", "All Files"};
    request.patterns = {"*.csv", "*.*"};
    // The leading :: selects the free function, not a class member of that name. An empty path
    // means no file was chosen, and nothing is written.
    const std::string path = ::ChooseFile(request);
    if (!path.empty()) {
        CWaitCursor wait;
        WriteCommaSeparated(path, false);
    }
}

// --- Setup ---------------------------------------------------------------------------------------

CMergedListDesignDlg::CMergedListDesignDlg(CHerdDocument* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_asOf(GetToday()), m_document(document) {
    setWindowTitle("Merged List Setup");
    auto* layout = new QVBoxLayout(this);
    auto* text = new CVTStatic("Check the lists that you want included in this merged list:", this);
    text->setObjectName("1524");
    layout->addWidget(text);
    m_listBox = new CMyCheckListBox(this);
    m_listBox->setObjectName("1670");
    // Sorting means that a new entry can land anywhere and push earlier ones down, so positions in
    // the box are not stable while it is being filled.
    m_listBox->setSortingEnabled(true);
    layout->addWidget(m_listBox);
    m_date = new CVTDateCtrl(this);
    m_date->setObjectName("1312");
    layout->addWidget(m_date);
    CHelpButton* help = nullptr;
    // MakeButtonRow sets the help pointer through its argument, so it has to run before the topic
    // is assigned.
    layout->addLayout(MakeButtonRow(help, "3"));
    help->SetHelpTopic("MergedListDesignDlg");
}

// Runs after the caller has set m_lists and m_asOf, and turns them into check marks and a date. An
// ID whose list is no longer in the document gets no entry: with {4, 9} and list 9 gone, only 4 is
// checked and accepting returns {4}.
bool CMergedListDesignDlg::OnInitDialog() {
    m_date->SetDate(m_asOf);
    CVantoraObjectList& objects = m_document->GetObjectList();
    int cursor = 0;
    for (CQuery* list = objects.FindFirstOfKind<CQuery>(cursor); list;
         list = objects.FindNextOfKind<CQuery>(cursor)) {
        const int at = m_listBox->AddString(list->GetName());
        // The ID is attached right away, while the returned position is still correct. accept
        // reads these IDs back, so two lists with the same name stay distinct.
        m_listBox->SetItemUserData(at, static_cast<uint64_t>(list->GetID()));
        if (std::find(m_lists.begin(), m_lists.end(), list->GetID()) != m_lists.end())
            m_listBox->SetCheck(at, 1);
    }
    return CBaseDialog::OnInitDialog();
}

// Collects the IDs in the order of the box, not the order of clicking. If list 9 sorts before list
// 4 and both are checked, the result is {9, 4}, and that order is passed on to the merge.
void CMergedListDesignDlg::accept() {
    std::vector<int> chosen;
    for (int i = 0; i < m_listBox->count(); ++i)
        if (m_listBox->GetCheck(i))
            chosen.push_back(static_cast<int>(m_listBox->GetItemUserData(i)));
    // An empty choice keeps the dialog open and leaves m_lists and m_asOf as they were.
    if (chosen.empty()) {
        TranslatedMessageBox("You must select at least one list.");
        m_listBox->setFocus();
        return;
    }
    // Both fields are stored before the base class ends the dialog, because the caller reads them
    // as soon as DoModal returns.
    m_lists = chosen;
    m_asOf = m_date->GetDate();
    CBaseDialog::accept();
}
