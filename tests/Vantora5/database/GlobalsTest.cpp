/*
 * Runs the shared helper functions on fixed inputs and compares them with worked answers: calendar
 * steps, unit and milk sums, text conversion, folder listing, session files and program resources.
 * Several tests loop over a local table with EXPECT checks, so one wrong row is reported with its
 * input and the rest still run. ASSERT stands where later lines depend on a call having succeeded.
 * The folder and session tests build their own temporary folder, and Touch must create its files
 * first, because the listings and session numbers depend on what lies there.
 */
#include "database/Globals.h"

#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace {
// Hour and minute default to midnight and seconds are zero, so the tables can give plain days.
COleDateTime D(int y, int m, int d, int hh = 0, int mm = 0) { return COleDateTime(y, m, d, hh, mm, 0); }
std::string Iso(const COleDateTime& d) { return d.ToIsoString(); }
// The temporary stream closes at the end of the statement, so the file is on disk for the next
// call. It does not create missing folders.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }
} // namespace

// A century year is leap only when divisible by 400: 2100 gives 28 days for February, 2000 gives
// 29. Null and invalid dates both answer -1 rather than a length.
TEST(CalendarHelpers, DaysInMonth) {
    struct Case {
        COleDateTime date;
        int days;
    } cases[] = {
        {D(2100, 2, 10), 28}, {D(2000, 2, 1), 29}, {D(2024, 2, 29), 29}, {D(2023, 2, 1), 28},
        {D(2024, 4, 30), 30}, {D(2024, 12, 31), 31}, {COleDateTime(), -1}, {COleDateTime::Invalid(), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DaysInMonth(c.date), c.days) << Iso(c.date);
}

// The count is positive and the last argument sets the direction. A quarter is three months, so
// four of them move 20 May 2024 to 20 May 2025. When the target month is shorter, the day falls
// back to its last one: 31 January plus a month is 28 or 29 February. The time of day is dropped
// even when nothing is added, as the 17:30 rows show.
TEST(CalendarHelpers, AddDateInterval) {
    struct Case {
        COleDateTime date;
        int count;
        char unit;
        bool subtract;
        const char* expected;
    } cases[] = {
        {D(2023, 1, 31), 1, 'M', false, "2023-02-28 00:00:00"},
        {D(2024, 1, 31), 1, 'M', false, "2024-02-29 00:00:00"},
        {D(2024, 2, 29), 1, 'Y', false, "2025-02-28 00:00:00"},
        {D(2024, 3, 15), 2, 'W', true, "2024-03-01 00:00:00"},
        {D(2024, 1, 15), 14, 'M', false, "2025-03-15 00:00:00"},
        {D(2024, 5, 20), 4, 'Q', false, "2025-05-20 00:00:00"},
        {D(2024, 1, 31), 1, 'Q', true, "2023-10-31 00:00:00"},
        {D(2024, 3, 31), 1, 'M', true, "2024-02-29 00:00:00"},
        {D(2024, 1, 10), 3, 'M', true, "2023-10-10 00:00:00"},
        {D(2024, 12, 30), 5, 'D', false, "2025-01-04 00:00:00"},
        {D(2024, 6, 1, 17, 30), 0, 'Z', false, "2024-06-01 00:00:00"},
        {D(2024, 6, 1, 17, 30), 1, 'D', false, "2024-06-02 00:00:00"},
        // A month carried into the next or previous year is limited by its length in that year.
        {D(2023, 12, 31), 2, 'M', false, "2024-02-29 00:00:00"},
        {D(2025, 1, 31), 11, 'M', true, "2024-02-29 00:00:00"},
        {D(2022, 11, 30), 15, 'M', false, "2024-02-29 00:00:00"},
        {D(2023, 12, 31), 2, 'M', true, "2023-10-31 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Iso(AddDateInterval(c.date, c.count, c.unit, c.subtract)), c.expected)
            << Iso(c.date) << " " << c.count << c.unit << (c.subtract ? " back" : "");
    // January of year 10000 lies past the last date the type can hold, so the result is invalid,
    // not wrapped.
    EXPECT_FALSE(AddDateInterval(D(9999, 12, 1), 1, 'M', false).IsValid());
    // A null date stays null, which callers can tell apart from the invalid result above.
    EXPECT_TRUE(AddDateInterval(COleDateTime(), 1, 'D', false).IsNull());
}

// Only completed months count. From 15 January, 14 March gives 1 and 15 March gives 2; 20 November
// 2023 to 19 January 2025 is one day short of 14, so 13. A second date even one day earlier in the
// same month gives -1, not 0.
TEST(CalendarHelpers, MonthsBetween) {
    struct Case {
        COleDateTime first, second;
        int months;
    } cases[] = {
        {D(2024, 1, 15), D(2024, 3, 14), 1}, {D(2024, 1, 15), D(2024, 3, 15), 2},
        {D(2024, 1, 31), D(2024, 3, 31), 2}, {D(2024, 1, 31), D(2024, 3, 27), 1},
        {D(2024, 5, 3), D(2024, 5, 30), 0},  {D(2024, 5, 3), D(2024, 5, 3), 0},
        {D(2024, 5, 3), D(2024, 5, 2), -1},  {D(2023, 11, 20), D(2025, 1, 19), 13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonthsBetween(c.first, c.second), c.months) << Iso(c.first) << " to " << Iso(c.second);
}

TEST(UnitHelpers, ConversionsAreExactInverses) {
    EXPECT_DOUBLE_EQ(PoundsToKilograms(100), 45.36);
    EXPECT_DOUBLE_EQ(InchesToCentimeters(10), 25.4);
    EXPECT_NEAR(KilogramsToPounds(45.36), 100, 1e-12);
    // No rounding term inside the conversion: 200 cm is 78.74 in, shown again as 200 cm.
    EXPECT_NEAR(CentimetersToInches(200), 78.740157, 1e-6);
    // Going to inches and back must return the starting value, zero included, so a stored measure
    // does not drift when it is shown in the other unit.
    for (double v : {0.0, 1.0, 37.5, 1234.567})
        EXPECT_NEAR(InchesToCentimeters(CentimetersToInches(v)), v, 1e-9);
}

TEST(MilkFormulas, WorkedValues) {
    struct Case {
        const char* name;
        double value, expected;
    } cases[] = {
        {"FCM 100 lb, 3.5 lb fat", ComputeFCMilk(100, 3.5, false), 100.003},
        {"FCM metric equals the pound formula", ComputeFCMilk(100, 3.5, true), 100.003},
        {"ECM 80 lb, 3 fat, 2.5 protein", ComputeECMilk(80, 3, 2.5, false), 26.16 + 38.85 + 18.0},
        {"ECM metric", ComputeECMilk(80, 3, 2.5, true), 26.16 + 38.85 + 18.0},
        {"MLM at 100 DIM", ComputeMngtLevelMilk(80, 3, 2.5, 100, false), 83.01 - 50 * 80 * 0.0029},
        {"MLM at 200 DIM", ComputeMngtLevelMilk(80, 3, 2.5, 200, false), 83.01 + 50 * 80 * 0.0029},
        {"MLM at 150 DIM", ComputeMngtLevelMilk(80, 3, 2.5, 150, false), 83.01},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.value, c.expected, 1e-9) << c.name;
}

// The result carries its own quotes, so callers put it straight into a statement. Empty text
// becomes the bare word NULL, without a collation even when one is asked for.
TEST(TextHelpers, QuoteForSQL) {
    EXPECT_EQ(QuoteForSQL(""), "NULL");
    EXPECT_EQ(QuoteForSQL("", true), "NULL");
    // Four quotes: the opening one, the single quote doubled, and the closing one.
    EXPECT_EQ(QuoteForSQL("'"), "''''");
    EXPECT_EQ(QuoteForSQL("O'Brien", true), "'O''Brien' COLLATE NOCASE");
    EXPECT_EQ(QuoteForSQL("x'); DROP TABLE Animal; --"), "'x''); DROP TABLE Animal; --'");
}

// The five XML markup characters become named entities and characters beyond ASCII become
// hexadecimal references, so the output is plain ASCII for these inputs. A backslash has no
// meaning in XML and passes through.
TEST(TextHelpers, EscapeXML) {
    EXPECT_EQ(EscapeXML("a<b"), "a&lt;b");
    EXPECT_EQ(EscapeXML("\\"), "\\");
    EXPECT_EQ(EscapeXML("\"Tom & Jerry's\" >"), "&quot;Tom &amp; Jerry&apos;s&quot; &gt;");
    EXPECT_EQ(EscapeXML("é"), "&#xE9;");             // Latin-1 text gives the same references as bytes
    EXPECT_EQ(EscapeXML("ğ€"), "&#x11F;&#x20AC;");  // and the rest get their code points
    // F1 could begin a four-byte UTF-8 sequence, but the letter after it cannot continue one, so
    // the byte is taken as a character by itself. The literal is split because the a would
    // otherwise be read as another hex digit.
    EXPECT_EQ(EscapeXML("Pe\xF1" "a"), "Pe&#xF1;a"); // an older 8-bit text
    // The length of 10 is given because the text holds a zero byte, which would otherwise end it
    // early. Tab, carriage return and line feed are kept.
    EXPECT_EQ(EscapeXML(std::string("a\x01\x1F\tb\r\nc\0d", 10)), "a\tb\r\ncd"); // no control character XML refuses
}

// A separator ends a part, so a trailing one adds no empty part, while an empty part in the middle
// is kept. Splitting "a||b|" and joining again therefore gives "a||b", without the last bar. The
// flag switches the separator from bar to newline, and bars are then ordinary text.
TEST(TextHelpers, SplitAndJoin) {
    struct Case {
        const char* text;
        bool lines;
        std::vector<std::string> parts;
    } cases[] = {
        {"", false, {}},
        {"|", false, {""}},
        {"a||b|", false, {"a", "", "b"}},
        {"a|b", false, {"a", "b"}},
        {"a|b\nc", true, {"a|b", "c"}},
    };
    // Starts filled, so the first case, which yields no parts, proves that the output is cleared
    // and not added to.
    std::vector<std::string> out{"stale"};
    for (const auto& c : cases) {
        SplitString(c.text, out, c.lines);
        EXPECT_EQ(out, c.parts) << c.text;
    }
    EXPECT_EQ(JoinStrings({}), "");
    EXPECT_EQ(JoinStrings({"a", "", "b"}), "a||b");
    EXPECT_EQ(JoinStrings({"x", "y"}, true), "x\ny");
}

TEST(TextHelpers, Utf8Encoding) {
    EXPECT_EQ(CodePointToUTF8(0x41), "A");
    EXPECT_EQ(CodePointToUTF8(0xE9), "\xC3\xA9");
    EXPECT_EQ(CodePointToUTF8(0x20AC), "\xE2\x82\xAC");
    EXPECT_EQ(CodePointToUTF8(0x1F404), "\xF0\x9F\x90\x84");
    // One past the last Unicode code point, 10FFFF, so there is nothing to encode and the result
    // is empty.
    EXPECT_EQ(CodePointToUTF8(0x110000), "");
    EXPECT_EQ(WideToUTF8(u"Año €"), "Año €");
    // In UTF-16 this character is the pair D83D DC04; the two halves must be combined into one
    // four-byte sequence, not encoded separately.
    EXPECT_EQ(WideToUTF8(u"\U0001F404"), "\xF0\x9F\x90\x84");
}

// Case is ignored, and cut-off or extended names can still match, as "hol" and "HOLSTEIN-Friesian"
// do. The species chooses which breeds are considered: "Alpine" is A for species 2 but X for
// species 1. Two letters are too few for Holstein, and "Lamb" does not pass for a breed beginning
// with La.
TEST(TextHelpers, BreedNameToCode) {
    struct Case {
        const char* name;
        int species;
        char code;
    } cases[] = {
        {"hol", 1, 'H'},         {"Holstein", 1, 'H'},  {"HOLSTEIN-Friesian", 1, 'H'}, {"Ho", 2, 'E'},
        {"Ho", 1, 'X'},          {"Alpine", 1, 'X'},    {"Alpine", 2, 'A'},            {"Saane", 2, 'S'},
        {"Milking Shorthor", 1, 'M'}, {"Lineback", 1, 'L'}, {"La Mancha", 2, 'L'},     {"Lamb", 1, 'X'},
        {"", 1, 'X'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BreedNameToCode(c.name, c.species), c.code) << c.name << " " << c.species;
}

TEST(FolderHelpers, CreateDirectoryPathAndListFiles) {
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString();
    EXPECT_TRUE(CreateDirectoryPath(root + "/one/two/"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/one/two"));
    Touch(root + "/one/file.txt");
    // True means that the path exists, not that it is a folder. Only a path below the file fails.
    EXPECT_TRUE(CreateDirectoryPath(root + "/one/file.txt")); // exists already, as a file
    EXPECT_FALSE(CreateDirectoryPath(root + "/one/file.txt/sub"));

    Touch(root + "/one/b.AIC");
    Touch(root + "/one/a.aic");
    Touch(root + "/one/c.aicx");
    std::vector<std::string> paths{"kept"};
    // The last argument keeps what the vector already holds. The extension matches whole and in
    // either case, so c.aicx is left out, and a.aic comes first though it was created later.
    ListFilesInFolder(root + "/one/", "aic", paths, true);
    EXPECT_EQ(paths, (std::vector<std::string>{"kept", root + "/one/a.aic", root + "/one/b.AIC"}));
    ListFilesInFolder(root + "/one", "aic", paths, false);
    EXPECT_EQ(paths.size(), 2u);
    // A missing folder counts as an empty listing, not a failure, and the old entries are still
    // cleared.
    EXPECT_TRUE(ListFilesInFolder(root + "/missing", "aic", paths, false));
    EXPECT_TRUE(paths.empty());
    // No folder: the current one, and names relative to it (never the root folder's).
    const std::filesystem::path current = std::filesystem::current_path();
    std::filesystem::current_path(root + "/one");
    ListFilesInFolder("", "aic", paths, false);
    // The current folder belongs to the whole process, so it is put back before the check and
    // before the temporary folder is removed.
    std::filesystem::current_path(current);
    EXPECT_EQ(paths, (std::vector<std::string>{"a.aic", "b.AIC"}));
}

// A name is ten digits of year, month, day, hour and minute, then one more digit. The session
// number fits one plus the day's files that start earlier: both 08:30 files are 1 and 16:45 is 3.
// The 07:00 name lacks the last digit and is not counted, nor is the next day's file.
TEST(SessionFiles, AicNamesAndSessionNumbers) {
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString();
    const std::string morning1 = dir + "/2401050830" "1.aic";
    const std::string evening = dir + "/2401051645" "2.AIC";
    const std::string morning3 = dir + "/2401050830" "3.aic";
    for (const auto& p : {morning1, evening, morning3, dir + "/24010608001.aic", dir + "/2401050700.aic"})
        Touch(p);

    COleDateTime start;
    int digit = 0;
    ASSERT_TRUE(ParseAICFileName(evening, start, digit));
    EXPECT_EQ(start.ToIsoString(), "2024-01-05 16:45:00");
    EXPECT_EQ(digit, 2);
    // In turn: a digit too few, a digit too many, another extension, 30 February, and a letter
    // among the digits.
    for (const char* bad : {"2401050830.aic", "240105083012.aic", "24013108301.txt", "24023008301.aic",
                            "2401x508301.aic"})
        EXPECT_FALSE(ParseAICFileName(dir + "/" + bad, start, digit)) << bad;

    int session = -1;
    ASSERT_TRUE(GetAICSessionNumber(morning1, session));
    EXPECT_EQ(session, 1);
    ASSERT_TRUE(GetAICSessionNumber(evening, session));
    EXPECT_EQ(session, 3);
    ASSERT_TRUE(GetAICSessionNumber(morning3, session));
    EXPECT_EQ(session, 1);
    EXPECT_FALSE(GetAICSessionNumber(dir + "/nonsense.aic", session));
    // A failed call resets the number, so the 1 from the previous call does not linger.
    EXPECT_EQ(session, 0);
}

// After the prefix come the date, one character and a four-digit time. The prefix and extension
// match in either case, but another prefix or a three-digit time is refused.
TEST(SessionFiles, RctNamesAndSessionNumbers) {
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString();
    const std::string prefix = "Control Lechero_";
    const std::string early = dir + "/Control Lechero_240105A0600.rct";
    const std::string late = dir + "/control lechero_240105B1800.RCT";
    Touch(early);
    Touch(late);
    Touch(dir + "/Control Lechero_240106A0500.rct");

    COleDateTime start;
    ASSERT_TRUE(ParseRCTFileName(late, prefix, start));
    EXPECT_EQ(start.ToIsoString(), "2024-01-05 18:00:00");
    EXPECT_FALSE(ParseRCTFileName(dir + "/Other_240105A0600.rct", prefix, start));
    EXPECT_FALSE(ParseRCTFileName(dir + "/Control Lechero_240105A060.rct", prefix, start));

    int session = 0;
    ASSERT_TRUE(GetRCTSessionNumber(early, prefix, session));
    EXPECT_EQ(session, 1);
    // The character after the date is part of the pattern, so "B" files are counted on their own.
    ASSERT_TRUE(GetRCTSessionNumber(late, prefix, session));
    EXPECT_EQ(session, 1);
}

TEST(ResourceHelpers, LoadResourceData) {
    // Old bytes show that loading replaces the contents; a failed load below leaves the vector
    // empty.
    std::vector<unsigned char> data{1, 2, 3};
    ASSERT_TRUE(LoadResourceData(7, "TEST", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "resource bytes\n");
    EXPECT_FALSE(LoadResourceData(8, "TEST", data));
    EXPECT_TRUE(data.empty());
}

TEST(ResourceHelpers, TemplateHerdsAreProgramResources) {
    std::vector<unsigned char> data;
    ASSERT_TRUE(LoadResourceData(388, "HRDX", data));
    ASSERT_GT(data.size(), 100u);
    // The first 15 bytes of the SQLite file header, leaving out the zero byte that follows them.
    // The size check above keeps this range inside the data.
    EXPECT_EQ(std::string(data.begin(), data.begin() + 15), "SQLite format 3");
}
