/*
 * Reads, stores and deletes the growth records of one day by selecting on a date range that spans
 * the whole day. The database holds pounds and inches, so the readers convert on the way out and
 * StoreGrowthDay converts on the way in, both by the herd's metric setting. A missing value is
 * NULL in the table and -1 outside it, and the conversions step around that marker.
 */
#include "events/GrowthDataEntry.h"

#include "database/Globals.h"
#include "database/GrowthRS.h"
#include "database/Messages.h"
#include "database/VTDatabase.h"
#include "database/VTRecordSet.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"

#include <cmath>
#include <memory>

namespace {

// Spans the day from its start to 23:59:59, so a record stored with a time of day is found too: 14
// March 15:30 selects everything dated 14 March.
std::string DayFilter(const platform::DateTime& day) {
    const platform::DateTime start = day.DateOnly();
    const platform::DateTime end(start.GetYear(), start.GetMonth(), start.GetDay(), 23, 59, 59);
    return "Date >= '" + start.ToDBString() + "' AND Date <= '" + end.ToDBString() + "'";
}

// Whole numbers are rounded, not cut: a value stored from the metric entry comes back as typed.
std::string Whole(double value) {
    // Zero is a real value and prints as "0"; only a negative one prints as "-". An entry of 50 kg
    // may come back from pounds as 49.9999, which rounding shows as 50.
    return value < 0 ? std::string("-") : std::to_string(std::lround(value));
}

double ToEntryWeight(double pounds, bool metric) {
    return metric ? PoundsToKilograms(pounds) : pounds;
}
double ToEntryHeight(double inches, bool metric) {
    return metric ? InchesToCentimeters(inches) : inches;
}

} // namespace

GrowthDayLine MakeGrowthDayLine(int animalID, const std::string& barnName, double weight, double height,
                                double bcs) {
    GrowthDayLine line;
    line.AnimalID = animalID;
    line.Cells = {barnName, Whole(weight), Whole(height),
                  bcs < 0 ? std::string("-") : FormatText("%.1f", bcs)};
    return line;
}

std::vector<GrowthDayLine> ReadGrowthDay(CHerdDocument& document, const platform::DateTime& day) {
    std::vector<GrowthDayLine> lines;
    const bool metric = document.GetHerdSettings().UseMetricMeasurements;
    CVTRecordSet rs(document.GetDatabase());
    rs.Open(
        "SELECT Growth.AnimalID, Growth.Weight, Growth.Height, Growth.BCS FROM Growth INNER JOIN Animal ON "
        "Animal.AnimalID = Growth.AnimalID WHERE " +
        DayFilter(day) + " ORDER BY Animal.BarnName COLLATE NOCASE");
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const int id = rs.GetLongValue("AnimalID");
        // A record whose animal is not in the object list gives no line.
        CAnimal* animal = document.GetObjectList().FindByID<CAnimal>(id);
        if (!animal)
            continue;
        // NULL becomes -1 here, before any unit conversion.
        auto value = [&](const char* column) {
            return rs.IsColumnNull(column) ? -1.0 : rs.GetDoubleValue(column);
        };
        const double weight = value("Weight"), height = value("Height");
        // The marker must skip the conversion, or -1 would turn into another negative number. The
        // barn name is the one of today, not of the weighing day.
        lines.push_back(MakeGrowthDayLine(id, animal->GetPropertyValue("Barn Name", GetToday()),
                                          weight < 0 ? -1 : ToEntryWeight(weight, metric),
                                          height < 0 ? -1 : ToEntryHeight(height, metric), value("BCS")));
    }
    return lines;
}

bool ReadAnimalGrowthDay(CHerdDocument& document, int animalID, const platform::DateTime& day, double& weight,
                         double& height, double& bcs) {
    const bool metric = document.GetHerdSettings().UseMetricMeasurements;
    CGrowthRS rs(document.GetDatabase());
    rs.m_strFilter = "AnimalID = " + std::to_string(animalID) + " AND " + DayFilter(day);
    rs.Open();
    if (rs.IsEOF())
        return false;
    // The outputs are written only once a record is found; on false the caller's variables keep
    // their values.
    weight = rs.IsFieldNull(&rs.m_Weight) ? -1 : ToEntryWeight(rs.m_Weight, metric);
    height = rs.IsFieldNull(&rs.m_Height) ? -1 : ToEntryHeight(rs.m_Height, metric);
    bcs = rs.IsFieldNull(&rs.m_BCS) ? -1 : rs.m_BCS;
    return true;
}

bool StoreGrowthDay(CHerdDocument& document, CAnimal& animal, const platform::DateTime& day, double weight,
                    double height, double bcs) {
    const bool metric = document.GetHerdSettings().UseMetricMeasurements;
    auto m = std::make_unique<CMeasurement>();
    m->Date = day.DateOnly();
    // Only a positive value is converted, so a negative marker reaches AddMeasurement unchanged.
    m->Weight = metric && weight > 0 ? KilogramsToPounds(weight) : weight;
    m->Height = metric && height > 0 ? CentimetersToInches(height) : height;
    m->BCS = bcs;
    return animal.AddMeasurement(std::move(m), "Unable to add growth data to database");
}

void DeleteGrowthDay(CHerdDocument& document, CAnimal* animal, int animalID, const platform::DateTime& day) {
    document.GetDatabase()->ExecuteSQL("DELETE FROM Growth WHERE AnimalID = " + std::to_string(animalID) +
                                       " AND " + DayFilter(day));
    // The row is deleted by SQL behind the animal's back, so values it derived from the record
    // must be dropped. The animal may be null; the deletion needs just the ID.
    if (animal)
        animal->InvalidateDateDependentValues();
}
