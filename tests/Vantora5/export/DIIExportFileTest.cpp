// The DII and Provo files and the printed test-day report: the exact bytes of both layouts for a
// fixture herd, the range's boundaries, computer numbers given or refused, the check digit of 8-bit
// text, and the report's tables.
#include "export/DIIExportFile.h"

#include "../document/VantoraDocTestSupport.h"
#include "database/AnimalRS.h"
#include "database/Globals.h"
#include "model/Animal.h"
#include "platform/core/FileReplacer.h"
#include "reports/VTWebPage.h"

#include <cstdio>
#include <fstream>

namespace {

using platform::DateTime;
using vttest::FileBytes;

// The range is March to May 2024. 1 Rosa: twins on 5 March (moderate), a breeding to Bull, a
// pregnancy check and a dry-off on the last day. 2 Heidi: no computer number, a breeding named by
// registration, found open. 3 Sold: left on the first day. 4 Gone: left the day before. 5 Renée:
// acquired on the last day, daughter of Rosa and Bull, in the milking string 3. 6 Homebred: born into the
// herd. 7 Bull. 8 and 9: Rosa's twins. 10 Late: acquired the day after.
const char* const kHerd = R"sql(
    UPDATE HerdInfo SET FarmName = 'Hill Farm', HerdID = '1234';
    INSERT INTO Animal (AnimalID, BarnName, ComputerNumber, BreedID, Sex, DoNotBreed, PreviousLactations, ExitDate,
                        ExitReason, DateAcquired, HowAcquired, Birthday, RegistrationNumber, Tag, DamID, SireID,
                        OtherSireID)
    VALUES (1, 'Rosa', 123, 4, 'F', 0, 1, NULL, NULL, NULL, NULL, NULL, 'HO840003001', 'ROSA-TAG-12', NULL, NULL, NULL),
           (2, 'Heidi', NULL, 4, 'F', 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
           (3, 'Sold', 55, 4, 'F', 0, 1, 20240301000000, 6, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
           (4, 'Gone', 56, 4, 'F', 0, 1, 20240229000000, 5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
           (5, 'Renée', 77, 4, 'F', 0, 1, NULL, NULL, 20240531000000, 1, 20210203000000, 'HO-NEW', 'NB1', 1, 7, NULL),
           (6, 'Homebred', 78, 4, 'F', 0, 0, NULL, NULL, 20240401000000, 2, 20240401000000, NULL, NULL, NULL, NULL, NULL),
           (7, 'Bull', NULL, 4, 'M', 0, 0, NULL, NULL, NULL, NULL, NULL, 'HOBULL0001', NULL, NULL, NULL, NULL),
           (8, 'Twinone', 200, 4, 'F', 0, 0, NULL, NULL, NULL, NULL, 20240305000000, 'C1REG', 'C1T', 1, 7, NULL),
           (9, 'Twintwo', NULL, 4, 'M', 0, 0, NULL, NULL, NULL, NULL, 20240305000000, NULL, NULL, 1, NULL, 'OTHER'),
           (10, 'Late', 79, 4, 'F', 0, 1, NULL, NULL, 20240601000000, 1, NULL, NULL, NULL, NULL, NULL, NULL);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID)
    VALUES (1, 1, 20240305000000, 0, 3000006), (2, 1, 20240401000000, 0, 3000002),
           (3, 1, 20240510000000, 0, 3000004), (4, 1, 20240531000000, 0, 3000007),
           (5, 2, 20240402000000, 0, 3000002), (6, 2, 20240520000000, 0, 3000005),
           (7, 1, 20240229000000, 0, 3000007), (8, 2, 20240601000000, 0, 3000005),
           (9, 2, 20240415000000, 1, 3000003), (10, 2, 20240416000000, 0, 3000012);
    INSERT INTO [Group] VALUES (990, 1, 'String 3', 0, 1, NULL, -1);
    INSERT INTO GroupMembership VALUES (5, 990);
    INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue, ArgPromptDuplicate)
    VALUES (1, 2, '2', 'Number of Live Young'), (1, 59, 'Moderate', 'Difficulty Level'),
           (2, 1, 'Bull', 'Sire Barn Name'), (5, 3, '7HO12345678', 'Sire Registration ID');
)sql";

// Passed to Write and WriteReport as the sections wanted. The Provo layout gets kAbortions too and
// leaves it out.
const std::vector<int> kAllSections = {CDIIExportFile::kNewCows,    CDIIExportFile::kLeftHerd,
                                       CDIIExportFile::kCalvings,   CDIIExportFile::kDryOffs,
                                       CDIIExportFile::kAbortions,  CDIIExportFile::kBreedings,
                                       CDIIExportFile::kPregnancies};

// Opens a document on the herd above and gives the tests one date range and an Export helper.
// Tests that change the herd by SQL call LoadObjects when the animals held in memory must follow.
class DIIExportFileTest : public vttest::DocumentTestBase {
protected:
    // A failed open is reported with EXPECT_TRUE because the ASSERT macros return from the
    // function, which a constructor does not allow.
    DIIExportFileTest() {
        doc = std::make_unique<CVantoraDoc>(&host);
        EXPECT_TRUE(doc->OnOpenDocument(vttest::MakeHerdFile(folder, "herd.hrdx", kHerd)));
    }
    // The header line carries the day of the run, so the expected bytes are put together with
    // today's date as YYYYMMDD.
    static std::string Today() {
        const DateTime today = GetToday();
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02d%02d", today.GetYear(), today.GetMonth(), today.GetDay());
        return text;
    }
    // Writes all sections to out.dii, replacing the result of an earlier call, and returns the
    // bytes. It also leaves the writer's counts in the fixture's counts member, so these belong to
    // the latest call. With numbers set, the run may store new computer numbers in the herd, which
    // later calls in the same test then see.
    std::string Export(int kind, bool numbers = false) {
        CDIIExportFile writer(doc.get(), kind, "SPEAR", from, to);
        writer.m_generateNumbers = numbers;
        const std::string path = folder.Path("out.dii");
        std::string error;
        EXPECT_EQ(writer.Write(path, kAllSections, error), CDIIExportFile::Result::Done) << error;
        counts = writer.GetCounts();
        return FileBytes(path);
    }
    std::unique_ptr<CVantoraDoc> doc;
    DateTime from{2024, 3, 1};
    // The end is the last second of the day, so events of 31 May count and Late, acquired on 1
    // June at midnight, does not. At the other end Sold, who left on 1 March, is in and Gone, who
    // left on 29 February, is out.
    DateTime to{2024, 5, 31, 23, 59, 59};
    CDIIExportFile::Counts counts;
};

// The D line gives each column's name and width, and values are cut or padded to it: Rosa's
// HO840003001 becomes HO84000300 in the ten characters of DAM. The header, column and data lines
// end in a check digit, or in the case of the E line a four-digit count and then the digit: E:0002
// sums to 321, giving E:00021. The twins share one calving line.
TEST_F(DIIExportFileTest, DIILayoutIsByteExact) {
    EXPECT_EQ(Export(CDIIExportFile::kDIILayout),
              "C:Version 1.02 of the Vantora to DII data Export\r\n"
              "H:TRNWSW50000001234" +
                  Today() +
                  "lb0000\r\n"
                  "C:New Cows\r\n"
                  "D:ccn\\5,PSTR\\2,tag\\9,BIRDAT\\8,SIRE\\10,sireid\\10,sirebrd\\1,DAM\\10,damid\\10,"
                  "dambrd\\1,LACTNO\\2,breed\\1,listnum\\5,twin\\1,barnname\\7,registr\\12,visid\\4;6\r\n"
                  "00077  NB1      20210203HOBULL0001Bull       HO84000300Rosa       01      0Ren\xE9"
                  "e  HO-NEW      NB1 1\r\n"
                  "E:00010\r\n"
                  "C:Left herd cows\r\n"
                  "D:ccn\\5,LHDAT\\8,lhreason\\2;1\r\n"
                  "0005520240301  0\r\n"
                  "E:00010\r\n"
                  "C:Fresh cows.  Status Code\r\n"
                  "D:ccn\\5,CLVDAT\\8,cf1sex\\1,cf1ccn\\5,cf1name\\8,cf1tag\\9,cf1vid\\4,cf1ease\\1,"
                  "cf2sex\\1,cf2ccn\\5,cf2name\\8,cf2tag\\9,cf2vid\\4,cf2ease\\1,cfsire\\10;3\r\n"
                  "0012320240305F00200Twinone C1REG    C1T 3M     Twintwo              3HOBULL00016\r\n"
                  "E:00010\r\n"
                  "C:Dry Cows\r\n"
                  "D:ccn\\5,DRYDAT\\8;6\r\n"
                  "00123202405317\r\n"
                  "E:00010\r\n"
                  "C:Abort\r\n"
                  "D:ccn\\5,abrtdt\\8;1\r\n"
                  "     202404163\r\n"
                  "E:00010\r\n"
                  "C:Breeding info block\r\n"
                  "D:ccn\\5,SRVDAT\\8,SRVSIRE\\10,SRVTECH\\4,tbrd\\2;4\r\n"
                  "0012320240401HOBULL000     018\r\n"
                  "     202404027HO123456     010\r\n"
                  "E:00021\r\n"
                  "C:Verified 1: Pregnant, 0: Open\r\n"
                  "D:ccn\\5,PRGDAT\\8,PRGDIAG\\1;5\r\n"
                  "001232024051013\r\n"
                  "     2024052007\r\n"
                  "E:00021\r\n");
    // These are the counts of the Export call above, not of the second writer below.
    EXPECT_EQ(counts.newCows, 1);
    EXPECT_EQ(counts.culls, 1);
    EXPECT_EQ(counts.breedings, 2);
    // A second writer with two sections, pregnancies named first; the summary below has them in
    // that same order and says nothing of sections that were not asked for.
    CDIIExportFile writer(doc.get(), CDIIExportFile::kDIILayout, "SPEAR", from, to);
    std::string error;
    ASSERT_EQ(
        writer.Write(folder.Path("a.dii"), {CDIIExportFile::kPregnancies, CDIIExportFile::kLeftHerd}, error),
        CDIIExportFile::Result::Done);
    // The noun follows the count: "2 ... records" but "1 cull record".
    EXPECT_EQ(writer.Summary("a.dii", true), "Data exported to a.dii\r\n"
                                             "   2 pregnancy diagnosis records written\r\n"
                                             "   1 cull record written\r\n");
    // With false the summary shrinks to the line naming the file, although the run did write
    // records.
    EXPECT_EQ(writer.Summary("a.dii", false), "Data exported to a.dii\r\n");
    EXPECT_TRUE(messages.Texts().empty());
}

// Data lines and column lines carry no check digit here, while the E lines still do. Renée's
// string 3 appears as 03 in the last column, tstrng, and her dam is also given by computer number,
// 00123 in damctl. Each twin has a calving line of its own.
TEST_F(DIIExportFileTest, ProvoLayoutIsByteExact) {
    // The Provo file has no abortions section.
    EXPECT_EQ(Export(CDIIExportFile::kProvoLayout),
              "C:Version 1.02 of the Vantora to DII data Export\r\n"
              "H:TRNWSW50000001234" +
                  Today() +
                  "lb0000\r\n"
                  "C:10Inventory and Identification;\r\n"
                  "D:ctlh\\1,COW\\5,BIRDAT\\8,cowidc\\1,NAME\\7,REGIS\\9,bd\\1,sirebn\\8,SIRE\\9,sirebrd\\1,"
                  "dambn\\7,DAM\\9,dambrd\\1,sex\\1,damctl\\5,LACTNO\\2,CLVDAT\\8,pcar\\1,tcar\\1,nct\\1,"
                  "oldctl\\5,pstrng\\2,tstrng\\2;\r\n"
                  "H0007720210203 Ren\xE9"
                  "e  HO-NEW   HBull    HOBULL000 Rosa   HO8400030 F0012301          N       03\r\n"
                  "E:00010\r\n"
                  "C:06Cows leaving the herd;\r\n"
                  "D:ctlh\\1,COW\\5,LHDAT\\8,lfthsts\\1,lfthrsn\\1;\r\n"
                  " 000552024030175\r\n"
                  "E:00010\r\n"
                  "C:05Calving dates;\r\n"
                  "D:ctlh\\1,COW\\5,status\\1,CLVDAT\\8,calfid\\9,calfsex\\1,calfsre\\9,calfsrbd\\1,cpcar\\1,"
                  "LACTNO\\2;\r\n"
                  " 00123120240305Twinone  FHOBULL000H 02\r\n"
                  " 00123120240305Twintwo  MHOBULL000H 02\r\n"
                  "E:00010\r\n"
                  "C:04Dry Dates;\r\n"
                  "D:COW\\5,DRYDAT\\8;\r\n"
                  "0012320240531\r\n"
                  "E:00010\r\n"
                  "C:02Breeding Records;\r\n"
                  "D:ctlh\\1,COW\\5,SRVSIRE\\9,SRVDAT\\8,SRVTECH\\1;\r\n"
                  " 00123HOBULL00020240401 \r\n"
                  "      7HO12345620240402 \r\n"
                  "E:00021\r\n"
                  "C:03Pregnancy Exam Results;\r\n"
                  "D:ctlh\\1,COW\\5,PRGDAT\\8,PRGDIAG\\1,vckokb\\1,vckokdt\\8,BDWT\\5,bodyc\\5;\r\n"
                  " 0012320240510P                   \r\n"
                  "      20240520O                   \r\n"
                  "E:00021\r\n");
    // Zero although kAllSections asks for abortions and the herd has one in the range.
    EXPECT_EQ(counts.abortions, 0);
    // The twins take two lines but are one calving, which is also what the section's E:0001 says.
    EXPECT_EQ(counts.calvings, 1);
}

// The digit is the sum of the bytes modulo 10, taken after the UTF-8 text is turned into its
// one-byte form. For e acute that is 233, giving 3; its two UTF-8 bytes, 195 and 169, would sum to
// 364 and give 4. Three bytes of 255 sum to 765, giving 5; read as signed characters they would be
// -1 each and the sum would drop below zero.
TEST_F(DIIExportFileTest, CheckDigitIsTakenFromTheEightBitFormAndNeverNegative) {
    const std::pair<const char*, int> cases[] = {
        {"E:0003", 2},                   // 69 + 58 + 48 + 48 + 48 + 51 = 322
        {"\xC3\xA9", 3},                 // e acute is the byte 233
        {"\xC3\xBF\xC3\xBF\xC3\xBF", 5}, // 3 x 255
        {"\xE2\x82\xAC", 8},             // the euro sign is the byte 128
        {"", 0},
    };
    for (const auto& [line, digit] : cases)
        EXPECT_EQ(CDIIExportFile::GetCheckDigit(line), digit) << line;
}

TEST_F(DIIExportFileTest, ComputerNumbersAreGivenOnlyWhenAskedAndKept) {
    const std::string without = Export(CDIIExportFile::kDIILayout);
    // Heidi's abortion has five blanks where the number would stand, then the date 20240416 and
    // the check digit 3.
    EXPECT_NE(without.find("\r\n     202404163\r\n"), std::string::npos);
    // Calvings are written before abortions, which is why the calf draws its number ahead of
    // Heidi.
    const std::string with = Export(CDIIExportFile::kDIILayout, true);
    // The largest number was 200 (a calf): the second twin gets 201, Heidi (first met among the
    // abortions) 202, and a second run the same numbers.
    EXPECT_NE(with.find("3M00201Twintwo"), std::string::npos);
    // Heidi's 202 must appear in the abortions and again in the breedings: a number drawn in one
    // section is used by the later ones.
    EXPECT_NE(with.find("\r\n0020220240416"), std::string::npos);
    EXPECT_NE(with.find("\r\n0020220240402"), std::string::npos);
    EXPECT_EQ(Export(CDIIExportFile::kDIILayout, true), with);
    CAnimalRS rs(doc->GetDatabase());
    // Sorted by AnimalID so that the position in numbers matches the animal; the sort has to be
    // set before Open.
    rs.m_strSort = "AnimalID";
    std::vector<int> numbers;
    for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
        numbers.push_back(rs.IsFieldNull(&rs.m_ComputerNumber) ? -1 : rs.m_ComputerNumber);
    // Bull, the seventh, still has none (-1) although he is named as a sire: sires are written by
    // registration or name, so no number is drawn for him.
    EXPECT_EQ(numbers, (std::vector<int>{123, 202, 55, 56, 77, 78, -1, 200, 201, 79}));
}

TEST_F(DIIExportFileTest, ANumberWiderThanItsColumnIsRefusedAndTheFileKept) {
    // Six digits against a column of five. The SQL changes the herd file alone, so LoadObjects
    // must follow to bring the new number into the objects in memory.
    doc->GetDatabase()->ExecuteSQL("UPDATE Animal SET ComputerNumber = 123456 WHERE AnimalID = 1");
    ASSERT_TRUE(doc->LoadObjects());
    const std::string path = folder.Path("out.dii");
    {
        // The inner braces close the stream, so the old text is on disk before the writer starts.
        std::ofstream old(path, std::ios::binary);
        old << "old file\r\n";
    }
    for (int kind : {CDIIExportFile::kDIILayout, CDIIExportFile::kProvoLayout}) {
        CDIIExportFile writer(doc.get(), kind, "SPEAR", from, to);
        std::string error;
        EXPECT_EQ(writer.Write(path, kAllSections, error), CDIIExportFile::Result::Failed);
        // Rosa's number stands in the calvings, the dry-offs, the breedings and the pregnancy checks,
        // and as the dam of Renée in the Provo file.
        const std::string line =
            "\nRosa: Computer Number 123456 does not fit the 5 characters of its column.";
        // rfind with position 0 can match at the start only, so this asks whether the error begins
        // with that sentence.
        EXPECT_EQ(error.rfind("The file was not written: these values do not fit the file's columns.", 0),
                  0u);
        size_t times = 0;
        for (size_t at = error.find(line); at != std::string::npos; at = error.find(line, at + 1))
            ++times;
        // The misfits are collected over the whole run rather than stopping at the first. The
        // twins' two Provo lines add one entry, not two: calvings, dry-offs, breedings, pregnancy
        // checks and the dam column make five.
        EXPECT_EQ(times, kind == CDIIExportFile::kDIILayout ? 4u : 5u) << error;
        EXPECT_EQ(FileBytes(path), "old file\r\n");
    }
}

TEST_F(DIIExportFileTest, AStopLeavesThePreviousFile) {
    const std::string path = folder.Path("out.dii");
    {
        std::ofstream old(path, std::ios::binary);
        old << "old file\r\n";
    }
    // Covers a stop at the very first question and one at the fourth, when the run is already
    // under way.
    for (int stopAt : {0, 3}) {
        CDIIExportFile writer(doc.get(), CDIIExportFile::kDIILayout, "SPEAR", from, to);
        int calls = 0;
        // Answers false exactly once, on call number stopAt counted from 0, and true again
        // afterwards. The writer therefore has to act on that single false answer.
        writer.m_keepGoing = [&] { return calls++ != stopAt; };
        std::string error;
        EXPECT_EQ(writer.Write(path, kAllSections, error), CDIIExportFile::Result::Stopped);
        EXPECT_EQ(FileBytes(path), "old file\r\n");
    }
}

TEST_F(DIIExportFileTest, PrintedReportHoldsOneTablePerSectionWithRecords) {
    // The name holds characters that have a meaning in HTML. Sold is listed under the cullings, so
    // the text reaches the page.
    doc->GetDatabase()->ExecuteSQL("UPDATE Animal SET BarnName = 'Tom & <b>' WHERE AnimalID = 3");
    ASSERT_TRUE(doc->LoadObjects());
    // Each call writes the same report.htm again. The page is closed before the bytes are read, so
    // that the whole text is in the file.
    auto report = [&](const DateTime& first, const DateTime& last) {
        CDIIExportFile writer(doc.get(), CDIIExportFile::kPrintedReport, "Printed Report", first, last);
        CVTWebPage page;
        EXPECT_TRUE(page.Open(folder.Path("report.htm")));
        EXPECT_EQ(writer.WriteReport(page, kAllSections), CDIIExportFile::Result::Done);
        page.Close();
        return FileBytes(folder.Path("report.htm"));
    };
    const std::string page = report(from, to);
    // The sections in their order, each a heading and a table.
    size_t at = page.find("<h1 align=\"center\">\nPrinted Report Report</h1>");
    ASSERT_NE(at, std::string::npos);
    // The loop below looks for each text from the place of the one before, so a section out of
    // order fails even if it is on the page.
    const char* expected[] = {"<br>3/1/2024 to 5/31/2024<br>Hill Farm<br>1234",
                              "<br><br>",
                              "Animals Acquired",
                              "Cullings/Deaths",
                              "Freshenings",
                              "Dried Off",
                              "Abortions",
                              "Breedings",
                              "Preg Checks",
                              "</body>\n</html>\n"};
    for (const char* text : expected) {
        const size_t next = page.find(text, at);
        ASSERT_NE(next, std::string::npos) << text;
        at = next;
    }
    auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t i = page.find(text); i != std::string::npos; i = page.find(text, i + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(
        count(
            "<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" width=\"90%\" bordercolor=\"#888888\">"),
        7u);
    EXPECT_EQ(count("<h3 align=\"center\">"), 7u);
    // The report header's row, a title row per table and a row per record.
    EXPECT_EQ(count("<tr"), 1u + 7u + 9u);
    EXPECT_NE(page.find("<b>Calf #2 Comp #</b>"), std::string::npos);
    // Herd texts are escaped; blank cells keep their borders.
    EXPECT_NE(page.find("Tom &amp; &lt;b&gt;"), std::string::npos);
    EXPECT_EQ(page.find("Tom & <b>"), std::string::npos);
    EXPECT_NE(page.find("&nbsp;"), std::string::npos);
    EXPECT_NE(page.find(">\nPregnant</td>"), std::string::npos);
    EXPECT_NE(page.find(">\nOpen</td>"), std::string::npos);

    // Nothing in the range: the header, the title and the range only.
    const std::string empty = report(DateTime(2030, 1, 1), DateTime(2030, 1, 31, 23, 59, 59));
    // Sections without records leave out both heading and table. The search is for border="1",
    // which marks the section tables.
    EXPECT_EQ(empty.find("<table border=\"1\""), std::string::npos);
    EXPECT_EQ(empty.find("<h3"), std::string::npos);
    EXPECT_NE(empty.find("<br>1/1/2030 to 1/31/2030<br>Hill Farm<br>1234"), std::string::npos);
}

// The herd ID fills eight characters: shorter IDs get zeros in front, an empty one becomes all
// zeros, and a longer one keeps its first eight, so 1234567890 gives 12345678.
TEST_F(DIIExportFileTest, HeaderLineFillsOrCutsTheHerdID) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "00000000"}, {"123", "00000123"}, {"1234567890", "12345678"}};
    for (const auto& [id, field] : cases) {
        // The recorder is emptied per case because cutting an ID must give exactly one message,
        // and padding none.
        messages.messages.clear();
        doc->GetDatabase()->ExecuteSQL(std::string("UPDATE HerdInfo SET HerdID = '") + id + "'");
        CDIIExportFile writer(doc.get(), CDIIExportFile::kDIILayout, "SPEAR", from, to);
        EXPECT_EQ(writer.HeaderLine(), std::string("H:TRNWSW500") + field + Today() + "lb0000");
        EXPECT_EQ(messages.Texts().size(), std::string(id).size() > 8 ? 1u : 0u);
    }
}

// A file that cannot be written stores no computer number: the numbers drawn during the run are
// taken back, in the herd file and in memory.
TEST_F(DIIExportFileTest, AFullDiskFailsTheRunAndStoresNoComputerNumber) {
    const std::string path = folder.Path("out.dii");
    std::ofstream(path, std::ios::binary) << "old file\r\n";
    // Reads the numbers of all animals as one text, with "-" for NULL since group_concat would
    // skip it. The query goes to the herd file by its path, so it shows what is stored there.
    const std::string before = vttest::ReadValue(
        doc->GetDatabase()->GetPath(), "SELECT group_concat(IFNULL(ComputerNumber, '-')) FROM Animal");
    for (int kind : {CDIIExportFile::kDIILayout, CDIIExportFile::kProvoLayout}) {
        CDIIExportFile writer(doc.get(), kind, "SPEAR", from, to);
        writer.m_generateNumbers = true;
        std::string error;
        {
            // The fault ends with these braces, so it covers Write alone and not the reads that
            // follow.
            platform::testing::ScopedFileFault full(platform::testing::FileStep::Write);
            EXPECT_EQ(writer.Write(path, kAllSections, error), CDIIExportFile::Result::Failed);
        }
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        EXPECT_EQ(FileBytes(path), "old file\r\n");
        EXPECT_EQ(vttest::ReadValue(doc->GetDatabase()->GetPath(),
                                    "SELECT group_concat(IFNULL(ComputerNumber, '-')) FROM Animal"),
                  before);
        // Animal 9 is the twin that a successful DII run numbers 201. The object in memory is
        // checked separately from the file, since a number left there would differ from the stored
        // herd.
        EXPECT_EQ(doc->GetObjectList().FindByID<CAnimal>(9)->GetPropertyValue("Computer Number", GetToday()),
                  kNoWhole);
    }
    // The same run on a disk with room gives the numbers and keeps them.
    EXPECT_NE(Export(CDIIExportFile::kDIILayout, true).find("3M00201Twintwo"), std::string::npos);
}

} // namespace
