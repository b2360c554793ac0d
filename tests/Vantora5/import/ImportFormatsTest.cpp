// The import engine with the readers of the custom imports, the parlour files and the reports
// that need a test date from the user.
#include "import/ImportData.h"

#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using platform::DateTime;
using Rows = std::vector<std::vector<std::string>>;

std::string Fixture(const std::string& name) {
    return std::string(VT_SOURCE_DIR) + "/tests/Vantora5/import/data/" + name;
}

class FormatImport : public CImportData {
public:
    using CImportData::CImportData;
    bool OnImportMessage(int severity, const std::string& text) override {
        messages.push_back(std::to_string(severity) + " " + text);
        return true;
    }
    bool OnImportProgress(int, int) override { return true; }
    bool QueryImportParameter(bool wantDate, bool, DateTime& date, int&) override {
        questions += wantDate ? 1 : 0;
        if (!answer.IsValid())
            return false;
        date = answer;
        return true;
    }
    int GetDefaultBreedID() override { return 4; }
    std::vector<std::string> messages;
    int questions = 0;
    DateTime answer;
};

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
