/*
 * Keeps the cell values in m_rows and shows a window of them through real editor widgets, one set
 * for each row that fits on screen, so a long table needs few widgets. Screen row v shows stored
 * row m_topRow + v. Values reach the editors through RefreshEditors and ShowCellValue under
 * m_suppressed; user edits come back through the change handlers into StoreUserValue, which stores
 * them, adds a blank row when the last one is used and raises the signals. After rows change,
 * editors are built before they are refreshed; with m_redraw off, both wait for EndUpdate.
 */
#include "TWSGrid/TWSGridCtrl.h"

#include "TWSGrid/AboutDlg.h"
#include "TWSGrid/ControlTexts.h"
#include "TWSGrid/FlatComboBox.h"
#include "TWSGrid/FlatEdit.h"
#include "TWSGrid/PXDateCtrl.h"
#include "TWSGrid/ScrollPaging.h"
#include "platform/core/DispatchException.h"
#include "platform/core/Text.h"
#include "platform/core/Variant.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QValidator>
#include <algorithm>
#include <climits>
#include <optional>

namespace {

using platform::Currency;
using platform::DateTime;

[[noreturn]] void ThrowInvalidArgument() {
    throw platform::DispatchException(tws::kErrInvalidArgument, "Invalid argument");
}

// Typed letters become capitals in columns that ask for it.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Never refuses a text: QLineEdit takes the rewritten input back, so a typed "ab" is shown and
    // stored as "AB".
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

double ScaleFactor(const QWidget* widget) {
    return widget->logicalDpiY() / 96.0;
}

// Numbers are typed and shown with the marks of the interface language, never the system's.
platform::NumberMarks TypedNumberMarks() {
    return platform::InterfaceNumberMarks();
}

// A whole number typed by the user, read as every number a user types is; nothing when it is no
// whole number of the cell's size.
QVariant ParseWholeNumber(const QString& text) {
    const std::optional<int> number = platform::ParseTypedInt(text.toStdString(), TypedNumberMarks());
    return number ? QVariant(*number) : QVariant();
}

// A number typed by the user; nothing when it is no number (a sign or a mark alone included).
QVariant ParseNumber(const QString& text) {
    const auto number = platform::ParseTypedNumber(text.toStdString(), TypedNumberMarks());
    return number ? QVariant(*number) : QVariant();
}

// An amount typed by the user, read as every amount a user types is.
QVariant ParseCurrency(const QString& text) {
    const auto amount = Currency::ParseTyped(text.toStdString(), TypedNumberMarks());
    // A null amount is treated like unreadable text, so the cell becomes empty instead of holding
    // a null Currency.
    if (!amount || amount->IsNull())
        return {};
    return QVariant::fromValue(*amount);
}

QString FormatNumber(double value) {
    return QString::fromStdString(platform::FormatTypedNumber(value, 2, TypedNumberMarks()));
}

QString FormatCurrency(const Currency& amount) {
    return QString::fromStdString(platform::StoredToTypedNumber(amount.ToString(), TypedNumberMarks()));
}

// The stored type must match exactly, nothing is converted: an int 3 put into a kColNumber column
// shows as an empty cell, while a double 3.0 shows as a number.
bool IsType(const QVariant& value, int typeId) {
    return value.isValid() && value.typeId() == typeId;
}

// The item equal to text: one spelled exactly so first, else one equal but for letter case; each
// search starts after the first item and wraps.
int FindExact(const CCJFlatComboBox* box, const QString& text) {
    const int n = box->count();
    for (Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (int k = 1; k <= n; ++k) {
            // With three items the order is 1, 2, 0, so of two equal items at 0 and 2 the later
            // one is found. An empty box never gets here, which keeps the modulo from dividing by
            // zero.
            const int i = k % n;
            if (box->itemText(i).compare(text, sensitivity) == 0)
                return i;
        }
    return -1;
}

} // namespace

CTWSGridCtrl::CTWSGridCtrl(QWidget* parent)
    : QWidget(parent), m_header(new QHeaderView(Qt::Horizontal, this)),
      m_headerModel(new QStandardItemModel(0, 0, this)), m_scrollBar(new QScrollBar(Qt::Vertical, this)) {
    // Sizes are given for 96 dpi and cut to whole pixels: at 120 dpi the factor is 1.25, so a
    // header of 22 becomes 27.
    const double scale = ScaleFactor(this);
    m_fontSize = static_cast<int>(14 * scale);
    m_headerHeight = static_cast<int>(22 * scale);
    m_markerWidth = static_cast<int>(16 * scale);
    m_rowHeight = static_cast<int>(18 * scale);
    // The grid itself takes no focus; the keyboard belongs to the cell editors, and the active
    // cell is worked out from the widget that has the focus.
    setFocusPolicy(Qt::NoFocus);
    m_header->setModel(m_headerModel);
    m_header->setSectionsClickable(false);
    m_header->setHighlightSections(false);
    m_header->setMinimumSectionSize(0);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setStretchLastSection(false);
    m_header->viewport()->installEventFilter(this);
    // Remembers which section the user is dragging, for OnHeaderTrackEnd to use when the button is
    // released. Resizes made by the grid run under m_layingOut and must not be taken for a drag.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int section, int, int) {
        if (!m_layingOut)
            m_trackedSection = section;
    });
    m_scrollBar->setEnabled(false);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &CTWSGridCtrl::OnScroll);
    tws::PageByOneRowLess(m_scrollBar, [this] { return VisibleRows(); });
    // The font comes first, because the row height is measured with it. The height computed from
    // the scale above is only a starting value that the measurement replaces.
    MakeFont();
    MeasureRowHeight();
    m_header->setGeometry(m_markerWidth, 1, 1, m_headerHeight);
    tws::InstallEditMenuTexts();
}

CTWSGridCtrl::~CTWSGridCtrl() {
    // Editors must not report their own destruction (focus changes) to a half-destroyed grid.
    for (auto& row : m_editorRows)
        for (QWidget* editor : row)
            editor->disconnect(this);
}

// ---- argument checks and helpers ------------------------------------------------------------

void CTWSGridCtrl::CheckRow(int row) const {
    if (row < 0 || row >= RowCount())
        ThrowInvalidArgument();
}

void CTWSGridCtrl::CheckCol(int col) const {
    if (col < 0 || col >= ColCount())
        ThrowInvalidArgument();
}

QRect CTWSGridCtrl::ClientRect() const {
    // The scroll bar's width is set aside even when there is nothing to scroll, so the columns
    // keep their widths as rows come and go.
    return QRect(0, 0, std::max(0, width() - m_scrollBar->sizeHint().width()), height());
}

int CTWSGridCtrl::RowCapacity() const {
    if (m_rowHeight <= 0)
        return 0;
    // Only whole rows count: with a height of 200, a header of 22 and rows of 20, 178 / 20 gives
    // 8, and the strip left at the bottom gets no editors.
    return std::max(0, (ClientRect().height() - m_headerHeight) / m_rowHeight);
}

bool CTWSGridCtrl::IsNewRow(int row) const {
    // The new row has no mark of its own; it is whichever row is last while m_newRowPresent is
    // set. Appending another blank row is therefore enough to make it ordinary.
    return m_newRowPresent && row == RowCount() - 1;
}

QVariant CTWSGridCtrl::BlankValue(const ColInfo& col) const {
    // A date column that must hold a date starts with today. One that may be empty gets a null
    // DateTime, not an invalid QVariant, so its value has the date type from the start.
    if (col.Type() == tws::kColDate && !(col.flags & tws::kColAllowNoDate))
        return QVariant::fromValue(DateTime::Today());
    if (col.Type() == tws::kColDate)
        return QVariant::fromValue(DateTime::Null());
    return {};
}

std::unique_ptr<CTWSGridCtrl::RowValues> CTWSGridCtrl::MakeBlankRow() const {
    auto row = std::make_unique<RowValues>();
    row->values.reserve(m_columns.size());
    for (const auto& col : m_columns)
        row->values.push_back(BlankValue(*col));
    return row;
}

void CTWSGridCtrl::AppendNewRow() {
    m_rows.push_back(MakeBlankRow());
    m_newRowPresent = true;
}

QWidget* CTWSGridCtrl::Editor(int visibleRow, int col) const {
    // Takes a row on screen, not a stored row, and gives null for rows scrolled out of view or not
    // built yet. Callers use that null to skip or refuse such cells.
    if (visibleRow < 0 || visibleRow >= VisibleRows() || col < 0 ||
        col >= static_cast<int>(m_editorRows[visibleRow].size()))
        return nullptr;
    return m_editorRows[visibleRow][col];
}

QStringList CTWSGridCtrl::Choices(int col) const {
    CheckCol(col);
    return m_columns[col]->choices;
}

// ---- properties -----------------------------------------------------------------------------

void CTWSGridCtrl::SetEnableNewRow(bool enable) {
    if (enable == m_enableNewRow)
        return;
    m_enableNewRow = enable;
    if (enable && !m_newRowPresent) {
        // From here on the table holds a row, so InsertColumn refuses further columns; a host has
        // to insert its columns before it switches the new row on.
        AppendNewRow();
        BuildEditorRows();
        RefreshEditors();
    } else if (!enable && m_newRowPresent) {
        // The blank row was the grid's, not the host's: it goes with the setting.
        m_rows.pop_back();
        m_newRowPresent = false;
        // If the current row was past the end, it moves to the last remaining row, or to -1 when
        // none is left.
        if (m_curSel >= RowCount())
            m_curSel = RowCount() - 1;
        ForgetShownRows();
        BuildEditorRows();
        ClampTopRow();
        RefreshEditors();
        UpdateScrollBar();
    }
}

void CTWSGridCtrl::SetCurSel(int row) {
    // The host may set a row or none (-1); never a row that does not exist.
    if (row < -1 || row >= GetNumRows())
        ThrowInvalidArgument();
    // Set directly, because SelectRow would turn -1 into the first row and scroll to it.
    m_curSel = row;
    update();
}

int CTWSGridCtrl::GetNumRows() const {
    return m_enableNewRow && m_newRowPresent ? RowCount() - 1 : RowCount();
}

void CTWSGridCtrl::SetNumRows(int) {
    throw platform::DispatchException(tws::kErrSetNotSupported, "The number of rows cannot be set");
}

void CTWSGridCtrl::SetFontSize(int size) {
    if (size <= 0)
        ThrowInvalidArgument();
    m_fontSize = size;
    MakeFont();
    // Editors receive their font and height when they are created, so a new size needs new
    // editors. The height is measured before BuildEditorRows, which divides the window height by
    // it.
    DestroyAllEditorRows();
    MeasureRowHeight();
    BuildEditorRows();
    RefreshEditors();
    // SelectRow clamps -1 to the first row, or leaves -1 when there is no ordinary row. No
    // CurSelChanged is raised.
    SelectRow(-1);
}

void CTWSGridCtrl::MakeFont() {
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPixelSize(std::max(1, m_fontSize));
    m_header->setFont(m_font);
}

void CTWSGridCtrl::MeasureRowHeight() {
    // The preferred height of a combo box in the grid's font sets the height of every row, whether
    // or not the grid has a choice column.
    CCJFlatComboBox probe;
    probe.setFont(m_font);
    m_rowHeight = std::max(1, probe.sizeHint().height());
}

// ---- rows and columns -----------------------------------------------------------------------

int CTWSGridCtrl::InsertRow(int row) {
    // The new row stays last: rows go before it, never after.
    const int limit = m_newRowPresent ? RowCount() - 1 : RowCount();
    // With two ordinary rows and the new row, the limit is 2: inserting at 2 puts the row after
    // the ordinary ones and before the new row.
    if (row < 0 || row > limit)
        ThrowInvalidArgument();
    m_rows.insert(m_rows.begin() + row, MakeBlankRow());
    // Stored rows below the insertion have new numbers, so an editor may now stand for other data
    // although its row number is the same.
    ForgetShownRows();
    BuildEditorRows();
    RefreshEditors();
    UpdateScrollBar();
    return row;
}

int CTWSGridCtrl::InsertColumn(int col, const QString& name, int flags, int widthPercent,
                               const QVariant& defaultValue) {
    const int type = flags & tws::kColTypeMask;
    // Columns come before rows: a row stored earlier would have no value for the new column.
    if (col < 0 || col > ColCount() || type < tws::kColWholeNumber || type > tws::kColCheckBox ||
        !m_rows.empty())
        ThrowInvalidArgument();
    auto info = std::make_unique<ColInfo>();
    info->name = name;
    info->flags = flags;
    info->widthPercent = widthPercent;
    info->defaultValue = defaultValue;
    m_columns.insert(m_columns.begin() + col, std::move(info));
    m_headerModel->insertColumn(col);
    m_headerModel->setHeaderData(col, Qt::Horizontal, name);
    m_headerModel->setHeaderData(
        col, Qt::Horizontal,
        QVariant::fromValue(Qt::AlignVCenter |
                            ((flags & tws::kColRightAlign) ? Qt::AlignRight : Qt::AlignLeft)),
        Qt::TextAlignmentRole);
    // The flag keeps sectionResized from recording this as a drag by the user. The width is
    // provisional, as LayoutColumns sets the real one.
    m_layingOut = true;
    m_header->resizeSection(col, 25);
    m_layingOut = false;
    LayoutColumns();
    return 0;
}

bool CTWSGridCtrl::SetValue(int row, int col, const QVariant& value) {
    CheckRow(row);
    CheckCol(col);
    m_rows[row]->values[col] = value;
    // The kept text has to go before the cell is shown: ShowCellValue falls back to it when the
    // value is empty and would bring the old text back.
    m_rows[row]->typed.erase(col);
    // With m_topRow at 10, row 12 is screen row 2. A row out of view is only stored and gets shown
    // when RefreshEditors next reaches it.
    const int visible = row - m_topRow;
    if (visible >= 0 && visible < VisibleRows())
        ShowCellValue(visible, col, value);
    return true;
}

QVariant CTWSGridCtrl::GetValue(int row, int col) const {
    CheckRow(row);
    CheckCol(col);
    return m_rows[row]->values[col];
}

QString CTWSGridCtrl::GetTypedText(int row, int col) const {
    CheckRow(row);
    CheckCol(col);
    const auto& typed = m_rows[row]->typed;
    const auto it = typed.find(col);
    return it == typed.end() ? QString() : it->second;
}

void CTWSGridCtrl::SetChoices(int col, const QString& choiceList) {
    CheckCol(col);
    ColInfo& info = *m_columns[col];
    info.choices.clear();
    const QStringList pieces = choiceList.split(QChar('\t'));
    for (int i = 0; i < pieces.size(); ++i) {
        // Every piece before a TAB counts, empty ones too; the last only when not empty.
        if (i + 1 < pieces.size() || !pieces[i].isEmpty())
            info.choices << pieces[i];
    }
    // In other column types the list is only stored, since none of their editors shows it.
    if (info.Type() != tws::kColChoice)
        return;
    // Between BeginUpdate and EndUpdate the editors on screen are reloaded by EndUpdate.
    info.choicesStale = true;
    ReloadChoices(col);
}

void CTWSGridCtrl::ReloadChoices(int col) {
    ColInfo& info = *m_columns[col];
    // While redrawing is off the column stays marked as stale, which is how EndUpdate knows what
    // to reload. Several calls to SetChoices in between cost one reload.
    if (!m_redraw || !info.choicesStale)
        return;
    info.choicesStale = false;
    // The former state is put back at the end, so the function can also be called where changes
    // are already suppressed.
    const bool wasSuppressed = m_suppressed;
    m_suppressed = true;
    for (int v = 0; v < VisibleRows(); ++v) {
        auto* box = qobject_cast<CCJFlatComboBox*>(Editor(v, col));
        if (!box)
            continue;
        box->clear();
        for (const QString& choice : info.choices)
            AddChoice(box, info, choice);
        // The refill may have moved the selection, so it is cleared and then derived from the
        // stored value. A value missing from the new list stays stored, though a box without an
        // edit field shows nothing for it.
        box->setCurrentIndex(-1);
        if (m_topRow + v < RowCount())
            ShowCellValue(v, col, m_rows[m_topRow + v]->values[col]);
    }
    m_suppressed = wasSuppressed;
}

bool CTWSGridCtrl::DeleteRow(int row) {
    CheckRow(row);
    // The new row is not the host's to delete: the call answers false instead of throwing.
    if (IsNewRow(row))
        return false;
    m_rows.erase(m_rows.begin() + row);
    ForgetShownRows();
    // Editors are removed before the top row is clamped, because ClampTopRow compares the number
    // of built rows with the number of stored ones.
    BuildEditorRows();
    ClampTopRow();
    RefreshEditors();
    UpdateScrollBar();
    const int before = m_curSel;
    // SelectRow clamps the number: with five ordinary rows and row 4 current, deleting one makes
    // row 3 current and raises the event. If the number stays valid, no event is raised, even when
    // other data has moved into that row.
    SelectRow(m_curSel);
    if (m_curSel != before)
        emit CurSelChanged();
    return true;
}

void CTWSGridCtrl::DeleteAllRows() {
    if (m_rows.empty())
        return;
    m_rows.clear();
    // The flag must be cleared along with the rows, since IsNewRow would otherwise take the last
    // row added later for the new row.
    m_newRowPresent = false;
    if (m_enableNewRow)
        AppendNewRow();
    m_topRow = 0;
    ForgetShownRows();
    // No ordinary row is left at this point, with or without the new row, so the current row ends
    // up as -1, not 0.
    SelectRow(0);
    BuildEditorRows();
    RefreshEditors();
    UpdateScrollBar();
    emit CurSelChanged();
}

void CTWSGridCtrl::Clear() {
    // Must come first: otherwise DeleteAllRows would append a fresh new row, and InsertColumn
    // refuses to work while a row exists.
    m_enableNewRow = false;
    DeleteAllRows();
    // With redrawing off, DeleteAllRows leaves the editors standing. They go before the columns,
    // because each editor is looked up by its column number.
    DestroyAllEditorRows();
    m_columns.clear();
    m_headerModel->setColumnCount(0);
    m_curSel = -1;
    m_topRow = 0;
    m_newRowPresent = false;
    UpdateScrollBar();
    update();
}

void CTWSGridCtrl::EndUpdate() {
    // Redrawing comes back first, since the helpers below return at once without it. It is a flag
    // and not a counter, so a single call ends the pause however many BeginUpdate calls came
    // before.
    m_redraw = true;
    ForgetShownRows();
    for (int c = 0; c < ColCount(); ++c)
        ReloadChoices(c);
    BuildEditorRows();
    ClampTopRow();
    RefreshEditors();
    UpdateScrollBar();
}

int CTWSGridCtrl::GetItemData(int row) const {
    CheckRow(row);
    return m_rows[row]->itemData;
}

void CTWSGridCtrl::SetItemData(int row, int itemData) {
    CheckRow(row);
    m_rows[row]->itemData = itemData;
}

void CTWSGridCtrl::SetItemData64(int row, int64_t value) {
    CheckRow(row);
    m_rows[row]->itemData64 = value;
}

int64_t CTWSGridCtrl::GetItemData64(int row) const {
    CheckRow(row);
    return m_rows[row]->itemData64;
}

void CTWSGridCtrl::AboutBox() {
    CAboutDlg dialog(this);
    dialog.exec();
}

// ---- current row and scrolling --------------------------------------------------------------

void CTWSGridCtrl::SelectRow(int row) {
    const int rows = GetNumRows();
    // The current row is an ordinary row or -1, never the new row: with three ordinary rows, a
    // request for row 3, the new row, selects row 2. The number is updated even while redrawing is
    // off; only the scrolling waits.
    m_curSel = rows == 0 ? -1 : std::clamp(row, 0, rows - 1);
    if (!m_redraw)
        return;
    EnsureVisibleImpl(rows == 0 ? 0 : m_curSel, false);
    update();
}

void CTWSGridCtrl::EnsureVisible(int row) {
    CheckRow(row);
    EnsureVisibleImpl(row, true);
}

void CTWSGridCtrl::EnsureVisibleImpl(int row, bool alwaysRefresh) {
    const int capacity = RowCapacity();
    const int before = m_topRow;
    // Scrolls by the least that is needed: a row above the view becomes the top row, one below
    // becomes the last visible row. With room for 8 rows and the top at 0, row 10 moves the top to
    // 10 + 1 - 8 = 3.
    if (row < m_topRow)
        m_topRow = row;
    else if (row > m_topRow + capacity - 1)
        m_topRow = std::max(0, row + 1 - capacity);
    // SelectRow passes false, so choosing a row already in view does not rewrite its editors.
    if (alwaysRefresh || m_topRow != before) {
        RefreshEditors();
        UpdateScrollBar();
    }
}

void CTWSGridCtrl::ClampTopRow() {
    const int rows = RowCount();
    const int capacity = RowCapacity();
    if (VisibleRows() >= rows)
        m_topRow = 0;
    // Leaves no gap after the last row: with 20 rows, room for 8 and the top at 15, the top goes
    // back to 12.
    if (rows - 1 < m_topRow + capacity)
        m_topRow = std::max(0, rows - capacity);
}

void CTWSGridCtrl::OnScroll(int value) {
    // UpdateScrollBar moves the bar itself; without this test its signal would start another round
    // of scrolling.
    if (m_settingScroll)
        return;
    m_topRow = std::clamp(value, 0, std::max(0, RowCount() - 1));
    ClampTopRow();
    RefreshEditors();
    UpdateScrollBar();
}

void CTWSGridCtrl::UpdateScrollBar() {
    const int rows = RowCount();
    const int visible = VisibleRows();
    m_settingScroll = true;
    // The bar's value is the top row, so 20 rows with 8 visible give a range of 0 to 12. Changing
    // the range can already move the value, which is why the flag is raised before it.
    m_scrollBar->setRange(0, std::max(0, rows - visible));
    m_scrollBar->setPageStep(std::max(1, visible));
    m_scrollBar->setValue(m_topRow);
    m_scrollBar->setEnabled(rows > visible);
    m_settingScroll = false;
}

// ---- editors --------------------------------------------------------------------------------

QWidget* CTWSGridCtrl::CreateEditor(const ColInfo& col) {
    // Builds the widget for a cell and connects its signals with the grid as receiver, so that
    // DestroyEditorRow can cut them all with one disconnect. The widget shows no stored value yet;
    // RefreshEditors supplies it.
    const int flags = col.flags;
    QWidget* editor = nullptr;
    switch (col.Type()) {
    case tws::kColWholeNumber:
    case tws::kColNumber:
    case tws::kColCurrency:
    case tws::kColText: {
        auto* edit = new CTWSGEditFlat(this);
        if (flags & tws::kColRightAlign)
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (flags & tws::kColUpperCase)
            edit->setValidator(new UpperCaseValidator(edit));
        edit->setReadOnly(flags & tws::kColReadOnly);
        // textChanged fires for setText too, not just for typing, so code that sets the text of a
        // cell has to raise m_suppressed first.
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { OnEditChange(edit); });
        connect(edit, &CTWSGEditFlat::focusEntered, this, [this, edit] { OnEditorFocusIn(edit); });
        connect(edit, &CTWSGEditFlat::focusLeft, this, [this, edit] { OnEditorFocusOut(edit); });
        editor = edit;
        break;
    }
    case tws::kColDate: {
        auto* date = new CPXDateCtrl(this, flags & tws::kColAllowNoDate);
        if (flags & tws::kColAllowNoDate)
            date->SetNone();
        // Tab leaves the cell instead of walking the day, month and year fields.
        date->DateEdit()->installEventFilter(this);
        connect(date, &CPXDateCtrl::dateCommand, this, [this, date] { OnDateChange(date); });
        connect(date, &CPXDateCtrl::focusEntered, this, [this, date] { OnEditorFocusIn(date); });
        connect(date, &CPXDateCtrl::focusLeft, this, [this, date] { OnEditorFocusOut(date); });
        editor = date;
        break;
    }
    case tws::kColChoice: {
        auto* box = new CCJFlatComboBox(this);
        box->setFocusPolicy(Qt::StrongFocus);
        if (flags & tws::kColEditableChoice) {
            box->setEditable(true);
            if (flags & tws::kColUpperCase)
                box->setValidator(new UpperCaseValidator(box));
        }
        for (const QString& choice : col.choices)
            AddChoice(box, col, choice);
        box->setCurrentIndex(-1);
        box->installEventFilter(this); // the wheel scrolls the grid unless the box has the focus
        // Connected after the list is filled, so filling it is not taken for a choice.
        connect(box, &QComboBox::currentIndexChanged, this,
                [this, box](int index) { OnChoiceSelChange(box, index); });
        connect(box, &CCJFlatComboBox::editChange, this, [this, box] { OnChoiceEditChange(box); });
        connect(box, &CCJFlatComboBox::focusEntered, this, [this, box] { OnEditorFocusIn(box); });
        connect(box, &CCJFlatComboBox::focusLeft, this, [this, box] { OnEditorFocusOut(box); });
        editor = box;
        break;
    }
    case tws::kColReadOnlyText: {
        auto* label = new QLabel(this);
        label->setAlignment(Qt::AlignVCenter |
                            ((flags & tws::kColRightAlign) ? Qt::AlignRight : Qt::AlignLeft));
        // Without this, QLabel may treat a value such as "<b>x</b>" as markup instead of showing
        // it as it is.
        label->setTextFormat(Qt::PlainText);
        editor = label;
        break;
    }
    case tws::kColCheckBox: {
        auto* check = new QCheckBox(this);
        check->setTristate(flags & tws::kColThreeState);
        // clicked is raised by the user's click and not by setCheckState, so showing a stored
        // value does not come back as a change.
        connect(check, &QCheckBox::clicked, this, [this, check] { OnCheckClicked(check); });
        editor = check;
        break;
    }
    default:
        // A null tells BuildEditorRows to give up the row. InsertColumn lets only types 1 to 8 in,
        // and each of them has a case above.
        return nullptr;
    }
    editor->setFont(m_font);
    return editor;
}

void CTWSGridCtrl::AddChoice(CCJFlatComboBox* box, const ColInfo& col, const QString& text) {
    const QString item = (col.flags & tws::kColUpperCase) ? text.toUpper() : text;
    int at = box->count();
    if (col.flags & tws::kColSorted) {
        at = 0;
        // Sorting ignores case, and a new item goes after its equals, so equal items keep the
        // order of the choice list. With "Ash" and "Oak" present, "Elm" goes to position 1.
        while (at < box->count() && box->itemText(at).compare(item, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    const bool wasEmpty = box->count() == 0;
    box->insertItem(at, item);
    if (wasEmpty && !box->isEditable())
        box->setCurrentIndex(-1); // the first item is not a choice of the user
    // The drop-down list may be wider than its column: room for the text, a scroll bar and a small
    // margin. It grows with longer items and is not narrowed again.
    const int needed = QFontMetrics(m_font).horizontalAdvance(item) +
                       box->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    if (box->view()->minimumWidth() < needed)
        box->view()->setMinimumWidth(needed);
}

void CTWSGridCtrl::BuildEditorRows() {
    // Removing a row can move the focus, which raises CurSelChanged, and a handler may call the
    // grid again. The flag stops a second build from starting inside the first.
    if (m_building || !m_redraw)
        return;
    m_building = true;
    m_suppressed = true;
    // As many editor rows as fit, but no more than there are rows: with room for 8, three rows get
    // three sets and a thousand rows get eight.
    const int wanted = std::max(0, std::min(RowCapacity(), RowCount()));
    while (VisibleRows() > wanted)
        DestroyEditorRow();
    while (VisibleRows() < wanted) {
        const int v = VisibleRows();
        std::vector<QWidget*> row;
        bool failed = false;
        for (const auto& col : m_columns) {
            QWidget* editor = CreateEditor(*col);
            if (!editor) {
                failed = true;
                break;
            }
            // Named by screen position ("row,column") so tests and accessibility tools find cells.
            editor->setObjectName(QStringLiteral("%1,%2").arg(v).arg(row.size()));
            // Position and width are provisional; LayoutColumns, called at the end, gives each
            // editor its column's place.
            editor->setGeometry(m_markerWidth, m_headerHeight + v * m_rowHeight, 10, m_rowHeight);
            editor->show();
            row.push_back(editor);
        }
        // A row is added complete or not at all, because other methods index it by column without
        // checking for gaps.
        if (failed) {
            for (QWidget* editor : row)
                delete editor;
            break;
        }
        m_editorRows.push_back(std::move(row));
        // -1 means that nothing is shown yet, so the first refresh fills the editors even if one
        // of them has the focus.
        m_shownRows.push_back(-1);
    }
    UpdateScrollBar();
    m_building = false;
    m_suppressed = false;
    LayoutColumns();
    update();
}

void CTWSGridCtrl::DestroyEditorRow() {
    std::vector<QWidget*>& row = m_editorRows.back();
    const int v = VisibleRows() - 1;
    for (size_t c = 0; c < row.size(); ++c) {
        QWidget* editor = row[c];
        const QWidget* focus = QApplication::focusWidget();
        // The focus moves to the same column one row up, so the keyboard stays in the grid. This
        // happens before the disconnect, while the old editor can still report the loss of focus.
        if (v > 0 && focus && (focus == editor || editor->isAncestorOf(focus)))
            m_editorRows[v - 1][c]->setFocus(Qt::OtherFocusReason);
        editor->disconnect(this);
        editor->removeEventFilter(this);
        editor->hide();
        // An editor may be the one whose notification is being handled: delete it later, and
        // take it out of the grid now.
        editor->setParent(nullptr);
        editor->deleteLater();
    }
    // The row is taken out only after the loop, since the focus handlers that may run meanwhile
    // search it through FindEditor.
    m_editorRows.pop_back();
    m_shownRows.pop_back();
}

void CTWSGridCtrl::DestroyAllEditorRows() {
    while (!m_editorRows.empty())
        DestroyEditorRow();
}

void CTWSGridCtrl::ForgetShownRows() {
    // -1 matches no stored row, so the next RefreshEditors overwrites even the cell being typed
    // in. This is needed whenever a row number may stand for other data than before.
    std::fill(m_shownRows.begin(), m_shownRows.end(), -1);
}

void CTWSGridCtrl::RefreshEditors() {
    if (!m_redraw)
        return;
    const QWidget* focus = QApplication::focusWidget();
    for (int v = 0; v < VisibleRows() && m_topRow + v < RowCount(); ++v) {
        const int r = m_topRow + v;
        const bool newRow = IsNewRow(r);
        // A focused text is spared only if its editor still shows the same stored row. After
        // scrolling the editor stands for another row and has to take that row's value.
        const bool sameRow = m_shownRows[v] == r;
        for (int c = 0; c < static_cast<int>(m_editorRows[v].size()); ++c) {
            QWidget* editor = m_editorRows[v][c];
            // Of the new row only the first cell is visible. The others appear when StoreUserValue
            // has appended another blank row and this one has become ordinary.
            editor->setVisible(!newRow || c == 0);
            // The text the user is typing stays as typed until the cell loses the focus.
            const bool typing =
                sameRow && focus && (focus == editor || editor->isAncestorOf(focus)) &&
                (qobject_cast<QLineEdit*>(editor) ||
                 (qobject_cast<QComboBox*>(editor) && static_cast<QComboBox*>(editor)->isEditable()));
            if (!typing)
                ShowCellValue(v, c, m_rows[r]->values[c]);
        }
        m_shownRows[v] = r;
    }
    update();
}

void CTWSGridCtrl::ShowCellValue(int visibleRow, int col, const QVariant& value) {
    if (!m_redraw)
        return;
    QWidget* editor = Editor(visibleRow, col);
    if (!editor)
        return;
    // The change handlers return at once while the flag is set, so showing a value is never stored
    // again as a user's edit. The old state is restored because callers such as ReloadChoices have
    // already raised it.
    const bool wasSuppressed = m_suppressed;
    m_suppressed = true;
    const ColInfo& info = *m_columns[col];
    switch (info.Type()) {
    case tws::kColWholeNumber:
    case tws::kColNumber:
    case tws::kColCurrency: {
        // A text that is no number stays as typed, so the user sees what the host refuses.
        QString text;
        // The last branch is reached for an empty value or one of the wrong type. It shows the
        // text kept for the cell, or nothing when none is kept.
        if (info.Type() == tws::kColWholeNumber && IsType(value, QMetaType::Int))
            text = QString::number(value.toInt());
        else if (info.Type() == tws::kColNumber && IsType(value, QMetaType::Double))
            text = FormatNumber(value.toDouble());
        else if (info.Type() == tws::kColCurrency && IsType(value, qMetaTypeId<Currency>()) &&
                 !value.value<Currency>().IsNull())
            text = FormatCurrency(value.value<Currency>());
        else if (const int row = m_topRow + visibleRow; row < RowCount())
            text = GetTypedText(row, col);
        static_cast<QLineEdit*>(editor)->setText(text);
        break;
    }
    case tws::kColText:
        static_cast<QLineEdit*>(editor)->setText(IsType(value, QMetaType::QString) ? value.toString()
                                                                                   : QString());
        break;
    case tws::kColReadOnlyText:
        static_cast<QLabel*>(editor)->setText(IsType(value, QMetaType::QString) ? " " + value.toString()
                                                                                : QString());
        break;
    case tws::kColDate: {
        auto* date = static_cast<CPXDateCtrl*>(editor);
        DateTime shown;
        // A plain double is accepted as a day number besides DateTime; a value of another type
        // leaves the default-constructed date.
        if (IsType(value, qMetaTypeId<DateTime>()))
            shown = value.value<DateTime>();
        else if (IsType(value, QMetaType::Double))
            shown = DateTime(value.toDouble());
        // Day 0 is the old marker of "no date", never a date a herd holds.
        if (shown.IsValid() && shown.Days() == 0.0)
            shown = DateTime::Null();
        date->SetDate(shown);
        break;
    }
    case tws::kColChoice: {
        auto* box = static_cast<CCJFlatComboBox*>(editor);
        if (!IsType(value, QMetaType::QString)) {
            box->setCurrentIndex(-1);
            if (box->isEditable())
                box->setEditText(QString());
        } else if (box->isEditable()) {
            QLineEdit* edit = box->lineEdit();
            // The box the user is typing in already shows this value. setText drops the selection
            // and moves the cursor to the end, so both are saved and restored; otherwise typing
            // would go on in the wrong place.
            if (box->hasFocus() && edit->text() == value.toString()) {
                const int start = edit->selectionStart();
                const int length = edit->selectedText().size();
                const int cursor = edit->cursorPosition();
                edit->setText(value.toString());
                if (start >= 0)
                    edit->setSelection(start, length);
                else
                    edit->setCursorPosition(cursor);
            } else {
                // The index is set first, because selecting an item writes its spelling into the
                // edit field. The stored text then replaces it, which also covers a text that is
                // not in the list.
                box->setCurrentIndex(FindExact(box, value.toString()));
                box->setEditText(value.toString());
            }
        } else {
            box->setCurrentIndex(FindExact(box, value.toString()));
        }
        break;
    }
    case tws::kColCheckBox: {
        auto* check = static_cast<QCheckBox*>(editor);
        // Only 1 and 2 have a state of their own; every other value, an empty one included, shows
        // as unchecked.
        const int state = IsType(value, QMetaType::Int) ? value.toInt() : 0;
        check->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        break;
    }
    default:
        break;
    }
    m_suppressed = wasSuppressed;
}

void CTWSGridCtrl::LayoutColumns() {
    if (!m_redraw)
        return;
    const int width = std::max(0, ClientRect().width() - m_markerWidth);
    m_layingOut = true;
    m_header->setGeometry(m_markerWidth, 1, width, m_headerHeight);
    int used = 0;
    std::vector<int> widths;
    for (int c = 0; c < ColCount(); ++c) {
        // The last header section takes what rounding leaves over. At a width of 401 and shares of
        // 30, 30 and 40 percent, the header gets 120, 120 and 161, while the editors below get
        // 120, 120 and 160.
        const int w =
            c + 1 < ColCount() ? static_cast<int>(m_columns[c]->widthPercent / 100.0 * width) : width - used;
        widths.push_back(std::max(0, w));
        used += w;
        m_header->resizeSection(c, std::max(0, w));
    }
    m_layingOut = false;
    for (int v = 0; v < VisibleRows(); ++v) {
        int x = m_markerWidth;
        const int top = m_headerHeight + v * m_rowHeight;
        for (int c = 0; c < static_cast<int>(m_editorRows[v].size()); ++c) {
            // The editors follow the percentages; the last header item alone takes the rest.
            const int w = static_cast<int>(m_columns[c]->widthPercent / 100.0 * width);
            QWidget* editor = m_editorRows[v][c];
            // A check box is a square of the row height, centred in its column: in a column 60
            // wide with rows of 20 it starts 20 pixels in.
            if (qobject_cast<QCheckBox*>(editor))
                editor->setGeometry(x + std::max(0, (w - m_rowHeight) / 2), top, m_rowHeight, m_rowHeight);
            else
                editor->setGeometry(x, top, std::max(0, w), m_rowHeight);
            x += w;
        }
    }
    update();
}

void CTWSGridCtrl::OnHeaderTrackEnd() {
    const int section = m_trackedSection;
    // Cleared at once, so that a later click on the header without a drag does not set a width
    // again.
    m_trackedSection = -1;
    if (section < 0 || section >= ColCount())
        return;
    const int available = ClientRect().width() - m_markerWidth;
    const int newWidth = m_header->sectionSize(section);
    if (available <= 0 || newWidth < 1)
        return;
    // The width is kept as a whole percentage so that it follows the window. A section dragged to
    // 133 of 400 pixels becomes 33 percent, and LayoutColumns then draws it 132 wide.
    m_columns[section]->widthPercent = newWidth * 100 / available;
    LayoutColumns();
}

// ---- user edits -----------------------------------------------------------------------------

CTWSGridCtrl::EditorPos CTWSGridCtrl::FindEditor(const QWidget* widget) const {
    if (!widget)
        return {};
    for (int v = 0; v < VisibleRows(); ++v)
        for (int c = 0; c < static_cast<int>(m_editorRows[v].size()); ++c) {
            const QWidget* editor = m_editorRows[v][c];
            // The focus is often on a part inside the editor, such as the field of a date cell or
            // of an editable choice, so descendants count as the cell too.
            if (editor == widget || editor->isAncestorOf(widget))
                return {v, c};
        }
    return {};
}

CTWSGridCtrl::EditorPos CTWSGridCtrl::FocusedEditor() const {
    return FindEditor(QApplication::focusWidget());
}

void CTWSGridCtrl::OnEditChange(QWidget* editor) {
    if (m_suppressed)
        return;
    const EditorPos pos = FindEditor(editor);
    if (!pos.Found())
        return;
    const QString text = static_cast<QLineEdit*>(editor)->text();
    const int type = m_columns[pos.col]->Type();
    // Text columns store the text as it stands; the numeric types replace it by the parsed value,
    // which is invalid for a text that is no number.
    QVariant value = text;
    if (type == tws::kColWholeNumber || type == tws::kColNumber || type == tws::kColCurrency) {
        value = type == tws::kColWholeNumber ? ParseWholeNumber(text)
                : type == tws::kColNumber    ? ParseNumber(text)
                                             : ParseCurrency(text);
        // The kept text is updated before StoreUserValue, whose refresh may show the cell again.
        // In a kColKeepTypedText column "abc" is kept beside an empty value; a readable number or
        // a blank text removes it.
        if (const int row = m_topRow + pos.visibleRow; row < RowCount()) {
            if (!value.isValid() && !text.trimmed().isEmpty() &&
                (m_columns[pos.col]->flags & tws::kColKeepTypedText))
                m_rows[row]->typed[pos.col] = text;
            else
                m_rows[row]->typed.erase(pos.col);
        }
    }
    StoreUserValue(editor, value, true, true, true);
}

void CTWSGridCtrl::OnChoiceSelChange(QWidget* editor, int index) {
    // An index below 0 means that the selection was cleared, which is no choice to store.
    if (m_suppressed || index < 0)
        return;
    StoreUserValue(editor, static_cast<QComboBox*>(editor)->itemText(index), true,
                   static_cast<QComboBox*>(editor)->isEditable(), true);
}

void CTWSGridCtrl::OnChoiceEditChange(QWidget* editor) {
    if (m_suppressed)
        return;
    StoreUserValue(editor, static_cast<QComboBox*>(editor)->currentText(), true, true, true);
}

void CTWSGridCtrl::OnDateChange(QWidget* editor) {
    if (m_suppressed)
        return;
    // The last argument is false, so a change of date does not select the row again; that was done
    // when the editor took the focus.
    StoreUserValue(editor, QVariant::fromValue(static_cast<CPXDateCtrl*>(editor)->GetDate()), true, false,
                   false);
}

void CTWSGridCtrl::OnCheckClicked(QWidget* editor) {
    if (m_suppressed)
        return;
    const Qt::CheckState state = static_cast<QCheckBox*>(editor)->checkState();
    // A click stores the value and raises CellChanged, but it neither turns the new row into an
    // ordinary one nor moves the current row.
    StoreUserValue(editor,
                   state == Qt::Checked            ? 1
                   : state == Qt::PartiallyChecked ? 2
                                                   : 0,
                   false, false, false);
}

void CTWSGridCtrl::StoreUserValue(QWidget* editor, const QVariant& value, bool mayCommit, bool textEditor,
                                  bool selectRow) {
    // The common end of the change handlers. mayCommit lets the edit turn the new row into an
    // ordinary one, textEditor asks for the typed text and cursor to be restored afterwards, and
    // selectRow makes the row current and raises CurSelChanged.
    const EditorPos pos = FindEditor(editor);
    if (!pos.Found())
        return;
    const int r = m_topRow + pos.visibleRow;
    const int c = pos.col;
    if (r >= RowCount())
        return;
    // Stored before anything else, so that the refreshes below and the signal handlers already
    // find the new value.
    m_rows[r]->values[c] = value;
    if (mayCommit && IsNewRow(r)) {
        // What the user typed, and where, survives the refresh below.
        QLineEdit* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit && qobject_cast<QComboBox*>(editor))
            edit = static_cast<QComboBox*>(editor)->lineEdit();
        const QString typed = edit ? edit->text() : QString();
        const int selStart = edit ? edit->selectionStart() : -1;
        const int selLength = edit ? edit->selectedText().size() : 0;
        const int cursor = edit ? edit->cursorPosition() : 0;
        // A fresh blank row at the end takes over as the new row, and row r becomes ordinary
        // without moving. The refresh after it reveals the remaining cells of row r.
        m_rows.push_back(MakeBlankRow());
        EnsureVisibleImpl(r, false);
        BuildEditorRows();
        RefreshEditors();
        if (textEditor && edit) {
            // setText raises textChanged; unsuppressed, it would come back here as a second edit.
            m_suppressed = true;
            edit->setText(typed);
            if (selStart >= 0)
                edit->setSelection(selStart, selLength);
            else
                edit->setCursorPosition(cursor);
            m_suppressed = false;
        }
        // RowAdded goes out before CellChanged, so a host learns of the row before it is told
        // about a cell in it.
        emit RowAdded(r);
    }
    emit CellChanged(r, c);
    if (selectRow) {
        SelectRow(r);
        emit CurSelChanged();
    }
}

void CTWSGridCtrl::OnEditorFocusIn(QWidget* editor) {
    const EditorPos pos = FindEditor(editor);
    if (pos.Found()) {
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            // The whole text is selected on entry, so typing replaces the old value.
            edit->selectAll();
        }
        SelectRow(m_topRow + pos.visibleRow);
        // Raised each time a cell takes the focus, even when the current row stays the same.
        emit CurSelChanged();
    }
    emit SetFocus();
}

void CTWSGridCtrl::OnEditorFocusOut(QWidget* editor) {
    // Only plain edits are rewritten. In a kColKeepTypedText column ShowCellValue finds the kept
    // text and puts it back, so there it stays visible.
    const EditorPos pos = FindEditor(editor);
    if (pos.Found() && qobject_cast<QLineEdit*>(editor) && m_topRow + pos.visibleRow < RowCount()) {
        // Show the stored value again: "3" reads "3.00", a text that is no number disappears.
        ShowCellValue(pos.visibleRow, pos.col, m_rows[m_topRow + pos.visibleRow]->values[pos.col]);
    }
    emit KillFocus();
}

// ---- active cell and keyboard ---------------------------------------------------------------

void CTWSGridCtrl::SetActiveCell(int row, int col) {
    CheckRow(row);
    CheckCol(col);
    if (!m_redraw)
        return;
    SetActiveCellImpl(row, col);
}

void CTWSGridCtrl::SetActiveCellImpl(int row, int col) {
    if (!FocusCell(row, col))
        ThrowInvalidArgument(); // the row is not on screen (the grid is too low for it)
}

bool CTWSGridCtrl::FocusCell(int row, int col) {
    if (!m_redraw || row < 0 || row >= RowCount() || col < 0 || col >= ColCount())
        return false;
    // Scrolling comes first, as Editor() knows only the rows on screen and m_topRow may change
    // here.
    EnsureVisibleImpl(row, true);
    QWidget* editor = Editor(row - m_topRow, col);
    if (!editor)
        return false;
    editor->setFocus(Qt::TabFocusReason);
    // Check boxes are not connected to OnEditorFocusIn, so the row is selected here for every kind
    // of cell.
    SelectRow(row);
    return true;
}

void CTWSGridCtrl::GetActiveCell(int* row, int* col) const {
    const EditorPos pos = FocusedEditor();
    if (row)
        *row = pos.Found() ? m_topRow + pos.visibleRow : -1;
    if (col)
        *col = pos.Found() ? pos.col : -1;
}

bool CTWSGridCtrl::IsTabStopColumn(int col) const {
    // Editors set to read-only still count, so their text can be reached with the keyboard; only
    // label columns are skipped.
    return m_columns[col]->Type() != tws::kColReadOnlyText;
}

bool CTWSGridCtrl::IsTabStop(int row, int col) const {
    // Of the new row only the first cell is shown.
    return IsTabStopColumn(col) && (!IsNewRow(row) || col == 0);
}

bool CTWSGridCtrl::NextTabStop(int* row, int* col, bool back) const {
    const long cols = ColCount();
    const long cells = static_cast<long>(RowCount()) * cols;
    if (cells == 0)
        return false;
    long at = static_cast<long>(*row) * cols + *col;
    // At most one full round. Its last step returns to the starting cell, so a lone tab stop finds
    // itself and a grid without one answers false with *row and *col unchanged.
    for (long step = 0; step < cells; ++step) {
        // Cells are numbered row by row. With 6 cells, going on from 5 gives 0; going back from 0
        // gives -1, whose remainder is still -1 in C++, and adding 6 makes it 5.
        at = ((back ? at - 1 : at + 1) % cells + cells) % cells;
        const int r = static_cast<int>(at / cols);
        const int c = static_cast<int>(at % cols);
        if (IsTabStop(r, c)) {
            *row = r;
            *col = c;
            return true;
        }
    }
    return false;
}

void CTWSGridCtrl::OnTab(bool back) {
    // Tab walks the editable cells row by row and wraps from the last to the first; moving to a
    // cell scrolls it into view. A key never fails: a grid without such a cell keeps the focus.
    const EditorPos pos = FocusedEditor();
    // With no cell in focus the search starts just outside the grid's order: forward from the last
    // cell, so that it wraps to the first, and backward from the first.
    int row = back ? 0 : RowCount() - 1;
    int col = back ? 0 : ColCount() - 1;
    if (pos.Found()) {
        row = m_topRow + pos.visibleRow;
        col = pos.col;
    }
    if (row < 0 || !NextTabStop(&row, &col, back))
        return;
    FocusCell(row, col);
}

bool CTWSGridCtrl::focusNextPrevChild(bool next) {
    // Qt passes Tab from an editor up to its parent, which brings keys here from cells without the
    // event filter. Once a cell has the focus, Tab stays inside the grid.
    if (FocusedEditor().Found()) {
        OnTab(!next);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void CTWSGridCtrl::MoveActiveCell(bool moveBack) {
    if (!m_redraw)
        return;
    const EditorPos pos = FocusedEditor();
    if (!pos.Found())
        return;
    int n = m_topRow + pos.visibleRow;
    int a = pos.col;
    const int cols = ColCount();
    const int rows = RowCount();
    for (long step = 0; step < static_cast<long>(cols) * rows; ++step) {
        if (!moveBack) {
            if (++a >= cols) {
                a = 0;
                if (++n >= rows)
                    n = 0;
            }
            // Only column 0 of the new row is visible, so the step after it wraps to the top: with
            // the new row at 4, moving on from (4, 0) reaches (0, 0).
            if (m_enableNewRow && IsNewRow(n) && a != 0) {
                n = 0;
                a = 0;
            }
        } else {
            if (--a < 0) {
                a = cols - 1;
                if (--n < 0) {
                    // Going back from the first cell wraps to the last row; if that is the new
                    // row, its first column is the one cell to land on.
                    n = rows - 1;
                    if (m_enableNewRow)
                        a = 0;
                }
            }
        }
        if (!IsTabStopColumn(a))
            continue;
        FocusCell(n, a);
        return;
    }
}

// ---- window events --------------------------------------------------------------------------

bool CTWSGridCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_header->viewport()) {
        // The section is known only after a drag has changed a width. The event is passed on in
        // either case, so the header can finish its own handling.
        if (event->type() == QEvent::MouseButtonRelease && m_trackedSection >= 0)
            OnHeaderTrackEnd();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tabKey = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // For a date cell this filter was installed last and so runs first; Tab is consumed before
        // the date editor could take it for an edit. Combinations with Ctrl or Alt are left alone.
        if (tabKey && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            OnTab(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    } else if (event->type() == QEvent::Wheel) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A cell with the focus keeps the wheel for itself, so its value can still be changed that
        // way on purpose.
        if (widget && !widget->hasFocus()) {
            // A turn of the wheel over a cell scrolls the rows; it never changes the cell.
            QApplication::sendEvent(m_scrollBar, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CTWSGridCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    LayoutColumns();
    // A new height changes how many rows fit, so editors are added or removed before the top row
    // is corrected. Growing from 8 to 10 rows with 20 stored and the top at 12 moves the top to
    // 10.
    BuildEditorRows();
    ClampTopRow();
    RefreshEditors();
    UpdateScrollBar();
}

void CTWSGridCtrl::wheelEvent(QWheelEvent* event) {
    QApplication::sendEvent(m_scrollBar, event);
}

void CTWSGridCtrl::mousePressEvent(QMouseEvent* event) {
    const int y = static_cast<int>(event->position().y());
    if (y >= m_headerHeight && m_rowHeight > 0) {
        // With a header of 22 and rows of 20, a press at y = 65 gives 43 / 20 = 2, the third row
        // on screen.
        const int row = (y - m_headerHeight) / m_rowHeight;
        if (row < RowCapacity()) {
            // A press below the last row selects the last ordinary row, because SelectRow clamps
            // the number.
            SelectRow(m_topRow + row);
            emit CurSelChanged();
        }
    }
    QWidget::mousePressEvent(event);
}

void CTWSGridCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect bounds = ClientRect();
    painter.fillRect(bounds, palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(bounds.topLeft(), bounds.topRight());
    painter.drawLine(bounds.topLeft(), bounds.bottomLeft());
    painter.setPen(Qt::white);
    painter.drawLine(bounds.bottomLeft(), bounds.bottomRight());
    painter.drawLine(bounds.topRight(), bounds.bottomRight());

    const int capacity = RowCapacity();
    const int h = m_rowHeight;
    const int m = m_markerWidth;
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    // The marker belongs to a stored row, so it is moved into screen rows and left out when that
    // row is scrolled out of view.
    const int current = m_curSel - m_topRow;
    if (m_curSel >= 0 && current >= 0 && current < capacity) {
        const int y0 = m_headerHeight + current * h;
        // Points right and keeps a quarter of the strip free on each side: with m = 16 and h = 20
        // it spans x from 4 to 12, with its tip 10 below the top of the row.
        const QPoint triangle[3] = {{m / 4, y0 + h / 4}, {m / 4, y0 + h - h / 4}, {m - m / 4, y0 + h / 2}};
        painter.drawPolygon(triangle, 3);
    }
    if (m_enableNewRow && m_newRowPresent) {
        const int visible = RowCount() - 1 - m_topRow;
        if (visible >= 0 && visible < capacity && visible != current) {
            const int y0 = m_headerHeight + visible * h;
            const QRect r = QRect(QPoint(0, y0), QPoint(m, y0 + h)).adjusted(m / 4, h / 4, -m / 4, -h / 4);
            const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom(), w = rt - l;
            const QPoint star[5] = {{l + w / 2, t},
                                    {l + 4 * w / 5, b},
                                    {l, t + 2 * (b - t) / 5},
                                    {rt, t + 2 * (b - t) / 5},
                                    {l + w / 5, b}};
            // The five points are listed in the order of a star drawn in one stroke, so its lines
            // cross; winding fill colours the middle too, which the default odd-even rule would
            // leave empty.
            painter.drawPolygon(star, 5, Qt::WindingFill);
        }
    }
}
