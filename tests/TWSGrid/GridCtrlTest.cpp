// The grid control's layout, scrolling and mouse handling, seen from the control itself.
#include "TWSGrid/PXDateCtrl.h"
#include "TWSGrid/TWSGridCtrl.h"
#include "support/MessageRecorder.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QWheelEvent>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Sizes the grid so exactly `rows` rows fit below the header.
void FitRows(CTWSGridCtrl& grid, int rows) {
    const int bar = grid.VerticalScrollBar()->sizeHint().width();
    // The extra half row keeps the count off the boundary: for 5 rows there is space for 5.5, and
    // the partial row is not counted. The scroll bar's width is added to 400 so it does not take
    // space from the columns.
    grid.resize(400 + bar, grid.HeaderHeight() + rows * grid.RowHeight() + grid.RowHeight() / 2);
}

void FillRows(CTWSGridCtrl& grid, int rows) {
    // The rows are added inside one update bracket, and each BeginUpdate needs its EndUpdate. The
    // grid needs column 0 before this runs, since the texts "row 0", "row 1" and so on go there.
    grid.BeginUpdate();
    for (int r = 0; r < rows; ++r) {
        grid.InsertRow(r);
        grid.SetValue(r, 0, QString("row %1").arg(r));
    }
    grid.EndUpdate();
}
} // namespace

// Each test builds its own grid or date editor. Mind the two ways of counting rows: Editor() takes
// a row of the visible window, while GetValue() and SetValue() take a row of the data. After
// scrolling down by one, Editor(0, 0) shows data row 1.
class GridCtrlTest : public QObject {
    Q_OBJECT
private slots:
    void scrollingRefillsTheSameEditors();
    void tooLowForARowHasNoEditors();
    void shrinkingMovesTheFocusUp();
    void clickInTheMarkerStripSelectsTheRow();
    void draggingAHeaderDividerSetsThePercent();
    void fontSizeResetsTheCurrentRow();
    void dateEditorReportsItsChanges();
    void dateEditorTakesADateTypedWhole();
    void wheelOverACellScrollsWithoutChangingIt();
};

void GridCtrlTest::wheelOverACellScrollsWithoutChangingIt() {
    CTWSGridCtrl grid;
    grid.InsertColumn(0, "Cow", tws::kColText, 50, {});
    grid.InsertColumn(1, "Result", tws::kColChoice, 50, {});
    // The choices are separated by tabs, so this column offers Open and Pregnant.
    grid.SetChoices(1, "Open\tPregnant");
    FitRows(grid, 5);
    FillRows(grid, 30);
    for (int r = 0; r < 30; ++r)
        grid.SetValue(r, 1, QString("Open"));
    grid.show();
    // Created after the filling, so any report it counts comes from the wheel.
    QSignalSpy changed(&grid, &CTWSGridCtrl::CellChanged);
    auto* box = static_cast<QComboBox*>(grid.Editor(0, 1));
    // An angle of -120 is one wheel notch downwards. A plain QComboBox would answer it by stepping
    // from Open to Pregnant, which is the change that must not happen here.
    QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    QVERIFY(grid.TopRow() > 0);
    QCOMPARE(changed.count(), 0);
    // All 30 rows are checked because the scroll gives the editors other rows, so a stray write
    // could land in a row other than the one under the mouse.
    for (int r = 0; r < 30; ++r)
        QCOMPARE(grid.GetValue(r, 1), QVariant(QString("Open")));
    QCOMPARE(box->currentText(), QString("Open"));
}

void GridCtrlTest::dateEditorReportsItsChanges() {
    QWidget window;
    auto* date = new CPXDateCtrl(&window, true);
    date->resize(200, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    date->SetDate(platform::DateTime(2026, 4, 2));
    QSignalSpy commands(date, &CPXDateCtrl::dateCommand);
    QCOMPARE(commands.count(), 0); // the program's own changes are not reported

    // Opening and closing the calendar without choosing: reported once, at closing.
    QDateEdit* field = date->DateEdit();
    // Four pixels from the right edge is where the field has its drop-down arrow, so this click
    // opens the calendar instead of placing the caret.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, field->height() / 2));
    QCalendarWidget* calendar = date->DateEdit()->calendarWidget();
    QVERIFY(calendar->isVisible());
    // Hiding the popup closes the calendar without a choice: one report, and the date remains 2
    // April.
    calendar->window()->hide();
    QCOMPARE(commands.count(), 1);
    QCOMPARE(date->GetDate(), platform::DateTime(2026, 4, 2));

    // Arrows are reported only through the change they make.
    commands.clear();
    // The arrow keys step the selected section, so the day is chosen first: Up then turns 2 April
    // into 3 April. With the month selected it would have become May.
    date->DateEdit()->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(date->DateEdit(), Qt::Key_Up);
    QCOMPARE(commands.count(), 1);
    QCOMPARE(date->GetDate(), platform::DateTime(2026, 4, 3));

    // Switching the check box off reports it; the editor then holds no date.
    commands.clear();
    date->NoneCheckBox()->click();
    QCOMPARE(commands.count(), 1);
    QVERIFY(date->IsNone());
    QVERIFY(date->GetDate().IsNull());
    QVERIFY(!date->DateEdit()->isEnabled());
    // Setting an invalid date shows no date as well.
    date->SetDate(platform::DateTime(2026, 4, 9));
    // A valid date is set just before, so it is the invalid one that brings back the state without
    // a date.
    date->SetDate(platform::DateTime::Invalid());
    QVERIFY(date->IsNone());
}

// A date cell's editor takes a date typed whole, also when it showed no date, and refuses text that is
// no date; the cell learns of the date typed through its change report.
void GridCtrlTest::dateEditorTakesADateTypedWhole() {
    // Settles how typed dates are read: the month comes first, so 3/7/25 is 7 March and not 3
    // July. It is set before the editor is created.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Collects the message that the refused text gives, so the test can count it.
    vttest::MessageRecorder recorder;
    QWidget window;
    auto* date = new CPXDateCtrl(&window, false);
    date->resize(200, 24);
    date->SetNone();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy commands(date, &CPXDateCtrl::dateCommand);
    // The keys go to the window and not to a particular widget, so they take the normal path to
    // whichever widget has the focus. That is why the focus is set on each call. Return finishes
    // the entry.
    auto type = [&](const char* text) {
        date->DateEdit()->setFocus();
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window.windowHandle(), *c);
        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    };
    // The editor shows no date at this point. The two-digit year 25 is read as 2025, and the field
    // then shows it with four digits.
    type("3/7/25");
    QCOMPARE(date->GetDate(), platform::DateTime(2025, 3, 7));
    QVERIFY(!commands.isEmpty());
    QCOMPARE(date->DateEdit()->text(), QString("3/7/2025"));
    // There is no month 13 and no day 45, so the entry gives one message and the earlier date
    // stays.
    type("13/45/23");
    QCOMPARE(recorder.messages.size(), size_t(1));
    QCOMPARE(date->GetDate(), platform::DateTime(2025, 3, 7));
}

void GridCtrlTest::scrollingRefillsTheSameEditors() {
    CTWSGridCtrl grid;
    grid.InsertColumn(0, "Cow", tws::kColText, 100, {});
    FitRows(grid, 8);
    FillRows(grid, 20);
    grid.show();
    QCOMPARE(grid.VisibleRows(), 8);
    QWidget* first = grid.Editor(0, 0);
    // One single step of the bar is one row.
    grid.VerticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(grid.TopRow(), 1);
    // The widget must be the very same one, now showing another row. Code that holds on to an
    // editor therefore cannot tell from the pointer which data row it belongs to.
    QCOMPARE(grid.Editor(0, 0), first);
    QCOMPARE(static_cast<QLineEdit*>(first)->text(), QString("row 1"));
    grid.VerticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    // 20 rows less 8 visible ones leave 12 as the last top row. The bottom editor, number 7, then
    // shows row 12 + 7 = 19.
    QCOMPARE(grid.TopRow(), 12);
    QCOMPARE(static_cast<QLineEdit*>(grid.Editor(7, 0))->text(), QString("row 19"));
    // Once every row fits, the grid shows them from the top.
    FitRows(grid, 25);
    QCOMPARE(grid.TopRow(), 0);
    // There is space for 25 rows, but VisibleRows counts the rows shown, and there are 20 of them.
    QCOMPARE(grid.VisibleRows(), 20);
    QVERIFY(!grid.VerticalScrollBar()->isEnabled());
}

void GridCtrlTest::tooLowForARowHasNoEditors() {
    CTWSGridCtrl grid;
    grid.InsertColumn(0, "Cow", tws::kColText, 100, {});
    // Half a row fits, which counts as no visible row. The values live in the grid and not in the
    // editors, so row 2 can still be read.
    grid.resize(300, grid.HeaderHeight() + grid.RowHeight() / 2);
    FillRows(grid, 3);
    grid.show();
    QCOMPARE(grid.VisibleRows(), 0);
    QCOMPARE(grid.GetValue(2, 0), QVariant(QString("row 2")));
}

void GridCtrlTest::shrinkingMovesTheFocusUp() {
    CTWSGridCtrl grid;
    grid.InsertColumn(0, "Cow", tws::kColText, 50, {});
    grid.InsertColumn(1, "Milk", tws::kColNumber, 50, {});
    FitRows(grid, 6);
    FillRows(grid, 10);
    grid.show();
    // The keyboard focus is reported for the active window, so the checks of focusWidget() depend
    // on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    grid.SetActiveCell(5, 1);
    QCOMPARE(QApplication::focusWidget(), grid.Editor(5, 1));
    // With 5 rows left, visible row 5 is gone. The focus moves to row 4, the last one remaining,
    // and stays in column 1.
    FitRows(grid, 5);
    QCOMPARE(grid.VisibleRows(), 5);
    QCOMPARE(QApplication::focusWidget(), grid.Editor(4, 1));
}

void GridCtrlTest::clickInTheMarkerStripSelectsTheRow() {
    CTWSGridCtrl grid;
    grid.InsertColumn(0, "Cow", tws::kColText, 100, {});
    FitRows(grid, 8);
    FillRows(grid, 3);
    grid.show();
    // Filling a grid selects nothing; -1 means no current row.
    QCOMPARE(grid.GetCurSel(), -1);
    QSignalSpy changed(&grid, &CTWSGridCtrl::CurSelChanged);
    // Halfway across the marker strip, two pixels into the second row: the header and one full row
    // lie above, so the hit is row 1.
    QTest::mouseClick(&grid, Qt::LeftButton, {},
                      QPoint(grid.MarkerWidth() / 2, grid.HeaderHeight() + grid.RowHeight() + 2));
    QCOMPARE(grid.GetCurSel(), 1);
    QCOMPARE(changed.count(), 1);
    // Clicking the same row again reports it again.
    QTest::mouseClick(&grid, Qt::LeftButton, {},
                      QPoint(grid.MarkerWidth() / 2, grid.HeaderHeight() + grid.RowHeight() + 2));
    QCOMPARE(changed.count(), 2);
    // Below the last row the current row is the last one.
    QTest::mouseClick(&grid, Qt::LeftButton, {},
                      QPoint(grid.MarkerWidth() / 2, grid.HeaderHeight() + 6 * grid.RowHeight() + 2));
    // The click lands in the seventh of 8 row places, but the grid has 3 rows, so it counts for
    // row 2.
    QCOMPARE(grid.GetCurSel(), 2);
}

void GridCtrlTest::draggingAHeaderDividerSetsThePercent() {
    CTWSGridCtrl grid;
    grid.InsertColumn(0, "Cow", tws::kColText, 66, {});
    grid.InsertColumn(1, "Milk", tws::kColNumber, 34, {});
    FitRows(grid, 4);
    FillRows(grid, 2);
    grid.show();
    const int available = grid.Header()->width();
    // Widths are percents of the header's width, cut down to whole pixels: of 410 pixels, 66
    // percent is 270.6 and gives 270.
    QCOMPARE(grid.Header()->sectionSize(0), static_cast<int>(0.66 * available));
    // The user drags the divider to half the width and lets go.
    grid.Header()->resizeSection(0, available / 2);
    // Resizing the section alone stands for the drag; the release on the header's viewport is the
    // moment the user lets go, after which the editors are expected at their new widths.
    QTest::mouseRelease(grid.Header()->viewport(), Qt::LeftButton, {}, QPoint(available / 2, 5));
    QCOMPARE(grid.Editor(0, 0)->width(), static_cast<int>(0.50 * available));
    // The second column keeps its 34 percent although its header section stretches over the rest.
    // With 400 available the first editor is 200 wide, the second starts 200 after the marker
    // strip and is 136 wide, and its section is 200.
    QCOMPARE(grid.Editor(0, 1)->width(), static_cast<int>(0.34 * available));
    QCOMPARE(grid.Editor(0, 1)->x(), grid.MarkerWidth() + static_cast<int>(0.50 * available));
    QCOMPARE(grid.Header()->sectionSize(1), available - static_cast<int>(0.50 * available));
}

void GridCtrlTest::fontSizeResetsTheCurrentRow() {
    CTWSGridCtrl grid;
    grid.InsertColumn(0, "Cow", tws::kColText, 100, {});
    FitRows(grid, 8);
    FillRows(grid, 4);
    grid.show();
    // Row 2 is made current before the spy exists, so that report is not counted.
    grid.SetCurSel(2);
    QSignalSpy changed(&grid, &CTWSGridCtrl::CurSelChanged);
    const int height = grid.RowHeight();
    grid.SetFontSize(28);
    // A new font size puts the current row back to 0 without a CurSelChanged. Code that follows
    // the current row through that signal has to ask again after changing the size.
    QCOMPARE(grid.GetCurSel(), 0);
    QVERIFY(grid.RowHeight() > height);
    QCOMPARE(grid.Editor(0, 0)->font().pixelSize(), 28);
    QCOMPARE(changed.count(), 0);
}

QTEST_MAIN(GridCtrlTest)
#include "GridCtrlTest.moc"
