// The animal's property table, its value cache and as-of date, and its choice functions.
#include "database/Messages.h"
#include "model/Animal.h"
#include "model/DerivedAnimalProperty.h"
#include "model/FamilyTable.h"
#include "model/Formatting.h"
#include "model/HerdSettings.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

using platform::DateTime;

namespace {

// SetUp runs before each TEST_F, so no test sees values cached by another. Both animals belong to
// the document's object list; daisy and nobody are plain pointers into it and hold only while doc
// lives. Members are destroyed in reverse order, so doc goes before folder, where its file lies.
class AnimalCore : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO Animal (AnimalID, BarnName, ComputerNumber, Tag, Birthday, BreedID, Sex, PreviousLactations,
                DateAcquired, USAIN, DoNotBreed, RegistrationNumber)
            VALUES (1, 'Daisy', 101, 'T1', 20200301000000, 4, 'F', 1, 20200301000000, '840003', 1, 'HO123');
            INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (2, 'Nobody', 5, 'M', 0);
        )sql");
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        doc->LoadAnimals();
        daisy = doc->GetObjectList().FindByID<CAnimal>(1);
        nobody = doc->GetObjectList().FindByID<CAnimal>(2);
    }
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    CAnimal* daisy = nullptr;
    CAnimal* nobody = nullptr;
};

} // namespace

TEST(AnimalTable, EntriesAndLookups) {
    CAnimal a(1, nullptr);
    ASSERT_EQ(a.GetPropertyCount(), 270);
    EXPECT_EQ(a.GetPropertyName(0), "Barn Name");
    EXPECT_EQ(a.GetPropertyName(269), "Previous Session Date");
    // The five types add up to the whole table: 61 + 40 + 121 + 27 + 21 = 270. The switch has no
    // default, so an entry of another type would go uncounted and show as a short sum.
    int whole = 0, text = 0, decimal = 0, date = 0, choice = 0, dated = 0, selectable = 0;
    for (int i = 0; i < a.GetPropertyCount(); ++i) {
        switch (a.GetPropertyType(i)) {
        case kPropWhole: ++whole; break;
        case kPropText: ++text; break;
        case kPropDecimal: ++decimal; break;
        case kPropDate: ++date; break;
        case kPropChoice: ++choice; break;
        }
        dated += a.IsPropertyDateDependent(i);
        selectable += a.IsPropertySelectable(i);
        // Finding each name at its own index also proves the names unique: a name used twice would
        // be found at one index and fail at the other.
        EXPECT_EQ(CAnimal::FindPropertyIndex(a.GetPropertyName(i)), i);
    }
    EXPECT_EQ(std::vector<int>({whole, text, decimal, date, choice}), std::vector<int>({61, 40, 121, 27, 21}));
    EXPECT_EQ(dated, 208);
    EXPECT_EQ(selectable, 254);
    EXPECT_EQ(a.GetPropertyTypeByName("barn name"), kPropText);
    EXPECT_EQ(a.GetPropertyTypeByName("No Such Thing"), -1);
    EXPECT_EQ(a.GetPropertyUnitsByName("No Such Thing"), "");
    EXPECT_FALSE(a.IsPropertyDateDependentByName("No Such Thing"));
    EXPECT_TRUE(a.IsPropertyDateDependentByName("last milk wt"));
    EXPECT_EQ(CAnimal::FindPropertyIndex("Last Lactation Duracion"), 158);
}

TEST_F(AnimalCore, UnitsFollowTheHerd) {
    const int milk = CAnimal::FindPropertyIndex("Last Milk Wt");
    const int height = CAnimal::FindPropertyIndex("Last Height");
    const int value = CAnimal::FindPropertyIndex("Last Milk Value");
    EXPECT_EQ(daisy->GetPropertyUnits(milk), "Lbs");
    EXPECT_EQ(daisy->GetPropertyUnits(height), "Inches");
    // The settings change on the open document, without reloading the animals. Units by index are
    // worked out at the call, so the same index gives Lbs before and kg after.
    doc->settings.UseMetricMeasurements = true;
    doc->currencySymbol = "€";
    EXPECT_EQ(daisy->GetPropertyUnits(milk), "kg");
    EXPECT_EQ(daisy->GetPropertyUnits(height), "cm");
    EXPECT_EQ(daisy->GetPropertyUnits(value), "€");
    // By name the answer is the table's own unit, which follows neither the currency symbol nor
    // the metric setting, though both are changed at this point. Units that must match the herd
    // come from the lookup by index.
    EXPECT_EQ(daisy->GetPropertyUnitsByName("Last Milk Value"), "$");
    EXPECT_EQ(daisy->GetPropertyUnitsByName("Last Session Peak Flow"), "Lbs/min");
    // 100 pounds times 0.4536 gives 45.36, not the 45.359237 of the exact factor; 10 inches times
    // 2.54 gives 25.4.
    EXPECT_DOUBLE_EQ(daisy->ToHerdWeight(100.0), 45.36);
    EXPECT_EQ(daisy->FormatHeight(10), "25.4");
    doc->settings.UseMetricMeasurements = false;
    EXPECT_DOUBLE_EQ(daisy->ToHerdWeight(100.0), 100.0);
}

TEST_F(AnimalCore, ChoiceLists) {
    EXPECT_EQ(daisy->GetPropertyChoices(CAnimal::FindPropertyIndex("Gender")), "F|M");
    EXPECT_EQ(daisy->GetPropertyChoices(CAnimal::FindPropertyIndex("Repro Status")), "None|Bred|ET Recip|Confirmed PG|Open");
    EXPECT_EQ(daisy->GetPropertyChoices(CAnimal::FindPropertyIndex("Breed")),
              "Ayrshire|Brown Swiss|Dutch Belt|Guernsey|Holstein|Jersey|Milking Shorthor|Mixed|Pinzgauer");
    EXPECT_EQ(daisy->GetPropertyChoices(CAnimal::FindPropertyIndex("Reason Left Herd")),
              "(none)|Died|Other|Returned to Customer|Sold at Auction|Sold to Third Party");
    // Sorted without letter case, as a user reads a list.
    vttest::MakeDatabaseFile(path, "INSERT INTO Breed VALUES (16, 1, 'angus', 17);"
                                   "INSERT INTO Code VALUES (21, 1, 'old age', '', 1);");
    // The new rows went straight into the file and the document was not reloaded, so the list is
    // read anew at the call. In byte order angus would follow Pinzgauer, since small letters come
    // after capitals.
    EXPECT_EQ(daisy->GetPropertyChoices(CAnimal::FindPropertyIndex("Breed")),
              "angus|Ayrshire|Brown Swiss|Dutch Belt|Guernsey|Holstein|Jersey|Milking Shorthor|Mixed|Pinzgauer");
    EXPECT_EQ(daisy->GetPropertyChoices(CAnimal::FindPropertyIndex("Reason Left Herd")),
              "(none)|Died|old age|Other|Returned to Customer|Sold at Auction|Sold to Third Party");
    vttest::MakeDatabaseFile(path, "DELETE FROM Code WHERE CategoryID = 1 AND Name <> '(reserved)';"
                                   "UPDATE Code SET Name = '(RESERVED)' WHERE CodeID = 15;");
    EXPECT_EQ(daisy->GetPropertyChoices(CAnimal::FindPropertyIndex("Reason Left Herd")), "(none)");
    EXPECT_EQ(daisy->GetPropertyChoices(CAnimal::FindPropertyIndex("Barn Name")), "");
}

TEST(AnimalChoices, GroupPathsStartBelowTheRoot) {
    vttest::TempFolder folder;
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx",
        "DELETE FROM [Group] WHERE GroupTypeID = 1 AND GroupID NOT IN (17, 0, 58, 49);"
        "UPDATE [Group] SET GroupName = 'main barn' WHERE GroupID = 0;");
    vttest::TestHerdDocument doc(path);
    // A subgroup is written as its parent's name, a slash and its own name. The lower-case main
    // barn sorts between Animals and Not in Herd because letter case is ignored; in byte order it
    // would follow both.
    EXPECT_EQ(GetGroupChoices(&doc), "Animals|main barn|main barn/Milkers|Not in Herd");
    // A damaged file whose groups link in a circle still gives an answer.
    doc.FindGroupInfo(0)->ParentGroupID = 58;
    // Reaching this line is half the test, as a walk up the parents without a stop would not
    // return. The content of the list is left open.
    EXPECT_FALSE(GetGroupChoices(&doc).empty());
}

TEST_F(AnimalCore, SummaryValuesSeedTheCache) {
    const DateTime today = DateTime::Today();
    EXPECT_EQ(daisy->GetPropertyValue("Barn Name", today), "Daisy");
    EXPECT_EQ(daisy->GetPropertyValue("NUMBER", today), "Daisy");
    EXPECT_EQ(daisy->GetPropertyValue("Computer Number", today), "101");
    EXPECT_EQ(daisy->GetPropertyValue("RFID", today), "840003");
    EXPECT_EQ(daisy->GetPropertyValue("Birthday", today), "Mar 1, 2020");
    EXPECT_EQ(daisy->GetPropertyValue("Do Not Breed", today), "Yes");
    EXPECT_EQ(daisy->GetPropertyValue("Date Culled Internal", today), "zzz");
    EXPECT_EQ(daisy->GetPropertyValue("Registration Number", today), "HO123");
    // NULL columns read as placeholders by type: xxx for a whole number, zzz for a date.
    EXPECT_EQ(nobody->GetPropertyValue("Computer Number", today), "xxx");
    EXPECT_EQ(nobody->GetPropertyValue("Birthday", today), "zzz");
    EXPECT_EQ(nobody->GetPropertyValue("Gender", today), "M");
}

TEST_F(AnimalCore, AsOfDateDropsOnlyDateDependentValues) {
    const DateTime a(2024, 3, 1), b(2024, 4, 1);
    daisy->SetAsOfDate(a);
    daisy->CachePropertyValue("Last Milk Wt", "70.0");
    // This entry makes Last Heat Date a derived property of the document, and the cache then
    // treats its value as depending on the date.
    auto derived = std::make_unique<CDerivedAnimalProperty>();
    derived->Name = "Last Heat Date";
    doc->derived.AddSorted(std::move(derived));
    daisy->CachePropertyValue("Last Heat Date", "Feb 2, 2024");
    // Reading a value that is not date-dependent for another date moves nothing.
    EXPECT_EQ(daisy->GetPropertyValue("Barn Name", b), "Daisy");
    EXPECT_EQ(daisy->GetPropertyValue("last milk wt", a), "70.0");
    // A cached derived value is returned as it stands, even when asked for a date other than the
    // one it was stored under. It goes when the as-of date itself changes.
    EXPECT_EQ(daisy->GetPropertyValue("Last Heat Date", b), "Feb 2, 2024");
    // Half a second later is the same date.
    daisy->SetAsOfDate(a.AddDays(0.4 / 86400));
    EXPECT_EQ(daisy->GetPropertyValue("Last Milk Wt", a), "70.0");
    // Another date drops the date-dependent and derived values, keeps the rest.
    daisy->SetAsOfDate(b);
    // InvalidateCachedValue returns true only if there was a value to remove, so it shows what the
    // cache held without computing anything. GetPropertyValue would evaluate the name again and
    // hide the drop. Because the call removes what it finds, the second one for Barn Name returns
    // false.
    EXPECT_FALSE(daisy->InvalidateCachedValue("Last Milk Wt"));
    EXPECT_FALSE(daisy->InvalidateCachedValue("Last Heat Date"));
    EXPECT_TRUE(daisy->InvalidateCachedValue("Barn Name"));
    EXPECT_FALSE(daisy->InvalidateCachedValue("Barn Name"));
}

TEST_F(AnimalCore, UnknownNamesAreNotCached) {
    EXPECT_EQ(daisy->GetPropertyValue("No Such Property", DateTime::Today()), "");
    EXPECT_FALSE(daisy->InvalidateCachedValue("No Such Property"));
    EXPECT_EQ(daisy->GetPropertyValue("Milk Urea Nitrogen", DateTime::Today()), "yyy");
}

TEST_F(AnimalCore, UnitValuesDroppedWhenTheHerdSwitchesToMetric) {
    daisy->CachePropertyValue("Last Milk Wt", "70.0");
    daisy->CachePropertyValue("Last Height", "50.0");
    daisy->CachePropertyValue("Last Fat %", "3.5");
    // The herd is not switched here: the call drops weights and heights whatever the setting says,
    // and leaves a percentage, which is the same number in both systems.
    daisy->InvalidateUnitValues();
    EXPECT_FALSE(daisy->InvalidateCachedValue("Last Milk Wt"));
    EXPECT_FALSE(daisy->InvalidateCachedValue("Last Height"));
    EXPECT_TRUE(daisy->InvalidateCachedValue("Last Fat %"));
}

TEST_F(AnimalCore, IndexedBarnNamesFollowRenamesAndTheList) {
    CVantoraObjectList& list = doc->GetObjectList();
    const DateTime today = DateTime::Today();
    EXPECT_EQ(list.FindByIndexedProperty<CAnimal>("Barn Name", "DAISY", today), daisy);
    EXPECT_EQ(list.FindByIndexedProperty<CAnimal>("barn name", "Nobody", today), nobody);
    EXPECT_EQ(list.FindByIndexedProperty<CAnimal>("Barn Name", "Rosa", today), nullptr);
    // A rename, whether stored at once or read again later.
    daisy->CachePropertyValue("Barn Name", "Rosa");
    EXPECT_EQ(list.FindByIndexedProperty<CAnimal>("Barn Name", "Rosa", today), daisy);
    // After a rename the old name must stop matching. An index that merely added Rosa would still
    // lead from Daisy to this animal.
    EXPECT_EQ(list.FindByIndexedProperty<CAnimal>("Barn Name", "Daisy", today), nullptr);
    daisy->ClearPropertyCache(); // the file still says Daisy
    EXPECT_EQ(list.FindByIndexedProperty<CAnimal>("Barn Name", "Daisy", today), daisy);
    // Of two with one name, the first in the list; an animal added later is found.
    auto twin = std::make_unique<CAnimal>(0, doc.get());
    twin->CachePropertyValue("Barn Name", "daisy");
    // The list takes ownership of the twin, so the returned pointer is kept just for comparing.
    // With ID 0 the twin is expected ahead of Daisy, whose ID is 1, so a later arrival can take
    // over a name already indexed.
    CAnimal* first = static_cast<CAnimal*>(list.AddObject(std::move(twin)));
    EXPECT_EQ(list.FindByIndexedProperty<CAnimal>("Barn Name", "Daisy", today), first);
    list.DeleteObject(0);
    EXPECT_EQ(list.FindByIndexedProperty<CAnimal>("Barn Name", "Daisy", today), daisy);
}

// A family's member table finds its names in any letter case, names outside the property table
// included, and a name read from a buffer that held another name a moment before; the first entry
// of a name stays.
TEST(AnimalTable, MemberTablesByName) {
    CPropertyNameMap<int> members;
    members.emplace("Last Milk Wt", 1);
    members.emplace("Días de Prueba", 2); // beyond the table
    members.emplace("LAST MILK WT", 3);
    const auto find = [&members](std::string_view name) {
        const auto* it = members.find(name);
        return it == members.end() ? 0 : it->second;
    };
    EXPECT_EQ(find("last milk wt"), 1);
    EXPECT_EQ(find("DÍAS DE PRUEBA"), 2);
    EXPECT_EQ(find("Last Fat Wt"), 0);
    EXPECT_EQ(find("Never Seen Before"), 0);
    std::string buffer = "Last Milk Wt";
    EXPECT_EQ(find(buffer), 1);
    // This text has the same length as the one before, 12 characters, and normally the same
    // address. A lookup that remembered address and length without comparing the text would
    // wrongly answer 1.
    buffer = "Last Fat Wt!";
    EXPECT_EQ(find(buffer), 0);
    buffer = "LAST MILK WT";
    EXPECT_EQ(find(buffer), 1);
    // Many names at many addresses, asked for again and again, keep their own numbers.
    std::vector<std::string> names;
    std::vector<int> numbers;
    for (int i = 0; i < 20000; ++i) {
        // Even i takes a table name, whose number is its index: 272 gives entry 2. Odd i makes a
        // name outside the table; PropertyNameNumber numbers it with a small d while the search
        // below uses a capital, so both spellings must share one number.
        names.push_back(i % 2 ? "Derived " + std::to_string(i) : CAnimal::s_propertyTable[i % 270].name);
        numbers.push_back(i % 2 ? PropertyNameNumber("derived " + std::to_string(i)) : i % 270);
    }
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 20000; ++i)
            ASSERT_EQ(FindPropertyNameNumber(names[i]), numbers[i]) << names[i];
}
