/*
 * Turns a device rectangle, its resolution and data values into pixel positions, scale steps and
 * label texts, with no state kept between calls. Compute comes first, as the plot edges it yields
 * are what the mapping functions and ComputeScaleTicks work from. The step chosen there then
 * decides the decimals in FormatScaleValue. The mapping functions pass their results through
 * ToPixel, and an empty optional from it travels up to the caller.
 */
#include "VTGraph/GraphGeometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
// Far outside any device, yet safe for a painter's integer coordinates.
constexpr double kPixelLimit = 1'000'000.0;

// NaN must be caught first: clamp would let it through, and converting it to int is undefined.
// Infinities end at the limit, and fractions are cut towards zero.
std::optional<int> ToPixel(double value) {
    if (std::isnan(value))
        return std::nullopt;
    return static_cast<int>(std::trunc(std::clamp(value, -kPixelLimit, kPixelLimit)));
}

std::string Fixed(double value, int decimals) {
    // Room for the longest double: a sign, 309 digits, a point and 8 decimals make 319 characters.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return {};
    return std::string(buffer, end);
}
} // namespace

CGraphLayout CGraphLayout::Compute(int left, int top, int width, int height, int dpiX, int dpiY,
                                   bool withTitle, bool withLegend) {
    CGraphLayout g;
    g.dpiX = std::max(1, dpiX);
    g.dpiY = std::max(1, dpiY);
    g.left = left;
    g.top = top;
    g.right = left + width;
    g.bottom = top + height;
    g.tick = std::max(3, 3 * g.dpiY / 100);
    // The bands are a share of the rectangle capped by a physical size. At 800 pixels wide and 96
    // dpi the legend takes min(160, 192) = 160; without one a 12-pixel margin remains.
    g.legendLeft = withLegend ? g.right - std::min(width * 20 / 100, 2 * g.dpiX) : g.right - 12;
    g.titleBand = withTitle ? std::min(height * 10 / 100, g.dpiY / 4) : 0;
    g.plotLeft = left + std::min(width * 15 / 100, g.dpiX / 2);
    g.plotTop = top + g.titleBand;
    g.plotRight = g.legendLeft;
    g.plotBottom = g.bottom - std::min(height * 15 / 100, g.dpiY / 3);
    g.penWidth = std::max(2, g.dpiX / 50);
    return g;
}

int CGraphLayout::LegendRowHeight(int lineCount) const {
    // Rows shrink once they no longer fit: 40 lines in 480 pixels get 12 each instead of 24 at 96
    // dpi. The test also avoids dividing by zero.
    return lineCount > 0 ? std::min(dpiY / 4, Height() / lineCount) : dpiY / 4;
}

double RoundScaleStep(double rawStep) {
    if (!std::isfinite(rawStep) || rawStep <= 0)
        return 0.0;
    int exponent = static_cast<int>(std::floor(std::log10(rawStep)));
    double mantissa = rawStep / std::pow(10.0, exponent);
    // log10 may land a hair off at exact powers of ten.
    if (mantissa >= 10.0) {
        mantissa /= 10.0;
        ++exponent;
    } else if (mantissa < 1.0) {
        mantissa *= 10.0;
        --exponent;
    }
    // The mantissa is cut, not rounded: 37 has mantissa 3.7, counts as 3 and gives 20, while 80
    // gives 100.
    const int whole = static_cast<int>(mantissa);
    const int rounded = whole == 1 ? 1 : whole <= 3 ? 2 : whole <= 7 ? 5 : 10;
    return rounded * std::pow(10.0, exponent);
}

CScaleTicks ComputeScaleTicks(double maxValue, int plotHeight, int dpiY) {
    CScaleTicks ticks;
    const int band = dpiY / 4;
    if (band <= 0 || plotHeight < band || !std::isfinite(maxValue) || maxValue <= 0)
        return ticks;
    // A plot 240 pixels high at 96 dpi has 10 bands of 24. A maximum of 100 then gives step 10 and
    // ticks 10 to 90, the maximum itself being left out.
    const int bands = plotHeight / band;
    ticks.step = RoundScaleStep(maxValue / bands);
    if (ticks.step <= 0)
        return ticks;
    // The rounded step is at least half the raw one, so about 2 x bands values; the bound only
    // guards against steps too small to move the sum.
    const int limit = 2 * bands + 2;
    for (double v = ticks.step; v < maxValue && int(ticks.values.size()) < limit; v += ticks.step)
        ticks.values.push_back(v);
    return ticks;
}

std::string FormatScaleValue(double value, double step) {
    static const struct {
        double below;
        int decimals;
    } kForms[] = {{0.0000001, 8}, {0.000001, 7}, {0.00001, 6}, {0.0001, 5},
                  {0.001, 4},     {0.01, 3},     {0.1, 2},     {1, 1}};
    // The limits rise, so the first match is the tightest: step 0.02 passes 0.01, stops at 0.1 and
    // gets 2 decimals.
    for (const auto& form : kForms)
        if (step < form.below)
            return Fixed(value, form.decimals);
    return Fixed(std::trunc(value), 0);
}

std::string FormatDateLabel(const platform::DateTime& date, short dateFormat) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Checked before the date, so an unknown format gives an empty text even for an invalid date.
    if (dateFormat < 1 || dateFormat > 4)
        return {};
    if (!date.IsValid())
        return "Invalid DateTime";
    const int year = date.GetYear();
    const int month = date.GetMonth();
    if (month < 1 || month > 12)
        return "Invalid DateTime";
    char text[64];
    switch (dateFormat) {
    case 1:
        std::snprintf(text, sizeof text, "%02d/%02d/%02d", month, date.GetDay(), year % 100);
        break;
    case 2:
        std::snprintf(text, sizeof text, "%s %02d", kMonths[month - 1], year % 100);
        break;
    case 3:
        // Integer division groups the months by three: August gives 7 / 3 + 1 = 3, so Q3.
        std::snprintf(text, sizeof text, "Q%d %d", (month - 1) / 3 + 1, year);
        break;
    default:
        std::snprintf(text, sizeof text, "%d", year);
        break;
    }
    return text;
}

std::string FormatIntegerLabel(std::int32_t value) {
    return std::to_string(value);
}

// Absorbs the small error of dates held as fractions: 2.999999 counts as 3 days, but 2.5 stays 2.
int WholeDays(double span) {
    constexpr double kHalfSecond = 0.5 / 86400.0;
    return static_cast<int>(std::trunc(span + (span < 0 ? -kHalfSecond : kHalfSecond)));
}

std::optional<int> MapY(double y, double maxValue, int plotTop, int plotBottom) {
    if (maxValue == 0)
        return plotBottom;
    const std::optional<int> offset = ToPixel(y / maxValue * (plotBottom - plotTop));
    if (!offset)
        return std::nullopt;
    // Pixels count downwards, so the offset is subtracted: 25 of 100 in a plot from 100 to 500
    // lands at 400.
    return ToPixel(double(plotBottom) - *offset);
}

std::optional<int> MapDateX(const platform::DateTime& x, const std::optional<platform::DateTime>& earliest,
                            const std::optional<platform::DateTime>& latest, int plotLeft, int plotRight) {
    if (!x.IsValid())
        return std::nullopt;
    if (!earliest || !latest)
        return plotLeft;
    const int span = WholeDays(latest->DaysSince(*earliest));
    // Dates that all fall within one day have no span to divide by and go to the left edge.
    if (span <= 0)
        return plotLeft;
    // Whole days put times less than a day apart in one column when they count as the same day.
    const int days = WholeDays(x.DaysSince(*earliest));
    const std::optional<int> offset = ToPixel(double(days) / span * (plotRight - plotLeft));
    if (!offset)
        return std::nullopt;
    return ToPixel(double(plotLeft) + *offset);
}

std::optional<int> MapIntegerX(std::int64_t x, std::int32_t smallest, std::int32_t largest, int plotLeft,
                               int plotRight) {
    // Widened first, since the difference of two 32-bit extremes overflows 32 bits.
    const std::int64_t span = std::int64_t(largest) - smallest;
    if (span <= 0)
        return std::nullopt;
    const std::optional<int> offset = ToPixel(double(x - smallest) / double(span) * (plotRight - plotLeft));
    if (!offset)
        return std::nullopt;
    // Held at the left edge only; an x above largest may land right of the plot. The dereference
    // is sound because a sum of two ints is never NaN.
    return std::max(plotLeft, *ToPixel(double(plotLeft) + *offset));
}

// A pen 2 wide gives (6, 3) for style 1 and (3, 3) for style 2; other styles count as solid.
std::pair<int, int> DashPattern(std::int32_t style, int penWidth) {
    switch (style) {
    case 1:
        return {3 * penWidth, penWidth + 1};
    case 2:
        return {penWidth + 1, penWidth + 1};
    default:
        return {1, 0};
    }
}
