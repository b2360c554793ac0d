#pragma once
// The window of one standard chart: the chart's reference lines with the animals of its check list
// as dots, each animal's two properties as of today. It refreshes, opens the design dialog on a
// copy of the chart, saves, prints, and opens an animal's details when its dot is clicked. The
// chart belongs to the herd document's object list; the view never owns it.
#include "windowkit/ui/BaseView.h"

#include <string>

class CChartEditingCtrl;
class IHerdWindows;
class CStandardChart;
class CVantoraDoc;
class QLabel;
class QPagedPaintDevice;
class QProgressBar;
class QToolBar;

class CChartView : public CBaseView {
    Q_OBJECT
public:
    explicit CChartView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(platform::View* sender, long hint) override;
    int GetObjectID() const override;
    bool CanCloseView() override;
    bool HasUnsavedWork() const override { return m_modified && m_chart; }

    // The chart shown (the document's object); the caller loads it and then calls GenerateChart.
    void SetChart(CStandardChart* chart) { m_chart = chart; }
    CStandardChart* GetChart() const { return m_chart; }
    // Shows the chart's titles and, when it refreshes itself or a refresh was asked for, computes
    // the dots from its check list.
    void GenerateChart();
    void OnRefresh();
    // Runs the design dialog on a copy of the chart and takes the copy when the user accepts it.
    void OnDesign();
    bool SaveChart();
    void OnToggleLabels();
    void OnToggleLegend();
    void OnPrint();
    // Prints the chart on one page of the device (a printer or a PDF writer); false when the page
    // could not be started.
    bool PrintTo(QPagedPaintDevice& device);
    bool IsModified() const { return m_modified; }

    CChartEditingCtrl* GetPlot() const { return m_plot; }
    QLabel* GetPrompt() const { return m_prompt; }
    QLabel* GetStatus() const { return m_status; }
    QProgressBar* GetProgress() const { return m_progress; }
    QToolBar* GetToolBar() const { return m_toolbar; }

    // The design dialog the view runs; a test installs its own, which edits the copy and answers
    // whether it was accepted.
    using DesignRunner = std::function<bool(CVantoraDoc& herd, CStandardChart& copy, int chartID)>;
    static void SetDesignRunner(DesignRunner runner);

private:
    IHerdWindows* HerdWindows() const;
    void RegisterCommands();
    void RefreshToolBar();
    void SetFrameTitle();

    QLabel* m_title = nullptr;
    QLabel* m_yLabel = nullptr;
    QLabel* m_prompt = nullptr;
    CChartEditingCtrl* m_plot = nullptr;
    QLabel* m_xLabel = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QToolBar* m_toolbar = nullptr;
    CStandardChart* m_chart = nullptr;
    bool m_initialised = false;
    bool m_refreshRequested = false;
    bool m_modified = false;
    bool m_showLabels = false;
    bool m_showLegend = true;
};
