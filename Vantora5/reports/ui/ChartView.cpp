/*
 * Builds the window of one standard chart, maps command numbers to its handlers and fills the plot
 * with dots that the chart object computes. OnUpdate, OnRefresh and OnDesign all end in
 * GenerateChart, which hands the chart to the plot, shows its texts and then decides whether to
 * compute. An accepted design sets m_modified, which enables the save command and makes
 * CanCloseView ask. The label and legend switches live in the view, are mirrored to the plot and
 * are kept in the profile. A chart must be set before there is anything to generate, design, save
 * or print.
 */
#include "reports/ui/ChartView.h"

#include "windowkit/ui/ViewToolBar.h"
#include "windowkit/ui/WaitCursor.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandRouter.h"
#include "reports/Query.h"
#include "reports/StandardChart.h"
#include "reports/ui/ChartDesignDlg.h"
#include "reports/ui/ChartEditingCtrl.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HerdWindows.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr const char* kSection = "ChartView";

// A function-local static is created on first use and shared by every chart view. While it is
// empty, OnDesign runs the real dialog.
CChartView::DesignRunner& Runner() {
    static CChartView::DesignRunner runner;
    return runner;
}

// Plain text format matters because the labels show names the user typed, and Qt would otherwise
// render anything that looks like markup. Callers pass only the horizontal alignment, since the
// vertical one is added here.
QLabel* MakeLabel(QWidget* parent, const char* id, const char* text, Qt::Alignment alignment) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setObjectName(id);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

void CChartView::SetDesignRunner(DesignRunner runner) {
    Runner() = std::move(runner);
}

CChartView::CChartView(QWidget* parent) : CBaseView(325, parent) {
    setObjectName("ChartView");
    m_helpTopic = "ChartView";
    m_helpTitle = Translate("Chart View");
    // Both switches are read before RegisterCommands runs, so the first tool bar refresh already
    // sees the saved state. With nothing stored, labels are off and the legend is on.
    m_showLabels = platform::Profile::GetInt(kSection, "ShowLabels", 0) != 0;
    m_showLegend = platform::Profile::GetInt(kSection, "ShowLegend", 1) != 0;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    m_title = MakeLabel(this, "1967", "Title", Qt::AlignHCenter);
    layout->addWidget(m_title);
    auto* top = new QHBoxLayout;
    m_yLabel = MakeLabel(this, "1966", "Y Axis Label", Qt::AlignLeft);
    m_prompt = MakeLabel(this, "1524", "(prompt)", Qt::AlignLeft);
    QFont bold = m_prompt->font();
    bold.setBold(true);
    m_prompt->setFont(bold);
    top->addWidget(m_yLabel, 3);
    top->addWidget(m_prompt, 2);
    layout->addLayout(top);
    m_plot = new CChartEditingCtrl(this);
    // The plot is the only stretching item of the outer layout, so it takes the extra height when
    // the window grows.
    layout->addWidget(m_plot, 1);
    auto* bottom = new QHBoxLayout;
    m_xLabel = MakeLabel(this, "1965", "X Axis Label", Qt::AlignHCenter);
    m_status = MakeLabel(this, "1564", "(status)", Qt::AlignHCenter);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("1280");
    // The range matches the percentages that GenerateChart's progress callback passes on
    // unchanged.
    m_progress->setRange(0, 100);
    bottom->addWidget(m_xLabel, 1);
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_progress, 1);
    layout->addLayout(bottom);
    // Text buttons for now; the program's toolbar pictures replace them where they exist.
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("44450");
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolbar);
    // The statics show the chart's own texts, never translated.
    for (const char* id : {"1967", "1966", "1524", "1965", "1564"})
        ExcludeFromTranslation(std::string(id));
    // Without a herd window service the click is ignored. The not-available message appears only
    // when the service exists but opening the details fails.
    connect(m_plot, &CChartEditingCtrl::dotClicked, this, [this](int animalID) {
        CWaitCursor wait;
        IHerdWindows* windows = HerdWindows();
        if (windows && !windows->GetHerd().OpenAnimalDetails(animalID, nullptr))
            ShowNotAvailable();
    });
    // This has to come after the tool bar is created, because registering the commands also adds
    // the buttons to it.
    RegisterCommands();
}

// The result can be null, so callers test it before using the herd.
IHerdWindows* CChartView::HerdWindows() const {
    return GetHerdWindows(GetDocument());
}

// Handlers act, while the update callbacks report check and enabled states from the view's flags.
// A handler that changes such a flag therefore calls RefreshToolBar afterwards.
void CChartView::RegisterCommands() {
    OnCommand(32973, [this] { OnRefresh(); });
    OnCommand(32974, [this] { OnDesign(); });
    OnCommand(32978, [this] { OnToggleLabels(); });
    OnUpdateCommand(32978, [this](platform::CommandUpdate& u) { u.SetCheck(m_showLabels); });
    OnCommand(32980, [this] { OnToggleLegend(); });
    OnUpdateCommand(32980, [this](platform::CommandUpdate& u) { u.SetCheck(m_showLegend); });
    // SaveChart leaves m_modified alone, so it is cleared here, and only on success. After a
    // failed save the command stays enabled and the user can try again.
    OnCommand(32975, [this] {
        if (SaveChart())
            m_modified = false;
        RefreshToolBar();
    });
    OnUpdateCommand(32975, [this](platform::CommandUpdate& u) { u.Enable(m_modified); });
    OnCommand(57607, [this] { OnPrint(); });
    OnCommand(32977, [this] {
        if (QMdiSubWindow* frame = GetParentFrame())
            frame->close();
    });
    // No "Save As" for a chart: a copy is made in the explorer.
    OnUpdateCommand(32976, [](platform::CommandUpdate& u) { u.Enable(false); });

    AddViewToolButtons(m_toolbar, *this,
                       {{32973, "Refresh the chart", "Refresh"},
                        {32974, "Design the chart", "Design"},
                        {},
                        {32978, "Show Labels", "Show Labels", true},
                        {32980, "Show Chart Legend", "Show Legend", true},
                        {},
                        {32975, "Save the current chart", "Save"},
                        {57607, "Print the active view", "Print"},
                        {},
                        {32977, "Close this window", "Close"}});
    RefreshToolBar();
}

void CChartView::RefreshToolBar() {
    RefreshViewToolBar(m_toolbar, *this);
}

// Replaces the constructor's placeholder texts and passes the saved switches to the plot. No dots
// are computed here.
void CChartView::OnInitialUpdate() {
    CBaseView::OnInitialUpdate();
    m_initialised = true;
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // The size is relative to the current font, so a 10 point title becomes 14 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    m_title->setFont(titleFont);
    SetFrameTitle();
    m_status->clear();
    m_prompt->clear();
    // With no edited line, the plot reports left clicks on dots instead of positions, which the
    // animal details connection depends on.
    m_plot->m_editedLine = -1;
    m_plot->SetShowLabels(m_showLabels);
    m_plot->m_showLegend = m_showLegend;
    m_plot->update();
    m_progress->hide();
    RefreshToolBar();
}

void CChartView::SetFrameTitle() {
    // The cast gives null when the view has no parent frame or one of another type, and the title
    // is then left alone.
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->SetFrameTitle(m_chart ? FormatTranslated("Standard Chart - %s", m_chart->ChartName.c_str())
                                     : Translate("Standard Chart"));
}

// Sender and hint are ignored. Whether an update really recomputes the dots is decided by the
// AutoRefresh test in GenerateChart.
void CChartView::OnUpdate(platform::View*, long) {
    GenerateChart();
}

int CChartView::GetObjectID() const {
    return m_chart ? m_chart->GetID() : -1;
}

// Runs in three stages: show the chart's texts, check that computing is wanted and possible, then
// compute and replace the dots. Each early return leaves a message for the user, except the one
// for a missing chart.
void CChartView::GenerateChart() {
    // Set even when the chart is null, so that the plot stops using a previous chart and draws an
    // empty workspace.
    m_plot->m_chart = m_chart;
    m_plot->update();
    if (!m_chart)
        return;
    m_title->setText(Q(m_chart->ChartName));
    m_xLabel->setText(Q(m_chart->XAxisLabel));
    m_yLabel->setText(Q(m_chart->YAxisLabel));
    SetFrameTitle();
    // A chart that does not refresh itself is computed only through OnRefresh. Otherwise just the
    // prompt changes, and dots already on the plot remain.
    if (!m_refreshRequested && !m_chart->AutoRefresh) {
        m_prompt->setText(Q(Translate("Press Refresh to update the chart.")));
        return;
    }
    IHerdWindows* windows = HerdWindows();
    // Looks the check list up by ID first, so a chart whose list is gone gets its prompt without
    // starting the computation.
    if (!windows || !windows->GetHerd().GetObjectList().FindByID<CQuery>(m_chart->QueryID)) {
        m_prompt->setText(Q(Translate("No list defined for chart")));
        return;
    }
    CWaitCursor wait;
    m_status->setText(Q(Translate("Generating chart...")));
    // The computation runs inside this call, with no return to the event loop before it, so the
    // new text must be painted at once to be seen.
    m_status->repaint();
    m_prompt->clear();
    m_prompt->repaint();
    std::vector<ChartDot> dots;
    bool started = false;
    // The callback runs during ComputeDots. Its first call shows the bar and clears the plot, and
    // later calls only move the bar. A failure before the first call therefore leaves the old dots
    // in place.
    const ChartDotsResult result = m_chart->ComputeDots(GetToday(), dots, [this, &started](int percent) {
        if (!started) {
            // The dots shown before go only once the new ones are being read.
            started = true;
            m_progress->show();
            m_plot->RemoveAllScatterPoints();
        }
        m_progress->setValue(percent);
        m_progress->repaint();
    });
    switch (result) {
    case ChartDotsResult::NoList:
        m_status->clear();
        m_prompt->setText(Q(Translate("No list defined for chart")));
        return;
    case ChartDotsResult::ListNotLoaded:
        m_status->setText(Q(Translate("Unable to load chart from database.")));
        return;
    case ChartDotsResult::ListNotRun:
        m_status->clear();
        TranslatedMessageBox("Cannot create animal list.");
        return;
    case ChartDotsResult::Done:
        break;
    }
    // Needed even though the callback clears the plot: if no progress was ever reported, the old
    // dots are still there and the new ones would be added to them.
    m_plot->RemoveAllScatterPoints();
    for (const ChartDot& dot : dots)
        m_plot->AddScatterPoint(dot.x, dot.y, dot.label, Qt::black, dot.animalID);
    m_progress->hide();
    m_prompt->setText(Q(
        Translate(dots.empty() ? "No data were found for this chart" : "Click on a dot for animal details")));
    m_status->clear();
}

void CChartView::OnRefresh() {
    // The flag is up only while this one update runs, so later updates from elsewhere follow the
    // chart's AutoRefresh setting again.
    m_refreshRequested = true;
    OnUpdate(nullptr, 0);
    m_refreshRequested = false;
}

void CChartView::OnDesign() {
    IHerdWindows* windows = HerdWindows();
    if (!m_chart || !windows)
        return;
    CVantoraDoc& herd = windows->GetHerd();
    // Editing a copy means that cancelling leaves the document's chart untouched. The original's
    // ID is passed to the dialog separately.
    CStandardChart copy(&herd);
    m_chart->CopyTo(&copy);
    bool accepted = false;
    if (Runner()) {
        accepted = Runner()(herd, copy, m_chart->GetID());
    } else {
        CChartDesignDlg dialog(&herd, &copy, m_chart->GetID(), this);
        accepted = dialog.DoModal() == QDialog::Accepted;
    }
    if (!accepted)
        return;
    // Copies into the existing object rather than replacing it, so the pointers held by this view
    // and the plot stay valid. The change is in memory only until SaveChart runs, hence the
    // modified flag.
    copy.CopyTo(m_chart);
    m_modified = true;
    GenerateChart();
    RefreshToolBar();
}

// Returns false for a missing chart, an empty name or a failed database save. Callers rely on this
// to decide whether m_modified may be cleared.
bool CChartView::SaveChart() {
    SetFrameTitle();
    if (!m_chart)
        return false;
    if (m_chart->ChartName.empty()) {
        TranslatedMessageBox("You have not provided a name for the chart.");
        return false;
    }
    bool saved = false;
    {
        // The inner block ends the wait cursor before a failure message can appear.
        CWaitCursor wait;
        saved = m_chart->Save();
    }
    if (!saved) {
        TranslatedMessageBox("Unable to save chart to database.");
        return false;
    }
    if (platform::Document* document = GetDocument())
        document->UpdateAllViews(this, 0);
    return true;
}

// With nothing unsaved it agrees at once. No closes without saving, Yes closes only if the save
// succeeds, and any other answer keeps the window open.
bool CChartView::CanCloseView() {
    if (!m_modified || !m_chart)
        return true;
    const int answer = ShowMessageText(
        m_chart->ChartName + ": " +
            Translate("You have made changes to the design of this standard chart but you have not saved "
                      "the changes.  Do you want to save the changes before closing this chart?"),
        platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question);
    if (answer == platform::IDNO)
        return true;
    if (answer != platform::IDYES)
        return false;
    CWaitCursor wait;
    if (!SaveChart())
        return false;
    m_modified = false;
    return true;
}

void CChartView::OnToggleLabels() {
    m_showLabels = !m_showLabels;
    m_plot->SetShowLabels(m_showLabels);
    platform::Profile::WriteInt(kSection, "ShowLabels", m_showLabels ? 1 : 0);
    RefreshToolBar();
}

void CChartView::OnToggleLegend() {
    m_showLegend = !m_showLegend;
    m_plot->m_showLegend = m_showLegend;
    // The legend switch is a plain field of the plot, so setting it repaints nothing and the
    // update has to be requested here.
    m_plot->update();
    platform::Profile::WriteInt(kSection, "ShowLegend", m_showLegend ? 1 : 0);
    RefreshToolBar();
}

// Both tests come before any drawing, so false means that nothing was printed. The page is the
// printable area in device pixels: 8 inches at 600 dpi gives 4800.
bool CChartView::PrintTo(QPagedPaintDevice& device) {
    QPainter painter;
    if (!m_chart || !painter.begin(&device))
        return false;
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    std::string title;
    if (platform::Document* document = GetDocument())
        title = document->GetTitle();
    m_plot->Print(painter, page.size(), device.logicalDpiX(), device.logicalDpiY(), title);
    painter.end();
    return true;
}

void CChartView::OnPrint() {
    if (!m_chart)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Q(m_chart->ChartName));
    QPrintDialog dialog(&printer, this);
    // The chart takes a single page, so choosing a page range or a selection would have no meaning
    // and those options are switched off.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Created only after the dialog has closed, so the user never sees a wait cursor while
    // choosing a printer.
    CWaitCursor wait;
    if (!PrintTo(printer))
        TranslatedMessageBox("Unable to start print job.");
}
