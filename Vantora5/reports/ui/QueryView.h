#pragma once
// The window of one check list: the animals that meet it as of a date, one column per shown
// condition, the test-day or per-milking figures of a period before the date, and the summary rows
// in a second list below. It refreshes, designs and saves the list, prints it as a page, exports
// it, and runs the herd's commands on the selected animals. The check list belongs to the herd
// document; the view never owns it. The quick search builds on this view.
#include "platform/core/DateTime.h"
#include "reports/ListPage.h"
#include "reports/QueryListData.h"
#include "windowkit/ui/BaseView.h"

#include <functional>
#include <string>
#include <vector>

class IHerdWindows;
class CQuery;
class CVTListCtrl;
class CVantoraDoc;
class QAction;
class QLabel;
class QProgressBar;
class QToolBar;
class QTreeWidgetItem;

// The progress panel the list views place in their toolbars: a bar showing how far the rows of a
// list have been filled, hidden while no list is being generated.
class CQueryDateDlg : public QWidget {
    Q_OBJECT
public:
    explicit CQueryDateDlg(QWidget* parent);
    QProgressBar* GetProgress() const { return m_progress; }

private:
    QProgressBar* m_progress;
};

class CQueryView : public CBaseView {
    Q_OBJECT
public:
    static constexpr int kFormID = 171;
    explicit CQueryView(QWidget* parent = nullptr, int formId = kFormID);

    void OnInitialUpdate() override;
    void OnUpdate(platform::View* sender, long hint) override;
    int GetObjectID() const override;
    bool CanCloseView() override;
    bool HasUnsavedWork() const override { return m_designChanged && m_query; }

    // The list shown (the document's object); the opener sets it, loads it and generates the view.
    void SetQuery(CQuery* list) { m_query = list; }
    CQuery* GetQuery() const { return m_query; }
    bool LoadQuery();
    virtual void GenerateList();
    void RepositionControls();
    bool SaveQuery();
    void SetAsOfDate(const platform::DateTime& date) { m_asOf = date; }
    const platform::DateTime& GetAsOfDate() const { return m_asOf; }
    bool IsDesignChanged() const { return m_designChanged; }
    void SetDesignChanged(bool changed) { m_designChanged = changed; }
    bool IsGenerated() const { return m_generated; }

    void OnRefresh();
    void OnDesign();
    // What a printed page of the list holds: the rows and summary rows as shown, in display order.
    CListPageContent GetPageContent() const;
    // Writes the page and shows it in a page window; false after the failure was shown.
    bool PrintList();
    // Asks for the file and writes the export.
    void OnExport();
    // Writes the list to the file in the format its name or the chosen filter gives; the question
    // about an existing file is asked first. The outcome is shown as a message.
    void ExportToFile(const std::string& path, bool idologyFilterChosen);

    // The animals of the selected rows in selection order, and of every row in display order.
    std::vector<int> GetSelectedIDs() const;
    // The animals of the selected rows in display order.
    std::vector<int> GetSelectedIDsInListOrder() const;
    std::vector<int> GetDisplayedIDs() const;

    CVTListCtrl* GetMainList() const { return m_list; }
    CVTListCtrl* GetSummaryList() const { return m_summary; }
    QLabel* GetStatus() const { return m_status; }
    CQueryDateDlg* GetProgressPanel() const { return m_panel; }
    QToolBar* GetToolBar() const { return m_toolbar; }
    const CListTable& GetTable() const { return m_table; }

    // What the Design command runs on the view's list instead of the list design sheet (tests);
    // true when the user accepted it.
    using DesignRunner = std::function<bool(CQueryView& view, CQuery& list, bool newList)>;
    static void SetDesignRunner(DesignRunner runner);

protected:
    void resizeEvent(QResizeEvent* event) override;
    IHerdWindows* HerdWindows() const;
    CVantoraDoc* Herd() const;
    void SetFrameTitle();

    CQuery* m_query = nullptr;
    platform::DateTime m_asOf;
    CListTable m_table;
    bool m_designChanged = false;
    bool m_loaded = false;
    bool m_forcedRefresh = false;
    bool m_initialised = false;
    bool m_generated = false;

    void RefreshToolBar();
    // Writes (or appends) the rows as shown as comma-separated text and tells the outcome.
    void WriteCommaSeparated(const std::string& path, bool append);
    // Puts m_table into the two lists: rows by their first cell, then the table's sort.
    void FillLists();
    // A row's cells, aligned as their columns.
    void SetRowTexts(QTreeWidgetItem* item, const CListRow& row) const;
    // "Animals (%d selected)" and the conditions that select nothing, in the status line.
    void ShowSelectedCount();
    // After a change to the document's changed animals only: their rows in the table and the list,
    // the summary and the count brought up to date, then one sort. False when the whole list must be
    // generated again.
    bool UpdateChangedRows();
    void ShowProgress(bool show);

private:
    void RegisterCommands();
    void ShowContextMenu(const QPoint& at);
    void OnShowDetails();
    void OnAddEvent(bool reminder);
    void OnMoveSelected();
    void OnPrintDetails();
    int SelectedCount() const;

    QToolBar* m_toolbar = nullptr;
    CQueryDateDlg* m_panel = nullptr;
    QAction* m_panelAction = nullptr; // the panel's place in the toolbar, which shows and hides it
    QLabel* m_status = nullptr;
    CVTListCtrl* m_list = nullptr;
    CVTListCtrl* m_summary = nullptr;
};
