#pragma once
// Printed lists: the page of a check list as its view shows it, and the frame of the herd's
// printed summaries (heading, dated title, one table). Pages are written with the page writer;
// every text given here is a herd or screen text and is escaped on the way.
#include "platform/core/DateTime.h"

#include <optional>
#include <string>
#include <vector>

class CVTWebPage;

// The user's settings for printed tables.
struct CListPageOptions {
    bool gridLines = true;        // Settings\ShowGridLinesInPrintedLists
    bool extraBlankColumn = true; // Settings\IncludeExtraBlankColumn
    static CListPageOptions Read();
};

struct CListPageContent {
    std::string title;                      // the list's name
    std::optional<platform::DateTime> asOf; // printed under the title when the list is not of today
    std::vector<std::string> headings;      // a blank or empty heading marks a filler column, not printed
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<std::string>> summaryRows;
    std::vector<std::string> legend; // lines under "Notes:" before the table (a merged list's lists)
};

// Writes the whole page: styles, document, the herd's report header, title and count, the table.
// Throws platform::FileException.
void WriteListPage(CVTWebPage& page, const std::string& reportHeader, const CListPageContent& content,
                   const CListPageOptions& options);

// The frame of a printed summary: document, report header, the title in bold with the date below
// it, and a table whose head holds the headings (translated page texts, which may hold "<br/>").
// Throws platform::FileException.
void BeginPrintoutPage(CVTWebPage& page, const std::string& title, const std::string& reportHeader,
                       const platform::DateTime& date, const std::vector<std::string>& headings,
                       bool gridLines);
// One row of cells given as page text (escaped by the caller); an empty cell shows as a blank.
void WritePrintoutRow(CVTWebPage& page, const std::vector<std::string>& cells, bool even);
void EndPrintoutPage(CVTWebPage& page);
