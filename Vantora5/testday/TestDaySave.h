#pragma once
// Writing an animal's test-day values: the day's row of a test date (table Lactation) and, for a
// test date that records individual milkings, one row per milking (table Parlor). Every entry path
// (one animal, the entry grid, many animals) saves through here and follows the same rules:
// - each save is one transaction: a failure leaves the rows as they were;
// - the day's milk, fat and protein of a test date with milkings are always the sums of its
//   milkings (its SCC and MUN are the day's own);
// - weights are stored in pounds; the herd's unit is converted on the way in and out;
// - after a write the animal's values that rest on her test days are dropped and read again.
// Failures are thrown as CVTDBException.
#include "platform/core/DateTime.h"

#include <string>

class CAnimal;
class CHerdDocument;

// One entry. Weights in pounds; a value below 0 is not given.
struct TestDayValues {
    double Milk = 0;
    double Fat = -1;
    double Protein = -1;
    int SCC = -1;
    int MilkingTime = -1;
};

// --- The entry rules all entry paths share ---

// A milk weight above 150 kg in a metric herd, or 300 lbs otherwise, draws the question whether it is
// meant; `entered` is in the herd's unit.
bool IsUnusuallyLargeMilk(double entered, bool metric);
// A fat or protein figure as typed (weight in the herd's unit, or percent) lies in 0.01 to 40.
bool IsFatProteinInRange(double entered);
// The message an entry is refused with, or null when it may be saved. Weights as entered; a value
// below 0 was not given. A cell count alone (no milk) is a valid entry of a day's row; fat or
// protein need a milk weight.
const char* CheckTestDayEntry(double milk, double fat, double protein, int scc, bool milking);
// Unit conversions of the herd's weights.
double WeightToPounds(double weight, bool metric);
double PoundsToWeight(double pounds, bool metric);
// The animal's lactation number on the test date; 0 when none can be worked out (the entry is then
// refused).
int LactationNumberOn(CAnimal& animal, const platform::DateTime& testDate);
// The order of the test-day entry lists: true when barn name `name` comes before `other`. In a herd
// shown by animal numbers two names that both start with a non-zero number go by that number (9
// before 10); otherwise by the names without regard to letter case.
bool ListedBefore(const std::string& name, const std::string& other, bool byNumbers);
// The estimate of a missing milking from the average of the other milkings: the average raised or
// lowered by the percentage.
double EstimateFromAverage(double average, int percent, bool subtract);

class CTestDaySave {
public:
    explicit CTestDaySave(CHerdDocument* document) : m_document(document) {}

    // Reading: false when the row does not exist. Values not stored read as -1 (milk as 0).
    bool ReadDay(int animalID, int testID, TestDayValues& values);
    bool ReadMilking(int animalID, int testID, int milking, TestDayValues& values);

    // The day's values of a test date whose milkings are combined: replaces her row (and drops any
    // milkings she had on it).
    void SaveDay(CAnimal& animal, int testID, const TestDayValues& values, int lactation);
    // One milking: replaces that milking and makes the day's row the sum of her milkings, adding
    // the row with the lactation number when there was none.
    void SaveMilking(CAnimal& animal, int testID, int milking, const TestDayValues& values, int lactation);
    // Removes one milking; the day's row follows (it goes when neither a milking nor a cell count
    // or MUN of its own remains).
    void DeleteMilking(CAnimal& animal, int testID, int milking);
    // Removes her row of the test date with its milkings.
    void DeleteDay(CAnimal& animal, int testID);
    // Estimates a milking she lacks from the average of her other milkings of the test date; false
    // when she already has it or has no other milking.
    bool EstimateMilking(CAnimal& animal, int testID, int milking, int percent, bool subtract, int lactation);

private:
    // Makes the day's weights the sums of her milkings (inside the caller's transaction).
    void SumMilkingsIntoDay(int animalID, int testID, int lactation);

    CHerdDocument* m_document;
};
