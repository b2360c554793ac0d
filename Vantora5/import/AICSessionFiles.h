#pragma once
// The session files of the AIC Herd Tracker-ID system: one file per milking session in a folder,
// named by its date and time ("1103051430" + a digit + ".aic"). The session window lists those on
// or after a moment, numbered within their day, and remembers the last one chosen.
#include "platform/core/DateTime.h"

#include <string>
#include <vector>

struct AICSessionFile {
    std::string path;
    platform::DateTime start;
    int session = 0;  // 1 for the day's first session
    std::string text; // "03/05/11 14:30:00 (2)"
};

// The session files of the folder that start on or after `from`, in the order of their names;
// files whose names are not session names are left out. An empty or missing folder has none.
std::vector<AICSessionFile> ListAICSessionFiles(const std::string& folder, const platform::DateTime& from);

// The moment the list starts at: one minute after the last session imported (the remembered
// "AICLastImport" text), or 1 January 2000 when none was.
platform::DateTime AICSessionListStart(const std::string& lastImport);
// The remembered form of a session's start: the day number with eight decimals.
std::string FormatAICLastImport(const platform::DateTime& start);
