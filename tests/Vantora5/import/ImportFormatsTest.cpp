// The import engine with the readers of the custom imports, the parlour files and the reports
// that need a test date from the user; every format's look at the first lines of a file.
#include "import/ImportData.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/RecordingImport.h"
#include "support/TestHerdDocument.h"

#include "ImportReading.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace {

using platform::DateTime;
using Rows = std::vector<std::vector<std::string>>;

std::string Fixture(const std::string& name) {
    return vttest::ImportFixture(name);
}

using FormatImport = vttest::RecordingImport;

// Lines of printable ASCII (commas and digits among them) of 20 to 119 characters.
std::string RandomPrintableLines(unsigned seed) {
    std::string text;
    for (int line = 0; line < 40; ++line) {
        seed = seed * 1103515245u + 12345u;
        const unsigned length = 20 + (seed >> 16) % 100;
        for (unsigned i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += static_cast<char>(' ' + (seed >> 16) % 95);
        }
        text += "\r\n";
    }
    return text;
}

std::string Prose() {
    const char* const paragraph =
        "Bella was the best cow in the barn, and every morning she gave more milk than any other.\n"
        "Daisy, her sister, was born on 15 March 2019 and calved for the 3rd time in May.\n"
        "1200 lb of hay, 30 bales of straw and 12.5 gallons of milk a day: that was the farm in 1998.\n"
        "Animal health comes first; the vet, Dr. Rose, visits every 2nd Tuesday at 10:30.\n"
        "\n"
        "Cows that are dry go to the back pasture, 20240115 being the last date anyone wrote down.\n"
        "Every line of this letter is prose, and none of it is a record of a herd.\n";
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += paragraph;
    return text;
}

class ImportFormats : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO CustomImport VALUES (2, 'Milk list', '*.csv', -2147483648, 1, 3);
            INSERT INTO CustomImportField VALUES (2, 1, 0, 0, 0), (2, 3, 1, 1, 0);
        )sql");
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        doc->LoadAnimals();
        engine = std::make_unique<FormatImport>(*doc);
    }
    Rows Read(const std::string& sql) { return vttest::ReadRows(path, sql); }
    std::string Put(const std::string& name, const std::string& bytes) {
        const std::string file = folder.Path(name);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::string Copy(const std::string& fixture, const std::string& name) {
        const std::string file = folder.Path(name);
        std::filesystem::copy_file(Fixture(fixture), file, std::filesystem::copy_options::overwrite_existing);
        return file;
    }
    Rows Everything() {
        Rows all;
        for (const char* sql : {"SELECT * FROM Animal ORDER BY AnimalID", "SELECT * FROM Lactation",
                                "SELECT * FROM Test", "SELECT * FROM Parlor", "SELECT * FROM Event",
                                "SELECT * FROM GroupMembership ORDER BY ObjectID"}) {
            Rows rows = Read(sql);
            all.insert(all.end(), rows.begin(), rows.end());
        }
        return all;
    }
    bool HasMessage(const std::string& text) const {
        return std::find(engine->messages.begin(), engine->messages.end(), text) != engine->messages.end();
    }

    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    std::unique_ptr<FormatImport> engine;
};

} // namespace

TEST_F(ImportFormats, CustomImportsRunByTheirDefinition) {
    const std::string file = Put("milk.csv", "Ann,30.5\nBea,28\n");
    // The template's definition has no fields yet; a definition that is gone cannot be loaded.
    EXPECT_FALSE(engine->ImportFiles({file}, 1001));
    EXPECT_EQ(engine->GetErrorText(), "Please configure this custom import before using it.");
    EXPECT_FALSE(engine->ImportFiles({file}, 1077));
    EXPECT_EQ(engine->GetErrorText(), "Unable to load the custom import definitions.");

    // Milk without a test date field: the user gives the date first; a cancel writes nothing.
    EXPECT_FALSE(engine->ImportFiles({file}, 1002));
    EXPECT_EQ(engine->GetErrorText(), "User cancelled operation.");
    EXPECT_EQ(engine->questions, 1);
    EXPECT_TRUE(Read("SELECT * FROM Animal").empty());
    engine->answer = DateTime(2024, 2, 1);
    ASSERT_TRUE(engine->ImportFiles({file}, 1002)) << engine->GetErrorText();
    EXPECT_EQ(engine->questions, 2);
    EXPECT_EQ(
        Read("SELECT a.BarnName, t.TestDate, l.MilkQuantity FROM Lactation l JOIN Animal a USING (AnimalID) "
             "JOIN Test t USING (TestID) ORDER BY a.BarnName"),
        (Rows{{"Ann", "20240201000000", "30.5"}, {"Bea", "20240201000000", "28.0"}}));
}

TEST_F(ImportFormats, ParlourServerMilkIsKilogramsConvertedOnce) {
    const std::string file =
        Put("ps.csv", "1\n2\n3\n4\n5\nAnimal#,12,Name,Daisy\nAnimal#,12,iMilk,2024/03/01 05:10,205,1\n\n");
    engine->MetricUnits = false;
    ASSERT_TRUE(engine->ImportFiles({file}, 21)) << engine->GetErrorText();
    EXPECT_EQ(Read("SELECT round(MilkQuantity, 4) FROM Parlor"), (Rows{{"45.194"}}));
    EXPECT_EQ(Read("SELECT BarnName, ParlorNumber FROM Animal"), (Rows{{"Daisy", "12"}}));
}

TEST_F(ImportFormats, ReportsWithoutADateAskForItAndSessionsAreNumberedByTheirFolder) {
    const std::string report = Put("b.txt", "HEADING\n  1001             12.5\n");
    EXPECT_FALSE(engine->ImportFiles({report}, 8));
    EXPECT_EQ(engine->GetErrorText(), "User cancelled operation.");
    engine->answer = DateTime(2024, 2, 1);
    ASSERT_TRUE(engine->ImportFiles({report}, 8)) << engine->GetErrorText();
    EXPECT_EQ(Read("SELECT t.TestDate, l.MilkQuantity FROM Lactation l JOIN Test t USING (TestID)"),
              (Rows{{"20240201000000", "12.5"}}));

    const std::string morning = folder.Path("24011505301.aic");
    const std::string evening = folder.Path("24011516451.aic");
    std::filesystem::copy_file(Fixture("24011505301.aic"), morning);
    std::filesystem::copy_file(Fixture("24011505301.aic"), evening);
    ASSERT_TRUE(engine->ImportFiles({morning, evening}, 15)) << engine->GetErrorText();
    EXPECT_EQ(Read("SELECT a.USAIN, p.Milking, p.MilkQuantity FROM Parlor p JOIN Animal a USING (AnimalID) "
                   "ORDER BY a.USAIN, p.Milking"),
              (Rows{{"840003000000001", "1", "12.4"},
                    {"840003000000001", "2", "12.4"},
                    {"840003000000002", "1", "11.0"},
                    {"840003000000002", "2", "11.0"}}));
}

// Text that is not of the chosen format (random printable lines, prose, another format's file) is
// refused before any of it reaches the herd.
TEST_F(ImportFormats, TextThatIsNoRecordOfTheFormatIsRefusedNamingTheFormat) {
    engine->answer = DateTime(2024, 3, 15);
    struct Format {
        int code;
        const char* name;
        const char* file;    // a name the format reads
        const char* opening; // what the format wants before its records, which the reader checks
    };
    const Format formats[] = {
        {1, "AgSource 310 File", "garbage.310", ""},
        {4, "Standard Transfer File", "garbage.stf", ""},
        {5, "AgriTech Receive File", "garbage.rcn", ""},
        {6, "Raleigh DNL File", "garbage.dnl", "1\n"},
        {8, "Boumatic 18*101# Report", "garbage.txt", ""},
        {9, "PA DHIA Initial Load", "GARBAGE.TMB", ""},
        {10, "PA DHIA Test Day Update", "GARBAGE.LDR", ""},
        {11, "Germainia Daily Milk File", "garbage.dat", "03/15/24\n"},
        {13, "Canada DHI Daisy File", "garbage.L12", ""},
        {14, "Canada Historical Files", "garbage.txt", ""},
        {15, "AIC Session Files", "24011505301.aic", ""},
        {18, "Gallenberger PRT File", "garbage.prt", ""},
        {20, "Greenoak Parlour Server File (old format)", "garbage.csv", ""},
        {21, "Greenoak Parlour Server File", "garbage.csv", ""},
        {1002, "Milk list", "garbage.csv", ""},
    };
    // Another format's file, long enough to reach past any format's heading.
    auto sample = [](const char* name) {
        std::ifstream in(Fixture(name), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string repeated;
        for (int i = 0; i < 10; ++i)
            repeated += text;
        return repeated;
    };
    const std::string file310 = sample("herd.310");
    const std::string greenoak = sample("greenoak.csv");
    // Names and milk weights in commas are what the custom import reads: a 310 file is one.
    const std::string daisy = sample("herd.L12");
    const Rows before = Everything();
    for (const Format& format : formats) {
        const std::pair<const char*, std::string> texts[] = {
            {"random printable lines", RandomPrintableLines(77)},
            {"other random printable lines", RandomPrintableLines(2024)},
            {"prose", Prose()},
            {"another format's file", format.code == 1      ? greenoak
                                      : format.code == 1002 ? daisy
                                                            : file310},
        };
        for (const auto& [what, text] : texts) {
            const std::string file = Put(format.file, format.opening + text);
            EXPECT_FALSE(engine->ImportFiles({file}, format.code)) << format.name << ", " << what;
            EXPECT_EQ(std::string("The file ") + format.file + " is not in the format \"" + format.name +
                          "\": none of its first lines is a record of that format.",
                      engine->GetErrorText())
                << format.name << ", " << what;
            EXPECT_EQ(before, Everything()) << format.name << ", " << what;
        }
    }
}

// Every sample file is taken as one of its format, and a bad record after good ones is listed
// with its file and line while the good ones import.
TEST_F(ImportFormats, FilesOfTheFormatImportWithABadRecordFurtherOnListed) {
    engine->answer = DateTime(2024, 3, 15);
    const std::pair<int, std::vector<std::string>> samples[] = {
        {1, {"herd.310"}},          {4, {"herd1.stf"}},
        {4, {"herd2.stf"}},         {5, {"herd.rcn"}},
        {6, {"herd1.dnl"}},         {6, {"herd2.dnl"}},
        {8, {"boumatic.txt"}},      {9, {"HERD.tmb", "HERD.LDP", "HERD.LDT"}},
        {11, {"germainia.txt"}},    {12, {"dairyplan.txt"}},
        {13, {"herd.L12"}},         {14, {"canada-id.txt", "canada-lact.txt", "canada-test.txt"}},
        {18, {"gallenberger.prt"}}, {20, {"greenoak-old.csv"}},
        {21, {"greenoak.csv"}},
    };
    for (const auto& [code, names] : samples) {
        std::vector<std::string> files;
        for (const std::string& name : names)
            files.push_back(Fixture(name));
        EXPECT_TRUE(engine->ImportFiles(files, code)) << names.front() << ": " << engine->GetErrorText();
    }
    EXPECT_TRUE(engine->ImportFiles({Put("milk.csv", "Ann,30.5\nBea,28\n")}, 1002)) << engine->GetErrorText();
    const std::string session = Copy("24011505301.aic", "24011505301.aic");
    EXPECT_TRUE(engine->ImportFiles({session}, 15)) << engine->GetErrorText();

    // The third line of the 310 sample names no animal; the two before it import.
    engine->messages.clear();
    const std::string file = Copy("herd.310", "later.310");
    ASSERT_TRUE(engine->ImportFiles({file}, 1)) << engine->GetErrorText();
    EXPECT_TRUE(HasMessage("1 later.310, line 3: The line names no animal."))
        << ::testing::PrintToString(engine->messages);
    EXPECT_EQ((Rows{{"101", "Daisy"}, {"102", "Bella"}}),
              Read("SELECT ComputerNumber, BarnName FROM Animal WHERE ComputerNumber IN (101, 102) "
                   "ORDER BY ComputerNumber"));

    // A test day file whose first line is a test and whose next lines are prose: the test imports,
    // each line of prose is listed.
    engine->messages.clear();
    engine->MetricUnits = false;
    const std::string tests = Put("LATER.LDR", "00301052023065403803100150\r\n" + Prose());
    ASSERT_TRUE(engine->ImportFiles({tests}, 10)) << engine->GetErrorText();
    EXPECT_TRUE(HasMessage("1 LATER.LDR, line 2: The line names no animal."))
        << ::testing::PrintToString(engine->messages);
    EXPECT_EQ((Rows{{"301", "65.4"}}), Read("SELECT a.ComputerNumber, l.MilkQuantity FROM Lactation l "
                                            "JOIN Animal a USING (AnimalID) WHERE a.ComputerNumber = 301"));
}

// Control characters in a name never reach the herd: a tab becomes a space, the others "?", the
// C1 controls of UTF-8 text and of the bytes Windows-1252 leaves undefined included.
TEST_F(ImportFormats, NoAnimalIsNamedWithAControlCharacter) {
    const std::string file = Put("names.310", "Dai\tsy,201\r\n"
                                              "Ro\x7Fse,202\r\n"
                                              "Lil\x81y,203\r\n"
                                              "Mo\x01ll,204\r\n"
                                              "Iv\xC2\x85y,205,V\xC2\x9F"
                                              "1\r\n");
    ASSERT_TRUE(engine->ImportFiles({file}, 1)) << engine->GetErrorText();
    EXPECT_EQ(
        (Rows{{"201", "Dai sy"}, {"202", "Ro?se"}, {"203", "Lil?y"}, {"204", "Mo?ll"}, {"205", "Iv?y"}}),
        Read("SELECT ComputerNumber, BarnName FROM Animal ORDER BY ComputerNumber"));
}

namespace {

// The formats whose files a test holds, with the name each format's file is given: a reader that
// goes by the name (the PA DHIA files, the sessions) reads it as one of its own.
struct CrossFormat {
    int code;
    const char* name;
    int position; // the Canada history files: which of the three
};
const CrossFormat kCrossFormats[] = {
    {1, "other.310", 1},     {4, "other.stf", 1},       {5, "other.rcn", 1},       {6, "other.dnl", 1},
    {8, "other.txt", 1},     {9, "OTHER.TMB", 1},       {9, "OTHER.LDP", 2},       {9, "OTHER.LDT", 3},
    {10, "OTHER.LDR", 1},    {11, "other.dat", 1},      {12, "other.txt", 1},      {13, "other.L12", 1},
    {14, "other-id.txt", 1}, {14, "other-lact.txt", 2}, {14, "other-test.txt", 3}, {15, "24011505301.aic", 1},
    {18, "other.prt", 1},    {19, "other.vtf", 1},      {20, "other.csv", 1},      {21, "other.csv", 1},
};

// A line of spaces with each text at its column (counted from 0).
std::string Columns(std::initializer_list<std::pair<int, std::string>> fields) {
    std::string line;
    for (const auto& [column, text] : fields) {
        if (line.size() < column + text.size())
            line.resize(column + text.size(), ' ');
        line.replace(static_cast<size_t>(column), text.size(), text);
    }
    return line + "\r\n";
}

} // namespace

// Every sample file the tests hold, imported under every format but its own (a file of the PA DHIA
// or Canada history formats under each of their kinds, named as that kind's files are), makes no
// animal: another format's file is refused, or holds no line that names an animal the way the
// chosen format does. The exceptions are files whose lines fit another format's columns as they
// stand: a custom import reads what its definition says, the Dairyplan report takes any line that
// starts with a number, and some formats of one family share their columns (listed below).
TEST_F(ImportFormats, NoSampleFileMakesAnAnimalUnderAnotherFormat) {
    engine->answer = DateTime(2024, 3, 15);
    // The formats each sample file is a file of.
    const std::map<std::string, std::set<int>> own = {
        {"24011505301.aic", {15}}, {"HERD.LDP", {9}},          {"HERD.LDT", {9, 10}},
        {"HERD.tmb", {9}},         {"boumatic.txt", {8}},      {"canada-id.txt", {14}},
        {"canada-lact.txt", {14}}, {"canada-test.txt", {14}},  {"custom.csv", {}},
        {"custom.txt", {}},        {"dairyplan.txt", {12}},    {"gallenberger.prt", {18}},
        {"germainia.txt", {11}},   {"greenoak-old.csv", {20}}, {"greenoak.csv", {21}},
        {"herd.310", {1}},         {"herd.L12", {13}},         {"herd.rcn", {5}},
        {"herd1.dnl", {6}},        {"herd2.dnl", {6}},         {"herd1.stf", {4}},
        {"herd2.stf", {4}},        {"transfer.vtf", {19}},
    };
    // Lines that fit another format's columns as they stand: the Canada DHI files share the columns
    // that name an animal; the lines of the DNL download, the AgriTech receive file and the PA DHIA
    // animal and lactation files begin with a five-digit computer number followed by columns of
    // digits (the receive file's lines are the version 1 download's history lines), and a PA DHIA
    // lactation line has a test line's columns; an AIC session line is comma-separated values with a
    // name first and numbers where a 310 file has them.
    const std::set<std::pair<std::string, std::string>> fits = {
        {"herd.L12", "other-id.txt"},   {"herd.L12", "other-lact.txt"}, {"herd.L12", "other-test.txt"},
        {"canada-lact.txt", "other.L12"}, {"herd1.dnl", "other.rcn"},   {"herd1.dnl", "OTHER.TMB"},
        {"herd1.dnl", "OTHER.LDP"},     {"herd2.dnl", "OTHER.TMB"},     {"herd.rcn", "OTHER.TMB"},
        {"herd.rcn", "OTHER.LDP"},      {"HERD.LDP", "OTHER.LDR"},      {"24011505301.aic", "other.310"},
    };
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(vttest::ImportFixture(""))) {
        const std::string sample = entry.path().filename().string();
        if (sample[0] == '.')
            continue;
        ASSERT_TRUE(own.count(sample)) << sample << " is a sample no format here is told of";
        ++files;
        for (const CrossFormat& format : kCrossFormats) {
            if (own.at(sample).count(format.code) || format.code == 12 || fits.count({sample, format.name}))
                continue;
            const std::string file = Copy(sample, format.name);
            const std::string before = vttest::ReadValue(path, "SELECT COUNT(*) FROM Animal");
            engine->ImportFile(file, format.code, format.position);
            EXPECT_EQ(before, vttest::ReadValue(path, "SELECT COUNT(*) FROM Animal"))
                << sample << " as " << format.name << " (" << format.code << ")";
            std::filesystem::remove(file);
        }
    }
    EXPECT_EQ(files, static_cast<int>(own.size()));
}

// Files whose first records carry dates that fit their columns but are no day of the calendar (all
// zeros, 30 February, month 13) are files of their format: their records import without those
// dates, so new animals get the made-up birthday and no event, exit or test day comes of them.
TEST_F(ImportFormats, FirstRecordsWithDatesThatAreNoDayImportWithoutThem) {
    struct Case {
        int code;
        const char* name;
        int first; // the computer number of the file's first animal
        std::string bytes;
    };
    const Case cases[] = {
        {6, "zero.dnl", 101,
         "1\r\n" + Columns({{0, "00101"}, {67, "1"}, {131, "000000"}, {153, "000000"}, {161, "DAISY"}}) +
             Columns({{0, "00102"}, {67, "3"}, {131, "023024"}, {153, "023019"}, {161, "BELLA"}}) +
             Columns({{0, "00103"}, {153, "131519"}, {161, "ROSE"}}) + "$$$EOJ\r\n"},
        {9, "ZERO.TMB", 201,
         Columns({{0, "00201"}, {5, "ANN"}, {44, "000000"}, {50, "000000"}}) +
             Columns({{0, "00202"}, {5, "BEA"}, {44, "023019"}, {50, "023024"}}) +
             Columns({{0, "00203"}, {5, "CORA"}, {44, "131519"}, {50, "133024"}})},
        {13, "zero.L12", 301,
         Columns({{7, "00301"}, {34, "DOT"}, {44, "00000000"}, {54, "20240230"}, {93, "00000000"}}) +
             Columns({{7, "00302"}, {34, "EVE"}, {44, "20191301"}, {93, "20240230"}}) +
             Columns({{7, "00303"}, {34, "FAY"}, {44, "20190230"}, {54, "00000000"}, {93, "20241301"}})},
        {5, "zero.rcn", 401,
         "AGRITECH RECEIVE\r\n" + Columns({{0, "00401"}, {61, "000000"}, {67, "3"}}) +
             Columns({{0, "00402"}, {61, "023024"}, {67, "5"}}) +
             Columns({{0, "00403"}, {61, "133024"}, {67, "6"}})},
        {4, "zero.stf", 501,
         Columns({{0, "B"}, {15, "    501"}, {22, "00000000"}, {58, "GIA"}, {68, "00000000"}}) +
             Columns({{0, "B"}, {15, "    502"}, {22, "20190230"}, {58, "HOPE"}, {68, "20231301"}}) +
             Columns({{0, "B"}, {15, "    503"}, {22, "20191301"}, {58, "IVY"}})},
    };
    const std::string madeUp = DateTime(GetToday().GetYear() - 2, 1, 1).ToDBString();
    for (const Case& c : cases) {
        ASSERT_TRUE(engine->ImportFiles({Put(c.name, c.bytes)}, c.code))
            << c.name << ": " << engine->GetErrorText();
        Rows expected;
        for (int n = c.first; n < c.first + 3; ++n)
            expected.push_back({std::to_string(n), madeUp, "NULL"});
        EXPECT_EQ(expected, Read(FormatText("SELECT ComputerNumber, Birthday, ExitDate FROM Animal WHERE "
                                            "ComputerNumber BETWEEN %d AND %d ORDER BY ComputerNumber",
                                            c.first, c.first + 99)))
            << c.name;
    }
    EXPECT_EQ((Rows{{"0", "0", "0"}}), Read("SELECT (SELECT COUNT(*) FROM Event), (SELECT COUNT(*) FROM "
                                            "Lactation), (SELECT COUNT(*) FROM Test)"));
    EXPECT_TRUE(
        HasMessage(FormatText("1 Animal with barn name DAISY was assigned a birthday of 1/1/%d. Correct "
                              "this in Animal Details after Import.",
                              GetToday().GetYear() - 2)))
        << ::testing::PrintToString(engine->messages);
}

// A UTF-8 byte order mark is no part of a file's first field: the first animal of a 310 file keeps
// its barn name, that of a session file its national identification, and a transfer file reads.
TEST_F(ImportFormats, AByteOrderMarkIsNoPartOfTheFirstField) {
    const std::string bom = "\xEF\xBB\xBF";
    ASSERT_TRUE(engine->ImportFiles({Put("first.310", "100,100\r\n101,101\r\n")}, 1))
        << engine->GetErrorText();
    ASSERT_TRUE(engine->ImportFiles({Copy("24011505301.aic", "24011505301.aic")}, 15))
        << engine->GetErrorText();
    const Rows before =
        Read("SELECT AnimalID, BarnName, ComputerNumber, USAIN FROM Animal ORDER BY AnimalID");
    ASSERT_EQ(4u, before.size());

    ASSERT_TRUE(engine->ImportFiles({Put("marked.310", bom + "100,100,,,,20190315\r\n101,101\r\n")}, 1))
        << engine->GetErrorText();
    std::ifstream in(Fixture("24011505301.aic"), std::ios::binary);
    const std::string session((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(engine->ImportFiles({Put("24011517301.aic", bom + session)}, 15)) << engine->GetErrorText();
    EXPECT_EQ(before, Read("SELECT AnimalID, BarnName, ComputerNumber, USAIN FROM Animal ORDER BY AnimalID"));
    EXPECT_EQ(DateTime(2019, 3, 15).ToDBString(),
              Read("SELECT Birthday FROM Animal WHERE BarnName = '100'")[0][0]);
    EXPECT_EQ("4", vttest::ReadValue(path, "SELECT COUNT(*) FROM Parlor"));

    std::ifstream transfer(Fixture("transfer.vtf"), std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(transfer)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(engine->ImportFiles({Put("marked.vtf", bom + xml)}, 19)) << engine->GetErrorText();
    EXPECT_EQ("1", vttest::ReadValue(path, "SELECT COUNT(*) FROM Animal WHERE USAIN = '840000000000001'"));
}
