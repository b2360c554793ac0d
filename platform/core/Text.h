#pragma once
// Text rules of the program: UTF-8 inside, Windows-1252 for older 8-bit files, one case fold for
// names, numbers always with "." as decimal point, and path/extension matching without letter case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

bool IsValidUtf8(std::string_view text);
// A text read from a database or a file of this program: kept when it is UTF-8, otherwise decoded
// as Windows-1252 (what older Windows programs wrote).
std::string DecodeStoredText(std::string_view text);
std::string FromWindows1252(std::string_view bytes);
// The 8-bit form an outside system reads; characters Windows-1252 lacks become "?".
std::string ToWindows1252(std::string_view utf8);
// Whether Windows-1252 has every character of the text, so that its 8-bit form loses nothing.
bool FitsWindows1252(std::string_view utf8);

// Number of characters (code points) of a UTF-8 text.
size_t CharCount(std::string_view utf8);
// The first maxChars characters; never splits a character.
std::string TruncateChars(std::string_view utf8, size_t maxChars);
// The code points of a UTF-8 text (invalid bytes are read as Windows-1252).
std::u32string ToCodePoints(std::string_view utf8);
std::string FromCodePoints(std::u32string_view cps);
std::string EncodeCodePoint(char32_t cp); // empty above U+10FFFF

// Case folding used for every comparison of names (sorting, duplicates, look-ups, SQL NOCASE).
std::string FoldCase(std::string_view utf8);
int CompareNoCase(std::string_view a, std::string_view b); // <0, 0, >0
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string ToUpper(std::string_view utf8);
std::string ToLower(std::string_view utf8);

// Numbers in the C locale, whatever the process locale is.
std::string FormatFixed(double value, int decimals);
std::string FormatInt(long long value);
// Whole text must be a number ("." decimal point); leading/trailing blanks allowed.
std::optional<double> ParseDouble(std::string_view text);
std::optional<long long> ParseInt(std::string_view text);
// The marks a language writes numbers with: its decimal mark and the mark grouping thousands.
struct NumberMarks {
    char decimal = '.';
    char grouping = ',';
};
inline constexpr NumberMarks kPointDecimal{'.', ','}; // "1,000.5": English
inline constexpr NumberMarks kCommaDecimal{',', '.'}; // "1.000,5": Spanish, Portuguese, Turkish
// The marks of the interface language, which every number a user types is read with and every
// number shown for typing is written with. The program sets them with its language; the controls,
// which link no part of the program, read them here. English marks until set.
NumberMarks InterfaceNumberMarks();
void SetInterfaceNumberMarks(NumberMarks marks);
// A number a user typed, written with the marks of the interface language: an optional sign, the
// whole part with or without grouping (groups of three after the first), and one decimal mark.
// Where the decimal mark is a comma, one point alone that cannot be a grouping mark is a decimal
// point too (the number pad's key writes it): "7.5". Text that could be read two ways ("1.500" in
// Spanish) or is no number gives nothing; so does empty text, a sign or a mark alone, and a whole
// part of more than 15 digits (more than a double holds exactly) or a value beyond a double.
std::optional<double> ParseTypedNumber(std::string_view text, NumberMarks marks);
// The same text in the stored form ("-1500.25"), or nothing as above.
std::optional<std::string> NormalizeTypedNumber(std::string_view text, NumberMarks marks);
// A whole number a user typed, read as ParseTypedNumber reads numbers ("1,500" in English); text
// with a decimal part is no whole number.
std::optional<long long> ParseTypedWhole(std::string_view text, NumberMarks marks);
// ParseTypedWhole for a value held in an int: a larger number is refused, never cut to fit.
std::optional<int> ParseTypedInt(std::string_view text, NumberMarks marks);
// A number in the form ParseTypedNumber takes back with these marks: the given decimals, the
// language's decimal mark, no grouping ("-1500,25"); with decimals below 0, as few decimals as
// read back as the same value ("2,5", "3").
std::string FormatTypedNumber(double value, int decimals, NumberMarks marks);
// A number in its stored form ("12.345") as it is shown for typing with these marks ("12,345");
// text that is no stored number stays as it is.
std::string StoredToTypedNumber(std::string_view stored, NumberMarks marks);
// ParseTypedNumber with the marks of a language that writes the decimal comma, or of English.
std::optional<double> ParseUserNumber(std::string_view text, bool allowDecimalComma);
// The leading whole number of a text as atoi reads it (0 without one), held within int.
long long LeadingWhole(std::string_view text);
// The leading decimal number of a text as atof reads plain numbers (0.0 without one); "nan" and
// "inf" are texts without a number.
double LeadingDecimal(std::string_view text);

std::string Trim(std::string_view text);

// Paths: the file-name part after the last "/" or "\\".
std::string FileNamePart(std::string_view path);
// The folder part before the last "/" or "\\" (empty when there is none).
std::string FolderPart(std::string_view path);
// "herd.HRDX" has the extension "hrdx" (given with or without the dot), compared without case.
bool HasExtension(std::string_view path, std::string_view extension);
// Wildcard match of a file name with "*" and "?", without letter case.
bool WildcardMatch(std::string_view name, std::string_view pattern);

} // namespace platform
