/*
 * Builds the list of sessions to choose from and keeps track of where that list should start.
 * AICSessionListStart reads back the day number that FormatAICLastImport wrote, and its result
 * serves as the lower bound for ListAICSessionFiles.
 */
#include "import/AICSessionFiles.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "platform/core/Text.h"

std::vector<AICSessionFile> ListAICSessionFiles(const std::string& folder, const platform::DateTime& from) {
    std::vector<AICSessionFile> sessions;
    if (folder.empty())
        return sessions;
    std::vector<std::string> paths;
    ListFilesInFolder(folder, "aic", paths, false);
    for (const std::string& path : paths) {
        AICSessionFile file;
        int digit = 0;
        if (!ParseAICFileName(path, file.start, digit) || file.start < from)
            continue;
        if (!GetAICSessionNumber(path, file.session))
            continue;
        const platform::DateTime& s = file.start;
        file.path = path;
        file.text = FormatText("%02d/%02d/%02d %02d:%02d:%02d (%d)", s.GetMonth(), s.GetDay(),
                               s.GetYear() % 100, s.GetHour(), s.GetMinute(), s.GetSecond(), file.session);
        sessions.push_back(std::move(file));
    }
    return sessions;
}

platform::DateTime AICSessionListStart(const std::string& lastImport) {
    const platform::DateTime first(2000, 1, 1);
    if (lastImport.empty())
        return first;
    const std::optional<double> days = platform::ParseDouble(platform::Trim(lastImport));
    if (!days)
        return first;
    const platform::DateTime last(*days);
    // A day has 1440 minutes, so a last import of 14:30 starts the list at 14:31 and leaves that
    // session out. Text that is no number or no valid date falls back to the first date.
    return last.IsValid() ? last.AddDays(1.0 / 1440) : first;
}

std::string FormatAICLastImport(const platform::DateTime& start) {
    // Eight decimals of a day are under a thousandth of a second, so the start time survives being
    // stored as text.
    return platform::FormatFixed(start.Days(), 8);
}
