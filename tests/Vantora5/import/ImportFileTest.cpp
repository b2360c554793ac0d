/*
 * Checks the ground floor of the import: turning a file's bytes into lines, and cutting strings,
 * numbers, dates and delimited fields out of those lines. The line tests write exact bytes to a
 * temporary file and read them back through a small reader class, whose position, line number and
 * error text carry over from call to call. The field tests need no file, because the parsers are
 * static functions on a line of text. They start each output with a marker value, so that a field
 * that is not there can be told from one that was read as empty or null.
 */
#include "import/ImportFile.h"
#include "ImportTestFiles.h"
#include "model/Formatting.h"

#include <filesystem>

namespace {

platform::DateTime D(int y, int m, int d) {
    return platform::DateTime(y, m, d);
}
// Gives the date tables one text for each of three states, so a null date and an otherwise invalid
// one do not look alike when a test fails.
std::string Iso(const platform::DateTime& d) {
    return d.IsValid() ? d.ToIsoString().substr(0, 10) : d.IsNull() ? "null" : "invalid";
}

// The base's line reading, opened on bytes written to a temporary file.
class LineReader : public CImportFile {
public:
    using CImportFile::GetLineNumber;
    using CImportFile::ReadLine;
    using CImportFile::SeekToBegin;
    // The tests call ReadLine themselves, so this reader has no records to build.
    bool ReadNextRecord() override { return false; }
};

class ImportFileBase : public vttest::ImportFileTestBase {
protected:
    // Reads a whole file and also checks how the reading ended, so each use tests more than the
    // lines it returns.
    std::vector<std::string> Lines(const std::string& bytes) {
        LineReader reader;
        const std::string path = Write("lines.txt", bytes);
        reader.SetImportPath(path);
        EXPECT_TRUE(reader.Open(path));
        std::vector<std::string> lines;
        std::string line;
        while (reader.ReadLine(line))
            lines.push_back(line);
        // The read that fails at the end must clear the output. Otherwise the last line would
        // still be there, and a caller that looked only at the text would take it twice.
        EXPECT_EQ(line, "");
        // ReadLine returns false both at the end of the file and on an error; the empty error text
        // shows that this was the end.
        EXPECT_EQ(reader.GetErrorText(), "");
        return lines;
    }
};

} // namespace

TEST_F(ImportFileBase, ReadLineKeepsTheLineFeedAndDropsCarriageReturns) {
    // A last line without a line feed is returned as it is, with none added, so "B" stays "B".
    EXPECT_EQ(Lines("A\r\nB"), (std::vector<std::string>{"A\n", "B"}));
    EXPECT_EQ(Lines("one\ntwo\n"), (std::vector<std::string>{"one\n", "two\n"}));
    // Carriage returns go wherever they stand, not only before a line feed: the two inside
    // "x\r\ry" vanish and join the letters to "xy".
    EXPECT_EQ(Lines("x\r\ry\r\n\n"), (std::vector<std::string>{"xy\n", "\n"}));
    EXPECT_EQ(Lines(""), std::vector<std::string>{});
    // A last line of carriage returns only is a line without text.
    EXPECT_EQ(Lines("a\n\r\r"), (std::vector<std::string>{"a\n", ""}));
    // A long line must come back from one call, not in pieces that would pass for several records.
    const std::string longLine(300, 'x');
    EXPECT_EQ(Lines(longLine + "\n"), std::vector<std::string>{longLine + "\n"});
}

// A UTF-8 byte order mark at the start of a file belongs to no line, also when a reader reads the
// file again from its start; anywhere else its bytes are text.
TEST_F(ImportFileBase, AByteOrderMarkIsNoPartOfTheFirstLine) {
    // The literals are split after the mark because a hex escape takes in every hex digit that
    // follows: "\xBF1" would be read as one escape.
    EXPECT_EQ(Lines("\xEF\xBB\xBF" "1\r\n\xEF\xBB\xBFx\n"), (std::vector<std::string>{"1\n", "\xEF\xBB\xBFx\n"}));
    // A file with nothing but the mark has no lines, unlike the carriage returns above, which
    // count as one empty line.
    EXPECT_EQ(Lines("\xEF\xBB\xBF"), std::vector<std::string>{});
    // Two of the mark's three bytes are not a mark, so they must be given back as the start of the
    // line.
    EXPECT_EQ(Lines("\xEF\xBB" "A\n"), std::vector<std::string>{"\xEF\xBB" "A\n"});
    LineReader reader;
    const std::string path = Write("marked.txt", "\xEF\xBB\xBF" "first\nsecond\n");
    reader.SetImportPath(path);
    ASSERT_TRUE(reader.Open(path));
    std::string line;
    EXPECT_TRUE(reader.ReadLine(line) && reader.ReadLine(line));
    ASSERT_TRUE(reader.SeekToBegin());
    EXPECT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "first\n");
    // Two lines were read before going back, so a count that was not reset would say 3 here.
    EXPECT_EQ(reader.GetLineNumber(), 1);
}

// The second line has ten characters more than the limit. It is refused as a whole, with no
// cut-off part handed out, since the columns of a shortened line could still look like data.
TEST_F(ImportFileBase, AnOverLongLineEndsTheFileWithItsLineNumber) {
    LineReader reader;
    const std::string path =
        Write("big.txt", "first\n" + std::string(CImportFile::kMaxLineLength + 10, '7') + "\nlast\n");
    reader.SetImportPath(path);
    ASSERT_TRUE(reader.Open(path));
    std::string line;
    EXPECT_TRUE(reader.ReadLine(line));
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_EQ(line, "");
    EXPECT_EQ(reader.GetErrorText(),
              "big.txt, line 2: The line is longer than 65536 characters; the rest of the file is not read.");
}

// A directory is tested as well as a missing file, because on some platforms opening a directory
// for reading succeeds and only the first read fails. Open has to report it at once and leave the
// reader closed.
TEST_F(ImportFileBase, OpenRefusesWhatIsNoReadableFile) {
    LineReader reader;
    EXPECT_FALSE(reader.Open(m_dir.path().toStdString() + "/missing.txt"));
    EXPECT_NE(reader.GetErrorText().find("missing.txt could not be opened: No such file"), std::string::npos)
        << reader.GetErrorText();
    EXPECT_FALSE(reader.Open(m_dir.path().toStdString()));
    EXPECT_NE(reader.GetErrorText().find("Is a directory"), std::string::npos) << reader.GetErrorText();
    EXPECT_FALSE(reader.IsOpen());
}

// The file has six bytes, three to a line, so one line read is 3 of 6, or 50 percent. The empty
// file comes first because its size of zero must not be used as a divisor. The same reader then
// opens the second file, which has to start from its own size and position.
TEST_F(ImportFileBase, PercentDoneFollowsThePosition) {
    LineReader reader;
    const std::string empty = Write("empty.txt", "");
    ASSERT_TRUE(reader.Open(empty));
    EXPECT_EQ(reader.GetPercentDone(), 0);
    const std::string four = Write("four.txt", "ab\ncd\n");
    ASSERT_TRUE(reader.Open(four));
    std::string line;
    reader.ReadLine(line);
    EXPECT_EQ(reader.GetPercentDone(), 50);
    reader.ReadLine(line);
    EXPECT_EQ(reader.GetPercentDone(), 100);
}

TEST(ImportRecord, ClearedRecordSaysNothing) {
    LineReader reader;
    // A reference into the reader, so the ClearRecord call below shows through it.
    CImportRecord& r = reader.GetRecord();
    EXPECT_EQ(r.BreedID.value, -1);
    EXPECT_EQ(r.MilkingNumber.value, -1);
    EXPECT_EQ(r.Gender.value, 'F');
    // The sex is absent until a file states it, so that a matched male is not made female.
    EXPECT_FALSE(r.Gender.present);
    EXPECT_FALSE(r.HasIdentity());
    r.BarnName.Set("Daisy");
    r.BreedID.Set(4);
    LineReader other;
    // The copy has to carry the present flags along with the values; a value without its flag
    // would count as not stated.
    other.CopyRecord(reader);
    EXPECT_EQ(other.GetRecord().BarnName.value, "Daisy");
    EXPECT_TRUE(other.GetRecord().BreedID.present);
    reader.ClearRecord();
    EXPECT_FALSE(r.BarnName.present);
    EXPECT_EQ(r.BarnName.value, "");
    EXPECT_EQ(r.BreedID.value, -1);
}

// A start at or past the end of the line means there is no field: the result is false and the
// output stays as it was. A field of blanks does exist, so the output becomes empty, even where
// the field is required and the result is therefore false.
TEST(ImportFieldParsers, StringField) {
    struct Case {
        const char* line;
        // The width counts bytes of the line, not letters: the same name needs 4 in Windows-1252
        // and 5 in UTF-8.
        int first, width;
        bool required;
        bool result;
        const char* out; // "<untouched>" when the output keeps its value
    } cases[] = {
        {"abc\n", 3, 5, false, true, ""},           // only the line feed is left
        {"abc", 3, 5, false, false, "<untouched>"}, // first column at the end of the line
        {"ab  cd  \n", 2, 20, false, true, "cd"},   // a width beyond the end: the rest, trimmed
        {"ab    cd", 2, 3, false, true, ""},        // blanks, not required
        {"ab    cd", 2, 3, true, false, ""},        // blanks, required
        {"", 0, 3, false, false, "<untouched>"},    // empty line
        {"x\tDaisy Bell \r", 1, 20, true, true, "Daisy Bell"},
        {"Pe\xF1"
         "a",
         0, 4, true, true,
         "Pe\xC3\xB1"
         "a"}, // 8-bit text is Windows-1252
        {"Pe\xC3\xB1"
         "a",
         0, 5, true, true,
         "Pe\xC3\xB1"
         "a"}, // UTF-8 stays
    };
    for (const auto& c : cases) {
        std::string out = "<untouched>";
        EXPECT_EQ(CImportFile::GetStringField(c.line, c.first, c.width, out, c.required), c.result) << c.line;
        EXPECT_EQ(out, c.out) << c.line;
    }
    std::string out;
    // The length is given because the text holds a NUL byte, at which a plain C string would end
    // after three characters.
    EXPECT_TRUE(CImportFile::GetStringField(std::string_view("a\x01z\0y", 5), 0, 5, out, true));
    EXPECT_EQ(out, "a?z?y"); // control characters never reach the herd
}

// Blanks around a number are allowed, but blanks inside it, signs and letters are not. A refused
// field leaves the output at -1. The integer parser takes no decimal point and refuses 99999999999
// instead of wrapping it, while the double parser accepts it; 2147483647, the largest int, still
// passes. Leading zeros do not make a number octal: "0042" is 42.
TEST(ImportFieldParsers, NumberFields) {
    struct Case {
        const char* line;
        int first, width;
        bool intResult;
        int intValue;
        bool doubleResult;
        double doubleValue;
    } cases[] = {
        {"  12  ", 0, 6, true, 12, true, 12},
        {"x0042", 1, 4, true, 42, true, 42},
        {"-5", 0, 2, false, -1, false, -1},
        {"3.25", 0, 4, false, -1, true, 3.25},
        {"7.", 0, 2, false, -1, true, 7},
        {"1.2.3", 0, 5, false, -1, false, -1},
        {"   ", 0, 3, false, -1, false, -1},
        {".", 0, 1, false, -1, false, -1},
        {"12a", 0, 3, false, -1, false, -1},
        {"12", 2, 1, false, -1, false, -1},
        {"1 2", 0, 3, false, -1, false, -1},
        {"99999999999", 0, 11, false, -1, true, 99999999999.0},
        {"2147483647", 0, 10, true, 2147483647, true, 2147483647.0},
    };
    for (const auto& c : cases) {
        int i = -1;
        double d = -1;
        EXPECT_EQ(CImportFile::GetIntField(c.line, c.first, c.width, i), c.intResult) << c.line;
        EXPECT_EQ(i, c.intValue) << c.line;
        EXPECT_EQ(CImportFile::GetDoubleField(c.line, c.first, c.width, d), c.doubleResult) << c.line;
        EXPECT_DOUBLE_EQ(d, c.doubleValue) << c.line;
    }
}

// The false results are of two kinds. Text that does not fit the layout leaves the output
// untouched, while text that fits but names no usable date sets it to null. Two-digit years up to
// 49 fall in the 2000s and those from 50 in the 1900s.
TEST(ImportFieldParsers, DateFieldLayoutsPivotAndImpossibleDates) {
    // The field is made with the program's own formatter, so this case checks that a date it
    // writes can be read back.
    const std::string display = FormatDisplayDate(D(2024, 3, 7));
    struct Case {
        std::string field;
        const char* layout;
        bool result;
        std::string out; // "untouched", "null" or the date
    } cases[] = {
        {"491231", "YYMMDD", true, "2049-12-31"},
        {"500101", "YYMMDD", true, "1950-01-01"},
        {"240300", "YYMMDD", true, "2024-03-01"}, // day 0 is day 1
        {"700101", "YYMMDD", false, "null"},      // 1 January 1970 means none
        {"700100", "YYMMDD", false, "null"},
        {"990230", "YYMMDD", false, "null"}, // 30 February
        {"241301", "YYMMDD", false, "null"}, // month 13
        {"000000", "YYMMDD", false, "null"},
        {"24031", "YYMMDD", false, "untouched"},
        {"2403 1", "YYMMDD", false, "untouched"},
        {"123124", "MMDDYY", true, "2024-12-31"},
        {"0315", "MMDDYY", false, "untouched"},
        {"1/5/20", "MM/DD/YY", true, "2020-01-05"},
        {"12/31/99", "MM/DD/YY", true, "1999-12-31"},
        {"13/5/20", "MM/DD/YY", false, "untouched"},
        {"1/32/20", "MM/DD/YY", false, "untouched"},
        {"1/5/2020", "MM/DD/YY", true, "2020-01-05"}, // a full year is taken as it stands
        {"1/5/202", "MM/DD/YY", false, "untouched"},
        {"2/30/20", "MM/DD/YY", false, "null"},
        {"1-5-20", "MM/DD/YY", false, "untouched"},
        {"15/1/49", "DD/MM/YY", true, "2049-01-15"},
        {"5/13/20", "DD/MM/YY", false, "untouched"},
        {"12/25/2023", "MM/DD/YYYY", true, "2023-12-25"},
        {"13/25/2023", "MM/DD/YYYY", false, "null"},
        {"12/25/", "MM/DD/YYYY", false, "untouched"},
        {"2023/12/25", "YYYY/MM/DD", true, "2023-12-25"},
        {"2023/2/29", "YYYY/MM/DD", false, "null"},
        {"2024/2/29", "YYYY/MM/DD", true, "2024-02-29"},
        {"20240229", "YYYYMMDD", true, "2024-02-29"},
        {"20240229", "yyyymmdd", true, "2024-02-29"}, // the layout ignores letter case
        {"20230229", "YYYYMMDD", false, "null"},
        {"2024022", "YYYYMMDD", false, "untouched"},
        {"00010101", "YYYYMMDD", false, "null"}, // before any date the program keeps
        {"29022024", "DDMMYYYY", true, "2024-02-29"},
        {"00012024", "DDMMYYYY", true, "2024-01-01"},
        {display, "mmm d, yyyy", true, "2024-03-07"},
        {"Smarch 7, 2024", "mmm d, yyyy", false, "untouched"},
        {"20240229", "YYMMDDHH", false, "untouched"}, // no such layout
    };
    for (const auto& c : cases) {
        platform::DateTime out = D(1999, 9, 9);
        // The two blanks in front and the blanks behind lie outside the column range given, so the
        // parser must honour both the start and the width.
        const std::string line = "  " + c.field + "  \n";
        EXPECT_EQ(CImportFile::GetDateField(line, 2, static_cast<int>(c.field.size()), out, c.layout),
                  c.result)
            << c.field << " " << c.layout;
        EXPECT_EQ(out == D(1999, 9, 9) ? std::string("untouched") : Iso(out), c.out)
            << c.field << " " << c.layout;
    }
    platform::DateTime out = D(1999, 9, 9);
    EXPECT_FALSE(CImportFile::GetDateField("240101", 6, 6, out, "YYMMDD")); // first column at the end
    EXPECT_EQ(out, D(1999, 9, 9));
}

// The position is passed along from call to call and ends up past each delimiter. Quotes protect
// the comma in "Smith, Daisy" and are dropped, and blanks around a field go while the tab inside
// one stays.
TEST(ImportFieldParsers, DelimitedFieldsAndTrimming) {
    const std::string line = "\"Smith, Daisy\",42, a\tb ,\n";
    size_t pos = 0;
    EXPECT_EQ(CImportFile::GetDelimitedField(line, pos, ','), "Smith, Daisy");
    EXPECT_EQ(CImportFile::GetDelimitedField(line, pos, ','), "42");
    EXPECT_EQ(CImportFile::GetDelimitedField(line, pos, ','), "a\tb");
    EXPECT_EQ(CImportFile::GetDelimitedField(line, pos, ','), "");
    // An empty result alone does not tell an empty field from the end of the line; the position
    // reaching the line's length does.
    EXPECT_EQ(pos, line.size());
    EXPECT_EQ(CImportFile::GetDelimitedField(line, pos, ','), "");
    EXPECT_EQ(CImportFile::TrimField(" \t\r\nx y\n\r\t "), "x y");
    EXPECT_TRUE(IsBlankChar('\t'));
    EXPECT_FALSE(IsBlankChar('\v'));
}

// Every format's sample reads as text, and so do lines with a stray control byte or Windows-1252
// letters; UTF-16, NUL bytes and control bytes in most lines do not. The check leaves the reading
// where it was.
TEST_F(ImportFileBase, TextIsToldFromWhatIsNot) {
    // The folder is walked instead of naming its files, so a sample added later is checked too.
    // Each entry must be a file, since Open refuses a directory.
    const std::string data = std::string(VT_SOURCE_DIR) + "/tests/Vantora5/import/data";
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        LineReader reader;
        reader.SetImportPath(entry.path().string());
        ASSERT_TRUE(reader.Open(entry.path().string()));
        EXPECT_TRUE(reader.CheckIsText("sample")) << entry.path();
    }
    struct Case {
        const char* what;
        // Cases with NUL bytes are built with an explicit length, because the literal would
        // otherwise end at the first one.
        std::string bytes;
        bool text;
    };
    // One line in three with a control byte passes and two in three fail, but a single NUL byte is
    // enough to refuse a file.
    const std::vector<Case> cases = {
        {"plain", "Daisy,12\r\nBella,13\r\n", true},
        {"Windows-1252 letters", "Ren\xE9,12\nNi\xF1" "a,13\n", true},
        {"one line of three with a control byte", "a\x01\nb\nc\n", true},
        {"UTF-16", std::string("\xFF\xFE" "D\0a\0", 6), false},
        {"a NUL byte", std::string("Daisy\0,12\n", 10), false},
        {"control bytes in most lines", "a\x02\nb\x03\nc\n", false},
    };
    for (const Case& c : cases) {
        LineReader reader;
        const std::string path = Write("sample.txt", c.bytes);
        reader.SetImportPath(path);
        ASSERT_TRUE(reader.Open(path));
        EXPECT_EQ(c.text, reader.CheckIsText("sample")) << c.what;
        // The message takes its format name from the argument of CheckIsText and its file name
        // from the import path set above.
        EXPECT_EQ(c.text ? "" : "The file sample.txt is not in the format \"sample\": it does not hold text.",
                  reader.GetErrorText())
            << c.what;
        // A file refused is read no further; one taken is read from its first line.
        std::string line;
        EXPECT_EQ(c.text, reader.ReadLine(line)) << c.what;
        EXPECT_EQ(c.text ? c.bytes.substr(0, 1) : "", line.substr(0, 1)) << c.what;
    }
}
