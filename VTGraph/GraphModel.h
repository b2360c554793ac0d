#pragma once
// What a graph holds: Y scales, lines on them and the lines' points. The host builds it through
// the control's automation members and rebuilds it whenever its data change; nothing is stored.
#include "platform/core/DateTime.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Line kinds, the LineType of AddLine.
enum GraphLineKind : short {
    kLineDate = 1,     // polyline of date points
    kLineInteger = 2,  // polyline of integer points
    kLineScatter = 3,  // dots of integer points, the only ones the mouse can hit
    kLineDateBars = 4, // bars grouped by date
};

// Line styles, the LineStyle of AddLine; any other value draws solid.
enum GraphLineStyle : std::int32_t { kStyleSolid = 0, kStyleDashed = 1, kStyleDotted = 2 };

class CDataPoint {
public:
    explicit CDataPoint(double yValue) : m_yValue(yValue) {}
    virtual ~CDataPoint() = default;
    // True when the other point's x value is smaller than this point's.
    virtual bool IsAfter(const CDataPoint& other) const = 0;
    double GetYValue() const { return m_yValue; }

private:
    double m_yValue;
};

class CDataPointDate : public CDataPoint {
public:
    CDataPointDate(const platform::DateTime& x, double y) : CDataPoint(y), m_xValue(x) {}
    bool IsAfter(const CDataPoint& other) const override;
    const platform::DateTime& GetXValue() const { return m_xValue; }

private:
    platform::DateTime m_xValue;
};

// A point of an integer line or a scatter; the drawing of the control's window records where it
// put the point, and hit testing reads that position.
class CDataPointInteger : public CDataPoint {
public:
    CDataPointInteger(std::int32_t x, double y, std::int32_t userData = 0, std::string label = {})
        : CDataPoint(y), m_xValue(x), m_userData(userData), m_label(std::move(label)) {}
    bool IsAfter(const CDataPoint& other) const override;
    std::int32_t GetXValue() const { return m_xValue; }
    std::int32_t GetUserData() const { return m_userData; }
    const std::string& GetLabel() const { return m_label; }
    int GetScreenX() const { return m_screenX; }
    int GetScreenY() const { return m_screenY; }
    void SetScreenPosition(int x, int y) {
        m_screenX = x;
        m_screenY = y;
    }

private:
    std::int32_t m_xValue;
    std::int32_t m_userData;
    std::string m_label;
    int m_screenX = 0;
    int m_screenY = 0;
};

// One line's points in descending order of x; points with equal x keep the order of their adding.
class CDataPointList {
public:
    void Insert(std::unique_ptr<CDataPoint> point);
    std::size_t size() const { return m_points.size(); }
    bool empty() const { return m_points.empty(); }
    CDataPoint& operator[](std::size_t i) const { return *m_points[i]; }

private:
    std::vector<std::unique_ptr<CDataPoint>> m_points;
};

class CYScale {
public:
    CYScale(std::int32_t id, std::string label) : m_id(id), m_label(std::move(label)) {}
    std::int32_t GetID() const { return m_id; }
    const std::string& GetLabel() const { return m_label; }
    double GetMaxValue() const { return m_maxValue; }
    void SetMaxValue(double value) { m_maxValue = value; }

private:
    std::int32_t m_id;
    std::string m_label;
    double m_maxValue = 0.0;
};

class CLine {
public:
    CLine(std::int32_t id, std::string label, short lineType, std::uint32_t color, std::int32_t style,
          std::int32_t yScaleId)
        : m_id(id), m_label(std::move(label)), m_lineType(lineType), m_color(color), m_style(style),
          m_yScaleId(yScaleId) {}
    std::int32_t GetID() const { return m_id; }
    const std::string& GetLabel() const { return m_label; }
    short GetLineType() const { return m_lineType; }
    // 0xAARRGGBB.
    std::uint32_t GetColor() const { return m_color; }
    std::int32_t GetStyle() const { return m_style; }
    std::int32_t GetYScaleID() const { return m_yScaleId; }
    CDataPointList& GetPoints() { return m_points; }
    const CDataPointList& GetPoints() const { return m_points; }

private:
    std::int32_t m_id;
    std::string m_label;
    short m_lineType;
    std::uint32_t m_color;
    std::int32_t m_style;
    std::int32_t m_yScaleId;
    CDataPointList m_points;
};

// A scatter point found under the mouse: its position in the line list and in the line's points.
struct GraphHit {
    int lineIndex;
    int pointIndex;
    bool operator==(const GraphHit&) const = default;
};

class CGraphModel {
public:
    static constexpr std::int32_t kNoSmallest = std::numeric_limits<std::int32_t>::max();

    // Properties.
    std::string m_graphTitle = "Title";
    bool m_showLegend = true;
    short m_xValType = 0; // kept for the host, means nothing here
    std::string m_xAxisLabel;
    short m_dateFormat = 1;

    // Scales and lines; answers as the automation members do (an ID, -1 or false when refused).
    std::int32_t AddYScale(const std::string& label);
    bool SetYScaleMaxValue(std::int32_t yScaleId, double maxValue);
    std::int32_t AddLine(const std::string& label, short lineType, std::uint32_t color, std::int32_t style,
                         std::int32_t yScaleId);
    bool AddDataPointDate(std::int32_t lineId, const platform::DateTime& x, double y);
    bool AddDataPointInteger(std::int32_t lineId, std::int32_t x, double y);
    bool AddScatterPoint2(std::int32_t lineId, std::int32_t x, double y, std::int32_t userData,
                          const std::string& label);
    bool DeleteLine(std::int32_t lineId);
    bool DeleteYScale(std::int32_t yScaleId);

    const std::vector<std::unique_ptr<CYScale>>& GetScales() const { return m_scales; }
    const std::vector<std::unique_ptr<CLine>>& GetLines() const { return m_lines; }
    CYScale* FindScale(std::int32_t id) const;
    CLine* FindLine(std::int32_t id) const;

    // The x ranges: dates of the date points (both ends empty when there is none) and integers of
    // the integer and scatter points.
    const std::optional<platform::DateTime>& GetEarliestDate() const { return m_earliest; }
    const std::optional<platform::DateTime>& GetLatestDate() const { return m_latest; }
    std::int32_t GetSmallestX() const { return m_smallestX; }
    std::int32_t GetLargestX() const { return m_largestX; }

    // Distinct dates of the date lines and bars, ascending, dates within half a second counted once.
    std::vector<platform::DateTime> DistinctDates() const;
    // The integers of the integer lines and scatters, ascending, repeats kept.
    std::vector<std::int32_t> AllIntegers() const;

    // The scatter point nearest to (x, y) within 4 pixels of its recorded position, the first in
    // list order among equally near ones.
    std::optional<GraphHit> HitTest(int x, int y) const;

private:
    bool AddPoint(std::int32_t lineId, std::initializer_list<short> kinds, std::unique_ptr<CDataPoint> point);

    std::vector<std::unique_ptr<CYScale>> m_scales;
    std::vector<std::unique_ptr<CLine>> m_lines;
    std::optional<platform::DateTime> m_earliest;
    std::optional<platform::DateTime> m_latest;
    std::int32_t m_smallestX = kNoSmallest;
    std::int32_t m_largestX = 0;
};
