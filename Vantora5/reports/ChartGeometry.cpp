/*
 * Converts between chart values and device pixels, chooses tick steps, lists tick values and finds
 * the dot nearest a pixel. The functions keep no state; everything comes in through the arguments.
 * Degenerate input is answered early with zeros, a step of 1 or an empty list, so the divisions
 * and loops behind those checks stay finite.
 */
#include "reports/ChartGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

bool ChartRange::IsValid() const {
    // The strict comparisons also fail for NaN, so such a range counts as invalid.
    return xMin < xMax && yMin < yMax;
}

namespace {
// Truncates toward zero like an integer conversion, without the undefined result of a value
// outside the int range.
int TruncatePixel(double value) {
    // std::clamp passes NaN through, and converting it to int is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -2.0e9, 2.0e9));
}
} // namespace

ChartPixel ValueToPoint(const ChartRange& range, const ChartRect& plot, double x, double y) {
    if (!range.IsValid())
        return {0, 0};
    const double width = plot.right - plot.left;
    const double height = plot.bottom - plot.top;
    int px = TruncatePixel(width / (range.xMax - range.xMin) * (x - range.xMin) + plot.left);
    // Pixel rows grow downward, so the value is measured up from the bottom: in a range of 0 to
    // 100 on a plot from 0 to 200, y = 25 lands on 150.
    int py = TruncatePixel(plot.bottom - (y - range.yMin) * (height / (range.yMax - range.yMin)));
    // The inner max matters for an inverted rectangle, because std::clamp requires its low bound
    // not to exceed the high one.
    px = std::clamp(px, plot.left, std::max(plot.left, plot.right));
    py = std::clamp(py, plot.top, std::max(plot.top, plot.bottom));
    return {px, py};
}

void PointToValue(const ChartRange& range, const ChartRect& plot, ChartPixel point, double& x, double& y) {
    if (plot.right == plot.left || plot.bottom == plot.top) {
        x = y = 0;
        return;
    }
    x = (range.xMax - range.xMin) / (plot.right - plot.left) * (point.x - plot.left) + range.xMin;
    y = (plot.bottom - point.y) * ((range.yMax - range.yMin) / (plot.bottom - plot.top)) + range.yMin;
}

double ChartTickStep(double span) {
    // Written as a negation so that NaN is caught too; an infinite span would never leave the loop
    // below.
    if (!(span >= 1) || !std::isfinite(span))
        return 1;
    for (double c = 1;; c *= 10) {
        // A span of 5 fails 5 < 5 and gets 10; a span of 30 reaches c = 10 and gets 50.
        if (span < 2 * c)
            return 2 * c;
        if (span < 5 * c)
            return 5 * c;
        if (span < 10 * c)
            return 10 * c;
    }
}

std::vector<double> ChartTicks(double min, double max, double step) {
    std::vector<double> ticks;
    if (!std::isfinite(max - min) || !std::isfinite(step) || step <= 0 || min > max)
        return ticks;
    // Widen the step until the ticks are few enough: the same series as ChartTickStep.
    while ((max - min) / step > kMaxChartTicks)
        step = ChartTickStep(step);
    const auto count = static_cast<int>(std::floor((max - min) / step));
    for (int i = 0; i <= count; ++i) {
        // Multiplying instead of adding up keeps rounding errors from accumulating.
        const double v = min + step * i;
        if (v > max)
            break;
        ticks.push_back(v);
    }
    return ticks;
}

int HitTestDots(const std::vector<ChartPixel>& dots, ChartPixel point, double& distance) {
    std::int64_t best = 268435455;
    int found = -1;
    for (size_t i = 0; i < dots.size(); ++i) {
        const std::int64_t dx = dots[i].x - point.x;
        const std::int64_t dy = dots[i].y - point.y;
        // Squares are compared in 64 bits, and the root is taken once, for the winner.
        const std::int64_t squared = dx * dx + dy * dy;
        if (squared < best) {
            best = squared;
            found = static_cast<int>(i);
        }
    }
    distance = found < 0 ? 0 : std::sqrt(static_cast<double>(best));
    return found;
}
