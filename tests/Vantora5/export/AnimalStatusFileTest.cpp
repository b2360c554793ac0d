// The PC-DART status file: the columns of an animal line, the file's date, the lines that are
// skipped or kept without a status date, and the files that are refused.
#include "export/AnimalStatusFile.h"

#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using platform::DateTime;
using Result = CAnimalStatusFile::LoadResult;

// Columns 19-26 hold the date of the file.
const std::string kHeader = "PCDART HERD 12345 20240315";

struct Loaded {
    Result result;
    CAnimalStatusRecordList list;
    DateTime fileDate;
    std::string error;
};

class AnimalStatusFileTest : public ::testing::Test {
protected:
    Loaded Load(
        const std::string& bytes, std::function<bool()> keepGoing = [] { return true; }) {
        const std::string path = folder.Path("herd.pcd");
        std::ofstream(path, std::ios::binary) << bytes;
        Loaded loaded;
        loaded.result = CAnimalStatusFile::Load(path, loaded.list, loaded.fileDate, keepGoing, loaded.error);
        return loaded;
    }
    vttest::TempFolder folder;
};

TEST_F(AnimalStatusFileTest, TheWorkedExampleAndEveryColumnOfALine) {
    for (const char* end : {"\n", "\r\n"}) {
        const std::string e = end;
        const Loaded loaded = Load(kHeader + e + "  12302" + "20240101" + e +
                                   // number, lactation, status date, extra number and date, two codes,
                                   // registration, one unread column, barn name, birthday, dam, sire
                                   "  456"
                                   "03"
                                   "20231201"
                                   "07"
                                   "20231115"
                                   "A"
                                   "B"
                                   "HO1234567"
                                   "x"
                                   "Rosa   "
                                   "20200301"
                                   "HODAM0001"
                                   "HOSIRE001" +
                                   e);
        ASSERT_EQ(loaded.result, Result::Done) << loaded.error;
        EXPECT_EQ(loaded.fileDate, DateTime(2024, 3, 15));
        ASSERT_EQ(loaded.list.size(), 2u);
        const CAnimalStatusRecord& a = *loaded.list[0];
        EXPECT_EQ(a.ComputerNumber, 123);
        EXPECT_EQ(a.CurrentLactation, 2);
        EXPECT_EQ(a.StatusDate, DateTime(2024, 1, 1));
        EXPECT_TRUE(a.FromStatusFile);
        const CAnimalStatusRecord& b = *loaded.list[1];
        EXPECT_EQ(b.ComputerNumber, 456);
        EXPECT_EQ(b.CurrentLactation, 3);
        EXPECT_EQ(b.StatusDate, DateTime(2023, 12, 1));
        EXPECT_EQ(b.ExtraNumber, 7);
        EXPECT_EQ(b.ExtraDate, DateTime(2023, 11, 15));
        EXPECT_EQ(b.ExtraCode1 + b.ExtraCode2, "AB");
        EXPECT_EQ(b.RegistrationNumber, "HO1234567");
        EXPECT_EQ(b.BarnName, "Rosa");
        EXPECT_EQ(b.Birthday, DateTime(2020, 3, 1));
        EXPECT_EQ(b.DamRegistrationNumber, "HODAM0001");
        EXPECT_EQ(b.SireRegistrationNumber, "HOSIRE001");
    }
}

TEST_F(AnimalStatusFileTest, StatusDatesAndSkippedLines) {
    const Loaded loaded = Load(kHeader + "\n" +
                               "    1"
                               "01"
                               "20240200" +
                               "\n" + // day 00: the first of the month
                               "    2"
                               "01"
                               "2024 201" +
                               "\n" + // a blank among the digits
                               "    3"
                               "01"
                               "20241301" +
                               "\n" +           // month 13
                               "    4" + "\n" + // no status date at all
                               "  1x3"
                               "01"
                               "20240101" +
                               "\n" + // not a number: skipped
                               "     "
                               "01"
                               "20240101" +
                               "\n" + // no number: skipped
                               "\n");
    ASSERT_EQ(loaded.result, Result::Done) << loaded.error;
    ASSERT_EQ(loaded.list.size(), 4u);
    const DateTime none(1970, 1, 1);
    const DateTime expected[] = {DateTime(2024, 2, 1), none, none, none};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(loaded.list[i]->ComputerNumber, static_cast<int>(i + 1));
        EXPECT_EQ(loaded.list[i]->StatusDate, expected[i]) << i;
    }
}

// Without the file's date the export could not tell which milk weights are new, and every female
// would be identified to PC-DART again: such a file is refused, and so is one that is not there.
TEST_F(AnimalStatusFileTest, AFileWithoutItsDateIsRefused) {
    const std::string path = folder.Path("herd.pcd");
    const std::string refusal =
        "The first line of status file " + path + " holds no valid date; it is not a PC-DART status file.";
    for (const std::string& bytes : {std::string(), std::string("PCDART HERD 12345 2024031"),
                                     std::string("PCDART HERD 12345 20241315\n  12302")}) {
        const Loaded loaded = Load(bytes);
        EXPECT_EQ(loaded.result, Result::Failed) << bytes;
        EXPECT_EQ(loaded.error, refusal);
        EXPECT_TRUE(loaded.list.empty());
    }
    CAnimalStatusRecordList list;
    DateTime date;
    std::string error;
    const std::string missing = folder.Path("missing.pcd");
    EXPECT_EQ(CAnimalStatusFile::Load(
                  missing, list, date, [] { return true; }, error),
              Result::Failed);
    EXPECT_EQ(error, "Cannot open status file " + missing);
}

TEST_F(AnimalStatusFileTest, AStopEndsTheReading) {
    int calls = 0;
    const Loaded loaded =
        Load(kHeader + "\n  12302" + "20240101\n  12402" + "20240101\n", [&] { return ++calls < 2; });
    EXPECT_EQ(loaded.result, Result::Stopped);
    EXPECT_EQ(calls, 2);
}

} // namespace
