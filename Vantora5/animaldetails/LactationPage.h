#pragma once
// What the Production page of the details window shows for one lactation of an animal: the test-day
// rows, the points of the milk curve and of its projection to the end of the herd's normal
// lactation, the lactation's totals with the milk's value, and the animal's lifetime figures. All of
// it in the herd's weight unit; the page only puts it on screen.
#include "platform/core/DateTime.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class CAnimal;
class CHerdDocument;

struct LactationTestRow {
    int testID = 0;
    platform::DateTime date;
    // Date, DIM, milk, % fat, % protein, SCC, management-level milk, as the table shows them.
    std::array<std::string, 7> cells;
};

struct LactationDisplay {
    int lactation = 0;        // the lactation shown; 0 when the animal has none
    int currentLactation = 0; // the lactations the page offers: 1 to this
    bool summaryFound = false;
    // The lactation's milk, fat and protein as whole numbers, and the milk's value; empty without
    // a summary.
    std::string milk, fat, protein, value;
    std::vector<LactationTestRow> rows;
    std::vector<std::pair<int, double>> measured;  // (DIM, milk) of each record with milk
    std::vector<std::pair<int, double>> projected; // last record, peak, then every 30 days
    double scaleMaximum = 0;
    std::string graphTitle; // translated
    std::string message;    // translated; empty when the records are shown
};

// lactation -1: the animal's current lactation. Weights in the herd's unit.
LactationDisplay BuildLactationDisplay(CHerdDocument& document, CAnimal& animal, int lactation,
                                       bool withProjection);

struct LifetimeTexts {
    std::string milk, fat, protein, value;
};
// The lifetime figures; a figure the animal does not have is empty.
LifetimeTexts BuildLifetimeTexts(CHerdDocument& document, CAnimal& animal);
