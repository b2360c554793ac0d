// The report list: typed sorting by heading clicks, cell information that stays with its row, link
// clicks, the partner list and the delimited export.
#include "windowkit/ui/VTListCtrl.h"

#include "support/CsvReader.h"

#include <QBuffer>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <set>

namespace {

// Reads "Mar 7, 2019" or "March 7, 2019", as the display form of English dates; a day the month
// lacks reads as an invalid date.
bool ReadEnglishDate(std::string_view text, platform::DateTime& date) {
    // The position in this table gives the month number less one, so "mar" at index 2 is month 3.
    // Entries are lower case and three letters long to match the shortened name looked up below.
    static const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString t = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    // Anchored at both ends, so text before the month or after the year makes the whole cell no
    // date. The day and year may have any number of digits here.
    static const QRegularExpression re(R"(^([A-Za-z]+) (\d+), (\d+)$)");
    const auto m = re.match(t);
    if (!m.hasMatch())
        return false;
    // Only the first three letters count, in lower case, so "Mar", "March" and "mar" all give
    // month 3.
    const QString name = m.captured(1).left(3).toLower();
    for (int i = 0; i < 12; ++i) {
        if (name == months[i]) {
            // The day is not checked against the month: "Feb 30, 2020" still answers true and
            // hands back an invalid date. That keeps it apart from text that is no date at all, a
            // difference the comparison test relies on.
            date = platform::DateTime(m.captured(3).toInt(), i + 1, m.captured(2).toInt());
            return true;
        }
    }
    // Reached when the pattern fits but the month name is unknown. As with the earlier refusal,
    // the caller's date is left untouched.
    return false;
}

// Reads the cells from the top row down, so the result shows the order the last sort left.
std::vector<std::string> Column(const CVTListCtrl& list, int column) {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r)
        out.push_back(list.GetItemText(r, column));
    return out;
}

// Sends a real mouse click, so the test goes through the heading's own handling and not straight
// to SortByColumn. The point is the middle of the section, away from the edges where a press would
// start a resize, and it allows for horizontal scrolling.
void ClickHeading(CVTListCtrl& list, int column) {
    QHeaderView* h = list.header();
    const QPoint p(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
}

// Returns the bytes exactly as written. A refused export gives a marker text that no expected
// export equals, so the caller's comparison fails visibly.
std::string Export(const CVTListCtrl& list, bool tab, bool header) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!list.ExportToFile(buffer, tab, header))
        return "<failed>";
    return buffer.data().toStdString();
}

} // namespace

// Each private slot is a test of its own that builds fresh lists. The one thing they share is the
// date reader, set on the list class before the first of them runs.
class VTListCtrlTest : public QObject {
    Q_OBJECT

    // A list with one column per type, filled column by column (rows grow as needed).
    struct TypedList {
        CVTListCtrl list;
        // All columns are in place before the first cell is written, because the cells are filled
        // by column index. Columns may differ in length; the longest one decides the number of
        // rows.
        TypedList(const std::vector<std::pair<int, std::vector<std::string>>>& columns) {
            for (size_t c = 0; c < columns.size(); ++c)
                list.InsertColumn(int(c), "Column " + std::to_string(c), columns[c].first, 80);
            for (size_t c = 0; c < columns.size(); ++c) {
                const auto& texts = columns[c].second;
                for (size_t r = 0; r < texts.size(); ++r) {
                    // The row index grows by one at a time, so a missing row is always the next
                    // one at the end, and rows made by an earlier column are reused.
                    if (int(r) >= list.GetItemCount())
                        list.InsertItem(int(r), "");
                    list.SetItemText(int(r), int(c), texts[r]);
                }
            }
            // The list has to be laid out and shown, because the tests click at positions taken
            // from its headings and rows. At 80 pixels a column, three columns need 240 of the
            // 600.
            list.resize(600, 300);
            list.show();
        }
    };

private slots:
    // Qt Test calls this once before the other slots. The reader is set on the class and not on
    // one list, so date sorting, date comparison and date export all use it.
    void initTestCase() { CVTListCtrl::SetDateReader(&ReadEnglishDate); }

    // Each row here is one run of the test below: the column type, the cells as entered and the
    // order expected after the first click.
    void headingClicksSortByEachType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("ascending");
        // Text that is no number sorts where 0 would, so "abc" lands between -3 and 5. The empty
        // cell does not count as 0 and goes last.
        QTest::newRow("whole number") << int(CVTListCtrl::kWholeNumber) << QStringList{"5", "abc", "-3", ""}
                                      << QStringList{"-3", "abc", "5", ""};
        // Numbers come first and by value, so 9 stands before 10, which a text comparison would
        // turn round. Texts follow without regard to case: "a" before "B12".
        QTest::newRow("number then text")
            << int(CVTListCtrl::kNumberThenText) << QStringList{"10", "9", "B12", "a", ""}
            << QStringList{"9", "10", "a", "B12", ""};
        // "007" and "7" have the same value, yet "7" is entered first and expected second. Equal
        // numbers are therefore ordered by something further and not left as they were entered.
        QTest::newRow("leading zeros")
            << int(CVTListCtrl::kNumberThenText) << QStringList{"7", "007", "0", ""}
            << QStringList{"0", "007", "7", ""};
        // As with whole numbers, "yyy" takes the place of 0, here before 2.5.
        QTest::newRow("decimal") << int(CVTListCtrl::kDecimal) << QStringList{"", "10", "2.5", "yyy"}
                                 << QStringList{"yyy", "2.5", "10", ""};
        // The order is by calendar and not by spelling: as text, "Jan 5, 2024" would come before
        // "Mar 7, 2019". Text that is no date follows the dates.
        QTest::newRow("date") << int(CVTListCtrl::kDate)
                              << QStringList{"zzz", "Mar 7, 2019", "Jan 5, 2024", "Feb 1, 2019"}
                              << QStringList{"Feb 1, 2019", "Mar 7, 2019", "Jan 5, 2024", "zzz"};
        // Case is ignored for accented letters too: "Ñandú" and "ñu" are ordered by their second
        // letter, and both come after "cherry".
        QTest::newRow("text") << int(CVTListCtrl::kText)
                              << QStringList{"apple", "", "cherry", "Banana", "ñu", "Ñandú"}
                              << QStringList{"apple", "Banana", "cherry", "Ñandú", "ñu", ""};
        // Two empty cells, to show that all of them stay at the end in both directions and not
        // just one.
        QTest::newRow("empty dates") << int(CVTListCtrl::kDate)
                                     << QStringList{"", "Mar 7, 2019", "", "Jan 5, 2024", "Feb 1, 2019"}
                                     << QStringList{"Feb 1, 2019", "Mar 7, 2019", "Jan 5, 2024", "", ""};
    }
    void headingClicksSortByEachType() {
        QFETCH(int, type);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, ascending);
        std::vector<std::string> in, up, down;
        for (const QString& t : texts)
            in.push_back(t.toStdString());
        for (const QString& t : ascending)
            up.push_back(t.toStdString());
        // Descending reverses the cells that hold a value; empty cells (no value) stay last.
        for (auto it = up.rbegin(); it != up.rend(); ++it)
            if (!it->empty())
                down.push_back(*it);
        // Fills the end with one empty text for each empty cell that was left out: the whole
        // number row has three values and four cells, so one is added.
        down.resize(up.size());
        // Column 0 holds the row's number; the typed column is column 1.
        std::vector<std::string> numbers;
        for (size_t i = 0; i < in.size(); ++i)
            numbers.push_back(std::to_string(i));
        // The typed column must not be column 0. A fresh list counts as already sorted by column
        // 0, so a first click there would sort descending.
        TypedList t({{CVTListCtrl::kWholeNumber, numbers}, {type, in}});
        ClickHeading(t.list, 1);
        QCOMPARE(Column(t.list, 1), up);
        QCOMPARE(t.list.header()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(t.list.header()->sortIndicatorSection(), 1);
        ClickHeading(t.list, 1);
        if (type != CVTListCtrl::kDate || QTest::currentDataTag() == QByteArray("empty dates")) {
            QCOMPARE(Column(t.list, 1), down);
        } else {
            // Descending puts the text that is no date before every date.
            QCOMPARE(Column(t.list, 1),
                     (std::vector<std::string>{"zzz", "Jan 5, 2024", "Mar 7, 2019", "Feb 1, 2019"}));
        }
        QCOMPARE(t.list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    void freshListCountsAsSortedAscendingByColumnZero() {
        // The rows are entered out of order on purpose: the list counts as sorted by column 0
        // without having been sorted.
        TypedList t({{CVTListCtrl::kWholeNumber, {"1", "3", "2"}}, {CVTListCtrl::kNoOrder, {"b", "c", "a"}}});
        ClickHeading(t.list, 0);
        QCOMPARE(Column(t.list, 0), (std::vector<std::string>{"3", "2", "1"}));
        QVERIFY(t.list.IsSortDescending());
        // No order: nothing moves and no arrow is shown.
        ClickHeading(t.list, 1);
        // The rows still stand as the click on column 0 left them. The pairs 1-b, 3-c, 2-a became
        // 3-c, 2-a, 1-b, which reads c, a, b in this column.
        QCOMPARE(Column(t.list, 1), (std::vector<std::string>{"c", "a", "b"}));
        QVERIFY(!t.list.header()->isSortIndicatorShown());
        // Deleting the sort column makes column 0 ascending the order.
        t.list.DeleteColumn(1);
        QCOMPARE(t.list.GetSortColumn(), 0);
        QVERIFY(!t.list.IsSortDescending());
    }

    void comparisonIsAStrictWeakOrderingForEveryType() {
        // Chosen to sit on the borders between readings: equal values written differently, numbers
        // with text behind them, numbers too large or too small for their type, "nan" and "inf",
        // impossible dates, and texts that differ only in case.
        const std::vector<std::string> texts = {"",
                                                "0",
                                                "007",
                                                "7",
                                                "-3",
                                                "12abc",
                                                "abc",
                                                "ABC",
                                                "nan",
                                                "inf",
                                                "1e400",
                                                "2.5",
                                                ".5",
                                                "-0",
                                                "xxx",
                                                "zzz",
                                                "Feb 30, 2020",
                                                "Mar 7, 2019",
                                                "mar 7, 2019",
                                                "Ñu",
                                                "ñu",
                                                "99999999999999999999",
                                                "2147483648",
                                                "1e-400"};
        for (int type : {-1, 0, 1, 2, 3, 4, 7}) {
            for (const auto& a : texts) {
                QCOMPARE(CVTListCtrl::CompareCells(a, a, type), 0);
                for (const auto& b : texts) {
                    const int ab = CVTListCtrl::CompareCells(a, b, type);
                    // Swapping the cells must give exactly the opposite number and not merely the
                    // opposite sign, so the size of the result counts as well.
                    QCOMPARE(ab, -CVTListCtrl::CompareCells(b, a, type));
                    // Every triple is tried, 24 x 24 x 24 = 13,824 for each type, because a
                    // comparison can be right for each pair and still run in a circle over three.
                    // Standard sorting has undefined behaviour with such an order.
                    for (const auto& c : texts) {
                        const int bc = CVTListCtrl::CompareCells(b, c, type);
                        const int ac = CVTListCtrl::CompareCells(a, c, type);
                        if (ab < 0 && bc < 0)
                            QVERIFY2(ac < 0,
                                     (a + " " + b + " " + c + " type " + std::to_string(type)).c_str());
                        // Cells that compare equal must form groups. If "7" equalled "007" and
                        // "007" equalled a third text, but "7" did not, the order would not be a
                        // valid one for sorting.
                        if (ab == 0 && bc == 0)
                            QVERIFY2(ac == 0,
                                     (a + " " + b + " " + c + " type " + std::to_string(type)).c_str());
                    }
                }
            }
        }
        // A date that reads but does not exist sorts after the dates and before the texts.
        QCOMPARE(CVTListCtrl::CompareCells("Feb 30, 2020", "Mar 7, 2019", CVTListCtrl::kDate), 1);
        QCOMPARE(CVTListCtrl::CompareCells("Feb 30, 2020", "zzz", CVTListCtrl::kDate), -1);
    }

    void cellInformationFollowsItsRow() {
        TypedList t({{CVTListCtrl::kText, {"b", "c", "a"}}, {CVTListCtrl::kText, {"B1", "C1", "A1"}}});
        CVTListCtrl& list = t.list;
        // Only the addresses matter; the values are never read. Row "a" points to element 0, "b"
        // to 1 and "c" to 2.
        int payload[3] = {};
        for (int r = 0; r < 3; ++r) {
            // Everything attached to a row is derived from its name in column 0, so the check
            // below can work out what belongs to it wherever a sort has put it. Only "c" is not a
            // link.
            const std::string name = list.GetItemText(r, 0);
            const QColor colour = name == "a" ? Qt::red : name == "b" ? Qt::green : Qt::blue;
            QVERIFY(list.SetSubItemText(r, 1, list.GetItemText(r, 1), colour, name != "c"));
            list.SetSubItemData(r, 1, &payload[name[0] - 'a']);
            list.SetItemData(r, quintptr(name[0]));
        }
        // Runs after each change to the order or the number of rows. A failed comparison leaves
        // only this lambda, but it is still recorded against the test.
        auto check = [&] {
            for (int r = 0; r < list.GetItemCount(); ++r) {
                const std::string name = list.GetItemText(r, 0);
                // The inserted row was given no information, so finding some would mean it had
                // taken over that of the row that stood at its index.
                if (name == "new") {
                    QVERIFY(!list.GetSubItemData(r, 1));
                    QVERIFY(!list.IsSubItemLink(r, 1));
                    QCOMPARE(list.GetItemData(r), quintptr(0));
                    continue;
                }
                QCOMPARE(list.GetItemText(r, 1), std::string(1, char(std::toupper(name[0]))) + "1");
                QCOMPARE(list.GetSubItemData(r, 1), static_cast<void*>(&payload[name[0] - 'a']));
                QCOMPARE(list.GetSubItemColor(r, 1), name == "a"   ? QColor(Qt::red)
                                                     : name == "b" ? QColor(Qt::green)
                                                                   : QColor(Qt::blue));
                QCOMPARE(list.IsSubItemLink(r, 1), name != "c");
                QCOMPARE(list.GetItemData(r), quintptr(name[0]));
            }
        };
        list.SortByColumn(0, false);
        QCOMPARE(Column(list, 0), (std::vector<std::string>{"a", "b", "c"}));
        check();
        // The new row stays at the index asked for, although the list was just sorted and "new"
        // would belong after "c".
        list.InsertItem(1, "new");
        QCOMPARE(Column(list, 0), (std::vector<std::string>{"a", "new", "b", "c"}));
        check();
        // Descending order brings "new" to the top, so the deletion below removes that row and the
        // three others must still hold their own information.
        list.SortByColumn(0, true);
        check();
        QVERIFY(list.DeleteItem(0));
        check();
        // Outside the rows there is no data, and no failure.
        QVERIFY(!list.GetSubItemData(10, 1));
        QVERIFY(!list.GetSubItemData(-1, 0));
        QVERIFY(!list.SetSubItemText(10, 0, "x"));
    }

    // A sort keeps the rows the user selected (runs of rows and single ones) and the current row,
    // and the list's own selection and its rows' agree afterwards.
    void sortingKeepsTheSelectionAndTheCurrentRow() {
        // Column 1 numbers the letters, a = 1 to j = 10, so sorting by either column gives the
        // same order of rows.
        TypedList t({{CVTListCtrl::kText, {"f", "b", "j", "a", "e", "c", "i", "d", "h", "g"}},
                     {CVTListCtrl::kWholeNumber, {"6", "2", "10", "1", "5", "3", "9", "4", "8", "7"}}});
        CVTListCtrl& list = t.list;
        // As entered, b, j and a are a run at rows 1 to 3, while c and g stand alone at rows 5 and
        // 9. Ascending order makes a, b, c the run and leaves g and j single, so runs have to be
        // split and joined.
        const std::set<std::string> chosen = {"a", "b", "c", "g", "j"};
        for (int r = 0; r < list.GetItemCount(); ++r)
            list.topLevelItem(r)->setSelected(chosen.count(list.GetItemText(r, 0)) > 0);
        QTreeWidgetItem* current = list.topLevelItem(4); // "e", not selected
        // NoUpdate moves the current row without touching the selection; otherwise "e" could
        // become selected and the comparison with the chosen rows would fail.
        list.setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        // Created after the selection is set up, so only changes made by the sorts are counted:
        // three sorts with two changes each give the limit of 6.
        QSignalSpy changes(&list, &QTreeWidget::itemSelectionChanged);
        for (const auto& [column, descending] : {std::pair{0, false}, {1, true}, {0, true}}) {
            list.SortByColumn(column, descending);
            std::set<std::string> selected, flagged;
            // The selection is read in two ways, from the list as a whole and from each row's own
            // flag, because a reordering could leave the two disagreeing.
            for (QTreeWidgetItem* item : list.selectedItems())
                selected.insert(item->text(0).toStdString());
            for (int r = 0; r < list.GetItemCount(); ++r)
                if (list.topLevelItem(r)->isSelected())
                    flagged.insert(list.GetItemText(r, 0));
            QCOMPARE(selected, chosen);
            QCOMPARE(flagged, chosen);
            QCOMPARE(list.selectionModel()->selectedRows().size(), qsizetype(chosen.size()));
            // Compares the item itself and not its text, so a sort has to move the existing items
            // and may not replace them with copies.
            QCOMPARE(list.currentItem(), current);
        }
        QCOMPARE(Column(list, 0), (std::vector<std::string>{"j", "i", "h", "g", "f", "e", "d", "c", "b", "a"}));
        // The selection leaves and comes back once per sort, not once per row.
        QVERIFY(changes.count() <= 6);
    }

    void columnsInsertedAndDeletedKeepTheirCells() {
        TypedList t({{CVTListCtrl::kText, {"a", "b"}}, {CVTListCtrl::kWholeNumber, {"1", "2"}}});
        int data = 0;
        t.list.SetSubItemText(0, 1, "1", Qt::red, true);
        t.list.SetSubItemData(0, 1, &data);
        // Pushes the numbered column from 1 to 2. Its type, text, data and link mark must all move
        // with it, and the new column 1 must not keep what stood there.
        t.list.InsertColumn(1, "Middle", CVTListCtrl::kDecimal);
        QCOMPARE(t.list.GetColumnType(1), int(CVTListCtrl::kDecimal));
        QCOMPARE(t.list.GetColumnType(2), int(CVTListCtrl::kWholeNumber));
        QCOMPARE(t.list.GetItemText(0, 1), std::string());
        QCOMPARE(t.list.GetItemText(0, 2), std::string("1"));
        QCOMPARE(t.list.GetSubItemData(0, 2), static_cast<void*>(&data));
        QVERIFY(t.list.IsSubItemLink(0, 2));
        QVERIFY(!t.list.IsSubItemLink(0, 1));
        // The higher index goes first; deleting column 1 first would shift the other one down to
        // 1.
        QVERIFY(t.list.DeleteColumn(2));
        QVERIFY(t.list.DeleteColumn(1));
        // A column added again starts empty.
        t.list.InsertColumn(5, "Again", CVTListCtrl::kText);
        // The column was inserted at index 5 of a list with a single column, and it ends up at the
        // next free index, 1.
        QCOMPARE(t.list.GetColumnCount(), 2);
        QCOMPARE(t.list.GetItemText(0, 1), std::string());
        QVERIFY(!t.list.GetSubItemData(0, 1));
        QVERIFY(!t.list.IsSubItemLink(0, 1));
        t.list.DeleteAllColumns();
        QCOMPARE(t.list.GetColumnCount(), 0);
    }

    void aClickOnALinkCellTellsTheOwner() {
        TypedList t({{CVTListCtrl::kText, {"Heat", "Breeding"}}, {CVTListCtrl::kText, {"Jan 1", "Jan 2"}}});
        int data = 0;
        t.list.SetSubItemText(1, 1, "Jan 2", QColor(), true);
        t.list.SetSubItemData(1, 1, &data);
        QSignalSpy spy(&t.list, &CVTListCtrl::linkClicked);
        const QHeaderView* h = t.list.header();
        // Takes the height from the row and the horizontal position from the heading, so the click
        // lands 10 pixels inside the wanted cell.
        auto click = [&](int row, int column) {
            const int y = t.list.visualItemRect(t.list.topLevelItem(row)).center().y();
            const QPoint p(h->sectionViewportPosition(column) + 10, y);
            QTest::mouseClick(t.list.viewport(), Qt::LeftButton, {}, p);
        };
        // Neither cell is a link: one shares the link's column, the other its row. Silence here
        // shows that both row and column decide.
        click(0, 1);
        click(1, 0);
        QCOMPARE(spy.count(), 0);
        click(1, 1);
        QCOMPARE(spy.count(), 1);
        // The signal carries the row, the column and the data pointer attached to the cell, in
        // that order.
        QCOMPARE(spy[0][0].toInt(), 1);
        QCOMPARE(spy[0][1].toInt(), 1);
        QCOMPARE(spy[0][2].value<void*>(), static_cast<void*>(&data));
    }

    void partnerFollowsWidthsAndScrolling() {
        TypedList a({{CVTListCtrl::kText, {"x"}}, {CVTListCtrl::kText, {"y"}}, {CVTListCtrl::kText, {"z"}}});
        TypedList b({{CVTListCtrl::kText, {"x"}}, {CVTListCtrl::kText, {"y"}}, {CVTListCtrl::kText, {"z"}}});
        // Each list names the other, so a width or scroll position passed across may come back to
        // where it started, and the exchange still has to end.
        a.list.SetPartnerList(&b.list);
        b.list.SetPartnerList(&a.list);
        a.list.header()->resizeSection(1, 400);
        QCOMPARE(b.list.header()->sectionSize(1), 400);
        // The columns now take about 80 + 400 + 80 = 560 pixels, far more than 200, so there is
        // room to scroll by 50. The pending events are processed first so that the scroll bars
        // have their new ranges.
        a.list.resize(200, 200);
        b.list.resize(200, 200);
        QCoreApplication::processEvents();
        a.list.horizontalScrollBar()->setValue(50);
        QCOMPARE(b.list.horizontalScrollBar()->value(), a.list.horizontalScrollBar()->value());
        // Without this, two lists that both stayed at 0 would pass the comparison above.
        QVERIFY(a.list.horizontalScrollBar()->value() > 0);
    }

    void shadingIsFifteenDarker() {
        CVTListCtrl list;
        QPalette p = list.palette();
        p.setColor(QPalette::Base, QColor(255, 250, 10));
        list.setPalette(p);
        // Each part loses 15: 255 gives 240 and 250 gives 235, while 10 stops at 0 and does not go
        // negative.
        QCOMPARE(list.ShadeColor(), QColor(240, 235, 0));
    }

    void exportOfTheExampleRow() {
        CVTListCtrl list;
        list.InsertColumn(0, "Name", CVTListCtrl::kText);
        list.InsertColumn(1, "Date", CVTListCtrl::kDate);
        list.InsertColumn(2, "Milk", CVTListCtrl::kDecimal);
        list.InsertItem(0, "Daisy");
        list.SetItemText(0, 1, "March 7, 2019");
        list.SetItemText(0, 2, "35.2");
        list.InsertItem(1, "Rosa");
        list.SetItemText(1, 1, "zzz");
        list.SetItemText(1, 2, "");
        // In the comma form, headings and texts are quoted, while dates, written year first, and
        // numbers are not. "zzz" is no date, so its field is empty, just like the empty milk cell.
        QCOMPARE(Export(list, false, true),
                 std::string("\"Name\",\"Date\",\"Milk\"\n\"Daisy\",2019/03/07,35.2\n\"Rosa\",,\n"));
        // In the tab form these plain texts carry no quotes, and leaving the headings out starts
        // the file with the first row.
        QCOMPARE(Export(list, true, false), std::string("Daisy\t2019/03/07\t35.2\nRosa\t\t\n"));
        // A blank heading leaves its column out; column 0 left out leaves each line starting with
        // the separator.
        CVTListCtrl blank;
        blank.InsertColumn(0, "   ", CVTListCtrl::kText);
        blank.InsertColumn(1, "Milk", CVTListCtrl::kDecimal);
        blank.InsertItem(0, "hidden");
        blank.SetItemText(0, 1, "3");
        QCOMPARE(Export(blank, false, true), std::string(",\"Milk\"\n,3\n"));
    }

    void exportOfAwkwardTextsReadsBack() {
        // Each text holds something that could break a delimited file: the separators themselves,
        // quotes, line breaks of both kinds, nothing at all, or letters outside ASCII.
        const std::vector<std::string> names = {
            "Smith, John", "5'8\" \"Big\"", "two\nlines", "cr\r\nlf", "plain", "", "\"", "Ñandú, ü", "a\tb"};
        CVTListCtrl list;
        list.InsertColumn(0, "Barn \"Name\", first", CVTListCtrl::kText);
        list.InsertColumn(1, "Count", CVTListCtrl::kWholeNumber);
        list.InsertColumn(2, "Notes", CVTListCtrl::kNumberThenText);
        for (size_t i = 0; i < names.size(); ++i) {
            list.InsertItem(int(i), names[i]);
            // A number can contain the separator too: written bare in the comma form, "1,234"
            // would read back as two fields.
            list.SetItemText(int(i), 1, i == 0 ? "1,234" : std::to_string(i));
            // The same texts in reverse order, so that they are also tried as the last field of a
            // line and in a column of another type.
            list.SetItemText(int(i), 2, names[names.size() - 1 - i]);
        }
        for (bool tab : {false, true}) {
            const auto rows = vttest::ParseCsv(Export(list, tab, true), tab ? '\t' : ',');
            // One row for the headings and one for each name. A line break inside a text that was
            // not protected would add rows here.
            QCOMPARE(rows.size(), names.size() + 1);
            QCOMPARE(rows[0], (std::vector<std::string>{"Barn \"Name\", first", "Count", "Notes"}));
            for (size_t i = 0; i < names.size(); ++i) {
                QCOMPARE(rows[i + 1].size(), size_t(3));
                QCOMPARE(rows[i + 1][0], names[i]);
                QCOMPARE(rows[i + 1][1], i == 0 ? std::string("1,234") : std::to_string(i));
                QCOMPARE(rows[i + 1][2], names[names.size() - 1 - i]);
            }
        }
    }

    void exportReportsAFileThatRefusesWrites() {
        CVTListCtrl list;
        list.InsertColumn(0, "Name", CVTListCtrl::kText);
        list.InsertItem(0, "Daisy");
        QBuffer readOnly;
        // A buffer opened for reading refuses every write, and the heading and row above make sure
        // there is something to write, so the export has to notice and answer false.
        readOnly.open(QIODevice::ReadOnly);
        QVERIFY(!list.ExportToFile(readOnly, false, true));
    }
};

// Supplies a main function that creates the application object, which Qt needs before any widget
// is made.
QTEST_MAIN(VTListCtrlTest)
#include "VTListCtrlTest.moc"
