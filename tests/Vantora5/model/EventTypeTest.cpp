/*
 * Checks how event types, their arguments and their expected follow-up events are read from a herd
 * file, and how an event's arguments become one line of text. The fixture writes a file with one
 * extra event type, 3000060, opens it as a document and loads the event types into its object
 * list, where the tests look them up by identifier. Some tests then change the file behind the
 * open document to tell values already read from values read afresh. The last test needs no file
 * and covers the sorted list of derived properties.
 */
#include "model/DerivedAnimalProperty.h"
#include "model/EventType.h"
#include "model/VTEvent.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include "platform/core/Text.h"

#include <gtest/gtest.h>

namespace {

class EventTypesOfTheCowTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        // The rows are filed out of order on purpose: arguments 81, 82 and 83 hold positions 2, 1
        // and 0, and the expected events come as 30, 7 and 14 days. A reader that kept file order
        // would fail the order tests.
        path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO EventType VALUES (3000060, 'Hoof Trim', 1, NULL, '12.5', -1, '', -1);
            INSERT INTO EventTypeArg VALUES (81, 3000060, 2, 'Claw', 4, 'Front|Hind|All', 0, 50, 0, 100, 0, 1, '');
            INSERT INTO EventTypeArg VALUES (82, 3000060, 1, 'Lame', 4, '', 0, 50, 0, 100, 0, 1, 'Lm');
            INSERT INTO EventTypeArg VALUES (83, 3000060, 0, 'Trimmer name', 1, NULL, 0, 50, 0, 0, 0, 1, NULL);
            INSERT INTO ResultingExpectedEvent VALUES (3000060, 3000011, 30, 0);
            INSERT INTO ResultingExpectedEvent VALUES (3000060, 3000001, 7, 0);
            INSERT INTO ResultingExpectedEvent VALUES (3000060, 3000057, 14, 0);
        )sql");
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
    }
    CEventType* Type(int id) { return doc->GetObjectList().FindByID<CEventType>(id); }
    // Members are destroyed in reverse order, so the document goes before the folder that holds
    // its file.
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
};

} // namespace

TEST_F(EventTypesOfTheCowTemplate, ReservedRowsAreNoEventTypes) {
    std::vector<int> ids;
    int cursor = -1;
    for (auto* t = doc->GetObjectList().FindFirstOfKind<CEventType>(cursor); t;
         t = doc->GetObjectList().FindNextOfKind<CEventType>(cursor))
        ids.push_back(t->GetID());
    // The comparison covers order as well as content, so the walk has to give ascending
    // identifiers.
    EXPECT_EQ(ids, (std::vector<int>{3000001, 3000002, 3000003, 3000004, 3000005, 3000006, 3000007, 3000008,
                                     3000011, 3000012, 3000016, 3000017, 3000018, 3000053, 3000054, 3000055,
                                     3000056, 3000057, 3000059, 3000060}));
    CEventType* calving = Type(kCalving);
    EXPECT_EQ(calving->EventName, "Calving");
    EXPECT_EQ(calving->AutoMoveToGroup, 58);
    EXPECT_EQ(calving->GetPropertyValue("Can Delete", {}), "No");
    // Zero is a value of its own and must not turn into the default of 30.
    EXPECT_EQ(Type(3000055)->GetPropertyValue("Delete Reminders Within", {}), "0");
    EXPECT_EQ(Type(3000060)->GetPropertyValue("DELETE REMINDERS WITHIN", {}), "30"); // NULL reads as 30
    EXPECT_EQ(Type(3000060)->EventCost.ToString(), "12.5");
    EXPECT_EQ(Type(3000060)->GetPropertyValue("event name", {}), "Hoof Trim");
}

TEST_F(EventTypesOfTheCowTemplate, ArgumentsInTheirOrder) {
    CEventType* trim = Type(3000060);
    // Fatal on a wrong count, because the lines below dereference the arguments without a null
    // check.
    ASSERT_EQ(trim->GetArgCount(), 3);
    EXPECT_EQ(trim->GetArg(0)->ArgPrompt, "Trimmer name");
    // With no abbreviation stored, the first five characters of the prompt serve: "Trimmer name"
    // gives "Trimm". The shorter "Claw" stays whole, and a stored one such as "Lm" is taken as it
    // is.
    EXPECT_EQ(trim->GetArg(0)->AbbreviatedArgPrompt, "Trimm");
    EXPECT_EQ(trim->GetArg(1)->AbbreviatedArgPrompt, "Lm");
    // An empty choice text gives no choices, not a single empty one.
    EXPECT_TRUE(trim->GetArg(1)->Choices.empty());
    EXPECT_EQ(trim->GetArg(2)->Choices, (std::vector<std::string>{"Front", "Hind", "All"}));
    EXPECT_EQ(trim->GetArg(2)->AbbreviatedArgPrompt, "Claw");
    // An index past the end gives null, also for a type without arguments, so callers can probe
    // without asking for the count.
    EXPECT_EQ(trim->GetArg(3), nullptr);
    EXPECT_EQ(Type(kDryOff)->GetArg(0)->Choices, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(Type(kAbortionOpen)->GetArgCount(), 0);
    EXPECT_EQ(Type(kAbortionOpen)->GetArg(0), nullptr);
    // Breeding's two arguments share position 0 and keep their identifiers' order.
    EXPECT_EQ(Type(kBreeding)->GetArg(0)->EventTypeArgID, 1);
    EXPECT_EQ(Type(kBreeding)->GetArg(1)->EventTypeArgID, 3);
    EXPECT_EQ(Type(kBreeding)->GetArg(0)->ArgType, kArgSire);
}

TEST_F(EventTypesOfTheCowTemplate, ExpectedEventsByDays) {
    CEventType* trim = Type(3000060);
    // Sorted by days, the three rows become 7 (heat), 14 and 30.
    ASSERT_EQ(trim->GetExpectedEventCount(), 3);
    EXPECT_EQ(trim->GetExpectedEvent(0)->EventTypeID, kHeat);
    EXPECT_EQ(trim->GetExpectedEvent(1)->Days, 14);
    EXPECT_EQ(trim->GetExpectedEvent(2)->EventTypeID, 3000011);
    EXPECT_EQ(Type(kCalving)->GetExpectedEvent(0)->EventTypeID, 3000057);
    // An edit rewrites the rows; after a reset the new rows are read.
    vttest::MakeDatabaseFile(path, "DELETE FROM ResultingExpectedEvent WHERE EventTypeID = 3000060");
    // Still 3 although the rows are gone: the list was read once and is kept until it is reset.
    EXPECT_EQ(trim->GetExpectedEventCount(), 3);
    trim->ResetExpectedEvents();
    EXPECT_EQ(trim->GetExpectedEventCount(), 0);
}

TEST_F(EventTypesOfTheCowTemplate, FindByName) {
    // The value -5 is a marker: a failed search must leave the caller's variable alone.
    int id = -5;
    EXPECT_TRUE(FindEventTypeIDByName(doc.get(), "dry off", id));
    EXPECT_EQ(id, kDryOff);
    id = -5;
    EXPECT_FALSE(FindEventTypeIDByName(doc.get(), "(reserved)", id));
    // Letter case is ignored but spaces count, so a trailing blank makes it another name.
    EXPECT_FALSE(FindEventTypeIDByName(doc.get(), "Dry Off ", id));
    EXPECT_EQ(id, -5);
}

TEST_F(EventTypesOfTheCowTemplate, ArgumentSummaryOfAnEvent) {
    vttest::MakeDatabaseFile(path, R"sql(
        INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed) VALUES (1, 'Daisy', 4, 0);
        INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (1, 1, 20240105000000, 0, 3000060);
        INSERT INTO EventArg VALUES (1, 81, 'Hind', 'Claw');
        INSERT INTO EventArg VALUES (1, 83, 'Joe', 'Trimmer');
        INSERT INTO EventArg VALUES (1, 82, '', 'Lame');
        INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (2, 1, 20240106000000, 0, 3000060);
        INSERT INTO EventArg VALUES (2, 81, 'Front', 'Claw');
        INSERT INTO EventArg VALUES (2, 83, 'Ann', '');
        INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (3, 1, 20240107000000, 0, 3000060);
        INSERT INTO EventArg VALUES (3, 81, '', 'Claw');
    )sql");
    // Prompts stored with the values win over the definitions, hence "Trimmer" and not "Trimmer
    // name". The definitions' positions would put the trimmer first, but here Claw leads. The
    // empty Lame value is left out.
    EXPECT_EQ(CVTEvent(doc.get(), 1, 1).GetArgumentText(), "Claw: Hind, Trimmer: Joe");
    // A value stored without its prompt: the definitions' current prompts, in their order.
    EXPECT_EQ(CVTEvent(doc.get(), 1, 2).GetArgumentText(), "Trimmer name: Ann, Claw: Front");
    // An event whose values are all empty gives empty text, as does event 99, which has no row.
    EXPECT_EQ(CVTEvent(doc.get(), 1, 3).GetArgumentText(), "");
    EXPECT_EQ(CVTEvent(doc.get(), 1, 99).GetArgumentText(), "");

    CVTEvent event(doc.get(), 1, 1);
    event.GetArgList().push_back(std::make_unique<CEventArg>());
    event.ClearArgs();
    // This must be asked before GetArgList, since that call marks the arguments as loaded even
    // when the list it returns is empty.
    EXPECT_FALSE(event.AreArgsLoaded());
    EXPECT_TRUE(event.GetArgList().empty());
    EXPECT_TRUE(event.AreArgsLoaded());
}

TEST(DerivedAnimalProperties, SortedByNameWithoutLetterCase) {
    CDerivedAnimalPropertyList list;
    EXPECT_EQ(list.FindByName("Last Heat Date"), nullptr);
    // Two names differ only in letter case: both are kept, in the order they were added. The Ñ
    // checks sorting and case folding beyond ASCII.
    for (const char* name : {"Next Heat Date", "last heat date", "Heat Count", "Last Heat Date", "Ñu Count", "Abc"}) {
        auto p = std::make_unique<CDerivedAnimalProperty>();
        p->Name = name;
        list.AddSorted(std::move(p));
    }
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetAt(i)->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Abc", "Heat Count", "last heat date", "Last Heat Date",
                                               "Next Heat Date", "Ñu Count"}));
    // Either of the two equal names may be found, so the result is compared without letter case.
    EXPECT_EQ(platform::CompareNoCase(list.FindByName("LAST HEAT DATE")->Name, "last heat date"), 0);
    EXPECT_EQ(list.FindByName("ñu count")->Name, "Ñu Count");
    EXPECT_EQ(list.FindByName("Last Heat"), nullptr);
    EXPECT_EQ(DerivedValueTypeOfArgument(kArgDecimal), kPropDecimal);
    EXPECT_EQ(DerivedValueTypeOfArgument(kArgSire), kPropText);
    // An argument type with no derived counterpart gives -1.
    EXPECT_EQ(DerivedValueTypeOfArgument(7), -1);
}
