#pragma once
// The grid control: a table of typed columns whose cells are edited in place. Every visible cell
// is an editor widget (text, choice, date, static text or check box by column type); one row of
// editors exists per visible row and is refilled when the grid scrolls, so a grid of thousands of
// rows costs only the editors of the rows on screen. The program drives it through
// GridAutomation and listens to its signals.
#include "TWSGrid/GridAutomation.h"

#include <QFont>
#include <QVariant>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

class QHeaderView;
class QScrollBar;
class QStandardItemModel;
class CCJFlatComboBox;

class CTWSGridCtrl : public QWidget, public tws::GridAutomation {
    Q_OBJECT
    Q_INTERFACES(tws::GridAutomation)
public:
    explicit CTWSGridCtrl(QWidget* parent = nullptr);
    ~CTWSGridCtrl() override;

    bool GetEnableNewRow() const override { return m_enableNewRow; }
    void SetEnableNewRow(bool enable) override;
    bool GetAllowDelete() const override { return m_allowDelete; }
    void SetAllowDelete(bool allow) override { m_allowDelete = allow; }
    bool GetAllowMove() const override { return m_allowMove; }
    void SetAllowMove(bool allow) override { m_allowMove = allow; }
    bool GetUseGridLines() const override { return m_useGridLines; }
    void SetUseGridLines(bool use) override { m_useGridLines = use; }
    QString GetGridName() const override { return m_gridName; }
    void SetGridName(const QString& name) override { m_gridName = name; }
    int GetCurSel() const override { return m_curSel; }
    void SetCurSel(int row) override;
    int GetNumRows() const override;
    void SetNumRows(int rows) override;
    int GetFontSize() const override { return m_fontSize; }
    void SetFontSize(int size) override;

    int InsertRow(int row) override;
    bool SetValue(int row, int col, const QVariant& value) override;
    void SetChoices(int col, const QString& choiceList) override;
    QVariant GetValue(int row, int col) const override;
    QString GetTypedText(int row, int col) const override;
    bool DeleteRow(int row) override;
    int InsertColumn(int col, const QString& name, int flags, int widthPercent,
                     const QVariant& defaultValue) override;
    void DeleteAllRows() override;
    void EnsureVisible(int row) override;
    void SetActiveCell(int row, int col) override;
    int GetItemData(int row) const override;
    void SetItemData(int row, int itemData) override;
    void MoveActiveCell(bool moveBack) override;
    void BeginUpdate() override { m_redraw = false; }
    void EndUpdate() override;
    void Clear() override;
    void GetActiveCell(int* row, int* col) const override;
    void AboutBox() override;
    void SetItemData64(int row, int64_t value) override;
    int64_t GetItemData64(int row) const override;

    // The layout as the user sees it.
    int TopRow() const { return m_topRow; }
    int VisibleRows() const { return static_cast<int>(m_editorRows.size()); }
    int RowHeight() const { return m_rowHeight; }
    int HeaderHeight() const { return m_headerHeight; }
    int MarkerWidth() const { return m_markerWidth; }
    QWidget* Editor(int visibleRow, int col) const;
    QHeaderView* Header() const { return m_header; }
    QScrollBar* VerticalScrollBar() const { return m_scrollBar; }
    QStringList Choices(int col) const;

signals:
    void RowAdded(int nNewRow);
    void RowDeleted(int nRow);
    void CellChanged(int nRow, int nCol);
    void RowMoved(int nRow);
    void TotalChanged(int nCol);
    void CurSelChanged();
    void SetFocus();
    void KillFocus();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct ColInfo {
        QString name;
        int flags = 0;
        int widthPercent = 0;
        QStringList choices;
        QVariant defaultValue;
        bool choicesStale = false; // the editors on screen still hold the previous choices
        int Type() const { return flags & tws::kColTypeMask; }
    };
    struct RowValues {
        std::vector<QVariant> values;
        std::map<int, QString> typed; // by column: what was typed into a number cell that is no number
        int itemData = 0;
        int64_t itemData64 = 0;
    };
    struct EditorPos {
        int visibleRow = -1;
        int col = -1;
        bool Found() const { return visibleRow >= 0; }
    };

    // Argument checks: an index outside the grid throws the invalid-argument error.
    void CheckRow(int row) const;
    void CheckCol(int col) const;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int ColCount() const { return static_cast<int>(m_columns.size()); }
    QRect ClientRect() const;
    int RowCapacity() const;
    bool IsNewRow(int row) const;
    std::unique_ptr<RowValues> MakeBlankRow() const;
    QVariant BlankValue(const ColInfo& col) const;
    void AppendNewRow();

    void MakeFont();
    void MeasureRowHeight();
    void LayoutColumns();
    void BuildEditorRows();
    void DestroyEditorRow();
    void DestroyAllEditorRows();
    void RefreshEditors();
    void ForgetShownRows();
    void ShowCellValue(int visibleRow, int col, const QVariant& value);
    QWidget* CreateEditor(const ColInfo& col);
    void AddChoice(CCJFlatComboBox* box, const ColInfo& col, const QString& text);
    void ReloadChoices(int col);
    void UpdateScrollBar();
    void ClampTopRow();
    void OnScroll(int value);
    void SelectRow(int row);
    void EnsureVisibleImpl(int row, bool alwaysRefresh);
    void SetActiveCellImpl(int row, int col);

    EditorPos FindEditor(const QWidget* widget) const;
    EditorPos FocusedEditor() const;
    void OnEditChange(QWidget* editor);
    void OnChoiceSelChange(QWidget* editor, int index);
    void OnChoiceEditChange(QWidget* editor);
    void OnDateChange(QWidget* editor);
    void OnCheckClicked(QWidget* editor);
    void StoreUserValue(QWidget* editor, const QVariant& value, bool mayCommit, bool textEditor,
                        bool selectRow);
    void OnEditorFocusIn(QWidget* editor);
    void OnEditorFocusOut(QWidget* editor);
    void OnTab(bool back);
    bool IsTabStopColumn(int col) const;
    bool IsTabStop(int row, int col) const;
    // The next (or previous) editable cell after *row, *col, wrapping round; false when none.
    bool NextTabStop(int* row, int* col, bool back) const;
    // Focuses a cell, scrolling it into view; false when it cannot be shown.
    bool FocusCell(int row, int col);
    void OnHeaderTrackEnd();

    // Automation properties.
    bool m_enableNewRow = false;
    bool m_allowDelete = false;
    bool m_allowMove = false;
    bool m_useGridLines = false;
    QString m_gridName;
    int m_curSel = -1;
    int m_fontSize;

    QHeaderView* m_header;
    QStandardItemModel* m_headerModel;
    QScrollBar* m_scrollBar;
    QFont m_font;
    std::vector<std::unique_ptr<ColInfo>> m_columns;
    std::vector<std::unique_ptr<RowValues>> m_rows;
    // The editor widgets of each visible row in column order (children of the control).
    std::vector<std::vector<QWidget*>> m_editorRows;
    // The data row each editor row showed at its last refresh (-1: none), so a refresh that does
    // not move the rows leaves the text the user is typing alone.
    std::vector<int> m_shownRows;

    int m_topRow = 0;
    int m_rowHeight;
    int m_headerHeight;
    int m_markerWidth;
    bool m_newRowPresent = false;
    bool m_suppressed = false;
    bool m_building = false;
    bool m_redraw = true;
    bool m_layingOut = false;
    bool m_settingScroll = false;
    int m_trackedSection = -1;
};
