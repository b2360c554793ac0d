#include "reports/StandardChart.h"

#include "database/Messages.h"
#include "database/StandardChartDataRS.h"
#include "database/StandardChartLineRS.h"
#include "database/StandardChartRS.h"
#include "database/VTRecordSet.h"
#include "model/HerdDocument.h"

#include <algorithm>

CStandardChart::CStandardChart(int id, CHerdDocument* document) : CVantoraObject(id, document) {
    Reset();
}

void CStandardChart::Reset() {
    m_lines.clear();
    ChartName = Translate("New Standard Chart");
    XAxisProperty.clear();
    YAxisProperty.clear();
    XAxisLabel = "X";
    YAxisLabel = "Y";
    XAxisMinValue = YAxisMinValue = 0;
    XAxisMaxValue = YAxisMaxValue = 100;
    AutoRefresh = true;
    QueryID = -1;
}

bool CStandardChart::Load() {
    Reset();
    try {
        CStandardChartRS rs(m_document->GetDatabase());
        rs.m_strFilter = FormatText("ChartID = %d", m_id);
        rs.Open();
        if (rs.IsEOF())
            return false;
        auto number = [](double v, double none) { return v == kNullDouble ? none : v; };
        ChartName = rs.m_ChartName;
        XAxisProperty = rs.m_XAxisProperty;
        XAxisLabel = rs.m_XAxisLabel;
        XAxisMinValue = number(rs.m_XAxisMinValue, 0);
        XAxisMaxValue = number(rs.m_XAxisMaxValue, 100);
        YAxisProperty = rs.m_YAxisProperty;
        YAxisLabel = rs.m_YAxisLabel;
        YAxisMinValue = number(rs.m_YAxisMinValue, 0);
        YAxisMaxValue = number(rs.m_YAxisMaxValue, 100);
        QueryID = rs.m_QueryID == kNullLong ? -1 : rs.m_QueryID;
        AutoRefresh = rs.m_AutoRefresh != 0 && rs.m_AutoRefresh != kNullBool;
        rs.Close();

        CStandardChartLineRS lines(m_document->GetDatabase());
        lines.m_strFilter = FormatText("ChartID = %d", m_id);
        lines.m_strSort = "LineIndex";
        for (lines.Open(); !lines.IsEOF(); lines.MoveNext()) {
            auto line = std::make_unique<CChartLine>();
            line->LineLabel = lines.m_LineLabel;
            line->LineColor = lines.m_LineColor == kNullLong ? 0 : lines.m_LineColor;
            CStandardChartDataRS points(m_document->GetDatabase());
            points.m_strFilter = FormatText("ChartID = %d AND LineIndex = %d", m_id, lines.m_LineIndex);
            points.m_strSort = "SeqNbr";
            double sum = 0;
            for (points.Open(); !points.IsEOF(); points.MoveNext()) {
                line->XValues.push_back(points.m_XValue);
                line->YValues.push_back(points.m_YValue);
                sum += points.m_YValue;
            }
            line->MeanY = line->YValues.empty() ? 0 : sum / static_cast<double>(line->YValues.size());
            m_lines.push_back(std::move(line));
        }
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Unable to load standard chart", e);
        return false;
    }
}

void CStandardChart::InsertLine(int index, const std::string& label, int color) {
    auto line = std::make_unique<CChartLine>();
    line->LineLabel = label;
    line->LineColor = color;
    index = std::clamp(index, 0, GetLineCount());
    m_lines.insert(m_lines.begin() + index, std::move(line));
}

void CStandardChart::RemoveLine(int index) {
    if (index >= 0 && index < GetLineCount())
        m_lines.erase(m_lines.begin() + index);
}

int CStandardChart::AddPoint(int lineIndex, double x, double y) {
    CChartLine& line = *m_lines.at(static_cast<size_t>(lineIndex));
    const double n = static_cast<double>(line.YValues.size());
    line.MeanY = (n * line.MeanY + y) / (n + 1);
    const auto at = std::upper_bound(line.XValues.begin(), line.XValues.end(), x);
    const auto position = at - line.XValues.begin();
    line.XValues.insert(at, x);
    line.YValues.insert(line.YValues.begin() + position, y);
    return static_cast<int>(position);
}

std::string CStandardChart::GetPropertyValue(std::string_view, const platform::DateTime&) {
    return ChartName;
}
std::string CStandardChart::GetPropertyName(int) const {
    return "Chart Name";
}
int CStandardChart::GetPropertyType(int) const {
    return kPropText;
}
