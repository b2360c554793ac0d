/*
 * Checks the data behind a graph: y scales, the lines attached to them, the points on each line,
 * and the finding of a point near the mouse. A scale has to exist before a line can join it, and a
 * line before it can take points. Adding a point also updates state outside its line, namely the
 * maximum of its scale and the x or date range of the graph, so many tests look at both.
 * Identifiers come from counters shared by all graphs in the process, so tests compare them with
 * each other and not with fixed numbers.
 */
#include "VTGraph/GraphModel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using platform::DateTime;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;

// Returns the y values in stored order. The ordering tests give each point its own y, so the
// result tells which point ended up where.
std::vector<double> YValues(const CLine& line) {
    std::vector<double> ys;
    for (std::size_t i = 0; i < line.GetPoints().size(); ++i)
        ys.push_back(line.GetPoints()[i].GetYValue());
    return ys;
}

struct KindCase {
    std::vector<short> present;
    short added;
    bool accepted;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    for (short k : c.present)
        *os << k << " ";
    *os << "+ " << c.added;
}

class AddLineKinds : public ::testing::TestWithParam<KindCase> {};

// Kinds 2 and 3 can share a graph, while 1 and 4 accept only lines of their own kind. A refused
// line must leave the list as it was. In the table, a line of kind 9 keeps out a later 1 but not a
// later 2.
TEST_P(AddLineKinds, OneXAxisPerGraph) {
    const KindCase& c = GetParam();
    CGraphModel graph;
    const auto scale = graph.AddYScale("Milk");
    for (short kind : c.present)
        ASSERT_GT(graph.AddLine("present", kind, kRed, 0, scale), 0);
    const auto id = graph.AddLine("added", c.added, kRed, 0, scale);
    EXPECT_EQ(id > 0, c.accepted);
    EXPECT_EQ(graph.GetLines().size(), c.present.size() + (c.accepted ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Graph, AddLineKinds,
    ::testing::Values(KindCase{{}, 1, true}, KindCase{{1}, 1, true}, KindCase{{4}, 4, true},
                      KindCase{{2}, 3, true}, KindCase{{3}, 2, true}, KindCase{{1}, 2, false},
                      KindCase{{1}, 3, false}, KindCase{{4}, 1, false}, KindCase{{1}, 4, false},
                      KindCase{{4}, 2, false}, KindCase{{2}, 1, false}, KindCase{{3}, 4, false},
                      // Kinds the graph does not draw are not checked, but count as "another kind".
                      KindCase{{1}, 9, true}, KindCase{{9}, 1, false}, KindCase{{9}, 2, true}));

TEST(GraphModel, LineOnMissingScaleIsRefused) {
    CGraphModel graph;
    const auto scale = graph.AddYScale("Milk");
    // Scale numbers go up by one, so 1000 past the newest cannot exist yet. A refused line is
    // reported as -1.
    EXPECT_EQ(graph.AddLine("line", kLineInteger, kRed, 0, scale + 1000), -1);
    EXPECT_TRUE(graph.GetLines().empty());
}

// Deleting the line and the scale first shows that their numbers are not handed out again. The
// second scale is just one above the first although a line was added between them, so scales and
// lines are counted separately.
TEST(GraphModel, IdsContinueAcrossGraphsAndAreNeverReused) {
    CGraphModel first;
    CGraphModel second;
    const auto scale1 = first.AddYScale("a");
    const auto line1 = first.AddLine("l", kLineInteger, kRed, 0, scale1);
    ASSERT_TRUE(first.DeleteLine(line1));
    ASSERT_TRUE(first.DeleteYScale(scale1));
    const auto scale2 = second.AddYScale("b");
    EXPECT_EQ(scale2, scale1 + 1);
    EXPECT_EQ(second.AddLine("l", kLineInteger, kRed, 0, scale2), line1 + 1);
}

TEST(GraphModel, PointsAreKeptInDescendingXWithEqualXInAddingOrder) {
    CGraphModel graph;
    const auto line = graph.AddLine("l", kLineInteger, kRed, 0, graph.AddYScale("s"));
    ASSERT_TRUE(graph.AddDataPointInteger(line, 5, 1));
    ASSERT_TRUE(graph.AddDataPointInteger(line, 9, 2));
    ASSERT_TRUE(graph.AddDataPointInteger(line, 5, 3));
    // The points are stored with x 9, 5, 5. The two at x 5 keep their adding order, which gives
    // the y values 2, 1, 3.
    EXPECT_EQ(YValues(*graph.FindLine(line)), (std::vector<double>{2, 1, 3}));

    const auto dates = graph.AddLine("d", kLineDate, kRed, 0, graph.AddYScale("s"));
    EXPECT_EQ(dates, -1) << "a date line cannot join integer lines";
    CGraphModel dated;
    const auto dl = dated.AddLine("d", kLineDate, kRed, 0, dated.AddYScale("s"));
    ASSERT_TRUE(dated.AddDataPointDate(dl, DateTime(2021, 3, 1), 1));
    ASSERT_TRUE(dated.AddDataPointDate(dl, DateTime(2021, 5, 1), 2));
    ASSERT_TRUE(dated.AddDataPointDate(dl, DateTime(2020, 1, 1), 3));
    EXPECT_EQ(YValues(*dated.FindLine(dl)), (std::vector<double>{2, 1, 3}));
}

// A refusal has to come before anything is changed: besides the empty lines, the x range must
// still hold its "no smallest" mark and the scale its starting maximum of 0.
TEST(GraphModel, PointsGoOnlyToLinesOfTheirKind) {
    CGraphModel graph;
    const auto scale = graph.AddYScale("s");
    const auto integer = graph.AddLine("i", kLineInteger, kRed, 0, scale);
    const auto scatter = graph.AddLine("s", kLineScatter, kRed, 0, scale);
    EXPECT_FALSE(graph.AddDataPointDate(scatter, DateTime(2020, 1, 1), 1));
    EXPECT_FALSE(graph.AddDataPointInteger(scatter, 1, 1));
    EXPECT_FALSE(graph.AddScatterPoint2(integer, 1, 1, 7, "x"));
    // The sum is larger than both line numbers, so it names no line.
    EXPECT_FALSE(graph.AddDataPointInteger(integer + scatter + 100, 1, 1));
    EXPECT_TRUE(graph.FindLine(scatter)->GetPoints().empty());
    EXPECT_TRUE(graph.FindLine(integer)->GetPoints().empty());
    EXPECT_EQ(graph.GetSmallestX(), CGraphModel::kNoSmallest);
    EXPECT_EQ(graph.GetScales().front()->GetMaxValue(), 0.0);
}

TEST(GraphModel, DateWithoutValueIsRefused) {
    CGraphModel graph;
    const auto line = graph.AddLine("d", kLineDate, kRed, 0, graph.AddYScale("s"));
    EXPECT_FALSE(graph.AddDataPointDate(line, DateTime::Null(), 1));
    EXPECT_FALSE(graph.AddDataPointDate(line, DateTime::Invalid(), 1));
    EXPECT_TRUE(graph.FindLine(line)->GetPoints().empty());
    EXPECT_FALSE(graph.GetEarliestDate().has_value());
}

// The maximum only climbs as points arrive: 100 as set, 250 after the first point, and still 250
// after the lower 120. Deleting the line does not work it out again from what is left.
TEST(GraphModel, ScaleMaximumRisesWithPointsAndStaysWhenTheyGo) {
    CGraphModel graph;
    const auto scale = graph.AddYScale("s");
    EXPECT_TRUE(graph.SetYScaleMaxValue(scale, 100));
    EXPECT_FALSE(graph.SetYScaleMaxValue(scale + 1000, 5));
    const auto line = graph.AddLine("l", kLineScatter, kRed, 0, scale);
    ASSERT_TRUE(graph.AddScatterPoint2(line, 1, 250, 0, ""));
    ASSERT_TRUE(graph.AddScatterPoint2(line, 2, 120, 0, ""));
    EXPECT_EQ(graph.FindScale(scale)->GetMaxValue(), 250);
    ASSERT_TRUE(graph.DeleteLine(line));
    EXPECT_EQ(graph.FindScale(scale)->GetMaxValue(), 250);
}

TEST(GraphModel, RangesWidenAndResetWithTheLastLine) {
    CGraphModel graph;
    const auto scale = graph.AddYScale("s");
    const auto a = graph.AddLine("a", kLineDate, kRed, 0, scale);
    const auto b = graph.AddLine("b", kLineDate, kRed, 0, scale);
    ASSERT_TRUE(graph.AddDataPointDate(a, DateTime(2020, 6, 1), 1));
    ASSERT_TRUE(graph.AddDataPointDate(b, DateTime(2020, 1, 1), 1));
    ASSERT_TRUE(graph.AddDataPointDate(b, DateTime(2020, 9, 1), 1));
    EXPECT_EQ(*graph.GetEarliestDate(), DateTime(2020, 1, 1));
    EXPECT_EQ(*graph.GetLatestDate(), DateTime(2020, 9, 1));

    // Only the June point of line a is left now, yet the range still begins in January, because it
    // is not recomputed. It is cleared when DeleteLine takes the last line.
    ASSERT_TRUE(graph.DeleteLine(b));
    EXPECT_EQ(*graph.GetEarliestDate(), DateTime(2020, 1, 1)) << "a line remains: the range stays";
    ASSERT_TRUE(graph.DeleteLine(a));
    EXPECT_FALSE(graph.GetEarliestDate().has_value());
    EXPECT_FALSE(graph.DeleteLine(a));

    // The new date is later than the old range, so an earliest date left over from 2020 would show
    // here.
    const auto c = graph.AddLine("c", kLineDate, kRed, 0, scale);
    ASSERT_TRUE(graph.AddDataPointDate(c, DateTime(2022, 2, 2), 1));
    EXPECT_EQ(*graph.GetEarliestDate(), DateTime(2022, 2, 2));
    EXPECT_EQ(*graph.GetLatestDate(), DateTime(2022, 2, 2));
}

TEST(GraphModel, IntegerRangeStartsAtZeroAndResets) {
    CGraphModel graph;
    const auto scale = graph.AddYScale("s");
    const auto line = graph.AddLine("i", kLineInteger, kRed, 0, scale);
    ASSERT_TRUE(graph.AddDataPointInteger(line, 40, 1));
    ASSERT_TRUE(graph.AddDataPointInteger(line, 10, 1));
    EXPECT_EQ(graph.GetSmallestX(), 10);
    EXPECT_EQ(graph.GetLargestX(), 40);
    // Removing the scale takes its lines but leaves the range.
    ASSERT_TRUE(graph.DeleteYScale(scale));
    EXPECT_TRUE(graph.GetLines().empty());
    EXPECT_EQ(graph.GetSmallestX(), 10);
    // The number is already gone, so a second delete reports false. The range outlives the last
    // line here, in contrast to DeleteLine, which clears it.
    EXPECT_FALSE(graph.DeleteYScale(scale));
}

// The line that must stay sits between two that go, so a removal loop that skips an element or
// stops at the first match would be noticed.
TEST(GraphModel, DeleteYScaleTakesOnlyItsOwnLines) {
    CGraphModel graph;
    const auto s1 = graph.AddYScale("one");
    const auto s2 = graph.AddYScale("two");
    graph.AddLine("a", kLineInteger, kRed, 0, s1);
    const auto b = graph.AddLine("b", kLineInteger, kRed, 0, s2);
    graph.AddLine("c", kLineInteger, kRed, 0, s1);
    ASSERT_TRUE(graph.DeleteYScale(s1));
    ASSERT_EQ(graph.GetLines().size(), 1u);
    EXPECT_EQ(graph.GetLines().front()->GetID(), b);
    ASSERT_EQ(graph.GetScales().size(), 1u);
    EXPECT_EQ(graph.GetScales().front()->GetID(), s2);
}

// Dates are gathered from all lines and come back in ascending order, the reverse of how points
// are stored. The two January points are 0.2 seconds apart and count as one, so four points give
// three dates.
TEST(GraphModel, DistinctDatesCountNearlyEqualDatesOnce) {
    CGraphModel graph;
    const auto scale = graph.AddYScale("s");
    const auto a = graph.AddLine("a", kLineDate, kRed, 0, scale);
    const auto b = graph.AddLine("b", kLineDate, kRed, 0, scale);
    const DateTime jan(2020, 1, 1);
    graph.AddDataPointDate(a, DateTime(2020, 3, 1), 1);
    graph.AddDataPointDate(a, jan, 1);
    graph.AddDataPointDate(b, jan.AddDays(0.2 / 86400.0), 1); // a fifth of a second later
    graph.AddDataPointDate(b, DateTime(2020, 2, 1), 1);
    const auto dates = graph.DistinctDates();
    ASSERT_EQ(dates.size(), 3u);
    EXPECT_EQ(dates[0], jan);
    EXPECT_EQ(dates[1], DateTime(2020, 2, 1));
    EXPECT_EQ(dates[2], DateTime(2020, 3, 1));
}

// Provides two scatter lines on one scale. They are added in a fixed order, so the first has line
// index 0 and the second index 1 in the hits.
class HitTest : public ::testing::Test {
protected:
    void SetUp() override {
        scale = graph.AddYScale("s");
        first = graph.AddLine("first", kLineScatter, kRed, 0, scale);
        second = graph.AddLine("second", kLineScatter, kRed, 0, scale);
    }
    // Adds a scatter point and gives it the screen position that drawing would otherwise set. The
    // user data serves as x too, and since points are sorted on insertion, the new one is searched
    // for by that number and not taken from the end. Use a different number for each point on a
    // line, or an older point would be moved as well.
    void Dot(std::int32_t line, int userData, int x, int y) {
        ASSERT_TRUE(graph.AddScatterPoint2(line, userData, 1, userData, ""));
        auto& points = graph.FindLine(line)->GetPoints();
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto& p = static_cast<CDataPointInteger&>(points[i]);
            if (p.GetUserData() == userData)
                p.SetScreenPosition(x, y);
        }
    }
    CGraphModel graph;
    std::int32_t scale = 0, first = 0, second = 0;
};

// The squared distance is compared with 4 * 4 = 16, and the limit itself still hits. The numbers
// beside the calls are these squares, such as 3 * 3 + 2 * 2 = 13.
TEST_F(HitTest, ReachIsFourPixels) {
    Dot(first, 11, 100, 100);
    EXPECT_EQ(graph.HitTest(103, 102), (GraphHit{0, 0})); // 13
    EXPECT_EQ(graph.HitTest(100, 96), (GraphHit{0, 0}));  // 16
    EXPECT_FALSE(graph.HitTest(104, 101));                // 17
    // The square of about 100100 is over ten thousand million, too large for 32 bits; a wrapped
    // result could pass for a near point.
    EXPECT_FALSE(graph.HitTest(-100000, 100000));
}

TEST_F(HitTest, NearestWinsAndTheEarlierLineOnATie) {
    Dot(first, 11, 100, 100);
    Dot(second, 22, 100, 100);
    EXPECT_EQ(graph.HitTest(101, 101), (GraphHit{0, 0}));
    Dot(second, 33, 104, 100);
    // The new point is 1 pixel away and the two at x 100 are 3 pixels away, so the later line wins
    // by distance. The check reads the user data because point 33 sorts before 22 within its line.
    const auto hit = graph.HitTest(103, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->lineIndex, 1);
    EXPECT_EQ(
        static_cast<CDataPointInteger&>(graph.GetLines()[1]->GetPoints()[hit->pointIndex]).GetUserData(), 33);
}

TEST_F(HitTest, OnlyScatterPointsAreHit) {
    const auto integer = graph.AddLine("i", kLineInteger, kRed, 0, scale);
    ASSERT_TRUE(graph.AddDataPointInteger(integer, 1, 1));
    static_cast<CDataPointInteger&>(graph.FindLine(integer)->GetPoints()[0]).SetScreenPosition(50, 50);
    // The mouse is exactly on the integer point, so only its kind can keep it from being hit.
    EXPECT_FALSE(graph.HitTest(50, 50));
    // Points never drawn sit at (0, 0).
    ASSERT_TRUE(graph.AddScatterPoint2(first, 5, 1, 11, ""));
    // From (1, 1) the squared distance to (0, 0) is 2, well within reach, so a point that has not
    // been drawn yet can be hit near the corner.
    EXPECT_EQ(graph.HitTest(1, 1), (GraphHit{0, 0}));
}

} // namespace
