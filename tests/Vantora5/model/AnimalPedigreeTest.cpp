// The animal's relations: sire and dam, maternal grandparents, registrations, group and premise,
// customer and billing profile.
#include "model/Animal.h"
#include "model/Semen.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::DateTime;

namespace {

// 1 Bessie: a raised heifer, sired by a semen item, dam Rosie, with a customer and billing profile.
// 2 Rosie: her dam, sired by the herd bull Samson (6). 3 Duke: a steer in a pen below the top.
// 4 Ghost: in no group. 6 Samson: the bull, three levels down. 7 Loop: recorded as its own sire and
// dam. 8 Stray: a sire that names nothing, a billing profile without a row. 9 Circle: in a group
// linked in a circle.
const char* const kHerdSql = R"sql(
    INSERT INTO Customer (CustomerID, CustomerName) VALUES (9000001, 'Green Acres Dairy');
    INSERT INTO BillingProfile VALUES (8000001, 'Standard Raising', '1.25', 1);
    INSERT INTO Semen (SemenID, BarnName, RegistrationNumber, BreedID, NAABCode)
        VALUES (5000001, 'Goldwyn', 'HO-GOLD', 4, '7HO1234');
    INSERT INTO Animal (AnimalID, BarnName, Tag, RegistrationNumber, BreedID, SireID, DamID, Sex, OtherSireID,
        OtherDamID, DoNotBreed, CustomerID, BillingProfileID)
    VALUES
        (1, 'Bessie', 'T-1', 'HO-BESS', 4, 5000001, 2, 'F', 'S-OTHER', 'D-OTHER', 0, 9000001, 8000001),
        (2, 'Rosie', 'T-2', 'HO-ROSIE', 8, 6, NULL, 'F', 'RS-88', 'RD-77', 0, NULL, -1),
        (3, 'Duke', 'T-3', '', 5, NULL, NULL, 'M', '', '', 0, NULL, NULL),
        (4, 'Ghost', '', '', 4, NULL, NULL, 'F', '', '', 0, NULL, NULL),
        (6, 'Samson', 'T-6', 'JE-SAM', 5, NULL, NULL, 'M', '', '', 0, NULL, NULL),
        (7, 'Loop', 'T-7', 'LOOP-REG', 4, 7, 7, 'F', 'X', 'Y', 0, NULL, NULL),
        (8, 'Stray', 'T-8', '', 4, 4999, NULL, 'F', '', '', 0, NULL, 8000099),
        (9, 'Circle', '', '', 4, NULL, NULL, 'F', '', '', 0, NULL, NULL);
    UPDATE [Group] SET GroupNumber = 4 WHERE GroupID = 88;
    UPDATE [Group] SET PremiseID = 'PRM-62' WHERE GroupID = 62;
    UPDATE [Group] SET PremiseID = 'PRM-MAIN' WHERE GroupID = 0;
    INSERT INTO [Group] VALUES (200, 1, 'Pen 3', 58, 1, NULL, 7);
    INSERT INTO [Group] VALUES (300, 1, 'Left', 301, 1, NULL, -1);
    INSERT INTO [Group] VALUES (301, 1, 'Right', 300, 1, NULL, -1);
    INSERT INTO GroupMembership VALUES (1, 88);
    INSERT INTO GroupMembership VALUES (2, 94);
    INSERT INTO GroupMembership VALUES (3, 86);
    INSERT INTO GroupMembership VALUES (6, 200);
    INSERT INTO GroupMembership VALUES (9, 300);
)sql";

class AnimalPedigree : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", kHerdSql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        doc->LoadAnimals();
        doc->GetObjectList().AddObject(std::make_unique<CSemen>(5000001, doc.get()));
    }
    CAnimal& Animal(int id) { return *doc->GetObjectList().FindByID<CAnimal>(id); }
    std::string Value(int id, const char* name) {
        return Animal(id).GetPropertyValue(name, DateTime(2024, 5, 15));
    }
    // The statements that reading the names runs on the herd file.
    std::vector<std::string> Statements(int id, std::initializer_list<const char*> names) {
        vttest::StatementLog log;
        log.Attach(doc->GetDatabase()->GetHandle());
        for (const char* name : names)
            Value(id, name);
        sqlite3_trace_v2(doc->GetDatabase()->GetHandle(), 0, nullptr, nullptr);
        return log.texts;
    }
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    vttest::MessageRecorder messages;
};

struct Case {
    int animal;
    const char* name;
    const char* text;
};

} // namespace

TEST_F(AnimalPedigree, SireAndDam) {
    const Case cases[] = {
        // A semen item as sire: its row gives the barn name and NAAB code, its breed the breed.
        {1, "Sire Barn Name", "Goldwyn"},
        {1, "Sire Breed", "Holstein"},
        {1, "Sire NAAB Code", "7HO1234"},
        {1, "Sire Registration Number", "HO-GOLD"},
        {1, "Sire Tag", ""},
        {1, "Dam Barn Name", "Rosie"},
        {1, "Dam Breed", "Brown Swiss"},
        {1, "Dam Tag", "T-2"},
        // The dam's own parents.
        {1, "Maternal Granddam Other ID", "RD-77"},
        {1, "Maternal Grandsire Other ID", "RS-88"},
        {1, "Maternal Granddam Barn Name", ""},
        {1, "Maternal Grandsire Barn Name", "Samson"},
        {1, "Dam Registration Number", "HO-ROSIE"},
        // A bull of the herd as sire: no NAAB code.
        {2, "Sire Barn Name", "Samson"},
        {2, "Sire Breed", "Jersey"},
        {2, "Sire NAAB Code", ""},
        {2, "Sire Registration Number", "JE-SAM"},
        {2, "Sire Tag", "T-6"},
        {2, "Dam Barn Name", ""},
        {2, "Dam Breed", ""},
        {2, "Dam Tag", ""},
        {2, "Maternal Granddam Other ID", ""},
        {2, "Dam Registration Number", ""},
        // Recorded as its own sire and dam.
        {7, "Maternal Granddam Other ID", ""},
        {7, "Maternal Grandsire Other ID", ""},
        {7, "Maternal Granddam Barn Name", ""},
        {7, "Maternal Grandsire Barn Name", ""},
        {7, "Dam Registration Number", ""},
        {7, "Sire Registration Number", ""},
        // A sire that names neither an animal nor a semen item.
        {8, "Sire Barn Name", ""},
        {8, "Sire Breed", ""},
        {8, "Sire NAAB Code", ""},
        {8, "Sire Registration Number", ""},
        {8, "Sire Tag", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.animal, c.name), c.text) << c.animal << " " << c.name;
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(AnimalPedigree, GroupsAndPremises) {
    const Case cases[] = {
        {1, "Group", "Heifer Barn/Bred Heifers"},
        {1, "Simple Group Name", "Bred Heifers"},
        {1, "Group ID", "88"},
        {1, "Group Number", "4"},
        {1, "Premise ID", "PRM-62"},
        {2, "Group", "Not in Herd/Cull Animals"},
        {2, "Group Number", "xxx"},
        {2, "Premise ID", ""},
        // Directly below the top: the path is the group's own name.
        {3, "Group", "Bull Pen"},
        {3, "Simple Group Name", "Bull Pen"},
        {3, "Group ID", "86"},
        // In no group.
        {4, "Group", ""},
        {4, "Simple Group Name", ""},
        {4, "Group ID", "-1"},
        {4, "Group Number", "xxx"},
        {4, "Premise ID", ""},
        // Three levels down; the premise comes from the nearest group above that has one.
        {6, "Group", "Main Barn/Milkers/Pen 3"},
        {6, "Simple Group Name", "Pen 3"},
        {6, "Group Number", "7"},
        {6, "Premise ID", "PRM-MAIN"},
        // Groups linked in a circle: the walk ends.
        {9, "Group", "Right/Left"},
        {9, "Group ID", "300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.animal, c.name), c.text) << c.animal << " " << c.name;
}

TEST_F(AnimalPedigree, CustomerAndBillingProfile) {
    const Case cases[] = {
        {1, "Customer", "Green Acres Dairy"},
        {1, "Customer ID", "9000001"},
        {1, "Billing Profile", "Standard Raising"},
        {1, "Billing Profile ID", "8000001"},
        {2, "Customer", ""},
        {2, "Customer ID", "xxx"},
        {2, "Billing Profile", ""},
        {2, "Billing Profile ID", "xxx"}, // stored as -1
        {3, "Billing Profile ID", "xxx"}, // NULL
        {8, "Billing Profile ID", "8000099"},
        {8, "Billing Profile", ""}, // a profile without a row
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.animal, c.name), c.text) << c.animal << " " << c.name;
}

TEST_F(AnimalPedigree, OneComputationServesTheWholeFamily) {
    const struct {
        std::initializer_list<const char*> names;
        const char* table; // of the family's first statement
        size_t statements;
    } families[] = {
        {{"sire breed", "Sire Barn Name", "SIRE NAAB CODE"},
         "[AnimalDetailsQuery]",
         3}, // animal, semen, breed
        {{"Dam Breed", "dam barn name"}, "[AnimalDetailsQuery]", 1},
        {{"Group Number", "Group", "group id", "Simple Group Name"}, "[AnimalGroupQuery]", 1},
        {{"Billing Profile", "Customer", "Customer ID", "billing profile id"}, "[AnimalDetailsQuery]", 3},
    };
    Value(1, "Sire ID"); // the identity values the families start from
    for (const auto& family : families) {
        const std::vector<std::string> texts = Statements(1, family.names);
        ASSERT_EQ(texts.size(), family.statements) << *family.names.begin();
        EXPECT_NE(texts[0].find(family.table), std::string::npos) << texts[0];
    }
    // The maternal family reads the dam's values, computed once for the dam too.
    Statements(1, {"Dam Registration Number"});
    EXPECT_TRUE(Statements(1, {"Maternal Grandsire Barn Name", "maternal granddam other id"}).empty());
}

TEST_F(AnimalPedigree, ADatabaseFailureIsReportedAndAskedAgain) {
    doc->GetDatabase()->ExecuteSQL("DROP VIEW AnimalGroupQuery");
    EXPECT_EQ(Value(1, "Simple Group Name"), "");
    EXPECT_EQ(Value(1, "Simple Group Name"), "");
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(
        messages.messages[1].text.rfind("Unable to compute property Simple Group Name for animal 1:\n", 0),
        0u)
        << messages.messages[1].text;
    doc->GetDatabase()->ExecuteSQL(
        "CREATE VIEW AnimalGroupQuery AS SELECT Animal.AnimalID, Animal.BarnName, [Group].GroupID, "
        "[Group].GroupName FROM [Group] INNER JOIN (GroupMembership INNER JOIN Animal ON "
        "GroupMembership.ObjectID = "
        "Animal.AnimalID) ON [Group].GroupID = GroupMembership.GroupID");
    EXPECT_EQ(Value(1, "Simple Group Name"), "Bred Heifers");
}
