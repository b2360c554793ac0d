// The reader of dates typed whole, in the short forms of the interface languages.
#include "platform/core/TypedDate.h"

#include <QLocale>
#include <gtest/gtest.h>

using platform::DateOrder;
using platform::DateTime;
using platform::ParseTypedDate;

namespace {

// One row of the table: the text and order are the input, and the numbers are the expected result,
// listed as year, month, day whatever the order of the text.
struct TypedCase {
    const char* text;
    DateOrder order;
    int year, month, day; // 0: no date
};

// Two-digit years split at 50: 49 reads as 2049 and 50 as 1950. One digit also works (5 is 2005),
// but three or five digits are refused. The order is binding: "15/01/23" is 15 January when the
// day comes first, and no date when the month does, because 15 is not a month and the parts are
// not swapped to rescue it.
const TypedCase kTyped[] = {
    // US form, with and without leading zeros, two- and four-digit years.
    {"01/15/23", DateOrder::MonthDayYear, 2023, 1, 15},
    {"1/15/23", DateOrder::MonthDayYear, 2023, 1, 15},
    {"11/05/24", DateOrder::MonthDayYear, 2024, 11, 5},
    {"3/7/25", DateOrder::MonthDayYear, 2025, 3, 7},
    {"12/25/2026", DateOrder::MonthDayYear, 2026, 12, 25},
    {" 2/29/2024 ", DateOrder::MonthDayYear, 2024, 2, 29},
    {"6/1/49", DateOrder::MonthDayYear, 2049, 6, 1},
    {"6/1/50", DateOrder::MonthDayYear, 1950, 6, 1},
    {"6/1/99", DateOrder::MonthDayYear, 1999, 6, 1},
    {"6/1/5", DateOrder::MonthDayYear, 2005, 6, 1},
    // The other languages: day first, with "/", "." or "-".
    {"15/01/23", DateOrder::DayMonthYear, 2023, 1, 15},
    {"15.01.2023", DateOrder::DayMonthYear, 2023, 1, 15},
    {"7-3-25", DateOrder::DayMonthYear, 2025, 3, 7},
    {"15 / 01 / 23", DateOrder::DayMonthYear, 2023, 1, 15},
    // A four-digit first number is a year in any order.
    {"2023-01-15", DateOrder::MonthDayYear, 2023, 1, 15},
    {"2023.1.15", DateOrder::YearMonthDay, 2023, 1, 15},
    // No dates.
    {"13/45/23", DateOrder::MonthDayYear, 0, 0, 0},
    {"2/30/2024", DateOrder::MonthDayYear, 0, 0, 0},
    {"2/29/2023", DateOrder::MonthDayYear, 0, 0, 0},
    {"15/01/23", DateOrder::MonthDayYear, 0, 0, 0},
    {"01/15/23", DateOrder::DayMonthYear, 0, 0, 0},
    {"1/15", DateOrder::MonthDayYear, 0, 0, 0},
    {"1/15/", DateOrder::MonthDayYear, 0, 0, 0},
    {"1/15/23/4", DateOrder::MonthDayYear, 0, 0, 0},
    {"1//15/23", DateOrder::MonthDayYear, 0, 0, 0},
    {"1/15/023", DateOrder::MonthDayYear, 0, 0, 0},
    {"1/15/20233", DateOrder::MonthDayYear, 0, 0, 0},
    {"Jan/15/23", DateOrder::MonthDayYear, 0, 0, 0},
    {"1/15/23x", DateOrder::MonthDayYear, 0, 0, 0},
    {"0/15/23", DateOrder::MonthDayYear, 0, 0, 0},
    {"", DateOrder::MonthDayYear, 0, 0, 0},
};

} // namespace

TEST(TypedDate, ReadsWholeDatesInTheOrderOfTheForm) {
    for (const TypedCase& c : kTyped) {
        const std::optional<DateTime> date = ParseTypedDate(c.text, c.order);
        if (c.year == 0) {
            // The message is evaluated only when the expectation fails, which means the optional
            // holds a value, so it can be dereferenced here.
            EXPECT_FALSE(date.has_value()) << c.text << " read as " << date->ToIsoString();
            continue;
        }
        // Must stop the test on an empty result, because the next line dereferences it. The rows
        // after a failing one are then not checked.
        ASSERT_TRUE(date.has_value()) << c.text;
        EXPECT_EQ(*date, DateTime(c.year, c.month, c.day)) << c.text;
    }
}

TEST(TypedDate, TheOrderAndFourDigitYearOfEachLanguagesShortForm) {
    EXPECT_EQ(platform::DateOrderOf("M/d/yy"), DateOrder::MonthDayYear);
    EXPECT_EQ(platform::DateOrderOf("dd/MM/yyyy"), DateOrder::DayMonthYear);
    EXPECT_EQ(platform::DateOrderOf("d.MM.yyyy"), DateOrder::DayMonthYear);
    EXPECT_EQ(platform::DateOrderOf("yyyy-MM-dd"), DateOrder::YearMonthDay);
    // A default-constructed QLocale copies the current default, so it has to be taken before the
    // loop changes that. The loop uses EXPECT checks, which carry on after a failure, so the
    // restoring call at the end is still reached.
    const QLocale before;
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        DateOrder order;
    } languages[] = {{QLocale::English, QLocale::UnitedStates, DateOrder::MonthDayYear},
                     {QLocale::Spanish, QLocale::Spain, DateOrder::DayMonthYear},
                     {QLocale::Turkish, QLocale::Turkey, DateOrder::DayMonthYear},
                     {QLocale::Portuguese, QLocale::Brazil, DateOrder::DayMonthYear}};
    for (const auto& l : languages) {
        // ShortDateFormat takes no argument; the language reaches it through the process-wide
        // default locale.
        QLocale::setDefault(QLocale(l.language, l.territory));
        const QString format = platform::ShortDateFormat();
        // Four digits keep the century when a shown date is read back: 1949 written as "49" would
        // return as 2049.
        EXPECT_TRUE(format.contains("yyyy")) << format.toStdString();
        EXPECT_EQ(platform::DateOrderOf(format), l.order) << format.toStdString();
    }
    QLocale::setDefault(before);
}
