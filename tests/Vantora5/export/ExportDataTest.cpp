// The parlour files of the export engine: the exact bytes of the Parlour Server file, the sort
// flags, a stop that leaves the previous file alone, a comma inside a value, and the failures.
#include "export/ExportData.h"

#include "../document/VantoraDocTestSupport.h"
#include "database/Globals.h"
#include "model/Animal.h"
#include "platform/core/FileReplacer.h"

#include <cstdio>

namespace {

using vttest::FileBytes;

// 1 "Bess, Jr": everything the file carries, on the sort list; 2 Plain: a parlour number only;
// 3 no parlour number; 4 gone from the herd with a parlour number.
const char* const kHerd = R"sql(
    UPDATE HerdInfo SET FarmName = 'Hill Farm';
    UPDATE [Group] SET GroupNumber = 4 WHERE GroupID = 88;
    INSERT INTO Animal (AnimalID, BarnName, ComputerNumber, BreedID, Sex, DoNotBreed, USAIN, LeftTatoo, RightTatoo,
                        ParlorNumber, ExitDate, ExitReason, PreviousLactations)
    VALUES (1, 'Bess, Jr', 123, 4, 'F', 0, '840003001', 'L9', 'R5', 17, NULL, NULL, 1),
           (2, 'Plain', NULL, 4, 'F', 0, '', 'L1', '', 18, NULL, NULL, 0),
           (3, 'Nonumber', NULL, 4, 'F', 0, '', '', '', NULL, NULL, NULL, 0),
           (4, 'Gone', NULL, 4, 'F', 0, '', '', '', 19, 20240101000000, 6, 0);
    INSERT INTO GroupMembership VALUES (1, 88);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID)
    VALUES (1, 1, 20240110000000, 0, 3000006), (2, 1, 20240301000000, 0, 3000002),
           (3, 1, 20240415000000, 0, 3000004),
           (4, 1, 20241005000000, 0, 3000007);
    INSERT INTO Query (QueryID, Description) VALUES (1000001, 'Bess list');
    INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch, SortCode)
        VALUES (1000001, 1, 'Barn Name', 9, 'Bess', 1, 0, 0, 0);
)sql";

// Answers the export engine's two callbacks for a test: messages are kept in log, and a false
// answer asks the engine to stop at a chosen point. The rest of the engine runs unchanged.
class ScriptedExport : public CExportData {
public:
    using CExportData::CExportData;
    std::vector<std::string> log;
    // At -1 no call matches, since progressCalls starts at 0 and only grows.
    int stopAtProgress = -1; // the progress call (counted from 0) that answers false
    bool stopAtStart = false;

protected:
    // The message is logged before the answer is chosen, so a size of 1 means the very first
    // message is being answered. Entries have the form "type text"; in the tests below 0 goes with
    // progress, 1 with a warning or a cancel, 2 with an error.
    bool OnExportMessage(int type, const std::string& text) override {
        log.push_back(std::to_string(type) + " " + text);
        return !(stopAtStart && log.size() == 1);
    }
    // The count is compared before it is raised: with stopAtProgress at 1 the first call answers
    // true and the second false.
    bool OnExportProgress(int, int) override { return progressCalls++ != stopAtProgress; }

private:
    // Nothing sets this back between runs, so progress calls add up over all exports of one
    // object.
    int progressCalls = 0;
};

class ExportDataTest : public vttest::DocumentTestBase {
protected:
    // extraSql follows kHerd in the same script, so it can change rows that kHerd has just
    // inserted. A second call would destroy the earlier document, and with it what the returned
    // reference and any exporter built on it point to.
    CVantoraDoc& Open(const std::string& extraSql = {}) {
        const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", std::string(kHerd) + extraSql);
        doc = std::make_unique<CVantoraDoc>(&host);
        // EXPECT is used because the ASSERT macros return without a value, which does not compile
        // in a method that returns a reference.
        EXPECT_TRUE(doc->OnOpenDocument(path));
        return *doc;
    }
    static std::string Today() {
        const platform::DateTime today = GetToday();
        // The ten characters of a date such as 2024/03/01 and the terminator fit with room to
        // spare.
        char text[16];
        std::snprintf(text, sizeof text, "%04d/%02d/%02d", today.GetYear(), today.GetMonth(), today.GetDay());
        return text;
    }
    // Held by the fixture so that the document outlives the exporters, which are locals of the
    // test bodies.
    std::unique_ptr<CVantoraDoc> doc;
};

TEST_F(ExportDataTest, ParlourServerFileIsByteExact) {
    ScriptedExport exporter(&Open());
    // The list's one condition matches Bess but not Plain, which gives "3,0" for 17 and "0,0" for
    // 18. No list is set for the right side, so the second number stays 0.
    exporter.m_nSortLeftCheckListID = 1000001;
    exporter.m_nSortLeftCount = 3;
    const std::string path = folder.Path("VT2PS.csv");
    ASSERT_TRUE(exporter.Export(path, CExportData::kParlourServerFile)) << exporter.GetErrorText();
    // The comma in the name turns into a blank beside the one already there, hence two. Lactation
    // 2 is one previous lactation plus the calving of 2024/01/10, and NextCalvingDate lies 280
    // days after the breeding of 2024/03/01. Plain has no lines for tag, passport, earmark or
    // group, yet its empty dates are still written.
    EXPECT_EQ(FileBytes(path), "Export from Vantora to Parlour Server\r\n" + Today() +
                                   "\r\n"
                                   "Hill Farm\r\n"
                                   "\r\n"
                                   "\r\n"
                                   "Animal#,17,RFIDTag1,840003001\r\n"
                                   "Animal#,17,Name,Bess  Jr\r\n"
                                   "Animal#,17,Passport,123\r\n"
                                   "Animal#,17,Earmark,R5-L9\r\n"
                                   "Animal#,17,Group,4\r\n"
                                   "Animal#,17,Lactation,2\r\n"
                                   "Animal#,17,BreedDate,2024/03/01\r\n"
                                   "Animal#,17,CalvedDate,\r\n"
                                   "Animal#,17,NextCalvingDate,2024/12/06\r\n"
                                   "Animal#,17,DryDate,2024/10/05\r\n"
                                   "Animal#,17,FlagSORTLeft,3,0\r\n"
                                   "Animal#,18,Name,Plain\r\n"
                                   "Animal#,18,Lactation,0\r\n"
                                   "Animal#,18,BreedDate,\r\n"
                                   "Animal#,18,CalvedDate,\r\n"
                                   "Animal#,18,NextCalvingDate,\r\n"
                                   "Animal#,18,DryDate,\r\n"
                                   "Animal#,18,FlagSORTLeft,0,0\r\n"
                                   "\r\n");
    // The warning quotes the name as stored, comma included. The total counts animals and not
    // lines: 11 lines for 17 and 7 for 18 make 2 records.
    EXPECT_EQ(exporter.log, (std::vector<std::string>{
                                "0 Exporting data to " + path + "...",
                                "1 A comma in the data of Bess, Jr was written as a blank.",
                                "0 2 record(s) were exported.",
                            }));
}

TEST_F(ExportDataTest, DataflowStatusFile) {
    // 1 and 2 carry monitor tags; 4 does too but has left the herd. The heat before the breeding
    // gives way to it.
    ScriptedExport exporter(
        &Open("UPDATE Animal SET MonitorTag = 'M' || AnimalID WHERE AnimalID IN (1, 2, 4);"
              "UPDATE Animal SET Birthday = 20220105000000 WHERE AnimalID = 1;"
              "INSERT INTO GroupMembership VALUES (2, 88);"
              "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) "
              "VALUES (5, 1, 20240227000000, 0, 3000001);"));
    const std::string path = folder.Path("status.txt");
    ASSERT_TRUE(exporter.Export(path, CExportData::kDataflowFile)) << exporter.GetErrorText();
    // Dates are day/month/two-digit year here, unlike the Parlour Server file. The breeding of 1
    // March 2024 fills HeatBredDate although a heat of 27 February is on record. Plain shows "-"
    // for a missing birth, breeding, test or dry date, but nothing at all for a missing calving
    // date.
    EXPECT_EQ(FileBytes(path),
              "Cow,Tag,EID,Group,Lactation,BirthDate,CalvingDate,HeatBredDate,MilkEffect,SortArea, "
              "Insemination #, PregTestResult, PregTestDate, DryDate\r\n"
              "Bess  Jr,M1,840003001,4,2,05/01/22,10/01/24,01/03/24,,,1,+,15/04/24,05/10/24\r\n"
              "Plain,M2,,4,0,-,,-,,,0,,-,-\r\n");
    EXPECT_EQ(exporter.log.back(), "0 2 record(s) were exported.");
}

TEST_F(ExportDataTest, GroupsWithoutNumbersFailTheRun) {
    ScriptedExport exporter(&Open("UPDATE Animal SET MonitorTag = 'M' || AnimalID WHERE AnimalID IN (1, 2);"
                                  "UPDATE [Group] SET GroupNumber = NULL WHERE GroupID = 88;"
                                  "INSERT INTO GroupMembership VALUES (2, 88);"));
    const std::string path = folder.Path("status.txt");
    {
        // The block closes the stream, so the old bytes are on disk before the export starts;
        // binary mode keeps the line end exactly as given.
        std::ofstream old(path, std::ios::binary);
        old << "old file\r\n";
    }
    EXPECT_FALSE(exporter.Export(path, CExportData::kDataflowFile));
    // Animals 1 and 2 share the unnumbered group, yet its name is expected once. The name is read
    // through animal 1, so the test does not depend on what the herd calls group 88.
    const std::string expected =
        "The following groups do not have numbers assigned to them.  Please assign numbers "
        "first:\r\n    " +
        doc->GetObjectList().FindByID<CAnimal>(1)->GetPropertyValue("Simple Group Name", GetToday());
    EXPECT_EQ(exporter.GetErrorText(), expected);
    EXPECT_EQ(exporter.log.back(), "2 " + expected);
    EXPECT_EQ(FileBytes(path), "old file\r\n");
}

TEST_F(ExportDataTest, AStopLeavesThePreviousFile) {
    ScriptedExport exporter(&Open());
    const std::string path = folder.Path("VT2PS.csv");
    {
        std::ofstream old(path, std::ios::binary);
        old << "old file\r\n";
    }
    // The first progress call is let through and the second refused, so the run is stopped after
    // it has got under way.
    exporter.stopAtProgress = 1;
    EXPECT_FALSE(exporter.Export(path, CExportData::kParlourServerFile));
    EXPECT_EQ(exporter.GetErrorText(), "Export cancelled by user.");
    // A cancel is logged with type 1, whereas the failures in the other tests end with type 2.
    EXPECT_EQ(exporter.log.back(), "1 Export cancelled by user.");
    EXPECT_EQ(FileBytes(path), "old file\r\n");

    // A new exporter starts with fresh counters and no progress stop, so the refusal of its first
    // message is the sole cause of the failure.
    ScriptedExport atStart(doc.get());
    atStart.stopAtStart = true;
    const std::string fresh = folder.Path("none.csv");
    EXPECT_FALSE(atStart.Export(fresh, CExportData::kParlourServerFile));
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // Nothing of either run is left beside the file.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("")))
        EXPECT_TRUE(entry.path().filename() == "VT2PS.csv" ||
                    entry.path().filename().string().rfind("herd", 0) == 0)
            << entry.path();
}

TEST_F(ExportDataTest, Failures) {
    ScriptedExport exporter(
        &Open("INSERT INTO Query (QueryID, Description) VALUES (1000002, 'Broken');"
              "INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show) "
              "VALUES (1000002, 1, 'Barn Name', 9, 'x', 1);"));
    // An unknown type is turned down before the opening message, which is why the log is still
    // empty.
    EXPECT_FALSE(exporter.Export(folder.Path("x.csv"), 7));
    EXPECT_EQ(exporter.GetErrorText(), "No such export type");
    EXPECT_TRUE(exporter.log.empty());

    // The folder "missing" is not created, so opening the output fails and the system's reason is
    // appended to the error text.
    const std::string blocked = folder.Path("missing/VT2PS.csv");
    EXPECT_FALSE(exporter.Export(blocked, CExportData::kParlourServerFile));
    EXPECT_EQ(exporter.GetErrorText(),
              "The file " + blocked + " could not be created.\nNo such file or directory");
    EXPECT_EQ(exporter.log.back(),
              "2 The file " + blocked + " could not be created.\nNo such file or directory");

    // A sort list that is gone is simply not used.
    exporter.m_nSortRightCheckListID = 4242;
    // The count alone must not bring in a flag line: searching for "FlagSORT" covers both the left
    // and the right variant. The same exporter has already failed twice, so this also shows that a
    // failed run can be followed by a good one.
    exporter.m_nSortRightCount = 2;
    ASSERT_TRUE(exporter.Export(folder.Path("ok.csv"), CExportData::kParlourServerFile));
    EXPECT_EQ(FileBytes(folder.Path("ok.csv")).find("FlagSORT"), std::string::npos);

    // A list whose conditions cannot be read stops the run before a file is made.
    doc->GetDatabase()->ExecuteSQL("DROP TABLE QueryField");
    // The document was opened while QueryField still existed, so list 1000002 is known by name and
    // the trouble appears when its conditions are needed.
    exporter.m_nSortRightCheckListID = 1000002;
    EXPECT_FALSE(exporter.Export(folder.Path("list.csv"), CExportData::kParlourServerFile));
    EXPECT_EQ(exporter.GetErrorText(), "Cannot generate list Broken");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("list.csv")));
}

// A disk that fills while the file is written (a file this small reaches the disk only when it is
// put in place) fails the run with the system's reason and keeps the previous file.
TEST_F(ExportDataTest, AFullDiskFailsTheRunAndKeepsThePreviousFile) {
    ScriptedExport exporter(&Open());
    for (int kind : {CExportData::kDataflowFile, CExportData::kParlourServerFile}) {
        SCOPED_TRACE(kind);
        const std::string path = folder.Path("parlour.txt");
        // The unnamed stream is destroyed at the end of this statement, so the old file is
        // complete before the fault is set up on the next line.
        std::ofstream(path, std::ios::binary) << "old file\r\n";
        // The fault lasts until the end of this pass, so the next kind can write its own old file
        // undisturbed.
        platform::testing::ScopedFileFault full(platform::testing::FileStep::Write);
        EXPECT_FALSE(exporter.Export(path, kind));
        EXPECT_NE(exporter.GetErrorText().find("No space left on device"), std::string::npos)
            << exporter.GetErrorText();
        // rfind with position 0 tests for a prefix: the last message must be of type 2, whatever
        // text follows.
        EXPECT_EQ(exporter.log.back().rfind("2 ", 0), 0u) << exporter.log.back();
        EXPECT_EQ(FileBytes(path), "old file\r\n");
        EXPECT_TRUE(platform::FindLeftoverTemporaries(folder.Path("")).empty());
    }
}

} // namespace
