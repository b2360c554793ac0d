// The herd document's services: the field catalogue, groups, breeds and technicians, new herds,
// closing and the backup reminder, herd information, name lists and the window services.
#include "Vantora5/document/VantoraDocTestSupport.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "platform/core/Profile.h"
#include "platform/core/Protect.h"
#include "platform/core/Text.h"
#include "platform/core/Version.h"
#include "reports/Query.h"
#include "reports/Report2.h"
#include "reports/StandardChart.h"

#include "support/OtherCopies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace vttest;

namespace {

// Each test calls Open with the SQL for the rows it needs. A test that needs several herds, or
// none open, makes its own CVantoraDoc instead.
class DocumentServicesTest : public DocumentTestBase {
protected:
    // Opens a copy of the English cow template with the extra rows.
    CVantoraDoc& Open(const std::string& extraSql = {}, int templateId = 388) {
        // The extra rows are in the file before the document opens it, so the document loads them
        // together with the template's own rows.
        path = MakeHerdFile(folder, "herd.hrdx", extraSql, templateId);
        doc = std::make_unique<CVantoraDoc>(&host);
        EXPECT_TRUE(doc->OnOpenDocument(path));
        // Messages raised while opening are dropped, so a test sees only those its own calls
        // cause.
        messages.messages.clear();
        return *doc;
    }
    std::string path;
    std::unique_ptr<CVantoraDoc> doc;
};

CDerivedAnimalProperty* Derived(CVantoraDoc& doc, const std::string& name) {
    return doc.GetDerivedProperties().FindByName(name);
}

} // namespace

// --- Derived properties and the field catalogue ----------------------------------------------------

TEST_F(DocumentServicesTest, DerivedPropertiesFollowTheEventType) {
    // Adds one event type with three arguments of types 2, 4 and 7, to show how a derived property
    // takes its name, abbreviation and value type from the rows of EventType and EventTypeArg.
    CVantoraDoc& d =
        Open("INSERT INTO EventType VALUES (3000100, 'Foot Trim', 1, -1, 0, -1, 'Trim', -1);\n"
             "INSERT INTO EventTypeArg VALUES (9001, 3000100, 0, 'Score', 2, NULL, 0, 5, 0, 0, 0, 1, "
             "'Scr'), (9002, 3000100, 1, 'Foot', 4, 'Left|Right', 0, 0, 0, 0, 0, 1, 'Ft'), "
             "(9003, 3000100, 2, 'Odd', 7, NULL, 0, 0, 0, 0, 0, 1, 'Odd');");
    // Calving starts a lactation: no count in it, but its dates.
    EXPECT_EQ(Derived(d, "Calving Count (Lactation)"), nullptr);
    ASSERT_NE(Derived(d, "Calving Count (Lifetime)"), nullptr);
    ASSERT_NE(Derived(d, "Last Calving Date"), nullptr);
    EXPECT_EQ(Derived(d, "Last Calving Date")->Abbreviation, "Lst Clvng Dt");
    EXPECT_EQ(Derived(d, "Next Calving Date")->Kind, kNextReminderDate);
    // The BST injection: a count, no dates.
    EXPECT_NE(Derived(d, "BST Injection Count (Lactation)"), nullptr);
    EXPECT_EQ(Derived(d, "Last BST Injection Date"), nullptr);
    EXPECT_EQ(Derived(d, "Next BST Injection Date"), nullptr);

    struct Item {
        const char* name;
        const char* abbreviation;
        int type;
        int argID;
        const char* choices;
    };
    // Names join "Last", the event type and the argument; abbreviations do the same with the short
    // forms, so 'Trim' and 'Scr' give "Lst Trim Scr". Argument type 2 becomes a whole number and
    // type 4 a choice with its list, while type 7 has no value type but is still listed.
    for (const Item& item : {Item{"Last Foot Trim Score", "Lst Trim Scr", kPropWhole, 9001, ""},
                             Item{"Last Foot Trim Foot", "Lst Trim Ft", kPropChoice, 9002, "Left|Right"},
                             Item{"Last Foot Trim Odd", "Lst Trim Odd", kPropNone, 9003, ""}}) {
        SCOPED_TRACE(item.name);
        const CDerivedAnimalProperty* p = Derived(d, item.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Kind, kLastArgumentValue);
        EXPECT_EQ(p->Abbreviation, item.abbreviation);
        EXPECT_EQ(p->ValueType, item.type);
        EXPECT_EQ(p->EventTypeArgID, item.argID);
        EXPECT_EQ(p->Choices, item.choices);
    }
    int ofFootTrim = 0;
    const CDerivedAnimalPropertyList& all = d.GetDerivedProperties();
    for (int i = 0; i < all.GetCount(); ++i) {
        // The comparison adds 1 for each property of this event type and 0 for the others.
        ofFootTrim += all.GetAt(i)->EventTypeID == 3000100;
        if (i > 0) {
            // The list is sorted by name without regard to case; equal neighbours are allowed.
            EXPECT_LE(platform::CompareNoCase(all.GetAt(i - 1)->Name, all.GetAt(i)->Name), 0);
        }
    }
    // Six properties come from the event type itself, and each of its three arguments adds one.
    EXPECT_EQ(ofFootTrim, 6 + 3);
}

TEST_F(DocumentServicesTest, CatalogueListsTheSelectablePropertiesThenTheDerivedOnesWithoutGaps) {
    CVantoraDoc& d = Open();
    // An animal with the ID -1 stands for no row; it serves here only to ask which properties
    // exist and which can be selected.
    const CAnimal table(-1, &d);
    std::vector<std::string> selectable;
    for (int i = 0; i < table.GetPropertyCount(); ++i)
        if (table.IsPropertySelectable(i))
            selectable.push_back(table.GetPropertyName(i));

    // Checks the whole catalogue: selectable properties first, in the order CAnimal lists them,
    // then the derived ones in the order of their own list. Order must equal the position, so a
    // removal may not leave a gap in the numbering. The ASSERT macros leave only this lambda, not
    // the test.
    auto check = [&](CQueryFieldDefList& defs) {
        const int derived = d.GetDerivedProperties().GetCount();
        ASSERT_EQ(defs.GetCount(), static_cast<int>(selectable.size()) + derived);
        for (int i = 0; i < defs.GetCount(); ++i)
            ASSERT_EQ(defs.GetAt(i)->Order, i);
        for (size_t i = 0; i < selectable.size(); ++i)
            ASSERT_EQ(defs.GetAt(static_cast<int>(i))->Name, selectable[i]);
        for (int i = 0; i < derived; ++i) {
            const CQueryFieldDef* def = defs.GetAt(static_cast<int>(selectable.size()) + i);
            ASSERT_EQ(def->Name, d.GetDerivedProperties().GetAt(i)->Name);
            // Derived properties are marked as date dependent.
            ASSERT_EQ(def->DateDependent, 1);
        }
    };
    check(d.GetQueryFieldDefs());
    ASSERT_NE(d.GetQueryFieldDefs().FindByName("last calving date"), nullptr);

    d.RemoveDerivedProperties(kCalving);
    // The catalogue follows the removal without a reload of the document; the check after it
    // proves that the remaining entries were renumbered.
    EXPECT_EQ(d.GetQueryFieldDefs().FindByName("Last Calving Date"), nullptr);
    check(d.GetQueryFieldDefs());

    // Adding an event type's properties again brings them back in the catalogue.
    d.AddDerivedProperties(*d.GetObjectList().FindByID<CEventType>(kCalving));
    EXPECT_NE(d.GetQueryFieldDefs().FindByName("Last Calving Date"), nullptr);
    check(d.GetQueryFieldDefs());
}

TEST_F(DocumentServicesTest, ChangedDerivedPropertiesMakeCheckListsReadTheirConditionsAgain) {
    CVantoraDoc& d = Open("INSERT INTO Query (QueryID, Description) VALUES (1000001, 'Fresh Cows');");
    auto* list = d.GetObjectList().FindByID<CQuery>(1000001);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetPropertyValue("List Name", {}), "Fresh Cows");
    // Load reads the conditions and marks the list as loaded. That has to be undone when the
    // derived properties change, since a condition may refer to one that is gone.
    ASSERT_TRUE(list->Load());
    EXPECT_TRUE(list->IsLoaded());
    d.RemoveDerivedProperties(kHeat);
    EXPECT_FALSE(list->IsLoaded());
}

TEST_F(DocumentServicesTest, DerivedNamesFollowTheInterfaceLanguage) {
    const std::string translations = folder.Path("TranslationDB.langdb");
    WriteResourceFile(387, "DB", translations);
    CTranslationMap map;
    ASSERT_TRUE(map.Open(translations, nullptr));
    // Map and language are set before Open because the document forms the derived names while it
    // loads.
    SetTranslationMap(&map);
    SetInterfaceLanguage(kSpanish);
    CVantoraDoc& d = Open();
    // The results are kept in variables so that the language and the map can be put back before
    // anything is checked. Only the pattern is translated; the event names Calving and Heat stay
    // as they are.
    const bool found = Derived(d, "Última fecha de Calving") != nullptr;
    const bool count = Derived(d, "Conteo de Heat (Vida)") != nullptr;
    SetInterfaceLanguage(kEnglish);
    SetTranslationMap(nullptr);
    EXPECT_TRUE(found);
    EXPECT_TRUE(count);
}

// --- Groups ----------------------------------------------------------------------------------

namespace {

// Two animals that each start in one group: animal 1 in Milkers (58) and animal 2 in group 86.
const char* const kAnimals = "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES "
                             "(1, 'Bella', 4, 'F', 0), (2, 'Max', 4, 'M', 0);\n"
                             "INSERT INTO GroupMembership VALUES (1, 58), (2, 86);\n";

// Joins the three exit columns into one string. Each needs its IFNULL because in SQL a single NULL
// operand turns the whole concatenation into NULL. An animal without exit data gives "none||".
std::string ExitData(const std::string& path, int animalID) {
    return ReadValue(path, "SELECT IFNULL(ExitDate, 'none') || '|' || IFNULL(ExitNotes, '') || '|' || "
                           "IFNULL(ExitReason, '') FROM Animal WHERE AnimalID = " +
                               std::to_string(animalID));
}

} // namespace

TEST_F(DocumentServicesTest, MovesIntoAndOutOfNotInHerdSetAndClearTheExitData) {
    CVantoraDoc& d = Open(kAnimals);
    const std::string today = GetToday().ToDBString();
    ASSERT_TRUE(d.AddObjectToGroup(1, 94)); // Cull Animals, below Not in Herd
    // Entering a group below Not in Herd stamps the exit with today's date, a standard note and -1
    // as the reason.
    EXPECT_EQ(ExitData(path, 1), today + "|Moved to inactive group|-1");
    // Writes a different exit straight into the file, so that the next move shows whether existing
    // exit data is kept or stamped again.
    MakeDatabaseFile(path,
                     "UPDATE Animal SET ExitDate = 20240105000000, ExitNotes = 'sold' WHERE AnimalID = 1;");
    ASSERT_TRUE(d.AddObjectToGroup(1, 95)); // Dead Animals: the first exit stays
    EXPECT_EQ(ExitData(path, 1), "20240105000000|sold|-1");
    ASSERT_TRUE(d.AddObjectToGroup(1, 58)); // Milkers: back in the herd
    // Coming back clears the date and the note, while the reason keeps its -1.
    EXPECT_EQ(ExitData(path, 1), "none||-1");
    // AddObjectToGroup adds a membership and removes none, so all three groups are still there.
    // The inner SELECT sorts first, because GROUP_CONCAT by itself promises no order.
    EXPECT_EQ(ReadValue(path, "SELECT GROUP_CONCAT(GroupID) FROM (SELECT GroupID FROM GroupMembership "
                              "WHERE ObjectID = 1 ORDER BY GroupID)"),
              "58,94,95");
    // Adding a membership that exists adds no second row.
    ASSERT_TRUE(d.AddObjectToGroup(1, 58));
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM GroupMembership WHERE ObjectID = 1 AND GroupID = 58"),
              "1");

    // Group 49 is Not in Herd itself. Leaving all groups afterwards takes the animal out of it, so
    // the exit data has to go as well.
    ASSERT_TRUE(d.AddObjectToGroup(2, 49));
    ASSERT_TRUE(d.RemoveFromAllGroups(2));
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM GroupMembership WHERE ObjectID = 2"), "0");
    EXPECT_EQ(ExitData(path, 2), "none||-1");

    // A technician is never taken for an animal.
    ASSERT_TRUE(d.AddObjectToGroup(2000001, 21));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(DocumentServicesTest, AFailureMidMoveChangesNothing) {
    // The trigger makes every update of ExitDate fail, which breaks the move after its membership
    // part and shows whether the two are written as one transaction.
    CVantoraDoc& d = Open(std::string(kAnimals) + "CREATE TRIGGER NoExit BEFORE UPDATE OF ExitDate ON Animal "
                                                  "BEGIN SELECT RAISE(ABORT, 'exit data locked'); END;");
    const std::string memberships = "SELECT COUNT(*) FROM GroupMembership WHERE ObjectID = 1";
    EXPECT_FALSE(d.AddObjectToGroup(1, 94));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Error adding object to group:\nexit data locked"});
    // Still the one row from the start, so the new membership was rolled back together with the
    // exit data.
    EXPECT_EQ(ReadValue(path, memberships), "1");
    EXPECT_EQ(ExitData(path, 1), "none||");
    EXPECT_FALSE(d.GetDatabase()->IsInTransaction());

    // The trigger has to be dropped for a moment, since it would also refuse the exit date set
    // here. Afterwards the animal is out of the herd, and leaving its groups must clear that date
    // and so runs into the trigger again.
    MakeDatabaseFile(path,
                     "DROP TRIGGER NoExit; UPDATE Animal SET ExitDate = 20240105000000 WHERE AnimalID = 1;\n"
                     "INSERT INTO GroupMembership VALUES (1, 94);\n"
                     "CREATE TRIGGER NoExit BEFORE UPDATE OF ExitDate ON Animal "
                     "BEGIN SELECT RAISE(ABORT, 'exit data locked'); END;");
    EXPECT_FALSE(d.RemoveFromAllGroups(1));
    // Both memberships survive, because the failed update takes the deletes back with it.
    EXPECT_EQ(ReadValue(path, memberships), "2");
}

TEST_F(DocumentServicesTest, GroupListOperations) {
    CVantoraDoc& d = Open("INSERT INTO GroupMembership VALUES (1, 0), (2, 58), (3, 91), (2, 0);\n"
                          "UPDATE [Group] SET PremiseID = 'PR-7' WHERE GroupID = 0;");
    const int id = d.AddGroup(0, "Fresh Pen", kGroupAnimals, true, true, 4);
    EXPECT_EQ(id, 123);
    ASSERT_NE(d.FindGroupInfo(id), nullptr);
    // The document keeps its own list of groups beside the table, so adding, renaming and deleting
    // are each checked in both places.
    EXPECT_EQ(d.FindGroupInfo(id)->GroupName, "Fresh Pen");
    EXPECT_EQ(ReadValue(path,
                        "SELECT GroupName || ',' || ParentGroupID || ',' || CanDelete || ',' || GroupNumber "
                        "FROM [Group] WHERE GroupID = 123"),
              "Fresh Pen,0,1,4");
    ASSERT_TRUE(d.RenameGroup(id, "Fresh Cows"));
    EXPECT_EQ(d.FindGroupInfo(id)->GroupName, "Fresh Cows");
    EXPECT_EQ(ReadValue(path, "SELECT GroupName FROM [Group] WHERE GroupID = 123"), "Fresh Cows");

    std::string holder;
    // The new group has no premise ID of its own, so the search climbs to its parent, group 0,
    // which has PR-7. The second argument receives the name of the group where the ID was found.
    EXPECT_EQ(d.GetGroupPremiseID(id, &holder), "PR-7");
    EXPECT_EQ(holder, "Main Barn");
    EXPECT_EQ(d.GetGroupPremiseID(86, &holder), "");
    // When nothing is found the holder is emptied, so the name from the previous call does not
    // remain.
    EXPECT_EQ(holder, "");

    std::vector<int> members;
    // With false only direct members count. The vector is refilled on each call and not appended
    // to.
    d.GetGroupMembers(0, members, false);
    EXPECT_EQ(members, (std::vector<int>{1, 2}));
    d.GetGroupMembers(0, members, true);
    std::sort(members.begin(), members.end());
    // With true the groups below are included, and an object is listed once per membership: object
    // 2 is in group 0 and in 58, so it appears twice. The sort is there so that the order of the
    // walk does not matter.
    EXPECT_EQ(members, (std::vector<int>{1, 2, 2, 3}));

    // Holds for group 49 itself as well as for a group below it, such as 95.
    EXPECT_TRUE(d.IsNotInHerdGroup(49));
    EXPECT_TRUE(d.IsNotInHerdGroup(95));
    EXPECT_FALSE(d.IsNotInHerdGroup(58));

    ASSERT_TRUE(d.DeleteGroup(id));
    EXPECT_EQ(d.FindGroupInfo(id), nullptr);
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM [Group] WHERE GroupID = 123"), "0");
}

TEST_F(DocumentServicesTest, GroupWalksEndOnALoop) {
    // Milkers and Calves name each other as parent.
    CVantoraDoc& d = Open("UPDATE [Group] SET ParentGroupID = 91 WHERE GroupID = 58;\n"
                          "UPDATE [Group] SET ParentGroupID = 58 WHERE GroupID = 91;");
    std::vector<int> ids;
    // Starting from 58 the walk finds 91, whose child is 58 again, and stops there. The starting
    // group is not listed as its own child.
    d.GetChildGroupIDs(58, ids, true);
    EXPECT_EQ(ids, std::vector<int>{91});
    // The climb through the parents meets the same loop and must end with an answer instead of
    // running for ever.
    EXPECT_FALSE(d.IsNotInHerdGroup(58));
    EXPECT_EQ(d.GetGroupPremiseID(58), "");
}

TEST_F(DocumentServicesTest, AutoMoveSetsTheGroupAndDropsCachedValues) {
    // Animal 1 now belongs to two groups, 58 and 93, which shows which of them an automatic move
    // replaces.
    CVantoraDoc& d = Open(std::string(kAnimals) + "INSERT INTO GroupMembership VALUES (1, 93);");
    auto* animal = d.GetObjectList().FindByID<CAnimal>(1);
    animal->CachePropertyValue("Group", "Milkers");
    ASSERT_TRUE(d.ApplyAutoMoveToGroup(1, kDryOff, GetToday())); // dry off moves to the Dry Pen (92)
    // The Dry Pen took the place of Milkers, while the membership in 93 was left alone.
    EXPECT_EQ(ReadValue(path, "SELECT GROUP_CONCAT(GroupID) FROM GroupMembership WHERE ObjectID = 1"),
              "92,93");
    // InvalidateCachedValue returns false when there is nothing to drop, so this proves that the
    // move already removed the cached group name.
    EXPECT_FALSE(animal->InvalidateCachedValue("Group"));
    EXPECT_TRUE(d.ApplyAutoMoveToGroup(1, kHeat, GetToday())); // no target: nothing to do
    // No animal has the ID 99, so the move fails, unlike an event type without a target, which
    // counts as success.
    EXPECT_FALSE(d.ApplyAutoMoveToGroup(99, kDryOff, GetToday()));
    MakeDatabaseFile(path, "UPDATE EventType SET AutoMoveToGroup = 777 WHERE EventTypeID = 3000006");
    // The changed target is written behind the document's back, so the objects have to be loaded
    // again before the document sees that it points to group 777, which does not exist.
    ASSERT_TRUE(d.LoadObjects());
    EXPECT_FALSE(d.ApplyAutoMoveToGroup(1, kCalving, GetToday()));
    // Refused automatic moves report through their return value only and show no message.
    EXPECT_TRUE(messages.Texts().empty());
}

// --- Breeds and technicians ------------------------------------------------------------------

TEST_F(DocumentServicesTest, BreedsAreAddedAndDeletedWithTheirRefusals) {
    CVantoraDoc& d = Open("INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) "
                          "VALUES (1, 'Bella', 4, 'F', 0);");
    const size_t before = d.GetBreeds().size();
    // AddBreed returns the new breed's ID, or -1 when the name is taken. The row receives the
    // species of the open herd, here 1.
    EXPECT_EQ(d.AddBreed("Normande", 3), 16);
    ASSERT_EQ(d.GetBreeds().size(), before + 1);
    EXPECT_EQ(d.FindBreedInfo(16)->BreedName, "Normande");
    EXPECT_EQ(ReadValue(path, "SELECT BreedName || ',' || SpeciesID || ',' || IconIndex FROM Breed "
                              "WHERE BreedID = 16"),
              "Normande,1,3");
    // A goat breed's name in other letters is taken too.
    EXPECT_EQ(d.AddBreed("ALPINE", -1), -1);
    EXPECT_EQ(d.AddBreed("normande", -1), -1);
    // A duplicate name gives no message from the document; the -1 is all a caller gets to act on.
    EXPECT_TRUE(messages.Texts().empty());

    ASSERT_TRUE(d.DeleteBreed(16));
    EXPECT_EQ(d.FindBreedInfo(16), nullptr);
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Breed WHERE BreedID = 16"), "0");

    // Holstein has an animal: deleting it would delete the animal with it.
    EXPECT_FALSE(d.DeleteBreed(4));
    EXPECT_EQ(
        messages.Texts(),
        std::vector<std::string>{"This breed cannot be deleted because animals of the herd belong to it."});
    EXPECT_NE(d.FindBreedInfo(4), nullptr);
    // The refusal has to come before any SQL runs, since deleting the breed would take its animals
    // along.
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Animal WHERE AnimalID = 1"), "1");
}

TEST_F(DocumentServicesTest, TechnicianList) {
    CVantoraDoc& d = Open("INSERT INTO Operator VALUES (2000001, 'Adam', '');\n"
                          "INSERT INTO GroupMembership VALUES (2000001, 21);");
    d.AddOperatorInfo(2000002, "Bea", "AI");
    d.RenameOperatorInfo(2000001, "Adam K.");
    d.SetOperatorInfo(2000002, "Bea L.", "vet");
    // Renaming an ID that is not in the list is ignored: it adds no entry and raises no error.
    d.RenameOperatorInfo(2000099, "nobody");
    EXPECT_EQ(d.GetOperatorName(2000001), "Adam K.");
    // SetOperatorInfo replaces both the name and the notes, whereas RenameOperatorInfo changes the
    // name alone.
    EXPECT_EQ(d.GetOperators()[1]->OperatorNotes, "vet");
    EXPECT_EQ(d.GetOperatorName(2000099), "");
    ASSERT_TRUE(d.DeleteOperatorInfo(2000001));
    EXPECT_EQ(d.GetOperators().size(), 1u);
    // Deleting a technician also removes the group memberships from the file; otherwise rows for a
    // missing object would remain.
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM GroupMembership WHERE ObjectID = 2000001"), "0");
}

// --- New herd --------------------------------------------------------------------------------

TEST_F(DocumentServicesTest, NewHerdFromEachTemplate) {
    struct Case {
        int species;
        int language;
        const char* farm;
        const char* root;
    };
    // Every combination of species and language that has a template. Species 2 in Portuguese is
    // absent because CreateHerdFileFromTemplate refuses it.
    for (const Case c : {Case{1, kEnglish, "{Your Farm Name Here}", "Animals"},
                         Case{1, kSpanish, "{Nombre de su granja aquí}", "Animales"},
                         Case{1, kPortuguese, "{Nome da sua fazenda aqui}", "Animais"},
                         Case{2, kEnglish, "{Your Farm Name Here}", "Animals"},
                         Case{2, kSpanish, "{Nombre de su granja aquí}", "Animales"}}) {
        SCOPED_TRACE(std::to_string(c.species) + "/" + std::to_string(c.language));
        TempFolder files;
        const std::string file = files.Path("New Herd.hrdx");
        ASSERT_TRUE(CreateHerdFileFromTemplate(file, c.species, c.language, false));
        const std::string translations = files.Path("TranslationDB.langdb");
        WriteResourceFile(387, "DB", translations);
        CTranslationMap map;
        ASSERT_TRUE(map.Open(translations, nullptr));
        SetTranslationMap(&map);
        SetInterfaceLanguage(c.language);
        {
            // The inner scope ends the document before the language and the map are put back and
            // before the file is read separately.
            CVantoraDoc d(&host);
            EXPECT_TRUE(d.LoadHerd(false, c.species, file));
            EXPECT_EQ(d.GetSpeciesID(), c.species);
            EXPECT_EQ(d.GetHerdName(), c.farm);
            // The root group is named in the language of the template, which shows that the right
            // template was copied and not just translated on display.
            EXPECT_EQ(d.FindGroupInfo(d.GetAnimalsGroupID())->GroupName, c.root);
        }
        SetInterfaceLanguage(kEnglish);
        SetTranslationMap(nullptr);
        // There must be exactly one HerdInfo row, and it must carry the species asked for.
        EXPECT_EQ(ReadValue(file, "SELECT COUNT(*) || ',' || MAX(SpeciesID) FROM HerdInfo"),
                  "1," + std::to_string(c.species));
        EXPECT_TRUE(messages.Texts().empty());
    }
}

TEST_F(DocumentServicesTest, NewHerdRefusals) {
    const std::string file = folder.Path("herd.hrdx");
    EXPECT_FALSE(CreateHerdFileFromTemplate(file, 1, kTurkish, true));
    EXPECT_FALSE(CreateHerdFileFromTemplate(file, 2, kPortuguese, true));
    // An unsupported language is refused before the file is created, so no empty file is left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>(
                                    2, "Vantora does not yet support creating a new database in your current "
                                       "language."));

    // An existing file is replaced only when that was asked for.
    messages.messages.clear();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next call looks at the file.
    std::ofstream(file) << "keep me";
    // The last argument says whether an existing file may be replaced. With false the call fails
    // and the old bytes stay.
    EXPECT_FALSE(CreateHerdFileFromTemplate(file, 1, kEnglish, false));
    EXPECT_EQ(FileBytes(file), "keep me");
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Cannot create new herd file " + file + ": File exists"});
    ASSERT_TRUE(CreateHerdFileFromTemplate(file, 1, kEnglish, true));
    EXPECT_TRUE(IsSQLiteFile(file));
}

TEST_F(DocumentServicesTest, NewDocumentRunsTheWizardAndRemembersTheFirstHerd) {
    // The values in host.newHerd are the answers the test host gives in place of the wizard.
    host.newHerd.folder = folder.Path("Herds");
    host.newHerd.herdFilePath = folder.Path("Goats.hrdx");
    host.newHerd.species = 2;
    host.newHerd.dataChoice = 1;
    {
        CVantoraDoc d(&host);
        ASSERT_TRUE(d.OnNewDocument());
        EXPECT_EQ(host.presetDataChoice, 0); // the very first herd offers sample data
        EXPECT_EQ(host.herdFolder, folder.Path("Herds"));
        EXPECT_EQ(d.GetSpeciesID(), 2);
        EXPECT_EQ(d.GetPathName(), host.newHerd.herdFilePath);
        EXPECT_EQ(d.GetTitle(), "Goats.hrdx");
        EXPECT_EQ(host.postedCommands, std::vector<int>{32882});
        // A new herd gets a single Misc row with today as its last backup date, so the backup
        // reminder starts counting from now rather than asking at once.
        EXPECT_EQ(ReadValue(host.newHerd.herdFilePath, "SELECT COUNT(*) || ',' || MAX(ID) || ',' || "
                                                       "MAX(LastBackupDate) FROM Misc"),
                  "1,0," + GetToday().ToDBString());
        // The first-herd flag is cleared after a success, which is why the wizard is preset to 3
        // for the next herd instead of 0.
        EXPECT_EQ(platform::Profile::GetInt("Startup", "FirstDB", 1), 0);
    }

    // The next herd: empty by default; sample data whose generation fails keeps the written file.
    host.newHerd.herdFilePath = folder.Path("Cows.hrdx");
    host.newHerd.species = 1;
    host.newHerd.dataChoice = 0;
    host.sampleError = "Sample herd could not be made.";
    {
        CVantoraDoc d(&host);
        // OnNewDocument fails when the sample data cannot be made, although the herd file itself
        // was already written and is kept.
        EXPECT_FALSE(d.OnNewDocument());
        EXPECT_EQ(host.presetDataChoice, 3);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Sample herd could not be made."});
        EXPECT_TRUE(IsSQLiteFile(host.newHerd.herdFilePath));
    }
    host.sampleError.clear();
    {
        CVantoraDoc d(&host);
        // The file from the failed attempt is still at this path, so this run also shows that the
        // wizard's file may be replaced. Animal 1 comes from the sample data.
        ASSERT_TRUE(d.OnNewDocument());
        EXPECT_EQ(d.GetObjectList().FindByID<CAnimal>(1)->GetID(), 1);
    }
    // Cancelling the wizard makes OnNewDocument return false.
    host.wizardAnswer = false;
    CVantoraDoc cancelled(&host);
    EXPECT_FALSE(cancelled.OnNewDocument());
}

// File > New over a herd left by a crash: the journal of the old herd never reaches the new one,
// which opens whole with only the template's rows. Over a herd another copy of the program holds
// open, nothing is written.
TEST_F(DocumentServicesTest, NewHerdOverAHerdLeftByACrash) {
    const std::string path = MakeHerdFile(folder, "Cows.hrdx",
                                          "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) "
                                          "VALUES (1, 'Old Daisy', 4, 'F', 0);");
    // A herd made from the same template at another path gives the number of animals to expect, so
    // the test does not depend on what the template contains.
    const std::string fresh = folder.Path("fresh.src");
    ASSERT_TRUE(CreateHerdFileFromTemplate(fresh, 1, kEnglish, false));
    const std::string templateAnimals = ReadValue(fresh, "SELECT COUNT(*) FROM Animal");
    host.newHerd.folder = folder.Path("");
    host.newHerd.herdFilePath = path;
    host.newHerd.species = 1;
    host.newHerd.dataChoice = 3;
    {
        // The exact bytes are compared afterwards, because a refused replacement may not change
        // the old herd in any way.
        const std::string before = FileBytes(path);
        // Holds the herd until the end of this block; the second half of the test needs it
        // released.
        HerdHeldByAnotherCopy other(path);
        ASSERT_TRUE(other.IsHolding());
        CVantoraDoc d(&host);
        EXPECT_FALSE(d.OnNewDocument());
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Cannot create new herd file " + path +
                                                             ": The herd database " + path +
                                                             " is open in another copy of Vantora.  Close it "
                                                             "there and try again."});
        EXPECT_EQ(FileBytes(path), before);
    }
    messages.messages.clear();
    // Leaves a journal beside the old herd. SQLite would replay such a journal into whatever
    // database stands at that path, so it must be gone before the new file is opened.
    LeaveCrashedWrite(path);
    ASSERT_TRUE(std::filesystem::exists(path + "-journal"));
    {
        CVantoraDoc d(&host);
        ASSERT_TRUE(d.OnNewDocument());
        EXPECT_TRUE(messages.Texts().empty());
        // ID 1 belonged to an animal of the old herd, so finding it would mean that old pages came
        // back.
        EXPECT_EQ(d.GetObjectList().FindByID<CAnimal>(1), nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    EXPECT_EQ(ReadValue(path, "PRAGMA integrity_check"), "ok");
    // Together with the integrity check this shows that the new herd is whole and holds the
    // template's rows and no others.
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Animal"), templateAnimals);
}

// --- Closing and the backup reminder ---------------------------------------------------------

TEST_F(DocumentServicesTest, BackupReminderCountsWholeDays) {
    // One closing attempt: the backup state in the file, the button the user presses, whether the
    // question appears, and whether the frame may close.
    struct Case {
        const char* misc; // SQL for the Misc table
        int answer;
        bool asked;
        bool mayClose;
    };
    // The reminder starts at seven whole days, so six days must stay silent and seven must ask.
    const std::string sixDays = GetToday().AddDays(-6).ToDBString();
    const std::string sevenDays = GetToday().AddDays(-7).ToDBString();
    const std::string sevenRow = "INSERT INTO Misc VALUES (0, " + sevenDays + ", NULL);";
    const std::string sixRow = "INSERT INTO Misc VALUES (0, " + sixDays + ", NULL);";
    // With seven days the answer decides: Cancel keeps the frame open, and No lets it close
    // without a backup. The last case has no Misc row, so there is no date to count from and
    // nothing is asked. The c_str pointers stay valid because the strings outlive the loop.
    for (const Case& c :
         {Case{sixRow.c_str(), platform::IDOK, false, true},
          Case{sevenRow.c_str(), platform::IDCANCEL, true, false},
          Case{sevenRow.c_str(), platform::IDNO, true, true}, Case{"", platform::IDOK, false, true}}) {
        SCOPED_TRACE(c.misc);
        TempFolder files;
        // The DELETE comes first so that the row of the case is the only one in Misc.
        const std::string file = MakeHerdFile(files, "herd.hrdx", std::string("DELETE FROM Misc;") + c.misc);
        CVantoraDoc d(&host);
        ASSERT_TRUE(d.OnOpenDocument(file));
        messages.messages.clear();
        messages.answers = {c.answer};
        // The callback stands for the views' consent. It agrees here, so only the reminder can
        // keep the frame open.
        EXPECT_EQ(d.CanCloseFrame(true, [] { return true; }), c.mayClose);
        if (c.asked)
            EXPECT_EQ(messages.Texts(),
                      std::vector<std::string>{"It has been 7 days since you last backed up your "
                                               "herd database.  Do you want to back it up now?"});
        else
            EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(host.backupWizardRuns, 0);
    }
}

TEST_F(DocumentServicesTest, BackupAtTheReminderRunsTheWizardAndRecordsTheDate) {
    CVantoraDoc& d = Open("DELETE FROM Misc; INSERT INTO Misc VALUES (0, 20200101000000, NULL);");
    messages.answers = {platform::IDYES};
    EXPECT_TRUE(d.SaveModified());
    EXPECT_EQ(host.backupWizardRuns, 1);
    // The wizard closed the file to copy it; the document opened it again.
    ASSERT_NE(d.GetDatabase(), nullptr);
    // The old date from 2020 was replaced, so the next close does not ask again.
    EXPECT_EQ(ReadValue(path, "SELECT LastBackupDate FROM Misc"), GetToday().ToDBString());
    // The program is asked to quit only when the herd cannot be opened again after the backup.
    EXPECT_FALSE(host.quitPosted);

    // Without a reminder setting nothing is asked; a view's refusal still keeps the frame open.
    platform::Profile::WriteInt("Settings", "BackupReminder", 0);
    // Makes the backup overdue again, so that the silence below is due to the setting and not to a
    // recent date.
    MakeDatabaseFile(path, "UPDATE Misc SET LastBackupDate = 20200101000000");
    messages.messages.clear();
    EXPECT_FALSE(d.CanCloseFrame(true, [] { return false; }));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(DocumentServicesTest, AHerdThatCannotBeReopenedAfterTheBackupEndsTheProgram) {
    CVantoraDoc& d = Open();
    // Tells the test host to take the herd file away while the backup runs, so that opening it
    // again must fail.
    host.takeAwayOnBackup = path;
    // The return value is still true; the failure shows in the posted quit and in the messages.
    EXPECT_TRUE(d.RunBackupWizard());
    EXPECT_TRUE(host.quitPosted);
    // The error from opening comes first and names the file, then the document's own message
    // follows.
    EXPECT_EQ(
        messages.Texts(),
        (std::vector<std::string>{"Vantora cannot find the file " + path + ". Please restart Vantora.",
                                  "Unable to re-open herd database after backup. Please re-start Vantora."}));
}

TEST_F(DocumentServicesTest, ClosingRemembersTheHerdForTheNextStart) {
    // Uses template 389, whose herd has species 2, so the stored species can be told from a
    // default of 0 or 1.
    CVantoraDoc& d = Open({}, 389);
    d.OnCloseDocument();
    EXPECT_EQ(platform::Profile::GetString("Startup", "LastHerdFile", ""), path);
    EXPECT_EQ(platform::Profile::GetInt("Startup", "LastSpeciesID", 0), 2);
    EXPECT_EQ(d.GetDatabase(), nullptr);
    // Closing empties the object list along with the database, so no object of the old herd can be
    // found through the document.
    EXPECT_EQ(d.GetObjectList().GetCount(), 0);

    // A service asked of a closed herd reports it and changes nothing.
    EXPECT_EQ(d.GetHerdName(), "");
    EXPECT_EQ(d.AddGroup(17, "Late", kGroupAnimals, true, true, -1), -1);
    // Nothing is open that could need a backup, so closing may go ahead without a question.
    EXPECT_TRUE(d.SaveModified());
    EXPECT_FALSE(d.LoadObjects());
    // Only the first two calls report something: SaveModified and LoadObjects on a closed herd
    // stay silent.
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Unable to get herd name from database:\nDatabase not open",
                                        "Error adding group:\nDatabase not open"}));
}

TEST_F(DocumentServicesTest, CompactingReportsBothSizes) {
    // Deleted rows leave free pages that compacting gives back.
    CVantoraDoc& d = Open("DELETE FROM EventTypeArg; DELETE FROM [Group] WHERE CanDelete = 1;");
    // Measured separately before the call, because compacting rewrites the file.
    const auto sizeBefore = static_cast<long long>(std::filesystem::file_size(path));
    // after starts at -1, a size no file can have, so a value that was not filled in fails the
    // comparison below.
    long long before = 0, after = -1;
    ASSERT_TRUE(d.CompactDatabase(before, after));
    EXPECT_EQ(before, sizeBefore);
    EXPECT_EQ(after, static_cast<long long>(std::filesystem::file_size(path)));
    EXPECT_LT(after, before);
    // The second, empty text clears the status line once the work is done.
    EXPECT_EQ(host.statusTexts, (std::vector<std::string>{"Compacting herd database...", ""}));
}

// --- Backup key, herd information, lists -----------------------------------------------------

TEST_F(DocumentServicesTest, BackupKeyIsStoredProtectedAndOlderPlainKeysAreRead) {
    // Without a Misc row there is no place for a key yet; reading gives an empty string, and
    // storing one has to create the row.
    CVantoraDoc& d = Open("DELETE FROM Misc;");
    EXPECT_EQ(d.GetBackupSecurityKey(), "");
    ASSERT_TRUE(d.SetBackupSecurityKey("s3cret-key"));
    const std::string stored = ReadValue(path, "SELECT BackupSecurityCode FROM Misc");
    EXPECT_TRUE(platform::IsProtectedValue(stored));
    // The stored text may not contain any readable part of the key.
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    // The row that was created gets ID 0 and today as its backup date, so storing a key does not
    // bring up the backup reminder.
    EXPECT_EQ(ReadValue(path, "SELECT ID || ',' || LastBackupDate FROM Misc"),
              "0," + GetToday().ToDBString());
    EXPECT_EQ(d.GetBackupSecurityKey(), "s3cret-key");

    MakeDatabaseFile(path, "UPDATE Misc SET BackupSecurityCode = 'plain-old'");
    // A value without the protected form is returned as it stands, which keeps herds with a plain
    // key usable.
    EXPECT_EQ(d.GetBackupSecurityKey(), "plain-old");

    // Another user's key does not open this user's value.
    MakeDatabaseFile(path, "UPDATE Misc SET BackupSecurityCode = " + QuoteForSQL(stored));
    // Points the protection at another key folder, as if another user had opened the herd. The
    // stored value is unchanged but can no longer be read.
    platform::SetProtectionKeyFolderForTesting(settingsFolder.Path("other-user"));
    EXPECT_EQ(d.GetBackupSecurityKey(), "");
    // A key that cannot be read gives an empty string and no message, so to a caller it looks the
    // same as no key.
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(DocumentServicesTest, HerdInformationAndSmallServices) {
    CVantoraDoc& d = Open("UPDATE HerdInfo SET FarmName = 'Hill <Farm>', HerdID = '12345678';\n"
                          "INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) "
                          "VALUES (4, 20240301000000, 1, 0);");
    // The name comes back exactly as stored, so code that puts it into HTML has to escape the
    // angle brackets itself.
    EXPECT_EQ(d.GetHerdName(), "Hill <Farm>");
    EXPECT_EQ(d.GetHerdID(), "12345678");
    // The date alone decides the match: test 4 has type 1, yet it is returned for type 2, and its
    // row is not changed. A date without a test adds a row, which becomes test 5.
    EXPECT_EQ(d.FindOrAddTestDate(platform::DateTime(2024, 3, 1), 2, "x"), 4);
    EXPECT_EQ(d.FindOrAddTestDate(platform::DateTime(2024, 4, 2), 2, "April"), 5);
    EXPECT_EQ(
        ReadValue(path, "SELECT TestDate || ',' || TestType || ',' || TestNotes FROM Test WHERE TestID = 5"),
        "20240402000000,2,April");
    EXPECT_EQ(ReadValue(path, "SELECT COUNT(*) FROM Test"), "2");

    EXPECT_EQ(d.GetCurrencySymbol(), "$");
    d.SetCurrencySymbol("€");
    EXPECT_EQ(d.GetCurrencySymbol(), "€");

    EXPECT_DOUBLE_EQ(d.WeightToPounds(100), 100);
    d.Settings().UseMetricMeasurements = true;
    // With metric units the input is taken as kilograms: 100 times about 2.2046 gives 220.46
    // pounds. Without them the value passes through unchanged.
    EXPECT_NEAR(d.WeightToPounds(100), 220.46, 0.01);

    const std::string header = d.FormatReportHeader(platform::DateTime(2024, 3, 1));
    EXPECT_NE(header.find(FormatText("Vantora %d.%03d%c ", platform::kVersionMajor, platform::kVersionMinor,
                                     platform::kVersionLetter)),
              std::string::npos);
    // The header shows the file name without its folder, followed by the date in words.
    EXPECT_NE(header.find(">herd.hrdx<br>Mar 1, 2024<"), std::string::npos);

    MakeDatabaseFile(path, "DELETE FROM HerdInfo");
    // A herd without its information row gives empty texts and no error, unlike a closed herd,
    // which reports one.
    EXPECT_EQ(d.GetHerdName(), "");
    EXPECT_EQ(d.GetHerdID(), "");
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(DocumentServicesTest, QuickSearchFieldsKeepKnownNames) {
    CVantoraDoc& d = Open();
    d.Settings().UseAnimalNumbers = false;
    struct Case {
        std::vector<std::string> stored;
        std::vector<std::string> fields;
    };
    // An empty list falls back to Barn Name. An unknown field is dropped, while a known one is
    // matched without regard to case and keeps the spelling it was stored with. In the last case
    // all four fields are known and Barn Name follows them once more.
    for (const Case& c : {Case{{}, {"Barn Name"}}, Case{{"barn name", "No Such Field"}, {"barn name"}},
                          Case{{"Barn Name", "RFID", "Tag", "Birthday"},
                               {"Barn Name", "RFID", "Tag", "Birthday", "Barn Name"}}}) {
        d.SetQuickSearchFields(c.stored);
        std::vector<std::string> fields;
        d.GetQuickSearchFields(fields);
        EXPECT_EQ(fields, c.fields);
    }
    // With animal numbers in use, the fallback for an empty list is Number instead of Barn Name.
    d.Settings().UseAnimalNumbers = true;
    d.SetQuickSearchFields({});
    std::vector<std::string> fields;
    d.GetQuickSearchFields(fields);
    EXPECT_EQ(fields, std::vector<std::string>{"Number"});
}

TEST_F(DocumentServicesTest, DamAndSireNames) {
    // Each animal is there to pass or fail one condition; the semen rows are one active entry with
    // straws and one inactive entry without any.
    CVantoraDoc& d =
        Open("INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES "
             "(1, 'zelda', 4, 'F', 0), (2, 'Amy', 4, 'F', 0), (3, 'Calfy', 4, 'F', 0), "
             "(4, 'Gone', 4, 'F', 0), (5, 'Bull', 4, 'M', 0), (6, 'Steer', 4, 'M', 0), "
             "(7, 'Baby Bull', 4, 'M', 0);\n"
             "INSERT INTO Semen (SemenID, BarnName, RegisteredName, BreedID, StrawsAvailable, Inactive) "
             "VALUES (5000001, 'Apex', 'Apex', 4, 5, 0), (5000002, 'Old', 'Old', 4, 0, 1);");
    struct Seed {
        int id;
        const char *gender, *inHerd, *age, *neutered, *purpose;
    };
    // Calfy at age 9 lies just below the limit that Amy at 10 meets. Gone has left the herd, Steer
    // is neutered and Baby Bull is too young.
    for (const Seed& s : {Seed{1, "F", "Yes", "30", "No", "1"}, Seed{2, "F", "Yes", "10", "No", "1"},
                          Seed{3, "F", "Yes", "9", "No", "1"}, Seed{4, "F", "No", "40", "No", "1"},
                          Seed{5, "M", "Yes", "24", "No", "4"}, Seed{6, "M", "Yes", "24", "Yes", "4"},
                          Seed{7, "M", "Yes", "4", "No", "4"}}) {
        auto* a = d.GetObjectList().FindByID<CAnimal>(s.id);
        // Filling the cache fixes what the document will read for these properties, so no birth
        // dates, groups or events have to be set up.
        a->CachePropertyValue("Gender", s.gender);
        a->CachePropertyValue("In Herd", s.inHerd);
        a->CachePropertyValue("Age", s.age);
        a->CachePropertyValue("Neutered", s.neutered);
        a->CachePropertyValue("Purpose Code", s.purpose);
    }
    std::vector<int> ids;
    d.GetFemaleAnimalIDs(ids);
    // The ID lists look only at the sex: the animals left out of the name lists below are still
    // here. Semen IDs follow the male animals, the inactive one included.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
    d.GetMaleAnimalAndSemenIDs(ids);
    EXPECT_EQ(ids, (std::vector<int>{5, 6, 7, 5000001, 5000002}));
    std::vector<std::string> names;
    d.GetDamNames(names);
    // The names are sorted, so Amy comes before zelda although her ID is higher.
    EXPECT_EQ(names, (std::vector<std::string>{"Amy", "zelda"}));
    d.GetSireNames(names);
    // Live bulls and semen share one sorted list. The semen entry that is inactive and has no
    // straws is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Apex", "Bull"}));
}

// --- Reports and charts -----------------------------------------------------------------------

TEST_F(DocumentServicesTest, ReportsLoadTheirDesignAndItemsOnDemand) {
    // The items are inserted out of order, and the report leaves GroupBy and QueryID NULL to show
    // what they load as.
    CVantoraDoc& d =
        Open("INSERT INTO Report2 (ReportID, ReportDescription, ReportOrganization, ReportStyle, "
             "ReportDateRange, GroupBy, QueryID, BeginDate, EndDate, AutoRefresh) VALUES "
             "(6000001, 'Milk by month', 1, 2, 3, NULL, NULL, 20240101000000, 20240630000000, 0);\n"
             "INSERT INTO ReportItemDescription VALUES (6000001, 1, -1, 2, -1, 'Age', '', 'Age'), "
             "(6000001, 0, -1, 0, -1, '', '', 'Cows'), (6000001, 2, -1, 4, -1, 'Last Heat Date', '', "
             "'^hidden'), (6000001, 3, -1, 9, -1, '', '', 'odd');");
    auto* report = d.GetObjectList().FindByID<CReport2>(6000001);
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(report->Load());
    EXPECT_EQ(report->ReportStyle, 2);
    // A NULL GroupBy is loaded as 2 and a NULL QueryID as -1, so code that uses the report does
    // not have to deal with NULL.
    EXPECT_EQ(report->GroupBy, 2);
    EXPECT_EQ(report->QueryID, -1);
    EXPECT_EQ(report->BeginDate, platform::DateTime(2024, 1, 1));
    EXPECT_EQ(report->EndDate, platform::DateTime(2024, 6, 30));
    EXPECT_FALSE(report->AutoRefresh);
    // An ASSERT, because the loop below would otherwise ask for items that are not there.
    ASSERT_EQ(report->GetItemCount(), 4);
    struct Item {
        const char* label;
        int valueType;
        bool visible;
        const char* typeName;
    };
    // Items come in the order of their position column, so Cows with position 0 is first although
    // it was inserted second. A label that begins with ^ hides the item but keeps it in the list,
    // and the unknown item type 9 is named Undefined instead of failing.
    const Item expected[] = {{"Cows", kPropWhole, true, "# of Animals"},
                             {"Age", kPropWhole, true, "Total"},
                             {"^hidden", kPropNone, false, "High"},
                             {"odd", kPropNone, true, "Undefined"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CReportItemDescription* item = report->GetItem(i);
        EXPECT_EQ(item->Label, expected[i].label);
        EXPECT_EQ(item->GetValueType(), expected[i].valueType);
        EXPECT_EQ(item->IsVisible(), expected[i].visible);
        EXPECT_EQ(item->GetItemTypeName(), expected[i].typeName);
    }
    // A report made for an ID that has no row can be constructed, but its Load fails.
    CReport2 missing(6000099, &d);
    EXPECT_FALSE(missing.Load());
}

TEST_F(DocumentServicesTest, ChartsLoadTheirLinesAndAreDeletedWhole) {
    CVantoraDoc& d =
        Open("INSERT INTO StandardChart (ChartID, ChartName, XAxisProperty, QueryID) VALUES "
             "(7000001, 'Weight', 'Age', 1000001), (7000002, 'Height', '', -1);\n"
             "INSERT INTO StandardChartLine VALUES (7000001, 5, 'High', 255), (7000001, 2, 'Low', 0);\n"
             "INSERT INTO StandardChartData VALUES (7000001, 2, 0, 1, 10), (7000001, 2, 1, 2, 20), "
             "(7000001, 5, 0, 1, 30);");
    auto* chart = d.GetObjectList().FindByID<CStandardChart>(7000001);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->Load());
    EXPECT_EQ(chart->QueryID, 1000001);
    ASSERT_EQ(chart->GetLineCount(), 2);
    EXPECT_EQ(chart->GetLine(0)->LineLabel, "Low");
    EXPECT_EQ(chart->GetLine(0)->YValues, (std::vector<double>{10, 20}));
    EXPECT_DOUBLE_EQ(chart->GetLine(0)->MeanY, 15);
    EXPECT_EQ(chart->AddPoint(0, 1.5, 45), 1);
    // The mean follows each added point: 10, 20 and 45 add up to 75, and divided by three give 25,
    // up from 15 for the first two.
    EXPECT_DOUBLE_EQ(chart->GetLine(0)->MeanY, 25);

    std::vector<int> ids;
    std::vector<std::string> names;
    ASSERT_TRUE(d.GetStandardChartList(ids, names));
    // The list is sorted by name, so Height comes first although its ID is the higher one.
    EXPECT_EQ(names, (std::vector<std::string>{"Height", "Weight"}));
    ASSERT_TRUE(d.DeleteStandardChart(7000001));
    // Reads all three counts at once: the other chart remains, and no line or data row of the
    // deleted chart is left behind.
    EXPECT_EQ(ReadValue(path, "SELECT (SELECT COUNT(*) FROM StandardChart) || ',' || "
                              "(SELECT COUNT(*) FROM StandardChartLine) || ',' || (SELECT COUNT(*) FROM "
                              "StandardChartData)"),
              "1,0,0");
    EXPECT_TRUE(messages.Texts().empty());
}

// --- Window services -------------------------------------------------------------------------

namespace {

// Stands in for the main window and writes each call down as one line of text, so a test can
// compare the exact sequence of requests. The test chooses through open and canOpen which of them
// succeed.
class RecordingFrame : public IHerdViewFrame {
public:
    bool ActivateView(HerdViewKind kind, int objectID, bool progeny) override {
        calls.push_back("activate " + std::to_string(static_cast<int>(kind)) + " " +
                        std::to_string(objectID) + (progeny ? " progeny" : ""));
        // Reports success only for the listed object IDs, whatever the kind of view, which decides
        // whether the document goes on to open a new one.
        return std::find(open.begin(), open.end(), objectID) != open.end();
    }
    bool OpenView(HerdViewKind kind, const HerdViewRequest& request) override {
        std::string ids;
        for (int id : request.animalIDs)
            ids += " " + std::to_string(id);
        calls.push_back("open " + std::to_string(static_cast<int>(kind)) + " " +
                        std::to_string(request.objectID) + (request.reminders ? " reminders" : "") +
                        (request.wholeHerd ? " herd" : "") + ids);
        return canOpen;
    }
    bool RefreshView(HerdViewKind kind) override {
        calls.push_back("refresh " + std::to_string(static_cast<int>(kind)));
        return true;
    }
    void UpdateAllViews(int hint) override { calls.push_back("update " + std::to_string(hint)); }
    std::vector<int> open;
    bool canOpen = true;
    std::vector<std::string> calls;
};

} // namespace

TEST_F(DocumentServicesTest, WindowServicesGoThroughTheFrame) {
    CVantoraDoc d(&host);
    // Without a frame the request is refused by a false result and not treated as an error.
    EXPECT_FALSE(d.OpenAnimalDetails(1, nullptr)); // no frame: no window
    RecordingFrame frame;
    // -1 is listed because the log view has no object and is activated under that ID.
    frame.open = {-1, 7};
    d.SetViewFrame(&frame);
    const std::vector<int> list{7, 8};
    // The frame would report -1 as open, yet no call for it appears in the record, so the document
    // itself refuses an ID that names no animal.
    EXPECT_FALSE(d.OpenAnimalDetails(-1, &list));
    EXPECT_TRUE(d.OpenAnimalDetails(7, &list)); // open already: activated, list untouched
    // Animal 8 is not open, so activating fails and a new window is opened with the list to step
    // through.
    EXPECT_TRUE(d.OpenAnimalDetails(8, &list));
    EXPECT_TRUE(d.ShowEventsView({7}));
    // The same request twice opens two windows, since event views are opened without first looking
    // for an existing one.
    EXPECT_TRUE(d.ShowEventsView({7}));
    EXPECT_TRUE(d.ShowRemindersView({7, 8}, true));
    // The progeny flag goes along with the attempt to activate; when that fails, the window is
    // opened for animal 8.
    EXPECT_TRUE(d.ShowPedigreeView(8, true));
    // The log is open already, so it is activated and then refreshed to bring in new entries.
    EXPECT_TRUE(d.ShowLogView());
    d.UpdateAllViews(1);
    const auto details = std::to_string(static_cast<int>(HerdViewKind::AnimalDetails));
    const auto events = std::to_string(static_cast<int>(HerdViewKind::Events));
    const auto pedigree = std::to_string(static_cast<int>(HerdViewKind::Pedigree));
    const auto log = std::to_string(static_cast<int>(HerdViewKind::Log));
    // Compares order as well as content: each attempt to activate must come before the open that
    // follows from it.
    EXPECT_EQ(frame.calls,
              (std::vector<std::string>{
                  "activate " + details + " 7", "activate " + details + " 8", "open " + details + " 8 7 8",
                  "open " + events + " -1 7", "open " + events + " -1 7",
                  "open " + events + " -1 reminders herd 7 8", "activate " + pedigree + " 8 progeny",
                  "open " + pedigree + " 8", "activate " + log + " -1", "refresh " + log, "update 1"}));
    frame.canOpen = false;
    // When the frame cannot open a window, its refusal is passed on to the caller.
    EXPECT_FALSE(d.ShowQuickSearchView());
}
