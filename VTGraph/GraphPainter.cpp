/*
 * Paints a graph from back to front: white ground and frames, title, axes, lines, legend, x
 * labels, scale values. Draw computes the layout and hands it with the model to a GraphDrawing,
 * whose Run calls the steps in that order. The steps share the painter's pen, brush and font, so
 * one step can depend on what Run or an earlier step has set. Place turns points into pixels for
 * polylines, dots and bars, and on request these positions are written back into the points for
 * CGraphModel::HitTest.
 */
#include "VTGraph/GraphPainter.h"

#include "VTGraph/GraphGeometry.h"
#include "VTGraph/GraphModel.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>

namespace {

// Edge colours of the sunken frame around the graph and its legend.
const QColor kFrameShadow(160, 160, 160);
const QColor kFrameLight(227, 227, 227);

enum class Align { Left, Center, Right };

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

// A font whose lines are `cellHeight` pixels high on the painter's device.
QFont CellFont(const QPainter& painter, int cellHeight) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    const int cell = std::max(1, cellHeight);
    font.setPixelSize(cell);
    // The pixel size governs the letters, and the full line can come out taller, so the size is
    // then reduced in proportion: a cell of 20 measured at 23 gives 20 * 20 / 23 = 17.
    const int lineHeight = QFontMetrics(font, painter.device()).height();
    if (lineHeight > cell)
        font.setPixelSize(std::max(1, cell * cell / lineHeight));
    return font;
}

// A font whose letters are `charHeight` pixels high.
QFont CharFont(int charHeight) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, charHeight));
    return font;
}

int TextWidth(const QPainter& painter, const QString& text) {
    return QFontMetrics(painter.font(), painter.device()).horizontalAdvance(text);
}

// Writes text with the top of its line at y, aligned on x.
void TextAt(QPainter& painter, int x, int y, const QString& text, Align align) {
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(painter.font(), painter.device());
    const int width = metrics.horizontalAdvance(text);
    const int x0 = align == Align::Left ? x : align == Align::Center ? x - width / 2 : x - width;
    // drawText takes the baseline, so the ascent is added to y to put the top of the line there.
    painter.drawText(x0, y + metrics.ascent(), text);
}

// The sunken frame: shadow at the top and left, light at the bottom and right.
void Frame3D(QPainter& painter, int left, int top, int right, int bottom) {
    // right and bottom are exclusive: with right = 10 the light column stands at x = 9. The shadow
    // strips stop one pixel short and leave the shared corners to the light edges.
    const int w = right - left;
    const int h = bottom - top;
    if (w <= 0 || h <= 0)
        return;
    painter.fillRect(left, top, w - 1, 1, kFrameShadow);
    painter.fillRect(left, top, 1, h - 1, kFrameShadow);
    painter.fillRect(right - 1, top, 1, h, kFrameLight);
    painter.fillRect(left, bottom - 1, w, 1, kFrameLight);
}

QColor LineColor(const CLine& line) {
    // fromRgba keeps the alpha byte; building a QColor straight from the number would make it
    // opaque.
    return QColor::fromRgba(line.GetColor());
}

QPen LinePen(const CLine& line, int penWidth) {
    QPen pen(LineColor(line), penWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    const auto [on, off] = DashPattern(line.GetStyle(), penWidth);
    // No gap means a solid line. Otherwise, with a pen width of 2, 6 pixels on and 4 off become 3
    // and 2 pen widths.
    if (off == 0) {
        pen.setStyle(Qt::SolidLine);
        pen.setCapStyle(Qt::RoundCap);
    } else {
        // Qt counts dashes in pen widths; the pattern is in pixels.
        pen.setDashPattern({double(on) / penWidth, double(off) / penWidth});
        // Round or square caps would lengthen each dash at both ends and eat into the gaps.
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

// One drawing of one graph. It holds references to the painter, the layout and the model, so it
// must not outlive them; Draw creates it, runs it once and drops it.
class GraphDrawing {
public:
    GraphDrawing(QPainter& painter, const CGraphLayout& g, CGraphModel& model, bool withTitle,
                 bool withLegend, bool recordPositions)
        : p(painter), g(g), model(model), withTitle(withTitle), withLegend(withLegend),
          recordPositions(recordPositions) {}

    void Run() {
        p.fillRect(g.left, g.top, g.Width(), g.Height(), Qt::white);
        Frame3D(p, g.left, g.top, g.right, g.bottom);
        if (withLegend)
            Frame3D(p, g.legendLeft, g.top, g.right, g.bottom);
        p.setPen(Qt::black);
        if (withTitle && !model.m_graphTitle.empty()) {
            p.setFont(CellFont(p, g.TitleFontHeight()));
            TextAt(p, (g.left + g.legendLeft) / 2, g.top, ToQString(model.m_graphTitle), Align::Center);
        }
        p.setPen(BlackPen());
        p.drawLine(g.plotLeft, g.plotTop, g.plotLeft, g.plotBottom);
        p.drawLine(g.plotLeft, g.plotBottom, g.plotRight, g.plotBottom);

        const auto& lines = model.GetLines();
        // AddLine keeps date lines, date bars and integer kinds apart, so the first line's kind
        // can decide the x axis for the whole graph; 0 stands for a graph without lines.
        firstKind = lines.empty() ? 0 : lines.front()->GetLineType();
        dates = model.DistinctDates();
        DrawLines();
        if (withLegend && !lines.empty())
            DrawLegend();
        // Lines and legend leave their own pen, brush and font behind, so all three are set again.
        // DrawScales also relies on this font, which it measures to centre its values.
        p.setPen(BlackPen());
        p.setBrush(Qt::NoBrush);
        p.setFont(CellFont(p, g.AxisFontHeight()));
        DrawXLabels();
        TextAt(p, g.plotRight, (g.bottom + g.plotBottom) / 2, ToQString(model.m_xAxisLabel), Align::Right);
        DrawScales();
    }

private:
    static QPen BlackPen() { return QPen(Qt::black, 1); }

    // Needs the line's scale and both mappings to succeed; otherwise there is no position and the
    // callers leave the point out. The x range comes from the whole model, so lines on different
    // scales share one x axis.
    std::optional<QPoint> Place(const CLine& line, const CDataPoint& point) const {
        const CYScale* scale = model.FindScale(line.GetYScaleID());
        if (!scale)
            return std::nullopt;
        std::optional<int> x;
        if (const auto* date = dynamic_cast<const CDataPointDate*>(&point))
            x = MapDateX(date->GetXValue(), model.GetEarliestDate(), model.GetLatestDate(), g.plotLeft,
                         g.plotRight);
        else
            x = MapIntegerX(static_cast<const CDataPointInteger&>(point).GetXValue(), model.GetSmallestX(),
                            model.GetLargestX(), g.plotLeft, g.plotRight);
        const std::optional<int> y = MapY(point.GetYValue(), scale->GetMaxValue(), g.plotTop, g.plotBottom);
        if (!x || !y)
            return std::nullopt;
        return QPoint(*x, *y);
    }

    // record may be true for integer lines only, since the cast below assumes their point class. A
    // point without a position is passed over, and the line joins its neighbours directly.
    void DrawPolyline(const CLine& line, bool record) {
        QPolygon polyline;
        const CDataPointList& points = line.GetPoints();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::optional<QPoint> at = Place(line, points[i]);
            if (!at)
                continue;
            if (record)
                static_cast<CDataPointInteger&>(points[i]).SetScreenPosition(at->x(), at->y());
            polyline << *at;
        }
        // A polyline needs two points for a segment; a single one is drawn as a dot as wide as the
        // pen.
        if (polyline.size() == 1)
            p.drawPoint(polyline.front());
        else if (polyline.size() > 1)
            p.drawPolyline(polyline);
    }

    void DrawScatter(const CLine& line) {
        const int a = g.penWidth;
        const int h = g.ScatterLabelHeight();
        const CDataPointList& points = line.GetPoints();
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto& point = static_cast<CDataPointInteger&>(points[i]);
            const std::optional<QPoint> at = Place(line, point);
            if (!at)
                continue;
            if (recordPositions)
                point.SetScreenPosition(at->x(), at->y());
            p.drawEllipse(QRect(at->x() - a, at->y() - a, 2 * a, 2 * a));
            if (!point.GetLabel().empty()) {
                // The label takes a plain text pen and another font; the line's own are put back
                // afterwards because the next dot is outlined with them.
                const QPen pen = p.pen();
                const QFont font = p.font();
                p.setFont(CharFont(h));
                p.setPen(LineColor(line));
                TextAt(p, at->x() + h / 2, at->y() - h, ToQString(point.GetLabel()),
                       withLegend ? Align::Left : Align::Center);
                p.setFont(font);
                p.setPen(pen);
            }
        }
    }

    void DrawBars() {
        const auto& lines = model.GetLines();
        const int n = int(dates.size());
        if (n == 0)
            return;
        // One slot more than dates and one bar more than lines leave room at the right and between
        // groups. At 400 pixels with 3 dates and 2 lines, slot is 400 / 4 = 100 and bar 100 / 3 =
        // 33, so the second line's bar at the second date starts at plotLeft + 133.
        const int slot = (g.plotRight - g.plotLeft) / (n + 1);
        const int bar = slot / (int(lines.size()) + 1);
        for (std::size_t d = 0; d < lines.size(); ++d) {
            const CLine& line = *lines[d];
            const CDataPointList& points = line.GetPoints();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const auto* point = dynamic_cast<const CDataPointDate*>(&points[i]);
                if (!point)
                    continue;
                // Found with the same equality that DistinctDates merges by, so nearly equal dates
                // share a slot.
                const auto k = std::find(dates.begin(), dates.end(), point->GetXValue()) - dates.begin();
                const std::optional<QPoint> at = Place(line, *point);
                // Only the height of the placed point is used. A bar whose top is at or below the
                // axis has nothing to fill.
                if (!at || k == n || at->y() >= g.plotBottom)
                    continue;
                const int x = g.plotLeft + int(k) * slot + int(d) * bar;
                p.fillRect(x, at->y(), bar, g.plotBottom - at->y(), LineColor(line));
            }
        }
    }

    void DrawLines() {
        if (firstKind == kLineDateBars) {
            DrawBars();
            return;
        }
        if (firstKind != kLineDate && firstKind != kLineInteger && firstKind != kLineScatter)
            return;
        // Polylines and scatters can be mixed on an integer axis, so the loop looks at each line's
        // own kind there.
        for (const auto& line : model.GetLines()) {
            p.setPen(LinePen(*line, g.penWidth));
            p.setBrush(LineColor(*line));
            if (firstKind == kLineDate) {
                // Date points keep no screen position, so nothing may be recorded for them.
                DrawPolyline(*line, false);
            } else if (line->GetLineType() == kLineInteger) {
                DrawPolyline(*line, recordPositions);
            } else if (line->GetLineType() == kLineScatter) {
                DrawScatter(*line);
            }
        }
    }

    // Run calls this only with at least one line. A row holds the label in its upper half and a
    // sample stroke at mid height: a row of 30 gives a font cell of 15 and a stroke at y + 15.
    void DrawLegend() {
        const auto& lines = model.GetLines();
        const int row = g.LegendRowHeight(int(lines.size()));
        p.setFont(CellFont(p, row / 2));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int y = g.top + int(i) * row;
            p.setPen(Qt::black);
            TextAt(p, g.legendLeft + 2, y, ToQString(lines[i]->GetLabel()), Align::Left);
            p.setPen(LinePen(*lines[i], g.penWidth));
            p.drawLine(g.legendLeft + 2, y + row / 2, g.right - 2, y + row / 2);
        }
    }

    // Labels that would run into the one before are left out, with their ticks.
    void DrawXLabels() {
        int lastRight = -55555;
        if (firstKind == kLineDateBars) {
            // The same slot width as in DrawBars, so that labels start where their groups do.
            const int slot = (g.plotRight - g.plotLeft) / (int(dates.size()) + 1);
            for (std::size_t k = 0; k < dates.size(); ++k) {
                const QString label = ToQString(FormatDateLabel(dates[k], model.m_dateFormat));
                const int x = g.plotLeft + int(k) * slot;
                const int half = TextWidth(p, label) / 2;
                if (x - half > lastRight) {
                    TextAt(p, x, g.plotBottom + 2 * g.tick, label, Align::Left);
                    lastRight = x + half;
                }
            }
            return;
        }
        const auto& scales = model.GetScales();
        const double firstMax = scales.empty() ? 0.0 : scales.front()->GetMaxValue();
        const std::optional<int> axisY = MapY(0, firstMax, g.plotTop, g.plotBottom);
        // Expects x values from left to right, as both sorted lists give them, because only the
        // last label's right edge is kept. With that edge at 120, a label 40 wide at x = 135 would
        // begin at 115 and is dropped; at 141 it begins at 121, is drawn and moves the edge to
        // 161.
        const auto tickAndLabel = [&](std::optional<int> x, const QString& label) {
            if (!x || !axisY)
                return;
            const int half = TextWidth(p, label) / 2;
            if (*x - half <= lastRight)
                return;
            p.drawLine(*x, *axisY - g.tick, *x, *axisY + g.tick);
            TextAt(p, *x, *axisY + g.tick, label, Align::Center);
            lastRight = *x + half;
        };
        if (firstKind == kLineDate) {
            for (const auto& date : dates)
                tickAndLabel(
                    MapDateX(date, model.GetEarliestDate(), model.GetLatestDate(), g.plotLeft, g.plotRight),
                    ToQString(FormatDateLabel(date, model.m_dateFormat)));
        } else {
            // Repeated values need no filtering: the second falls on the label of the first and is
            // dropped.
            for (std::int32_t x : model.AllIntegers())
                tickAndLabel(
                    MapIntegerX(x, model.GetSmallestX(), model.GetLargestX(), g.plotLeft, g.plotRight),
                    ToQString(FormatIntegerLabel(x)));
        }
    }

    void DrawScales() {
        const auto& scales = model.GetScales();
        const int fontHeight = QFontMetrics(p.font(), p.device()).height();
        const int captionY = g.top + g.titleBand / 2;
        // Values stand on the axis where x is the earliest date, or 0 on an integer axis.
        std::optional<int> px = g.plotLeft;
        if (firstKind != 0 && firstKind != kLineDate && firstKind != kLineDateBars)
            px = MapIntegerX(0, model.GetSmallestX(), model.GetLargestX(), g.plotLeft, g.plotRight);
        // Counts the scales drawn, not their index: with maxima 0, 50 and 8, the 50 goes left of
        // the axis and the 8 right of it. A third one shown stands at the right edge of the plot,
        // and further ones are not drawn.
        int drawn = 0;
        for (const auto& scale : scales) {
            if (drawn == 3)
                break;
            const double max = scale->GetMaxValue();
            if (max == 0)
                continue;
            const CScaleTicks ticks = ComputeScaleTicks(max, g.plotBottom - g.plotTop, g.dpiY);
            for (double v : ticks.values) {
                const std::optional<int> py = MapY(v, max, g.plotTop, g.plotBottom);
                if (!px || !py || v == 0)
                    continue;
                const QString text = ToQString(FormatScaleValue(v, ticks.step));
                // Half a line up centres the value on its tick: text 14 high at y = 100 starts at
                // 93.
                const int ty = *py - fontHeight / 2;
                if (drawn == 0) {
                    p.drawLine(*px - g.tick, *py, *px, *py);
                    TextAt(p, *px - g.tick, ty, text, Align::Right);
                } else if (drawn == 1) {
                    p.drawLine(*px, *py, *px + g.tick, *py);
                    TextAt(p, *px + g.tick, ty, text, Align::Left);
                } else {
                    p.drawLine(g.plotRight, *py, g.plotRight - g.tick, *py);
                    TextAt(p, g.plotRight - g.tick, ty, text, Align::Right);
                }
            }
            // The spaces keep the first caption, which ends at the axis, from touching the second,
            // which begins there. The caption of a sole scale is centred on the axis instead.
            const QString caption = ToQString(" " + scale->GetLabel() + " ");
            if (drawn == 2)
                TextAt(p, g.plotRight, captionY, caption, Align::Right);
            else if (scales.size() == 1)
                TextAt(p, g.plotLeft, captionY, caption, Align::Center);
            else
                TextAt(p, g.plotLeft, captionY, caption, drawn == 0 ? Align::Right : Align::Left);
            ++drawn;
        }
    }

    QPainter& p;
    const CGraphLayout& g;
    CGraphModel& model;
    bool withTitle;
    bool withLegend;
    bool recordPositions;
    short firstKind = 0;
    std::vector<platform::DateTime> dates;
};

} // namespace

void CGraphPainter::Draw(QPainter& painter, const QRect& bounds, bool withTitle, bool withLegend,
                         CGraphModel& model, bool recordPositions) {
    const QPaintDevice* device = painter.device();
    const int dpiX = device ? device->logicalDpiX() : 96;
    const int dpiY = device ? device->logicalDpiY() : 96;
    const CGraphLayout g = CGraphLayout::Compute(bounds.left(), bounds.top(), bounds.width(), bounds.height(),
                                                 dpiX, dpiY, withTitle, withLegend);
    // The drawing changes pen, brush and font, and the painter may be the host's own, as in
    // Render.
    painter.save();
    GraphDrawing(painter, g, model, withTitle, withLegend, recordPositions).Run();
    painter.restore();
}
