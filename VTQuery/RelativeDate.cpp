/*
 * Turns the stored text of relative dates into a unit, a count and a direction, and back again.
 * Parse picks the unit from the first letter and leaves the signed count to ReadWholeNumber;
 * Format writes the pair back with one fixed letter for each unit. The two number readers take
 * whatever number starts a text and ignore what follows, so malformed text gives a value instead
 * of an error.
 */
#include "VTQuery/RelativeDate.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

// Stops at the first character that is not a digit: " -7 days" gives -7, and "abc" gives 0.
int ReadWholeNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    // isdigit is defined for unsigned char values, so the cast keeps bytes above 127 valid.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2147483648 keeps long long from overflowing however many digits
        // follow. The limit is one above INT_MAX so that "-2147483648" still reads as INT_MIN; a
        // positive value is brought down to INT_MAX afterwards.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

// Marks out the number first and converts just that stretch: "-.5 kg" leaves "-.5", which gives
// -0.5.
double ReadDecimalNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            digits = true;
        }
    }
    // A lone sign or point has no digits and counts as no number. Past this test the stretch is
    // not empty, so front() below is valid.
    if (!digits)
        return 0.0;
    // from_chars takes no leading "+" and always uses "."
    std::string_view number = text.substr(start, i - start);
    bool negative = false;
    if (number.front() == '+' || number.front() == '-') {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    double value = 0.0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return negative ? -value : value;
}

// Text without a letter counts days: "-7" is 7 days past and "7" is 7 days ahead. "W-2" gives unit
// W, count 2, past.
CRelativeDate CRelativeDate::Parse(std::string_view text) {
    CRelativeDate date;
    int number = 0;
    if (!text.empty()) {
        const char first = text.front();
        if (std::isdigit(static_cast<unsigned char>(first)) || first == '-') {
            number = ReadWholeNumber(text);
        } else {
            switch (first) {
            case 'D':
            case 'M':
                date.m_unit = first;
                break;
            case 'W':
            case 'S':
                // Two letters are read for the same unit but one is kept, so "S3" is written back
                // by Format as "W3".
                date.m_unit = 'W';
                break;
            case 'Q':
            case 'C':
                date.m_unit = 'Q';
                break;
            case 'Y':
            case 'A':
                date.m_unit = 'Y';
                break;
            default:
                // Returns the defaults, and any digits after an unknown letter are ignored: "X5"
                // reads as "D0".
                return date;
            }
            number = ReadWholeNumber(text.substr(1));
        }
    }
    date.m_past = number <= 0;
    // INT_MIN has no positive twin; a count that large means nothing to a herd anyway.
    date.m_count = number == INT_MIN ? INT_MAX : (number < 0 ? -number : number);
    return date;
}

// Puts the day letter before a bare number, so "-7" becomes "D-7". Text that starts with anything
// else passes through unchanged and unchecked.
std::string CRelativeDate::Normalise(std::string_view text) {
    if (text.empty())
        return "D0";
    if (std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-')
        return "D" + std::string(text);
    return std::string(text);
}

std::string CRelativeDate::Format() const {
    // A count of 0 is marked past, yet its negation is still 0, so the result is "D0" without a
    // minus sign.
    const long long signedCount = m_past ? -static_cast<long long>(m_count) : m_count;
    return std::string(1, m_unit) + std::to_string(signedCount);
}

int CRelativeDate::UnitIndex() const {
    switch (m_unit) {
    case 'W':
        return 1;
    case 'M':
        return 2;
    case 'Q':
        return 3;
    case 'Y':
        return 4;
    default:
        return 0;
    }
}

// Undoes UnitIndex: index 3 gives 'Q', which UnitIndex maps back to 3. An index outside 0 to 4
// gives days.
char CRelativeDate::UnitLetter(int index) {
    static constexpr char letters[] = {'D', 'W', 'M', 'Q', 'Y'};
    return index >= 0 && index < 5 ? letters[index] : 'D';
}
