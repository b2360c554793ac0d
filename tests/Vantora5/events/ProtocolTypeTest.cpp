/*
 * Loads, saves and schedules protocol designs against a herd file that is written anew for each
 * test. The fixture fills the document's object list from that file, and the tests compare the
 * designs in memory with rows read back by SQL. Failures are provoked in the database itself, by
 * renaming a table or by a trigger that aborts, while a message recorder catches the report. The
 * enrolment tests insert their rows first and then ask a design for the schedules.
 */
#include "events/ProtocolType.h"

#include "database/VTRecordSet.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

namespace {

using platform::DateTime;

class ProtocolTypes : public ::testing::Test {
protected:
    void SetUp() override {
        // The steps go in as days 10, 0, 7 and 7, out of order and with a tie, so the day order
        // the tests expect has to come from the load.
        path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO ProtocolType VALUES (10000002, 'Synch');
            INSERT INTO ProtocolType VALUES (10000001, 'Fresh check');
            INSERT INTO ProtocolTypeEventType VALUES (10000002, 3000002, 10);
            INSERT INTO ProtocolTypeEventType VALUES (10000002, 3000016, 0);
            INSERT INTO ProtocolTypeEventType VALUES (10000002, 3000017, 7);
            INSERT INTO ProtocolTypeEventType VALUES (10000002, 3000016, 7);
            INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed)
                VALUES (1, 'Daisy', 1, 'F', 0), (2, 'Clover', 1, 'F', 0), (3, 'Bess', 1, 'F', 0);
        )sql");
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CProtocolType::LoadAll(doc.get(), doc->GetObjectList());
    }
    CProtocolType* Type(int id) { return doc->GetObjectList().FindByID<CProtocolType>(id); }
    static std::vector<std::pair<int, int>> Steps(const CProtocolType& t) {
        std::vector<std::pair<int, int>> steps;
        for (int i = 0; i < t.GetStepCount(); ++i)
            steps.emplace_back(t.GetStep(i)->EventTypeID, t.GetStep(i)->AtDay);
        return steps;
    }
    // Reads the step rows directly, past the design object, on the document's own connection.
    // ROWID settles the order of steps due on the same day.
    std::vector<std::pair<int, int>> StoredSteps(int id) {
        std::vector<std::pair<int, int>> steps;
        CVTRecordSet rs(doc->GetDatabase());
        rs.Open("SELECT EventTypeID, AtDay FROM ProtocolTypeEventType WHERE ProtocolTypeID = " +
                std::to_string(id) + " ORDER BY AtDay, ROWID");
        for (; !rs.IsEOF(); rs.MoveNext())
            steps.emplace_back(rs.GetLongValue("EventTypeID"), rs.GetLongValue("AtDay"));
        return steps;
    }
    // Declared before doc, so the document is destroyed first and lets go of the file before its
    // folder goes.
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
};

} // namespace

TEST_F(ProtocolTypes, LoadedWithTheHerdInDayOrder) {
    ASSERT_NE(Type(10000001), nullptr);
    // A design without step rows still counts as loaded; an empty step list is no sign of a failed
    // load.
    EXPECT_TRUE(Type(10000001)->IsLoaded());
    EXPECT_EQ(Type(10000001)->GetStepCount(), 0);
    CProtocolType* synch = Type(10000002);
    EXPECT_EQ(synch->GetName(), "Synch");
    // Steps of the same day keep the order they were written in.
    EXPECT_EQ(Steps(*synch),
              (std::vector<std::pair<int, int>>{{3000016, 0}, {3000017, 7}, {3000016, 7}, {3000002, 10}}));
    // The key is ignored here, and the name of property 3 is given although the count is 1: a
    // design has its name as the one property, whatever is asked for.
    EXPECT_EQ(synch->GetPropertyValue("anything", {}), "Synch");
    EXPECT_EQ(synch->GetPropertyCount(), 1);
    EXPECT_EQ(synch->GetPropertyName(3), "Protocol Name");
    EXPECT_EQ(synch->GetPropertyType(0), kPropText);
}

TEST_F(ProtocolTypes, LoadReadsOnce) {
    // With the rows gone, a second read would leave no steps. Four steps afterwards show that Load
    // returned true without going to the file.
    doc->GetDatabase()->ExecuteSQL("DELETE FROM ProtocolTypeEventType");
    EXPECT_TRUE(Type(10000002)->Load());
    EXPECT_EQ(Type(10000002)->GetStepCount(), 4);
}

TEST_F(ProtocolTypes, FailedLoadIsReportedAndReadsAgain) {
    // Made directly rather than taken from the object list, so it has not been loaded yet.
    CProtocolType fresh(10000002, doc.get());
    // Views of the file name the table; the old renaming rules leave them alone.
    doc->GetDatabase()->ExecuteSQL("PRAGMA legacy_alter_table = ON");
    doc->GetDatabase()->ExecuteSQL("ALTER TABLE ProtocolTypeEventType RENAME TO Steps");
    {
        vttest::MessageRecorder messages;
        EXPECT_FALSE(fresh.Load());
        ASSERT_EQ(messages.messages.size(), 1u);
        // The database's own error text follows the first line, so only the beginning of the
        // message is compared.
        EXPECT_EQ(messages.Texts()[0].rfind("Unable to load protocol design from database:\n", 0), 0u);
    }
    // A failed load must leave the design marked as not loaded, or the next Load would return at
    // once with no steps.
    EXPECT_FALSE(fresh.IsLoaded());
    doc->GetDatabase()->ExecuteSQL("ALTER TABLE Steps RENAME TO ProtocolTypeEventType");
    EXPECT_TRUE(fresh.Load());
    EXPECT_EQ(fresh.GetStepCount(), 4);
}

TEST_F(ProtocolTypes, SaveReplacesEveryStep) {
    CProtocolType* synch = Type(10000002);
    synch->Name = "Short synch";
    // Save writes the steps held in memory, so the old ones have to be cleared first. Days count
    // from the start of the protocol: the stored rows end up as days 0 and 3, with nothing left of
    // 7 and 10.
    synch->RemoveAllSteps();
    synch->AddStep(3000016, 0);
    synch->AddStep(3000002, 3);
    ASSERT_TRUE(synch->Save());
    EXPECT_EQ(StoredSteps(10000002), (std::vector<std::pair<int, int>>{{3000016, 0}, {3000002, 3}}));

    // This ID has no row in the file yet, so the same Save has to insert as well as update. A
    // second object then loads it, which proves that name and step came from the file.
    CProtocolType added(10000003, doc.get());
    added.Name = "New Protocol";
    added.AddStep(3000001, 0);
    ASSERT_TRUE(added.Save());
    CProtocolType reread(10000003, doc.get());
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetName(), "New Protocol");
    EXPECT_EQ(Steps(reread), (std::vector<std::pair<int, int>>{{3000001, 0}}));
}

TEST_F(ProtocolTypes, FailedSaveChangesNothingAndIsReported) {
    CProtocolType* synch = Type(10000002);
    // The trigger refuses day 3 alone and lets day 0 pass. The old four rows must still be there
    // afterwards, so the removal of the old steps has to be undone with the failed insert.
    doc->GetDatabase()->ExecuteSQL(
        "CREATE TRIGGER refuse BEFORE INSERT ON ProtocolTypeEventType WHEN NEW.AtDay = 3 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    synch->RemoveAllSteps();
    synch->AddStep(3000016, 0);
    synch->AddStep(3000002, 3);
    vttest::MessageRecorder messages;
    EXPECT_FALSE(synch->Save());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.Texts()[0].rfind("Unable to save protocol design to database:\n", 0), 0u);
    EXPECT_EQ(StoredSteps(10000002).size(), 4u);
    EXPECT_EQ(synch->GetStepCount(), 2); // the unsaved design stays in memory
}

TEST_F(ProtocolTypes, SaveInsideTheCallersTransactionIsPartOfIt) {
    CProtocolType* synch = Type(10000002);
    synch->RemoveAllSteps();
    // Save must neither commit nor end a transaction it did not begin. Saving the emptied design
    // removes four rows, and the caller's rollback brings them back.
    doc->GetDatabase()->BeginTrans();
    ASSERT_TRUE(synch->Save());
    EXPECT_TRUE(doc->GetDatabase()->IsInTransaction());
    doc->GetDatabase()->Rollback(true);
    EXPECT_EQ(StoredSteps(10000002).size(), 4u);
}

namespace {

// Synch (injection day 0, no-BST day 7, injection day 7, breeding day 10) for three cows.
const char* kEnrolments = R"sql(
    INSERT INTO Protocol (ProtocolID, ProtocolTypeID, AnimalID, StartDate, EndDate)
        VALUES (1, 10000002, 2, 20240301000000, NULL), (2, 10000002, 1, 20240201000000, 20240220000000),
               (3, 10000002, 3, 20231231000000, NULL), (4, 10000001, 3, 20240301000000, NULL);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, ProtocolID)
        VALUES (1, 2, 20240308000000, 0, 3000016, 1), (2, 2, 20240301000000, 0, 3000016, 1),
               (3, 2, 20240309000000, 0, 3000016, 1), (4, 2, 20240302000000, 1, 3000017, 1),
               (5, 2, 20240303000000, 0, 3000001, 1), (6, 2, 20240304000000, 0, 3000002, NULL),
               (7, 1, 20240210000000, 0, 3000017, 2);
)sql";

// A scheduled step cut down to what the tests compare; the defaulted equality lets whole schedules
// be compared as vectors.
struct Scheduled {
    bool occurred;
    DateTime date;
    bool operator==(const Scheduled&) const = default;
};

std::vector<Scheduled> Schedule(const CProtocolItem& item) {
    std::vector<Scheduled> out;
    for (const auto& sub : item.subItems)
        out.push_back({sub.occurred, sub.date});
    return out;
}

} // namespace

TEST_F(ProtocolTypes, EnrolmentsWithTheirSchedules) {
    doc->GetDatabase()->ExecuteSQL(kEnrolments);
    CProtocolType* synch = Type(10000002);
    auto all = synch->LoadEnrolments(DateTime(2024, 2, 1), false);
    ASSERT_NE(all, nullptr);
    // Enrolment 4 belongs to the other design, so two of the four rows remain, the earlier start
    // first.
    ASSERT_EQ(all->size(), 2u); // the enrolment started before the date is left out
    const CProtocolItem& stopped = *(*all)[0];
    EXPECT_EQ(stopped.AnimalID, 1);
    EXPECT_EQ(stopped.EndDate, DateTime(2024, 2, 20));
    // Without its initial event no step has a due date.
    EXPECT_EQ(
        Schedule(stopped),
        (std::vector<Scheduled>{
            {false, DateTime()}, {true, DateTime(2024, 2, 10)}, {false, DateTime()}, {false, DateTime()}}));
    // Due dates count from the initial event of 1 March: day 7 gives 8 March and day 10 gives 11
    // March. Events 2 and 1 fill the injection steps in that order, by date and not by ID.
    const CProtocolItem& running = *(*all)[1];
    EXPECT_EQ(running.ProtocolID, 1);
    EXPECT_EQ(running.StartDate, DateTime(2024, 3, 1));
    EXPECT_FALSE(running.EndDate.IsValid());
    // Two injections fill the two injection steps in date order, the third is ignored; a reminder,
    // an event of another type and one outside the enrolment fill nothing.
    EXPECT_EQ(Schedule(running), (std::vector<Scheduled>{{true, DateTime(2024, 3, 1)},
                                                         {false, DateTime(2024, 3, 8)},
                                                         {true, DateTime(2024, 3, 8)},
                                                         {false, DateTime(2024, 3, 11)}}));
    // The schedule points at the design's own step, not at a copy, so it depends on the design's
    // steps staying as they are.
    EXPECT_EQ(running.subItems[3].step, synch->GetStep(3));

    auto active = synch->LoadEnrolments(DateTime(2024, 3, 1), true);
    ASSERT_EQ(active->size(), 1u); // the since date is inclusive
    EXPECT_EQ((*active)[0]->ProtocolID, 1);
    // An enrolment in a design without steps is still listed, with an empty schedule.
    EXPECT_EQ((*Type(10000001)->LoadEnrolments(DateTime(2024, 1, 1), true))[0]->subItems.size(), 0u);
}

TEST_F(ProtocolTypes, StepStatusToday) {
    // Due on the 11th: that day is DueNow, the 10th is Future and the 12th Overdue. The step
    // pointer is null because the status rests on the flag and the date alone.
    const CProtocolSubItem due{nullptr, false, DateTime(2024, 3, 11)};
    EXPECT_EQ(GetProtocolStepStatus(due, DateTime(2024, 3, 11)), ProtocolStepStatus::DueNow);
    EXPECT_EQ(GetProtocolStepStatus(due, DateTime(2024, 3, 10)), ProtocolStepStatus::Future);
    EXPECT_EQ(GetProtocolStepStatus(due, DateTime(2024, 3, 12)), ProtocolStepStatus::Overdue);
    // An occurred step stays Occurred however long ago its date was; the flag is decided before
    // the dates are compared.
    EXPECT_EQ(GetProtocolStepStatus({nullptr, true, DateTime(2024, 3, 1)}, DateTime(2024, 3, 12)),
              ProtocolStepStatus::Occurred);
    EXPECT_EQ(GetProtocolStepStatus({nullptr, false, DateTime()}, DateTime(2024, 3, 12)),
              ProtocolStepStatus::NoDueDate);
}

TEST_F(ProtocolTypes, FailedScheduleIsReported) {
    doc->GetDatabase()->ExecuteSQL("PRAGMA legacy_alter_table = ON");
    doc->GetDatabase()->ExecuteSQL("ALTER TABLE Protocol RENAME TO Enrolments");
    vttest::MessageRecorder messages;
    // A failed read gives null, while a design with no enrolments in range is a different case;
    // callers have to test the pointer before using the list.
    EXPECT_EQ(Type(10000002)->LoadEnrolments(DateTime(2024, 1, 1), false), nullptr);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.Texts()[0].rfind("Unable to load protocols from database:\n", 0), 0u);
}
