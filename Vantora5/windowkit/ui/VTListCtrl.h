#pragma once
// The program's report list: typed columns whose heading click sorts the rows, per-cell text
// colour, link flag and data pointer, shading of every other row, a partner list that follows
// this one's horizontal scrolling and column widths, a signal for clicks on link cells, and the
// export of its rows as delimited text.
//
// Column types: 0 whole number, 1 number then text, 2 decimal, 3 display date, 4 text, -1 no order
// (a list of animal properties passes each property's type code). Every cell's extra information
// belongs to its row item, so it follows the row through sorting, inserting and deleting.
#include "platform/core/DateTime.h"

#include <QColor>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <string_view>

class QIODevice;

class CVTListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    enum ColumnType {
        kWholeNumber = 0,
        kNumberThenText = 1,
        kDecimal = 2,
        kDate = 3,
        kText = 4,
        kNoOrder = -1
    };

    explicit CVTListCtrl(QWidget* parent = nullptr);

    // Inserts a column before `column` (at the end when beyond the last); width -1 keeps the
    // default width. Returns its index.
    int InsertColumn(int column, const std::string& heading, int type = kText, int width = -1);
    int GetColumnType(int column) const;
    int GetColumnCount() const { return columnCount(); }
    std::string GetColumnHeading(int column) const;
    // Deleting the sort column makes column 0, ascending, the sort order.
    bool DeleteColumn(int column);
    void DeleteAllColumns();

    int GetItemCount() const { return topLevelItemCount(); }
    // Inserts a row before `row` (at the end when beyond the last) with `text` in column 0;
    // returns its index.
    int InsertItem(int row, const std::string& text);
    bool DeleteItem(int row);
    bool DeleteAllItems();
    bool SetItemText(int row, int column, const std::string& text);
    std::string GetItemText(int row, int column) const;
    // The row's own data (the owner's value for the whole row).
    bool SetItemData(int row, quintptr data);
    quintptr GetItemData(int row) const;

    // Sets the cell's text, its text colour (an invalid colour: the list's own) and link flag;
    // false for a row that does not exist.
    bool SetSubItemText(int row, int column, const std::string& text, const QColor& textColor = QColor(),
                        bool link = false);
    // The caller's data of a cell (not owned); null for a cell that has none or does not exist.
    void SetSubItemData(int row, int column, void* data);
    void* GetSubItemData(int row, int column) const;
    QColor GetSubItemColor(int row, int column) const;
    bool IsSubItemLink(int row, int column) const;

    // Sorts the rows by the column's type; every cell's text, colour, link and data and the row's
    // own data move with their row. Rows that compare equal keep their order; rows whose cell is
    // empty (no value) come last in both directions.
    void SortByColumn(int column, bool descending);
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortDescending() const { return m_descending; }

    // The rows as delimited text in UTF-8, one line per row, each ending "\n". Comma-separated: the
    // titles and the texts of text columns in double quotes; any field that holds the separator, a
    // double quote or a line break is quoted with its quotes doubled, so every field reads back as
    // it was. Date cells are written as YYYY/MM/DD (empty when the text is not a date). A column
    // whose heading is blank is left out. False when the file refuses a write.
    bool ExportToFile(QIODevice& file, bool tabSeparated, bool withHeaderLine) const;

    void SetPartnerList(CVTListCtrl* partner);
    CVTListCtrl* GetPartnerList() const { return m_partnerList; }
    void SetShadeAlternateRows(bool shade);
    bool GetShadeAlternateRows() const { return m_shadeAlternateRows; }
    // The background of a shaded row: the list's base colour 15 darker in each channel.
    QColor ShadeColor() const;

    // How the list reads a display date (the herd objects' reader of the display form); until one
    // is installed no text reads as a date.
    using DateReader = std::function<bool(std::string_view text, platform::DateTime& date)>;
    static void SetDateReader(DateReader reader);

    // The order of two cell texts in a column of `type`: <0, 0 or >0. A strict weak ordering for
    // every type.
    static int CompareCells(std::string_view a, std::string_view b, int type);

signals:
    // A cell marked as a link was clicked.
    void linkClicked(int row, int column, void* data);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void OnHeadingClicked(int column);
    void OnItemClicked(QTreeWidgetItem* item, int column);
    void UpdateSortIndicator();
    QTreeWidgetItem* Row(int row) const;

    int m_sortColumn = 0;
    bool m_descending = false;
    bool m_syncing = false;
    CVTListCtrl* m_partnerList = nullptr;
    bool m_shadeAlternateRows = false;
};
