// The protocol design's check and rebuild, the grid rows made from a design, stopping and deleting
// enrolments, and the printed schedule's status colours.
#include "events/ProtocolDesign.h"

#include "database/Globals.h"
#include "database/VTDBException.h"
#include "events/ProtocolPage.h"
#include "events/ProtocolType.h"
#include "model/EventType.h"
#include "reports/VTWebPage.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Steps = std::vector<std::pair<int, int>>;

class ProtocolDesign : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO ProtocolType VALUES (10000001, 'Fresh check'), (10000002, 'Synch');
            INSERT INTO ProtocolTypeEventType VALUES (10000002, 3000016, 0), (10000002, 3000017, 7),
                (10000002, 3000016, 7), (10000002, 3000002, 10);
            INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed)
                VALUES (1, 'Daisy', 1, 'F', 0), (2, 'Clover', 1, 'F', 0);
            INSERT INTO Protocol (ProtocolID, ProtocolTypeID, AnimalID, StartDate) VALUES
                (1, 10000002, 1, '20260101000000'), (2, 10000002, 2, '20260101000000'),
                (3, 10000002, 1, '20250101000000');
            INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, ProtocolID) VALUES
                (1, 1, '20260101000000', 0, 3000016, 1), (2, 2, '20260101000000', 0, 3000016, 2),
                (3, 1, '20250101000000', 0, 3000016, 3), (4, 1, '20250108000000', 0, 3000017, 3);
        )sql");
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        CProtocolType::LoadAll(doc.get(), doc->GetObjectList());
    }
    CProtocolType& Synch() { return *doc->GetObjectList().FindByID<CProtocolType>(10000002); }
    static Steps StepsOf(const CProtocolType& t) {
        Steps steps;
        for (int i = 0; i < t.GetStepCount(); ++i)
            steps.emplace_back(t.GetStep(i)->EventTypeID, t.GetStep(i)->AtDay);
        return steps;
    }
    Rows Read(const std::string& sql) { return vttest::ReadRows(path, sql); }

    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
};

const Steps kSynchSteps{{3000016, 0}, {3000017, 7}, {3000016, 7}, {3000002, 10}};

} // namespace

// Every refusal, in the order the checks run; a refused design keeps its name and steps, also when
// the rows before the refused one were good.
TEST_F(ProtocolDesign, RefusalsLeaveTheDesignAsItWas) {
    using F = CProtocolDesignCheck;
    const std::vector<CProtocolDesignRow> good{{"Heat", 0}, {"Breeding", 3}};
    struct Case {
        std::string name;
        std::vector<CProtocolDesignRow> rows;
        std::string message;
        F::Focus where;
        int row;
    };
    const std::vector<Case> cases{
        {std::string(101, 'x'), good, "The name cannot be more than 100 characters long.", F::Name, -1},
        {"FRESH check", good, "A protocol by this name already exists.", F::Name, -1},
        {"New", {}, "Enter one or more items.", F::None, -1},
        {"New",
         {{"Heat", 2}, {"Breeding", 3}},
         "The 'days' value for the initial event must be 0.",
         F::Row,
         0},
        {"New", {{"Heat", 0}, {"", 3}}, "Select an event or delete the item.", F::Row, 1},
        {"New", {{"Heat", 0}, {"Breeding", std::nullopt}}, "Enter a 'days' value for the item.", F::Row, 1},
        {"New", {{"Heat", std::nullopt}}, "Enter a 'days' value for the item.", F::Row, 0},
        {"New",
         {{"Heat", 0}, {"Breeding", -1}},
         "The 'days later' value for the item must be at least 0.",
         F::Row,
         1},
        // Names match exactly: the rebuild stops at the third row.
        {"New", {{"Heat", 0}, {"Breeding", 3}, {"dry off", 5}}, "Event type not found.", F::Row, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CProtocolDesignCheck check = ApplyProtocolDesign(Synch(), doc->GetObjectList(), c.name, c.rows);
        EXPECT_EQ(check.Message, c.message);
        EXPECT_EQ(check.Where, c.where);
        EXPECT_EQ(check.RowIndex, c.row);
        EXPECT_EQ(Synch().GetName(), "Synch");
        EXPECT_EQ(StepsOf(Synch()), kSynchSteps);
    }
}

// Each step is due the running sum of the days entered; same-day steps and names of 100 characters
// of any alphabet are fine, as is the design's own name in other letters.
TEST_F(ProtocolDesign, AcceptedRowsBecomeStepsByRunningSum) {
    CProtocolDesignCheck check = ApplyProtocolDesign(
        Synch(), doc->GetObjectList(), "SYNCH",
        {{"Heat", 0}, {"Breeding", 10}, {"BST Injection", 0}, {"Dry Off", 7}, {"Heat", 21}});
    EXPECT_TRUE(check.Accepted()) << check.Message;
    EXPECT_EQ(Synch().GetName(), "SYNCH");
    EXPECT_EQ(StepsOf(Synch()),
              (Steps{{3000001, 0}, {3000002, 10}, {3000016, 10}, {3000007, 17}, {3000001, 38}}));

    const std::string hundred = [] {
        std::string s;
        for (int i = 0; i < 100; ++i)
            s += "ñ";
        return s;
    }();
    EXPECT_TRUE(ApplyProtocolDesign(Synch(), doc->GetObjectList(), hundred, {{"Heat", 0}}).Accepted());
    EXPECT_TRUE(ApplyProtocolDesign(Synch(), doc->GetObjectList(), "", {{"Heat", 0}}).Accepted());
    // Nothing is written until the view saves.
    EXPECT_EQ(Read("SELECT Description FROM ProtocolType WHERE ProtocolTypeID = 10000002"),
              (Rows{{"Synch"}}));
}

// The grid shows the days between steps; a step whose type left the herd is left out and the next
// one counts from the last shown; the reserved type is never offered.
TEST_F(ProtocolDesign, GridRowsShowDifferences) {
    auto rows = [&] {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& r : ProtocolDesignRows(Synch(), doc->GetObjectList()))
            out.emplace_back(r.EventTypeName, *r.Due);
        return out;
    };
    using Shown = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(rows(), (Shown{{"BST Injection", 0}, {"No BST", 7}, {"BST Injection", 0}, {"Breeding", 3}}));
    doc->GetObjectList().DeleteObject(3000017);
    EXPECT_EQ(rows(), (Shown{{"BST Injection", 0}, {"BST Injection", 7}, {"Breeding", 3}}));

    auto reserved = std::make_unique<CEventType>(3000013, doc.get());
    reserved->EventName = "Mvmt";
    doc->GetObjectList().AddObject(std::move(reserved));
    const std::vector<std::string> names = ProtocolEventTypeNames(doc->GetObjectList());
    EXPECT_EQ(names.front(), "Heat");
    EXPECT_EQ(std::count(names.begin(), names.end(), "Mvmt"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "No BST"), 0); // gone from the herd above
    EXPECT_EQ(std::count(names.begin(), names.end(), "BST Injection"), 1);
}

// Stop ends the chosen enrolments today; delete removes them while their events stay, without a
// protocol. A failure part-way leaves every row as it was.
TEST_F(ProtocolDesign, StopAndDeleteEnrolments) {
    const std::string today = GetToday().ToDBString();
    StopProtocolEnrolments(*doc->GetDatabase(), {1, 3}, GetToday());
    EXPECT_EQ(Read("SELECT ProtocolID, EndDate FROM Protocol ORDER BY ProtocolID"),
              (Rows{{"1", today}, {"2", "NULL"}, {"3", today}}));

    doc->GetDatabase()->ExecuteSQL("CREATE TRIGGER Refuse BEFORE DELETE ON Protocol WHEN OLD.ProtocolID = 3 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(DeleteProtocolEnrolments(*doc->GetDatabase(), {1, 3}), CVTDBException);
    EXPECT_EQ(Read("SELECT EventID, ProtocolID FROM Event ORDER BY EventID"),
              (Rows{{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "3"}}));
    EXPECT_EQ(Read("SELECT COUNT(*) FROM Protocol"), (Rows{{"3"}}));
    EXPECT_FALSE(doc->GetDatabase()->IsInTransaction());

    doc->GetDatabase()->ExecuteSQL("DROP TRIGGER Refuse");
    DeleteProtocolEnrolments(*doc->GetDatabase(), {1, 3});
    EXPECT_EQ(Read("SELECT EventID, ProtocolID FROM Event ORDER BY EventID"),
              (Rows{{"1", "NULL"}, {"2", "2"}, {"3", "NULL"}, {"4", "NULL"}}));
    EXPECT_EQ(Read("SELECT ProtocolID FROM Protocol"), (Rows{{"2"}}));
}

// The printout: one style per status in its colour, each step cell in the class of its status, an
// empty cell without due date as a plain cell, short texts kept on one line, herd texts escaped.
TEST(ProtocolPage, StatusColoursAndCells) {
    vttest::TempFolder folder;
    CProtocolPrintout p;
    p.Name = "Synch <A>";
    p.Headings = {"Barn Name/Number", "Heat", "Breeding", "Dry Off", "Calving", "Heat"};
    using S = ProtocolStepStatus;
    p.Rows = {{{"Daisy & co", std::nullopt},
               {"01/02/2026", S::Occurred},
               {"01/03/2026", S::Overdue},
               {"01/04/2026", S::DueNow},
               {"a date of more than twelve", S::Future},
               {"", S::NoDueDate}}};
    CVTWebPage page;
    ASSERT_TRUE(page.Open(folder.Path("p.htm")));
    WriteProtocolPage(page, p);
    page.Close();
    std::ifstream in(folder.Path("p.htm"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string html = text.str();
    for (const char* style : {".eventoccurred\n{\n  color: #8080C0;", ".eventoverdue\n{\n  color: #C00000;",
                              ".eventduenow\n{\n  color: #00C000;", ".futureevent\n{\n  color: #C080C0;",
                              "background-color: #137D01;", "background-color: #CFFFDE;"})
        EXPECT_NE(html.find(style), std::string::npos) << style;
    for (const char* cell :
         {"colspan=\"1\" rowspan=\"1\" class=\"tablecell\">\n<nobr>Daisy &amp; co</nobr></td>",
          "class=\"eventoccurred\">\n<nobr>01/02/2026</nobr></td>",
          "class=\"eventoverdue\">\n<nobr>01/03/2026</nobr></td>",
          "class=\"eventduenow\">\n<nobr>01/04/2026</nobr></td>",
          "class=\"futureevent\">\na date of more than twelve</td>", "class=\"tablecell\">\n&nbsp;</td>"})
        EXPECT_NE(html.find(cell), std::string::npos) << cell;
    EXPECT_NE(html.find("<title>Synch &lt;A&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find("1 Protocol Sequence Selected"), std::string::npos);
    EXPECT_EQ(html.find("Since"), std::string::npos);
    // The legend in the four colours.
    for (const char* legend :
         {"class=\"eventoccurred\">\nOccurred</td>", "class=\"eventduenow\">\nDue Now</td>"})
        EXPECT_NE(html.find(legend), std::string::npos) << legend;
}
