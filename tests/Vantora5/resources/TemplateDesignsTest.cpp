// The check lists, reports and standard charts the template herds ship with, run as a user runs
// them on the sample herd of each template.
#include "../document/VantoraDocTestSupport.h"
#include "database/TranslationMap.h"
#include "database/VTDatabase.h"
#include "model/Animal.h"
#include "reports/Query.h"
#include "reports/QueryListData.h"
#include "reports/Report2.h"
#include "reports/StandardChart.h"
#include "reports/VTWebPage.h"
#include "setup/SampleHerdGenerator.h"
#include "support/RecordedReportGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using platform::DateTime;
using vttest::ReadRows;
using vttest::ReadValue;

namespace {

const DateTime kNow(2026, 3, 15, 10, 30, 0);
const DateTime kToday(2026, 3, 15);
const std::string kTodayText = "20260315235959";

struct TemplateCase {
    int templateId;
    int language;
    const char* cowsInMilk;
    const char* dryCows;
    const char* eligible;
};

const TemplateCase kTemplates[] = {
    {388, kEnglish, "Cows in Milk", "Dry Cows", "Cows Eligible for Breeding"},
    {390, kSpanish, "Vacas en Ordeño", "Vacas Secas", "Vacas Aptas para Servicio"},
    {396, kPortuguese, "Vacas em Lactação", "Vacas Secas", "Vacas Aptas para Inseminação"},
    {389, kEnglish, "Does in Milk", "Dry Does", "Does Eligible for Breeding"},
    {391, kSpanish, "Cabras en Ordeño", "Cabras Secas", "Cabras Aptas para Servicio"},
};

// The three status lists counted by hand from the herd file's rows: the females in the herd on
// the day whose last calving (or abortion that starts a lactation) is not followed by a dry-off,
// those whose last such event is a dry-off, and the cows past the voluntary waiting period since
// their last calving or abortion that have no service since, or a negative check after their last
// one, and no positive check after it.
struct HandCount {
    std::vector<int> inMilk, dry, eligible;
};

HandCount CountByHand(const std::string& path) {
    const int waitingPeriod = std::stoi(ReadValue(
        path,
        "SELECT VoluntaryWaitingPeriod FROM Settings WHERE SpeciesID = (SELECT SpeciesID FROM HerdInfo)"));
    std::map<int, std::vector<std::pair<std::string, int>>> events; // by animal: (date, type) in order
    for (const auto& row : ReadRows(path, "SELECT AnimalID, EventDate, EventTypeID FROM Event WHERE "
                                          "IsFutureEvent = 0 AND EventDate <= " +
                                              kTodayText + " ORDER BY EventDate, EventID"))
        events[std::stoi(row[0])].emplace_back(row[1], std::stoi(row[2]));
    HandCount count;
    const DateTime today = kToday;
    for (const auto& row : ReadRows(path, "SELECT AnimalID, IFNULL(PreviousLactations, 0), DoNotBreed FROM "
                                          "Animal WHERE Sex = 'F' AND (ExitDate IS NULL OR ExitDate > " +
                                              kTodayText + ") ORDER BY AnimalID")) {
        const int id = std::stoi(row[0]);
        const auto& list = events[id];
        int lactations = std::stoi(row[1]);
        int lastLactationEvent = 0;
        for (const auto& [date, type] : list) {
            if (type == 3000006 || type == 3000012)
                ++lactations;
            if (type == 3000006 || type == 3000012 || type == 3000007)
                lastLactationEvent = type;
        }
        if (lastLactationEvent == 3000006 || lastLactationEvent == 3000012)
            count.inMilk.push_back(id);
        else if (lastLactationEvent == 3000007)
            count.dry.push_back(id);
        if (lactations < 1 || row[2] != "0")
            continue;
        bool service = false, negative = false, positive = false, start = false;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const int type = it->second;
            if (type == 3000006 || type == 3000012 || type == 3000003) {
                start = static_cast<int>(today.Days() - DateTime::FromDBString(it->first).Days() + 1e-6) >=
                        waitingPeriod;
                break;
            }
            if (!service && type == 3000005)
                negative = true;
            if (!service && type == 3000004)
                positive = true;
            if (type == 3000002 || type == 3000018)
                service = true;
        }
        if (start && !positive && (!service || negative))
            count.eligible.push_back(id);
    }
    return count;
}

std::vector<int> Sorted(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

class TemplateDesigns : public vttest::LanguageTestBase {
protected:
    // A herd from the template with the sample herd in it, made in the template's language as the
    // new herd wizard makes it.
    std::string SampleHerd(const TemplateCase& c) {
        UseLanguage(c.language);
        const std::string path = vttest::MakeHerdFile(folder, std::to_string(c.templateId) + ".hrdx", {},
                                                      c.templateId, vttest::Designs::Keep);
        CVTDatabase database;
        database.Open(path, true);
        CSampleHerdGenerator generator(&database);
        generator.SetSeed(11);
        generator.SetNow(kNow);
        EXPECT_TRUE(generator.Generate()) << generator.GetErrorText();
        database.Close();
        return path;
    }
};

} // namespace

// Every shipped list evaluates with all its conditions known, every report generates and every
// chart finds its list, with no message, on each template's sample herd; the three status lists
// select the animals a hand count gives.
TEST_F(TemplateDesigns, EveryShippedDesignRunsOnTheSampleHerdOfItsTemplate) {
    for (const auto& c : kTemplates) {
        SCOPED_TRACE(c.templateId);
        const std::string path = SampleHerd(c);
        CVantoraDoc doc(&host);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        const CVantoraObjectList& objects = doc.GetObjectList();

        std::map<std::string, std::vector<int>> selected;
        int lists = 0, reports = 0, charts = 0, listedAnimals = 0;
        int cursor = 0;
        for (auto* list = objects.FindFirstOfKind<CQuery>(cursor); list;
             list = objects.FindNextOfKind<CQuery>(cursor)) {
            SCOPED_TRACE(list->GetName());
            ASSERT_TRUE(list->Load());
            EXPECT_EQ(list->GetUnknownFieldCount(), 0);
            // A choice operand is one of the choices the list window offers in that language.
            for (int i = 0; i < list->GetFieldCount(); ++i) {
                const CQueryField* condition = list->GetField(i);
                if (condition->GetDefinition()->Type == kPropChoice &&
                    (condition->OperatorCode == kOpEqual || condition->OperatorCode == kOpNotEqual)) {
                    EXPECT_GE(dynamic_cast<const CIntQueryField&>(*condition).Value, 0)
                        << condition->GetFieldName();
                }
            }
            CListTable table;
            EXPECT_TRUE(GenerateQueryList(&doc, *list, kToday, table));
            EXPECT_FALSE(table.columns.empty());
            selected[list->GetName()] = table.animalIDs;
            listedAnimals += static_cast<int>(table.animalIDs.size());
            ++lists;
        }
        cursor = 0;
        for (auto* report = objects.FindFirstOfKind<CReport2>(cursor); report;
             report = objects.FindNextOfKind<CReport2>(cursor)) {
            SCOPED_TRACE(report->ReportDescription);
            ASSERT_TRUE(report->Load());
            CVTWebPage page;
            ASSERT_TRUE(page.Open(folder.Path("report.htm")));
            std::ostringstream csv;
            vttest::RecordedGraph graph;
            EXPECT_TRUE(report->Generate(page, csv, graph, {}, kToday));
            page.Close();
            EXPECT_FALSE(csv.str().empty());
            ++reports;
        }
        cursor = 0;
        for (auto* chart = objects.FindFirstOfKind<CStandardChart>(cursor); chart;
             chart = objects.FindNextOfKind<CStandardChart>(cursor)) {
            SCOPED_TRACE(chart->ChartName);
            ASSERT_TRUE(chart->Load());
            EXPECT_EQ(chart->GetLineCount(), 3);
            std::vector<ChartDot> dots;
            EXPECT_EQ(chart->ComputeDots(kToday, dots), ChartDotsResult::Done);
            ++charts;
        }
        EXPECT_EQ(lists, std::stoi(ReadValue(path, "SELECT COUNT(*) FROM Query")));
        EXPECT_EQ(reports, std::stoi(ReadValue(path, "SELECT COUNT(*) FROM Report2")));
        EXPECT_EQ(charts, std::stoi(ReadValue(path, "SELECT COUNT(*) FROM StandardChart")));
        EXPECT_GT(listedAnimals, 0);
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();

        const HandCount hand = CountByHand(path);
        EXPECT_FALSE(hand.inMilk.empty());
        EXPECT_FALSE(hand.dry.empty());
        EXPECT_FALSE(hand.eligible.empty());
        ASSERT_TRUE(selected.count(c.cowsInMilk));
        ASSERT_TRUE(selected.count(c.dryCows));
        ASSERT_TRUE(selected.count(c.eligible));
        EXPECT_EQ(Sorted(selected[c.cowsInMilk]), hand.inMilk);
        EXPECT_EQ(Sorted(selected[c.dryCows]), hand.dry);
        EXPECT_EQ(Sorted(selected[c.eligible]), hand.eligible);
    }
}

// The shipped designs take the first identifiers of their ranges: what a user adds comes after
// them.
TEST_F(TemplateDesigns, ANewChartFollowsTheShippedOnes) {
    const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx", {}, 388, vttest::Designs::Keep);
    CVantoraDoc doc(&host);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    CStandardChart chart(&doc);
    chart.QueryID = 1000001;
    ASSERT_TRUE(chart.Save());
    EXPECT_EQ(chart.GetID(), 7000015);
    EXPECT_TRUE(messages.Texts().empty());
}

// Every shipped list sorts by exactly one column, the one its window sorts by: a ranking list by
// what it ranks, any other by the barn name (the number in a herd that shows animals by number).
// No list shows one column twice once the herd has read its barn name or number condition.
TEST_F(TemplateDesigns, EveryShippedListSortsByOneColumnAndShowsEachColumnOnce) {
    struct Ranking {
        const char* list;
        const char* column;
        int sort;
    };
    const Ranking rankings[] = {
        {"High SCC Cows Last Test", "Last SCC", -1},
        {"High Producing Cows Last Test (Actual Milk)", "Last Milk Wt", -1},
        {"Low Producing Cows Last Test (Actual Milk)", "Last Milk Wt", 1},
        {"Cows Due to Calf in Next 30 Days", "Due Date", 1},
        {"Animal Computer Numbers", "Computer Number", 1},
        {"Recently Fresh Cows", "Fresh Date", -1},
        {"All Cows", "Number", 1},
    };
    for (const auto& c : kTemplates) {
        SCOPED_TRACE(c.templateId);
        UseLanguage(c.language);
        const std::string path = vttest::MakeHerdFile(folder, std::to_string(c.templateId) + "-sort.hrdx", {},
                                                      c.templateId, vttest::Designs::Keep);
        CVantoraDoc doc(&host);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        const bool byNumber = doc.GetHerdSettings().UseAnimalNumbers;
        int cursor = 0, ranked = 0;
        for (auto* list = doc.GetObjectList().FindFirstOfKind<CQuery>(cursor); list;
             list = doc.GetObjectList().FindNextOfKind<CQuery>(cursor)) {
            SCOPED_TRACE(list->GetName());
            ASSERT_TRUE(list->Load());
            std::vector<std::string> shown;
            std::vector<const CQueryField*> sorted;
            int sortedShownAt = -1;
            for (int i = 0; i < list->GetFieldCount(); ++i) {
                const CQueryField* condition = list->GetField(i);
                if (condition->SortCode != 0) {
                    sorted.push_back(condition);
                    if (condition->Show && sortedShownAt < 0)
                        sortedShownAt = static_cast<int>(shown.size());
                }
                if (condition->Show) {
                    EXPECT_EQ(std::count(shown.begin(), shown.end(), condition->GetFieldName()), 0)
                        << condition->GetFieldName();
                    shown.push_back(condition->GetFieldName());
                }
            }
            ASSERT_EQ(sorted.size(), 1u);
            EXPECT_TRUE(sorted.front()->Show);
            CListTable table;
            ASSERT_TRUE(GenerateQueryList(&doc, *list, kToday, table));
            EXPECT_EQ(table.sortColumn, sortedShownAt);
            if (c.templateId != 388)
                continue;
            for (const Ranking& r : rankings)
                if (list->GetName() == r.list) {
                    ++ranked;
                    const std::string column =
                        std::string(r.column) == "Number" && !byNumber ? "Barn Name" : r.column;
                    EXPECT_EQ(sorted.front()->GetFieldName(), column);
                    EXPECT_EQ(sorted.front()->SortCode, r.sort);
                }
            if (list->GetName() == std::string("Cows with Inverted Protein Last Test")) {
                EXPECT_EQ(std::count(shown.begin(), shown.end(), "Last Pro %"), 1);
                EXPECT_EQ(std::count(shown.begin(), shown.end(), "Last Fat %"), 1);
            }
        }
        if (c.templateId == 388) {
            EXPECT_TRUE(byNumber);
            EXPECT_EQ(ranked, static_cast<int>(std::size(rankings)));
        }
        EXPECT_TRUE(messages.Texts().empty());
    }
}

// A herd used under another interface language keeps its lists: the English and Spanish cow sample
// herds select, in every shipped list, the animals they select under their own language, with every
// condition known and every choice matched.
TEST_F(TemplateDesigns, SampleHerdsSelectTheSameAnimalsUnderTheOtherLanguage) {
    const std::pair<TemplateCase, int> cases[] = {{kTemplates[0], kSpanish}, {kTemplates[1], kEnglish}};
    for (const auto& [c, other] : cases) {
        SCOPED_TRACE(c.templateId);
        const std::string path = SampleHerd(c);
        auto run = [&](int language) {
            UseLanguage(language);
            CVantoraDoc doc(&host);
            std::map<int, std::vector<int>> selected;
            EXPECT_TRUE(doc.OnOpenDocument(path));
            int cursor = 0;
            for (auto* list = doc.GetObjectList().FindFirstOfKind<CQuery>(cursor); list;
                 list = doc.GetObjectList().FindNextOfKind<CQuery>(cursor)) {
                SCOPED_TRACE(list->GetName() + " under language " + std::to_string(language));
                EXPECT_TRUE(list->Load());
                EXPECT_EQ(list->GetUnknownFieldCount(), 0);
                for (int i = 0; i < list->GetFieldCount(); ++i)
                    if (const auto* choice = dynamic_cast<const CEnumQueryField*>(list->GetField(i))) {
                        EXPECT_EQ(choice->GetUnmatchedOperand(), "") << choice->GetFieldName();
                    }
                EXPECT_TRUE(list->Run(selected[list->GetID()], kToday));
            }
            return selected;
        };
        const auto own = run(c.language);
        const auto swapped = run(other);
        ASSERT_EQ(own.size(), swapped.size());
        int selecting = 0;
        for (const auto& [id, animals] : own) {
            EXPECT_EQ(swapped.at(id), animals) << id;
            selecting += !animals.empty();
        }
        EXPECT_GT(selecting, static_cast<int>(own.size()) / 2);
        EXPECT_TRUE(messages.Texts().empty());
    }
}

// A list whose name names a figure shows a column of it in every template, whatever the template's
// count of conditions left out: the profit/loss lists their profit or loss, the customer lists the
// customer, the weight lists a weight, and so on, named in the template's language.
TEST_F(TemplateDesigns, EveryShippedListShowsTheFigureItsNameNames) {
    struct Figure {
        std::vector<std::string> words;   // in the list's name, in any of the templates' languages
        std::vector<std::string> columns; // in the name of a shown condition's property
    };
    const Figure figures[] = {
        {{"Profit/Loss", "Ganancia/Pérdida", "Lucro/Prejuízo"}, {"Profit/Loss"}},
        {{"Customer", "Cliente"}, {"Customer"}},
        {{"Weight", "Peso"}, {"Weight", "Wt"}},
        {{"Height", "Altura"}, {"Height"}},
        {{"BCS", "Body Condition", "Condición", "Escore"}, {"BCS"}},
        {{"ADG", "Daily Gain", "Ganancia Diaria", "Baja Ganancia", "Ganho"}, {"Daily Gain", "ADG"}},
        {{"SCC", "CCS"}, {"SCC"}},
        {{"Temperature", "Temperatura"}, {"Temperature"}},
        {{"Conductivit", "Conductividad", "Condutividade"}, {"Conductivity"}},
        {{"Vaccination", "Vacunaciones", "Vacinações"}, {"Vaccination"}},
        {{"Computer Number", "Computadora", "Computador"}, {"Computer Number"}},
        {{"Change", "Cambio", "Variação"}, {"Change"}},
        {{"Protein", "Proteína"}, {"Protein", "Pro %"}},
        {{"Milk Production", "Milk Weight", "Actual Milk", "Mngt Level Milk", "Production to 305",
          "Producción de", "Producción del", "Producción a 305", "Leche", "Leite", "Produção dos",
          "Produção do ", "Produção até"},
         {"Milk"}},
        {{"Tested", "Controladas"}, {"Milk Wt"}},
        {{"Age at First", "Edad al Primer", "Idade na Primeira", "Idade ao Primeiro"}, {"Age at First"}},
        {{"Per Conception", "por Concepción", "por Concepção"}, {"Breedings/Conception", "Times Bred"}},
        {{"Months Old", "mo old", "Meses", "meses"}, {"Age"}},
        {{"100 DIM", "100 DEL"}, {"DIM"}},
    };
    auto holds = [](const std::string& text, const std::vector<std::string>& parts) {
        return std::any_of(parts.begin(), parts.end(),
                           [&](const std::string& part) { return text.find(part) != std::string::npos; });
    };
    for (const auto& c : kTemplates) {
        SCOPED_TRACE(c.templateId);
        const std::string path = vttest::MakeHerdFile(folder, std::to_string(c.templateId) + "-figures.hrdx",
                                                      {}, c.templateId, vttest::Designs::Keep);
        std::map<std::string, std::vector<std::string>> shown;
        for (const auto& row :
             ReadRows(path, "SELECT q.Description, f.FieldName FROM Query q LEFT JOIN QueryField f "
                            "ON f.QueryID = q.QueryID AND f.Show = 1 ORDER BY q.QueryID, f.SeqNbr"))
            shown[row[0]].push_back(row[1]);
        int named = 0;
        for (const auto& [name, columns] : shown)
            for (const Figure& figure : figures) {
                if (!holds(name, figure.words))
                    continue;
                ++named;
                EXPECT_TRUE(
                    std::any_of(columns.begin(), columns.end(),
                                [&](const std::string& column) { return holds(column, figure.columns); }))
                    << name << " shows no column of " << figure.columns.front();
            }
        EXPECT_GE(named, 10);
    }
}
