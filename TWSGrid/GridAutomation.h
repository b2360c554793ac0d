#pragma once
// What the program may call on the grid control. The program reaches it with qobject_cast from the
// QWidget the control factory created and never links the control library. Events are the
// widget's signals:
//   RowAdded(int row)           the new row received its first value and became an ordinary row
//   RowDeleted(int), RowMoved(int), TotalChanged(int)   declared for hosts, never raised
//   CellChanged(int row, int col)  after each change the user makes in a cell
//   CurSelChanged()             the current row was set by the user, DeleteRow, DeleteAllRows, Clear
//   SetFocus(), KillFocus()     a cell editor of the grid gained or lost the keyboard focus
// Changes made through these members raise no event, except CurSelChanged as listed.
//
// Values are QVariant: int (whole numbers, check boxes 0/1/2), double (numbers),
// platform::DateTime (dates; a null DateTime is "no date"), QString (choices and texts),
// platform::Currency (amounts); an invalid QVariant is an empty cell. A refused call throws
// platform::DispatchException with one of the codes below and changes nothing.
#include <QString>
#include <QVariant>
#include <QtPlugin>
#include <cstdint>

namespace tws {

// Codes of refused calls.
constexpr long kErrInvalidArgument = static_cast<long>(0x80070057); // an index outside the grid
constexpr long kErrSetNotSupported = static_cast<long>(0x800A017F); // a read-only property
constexpr long kErrNoControl = static_cast<long>(0x800401F3);       // the control was never created

// Column types (the low four bits of the column flags) and their modifiers.
enum ColumnFlags : int {
    kColWholeNumber = 1,
    kColNumber = 2,
    kColDate = 3,
    kColChoice = 4,
    kColCurrency = 5,
    kColText = 6,
    kColReadOnlyText = 7,
    kColCheckBox = 8,
    kColTypeMask = 0x000F,
    kColReadOnly = 0x0100,
    kColKeepTypedText = 0x0200, // a number, whole-number or amount cell keeps a text that is no number
    kColRightAlign = 0x0400,
    kColSorted = 0x0800,
    kColThreeState = 0x1000,
    kColUpperCase = 0x2000,
    kColEditableChoice = 0x4000,
    kColAllowNoDate = 0x8000,
};

inline constexpr const char* kGridProgId = "TWSGRID.TWSGridCtrl.1";
inline constexpr const char* kGridPropPageProgId = "TWSGRID.TWSGridPropPage.1";

class GridAutomation {
public:
    virtual ~GridAutomation() = default;

    virtual bool GetEnableNewRow() const = 0;
    virtual void SetEnableNewRow(bool enable) = 0;
    virtual bool GetAllowDelete() const = 0;
    virtual void SetAllowDelete(bool allow) = 0;
    virtual bool GetAllowMove() const = 0;
    virtual void SetAllowMove(bool allow) = 0;
    virtual bool GetUseGridLines() const = 0;
    virtual void SetUseGridLines(bool use) = 0;
    virtual QString GetGridName() const = 0;
    virtual void SetGridName(const QString& name) = 0;
    virtual int GetCurSel() const = 0;
    virtual void SetCurSel(int row) = 0; // -1 or an existing row; no event, no scrolling
    virtual int GetNumRows() const = 0;
    virtual void SetNumRows(int rows) = 0; // always refused
    virtual int GetFontSize() const = 0;
    virtual void SetFontSize(int size) = 0;

    virtual int InsertRow(int row) = 0;
    virtual bool SetValue(int row, int col, const QVariant& value) = 0;
    // Choices separated by TAB characters.
    virtual void SetChoices(int col, const QString& choiceList) = 0;
    virtual QVariant GetValue(int row, int col) const = 0;
    virtual bool DeleteRow(int row) = 0;
    // Only while the grid holds no row (the new row included).
    virtual int InsertColumn(int col, const QString& name, int flags, int widthPercent,
                             const QVariant& defaultValue) = 0;
    virtual void DeleteAllRows() = 0;
    virtual void EnsureVisible(int row) = 0;
    virtual void SetActiveCell(int row, int col) = 0;
    virtual int GetItemData(int row) const = 0;
    virtual void SetItemData(int row, int itemData) = 0;
    virtual void MoveActiveCell(bool moveBack) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Clear() = 0;
    virtual void GetActiveCell(int* row, int* col) const = 0;
    virtual void AboutBox() = 0;
    virtual void SetItemData64(int row, int64_t value) = 0;
    virtual int64_t GetItemData64(int row) const = 0;
    // The text the user typed into a number, whole-number or amount cell of a kColKeepTypedText
    // column that is no number (the cell's value is then empty, and the cell goes on showing the
    // text); empty for every other cell. Setting a value forgets it.
    virtual QString GetTypedText(int row, int col) const = 0;
};

} // namespace tws

#define TWS_GRID_AUTOMATION_IID "org.vantora.TWSGrid.Automation/1"
Q_DECLARE_INTERFACE(tws::GridAutomation, TWS_GRID_AUTOMATION_IID)
