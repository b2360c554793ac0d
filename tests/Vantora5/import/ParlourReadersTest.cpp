// The readers of parlour files: the Greenoak Parlour Server files (old and current format, and the
// file this program exports for it), the AIC session files and the four milk weight reports.
#include "../document/VantoraDocTestSupport.h"
#include "ImportReading.h"
#include "export/ExportData.h"
#include "import/AICSessionFile.h"
#include "import/GreenoakFile.h"
#include "import/MilkWeightReportFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using platform::DateTime;

using vttest::ExpectRecords;
using vttest::ReadAll;
using vttest::ReadResult;

std::string Fixture(const std::string& name) {
    return vttest::ImportFixture(name);
}

} // namespace

TEST(GreenoakFile, OldFormatDeliversEachMilkingUpToTheFirstWithoutMilk) {
    CGreenoakFile reader(nullptr, CGreenoakFile::kOldFormat);
    // ReadAll checks more than it returns: the file must open, and up to three further reads after
    // the end must deliver nothing and leave the error text as it was.
    const ReadResult r = ReadAll(reader, Fixture("greenoak-old.csv"));
    // One animal gives one record per milking, and each repeats the identity and the date. The
    // order of the values is that of VT_IMPORT_RECORD_VALUES, not of the file's columns, because
    // the whole line is compared as text.
    const std::string first =
        "BarnName=57 ComputerNumber=57 RegistrationNumber=REG57 StringNumber=S1 TestDate=2004-12-25";
    ExpectRecords(r, {
                         // No barn name: the number is the name.
                         first + " MilkWeight=12.5 MilkingNumber=1 MilkingTime=300 RFID=840000000000057",
                         first + " MilkWeight=10 MilkingNumber=2 MilkingTime=280 RFID=840000000000057",
                         // Milk in the first and third milkings: the third is not reached.
                         "BarnName=Bella ComputerNumber=58 StringNumber=S2 TestDate=2004-12-26 MilkWeight=11 "
                         "MilkingNumber=1 MilkingTime=250",
                         // A seven-digit date, then neither barn name nor number: passed over.
                         "",
                         "",
                         // No milk at all: the identity and the date.
                         "BarnName=Cora ComputerNumber=60 TestDate=2004-12-27",
                     });
    EXPECT_EQ(r.error, "");
}

TEST(GreenoakFile, CurrentFormatAppliesItsKeysAndCountsMilkingsPerDay) {
    CGreenoakFile reader(nullptr, CGreenoakFile::kCurrentFormat);
    const ReadResult r = ReadAll(reader, Fixture("greenoak.csv"));
    // The parlour number is carried into every record until the next one replaces it, here 12 and
    // then 13. The milking number counts the records of one day: 1, 2, 3 on the first of March,
    // then 1 again on the second, even though that milking has no weight.
    ExpectRecords(r, {
                         "RFID=840003000000012 ParlorNumber=12",
                         "BarnName=Daisy ParlorNumber=12",
                         "ParlorNumber=12",
                         "ParlorNumber=12 GroupNumber=7",
                         // A breeding before 2000 is none.
                         "ParlorNumber=12",
                         "CalvingDate=2000-01-01 ParlorNumber=12",
                         // Kilograms, as the file gives them.
                         "TestDate=2024-03-01 MilkWeight=20.5 MilkingNumber=1 ParlorNumber=12",
                         "TestDate=2024-03-01 MilkWeight=19 MilkingNumber=2 ParlorNumber=12",
                         "TestDate=2024-03-01 MilkWeight=18 MilkingNumber=3 ParlorNumber=12",
                         "TestDate=2024-03-02 MilkingNumber=1 ParlorNumber=12",
                         "ParlorNumber=13",
                     });
    // The final empty line ends the file without an error.
    EXPECT_EQ(r.error, "");

    vttest::TempFolder folder;
    const std::string bad = folder.Path("bad.csv");
    std::ofstream(bad) << "1\n2\n3\n4\n5\nAnimal#,12,Name,Ann\nAnimal#,,Name,Bea\nAnimal#,14,Name,Cy\n";
    CGreenoakFile broken(nullptr, CGreenoakFile::kCurrentFormat);
    const ReadResult b = ReadAll(broken, bad);
    EXPECT_EQ(b.records, std::vector<std::string>{"BarnName=Ann ParlorNumber=12"});
    EXPECT_EQ(b.error,
              "bad.csv, line 7: This file does not appear to be a Greenoak Parlour Server export file.");
}

namespace {
// Lets an export run unattended: both callbacks answer true and show nothing. What they are told
// is dropped, so the test relies on the result of Export and on GetErrorText.
class QuietExport : public CExportData {
public:
    using CExportData::CExportData;

protected:
    bool OnExportMessage(int, const std::string&) override { return true; }
    bool OnExportProgress(int, int) override { return true; }
};
} // namespace

class GreenoakReadBack : public vttest::DocumentTestBase {};

TEST_F(GreenoakReadBack, TheProgramsOwnParlourServerFileReadsBackWithoutAnError) {
    // Each value is chosen to be recognised after the round trip. Bess belongs to group 88, whose
    // number is set to 4, so 4 and not 88 must come back. Her USAIN returns as the RFID, the event
    // of 2024-01-10 as a calving and that of 2024-03-01 as a breeding. Plain has an empty USAIN,
    // no group and no events, so only the name is looked for.
    const std::string herd = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
        UPDATE [Group] SET GroupNumber = 4 WHERE GroupID = 88;
        INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, USAIN, ParlorNumber, PreviousLactations)
        VALUES (1, 'Bess', 4, 'F', 0, '840003001', 17, 1), (2, 'Plain', 4, 'F', 0, '', 18, 0);
        INSERT INTO GroupMembership VALUES (1, 88);
        INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID)
        VALUES (1, 1, 20240110000000, 0, 3000006), (2, 1, 20240301000000, 0, 3000002);
    )sql");
    // Declared before the exporter, which is given its address, so that it is destroyed after it.
    CVantoraDoc doc(&host);
    ASSERT_TRUE(doc.OnOpenDocument(herd));
    const std::string file = folder.Path("VT2PS.csv");
    QuietExport exporter(&doc);
    ASSERT_TRUE(exporter.Export(file, CExportData::kParlourServerFile)) << exporter.GetErrorText();
    CGreenoakFile reader(nullptr, CGreenoakFile::kCurrentFormat);
    const ReadResult r = ReadAll(reader, file);
    EXPECT_EQ(r.error, "");
    const std::vector<std::string> applied = {
        "RFID=840003001 ParlorNumber=17",         "BarnName=Bess ParlorNumber=17",
        "ParlorNumber=17 GroupNumber=4",          "BreedingDate=2024-03-01 ParlorNumber=17",
        "CalvingDate=2024-01-10 ParlorNumber=17", "BarnName=Plain ParlorNumber=18"};
    // Looks for each record anywhere in the result, so further records and a different order are
    // accepted.
    for (const std::string& record : applied)
        EXPECT_NE(std::find(r.records.begin(), r.records.end(), record), r.records.end()) << record;
}

TEST(AICSessionFile, LinesOfASessionTakeItsDateAndNumber) {
    vttest::TempFolder folder;
    const std::string morning = folder.Path("24011505301.aic");
    const std::string evening = folder.Path("24011516451.AIC");
    // Both copies have the same bytes, so a different result can only come from the name. The
    // names share the leading 240115, read as 2024-01-15, and the final 1; they differ in 0530
    // against 1645, which makes the milking number 1 or 2.
    std::filesystem::copy_file(Fixture("24011505301.aic"), morning);
    std::filesystem::copy_file(Fixture("24011505301.aic"), evening);
    CAICSessionFile reader(nullptr);
    ExpectRecords(ReadAll(reader, morning),
                  {
                      "BarnName=123 TestDate=2024-01-15 MilkWeight=12.4 MilkingNumber=1 MilkingTime=390 "
                      "PeakTemperature=101.3 RFID=840003000000001 TemperatureFlag=1 PeakFlowRate=9 "
                      "SCCIndication=Env Warning Conductivity=55",
                      // All-zero RFID and barn name, no minutes, no milk, an unknown alarm letter.
                      "TestDate=2024-01-15 MilkingNumber=1",
                      "",
                      "BarnName=Bella TestDate=2024-01-15 MilkWeight=11 MilkingNumber=1 MilkingTime=420 "
                      "RFID=840003000000002 SCCIndication=Normal Conductivity=40",
                  });
    CAICSessionFile second(nullptr);
    const ReadResult later = ReadAll(second, evening);
    // Stops the test here if nothing was read, since records[0] below would then be out of range.
    ASSERT_FALSE(later.records.empty());
    EXPECT_NE(later.records[0].find("MilkingNumber=2"), std::string::npos) << later.records[0];
    // A file without a session's name yields nothing.
    const std::string other = folder.Path("session.aic");
    // The same bytes again, so the name alone accounts for the empty result. ReadAll still expects
    // Open to succeed; it is the reading that delivers nothing.
    std::filesystem::copy_file(Fixture("24011505301.aic"), other);
    CAICSessionFile unnamed(nullptr);
    EXPECT_TRUE(ReadAll(unnamed, other).records.empty());
}

TEST(MilkWeightReports, EachReportsColumnsAndTestDate) {
    // Only the Boumatic and DairyPlan readers are handed this date. The other two are built
    // without one, so their expected dates have to come from the file.
    const DateTime given(2024, 2, 1);
    CBoumatic18101File boumatic(given);
    ExpectRecords(ReadAll(boumatic, Fixture("boumatic.txt")),
                  {"BarnName=1001 ComputerNumber=1001 TestDate=2024-02-01 MilkWeight=22.5",
                   "BarnName=1002 ComputerNumber=1002", "BarnName=ABC TestDate=2024-02-01 MilkWeight=7.5"});
    CGermainiaFile germainia;
    ExpectRecords(ReadAll(germainia, Fixture("germainia.txt")),
                  {"ComputerNumber=101 TestDate=2021-03-15 MilkWeight=32.5", "ComputerNumber=102"});
    // Unlike the Boumatic reader above, this one keeps the test date on an animal without a milk
    // weight.
    CDairyPlanFile dairyplan(given);
    ExpectRecords(ReadAll(dairyplan, Fixture("dairyplan.txt")),
                  {"BarnName=101 ComputerNumber=101 TestDate=2024-02-01 MilkWeight=25.5",
                   "BarnName=102 ComputerNumber=102 TestDate=2024-02-01"});
    CGallenbergerPRTFile gallenberger;
    // The first thirteen records hold no value but are still delivered, so the animals come
    // fourteenth and fifteenth.
    std::vector<std::string> expected(13, "");
    expected.push_back("BarnName=Daisy ComputerNumber=101 TestDate=2024-03-15 MilkWeight=32.5 FatPercent=3.8 "
                       "ProteinPercent=3.1 SCC=150");
    expected.push_back("ComputerNumber=102 TestDate=2024-03-15 MilkWeight=30");
    ExpectRecords(ReadAll(gallenberger, Fixture("gallenberger.prt")), expected);

    vttest::TempFolder folder;
    const std::string bad = folder.Path("germ.txt");
    // The refusal comes on the first line, so the animal on the second is not delivered.
    std::ofstream(bad) << "15/03/21\n0101\n";
    CGermainiaFile refused;
    const ReadResult r = ReadAll(refused, bad);
    EXPECT_TRUE(r.records.empty());
    EXPECT_EQ(r.error, "germ.txt, line 1: Invalid date format was found on the first line.");
    // A blank line keeps its line feed and names no animal; only a last line of carriage returns
    // reads as empty, and the data end before it with a warning.
    const std::string empty = folder.Path("empty.prt");
    std::ofstream(empty, std::ios::binary) << std::string(13, '\n') << "     00101Ann\n\n     00102Bea\n\r";
    CGallenbergerPRTFile stops;
    const ReadResult e = ReadAll(stops, empty);
    // Thirteen blank lines, Ann, the blank line and Bea make 16 records, so index 14 is the blank
    // line and index 15 is Bea. The count is asserted first because both are indexed below.
    ASSERT_EQ(e.records.size(), 16u);
    EXPECT_EQ(e.records[14], "");
    EXPECT_EQ(e.records[15], "BarnName=Bea ComputerNumber=102");
    EXPECT_EQ(e.error, "");
    // The leading 1 is the severity, put there by the callback in ReadAll. The early end is
    // reported only through this message; the error text stays empty.
    EXPECT_EQ(e.messages, std::vector<std::string>{
                              "1 empty.prt, line 17: Unrecognized file format: Empty line encountered"});
}
