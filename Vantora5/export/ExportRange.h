#pragma once
// The date range that the dated exports (the standard send file, the DII and Provo files) propose
// and remember. They share it: the next export of either kind starts the day after the last
// complete run ended. Only a complete run is remembered, so a stopped or failed one offers the
// same records again.
#include "platform/core/DateTime.h"

struct ExportRange {
    platform::DateTime from; // the first day, at midnight
    platform::DateTime to;   // the last day, at 23:59:59: events carry no time of day
};

// From the day after the last remembered end (the 30 days before today on first use), never later
// than the start of today; to the end of today.
ExportRange ProposedExportRange();
// The whole days from `first` to `last`.
ExportRange ExportRangeOfDays(const platform::DateTime& first, const platform::DateTime& last);
// Called after a complete run only.
void RememberExportRange(const ExportRange& range);
