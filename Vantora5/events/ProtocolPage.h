#pragma once
// The printed schedule of a protocol: one row per enrolment, one cell per step, each step cell in
// the colour of its status, with a legend of the colours.
#include "events/ProtocolType.h"

#include <optional>
#include <string>
#include <vector>

class CVTWebPage;

// The colour a step status is shown in, as 0xRRGGBB.
unsigned ProtocolStatusColour(ProtocolStepStatus status);

struct CProtocolPrintout {
    struct Cell {
        std::string Text;                         // plain text
        std::optional<ProtocolStepStatus> Status; // none: the barn name column
    };
    std::string Name;                    // the protocol's name, plain text
    std::string ReportHeader;            // the herd's report header, markup as the document gives it
    std::string Since;                   // the start date as shown; empty when the list starts today
    std::vector<std::string> Headings;   // plain text; an empty or blank heading is not printed
    std::vector<std::vector<Cell>> Rows; // one cell per heading
    bool Colours = true;                 // Settings\UseColorsInPrintedLists
    bool GridLines = true;               // Settings\ShowGridLinesInPrintedLists
    bool ExtraBlankColumn = true;        // Settings\IncludeExtraBlankColumn
};

// Writes the whole page, texts translated; throws platform::FileException on a failed write.
void WriteProtocolPage(CVTWebPage& page, const CProtocolPrintout& printout);
