// Herd-scale benchmarks on generated herds of 1,000, 10,000 and 50,000 animals:
//   Load      opens the herd file and creates its animals and event types, as opening a herd does;
//   Evaluate  every selectable property of every freshly loaded animal as of one date;
//   Columns   a list of typical columns over every animal;
//   Floor     the same tables read once with plain SQLite statements: what any evaluation must pay;
//   CheckList a check list whose conditions look at events over every animal, against ListFloor,
//             the tables those conditions need (events and their arguments) read the same way.
// At the end it prints Load/Floor, Evaluate/Floor, Columns/Floor and CheckList/ListFloor per herd
// size, and the memory.
#include "Floors.h"
#include "HerdGenerator.h"
#include "RunNames.h"

#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/HerdReadPass.h"
#include "platform/core/MessageSink.h"
#include "reports/Query.h"
#include "reports/Report2.h"
#include "reports/VTWebPage.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vtbench::ReadFloor;
using vtbench::ReadListFloor;
using vtbench::ReadReportFloor;
using vtbench::TimeFloor;

std::string HerdFolder() {
    const char* folder = std::getenv("VT_BENCH_HERDS");
    return folder && *folder ? folder : VT_BENCH_HERD_DIR;
}

std::string Herd(int animals) {
    const std::string path = vtbench::CachedHerd(HerdFolder(), animals);
    return path;
}

double PeakRssMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double CurrentRssMB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// An open herd, opened and loaded by the program's herd document.
std::unique_ptr<CVantoraDoc> OpenHerd(const std::string& path) {
    auto doc = std::make_unique<CVantoraDoc>();
    if (!doc->OnOpenDocument(path))
        throw std::runtime_error("cannot open " + path);
    return doc;
}

std::vector<CAnimal*> Animals(CHerdDocument& doc) {
    std::vector<CAnimal*> animals;
    int cursor = -1;
    for (auto* a = doc.GetObjectList().FindFirstOfKind<CAnimal>(cursor); a;
         a = doc.GetObjectList().FindNextOfKind<CAnimal>(cursor))
        animals.push_back(a);
    return animals;
}

std::vector<std::string> SelectableNames() {
    std::vector<std::string> names;
    CAnimal probe(0, nullptr);
    for (int i = 0; i < probe.GetPropertyCount(); ++i)
        if (probe.IsPropertySelectable(i))
            names.push_back(probe.GetPropertyName(i));
    return names;
}

// The columns of a typical milking-herd list.
const std::vector<std::string> kTypicalColumns = {"Barn Name",      "Group",
                                                  "Lactation",      "DIM",
                                                  "Repro Status",   "Due Date",
                                                  "Last Test Date", "Last Milk Wt",
                                                  "Last SCC",       "305 Milk (Actual)",
                                                  "Birthday",       "Last Weight",
                                                  "Avg Daily Gain", "Last Session Milk Wt"};

// With a read pass (reading in slices), each animal's records are let go once its values are in, as
// the herd list does once it has filled the animal's row.
long long Evaluate(CHerdDocument& doc, const std::vector<std::string>& names, CHerdReadPass* pass) {
    const platform::DateTime asOf = vtbench::BenchAsOfDate();
    long long characters = 0;
    for (CAnimal* animal : Animals(doc)) {
        for (const std::string& name : names)
            characters += static_cast<long long>(animal->GetPropertyValue(name, asOf).size());
        if (pass)
            pass->Release(animal);
    }
    return characters;
}

void SetCounters(benchmark::State& state, double rssBeforeMB) {
    state.counters["animals"] = static_cast<double>(state.range(0));
    state.counters["peak_rss_MB"] = PeakRssMB();
    state.counters["rss_growth_MB"] = CurrentRssMB() - rssBeforeMB;
}

// The machine's speed drifts on a shared host: each measured run is paired with a floor read taken
// right after it, and the ratio of their sums is reported as well ("per_floor").
struct Paired {
    double measured = 0, floor = 0;
    void Report(benchmark::State& state) const {
        state.counters["per_floor"] = floor > 0 ? measured / floor : 0.0;
    }
};

void BM_Load(benchmark::State& state) {
    const std::string path = Herd(static_cast<int>(state.range(0)));
    const double before = CurrentRssMB();
    Paired paired;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto doc = OpenHerd(path);
        benchmark::DoNotOptimize(doc.get());
        paired.measured +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        doc.reset();
        paired.floor += TimeFloor(path);
        state.ResumeTiming();
    }
    SetCounters(state, before);
    paired.Report(state);
}

// A list over the whole herd reads the records in one read pass unless `lazy`: then each animal
// reads its own, as a single animal's window does.
void EvaluateNames(benchmark::State& state, const std::vector<std::string>& names, bool lazy = false) {
    const std::string path = Herd(static_cast<int>(state.range(0)));
    double grown = 0;
    Paired paired;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = CurrentRssMB();
        auto doc = OpenHerd(path);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<CHerdReadPass> pass;
        if (!lazy)
            pass = std::make_unique<CHerdReadPass>(doc.get(), vtbench::BenchAsOfDate(),
                                                   CHerdReadPass::Reading::InSlices);
        benchmark::DoNotOptimize(Evaluate(*doc, names, pass.get()));
        pass.reset();
        paired.measured +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        grown = CurrentRssMB() - before; // the loaded herd with every value cached
        doc.reset();
        paired.floor += TimeFloor(path);
        state.ResumeTiming();
    }
    state.counters["animals"] = static_cast<double>(state.range(0));
    state.counters["peak_rss_MB"] = PeakRssMB();
    state.counters["rss_growth_MB"] = grown;
    paired.Report(state);
}

void BM_Evaluate(benchmark::State& state) {
    EvaluateNames(state, SelectableNames());
}

void BM_Columns(benchmark::State& state) {
    EvaluateNames(state, kTypicalColumns);
}

void BM_ColumnsLazy(benchmark::State& state) {
    EvaluateNames(state, kTypicalColumns, true);
}

// A list of cows to look at: fresh cows still open after 60 days; cows with mastitis in this
// lactation or in the last 60 days; cows due to dry off; cows last bred to a sire whose name begins
// with "A". Every condition is worked out from the events.
void DesignCheckList(CQuery& list, CHerdDocument& doc) {
    const CQueryFieldDefList& catalogue = doc.GetQueryFieldDefs();
    auto add = [&](const char* name, short op, const char* operand, bool orInd = false) {
        const CQueryFieldDef* def = catalogue.FindByName(name);
        if (!def)
            throw std::runtime_error(std::string("no property ") + name);
        auto condition = CreateQueryField(def);
        condition->OperatorCode = op;
        condition->SetStoredValue(operand);
        condition->ORInd = orInd;
        list.AddField(std::move(condition));
    };
    add("Lactation", kOpAtLeast, "1");
    add("DIM", kOpAtLeast, "60");
    add("Repro Status", kOpEqual, "Open");
    add("Mastitis Count (Lactation)", kOpAtLeast, "1", true);
    add("Last Mastitis Date", kOpAtLeast, "D-60", true);
    add("Days Pregnant", kOpAtLeast, "220", true);
    add("Last Breeding Sire Barn Name", kOpBeginsWith, "A", true);
}

void BM_CheckList(benchmark::State& state) {
    const std::string path = Herd(static_cast<int>(state.range(0)));
    Paired paired;
    long long selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = OpenHerd(path);
        CQuery list(1000001, doc.get());
        DesignCheckList(list, *doc);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        std::vector<int> ids;
        list.Run(ids, vtbench::BenchAsOfDate());
        paired.measured +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        selected = static_cast<long long>(ids.size());
        state.PauseTiming();
        doc.reset();
        paired.floor += TimeFloor(path, ReadListFloor);
        state.ResumeTiming();
    }
    state.counters["animals"] = static_cast<double>(state.range(0));
    state.counters["selected"] = static_cast<double>(selected);
    paired.Report(state);
}

// A graph that keeps nothing: the report's figures go to its page and CSV text.
class NoGraph : public CReportGraph {
public:
    void SetGraphTitle(const std::string&) override {}
    void SetShowLegend(bool) override {}
    void SetXAxisLabel(const std::string&) override {}
    void SetDateFormat(short) override {}
    std::int32_t AddYScale(const std::string&) override { return 1; }
    bool DeleteYScale(std::int32_t) override { return true; }
    std::int32_t AddLine(const std::string&, short, std::uint32_t, std::int32_t, std::int32_t) override {
        return ++m_lines;
    }
    bool DeleteLine(std::int32_t) override { return true; }
    bool AddDataPointDate(std::int32_t, const platform::DateTime&, double) override { return true; }
    bool AddScatterPoint(std::int32_t, std::int32_t, double, std::int32_t, const std::string&) override {
        return true;
    }

private:
    std::int32_t m_lines = 0;
};

// The shipped "Average DIM" report (twelve months, the average DIM and the count of the cows in
// milk) generated over a freshly loaded herd, as its window generates it; paired with ReportFloor.
void BM_Report(benchmark::State& state) {
    const std::string path = Herd(static_cast<int>(state.range(0)));
    Paired paired;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = OpenHerd(path);
        auto* report = doc->GetObjectList().FindByID<CReport2>(6000005);
        if (!report || !report->Load())
            throw std::runtime_error("no Average DIM report");
        CVTWebPage page;
        if (!page.OpenTemporary("bench"))
            throw std::runtime_error("no page");
        std::ostringstream csv;
        NoGraph graph;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!report->Generate(page, csv, graph, {}, vtbench::BenchAsOfDate()))
            throw std::runtime_error("the report failed");
        paired.measured +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        page.RemoveFile();
        doc.reset();
        paired.floor += TimeFloor(path, ReadReportFloor);
        state.ResumeTiming();
    }
    state.counters["animals"] = static_cast<double>(state.range(0));
    paired.Report(state);
}

void BM_ReportFloor(benchmark::State& state) {
    const std::string path = Herd(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadReportFloor(path));
}

void BM_ListFloor(benchmark::State& state) {
    const std::string path = Herd(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadListFloor(path));
}

// Every row and column of the tables the evaluation reads, once.
void BM_Floor(benchmark::State& state) {
    const std::string path = Herd(static_cast<int>(state.range(0)));
    const double before = CurrentRssMB();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFloor(path));
    SetCounters(state, before);
}

// Each figure is the mean of the runs of at least three seconds: one run of the smaller herds varies
// too much on a shared machine.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
}

// One read pass in slices and every selectable property over the 1,000-animal herd, then one floor
// read, once each: for counting instructions under valgrind (scripts/bench-instructions), where
// the times of the benchmarks above mean nothing.
[[gnu::noinline]] long long ReadAndEvaluate(CHerdDocument& doc, const std::vector<std::string>& names) {
    CHerdReadPass pass(&doc, vtbench::BenchAsOfDate(), CHerdReadPass::Reading::InSlices);
    return Evaluate(doc, names, &pass);
}

void BM_EvaluateOnce(benchmark::State& state) {
    const std::string path = Herd(static_cast<int>(state.range(0)));
    const std::vector<std::string> names = SelectableNames();
    for (auto _ : state) {
        auto doc = OpenHerd(path);
        benchmark::DoNotOptimize(ReadAndEvaluate(*doc, names));
        doc.reset();
        benchmark::DoNotOptimize(ReadFloor(path));
    }
}

BENCHMARK(BM_Floor)->Apply(Sizes);
BENCHMARK(BM_Load)->Apply(Sizes);
BENCHMARK(BM_Columns)->Apply(Sizes);
BENCHMARK(BM_Evaluate)->Apply(Sizes);
BENCHMARK(BM_ListFloor)->Apply(Sizes);
BENCHMARK(BM_CheckList)->Apply(Sizes);
BENCHMARK(BM_ReportFloor)->Apply(Sizes);
BENCHMARK(BM_Report)->Apply(Sizes);
// Animal by animal the growth rows are searched once per animal: shown on the smallest herd only.
BENCHMARK(BM_ColumnsLazy)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EvaluateOnce)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Keeps each run's time per family and herd size, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!vtbench::IsMeasured(run))
                continue;
            const std::string family = vtbench::RunFamily(run);
            m_ms[vtbench::RunSize(run)][family] = run.GetAdjustedRealTime();
            if (auto it = run.counters.find("peak_rss_MB"); it != run.counters.end())
                m_peak = std::max(m_peak, static_cast<double>(it->second));
            if (auto it = run.counters.find("per_floor"); it != run.counters.end())
                m_paired[vtbench::RunSize(run)][family] = it->second;
        }
    }
    void PrintRatios() const {
        std::printf("\n%8s %10s %10s %10s %10s %10s %12s %12s\n", "animals", "floor ms", "load ms",
                    "columns ms", "eval ms", "load/floor", "columns/fl.", "eval/floor");
        for (const auto& [animals, ms] : m_ms) {
            auto get = [&ms](const char* k) {
                auto it = ms.find(k);
                return it == ms.end() ? 0.0 : it->second;
            };
            const double floor = get("Floor");
            auto ratio = [floor](double v) { return floor > 0 ? v / floor : 0.0; };
            std::printf("%8d %10.1f %10.1f %10.1f %10.1f %10.2f %12.2f %12.2f %12.2f\n", animals, floor,
                        get("Load"), get("Columns"), get("Evaluate"), ratio(get("Load")),
                        ratio(get("Columns")), ratio(get("Evaluate")), ratio(get("ColumnsLazy")));
        }
        std::printf(
            "\nPaired with a floor read right after each run (drift of the machine's speed cancels):\n");
        std::printf("%8s %12s %12s %12s\n", "animals", "load/floor", "columns/fl.", "eval/floor");
        for (const auto& [animals, ratios] : m_paired) {
            auto get = [&ratios](const char* k) {
                auto it = ratios.find(k);
                return it == ratios.end() ? 0.0 : it->second;
            };
            std::printf("%8d %12.2f %12.2f %12.2f\n", animals, get("Load"), get("Columns"), get("Evaluate"));
        }
        PrintAgainstFloor("A check list on events against the tables it needs:", "CheckList", "ListFloor");
        PrintAgainstFloor("The Average DIM report against the tables its properties come from:", "Report",
                          "ReportFloor");
        std::printf("peak resident memory of the run: %.0f MB\n", m_peak);
    }

private:
    void PrintAgainstFloor(const char* title, const char* family, const char* floorFamily) const {
        std::printf("\n%s\n", title);
        std::printf("%8s %12s %12s %12s %12s\n", "animals", "floor ms", "ms", "/floor", "paired");
        for (const auto& [animals, ms] : m_ms) {
            auto get = [&ms](const char* k) {
                auto it = ms.find(k);
                return it == ms.end() ? 0.0 : it->second;
            };
            auto paired = m_paired.find(animals);
            const double floor = get(floorFamily);
            std::printf(
                "%8d %12.1f %12.1f %12.2f %12.2f\n", animals, floor, get(family),
                floor > 0 ? get(family) / floor : 0.0,
                paired == m_paired.end() || !paired->second.count(family) ? 0.0 : paired->second.at(family));
        }
    }

    std::map<int, std::map<std::string, double>> m_ms;
    std::map<int, std::map<std::string, double>> m_paired;
    double m_peak = 0;
};

} // namespace

int main(int argc, char** argv) {
    // Opening a generated herd upgrades it in place the first time: no copy first, no windows.
    platform::SetMessageSink([](const platform::MessageRequest& request) {
        return request.buttons == platform::MsgButtons::Ok ? int(platform::IDOK) : int(platform::IDNO);
    });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
