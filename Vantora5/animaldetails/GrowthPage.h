#pragma once
// What the Growth page of the details window shows: the animal's measurements (birth record first,
// then by date) in the herd's units, the points of the weight or height curve against age, and the
// measurement a user's entry becomes. Measurements are stored in pounds and inches whatever the
// herd's units.
#include "platform/core/DateTime.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CAnimal;
class CHerdDocument;
struct CMeasurement;

struct GrowthRow {
    int measurement = 0; // its position in the animal's measurement list
    platform::DateTime date;
    // Date, age in days, weight, height, BCS, as the table shows them.
    std::array<std::string, 5> cells;
};

struct GrowthDisplay {
    std::vector<GrowthRow> rows;
    std::vector<std::pair<int, double>> points; // (age, weight or height)
    double scaleMaximum = 0;
    std::string graphTitle; // translated
    std::string scaleLabel; // translated
};

GrowthDisplay BuildGrowthDisplay(CHerdDocument& document, CAnimal& animal, bool showHeight);
// The scale's label alone (also for a page without animal).
std::string GrowthScaleLabel(bool metric, bool showHeight);

// The largest weight and height a user may enter, in the herd's units (the smallest is 1): the same
// in every window that takes measurements.
struct MeasurementLimits {
    double weight;
    double height;
};
MeasurementLimits GetMeasurementLimits(bool metric);

// A measurement entered in the herd's units (-1 for a value not given), dated `date`; nothing
// when the animal has no birthday to count its age from.
std::unique_ptr<CMeasurement> MakeMeasurement(CHerdDocument& document, CAnimal& animal,
                                              const platform::DateTime& date, double weight, double height,
                                              double bcs);
