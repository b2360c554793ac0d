/*
 * Turns calls into HTML text and appends it to one open file in call order. Every tag passes
 * through Write, which throws when no file is open, so Open or OpenTemporary has to succeed first.
 * Style rules only gather in m_styles until BeginDocument writes them with the head; a rule added
 * after that does not reach the document. Headings are the only open tags tracked, so callers pair
 * and nest the other Begin and End calls themselves. Close reports late write failures, while the
 * destructor and a reopening close silently.
 */
#include "reports/VTWebPage.h"

#include "database/Messages.h"
#include "platform/core/Profile.h"
#include "platform/core/Version.h"
#include "reports/HtmlText.h"

#include <cerrno>
#include <system_error>

namespace {

// The C file functions report through errno, whose values belong to the generic category. The
// system category would read them as Windows error codes on that platform and give unrelated
// texts.
std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

// ` name="value"`, or nothing when the value is empty.
std::string Attribute(std::string_view name, std::string_view value) {
    if (value.empty())
        return {};
    // The value goes between the quotes unescaped, so a double quote inside it would end the
    // attribute early. Callers escape such values first.
    std::string out = " ";
    out += name;
    out += "=\"";
    out += value;
    out += '"';
    return out;
}

std::string Number(int value) {
    return std::to_string(value);
}

// Swaps the byte order from blue-green-red to the red-green-blue of HTML: 0x00CE6500 becomes
// "#0065CE". The masks hold each part to two digits, so the result fills the eight bytes exactly,
// terminator included.
std::string ColourText(CVTWebPage::Colour colour) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<unsigned>(colour & 0xFF),
                  static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
    return buf;
}

// An empty text counts as blank too, because the search finds nothing in it. Only ASCII white
// space is considered.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

} // namespace

CVTWebPage::~CVTWebPage() {
    CloseQuietly();
}

bool CVTWebPage::Open(const std::string& path, std::string* error) {
    // The old stream is closed before its temporary file is let go, since Windows normally refuses
    // to delete a file that is still open. The style rules in m_styles are kept across a
    // reopening.
    CloseQuietly();
    m_temporary = platform::TemporaryFile();
    m_openHeadings.clear();
    m_path = path;
    // Binary mode keeps "\n" as written; text mode would turn it into CR LF on Windows. It also
    // empties an existing file.
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file && error)
        *error = SystemReason(errno);
    return m_file != nullptr;
}

bool CVTWebPage::OpenTemporary(std::string_view prefix, std::string* error) {
    CloseQuietly();
    m_temporary = platform::TemporaryFile();
    m_path.clear();
    // Checked before Create so that a missing folder gets its own translated message.
    if (platform::TemporaryFolder().empty()) {
        if (error)
            *error = Translate("The temporary folder cannot be created.");
        return false;
    }
    // Held in a local until Open has succeeded, because Open resets m_temporary and would drop the
    // file if it were stored there already.
    platform::TemporaryFile file = platform::TemporaryFile::Create(prefix, "htm", error);
    if (!file.IsValid())
        return false;
    if (!Open(file.Path(), error))
        return false; // `file` removes the empty file it made
    m_temporary = std::move(file);
    return true;
}

// Hands over ownership only: the stream stays as it is and GetFilePath still returns the path.
// Call Close first so that the buffered end of the page is in the file.
platform::TemporaryFile CVTWebPage::TakeTemporaryFile() {
    return std::move(m_temporary);
}

bool CVTWebPage::RemoveFile() {
    // Closing comes first, for an open file may resist deletion. It happens even when the result
    // is false because no temporary file is owned.
    CloseQuietly();
    if (!m_temporary.IsValid())
        return false;
    return m_temporary.Remove();
}

void CVTWebPage::Close() {
    if (!m_file)
        return;
    // The member is cleared before fclose because the stream is gone even when fclose fails. After
    // the throw the destructor finds no file and cannot close it twice. A second Close does
    // nothing.
    std::FILE* file = m_file;
    m_file = nullptr;
    if (std::fclose(file) != 0)
        throw platform::FileException(m_path, SystemReason(errno));
}

// The result of fclose is dropped on purpose: the destructor runs this and must not throw.
void CVTWebPage::CloseQuietly() {
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

void CVTWebPage::Write(std::string_view text) {
    // Tested before the empty-text shortcut, so using a closed page throws even when there is
    // nothing to write.
    if (!m_file)
        throw platform::FileException(m_path, Translate("The page is not open for writing."));
    if (text.empty())
        return;
    // A short count is the only sign of failure here, and part of the text may already be in the
    // file.
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
        throw platform::FileException(m_path, SystemReason(errno));
}

void CVTWebPage::WriteString(std::string_view text) {
    Write(text);
}

// Style sheet

void CVTWebPage::BeginStyle(std::string_view selector, bool element) {
    // The new rule becomes the last in m_styles, which is where AddStyleProperty puts its
    // properties. EndStyle does nothing, so a rule stays current until the next BeginStyle.
    CStyle style;
    style.m_selector = selector;
    style.m_element = element;
    m_styles.push_back(std::move(style));
}

void CVTWebPage::AddStyleProperty(std::string_view name, std::string_view value) {
    if (m_styles.empty())
        return;
    m_styles.back().m_propertyNames.emplace_back(name);
    m_styles.back().m_propertyValues.emplace_back(value);
}

void CVTWebPage::AddListStyles() {
    // Both settings count as on when they are not stored. Without colours the headings turn black
    // on white and the cells get no background at all.
    const bool colours = platform::Profile::GetInt("Settings", "UseColorsInPrintedLists", 1) != 0;
    const bool gridLines = platform::Profile::GetInt("Settings", "ShowGridLinesInPrintedLists", 1) != 0;
    const char* const font = "verdana, arial";
    const char* const border = "white solid 1pt";

    BeginStyle("body", true);
    AddStyleProperty("font-family", font);
    AddStyleProperty("color", "#000000");
    EndStyle();

    BeginStyle("tableheading", false);
    AddStyleProperty("color", colours ? "#FFFFFF" : "#000000");
    AddStyleProperty("background-color", colours ? "#0065CE" : "#FFFFFF");
    AddStyleProperty("font-weight", "bold");
    AddStyleProperty("font-family", font);
    AddStyleProperty("font-size", "x-small");
    AddStyleProperty("padding-right", "1ex");
    AddStyleProperty("vertical-align", "top");
    AddStyleProperty("border-bottom", border);
    AddStyleProperty("border-right", border);
    EndStyle();

    // The two rules differ only in their background, so with colours off odd and even rows look
    // alike.
    for (const auto& [selector, background] :
         {std::pair{"tablecell-odd", "#CCCCFF"}, {"tablecell-even", "#DDDDFF"}}) {
        BeginStyle(selector, false);
        AddStyleProperty("color", "#000000");
        if (colours)
            AddStyleProperty("background-color", background);
        AddStyleProperty("font-family", font);
        AddStyleProperty("font-size", "x-small");
        AddStyleProperty("padding-right", "1ex");
        AddStyleProperty("vertical-align", "top");
        if (gridLines) {
            AddStyleProperty("border-bottom", border);
            AddStyleProperty("border-right", border);
        }
        EndStyle();
    }

    // Summary cells are bold and have no background under either setting; only their borders
    // follow the grid line setting.
    BeginStyle("tablecell-summary", false);
    AddStyleProperty("color", "#000000");
    AddStyleProperty("font-family", font);
    AddStyleProperty("font-weight", "bold");
    AddStyleProperty("font-size", "x-small");
    AddStyleProperty("padding-right", "1ex");
    AddStyleProperty("vertical-align", "top");
    if (gridLines) {
        AddStyleProperty("border-bottom", border);
        AddStyleProperty("border-right", border);
    }
    EndStyle();

    BeginStyle("thead", false);
    AddStyleProperty("display", "table-header-group");
    AddStyleProperty("display", "table-header-group");
    EndStyle();
}

// Document

void CVTWebPage::BeginDocument(std::string_view title, Colour background, Colour text) {
    // The whole head is built in memory and written with a single call.
    std::string head = "<!DOCTYPE html>\n<html>\n<head>\n";
    head += "<meta http-equiv=\"Content-Type\"\ncontent=\"text/html; charset=utf-8\">\n";
    head += "<meta name=\"GENERATOR\" content=\"Vantora " + Number(platform::kVersionMajor) + "." +
            Number(platform::kVersionMinor) + "\">\n";
    // The title is plain text (a report or list name, an animal's name): markup in it stays text.
    head += "<title>" + EscapeHTML(title) + "</title>\n";
    // Without any rule the style element is left out, and the print rule for repeated headings
    // with it.
    if (!m_styles.empty()) {
        head += "<style>\n";
        for (const CStyle& style : m_styles) {
            // Class selectors are stored without their dot: "tableheading" comes out as
            // ".tableheading", while the element "body" stays bare.
            if (!style.m_element)
                head += '.';
            head += style.m_selector + "\n{\n";
            for (size_t i = 0; i < style.m_propertyNames.size(); ++i)
                head += "  " + style.m_propertyNames[i] + ": " + style.m_propertyValues[i] + ";\n";
            head += "}\n";
        }
        // A printed table repeats its heading rows on every page.
        head += "@media print { thead {display: table-header-group; } }\n";
        head += "</style>\n";
    }
    head += "</head>\n";
    head += "<body bgcolor=\"" + ColourText(background) + "\" text=\"" + ColourText(text) + "\">\n";
    Write(head);
}

void CVTWebPage::EndDocument() {
    Write("</body>\n</html>\n");
}

// Tables

void CVTWebPage::BeginTable(int border, int cellpadding, int cellspacing, int width,
                            std::string_view borderColour, std::string_view backgroundColour,
                            std::string_view cssClass) {
    std::string tag = "<table border=\"" + Number(border) + "\" cellpadding=\"" + Number(cellpadding) +
                      "\" cellspacing=\"" + Number(cellspacing) + "\"";
    // A width of 50 is written as "50%"; -1 leaves the browser to size the table by its content.
    if (width != -1)
        tag += " width=\"" + Number(width) + "%\"";
    tag += Attribute("bordercolor", borderColour) + Attribute("bgcolor", backgroundColour) +
           Attribute("class", cssClass) + ">\n";
    Write(tag);
}

void CVTWebPage::EndTable() {
    Write("</table>\n");
}
// Rows written between this and EndTableHead form the group that the print rule in BeginDocument
// repeats on each page.
void CVTWebPage::BeginTableHead() {
    Write("<thead>\n");
}
void CVTWebPage::EndTableHead() {
    Write("</thead>\n");
}
void CVTWebPage::BeginTableBody() {
    Write("<tbody>\n");
}
void CVTWebPage::EndTableBody() {
    Write("</tbody>\n");
}

void CVTWebPage::BeginRow(std::string_view cssClass, std::string_view id) {
    Write("<tr" + Attribute("class", cssClass) + Attribute("id", id) + ">\n");
}

void CVTWebPage::EndRow() {
    Write("</tr>\n");
}

// Shared by data and header cells, so both take the same attributes. Alignment and spans are
// written every time, so a cell that spans nothing needs 1 for both spans, not 0.
void CVTWebPage::WriteCellStart(const char* tag, int align, int valign, int width, int colspan, int rowspan,
                                std::string_view style, std::string_view cssClass) {
    std::string out = std::string("<") + tag + " align=\"" + GetAlignName(align) + "\" valign=\"" +
                      GetVAlignName(valign) + "\"";
    if (width != -1)
        out += " width=\"" + Number(width) + "%\"";
    out += " colspan=\"" + Number(colspan) + "\" rowspan=\"" + Number(rowspan) + "\"" +
           Attribute("style", style) + Attribute("class", cssClass) + ">\n";
    Write(out);
}

void CVTWebPage::BeginCell(int align, int valign, int width, int colspan, int rowspan, std::string_view style,
                           std::string_view cssClass) {
    WriteCellStart("td", align, valign, width, colspan, rowspan, style, cssClass);
}

void CVTWebPage::EndCell() {
    Write("</td>\n");
}

void CVTWebPage::BeginHeaderCell(int align, int valign, int width, int colspan, int rowspan,
                                 std::string_view style, std::string_view cssClass) {
    WriteCellStart("th", align, valign, width, colspan, rowspan, style, cssClass);
}

void CVTWebPage::EndHeaderCell() {
    Write("</th>\n");
}

void CVTWebPage::WriteCellText(std::string_view text) {
    // The entity is passed to Write directly. Escaping it would show its letters in the cell.
    Write(IsBlank(text) ? "&nbsp;" : text);
}

void CVTWebPage::WriteNonBreakingSpace() {
    Write("&nbsp;");
}

// Text blocks

void CVTWebPage::BeginParagraph(int align, std::string_view cssClass) {
    Write("<p " + Attribute("class", cssClass) + " align=\"" + GetAlignName(align) + "\">\n");
}

void CVTWebPage::EndParagraph() {
    Write("   </p>\n");
}

void CVTWebPage::BeginHeading(int level, int align, std::string_view cssClass) {
    Write("<h" + Number(level) + " align=\"" + GetAlignName(align) + "\"" + Attribute("class", cssClass) +
          ">\n");
    // EndHeading takes no level, so it is remembered here: levels 1 and 2 begun in turn end as 2,
    // then 1. The push follows the write, so a heading whose start tag failed is not recorded as
    // open.
    m_openHeadings.push_back(level);
}

void CVTWebPage::EndHeading() {
    if (m_openHeadings.empty())
        return;
    Write("</h" + Number(m_openHeadings.back()) + ">\n");
    m_openHeadings.pop_back();
}

void CVTWebPage::BeginCenteredDiv(int align, std::string_view cssClass) {
    Write("<div align=\"" + GetAlignName(align) + "\"" + Attribute("class", cssClass) + "><center>\n");
}

void CVTWebPage::EndCenteredDiv() {
    // Closes the two elements in the reverse of the order in which BeginCenteredDiv opened them.
    Write("</center></div>\n");
}

void CVTWebPage::BeginFont(std::string_view face, int size) {
    std::string tag = "<font";
    // The marker is -999 because -1 is a valid relative font size, one step smaller than the base,
    // and has to be written.
    if (size != -999)
        tag += " size=\"" + Number(size) + "\"";
    Write(tag + Attribute("face", face) + ">");
}

void CVTWebPage::EndFont() {
    Write("</font>");
}

void CVTWebPage::BeginLink(std::string_view href, std::string_view onclick) {
    Write("<a" + Attribute("href", href) + Attribute("onclick", onclick) + ">");
}

void CVTWebPage::EndLink() {
    Write("</a>");
}

void CVTWebPage::WriteImage(std::string_view source, int width, int height) {
    std::string tag = "<img src=\"" + std::string(source) + "\"";
    // Image sizes are pixels, unlike the per cent widths of tables and cells. Each is left out on
    // its own; with one given, the browser scales the other in proportion.
    if (width != -1)
        tag += " width=\"" + Number(width) + "\"";
    if (height != -1)
        tag += " height=\"" + Number(height) + "\"";
    Write(tag + ">");
}

// The inline tags carry no line break, since HTML shows one inside running text as a space and
// would split a word that is partly bold.
void CVTWebPage::BeginBold() {
    Write("<b>");
}
void CVTWebPage::EndBold() {
    Write("</b>");
}
void CVTWebPage::BeginItalic() {
    Write("<i>");
}
void CVTWebPage::EndItalic() {
    Write("</i>");
}
void CVTWebPage::BeginUnderline() {
    Write("<u>");
}
void CVTWebPage::EndUnderline() {
    Write("</u>");
}
void CVTWebPage::BeginDefinitionList() {
    Write("<dl>\n");
}
void CVTWebPage::EndDefinitionList() {
    Write("</dl>\n");
}
void CVTWebPage::BeginDefinitionTerm() {
    Write("<dt>\n");
}
void CVTWebPage::EndDefinitionTerm() {
    Write("</dt>\n");
}

std::string CVTWebPage::GetAlignName(int align) {
    switch (align) {
    case 0:
        return "left";
    case 1:
        return "right";
    case 2:
        return "center";
    default:
        return {};
    }
}

// The codes do not match those of GetAlignName: 1 means the middle here but right there, and 2
// means bottom here but center there.
std::string CVTWebPage::GetVAlignName(int valign) {
    switch (valign) {
    case 0:
        return "top";
    case 1:
        return "middle";
    case 2:
        return "bottom";
    default:
        return {};
    }
}
