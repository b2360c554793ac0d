/*
 * Works in one pass and keeps no values: Add updates the count, the sums and the extremes, and the
 * getters derive the other figures when asked. FormatSummaryCell fills a fresh accumulator for
 * each cell, so showing six summary rows of a column parses its texts six times.
 */
#include "reports/SummaryStatistics.h"

#include "model/Formatting.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <cmath>

void CSummaryStatistics::Add(double value) {
    // The first value seeds both extremes. Comparing it with the initial zeros would give a column
    // of -5 and -3 a high of 0.
    if (m_count == 0) {
        m_high = value;
        m_low = value;
    } else {
        m_high = std::max(m_high, value);
        m_low = std::min(m_low, value);
    }
    ++m_count;
    m_total += value;
    m_sumOfSquares += value * value;
}

std::optional<double> CSummaryStatistics::GetAverage() const {
    if (m_count == 0)
        return std::nullopt;
    return m_total / m_count;
}

std::optional<double> CSummaryStatistics::GetHigh() const {
    if (m_count == 0)
        return std::nullopt;
    return m_high;
}

std::optional<double> CSummaryStatistics::GetLow() const {
    if (m_count == 0)
        return std::nullopt;
    return m_low;
}

std::optional<double> CSummaryStatistics::GetStandardDeviation() const {
    if (m_count < 2)
        return std::nullopt;
    const double n = m_count;
    // Worked example: 2, 4 and 6 give n = 3, total 12 and squares 56, so (168 - 144) / 6 = 4 and a
    // deviation of 2.
    const double variance = (n * m_sumOfSquares - m_total * m_total) / (n * (n - 1));
    return std::sqrt(std::max(0.0, variance));
}

const std::vector<CSummaryRowKind>& GetSummaryRowKinds() {
    static const std::vector<CSummaryRowKind> kinds = {{1, "TOTAL"}, {32, "COUNT"}, {2, "AVG"},
                                                       {4, "HIGH"},  {8, "LOW"},    {16, "STD DEV"}};
    return kinds;
}

namespace {
std::string TwoDecimals(std::optional<double> value) {
    return value ? FormatDecimal(*value, 2) : std::string();
}
} // namespace

std::string FormatSummaryCell(int bit, const std::vector<std::string>& texts) {
    CSummaryStatistics statistics;
    // Empty texts are skipped, not read as zero: "4", "" and "6" count 2 and average 5.
    for (const std::string& text : texts)
        if (!text.empty())
            statistics.Add(platform::LeadingDecimal(text));
    if (statistics.GetCount() == 0)
        return {};
    switch (bit) {
    case 1:
        return TwoDecimals(statistics.GetTotal());
    case 32:
        return std::to_string(statistics.GetCount());
    case 2:
        return TwoDecimals(statistics.GetAverage());
    case 4:
        return TwoDecimals(statistics.GetHigh());
    case 8:
        return TwoDecimals(statistics.GetLow());
    // A single value leaves this cell empty while the other rows are filled.
    case 16:
        return TwoDecimals(statistics.GetStandardDeviation());
    default:
        return {};
    }
}
