/*
 * Checks that standard charts survive saving, loading, copying and a failed save, and that the
 * plot arithmetic keeps its limits. The StandardCharts tests each open a herd file with their own
 * rows, change a chart through its methods and then read the tables directly, so that the stored
 * numbering is seen and not just the object's view of it. The ChartGeometry tests need no document
 * and cover value and pixel conversion, tick steps, tick lists and hit testing.
 */
#include "reports/StandardChart.h"

#include "database/VTRecordSet.h"
#include "reports/ChartGeometry.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

class StandardCharts : public ::testing::Test {
protected:
    // The earlier document is let go before a file of the same name is made. Each test must call
    // this before it uses doc.
    void Open(std::string_view sql) {
        doc.reset();
        path = vttest::MakeHerdFile(folder, "herd.hrdx", sql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
    }
    // Every stored line and point of a chart as "index:label" and "line/seq=x,y".
    std::vector<std::string> Stored(int chartID) {
        // Lines come first and points after them, both in index order, so one list comparison
        // covers the whole stored chart.
        std::vector<std::string> rows;
        CVTRecordSet lines(doc->GetDatabase());
        lines.Open("SELECT * FROM StandardChartLine WHERE ChartID = " + std::to_string(chartID) +
                   " ORDER BY LineIndex");
        for (; !lines.IsEOF(); lines.MoveNext())
            rows.push_back(lines.GetTextValue("LineIndex") + ":" + lines.GetTextValue("LineLabel"));
        CVTRecordSet points(doc->GetDatabase());
        points.Open("SELECT * FROM StandardChartData WHERE ChartID = " + std::to_string(chartID) +
                    " ORDER BY LineIndex, SeqNbr");
        for (; !points.IsEOF(); points.MoveNext())
            rows.push_back(points.GetTextValue("LineIndex") + "/" + points.GetTextValue("SeqNbr") + "=" +
                           points.GetTextValue("XValue") + "," + points.GetTextValue("YValue"));
        return rows;
    }
    int Count(const std::string& table) {
        CVTRecordSet rs(doc->GetDatabase());
        rs.Open("SELECT COUNT(*) AS n FROM " + table);
        return std::stoi(rs.GetTextValue("n"));
    }
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    vttest::MessageRecorder messages;
};

// An empty table starts the numbering at 7000001, and the next chart gets the largest number plus
// one. The second chart has no lines and is still saved.
TEST_F(StandardCharts, NewChartsNumberFromTheFirstIdentifierAndTheLargest) {
    Open("");
    CStandardChart first(doc.get());
    first.InsertLine(0, "Average", 255);
    first.AddPoint(0, 2, 20);
    ASSERT_TRUE(first.Save());
    EXPECT_EQ(first.GetID(), 7000001);
    CStandardChart second(doc.get());
    ASSERT_TRUE(second.Save());
    EXPECT_EQ(second.GetID(), 7000002);

    CStandardChart loaded(7000001, doc.get());
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.ChartName, "New Standard Chart");
    ASSERT_EQ(loaded.GetLineCount(), 1);
    EXPECT_EQ(loaded.GetLine(0)->LineColor, 255);
    EXPECT_EQ(loaded.GetLine(0)->XValues, (std::vector<double>{2}));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(StandardCharts, LoadAndSaveRenumberLinesAndPoints) {
    Open("INSERT INTO StandardChart (ChartID, ChartName, XAxisProperty, XAxisMinValue, XAxisMaxValue, "
         "QueryID, "
         "AutoRefresh) VALUES (7000004, 'Weight', 'Age', 0.5, 2.5, 1000001, 0);\n"
         "INSERT INTO StandardChartLine VALUES (7000004, 0, 'Low', 1), (7000004, 2, 'Mid', 2), "
         "(7000004, 5, 'High', 3);\n"
         "INSERT INTO StandardChartData VALUES (7000004, 2, 4, 3, 30), (7000004, 2, 9, 5, 50), "
         "(7000004, 5, 7, 1, 70);");
    CStandardChart chart(7000004, doc.get());
    ASSERT_TRUE(chart.Load());
    ASSERT_EQ(chart.GetLineCount(), 3);
    EXPECT_EQ(chart.GetLineLabel(2), "High");
    EXPECT_FALSE(chart.AutoRefresh);
    EXPECT_DOUBLE_EQ(chart.XAxisMinValue, 0.5);
    EXPECT_DOUBLE_EQ(chart.GetLine(1)->MeanY, 40);

    chart.RemoveLine(0);
    chart.AddPoint(0, 3, 35); // after the point of equal X
    chart.SetLineLabel(1, "Top");
    ASSERT_TRUE(chart.Save());
    EXPECT_EQ(Stored(7000004), (std::vector<std::string>{"0:Mid", "1:Top", "0/0=3.0,30.0", "0/1=3.0,35.0",
                                                         "0/2=5.0,50.0", "1/0=1.0,70.0"}));
    // This removes the point with Y 30, so the mean becomes (35 + 50) / 2 = 42.5. A line without
    // points has a mean of 0, and removing from it throws.
    chart.RemovePoint(0, 0);
    EXPECT_DOUBLE_EQ(chart.GetLine(0)->MeanY, 42.5);
    chart.RemovePoint(1, 0);
    EXPECT_DOUBLE_EQ(chart.GetLine(1)->MeanY, 0);
    EXPECT_THROW(chart.RemovePoint(1, 0), std::out_of_range);
}

TEST_F(StandardCharts, FailedFirstSaveLeavesNothingAndCanBeRetried) {
    Open("INSERT INTO StandardChart (ChartID, ChartName, QueryID) VALUES (7000001, 'Height', -1);");
    CStandardChart chart(doc.get());
    chart.ChartName = "Weight";
    chart.InsertLine(0, "Average", 0);
    chart.AddPoint(0, 1, 1);
    // The trigger lets the chart and line tables accept rows but refuses points, so the save fails
    // partway. Being temporary, it exists only on the connection that creates it, which has to be
    // the document's own.
    doc->GetDatabase()->ExecuteSQL("CREATE TEMP TRIGGER refuse BEFORE INSERT ON StandardChartData "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_FALSE(chart.Save());
    // The number must stay -1 after the failure, so that the retry still counts as a first save.
    // It then gets 7000002, one above the stored Height.
    EXPECT_EQ(chart.GetID(), -1);
    EXPECT_EQ(Count("StandardChart"), 1);
    EXPECT_EQ(Count("StandardChartLine"), 0);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("Unable to save standard chart"), std::string::npos);

    doc->GetDatabase()->ExecuteSQL("DROP TRIGGER refuse");
    ASSERT_TRUE(chart.Save());
    EXPECT_EQ(chart.GetID(), 7000002);
    EXPECT_EQ(Stored(7000002), (std::vector<std::string>{"0:Average", "0/0=1.0,1.0"}));
    EXPECT_EQ(messages.Texts().size(), 1u);
}

// A chart with a number but no row is not inserted under that number; the save is refused with a
// message.
TEST_F(StandardCharts, SavingAChartWhoseRowIsGoneIsRefused) {
    Open("INSERT INTO StandardChart (ChartID, ChartName, QueryID) VALUES (7000001, 'Height', -1);");
    CStandardChart chart(7000003, doc.get());
    EXPECT_FALSE(chart.Save());
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Chart was not found"}));
    EXPECT_EQ(Count("StandardChart"), 1);
}

// The target loses its own line Old but keeps its number -1. A point added to the copy must not
// reach the source, whose line still has one value, while the copy's mean becomes (100 + 200) / 2
// = 150.
TEST_F(StandardCharts, CopyIsDeepAndKeepsTheTargetsIdentifier) {
    Open("");
    CStandardChart source(7000009, doc.get());
    source.ChartName = "Growth";
    source.YAxisMaxValue = 900;
    source.InsertLine(0, "Median", 128);
    source.AddPoint(0, 1, 100);
    CStandardChart copy(doc.get());
    copy.InsertLine(0, "Old", 1);
    source.CopyTo(&copy);
    EXPECT_EQ(copy.GetID(), -1);
    EXPECT_EQ(copy.ChartName, "Growth");
    EXPECT_EQ(copy.YAxisMaxValue, 900);
    ASSERT_EQ(copy.GetLineCount(), 1);
    copy.AddPoint(0, 2, 200);
    EXPECT_EQ(source.GetLine(0)->XValues.size(), 1u);
    EXPECT_DOUBLE_EQ(copy.GetLine(0)->MeanY, 150);
}

// --- Plot arithmetic ---

TEST(ChartGeometry, ValuesToPixelsAndBackWithClamping) {
    // The plot is 500 by 200 pixels, so one unit of X is 5 pixels and one of Y is 4, counted
    // upwards from the bottom edge. The value (50, 25) gives 40 + 250 = 290 and 210 - 100 = 110.
    // Fractions are dropped: 10.1 gives 90.5 and becomes 90.
    const ChartRange range{0, 100, 0, 50};
    const ChartRect plot{40, 10, 540, 210};
    struct Case {
        double x, y;
        ChartPixel pixel;
    } cases[] = {{0, 0, {40, 210}},   {100, 50, {540, 10}},  {50, 25, {290, 110}},
                 {-20, 80, {40, 10}}, {150, -5, {540, 210}}, {10.1, 0.1, {90, 209}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(ValueToPoint(range, plot, c.x, c.y), c.pixel);
    }
    double x = 0, y = 0;
    PointToValue(range, plot, {290, 110}, x, y);
    EXPECT_DOUBLE_EQ(x, 50);
    EXPECT_DOUBLE_EQ(y, 25);
    // Outside the plot the line is simply extended: (640 - 40) / 5 = 120 and (210 - 260) / 4 =
    // -12.5. The plot without width that follows gives 0 for both values.
    PointToValue(range, plot, {640, 260}, x, y); // not clamped
    EXPECT_DOUBLE_EQ(x, 120);
    EXPECT_DOUBLE_EQ(y, -12.5);
    PointToValue(range, ChartRect{5, 5, 5, 90}, {7, 7}, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    EXPECT_FALSE((ChartRange{10, 10, 0, 1}.IsValid()));
    EXPECT_EQ(ValueToPoint(ChartRange{10, 10, 0, 1}, plot, 10, 1), (ChartPixel{0, 0}));
    EXPECT_EQ(ValueToPoint(range, plot, 1e300, -1e300), (ChartPixel{540, 210}));
}

// The step is the next number of the series 1, 2, 5, 10, 20, 50 strictly above the span, so 2
// gives 5 and 1234 gives 2000. Spans below 1, negative or infinite give 1.
TEST(ChartGeometry, TickStepTable) {
    const std::pair<double, double> table[] = {
        {0, 1},     {0.99, 1},    {1, 2},   {1.99, 2},
        {2, 5},     {4.9, 5},     {5, 10},  {6.6, 10},
        {10, 20},   {19, 20},     {20, 50}, {99, 100},
        {100, 200}, {1234, 2000}, {-3, 1},  {std::numeric_limits<double>::infinity(), 1}};
    for (auto [span, step] : table) {
        SCOPED_TRACE(span);
        EXPECT_EQ(ChartTickStep(span), step);
    }
}

// Ticks count from the minimum, not from a round number: after 83 the next would be 103, past the
// maximum of 100. A maximum that is hit exactly gets its own tick.
TEST(ChartGeometry, TicksStartAtTheMinimumAndStayBounded) {
    EXPECT_EQ(ChartTicks(3, 100, 20), (std::vector<double>{3, 23, 43, 63, 83}));
    EXPECT_EQ(ChartTicks(0, 100, 10).size(), 11u);
    EXPECT_EQ(ChartTicks(5, 5, 1), (std::vector<double>{5}));
    EXPECT_TRUE(ChartTicks(10, 5, 1).empty());
    // A range read from a NULL column, with the step a plot without width gives.
    const auto huge = ChartTicks(-9.123e19, 9.123e19, 1);
    EXPECT_LE(huge.size(), static_cast<size_t>(kMaxChartTicks) + 1);
    EXPECT_GE(huge.size(), 2u);
    // The difference of these bounds overflows a double, and no ticks are given.
    EXPECT_TRUE(ChartTicks(-1.7e308, 1.7e308, 1).empty());
    EXPECT_EQ(ChartTicks(0, 100000, 1).size(), 501u); // the step widened to 200
}

// Without dots the index is -1 and the distance is reset to 0, so test the index first. A returned
// index is only the nearest dot; the caller still has to compare the distance with
// kChartHitDistance.
TEST(ChartGeometry, HitTestTakesTheNearestEarliestDot) {
    double distance = -1;
    EXPECT_EQ(HitTestDots({}, {0, 0}, distance), -1);
    EXPECT_EQ(distance, 0);
    const std::vector<ChartPixel> dots{{10, 10}, {20, 20}, {20, 20}, {50, 50}};
    EXPECT_EQ(HitTestDots(dots, {20, 22}, distance), 1); // the earlier of two at one pixel
    EXPECT_DOUBLE_EQ(distance, 2);
    EXPECT_LT(distance, kChartHitDistance);
    EXPECT_EQ(HitTestDots(dots, {53, 50}, distance), 3);
    EXPECT_FALSE(distance < kChartHitDistance);                 // exactly 3 pixels is no hit
    EXPECT_EQ(HitTestDots({{0, 0}}, {20000, 0}, distance), -1); // too far to count at all
}

} // namespace
