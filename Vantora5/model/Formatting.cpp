#include "model/Formatting.h"

#include "database/AbbreviationsRS.h"
#include "database/TranslationMap.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace {

struct MonthNames {
    bool loaded = false;
    std::array<std::string, 12> names;
};

MonthNames& Months() {
    static MonthNames months;
    return months;
}

const char* const kEnglishMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};

void LoadMonthNames() {
    MonthNames& months = Months();
    if (months.loaded)
        return;
    CTranslationMap* map = GetTranslationMap();
    CVTDatabase* db = map ? map->GetDatabase() : nullptr;
    for (int i = 0; i < 12; ++i) {
        const std::string key = kEnglishMonths[i];
        if (!db) {
            months.names[i] = key.substr(0, 3);
            continue;
        }
        months.names[i] = key;
        try {
            CAbbreviationsRS rs(db);
            rs.m_strFilter = "LookupKey = '" + key + "'";
            rs.Open();
            if (!rs.IsEOF()) {
                std::string name;
                switch (GetInterfaceLanguage()) {
                case kSpanish: name = rs.m_Spanish; break;
                case kTurkish: name = rs.m_Turkish; break;
                case kPortuguese: name = rs.m_Portuguese; break;
                default: name = rs.m_English; break;
                }
                months.names[i] = name.empty() ? rs.m_English : name;
            }
        } catch (CVTDBException&) {
            months.names[i] = key;
        }
    }
    months.loaded = true;
}

// Leading blanks, then digits up to the first other character; 0 without digits.
int ReadNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    int n = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 100000; ++i) {
        n = n * 10 + (text[i] - '0');
        any = true;
    }
    return any ? n : -1;
}

} // namespace

std::string FormatInteger(int value) { return std::to_string(value); }

namespace {

// The fixed form of a finite value below 2^52 with up to three decimals, worked out exactly from the
// value's binary form: its digits are those of the exact value rounded to the decimals, a tie to
// the even digit, as printf and std::to_chars round. False for any other value (the caller takes
// the general route).
bool FormatSmallDecimal(double value, int decimals, std::string& out) {
    static constexpr uint64_t kPowers[] = {1, 10, 100, 1000};
    if (decimals < 0 || decimals > 3)
        return false;
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    if (biased == 0x7FF)
        return false; // not a number, or infinite
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    if (biased != 0)
        mantissa |= uint64_t{1} << 52;
    const int exponent = biased == 0 ? -1074 : biased - 1075; // value = mantissa * 2^exponent
    if (exponent >= 0)
        return false;
    const uint64_t power = kPowers[decimals];
    const uint64_t scaled = mantissa * power; // below 2^63
    const int shift = -exponent;
    uint64_t units = 0; // the value in units of the last decimal, rounded
    if (shift < 64) {
        units = scaled >> shift;
        const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
        const uint64_t half = uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (units & 1) != 0))
            ++units;
    } // else below half a unit: 0
    char buf[32];
    char* p = buf;
    if (bits >> 63)
        *p++ = '-'; // a small loss shows as "-0.0"
    p = std::to_chars(p, buf + sizeof buf, units / power).ptr;
    if (decimals > 0) {
        *p++ = '.';
        uint64_t fraction = units % power;
        for (int i = decimals - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        p += decimals;
    }
    out.assign(buf, p);
    return true;
}

} // namespace

std::string FormatDecimal(double value, int decimals) {
    // Rounded as printf rounds, sign included: a small loss shows as "-0.0", not as no change.
    std::string text;
    if (FormatSmallDecimal(value, decimals, text))
        return text;
    char buf[400];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::max(decimals, 0));
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

std::string FormatCurrency(const platform::Currency& value, const char* symbol, bool withSymbol) {
    const int64_t raw = value.Raw();
    const uint64_t magnitude = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    char buf[48];
    char* p = buf;
    if (raw < 0)
        *p++ = '-';
    p = std::to_chars(p, buf + sizeof buf, magnitude / 10000).ptr;
    const uint64_t cents = magnitude % 10000 / 100;
    *p++ = '.';
    *p++ = static_cast<char>('0' + cents / 10);
    *p++ = static_cast<char>('0' + cents % 10);
    std::string text(buf, p);
    if (!withSymbol)
        return text;
    if (GetInterfaceLanguage() == kTurkish)
        return text + "(000)TL";
    return std::string(symbol ? symbol : "$") + text;
}

const std::string& GetMonthName(int month) {
    LoadMonthNames();
    return Months().names[static_cast<size_t>(std::clamp(month, 1, 12) - 1)];
}

void ResetMonthNames() { Months().loaded = false; }

std::string FormatDisplayDate(const platform::DateTime& date, bool monthAndYearOnly) {
    LoadMonthNames();
    if (!date.IsValid())
        return {};
    // As far as a C string reaches, and no longer than the 127 characters the text always had room for.
    const std::string_view month = GetMonthName(date.GetMonth()).c_str();
    std::string text; // most dates fit the string itself, without a block of their own
    auto number = [&text](int n) {
        char digits[16];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
    };
    if (monthAndYearOnly) {
        text += month;
        text += ' ';
    } else if (GetInterfaceLanguage() == kEnglish) {
        text += month;
        text += ' ';
        number(date.GetDay());
        text += ", ";
    } else {
        number(date.GetDay());
        text += ' ';
        text += month;
        text += ' ';
    }
    number(date.GetYear());
    if (text.size() > 127)
        text.resize(127);
    return text;
}

bool ParseDisplayDate(std::string_view input, platform::DateTime& date) {
    LoadMonthNames();
    char buffer[255];
    const size_t length = std::min(input.size(), sizeof buffer);
    std::replace_copy(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(length), buffer, '-', ' ');
    const std::string_view text(buffer, length);
    // Tokens as the C library's strtok finds them: runs of separators are skipped.
    size_t pos = 0;
    auto token = [&](char separator) -> std::string_view {
        while (pos < text.size() && text[pos] == separator)
            ++pos;
        if (pos >= text.size())
            return {};
        const size_t end = text.find(separator, pos);
        const std::string_view t =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        return t;
    };
    std::string_view dayText, monthText;
    if (GetInterfaceLanguage() == kEnglish) {
        monthText = token(' ');
        dayText = token(',');
    } else {
        dayText = token(' ');
        monthText = token(' ');
    }
    const std::string_view yearText = pos < text.size() ? text.substr(pos) : std::string_view();
    if (dayText.empty() || monthText.empty() || yearText.empty())
        return false;
    int month = 0;
    const std::array<std::string, 12>& names = Months().names; // loaded above
    for (int i = 1; i <= 12 && month == 0; ++i)
        if (platform::EqualsNoCase(names[static_cast<size_t>(i - 1)], monthText))
            month = i;
    if (month == 0)
        return false;
    const int day = ReadNumber(dayText);
    int year = ReadNumber(yearText);
    if (day < 0 || year < 0)
        return false;
    if (year < 100)
        year += year > 50 ? 1900 : 2000;
    const platform::DateTime parsed(year, month, day);
    if (!parsed.IsValid())
        return false;
    date = parsed;
    return true;
}
