/*
 * Reads and checks one animal's test-day entry and converts it for storage. ReadTestDayFields
 * fills a TestDayEntry in the units typed, ConfirmTestDayEntry judges it against the test date and
 * the cow, and StoredTestDayValues turns it into pounds. A step that refuses has already told the
 * user why, or the user answered No, so the caller just stops.
 */
#include "testday/ui/TestDayEntryFields.h"

#include "database/Messages.h"
#include "database/VTDBException.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "testday/TestDates.h"
#include "windowkit/ui/BaseDialog.h"
#include "windowkit/ui/DialogData.h"

#include <QLineEdit>
#include <type_traits>

namespace {
// No weight, component, cell count or milking time is below 0. A negative value is refused: taken
// for "not given", it would clear the stored value.
bool NotNegative(QLineEdit* edit, double value) {
    if (value >= 0)
        return true;
    TranslatedMessageBox("The value is out of range.", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    FocusControl(edit);
    return false;
}
// An optional number: empty reads as -1 (not given).
template <class Number> bool ReadOptional(QLineEdit* edit, Number& value) {
    // Set first, so that an empty field and a refused one both leave -1 behind.
    value = -1;
    if (edit->text().trimmed().isEmpty())
        return true;
    Number number = 0;
    bool read = false;
    // Chosen at compile time, because each reader takes a reference to its own number type and the
    // other call need not compile.
    if constexpr (std::is_same_v<Number, double>)
        read = ReadDecimalNumber(edit, number);
    else
        read = ReadWholeNumber(edit, number);
    // The number is handed over only after both checks, so a refused one never reaches the entry.
    if (!read || !NotNegative(edit, number))
        return false;
    value = number;
    return true;
}
} // namespace

bool ReadMilkField(QLineEdit* milk, double& value) {
    // An empty milk weight is none: a cell count may be entered alone.
    value = 0;
    return milk->text().trimmed().isEmpty() || (ReadDecimalNumber(milk, value) && NotNegative(milk, value));
}

bool ReadTestDayFields(QLineEdit* milk, QLineEdit* fat, QLineEdit* protein, QLineEdit* scc, QLineEdit* time,
                       bool milking, TestDayEntry& entry) {
    // Starts from the defaults, so the field that the mode skips stays at -1.
    entry = TestDayEntry();
    if (!ReadMilkField(milk, entry.milk))
        return false;
    // The chain stops at the first bad field, which gives one message and leaves the focus there.
    return ReadOptional(fat, entry.fat) && ReadOptional(protein, entry.protein) &&
           (milking || ReadOptional(scc, entry.scc)) && (!milking || ReadOptional(time, entry.time));
}

// The entry itself is checked before the database is read. 0 serves as the refusal, so callers
// must not save with it.
int ConfirmTestDayEntry(CHerdDocument& document, int testID, CAnimal& cow, const TestDayEntry& entry,
                        bool milking, QLineEdit* milkField) {
    if (const char* refusal = CheckTestDayEntry(entry.milk, entry.fat, entry.protein, entry.scc, milking)) {
        TranslatedMessageBox(refusal);
        FocusControl(milkField);
        return 0;
    }
    if (IsUnusuallyLargeMilk(entry.milk, document.GetHerdSettings().UseMetricMeasurements) &&
        TranslatedMessageBox(
            "The milk weight you entered seems unusually large. Are you sure you want to continue?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return 0;
    TestDateInfo info;
    try {
        if (!ReadTestDate(*document.GetDatabase(), testID, info)) {
            TranslatedMessageBox("Error getting test date information!  Record not found!");
            return 0;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Error getting test date information", e);
        return 0;
    }
    // -1 means not in milk on that day, even if she is today.
    if (cow.GetDaysInMilk(info.TestDate, false) == -1) {
        ShowMessageText(
            FormatTranslated("This animal was not in milk on %s.", FormatDisplayDate(info.TestDate).c_str()));
        return 0;
    }
    const int lactation = LactationNumberOn(cow, info.TestDate);
    if (lactation == 0)
        TranslatedMessageBox("A lactation number could not be computed for this animal.");
    return lactation;
}

// Percentages are taken in the typed unit and converted afterwards: 4 percent of 30 kg is 1.2 kg,
// stored as about 2.65 pounds. Converting the milk first as well would apply the factor twice.
TestDayValues StoredTestDayValues(const TestDayEntry& entry, bool percent, bool metric) {
    auto weight = [&](double typed) {
        // 0 is treated like a missing value and becomes -1.
        if (typed <= 0)
            return -1.0;
        return WeightToPounds(percent ? typed * entry.milk / 100 : typed, metric);
    };
    TestDayValues values;
    values.Milk = WeightToPounds(entry.milk, metric);
    values.Fat = weight(entry.fat);
    values.Protein = weight(entry.protein);
    values.SCC = entry.scc;
    values.MilkingTime = entry.time;
    return values;
}
