/*
 * This view runs a report and shows its result, as a web page for text reports and in a graph
 * control for styles 2 to 4. A change in the document marks the view stale, and when it is in
 * front a queued call leads through ShowReport() to Refresh(), or just to a hint if the report
 * does not refresh itself. Refresh() checks the design, generates an HTML and a CSV file along
 * with the graph, and then shows the result. Export copies those two files, so they stay until the
 * view is destroyed. The commands for design, save, export and print all work on the same m_report
 * and update the toolbar through its state.
 */
#include "reports/ui/ReportView.h"

#include "platform/core/FileReplacer.h"
#include "platform/core/TempFiles.h"

#include "windowkit/ui/ViewToolBar.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "platform/core/FileException.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/core/Version.h"
#include "platform/ui/CommandRouter.h"
#include "reports/Expression.h"
#include "reports/Report2.h"
#include "reports/VTWebPage.h"
#include "reports/ui/ReportDesignSheet.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HerdWindows.h"
#include "windowkit/ui/VTGraph.h"
#include "windowkit/ui/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

CReportView::DesignRunner& Runner() {
    // One runner serves all views of the program. While it is empty, OnDesign() opens the report
    // design sheet.
    static CReportView::DesignRunner runner;
    return runner;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The report generation drives the graph control through this.
class CControlGraph : public CReportGraph {
public:
    // Keeps only a reference, so the graph control must outlive this adapter; Refresh() creates it
    // on the stack for one run.
    explicit CControlGraph(CVTGraph& graph) : m_graph(graph) {}
    void SetGraphTitle(const std::string& title) override { m_graph.SetGraphTitle(title); }
    void SetShowLegend(bool show) override { m_graph.SetShowLegend(show); }
    void SetXAxisLabel(const std::string& label) override { m_graph.SetXAxisLabel(label); }
    void SetDateFormat(short format) override { m_graph.SetDateFormat(format); }
    std::int32_t AddYScale(const std::string& label) override { return m_graph.AddYScale(label); }
    bool DeleteYScale(std::int32_t id) override { return m_graph.DeleteYScale(id); }
    std::int32_t AddLine(const std::string& label, short lineType, std::uint32_t colour, std::int32_t style,
                         std::int32_t yScaleId) override {
        // The colour arrives as a plain number and is converted to the control's own colour type
        // on the way.
        return m_graph.AddLine(
            label, lineType, CVTGraph::ColorFromRGBValue(static_cast<std::int32_t>(colour)), style, yScaleId);
    }
    bool DeleteLine(std::int32_t id) override { return m_graph.DeleteLine(id); }
    bool AddDataPointDate(std::int32_t lineId, const platform::DateTime& x, double y) override {
        return m_graph.AddDataPointDate(lineId, x, y);
    }
    bool AddScatterPoint(std::int32_t lineId, std::int32_t x, double y, std::int32_t userData,
                         const std::string& label) override {
        // A point with a label uses a separate call of the control, so an empty label means a
        // point without text.
        return label.empty() ? m_graph.AddScatterPoint(lineId, x, y, userData)
                             : m_graph.AddScatterPoint2(lineId, x, y, userData, label);
    }

private:
    CVTGraph& m_graph;
};

// A graph that takes nothing, for a view whose control could not be made.
class CNoGraph : public CReportGraph {
public:
    void SetGraphTitle(const std::string&) override {}
    void SetShowLegend(bool) override {}
    void SetXAxisLabel(const std::string&) override {}
    void SetDateFormat(short) override {}
    // The graph is told that nothing was created: -1 in place of an id, and false from the calls
    // that would delete or add something. The HTML and CSV output can still be produced this way.
    std::int32_t AddYScale(const std::string&) override { return -1; }
    bool DeleteYScale(std::int32_t) override { return false; }
    std::int32_t AddLine(const std::string&, short, std::uint32_t, std::int32_t, std::int32_t) override {
        return -1;
    }
    bool DeleteLine(std::int32_t) override { return false; }
    bool AddDataPointDate(std::int32_t, const platform::DateTime&, double) override { return false; }
    bool AddScatterPoint(std::int32_t, std::int32_t, double, std::int32_t, const std::string&) override {
        return false;
    }
};

bool IsGraphStyle(int style) {
    // Styles 2, 3 and 4 are drawn by the graph control; style 1 is text and goes to the browser.
    return style >= 2 && style <= 4;
}

} // namespace

void CReportView::SetDesignRunner(DesignRunner runner) {
    // Replaces the design sheet for every view at once; an empty runner brings the sheet back.
    Runner() = std::move(runner);
}

CReportView::CReportView(QWidget* parent) : CBaseView(kFormID, parent) {
    setObjectName("ReportView");
    m_helpTopic = "ReportView";
    m_helpTitle = Translate("Report View");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("44444");
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolbar);
    m_browser = new QWebEngineView(this);
    m_browser->setObjectName("1327");
    layout->addWidget(m_browser, 1);
    m_graph = new CVTGraph(this);
    m_graph->setObjectName("1133");
    layout->addWidget(m_graph, 1);
    // A graph control that could not be created stays hidden. ShowResults() and Refresh() ask
    // IsCreated() again before they use it.
    if (!m_graph->Create("Report", QRect(), this, "1133"))
        m_graph->hide();
    auto* bottom = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName("1330");
    // Plain text keeps a name that contains "<" or "&" from being read as markup by the label. The
    // tip below is set up the same way.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("1280");
    m_progress->setRange(0, 100);
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_progress, 1);
    layout->addLayout(bottom);
    m_tip = new QLabel(this);
    m_tip->setObjectName("4321");
    m_tip->setTextFormat(Qt::PlainText);
    m_tip->setFont(QFont("Arial", 10));
    m_tip->setFrameShape(QFrame::Box);
    m_tip->setAutoFillBackground(true);
    m_tip->setBackgroundRole(QPalette::ToolTipBase);
    m_tip->setForegroundRole(QPalette::ToolTipText);
    m_tip->hide();
    // Both labels receive text at run time that is already translated or comes from the herd's
    // data.
    for (const char* id : {"1330", "4321"})
        ExcludeFromTranslation(std::string(id));
    connect(m_graph, &CVTGraph::MouseHover, this, [this](int x, int y, int id) { ShowTip(x, y, id); });
    connect(m_graph, &CVTGraph::MouseHoverEnd, this, [this] { m_tip->hide(); });
    // Serves single and double clicks alike. An animalID of -1 opens nothing.
    auto open = [this](int, int, int animalID) {
        IHerdWindows* windows = HerdWindows();
        if (animalID == -1 || !windows)
            return;
        CWaitCursor wait;
        const std::vector<int> none;
        if (!windows->GetHerd().OpenAnimalDetails(animalID, &none))
            ShowNotAvailable();
    };
    connect(m_graph, &CVTGraph::MouseClick, this, open);
    connect(m_graph, &CVTGraph::MouseDblClick, this, open);
    // The command handlers use the toolbar, the browser and the graph, so all of them have to
    // exist by now.
    RegisterCommands();
    ShowProgress(false);
    // Neither result area is shown until a Refresh() has something to put there.
    ShowResults(false);
}

CReportView::~CReportView() {
    RemoveFiles();
}

void CReportView::RemoveFiles() {
    // Clearing each path after the removal makes a second call harmless and keeps an export from
    // looking for a deleted file.
    for (std::string* path : {&m_htmlPath, &m_csvPath})
        if (!path->empty()) {
            QFile::remove(Q(*path));
            path->clear();
        }
}

IHerdWindows* CReportView::HerdWindows() const {
    return GetHerdWindows(GetDocument());
}

void CReportView::RegisterCommands() {
    auto always = [](platform::CommandUpdate& u) { u.Enable(true); };
    OnCommand(32890, [this] { Refresh(); });
    OnUpdateCommand(32890, always);
    OnCommand(32870, [this] { OnDesign(); });
    OnUpdateCommand(32870, always);
    OnCommand(32871, [this] {
        Save();
        RefreshToolBar();
    });
    // Save is available only while the design has unsaved changes, so anything that sets
    // m_modified should also call RefreshToolBar() for the button to follow.
    OnUpdateCommand(32871,
                    [this](platform::CommandUpdate& u) { u.Enable(m_report && m_report->m_modified); });
    OnCommand(32872, [] { ShowUntranslatedMessage("Not implemented yet."); });
    OnUpdateCommand(32872, always);
    OnCommand(32892, [this] { OnExport(); });
    // Export and print depend on m_resultsAvailable, which the first complete Refresh() sets.
    OnUpdateCommand(32892, [this](platform::CommandUpdate& u) { u.Enable(m_resultsAvailable); });
    OnCommand(57607, [this] { OnPrint(); });
    OnUpdateCommand(57607, [this](platform::CommandUpdate& u) { u.Enable(m_resultsAvailable); });
    OnCommand(57634, [this] { m_browser->triggerPageAction(QWebEnginePage::Copy); });
    // Copy needs the browser on screen and a selection that it can copy; with a graph showing, the
    // browser is hidden and the command is off.
    OnUpdateCommand(57634, [this](platform::CommandUpdate& u) {
        u.Enable(m_browser->isVisible() && m_browser->pageAction(QWebEnginePage::Copy)->isEnabled());
    });
    OnCommand(57642, [this] { m_browser->triggerPageAction(QWebEnginePage::SelectAll); });
    OnUpdateCommand(57642, always);
    // Closes the surrounding window and not just this widget.
    OnCommand(32948, [this] {
        if (QMdiSubWindow* frame = GetParentFrame())
            frame->close();
    });
    OnUpdateCommand(32948, always);
    // The buttons refer to commands by number, and an empty entry separates groups. The numbers
    // must match those registered above.
    AddViewToolButtons(m_toolbar, *this,
                       {{32890, "Refresh the report", "Refresh"},
                        {32870, "Design the report", "Design"},
                        {},
                        {32871, "Save the report design", "Save"},
                        {32892, "Export the report", "Export"},
                        {57607, "Print the active view", "Print"},
                        {},
                        {32948, "Close this window", "Close"}});
    RefreshToolBar();
}

void CReportView::RefreshToolBar() {
    RefreshViewToolBar(m_toolbar, *this);
}

void CReportView::OnInitialUpdate() {
    CBaseView::OnInitialUpdate();
    m_status->clear();
    RefreshToolBar();
}

void CReportView::OnUpdate(platform::View*, long) {
    // A report is worked out again when the user looks at it, once, not on every change of the herd
    // while it stands behind other windows.
    m_stale = true;
    // A view that is not in front only remembers the change; OnActivateView() picks it up later.
    if (IsInFront())
        ShowReportSoon();
}

void CReportView::OnActivateView(bool activate) {
    CBaseView::OnActivateView(activate);
    if (activate && m_stale)
        ShowReportSoon();
}

bool CReportView::IsInFront() {
    if (!GetDocument() || !isVisible())
        return false; // closing
    QMdiSubWindow* frame = GetParentFrame();
    // A view without a frame or without an MDI area counts as in front, since nothing there can
    // cover it. Inside an MDI area its window must be the active one and not minimized.
    return !frame || !frame->mdiArea() ||
           (frame == frame->mdiArea()->activeSubWindow() && !frame->isMinimized());
}

// Puts off the work until control is back in the event loop and merges requests. Three updates in
// a row find m_showQueued set after the first and lead to a single ShowReport().
void CReportView::ShowReportSoon() {
    if (m_showQueued)
        return;
    m_showQueued = true;
    // The view is given as the context of the timer, so Qt drops the call if the view is destroyed
    // before it runs.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the early return, or a call that found the view in the background would
        // block all later ones.
        m_showQueued = false;
        // A window that is closing meanwhile (its herd with it) is not worked out.
        if (!m_stale || !IsInFront())
            return;
        // Cleared even when the report does not refresh itself; the hint is then all that this
        // change brings about.
        m_stale = false;
        ShowReport();
    });
}

int CReportView::GetObjectID() const {
    // -1 stands for a view that has no report yet.
    return m_report ? m_report->GetID() : -1;
}

void CReportView::ShowReport() {
    if (!m_report)
        return;
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->SetFrameTitle(Translate("Report -") + " " + m_report->ReportDescription);
    if (m_report->AutoRefresh) {
        // Draws the window now, because Refresh() keeps the thread busy until the report is
        // finished.
        repaint();
        Refresh();
    } else if (!m_hintShown) {
        m_status->setText(Q(Translate("Press Refresh to update the report.")));
        m_hintShown = true;
    }
    RefreshToolBar();
}

// Checks the design before it is run or saved and reports the first problem in a message. A
// scatter graph needs two axes and a list and returns before the columns are looked at; the other
// styles need a valid date range and complete items.
bool CReportView::Validate() {
    if (!m_report)
        return false;
    auto fail = [](const std::string& text) {
        ShowMessageText(text);
        return false;
    };
    if (m_report->ReportStyle == 4) {
        if (m_report->XAxisPropertyName.empty())
            return fail(Translate("No X axis property has been provided."));
        if (m_report->YAxisPropertyName.empty())
            return fail(Translate("No Y axis property has been provided."));
        // An id of -1 is what the design sheet stores when nothing is selected. Whether the list
        // still exists is not checked here.
        if (m_report->QueryID == -1)
            return fail(Translate("No list has been specified."));
        return true;
    }
    // DateOnly() drops the time of day, so a range that begins and ends on the same day passes
    // whatever its times are.
    if (m_report->ReportDateRange == 3 && m_report->BeginDate.IsValid() && m_report->EndDate.IsValid() &&
        m_report->BeginDate.DateOnly() > m_report->EndDate.DateOnly())
        return fail(
            Translate("The custom date range is invalid.  The beginning date cannot be later than the "
                      "ending date."));
    // Collects the headings of the columns already checked. When the formula of column 3 is
    // checked, it holds the headings of columns 1 and 2 but not that of column 3 or later ones, so
    // the order of the columns matters to formulas.
    CExpression headings;
    for (int i = 0; i < m_report->GetItemCount(); ++i) {
        const CReportItemDescription& item = *m_report->GetItem(i);
        const char* label = item.Label.c_str();
        if (platform::CharCount(item.Label) > 30)
            return fail(FormatTranslated(
                "The length of the column heading '%s' may not exceed 30 characters.", label));
        if (item.Label.empty())
            return fail(FormatTranslated("No column heading was provided for column number %d", i + 1));
        if (item.ItemType == 1 && item.EventTypeID == -1)
            return fail(FormatTranslated("No event type has been defined for item '%s'", label));
        if (item.ItemType != 7 && item.QueryID == -1)
            return fail(FormatTranslated("No list has been defined for item '%s'", label));
        if (item.ItemType >= 2 && item.ItemType <= 6 && item.PropertyName.empty())
            return fail(FormatTranslated("No animal property has been defined for item '%s'", label));
        if (item.ItemType == 7) {
            if (item.Formula.empty())
                return fail(FormatTranslated("No formula has been defined for item '%s'", label));
            if (platform::CharCount(item.Formula) > 255)
                return fail(FormatTranslated(
                    "The formula for item '%s' is too long. The maximum length is 255 characters.", label));
            std::string error;
            if (!ValidateExpression(&headings, item.Formula, error))
                return fail(FormatTranslated("There is an error in item '%s': %s", label, error.c_str()));
        }
        // Added after the item's own check, which keeps a heading out of its own formula.
        headings.SetVariable(item.Label, 0);
    }
    return true;
}

void CReportView::ShowProgress(bool show) {
    // The bar goes back to 0 both when shown and when hidden, so a new run does not begin with the
    // old value.
    m_progress->setValue(0);
    m_progress->setVisible(show);
}

// Shows at most one of the two result areas, chosen by the report's current style. For a graph
// style without a working control, both stay hidden.
void CReportView::ShowResults(bool show) {
    const bool graph = m_report && IsGraphStyle(m_report->ReportStyle);
    m_browser->setVisible(m_report && !graph && show);
    m_graph->setVisible(m_report && graph && show && m_graph->IsCreated());
}

void CReportView::Refresh() {
    // Cleared before the check, so a design that fails it does not bring its message back each
    // time the window is activated. It takes another update or a Refresh command to try again.
    m_stale = false;
    if (!Validate())
        return;
    ShowProgress(true);
    ShowResults(false);
    repaint();
    // The program's private temporary folder: another user of the machine can neither read these
    // files nor put one of their own in their place.
    const std::string folder = platform::TemporaryFolder() + "/";
    // The name depends on the report's id alone: id 42 gives Rpt000042.htm and Rpt000042.csv. Each
    // run therefore overwrites the files of the last one instead of adding new ones.
    const std::string htmlPath = folder + FormatText("Rpt%06d.htm", m_report->GetID());
    const std::string csvPath = folder + FormatText("Rpt%06d.csv", m_report->GetID());
    // Common end of a failed run: the progress bar goes away and the result area comes back before
    // the message appears.
    auto stop = [this](const std::string& text) {
        ShowProgress(false);
        ShowResults(true);
        ShowMessageText(text);
    };
    CVTWebPage page;
    if (!page.Open(htmlPath)) {
        // An empty path records that there is no file, which makes ExportToFile() refuse to copy.
        m_htmlPath.clear();
        return stop(Translate("Unable to create temporary HTML file") + " " + htmlPath);
    }
    // Remembered before anything is written, so RemoveFiles() also deletes a file that was left
    // incomplete.
    m_htmlPath = htmlPath;
    // Binary mode writes the line ends exactly as the report produces them, and trunc drops the
    // contents of an earlier run.
    std::ofstream csv(csvPath, std::ios::binary | std::ios::trunc);
    if (!csv) {
        m_csvPath.clear();
        page.Close();
        return stop(Translate("Unable to create temporary CSV file") + " " + csvPath);
    }
    m_csvPath = csvPath;
    try {
        CWaitCursor wait;
        IHerdWindows* windows = HerdWindows();
        page.AddListStyles();
        page.BeginDocument(m_report->ReportDescription, 0xFFFFFF, 0x000000);
        if (windows)
            page.WriteString(windows->GetHerd().FormatReportHeader(GetToday()));
        CReportProgress progress;
        // The event loop does not run during generation, so the label has to be repainted directly
        // for the text to appear.
        progress.status = [this](const std::string& text) {
            m_status->setText(Q(text));
            m_status->repaint();
        };
        progress.percent = [this](int percent) { m_progress->setValue(percent); };
        CControlGraph control(*m_graph);
        CNoGraph none;
        // The two adapters are unrelated except for their base class, so one side needs the cast
        // to give the conditional a common type.
        CReportGraph& graph = m_graph->IsCreated() ? static_cast<CReportGraph&>(control) : none;
        if (!m_report->Generate(page, csv, graph, progress)) {
            page.Close();
            return stop(Translate("Unable to create report."));
        }
        page.EndDocument();
        page.Close();
        // Closing writes out what is still buffered, so only now does the stream tell whether
        // everything reached the disk. Without the test after it, a full disk could pass for a
        // complete export file.
        csv.close();
        if (!csv)
            throw std::runtime_error(csvPath);
    } catch (const std::exception& e) {
        return stop(FormatTranslated("Unable to write temporary file: %s",
                                     platform::TruncateChars(e.what(), 255).c_str()));
    }
    // Loaded only after the page has been closed, so the browser reads a finished file.
    m_browser->load(QUrl::fromLocalFile(Q(m_htmlPath)));
    ShowProgress(false);
    m_status->clear();
    ShowResults(true);
    // The hint about the mouse is for scatter graphs, and only while the setting
    // ShowBarnNameInScatterGraphs is 0, which is also its default.
    if (m_report->ReportStyle == 4 &&
        platform::Profile::GetInt("Settings", "ShowBarnNameInScatterGraphs", 0) == 0) {
        m_tip->setText(Q(Translate("Move the mouse near a dot to see the barn name.") + "\n" +
                         Translate("Double-click on a dot to see details.")));
        m_tip->adjustSize();
        // Places the tip 4 pixels from the lower right corner. In a view of 800 by 600 a tip of
        // 200 by 40 goes to (596, 556). adjustSize() has to come first, as the position depends on
        // the new size.
        m_tip->move(width() - m_tip->width() - 4, height() - m_tip->height() - 4);
        m_tip->raise();
        m_tip->show();
    }
    m_hintShown = false;
    m_resultsAvailable = true;
    RefreshToolBar();
}

void CReportView::ShowTip(int x, int y, int animalID) {
    IHerdWindows* windows = HerdWindows();
    auto* animal = windows ? windows->GetHerd().GetObjectList().FindByID<CAnimal>(animalID) : nullptr;
    // An id that belongs to no animal leaves the tip as it is.
    if (!animal)
        return;
    // The position arrives in the graph's coordinates, but the tip is a child of the view and has
    // to be placed in the view's.
    const QPoint at = m_graph->mapTo(this, QPoint(x, y));
    m_tip->setText(Q(animal->GetPropertyValue("Barn Name", GetToday())));
    m_tip->adjustSize();
    int left = at.x() + 15;
    int top = at.y() + 15;
    // Keeps the tip inside the right and lower edges. With a view 800 wide, a tip 120 wide and the
    // mouse at 700, left goes from 715 to 680.
    left = std::min(left, width() - m_tip->width());
    top = std::min(top, height() - m_tip->height());
    m_tip->move(left, top);
    m_tip->raise();
    m_tip->show();
}

// Saves the design only with a title that no other report in the herd uses and with settings that
// pass Validate(). False means that nothing was saved, which CanCloseView() uses to keep the
// window open.
bool CReportView::Save() {
    if (!m_report)
        return false;
    if (m_report->ReportDescription.empty()) {
        TranslatedMessageBox("You have not provided a title for the report.");
        return false;
    }
    if (IHerdWindows* windows = HerdWindows()) {
        auto& objects = windows->GetHerd().GetObjectList();
        int cursor = 0;
        for (CReport2* other = objects.FindFirstOfKind<CReport2>(cursor); other;
             other = objects.FindNextOfKind<CReport2>(cursor))
            if (other != m_report && other->GetID() != m_report->GetID() &&
                platform::EqualsNoCase(other->ReportDescription, m_report->ReportDescription)) {
                TranslatedMessageBox("This report name is already in use.");
                return false;
            }
    }
    if (!Validate())
        return false;
    bool saved = false;
    {
        // The inner block ends the wait cursor before the failure message below can appear.
        CWaitCursor wait;
        saved = m_report->Save();
    }
    if (!saved) {
        TranslatedMessageBox("Unable to save report design to database.");
        return false;
    }
    if (platform::Document* document = GetDocument())
        document->UpdateAllViews(this, 0);
    return true;
}

void CReportView::OnDesign() {
    if (!m_report)
        return;
    bool accepted = false;
    // An installed runner comes before the sheet and decides by its result whether the design
    // counts as accepted.
    if (Runner()) {
        accepted = Runner()(*this, *m_report);
    } else if (IHerdWindows* windows = HerdWindows()) {
        CReportDesignSheet sheet(&windows->GetHerd(), m_report, this);
        accepted = sheet.exec() == QDialog::Accepted;
    }
    if (accepted) {
        // Set for each accepted design, even if no value differs. The shown results are not worked
        // out again here; that takes a Refresh.
        m_report->m_modified = true;
        RefreshToolBar();
    }
}

bool CReportView::HasUnsavedWork() const {
    return m_report && m_report->m_modified;
}

// No closes the window and gives up the changes, Yes closes it only if Save() succeeds, and any
// other answer keeps it open.
bool CReportView::CanCloseView() {
    if (!m_report || !m_report->m_modified)
        return true;
    const int answer = ShowMessageText(
        m_report->ReportDescription + ": " +
            Translate(
                "You have made changes to the design of this report but you have not saved the changes.  "
                "Do you want to save the changes before closing this report?"),
        platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question);
    if (answer == platform::IDNO)
        return true;
    if (answer != platform::IDYES)
        return false;
    CWaitCursor wait;
    return Save();
}

void CReportView::OnExport() {
    if (!m_report || !m_resultsAvailable)
        return;
    FileRequest request;
    request.defaultSuffix = "csv";
    request.descriptions = {"Comma Separated Files"};
    request.patterns = {"*.csv"};
    // A scatter graph offers no HTML pattern, so the CSV data is the named format there.
    if (m_report->ReportStyle != 4) {
        request.descriptions.push_back("HTML Files");
        request.patterns.push_back("*.html;*.htm");
    }
    request.descriptions.push_back("All Files");
    request.patterns.push_back("*.*");
    const std::string path = ::ChooseFile(request);
    if (!path.empty())
        ExportToFile(path);
}

bool CReportView::ExportToFile(const std::string& path) {
    CWaitCursor wait;
    // The ending of the chosen name decides which file is copied: "Herd.CSV" takes the CSV file,
    // while "Herd.htm" and also "Herd.txt" take the HTML file.
    const bool csv = QFileInfo(Q(path)).suffix().compare("csv", Qt::CaseInsensitive) == 0;
    const std::string& source = csv ? m_csvPath : m_htmlPath;
    // The file the user had there stays unless the copy is complete.
    if (source.empty() || !platform::ReplaceFileByCopy(path, source)) {
        TranslatedMessageBox(csv ? "Unable to copy CSV file." : "Unable to copy HTML file.");
        return false;
    }
    return true;
}

// Text reports are printed by the browser from the loaded page; graphs are painted here on a
// single page with a small heading.
void CReportView::OnPrint() {
    if (!m_report || !m_resultsAvailable)
        return;
    if (!IsGraphStyle(m_report->ReportStyle)) {
        // The page prints as the browser lays it out, after this returns; a failure is not told.
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(Q(m_report->ReportDescription));
        QPrintDialog dialog(printer.get(), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The lambda does nothing but hold the shared printer, which has to live until the browser
        // has finished. The single-shot connection is removed after the first signal and releases
        // it. It must be made before print() starts.
        connect(
            m_browser, &QWebEngineView::printFinished, this, [printer](bool) {}, Qt::SingleShotConnection);
        m_browser->print(printer.get());
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Q(m_report->ReportDescription));
    QPrintDialog dialog(&printer, this);
    // The code below draws one page and never reads a range or a selection, so the dialog does not
    // offer them.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CWaitCursor wait;
    QPainter painter;
    if (!painter.begin(&printer)) {
        TranslatedMessageBox("Unable to start print job.");
        return;
    }
    const int dpiX = printer.logicalDpiX();
    const int dpiY = printer.logicalDpiY();
    // Three quarters of an inch as a margin, in printer dots: 450 at 600 dpi.
    const int mx = 3 * dpiX / 4;
    const int my = 3 * dpiY / 4;
    const int right = printer.width() - mx;
    // Limits the graph's lower edge by the page width, so it does not stretch down a tall page. At
    // 600 dpi on 4800 by 6400 dots, bottom is min(4800, 5950) = 4800, and the graph gets 3900 by
    // 3900 dots.
    const int bottom = std::min(printer.width(), printer.height() - my);
    QFont font("Arial");
    // Converts 8 points to dots at 72 points per inch: 8 * 600 / 72 gives 66 at 600 dpi.
    font.setPixelSize(8 * dpiY / 72);
    painter.setFont(font);
    // Measured against the printer, since the same font has another height at screen resolution.
    const int line = QFontMetrics(font, &printer).height();
    std::string title;
    if (platform::Document* document = GetDocument())
        title = document->GetTitle();
    painter.drawText(QRect(mx, my, right - mx, line), Qt::AlignLeft,
                     Q(FormatText("Vantora %d.%03d%c", platform::kVersionMajor, platform::kVersionMinor,
                                  platform::kVersionLetter)));
    painter.drawText(QRect(mx, my, right - mx, line), Qt::AlignRight, Q(title));
    // The date stands one and a half lines below the title. The graph starts at 2 * my, one more
    // margin height below the top of this heading.
    painter.drawText(QRect(mx, my + 3 * line / 2, right - mx, line), Qt::AlignRight,
                     Q(FormatDisplayDate(GetToday())));
    if (!m_graph->Render(painter, mx, 2 * my, right - mx, bottom - 2 * my, true, true)) {
        // Ends the print job before the message waits for the user.
        painter.end();
        TranslatedMessageBox("Error printing report.");
    }
}
