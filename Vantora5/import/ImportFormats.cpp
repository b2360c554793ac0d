/*
 * Holds the table of built-in import formats and answers the questions an import screen asks
 * around a run. A format code ties the steps together: ListImportFormats gives out codes,
 * FindImportFormat turns one back into its table row, and GatherImportFiles uses that row to
 * decide which input becomes the file list. Custom imports come from the database, with their
 * codes shifted by kCustomImportBase. Choices are kept between runs in the profile, under keys
 * built partly from the displayed format name. Database errors are caught here and turned into a
 * message, an empty result or a default.
 */
#include "import/ImportFormats.h"

#include "database/CustomImportRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "database/VTTransactionGuard.h"
#include "import/CustomImportFile.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <climits>
#include <map>

namespace {

// Header lines of a custom import: bit 31 marks a delimited file (see the custom import reader).
constexpr int kDelimitedFlag = static_cast<int>(0x80000000u);

const char* const kSection = "Import";
// Stored profile keys, in the order of the file slots of a Canada run. LastCanadaHistoryFiles and
// RememberRun both index by this order, and respelling a key would lose the file remembered under
// it.
const char* const kCanadaValues[3] = {"LastCanadaHistoricalCowID", "LastCanadaTerminatedLactation",
                                      "LastCanadaTest Detail"};

bool HasFolder(const std::string& path) {
    return path.find_first_of("/\\") != std::string::npos;
}

} // namespace

// The table is built on the first call and lives until the program ends, so pointers into it from
// FindImportFormat stay valid. Its order is the order in which ListImportFormats offers the
// formats; codes need not be ascending.
const std::vector<ImportFormat>& BuiltInImportFormats() {
    using F = ImportFiles;
    static const std::vector<ImportFormat> formats = {
        {"AgSource 310 File", 1, F::OneFile, "AgSource 310 Files", "*.310", "310"},
        {"AgriTech Receive File", 5, F::OneFile, "AgriTech Receive Files", "*.rcn", "rcn"},
        {"Standard Transfer File", 4, F::OneFile, "Standard Transfer Format Files", "*.stf; *.nst", "stf"},
        {"Raleigh DNL File", 6, F::OneFile, "Raleigh DNL Files", "*.dnl", "dnl"},
        {"Gallenberger PRT File", 18, F::OneFile, "Gallenberger PRT Files", "*.prt", "prt"},
        {"Greenoak Parlour Server File (old format)", 20, F::OneFile, "Greenoak Parlour Server Files",
         "*.csv", ""},
        {"Greenoak Parlour Server File", 21, F::OneFile, "Greenoak Parlour Server Files", "*.csv", ""},
        {"Boumatic 18*101# Report", 8, F::OneFile, "Boumatic 18*101# Report", "*.txt", "txt"},
        {"Germainia Daily Milk File", 11, F::OneFile, "Germainia Daily Milk Files", "*.dat", "dat"},
        {"Dairyplan Milk Weight Report", 12, F::OneFile, "Dairyplan Milk Weight Reports", "*.txt", "txt"},
        {"PA DHIA Initial Load", kPADHIAInitialLoadFormat, F::Folder, nullptr, "", ""},
        {"PA DHIA Test Day Update", 10, F::OneFile, "PA DHIA Test Day Update", "*.ldr", "ldr"},
        {"Canada DHI Daisy File", 13, F::OneFile, "Canada Daisy Files", "*.L12", "L12"},
        {"Canada Historical Files", kCanadaHistoryFormat, F::CanadaHistory, nullptr, "", ""},
        {"AIC Session Files", kAICSessionFormat, F::SessionFiles, nullptr, "", ""},
        {"Vantora Transfer File", 19, F::OneFile, "Vantora Transfer Files", "*.vtf", "vtf"},
    };
    return formats;
}

// Null for a code the table does not hold. GatherImportFiles relies on this and treats such a code
// as an import of one file.
const ImportFormat* FindImportFormat(int code) {
    for (const ImportFormat& format : BuiltInImportFormats())
        if (format.code == code)
            return &format;
    return nullptr;
}

// A listed code opts in, so a format added to the table gets false until its code is added here.
bool ImportFormatOffersProdDataOnly(int code) {
    return code == 1 || code == 5 || code == 6 || code == 10 || code == 13 || code == 18 || code == 20 ||
           code == 21;
}

// The reverse of the rule above: a code is offered metric unless excluded here, which includes
// custom imports.
bool ImportFormatOffersMetric(int code) {
    return code != 20 && code != 21;
}

// Built-in entries are added before the database is touched, so they are returned even when
// reading the custom imports fails. A database without a custom import under the translated new
// name gets one, so this listing can write.
std::vector<ImportFormatEntry> ListImportFormats(CVTDatabase* database, std::string* error) {
    std::vector<ImportFormatEntry> entries;
    for (const ImportFormat& format : BuiltInImportFormats())
        entries.push_back({Translate(format.name), format.code});
    const std::string newName = Translate("New Custom Import");
    try {
        // With definitions 2 and 5 the new one gets ID 6; with none it gets ID 1.
        int largest = 0;
        bool hasNew = false;
        for (const auto& [id, name] : CCustomImportFile::ListDefinitions(database)) {
            entries.push_back({name, id + kCustomImportBase});
            largest = std::max(largest, id);
            hasNew = hasNew || name == newName;
        }
        if (!hasNew) {
            CVTTransactionGuard guard(*database);
            CCustomImportRS rs(database);
            rs.Open();
            rs.AddNew();
            rs.m_CustomImportID = largest + 1;
            rs.m_Name = newName;
            rs.m_FileNamePattern = "*.*";
            rs.m_NumSkipLines = kDelimitedFlag; // comma-delimited, no lines skipped
            rs.m_NumPasses = 1;
            rs.m_DateFormat = 3;
            rs.Update();
            rs.Close();
            // The entry is listed only after the commit, so a failed insert never offers a code
            // without a row.
            guard.Commit();
            entries.push_back({newName, largest + 1 + kCustomImportBase});
        }
    } catch (CVTDBException& e) {
        if (error)
            *error = "Vantora is unable to read custom import setup information: " + e.GetMessage() +
                     "  Custom import will be unavailable.";
    }
    return entries;
}

// Takes the ID as stored in the table, without kCustomImportBase. A missing row and a database
// error both give an empty result.
std::optional<CustomImportFilter> ReadCustomImportFilter(CVTDatabase* database, int customImportID) {
    try {
        CCustomImportRS rs(database);
        rs.m_strFilter = FormatText("CustomImportID = %d", customImportID);
        rs.Open();
        if (rs.IsEOF())
            return std::nullopt;
        CustomImportFilter filter{rs.m_Name, rs.m_FileNamePattern, {}};
        // The last dot decides: "*.csv; *.txt" gives "txt", and a pattern without a dot leaves the
        // extension empty.
        const size_t dot = filter.pattern.rfind('.');
        if (dot != std::string::npos)
            filter.defaultExtension = filter.pattern.substr(dot + 1);
        rs.Close();
        return filter;
    } catch (CVTDBException&) {
        // The file dialog still opens, with "All Files".
        return std::nullopt;
    }
}

// Text with both a folder separator and a dot is taken as a file path and split; other text is
// passed on whole as the place to start.
BrowseStart GetBrowseStart(const std::string& text) {
    if (HasFolder(text) && text.find('.') != std::string::npos)
        return {platform::FolderPart(text), text};
    return {text, {}};
}

// Slots that are empty or hold no folder are skipped without leaving a stray comma: "/a/x.txt", ""
// and "/a/y.txt" give "x.txt, y.txt".
std::string CanadaHistorySummary(const std::vector<std::string>& files) {
    std::string summary;
    for (const std::string& file : files) {
        if (!HasFolder(file))
            continue;
        if (!summary.empty())
            summary += ", ";
        summary += platform::FileNamePart(file);
    }
    return summary;
}

// A missing input sets a refusal and leaves the file list empty; focusFileBox is set only where
// typing in the file box would cure it.
ImportRunFiles GatherImportFiles(int code, const std::string& fileBoxText,
                                 const std::vector<std::string>& canada,
                                 const std::vector<std::string>& sessions) {
    ImportRunFiles run;
    const ImportFormat* format = FindImportFormat(code);
    switch (format ? format->files : ImportFiles::OneFile) {
    case ImportFiles::Folder:
        if (fileBoxText.empty()) {
            run.refusal = "Enter a location for the import files.  Press Browse to search for the folder.";
            run.focusFileBox = true;
            break;
        }
        // The animals first, then their lactations, then their tests.
        for (const char* extension : {"tmb", "ldp", "ldt"})
            ListFilesInFolder(fileBoxText, extension, run.files, true);
        break;
    case ImportFiles::CanadaHistory:
        // One chosen file is enough. The whole list is passed on, blanks included, so each file
        // keeps its slot.
        if (std::all_of(canada.begin(), canada.end(), [](const std::string& f) { return f.empty(); }))
            run.refusal = "Click Browse to select the files you want to import from Canada DHIA.";
        else
            run.files = canada;
        break;
    case ImportFiles::SessionFiles:
        if (sessions.empty())
            run.refusal = "Click Browse to select the files you want to import from AIC Herd Tracker-ID.";
        else
            run.files = sessions;
        break;
    case ImportFiles::OneFile:
        if (fileBoxText.empty()) {
            run.refusal = "Enter an import file name.  Press Browse to search for the file.";
            run.focusFileBox = true;
        } else {
            run.files = {fileBoxText};
        }
        break;
    }
    return run;
}

std::string ImportConfirmationText(const std::vector<std::string>& files, bool prodDataOnly) {
    std::string text = Translate("The following file(s) will be imported:");
    // Seven files show five paths and then "plus 2 more...".
    for (size_t i = 0; i < files.size() && i < 5; ++i)
        text += "\n     " + files[i];
    if (files.size() > 5)
        text += FormatTranslated("\n   plus %d more...", static_cast<int>(files.size() - 5));
    if (prodDataOnly)
        text += "\n" +
                Translate("Only production data and new animals will be imported.  Events will be ignored.");
    return text;
}

namespace ImportMemory {

std::string LastFile(const std::string& entryText) {
    return platform::Profile::GetString(kSection, "Last " + entryText, "");
}

std::vector<std::string> LastCanadaHistoryFiles() {
    std::vector<std::string> files;
    for (const char* value : kCanadaValues)
        files.push_back(platform::Profile::GetString(kSection, value, ""));
    return files;
}

// The key contains the entry's displayed text, so LastFile finds the path only when given the same
// text.
void RememberRun(const ImportFormatEntry& entry, const std::string& fileBoxText,
                 const std::vector<std::string>& canada) {
    platform::Profile::WriteString(kSection, "LastFormat", entry.text);
    if (entry.code == kCanadaHistoryFormat) {
        // Slots beyond the end of the list are written as empty, which clears what an earlier run
        // left there.
        for (size_t i = 0; i < 3; ++i)
            platform::Profile::WriteString(kSection, kCanadaValues[i], i < canada.size() ? canada[i] : "");
    } else if (entry.code != kAICSessionFormat) {
        // Session files keep their folder and date in values of their own.
        platform::Profile::WriteString(kSection, "Last " + entry.text, fileBoxText);
    }
}

} // namespace ImportMemory

// A remembered breed other than -1 skips the count. Otherwise the breed with the most animals is
// chosen, and the result is -1 only when the breed list is empty.
int ChooseDefaultImportBreed(CVTDatabase* database, int remembered, const CBreedInfoList& breeds) {
    if (breeds.empty())
        return -1;
    // A breed missing from the list ranks last, so it loses a tie against a listed one.
    auto position = [&](int breedID) {
        for (size_t i = 0; i < breeds.size(); ++i)
            if (breeds[i]->BreedID == breedID)
                return static_cast<int>(i);
        return INT_MAX;
    };
    int wanted = remembered;
    if (wanted == -1) {
        wanted = breeds.front()->BreedID;
        std::map<int, int> counts;
        try {
            CVTRecordSet rs(database);
            // Animals without a breed count under 0; adding rather than assigning keeps them
            // together with a group whose BreedID is really 0.
            for (rs.Open("SELECT BreedID, COUNT(*) AS N FROM Animal GROUP BY BreedID"); !rs.IsEOF();
                 rs.MoveNext())
                counts[rs.IsColumnNull("BreedID") ? 0 : rs.GetLongValue("BreedID")] += rs.GetLongValue("N");
            rs.Close();
        } catch (CVTDBException&) {
            counts.clear(); // the first breed, as in a herd without animals
        }
        int most = 0;
        // Ties go to the breed earlier in the list, not the lower ID. With breeds listed 3, 1 and
        // 40 animals each, breed 1 leads first, then 3 replaces it because its position is 0.
        for (const auto& [breedID, count] : counts)
            if (count > most || (count == most && position(breedID) < position(wanted))) {
                most = count;
                wanted = breedID;
            }
    }
    // If the winner or the remembered breed is not in the list, the first breed is used, not the
    // runner-up.
    return position(wanted) == INT_MAX ? breeds.front()->BreedID : wanted;
}

// Null means the definition can be used; otherwise the result is untranslated message text. A
// definition without fields is refused, since ListImportFormats creates its row without adding
// any.
const char* CheckCustomImportDefinition(CVTDatabase* database, int customImportID) {
    CCustomImportFile definition(nullptr, platform::DateTime());
    if (!definition.LoadDefinition(database, customImportID))
        return "Unable to load the custom import definitions.";
    if (definition.GetFieldCount() == 0)
        return "Please configure this custom import before using it.  Click the Setup button.";
    return nullptr;
}
