/*
 * Checks the arithmetic behind drawing a graph: where the plot, title and legend go, which ticks a
 * scale gets, how values and dates become text, and how data become pixel positions. The functions
 * under test take plain numbers and dates and return results, so no window or painter is needed. A
 * scale's path runs from its maximum through a rounded step to a list of tick values, which are
 * then written with as many decimals as the step calls for. Larger sets of cases are tables fed to
 * parameterized tests, and the PrintTo functions make a failing row readable.
 */
#include "VTGraph/GraphGeometry.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <ostream>

using platform::DateTime;

namespace {

// The legend takes a fifth of the width, 400 / 5 = 80. The title band is a quarter inch (24), the
// left margin half an inch (48) and the bottom margin a third (32). Legend rows are 24 high while
// there is room; twenty of them share the 300 pixels at 15 each.
TEST(GraphLayout, ControlWithTitleAndLegendAt96Dpi) {
    const auto g = CGraphLayout::Compute(0, 0, 400, 300, 96, 96, true, true);
    EXPECT_EQ(g.legendLeft, 320);
    EXPECT_EQ(g.titleBand, 24);
    EXPECT_EQ(g.plotLeft, 48);
    EXPECT_EQ(g.plotTop, 24);
    EXPECT_EQ(g.plotRight, 320);
    EXPECT_EQ(g.plotBottom, 268);
    EXPECT_EQ(g.tick, 3);
    EXPECT_EQ(g.penWidth, 2);
    EXPECT_EQ(g.LegendRowHeight(3), 24);
    EXPECT_EQ(g.LegendRowHeight(20), 15);
}

// The area's origin is added to each edge: 100 + 48 = 148 on the left and 50 + 300 - 32 = 318 at
// the bottom. Without a legend the plot still stops 12 pixels before the right edge, 500 - 12 =
// 488.
TEST(GraphLayout, RenderWithoutTitleOrLegend) {
    const auto g = CGraphLayout::Compute(100, 50, 400, 300, 96, 96, false, false);
    EXPECT_EQ(g.plotLeft, 148);
    EXPECT_EQ(g.plotTop, 50);
    EXPECT_EQ(g.plotRight, 488);
    EXPECT_EQ(g.plotBottom, 318);
    EXPECT_EQ(g.titleBand, 0);
}

// Margins keep their size in inches, so half an inch is 300 units here against 48 on a 96 dpi
// screen. The legend remains a fifth of the width, 3600 / 5 = 720.
TEST(GraphLayout, PrinterSizesFollowItsResolution) {
    // A 6 x 4 inch area of a 600 dpi page.
    const auto g = CGraphLayout::Compute(0, 0, 3600, 2400, 600, 600, true, true);
    EXPECT_EQ(g.tick, 18);
    EXPECT_EQ(g.penWidth, 12);
    EXPECT_EQ(g.titleBand, 150);
    EXPECT_EQ(g.plotLeft, 300);
    EXPECT_EQ(g.legendLeft, 3600 - 720);
    EXPECT_EQ(g.plotBottom, 2400 - 200);
}

struct StepCase {
    double raw;
    double step;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay in the
// same namespace as the struct.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.raw << " -> " << c.step;
}

class ScaleStep : public ::testing::TestWithParam<StepCase> {};

// The leading digits decide: from 1 up to 2 gives 1, from 2 up to 4 gives 2, from 4 up to 8 gives
// 5, and from 8 gives 10. So 0.37, which is 3.7 tenths, becomes 0.2, and 450 becomes 500. Zero,
// negative, infinite and NaN input gives 0.
TEST_P(ScaleStep, RoundsToOneTwoOrFiveTimesAPowerOfTen) {
    EXPECT_DOUBLE_EQ(RoundScaleStep(GetParam().raw), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(
    Graph, ScaleStep,
    ::testing::Values(StepCase{0.37, 0.2}, StepCase{4.2, 5}, StepCase{8.6, 10}, StepCase{1, 1},
                      StepCase{1.99, 1}, StepCase{2, 2}, StepCase{3.9, 2}, StepCase{4, 5}, StepCase{7.99, 5},
                      StepCase{8, 10}, StepCase{9.99, 10}, StepCase{10, 10}, StepCase{100, 100},
                      StepCase{1000, 1000}, StepCase{0.001, 0.001}, StepCase{0.05, 0.05}, StepCase{0.3, 0.2},
                      StepCase{25, 20}, StepCase{450, 500}, StepCase{1.5e12, 1e12}, StepCase{0, 0},
                      StepCase{-3, 0}, StepCase{std::numeric_limits<double>::infinity(), 0},
                      StepCase{std::nan(""), 0}));

// A quarter inch is 24 pixels, so 244 pixels hold ten bands and the raw step is 100 / 10 = 10. The
// maximum itself gets no tick, which leaves 10 to 90.
TEST(ScaleTicks, HundredOnTenBands) {
    const auto t = ComputeScaleTicks(100, 244, 96);
    EXPECT_EQ(t.step, 10);
    ASSERT_EQ(t.values.size(), 9u);
    EXPECT_EQ(t.values.front(), 10);
    EXPECT_EQ(t.values.back(), 90);
}

// Adding 0.05 ten times in doubles gives slightly less than 0.5, so the tenth tick still counts as
// below the maximum and is written as 0.50. Computing ticks as a multiple of the step would change
// this count.
TEST(ScaleTicks, HalfOnTenBandsReachesTheMaximumBySummedSteps) {
    const auto t = ComputeScaleTicks(0.5, 244, 96);
    EXPECT_DOUBLE_EQ(t.step, 0.05);
    ASSERT_EQ(t.values.size(), 10u);
    EXPECT_EQ(FormatScaleValue(t.values.front(), t.step), "0.05");
    EXPECT_EQ(FormatScaleValue(t.values.back(), t.step), "0.50");
}

TEST(ScaleTicks, DegenerateScalesEndWithoutTicks) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(ComputeScaleTicks(100, 23, 96).values.empty()) << "less than one quarter inch";
    EXPECT_TRUE(ComputeScaleTicks(100, 0, 96).values.empty());
    EXPECT_TRUE(ComputeScaleTicks(100, -50, 96).values.empty());
    // In whole pixels a quarter inch at 3 dpi is 3 / 4 = 0, which must not end up as a divisor.
    EXPECT_TRUE(ComputeScaleTicks(100, 244, 3).values.empty()) << "no quarter inch at 3 dpi";
    EXPECT_TRUE(ComputeScaleTicks(-100, 244, 96).values.empty());
    EXPECT_TRUE(ComputeScaleTicks(0, 244, 96).values.empty());
    EXPECT_TRUE(ComputeScaleTicks(inf, 244, 96).values.empty());
    EXPECT_TRUE(ComputeScaleTicks(std::nan(""), 244, 96).values.empty());
}

// Rounding can shrink the raw step to just over half, as with 1.99 to 1, so ten bands can give
// nearly twenty ticks; 22 leaves a little room. A tenth of the smallest denormal rounds to zero,
// and adding a zero step would never reach the maximum.
TEST(ScaleTicks, ExtremeMaximaStayBounded) {
    for (double max : {std::numeric_limits<double>::max(), 1e300, 1e-300,
                       std::numeric_limits<double>::denorm_min(), 2147483648.0 * 3}) {
        const auto t = ComputeScaleTicks(max, 244, 96);
        EXPECT_LE(t.values.size(), 22u) << max;
        for (double v : t.values)
            EXPECT_LT(v, max);
    }
    EXPECT_EQ(FormatScaleValue(6e9, 1e9), "6000000000");
}

TEST(ScaleTicks, DecimalPointWhateverTheLocale) {
    // The name is copied into a string because a later setlocale call may overwrite the buffer it
    // points to. The locale belongs to the whole process, so it is put back at the end.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "es_ES.UTF-8"))
        GTEST_SKIP() << "no Spanish locale";
    EXPECT_EQ(FormatScaleValue(0.25, 0.05), "0.25");
    std::setlocale(LC_NUMERIC, previous.c_str());
}

struct FormatCase {
    double value;
    double step;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.value << " step " << c.step;
}

class ScaleValueText : public ::testing::TestWithParam<FormatCase> {};

// The step, not the value, sets the number of decimals: with step 0.2 the sum 0.6000000000000001
// reads 0.6. With a step of 1 or more the fraction is cut, not rounded, so 19.99 reads 19.
TEST_P(ScaleValueText, DecimalsFollowTheStep) {
    EXPECT_EQ(FormatScaleValue(GetParam().value, GetParam().step), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Graph, ScaleValueText,
                         ::testing::Values(FormatCase{0.00000005, 0.00000005, "0.00000005"},
                                           FormatCase{0.0000005, 0.0000005, "0.0000005"},
                                           FormatCase{0.000005, 0.000005, "0.000005"},
                                           FormatCase{0.00005, 0.00005, "0.00005"},
                                           FormatCase{0.0005, 0.0005, "0.0005"},
                                           FormatCase{0.005, 0.005, "0.005"}, FormatCase{0.05, 0.05, "0.05"},
                                           FormatCase{0.2, 0.2, "0.2"},
                                           FormatCase{0.6000000000000001, 0.2, "0.6"}, FormatCase{1, 1, "1"},
                                           FormatCase{19.99, 10, "19"}, FormatCase{500, 100, "500"}));

struct DateCase {
    DateTime date;
    short format;
    const char* text;
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.date.ToIsoString() << " format " << c.format;
}

class DateLabel : public ::testing::TestWithParam<DateCase> {};

// Format 1 is month/day/year, 2 the short month with the year, 3 the quarter and 4 the year; 0 and
// 5 give empty text. The quarter cases sit on its borders, such as March 31 in Q1 and April 1 in
// Q2.
TEST_P(DateLabel, EnglishFormsWhateverTheLanguage) {
    EXPECT_EQ(FormatDateLabel(GetParam().date, GetParam().format), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Graph, DateLabel,
    ::testing::Values(
        DateCase{DateTime(2020, 12, 31), 1, "12/31/20"}, DateCase{DateTime(2005, 3, 7), 1, "03/07/05"},
        DateCase{DateTime(2020, 12, 31), 2, "Dec 20"}, DateCase{DateTime(2009, 5, 1), 2, "May 09"},
        DateCase{DateTime(2020, 12, 31), 3, "Q4 2020"}, DateCase{DateTime(2020, 1, 1), 3, "Q1 2020"},
        DateCase{DateTime(2020, 4, 1), 3, "Q2 2020"}, DateCase{DateTime(2020, 7, 1), 3, "Q3 2020"},
        DateCase{DateTime(2020, 10, 1), 3, "Q4 2020"}, DateCase{DateTime(2020, 3, 31), 3, "Q1 2020"},
        DateCase{DateTime(2020, 12, 31), 4, "2020"}, DateCase{DateTime(2020, 12, 31), 0, ""},
        DateCase{DateTime(2020, 12, 31), 5, ""}, DateCase{DateTime::Invalid(), 1, "Invalid DateTime"}));

TEST(GraphMapping, WholeDaysRoundHalfASecondAwayFromZero) {
    const double second = 1.0 / 86400;
    EXPECT_EQ(WholeDays(1 - 0.4 * second), 1);
    EXPECT_EQ(WholeDays(1 - 0.6 * second), 0);
    EXPECT_EQ(WholeDays(-(1 - 0.4 * second)), -1);
    EXPECT_EQ(WholeDays(2.7), 2);
}

// The plot is 268 - 24 = 244 high and y grows downwards, so 50 of 100 lies 122 above the bottom.
// For -10 the offset 24.4 becomes 24 below it. A maximum of 0 puts the point on the bottom line
// instead of dividing by zero.
TEST(GraphMapping, Y) {
    EXPECT_EQ(MapY(50, 100, 24, 268), 268 - 122);
    EXPECT_EQ(MapY(250, 100, 24, 268), 268 - 610) << "above the maximum: above the plot, not clipped";
    EXPECT_EQ(MapY(-10, 100, 24, 268), 268 + 24);
    EXPECT_EQ(MapY(5, 0, 24, 268), 268);
    EXPECT_FALSE(MapY(std::nan(""), 100, 24, 268));
    EXPECT_EQ(MapY(1e300, 1, 24, 268), 268 - 1000000) << "kept within what a painter takes";
}

// January 6 is 5 of 10 days into the range, half of the 272 pixels, hence 136. A range of one day
// or no range at all gives the left edge, while an invalid date gives no position.
TEST(GraphMapping, Dates) {
    const DateTime first(2020, 1, 1);
    const DateTime last(2020, 1, 11);
    EXPECT_EQ(MapDateX(DateTime(2020, 1, 6), first, last, 48, 320), 48 + 136);
    EXPECT_EQ(MapDateX(DateTime(2020, 1, 6, 18, 0, 0), first, last, 48, 320), 48 + 136)
        << "time of day ignored";
    EXPECT_EQ(MapDateX(last, first, last, 48, 320), 320);
    EXPECT_EQ(MapDateX(first, first, first, 48, 320), 48) << "a single day";
    EXPECT_EQ(MapDateX(first, std::nullopt, std::nullopt, 48, 320), 48);
    EXPECT_FALSE(MapDateX(DateTime::Invalid(), first, last, 48, 320));
}

TEST(GraphMapping, Integers) {
    EXPECT_EQ(MapIntegerX(50, 0, 100, 48, 320), 48 + 136);
    EXPECT_EQ(MapIntegerX(0, 10, 20, 48, 320), 48) << "left of the plot lands on its edge";
    EXPECT_EQ(MapIntegerX(0, -10, 10, 48, 320), 48 + 136);
    EXPECT_FALSE(MapIntegerX(7, 7, 7, 48, 320)) << "every point on one x";
    EXPECT_FALSE(MapIntegerX(0, std::numeric_limits<std::int32_t>::max(), 0, 48, 320)) << "no integer points";
    const auto lo = std::numeric_limits<std::int32_t>::min();
    const auto hi = std::numeric_limits<std::int32_t>::max();
    // The distance between these limits does not fit in 32 bits, so the subtraction has to be done
    // in a wider type.
    EXPECT_EQ(MapIntegerX(hi, lo, hi, 48, 320), 320);
    EXPECT_EQ(MapIntegerX(lo, lo, hi, 48, 320), 48);
}

// The pair is dash length and gap, both growing with the pen width: style 1 has a dash of three
// widths and a gap of one width plus a pixel, 36 and 13 for width 12. Style 0 and unknown styles
// have gap 0, a solid line.
TEST(GraphPens, DashPatternsInPixels) {
    EXPECT_EQ(DashPattern(0, 2), std::make_pair(1, 0));
    EXPECT_EQ(DashPattern(1, 2), std::make_pair(6, 3));
    EXPECT_EQ(DashPattern(2, 2), std::make_pair(3, 3));
    EXPECT_EQ(DashPattern(7, 2), std::make_pair(1, 0));
    EXPECT_EQ(DashPattern(-1, 12), std::make_pair(1, 0));
    EXPECT_EQ(DashPattern(1, 12), std::make_pair(36, 13));
}

} // namespace
