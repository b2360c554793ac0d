#pragma once
// A standard chart design: two animal properties of one check list's animals plotted against each
// other over reference lines given as point lists. The herd load creates each chart with its
// identifier and name only; Load reads the rest when the chart is opened.
#include "model/VantoraObject.h"

#include <memory>
#include <string>
#include <vector>

class CStandardChart : public CVantoraObject {
public:
    struct CChartLine {
        std::string LineLabel;
        int LineColor = 0; // 0x00BBGGRR
        std::vector<double> XValues;
        std::vector<double> YValues;
        double MeanY = 0;
    };

    // A stored chart; (document only) a new chart, identifier -1. Both start from the defaults.
    CStandardChart(int id, CHerdDocument* document);
    explicit CStandardChart(CHerdDocument* document) : CStandardChart(-1, document) {}

    std::string ChartName;
    std::string XAxisProperty;
    std::string XAxisLabel;
    double XAxisMinValue = 0;
    double XAxisMaxValue = 100;
    std::string YAxisProperty;
    std::string YAxisLabel;
    double YAxisMinValue = 0;
    double YAxisMaxValue = 100;
    bool AutoRefresh = true;
    int QueryID = -1;

    // Frees every line and applies the defaults.
    void Reset();
    // Replaces the object with its stored rows; false for a missing row or a reported failure.
    bool Load();

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    CChartLine* GetLine(int index) const { return m_lines[static_cast<size_t>(index)].get(); }
    void InsertLine(int index, const std::string& label, int color);
    void RemoveLine(int index);
    // Keeps the points in ascending X order; returns the position the point took.
    int AddPoint(int line, double x, double y);

    std::string GetPropertyValue(std::string_view name, const platform::DateTime& asOf) override;
    int GetPropertyCount() const override { return 1; }
    std::string GetPropertyName(int index) const override;
    int GetPropertyType(int index) const override;

private:
    std::vector<std::unique_ptr<CChartLine>> m_lines;
};
