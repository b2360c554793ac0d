#pragma once
// Where the parts of a graph go in a rectangle of a device, how values map to pixels, the steps of
// the Y scales and the texts of the labels. Every size comes from the device's resolution and the
// rectangle, so one drawing serves the screen, images and printers.
#include "platform/core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CGraphLayout {
    int dpiX = 96;
    int dpiY = 96;
    // The bounding rectangle; right and bottom lie just outside it.
    int left = 0, top = 0, right = 0, bottom = 0;
    int tick = 3;       // half-length of a tick mark
    int legendLeft = 0; // the legend box runs from here to the right edge
    int titleBand = 0;  // height of the title band at the top, 0 without a title
    // The plot: its left and bottom edges are the axes.
    int plotLeft = 0, plotTop = 0, plotRight = 0, plotBottom = 0;
    int penWidth = 2; // width of the lines' pens

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }

    static CGraphLayout Compute(int left, int top, int width, int height, int dpiX, int dpiY, bool withTitle,
                                bool withLegend);

    // Text heights in pixels.
    int TitleFontHeight() const { return titleBand * 80 / 100; }
    int AxisFontHeight() const { return (bottom - plotBottom) / 2 * 80 / 100; }
    int LegendRowHeight(int lineCount) const;
    int ScatterLabelHeight() const { return dpiY * 8 / 72; }
};

// Rounds a raw Y step to 1, 2 or 5 times a power of ten (8 and 9 round up to 10); 0 when the raw
// step is not a positive finite number.
double RoundScaleStep(double rawStep);

struct CScaleTicks {
    double step = 0.0;
    std::vector<double> values; // step, 2 x step, ... below the maximum
};

// One value tick per step up to the maximum, a step for each quarter inch of the plot's height. A
// scale with no usable step (a maximum that is not positive, a plot lower than a quarter inch) has
// no ticks; the number of ticks is bounded whatever the maximum.
CScaleTicks ComputeScaleTicks(double maxValue, int plotHeight, int dpiY);

// The text of a value tick, with as many decimals as the step needs.
std::string FormatScaleValue(double value, double step);

// The X label of a date in the English forms of DateFormat 1 to 4; empty for any other format and
// "Invalid DateTime" for a date that is not valid.
std::string FormatDateLabel(const platform::DateTime& date, short dateFormat);
std::string FormatIntegerLabel(std::int32_t value);

// Whole days of a span of days, half a second rounding away from zero.
int WholeDays(double span);

// Pixel positions; nullopt when the value cannot be placed. Positions are kept within a range that
// a painter takes however far a value lies outside the plot.
std::optional<int> MapY(double y, double maxValue, int plotTop, int plotBottom);
std::optional<int> MapDateX(const platform::DateTime& x, const std::optional<platform::DateTime>& earliest,
                            const std::optional<platform::DateTime>& latest, int plotLeft, int plotRight);
std::optional<int> MapIntegerX(std::int64_t x, std::int32_t smallest, std::int32_t largest, int plotLeft,
                               int plotRight);

// The dash pattern (on, off) in pixels of a line style for a pen `penWidth` wide; (1, 0) is solid.
std::pair<int, int> DashPattern(std::int32_t style, int penWidth);
