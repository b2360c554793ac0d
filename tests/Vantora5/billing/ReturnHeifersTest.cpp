// Returning heifers to their owner: exit data and the move into Not in Herd, all or nothing.
#include "../document/VantoraDocTestSupport.h"
#include "billing/ReturnHeifers.h"
#include "database/Globals.h"
#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "model/Formatting.h"

using namespace vttest;

namespace {

// Hazel in Calves; Holly already in Dead Animals (below Not in Herd) with an exit of her own.
const char* const kHerd =
    "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, ExitDate, ExitNotes, ExitReason) "
    "VALUES (1, 'Hazel', 4, 'F', 0, NULL, NULL, -1), "
    "(2, 'Holly', 4, 'F', 0, 20240101000000, 'Died', 3);\n"
    "INSERT INTO GroupMembership VALUES (1, 91), (2, 95);\n";

class ReturnHeifers : public DocumentTestBase {
protected:
    CVantoraDoc& Open(const std::string& extraSql = {}) {
        path = MakeHerdFile(folder, "herd.hrdx", std::string(kHerd) + extraSql);
        doc = std::make_unique<CVantoraDoc>(&host);
        EXPECT_TRUE(doc->OnOpenDocument(path));
        messages.messages.clear();
        return *doc;
    }
    std::vector<std::vector<std::string>> Exits() {
        return ReadRows(path,
                        "SELECT AnimalID, ExitDate, ExitNotes, ExitReason FROM Animal ORDER BY AnimalID");
    }
    std::vector<std::vector<std::string>> Memberships() {
        return ReadRows(path, "SELECT ObjectID, GroupID FROM GroupMembership WHERE ObjectID IN (1, 2) "
                              "ORDER BY ObjectID, GroupID");
    }
    std::string path;
    std::unique_ptr<CVantoraDoc> doc;
};

TEST_F(ReturnHeifers, EachKeepsTheChosenExitAndEndsInNotInHerdOnly) {
    CVantoraDoc& herd = Open();
    const platform::DateTime returned(2025, 3, 15, 0, 0, 0);
    // Reading a value first puts it in the animals' caches, which the return must not leave stale.
    auto* holly = herd.GetObjectList().FindByID<CAnimal>(2);
    ASSERT_NE(holly, nullptr);
    EXPECT_EQ(holly->GetPropertyValue("Date Left Herd", GetToday()),
              FormatDisplayDate(platform::DateTime(2024, 1, 1, 0, 0, 0)));

    // An identifier without an animal is left alone.
    EXPECT_TRUE(ReturnHeifersToCustomer(herd, {1, 999, 2}, returned, "Back to Anders"));

    EXPECT_EQ(Exits(),
              (std::vector<std::vector<std::string>>{{"1", "20250315000000", "Back to Anders", "10"},
                                                     {"2", "20250315000000", "Back to Anders", "10"}}));
    EXPECT_EQ(Memberships(), (std::vector<std::vector<std::string>>{{"1", "49"}, {"2", "49"}}));
    EXPECT_EQ(holly->GetPropertyValue("Date Left Herd", GetToday()), FormatDisplayDate(returned));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ReturnHeifers, WithoutADateTheyLeaveTodayWithTheirNotesAndReason) {
    CVantoraDoc& herd = Open();
    EXPECT_TRUE(ReturnHeifersToCustomer(herd, {2}, platform::DateTime::Null(), "Owner took her"));
    EXPECT_EQ(Exits()[1], (std::vector<std::string>{"2", GetToday().ToDBString(), "Owner took her", "10"}));
}

TEST_F(ReturnHeifers, AFailureWritesNothing) {
    // Holly's row refuses the exit: Hazel, written before her, is not returned either.
    CVantoraDoc& herd = Open("CREATE TRIGGER refuse BEFORE UPDATE OF ExitReason ON Animal "
                             "WHEN NEW.AnimalID = 2 AND NEW.ExitReason = 10 "
                             "BEGIN SELECT RAISE(ABORT, 'locked'); END;\n");
    const auto exitsBefore = Exits();
    EXPECT_FALSE(ReturnHeifersToCustomer(herd, {1, 2}, platform::DateTime(2025, 3, 15, 0, 0, 0), "x"));
    EXPECT_EQ(Exits(), exitsBefore);
    EXPECT_EQ(Memberships(), (std::vector<std::vector<std::string>>{{"1", "91"}, {"2", "95"}}));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("Cannot update animal"), std::string::npos);
    // Memory follows the file.
    auto* hazel = herd.GetObjectList().FindByID<CAnimal>(1);
    ASSERT_NE(hazel, nullptr);
    EXPECT_EQ(hazel->GetPropertyValue("Date Left Herd", GetToday()), kNoDate);
}

} // namespace
