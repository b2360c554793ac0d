#pragma once
// A money amount as a 64-bit count of ten-thousandths, with a null state for "no amount".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Text.h"

namespace platform {

class Currency {
public:
    static constexpr int64_t kScale = 10000;

    Currency() = default; // zero, valid
    static Currency FromUnits(int64_t units, int64_t tenThousandths = 0);
    static Currency FromRaw(int64_t raw);
    static Currency FromDouble(double amount); // rounded to the nearest ten-thousandth
    static Currency Null();

    bool IsNull() const { return m_null; }
    void SetNull() { m_null = true; }
    int64_t Raw() const { return m_raw; }
    double ToDouble() const { return static_cast<double>(m_raw) / kScale; }

    // The stored form: "." as decimal point whatever the locale, no trailing zeros ("12.5", "-3",
    // "0.0001"); empty for a null amount.
    std::string ToString() const;
    // Reads "." or "," as decimal point, an optional sign, at most four decimals; leading and
    // trailing blanks are ignored. Empty text gives a null amount; anything else unreadable gives
    // nothing.
    static std::optional<Currency> Parse(std::string_view text);
    // An amount a user typed, written with the marks of the interface language as
    // ParseTypedNumber reads numbers ("1,000.50" in English, "1.000,50" in Spanish), at most four
    // decimals. Empty text gives a null amount; text that could be read two ways or is no amount
    // gives nothing.
    static std::optional<Currency> ParseTyped(std::string_view text, NumberMarks marks);

    Currency operator+(const Currency& o) const { return FromRaw(m_raw + o.m_raw); }
    Currency operator-(const Currency& o) const { return FromRaw(m_raw - o.m_raw); }
    Currency& operator+=(const Currency& o) { m_raw += o.m_raw; m_null = m_null && o.m_null; return *this; }
    bool operator==(const Currency& o) const { return m_null == o.m_null && (m_null || m_raw == o.m_raw); }
    bool operator<(const Currency& o) const { return m_raw < o.m_raw; }

private:
    int64_t m_raw = 0;
    bool m_null = false;
};

} // namespace platform
