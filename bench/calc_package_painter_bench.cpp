// The calculation package of the largest problem the engine takes (59
// diameters, 29 layers to 490 ft, rows every 10 ft): reading the run's
// files, laying out every capacity table and painting the PDF, as `dravik
// report` and File › Export Report do. The run itself is made once, before
// the timing. Two families: the graphs of the first diameter (the default)
// and the graphs of every diameter (--all-diameters).
//
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// and read the median.
#include "bench/largest_problem.h"
#include "dravik_version.h"
#include "engine/run.h"
#include "shell/calc_package_painter.h"
#include "shell/program_data.h"
#include "shell/soil_tables.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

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
        dir_ = fs::temp_directory_path() / "dravik_calc_package_bench";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::RunFiles files;
        files.versionText = kProgramVersion;
        files.dataPath = (dir_ / "largest.dkd").string();
        files.reportPath = (dir_ / "largest.dko").string();
        files.plotPath = (dir_ / "largest.dkp").string();
        files.notesPath = (dir_ / "largest.dkr").string();
        files.tzDataPath = (dir_ / "TZDATA.DAT").string();
        bench::writeProblem(files.dataPath, bench::kLargestDiameterCount, bench::kLargestProfileFt);
        if (const int result = engine::runAnalysis(files, nullptr); result != 0)
            throw std::runtime_error("the run ended with " + std::to_string(result));
        TProjectLoad load = TProgramData::CreateFromFile(tables_, files.dataPath, true);
        if (!load.ErrorMessage.empty())
            throw std::runtime_error(load.ErrorMessage);
        project_ = std::move(load.Project);
    }
    ~AnalysedProblem() { fs::remove_all(dir_); }

    const TProgramData& project() const { return *project_; }
    std::string output() const { return (dir_ / "largest.pdf").string(); }

private:
    fs::path dir_;
    TSoilTables tables_;
    std::unique_ptr<TProgramData> project_;
};

AnalysedProblem& problem()
{
    static AnalysedProblem analysed;
    return analysed;
}

void writePackage(benchmark::State& state, const CalcPackageOptions& options)
{
    const AnalysedProblem& p = problem();
    int pages = 0;
    for (auto _ : state) {
        const PackageOutcome outcome = ExportCalcPackage(p.project(), options, PageFormat::A4, p.output());
        if (outcome.failure != PackageFailure::None) {
            state.SkipWithError(outcome.message.c_str());
            return;
        }
        pages = outcome.pages;
    }
    state.counters["pages"] = pages;
    state.counters["pdf_bytes"] = static_cast<double>(fs::file_size(p.output()));
}

void BM_PackageFirstDiameterGraphs(benchmark::State& state) { writePackage(state, {false, false}); }
BENCHMARK(BM_PackageFirstDiameterGraphs)->Unit(benchmark::kMillisecond);

void BM_PackageAllDiameterGraphs(benchmark::State& state) { writePackage(state, {true, false}); }
BENCHMARK(BM_PackageAllDiameterGraphs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Painting needs a Qt application; the offscreen platform needs no display.
    if (std::getenv("DISPLAY") == nullptr && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
