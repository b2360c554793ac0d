/*
 * Holds one grid control through two views of the same object: a QWidget for lifetime and signals,
 * and an automation interface for calls. Create or Attach must succeed first; after that each
 * member goes through Grid(), which checks that the control still exists, and the control's
 * signals are re-emitted under the same names. Rows, cells and settings live in the control and
 * nothing is cached here, so a getter reflects its current state.
 */
#include "windowkit/ui/TWSGrid.h"

#include "platform/core/DispatchException.h"
#include "platform/ui/ControlFactory.h"

#include <QWidget>

CTWSGrid::CTWSGrid(QObject* parent) : QObject(parent) {}

CTWSGrid::~CTWSGrid() = default;

// On failure nothing stays behind: a control that proves not to be a grid is deleted, and a
// control bound earlier remains bound. On success an earlier control is only unbound, not deleted.
bool CTWSGrid::Create(QWidget* parent, int id, const QRect& rect, QString* error) {
    QWidget* control = platform::ControlFactory::Create(QString::fromLatin1(tws::kGridProgId), parent, error);
    if (!control)
        return false;
    if (!Attach(control)) {
        if (error)
            *error = QStringLiteral("The control %1 is not a grid").arg(tws::kGridProgId);
        delete control;
        return false;
    }
    // The id becomes the object name in decimal, so id 1005 can be found as the child "1005".
    control->setObjectName(QString::number(id));
    // A default QRect is null and leaves the geometry to a layout or the caller.
    if (!rect.isNull())
        control->setGeometry(rect);
    return true;
}

// The cast comes before any state changes, so a null or foreign widget returns false and keeps the
// present binding.
bool CTWSGrid::Attach(QWidget* control) {
    auto* grid = qobject_cast<tws::GridAutomation*>(control);
    if (!grid)
        return false;
    // Without this, binding the same control twice would deliver each event twice, and a replaced
    // control would go on reporting here.
    if (m_control)
        m_control->disconnect(this);
    // The QPointer turns null when the widget is destroyed; the raw interface pointer does not, so
    // it may be used only after m_control has been tested.
    m_control = control;
    m_grid = grid;
    // The control's events, by their signatures, since the program does not link the control.
    connect(control, SIGNAL(RowAdded(int)), this, SIGNAL(RowAdded(int)));
    // Signals are chained to signals, so listeners connect to this object and keep their
    // connections when another control is bound. Qt checks these text signatures only at run time:
    // a mismatch compiles, logs a warning and leaves the event unconnected.
    connect(control, SIGNAL(RowDeleted(int)), this, SIGNAL(RowDeleted(int)));
    connect(control, SIGNAL(CellChanged(int, int)), this, SIGNAL(CellChanged(int, int)));
    connect(control, SIGNAL(RowMoved(int)), this, SIGNAL(RowMoved(int)));
    connect(control, SIGNAL(TotalChanged(int)), this, SIGNAL(TotalChanged(int)));
    connect(control, SIGNAL(CurSelChanged()), this, SIGNAL(CurSelChanged()));
    connect(control, SIGNAL(SetFocus()), this, SIGNAL(SetFocus()));
    connect(control, SIGNAL(KillFocus()), this, SIGNAL(KillFocus()));
    return true;
}

// The single gate to the control. It turns a control that was never made, or that its parent has
// already destroyed, into an exception instead of a stale pointer call.
tws::GridAutomation& CTWSGrid::Grid() const {
    if (!m_control || !m_grid)
        throw platform::DispatchException(tws::kErrNoControl, "The grid control was not created");
    return *m_grid;
}

bool CTWSGrid::GetEnableNewRow() const {
    return Grid().GetEnableNewRow();
}
void CTWSGrid::SetEnableNewRow(bool value) {
    Grid().SetEnableNewRow(value);
}
bool CTWSGrid::GetAllowDelete() const {
    return Grid().GetAllowDelete();
}
void CTWSGrid::SetAllowDelete(bool value) {
    Grid().SetAllowDelete(value);
}
bool CTWSGrid::GetAllowMove() const {
    return Grid().GetAllowMove();
}
void CTWSGrid::SetAllowMove(bool value) {
    Grid().SetAllowMove(value);
}
bool CTWSGrid::GetUseGridLines() const {
    return Grid().GetUseGridLines();
}
void CTWSGrid::SetUseGridLines(bool value) {
    Grid().SetUseGridLines(value);
}
QString CTWSGrid::GetGridName() const {
    return Grid().GetGridName();
}
void CTWSGrid::SetGridName(const QString& value) {
    Grid().SetGridName(value);
}
int CTWSGrid::GetCurSel() const {
    return Grid().GetCurSel();
}
void CTWSGrid::SetCurSel(int value) {
    Grid().SetCurSel(value);
}
int CTWSGrid::GetNumRows() const {
    return Grid().GetNumRows();
}
void CTWSGrid::SetNumRows(int value) {
    Grid().SetNumRows(value);
}
int CTWSGrid::GetFontSize() const {
    return Grid().GetFontSize();
}
void CTWSGrid::SetFontSize(int value) {
    Grid().SetFontSize(value);
}

int CTWSGrid::InsertRow(int nRow) {
    return Grid().InsertRow(nRow);
}
// The control's answer is returned unchanged, so callers have both a false result and a
// DispatchException to consider.
bool CTWSGrid::SetValue(int nRow, int nCol, const QVariant& vValue) {
    return Grid().SetValue(nRow, nCol, vValue);
}
void CTWSGrid::SetChoices(int nCol, const QString& choiceList) {
    Grid().SetChoices(nCol, choiceList);
}
QVariant CTWSGrid::GetValue(int nRow, int nCol) const {
    return Grid().GetValue(nRow, nCol);
}
QString CTWSGrid::GetTypedText(int nRow, int nCol) const {
    return Grid().GetTypedText(nRow, nCol);
}
bool CTWSGrid::DeleteRow(int nRow) {
    return Grid().DeleteRow(nRow);
}
int CTWSGrid::InsertColumn(int nCol, const QString& name, int fColFlags, int nWidthPC,
                           const QVariant& vDefValue) {
    return Grid().InsertColumn(nCol, name, fColFlags, nWidthPC, vDefValue);
}
void CTWSGrid::DeleteAllRows() {
    Grid().DeleteAllRows();
}
void CTWSGrid::EnsureVisible(int nRow) {
    Grid().EnsureVisible(nRow);
}
void CTWSGrid::SetActiveCell(int nRow, int nCol) {
    Grid().SetActiveCell(nRow, nCol);
}
int CTWSGrid::GetItemData(int nRow) const {
    return Grid().GetItemData(nRow);
}
void CTWSGrid::SetItemData(int nRow, int pItemData) {
    Grid().SetItemData(nRow, pItemData);
}
void CTWSGrid::MoveActiveCell(bool bMoveBack) {
    Grid().MoveActiveCell(bMoveBack);
}
// No nesting count is kept here. A call between BeginUpdate and EndUpdate can throw, so the caller
// must see that EndUpdate is still reached.
void CTWSGrid::BeginUpdate() {
    Grid().BeginUpdate();
}
void CTWSGrid::EndUpdate() {
    Grid().EndUpdate();
}
void CTWSGrid::Clear() {
    Grid().Clear();
}
void CTWSGrid::GetActiveCell(int* row, int* col) const {
    Grid().GetActiveCell(row, col);
}
void CTWSGrid::AboutBox() {
    Grid().AboutBox();
}
// For values that do not fit the int of SetItemData, such as 3000000000, which is above
// 2147483647.
void CTWSGrid::SetItemData64(int nRow, int64_t value) {
    Grid().SetItemData64(nRow, value);
}
int64_t CTWSGrid::GetItemData64(int nRow) const {
    return Grid().GetItemData64(nRow);
}
