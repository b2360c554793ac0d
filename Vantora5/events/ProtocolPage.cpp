/*
 * Writes a protocol schedule as one HTML page: styles first, then the title block with a colour
 * legend, then the table of enrolments. StatusClass links the parts, because its names serve both
 * as style selectors and as the classes of legend and table cells. Plain text is escaped as it is
 * written into the body. Columns are chosen by their heading, and the same test is applied to the
 * heading row and to the data rows so that they stay aligned.
 */
#include "events/ProtocolPage.h"

#include "database/Messages.h"
#include "platform/core/Text.h"
#include "reports/HtmlText.h"
#include "reports/VTWebPage.h"

#include <cstdio>

namespace {

const char* const kFont = "verdana, arial";
const char* const kBorder = "white solid 1pt";

// A name changed here changes the style and its cells together, as both come from this function.
// "tablecell" is the exception: it is also written out by hand below. A step without a due date
// looks like an ordinary cell.
const char* StatusClass(ProtocolStepStatus status) {
    switch (status) {
    case ProtocolStepStatus::Occurred:
        return "eventoccurred";
    case ProtocolStepStatus::Overdue:
        return "eventoverdue";
    case ProtocolStepStatus::DueNow:
        return "eventduenow";
    case ProtocolStepStatus::Future:
        return "futureevent";
    case ProtocolStepStatus::NoDueDate:
        break;
    }
    return "tablecell";
}

// Eight bytes hold "#", six digits and the terminator. The masks keep each part to two digits, so
// 0x8080C0 gives "#8080C0" and higher bits are dropped.
std::string ColourText(unsigned rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return text;
}

// Switching colours off only turns the background white; the text keeps the colour passed in, so
// the statuses can still be told apart.
void AddCellStyle(CVTWebPage& page, const char* selector, const std::string& colour,
                  const CProtocolPrintout& p) {
    page.BeginStyle(selector, false);
    page.AddStyleProperty("color", colour);
    page.AddStyleProperty("background-color", p.Colours ? "#CFFFDE" : "#FFFFFF");
    page.AddStyleProperty("font-family", kFont);
    page.AddStyleProperty("font-weight", "bold");
    page.AddStyleProperty("font-size", "x-small");
    page.AddStyleProperty("padding-right", "1ex");
    page.AddStyleProperty("vertical-align", "top");
    if (p.GridLines) {
        page.AddStyleProperty("border-bottom", kBorder);
        page.AddStyleProperty("border-right", kBorder);
    }
    page.EndStyle();
}

// The first character decides: "" and " " are not printed, and neither is a heading with text
// after a leading space.
bool Printed(const std::string& heading) {
    return !heading.empty() && heading.front() != ' ';
}

} // namespace

// The grey at the end is for NoDueDate. The printed page does not ask for it, since such cells use
// the black of "tablecell".
unsigned ProtocolStatusColour(ProtocolStepStatus status) {
    switch (status) {
    case ProtocolStepStatus::Occurred:
        return 0x8080C0;
    case ProtocolStepStatus::Overdue:
        return 0xC00000;
    case ProtocolStepStatus::DueNow:
        return 0x00C000;
    case ProtocolStepStatus::Future:
        return 0xC080C0;
    case ProtocolStepStatus::NoDueDate:
        break;
    }
    return 0x404040;
}

void WriteProtocolPage(CVTWebPage& page, const CProtocolPrintout& p) {
    page.BeginStyle("body", true);
    page.AddStyleProperty("font-family", kFont);
    page.AddStyleProperty("color", "#000000");
    page.EndStyle();
    page.BeginStyle("tableheading", false);
    page.AddStyleProperty("color", p.Colours ? "#FFFFFF" : "#000000");
    page.AddStyleProperty("background-color", p.Colours ? "#137D01" : "#FFFFFF");
    page.AddStyleProperty("font-weight", "bold");
    page.AddStyleProperty("font-family", kFont);
    page.AddStyleProperty("font-size", "x-small");
    page.AddStyleProperty("padding-right", "1ex");
    page.AddStyleProperty("vertical-align", "top");
    page.AddStyleProperty("border-bottom", kBorder);
    page.AddStyleProperty("border-right", kBorder);
    page.EndStyle();
    AddCellStyle(page, "tablecell", "#000000", p);
    // NoDueDate is not in the list because its class, "tablecell", has just been written.
    for (ProtocolStepStatus status : {ProtocolStepStatus::Occurred, ProtocolStepStatus::Overdue,
                                      ProtocolStepStatus::DueNow, ProtocolStepStatus::Future})
        AddCellStyle(page, StatusClass(status), ColourText(ProtocolStatusColour(status)), p);

    page.BeginDocument(p.Name, 0xFFFFFF, 0x000000);
    // The header is markup already and goes out as it is; escaping it would show its tags as text.
    page.WriteString(p.ReportHeader);
    page.BeginParagraph(2);
    page.BeginBold();
    page.WriteString(EscapeHTML(p.Name));
    page.EndBold();
    page.WriteString("<br>\n");
    if (!p.Since.empty())
        page.WriteString(Translate("Since") + " " + EscapeHTML(p.Since) + "<br>\n");
    const int count = static_cast<int>(p.Rows.size());
    // Only a count of 1 takes the singular, so an empty printout reads "0 Protocol Sequences
    // Selected". The noun is translated on its own and then put into the translated sentence.
    const std::string sequences = Translate(count == 1 ? "Protocol Sequence" : "Protocol Sequences");
    page.WriteString(FormatTranslated("%d %s Selected", count, sequences.c_str()) + "<br />\n");
    page.BeginTable(0, 1, 0, 60);
    page.BeginRow();
    const std::pair<ProtocolStepStatus, const char*> legend[] = {{ProtocolStepStatus::Occurred, "Occurred"},
                                                                 {ProtocolStepStatus::Overdue, "Overdue"},
                                                                 {ProtocolStepStatus::DueNow, "Due Now"},
                                                                 {ProtocolStepStatus::Future, "Future"}};
    for (const auto& [status, text] : legend) {
        // The inline background overrides the one from the class, so the legend shows the text
        // colour of each status on white even when colours are on.
        page.BeginCell(2, 0, -1, 1, 1, "background-color: white", StatusClass(status));
        page.WriteString(Translate(text));
        page.EndCell();
    }
    page.EndRow();
    page.EndTable();
    page.EndParagraph();

    page.BeginTable(p.GridLines ? 1 : 0, 1, 0, 100, p.GridLines ? "gray" : "");
    page.BeginTableHead();
    page.BeginRow();
    for (const std::string& heading : p.Headings) {
        // The data rows skip the same columns; a change to this test has to be made there too, or
        // the cells slide under the wrong headings.
        if (!Printed(heading))
            continue;
        page.BeginHeaderCell(0, 0, -1, 1, 1, {}, "tableheading");
        page.BeginBold();
        page.WriteString(EscapeHTML(heading));
        page.EndBold();
        page.EndHeaderCell();
    }
    // The blank column needs this header cell as well as one cell at the end of each row below,
    // both under the same flag.
    if (p.ExtraBlankColumn) {
        page.BeginHeaderCell(0, 0, 25, 1, 1, {}, "tableheading");
        page.WriteNonBreakingSpace();
        page.EndHeaderCell();
    }
    page.EndRow();
    page.EndTableHead();
    for (const auto& row : p.Rows) {
        page.BeginRow();
        for (size_t c = 0; c < row.size(); ++c) {
            // A cell beyond the last heading has nothing to be tested against and is printed.
            if (c < p.Headings.size() && !Printed(p.Headings[c]))
                continue;
            const CProtocolPrintout::Cell& cell = row[c];
            page.BeginCell(0, 0, -1, 1, 1, {}, cell.Status ? StatusClass(*cell.Status) : "tablecell");
            // An empty cell gets a space of its own, as browsers may draw a cell without content
            // with no borders.
            if (cell.Text.empty())
                page.WriteNonBreakingSpace();
            else if (platform::CharCount(cell.Text) <= 12)
                page.WriteString("<nobr>" + EscapeHTML(cell.Text) + "</nobr>");
            else
                page.WriteString(EscapeHTML(cell.Text));
            page.EndCell();
        }
        if (p.ExtraBlankColumn) {
            page.BeginCell(0, 0, 25, 1, 1, {}, "tablecell");
            page.WriteNonBreakingSpace();
            page.EndCell();
        }
        page.EndRow();
    }
    page.EndTable();
    page.EndDocument();
}
