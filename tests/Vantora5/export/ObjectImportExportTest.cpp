// Design files: the private-profile layer, the export of every design kind with its dependencies,
// and their import into another herd with references bound by name, one transaction per run.
#include "export/ObjectImportExport.h"

#include "Vantora5/document/VantoraDocTestSupport.h"
#include "database/Globals.h"
#include "database/VTRecordSet.h"
#include "events/ProtocolType.h"
#include "model/EventType.h"
#include "platform/core/MessageSink.h"
#include "platform/core/PrivateProfile.h"
#include "reports/Query.h"
#include "reports/Report2.h"
#include "reports/StandardChart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vttest;

namespace {

// Herd A: two event types expecting each other (a cycle), one of them with a cut-off type; a check
// list on their derived properties, a report, a chart of the list and a protocol of both types.
const char* kHerdA =
    "INSERT INTO EventType VALUES (3000100, 'Foot Trim', 1, 5, 12.5, -1, 'Trim', 3000101);\n"
    "INSERT INTO EventType VALUES (3000101, 'Hoof Check', 1, -1, 0, -1, 'Hoof', -1);\n"
    "INSERT INTO EventTypeArg VALUES (9001, 3000100, 0, 'Score', 2, NULL, 0, 5, 0, 0, 1, 1, 'Scr'),"
    " (9002, 3000100, 1, 'Foot', 4, 'Left|Right', 0, 0, 0, 0, 0, 0, 'Ft'),"
    " (9003, 3000100, 2, 'Depth', 3, NULL, 0, 0, 0.5, 9.75, 0, 1, 'Dpth');\n"
    "INSERT INTO ResultingExpectedEvent VALUES (3000100, 3000101, 14, NULL), (3000101, 3000100, 30, NULL);\n"
    "INSERT INTO GroupMembership VALUES (3000100, 23), (3000101, 23);\n"
    "INSERT INTO Query (QueryID, Description, AutoRefresh, AdditionalData, AdditionalDataMonths, SummaryData,"
    " DefaultEventTypeID) VALUES (1000050, 'Lame Cows', 1, 3, 45, 2, 3000100);\n"
    "INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, SortCode) VALUES"
    " (1000050, 0, 'Foot Trim Count (Lifetime)', 6, '2', 1, 0, 0),"
    " (1000050, 1, 'Last Hoof Check Date', 4, 'D-30', 0, 1, -1),"
    " (1000050, 2, 'Last Foot Trim Foot', 1, 'Right', 1, 0, 1);\n"
    "INSERT INTO Report2 (ReportID, ReportDescription, ReportOrganization, ReportStyle, ReportDateRange,"
    " ScatterGraphDateType, GroupBy, QueryID, BeginDate, EndDate, AutoRefresh) VALUES"
    " (6000050, 'Trim Report', 2, 2, 1, 0, 2, -1, '20250101000000', '20251231000000', 1);\n"
    "INSERT INTO ReportItemDescription VALUES (6000050, 0, 1000050, 1, 3000100, NULL, NULL, 'Trims'),"
    " (6000050, 1, 1000050, 0, -1, NULL, NULL, 'Cows');\n"
    "INSERT INTO StandardChart VALUES (7000050, 'Trim Chart', 'Age', 'Months', 0, 24, 'Weight', 'Kg', 0, 800,"
    " 1000050, 0);\n"
    "INSERT INTO StandardChartLine VALUES (7000050, 0, 'Low', 255), (7000050, 1, 'High', 65280);\n"
    "INSERT INTO StandardChartData VALUES (7000050, 0, 0, 1, 50), (7000050, 0, 1, 12, 300),"
    " (7000050, 1, 0, 1, 80);\n"
    "INSERT INTO ProtocolType VALUES (10000050, 'Foot Care');\n"
    "INSERT INTO ProtocolTypeEventType VALUES (10000050, 3000100, 0), (10000050, 3000101, 14);\n";

// Herd B already uses identifier 3000100 for another type, so every imported one gets another.
const char* kHerdB = "INSERT INTO EventType VALUES (3000100, 'Vaccination', 1, -1, 0, -1, 'Vacc', -1);\n";

using Kind = CObjectImportExport::Kind;

// Holds what an exchange between two herds needs: opening a herd from a script, writing herd A's
// designs to designFile, listing what that file offers and reading rows back for comparison.
class DesignExchangeTest : public DocumentTestBase {
protected:
    // Ownership goes to the caller, so a test can close a herd with reset() and open its file
    // again to see what was really stored.
    std::unique_ptr<CVantoraDoc> Open(const std::string& name, const std::string& sql) {
        auto doc = std::make_unique<CVantoraDoc>(&host);
        EXPECT_TRUE(doc->OnOpenDocument(MakeHerdFile(folder, name, sql)));
        return doc;
    }
    // Exports every design of herd A chosen by the user.
    void ExportAll(CVantoraDoc& a) {
        // The order matters to later tests. The chart comes first and pulls in its list, and the
        // list its event types, so both are written as dependencies with OverwriteExisting 0.
        // Choosing them afterwards neither writes them again nor raises that flag. A failed ASSERT
        // leaves this helper, not the calling test.
        CObjectImportExport exporter(designFile, &a);
        for (int id : {7000050, 6000050, 10000050, 1000050, 3000100})
            ASSERT_TRUE(exporter.ExportObject(a.GetObjectList().FindByID(id)));
        std::string error;
        ASSERT_TRUE(exporter.SaveFile(error)) << error;
    }
    std::vector<std::pair<Kind, std::string>> AllDesigns() {
        // No document is needed to read names from the file. The kinds are taken in the order
        // event types, lists, reports, charts, protocols, so a design is listed after the kinds it
        // may refer to.
        CObjectImportExport file(designFile, nullptr);
        std::vector<std::pair<Kind, std::string>> designs;
        for (Kind kind : {Kind::kEventTypeKind, Kind::kListKind, Kind::kReportKind, Kind::kChartKind,
                          Kind::kProtocolKind})
            for (int i = 0; i < file.GetCount(kind); ++i)
                designs.emplace_back(kind, file.GetName(kind, i));
        return designs;
    }
    // The column "r" of every row.
    std::vector<std::string> Rows(CVantoraDoc& doc, const std::string& sql) {
        // The query has to name its column "r"; several values per row are joined in SQL with "||"
        // so that one string can be compared.
        std::vector<std::string> rows;
        CVTRecordSet rs(doc.GetDatabase());
        for (rs.Open(sql); !rs.IsEOF(); rs.MoveNext())
            rows.push_back(rs.GetTextValue("r"));
        return rows;
    }
    int TypeID(CVantoraDoc& doc, const std::string& name) {
        // Stays -1 when no type has this name, and the rollback test relies on that value.
        int id = -1;
        FindEventTypeIDByName(&doc, name, id);
        return id;
    }
    // Export and import in a test go through this one path. It is set after the base class is
    // built, when folder is available.
    std::string designFile = folder.Path("designs.vtd");
};

} // namespace

TEST(PrivateProfileFile, ReadsAndWritesAsTheProfileFunctionsDo) {
    TempFolder folder;
    const std::string path = folder.Path("file.ini");
    {
        std::ofstream out(path, std::ios::binary);
        // The input is untidy on purpose: an indented key, blanks around "=", a quoted value, a
        // comment that looks like an entry, and a last section whose final line ends in a bare
        // line feed.
        out << "[General]\r\n  NumLists = 2 \r\nQuoted=\"  spaced  \"\r\n; "
               "comment=1\r\n\r\n[List1]\r\nListName=A\n";
    }
    platform::PrivateProfileFile file(path);
    // Section and key are matched without regard to case, and the blanks around "2" are dropped
    // before it is read as a number.
    EXPECT_EQ(file.GetInt("general", "NUMLISTS", 0), 2);
    // The quotes are removed but the blanks inside them survive, which is how a value can keep
    // leading and trailing blanks.
    EXPECT_EQ(file.GetString("General", "Quoted", ""), "  spaced  ");
    EXPECT_EQ(file.GetString("General", "comment", "none"), "none");
    // Blanks are stripped from the default as well, so " default " comes back as "default".
    EXPECT_EQ(file.GetString("Missing", "Key", " default "), "default");
    EXPECT_EQ(file.GetInt("General", "Absent", 7), 7);
    // The replaced line takes the spelling of this call, so "NumLists" in the file becomes
    // "numlists".
    EXPECT_TRUE(file.WriteString("general", "numlists", "3"));
    EXPECT_TRUE(file.WriteString("General", "NumCharts", "1"));
    // A line break inside a value would end its entry, so the carriage return and the line feed
    // each become a blank, giving "C  D".
    EXPECT_TRUE(file.WriteString("Chart1", "ChartName", "C\r\nD"));
    // Reading is limited to 1023 characters, so the 1500 written here come back shortened.
    EXPECT_TRUE(file.WriteString("List1", "Long", std::string(1500, 'x')));

    // A second object reads the path while the first is still alive and without any save call, so
    // each WriteString must have reached the disk by itself.
    platform::PrivateProfileFile again(path);
    EXPECT_EQ(again.GetInt("General", "NumLists", 0), 3);
    EXPECT_EQ(again.GetInt("General", "NumCharts", 0), 1);
    EXPECT_EQ(again.GetString("List1", "ListName", ""), "A");
    EXPECT_EQ(again.GetString("Chart1", "ChartName", ""), "C  D");
    EXPECT_EQ(again.GetString("List1", "Long", "").size(), 1023u);
    // The key is replaced where it stood; the new key follows the section's last key.
    const std::string text = FileBytes(path);
    // The untouched Quoted line keeps its quotes and blanks, and NumCharts goes directly behind
    // it, ahead of the comment line.
    EXPECT_NE(text.find("[General]\r\nnumlists=3\r\nQuoted=\"  spaced  \"\r\nNumCharts=1\r\n"),
              std::string::npos)
        << text;
    // A file that does not exist reads like an empty one: the default is returned and no error is
    // raised.
    EXPECT_EQ(platform::PrivateProfileFile(folder.Path("none.ini")).GetInt("General", "NumLists", 0), 0);
}

TEST_F(DesignExchangeTest, EveryDesignKindRoundTripsWithReferencesBoundByName) {
    auto a = Open("a.hrdx", kHerdA);
    ExportAll(*a);
    {
        // Each design once, dependencies before the designs that need them; the cycle of expected
        // events ended; the chosen designs overwrite, the dependencies do not.
        CObjectImportExport file(designFile, nullptr);
        // Foot Trim expects Hoof Check and Hoof Check expects Foot Trim, so following the
        // references without a check would not end. Two sections show that each type was written
        // once.
        EXPECT_EQ(file.GetNumEventTypes(), 2);
        EXPECT_EQ(file.GetNumLists(), 1);
        EXPECT_EQ(file.GetNumReports(), 1);
        EXPECT_EQ(file.GetNumCharts(), 1);
        EXPECT_EQ(file.GetNumProtocolTypes(), 1);
        EXPECT_EQ(file.ReadInt("Chart1", "OverwriteExisting", -1), 1);
        EXPECT_EQ(file.ReadString("List1", "ListName", ""), "Lame Cows");
        EXPECT_EQ(file.ReadInt("List1", "OverwriteExisting", -1), 0);
        // The search ignores case and returns an index from 0, while section names count from 1:
        // index 0 belongs to [EventType1].
        const int trim = file.FindEventType("FOOT TRIM");
        ASSERT_GE(trim, 0);
        const std::string section = "EventType" + std::to_string(trim + 1);
        EXPECT_EQ(file.ReadString(section, "CutoffEventTypeName", ""), "Hoof Check");
        EXPECT_EQ(file.ReadString(section, "EventArg2ChoiceList", ""), "Left|Right");
        // Field numbers in the file count from 1 too, so Field2 is the condition stored with
        // SeqNbr 1.
        EXPECT_EQ(file.ReadString("List1", "Field2Value", ""), "D-30");
        EXPECT_EQ(file.ReadString("List1", "Field3Value", ""), "Right");
        EXPECT_EQ(file.ReadInt("List1", "Field2SortCode", 0), -1);
    }

    auto b = Open("b.hrdx", kHerdB);
    const std::string bPath = b->GetHerdFilePath();
    CObjectImportExport importer(designFile, b.get());
    // Called ahead of RunImport so that new designs have a group to go into; the membership check
    // further down depends on it.
    importer.SetTargetGroupsFromDocument();
    std::vector<std::pair<Kind, std::string>> failed;
    // Two event types, a list, a report, a chart and a protocol make 6.
    EXPECT_EQ(importer.RunImport(AllDesigns(), failed), 6);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(importer.m_nEventTypesImported, 2);
    EXPECT_EQ(importer.m_nListsImported, 1);
    EXPECT_EQ(importer.m_nReportsImported, 1);
    EXPECT_EQ(importer.m_nChartsImported, 1);
    EXPECT_EQ(importer.m_nProtocolsImported, 1);

    // What herd B's file holds, read by a fresh document.
    b.reset();
    // The document that ran the import is closed by now, so the checks below see what reached the
    // herd file and not what was still in memory.
    auto reopened = std::make_unique<CVantoraDoc>(&host);
    ASSERT_TRUE(reopened->OnOpenDocument(bPath));
    CVantoraDoc& doc = *reopened;
    const int trim = TypeID(doc, "Foot Trim"), hoof = TypeID(doc, "Hoof Check");
    // Identifier 3000100 is taken by Vaccination here, so both types must have received higher
    // ones. That makes a reference copied from herd A by number show up in the checks that follow.
    ASSERT_GT(trim, 3000100);
    ASSERT_GT(hoof, 3000100);
    auto* trimType = doc.GetObjectList().FindByID<CEventType>(trim);
    // In herd A this was 3000101; the file carries the name Hoof Check, which is resolved to herd
    // B's own identifier.
    EXPECT_EQ(trimType->CutoffEventTypeID, hoof);
    EXPECT_EQ(trimType->DeleteRemindersWithin, 5);
    EXPECT_EQ(trimType->EventCost.ToString(), "12.5");
    ASSERT_EQ(trimType->GetArgCount(), 3);
    EXPECT_EQ(trimType->GetArg(0)->ArgPrompt, "Score");
    EXPECT_EQ(trimType->GetArg(0)->MaxValue, 5);
    // The stored text 'Left|Right' is split at the bar into two choices.
    EXPECT_EQ(trimType->GetArg(1)->Choices, (std::vector<std::string>{"Left", "Right"}));
    EXPECT_DOUBLE_EQ(trimType->GetArg(2)->MaxValFloat, 9.75);
    // Both directions of the cycle must be there, although the export stopped following it after
    // one round. Ordering by days puts the 14-day row before the 30-day row.
    EXPECT_EQ(Rows(doc,
                   "SELECT EventTypeID || '|' || ResultingExpectedEventTypeID || '|' || "
                   "ResultingExpectedEventDays AS r FROM "
                   "ResultingExpectedEvent WHERE EventTypeID > 3000100 ORDER BY ResultingExpectedEventDays"),
              (std::vector<std::string>{std::to_string(trim) + "|" + std::to_string(hoof) + "|14",
                                        std::to_string(hoof) + "|" + std::to_string(trim) + "|30"}));
    // New designs sit in the top-level group of their category.
    EXPECT_EQ(Rows(doc, "SELECT GroupID AS r FROM GroupMembership WHERE ObjectID = " + std::to_string(trim)),
              std::vector<std::string>{"22"});

    // The name is given in lower case on purpose: the lookup must find "Lame Cows" regardless of
    // case.
    CQuery* list = doc.GetObjectList().FindByProperty<CQuery>("List Name", "lame cows", GetToday());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->Load());
    EXPECT_EQ(list->DefaultEventTypeID, trim);
    EXPECT_EQ(list->AdditionalDataMonths, 45);
    EXPECT_EQ(list->SummaryData, 2);
    ASSERT_EQ(list->GetFieldCount(), 3);
    // The property name is built from the event type's name, so it still fits although the type
    // has a new identifier.
    EXPECT_EQ(list->GetField(0)->GetFieldName(), "Foot Trim Count (Lifetime)");
    EXPECT_EQ(list->GetField(0)->GetStoredValue(), "2");
    // The value must arrive as the text D-30; an import that worked out a date and stored that
    // would fail here.
    EXPECT_EQ(list->GetField(1)->GetStoredValue(), "D-30");
    EXPECT_EQ(list->GetField(1)->SortCode, -1);
    EXPECT_TRUE(list->GetField(1)->ORInd);
    EXPECT_FALSE(list->GetField(1)->Show);
    EXPECT_EQ(list->GetField(2)->GetStoredValue(), "Right");

    auto* report = doc.GetObjectList().FindByProperty<CReport2>("Report Name", "Trim Report", GetToday());
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(report->Load());
    EXPECT_EQ(report->ReportOrganization, 2);
    EXPECT_EQ(report->ReportStyle, 2);
    ASSERT_TRUE(report->LoadItems());
    ASSERT_EQ(report->GetItemCount(), 2);
    // Item 0 pointed to type 3000100 and list 1000050 in herd A. Both must now be herd B's
    // identifiers.
    EXPECT_EQ(report->GetItem(0)->EventTypeID, trim);
    EXPECT_EQ(report->GetItem(0)->QueryID, list->GetID());
    EXPECT_EQ(report->GetItem(0)->Label, "Trims");
    // -1 stands for no event type in the second item and must come through as it is, without being
    // looked up by name.
    EXPECT_EQ(report->GetItem(1)->EventTypeID, -1);

    auto* chart = doc.GetObjectList().FindByProperty<CStandardChart>("Chart Name", "Trim Chart", GetToday());
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->Load());
    EXPECT_EQ(chart->QueryID, list->GetID());
    EXPECT_EQ(chart->YAxisMaxValue, 800);
    ASSERT_EQ(chart->GetLineCount(), 2);
    EXPECT_EQ(chart->GetLine(0)->LineLabel, "Low");
    EXPECT_EQ(chart->GetLine(1)->LineColor, 65280);
    EXPECT_EQ(chart->GetLine(0)->XValues, (std::vector<double>{1, 12}));
    EXPECT_EQ(chart->GetLine(0)->YValues, (std::vector<double>{50, 300}));

    // The search starts from -1, ahead of the first object in the list.
    int cursor = -1;
    auto* protocol = doc.GetObjectList().FindFirstOfKind<CProtocolType>(cursor);
    ASSERT_NE(protocol, nullptr);
    EXPECT_EQ(protocol->Name, "Foot Care");
    ASSERT_EQ(protocol->GetStepCount(), 2);
    EXPECT_EQ(protocol->GetStep(0)->EventTypeID, trim);
    EXPECT_EQ(protocol->GetStep(1)->EventTypeID, hoof);
    // The day travels with its step: Hoof Check was planned for day 14 in herd A.
    EXPECT_EQ(protocol->GetStep(1)->AtDay, 14);
}

TEST_F(DesignExchangeTest, ASecondRunReplacesChosenDesignsAndLeavesDependenciesAlone) {
    auto a = Open("a.hrdx", kHerdA);
    ExportAll(*a);
    auto b = Open("b.hrdx", kHerdB);
    std::vector<std::pair<Kind, std::string>> failed;
    {
        CObjectImportExport first(designFile, b.get());
        first.SetTargetGroupsFromDocument();
        first.RunImport(AllDesigns(), failed);
    }
    // Taken after the first run, so an equal result later means that the second run reused the
    // types it found, with the same identifiers.
    const std::vector<std::string> before =
        Rows(*b, "SELECT EventTypeID || EventName AS r FROM EventType ORDER BY EventTypeID");
    CObjectImportExport second(designFile, b.get());
    second.SetTargetGroupsFromDocument();
    // The result is again 6: designs that are found in place and left alone count as done, while
    // the counters below tell them from replaced ones.
    EXPECT_EQ(second.RunImport(AllDesigns(), failed), 6);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(Rows(*b, "SELECT EventTypeID || EventName AS r FROM EventType ORDER BY EventTypeID"), before);
    // Every design is already in the herd, so none may be counted as new.
    EXPECT_EQ(second.m_nEventTypesImported + second.m_nListsImported + second.m_nReportsImported +
                  second.m_nChartsImported + second.m_nProtocolsImported,
              0);
    // Written as chosen designs: replaced. Written as dependencies: left alone, counted nowhere.
    EXPECT_EQ(second.m_nEventTypesUpdated, 0);
    EXPECT_EQ(second.m_nChartsUpdated, 1);
    EXPECT_EQ(second.m_nReportsUpdated, 1);
    EXPECT_EQ(second.m_nProtocolsUpdated, 1);
    EXPECT_EQ(second.m_nListsUpdated, 0);
    // A replaced chart must lose its old points first. Adding without deleting would leave 6 rows
    // here instead of 3.
    EXPECT_EQ(Rows(*b, "SELECT COUNT(*) AS r FROM StandardChartData"), std::vector<std::string>{"3"});
    EXPECT_EQ(Rows(*b, "SELECT COUNT(*) AS r FROM EventTypeArg WHERE EventTypeID > 3000100"),
              std::vector<std::string>{"3"});
}

TEST_F(DesignExchangeTest, ADatabaseFailureRollsTheWholeRunBackAndRestoresTheDocument) {
    auto a = Open("a.hrdx", kHerdA);
    ExportAll(*a);
    // The trigger refuses the row that links an event type to the one it expects, at which point
    // work on the event types has already begun. Here the error ends the run, while refused chart
    // data in the next test costs only the chart.
    auto b =
        Open("b.hrdx", std::string(kHerdB) + "CREATE TRIGGER refuse BEFORE INSERT ON ResultingExpectedEvent "
                                             "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    // The sizes of the in-memory lists are noted as well, because rolling back the database does
    // not by itself remove objects the import has added to the document.
    const int objectsBefore = b->GetObjectList().GetCount();
    const int derivedBefore = b->GetDerivedProperties().GetCount();
    // Joins the row counts of seven tables into one string, so a single comparison covers them
    // all.
    const auto tables =
        "SELECT (SELECT COUNT(*) FROM EventType) || '/' || (SELECT COUNT(*) FROM EventTypeArg) "
        "|| '/' || (SELECT COUNT(*) FROM Query) || '/' || (SELECT COUNT(*) FROM Report2) || '/' || "
        "(SELECT COUNT(*) FROM StandardChart) || '/' || (SELECT COUNT(*) FROM ProtocolType) || "
        "'/' || (SELECT COUNT(*) FROM GroupMembership) AS r";
    const std::vector<std::string> before = Rows(*b, tables);
    CObjectImportExport importer(designFile, b.get());
    importer.SetTargetGroupsFromDocument();
    std::vector<std::pair<Kind, std::string>> failed;
    // The exception must reach the caller; the checks after it show that the clean-up was finished
    // by then.
    EXPECT_THROW(importer.RunImport(AllDesigns(), failed), CVTDBException);
    EXPECT_EQ(Rows(*b, tables), before);
    // A transaction left open would keep the herd file locked and draw later changes into the
    // abandoned run.
    EXPECT_FALSE(b->GetDatabase()->IsInTransaction());
    EXPECT_EQ(b->GetObjectList().GetCount(), objectsBefore);
    EXPECT_EQ(TypeID(*b, "Foot Trim"), -1);
    EXPECT_EQ(b->GetDerivedProperties().GetCount(), derivedBefore);
    // Properties such as this one are derived from an event type, so it has to disappear together
    // with Foot Trim.
    EXPECT_EQ(b->GetQueryFieldDefs().FindByName("Last Foot Trim Date"), nullptr);
}

TEST_F(DesignExchangeTest, AFailingDesignLeavesNoRowsAndTheRunGoesOn) {
    auto a = Open("a.hrdx", kHerdA);
    ExportAll(*a);
    // Only inserts into StandardChartData are refused, so the trouble comes while the chart's
    // points are being stored.
    auto b = Open("b.hrdx", std::string(kHerdB) + "CREATE TRIGGER refuse BEFORE INSERT ON StandardChartData "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    CObjectImportExport importer(designFile, b.get());
    importer.SetTargetGroupsFromDocument();
    std::vector<std::pair<Kind, std::string>> failed;
    // The chart's own message waits until the run's transaction has ended: none is shown while the
    // herd file is held.
    std::vector<std::pair<std::string, bool>> shown;
    // The sink notes the transaction state at the moment a message is shown; asking after the run
    // would not tell whether the herd file was held at that time. Answering IDOK lets the run
    // carry on.
    platform::MessageSink previous = platform::SetMessageSink([&](const platform::MessageRequest& request) {
        shown.emplace_back(request.text, b->GetDatabase()->IsInTransaction());
        return int(platform::IDOK);
    });
    // Six designs were asked for and the chart is the one that fails, which leaves 5.
    EXPECT_EQ(importer.RunImport(AllDesigns(), failed), 5);
    // The lambda refers to locals of this test, so the earlier sink is put back before an ASSERT
    // can leave the function.
    platform::SetMessageSink(std::move(previous));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first.rfind("Unable to save standard chart:\n", 0), 0u) << shown[0].first;
    EXPECT_FALSE(shown[0].second);
    EXPECT_EQ(failed, (std::vector<std::pair<Kind, std::string>>{{Kind::kChartKind, "Trim Chart"}}));
    // No trigger guards StandardChart or StandardChartLine, so empty tables show that the failed
    // chart was undone as a whole and not just missing its points.
    EXPECT_EQ(Rows(*b, "SELECT COUNT(*) AS r FROM StandardChart"), std::vector<std::string>{"0"});
    EXPECT_EQ(Rows(*b, "SELECT COUNT(*) AS r FROM StandardChartLine"), std::vector<std::string>{"0"});
    EXPECT_EQ(b->GetObjectList().FindByProperty<CStandardChart>("Chart Name", "Trim Chart", GetToday()),
              nullptr);
    // The report is there although the chart failed: undoing one design does not touch the others
    // of the run.
    EXPECT_NE(b->GetObjectList().FindByProperty<CReport2>("Report Name", "Trim Report", GetToday()), nullptr);
}

// A section cut right after a key its writer always follows with others (the file ends there) is
// damaged however few of its counts it still holds: the herd's design of that name stays as it was
// (the built-in Calving stays undeletable), nothing the design depends on is brought in, and the
// design is named once.
TEST_F(DesignExchangeTest, ASectionCutAfterAnyOfItsKeysNeverReplacesTheHerdsDesign) {
    auto a = Open("a.hrdx", kHerdA);
    {
        // ExportAll saves the file itself, so its steps are repeated here in order to add Calving
        // before saving.
        CObjectImportExport exporter(designFile, a.get());
        for (int id : {7000050, 6000050, 10000050, 1000050, 3000100})
            ASSERT_TRUE(exporter.ExportObject(a->GetObjectList().FindByID(id)));
        // The second argument marks the type as chosen, so its section asks for an existing
        // Calving to be replaced. Without that, leaving the herd's type alone would prove nothing.
        exporter.ExportEventType(a->GetObjectList().FindByID<CEventType>(3000006), true);
        std::string error;
        ASSERT_TRUE(exporter.SaveFile(error)) << error;
    }
    // Each case overwrites the design file, so the full text is kept in memory and cut anew every
    // time.
    const std::string whole = FileBytes(designFile);
    // Where a replacement could leave the number of rows unchanged, the snapshot holds contents
    // and not counts: YAxisMaxValue, for instance, is 650 in the herd and 800 in the file.
    const char* const tables =
        "SELECT (SELECT group_concat(EventTypeID || EventName || CanDelete || DeleteRemindersWithin, ';') "
        "FROM "
        "EventType) || '/' || (SELECT COUNT(*) FROM EventTypeArg) || '/' || (SELECT group_concat(QueryID || "
        "Description, ';') FROM Query) || '/' || (SELECT group_concat(FieldName || ':' || IFNULL(Value, ''), "
        "';') FROM QueryField) || '/' || (SELECT group_concat(ChartName || XAxisProperty || YAxisMaxValue, "
        "';') "
        "FROM StandardChart) || '/' || (SELECT COUNT(*) FROM StandardChartLine) || '/' || (SELECT COUNT(*) "
        "FROM "
        "StandardChartData) || '/' || (SELECT COUNT(*) FROM GroupMembership) AS r";
    // section is the text that locates the design's section; cutAfter is the key, searched from
    // there, whose line becomes the last of the file.
    struct Case {
        Kind kind;
        const char* design;
        const char* section;
        const char* cutAfter;
    };
    // The chart and Calving are cut right after their names, so no count is left to compare with;
    // the list is cut one step later, after OverwriteExisting.
    for (const Case& c : {Case{Kind::kListKind, "Lame Cows", "ListName=Lame Cows", "OverwriteExisting="},
                          Case{Kind::kChartKind, "Trim Chart", "[Chart1]", "ChartName="},
                          Case{Kind::kEventTypeKind, "Calving", "EventName=Calving", "EventName="}}) {
        SCOPED_TRACE(c.design);
        const size_t section = whole.find(c.section);
        ASSERT_NE(section, std::string::npos);
        const size_t line = whole.find(c.cutAfter, section);
        ASSERT_NE(line, std::string::npos);
        {
            std::ofstream out(designFile, std::ios::binary | std::ios::trunc);
            // Adding 2 keeps the line end, so the last key is whole and the damage consists purely
            // of the keys that no longer follow.
            out << whole.substr(0, whole.find("\r\n", line) + 2);
        }
        // The herd gets its own list and chart under the names used in the file but with other
        // contents, so a wrong replacement would change the snapshot.
        auto b =
            Open("b.hrdx",
                 std::string(kHerdB) +
                     "INSERT INTO Query (QueryID, Description, AutoRefresh) VALUES (1000060, 'Lame Cows', 1);"
                     "INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd,"
                     " SortCode) VALUES (1000060, 0, 'Barn Name', 1, 'Bess', 1, 0, 0);"
                     "INSERT INTO StandardChart VALUES (7000060, 'Trim Chart', 'Age', 'Months', 0, 24,"
                     " 'Weight', 'Kg', 0, 650, -1, 0);"
                     "INSERT INTO StandardChartLine VALUES (7000060, 0, 'Mine', 255);"
                     "INSERT INTO StandardChartData VALUES (7000060, 0, 0, 2, 60);");
        const std::vector<std::string> before = Rows(*b, tables);
        CObjectImportExport importer(designFile, b.get());
        importer.SetTargetGroupsFromDocument();
        ASSERT_GE(importer.Find(c.kind, c.design), 0);
        // Damage can be asked for before anything is imported, and the design is still found by
        // its name.
        EXPECT_TRUE(importer.IsDamaged(c.kind, importer.Find(c.kind, c.design)));
        std::vector<std::pair<Kind, std::string>> failed;
        EXPECT_EQ(importer.RunImport({{c.kind, c.design}}, failed), 0);
        // A damaged design is reported through GetDamaged and not as a failed one, so the two
        // lists stay apart.
        EXPECT_TRUE(failed.empty());
        // The section was examined by IsDamaged and again by RunImport, yet it may be listed only
        // once.
        EXPECT_EQ(importer.GetDamaged(), (std::vector<std::pair<Kind, std::string>>{{c.kind, c.design}}));
        EXPECT_EQ(Rows(*b, tables), before);
        // Calving is the type with identifier 3000006; the cut section has no deletion setting
        // that could stand in for the herd's 0.
        EXPECT_EQ(b->GetObjectList().FindByID<CEventType>(3000006)->CanDelete, 0);
        // The document is closed before its file is removed, so that the next case can build
        // b.hrdx from nothing.
        b.reset();
        std::filesystem::remove(folder.Path("b.hrdx"));
    }
}

TEST_F(DesignExchangeTest, ACycleOfExpectedEventsExportsFromEitherEnd) {
    auto a = Open("a.hrdx", kHerdA);
    CObjectImportExport exporter(designFile, a.get());
    // This starts from Hoof Check, whereas ExportAll reaches the cycle through Foot Trim.
    exporter.ExportEventType(a->GetObjectList().FindByID<CEventType>(3000101), true);
    EXPECT_EQ(exporter.GetNumEventTypes(), 2);
    // The dependency comes first; the chosen type is written last, once.
    EXPECT_EQ(exporter.GetEventTypeName(0), "Foot Trim");
    // Section EventType1 is index 0, Foot Trim, which came along as a dependency and so must not
    // overwrite a type the herd already has.
    EXPECT_EQ(exporter.ReadInt("EventType1", "OverwriteExisting", -1), 0);
    EXPECT_EQ(exporter.GetEventTypeName(1), "Hoof Check");
    EXPECT_EQ(exporter.ReadInt("EventType2", "OverwriteExisting", -1), 1);
    std::string error;
    ASSERT_TRUE(exporter.SaveFile(error)) << error;
    auto b = Open("b.hrdx", kHerdB);
    CObjectImportExport importer(designFile, b.get());
    // Index 1 is Hoof Check. It alone is requested, yet Foot Trim must be in the herd afterwards
    // because Hoof Check refers to it.
    EXPECT_GT(importer.ImportEventType(1), 3000100);
    EXPECT_GT(TypeID(*b, "Foot Trim"), 3000100);
}

TEST_F(DesignExchangeTest, CountsOfADamagedFileAreCutToWhatTheFileCanHold) {
    {
        std::ofstream out(designFile, std::ios::binary);
        // The file has nine lines, ends them with bare line feeds and describes a single point,
        // while its counts claim two thousand million charts, lines and points.
        out << "[General]\nNumCharts=2000000000\nNumEventTypes=-5\n[Chart1]\nChartName=Big\nNumLines="
               "2000000000\n"
               "Line1NumPoints=2000000000\nLine1Point1X=3\nLine1Point1Y=4\n";
    }
    auto b = Open("b.hrdx", "");
    CObjectImportExport importer(designFile, b.get());
    // The claimed number is cut to 9, the number of lines in the file, so loops over the charts
    // stay short. A negative count becomes 0.
    EXPECT_EQ(importer.GetNumCharts(), 9);
    EXPECT_EQ(importer.GetNumEventTypes(), 0);
    // The chart's counts promise more than the file holds: it is damaged and refused, at once.
    EXPECT_TRUE(importer.IsDamaged(Kind::kChartKind, 0));
    // -1 takes the place of a new identifier when a design is refused.
    EXPECT_EQ(importer.ImportChart(0), -1);
    EXPECT_EQ(importer.GetDamaged(), (std::vector<std::pair<Kind, std::string>>{{Kind::kChartKind, "Big"}}));
    int cursor = -1;
    // A refused chart must not leave a half-built object in the document either.
    EXPECT_EQ(b->GetObjectList().FindFirstOfKind<CStandardChart>(cursor), nullptr);
}

// A design file cut in the middle of a list: the herd's list of that name stays as it was, the
// damaged section is named once, and the whole sections before it import.
TEST_F(DesignExchangeTest, ASectionCutShortNeverReplacesTheHerdsDesign) {
    auto a = Open("a.hrdx", kHerdA);
    ExportAll(*a);
    const std::string whole = FileBytes(designFile);
    const size_t list = whole.find("[List1]");
    ASSERT_NE(list, std::string::npos);
    // The search starts at the list's own section, so the cut falls in its first condition and the
    // sections written before it stay whole.
    const size_t cut = whole.find("Field1Value=", list);
    ASSERT_NE(cut, std::string::npos);
    {
        std::ofstream out(designFile, std::ios::binary | std::ios::trunc);
        // The text ends right after "Field1Value=", with neither a value nor a line end.
        out << whole.substr(0, cut + std::string("Field1Value=").size());
    }
    auto b =
        Open("b.hrdx",
             std::string(kHerdB) +
                 "INSERT INTO Query (QueryID, Description, AutoRefresh) VALUES (1000060, 'Lame Cows', 1);"
                 "INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd,"
                 " SortCode) VALUES (1000060, 0, 'Barn Name', 1, 'Bess', 1, 0, 0);");
    // Covers the conditions of all lists in the herd, so both a changed and an added condition
    // would be noticed.
    const std::vector<std::string> before = Rows(
        *b, "SELECT FieldName || ':' || IFNULL(Value, '') AS r FROM QueryField ORDER BY QueryID, SeqNbr");
    std::vector<std::pair<Kind, std::string>> failed;
    CObjectImportExport importer(designFile, b.get());
    EXPECT_TRUE(importer.IsDamaged(Kind::kListKind, 0));
    // The two event types before the cut import; the list is refused.
    EXPECT_EQ(importer.RunImport(AllDesigns(), failed), 2);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(importer.GetDamaged(),
              (std::vector<std::pair<Kind, std::string>>{{Kind::kListKind, importer.GetListName(0)}}));
    EXPECT_EQ(
        Rows(*b,
             "SELECT FieldName || ':' || IFNULL(Value, '') AS r FROM QueryField ORDER BY QueryID, SeqNbr"),
        before);
    // The refused list counts neither as new nor as replaced.
    EXPECT_EQ(importer.m_nListsImported + importer.m_nListsUpdated, 0);
}
