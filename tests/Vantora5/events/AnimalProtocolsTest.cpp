/*
 * Checks how an animal's protocol enrolments are numbered, found, completed and matched to events.
 * Each test gets a fresh herd file, whose event types and designs are loaded into the document's
 * object list, while enrolments and events are rows in the database. Tests change those rows
 * through the animal or by direct SQL and then question the animal again.
 */
#include "database/VTRecordSet.h"
#include "events/ProtocolType.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

namespace {

using platform::DateTime;

// Designs: 10000001 Injection, Injection, Breeding; 10000002 Heat, then Breeding; 10000003
// Breeding, then Heat; 10000004 Heat, then BST; 10000005 no steps.
class AnimalProtocols : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO Animal (AnimalID, BarnName, Birthday, BreedID, Sex, DoNotBreed)
                VALUES (1, 'Daisy', 20200101000000, 1, 'F', 0), (2, 'Clover', 20200101000000, 1, 'F', 0);
            INSERT INTO ProtocolType VALUES (10000001, 'Synch'), (10000002, 'Heat watch'), (10000003, 'After breeding'),
                                            (10000004, 'Heat and BST'), (10000005, 'Empty');
            INSERT INTO ProtocolTypeEventType VALUES (10000001, 3000016, 0), (10000001, 3000016, 7),
                                                     (10000001, 3000002, 9),
                                                     (10000002, 3000001, 0), (10000002, 3000002, 1),
                                                     (10000003, 3000002, 0), (10000003, 3000001, 21),
                                                     (10000004, 3000001, 0), (10000004, 3000016, 2);
        )sql");
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        CProtocolType::LoadAll(doc.get(), doc->GetObjectList());
        doc->LoadAnimals();
        cow = doc->GetObjectList().FindByID<CAnimal>(1);
    }
    CProtocolType* Design(int id) { return doc->GetObjectList().FindByID<CProtocolType>(id); }
    void Sql(const std::string& sql) { doc->GetDatabase()->ExecuteSQL(sql); }
    // Adds an event to animal 1, numbered from 1 within each test. A negative protocolID is stored
    // as NULL, an event outside any enrolment. The row is written behind the animal's back, so its
    // events are reset for the next question to see it.
    void AddEvent(int type, int protocolID, bool reminder = false) {
        Sql("INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, ProtocolID) VALUES "
            "(" +
            std::to_string(++eventID) + ", 1, 20240301000000, " + (reminder ? "1" : "0") + ", " +
            std::to_string(type) + ", " +
            (protocolID < 0 ? std::string("NULL") : std::to_string(protocolID)) + ")");
        cow->ResetEvents();
    }
    // Keeps order and duplicates, so comparing the result checks both.
    static std::vector<int> Ids(const std::vector<CProtocolType*>& protocols) {
        std::vector<int> ids;
        for (auto* p : protocols)
            ids.push_back(p->GetID());
        return ids;
    }
    void BreakTheProtocolTable() {
        Sql("PRAGMA legacy_alter_table = ON"); // views of the file name the table
        Sql("ALTER TABLE Protocol RENAME TO Enrolments");
    }
    vttest::TempFolder folder;
    std::string path;
    // Declared after folder, so the document is destroyed before the folder that holds its file.
    std::unique_ptr<vttest::TestHerdDocument> doc;
    CAnimal* cow = nullptr;
    int eventID = 0;
};

} // namespace

TEST_F(AnimalProtocols, EnrolmentsNumberFromOneAndTheLaterOpenOneCounts) {
    CProtocolType* synch = Design(10000001);
    EXPECT_EQ(cow->GetOpenProtocolID(synch), -1);
    EXPECT_FALSE(cow->IsEnrolledInProtocol(synch));
    EXPECT_EQ(cow->EnrollInProtocol(synch, DateTime(2024, 3, 1)), 1);
    EXPECT_EQ(cow->EnrollInProtocol(synch, DateTime(2024, 2, 1)), 2);
    // Enrolment 2 was made last but starts on 1 February; enrolment 1 starts on 1 March and wins,
    // so the start date decides, not the number.
    EXPECT_EQ(cow->GetOpenProtocolID(synch), 1);
    EXPECT_TRUE(cow->IsEnrolledInProtocol(synch));
    EXPECT_FALSE(cow->IsEnrolledInProtocol(Design(10000002)));
    EXPECT_FALSE(doc->GetObjectList().FindByID<CAnimal>(2)->IsEnrolledInProtocol(synch));

    CVTRecordSet rs(doc->GetDatabase());
    rs.Open("SELECT * FROM Protocol WHERE ProtocolID = 1");
    EXPECT_EQ(rs.GetLongValue("ProtocolTypeID"), 10000001);
    EXPECT_EQ(rs.GetLongValue("AnimalID"), 1);
    EXPECT_EQ(rs.GetDateValue("StartDate"), DateTime(2024, 3, 1));
    EXPECT_TRUE(rs.IsColumnNull("EndDate"));
    EXPECT_TRUE(rs.IsColumnNull("Notes"));
    rs.Close();

    // A stopped enrolment no longer counts.
    Sql("UPDATE Protocol SET EndDate = 20240310000000 WHERE ProtocolID = 1");
    // With 1 stopped, the earlier but still open 2 takes over.
    EXPECT_EQ(cow->GetOpenProtocolID(synch), 2);
    Sql("UPDATE Protocol SET EndDate = 20240310000000 WHERE ProtocolID = 2");
    EXPECT_FALSE(cow->IsEnrolledInProtocol(synch));
    // Stopped enrolments keep their numbers, so the next is 3 even though none is open.
    EXPECT_EQ(cow->EnrollInProtocol(synch, DateTime(2024, 4, 1)), 3);
}

TEST_F(AnimalProtocols, CompleteWhenEveryStepHasItsEvent) {
    CProtocolType* synch = Design(10000001);
    EXPECT_FALSE(cow->IsProtocolComplete(synch)); // not enrolled
    // Having no steps is not enough without an enrolment; the end of this test shows the opposite
    // case.
    EXPECT_FALSE(cow->IsProtocolComplete(Design(10000005)));
    const int id = cow->EnrollInProtocol(synch, DateTime(2024, 3, 1));
    const int other = cow->EnrollInProtocol(Design(10000002), DateTime(2024, 3, 1));
    // The rows add up: each event stays for the checks after it. Breeding under this enrolment is
    // missing until the sixth row, and the seventh, a surplus injection, must not undo completion.
    struct Step {
        int type;
        int protocolID;
        bool reminder;
        bool completeAfter;
    } steps[] = {
        {kBSTInjection, id, false, false}, {kBreeding, other, false, false}, // another enrolment's event
        {kBreeding, -1, false, false},                                       // an event outside protocols
        {kBSTInjection, id, false, false}, {kHeat, id, false, false},        // no step of the design
        {kBreeding, id, true, true}, // a reminder of the enrolment settles its step too
        {kBSTInjection, id, false, true},
    };
    for (const Step& s : steps) {
        AddEvent(s.type, s.protocolID, s.reminder);
        // The event number printed on failure equals the position of the row in the table, counted
        // from 1.
        EXPECT_EQ(cow->IsProtocolComplete(synch), s.completeAfter) << eventID;
    }
    // A design without steps is complete as soon as the animal is enrolled.
    cow->EnrollInProtocol(Design(10000005), DateTime(2024, 3, 1));
    EXPECT_TRUE(cow->IsProtocolComplete(Design(10000005)));
}

TEST_F(AnimalProtocols, ProtocolsAnEventStartsOrContinues) {
    std::vector<CProtocolType*> found;
    cow->GetProtocolsStartingWithEvent(kHeat, found);
    EXPECT_EQ(Ids(found), (std::vector<int>{10000002, 10000004}));
    found.clear();
    cow->GetEnrolledProtocolsWithEvent(kHeat, found);
    EXPECT_TRUE(found.empty());

    cow->EnrollInProtocol(Design(10000002), DateTime(2024, 3, 1));
    cow->EnrollInProtocol(Design(10000003), DateTime(2024, 3, 1));
    found.clear();
    cow->GetProtocolsStartingWithEvent(kHeat, found);
    // Design 10000002 also starts with Heat but drops out, because the cow is now enrolled in it.
    EXPECT_EQ(Ids(found), (std::vector<int>{10000004}));
    // Breeding continues "Heat watch" (step 1) but not "After breeding" (its first step); "Synch"
    // has it later but the cow is not enrolled there.
    found.clear();
    cow->GetEnrolledProtocolsWithEvent(kBreeding, found);
    EXPECT_EQ(Ids(found), (std::vector<int>{10000002}));
    found.clear();
    cow->GetEnrolledProtocolsWithEvent(kHeat, found);
    // Heat is the second step of 10000003 but the first of 10000002, so only the former is
    // continued by it.
    EXPECT_EQ(Ids(found), (std::vector<int>{10000003}));
    // Appended to what the caller has, never twice.
    cow->GetEnrolledProtocolsWithEvent(kHeat, found);
    cow->GetProtocolsStartingWithEvent(kHeat, found);
    cow->GetProtocolsStartingWithEvent(kHeat, found);
    // The list already held 10000003; the repeated calls add nothing for it and 10000004 just
    // once.
    EXPECT_EQ(Ids(found), (std::vector<int>{10000003, 10000004}));
    // A design whose steps are not in memory takes no part.
    Design(10000004)->RemoveAllSteps();
    found.clear();
    cow->GetProtocolsStartingWithEvent(kHeat, found);
    // Of the two designs starting with Heat, 10000002 is out through its enrolment and 10000004
    // through its missing steps.
    EXPECT_TRUE(found.empty());
}

TEST_F(AnimalProtocols, AFailedLookupIsReportedAndNeverReadsAsEnrolled) {
    CProtocolType* synch = Design(10000001);
    cow->EnrollInProtocol(synch, DateTime(2024, 3, 1));
    // Enrolment 1 is truly open at this point, so the answers below come from the failed lookup
    // and not from a missing enrolment.
    AddEvent(kBSTInjection, 1);
    BreakTheProtocolTable();
    vttest::MessageRecorder messages;
    // Zero means the lookup failed, as distinct from -1 for no open enrolment; real numbers start
    // at 1.
    EXPECT_EQ(cow->GetOpenProtocolID(synch), 0);
    EXPECT_FALSE(cow->IsEnrolledInProtocol(synch));
    // The design without steps is the sharpest probe: taking the failure for an enrolment would
    // make it complete at once.
    EXPECT_FALSE(cow->IsProtocolComplete(Design(10000005)));
    std::vector<CProtocolType*> found;
    cow->GetProtocolsStartingWithEvent(kHeat, found);
    cow->GetEnrolledProtocolsWithEvent(kBreeding, found);
    // A failure must not pass for "not enrolled" either, or the designs starting with Heat would
    // be offered.
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(cow->EnrollInProtocol(synch, DateTime(2024, 3, 1)), 0);
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(messages.messages.empty());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the text free.
    for (const std::string& text : messages.Texts())
        EXPECT_EQ(text.rfind("Can't lookup animal in protocol:\n", 0), 0u) << text;
}
