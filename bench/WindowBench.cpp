// Benchmarks of the program's own windows (offscreen) on the generated herds, each run paired with
// a plain SQLite read of what it must read at least:
//   AddEvent       one event added to 1,000 animals selected in the explorer's list of milking cows,
//                  through the Add Event command and its dialog, the windows brought up to date; only
//                  the explorer is open. Paired with the whole-herd read floor.
//   AddEventViews  the same with the "Cows in Milk" check list and the "Average DIM" and "Average Days
//                  Open for Cows" reports open as well, the explorer in front. Paired with the
//                  whole-herd read floor too, so that the two runs compare.
//   OpenReport     the "Average DIM" report opened from the explorer and generated. Paired with
//                  ReportFloor: the tables the properties its items name are worked out from (the
//                  animals, their events with the events' arguments), read with plain SQLite.
// At the end it prints AddEvent / Floor, AddEventViews / AddEvent and OpenReport / ReportFloor.
#include "Floors.h"
#include "HerdGenerator.h"
#include "RunNames.h"

#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "document/VantoraDoc.h"
#include "events/ui/AddEditEventDlg.h"
#include "platform/core/MessageSink.h"
#include "platform/core/Profile.h"
#include "reports/ui/ReportView.h"
#include "windowkit/ui/BrowserView.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelection>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using vtbench::ReadReportFloor;
using vtbench::TimeFloor;

constexpr int kMilkers = 58;         // the generated cows in milk
constexpr int kMlv9Way = 3000056;    // an event type without arguments
constexpr int kCowsInMilk = 1000014; // shipped check list
constexpr int kAverageDIM = 6000005; // shipped reports
constexpr int kAverageDaysOpen = 6000004;
constexpr int kSelectedAnimals = 1000;

std::string HerdFolder() {
    const char* folder = std::getenv("VT_BENCH_HERDS");
    return folder && *folder ? folder : VT_BENCH_HERD_DIR;
}

double Milliseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The processor time of the process so far (all its threads), in milliseconds: on a machine that
// others load, it drifts less than the time on the clock.
double ProcessorMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The program with its main window, as it starts for the user; one for the whole run, ended before
// the application object.
std::unique_ptr<CVantoraApp> g_program;

CVantoraApp& Program() {
    if (!g_program) {
        CVantoraApp::Options options;
        options.showSplash = false;
        options.splashMilliseconds = 0;
        options.singleInstance = false;
        g_program = std::make_unique<CVantoraApp>(QStringList{"vantora"}, options);
        InstallHerdDocuments(*g_program);
        if (!g_program->InitInstance())
            throw std::runtime_error("the program did not start");
        g_program->GetMainFrame()->resize(1280, 900);
        g_program->GetMainFrame()->show();
    }
    return *g_program;
}

// A copy of the generated herd that the benchmarks may write to, made afresh for each herd opened.
std::string WorkingCopy(int animals) {
    const std::string herd = vtbench::CachedHerd(HerdFolder(), animals);
    const std::string copy = HerdFolder() + "/windows-" + std::to_string(animals) + ".hrdx";
    std::filesystem::copy_file(herd, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

// The herd open in the program, its explorer showing the milking cows.
struct OpenHerd {
    std::string path;
    CHerdWindowDocument* document = nullptr;
    CExplorerView* explorer = nullptr;

    explicit OpenHerd(int animals) : path(WorkingCopy(animals)) {
        document = dynamic_cast<CHerdWindowDocument*>(Program().OpenDocumentFile(path));
        if (!document)
            throw std::runtime_error("cannot open " + path);
        for (platform::View* view : document->GetViews())
            if (auto* found = dynamic_cast<CExplorerView*>(view))
                explorer = found;
        if (!explorer || !explorer->SelectGroup(kMilkers))
            throw std::runtime_error("no explorer on the milking cows");
        QApplication::processEvents();
    }
    ~OpenHerd() {
        document->CloseViews();
        Program().CloseDocument(document);
        QApplication::processEvents();
        std::filesystem::remove(path);
    }
    // Brings the explorer's window to the front, as the user does before adding the event.
    void ActivateExplorer() {
        if (QMdiSubWindow* frame = explorer->GetParentFrame())
            frame->mdiArea()->setActiveSubWindow(frame);
        QApplication::processEvents();
    }
    // Selects 1,000 animals spread over the list.
    void SelectAnimals() {
        CVTListCtrl* list = explorer->GetList();
        const int rows = list->GetItemCount();
        if (rows < kSelectedAnimals)
            throw std::runtime_error("fewer milking cows than the animals to select");
        QItemSelection selection;
        for (int i = 0; i < kSelectedAnimals; ++i) {
            const int row = static_cast<int>(static_cast<long long>(i) * rows / kSelectedAnimals);
            selection.select(list->model()->index(row, 0),
                             list->model()->index(row, list->columnCount() - 1));
        }
        list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    // Add Event on the selection, the dialog answered as the user does: the event type, then OK;
    // returns once the command and the windows' updates after it are done.
    void AddEvent() {
        bool answered = false;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CAddEditEventDlg*>(QApplication::activeModalWidget());
            if (!dialog || answered)
                return;
            answered = true;
            auto* types = dialog->findChild<QComboBox*>("1097");
            types->setCurrentIndex(types->findData(kMlv9Way));
            dialog->findChild<QPushButton*>("1")->click();
        });
        poll.start();
        if (!explorer->ExecuteCommand(32819))
            throw std::runtime_error("Add Event is not available");
        QApplication::processEvents();
        if (!answered)
            throw std::runtime_error("the Add Event dialog was not answered");
    }
    void OpenViews() {
        CVantoraDoc& herd = document->GetHerd();
        if (!herd.ShowCheckListView(kCowsInMilk) || !herd.ShowReportView(kAverageDIM) ||
            !herd.ShowReportView(kAverageDaysOpen))
            throw std::runtime_error("the check list and the reports did not open");
        QApplication::processEvents();
    }
};

// The machine's speed drifts on a shared host: each measured run is paired with a floor read taken
// right after it, and the ratio of their sums is reported as well ("per_floor"), with the ratio of
// their processor times ("cpu_per_floor").
struct Paired {
    double measured = 0, floor = 0, measuredCpu = 0, floorCpu = 0;
    // Runs `work` and returns its time on the clock.
    template <class Work> double Measure(Work work) {
        const double cpu = ProcessorMilliseconds();
        const auto start = std::chrono::steady_clock::now();
        work();
        const double ms = Milliseconds(start);
        measuredCpu += ProcessorMilliseconds() - cpu;
        measured += ms;
        return ms;
    }
    void Floor(const std::string& path, long long (*read)(const std::string&) = vtbench::ReadFloor) {
        const double cpu = ProcessorMilliseconds();
        floor += TimeFloor(path, read);
        floorCpu += ProcessorMilliseconds() - cpu;
    }
    void Report(benchmark::State& state) const {
        state.counters["per_floor"] = floor > 0 ? measured / floor : 0.0;
        state.counters["cpu_per_floor"] = floorCpu > 0 ? measuredCpu / floorCpu : 0.0;
    }
};

void AddEventRuns(benchmark::State& state, bool withViews) {
    OpenHerd herd(static_cast<int>(state.range(0)));
    if (withViews)
        herd.OpenViews();
    Paired paired;
    for (auto _ : state) {
        herd.ActivateExplorer();
        herd.SelectAnimals();
        state.SetIterationTime(paired.Measure([&] { herd.AddEvent(); }) / 1000.0);
        paired.Floor(herd.path);
    }
    paired.Report(state);
}

void BM_AddEvent(benchmark::State& state) {
    AddEventRuns(state, false);
}

void BM_AddEventViews(benchmark::State& state) {
    AddEventRuns(state, true);
}

void BM_OpenReport(benchmark::State& state) {
    OpenHerd herd(static_cast<int>(state.range(0)));
    Paired paired;
    for (auto _ : state) {
        state.SetIterationTime(paired.Measure([&] {
            if (!herd.document->GetHerd().ShowReportView(kAverageDIM))
                throw std::runtime_error("the report did not open");
            QApplication::processEvents();
        }) / 1000.0);
        for (platform::View* view : herd.document->GetViews())
            if (dynamic_cast<CReportView*>(view))
                herd.document->CloseView(view);
        QApplication::processEvents();
        paired.Floor(herd.path, ReadReportFloor);
    }
    paired.Report(state);
}

void BM_Floor(benchmark::State& state) {
    const std::string path = vtbench::CachedHerd(HerdFolder(), static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(vtbench::ReadFloor(path));
}

void BM_ReportFloor(benchmark::State& state) {
    const std::string path = vtbench::CachedHerd(HerdFolder(), static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadReportFloor(path));
}

// The runs of each figure take at least ten seconds: a run takes seconds itself.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(10.0);
}

BENCHMARK(BM_Floor)->Apply(Sizes)->UseRealTime();
BENCHMARK(BM_ReportFloor)->Apply(Sizes)->UseRealTime();
// Timed by hand: a run's setting up (the selection, the windows' closing) is left out.
BENCHMARK(BM_AddEvent)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_AddEventViews)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_OpenReport)->Apply(Sizes)->UseManualTime();

// Keeps each run's time and paired ratios per family and herd size, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!vtbench::IsMeasured(run))
                continue;
            Figures& figures = m_figures[vtbench::RunSize(run)][vtbench::RunFamily(run)];
            figures.ms = run.GetAdjustedRealTime();
            if (auto it = run.counters.find("per_floor"); it != run.counters.end())
                figures.paired = it->second;
            if (auto it = run.counters.find("cpu_per_floor"); it != run.counters.end())
                figures.cpu = it->second;
        }
    }
    void PrintRatios() const {
        for (const auto& [animals, families] : m_figures) {
            auto get = [&families](const char* family) {
                auto it = families.find(family);
                return it == families.end() ? Figures() : it->second;
            };
            auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
            const Figures floor = get("Floor"), reportFloor = get("ReportFloor"), add = get("AddEvent"),
                          views = get("AddEventViews"), report = get("OpenReport");
            std::printf(
                "\n%d animals: floor %.0f ms, report floor %.0f ms; add event %.0f ms, with views %.0f "
                "ms, open report %.0f ms\n",
                animals, floor.ms, reportFloor.ms, add.ms, views.ms, report.ms);
            std::printf("%-34s %8s %8s %8s\n", "", "clock", "paired", "cpu");
            std::printf("%-34s %8.2f %8.2f %8.2f\n", "add event / floor", ratio(add.ms, floor.ms), add.paired,
                        add.cpu);
            std::printf("%-34s %8.2f %8.2f %8.2f\n", "with views / add event", ratio(views.ms, add.ms),
                        ratio(views.paired, add.paired), ratio(views.cpu, add.cpu));
            std::printf("%-34s %8.2f %8.2f %8.2f\n", "open report / report floor",
                        ratio(report.ms, reportFloor.ms), report.paired, report.cpu);
        }
    }

private:
    struct Figures {
        double ms = 0, paired = 0, cpu = 0;
    };
    std::map<int, std::map<std::string, Figures>> m_figures;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    RegisterVantoraUrlScheme();
    // The offscreen windows' complaints would bury the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // The run's settings stay out of the user's.
    QTemporaryDir settings;
    platform::Profile::SetFolderForTesting(settings.path().toStdString());
    platform::Profile::WriteInt("Startup", "FirstTime", 0);
    platform::Profile::WriteInt("Settings", "Startup", 2);
    // Opening a generated herd upgrades it in place the first time: no copy first.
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
    if (g_program) {
        g_program->ExitInstance();
        g_program.reset();
    }
    return 0;
}
