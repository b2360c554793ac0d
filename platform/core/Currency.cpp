/*
 * Converts money amounts between text, doubles and the raw count of ten-thousandths. The factories
 * and the parser all end in FromRaw or Null, so the null flag is set in one place here. Typed text
 * is first normalized by its number marks and then takes the same path as stored text through
 * Parse. An empty optional means unreadable text, while a null amount means blank text.
 */
#include "platform/core/Currency.h"

#include <cmath>
#include <limits>

namespace platform {

// Both parts carry their own sign: -2.5 is units -2 with -5000, since -2 and 5000 give -1.5.
Currency Currency::FromUnits(int64_t units, int64_t tenThousandths) {
    return FromRaw(units * kScale + tenThousandths);
}

Currency Currency::FromRaw(int64_t raw) {
    Currency c;
    c.m_raw = raw;
    return c;
}

Currency Currency::FromDouble(double amount) { return FromRaw(std::llround(amount * kScale)); }

// The raw count stays 0, so adding a null amount with += leaves the sum unchanged.
Currency Currency::Null() {
    Currency c;
    c.m_null = true;
    return c;
}

std::string Currency::ToString() const {
    if (m_null)
        return {};
    const bool negative = m_raw < 0;
    // Work in unsigned so that the smallest value does not overflow.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(m_raw) : static_cast<uint64_t>(m_raw);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / kScale);
    uint64_t frac = magnitude % kScale;
    if (frac != 0) {
        std::string digits = std::to_string(frac);
        // Restores the leading zeros lost as a number: a remainder of 1 becomes "0001", and 5000
        // is cut to "5" below.
        digits.insert(0, 4 - digits.size(), '0');
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        text += '.' + digits;
    }
    return text;
}

std::optional<Currency> Currency::Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty())
        return Null();
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    uint64_t units = 0;
    uint64_t frac = 0;
    int fracDigits = 0;
    bool anyDigit = false;
    bool inFraction = false;
    constexpr uint64_t kMaxUnits = std::numeric_limits<int64_t>::max() / kScale;
    for (char c : text) {
        if (c == '.' || c == ',') {
            if (inFraction)
                return std::nullopt;
            inFraction = true;
        } else if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (inFraction) {
                if (++fracDigits > 4)
                    return std::nullopt;
                frac = frac * 10 + static_cast<uint64_t>(c - '0');
            } else {
                units = units * 10 + static_cast<uint64_t>(c - '0');
                // Checked after each digit, so the next multiplication by ten cannot wrap.
                if (units > kMaxUnits)
                    return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    // A lone sign or point is refused, but ".5" and "5." pass.
    if (!anyDigit)
        return std::nullopt;
    // Scales to four decimals: "12.5" has frac 5, which becomes 5000, giving raw 125000.
    for (int i = fracDigits; i < 4; ++i)
        frac *= 10;
    const int64_t raw = static_cast<int64_t>(units * kScale + frac);
    return FromRaw(negative ? -raw : raw);
}

std::optional<Currency> Currency::ParseTyped(std::string_view text, NumberMarks marks) {
    if (Trim(text).empty())
        return Null();
    // Parse alone would take the comma in "1,000" as a decimal point and return 1.
    const auto normalized = NormalizeTypedNumber(text, marks);
    if (!normalized)
        return std::nullopt;
    return Parse(*normalized);
}

} // namespace platform
