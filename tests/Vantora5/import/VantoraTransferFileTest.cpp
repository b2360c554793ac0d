/*
 * Takes a herd through the transfer file in both directions: it is written out and compared with a
 * stored file, read back as records, and imported into other herds whose tables are compared with
 * the source. The fixture builds the source herd from one SQL script before each test, and its
 * Write and Read helpers run the writer and the reader, leaving error text and messages behind for
 * the test to check. Many expected strings and numbers come straight from that script, so a
 * changed row there must be carried into them and into the stored file. The later tests put
 * hand-written XML on disk to reach input the writer does not produce.
 */
#include "import/VantoraTransferFile.h"

#include "ImportReading.h"
#include "database/Globals.h"
#include "import/ImportData.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "platform/core/FileReplacer.h"
#include "support/HerdFixture.h"
#include "support/RecordingImport.h"
#include "support/TestHerdDocument.h"

#include <QFile>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>

namespace {

using platform::DateTime;
using Rows = std::vector<std::vector<std::string>>;

std::string Fixture(const std::string& name) {
    return vttest::ImportFixture(name);
}

// Binary mode keeps line endings as they are on disk, which a byte comparison needs. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Daisy calved, was bred (with a sire), checked pregnant (a note holding a control byte) and
// vaccinated (a note of markup characters); a dry-off is planned. She has a test day and a
// parlour day of two milkings. Bo is a bull with nothing recorded; 3 stays at home.
const char* const kHerdSql = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, Birthday, DoNotBreed, PreviousLactations, USAIN, Tag,
                        RegistrationNumber, OtherSireID) VALUES
        (1, 'Daisy & Dé', 4, 'F', 20200315000000, 0, 0, '840000000000001', 'T1', 'HO123', 'HOSIRE'),
        (2, 'Bo', 4, 'M', 20210601000000, 0, 0, NULL, NULL, NULL, NULL),
        (3, 'Home', 4, 'F', 20200101000000, 0, 0, NULL, NULL, NULL, NULL);
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes) VALUES
        (1, 1, 20230110000000, 0, 3000006, NULL),
        (2, 1, 20230201000000, 0, 3000008, 'O''Neil "x" <b>'),
        (3, 1, 20230301000000, 0, 3000002, NULL),
        (4, 1, 20230415000000, 0, 3000004, 'Line' || char(1) || 'one'),
        (5, 1, 20231001000000, 1, 3000007, NULL);
    INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue, ArgPromptDuplicate) VALUES
        (3, 1, '', 'Sire Barn Name'), (3, 3, 'HO777', 'Sire Registration ID');
    INSERT INTO Test (TestID, TestDate, TestNotes, TestType, UseIndividualMilkings) VALUES
        (1, 20230210000000, '', 0, 0), (2, 20230310000000, '', 0, 1);
    INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity, FatQuantity, ProteinQuantity, SCC) VALUES
        (1, 1, 1, 65.5, 2.62, 1.965, 150), (1, 2, 1, 60, 2.4, 1.8, NULL);
    INSERT INTO Parlor (AnimalID, TestID, Milking, MilkQuantity, FatQuantity, ProteinQuantity, SCC, MilkingTime,
                        PeakTemperature, TemperatureFlag, PeakFlowRate, SCCIndication, Conductivity) VALUES
        (1, 2, 1, 30, 1.2, 0.9, NULL, 320, 101.5, 2, 9, 'High', 55),
        (1, 2, 2, 30, 1.2, 0.9, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
)sql";

using TransferImport = vttest::RecordingImport;

// GoogleTest makes a new object of this class for each test, so the folder, the herd, the error
// text and the message list start afresh each time.
class TransferFile : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", kHerdSql);
        doc = Open(path);
    }
    // Event types and then animals are loaded into the object list, because Write looks its
    // animals up there by ID. The caller owns the returned document.
    static std::unique_ptr<vttest::TestHerdDocument> Open(const std::string& file) {
        auto d = std::make_unique<vttest::TestHerdDocument>(file);
        CEventType::LoadAll(d.get(), d->GetObjectList());
        d->LoadAnimals();
        return d;
    }
    // Writes the animals; false with the writer's error text.
    bool Write(vttest::TestHerdDocument& herd, const std::string& file, std::vector<int> ids) {
        CVantoraTransferFile writer(&herd);
        writer.SetImportPath(file);
        // The order is BeginWrite, one WriteAnimal for each ID, then EndWrite. After the first
        // failure ok stays false and the remaining steps are skipped. An ID that the object list
        // does not hold is passed over and does not count as a failure.
        bool ok = writer.BeginWrite();
        for (int id : ids)
            if (ok)
                if (auto* animal = herd.GetObjectList().FindByID<CAnimal>(id))
                    ok = writer.WriteAnimal(*animal);
        ok = ok && writer.EndWrite();
        // The text is copied while the writer still exists, and it replaces whatever an earlier
        // Write left in the member.
        error = writer.GetErrorText();
        return ok;
    }
    // Messages are added to the fixture's list and not cleared, so a test that reads twice sees
    // both sets.
    std::vector<std::string> Read(CHerdDocument* herd, const std::string& file,
                                  std::string* readError = nullptr) {
        CVantoraTransferFile reader(herd);
        reader.SetImportPath(file);
        reader.SetMessageCallback([this](int severity, const std::string& text) {
            messages.push_back(std::to_string(severity) + " " + text);
            return true;
        });
        // Opening is expected to succeed even for the broken files below. Their refusal shows up
        // later, as no records and an error text once ReadNextRecord has returned false.
        EXPECT_TRUE(reader.Open(file));
        std::vector<std::string> records;
        while (reader.ReadNextRecord())
            records.push_back(vttest::RecordText(reader.GetRecord()));
        if (readError)
            *readError = reader.GetErrorText();
        return records;
    }
    std::string Put(const std::string& name, const std::string& bytes) {
        const std::string file = folder.Path(name);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out. Writing to the same name again replaces the old
        // contents.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // Declared before doc, so it is destroyed after it: the document is gone before its folder
    // goes.
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    std::string error;
    std::vector<std::string> messages;
};

} // namespace

TEST_F(TransferFile, WriterMatchesTheGoldenFileByteForByte) {
    const std::string file = folder.Path("out.vtf");
    // Animal 3 is left out of the ID list, so Home must not appear in the stored file either.
    ASSERT_TRUE(Write(*doc, file, {1, 2})) << error;
    const std::string actual = ReadBytes(file);
    EXPECT_EQ(actual, ReadBytes(Fixture("transfer.vtf")));
    // The control byte of the pregnancy check's note is left out, so the file stays well-formed.
    EXPECT_EQ(actual.find('\x01'), std::string::npos);

    // A metric herd writes kilograms under "Liters"; the percentages do not change.
    doc->settings.UseMetricMeasurements = true;
    ASSERT_TRUE(Write(*doc, file, {1}));
    const std::string metric = ReadBytes(file);
    // The 65.5 pounds of the first test day become 65.5 x 0.4536 = 29.71 kilograms. Fat is 2.62 /
    // 65.5 = 4.00 percent and protein 1.965 / 65.5 = 3.00 percent, ratios that no change of unit
    // can alter.
    EXPECT_NE(
        metric.find("<Test Date=\"20230210\" MilkWt=\"29.71\" Units=\"Liters\" Fat=\"4.00\" Protein=\"3.00\" "
                    "SCC=\"150\" />"),
        std::string::npos)
        << metric;
}

TEST_F(TransferFile, AFullDiskFailsTheExportAndKeepsThePreviousFile) {
    const std::string file = folder.Path("out.vtf");
    std::ofstream(file, std::ios::binary) << "old file";
    {
        // The fault lasts only for this inner block, so the checks after it run with ordinary file
        // access.
        platform::testing::ScopedFileFault full(platform::testing::FileStep::Write);
        EXPECT_FALSE(Write(*doc, file, {1, 2}));
    }
    EXPECT_EQ(error, "Cannot write to file " + file + ": No space left on device");
    // The old bytes can survive only if the target is left alone until the new contents have been
    // written in full.
    EXPECT_EQ(ReadBytes(file), "old file");
}

TEST_F(TransferFile, ReaderTurnsEachAnimalIntoItsRecords) {
    const std::vector<std::string> records = Read(doc.get(), Fixture("transfer.vtf"));
    const std::string daisy = "BarnName=Daisy & Dé";
    const std::string named = daisy + " RFID=840000000000001";
    // The input is the stored file, not one written by this test, so a failure here points at the
    // reader. Daisy gives seven records and Bo one. Each of Daisy's repeats her name and RFID,
    // because a record has to identify its animal by itself. A milking's percentages come from its
    // own weights: 1.2 / 30 is 4 and 0.9 / 30 is 3. Columns that are NULL in the herd, such as the
    // second milking's time, leave no field in the record.
    EXPECT_EQ(records,
              (std::vector<std::string>{
                  "BarnName=Daisy & Dé RegistrationNumber=HO123 Birthday=2020-03-15 VisibleID=T1 "
                  "BreedID=4 Gender=F RFID=840000000000001",
                  // Calving, breeding with its sire, the pregnancy check with its note; the
                  // vaccination is no event the import applies and the dry-off is planned.
                  "BarnName=Daisy & Dé CalvingDate=2023-01-10 RFID=840000000000001",
                  "BarnName=Daisy & Dé BreedingDate=2023-03-01 BreedingSireID=HO777 RFID=840000000000001",
                  "BarnName=Daisy & Dé ConfirmedPregnantDate=2023-04-15 EventNotes=Lineone "
                  "RFID=840000000000001",
                  // The test day; the parlour day comes as its two milkings only.
                  "BarnName=Daisy & Dé TestDate=2023-02-10 MilkWeight=65.5 FatPercent=4 "
                  "ProteinPercent=3 SCC=150 RFID=840000000000001",
                  "BarnName=Daisy & Dé TestDate=2023-03-10 MilkWeight=30 FatPercent=4 ProteinPercent=3 "
                  "MilkingNumber=1 MilkingTime=320 PeakTemperature=101.5 RFID=840000000000001 "
                  "TemperatureFlag=2 PeakFlowRate=9 SCCIndication=High Conductivity=55",
                  "BarnName=Daisy & Dé TestDate=2023-03-10 MilkWeight=30 FatPercent=4 ProteinPercent=3 "
                  "MilkingNumber=2 RFID=840000000000001",
                  "BarnName=Bo Birthday=2021-06-01 BreedID=4 Gender=M",
              }));
    // Passing over the vaccination and the planned dry-off is silent: neither produces a message.
    EXPECT_TRUE(messages.empty());
}

TEST_F(TransferFile, WriterReaderAndImportMoveAnimalsIntoAnotherHerdUnchanged) {
    const std::string file = folder.Path("move.vtf");
    ASSERT_TRUE(Write(*doc, file, {1, 2})) << error;

    // This herd is made without SQL, so the animals found in it later come from the import.
    const std::string otherPath = vttest::MakeHerdFile(folder, "other.hrdx");
    auto other = Open(otherPath);
    TransferImport engine(*other);
    ASSERT_TRUE(engine.ImportFiles({file}, 19)) << engine.GetErrorText();

    const auto rows = [](const std::string& herd, const std::string& sql) {
        return vttest::ReadRows(herd, sql);
    };
    // The tag travels in the file but the import does not apply it.
    const std::string animals =
        "SELECT BarnName, Sex, Birthday, USAIN, RegistrationNumber, BreedID FROM Animal "
        "ORDER BY BarnName";
    Rows before = rows(path, animals + "");
    // Home was not written to the file, so its row is taken out of the expected ones. Animals are
    // matched by name and not by AnimalID, which the receiving herd may number differently.
    before.erase(std::remove_if(before.begin(), before.end(), [](const auto& r) { return r[0] == "Home"; }),
                 before.end());
    EXPECT_EQ(rows(otherPath, animals), before);
    const std::string events =
        "SELECT a.BarnName, e.EventTypeID, e.EventDate FROM Event e JOIN Animal a USING "
        "(AnimalID) WHERE e.IsFutureEvent = 0 AND e.EventTypeID IN (3000002, 3000004, 3000006) "
        "ORDER BY e.EventDate";
    // The query names the three event types that the import applies, so Daisy's vaccination drops
    // out on the source side as well.
    EXPECT_EQ(rows(otherPath, events), rows(path, events));
    EXPECT_EQ(rows(otherPath, "SELECT ArgValue FROM EventArg WHERE EventTypeArgID = 3"), (Rows{{"HO777"}}));
    const std::string weights =
        "SELECT t.TestDate, l.MilkQuantity, round(l.FatQuantity, 4), "
        "round(l.ProteinQuantity, 4), l.SCC FROM Lactation l JOIN Test t USING (TestID) "
        "ORDER BY t.TestDate";
    // The file carries percentages, so the quantities are worked out again on import: 4 percent of
    // 65.5 gives 2.62. Rounding to four places absorbs floating-point noise. The parlour day
    // travels as two milkings only, so its Lactation row has to be rebuilt from them: 30 + 30 = 60
    // pounds of milk and 1.2 + 1.2 = 2.4 of fat.
    EXPECT_EQ(rows(otherPath, weights), rows(path, weights));
    const std::string sessions = "SELECT t.TestDate, p.Milking, p.MilkQuantity, round(p.FatQuantity, 4), "
                                 "p.MilkingTime, p.PeakTemperature, p.TemperatureFlag, p.PeakFlowRate, "
                                 "p.SCCIndication, p.Conductivity FROM Parlor p JOIN Test t USING (TestID) "
                                 "ORDER BY t.TestDate, p.Milking";
    EXPECT_EQ(rows(otherPath, sessions), rows(path, sessions));
    // The pregnancy check's note comes back without its control byte.
    EXPECT_EQ(
        rows(otherPath, "SELECT EventNotes FROM Event WHERE EventTypeID = 3000004 AND IsFutureEvent = 0"),
        (Rows{{"Lineone"}}));

    // A metric herd's file moves the same weights into a herd that keeps pounds.
    doc->settings.UseMetricMeasurements = true;
    ASSERT_TRUE(Write(*doc, file, {1}));
    const std::string thirdPath = vttest::MakeHerdFile(folder, "third.hrdx");
    auto third = Open(thirdPath);
    third->settings.UseMetricMeasurements = true;
    TransferImport metric(*third);
    ASSERT_TRUE(metric.ImportFiles({file}, 19)) << metric.GetErrorText();
    // One decimal is as close as this trip allows, because the file keeps two decimals of a
    // kilogram: 29.71 / 0.4536 is 65.498, which rounds to 65.5. Each milking of 30 pounds becomes
    // 13.61 kilograms and returns as 30.004, so the day's sum rounds to 60.0.
    EXPECT_EQ(rows(thirdPath, "SELECT round(MilkQuantity, 1) FROM Lactation ORDER BY TestID"),
              (Rows{{"65.5"}, {"60.0"}}));
}

TEST_F(TransferFile, BrokenFilesAreRefusedWithAReason) {
    const struct {
        const char* bytes;
        const char* error;
    } cases[] = {
        {"<Herd></Herd>", "Root node of XML document is not 'Vantora'"},
        {"<Vantora><Animal>",
         "Cannot parse XML document: Premature end of document. Source was '<Vantora><Animal>' "
         "(line 1)"},
        {"<?xml version=\"1.0\"?>\r\n<!DOCTYPE x [<!ENTITY e SYSTEM "
         "\"file:///etc/passwd\">]>\r\n<Vantora>&e;</Vantora>",
         "Cannot parse XML document: document type declarations are not accepted. Source was 'x [<!ENTITY e "
         "SYSTEM "
         "\"file:///etc/passwd\">]' (line 2)"},
    };
    for (const auto& c : cases) {
        std::string readError;
        EXPECT_TRUE(Read(doc.get(), Put("bad.vtf", c.bytes), &readError).empty()) << c.bytes;
        // Forty characters reach as far as "Premature end" and "document type", enough to tell the
        // reasons apart without depending on the source text and line number behind them. The root
        // node message loses its last two characters here and is compared whole at the end of the
        // test.
        EXPECT_EQ(readError.substr(0, 40), std::string(c.error).substr(0, 40)) << c.bytes;
    }
    // The import says so rather than reporting a file of no records.
    TransferImport engine(*doc);
    EXPECT_FALSE(engine.ImportFiles({Put("bad.vtf", "<Herd/>")}, 19));
    EXPECT_EQ(engine.GetErrorText(), "Root node of XML document is not 'Vantora'");
}

TEST_F(TransferFile, ReaderEdgeCases) {
    const std::string file = Put("edge.vtf", R"(<Vantora><Version Major="6" Minor="0" Release="A"/>
<Animal/>
<Animal>
 <Property Name="Barn Name" Type="1">Ann</Property>
 <Property Name="Gender" Type="4">Male</Property>
 <Property Name="Birthday" Type="3">2020-01-1</Property>
 <Property Name="Date Left Herd" Type="3">20231301</Property>
 <Property Name="Computer Number" Type="0">12</Property>
 <Event Name="BREEDING" Date="20230301"><EventArg Name="Sire Registration ID"></EventArg></Event>
 <Event Name="Dry Off" Date="2023-03-01"/>
 <Test Date="20230210" MilkWt="0" Fat="4" SCC="200"/>
 <Test Date="20230211" MilkWt="30x" Fat="abc" SCC="-5"/>
</Animal></Vantora>)");
    // The reader is driven directly and not through Read, because GetPercentDone has to be sampled
    // after each record.
    CVantoraTransferFile reader(doc.get());
    reader.SetImportPath(file);
    ASSERT_TRUE(reader.Open(file));
    std::vector<std::string> records;
    std::vector<int> percents;
    reader.SetMessageCallback([this](int severity, const std::string& text) {
        messages.push_back(std::to_string(severity) + " " + text);
        return true;
    });
    while (reader.ReadNextRecord()) {
        records.push_back(vttest::RecordText(reader.GetRecord()));
        percents.push_back(reader.GetPercentDone());
    }
    // The first animal is empty and still gives a record. "2020-01-1" lacks a digit and "20231301"
    // has a month 13, so both dates are dropped. The event name matches in capitals, and an empty
    // sire leaves no sire field. The dry-off keeps its record but loses its dashed date. With a
    // milk weight of 0, the fat and SCC beside it are dropped too. "30x" is read as 30, while
    // "abc" and -5 give nothing.
    EXPECT_EQ(records, (std::vector<std::string>{
                           "",
                           // Dates that are not yyyymmdd days of the calendar are no dates.
                           "BarnName=Ann Gender=M",
                           "BarnName=Ann BreedingDate=2023-03-01",
                           "BarnName=Ann",
                           "BarnName=Ann TestDate=2023-02-10",
                           "BarnName=Ann TestDate=2023-02-11 MilkWeight=30",
                       }));
    // Six records are read, and the percentage is cut to a whole number: 1 of 6 gives 16, 5 of 6
    // gives 83.
    EXPECT_EQ(percents, (std::vector<int>{16, 33, 50, 66, 83, 100}));
    EXPECT_EQ(messages.size(), 1u);
}

// A metric herd's file holds kilograms under "Liters": they are taken as the file gives them,
// converted once, and judged in kilograms, so a 140 kg test a metric herd recorded imports and a
// 160 kg one is named as the file gives it. Pounds stay pounds, whatever the import's metric option.
TEST_F(TransferFile, WeightsAreJudgedAndConvertedInTheUnitTheFileNames) {
    const std::string file = Put("metric.vtf", R"(<Vantora><Version Major="5" Minor="7" Release="C"/>
<Animal>
 <Property Name="Barn Name" Type="1">Kay</Property>
 <Test Date="20240105" MilkWt="140" Units="Liters" Fat="4.00" Protein="3.00"/>
 <Test Date="20240106" MilkWt="160" Units="Liters" Fat="4.00"/>
 <Test Date="20240107" MilkWt="310" Units="Pounds" Fat="4.00"/>
</Animal></Vantora>)");
    TransferImport engine(*doc);
    engine.MetricUnits = true;
    // Refusing one test day does not fail the file, so the import still reports success.
    ASSERT_TRUE(engine.ImportFiles({file}, 19)) << engine.GetErrorText();
    // 140 / 0.4536 is 308.642 pounds, of which 4 percent is 12.346 and 3 percent 9.259. The 310
    // pound test has no protein and stores NULL. Had the metric option turned it into kilograms,
    // it would exceed the refused 160 and be missing here. The row for January 6 is absent because
    // that test was refused.
    EXPECT_EQ(
        (Rows{{"20240105000000", "308.642", "12.346", "9.259"}, {"20240107000000", "310.0", "12.4", "NULL"}}),
        vttest::ReadRows(path,
                         "SELECT t.TestDate, ROUND(l.MilkQuantity, 3), ROUND(l.FatQuantity, 3), "
                         "ROUND(l.ProteinQuantity, 3) FROM Lactation l JOIN Test t USING (TestID) "
                         "JOIN Animal a USING (AnimalID) WHERE a.BarnName = 'Kay' ORDER BY t.TestDate"));
    EXPECT_NE(
        engine.messages.end(),
        std::find(engine.messages.begin(), engine.messages.end(),
                  "1 metric.vtf, animal Kay: The milk weight 160.00 is more than a cow can give; it was "
                  "not imported."))
        << ::testing::PrintToString(engine.messages);
}
