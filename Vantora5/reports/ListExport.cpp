/*
 * Picks the format of an exported list and writes the comma-separated I.D.ology lines. The export
 * first builds all lines in memory, returning at the first value it cannot accept, and opens the
 * file after that, so a refused list leaves an existing file untouched. The outcome and a detail
 * text tell the caller what happened.
 */
#include "reports/ListExport.h"

#include "database/Globals.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "model/VantoraObject.h"
#include "platform/core/ExportFile.h"
#include "platform/core/Text.h"

#include <filesystem>

ListExportFormat ChooseListExportFormat(const std::string& path, bool idologyFilterChosen) {
    // Just the last extension counts: "cows.csv.txt" gives ".txt", and "cows.txt.bak" falls
    // through to the chosen filter.
    const std::string extension = std::filesystem::path(path).extension().string();
    if (platform::EqualsNoCase(extension, ".txt"))
        return ListExportFormat::IDology;
    if (platform::EqualsNoCase(extension, ".csv"))
        return ListExportFormat::CommaSeparated;
    return idologyFilterChosen ? ListExportFormat::IDology : ListExportFormat::CommaSeparated;
}

CIDologyExportResult ExportIDologyFile(CHerdDocument* document, const std::vector<int>& animalIDs,
                                       const std::string& rfidNote, const std::string& path, bool append) {
    CIDologyExportResult result;
    const platform::DateTime today = GetToday();
    std::vector<std::string> lines;
    for (int id : animalIDs) {
        auto* animal = document->GetObjectList().FindByID<CAnimal>(id);
        // An ID without an animal is skipped and does not fail the export.
        if (!animal)
            continue;
        const std::string usain = animal->GetPropertyValue("USAIN", today);
        if (usain.empty()) {
            result.outcome = CIDologyExportResult::MissingRFID;
            return result;
        }
        std::string tag = animal->GetPropertyValue("Tag", today);
        if (tag.empty())
            tag = animal->GetPropertyValue("Barn Name", today);
        const std::string group = animal->GetPropertyValue("Group Number", today);
        // A missing group number is written as 0, keeping four fields on the line.
        const std::string groupNumber =
            group == kNoWhole ? "0" : std::to_string(platform::LeadingWhole(group));
        // The group number needs no comma check, being a plain whole number by now.
        for (const std::string* value : std::initializer_list<const std::string*>{&tag, &usain, &rfidNote}) {
            if (value->find(',') != std::string::npos) {
                result.outcome = CIDologyExportResult::CommaInValue;
                result.detail = *value;
                return result;
            }
        }
        lines.push_back(tag + "," + usain + "," + rfidNote + "," + groupNumber);
    }
    platform::ExportFile file(path);
    if (!(append ? file.OpenForAppend(&result.detail) : file.Open())) {
        // OpenForAppend may have given its own reason; the file's error text is the fallback.
        if (result.detail.empty())
            result.detail = file.ErrorString();
        result.outcome = CIDologyExportResult::CannotOpen;
        return result;
    }
    try {
        for (const std::string& line : lines)
            file.WriteLine(line);
        file.Commit();
    } catch (const platform::FileException& e) {
        result.outcome = CIDologyExportResult::WriteError;
        result.detail = e.GetErrorMessage();
    }
    return result;
}
