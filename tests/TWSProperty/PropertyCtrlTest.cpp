// Layout and scrolling of the property-list control.
#include "TWSProperty/TWSPropertyCtrl.h"

#include "support/MessageRecorder.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QScrollBar>
#include <QtTest>

using namespace twsproperty;

// Each private slot is a test that Qt Test calls by itself. A slot ending in _data fills a table
// for the slot of the same name, which then runs once per table row. Each test builds its own
// control, so no rows or scroll position carry over.
class PropertyCtrlTest : public QObject {
    Q_OBJECT
private slots:
    void heightsFollowTheScreen();
    void labelColumnStaysWithinItsShare();
    void rowsArePlacedInColumns();
    void scrollingKeepsTheLastPageFull_data();
    void scrollingKeepsTheLastPageFull();
    void emptyControlDrawsOnlyItsBackground();
    void aDateTypedWholeIntoADateRow();
};

// The gap and the editor height are cut to whole pixels separately and then added. At 132 dots per
// inch the scale is 1.375, so the editor gets int(24.75) = 24, the gap int(5.5) = 5 and the row
// 29, while cutting the sum 30.25 would give 30.
void PropertyCtrlTest::heightsFollowTheScreen() {
    CTWSPropertyCtrl ctrl;
    const double scale = ctrl.logicalDpiY() / 96.0;
    QCOMPARE(ctrl.GetEditorHeight(), int(scale * 18.0));
    QCOMPARE(ctrl.GetRowHeight(), int(scale * 4.0) + int(scale * 18.0));
    if (ctrl.logicalDpiY() == 96) {
        QCOMPARE(ctrl.GetEditorHeight(), 18);
        QCOMPARE(ctrl.GetRowHeight(), 22);
        QCOMPARE(ctrl.font().pixelSize(), 14);
    }
}

void PropertyCtrlTest::labelColumnStaysWithinItsShare() {
    CTWSPropertyCtrl ctrl;
    ctrl.resize(400, 200);
    QCOMPARE(ctrl.GetLabelWidth(), 120); // never narrower than 30 per cent
    ctrl.InsertRow(0, "Short", 1, "");
    QCOMPARE(ctrl.GetLabelWidth(), 120);
    ctrl.InsertRow(1, QString(60, QChar('W')), 1, "");
    QCOMPARE(ctrl.GetLabelWidth(), 200); // half with the relationship column
    ctrl.SetShowRelationshipColumn(false);
    QCOMPARE(ctrl.GetLabelWidth(), 280); // 70 per cent without it
    const int middle = QFontMetrics(ctrl.font()).horizontalAdvance(QString(20, QChar('W'))) + 3;
    // The label of 60 letters has to go first, or it would still decide the width and hide the
    // case between the two limits.
    ctrl.Clear();
    ctrl.InsertRow(0, QString(20, QChar('W')), 1, "");
    // The text width depends on the font of the machine, so the expected value is worked out from
    // its metrics and held to the same limits, 120 and 280.
    QCOMPARE(ctrl.GetLabelWidth(), std::clamp(middle, 120, 280));
}

void PropertyCtrlTest::rowsArePlacedInColumns() {
    CTWSPropertyCtrl ctrl;
    ctrl.resize(400, 200);
    ctrl.show();
    ctrl.InsertRow(0, "Weight", 3, "");
    ctrl.InsertRow(1, "Note", 1, "");
    ctrl.SetRelationship(1, RelEquals);
    ctrl.EndUpdate(); // a layout: the field of row 1 shows now that its relationship is set
    // Child widgets are found by object name: row n has its relationship box at 100 + 2n and its
    // field at 101 + 2n, so 103 is the field of row 1.
    auto* relationship = ctrl.findChild<QComboBox*>("100");
    QWidget* weight = ctrl.findChild<QWidget*>("101");
    QWidget* note = ctrl.findChild<QWidget*>("103");
    const int lw = ctrl.GetLabelWidth();
    // With a label column of 120 pixels, half is 140: the box covers x 121 to 259, and the field
    // of row 1 starts at 261, is 138 wide and ends at 398, one pixel short of the control's last
    // column.
    const int half = (400 - lw) / 2;
    QCOMPARE(relationship->geometry(), QRect(lw + 1, 1, half - 1, 18 * ctrl.logicalDpiY() / 96));
    QVERIFY(!weight->isVisible()); // no relationship chosen
    QVERIFY(note->isVisible());
    QCOMPARE(note->geometry().topLeft(), QPoint(lw + 1 + half, 1 + ctrl.GetRowHeight()));
    QCOMPARE(note->width(), half - 2);

    ctrl.SetShowRelationshipColumn(false);
    const int lw2 = ctrl.GetLabelWidth();
    QVERIFY(weight->isVisible());
    QCOMPARE(weight->geometry().topLeft(), QPoint(lw2 + 1, 1));
    QCOMPARE(weight->width(), 400 - lw2 - 2);
    QVERIFY(!relationship->isVisible());
}

// Ten rows with four in sight give a highest top row of 10 - 4 = 6. A page down from 5 aims at 8
// and stops at 6; a page up from 2 aims at -1 and stops at 0.
void PropertyCtrlTest::scrollingKeepsTheLastPageFull_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("top");
    QTest::newRow("to the bottom") << int(QAbstractSlider::SliderToMaximum) << 0 << 6;
    QTest::newRow("line down at the bottom") << int(QAbstractSlider::SliderSingleStepAdd) << 6 << 6;
    QTest::newRow("line down") << int(QAbstractSlider::SliderSingleStepAdd) << 2 << 3;
    QTest::newRow("line up at the top") << int(QAbstractSlider::SliderSingleStepSub) << 0 << 0;
    // A page is one row less than the four rows in sight.
    QTest::newRow("page down") << int(QAbstractSlider::SliderPageStepAdd) << 0 << 3;
    QTest::newRow("page down to the bottom") << int(QAbstractSlider::SliderPageStepAdd) << 5 << 6;
    QTest::newRow("page up") << int(QAbstractSlider::SliderPageStepSub) << 6 << 3;
    QTest::newRow("page up to the top") << int(QAbstractSlider::SliderPageStepSub) << 2 << 0;
    QTest::newRow("to the top") << int(QAbstractSlider::SliderToMinimum) << 5 << 0;
}

void PropertyCtrlTest::scrollingKeepsTheLastPageFull() {
    QFETCH(int, action);
    QFETCH(int, start);
    QFETCH(int, top);
    CTWSPropertyCtrl ctrl;
    // The height is 98 pixels. The fifth row in sight starts at 1 + 4 * 22 = 89, so the bottom
    // edge cuts it and its field still shows; a sixth would start at 111.
    ctrl.resize(300, 4 * 22 + 10); // four rows fit at 96 dots per inch
    if (ctrl.logicalDpiY() != 96)
        QSKIP("row heights differ on this screen");
    ctrl.show();
    ctrl.BeginUpdate();
    for (int i = 0; i < 10; ++i)
        ctrl.InsertRow(i, QString("Row %1").arg(i), 1, "");
    ctrl.EndUpdate();
    // No relationship is chosen for these rows, so their fields would stay hidden with the column
    // shown and the visibility check below would fail.
    ctrl.SetShowRelationshipColumn(false);
    QVERIFY(ctrl.ScrollBar()->isVisible());
    ctrl.ScrollBar()->setValue(start);
    QCOMPARE(ctrl.TopRow(), start);
    ctrl.ScrollBar()->triggerAction(QAbstractSlider::SliderAction(action));
    QCOMPARE(ctrl.TopRow(), top);
    // Rows above the top row and those starting below the client area have no field shown; a
    // row cut by the bottom edge is shown.
    for (int row = 0; row < 10; ++row) {
        QWidget* field = ctrl.findChild<QWidget*>(QString::number(101 + 2 * row));
        QCOMPARE(field->isVisible(), row >= top && 1 + (row - top) * 22 < ctrl.height());
    }
}

void PropertyCtrlTest::emptyControlDrawsOnlyItsBackground() {
    CTWSPropertyCtrl ctrl;
    ctrl.resize(100, 60);
    QImage image(ctrl.size(), QImage::Format_RGB32);
    ctrl.render(&image);
    const QColor face = ctrl.palette().color(QPalette::Button);
    QCOMPARE(image.pixelColor(50, 30).rgb(), face.rgb());
    QCOMPARE(image.pixelColor(99, 30), QColor(Qt::white)); // the sunken frame's lit edges
    QCOMPARE(image.pixelColor(50, 59), QColor(Qt::white));
    QCOMPARE(image.pixelColor(0, 30).rgb(), ctrl.palette().color(QPalette::Dark).rgb());
    QCOMPARE(ctrl.GetNumRows(), 0L);
    QCOMPARE(ctrl.GetActiveRow(), -1L);
    QVERIFY(!ctrl.ScrollBar()->isVisible());
}

// A date row takes a date typed whole over its selected field, and refuses text that is no date.
void PropertyCtrlTest::aDateTypedWholeIntoADateRow() {
    // The dates typed below have the month first and a two-digit year. The default is set before
    // the control is built, because QLocale objects made earlier keep the old one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    vttest::MessageRecorder recorder;
    CTWSPropertyCtrl ctrl;
    ctrl.resize(400, 200);
    ctrl.SetShowRelationshipColumn(false);
    ctrl.InsertRow(0, "Checked on", RowDate, "");
    ctrl.EndUpdate();
    ctrl.show();
    QApplication::setActiveWindow(&ctrl);
    auto* field = ctrl.findChild<QDateTimeEdit*>();
    QVERIFY(field);
    // Keys go to the window, not to the field, so that Qt passes them to the widget with the
    // focus, as in real typing. Ctrl+A selects the old content so that the new text replaces it,
    // and Return ends the entry.
    auto type = [&](const char* text) {
        field->setFocus();
        QTest::keyClick(ctrl.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        for (const char* c = text; *c; ++c)
            QTest::keyClick(ctrl.windowHandle(), *c);
        QTest::keyClick(ctrl.windowHandle(), Qt::Key_Return);
    };
    type("01/15/23");
    QCOMPARE(ctrl.GetValue(0).value<platform::DateTime>(), platform::DateTime(2023, 1, 15));
    QVERIFY(recorder.messages.empty());
    // There is no month 13 and no day 45. The refusal must bring exactly one message and leave the
    // date stored before.
    type("13/45/23");
    QCOMPARE(recorder.messages.size(), size_t(1));
    // With start position 0, rfind can match only at the beginning, so this checks the prefix and
    // leaves the example date after it open.
    QVERIFY(recorder.messages[0].text.rfind("Please enter a date such as ", 0) == 0);
    QCOMPARE(ctrl.GetValue(0).value<platform::DateTime>(), platform::DateTime(2023, 1, 15));
}

// The macro supplies a main with the QApplication that widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PropertyCtrlTest)
#include "PropertyCtrlTest.moc"
