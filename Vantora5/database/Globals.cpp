/*
 * Works out dates, corrected milk, converted text and file lists from the arguments; the one thing
 * that changes between calls is the date GetToday keeps. Unusable dates give -1 or an invalid
 * date, and the file name parsers answer false, so callers have to test the result. Session
 * numbers take the longest path: GetAICSessionNumber and GetRCTSessionNumber hand a parser and a
 * name pattern to SessionNumber, which gets the folder's files from ListFilesInFolder and compares
 * the start times read from their names.
 */
#include "database/Globals.h"

#include "platform/core/Text.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

COleDateTime GetToday() {
    // Asking the system for the local date is slow (it reads the time zone), and loading a herd asks
    // for every event; the answer is kept for a second.
    using Clock = std::chrono::steady_clock;
    // A steady clock does not follow changes to the system time, so the age of the answer stays
    // right. Just after midnight the old date can still be returned for up to a second.
    static Clock::time_point asked;
    static COleDateTime today;
    const Clock::time_point now = Clock::now();
    // An invalid date counts as no answer: the next call asks again, however recent the last one
    // was.
    if (!today.IsValid() || now - asked > std::chrono::seconds(1)) {
        today = COleDateTime::Today();
        asked = now;
    }
    return today;
}

int DaysInMonth(const COleDateTime& date) {
    if (!date.IsValid())
        return -1;
    return platform::DaysInMonth(date.GetYear(), date.GetMonth());
}

// Days and weeks go through AddDays; months, quarters and years go through a single month number.
// The result is built from year, month and day alone, so a time of day in the date is dropped,
// even when nothing is added.
COleDateTime AddDateInterval(const COleDateTime& date, int count, char unit, bool subtract) {
    if (!date.IsValid())
        return date;
    int days = 0, months = 0, years = 0;
    switch (unit) {
    case 'D': days = count; break;
    case 'W': days = 7 * count; break;
    case 'M': months = count; break;
    case 'Q': months = 3 * count; break;
    case 'Y': years = count; break;
    default: break;
    }
    // Only splits the count: 5 quarters are 15 months, here 1 year and 3 months, which monthIndex
    // adds up to 15 again.
    if (months >= 12) {
        years += months / 12;
        months %= 12;
    }
    if (subtract) {
        days = -days;
        months = -months;
        years = -years;
    }
    const COleDateTime shifted = date.AddDays(days);
    if (!shifted.IsValid())
        return COleDateTime::Invalid();
    // Months and years are counted as one number of months, so that a month carried into the next
    // or previous year is limited by its length in that year (31 December 2023 + 2 months is
    // 29 February 2024).
    const int monthIndex = shifted.GetYear() * 12 + (shifted.GetMonth() - 1) + years * 12 + months;
    // Division in C++ rounds toward zero, so negative numbers are shifted to round down: -1 gives
    // year -1 and month 12, where plain division would give year 0 and month 0.
    const int year = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const int month = monthIndex - year * 12 + 1;
    const int day = std::min(shifted.GetDay(), platform::DaysInMonth(year, month));
    return COleDateTime(year, month, day);
}

// Counts full months by walking from the first date to the month of the second, then takes one off
// if its day has not been reached: 15 January to 14 March walks 2 months and returns 1.
int MonthsBetween(const COleDateTime& first, const COleDateTime& second) {
    // The walk only goes forward, so a second date in an earlier month would never be met; -1 is
    // returned instead.
    if (!first.IsValid() || !second.IsValid() || second < first)
        return -1;
    int year = first.GetYear(), month = first.GetMonth(), day = first.GetDay();
    const int targetYear = second.GetYear(), targetMonth = second.GetMonth();
    int count = 0;
    while (year != targetYear || month != targetMonth) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
        // The day shrinks to fit each month passed and does not grow back: from 31 January 2023 it
        // is 28 in February and still 28 in March, so 30 March counts as 2 full months.
        day = std::min(day, platform::DaysInMonth(year, month));
        ++count;
    }
    return second.GetDay() < day ? count - 1 : count;
}

// One pound is 0.4536 kg and one inch 2.54 cm; each conversion is the exact inverse of the other,
// so a value converted there and back is unchanged.
constexpr double kKilogramsPerPound = 0.4536;
constexpr double kCentimetresPerInch = 2.54;

double KilogramsToPounds(double kilograms) { return kilograms / kKilogramsPerPound; }
double PoundsToKilograms(double pounds) { return pounds * kKilogramsPerPound; }
double InchesToCentimeters(double inches) { return inches * kCentimetresPerInch; }
double CentimetersToInches(double centimetres) { return centimetres / kCentimetresPerInch; }

// The factors are for pounds, so metric amounts are converted first and the result is converted
// back. Fat and protein are weights in the same unit as milk, not percentages: 80 lb of milk with
// 3 lb fat and 2.5 lb protein give 26.16 + 38.85 + 18 = 83.01.
double ComputeECMilk(double milk, double fat, double protein, bool metric) {
    if (metric) {
        milk = KilogramsToPounds(milk);
        fat = KilogramsToPounds(fat);
        protein = KilogramsToPounds(protein);
    }
    const double result = 0.327 * milk + 12.95 * fat + 7.2 * protein;
    return metric ? PoundsToKilograms(result) : result;
}

// Takes weights like ComputeECMilk, without protein: 80 lb of milk with 3 lb fat give 34.592 +
// 48.654 = 83.246.
double ComputeFCMilk(double milk, double fat, bool metric) {
    if (metric) {
        milk = KilogramsToPounds(milk);
        fat = KilogramsToPounds(fat);
    }
    const double result = 0.4324 * milk + 16.218 * fat;
    return metric ? PoundsToKilograms(result) : result;
}

double ComputeMngtLevelMilk(double milk, double fat, double protein, int dim, bool metric) {
    if (metric) {
        milk = KilogramsToPounds(milk);
        fat = KilogramsToPounds(fat);
        protein = KilogramsToPounds(protein);
    }
    // Negative past day 150, which turns the deduction into an addition. With 80 lb of milk, day
    // 100 takes off 50 * 80 * 0.0029 = 11.6 and day 200 adds 11.6; at day 150 the result equals
    // that of ComputeECMilk.
    const int daysShort = 150 - dim;
    const double result = 0.327 * milk + 12.95 * fat + 7.2 * protein - daysShort * milk * 0.0029;
    return metric ? PoundsToKilograms(result) : result;
}

std::string QuoteForSQL(std::string_view text, bool collateNoCase) {
    // Empty text becomes the SQL null, without quotes or collation. In SQL a comparison such as =
    // NULL is never true, so a caller that builds a condition has to handle empty text itself.
    if (text.empty())
        return "NULL";
    std::string out = "'";
    for (char c : text) {
        // A quote inside a literal is written twice, or it would end the literal: O'Neil becomes
        // 'O''Neil'.
        if (c == '\'')
            out += '\'';
        out += c;
    }
    out += '\'';
    if (collateNoCase)
        out += " COLLATE NOCASE";
    return out;
}

std::string EscapeXML(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : platform::ToCodePoints(text)) {
        switch (cp) {
        case U'&': out += "&amp;"; break;
        case U'<': out += "&lt;"; break;
        case U'>': out += "&gt;"; break;
        case U'"': out += "&quot;"; break;
        case U'\'': out += "&apos;"; break;
        default:
            if (cp < 0x20 && cp != U'\t' && cp != U'\n' && cp != U'\r') {
                // XML has no place for other control characters, not even as references.
            } else if (cp > 127) {
                // Everything above 127 is written as a hexadecimal reference, so the output is
                // pure ASCII: U+00E9 becomes &#xE9;. The longest code point, 10FFFF, needs 10
                // characters and the closing zero.
                char buf[16];
                std::snprintf(buf, sizeof buf, "&#x%X;", static_cast<unsigned>(cp));
                out += buf;
            } else {
                out += static_cast<char>(cp);
            }
        }
    }
    return out;
}

// Empty items are kept except at the very end: "a||b|" gives "a", "" and "b", and empty text gives
// no items. The list is cleared before the text is read, so the text must not be a view into it.
void SplitString(std::string_view text, std::vector<std::string>& out, bool lineEnds) {
    out.clear();
    const char separator = lineEnds ? '\n' : '|';
    size_t pos;
    while ((pos = text.find(separator)) != std::string_view::npos) {
        out.emplace_back(text.substr(0, pos));
        text.remove_prefix(pos + 1);
    }
    if (!text.empty())
        out.emplace_back(text);
}

// SplitString reverses this unless the last item is empty or an item contains the separator, which
// is not escaped: "a" and "" join to "a|", which splits to "a" alone.
std::string JoinStrings(const std::vector<std::string>& items, bool lineEnds) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += lineEnds ? '\n' : '|';
        out += items[i];
    }
    return out;
}

std::string CodePointToUTF8(char32_t codePoint) { return platform::EncodeCodePoint(codePoint); }

std::string WideToUTF8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each half of a pair carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The index then skips the second half, which would otherwise be read as a
            // lone one.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // a lone half of a pair has no character
        }
        out += CodePointToUTF8(cp);
    }
    return out;
}

// Matches the first three characters, ignoring case, within one species, so "holstein cross" gives
// 'H' for species 1. The same letter can stand for different breeds: 'A' is Alpine in species 2
// and Ayrshire in species 1. The first match wins, so a new row needs a beginning not yet used in
// its species.
char BreedNameToCode(std::string_view breedName, int species) {
    struct Breed {
        const char* name;
        char code;
        int species;
    };
    static const Breed kBreeds[] = {
        {"Saanen", 'S', 2},     {"Nubian", 'N', 2},     {"Alpine", 'A', 2},
        {"Toggenburg", 'T', 2}, {"Holstein", 'H', 1},   {"Jersey", 'J', 1},
        {"La Mancha", 'L', 2},  {"Lineback", 'L', 1},   {"Red&White", 'W', 1},
        {"Guernsey", 'G', 1},   {"Brown Swiss", 'B', 1}, {"Ayrshire", 'A', 1},
        {"Dutch Belt", 'E', 1}, {"Milking Shorthorn", 'M', 1}, {"Mixed", 'X', 1},
        {"Experimental", 'E', 2}, {"Oberhasli", 'B', 2}, {"Pygmy", 'P', 2},
    };
    if (platform::CharCount(breedName) >= 3) {
        const std::string prefix = platform::TruncateChars(breedName, 3);
        for (const Breed& b : kBreeds)
            if (b.species == species && platform::EqualsNoCase(platform::TruncateChars(b.name, 3), prefix))
                return b.code;
    }
    // Shorter names and unknown breeds end here as well, so the caller cannot tell them from a
    // real Experimental or Mixed.
    return species == 2 ? 'E' : 'X';
}

bool CreateDirectoryPath(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec))
        return true;
    fs::create_directories(path, ec);
    // The folder itself is checked because create_directories also returns false when it had
    // nothing to create.
    return fs::is_directory(path, ec);
}

bool ListFilesInFolder(std::string folder, std::string_view extension, std::vector<std::string>& paths,
                       bool append) {
    if (!append)
        paths.clear();
    // "data/" and "data" must give the same paths; the root "/" is kept, since without its slash
    // it would mean the current folder.
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    const std::string pattern = "*." + std::string(extension);
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (platform::WildcardMatch(name, pattern))
            names.push_back(name);
    }
    // A directory is read in no fixed order. Only the new names are sorted; with append they
    // follow the paths already in the list.
    std::sort(names.begin(), names.end());
    // No folder means the current one: the names stay relative to it.
    const std::string prefix = folder.empty() ? std::string() : folder.back() == '/' ? folder : folder + "/";
    for (const std::string& name : names)
        paths.push_back(prefix + name);
    return true;
}

bool LoadResourceData(int id, std::string_view type, std::vector<unsigned char>& data) {
    data.clear();
    // Builds a Qt resource path from type and number: type "PNG" and id 12 give ":/PNG/12". If it
    // cannot be opened, data stays empty.
    QFile file(QStringLiteral(":/%1/%2").arg(QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size())))
                   .arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    data.assign(bytes.begin(), bytes.end());
    return true;
}

namespace {

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Does no checking of its own; callers run AllDigits over the characters first.
int Number(std::string_view s) {
    int n = 0;
    for (char c : s)
        n = n * 10 + (c - '0');
    return n;
}

// Counts the session files of the same day that started before this one.
template <typename Parse>
bool SessionNumber(const std::string& path, const std::string& pattern, const char* extension, Parse parse,
                   int& session) {
    session = 0;
    COleDateTime own;
    if (!parse(path, own))
        return false;
    std::vector<std::string> files;
    ListFilesInFolder(platform::FolderPart(path), extension, files, false);
    int earlier = 0;
    for (const std::string& other : files) {
        if (!platform::WildcardMatch(platform::FileNamePart(other), pattern))
            continue;
        COleDateTime start;
        // Strictly earlier, so the file does not count itself and files with equal starts share a
        // number. With starts at 05:10, 13:00 and 21:00, the one at 13:00 has one before it and is
        // session 2.
        if (parse(other, start) && start.IsValid() && start < own)
            ++earlier;
    }
    session = 1 + earlier;
    return true;
}

} // namespace

// Expects YYMMDDhhmm, one more digit and ".aic" in either case: 24031505301.aic starts on 15 March
// 2024 at 05:30 with digit 1. The digit is set even if the date then proves invalid.
bool ParseAICFileName(const std::string& path, COleDateTime& start, int& digit) {
    const std::string name = platform::ToLower(platform::FileNamePart(path));
    if (name.size() != 15 || name.compare(11, 4, ".aic") != 0 || !AllDigits(std::string_view(name).substr(0, 11)))
        return false;
    const std::string_view n(name);
    digit = name[10] - '0';
    start = COleDateTime(2000 + Number(n.substr(0, 2)), Number(n.substr(2, 2)), Number(n.substr(4, 2)),
                         Number(n.substr(6, 2)), Number(n.substr(8, 2)), 0);
    return start.IsValid();
}

bool GetAICSessionNumber(const std::string& path, int& session) {
    const std::string name = platform::FileNamePart(path);
    auto parse = [](const std::string& p, COleDateTime& start) {
        int digit;
        return ParseAICFileName(p, start, digit);
    };
    // The first six characters are the date, so the pattern keeps only files of that day. A
    // shorter name is no problem for substr, and the parser then rejects it.
    return SessionNumber(path, name.substr(0, 6) + "*.aic", "aic", parse, session);
}

bool ParseRCTFileName(const std::string& path, std::string_view prefix, COleDateTime& start) {
    const std::string name = platform::ToLower(platform::FileNamePart(path));
    const std::string pre = platform::ToLower(prefix);
    // Fifteen characters follow the prefix: 6 for the date, 1 ignored, 4 for the time and 4 for
    // the extension. With prefix "ab", ab240315x0530.rct starts on 15 March 2024 at 05:30.
    if (name.size() != pre.size() + 15 || name.compare(0, pre.size(), pre) != 0 ||
        name.compare(name.size() - 4, 4, ".rct") != 0)
        return false;
    const std::string_view n = std::string_view(name).substr(pre.size());
    // YYMMDD, one character that means nothing here, hhmm
    if (!AllDigits(n.substr(0, 6)) || !AllDigits(n.substr(7, 4)))
        return false;
    start = COleDateTime(2000 + Number(n.substr(0, 2)), Number(n.substr(2, 2)), Number(n.substr(4, 2)),
                         Number(n.substr(7, 2)), Number(n.substr(9, 2)), 0);
    return start.IsValid();
}

bool GetRCTSessionNumber(const std::string& path, std::string_view prefix, int& session) {
    const std::string name = platform::FileNamePart(path);
    const std::string pre(prefix);
    // Checked before substr below, which throws if the prefix is longer than the name.
    if (name.size() < pre.size() + 7)
        return session = 0, false;
    auto parse = [&](const std::string& p, COleDateTime& start) { return ParseRCTFileName(p, prefix, start); };
    // The seven characters are the date and the one after it, so only files that share that
    // character too are counted.
    return SessionNumber(path, pre + name.substr(pre.size(), 7) + "*.rct", "rct", parse, session);
}
