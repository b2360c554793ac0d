// The standard send file: the exact records of a fixture herd over a date range, the animals
// chosen, the summary, and a stop that leaves the previous file.
#include "export/StandardSendFile.h"

#include "../document/VantoraDocTestSupport.h"
#include "database/Globals.h"
#include "platform/core/FileReplacer.h"

#include <cstdio>

namespace {

using platform::DateTime;
using vttest::FileBytes;

// The range is March to May 2024. 1 Rosa: a cow with a twin calving, a heat, a breeding, a
// pregnancy check and a reminder in the range and a dry-off before it. 2 Heidi: a heifer with a heat
// in the range. 3 "Sold, One": sold in the range. 4 Gone: left before the range. 5 Newby: entered in
// the range, daughter of Rosa. 6 Lost: died in the range.
const char* const kHerd = R"sql(
    UPDATE HerdInfo SET FarmName = 'Hill Farm', HerdID = '1234';
    INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (4, 20240501000000, 1, 0);
    INSERT INTO Animal (AnimalID, BarnName, ComputerNumber, BreedID, Sex, DoNotBreed, PreviousLactations, ExitDate,
                        ExitReason, DateAcquired, Birthday, RegistrationNumber, DamID, OtherDamID)
    VALUES (1, 'Rosa', 123, 4, 'F', 0, 1, NULL, NULL, NULL, NULL, 'HO-ROSA', NULL, NULL),
           (2, 'Heidi', NULL, 4, 'F', 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
           (3, 'Sold, One', NULL, 4, 'F', 0, 1, 20240415000000, 6, NULL, NULL, NULL, NULL, NULL),
           (4, 'Gone', NULL, 4, 'F', 0, 1, 20240115000000, 6, NULL, NULL, NULL, NULL, NULL),
           (5, 'Newby', 77, 4, 'F', 0, 1, NULL, NULL, 20240310000000, 20210203000000, 'HO-NEW', 1, 'D-9'),
           (6, 'Lost', 78, 4, 'F', 0, 2, 20240520000000, 5, NULL, NULL, NULL, NULL, NULL);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID)
    VALUES (1, 1, 20240201000000, 0, 3000007), (2, 1, 20240305000000, 0, 3000006),
           (3, 1, 20240320000000, 0, 3000001), (4, 1, 20240401000000, 0, 3000002),
           (5, 1, 20240510000000, 0, 3000004), (6, 1, 20240520000000, 1, 3000001),
           (7, 2, 20240402000000, 0, 3000001), (8, 4, 20240402000000, 0, 3000001),
           (9, 6, 20240301000000, 0, 3000005);
    INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue) VALUES (2, 2, '2'), (2, 59, 'Moderate');
)sql";

// Each test gets its own document on a newly made herd file, so a test may change the herd by SQL
// without touching another. The date range is shared by the tests and matches the one the fixture
// herd is laid out around.
class StandardSendFileTest : public vttest::DocumentTestBase {
protected:
    StandardSendFileTest() {
        doc = std::make_unique<CVantoraDoc>(&host);
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // cannot be used in a constructor. A failed open is therefore reported, but the test body
        // still runs.
        EXPECT_TRUE(doc->OnOpenDocument(vttest::MakeHerdFile(folder, "herd.hrdx", kHerd)));
    }
    // The header carries the day of the run, so the expected text has to be computed. The order is
    // month, day, two-digit year: 5 March 2024 gives 030524.
    static std::string Today() {
        const DateTime today = GetToday();
        char text[16];
        std::snprintf(text, sizeof text, "%02d%02d%02d", today.GetMonth(), today.GetDay(),
                      today.GetYear() % 100);
        return text;
    }
    std::unique_ptr<CVantoraDoc> doc;
    DateTime from{2024, 3, 1};
    // The end carries a time of day, while the dates in the fixture herd are all at midnight.
    DateTime to{2024, 5, 31, 17, 30, 0};
};

TEST_F(StandardSendFileTest, RecordsOfTheRangeAreByteExact) {
    CStandardSendFile writer(doc.get(), from, to);
    std::vector<std::string> phases;
    writer.m_status = [&](const std::string& text) { phases.push_back(text); };
    const std::string path = folder.Path("00001234.ssf");
    std::string error;
    ASSERT_EQ(writer.Write(path, error), CStandardSendFile::Result::Done) << error;
    // Lost's check on 1 March, the first day of the range, is written, so the start is inclusive.
    // Rosa's dry-off in February, her reminder and Heidi's heat give no record, nor does Gone's
    // heat of 2 April, dated after she left. The comma in "Sold, One" becomes a space, since
    // commas separate the fields; having no computer number, she goes by name. Exit reason 6 comes
    // out as SOLD with 3, reason 5 as DIED with 6. PREG repeats the date of the breeding, 040124.
    EXPECT_EQ(FileBytes(path), "I,0,INFO,1," + Today() +
                                   ",050124,00001234,Hill Farm,030818\r\n"
                                   "E,123,FRESH,030524,2,T,0,0,L,0,0,L\r\n"
                                   "E,123,HEAT,032024\r\n"
                                   "E,123,BRED,040124,0,0,1\r\n"
                                   "E,123,PREG,051024,040124,0,N,N\r\n"
                                   "E,Sold  One,SOLD,041524,3\r\n"
                                   "N,Newby,NEW,0,0,1,020321,HO-NEW,Ho,Rosa,Ho,HO-ROSA,,Newby,,Rosa,Ho\r\n"
                                   "E,78,OPEN,030124\r\n"
                                   "E,78,DIED,052024,6\r\n");
    EXPECT_EQ(phases, (std::vector<std::string>{"Making list of animals...", "Generating report..."}));
    // The eight counts cover the eight lines after the header, which is not counted itself. They
    // come from the run above, so Summary has to follow Write.
    EXPECT_EQ(writer.Summary(path, true), "Data exported to " + path +
                                              "\r\n"
                                              "   1 new cow record written\r\n"
                                              "   1 calving record written\r\n"
                                              "   1 breeding record written\r\n"
                                              "   1 pregnancy diagnosis record written\r\n"
                                              "   1 heat record written\r\n"
                                              "   1 open record written\r\n"
                                              "   1 sold record written\r\n"
                                              "   1 died record written\r\n");
    EXPECT_EQ(writer.Summary(path, false), "Data exported to " + path + "\r\n");
}

TEST_F(StandardSendFileTest, HeaderWithALongHerdIDAndNoTestDay) {
    // The herd ID is now ten characters, two over the limit, and without a test day the header's
    // second date falls back to today.
    doc->GetDatabase()->ExecuteSQL("UPDATE HerdInfo SET HerdID = '1234567890'; DELETE FROM Test;");
    CStandardSendFile writer(doc.get(), from, to);
    EXPECT_EQ(writer.HeaderRecord(), "I,0,INFO,1," + Today() + "," + Today() + ",12345678,Hill Farm,030818");
    // Compared as a whole list, so the warning must appear exactly once. It is raised while the
    // header is built, hence the check after HeaderRecord.
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"The herd ID should be only eight characters long.  "
                                        "Extra characters will be truncated."}));
}

TEST_F(StandardSendFileTest, AStopOrAFailureLeavesThePreviousFile) {
    const std::string path = folder.Path("herd1.ssf");
    {
        // The inner block closes the stream, so the old bytes are on disk before a writer runs.
        std::ofstream old(path, std::ios::binary);
        old << "old file\r\n";
    }
    for (int stopAt : {0, 2, 8}) {
        CStandardSendFile writer(doc.get(), from, to);
        int calls = 0;
        // Answers false only on the call whose zero-based count equals stopAt: 0 stops at the
        // first question, 2 at the third, 8 at the ninth. Later calls would answer true again, so
        // the writer must act on the first false. A run asking fewer than nine times would end as
        // Done and fail the last case.
        writer.m_keepGoing = [&] { return calls++ != stopAt; };
        std::string error;
        EXPECT_EQ(writer.Write(path, error), CStandardSendFile::Result::Stopped) << stopAt;
        EXPECT_EQ(FileBytes(path), "old file\r\n");
    }
    CStandardSendFile writer(doc.get(), from, to);
    std::string error;
    // The folder "missing" is never created, so the file cannot be opened and the system's reason
    // ends the message.
    const std::string blocked = folder.Path("missing/x.ssf");
    EXPECT_EQ(writer.Write(blocked, error), CStandardSendFile::Result::Failed);
    EXPECT_EQ(error, "Vantora is unable to create the file " + blocked + "\nNo such file or directory");
}

TEST_F(StandardSendFileTest, AFullDiskFailsTheRunAndKeepsThePreviousFile) {
    const std::string path = folder.Path("herd1.ssf");
    std::ofstream(path, std::ios::binary) << "old file\r\n";
    CStandardSendFile writer(doc.get(), from, to);
    std::string error;
    {
        // The fault is confined to this block, so it is lifted before the old file is read back.
        platform::testing::ScopedFileFault full(platform::testing::FileStep::Write);
        EXPECT_EQ(writer.Write(path, error), CStandardSendFile::Result::Failed);
    }
    // Only the system's reason is looked for; the rest of the message is left open.
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(FileBytes(path), "old file\r\n");
}

} // namespace
