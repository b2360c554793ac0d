// What the options sheet and the reference-list dialogs store: milk prices between units, reasons,
// technicians, breeds and group properties.
#include "setup/HerdSetup.h"

#include "Vantora5/document/VantoraDocTestSupport.h"
#include "database/Globals.h"
#include "model/Animal.h"

#include <gtest/gtest.h>

using namespace vttest;

namespace {

// Shares one herd file and the document opened on it. A test must call Open before it uses Db() or
// Codes(), since doc is null and path is empty until then.
class HerdSetupTest : public DocumentTestBase {
protected:
    // The extra SQL goes into the herd file before the document opens it, so the document starts
    // with those rows in place. Messages raised while opening are cleared, so what remains
    // afterwards comes from the test's own steps.
    CVantoraDoc& Open(const std::string& extraSql = {}) {
        path = MakeHerdFile(folder, "herd.hrdx", extraSql);
        doc = std::make_unique<CVantoraDoc>(&host);
        EXPECT_TRUE(doc->OnOpenDocument(path));
        messages.messages.clear();
        return *doc;
    }
    CVTDatabase& Db() { return *doc->GetDatabase(); }
    // Reads the rows back from the herd file by its path instead of asking the document, so a
    // comparison shows what was really stored. A null description reads as an empty string, and
    // ordering by CodeID keeps the expected rows in a fixed order.
    std::vector<std::vector<std::string>> Codes(int category) {
        return ReadRows(
            path, "SELECT CodeID, Name, IFNULL(Description, ''), CanDelete FROM Code WHERE CategoryID = " +
                      std::to_string(category) + " ORDER BY CodeID");
    }
    std::string path;
    std::unique_ptr<CVantoraDoc> doc;
};

} // namespace

TEST(MilkPriceTest, ConvertsWithThePoundFactorAndTwoDecimals) {
    struct Case {
        double price;
        bool toMetric;
        double expected;
    };
    // Per hundredweight to per 100 kg divides by 0.4536; back multiplies.
    const Case cases[] = {{10.00, true, 22.05},  {18.50, true, 40.78}, {0.0, true, 0.0},
                          {22.05, false, 10.00}, {40.0, false, 18.14}, {100000, false, 45360}};
    // The expected prices are rounded results: 10.00 / 0.4536 = 22.0459, which gives 22.05, and
    // 22.05 * 0.4536 = 10.0019, which gives 10.00 again. An unrounded result would fail this
    // comparison.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ConvertMilkPrice(c.price, c.toMetric), c.expected) << c.price << " " << c.toMetric;
}

TEST_F(HerdSetupTest, SavingReasonsKeepsIdsBuiltInMarksAndTheReservedRows) {
    Open();
    // Taken across both categories before saving, to show later that saving one category moves or
    // removes no reserved row.
    const auto reservedBefore =
        ReadRows(path, "SELECT CodeID, CategoryID FROM Code WHERE Name = '(reserved)'");
    std::vector<CReasonCode> reasons = LoadReasonCodes(Db(), kEntranceReasons);
    std::vector<std::string> names;
    for (const auto& r : reasons)
        names.push_back(r.name);
    // The names come back in alphabetical order, not by id, and without the reserved rows that
    // share the category.
    EXPECT_EQ(names, (std::vector<std::string>{"Acquired from Customer", "Born Into Herd",
                                               "Original Inventory", "Other", "Purchased"}));
    // Built in (not deletable): "Other" (4) and "Acquired from Customer" (9); the rest may change.
    EXPECT_FALSE(CanEditReasonCode(Db(), 4));
    EXPECT_TRUE(CanEditReasonCode(Db(), 1));
    // An id of -1 marks a reason not stored yet, which may be edited.
    EXPECT_TRUE(CanEditReasonCode(Db(), -1));

    // Rename "Purchased", delete "Original Inventory", add two new reasons.
    std::vector<CReasonCode> edited;
    // Leaving a reason out of the list is how it is deleted: id 3 is skipped here and its row is
    // gone after the save. The others are matched by id, so a rename keeps id 1.
    for (CReasonCode r : reasons) {
        if (r.codeID == 3)
            continue;
        if (r.codeID == 1)
            r.name = "Bought";
        edited.push_back(r);
    }
    edited.push_back({-1, "New Reason", ""});
    edited.push_back({-1, "Gift", "Given by a neighbour"});
    // A result of -1 means the list was saved. The two new reasons get ids 21 and 22 in list
    // order, and the freed id 3 is not used again.
    EXPECT_EQ(SaveReasonCodes(Db(), kEntranceReasons, edited), -1);
    EXPECT_EQ(Codes(kEntranceReasons),
              (std::vector<std::vector<std::string>>{
                  {"1", "Bought", "Animal was purchased from 3rd party", "1"},
                  {"2", "Born Into Herd", "Animal was born into the herd", "1"},
                  {"4", "Other", "Some other reason the animal was acquired", "0"},
                  {"9", "Acquired from Customer", "The heifer was acquired from a customer", "0"},
                  {"11", "(reserved)", "", "0"},
                  {"12", "(reserved)", "", "0"},
                  {"13", "(reserved)", "", "0"},
                  {"14", "(reserved)", "", "0"},
                  {"21", "New Reason", "", "1"},
                  {"22", "Gift", "Given by a neighbour", "1"}}));
    EXPECT_EQ(ReadRows(path, "SELECT CodeID, CategoryID FROM Code WHERE Name = '(reserved)'"),
              reservedBefore);
    // The other category is untouched.
    EXPECT_EQ(Codes(kExitReasons).size(), 12u);
}

TEST_F(HerdSetupTest, ABlankReasonWritesNothing) {
    Open();
    const auto before = Codes(kExitReasons);
    std::vector<CReasonCode> reasons = LoadReasonCodes(Db(), kExitReasons);
    reasons.push_back({-1, "Fine", ""});
    reasons.push_back({-1, "", "no name"});
    // The result is the zero-based position of the blank reason, here the last one. The valid
    // "Fine" before it must not be stored either: a list is saved whole or not at all.
    EXPECT_EQ(SaveReasonCodes(Db(), kExitReasons, reasons), static_cast<int>(reasons.size()) - 1);
    EXPECT_EQ(Codes(kExitReasons), before);
}

TEST_F(HerdSetupTest, TechnicianNamesMustBeGivenAndUnique) {
    Open("INSERT INTO Operator VALUES (1, 'Ana Ruiz', 'AI'); INSERT INTO Operator VALUES (2, 'Tom', '');");
    EXPECT_EQ(CheckOperatorName(Db(), 2, ""), OperatorNameCheck::Empty);
    // The comparison ignores case and looks at other technicians' rows; the id passed in is the
    // one being edited, so that row doesn't clash with itself.
    EXPECT_EQ(CheckOperatorName(Db(), 2, "ANA RUIZ"), OperatorNameCheck::InUse);
    EXPECT_EQ(CheckOperatorName(Db(), 1, "ana ruiz"), OperatorNameCheck::Ok); // its own name
    EXPECT_EQ(CheckOperatorName(Db(), 2, "Tomás"), OperatorNameCheck::Ok);
    EXPECT_TRUE(WriteOperator(Db(), 2, "Tomás", "night shift"));
    // Writing updates an existing row. Id 7 has none, so the call fails, and the read below shows
    // that no row was added.
    EXPECT_FALSE(WriteOperator(Db(), 7, "Nobody", ""));
    EXPECT_EQ(
        ReadRows(path, "SELECT OperatorID, OperatorName, OperatorNotes FROM Operator ORDER BY OperatorID"),
        (std::vector<std::vector<std::string>>{{"1", "Ana Ruiz", "AI"}, {"2", "Tomás", "night shift"}}));
}

TEST_F(HerdSetupTest, ABreedInUseIsFoundAndNamesMatchAcrossSpecies) {
    Open("INSERT INTO Breed VALUES (20, 1, 'Fleckvieh', 0); INSERT INTO Breed VALUES (21, 1, 'Normande', 0);"
         "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (1, 'Bella', 4, 'F', 0);"
         "INSERT INTO Semen (SemenID, BarnName, BreedID) VALUES (5000001, 'Straw', 20);");
    // Breed 4 is used by the animal Bella, 20 by a semen row and 21 by neither, so each possible
    // answer comes from its own row in the setup.
    EXPECT_EQ(FindBreedUse(Db(), 4), BreedUse::Animals);
    EXPECT_EQ(FindBreedUse(Db(), 20), BreedUse::Semen);
    EXPECT_EQ(FindBreedUse(Db(), 21), BreedUse::None);
    EXPECT_TRUE(BreedNameExists(Db(), "SAANE")); // a goat breed, in another case
    EXPECT_FALSE(BreedNameExists(Db(), "Montbéliarde"));
}

TEST_F(HerdSetupTest, GroupPropertiesReachTheFileTheDocumentAndTheAnimals) {
    CVantoraDoc& d =
        Open("INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (1, 'Bella', 4, "
             "'F', 0); INSERT INTO GroupMembership VALUES (1, 58);"
             "UPDATE [Group] SET GroupNumber = 7 WHERE GroupID IN (91, 92);");
    // The group asked about is left out of the result. Groups 91 and 92 both have number 7, so 58
    // gets both and 91 gets just 92.
    EXPECT_EQ(GroupsWithNumber(d, 58, 7), (std::vector<int>{91, 92}));
    EXPECT_EQ(GroupsWithNumber(d, 91, 7), (std::vector<int>{92}));
    auto* animal = d.GetObjectList().FindByID<CAnimal>(1);
    ASSERT_NE(animal, nullptr);
    const platform::DateTime today = GetToday();
    // Empty before the save, so the value read at the end can only come from it.
    EXPECT_EQ(animal->GetPropertyValue("Premise ID", today), "");
    SaveGroupProperties(d, 58, "PA123", 5);
    EXPECT_EQ(ReadRows(path, "SELECT PremiseID, GroupNumber FROM [Group] WHERE GroupID = 58"),
              (std::vector<std::vector<std::string>>{{"PA123", "5"}}));
    EXPECT_EQ(d.FindGroupInfo(58)->PremiseID, "PA123");
    EXPECT_EQ(d.FindGroupInfo(58)->GroupNumber, 5);
    // Read through the same animal object fetched before the save, so the change has to reach
    // loaded animals without reopening the herd.
    EXPECT_EQ(animal->GetPropertyValue("Premise ID", today), "PA123");
    EXPECT_EQ(animal->GetPropertyValue("Group Number", today), "5");
}
