// The graph control on an offscreen screen: what it draws (checked by pixels at places the layout
// fixes, not against a stored picture), the events a host receives from the mouse, images and printing.
#include "VTGraph/VTGraphCtrl.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <set>

using platform::DateTime;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 160, 0);

// 400 x 300 at 96 dpi with title and legend: legend from x 320, plot (48, 24) to (320, 268).
constexpr int kL = 48, kT = 24, kR = 320, kB = 268;

// Magenta is used nowhere else in the graphs, so a pixel that is still magenta afterwards was left
// unpainted by Render. The layout constants above hold for the default arguments; another size, or
// a graph without its legend, moves the plot edges.
QImage Draw(CVTGraphCtrl& graph, int w = 400, int h = 300, bool title = true, bool legend = true) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    graph.Render(painter, 0, 0, w, h, title, legend);
    return image;
}

// Text is smoothed: its pixels are shades of its colour.
int CountBluish(const QImage& image, const QRect& area) {
    // A pixel counts when blue exceeds both red and green by more than 60. A half-blended edge of
    // blue on white, about (128, 128, 255), passes; white, black, red and the magenta fill do not.
    // QRect::bottom() and right() are the last row and column inside, hence <= in both loops.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
        }
    return n;
}

// The match is exact, so this suits solid strokes and fills. Smoothed text needs CountBluish
// instead.
bool Is(const QImage& image, int x, int y, const QColor& colour) {
    return image.pixelColor(x, y) == colour;
}

int CountColour(const QImage& image, const QRect& area, const QColor& colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

// The reference graph: a red integer line from (0, 0) to (100, 100), blue scatter dots, one scale up
// to 100 and a second up to 10.
struct Reference {
    // The ids handed out by AddYScale and AddLine, kept so that a test can address the scales and
    // lines it did not create itself.
    qint32 milk = 0, fat = 0, line = 0, dots = 0;
};

// Positions follow from the default layout: x = 48 + value / 100 * 272 and y = 268 - value / max *
// 244. The last two dots are deliberately close together, so that a mouse position between them is
// near both.
Reference BuildReference(CVTGraphCtrl& graph) {
    Reference r;
    r.milk = graph.AddYScale("Milk");
    r.fat = graph.AddYScale("Fat");
    graph.SetYScaleMaxValue(r.milk, 100);
    r.line = graph.AddLine("Milk line", kLineInteger, kRed, kStyleSolid, r.milk);
    r.dots = graph.AddLine("Cows", kLineScatter, kBlue, kStyleDashed, r.fat);
    graph.AddDataPointInteger(r.line, 0, 0);
    graph.AddDataPointInteger(r.line, 100, 100);
    graph.AddScatterPoint(r.dots, 50, 5, 1001);   // (184, 146)
    graph.AddScatterPoint(r.dots, 75, 2.5, 1002); // (252, 207)
    graph.AddScatterPoint(r.dots, 77, 2.5, 1003); // (257, 207), 5 pixels to the right
    // Without a set maximum the largest value marks the top of a scale. Here that would be 5 and
    // the first dot would sit at y 24; with 10 it lies halfway up, at 146.
    graph.SetYScaleMaxValue(r.fat, 10);
    return r;
}

// Every row in `column` between the plot's top and bottom that has a black pixel.
std::vector<int> BlackRows(const QImage& image, int column, int from = kT + 6, int to = kB - 1) {
    // Rows come back from top to bottom. The default range, 30 to 267, leaves out the top rows of
    // the plot and the x axis at row 268, so what remains in a column beside a y axis is its
    // ticks.
    std::vector<int> rows;
    for (int y = from; y <= to; ++y)
        if (Is(image, column, y, Qt::black))
            rows.push_back(y);
    return rows;
}

} // namespace

// Qt Test runs each private slot as one test. Each slot builds its own control, so no scales,
// lines or hover state pass from one test to the next.
class VTGraphCtrlTest : public QObject {
    Q_OBJECT

private slots:
    void referenceGraphPixels();
    void scaleTicksOnBothSides();
    void renderWithoutTitleAndLegendInAnOffsetRectangle();
    void lineStylesInTheLegend();
    void dateLabelsThatWouldOverlapAreLeftOut();
    void dateBarsStandSideBySide();
    void scatterLabels();
    void integerGraphOnOneXDrawsNoPoints();
    void fourthScaleIsNotDrawnButItsLinesAre();
    void degenerateScalesStillDraw();
    void hoverAndLeave();
    void movingBetweenDots();
    void clicks();
    void dragIsNotHover();
    void graphWithoutScatter();
    void printingDoesNotMoveTheDots();
    void saveAsBitmap();
    void renderToPrinter();
    void aboutBox();

private:
    // Not a slot, so Qt Test does not run it as a test. The size matches the layout constants,
    // which lets mouse positions be given in the same coordinates as the pixel checks. It must
    // return void because QVERIFY leaves by a plain return.
    void showAndPaint(CVTGraphCtrl& graph) {
        graph.resize(400, 300);
        graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graph));
        // repaint() draws at once instead of queuing a paint event, so the dots have been drawn at
        // this size before the test sends its first mouse event.
        graph.repaint();
    }
};

void VTGraphCtrlTest::referenceGraphPixels() {
    CVTGraphCtrl graph;
    BuildReference(graph);
    const QImage image = Draw(graph);
    // Axes.
    QVERIFY(Is(image, kL, 150, Qt::black));
    QVERIFY(Is(image, 200, kB, Qt::black));
    // The axis stroke does not spread to the column on its left.
    QVERIFY(!Is(image, kL - 1, 150, Qt::black));
    // A scatter dot at x 50 of 0..100 and y 5 of 10: (48 + 136, 268 - 122); inside blue.
    QVERIFY(Is(image, 184, 146, kBlue));
    // A diagonal neighbour of the centre is blue too, while the pixel four rows below, checked
    // next, is not: this bounds the dot's size from both sides.
    QVERIFY(Is(image, 183, 145, kBlue));
    QVERIFY(!Is(image, 184, 150, kBlue));
    // The red line passes (100 of 0..100, 100 of 100) = (320, 24) and its middle (184, 146).
    QVERIFY(Is(image, 116, 207, kRed) || Is(image, 116, 206, kRed) || Is(image, 116, 208, kRed));
    // Plain background: at x 200 the red line is up near y 132 and no dot is close.
    QVERIFY(Is(image, 200, 200, Qt::white));
    // Legend: rows of 24 pixels; the samples run across the middle of each row.
    QVERIFY(Is(image, 360, 12, kRed));
    // The second legend row covers y 24 to 47, so its sample lies near y 36 and rows 35 to 37
    // catch it. The line is dashed, so fewer than the full 76 pixels are coloured.
    QVERIFY(CountColour(image, QRect(322, 35, 76, 3), kBlue) > 20);
    // An upper bound for pure blue in the whole legend column: a solid stroke three rows thick
    // would already give 3 * 76 = 228.
    QVERIFY(CountColour(image, QRect(322, 0, 76, 300), kBlue) < 200);
    // Two lines take two rows, down to y 47; from y 60 on no line colour may appear.
    QCOMPARE(CountColour(image, QRect(322, 60, 76, 230), kRed) +
                 CountColour(image, QRect(322, 60, 76, 230), kBlue),
             0);
    // The whole rectangle is painted.
    QCOMPARE(CountColour(image, image.rect(), Qt::magenta), 0);
    // Without the legend the plot reaches to 12 pixels from the right.
    const QImage noLegend = Draw(graph, 400, 300, true, false);
    // The right edge is now 400 - 12 = 388, so the axis still runs at x 385, where the legend was
    // before. The red sample must be gone from its old place.
    QVERIFY(Is(noLegend, 385, kB, Qt::black));
    QVERIFY(!Is(noLegend, 360, 12, kRed));
}

void VTGraphCtrlTest::scaleTicksOnBothSides() {
    CVTGraphCtrl graph;
    BuildReference(graph);
    const QImage image = Draw(graph);
    // First scale (100, ten quarter inches): ticks left of the axis at 10 .. 90.
    std::vector<int> expected;
    // The zero and the maximum are left out of the expected ticks. The int() cut matters: value 90
    // gives 219.6, cut to 219, so its tick is at row 49.
    for (int v = 10; v <= 90; v += 10)
        expected.push_back(kB - int(v / 100.0 * (kB - kT)));
    // The loop goes up the scale and so up the image, while BlackRows lists rows downwards.
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(BlackRows(image, kL - 2), expected);
    // Second scale (10): ticks right of the axis at 1 .. 9.
    expected.clear();
    for (int v = 1; v <= 9; ++v)
        expected.push_back(kB - int(v / 10.0 * (kB - kT)));
    std::reverse(expected.begin(), expected.end());
    // This column lies inside the plot, just above the x axis, so the scan ends one row earlier
    // than on the left side.
    QCOMPARE(BlackRows(image, kL + 2, kT + 6, kB - 2), expected);
}

// The plot's edges must move with the rectangle: the axis goes from x 48 to 148, the bottom from y
// 268 to 318, and the right edge without a legend is 100 + 400 - 12 = 488.
void VTGraphCtrlTest::renderWithoutTitleAndLegendInAnOffsetRectangle() {
    CVTGraphCtrl graph;
    BuildReference(graph);
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        QVERIFY(graph.Render(painter, 100, 50, 400, 300, false, false));
    }
    QVERIFY(Is(image, 148, 200, Qt::black));
    QVERIFY(Is(image, 300, 318, Qt::black));
    QVERIFY(Is(image, 487, 318, Qt::black));
    QVERIFY(!Is(image, 490, 318, Qt::black));
    // Columns 99 and 500 are the first ones outside the rectangle on either side; the drawing must
    // not spill into them.
    QVERIFY(Is(image, 99, 200, Qt::magenta));
    QVERIFY(Is(image, 500, 200, Qt::magenta));
    QCOMPARE(CountColour(image, QRect(100, 50, 400, 300), Qt::magenta), 0);
    // Refused without a painter at work or a size.
    QImage other(10, 10, QImage::Format_RGB32);
    // This painter was never begun on a device, so it is inactive. The next one is active, which
    // leaves the zero width as the reason for the refusal.
    QPainter idle;
    QVERIFY(!graph.Render(idle, 0, 0, 10, 10, true, true));
    QPainter painter(&other);
    QVERIFY(!graph.Render(painter, 0, 0, 0, 10, true, true));
}

void VTGraphCtrlTest::lineStylesInTheLegend() {
    CVTGraphCtrl graph;
    const auto scale = graph.AddYScale("s");
    const QColor colours[] = {kRed, kBlue, kGreen, QColor(120, 0, 120)};
    // The 42 is no known style; the checks below expect it to be drawn as a solid line. The lines
    // have no points, so this also shows that the legend does not depend on data.
    const qint32 styles[] = {kStyleSolid, kStyleDashed, kStyleDotted, 42};
    for (int i = 0; i < 4; ++i)
        graph.AddLine(QString("line %1").arg(i), kLineInteger, colours[i], styles[i], scale);
    const QImage image = Draw(graph);
    // Count the runs of colour along each sample, 76 pixels long.
    for (int i = 0; i < 4; ++i) {
        // Lines appear in the legend in the order they were added, with row middles at y 12, 36,
        // 60 and 84.
        const int y = i * 24 + 12;
        int on = 0, runs = 0;
        bool was = false;
        // 72 pixels from inside the sample, two short of it at either end, so that the ends of the
        // stroke do not matter.
        for (int x = 324; x < 396; ++x) {
            // The stroke may fall on the middle row or the one above it, so either counts.
            const bool is = Is(image, x, y, colours[i]) || Is(image, x, y - 1, colours[i]);
            on += is;
            // A run is counted at its first coloured pixel, when the pixel before it was not
            // coloured.
            runs += is && !was;
            was = is;
        }
        if (styles[i] == kStyleDashed) {
            // A dash and its gap take 9 pixels, so 72 pixels hold about 8 runs with 48 coloured
            // pixels. The margins allow for a pattern that starts partway through.
            QVERIFY2(runs >= 7 && runs <= 9, qPrintable(QString::number(runs))); // 6 on, 3 off
            QVERIFY(on > 40 && on < 56);
        } else if (styles[i] == kStyleDotted) {
            // Here the period is 6 pixels, which gives about 12 runs.
            QVERIFY2(runs >= 11 && runs <= 13, qPrintable(QString::number(runs))); // 3 on, 3 off
        } else {
            QCOMPARE(runs, 1);
            QCOMPARE(on, 72);
        }
    }
}

void VTGraphCtrlTest::dateLabelsThatWouldOverlapAreLeftOut() {
    CVTGraphCtrl graph;
    graph.SetDateFormat(3);
    const auto scale = graph.AddYScale("Milk");
    const auto line = graph.AddLine("Herd", kLineDate, kRed, kStyleSolid, scale);
    for (int month : {1, 4, 7, 10})
        QVERIFY(graph.AddDataPointDate(line, DateTime(2020, month, 1), 50));
    // Added after the October point although it is earlier, so the points do not arrive in date
    // order. Two days of 365 over 272 pixels come to 1.49, cut to 1 pixel.
    QVERIFY(graph.AddDataPointDate(line, DateTime(2020, 1, 3), 50)); // 2 days after the first
    QVERIFY(graph.AddDataPointDate(line, DateTime(2020, 12, 31), 50));
    const QImage image = Draw(graph);
    // Ticks below the axis mark the dates that get labels; 3 January stands one pixel right of
    // 1 January, so its label and tick are left out.
    std::set<int> ticks;
    // Row kB + 2 is below the axis. The scan goes 5 pixels beyond both ends, so a tick that strays
    // outside the plot would show up in the set.
    for (int x = kL - 5; x <= kR + 5; ++x)
        if (Is(image, x, kB + 2, Qt::black))
            ticks.insert(x);
    // 2020 is a leap year: 1 April is day 91, 1 July day 182, 1 October day 274 and 31 December
    // day 365, which must land exactly on the right edge.
    const auto at = [](int days) { return kL + int(days / 365.0 * (kR - kL)); };
    QCOMPARE(ticks, (std::set<int>{at(0), at(91), at(182), at(274), at(365)}));
    QCOMPARE(at(365), kR);
}

void VTGraphCtrlTest::dateBarsStandSideBySide() {
    CVTGraphCtrl graph;
    const auto scale = graph.AddYScale("Kg");
    const auto a = graph.AddLine("A", kLineDateBars, kRed, 0, scale);
    const auto b = graph.AddLine("B", kLineDateBars, kBlue, 0, scale);
    // Once the graph holds date bars, a date line is refused with -1.
    QCOMPARE(graph.AddLine("C", kLineDate, kGreen, 0, scale), -1);
    graph.AddDataPointDate(a, DateTime(2021, 1, 1), 100);
    graph.AddDataPointDate(b, DateTime(2021, 1, 1), 50);
    graph.AddDataPointDate(a, DateTime(2021, 2, 1), 25);
    const QImage image = Draw(graph);
    // Slots of 272 / 3 = 90 pixels, bars of 90 / 3 = 30.
    QVERIFY(Is(image, kL + 5, kB - 5, kRed));
    // The largest value, 100, fills the plot's full height of 244. The bar of 50 is then 122 high
    // and white at 130 above the axis; the bar of 25 is 61 high and white at 70.
    QVERIFY(Is(image, kL + 5, kT + 1, kRed));
    QVERIFY(Is(image, kL + 35, kB - 5, kBlue));
    QVERIFY(Is(image, kL + 35, kB - 130, Qt::white));
    QVERIFY(Is(image, kL + 95, kB - 5, kRed));
    QVERIFY(Is(image, kL + 95, kB - 70, Qt::white));
    // Line B has no value for the second date: its place in the slot stays empty and no other bar
    // moves into it.
    QVERIFY(Is(image, kL + 125, kB - 5, Qt::white));
}

void VTGraphCtrlTest::scatterLabels() {
    CVTGraphCtrl graph;
    // No maximum is set, so the largest value, 20, is the top and both dots with value 10 lie
    // halfway up, 122 pixels above the axis.
    const auto scale = graph.AddYScale("s");
    const auto line = graph.AddLine("dots", kLineScatter, kBlue, 0, scale);
    graph.AddScatterPoint2(line, 0, 10, 1, "Daisy");
    graph.AddScatterPoint(line, 100, 10, 2);
    graph.AddScatterPoint(line, 200, 20, 3);
    const QImage image = Draw(graph);
    // h = 8 points at 96 dpi = 10 pixels: the label starts at (dot x + 5, dot y - 10).
    const int y1 = kB - 122;
    QVERIFY(CountBluish(image, QRect(kL + 5, y1 - 10, 40, 10)) > 10);
    const int x2 = kL + 136;
    // The dot at x 100 of 200 was added without a label, so the place where one would start must
    // hold no blue.
    QCOMPARE(CountBluish(image, QRect(x2 + 5, y1 - 10, 40, 7)), 0);
}

// Both points have x 7, so the x range has no width to spread them over. Axes and legend are still
// drawn, but neither points nor scale ticks.
void VTGraphCtrlTest::integerGraphOnOneXDrawsNoPoints() {
    CVTGraphCtrl graph;
    const auto scale = graph.AddYScale("s");
    const auto line = graph.AddLine("dots", kLineScatter, kBlue, 0, scale);
    const auto flat = graph.AddLine("line", kLineInteger, kRed, 0, scale);
    graph.AddScatterPoint(line, 7, 10, 1);
    graph.AddDataPointInteger(flat, 7, 5);
    const QImage image = Draw(graph);
    QVERIFY(Is(image, kL, 150, Qt::black));
    QCOMPARE(CountColour(image, QRect(kL, kT, kR - kL, kB - kT), kBlue), 0);
    QCOMPARE(CountColour(image, QRect(kL, kT, kR - kL, kB - kT), kRed), 0);
    QVERIFY(BlackRows(image, kL - 2).empty());
    QVERIFY(Is(image, 360, 12, kBlue)); // the legend still shows
}

void VTGraphCtrlTest::fourthScaleIsNotDrawnButItsLinesAre() {
    CVTGraphCtrl graph;
    qint32 scales[4];
    for (int i = 0; i < 4; ++i)
        scales[i] = graph.AddYScale(QString("scale %1").arg(i));
    // The line belongs to the scale that gets no axis. That scale keeps its own maximum of 10,
    // taken from the data, so the flat line at 10 runs along the top of the plot.
    const auto line = graph.AddLine("fourth", kLineInteger, kGreen, 0, scales[3]);
    graph.AddDataPointInteger(line, 0, 10);
    graph.AddDataPointInteger(line, 10, 10);
    for (int i = 0; i < 3; ++i)
        graph.SetYScaleMaxValue(scales[i], 100);
    const QImage image = Draw(graph);
    // One row either way is accepted for where the stroke lands.
    QVERIFY(Is(image, 200, kT, kGreen) || Is(image, 200, kT + 1, kGreen) || Is(image, 200, kT - 1, kGreen));
    // The third drawn scale puts its ticks inside the plot's right edge.
    QCOMPARE(int(BlackRows(image, kR - 2).size()), 9);
}

void VTGraphCtrlTest::degenerateScalesStillDraw() {
    CVTGraphCtrl graph;
    const auto negative = graph.AddYScale("neg");
    const auto huge = graph.AddYScale("huge");
    // A negative maximum is accepted rather than refused; drawing has to cope with it.
    QVERIFY(graph.SetYScaleMaxValue(negative, -50));
    const auto line = graph.AddLine("l", kLineInteger, kRed, 0, huge);
    // The values include both ends of the double range, whose difference overflows to infinity, as
    // well as an infinity and a NaN.
    graph.AddDataPointInteger(line, 0, 1e308);
    graph.AddDataPointInteger(line, 5, std::numeric_limits<double>::infinity());
    graph.AddDataPointInteger(line, 6, std::nan(""));
    graph.AddDataPointInteger(line, 9, -1e308);
    // The small sizes leave less room than the 48 pixel left margin and the 80 pixel legend need,
    // and the last is too low for title and axis. The whole rectangle must be painted even so.
    for (QSize size : {QSize(400, 300), QSize(30, 20), QSize(1, 1), QSize(3000, 12)}) {
        const QImage image = Draw(graph, size.width(), size.height());
        QCOMPARE(CountColour(image, image.rect(), Qt::magenta), 0);
    }
    // Nothing is checked about the picture here; the call just has to return.
    graph.SetYScaleMaxValue(huge, std::nan(""));
    Draw(graph);
}

void VTGraphCtrlTest::hoverAndLeave() {
    CVTGraphCtrl graph;
    BuildReference(graph);
    showAndPaint(graph);
    QSignalSpy hover(&graph, &CVTGraphCtrl::MouseHover);
    QSignalSpy end(&graph, &CVTGraphCtrl::MouseHoverEnd);
    QTest::mouseMove(&graph, QPoint(187, 148)); // d² = 13 from (184, 146)
    QCOMPARE(hover.count(), 1);
    // The signal carries the dot's centre and its data number, not the mouse position (187, 148).
    QCOMPARE(hover.at(0), (QVariantList{184, 146, 1001}));
    QTest::mouseMove(&graph, QPoint(185, 147)); // the same dot: nothing more
    QCOMPARE(hover.count(), 1);
    QCOMPARE(end.count(), 0);
    // One pixel further out than the first move. Together the two bound the reach of a dot: a
    // squared distance of 13 is inside, 17 is outside.
    QTest::mouseMove(&graph, QPoint(188, 147)); // d² = 17
    QCOMPARE(end.count(), 1);
    // With no hover in progress, moving on over empty plot must not report a second end.
    QTest::mouseMove(&graph, QPoint(100, 100));
    QCOMPARE(end.count(), 1);
    QCOMPARE(hover.count(), 1);
}

void VTGraphCtrlTest::movingBetweenDots() {
    CVTGraphCtrl graph;
    BuildReference(graph);
    showAndPaint(graph);
    // Both signals write into one list because their order matters; two separate spies would give
    // just the counts.
    QStringList events;
    connect(&graph, &CVTGraphCtrl::MouseHover, &graph,
            [&](int x, int y, int data) { events << QString("hover %1 %2 %3").arg(x).arg(y).arg(data); });
    connect(&graph, &CVTGraphCtrl::MouseHoverEnd, &graph, [&] { events << "end"; });
    QTest::mouseMove(&graph, QPoint(253, 207));
    // 4 pixels from the dot at 252 and 1 from the dot at 257: the nearer one wins, and the old
    // hover ends before the new one starts.
    QTest::mouseMove(&graph, QPoint(256, 207));
    QCOMPARE(events, (QStringList{"hover 252 207 1002", "end", "hover 257 207 1003"}));
}

void VTGraphCtrlTest::clicks() {
    CVTGraphCtrl graph;
    BuildReference(graph);
    showAndPaint(graph);
    QStringList events;
    // Makes a slot that writes its event under the given name. The signals share the same three
    // arguments, so one maker serves four of them; MouseHoverEnd has none and gets its own lambda.
    const auto log = [&](const char* name) {
        return [&events, name](int x, int y, int data) {
            events << QString("%1 %2 %3 %4").arg(name).arg(x).arg(y).arg(data);
        };
    };
    connect(&graph, &CVTGraphCtrl::MouseHover, &graph, log("hover"));
    connect(&graph, &CVTGraphCtrl::MouseClick, &graph, log("click"));
    connect(&graph, &CVTGraphCtrl::MouseDblClick, &graph, log("dblclick"));
    connect(&graph, &CVTGraphCtrl::MouseRClick, &graph, log("rclick"));
    connect(&graph, &CVTGraphCtrl::MouseHoverEnd, &graph, [&] { events << "end"; });

    // A click on a hovered dot ends the hover first and reports the dot as drawn.
    QTest::mouseMove(&graph, QPoint(185, 145));
    QTest::mouseClick(&graph, Qt::LeftButton, {}, QPoint(185, 145));
    QCOMPARE(events, (QStringList{"hover 184 146 1001", "end", "click 184 146 1001"}));
    events.clear();
    // A simulated double-click also sends ordinary presses and releases, so other events may
    // precede it and the check looks at the last. The click before already ended the hover, so no
    // end may follow.
    QTest::mouseDClick(&graph, Qt::LeftButton, {}, QPoint(183, 147));
    QCOMPARE(events.last(), QString("dblclick 184 146 1001"));
    QVERIFY(!events.contains("end"));
    events.clear();
    QTest::mouseClick(&graph, Qt::RightButton, {}, QPoint(184, 144));
    QCOMPARE(events, (QStringList{"rclick 184 146 1001"}));
    events.clear();

    // Beside every dot: the mouse position and -1; a double-click there is no event of its own.
    QTest::mouseClick(&graph, Qt::LeftButton, {}, QPoint(100, 60));
    QTest::mouseClick(&graph, Qt::RightButton, {}, QPoint(101, 61));
    QCOMPARE(events, (QStringList{"click 100 60 -1", "rclick 101 61 -1"}));
    events.clear();
    QTest::mouseDClick(&graph, Qt::LeftButton, {}, QPoint(100, 60));
    QVERIFY(!events.join(' ').contains("dblclick"));
    // The list still holds the events at (100, 60), so the check looks for the dot's position
    // instead of an empty list.
    QTest::mouseClick(&graph, Qt::MiddleButton, {}, QPoint(184, 146));
    QVERIFY(!events.join(' ').contains("184 146"));
}

void VTGraphCtrlTest::dragIsNotHover() {
    CVTGraphCtrl graph;
    BuildReference(graph);
    showAndPaint(graph);
    QSignalSpy hover(&graph, &CVTGraphCtrl::MouseHover);
    QTest::mousePress(&graph, Qt::LeftButton, {}, QPoint(150, 150));
    // Built by hand to state exactly what a drag is: no button changed with this event, but the
    // left one is held. The position is the centre of a dot, where a plain move would start a
    // hover.
    QMouseEvent drag(QEvent::MouseMove, QPointF(184, 146), graph.mapToGlobal(QPointF(184, 146)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&graph, &drag);
    QCOMPARE(hover.count(), 0);
    // Balances the press above, so no button stays down.
    QTest::mouseRelease(&graph, Qt::LeftButton, {}, QPoint(184, 146));
}

// Without scatter lines there is nothing to hover over, and clicks fall back to the mouse position
// and -1, even on the edges of the plot.
void VTGraphCtrlTest::graphWithoutScatter() {
    CVTGraphCtrl graph;
    const auto scale = graph.AddYScale("s");
    const auto line = graph.AddLine("l", kLineInteger, kRed, 0, scale);
    graph.AddDataPointInteger(line, 0, 1);
    graph.AddDataPointInteger(line, 10, 2);
    showAndPaint(graph);
    QSignalSpy hover(&graph, &CVTGraphCtrl::MouseHover);
    QSignalSpy click(&graph, &CVTGraphCtrl::MouseClick);
    QSignalSpy rclick(&graph, &CVTGraphCtrl::MouseRClick);
    QTest::mouseMove(&graph, QPoint(kL, kB));
    QTest::mouseClick(&graph, Qt::LeftButton, {}, QPoint(kL, kB));
    QTest::mouseClick(&graph, Qt::RightButton, {}, QPoint(kR, kB - 122));
    QCOMPARE(hover.count(), 0);
    QCOMPARE(click.at(0), (QVariantList{kL, kB, -1}));
    QCOMPARE(rclick.at(0), (QVariantList{kR, kB - 122, -1}));
}

void VTGraphCtrlTest::printingDoesNotMoveTheDots() {
    CVTGraphCtrl graph;
    BuildReference(graph);
    showAndPaint(graph);
    // The page differs in offset and size from the window, so the dots land elsewhere on it. Its
    // pixels are not looked at, so it needs no fill.
    QImage page(1200, 900, QImage::Format_RGB32);
    {
        QPainter painter(&page);
        QVERIFY(graph.Render(painter, 300, 300, 800, 500, true, true));
    }
    QTemporaryDir dir;
    QVERIFY(graph.SaveAsBitmap(dir.filePath("x.png"), 200, 150, true));
    QSignalSpy hover(&graph, &CVTGraphCtrl::MouseHover);
    // The dots must still be found where the window shows them. Had either drawing replaced the
    // positions used for the mouse, this move would miss or report other coordinates.
    QTest::mouseMove(&graph, QPoint(184, 146));
    QCOMPARE(hover.count(), 1);
    QCOMPARE(hover.at(0), (QVariantList{184, 146, 1001}));
}

void VTGraphCtrlTest::saveAsBitmap() {
    QTemporaryDir dir;
    CVTGraphCtrl graph;
    BuildReference(graph);
    const QString bmp = dir.filePath("graph.bmp");
    QVERIFY(graph.SaveAsBitmap(bmp, 400, 300, true));
    QImageReader reader(bmp);
    QCOMPARE(reader.format(), QByteArray("bmp"));
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(400, 300));
    // The same places as in the offscreen picture, so the saved file has the same layout with
    // title and legend.
    QVERIFY(Is(image, kL, 150, Qt::black));
    QVERIFY(Is(image, 184, 146, kBlue));
    QVERIFY(Is(image, 360, 12, kRed));

    // The format follows the extension; a name without a known one gets a BMP.
    const QString png = dir.filePath("graph.PNG");
    QVERIFY(graph.SaveAsBitmap(png, 200, 100, false));
    QCOMPARE(QImageReader(png).format(), QByteArray("png"));
    QCOMPARE(QImage(png).size(), QSize(200, 100));
    const QString other = dir.filePath("graph.chart");
    QVERIFY(graph.SaveAsBitmap(other, 100, 80, false));
    // The reader is told the format, because the extension says nothing about the content.
    QCOMPARE(QImageReader(other, "bmp").read().size(), QSize(100, 80));

    // Without a size the control's own size is used; with neither, nothing is written.
    const QString sized = dir.filePath("sized.bmp");
    graph.resize(321, 123);
    // One missing measure is enough: with width 0 the given height of 50 is ignored too and the
    // file gets 321 x 123.
    QVERIFY(graph.SaveAsBitmap(sized, 0, 50, true));
    QCOMPARE(QImage(sized).size(), QSize(321, 123));
    graph.resize(0, 0);
    QVERIFY(!graph.SaveAsBitmap(dir.filePath("none.bmp"), 0, 0, true));
    QVERIFY(!QFile::exists(dir.filePath("none.bmp")));

    // A folder that does not exist: refused, and nothing is left behind.
    QVERIFY(!graph.SaveAsBitmap(dir.filePath("missing/graph.bmp"), 100, 100, true));
    QVERIFY(!QFile::exists(dir.filePath("missing")));
    QVERIFY(!graph.SaveAsBitmap(QString(), 100, 100, true));
}

void VTGraphCtrlTest::renderToPrinter() {
    QTemporaryDir dir;
    CVTGraphCtrl graph;
    BuildReference(graph);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("graph.pdf"));
    QPainter painter;
    QVERIFY(painter.begin(&printer));
    // The printable area in the printer's own pixels, which are much finer than the screen's;
    // Render takes its rectangle in these units.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    QVERIFY(graph.Render(painter, 0, 0, page.width(), page.height() / 2, true, true));
    // Ending the painter finishes the PDF, so it has to come before the file is read.
    QVERIFY(painter.end());
    QFile pdf(dir.filePath("graph.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF"));
}

void VTGraphCtrlTest::aboutBox() {
    CVTGraphCtrl graph;
    QStringList texts;
    QString title;
    // AboutBox() blocks while the box is open, so the inspection is queued first and runs inside
    // the box's own event loop. Closing the box there lets the call return, and the texts are
    // copied out before that.
    QTimer::singleShot(0, this, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        title = box->windowTitle();
        for (auto* label : box->findChildren<QLabel*>())
            texts << label->text();
        box->close();
    });
    graph.AboutBox();
    QCOMPARE(title, QString("About VTGraph Control"));
    QVERIFY(texts.contains("VTGraph Control, Version 4.100"));
}

// Supplies main() with a QApplication. The moc output is included below because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(VTGraphCtrlTest)
#include "VTGraphCtrlTest.moc"
