#pragma once
// The arithmetic of a standard chart's plot, shared by the screen and the printer: chart values to
// device pixels and back, tick steps and tick positions, and which dot a pixel hits. Rectangles and
// points are device pixels; a rectangle's right and bottom are its last pixel plus one.
#include <vector>

struct ChartRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct ChartPixel {
    int x = 0;
    int y = 0;
    bool operator==(const ChartPixel&) const = default;
};

struct ChartRange {
    double xMin = 0;
    double xMax = 100;
    double yMin = 0;
    double yMax = 100;
    // A range whose minimum is not below its maximum has no scale to draw on.
    bool IsValid() const;
};

// The pixel of a value, clamped into the plot area; (0, 0) for a range without a scale.
ChartPixel ValueToPoint(const ChartRange& range, const ChartRect& plot, double x, double y);
// The value of a pixel, not clamped; (0, 0) for a plot area without width or height.
void PointToValue(const ChartRange& range, const ChartRect& plot, ChartPixel point, double& x, double& y);

// The smallest of 1, 2, 5, 10, 20, 50, ... that is greater than the span (1 below a span of 1).
double ChartTickStep(double span);
// The tick values min, min + step, ... up to max. The step is widened along the same 1, 2, 5 series
// while it would give more than kMaxChartTicks ticks, so a huge range (or a plot without width)
// stays quick; a range that is not finite gives no ticks.
inline constexpr int kMaxChartTicks = 500;
std::vector<double> ChartTicks(double min, double max, double step);

// The dot nearest the point (the earliest on ties) and its distance in pixels; -1 and 0 with no
// dots. A dot counts as hit when the distance is below kChartHitDistance.
inline constexpr double kChartHitDistance = 3.0;
int HitTestDots(const std::vector<ChartPixel>& dots, ChartPixel point, double& distance);
