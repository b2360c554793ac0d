/*
 * Draws a chart's axes, grid, lines, legend and scatter dots on the screen or a printed page, and
 * turns mouse and arrow key input into axis values. Screen painting and printing both go through
 * Draw, which measures the layout afresh, and the mouse code uses the same measurement, so a click
 * lands on the value drawn there. m_editedLine selects the mode: with a line selected a left click
 * reports a point to add, without one it looks for a dot. The control itself doesn't change the
 * chart; it emits signals and leaves edits to its owner.
 */
#include "reports/ui/ChartEditingCtrl.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "model/Formatting.h"
#include "platform/core/Version.h"
#include "reports/StandardChart.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

// Red is in the lowest byte, then green, then blue: 255 is pure red and 16711680 (255 * 65536)
// pure blue. The unsigned copy keeps the shifts free of sign bits, and the top byte is ignored.
QColor ChartColor(int value) {
    const auto v = static_cast<unsigned>(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The inverse of ChartColor; alpha is dropped. The color (255, 255, 192) becomes 255 + 65280 +
// 12582912 = 12648447.
int ChartColorValue(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

namespace {
QFont ArialFont(double points, bool bold = false) {
    QFont font("Arial");
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QPoint Q(ChartPixel p) {
    return {p.x, p.y};
}

// Tick labels are both measured and drawn through this, so the space reserved matches the text.
std::string OneDecimal(double value) {
    return FormatText("%.1f", value);
}
} // namespace

CChartEditingCtrl::CChartEditingCtrl(QWidget* parent) : QWidget(parent) {
    setObjectName("1928");
    // Without tracking, move events would arrive only while a button is held, and the position
    // readout and tooltip would stand still.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer erases the background, so paintEvent has to fill the whole widget in each of
    // its branches.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(60, 40);
    // The tip that names the animal under the mouse.
    m_tooltip = new QLabel("Tooltip Text Here", this);
    m_tooltip->setObjectName("5321");
    // Plain text shows a label containing something like <b> literally instead of formatting it.
    m_tooltip->setTextFormat(Qt::PlainText);
    m_tooltip->setAlignment(Qt::AlignCenter);
    m_tooltip->setFont(ArialFont(10));
    m_tooltip->setFrameShape(QFrame::Box);
    // The tip lies over the plot as a child widget and needs its own background, or dots and lines
    // would show through the text.
    m_tooltip->setAutoFillBackground(true);
    QPalette palette = m_tooltip->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
    m_tooltip->setPalette(palette);
    m_tooltip->setGeometry(0, 0, 35, 20);
    m_tooltip->hide();
}

CChartEditingCtrl::~CChartEditingCtrl() = default;

void CChartEditingCtrl::SetShowLabels(bool show) {
    m_showLabels = show;
    update();
}

void CChartEditingCtrl::AddScatterPoint(double x, double y, const std::string& label, const QColor& colour,
                                        int animalID) {
    m_dots.push_back(std::make_unique<ScatterPoint>(ScatterPoint{x, y, label, colour, animalID}));
    update();
}

void CChartEditingCtrl::RemoveAllScatterPoints() {
    m_dots.clear();
    // The tip may still name a dot that no longer exists.
    m_tooltip->hide();
    update();
}

ChartRange CChartEditingCtrl::GetRange() const {
    if (!m_chart)
        return {};
    return {m_chart->XAxisMinValue, m_chart->XAxisMaxValue, m_chart->YAxisMinValue, m_chart->YAxisMaxValue};
}

// --- Layout ---

CChartEditingCtrl::Layout CChartEditingCtrl::MeasureLayout(const QPaintDevice& device, const QRect& rect,
                                                           int dpiX) const {
    // Fixes the plot and legend rectangles for one device. Metrics are taken for that device, so a
    // printer's resolution gives margins in printer pixels. The left and right margins fit the Y
    // maximum's label; the top and bottom ones fit a line of text.
    Layout layout;
    const QFontMetrics metrics(ArialFont(10), &device);
    const std::string widest = m_chart ? OneDecimal(m_chart->YAxisMaxValue) : "0.0";
    layout.marginWidth = metrics.horizontalAdvance(QString::fromStdString(widest)) + 2;
    layout.marginHeight = metrics.height() + 2;
    // left + width is one past the last pixel, unlike QRect::right(), so the rectangles here
    // exclude their right and bottom edges.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    layout.plot = {rect.left() + layout.marginWidth, rect.top() + layout.marginHeight,
                   right - layout.marginWidth, bottom - layout.marginHeight};
    if (m_showLegend)
        layout.plot.right -= std::min(dpiX, (rect.width() - 2 * layout.marginWidth) / 3);
    layout.legend = {layout.plot.right, layout.plot.top, right, layout.plot.bottom};
    return layout;
}

// Must be measured with the same rectangle and dpi as paintEvent uses, or clicks and dots would
// drift from the picture.
ChartRect CChartEditingCtrl::GetScreenPlotRect() const {
    return MeasureLayout(*this, rect(), logicalDpiX()).plot;
}

ChartPixel CChartEditingCtrl::ScreenPixel(double x, double y) const {
    return ValueToPoint(GetRange(), GetScreenPlotRect(), x, y);
}

// The step is the round number just above what the widest label needs, so labels never overlap.
double CChartEditingCtrl::GetXTickStep(const QFont& font, const QPaintDevice& device,
                                       const ChartRect& plot) const {
    const QFontMetrics metrics(font, &device);
    const int width =
        metrics.horizontalAdvance(QString::fromStdString(OneDecimal(m_chart->XAxisMaxValue))) + 3;
    // Turns the label width from pixels into axis units by reading the axis at two points that far
    // apart. If 400 pixels span 0 to 100, a width of 37 pixels is 9.25 units, and the step is
    // chosen from that.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    PointToValue(GetRange(), plot, {plot.left, plot.bottom}, x0, y0);
    PointToValue(GetRange(), plot, {plot.left + width, plot.bottom}, x1, y1);
    return ChartTickStep(x1 - x0);
}

double CChartEditingCtrl::GetYTickStep(const QFont& font, const QPaintDevice& device,
                                       const ChartRect& plot) const {
    const QFontMetrics metrics(font, &device);
    const int height = metrics.height() + 3;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    PointToValue(GetRange(), plot, {plot.left, plot.bottom}, x0, y0);
    // Pixel rows grow downward while values grow upward, so going up by the label height gives a
    // positive difference.
    PointToValue(GetRange(), plot, {plot.left, plot.bottom - height}, x1, y1);
    return ChartTickStep(y1 - y0);
}

// --- Drawing ---

void CChartEditingCtrl::Draw(QPainter& painter, const QRect& rect, int dpiX, int dpiY) {
    // The tick step helpers and the drawing parts below read m_chart without a check of their own,
    // so they depend on this test.
    if (!m_chart)
        return;
    painter.save();
    const QFont font = ArialFont(10);
    painter.setFont(font);
    const Layout layout = MeasureLayout(*painter.device(), rect, dpiX);
    const ChartRect& plot = layout.plot;
    const ChartRange range = GetRange();
    std::vector<double> xTicks, yTicks;
    // A range without a scale gets neither ticks nor points: there is nowhere true to draw them.
    if (range.IsValid()) {
        xTicks = ChartTicks(range.xMin, range.xMax, GetXTickStep(font, *painter.device(), plot));
        yTicks = ChartTicks(range.yMin, range.yMax, GetYTickStep(font, *painter.device(), plot));
    }
    // Later parts cover earlier ones: the dots come last so that neither lines nor the legend hide
    // them. With an invalid range the tick lists are empty and bare axes remain.
    DrawAxes(painter, plot, xTicks, yTicks, dpiX, dpiY);
    DrawGrid(painter, plot, xTicks, yTicks);
    if (range.IsValid()) {
        for (int i = 0; i < m_chart->GetLineCount(); ++i)
            DrawLine(painter, plot, i, dpiX);
    }
    if (m_showLegend)
        DrawLegend(painter, layout.legend);
    if (range.IsValid())
        DrawScatterPoints(painter, plot, dpiX, dpiY);
    painter.restore();
}

void CChartEditingCtrl::DrawAxes(QPainter& painter, const ChartRect& plot, const std::vector<double>& xTicks,
                                 const std::vector<double>& yTicks, int dpiX, int dpiY) {
    const ChartRange range = GetRange();
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(plot.left, plot.bottom, plot.right, plot.bottom);
    painter.drawLine(plot.left, plot.bottom, plot.left, plot.top);
    painter.setPen(QPen(Qt::black, 1));
    const QFontMetrics metrics = painter.fontMetrics();
    const int h = metrics.height();
    for (double v : xTicks) {
        // Only the x of the result is used, so the 0 for the other axis is a filler; the Y ticks
        // below do the same the other way round.
        const int px = ValueToPoint(range, plot, v, 0).x;
        // Tick length follows the resolution: 96 / 40 = 2 pixels on a 96 dpi screen, 15 on a 600
        // dpi printer.
        painter.drawLine(px, plot.bottom, px, plot.bottom + dpiY / 40);
        const QString label = QString::fromStdString(OneDecimal(v));
        const int w = metrics.horizontalAdvance(label);
        painter.drawText(QRect(px - w / 2 - 1, plot.bottom + 3, w + 2, h), Qt::AlignHCenter | Qt::AlignTop,
                         label);
    }
    for (double v : yTicks) {
        const int py = ValueToPoint(range, plot, 0, v).y;
        painter.drawLine(plot.left, py, plot.left - dpiX / 40, py);
        const QString label = QString::fromStdString(OneDecimal(v));
        const int w = metrics.horizontalAdvance(label);
        // The label ends 3 pixels left of the axis and is centered on its tick by half the text
        // height.
        painter.drawText(QRect(plot.left - 3 - w, py - h / 2, w, h), Qt::AlignRight | Qt::AlignTop, label);
    }
}

void CChartEditingCtrl::DrawGrid(QPainter& painter, const ChartRect& plot, const std::vector<double>& xTicks,
                                 const std::vector<double>& yTicks) {
    const ChartRange range = GetRange();
    painter.setPen(QPen(QColor(192, 192, 192), 1));
    // Uses the same tick lists as DrawAxes, so grid lines and labels line up.
    for (double v : xTicks) {
        const int px = ValueToPoint(range, plot, v, 0).x;
        painter.drawLine(px, plot.top, px, plot.bottom);
    }
    for (double v : yTicks) {
        const int py = ValueToPoint(range, plot, 0, v).y;
        painter.drawLine(plot.left, py, plot.right, py);
    }
}

void CChartEditingCtrl::DrawLine(QPainter& painter, const ChartRect& plot, int index, int dpiX) {
    const CStandardChart::CChartLine& line = *m_chart->GetLine(index);
    const QColor colour = ChartColor(line.LineColor);
    // Printing ignores the selection, so a line being edited looks like the others on paper.
    const bool edited = index == m_editedLine && !m_printing;
    // A printed line is a fiftieth of an inch wide, 12 pixels at 600 dpi, because one pixel would
    // hardly show there.
    const int width = m_printing ? std::max(1, dpiX / 50) : (edited ? 2 : 1);
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    const ChartRange range = GetRange();
    std::vector<QPoint> points;
    for (size_t i = 0; i < line.XValues.size(); ++i)
        points.push_back(Q(ValueToPoint(range, plot, line.XValues[i], line.YValues[i])));
    // A line needs two points to be visible; a single point shows only through its handle while
    // the line is edited.
    if (points.size() > 1)
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    if (edited) {
        painter.setPen(QPen(colour, 1));
        painter.setBrush(colour);
        for (const QPoint& p : points)
            painter.drawEllipse(QRect(p.x() - 2, p.y() - 2, 4, 4));
        painter.setBrush(Qt::NoBrush);
    }
}

void CChartEditingCtrl::DrawLegend(QPainter& painter, const ChartRect& legend) {
    // A QRect made from two corners includes both, hence the -1 on the exclusive right and bottom
    // edges.
    painter.fillRect(QRect(QPoint(legend.left, legend.top), QPoint(legend.right - 1, legend.bottom - 1)),
                     QColor(255, 255, 192));
    painter.save();
    painter.setFont(ArialFont(8));
    const QFontMetrics metrics = painter.fontMetrics();
    const int w = metrics.horizontalAdvance("X");
    const int h = metrics.height();
    // Largest mean first, by the exchange order the legend has always used (not a stable sort).
    std::vector<int> order(static_cast<size_t>(m_chart->GetLineCount()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    for (size_t i = 1; i < order.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (m_chart->GetLine(order[i])->MeanY > m_chart->GetLine(order[j])->MeanY)
                std::swap(order[i], order[j]);
    for (size_t k = 0; k < order.size(); ++k) {
        const CStandardChart::CChartLine& line = *m_chart->GetLine(order[k]);
        // An entry takes two text heights, the label on top and the color sample at the end of the
        // first. With h = 15, entries start at 0, 30 and 60 and the first sample is at 15.
        const int top = legend.top + 2 * h * static_cast<int>(k);
        painter.setPen(Qt::black);
        painter.drawText(QRect(legend.left + w, top, legend.right - legend.left - 2 * w, h),
                         Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(line.LineLabel));
        painter.setPen(QPen(ChartColor(line.LineColor), std::max(1, h / 4), Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(legend.left + w, top + h, legend.right - w, top + h);
    }
    painter.restore();
}

void CChartEditingCtrl::DrawScatterPoints(QPainter& painter, const ChartRect& plot, int dpiX, int dpiY) {
    // Dots are 4 hundredths of an inch across but at least 4 pixels: 96 dpi computes 3 and gets 4,
    // 600 dpi gives 24.
    const int d = std::max(4, dpiX * 4 / 100);
    QFont font("Arial");
    // Converts 8 points to device pixels, 10 at 96 dpi and 66 at 600. The lower bound is there
    // because setPixelSize needs a positive size.
    font.setPixelSize(std::max(1, dpiY * 8 / 72));
    painter.save();
    painter.setFont(font);
    const int f = QFontMetrics(font, painter.device()).height();
    const ChartRange range = GetRange();
    for (const auto& dot : m_dots) {
        const ChartPixel p = ValueToPoint(range, plot, dot->x, dot->y);
        painter.setPen(QPen(dot->colour, 1));
        painter.setBrush(dot->colour);
        painter.drawEllipse(QRect(p.x - d / 2, p.y - d / 2, d, d));
        if (m_showLabels && !dot->label.empty())
            painter.drawText(QPoint(p.x + f / 2, p.y - f + painter.fontMetrics().ascent()),
                             QString::fromStdString(dot->label));
    }
    painter.restore();
}

// Lays out a page: version, caller's text and date at the top, then the chart name, the Y label,
// the chart and the X label. The painter must already be active on the page; nothing is drawn
// without a chart.
void CChartEditingCtrl::Print(QPainter& painter, const QSize& page, int dpiX, int dpiY,
                              const std::string& text) {
    if (!m_chart)
        return;
    // DrawLine reads this flag, so it has to be cleared at the end or the screen would go on
    // drawing in print style.
    m_printing = true;
    const int W = page.width();
    const int H = page.height();
    const int m = dpiX / 4;
    // Point sizes in device pixels, rounded down: at 600 dpi 66, 100 and 166. The vertical
    // positions below are built from them.
    const int s8 = dpiY * 8 / 72;
    const int s12 = dpiY * 12 / 72;
    const int s20 = dpiY * 20 / 72;
    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(ArialFont(8));
    const int line8 = painter.fontMetrics().height();
    painter.drawText(QRect(m, s8, W / 2, line8), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(FormatText("Vantora %d.%03d%c", platform::kVersionMajor,
                                                       platform::kVersionMinor, platform::kVersionLetter)));
    painter.drawText(QRect(W / 2, s8, W / 2 - m, line8), Qt::AlignRight | Qt::AlignTop,
                     QString::fromStdString(text));
    painter.drawText(QRect(W / 2, 2 * s8, W / 2 - m, line8), Qt::AlignRight | Qt::AlignTop,
                     QString::fromStdString(FormatDisplayDate(GetToday())));
    painter.setFont(ArialFont(20, true));
    painter.drawText(QRect(QPoint(m, 4 * s8), QPoint(W - m, 4 * s8 + s20)), Qt::AlignCenter,
                     QString::fromStdString(m_chart->ChartName));
    painter.setFont(ArialFont(12));
    painter.drawText(QRect(QPoint(m, 4 * s8 + s20 + s12), QPoint((W - 2 * m) / 2, 4 * s8 + s20 + 2 * s12)),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(m_chart->YAxisLabel));
    painter.drawText(QRect(QPoint(m + (W - 2 * m) / 4, H - s12 - s8), QPoint(W - m, H - s8)),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(m_chart->XAxisLabel));
    painter.restore();
    // The chart fills what the texts leave free. At 600 dpi it starts at 100 + 396 + 166 = 662,
    // below the Y label that ends at 630, and stops 232 above the page bottom, clear of the X
    // label that starts at 166 above it.
    Draw(painter, QRect(QPoint(m, s12 + 6 * s8 + s20), QPoint(W - m, H - 2 * s8 - s12)), dpiX, dpiY);
    m_printing = false;
}

void CChartEditingCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_chart) {
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        return;
    }
    painter.fillRect(rect(), Qt::white);
    Draw(painter, rect(), logicalDpiX(), logicalDpiY());
}

void CChartEditingCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

// --- Mouse and keys ---

bool CChartEditingCtrl::InPlot(const QPoint& point, bool edgesIncluded) const {
    const ChartRect plot = GetScreenPlotRect();
    if (edgesIncluded)
        return point.x() >= plot.left && point.x() <= plot.right && point.y() >= plot.top &&
               point.y() <= plot.bottom;
    return point.x() >= plot.left && point.x() < plot.right && point.y() >= plot.top &&
           point.y() < plot.bottom;
}

// Gives the position both as axis values and as a pixel offset from the plot's top left corner,
// together with the plot's size.
ChartPointInfo CChartEditingCtrl::PointInfo(const QPoint& point) const {
    const ChartRect plot = GetScreenPlotRect();
    ChartPointInfo info;
    PointToValue(GetRange(), plot, {point.x(), point.y()}, info.x, info.y);
    info.plotWidth = plot.right - plot.left;
    info.plotHeight = plot.bottom - plot.top;
    info.px = point.x() - plot.left;
    info.py = point.y() - plot.top;
    return info;
}

void CChartEditingCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_chart)
        return;
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Takes the focus even for a click outside the plot, so that the arrow keys work
        // afterwards.
        setFocus(Qt::MouseFocusReason);
        if (!InPlot(point, false))
            return;
        if (m_editedLine >= 0) {
            emit chartLButtonUp(PointInfo(point));
            return;
        }
        std::vector<ChartPixel> pixels;
        // Pixel positions are worked out anew because size and range can change between clicks.
        // They keep the order of m_dots, so the hit index serves for both lists.
        for (const auto& dot : m_dots)
            pixels.push_back(ScreenPixel(dot->x, dot->y));
        double distance = 0;
        const int hit = HitTestDots(pixels, {point.x(), point.y()}, distance);
        if (hit >= 0 && distance < kChartHitDistance)
            emit dotClicked(m_dots[static_cast<size_t>(hit)]->animalID);
    } else if (event->button() == Qt::RightButton && InPlot(point, false)) {
        // Sent whether or not a line is being edited; the receiver decides if there is something
        // to remove.
        emit chartRButtonUp(PointInfo(point));
    }
}

void CChartEditingCtrl::mouseMoveEvent(QMouseEvent* event) {
    HandleMouseMove(event->position().toPoint());
}

// Shared by mouse moves and arrow keys: sets the cursor shape, reports the position and shows or
// hides the tip.
void CChartEditingCtrl::HandleMouseMove(QPoint point) {
    if (!m_chart) {
        m_tooltip->hide();
        return;
    }
    // The editing cursor tells where a click adds a point.
    if (m_editedLine >= 0 && InPlot(point, true))
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
    const ChartRect plot = GetScreenPlotRect();
    // Outside the plot the readout stays at the nearest edge instead of leaving the axis range. In
    // a tiny widget the margins can cross, say left 36 and right 24; std::max then keeps the upper
    // bound at 36, as std::clamp requires low <= high.
    point.setX(std::clamp(point.x(), plot.left, std::max(plot.left, plot.right)));
    point.setY(std::clamp(point.y(), plot.top, std::max(plot.top, plot.bottom)));
    emit chartMouseMove(PointInfo(point));
    if (m_editedLine < 0) {
        std::vector<ChartPixel> pixels;
        for (const auto& dot : m_dots)
            pixels.push_back(ScreenPixel(dot->x, dot->y));
        double distance = 0;
        const int hit = HitTestDots(pixels, {point.x(), point.y()}, distance);
        // A dot without a label gets no tip, even when the mouse is right on it.
        if (hit >= 0 && distance < kChartHitDistance && !m_dots[static_cast<size_t>(hit)]->label.empty()) {
            const QString label = QString::fromStdString(m_dots[static_cast<size_t>(hit)]->label);
            const QFontMetrics metrics(m_tooltip->font(), m_tooltip);
            const int width = metrics.horizontalAdvance(label) + 4 + 2 * m_tooltip->frameWidth();
            const int height = metrics.height() + 4 + 2 * m_tooltip->frameWidth();
            int x = point.x() + 15;
            int y = point.y() + 15;
            // A tip that would stick out is pushed back inside: in a widget 300 wide, a tip of 60
            // at x = 295 moves to 240.
            if (x + width > this->width())
                x = this->width() - width;
            if (y + height > this->height())
                y = this->height() - height;
            m_tooltip->setText(label);
            m_tooltip->setGeometry(x, y, width, height);
            m_tooltip->raise();
            m_tooltip->show();
            m_tooltip->repaint();
            return;
        }
    }
    // Reached while a line is edited or when no labeled dot is near enough, so an earlier tip
    // doesn't linger.
    m_tooltip->hide();
}

void CChartEditingCtrl::keyPressEvent(QKeyEvent* event) {
    QPoint delta;
    switch (event->key()) {
    case Qt::Key_Left:
        delta = {-m_arrowStep, 0};
        break;
    case Qt::Key_Right:
        delta = {m_arrowStep, 0};
        break;
    case Qt::Key_Up:
        delta = {0, -m_arrowStep};
        break;
    case Qt::Key_Down:
        delta = {0, m_arrowStep};
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Arrow keys move the real mouse pointer, starting from where it is now, which may be outside
    // this widget; the clamps below bring it back inside.
    QPoint point = mapFromGlobal(QCursor::pos()) + delta;
    point.setX(std::clamp(point.x(), 0, std::max(0, width() - 1)));
    point.setY(std::clamp(point.y(), 0, std::max(0, height() - 1)));
    // Updates the readout and tip for the new position directly, before the pointer itself is
    // moved there.
    HandleMouseMove(point);
    QCursor::setPos(mapToGlobal(point));
}

void CChartEditingCtrl::keyReleaseEvent(QKeyEvent* event) {
    m_arrowStep = 1;
    QWidget::keyReleaseEvent(event);
}
