// "has no value" and "has a valid value" on the choices an animal may lack, through a check list
// run over a whole herd and animal by animal.
#include "../document/VantoraDocTestSupport.h"
#include "model/Animal.h"
#include "reports/Query.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::DateTime;

namespace {

const DateTime kAsOf(2024, 3, 20);

// Two hundred animals: animal 1 is the bull that sires animals 2 to 11 (and dams none), animal 2
// is the dam of 12 to 16; 1 to 30 have a purpose, 1 to 40 are in a group. Cows 2 to 6 were milked
// with a temperature alarm and an SCC warning, cows 7 to 9 were milked without either being
// recorded, and the others have no session at all.
const char* const kHerd = R"sql(
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)
    INSERT INTO Animal (AnimalID, BarnName, Birthday, BreedID, Sex, DoNotBreed, PreviousLactations, SireID,
                        DamID, PurposeCode)
        SELECT i, 'Cow ' || i, 20200101000000, 4, CASE WHEN i = 1 THEN 'M' ELSE 'F' END, 0, 1,
               CASE WHEN i BETWEEN 2 AND 11 THEN 1 END, CASE WHEN i BETWEEN 12 AND 16 THEN 2 END,
               CASE WHEN i <= 30 THEN 1 END
        FROM n;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)
    INSERT INTO GroupMembership SELECT i, 58 FROM n;
    INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES (1, 20240310000000, 0, 1);
    WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 9)
    INSERT INTO Parlor (AnimalID, TestID, Milking, MilkQuantity, TemperatureFlag, SCCIndication)
        SELECT i, 1, 1, 40.0, CASE WHEN i <= 6 THEN 1 END, CASE WHEN i <= 6 THEN 'Warning' END FROM n;
)sql";

class CheckListNoValue : public vttest::DocumentTestBase {
protected:
    void SetUp() override { path = vttest::MakeHerdFile(folder, "herd.hrdx", kHerd); }

    std::unique_ptr<CVantoraDoc> Open() {
        auto doc = std::make_unique<CVantoraDoc>(&host);
        EXPECT_TRUE(doc->OnOpenDocument(path));
        return doc;
    }
    std::string path;
};

std::vector<int> Range(int first, int last) {
    std::vector<int> ids;
    for (int i = first; i <= last; ++i)
        ids.push_back(i);
    return ids;
}

} // namespace

// An empty choice is no value, as the no-value marker is: "has a valid value" selects the animals
// that have one and "has no value" all the others, animals milked without a flag and animals never
// milked alike; a check list over the herd and the test of each animal on its own agree.
TEST_F(CheckListNoValue, AnEmptyChoiceIsNoValue) {
    struct Case {
        const char* property;
        std::vector<int> withValue;
    };
    const Case cases[] = {
        {"Sire Breed", Range(2, 11)},
        {"Dam Breed", Range(12, 16)},
        {"Purpose", Range(1, 30)},
        {"Group", Range(1, 40)},
        {"Last Session Temp Flag", Range(2, 6)},
        {"Last Session SCC Indicator", Range(2, 6)},
        {"Breed", Range(1, 200)},
    };
    const std::unique_ptr<CVantoraDoc> herd = Open();
    const std::unique_ptr<CVantoraDoc> oneByOne = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        std::vector<int> without;
        for (int id = 1; id <= 200; ++id)
            if (std::find(c.withValue.begin(), c.withValue.end(), id) == c.withValue.end())
                without.push_back(id);
        for (const auto& [op, expected] :
             {std::pair{kOpHasValue, c.withValue}, std::pair{kOpNoValue, without}}) {
            SCOPED_TRACE(op);
            CQuery list(herd.get());
            const CQueryFieldDef* def = herd->GetQueryFieldDefs().FindByName(c.property);
            ASSERT_NE(def, nullptr);
            ASSERT_EQ(def->Type, kPropChoice);
            std::unique_ptr<CQueryField> condition = CreateQueryField(def);
            condition->OperatorCode = op;
            list.AddField(std::move(condition));
            std::vector<int> selected;
            ASSERT_TRUE(list.Run(selected, kAsOf));
            std::sort(selected.begin(), selected.end());
            EXPECT_EQ(selected, expected);

            const CQueryFieldDef* single = oneByOne->GetQueryFieldDefs().FindByName(c.property);
            std::unique_ptr<CQueryField> test = CreateQueryField(single);
            test->OperatorCode = op;
            std::vector<int> tested;
            for (int id = 1; id <= 200; ++id)
                if (oneByOne->GetObjectList().FindByID<CAnimal>(id)->TestCondition(c.property, test.get(),
                                                                                   kAsOf))
                    tested.push_back(id);
            EXPECT_EQ(tested, expected);
        }
    }
    EXPECT_TRUE(messages.Texts().empty());
}
