// The PC-DART export file: the exact records of a fixture herd against a status file (what is new
// at the boundaries of the status dates, the females identified and the numbers they get), the
// milk weights split over the herd's milkings, numbers too wide for their columns, and a stop.
#include "export/PCDartFile.h"

#include "../document/VantoraDocTestSupport.h"
#include "database/Globals.h"
#include "model/Animal.h"
#include "platform/core/FileReplacer.h"
#include "support/DatabaseFiles.h"

#include <cstdio>

namespace {

using platform::DateTime;
using vttest::FileBytes;

// The status file of 15 March 2024 knows 123 Rosa (status 1 January), 124 Daisy (15 January),
// 125 Gone and 126 Gone2 (10 February), 127 Mia (1 January) and 999, which the herd does not have.
//
// Rosa: a calving on her status date, a heat the day after, two breedings (one to a semen item
// with only a NAAB code, one typed with a registration and a barn name that leads nowhere), a
// pregnancy check, a reminder, and a test after the status file's date. Daisy: a calving without
// a breeding, a negative check, a dry-off; she died after her status date. Gone, a heifer, was
// sold on her status date, Gone2 the day before hers. Mia was tested on the status file's date.
// Heidi, unknown to PC-DART and without a number, was bred to the herd's bull Max, aborted, then
// aborted into a new lactation. Max has no number either. Bella is a Jersey heifer with a number
// PC-DART does not know.
const char* const kHerd = R"sql(
    UPDATE Settings SET NumMilkingsPerDay = 2;
    INSERT INTO Semen (SemenID, BarnName, RegistrationNumber, NAABCode) VALUES (500, 'Bull', NULL, '7HO1234567');
    INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings)
    VALUES (1, 20240401000000, 1, 0), (2, 20240315000000, 1, 0);
    INSERT INTO Animal (AnimalID, BarnName, ComputerNumber, BreedID, Sex, DoNotBreed, PreviousLactations, ExitDate,
                        ExitReason, Birthday, RegistrationNumber, DamID, SireID)
    VALUES (1, 'Rosa', 123, 4, 'F', 0, 1, NULL, NULL, 20180301000000, 'HO-ROSA', NULL, NULL),
           (2, 'Daisy', 124, 4, 'F', 0, 1, 20240220000000, 5, 20190301000000, NULL, NULL, NULL),
           (3, 'Gone', 125, 4, 'F', 0, 0, 20240210000000, 6, 20220101000000, NULL, NULL, NULL),
           (4, 'Heidi', NULL, 4, 'F', 0, 0, NULL, NULL, 20220506000000, 'HO-HEIDI-LONG', 1, 5),
           (5, 'Max', NULL, 4, 'M', 0, 0, NULL, NULL, 20200101000000, 'HO-MAX', NULL, NULL),
           (6, 'Bella', 130, 5, 'F', 0, 0, NULL, NULL, 20230101000000, NULL, NULL, NULL),
           (7, 'Gone2', 126, 4, 'F', 0, 1, 20240209000000, 6, 20190101000000, NULL, NULL, NULL),
           (8, 'Mia', 127, 4, 'F', 0, 1, NULL, NULL, 20190101000000, NULL, NULL, NULL);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID)
    VALUES (1, 1, 20230401000000, 0, 3000002), (2, 1, 20240101000000, 0, 3000006),
           (3, 1, 20240102000000, 0, 3000001), (4, 1, 20240201000000, 0, 3000002),
           (5, 1, 20240222000000, 0, 3000002), (6, 1, 20240301000000, 0, 3000004),
           (7, 1, 20240501000000, 1, 3000001),
           (8, 2, 20240205000000, 0, 3000006), (9, 2, 20240206000000, 0, 3000005),
           (10, 2, 20240207000000, 0, 3000007),
           (11, 4, 20231001000000, 0, 3000002), (12, 4, 20231201000000, 0, 3000003),
           (13, 4, 20240310000000, 0, 3000012), (14, 4, 20240320000000, 0, 3000001);
    INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue)
    VALUES (4, 1, 'Bull'), (5, 1, 'Nobody'), (5, 3, 'HO840003'), (11, 1, 'Max');
    INSERT INTO Lactation (AnimalID, TestID, DIM, Lactation, MilkQuantity) VALUES (1, 1, 91, 2, 65.4), (8, 2, 60, 2, 40);
)sql";

const char* const kStatusFile = "PCDART HERD 12345 20240315\r\n"
                                "  123"
                                "02"
                                "20240101\r\n"
                                "  124"
                                "02"
                                "20240115\r\n"
                                "  125"
                                "00"
                                "20240210\r\n"
                                "  126"
                                "02"
                                "20240210\r\n"
                                "  127"
                                "02"
                                "20240101\r\n"
                                "  999"
                                "01"
                                "20240101\r\n";

class PCDartFileTest : public vttest::DocumentTestBase {
protected:
    void OpenHerd(const std::string& sql) {
        doc = std::make_unique<CVantoraDoc>(&host);
        ASSERT_TRUE(doc->OnOpenDocument(vttest::MakeHerdFile(folder, "herd.hrdx", sql)));
    }
    // Loads the status file and writes the export file; the file's bytes.
    std::string Export(CPCDartFile::Result expected = CPCDartFile::Result::Done) {
        const std::string statusPath = folder.Path("herd.pcd");
        std::ofstream(statusPath, std::ios::binary) << statusFile;
        std::string error;
        statusList.clear();
        EXPECT_EQ(CAnimalStatusFile::Load(
                      statusPath, statusList, statusFileDate, [] { return true; }, error),
                  CAnimalStatusFile::LoadResult::Done)
            << error;
        writer = std::make_unique<CPCDartFile>(doc.get(), statusList, statusFileDate);
        writer->m_status = [this](const std::string& text) { phases.push_back(text); };
        EXPECT_EQ(writer->Write(path, error), expected) << error;
        return FileBytes(path);
    }
    static std::string Today() {
        const DateTime today = GetToday();
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02d%02d", today.GetYear(), today.GetMonth(), today.GetDay());
        return text;
    }
    std::unique_ptr<CVantoraDoc> doc;
    std::string statusFile = kStatusFile;
    CAnimalStatusRecordList statusList;
    DateTime statusFileDate;
    std::unique_ptr<CPCDartFile> writer;
    std::vector<std::string> phases;
    std::string path = folder.Path(CPCDartFile::kFileName);
};

TEST_F(PCDartFileTest, RecordsOfTheFixtureHerdAreByteExact) {
    OpenHerd(kHerd);
    EXPECT_EQ(Export(),
              "VH000000DD      Vantora                         " + Today() +
                  "\r\n"
                  // Heidi gets the number after the herd's largest; Max gets the next but, a male, is
                  // not identified; Bella, a heifer, shows her lactation with a blank.
                  "VN060023  131 1HO-HEIDI-HHeidi  20220506HO-ROSA  HO-MAX   \r\n"
                  "VN060023  130 0         JBella  20230101                  \r\n"
                  // Rosa's calving falls on her status date; Daisy's has no breeding before it; Heidi's
                  // abortion into a new lactation goes back to her breeding to Max.
                  "VN060001  124022024020500000               3                 \r\n"
                  "VN060001  131012024031000000               320231001HO-MAX   \r\n"
                  "VN060008  1310120231201\r\n"
                  "VN060002  1240220240207\r\n"
                  // Daisy died in her second lactation; Gone, a heifer, was sold on her status date.
                  "VN060003  124022024022060\r\n"
                  "VN060003  125002024021070\r\n"
                  // The semen item's NAAB code, cut to 9; the typed registration where the barn name
                  // leads nowhere.
                  "VN060004  12302202402017HO12345602\r\n"
                  "VN060004  1230220240222HO840003 02\r\n"
                  "VN060004  1310120231001HO-MAX   00\r\n"
                  "VN060005  1230220240102\r\n"
                  "VN060005  1310120240320\r\n"
                  "VN060007  12302202403011\r\n"
                  "VN060007  12402202402060\r\n"
                  "VN030002  12303270327000000  \r\n");
    EXPECT_EQ(vttest::ReadRows(
                  doc->GetDatabase()->GetPath(),
                  "SELECT BarnName, ComputerNumber FROM Animal WHERE AnimalID IN (4, 5) ORDER BY AnimalID"),
              (std::vector<std::vector<std::string>>{{"Heidi", "131"}, {"Max", "132"}}));
    ASSERT_EQ(statusList.size(), 8u);
    EXPECT_EQ(statusList[6]->ComputerNumber, 131);
    EXPECT_FALSE(statusList[6]->FromStatusFile);
    EXPECT_EQ(statusList[6]->StatusDate, DateTime(1970, 1, 1));
    EXPECT_EQ(phases.front(), "Loading events...");
    EXPECT_EQ(phases.back(), "Writing milk weight records...");
    EXPECT_EQ(writer->Summary(path, true), "Data exported to " + path +
                                               "\r\n"
                                               "   2 identify records written\r\n"
                                               "   2 calving records written\r\n"
                                               "   1 abortion record written\r\n"
                                               "   1 dry-off record written\r\n"
                                               "   2 culling records written\r\n"
                                               "   3 breeding records written\r\n"
                                               "   2 heat records written\r\n"
                                               "   2 pregnancy diagnosis records written\r\n"
                                               "   1 milk weight record written\r\n");
    EXPECT_EQ(writer->Summary(path, false), "Data exported to " + path + "\r\n");
    EXPECT_TRUE(messages.messages.empty());
}

// The weight in tenths is split evenly over the milkings of the day: none counts as two, more
// than three as three.
TEST_F(PCDartFileTest, MilkWeightOverTheMilkingsOfTheDay) {
    const std::pair<int, const char*> cases[] = {
        {0, "032703270000"}, {1, "065400000000"}, {3, "021802180218"}, {4, "021802180218"}};
    for (const auto& [milkings, weights] : cases) {
        OpenHerd(std::string(kHerd) + "UPDATE Settings SET NumMilkingsPerDay = " + std::to_string(milkings) +
                 ";");
        const std::string bytes = Export();
        EXPECT_NE(bytes.find("\r\nVN030002  123" + std::string(weights) + "00  \r\n"), std::string::npos)
            << milkings;
        doc.reset();
    }
}

// A number wider than its columns would shift the rest of the line for PC-DART: the record is left
// out, with a warning naming the animal.
TEST_F(PCDartFileTest, ANumberTooWideForItsColumnsIsRefused) {
    OpenHerd(std::string(kHerd) + "INSERT INTO Animal (AnimalID, BarnName, ComputerNumber, BreedID, Sex, "
                                  "DoNotBreed, PreviousLactations, "
                                  "Birthday) VALUES (9, 'Big', 100000, 4, 'F', 0, 0, 20220101000000);"
                                  "UPDATE Lactation SET MilkQuantity = 2000 WHERE AnimalID = 1;");
    const std::string bytes = Export();
    // Heidi draws 100001, which does not fit either; Bella still goes.
    EXPECT_EQ(bytes.find("VN060023 1000"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nVN060023  130 0"), std::string::npos);
    EXPECT_EQ(bytes.find("VN030002"), std::string::npos);
    EXPECT_EQ(
        writer->GetWarnings(),
        (std::vector<std::string>{
            "Animal Heidi was not identified: its computer number 100001 does not fit in the 5 digits of the "
            "file.",
            "Animal Big was not identified: its computer number 100000 does not fit in the 5 digits of the "
            "file.",
            "Animal Rosa: its milk weight record was left out because its milk weight 2000.0 does not fit in "
            "the file."}));
    EXPECT_EQ(writer->Summary(path, false), "The following warnings were generated:\r\n"
                                            "  " +
                                                writer->GetWarnings()[0] +
                                                "\r\n"
                                                "  " +
                                                writer->GetWarnings()[1] +
                                                "\r\n"
                                                "  " +
                                                writer->GetWarnings()[2] +
                                                "\r\n"
                                                "Data exported to " +
                                                path + "\r\n");
}

// A stopped or failed run leaves the previous file as it was; the numbers drawn before the stop
// stay with their animals.
TEST_F(PCDartFileTest, AStopOrAFailureLeavesThePreviousFile) {
    OpenHerd(kHerd);
    std::ofstream(path, std::ios::binary) << "old file\r\n";
    for (int stopAt : {0, 9, 20}) {
        CAnimalStatusRecordList list;
        CPCDartFile stopped(doc.get(), list, DateTime(2024, 3, 15));
        int calls = 0;
        stopped.m_keepGoing = [&] { return calls++ != stopAt; };
        std::string error;
        EXPECT_EQ(stopped.Write(path, error), CPCDartFile::Result::Stopped) << stopAt;
        EXPECT_EQ(FileBytes(path), "old file\r\n");
    }
    EXPECT_EQ(vttest::ReadValue(doc->GetDatabase()->GetPath(),
                                "SELECT ComputerNumber FROM Animal WHERE AnimalID = 5"),
              "132");
    CPCDartFile failed(doc.get(), statusList, statusFileDate);
    std::string error;
    const std::string blocked = folder.Path("missing/PCD-DAT.001");
    EXPECT_EQ(failed.Write(blocked, error), CPCDartFile::Result::Failed);
    EXPECT_EQ(error, "Vantora is unable to create the file " + blocked + "\nNo such file or directory");
}

// A file that cannot be written stores no computer number: Heidi, identified to PC-DART in the run,
// keeps having none.
TEST_F(PCDartFileTest, AFullDiskFailsTheRunAndStoresNoComputerNumber) {
    OpenHerd(kHerd);
    std::ofstream(path, std::ios::binary) << "old file\r\n";
    {
        platform::testing::ScopedFileFault full(platform::testing::FileStep::Write);
        EXPECT_EQ(Export(CPCDartFile::Result::Failed), "old file\r\n");
    }
    auto number = [&] {
        return vttest::ReadValue(doc->GetDatabase()->GetPath(),
                                 "SELECT IFNULL(ComputerNumber, 'none') FROM Animal WHERE AnimalID = 4");
    };
    EXPECT_EQ(number(), "none");
    EXPECT_EQ(doc->GetObjectList().FindByID<CAnimal>(4)->GetPropertyValue("Computer Number", GetToday()),
              kNoWhole);
    Export();
    EXPECT_NE(number(), "none");
}

} // namespace
