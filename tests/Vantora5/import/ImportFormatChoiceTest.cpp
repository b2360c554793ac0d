// What the Import Data window decides without a window: the format list with its custom imports,
// the files of a run, the confirmation, the remembered values, the default breed, the AIC
// session listing, and the checks of the custom import setup.
#include "import/ImportFormats.h"
#include "import/AICSessionFiles.h"
#include "import/CustomImportFile.h"
#include "import/CustomImportSetup.h"

#include "database/VTDatabase.h"
#include "platform/core/Profile.h"
#include "support/HerdFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>

namespace {

using platform::DateTime;
using Rows = std::vector<std::vector<std::string>>;

// The tests that use these files compare names and paths, so the content does not matter. The
// stream is a temporary, which closes the file at the end of the statement.
void Touch(const std::string& path) {
    std::ofstream(path) << "x\n";
}

// Each test gets its own folder for the herd file and for the profile, so remembered values
// neither reach the user's settings nor pass from one test to the next.
class ImportFormatsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Profile::SetFolderForTesting(folder.Path("profile")); }
    // Separate from SetUp because each test needs its own starting rows, and some need no herd at
    // all. The path is kept so that a test can look into the file itself.
    void Open(const char* sql = "") {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", sql);
        db.Open(path, true);
    }
    // Picks out the custom imports by their code range. Calling it is not a pure read: the listing
    // stores a new custom import when none is on offer.
    std::vector<ImportFormatEntry> Customs() {
        std::vector<ImportFormatEntry> custom;
        for (const ImportFormatEntry& e : ListImportFormats(&db, nullptr))
            if (e.code >= kCustomImportBase)
                custom.push_back(e);
        return custom;
    }

    // Members are destroyed in reverse order, so with the folder declared first the database goes
    // away before the folder that holds its file.
    vttest::TempFolder folder;
    std::string path;
    CVTDatabase db;
};

} // namespace

// The listing itself creates the "New Custom Import" row, which makes 16 built-in entries and one
// custom entry. A custom entry's code is 1000 above its row's id, so row 1 appears as 1001.
TEST_F(ImportFormatsTest, TheListHasTheBuiltInFormatsThenTheCustomImportsAndAlwaysANewOne) {
    Open("DELETE FROM CustomImport;");
    const std::vector<ImportFormatEntry> entries = ListImportFormats(&db, nullptr);
    ASSERT_EQ(entries.size(), 17u);
    EXPECT_EQ(entries[0].text, "AgSource 310 File");
    // The code is not the position in the list: the third entry has code 4.
    EXPECT_EQ(entries[2].code, 4);
    EXPECT_EQ(entries[15].text, "Vantora Transfer File");
    EXPECT_EQ(entries[16].text, "New Custom Import");
    EXPECT_EQ(entries[16].code, 1001);
    // Read from the file, not from the list, to show that the new import was stored and not merely
    // displayed.
    EXPECT_EQ(vttest::ReadRows(path, "SELECT * FROM CustomImport"),
              (Rows{{"1", "New Custom Import", "*.*", std::to_string(INT_MIN), "1", "3"}}));

    // Once the new one is named, the next listing offers a fresh one after it.
    db.ExecuteSQL("UPDATE CustomImport SET Name = 'Scale file' WHERE CustomImportID = 1");
    const std::vector<ImportFormatEntry> custom = Customs();
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_EQ(custom[0].text, "Scale file");
    EXPECT_EQ(custom[0].code, 1001);
    EXPECT_EQ(custom[1].text, "New Custom Import");
    EXPECT_EQ(custom[1].code, 1002);
    // Listing again must not add another row as long as the last new import still has its first
    // name; otherwise the list would grow each time it is shown.
    EXPECT_EQ(Customs().size(), 2u);
}

// A herd without usable custom import tables can still import the built-in formats, so the failure
// is reported through the error text and the 16 entries are returned all the same.
TEST_F(ImportFormatsTest, AFailureWhileListingCustomImportsKeepsTheBuiltInEntries) {
    Open("DROP TABLE CustomImportField; DROP TABLE CustomImport;");
    std::string error;
    EXPECT_EQ(ListImportFormats(&db, &error).size(), 16u);
    // Only the beginning and the end are compared, since the cause of the failure stands between
    // them.
    EXPECT_EQ(error.rfind("Vantora is unable to read custom import setup information: ", 0), 0u) << error;
    EXPECT_TRUE(error.ends_with("  Custom import will be unavailable.")) << error;
}

// Row 2 has a field, row 3 has none and row 9 does not exist, one for each outcome of the check.
// These functions take the row's id, not the list code that is 1000 higher. A null result means
// the import can run.
TEST_F(ImportFormatsTest, CustomImportsAreCheckedBeforeARunAndOfferTheirPattern) {
    Open("INSERT INTO CustomImport VALUES (2, 'Scale', '*.scl', 0, 1, 3), (3, 'Empty', '*', 0, 1, 3);"
         "INSERT INTO CustomImportField VALUES (2, 1, 0, 0, 0);");
    EXPECT_STREQ(CheckCustomImportDefinition(&db, 9), "Unable to load the custom import definitions.");
    EXPECT_STREQ(CheckCustomImportDefinition(&db, 3),
                 "Please configure this custom import before using it.  Click the Setup button.");
    EXPECT_EQ(CheckCustomImportDefinition(&db, 2), nullptr);
    const auto filter = ReadCustomImportFilter(&db, 2);
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->name, "Scale");
    EXPECT_EQ(filter->pattern, "*.scl");
    // The extension comes from the pattern: "*.scl" gives "scl", while "*" has no dot and gives an
    // empty one.
    EXPECT_EQ(filter->defaultExtension, "scl");
    EXPECT_EQ(ReadCustomImportFilter(&db, 3)->defaultExtension, "");
    EXPECT_FALSE(ReadCustomImportFilter(&db, 9));
}

// The two options are independent: a custom import such as 1001 offers metric units but not the
// choice of production data only.
TEST_F(ImportFormatsTest, FormatsOfferTheirOptions) {
    for (int code : {1, 5, 6, 10, 13, 18, 20, 21})
        EXPECT_TRUE(ImportFormatOffersProdDataOnly(code)) << code;
    for (int code : {4, 8, 9, 11, 12, 14, 15, 19, 1001})
        EXPECT_FALSE(ImportFormatOffersProdDataOnly(code)) << code;
    EXPECT_FALSE(ImportFormatOffersMetric(20));
    EXPECT_FALSE(ImportFormatOffersMetric(21));
    EXPECT_TRUE(ImportFormatOffersMetric(1001));
    EXPECT_STREQ(FindImportFormat(4)->pattern, "*.stf; *.nst");
    // The comparison also fails on a null pointer, so a format without an extension has to give an
    // empty string.
    EXPECT_STREQ(FindImportFormat(21)->defaultExtension, "");
}

// The box means something different for each kind of format: a file for 1 and the custom imports,
// a folder for 9, and only a summary for 14 and 15, whose files come from the separate lists.
TEST_F(ImportFormatsTest, TheFilesOfARunAreGatheredPerFormat) {
    const std::string pa = folder.Path("pa");
    std::filesystem::create_directory(pa);
    // The names are created out of order and in mixed case, because a directory gives its entries
    // in no fixed order. The result must be sorted, match extensions in either case and leave out
    // notes.txt.
    for (const char* name : {"b.tmb", "A.TMB", "herd.ldt", "herd.LDP", "notes.txt"})
        Touch(pa + "/" + name);
    struct Case {
        int code;
        std::string box;
        std::vector<std::string> canada, sessions;
        // Empty names stay in the Canada list, as the position tells which file is which. A list
        // of nothing but empty names is refused like one without entries. A folder that yields no
        // files gives an empty list without a refusal, so a caller cannot take the missing refusal
        // as proof that there is something to import.
        std::vector<std::string> files;
        std::string refusal;
        // Set where the user can type the missing name into the box; formats 14 and 15 are filled
        // through Browse, so the focus would not help there.
        bool focus;
    };
    const std::string enterFile = "Enter an import file name.  Press Browse to search for the file.";
    const std::vector<Case> cases = {
        {1, "/data/herd.310", {}, {}, {"/data/herd.310"}, "", false},
        {1, "", {}, {}, {}, enterFile, true},
        {1003, "/data/x.txt", {}, {}, {"/data/x.txt"}, "", false},
        {1003, "", {}, {}, {}, enterFile, true},
        {9, pa, {}, {}, {pa + "/A.TMB", pa + "/b.tmb", pa + "/herd.LDP", pa + "/herd.ldt"}, "", false},
        {9, folder.Path("empty"), {}, {}, {}, "", false},
        {9,
         "",
         {},
         {},
         {},
         "Enter a location for the import files.  Press Browse to search for the folder.",
         true},
        {14, "", {"", "", "/h/test.his"}, {}, {"", "", "/h/test.his"}, "", false},
        {14,
         "",
         {"", "", ""},
         {},
         {},
         "Click Browse to select the files you want to import from Canada DHIA.",
         false},
        {14, "", {}, {}, {}, "Click Browse to select the files you want to import from Canada DHIA.", false},
        {15, "1 file(s) selected", {}, {"/s/1103051430.aic"}, {"/s/1103051430.aic"}, "", false},
        {15,
         "",
         {},
         {},
         {},
         "Click Browse to select the files you want to import from AIC Herd Tracker-ID.",
         false},
    };
    for (const Case& c : cases) {
        const ImportRunFiles run = GatherImportFiles(c.code, c.box, c.canada, c.sessions);
        EXPECT_EQ(run.files, c.files) << c.code << " " << c.box;
        // The refusal is null when the run may go ahead, and a string must not be built from a
        // null pointer.
        EXPECT_EQ(run.refusal ? run.refusal : "", c.refusal) << c.code << " " << c.box;
        EXPECT_EQ(run.focusFileBox, c.focus) << c.code << " " << c.box;
    }
}

// Seven files show five names and "plus 2 more", which keeps the message short for a large folder.
// The flag adds the sentence about production data at the end.
TEST_F(ImportFormatsTest, TheConfirmationListsFiveFilesAndCountsTheRest) {
    EXPECT_EQ(ImportConfirmationText({"/a/1.310"}, false),
              "The following file(s) will be imported:\n     /a/1.310");
    std::vector<std::string> seven;
    for (int i = 1; i <= 7; ++i)
        seven.push_back("/f" + std::to_string(i));
    EXPECT_EQ(ImportConfirmationText(seven, true),
              "The following file(s) will be imported:\n     /f1\n     /f2\n     /f3\n     /f4\n     /f5"
              "\n   plus 2 more...\n"
              "Only production data and new animals will be imported.  Events will be ignored.");
    // The Canada files not given show as empty lines.
    EXPECT_EQ(ImportConfirmationText({"", "", "/h/t.his"}, false),
              "The following file(s) will be imported:\n     \n     \n     /h/t.his");
}

// A text with a folder and an extension is split at its last slash, so the dialog can open in the
// folder with the file chosen. "/data/imports" has no dot and is taken as the folder itself.
TEST_F(ImportFormatsTest, BrowseStartsInTheFolderOfANamedFileOrInTheFolderGiven) {
    struct Case {
        std::string text, folder, file;
    };
    for (const Case& c : std::vector<Case>{{"/data/in/herd.310", "/data/in", "/data/in/herd.310"},
                                           {"/data/imports", "/data/imports", ""},
                                           {"herd.310", "herd.310", ""},
                                           {"/data.old/imports", "/data.old", "/data.old/imports"},
                                           {"", "", ""}}) {
        const BrowseStart start = GetBrowseStart(c.text);
        EXPECT_EQ(start.folder, c.folder) << c.text;
        EXPECT_EQ(start.file, c.file) << c.text;
    }
    // The summary shows bare names and skips the files not given. A name without a folder adds
    // nothing to it.
    EXPECT_EQ(CanadaHistorySummary({"/h/id.his", "", "/h/test.his"}), "id.his, test.his");
    EXPECT_EQ(CanadaHistorySummary({"typed.his", "", ""}), "");
}

// For formats 14 and 15 the box holds a summary, not a path, so it must not come back later as a
// file name. The Canada files are remembered on their own, each under its own key, with the empty
// one kept so that the others hold their places.
TEST_F(ImportFormatsTest, EachFormatRemembersItsOwnFile) {
    ImportMemory::RememberRun({"AgSource 310 File", 1}, "/a/herd.310", {});
    ImportMemory::RememberRun({"Canada Historical Files", 14}, "id.his, t.his",
                              {"/h/id.his", "", "/h/t.his"});
    ImportMemory::RememberRun({"AIC Session Files", 15}, "2 file(s) selected", {});
    // The last format is shared by all the runs, so the third call has replaced the names stored
    // by the first two.
    EXPECT_EQ(platform::Profile::GetString("Import", "LastFormat", ""), "AIC Session Files");
    EXPECT_EQ(ImportMemory::LastFile("AgSource 310 File"), "/a/herd.310");
    EXPECT_EQ(ImportMemory::LastFile("Canada Historical Files"), "");
    EXPECT_EQ(ImportMemory::LastFile("AIC Session Files"), "");
    EXPECT_EQ(ImportMemory::LastCanadaHistoryFiles(),
              (std::vector<std::string>{"/h/id.his", "", "/h/t.his"}));
    EXPECT_EQ(platform::Profile::GetString("Import", "LastCanadaTest Detail", ""), "/h/t.his");
}

// A remembered breed wins only while it is still in the list. With -1, meaning none remembered,
// the animals are counted: breeds 5 and 6 have two each and breed 4 has one.
TEST_F(ImportFormatsTest, TheDefaultBreedIsTheRememberedOneOrTheHerdsMostCommon) {
    Open("INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES"
         " (1, 'A', 5, 'F', 0), (2, 'B', 5, 'F', 0), (3, 'C', 6, 'F', 0), (4, 'D', 6, 'F', 0),"
         " (5, 'E', 4, 'F', 0);");
    CBreedInfoList breeds;
    // The list is deliberately not in order of id. A tie settled by the lowest id would give 5, so
    // the expected 6 proves that the order of the list decides.
    for (int id : {4, 6, 5}) {
        auto breed = std::make_unique<CBreedInfo>();
        breed->BreedID = id;
        breeds.push_back(std::move(breed));
    }
    EXPECT_EQ(ChooseDefaultImportBreed(&db, 5, breeds), 5);
    EXPECT_EQ(ChooseDefaultImportBreed(&db, 77, breeds), 4); // no longer a breed of the herd
    EXPECT_EQ(ChooseDefaultImportBreed(&db, -1, breeds), 6); // 5 and 6 tie: 6 comes first in the list
    db.ExecuteSQL("UPDATE Animal SET BreedID = 0 WHERE AnimalID <= 4");
    EXPECT_EQ(ChooseDefaultImportBreed(&db, -1, breeds), 4); // most of a breed not listed: the first breed
    db.ExecuteSQL("DELETE FROM Animal");
    EXPECT_EQ(ChooseDefaultImportBreed(&db, -1, breeds), 4);
    // Without any breeds there is no first one to fall back on, and -1 says so.
    EXPECT_EQ(ChooseDefaultImportBreed(&db, -1, CBreedInfoList{}), -1);
}

// The first ten digits of a name are year, month, day, hour and minute, so 1103051800 is 5 March
// 2011 at 18:00. Names without a real date, such as 30 February or "readme", are left out, as is
// the .txt file, while .AIC counts like .aic.
TEST_F(ImportFormatsTest, SessionFilesAreListedFromTheirStartAndNumberedWithinTheirDay) {
    const std::string sessions = folder.Path("sessions");
    std::filesystem::create_directory(sessions);
    for (const char* name : {"1103051800"
                             "1.aic",
                             "1103050600"
                             "1.aic",
                             "1103051200"
                             "1.AIC",
                             "1103061430"
                             "1.aic",
                             "readme.aic",
                             "1102301200"
                             "1.aic",
                             "1103051430"
                             "1.txt"})
        Touch(sessions + "/" + name);
    std::vector<std::string> texts;
    for (const AICSessionFile& file : ListAICSessionFiles(sessions + "/", DateTime(2000, 1, 1)))
        texts.push_back(file.text);
    // The number in brackets is the session's place within its day, not the last digit of the
    // name, which is 1 in every file. It starts again at 1 on 6 March.
    EXPECT_EQ(texts, (std::vector<std::string>{"03/05/11 06:00:00 (1)", "03/05/11 12:00:00 (2)",
                                               "03/05/11 18:00:00 (3)", "03/06/11 14:30:00 (1)"}));
    // A session that starts exactly at the moment is listed.
    const std::vector<AICSessionFile> later = ListAICSessionFiles(sessions, DateTime(2011, 3, 5, 18, 0, 0));
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].path, sessions + "/11030518001.aic");
    // The two earlier sessions of that day are not listed, yet this one stays number 3. The
    // numbering must therefore come before the cut by start time, or a session would change its
    // number from one listing to the next.
    EXPECT_EQ(later[0].session, 3);
    // No folder and a missing folder both give an empty list instead of an exception.
    EXPECT_TRUE(ListAICSessionFiles("", DateTime(2000, 1, 1)).empty());
    EXPECT_TRUE(ListAICSessionFiles(folder.Path("missing"), DateTime(2000, 1, 1)).empty());

    // The next listing starts one minute after the last session chosen.
    EXPECT_EQ(AICSessionListStart(""), DateTime(2000, 1, 1));
    const std::string remembered = FormatAICLastImport(DateTime(2011, 3, 5, 14, 30, 0));
    // The moment is stored as a day count with a fraction: 14:30 is 14.5 of 24 hours, or
    // 0.60416667.
    EXPECT_EQ(remembered, "40607.60416667");
    // The listing includes a session that starts exactly at its start time, so without the extra
    // minute the last one imported would be offered again.
    EXPECT_EQ(AICSessionListStart(remembered), DateTime(2011, 3, 5, 14, 31, 0));
    // Text that is not a number counts as nothing remembered, so every session from 2000 on is
    // offered.
    EXPECT_EQ(AICSessionListStart("nonsense"), DateTime(2000, 1, 1));
}

// Both column ends belong to a field: 0 to 9 and 9 to 11 overlap, while 0 to 9 and 10 to 11 do
// not. The order of the fields makes no difference to that. Type 9999 may be repeated. Delimited
// files have no columns, so only repeated types are refused there, and two fields at -1 pass.
TEST(CustomImportSetup, FieldListsWithRepeatedTypesOrOverlappingColumnsAreRefused) {
    struct Case {
        std::vector<std::array<int, 3>> fields; // type, first and last column
        bool delimited;
        const char* refusal;
    };
    const char* const overlap = "There are overlapping column ranges in your import field list.";
    const char* const duplicate = "Your import field list contains duplicate import field names.";
    const std::vector<Case> cases = {
        {{{6, 0, 9}, {1, 2, 4}}, false, overlap},
        {{{1, 2, 4}, {6, 0, 9}}, false, overlap},
        {{{6, 0, 9}, {1, 10, 11}}, false, nullptr},
        {{{6, 0, 9}, {1, 9, 11}}, false, overlap},
        {{{9999, 0, 0}, {9999, 1, 1}}, false, nullptr},
        {{{6, 0, 0}, {6, 1, 1}}, true, duplicate},
        {{{1, -1, -1}, {6, -1, -1}}, true, nullptr},
        // The first failing pair decides: Birthday twice comes before the overlap of 1 and 2.
        {{{6, 0, 3}, {6, 10, 12}, {1, 2, 2}}, false, duplicate},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The field list lives in memory, so the check needs no database.
        CCustomImportFile definition(nullptr, DateTime());
        for (const auto& [type, first, last] : cases[i].fields)
            definition.AddField(type, first, last);
        const char* refusal = ValidateCustomImportFields(definition, cases[i].delimited);
        // Null means accepted on both sides; it is turned into an empty text so that a failure
        // prints readably.
        EXPECT_STREQ(refusal ? refusal : "", cases[i].refusal ? cases[i].refusal : "") << "case " << i;
    }
}

// Day and month differ in the example date, so layouts that swap them give different texts. The
// layouts without separators keep leading zeros, as in 050724, and those with slashes drop them,
// as in 5/7/24.
TEST(CustomImportSetup, DateLayoutsShowTodayInTheirOwnForm) {
    std::vector<std::string> texts;
    std::vector<int> codes;
    for (const CustomImportDateChoice& choice : CustomImportDateChoices(DateTime(2024, 5, 7))) {
        texts.push_back(choice.text);
        codes.push_back(choice.code);
    }
    // The codes do not follow the order of display, so a position in the list must not be used as
    // the code.
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 3, 4, 7, 6, 5}));
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.end() - 1),
              (std::vector<std::string>{"yymmdd (eg, 240507)", "mmddyy (eg, 050724)",
                                        "yyyymmdd (eg, 20240507)", "mm/dd/yyyy (eg, 5/7/2024)",
                                        "mm/dd/yy (eg, 5/7/24)", "dd/mm/yy (eg, 7/5/24)"}));
    // For the last layout only the fixed beginning is compared, without the date that follows it.
    EXPECT_EQ(texts.back().rfind("mmm d, yyyy (eg, ", 0), 0u);
}
