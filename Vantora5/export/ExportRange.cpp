#include "export/ExportRange.h"

#include "platform/core/Profile.h"

using platform::DateTime;

ExportRange ExportRangeOfDays(const DateTime& first, const DateTime& last) {
    return {DateTime(first.GetYear(), first.GetMonth(), first.GetDay()),
            DateTime(last.GetYear(), last.GetMonth(), last.GetDay(), 23, 59, 59)};
}

ExportRange ProposedExportRange() {
    const DateTime today = DateTime::Today();
    const int lastTo = platform::Profile::GetInt("Export", "LastToDate", static_cast<int>(today.Days()) - 31);
    DateTime from(lastTo + 1.0);
    // A start in the future (the last run ended today) becomes today, so that nothing recorded
    // today after that run is left out.
    if (today < from)
        from = today;
    return ExportRangeOfDays(from, today);
}

void RememberExportRange(const ExportRange& range) {
    platform::Profile::WriteInt("Export", "LastFromDate", static_cast<int>(range.from.Days()));
    platform::Profile::WriteInt("Export", "LastToDate", static_cast<int>(range.to.Days()));
}
