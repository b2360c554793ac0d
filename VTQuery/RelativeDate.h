#pragma once
// The text form of a date relative to the list's as-of date: a unit letter and a signed count
// ("D-7" is a week ago, "M1" a month from now, "D0" the as-of date). Check lists store this text,
// so reading and writing it must not drift.
#include <string>
#include <string_view>

class CRelativeDate {
public:
    char m_unit = 'D';  // D, W, M, Q or Y
    int m_count = 0;    // 0 or more
    bool m_past = true; // a count of 0 always reads as past

    // Reads any stored text; never fails (unknown forms read as today).
    static CRelativeDate Parse(std::string_view text);
    // What a criterion of a date field stores for a value the host gives it.
    static std::string Normalise(std::string_view text);

    // "%c%d": the unit letter and the count, negative for the past.
    std::string Format() const;
    // Entry of the unit list (0 days .. 4 years) and back.
    int UnitIndex() const;
    static char UnitLetter(int index);
};

// The whole number at the start of a text as C's atoi reads it (leading blanks, one sign, digits;
// 0 without digits), kept inside the 32-bit range.
int ReadWholeNumber(std::string_view text);
// The decimal number at the start of a text as C's atof reads it ("." as the point; 0 when none).
double ReadDecimalNumber(std::string_view text);
