#pragma once
// A standard chart design: two animal properties of one check list's animals plotted against each
// other over reference lines given as point lists. The herd load creates each chart with its
// identifier and name only; Load reads the rest when the chart is opened.
#include "model/VantoraObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One animal of a chart: its two property values and its barn name.
struct ChartDot {
    double x = 0;
    double y = 0;
    std::string label;
    int animalID = -1;
};

enum class ChartDotsResult { Done, NoList, ListNotLoaded, ListNotRun };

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
    // Writes the chart with its lines and points in one transaction (a savepoint inside the caller's),
    // numbering lines and points from 0 without gaps. A new chart takes its identifier here; when the
    // save fails the chart is left as it was before (a new one stays new), so it can be saved again.
    bool Save();
    // The target becomes a copy of this design, lines and points included; it keeps its identifier.
    void CopyTo(CStandardChart* target) const;

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    CChartLine* GetLine(int index) const { return m_lines.at(static_cast<size_t>(index)).get(); }
    void InsertLine(int index, const std::string& label, int color);
    void RemoveLine(int index);
    // The dots of the animals that meet the chart's check list on the date: every animal with a
    // value of both properties, in the list's order. The herd is read in one whole-herd pass;
    // progress gets the per cent done after each animal.
    ChartDotsResult ComputeDots(const platform::DateTime& asOf, std::vector<ChartDot>& dots,
                                const std::function<void(int percent)>& progress = {}) const;

    void SetLineLabel(int index, const std::string& label) { GetLine(index)->LineLabel = label; }
    std::string GetLineLabel(int index) const { return GetLine(index)->LineLabel; }
    // Keeps the points in ascending X order (after points of equal X); returns the position the
    // point took.
    int AddPoint(int line, double x, double y);
    void RemovePoint(int line, int index);

    std::string GetPropertyValue(std::string_view name, const platform::DateTime& asOf) override;
    int GetPropertyCount() const override { return 1; }
    std::string GetPropertyName(int index) const override;
    int GetPropertyType(int index) const override;

    static constexpr int kFirstChartID = 7000001;

private:
    std::vector<std::unique_ptr<CChartLine>> m_lines;
};
