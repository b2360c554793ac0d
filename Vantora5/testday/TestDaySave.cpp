/*
 * Checks, converts, reads and writes test-day entries, keeping the Lactation row of a day in step
 * with the Parlor rows of its milkings. Writes delete the old row and add a new one inside a
 * transaction, and the milking paths then recompute the day's sums before committing. An estimate
 * is built from the stored milkings and goes through the same save as a typed entry. In memory a
 * missing value is -1, in the tables it is null, and small helpers translate between the two.
 */
#include "testday/TestDaySave.h"

#include "database/Globals.h"
#include "database/LactationRS.h"
#include "database/Messages.h"
#include "database/ParlorRS.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "platform/core/Text.h"

#include <charconv>
#include <cstdlib>

namespace {

// Zero is stored as null just like a negative value, so a fat of 0 comes back from OrNone as -1
// and not as 0.
double OrNull(double v) {
    return v > 0 ? v : kNullDouble;
}
int OrNull(int v) {
    return v > 0 ? v : kNullLong;
}
double OrNone(double v) {
    return v == kNullDouble ? -1.0 : v;
}
int OrNone(int v) {
    return v == kNullLong ? -1 : v;
}

// Drops the animal's values that rest on her test days when the save ends, whether it was
// written or rolled back, so that what she shows is read from the file again.
struct DropValuesAfterwards {
    CAnimal& animal;
    ~DropValuesAfterwards() { animal.InvalidateDateDependentValues(); }
};

// A new row of either table with the entry's keys, weights and cell count, ready for its own
// columns; the milk column is never left empty.
template <class RecordSet> void AddRow(RecordSet& rs, int animalID, int testID, const TestDayValues& values) {
    // The condition matches no row, so the recordset opens empty and serves just for adding. The
    // caller still has to set its own columns and call Update, or nothing is stored.
    rs.m_strFilter = "0 = 1";
    rs.Open();
    rs.AddNew();
    rs.m_AnimalID = animalID;
    rs.m_TestID = testID;
    rs.m_MilkQuantity = values.Milk > 0 ? values.Milk : 0.0;
    rs.m_FatQuantity = OrNull(values.Fat);
    rs.m_ProteinQuantity = OrNull(values.Protein);
    rs.m_SCC = OrNull(values.SCC);
}

// In Lactation this picks the animal's row for the day; in Parlor it picks all her milkings of
// that test date.
std::string RowFilter(int animalID, int testID) {
    return FormatText("TestID = %d AND AnimalID = %d", testID, animalID);
}

std::string MilkingFilter(int animalID, int testID, int milking) {
    return FormatText("AnimalID = %d AND TestID = %d AND Milking = %d", animalID, testID, milking);
}

} // namespace

bool IsUnusuallyLargeMilk(double entered, bool metric) {
    return entered > (metric ? 150.0 : 300.0);
}

bool IsFatProteinInRange(double entered) {
    return entered >= 0.01 && entered <= 40.0;
}

const char* CheckTestDayEntry(double milk, double fat, double protein, int scc, bool milking) {
    // A cell count without milk passes for a day's row but not for a milking. Milk 0 with a count
    // of 200 is accepted here, and adding a fat of 3.5 then fails the next check.
    if (milk <= 0 && (milking || scc < 1))
        return "You must enter a milk weight or an SCC score.";
    if (milk <= 0 && (fat >= 0 || protein >= 0))
        return "No milk weight was found.  Enter a milk weight or remove the other values for this animal.";
    // Zero counts as given, so milk 50 with fat 0 is refused as out of range, whereas fat -1 is
    // skipped.
    if ((fat >= 0 && !IsFatProteinInRange(fat)) || (protein >= 0 && !IsFatProteinInRange(protein)))
        return "The value is out of range.";
    return nullptr;
}

double WeightToPounds(double weight, bool metric) {
    return metric ? KilogramsToPounds(weight) : weight;
}

double PoundsToWeight(double pounds, bool metric) {
    return metric ? PoundsToKilograms(pounds) : pounds;
}

int LactationNumberOn(CAnimal& animal, const platform::DateTime& testDate) {
    const std::string text = animal.GetPropertyValue("Lactation", testDate);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be a positive number that fits an int: empty text, "3a" and an
    // overflowing number all give 0.
    return error == std::errc() && end == text.data() + text.size() && number > 0 ? number : 0;
}

bool ListedBefore(const std::string& name, const std::string& other, bool byNumbers) {
    if (byNumbers) {
        // Leading digits are enough, so "12B" counts as 12. A name without them gives 0 and sends
        // the pair to the comparison by text. Two names with the same number, such as "12A" and
        // "12B", tie: neither comes before the other.
        const long a = std::atol(name.c_str()), b = std::atol(other.c_str());
        if (a != 0 && b != 0)
            return a < b;
    }
    return platform::CompareNoCase(name, other) < 0;
}

double EstimateFromAverage(double average, int percent, bool subtract) {
    // An average of 20 with 10 percent gives a change of 2, hence 18 when subtracting and 22
    // otherwise.
    const double change = average * percent / 100.0;
    return subtract ? average - change : average + change;
}

// --- Reading ---

namespace {

// The first row the filter finds, as an entry; false when there is none.
template <class RecordSet> bool ReadRow(RecordSet& rs, const std::string& filter, TestDayValues& values) {
    // The recordset is left open on the row found, so that the caller can read further columns.
    // When no row matches, the entry is not touched.
    rs.m_strFilter = filter;
    rs.Open();
    if (rs.IsEOF())
        return false;
    values.Milk = rs.m_MilkQuantity == kNullDouble ? 0.0 : rs.m_MilkQuantity;
    values.Fat = OrNone(rs.m_FatQuantity);
    values.Protein = OrNone(rs.m_ProteinQuantity);
    values.SCC = OrNone(rs.m_SCC);
    // This column is not common to both tables; ReadMilking fills it in afterwards.
    values.MilkingTime = -1;
    return true;
}

} // namespace

bool CTestDaySave::ReadDay(int animalID, int testID, TestDayValues& values) {
    CLactationRS rs(m_document->GetDatabase());
    return ReadRow(rs, RowFilter(animalID, testID), values);
}

bool CTestDaySave::ReadMilking(int animalID, int testID, int milking, TestDayValues& values) {
    CParlorRS rs(m_document->GetDatabase());
    if (!ReadRow(rs, MilkingFilter(animalID, testID, milking), values))
        return false;
    values.MilkingTime = OrNone(rs.m_MilkingTime);
    return true;
}

// --- Writing ---

void CTestDaySave::SaveDay(CAnimal& animal, int testID, const TestDayValues& values, int lactation) {
    // Declared before the guard and therefore destroyed after it: the animal's values are dropped
    // once the transaction has ended, not while it is still open.
    DropValuesAfterwards drop{animal};
    CVTDatabase& db = *m_document->GetDatabase();
    const int animalID = animal.GetID();
    CVTTransactionGuard guard(db);
    db.ExecuteSQL("DELETE FROM Lactation WHERE " + RowFilter(animalID, testID));
    // Milkings left behind would take over again: the next SumMilkingsIntoDay would overwrite the
    // values saved here with their sum.
    db.ExecuteSQL("DELETE FROM Parlor WHERE " + RowFilter(animalID, testID));
    CLactationRS rs(&db);
    AddRow(rs, animalID, testID, values);
    rs.m_Lactation = lactation;
    rs.Update();
    rs.Close();
    guard.Commit();
}

void CTestDaySave::SaveMilking(CAnimal& animal, int testID, int milking, const TestDayValues& values,
                               int lactation) {
    DropValuesAfterwards drop{animal};
    CVTDatabase& db = *m_document->GetDatabase();
    const int animalID = animal.GetID();
    CVTTransactionGuard guard(db);
    // Deleting first lets one path serve both a new milking and a changed one; the animal's other
    // milkings stay.
    db.ExecuteSQL("DELETE FROM Parlor WHERE " + MilkingFilter(animalID, testID, milking));
    CParlorRS rs(&db);
    AddRow(rs, animalID, testID, values);
    rs.m_Milking = milking;
    rs.m_MilkingTime = OrNull(values.MilkingTime);
    rs.Update();
    rs.Close();
    // Runs before the commit, so the milking and the day's sums are stored together or not at all.
    SumMilkingsIntoDay(animalID, testID, lactation);
    guard.Commit();
}

void CTestDaySave::DeleteMilking(CAnimal& animal, int testID, int milking) {
    DropValuesAfterwards drop{animal};
    CVTDatabase& db = *m_document->GetDatabase();
    CVTTransactionGuard guard(db);
    db.ExecuteSQL("DELETE FROM Parlor WHERE " + MilkingFilter(animal.GetID(), testID, milking));
    // Lactation 0 tells the summing to leave the number of an existing day's row alone.
    SumMilkingsIntoDay(animal.GetID(), testID, 0);
    guard.Commit();
}

void CTestDaySave::DeleteDay(CAnimal& animal, int testID) {
    DropValuesAfterwards drop{animal};
    CVTDatabase& db = *m_document->GetDatabase();
    CVTTransactionGuard guard(db);
    db.ExecuteSQL("DELETE FROM Parlor WHERE " + RowFilter(animal.GetID(), testID));
    db.ExecuteSQL("DELETE FROM Lactation WHERE " + RowFilter(animal.GetID(), testID));
    guard.Commit();
}

bool CTestDaySave::EstimateMilking(CAnimal& animal, int testID, int milking, int percent, bool subtract,
                                   int lactation) {
    CParlorRS rs(m_document->GetDatabase());
    rs.m_strFilter = RowFilter(animal.GetID(), testID);
    rs.Open();
    double milk = 0, fat = 0, protein = 0;
    int count = 0, fatCount = 0, proteinCount = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // The milking exists already, so the method leaves before anything is written.
        if (rs.m_Milking == milking)
            return false;
        // A milking without a milk weight adds 0 but still counts in the average, whereas fat and
        // protein are averaged over the milkings that have them. With milk 20 and 30 and a fat of
        // 1 on just one of them, the averages are 25 and 1.
        milk += rs.m_MilkQuantity == kNullDouble ? 0.0 : rs.m_MilkQuantity;
        ++count;
        if (rs.m_FatQuantity != kNullDouble) {
            fat += rs.m_FatQuantity;
            ++fatCount;
        }
        if (rs.m_ProteinQuantity != kNullDouble) {
            protein += rs.m_ProteinQuantity;
            ++proteinCount;
        }
    }
    rs.Close();
    if (count == 0)
        return false;
    // SCC and MilkingTime keep their -1, so the estimated row stores them as null.
    TestDayValues values;
    values.Milk = EstimateFromAverage(milk / count, percent, subtract);
    if (fatCount > 0)
        values.Fat = EstimateFromAverage(fat / fatCount, percent, subtract);
    if (proteinCount > 0)
        values.Protein = EstimateFromAverage(protein / proteinCount, percent, subtract);
    SaveMilking(animal, testID, milking, values, lactation);
    return true;
}

void CTestDaySave::SumMilkingsIntoDay(int animalID, int testID, int lactation) {
    CVTDatabase& db = *m_document->GetDatabase();
    CLactationRS sums(&db);
    // Without grouping, the query returns one row even when no milking is left, so the count can
    // be read without an end check. SUM skips nulls and is null when it finds no value, which
    // keeps a fat that was never measured null instead of 0.
    sums.Open(FormatText("SELECT COUNT(*) AS N, SUM(MilkQuantity) AS M, SUM(FatQuantity) AS F, "
                         "SUM(ProteinQuantity) AS P FROM Parlor WHERE AnimalID = %d AND TestID = %d",
                         animalID, testID));
    const int count = sums.GetLongValue("N");
    const double milk = sums.IsColumnNull("M") ? 0.0 : sums.GetDoubleValue("M");
    const double fat = sums.IsColumnNull("F") ? kNullDouble : sums.GetDoubleValue("F");
    const double protein = sums.IsColumnNull("P") ? kNullDouble : sums.GetDoubleValue("P");
    sums.Close();

    CLactationRS rs(&db);
    rs.m_strFilter = RowFilter(animalID, testID);
    rs.Open();
    if (rs.IsEOF()) {
        if (count == 0)
            return;
        rs.AddNew();
        rs.m_AnimalID = animalID;
        rs.m_TestID = testID;
        rs.m_Lactation = lactation;
    } else {
        // A row with a cell count or MUN of its own outlives its last milking; it then gets milk 0
        // and null fat and protein below.
        if (count == 0 && rs.m_SCC == kNullLong && rs.m_MUN == kNullDouble) {
            rs.Delete();
            return;
        }
        rs.Edit();
        if (lactation > 0)
            rs.m_Lactation = lactation;
    }
    // SCC and MUN are not assigned, so an edited row keeps its own.
    rs.m_MilkQuantity = milk;
    rs.m_FatQuantity = fat;
    rs.m_ProteinQuantity = protein;
    rs.Update();
}
