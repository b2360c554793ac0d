#pragma once
// What the Import Data window knows of each format besides its reader: the entries of its format
// list and their codes, which options a format takes, how the files of a run are gathered and
// checked, the confirmation shown before a run, and the values remembered per format in the
// "Import" section of the user's settings. No window here, so all of it is tested headless.
#include "model/GroupInfo.h"

#include <optional>
#include <string>
#include <vector>

class CVTDatabase;

// What a format takes as the files of one run.
enum class ImportFiles {
    OneFile,       // the path in the file box
    Folder,        // the files of the folder in the file box (PA DHIA initial load)
    CanadaHistory, // the three history files of their own dialog
    SessionFiles,  // the session files chosen in their own dialog
};

struct ImportFormat {
    const char* name; // the entry's English name (shown translated)
    int code;
    ImportFiles files;
    const char* filterName;       // the file dialog's filter; null for none
    const char* pattern;          // "*.310"
    const char* defaultExtension; // without the dot; empty for none
};

// Format codes of the formats with a window of their own for choosing files.
constexpr int kCanadaHistoryFormat = 14;
constexpr int kAICSessionFormat = 15;
constexpr int kPADHIAInitialLoadFormat = 9;
// Codes from this one on name a custom import: the code less this is its CustomImportID.
constexpr int kCustomImportBase = 1000;

// The built-in formats in the order of the format list.
const std::vector<ImportFormat>& BuiltInImportFormats();
// Null for a custom import and an unknown code.
const ImportFormat* FindImportFormat(int code);
// Whether "Do not import events." applies to the format; custom imports never take it.
bool ImportFormatOffersProdDataOnly(int code);
// Whether "Data is in metric units." applies (the parlour server files always give kilograms).
bool ImportFormatOffersMetric(int code);

// One entry of the format list.
struct ImportFormatEntry {
    std::string text; // as shown
    int code = 0;
};

// The built-in entries, translated, then one per custom import of the herd file (its name as
// stored). A herd without a definition named "New Custom Import" (translated) gets one, so that
// the user can always set up a new import. A database failure ends the list there and gives the
// untranslated message to show; the entries read until then stay.
std::vector<ImportFormatEntry> ListImportFormats(CVTDatabase* database, std::string* error);

// The custom import's name, pattern and default extension for the file dialog. Nothing when the
// definition is missing or cannot be read.
struct CustomImportFilter {
    std::string name;
    std::string pattern;
    std::string defaultExtension;
};
std::optional<CustomImportFilter> ReadCustomImportFilter(CVTDatabase* database, int customImportID);

// Where the file dialog of Browse starts for the text of the file box: a text with a folder and a
// "." names a file, which is offered in its folder; any other text is taken as a folder.
struct BrowseStart {
    std::string folder;
    std::string file;
};
BrowseStart GetBrowseStart(const std::string& fileBoxText);

// The file box of "Canada Historical Files": the file names of the entries that name a folder,
// joined by ", ".
std::string CanadaHistorySummary(const std::vector<std::string>& files);

// The files a run imports, or the message (English, shown translated) that refuses the run.
struct ImportRunFiles {
    std::vector<std::string> files;
    const char* refusal = nullptr;
    bool focusFileBox = false; // the refusal concerns the file box
};
// canada: the three history files (or none); sessions: the chosen session files.
ImportRunFiles GatherImportFiles(int code, const std::string& fileBoxText,
                                 const std::vector<std::string>& canada,
                                 const std::vector<std::string>& sessions);

// "The following file(s) will be imported:" with the first five paths, the number of the others,
// and the note on events when they are left out; translated.
std::string ImportConfirmationText(const std::vector<std::string>& files, bool prodDataOnly);

// The values the import remembers per format, in the "Import" section of the user's settings.
namespace ImportMemory {
// The file box of an entry's last run ("Last " and the entry's text as shown).
std::string LastFile(const std::string& entryText);
// The three history files of the last Canada run (empty texts when none were kept).
std::vector<std::string> LastCanadaHistoryFiles();
// After the run's confirmations: the entry, and the file box or the history files it ran with.
void RememberRun(const ImportFormatEntry& entry, const std::string& fileBoxText,
                 const std::vector<std::string>& canada);
} // namespace ImportMemory

// The breed new animals of an import get when their record names none: the remembered one when
// the herd still has it; with none remembered, the breed most of the herd's animals have (an
// animal without one counts as breed 0), the earlier in the herd's breed list on a tie; else the
// first breed of that list. -1 for a herd without breeds.
int ChooseDefaultImportBreed(CVTDatabase* database, int remembered, const CBreedInfoList& breeds);

// The refusal (English, shown translated) of a custom import that cannot run: its definition
// cannot be read, or has no fields yet. Null when it can run.
const char* CheckCustomImportDefinition(CVTDatabase* database, int customImportID);
