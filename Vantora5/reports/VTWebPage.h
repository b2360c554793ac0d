#pragma once
// Writes a printed page (a list, report, pedigree, calendar, invoice ...) as an HTML file, one
// operation per element: a Begin operation writes the start tag with its attributes, the matching
// End operation the end tag. The page collects a style sheet that BeginDocument writes into the
// head.
//
// Texts are written exactly as given: callers put their own markup ("<br>", "<nobr>") into them,
// and pass every herd text through EscapeHTML (reports/HtmlText.h) first. The one exception is the
// page's title, which holds no markup: callers pass it as plain text and BeginDocument escapes it.
// Optional texts (class, style, id, colours, face ...) are left out when empty. Lines end with
// "\n"; pages declare UTF-8.
//
// A failed write throws platform::FileException. Writes are buffered: a failure the system only
// reports when the buffer is written shows at the latest in Close, so callers Close before they
// show the page.
#include "platform/core/FileException.h"
#include "platform/core/TempFiles.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class CVTWebPage {
public:
    // One rule of the style sheet.
    struct CStyle {
        std::string m_selector;
        std::vector<std::string> m_propertyNames;
        std::vector<std::string> m_propertyValues; // at the same positions as the names
        bool m_element = true;                     // false: a class, written with a leading "."
    };

    // A colour as 0x00BBGGRR: red in the low byte, then green, then blue.
    using Colour = std::uint32_t;

    CVTWebPage() = default;
    CVTWebPage(const CVTWebPage&) = delete;
    CVTWebPage& operator=(const CVTWebPage&) = delete;
    // Closes the file if it is still open (without reporting errors) and removes a temporary file
    // that was not handed on with TakeTemporaryFile.
    ~CVTWebPage();

    // Creates the file, or empties the one of that name (a page the user saves). False, with the
    // reason in *error, when it cannot be created.
    bool Open(const std::string& path, std::string* error = nullptr);
    // Creates a new file with an unguessable name in the program's private temporary folder. The
    // page owns that file: the view that shows it takes it with TakeTemporaryFile and removes it
    // when it closes; a page that ends without handing it on (it failed, or was never shown) removes
    // it itself.
    bool OpenTemporary(std::string_view prefix, std::string* error = nullptr);
    platform::TemporaryFile TakeTemporaryFile();
    // Closes the page (ignoring write errors) and removes its temporary file now. False when the
    // page owns no temporary file or it cannot be removed.
    bool RemoveFile();
    const std::string& GetFilePath() const { return m_path; }
    bool IsOpen() const { return m_file != nullptr; }
    // Writes what is still buffered and closes the file; throws platform::FileException when that
    // fails (the file is closed either way).
    void Close();

    // Raw text, as given (a header block, a caller's own markup).
    void WriteString(std::string_view text);

    // Style sheet; all before BeginDocument.
    void BeginStyle(std::string_view selector, bool element);
    // Adds a property to the last rule begun; ignored before the first rule.
    void AddStyleProperty(std::string_view name, std::string_view value);
    void EndStyle() {}
    // The rules of printed tables, following the user's settings for colours and grid lines.
    void AddListStyles();

    // title: plain text, escaped here.
    void BeginDocument(std::string_view title, Colour background, Colour text);
    void EndDocument();

    // width: per cent of the page, -1 for none.
    void BeginTable(int border, int cellpadding, int cellspacing, int width,
                    std::string_view borderColour = {}, std::string_view backgroundColour = {},
                    std::string_view cssClass = {});
    void EndTable();
    void BeginTableHead();
    void EndTableHead();
    void BeginTableBody();
    void EndTableBody();
    void BeginRow(std::string_view cssClass = {}, std::string_view id = {});
    void EndRow();
    // align 0 left, 1 right, 2 center; valign 0 top, 1 middle, 2 bottom; width in per cent or -1.
    void BeginCell(int align, int valign, int width, int colspan, int rowspan, std::string_view style = {},
                   std::string_view cssClass = {});
    void EndCell();
    void BeginHeaderCell(int align, int valign, int width, int colspan, int rowspan,
                         std::string_view style = {}, std::string_view cssClass = {});
    void EndHeaderCell();
    // The text, or "&nbsp;" when it is empty or only white space (so the cell keeps its borders).
    void WriteCellText(std::string_view text);
    void WriteNonBreakingSpace();

    void BeginParagraph(int align, std::string_view cssClass = {});
    void EndParagraph();
    void BeginHeading(int level, int align, std::string_view cssClass = {});
    // Closes the heading begun last; nothing when none is open.
    void EndHeading();
    void BeginCenteredDiv(int align, std::string_view cssClass = {});
    void EndCenteredDiv();
    // size -999: no size attribute.
    void BeginFont(std::string_view face, int size);
    void EndFont();
    void BeginLink(std::string_view href, std::string_view onclick = {});
    void EndLink();
    // width, height -1: no such attribute.
    void WriteImage(std::string_view source, int width = -1, int height = -1);
    void BeginBold();
    void EndBold();
    void BeginItalic();
    void EndItalic();
    void BeginUnderline();
    void EndUnderline();
    void BeginDefinitionList();
    void EndDefinitionList();
    void BeginDefinitionTerm();
    void EndDefinitionTerm();

    // "left", "right", "center"; "top", "middle", "bottom"; empty for any other code.
    static std::string GetAlignName(int align);
    static std::string GetVAlignName(int valign);

private:
    void Write(std::string_view text);
    void WriteCellStart(const char* tag, int align, int valign, int width, int colspan, int rowspan,
                        std::string_view style, std::string_view cssClass);
    void CloseQuietly();

    std::FILE* m_file = nullptr;
    std::string m_path;
    platform::TemporaryFile m_temporary;
    std::vector<CStyle> m_styles;
    std::vector<int> m_openHeadings; // levels of the headings begun and not yet ended
};
