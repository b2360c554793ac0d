/*
 * Checks how custom import definitions are stored in a herd database and how files are read with
 * them. The first tests save, load and list definitions and compare the raw rows, including the
 * flags packed into NumSkipLines. The later ones set up a reader in code, run a file through
 * ReadAll and compare each record as text, with the messages gathered on the way. The order is the
 * same throughout: settings and fields first, then Open, then ReadNextRecord until it returns
 * false.
 */
#include "import/CustomImportFile.h"

#include "ImportReading.h"
#include "database/Messages.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <fstream>
#include <gtest/gtest.h>
#include <tuple>

namespace {

using platform::DateTime;

std::string Fixture(const std::string& name) {
    return vttest::ImportFixture(name);
}

// Gives each test a herd file of its own, a document on it and helpers for reading rows and
// records.
class CustomImport : public ::testing::Test {
protected:
    // Definition 2 is inserted because SaveDefinition writes to an existing row and fails for an
    // unknown ID. Definition 1 comes with the herd file itself.
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx",
                                    "INSERT INTO CustomImport VALUES (2, 'Second', '*.txt', 0, 1, 3);");
        doc = std::make_unique<vttest::TestHerdDocument>(path);
    }
    // Reads the file by its path and joins the cells of a row with "|", so that a whole row can be
    // compared as one string, such as "1|4|13".
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> out;
        for (const auto& row : vttest::ReadRows(path, sql)) {
            std::string text;
            for (const auto& cell : row)
                text += (text.empty() ? "" : "|") + cell;
            out.push_back(text);
        }
        return out;
    }
    // Every record of the file, with the reader's messages.
    std::vector<std::string> ReadAll(CCustomImportFile& reader, const std::string& file) {
        std::vector<std::string> records;
        reader.SetImportPath(file);
        reader.SetMessageCallback([this](int severity, const std::string& text) {
            messages.push_back(std::to_string(severity) + " " + text);
            return true;
        });
        // An EXPECT is used since gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(reader.Open(file));
        while (reader.ReadNextRecord())
            records.push_back(vttest::RecordText(reader.GetRecord()));
        // ReadNextRecord ends the loop by returning false; the empty error text tells the end of
        // the file from a failed read.
        EXPECT_EQ(reader.GetErrorText(), "");
        return records;
    }

    // Members are destroyed in reverse order, so the document goes before the folder that holds
    // its file. Keep folder declared first.
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    std::vector<std::string> messages;
};

} // namespace

TEST_F(CustomImport, DefinitionsRoundTripWithTheirFlagsAndSkipFields) {
    CCustomImportFile definition(doc.get(), DateTime());
    definition.SetName("Parlour list");
    definition.SetFileNamePattern("*.csv");
    definition.SetNumSkipLines(3);
    definition.SetNumPasses(2);
    definition.SetDateFormat(6);
    definition.SetDelimited(true);
    definition.SetUseSemicolons(true);
    // The columns passed as -1 are replaced by positions on saving. A skip field is stored as 9999
    // plus its position: the one at position 2 becomes 10001, the one at 5 becomes 10004. Loading
    // turns both back into 9999.
    for (int type : {1, 3, CCustomImportFile::kSkipField, 13, 6, CCustomImportFile::kSkipField})
        definition.AddField(type, -1, -1);
    ASSERT_TRUE(definition.SaveDefinition(doc->GetDatabase(), 2));
    // NumSkipLines packs three settings: 0x80000000 for delimited, 0x08000000 for semicolons and
    // the count 3 give 0x88000003. It is stored as a signed 32-bit number, so the column holds a
    // negative value.
    EXPECT_EQ(Rows("SELECT * FROM CustomImport WHERE CustomImportID = 2"),
              std::vector<std::string>{"2|Parlour list|*.csv|" + std::to_string(int(0x88000003)) + "|2|6"});
    // A delimited field's columns are its position; skip fields are numbered by it.
    EXPECT_EQ(
        Rows("SELECT FieldType, BeginColumn, EndColumn, Flags FROM CustomImportField ORDER BY BeginColumn"),
        (std::vector<std::string>{"1|0|0|0", "3|1|1|0", "10001|2|2|0", "13|3|3|0", "6|4|4|0",
                                  "10004|5|5|0"}));

    CCustomImportFile loaded(doc.get(), DateTime());
    loaded.AddField(5, 1, 2); // replaced by the load
    ASSERT_TRUE(loaded.LoadDefinition(doc->GetDatabase(), 2));
    EXPECT_EQ(loaded.GetName(), "Parlour list");
    EXPECT_EQ(loaded.GetFileNamePattern(), "*.csv");
    EXPECT_EQ(loaded.GetNumSkipLines(), 3);
    EXPECT_EQ(loaded.GetNumPasses(), 2);
    EXPECT_EQ(loaded.GetDateFormat(), 6);
    EXPECT_TRUE(loaded.IsDelimited());
    EXPECT_TRUE(loaded.GetUseSemicolons());
    std::vector<int> types;
    for (int i = 0; i < loaded.GetFieldCount(); ++i) {
        int type = 0, begin = 0, end = 0;
        ASSERT_TRUE(loaded.GetField(i, type, begin, end));
        EXPECT_EQ(begin, i);
        types.push_back(type);
    }
    EXPECT_EQ(types, (std::vector<int>{1, 3, 9999, 13, 6, 9999}));
    // An index past the end returns false and leaves the arguments as they were: 7 * 100 + 8 * 10
    // + 9 is still 789.
    int type = 7, begin = 8, end = 9;
    EXPECT_FALSE(loaded.GetField(6, type, begin, end));
    EXPECT_EQ(type * 100 + begin * 10 + end, 789);

    // Saving again, now fixed columns, replaces the fields whole.
    loaded.SetDelimited(false);
    loaded.RemoveAllFields();
    loaded.AddField(1, 4, 13);
    ASSERT_TRUE(loaded.SaveDefinition(doc->GetDatabase(), 2));
    EXPECT_EQ(Rows("SELECT FieldType, BeginColumn, EndColumn FROM CustomImportField"),
              std::vector<std::string>{"1|4|13"});
    // The semicolon setting is still on from the load, but without the delimited flag it is not
    // written, so the column holds a plain 3.
    EXPECT_EQ(Rows("SELECT NumSkipLines FROM CustomImport WHERE CustomImportID = 2"),
              std::vector<std::string>{"3"});
}

TEST_F(CustomImport, StoredSkipLinesCarryTheDelimiterAndAMissingDefinitionIsNoMessage) {
    // The values are written as positive numbers here, whereas SaveDefinition stores negative
    // ones; loading has to read the flags from both.
    for (const auto& [stored, delimited, semicolons, skip] :
         std::vector<std::tuple<std::int64_t, bool, bool, int>>{
             {0x80000003LL, true, false, 3},
             {0x88000000LL, true, true, 0},
             {5, false, false, 5},
             // The semicolon bit counts only in a delimited definition.
             {0x08000002LL, false, false, 2}}) {
        doc->GetDatabase()->ExecuteSQL("UPDATE CustomImport SET NumSkipLines = " + std::to_string(stored) +
                                       " WHERE CustomImportID = 2");
        CCustomImportFile d(doc.get(), DateTime());
        ASSERT_TRUE(d.LoadDefinition(doc->GetDatabase(), 2));
        EXPECT_EQ(d.IsDelimited(), delimited) << stored;
        EXPECT_EQ(d.GetUseSemicolons(), semicolons) << stored;
        EXPECT_EQ(d.GetNumSkipLines(), skip) << stored;
    }
    vttest::MessageRecorder recorder;
    CCustomImportFile missing(doc.get(), DateTime());
    // The field gives the failing save something to write, so the empty field table below proves
    // that it wrote nothing.
    missing.AddField(1, 0, 9);
    EXPECT_FALSE(missing.LoadDefinition(doc->GetDatabase(), 77));
    EXPECT_FALSE(missing.SaveDefinition(doc->GetDatabase(), 77));
    EXPECT_TRUE(recorder.Texts().empty());
    EXPECT_TRUE(Rows("SELECT * FROM CustomImportField").empty());
    // The template's own definition: a new, empty one.
    ASSERT_TRUE(missing.LoadDefinition(doc->GetDatabase(), 1));
    EXPECT_EQ(missing.GetName(), "New Custom Import");
    EXPECT_EQ(missing.GetFieldCount(), 0);
    EXPECT_EQ(CCustomImportFile::ListDefinitions(doc->GetDatabase()),
              (std::vector<std::pair<int, std::string>>{{1, "New Custom Import"}, {2, "Second"}}));
}

TEST_F(CustomImport, FieldTypeTableAndLabels) {
    CCustomImportFile d(doc.get(), DateTime());
    ASSERT_EQ(d.GetFieldTypeCount(), 29);
    EXPECT_EQ(d.GetFieldTypeNameByIndex(0), "Barn Name/Number");
    EXPECT_EQ(d.GetFieldTypeNameByIndex(28), " (Skip Field)");
    EXPECT_EQ(d.GetFieldTypeName(19), "Calving Date");
    EXPECT_EQ(d.GetFieldTypeName(15), "");
    EXPECT_EQ(d.GetFieldTypeCode("Test Day Pro %"), 16);
    EXPECT_EQ(d.GetFieldTypeCode("Nothing"), -1);
    // The document's species is changed after the reader was made, and the name for code 19
    // follows at once. The code stays the same, so stored definitions keep their meaning.
    doc->settings.SpeciesID = 2;
    EXPECT_EQ(d.GetFieldTypeName(19), "Last Kidding Date");
    EXPECT_EQ(d.GetFieldTypeCode("Last Kidding Date"), 19);
    EXPECT_EQ(CCustomImportFile::DateFormatLayout(5), "mmm d, yyyy");
    EXPECT_EQ(CCustomImportFile::DateFormatLayout(8), "");
}

TEST_F(CustomImport, DelimitedFileWithDecimalCommasBreedsAndADefaultTestDate) {
    // The date passed in is the default test date. No test date field is added below, so records
    // with a milk weight take it, while Bella, who has none, gets no test date.
    CCustomImportFile reader(doc.get(), DateTime(2024, 2, 1));
    reader.SetDelimited(true);
    reader.SetUseSemicolons(true);
    reader.SetNumSkipLines(2);
    reader.SetDateFormat(6);
    // In a delimited file the order of the fields counts, so the columns can all be 0.
    for (int type : {1, 3, 18, 6, 25, 28, 26})
        reader.AddField(type, 0, 0);
    EXPECT_EQ(ReadAll(reader, Fixture("custom.csv")),
              (std::vector<std::string>{
                  "BarnName=Daisy Birthday=2019-03-15 TestDate=2024-02-01 MilkWeight=12.5 SCC=150 BreedID=4 "
                  "Gender=F RFID=840003000000001",
                  // -3 has a sign, 31 February is no date, Zebu no breed of the herd.
                  "BarnName=Bella Gender=M",
                  // An empty line gives an empty record and the reading goes on.
                  "",
                  // A short line leaves the missing fields absent.
                  "BarnName=Rosa Birthday=2020-01-01 TestDate=2024-02-01 MilkWeight=30",
              }));
    EXPECT_EQ(messages, std::vector<std::string>{"1 custom.csv, line 4: Unknown breed: Zebu"});
}

TEST_F(CustomImport, FixedColumnsAndShortFiles) {
    CCustomImportFile reader(doc.get(), DateTime(2024, 2, 1));
    reader.SetDelimited(false);
    reader.SetNumSkipLines(1);
    reader.SetDateFormat(3);
    // Columns count from 0 and include both ends: 0 to 3 is a four-character number, and 14 to 21
    // is exactly the eight digits of a date.
    reader.AddField(2, 0, 3);
    reader.AddField(1, 4, 13);
    reader.AddField(CCustomImportFile::kSkipField, 0, 0);
    reader.AddField(13, 14, 21);
    reader.AddField(3, 23, 26);
    reader.AddField(14, 28, 30);
    EXPECT_EQ(ReadAll(reader, Fixture("custom.txt")),
              (std::vector<std::string>{
                  "BarnName=Daisy ComputerNumber=101 TestDate=2024-01-15 MilkWeight=32.5 FatPercent=3.8",
                  // A blank barn name is no barn name.
                  "ComputerNumber=102 TestDate=2024-01-15 MilkWeight=30",
                  // A seven-digit date does not read: the milk takes the default test date.
                  "BarnName=Rosa ComputerNumber=103 TestDate=2024-02-01 MilkWeight=28.7",
              }));

    // Fewer lines than the header and one data line: nothing.
    vttest::TempFolder files;
    const std::string shortFile = files.Path("short.txt");
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before it is read.
    std::ofstream(shortFile) << "a\nb\n";
    CCustomImportFile header(doc.get(), DateTime(2024, 2, 1));
    header.SetNumSkipLines(2);
    header.AddField(1, 0, 0);
    EXPECT_TRUE(ReadAll(header, shortFile).empty());
    // Only a fat percentage draws no test date.
    std::ofstream(shortFile) << "x,3.5\n";
    // Nothing is set but the fields, and "x,3.5" still splits at the comma, so a new definition is
    // comma-delimited with no lines to skip.
    CCustomImportFile fat(doc.get(), DateTime(2024, 2, 1));
    fat.AddField(1, 0, 0);
    fat.AddField(14, 0, 0);
    EXPECT_EQ(ReadAll(fat, shortFile), std::vector<std::string>{"BarnName=x FatPercent=3.5"});
}
