#pragma once
// The two straight-line formulas of the production arithmetic.

// The value at x of the line through (x1, y1) and (x2, y2); a negative value is 0. Two points at
// one x give no line: the later point's value y2 then stands (not below 0).
double InterpolateAt(double y1, double y2, double x1, double x2, double x);
// (1 - t) * a + t * b. Inline: the period totals blend every day of a herd's lactations.
inline double BlendValues(double a, double b, double t) {
    return (1 - t) * a + t * b;
}
