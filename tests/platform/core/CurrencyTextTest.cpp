/*
 * Pins down how amounts, typed numbers, names and paths become text and are read back. Amounts
 * count whole ten-thousandths, so parsing is compared by raw integers and the stored form by
 * strings. Typed text goes through readers that take a language's marks, and the results are
 * checked against the stored-form parsers, which ties the two notations together. The tests share
 * no data, but one switches the process-wide numeric locale and puts it back at its end.
 */
#include "platform/core/Currency.h"
#include "platform/core/Text.h"

#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>

using platform::Currency;

// The second argument of FromUnits counts ten-thousandths: 12 and 5000 make raw 125000, written as
// 12.5. Null is written as empty text, not as 0.
TEST(Currency, StoredFormUsesPointAndNoTrailingZeros) {
    EXPECT_EQ(Currency::FromUnits(12, 5000).ToString(), "12.5");
    EXPECT_EQ(Currency::FromUnits(-3).ToString(), "-3");
    EXPECT_EQ(Currency::FromRaw(1).ToString(), "0.0001");
    EXPECT_EQ(Currency::FromRaw(-1).ToString(), "-0.0001");
    EXPECT_EQ(Currency::Null().ToString(), "");
}

// Parse takes no language, so either mark is the decimal one. Empty text succeeds with a null
// amount, which keeps "nothing entered" apart from a refusal, where the optional itself is empty.
TEST(Currency, ParsesPointOrCommaAndRefusesGarbage) {
    EXPECT_EQ(Currency::Parse("12.50")->Raw(), 125000);
    EXPECT_EQ(Currency::Parse("12,50")->Raw(), 125000);
    EXPECT_EQ(Currency::Parse(" -0.0001 ")->Raw(), -1);
    EXPECT_EQ(Currency::Parse("7")->Raw(), 70000);
    EXPECT_TRUE(Currency::Parse("")->IsNull());
    // 1.23456 has one decimal more than an amount can hold and is refused rather than rounded; the
    // last text is beyond the range.
    for (const char* bad : {"1.2.3", "1.23456", "abc", "-", "1e3", "99999999999999999999"})
        EXPECT_FALSE(Currency::Parse(bad).has_value()) << bad;
}

// Amounts and numbers a user types, as each language writes them; nothing is ever read as another
// amount.
TEST(Currency, TypedAmountsFollowTheLanguageMarks) {
    using platform::kCommaDecimal;
    using platform::kPointDecimal;
    // An empty stored text means the input is accepted as a null amount; only nullptr means
    // refusal.
    struct Case {
        platform::NumberMarks marks;
        const char* typed;
        const char* stored; // nullptr: refused
    };
    // A group mark needs exactly three digits after it, so 1,000 passes and 1,00 does not. With a
    // decimal comma, a point is read as decimal where it cannot be grouping, as in 12.50 or 0.500.
    // 1.500.000 can only be grouped, while 1.000 fits both readings and is refused.
    const Case cases[] = {
        {kPointDecimal, "1,000", "1000"},        {kPointDecimal, "1,000.00", "1000"},
        {kPointDecimal, "1000.5", "1000.5"},     {kPointDecimal, " -12,345,678.25 ", "-12345678.25"},
        {kPointDecimal, "+.5", "0.5"},           {kPointDecimal, "", ""},
        {kPointDecimal, "1,00", nullptr},        {kPointDecimal, "1,5", nullptr},
        {kPointDecimal, "1,000,00", nullptr},    {kPointDecimal, "1.000,00", nullptr},
        {kPointDecimal, "0,500", nullptr},       {kPointDecimal, "1.23456", nullptr},
        {kPointDecimal, "$5", nullptr},          {kPointDecimal, "1 000", nullptr},
        {kPointDecimal, "-", nullptr},           {kPointDecimal, ".", nullptr},
        {kCommaDecimal, "1.000,00", "1000"},     {kCommaDecimal, "1000,5", "1000.5"},
        {kCommaDecimal, "1.500.000", "1500000"}, {kCommaDecimal, "12.50", "12.5"},  // the number pad's point
        {kCommaDecimal, "0.500", "0.5"},         {kCommaDecimal, "1.000", nullptr}, // a thousand, or one
        {kCommaDecimal, "1,000.00", nullptr},    {kCommaDecimal, "1.50,0", nullptr},
        {kCommaDecimal, "1,2,3", nullptr},       {kCommaDecimal, "99999999999999999999", nullptr},
    };
    for (const Case& c : cases) {
        const auto amount = Currency::ParseTyped(c.typed, c.marks);
        const auto number = platform::ParseTypedNumber(c.typed, c.marks);
        SCOPED_TRACE(std::string(c.typed) + (c.marks.decimal == ',' ? " (decimal comma)" : ""));
        if (!c.stored) {
            EXPECT_FALSE(amount.has_value());
            // Too many decimals for an amount is still a number.
            const std::string_view typed(c.typed);
            // The view makes this a comparison of characters; two plain pointers would be compared
            // by address.
            if (typed != "1.23456") {
                EXPECT_FALSE(number.has_value());
            }
            continue;
        }
        // The amount is dereferenced next, so a missing one has to end the test here.
        ASSERT_TRUE(amount.has_value());
        EXPECT_EQ(amount->ToString(), c.stored);
        if (*c.stored) {
            EXPECT_EQ(number, platform::ParseDouble(c.stored));
        } else {
            // Empty text is a null amount, but there is no null number, so the number reader
            // returns nothing.
            EXPECT_FALSE(number.has_value());
        }
    }
}

// Whole numbers, and numbers a double cannot hold as typed, go through the same reader; what the
// program shows for typing is read back as the same value in every language.
TEST(Text, TypedWholeNumbersLimitsAndTheShownForm) {
    using platform::kCommaDecimal;
    using platform::kPointDecimal;
    EXPECT_EQ(platform::ParseTypedWhole("1,500", kPointDecimal), 1500);
    EXPECT_EQ(platform::ParseTypedWhole(" -1.500.000 ", kCommaDecimal), -1500000);
    EXPECT_EQ(platform::ParseTypedWhole("+7", kPointDecimal), 7);
    // 18O ends in the letter O, not a zero. 1,0 fails because its group has one digit.
    for (const char* bad : {"1.5", "1,0", "", "-", "18O", "x55", "1e3"})
        EXPECT_FALSE(platform::ParseTypedWhole(bad, kPointDecimal).has_value()) << bad;
    EXPECT_FALSE(platform::ParseTypedWhole("1.500", kCommaDecimal).has_value()); // reads two ways
    EXPECT_FALSE(platform::ParseTypedWhole("2,5", kCommaDecimal).has_value());

    // Fifteen digits a double holds exactly; more are no number, however they are grouped.
    EXPECT_EQ(platform::ParseTypedNumber("999999999999999", kPointDecimal), 999999999999999.0);
    // Leading zeros do not use up the fifteen digits: only 1 and 5 count here.
    EXPECT_EQ(platform::ParseTypedNumber("000000000000000001.5", kPointDecimal), 1.5);
    EXPECT_EQ(platform::ParseTypedWhole("999,999,999,999,999", kPointDecimal), 999999999999999LL);
    // The last text is grouped correctly for a decimal comma, so its seventeen digits are the sole
    // reason to refuse it.
    for (const char* bad : {"1000000000000000", "1234567890123456789012345", "1.234.567.890.123.456,5"})
        EXPECT_FALSE(platform::ParseTypedNumber(bad, kCommaDecimal).has_value()) << bad;
    // These two are 1e399, which would overflow a double to infinity, and 1e-399, which would sink
    // to zero. Both must be refused, not turned into another value.
    EXPECT_FALSE(platform::ParseTypedNumber("1" + std::string(399, '0'), kPointDecimal).has_value());
    EXPECT_FALSE(platform::ParseTypedNumber("0." + std::string(398, '0') + "1", kPointDecimal).has_value());
    // The C library's own number parsing accepts infinity, NaN and hexadecimal forms, so a reader
    // of typed text has to rule them out itself.
    for (const char* bad : {"inf", "nan", "-inf", "0x10", "1,2,3"})
        EXPECT_FALSE(platform::ParseTypedNumber(bad, kCommaDecimal).has_value()) << bad;

    // The second argument is the number of decimals, and -1 writes as many as the value needs. No
    // group marks are written, and minus zero loses its sign.
    EXPECT_EQ(platform::FormatTypedNumber(-1500.25, 2, kCommaDecimal), "-1500,25");
    EXPECT_EQ(platform::FormatTypedNumber(40.5, 2, kPointDecimal), "40.50");
    EXPECT_EQ(platform::FormatTypedNumber(12.345, -1, kCommaDecimal), "12,345");
    EXPECT_EQ(platform::FormatTypedNumber(3.0, -1, kCommaDecimal), "3");
    EXPECT_EQ(platform::FormatTypedNumber(-0.0, -1, kPointDecimal), "0");
    EXPECT_EQ(platform::StoredToTypedNumber("12.345", kCommaDecimal), "12,345");
    EXPECT_EQ(platform::StoredToTypedNumber("12.345", kPointDecimal), "12.345");
    // Text that is no number passes through unchanged.
    EXPECT_EQ(platform::StoredToTypedNumber("abc", kCommaDecimal), "abc");
    for (double value : {12.345, 1500.25, -0.5, 0.1, 1234567.125, 100.0})
        for (platform::NumberMarks marks : {kPointDecimal, kCommaDecimal}) {
            SCOPED_TRACE(value);
            // With -1 nothing may be lost, so the very same double has to come back under both
            // sets of marks.
            EXPECT_EQ(platform::ParseTypedNumber(platform::FormatTypedNumber(value, -1, marks), marks),
                      value);
            // Two decimals round the value, so the expected number is the rounded one, not the
            // original 12.345.
            EXPECT_EQ(platform::ParseTypedNumber(platform::FormatTypedNumber(value, 2, marks), marks),
                      platform::ParseDouble(platform::FormatFixed(value, 2)));
        }
}

// The literals are split after \xF1 because a hex escape would take the following a as another
// digit. F1 before a plain letter is not valid UTF-8, which brings in the Windows-1252 reading;
// valid UTF-8 stays as it is.
TEST(Text, Windows1252FallbackAndEightBitForm) {
    EXPECT_EQ(platform::DecodeStoredText("Pe\xF1" "a"), "Peña");
    EXPECT_EQ(platform::DecodeStoredText("Peña"), "Peña");
    EXPECT_EQ(platform::DecodeStoredText("\x80"), "€");
    EXPECT_EQ(platform::ToWindows1252("Peña €"), "Pe\xF1" "a \x80");
    // One question mark stands for each character, not each byte: these two take five bytes in
    // UTF-8.
    EXPECT_EQ(platform::ToWindows1252("ğ漢"), "??");
}

// Ñandú has five characters in seven bytes. Cutting aé after two bytes would leave half of the é.
TEST(Text, CharacterCountsNeverSplitACharacter) {
    EXPECT_EQ(platform::CharCount("Ñandú"), 5u);
    EXPECT_EQ(platform::TruncateChars("Ñandú", 4), "Ñand");
    EXPECT_EQ(platform::TruncateChars("aé", 2), "aé");
    EXPECT_EQ(platform::TruncateChars("abc", 10), "abc");
}

TEST(Text, OneFoldForNames) {
    EXPECT_TRUE(platform::EqualsNoCase("ÑANDÚ", "ñandú"));
    EXPECT_TRUE(platform::EqualsNoCase("Holstein", "HOLSTEIN"));
    EXPECT_FALSE(platform::EqualsNoCase("Holstein", "Holstei"));
    // Only letters fold: characters 32 apart that are not letters stay different.
    EXPECT_FALSE(platform::EqualsNoCase("[x]", "{x}"));
    EXPECT_FALSE(platform::EqualsNoCase("a@", "a`"));
    EXPECT_TRUE(platform::EqualsNoCase("", ""));
    // Whether ß equals SS is left open; the two functions only have to agree.
    EXPECT_EQ(platform::EqualsNoCase("Straße", "STRASSE"), platform::CompareNoCase("Straße", "STRASSE") == 0);
    // Plain byte order would put the capital B before the small a.
    EXPECT_LT(platform::CompareNoCase("apple", "Banana"), 0);
    // Folding changes case only: Ñ does not become n.
    EXPECT_GT(platform::CompareNoCase("Ñu", "nu"), 0);
}

TEST(Text, NumbersUseThePointUnderACommaLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the text behind the returned pointer.
    const std::string saved = old ? old : "C";
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "es_ES.UTF-8")) << "scripts/deps makes this locale";
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    char viaPrintf[16];
    std::snprintf(viaPrintf, sizeof viaPrintf, "%.1f", 2.5);
    EXPECT_STREQ(viaPrintf, "2,5"); // the locale is really in force
    EXPECT_EQ(platform::FormatFixed(2.5, 2), "2.50");
    // A value that rounds to zero must not keep its minus sign.
    EXPECT_EQ(platform::FormatFixed(-0.001, 2), "0.00");
    EXPECT_EQ(platform::ParseDouble("2.5"), 2.5);
    EXPECT_FALSE(platform::ParseDouble("2,5").has_value());
    // The flag alone decides whether a comma is decimal; the comma locale is in force for both
    // calls.
    EXPECT_EQ(platform::ParseUserNumber("2,5", true), 2.5);
    EXPECT_FALSE(platform::ParseUserNumber("2,5", false).has_value());
    EXPECT_EQ(Currency::Parse("12.50")->ToString(), "12.5");
    // The locale belongs to the whole process, so tests that run later would otherwise inherit the
    // comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Text, PathsAndWildcardsIgnoreLetterCase) {
    EXPECT_TRUE(platform::HasExtension("/farm/Herd.HRDX", "hrdx"));
    EXPECT_TRUE(platform::HasExtension("C:\\farm\\herd.hrd", ".HRD"));
    // A point in a folder name starts no extension.
    EXPECT_FALSE(platform::HasExtension("/farm.data/herd", "data"));
    EXPECT_TRUE(platform::WildcardMatch("2401051830A.AIC", "240105*.aic"));
    EXPECT_TRUE(platform::WildcardMatch("abc", "a?c"));
    // A pattern has to cover the whole name, and ? stands for exactly one character.
    EXPECT_FALSE(platform::WildcardMatch("abcd", "a?c"));
    EXPECT_EQ(platform::FileNamePart("a/b\\c.txt"), "c.txt");
    EXPECT_EQ(platform::FolderPart("a/b/c.txt"), "a/b");
}
