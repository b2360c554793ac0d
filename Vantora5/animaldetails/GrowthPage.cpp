/*
 * Prepares the growth table and curve from an animal's stored measurements, and turns a user's
 * entry back into a measurement. Both directions read the herd's metric setting and convert at
 * this boundary, so the stored values stay in one unit system. A negative weight or height means
 * "not given" and passes through without conversion.
 */
#include "animaldetails/GrowthPage.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"

#include <algorithm>

namespace {

// Zero is a real value and shows as "0.0"; only a negative one becomes a dash.
std::string OneDecimal(double value) {
    return value < 0 ? std::string("-") : FormatText("%.1f", value);
}

} // namespace

// The two sets are round figures, not conversions of each other: 1200 kg is about 2646 lb, above
// the 2500 allowed there.
MeasurementLimits GetMeasurementLimits(bool metric) {
    return metric ? MeasurementLimits{1200, 250} : MeasurementLimits{2500, 100};
}

std::string GrowthScaleLabel(bool metric, bool showHeight) {
    if (metric)
        return Translate(showHeight ? "cm" : "kg");
    return Translate(showHeight ? "Inches" : "Lbs");
}

GrowthDisplay BuildGrowthDisplay(CHerdDocument& document, CAnimal& animal, bool showHeight) {
    GrowthDisplay shown;
    const bool metric = document.GetHerdSettings().UseMetricMeasurements;
    shown.scaleLabel = GrowthScaleLabel(metric, showHeight);
    shown.graphTitle = Translate(showHeight ? "Height" : "Weight");
    // The scale starts from this floor and only grows, whichever units are in use.
    double maximum = showHeight ? 36 : 100;
    animal.LoadMeasurements();
    const CMeasurementList& measurements = animal.GetMeasurements();
    for (size_t i = 0; i < measurements.size(); ++i) {
        const CMeasurement& m = *measurements[i];
        double weight = m.Weight, height = m.Height;
        if (metric) {
            if (weight > 0)
                weight = PoundsToKilograms(weight);
            if (height > 0)
                height = InchesToCentimeters(height);
        }
        GrowthRow row;
        row.measurement = static_cast<int>(i);
        row.date = m.Date;
        row.cells = {FormatDisplayDate(m.Date), std::to_string(m.AgeInDays), OneDecimal(weight),
                     OneDecimal(height), OneDecimal(m.BCS)};
        shown.rows.push_back(std::move(row));
        const double value = showHeight ? height : weight;
        // A missing value still has its table row but gives no point, so the curve does not drop
        // below zero.
        if (value >= 0) {
            shown.points.emplace_back(m.AgeInDays, value);
            maximum = std::max(maximum, value);
        }
    }
    shown.scaleMaximum = maximum;
    return shown;
}

// The caller owns the result; it is not added to the animal here.
std::unique_ptr<CMeasurement> MakeMeasurement(CHerdDocument& document, CAnimal& animal,
                                              const platform::DateTime& date, double weight, double height,
                                              double bcs) {
    platform::DateTime birthday;
    const std::string text = animal.GetPropertyValue("Birthday", GetToday());
    if (text == kNoDate || !ParseDisplayDate(text, birthday))
        return nullptr;
    auto m = std::make_unique<CMeasurement>();
    m->Date = date;
    m->AgeInDays = WholeDays(birthday, date);
    m->BCS = bcs;
    const bool metric = document.GetHerdSettings().UseMetricMeasurements;
    // Only positive values are converted, so a -1 is stored as exactly -1. A height of 150 cm
    // becomes about 59.1 inches.
    m->Height = metric && height > 0 ? CentimetersToInches(height) : height;
    m->Weight = metric && weight > 0 ? KilogramsToPounds(weight) : weight;
    return m;
}
