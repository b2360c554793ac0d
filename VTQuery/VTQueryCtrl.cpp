/*
 * Draws a table of query criteria and edits it through child widgets laid over the active cell of
 * the selected row. The criteria live in m_criteria; user events become calls on it, after which
 * rows are repainted and editors placed again. The selection, the active column and m_firstVisible
 * together decide where the editors stand, so code that changes them has to bring the display in
 * line. Calls from the host take the same path, and changes made by the user are also announced
 * with QueryFieldChanged.
 */
#include "VTQuery/VTQueryCtrl.h"

#include "VTQuery/RelativeDate.h"
#include "VTQuery/VTComboBox.h"
#include "VTQuery/VTSpinButtonCtrl.h"
#include "VTQuery/VTStringEdit.h"
#include "platform/core/Text.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <qdrawutil.h>

namespace {

// Bits to be combined with |: 1 + 2 + 4 + 8 gives kAll, 15. A heading, for example, leaves out
// kTop.
enum Side { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8, kAll = 15 };
constexpr int kEdge = 2; // width of an etched or sunken edge

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A groove: a shadow line with a light line inside it.
void DrawEtchedEdge(QPainter& painter, const QRect& r, int sides, const QPalette& palette) {
    const QColor dark = palette.color(QPalette::Mid);
    const QColor light = palette.color(QPalette::Light);
    // QRect's right and bottom are the last pixels inside the rectangle, so both lines of a groove
    // stay within r on all four sides.
    const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    auto line = [&](const QColor& c, int x1, int y1, int x2, int y2) {
        painter.setPen(c);
        painter.drawLine(x1, y1, x2, y2);
    };
    if (sides & kLeft) {
        line(dark, l, t, l, b);
        line(light, l + 1, t, l + 1, b);
    }
    if (sides & kTop) {
        line(dark, l, t, rr, t);
        line(light, l, t + 1, rr, t + 1);
    }
    if (sides & kRight) {
        line(dark, rr - 1, t, rr - 1, b);
        line(light, rr, t, rr, b);
    }
    if (sides & kBottom) {
        line(dark, l, b - 1, rr, b - 1);
        line(light, l, b, rr, b);
    }
}

} // namespace

// Creates the editors once and keeps them hidden; later code moves, fills and shows them instead
// of making new ones. All are children of this widget, which deletes them.
CVTQueryCtrl::CVTQueryCtrl(QWidget* parent) : QWidget(parent) {
    // Sizes are given for 96 dots per inch and cut to whole pixels: at 120 the scale is 1.25, so
    // rows are 25 high, the heading 27 and the font 17.
    const double scale = logicalDpiY() / 96.0;
    m_rowHeight = static_cast<int>(scale * 20);
    m_headingHeight = static_cast<int>(scale * 22);
    // Liberation Sans stands in where Arial is missing; both have the same metrics.
    m_tableFont = QFont(QStringLiteral("Arial"));
    m_tableFont.setPixelSize(static_cast<int>(scale * 14));
    m_tableFont.setWeight(QFont::Normal);
    m_headingFont = m_tableFont;
    m_headingFont.setWeight(QFont::Bold);
    m_headingFont.setItalic(true);
    // Tells Qt not to clear the background, so paintEvent must cover the whole update area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);

    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->hide();
    // actionTriggered comes before the scroll bar takes over its new value, which lets
    // OnScrollAction replace the position with its own.
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, &CVTQueryCtrl::OnScrollAction);

    m_fieldList = new CVTComboBox(1, this);
    m_fieldList->setObjectName("fieldList");
    m_fieldList->setMaxVisibleItems(16);
    m_operatorList = new CVTComboBox(2, this);
    m_operatorList->setObjectName("operatorList");
    m_operatorList->setMaxVisibleItems(8);
    m_choiceList = new CVTComboBox(3, this);
    m_choiceList->setObjectName("choiceList");
    m_choiceList->setMaxVisibleItems(8);
    m_textEdit = new CVTStringEdit(this);
    m_textEdit->setObjectName("textEdit");
    m_intEdit = new CVTStringEdit(this);
    m_intEdit->setObjectName("wholeNumberEdit");
    m_floatEdit = new CVTStringEdit(this);
    m_floatEdit->setObjectName("decimalEdit");
    m_countDisplay = new QLabel(this);
    m_countDisplay->setObjectName("countDisplay");
    m_countDisplay->setAlignment(Qt::AlignCenter);
    m_countDisplay->setAutoFillBackground(true);
    m_countDisplay->setBackgroundRole(QPalette::Base);
    m_countDisplay->setFocusPolicy(Qt::TabFocus);
    m_spin = new CVTSpinButtonCtrl(this);
    m_spin->setObjectName("spin");
    m_unitList = new CVTComboBox(3, this);
    m_unitList->setObjectName("unitList");
    m_unitList->setMaxVisibleItems(8);
    m_directionList = new CVTComboBox(3, this);
    m_directionList->setObjectName("directionList");
    m_directionList->setMaxVisibleItems(8);
    // Without the explicit hide, the children would appear together with the control. The geometry
    // is a placeholder until PlaceEditors moves them over a cell.
    for (QWidget* editor :
         std::initializer_list<QWidget*>{m_fieldList, m_operatorList, m_choiceList, m_textEdit, m_intEdit,
                                         m_floatEdit, m_countDisplay, m_spin, m_unitList, m_directionList}) {
        editor->setFont(m_tableFont);
        editor->setGeometry(0, 0, 40, 20);
        editor->hide();
    }

    // activated is raised by the user's choice and not by setCurrentIndex, so filling the lists
    // from code does not change the criteria.
    connect(m_fieldList, &QComboBox::activated, this, &CVTQueryCtrl::OnFieldChosen);
    connect(m_operatorList, &QComboBox::activated, this, &CVTQueryCtrl::OnOperatorChosen);
    connect(m_choiceList, &QComboBox::activated, this, &CVTQueryCtrl::OnChoiceChosen);
    connect(m_unitList, &QComboBox::activated, this, &CVTQueryCtrl::OnUnitChosen);
    connect(m_directionList, &QComboBox::activated, this, &CVTQueryCtrl::OnDirectionChosen);
    connect(m_spin, &CVTSpinButtonCtrl::stepped, this, &CVTQueryCtrl::OnSpin);
    // The text goes into the criteria with each edit, so no separate commit is needed when the
    // editor closes. textEdited does not fire for setText, which keeps PlaceEditors from writing
    // back what it has just read.
    connect(m_textEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_criteria.SelectedRow() < 0)
            return;
        m_criteria.SetText(m_criteria.SelectedRow(), text);
        FireFieldChanged();
    });
    connect(m_intEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_criteria.SelectedRow() < 0)
            return;
        m_criteria.SetWholeNumber(m_criteria.SelectedRow(), text.toStdString());
        FireFieldChanged();
    });
    connect(m_floatEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_criteria.SelectedRow() < 0)
            return;
        m_criteria.SetDecimalNumber(m_criteria.SelectedRow(), text.toStdString());
        FireFieldChanged();
    });

    FillDateLists();
    // The table starts with its new-criterion row, so there is a row to click before any criterion
    // exists.
    m_criteria.CreateNewCriterionRow();
    RepaintRow(0);
}

CVTQueryCtrl::~CVTQueryCtrl() = default;

// ---------------------------------------------------------------- geometry

int CVTQueryCtrl::ClientWidth() const {
    // Uses isHidden, not isVisible: before the control is first shown, isVisible is false for a
    // bar that will take up room, whereas isHidden reflects the explicit hide or show.
    return width() - (m_scrollBar->isHidden() ? 0 : m_scrollBar->width());
}

// The side columns depend on the row height and the value column takes the rest. With a client
// width of 600 and rows of 20, the left edges are 0, 20, 220, 300 and 560, so the widths are 20,
// 200, 80, 260 and 40.
int CVTQueryCtrl::ColumnLeft(int column) const {
    const int w = ClientWidth();
    const int r = m_rowHeight;
    switch (column) {
    case 0:
        return 0;
    case 1:
        return r;
    case 2:
        return r + w / 3;
    case 3:
        return r + w / 3 + 4 * r;
    default:
        return w - 2 * r;
    }
}

// A column ends where the next begins, so cells leave no gap; the last one ends at the client
// width.
int CVTQueryCtrl::ColumnRight(int column) const {
    return column >= 4 ? ClientWidth() : ColumnLeft(column + 1);
}

QRect CVTQueryCtrl::CellRect(int row, int column) const {
    return QRect(ColumnLeft(column), RowTop(row), ColumnRight(column) - ColumnLeft(column), m_rowHeight);
}

// Counts complete rows: at a height of 200, with a heading of 22 and rows of 20, 178 / 20 gives 8.
// A control lower than its heading gives 0 instead of a negative count.
int CVTQueryCtrl::WholeRowsThatFit() const {
    return std::max(0, (height() - m_headingHeight) / m_rowHeight);
}

// ---------------------------------------------------------------- words of the cells

QString CVTQueryCtrl::HeadingText(int column) {
    static const char* const keys[] = {"", "Field", "R'ship", "Value", "Show?"};
    if (column < 1 || column > 4)
        return QString();
    return Q(m_criteria.Words().Lookup(keys[column]));
}

// Returns an empty string for a row or column without text, so the painting code needs no checks
// of its own.
QString CVTQueryCtrl::CellText(int row, int column) {
    if (row < 0 || row >= m_criteria.RowCount())
        return QString();
    const CField& field = m_criteria.Row(row);
    // An OR row holds no criterion, so its text comes back whatever the column; this test must
    // come before the definition is used.
    if (field.m_orRow)
        return Q(m_criteria.Words().OrText());
    const CFieldDef* def = m_criteria.DefOfRow(row);
    switch (column) {
    case kFieldColumn:
        return def ? Q(def->m_name) : QString();
    case kOperatorColumn:
        if (field.IsNewCriterionRow())
            return QString();
        return Q(m_criteria.OperatorWord(field.m_operator, def ? def->m_type : -1));
    case kValueColumn:
        // The same three operators are barred from having a value editor in PlaceEditors; the two
        // tests must agree, or a cell could show a value that cannot be edited.
        if (!def || field.m_operator == 0 || field.m_operator == 7 || field.m_operator == 8)
            return QString();
        return Q(m_criteria.ValueText(row, true));
    default:
        return QString();
    }
}

// ---------------------------------------------------------------- painting

void CVTQueryCtrl::DrawDropArrow(QPainter& painter, const QRect& cell) {
    const int size = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // right() is the last pixel inside the cell, hence the + 1. With a cell from 220 to 299 and a
    // button 16 wide, the box starts at 300 - 16 - 2 = 282 and leaves the etched edge free.
    QRect box(cell.right() + 1 - size - kEdge, cell.top() + kEdge, size, cell.height() - 2 * kEdge);
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = box;
    option.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
    option.rect = box.adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
}

// Paints the heading, then the rows from m_firstVisible down to the end of the update area. The
// active cell of the selected row gets its edge but no text.
void CVTQueryCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPalette pal = palette();
    const QRect update = event->rect();
    painter.fillRect(update, pal.color(QPalette::Base));
    const int w = ClientWidth();
    const QRect bounds(0, 0, w, height());
    qDrawShadePanel(&painter, bounds, pal, true, kEdge);

    painter.setFont(m_headingFont);
    for (int column = 1; column <= 4; ++column) {
        const QRect cell(ColumnLeft(column), 0, ColumnRight(column) - ColumnLeft(column), m_headingHeight);
        DrawEtchedEdge(painter, cell, kLeft | kRight | kBottom, pal);
        painter.setPen(pal.color(QPalette::Text));
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, HeadingText(column));
    }

    const int selected = m_criteria.SelectedRow();
    const int active = m_criteria.ActiveColumn();
    for (int row = m_firstVisible; row < m_criteria.RowCount(); ++row) {
        const int top = RowTop(row);
        // Rows run downwards, so the first one below the update area ends the loop, while one
        // above it is merely skipped.
        if (top > update.bottom())
            break;
        if (top + m_rowHeight <= update.top())
            continue;
        const CField& field = m_criteria.Row(row);
        // An OR row is drawn as a single cell across the whole client width, without marker,
        // arrows or tick box.
        if (field.m_orRow) {
            const QRect cell(0, top, w, m_rowHeight);
            DrawEtchedEdge(painter, cell, kAll, pal);
            painter.setFont(m_headingFont);
            painter.setPen(pal.color(QPalette::Text));
            painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, CellText(row, 1));
            continue;
        }
        const bool isSelected = row == selected;
        const bool hasField = m_criteria.DefOfRow(row) != nullptr;

        const QRect marker = CellRect(row, 0);
        DrawEtchedEdge(painter, marker, kTop | kRight | kBottom, pal);
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (isSelected) {
            const int mw = marker.width(), mh = marker.height();
            // A triangle pointing right, inset by a quarter of the cell. In a cell of 20 by 20 its
            // corners are (5, 5), (5, 15) and (15, 10) from the top left.
            const QPolygon triangle({QPoint(marker.left() + mw / 4, marker.top() + mh / 4),
                                     QPoint(marker.left() + mw / 4, marker.bottom() + 1 - mh / 4),
                                     QPoint(marker.right() + 1 - mw / 4, marker.top() + mh / 2)});
            painter.setPen(Qt::black);
            painter.setBrush(Qt::black);
            painter.drawPolygon(triangle);
        } else if (field.IsNewCriterionRow()) {
            const QRect s = marker.adjusted(marker.width() / 4, marker.height() / 4, -marker.width() / 4,
                                            -marker.height() / 4);
            const int sw = s.width(), sh = s.height();
            // The corners are listed in the order in which a five-pointed star is drawn in one
            // stroke, so the outline crosses itself. Sorting them around the edge would give a
            // plain pentagon.
            const QPolygon star(
                {QPoint(s.left() + sw / 2, s.top()), QPoint(s.left() + 4 * sw / 5, s.bottom()),
                 QPoint(s.left(), s.top() + 2 * sh / 5), QPoint(s.right(), s.top() + 2 * sh / 5),
                 QPoint(s.left() + sw / 5, s.bottom())});
            painter.setPen(Qt::black);
            painter.setBrush(Qt::black);
            painter.drawPolygon(star, Qt::WindingFill); // the inner pentagon filled too
        }
        // Resets the brush so that the black fill does not carry over to later drawing.
        painter.setBrush(Qt::NoBrush);

        painter.setFont(m_tableFont);
        for (int column = kFieldColumn; column <= kValueColumn; ++column) {
            const QRect cell = CellRect(row, column);
            DrawEtchedEdge(painter, cell, kAll, pal);
            if (isSelected && active == column)
                continue; // the editor covers it
            // The new-criterion row has no operator to choose yet, so neither text nor arrow is
            // drawn.
            if (column == kOperatorColumn && field.IsNewCriterionRow())
                continue;
            const QString text = CellText(row, column);
            if (column == kValueColumn && text.isEmpty())
                continue;
            QRect textRect = cell.adjusted(5, 0, -kEdge, 0);
            if (column != kValueColumn) {
                DrawDropArrow(painter, cell);
                // The text stops at the arrow rather than running under it.
                textRect.setRight(cell.right() - kEdge - style()->pixelMetric(QStyle::PM_ScrollBarExtent) -
                                  1);
            }
            painter.setPen(pal.color(QPalette::Text));
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        }
        const QRect show = CellRect(row, kShowColumn);
        DrawEtchedEdge(painter, show, kLeft | kTop | kBottom, pal);
        // Rows without a definition get no tick box, which matches mousePressEvent, where a click
        // on them flips nothing.
        if (hasField) {
            QStyleOptionButton option;
            option.initFrom(this);
            // A square box centred in the cell inside its edges.
            const QRect inside =
                show.adjusted(2 * kEdge - 1, 2 * kEdge - 1, -(2 * kEdge - 1), -(2 * kEdge - 1));
            // The smaller side sets the size: a cell of 40 by 20 less 3 pixels all round is 34 by
            // 14, so the box is 14 by 14.
            const int side = std::min(inside.width(), inside.height());
            option.rect = QRect(0, 0, side, side);
            option.rect.moveCenter(inside.center());
            option.state |= field.m_show ? QStyle::State_On : QStyle::State_Off;
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
        }
    }
}

// Repaints one row and, if it is the selected one, puts its editors in step with the criteria. A
// row of -1, passed when nothing was selected, places no editors.
void CVTQueryCtrl::RepaintRow(int row) {
    // Comes first because it can move m_firstVisible, and with it the place of the row.
    UpdateScrollBar();
    const QRect rect(0, RowTop(row), width(), m_rowHeight);
    if (rect.intersects(this->rect()))
        update(rect);
    if (row >= 0 && row == m_criteria.SelectedRow())
        PlaceEditors(false);
}

void CVTQueryCtrl::RepaintAll() {
    UpdateScrollBar();
    update();
}

// ---------------------------------------------------------------- scrolling

void CVTQueryCtrl::UpdateScrollBar() {
    const int rows = m_criteria.RowCount();
    const int fit = WholeRowsThatFit();
    const int available = height() - m_headingHeight;
    // Rounds up, so a partly visible row counts: 178 pixels with rows of 20 give a page of 9,
    // while WholeRowsThatFit gives 8.
    const int page = available > 0 ? (available + m_rowHeight - 1) / m_rowHeight : 0;
    const bool wasHidden = m_scrollBar->isHidden();
    if (fit < rows) {
        const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        m_scrollBar->setGeometry(width() - extent, 0, extent, height());
        // With 12 rows and a page of 9 the maximum is 4. Starting at row 4, the 8 whole rows reach
        // row 11, the last one.
        m_scrollBar->setRange(0, std::max(0, rows - page + 1));
        m_scrollBar->setPageStep(std::max(1, page));
        // Rows deleted at the end must not leave the table scrolled past them.
        m_firstVisible = std::min(m_firstVisible, m_scrollBar->maximum());
        m_scrollBar->setValue(m_firstVisible);
        m_scrollBar->show();
    } else {
        m_scrollBar->hide();
        // Every row fits: rows scrolled away could not be reached again.
        m_firstVisible = 0;
    }
    // Showing or hiding the bar changes ClientWidth and therefore the column edges, so the whole
    // table is repainted and not just one row.
    if (wasHidden != m_scrollBar->isHidden())
        update();
}

// Works out the first visible row itself instead of taking the bar's own step. Actions not listed
// leave it unchanged, and the slider is then put back to match.
void CVTQueryCtrl::OnScrollAction(int action) {
    const int rows = m_criteria.RowCount();
    const int fit = WholeRowsThatFit();
    const int page = m_scrollBar->pageStep();
    int first = m_firstVisible;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        if (first > 0)
            --first;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        if (first + fit < rows)
            ++first;
        break;
    case QAbstractSlider::SliderPageStepSub:
        // Moves by one row less than a page, so a row stays in view as a landmark. From row 4 with
        // a page of 9 this gives -4, which becomes 0.
        first = std::max(0, first - page + 1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        first += page - 1;
        // Stops where the last row is fully visible: with 12 rows and 8 fitting, a page down from
        // 0 first gives 8 and is then pulled back to 4.
        if (rows < fit + first)
            first = rows - fit;
        break;
    case QAbstractSlider::SliderMove:
        first = m_scrollBar->sliderPosition();
        break;
    default:
        break;
    }
    first = std::max(0, first);
    // Set even when the first row stays the same, because the bar may already have moved its
    // slider for this action.
    m_scrollBar->setSliderPosition(first);
    if (first == m_firstVisible)
        return;
    m_firstVisible = first;
    update();
    // The editors are separate widgets and do not move with the painted rows.
    PlaceEditors(false);
}

void CVTQueryCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateScrollBar();
    update();
    // Column widths depend on the control's width, so an open editor has to be fitted to its cell
    // again.
    PlaceEditors(false);
}

// ---------------------------------------------------------------- editors

void CVTQueryCtrl::HideValueEditors() {
    for (QWidget* editor :
         std::initializer_list<QWidget*>{m_choiceList, m_textEdit, m_intEdit, m_floatEdit, m_countDisplay,
                                         m_spin, m_unitList, m_directionList})
        editor->hide();
}

void CVTQueryCtrl::HideAllEditors() {
    m_fieldList->hide();
    m_operatorList->hide();
    HideValueEditors();
}

// Fills, moves and shows the editors for the selected row and active column, and hides the rest.
// It reads everything from the criteria, so it can be called after any change. With openList the
// active cell's list is also dropped down, which suits a click but not a mere refresh.
void CVTQueryCtrl::PlaceEditors(bool openList) {
    const int row = m_criteria.SelectedRow();
    if (row < 0 || row >= m_criteria.RowCount()) {
        HideAllEditors();
        return;
    }
    const CFieldDef* def = m_criteria.DefOfRow(row);
    const CField& field = m_criteria.Row(row);
    // A row cut off at the bottom counts as out of view: with 8 whole rows from row 0, row 8 gets
    // no editors.
    if (row < m_firstVisible || row > m_firstVisible + WholeRowsThatFit() - 1) {
        HideAllEditors();
        return;
    }
    const int active = m_criteria.ActiveColumn();

    // Field list: the row's definition, or the first entry for the new-criterion row.
    m_fieldList->setGeometry(CellRect(row, kFieldColumn));
    // An empty list has no entry to select, hence -1.
    int fieldEntry = m_fieldList->count() > 0 ? 0 : -1;
    for (int i = 0; i < m_fieldList->count(); ++i)
        if (m_fieldList->itemData(i).toLongLong() == field.m_fieldDefID) {
            fieldEntry = i;
            break;
        }
    m_fieldList->setCurrentIndex(fieldEntry);
    m_fieldList->setVisible(active == kFieldColumn);

    // Operator list: the operators offered for the row's field type, in their order.
    m_operatorList->setGeometry(CellRect(row, kOperatorColumn));
    // Refilled on each call because the words depend on both the language and the field type.
    m_operatorList->clear();
    const short type = def ? def->m_type : -1;
    for (short op : CQueryCriteria::OperatorsFor(type))
        m_operatorList->addItem(Q(m_criteria.OperatorWord(op, type)), static_cast<int>(op));
    // findData gives -1 for an operator not offered for this type, and the list then shows no
    // selection.
    m_operatorList->setCurrentIndex(m_operatorList->findData(static_cast<int>(field.m_operator)));
    m_operatorList->setVisible(active == kOperatorColumn && def);

    // Hiding all value editors first means the switch below has to show just those of the current
    // type; editors of the previous type cannot stay behind.
    HideValueEditors();
    const QRect valueCell = CellRect(row, kValueColumn);
    const bool valueEditable = def && field.m_operator != 0 && field.m_operator != 7 && field.m_operator != 8;
    if (active == kValueColumn && valueEditable) {
        switch (def->m_type) {
        case kWholeNumberField:
        case kTextField:
        case kDecimalField: {
            CVTStringEdit* edit = def->m_type == kWholeNumberField ? m_intEdit
                                  : def->m_type == kTextField      ? static_cast<CVTStringEdit*>(m_textEdit)
                                                                   : m_floatEdit;
            edit->setGeometry(valueCell);
            edit->show();
            // The text is set before the focus moves in, so whatever the editor does on gaining
            // focus applies to the new text.
            edit->setText(Q(m_criteria.EditText(row)));
            edit->setFocus();
            break;
        }
        case kDateField: {
            const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
            const int v = valueCell.width();
            // The count takes what three scroll bar widths leave, divided by three. A cell of 240
            // with an extent of 16 gives 64 for the count, 16 for the spin buttons and 80 for each
            // list, 240 in all.
            const int countWidth = std::max(0, (v - 3 * extent) / 3);
            int x = valueCell.left();
            m_countDisplay->setGeometry(x, valueCell.top(), countWidth, m_rowHeight);
            x += countWidth;
            m_spin->setGeometry(x, valueCell.top(), extent, m_rowHeight);
            x += extent;
            m_unitList->setGeometry(x, valueCell.top(), v / 3, m_rowHeight);
            x += v / 3;
            m_directionList->setGeometry(x, valueCell.top(), v / 3, m_rowHeight);
            m_countDisplay->show();
            m_spin->show();
            m_unitList->show();
            m_directionList->show();
            // Fills the widgets just placed; positions and contents are kept apart so that OnSpin
            // can refresh the contents alone.
            SyncDateEditors();
            break;
        }
        case kChoiceField: {
            m_choiceList->clear();
            for (const std::string& choice : def->m_choices)
                m_choiceList->addItem(Q(choice));
            const int index = field.m_value.toInt();
            // The stored value is a position in the choices. One outside the list selects nothing
            // instead of showing a wrong choice.
            m_choiceList->setCurrentIndex(index >= 0 && index < m_choiceList->count() ? index : -1);
            m_choiceList->setGeometry(valueCell);
            m_choiceList->show();
            if (openList)
                m_choiceList->showPopup();
            break;
        }
        default:
            break;
        }
    }
    // The popups open last, when the lists already have their final place and entries. The choice
    // list does the same inside its own case.
    if (openList && active == kFieldColumn)
        m_fieldList->showPopup();
    if (openList && active == kOperatorColumn && def)
        m_operatorList->showPopup();
}

// Reads the stored text again rather than tracking the count in the widgets, so the criteria
// remain the single source. "W-2" shows 2, the second unit and the first direction.
void CVTQueryCtrl::SyncDateEditors() {
    const int row = m_criteria.SelectedRow();
    if (row < 0)
        return;
    const CRelativeDate date = CRelativeDate::Parse(m_criteria.Row(row).m_value.toString().toStdString());
    m_countDisplay->setText(QString::number(date.m_count));
    m_unitList->setCurrentIndex(date.UnitIndex());
    m_directionList->setCurrentIndex(date.m_past ? 0 : 1);
}

// The order of the entries is fixed by other code: units follow CRelativeDate::UnitIndex, and
// SyncDateEditors expects past at 0 and future at 1.
void CVTQueryCtrl::FillDateLists() {
    CQueryWords& words = m_criteria.Words();
    m_unitList->clear();
    for (const char* key : {"Day(s)", "Week(s)", "Month(s)", "Quarter(s)", "Year(s)"})
        m_unitList->addItem(Q(words.Lookup(key)));
    m_directionList->clear();
    for (const char* key : {"Ago", "From Now"})
        m_directionList->addItem(Q(words.Lookup(key)));
}

// Widens the popup and not the list itself, so long names can be read in a narrow column. The
// width is raised for a longer name and left alone for a shorter one.
void CVTQueryCtrl::WidenFieldList(const QString& name) {
    const int wanted = QFontMetrics(m_tableFont).horizontalAdvance(name) +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (m_fieldList->view()->minimumWidth() < wanted)
        m_fieldList->view()->setMinimumWidth(wanted);
}

void CVTQueryCtrl::AddToFieldList(long defIndex) {
    // The list is kept in name order, as users look for a field by its name.
    const std::string& name = m_criteria.FieldDefs()[defIndex].m_name;
    int position = 0;
    // Passing over equal names puts a duplicate after those already there.
    while (position < m_fieldList->count() &&
           platform::CompareNoCase(m_fieldList->itemText(position).toStdString(), name) <= 0)
        ++position;
    // Sorting separates an entry's position from its definition, so the definition's index travels
    // as item data. OnFieldChosen and PlaceEditors go by that data, never by the position.
    m_fieldList->insertItem(position, Q(name), static_cast<qlonglong>(defIndex));
    WidenFieldList(Q(name));
}

void CVTQueryCtrl::RebuildFieldList() {
    m_fieldList->clear();
    for (long i = 0; i < static_cast<long>(m_criteria.FieldDefs().size()); ++i)
        AddToFieldList(i);
}

void CVTQueryCtrl::FireFieldChanged() {
    emit QueryFieldChanged(m_criteria.SelectedRow());
}

// ---------------------------------------------------------------- the user's edits

void CVTQueryCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int x = static_cast<int>(event->position().x());
    const int y = static_cast<int>(event->position().y());
    if (x < ColumnRight(0))
        m_criteria.SetActiveColumn(kNoColumn);
    else if (x < ColumnRight(kFieldColumn))
        m_criteria.SetActiveColumn(kFieldColumn);
    else if (x < ColumnRight(kOperatorColumn))
        m_criteria.SetActiveColumn(kOperatorColumn);
    else if (x < ColumnRight(kValueColumn))
        m_criteria.SetActiveColumn(kValueColumn);
    else if (x < ColumnRight(kShowColumn))
        m_criteria.SetActiveColumn(kShowColumn);

    // Division rounds towards zero, so a click in the heading would also give the first visible
    // row: (10 - 22) / 20 is 0. The test of y against the heading height is therefore needed.
    const int row = m_firstVisible + (y - m_headingHeight) / m_rowHeight;
    if (y < m_headingHeight || row >= m_criteria.RowCount()) {
        SetCurSel(-1);
        return;
    }
    // An OR row cannot be selected; the selection stays where it was and its editors close, as no
    // column is active.
    if (m_criteria.IsOrRow(row)) {
        m_criteria.SetActiveColumn(kNoColumn);
        PlaceEditors(false);
        return;
    }
    SetCurSel(m_criteria.RowToFieldIndex(row));
    // SetCurSel has already placed the editors, but with their lists closed; this second call
    // drops down the list of the clicked cell.
    PlaceEditors(true);
    // Asked for afresh, since the host's CurSelChanged handler runs within SetCurSel and may have
    // changed the criteria.
    const int selected = m_criteria.SelectedRow();
    // Only a criterion has a tick to flip; the new-criterion row shows none.
    if (m_criteria.ActiveColumn() == kShowColumn && selected >= 0 && m_criteria.DefOfRow(selected)) {
        m_criteria.ToggleShow(selected);
        RepaintRow(selected);
        FireFieldChanged();
    }
}

// A refused choice leaves everything as it was and sends no signal. After an accepted one,
// RepaintRow also refits the editors, as the new field may have another type and other operators.
void CVTQueryCtrl::OnFieldChosen(int index) {
    const int row = m_criteria.SelectedRow();
    if (row < 0 || index < 0)
        return;
    const int rowsBefore = m_criteria.RowCount();
    if (!m_criteria.ChooseField(row, m_fieldList->itemData(index).toLongLong()))
        return;
    RepaintRow(row);
    // Choosing a field can add a row at the end; it needs painting and may bring up the scroll
    // bar.
    if (m_criteria.RowCount() > rowsBefore)
        RepaintRow(m_criteria.RowCount() - 1);
    FireFieldChanged();
}

// Repaints the row because the new operator can add or remove the value, and PlaceEditors then
// decides again whether a value editor belongs there.
void CVTQueryCtrl::OnOperatorChosen(int index) {
    const int row = m_criteria.SelectedRow();
    if (row < 0 || index < 0 || !m_criteria.DefOfRow(row))
        return;
    m_criteria.ChooseOperator(row, static_cast<short>(m_operatorList->itemData(index).toInt()));
    RepaintRow(row);
    FireFieldChanged();
}

// No repaint is needed: the list covers the cell and already shows the choice. The unit and
// direction handlers rely on the same.
void CVTQueryCtrl::OnChoiceChosen(int index) {
    const int row = m_criteria.SelectedRow();
    if (row < 0 || index < 0 || !m_criteria.DefOfRow(row))
        return;
    m_criteria.ChooseChoice(row, index);
    FireFieldChanged();
}

void CVTQueryCtrl::OnUnitChosen(int index) {
    const int row = m_criteria.SelectedRow();
    if (row < 0 || index < 0 || !m_criteria.DefOfRow(row))
        return;
    m_criteria.ChooseUnit(row, index);
    FireFieldChanged();
}

void CVTQueryCtrl::OnDirectionChosen(int index) {
    const int row = m_criteria.SelectedRow();
    if (row < 0 || index < 0 || !m_criteria.DefOfRow(row))
        return;
    m_criteria.ChooseDirection(row, index);
    FireFieldChanged();
}

// The buttons do not change the displayed count themselves, so it is read back from the criteria
// after the step.
void CVTQueryCtrl::OnSpin(int step) {
    const int row = m_criteria.SelectedRow();
    if (row < 0 || !m_criteria.DefOfRow(row))
        return;
    m_criteria.StepCount(row, step);
    SyncDateEditors();
    FireFieldChanged();
}

// ---------------------------------------------------------------- automation

long CVTQueryCtrl::GetLanguageID() const {
    // The cast is there because Words() is not callable on a const object; nothing is modified
    // through it here.
    return const_cast<CQueryCriteria&>(m_criteria).Words().GetLanguageID();
}

// The date lists hold copies of their words, so they are filled again here. Headings and cells
// look their words up when painted.
void CVTQueryCtrl::SetLanguageID(long languageID) {
    m_criteria.Words().SetLanguageID(languageID);
    FillDateLists();
    if (!m_unitList->isHidden())
        SyncDateEditors(); // refilling the lists lost their selection
}

long CVTQueryCtrl::GetCurSel() const {
    return m_criteria.GetCurSel();
}

// Selects by field index, with -1 for no selection; an unknown index leaves the selection alone
// and emits nothing. Selecting the current field again still emits CurSelChanged.
void CVTQueryCtrl::SetCurSel(long fieldIndex) {
    // A host that sets CurSel again from its own CurSelChanged handler must not recurse.
    if (m_inCurSel)
        return;
    const int previous = m_criteria.SelectedRow();
    if (fieldIndex == -1) {
        m_criteria.SetSelectedRow(-1);
        RepaintRow(previous);
    } else {
        // OR rows take up table rows but have no field index, so the two numbers can differ and
        // the index has to be converted.
        const int row = m_criteria.FieldIndexToRow(fieldIndex);
        if (row < 0)
            return;
        m_criteria.SetSelectedRow(row);
        // The old row loses its marker and the new one gains it, so both are repainted, after the
        // selection has changed.
        RepaintRow(previous);
        RepaintRow(row);
    }
    // Stays set while the signal is handled, so a nested call returns at once and the first
    // selection stands.
    m_inCurSel = true;
    PlaceEditors(false);
    emit CurSelChanged();
    m_inCurSel = false;
}

// The getters from here on pass straight through to the criteria and leave the display alone.
long CVTQueryCtrl::GetNumFields() {
    return m_criteria.GetNumFields();
}
short CVTQueryCtrl::GetFieldOperator(long fieldIndex) {
    return m_criteria.GetFieldOperator(fieldIndex);
}
long CVTQueryCtrl::GetFieldDefID(long fieldIndex) {
    return m_criteria.GetFieldDefID(fieldIndex);
}
bool CVTQueryCtrl::GetFieldShow(long fieldIndex) {
    return m_criteria.GetFieldShow(fieldIndex);
}
QVariant CVTQueryCtrl::GetFieldValue(long fieldIndex) {
    return m_criteria.GetFieldValue(fieldIndex);
}
QString CVTQueryCtrl::GetFieldTypedText(long fieldIndex) {
    return m_criteria.GetFieldTypedText(fieldIndex);
}
std::string CVTQueryCtrl::GetFieldDefName(long fieldIndex) {
    return m_criteria.GetFieldDefName(fieldIndex);
}
bool CVTQueryCtrl::GetFieldBeginOR(long fieldIndex) {
    return m_criteria.GetFieldBeginOR(fieldIndex);
}

// Returns 0 on success and 1 on failure, as do the other editing calls below that report a status.
// The rows beneath move up, so the whole table is repainted and the editors are fitted to whatever
// the selected row now holds.
long CVTQueryCtrl::DeleteField(long fieldIndex) {
    if (m_criteria.DeleteField(fieldIndex) != 0)
        return 1;
    RepaintAll();
    PlaceEditors(false);
    return 0;
}

void CVTQueryCtrl::LoadTestFields() {
    m_criteria.LoadTestFields();
    // The field list must be rebuilt before PlaceEditors, which searches it for the row's
    // definition.
    RebuildFieldList();
    RepaintAll();
    PlaceEditors(false);
}

long CVTQueryCtrl::AddField(long fieldDefID, short op, const QVariant& value, bool show) {
    if (m_criteria.AddField(fieldDefID, op, value, show) != 0)
        return 1;
    // The new criterion pushes the last row down by one, so both of the last two rows have
    // changed.
    RepaintRow(m_criteria.RowCount() - 2);
    RepaintRow(m_criteria.RowCount() - 1);
    return 0;
}

long CVTQueryCtrl::SetField(long fieldIndex, long fieldDefID, short op, const QVariant& value, bool show) {
    if (m_criteria.SetField(fieldIndex, fieldDefID, op, value, show) != 0)
        return 1;
    // If this is the selected row, RepaintRow also reloads its editors with the new values.
    RepaintRow(m_criteria.FieldIndexToRow(fieldIndex));
    return 0;
}

long CVTQueryCtrl::InsertField(long fieldIndex, long fieldDefID, short op, const QVariant& value, bool show) {
    if (m_criteria.InsertField(fieldIndex, fieldDefID, op, value, show) != 0)
        return 1;
    RepaintAll();
    // The selected position may now hold the new criterion: an editor left open for the old one
    // would write a value of the wrong type into it.
    PlaceEditors(false);
    return 0;
}

long CVTQueryCtrl::InsertFieldDef(const std::string& fieldName, long index, short fieldType,
                                  const std::string& unitsOrEnumString) {
    // Taken before the insertion, since it decides whether existing definitions move. With 3
    // definitions it is 2: an index of -1 or 3 just adds an entry, while 1 shifts two definitions.
    const long last = static_cast<long>(m_criteria.FieldDefs().size()) - 1;
    const long result = m_criteria.InsertFieldDef(fieldName, index, fieldType, unitsOrEnumString);
    if (index < 0 || index > last) {
        AddToFieldList(result);
    } else {
        // The later definitions moved up by one; their entries must say so.
        RebuildFieldList();
        RepaintAll();
    }
    return result;
}

// The existing definitions keep their indexes, so one entry is inserted and the rest of the list
// can stay.
long CVTQueryCtrl::AddFieldDef(const std::string& fieldName, short fieldType,
                               const std::string& unitsOrEnumString) {
    const long result = m_criteria.AddFieldDef(fieldName, fieldType, unitsOrEnumString);
    AddToFieldList(result);
    return result;
}

long CVTQueryCtrl::SetFieldBeginOR(long fieldIndex, bool beginOR) {
    const int rowsBefore = m_criteria.RowCount();
    if (m_criteria.SetFieldBeginOR(fieldIndex, beginOR) != 0)
        return 1;
    // The call can succeed without adding or removing an OR row; then nothing on screen has
    // changed and the repaint is skipped.
    if (m_criteria.RowCount() != rowsBefore) {
        RepaintAll();
        PlaceEditors(false);
    }
    return 0;
}

// The two criteria trade places, so both rows are repainted. If one of them is selected, its
// editors are reloaded too.
long CVTQueryCtrl::MoveFieldUp(long fieldIndex) {
    if (m_criteria.MoveFieldUp(fieldIndex) != 0)
        return 1;
    RepaintRow(m_criteria.FieldIndexToRow(fieldIndex));
    RepaintRow(m_criteria.FieldIndexToRow(fieldIndex - 1));
    return 0;
}

// Mirrors MoveFieldUp with the criterion below as the partner.
long CVTQueryCtrl::MoveFieldDown(long fieldIndex) {
    if (m_criteria.MoveFieldDown(fieldIndex) != 0)
        return 1;
    RepaintRow(m_criteria.FieldIndexToRow(fieldIndex));
    RepaintRow(m_criteria.FieldIndexToRow(fieldIndex + 1));
    return 0;
}

void CVTQueryCtrl::AddTranslation(const std::string& lookupKey, const std::string& translation) {
    m_criteria.Words().AddTranslation(lookupKey, translation);
}

// Blocks in exec until the box is closed. The box lives on the stack and owns its labels, buttons
// and layouts, so they go with it on return.
void CVTQueryCtrl::AboutBox() {
    // The box speaks the control's language, which the program sets to its interface language.
    const char* title = "About VTQuery Control";
    const char* version = "VTQuery Control, Version 4.100";
    const char* ok = "OK";
    switch (GetLanguageID()) {
    case CQueryWords::Spanish:
        title = "Acerca del control VTQuery";
        version = "Control VTQuery, versión 4.100";
        ok = "Aceptar";
        break;
    case CQueryWords::Turkish:
        title = "VTQuery Denetimi Hakkında";
        version = "VTQuery Denetimi, Sürüm 4.100";
        ok = "Tamam";
        break;
    case CQueryWords::Portuguese:
        // The button's text is not set for Portuguese, which keeps the "OK" assigned above.
        title = "Sobre o controle VTQuery";
        version = "Controle VTQuery, versão 4.100";
        break;
    default:
        break;
    }
    QDialog box;
    box.setObjectName("aboutBox");
    // The literals hold accented letters in UTF-8, so they are converted explicitly.
    box.setWindowTitle(QString::fromUtf8(title));
    auto* layout = new QVBoxLayout(&box);
    auto* line = new QHBoxLayout;
    auto* icon = new QLabel(&box);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    line->addWidget(icon);
    line->addWidget(new QLabel(QString::fromUtf8(version), &box));
    layout->addLayout(line);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    // Replaces the label of the standard button, which would otherwise follow Qt's own translation
    // and not the control's language.
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8(ok));
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    box.exec();
}
