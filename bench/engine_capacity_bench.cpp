// The capacity analysis of the largest problem the engine takes: 29 layers of
// sand, clay, clay shale, gravelly sand and gravel down to 490 ft, stem
// diameters 1 to 30 ft (59 diameters), computation mode 2. One iteration is a
// whole run through the C++ run interface: data input and echo, the walk of
// every diameter, the rows, the report, the plot data and the settlement
// curves of each design shaft, with the output files in a temporary folder.
//
// The second family scales the problem down (fewer diameters, a shallower
// profile) so that the time can be compared with diameters × profile depth:
// the walk and the rows are one pass per foot per diameter.
//
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// and read the median.
#include "dravik_version.h"
#include "engine/run.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace dravik::engine;

constexpr int kLayers = 29;
constexpr double kLargestProfileFt = 490.0;
constexpr int kLargestDiameterCount = 59;   // 1, 1.5, … 30 ft
constexpr double kTipClearanceFt = 70.0;    // two base diameters of the 30 ft shaft, and some

// A profile of `depthFt` in 29 equal layers cycling through sand, clay,
// clay shale, gravelly sand and gravel, water table at 10 ft; stems from
// 1 ft up in 0.5 ft steps; the proposed length `kTipClearanceFt` above the
// bottom. CR LF lines in the data-file layout.
void writeProblem(const fs::path& path, int diameterCount, double depthFt)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    const char* eol = "\r\n";
    const double lastDiameterFt = 1.0 + 0.5 * (diameterCount - 1);
    f << "Capacity benchmark: " << kLayers << " layers to " << depthFt << " ft" << eol;
    f << "1 " << eol;
    f << "2 1 1 10 1 2" << eol;
    f << "1 " << lastDiameterFt << " 0 0 0 0 4000000" << eol;
    f << kLayers << " 10 " << depthFt - kTipClearanceFt << " 2.5 3" << eol;
    for (int k = 1; k <= kLayers; ++k) {
        const double bottom = depthFt * k / kLayers;
        const int n = 12 + k;
        switch (k % 5) {
        case 1:  // sand, friction angle given, β by depth
            f << "1 " << bottom << " " << eol;
            f << "0.0 120 " << 32 + k % 4 << " 0.0 " << n << " 0 0 1 1 " << eol;
            f << "0.0 122 " << 33 + k % 4 << " 0.0 " << n + 2 << " 0 0 1 1 " << eol;
            f << "2 " << eol << "0 0 " << eol;
            break;
        case 2:  // clay, α and Nc by default
            f << "2 " << bottom << " " << eol;
            f << "0 118 0.0 " << 1500 + 100 * k << " 0 0 0 1 1 " << eol;
            f << "0 120 0.0 " << 1600 + 100 * k << " 0 0 0 1 1 " << eol;
            f << "0 0" << eol;
            break;
        case 3:  // clay shale
            f << "3 " << bottom << " " << eol;
            f << "0 125 0.0 " << 6000 + 100 * k << " 0 0 0 1 1 " << eol;
            f << "0 126 0.0 " << 6200 + 100 * k << " 0 0 0 1 1 " << eol;
            f << "0.5 0.5" << eol;
            break;
        case 4:  // gravelly sand, β by depth
            f << "8 " << bottom << " " << eol;
            f << "125 " << n + 20 << " 0 0 0 1 1 " << eol;
            f << "126 " << n + 22 << " 0 0 0 1 1 " << eol;
            break;
        default:  // gravel, β by depth
            f << "9 " << bottom << " " << eol;
            f << "130 " << n + 25 << " 0 0 0 1 1 " << eol;
            f << "131 " << n + 27 << " 0 0 0 1 1 " << eol;
            break;
        }
    }
    if (!f)
        throw std::runtime_error("cannot write the benchmark's data file");
}

LocalDateTime fixedClock() { return {2012, 7, 13, 12, 0, 0}; }

void runProblem(benchmark::State& state, int diameterCount, double depthFt)
{
    const fs::path dir = fs::temp_directory_path() /
                         ("dravik_capacity_bench_" + std::to_string(diameterCount) + "_" +
                          std::to_string(static_cast<int>(depthFt)));
    fs::create_directories(dir);
    RunFiles files;
    files.versionText = dravik::kProgramVersion;
    files.dataPath = (dir / "largest.dkd").string();
    files.reportPath = (dir / "largest.dko").string();
    files.plotPath = (dir / "largest.dkp").string();
    files.notesPath = (dir / "largest.dkr").string();
    files.tzDataPath = (dir / "TZDATA.DAT").string();
    writeProblem(files.dataPath, diameterCount, depthFt);

    int result = 0;
    for (auto _ : state) {
        result = runAnalysis(files, nullptr, fixedClock);
        benchmark::DoNotOptimize(result);
    }
    if (result != 0)
        state.SkipWithError(("the run ended with " + std::to_string(result)).c_str());
    state.counters["diameters"] = diameterCount;
    state.counters["profile_ft"] = depthFt;
    state.SetComplexityN(static_cast<std::int64_t>(diameterCount * depthFt));
    fs::remove_all(dir);
}

void BM_LargestProblem(benchmark::State& state)
{
    runProblem(state, kLargestDiameterCount, kLargestProfileFt);
}
BENCHMARK(BM_LargestProblem)->Unit(benchmark::kMillisecond);

// range(0): number of diameters; range(1): profile depth in ft.
void BM_DiametersTimesDepth(benchmark::State& state)
{
    runProblem(state, static_cast<int>(state.range(0)), static_cast<double>(state.range(1)));
}
BENCHMARK(BM_DiametersTimesDepth)
    ->ArgsProduct({{15, 30, 59}, {140, 245, 490}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
