#pragma once
// A graph of a report generation that keeps what the generation did to it: its title, legend and
// date format, its lines with their points, and how many lines were deleted.
#include "reports/Report2.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vttest {

struct RecordedGraph : CReportGraph {
    struct Line {
        std::string label;
        short type;
        std::uint32_t colour;
        std::vector<std::pair<double, double>> points; // x as days or a whole number, y
        std::vector<std::string> labels;
    };
    std::string title;
    bool legend = false;
    short dateFormat = 0;
    std::vector<Line> lines;
    int deleted = 0;
    void SetGraphTitle(const std::string& t) override { title = t; }
    void SetShowLegend(bool show) override { legend = show; }
    void SetXAxisLabel(const std::string&) override {}
    void SetDateFormat(short format) override { dateFormat = format; }
    std::int32_t AddYScale(const std::string&) override { return 1; }
    bool DeleteYScale(std::int32_t) override { return true; }
    std::int32_t AddLine(const std::string& label, short type, std::uint32_t colour, std::int32_t,
                         std::int32_t) override {
        lines.push_back({label, type, colour, {}, {}});
        return static_cast<std::int32_t>(lines.size()) - 1;
    }
    bool DeleteLine(std::int32_t) override { return ++deleted > 0; }
    bool AddDataPointDate(std::int32_t line, const platform::DateTime& x, double y) override {
        lines.at(static_cast<size_t>(line)).points.emplace_back(x.Days(), y);
        return true;
    }
    bool AddScatterPoint(std::int32_t line, std::int32_t x, double y, std::int32_t,
                         const std::string& label) override {
        lines.at(static_cast<size_t>(line)).points.emplace_back(x, y);
        lines.at(static_cast<size_t>(line)).labels.push_back(label);
        return true;
    }
};

} // namespace vttest
