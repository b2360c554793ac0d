/*
 * Keeps a graph's scales, lines and points ready for drawing while the host adds and removes them.
 * Points enter through AddPoint, which checks the line's kind, sorts the point into its line and
 * raises the maximum of the line's scale; the public adders then widen the x range. Lines name
 * their scale by ID, so a scale must exist before a line can use it. The queries at the end gather
 * x values and find the dot under the mouse.
 */
#include "VTGraph/GraphModel.h"

#include <algorithm>

namespace {
// IDs are never reused, across every graph of the process.
std::int32_t g_nextScaleId = 1;
std::int32_t g_nextLineId = 1;
} // namespace

// An invalid date on either side, or a point of another class, answers false, so such a pair
// counts as unordered.
bool CDataPointDate::IsAfter(const CDataPoint& other) const {
    const auto* date = dynamic_cast<const CDataPointDate*>(&other);
    if (!date || !m_xValue.IsValid() || !date->m_xValue.IsValid())
        return false;
    return date->m_xValue < m_xValue;
}

bool CDataPointInteger::IsAfter(const CDataPoint& other) const {
    const auto* integer = dynamic_cast<const CDataPointInteger*>(&other);
    return integer && integer->m_xValue < m_xValue;
}

// The new point goes before the first one with a smaller x. With 9, 5, 2 stored, another 5 passes
// the 9 and the old 5 and lands before the 2; when none is smaller it is appended.
void CDataPointList::Insert(std::unique_ptr<CDataPoint> point) {
    auto at = std::find_if(m_points.begin(), m_points.end(),
                           [&](const std::unique_ptr<CDataPoint>& p) { return point->IsAfter(*p); });
    m_points.insert(at, std::move(point));
}

std::int32_t CGraphModel::AddYScale(const std::string& label) {
    m_scales.push_back(std::make_unique<CYScale>(g_nextScaleId++, label));
    return m_scales.back()->GetID();
}

bool CGraphModel::SetYScaleMaxValue(std::int32_t yScaleId, double maxValue) {
    CYScale* scale = FindScale(yScaleId);
    if (!scale)
        return false;
    scale->SetMaxValue(maxValue);
    return true;
}

std::int32_t CGraphModel::AddLine(const std::string& label, short lineType, std::uint32_t color,
                                  std::int32_t style, std::int32_t yScaleId) {
    // IDs start at 1, so -1 cannot be taken for a line.
    if (!FindScale(yScaleId))
        return -1;
    // One graph has one X axis: dates or integers, and date bars only with date bars.
    for (const auto& line : m_lines) {
        const short present = line->GetLineType();
        // Integer lines and scatters may share a graph: a scatter is accepted beside an integer
        // line but refused beside a date line. The test runs before an ID is taken, so a refusal
        // uses up no number.
        const bool refused = (lineType == kLineDate && present != kLineDate) ||
                             (lineType == kLineDateBars && present != kLineDateBars) ||
                             ((lineType == kLineInteger || lineType == kLineScatter) &&
                              (present == kLineDate || present == kLineDateBars));
        if (refused)
            return -1;
    }
    m_lines.push_back(std::make_unique<CLine>(g_nextLineId++, label, lineType, color, style, yScaleId));
    return m_lines.back()->GetID();
}

bool CGraphModel::AddPoint(std::int32_t lineId, std::initializer_list<short> kinds,
                           std::unique_ptr<CDataPoint> point) {
    CLine* line = FindLine(lineId);
    if (!line || std::find(kinds.begin(), kinds.end(), line->GetLineType()) == kinds.end())
        return false;
    // Read y now: the next line moves the point away and leaves the pointer null.
    const double y = point->GetYValue();
    line->GetPoints().Insert(std::move(point));
    // Points only ever raise the maximum: at 10, a y of 12 makes it 12 and a y of 7 leaves it
    // alone.
    if (CYScale* scale = FindScale(line->GetYScaleID()); scale && y > scale->GetMaxValue())
        scale->SetMaxValue(y);
    return true;
}

bool CGraphModel::AddDataPointDate(std::int32_t lineId, const platform::DateTime& x, double y) {
    // A point without a real date has no place on the axis and would spoil the range.
    if (!x.IsValid())
        return false;
    if (!AddPoint(lineId, {kLineDate, kLineDateBars}, std::make_unique<CDataPointDate>(x, y)))
        return false;
    // An empty optional means no date yet, so the first point sets both ends.
    if (!m_earliest || x < *m_earliest)
        m_earliest = x;
    if (!m_latest || x > *m_latest)
        m_latest = x;
    return true;
}

bool CGraphModel::AddDataPointInteger(std::int32_t lineId, std::int32_t x, double y) {
    if (!AddPoint(lineId, {kLineInteger}, std::make_unique<CDataPointInteger>(x, y)))
        return false;
    // The smallest starts at the highest int32, so a first x of 5 replaces it and gives the range
    // 5 to 5.
    m_smallestX = std::min(m_smallestX, x);
    m_largestX = std::max(m_largestX, x);
    return true;
}

bool CGraphModel::AddScatterPoint2(std::int32_t lineId, std::int32_t x, double y, std::int32_t userData,
                                   const std::string& label) {
    if (!AddPoint(lineId, {kLineScatter}, std::make_unique<CDataPointInteger>(x, y, userData, label)))
        return false;
    m_smallestX = std::min(m_smallestX, x);
    m_largestX = std::max(m_largestX, x);
    return true;
}

bool CGraphModel::DeleteLine(std::int32_t lineId) {
    auto at =
        std::find_if(m_lines.begin(), m_lines.end(), [&](const auto& l) { return l->GetID() == lineId; });
    if (at == m_lines.end())
        return false;
    m_lines.erase(at);
    // With no line left the ranges return to their starting values, and the next points define the
    // axis afresh.
    if (m_lines.empty()) {
        m_earliest.reset();
        m_latest.reset();
        m_smallestX = kNoSmallest;
        m_largestX = 0;
    }
    return true;
}

bool CGraphModel::DeleteYScale(std::int32_t yScaleId) {
    // Lines go with their scale: without one the painter has no maximum to place their points by.
    std::erase_if(m_lines, [&](const auto& l) { return l->GetYScaleID() == yScaleId; });
    auto at =
        std::find_if(m_scales.begin(), m_scales.end(), [&](const auto& s) { return s->GetID() == yScaleId; });
    if (at == m_scales.end())
        return false;
    m_scales.erase(at);
    return true;
}

CYScale* CGraphModel::FindScale(std::int32_t id) const {
    for (const auto& s : m_scales)
        if (s->GetID() == id)
            return s.get();
    return nullptr;
}

CLine* CGraphModel::FindLine(std::int32_t id) const {
    for (const auto& l : m_lines)
        if (l->GetID() == id)
            return l.get();
    return nullptr;
}

std::vector<platform::DateTime> CGraphModel::DistinctDates() const {
    std::vector<platform::DateTime> dates;
    for (const auto& line : m_lines) {
        if (line->GetLineType() != kLineDate && line->GetLineType() != kLineDateBars)
            continue;
        // AddPoint lets only date points onto these two kinds, which makes the cast below valid.
        const CDataPointList& points = line->GetPoints();
        for (std::size_t i = 0; i < points.size(); ++i)
            dates.push_back(static_cast<const CDataPointDate&>(points[i]).GetXValue());
    }
    std::sort(dates.begin(), dates.end(), [](const auto& a, const auto& b) { return a < b; });
    // unique compares neighbours only, so it needs the sort above.
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

std::vector<std::int32_t> CGraphModel::AllIntegers() const {
    std::vector<std::int32_t> values;
    for (const auto& line : m_lines) {
        if (line->GetLineType() != kLineInteger && line->GetLineType() != kLineScatter)
            continue;
        const CDataPointList& points = line->GetPoints();
        for (std::size_t i = 0; i < points.size(); ++i)
            values.push_back(static_cast<const CDataPointInteger&>(points[i]).GetXValue());
    }
    std::sort(values.begin(), values.end());
    return values;
}

std::optional<GraphHit> CGraphModel::HitTest(int x, int y) const {
    // Within 4 pixels: a squared distance of at most 16.
    constexpr std::int64_t kReach = 16;
    std::int64_t best = 134217727;
    std::optional<GraphHit> hit;
    for (std::size_t l = 0; l < m_lines.size(); ++l) {
        if (m_lines[l]->GetLineType() != kLineScatter)
            continue;
        const CDataPointList& points = m_lines[l]->GetPoints();
        for (std::size_t p = 0; p < points.size(); ++p) {
            const auto& point = static_cast<const CDataPointInteger&>(points[p]);
            // Widened before subtracting, so the difference cannot overflow int. Mouse at (10, 10)
            // and dot at (12, 13) give 4 + 9 = 13, a hit; a dot at (13, 13) gives 18, a miss.
            const std::int64_t dx = std::int64_t(x) - point.GetScreenX();
            const std::int64_t dy = std::int64_t(y) - point.GetScreenY();
            const std::int64_t d2 = dx * dx + dy * dy;
            if (d2 < best) {
                best = d2;
                hit = GraphHit{int(l), int(p)};
            }
        }
    }
    if (!hit || best > kReach)
        return std::nullopt;
    return hit;
}
