/*
 * Checks the HTML page writer by the bytes it leaves on disk. The tests of its output hand a
 * callback to PageBytes, which opens a page in a temporary folder, runs the callback, closes the
 * page and reads the file back, so line ends and spacing count as much as tags. Styles are
 * collected first and come out when BeginDocument writes the head, which fixes the order of calls.
 * The list style test goes the same way after filling a fresh profile, since AddListStyles follows
 * two settings. The last tests hold page objects directly, to check failures and who deletes a
 * temporary file.
 */
#include "reports/VTWebPage.h"

#include "platform/core/Profile.h"
#include "platform/core/TempFiles.h"
#include "platform/core/Text.h"
#include "support/DatabaseFiles.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Reads in binary mode, so line ends arrive as they were written. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The bytes a page holds after `calls`.
std::string PageBytes(const std::function<void(CVTWebPage&)>& calls) {
    // Declared before the page, so the page is destroyed first and the folder outlasts it.
    vttest::TempFolder folder;
    const std::string path = folder.Path("page.htm");
    CVTWebPage page;
    // EXPECT and not ASSERT, because the fatal form works only in functions that return void. If
    // Open fails, the calls below run on a closed page, and the first one that writes throws.
    EXPECT_TRUE(page.Open(path));
    calls(page);
    // The page buffers what it writes, so the file has to be closed before it is read back.
    // Otherwise short pages could read as empty.
    page.Close();
    return ReadFile(path);
}

// The part of the head that comes before the title. It is the same for each document, so the tests
// of whole documents put it in front of the part that varies.
const char* const kHeadStart = "<!DOCTYPE html>\n"
                               "<html>\n"
                               "<head>\n"
                               "<meta http-equiv=\"Content-Type\"\n"
                               "content=\"text/html; charset=utf-8\">\n"
                               "<meta name=\"GENERATOR\" content=\"Vantora 5.7\">\n";

} // namespace

// Each case writes to a page of its own and is compared with the whole file. Anything extra, such
// as an attribute that should have been left out or a stray line break, fails the case.
TEST(VTWebPage, ElementsAreWrittenExactly) {
    // The expected text is the complete file after the call, not an excerpt of it.
    struct Case {
        const char* what;
        std::function<void(CVTWebPage&)> call;
        const char* expected;
    };
    // Widths are percentages, and -1 leaves the width out, just as empty strings leave out
    // colours, class, id and style. Zero is a real value: a border of 0 is written. Alignment
    // codes differ from this, since the unknown codes 3 and -1 still write their attributes, with
    // nothing between the quotes. Cell text made only of spaces, tabs and line ends, or of
    // nothing, becomes a non-breaking space, while " a " keeps its blanks.
    const Case cases[] = {
        {"table with every attribute",
         [](CVTWebPage& p) { p.BeginTable(1, 2, 0, 100, "gray", "#FFFFFF", "list"); },
         "<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\" width=\"100%\" bordercolor=\"gray\" "
         "bgcolor=\"#FFFFFF\" class=\"list\">\n"},
        {"table, only the numbers", [](CVTWebPage& p) { p.BeginTable(0, 0, 0, 50); },
         "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"50%\">\n"},
        {"table without width", [](CVTWebPage& p) { p.BeginTable(0, 1, 1, -1, {}, {}, "x"); },
         "<table border=\"0\" cellpadding=\"1\" cellspacing=\"1\" class=\"x\">\n"},
        {"table end and sections",
         [](CVTWebPage& p) {
             p.BeginTableHead();
             p.EndTableHead();
             p.BeginTableBody();
             p.EndTableBody();
             p.EndTable();
         },
         "<thead>\n</thead>\n<tbody>\n</tbody>\n</table>\n"},
        {"plain row", [](CVTWebPage& p) { p.BeginRow(); }, "<tr>\n"},
        {"row with class and id", [](CVTWebPage& p) { p.BeginRow("tablecell-odd", "r12"); },
         "<tr class=\"tablecell-odd\" id=\"r12\">\n"},
        {"row with id only", [](CVTWebPage& p) { p.BeginRow({}, "r1"); }, "<tr id=\"r1\">\n"},
        {"row end", [](CVTWebPage& p) { p.EndRow(); }, "</tr>\n"},
        {"cell centred, middle, class, no width",
         [](CVTWebPage& p) { p.BeginCell(2, 1, -1, 1, 1, {}, "tablecell-odd"); },
         "<td align=\"center\" valign=\"middle\" colspan=\"1\" rowspan=\"1\" class=\"tablecell-odd\">\n"},
        {"cell with width and style", [](CVTWebPage& p) { p.BeginCell(1, 2, 25, 3, 2, "color: red", "c"); },
         "<td align=\"right\" valign=\"bottom\" width=\"25%\" colspan=\"3\" rowspan=\"2\" style=\"color: "
         "red\" "
         "class=\"c\">\n"},
        {"cell with unknown alignment codes", [](CVTWebPage& p) { p.BeginCell(3, -1, -1, 1, 1); },
         "<td align=\"\" valign=\"\" colspan=\"1\" rowspan=\"1\">\n"},
        {"cell end", [](CVTWebPage& p) { p.EndCell(); }, "</td>\n"},
        {"header cell", [](CVTWebPage& p) { p.BeginHeaderCell(0, 0, 10, 1, 1, {}, "tableheading"); },
         "<th align=\"left\" valign=\"top\" width=\"10%\" colspan=\"1\" rowspan=\"1\" "
         "class=\"tableheading\">\n"},
        {"header cell end", [](CVTWebPage& p) { p.EndHeaderCell(); }, "</th>\n"},
        {"cell text as given", [](CVTWebPage& p) { p.WriteCellText(" a "); }, " a "},
        {"cell text keeps the caller's markup",
         [](CVTWebPage& p) { p.WriteCellText("<nobr>1/2</nobr><br>"); }, "<nobr>1/2</nobr><br>"},
        {"blank cell text", [](CVTWebPage& p) { p.WriteCellText("   "); }, "&nbsp;"},
        {"empty cell text", [](CVTWebPage& p) { p.WriteCellText(""); }, "&nbsp;"},
        {"cell text of tabs and line ends", [](CVTWebPage& p) { p.WriteCellText("\t\r\n"); }, "&nbsp;"},
        {"non-breaking space", [](CVTWebPage& p) { p.WriteNonBreakingSpace(); }, "&nbsp;"},
        {"paragraph without class", [](CVTWebPage& p) { p.BeginParagraph(0); }, "<p  align=\"left\">\n"},
        {"paragraph with class", [](CVTWebPage& p) { p.BeginParagraph(2, "note"); },
         "<p  class=\"note\" align=\"center\">\n"},
        {"paragraph end", [](CVTWebPage& p) { p.EndParagraph(); }, "   </p>\n"},
        {"heading", [](CVTWebPage& p) { p.BeginHeading(3, 2); }, "<h3 align=\"center\">\n"},
        {"heading with class, closed",
         [](CVTWebPage& p) {
             // Markup and text come straight after each other: the heading's start tag brings its
             // own line break, WriteString adds none, and so the end tag follows the text
             // directly.
             p.BeginHeading(1, 0, "title");
             p.WriteString("Herd");
             p.EndHeading();
         },
         "<h1 align=\"left\" class=\"title\">\nHerd</h1>\n"},
        {"headings close in order",
         [](CVTWebPage& p) {
             // EndHeading takes no level, so the page has to remember the open headings and close
             // the latest first. Here level 1 opens and closes, then level 3 holds a level 1, and
             // the two ends must give 1 and then 3. With a single remembered level the outer
             // heading would get the wrong end tag. When no heading is open the call writes
             // nothing, as the next case shows.
             p.BeginHeading(1, 2);
             p.EndHeading();
             p.BeginHeading(3, 2);
             p.BeginHeading(1, 0);
             p.EndHeading();
             p.EndHeading();
         },
         "<h1 align=\"center\">\n</h1>\n<h3 align=\"center\">\n<h1 align=\"left\">\n</h1>\n</h3>\n"},
        {"heading end without heading", [](CVTWebPage& p) { p.EndHeading(); }, ""},
        {"centred division",
         [](CVTWebPage& p) {
             // Each call opens a division and a centre element together, and one EndCenteredDiv
             // closes both. The alignment still comes from the code, so 1 gives right. The outer
             // division is left open on purpose: closing the page adds no end tags.
             p.BeginCenteredDiv(2);
             p.BeginCenteredDiv(1, "box");
             p.EndCenteredDiv();
         },
         "<div align=\"center\"><center>\n<div align=\"right\" class=\"box\"><center>\n</center></div>\n"},
        {"font with size and face", [](CVTWebPage& p) { p.BeginFont("Arial", 1); },
         "<font size=\"1\" face=\"Arial\">"},
        {"font without size", [](CVTWebPage& p) { p.BeginFont("Arial", -999); }, "<font face=\"Arial\">"},
        {"font without face, closed",
         [](CVTWebPage& p) {
             // An empty face leaves that attribute out, as a size of -999 does in the case before.
             p.BeginFont({}, 2);
             p.EndFont();
         },
         "<font size=\"2\"></font>"},
        {"link", [](CVTWebPage& p) { p.BeginLink("vt:animal/12"); }, "<a href=\"vt:animal/12\">"},
        {"link with click, closed",
         [](CVTWebPage& p) {
             // Links, fonts, images and the bold, italic and underline tags write no line break,
             // unlike tables, rows and paragraphs. They stand inside running text, where a browser
             // would show a line break as a space.
             p.BeginLink("#", "go(1)");
             p.EndLink();
         },
         "<a href=\"#\" onclick=\"go(1)\"></a>"},
        {"image", [](CVTWebPage& p) { p.WriteImage("chart.png"); }, "<img src=\"chart.png\">"},
        {"image with size", [](CVTWebPage& p) { p.WriteImage("c.png", 640, 480); },
         "<img src=\"c.png\" width=\"640\" height=\"480\">"},
        {"image with height only", [](CVTWebPage& p) { p.WriteImage("c.png", -1, 20); },
         "<img src=\"c.png\" height=\"20\">"},
        {"text styles",
         [](CVTWebPage& p) {
             // The caller closes the styles in reverse order, and each call writes just its own
             // tag.
             p.BeginBold();
             p.BeginItalic();
             p.BeginUnderline();
             p.EndUnderline();
             p.EndItalic();
             p.EndBold();
         },
         "<b><i><u></u></i></b>"},
        {"definition list",
         [](CVTWebPage& p) {
             p.BeginDefinitionList();
             p.BeginDefinitionTerm();
             p.EndDefinitionTerm();
             p.EndDefinitionList();
         },
         "<dl>\n<dt>\n</dt>\n</dl>\n"},
        {"raw text, UTF-8 kept", [](CVTWebPage& p) { p.WriteString("Peña <b>Çiftlik</b>\n"); },
         "Peña <b>Çiftlik</b>\n"},
        {"document end", [](CVTWebPage& p) { p.EndDocument(); }, "</body>\n</html>\n"},
    };
    // The checks are not fatal, so one wrong element does not hide the cases after it.
    for (const Case& c : cases) {
        // A mismatch in any case is reported at the same line below, so the trace is what tells
        // which case failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PageBytes(c.call), c.expected);
    }
}

// The two scales don't agree: 1 is right for the horizontal alignment but middle for the vertical
// one, and 2 is center but bottom. A code outside 0 to 2 gives an empty name, not an error, which
// is where the empty attributes of the cell case above come from.
TEST(VTWebPage, AlignmentNames) {
    const std::pair<int, const char*> align[] = {{0, "left"}, {1, "right"}, {2, "center"}, {3, ""}, {-1, ""}};
    for (auto [code, name] : align)
        EXPECT_EQ(CVTWebPage::GetAlignName(code), name) << code;
    const std::pair<int, const char*> valign[] = {
        {0, "top"}, {1, "middle"}, {2, "bottom"}, {3, ""}, {-1, ""}};
    for (auto [code, name] : valign)
        EXPECT_EQ(CVTWebPage::GetVAlignName(code), name) << code;
}

// The title is plain text: the writer escapes it, so a name holding markup or a character
// reference shows as written and never ends the title.
TEST(VTWebPage, DocumentWithoutStylesHasNoStyleElement) {
    // The title already ends in a character reference. Its ampersand has to be escaped as well, or
    // the browser would show a less-than sign in place of the four characters that were given.
    const std::string bytes = PageBytes([](CVTWebPage& p) {
        p.BeginDocument("Daisy & Rosa</title><script>x</script>&lt;", 0xFFFFFF, 0x000000);
        p.EndDocument();
    });
    // No style was added, so the style element is missing as a whole, along with the print rule
    // that otherwise closes it.
    EXPECT_EQ(bytes,
              std::string(kHeadStart) +
                  "<title>Daisy &amp; Rosa&lt;/title&gt;&lt;script&gt;x&lt;/script&gt;&amp;lt;</title>\n"
                  "</head>\n"
                  "<body bgcolor=\"#FFFFFF\" text=\"#000000\">\n"
                  "</body>\n"
                  "</html>\n");
}

// A colour holds red in its lowest byte and blue in its third, the reverse of the order in HTML.
// So 0x0000FF is written as #FF0000, and 0x123456, with red 56, green 34 and blue 12, as #563412.
// Swapping the bytes wrongly would go unseen with white, black or pure green, so the cases include
// colours that are not symmetric.
TEST(VTWebPage, ColoursAreWrittenRedGreenBlue) {
    const std::tuple<CVTWebPage::Colour, CVTWebPage::Colour, const char*> cases[] = {
        {0x0000FF, 0xFF0000, "<body bgcolor=\"#FF0000\" text=\"#0000FF\">\n"},
        {0x00FF00, 0x123456, "<body bgcolor=\"#00FF00\" text=\"#563412\">\n"},
        {0xFFFFFFFF, 0, "<body bgcolor=\"#FFFFFF\" text=\"#000000\">\n"}, // the top byte is no colour
    };
    for (const auto& [background, text, body] : cases) {
        // BeginDocument takes the background first and the text colour second. The document is not
        // ended, which leaves the body tag as the last thing in the file.
        const std::string bytes = PageBytes([&](CVTWebPage& p) { p.BeginDocument("t", background, text); });
        EXPECT_TRUE(bytes.ends_with(body)) << bytes;
    }
}

// Rules and properties must come out in the order they were added, because in CSS a later rule of
// equal weight wins over an earlier one.
TEST(VTWebPage, StyleSheetGoesIntoTheHeadInOrder) {
    const std::string bytes = PageBytes([](CVTWebPage& p) {
        // With no rule open there is nothing to attach the property to. It is dropped without an
        // error, and the expected page holds no trace of it.
        p.AddStyleProperty("lost", "before any rule");
        // The flag tells whether the name is an element. With true it is written as it stands, and
        // with false it gets a leading dot and becomes a class, as "propcell" does below.
        p.BeginStyle("td", true);
        p.AddStyleProperty("font-family", "verdana, arial");
        p.AddStyleProperty("font-size", "small");
        p.EndStyle();
        p.BeginStyle("propcell", false);
        p.AddStyleProperty("border-bottom-style", "solid");
        p.EndStyle();
        // A rule without properties is still written, with empty braces.
        p.BeginStyle("h3", true);
        p.EndStyle();
        p.BeginDocument("Pedigree for Daisy", 0xFFFFFF, 0);
        p.BeginTable(0, 0, 0, 100);
        p.BeginRow();
        // The cell names its class without the dot, which belongs only to the style sheet.
        p.BeginCell(0, 0, 50, 1, 1, {}, "propcell");
        p.WriteCellText("Sire");
        p.EndCell();
        p.EndRow();
        p.EndTable();
        p.EndDocument();
    });
    // The print rule is added by the writer itself after the collected ones. It makes a browser
    // repeat the table head on each printed page.
    EXPECT_EQ(bytes, std::string(kHeadStart) +
                         "<title>Pedigree for Daisy</title>\n"
                         "<style>\n"
                         "td\n{\n  font-family: verdana, arial;\n  font-size: small;\n}\n"
                         ".propcell\n{\n  border-bottom-style: solid;\n}\n"
                         "h3\n{\n}\n"
                         "@media print { thead {display: table-header-group; } }\n"
                         "</style>\n"
                         "</head>\n"
                         "<body bgcolor=\"#FFFFFF\" text=\"#000000\">\n"
                         "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">\n"
                         "<tr>\n"
                         "<td align=\"left\" valign=\"top\" width=\"50%\" colspan=\"1\" rowspan=\"1\" "
                         "class=\"propcell\">\n"
                         "Sire</td>\n"
                         "</tr>\n"
                         "</table>\n"
                         "</body>\n"
                         "</html>\n");
}

namespace {

// The style element AddListStyles gives with the two settings.
std::string ListStyleSheet(int useColours, int gridLines) {
    // A new profile folder for each call, so a setting written by an earlier call cannot show up
    // in this one.
    QTemporaryDir profile;
    platform::Profile::SetFolderForTesting(profile.path().toStdString());
    // A negative argument leaves the key unwritten and so tests the default. Zero is written,
    // because it is the value that turns a setting off.
    if (useColours >= 0)
        platform::Profile::WriteInt("Settings", "UseColorsInPrintedLists", useColours);
    if (gridLines >= 0)
        platform::Profile::WriteInt("Settings", "ShowGridLinesInPrintedLists", gridLines);
    // The style element is complete once BeginDocument has written the head, so the document needs
    // no end here.
    const std::string bytes = PageBytes([](CVTWebPage& p) {
        p.AddListStyles();
        p.BeginDocument("List", 0xFFFFFF, 0);
    });
    const size_t begin = bytes.find("<style>\n");
    const size_t end = bytes.find("</style>\n");
    // The function returns a string and cannot use a fatal assertion. It returns the page inside a
    // message instead, which then fails the caller's comparison and shows what was written.
    // Without this check, substr would throw when the start is not found.
    if (begin == std::string::npos || end == std::string::npos)
        return "no style element in: " + bytes;
    // The end position is where the closing tag begins. The tag has 8 characters and a line break
    // follows it, hence the 9.
    return bytes.substr(begin, end + 9 - begin);
}

} // namespace

// The two settings work apart from each other. The colour setting decides the backgrounds of odd
// and even cells and the colours of the heading, and the grid setting decides the borders of the
// odd, even and summary cells. All four combinations are tried, two against a full sheet and two
// by the rules that tell them apart.
TEST(VTWebPage, ListStylesFollowColourAndGridSettings) {
    const char* const full =
        "<style>\n"
        "body\n{\n  font-family: verdana, arial;\n  color: #000000;\n}\n"
        ".tableheading\n{\n  color: #FFFFFF;\n  background-color: #0065CE;\n"
        "  font-weight: bold;\n  font-family: verdana, arial;\n  font-size: x-small;\n"
        "  padding-right: 1ex;\n  vertical-align: top;\n  border-bottom: white solid 1pt;\n"
        "  border-right: white solid 1pt;\n}\n"
        ".tablecell-odd\n{\n  color: #000000;\n  background-color: #CCCCFF;\n"
        "  font-family: verdana, arial;\n  font-size: x-small;\n  padding-right: 1ex;\n"
        "  vertical-align: top;\n  border-bottom: white solid 1pt;\n"
        "  border-right: white solid 1pt;\n}\n"
        ".tablecell-even\n{\n  color: #000000;\n  background-color: #DDDDFF;\n"
        "  font-family: verdana, arial;\n  font-size: x-small;\n  padding-right: 1ex;\n"
        "  vertical-align: top;\n  border-bottom: white solid 1pt;\n"
        "  border-right: white solid 1pt;\n}\n"
        ".tablecell-summary\n{\n  color: #000000;\n  font-family: verdana, arial;\n"
        "  font-weight: bold;\n  font-size: x-small;\n  padding-right: 1ex;\n"
        "  vertical-align: top;\n  border-bottom: white solid 1pt;\n"
        "  border-right: white solid 1pt;\n}\n"
        ".thead\n{\n  display: table-header-group;\n  display: table-header-group;\n}\n"
        "@media print { thead {display: table-header-group; } }\n"
        "</style>\n";
    // With both settings off the heading turns black on white but keeps its borders, which don't
    // follow the grid setting. Odd and even rows lose what set them apart, and the summary rule
    // loses its borders alone, as it has no background in either sheet.
    const char* const plain =
        "<style>\n"
        "body\n{\n  font-family: verdana, arial;\n  color: #000000;\n}\n"
        ".tableheading\n{\n  color: #000000;\n  background-color: #FFFFFF;\n"
        "  font-weight: bold;\n  font-family: verdana, arial;\n  font-size: x-small;\n"
        "  padding-right: 1ex;\n  vertical-align: top;\n  border-bottom: white solid 1pt;\n"
        "  border-right: white solid 1pt;\n}\n"
        ".tablecell-odd\n{\n  color: #000000;\n"
        "  font-family: verdana, arial;\n  font-size: x-small;\n  padding-right: 1ex;\n"
        "  vertical-align: top;\n}\n"
        ".tablecell-even\n{\n  color: #000000;\n"
        "  font-family: verdana, arial;\n  font-size: x-small;\n  padding-right: 1ex;\n"
        "  vertical-align: top;\n}\n"
        ".tablecell-summary\n{\n  color: #000000;\n  font-family: verdana, arial;\n"
        "  font-weight: bold;\n  font-size: x-small;\n  padding-right: 1ex;\n"
        "  vertical-align: top;\n}\n"
        ".thead\n{\n  display: table-header-group;\n  display: table-header-group;\n}\n"
        "@media print { thead {display: table-header-group; } }\n"
        "</style>\n";
    EXPECT_EQ(ListStyleSheet(-1, -1), full); // both settings default to on
    EXPECT_EQ(ListStyleSheet(1, 1), full);
    EXPECT_EQ(ListStyleSheet(7, 1), full); // any nonzero value is on
    EXPECT_EQ(ListStyleSheet(0, 0), plain);

    // Colours without grid lines: the cells keep their backgrounds and lose their borders.
    const std::string coloursOnly = ListStyleSheet(1, 0);
    // The text searched for runs from the selector to the closing brace, so a border line left in
    // the rule would break the match.
    EXPECT_NE(
        coloursOnly.find(".tablecell-odd\n{\n  color: #000000;\n  background-color: #CCCCFF;\n"
                         "  font-family: verdana, arial;\n  font-size: x-small;\n  padding-right: 1ex;\n"
                         "  vertical-align: top;\n}\n"),
        std::string::npos)
        << coloursOnly;
    EXPECT_NE(coloursOnly.find("  background-color: #0065CE;\n"), std::string::npos);
    // Grid lines without colours: borders on every cell, the heading black on white.
    const std::string gridOnly = ListStyleSheet(0, 1);
    // The font follows the text colour directly here, so a background line between the two would
    // fail the search.
    EXPECT_NE(gridOnly.find(".tablecell-even\n{\n  color: #000000;\n"
                            "  font-family: verdana, arial;\n  font-size: x-small;\n  padding-right: 1ex;\n"
                            "  vertical-align: top;\n  border-bottom: white solid 1pt;\n"
                            "  border-right: white solid 1pt;\n}\n"),
              std::string::npos)
        << gridOnly;
    EXPECT_NE(gridOnly.find(".tableheading\n{\n  color: #000000;\n  background-color: #FFFFFF;\n"),
              std::string::npos);
}

TEST(VTWebPage, SavedPageReplacesAnExistingFileAndStaysWhenThePageEnds) {
    vttest::TempFolder folder;
    const std::string path = folder.Path("Calendar.html");
    // The stream is a temporary that closes at the end of the statement, so the old text is on
    // disk before the page opens. It is longer than the new text, so if Open did not truncate the
    // file, its tail would follow "new".
    std::ofstream(path) << "an older and much longer page than the new one";
    {
        // The block ends the page without a call to Close. The destructor has to write out the
        // buffered text and leave the file in place.
        CVTWebPage page;
        ASSERT_TRUE(page.Open(path));
        EXPECT_EQ(page.GetFilePath(), path);
        page.WriteString("new");
        EXPECT_FALSE(page.RemoveFile()); // a page the user saved is never removed
    }
    EXPECT_EQ(ReadFile(path), "new");
}

TEST(VTWebPage, FailuresAreReportedNotHidden) {
    vttest::TempFolder folder;
    CVTWebPage page;
    std::string error;
    // A folder that does not exist makes Open return false with the system's message. It does not
    // throw, unlike the failed writes further down.
    EXPECT_FALSE(page.Open(folder.Path("missing/page.htm"), &error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(page.IsOpen());

    // Writing to a page that is not open throws rather than losing the text.
    try {
        page.BeginBold();
        // Reached only when no exception came. The try block stands in for EXPECT_THROW because
        // the message is checked too.
        ADD_FAILURE() << "nothing thrown";
    } catch (const platform::FileException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "The page is not open for writing.");
    }

    // A full disk: the failure shows in a write once the buffer fills, or in Close at the latest.
    ASSERT_TRUE(page.Open("/dev/full"));
    // Five characters fit in the buffer, so this call succeeds and the error comes up in Close.
    page.WriteString("small");
    try {
        page.Close();
        ADD_FAILURE() << "nothing thrown";
    } catch (const platform::FileException& e) {
        EXPECT_EQ(e.GetPath(), "/dev/full");
        EXPECT_EQ(e.GetErrorMessage(), "No space left on device");
    }
    // A Close that throws must still leave the page closed, so that the same object can be opened
    // again on the next line.
    EXPECT_FALSE(page.IsOpen());
    ASSERT_TRUE(page.Open("/dev/full"));
    // One mebibyte, 1,048,576 characters, is too much for the buffer, so the write reaches the
    // device and fails inside this call. The page is then destroyed after a failed write, and its
    // destructor must not throw.
    EXPECT_THROW(page.WriteString(std::string(1 << 20, 'x')), platform::FileException);
}

// A temporary page owns its file until TakeTemporaryFile passes it on. Whoever holds it last
// deletes it, and the parts below follow the three ways this can end: handed over, abandoned, or
// removed on request.
TEST(VTWebPage, TemporaryPageLivesUntilItsViewLetsGo) {
    const std::string folder = platform::TemporaryFolder();
    ASSERT_FALSE(folder.empty());

    // Handed to the view: the file outlives the page and goes when the view's owner ends.
    std::string shownPath;
    // Declared outside the block so that it outlives the page whose file it takes over.
    platform::TemporaryFile shown;
    {
        CVTWebPage page;
        ASSERT_TRUE(page.OpenTemporary("List001234"));
        shownPath = page.GetFilePath();
        // The name is made of the given prefix, something that makes it unique, and the extension,
        // in the folder for temporary files.
        EXPECT_EQ(platform::FolderPart(shownPath), folder);
        EXPECT_TRUE(platform::FileNamePart(shownPath).starts_with("List001234"));
        EXPECT_TRUE(shownPath.ends_with(".htm"));
        page.BeginDocument("List", 0xFFFFFF, 0);
        page.EndDocument();
        // Closed before the handover, so the new owner gets a file with all its text on disk.
        page.Close();
        shown = page.TakeTemporaryFile();
    }
    EXPECT_EQ(shown.Path(), shownPath);
    EXPECT_TRUE(ReadFile(shownPath).starts_with("<!DOCTYPE html>\n"));
    // Assigning an empty object lets go of the file held so far, and that deletes it.
    shown = platform::TemporaryFile();
    EXPECT_FALSE(std::filesystem::exists(shownPath));

    // Never handed on (the writing failed, or nobody showed it): the page removes its file.
    std::string abandonedPath;
    {
        CVTWebPage page;
        ASSERT_TRUE(page.OpenTemporary("Rpt"));
        abandonedPath = page.GetFilePath();
        // Neither Close nor TakeTemporaryFile follows, as when an exception cuts the writing
        // short.
        page.WriteString("half a page");
        EXPECT_TRUE(std::filesystem::exists(abandonedPath));
    }
    EXPECT_FALSE(std::filesystem::exists(abandonedPath));

    // Removed on request, while the page is still open.
    CVTWebPage page;
    ASSERT_TRUE(page.OpenTemporary("Semen"));
    const std::string path = page.GetFilePath();
    page.WriteString("x");
    // The same call returns false for a page opened with Open. Here it closes the page, deletes
    // the file and returns true.
    EXPECT_TRUE(page.RemoveFile());
    EXPECT_FALSE(page.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(path));

    // Two pages of the same object never share a file.
    CVTWebPage first, second;
    // Both pages are open at once with the same prefix, so only the unique part of the name can
    // keep them from overwriting each other.
    ASSERT_TRUE(first.OpenTemporary("Animal000007"));
    ASSERT_TRUE(second.OpenTemporary("Animal000007"));
    EXPECT_NE(first.GetFilePath(), second.GetFilePath());
}
