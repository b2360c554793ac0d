/*
 * Reads an import file as lines and turns the columns of a line into text, numbers and dates. Open
 * places the file after any byte order mark, CheckFormat judges a sample of its start and puts the
 * position back, then ReadLine hands out line by line, which the field functions cut by zero-based
 * byte offsets. The functions share one reading state: the position, the line number, an ended
 * flag and the first error text. Fail and EndOfData both end the reading, but Fail records an
 * error, after which SeekToBegin refuses until Open clears it.
 */
#include "import/ImportFile.h"

#include "database/Messages.h"
#include "database/VTRecordSet.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

namespace {

// Empty text is refused, so a blank field does not count as the number 0. Signs, points and inner
// blanks are refused too.
bool AllDigits(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Expects 0 to 99 and pivots at 50: 49 becomes 2049, 50 becomes 1950.
int TwoDigitYear(int year) {
    return year < 50 ? 2000 + year : 1900 + year;
}

// The field cut from the line: up to width bytes from first; false when first lies at or beyond
// the end of the line.
bool CutField(std::string_view line, int first, int width, std::string_view& field) {
    // substr throws when its start lies beyond the end, so short lines are caught here first.
    if (line.empty() || first < 0 || width < 0 || static_cast<size_t>(first) >= line.size())
        return false;
    // The width is clamped to the line: first 8 and width 5 on a 10-byte line give 2 bytes. A line
    // from ReadLine still holds its newline, so a field starting there is cut and trims to
    // nothing.
    field = line.substr(static_cast<size_t>(first), static_cast<size_t>(width));
    return true;
}

// The result points into the caller's text and is valid only as long as that is. Text of nothing
// but blanks gives an empty view.
std::string_view TrimView(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlankChar(text[b]))
        ++b;
    while (e > b && IsBlankChar(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

// Splits "a/b/rest" at the first two slashes; false when either is missing.
bool SplitSlashes(std::string_view f, std::string_view& a, std::string_view& b, std::string_view& rest) {
    const size_t s1 = f.find('/');
    if (s1 == std::string_view::npos)
        return false;
    const size_t s2 = f.find('/', s1 + 1);
    if (s2 == std::string_view::npos)
        return false;
    a = f.substr(0, s1);
    b = f.substr(s1 + 1, s2 - s1 - 1);
    // Further slashes stay in the rest, where reading it as a number then fails.
    rest = f.substr(s2 + 1);
    return true;
}

// The year of the two layouts written with a short year: one or two digits are pivoted; a year
// written in full is taken as it stands rather than pushed into the 39th century.
bool ReadShortYear(std::string_view s, int& year) {
    if (!CImportFile::ParseWholeNumber(s, year))
        return false;
    if (s.size() <= 2) {
        year = TwoDigitYear(year);
        return true;
    }
    // "1925" stays 1925, while "025" is refused.
    return s.size() == 4;
}

// Whether a field fits a date layout and, when it does, whether it is a day of the calendar (out
// is set only then).
enum class DateFit { NoFit, NoDay, Day };

// NoFit means the text does not have the shape of the layout, NoDay that it has the shape but
// names no usable day. GetDateField and FitsDate treat the two differently, so keep them apart. An
// unknown layout gives NoFit.
DateFit FitDateField(std::string_view line, int first, int width, std::string_view layout,
                     platform::DateTime& out) {
    std::string_view cut;
    if (!CutField(line, first, width, cut))
        return DateFit::NoFit;
    const std::string_view f = TrimView(cut);
    const std::string upper = platform::ToUpper(layout);
    int year = 0, month = 0, day = 0;
    // The number of n digits at a place of a field already checked to be all digits.
    auto digits = [&](size_t at, size_t n) {
        int v = 0;
        // The result needs no check: the callers have already tested the field's length and
        // digits, and four digits cannot overflow.
        CImportFile::ParseWholeNumber(f.substr(at, n), v);
        return v;
    };
    // "250314" is 14 March 2025 as YYMMDD. As MMDDYY it reads as month 25, day 3 of 2014, which
    // ends as NoDay below.
    if (upper == "YYMMDD" || upper == "MMDDYY") {
        if (f.size() != 6 || !AllDigits(f))
            return DateFit::NoFit;
        const bool yearFirst = upper == "YYMMDD";
        year = TwoDigitYear(digits(yearFirst ? 0 : 4, 2));
        month = digits(yearFirst ? 2 : 0, 2);
        day = digits(yearFirst ? 4 : 2, 2);
    } else if (upper == "MM/DD/YY" || upper == "DD/MM/YY") {
        // Length 8 admits both "03/04/25" and "3/4/2025", whose full year ReadShortYear accepts.
        // "03/04/2025" has 10 characters and does not fit.
        if (f.size() < 6 || f.size() > 8)
            return DateFit::NoFit;
        std::string_view a, b, rest;
        if (!SplitSlashes(f, a, b, rest))
            return DateFit::NoFit;
        const bool monthFirst = upper == "MM/DD/YY";
        if (!CImportFile::ParseWholeNumber(monthFirst ? a : b, month) ||
            !CImportFile::ParseWholeNumber(monthFirst ? b : a, day) || !ReadShortYear(rest, year))
            return DateFit::NoFit;
        // Here an impossible month or day is NoFit rather than NoDay, so "14/03/25" does not fit
        // MM/DD/YY but does fit DD/MM/YY. Day zero is refused as well and does not reach the rule
        // for it below.
        if (month < 1 || month > 12 || day < 1 || day > 31)
            return DateFit::NoFit;
    } else if (upper == "MM/DD/YYYY" || upper == "YYYY/MM/DD") {
        std::string_view a, b, rest;
        if (!SplitSlashes(f, a, b, rest) || rest.empty())
            return DateFit::NoFit;
        const bool yearFirst = upper == "YYYY/MM/DD";
        if (!CImportFile::ParseWholeNumber(yearFirst ? b : a, month) ||
            !CImportFile::ParseWholeNumber(yearFirst ? rest : b, day) ||
            !CImportFile::ParseWholeNumber(yearFirst ? a : rest, year))
            return DateFit::NoFit;
    } else if (upper == "YYYYMMDD" || upper == "DDMMYYYY") {
        if (f.size() != 8 || !AllDigits(f))
            return DateFit::NoFit;
        // "14032025" as DDMMYYYY takes the year from offset 4, the month from 2 and the day from
        // 0.
        const bool yearFirst = upper == "YYYYMMDD";
        year = digits(yearFirst ? 0 : 4, 4);
        month = digits(yearFirst ? 4 : 2, 2);
        day = digits(yearFirst ? 6 : 0, 2);
    } else if (upper == "MMM D, YYYY") {
        platform::DateTime parsed;
        if (!ParseDisplayDate(f, parsed))
            return DateFit::NoFit;
        year = parsed.GetYear();
        month = parsed.GetMonth();
        day = parsed.GetDay();
    } else {
        return DateFit::NoFit;
    }
    // Day zero counts as the first of its month: "20250300" becomes 1 March 2025.
    if (day == 0)
        day = 1;
    const platform::DateTime date(year, month, day);
    // 1 January 1970 counts as no date, even when the field spells it out in full.
    if (!date.IsValid() || (year == 1970 && month == 1 && day == 1))
        return DateFit::NoDay;
    out = date;
    return DateFit::Day;
}

} // namespace

CImportFile::CImportFile(CHerdDocument* doc) : m_pDoc(doc) {}

CImportFile::~CImportFile() = default;

// Can be called again on the same object: the state of the earlier file is dropped first. On
// failure m_openReason holds the bare reason and m_errorText the whole sentence with the path.
bool CImportFile::Open(const std::string& path) {
    Close();
    m_errorText.clear();
    m_openReason.clear();
    m_lineNumber = 0;
    m_ended = false;
    m_dataStart = 0;
    auto refuse = [&](std::string reason) {
        m_openReason = std::move(reason);
        m_errorText =
            FormatTranslated("The file %s could not be opened: %s", path.c_str(), m_openReason.c_str());
        return false;
    };
    // Opened without waiting: a named pipe must not hang the import before it is found to be no file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(std::strerror(errno));
    struct stat st {};
    // The error number is saved at once, because the close below may overwrite errno.
    const int statusError = ::fstat(fd, &st) == 0 ? 0 : errno;
    if (statusError != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (statusError != 0)
            return refuse(std::strerror(statusError));
        // Reading a folder fails with the system's "Is a directory"; a pipe or a device is no file
        // of another system.
        return refuse(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : Translate("This is not a regular file."));
    }
    // On success the stream owns the descriptor and closes it. When fdopen fails the descriptor is
    // still ours and must be closed here.
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int error = errno;
        ::close(fd);
        return refuse(std::strerror(error));
    }
    m_file.reset(f);
    m_length = static_cast<long long>(st.st_size);
    // A UTF-8 byte order mark belongs to no line: the first field starts after it.
    char mark[3] = {};
    if (std::fread(mark, 1, sizeof mark, f) == sizeof mark && std::string_view(mark, 3) == "\xEF\xBB\xBF")
        m_dataStart = 3;
    // Probing a file shorter than three bytes sets the end-of-file flag. Clearing it and seeking
    // makes the first read start at offset 0, or at 3 after a mark.
    std::clearerr(f);
    std::fseek(f, m_dataStart, SEEK_SET);
    return true;
}

// Needs an open file. Reads up to kStartLength bytes from the current position and returns there,
// so a check takes nothing away from ReadLine. A result shorter than kStartLength tells
// CheckFormat that the file ended within the sample.
std::string CImportFile::ReadStart() {
    std::FILE* f = m_file.get();
    const long start = std::ftell(f);
    std::string sample(kStartLength, '\0');
    sample.resize(std::fread(sample.data(), 1, sample.size(), f));
    std::clearerr(f);
    std::fseek(f, start, SEEK_SET);
    return sample;
}

bool CImportFile::CheckIsText(const std::string& formatName) {
    return m_file && CheckIsText(formatName, ReadStart());
}

// Text has no UTF-16 mark and no zero byte, and at most half of its lines hold control characters
// other than tab and carriage return. An empty sample passes. A refusal goes through Fail and so
// also ends the reading.
bool CImportFile::CheckIsText(const std::string& formatName, const std::string& sample) {
    const bool utf16 =
        sample.size() >= 2 &&
        ((static_cast<unsigned char>(sample[0]) == 0xFF && static_cast<unsigned char>(sample[1]) == 0xFE) ||
         (static_cast<unsigned char>(sample[0]) == 0xFE && static_cast<unsigned char>(sample[1]) == 0xFF));
    bool text = !utf16 && sample.find('\0') == std::string::npos;
    int lines = 0, controlled = 0;
    bool control = false, any = false;
    for (const char c : sample) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            // A line with no bytes before its newline is not counted, so empty lines do not dilute
            // the share of lines with control characters.
            lines += any ? 1 : 0;
            controlled += control ? 1 : 0;
            control = any = false;
            continue;
        }
        any = true;
        control = control || ((byte < 0x20 && c != '\t' && c != '\r') || byte == 0x7F);
    }
    // The last line may have no newline and is counted here. After a final newline both flags are
    // false and nothing is added.
    lines += any ? 1 : 0;
    controlled += control ? 1 : 0;
    // One such line of three passes (2 <= 3), two of three do not (4 <= 3 is false). A few stray
    // control bytes therefore do not refuse a file.
    text = text && controlled * 2 <= lines;
    if (!text)
        Fail(FormatTranslated("The file %s is not in the format \"%s\": it does not hold text.",
                              platform::FileNamePart(m_importPath).c_str(), formatName.c_str()));
    return text;
}

// The text check comes first, so a binary file is reported as holding no text rather than as
// having no matching records. Both checks work on the same sample.
bool CImportFile::CheckFormat(const std::string& formatName) {
    if (!m_file)
        return false;
    const std::string sample = ReadStart();
    if (!CheckIsText(formatName, sample))
        return false;
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end; (end = sample.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.emplace_back(sample, begin, end - begin);
    // The last line is whole only when the file ends within the sample.
    if (begin < sample.size() && sample.size() < kStartLength)
        lines.emplace_back(sample, begin);
    // ReadLine drops carriage returns too, so the lines judged here match those read later, except
    // that these have no newline at the end.
    for (std::string& line : lines)
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    if (HoldsRecordAtStart(lines))
        return true;
    Fail(FormatTranslated(
        "The file %s is not in the format \"%s\": none of its first lines is a record of that format.",
        platform::FileNamePart(m_importPath).c_str(), formatName.c_str()));
    return false;
}

// A reader that does not override this accepts any file that passed the text check.
bool CImportFile::HoldsRecordAtStart(const std::vector<std::string>&) const {
    return true;
}

// Looks for one line that fits and gives up after kLinesJudged lines that do not. Blank and
// passed-over lines use up none of that allowance.
bool CImportFile::AnyRecordAmong(const std::vector<std::string>& lines, size_t first,
                                 const std::function<LineFit(std::string_view)>& fit) {
    int judged = 0;
    for (size_t i = first; i < lines.size() && judged < kLinesJudged; ++i) {
        if (TrimView(lines[i]).empty())
            continue;
        switch (fit(lines[i])) {
        case LineFit::Record:
            return true;
        case LineFit::NotRecord:
            ++judged;
            break;
        case LineFit::PassedOver:
            break;
        }
    }
    // When no line could be judged, for example in an empty file, nothing speaks against the
    // format and the file is accepted.
    return judged == 0;
}

// A field beyond the end of a short line counts as blank.
bool CImportFile::BlankOrNumber(std::string_view line, int first, int width) {
    std::string_view field;
    double value = 0;
    return !CutField(line, first, width, field) || TrimView(field).empty() ||
           GetDoubleField(line, first, width, value);
}

// Demands a right-aligned number that fills its columns to the last one: with width 3, " 42"
// passes, while "42 " and a line ending after two of the columns fail.
bool CImportFile::NumberInColumns(std::string_view line, int first, int width) {
    std::string_view field;
    int value = 0;
    return CutField(line, first, width, field) && field.size() == static_cast<size_t>(width) &&
           field.back() >= '0' && field.back() <= '9' && GetIntField(line, first, width, value);
}

bool CImportFile::BlankColumns(std::string_view line, int first, int width) {
    std::string_view field;
    return !CutField(line, first, width, field) || TrimView(field).empty();
}

// Unlike BlankOrNumber, this fails when the line ends before the field. An impossible day in the
// right layout still passes, as FitsDate accepts it.
bool CImportFile::BlankOrDate(std::string_view line, int first, int width, std::string_view layout) {
    std::string_view field;
    return CutField(line, first, width, field) &&
           (TrimView(field).empty() || FitsDate(line, first, width, layout));
}

// Drops just the stream. The error text and line number stay, so messages can still be made after
// closing.
void CImportFile::Close() {
    m_file.reset();
}

int CImportFile::GetPercentDone() {
    if (!m_file || m_length <= 0)
        return 0;
    const long pos = std::ftell(m_file.get());
    if (pos < 0)
        return 0;
    const long long percent = static_cast<long long>(pos) * 100 / m_length;
    // The length was taken in Open, so a file that has grown since could pass 100 without this
    // cap.
    return static_cast<int>(percent > 100 ? 100 : percent);
}

// False asks the reader to stop. Without a callback nobody can ask for that, so reading goes on.
bool CImportFile::ReportMessage(int severity, const std::string& text) {
    if (!m_messageCallback)
        return true;
    return m_messageCallback(severity, text);
}

// The line keeps its newline but loses every carriage return. False means the end of the data or
// an error, which the caller tells apart by the error text.
bool CImportFile::ReadLine(std::string& line) {
    line.clear();
    if (!m_file || m_ended)
        return false;
    std::FILE* f = m_file.get();
    bool any = false;
    // Must be an int: in a char, the byte 0xFF could not be told from EOF.
    int c;
    while ((c = std::getc(f)) != EOF) {
        any = true;
        if (c == '\r')
            continue;
        // Tested before the byte is added, so a line holds at most kMaxLineLength bytes, newline
        // included. The line is counted here because the count after the loop is not reached, and
        // the message has to name this line.
        if (line.size() >= kMaxLineLength) {
            ++m_lineNumber;
            line.clear();
            return Fail(LineMessage(
                FormatTranslated("The line is longer than %d characters; the rest of the file is not read.",
                                 static_cast<int>(kMaxLineLength))));
        }
        line += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    // getc returns EOF for a failed read as well as for the end. Without this test a read error
    // would pass for a complete file, or its half-read line for a whole one.
    if (std::ferror(f)) {
        const int err = errno;
        line.clear();
        return Fail(FormatTranslated("The file %s could not be read: %s",
                                     platform::FileNamePart(m_importPath).c_str(), std::strerror(err)));
    }
    // A last line without a newline has set the flag and is still delivered; the call after it
    // ends the reading.
    if (!any) {
        m_ended = true;
        return false;
    }
    ++m_lineNumber;
    return true;
}

bool CImportFile::SeekToBegin() {
    if (!m_file)
        return false;
    // A file that failed is not read a second time. After EndOfData, which sets no error text
    // itself, starting over is still possible.
    if (!m_errorText.empty())
        return false;
    std::clearerr(m_file.get());
    m_lineNumber = 0;
    m_ended = false;
    // Goes back to the data start and not to offset 0, or the byte order mark would become part of
    // the first field.
    return std::fseek(m_file.get(), m_dataStart, SEEK_SET) == 0;
}

std::string CImportFile::LineMessage(const std::string& text) const {
    return FormatTranslated("%s, line %d: %s", platform::FileNamePart(m_importPath).c_str(), m_lineNumber,
                            text.c_str());
}

// A line number of zero means ReadLine has delivered nothing, so the record is named by its animal
// instead: by barn name unless that is a placeholder, then RFID, computer number and parlor
// number.
std::string CImportFile::RecordMessage(const std::string& text) const {
    if (m_lineNumber > 0)
        return LineMessage(text);
    // Without lines, the record is found in its file by its animal.
    const CImportRecord& r = m_record;
    std::string animal;
    if (r.BarnName.present && !r.BarnNameIsPlaceholder && !r.BarnName.value.empty())
        animal = r.BarnName.value;
    else if (r.RFID.present)
        animal = r.RFID.value;
    else if (r.ComputerNumber.present)
        animal = std::to_string(r.ComputerNumber.value);
    else if (r.ParlorNumber.present)
        animal = std::to_string(r.ParlorNumber.value);
    if (animal.empty())
        return platform::FileNamePart(m_importPath) + ": " + text;
    return FormatTranslated("%s, animal %s: %s", platform::FileNamePart(m_importPath).c_str(), animal.c_str(),
                            text.c_str());
}

// Returns false in every case, so a caller can report and leave with one return statement.
bool CImportFile::Fail(std::string text) {
    // The first error is the one that stopped the reading.
    if (m_errorText.empty())
        m_errorText = std::move(text);
    m_ended = true;
    return false;
}

// Ends the reading early with a warning, where Fail would record an error.
bool CImportFile::EndOfData(const std::string& text) {
    m_ended = true;
    WarnLine(text);
    return false;
}

std::string CImportFile::TrimField(std::string_view text) {
    return std::string(TrimView(text));
}

std::string CImportFile::DecodeFieldText(std::string_view bytes) {
    const std::string decoded = platform::DecodeStoredText(bytes);
    std::string text;
    text.reserve(decoded.size());
    for (size_t i = 0; i < decoded.size(); ++i) {
        const auto c = static_cast<unsigned char>(decoded[i]);
        // The C1 controls, U+0080 to U+009F, come from UTF-8 text and from the five bytes
        // Windows-1252 leaves undefined.
        const bool c1 = c == 0xC2 && i + 1 < decoded.size() &&
                        static_cast<unsigned char>(decoded[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(decoded[i + 1]) <= 0x9F;
        if ((c < 0x20 && c != '\t') || c == 0x7F || c1) {
            text += '?';
            // A C1 control takes two bytes, so its second byte is skipped: 0xC2 0x85 becomes one
            // question mark. 0xC2 0xA0 lies outside the range and is kept.
            i += c1 ? 1 : 0;
            continue;
        }
        text += decoded[i];
    }
    return text;
}

// Reads from pos and moves pos past the delimiter, ready for the next call. With a comma, the line
// "Red, old",7 gives Red, old with its comma and moves pos from 0 to 11. Quotes are dropped,
// doubled ones too, and an unclosed quote runs to the end of the line. From there on each call
// returns empty text.
std::string CImportFile::GetDelimitedField(std::string_view line, size_t& pos, char delimiter) {
    std::string field;
    bool quoted = false;
    size_t i = pos;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == delimiter && !quoted) {
            ++i;
            break;
        }
        field += c;
    }
    pos = i;
    size_t b = 0, e = field.size();
    // Tabs are kept here, unlike in TrimView. The quotes are already gone, so blanks just inside
    // them are trimmed as well.
    auto trimmed = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
    while (b < e && trimmed(field[b]))
        ++b;
    while (e > b && trimmed(field[e - 1]))
        --e;
    return DecodeFieldText(std::string_view(field).substr(b, e - b));
}

bool CImportFile::GetStringField(std::string_view line, int first, int width, std::string& out,
                                 bool required) {
    std::string_view field;
    if (!CutField(line, first, width, field))
        return false;
    out = DecodeFieldText(TrimView(field));
    // A blank field succeeds with empty text unless it is required. In both cases the output has
    // been overwritten, whereas a field beyond the line leaves it alone.
    return !(required && out.empty());
}

bool CImportFile::GetIntField(std::string_view line, int first, int width, int& out) {
    std::string_view field;
    if (!CutField(line, first, width, field))
        return false;
    // A blank, signed or too large number fails and leaves the output as it was.
    return ParseWholeNumber(TrimView(field), out);
}

bool CImportFile::GetDoubleField(std::string_view line, int first, int width, double& out) {
    std::string_view field;
    if (!CutField(line, first, width, field))
        return false;
    return ParseDecimalNumber(TrimView(field), out);
}

bool CImportFile::ParseWholeNumber(std::string_view text, int& out) {
    if (!AllDigits(text))
        return false;
    long long v = 0;
    for (char c : text) {
        v = v * 10 + (c - '0');
        // Tested after each digit, so the sum cannot overflow however long the text is: 2147483647
        // passes and 2147483648 is refused.
        if (v > INT_MAX)
            return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool CImportFile::ParseDecimalNumber(std::string_view text, double& out) {
    int points = 0, digits = 0;
    for (char c : text) {
        if (c == '.')
            ++points;
        else if (c >= '0' && c <= '9')
            ++digits;
        else
            return false;
    }
    // Signs, exponents and words such as "inf" were refused in the loop, so ParseDouble gets plain
    // digits with at most one point.
    if (points > 1 || digits == 0)
        return false;
    const auto value = platform::ParseDouble(text);
    if (!value)
        return false;
    out = *value;
    return true;
}

// Gives the breeds of the herd's own species, sorted by name, or an empty list when no database is
// open.
std::vector<std::pair<int, std::string>> CImportFile::ReadHerdBreeds() const {
    std::vector<std::pair<int, std::string>> breeds;
    if (!m_pDoc || !m_pDoc->GetDatabase())
        return breeds;
    CVTRecordSet rs(m_pDoc->GetDatabase());
    for (rs.Open(FormatText("SELECT BreedID, BreedName FROM Breed WHERE SpeciesID = %d ORDER BY BreedName",
                            m_pDoc->GetSpeciesID()));
         !rs.IsEOF(); rs.MoveNext())
        breeds.emplace_back(rs.GetLongValue("BreedID"), rs.GetTextValue("BreedName"));
    rs.Close();
    return breeds;
}

// Takes the number at the start and ignores the rest: "12.5 kg" gives 12.5 and "1.2.3" gives 1.2.
// Text that starts otherwise, "-5" included, gives 0, so 0 can also mean that no number was found.
double CImportFile::LeadingNumber(std::string_view text) {
    size_t b = 0;
    while (b < text.size() && IsBlankChar(text[b]))
        ++b;
    size_t e = b;
    bool point = false;
    while (e < text.size() && ((text[e] >= '0' && text[e] <= '9') || (text[e] == '.' && !point))) {
        point = point || text[e] == '.';
        ++e;
    }
    double value = 0;
    return ParseDecimalNumber(text.substr(b, e - b), value) && std::isfinite(value) ? value : 0;
}

int CImportFile::LeadingWholeNumber(std::string_view text) {
    const double value = LeadingNumber(text);
    // Converting a double beyond the int range is undefined, so such values give 0. The fraction
    // is cut off: "12.9" gives 12. No lower limit is needed, as LeadingNumber accepts no sign.
    return value < INT_MAX ? static_cast<int>(value) : 0;
}

bool CImportFile::GetDateField(std::string_view line, int first, int width, platform::DateTime& out,
                               std::string_view layout) {
    switch (FitDateField(line, first, width, layout, out)) {
    case DateFit::NoFit:
        return false;
    case DateFit::NoDay:
        // An impossible day such as "20251340" clears the output, while text that does not fit the
        // layout leaves it unchanged. Both return false, so a caller who needs the difference must
        // look at the output.
        out = platform::DateTime::Null();
        return false;
    case DateFit::Day:
        return true;
    }
    return false;
}

bool CImportFile::FitsDate(std::string_view line, int first, int width, std::string_view layout) {
    platform::DateTime day;
    // Judges the layout and not the day, so a column filled with "00000000" still fits YYYYMMDD.
    return FitDateField(line, first, width, layout, day) != DateFit::NoFit;
}

void CImportFile::ReadIntAsDouble(std::string_view line, int first, int width, CImportValue<double>& v,
                                  double divisor) {
    int n = 0;
    v.present = GetIntField(line, first, width, n);
    // The divisor puts back a decimal point the file leaves out: "0385" with divisor 10 gives
    // 38.5. When the field is no whole number, the value keeps what it held and just the present
    // flag is cleared.
    if (v.present)
        v.value = n / divisor;
}
