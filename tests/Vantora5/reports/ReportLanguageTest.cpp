// Reports and charts made under one interface language and run under another: a property derived
// from an event type is named in words of the language it was chosen in.
#include "../document/VantoraDocTestSupport.h"
#include "database/TranslationMap.h"
#include "reports/Report2.h"
#include "reports/StandardChart.h"
#include "reports/VTWebPage.h"
#include "support/CsvReader.h"
#include "support/DatabaseFiles.h"
#include "support/RecordedReportGraph.h"

#include <gtest/gtest.h>

#include <sstream>

using platform::DateTime;

namespace {

// Four cows with three, one, two and no calvings; a text report totalling, averaging and taking the
// highest of their lifetime calvings month by month, a scatter graph and a chart of the calvings by
// age, all made under English.
const char* const kHerd = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, PreviousLactations, Birthday)
        VALUES (1, 'Daisy', 4, 0, 'F', 0, 20180101000000), (2, 'Clover', 4, 0, 'F', 0, 20210101000000),
               (3, 'Bella', 4, 0, 'F', 0, 20190101000000), (4, 'Abby', 4, 0, 'F', 0, 20230101000000);
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58), (4, 58);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
        (11, 1, 20200301000000, 0, 3000006), (12, 1, 20210501000000, 0, 3000006),
        (13, 1, 20240210000000, 0, 3000006), (21, 2, 20230301000000, 0, 3000006),
        (31, 3, 20210101000000, 0, 3000006), (32, 3, 20240115000000, 0, 3000006);
    INSERT INTO Query (QueryID, Description) VALUES (1000020, 'In herd');
    INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch, SortCode)
        VALUES (1000020, 0, 'In Herd', 1, 'Yes', 0, 0, 0, 0);
    INSERT INTO Report2 (ReportID, ReportDescription, ReportOrganization, ReportStyle, ReportDateRange,
                         BeginDate, EndDate, AutoRefresh, GroupBy, ScatterGraphDateType, QueryID,
                         XAxisPropertyName, YAxisPropertyName)
        VALUES (6000001, 'Calvings', 1, 1, 3, 20240101000000, 20240331000000, 0, 2, 0, NULL, NULL, NULL),
               (6000002, 'Calvings by age', 1, 4, 3, 20240331000000, 20240331000000, 0, 0, 2, 1000020,
                'Age', 'Calving Count (Lifetime)');
    INSERT INTO ReportItemDescription (ReportID, SequenceNumber, QueryID, ItemType, EventTypeID, PropertyName,
                                       Formula, Label) VALUES
        (6000001, 0, 1000020, 2, -1, 'Calving Count (Lifetime)', '', 'Total'),
        (6000001, 1, 1000020, 3, -1, 'Calving Count (Lifetime)', '', 'Average'),
        (6000001, 2, 1000020, 4, -1, 'Calving Count (Lifetime)', '', 'High');
    INSERT INTO StandardChart VALUES (7000001, 'Calvings by age', 'Age', 'Months', 0, 100,
                                      'Calving Count (Lifetime)', 'Calvings', 0, 5, 1000020, 0);
)sql";

// What a run of the designs gives: the text report's figures (its rows without their dates), the
// scatter's points and the chart's dots.
struct Figures {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::pair<double, double>> scatter;
    std::vector<std::pair<double, double>> dots;
};

class ReportLanguage : public vttest::LanguageTestBase {
protected:
    void SetUp() override {
        LanguageTestBase::SetUp();
        path = vttest::MakeHerdFile(folder, "herd.hrdx", kHerd);
    }

    Figures Run(int language) {
        UseLanguage(language);
        CVantoraDoc doc(&host);
        EXPECT_TRUE(doc.OnOpenDocument(path));
        Figures figures;
        for (int id : {6000001, 6000002}) {
            auto* report = doc.GetObjectList().FindByID<CReport2>(id);
            EXPECT_TRUE(report && report->Load());
            if (!report)
                continue;
            CVTWebPage page;
            EXPECT_TRUE(page.Open(folder.Path("report.htm")));
            std::ostringstream csv;
            vttest::RecordedGraph graph;
            EXPECT_TRUE(report->Generate(page, csv, graph, {}, DateTime(2024, 3, 31)));
            page.Close();
            if (id == 6000002) {
                for (const auto& line : graph.lines)
                    figures.scatter.insert(figures.scatter.end(), line.points.begin(), line.points.end());
                continue;
            }
            for (std::vector<std::string> row : vttest::ParseCsv(csv.str())) {
                row.erase(row.begin());
                figures.rows.push_back(row);
            }
        }
        auto* chart = doc.GetObjectList().FindByID<CStandardChart>(7000001);
        EXPECT_TRUE(chart && chart->Load());
        std::vector<ChartDot> dots;
        if (chart) {
            EXPECT_EQ(chart->ComputeDots(DateTime(2024, 3, 31), dots), ChartDotsResult::Done);
        }
        for (const ChartDot& dot : dots)
            figures.dots.emplace_back(dot.x, dot.y);
        return figures;
    }

    std::string path;
};

} // namespace

// The totals, averages and highs, the scatter's points and the chart's dots under Spanish, Turkish
// and Portuguese are those under English.
TEST_F(ReportLanguage, ADerivedPropertyChosenUnderEnglishReadsTheSameInEveryLanguage) {
    const Figures english = Run(kEnglish);
    const std::vector<std::vector<std::string>> expected = {{"Total", "Average", "High"},
                                                            {"5.00", "1.25", "2.00"},
                                                            {"6.00", "1.50", "3.00"},
                                                            {"6.00", "1.50", "3.00"}};
    EXPECT_EQ(english.rows, expected);
    EXPECT_EQ(english.scatter.size(), 4u);
    EXPECT_EQ(english.dots.size(), 4u);
    for (int language : {kSpanish, kTurkish, kPortuguese}) {
        SCOPED_TRACE(language);
        const Figures other = Run(language);
        EXPECT_EQ(other.rows, english.rows);
        EXPECT_EQ(other.scatter, english.scatter);
        EXPECT_EQ(other.dots, english.dots);
    }
    EXPECT_TRUE(messages.Texts().empty());
}
