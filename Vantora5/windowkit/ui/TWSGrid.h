#pragma once
// The program's handle on a grid control. The control lives in its own library, created by the
// control factory when the window that holds it is built; this class calls its members and passes
// on its events. A call the control refuses (a row or column outside the grid, setting NumRows)
// throws platform::DispatchException to the caller, as does any call before the control exists.
#include "TWSGrid/GridAutomation.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariant>
#include <cstdint>

class QWidget;

class CTWSGrid : public QObject {
    Q_OBJECT
public:
    explicit CTWSGrid(QObject* parent = nullptr);
    ~CTWSGrid() override;

    // Creates the control as a child of parent, named by its control id, at rect (when not null).
    // False when the control library is missing or cannot create it; the caller's window then does
    // not open. error (optional) says why.
    bool Create(QWidget* parent, int id, const QRect& rect = QRect(), QString* error = nullptr);
    // Binds a control created elsewhere; false when control is not a grid.
    bool Attach(QWidget* control);
    QWidget* GetControl() const { return m_control; }
    bool IsCreated() const { return m_control && m_grid; }

    bool GetEnableNewRow() const;
    void SetEnableNewRow(bool value);
    bool GetAllowDelete() const;
    void SetAllowDelete(bool value);
    bool GetAllowMove() const;
    void SetAllowMove(bool value);
    bool GetUseGridLines() const;
    void SetUseGridLines(bool value);
    QString GetGridName() const;
    void SetGridName(const QString& value);
    int GetCurSel() const;
    void SetCurSel(int value);
    int GetNumRows() const;
    void SetNumRows(int value);
    int GetFontSize() const;
    void SetFontSize(int value);

    int InsertRow(int nRow);
    bool SetValue(int nRow, int nCol, const QVariant& vValue);
    void SetChoices(int nCol, const QString& choiceList);
    QVariant GetValue(int nRow, int nCol) const;
    // What was typed into a number cell that is no number; empty otherwise.
    QString GetTypedText(int nRow, int nCol) const;
    bool DeleteRow(int nRow);
    int InsertColumn(int nCol, const QString& name, int fColFlags, int nWidthPC,
                     const QVariant& vDefValue = QVariant());
    void DeleteAllRows();
    void EnsureVisible(int nRow);
    void SetActiveCell(int nRow, int nCol);
    int GetItemData(int nRow) const;
    void SetItemData(int nRow, int pItemData);
    void MoveActiveCell(bool bMoveBack);
    void BeginUpdate();
    void EndUpdate();
    void Clear();
    void GetActiveCell(int* row, int* col) const;
    void AboutBox();
    void SetItemData64(int nRow, int64_t value);
    int64_t GetItemData64(int nRow) const;

signals:
    void RowAdded(int nNewRow);
    void RowDeleted(int nRow);
    void CellChanged(int nRow, int nCol);
    void RowMoved(int nRow);
    void TotalChanged(int nCol);
    void CurSelChanged();
    void SetFocus();
    void KillFocus();

private:
    tws::GridAutomation& Grid() const;

    QPointer<QWidget> m_control;
    tws::GridAutomation* m_grid = nullptr;
};

// The protocol design dialog's name for the same handle: it calls the grid's members as the
// entry dialogs do.
using CGrid = CTWSGrid;
