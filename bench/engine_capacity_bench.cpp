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
#include "bench/largest_problem.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace dravik::engine;

using namespace dravik::bench;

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
