/*
 * Pins down how a stored relative date such as D-7 is read, tidied and written, and how two number
 * readers treat text that is only partly a number. Stored strings run through Parse and the result
 * is compared member by member. Normalise, Format and the readers get direct calls with the
 * expected result beside them. The cases share no state, so their order is free.
 */
#include "VTQuery/RelativeDate.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* stored;
    char unit;
    int count;
    bool past;
};

class RelativeDateParse : public testing::TestWithParam<ParseCase> {};

TEST_P(RelativeDateParse, ReadsUnitCountAndDirection) {
    const ParseCase& c = GetParam();
    const CRelativeDate date = CRelativeDate::Parse(c.stored);
    // The stored text is added to the message because a parameterised failure otherwise names only
    // a case number.
    EXPECT_EQ(date.m_unit, c.unit) << c.stored;
    EXPECT_EQ(date.m_count, c.count) << c.stored;
    EXPECT_EQ(date.m_past, c.past) << c.stored;
}

// S, C and A are read as W, Q and Y, and a count without a letter is in days. A zero count is
// expected as past, whether written, as in D0, or missing, as in M.
INSTANTIATE_TEST_SUITE_P(StoredForms, RelativeDateParse,
                         testing::Values(ParseCase{"", 'D', 0, true}, ParseCase{"D0", 'D', 0, true},
                                         ParseCase{"D-7", 'D', 7, true}, ParseCase{"M1", 'M', 1, false},
                                         ParseCase{"W-2", 'W', 2, true}, ParseCase{"S2", 'W', 2, false},
                                         ParseCase{"Q3", 'Q', 3, false}, ParseCase{"C-1", 'Q', 1, true},
                                         ParseCase{"Y-1", 'Y', 1, true}, ParseCase{"A4", 'Y', 4, false},
                                         ParseCase{"5", 'D', 5, false}, ParseCase{"-3", 'D', 3, true},
                                         ParseCase{"M", 'M', 0, true}, ParseCase{"Dx", 'D', 0, true},
                                         ParseCase{"D+4", 'D', 4, false},
                                         // Lower-case letters and anything else read as today.
                                         ParseCase{"d-7", 'D', 0, true}, ParseCase{"X5", 'D', 0, true},
                                         // Counts beyond 32 bits are held at the limit instead of wrapping.
                                         ParseCase{"D-99999999999", 'D', 2147483647, true},
                                         ParseCase{"D-2147483648", 'D', 2147483647, true}));

TEST(RelativeDate, NormalisesWhatTheHostGives) {
    EXPECT_EQ(CRelativeDate::Normalise(""), "D0");
    EXPECT_EQ(CRelativeDate::Normalise("5"), "D5");
    EXPECT_EQ(CRelativeDate::Normalise("-14"), "D-14");
    // Text that already has a letter passes through unchanged, so S-1 keeps its S here, while
    // Parse followed by Format turns S into W.
    EXPECT_EQ(CRelativeDate::Normalise("W2"), "W2");
    EXPECT_EQ(CRelativeDate::Normalise("S-1"), "S-1");
    EXPECT_EQ(CRelativeDate::Normalise("hello"), "hello");
}

TEST(RelativeDate, WritesLetterAndSignedCount) {
    EXPECT_EQ((CRelativeDate{'D', 0, true}).Format(), "D0");
    // Zero is written without a sign, so the direction is lost: this value comes back from Parse
    // as past.
    EXPECT_EQ((CRelativeDate{'D', 0, false}).Format(), "D0");
    EXPECT_EQ((CRelativeDate{'W', 3, true}).Format(), "W-3");
    EXPECT_EQ((CRelativeDate{'Y', 1, false}).Format(), "Y1");
    // Forms read with an alternative letter are written with the main one.
    EXPECT_EQ(CRelativeDate::Parse("S-2").Format(), "W-2");
    EXPECT_EQ(CRelativeDate::Parse("-3").Format(), "D-3");
}

TEST(RelativeDate, ReadsNumbersAsCDoes) {
    EXPECT_EQ(ReadWholeNumber("12"), 12);
    // Leading blanks are skipped and reading stops at the first character that does not fit.
    EXPECT_EQ(ReadWholeNumber("  -4x"), -4);
    EXPECT_EQ(ReadWholeNumber("12.9"), 12);
    EXPECT_EQ(ReadWholeNumber("3 days ago"), 3);
    EXPECT_EQ(ReadWholeNumber("abc"), 0);
    EXPECT_EQ(ReadWholeNumber(""), 0);
    EXPECT_DOUBLE_EQ(ReadDecimalNumber("12.34"), 12.34);
    EXPECT_DOUBLE_EQ(ReadDecimalNumber("-.5"), -0.5);
    EXPECT_DOUBLE_EQ(ReadDecimalNumber("7 lbs"), 7.0);
    EXPECT_DOUBLE_EQ(ReadDecimalNumber("."), 0.0);
    EXPECT_DOUBLE_EQ(ReadDecimalNumber("West"), 0.0);
}

} // namespace
