#pragma once
// The window of one analysis report: checks the design, generates it into a temporary page and a
// temporary CSV file and shows the page (text reports) or the graph (bar, line and scatter
// reports); prints, exports, saves the design and opens an animal's details from a scatter dot.
// The report belongs to the herd document's object list; the view never owns it.
#include "windowkit/ui/BaseView.h"

#include <functional>
#include <string>

class IHerdWindows;
class CReport2;
class CVTGraph;
class QLabel;
class QProgressBar;
class QToolBar;
class QWebEngineView;

class CReportView : public CBaseView {
    Q_OBJECT
public:
    static constexpr int kFormID = 192;
    explicit CReportView(QWidget* parent = nullptr);
    ~CReportView() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::View* sender, long hint) override;
    void OnActivateView(bool activate) override;
    int GetObjectID() const override;
    bool CanCloseView() override;
    bool HasUnsavedWork() const override;

    // The report shown (the document's object, loaded by the opener).
    void SetReport(CReport2* report) { m_report = report; }
    CReport2* GetReport() const { return m_report; }
    // Titles the frame and generates the report when it refreshes itself.
    void ShowReport();
    // True when the design can be generated, else after its message.
    bool Validate();
    void Refresh();
    bool Save();
    void OnDesign();
    void OnPrint();
    void OnExport();
    // Copies the CSV file for a name ending in ".csv", else the page; the failure is shown.
    bool ExportToFile(const std::string& path);

    bool HasResults() const { return m_resultsAvailable; }
    const std::string& GetHtmlPath() const { return m_htmlPath; }
    const std::string& GetCsvPath() const { return m_csvPath; }
    QWebEngineView* GetBrowser() const { return m_browser; }
    CVTGraph* GetGraph() const { return m_graph; }
    QLabel* GetStatus() const { return m_status; }
    QLabel* GetTip() const { return m_tip; }
    QToolBar* GetToolBar() const { return m_toolbar; }

    // What the Design command runs on the report instead of the design sheet (tests); true when the
    // user accepted it.
    using DesignRunner = std::function<bool(CReportView& view, CReport2& report)>;
    static void SetDesignRunner(DesignRunner runner);

private:
    IHerdWindows* HerdWindows() const;
    void RegisterCommands();
    void RefreshToolBar();
    void ShowResults(bool show);
    void ShowProgress(bool show);
    void ShowTip(int x, int y, int animalID);
    void RemoveFiles();
    // Whether the user sees the report: its window is the active one (or, without a frame, shown).
    bool IsInFront();
    // Shows the report again once the events under way are done, however many updates asked for it.
    void ShowReportSoon();

    QToolBar* m_toolbar = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QWebEngineView* m_browser = nullptr;
    CVTGraph* m_graph = nullptr;
    QLabel* m_tip = nullptr;
    CReport2* m_report = nullptr;
    std::string m_htmlPath;
    std::string m_csvPath;
    bool m_hintShown = false;
    bool m_resultsAvailable = false;
    bool m_stale = false; // the herd changed since the report was shown
    bool m_showQueued = false;
};
