/*
 * Builds the texts, table rows and curves for one lactation of an animal, and its lifetime totals.
 * Totals come first, then the test records, then an optional projection that carries on from the
 * last record. Each stage may end the work early with a message, leaving the later parts at their
 * defaults. Weights pass through ToHerdWeight before they are shown or plotted, so the table, both
 * curves and the scale share one unit.
 */
#include "animaldetails/LactationPage.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"

#include <algorithm>
#include <string_view>

namespace {

std::string Decimal2(double value) {
    return FormatText("%.2f", value);
}

// Both weights must be in the same unit, since only their ratio counts: 1.2 of fat in 30 of milk
// gives "4.00%". A missing part, or no milk to divide by, gives a dash.
std::string Percent(double part, double milk) {
    return part > 0 && milk != 0 ? FormatText("%.2f%%", part / milk * 100) : std::string("-");
}

} // namespace

LactationDisplay BuildLactationDisplay(CHerdDocument& document, CAnimal& animal, int lactation,
                                       bool withProjection) {
    LactationDisplay shown;
    const platform::DateTime today = GetToday();
    const std::string current = animal.GetPropertyValue("Lactation", today);
    // No value, text that is no number and negative numbers all end as 0, which stands for no
    // current lactation.
    const int currentNumber = current == kNoWhole ? 0 : std::max(0, std::atoi(current.c_str()));
    // A lactation of -1 asks for the current one. A number given by the caller is used as it is,
    // even when the animal has no current lactation.
    if (lactation == -1) {
        if (currentNumber == 0) {
            shown.message = Translate("No lactation data was found for this animal.");
            shown.graphTitle = Translate("No data found");
            return shown;
        }
        lactation = currentNumber;
    }
    shown.lactation = lactation;
    shown.currentLactation = currentNumber;

    const CHerdSettings& settings = document.GetHerdSettings();
    const bool metric = settings.UseMetricMeasurements;
    double milk = 0, fat = 0, protein = 0;
    if (animal.GetLactationTotals(lactation, milk, fat, protein, today)) {
        shown.summaryFound = true;
        const double herdMilk = animal.ToHerdWeight(milk);
        // The casts cut off the decimals instead of rounding, so 8123.9 shows as 8123.
        shown.milk = FormatText("%d", static_cast<int>(herdMilk));
        shown.fat = FormatText("%d", static_cast<int>(animal.ToHerdWeight(fat)));
        shown.protein = FormatText("%d", static_cast<int>(animal.ToHerdWeight(protein)));
        // The herd's milk price is per hundred of its weight unit.
        shown.value = FormatText("%s%d", document.GetCurrencySymbol().c_str(),
                                 static_cast<int>(herdMilk * settings.MilkPrice / 100));
    }

    CLactationDataList records;
    // Having totals without test records is a normal case, so the message depends on whether the
    // summary above was found. Its texts stay filled in either way.
    if (!animal.LoadLactationTestData(lactation, records)) {
        if (shown.summaryFound) {
            shown.message = Translate("Summary data only was found for this lactation.");
            shown.graphTitle = Translate("Summary data only found");
        } else {
            shown.message = Translate("No data was found for this lactation.");
            shown.graphTitle = Translate("No data for this lactation");
        }
        return shown;
    }

    shown.graphTitle = FormatTranslated("Lactation %d", lactation);
    // The lowest top of the scale, so that small yields are not stretched over the whole graph.
    // Measured, peak and projected values can each raise it.
    double maximum = settings.SpeciesID == 1 ? 20 : 5;
    int lastDIM = 0;
    double lastMilk = 0;
    platform::DateTime lastDate;
    for (const auto& record : records) {
        const double recordMilk = animal.ToHerdWeight(record->Milk);
        const double recordFat = animal.ToHerdWeight(record->Fat);
        const double recordProtein = animal.ToHerdWeight(record->Protein);
        lastDIM = record->DIM;
        lastMilk = recordMilk;
        lastDate = record->TestDate;
        // A record without milk gets neither a table row nor a point on the measured curve.
        if (record->Milk == 0)
            continue;
        shown.measured.emplace_back(record->DIM, recordMilk);
        maximum = std::max(maximum, recordMilk);
        LactationTestRow row;
        row.testID = record->TestID;
        row.date = record->TestDate;
        row.cells[0] = FormatDisplayDate(record->TestDate);
        // A negative DIM leaves the cell empty, though the point above still uses the number.
        row.cells[1] = record->DIM < 0 ? std::string() : std::to_string(record->DIM);
        row.cells[2] = Decimal2(recordMilk);
        row.cells[3] = Percent(recordFat, recordMilk);
        row.cells[4] = Percent(recordProtein, recordMilk);
        row.cells[5] = record->SCC < 1 ? std::string("-") : std::to_string(record->SCC);
        // The computed figure needs both fat and protein; if either is missing the cell shows a
        // dash.
        row.cells[6] =
            recordFat > 0 && recordProtein > 0
                ? Decimal2(ComputeMngtLevelMilk(recordMilk, recordFat, recordProtein, record->DIM, metric))
                : std::string("-");
        shown.rows.push_back(std::move(row));
    }

    if (withProjection) {
        // Starting at the last record joins the projected curve to the measured data.
        shown.projected.emplace_back(lastDIM, lastMilk);
        double peak = 0;
        int peakDIM = 0;
        if (animal.GetPeakMilk(lactation, peak, peakDIM)) {
            // A peak on or before the last record's day is not added, since that stretch is
            // already measured.
            if (peakDIM > lastDIM) {
                const double peakMilk = animal.ToHerdWeight(peak);
                shown.projected.emplace_back(peakDIM, peakMilk);
                maximum = std::max(maximum, peakMilk);
            }
            const int length = settings.NormalLactationDuration;
            // Steps of 30 days, with the bound one step past the end so that the last point falls
            // exactly on the normal duration. With a duration of 305 and a last record at day 250,
            // the points are at 280 and 305. A last record at or past the duration adds none.
            for (int day = lastDIM + 30; day < length + 30; day += 30) {
                const int at = std::min(day, length);
                double projected = 0;
                bool estimated = false;
                // A day for which no estimate can be made is left out, and the loop goes on to the
                // next.
                if (animal.GetMilkAtDIM(at, projected, estimated, lastDate)) {
                    const double herdMilk = animal.ToHerdWeight(projected);
                    shown.projected.emplace_back(at, herdMilk);
                    maximum = std::max(maximum, herdMilk);
                }
            }
        }
    }
    shown.scaleMaximum = maximum;
    return shown;
}

LifetimeTexts BuildLifetimeTexts(CHerdDocument& document, CAnimal& animal) {
    const platform::DateTime today = GetToday();
    // Turns the "no value" text into an empty string, so that the page shows a blank.
    auto read = [&](std::string_view name) {
        std::string value = animal.GetPropertyValue(name, today);
        return value == kNoDecimal ? std::string() : value;
    };
    LifetimeTexts texts;
    texts.milk = read("Lifetime Milk");
    texts.fat = read("Lifetime Fat");
    texts.protein = read("Lifetime Protein");
    texts.value = read("Lifetime Value");
    // A missing value stays blank, without a lone currency sign. Turkish puts its currency text
    // after the amount, the other languages put the symbol before it.
    if (!texts.value.empty())
        texts.value = GetInterfaceLanguage() == kTurkish ? texts.value + "(000)TL"
                                                         : document.GetCurrencySymbol() + texts.value;
    return texts;
}
