#pragma once
// The base of every import file reader. A reader is opened read-only on one file of another
// system and delivers its records one at a time: each ReadNextRecord fills the record the reader
// holds, the engine applies it and asks for the next. The base reads lines, cuts and parses the
// fields every format uses, and reports how much of the file has been read.
//
// Files from outside are untrusted: lines are read up to a fixed length, numbers that do not fit
// are refused, texts are decoded (UTF-8 when they are, else Windows-1252) and stripped of control
// characters, and a field that is not a date of the calendar never becomes one.
#include "import/ImportRecord.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CHerdDocument;

// Space, tab, line feed and carriage return.
bool IsBlankChar(char c);

class CImportFile {
public:
    // Severities of the messages of the import and its readers.
    enum { kInformation = 0, kWarning = 1, kError = 2 };
    // Receives a reader's messages; false when the user has asked to stop.
    using MessageCallback = std::function<bool(int severity, const std::string& text)>;
    // No format has lines anywhere near this long; a longer one is not read into memory.
    static constexpr size_t kMaxLineLength = 65536;
    // How much of the start of a file is looked at to tell whether it is one of the format.
    static constexpr size_t kStartLength = 64 * 1024;

    explicit CImportFile(CHerdDocument* doc = nullptr);
    virtual ~CImportFile();
    CImportFile(const CImportFile&) = delete;
    CImportFile& operator=(const CImportFile&) = delete;

    // Opens the file read-only; false (with GetErrorText) when it cannot be read or is no regular
    // file. A UTF-8 byte order mark at its start is passed over.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    // True when the start of the open file reads as text: no byte order mark of UTF-16, no NUL
    // byte, and control bytes in at most half of its lines. Otherwise false, and the reading ends
    // with an error naming the format.
    bool CheckIsText(const std::string& formatName);
    // True when the start of the open file is text (CheckIsText) and holds a record the format can
    // read among its first lines. Otherwise false, and the reading ends with an error naming the
    // format: no record of the file reaches the herd.
    bool CheckFormat(const std::string& formatName);

    // Reads the next record into GetRecord(). False at the end of the file, and when the reader
    // stopped on an error: GetErrorText then names it (with the file and line where there is one).
    // Once false, false on every later call.
    virtual bool ReadNextRecord() = 0;
    // How much of the file has been read, 0 to 100.
    virtual int GetPercentDone();

    CImportRecord& GetRecord() { return m_record; }
    const CImportRecord& GetRecord() const { return m_record; }
    // Every value back to its cleared state and every flag clear.
    void ClearRecord() { m_record = CImportRecord(); }
    void CopyRecord(const CImportFile& other) { m_record = other.m_record; }

    void SetMessageCallback(MessageCallback callback) { m_messageCallback = std::move(callback); }
    // Passes the message on; true when no callback is set.
    bool ReportMessage(int severity, const std::string& text);

    void SetImportPath(std::string path) { m_importPath = std::move(path); }
    std::string GetImportPath() const { return m_importPath; }
    // Why the reader stopped early; empty after a normal end of the file.
    const std::string& GetErrorText() const { return m_errorText; }
    // The system's reason why Open failed ("No such file or directory").
    const std::string& GetOpenReason() const { return m_openReason; }
    // "<file name>, line <n>: <text>" about the line of the record just read; for a reader that does
    // not read by lines "<file name>, animal <name or number>: <text>".
    std::string RecordMessage(const std::string& text) const;

    // Field parsers. Columns count from 0 and, like widths, count the file's bytes. A parser that
    // fails leaves its output as it was unless its description says otherwise.

    // The next field of a delimited line from pos: double quotes group (and are dropped), pos moves
    // past the delimiter; spaces, line feeds and carriage returns are trimmed (tabs stay).
    static std::string GetDelimitedField(std::string_view line, size_t& pos, char delimiter);
    // Up to width characters from first, trimmed; false when first lies at or beyond the end of
    // the line, or when required and the text is empty.
    static bool GetStringField(std::string_view line, int first, int width, std::string& out, bool required);
    // Digits only (no sign), blanks around them allowed.
    static bool GetIntField(std::string_view line, int first, int width, int& out);
    // Digits with at most one '.'.
    static bool GetDoubleField(std::string_view line, int first, int width, double& out);
    // A date in one of the layouts "YYMMDD", "MMDDYY", "MM/DD/YY", "DD/MM/YY", "MM/DD/YYYY",
    // "YYYY/MM/DD", "YYYYMMDD", "DDMMYYYY" and "mmm d, yyyy" (the display form), compared without
    // letter case. Two-digit years below 50 are 20xx, the others 19xx. A field that does not fit
    // the layout leaves out as it was; one that fits but is not a day of the calendar (or is
    // 1 January 1970, which these files write for "none") makes out null. Day 0 is read as day 1.
    static bool GetDateField(std::string_view line, int first, int width, platform::DateTime& out,
                             std::string_view layout);
    static std::string TrimField(std::string_view text);
    // The whole text as a number: digits only, and small enough for an int.
    static bool ParseWholeNumber(std::string_view text, int& out);
    // Digits with at most one '.' (and at least one digit).
    static bool ParseDecimalNumber(std::string_view text, double& out);
    // The number a text begins with after blanks, digits with at most one '.' ("12.5kg" is 12.5);
    // 0 when it begins with none.
    static double LeadingNumber(std::string_view text);
    // The same cut to a whole number; 0 when it does not fit.
    static int LeadingWholeNumber(std::string_view text);
    // The text of a field as the program keeps it: UTF-8 (an 8-bit field is read as Windows-1252)
    // without control characters (C0 but the tab, DEL and C1), which become "?".
    static std::string DecodeFieldText(std::string_view bytes);
    // What the format check asks of a field.

    // The line reaches the field, and it holds nothing or a date that fits the layout (whether or
    // not it is a day of the calendar: the reader then gives the record without that date). The
    // dates a check looks at belong to every record of its layout, so a line that ends before one
    // is no record: most lines of other formats are shorter than the columns a record needs.
    static bool BlankOrDate(std::string_view line, int first, int width, std::string_view layout);
    // The field holds nothing (or lies beyond the end of the line: a report's last milkings may be
    // left off) or reads as a decimal number.
    static bool BlankOrNumber(std::string_view line, int first, int width);
    // The line reaches the field's last column and the field holds a whole number ending there:
    // numbers in fixed columns are written right-aligned (or with leading zeros), so digits
    // followed by blanks belong to another layout.
    static bool NumberInColumns(std::string_view line, int first, int width);
    // The columns hold nothing but blanks (those beyond the end of the line count as blank).
    static bool BlankColumns(std::string_view line, int first, int width);
    // The field fits the date layout, whether or not it is a day of the calendar.
    static bool FitsDate(std::string_view line, int first, int width, std::string_view layout);
    // The field is a day of the calendar in the layout.
    static bool ReadsAsDate(std::string_view line, int first, int width, std::string_view layout) {
        platform::DateTime value;
        return GetDateField(line, first, width, value, layout);
    }

protected:
    // What one of the first lines of a file is to its format.
    enum class LineFit { Record, NotRecord, PassedOver };
    // How many of the first lines that could be records are judged before a file is refused.
    static constexpr int kLinesJudged = 5;
    // Whether the first whole lines of the file (from its first 64 KB, without line ends and
    // carriage returns) hold a record of the format. The base judges no format: true.
    virtual bool HoldsRecordAtStart(const std::vector<std::string>& lines) const;
    // True when one of the first kLinesJudged lines from lines[first] that are neither blank nor
    // passed over by fit is a record, and when there is no such line at all (an empty file is
    // refused by no format).
    static bool AnyRecordAmong(const std::vector<std::string>& lines, size_t first,
                               const std::function<LineFit(std::string_view)>& fit);
    // The next line with its final line feed; carriage returns are dropped. False at the end of
    // the file, and on a read error or an over-long line (GetErrorText tells which).
    bool ReadLine(std::string& line);
    // Back to the start of the file for another pass.
    bool SeekToBegin();
    // The number of the last line read, from 1.
    int GetLineNumber() const { return m_lineNumber; }
    // "<file name>, line <n>: <text>" for the last line read; the text is already translated.
    std::string LineMessage(const std::string& text) const;
    // A warning about the last line read.
    bool WarnLine(const std::string& text) { return ReportMessage(kWarning, LineMessage(text)); }
    // Ends the reading with this error: the file is not imported.
    bool Fail(std::string text);
    // Ends the reading where the data end, after the records already delivered (a last line cut
    // short, a heading after the data): they are imported, and the text is listed as a warning
    // about the last line read.
    bool EndOfData(const std::string& text);
    // Ends the reading without a word, as the end of the file does.
    bool End() {
        m_ended = true;
        return false;
    }
    // The reading has ended (the end of the file, End, EndOfData or Fail): every later read is false.
    bool Ended() const { return m_ended; }
    // The BreedID and name of the herd's breeds of its species, by name; none without a herd.
    // Throws CVTDBException.
    std::vector<std::pair<int, std::string>> ReadHerdBreeds() const;

    // The value's flag becomes the parser's result.
    static void ReadString(std::string_view line, int first, int width, CImportValue<std::string>& v,
                           bool required) {
        v.present = GetStringField(line, first, width, v.value, required);
    }
    static void ReadInt(std::string_view line, int first, int width, CImportValue<int>& v) {
        v.present = GetIntField(line, first, width, v.value);
    }
    // divisor: the file carries tenths (10) or hundredths (100).
    static void ReadDouble(std::string_view line, int first, int width, CImportValue<double>& v,
                           double divisor = 1) {
        v.present = GetDoubleField(line, first, width, v.value);
        if (v.present)
            v.value /= divisor;
    }
    // A whole number stored as a decimal, with the same divisor rule.
    static void ReadIntAsDouble(std::string_view line, int first, int width, CImportValue<double>& v,
                                double divisor = 1);
    static void ReadDate(std::string_view line, int first, int width, CImportValue<platform::DateTime>& v,
                         std::string_view layout) {
        v.present = GetDateField(line, first, width, v.value, layout);
    }

    CImportRecord m_record;
    CHerdDocument* m_pDoc; // not owned; null for readers that do not need the herd

private:
    // The checks of CheckIsText on the start of the file, read already.
    bool CheckIsText(const std::string& formatName, const std::string& sample);
    // Up to the first 64 KB of the open file; the reading stays where it was.
    std::string ReadStart();

    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> m_file;
    long long m_length = 0;
    long m_dataStart = 0; // after a byte order mark
    int m_lineNumber = 0;
    bool m_ended = false;
    MessageCallback m_messageCallback;
    std::string m_importPath;
    std::string m_errorText;
    std::string m_openReason;
};
