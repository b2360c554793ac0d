/*
 * Writes herd lists and printouts as HTML tables through the page object. WriteListPage produces a
 * whole document from prepared rows, while BeginPrintoutPage, WritePrintoutRow and EndPrintoutPage
 * split a similar frame so that a caller can add rows one by one. Elements are closed in the
 * reverse order of opening. WriteListPage escapes the title, headings and cells it writes into the
 * body; the report header goes in as ready markup, and so do the headings of a printout.
 */
#include "reports/ListPage.h"

#include "database/Messages.h"
#include "model/Formatting.h"
#include "platform/core/Profile.h"
#include "reports/HtmlText.h"
#include "reports/VTWebPage.h"

namespace {

// Characters, not bytes: a name with accents wraps like one without.
size_t CharacterCount(const std::string& utf8) {
    // Continuation bytes of UTF-8 have the form 10xxxxxx and are left out, so "José" is 5 bytes
    // but counts as 4.
    size_t count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

// A column whose heading is empty or begins with a blank is left out of the printed table.
bool IsFiller(const std::string& heading) {
    return heading.empty() || heading.front() == ' ';
}

// Header cells ignore cssClass, which is why the header row can pass null; a body cell turns null
// into an empty class.
void WriteBlankCell(CVTWebPage& page, bool header, const char* cssClass) {
    if (header)
        page.BeginHeaderCell(0, 0, 25, 1, 1);
    else
        page.BeginCell(0, 0, 25, 1, 1, {}, cssClass ? cssClass : "");
    page.WriteNonBreakingSpace();
    if (header)
        page.EndHeaderCell();
    else
        page.EndCell();
}

} // namespace

CListPageOptions CListPageOptions::Read() {
    CListPageOptions options;
    // Both settings default to on when they are missing, and any nonzero value means on.
    options.gridLines = platform::Profile::GetInt("Settings", "ShowGridLinesInPrintedLists", 1) != 0;
    options.extraBlankColumn = platform::Profile::GetInt("Settings", "IncludeExtraBlankColumn", 1) != 0;
    return options;
}

void WriteListPage(CVTWebPage& page, const std::string& reportHeader, const CListPageContent& content,
                   const CListPageOptions& options) {
    const std::string title = EscapeHTML(content.title);
    page.AddListStyles();
    page.BeginDocument(content.title, 0xFFFFFF, 0x000000);
    page.WriteString(reportHeader);
    page.BeginParagraph(2);
    page.BeginBold();
    page.WriteString(title + "<br>");
    page.EndBold();
    if (content.asOf)
        page.WriteString(EscapeHTML(Translate("As Of")) + " " + EscapeHTML(FormatDisplayDate(*content.asOf)) +
                         "<br>");
    // Counts the animal rows alone, without the summary rows: "1 Animal Selected" or "3 Animals
    // Selected".
    const int count = static_cast<int>(content.rows.size());
    page.WriteString(EscapeHTML(
        FormatTranslated("%d %s Selected", count, Translate(count == 1 ? "Animal" : "Animals").c_str())));
    page.EndParagraph();
    if (!content.legend.empty()) {
        page.BeginParagraph(0);
        page.BeginItalic();
        page.BeginUnderline();
        page.WriteString(EscapeHTML(Translate("Notes:")) + "<br>");
        page.EndUnderline();
        for (const std::string& line : content.legend)
            page.WriteString(EscapeHTML(line) + "<br>");
        page.EndItalic();
        page.EndParagraph();
    }
    page.BeginTable(options.gridLines ? 1 : 0, 1, 0, 100, options.gridLines ? "gray" : "");

    // Holds column indexes, so headings, rows and summary rows skip the same columns. Headings
    // "Name", "" and "Tag" give 0 and 2, and cell 1 of each row is not printed.
    std::vector<size_t> printed;
    for (size_t c = 0; c < content.headings.size(); ++c)
        if (!IsFiller(content.headings[c]))
            printed.push_back(c);
    page.BeginTableHead();
    page.BeginRow();
    for (size_t c : printed) {
        page.BeginHeaderCell(0, 0, -1, 1, 1, {}, "tableheading");
        page.BeginBold();
        page.WriteString(EscapeHTML(content.headings[c]));
        page.EndBold();
        page.EndHeaderCell();
    }
    if (options.extraBlankColumn)
        WriteBlankCell(page, true, nullptr);
    page.EndRow();
    page.EndTableHead();

    page.BeginTableBody();
    for (size_t r = 0; r < content.rows.size(); ++r) {
        const char* cssClass = r % 2 == 0 ? "tablecell-even" : "tablecell-odd";
        page.BeginRow();
        for (size_t c : printed) {
            // A row may be shorter than the headings; its missing cells print as blanks.
            const std::string text = c < content.rows[r].size() ? content.rows[r][c] : std::string();
            page.BeginCell(0, 0, -1, 1, 1, {}, cssClass);
            // Length is measured before escaping: "Tom & Jerry" has 11 characters and stays on one
            // line, although its escaped form has 15. Texts over 12 characters may wrap.
            if (text.empty())
                page.WriteNonBreakingSpace();
            else if (CharacterCount(text) <= 12)
                page.WriteString("<nobr>" + EscapeHTML(text) + "</nobr>");
            else
                page.WriteString(EscapeHTML(text));
            page.EndCell();
        }
        if (options.extraBlankColumn)
            WriteBlankCell(page, false, cssClass);
        page.EndRow();
    }
    for (const std::vector<std::string>& row : content.summaryRows) {
        page.BeginRow();
        for (size_t c : printed) {
            const std::string text = c < row.size() ? row[c] : std::string();
            page.BeginCell(0, 0, -1, 1, 1, {}, "tablecell-summary");
            if (text.empty()) {
                page.WriteNonBreakingSpace();
            } else {
                page.BeginBold();
                page.WriteString(EscapeHTML(text));
                page.EndBold();
            }
            page.EndCell();
        }
        if (options.extraBlankColumn)
            WriteBlankCell(page, false, "tablecell-summary");
        page.EndRow();
    }
    page.EndTableBody();
    page.EndTable();
    page.EndDocument();
}

void BeginPrintoutPage(CVTWebPage& page, const std::string& title, const std::string& reportHeader,
                       const platform::DateTime& date, const std::vector<std::string>& headings,
                       bool gridLines) {
    page.AddListStyles();
    page.BeginDocument(title, 0xFFFFFF, 0x000000);
    page.WriteString(reportHeader);
    page.BeginParagraph(2);
    page.BeginBold();
    page.WriteString(EscapeHTML(title) + "<br>");
    page.EndBold();
    page.WriteString(EscapeHTML(FormatDisplayDate(date)));
    page.EndParagraph();
    page.BeginTable(gridLines ? 1 : 0, 1, 0, 100, gridLines ? "gray" : "");
    page.BeginTableHead();
    page.BeginRow();
    for (const std::string& heading : headings) {
        page.BeginHeaderCell(0, 0, -1, 1, 1, {}, "tableheading");
        page.BeginBold();
        // Written unescaped because callers put "<br/>" in their headings; a heading taken from
        // herd data would have to be escaped first.
        page.WriteString(heading);
        page.EndBold();
        page.EndHeaderCell();
    }
    page.EndRow();
    page.EndTableHead();
    page.BeginTableBody();
}

// The caller escapes the cells and picks the stripe, since this function keeps no row count.
void WritePrintoutRow(CVTWebPage& page, const std::vector<std::string>& cells, bool even) {
    const char* cssClass = even ? "tablecell-even" : "tablecell-odd";
    page.BeginRow();
    for (const std::string& cell : cells) {
        page.BeginCell(0, 0, -1, 1, 1, {}, cssClass);
        page.WriteCellText(cell);
        page.EndCell();
    }
    page.EndRow();
}

// Closes what BeginPrintoutPage left open, so it is needed even when no row was written.
void EndPrintoutPage(CVTWebPage& page) {
    page.EndTableBody();
    page.EndTable();
    page.EndDocument();
}
