/*
 * Runs the import readers one at a time on fixture files or on small files written by the test,
 * without the import engine around them. Most tests hand a reader to ReadAll, which gives back a
 * ReadResult: the delivered records as text, the messages and the final error. ExpectRecords or
 * direct comparisons then check these against lists written out by hand. In those lists an empty
 * string is a record that was delivered with no field set, so the lists also fix how many records
 * a reader gives and in which pass. The mutation test drives the readers itself, because it checks
 * the state between records and not a known result.
 */
#include "ImportReading.h"
#include "ImportRecordText.h"
#include "ImportTestFiles.h"
#include "database/Globals.h"
#include "import/310File.h"
#include "import/AICSessionFile.h"
#include "import/AgriTechReceiveFile.h"
#include "import/CanadaDHIFile.h"
#include "import/CustomImportFile.h"
#include "import/GreenoakFile.h"
#include "import/MilkWeightReportFiles.h"
#include "import/PADHIAFile.h"
#include "import/RaleighDNLFile.h"
#include "import/StdTransferFile.h"
#include "import/VantoraTransferFile.h"

#include <QDir>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <tuple>

namespace {

using vttest::ExpectRecords;
using vttest::ReadAll;
using vttest::ReadResult;

std::string Fixture(const std::string& name) {
    return vttest::ImportFixture(name);
}

// Builds the reader with its default constructor, so it serves the formats that need no settings;
// readers that take a file kind, a date or a format are built in their tests. The reader is gone
// when this returns, and the result keeps what the tests compare.
template <typename Reader> ReadResult ReadFixture(const std::string& name) {
    Reader reader;
    return ReadAll(reader, Fixture(name));
}

} // namespace

TEST(StdTransferFile, NarrowLayoutDeliversAnimalsTwiceThenLactationsEventsCalvesAndTests) {
    // The expected list is three passes over one file: nine records, the same nine again, then
    // sixteen. The four records that are blank at the end of the first two passes become eleven in
    // the third, because one lactation line can give several records.
    const ReadResult r = ReadFixture<CStdTransferFile>("herd1.stf");
    const std::string daisy =
        "BarnName=DAISY ComputerNumber=101 RegistrationNumber=HO1234567 StringNumber=012 "
        "Birthday=2019-03-15 SireRegistrationNumber=HO7654321 SireNAABCode=7HO1234 "
        "DamBarnName=ROSE DamRegistrationNumber=HO1111111 VisibleID=V101 BreedID=4 "
        "DamComputerNumber=99";
    const std::string v102 =
        "BarnName=V102 ComputerNumber=102 CullDate=2023-06-01 CullReason=8 VisibleID=V102";
    // Animals without any name are numbered alike in both passes.
    const std::vector<std::string> animals = {
        "", daisy, v102, "BarnName=0001 ComputerNumber=103", "BarnName=0002 BreedID=5", "", "", "", ""};
    // The first two passes must match to the letter, made-up names 0001 and 0002 included. If the
    // numbering went on in the second pass, the same cow would come out under a second name.
    std::vector<std::string> expected = animals;
    expected.insert(expected.end(), animals.begin(), animals.end());
    // These fields are repeated on each record that comes from this cow's lactation line, so a
    // breeding record also carries the dry date and the test.
    const std::string lactation = "ComputerNumber=101 DryDate=2024-03-01 TestDate=2023-05-20 MilkWeight=65.4 "
                                  "FatPercent=3.8 ProteinPercent=3.1";
    // Kept apart from the fields above because the text lists fields in a fixed order: the event's
    // date and sire come between the test values and these totals. An empty sire still shows as
    // "BreedingSireID=", since the field is set though its text is empty.
    const std::string totals = "LactationNumber=3 LactationMilk=23456 LactationFat=850 LactationProtein=700";
    const std::vector<std::string> third = {
        "",
        "",
        "",
        "",
        "",
        "ComputerNumber=101 DryDate=2024-03-01 TestDate=2023-05-20 MilkWeight=65.4 FatPercent=3.8 "
        "ProteinPercent=3.1 CalvingDate=2023-04-15 ConfirmedPregnantDate=2023-06-15 " +
            totals,
        lactation + " BreedingDate=2023-05-01 BreedingSireID=7HO9999 " + totals,
        lactation + " BreedingDate=2023-06-01 BreedingSireID= " + totals,
        "BarnName=CALFA ComputerNumber=201 RegistrationNumber=HO2222222 Birthday=2023-04-15 "
        "SireRegistrationNumber=HO3333333 SireNAABCode=7HO5555 DamBarnName=DAISY VisibleID=C1 Gender=F",
        "BarnName=DAISY-20230415-2 RegistrationNumber=HO4444444 Birthday=2023-04-15 DamBarnName=DAISY "
        "Gender=M",
        "ComputerNumber=102 NegativePregnancyDate=2023-06-15",
        "ComputerNumber=102 BreedingDate=2023-05-01 BreedingSireID=",
        "ComputerNumber=101 CalvingDate=2023-04-15",
        "ComputerNumber=101 TestDate=2023-04-15 MilkWeight=30 FatPercent=4 ProteinPercent=3.2 SCC=150 "
        "CalvingDate=2023-04-15",
        "ComputerNumber=101 TestDate=2023-05-14 MilkWeight=35.5 FatPercent=3.6 ProteinPercent=3 "
        "CalvingDate=2023-04-15",
        "",
    };
    expected.insert(expected.end(), third.begin(), third.end());
    ExpectRecords(r, expected);
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.messages.empty());
}

TEST(StdTransferFile, WideLayoutIsTheDefaultAndQueuesStatusEvents) {
    // This sample gives no blank record ahead of its animals, unlike herd1.stf with its heading.
    // It has four records in each of the first two passes and nine in the third, where two blanks
    // turn into seven records.
    const ReadResult r = ReadFixture<CStdTransferFile>("herd2.stf");
    const std::vector<std::string> animals = {
        "BarnName=BELLA ComputerNumber=501 RegistrationNumber=HOUSA0000001 StringNumber=004 "
        "Birthday=2020-01-10 "
        "SireRegistrationNumber=HOUSA0000009 SireNAABCode=7JE123 DamBarnName=MOM "
        "DamRegistrationNumber=HOUSA0000002 "
        "CullDate=2024-01-05 CullReason=5 VisibleID=V501 BreedID=5 DamComputerNumber=77",
        "BarnName=GINA ComputerNumber=502 StringNumber=007 CullDate=2024-01-06 CullReason=8", "", ""};
    std::vector<std::string> expected = animals;
    expected.insert(expected.end(), animals.begin(), animals.end());
    const std::string lactation = "ComputerNumber=501 DryDate=2024-01-01";
    // The confirmed pregnancy expected below is an estimate: 2023-04-19 is 35 days after the
    // breeding of 2023-03-15, it carries that breeding's sire ABC, and its note says that the date
    // is estimated.
    const std::string totals = "LactationNumber=2 LactationMilk=21000 LactationFat=800 LactationProtein=650";
    const std::vector<std::string> third = {
        "",
        "",
        "ComputerNumber=501 DryDate=2024-01-01 CalvingDate=2023-03-10 " + totals,
        lactation + " BreedingDate=2023-04-01 BreedingSireID=SIREA " + totals,
        lactation + " BreedingDate=2023-03-15 BreedingSireID=ABC " + totals,
        lactation + " ConfirmedPregnantDate=2023-04-19 BreedingSireID=ABC EventNotes=Date is estimated " +
            totals,
        "BarnName=BCALF ComputerNumber=601 RegistrationNumber=HOUSA0000003 Birthday=2023-03-10 "
        "SireRegistrationNumber=HOUSA0000009 SireNAABCode=7JE123 DamBarnName=BELLA VisibleID=C1 Gender=F",
        "BarnName=BELLA-20230310-2 Birthday=2023-03-10 DamBarnName=BELLA Gender=M",
        "ComputerNumber=501 TestDate=2023-04-20 MilkWeight=32.1 FatPercent=4.1 ProteinPercent=3.3 SCC=200 "
        "CalvingDate=2023-03-10 TestLactation=2",
    };
    expected.insert(expected.end(), third.begin(), third.end());
    ExpectRecords(r, expected);
}

using ImportReaderFiles = vttest::ImportFileTestBase;

TEST_F(ImportReaderFiles, StdTransferHeadingChoosesTheLayoutAndAShortOneEndsTheData) {
    // A computer number at column 10 is read in the narrow layout only.
    const std::string b = "B         42\n";
    // With "A1" the 42 is read as the computer number. With "A2", or an "A" that has no digit
    // after it, the same line gives just the made-up name, so a complete heading without a layout
    // digit falls back to the wide layout.
    for (const auto& [heading, expected] :
         std::vector<std::pair<std::string, std::string>>{{"A1\n", "BarnName=0001 ComputerNumber=42"},
                                                          {"A2\n", "BarnName=0001"},
                                                          {"A\n", "BarnName=0001"}}) {
        CStdTransferFile reader;
        const ReadResult r = ReadAll(reader, Write("h.stf", heading + b));
        ASSERT_GE(r.records.size(), 2u) << heading;
        EXPECT_EQ(r.records[1], expected) << heading;
        // Two lines read in three passes make six records. Index 1 is the animal line of the first
        // pass, right after the blank record of the heading.
        EXPECT_EQ(r.records.size(), 6u) << heading;
    }
    // A heading cut short can only be the last line: every pass reads the data before it, and it
    // is listed once.
    for (const std::string& cut : {std::string("A"), std::string("\r\r")}) {
        CStdTransferFile reader;
        const ReadResult r = ReadAll(reader, Write("bad.stf", b + cut));
        // Here the data line comes first and the cut heading second, so each pass gives one record
        // and stops there. Index 1 is therefore the second pass's animal, still named 0001.
        EXPECT_EQ(r.records.size(), 3u) << cut;
        EXPECT_EQ(r.records[1], "BarnName=0001") << cut;
        EXPECT_EQ(r.error, "") << cut;
        // One message for three passes over the bad line, and no error: what was read before the
        // cut stays valid.
        EXPECT_EQ(r.messages,
                  std::vector<std::string>{"1 bad.stf, line 2: " +
                                           std::string(cut == "A" ? "The standard transfer file appears "
                                                                    "to be corrupt."
                                                                  : "Unrecognized file format: Empty "
                                                                    "line encountered")})
            << cut;
    }
}

TEST_F(ImportReaderFiles, StdTransferCalfOfAnUnknownDamIsNamedByItsCalving) {
    // A record of blanks, long enough to reach the calf columns, in which only the tested fields
    // are filled. No B line describes cow 7, so the reader has no barn name for the dam.
    std::string c(430, ' ');
    c.replace(0, 1, "C");
    c.replace(10, 7, "0000007");
    c.replace(25, 6, "230415");
    c.replace(422, 1, "1"); // calf slot 2, female, no barn name
    CStdTransferFile reader;
    const ReadResult r = ReadAll(reader, Write("calf.stf", "A1\n" + c + "\n"));
    // The first two passes give two records each for the heading and the C line. The third gives
    // three, with the calf last: 2 + 2 + 3 = 7.
    ASSERT_EQ(r.records.size(), 7u);
    // The calf's name is built from the dam's name, the calving date and the calf slot. With no
    // dam name it starts at the dash; in herd1.stf the same rule gives DAISY-20230415-2.
    EXPECT_EQ(r.records[6], "BarnName=-20230415-2 Birthday=2023-04-15 Gender=F");
}

TEST_F(ImportReaderFiles, StdTransferProgressCoversThreePasses) {
    // The loop is written out here because the percentage has to be taken after each record, which
    // a finished ReadResult no longer shows.
    CStdTransferFile reader;
    const std::string path = Write("p.stf", "A1\nB\nB\nB\n");
    reader.SetImportPath(path);
    ASSERT_TRUE(reader.Open(path));
    std::vector<int> percents;
    while (reader.ReadNextRecord())
        percents.push_back(reader.GetPercentDone());
    // The lines end at bytes 3, 5, 7 and 9 of 9. A third of each share, rounded down, is 11, 18,
    // 25 and 33, and every later pass adds 33 to these steps: the third line of the second pass
    // gives 33 + 25 = 58. The rounding makes the last value 99, not 100.
    EXPECT_EQ(percents, (std::vector<int>{11, 18, 25, 33, 44, 51, 58, 66, 77, 84, 91, 99}));
}

TEST(AgSource310File, FieldsInRecordOrder) {
    const ReadResult r = ReadFixture<C310File>("herd.310");
    ExpectRecords(
        r,
        {
            "BarnName=DAISY ComputerNumber=101 SpareText1=ST1 RegistrationNumber=HO123 StringNumber=5 "
            "Birthday=2019-03-15 SireRegistrationNumber=HOSIRE SireNAABCode=7HO1 DamBarnName=MOM "
            "DamRegistrationNumber=HODAM DryDate=2024-01-01 TestDate=2023-05-20 MilkWeight=65.4 "
            "FatPercent=3.8 "
            "ProteinPercent=3.1 SpareNumber1=1.5 SCC=150 SpareText2=ST2 CalvingDate=2023-04-15 "
            "TestLactation=3 "
            "SpareNumber2=1 SpareNumber3=2 SpareNumber4=3 SpareNumber5=4 SpareNumber6=5 BreedingSire=BSIRE "
            "SpareText3=ST3 BreedingDate=2023-05-01 SpareInt1=12 SpareInt2=34 OtherBreedingDate=2023-06-01 "
            "SpareText4=ST4",
            // Day 00 is the first; 30 February is no date; a date ending the line is read whole.
            "BarnName=BELLA ComputerNumber=102 Birthday=2020-01-01 CullDate=2024-01-01",
            "",
        });
    // The line that names no animal still counts as a record, delivered blank, and is reported by
    // file and line. The reader goes on without setting an error.
    EXPECT_EQ(r.messages, std::vector<std::string>{"1 herd.310, line 3: The line names no animal."});
}

TEST(RaleighDNLFile, VersionOneIdentitiesThenHistory) {
    // Two passes of five records: the first gives who the animals are, the second their tests and
    // events under the same names and numbers. Daisy's pregnancy date is estimated as 60 days
    // after her breeding, 2023-05-01 to 2023-06-30, and the notes say so.
    const ReadResult r = ReadFixture<CRaleighDNLFile>("herd1.dnl");
    ExpectRecords(
        r, {
               "",
               "BarnName=DAISY ComputerNumber=101 Birthday=2019-03-15 SireRegistrationNumber=HOSIRE001 "
               "SireNAABCode=7HO1234 DamBarnName=ROSE DamRegistrationNumber=HODAM0001",
               "BarnName=BELLA ComputerNumber=102 RegistrationNumber=HO2222222 StringNumber=05",
               "BarnName=GINA ComputerNumber=103",
               "",
               "",
               "BarnName=DAISY ComputerNumber=101 TestDate=2023-05-20 MilkWeight=85.4 FatPercent=3.8 "
               "ProteinPercent=3.1 "
               "SCC=150 CalvingDate=2023-04-15 BreedingDate=2023-05-01 ConfirmedPregnantDate=2023-06-30 "
               "EventNotes=PG date is estimated.",
               // The cull reason and notes are filled but not marked.
               "BarnName=BELLA ComputerNumber=102 CullDate=2024-01-05 MilkWeight=70 BreedingDate=2023-06-01",
               "BarnName=GINA ComputerNumber=103 DryDate=2024-02-01",
               "",
           });
    EXPECT_EQ(r.messages, (std::vector<std::string>{"0 Version 1 of DNL file detected",
                                                    "1 herd1.dnl, line 4: Unknown repro status: Z"}));
}

TEST(RaleighDNLFile, VersionTwoTakesTheFileDateAsTestDate) {
    // Four records in each of two passes. In this version a cull date comes with the identities of
    // the first pass, while version 1 delivers it with the history of the second.
    const ReadResult r = ReadFixture<CRaleighDNLFile>("herd2.dnl");
    ExpectRecords(
        r, {
               "",
               "BarnName=DAISY ComputerNumber=201 RegistrationNumber=HOUSA000000001 StringNumber=004 "
               "Birthday=2019-03-15 "
               "SireNAABCode=7HO1234 DamRegistrationNumber=HODAM001 VisibleID=V201 "
               "SireBarnName=BIGSIRE",
               "BarnName=BELLA ComputerNumber=202 CullDate=2024-01-05",
               "",
               "",
               "BarnName=DAISY ComputerNumber=201 DryDate=2024-01-01 TestDate=2023-05-20 MilkWeight=85 "
               "FatPercent=3.8 "
               "ProteinPercent=3.1 SCC=150 CalvingDate=2023-04-15 HeatDate=2023-05-05",
               "BarnName=BELLA ComputerNumber=202 BreedingDate=2023-06-01 EventNotes=Embryo transplant",
               "",
           });
    EXPECT_EQ(r.messages, std::vector<std::string>{"0 Version 2 of DNL file detected"});
}

TEST_F(ImportReaderFiles, DNLRefusesAnUnknownVersionAndEstimatesPregnancyNoLaterThanToday) {
    CRaleighDNLFile bad;
    // An unknown version stops the reader before the first record, since the columns of the lines
    // after it cannot be known.
    ReadResult r = ReadAll(bad, Write("bad.dnl", "3\n00101\n"));
    EXPECT_TRUE(r.records.empty());
    EXPECT_EQ(r.error, "bad.dnl, line 1: Unrecognized version of DNL file: 3");
    CRaleighDNLFile empty;
    r = ReadAll(empty, Write("empty.dnl", "\r\n00101\n"));
    EXPECT_EQ(r.error, "empty.dnl, line 1: Unrecognized file format: First line is empty");

    // The breeding must be recent enough for the estimate to fall in the future. An interval like
    // the 60 days seen in herd1.dnl would end 46 days from now, so the expected date is today
    // instead.
    const platform::DateTime recent = GetToday().AddDays(-14);
    char date[8];
    // Month, day and two-digit year, so 5 March 2024 becomes "030524". Six digits and the
    // terminator fit the eight bytes.
    std::snprintf(date, sizeof date, "%02d%02d%02d", recent.GetMonth(), recent.GetDay(),
                  recent.GetYear() % 100);
    std::string line(150, ' ');
    line.replace(0, 5, "00101");
    line.replace(137, 6, date);
    line.replace(143, 1, "O");
    CRaleighDNLFile reader;
    r = ReadAll(reader, Write("recent.dnl", "1\n" + line + "\n"));
    // Heading and animal line, read twice, make four records; the last one is the animal's
    // history.
    ASSERT_EQ(r.records.size(), 4u);
    EXPECT_EQ(r.records[3], "ComputerNumber=101 BreedingDate=" + vttest::ValueText(recent) +
                                " NegativePregnancyDate=" + vttest::ValueText(GetToday()) +
                                " EventNotes=Negative PG date is estimated.");
}

TEST(AgriTechReceiveFile, HeadingThenTestLines) {
    // The file is read in one pass, and its records carry no barn name: the computer number is all
    // there is to match them to an animal.
    const ReadResult r = ReadFixture<CAgriTechReceiveFile>("herd.rcn");
    ExpectRecords(r, {
                         "",
                         "ComputerNumber=101 TestDate=2023-05-20 MilkWeight=65.4 FatPercent=3.8 "
                         "ProteinPercent=3.1 SCC=150",
                         "ComputerNumber=102 DryDate=2024-02-01",
                         "ComputerNumber=103 CullDate=2024-01-05",
                     });
    EXPECT_TRUE(r.messages.empty());
}

TEST(CanadaDHIFile, DaisyFileAndTheThreeHistoryFiles) {
    // The expected texts ending in "(placeholder)" are records whose barn name the reader made up,
    // "Unknown" in the Daisy file and "Unknown Name" in the history files. The mark keeps such a
    // name apart from one read from the file.
    struct Case {
        int kind;
        const char* file;
        std::vector<std::string> records;
    } cases[] = {
        {CCanadaDHIFile::kDaisy,
         "herd.L12",
         {"BarnName=DAISY ComputerNumber=101 RegistrationNumber=HOCANF000001 Birthday=2019-03-15 "
          "CullDate=2024-01-05 "
          "TestDate=2023-05-20 MilkWeight=32.5 FatPercent=3.91 ProteinPercent=3.2 SCC=150 "
          "CalvingDate=2023-04-15 "
          "TestLactation=3 BreedingSire=SIRE2 BreedingDate=2023-06-20 SpareInt1=12 CullNotes=Mastistis/SCC "
          "DoNotBreed=1",
          "BarnName=Unknown ComputerNumber=102 Birthday=2020-01-01 BreedingDate=2023-06-20 "
          "BreedingSireID=SIRE3 "
          "(placeholder)"}},
        {CCanadaDHIFile::kCowIdentification,
         "canada-id.txt",
         {"BarnName=DAISY LONGNAME ComputerNumber=101 RegistrationNumber=HOCANF000001 Birthday=2019-03-15 "
          "SireRegistrationNumber=HOCANM000009 DamBarnName=ROSE DamRegistrationNumber=HOCANF000002 "
          "CullDate=2024-01-05 VisibleID=V101 SireBarnName=BIGSIRE CullNotes=Old age "
          "DateEnteredHerd=2019-03-15",
          "BarnName=Unknown Name ComputerNumber=102 Birthday=2020-01-01 (placeholder)"}},
        {CCanadaDHIFile::kTerminatedLactation,
         "canada-lact.txt",
         {"BarnName=DAISY ComputerNumber=101 DryDate=2021-11-01 CalvingDate=2021-01-01 LactationNumber=2 "
          "LactationMilk=10500 LactationFat=420 LactationProtein=350"}},
        {CCanadaDHIFile::kTestDetail,
         "canada-test.txt",
         {"BarnName=Unknown Name ComputerNumber=101 TestDate=2023-05-20 MilkWeight=32.5 FatPercent=3.91 "
          "ProteinPercent=3.2 SCC=150 CalvingDate=2023-04-15 (placeholder)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CCanadaDHIFile reader;
        // The kind has to be set before ReadAll opens the file, because it decides which columns
        // the lines are read by.
        reader.SetFileKind(c.kind);
        const ReadResult r = ReadAll(reader, Fixture(c.file));
        ExpectRecords(r, c.records);
        EXPECT_TRUE(r.messages.empty());
    }
    // Code 25 has a text while 0 and its neighbour 26 have none: a code without a reason gives an
    // empty string, not an error.
    EXPECT_EQ(CCanadaDHIFile::GetCullReasonText(25), "Reproductive");
    EXPECT_EQ(CCanadaDHIFile::GetCullReasonText(0), "");
    EXPECT_EQ(CCanadaDHIFile::GetCullReasonText(26), "");
}

TEST(PADHIAFile, AnimalLactationAndTestFiles) {
    // Daisy's confirmed pregnancy is estimated as 30 days after the breeding of 2023-05-01, which
    // gives 2023-05-31. The other breeding date, 2023-06-01, has no part in it.
    const ReadResult animals = ReadFixture<CPADHIAFile>("HERD.tmb");
    ExpectRecords(animals,
                  {
                      "BarnName=DAISY ComputerNumber=101 RegistrationNumber=HO1234567 Birthday=2019-03-15 "
                      "SireRegistrationNumber=HOSIRE001 DamRegistrationNumber=HODAM0001 "
                      "CalvingDate=2023-04-15 TestLactation=3 "
                      "BreedingDate=2023-05-01 SpareInt1=12 OtherBreedingDate=2023-06-01 VisibleID=V101 "
                      "ConfirmedPregnantDate=2023-05-31 BreedingSireID=7HO1234 EventNotes=Confirmed pregnant "
                      "date is estimated.",
                      "BarnName=BELLA ComputerNumber=102",
                  });
    // Cow 101's dry date is 200 days after her calving. Cow 102 calves in 2049, which keeps her
    // dry date in the future, so this expectation depends on the clock of the machine and holds
    // until then.
    const ReadResult lactations = ReadFixture<CPADHIAFile>("HERD.LDP");
    // A dry date still to come is not delivered.
    ExpectRecords(lactations,
                  {"ComputerNumber=101 DryDate=2023-07-20 CalvingDate=2023-01-01 LactationNumber=3 "
                   "LactationMilk=21000 LactationFat=800 LactationProtein=650",
                   "ComputerNumber=102 CalvingDate=2049-01-01"});
    const ReadResult tests = ReadFixture<CPADHIAFile>("HERD.LDT");
    ExpectRecords(tests, {"ComputerNumber=101 TestDate=2023-05-20 MilkWeight=65.4 FatPercent=3.8 "
                          "ProteinPercent=3.1 SCC=150"});

    // No file is opened here, so the paths need not exist. The kind follows from the extension in
    // either case of letters, and LDT and LDR share kind 2. One reader takes all the paths in
    // turn, so each new path must replace the kind found before.
    CPADHIAFile reader;
    for (const auto& [path, kind] : std::vector<std::pair<std::string, int>>{{"/PA/HERD.tmb", 0},
                                                                             {"/pa/herd.ldp", 1},
                                                                             {"/pa/x.Ldt", 2},
                                                                             {"/pa/x.ldr", 2},
                                                                             {"/pa/x.txt", 3}}) {
        reader.SetImportPath(path);
        EXPECT_EQ(reader.GetFileKind(), kind) << path;
    }
}

// Each reader on its fixture, mutated at random many times over: whatever the bytes, it ends,
// never crashes, and delivers only sound values.
TEST_F(ImportReaderFiles, ReadersSurviveMutatedFiles) {
    // Each case has a function that makes its reader and not a reader itself, because every round
    // needs a fresh one with the same settings; state left by one damaged file must not reach the
    // next.
    struct Case {
        const char* file;
        std::function<std::unique_ptr<CImportFile>()> make;
    } cases[] = {
        {"herd1.stf", [] { return std::make_unique<CStdTransferFile>(); }},
        {"herd2.stf", [] { return std::make_unique<CStdTransferFile>(); }},
        {"herd.310", [] { return std::make_unique<C310File>(); }},
        {"herd1.dnl", [] { return std::make_unique<CRaleighDNLFile>(); }},
        {"herd2.dnl", [] { return std::make_unique<CRaleighDNLFile>(); }},
        {"herd.rcn", [] { return std::make_unique<CAgriTechReceiveFile>(); }},
        {"herd.L12", [] { return std::make_unique<CCanadaDHIFile>(); }},
        {"canada-id.txt",
         [] {
             auto r = std::make_unique<CCanadaDHIFile>();
             r->SetFileKind(CCanadaDHIFile::kCowIdentification);
             return r;
         }},
        {"HERD.tmb", [] { return std::make_unique<CPADHIAFile>(); }},
        {"HERD.LDP", [] { return std::make_unique<CPADHIAFile>(); }},
        {"custom.csv",
         [] {
             auto r = std::make_unique<CCustomImportFile>(nullptr, platform::DateTime(2024, 2, 1));
             r->SetUseSemicolons(true);
             r->SetNumSkipLines(2);
             r->SetDateFormat(6);
             for (int type : {1, 3, 18, 6, 25, 28, 26})
                 r->AddField(type, 0, 0);
             return r;
         }},
        {"custom.txt",
         [] {
             auto r = std::make_unique<CCustomImportFile>(nullptr, platform::DateTime(2024, 2, 1));
             r->SetDelimited(false);
             r->SetNumSkipLines(1);
             // Each triple is a field type with its first and last column. The last one runs
             // backwards, from 40 to 30, so the reader must also get through a definition whose
             // range is reversed.
             for (auto [type, first, last] :
                  {std::tuple{2, 0, 3}, {1, 4, 13}, {13, 14, 21}, {3, 23, 26}, {14, 28, 30}, {28, 40, 30}})
                 r->AddField(type, first, last);
             return r;
         }},
        {"transfer.vtf", [] { return std::make_unique<CVantoraTransferFile>(nullptr); }},
        {"greenoak-old.csv",
         [] { return std::make_unique<CGreenoakFile>(nullptr, CGreenoakFile::kOldFormat); }},
        {"greenoak.csv",
         [] { return std::make_unique<CGreenoakFile>(nullptr, CGreenoakFile::kCurrentFormat); }},
        {"24011505301.aic", [] { return std::make_unique<CAICSessionFile>(nullptr); }},
        {"boumatic.txt", [] { return std::make_unique<CBoumatic18101File>(platform::DateTime(2024, 2, 1)); }},
        {"germainia.txt", [] { return std::make_unique<CGermainiaFile>(); }},
        {"dairyplan.txt", [] { return std::make_unique<CDairyPlanFile>(platform::DateTime(2024, 2, 1)); }},
        {"gallenberger.prt", [] { return std::make_unique<CGallenbergerPRTFile>(); }},
    };
    // The seed is fixed, so a failing round comes back on the next run with the same standard
    // library. All cases draw from this one generator: adding or moving a case changes the edits
    // made to the cases after it.
    std::mt19937 random(20261217);
    // Gives a number from 0 to n - 1. Without the test for zero, n - 1 would wrap round to the
    // largest size_t.
    auto pick = [&](size_t n) {
        return n == 0 ? size_t(0) : std::uniform_int_distribution<size_t>(0, n - 1)(random);
    };
    // A byte drawn from all 256 is one of these 20 only about once in 13 times, so they get an
    // edit of their own.
    const std::string likely = "0123456789/ .\n\r\"-,AZ";
    for (const auto& c : cases) {
        std::ifstream in(Fixture(c.file), std::ios::binary);
        const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A fixture that cannot be opened reads as empty text, and the rounds would then pass
        // without testing the format.
        ASSERT_FALSE(original.empty()) << c.file;
        for (int round = 0; round < 300; ++round) {
            // Each round starts from the intact file. Damage that piled up over 300 rounds would
            // soon leave nothing the reader recognises.
            std::string bytes = original;
            const int edits = 1 + static_cast<int>(pick(4));
            for (int e = 0; e < edits; ++e) {
                // The position may be the end of the text, where erase and insert are still valid.
                // The two edits that overwrite a byte check for it, and then change nothing.
                const size_t at = pick(bytes.size() + 1);
                switch (pick(6)) {
                case 0: // any byte
                    if (at < bytes.size())
                        bytes[at] = static_cast<char>(pick(256));
                    break;
                case 1: // a byte these formats give meaning to
                    if (at < bytes.size())
                        bytes[at] = likely[pick(likely.size())];
                    break;
                case 2:
                    // Takes out up to 39 bytes, fewer near the end, which shifts the columns of
                    // what follows or joins two lines.
                    bytes.erase(at, pick(40));
                    break;
                case 3:
                    bytes.insert(at, pick(30), likely[pick(likely.size())]);
                    break;
                case 4:
                    // Cuts the file off at this point, possibly down to nothing; the edits after
                    // it then work on an empty text.
                    bytes.resize(at);
                    break;
                case 5: { // a copy of one stretch elsewhere, such as a line twice
                    const size_t from = pick(bytes.size() + 1);
                    bytes.insert(at, bytes.substr(from, pick(200)));
                    break;
                }
                }
            }
            // A new name each round: rewriting one file in place makes the file system flush it.
            // A session file keeps its name, which carries its date; the rounds take folders.
            const std::string name = std::string(c.file) == "24011505301.aic"
                                         ? std::to_string(round) + "/" + c.file
                                         : std::to_string(round) + c.file;
            // The session file's name holds a folder for the round, such as "7/24011505301.aic",
            // and that folder has to exist before the file is written.
            if (name.find('/') != std::string::npos)
                QDir(m_dir.path()).mkpath(QString::number(round));
            const std::string path = Write(name, bytes);
            std::unique_ptr<CImportFile> reader = c.make();
            reader->SetImportPath(path);
            reader->SetMessageCallback([](int, const std::string&) { return true; });
            ASSERT_TRUE(reader->Open(path));
            int records = 0;
            // The loop ends when the data does or when the reader refuses the file. The error text
            // is not looked at, since both are acceptable ends for a damaged file.
            while (reader->ReadNextRecord()) {
                // An empty text means that the record is sound. This is checked on each record as
                // it comes, so the message can name the round and the record.
                const std::string fault = vttest::RecordFault(reader->GetRecord());
                ASSERT_EQ(fault, "") << c.file << " round " << round << " record " << records;
                const int percent = reader->GetPercentDone();
                ASSERT_TRUE(percent >= 0 && percent <= 100) << c.file << " round " << round;
                // Turns a reader that keeps delivering records into a failure: the 5000th record
                // of one file stops the test.
                ASSERT_LT(++records, 5000) << c.file << " round " << round << ": the reader does not end";
            }
        }
    }
}

// A bad animal line at the end of a parlour server file ends its data with a warning; the same
// line before other animal lines refuses the file.
TEST_F(ImportReaderFiles, ParlourServerBadLastAnimalLineEndsTheData) {
    const std::string heading = "h1\nh2\nh3\nh4\nh5\n";
    const std::string daisy = "Animal#,5,Name,Daisy\n";
    {
        CGreenoakFile reader(nullptr, CGreenoakFile::kCurrentFormat);
        // Only a blank line follows the bad one, so it counts as the last animal line. Daisy is
        // kept and the complaint arrives as a message.
        const ReadResult r = ReadAll(reader, Write("ps.csv", heading + daisy + "garbage\n\n"));
        EXPECT_EQ(r.records.size(), 1u);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.messages, std::vector<std::string>{"1 ps.csv, line 7: This file does not appear to be a "
                                                       "Greenoak Parlour Server export file."});
    }
    CGreenoakFile reader(nullptr, CGreenoakFile::kCurrentFormat);
    // With Daisy's line after it, the bad line stands in the middle of the animals. The same words
    // now come as the error, without the leading number of a message.
    const ReadResult r = ReadAll(reader, Write("ps.csv", heading + daisy + "garbage\n" + daisy));
    EXPECT_EQ(r.error,
              "ps.csv, line 7: This file does not appear to be a Greenoak Parlour Server export file.");
}

// A transfer file made of nothing but nesting is refused before it is parsed.
TEST_F(ImportReaderFiles, TransferFileNestedDeeperThanTheFormatIsRefused) {
    std::string xml = "<?xml version=\"1.0\"?><Vantora>";
    for (int i = 0; i < 200000; ++i)
        xml += "<a>";
    // Every element is closed again, so the text is well-formed XML and its depth is the one thing
    // left to refuse it for. Code that called itself once per level would need 200,000 nested
    // calls here.
    for (int i = 0; i < 200000; ++i)
        xml += "</a>";
    xml += "</Vantora>";
    CVantoraTransferFile reader(nullptr);
    const ReadResult r = ReadAll(reader, Write("deep.vtf", xml));
    EXPECT_TRUE(r.records.empty());
    EXPECT_EQ(r.error, "The file deep.vtf is not a transfer file: its elements are nested deeper than any "
                       "transfer file's.");
}
