#include "events/ProtocolType.h"

#include "database/VTRecordSet.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

namespace {

class ProtocolTypes : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO ProtocolType VALUES (10000002, 'Synch');
            INSERT INTO ProtocolType VALUES (10000001, 'Fresh check');
            INSERT INTO ProtocolTypeEventType VALUES (10000002, 3000002, 10);
            INSERT INTO ProtocolTypeEventType VALUES (10000002, 3000016, 0);
            INSERT INTO ProtocolTypeEventType VALUES (10000002, 3000017, 7);
            INSERT INTO ProtocolTypeEventType VALUES (10000002, 3000016, 7);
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
    std::vector<std::pair<int, int>> StoredSteps(int id) {
        std::vector<std::pair<int, int>> steps;
        CVTRecordSet rs(doc->GetDatabase());
        rs.Open("SELECT EventTypeID, AtDay FROM ProtocolTypeEventType WHERE ProtocolTypeID = " +
                std::to_string(id) + " ORDER BY AtDay, ROWID");
        for (; !rs.IsEOF(); rs.MoveNext())
            steps.emplace_back(rs.GetLongValue("EventTypeID"), rs.GetLongValue("AtDay"));
        return steps;
    }
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
};

} // namespace

TEST_F(ProtocolTypes, LoadedWithTheHerdInDayOrder) {
    ASSERT_NE(Type(10000001), nullptr);
    EXPECT_TRUE(Type(10000001)->IsLoaded());
    EXPECT_EQ(Type(10000001)->GetStepCount(), 0);
    CProtocolType* synch = Type(10000002);
    EXPECT_EQ(synch->GetName(), "Synch");
    // Steps of the same day keep the order they were written in.
    EXPECT_EQ(Steps(*synch),
              (std::vector<std::pair<int, int>>{{3000016, 0}, {3000017, 7}, {3000016, 7}, {3000002, 10}}));
    EXPECT_EQ(synch->GetPropertyValue("anything", {}), "Synch");
    EXPECT_EQ(synch->GetPropertyCount(), 1);
    EXPECT_EQ(synch->GetPropertyName(3), "Protocol Name");
    EXPECT_EQ(synch->GetPropertyType(0), kPropText);
}

TEST_F(ProtocolTypes, LoadReadsOnce) {
    doc->GetDatabase()->ExecuteSQL("DELETE FROM ProtocolTypeEventType");
    EXPECT_TRUE(Type(10000002)->Load());
    EXPECT_EQ(Type(10000002)->GetStepCount(), 4);
}

TEST_F(ProtocolTypes, FailedLoadIsReportedAndReadsAgain) {
    CProtocolType fresh(10000002, doc.get());
    // Views of the file name the table; the old renaming rules leave them alone.
    doc->GetDatabase()->ExecuteSQL("PRAGMA legacy_alter_table = ON");
    doc->GetDatabase()->ExecuteSQL("ALTER TABLE ProtocolTypeEventType RENAME TO Steps");
    {
        vttest::MessageRecorder messages;
        EXPECT_FALSE(fresh.Load());
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.Texts()[0].rfind("Unable to load protocol design from database:\n", 0), 0u);
    }
    EXPECT_FALSE(fresh.IsLoaded());
    doc->GetDatabase()->ExecuteSQL("ALTER TABLE Steps RENAME TO ProtocolTypeEventType");
    EXPECT_TRUE(fresh.Load());
    EXPECT_EQ(fresh.GetStepCount(), 4);
}

TEST_F(ProtocolTypes, SaveReplacesEveryStep) {
    CProtocolType* synch = Type(10000002);
    synch->Name = "Short synch";
    synch->RemoveAllSteps();
    synch->AddStep(3000016, 0);
    synch->AddStep(3000002, 3);
    ASSERT_TRUE(synch->Save());
    EXPECT_EQ(StoredSteps(10000002), (std::vector<std::pair<int, int>>{{3000016, 0}, {3000002, 3}}));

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
    doc->GetDatabase()->BeginTrans();
    ASSERT_TRUE(synch->Save());
    EXPECT_TRUE(doc->GetDatabase()->IsInTransaction());
    doc->GetDatabase()->Rollback(true);
    EXPECT_EQ(StoredSteps(10000002).size(), 4u);
}
