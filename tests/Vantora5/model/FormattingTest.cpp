/*
 * Checks the text forms of numbers, money and dates, and the reading of dates back from their
 * display form. Language, translation map and month names are state shared by the whole process: a
 * test sets the language, resets the month names so that they are looked up again, and puts
 * everything back at the end. Decimals are compared with the standard library's own conversion,
 * dates with a small database built by the fixture and with the program's own translation
 * resource.
 */
#include "database/TranslationMap.h"
#include "model/Formatting.h"
#include "support/HerdFixture.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>

using platform::Currency;
using platform::DateTime;

namespace {

// A translation database holding the month abbreviations (Turkish left empty, as shipped).
class FormattingTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.Path("t.langdb");
        std::string sql = "CREATE TABLE [Abbreviations] ([AbbreviationID] int NOT NULL, [LookupKey] varchar(100) "
                          "NOT NULL, [English] varchar(12), [Spanish] varchar(12), [Turkish] varchar(12), "
                          "[Portuguese] varchar(12), [Flags] int DEFAULT 0);"
                          "CREATE TABLE [Lookup] ([LookupID] int NOT NULL, [LookupText] varchar(255) NOT NULL, "
                          "[English] varchar(255), [Spanish] varchar(255), [Turkish] varchar(255), "
                          "[Portuguese] varchar(255), [Flags] int DEFAULT 0);";
        // Each row holds the lookup key, the English and the Spanish short form. Portuguese is
        // given the English form below, and Turkish an empty text, which leads to the English
        // fallback.
        const char* months[12][3] = {{"January", "Jan", "ene"}, {"February", "Feb", "feb"}, {"March", "Mar", "mar"},
                                     {"April", "Apr", "abr"},   {"May", "May", "may"},      {"June", "Jun", "jun"},
                                     {"July", "Jul", "jul"},    {"August", "Aug", "ago"},   {"September", "Sep", "sep"},
                                     {"October", "Oct", "oct"}, {"November", "Nov", "nov"}, {"December", "Dec", "dic"}};
        for (int i = 0; i < 12; ++i)
            sql += "INSERT INTO Abbreviations VALUES (" + std::to_string(300 + i) + ", '" + months[i][0] + "', '" +
                   months[i][1] + "', '" + months[i][2] + "', '', '" + months[i][1] + "', 0);";
        vttest::MakeDatabaseFile(path, sql);
        // A fatal failure in SetUp keeps the test body from running without a map.
        ASSERT_TRUE(map.Open(path, nullptr));
        SetTranslationMap(&map);
    }
    // The formatter holds a pointer to this fixture's map, so it has to be cleared before the map
    // is destroyed. Language and month names go back too, or later tests would depend on the order
    // they run in.
    void TearDown() override {
        SetTranslationMap(nullptr);
        SetInterfaceLanguage(kEnglish);
        ResetMonthNames();
    }
    // Both steps belong together: without the reset, month names of the previous language could
    // still be in use.
    void Language(int language) {
        SetInterfaceLanguage(language);
        ResetMonthNames();
    }
    vttest::TempFolder folder;
    std::string path;
    CTranslationMap map;
};

} // namespace

TEST(Formatting, NumbersAndMoney) {
    EXPECT_EQ(FormatInteger(-42), "-42");
    EXPECT_EQ(FormatDecimal(2.5, 2), "2.50");
    EXPECT_EQ(FormatDecimal(2.675, 1), "2.7");
    // The sign of a value that rounds to zero stays, as printf keeps it.
    EXPECT_EQ(FormatDecimal(-0.04, 1), "-0.0");
    // Just past the half, so it rounds away from zero, while -0.04 above rounds to zero and keeps
    // its sign.
    EXPECT_EQ(FormatDecimal(-0.05001, 1), "-0.1");
    EXPECT_EQ(FormatDecimal(0.04, 1), "0.0");
    // Raw amounts count ten-thousandths, and digits past the second decimal are cut, not rounded:
    // 123456 is 12.3456 and gives "12.34". The sign survives a zero whole part, as in "-0.50". A
    // null symbol means "$", and Turkish ignores the given symbol and appends its own ending.
    struct Case {
        Currency value;
        const char* symbol;
        bool withSymbol;
        int language;
        const char* text;
    } cases[] = {
        {Currency::FromRaw(123456), nullptr, false, kEnglish, "12.34"},
        {Currency::FromRaw(123456), nullptr, true, kEnglish, "$12.34"},
        {Currency::FromRaw(125000), "€", true, kSpanish, "€12.50"},
        {Currency::FromRaw(123456), "$", true, kTurkish, "12.34(000)TL"},
        {Currency::FromRaw(-5000), nullptr, false, kEnglish, "-0.50"},
        {Currency::FromRaw(-15000), nullptr, false, kEnglish, "-1.50"},
        {Currency::FromRaw(0), nullptr, true, kEnglish, "$0.00"},
    };
    for (const auto& c : cases) {
        SetInterfaceLanguage(c.language);
        EXPECT_EQ(FormatCurrency(c.value, c.symbol, c.withSymbol), c.text);
    }
    // No fixture cleans up here, so the language is put back by hand.
    SetInterfaceLanguage(kEnglish);
}

// Decimals are written exactly as the general fixed-point conversion writes them: ties of the exact
// binary value to the even digit, other near-halves by their true side, the sign of a negative zero,
// and values past the quick route's reach (large, tiny, many decimals, not a number).
TEST(Formatting, DecimalsAsTheGeneralConversionWritesThem) {
    auto general = [](double value, int decimals) {
        // Large enough for any finite double: at most 309 digits before the point, plus sign,
        // point and the few decimals asked for.
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
        return std::string(buf, r.ptr);
    };
    // Among these, 0.125 is an exact tie at two decimals, whereas 2.675 is stored slightly below
    // its written value and so rounds down to 2.67. 4503599627370495.5 is the last double with a
    // half; from the next value, 2 to the power 52, doubles have no fraction.
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             1.5,
                             2.5,
                             -2.5,
                             0.125,
                             0.375,
                             -0.125,
                             0.05,
                             0.15,
                             2.675,
                             9.995,
                             99.95,
                             -0.04,
                             -0.05,
                             0.0005,
                             0.0015,
                             5e-324,
                             -1e-300,
                             1e15 + 0.5,
                             4503599627370495.5,
                             4503599627370496.0,
                             1e18,
                             -123456.789};
    for (double value : values)
        for (int decimals = 0; decimals <= 4; ++decimals)
            EXPECT_EQ(FormatDecimal(value, decimals), general(value, decimals)) << value << ' ' << decimals;
    // Both are exact ties and go to the even digit: 0.125 down to 0.12, 0.375 up to 0.38.
    EXPECT_EQ(FormatDecimal(0.125, 2), "0.12");
    EXPECT_EQ(FormatDecimal(0.375, 2), "0.38");
    EXPECT_EQ(FormatDecimal(-0.0, 1), "-0.0");
    // Dyadic values (exact ties) and tenths, hundredths and thousandths near halves, both signs.
    uint64_t state = 88172645463325252ull;
    // A xorshift generator with a fixed start, so a failure comes back on every run. The state
    // must not be zero, or it would stay zero.
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 200000; ++i) {
        const uint64_t r = next();
        const double sign = (r & 1) ? -1.0 : 1.0;
        // Three kinds in turn: up to 20 bits over a power of two up to 2048 (3 over 8 is 0.375, an
        // exact tie), multiples of 0.0005 that fall near halves, and full 53-bit values scaled
        // down by up to 89 powers of two.
        const double value =
            i % 3 == 0   ? sign * static_cast<double>(r >> 44) / static_cast<double>(1u << (r >> 8) % 12)
            : i % 3 == 1 ? sign * static_cast<double>(r >> 40) / 2000.0
                         : sign * std::ldexp(static_cast<double>(r >> 11), -static_cast<int>(r % 90));
        const int decimals = static_cast<int>((r >> 4) % 4);
        // Fatal, so one fault does not report itself thousands of times.
        ASSERT_EQ(FormatDecimal(value, decimals), general(value, decimals)) << value << ' ' << decimals;
    }
}

TEST(Formatting, DatesWithoutATranslationDatabase) {
    // Drops names an earlier test may have left, so that the built-in English ones are used.
    ResetMonthNames();
    EXPECT_EQ(FormatDisplayDate(DateTime(2024, 1, 5)), "Jan 5, 2024");
    EXPECT_EQ(FormatDisplayDate(DateTime(2024, 9, 30), true), "Sep 2024");
    // Neither an empty nor an invalid date has a display form; both give empty text.
    EXPECT_EQ(FormatDisplayDate(DateTime()), "");
    EXPECT_EQ(FormatDisplayDate(DateTime::Invalid()), "");
}

TEST_F(FormattingTest, DisplayDatesInEachLanguage) {
    Language(kEnglish);
    EXPECT_EQ(FormatDisplayDate(DateTime(2024, 1, 5)), "Jan 5, 2024");
    EXPECT_EQ(FormatDisplayDate(DateTime(2024, 1, 5), true), "Jan 2024");
    Language(kSpanish);
    EXPECT_EQ(FormatDisplayDate(DateTime(2024, 1, 5)), "5 ene 2024");
    // The time of day is dropped.
    EXPECT_EQ(FormatDisplayDate(DateTime(2024, 12, 25, 13, 0, 0)), "25 dic 2024");
    EXPECT_EQ(FormatDisplayDate(DateTime(2024, 8, 1), true), "ago 2024");
    Language(kTurkish); // no Turkish short forms: the English ones
    EXPECT_EQ(FormatDisplayDate(DateTime(2024, 1, 5)), "5 Jan 2024");
}

TEST_F(FormattingTest, ParsingTheDisplayForm) {
    // Hyphens pass for spaces, but the English form needs its comma. Two-digit years turn at 50:
    // 50 is 2050, 51 is 1951. Only the current language's month names are known, so "5 jan 2024"
    // is refused in Spanish, and days missing from the calendar are refused as well.
    struct Case {
        int language;
        const char* text;
        const char* date; // "" when refused
    } cases[] = {
        {kEnglish, "Jan 5, 2024", "20240105000000"},  {kEnglish, "jan 5, 2024", "20240105000000"},
        {kEnglish, "Jan-5,-2024", "20240105000000"},  {kEnglish, "Jan 5 2024", ""},
        {kEnglish, "Jan 5, 51", "19510105000000"},    {kEnglish, "Jan 5, 50", "20500105000000"},
        {kEnglish, "Feb 30, 2024", ""},               {kEnglish, "Foo 5, 2024", ""},
        {kEnglish, "", ""},                           {kSpanish, "5 ene 2024", "20240105000000"},
        {kSpanish, "31 DIC 1999", "19991231000000"},  {kSpanish, "5 jan 2024", ""},
        {kSpanish, "29 feb 2023", ""},                {kSpanish, "5-ago-24", "20240805000000"},
    };
    for (const auto& c : cases) {
        Language(c.language);
        // A known starting date shows whether a refused text leaves the variable unchanged.
        DateTime date(2000, 1, 1);
        const bool ok = ParseDisplayDate(c.text, date);
        EXPECT_EQ(ok, *c.date != 0) << c.text;
        if (ok)
            EXPECT_EQ(date.ToDBString(), c.date) << c.text;
        else
            EXPECT_EQ(date.ToDBString(), "20000101000000") << c.text; // untouched
    }
}

TEST_F(FormattingTest, DisplayFormReadsBack) {
    for (int language : {kEnglish, kSpanish}) {
        Language(language);
        // All at midnight, because the display form carries no time that could be read back.
        for (const DateTime d : {DateTime(2024, 2, 29), DateTime(1999, 12, 31), DateTime(2030, 7, 4)}) {
            DateTime back;
            ASSERT_TRUE(ParseDisplayDate(FormatDisplayDate(d), back));
            EXPECT_EQ(back, d);
        }
    }
}

TEST(Formatting, ShippedTranslationDatabaseMonths) {
    vttest::TempFolder folder;
    const std::string path = folder.Path("TranslationDB.langdb");
    vttest::WriteResourceFile(387, "DB", path);
    CTranslationMap map;
    ASSERT_TRUE(map.Open(path, nullptr));
    SetTranslationMap(&map);
    const DateTime day(2024, 1, 5);
    // Here Turkish has a short form of its own, "Oca", so the English fallback is not used.
    for (auto [language, text] : {std::pair{kEnglish, "Jan 5, 2024"}, {kSpanish, "5 ene 2024"},
                                  {kPortuguese, "5 jan 2024"}, {kTurkish, "5 Oca 2024"}}) {
        SetInterfaceLanguage(language);
        ResetMonthNames();
        EXPECT_EQ(FormatDisplayDate(day), text);
    }
    // The map is local to this test, so the shared pointer must be cleared before it goes out of
    // scope.
    SetTranslationMap(nullptr);
    SetInterfaceLanguage(kEnglish);
    ResetMonthNames();
}
