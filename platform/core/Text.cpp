/*
 * Converts, compares, formats and parses the program's text, with UTF-8 as the common form.
 * DecodeOne is the strict decoder beneath validation, truncation and code point conversion; bytes
 * it refuses are read as Windows-1252. Name comparisons take a quick path for ASCII and otherwise
 * go through Qt's case folding. Typed numbers are first rewritten by NormalizeTypedNumber into a
 * plain form with a point, which ParseDouble or ParseInt then reads. The interface's number marks
 * are the one piece of changeable shared state, and the parsers take their marks as an argument
 * instead of reading it.
 */
#include "platform/core/Text.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

namespace platform {

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five undefined bytes, read as the C1 control of that value.
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80 to 0x9F a byte equals its code point. Inside, the table decides: 0x80 gives U+20AC,
// while 0x81 has a 0 entry and gives U+0081.
char32_t Cp1252ToCodePoint(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F)
        return kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : b;
    return b;
}

// Decodes one UTF-8 sequence at text[pos]; returns its length, or 0 when it is not valid UTF-8.
size_t DecodeOne(std::string_view text, size_t pos, char32_t& cp) {
    // The caller must keep pos inside the text, as this byte is read unchecked. cp may already be
    // changed when the result is 0, so the length has to be tested before cp is used.
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    size_t len;
    char32_t min;
    // The lead byte gives the length and the top bits of the value. min is the smallest code point
    // that needs that length, so an overlong form is refused later: C0 80 decodes to 0, which is
    // below 0x80.
    if ((c & 0xE0) == 0xC0) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (pos + len > text.size())
        return 0;
    for (size_t i = 1; i < len; ++i) {
        const auto cc = static_cast<unsigned char>(text[pos + i]);
        if ((cc & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: C3 A9 starts with 3, and 3 shifted by six with 0x29
        // added is 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Surrogate halves and values past U+10FFFF can be spelled in this bit pattern but are not
    // valid UTF-8.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

QString ToQString(std::string_view utf8) {
    // Decoding first keeps older 8-bit letters; fromUtf8 alone would turn such bytes into
    // replacement characters.
    const std::string decoded = DecodeStoredText(utf8);
    return QString::fromUtf8(decoded.data(), static_cast<qsizetype>(decoded.size()));
}

std::string FromQString(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    char32_t cp;
    for (size_t pos = 0; pos < text.size();) {
        const size_t n = DecodeOne(text, pos, cp);
        if (n == 0)
            return false;
        pos += n;
    }
    return true;
}

// The choice is made for the whole text: one invalid byte makes every byte count as Windows-1252.
// C3 A9 FF therefore becomes three characters here, whereas ToCodePoints, which decides at each
// position, reads two.
std::string DecodeStoredText(std::string_view text) {
    if (IsAscii(text) || IsValidUtf8(text))
        return std::string(text);
    return FromWindows1252(text);
}

std::string FromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes)
        out += EncodeCodePoint(Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

namespace {

// The Windows-1252 byte of a code point, or 0 when that code page lacks it.
unsigned char Cp1252Byte(char32_t cp) {
    // U+0000 also returns 0, the value that means "lacking", so callers must test for that code
    // point themselves.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

} // namespace

std::string ToWindows1252(std::string_view utf8) {
    std::string out;
    for (char32_t cp : ToCodePoints(utf8)) {
        const unsigned char mapped = Cp1252Byte(cp);
        // The condition covers both tests joined by "or": a real U+0000 is written as a zero byte
        // and does not become "?".
        out += mapped != 0 || cp == 0 ? static_cast<char>(mapped) : '?';
    }
    return out;
}

bool FitsWindows1252(std::string_view utf8) {
    for (char32_t cp : ToCodePoints(utf8))
        if (cp != 0 && Cp1252Byte(cp) == 0)
            return false;
    return true;
}

size_t CharCount(std::string_view utf8) { return ToCodePoints(utf8).size(); }

std::string TruncateChars(std::string_view utf8, size_t maxChars) {
    // After this step the text is valid UTF-8, so DecodeOne returns at least 1 on each round. On
    // raw bytes a result of 0 would leave pos standing while the count went on.
    const std::string decoded = DecodeStoredText(utf8);
    std::string_view text(decoded);
    size_t pos = 0;
    char32_t cp;
    for (size_t count = 0; pos < text.size() && count < maxChars; ++count)
        pos += DecodeOne(text, pos, cp);
    return std::string(text.substr(0, pos));
}

std::u32string ToCodePoints(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    char32_t cp;
    for (size_t pos = 0; pos < utf8.size();) {
        const size_t n = DecodeOne(utf8, pos, cp);
        if (n == 0) {
            // Only the one refused byte is consumed, so decoding picks up again at the next byte
            // and a valid sequence after it is still found.
            out += Cp1252ToCodePoint(static_cast<unsigned char>(utf8[pos]));
            ++pos;
        } else {
            out += cp;
            pos += n;
        }
    }
    return out;
}

// The ranges mirror those of DecodeOne. U+20AC falls in the three-byte range: 2, 2 and 0x2C are
// its bit groups, giving E2 82 AC.
std::string EncodeCodePoint(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string FromCodePoints(std::u32string_view cps) {
    std::string out;
    for (char32_t cp : cps)
        out += EncodeCodePoint(cp);
    return out;
}

std::string FoldCase(std::string_view utf8) {
    // ASCII needs no trip through QString; the result is the same, since folding maps A to Z onto
    // a to z.
    if (IsAscii(utf8)) {
        std::string out(utf8);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    return FromQString(ToQString(utf8).toCaseFolded());
}

int CompareNoCase(std::string_view a, std::string_view b) {
    if (IsAscii(a) && IsAscii(b)) {
        // ASCII folds letter by letter: no folded copies needed.
        auto lower = [](char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
        // The shared length is compared first; if it is equal, the shorter text sorts first, so
        // "ab" comes before "ABC".
        const size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i)
            if (lower(a[i]) != lower(b[i]))
                return lower(a[i]) < lower(b[i]) ? -1 : 1;
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    const std::string fa = FoldCase(a);
    const std::string fb = FoldCase(b);
    const int c = fa.compare(fb); // UTF-8 byte order is code point order
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // ASCII folds letter by letter, and never to another length: one pass settles it.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    if (a.size() == b.size()) {
        bool ascii = true, equal = true;
        // One loop tests both conditions. ORing the two bytes shows a set top bit in either, and
        // the loop then stops: "equal" is not trusted for such texts, because their letters must
        // be folded as whole characters.
        for (size_t i = 0; i < a.size() && ascii; ++i) {
            const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
            ascii = (x | y) < 0x80;
            equal = equal && lower(x) == lower(y);
        }
        if (ascii)
            return equal;
    } else if (IsAscii(a) && IsAscii(b)) {
        return false;
    }
    // Texts of different byte length can still be equal once one is not ASCII: the Kelvin sign
    // takes three bytes and folds to the single byte "k".
    return CompareNoCase(a, b) == 0;
}

std::string ToUpper(std::string_view utf8) { return FromQString(ToQString(utf8).toUpper()); }
std::string ToLower(std::string_view utf8) { return FromQString(ToQString(utf8).toLower()); }

std::string FormatFixed(double value, int decimals) {
    // The largest double has 309 digits before the point, which with a sign and the point leaves
    // room for 89 decimals. When the buffer is too small, to_chars reports an error and the result
    // is empty.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return {};
    std::string out(buf, r.ptr);
    // Looks past the minus for anything but zeros and the point: -0.001 with two decimals is
    // rounded to "-0.00" and loses its sign, while "-0.01" keeps it.
    if (out.size() > 1 && out[0] == '-' && out.find_first_not_of("0.", 1) == std::string::npos)
        out.erase(0, 1); // "-0.00" reads as "0.00"
    return out;
}

std::string FormatInt(long long value) { return std::to_string(value); }

std::string Trim(std::string_view text) {
    // Only these four characters count as blanks; a no-break space, for one, stays and makes a
    // number unreadable to the parsers below.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::optional<double> ParseDouble(std::string_view text) {
    const std::string t = Trim(text);
    if (t.empty())
        return std::nullopt;
    const char* begin = t.data();
    // from_chars does not accept a leading plus, so it is stepped over.
    if (*begin == '+')
        ++begin;
    double v = 0;
    const auto r = std::from_chars(begin, t.data() + t.size(), v);
    // The end pointer must reach the end of the text, or "12abc" would pass as 12.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return std::nullopt;
    return v;
}

std::optional<long long> ParseInt(std::string_view text) {
    const std::string t = Trim(text);
    if (t.empty())
        return std::nullopt;
    const char* begin = t.data();
    if (*begin == '+')
        ++begin;
    long long v = 0;
    const auto r = std::from_chars(begin, t.data() + t.size(), v);
    // Parsing stops at a point, so "12.0" is refused here, as is a value too large for long long.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return std::nullopt;
    return v;
}

namespace {

bool AllDigits(std::string_view text) {
    // True for an empty text as well. NormalizeTypedNumber relies on this to accept "5." and ".5",
    // and checks separately that the two parts are not both empty.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The whole part of a typed number with its grouping marks left out: "1,500" is "1500". Groups
// after the first have three digits; a grouped number does not start with 0.
bool ReadGroupedWhole(std::string_view text, char grouping, std::string& digits) {
    digits.clear();
    if (text.find(grouping) == std::string_view::npos) {
        digits = text;
        return AllDigits(text);
    }
    // Takes the groups from left to right. "1,500" yields "1" and then "500"; "1,50" fails on its
    // second group and "0,500" on its first. On failure digits may hold the groups read so far, so
    // it must not be used then.
    size_t start = 0;
    for (bool first = true;; first = false) {
        const size_t end = text.find(grouping, start);
        const std::string_view group = text.substr(start, end == std::string_view::npos ? end : end - start);
        const bool fits =
            first ? !group.empty() && group.size() <= 3 && group.front() != '0' : group.size() == 3;
        if (!fits || !AllDigits(group))
            return false;
        digits += group;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

} // namespace

// Splits the text into sign, whole part and fraction, checks each and joins them again. With comma
// marks "-1.500,25" gives "-", "1500" and "25", joined as "-1500.25".
std::optional<std::string> NormalizeTypedNumber(std::string_view text, NumberMarks marks) {
    std::string body = Trim(text);
    std::string sign;
    // One sign is taken off; a second one, or a blank after the first, stays in the body and fails
    // the digit checks.
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
        if (body.front() == '-')
            sign = "-";
        body.erase(0, 1);
    }
    std::string whole, fraction;
    bool decimal = false;
    const size_t mark = body.find(marks.decimal);
    if (mark != std::string::npos) {
        decimal = true;
        // Everything after the first decimal mark must be digits, so a second decimal mark or a
        // grouping mark in the fraction is refused.
        fraction = body.substr(mark + 1);
        if (!AllDigits(fraction) ||
            !ReadGroupedWhole(std::string_view(body).substr(0, mark), marks.grouping, whole))
            return std::nullopt;
    } else if (!ReadGroupedWhole(body, marks.grouping, whole)) {
        // Where the point groups thousands, one point that cannot be a grouping is a decimal point.
        const size_t point = body.find('.');
        // Reached when the points do not form valid groups. "7.5" has too short a last group,
        // "0.500" starts with 0 and "1234.500" has too long a first group, so the point can only
        // be decimal. Two or more points stay an error.
        if (marks.grouping != '.' || point == std::string::npos ||
            body.find('.', point + 1) != std::string::npos)
            return std::nullopt;
        whole = body.substr(0, point);
        fraction = body.substr(point + 1);
        decimal = true;
        if (!AllDigits(whole) || !AllDigits(fraction))
            return std::nullopt;
    } else if (marks.grouping == '.' && std::count(body.begin(), body.end(), '.') == 1) {
        // Only a single point is in doubt: "1.500.000" has two and is taken as grouped, and
        // "1.500,0" went through the first branch because its comma settles the meaning.
        return std::nullopt; // "1.500": a thousand and a half, or one and a half
    }
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    // A double holds every whole number of 15 digits exactly; a longer one would be stored as
    // another number.
    if (const size_t first = whole.find_first_not_of('0');
        first != std::string::npos && whole.size() - first > 15)
        return std::nullopt;
    // A missing whole part becomes "0", so ",5" with comma marks gives "0.5". A mark with no
    // digits after it is dropped: "5," gives "5", which ParseTypedWhole then accepts as whole.
    std::string normalized = sign + (whole.empty() ? "0" : whole);
    if (decimal && !fraction.empty())
        normalized += '.' + fraction;
    return normalized;
}

std::optional<double> ParseTypedNumber(std::string_view text, NumberMarks marks) {
    const auto normalized = NormalizeTypedNumber(text, marks);
    return normalized ? ParseDouble(*normalized) : std::nullopt;
}

std::optional<long long> ParseTypedWhole(std::string_view text, NumberMarks marks) {
    const auto normalized = NormalizeTypedNumber(text, marks);
    // The test is on the form and not on the value: "5.0" keeps its point and is refused. The
    // limit of 15 digits means that ParseInt cannot overflow on what remains.
    if (!normalized || normalized->find('.') != std::string::npos)
        return std::nullopt;
    return ParseInt(*normalized);
}

std::optional<int> ParseTypedInt(std::string_view text, NumberMarks marks) {
    const std::optional<long long> whole = ParseTypedWhole(text, marks);
    // The range is tested before the cast, so 3000000000 gives nothing and does not wrap to
    // another number.
    if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*whole);
}

std::string FormatTypedNumber(double value, int decimals, NumberMarks marks) {
    std::string text;
    if (decimals >= 0) {
        text = FormatFixed(value, decimals);
    } else {
        char buf[400];
        // Negative zero compares equal to 0, so this assignment replaces it with the plain zero.
        if (value == 0)
            value = 0; // no "-0"
        // Without a precision, to_chars writes the fewest digits that read back as the same
        // double, and the fixed format keeps exponents out, which ParseTypedNumber would refuse.
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        if (r.ec != std::errc())
            return {};
        text.assign(buf, r.ptr);
    }
    std::replace(text.begin(), text.end(), '.', marks.decimal);
    return text;
}

std::string StoredToTypedNumber(std::string_view stored, NumberMarks marks) {
    std::string text = Trim(stored);
    // The test uses the trimmed text but a text that is no number goes back untouched: " 12.5 "
    // becomes "12,5" with comma marks, while " abc " keeps its blanks.
    if (!ParseDouble(text))
        return std::string(stored);
    std::replace(text.begin(), text.end(), '.', marks.decimal);
    return text;
}

namespace {
// Holds the English marks until SetInterfaceNumberMarks is called. A change affects later readers
// only; text already formatted keeps its old marks.
NumberMarks g_interfaceMarks = kPointDecimal;
} // namespace

NumberMarks InterfaceNumberMarks() {
    return g_interfaceMarks;
}

void SetInterfaceNumberMarks(NumberMarks marks) {
    g_interfaceMarks = marks;
}

std::optional<double> ParseUserNumber(std::string_view text, bool allowDecimalComma) {
    return ParseTypedNumber(text, allowDecimalComma ? kCommaDecimal : kPointDecimal);
}

std::string FileNamePart(std::string_view path) {
    const auto pos = path.find_last_of("/\\");
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string FolderPart(std::string_view path) {
    const auto pos = path.find_last_of("/\\");
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos));
}

bool HasExtension(std::string_view path, std::string_view extension) {
    if (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    // Cutting off the folder first keeps a point in a folder name from counting. The last point
    // decides, so "a.tar.gz" has the extension "gz", and a name without one matches only an empty
    // extension.
    const std::string name = FileNamePart(path);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return extension.empty();
    return EqualsNoCase(std::string_view(name).substr(dot + 1), extension);
}

bool WildcardMatch(std::string_view name, std::string_view pattern) {
    // Both sides are folded and split into code points, so that "?" stands for one character and
    // not for one byte of it.
    const std::u32string n = ToCodePoints(FoldCase(name));
    const std::u32string p = ToCodePoints(FoldCase(pattern));
    // Greedy matcher with back-tracking to the last star.
    size_t ni = 0, pi = 0, starP = std::u32string::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
            ++ni, ++pi;
        } else if (pi < p.size() && p[pi] == U'*') {
            starP = pi++;
            starN = ni;
        } else if (starP != std::u32string::npos) {
            // On a mismatch the last star takes in one more character and the pattern restarts
            // just after it. For "aab" and "*ab" the second "a" does not fit "b", so the star
            // takes the first "a" and the rest matches.
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end may match nothing, so "herd*" fits "herd".
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

namespace {
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
} // namespace

// The leading whole number of a text, as atoi reads it (0 without one), held within int.
long long LeadingWhole(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && IsBlankChar(t[i]))
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    long long v = 0;
    // Holding the value at INT_MAX + 1 keeps the multiplication from overflowing however many
    // digits follow. That one extra step lets a negative number reach -2147483648; a positive one
    // is cut to INT_MAX on return.
    for (; i < t.size() && IsAsciiDigit(t[i]); ++i)
        v = std::min<long long>(v * 10 + (t[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    return negative ? -v : std::min<long long>(v, INT_MAX);
}

// The leading decimal number of a text, as atof reads plain numbers (0.0 without one). Only digits,
// a point and an exponent count, so "nan" or "inf" are texts without a number: every value is
// ordered.
double LeadingDecimal(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && IsBlankChar(t[i]))
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    const size_t start = i;
    size_t digits = 0;
    while (i < t.size() && IsAsciiDigit(t[i]))
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsAsciiDigit(t[i]))
            ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "." alone is not.
    if (digits == 0)
        return 0.0;
    size_t end = i;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        // An exponent counts only with at least one digit: "2e3kg" reads as 2000, but "5e" and
        // "5e+" read as 5 because end stays before the letter.
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        if (j < t.size() && IsAsciiDigit(t[j])) {
            while (j < t.size() && IsAsciiDigit(t[j]))
                ++j;
            end = j;
        }
    }
    std::string number(t.substr(start, end - start));
    if (number[0] == '.')
        number.insert(number.begin(), '0');
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec == std::errc::result_out_of_range)
        v = HUGE_VAL; // from_chars leaves the value alone on overflow; an underflow stays 0
    (void)ptr;
    // The slice given to from_chars leaves out the sign, so it is applied here, also to an
    // overflow: "-1e999" gives negative infinity.
    return negative ? -v : v;
}

} // namespace platform
