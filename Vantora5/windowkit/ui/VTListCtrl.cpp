/*
 * Runs a flat table on a tree widget: each top-level item is a row, and data roles on it carry the
 * cells' colour, link flag and pointer. A column's type, kept in the header item, decides both how
 * CompareCells orders its cells and how ExportToFile writes them. Rows are sorted only by a
 * heading click or a call to SortByColumn, so rows added later stay where they were put. The sort
 * column is a plain index, which inserting and deleting columns must keep pointing at the same
 * column. Date columns depend on a reader that has to be set first.
 */
#include "windowkit/ui/VTListCtrl.h"

#include "platform/core/Text.h"

#include <QApplication>
#include <QHeaderView>
#include <QIODevice>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

// The type is stored in the header item, the link flag and pointer in each cell. The roles must
// differ, or one value would overwrite another.
constexpr int kTypeRole = Qt::UserRole;
constexpr int kLinkRole = Qt::UserRole + 1;
constexpr int kDataRole = Qt::UserRole + 2;
// This value belongs to the whole row although it is stored in column 0. The column shifts leave
// it out, so it stays put when columns are inserted or deleted.
constexpr int kItemDataRole = Qt::UserRole + 3;

// One reader serves all lists. As a local static it is built on first use, so it does not depend
// on the order in which globals are initialised.
CVTListCtrl::DateReader& Reader() {
    static CVTListCtrl::DateReader reader;
    return reader;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An empty text counts as all digits too, and CompareDigitValues then takes it as 0.
bool AllDigits(std::string_view t) {
    return std::all_of(t.begin(), t.end(), IsDigit);
}

// Two texts of digits by their value, without overflow.
int CompareDigitValues(std::string_view a, std::string_view b) {
    auto strip = [](std::string_view t) {
        size_t i = 0;
        // The last digit is always kept, so "000" becomes "0" and not an empty text.
        while (i + 1 < t.size() && t[i] == '0')
            ++i;
        return t.substr(i);
    };
    a = strip(a);
    b = strip(b);
    if (a.empty())
        a = "0";
    if (b.empty())
        b = "0";
    // Without leading zeros the longer text is the larger number, and at equal length comparing
    // characters gives the order of the values. "007" against "12" becomes "7" against "12", and
    // the shorter one is smaller.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0;
}

template <class T> int Order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A date text's place: rank 0 a date (by its value), 1 a text that reads but is no valid date,
// 2 a text that does not read.
std::pair<int, double> DateKey(std::string_view t) {
    platform::DateTime d;
    // Without a reader every text gets rank 2, so all cells of a date column compare as equal.
    if (!Reader() || !Reader()(t, d))
        return {2, 0.0};
    if (!d.IsValid())
        return {1, 0.0};
    return {0, d.Days()};
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// One exported field; quoted when asked or when the text would otherwise break the line apart.
std::string Field(const std::string& text, bool quote, char separator) {
    if (!quote && text.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted field is doubled: a"b is written as "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace

// Takes effect for all lists at once, but lists already sorted are not sorted again.
void CVTListCtrl::SetDateReader(DateReader reader) {
    Reader() = std::move(reader);
}

// Answers -1, 0 or 1 for ascending order; SortByColumn turns the direction round itself.
int CVTListCtrl::CompareCells(std::string_view a, std::string_view b, int type) {
    switch (type) {
    case kWholeNumber: {
        const long long va = a.empty() ? 0x7FFFFFF : platform::LeadingWhole(a);
        const long long vb = b.empty() ? 0x7FFFFFF : platform::LeadingWhole(b);
        return Order(va, vb);
    }
    case kNumberThenText: {
        const bool na = AllDigits(a), nb = AllDigits(b);
        // Numbers come before texts: "9", "10" and "A1" sort in that order.
        if (na != nb)
            return na ? -1 : 1;
        if (na)
            if (int c = CompareDigitValues(a, b))
                return c;
        // Numbers of equal value get here as well, so "007" and "7" still have a fixed order, with
        // "007" first.
        const int c = platform::CompareNoCase(a, b);
        return c < 0 ? -1 : c > 0;
    }
    case kDecimal: {
        // An empty text counts as larger than ordinary numbers. SortByColumn places empty cells
        // before it asks, so this matters only to other callers.
        const double va = a.empty() ? 1e305 : platform::LeadingDecimal(a);
        const double vb = b.empty() ? 1e305 : platform::LeadingDecimal(b);
        return Order(va, vb);
    }
    case kDate: {
        const auto ka = DateKey(a), kb = DateKey(b);
        if (ka.first != kb.first)
            return Order(ka.first, kb.first);
        // Texts of rank 1 or 2 tie among themselves and keep their former order in the stable
        // sort.
        return ka.first == 0 ? Order(ka.second, kb.second) : 0;
    }
    case kText: {
        const int c = platform::CompareNoCase(a, b);
        return c < 0 ? -1 : c > 0;
    }
    default:
        // Everything is equal in a column without an order, so sorting by it leaves the rows as
        // they are.
        return 0;
    }
}

CVTListCtrl::CVTListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Lets the view measure one row for all, so every row must have the same height.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Without tracking, mouseMoveEvent would come only while a button is held, and links would not
    // show the hand cursor.
    setMouseTracking(true);
    // A tree widget starts with one column; removing it makes the first InsertColumn create column
    // 0.
    setColumnCount(0);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header(), &QHeaderView::sectionClicked, this, &CVTListCtrl::OnHeadingClicked);
    connect(this, &QTreeWidget::itemClicked, this, &CVTListCtrl::OnItemClicked);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_partnerList || m_syncing)
            return;
        m_syncing = true;
        // Moving the partner's bar fires the partner's own handler at once. With its flag raised
        // it does not send the value back when the two lists are linked both ways.
        m_partnerList->m_syncing = true;
        m_partnerList->horizontalScrollBar()->setValue(value);
        m_partnerList->m_syncing = false;
        m_syncing = false;
    });
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // The partner may have fewer columns, and a column it lacks is left alone.
        if (!m_partnerList || m_syncing || column >= m_partnerList->columnCount())
            return;
        m_syncing = true;
        m_partnerList->m_syncing = true;
        m_partnerList->header()->resizeSection(column, width);
        m_partnerList->m_syncing = false;
        m_syncing = false;
    });
    UpdateSortIndicator();
}

// Gives null for a row out of range, which the cell methods turn into false or an empty value.
QTreeWidgetItem* CVTListCtrl::Row(int row) const {
    return row >= 0 && row < topLevelItemCount() ? topLevelItem(row) : nullptr;
}

int CVTListCtrl::InsertColumn(int column, const std::string& heading, int type, int width) {
    const int count = columnCount();
    // A position out of range is moved to the nearest end, so with three columns 99 becomes 3. The
    // position really used is returned.
    column = std::clamp(column, 0, count);
    setColumnCount(count + 1);
    QTreeWidgetItem* head = headerItem();
    // Shift the columns at and after the new one to the right, cell information included, and
    // start the new column empty (a deleted column may have left values behind in the items).
    auto shift = [&](QTreeWidgetItem* item) {
        // Runs from right to left so that each value is copied before it is overwritten. Inserting
        // at 1 among A, B, C moves C to 3 and B to 2, then clears 1.
        for (int c = count; c > column; --c) {
            item->setText(c, item->text(c - 1));
            for (int role : {int(Qt::ForegroundRole), kLinkRole, kDataRole, kTypeRole})
                item->setData(c, role, item->data(c - 1, role));
        }
        item->setText(column, QString());
        for (int role : {int(Qt::ForegroundRole), kLinkRole, kDataRole, kTypeRole})
            item->setData(column, role, QVariant());
    };
    shift(head);
    for (int r = 0; r < topLevelItemCount(); ++r)
        shift(topLevelItem(r));
    // A column appended at the end moves nothing. This also keeps the sort column at 0 when the
    // first column goes into an empty list.
    if (column < count && m_sortColumn >= column)
        ++m_sortColumn;
    head->setText(column, QString::fromStdString(heading));
    head->setData(column, kTypeRole, type);
    if (width != -1)
        header()->resizeSection(column, width);
    UpdateSortIndicator();
    return column;
}

int CVTListCtrl::GetColumnType(int column) const {
    if (column < 0 || column >= columnCount())
        return kNoOrder;
    const QVariant v = headerItem()->data(column, kTypeRole);
    // A column whose header holds no type is treated as text.
    return v.isValid() ? v.toInt() : kText;
}

std::string CVTListCtrl::GetColumnHeading(int column) const {
    if (column < 0 || column >= columnCount())
        return {};
    return headerItem()->text(column).toStdString();
}

bool CVTListCtrl::DeleteColumn(int column) {
    const int count = columnCount();
    if (column < 0 || column >= count)
        return false;
    auto shift = [&](QTreeWidgetItem* item) {
        // Runs from left to right, the reverse of inserting: deleting 1 from A, B, C, D moves C to
        // 1 and D to 2, and the last column is then dropped.
        for (int c = column; c + 1 < count; ++c) {
            item->setText(c, item->text(c + 1));
            for (int role : {int(Qt::ForegroundRole), kLinkRole, kDataRole, kTypeRole})
                item->setData(c, role, item->data(c + 1, role));
        }
    };
    shift(headerItem());
    for (int r = 0; r < topLevelItemCount(); ++r)
        shift(topLevelItem(r));
    setColumnCount(count - 1);
    // When the sort column itself goes, the mark falls back to column 0, ascending, but the rows
    // are not sorted again. With the sort column at 3, deleting column 1 makes it 2.
    if (column == m_sortColumn) {
        m_sortColumn = 0;
        m_descending = false;
    } else if (column < m_sortColumn) {
        --m_sortColumn;
    }
    UpdateSortIndicator();
    return true;
}

void CVTListCtrl::DeleteAllColumns() {
    m_sortColumn = 0;
    m_descending = false;
    while (columnCount() > 0)
        DeleteColumn(0);
    // The loop does not run for a list without columns, so the indicator is updated here as well.
    UpdateSortIndicator();
}

int CVTListCtrl::InsertItem(int row, const std::string& text) {
    // Any row number past the end appends. The row really used is returned, and callers need it
    // for setting the other cells.
    row = std::clamp(row, 0, topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(text));
    insertTopLevelItem(row, item);
    return row;
}

bool CVTListCtrl::DeleteItem(int row) {
    QTreeWidgetItem* item = Row(row);
    if (!item)
        return false;
    // The item takes itself out of the tree as it is destroyed, and the rows below move up by one.
    delete item;
    return true;
}

bool CVTListCtrl::DeleteAllItems() {
    clear();
    return true;
}

bool CVTListCtrl::SetItemText(int row, int column, const std::string& text) {
    QTreeWidgetItem* item = Row(row);
    if (!item || column < 0)
        return false;
    item->setText(column, QString::fromStdString(text));
    return true;
}

std::string CVTListCtrl::GetItemText(int row, int column) const {
    QTreeWidgetItem* item = Row(row);
    return item && column >= 0 ? item->text(column).toStdString() : std::string();
}

bool CVTListCtrl::SetItemData(int row, quintptr data) {
    QTreeWidgetItem* item = Row(row);
    if (!item)
        return false;
    item->setData(0, kItemDataRole, QVariant::fromValue(data));
    return true;
}

// A missing row answers 0, just like a row whose data was never set.
quintptr CVTListCtrl::GetItemData(int row) const {
    QTreeWidgetItem* item = Row(row);
    return item ? item->data(0, kItemDataRole).value<quintptr>() : 0;
}

bool CVTListCtrl::SetSubItemText(int row, int column, const std::string& text, const QColor& textColor,
                                 bool link) {
    QTreeWidgetItem* item = Row(row);
    if (!item || column < 0)
        return false;
    item->setText(column, QString::fromStdString(text));
    // An invalid colour removes the cell's own colour, so the palette's applies again. The link
    // flag is replaced too, while the cell's pointer stays as it was.
    item->setData(column, Qt::ForegroundRole, textColor.isValid() ? QVariant(textColor) : QVariant());
    item->setData(column, kLinkRole, link);
    return true;
}

// The pointer is kept as a plain number: the list never deletes what it points to, and the caller
// must keep that alive as long as it is used.
void CVTListCtrl::SetSubItemData(int row, int column, void* data) {
    if (QTreeWidgetItem* item = Row(row); item && column >= 0)
        item->setData(column, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
}

void* CVTListCtrl::GetSubItemData(int row, int column) const {
    QTreeWidgetItem* item = Row(row);
    if (!item || column < 0)
        return nullptr;
    return reinterpret_cast<void*>(item->data(column, kDataRole).value<quintptr>());
}

QColor CVTListCtrl::GetSubItemColor(int row, int column) const {
    QTreeWidgetItem* item = Row(row);
    if (!item || column < 0)
        return {};
    // A cell without its own colour gives an invalid QColor.
    return item->data(column, Qt::ForegroundRole).value<QColor>();
}

bool CVTListCtrl::IsSubItemLink(int row, int column) const {
    QTreeWidgetItem* item = Row(row);
    return item && column >= 0 && item->data(column, kLinkRole).toBool();
}

void CVTListCtrl::SortByColumn(int column, bool descending) {
    // The override cursors stack, so each call needs the restore at the end; a return in between
    // would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_sortColumn = column;
    m_descending = descending;
    UpdateSortIndicator();
    const int type = GetColumnType(column);

    struct Entry {
        // The text is converted once per row here, not again at each comparison.
        std::string text;
        QTreeWidgetItem* item;
    };
    std::vector<Entry> rows;
    rows.reserve(static_cast<size_t>(topLevelItemCount()));
    for (int r = 0; r < topLevelItemCount(); ++r)
        rows.push_back({topLevelItem(r)->text(column).toStdString(), topLevelItem(r)});
    // Rows without a value (an empty cell) come last whichever way the column is sorted.
    std::stable_sort(rows.begin(), rows.end(), [&](const Entry& a, const Entry& b) {
        // This test ignores the direction: 3, empty, 5 sorted descending gives 5, 3, empty.
        if (type != kNoOrder && a.text.empty() != b.text.empty())
            return b.text.empty();
        const int c = CompareCells(a.text, b.text, type);
        // Turning the comparison round, instead of reversing the result, keeps equal rows in their
        // former order in both directions.
        return descending ? c > 0 : c < 0;
    });

    QTreeWidgetItem* current = currentItem();
    // The rows are already in their new order here, so the flags are indexed by new position. They
    // and the scroll position must be read before the rows are taken out, which loses both.
    std::vector<char> selected(rows.size(), 0);
    for (size_t r = 0; r < rows.size(); ++r)
        selected[r] = rows[r].item->isSelected();
    const int scroll = verticalScrollBar()->value();
    // The rows leave and come back all at once, without a selection: taken out one by one, each
    // took the selection's bookkeeping over every selected row with it.
    selectionModel()->clearSelection();
    // The items are detached, not deleted, so the pointers in rows stay valid and the same items
    // go back in.
    invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> ordered;
    ordered.reserve(static_cast<qsizetype>(rows.size()));
    for (const Entry& e : rows)
        ordered.push_back(e.item);
    addTopLevelItems(ordered);
    // The selection comes back as runs of rows, in one step.
    QItemSelection selection;
    const int lastColumn = std::max(columnCount() - 1, 0);
    for (size_t r = 0; r < rows.size();) {
        if (!selected[r]) {
            ++r;
            continue;
        }
        size_t end = r;
        // Extends the run to its last selected row: with rows 0, 1 and 3 selected, the runs are 0
        // to 1 and 3 to 3.
        while (end + 1 < rows.size() && selected[end + 1])
            ++end;
        selection.select(model()->index(static_cast<int>(r), 0),
                         model()->index(static_cast<int>(end), lastColumn));
        r = end + 1;
    }
    if (!selection.isEmpty())
        selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate makes the row current without touching the selection just restored.
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    // Comes after setting the current row, which may scroll the view to show it.
    verticalScrollBar()->setValue(scroll);
    QApplication::restoreOverrideCursor();
}

void CVTListCtrl::OnHeadingClicked(int column) {
    // A click on another heading sorts ascending, and further clicks on the same one switch the
    // direction each time.
    const bool descending = column == m_sortColumn && !m_descending;
    SortByColumn(column, descending);
}

void CVTListCtrl::UpdateSortIndicator() {
    const bool shown = columnCount() > 0 && GetColumnType(m_sortColumn) != kNoOrder;
    header()->setSortIndicatorShown(shown);
    // This only places the arrow: the tree's own sorting is not switched on, so no row moves.
    if (shown)
        header()->setSortIndicator(m_sortColumn, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// The device must already be open for writing. A failed write ends the export with false, and the
// lines written before it stay in the device.
bool CVTListCtrl::ExportToFile(QIODevice& file, bool tabSeparated, bool withHeaderLine) const {
    const char separator = tabSeparated ? '\t' : ',';
    std::vector<int> kept;
    std::vector<std::string> titles;
    for (int c = 0; c < columnCount(); ++c) {
        std::string title = TrimRight(headerItem()->text(c).toStdString());
        // Columns whose heading is empty or only spaces are left out of the heading line and of
        // all rows.
        if (title.empty())
            continue;
        kept.push_back(c);
        titles.push_back(std::move(title));
    }
    auto write = [&](const std::string& line) {
        // A write that takes only part of the line counts as failed.
        return file.write(line.data(), static_cast<qint64>(line.size())) == static_cast<qint64>(line.size());
    };
    if (withHeaderLine) {
        std::string line;
        for (size_t k = 0; k < kept.size(); ++k) {
            if (kept[k] > 0)
                line += separator;
            line += Field(titles[k], !tabSeparated, separator);
        }
        if (!write(line + "\n"))
            return false;
    }
    for (int r = 0; r < topLevelItemCount(); ++r) {
        std::string line;
        for (int c : kept) {
            if (c > 0)
                line += separator;
            const std::string text = topLevelItem(r)->text(c).toStdString();
            switch (GetColumnType(c)) {
            case kDate: {
                platform::DateTime d;
                // Dates are written in one fixed form however the cell shows them, such as
                // 2023/01/15. A text that is no valid date leaves the field empty.
                if (Reader() && Reader()(text, d) && d.IsValid()) {
                    char buffer[16];
                    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", d.GetYear(), d.GetMonth(),
                                  d.GetDay());
                    line += buffer;
                }
                break;
            }
            case kWholeNumber:
            case kDecimal:
                // Numbers are quoted only when they need it, as 1,5 does in a file separated by
                // commas.
                line += Field(text, false, separator);
                break;
            default:
                // Other texts are always quoted in a comma file, but in a tab file only when they
                // contain a tab, a quote or a line break.
                line += Field(text, !tabSeparated, separator);
                break;
            }
        }
        if (!write(line + "\n"))
            return false;
    }
    return true;
}

// The link goes one way: this list drives the partner. For both directions, each list must be
// given the other.
void CVTListCtrl::SetPartnerList(CVTListCtrl* partner) {
    m_partnerList = partner;
}

void CVTListCtrl::SetShadeAlternateRows(bool shade) {
    m_shadeAlternateRows = shade;
    viewport()->update();
}

QColor CVTListCtrl::ShadeColor() const {
    const QColor base = palette().color(QPalette::Base);
    // Each channel is 15 darker but not below 0: 255 becomes 240 and 10 becomes 0.
    return QColor(std::max(base.red() - 15, 0), std::max(base.green() - 15, 0),
                  std::max(base.blue() - 15, 0));
}

void CVTListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    // Rows count from 0, so the first, third and fifth are shaded. The fill comes before the base
    // class draws, or it would cover the text.
    if (m_shadeAlternateRows && index.row() % 2 == 0)
        painter->fillRect(option.rect, ShadeColor());
    QTreeWidget::drawRow(painter, option, index);
}

void CVTListCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(pos);
    const int column = columnAt(pos.x());
    if (item && item->data(column, kLinkRole).toBool())
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    // The base class still needs the event, for instance to extend a selection by dragging.
    QTreeWidget::mouseMoveEvent(event);
}

void CVTListCtrl::OnItemClicked(QTreeWidgetItem* item, int column) {
    if (!item || !item->data(column, kLinkRole).toBool())
        return;
    // The row is looked up at the click, so it is right after any sorting. The pointer is the one
    // set with SetSubItemData, or null if none was set.
    emit linkClicked(indexOfTopLevelItem(item), column,
                     reinterpret_cast<void*>(item->data(column, kDataRole).value<quintptr>()));
}
