/*
 * Checks dates held as a count of days from 30 December 1899, with the time of day as the
 * fraction. Conversions are tested in both directions, then validity, comparison, the stored digit
 * form and day arithmetic. A value may also be null or invalid, and these two states stay distinct
 * throughout.
 */
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

using platform::DateTime;

TEST(DateTime, SerialNumbersMatchTheCalendar) {
    // Below zero the fraction still counts forward from midnight: -1.25 is one day back, then a
    // quarter day on, giving 06:00 on the 29th. The last case lies about 0.09 seconds before
    // midnight and rounds up into the next day.
    struct Case {
        double days;
        const char* iso;
    } cases[] = {
        {0.0, "1899-12-30 00:00:00"},  {1.0, "1899-12-31 00:00:00"},   {2.0, "1900-01-01 00:00:00"},
        {-1.25, "1899-12-29 06:00:00"}, {36526.5, "2000-01-01 12:00:00"}, {45351.0, "2024-02-29 00:00:00"},
        {45350.999999, "2024-02-29 00:00:00"} /* rounds to the second */,
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTime(c.days).ToIsoString(), c.iso) << c.days;
    }
    EXPECT_DOUBLE_EQ(DateTime(1899, 12, 29, 6, 0, 0).Days(), -1.25);
    EXPECT_DOUBLE_EQ(DateTime(2024, 2, 29).Days(), 45351.0);
}

TEST(DateTime, ImpossibleDatesAreInvalid) {
    EXPECT_EQ(DateTime(2023, 2, 29).GetStatus(), DateTime::invalid);
    EXPECT_EQ(DateTime(2024, 2, 30).GetStatus(), DateTime::invalid);
    EXPECT_EQ(DateTime(2024, 13, 1).GetStatus(), DateTime::invalid);
    EXPECT_EQ(DateTime(2024, 4, 31).GetStatus(), DateTime::invalid);
    EXPECT_EQ(DateTime(2024, 1, 1, 24, 0, 0).GetStatus(), DateTime::invalid);
    EXPECT_TRUE(DateTime(2000, 2, 29).IsValid());
    // 1900 divides by 100 but not by 400, so it has no 29 February; 2000 has one.
    EXPECT_FALSE(DateTime(1900, 2, 29).IsValid());
    // A part of an invalid date reads as -1.
    EXPECT_EQ(DateTime(2023, 2, 29).GetYear(), -1);
}

// The offsets are seconds written as fractions of a day. Times less than half a second apart are
// equal, and the ordering has to agree: 0.4 seconds later is not greater, but 0.6 is.
TEST(DateTime, HalfSecondTolerance) {
    const DateTime a(2024, 5, 1, 8, 0, 0);
    EXPECT_EQ(a, a.AddDays(0.4 / 86400));
    EXPECT_EQ(a, a.AddDays(-0.4 / 86400));
    EXPECT_NE(a, a.AddDays(0.6 / 86400));
    EXPECT_FALSE(a < a.AddDays(0.4 / 86400));
    EXPECT_TRUE(a < a.AddDays(0.6 / 86400));
    EXPECT_TRUE(a <= a.AddDays(0.4 / 86400));
    // Whole days count with the same tolerance: a hair under one day is one day.
    EXPECT_EQ(DateTime::WholeDaysBetween(a, a.AddDays(1 - 0.4 / 86400)), 1);
    EXPECT_EQ(DateTime::WholeDaysBetween(a, a.AddDays(1 - 0.6 / 86400)), 0);
    // The count is signed, and February 2024 has 29 days.
    EXPECT_EQ(DateTime::WholeDaysBetween(DateTime(2024, 3, 1), DateTime(2024, 2, 1)), -29);
}

TEST(DateTime, NullAndInvalidCompareOnlyWithTheirOwnState) {
    const DateTime none;
    const DateTime bad = DateTime::Invalid();
    const DateTime day(2024, 1, 1);
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none, DateTime::Null());
    EXPECT_EQ(bad, DateTime::Invalid());
    EXPECT_NE(none, bad);
    EXPECT_NE(none, day);
    // Every ordering against a real date is false, even <=, so a false < does not prove the
    // opposite order.
    for (const DateTime& d : {none, bad}) {
        EXPECT_FALSE(d < day);
        EXPECT_FALSE(d > day);
        EXPECT_FALSE(day < d);
        EXPECT_FALSE(day > d);
        EXPECT_FALSE(d <= day);
    }
    EXPECT_EQ(none.ToDBString(), "");
}

TEST(DateTime, StoredFourteenDigitForm) {
    EXPECT_EQ(DateTime(2015, 3, 21).ToDBString(), "20150321000000");
    EXPECT_EQ(DateTime(1899, 12, 29, 6, 5, 4).ToDBString(), "18991229060504");
    for (const char* text : {"20150321000000", "20240229235959", "01000101000000", "99991231235959"})
        EXPECT_EQ(DateTime::FromDBString(text).ToDBString(), text);
    // Fourteen digits that name an impossible day give invalid; a wrong length or letters give
    // null.
    EXPECT_EQ(DateTime::FromDBString("20230229000000").GetStatus(), DateTime::invalid);
    for (const char* text : {"", "2015032100000", "201503210000000", "2015-03-21 00:0", "abcdefghijklmn"})
        EXPECT_TRUE(DateTime::FromDBString(text).IsNull()) << text;
}

TEST(DateTime, PartsAndDayArithmeticAcrossMonthAndYearEnds) {
    EXPECT_EQ(DateTime(2024, 2, 28).AddDays(1).ToIsoString(), "2024-02-29 00:00:00");
    EXPECT_EQ(DateTime(2023, 2, 28).AddDays(1).ToIsoString(), "2023-03-01 00:00:00");
    EXPECT_EQ(DateTime(2023, 12, 31).AddDays(1).ToIsoString(), "2024-01-01 00:00:00");
    // 1 January 1900 is day 2, so this steps across zero to day -1.
    EXPECT_EQ(DateTime(1900, 1, 1).AddDays(-3).ToIsoString(), "1899-12-29 00:00:00");
    // This start is stored as -1.75. Adding 0.5 to that number directly would give -1.25, which is
    // 06:00 on the same day and so earlier; the sum has to follow real time.
    EXPECT_EQ(DateTime(1899, 12, 29, 18, 0, 0).AddDays(0.5).ToIsoString(), "1899-12-30 06:00:00");
    // Weekdays count from Sunday as 1.
    EXPECT_EQ(DateTime(2024, 12, 17).GetDayOfWeek(), 3); // a Tuesday
    EXPECT_EQ(DateTime(2024, 12, 31).GetDayOfYear(), 366);
    EXPECT_EQ(DateTime(2024, 6, 1, 13, 45, 10).DateOnly().ToIsoString(), "2024-06-01 00:00:00");
}
