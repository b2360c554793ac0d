#include "model/Formatting.h"

#include "database/AbbreviationsRS.h"
#include "database/TranslationMap.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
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

std::string FormatDecimal(double value, int decimals) {
    // Rounded as printf rounds, sign included: a small loss shows as "-0.0", not as no change.
    char buf[400];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::max(decimals, 0));
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

std::string FormatCurrency(const platform::Currency& value, const char* symbol, bool withSymbol) {
    const int64_t raw = value.Raw();
    const uint64_t magnitude = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", raw < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 10000),
                  static_cast<unsigned long long>(magnitude % 10000 / 100));
    std::string text = buf;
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
    const std::string& month = GetMonthName(date.GetMonth());
    char buf[128];
    if (monthAndYearOnly)
        std::snprintf(buf, sizeof buf, "%s %d", month.c_str(), date.GetYear());
    else if (GetInterfaceLanguage() == kEnglish)
        std::snprintf(buf, sizeof buf, "%s %d, %d", month.c_str(), date.GetDay(), date.GetYear());
    else
        std::snprintf(buf, sizeof buf, "%d %s %d", date.GetDay(), month.c_str(), date.GetYear());
    return buf;
}

bool ParseDisplayDate(std::string_view input, platform::DateTime& date) {
    LoadMonthNames();
    std::string text(input.substr(0, 255));
    for (char& c : text)
        if (c == '-')
            c = ' ';
    // Tokens as the C library's strtok finds them: runs of separators are skipped.
    size_t pos = 0;
    auto token = [&](char separator) -> std::string {
        while (pos < text.size() && text[pos] == separator)
            ++pos;
        if (pos >= text.size())
            return {};
        const size_t end = text.find(separator, pos);
        std::string t = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        return t;
    };
    std::string dayText, monthText;
    if (GetInterfaceLanguage() == kEnglish) {
        monthText = token(' ');
        dayText = token(',');
    } else {
        dayText = token(' ');
        monthText = token(' ');
    }
    const std::string yearText = pos < text.size() ? text.substr(pos) : std::string();
    if (dayText.empty() || monthText.empty() || yearText.empty())
        return false;
    int month = 0;
    for (int i = 1; i <= 12 && month == 0; ++i)
        if (platform::EqualsNoCase(GetMonthName(i), monthText))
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
