#pragma once
// The figures of a column of numbers that lists and reports print below their rows: total, count,
// average, highest, lowest and sample standard deviation.
#include <optional>
#include <string>
#include <vector>

class CSummaryStatistics {
public:
    void Add(double value);
    int GetCount() const { return m_count; }
    double GetTotal() const { return m_total; }
    // No average or extremes without values; no deviation of fewer than two values.
    std::optional<double> GetAverage() const;
    std::optional<double> GetHigh() const;
    std::optional<double> GetLow() const;
    // The one-pass variance can come out a little below zero for equal values through rounding: it
    // then counts as zero, so the deviation is 0 and never "nan".
    std::optional<double> GetStandardDeviation() const;

private:
    int m_count = 0;
    double m_total = 0;
    double m_sumOfSquares = 0;
    double m_high = 0;
    double m_low = 0;
};

// The summary rows of a list (the SummaryData bits), in the order they are shown: TOTAL, COUNT,
// AVG, HIGH, LOW, STD DEV.
struct CSummaryRowKind {
    int bit;
    const char* label; // untranslated
};
const std::vector<CSummaryRowKind>& GetSummaryRowKinds();

// The cell of one summary row over a column's texts, each non-empty one read as its leading decimal
// number: two decimals for the figures, the whole count for COUNT; empty when there is nothing to
// show.
std::string FormatSummaryCell(int bit, const std::vector<std::string>& texts);
