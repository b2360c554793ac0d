#pragma once
// Weighing day, without windows: the growth records of many animals on one date. An animal has at
// most one record a day; entering another replaces it. Values cross in the entry unit (kilograms
// and centimetres in a herd with metric measurements, else pounds and inches) and are stored in
// pounds and inches.
#include "platform/core/DateTime.h"

#include <array>
#include <string>
#include <vector>

class CAnimal;
class CHerdDocument;

struct GrowthDayLine {
    int AnimalID = -1;
    // Barn name, weight, height, body condition score, as the list shows them ("-" for none).
    std::array<std::string, 4> Cells;
};

// The day's records of the animals in the herd, in barn-name order. Throws CVTDBException.
std::vector<GrowthDayLine> ReadGrowthDay(CHerdDocument& document, const platform::DateTime& day);
// The line of one entry as the list shows it; a value below 0 was not given.
GrowthDayLine MakeGrowthDayLine(int animalID, const std::string& barnName, double weight, double height,
                                double bcs);
// The animal's record of the day in the entry unit (-1 for a value not stored); false when it has
// none. Throws CVTDBException.
bool ReadAnimalGrowthDay(CHerdDocument& document, int animalID, const platform::DateTime& day, double& weight,
                         double& height, double& bcs);
// Stores the entry as the animal's one record of the day, in one transaction; false after the
// failure was reported.
bool StoreGrowthDay(CHerdDocument& document, CAnimal& animal, const platform::DateTime& day, double weight,
                    double height, double bcs);
// Removes the animal's records of the day. Throws CVTDBException.
void DeleteGrowthDay(CHerdDocument& document, CAnimal* animal, int animalID, const platform::DateTime& day);
