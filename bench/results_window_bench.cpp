// Opening the results window for the largest problem the engine takes (59
// diameters, 29 layers to 490 ft, rows every 10 ft), as Graphics › Results
// does after a run: reading the run's report, plot data and run notes into the
// result model, making the window, filling it and painting it once. Also the
// switch to another diameter (the selector) and the copy of a whole table.
// The run itself is made once, before the timing.
//
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// and read the median.
#include "bench/largest_problem.h"
#include "dravik_version.h"
#include "engine/run.h"
#include "shell/engine_run.h"
#include "shell/results_window.h"
#include "shell/run_results.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace dravik;

// The analysed largest problem, made once for all benchmarks.
class AnalysedProblem {
public:
    AnalysedProblem()
    {
        dir_ = fs::temp_directory_path() / "dravik_results_window_bench";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        files_ = RunFilesFor((dir_ / "largest.dkd").string());
        engine::RunFiles run;
        run.versionText = kProgramVersion;
        run.dataPath = files_.Data;
        run.reportPath = files_.Report;
        run.plotPath = files_.Plot;
        run.notesPath = files_.Notes;
        run.tzDataPath = (dir_ / "TZDATA.DAT").string();
        bench::writeProblem(run.dataPath, bench::kLargestDiameterCount, bench::kLargestProfileFt);
        if (const int result = engine::runAnalysis(run, nullptr); result != 0)
            throw std::runtime_error("the run ended with " + std::to_string(result));
    }
    ~AnalysedProblem() { fs::remove_all(dir_); }

    const TRunFiles& files() const { return files_; }

private:
    fs::path dir_;
    TRunFiles files_;
};

AnalysedProblem& problem()
{
    static AnalysedProblem analysed;
    return analysed;
}

std::shared_ptr<const RunResults> readResults(benchmark::State& state)
{
    RunResultsLoad load = ReadRunResults(problem().files());
    if (!load.results) {
        state.SkipWithError(load.error.c_str());
        return nullptr;
    }
    return std::make_shared<const RunResults>(std::move(*load.results));
}

// Files read, window made, filled, shown and painted.
void BM_OpenResultsWindow(benchmark::State& state)
{
    int diameters = 0;
    for (auto _ : state) {
        const std::shared_ptr<const RunResults> results = readResults(state);
        if (!results)
            return;
        TResultsWindow window;
        window.resize(900, 600);
        window.SetResults(results);
        window.show();
        QApplication::processEvents();
        window.repaint();
        diameters = window.DiameterBox()->count();
    }
    state.counters["diameters"] = diameters;
}
BENCHMARK(BM_OpenResultsWindow)->Unit(benchmark::kMillisecond);

// Reading the three files into the result model alone.
void BM_ReadRunResults(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readResults(state));
}
BENCHMARK(BM_ReadRunResults)->Unit(benchmark::kMillisecond);

// Choosing the last diameter in an open window, and copying its whole table.
void BM_SwitchDiameterAndCopy(benchmark::State& state)
{
    const std::shared_ptr<const RunResults> results = readResults(state);
    if (!results)
        return;
    TResultsWindow window;
    window.resize(900, 600);
    window.SetResults(results);
    window.show();
    QApplication::processEvents();
    const int last = window.DiameterBox()->count() - 1;
    int index = 0;
    for (auto _ : state) {
        index = index == last ? 0 : last;
        window.SetCurrentDiameter(index);
        window.repaint();
        benchmark::DoNotOptimize(window.WholeTableText());
    }
}
BENCHMARK(BM_SwitchDiameterAndCopy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform needs no display.
    if (std::getenv("DISPLAY") == nullptr && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
